#include "engine/Compactacao.h"

#include <zip.h>
#include <zlib.h>
#ifdef GERADOR_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#ifdef GERADOR_OPENSSL_SHA
// the plain digest: it loads none of the library's providers and
// configuration (about 2 MB at first use)
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#endif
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
constexpr qsizetype kSaida = 1 << 18;

void guarda(ArquivoComprimido& a, const QByteArray& saida, qsizetype n) {
    if (n <= 0) return;
    a.pedacos.append(saida.left(n));
    a.comprimido += n;
}

#ifdef GERADOR_ISAL
// ISA-L level 2: the smallest archive of the three on bench_geracao (4.45 MB;
// level 1 4.53, level 3 4.47) for the CPU of level 1 (level 3 takes 2.5 times
// as much). zlib at 6 gives 4.14 MB for ten times the CPU.
constexpr uint32_t kNivelIsal = 2;
constexpr uint32_t kBufferNivel = kNivelIsal == 1 ? ISAL_DEF_LVL1_DEFAULT
                                  : kNivelIsal == 2 ? ISAL_DEF_LVL2_DEFAULT
                                                    : ISAL_DEF_LVL3_DEFAULT;

// A raw deflate stream fed a piece at a time.
class Deflate {
public:
    Deflate() : m_nivel(qsizetype(kBufferNivel), Qt::Uninitialized) {
        isal_deflate_init(&m_z);
        m_z.gzip_flag = IGZIP_DEFLATE;
        m_z.level = kNivelIsal;
        m_z.level_buf = reinterpret_cast<uint8_t*>(m_nivel.data());
        m_z.level_buf_size = kBufferNivel;
        m_z.flush = NO_FLUSH;
    }
    // Appends what comes out of the piece; false when the stream failed.
    bool comprime(const QByteArray& pedaco, bool fim, ArquivoComprimido& a, QByteArray& saida) {
        // isal_deflate only reads its input
        m_z.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(pedaco.constData()));
        m_z.avail_in = uint32_t(pedaco.size());
        m_z.end_of_stream = fim ? 1 : 0;
        do {
            m_z.next_out = reinterpret_cast<uint8_t*>(saida.data());
            m_z.avail_out = uint32_t(saida.size());
            if (isal_deflate(&m_z) != COMP_OK) return false;
            guarda(a, saida, saida.size() - qsizetype(m_z.avail_out));
        } while (m_z.avail_out == 0);
        return m_z.avail_in == 0 && (!fim || m_z.internal_state.state == ZSTATE_END);
    }
    // the same CRC as zlib's, five times faster here
    static quint32 crc(quint32 anterior, const QByteArray& pedaco) {
        return crc32_gzip_refl(anterior, reinterpret_cast<const unsigned char*>(pedaco.constData()), uint64_t(pedaco.size()));
    }

private:
    isal_zstream m_z{};
    QByteArray m_nivel;
};
#else
class Deflate {
public:
    Deflate() { m_iniciado = deflateInit2(&m_z, kNivelZip, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflate() {
        if (m_iniciado) deflateEnd(&m_z);
    }
    Deflate(const Deflate&) = delete;
    Deflate& operator=(const Deflate&) = delete;
    bool comprime(const QByteArray& pedaco, bool fim, ArquivoComprimido& a, QByteArray& saida) {
        if (!m_iniciado) return false;
        // deflate only reads its input
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pedaco.constData()));
        m_z.avail_in = uInt(pedaco.size());
        int r = Z_OK;
        do {
            m_z.next_out = reinterpret_cast<Bytef*>(saida.data());
            m_z.avail_out = uInt(saida.size());
            r = deflate(&m_z, fim ? Z_FINISH : Z_NO_FLUSH);
            guarda(a, saida, saida.size() - qsizetype(m_z.avail_out));
        } while (m_z.avail_out == 0 && (r == Z_OK || r == Z_BUF_ERROR));
        // Z_BUF_ERROR: no progress possible until more input
        return fim ? r == Z_STREAM_END : (r == Z_OK || r == Z_BUF_ERROR);
    }
    static quint32 crc(quint32 anterior, const QByteArray& pedaco) {
        return quint32(crc32(anterior, reinterpret_cast<const Bytef*>(pedaco.constData()), uInt(pedaco.size())));
    }

private:
    z_stream m_z{};
    bool m_iniciado = false;
};
#endif

}  // namespace

// SHA-256 of a file given a piece at a time.
class Resumo {
public:
#ifdef GERADOR_OPENSSL_SHA
    Resumo() { SHA256_Init(&m_ctx); }
    void acrescenta(QByteArrayView pedaco) { SHA256_Update(&m_ctx, pedaco.data(), size_t(pedaco.size())); }
    QString hex() {
        unsigned char d[SHA256_DIGEST_LENGTH];
        SHA256_Final(d, &m_ctx);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), int(sizeof d)).toHex());
    }

private:
    SHA256_CTX m_ctx;
#else
    Resumo() = default;
    void acrescenta(QByteArrayView pedaco) { m_hash.addData(pedaco); }
    QString hex() { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
#endif
    Resumo(const Resumo&) = delete;
    Resumo& operator=(const Resumo&) = delete;
};

ResumoArquivo::ResumoArquivo() : m_hash(std::make_unique<Resumo>()) {}
ResumoArquivo::~ResumoArquivo() = default;

void ResumoArquivo::acrescenta(QByteArrayView pedaco) {
    if (pedaco.isEmpty()) return;
    m_hash->acrescenta(pedaco);
    m_quebras += std::count(pedaco.begin(), pedaco.end(), '\n');
    m_ultimo = pedaco.back();
}

QString ResumoArquivo::sha256() { return m_hash->hex(); }

namespace {

ArquivoComprimido deflateDaFila(FilaCompressao& fila, const QString& caminho) {
    ArquivoComprimido a;
    a.caminho = caminho;
    // large: kept off the thread's stack
    const auto compressor = std::make_unique<Deflate>();
    QByteArray saida(kSaida, Qt::Uninitialized);
    quint32 crc = 0;
    qint64 total = 0;
    // the digest and line count the history would otherwise read back from the archive
    ResumoArquivo resumo;
    bool ok = true;
    bool terminou = false;
    // A piece is deflated once the next one (or the file's end) has come:
    // the stream is then cut where the pieces are, and not where the writer
    // happened to be when the deflate caught up, so the same file always
    // comes out as the same bytes.
    QByteArray anterior;
    for (;;) {
        QByteArray pedaco;
        bool veio = false, fim = false;
        {
            std::unique_lock<std::mutex> trava(fila.trava);
            fila.mudou.wait(trava, [&] { return fila.abandona || fila.fim || !fila.pedacos.empty(); });
            if (fila.abandona) break;
            if (!fila.pedacos.empty()) {
                pedaco = std::move(fila.pedacos.front());
                fila.pedacos.pop_front();
                fila.bytesNaFila -= pedaco.size();
                veio = true;
            }
            fim = fila.fim && fila.pedacos.empty();
        }
        fila.mudou.notify_all();
        if (ok && veio) {
            total += pedaco.size();
            crc = Deflate::crc(crc, pedaco);
            resumo.acrescenta(pedaco);
            if (!anterior.isEmpty()) ok = compressor->comprime(anterior, false, a, saida);
            anterior = std::move(pedaco);
        }
        if (fim) {
            if (ok) ok = compressor->comprime(anterior, true, a, saida);
            terminou = true;
            break;
        }
    }
    a.pronto = ok && terminou;
    a.tamanho = total;
    a.crc = crc;
    if (a.pronto) {
        a.linhas = resumo.linhas();
        a.sha256 = resumo.sha256();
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

bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro, QList<ArquivoComprimido>* comprimidos,
                 std::optional<QList<ArquivoGuardado>>* conteudo) {
    if (conteudo) conteudo->reset();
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
    QList<const ArquivoComprimido*> entradas;  // null: compressed here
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
        // by the entry's index: a name given twice replaces its entry in place
        if (entradas.size() <= indice) entradas.resize(indice + 1);
        entradas[indice] = pronto;
    }
    if (zip_close(zip) != 0) {
        const QString motivo = motivoZip(zip_get_error(zip));
        zip_discard(zip);
        return falha(motivo);
    }
    // The old archive is replaced only by a complete one that reached the disk.
    QString motivo;
    if (!SincronizaArquivo(temporario, &motivo) || !SubstituiArquivo(temporario, destino, &motivo)) return falha(motivo);
    if (conteudo && std::all_of(entradas.cbegin(), entradas.cend(),
                                [](const ArquivoComprimido* c) { return c && !c->sha256.isEmpty(); })) {
        QList<ArquivoGuardado> lista;
        for (const ArquivoComprimido* c : std::as_const(entradas)) lista.append({QFileInfo(c->caminho).fileName(), c->linhas, c->sha256});
        *conteudo = lista;
    }
    return true;
}
