// Revenue codes and expense elements related to the court's catalogues:
// automatic relation, export and import of the relation, the lookup's
// search, the catalogue import, and the planning files reading the result.
#include <QTemporaryDir>

#include "../planning/OrcamentoTeste.h"
#include "planning/Planejamento.h"
#include "registries/core/ControladorCatecImporta.h"
#include "registries/core/ControladorRelacao.h"

namespace {

// This is the catalogue packet's field list: the code holds up to 20 characters, the description
// 240, and the type 15.
const QString kCampos = QStringLiteral("<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                       "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"240\"/>"
                                       "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"15\"/>");

// The description is HTML-escaped, so a double quote or & in it cannot break the attribute. TIPO
// marks the line as synthetic or analytic.
QString linha(const char* codigo, const char* descricao, bool sintetica = false) {
    return QStringLiteral("CODIGO=\"%1\" DESCRICAO=\"%2\" TIPO=\"%3\"")
        .arg(QString::fromUtf8(codigo), QString::fromUtf8(descricao).toHtmlEscaped(),
             sintetica ? QStringLiteral("Sintética") : QStringLiteral("Analítica"));
}

class RelacaoTeste : public GeracaoTeste {
protected:
    // Gives the path of a named file in folder TD.
    QString emTd(const char* nome) { return ArquivoDaPasta(QStringLiteral("TD"), QString::fromLatin1(nome)); }
    // Gives each row of the query as one string.
    QStringList consulta(const char* sql) { return LinhasDaConsulta(instalacao, QString::fromUtf8(sql)); }
    // Holds exported and hand-written relation files, and is removed with the fixture.
    QTemporaryDir pasta;
};

// ------------------------------------------------------------ revenue

class ReceitaTeste : public RelacaoTeste {
protected:
    // The catalogue has 7 lines. Two of them are synthetic: 1112.00.00 and 1112.02.00.01. Sheet 1
    // (IPTU) is unrelated. Sheet 2 is already related. Sheet 3's code is '1721.01.0'. Sheet 4's
    // code has no catalogue line. Sheet 5 is extra-budgetary.
    void SetUp() override {
        GravaPacote(emTd("MG_Receita.xml"), kCampos,
                    {linha("1112.00.00", "IMPOSTOS", true), linha("1112.02.00", "IPTU"), linha("1112.02.00.01", "IPTU - GRUPO", true),
                     linha("1113.05.00", "ISSQN"), linha("1721.01.00", "FPM"), linha("1721.01.02", "FPM 1%"),
                     linha("1325.00.00", "Remuneração de Depósitos d'Água")});
        insere({"INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')",
                "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (1, 1, '1112.02.00', NULL, 'N')",
                "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (2, 1, '1113.05.00', '99999999', 'N')",
                "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3, 1, '1721.01.0', NULL, 'N')",
                "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (4, 1, '1990.99.00', NULL, 'N')",
                "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (5, 1, '1112.02.00', NULL, 'S')"});
    }
    ControladorConfigRec c{dm, mensagens};
};

TEST_F(ReceitaTeste, RelacaoAutomaticaSoNasFichasSemRelacao) {
    c.FormShow();
    // Sheet 5 has EXTRA = 'S'.
    ASSERT_EQ(c.dados.contaRegistros(), 4);  // the extra-budgetary sheet is not listed
    EXPECT_EQ(c.nome(0), QStringLiteral("IPTU"));
    ASSERT_TRUE(c.Automatico(c.ArquivoCatalogo()));
    // IPTU: one analytic heading; ISSQN: already related; FPM: two headings;
    // 1990: none
    EXPECT_EQ(c.codTce(0), QStringLiteral("11120200"));
    EXPECT_EQ(c.codTce(1), QStringLiteral("99999999"));
    EXPECT_EQ(c.codTce(2), QString());
    EXPECT_EQ(c.codTce(3), QString());
    // Because some sheets stay unrelated, the run ends with a warning titled Atenção instead of a
    // success box.
    EXPECT_EQ(mensagens.registros.last().titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(mensagens.registros.last().texto.startsWith(QStringLiteral("Finalizado. \rPorem nem todas")));
    // pending until confirmed
    EXPECT_EQ(consulta("select coalesce(cod_tce, '-') from recdis order by ficha"), QStringList({"-", "99999999", "-", "-", "-"}));
    mensagens.registros.clear();
    // Only on confirm are the pending headings written. The success box has an empty title.
    ASSERT_TRUE(c.BtnConfirmaClick());
    EXPECT_EQ(mensagens.registros.last().texto, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(mensagens.registros.last().titulo, QString());
    EXPECT_EQ(consulta("select coalesce(cod_tce, '-') from recdis order by ficha"),
              QStringList({"11120200", "99999999", "-", "-", "-"}));

    // nothing pending: still the success box
    mensagens.registros.clear();
    // Confirming with nothing pending still returns true and shows the success box.
    EXPECT_TRUE(c.BtnConfirmaClick());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Salvo com sucesso!")});
}

TEST_F(ReceitaTeste, PesquisaSinteticaRecusadaEDeleteLimpa) {
    c.FormShow();
    CatalogoTCE cat;
    cat.carrega(c.ArquivoCatalogo());
    // This is the lookup's starting text for sheet 3, whose code is '1721.01.0'.
    EXPECT_EQ(c.TextoPesquisa(2), QStringLiteral("1721.01"));
    // The search ignores case and treats the apostrophe as a plain character, so "d'água" finds
    // "d'Água".
    const QVector<int> achadas = cat.pesquisa(QStringLiteral("d'água"));
    ASSERT_EQ(achadas.size(), 1);
    EXPECT_EQ(cat.codigo(achadas[0]), QStringLiteral("1325.00.00"));
    // Text shaped like SQL is matched only as text, so it finds nothing.
    EXPECT_EQ(cat.pesquisa(QStringLiteral("' OR '1'='1")).size(), 0);
    // Text made only of spaces finds every line, the same as empty text.
    EXPECT_EQ(cat.pesquisa(QStringLiteral("  ")).size(), 7);
    // Only 1112.00.00 contains "1112.00", and it is synthetic.
    const QVector<int> impostos = cat.pesquisa(QStringLiteral("1112.00"));
    ASSERT_EQ(impostos.size(), 1);
    // Choosing a synthetic heading is refused with a box, and the row keeps its empty heading.
    EXPECT_FALSE(c.Escolhe(3, cat, impostos[0]));
    EXPECT_EQ(mensagens.registros.last().titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(mensagens.registros.last().texto,
              QStringLiteral("A Conta de Receita Sintética é uma conta sintética e não pode ser utilizada."));
    EXPECT_EQ(c.codTce(3), QString());
    EXPECT_TRUE(c.Escolhe(3, cat, achadas[0]));
    // An accepted choice is stored without dots.
    EXPECT_EQ(c.codTce(3), QStringLiteral("13250000"));
    // Delete clears row 1's heading (sheet 2). Confirming writes NULL for it.
    c.TeclaDelete(1);
    EXPECT_EQ(c.codTce(1), QString());
    ASSERT_TRUE(c.BtnConfirmaClick());
    // Rows follow sheet order, so row 3 is sheet 4.
    EXPECT_EQ(consulta("select ficha || '=' || coalesce(cod_tce, '-') from recdis where ficha in (2, 4) order by ficha"),
              QStringList({"2=-", "4=13250000"}));
}

TEST_F(ReceitaTeste, ExportaEImportaAMesmaRelacao) {
    c.FormShow();
    // These calls relate sheet 1 to 11120200. Sheet 2 keeps 99999999.
    c.Automatico(c.ArquivoCatalogo());
    c.BtnConfirmaClick();
    const QString arquivo = pasta.filePath(QStringLiteral("relacao.xml"));
    mensagens.registros.clear();
    ASSERT_TRUE(c.Exporta(arquivo));
    // The message quotes the path with the platform's separators.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Arquivo: \"") + QDir::toNativeSeparators(arquivo) +
                                              QStringLiteral("\" foi Salvo com Sucesso!")});
    Tabela t;
    t.carregaXml(arquivo);
    QStringList nomes;
    for (const DefCampo& d : t.campos()) nomes << d.nome + QLatin1Char('/') + QString::number(d.largura);
    // The exported fields come in this order, with these widths.
    EXPECT_EQ(nomes, QStringList({"CODIGO_TCE/30", "CODIGO_TAVO/30", "DESCRICAO/150", "FICHA/10"}));
    ASSERT_EQ(t.totalLinhas(), 2);  // only related sheets
    // Row 0 is sheet 1.
    EXPECT_EQ(t.linha(0)[QStringLiteral("CODIGO_TCE")].texto(), QStringLiteral("11120200"));
    EXPECT_EQ(t.linha(0)[QStringLiteral("DESCRICAO")].texto(), QStringLiteral("IPTU"));

    // the relation gone, the file brings it back
    instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = NULL"));
    // A new controller reads only what the database holds now, not c's state.
    ControladorConfigRec outra(dm, mensagens);
    outra.FormShow();
    mensagens.registros.clear();
    // Importing only marks the two sheets as pending. Nothing is written until confirm.
    ASSERT_TRUE(outra.Importa(arquivo));
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação Concluída com Sucesso!")});
    EXPECT_EQ(outra.pendentes(), 2);
    ASSERT_TRUE(outra.BtnConfirmaClick());
    // Both relations are back, and sheets 3 to 5 stay unrelated.
    EXPECT_EQ(consulta("select coalesce(cod_tce, '-') from recdis order by ficha"),
              QStringList({"11120200", "99999999", "-", "-", "-"}));

    // sheets with other numbers: nothing related, still reported as done
    instalacao.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = NULL, FICHA = FICHA + 100"));
    // The sheets are now numbered 101 to 105, so the file's FICHA values 1 and 2 match none of
    // them.
    ControladorConfigRec terceira(dm, mensagens);
    terceira.FormShow();
    mensagens.registros.clear();
    ASSERT_TRUE(terceira.Importa(arquivo));
    // Nothing matched, yet the import still reports success.
    EXPECT_EQ(terceira.pendentes(), 0);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Operação Concluída com Sucesso!")});

    // a folder that does not exist: nothing, silently
    mensagens.registros.clear();
    // Exporting to a folder that does not exist returns false and shows no message.
    EXPECT_FALSE(c.Exporta(pasta.filePath(QStringLiteral("nao/existe.xml"))));
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

TEST_F(ReceitaTeste, ArquivoTruncadoOuEstranhoNaoMudaNada) {
    c.FormShow();
    const QString truncado = pasta.filePath(QStringLiteral("truncado.xml"));
    const QString estranho = pasta.filePath(QStringLiteral("estranho.xml"));
    {
        QFile f(truncado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is cut off in the middle of a row's attribute.
        f.write("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CODIGO_TCE\" "
                "fieldtype=\"string\" WIDTH=\"30\"/></FIELDS></METADATA><ROWDATA><ROW CODIGO_TCE=\"111");
    }
    // This file is well formed but has only a field named X.
    GravaPacote(estranho, QStringLiteral("<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"3\"/>"), {QStringLiteral("X=\"1\"")});
    for (const QString& arquivo : {truncado, estranho}) {
        SCOPED_TRACE(arquivo.toStdString());
        mensagens.registros.clear();
        // For either file, the import fails with one error box that names the file, and nothing
        // becomes pending.
        EXPECT_FALSE(c.Importa(arquivo));
        ASSERT_EQ(mensagens.registros.size(), 1);
        EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(mensagens.registros[0].texto.contains(QDir::toNativeSeparators(arquivo)));
        EXPECT_EQ(c.pendentes(), 0);
    }
}

// A relationship file whose heading does not fit the column: the sheet is
// named before anything is written, and nothing is.
TEST_F(ReceitaTeste, CodigoMaiorQueOCampoNomeiaAFicha) {
    c.FormShow();
    const QString arquivo = pasta.filePath(QStringLiteral("longo.xml"));
    // Without dots, the first row's heading has 20 characters, which is more than the 18 the error
    // message gives as the limit. The second row is valid.
    GravaPacote(arquivo,
                QStringLiteral("<FIELD attrname=\"CODIGO_TCE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                               "<FIELD attrname=\"CODIGO_TAVO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"150\"/>"
                               "<FIELD attrname=\"FICHA\" fieldtype=\"string\" WIDTH=\"10\"/>"),
                {QStringLiteral("CODIGO_TCE=\"1112.02.00.01.02.03.04.05.06\" CODIGO_TAVO=\"1112.02.00\" DESCRICAO=\"IPTU\" FICHA=\"1\""),
                 QStringLiteral("CODIGO_TCE=\"1113.05.00\" CODIGO_TAVO=\"1113.05.00\" DESCRICAO=\"ISSQN\" FICHA=\"2\"")});
    // The import accepts the long heading. The length is checked only when saving.
    ASSERT_TRUE(c.Importa(arquivo));
    mensagens.registros.clear();
    // The check names sheet 1 and stops before writing, so both rows stay pending and the table is
    // unchanged.
    EXPECT_FALSE(c.BtnConfirmaClick());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("O campo \"Receita TCE-MG\" da ficha 1 aceita no máximo 18 caracteres; "
                                                             "o valor informado tem 20.\r\rCorrija o valor e grave novamente.")});
    EXPECT_EQ(c.pendentes(), 2);
    EXPECT_EQ(consulta("select coalesce(cod_tce, '-') from recdis order by ficha"), QStringList({"-", "99999999", "-", "-", "-"}));
}

TEST_F(ReceitaTeste, GravacaoRecusadaDesfazTudo) {
    // The trigger refuses any update of sheet 4.
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_REC 'FICHA FECHADA'^\n"
        "CREATE TRIGGER RECDIS_RECUSA FOR RECDIS BEFORE UPDATE AS BEGIN IF (NEW.FICHA = 4) THEN EXCEPTION E_REC; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    c.FormShow();
    // Rows 0 and 3 are sheets 1 and 4. Both changes are pending together.
    c.DefineCodTce(0, QStringLiteral("1112.02.00"));
    c.DefineCodTce(3, QStringLiteral("1325.00.00"));
    EXPECT_FALSE(c.BtnConfirmaClick());
    // The first message carries the database's exception text. The last one is the generic save
    // error.
    EXPECT_TRUE(mensagens.textos().first().contains(QStringLiteral("FICHA FECHADA")));
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("Erro ao Gravar o Registro!"));
    // Sheet 1's change was not refused, yet it is not written either, and both rows stay pending.
    EXPECT_EQ(c.pendentes(), 2);
    EXPECT_EQ(consulta("select coalesce(cod_tce, '-') from recdis order by ficha"), QStringList({"-", "99999999", "-", "-", "-"}));
}

TEST_F(ReceitaTeste, ArquivoRecLeARelacaoGravada) {
    // The catalogue has only IPTU.
    GravaCatalogoReceitas({{QStringLiteral("1112.02.00"), QStringLiteral("IPTU")}});
    // Only sheet 1 is left, with a budget line of 1000.
    insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
            "DELETE FROM RECDIS WHERE FICHA <> 1",
            "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONGRUPO, FONCODIGO, TOTOR) VALUES (1, 1, '1112.02.00', '1', '00', 1000)"});
    c.FormShow();
    c.Automatico(c.ArquivoCatalogo());
    ASSERT_TRUE(c.BtnConfirmaClick());
    // REC.CSV is generated after the relation is saved. It carries the dotless heading 11120200
    // for the sheet.
    InstrPlan_REC(g);
    EXPECT_EQ(arquivo("REC.CSV"), Linhas({"10;000000000000001;02;2; ;11120200;IPTU;1000,00;", "11;000000000000001;100;1000,00;"}));
}

// ------------------------------------------------------------ expense

class DespesaTeste : public RelacaoTeste {
protected:
    void SetUp() override {
        // Five elements exist. Only 3.1.90.11.00 is already related, and DIÁRIAS has no
        // allocations.
        insere({"INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('3', '3', '90', '30', '00', 'MATERIAL DE CONSUMO', NULL, '3.3.90.30.00')",
                "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('3', '3', '90', '39', '00', 'SERVIÇOS DE TERCEIROS', NULL, '3.3.90.39.00')",
                "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('3', '1', '90', '11', '00', 'VENCIMENTOS', '31901101', '3.1.90.11.00')",
                "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('4', '4', '90', '52', '00', 'EQUIPAMENTOS', NULL, '4.4.90.52.00')",
                // without allocations: not listed
                "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('3', '3', '90', '14', '00', 'DIÁRIAS', NULL, '3.3.90.14.00')"});
        // The allocation sheets are numbered 1 to 5. The fifth repeats element 3.3.90.30.
        int ficha = 0;
        // two allocations of one element list it once
        for (const char* d : {"'3','3','90','30'", "'3','3','90','39'", "'3','1','90','11'", "'4','4','90','52'", "'3','3','90','30'"})
            instalacao.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO) "
                                              "VALUES (%1, 1, 'N', %2)")
                                   .arg(++ficha)
                                   .arg(QString::fromLatin1(d)));
        GravaPacote(emTd("MG_CATEC.XML"), kCampos,
                    {linha("3.3.90.30.00", "MATERIAL DE CONSUMO"), linha("3.3.90.30.01", "MATERIAL D'ÁGUA"),
                     linha("3.3.90.39.00", "SERVIÇOS"), linha("3.1.90.11.00", "VENCIMENTOS"),
                     linha("4.4.90.52.99", "OUTROS EQUIPAMENTOS"), linha("4.4.90.52.01", "VEÍCULOS")});
    }
    ControladorConfigDes c{dm, mensagens};
};

TEST_F(DespesaTeste, RelacaoAutomaticaEmTresTentativas) {
    c.FormShow();
    // Five allocations cover four distinct elements.
    ASSERT_EQ(c.dados.contaRegistros(), 4);
    c.Ordena(QStringLiteral("CATEC"));
    ASSERT_TRUE(c.Automatico(c.ArquivoCatalogo()));
    // 3.1.90.11: already related; 3.3.90.30: two headings on 9 characters,
    // one on the whole code; 3.3.90.39: one on 9; 4.4.90.52: by "99"
    EXPECT_EQ(c.codTce(0), QStringLiteral("31901101"));
    EXPECT_EQ(c.codTce(1), QStringLiteral("33903000"));
    EXPECT_EQ(c.codTce(2), QStringLiteral("33903900"));
    EXPECT_EQ(c.codTce(3), QStringLiteral("44905299"));
    // Every listed element got a heading, so the run ends with the success text.
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("Todas as Contas foram Parametrizadas com Sucesso!"));
    ASSERT_TRUE(c.BtnConfirmaClick());
    // DIÁRIAS stays unrelated because it was never listed.
    EXPECT_EQ(consulta("select catec || '=' || coalesce(cod_tce, '-') from tabcatec order by catec"),
              QStringList({"3.1.90.11.00=31901101", "3.3.90.14.00=-", "3.3.90.30.00=33903000", "3.3.90.39.00=33903900",
                           "4.4.90.52.00=44905299"}));

    // export, clear, import: the same relation
    const QString arquivo = pasta.filePath(QStringLiteral("despesa.xml"));
    // The export, clear, import and confirm cycle must leave the same table.
    ASSERT_TRUE(c.Exporta(arquivo));
    instalacao.executa(QStringLiteral("UPDATE TABCATEC SET COD_TCE = NULL"));
    ControladorConfigDes outra(dm, mensagens);
    outra.FormShow();
    ASSERT_TRUE(outra.Importa(arquivo));
    ASSERT_TRUE(outra.BtnConfirmaClick());
    EXPECT_EQ(consulta("select catec || '=' || coalesce(cod_tce, '-') from tabcatec order by catec"),
              QStringList({"3.1.90.11.00=31901101", "3.3.90.14.00=-", "3.3.90.30.00=33903000", "3.3.90.39.00=33903900",
                           "4.4.90.52.00=44905299"}));
}

TEST_F(DespesaTeste, ArquivoDspLeARelacaoGravada) {
    // Sheet 1 budgets element 3.3.90.39.00 with 100.
    insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
            "INSERT INTO DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC) VALUES "
            "(1, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '3', '90', '39', '00', '1', '00', 100)"});
    // before the relation the sheet has no court heading: nothing reported
    InstrPlan_DSP(g);
    EXPECT_EQ(arquivo("DSP.CSV"), "");
    c.FormShow();
    ASSERT_TRUE(c.Automatico(c.ArquivoCatalogo()));
    ASSERT_TRUE(c.BtnConfirmaClick());
    InstrPlan_DSP(g);
    // Once the element has its heading, DSP.CSV reports the sheet, with 339039 in the line.
    EXPECT_EQ(arquivo("DSP.CSV"), Linhas({"10;1;02;02002;04;122;0001;2001; ;339039;100,00;", "11;1;100;100,00;"}));
}

// ------------------------------------------------------------ catalogue import

class ImportaTeste : public RelacaoTeste {
protected:
    void SetUp() override {
        // tabela writes one code table: a code field of the given width plus a 60-character Nome.
        const auto tabela = [this](const char* arquivo, const char* campo, int largura, QStringList linhas) {
            GravaPacote(emTd(arquivo),
                        QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"string\" WIDTH=\"%2\"/>"
                                       "<FIELD attrname=\"Nome\" fieldtype=\"string\" WIDTH=\"60\"/>")
                            .arg(QString::fromLatin1(campo))
                            .arg(largura),
                        linhas);
        };
        tabela("MG_TabCategoria.xml", "Categoria", 1, {"Categoria=\"3\" Nome=\"DESPESAS CORRENTES\"", "Categoria=\"4\" Nome=\"DESPESAS DE CAPITAL\""});
        tabela("MG_TabGrupo.xml", "Grupo", 1, {"Grupo=\"3\" Nome=\"OUTRAS DESPESAS CORRENTES\"", "Grupo=\"4\" Nome=\"INVESTIMENTOS\""});
        tabela("MG_TabModalidade.xml", "Modalidade", 2, {"Modalidade=\"90\" Nome=\"APLICAÇÕES DIRETAS\""});
        // element 52 is missing from the file
        tabela("MG_TabElemento.xml", "Elemento", 2, {"Elemento=\"30\" Nome=\"MATERIAL DE CONSUMO\"", "Elemento=\"39\" Nome=\"SERVIÇOS\""});
        // Category 3 and element 3.3.90.30.00 already exist, the element under an old name and
        // unrelated.
        insere({"INSERT INTO TABCATEGORIA (CATEGORIA, NOME) VALUES ('3', 'DESPESAS CORRENTES')",
                "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                "VALUES ('3', '3', '90', '30', '00', 'NOME ANTIGO', NULL, '3.3.90.30.00')"});
        // The catalogue has three headings, and only the first is already in TABCATEC.
        catalogo({linha("3.3.90.30.00", "MATERIAL DE CONSUMO"), linha("3.3.90.39.01", "SERVIÇOS D'ÁGUA E ESGOTO"),
                  linha("4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE")});
    }
    // Rewrites the catalogue file that the import reads.
    void catalogo(const QStringList& linhas) { GravaPacote(emTd("MG_Catec.xml"), kCampos, linhas); }
    // Takes a snapshot of TABCATEC and the four code tables as strings, so any change shows up in
    // a comparison.
    QStringList estado() {
        return consulta("select catec || '|' || categoria || grupo || modalidade || elemento || desdobro || '|' || nome || '|' || "
                        "coalesce(cod_tce, '-') from tabcatec order by 1") +
               consulta("select 'C' || categoria || ' ' || nome from tabcategoria order by 1") +
               consulta("select 'G' || grupo || ' ' || nome from tabgrupo order by 1") +
               consulta("select 'M' || modalidade || ' ' || nome from tabmodalidade order by 1") +
               consulta("select 'E' || elemento || ' ' || nome from tabelemento order by 1");
    }
    ControladorCatecImporta c{dm, mensagens};
};

TEST_F(ImportaTeste, IncluiOQueFaltaAtualizaOQueExisteEDuasVezesDaOMesmo) {
    // Carrega reads the catalogue. An empty search then lists all of its lines.
    ASSERT_TRUE(c.Carrega());
    const QVector<int> linhas = c.catalogo.pesquisa(QString());
    ASSERT_EQ(linhas.size(), 3);
    // existe is true only for a heading already in TABCATEC.
    EXPECT_TRUE(c.existe(linhas[0]));
    EXPECT_FALSE(c.existe(linhas[1]));
    QList<std::pair<int, int>> passos;
    // progresso receives the number done and the total after each heading.
    c.progresso = [&](int feito, int total) { passos.append({feito, total}); };
    ASSERT_TRUE(c.BtnConfirmaClick());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Salvo com sucesso!")});
    // Two headings are inserted. 3.3.90.30.00 is updated, losing its old name.
    EXPECT_EQ(c.incluidos, 2);
    EXPECT_EQ(c.alterados, 1);
    // The progress counts run from 1 of 3 to 3 of 3.
    EXPECT_EQ(passos.first(), std::make_pair(1, 3));
    EXPECT_EQ(passos.at(2), std::make_pair(3, 3));
    // Every COD_TCE is the code without dots. Categories, groups, modality and elements come from
    // their files. 4.4.90.52.00 is inserted even though element 52 has no element row.
    const QStringList esperado = {
        "3.3.90.30.00|33903000|MATERIAL DE CONSUMO|33903000",
        "3.3.90.39.01|33903901|SERVIÇOS D'ÁGUA E ESGOTO|33903901",
        "4.4.90.52.00|44905200|EQUIPAMENTOS E MATERIAL PERMANENTE|44905200",
        "C3 DESPESAS CORRENTES", "C4 DESPESAS DE CAPITAL",
        "G3 OUTRAS DESPESAS CORRENTES", "G4 INVESTIMENTOS",
        "M90 APLICAÇÕES DIRETAS",
        "E30 MATERIAL DE CONSUMO", "E39 SERVIÇOS",  // 52 is not in the element file
    };
    EXPECT_EQ(estado(), esperado);
    // every heading now exists: drawn in red
    for (int l : c.catalogo.pesquisa(QString())) EXPECT_TRUE(c.existe(l));

    // a second run refreshes the same rows and adds nothing
    ControladorCatecImporta outra(dm, mensagens);
    // This controller confirms without calling Carrega first and still reads the catalogue. It
    // inserts nothing and updates all three.
    ASSERT_TRUE(outra.BtnConfirmaClick());
    EXPECT_EQ(outra.incluidos, 0);
    EXPECT_EQ(outra.alterados, 3);
    EXPECT_EQ(estado(), esperado);
}

TEST_F(ImportaTeste, CatalogoTruncadoOuFalhaNoMeioNaoMudaNada) {
    const QStringList antes = estado();
    {
        // The catalogue is cut off in the middle of a row.
        QFile f(emTd("MG_Catec.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CODIGO\" "
                "fieldtype=\"string\" WIDTH=\"20\"/></FIELDS></METADATA><ROWDATA><ROW CODIGO=\"3.3.90");
    }
    // The failure gives one message naming the catalogue file, and leaves every table as it was.
    EXPECT_FALSE(c.BtnConfirmaClick());
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_TRUE(mensagens.registros[0].texto.contains(QStringLiteral("MG_Catec.xml")));
    EXPECT_EQ(estado(), antes);

    // the database refuses the last heading: the code tables go back too
    catalogo({linha("3.3.90.30.00", "MATERIAL DE CONSUMO"), linha("4.4.90.52.00", "EQUIPAMENTOS")});
    // The trigger refuses only inserts of element 52, which is the catalogue's last heading.
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_CAT 'ELEMENTO BLOQUEADO'^\n"
        "CREATE TRIGGER TABCATEC_RECUSA FOR TABCATEC BEFORE INSERT AS BEGIN IF (NEW.ELEMENTO = '52') THEN EXCEPTION E_CAT; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    mensagens.registros.clear();
    // The update of 3.3.90.30.00, made before the refused insert, is gone as well.
    EXPECT_FALSE(c.BtnConfirmaClick());
    EXPECT_TRUE(mensagens.textos().first().contains(QStringLiteral("ELEMENTO BLOQUEADO")));
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(estado(), antes);
}

}  // namespace
