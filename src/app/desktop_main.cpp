// Desktop program: the data module, then the main window, then the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "app/Capturas.h"
#include "desktop/Aparencia.h"
#include "desktop/JanelaPrincipal.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"
#include "registries/ui/JanelasCadastro.h"
#include "widgets/MensageiroDesktop.h"

// Both registrations run before the options are parsed and before any window or capture is built.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QApplication::setApplicationName(QStringLiteral("geradorcsv"));
    QApplication::setApplicationDisplayName(QStringLiteral("Gerador CSV - SICOM"));
    QApplication::setApplicationVersion(QStringLiteral(GERADOR_VERSAO));
    QGuiApplication::setDesktopFileName(QStringLiteral("geradorcsv"));
    QApplication::setWindowIcon(IconePrograma());
    CarregaTraducoes(app);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gerador de arquivos SICOM (TCE-MG, layout 3.3)."));
    p.addHelpOption();
    p.addVersionOption();
    // When set, the installation folder replaces the program folder before either capture branch
    // runs and before the data module is built.
    const QCommandLineOption instalacao(QStringLiteral("instalacao"), QStringLiteral("Pasta da instalação (onde está o TAVO.INI)."),
                                        QStringLiteral("PASTA"));
    // Pictures for the documentation, taken without anyone at the screen.
    QCommandLineOption capturas(QStringLiteral("capturas"), QStringLiteral("Grava imagens das janelas na pasta e termina."),
                                QStringLiteral("PASTA"));
    capturas.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption telaCheia(QStringLiteral("captura-tela-cheia"),
                                 QStringLiteral("Grava a janela principal na tela inteira, após uma geração mensal, e termina."),
                                 QStringLiteral("ARQUIVO"));
    telaCheia.setFlags(QCommandLineOption::HiddenFromHelp);
    // municipio, entidade and mes are passed only to the two capture modes; their defaults apply
    // when they are left out.
    QCommandLineOption municipio(QStringLiteral("municipio"), QStringLiteral("Município das capturas."), QStringLiteral("CODIGO"),
                                 QStringLiteral("1338"));
    municipio.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption entidade(QStringLiteral("entidade"), QStringLiteral("Entidade das capturas."), QStringLiteral("N"),
                                QStringLiteral("1"));
    entidade.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês das capturas."), QStringLiteral("MM"), QStringLiteral("1"));
    mes.setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOptions({instalacao, capturas, telaCheia, municipio, entidade, mes});
    // process ends the program by itself on --help, --version or an option it does not know.
    p.process(app);
    if (p.isSet(instalacao)) DefinePastaPrograma(QDir(p.value(instalacao)).absolutePath());

    // Full-screen capture is checked first, so when both capture options are given it wins. Either
    // capture mode returns its own status without building the data module or the main window. A
    // month that is not a number reads as 0 through toInt.
    if (p.isSet(telaCheia))
        return GravaCapturaTelaCheia(QFileInfo(p.value(telaCheia)).absoluteFilePath(), p.value(municipio), p.value(entidade),
                                     p.value(mes).toInt());
    if (p.isSet(capturas))
        return GravaCapturas(QDir(p.value(capturas)).absolutePath(), p.value(municipio), p.value(entidade), p.value(mes).toInt());

    // The messenger is declared before the data module and the window, which both take it, so it
    // is destroyed after both.
    MensageiroDesktop mensagens;
    DM dm(mensagens);

    JanelaPrincipal janela(dm, mensagens, JanelasCadastro());
    mensagens.definePai(&janela);
    janela.showMaximized();
    const int status = app.exec();
    // A normal exit (status 0) becomes 1 when the messenger reports that shutdown was requested; a
    // non-zero status from the event loop is returned unchanged.
    return mensagens.encerramentoPedido() && status == 0 ? 1 : status;
}
