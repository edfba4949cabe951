// A database reached through a Firebird server ("host:path"), with a server
// started here from a root of its own, on a free port of 127.0.0.1.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "BaseTeste.h"
#include "ServidorTeste.h"
#include "foundation/Ini.h"
#include "foundation/Tabela.h"

namespace {

QStringList LinhasCsvServidor(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

// Each case starts a server of its own. scripts/run-tests sets
// GERADORCSV_TESTE_SERVIDOR, so that a machine without the server package
// fails there instead of passing without the server ever being tried.
class Servidor : public ::testing::Test {
protected:
    void SetUp() override {
        const QString falta = ServidorTeste::faltaNaMaquina();
        if (falta.isEmpty()) return;
        if (qEnvironmentVariableIsSet("GERADORCSV_TESTE_SERVIDOR")) FAIL() << "missing: " << falta.toStdString();
        GTEST_SKIP() << "needs the Firebird server: missing " << falta.toStdString();
    }

    // Points the installation at a started server, the database file as
    // the server sees it.
    static void apontaPara(InstalacaoTeste& inst, const ServidorTeste& servidor) {
        inst.desconecta();
        inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Servidor"), servidor.servidor());
        inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Diretorio_Servidor"), inst.pasta());
    }

    // "info" of the command line on that installation.
    static QString info(const InstalacaoTeste& inst, int* status) {
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("info")});
        if (!p.waitForFinished(60000)) return QStringLiteral("<sem resposta>");
        *status = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    }

    ServidorTeste servidor;
};

// Listening sockets as the kernel lists them (x86: each word of the address
// printed from memory, so 127.0.0.1 reads 0100007F).
TEST(EscutaTcp, ReadsListeningSocketsOnly) {
    const QByteArray tcp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000:07E8 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 325 1 0 100 0 0 10 0\n"
        "   1: 0100007F:0C1D 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 148756 1 0 100 0 0 10 0\n"
        "   2: 0100007F:0C1D 0100007F:D2F0 01 00000000:00000000 00:00000000 00000000     0        0 148900 1 0 20 4 30 10 -1\n"
        "   3: 0F00020A:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000   106        0 777 1 0 100 0 0 10 0\n";
    const QByteArray tcp6 =
        "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000000000000000000000000000:0BEA 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 4242 1 0 100 0 0 10 0\n"
        "   1: 00000000000000000000000001000000:0C1D 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 4343 1 0 100 0 0 10 0\n"
        "   2: 0000000000000000FFFF00000100007F:0C1D 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 4444 1 0 100 0 0 10 0\n";
    const auto texto = [](const QList<EscutaTcp>& escutas) {
        QStringList r;
        for (const EscutaTcp& e : escutas) r << QStringLiteral("%1 %2 %3").arg(e.endereco).arg(e.porta).arg(e.inode);
        return r.join(QStringLiteral(" | ")).toStdString();
    };
    EXPECT_EQ(texto(LeEscutasTcp(tcp, false)), "0.0.0.0 2024 325 | 127.0.0.1 3101 148756 | 10.2.0.15 8080 777");
    EXPECT_EQ(texto(LeEscutasTcp(tcp6, true)), ":: 3050 4242 | ::1 3101 4343 | ::ffff:127.0.0.1 3101 4444");
    EXPECT_TRUE(LeEscutasTcp(tcp6, false).isEmpty());
    EXPECT_TRUE(LeEscutasTcp("  sl  local_address\n   0: 0100007F:ZZZZ x 0A a b c d e 9\n", false).isEmpty());
}

// Two servers at once, as two test runs start them: each on 127.0.0.1 alone,
// on a port and a root of its own, each serving its installation.
TEST_F(Servidor, TwoServersAtOnceEachOnLoopbackOnly) {
    ServidorTeste outro;
    QString motivo;
    ASSERT_TRUE(servidor.inicia(&motivo)) << motivo.toStdString();
    ASSERT_TRUE(outro.inicia(&motivo)) << motivo.toStdString();
    EXPECT_NE(servidor.porta(), outro.porta());
    EXPECT_NE(servidor.raiz(), outro.raiz());
    for (const ServidorTeste* s : {&servidor, &outro}) {
        SCOPED_TRACE(s->porta());
        EXPECT_EQ(s->enderecosEscuta(), QStringList{QStringLiteral("127.0.0.1")});
        // Its own security database and character sets, not links to the system's.
        for (const char* nome : {"security3.fdb", "firebird.conf", "intl/fbintl.conf"}) {
            const QFileInfo f(s->raiz() + QLatin1Char('/') + QLatin1String(nome));
            EXPECT_TRUE(f.isFile() && !f.isSymLink()) << nome;
        }
        InstalacaoTeste inst(2025, true);
        apontaPara(inst, *s);
        int status = -1;
        EXPECT_EQ(info(inst, &status), QStringLiteral("BANCO=localhost/%1:%2ARQ2025/TAVO2025.FDB\nEXERCICIO=2025\n"
                                                      "CLIENTE=PREFEITURA MUNICIPAL DE ABADIA DOS DOURADOS\n")
                                           .arg(s->porta())
                                           .arg(inst.pasta()));
        EXPECT_EQ(status, 0);
    }
    // Stopped, it lets go of its port.
    const int porta = outro.porta();
    outro.para();
    EXPECT_TRUE(outro.enderecosEscuta().isEmpty()) << porta;
    EXPECT_EQ(servidor.enderecosEscuta(), QStringList{QStringLiteral("127.0.0.1")});
}

TEST_F(Servidor, InfoAndAGenerationThroughAServer) {
    InstalacaoTeste inst(2025, true);
    QString motivo;
    ASSERT_TRUE(servidor.inicia(&motivo)) << motivo.toStdString();
    apontaPara(inst, servidor);

    int status = -1;
    EXPECT_EQ(info(inst, &status), QStringLiteral("BANCO=localhost/%1:%2ARQ2025/TAVO2025.FDB\nEXERCICIO=2025\n"
                                    "CLIENTE=PREFEITURA MUNICIPAL DE ABADIA DOS DOURADOS\n")
                         .arg(servidor.porta())
                         .arg(inst.pasta()));
    EXPECT_EQ(status, 0);

    QTemporaryDir pastaSaida;
    QProcess gera;
    gera.start(QStringLiteral(GERADOR_CLI), {"--instalacao", inst.pasta(), "gerar", "--tipo", "mensal", "--municipio", "1338",
                                              "--entidade", "1", "--mes", "03", "--pasta", pastaSaida.path(), "--arquivos", "IDE"});
    ASSERT_TRUE(gera.waitForFinished(120000));
    EXPECT_EQ(gera.exitCode(), 0) << gera.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(pastaSaida.path() + QStringLiteral("/ACOMP_MENS/AM_01338_02_03_2025.ZIP")));
    EXPECT_TRUE(QFileInfo::exists(inst.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
}

// Two clerks generating the planning files on one database at once: the
// relation numbering of the second waits for the first, so both get a
// complete DSP and REC, and the reference data is upgraded once.
TEST_F(Servidor, TwoPlanningRunsAtOnceBothComplete) {
    InstalacaoTeste inst(2025, true);
    const QString anexos = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(anexos + QLatin1String(nome), inst.pastaAno() + QLatin1String(nome));
    const QDir tabelas(QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/tabdef"));
    QDir().mkpath(inst.pasta() + QStringLiteral("TABDEF"));
    for (const QString& nome : tabelas.entryList(QDir::Files))
        QFile::copy(tabelas.filePath(nome), inst.pasta() + QStringLiteral("TABDEF/") + nome);

    QTemporaryDir saidas;
    const auto argumentos = [&](const QString& pasta) {
        return QStringList{"--instalacao", inst.pasta(), "gerar", "--tipo", "planejamento", "--municipio", "1338",
                           "--entidade", "1", "--lrf", "1", "--sem-zip", "--arquivos", "DSP,REC", "--pasta", pasta};
    };
    {
        QString motivo;
        ASSERT_TRUE(servidor.inicia(&motivo)) << motivo.toStdString();
        apontaPara(inst, servidor);
        const auto roda = [&](QProcess& p, const QString& nome) {
            const QString pasta = saidas.filePath(nome);
            QDir().mkpath(pasta);
            p.start(QStringLiteral(GERADOR_CLI), argumentos(pasta));
            return pasta;
        };
        const auto arquivo = [](const QString& pasta, const char* nome) {
            return LinhasCsvServidor(pasta + QStringLiteral("/INSTR_PLAN/") + QLatin1String(nome)).join('\n').toStdString();
        };
        // A run alone gives the files both runs at once must give.
        QProcess so;
        const QString pastaSo = roda(so, QStringLiteral("so"));
        ASSERT_TRUE(so.waitForFinished(180000));
        const int status = so.exitCode();
        ASSERT_TRUE(status == 0 || status == 3) << so.readAllStandardError().toStdString();
        const std::string dsp = arquivo(pastaSo, "DSP.CSV"), rec = arquivo(pastaSo, "REC.CSV");
        ASSERT_GT(dsp.size(), 100u);
        ASSERT_GT(rec.size(), 100u);

        // Several rounds: the two runs are started together each time.
        for (int rodada = 0; rodada < 3; ++rodada) {
            SCOPED_TRACE(rodada);
            QProcess a, b;
            const QString pastaA = roda(a, QStringLiteral("a%1").arg(rodada));
            const QString pastaB = roda(b, QStringLiteral("b%1").arg(rodada));
            ASSERT_TRUE(a.waitForFinished(180000));
            ASSERT_TRUE(b.waitForFinished(180000));
            EXPECT_EQ(a.exitCode(), status) << a.readAllStandardError().toStdString();
            EXPECT_EQ(b.exitCode(), status) << b.readAllStandardError().toStdString();
            for (const QString& pasta : {pastaA, pastaB}) {
                EXPECT_EQ(arquivo(pasta, "DSP.CSV"), dsp);
                EXPECT_EQ(arquivo(pasta, "REC.CSV"), rec);
            }
        }
        // The last query opens the file on this process's embedded engine.
        servidor.para();
    }
    Tabela t;
    inst.consulta(QStringLiteral("SELECT DESCR, COUNT(*) AS N FROM DESFORCRC_PADRAO GROUP BY DESCR HAVING COUNT(*) > 1"), t);
    EXPECT_EQ(t.totalLinhas(), 0);
}

}  // namespace
