// Contracts (CONTRATOS) and agreements (CONV) of the monthly follow-up.
#include "MensalTeste.h"
#include "monthly/Mensal.h"

namespace {

using ContratosTeste = MensalTeste;

// The column order for every contract insert. Each call to Contrato must give its 21 values in
// this same order, as SQL text with any apostrophe doubled.
const char* const kColunas =
    "INSERT INTO CONTRATOS (CODIGO, ANO, EMPRESA, DTASSI, FLEGAL, MODALI, RESPON, RESPON_DOC, NPROLI, TIPOCO, "
    "OBJETO, OBJETI, VIGENI, VIGENF, VALCON, FORPAG, MULTA_RESCISORIA, MULTA_INADIMPLENCIA, GARANT, DTPUBL, VEICPUB) ";

// Appends the caller's values to the fixed column list. If the count of values does not match the
// columns, the insert fails instead of filling the wrong columns.
std::string Contrato(const char* valores) { return std::string(kColunas) + "VALUES (" + valores + ")"; }

TEST_F(ContratosTeste, UmaLinhaPorContratoAssinadoNoMes) {
    const std::vector<std::string> contratos = {
        // allocations: the first by local code gives the unit
        Contrato("'0012', 2025, 1, '2025-03-10', 'LICITAÇÃO', 'PREGÃO', 'JOSÉ DA SILVA', '529.982.247-25', "
                 "'0034/2025', '01', 'AQUISIÇÃO DE MATERIAL; ESCOLAR', 'NÃO LIDO', '2025-03-10', '2025-12-31', "
                 "15000.5, 'MENSAL', '10% DO VALOR', '2% AO MÊS', '03', '2025-03-12', 'DIÁRIO OFICIAL'"),
        // signed a year before, in the same month: still reported; a supply
        // contract (04) has no payment, period, fines nor guarantee
        Contrato("'5''A', 2024, 1, '2024-03-05', 'DISPENSA', 'DISPENSA', 'MARIA SOUZA', '111.444.777-35', NULL, "
                 "'04', 'LOCAÇÃO', NULL, '2024-03-05', '2025-03-04', NULL, 'NA ENTREGA', 'X', 'Y', '02', "
                 "'2024-03-06', 'MURAL'"),
        // code longer than four, no allocation, nature not a number, the
        // object only in OBJETI, nobody responsible, no publication
        Contrato("'0099/2025-X', 2025, 1, '2025-03-20', 'INEXIGIBILIDADE', 'INEXIGIBILIDADE', NULL, NULL, "
                 "'7', '0X', NULL, 'SHOW; DE ARTISTA', '2025-04-01', NULL, 80000, NULL, NULL, NULL, '09', NULL, NULL"),
        // a code without digits
        Contrato("'CT-A', 2025, 1, '2025-03-31', 'OUTRA', NULL, 'ANA', '123.456.789-09', NULL, NULL, 'OBRA', NULL, "
                 "NULL, NULL, 1.235, NULL, NULL, NULL, NULL, '2025-03-31', 'JORNAL'"),
        // not of this month, of this entity, or from 2012 on
        Contrato("'0001', 2025, 1, '2025-04-01', NULL, NULL, 'A', '1', NULL, '01', 'B', NULL, NULL, NULL, 1, NULL, "
                 "NULL, NULL, NULL, NULL, NULL"),
        Contrato("'0002', 2025, 2, '2025-03-10', NULL, NULL, 'A', '1', NULL, '01', 'B', NULL, NULL, NULL, 1, NULL, "
                 "NULL, NULL, NULL, NULL, NULL"),
        Contrato("'0003', 2011, 1, '2011-03-10', NULL, NULL, 'A', '1', NULL, '01', 'B', NULL, NULL, NULL, 1, NULL, "
                 "NULL, NULL, NULL, NULL, NULL"),
    };
    // Each c_str pointer stays valid for its call because the vector lives until the end of the
    // test.
    for (const std::string& c : contratos) insere({c.c_str()});
    // The expected line for '5''A' carries 03001, which matches its own '0301' allocation and not
    // the '0401' filed under code '5'. Allocations are therefore matched on the whole code.
    insere({
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('0012', 11, '0202001')",
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('0012', 10, '0201001')",
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('0012', 12, NULL)",
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('5''A', 30, '0301')",
        // the apostrophe's contract is not matched by a look-alike code
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('5', 40, '0401')",
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO) VALUES ('0099', 50, '0501')",
    });
    AcompMens_CONTRATOS(g);

    // Lines follow CODIGO text order ('0012', '0099/2025-X', '5''A', 'CT-A'), not signing date.
    // The number field keeps the digits before the first other character: '5''A' gives 5 and
    // 'CT-A' gives a blank. ';' is removed from the object. 15000.5 is written 15000,50, 1.235 as
    // 1,24 and a NULL value as 0,00. Dates become ddmmyyyy and the CPF keeps only digits. Accented
    // text is expected as Latin-1 bytes, and with rows present no closing 99; line appears.
    EXPECT_EQ(arquivo("CONTRATOS.CSV"),
              Linhas({"10;0012;02;02001;0012;2025;10032025;2; ; ;00342025; ; ;1;AQUISI\xC7\xC3O DE MATERIAL ESCOLAR;1;"
                      "10032025;31122025;15000,50; ;MENSAL; O prazo inicial \xE9 10/3/2025 a 31/12/2025;10% DO VALOR;"
                      "2% AO M\xCAS;3;52998224725;12032025;DI\xC1RIO OFICIAL;",
                      "10;0099;02; ;0099;2025;20032025;3; ; ;7; ;2;0;SHOW DE ARTISTA;1;01042025; ;80000,00; ; ; ; ; ; ; ; ; ;",
                      "10;5;02;03001;5;2024;05032024;3; ; ; ;2024;1;4;LOCA\xC7\xC3O;1;05032024;04032025;0,00; ; ; ; ; ; ;"
                      "11144477735;06032024;MURAL;",
                      "10; ;02; ; ;2025;31032025; ; ; ; ;2025; ; ;OBRA;1; ; ;1,24; ; ; ; ; ; ;12345678909;31032025;JORNAL;"}));
    // Resolution text for fields of the contract itself. The last expected entry uses it with one
    // more space appended.
    const QString a = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES  - CONTRATOS.");
    // The number in each entry is the contract's position in the file: 0099/2025-X is written
    // second and CT-A fourth.
    const auto erro = [](int linha, const QString& campo, const QString& resolver) {
        return QStringLiteral("ERRO|CONTRATOS|%1|%2|NÃO INFORMADO.|%3").arg(linha).arg(campo, resolver);
    };
    // Ends in a space, and is expected only for the missing budget unit.
    const QString dotacoes = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CONTRATOS - DOTAÇÕES. ");
    // Entries are grouped by contract, with the unit error first. The contract label joins the
    // leading digits, a slash and ANO, so CT-A appears as /2025 and also gets its own code error.
    // Contracts 0012 and '5''A' log nothing, though '5''A' lacks NPROLI and OBJETI.
    EXPECT_EQ(log(), QStringList({
                         erro(2, QStringLiteral("CODIGO DA UNIDADE ORÇ. DO CONTRATO: 0099/2025"), dotacoes),
                         erro(2, QStringLiteral("NOME DO RESPONSAVEL LEGAL DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("CPF DO RESPONSAVEL LEGAL DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("NATUREZA DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("RESPONSAVEL DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("CPF DO RESPONSAVEL DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("DATA DE PUBLICAÇÃO DO CONTRATO: 0099/2025"), a),
                         erro(2, QStringLiteral("VEICULO DE PUBLICAÇÃO DO CONTRATO: 0099/2025"), a),
                         erro(4, QStringLiteral("CODIGO DA UNIDADE ORÇ. DO CONTRATO: /2025"), dotacoes),
                         erro(4, QStringLiteral("NÚMERO DO CONTRATO"), a + QLatin1Char(' ')),
                     }));
    EXPECT_EQ(resultado().linhas, 4);
    // The count in the status equals the ten log entries, not the four written lines.
    EXPECT_EQ(resultado().status, QStringLiteral("10 REGISTROS COM ERROS!"));
}

// A contract signed in April is the only row, so March has nothing to report.
TEST_F(ContratosTeste, SemContratoNoMesSoEncerramento) {
    insere({Contrato("'0001', 2025, 1, '2025-04-01', NULL, NULL, 'A', '1', NULL, '01', 'B', NULL, NULL, NULL, 1, "
                     "NULL, NULL, NULL, NULL, NULL, NULL")
                .c_str()});
    AcompMens_CONTRATOS(g);
    EXPECT_EQ(arquivo("CONTRATOS.CSV"), Linhas({"99;"}));
    EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    EXPECT_TRUE(log().isEmpty());
}

// Unlike CONTRATOS with rows, here the lone closing line counts as one line.
TEST_F(ContratosTeste, ConvSoEncerramentoMesmoComEntidadeZero) {
    for (const char* entidade : {"2", "0"}) {
        SCOPED_TRACE(entidade);
        // Each pass adds a TABEMPRESA row, so the second pass runs with both entity 2 and entity 0
        // present.
        insere({(std::string("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (") + entidade + ", 'ENTIDADE')").c_str()});
        AcompMens_CONV(g);
        EXPECT_EQ(arquivo("CONV.CSV"), Linhas({"99;"}));
        EXPECT_EQ(resultado().arquivo, QStringLiteral("CONV.CSV"));
        EXPECT_EQ(resultado().linhas, 1);
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
