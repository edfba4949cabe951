// Commitments of the month (EMP) and their cancellations (ANL).
#include "EmpenhosTeste.h"

namespace {

// A macro rather than a constant, so DESPES "(...)" joins into one literal by adjacent-literal
// concatenation. Every value tuple must list these 18 columns in order.
#define DESPES "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA, CODIF, VADEM, PRODU, CONTRATO, LICIT, " \
               "PROCLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, REFORCO) VALUES "

// The trailing space is part of the expected log text.
const QString kResolverElemento = QStringLiteral("VERIFIQUE EM: MÓDULO TCE > CONFIGURAÇÕES > ELEMENTO DE DESPESA. ");
// Expected when a commitment names a bidding whose process cannot be found.
const QString kResolverLicitacao = QStringLiteral(
    "INFORMAR EM: MÓDULO COMPRAS > LICITAÇÕES > FASES DA LICITAÇÃO > CADASTRO DE LICITAÇÕES. (OBS.: LICITAÇÕES "
    "AVULSAS CADASTRADAS NO CONTAS NÃO SÃO SUFICIENTES PARA REALIZAR ESTAS DECLARAÇÕES. NECESSARIO CRIAR UMA "
    "LICITAÇÃO COMPLETA NO COMPRAS)");
// Expected once for each missing part of the authoriser, name or CPF.
const QString kResolverAutorizador =
    QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - ENTIDADES CONTÁBEIS - CARGOS DA ENTIDADE.");

class EmpTeste : public EmpenhosTeste {
protected:
    // Allocations of two units (and one extra-budgetary, one of another
    // entity), three kinds of creditor, a contract with two addenda.
    void alocacoes() {
        // Ficha 12 is extra-budgetary and ficha 20 belongs to entity 2; commitments on either are
        // left out of both files. Contract '12/2024' has addenda '9' and '10', and the file shows
        // 10, so the latest is taken by number rather than text order.
        insere({
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "FONGRUPO, FONCODIGO) VALUES (10, 1, '02', '02', '01', 'N', '04', '122', '0001', '2001', '1', '00')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "FONGRUPO, FONCODIGO) VALUES (11, 1, '02', '03', '01', 'N', '10', '301', '0002', '2003', '1', '02')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (12, 1, '02', '07', '01', 'S')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (20, 2, '01', '01', '01', 'N')",
            "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, '02', '21.345.678/0001-90', 'PAPELARIA; CENTRAL')",
            "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, '01', '529.982.247-25', 'JOSE')",
            "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, '03', 'EX-1', 'EDITORA')",
            "INSERT INTO CONTRATOS (CODIGO, DTASSI) VALUES ('12/2024', DATE '2024-12-10')",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO) VALUES ('12/2024', '9')",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO) VALUES ('12/2024', '10')",
            "INSERT INTO CONTRATOS (CODIGO, DTASSI) VALUES ('C-7', DATE '2025-01-02')",
            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '30', '00', '33903000')",
            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '39', '00', '33903900')",
            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '93', '00', '33909300')",
            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '00', '00', '33900000')",
            "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('4', '6', '90', '71', '00', '46907100')",
        });
        // Only these four element codes are in the catalogue. 3.3.90.93.00 is absent and
        // 3.3.90.00.00 is synthetic, which causes the two element errors expected in the first two
        // tests.
        catalogo({{QStringLiteral("3.3.90.00.00"), QStringLiteral("Sintética")},
                  {QStringLiteral("3.3.90.30.00"), QStringLiteral("Analítica")},
                  {QStringLiteral("3.3.90.39.00"), QStringLiteral("Analítica")},
                  {QStringLiteral("4.6.90.71.00"), QStringLiteral("Analítica")}});
    }

    // March's commitments of every kind, reinforcements, and rows that the
    // file leaves out.
    void empenhos() {
        // Commitments refer to the allocations, creditors and contracts set up here, so these rows
        // come first.
        alocacoes();
        // PKEMPA points a reinforcement or cancellation at its commitment's PKEMP, and REFORCO 'S'
        // marks reinforcements.
        insere({
            DESPES "(1, NULL, 101, DATE '2025-03-05', 'OR', 10, 1, 1500.5, '  MATERIAL; DE\r\nEXPEDIENTE  ', '12/2024', "
                   "'PREGÃO PRESENCIAL', '000012/24', '3', '3', '90', '30', '00', NULL)",
            DESPES "(2, NULL, 102, DATE '2025-03-10', 'GL', 11, 2, 36000, 'MANUTENCAO DA FROTA', 'C-7', 'DISPENSA', NULL, "
                   "'3', '3', '90', '39', '00', NULL)",
            DESPES "(3, NULL, 103, DATE '2025-03-12', 'ES', 10, 3, 480, 'OFICINA', NULL, 'TOMADA DE PREÇOS', NULL, "
                   "'3', '3', '90', '93', '00', NULL)",
            DESPES "(4, NULL, 104, DATE '2025-03-15', 'AD', 10, 1, 200, 'ASSINATURA', NULL, 'INEXIGIBILIDADE', '000003', "
                   "'3', '3', '90', '00', '00', NULL)",
            DESPES "(5, NULL, 105, DATE '2025-03-20', 'OR', 11, 1, 999.99, 'AMORTIZACAO', NULL, NULL, NULL, "
                   "'4', '6', '90', '71', '00', NULL)",
            // another month, an extra-budgetary allocation, another entity,
            // a cancellation, another year
            DESPES "(6, NULL, 106, DATE '2025-02-27', 'OR', 10, 1, 10, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
            DESPES "(7, NULL, 107, DATE '2025-03-05', 'OR', 12, 1, 10, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
            DESPES "(8, NULL, 108, DATE '2025-03-05', 'OR', 20, 1, 10, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
            DESPES "(9, 1, 109, DATE '2025-03-06', 'AN', 10, 1, -10, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
            DESPES "(10, NULL, 110, DATE '2024-03-05', 'OR', 10, 1, 10, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
            // two reinforcements of 102 (one of zero value) and one of a
            // commitment of February
            DESPES "(11, 2, 111, DATE '2025-03-18', 'RF', 11, 2, 4000, 'R', NULL, NULL, NULL, '3', '3', '90', '39', '00', 'S')",
            DESPES "(12, 2, 112, DATE '2025-03-25', 'RF', 11, 2, 0, 'R', NULL, NULL, NULL, '3', '3', '90', '39', '00', 'S')",
            DESPES "(13, 6, 113, DATE '2025-03-19', 'RF', 10, 1, 50, 'R', NULL, NULL, NULL, '3', '3', '90', '30', '00', 'S')",
        });
    }
};

TEST_F(EmpTeste, EmpenhosDoMesComFontesCredoresEReforcos) {
    empenhos();
    AcompMens_EMP(g);
    // Each commitment gets three lines, and its reinforcements follow them carrying the
    // commitment's number and date. The 100 and 102 match FONGRUPO followed by FONCODIGO of fichas
    // 10 and 11. The description is trimmed, ';' becomes ',' and CR LF vanishes. '12/2024' becomes
    // 122024, '000012/24' splits into 000012 and 2024, and C-7 without addenda shows 00.
    // Reinforcement 113, of February's commitment 106, is not written.
    EXPECT_EQ(arquivo("EMP.CSV"),
              Linhas({
                  // the contract's latest addendum, once; ";" and the line break leave the description
                  "10;02;02001;04;122;0001;2001; ;339030;00;101;05032025;1;01;1500,50;MATERIAL, DEEXPEDIENTE;1; ; ;122024;"
                  "10122024;10;2; ; ;2; ; ;000012;2024; ;11144477735;",
                  "11;02001;101;100;1500,50;",
                  "12;02001;101;1;21345678000190;",
                  "10;02;03001;10;301;0002;2003; ;339039;00;102;10032025;3;01;36000,00;MANUTENCAO DA FROTA;1; ; ;7;02012025;"
                  "00;2; ; ;1; ; ; ; ; ;11144477735;",
                  "11;03001;102;102;36000,00;",
                  "12;03001;102;2;52998224725;",
                  "20;02;03001;102;10032025;111;18032025;102;4000,00;",
                  "20;02;03001;102;10032025;112;25032025;102;0,00;",
                  "10;02;02001;04;122;0001;2001; ;339093;00;103;12032025;2;01;480,00;OFICINA;2; ; ; ; ;00;2; ; ;2; ; ; ; ; ;"
                  "11144477735;",
                  "11;02001;103;100;480,00;",
                  // a creditor of another document type: the code for other documents
                  "12;02001;103;3; ;",
                  // six digits without a year
                  "10;02;02001;04;122;0001;2001; ;339000;00;104;15032025;1;01;200,00;ASSINATURA;2; ; ; ; ;00;2; ; ;3; ; ;"
                  "000003; ; ;11144477735;",
                  "11;02001;104;100;200,00;",
                  "12;02001;104;1;21345678000190;",
                  "10;02;03001;10;301;0002;2003; ;469071;00;105;20032025;1;02;999,99;AMORTIZACAO;2; ; ; ; ;00;2; ; ;1; ; ; ;"
                  " ; ;11144477735;",
                  "11;03001;105;102;999,99;",
                  "12;03001;105;1;21345678000190;",
              }));
    EXPECT_EQ(log(), QStringList({
                         QStringLiteral("ERRO|EMP|8|EMPENHO Nº: 102|COM VALOR ZERO.|VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."),
                         QStringLiteral("ERRO|EMP|9|Nº DO PROCESSO LICITATORIO () NO EMPENHO:103|NÃO FOI LOCALIZADO.|") + kResolverLicitacao,
                         QStringLiteral("ERRO|EMP|9|ELEMENTO DE DESPESA \"3.3.90.93.00\" DO EMPENHO 103.|NÃO FOI ENCONTRADO NO CADASTRO DO TCE|") +
                             kResolverElemento,
                         QStringLiteral("ERRO|EMP|12|ELEMENTO DE DESPESA \"3.3.90.00.00\" DO EMPENHO 104 É DO TIPO SINTÉTICO.|NÃO PODE SER UTILIZADO|") +
                             kResolverElemento,
                     }));
    // Seventeen is three lines for each of five commitments plus two reinforcement lines; no
    // closing line is counted.
    EXPECT_EQ(resultado().linhas, 17);
}

// "Não Exportar Nº de Licitação nos Empenhos": every commitment declares
// bidding "1" without process, and no process is looked for.
TEST_F(EmpTeste, SemLicitacao) {
    empenhos();
    // The flag changes only the bidding and process columns. Line count, zero-value error and both
    // element errors stay as in the first test.
    g.Contexto.NaoExportarLicitacao = true;
    AcompMens_EMP(g);
    EXPECT_EQ(arquivo("EMP.CSV"),
              Linhas({
                  "10;02;02001;04;122;0001;2001; ;339030;00;101;05032025;1;01;1500,50;MATERIAL, DEEXPEDIENTE;1; ; ;122024;"
                  "10122024;10;2; ; ;1; ; ; ; ; ;11144477735;",
                  "11;02001;101;100;1500,50;",
                  "12;02001;101;1;21345678000190;",
                  "10;02;03001;10;301;0002;2003; ;339039;00;102;10032025;3;01;36000,00;MANUTENCAO DA FROTA;1; ; ;7;02012025;"
                  "00;2; ; ;1; ; ; ; ; ;11144477735;",
                  "11;03001;102;102;36000,00;",
                  "12;03001;102;2;52998224725;",
                  "20;02;03001;102;10032025;111;18032025;102;4000,00;",
                  "20;02;03001;102;10032025;112;25032025;102;0,00;",
                  "10;02;02001;04;122;0001;2001; ;339093;00;103;12032025;2;01;480,00;OFICINA;2; ; ; ; ;00;2; ; ;1; ; ; ; ; ;"
                  "11144477735;",
                  "11;02001;103;100;480,00;",
                  "12;02001;103;3; ;",
                  "10;02;02001;04;122;0001;2001; ;339000;00;104;15032025;1;01;200,00;ASSINATURA;2; ; ; ; ;00;2; ; ;1; ; ;"
                  " ; ; ;11144477735;",
                  "11;02001;104;100;200,00;",
                  "12;02001;104;1;21345678000190;",
                  "10;02;03001;10;301;0002;2003; ;469071;00;105;20032025;1;02;999,99;AMORTIZACAO;2; ; ; ; ;00;2; ; ;1; ; ; ;"
                  " ; ;11144477735;",
                  "11;03001;105;102;999,99;",
                  "12;03001;105;1;21345678000190;",
              }));
    EXPECT_EQ(log(), QStringList({
                         QStringLiteral("ERRO|EMP|8|EMPENHO Nº: 102|COM VALOR ZERO.|VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."),
                         QStringLiteral("ERRO|EMP|9|ELEMENTO DE DESPESA \"3.3.90.93.00\" DO EMPENHO 103.|NÃO FOI ENCONTRADO NO CADASTRO DO TCE|") +
                             kResolverElemento,
                         QStringLiteral("ERRO|EMP|12|ELEMENTO DE DESPESA \"3.3.90.00.00\" DO EMPENHO 104 É DO TIPO SINTÉTICO.|NÃO PODE SER UTILIZADO|") +
                             kResolverElemento,
                     }));
}

// The authoriser is checked on every commitment: name and CPF apart.
TEST_F(EmpTeste, AutorizadorDaDespesa) {
    // entradas is how many authoriser entries each commitment should log. Null name and null CPF
    // give two, while one missing or digitless part gives one; "---" counts as missing, like the
    // empty string.
    struct Caso {
        const char* nome;
        const char* cpf;
        int entradas;
    };
    alocacoes();
    for (const Caso& c : {Caso{nullptr, nullptr, 2}, Caso{"MARIA", "", 1}, Caso{nullptr, "111.444.777-35", 1},
                          Caso{"MARIA", "---", 1}}) {
        SCOPED_TRACE(std::string(c.nome ? c.nome : "(null)") + " / " + (c.cpf ? c.cpf : "(null)"));
        // Emptied each pass so the file holds only this pass's two commitments.
        instalacao.executa(QStringLiteral("DELETE FROM DESPES"));
        // A null pointer binds a null QVariant, so the cases cover both NULL and empty or
        // digitless text.
        instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET NOME_ORDENA = ?, CPF_ORDENA = ? WHERE EMPRESA = 1"),
                           {c.nome ? QVariant(QString::fromUtf8(c.nome)) : QVariant(), c.cpf ? QVariant(QString::fromUtf8(c.cpf)) : QVariant()});
        insere({DESPES "(1, NULL, 7, DATE '2025-03-05', 'OR', 10, 1, 10, 'A', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
                DESPES "(2, NULL, 8, DATE '2025-03-06', 'OR', 10, 1, 20, 'B', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)"});
        // The log keeps entries from earlier passes. Counting its rows first lets mid keep only
        // this run's entries.
        const int antes = g.Log.tabela().totalLinhas();
        AcompMens_EMP(g);
        const QStringList todas = log();
        QStringList entradas = todas.mid(antes);
        QStringList esperadas;
        for (int linha : {1, 4})
            for (int i = 0; i < c.entradas; ++i)
                esperadas << QStringLiteral("ERRO|EMP|%1|NOME DO AUTORIZADOR DA DESPESA|NÃO INFORMADO.|").arg(linha) + kResolverAutorizador;
        EXPECT_EQ(entradas, esperadas);
        // the CPF field keeps only digits
        const std::string emp = arquivo("EMP.CSV");
        // A CPF with no digits, whether null, empty or "---", is written as eleven zeros. The
        // ;\r\n ending anchors the match to the last field of a main line.
        EXPECT_NE(emp.find(c.cpf && std::string(c.cpf) == "111.444.777-35" ? ";11144477735;\r\n" : ";00000000000;\r\n"),
                  std::string::npos);
    }
}

TEST_F(EmpTeste, CatalogoAusenteInterrompeOArquivo) {
    alocacoes();
    // Removes MG_Catec.xml from the TD directory; the exception text is expected to name it in
    // upper case.
    QFile::remove(QDir(CaminhoNativo(RetornaCaminho(QStringLiteral("TD")))).filePath(QStringLiteral("MG_Catec.xml")));
    insere({DESPES "(1, NULL, 7, DATE '2025-03-05', 'OR', 10, 1, 10, 'A', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)"});
    // Generation must throw ErroArquivo; returning normally reaches FAIL.
    try {
        AcompMens_EMP(g);
        FAIL() << "sem catálogo o arquivo não pode ser feito";
    } catch (const ErroArquivo& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("MG_CATEC.XML"))) << e.texto().toStdString();
    }
}

// Cancellations: the cancelled commitment's number and date, in its order.
TEST_F(EmpTeste, AnulacoesDoMes) {
    alocacoes();
    // Kinds AN and DA with negative values are written. The positive AN row, the April one, entity
    // 2's and the extra-budgetary one are not.
    insere({
        DESPES "(1, NULL, 101, DATE '2025-03-05', 'OR', 10, 1, 1500, 'A', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
        DESPES "(2, NULL, 102, DATE '2025-02-10', 'GL', 11, 2, 36000, 'B', NULL, NULL, NULL, '3', '3', '90', '39', '00', NULL)",
        // a partial cancellation of 101, a cancellation of a settled 102
        DESPES "(20, 1, 201, DATE '2025-03-22', 'AN', 10, 1, -500.25, ' PARCIAL; ITENS\r\nNAO ENTREGUES ', NULL, NULL, NULL, "
               "'3', '3', '90', '30', '00', NULL)",
        DESPES "(21, 2, 199, DATE '2025-03-28', 'DA', 11, 2, -2000, 'GLOSA', NULL, NULL, NULL, '3', '3', '90', '39', '00', NULL)",
        // not a cancellation, another month, another entity, extra-budgetary
        DESPES "(22, 1, 202, DATE '2025-03-22', 'AN', 10, 1, 100, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
        DESPES "(23, 1, 203, DATE '2025-04-01', 'AN', 10, 1, -1, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
        DESPES "(24, 1, 204, DATE '2025-03-22', 'AN', 20, 1, -1, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
        DESPES "(25, 1, 205, DATE '2025-03-22', 'AN', 12, 1, -1, 'X', NULL, NULL, NULL, '3', '3', '90', '30', '00', NULL)",
    });
    AcompMens_ANL(g);
    // Each cancellation gives two lines, which end without ';'. 199 follows 201 because 201
    // cancels 101 and 199 cancels 102. Commitment 102 keeps its February date, the value keeps its
    // sign, and the description is cleaned as in EMP.
    EXPECT_EQ(arquivo("ANL.CSV"), Linhas({
                                      "10;02;02001;101;05032025;22032025;201;1;PARCIAL, ITENSNAO ENTREGUES;-500,25",
                                      "11;02001;101;201;100;-500,25",
                                      "10;02;03001;102;10022025;28032025;199;1;GLOSA;-2000,00",
                                      "11;03001;102;199;102;-2000,00",
                                  }));
    EXPECT_TRUE(log().isEmpty());
}

// Without rows: EMP writes its closing line only, ANL nothing; neither
// needs the catalogue.
TEST_F(EmpTeste, MesSemEmpenhos) {
    struct Caso {
        FuncaoGerador gerador;
        const char* arquivo;
        std::string conteudo;
    };
    // The expected EMP text shows the closing line ends in CR LF, while ANL's file is empty.
    for (const Caso& c : {Caso{AcompMens_EMP, "EMP.CSV", "99;\r\n"}, Caso{AcompMens_ANL, "ANL.CSV", ""}}) {
        c.gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(c.arquivo)), c.conteudo) << c.arquivo;
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros) << c.arquivo;
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace

#include "engine/Layout.h"
#include "monthly/EmpenhosComum.h"

namespace {

// Money and dates of these files are written from the typed value where the
// column allows it: the same text as through the floating value and the
// displayed date, for every kind of column a statement may give.
TEST(EmpenhosValores, TypedMoneyAndDatesWriteTheSameText) {
    // Columns cover decimal scales 2, 1, 0 and 4, an integer, a real, text, a date and a
    // date-time, so each kind a statement may give is tried.
    Tabela t(QStringLiteral("T"));
    t.defineCampos({{QStringLiteral("D2"), TipoCampo::Decimal, 0, 2},
                    {QStringLiteral("D1"), TipoCampo::Decimal, 0, 1},
                    {QStringLiteral("D0"), TipoCampo::Decimal, 0, 0},
                    {QStringLiteral("D4"), TipoCampo::Decimal, 0, 4},
                    {QStringLiteral("I"), TipoCampo::Inteiro},
                    {QStringLiteral("R"), TipoCampo::Real},
                    {QStringLiteral("T"), TipoCampo::Texto, 20},
                    {QStringLiteral("DATA"), TipoCampo::Data},
                    {QStringLiteral("DH"), TipoCampo::DataHora}});
    t.defineCompacta(true);
    // Rows try signs and zero, very large scaled integers and reals near a rounding boundary such
    // as 2.675 and 1e11 + 0.5. They also try text numbers and a blank, years 999 and 1, a leap
    // day, and a row of nulls.
    const QList<QVariantList> linhas = {
        {qint64(123456), qint64(-5), qint64(0), qint64(10050), qint64(7), 1.005, QStringLiteral("12,5"),
         QDate(2025, 1, 31), QDateTime(QDate(2025, 2, 1), QTime(1, 2, 3))},
        {qint64(-5), qint64(123), qint64(-1999), qint64(-12345), qint64(-42), -0.125, QStringLiteral(" "), QDate(999, 12, 1),
         QVariant()},
        {qint64(0), qint64(0), qint64(99999999999), qint64(5), qint64(0), 2.675, QVariant(), QDate(1, 1, 1), QVariant()},
        {qint64(-1), qint64(99999999), qint64(5), qint64(99999999999999), qint64(123456789012), 1e11 + 0.5, QStringLiteral("-3"),
         QVariant(), QVariant()},
        {qint64(1234567890123456), qint64(-1), qint64(1), qint64(-1), qint64(1), 0.0, QStringLiteral("0,001"), QDate(2024, 2, 29),
         QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const QVariantList& l : linhas) t.acrescenta(l);
    t.abre();
    // A one-field layout of width 14, so ValorVL is checked as it lands in a fixed-width field,
    // including values longer than that width.
    const Registro vl = {{"valor", "VL", 14}};
    for (int l = 0; l < t.totalLinhas(); ++l) {
        const Linha linha = t.linha(l);
        for (int c = 0; c < 7; ++c) {
            SCOPED_TRACE(QStringLiteral("linha %1, campo %2").arg(l).arg(t.campos().at(c).nome).toStdString());
            // The reference text goes through the floating value with two decimals. Both the plain
            // and the layout path must match it for every row and column.
            const QString esperado = FormataValor(2, linha[c].real());
            EXPECT_EQ(empenhos::Valor(linha[c]), esperado);
            EXPECT_EQ(MontaLinha(vl, {empenhos::ValorVL(linha[c])}), MontaLinha(vl, QStringList{esperado}));
        }
        // Dates and date-times are compared with the digits of their displayed text, including
        // nulls and years below 1000.
        for (int c = 7; c < 9; ++c) EXPECT_EQ(empenhos::DataDigitos(linha[c]), SoNumeros(linha[c].texto())) << l << ' ' << c;
    }
}

}  // namespace
