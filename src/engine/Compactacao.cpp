#include "engine/Compactacao.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/GravacaoSegura.h"

#include <unistd.h>

namespace {

QString motivoZip(zip_error_t* e) {
    const int sistema = zip_error_code_system(e);
    if (zip_error_system_type(e) == ZIP_ET_SYS && sistema != 0) return MotivoErroSistema(sistema);
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// libzip writes beside its target under "<name>.XXXXXX"; a failed close can
// leave that file behind.
void removeRestos(const QString& temporario) {
    const QFileInfo info(temporario);
    QDir pasta = info.dir();
    for (const QString& nome : pasta.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        pasta.remove(nome);
    QFile::remove(temporario);
}

}  // namespace

bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro) {
    // A name of this process's own: two runs into one folder never share it.
    const QString temporario = QFileInfo(destino).dir().filePath(QLatin1Char('.') + QFileInfo(destino).fileName() +
                                                                QStringLiteral(".%1.tmp").arg(::getpid()));
    removeRestos(temporario);
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        removeRestos(temporario);
        return false;
    };
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString motivo = motivoZip(&e);
        zip_error_fini(&e);
        return falha(motivo);
    }
    for (const QString& arquivo : arquivos) {
        zip_source_t* fonte = zip_source_file(zip, QFile::encodeName(arquivo).constData(), 0, -1);
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        zip_int64_t indice = fonte ? zip_file_add(zip, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) : -1;
        if (indice < 0) {
            if (fonte) zip_source_free(fonte);
            const QString motivo = QFileInfo(arquivo).fileName() + QStringLiteral(": ") + motivoZip(zip_get_error(zip));
            zip_discard(zip);
            return falha(motivo);
        }
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) {
        const QString motivo = motivoZip(zip_get_error(zip));
        zip_discard(zip);
        return falha(motivo);
    }
    // The old archive is replaced only by a complete one that reached the disk.
    QString motivo;
    if (!SincronizaArquivo(temporario, &motivo) || !SubstituiArquivo(temporario, destino, &motivo)) return falha(motivo);
    return true;
}
