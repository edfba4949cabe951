// Invoices (NTF), vehicles and equipment (CVC) and the closing-line files
// of the monthly follow-up.
#include "MensalTeste.h"
#include "monthly/Mensal.h"

namespace {

// Fixture for the NTF and CVC tests. The context's organ 02 and unit 01 are written as 02001, with
// the unit padded to three digits. CVC uses them when a plate has no cost centre. Expenditure
// ficha 10 (organ 02, unit 01) belongs to entity 1 and ficha 20 to entity 2, so only ficha 10's
// empenhos reach the files.
class VeiculosTeste : public MensalTeste {
protected:
    VeiculosTeste() {
        // the entity's organ and unit, as the window keeps them
        g.Contexto.CodigoOrg = QStringLiteral("02");
        g.Contexto.CodUnid = QStringLiteral("01");
        insere({
            "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', '02')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA', '01')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (10, 1, '02', '02', '01', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (20, 2, '01', '01', '01', 'N')",
        });
    }
    // Loads the fleet, gatehouse and requisition rows shared by the CVC tests; its definition is
    // further down.
    void insereFrota();
};

// For each note of a liquidation dated in the month for entity 1, NTF writes a 10 line and a 12
// line. The key joins PKEMP, NUMSUB and the note number without its leading zeros: 101, 1 and 77
// give 101100077. Documents, registrations and CEP lose their punctuation, and a CEP of S/N is
// written blank. The discount is the liquidation's DESCO, so both notes of 101/1 show 10,00.
TEST_F(VeiculosTeste, NotasDasLiquidacoesDoMes) {
    insere({
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, INSCIM, CEPCI, CEP, UF) VALUES "
        "(1, '02', '11.222.333/0001-81', 'PAPELARIA LTDA', '001.234', '45-21', 'ABADIA', '38540-000', 'MG')",
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, INSCIM, CEPCI, CEP, UF) VALUES "
        "(2, '01', '529.982.247-25', 'JOSE', NULL, NULL, NULL, 'S/N', '  ')",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF) VALUES (100, 15, 1, '2025-03-02', 'OR', 10, 1)",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF) VALUES (101, 16, 1, '2025-02-10', 'GL', 10, 2)",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF) VALUES (102, 3, 2, '2025-03-02', 'OR', 20, 1)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (100, 1, '2025-03-05', 1000, 0)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (101, 1, '2025-03-10', 500, 10)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (101, 2, '2025-04-01', 80, 0)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (102, 1, '2025-03-05', 70, 0)",
        // electronic: key and authorisation; a total above the net value
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO, DTLAN, DTVENC, VALOR) VALUES "
        "(100, 1, '000000012345', 'A1', '31250311222333000181550010000123451000123456', 'AUT-77', '2025-03-04', "
        "'2025-04-04', 999)",
        // no key at all: the municipal filler; no series, supplier without address
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO, DTLAN, DTVENC, VALOR) VALUES "
        "(101, 1, '000000000077', NULL, NULL, NULL, '2025-03-08', NULL, 490)",
        // an empty key: not electronic and no municipal key
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO, DTLAN, DTVENC, VALOR) VALUES "
        "(101, 1, '000000000078', 'U', '', 'X', '2025-03-08', NULL, 200)",
        // settled in another month, or by another entity
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (101, 2, '000000000079', 'U', 80)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) VALUES (102, 1, '000000000080', 'U', 70)",
    });
    // The 12 line holds the empenho ficha's organ and unit, the empenho date and number, and the
    // liquidation date, with dates as ddmmyyyy.
    AcompMens_NTF(g);

    // ordered by the authorisation, none first
    EXPECT_EQ(arquivo("NTF.CSV"),
              Linhas({"10;101100077;02;000000000077; ;2;52998224725;JOSE; ; ; ; ;  ;2; ;"
                      "123456789012345678901234567890123456789012345678901234567890; ;08032025; ;490,00;10,00;490,00",
                      "12;101100077;02001;10022025;16;10032025;1",
                      "10;100112345;02;000000012345;A1;1;11222333000181;PAPELARIA LTDA;001234;4521;ABADIA;38540000;MG;1;"
                      "31250311222333000181550010000123451000123456; ;AUT-77;04032025;04042025;999,00;0,00;999,00",
                      "12;100112345;02001;02032025;15;05032025;1",
                      "10;101100078;02;000000000078;U;2;52998224725;JOSE; ; ; ; ;  ;2; ; ;X;08032025; ;200,00;10,00;200,00",
                      "12;101100078;02001;10022025;16;10032025;1"}));
    // The liquidation hint names the empenho as NEMPG/TPEM, here 16/GL.
    const QString liquidacao = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - LIQUIDAÇÃO DO EMPENHO 16/GL");
    const QString fornecedores = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES.");
    // Builds one expected entry: %1 is the written line number, %2 the missing field and %3 where
    // to fill it in.
    const auto erro = [](int linha, const QString& campo, const QString& resolver) {
        return QStringLiteral("ERRO|NTF|%1|%2|NÃO INFORMADO.|%3").arg(linha).arg(campo, resolver);
    };
    EXPECT_EQ(log(), QStringList({
                         erro(1, QStringLiteral("SERIE DA NOTA FISCAL"), liquidacao),
                         erro(1, QStringLiteral("NOME DA CIDADE DO FORNEC: 2 - JOSE"), fornecedores),
                         erro(1, QStringLiteral("CEP FORNEC: 2 - JOSE"), fornecedores),
                         erro(1, QStringLiteral("UF FORNEC: 2 - JOSE"), fornecedores),
                         erro(5, QStringLiteral("CHAVE DE ACESSO MUNICIPAL"), liquidacao),
                         erro(5, QStringLiteral("NOME DA CIDADE DO FORNEC: 2 - JOSE"), fornecedores),
                         erro(5, QStringLiteral("CEP FORNEC: 2 - JOSE"), fornecedores),
                         erro(5, QStringLiteral("UF FORNEC: 2 - JOSE"), fornecedores),
                     }));
    // The count is the six written lines; no 99; line is expected when there are notes.
    EXPECT_EQ(resultado().linhas, 6);
}

// A creditor's municipality is written whole, however long its name.
TEST_F(VeiculosTeste, NotasDeCredoresDeMunicipiosDeNomeLongo) {
    insere({
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, INSCIM, CEPCI, CEP, UF) VALUES "
        "(1, '01', '11.222.333/0001-81', 'PAPELARIA DOURADOS LTDA', '001.234', '45-21', 'SÃO SEBASTIÃO DO RIO PRETO', "
        "'35805-000', 'MG')",
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, INSCIM, CEPCI, CEP, UF) VALUES "
        "(2, '01', '22.333.444/0001-05', 'AUTO POSTO DOURADOS LTDA', '002.345', '33-10', 'ABADIA DOS DOURADOS', "
        "'38540-000', 'MG')",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF) VALUES (100, 15, 1, '2025-03-02', 'OR', 10, 1)",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF) VALUES (101, 16, 1, '2025-03-03', 'OR', 10, 2)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (100, 1, '2025-03-05', 1000, 0)",
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DESCO) VALUES (101, 1, '2025-03-06', 300, 0)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO, DTLAN, DTVENC, VALOR) VALUES "
        "(100, 1, '000000012345', 'A1', '31250311222333000181550010000123451000123456', 'AUT-1', '2025-03-04', "
        "'2025-04-04', 1000)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO, DTLAN, DTVENC, VALOR) VALUES "
        "(101, 1, '000000000077', 'B', '31250322333444000105550010000000771000000779', 'AUT-2', '2025-03-05', NULL, 300)",
    });
    AcompMens_NTF(g);

    EXPECT_EQ(arquivo("NTF.CSV"),
              Linhas({"10;100112345;02;000000012345;A1;2;11222333000181;PAPELARIA DOURADOS LTDA;001234;4521;"
                      "S\xC3O SEBASTI\xC3O DO RIO PRETO;35805000;MG;1;31250311222333000181550010000123451000123456; ;"
                      "AUT-1;04032025;04042025;1000,00;0,00;1000,00",
                      "12;100112345;02001;02032025;15;05032025;1",
                      "10;101100077;02;000000000077;B;2;22333444000105;AUTO POSTO DOURADOS LTDA;002345;3310;"
                      "ABADIA DOS DOURADOS;38540000;MG;1;31250322333444000105550010000000771000000779; ;AUT-2;05032025; ;"
                      "300,00;0,00;300,00",
                      "12;101100077;02001;03032025;16;06032025;1"}));
    EXPECT_TRUE(log().isEmpty());
}

// The establishment a vehicle served and the place are written whole.
TEST_F(VeiculosTeste, SaidaParaEstabelecimentoELocalDeNomesLongos) {
    insere({
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, MODELO) VALUES (1, 'ESC0L01', 4, 'ONIBUS ESCOLAR')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES (1, 'ESC0L01', '2025-03-10 06:30', "
        "'2025-03-10 12:00', 'ESCOLA MUNICIPAL PROFESSORA MARIA APARECIDA DE OLIVEIRA SANTOS - EDUCAÇÃO INFANTIL', "
        "'COMUNIDADE RURAL DO CÓRREGO DA ONÇA, ESTRADA MUNICIPAL ABD-010, KM 12')",
    });
    AcompMens_CVC(g);

    // With no cost centre for the plate, organ and unit come from the context as 02001. The comma
    // inside the place is kept, because fields are separated by semicolons.
    EXPECT_EQ(arquivo("CVC.CSV"),
              Linhas({"10;02;02001;ESC0L01;03;07;ONIBUS ESCOLAR; ;ONIBUS ESCOLAR; ;ESC0L01; ; ; ;01;01",
                      "30;02;02001;ESC0L01;ESCOLA MUNICIPAL PROFESSORA MARIA APARECIDA DE OLIVEIRA SANTOS - "
                      "EDUCA\xC7\xC3O INFANTIL;COMUNIDADE RURAL DO C\xD3RREGO DA ON\xC7" "A, ESTRADA MUNICIPAL ABD-010, "
                      "KM 12;1;1;07"}));
    EXPECT_TRUE(log().isEmpty());
}

// Two vehicles out of the gatehouse (the first on two routes, one of them
// twice), one written off without expenses, an old one written off before
// the month.
void VeiculosTeste::insereFrota() {
    // Vehicle 1's model and vehicle 2's write-off note embed a semicolon and CR LF to exercise
    // text cleaning. Vehicle 2 has HORIMETRO S and a 22-character chassis. The ICADREQ values are
    // positional; the fifth matches a cost-centre code, so requisition 4 falls on entity 2's
    // centre 3. Requisitions 3 and 5 fall in April and January.
    insere({
        "INSERT INTO VEICULO_MARCA (CODIGO_MAR, DESCRICAO_MAR) VALUES (1, 'FIAT')",
        "INSERT INTO VEICULO_MARCA (CODIGO_MAR, DESCRICAO_MAR) VALUES (2, 'CATERPILLAR')",
        "INSERT INTO DESTINO (COD, DESCRICAO, EMPRESA) VALUES (1, 'SAUDE', 1)",
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, DESTINO, "
        "HORIMETRO, KMINICIAL) VALUES (1, 'ABC1D23', 1, 1, 'UNO; MILLE' || ascii_char(13) || ascii_char(10) || 'WAY', "
        "2019, '9BD15802AB1234567', '00123456789', 1, 'N', 45000.4)",
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, DESTINO, "
        "HORIMETRO, KMINICIAL, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA) VALUES (2, 'XYZ9K88', 7, 2, "
        "'RETROESCAVADEIRA 416', 2015, 'CAT0416FXYZ12345678901', NULL, 1, 'S', 1200, 'S', '2025-03-15', '5', "
        "'LEILÃO;' || ascii_char(13) || ascii_char(10) || 'PÚBLICO')",
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, MODELO, BAIXADO, DTBAIXA, TPBAIXA) VALUES "
        "(3, 'OLD0A00', 99, 'KOMBI', 'S', '2025-02-20', '1')",
        // two cost centres of one plate: one block, the lowest code's unit
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, ORGAO, UNIDADE, PLACA) VALUES (1, 1, '02', '03', 'ABC1D23')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, ORGAO, UNIDADE, PLACA) VALUES (2, 1, '02', '04', 'ABC1D23')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, ORGAO, UNIDADE, PLACA) VALUES (3, 2, '01', '01', NULL)",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES "
        "(1, 'ABC1D23', '2025-03-10 07:00', '2025-03-10 11:00', 'ESCOLA MUNICIPAL A', 'ZONA RURAL')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES "
        "(2, 'ABC1D23', '2025-03-03 08:00', '2025-03-03 12:00', 'ESCOLA MUNICIPAL A', 'ZONA RURAL')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES "
        "(5, 'ABC1D23', '2025-03-05 08:00', '2025-03-05 12:00', 'ESCOLA MUNICIPAL A', 'ZONA URBANA')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES "
        "(3, 'XYZ9K88', '2025-02-28 15:00', '2025-03-01 09:00', 'ESCOLA B', 'CENTRO')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, ESCOLA, LOCAL) VALUES "
        "(4, 'ABC1D23', '2025-04-01 08:00', '2025-04-01 10:00', 'ESCOLA C', 'CENTRO')",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA) VALUES (200, 31, 1, '2025-01-10', 'ES', 10)",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('G1', 'GASOLINA COMUM', 'C', 'G')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('P1', 'PNEU 175/70; ARO 13', 'P', NULL)",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('S1', 'REVISÃO DOS FREIOS', 'S', NULL)",
        "INSERT INTO REQUI (REQUI, DTPAG, PKEMP_REQUI, NEMPG_REQUI) VALUES (1, '2025-03-05', 200, 31)",
        "INSERT INTO REQUI (REQUI, DTPAG, PKEMP_REQUI, NEMPG_REQUI) VALUES (2, '2025-03-20', 200, 31)",
        "INSERT INTO REQUI (REQUI, DTPAG, PKEMP_REQUI, NEMPG_REQUI) VALUES (3, '2025-04-02', 200, 31)",
        "INSERT INTO REQUI (REQUI, DTPAG, PKEMP_REQUI, NEMPG_REQUI) VALUES (4, '2025-03-10', 200, 31)",
        "INSERT INTO REQUI (REQUI, DTPAG, PKEMP_REQUI, NEMPG_REQUI) VALUES (5, '2025-01-12', 200, 31)",
        "INSERT INTO ICADREQ VALUES (1, 1, 'G1', 'ABC1D23', 1, 40.5, 250, 45100)",
        "INSERT INTO ICADREQ VALUES (1, 2, 'P1', 'ABC1D23', 2, 4, 1200, 45100)",
        "INSERT INTO ICADREQ VALUES (2, 1, 'G1', 'ABC1D23', 1, 30.125, 190.10, 45420.6)",
        "INSERT INTO ICADREQ VALUES (2, 2, 'S1', 'ABC1D23', 1, 1, 380, 45420.6)",
        // another month, another entity's cost centre
        "INSERT INTO ICADREQ VALUES (3, 1, 'G1', 'ABC1D23', 1, 10, 60, 45600)",
        "INSERT INTO ICADREQ VALUES (4, 1, 'G1', 'ABC1D23', 3, 10, 60, 45500)",
        "INSERT INTO ICADREQ VALUES (5, 1, 'G1', 'ABC1D23', 1, 12, 70, 45010)",
    });
}

TEST_F(VeiculosTeste, VeiculosComGastosSaidasEBaixas) {
    insereFrota();
    // Fuel from requisitions 1 and 2 adds to 40.5 + 30.125 = 70.625, written 70,63, at a cost of
    // 250 + 190.10 = 440,10. Its km run from the month's lowest reading, 45100, up to 45420.6,
    // rounded to 45421. The tyre and the service each show their own reading at both ends.
    // Semicolons in text become commas and CR LF is removed.
    AcompMens_CVC(g);

    // Vehicle 2 left on 28 February and came back on 1 March, and that trip is written. Because
    // HORIMETRO is S, its chassis goes to the later field, cut to 20 characters. Its write-off
    // within the month adds the 40 line. Vehicle 3, written off in February, still gets a 10 line
    // but no 40 line.
    EXPECT_EQ(arquivo("CVC.CSV"),
              Linhas({"10;02;02003;ABC1D23;03;99;UNO, MILLEWAY;FIAT;UNO, MILLEWAY;2019;ABC1D23;9BD15802AB1234567;"
                      "00123456789; ;01;01",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45100;45421;02;70,63;440,10;GASOLINA COMUM;1",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45100;45100;08;4,00;1200,00;PNEU 175/70, ARO 13;1",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45421;45421;09;1,00;380,00;REVIS\xC3O DOS FREIOS;1",
                      // once per route, at its first trip of the month
                      "30;02;02003;ABC1D23;ESCOLA MUNICIPAL A;ZONA RURAL;1;1;07",
                      "30;02;02003;ABC1D23;ESCOLA MUNICIPAL A;ZONA URBANA;1;1;07",
                      // no cost centre: the entity's organ and unit
                      "10;02;02001;OLD0A00;99;99;KOMBI; ;KOMBI; ;OLD0A00; ; ; ;01;01",
                      "10;02;02001;XYZ9K88;04;10;RETROESCAVADEIRA 416;CATERPILLAR;RETROESCAVADEIRA 416;2015;XYZ9K88; ; ;"
                      "CAT0416FXYZ123456789;01;01",
                      "30;02;02001;XYZ9K88;ESCOLA B;CENTRO;1;1;07",
                      "40;02;02001;XYZ9K88;04;LEIL\xC3O,P\xDA" "BLICO"}));
    EXPECT_TRUE(log().isEmpty());
    // Ten written lines, with no closing line.
    EXPECT_EQ(resultado().linhas, 10);
}

// A plate registered twice: its expenses, routes and write-off go once; a
// record identical to the first adds nothing, one that differs adds its own
// vehicle line.
TEST_F(VeiculosTeste, PlacaCadastradaDuasVezes) {
    insereFrota();
    // Vehicle 4 copies vehicle 1 field for field. Vehicle 5 copies vehicle 2 with the year changed
    // to 2016, so only vehicle 5 adds a 10 line, at the end, with no repeated expense, route or 40
    // line.
    insere({
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, DESTINO, "
        "HORIMETRO, KMINICIAL) SELECT 4, PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, "
        "DESTINO, HORIMETRO, KMINICIAL FROM VEICULO WHERE CODIGO = 1",
        "INSERT INTO VEICULO (CODIGO, PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, DESTINO, "
        "HORIMETRO, KMINICIAL, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA) SELECT 5, PLACA, CODIGO_TIPO_VEI, "
        "CODIGO_MARCA_VEI, MODELO, 2016, CHASSI, RENAVAM, DESTINO, HORIMETRO, KMINICIAL, BAIXADO, DTBAIXA, TPBAIXA, "
        "NOTAEXPBAIXA FROM VEICULO WHERE CODIGO = 2",
    });
    AcompMens_CVC(g);

    EXPECT_EQ(arquivo("CVC.CSV"),
              Linhas({"10;02;02003;ABC1D23;03;99;UNO, MILLEWAY;FIAT;UNO, MILLEWAY;2019;ABC1D23;9BD15802AB1234567;"
                      "00123456789; ;01;01",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45100;45421;02;70,63;440,10;GASOLINA COMUM;1",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45100;45100;08;4,00;1200,00;PNEU 175/70, ARO 13;1",
                      "20;02;02003;ABC1D23;2;02001;31;10012025;01;45421;45421;09;1,00;380,00;REVIS\xC3O DOS FREIOS;1",
                      "30;02;02003;ABC1D23;ESCOLA MUNICIPAL A;ZONA RURAL;1;1;07",
                      "30;02;02003;ABC1D23;ESCOLA MUNICIPAL A;ZONA URBANA;1;1;07",
                      "10;02;02001;OLD0A00;99;99;KOMBI; ;KOMBI; ;OLD0A00; ; ; ;01;01",
                      "10;02;02001;XYZ9K88;04;10;RETROESCAVADEIRA 416;CATERPILLAR;RETROESCAVADEIRA 416;2015;XYZ9K88; ; ;"
                      "CAT0416FXYZ123456789;01;01",
                      "30;02;02001;XYZ9K88;ESCOLA B;CENTRO;1;1;07",
                      "40;02;02001;XYZ9K88;04;LEIL\xC3O,P\xDA" "BLICO",
                      "10;02;02001;XYZ9K88;04;10;RETROESCAVADEIRA 416;CATERPILLAR;RETROESCAVADEIRA 416;2016;XYZ9K88; ; ;"
                      "CAT0416FXYZ123456789;01;01"}));
    // One line more than in the case where each plate is registered once.
    EXPECT_EQ(resultado().linhas, 11);
}

// For January, KMINICIAL 45000.4 becomes the start, written 45000, and requisition 5 (12 litres,
// 70,00, reading 45010) is the only fuel row. In March the start is 45100.
TEST_F(VeiculosTeste, QuilometragemInicialDeJaneiroEDosOutrosMeses) {
    insereFrota();
    // January starts from the vehicle's reading of the year, other months
    // from the lowest reading of the month
    const std::vector<std::pair<int, std::string>> casos = {
        {1, "20;02;02003;ABC1D23;2;02001;31;10012025;01;45000;45010;02;12,00;70,00;GASOLINA COMUM;1\r\n"},
        {3, "20;02;02003;ABC1D23;2;02001;31;10012025;01;45100;45421;02;70,63;440,10;GASOLINA COMUM;1\r\n"},
    };
    for (const auto& [m, linha] : casos) {
        SCOPED_TRACE(m);
        // mes changes the period before each run, and the same fleet rows serve both months.
        mes(m);
        AcompMens_CVC(g);
        const std::string cvc = arquivo("CVC.CSV");
        // Skips the vehicle's 10 line, which must come first. It then compares only as many
        // characters as the expected line, so the fuel line must be the first 20 record.
        const size_t inicio = cvc.find("\r\n") + 2;
        EXPECT_EQ(cvc.substr(inicio, linha.size()), linha);
    }
}

TEST_F(VeiculosTeste, SemNotasNemVeiculosSoEncerramento) {
    // Each pair holds a generator's address and its file. With no notes or vehicles, each must
    // write only the closing line and report SemRegistros.
    for (auto [gerador, nome] : {std::pair{&AcompMens_NTF, "NTF.CSV"}, std::pair{&AcompMens_CVC, "CVC.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), Linhas({"99;"}));
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(VeiculosTeste, ArquivosSoDeEncerramentoMesmoComEntidadeZero) {
    // An entity with code 0 must not make any of these generators write data lines or log
    // anything.
    insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (0, 'ENTIDADE ZERO')"});
    for (auto [gerador, nome] : {std::pair{&AcompMens_OBELAC, "OBELAC.CSV"}, std::pair{&AcompMens_AOB, "AOB.CSV"},
                                 std::pair{&AcompMens_DDC, "DDC.CSV"}, std::pair{&AcompMens_PARPPS, "PARPPS.CSV"},
                                 std::pair{&AcompMens_DCLRF, "DCLRF.CSV"}, std::pair{&AcompMens_CONSID, "CONSID.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        // The result names the file just written and counts its single closing line.
        EXPECT_EQ(resultado().arquivo, QString::fromLatin1(nome));
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), Linhas({"99;"}));
        EXPECT_EQ(resultado().linhas, 1);
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
