#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>

#include "engine/ArquivoGuardado.h"

// A file deflated ahead of packing, while it was written, so that packing
// costs little after the last file.
struct ArquivoComprimido {
    QString caminho;
    QList<QByteArray> pedacos;  // raw deflate stream, in the pieces it came out
    qint64 comprimido = 0;      // bytes of the stream
    quint32 crc = 0;
    qint64 tamanho = -1;        // bytes of the file as it was written
    qint64 modificado = 0;      // its time of change, seconds since the epoch
    // as the history counts and hashes the file read back from the archive
    int linhas = 0;             // line breaks, plus one for a last line without one
    QString sha256;             // hex
    bool pronto = false;
    qsizetype pedacoLido = 0;   // where the archive's writer is reading
    qsizetype lido = 0;
};

// The line count and SHA-256 (hex) of a file given a piece at a time, as
// the history's manifest keeps them: a last line without a line break
// counts, an empty file has no line.
class ResumoArquivo {
public:
    ResumoArquivo();
    ~ResumoArquivo();
    ResumoArquivo(const ResumoArquivo&) = delete;
    ResumoArquivo& operator=(const ResumoArquivo&) = delete;
    void acrescenta(QByteArrayView pedaco);
    int linhas() const { return int(m_quebras) + (m_ultimo == '\n' ? 0 : 1); }
    QString sha256();  // once, after the last piece

private:
    std::unique_ptr<class Resumo> m_hash;
    qint64 m_quebras = 0;
    char m_ultimo = '\n';
};

// Deflates a file while it is being written: the writer hands over each
// piece it writes and the deflate runs on another thread, so that little is
// left to do when the file is closed. At most a few pieces wait: a writer
// faster than the deflate waits for it.
class CompressaoContinua {
public:
    explicit CompressaoContinua(const QString& caminho);
    ~CompressaoContinua();  // unless concluded: stops and drops the result
    CompressaoContinua(const CompressaoContinua&) = delete;
    CompressaoContinua& operator=(const CompressaoContinua&) = delete;

    // Takes the piece over: nothing of it stays shared with the writer.
    void acrescenta(QByteArray&& pedaco);
    // Call once the file is complete under its own name (its time of
    // change is read then): the result when the last piece is deflated.
    std::future<ArquivoComprimido> conclui();

private:
    QString m_caminho;
    std::shared_ptr<struct FilaCompressao> m_fila;
    std::future<ArquivoComprimido> m_resultado;
};

// Writes a standard zip archive holding the files (by their names, without
// folders). Written under a temporary name in the archive's folder and
// renamed over the old archive only when complete; false, with the reason
// in Portuguese, when it could not be made (the old archive is then kept
// and no temporary file is left).
// A file found among `comprimidos` as it was compressed goes in as it is;
// the others are compressed here.
// `conteudo`, when given, gets every file of the archive in its order with
// its lines and digest when all of them went in as compressed beforehand;
// it is left empty when any was compressed here.
bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro = nullptr,
                 QList<ArquivoComprimido>* comprimidos = nullptr,
                 std::optional<QList<ArquivoGuardado>>* conteudo = nullptr);
