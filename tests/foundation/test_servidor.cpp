// A database reached through a Firebird server ("host:path"), with a server
// started here on a loopback port of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BaseTeste.h"
#include "foundation/Ini.h"
#include "foundation/Tabela.h"

namespace {

const QString kServidor = QStringLiteral("/usr/sbin/firebird");
const QString kSeguranca = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
constexpr int kPorta = 3097;

QStringList LinhasCsvServidor(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

bool portaAberta(int porta) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_port = htons(uint16_t(porta));
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&end), sizeof end) == 0;
    close(s);
    return ok;
}

class ServidorFirebird {
public:
    bool inicia(QString* motivo) {
        // The server checks the configured user against its own security
        // database. That file is changed from another process: an embedded
        // attachment here would keep it locked against the server.
        const Credenciais cred = Credenciais::le();
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), kSeguranca});
        if (!isql.waitForStarted(10000)) {
            *motivo = QStringLiteral("isql-fb: ") + isql.errorString();
            return false;
        }
        isql.write(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp; COMMIT;\n")
                       .arg(cred.usuario, QString(cred.senha).replace(QLatin1Char('\''), QStringLiteral("''")))
                       .toUtf8());
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
            *motivo = QString::fromUtf8(isql.readAllStandardError());
            return false;
        }
        m_processo.start(kServidor, {QStringLiteral("-p"), QString::number(kPorta)});
        if (!m_processo.waitForStarted(10000)) {
            *motivo = m_processo.errorString();
            return false;
        }
        for (int i = 0; i < 100; ++i) {
            if (portaAberta(kPorta)) return true;
            QThread::msleep(100);
        }
        *motivo = QStringLiteral("o servidor não abriu a porta");
        return false;
    }
    ~ServidorFirebird() {
        m_processo.terminate();
        if (!m_processo.waitForFinished(5000)) m_processo.kill();
        m_processo.waitForFinished(5000);
    }

private:
    QProcess m_processo;
};

TEST(Servidor, InfoAndAGenerationThroughAServer) {
    if (!QFileInfo::exists(kServidor) || !QFileInfo::exists(kSeguranca) || geteuid() != 0)
        GTEST_SKIP() << "needs the Firebird server package and root to start it";
    // A system server already running holds the security database: a second
    // server could not start beside it.
    if (portaAberta(3050)) GTEST_SKIP() << "a Firebird server already runs on this machine";
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    QFile::setPermissions(inst.arquivoBanco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther);
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Servidor"), QStringLiteral("localhost/%1").arg(kPorta));
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Diretorio_Servidor"), inst.pasta());

    ServidorFirebird servidor;
    QString motivo;
    ASSERT_TRUE(servidor.inicia(&motivo)) << motivo.toStdString();

    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("info")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(saida, QStringLiteral("BANCO=localhost/%1:%2ARQ2025/TAVO2025.FDB\nEXERCICIO=2025\n"
                                    "CLIENTE=PREFEITURA MUNICIPAL DE ABADIA DOS DOURADOS\n")
                         .arg(kPorta)
                         .arg(inst.pasta()));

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
TEST(Servidor, TwoPlanningRunsAtOnceBothComplete) {
    if (!QFileInfo::exists(kServidor) || !QFileInfo::exists(kSeguranca) || geteuid() != 0)
        GTEST_SKIP() << "needs the Firebird server package and root to start it";
    if (portaAberta(3050)) GTEST_SKIP() << "a Firebird server already runs on this machine";
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    const QString anexos = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(anexos + QLatin1String(nome), inst.pastaAno() + QLatin1String(nome));
    const QDir tabelas(QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/tabdef"));
    QDir().mkpath(inst.pasta() + QStringLiteral("TABDEF"));
    for (const QString& nome : tabelas.entryList(QDir::Files))
        QFile::copy(tabelas.filePath(nome), inst.pasta() + QStringLiteral("TABDEF/") + nome);
    QFile::setPermissions(inst.arquivoBanco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther);
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Servidor"), QStringLiteral("localhost/%1").arg(kPorta));
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Diretorio_Servidor"), inst.pasta());

    QTemporaryDir saidas;
    const auto argumentos = [&](const QString& pasta) {
        return QStringList{"--instalacao", inst.pasta(), "gerar", "--tipo", "planejamento", "--municipio", "1338",
                           "--entidade", "1", "--lrf", "1", "--sem-zip", "--arquivos", "DSP,REC", "--pasta", pasta};
    };
    {
        ServidorFirebird servidor;
        QString motivo;
        ASSERT_TRUE(servidor.inicia(&motivo)) << motivo.toStdString();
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
    }
    Tabela t;
    inst.consulta(QStringLiteral("SELECT DESCR, COUNT(*) AS N FROM DESFORCRC_PADRAO GROUP BY DESCR HAVING COUNT(*) > 1"), t);
    EXPECT_EQ(t.totalLinhas(), 0);
}

}  // namespace
