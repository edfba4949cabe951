/*
 * Builds a new database file: CriaBase takes the configured credentials for the given file,
 * creates it, then runs every *.sql of the schema folder, and with comDemo the demo folder,
 * through aplicaPasta. Any failure while scripts run disconnects, deletes the file and rethrows.
 * PastaDb picks which scripts folder is used.
 */
#include "foundation/CriaBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/Caminhos.h"
#include "foundation/Firebird.h"
#include "foundation/Ini.h"
#include "foundation/Plataforma.h"

namespace {

// Files run in QDir::Name order, so a prefix such as 001_ or 002_ fixes which script runs first; a
// script's ErroBanco is raised again with the file name in front and the same SQL code.
void aplicaPasta(Conexao& conexao, const QString& pasta) {
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            throw ErroArquivo(QStringLiteral("Não foi possível ler o arquivo: ") + QDir::toNativeSeparators(f.fileName()));
        const QString script = QString::fromUtf8(f.readAll());
        try {
            conexao.executaScript(script);
        } catch (const ErroBanco& e) {
            throw ErroBanco(nome + QStringLiteral(": ") + e.texto(), e.codigoSql());
        }
    }
}

}  // namespace

void CriaBase(const QString& arquivoFdb, bool comDemo, const QString& pastaDb) {
    const ConfigConexao config = Credenciais::le().conexao(arquivoFdb);

    Conexao conexao;
    conexao.criaBanco(config);
    try {
        aplicaPasta(conexao, pastaDb + QStringLiteral("/schema"));
        if (comDemo) aplicaPasta(conexao, pastaDb + QStringLiteral("/demo"));
    } catch (...) {
        conexao.desconecta();
        QFile::remove(arquivoFdb);
        throw;
    }
    conexao.desconecta();
}

QString PastaDb() {
    // The scripts that came with this program, never a db/ folder that happens
    // to lie in the installation: those could be of another version or anything.
    const QString exe = Plataforma::PastaExecutavel();
    // The db/ folder beside the executable counts only when it holds a schema subfolder; otherwise
    // the compiled-in source-tree path is used.
    if (!exe.isEmpty() && QFileInfo(exe + QStringLiteral("/db/schema")).isDir()) return exe + QStringLiteral("/db");
    return QStringLiteral(GERADOR_FONTE_DB);
}
