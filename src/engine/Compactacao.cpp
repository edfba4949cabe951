#include "engine/Compactacao.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro) {
    const QString temporario = QFileInfo(destino).dir().filePath(QLatin1Char('.') + QFileInfo(destino).fileName() + QStringLiteral(".tmp"));
    QFile::remove(temporario);
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        QFile::remove(temporario);
        return false;
    };
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return falha(motivo);
    }
    for (const QString& arquivo : arquivos) {
        zip_source_t* fonte = zip_source_file(zip, QFile::encodeName(arquivo).constData(), 0, -1);
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        zip_int64_t indice = fonte ? zip_file_add(zip, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) : -1;
        if (indice < 0) {
            if (fonte) zip_source_free(fonte);
            const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
            zip_discard(zip);
            return falha(motivo);
        }
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) {
        const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        return falha(motivo);
    }
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) return falha(QStringLiteral("não foi possível renomear ") + temporario);
    return true;
}
