// EXT and AEX files: the extra-budgetary allocations and their cancellations.
#include "MensalTeste.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

namespace {

using ExtraTeste = MensalTeste;

#define DESDIS_EXTRA                                                                                     \
    "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, TIPOLANCAMENTO, " \
    "SUBTIPO, DESDOBRASUBTIPO, DESCEXTRAORC) VALUES "

const std::vector<const char*> kAlocacoes = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', '02')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', '01')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (1, 1, 1, 1, 'INSS')",
    "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (2, 4, 2, 0, 'FUNDEB')",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, DESCRICAO, COD_TIPOEXTRA) VALUES (101, 1, 'INSS RETIDO', 1)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, DESCRICAO, COD_TIPOEXTRA) VALUES (102, 1, 'REPASSE FUNDEB', 2)",
    // an account without type, one whose type is gone, one of another entity
    "INSERT INTO EXTRA (EXTRA, EMPRESA, DESCRICAO, COD_TIPOEXTRA) VALUES (103, 1, 'SEM TIPO', NULL)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, DESCRICAO, COD_TIPOEXTRA) VALUES (104, 1, 'TIPO APAGADO', 9)",
    "INSERT INTO EXTRA (EXTRA, EMPRESA, DESCRICAO, COD_TIPOEXTRA) VALUES (105, 2, 'DA CÂMARA', 1)",
    // reported, in allocation order
    DESDIS_EXTRA "(512, 1, '02', '03', '01', 'X', 102, '04', '0002', '0000', 'REPASSE; FUNDEB\r\n2025')",
    DESDIS_EXTRA "(511, 1, '02', '02', '01', 'X', 101, '01', '0001', '0001', "
                 "'CONTRIBUIÇÃO AO INSS RETIDA DOS SERVIDORES MUNICIPAIS EFETIVOS E CONTRATADOS')",
    // reported with an error: the account's type was deleted
    DESDIS_EXTRA "(516, 1, '02', '02', '01', 'X', 104, '01', '0006', '0001', 'TIPO APAGADO')",
    // not reported: not marked 'X', another entity, accounts without a type
    // or of another entity, no account
    DESDIS_EXTRA "(513, 1, '02', '02', '01', 'S', 101, '01', '0001', '0002', 'MARCADA S')",
    DESDIS_EXTRA "(514, 2, '01', '01', '01', 'X', 105, '01', '0001', '0001', 'DA CÂMARA')",
    DESDIS_EXTRA "(515, 1, '02', '02', '01', 'X', 103, '01', '0005', '0001', 'CONTA SEM TIPO')",
    DESDIS_EXTRA "(517, 1, '02', '02', '01', 'X', 105, '01', '0007', '0001', 'CONTA DA CÂMARA')",
    DESDIS_EXTRA "(518, 1, '02', '02', '01', 'X', NULL, '01', '0008', '0001', 'SEM CONTA')",
};

// An account linked to a type that was deleted afterwards keeps its line,
// built from the allocation as the others, and the log names the account
// at that line.
TEST_F(ExtraTeste, ExtEmJaneiroUmaLinhaPorAlocacaoExtraComTipo) {
    insere(kAlocacoes);
    mes(1);
    AcompMens_EXT(g);

    // separators and line breaks of the description are dropped, then it is
    // cut to 50 characters
    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({
                                      "10;020010100010001;02;02001;01;0001;0001;"
                                      "CONTRIBUI\xC7\xC3O AO INSS RETIDA DOS SERVIDORES MUNICIP;",
                                      "10;030010400020000;02;03001;04;0002;0000;REPASSE FUNDEB2025;",
                                      "10;020010100060001;02;02001;01;0006;0001;TIPO APAGADO;",
                                  }));
    EXPECT_EQ(log(), QStringList{"ERRO|EXT|3|TIPO DE LANÇAMENTO DA FICHA EXTRA: 104|O TIPO 9 VINCULADO À FICHA NÃO EXISTE NO "
                                 "CADASTRO DE TIPOS.|INFORMAR EM CONFIGURAÇÕES - EXTRAS ORÇAMENTÁRIAS: VINCULE A FICHA A UM "
                                 "TIPO DE LANÇAMENTO CADASTRADO."});
    EXPECT_EQ(resultado().linhas, 3);
}

// Outside January the file is written without any line; in January an
// entity without such allocations gets the closing line alone.
TEST_F(ExtraTeste, ExtForaDeJaneiroVazioESemAlocacoesSoEncerramento) {
    insere(kAlocacoes);
    for (int m : {2, 7, 12}) {
        SCOPED_TRACE(m);
        mes(m);
        AcompMens_EXT(g);
        EXPECT_EQ(arquivo("EXT.CSV"), "");
        EXPECT_TRUE(resultado().finalizado);
        EXPECT_EQ(resultado().linhas, 0);
    }
    instalacao.executa(QStringLiteral("DELETE FROM DESDIS WHERE EXTRA = 'X' AND EMPRESA = 1"));
    mes(1);
    AcompMens_EXT(g);
    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({"99;"}));
    EXPECT_TRUE(log().isEmpty());
}

// The closing line in every month, also when an entity numbered 0 exists.
TEST_F(ExtraTeste, AexSempreSoALinhaDeEncerramento) {
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (0, 'CONSOLIDADO', '00')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', '02')",
    });
    for (int m : {1, 6, 12}) {
        SCOPED_TRACE(m);
        mes(m);
        AcompMens_AEX(g);
        EXPECT_EQ(arquivo("AEX.CSV"), Linhas({"99;"}));
        EXPECT_EQ(resultado().linhas, 1);
    }
    EXPECT_TRUE(log().isEmpty());
}

// Money goes into an extra-budgetary allocation (a withholding of a budget
// payment), out of it (an order paying it) and that payment is cancelled:
// EXT still names the allocation once with its type and sub-type, AEX stays
// the closing line, and the payment file reports the withholding but not the
// extra-budgetary payment.
TEST_F(ExtraTeste, MovimentosDaAlocacaoExtraNaoMudamOsArquivos) {
    insere({
        kAlocacoes[0],
        kAlocacoes[2],
        kAlocacoes[4],
        DESDIS_EXTRA "(511, 1, '02', '02', '01', 'X', 101, '01', '0001', '0001', 'INSS RETIDO')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FONGRUPO, FONCODIGO) "
        "VALUES (10, 1, '02', '02', '01', 'N', '1', '00')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BANCO, CONTAC, FONGRUPO, FONCODIGO) "
        "VALUES (1, 1, '311201', '001', '12345-6', '1', '00')",
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, '02', '12.345.678/0001-95', 'CONSTRUTORA ALFA')",
        // the receipt: INSS withheld from a budget payment
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF, VADEM, PRODU) "
        "VALUES (100, 10, 1, '2025-01-02', 'OR', 10, 1, 1000, 'OBRA')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 1, '2025-01-03', 1000)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (100, 1, 1)",
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DTPAG, DATAE, VALOR, COMP) VALUES (1000, 1, '2025-01-10', '2025-01-10', 1000, 'S')",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (1000, 100, 1)",
        "INSERT INTO RATEIO_PAGAMENTO (ORDPG, ORDPGSEQ, DTLAN, NEMPG, PKEMP, NUMSUB, VALOR, EMPRESA, CONTA, TIPODOCFINAN, "
        "CHEQN) VALUES (1000, 1, '2025-01-10', 10, 100, 1, 1000, 1, 1, 2, '501')",
        "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (100, 1, 511, 110, 'S')",
        // the payment of the INSS out of the allocation, then its cancellation
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, DATAE, TPEM, FICHA, CODIF, VADEM, PRODU) "
        "VALUES (110, 11, 1, '2025-01-15', 'OR', 511, 1, 110, 'RECOLHIMENTO DO INSS')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (110, 1, '2025-01-15', 110)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (110, 1, 1)",
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DTPAG, DATAE, VALOR, COMP) VALUES (1100, 2, '2025-01-20', '2025-01-20', 110, 'S')",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (1100, 110, 1)",
        "INSERT INTO RATEIO_PAGAMENTO (ORDPG, ORDPGSEQ, DTLAN, NEMPG, PKEMP, NUMSUB, VALOR, EMPRESA, CONTA, TIPODOCFINAN, "
        "CHEQN) VALUES (1100, 2, '2025-01-20', 11, 110, 1, 110, 1, 1, 2, '502')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ) VALUES (110, 2, 1, 1)",
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DTPAG, DATAE, VALOR, COMP) VALUES (1101, 3, '2025-01-25', '2025-01-25', -110, 'S')",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (1101, 110, 2)",
    });
    mes(1);
    CarregaCodigosCTB(g);
    AcompMens_EXT(g);
    AcompMens_AEX(g);
    AcompMens_OPS(g);

    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({"10;020010100010001;02;02001;01;0001;0001;INSS RETIDO;"}));
    EXPECT_EQ(arquivo("AEX.CSV"), Linhas({"99;"}));
    EXPECT_EQ(arquivo("OPS.CSV"), Linhas({
                                      "10;02;02001;1;10012025;1000,00;OBRA;",
                                      "11;1000;02001;1;10012025;1;10;02012025;1;03012025;100;1000,00;1;12345678000195; ; ;",
                                      "12;1000;01;501;00112345601;100;10012025;1000,00",
                                      "13;1000;0001;INSS;110,00",
                                  }));
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
