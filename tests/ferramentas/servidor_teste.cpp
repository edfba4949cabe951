// Starts the tests' private Firebird server for a script: prints its port
// and root, keeps it up until SIGTERM or SIGINT, then stops it and removes
// its root. The user and password are those of Credenciais (TAVO.INI of the
// installation or GERADORCSV_USUARIO / GERADORCSV_SENHA).
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include "ServidorTeste.h"

namespace {
volatile std::sig_atomic_t g_parar = 0;
void pede(int) { g_parar = 1; }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A handler, not a blocked mask: the server process inherits the mask
    // and must still take the SIGTERM that stops it.
    struct sigaction acao {};
    acao.sa_handler = pede;
    sigemptyset(&acao.sa_mask);
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);

    const QString falta = ServidorTeste::faltaNaMaquina();
    if (!falta.isEmpty()) {
        std::fprintf(stderr, "falta: %s\n", qPrintable(falta));
        return 1;
    }
    ServidorTeste servidor;
    QString motivo;
    if (!servidor.inicia(&motivo)) {
        std::fprintf(stderr, "o servidor não subiu: %s\n", qPrintable(motivo));
        return 1;
    }
    QTextStream(stdout) << "PORTA=" << servidor.porta() << "\nRAIZ=" << servidor.raiz() << Qt::endl;

    // Blocked only between the test and the wait, so no signal slips by.
    sigset_t sinais, antes;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    sigprocmask(SIG_BLOCK, &sinais, &antes);
    while (!g_parar) sigsuspend(&antes);
    sigprocmask(SIG_SETMASK, &antes, nullptr);
    servidor.para();
    return 0;
}
