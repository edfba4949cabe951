// PESSOA, ORGAO and CONSOR of the monthly remittance.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "MensalTeste.h"
#include "MotorTeste.h"
#include "monthly/Mensal.h"

// Lets googletest print a QString in failure messages as a quoted std::string. Without it, a
// mismatch in the log comparisons would show only raw object bytes.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

using PessoasTeste = MensalTeste;

// Responsible persons of the prefeitura and of another entity, and
// creditors registered and altered at different times.
const std::vector<const char*> kPessoas = {
    "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
    "VALUES (1, 1, 'JOS\xC3\x89 ANT\xC3\x94NIO PEREIRA', '529.982.247-25', 'GESTOR', DATE '2024-05-10')",
    // altered in January: still only a new registration then
    "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
    "VALUES (1, 2, 'ANA LUCIA FERREIRA', '045.678.123-44', 'CONTADOR', DATE '2025-01-02')",
    "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
    "VALUES (1, 3, 'TESOUREIRO', '318.642.957-91', 'TESOUREIRO', DATE '2025-05-02')",
    // another entity's persons are not listed; a CPF takes the name of its
    // first registration (lowest entity, then code)
    "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
    "VALUES (2, 1, 'GESTOR DA CAMARA', '123.456.789-09', 'GESTOR', DATE '2025-05-05')",
    "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
    "VALUES (2, 2, 'OUTRO NOME', '529.982.247-25', 'CONTADOR', DATE '2025-05-05')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
    "VALUES (1, '01', '11.222.333/0001-81', 'DISTRIBUIDORA TRIANGULO LTDA', DATE '2023-03-14', DATE '2025-05-08')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
    "VALUES (2, '02', '390.533.447-05', 'JOAO BATISTA DA SILVA', NULL, NULL)",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
    "VALUES (3, '01', '12.345.678/0001-00', 'AUTO PECAS CENTRAL LTDA', DATE '2024-01-01', NULL)",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
    "VALUES (4, '02', '07654321961', 'MARIA DAS DORES', DATE '2025-03-20', NULL)",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
    "VALUES (5, '03', '23.018.547/0001-10', 'ORGAO PUBLICO', DATE '2024-01-01', NULL)",
};

// Expected log entry for the invalid CNPJ of creditor 3. %1 takes the line number; the tests fill
// it with 0 because the rejected person gets no line in the file. This message points only to the
// creditor registry, while an invalid CPF message also names the responsible-persons screen.
const char* const kCnpjInvalido =
    "ERRO|PESSOA|%1|PESSOA: AUTO PECAS CENTRAL LTDA|CNPJ 12.345.678/0001-00 INVÁLIDO. A PESSOA NÃO FOI ENVIADA."
    "|INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES.";

// One data set run for January and for May. In January every listed person is type 1 (new), even
// ANA, altered on 2 January, and DISTRIBUIDORA, registered in 2023. In May only alterations of the
// month become type 2. JOAO has NULL dates and is listed as new in both months. MARIA, registered
// in March, appears only in May; ANA appears only in January.
TEST_F(PessoasTeste, PessoaNovasEmJaneiroAlteracoesNosOutrosMeses) {
    // Inserted once, before the loop, so both months read the same rows.
    insere(kPessoas);
    // One run per month. linhas is the whole expected PESSOA.CSV, compared byte for byte. Its
    // accented letters use different escapes from the inserts, so the check covers the file's
    // encoding as well as its text.
    struct Caso {
        int mes;
        std::string linhas;
        int linhaErro;
    } casos[] = {
        {1,
         Linhas({"10;1;00004567812344;ANA LUCIA FERREIRA;1; ;",
                 "10;2;11222333000181;DISTRIBUIDORA TRIANGULO LTDA;1; ;",
                 "10;1;00039053344705;JOAO BATISTA DA SILVA;1; ;",
                 "10;1;00052998224725;JOS\xC9 ANT\xD4NIO PEREIRA;1; ;"}),
         3},
        // May: the manager altered in May of an earlier year, the creditor
        // registered in March, and the creditor altered in May once, as
        // an alteration
        {5,
         Linhas({"10;1;00007654321961;MARIA DAS DORES;1; ;",
                 "10;2;11222333000181;DISTRIBUIDORA TRIANGULO LTDA;2; ;",
                 "10;1;00039053344705;JOAO BATISTA DA SILVA;1; ;",
                 "10;1;00052998224725;JOS\xC9 ANT\xD4NIO PEREIRA;2; ;"}),
         3},
    };
    // The file and the log are produced again for each month from the same tables.
    for (const Caso& c : casos) {
        // Clears the log so the second month's expectation does not also see the first month's
        // error.
        g.Log.recria();
        mes(c.mes);
        AcompMens_PESSOA(g);
        // Each line is code 10, then 1 for a CPF or 2 for a CNPJ, then the document as 14 digits
        // without punctuation, the name, and 1 or 2 for new or altered. For example,
        // 045.678.123-44 becomes 00004567812344.
        EXPECT_EQ(arquivo("PESSOA.CSV"), c.linhas) << c.mes;
        EXPECT_EQ(log(), QStringList{QString::fromUtf8(kCnpjInvalido).arg(0)}) << c.mes;
        // The status counts one erroneous record, the rejected CNPJ, and is checked again after
        // each month.
        EXPECT_EQ(resultado().status, QStringLiteral("1 REGISTRO COM ERRO!"));
    }
}

TEST_F(PessoasTeste, PessoaSemPessoasOuSoComDocumentosInvalidos) {
    // nome labels the case in failure output. linhas are the SQL inserts, arquivo is the expected
    // PESSOA.CSV, and log lists the expected entries in order.
    struct Caso {
        const char* nome;
        std::vector<const char*> linhas;
        std::string arquivo;
        QStringList log;
    } casos[] = {
        {"sem pessoas", {}, Linhas({"99;"}), {}},
        {"invalidas",
         {"INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, '02', '111.111.111-11', 'CPF REPETIDO')",
          // the same document registered twice is reported once
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, '02', '11111111111', 'CPF REPETIDO')",
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 1, 'DIGITO ERRADO', '529.982.247-24', "
          "'GESTOR')"},
         "",
         {QStringLiteral("ERRO|PESSOA|0|PESSOA: CPF REPETIDO|CPF 111.111.111-11 INVÁLIDO. A PESSOA NÃO FOI ENVIADA.|INFORMAR "
                         "EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES OU EM CONFIGURAÇÕES - RESPONSÁVEIS."),
          QStringLiteral("ERRO|PESSOA|0|PESSOA: DIGITO ERRADO|CPF 529.982.247-24 INVÁLIDO. A PESSOA NÃO FOI ENVIADA.|INFORMAR "
                         "EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES OU EM CONFIGURAÇÕES - RESPONSÁVEIS.")}},
    };
    // Both tables are emptied first so that one case's rows cannot leak into the next.
    for (const Caso& c : casos) {
        instalacao.executa(QStringLiteral("DELETE FROM DESFOR"));
        instalacao.executa(QStringLiteral("DELETE FROM RESPONSAVEIS"));
        g.Log.recria();
        insere(c.linhas);
        // January is used, so any valid person would be type 1; only the invalid ones matter here.
        mes(1);
        AcompMens_PESSOA(g);
        EXPECT_EQ(arquivo("PESSOA.CSV"), c.arquivo) << c.nome;
        // The repeated CPF is logged once, written with the punctuation of its first insert (code
        // 1). The wrong check digit, -24 where -25 is valid elsewhere in this file, gets its own
        // entry.
        EXPECT_EQ(log(), c.log) << c.nome;
    }
}

// One line per document, however many registrations list it: an
// alteration wins over the monthly re-listing, a registration of the month
// stays new, and differing names are reported once at the document's line.
TEST_F(PessoasTeste, PessoaUmaLinhaPorDocumento) {
    // Hint appended to name conflicts that span both the creditor and the responsible-person
    // registries. A conflict among creditors alone, as in the last case, ends with the creditors
    // hint only.
    const QString ambos =
        QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES E EM CONFIGURAÇÕES - RESPONSÁVEIS.");
    // Each case sets its own month because the new-or-altered type depends on it.
    struct Caso {
        const char* nome;
        int mes;
        std::vector<const char*> linhas;
        std::string arquivo;
        QStringList log;
    } casos[] = {
        {"credor cadastrado antes e alterado no mes",
         5,
         {"INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) VALUES "
          "(1, '01', '11.222.333/0001-81', 'DISTRIBUIDORA TRIANGULO LTDA', DATE '2023-03-14', DATE '2025-05-08')"},
         Linhas({"10;2;11222333000181;DISTRIBUIDORA TRIANGULO LTDA;2; ;"}),
         {}},
        {"CNPJ cadastrado e alterado no mes",
         5,
         {"INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) VALUES "
          "(1, '01', '45.997.418/0001-53', 'CONSTRUTORA ALTO PARANA\xC3\x8D" "BA S.A.', DATE '2025-05-02', "
          "DATE '2025-05-20')"},
         Linhas({"10;2;45997418000153;CONSTRUTORA ALTO PARANA\xCD" "BA S.A.;1; ;"}),
         {}},
        // the creditor registry names the person as the commitments do; the
        // conflict is logged at the person's line, the second of the file
        {"credor e responsavel com nomes diferentes",
         1,
         {"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) "
          "VALUES (1, 1, 'ANA LUCIA FERREIRA', '045.678.123-44', 'GESTOR')",
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) "
          "VALUES (1, 2, 'ANA CL\xC3\x81UDIA D''\xC3\x81VILA', '390.533.447-05', 'CONTADOR')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR) "
          "VALUES (1002, '02', '39053344705', 'JO\xC3\x83O BATISTA DA SILVA', DATE '2024-06-02')"},
         Linhas({"10;1;00004567812344;ANA LUCIA FERREIRA;1; ;", "10;1;00039053344705;JO\xC3O BATISTA DA SILVA;1; ;"}),
         {QStringLiteral("ERRO|PESSOA|2|PESSOA: JOÃO BATISTA DA SILVA|CPF 39053344705 CADASTRADO COM NOMES DIFERENTES: "
                         "JOÃO BATISTA DA SILVA (CADASTRO DE FORNECEDORES, CÓDIGO 1002) E ANA CLÁUDIA D'ÁVILA (CADASTRO "
                         "DE RESPONSÁVEIS). ENVIADO COM O NOME JOÃO BATISTA DA SILVA.|") +
          ambos}},
        // the responsible person altered in May makes the creditor listed
        // every month an alteration; the names are listed from the one
        // sent, the creditor registrations by code, then the person's
        {"responsavel alterado que tambem e credor tres vezes",
         5,
         {"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT, DATA_ALTERA) "
          "VALUES (1, 1, 'JOS\xC3\x89 ANT\xC3\x94NIO PEREIRA', '529.982.247-25', 'GESTOR', DATE '2025-05-10')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR) "
          "VALUES (4002, '02', '529.982.247-25', 'JOS\xC3\x89 APARECIDO DA SILVA', DATE '2024-03-01')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR) "
          "VALUES (3000, '02', '529.982.247-25', 'JOS\xC3\x89 ZACARIAS', DATE '2024-02-01')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR) "
          "VALUES (2002, '02', '529.982.247-25', 'JOS\xC3\x89 DA SILVA', DATE '2024-01-10')"},
         Linhas({"10;1;00052998224725;JOS\xC9 DA SILVA;2; ;"}),
         {QStringLiteral("ERRO|PESSOA|1|PESSOA: JOSÉ DA SILVA|CPF 52998224725 CADASTRADO COM NOMES DIFERENTES: JOSÉ DA "
                         "SILVA (CADASTRO DE FORNECEDORES, CÓDIGO 2002), JOSÉ ZACARIAS (CADASTRO DE FORNECEDORES, CÓDIGO "
                         "3000), JOSÉ APARECIDO DA SILVA (CADASTRO DE FORNECEDORES, CÓDIGO 4002) E JOSÉ ANTÔNIO PEREIRA (CADASTRO DE RESPONSÁVEIS). ENVIADO COM O "
                         "NOME JOSÉ DA SILVA.|") +
          ambos}},
        // three registrations of one CNPJ typed two ways: the lowest code
        // names it, a name repeated is listed once, and one of them altered
        // in the month makes the line an alteration
        {"credor cadastrado tres vezes",
         5,
         {"INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
          "VALUES (7, '01', '11222333000181', 'PAPELARIA DOURADOS LTDA', NULL, DATE '2025-05-03')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR, DT_ALTERAR) "
          "VALUES (9, '01', '11.222.333/0001-81', 'DISTRIBUIDORA TRIANGULO LTDA', DATE '2024-02-01', DATE '2025-05-09')",
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DT_INSERIR) "
          "VALUES (3, '01', '11.222.333/0001-81', 'DISTRIBUIDORA TRIANGULO LTDA', DATE '2023-03-14')"},
         Linhas({"10;2;11222333000181;DISTRIBUIDORA TRIANGULO LTDA;2; ;"}),
         {QStringLiteral("ERRO|PESSOA|1|PESSOA: DISTRIBUIDORA TRIANGULO LTDA|CNPJ 11222333000181 CADASTRADO COM NOMES "
                         "DIFERENTES: DISTRIBUIDORA TRIANGULO LTDA (CADASTRO DE FORNECEDORES, CÓDIGO 3) E PAPELARIA "
                         "DOURADOS LTDA (CADASTRO DE FORNECEDORES, CÓDIGO 7). ENVIADO COM O NOME DISTRIBUIDORA TRIANGULO "
                         "LTDA.|VERIFICAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES.")}},
    };
    // Tables and log are reset per case, as in the earlier loop, so every case sees only its own
    // rows.
    for (const Caso& c : casos) {
        instalacao.executa(QStringLiteral("DELETE FROM DESFOR"));
        instalacao.executa(QStringLiteral("DELETE FROM RESPONSAVEIS"));
        g.Log.recria();
        insere(c.linhas);
        // Month 5 with a creditor inserted on 2 May and altered on 20 May gives type 1: a
        // registration in the month stays new even if it was also altered.
        mes(c.mes);
        AcompMens_PESSOA(g);
        // A shared document yields a single line. Its name comes from the lowest creditor code:
        // code 2002 over 3000 and 4002, or code 3 over 7 and 9. It is type 2 if any of its
        // registrations was altered in the month, including a responsible person's.
        EXPECT_EQ(arquivo("PESSOA.CSV"), c.arquivo) << c.nome;
        // Conflict messages cite the document as plain digits and the line it was written to. They
        // list the sent name first, then the other creditor names by code with repeats dropped,
        // then the responsible person's name.
        EXPECT_EQ(log(), c.log) << c.nome;
    }
}

// Entity 1 used by the ORGAO tests. In the ORGAO header its CNPJ appears as 18008001000148, after
// the two-digit fields from CODAUDESP and TIPO.
const char* const kEntidade =
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODAUDESP, ENDERECO, BAIRRO, CEP, FONE, EMAIL_EMPRESA) VALUES "
    "(1, 'PREFEITURA MUNICIPAL', '18.008.001/0001-48', 1, '02', 'PRACA DA MATRIZ, 100', 'CENTRO', '38540-000', "
    "'(34) 3654-1200', 'prefeitura@abadia.mg.gov.br')";

// Common ending of every "NÃO INFORMADO" error about a responsible person, including the two
// spaces after "ENTIDADE:" that the generator writes.
QString resolverResponsaveis() {
    return QStringLiteral("INFORMAR EM CONFIGURAÇÕES - RESPONSÁVEIS. ENTIDADE:  PREFEITURA MUNICIPAL");
}

// The four roles are written as type-11 lines after header 10 and in code order: GESTOR 01,
// ORDENADOR 04, CONTADOR 02, CONTROLE INTERNO 03. The TESOUREIRO role and entity 2's gestor are
// left out.
TEST_F(PessoasTeste, OrgaoComOsQuatroResponsaveis) {
    // The inserts exercise cleaning of field values: a semicolon in the office is dropped, giving
    // "SECRETÁRIO FAZENDA", and "SSP;MG" becomes "SSPMG". The CR and LF inside the e-mail are
    // removed.
    insere({
        kEntidade,
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, CRC, UF_CRC, CARGO, ENDERECO, "
        "BAIRRO, CEP, EMAIL) VALUES (1, 1, 'JOSE', '529.982.247-25', 'MG-12.345.678', 'SSP/MG', 'GESTOR', 'X', 'SP', "
        "'PREFEITO', 'RUA A, 1', 'CENTRO', '38540-000', 'prefeito@abadia.mg.gov.br')",
        // a separator in the office and a line break in the e-mail stay out of the line
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, CARGO, ENDERECO, BAIRRO, CEP, "
        "EMAIL) VALUES (1, 2, 'PAULO', '987.654.321-00', 'M5555123', 'PC/MG', 'ORDENADOR', 'SECRET\xC3\x81RIO; FAZENDA', "
        "'RUA B, 2', 'CENTRO', '38540000', 'fazenda@abadia' || ASCII_CHAR(13) || ASCII_CHAR(10) || '.mg.gov.br')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, CRC, UF_CRC, CARGO, ENDERECO, "
        "BAIRRO, CEP, EMAIL) VALUES (1, 3, 'ANA', '045.678.123-44', '12.345.678-9', 'SSP/MG', 'CONTADOR', "
        "'MG-098765/O-4', 'MG', 'CONTADORA', 'RUA C, 3', 'CENTRO', '38540-000', 'contabilidade@abadia.mg.gov.br')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, ENDERECO, BAIRRO, CEP, EMAIL) "
        "VALUES (1, 4, 'CARLOS', '123.456.789-09', '9876543', 'SSP;MG', 'CONTROLE INTERNO', 'RUA D, 4', 'CENTRO', "
        "'38540-000', 'ci@abadia.mg.gov.br')",
        // not one of the four roles, or of another entity
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 5, 'TESOUREIRO', '390.533.447-05', "
        "'TESOUREIRO')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (2, 1, 'OUTRO', '390.533.447-05', "
        "'GESTOR')",
    });
    // Exercise 2024 with month 2 makes the period 01022024 to 29022024. The leap year gives 29
    // February as the last day.
    g.Contexto.Exercicio = QStringLiteral("2024");
    mes(2);
    AcompMens_ORGAO(g);
    // The gestor's CRC and UF (X, SP) are blank in the output; only the contador's CRC and UF are
    // written.
    EXPECT_EQ(arquivo("ORGAO.CSV"),
              Linhas({"10;02;02;18008001000148",
                      "11;01;12345;SSP/MG;52998224725; ; ; ;01022024;29022024;prefeito@abadia.mg.gov.br",
                      "11;04;5555123;PC/MG;98765432100; ; ;SECRET\xC1RIO FAZENDA;01022024;29022024;fazenda@abadia.mg.gov.br",
                      "11;02;12345678;SSP/MG;04567812344;MG-098765/O;MG; ;01022024;29022024;contabilidade@abadia.mg.gov.br",
                      "11;03;9876543;SSPMG;12345678909; ; ; ;01022024;29022024;ci@abadia.mg.gov.br"}));
    // Every required field is filled, so nothing is logged.
    EXPECT_EQ(log(), QStringList());
    // Five lines: the entity header plus the four responsible persons.
    EXPECT_EQ(resultado().linhas, 5);
}

// Each missing item is checked against the exact log order. Errors about a written person point at
// that person's line. Roles with no registration are reported at the line after the last one
// written. Without a mes() call, the fixture's setup gives a period of 1 to 31 March 2025.
TEST_F(PessoasTeste, OrgaoDadosQueFaltam) {
    // Same layout as the PESSOA cases, but here arquivo is the expected ORGAO.CSV.
    struct Caso {
        const char* nome;
        std::vector<const char*> linhas;
        std::string arquivo;
        QStringList log;
    } casos[] = {
        {"so o gestor, sem documentos",
         {kEntidade,
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, TIPO_RELAT) VALUES (1, 1, 'JOSE', '529.982.247-25', "
          "'MG-', 'GESTOR')"},
         Linhas({"10;02;02;18008001000148", "11;01; ; ;52998224725; ; ; ;01032025;31032025;"}),
         {QStringLiteral("ERRO|ORGAO|2|RG DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|ORGÃO EMISSOR DO RG DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|ENDEREÇO DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|BAIRRO DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|EMAIL DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|CEP DO RESPONSÁVEL GESTOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|3|RESPONSÁVEL ORDENADOR|NÃO FOI CADASTRADO. Empresa: 1|SICOM > Configurações > Responsáveis"),
          QStringLiteral("ERRO|ORGAO|3|RESPONSÁVEL CONTADOR|NÃO FOI CADASTRADO. Empresa: 1|SICOM > Configurações > Responsáveis"),
          QStringLiteral("ERRO|ORGAO|3|RESPONSÁVEL CONTROLE INTERNO|NÃO FOI CADASTRADO. Empresa: 1|SICOM > Configurações > "
                         "Responsáveis")}},
        {"contador e ordenador incompletos",
         {kEntidade,
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, CARGO, ENDERECO, BAIRRO, CEP, "
          "EMAIL) VALUES (1, 1, NULL, NULL, '1', 'SSP', 'CONTADOR', 'CONTADOR GERAL', 'R', 'B', '1', 'e')",
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, CRC, UF_CRC, ENDERECO, BAIRRO, "
          "CEP, EMAIL) VALUES (1, 2, 'PAULO', '987.654.321-00', '2', 'SSP', 'ORDENADOR', '123', 'MG', 'R', 'B', '2', 'e')",
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, ENDERECO, BAIRRO, CEP, EMAIL) "
          "VALUES (1, 3, 'CARLOS', '123.456.789-09', '3', 'SSP', 'CONTROLE INTERNO', 'R', 'B', '3', 'e')",
          "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, RG, ORGAO_EXP, TIPO_RELAT, ENDERECO, BAIRRO, CEP, EMAIL) "
          "VALUES (1, 4, 'JOSE', '529.982.247-25', '4', 'SSP', 'GESTOR', 'R', 'B', '4', 'e')"},
         // only the contador's CRC and the ordenador's office are written
         Linhas({"10;02;02;18008001000148", "11;02;1;SSP; ; ; ; ;01032025;31032025;e",
                 "11;04;2;SSP;98765432100; ; ; ;01032025;31032025;e", "11;03;3;SSP;12345678909; ; ; ;01032025;31032025;e",
                 "11;01;4;SSP;52998224725; ; ; ;01032025;31032025;e"}),
         {QStringLiteral("ERRO|ORGAO|2|CRC DO RESPONSÁVEL CONTADOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|UF DO CRC DO RESPONSÁVEL CONTADOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|NOME DO RESPONSÁVEL CONTADOR DO ORGÃO|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|2|CPF DO RESPONSÁVEL CONTADOR|NÃO INFORMADO.|") + resolverResponsaveis(),
          QStringLiteral("ERRO|ORGAO|3|CARGO DO RESPONSÁVEL ORDENADOR|NÃO INFORMADO.|") + resolverResponsaveis()}},
        {"sem responsaveis, entidade incompleta e de tipo desconhecido",
         {"INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODAUDESP, ENDERECO, BAIRRO, CEP, FONE) VALUES "
          "(1, 'PREFEITURA MUNICIPAL', NULL, 11, '02', '  ', NULL, 'S/N', NULL)"},
         Linhas({"10;02;00;"}),
         {QStringLiteral("ERRO|ORGAO|1|TIPO DO ORGÃO|NÃO INFORMADO.|INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - "
                         "ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|1|CEP|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE. "
                         "ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|1|TELEFONE|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA "
                         "ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|1|ENDEREÇO|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA "
                         "ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|1|BAIRRO|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA "
                         "ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|1|EMAIL|NÃO INFORMADO.|INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA "
                         "ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL"),
          QStringLiteral("ERRO|ORGAO|2|Responsaveis|Nenhum Responsavel foi cadastrado. Empresa: 1|SICOM > Configurações > "
                         "Responsáveis")}},
        // no "99" line in this file
        {"entidade inexistente",
         {"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 1, 'JOSE', '529.982.247-25', 'GESTOR')"},
         "",
         {}},
    };
    // TABEMPRESA is emptied too because the third and fourth cases change or remove the entity.
    for (const Caso& c : casos) {
        instalacao.executa(QStringLiteral("DELETE FROM RESPONSAVEIS"));
        instalacao.executa(QStringLiteral("DELETE FROM TABEMPRESA"));
        g.Log.recria();
        // In the third case, a blank address ('  ') and a CEP of 'S/N' count as not informed. TIPO
        // 11 writes 00 in the header and logs a missing type, and a NULL CNPJ leaves the header's
        // last field empty.
        insere(c.linhas);
        AcompMens_ORGAO(g);
        // With no entity row the expected content is empty and nothing is logged, even though a
        // gestor exists.
        EXPECT_EQ(arquivo("ORGAO.CSV"), c.arquivo) << c.nome;
        EXPECT_EQ(log(), c.log) << c.nome;
    }
}

// A CADCLI row for 2025 carrying the entity's CNPJ still yields only the closing "99;" line and an
// empty log.
TEST_F(PessoasTeste, ConsorSoComALinha99) {
    insere({"INSERT INTO CADCLI (CODIGO, MEXER, CGC) VALUES (1, '2025', '18.008.001/0001-48')"});
    AcompMens_CONSOR(g);
    EXPECT_EQ(arquivo("CONSOR.CSV"), Linhas({"99;"}));
    EXPECT_EQ(log(), QStringList());
}

// The monthly run of the demo writes every file of this group, with lines,
// into the remittance's archive; the demo's incomplete rows end it with
// errors in the log.
TEST(MensalDemo, PessoasReceitasEAlteracoesNoArquivoDaRemessa) {
    // Builds the 2025 demo installation, then drops the test's own connection before the generator
    // process works on the same installation.
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    // The files of this group, passed to --arquivos joined by commas. With the ZIP, the archive
    // must hold exactly these names with .CSV, in this order.
    const QStringList arquivos = {QStringLiteral("AOC"), QStringLiteral("ARC"),    QStringLiteral("CONSOR"),
                                  QStringLiteral("LAO"), QStringLiteral("ORGAO"),  QStringLiteral("PAREC"),
                                  QStringLiteral("PESSOA"), QStringLiteral("REC")};
    // Runs once with the archive and once with --sem-zip, so both output modes are checked against
    // the same demo data.
    for (const bool zipar : {true, false}) {
        QTemporaryDir saida;
        // Municipality 1338, entity 1 and month 01 of the command line reappear in the archive
        // name below, with the municipality padded to five digits.
        QStringList args = {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"), QStringLiteral("--tipo"),
                            QStringLiteral("mensal"), QStringLiteral("--municipio"), QStringLiteral("1338"),
                            QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("01"),
                            QStringLiteral("--pasta"), saida.path(), QStringLiteral("--arquivos"),
                            arquivos.join(QLatin1Char(','))};
        if (!zipar) args << QStringLiteral("--sem-zip");
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), args);
        // Allows the generator up to two minutes; a timeout fails at once instead of reading an
        // unfinished run.
        ASSERT_TRUE(p.waitForFinished(120000));
        // Exit code 3 is expected because the demo rows leave errors in the log. Stderr is printed
        // if the code differs.
        EXPECT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
        const QString pasta = saida.path() + QStringLiteral("/ACOMP_MENS/");
        if (zipar) {
            QStringList nomes;
            for (const QString& a : arquivos) nomes << a + QStringLiteral(".CSV");
            // ConteudoZip lists the entries, so this checks that no file was added or left out of
            // the remittance archive.
            EXPECT_EQ(ConteudoZip(pasta + QStringLiteral("AM_01338_02_01_2025.ZIP")), nomes);
        } else {
            // Without the archive each CSV is left in the folder, and each must hold at least one
            // line.
            for (const QString& a : arquivos)
                EXPECT_FALSE(LinhasCsv(pasta + a + QStringLiteral(".CSV")).isEmpty()) << a.toStdString();
        }
    }
}

}  // namespace
