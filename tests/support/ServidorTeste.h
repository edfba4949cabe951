#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Firebird server of the test's own. Its root is a temporary folder with
// its own firebird.conf, security database, lock folder, messages and
// character sets, so it shares no file with the machine's own service or
// with another test's server; it listens on a free port of 127.0.0.1 only.
class ServidorTeste {
public:
    ServidorTeste();
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste&) = delete;
    ServidorTeste& operator=(const ServidorTeste&) = delete;

    // What this machine lacks to run one (empty when nothing).
    static QString faltaNaMaquina();

    // Lays out the root, gives the user of Credenciais a password in its
    // security database, starts the server and waits until it listens.
    bool inicia(QString* motivo);
    void para();

    int porta() const { return m_porta; }
    QString raiz() const { return m_raiz.path(); }
    // TAVO.INI's Servidor for this server: "localhost/<port>".
    QString servidor() const { return QStringLiteral("localhost/%1").arg(m_porta); }
    // Addresses the server's port is listened on, by any process.
    QStringList enderecosEscuta() const;

private:
    bool preparaRaiz(QString* motivo);
    bool gravaConf(QString* motivo);
    bool sobe(QString* motivo);

    QTemporaryDir m_raiz;
    QProcess m_processo;
    int m_porta = 0;
};

// A listening TCP socket as /proc/net/tcp and /proc/net/tcp6 show it.
struct EscutaTcp {
    QString endereco;  // "127.0.0.1", "::", ...
    int porta = 0;
    quint64 inode = 0;
};
// The listening sockets in the text of /proc/net/tcp (or tcp6).
QList<EscutaTcp> LeEscutasTcp(const QByteArray& texto, bool ipv6);
