/*
 * Connects the desktop program to the system: Qt's own translations in Brazilian Portuguese, the
 * window icon from the compiled resources, and the opening of folders and web addresses. When the
 * system cannot open an address, a message through the Mensageiro shows the path or address
 * instead.
 */
#include "desktop/Aparencia.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "foundation/Mensagens.h"

// IconePrograma calls this before reading the ':/' path, so the resource holding the icon is
// registered first.
static void iniciaRecursos() { Q_INIT_RESOURCE(geradorcsv); }

bool CarregaTraducoes(QApplication& app) {
    // The default locale is set whether or not a translation file is found.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Beside the program first (a Windows installation carries its own),
    // then where this Qt keeps them.
    const QStringList pastas = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& pasta : pastas) {
        auto* tradutor = new QTranslator(&app);
        // The first folder that holds qtbase_pt_BR wins and the search stops. A translator that
        // fails to load is deleted; the one installed stays owned by app.
        if (tradutor->load(QStringLiteral("qtbase_pt_BR"), pasta)) {
            app.installTranslator(tradutor);
            return true;
        }
        delete tradutor;
    }
    return false;
}

QIcon IconePrograma() {
    iniciaRecursos();
    return QIcon(QStringLiteral(":/icones/geradorcsv.png"));
}

bool AbreNoSistema(const QUrl& endereco, Mensageiro& mensagens) {
    if (QDesktopServices::openUrl(endereco)) return true;
    // A local file URL is shown as a native path; any other address is shown as its full text.
    const bool pasta = endereco.isLocalFile();
    const QString onde = pasta ? QDir::toNativeSeparators(endereco.toLocalFile()) : endereco.toString();
    mensagens.mostra(QStringLiteral("Atenção"),
                     (pasta ? QStringLiteral("Não foi possível abrir a pasta no gerenciador de arquivos do sistema.\r"
                                             "Abra-a manualmente: ")
                            : QStringLiteral("Não foi possível abrir o navegador do sistema.\rAcesse o endereço: ")) +
                         onde,
                     Icone::Aviso);
    return false;
}
