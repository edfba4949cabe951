// LPP, LOA and LDO files of the planning instruments.
#include "GeracaoTeste.h"
#include "planning/Planejamento.h"

namespace {

using LeisTeste = GeracaoTeste;

// Each constant is the last field of a log entry and names the screen where the missing value is
// typed. The LOA one ends with a blank, and the expected entries keep it.
const char* const kResolverLPP = "INFORMAR EM: MÓDULO PPA - PPA - LEI DO PPA.";
const char* const kResolverLDO = "INFORMAR EM: MÓDULO PPA - LDO - LEI DA LDO.";
const char* const kResolverLOA = "INFORMAR EM: MÓDULO ORÇAMENTO - PARAMETROS - ORÇAMENTÁRIO. ";

// Builds one expected log entry as file|line|field|NÃO INFORMADO.|resolver. The two-argument arg
// fills %3 and %4 in one pass, so a percent sign inside the field or resolver text is not read as
// a placeholder.
QString entrada(const char* arquivo, int linha, const char* campo, const char* resolver) {
    return QStringLiteral("%1|%2|%3|NÃO INFORMADO.|%4")
        .arg(QString::fromUtf8(arquivo)).arg(linha).arg(QString::fromUtf8(campo), QString::fromUtf8(resolver));
}

// Only the NV rows of module PPA become LPP lines: rows 1 and 7 do, and row 3 (PPA, AL) does not.
// Among the ALT/AL rows, 2024-11-28 is the latest date and is shared by 987 and 1341; 1341 wins,
// and its empty publication date prints as a blank.
TEST_F(LeisTeste, PlanoEDiretrizesComALeiDeAlteracaoMaisRecente) {
    // amendments inserted out of order: the latest by date wins, then the
    // higher number (1341 above 987, which sorts higher as text); one
    // without date never wins
    insere({
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (1, 'PPA', 'NV', '1250', '2021-12-15', '2021-12-20')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (2, 'LDO', 'NV', '1310/2024', '2024-07-10', '2024-07-15')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (5, 'ALT', 'AL', '1298', '2023-11-20', '2023-11-24')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (8, 'ALT', 'AL', '1400', NULL, '2025-01-10')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (6, 'ALT', 'AL', '987', '2024-11-28', '2024-11-29')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (4, 'ALT', 'AL', '1341', '2024-11-28', NULL)",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (3, 'PPA', 'AL', '1299', '2023-01-01', '2023-01-02')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (9, 'ALT', 'NV', '1352', '2024-12-10', NULL)",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (7, 'PPA', 'NV', '   ', NULL, NULL)",
    });
    // Both generators write to the same log, so its entries follow the call order: LPP's entries
    // first, then LDO's.
    InstrPlan_LPP(g);
    InstrPlan_LDO(g);

    // number, date and publication date of the amendment come from one row
    EXPECT_EQ(arquivo("LPP.CSV"), Linhas({
                                      "1250;15122021;20122021;1341;28112024; ;",
                                      " ; ; ;1341;28112024; ;",
                                  }));
    // The law number is cut to six characters, so 1310/2024 becomes 1310/2. The ALT row of type NV
    // (1352) appears as an LDO line but not in LPP, and its missing publication date prints as a
    // blank.
    EXPECT_EQ(arquivo("LDO.CSV"), Linhas({
                                      "1310/2;10072024;15072024;1341;28112024; ;",
                                      "1352;10122024; ;1341;28112024; ;",
                                  }));
    EXPECT_EQ(log(), QStringList({
                         entrada("LPP", 2, "LEI DO PPA", kResolverLPP),
                         entrada("LPP", 2, "DATA DA LEI DO PPA ", kResolverLPP),
                         entrada("LPP", 2, "DATA DA LEI DA PUBLICAÇÃO DO PPA", kResolverLPP),
                         entrada("LDO", 2, "DATA DA LEI DE PUBLICAÇÃO DA LDO", kResolverLDO),
                     }));
}

TEST_F(LeisTeste, SemLeiDeAlteracaoOsCamposFicamVazios) {
    insere({
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (1, 'PPA', 'NV', '1250', '2021-12-15', '2021-12-20')",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (2, 'LDO', 'NV', '', '2024-07-10', '2024-07-15')",
        // an amendment of another entry type is not an amending law
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
        "VALUES (3, 'LDO', 'AL', '1320', '2024-09-10', '2024-09-15')",
    });
    InstrPlan_LPP(g);
    InstrPlan_LDO(g);

    // With no ALT/AL row at all, the three amendment fields are printed as blanks.
    EXPECT_EQ(arquivo("LPP.CSV"), Linhas({"1250;15122021;20122021; ; ; ;"}));
    EXPECT_EQ(arquivo("LDO.CSV"), Linhas({" ;10072024;15072024; ; ; ;"}));
    EXPECT_EQ(log(), QStringList({entrada("LDO", 1, "LEI DA LDO", kResolverLDO)}));
}

TEST_F(LeisTeste, LeiDoOrcamentoDuasLinhasDaPrimeiraLinhaDosParametros) {
    struct Caso {
        const char* nome;
        std::vector<const char*> parametros;
        std::string esperado;
        QStringList log;
    };
    // Worked values: law 1.362 loses its dot and is zero-padded to 001362, and 87 becomes 000087.
    // Type E gives 1, NULL gives 2 and no row gives 0. The second line has 1 when a row exists and
    // 0 otherwise. The last value has a decimal comma: 20 prints as 20,00, 12.5 as 12,50 and NULL
    // as 0,00.
    const Caso casos[] = {
        {"detalhada por elemento; só a primeira linha conta",
         {"INSERT INTO PARAMORC VALUES (1, '1.362', '2024-12-18', '2024-12-20', 'E', 20)",
          "INSERT INTO PARAMORC VALUES (2, '1400', '2025-01-18', '2025-01-20', 'O', 5)"},
         Linhas({"10;001362;18122024;20122024;1;", "11;1;20,00;"}),
         {}},
        {"não detalhada",
         {"INSERT INTO PARAMORC VALUES (1, '87', '2024-12-18', '2024-12-20', NULL, 12.5)"},
         Linhas({"10;000087;18122024;20122024;2;", "11;1;12,50;"}),
         {}},
        {"lei e datas em branco",
         {"INSERT INTO PARAMORC VALUES (1, '  ', NULL, NULL, 'E', NULL)"},
         Linhas({"10;000000  ; ; ;1;", "11;1;0,00;"}),
         {entrada("LOA", 1, "LEI DA LOA", kResolverLOA), entrada("LOA", 1, "DATA DA LOA", kResolverLOA),
          entrada("LOA", 1, "DATA DA LEI DE PUBLICAÇÃO DA LOA", kResolverLOA)}},
        {"sem parâmetros",
         {},
         Linhas({"10;000000; ; ;0;", "11;0;0,00;"}),
         {entrada("LOA", 1, "LEI DA LOA", kResolverLOA), entrada("LOA", 1, "DATA DA LOA", kResolverLOA),
          entrada("LOA", 1, "DATA DA LEI DE PUBLICAÇÃO DA LOA", kResolverLOA)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty PARAMORC, so the expected lines depend only on that
        // case's rows.
        instalacao.executa(QStringLiteral("DELETE FROM PARAMORC"));
        insere(c.parametros);
        // The log is recreated before each run, so log() below is compared with this case's
        // entries only.
        g.Log.recria();
        InstrPlan_LOA(g);
        EXPECT_EQ(arquivo("LOA.CSV"), c.esperado);
        EXPECT_EQ(log(), c.log);
    }
}

// An amending law on its own yields no LPP or LDO line. Each file stays empty and its result is
// marked SemRegistros.
TEST_F(LeisTeste, SemLeisArquivosVazios) {
    insere({"INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL) "
            "VALUES (1, 'ALT', 'AL', '1341', '2024-11-28', '2024-12-02')"});
    for (auto [gerador, nome] : {std::pair{&InstrPlan_LPP, "LPP.CSV"}, std::pair{&InstrPlan_LDO, "LDO.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), "");
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    // The log is checked once, after both runs: neither generator logs anything when it has no
    // rows.
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
