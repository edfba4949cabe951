// Program-inclusion files INCPRO, INCAMP and IUOC, and the inclusion run.

#include <QFile>

#include "MotorTeste.h"
#include "OrcamentoTeste.h"
#include "planning/Planejamento.h"

namespace {

// Loads the inclusion file list and points the output folder at INCL_PROG under the installation,
// so each generator can be called on its own.
class InclusaoTeste : public GeracaoTeste {
protected:
    InclusaoTeste() {
        g.Arquivos.CarregaListaArquivos(int(TipoGeracao::Inclusao));
        g.Contexto.PastaSaida = instalacao.pasta() + QStringLiteral("INCL_PROG/");
    }
};

// Column list of a PPA action insert: four yearly targets, four yearly amounts and the entry date
// DTLAN. Each action below appends its own value tuple.
#define ACAO                                                                                                          \
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, META1, META2, " \
    "META3, META4, ANO1, ANO2, ANO3, ANO4, DTLAN) VALUES "

// Programs with TIPO_LANC IN are reported as included, and programs with a PPA_PROGALT row as
// altered; 0001 is neither and is left out. Resources sum the targets per year: 1000.50 + 500
// gives 1500,50, and target 2's NULL year counts as zero. The law and its dates come from the
// targets' law 1 (1250, 15122021, 20122021), not from the alteration's law 3, as 0004 shows.
TEST_F(InclusaoTeste, IncproProgramasIncluidosEAlterados) {
    insere({
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL, ANOINI, ANOFIM) "
        "VALUES (1, 'PPA', 'NV', '1250', '2021-12-15', '2021-12-20', 2022, 2025)",
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL, ANOINI, ANOFIM) "
        "VALUES (3, 'ALT', 'AL', '1341', '2024-11-28', '2024-12-02', 2022, 2025)",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (1, '0001', 'NV')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (2, '0002', 'IN')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (3, '0003', 'IN')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (4, '0004', 'NV')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'SEM INCLUSÃO NEM ALTERAÇÃO', 'x')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0004', 'PROGRAMA ALTERADO', 'Objetivo.')",
        "INSERT INTO PPA_METAS (CODMETA, CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) VALUES (1, 2, 1, 1000.50, 2000, 0, 0)",
        "INSERT INTO PPA_METAS (CODMETA, CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) VALUES (2, 2, 1, 500, 0, NULL, 0)",
        "INSERT INTO PPA_METAS (CODMETA, CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) VALUES (3, 4, 1, 10, 10, 10, 10)",
        "INSERT INTO PPA_METAS (CODMETA, CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) VALUES (4, 1, 1, 99, 99, 99, 99)",
        "INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI) VALUES (1, 2, 3)",
        "INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI) VALUES (2, 4, 3)",
        // altered twice: still one line, its resources counted once
        "INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI) VALUES (3, 4, 3)",
    });
    // Bound parameters: the blanks around the name are trimmed, and the 250-character objective is
    // cut to 230, as the expected line shows.
    instalacao.executa(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0002', ?, ?)"),
                       {QStringLiteral("  PROGRAMA NOVO  "), QString(250, QLatin1Char('X'))});
    IncluProg_INCPRO(g);

    // 0002 is both included and altered: one line from each half of the union; 0003 has
    // no name, objective, resources nor law, and logs nothing
    const std::string novo = "0002;PROGRAMA NOVO;" + std::string(230, 'X') + ";1500,50;2000,00;0,00;0,00;1250;15122021;20122021;";
    EXPECT_EQ(arquivo("INCPRO.CSV"), Linhas({
                                         novo.c_str(),
                                         "0003; ; ;0,00;0,00;0,00;0,00; ; ; ;",
                                         novo.c_str(),
                                         "0004;PROGRAMA ALTERADO;Objetivo.;10,00;10,00;10,00;10,00;1250;15122021;20122021;",
                                     }));
    EXPECT_TRUE(log().isEmpty());
}

// Action 1 belongs to a program with TIPO_LANC NV and is skipped. Actions 2 and 3 share program
// and project, so they become one pair: targets 1 + 1 = 2 and 0 + 1 = 1, amounts 500000 +
// 250000.50 = 750000,50. Action 5 is dropped by its DTLAN. The zeros in program 3's record 12
// prove it, since adding action 4's zeros to it would give 5,00. Program '0.02' is written as
// 0002.
TEST_F(InclusaoTeste, IncampDoisRegistrosPorAcaoDeProgramaIncluido) {
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, COD_UNID) VALUES (1, 'PREFEITURA', 1, '02', '01')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, COD_UNID) VALUES (2, 'CÂMARA', 2, '01', '03')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (1, '0001', 'NV')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (2, '0.02', 'IN')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC) VALUES (3, '0003', 'IN')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR, UNIDADE) "
        "VALUES ('1001', 'CONSTRUÇÃO DE CRECHE', 'CRECHE CONSTRUÍDA NO BAIRRO SÃO JOSÉ - ZONA NORTE', 'UNIDADES ENTREGUES')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR, UNIDADE) VALUES ('2001', 'MANUTENÇÃO DA FROTA', NULL, NULL)",
        // a program of the plan as sent is not reported
        ACAO "(1, 1, 1, '02', '01', '04', '122', '2001', 1, 1, 1, 1, 9, 9, 9, 9, NULL)",
        // two rows of one action, unit and function are summed
        ACAO "(2, 2, 1, '05', '01', '12', '365', '1001', 1, 0, 0, 0, 500000, 0, 0, 0, '2024-06-01')",
        ACAO "(3, 2, 1, '05', '01', '12', '365', '1001', 1, 1, 0, 0, 250000.50, 100, 0, 0, NULL)",
        // without targets it still gives both records
        ACAO "(4, 3, 2, '01', '01', '10', '301', '2001', 0, 0, 0, 0, 0, 0, 0, 0, NULL)",
        // entered after the first day of the year
        ACAO "(5, 3, 1, '02', '01', '10', '301', '2001', 5, 5, 5, 5, 5, 5, 5, 5, '2025-01-02')",
    });
    IncluProg_INCAMP(g);

    // the unit is the entity's, the organ the run's; the program keeps only
    // its digits; the sub-action is one blank, as in the planning actions
    EXPECT_EQ(arquivo("INCAMP.CSV"),
              Linhas({
                  "10;2;1001;CONSTRU\xC7\xC3O DE CRECHE;CRECHE CONSTRU\xCD" "DA NO BAIRRO S\xC3; ;UNIDADES ENTREG;",
                  "12;02;00001;12;365;0002;1001; ;2,00;1,00;0,00;0,00;750000,50;100,00;0,00;0,00;",
                  "10;2;2001;MANUTEN\xC7\xC3O DA FROTA; ; ; ;",
                  "12;02;00003;10;301;0003;2001; ;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;",
              }));
    // The NULL indicator and unit of action 2001 become single blanks with no log entry. Longer
    // texts are cut instead: the indicator to 30 characters and the unit to 15.
    EXPECT_TRUE(log().isEmpty());
}

// A unit is reported when it has a non-extra allocation in DESDIS from a registered entity and
// appears in no DESORC row. So 02.02.01 is left out as budgeted, 02.06.01 as extra only, and
// entity 9 is not in TABEMPRESA. Each line starts with the entity's CODAUDESP and writes órgão and
// unidade as, for example, 03001 for 02.03.01.
TEST_F(InclusaoTeste, IuocUnidadesComDotacaoForaDoOrcamento) {
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '02')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', 2, '01')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'SAAE', 5, '05')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (4, 'FUNDEB', 1, '09')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '02', '01', '020201', 'GABINETE')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '04', '01', '020401', NULL)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '06', '01', '020601', 'SÓ EXTRA')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '01', '01', '010101', 'CÂMARA MUNICIPAL')",
        // in the budget: not new
        "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE) VALUES (1, '02', '02', '01')",
        // a budget row without unit hides no new unit
        "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE) VALUES (9, '02', '09', NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '02', '02', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (2, 3, '02', '03', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (3, 4, '02', '04', '01', 'N')",
        // extra-budgetary only
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (4, 1, '02', '06', '01', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (5, 2, '01', '01', '01', 'N')",
        // of an entity that is not registered: that allocation is left out
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (6, 9, '02', '03', '01', 'N')",
    });
    // The unit name holds a CR LF. The expected line shows the break dropped, so DO runs into the
    // word before it, and the name cut short.
    instalacao.executa(QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('02', '03', '01', '020301', ?)"),
                       {QStringLiteral("FUNDO MUNICIPAL DE SAÚDE E VIGILÂNCIA SANITÁRIA\r\nDO MUNICÍPIO")});
    IncluProg_IUOC(g);

    // organ and fund from the entity: 1 to 4 give their code, 9 gives 99,
    // anything else a value zero-filled to 00
    EXPECT_EQ(arquivo("IUOC.CSV"), Linhas({
                                       "01;01001;01;C\xC2MARA MUNICIPAL;2;",
                                       "05;03001;00;FUNDO MUNICIPAL DE SA\xDA" "DE E VIGIL\xC2NCIA SANIT\xC1RIAD;2;",
                                       "09;04001;99; ;2;",
                                   }));
    // The NULL name of 02.04.01 is written as a blank and logged once, with the unit written as
    // 02.04001.
    EXPECT_EQ(log(), QStringList{QStringLiteral("IUOC|3|DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA|NÃO INFORMADO.|INFORMAR PARA "
                                                "02.04001 EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE "
                                                "OU SUBUNIDADE.")});

    // with every unit in the budget the file stays empty
    insere({"INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE) VALUES (2, '02', '03', '01')",
            "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE) VALUES (3, '02', '04', '01')",
            "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE) VALUES (4, '01', '01', '01')"});
    // Rerunning once every reported unit has a budget row overwrites the previous file with an
    // empty one.
    IncluProg_IUOC(g);
    EXPECT_EQ(arquivo("IUOC.CSV"), "");
}


// This run zips its output. IDE and the three inclusion files go into one archive named after
// municipality 01338 and year 2025, and the loose CSVs are removed.
TEST(InclusaoDemo, ExecucaoGeraOsQuatroArquivosEORemessa) {
    MotorTeste m(2025, true);
    ParametrosExecucao p = m.parametros(TipoGeracao::Inclusao);
    p.arquivos.CarregaListaArquivos(int(TipoGeracao::Inclusao));
    // The demo is expected to end with errors; if it does not, the collected messages are printed
    // to help diagnose.
    EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::ComErros) << m.mensagens.textos().join('|').toStdString();
    // Four files, IDE plus INCPRO, INCAMP and IUOC, each with at least one line.
    ASSERT_EQ(m.g.LstArqs.size(), 4);
    for (const ResultadoArquivo& r : m.g.LstArqs) EXPECT_GT(r.linhas, 0) << r.arquivo.toStdString();
    const QString pasta = m.pastaSaida() + QStringLiteral("INCL_PROG/");
    EXPECT_EQ(ConteudoZip(pasta + QStringLiteral("AIP_01338_2025.ZIP")),
              QStringList({"IDE.CSV", "INCAMP.CSV", "INCPRO.CSV", "IUOC.CSV"}));
    // zipped: only the archive stays
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"AIP_01338_2025.ZIP"});
}

}  // namespace
