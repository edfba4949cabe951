/*
 * Sets up a demonstration installation in a folder. A non-empty folder is refused unless its
 * TAVO.INI already marks it as a demo. The INI settings are written first, then a fresh database
 * for the demo year is made under ARQ<year>, and the table definitions and sample files are copied
 * from the data folder. Running it again over a demo installation replaces its database and copied
 * files.
 */
#include "engine/Demo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "foundation/CriaBase.h"
#include "foundation/Ini.h"

namespace {
// Only files directly in `origem` are copied, not subfolders. A missing `origem` is passed over
// without error. A file that cannot be copied throws ErroArquivo.
void copiaPasta(const QString& origem, const QString& destino) {
    if (!QFileInfo(origem).isDir()) return;
    QDir().mkpath(destino);
    QDirIterator it(origem, QDir::Files);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = QDir(destino).filePath(QFileInfo(arquivo).fileName());
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(alvo);
        if (!QFile::copy(arquivo, alvo)) throw ErroArquivo(QStringLiteral("Não foi possível copiar ") + arquivo + QStringLiteral(" para ") + alvo);
    }
}
}  // namespace

QString CriaInstalacaoDemo(const QString& pastaPedida) {
    const QString pasta = QDir(pastaPedida).absolutePath();
    QDir dir(pasta);
    const QString ini = dir.filePath(QStringLiteral("TAVO.INI"));
    // An empty or missing folder is always accepted. A non-empty one is accepted only with
    // GERADORCSV Demo = "1" in its TAVO.INI.
    if (dir.exists() && !dir.isEmpty()) {
        if (!QFileInfo::exists(ini) || ArquivoIni(ini).le(QStringLiteral("GERADORCSV"), QStringLiteral("Demo")) != QStringLiteral("1"))
            throw ErroArquivo(QStringLiteral("A pasta ") + pasta + QStringLiteral(" não está vazia e não é uma instalação de demonstração."));
    }
    if (!QDir().mkpath(pasta)) throw ErroArquivo(QStringLiteral("Não é possível criar o diretório: ") + pasta);

    const QString ano = QString::number(kAnoDemo);
    {
        ArquivoIni tavo(ini);
        tavo.grava(QStringLiteral("TAVO"), QStringLiteral("Ano"), ano);
        tavo.grava(QStringLiteral("TAVO"), QStringLiteral("Servidor"), QString());
        tavo.grava(QStringLiteral("TAVO"), QStringLiteral("Caminho_Base_Dados"), pasta + QLatin1Char('/'));
        tavo.grava(QStringLiteral("TAVO"), QStringLiteral("Diretorio_Servidor"), QString());
        tavo.grava(QStringLiteral("TAVO"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
        tavo.grava(QStringLiteral("GERADORCSV"), QStringLiteral("Demo"), QStringLiteral("1"));
        tavo.salva();
    }

    const QString pastaAno = dir.filePath(QStringLiteral("ARQ") + ano);
    QDir().mkpath(pastaAno);
    // For a year "Y", the database is ARQY/TAVOY.FDB inside the installation folder.
    const QString banco = QDir(pastaAno).filePath(QStringLiteral("TAVO") + ano + QStringLiteral(".FDB"));
    QFile::remove(banco);
    const QString db = PastaDb();
    CriaBase(banco, true, db);
    copiaPasta(db + QStringLiteral("/tabdef"), dir.filePath(QStringLiteral("TABDEF")));
    copiaPasta(db + QStringLiteral("/demo/arquivos"), pastaAno);
    // The absolute form of `pastaPedida` is returned, the same path written to Caminho_Base_Dados.
    return pasta;
}
