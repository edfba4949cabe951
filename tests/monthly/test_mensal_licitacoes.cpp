// Procurement files of the monthly remittance: the items reported to the
// court and their marking, the decrees, and the bidding processes
// homologated in the month.
#include <QTemporaryDir>

#include "MensalTeste.h"
#include "MotorTeste.h"
#include "engine/ListasArquivos.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "monthly/Mensal.h"

namespace {

// Fixture for the procurement files. It sets the organ to "02" and the unit to "01" in the
// context, and adds the client row and entity 1 that every test needs. With these codes the entity
// field of the RESPLIC, HABLIC, JULGLIC and HOMOLIC lines reads "02001". The RESPLIC test clears
// the unit and gets "020", which shows the field is built from both codes.
class LicitacoesTeste : public MensalTeste {
protected:
    LicitacoesTeste() {
        g.Contexto.CodigoOrg = QStringLiteral("02");
        g.Contexto.CodUnid = QStringLiteral("01");
        // These rows go in before any test body runs, so each test only adds the rows its own case
        // needs.
        insere({
            "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CODIGO_ORG, COD_UNID) "
            "VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02', '02', '01')",
        });
    }

    // Rows of a query, each as its values joined by '|'.
    QStringList consulta(const char* sql) {
        // Reads with the installation's own connection, so it sees what the generator committed.
        // Nothing is left in an open transaction that the query could miss.
        Tabela t;
        instalacao.consulta(QString::fromUtf8(sql), t);
        QStringList r;
        // Walks the table from its first row. Each row becomes one string, so a test can compare
        // the whole result with one list. Dates come back as dd/MM/yyyy and NULL as an empty
        // value, as the expected "01002|" shows.
        for (t.primeiro(); !t.fim(); t.proximo()) {
            QStringList valores;
            for (int c = 0; c < t.campos().size(); ++c) valores << t.campo(c).texto();
            r << valores.join(QLatin1Char('|'));
        }
        return r;
    }

    // Writes the grouping parameter as row ID 1: "1" when items are grouped, "2" when not. It
    // inserts and does not update, so a test that calls it twice must first delete PARAMCOPRAS, as
    // the ABERLIC and HOMOLIC loops do.
    void agrupadas(bool sim) {
        instalacao.executa(QStringLiteral("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, ?)"),
                           {sim ? QStringLiteral("1") : QStringLiteral("2")});
    }
};

// ------------------------------------------------------------------ ITEM

const QString kMarcas = QStringLiteral("select cadpro, enviado_tce from cadest order by cadpro");

// The fixture's month is March 2025, the month whose last day, 31/03/2025, the marks receive. An
// item is listed when it has never been sent or was sent within the month, so 01004 (sent in
// February) is left out. Its code keeps only digits, so 01.001-A becomes 01001. The description
// loses its ';' and its line break.
TEST_F(LicitacoesTeste, ItemListaOsNaoEnviadosEOsDoMesEMarcaSoOsEscritos) {
    insere({
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01.001-A', 'PAPEL A4; RESMA\r\nBRANCO', 'RESMA', NULL)",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01002', NULL, 'UN', NULL)",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01003', 'CANETA AZUL', 'CAIXA', '2025-03-31')",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01004', 'LAPIS', 'UN', '2025-02-28')",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01005', 'BORRACHA', NULL, '2025-03-01')",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, ENVIADO_TCE) VALUES ('01006', 'CLIPS', 'CAIXA', NULL)",
    });
    // Expected ITEM lines. A NULL unit, as on 01005, is written as a single space.
    const std::string marco = Linhas({
        "10;01001;PAPEL A4 RESMABRANCO;RESMA;1; ;",
        "10;01003;CANETA AZUL;CAIXA;1; ;",
        "10;01005;BORRACHA; ;1; ;",
        "10;01006;CLIPS;CAIXA;1; ;",
    });
    // After the run only items that had no mark get the month's last day. 01005 already carried a
    // date inside March and keeps 01/03/2025. 01002 has no description, so it stays unmarked.
    const QStringList marcados = {"01.001-A|31/03/2025", "01002|", "01003|31/03/2025", "01004|28/02/2025",
                                  "01005|01/03/2025", "01006|31/03/2025"};

    // the item without description is neither listed nor marked
    AcompMens_ITEM(g);
    EXPECT_EQ(arquivo("ITEM.CSV"), marco);
    EXPECT_EQ(consulta(kMarcas.toUtf8()), marcados);
    // A clean run leaves no log entries at all.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(resultado().imagem, ResultadoArquivo::Sucesso);
    // Marking runs in a transaction, and the generator must have committed or rolled it back
    // before it returns.
    EXPECT_FALSE(dm.Conexao_.emTransacao());

    // the same month again lists the same items and marks nothing new
    AcompMens_ITEM(g);
    // Items marked this month still fall inside the month, so a second run writes the same file.
    // Their dates do not change.
    EXPECT_EQ(arquivo("ITEM.CSV"), marco);
    EXPECT_EQ(consulta(kMarcas.toUtf8()), marcados);

    // the next month lists only what was registered since
    insere({"INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('01007', 'TESOURA', 'UN')"});
    // Moving to April drops every item marked in March. The new item alone is listed and gets
    // April's last day.
    mes(4);
    AcompMens_ITEM(g);
    EXPECT_EQ(arquivo("ITEM.CSV"), Linhas({"10;01007;TESOURA;UN;1; ;"}));
    EXPECT_EQ(consulta("select enviado_tce from cadest where cadpro = '01007'"), QStringList{"30/04/2025"});
    // With nothing to list, the file holds only its closing line, and the result reports no
    // records rather than success.
    mes(5);
    AcompMens_ITEM(g);
    EXPECT_EQ(arquivo("ITEM.CSV"), Linhas({"99;"}));
    EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
}

// Marks the item registered after the list was read, as another clerk would.
class RegistraNaLeitura : public ObservadorGeracao {
public:
    // Observer that runs one SQL command the first time the generator opens a query. This lets a
    // test change the database between the reading of the list and the marking. It holds a
    // reference to the installation, so it must not outlive it. Tests also clear the observer
    // before it goes out of scope.
    explicit RegistraNaLeitura(InstalacaoTeste& i, const char* sql) : instalacao(i), comando(sql) {}
    void consultaAberta(const QString&, int) override {
        // Runs the command only once. Clearing the pointer keeps later queries of the same
        // generation from repeating it.
        if (comando) instalacao.executa(QString::fromUtf8(comando));
        comando = nullptr;
    }
    InstalacaoTeste& instalacao;
    const char* comando;
};

// Item 2 is inserted when the list query opens, so it is missing from the list. Marking must cover
// only what was written, which leaves 2 without a date.
TEST_F(LicitacoesTeste, ItemNaoMarcaOQueFoiCadastradoDepoisDaLeitura) {
    insere({"INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('1', 'MESA', 'UN')"});
    RegistraNaLeitura depois(instalacao, "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('2', 'CADEIRA', 'UN')");
    // The observer is a stack object, so it is attached only for this one call and removed right
    // after.
    g.defineObservador(&depois);
    AcompMens_ITEM(g);
    g.defineObservador(nullptr);
    EXPECT_EQ(arquivo("ITEM.CSV"), Linhas({"10;1;MESA;UN;1; ;"}));
    EXPECT_EQ(consulta(kMarcas.toUtf8()), QStringList({"1|31/03/2025", "2|"}));

    // it goes in the next generation
    AcompMens_ITEM(g);
    EXPECT_EQ(arquivo("ITEM.CSV"), Linhas({"10;1;MESA;UN;1; ;", "10;2;CADEIRA;UN;1; ;"}));
}

// A marking that cannot be done whole is undone: an item marked without
// being sent would never be reported.
TEST_F(LicitacoesTeste, ItemComMarcacaoRecusadaDesfazTudoERegistraErro) {
    // One way the marking can fail, together with the stage and the reason the log must report for
    // it.
    struct Caso {
        const char* nome;
        const char* comando;  // run once the list was read
        // Text naming the batch that failed. It shows that items are marked in batches of at most
        // 100.
        QString etapa;
        QString motivo;
    };
    // First case: the trigger refuses only item 0150, which sits in the second batch (0101 to
    // 0150). The first batch, already updated, must be undone as well. Second case: item 0042 gets
    // another date while the file is being written. The first batch (0001 to 0100) then finds one
    // row it did not expect, and nothing is marked.
    const Caso casos[] = {
        {"recusada pela base", "CREATE TRIGGER T_FALHA FOR CADEST BEFORE UPDATE AS BEGIN IF (NEW.CADPRO = '0150') THEN "
                               "EXCEPTION E_FALHA; END",
         QStringLiteral("ATUALIZAÇÃO DE ENVIADO_TCE EM CADEST (ITENS 0101 A 0150)"),
         QStringLiteral("marcação recusada pelo teste")},
        {"marcado por outro", "UPDATE CADEST SET ENVIADO_TCE = '2025-03-15' WHERE CADPRO = '0042'",
         QStringLiteral("ATUALIZAÇÃO DE ENVIADO_TCE EM CADEST (ITENS 0001 A 0100)"),
         QStringLiteral("1 ITEM(NS) FORAM ALTERADOS OU EXCLUÍDOS DURANTE A GERAÇÃO.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh fixture for each case, so the trigger and the exception of one case never reach
        // the next. The using-declarations expose the protected members, and TestBody is
        // overridden only because a test object needs one.
        struct : LicitacoesTeste {
            using LicitacoesTeste::consulta;
            using LicitacoesTeste::dm;
            using LicitacoesTeste::g;
            using LicitacoesTeste::instalacao;
            using LicitacoesTeste::log;
            using LicitacoesTeste::resultado;
            void TestBody() override {}
        } t;
        // The exception's message is the reason the first case expects to find in the log.
        t.instalacao.executa(QStringLiteral("CREATE EXCEPTION E_FALHA 'marcação recusada pelo teste'"));
        // 150 items coded 0001 to 0150: rightJustified pads 42 to "0042". This gives exactly one
        // full batch of 100 and a second batch of 50.
        for (int i = 1; i <= 150; ++i)
            t.instalacao.executa(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, 'UN')"),
                                 {QString::number(i).rightJustified(4, QLatin1Char('0')), QStringLiteral("ITEM %1").arg(i)});
        // The command runs when the list is read. A trigger created at that point exists only for
        // the marking, not for the reading.
        RegistraNaLeitura naLeitura(t.instalacao, c.comando);
        t.g.defineObservador(&naLeitura);

        AcompMens_ITEM(t.g);

        t.g.defineObservador(nullptr);
        // the file keeps its lines; the log says the items were not marked
        EXPECT_EQ(Gerador::ContaLinhas(QDir(t.g.PastaSaidaNativa()).filePath(QStringLiteral("ITEM.CSV"))), 150);
        // Nothing may carry the month's last day, not even the items of the batch that succeeded.
        const QStringList marcados = t.consulta("select count(*) from cadest where enviado_tce = '2025-03-31'");
        EXPECT_EQ(marcados, QStringList{"0"});
        EXPECT_FALSE(t.dm.Conexao_.emTransacao());
        // The failed marking counts as one record with error, both in the file's status and in the
        // remittance's error count.
        EXPECT_EQ(t.resultado().status, QStringLiteral("1 REGISTRO COM ERRO!"));
        EXPECT_EQ(t.g.Contexto.ErrosRemessa, 1);
        const QStringList entradas = t.log();
        ASSERT_EQ(entradas.size(), 1);
        // Each log entry is its fields joined by '|': status, file, register, stage title,
        // description, remedy. The register is 151, one past the 150 item lines.
        const QString inicio = QStringLiteral(
                                   "ERRO|ITEM|151|MARCAÇÃO DOS ITENS ENVIADOS|NÃO FOI POSSÍVEL MARCAR OS ITENS DO ARQUIVO COMO "
                                   "ENVIADOS NA ETAPA: ") +
                               c.etapa + QStringLiteral(". MOTIVO: ");
        EXPECT_TRUE(entradas.first().startsWith(inicio)) << entradas.first().toStdString();
        // The reason is only checked as contained, because the database may wrap the exception's
        // message in text of its own.
        EXPECT_TRUE(entradas.first().contains(c.motivo)) << entradas.first().toStdString();
        EXPECT_TRUE(entradas.first().endsWith(
            QStringLiteral("|NENHUM ITEM FOI MARCADO NA BASE DE DADOS. CORRIJA O MOTIVO INDICADO E GERE O ARQUIVO NOVAMENTE.")));
        // The log entry must be a single line, even when the database's message spans several.
        EXPECT_FALSE(entradas.first().contains(QLatin1Char('\n')));
    }
}

// The run counts the failed marking among its errors.
TEST(LicitacoesExecucao, MarcacaoRecusadaFazAExecucaoTerminarComErros) {
    MotorTeste m(2025, true);
    m.instalacao.executa(QStringLiteral("CREATE EXCEPTION E_FALHA 'marcação recusada pelo teste'"));
    // This trigger has no condition, so every update of CADEST fails and marking can never succeed
    // in this run.
    m.instalacao.executa(QStringLiteral("CREATE TRIGGER T_FALHA FOR CADEST BEFORE UPDATE AS BEGIN EXCEPTION E_FALHA; END"));
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    // Month 0 is January here: the check below looks for marks dated 2025-01-31.
    p.mes = 0;
    p.zipar = false;
    p.arquivos.CarregaListaArquivos(int(TipoGeracao::Mensal));
    // Only ITEM is generated, so the run's result depends on this one file.
    p.arquivos.MarcaSomente({QStringLiteral("ITEM")});

    // The failed marking alone turns the whole run into a run with errors and makes the closing
    // message the one shown below.
    EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::ComErros);
    EXPECT_EQ(m.mensagens.textos().last(), QStringLiteral("Existem Arquivos Gerados com Erro!"));
    EXPECT_EQ(m.g.Contexto.ErrosRemessa, 1);
    Tabela t;
    // Zero items may carry January's last day, so the rollback also holds when the run goes
    // through the execution path.
    m.instalacao.consulta(QStringLiteral("select count(*) as n from cadest where enviado_tce = '2025-01-31'"), t);
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 0);
}

// --------------------------------------------------------------- REGLIC

TEST_F(LicitacoesTeste, ReglicDecretosDoMesComDatasDeOitoDigitos) {
    insere({
        "INSERT INTO CADLIC (NUMLIC, COMP, REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO) "
        "VALUES (1, '3', 'N', '120', '2025-03-20', '2025-03-21')",
        // no publication date; its number carries a separator and a line break
        // (ordered by the number as stored)
        "INSERT INTO CADLIC (NUMLIC, COMP, REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO) "
        "VALUES (2, '3', 'S', '1;1\r\n5', '2025-03-02', NULL)",
        "INSERT INTO CADLIC (NUMLIC, COMP, REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO) "
        "VALUES (3, '3', NULL, '099', '2025-03-31', '2025-04-01')",
        // two more processes under decree 120: one line for the decree
        "INSERT INTO CADLIC (NUMLIC, COMP, REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO) "
        "VALUES (7, '3', 'N', '120', '2025-03-20', '2025-03-21')",
        "INSERT INTO CADLIC (NUMLIC, COMP, REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO) "
        "VALUES (8, '3', 'N', '120', '2025-03-20', '2025-03-21')",
        // another month, another year, a process not finished
        "INSERT INTO CADLIC (NUMLIC, COMP, DECRETO, DTDECRETO) VALUES (4, '3', '130', '2025-04-01')",
        "INSERT INTO CADLIC (NUMLIC, COMP, DECRETO, DTDECRETO) VALUES (5, '3', '131', '2024-03-10')",
        "INSERT INTO CADLIC (NUMLIC, COMP, DECRETO, DTDECRETO) VALUES (6, '1', '132', '2025-03-10')",
    });
    // Processes 1, 7 and 8 share decree 120, so they give one line. Processes 4 (April), 5 (2024)
    // and 6 (COMP '1') give none.
    AcompMens_REGLIC(g);
    EXPECT_EQ(arquivo("REGLIC.CSV"), Linhas({
                                         "02;2;099;31032025;01042025",
                                         "02;1;120;20032025;21032025",
                                         "02;2;115;02032025;",
                                     }));
    EXPECT_TRUE(log().isEmpty());

    // only the prefeitura reports the decrees
    g.Contexto.EhPrefeitura = false;
    // When the entity is not the prefeitura, the file holds only its closing line, whatever
    // decrees exist.
    AcompMens_REGLIC(g);
    EXPECT_EQ(arquivo("REGLIC.CSV"), Linhas({"99;"}));
}

// --------------------------------------------------- the month's processes

// Process 1 (000123/14): a trading session of two lots, one winner each
// (a company whose CNPJ is stored with its mask, and a person); a losing
// proposal on item 2. Allocation 10 pays both items.
const char* const kProcesso[] = {
    "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('UN', 'UNIDADE', '1')",
    "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('1.001', 'CADEIRA', 'UN')",
    "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('1002', 'MESA', 'UN')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, NOM_FANT, INEST, UF) "
    "VALUES (1, '02', '12.345.678/0001-95', 'MOVEIS LTDA', 'FABRICA; DE MOVEIS', '0012345670088', 'MG')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, NOM_FANT, INEST, UF) "
    "VALUES (2, '01', '529.982.247-25', 'JOSE DA SILVA', NULL, NULL, 'GO')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, '05', 'X', 'OUTRO')",
    "INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, LICIT, NUMPRO, REGISTROPRECO, DATAE, DTREAL, DTHOM, DTENV, "
    "DISCR, DISCR7, DISCR9, ESPECIETCE, PRAZOEX, PRAZOEXTP) VALUES (1, '000123/14', 1, '3', 'PREGÃO PRESENCIAL', '7', "
    "'N', '2025-02-10', '2025-03-01', '2025-03-05', '2025-02-28', 'MOBILIARIO', 'Menor Preco', 'A VISTA', '1', '6', 'M')",
    "INSERT INTO CADLICITACAO (NUMLIC, PROCLIC) VALUES (1, '000123/14')",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, ITEMORC, CADPRO, QUAN1, VAMED1, FICHA) "
    "VALUES (1, 1, 1, 11, 1, '1.001', 10, 5.555, 10)",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, ITEMORC, CADPRO, QUAN1, VAMED1, FICHA) "
    "VALUES (1, 2, 2, 12, 2, '1002', 4, 20, 10)",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (1, 1, 1, 1, 1, 'LOTE0001')",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (1, 1, 2, 2, 2, 'LOTE0002')",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (1, 1, 3, 2, 2, 'LOTE0002')",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (1, 1, 1, 1, '1', 5.25, 52.5)",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (1, 2, 2, 1, '1', 19.999, 79.99)",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (1, 3, 2, 1, '0', 21, 84)",
    "INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('1', 1, '2025-02-01')",
    "INSERT INTO ICADORC (NUMORC, ITEM, QTD) VALUES ('1', 1, 10)",
    "INSERT INTO ICADORC (NUMORC, ITEM, QTD) VALUES ('1', 2, 4)",
    "INSERT INTO ICADORC_FIC (NUMORC, ITEM, FICHA) VALUES ('1', 1, 10)",
    "INSERT INTO ICADORC_FIC (NUMORC, ITEM, FICHA) VALUES ('1', 2, 10)",
    "INSERT INTO VCADORC (NUMORC, ITEM, CODIF, GANHOU) VALUES ('1', 1, 1, 1)",
    "INSERT INTO VCADORC (NUMORC, ITEM, CODIF, GANHOU) VALUES ('1', 2, 2, 2)",
    "INSERT INTO VCADORC (NUMORC, ITEM, CODIF, GANHOU) VALUES ('1', 2, 3, 2)",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('4', '4', '90', '52', '00', '44905200')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
    "DESDOBRO, FONGRUPO, FONCODIGO, CODLO) VALUES (10, 1, '12', '361', '0002', '1010', '4', '4', '90', '52', '00', '1', "
    "'01', '020301')",
    "INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (1, 10, 132.49)",
    "INSERT INTO PUBLICLIC (NUMLIC, SEQ, DTPUB) VALUES (1, 2, '2025-02-12')",
    "INSERT INTO PUBLICLIC (NUMLIC, SEQ, DTPUB) VALUES (1, 1, '2025-02-11')",
};

// Fixture that adds process 1 with its items, proposals, price quotes and expected allocation on
// top of the base rows.
class ProcessosTeste : public LicitacoesTeste {
protected:
    ProcessosTeste() {
        for (const char* sql : kProcesso) instalacao.executa(QString::fromUtf8(sql));
    }
};

// Shows how grouping changes ABERLIC. The process number '000123/14' is split into year 2014 and
// number 000123. A lot code 'LOTE0001' gives lot "0001". Prices and quantities take two decimals
// with a comma, so 5.555 becomes "5,56" and 10 becomes "10,00".
TEST_F(ProcessosTeste, AberlicComDoisLotesEDoisFornecedores) {
    const std::string comum10 =
        "10;02; ;2014;000123;5;7;2;10022025;10022025;11022025; ; ; ; ;01032025;1;1;MOBILIARIO; ;0; ;2;6;A VISTA; ;2; ; ; ; ; ;";
    struct Caso {
        const char* nome;
        bool agrupadas;
        const char* item1;
        const char* item2;
    };
    // With grouping on, the item lines carry the grouped numbers (ITEM_AG 11 and 12). Without it,
    // they carry the item's own number, 1 and 2.
    for (const Caso& c : {Caso{"agrupadas", true, "11", "12"}, Caso{"não agrupadas", false, "1", "2"}}) {
        SCOPED_TRACE(c.nome);
        // agrupadas inserts row ID 1, so the previous case's row must be gone first.
        instalacao.executa(QStringLiteral("DELETE FROM PARAMCOPRAS"));
        agrupadas(c.agrupadas);
        AcompMens_ABERLIC(g);
        // The item code '1.001' is written with its digits only, as 1001.
        const std::string item1 = std::string("12;02; ;2014;000123;1001;") + c.item1 + ";";
        const std::string item2 = std::string("12;02; ;2014;000123;1002;") + c.item2 + ";";
        // the items of the process go once, after its first lot
        EXPECT_EQ(arquivo("ABERLIC.CSV"), Linhas({
                                              comum10.c_str(),
                                              "11;02; ;2014;000123;0001;LOTE NRO: 0001;",
                                              item1.c_str(),
                                              item2.c_str(),
                                              "11;02; ;2014;000123;0002;LOTE NRO: 0002;",
                                              "14;02;03001;2014;000123;0001;1001;01022025;5,56;10,00;",
                                              "14;02;03001;2014;000123;0002;1002;01022025;20,00;4,00;",
                                              "15;02;03001;2014;000123;0001;1001;5,56;",
                                              "15;02;03001;2014;000123;0002;1002;20,00;",
                                              "16;02;03001;2014;000123;02;03001;12;361;0002;1010; ;4490;101;132,49;",
                                          }));
    }
    EXPECT_TRUE(log().isEmpty());
}

// The opening line follows the process's modality, kind of bidding, object,
// term and the date the documents were received.
TEST_F(ProcessosTeste, AberlicRegrasDaAbertura) {
    // A case names the single column it changes from the baseline, and the field values that
    // change should produce.
    struct Caso {
        const char* alteracao;
        const char* modalidade, *natureza, *tipo, *objeto, *convidados, *prazo;
        // The baseline DTREAL of 2025-03-01 gives this date, so only the two DTREAL cases set it.
        const char* recebimento = "01032025";
    };
    // The baseline (PREGÃO PRESENCIAL, 'N', 'Menor Preco', '1', 'M') gives 5, 2, 1, 1, 0, 2. 'MAT
    // / SERV - CONVITE DE PRECOS' gives modality 0, not the 1 of 'MAT / SERV - CONVITE', so the
    // match is on the whole name. 'menor preco' in lower case gives a blank type. A NULL DTREAL
    // gives a blank date.
    const Caso casos[] = {
        {"LICIT = 'MAT / SERV - CONVITE'", "1", "2", "1", "1", "3", "2"},
        {"LICIT = 'OBRA CONVITE'", "1", "2", "1", "1", "3", "2"},
        {"LICIT = 'MAT / SERV - CONVITE DE PRECOS'", "0", "2", "1", "1", "3", "2"},
        {"LICIT = 'MAT / SERV - TOMADA'", "2", "2", "1", "1", "0", "2"},
        {"LICIT = 'OBRA TOMADA'", "2", "2", "1", "1", "0", "2"},
        {"LICIT = 'MAT / SERV - CONCORRENCIA'", "3", "2", "1", "1", "0", "2"},
        {"LICIT = 'OBRA CONCORRENCIA'", "3", "2", "1", "1", "0", "2"},
        {"LICIT = 'LEILAO'", "7", "2", "1", "1", "0", "2"},
        {"LICIT = 'DISPENSA'", "0", "2", "1", "1", "0", "2"},
        {"LICIT = 'INEXIGIBILIDADE'", "0", "2", "1", "1", "0", "2"},
        {"LICIT = 'PREGÃO ELETRÔNICO'", "6", "2", "1", "1", "0", "2"},
        {"LICIT = 'CONCURSO'", "0", "2", "1", "1", "0", "2"},
        {"LICIT = NULL", "0", "2", "1", "1", "0", "2"},
        {"REGISTROPRECO = 'S'", "5", "1", "1", "1", "0", "2"},
        {"REGISTROPRECO = NULL", "5", "1", "1", "1", "0", "2"},
        {"DISCR7 = 'Tecnica e Preco'", "5", "2", "3", "1", "0", "2"},
        {"DISCR7 = 'Melhor Tecnica e Menor Preco'", "5", "2", "2", "1", "0", "2"},
        {"DISCR7 = 'menor preco'", "5", "2", " ", "1", "0", "2"},
        {"ESPECIETCE = NULL", "5", "2", "1", "2", "0", "2"},
        {"PRAZOEXTP = 'D'", "5", "2", "1", "1", "0", "1"},
        {"DTREAL = '2024-12-20'", "5", "2", "1", "1", "0", "2", "20122024"},
        {"DTREAL = NULL", "5", "2", "1", "1", "0", "2", " "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alteracao);
        // Every case starts from the same baseline, because the previous case's change is still in
        // the row.
        instalacao.executa(QStringLiteral("UPDATE CADLIC SET LICIT = 'PREGÃO PRESENCIAL', REGISTROPRECO = 'N', "
                                          "DISCR7 = 'Menor Preco', ESPECIETCE = '1', PRAZOEXTP = 'M', "
                                          "DTREAL = '2025-03-01' WHERE NUMLIC = 1"));
        instalacao.executa(QStringLiteral("UPDATE CADLIC SET ") + QString::fromUtf8(c.alteracao) +
                           QStringLiteral(" WHERE NUMLIC = 1"));
        AcompMens_ABERLIC(g);
        // The placeholder %7 is in the text before %3, but QString's multi-argument arg fills
        // markers by number. The receipt date therefore lands in the sixteenth field.
        const QString esperada = QStringLiteral("10;02; ;2014;000123;%1;7;%2;10022025;10022025;11022025; ; ; ; ;%7;"
                                                "%3;%4;MOBILIARIO; ;%5; ;%6;6;A VISTA; ;2; ; ; ; ; ;")
                                     .arg(c.modalidade, c.natureza, c.tipo, c.objeto, c.convidados, c.prazo,
                                          c.recebimento);
        // Only the opening line is compared. The lines that follow do not depend on these columns.
        EXPECT_EQ(QString::fromLatin1(LinhasCsv(QDir(g.PastaSaidaNativa()).filePath("ABERLIC.CSV")).value(0)), esperada);
    }
}

// The layout check reads the receipt date as a date of eight digits: the
// file as written passes, the date as the dataset renders it does not.
TEST_F(ProcessosTeste, AberlicLeiauteConfereDataDoRecebimento) {
    // The layout is looked up by file code. The file as written must give no problem at all.
    AcompMens_ABERLIC(g);
    const QByteArray escrito = QByteArray::fromStdString(arquivo("ABERLIC.CSV"));
    const LayoutArquivo* leiaute = LayoutDeclarado(TipoGeracao::Mensal, QStringLiteral("ABERLIC"));
    ASSERT_NE(leiaute, nullptr);
    EXPECT_TRUE(VerificaConteudo(leiaute, QStringLiteral("ABERLIC.CSV"), escrito).problemas.isEmpty());

    QByteArray textual = escrito;
    // Swaps the eight-digit receipt date for the dd/MM/yyyy form. The leading "; ; ; ;" pins the
    // match to that field and not to the other dates.
    textual.replace("; ; ; ;01032025;", "; ; ; ;01/03/2025;");
    // Makes sure the swap took place. Otherwise the expectations below would test the untouched
    // file.
    ASSERT_NE(textual, escrito);
    const QList<ProblemaLayout> problemas = VerificaConteudo(leiaute, QStringLiteral("ABERLIC.CSV"), textual).problemas;
    // The single change must give exactly one problem: on the opening line, in the receipt date
    // field.
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_EQ(problemas.first().linha, 1);
    EXPECT_EQ(problemas.first().campo, QStringLiteral("dtRecebimentoDoc"));
}

// A short lot code gives an empty lot, a missing one lot 1; a process
// without winning price quotes and without expected allocations has only
// its opening, lots and items.
TEST_F(ProcessosTeste, AberlicLotesSemCodigoESemCotacaoNemDotacao) {
    // Without grouping, items are written with their own numbers, 1 and 2.
    agrupadas(false);
    // A code of three characters, 'LOT', gives a blank lot and "LOTE NRO:". A NULL code gives lot
    // "1". The blank lot's lines come before lot 1's.
    insere({
        "UPDATE CADPRO_PROPOSTA SET LOTELIC = 'LOT' WHERE ITEMP = 1",
        "UPDATE CADPRO_PROPOSTA SET LOTELIC = NULL WHERE ITEMP = 2",
    });
    AcompMens_ABERLIC(g);
    const std::string abertura =
        "10;02; ;2014;000123;5;7;2;10022025;10022025;11022025; ; ; ; ;01032025;1;1;MOBILIARIO; ;0; ;2;6;A VISTA; ;2; ; ; ; ; ;";
    EXPECT_EQ(arquivo("ABERLIC.CSV"), Linhas({
                                          abertura.c_str(),
                                          "11;02; ;2014;000123; ;LOTE NRO:;",
                                          "12;02; ;2014;000123;1001;1;",
                                          "12;02; ;2014;000123;1002;2;",
                                          "11;02; ;2014;000123;1;LOTE NRO: 1;",
                                          "14;02;03001;2014;000123; ;1001;01022025;5,56;10,00;",
                                          "14;02;03001;2014;000123;1;1002;01022025;20,00;4,00;",
                                          "15;02;03001;2014;000123; ;1001;5,56;",
                                          "15;02;03001;2014;000123;1;1002;20,00;",
                                          "16;02;03001;2014;000123;02;03001;12;361;0002;1010; ;4490;101;132,49;",
                                      }));

    // Without winning quotes and without expected allocations, the quote, estimated price and
    // allocation lines (14, 15, 16) all disappear. The opening, lot and item lines remain.
    insere({"DELETE FROM VCADORC", "DELETE FROM CADPRO_FICHA_PREVISTA"});
    AcompMens_ABERLIC(g);
    EXPECT_EQ(arquivo("ABERLIC.CSV"), Linhas({
                                          abertura.c_str(),
                                          "11;02; ;2014;000123; ;LOTE NRO:;",
                                          "12;02; ;2014;000123;1001;1;",
                                          "12;02; ;2014;000123;1002;2;",
                                          "11;02; ;2014;000123;1;LOTE NRO: 1;",
                                      }));
}

// A second price quotation of the process: a quote line per quotation, the
// estimated price of each item once.
TEST_F(ProcessosTeste, AberlicPrecoEstimadoUmaVezComDuasCotacoes) {
    // Quotation 2, dated 2025-02-03, quotes 8 of item 1 and 4 of item 2.
    agrupadas(false);
    insere({
        "INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('2', 1, '2025-02-03')",
        "INSERT INTO ICADORC (NUMORC, ITEM, QTD) VALUES ('2', 1, 8)",
        "INSERT INTO ICADORC (NUMORC, ITEM, QTD) VALUES ('2', 2, 4)",
        "INSERT INTO ICADORC_FIC (NUMORC, ITEM, FICHA) VALUES ('2', 1, 10)",
        "INSERT INTO ICADORC_FIC (NUMORC, ITEM, FICHA) VALUES ('2', 2, 10)",
        "INSERT INTO VCADORC (NUMORC, ITEM, CODIF, GANHOU) VALUES ('2', 1, 1, 1)",
        "INSERT INTO VCADORC (NUMORC, ITEM, CODIF, GANHOU) VALUES ('2', 2, 2, 2)",
    });
    // Each item gets a quote line per quotation, ordered by date, while its estimated price line
    // is still written once.
    AcompMens_ABERLIC(g);
    EXPECT_EQ(arquivo("ABERLIC.CSV"),
              Linhas({
                  "10;02; ;2014;000123;5;7;2;10022025;10022025;11022025; ; ; ; ;01032025;1;1;MOBILIARIO; ;0; ;2;6;A VISTA; ;2; ; ; ; ; ;",
                  "11;02; ;2014;000123;0001;LOTE NRO: 0001;",
                  "12;02; ;2014;000123;1001;1;",
                  "12;02; ;2014;000123;1002;2;",
                  "11;02; ;2014;000123;0002;LOTE NRO: 0002;",
                  "14;02;03001;2014;000123;0001;1001;01022025;5,56;10,00;",
                  "14;02;03001;2014;000123;0001;1001;03022025;5,56;8,00;",
                  "14;02;03001;2014;000123;0002;1002;01022025;20,00;4,00;",
                  "14;02;03001;2014;000123;0002;1002;03022025;20,00;4,00;",
                  "15;02;03001;2014;000123;0001;1001;5,56;",
                  "15;02;03001;2014;000123;0002;1002;20,00;",
                  "16;02;03001;2014;000123;02;03001;12;361;0002;1010; ;4490;101;132,49;",
              }));
}

// --------------------------------------------------------------- RESPLIC

TEST_F(ProcessosTeste, ResplicMembrosDaComissao) {
    // Both commissions of process 1 are reported, one line per member. Masks are removed from the
    // CPF. A portaria longer than seven characters is cut, so '0001/2024-A' becomes "0001/20".
    // Missing dates are blank. The role and the kind of bond map to codes: 'Assessor Juridico'
    // gives 2 and 'Pregoeiro' gives 6, while a NULL bond and 'Outro' both give 6. Process 2 is
    // homologated in April, so commission 1 appears only for process 1.
    insere({
        "INSERT INTO COMISSAO (CODCOMISS, TIPO, PORTARIA, DATA, DT_INI_PI, DT_FIM_PI) "
        "VALUES (1, 'E', '12/2025', '2025-01-02', '2025-01-03', '2025-12-31')",
        "INSERT INTO COMISSAO (CODCOMISS, TIPO, PORTARIA, DATA) VALUES (2, 'P', '0001/2024-A', '2024-01-02')",
        "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 1)",
        "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 2)",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (1, '111.444.777-35', 'ANA', 'Leiloeiro', 'Servidor Efetivo')",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (1, '222', 'BIA', 'Membro', 'Emprego Temporário')",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (1, '333', 'CAIO', 'Presidente', 'Cargo Comissão')",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (1, '444', 'DANI', 'Secretario', 'Agente Político')",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (2, '555', 'EVA', 'Servidor Designado', 'Outro')",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (2, '666', 'FABIO', 'Pregoeiro', NULL)",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (2, '777', 'GIL', 'Assessor Juridico', NULL)",
        // a commission of a process of another month
        "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (2, 1)",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, DTHOM) VALUES (2, '000124/25', 1, '3', '2025-04-01')",
    });
    // The month is still March, so only process 1 is in the month.
    AcompMens_RESPLIC(g);
    EXPECT_EQ(arquivo("RESPLIC.CSV"), Linhas({
                                          "20;02;02001;2014;000123;1;1;12/2025;02012025;03012025;31122025;11144477735;1;Leiloeiro;1;",
                                          "20;02;02001;2014;000123;1;1;12/2025;02012025;03012025;31122025;222;2;Membro;2;",
                                          "20;02;02001;2014;000123;1;1;12/2025;02012025;03012025;31122025;333;3;Presidente;3;",
                                          "20;02;02001;2014;000123;1;1;12/2025;02012025;03012025;31122025;444;4;Secretario;5;",
                                          "20;02;02001;2014;000123;2;1;0001/20;02012024; ; ;555;5;Servidor Designado;6;",
                                          "20;02;02001;2014;000123;2;1;0001/20;02012024; ; ;666;6;Pregoeiro;6;",
                                          "20;02;02001;2014;000123;2;1;0001/20;02012024; ; ;777;2;Assessor Juridico;6;",
                                      }));

    // an entity without unit: its organ and "0"
    g.Contexto.CodUnid.clear();
    // With the unit cleared, the entity field is the organ followed by "0", giving "020" instead
    // of "02001".
    AcompMens_RESPLIC(g);
    EXPECT_EQ(LinhasCsv(QDir(g.PastaSaidaNativa()).filePath("RESPLIC.CSV")).value(0),
              QByteArray("20;02;020;2014;000123;1;1;12/2025;02012025;03012025;31122025;11144477735;1;Leiloeiro;1;"));
}

// ---------------------------------------------------------------- HABLIC

TEST_F(ProcessosTeste, HablicLicitantesComRegistrosECertidoes) {
    // Supplier 2 is linked twice and still gives one bidder line. The lines are ordered by
    // supplier code. The trade name loses its ';'. Of the two INSS certificates, the one numbered
    // 'A-100' is taken. For the FGTS number '777', the dates written are those of SEQ 5. Supplier
    // 3, whose document 'X' is neither CNPJ nor CPF, is written with its code 3. The lower-case
    // certificate of supplier 3 is ignored, so its fields stay blank.
    insere({
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 3)",
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 2)",
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 1)",
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 2)",
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 1, 'REGISTRO COMERCIAL (CNPJ)', '3120001', '2010-03-15', NULL)",
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 2, 'COMISSÃO DE VALORES MOBILIÁRIOS (CVM)', 'CVM-9', '2011-04-01', NULL)",
        // two INSS certificates: the lower number is taken
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 3, 'CERTIDAO (INSS)', 'B-200', '2025-02-01', '2025-08-01')",
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 4, 'CERTIDAO (INSS)', 'A-100', '2025-01-01', '2025-07-01')",
        // two FGTS certificates of the same number: the first registered
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 6, 'CRF (FGTS)', '777', '2025-02-10', '2025-03-11')",
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 5, 'CRF (FGTS)', '777', '2025-01-10', '2025-02-08')",
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (1, 7, 'CERTIDAO (CNDT) TRABALHISTA', '45/2025', '2025-03-01', '2025-08-28')",
        // a kind written in lower case is not the kind
        "INSERT INTO DESFORCRC (CODIF, SEQ, DESCCERTIDAO, DOCNUMCRC, DATAEMICRC, DATAFIM) "
        "VALUES (3, 1, 'certidao (inss)', '1', '2025-01-01', '2025-07-01')",
    });
    // The date 28022025 on each line is the process's DTENV.
    AcompMens_HABLIC(g);
    // the supplier registered twice is one bidder; a document other than
    // CNPJ or CPF is the supplier's code
    EXPECT_EQ(arquivo("HABLIC.CSV"),
              Linhas({
                  "10;02;02001;2014;000123;1;12345678000195;FABRICA DE MOVEIS;0;15032010;3120001;01042011;CVM-9;"
                  "0012345670088;MG;A-100;01012025;01072025;777;10012025;08022025;45/2025;01032025;28082025;28022025;2;2;",
                  "10;02;02001;2014;000123;2;52998224725; ;0; ; ; ; ; ;GO; ; ; ; ; ; ; ; ; ;28022025;2;2;",
                  "10;02;02001;2014;000123;3;3; ;0; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ;28022025;2;2;",
              }));
    EXPECT_TRUE(log().isEmpty());
}

// A bidder's corporate purpose is written whole, however long.
TEST_F(ProcessosTeste, HablicObjetoSocialLongo) {
    // The long trade name is set on supplier 2, which is then linked to process 1 as its only
    // bidder.
    insere({
        "UPDATE DESFOR SET NOM_FANT = 'FABRICAÇÃO DE MÓVEIS COM PREDOMINÂNCIA DE MADEIRA, COMÉRCIO VAREJISTA DE "
        "MÓVEIS, ARTIGOS DE COLCHOARIA E DE ILUMINAÇÃO, MONTAGEM E INSTALAÇÃO DE MÓVEIS PLANEJADOS, REPARAÇÃO E "
        "MANUTENÇÃO DE MÓVEIS DE ESCRITÓRIO E ESCOLARES' WHERE CODIF = 2",
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 2)",
    });
    AcompMens_HABLIC(g);
    // The expected text is the same description in a one-byte encoding, so each accented letter is
    // a single byte. Nothing is cut.
    EXPECT_EQ(arquivo("HABLIC.CSV"),
              Linhas({"10;02;02001;2014;000123;2;52998224725;FABRICA\xC7\xC3O DE M\xD3VEIS COM PREDOMIN\xC2NCIA DE "
                      "MADEIRA, COM\xC9RCIO VAREJISTA DE M\xD3VEIS, ARTIGOS DE COLCHOARIA E DE ILUMINA\xC7\xC3O, "
                      "MONTAGEM E INSTALA\xC7\xC3O DE M\xD3VEIS PLANEJADOS, REPARA\xC7\xC3O E MANUTEN\xC7\xC3O DE "
                      "M\xD3VEIS DE ESCRIT\xD3RIO E ESCOLARES;0; ; ; ; ; ;GO; ; ; ; ; ; ; ; ; ;28022025;2;2;"}));
    EXPECT_TRUE(log().isEmpty());
}

// --------------------------------------------------------------- JULGLIC

// Process 2 (000045/25) has two priced items and one without price;
// process 3 shares the number of process 1 and is judged on another day.
const char* const kOutrosProcessos[] = {
    "INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, DTREAL, DTHOM) VALUES (2, '000045/25', 1, '3', '2025-03-03', '2025-03-10')",
    "INSERT INTO CADLICITACAO (NUMLIC, PROCLIC) VALUES (2, '000045/25')",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, CADPRO, QUAN1) VALUES (2, 1, 1, 1, '1.001', 5)",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, CADPRO, QUAN1) VALUES (2, 2, 2, 2, '1002', 7.5)",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, CADPRO, QUAN1) VALUES (2, 3, 3, 3, '1002', 1)",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (2, 2, 2, 1, 1, 'LOTE0001')",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (2, 2, 2, 2, 2, 'LOTE0001')",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (2, 2, 2, 3, 3, 'LOTE0001')",
    // a proposal of an earlier session is not the final one
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (2, 1, 2, 1, 1, 'LOTE0009')",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (2, 2, 1, 2, '1', 3, 15)",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (2, 2, 2, 2, '1', 2.005, 15.04)",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (2, 2, 3, 2, '1', 0, 0)",
    "INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, DTREAL, DTHOM) VALUES (3, '000123/14', 1, '3', '2025-03-04', '2025-03-20')",
    "INSERT INTO CADLICITACAO (NUMLIC, PROCLIC) VALUES (3, '000123/14')",
    "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, CADPRO, QUAN1) VALUES (3, 1, 1, 1, '1.001', 2)",
    "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (3, 1, 1, 1, 1, 'LOTE0001')",
    "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VAUNF, VATOF) VALUES (3, 1, 1, 1, '1', 4, 8)",
};

// Each process gets its proposal lines followed by one closing line with its DTREAL. Process 3
// shares number 000123/14 with process 1 and follows it, closing with its own date, 04032025. Only
// the last session's proposals count, so the LOTE0009 proposal is not used. 2.005 is written as
// "2,01" and 7.5 as "7,50".
TEST_F(ProcessosTeste, JulglicFechaCadaProcessoComSuaDataDeJulgamento) {
    // These rows add processes 2 and 3, both homologated in March.
    for (const char* sql : kOutrosProcessos) instalacao.executa(QString::fromUtf8(sql));
    // The losing proposal of supplier 3 (21,00) is judged. Item 3 of process 2, priced 0, is not.
    AcompMens_JULGLIC(g);
    // the losing proposal is judged too; the item without price is not
    EXPECT_EQ(arquivo("JULGLIC.CSV"), Linhas({
                                          "10;02;02001;2014;000123;1;12345678000195;0001;1001;5,25;10,00;",
                                          "10;02;02001;2014;000123;2;52998224725;0002;1002;20,00;4,00;",
                                          "10;02;02001;2014;000123;3;3;0002;1002;21,00;4,00;",
                                          "30;02;02001;2014;000123;01032025;2;2;",
                                          "10;02;02001;2014;000123;1;12345678000195;0001;1001;4,00;2,00;",
                                          "30;02;02001;2014;000123;04032025;2;2;",
                                          "10;02;02001;2025;000045;2;52998224725;0001;1001;3,00;5,00;",
                                          "10;02;02001;2025;000045;2;52998224725;0001;1002;2,01;7,50;",
                                          "30;02;02001;2025;000045;03032025;2;2;",
                                      }));
    EXPECT_TRUE(log().isEmpty());
}

// --------------------------------------------------------------- HOMOLIC

TEST_F(ProcessosTeste, HomolicCadaProcessoHomologadoUmaVez) {
    // Unlike JULGLIC, the item priced 0 is homologated ("1,00;0,00"). Quantity and total come from
    // the winning final row.
    for (const char* sql : kOutrosProcessos) instalacao.executa(QString::fromUtf8(sql));
    // a process sharing the number of another is ordered with it; the
    // homologation follows the first item of its process only
    const std::string esperado = Linhas({
        "10;02;02001;2014;000123;1;12345678000195;0001;1001;2,00;8,00;",
        "30;02;02001;2014;000123;20032025; ;",
        "10;02;02001;2014;000123;1;12345678000195;0001;1001;10,00;52,50;",
        "30;02;02001;2014;000123;05032025; ;",
        "10;02;02001;2014;000123;2;52998224725;0002;1002;4,00;79,99;",
        "10;02;02001;2025;000045;2;52998224725;0001;1001;5,00;15,00;",
        "30;02;02001;2025;000045;10032025; ;",
        "10;02;02001;2025;000045;2;52998224725;0001;1002;7,50;15,04;",
        "10;02;02001;2025;000045;2;52998224725;0001;1002;1,00;0,00;",
    });
    // Grouping on or off must give the same file, because HOMOLIC does not number items by group.
    for (bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        // agrupadas inserts, so the previous row is removed first.
        instalacao.executa(QStringLiteral("DELETE FROM PARAMCOPRAS"));
        agrupadas(sim);
        AcompMens_HOMOLIC(g);
        EXPECT_EQ(arquivo("HOMOLIC.CSV"), esperado);
    }

    // an item without its grouped number (ordered first) has no
    // homologation line: its process's follows the next item that has one
    insere({"UPDATE CADPROLIC SET ITEM_AG = NULL WHERE NUMLIC = 1 AND ITEM = 1",
            "UPDATE PARAMCOPRAS SET AGRUPACAO = '1'"});
    // With ITEM_AG of process 1's first item cleared and grouping on, that item moves first and
    // has no closing line after it. Only the first six lines are compared.
    AcompMens_HOMOLIC(g);
    EXPECT_EQ(LinhasCsv(QDir(g.PastaSaidaNativa()).filePath("HOMOLIC.CSV")).mid(0, 6),
              (QList<QByteArray>{
                  "10;02;02001;2014;000123;1;12345678000195;0001;1001;10,00;52,50;",
                  "10;02;02001;2014;000123;1;12345678000195;0001;1001;2,00;8,00;",
                  "30;02;02001;2014;000123;20032025; ;",
                  "10;02;02001;2014;000123;2;52998224725;0002;1002;4,00;79,99;",
                  "30;02;02001;2014;000123;05032025; ;",
                  "10;02;02001;2025;000045;2;52998224725;0001;1001;5,00;15,00;",
              }));
}

// --------------------------------------------------------------- PARELIC

TEST_F(ProcessosTeste, ParelicUmaLinhaPorParecer) {
    // Opinions of process 1 are written one per line in date order, and the CPF loses its mask. Of
    // the three opinions, SEQ 2 (responsible document type 'J') is not written. Process 4 has an
    // opinion, but its only final row has SUBEM '0', so none of its lines appear.
    insere({
        "INSERT INTO PARECERLIC (NUMLIC, SEQ, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
        "VALUES (1, 3, 'X', '2025-02-20', 'ANA', '390.533.447-05', 'C')",
        "INSERT INTO PARECERLIC (NUMLIC, SEQ, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
        "VALUES (1, 1, 'J', '2025-02-18', 'CARLOS', '714.602.380-01', 'C')",
        "INSERT INTO PARECERLIC (NUMLIC, SEQ, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
        "VALUES (1, 2, 'T', '2025-02-19', 'ASSESSORIA', '11.222.333/0001-81', 'J')",
        // process 4 of the month has an opinion but no winning proposal
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, DTHOM) VALUES (4, '000200/25', 1, '3', '2025-03-12')",
        "INSERT INTO CADLICITACAO (NUMLIC, PROCLIC) VALUES (4, '000200/25')",
        "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM) VALUES (4, 3, 1, 1, '0')",
        "INSERT INTO PARECERLIC (NUMLIC, SEQ, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
        "VALUES (4, 1, 'J', '2025-03-11', 'CARLOS', '714.602.380-01', 'C')",
    });
    AcompMens_PARELIC(g);
    // each opinion once, however many items its process won
    EXPECT_EQ(arquivo("PARELIC.CSV"), Linhas({
                                          "10;02;02001;2014;000123;18022025;3;71460238001;",
                                          "10;02;02001;2014;000123;20022025;4;39053344705;",
                                      }));
    // The opinion typed 'X' gives code 4, and this goes without a warning.
    EXPECT_TRUE(log().isEmpty());

    // Opinion kinds and their codes. The match is case-sensitive, so 'j' gives 4, the same as 'X',
    // and not 3.
    const struct {
        const char* parecer;
        const char* tipo;
    } tipos[] = {{"T", "1"}, {"E", "2"}, {"J", "3"}, {"j", "4"}};
    for (const auto& t : tipos) {
        // SEQ 1 is the opinion dated 18/02, which stays first, so value(0) is always the line
        // under test. Process 4's SEQ 1 changes too, but that process is never written.
        instalacao.executa(QStringLiteral("UPDATE PARECERLIC SET PARECER = ? WHERE SEQ = 1"), {QString::fromLatin1(t.parecer)});
        AcompMens_PARELIC(g);
        EXPECT_EQ(LinhasCsv(QDir(g.PastaSaidaNativa()).filePath("PARELIC.CSV")).value(0),
                  QByteArray("10;02;02001;2014;000123;18022025;") + t.tipo + ";71460238001;")
            << t.parecer;
    }
}

// ------------------------------------------------- processes out of the month

// A process of another month, year or entity, or not finished, is in no
// file; each file then holds its closing line alone.
TEST_F(ProcessosTeste, ProcessoForaDoMesDeixaCadaArquivoSoComOFechamento) {
    // Adds a bidder, a commission member and an opinion, so that every file except REGLIC has
    // lines while the process is in its month.
    insere({
        "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 1)",
        "INSERT INTO COMISSAO (CODCOMISS, TIPO) VALUES (1, 'E')",
        "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 1)",
        "INSERT INTO MEMBROS (CODCOMISS, CPF, CARGO) VALUES (1, '111', 'Membro')",
        "INSERT INTO PARECERLIC (NUMLIC, SEQ, PARECER, PARECERDT, PARECERRESPDOC, PARECERRESPTPDOC) "
        "VALUES (1, 1, 'J', '2025-02-18', '1', 'C')",
    });
    // Each generator paired with the file it writes, so every case runs all seven files.
    const struct {
        const char* nome;
        FuncaoGerador gerador;
        const char* arquivo;
    } arquivos[] = {
        {"REGLIC", AcompMens_REGLIC, "REGLIC.CSV"},   {"ABERLIC", AcompMens_ABERLIC, "ABERLIC.CSV"},
        {"RESPLIC", AcompMens_RESPLIC, "RESPLIC.CSV"}, {"HABLIC", AcompMens_HABLIC, "HABLIC.CSV"},
        {"JULGLIC", AcompMens_JULGLIC, "JULGLIC.CSV"}, {"HOMOLIC", AcompMens_HOMOLIC, "HOMOLIC.CSV"},
        {"PARELIC", AcompMens_PARELIC, "PARELIC.CSV"},
    };
    // in its month every file has lines
    for (const auto& a : arquivos) {
        // Process 1 has no decree, so REGLIC would be empty even in its month.
        if (QByteArray(a.nome) == "REGLIC") continue;
        a.gerador(g);
        EXPECT_NE(arquivo(QString::fromLatin1(a.arquivo)), Linhas({"99;"})) << a.nome;
    }
    // The cases run in order on the same rows, and each update keeps the previous ones. 'outro
    // mês' changes nothing and moves to April. 'outra entidade' restores the March date while
    // moving the process to entity 2. 'não concluído' returns it to entity 1.
    const struct {
        const char* nome;
        const char* alteracao;
        int mes;
    } casos[] = {
        {"outro mês", "UPDATE CADLIC SET EMPRESA = 1", 4},
        {"outro ano", "UPDATE CADLIC SET DTHOM = '2024-03-05'", 3},
        {"outra entidade", "UPDATE CADLIC SET DTHOM = '2025-03-05', EMPRESA = 2", 3},
        {"não concluído", "UPDATE CADLIC SET EMPRESA = 1, COMP = '2'", 3},
        {"não homologado", "UPDATE CADLIC SET COMP = '3', DTHOM = NULL", 3},
    };
    for (const auto& c : casos) {
        instalacao.executa(QString::fromUtf8(c.alteracao));
        // mes sets the generation month. It stays at March for every case but the first.
        mes(c.mes);
        for (const auto& a : arquivos) {
            a.gerador(g);
            EXPECT_EQ(arquivo(QString::fromLatin1(a.arquivo)), Linhas({"99;"})) << c.nome << " " << a.nome;
            // An empty file is reported as having no records, and its one line is the closing
            // line.
            EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros) << c.nome << " " << a.nome;
            EXPECT_EQ(resultado().linhas, 1);
        }
    }
    EXPECT_TRUE(log().isEmpty());
}

// ------------------------------------------------------------------ demo

// The demo's January: every procurement file has lines.
TEST(LicitacoesDemo, JaneiroDaDemonstracao) {
    // The whole execution path on the demo data for January, without zipping, so the files can be
    // read from the output folder.
    MotorTeste m(2025, true);
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    p.mes = 0;
    p.zipar = false;
    p.arquivos.CarregaListaArquivos(int(TipoGeracao::Mensal));
    // Only the procurement files are selected. The result list must hold one entry for each of
    // them.
    const QStringList meus = {"ITEM", "REGLIC", "ABERLIC", "RESPLIC", "HABLIC", "JULGLIC", "HOMOLIC", "PARELIC"};
    p.arquivos.MarcaSomente(meus);
    // without PESSOA in the run, the creditors' documents cannot be checked: one warning says so
    EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::ComAdvertencias) << m.mensagens.textos().join('|').toStdString();
    // The PESSOA warning is the only log entry, so none of the eight files logged a problem of its
    // own.
    ASSERT_EQ(m.g.Log.total(), 1);
    EXPECT_EQ(m.g.Log.tabela().linha(0)[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("PESSOA"));
    ASSERT_EQ(m.g.LstArqs.size(), meus.size());
    for (const ResultadoArquivo& r : m.g.LstArqs) {
        // More than one line means each file wrote something besides its closing line.
        EXPECT_GT(r.linhas, 1) << r.arquivo.toStdString();
        EXPECT_EQ(r.imagem, ResultadoArquivo::Sucesso) << r.arquivo.toStdString();
    }
    // Files of the monthly remittance are written under ACOMP_MENS in the output folder.
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    // The demo's two decrees of January, ordered by number. The second has no publication date, so
    // its last field is empty.
    EXPECT_EQ(LinhasCsv(pasta + "REGLIC.CSV"), (QList<QByteArray>{"02;2;1234;15012025;16012025", "02;1;1240;22012025;"}));
    // The third line of JULGLIC is the first process's closing line, with its judgment date
    // written as ddMMyyyy.
    EXPECT_EQ(LinhasCsv(pasta + "JULGLIC.CSV").value(2), QByteArray("30;02;02001;2025;000012;20122024;2;2;"));
}

}  // namespace
