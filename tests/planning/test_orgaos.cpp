// ORGAO and UOC files of the planning instruments.
#include "GeracaoTeste.h"
#include "planning/Planejamento.h"

namespace {

using OrgaosTeste = GeracaoTeste;

TEST_F(OrgaosTeste, OrgaoUmaLinhaPorGestorComTipoDoOrgao) {
    // The rows cover each way a manager can be missing or repeated: entity 3 has no responsible at
    // all, entity 2 only a CONTADOR, entity 4 two managers and entity 5 a blank CPF.
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '01')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CONSÓRCIO DE SAÚDE', 11, '07')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (4, 'INSTITUTO DE PREVIDÊNCIA', 8, '05')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (5, 'SAAE', 5, '03')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, CPF, TIPO_RELAT) VALUES (1, 1, '529.982.247-25', 'GESTOR')",
        // only the manager counts
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, CPF, TIPO_RELAT) VALUES (2, 1, '111.444.777-35', 'CONTADOR')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, CPF, TIPO_RELAT) VALUES (4, 1, '123.456.789-09', 'GESTOR')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, CPF, TIPO_RELAT) VALUES (4, 2, '987.654.321-00', 'GESTOR')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, CPF, TIPO_RELAT) VALUES (5, 1, '   ', 'GESTOR')",
    });
    // Each GESTOR gives one line, and an entity with no usable manager still gets one line with
    // eleven zeros as CPF. The CPF prints without its dots and dash. The third field is 00 for the
    // TIPO 11 entity, which is logged; the others show the same code as their CODAUDESP.
    InstrPlan_ORGAO(g);

    // the run's organ code on every line, whatever the entity
    EXPECT_EQ(arquivo("ORGAO.CSV"), Linhas({
                                        "02;52998224725;02;",
                                        "02;00000000000;01;",
                                        "02;00000000000;00;",
                                        "02;12345678909;05;",
                                        "02;98765432100;05;",
                                        "02;00000000000;03;",
                                    }));
    // Expected CPF entry: %1 is the file line and %2 the entity as code - name. The resolver text
    // has two blanks after ENTIDADE:.
    const QString cpf = QStringLiteral("ORGAO|%1|CPF DO GESTOR|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES > RESPONSÁVEIS. ENTIDADE:  %2");
    EXPECT_EQ(log(), QStringList({
                         cpf.arg(2).arg(QStringLiteral("2 - CÂMARA MUNICIPAL")),
                         QStringLiteral("ORGAO|3|TIPO DO ORGÃO|NÃO INFORMADO.|INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - "
                                        "ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. ENTIDADE:  CONSÓRCIO DE SAÚDE"),
                         cpf.arg(3).arg(QStringLiteral("3 - CONSÓRCIO DE SAÚDE")),
                         cpf.arg(6).arg(QStringLiteral("5 - SAAE")),
                     }));
    // Lines with errors are still written and counted, six in all.
    EXPECT_EQ(resultado().linhas, 6);
    // The status counts log entries, not lines: four entries fall on three lines (2, 3 and 6).
    EXPECT_EQ(resultado().status, QStringLiteral("4 REGISTROS COM ERROS!"));
}

// A unit is listed once for each entity with non-extra allocations in it, in local-code order
// here. The unit code pairs the órgão with the unit padded to three digits, so órgão 02 and unit
// 01 give 02001. Unit 020601 has no allocation, 020701 only EXTRA S and 020801 only an
// unregistered entity, so none of the three appears.
TEST_F(OrgaosTeste, UocUnidadesComDotacaoOrcamentaria) {
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '01')",
        "INSERT INTO TABUNIDADE VALUES ('01', '01', '01', '010101', 'CÂMARA MUNICIPAL', 1)",
        "INSERT INTO TABUNIDADE VALUES ('02', '02', '01', '020201', 'GABINETE DO PREFEITO', 2)",
        "INSERT INTO TABUNIDADE VALUES ('02', '02', '02', '020202', 'SECRETARIA DE ADMINISTRAÇÃO', 3)",
        "INSERT INTO TABUNIDADE VALUES ('02', '03', '01', '020301', 'FUNDO MUNICIPAL DE SAÚDE', 4)",
        "INSERT INTO TABUNIDADE VALUES ('02', '03', '02', '020302', "
        "'SECRETARIA MUNICIPAL DE EDUCAÇÃO, CULTURA, ESPORTE, LAZER E TURISMO', 9)",
        "INSERT INTO TABUNIDADE VALUES ('02', '04', '01', '020401', "
        "'FUNDO\r\nMUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA DO MUNICÍPIO', NULL)",
        "INSERT INTO TABUNIDADE VALUES ('02', '05', '01', '020501', NULL, 1)",
        "INSERT INTO TABUNIDADE VALUES ('02', '05', '02', '020502', 'FUNDEB', 99)",
        "INSERT INTO TABUNIDADE VALUES ('02', '06', '01', '020601', 'SEM DOTAÇÃO', 1)",
        "INSERT INTO TABUNIDADE VALUES ('02', '07', '01', '020701', 'SÓ EXTRAORÇAMENTÁRIA', 1)",
        "INSERT INTO TABUNIDADE VALUES ('02', '08', '01', '020801', 'DE ENTIDADE NÃO CADASTRADA', 1)",
        // a short local code gives a short unit code, padded by the rendering
        "INSERT INTO TABUNIDADE VALUES ('02', '09', '01', '0209', 'CÓDIGO LOCAL INCOMPLETO', 2)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 2, '01', '01', '01', 'N')",
        // two allocations of one entity give one line; another entity's, a second
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (2, 1, '02', '02', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (3, 1, '02', '02', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (4, 2, '02', '02', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (5, 1, '02', '02', '02', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (6, 1, '02', '03', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (7, 1, '02', '03', '02', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (8, 1, '02', '04', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (9, 1, '02', '05', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (10, 1, '02', '05', '02', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (11, 1, '02', '07', '01', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (12, 9, '02', '08', '01', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (13, 1, '02', '09', '01', 'N')",
    });
    // Worked cut: the education secretariat's name is exactly 50 characters up to ESPORTE, so the
    // comma after it is the first character dropped.
    InstrPlan_UOC(g);

    // fund: 2, 3, 4 give their code; 1, 9, 99 and none a blank. The name is
    // cut to 50 before its line breaks go, so it may end shorter.
    EXPECT_EQ(arquivo("UOC.CSV"), Linhas({
                                      "02;01001; ;C\xC2MARA MUNICIPAL;2;",
                                      "02;02001;02;GABINETE DO PREFEITO;2;",
                                      "02;02001;02;GABINETE DO PREFEITO;2;",
                                      "02;02002;03;SECRETARIA DE ADMINISTRA\xC7\xC3O;2;",
                                      "02;03001;04;FUNDO MUNICIPAL DE SA\xDA" "DE;2;",
                                      "02;03002; ;SECRETARIA MUNICIPAL DE EDUCA\xC7\xC3O, CULTURA, ESPORTE;2;",
                                      "02;04001; ;FUNDOMUNICIPAL DE ASSIST\xCANCIA SOCIAL E CIDADANIA;2;",
                                      "02;05001; ; ;2;",
                                      "02;05002; ;FUNDEB;2;",
                                      "02;00090;02;C\xD3" "DIGO LOCAL INCOMPLETO;2;",
                                  }));
    EXPECT_EQ(log(), QStringList({QStringLiteral(
                         "UOC|8|DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA|NÃO INFORMADO.|INFORMAR PARA 02.05001 EM: MÓDULO "
                         "ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE.")}));
}

// With one unit and no entities, both generators give an empty file, zero lines and SemRegistros.
TEST_F(OrgaosTeste, ConsultaVaziaDeixaArquivoVazio) {
    // a unit without budgetary allocations is not a budget unit
    insere({"INSERT INTO TABUNIDADE VALUES ('02', '02', '01', '020201', 'GABINETE DO PREFEITO', 1)"});
    // resultado() is read right after each run, before the next generator is called.
    for (auto [gerador, nome] : {std::pair{&InstrPlan_ORGAO, "ORGAO.CSV"}, std::pair{&InstrPlan_UOC, "UOC.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), "");
        EXPECT_EQ(resultado().linhas, 0);
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
