// PAREC, REC and ARC of the monthly remittance (March 2025).
#include "MensalTeste.h"
#include "monthly/Mensal.h"

// GoogleTest calls a PrintTo overload when it has to show a value in a failure message, so failing
// comparisons of QString values show the text in quotes; toStdString converts it to UTF-8.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

using ReceitasTeste = MensalTeste;

// Revenue accounts of the prefeitura: ordinary ones, two deductions (97 is
// reported as 95), a second source of the ICMS, a second account of the
// ICMS heading with another name, a heading without a name, a heading
// stored with separators, an account of another entity and an
// extra-budgetary one.
const std::vector<const char*> kContas = {
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112020000', 'IPTU')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112080000', 'ITBI')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721010200', 'Cota-parte do FPM')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1722010100', 'COTA-PARTE DO ICMS')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1722010199', 'ICMS OUTROS')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9517210102', 'DEDUCAO DO FPM')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9717220101', 'DEDU\xC3\x87\xC3\x83O DO ICMS')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (1, 1, '1112020000', '11120200', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (3, 1, '1722010100', '17220101', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (4, 1, '9717220101', '9517220101', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (5, 1, '1722010100', '17220101', '1', '19', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (6, 2, '1112020000', '11120200', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (7, 1, '1112020000', '11120200', '1', '00', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (8, 1, '1999990000', '19999900', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (9, 1, '1112080000', '1112.08.00', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (10, 1, '1721010200', '17210102', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (11, 1, '9517210102', '9517210102', '1', '00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES (12, 1, '1722010199', '17220101', '1', '00', 'N')",
};

// PAREC takes entity 1's forecast changes (RECALP) in the month. It writes one 10 line per account
// and change kind, followed by 11 lines split by source. From the rows below, ficha 1's +1000 is
// kind 1 and its −300 is kind 2, written unsigned. For deductions the sign flips: ficha 4's +500
// is kind 2 and ficha 11's −200 is kind 1, both under 95 with the first eight digits of COD_TCE.
TEST_F(ReceitasTeste, ParecAlteracoesDaPrevisaoPorCodigoReduzido) {
    insere(kContas);
    // The April row, the 2024 row and ficha 6, which belongs to entity 2, must all be left out of
    // the output.
    insere({
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (1, 1, 1000, DATE '2025-03-03')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (2, 1, -300, DATE '2025-03-31')",
        // deductions: 97 reported as 95; a positive one reduces the revenue
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (3, 4, 500, DATE '2025-03-10')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (4, 11, -200, DATE '2025-03-10')",
        // one heading from two sources, and a second account of it
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (5, 3, 60, DATE '2025-03-11')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (6, 3, 40, DATE '2025-03-12')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (7, 5, 50, DATE '2025-03-11')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (8, 12, 25, DATE '2025-03-11')",
        // a heading with separators finds no split
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (9, 9, 70, DATE '2025-03-11')",
        // another month, another year, another entity
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (10, 1, 999, DATE '2025-04-01')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (11, 1, 888, DATE '2024-03-15')",
        "INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (12, 6, 777, DATE '2025-03-15')",
    });
    // Runs for the fixture's March 2025 period, so only RECALP rows dated in that month count.
    AcompMens_PAREC(g);
    // The 11 lines are grouped by TCE heading and kind, not by account. Heading 17220101 kind 1
    // adds 60+40 from ficha 3 and 25 from ficha 12 into 125 for source 100, and 50 from ficha 5
    // for source 119. That same split follows both accounts' 10 lines, whose own totals are 150
    // (fichas 3 and 5) and 25. The separated ITBI code comes out as heading 111208 with no 11
    // line. Values use a comma and two decimals.
    EXPECT_EQ(arquivo("PAREC.CSV"), Linhas({
                                        "10;111208100;02;2; ;111208;1;ITBI;70,00;",
                                        "10;11120200100;02;2; ;11120200;1;IPTU;1000,00;",
                                        "11;11120200100;100;1000,00;",
                                        "10;11120200200;02;2; ;11120200;2;IPTU;300,00;",
                                        "11;11120200200;100;300,00;",
                                        "10;17220101100;02;2; ;17220101;1;COTA-PARTE DO ICMS;150,00;",
                                        "11;17220101100;100;125,00;",
                                        "11;17220101100;119;50,00;",
                                        "10;17220101100;02;2; ;17220101;1;ICMS OUTROS;25,00;",
                                        "11;17220101100;100;125,00;",
                                        "11;17220101100;119;50,00;",
                                        "10;95172101195;02;1;95;95172101;1;DEDUCAO DO FPM;200,00;",
                                        "11;95172101195;100;200,00;",
                                        "10;95172201295;02;1;95;95172201;2;DEDU\xC7\xC3O DO ICMS;500,00;",
                                        "11;95172201295;100;500,00;",
                                    }));
    // An empty log means every line written here had a name; the REC test below shows nameless
    // headings being logged.
    EXPECT_EQ(log(), QStringList());
}

// These collections (RECEIT) are shared by the REC and ARC tests. Negative values are reversals,
// and FICHADEDUZ links a deduction to the revenue ficha it reduces. Rows 10 to 13 fall on entity
// 2, on the extra-budgetary ficha, in April or in February, and must all be dropped.
const std::vector<const char*> kArrecadacao = {
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 1, NULL, 1000, DATE '2025-03-01')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (2, 1, NULL, -200, DATE '2025-03-20')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (3, 3, NULL, 5000, DATE '2025-03-10')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (4, 5, NULL, 2000, DATE '2025-03-10')",
    // the ICMS deduction names the account it is deducted from
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (5, 4, 3, -1000, DATE '2025-03-10')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (6, 8, NULL, 50, DATE '2025-03-31')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (7, 9, NULL, 70, DATE '2025-03-15')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (8, 10, NULL, 300, DATE '2025-03-15')",
    // a deduction reversed without naming its account
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (9, 11, NULL, -40, DATE '2025-03-15')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (10, 6, NULL, -10, DATE '2025-03-15')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (11, 7, NULL, -10, DATE '2025-03-15')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (12, 1, NULL, -10, DATE '2025-04-01')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (13, 1, NULL, -10, DATE '2025-02-28')",
};

// Builds the expected log entry for a written line whose revenue name is empty. The file name
// fills %1 and the line number fills %2, although the function takes the line number first.
QString semNome(int linha, const char* arquivo) {
    return QStringLiteral("ERRO|%1|%2|ESPECIFICACAO DA RECEITA CONFORME TABELA DO TCE-MG|NÃO INFORMADO.|INFORMAR EM "
                          "CONFIGURAÇÕES - CÓDIGO DAS RECEITAS.")
        .arg(QLatin1String(arquivo))
        .arg(linha);
}

// REC nets each heading's collections for the month: IPTU 1000−200 = 800, and ICMS 5000 from
// source 100 plus 2000 from 119 = 7000. Names are looked up by heading and written in upper case,
// so Cota-parte do FPM becomes COTA-PARTE DO FPM. The separated ITBI code becomes 11120800,
// matches no name and has no 11 line. 19999900 has no RECTAB row, so it also gets a blank name.
TEST_F(ReceitasTeste, RecArrecadacaoDoMesPorFonte) {
    insere(kContas);
    insere(kArrecadacao);
    AcompMens_REC(g);
    // Deductions keep the full ten-digit code and are written unsigned. They carry the heading of
    // the ficha named in FICHADEDUZ (17220101 for ficha 3), or a blank when FICHADEDUZ is NULL.
    EXPECT_EQ(arquivo("REC.CSV"), Linhas({
                                      "10;11120800;02;2; ;11120800; ;70,00;",
                                      "10;11120200;02;2; ;11120200;IPTU;800,00;",
                                      "11;11120200;100;800,00;",
                                      "10;17210102;02;2; ;17210102;COTA-PARTE DO FPM;300,00;",
                                      "11;17210102;100;300,00;",
                                      "10;17220101;02;2; ;17220101;COTA-PARTE DO ICMS;7000,00;",
                                      "11;17220101;100;5000,00;",
                                      "11;17220101;119;2000,00;",
                                      "10;19999900;02;2; ;19999900; ;50,00;",
                                      "11;19999900;100;50,00;",
                                      "10;9517210102;02;1;95; ;DEDUCAO DO FPM;40,00;",
                                      "11;9517210102;100;40,00;",
                                      "10;9517220101;02;1;95;17220101;DEDU\xC7\xC3O DO ICMS;1000,00;",
                                      "11;9517220101;100;1000,00;",
                                  }));
    EXPECT_EQ(log(), QStringList({semNome(1, "REC"), semNome(9, "REC")}));
    // The status reports the number of logged errors, here two.
    EXPECT_EQ(resultado().status, QStringLiteral("2 REGISTROS COM ERROS!"));
}

// A revenue account's name is written whole up to the court's width.
TEST_F(ReceitasTeste, RecReceitaDeNomeLongo) {
    insere({
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1713500000', 'TRANSFERÊNCIAS DE RECURSOS DO SISTEMA ÚNICO DE "
        "SAÚDE - SUS - REPASSES FUNDO A FUNDO')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, FONGRUPO, FONCODIGO, EXTRA) VALUES "
        "(1, 1, '1713500000', '17135000', '1', '02', 'N')",
        "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 1, NULL, 100, DATE '2025-03-10')",
    });
    AcompMens_REC(g);
    // Source 102 is FONGRUPO 1 followed by FONCODIGO 02. A long name is not truncated and logs no
    // error.
    EXPECT_EQ(arquivo("REC.CSV"),
              Linhas({"10;17135000;02;2; ;17135000;TRANSFER\xCANCIAS DE RECURSOS DO SISTEMA \xDANICO DE SA\xDA"
                      "DE - SUS - REPASSES FUNDO A FUNDO;100,00;",
                      "11;17135000;102;100,00;"}));
    EXPECT_EQ(log(), QStringList());
}

// ARC writes only the month's reversals, that is, negative collections, unsigned for revenues:
// IPTU's −200 gives 200, and the row added below gives 5 for 19999900. A deduction reversal that
// names no ficha keeps its sign (−40,00). Ficha 4's −1000, which names ficha 3 in FICHADEDUZ, is
// not treated as a reversal. Records use types 20 and 21.
TEST_F(ReceitasTeste, ArcEstornosDoMes) {
    insere(kContas);
    insere(kArrecadacao);
    // A second March reversal on ficha 8 makes the nameless heading appear in ARC as well.
    insere({"INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (14, 8, NULL, -5, DATE '2025-03-31')"});
    AcompMens_ARC(g);
    EXPECT_EQ(arquivo("ARC.CSV"), Linhas({
                                      "20;02;11120200;2; ;11120200;IPTU;200,00;",
                                      "21;11120200;100;200,00;",
                                      "20;02;19999900;2; ;19999900; ;5,00;",
                                      "21;19999900;100;5,00;",
                                      "20;02;9517210102;1;95; ;DEDUCAO DO FPM;-40,00;",
                                      "21;9517210102;100;-40,00;",
                                  }));
    EXPECT_EQ(log(), QStringList({semNome(3, "ARC")}));
}

TEST_F(ReceitasTeste, MesSemMovimento) {
    insere(kContas);
    insere({"INSERT INTO RECALP (NUMALT, FICHA, VALOR, DTLAN) VALUES (1, 1, 1000, DATE '2025-02-03')",
            "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 1, NULL, -10, DATE '2025-02-28')",
            // collected, but no reversal
            "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (2, 1, NULL, 10, DATE '2025-04-01')",
            "INSERT INTO RECEIT (NUMLAN, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (3, 4, 3, -10, DATE '2025-04-01')"});
    // In April the February rows drop out. REC still gets the 10 collection and the deduction that
    // names ficha 3. ARC has nothing, because that deduction names its account and so is not a
    // reversal.
    mes(4);
    // Each case holds a generator, its output file and the expected text as Linhas builds it,
    // which is compared with what arquivo returns.
    struct Caso {
        void (*gerador)(Gerador&);
        const char* arquivo;
        std::string linhas;
    } casos[] = {
        {AcompMens_PAREC, "PAREC.CSV", Linhas({"99;"})},
        {AcompMens_REC, "REC.CSV",
         Linhas({"10;11120200;02;2; ;11120200;IPTU;10,00;", "11;11120200;100;10,00;",
                 "10;9517220101;02;1;95;17220101;DEDU\xC7\xC3O DO ICMS;10,00;", "11;9517220101;100;10,00;"})},
        {AcompMens_ARC, "ARC.CSV", Linhas({"99;"})},
    };
    for (const Caso& c : casos) {
        c.gerador(g);
        // The file name streamed after EXPECT_EQ labels which case failed.
        EXPECT_EQ(arquivo(QString::fromLatin1(c.arquivo)), c.linhas) << c.arquivo;
    }
    // May has no rows at all, so REC also writes only the closing line.
    mes(5);
    AcompMens_REC(g);
    EXPECT_EQ(arquivo("REC.CSV"), Linhas({"99;"}));
    EXPECT_EQ(log(), QStringList());
}

}  // namespace
