// Bank-account codes and their table, the bank-account file CTB and the
// cash file CAIXA.
#include <QDir>
#include <QFileInfo>

#include "MensalTeste.h"
#include "MotorTeste.h"
#include "engine/Municipios.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

// Tests how bank-account codes are built from a DesCon row, how the per-entity code table is
// written to the year's folder and read back, and how the monthly CTB and CAIXA CSV files are
// produced from the cash book, receipts, transfers and payments. Most tests use the BancosTeste
// fixture in the same order each time: insert rows with insere, call CarregaCodigosCTB(g) so the
// code table exists, choose a month with mes, run AcompMens_CTB or AcompMens_CAIXA on the shared
// generator g, then compare arquivo(...) with the expected lines and log() with the expected
// errors. One test runs the whole monthly execution to show the table is built before any file
// step. The demo test drives the engine itself for two months. PrintTo lets GoogleTest print a
// QString as quoted text in failure messages.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

using BancosTeste = MensalTeste;

// Each case shows the code is the bank, then the digits of the account number and check digit with
// every other character dropped, then the type, then the application kind, while the agency never
// counts. For example, 104 with 98.765-4, type 02 and kind 1 gives 104+987654+02+1 = 104987654021,
// and the X of 12345-X is dropped to give 001+12345+01. With no bank and no account only the type
// is left.
TEST(CodigoCTB, DigitosDoBancoContaTiposSemAgencia) {
    struct Caso {
        const char *banco, *agencia, *contac, *tipo, *aplicacao, *esperado;
    };
    const Caso casos[] = {
        {"001", "1234-5", "12345-X", "01", "", "0011234501"},
        {"001", "9999", "12345-X", "01", "", "0011234501"},  // the agency is no part of it
        {"104", "0001", "98.765-4", "02", "1", "104987654021"},
        {"237", "", "", "01", "", "23701"},
        {"", "", "", "01", "", "01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contac);
        // The sixth argument is passed empty in every case, so every expected code here is built
        // without it.
        EXPECT_EQ(MontaCodigoCTB(QString::fromUtf8(c.banco), QString::fromUtf8(c.agencia), QString::fromUtf8(c.contac),
                                 QString::fromUtf8(c.tipo), QString::fromUtf8(c.aplicacao), QString()),
                  QString::fromUtf8(c.esperado));
    }
}

// Accounts of entity 1 (a bank account, an application, a cash account)
// and one of entity 2.
const std::vector<const char*> kContasCodigos = {
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, TIPOAPLICMG, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3001, 1, '001', '1234-5', '12345-X', '311210000', NULL, 'BB MOVIMENTO', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, TIPOAPLICMG, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3002, 1, '104', '0001', '98765-4', '311410000', '1', 'CEF APLICACAO', '1', '02')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3003, 1, '311110000', 'CAIXA', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3004, 2, '237', '77', '5555-1', '311210000', 'BRADESCO CAMARA', '1', '00')",
};

// CarregaCodigosCTB must run before BuscaCodigoCTB, which looks only in the table built for the
// current entity and answers "0" for an account not in it. CodigoContaBancaria instead builds the
// code from any DesCon row of any entity, and answers an empty string when no row exists.
TEST_F(BancosTeste, TabelaDeCodigosDaEntidadeGravadaNaPastaDoAno) {
    insere(kContasCodigos);
    // Arquivo takes no generator, so every entity's load writes to this same path; the second load
    // below shows it is rebuilt, not merged.
    const QString arquivo = CodigosCTB::Arquivo();
    // on Windows the year's folder of TAVO.INI ends in '\\'
    ASSERT_TRUE(QDir::fromNativeSeparators(arquivo).endsWith(QStringLiteral("/ARQ2025/CHAVE_CODCTB.XML"))) << arquivo.toStdString();
    {
        QFile velho(arquivo);  // the last run's table is replaced
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }

    // The load must overwrite the stale "antigo" content; if it were kept or appended to, the XML
    // read back at the end would not give the three expected rows.
    CarregaCodigosCTB(g);

    // The two expectations differ only for accounts the entity's table leaves out: the table
    // answers "0", the row itself still yields a code.
    struct Caso {
        const char* conta;
        const char* busca;   // the entity's table
        const char* codigo;  // any account
    };
    // 3002 is written with spaces to show the key is trimmed before the lookup. 3004 belongs to
    // entity 2, so entity 1's table answers "0" though its row gives 237+55551+01 = 2375555101.
    // Neither 3999 nor the empty key finds a row at all.
    const Caso casos[] = {
        {"3001", "0011234501", "0011234501"},
        {" 3002 ", "104987654021", "104987654021"},
        {"3003", "01", "01"},
        {"3004", "0", "2375555101"},  // another entity's account
        {"3999", "0", ""},
        {"", "0", ""},
    };
    // SCOPED_TRACE tags each failure with the account key, since every case shares the same two
    // assertions.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(BuscaCodigoCTB(g, QString::fromUtf8(c.conta)), QString::fromUtf8(c.busca));
        EXPECT_EQ(CodigoContaBancaria(g, QString::fromUtf8(c.conta)), QString::fromUtf8(c.codigo));
    }

    // Reading the written XML with a separate Tabela checks the file on disk, not the copy held by
    // g.
    Tabela lida;
    lida.carregaXml(arquivo);
    lida.abre();
    QStringList linhas;
    for (int i = 0; i < lida.totalLinhas(); ++i)
        linhas << lida.linha(i)[QStringLiteral("Conta")].texto() + QLatin1Char('=') + lida.linha(i)[QStringLiteral("Codigo")].texto();
    EXPECT_EQ(linhas, QStringList({QStringLiteral("3001=0011234501"), QStringLiteral("3002=104987654021"),
                                   QStringLiteral("3003=01")}));
    // nothing left under a temporary name
    const QStringList nomes = QDir(QFileInfo(arquivo).path()).entryList({QStringLiteral("CHAVE_CODCTB*")}, QDir::Files);
    // The CHAVE_CODCTB* pattern catches any sibling copy, so exactly one entry with the final name
    // is required.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("CHAVE_CODCTB.XML")}));

    // rebuilt, not added to, for another entity
    g.Contexto.CodEntidade = 2;
    CarregaCodigosCTB(g);
    EXPECT_EQ(BuscaCodigoCTB(g, QStringLiteral("3001")), QStringLiteral("0"));
    EXPECT_EQ(BuscaCodigoCTB(g, QStringLiteral("3004")), QStringLiteral("2375555101"));
    // The table kept in the generator's state holds the single account of entity 2, so entity 1's
    // three rows are gone.
    EXPECT_EQ(g.Estado<CodigosCTB>().tabela().totalLinhas(), 1);
}

// Global so the step below, which receives only the generator, can hand what it saw back to the
// test; it is cleared before the run so a value left by another test cannot pass.
QString g_codigoVisto;
// Looks up 3002 from inside the monthly run; it can only see 104987654021 if the code table was
// loaded before the steps were called.
void LeCodigo(Gerador& g) { g_codigoVisto = BuscaCodigoCTB(g, QStringLiteral("3002")); }

// The step list is replaced by LeCodigo alone, so the table can only exist if Executa builds it
// itself before calling the steps.
TEST_F(BancosTeste, ExecucaoMensalMontaATabelaAntesDosArquivos) {
    insere(kContasCodigos);
    // Besides the accounts, the run reads a CADCLI row and the TABEMPRESA row of entity 1.
    insere({"INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '02')"});
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    // Month 0 is the first month; the demo test traces it as January with c.mes + 1.
    p.mes = 0;
    p.pasta = instalacao.pasta();
    p.zipar = false;
    // defineOrdem replaces the Mensal step list, so none of the real file generators run here.
    execucao.defineOrdem(TipoGeracao::Mensal, {LeCodigo});
    g_codigoVisto.clear();
    execucao.Executa(p);
    EXPECT_EQ(g_codigoVisto, QStringLiteral("104987654021"));
    // The table file must exist after the run, so Executa wrote it to disk and did not only fill
    // g's state.
    EXPECT_TRUE(QFileInfo::exists(CodigosCTB::Arquivo()));
}

// ------------------------------------------------------------------ CTB

// Two bank accounts of entity 1 with their cash book, receipts, a transfer
// between them and payments; an account of entity 2 with the same bank and
// number as 3001, whose balances must stay out.
const std::vector<const char*> kDuasContas = {
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3001, 1, '001', '1234-5', '12345-X', '311210100', 'BB MOVIMENTO', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3002, 1, '104', '0001', '98765-4', '311210200', 'CEF FUNDEB', '1', '19')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3010, 1, '311110100', 'CAIXA', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3050, 2, '001', '1234-5', '12345-X', '311210100', 'BB CAMARA', '1', '00')",
    // cash book: a 2024 entry, the opening entries, January and February
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2024-12-31', 1000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-01', 100000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-10', 20000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-20', 0, 7000)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT, CHEQN) VALUES (3001, '2025-01-25', 0, 300, 'DESCON')",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-02-05', 500, NULL)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3002, '2025-01-01', 50000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3002, '2025-01-15', 5000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3050, '2025-01-01', 999999, 0)",
    // revenue sheets: a tax, a FUNDEB deduction (95), bank interest (1325),
    // a ten-digit heading and a 98 deduction
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3001, 1, '1112020000', '11120200', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3002, 1, '9517210100', '95172101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3003, 1, '1325010100', '13250101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3004, 1, '1721010200', '1721010200', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3005, 1, '9817210100', '98172101', 'N')",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3001, 3001, 20000, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3002, 3002, -4000, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3003, 3004, 5000, '2025-01-12', 3002)",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3004, 3005, -1000, '2025-01-12', 3002)",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3005, 3003, 150, '2025-01-28', 3001)",
    "INSERT INTO RECEIT (NUMLAN, FICHA, VAREC, DTLAN, CONTA) VALUES (3006, 3001, 500, '2025-02-05', 3001)",
    "INSERT INTO TRANSFERENCIA (DTLAN, CONTAORIGEM, CONTADESTINO, VALOR) VALUES ('2025-01-18', 3001, 3002, 3000)",
    // payments: a budget expense, a 3211 allocation, its cancellation, one
    // without commitment, and one of entity 2 from the same account
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3001, 1, 'N', '332100000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3002, 1, 'S', '321110000')",
    "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA) VALUES (3001, 1, 1, 3001)",
    "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA) VALUES (3002, 2, 1, 3002)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3001, '2025-01-20', 3001, 7000, 1, 3001)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3002, '2025-01-21', 3002, 200, 1, 3001)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3003, '2025-01-22', 3002, -50, 1, 3001)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3004, '2025-01-23', 3999, 100, 1, 3002)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3005, '2025-01-24', 3001, 60, 2, 3001)",
};

// Entry numbers in the fourth field of the 21 lines run on across accounts and restart each month:
// 3001 takes 1 to 6 and 3002 continues at 7. Each 22 line starts with the number of the 21 line it
// belongs to. The source column is FONGRUPO followed by FONCODIGO, so 1 and 19 give 119.
TEST_F(BancosTeste, CtbDuasContasJaneiroEFevereiro) {
    insere(kDuasContas);
    CarregaCodigosCTB(g);
    struct Caso {
        int mes;
        std::string linhas;
    };
    // January of 3001 opens at 1000 + 100000 = 101000, counting the 2024 row, and closes at 101000
    // + 20000 - 7000 = 114000 without the DESCON row of 300. February opens from 2025 rows only at
    // 100000 + 20000 - 7000 - 300 = 112700 and closes at 112700 + 500 = 113200. In 3002 the 01
    // line is 5000 - 1000 = 4000. The ten-digit COD_TCE 1721010200 is written as 21010200, and the
    // 98 deduction is flagged 9 where the 95 one keeps 95.
    const Caso casos[] = {
        // January opens with every entry up to the first (2024's too); the
        // month leaves the 'DESCON' entry out. The transfer is numbered on
        // both sides; the 3211 payment is an "08" only; the revenue follows
        // the receipts once, without the 1325 interest, and the account that
        // also received the transfer gets it once too.
        {1, Linhas({
                "10;0011234501;02;001;1234;5;12345;X;01; ; ;BB MOVIMENTO;2; ; ;",
                "20;02;0011234501;100;101000,00;114000,00;",
                "21;0011234501;100;1;1;01;16000,00; ; ;",
                "22;1;2; ;11120200;20000,00;",
                "22;1;1;95;95172101;-4000,00;",
                "21;0011234501;100;2;1;04;150,00; ; ;",
                "21;0011234501;100;3;1;10;50,00; ; ;",
                "21;0011234501;100;4;2;06;3000,00;10498765401;119;",
                "21;0011234501;100;5;2;08;200,00; ; ;",
                "21;0011234501;100;6;2;99;7000,00; ; ;",
                "10;10498765401;02;104;0001; ;98765;4;01; ; ;CEF FUNDEB;2; ; ;",
                "20;02;10498765401;119;50000,00;55000,00;",
                "21;10498765401;119;7;1;01;4000,00; ; ;",
                "22;7;2; ;21010200;5000,00;",
                "22;7;1;9;98172101;-1000,00;",
                "21;10498765401;119;8;1;05;3000,00;0011234501;100;",
                "21;10498765401;119;9;2;08;100,00; ; ;",
            })},
        // later months start from the year's entries up to the month before
        {2, Linhas({
                "10;0011234501;02;001;1234;5;12345;X;01; ; ;BB MOVIMENTO;2; ; ;",
                "20;02;0011234501;100;112700,00;113200,00;",
                "21;0011234501;100;1;1;01;500,00; ; ;",
                "22;1;2; ;11120200;500,00;",
                "10;10498765401;02;104;0001; ;98765;4;01; ; ;CEF FUNDEB;2; ; ;",
                "20;02;10498765401;119;55000,00;55000,00;",
            })},
    };
    // Both months run in turn on the same generator and code table, and each must leave exactly
    // its own lines in CTB.CSV.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        mes(c.mes);
        AcompMens_CTB(g);
        EXPECT_EQ(arquivo(QStringLiteral("CTB.CSV")), c.linhas);
    }
    // Valid accounts must not produce any ERRO line.
    EXPECT_TRUE(log().isEmpty()) << log().join('\n').toStdString();
}

// One bank account kept under two sources of funds (two rows of DesCon),
// with budget revenue and its deduction, bank interest, extra-budgetary
// deposits on both sources, a reversed deposit and a payment.
const std::vector<const char*> kReceitasPorMovimento = {
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3001, 1, '001', '1234-5', '12345-X', '311210100', 'BB MOVIMENTO', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3005, 1, '001', '1234-5', '12345-X', '311210100', 'BB MOVIMENTO FUNDEB', '1', '19')",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-01', 10000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-10', 16950, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-20', 0, 7000)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3001, '2025-01-21', 0, 300)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3005, '2025-01-01', 2000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3005, '2025-01-15', 570, 0)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3001, 1, '1112020000', '11120200', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3002, 1, '9517210100', '95172101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3003, 1, '1325010100', '13250101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3007, 1, '9900000000', '99000000', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3008, 1, '1113050000', '11130500', 'N')",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3001, 20000, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3002, -4000, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3003, 150, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3007, 800, '2025-01-10', 3001)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3007, -300, '2025-01-21', 3001)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3008, 500, '2025-01-15', 3005)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3007, 70, '2025-01-15', 3005)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3001, 1, 'N', '332100000')",
    "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA) VALUES (3001, 1, 1, 3001)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3001, '2025-01-20', 3001, 7000, 1, 3001)",
};

// Every receipt carries the revenue it brought in, of its own source: the
// budget revenue with its deduction follows the "01" entry, the
// extra-budgetary deposit the "99" entry, and each "21" equals the sum of
// its "22" lines. The interest, the reversal and the payment carry none;
// the reversal leaves the account as an exit of its amount, so the balance
// closes with the movements.
TEST_F(BancosTeste, CtbCadaRecebimentoComASuaReceita) {
    insere(kReceitasPorMovimento);
    CarregaCodigosCTB(g);
    mes(1);
    AcompMens_CTB(g);
    // Both DesCon rows share bank 001 and account 12345-X, so the file has one 10 line with code
    // 0011234501 and one 20 line per source. Source 100 opens at 10000 and closes at 10000 + 16950
    // - 7000 - 300 = 19650. The 16950 credit of the 10th is the three receipts of that day, 16000
    // + 150 + 800. Source 119 goes from 2000 to 2000 + 570 = 2570, the 500 and 70 receipts of the
    // 15th.
    EXPECT_EQ(arquivo(QStringLiteral("CTB.CSV")), Linhas({
                                                      "10;0011234501;02;001;1234;5;12345;X;01; ; ;BB MOVIMENTO;2; ; ;",
                                                      "20;02;0011234501;100;10000,00;19650,00;",
                                                      "21;0011234501;100;1;1;01;16000,00; ; ;",
                                                      "22;1;2; ;11120200;20000,00;",
                                                      "22;1;1;95;95172101;-4000,00;",
                                                      "21;0011234501;100;2;1;04;150,00; ; ;",
                                                      "21;0011234501;100;3;1;99;800,00; ; ;",
                                                      "22;3;1;99;99000000;800,00;",
                                                      "21;0011234501;100;4;2;10;300,00; ; ;",
                                                      "21;0011234501;100;5;2;99;7000,00; ; ;",
                                                      "20;02;0011234501;119;2000,00;2570,00;",
                                                      "21;0011234501;119;6;1;01;500,00; ; ;",
                                                      "22;6;2; ;11130500;500,00;",
                                                      "21;0011234501;119;7;1;99;70,00; ; ;",
                                                      "22;7;1;99;99000000;70,00;",
                                                  }));
    EXPECT_TRUE(log().isEmpty()) << log().join('\n').toStdString();
}

// Each DesCon row lacks a different part of its account. The test checks which fields are written
// blank or as 000, and which ERRO line each gap raises.
TEST_F(BancosTeste, CtbVerificacoesDaConta) {
    insere({
        // no bank
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3101, 1, NULL, '1234', '123456', '311210100', 'SEM BANCO', '1', '00')",
        // an application: type 02 and its kind; a dash keeps the check digit's case
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, TIPOAPLICMG, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3102, 1, '001', '1234-5', '12345-x', '311410100', '2', 'APLICACAO', '1', '00')",
        // no agency number
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3103, 1, '237', '-7', '55-1', '311210100', 'SEM AGENCIA', '1', '00')",
        // no account number, no name
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3104, 1, '341', '0500-1', '7', '311210100', '  ', '1', '00')",
        // no account at all
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3105, 1, '399', '0600', NULL, '311210100', 'SEM CONTA', '1', '00')",
        // nothing but its name; the cash account has the same (empty) parts,
        // its balance is not this account's
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3106, 1, '311210100', 'INCOMPLETA', '1', '00')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3110, 1, '311110100', 'CAIXA', '1', '02')",
        "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3110, '2025-03-01', 10, 0)",
        // a transfer to an account never registered, one to entity 2's
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3150, 2, '001', '9', '777-7', '311210100', 'CAMARA', '1', '00')",
        "INSERT INTO TRANSFERENCIA (DTLAN, CONTAORIGEM, CONTADESTINO, VALOR) VALUES ('2025-03-02', 3102, 3999, 10)",
        "INSERT INTO TRANSFERENCIA (DTLAN, CONTAORIGEM, CONTADESTINO, VALOR) VALUES ('2025-03-03', 3102, 3150, 20)",
    });
    CarregaCodigosCTB(g);
    // With no mes call the run uses the fixture's own month; the two transfers out of 3102 are the
    // only movements written.
    AcompMens_CTB(g);
    // no movement in the cash book: zero balances, one "20" per source
    EXPECT_EQ(arquivo(QStringLiteral("CTB.CSV")), Linhas({
                                                      "10;01;02;000; ; ; ; ;01; ; ;INCOMPLETA;2; ; ;",
                                                      "20;02;01;100;0,00;0,00;",
                                                      "10;12345601;02;000;1234; ;12345;6;01; ; ;SEM BANCO;2; ; ;",
                                                      "20;02;12345601;100;0,00;0,00;",
                                                      "10;00112345022;02;001;1234;5;12345;x;02;2; ;APLICACAO;2; ; ;",
                                                      "20;02;00112345022;100;0,00;0,00;",
                                                      "21;00112345022;100;1;2;06;10,00; ; ;",
                                                      "21;00112345022;100;2;2;06;20,00;001777701;100;",
                                                      "10;23755101;02;237; ;7;55;1;01; ; ;SEM AGENCIA;2; ; ;",
                                                      "20;02;23755101;100;0,00;0,00;",
                                                      "10;341701;02;341;0500;1; ;7;01; ; ; ;2; ; ;",
                                                      "20;02;341701;100;0,00;0,00;",
                                                      "10;39901;02;399;0600; ; ; ;01; ; ;SEM CONTA;2; ; ;",
                                                      "20;02;39901;100;0,00;0,00;",
                                                  }));
    const QString e = QStringLiteral("ERRO|CTB|%1|%2|NÃO INFORMADO.|INFORMAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO.");
    // The transfer to entity 2's 3150 raises no error, since its code 001777701 is built from that
    // row. A lone 7 as account is read as the check digit, which leaves the number blank; an
    // agency of -7 likewise leaves only its digit.
    EXPECT_EQ(log(), QStringList({
                         e.arg(1).arg(QStringLiteral("BANCO DA CONTA: ")),
                         e.arg(1).arg(QStringLiteral("AGENCIA DA CONTA: ")),
                         e.arg(1).arg(QStringLiteral("NUMERO DA CONTA: ")),
                         e.arg(1).arg(QStringLiteral("DIGITO VERIFICADOR DA CONTA: ")),
                         e.arg(3).arg(QStringLiteral("BANCO DA CONTA: 123456")),
                         e.arg(7).arg(QStringLiteral("CONTA BANCÁRIA DE ONDE SAIU O RECURSO DA CONTA: 12345-x")),
                         e.arg(9).arg(QStringLiteral("AGENCIA DA CONTA: 55-1")),
                         e.arg(11).arg(QStringLiteral("NOME DA CONTA: 7")),
                         e.arg(11).arg(QStringLiteral("NUMERO DA CONTA: 7")),
                         e.arg(13).arg(QStringLiteral("NUMERO DA CONTA: ")),
                         e.arg(13).arg(QStringLiteral("DIGITO VERIFICADOR DA CONTA: ")),
                     }));
    // The status counts logged errors, not accounts: INCOMPLETA alone gives four of the 11.
    EXPECT_EQ(resultado().status, QStringLiteral("11 REGISTROS COM ERROS!"));
}

// ---------------------------------------------------------------- CAIXA

// Two cash accounts of entity 1 and one of entity 2, a bank account, and
// their money of January.
const std::vector<const char*> kDoisCaixas = {
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
    "VALUES (3001, 1, '001', '1234-5', '12345-X', '311210100', 'BB MOVIMENTO', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) VALUES (3010, 1, '311110100', 'CAIXA', '1', '00')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) VALUES (3011, 1, '311110200', 'CAIXA 2', '1', '02')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) VALUES (3060, 2, '311110100', 'CAIXA CAMARA', '1', '00')",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3010, '2025-01-01', 1000, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3010, '2025-01-05', 300, NULL)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3010, '2025-01-06', 0, 100)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3011, '2025-01-01', 50, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3011, '2025-02-03', 10, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3060, '2025-01-01', 777, 0)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3001, 1, '1112020000', '11120200', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3002, 1, '9517210100', '95172101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3005, 1, '9817210100', '98172101', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3006, 1, '1113050000', '11130500', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3007, 1, '9900000000', '99000000', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (3008, 2, '1112020000', '11120200', 'N')",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3001, 300, '2025-01-05', 3010)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3002, -30, '2025-01-05', 3010)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3005, -5, '2025-01-05', 3010)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3006, 10, '2025-01-05', 3010)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3006, -10, '2025-01-06', 3010)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3001, 80, '2025-01-07', 3011)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3007, 40, '2025-01-08', 3011)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3007, -15, '2025-01-09', 3011)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3008, 900, '2025-01-09', 3060)",
    "INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA) VALUES (3001, 70, '2025-02-04', 3011)",
    "INSERT INTO TRANSFERENCIA (DTLAN, CONTAORIGEM, CONTADESTINO, VALOR) VALUES ('2025-01-09', 3001, 3010, 500)",
    "INSERT INTO TRANSFERENCIA (DTLAN, CONTAORIGEM, CONTADESTINO, VALOR) VALUES ('2025-01-10', 3011, 3001, 20)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3001, 1, 'N', '332100000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3002, 1, 'S', '321110000')",
    "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA) VALUES (3001, 1, 1, 3001)",
    "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA) VALUES (3002, 2, 1, 3002)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3001, '2025-01-11', 3002, 100, 1, 3010)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3002, '2025-01-11', 3001, 90, 1, 3010)",
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3003, '2025-01-12', 3002, -25, 1, 3011)",
    // January of another year
    "INSERT INTO RATEIO_PAGAMENTO (ORDPG, DTLAN, PKEMP, VALOR, EMPRESA, CONTA) VALUES (3004, '2024-01-12', 3002, 33, 1, 3010)",
};

// Each cash account gets one 10 line with opening and closing balances, then its 11 movements,
// each receipt followed by its 12 revenue lines. Entry numbers run across both accounts and
// restart each month. Neither the bank account 3001 nor entity 2's 3060 gets a 10 line.
TEST_F(BancosTeste, CaixaDuasContasJaneiroEFevereiro) {
    insere(kDoisCaixas);
    CarregaCodigosCTB(g);
    struct Caso {
        int mes;
        std::string linhas;
    };
    // 3010 opens at 1000 and closes at 1000 + 300 - 100 = 1200. The 95 deduction keeps flag 95
    // while the 98 one is flagged 09. The 3006 rubric of +10 and -10 nets to zero and gets no 12
    // line. The transfer in from 3001 is an 03 carrying that account's code and source, and the
    // 2024 payment of 33 stays out. In 3011 the extra deposits of 40 and -15 net to the 25 flagged
    // 99, and also appear as their own 10 lines with a fixed description.
    const Caso casos[] = {
        // each cash account with its own movements; the revenue after the
        // receipt, deductions flagged, the zero rubric left out
        {1, Linhas({
                "10;02;1000,00;1200,00;",
                "11;1;1;01; ;300,00; ; ;",
                "12;1;2; ;11120200;300,00;",
                "12;1;1;95;95172101;-30,00;",
                "12;1;1;09;98172101;-5,00;",
                "11;2;1;03; ;500,00;0011234501;100;",
                "11;3;2;06; ;100,00; ; ;",
                "10;02;50,00;50,00;",
                "11;4;1;01; ;80,00; ; ;",
                "12;4;2; ;11120200;80,00;",
                "12;4;1;99;99000000;25,00;",
                "11;5;1;08; ;25,00; ; ;",
                "11;6;1;10;Lan\xE7" "amento Diverso(s) de Receita(s) Extra(s);40,00; ; ;",
                "11;7;2;04; ;20,00;0011234501;100;",
                "11;8;2;10;Estorno de Receita(s) Extra(s);15,00; ; ;",
            })},
        {2, Linhas({
                "10;02;1200,00;1200,00;",
                "10;02;50,00;60,00;",
                "11;1;1;01; ;70,00; ; ;",
                "12;1;2; ;11120200;70,00;",
            })},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        mes(c.mes);
        // The code table loaded above supplies the bank code 0011234501 written on the transfer
        // lines.
        AcompMens_CAIXA(g);
        EXPECT_EQ(arquivo(QStringLiteral("CAIXA.CSV")), c.linhas);
    }
    EXPECT_TRUE(log().isEmpty());
}

// With no bank or cash account of entity 1, each file holds only the closing 99 line, and no error
// is logged.
TEST_F(BancosTeste, SemContasSoALinhaDeFechamento) {
    // entity 1 has none; entity 2's bank and cash accounts are not its own
    insere({
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) "
        "VALUES (3050, 2, '001', '1234-5', '12345-X', '311210100', 'BB CAMARA', '1', '00')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, NOME_COMPLETO, FONGRUPO, FONCODIGO) VALUES (3060, 2, '311110100', 'CAIXA CAMARA', '1', '00')",
        "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3050, '2025-03-01', 10, 0)",
        "INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3060, '2025-03-01', 10, 0)",
    });
    CarregaCodigosCTB(g);
    // Function pointers let the same checks run for both generators; resultado() is read right
    // after each run, so it describes that file.
    for (auto [gerador, nome] : {std::pair{&AcompMens_CTB, "CTB.CSV"}, std::pair{&AcompMens_CAIXA, "CAIXA.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), Linhas({"99;"}));
        // The lone 99 line still counts as one line, while the image reports SemRegistros.
        EXPECT_EQ(resultado().linhas, 1);
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
    EXPECT_TRUE(log().isEmpty());
}

// ----------------------------------------------------------------- demo

// The demo's January and February: every account and source closes with its
// movements, every receipt is followed by its own revenue, and February
// opens with January's closing balances.
TEST(BancosDemo, JaneiroEFevereiroFecham) {
    // MotorTeste for 2025 provides the engine and data behind the expected lines, and is driven
    // through Executa with the real step list.
    MotorTeste m(2025, true);
    struct Caso {
        int mes;
        QList<QByteArray> ctb;
        QList<QByteArray> caixa;
    };
    // Month 0 is January: the first bank account opens at 150000 and closes at 148300, and month 1
    // opens at 148300 again, as every February opening below equals its January closing. The first
    // 01 receipt of 20000 is its 25000 revenue less the 5000 deduction flagged 95.
    const Caso casos[] = {
        {0,
         {"10;00112345601;02;001;1234;5;12345;6;01; ; ;BANCO DO BRASIL - MOVIMENTO;2; ; ;",
          "20;02;00112345601;100;150000,00;148300,00;",
          "21;00112345601;100;1;1;01;20000,00; ; ;",
          "22;1;2; ;11120200;25000,00;",
          "22;1;1;95;95172101;-5000,00;",
          "21;00112345601;100;2;1;99;800,00; ; ;",
          "22;2;1;99;99000000;800,00;",
          "21;00112345601;100;3;2;06;500,00; ; ;",
          "21;00112345601;100;4;2;06;10000,00;104778899001;119;",
          "21;00112345601;100;5;2;99;12000,00; ; ;",
          "10;0011234560201;02;001;1234;5;12345;6;02;01; ;BANCO DO BRASIL - APLICA\xC7\xC3O;2; ; ;",
          "20;02;0011234560201;100;500000,00;501200,00;",
          "21;0011234560201;100;6;1;04;1200,00; ; ;",
          "10;00156789001;02;001;1234;5;56789;0;01; ; ;BANCO DO BRASIL - MOVIMENTO LIVRE;2; ; ;",
          "20;02;00156789001;100;60000,00;44930,00;",
          "21;00156789001;100;7;2;08;800,00; ; ;",
          "21;00156789001;100;8;2;99;14270,00; ; ;",
          "10;104778899001;02;104;0123; ;778899;0;01; ; ;CAIXA ECON\xD4MICA FEDERAL - FUNDEB;2; ; ;",
          "20;02;104778899001;119;80000,00;125000,00;",
          "21;104778899001;119;9;1;01;40000,00; ; ;",
          "22;9;2; ;17210102;40000,00;",
          "21;104778899001;119;10;1;05;10000,00;00112345601;100;",
          "21;104778899001;119;11;2;08;5000,00; ; ;",
          "10;3415544301;02;341; ; ;5544;3;01; ; ; ;2; ; ;",
          "20;02;3415544301;100;0,00;0,00;"},
         {"10;02;1200,00;1350,00;", "11;1;1;01; ;300,00; ; ;", "12;1;2; ;11120800;300,00;", "11;2;2;06; ;150,00; ; ;", "10;02;0,00;0,00;"}},
        {1,
         {"10;00112345601;02;001;1234;5;12345;6;01; ; ;BANCO DO BRASIL - MOVIMENTO;2; ; ;",
          "20;02;00112345601;100;148300,00;152750,00;",
          "21;00112345601;100;1;1;01;24000,00; ; ;",
          "22;1;2; ;11120200;18000,00;",
          "22;1;2; ;11130500;6000,00;",
          "21;00112345601;100;2;1;99;450,00; ; ;",
          "22;2;1;99;99000000;450,00;",
          "21;00112345601;100;3;2;06;20000,00;00156789001;100;",
          "10;0011234560201;02;001;1234;5;12345;6;02;01; ;BANCO DO BRASIL - APLICA\xC7\xC3O;2; ; ;",
          "20;02;0011234560201;100;501200,00;502550,00;",
          "21;0011234560201;100;4;1;04;1350,00; ; ;",
          "10;00156789001;02;001;1234;5;56789;0;01; ; ;BANCO DO BRASIL - MOVIMENTO LIVRE;2; ; ;",
          "20;02;00156789001;100;44930,00;64930,00;",
          "21;00156789001;100;5;1;05;20000,00;00112345601;100;",
          "10;104778899001;02;104;0123; ;778899;0;01; ; ;CAIXA ECON\xD4MICA FEDERAL - FUNDEB;2; ; ;",
          "20;02;104778899001;119;125000,00;167000,00;",
          "21;104778899001;119;6;1;01;42000,00; ; ;",
          "22;6;2; ;17210102;42000,00;",
          "10;3415544301;02;341; ; ;5544;3;01; ; ; ;2; ; ;",
          "20;02;3415544301;100;0,00;0,00;"},
         {"10;02;1350,00;1550,00;", "11;1;1;01; ;200,00; ; ;", "12;1;2; ;11120800;200,00;", "10;02;0,00;0,00;"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes + 1);
        ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
        p.mes = c.mes;
        p.zipar = false;
        p.arquivos.CarregaListaArquivos(int(TipoGeracao::Mensal));
        // The file list is loaded for the monthly type and then narrowed to CTB and CAIXA, so only
        // those two generators write output.
        p.arquivos.MarcaSomente({QStringLiteral("CTB"), QStringLiteral("CAIXA")});
        // Any result other than Falha passes; on failure the engine's messages are printed, joined
        // by |.
        ASSERT_NE(m.execucao.Executa(p), ResultadoExecucao::Falha) << m.mensagens.textos().join('|').toStdString();
        // Monthly files are written to ACOMP_MENS under the output folder. LinhasCsv reads them as
        // byte lines, so the accented names above are given as raw bytes.
        const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
        EXPECT_EQ(LinhasCsv(pasta + QStringLiteral("CTB.CSV")), c.ctb);
        EXPECT_EQ(LinhasCsv(pasta + QStringLiteral("CAIXA.CSV")), c.caixa);
    }
}

}  // namespace
