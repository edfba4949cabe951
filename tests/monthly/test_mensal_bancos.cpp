// Bank-account codes and their table, the bank-account file CTB and the
// cash file CAIXA.
#include <QDir>
#include <QFileInfo>

#include "MensalTeste.h"
#include "engine/Municipios.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

using BancosTeste = MensalTeste;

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

TEST_F(BancosTeste, TabelaDeCodigosDaEntidadeGravadaNaPastaDoAno) {
    insere(kContasCodigos);
    const QString arquivo = CodigosCTB::Arquivo();
    ASSERT_TRUE(arquivo.endsWith(QStringLiteral("/ARQ2025/CHAVE_CODCTB.XML"))) << arquivo.toStdString();
    {
        QFile velho(arquivo);  // the last run's table is replaced
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }

    CarregaCodigosCTB(g);

    struct Caso {
        const char* conta;
        const char* busca;   // the entity's table
        const char* codigo;  // any account
    };
    const Caso casos[] = {
        {"3001", "0011234501", "0011234501"},
        {" 3002 ", "104987654021", "104987654021"},
        {"3003", "01", "01"},
        {"3004", "0", "2375555101"},  // another entity's account
        {"3999", "0", ""},
        {"", "0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(BuscaCodigoCTB(g, QString::fromUtf8(c.conta)), QString::fromUtf8(c.busca));
        EXPECT_EQ(CodigoContaBancaria(g, QString::fromUtf8(c.conta)), QString::fromUtf8(c.codigo));
    }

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
    EXPECT_EQ(nomes, QStringList({QStringLiteral("CHAVE_CODCTB.XML")}));

    // rebuilt, not added to, for another entity
    g.Contexto.CodEntidade = 2;
    CarregaCodigosCTB(g);
    EXPECT_EQ(BuscaCodigoCTB(g, QStringLiteral("3001")), QStringLiteral("0"));
    EXPECT_EQ(BuscaCodigoCTB(g, QStringLiteral("3004")), QStringLiteral("2375555101"));
    EXPECT_EQ(g.CdsCodCtb.tabela().totalLinhas(), 1);
}

QString g_codigoVisto;
void LeCodigo(Gerador& g) { g_codigoVisto = BuscaCodigoCTB(g, QStringLiteral("3002")); }

TEST_F(BancosTeste, ExecucaoMensalMontaATabelaAntesDosArquivos) {
    insere(kContasCodigos);
    insere({"INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', 1, '02')"});
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.mes = 0;
    p.pasta = instalacao.pasta();
    p.zipar = false;
    g.defineOrdem(TipoGeracao::Mensal, {LeCodigo});
    g_codigoVisto.clear();
    g.Executa(p);
    EXPECT_EQ(g_codigoVisto, QStringLiteral("104987654021"));
    EXPECT_TRUE(QFileInfo::exists(CodigosCTB::Arquivo()));
}

}  // namespace
