// OPS and AOP files: the payment orders of the month and their cancellations.
#include "MensalTeste.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

namespace {


// Each macro is the head of an insert whose values are joined on by string-literal concatenation,
// so every tuple written after it must list its values in this column order. The expected files
// join an allocation's ORGAO and UNIDADE into the unit field: '02' and '01' of allocation 10 give
// 02001, and '03' and '01' of allocation 12 give 03001. They also join FONGRUPO with FONCODIGO
// into the source, so '1' and '02' give 102.
#define DESDIS "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, RPROC, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES "
// PKEMPA ties a 'DA' row to the commitment it undoes, as 501 points at 500 in the cancellation
// test. TPEM ('OR', 'EX' or 'DA') together with the allocation decides the payment kind on the
// "11" line. PRODU is the text a "10" line shows when its order has none.
#define DESPES                                                                                                  \
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, EMPRESA, DATAE, DTPAG, TPEM, FICHA, CODIF, VADEM, VAPAG, PRODU, " \
    "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES "
// NUMSUB here is the settlement's number, which a sub-payment's NUMLIQ names. Commitment 200 has
// settlements 1 and 2, and its only sub-payment pays settlement 2, so its "11" line carries 2 and
// 15012025.
#define LIQ "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES "
// A sub-payment with NUMSUBA set undoes the sub-payment of that number. For example (500, 3, 2, 2)
// cancels sub-payment 2, which order 5001 paid, so the cancelling order 5002 is reported against
// order number 22.
#define SUB "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ) VALUES "
// ORDPG keys the order within the suite and is the second field of its "11", "12" and "13" lines,
// while ORDPGSEQ is the number the "10" line shows. COMP 'S' marks the order confirmed. Orders
// with 'N' or a value of zero stay out of OPS.
#define ORDEM "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DTPAG, DATAE, VALOR, COMP, PRODU) VALUES "
// Links an order to each sub-payment it pays. Order 3000 has three such rows, one per commitment,
// and so gets three "11" lines.
#define SUBORD "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES "
// Splits an order over bank accounts and documents. In the expected files TIPODOCFINAN 2 shows as
// 01, 6 as 02 and 5 as 03, and CHEQN is copied unchanged, blanks included. Rows sharing document
// and account add up: 300 and 100 under '77' give one line of 400,00.
#define RATEIO                                                                                                   \
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, ORDPGSEQ, DTLAN, NEMPG, PKEMP, NUMSUB, VALOR, EMPRESA, CONTA, " \
    "TIPODOCFINAN, CHEQN) VALUES "
// FICHA names an allocation whose FICHA_EXTRA leads through EXTRA to a TIPO_EXTRA row. Rows with
// COMP 'N' or a value of zero are left out. Values of the same kind add up across sub-payments and
// across commitments of one order.
#define RETENCAO "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES "

// Entities, creditors, allocations, bank accounts and the extra-budgetary
// accounts the withholdings go to.
const std::vector<const char*> kCadastros = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, NOME_TESOU, CPF_TESOU) VALUES "
    "(1, 'PREFEITURA MUNICIPAL', '02', 'TESOUREIRO', '529.982.247-25')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', '01')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '39', '00', '33903900')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '1', '90', '11', '00', '31901100')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, '02', '12.345.678/0001-95', 'CONSTRUTORA ALFA LTDA')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, '01', '111.444.777-35', 'JOSÉ DA SILVA')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, '01', NULL, 'FORNECEDOR SEM DOCUMENTO')",
    DESDIS "(10, 1, '02', '02', '01', 'N', '331', NULL, '1', '00', NULL)",
    // without source of funds
    DESDIS "(11, 1, '02', '02', '02', 'N', '331', NULL, NULL, NULL, NULL)",
    // prior-year payables not processed
    DESDIS "(12, 1, '02', '03', '01', 'N', '321102', 'N', '1', '02', NULL)",
    DESDIS "(13, 1, '02', '03', '01', 'S', '321101', 'N', '1', '02', NULL)",
    DESDIS "(20, 2, '01', '01', '01', 'N', '331', NULL, '1', '00', NULL)",
    DESDIS "(21, 1, '02', '02', '01', 'S', '331', NULL, '1', '00', NULL)",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BANCO, AGENCIA, CONTAC, FONGRUPO, FONCODIGO) VALUES "
    "(1, 1, '311201', '001', '1234-5', '12345-6', '1', '00')",
    // an account of another entity, and the cash
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BANCO, AGENCIA, CONTAC, FONGRUPO, FONCODIGO) VALUES "
    "(2, 2, '311202', '104', '0001', '999-1', '1', '02')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, FONGRUPO, FONCODIGO) VALUES (3, 1, '311101', '1', '00')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (1, 1, 1, 1, 'INSS')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (2, 1, 2, 1, 'RPPS')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (3, 1, 3, 1, 'IRRF')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (4, 1, 4, 1, 'ISS')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (5, 1, 4, 2, 'ISSQN')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES "
    "(6, 1, 5, 1, 'PENSÃO ALIMENTÍCIA; JUDICIAL DE SERVIDORES MUNICIPAIS EFETIVOS')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (7, 1, 6, 1, NULL)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (601, 1, 1)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (602, 1, 2)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (603, 1, 3)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (604, 1, 4)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (605, 1, 5)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (606, 1, 6)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (607, 1, 7)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (608, 1, NULL)",
    DESDIS "(501, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 601)",
    DESDIS "(502, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 602)",
    DESDIS "(503, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 603)",
    DESDIS "(504, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 604)",
    DESDIS "(505, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 605)",
    DESDIS "(506, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 606)",
    DESDIS "(507, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 607)",
    DESDIS "(508, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 608)",
    DESDIS "(509, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', NULL)",
};

// January of 2025 over the registers above.
class PagamentosTeste : public MensalTeste {
protected:
    // Each test starts from the kCadastros registers and month 1, with the CTB codes loaded after
    // the month is set. A test needing another month calls mes again itself, as the empty-file
    // test does with mes(3).
    PagamentosTeste() {
        insere(kCadastros);
        mes(1);
        // as the run does before the monthly files
        CarregaCodigosCTB(g);
    }
};

// Lines of the order with two documents and two withholdings, preceded by
// rows of the month that the file leaves out.
const std::vector<const char*> kOrdemComDoisDocumentos = {
    DESPES "(100, NULL, 15, 1, '2025-01-05', NULL, 'OR', 10, 1, 1000, NULL, 'SERVIÇOS DE MANUTENÇÃO', '3', '3', '90', '39', '00')",
    LIQ "(100, 1, '2025-01-10', 1000)",
    SUB "(100, 1, NULL, 1)",
    // numbered 7 for the court, 1000 inside the suite
    ORDEM "(1000, 7, '2025-01-20', '2025-01-20', 1000, 'S', 'PAGAMENTO; NF 12\r\nMANUTENÇÃO')",
    SUBORD "(1000, 100, 1)",
    RATEIO "(1000, 7, '2025-01-20', 15, 100, 1, 600, 1, 1, 2, '850001')",
    RATEIO "(1000, 7, '2025-01-20', 15, 100, 1, 400, 1, 1, 6, '  ')",
    RETENCAO "(100, 1, 501, 110, 'S')",
    RETENCAO "(100, 1, 505, 50, 'S')",
    // left out: not confirmed, zero, not the withholding's confirmation
    RETENCAO "(100, 1, 502, 0, 'S')",
    RETENCAO "(100, 1, 503, 9, 'N')",
    // left out: another month, another entity, paid from the cash, an order
    // not confirmed, a value that is not positive, an extra-budgetary sheet
    DESPES "(101, NULL, 16, 1, '2025-01-05', NULL, 'OR', 10, 1, 50, NULL, 'OUTRO', '3', '3', '90', '39', '00')",
    LIQ "(101, 1, '2025-01-06', 50)",
    SUB "(101, 1, NULL, 1)",
    ORDEM "(1001, 8, '2025-02-03', '2025-02-03', 50, 'S', 'FEVEREIRO')",
    RATEIO "(1001, 8, '2025-02-03', 16, 101, 1, 50, 1, 1, 2, '1')",
    DESPES "(102, NULL, 17, 2, '2025-01-05', NULL, 'OR', 20, 1, 50, NULL, 'CÂMARA', '3', '3', '90', '39', '00')",
    ORDEM "(1002, 9, '2025-01-21', '2025-01-21', 50, 'S', 'DA CÂMARA')",
    RATEIO "(1002, 9, '2025-01-21', 17, 102, 1, 50, 2, 2, 2, '2')",
    ORDEM "(1003, 10, '2025-01-21', '2025-01-21', 50, 'S', 'NO CAIXA')",
    RATEIO "(1003, 10, '2025-01-21', 16, 101, 1, 50, 1, 3, 2, '3')",
    ORDEM "(1004, 11, '2025-01-21', '2025-01-21', 50, 'N', 'NÃO CONFIRMADA')",
    RATEIO "(1004, 11, '2025-01-21', 16, 101, 1, 50, 1, 1, 2, '4')",
    ORDEM "(1005, 12, '2025-01-21', '2025-01-21', 0, 'S', 'ZERADA')",
    RATEIO "(1005, 12, '2025-01-21', 16, 101, 1, 0, 1, 1, 2, '5')",
    DESPES "(103, NULL, 18, 1, '2025-01-05', NULL, 'OR', 21, 1, 50, NULL, 'EXTRA', '3', '3', '90', '39', '00')",
    ORDEM "(1006, 13, '2025-01-21', '2025-01-21', 50, 'S', 'EXTRA')",
    RATEIO "(1006, 13, '2025-01-21', 18, 103, 1, 50, 1, 1, 2, '6')",
};

// The order's "10" and "11" once, both documents, then the two withholdings
// once; a document of a typed kind without number is logged on its line.
TEST_F(PagamentosTeste, OpsOrdemComDoisDocumentosEDuasRetencoes) {
    // Besides the order with two documents, this loads orders that none may reach the file: one of
    // February, one of the other entity, one paid from the cash account, one not confirmed, one of
    // value zero, and one on allocation 21, whose EXTRA is 'S'.
    insere(kOrdemComDoisDocumentos);
    AcompMens_OPS(g);

    // Traced: ORDPGSEQ 7 is the number on "10", while ORDPG 1000 leads the other lines, and
    // '2025-01-20' becomes 20012025. The text's ';' becomes ',', its CR LF is dropped, and Ç and Ã
    // are written as Latin-1 bytes. The treasurer's CPF keeps only digits. Allocations 501 and 505
    // give INSS 110,00 and ISSQN 50,00, coded 0001 and 0004 from each type's sub-type padded to
    // four digits.
    EXPECT_EQ(arquivo("OPS.CSV"),
              Linhas({
                  "10;02;02001;7;20012025;1000,00;PAGAMENTO, NF 12MANUTEN\xC7\xC3O;52998224725",
                  "11;1000;02001;7;20012025;1;15;05012025;1;10012025;100;1000,00;1;12345678000195; ; ;",
                  "12;1000;02;  ;00112345601;100;20012025;400,00",
                  "12;1000;01;850001;00112345601;100;20012025;600,00",
                  "13;1000;0001;INSS;110,00",
                  "13;1000;0004;ISSQN;50,00",
              }));
    // The document of type 6 with number '  ' is the file's third line. The log names that line,
    // the order number 7 and commitment 15, not ORDPG 1000.
    EXPECT_EQ(log(), QStringList{QStringLiteral("ERRO|OPS|3|Nº DE DOCUMENTO DA OP: 7 DO EMPENHO: 15|NÃO INFORMADO.|"
                                                "INFORMAR EM: MÓDULO CONTAS - ORDEM DE PAGAMENTO")});
    // Six lines are written and the error is counted once. The status is singular here and plural
    // with two errors, as the deleted-type test expects.
    EXPECT_EQ(resultado().linhas, 6);
    EXPECT_EQ(resultado().status, QStringLiteral("1 REGISTRO COM ERRO!"));
}

// A commitment settled twice and paid once gives one "10"/"11", with the
// settlement the sub-payment pays.
TEST_F(PagamentosTeste, OpsEmpenhoComDuasLiquidacoesPagoUmaVez) {
    // Commitment 200 is worth 900 over settlements of 400 and 500, but only sub-payment 1 is paid,
    // and it points at settlement 2. Because the order's text is NULL, the "10" line falls back on
    // the commitment's PRODU 'MATERIAL'.
    insere({
        DESPES "(200, NULL, 25, 1, '2025-01-02', NULL, 'OR', 10, 2, 900, NULL, 'MATERIAL', '3', '3', '90', '39', '00')",
        LIQ "(200, 1, '2025-01-03', 400)",
        LIQ "(200, 2, '2025-01-15', 500)",
        SUB "(200, 1, NULL, 2)",
        ORDEM "(2000, 30, '2025-01-16', '2025-01-16', 500, 'S', NULL)",
        SUBORD "(2000, 200, 1)",
        RATEIO "(2000, 30, '2025-01-16', 25, 200, 1, 500, 1, 1, 5, 'TED 1')",
    });
    AcompMens_OPS(g);

    // without the order's own text, the commitment's
    EXPECT_EQ(arquivo("OPS.CSV"), Linhas({
                                      "10;02;02001;30;16012025;500,00;MATERIAL;52998224725",
                                      "11;2000;02001;30;16012025;1;25;02012025;2;15012025;100;500,00;2;11144477735; ; ;",
                                      "12;2000;03;TED 1;00112345601;100;16012025;500,00",
                                  }));
    // Creditor 2 has a CPF and its CODTIP '01' shows as 2 on "11", while CODTIP '02' elsewhere
    // shows as 1. Document type 5 with number 'TED 1' is complete, so nothing is logged.
    EXPECT_TRUE(log().isEmpty());
}

// One order paying two commitments: the order's total on "10", one "11"
// per commitment with its checks logged on its own line, documents and
// withholdings once. A payable not processed names the organ and unit; a
// bank account outside the entity's gets the code "0".
TEST_F(PagamentosTeste, OpsOrdemQuePagaDoisEmpenhos) {
    // Order 3000 carries 1100 over three commitments: 31 (300 on allocation 10), 32 (700 on
    // allocation 11, which has no source) and 33 (100, an 'EX' on allocation 12). Creditor 3 of
    // commitments 31 and 32 has neither CPF nor CNPJ, so its document field stays blank.
    insere({
        DESPES "(300, NULL, 31, 1, '2025-01-02', NULL, 'OR', 10, 3, 300, NULL, 'SERVIÇO', '3', '3', '90', '39', '00')",
        DESPES "(301, NULL, 32, 1, '2025-01-02', NULL, 'OR', 11, 3, 700, NULL, 'FOLHA', '3', '1', '90', '11', '00')",
        DESPES "(302, NULL, 33, 1, '2024-12-02', NULL, 'EX', 12, 1, 100, NULL, 'RESTO', '3', '3', '90', '39', '00')",
        LIQ "(300, 1, '2025-01-04', 300)",
        LIQ "(301, 1, '2025-01-05', 700)",
        LIQ "(302, 1, '2024-12-10', 100)",
        SUB "(300, 1, NULL, 1)",
        SUB "(301, 1, NULL, 1)",
        SUB "(302, 1, NULL, 1)",
        ORDEM "(3000, 40, '2025-01-30', '2025-01-30', 1100, 'S', 'FOLHA E SERVIÇOS')",
        SUBORD "(3000, 300, 1)",
        SUBORD "(3000, 301, 1)",
        SUBORD "(3000, 302, 1)",
        RATEIO "(3000, 40, '2025-01-30', 31, 300, 1, 300, 1, 1, 2, '77')",
        RATEIO "(3000, 40, '2025-01-30', 32, 301, 1, 700, 1, 2, 2, '78')",
        RATEIO "(3000, 40, '2025-01-30', 33, 302, 1, 100, 1, 1, 2, '77')",
        RETENCAO "(300, 1, 503, 30, 'S')",
        RETENCAO "(301, 1, 503, 70, 'S')",
    });
    AcompMens_OPS(g);

    // Traced: '77' sums 300 and 100 into 400,00 on account 1. '78' is paid from account 2 of
    // entity 2, so its bank becomes 0 with source 102. IRRF of 30 and 70 through allocation 503
    // becomes one line of 100,00. Allocation 11 leaves the "11" source blank, and commitment 33
    // gets kind 5 with organ 02 and unit 03001.
    EXPECT_EQ(arquivo("OPS.CSV"),
              Linhas({
                  "10;02;02001;40;30012025;1100,00;FOLHA E SERVI\xC7OS;52998224725",
                  "11;3000;02001;40;30012025;1;31;02012025;1;04012025;100;300,00;2; ; ; ;",
                  "11;3000;02002;40;30012025;1;32;02012025;1;05012025; ;700,00;2; ; ; ;",
                  "11;3000;03001;40;30012025;5;33;02122024;1;10122024;102;100,00;1;12345678000195;02;03001;",
                  "12;3000;01;77;00112345601;100;30012025;400,00",
                  "12;3000;01;78;0;102;30012025;700,00",
                  "13;3000;0003;IRRF;100,00",
              }));
    // The header and the resolution text are shared by two of the three expected entries, only one
    // of which also names the creditor.
    const QString fonte = QStringLiteral("ERRO|OPS|3|FONTE DE RECURSO DO EMPENHO : 32");
    // the source is the allocation's: the log names it and where it is kept
    const QString resolverFonte = QStringLiteral(
        "INFORMAR EM: MÓDULO CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO: A FICHA DO EMPENHO 32 DEVE TER A FONTE DE RECURSO "
        "INFORMADA.");
    // Joining both lists into one std::string makes a mismatch print every entry in full, while
    // the comparison still fixes their order and count.
    EXPECT_EQ(log().join(QLatin1Char('\n')).toStdString(),
              QStringList({
                  QStringLiteral("ERRO|OPS|1|FORNECEDOR: FORNECEDOR SEM DOCUMENTO DO EMPENHO: 31 DE 02/01/2025|"
                                 "NÃO ESTÁ DEFINIDO COM CPF OU CNPJ.|VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."),
                  fonte + QStringLiteral(" DO FORNECEDOR: FORNECEDOR SEM DOCUMENTO|NÃO INFORMADO.|") + resolverFonte,
                  fonte + QStringLiteral("|NÃO INFORMADO.|") + resolverFonte,
              })
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

// Every kind of withholding: the court's four by description, the sub-type
// code otherwise, "9999" without description or type.
TEST_F(PagamentosTeste, OpsTiposDeRetencao) {
    // Puts one withholding on each of allocations 501 to 509, with values 1 to 9. A tenth, of 10,
    // sits on the second sub-payment, which the same order pays from a second RATEIO row under
    // document '90'.
    insere({
        DESPES "(400, NULL, 41, 1, '2025-01-02', NULL, 'OR', 10, 1, 5000, NULL, 'OBRA', '3', '3', '90', '39', '00')",
        LIQ "(400, 1, '2025-01-03', 5000)",
        SUB "(400, 1, NULL, 1)",
        SUB "(400, 2, NULL, 1)",
        ORDEM "(4000, 50, '2025-01-31', '2025-01-31', 5000, 'S', 'OBRA')",
        SUBORD "(4000, 400, 1)",
        SUBORD "(4000, 400, 2)",
        RATEIO "(4000, 50, '2025-01-31', 41, 400, 1, 3000, 1, 1, 2, '90')",
        RATEIO "(4000, 50, '2025-01-31', 41, 400, 2, 2000, 1, 1, 2, '90')",
        RETENCAO "(400, 1, 501, 1, 'S')",
        RETENCAO "(400, 1, 502, 2, 'S')",
        RETENCAO "(400, 1, 503, 3, 'S')",
        RETENCAO "(400, 1, 504, 4, 'S')",
        RETENCAO "(400, 1, 505, 5, 'S')",
        RETENCAO "(400, 1, 506, 6, 'S')",
        RETENCAO "(400, 1, 507, 7, 'S')",
        RETENCAO "(400, 1, 508, 8, 'S')",
        RETENCAO "(400, 1, 509, 9, 'S')",
        // the second sub-payment's INSS adds to the first's
        RETENCAO "(400, 2, 501, 10, 'S')",
    });
    AcompMens_OPS(g);

    // Traced: INSS is 1 + 10 = 11,00, and ISS and ISSQN share code 0004 because both sub-types are
    // 4. The pension description has ';' turned into ',' and is cut to 50 characters. 9999 gathers
    // 507 (type without description), 508 (extra without type) and 509 (no extra): 7 + 8 + 9 =
    // 24,00. The literal breaks after \xCD so the hex escape does not absorb the following C.
    EXPECT_EQ(arquivo("OPS.CSV"), Linhas({
                                      "10;02;02001;50;31012025;5000,00;OBRA;52998224725",
                                      "11;4000;02001;50;31012025;1;41;02012025;1;03012025;100;5000,00;1;12345678000195; ; ;",
                                      "12;4000;01;90;00112345601;100;31012025;5000,00",
                                      "13;4000;0001;INSS;11,00",
                                      "13;4000;0002;RPPS;2,00",
                                      "13;4000;0003;IRRF;3,00",
                                      "13;4000;0004;ISS;4,00",
                                      "13;4000;0004;ISSQN;5,00",
                                      "13;4000;0005;PENS\xC3O ALIMENT\xCD" "CIA, JUDICIAL DE SERVIDORES MUNICIP;6,00",
                                      "13;4000;9999; ;24,00",
                                  }));
    // A type without description, an extra without type and an allocation without extra all go to
    // 9999 without any error.
    EXPECT_TRUE(log().isEmpty());
}

// Accounts whose type was deleted after they were linked to it: their
// withholdings count as without type ("9999", no description) on the line
// of the order, and the log names each account and the type it points to
// at that line.
TEST_F(PagamentosTeste, OpsRetencaoDeFichaCujoTipoFoiExcluido) {
    // Extras 609 and 610 point at types 99 and 98, which TIPO_EXTRA lacks. With 507's 7 they add
    // 770 + 30 + 7 = 807,00 on the 9999 line, the file's fifth, and only 609 and 610 are logged.
    insere({
        "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (609, 1, 99)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, COD_TIPOEXTRA) VALUES (610, 1, 98)",
        DESDIS "(510, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 609)",
        DESDIS "(511, 1, '02', '02', '01', 'X', '218810', NULL, '1', '00', 610)",
        DESPES "(500, NULL, 51, 1, '2025-01-02', NULL, 'OR', 10, 1, 7000, NULL, 'FOLHA', '3', '3', '90', '39', '00')",
        LIQ "(500, 1, '2025-01-03', 7000)",
        SUB "(500, 1, NULL, 1)",
        ORDEM "(5001, 60, '2025-01-31', '2025-01-31', 7000, 'S', 'FOLHA')",
        SUBORD "(5001, 500, 1)",
        RATEIO "(5001, 60, '2025-01-31', 51, 500, 1, 7000, 1, 1, 2, '91')",
        RETENCAO "(500, 1, 501, 110, 'S')",
        RETENCAO "(500, 1, 510, 770, 'S')",
        RETENCAO "(500, 1, 511, 30, 'S')",
        // a type without description: the same line, not an error
        RETENCAO "(500, 1, 507, 7, 'S')",
    });
    AcompMens_OPS(g);

    EXPECT_EQ(arquivo("OPS.CSV"), Linhas({
                                      "10;02;02001;60;31012025;7000,00;FOLHA;52998224725",
                                      "11;5001;02001;60;31012025;1;51;02012025;1;03012025;100;7000,00;1;12345678000195; ; ;",
                                      "12;5001;01;91;00112345601;100;31012025;7000,00",
                                      "13;5001;0001;INSS;110,00",
                                      "13;5001;9999; ;807,00",
                                  }));
    const QString resolver = QStringLiteral(
        "INFORMAR EM CONFIGURAÇÕES - EXTRAS ORÇAMENTÁRIAS: VINCULE A FICHA A UM TIPO DE LANÇAMENTO CADASTRADO.");
    EXPECT_EQ(log(), QStringList({QStringLiteral("ERRO|OPS|5|TIPO DE LANÇAMENTO DA FICHA EXTRA: 609 DA RETENÇÃO DA OP: 60|"
                                                 "O TIPO 99 VINCULADO À FICHA NÃO EXISTE NO CADASTRO DE TIPOS.|") + resolver,
                                  QStringLiteral("ERRO|OPS|5|TIPO DE LANÇAMENTO DA FICHA EXTRA: 610 DA RETENÇÃO DA OP: 60|"
                                                 "O TIPO 98 VINCULADO À FICHA NÃO EXISTE NO CADASTRO DE TIPOS.|") + resolver}));
    // Each of the two logged accounts counts as one error.
    EXPECT_EQ(resultado().status, QStringLiteral("2 REGISTROS COM ERROS!"));
}

// The kind of payment by element, commitment type and allocation, first
// match winning; only a payable not processed names the organ and unit.
TEST_F(PagamentosTeste, OpsTipoDaOrdemDePagamento) {
    // One payment per row: its allocation, commitment type and element, then what its "10" and
    // "11" lines are expected to show. These are the unit, the source, the payment kind, and the
    // organ and unit pair, which only row 6 fills.
    struct Caso {
        int ficha;
        const char* tpem;
        const char* elemento;
        const char* unidade;
        const char* fonte;
        const char* tipo;
        const char* orgaoUnidade;
    };
    // Rows 2 and 3 share element 71 and give kind 2 on both allocations, while allocation 15 with
    // 'EX' and element 39 gives 4, so the element is tested first. Row 6 is allocation 12 with
    // 'OR' yet still gives kind 5 and 02;03001.
    const Caso casos[] = {
        {14, "OR", "39", "04001", "100", "1", " ; "},
        {14, "OR", "71", "04001", "100", "2", " ; "},
        {15, "OR", "71", "04001", "101", "2", " ; "},  // the element goes first
        {14, "EX", "39", "04001", "100", "3", " ; "},
        {15, "EX", "39", "04001", "101", "4", " ; "},
        {12, "OR", "39", "03001", "102", "5", "02;03001"},
    };
    // Allocation 14 is ordinary with source 100. Allocation 15 has BALCO 321103, RPROC 'S' and
    // source 101.
    insere({
        DESDIS "(14, 1, '02', '04', '01', 'N', '331', NULL, '1', '00', NULL)",
        DESDIS "(15, 1, '02', '04', '01', 'N', '321103', 'S', '1', '01', NULL)",
    });
    std::string esperado;
    int n = 0;
    for (const Caso& c : casos) {
        ++n;
        const QString i = QString::number(n);
        // Case n gets commitment 800 + n, order 8000 + n and number 60 + n, the number serving as
        // both commitment number and order number. Case 1 thus writes commitment 801, order 8001
        // and number 61.
        const QString pkemp = QString::number(800 + n), ordem = QString::number(8000 + n), numero = QString::number(60 + n);
        // The RATEIO statement repeats %2, and QString::arg fills every occurrence, so the split's
        // NEMPG equals the order number.
        for (const QString& sql : {
                 QStringLiteral(DESPES "(%1, NULL, %2, 1, '2025-01-02', NULL, '%3', %4, 1, 10, NULL, 'CASO %5', '3', '3', "
                                       "'90', '%6', '00')")
                     .arg(pkemp, numero, QLatin1String(c.tpem), QString::number(c.ficha), i, QLatin1String(c.elemento)),
                 QStringLiteral(LIQ "(%1, 1, '2025-01-03', 10)").arg(pkemp),
                 QStringLiteral(SUB "(%1, 1, NULL, 1)").arg(pkemp),
                 QStringLiteral(ORDEM "(%1, %2, '2025-01-15', '2025-01-15', 10, 'S', NULL)").arg(ordem, numero),
                 QStringLiteral(RATEIO "(%1, %2, '2025-01-15', %2, %3, 1, 10, 1, 1, 2, '%4')").arg(ordem, numero, pkemp, i),
             })
            instalacao.executa(sql);
        // Each case appends its "10", "11" and "12" lines, so the file must list the orders in
        // case order. The c_str pointers stay valid because their temporaries live until the whole
        // expression ends.
        esperado += Linhas({
            QStringLiteral("10;02;%1;%2;15012025;10,00;CASO %3;52998224725").arg(QLatin1String(c.unidade), numero, i).toStdString().c_str(),
            QStringLiteral("11;%1;%2;%3;15012025;%4;%3;02012025;1;03012025;%5;10,00;1;12345678000195;%6;")
                .arg(ordem, QLatin1String(c.unidade), numero, QLatin1String(c.tipo), QLatin1String(c.fonte),
                     QLatin1String(c.orgaoUnidade))
                .toStdString()
                .c_str(),
            QStringLiteral("12;%1;01;%2;00112345601;100;15012025;10,00").arg(ordem, i).toStdString().c_str(),
        });
    }
    AcompMens_OPS(g);
    // One comparison checks all six payments in a single file.
    EXPECT_EQ(arquivo("OPS.CSV"), esperado);
    EXPECT_TRUE(log().isEmpty());
}

// No payment in the month: a file without any line.
TEST_F(PagamentosTeste, OpsSemPagamentoArquivoVazio) {
    // In March no fixture row falls in the month. Unlike AOP, OPS then writes no closing line, so
    // the file is empty and the run still finishes.
    mes(3);
    insere(kOrdemComDoisDocumentos);
    AcompMens_OPS(g);
    EXPECT_EQ(arquivo("OPS.CSV"), "");
    EXPECT_TRUE(resultado().finalizado);
    EXPECT_TRUE(log().isEmpty());
}

// A commitment paid in two orders and settled twice, with a cancellation of
// each kind: an order of negative value names the order of the cancelled
// sub-payment by the number the court received; a 'DA' cancellation gives one
// line with its own amount, on the latest payment, with a warning, and a
// code of its own.
TEST_F(PagamentosTeste, AopAnulacoesDosDoisTipos) {
    // Commitment 500 (number 50) is paid by order 21 for settlement 1 and by order 22 for
    // settlement 2. Order 23 cancels sub-payment 2, and the 'DA' row 501 takes back 100 without
    // naming a payment. Commitment 600 on allocation 13 is paid by order 31 and cancelled by order
    // 32. The remaining rows fall outside the month, are not confirmed or belong to entity 2.
    insere({
        DESPES "(500, NULL, 50, 1, '2025-01-03', '2025-01-13', 'OR', 10, 1, 500, 500, 'SERVIÇO', '3', '3', '90', '39', '00')",
        LIQ "(500, 1, '2025-01-05', 300)",
        LIQ "(500, 2, '2025-01-12', 200)",
        SUB "(500, 1, NULL, 1)",
        SUB "(500, 2, NULL, 2)",
        ORDEM "(5000, 21, '2025-01-06', '2025-01-06', 300, 'S', NULL)",
        ORDEM "(5001, 22, '2025-01-13', '2025-01-13', 200, 'S', NULL)",
        SUBORD "(5000, 500, 1)",
        SUBORD "(5001, 500, 2)",
        // the order 5001 is cancelled by the order 5002
        SUB "(500, 3, 2, 2)",
        ORDEM "(5002, 23, '2025-01-20', '2025-01-20', -200, 'S', NULL)",
        SUBORD "(5002, 500, 3)",
        // then part of the commitment's payment is undone
        DESPES "(501, 500, 51, 1, '2025-01-28', '2025-01-28', 'DA', 10, 1, -100, -100, 'ESTORNO', '3', '3', '90', '39', '00')",
        // a prior-year payable not processed, paid and cancelled
        DESPES "(600, NULL, 60, 1, '2024-11-03', NULL, 'EX', 13, 1, 80, NULL, 'RESTO', '3', '3', '90', '39', '00')",
        LIQ "(600, 1, '2024-11-05', 80)",
        SUB "(600, 1, NULL, 1)",
        SUB "(600, 2, 1, 1)",
        ORDEM "(6000, 31, '2025-01-07', '2025-01-07', 80, 'S', NULL)",
        ORDEM "(6001, 32, '2025-01-09', '2025-01-09', -80, 'S', NULL)",
        SUBORD "(6000, 600, 1)",
        SUBORD "(6001, 600, 2)",
        // left out: another month, not confirmed, another entity
        ORDEM "(6002, 33, '2025-02-09', '2025-02-09', -10, 'S', NULL)",
        SUBORD "(6002, 600, 2)",
        ORDEM "(6003, 34, '2025-01-09', '2025-01-09', -10, 'N', NULL)",
        SUBORD "(6003, 600, 2)",
        DESPES "(700, NULL, 70, 2, '2025-01-03', NULL, 'OR', 20, 1, 10, NULL, 'CÂMARA', '3', '3', '90', '39', '00')",
        LIQ "(700, 1, '2025-01-05', 10)",
        SUB "(700, 1, NULL, 1)",
        ORDEM "(7000, 35, '2025-01-09', '2025-01-09', -10, 'S', NULL)",
        SUBORD "(7000, 700, 1)",
        DESPES "(701, 700, 71, 2, '2025-01-28', '2025-01-28', 'DA', 20, 1, -5, -5, 'CÂMARA', '3', '3', '90', '39', '00')",
    });
    AcompMens_AOP(g);

    // Traced: the first cancellation takes the commitment's own code 500 and shows cancelled order
    // 22 of 13012025 with order 23 of 20012025. The 'DA' gets 500 × 100 + 2 = 50002, sits on the
    // latest payment (order 22, settlement 2) and keeps its own -100,00. Order 31's cancellation
    // carries kind 5 and 02;03001.
    EXPECT_EQ(arquivo("AOP.CSV"), Linhas({
                                      "10;500;02;02001;22;13012025;23;20012025;-200,00",
                                      "11;500;1;50;03012025;2;12012025;100;-200,00; ;",
                                      "10;50002;02;02001;22;13012025;2;28012025;-100,00",
                                      "11;50002;1;50;03012025;2;12012025;100;-100,00; ;",
                                      "10;600;02;03001;31;07012025;32;09012025;-80,00",
                                      "11;600;5;60;03112024;1;05112024;102;-80,00;02;03001",
                                  }));
    EXPECT_EQ(log(), QStringList{QStringLiteral(
                         "ADVERTENCIA|AOP|3|ORDEM DE PAGAMENTO ANULADA DO EMPENHO: 50|NÃO IDENTIFICADA: HÁ 2 "
                         "PAGAMENTOS QUE A ANULAÇÃO PODE DESFAZER. INFORMADA A OP: 22 DA LIQUIDAÇÃO: 2.|VERIFICAR EM: "
                         "MÓDULO CONTAS - ORDEM DE PAGAMENTO")});
    EXPECT_EQ(resultado().status, QStringLiteral("COM ADVERTÊNCIA!"));
}

// An order cancelled twice in the month: each cancellation has its own code
// and its "11" under it. The first keeps the commitment's code; the second
// would take 80002, which another commitment cancelled in the month has, so
// it takes 80003.
TEST_F(PagamentosTeste, AopOrdemAnuladaDuasVezesCadaAnulacaoComSeuCodigo) {
    // Order 41 is cancelled by order 42 (-100) and order 43 (-50). Commitment 80002 is chosen so
    // that its own code equals the second cancellation's code 800 × 100 + 2.
    insere({
        DESPES "(800, NULL, 80, 1, '2025-01-03', NULL, 'OR', 10, 1, 300, NULL, 'SERVIÇO', '3', '3', '90', '39', '00')",
        LIQ "(800, 1, '2025-01-05', 300)",
        SUB "(800, 1, NULL, 1)",
        ORDEM "(8000, 41, '2025-01-06', '2025-01-06', 300, 'S', NULL)",
        SUBORD "(8000, 800, 1)",
        SUB "(800, 2, 1, 1)",
        ORDEM "(8001, 42, '2025-01-10', '2025-01-10', -100, 'S', NULL)",
        SUBORD "(8001, 800, 2)",
        SUB "(800, 3, 1, 1)",
        ORDEM "(8002, 43, '2025-01-15', '2025-01-15', -50, 'S', NULL)",
        SUBORD "(8002, 800, 3)",
        DESPES "(80002, NULL, 81, 1, '2025-01-04', NULL, 'OR', 10, 1, 30, NULL, 'OUTRO', '3', '3', '90', '39', '00')",
        LIQ "(80002, 1, '2025-01-05', 30)",
        SUB "(80002, 1, NULL, 1)",
        ORDEM "(8003, 44, '2025-01-07', '2025-01-07', 30, 'S', NULL)",
        SUBORD "(8003, 80002, 1)",
        SUB "(80002, 2, 1, 1)",
        ORDEM "(8004, 45, '2025-01-20', '2025-01-20', -30, 'S', NULL)",
        SUBORD "(8004, 80002, 2)",
    });
    AcompMens_AOP(g);

    // Traced: 800 keeps code 800 for order 42. Commitment 80002 is cancelled in the month and
    // already holds 80002, so order 43 goes to 80003, while 80002 keeps its own code.
    EXPECT_EQ(arquivo("AOP.CSV"), Linhas({
                                      "10;800;02;02001;41;06012025;42;10012025;-100,00",
                                      "11;800;1;80;03012025;1;05012025;100;-100,00; ;",
                                      "10;80003;02;02001;41;06012025;43;15012025;-50,00",
                                      "11;80003;1;80;03012025;1;05012025;100;-50,00; ;",
                                      "10;80002;02;02001;44;07012025;45;20012025;-30,00",
                                      "11;80002;1;81;04012025;1;05012025;100;-30,00; ;",
                                  }));
    EXPECT_TRUE(log().isEmpty());
}

// No cancellation in the month: the closing line alone.
TEST_F(PagamentosTeste, AopSemAnulacaoSoEncerramento) {
    // The fixture holds no negative order and no 'DA' row, yet the AOP file still gets its closing
    // record 99;.
    insere(kOrdemComDoisDocumentos);
    AcompMens_AOP(g);
    EXPECT_EQ(arquivo("AOP.CSV"), Linhas({"99;"}));
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
