#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A file deflated ahead of packing: each finished file is compressed on
// another thread while the next one is generated, so that packing costs
// little after the last file.
struct ArquivoComprimido {
    QString caminho;
    QByteArray dados;       // raw deflate stream
    quint32 crc = 0;
    qint64 tamanho = -1;    // bytes of the file as it was read
    qint64 modificado = 0;  // its time of change, seconds since the epoch
    bool pronto = false;
    qsizetype lido = 0;     // where the archive's writer is reading
};
ArquivoComprimido ComprimeArquivo(const QString& caminho);

// Writes a standard zip archive holding the files (by their names, without
// folders). Written under a temporary name in the archive's folder and
// renamed over the old archive only when complete; false, with the reason
// in Portuguese, when it could not be made (the old archive is then kept
// and no temporary file is left).
// A file found among `comprimidos` as it was compressed goes in as it is;
// the others are compressed here.
bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro = nullptr,
                 QList<ArquivoComprimido>* comprimidos = nullptr);
