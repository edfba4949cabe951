#include "ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "foundation/Ini.h"

namespace {

const QString kServidor = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("isql-fb");

// The installed engine's own root (messages and character sets), under the
// library folder of the machine's architecture.
QString raizInstalada() {
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arq : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString raiz = lib.filePath(arq + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(raiz + QStringLiteral("/intl/fbintl.conf"))) return raiz;
    }
    return {};
}

// A port nobody listens on now, asked of the kernel on loopback.
int portaLivre() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof end;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&end), sizeof end) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&end), &tam) == 0)
        porta = ntohs(end.sin_port);
    close(s);
    return porta;
}

QList<EscutaTcp> escutasDaMaquina() {
    QList<EscutaTcp> r;
    for (const bool ipv6 : {false, true}) {
        QFile f(ipv6 ? QStringLiteral("/proc/net/tcp6") : QStringLiteral("/proc/net/tcp"));
        if (f.open(QIODevice::ReadOnly)) r += LeEscutasTcp(f.readAll(), ipv6);
    }
    return r;
}

// Whether the process holds one of these sockets: the port is listened on
// by our server, not by whoever took it first.
bool processoTem(qint64 pid, const QList<EscutaTcp>& escutas) {
    QSet<QByteArray> sockets;
    for (const EscutaTcp& e : escutas) sockets.insert("socket:[" + QByteArray::number(e.inode) + "]");
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char alvo[64];
        const ssize_t n = readlink(QFile::encodeName(fds.filePath(fd)).constData(), alvo, sizeof alvo);
        if (n > 0 && sockets.contains(QByteArray(alvo, int(n)))) return true;
    }
    return false;
}

QList<EscutaTcp> naPorta(const QList<EscutaTcp>& escutas, int porta) {
    QList<EscutaTcp> r;
    for (const EscutaTcp& e : escutas)
        if (e.porta == porta) r << e;
    return r;
}

QString aspas(QString texto) { return texto.replace(QLatin1Char('\''), QStringLiteral("''")); }

}  // namespace

QList<EscutaTcp> LeEscutasTcp(const QByteArray& texto, bool ipv6) {
    QList<EscutaTcp> r;
    const QList<QByteArray> linhas = texto.split('\n');
    for (qsizetype i = 1; i < linhas.size(); ++i) {  // the first holds the headings
        const QList<QByteArray> campos = linhas[i].simplified().split(' ');
        if (campos.size() < 10 || campos[3] != "0A") continue;  // 0A: LISTEN
        const QList<QByteArray> local = campos[1].split(':');
        const int palavras = ipv6 ? 4 : 1;
        if (local.size() != 2 || local[0].size() != 8 * palavras) continue;
        // Each 32-bit word is printed as the number it is in memory: stored
        // back as a number, its bytes are in network order again.
        unsigned char bytes[16];
        bool ok = true;
        for (int w = 0; w < palavras && ok; ++w) {
            const quint32 v = local[0].mid(8 * w, 8).toUInt(&ok, 16);
            std::memcpy(bytes + 4 * w, &v, 4);
        }
        EscutaTcp e;
        bool okPorta = false, okInode = false;
        e.porta = local[1].toInt(&okPorta, 16);
        e.inode = campos[9].toULongLong(&okInode);
        char endereco[INET6_ADDRSTRLEN];
        if (!ok || !okPorta || !okInode ||
            !inet_ntop(ipv6 ? AF_INET6 : AF_INET, bytes, endereco, sizeof endereco))
            continue;
        e.endereco = QString::fromLatin1(endereco);
        r << e;
    }
    return r;
}

ServidorTeste::ServidorTeste() : m_raiz(QDir::tempPath() + QStringLiteral("/servidor-firebird-XXXXXX")) {}

ServidorTeste::~ServidorTeste() { para(); }

QString ServidorTeste::faltaNaMaquina() {
    if (!QFileInfo(kServidor).isExecutable()) return kServidor + QStringLiteral(" (firebird3.0-server-core)");
    if (QStandardPaths::findExecutable(kIsql).isEmpty()) return kIsql + QStringLiteral(" (firebird3.0-utils)");
    const QString raiz = raizInstalada();
    if (raiz.isEmpty() || !QFileInfo::exists(raiz + QStringLiteral("/firebird.msg")))
        return QStringLiteral("/usr/lib/<arch>/firebird/3.0 with intl/ and firebird.msg");
    return {};
}

bool ServidorTeste::preparaRaiz(QString* motivo) {
    if (!m_raiz.isValid()) {
        *motivo = QStringLiteral("temporary folder: ") + m_raiz.errorString();
        return false;
    }
    const QDir raiz(m_raiz.path());
    const QString instalada = raizInstalada();
    // The server loads its character sets from <root>/intl: a copy of its
    // own, so nothing it writes or locks there is the system's.
    raiz.mkpath(QStringLiteral("lock"));
    raiz.mkpath(QStringLiteral("intl"));
    const QDir intl(instalada + QStringLiteral("/intl"));
    for (const QString& nome : intl.entryList(QDir::Files)) {
        if (!QFile::copy(intl.filePath(nome), raiz.filePath(QStringLiteral("intl/") + nome))) {
            *motivo = QStringLiteral("could not copy ") + intl.filePath(nome);
            return false;
        }
    }
    if (!QFile::copy(instalada + QStringLiteral("/firebird.msg"), raiz.filePath(QStringLiteral("firebird.msg")))) {
        *motivo = QStringLiteral("could not copy firebird.msg");
        return false;
    }
    m_porta = portaLivre();
    if (!gravaConf(motivo)) return false;

    // The security database is made by the embedded engine of isql under
    // this root, before any server opens it.
    const Credenciais cred = Credenciais::le();
    QProcess isql;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), raiz.path());
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), raiz.filePath(QStringLiteral("lock")));
    amb.insert(QStringLiteral("FIREBIRD_MSG"), raiz.path());
    isql.setProcessEnvironment(amb);
    isql.setWorkingDirectory(raiz.path());
    isql.start(kIsql, {QStringLiteral("-b"), QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!isql.waitForStarted(10000)) {
        *motivo = kIsql + QStringLiteral(": ") + isql.errorString();
        return false;
    }
    isql.write(QStringLiteral("CREATE DATABASE '%1';\n"
                              "CREATE OR ALTER USER %2 PASSWORD '%3' USING PLUGIN Srp;\n"
                              "COMMIT;\n")
                   .arg(aspas(raiz.filePath(QStringLiteral("security3.fdb"))), cred.usuario, aspas(cred.senha))
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        *motivo = kIsql + QStringLiteral(": ") + QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput());
        return false;
    }
    return true;
}

bool ServidorTeste::gravaConf(QString* motivo) {
    // The port and the address go in the configuration: the command line's
    // -p would make the server listen on every interface.
    QFile conf(QDir(m_raiz.path()).filePath(QStringLiteral("firebird.conf")));
    if (m_porta == 0 || !conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *motivo = QStringLiteral("could not write firebird.conf");
        return false;
    }
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2/security3.fdb\n"
                              "ServerMode = Super\n"
                              "UdfAccess = None\n")
                   .arg(m_porta)
                   .arg(m_raiz.path())
                   .toUtf8());
    return true;
}

bool ServidorTeste::sobe(QString* motivo) {
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), m_raiz.path());
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz.filePath(QStringLiteral("lock")));
    amb.insert(QStringLiteral("FIREBIRD_MSG"), m_raiz.path());
    m_processo.setProcessEnvironment(amb);
    m_processo.setWorkingDirectory(m_raiz.path());
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    // A test killed outright takes its server along, rather than leaving it
    // on the port and its files.
    m_processo.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_processo.start(kServidor, {});
    if (!m_processo.waitForStarted(10000)) {
        *motivo = kServidor + QStringLiteral(": ") + m_processo.errorString();
        return false;
    }
    for (int i = 0; i < 300; ++i) {
        if (m_processo.waitForFinished(50) || m_processo.state() == QProcess::NotRunning) {
            *motivo = QStringLiteral("the server stopped (status %1) before listening on port %2: %3")
                          .arg(m_processo.exitCode())
                          .arg(m_porta)
                          .arg(QString::fromLocal8Bit(m_processo.readAll()));
            return false;
        }
        if (processoTem(m_processo.processId(), naPorta(escutasDaMaquina(), m_porta))) return true;
    }
    *motivo = QStringLiteral("the server did not listen on port %1 in 15 s").arg(m_porta);
    para();
    return false;
}

bool ServidorTeste::inicia(QString* motivo) {
    if (!preparaRaiz(motivo)) return false;
    // Another process may take the port between the asking and the
    // server's binding: then the next free one.
    QString falhas;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (tentativa > 0) {
            m_porta = portaLivre();
            if (!gravaConf(motivo)) return false;
        }
        QString porque;
        if (sobe(&porque)) {
            const QStringList enderecos = enderecosEscuta();
            if (enderecos == QStringList{QStringLiteral("127.0.0.1")}) return true;
            para();
            *motivo = QStringLiteral("port %1 is listened on at %2, not on 127.0.0.1 alone")
                          .arg(m_porta)
                          .arg(enderecos.join(QStringLiteral(", ")));
            return false;
        }
        falhas += porque + QLatin1Char('\n');
    }
    *motivo = falhas;
    return false;
}

void ServidorTeste::para() {
    if (m_processo.state() == QProcess::NotRunning) return;
    // Now and then this server build takes a SIGTERM and never ends: after
    // a grace period it is killed, as the system's init script does. Its
    // files are thrown away with the root.
    m_processo.terminate();
    if (!m_processo.waitForFinished(3000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QStringList ServidorTeste::enderecosEscuta() const {
    QStringList r;
    for (const EscutaTcp& e : naPorta(escutasDaMaquina(), m_porta)) r << e.endereco;
    r.sort();
    return r;
}
