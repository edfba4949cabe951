// PRO and AMP files of the planning instruments.
#include "GeracaoTeste.h"
#include "planning/Planejamento.h"

namespace {

using ProgramasTeste = GeracaoTeste;

// Two registered entities, which the tests insert element by element. Actions that name any other
// entity are dropped.
const char* const kEntidades[] = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '01')",
};

// Each program with counted actions gives one line: code, name, objective and the four yearly
// sums. Worked for 0001 (actions 4, 5 and 6 left out): ANO1 is 1000.50 + 10 + 1 = 1011.50 and ANO4
// is 4000.25 + 40 + 1 = 4041.25.
TEST_F(ProgramasTeste, ProRecursosDasAcoesDoPlanoNoInicioDoAno) {
    insere({kEntidades[0], kEntidades[1]});
    // Bound parameters carry the accented name and the 300-character objective, 150 A then 150 B,
    // which the query cuts to 230.
    instalacao.executa(QStringLiteral("INSERT INTO TABPROGRAMA VALUES (?, ?, ?)"),
                       {QStringLiteral("0002"),
                        QStringLiteral("PROGRAMA DE DESENVOLVIMENTO ECONÔMICO SUSTENTÁVEL E GERAÇÃO DE EMPREGO E RENDA"),
                        QString(150, QLatin1Char('A')) + QString(150, QLatin1Char('B'))});
    // The line break between serviços and administrativos is removed with no blank put in its
    // place.
    insere({
        "INSERT INTO TABPROGRAMA VALUES ('0001', 'APOIO ADMINISTRATIVO', 'Manter os serviços\nadministrativos.')",
        // blanks are not missing
        "INSERT INTO TABPROGRAMA VALUES ('0003', '   ', '   ')",
        "INSERT INTO TABPROGRAMA VALUES ('0004', NULL, 'Objetivo.')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (1, '0001')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (2, '0002')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (3, '0003')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (4, '0004')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (5, '0005')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (6, '0006')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO DO GABINETE')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2002', 'MANUTENÇÃO DA CÂMARA')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2003', 'APOIO ADMINISTRATIVO')",
        // program 0001: the actions of both entities are summed per year
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (1, 1, 1, '2001', 1000.50, 2000, 3000, 4000.25, '2021-12-15')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (2, 1, 2, '2002', 10, 20, 30, 40, NULL)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (3, 1, 1, '2003', 1, 1, 1, 1, '2025-01-01')",
        // left out: an entity or an action that is not registered, an
        // action that entered the plan after the first day of the year
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (4, 1, 9, '2001', 99999, 99999, 99999, 99999, NULL)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (5, 1, 1, '9999', 99999, 99999, 99999, 99999, NULL)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (6, 1, 1, '2001', 99999, 99999, 99999, 99999, '2025-01-02')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4, DTLAN) "
        "VALUES (7, 6, 1, '2001', 50, 50, 50, 50, '2025-06-01')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1) VALUES (8, 2, 1, '2001', 1234567.89)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV) VALUES (9, 3, 1, '2001')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (10, 4, 1, '2002', 5, 5, 5, 5)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (11, 5, 1, '2002', 7, 7, 7, 7)",
    });
    // Program 0006's only action was entered on 2025-06-01, so 0006 has no line. An action dated
    // 2025-01-01 still counts, while 2025-01-02 does not. Program 0005 has actions but no
    // TABPROGRAMA row, so its name and objective are blank and logged.
    InstrPlan_PRO(g);

    // the name is cut to 50 by the query (its trailing blank then goes),
    // the objective to 230 with its line breaks removed
    const std::string objetivo = std::string(150, 'A') + std::string(80, 'B');
    EXPECT_EQ(arquivo("PRO.CSV"),
              Linhas({
                  "0001;APOIO ADMINISTRATIVO;Manter os servi\xE7osadministrativos.;1011,50;2021,00;3031,00;4041,25;",
                  ("0002;PROGRAMA DE DESENVOLVIMENTO ECON\xD4MICO SUSTENT\xC1VEL;" + objetivo +
                   ";1234567,89;0,00;0,00;0,00;").c_str(),
                  "0003; ; ;0,00;0,00;0,00;0,00;",
                  "0004; ;Objetivo.;5,00;5,00;5,00;5,00;",
                  "0005; ; ;7,00;7,00;7,00;7,00;",
              }));
    // Expected PRO entry: %1 is the file line and %2 the field. The resolver ends with a blank.
    const QString entrada = QStringLiteral("PRO|%1|%2|NÃO INFORMADO.|INFORMAR EM: MÓDULO PPA - PPA - PROGRAMAS. ");
    // Program 0003's blanks give no entry. Program 0004 lacks only its name, and 0005 lacks both
    // name and objective, logged in that order.
    EXPECT_EQ(log(), QStringList({
                         entrada.arg(4).arg(QStringLiteral("NOME DO PROGRAMA")),
                         entrada.arg(5).arg(QStringLiteral("NOME DO PROGRAMA")),
                         entrada.arg(5).arg(QStringLiteral("OBJETIVO DO PROGRAMA")),
                     }));
}

// Each action code gives a 10 line, followed by one 12 line per unit, function, sub-function and
// program under it, with its summed goals and values. Action lines come out in text order of the
// code, so 20'4 precedes 2001 because a quote sorts below a digit.
TEST_F(ProgramasTeste, AmpAcaoSeguidaDasMetasPorUnidadeFuncaoEPrograma) {
    // The 2001 row has a NULL product and unit, so its product is taken from the name and its unit
    // prints as UNIDADE. The 2002 row has every field NULL and gets blanks, UNIDADE and one log
    // entry.
    insere({
        kEntidades[0], kEntidades[1],
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (1, '0001')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (2, '0002')",
        "INSERT INTO TABPROJATIV VALUES ('2003', 'MANUTENÇÃO DA CÂMARA', 'CÂMARA MANTIDA', '%')",
        "INSERT INTO TABPROJATIV VALUES ('1001', 'CONSTRUÇÃO DE CRECHE', 'CRECHE CONSTRUÍDA', 'UN')",
        "INSERT INTO TABPROJATIV VALUES ('2001', 'MANUTENÇÃO\nDA FROTA', NULL, NULL)",
        "INSERT INTO TABPROJATIV VALUES ('2002', NULL, NULL, NULL)",
        "INSERT INTO TABPROJATIV VALUES ('20''4', 'APOIO AO CONSELHO', 'CONSELHO APOIADO', 'UN')",
        // two rows of one unit, function, sub-function and program are summed
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, "
        "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (1, 1, 1, '05', '01', '12', '365', '1001', 1, 0, 0, 0, 500000, 0, 0, 0)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, "
        "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (2, 1, 1, '05', '01', '12', '365', '1001', 1, 1, 0, 0, 250000.50, 100, 0, 0)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, META1, ANO1) "
        "VALUES (3, 2, 1, '03', '01', '10', '301', '1001', 1, 780000)",
        // an action without a registered program
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, "
        "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (4, NULL, 1, '05', '02', '12', '361', '1001', 3, 3, 3, 3, 10, 10, 10, 10)",
        // the câmara's action still carries the run's organ code
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, "
        "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) "
        "VALUES (5, 2, 2, '01', '01', '01', '031', '2003', 100, 100, 100, 100, 1400000, 1470000, 1543500, 1620675)",
        // a code with a quote finds its goals; one unit, function and program
        // under two entities gives a "12" per entity, the câmara's first
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, META1, ANO1) "
        "VALUES (6, 1, 1, '02', '01', '04', '122', '20''4', 1, 100)",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, META1, ANO1) "
        "VALUES (7, 1, 2, '02', '01', '04', '122', '20''4', 2, 200)",
    });
    // Worked sum for unit 05001: META1 is 1 + 1 = 2, META2 is 0 + 1 = 1, ANO1 is 500000 +
    // 250000.50 = 750000.50 and ANO2 is 0 + 100 = 100. Action 4, which has no program, prints
    // program 0000.
    InstrPlan_AMP(g);

    // 2001: no goals, so no "12"; its name keeps a lone line break where the
    // purpose (and the product taken from it) lose it
    EXPECT_EQ(arquivo("AMP.CSV"),
              Linhas({
                  "10;2;1001;CONSTRU\xC7\xC3O DE CRECHE;CONSTRU\xC7\xC3O DE CRECHE;CRECHE CONSTRU\xCD" "DA;UN;",
                  "12;02;03001;10;301;0002;1001; ;1,00;0,00;0,00;0,00;780000,00;0,00;0,00;0,00;",
                  "12;02;05001;12;365;0001;1001; ;2,00;1,00;0,00;0,00;750000,50;100,00;0,00;0,00;",
                  "12;02;05002;12;361;0000;1001; ;3,00;3,00;3,00;3,00;10,00;10,00;10,00;10,00;",
                  "10;2;20'4;APOIO AO CONSELHO;APOIO AO CONSELHO;CONSELHO APOIADO;UN;",
                  "12;02;02001;04;122;0001;20'4; ;2,00;0,00;0,00;0,00;200,00;0,00;0,00;0,00;",
                  "12;02;02001;04;122;0001;20'4; ;1,00;0,00;0,00;0,00;100,00;0,00;0,00;0,00;",
                  "10;2;2001;MANUTEN\xC7\xC3O\nDA FROTA;MANUTEN\xC7\xC3ODA FROTA;MANUTEN\xC7\xC3ODA FROTA;UNIDADE;",
                  "10;2;2002; ; ; ;UNIDADE;",
                  "10;2;2003;MANUTEN\xC7\xC3O DA C\xC2MARA;MANUTEN\xC7\xC3O DA C\xC2MARA;C\xC2MARA MANTIDA;%;",
                  "12;02;01001;01;031;0002;2003; ;100,00;100,00;100,00;100,00;1400000,00;1470000,00;1543500,00;1620675,00;",
              }));
    // Log lines count records, not physical lines. 2002 is the ninth record, though the line break
    // in 2001's name puts it on the tenth line of the file.
    EXPECT_EQ(log(), QStringList({QStringLiteral(
                         "AMP|9|NOME DA AÇÃO|NÃO INFORMADO.|INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - "
                         "FUNCIONAL PROGRAMÁTICA - AÇÃO. Nº Ação (Projeto Ativ.) : 2002")}));
    // Eleven records are written, and twelve lines are counted.
    EXPECT_EQ(resultado().linhas, 12);  // the lone line break counts as one more
}

TEST_F(ProgramasTeste, SemAcoesArquivosVazios) {
    // a program without actions is not in the plan's resources
    insere({kEntidades[0], "INSERT INTO TABPROGRAMA VALUES ('0001', 'APOIO ADMINISTRATIVO', 'Manter.')",
            "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (1, '0001')"});
    // For both PRO and AMP, the file is empty and the result is SemRegistros.
    for (auto [gerador, nome] : {std::pair{&InstrPlan_PRO, "PRO.CSV"}, std::pair{&InstrPlan_AMP, "AMP.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), "");
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    // Neither run adds a log entry when there are no actions.
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
