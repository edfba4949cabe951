#include "engine/Compactacao.h"

#include <zip.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/GravacaoSegura.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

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

// deflate level 6: about three times faster than 9 for an archive about
// 2 % larger
constexpr int kNivelZip = 6;

// libzip reads a file deflated beforehand as it is: no second compression.
zip_int64_t fonteComprimida(void* dados, void* destino, zip_uint64_t tamanho, zip_source_cmd_t comando) {
    auto* a = static_cast<ArquivoComprimido*>(dados);
    switch (comando) {
    case ZIP_SOURCE_OPEN: a->pedacoLido = 0; a->lido = 0; return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t copiados = 0;
        char* d = static_cast<char*>(destino);
        while (copiados < tamanho && a->pedacoLido < a->pedacos.size()) {
            const QByteArray& p = a->pedacos.at(a->pedacoLido);
            const zip_uint64_t n = std::min<zip_uint64_t>(tamanho - copiados, zip_uint64_t(p.size() - a->lido));
            std::memcpy(d + copiados, p.constData() + a->lido, size_t(n));
            copiados += n;
            a->lido += qsizetype(n);
            if (a->lido == p.size()) {
                ++a->pedacoLido;
                a->lido = 0;
            }
        }
        return zip_int64_t(copiados);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(destino);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(a->tamanho);
        st->comp_size = zip_uint64_t(a->comprimido);
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = a->crc;
        st->mtime = time_t(a->modificado);
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

}  // namespace

struct FilaCompressao {
    std::mutex trava;
    std::condition_variable mudou;
    std::deque<QByteArray> pedacos;
    qsizetype bytesNaFila = 0;
    bool fim = false;
    bool abandona = false;
    qint64 modificado = 0;  // the file's time of change, read by the writer
};

namespace {

// two of the writer's pieces: it waits rather than pile up the file
constexpr qsizetype kMaximoNaFila = qsizetype(1) << 19;

ArquivoComprimido deflateDaFila(FilaCompressao& fila, const QString& caminho) {
    ArquivoComprimido a;
    a.caminho = caminho;
    z_stream z{};
    const bool iniciado = deflateInit2(&z, kNivelZip, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    constexpr qsizetype kSaida = 1 << 18;
    QByteArray saida(kSaida, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    qint64 total = 0;
    int r = iniciado ? Z_OK : Z_STREAM_ERROR;
    for (;;) {
        QByteArray pedaco;
        bool fim = false;
        {
            std::unique_lock<std::mutex> trava(fila.trava);
            fila.mudou.wait(trava, [&] { return fila.abandona || fila.fim || !fila.pedacos.empty(); });
            if (fila.abandona) break;
            if (!fila.pedacos.empty()) {
                pedaco = std::move(fila.pedacos.front());
                fila.pedacos.pop_front();
                fila.bytesNaFila -= pedaco.size();
            }
            fim = fila.fim && fila.pedacos.empty();
        }
        fila.mudou.notify_all();
        if (r == Z_OK) {
            total += pedaco.size();
            crc = crc32(crc, reinterpret_cast<const Bytef*>(pedaco.constData()), uInt(pedaco.size()));
            // deflate only reads its input
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pedaco.constData()));
            z.avail_in = uInt(pedaco.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(saida.data());
                z.avail_out = uInt(kSaida);
                r = deflate(&z, fim ? Z_FINISH : Z_NO_FLUSH);
                const qsizetype n = kSaida - qsizetype(z.avail_out);
                if (n > 0) {
                    a.pedacos.append(saida.left(n));
                    a.comprimido += n;
                }
            } while (z.avail_out == 0 && (r == Z_OK || r == Z_BUF_ERROR));
            if (r == Z_BUF_ERROR) r = Z_OK;  // no progress possible until more input
        }
        if (fim) break;
    }
    if (iniciado) deflateEnd(&z);
    a.pronto = r == Z_STREAM_END;
    a.tamanho = total;
    a.crc = quint32(crc);
    if (a.pronto) {
        std::lock_guard<std::mutex> trava(fila.trava);
        a.modificado = fila.modificado;
    } else {
        a.pedacos.clear();
    }
    return a;
}

}  // namespace

CompressaoContinua::CompressaoContinua(const QString& caminho)
    : m_caminho(caminho), m_fila(std::make_shared<FilaCompressao>()) {
    m_resultado = std::async(std::launch::async, [fila = m_fila, caminho] { return deflateDaFila(*fila, caminho); });
}

CompressaoContinua::~CompressaoContinua() {
    if (!m_resultado.valid()) return;
    {
        std::lock_guard<std::mutex> trava(m_fila->trava);
        m_fila->abandona = true;
    }
    m_fila->mudou.notify_all();
    m_resultado.wait();
}

void CompressaoContinua::acrescenta(QByteArray&& pedaco) {
    if (pedaco.isEmpty() || !m_resultado.valid()) return;
    {
        std::unique_lock<std::mutex> trava(m_fila->trava);
        m_fila->mudou.wait(trava, [&] { return m_fila->bytesNaFila < kMaximoNaFila; });
        m_fila->bytesNaFila += pedaco.size();
        m_fila->pedacos.push_back(std::move(pedaco));
    }
    m_fila->mudou.notify_all();
}

std::future<ArquivoComprimido> CompressaoContinua::conclui() {
    // read here, where the file was just put in place under its name
    const qint64 modificado = QFileInfo(m_caminho).lastModified().toSecsSinceEpoch();
    {
        std::lock_guard<std::mutex> trava(m_fila->trava);
        m_fila->modificado = modificado;
        m_fila->fim = true;
    }
    m_fila->mudou.notify_all();
    return std::move(m_resultado);
}

bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro, QList<ArquivoComprimido>* comprimidos) {
    // A name of this process's own: two runs into one folder never share it.
    const QString temporario = QFileInfo(destino).dir().filePath(QLatin1Char('.') + QFileInfo(destino).fileName() +
                                                                QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid()));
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
        // compressed beforehand, unless the file changed since
        ArquivoComprimido* pronto = nullptr;
        if (comprimidos) {
            const QFileInfo info(arquivo);
            for (ArquivoComprimido& c : *comprimidos)
                if (c.pronto && c.caminho == arquivo && c.tamanho == info.size() &&
                    c.modificado == info.lastModified().toSecsSinceEpoch())
                    pronto = &c;
        }
        zip_source_t* fonte = pronto ? zip_source_function(zip, fonteComprimida, pronto)
                                     : zip_source_file(zip, QFile::encodeName(arquivo).constData(), 0, -1);
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        zip_int64_t indice = fonte ? zip_file_add(zip, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) : -1;
        if (indice < 0) {
            if (fonte) zip_source_free(fonte);
            const QString motivo = QFileInfo(arquivo).fileName() + QStringLiteral(": ") + motivoZip(zip_get_error(zip));
            zip_discard(zip);
            return falha(motivo);
        }
        if (!pronto) zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, kNivelZip);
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
