/*
 * Connects the program to a Firebird database through the engine's object client API, loading the
 * client library at run time and converting between engine message buffers and Qt values. Conexao
 * forwards each call to Impl, which owns the attachment and an optional explicit transaction.
 * Statements run through emTransacao, which reuses that transaction or wraps the call in one of
 * its own, and protegido turns engine exceptions into ErroBanco. montaEntrada packs parameters
 * into a buffer built from the server's input metadata, descreve describes the result columns, and
 * percorreLinha reads each row either into typed cells (consulta) or into a background fetch's
 * delivery (consultaContinua). Because a background fetch uses the attachment, entry points first
 * call esperaCarga, and scripts are split by divideScript and run statement by statement.
 */
#include "foundation/Firebird.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <QTime>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <firebird/Interface.h>

#include "foundation/Ansi.h"
#include "foundation/Tabela.h"

// The Firebird client API is used in this file only; the rest of the program
// sees Conexao, Tabela and ErroBanco.

using namespace Firebird;

namespace {

// Dialect sent in the DPB on attach and passed again to every prepare.
constexpr unsigned kDialeto = SQL_DIALECT_V6;
// Encoded byte length above which a text parameter is sent as a blob instead of a VARCHAR;
// montaEntrada compares the encoded size, not the character count.
constexpr unsigned kMaxVarchar = 32765;
// Charset ids used by name in this file; kCsDinamico is what idCharset returns for a name missing
// from its table, and codificacaoDe sends it to the connection's encoding.
constexpr int kCsNone = 0, kCsOctets = 1, kCsAscii = 2, kCsFss = 3, kCsUtf8 = 4, kCsLatin1 = 21,
              kCsWin1252 = 53, kCsDinamico = 127;

// ---------------------------------------------------------------------------
// Client library, loaded once per file name and kept for the process life
// (the engine does not survive being unloaded).

using FnMaster = IMaster* (*)();
using FnSqlcode = ISC_LONG (*)(const ISC_STATUS*);

// One loaded client library and the interfaces taken from it. carregaCliente creates it, every
// connection naming the same file shares it, and only encerraClientes deletes it, at process exit.
struct Cliente {
    std::unique_ptr<QLibrary> modulo;  // deleting it does not unload
    IMaster* master = nullptr;
    IProvider* provedor = nullptr;
    IUtil* util = nullptr;
    FnSqlcode sqlcode = nullptr;
};

// Guards g_clientes in both carregaCliente and the exit handler.
std::mutex g_mutex;
// Keyed by the resolved file name, so an empty request and an explicit default name share one
// entry.
QHash<QString, Cliente*> g_clientes;

// Returns the loaded library, or null with the loader's message in erro when erro is given.
std::unique_ptr<QLibrary> abreModulo(const QString& arquivo, QString* erro) {
    auto modulo = std::make_unique<QLibrary>(arquivo);
    // All symbols at once and visible to the libraries the client loads itself.
    modulo->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::ExportExternalSymbolsHint);
    if (modulo->load()) return modulo;
    if (erro) *erro = modulo->errorString();
    return nullptr;
}
// Returns null when the symbol is absent; callers cast the result to the exact function signature.
void* simbolo(QLibrary& modulo, const char* nome) { return reinterpret_cast<void*>(modulo.resolve(nome)); }

// Registered with atexit when the first client is stored. Shuts each provider down with the
// application-stopped reason; CheckStatusWrapper keeps a failure from throwing during exit. The
// holder is deleted but the library stays loaded.
void encerraClientes() {
    std::lock_guard<std::mutex> trava(g_mutex);
    for (Cliente* c : std::as_const(g_clientes)) {
        IStatus* s = c->master->getStatus();
        CheckStatusWrapper st(s);
        c->provedor->shutdown(&st, 0, fb_shutrsn_app_stopped);
        s->dispose();
        delete c;
    }
    g_clientes.clear();
}

// An empty request means the platform default name. The lookup and the load happen under one lock,
// so two threads asking for the same file get the same Cliente. On failure it returns null and
// writes a message naming the file and the reason; nothing is cached, so a later call tries again.
Cliente* carregaCliente(const QString& pedido, QString* erro) {
    const QString arquivo = pedido.isEmpty() ? Conexao::bibliotecaPadrao() : pedido;
    std::lock_guard<std::mutex> trava(g_mutex);
    if (Cliente* c = g_clientes.value(arquivo)) return c;

    QString motivo;
    std::unique_ptr<QLibrary> modulo = abreModulo(arquivo, &motivo);
    // fnMaster is null either because the library did not load or because it lacks the entry
    // point.
    FnMaster fnMaster = modulo ? reinterpret_cast<FnMaster>(simbolo(*modulo, "fb_get_master_interface")) : nullptr;
    if (modulo && !fnMaster) {
        motivo = QStringLiteral("fb_get_master_interface não encontrada");
        modulo->unload();  // some other library: nothing of the engine was started
    }
    // From here a null master covers both failures, with motivo holding the loader's message or
    // the missing-symbol text.
    IMaster* master = fnMaster ? fnMaster() : nullptr;
    if (!master) {
        if (erro)
            *erro = QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird (%1): %2")
                        .arg(arquivo, motivo);
        return nullptr;
    }
    auto* c = new Cliente;
    c->master = master;
    c->provedor = master->getDispatcher();
    c->util = master->getUtilInterface();
    // isc_sqlcode may be absent; sqlcode then stays null and lancaErro reports 0.
    c->sqlcode = reinterpret_cast<FnSqlcode>(simbolo(*modulo, "isc_sqlcode"));
    c->modulo = std::move(modulo);
    // The handler is registered with the first entry only, so it runs once however many files are
    // loaded.
    if (g_clientes.isEmpty()) std::atexit(encerraClientes);
    g_clientes.insert(arquivo, c);
    return c;
}

// ---------------------------------------------------------------------------
// Character sets

enum class Codificacao { Ansi, Utf8, Latin1 };

// Case-insensitive: "utf8" gives kCsUtf8. A name not in the table, such as "KOI8R", gives
// kCsDinamico.
int idCharset(const QString& nome) {
    static const QHash<QString, int> ids = {
        {"NONE", kCsNone},      {"OCTETS", kCsOctets},       {"ASCII", kCsAscii},
        {"UNICODE_FSS", kCsFss}, {"UTF8", kCsUtf8},           {"ISO8859_1", kCsLatin1},
        {"WIN1252", kCsWin1252}, {"WIN1250", 51},             {"WIN1251", 52},
        {"ISO8859_2", 22},      {"DOS850", 45}};
    return ids.value(nome.toUpper(), kCsDinamico);
}

// Charsets not listed here, such as WIN1250 or kCsDinamico, fall back to daConexao. A UTF8 column
// therefore decodes as Utf8 whatever the connection uses.
Codificacao codificacaoDe(int charset, Codificacao daConexao) {
    switch (charset) {
    case kCsNone:
    case kCsOctets:
    case kCsWin1252: return Codificacao::Ansi;  // legacy NONE columns hold Windows-1252 bytes
    case kCsFss:
    case kCsUtf8: return Codificacao::Utf8;
    case kCsAscii:
    case kCsLatin1: return Codificacao::Latin1;
    default: return daConexao;
    }
}

// n is a byte count, not a character count; Ansi text goes through DeAnsi.
QString decodifica(const char* p, qsizetype n, Codificacao c) {
    switch (c) {
    case Codificacao::Utf8: return QString::fromUtf8(p, n);
    case Codificacao::Latin1: return QString::fromLatin1(p, n);
    case Codificacao::Ansi: break;
    }
    return DeAnsi(p, n);
}

// Produces the bytes that decodifica would read back with the same encoding; Ansi goes through
// ParaAnsi.
QByteArray codifica(const QString& s, Codificacao c) {
    switch (c) {
    case Codificacao::Utf8: return s.toUtf8();
    case Codificacao::Latin1: return s.toLatin1();
    case Codificacao::Ansi: break;
    }
    return ParaAnsi(s);
}

// Turns a column's byte length into its declared width in characters: a UTF8 CHAR(10) is reported
// as 40 bytes, and 40 / 4 gives 10. Every other charset counts one byte per character.
int bytesPorCaractere(int charset) {
    if (charset == kCsUtf8) return 4;
    if (charset == kCsFss) return 3;
    return 1;
}

// ---------------------------------------------------------------------------
// Dates: the engine counts days from 1858-11-17 and time in 1/10000 s.

constexpr qint64 kJulianoBase = 2400001;

// Example: ISC_DATE 0, the engine's day zero, becomes Julian day 2400001, which
// QDate::fromJulianDay accepts directly.
inline qint64 diaJuliano(ISC_DATE d) { return qint64(d) + kJulianoBase; }
// Drops the last tick digit: 123456789 ticks of 1/10000 s become 12345678 ms.
inline int msDoDia(ISC_TIME t) { return int(t / 10); }
// Inverse of diaJuliano, so a date survives the round trip unchanged.
inline ISC_DATE paraIscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kJulianoBase); }
// Milliseconds times ten; the conversion back through msDoDia loses nothing.
inline ISC_TIME paraIscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// ---------------------------------------------------------------------------
// Small holders so that every path releases what it got.

struct Estado {
    // Status taken from master and wrapped so that engine errors throw FbException. The destructor
    // disposes it on every exit, including while an exception passes through.
    IStatus* bruto;
    ThrowStatusWrapper st;
    explicit Estado(IMaster* m) : bruto(m->getStatus()), st(bruto) {}
    ~Estado() { bruto->dispose(); }
    // So that "&estado" reads like the usual status argument.
    ThrowStatusWrapper* operator&() { return &st; }
};

// Owns one reference to an engine interface and releases it on reset or destruction. solta gives
// it up without releasing; it is used right after close or free, which already end the object, so
// it is not released twice.
template <class T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* x) : p(x) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }
    void reset(T* x = nullptr) {
        if (p) p->release();
        p = x;
    }
    T* solta() {
        T* x = p;
        p = nullptr;
        return x;
    }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

// ---------------------------------------------------------------------------

struct Conexao::Impl {
    // Null until the first liga; fecha leaves it set, so later status objects still come from the
    // same master.
    Cliente* cli = nullptr;
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;  // explicit transaction (inicia)
    // A weak reference, so a finished fetch's state expires without this object's help;
    // esperaCarga locks it to check.
    std::weak_ptr<CargaLinhas> carga;  // a select still being fetched on another thread
    Codificacao cod = Codificacao::Ansi;
    // csId and cod are set together by defineCharset; cod is the fallback for columns whose
    // charset codificacaoDe does not list.
    int csId = kCsWin1252;

    ~Impl() { fecha(); }

    // Nothing else may use the attachment while a fetch runs beside it.
    void esperaCarga(bool cancela = false) {
        // Waits for a fetch that still exists, asking it to stop first when cancela is set, then
        // forgets it. Each entry point that touches the attachment calls this first.
        if (const std::shared_ptr<CargaLinhas> c = carga.lock()) EsperaCarga(*c, cancela);
        carga.reset();
    }

    void fecha() {
        // A running fetch is cancelled, not awaited to its end, before the attachment goes away.
        esperaCarga(true);
        if (!cli) return;
        IStatus* s = cli->master->getStatus();
        CheckStatusWrapper st(s);
        if (tra) {
            // Rollback and detach release the interface on success. On failure they report through
            // CheckStatusWrapper without throwing, and the interface is then released by hand.
            tra->rollback(&st);
            if (st.getState() & IStatus::STATE_ERRORS) tra->release();
            // Clears the rollback error so that detach's result is read on its own.
            st.init();
            tra = nullptr;
        }
        if (att) {
            att->detach(&st);
            if (st.getState() & IStatus::STATE_ERRORS) att->release();
            att = nullptr;
        }
        s->dispose();
    }

    // Turns carregaCliente's null into ErroBiblioteca carrying its message.
    Cliente* carrega(const QString& arquivo) {
        QString erro;
        Cliente* c = carregaCliente(arquivo, &erro);
        if (!c) throw ErroBiblioteca(erro);
        return c;
    }

    // Formats the status vector into the zeroed buffer, leaving one byte for the terminator. The
    // length is the smaller of the reported count and the first NUL. The text is decoded in the
    // connection's encoding and trimmed. sqlcode comes from isc_sqlcode, or 0 when the library
    // lacks it.
    [[noreturn]] void lancaErro(const FbException& e) const {
        char texto[8192] = {};
        const unsigned n = cli->util->formatStatus(texto, sizeof texto - 1, e.getStatus());
        const qsizetype len = qsizetype(strnlen(texto, std::min<size_t>(n, sizeof texto - 1)));
        const int sqlcode = cli->sqlcode ? int(cli->sqlcode(e.getStatus()->getErrors())) : 0;
        throw ErroBanco(decodifica(texto, len, cod).trimmed(), sqlcode);
    }

    // Returns f's result, rethrowing any FbException as ErroBanco; other exceptions, ErroBanco
    // among them, pass through unchanged.
    template <class F>
    auto protegido(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const FbException& e) {
            lancaErro(e);
        }
    }

    void exigeConexao() const {
        if (!att) throw ErroBanco(QStringLiteral("Não há conexão com a base de dados."));
    }

    // An empty charset means WIN1252, the same default dpb sends as lc_ctype, so decoding matches
    // what the server sends. Example: "win1250" gives id 51, which codificacaoDe does not list, so
    // cod becomes Ansi.
    void defineCharset(const QString& charset) {
        const QString nome = charset.isEmpty() ? QStringLiteral("WIN1252") : charset.toUpper();
        csId = idCharset(nome);
        cod = codificacaoDe(csId, Codificacao::Ansi);
    }

    // Builds the attach or create parameters. Libera disposes the builder on every exit, including
    // when a call throws through st. The filename tag declares the name UTF-8, matching
    // banco.toUtf8 in liga. An empty user, password or role is left out. Creation adds the page
    // size and the database's default charset.
    QByteArray dpb(ThrowStatusWrapper* st, const ConfigConexao& c, bool criacao) {
        IXpbBuilder* b = cli->util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        struct Libera {
            IXpbBuilder* b;
            ~Libera() { b->dispose(); }
        } libera{b};
        b->insertTag(st, isc_dpb_utf8_filename);
        if (!c.usuario.isEmpty()) b->insertString(st, isc_dpb_user_name, c.usuario.toUtf8().constData());
        if (!c.senha.isEmpty()) b->insertString(st, isc_dpb_password, c.senha.toUtf8().constData());
        const QString charset = c.charset.isEmpty() ? QStringLiteral("WIN1252") : c.charset;
        b->insertString(st, isc_dpb_lc_ctype, charset.toUtf8().constData());
        if (!c.role.isEmpty()) b->insertString(st, isc_dpb_sql_role_name, c.role.toUtf8().constData());
        b->insertInt(st, isc_dpb_sql_dialect, int(kDialeto));
        if (criacao) {
            b->insertInt(st, isc_dpb_page_size, 8192);
            b->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        }
        // Copied out before Libera disposes the builder that owns the buffer.
        return QByteArray(reinterpret_cast<const char*>(b->getBuffer(st)), int(b->getBufferLength(st)));
    }

    // Closes any previous connection first, so a failed attach leaves the object disconnected. The
    // client and charset are set before the attach, so its errors are decoded with the new
    // encoding. att is assigned only when the call returns.
    void liga(const ConfigConexao& c, bool criacao) {
        fecha();
        cli = carrega(c.biblioteca);
        defineCharset(c.charset);
        Estado es(cli->master);
        protegido([&] {
            const QByteArray p = dpb(&es, c, criacao);
            const QByteArray nome = c.banco.toUtf8();
            const auto* bytes = reinterpret_cast<const unsigned char*>(p.constData());
            att = criacao ? cli->provedor->createDatabase(&es, nome.constData(), unsigned(p.size()), bytes)
                          : cli->provedor->attachDatabase(&es, nome.constData(), unsigned(p.size()), bytes);
        });
    }

    // Writable, read-committed, record-version transaction that waits on conflicts. With reserved
    // tables it adds a lock timeout and one protected write reservation per upper-cased table
    // name.
    ITransaction* novaTransacao(ThrowStatusWrapper* st, const QStringList& reservadas = {}) {
        QByteArray tpb;
        for (unsigned char b : {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
            tpb.append(char(b));
        if (!reservadas.isEmpty()) {
            // A clerk's window left open on one of these tables must not
            // hang a run for ever: after a minute the wait becomes an error.
            const quint32 segundos = 60;
            tpb.append(char(isc_tpb_lock_timeout));
            tpb.append(char(4));
            // The timeout is written as four bytes, least significant first: 60 becomes 3C 00 00
            // 00.
            for (int i = 0; i < 4; ++i) tpb.append(char((segundos >> (8 * i)) & 0xFF));
        }
        for (const QString& tabela : reservadas) {
            const QByteArray nome = tabela.toUpper().toUtf8();
            tpb.append(char(isc_tpb_lock_write));
            // The name length is a single byte, ahead of the name bytes.
            tpb.append(char(nome.size()));
            tpb.append(nome);
            tpb.append(char(isc_tpb_protected));
        }
        return att->startTransaction(st, unsigned(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
    }

    // Runs f inside the explicit transaction, or inside one of its own that
    // is committed at the end and rolled back on any failure.
    template <class F>
    auto emTransacao(F&& f) -> decltype(f(static_cast<ThrowStatusWrapper*>(nullptr), static_cast<ITransaction*>(nullptr))) {
        // Waits for a running fetch without cancelling it. Inside the explicit transaction, a
        // failure propagates with no rollback and the transaction stays open for desfaz. With its
        // own transaction, any exception, including a failed commit, rolls back; rollback errors
        // are swallowed and the original exception is rethrown.
        esperaCarga();
        exigeConexao();
        Estado es(cli->master);
        if (tra) return protegido([&] { return f(&es, tra); });
        ITransaction* t = protegido([&] { return novaTransacao(&es); });
        try {
            // Void bodies have no result to carry past the commit, so they take a separate branch.
            if constexpr (std::is_void_v<decltype(f(&es, t))>) {
                protegido([&] { f(&es, t); });
                protegido([&] { t->commit(&es); });
            } else {
                auto r = protegido([&] { return f(&es, t); });
                protegido([&] { t->commit(&es); });
                return r;
            }
        } catch (...) {
            IStatus* s = cli->master->getStatus();
            CheckStatusWrapper cst(s);
            t->rollback(&cst);
            if (cst.getState() & IStatus::STATE_ERRORS) t->release();
            s->dispose();
            throw;
        }
    }

    // The SQL text is encoded in the connection's encoding; the metadata flag asks for the input
    // and output descriptions along with the prepare.
    IStatement* prepara(ThrowStatusWrapper* st, ITransaction* t, const QString& sql) {
        const QByteArray texto = codifica(sql, cod);
        return att->prepare(st, t, unsigned(texto.size()), texto.constData(), kDialeto,
                            IStatement::PREPARE_PREFETCH_METADATA);
    }

    // ----- parameters -------------------------------------------------------

    struct Entrada {
        // Both stay empty when the statement has no parameters. dados() then returns null, which
        // openCursor and execute receive alongside a null meta.
        Ref<IMessageMetadata> meta;
        std::vector<unsigned char> buf;
        unsigned char* dados() { return buf.empty() ? nullptr : buf.data(); }
    };

    // Writes in 32768-byte segments: 70000 bytes go as 32768, 32768 and 4464. createBlob fills
    // *id, and empty bytes give an empty blob.
    void escreveBlob(ThrowStatusWrapper* st, ITransaction* t, const QByteArray& bytes, ISC_QUAD* id) {
        Ref<IBlob> blob(att->createBlob(st, t, id, 0, nullptr));
        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
            const unsigned n = unsigned(std::min<qsizetype>(32768, bytes.size() - pos));
            blob->putSegment(st, n, bytes.constData() + pos);
        }
        blob->close(st);
        blob.solta();
    }

    // A count mismatch throws before anything is built. A builder copied from the server's
    // metadata gets a type matching each non-null QVariant, while nulls keep the server's type.
    // The buffer is filled in a second pass because offsets exist only once getMetadata has laid
    // out the message.
    void montaEntrada(ThrowStatusWrapper* st, ITransaction* t, IStatement* stmt, const QVariantList& params,
                      Entrada& e) {
        Ref<IMessageMetadata> servidor(stmt->getInputMetadata(st));
        const unsigned n = servidor->getCount(st);
        if (n != unsigned(params.size()))
            throw ErroBanco(QStringLiteral("O comando pede %1 parâmetro(s) e recebeu %2.").arg(n).arg(params.size()));
        if (n == 0) return;

        // Texts go as VARCHAR in the connection character set and the server
        // converts them; numbers and dates go typed.
        std::vector<QByteArray> textos(n);
        std::vector<bool> comoBlob(n, false);
        Ref<IMetadataBuilder> b(servidor->getBuilder(st));
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = params[int(i)];
            // The low bit is the nullable flag; it is cleared so types compare plainly.
            const unsigned tipoServ = servidor->getType(st, i) & ~1u;
            if (v.isNull()) continue;  // keeps the server's own type, sent as null
            auto tipo = [&](unsigned t, unsigned len) {
                // Every overridden type is marked nullable so that it keeps a null indicator.
                b->setType(st, i, t | 1u);
                b->setSubType(st, i, 0);
                b->setScale(st, i, 0);
                b->setLength(st, i, len);
            };
            switch (v.typeId()) {
            case QMetaType::Bool:
                // A bool for a non-boolean slot goes as a 64-bit integer, 1 or 0, through
                // toLongLong.
                if (tipoServ == SQL_BOOLEAN)
                    tipo(SQL_BOOLEAN, 1);
                else
                    tipo(SQL_INT64, 8);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                // Every integer width is widened to 64 bits; the server converts to the column's
                // own type.
                tipo(SQL_INT64, 8);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                tipo(SQL_DOUBLE, 8);
                break;
            case QMetaType::QDate: tipo(SQL_TYPE_DATE, 4); break;
            case QMetaType::QTime: tipo(SQL_TYPE_TIME, 4); break;
            case QMetaType::QDateTime: tipo(SQL_TIMESTAMP, 8); break;
            // Strings and any other type go through toString; a QByteArray is sent raw with
            // charset NONE.
            default: {
                // A legacy NONE column takes Windows-1252 bytes whatever the
                // connection's character set.
                const bool bytes = v.typeId() == QMetaType::QByteArray;
                const bool legado = !bytes && (tipoServ == SQL_TEXT || tipoServ == SQL_VARYING) &&
                                    servidor->getCharSet(st, i) == unsigned(kCsNone);
                textos[i] = bytes ? v.toByteArray() : codifica(v.toString(), legado ? Codificacao::Ansi : cod);
                const int cs = bytes || legado ? kCsNone : csId;
                // Goes as a blob when the slot is one or the text is too long: a 40000-byte string
                // for a VARCHAR slot becomes a text blob of subtype 1.
                if (tipoServ == SQL_BLOB || unsigned(textos[i].size()) > kMaxVarchar) {
                    comoBlob[i] = true;
                    b->setType(st, i, SQL_BLOB | 1u);
                    b->setSubType(st, i, tipoServ == SQL_BLOB ? servidor->getSubType(st, i) : 1);
                    b->setScale(st, i, 0);
                    b->setLength(st, i, sizeof(ISC_QUAD));
                    b->setCharSet(st, i, unsigned(cs));
                } else {
                    // The declared length is at least 1; an empty string still writes a real
                    // length of 0.
                    tipo(SQL_VARYING, std::max<unsigned>(1, unsigned(textos[i].size())));
                    b->setCharSet(st, i, unsigned(cs));
                }
            }
            }
        }
        // Final metadata with the overrides; the buffer is zeroed, so padding and unused bytes are
        // defined.
        e.meta.reset(b->getMetadata(st));
        e.buf.assign(e.meta->getMessageLength(st), 0);
        unsigned char* base = e.buf.data();
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = params[int(i)];
            // An indicator of -1 marks null; the value bytes are then ignored.
            auto* nulo = reinterpret_cast<short*>(base + e.meta->getNullOffset(st, i));
            unsigned char* p = base + e.meta->getOffset(st, i);
            if (v.isNull()) {
                *nulo = -1;
                continue;
            }
            *nulo = 0;
            const unsigned tipo = e.meta->getType(st, i) & ~1u;
            switch (tipo) {
            case SQL_BOOLEAN: *reinterpret_cast<FB_BOOLEAN*>(p) = v.toBool() ? FB_TRUE : FB_FALSE; break;
            case SQL_INT64: {
                // ULongLong is read through toULongLong, so the value keeps its bit pattern
                // instead of going through toLongLong.
                const ISC_INT64 x = v.typeId() == QMetaType::ULongLong ? ISC_INT64(v.toULongLong()) : v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = paraIscDate(v.toDate());
                std::memcpy(p, &d, sizeof d);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME h = paraIscTime(v.toTime());
                std::memcpy(p, &h, sizeof h);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{paraIscDate(dt.date()), paraIscTime(dt.time())};
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            // The blob is created in the same transaction t before the statement runs, and its id
            // fills the slot.
            case SQL_BLOB: {
                ISC_QUAD id{};
                escreveBlob(st, t, textos[i], &id);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_VARYING: {
                // Two-byte length prefix, then the encoded bytes.
                const ISC_USHORT len = ISC_USHORT(textos[i].size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + sizeof len, textos[i].constData(), len);
                break;
            }
            }
        }
    }

    // ----- results ----------------------------------------------------------

    struct Coluna {
        // The layout of one result column taken from output metadata, plus how its text is
        // decoded. largura is filled only for CHAR, and decimal marks integers with a negative
        // scale.
        unsigned tipo = 0;
        unsigned deslocamento = 0;
        unsigned deslocamentoNulo = 0;
        unsigned largura = 0;  // characters, for CHAR
        unsigned bytes = 0;
        int subtipo = 0;
        Codificacao cod = Codificacao::Ansi;
        bool decimal = false;
    };

    // Fills cols and returns field definitions in the same order. An empty alias becomes COLUNA
    // plus a 1-based position. usados maps each upper-cased name to the next suffix to try.
    // Example: ID, ID, ID become ID, ID_1, ID_2, and a real column already named ID_1 makes the
    // loop skip to ID_2.
    QList<DefCampo> descreve(ThrowStatusWrapper* st, IMessageMetadata* meta, std::vector<Coluna>& cols) {
        const unsigned n = meta->getCount(st);
        QList<DefCampo> defs;
        defs.reserve(int(n));
        cols.resize(n);
        QHash<QString, int> usados;
        for (unsigned i = 0; i < n; ++i) {
            Coluna& c = cols[i];
            c.tipo = meta->getType(st, i) & ~1u;
            c.subtipo = meta->getSubType(st, i);
            c.deslocamento = meta->getOffset(st, i);
            c.deslocamentoNulo = meta->getNullOffset(st, i);
            const int escala = meta->getScale(st, i);
            const int cs = int(meta->getCharSet(st, i));
            c.cod = codificacaoDe(cs, cod);
            const unsigned bytes = meta->getLength(st, i);
            c.bytes = bytes;

            DefCampo d;
            const char* alias = meta->getAlias(st, i);
            d.nome = decodifica(alias, qsizetype(std::strlen(alias)), cod);
            if (d.nome.isEmpty()) d.nome = QStringLiteral("COLUNA%1").arg(i + 1);
            // Repeated names get a suffix, so every column stays reachable.
            const QString chave = d.nome.toUpper();
            if (int k = usados.value(chave, 0)) {
                QString novo;
                do novo = d.nome + QLatin1Char('_') + QString::number(k++);
                while (usados.contains(novo.toUpper()));
                usados[chave] = k;
                usados.insert(novo.toUpper(), 1);
                d.nome = novo;
            } else {
                usados.insert(chave, 1);
            }

            switch (c.tipo) {
            case SQL_TEXT:
                d.tipo = TipoCampo::TextoFixo;
                // Declared width in characters, kept in the column for textoDe's trimming.
                c.largura = bytes / unsigned(bytesPorCaractere(cs));
                d.largura = int(c.largura);
                break;
            case SQL_VARYING:
                d.tipo = TipoCampo::Texto;
                d.largura = int(bytes / unsigned(bytesPorCaractere(cs)));
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // NUMERIC(10,2) arrives as an integer with scale -2 and becomes Decimal with
                // escala 2. The cell still carries the unscaled integer.
                if (escala < 0) {
                    d.tipo = TipoCampo::Decimal;
                    d.escala = -escala;
                    c.decimal = true;
                } else {
                    d.tipo = TipoCampo::Inteiro;
                }
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT: d.tipo = TipoCampo::Real; break;
            case SQL_TYPE_DATE: d.tipo = TipoCampo::Data; break;
            case SQL_TYPE_TIME: d.tipo = TipoCampo::Hora; break;
            case SQL_TIMESTAMP: d.tipo = TipoCampo::DataHora; break;
            case SQL_BOOLEAN: d.tipo = TipoCampo::Logico; break;
            case SQL_BLOB:
                d.tipo = TipoCampo::Memo;
                // Non-text blobs are decoded as Latin-1, so each byte becomes exactly one
                // character; text blobs keep the column's encoding.
                if (c.subtipo != 1) c.cod = Codificacao::Latin1;  // binary: one character per byte
                break;
            // Unknown types are declared as Texto, and percorreLinha delivers their values as
            // null.
            default: d.tipo = TipoCampo::Texto; break;
            }
            defs.append(d);
        }
        return defs;
    }

    // Reads segments until the engine reports no data, then decodes once, so a multi-byte
    // character split across segments still comes out whole.
    QString leBlob(ThrowStatusWrapper* st, ITransaction* t, ISC_QUAD id, Codificacao c) {
        Ref<IBlob> blob(att->openBlob(st, t, &id, 0, nullptr));
        QByteArray bytes;
        char pedaco[32768];
        for (;;) {
            unsigned lidos = 0;
            const int r = blob->getSegment(st, sizeof pedaco, pedaco, &lidos);
            if (r == IStatus::RESULT_NO_DATA) break;
            bytes.append(pedaco, qsizetype(lidos));
        }
        blob->close(st);
        blob.solta();
        return decodifica(bytes.constData(), bytes.size(), c);
    }

    // A CHAR or VARCHAR value as text. Multi-byte CHAR comes padded to its
    // byte length: keep the declared width.
    static QString textoDe(const char* p, qsizetype n, const Coluna& c) {
        QString s = decodifica(p, n, c.cod);
        if (c.tipo == SQL_TEXT && c.cod == Codificacao::Utf8) {
            qsizetype fim = s.size();
            while (fim > qsizetype(c.largura) && s.at(fim - 1) == QLatin1Char(' ')) --fim;
            s.truncate(fim);
        }
        return s;
    }

    // A value of the message buffer; it may be unaligned.
    template <class T>
    static T valor(const unsigned char* p) {
        T x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }

    // One row of the message buffer, column by column: each value read out
    // once and handed to the destination (typed cells or a packed row).
    template <class Destino>
    void percorreLinha(ThrowStatusWrapper* st, ITransaction* t, const unsigned char* buf, const std::vector<Coluna>& cols,
                       Destino& d) {
        // A nonzero null indicator means null. Exactly one call reaches the destination per
        // column, so the row lines up with the definitions. Blobs are read here in the row's
        // transaction, which for a background fetch means on its thread.
        for (const Coluna& c : cols) {
            if (*reinterpret_cast<const short*>(buf + c.deslocamentoNulo)) {
                d.nulo();
                continue;
            }
            const unsigned char* p = buf + c.deslocamento;
            switch (c.tipo) {
            case SQL_TEXT: d.texto(reinterpret_cast<const char*>(p), qsizetype(c.bytes), c); break;
            case SQL_VARYING:
                d.texto(reinterpret_cast<const char*>(p + sizeof(ISC_USHORT)), valor<ISC_USHORT>(p), c);
                break;
            case SQL_SHORT: d.inteiro(valor<ISC_SHORT>(p)); break;
            case SQL_LONG: d.inteiro(valor<ISC_LONG>(p)); break;
            case SQL_INT64: d.inteiro(valor<ISC_INT64>(p)); break;
            // A single holds 7 significant digits; do not show the binary noise.
            case SQL_FLOAT: d.real(QString::number(double(valor<float>(p)), 'g', 7).toDouble()); break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: d.real(valor<double>(p)); break;
            case SQL_TYPE_DATE: d.data(diaJuliano(valor<ISC_DATE>(p))); break;
            case SQL_TYPE_TIME: d.hora(msDoDia(valor<ISC_TIME>(p))); break;
            case SQL_TIMESTAMP: {
                const auto ts = valor<ISC_TIMESTAMP>(p);
                d.dataHora(diaJuliano(ts.timestamp_date), msDoDia(ts.timestamp_time));
                break;
            }
            // The engine's boolean is one byte, and any nonzero byte reads as true.
            case SQL_BOOLEAN: d.logico(bool(*p)); break;
            case SQL_BLOB: d.texto(leBlob(st, t, valor<ISC_QUAD>(p), c.cod)); break;
            // Types not handled still occupy their cell, as null.
            default: d.nulo(); break;
            }
        }
    }

    // Destination of the walk: the row as typed cells.
    struct ParaCelulas {
        // Appends one QVariant per column, in column order; dates and times become Qt types from
        // Julian days and milliseconds.
        QVariantList& linha;
        void nulo() { linha.append(QVariant()); }
        void inteiro(qint64 x) { linha.append(x); }
        void real(double x) { linha.append(x); }
        void data(qint64 dia) { linha.append(QDate::fromJulianDay(dia)); }
        void hora(int ms) { linha.append(QTime::fromMSecsSinceStartOfDay(ms)); }
        void dataHora(qint64 dia, int ms) {
            linha.append(QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(ms)));
        }
        void logico(bool x) { linha.append(x); }
        void texto(const char* p, qsizetype n, const Coluna& c) { linha.append(textoDe(p, n, c)); }
        void texto(const QString& s) { linha.append(s); }
    };

    // Clears the list first, so the one list reserved in consulta is reused for every row.
    void leLinha(ThrowStatusWrapper* st, ITransaction* t, const unsigned char* buf, const std::vector<Coluna>& cols,
                 QVariantList& linha) {
        linha.clear();
        ParaCelulas celulas{linha};
        percorreLinha(st, t, buf, cols, celulas);
    }

    // Loads every row synchronously inside one transaction. A statement without a cursor runs
    // once, and when it has output columns its output buffer becomes the single row. comando and
    // defineCampos are set before any row, and abre runs last, so it is not reached when anything
    // throws.
    void consulta(const QString& sql, Tabela& destino, const QVariantList& params) {
        emTransacao([&](ThrowStatusWrapper* st, ITransaction* t) {
            Ref<IStatement> stmt(prepara(st, t, sql));
            Entrada e;
            montaEntrada(st, t, stmt.p, params, e);
            Ref<IMessageMetadata> saida(stmt->getOutputMetadata(st));
            std::vector<Coluna> cols;
            const QList<DefCampo> defs = descreve(st, saida.p, cols);
            std::vector<unsigned char> buf(saida->getMessageLength(st), 0);

            destino.comando = sql;
            destino.defineCampos(defs);
            QVariantList linha;
            linha.reserve(defs.size());
            if (stmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) {
                Ref<IResultSet> rs(stmt->openCursor(st, t, e.meta.p, e.dados(), saida.p, 0));
                while (rs->fetchNext(st, buf.data()) == IStatus::RESULT_OK) {
                    leLinha(st, t, buf.data(), cols, linha);
                    destino.acrescenta(linha);
                }
                rs->close(st);
                rs.solta();
            } else {
                stmt->execute(st, t, e.meta.p, e.dados(), saida.p, buf.data());
                if (!cols.empty()) {
                    leLinha(st, t, buf.data(), cols, linha);
                    destino.acrescenta(linha);
                }
            }
            stmt->free(st);
            stmt.solta();
            destino.abre();
        });
    }

    // Destination of the walk: the row packed into a fetch's delivery, typed
    // as the cells would be.
    struct ParaEntrega {
        EntregaLinhas& e;
        void nulo() { e.nulo(); }
        void inteiro(qint64 x) { e.inteiro(x); }
        void real(double x) { e.real(x); }
        void data(qint64 dia) { e.data(dia); }
        void hora(int ms) { e.hora(ms); }
        void dataHora(qint64 dia, int ms) { e.dataHora(dia, ms); }
        void logico(bool x) { e.logico(x); }
        // Latin-1 columns, and Windows-1252 text with no byte in 0x80–0x9F, are handed over raw.
        // (b & 0xE0) == 0x80 holds exactly for 0x80–0x9F: 0xE9 gives 0xE0 and stays raw, while
        // 0x93 gives 0x80 and is decoded. UTF8 text always goes through textoDe.
        void texto(const char* p, qsizetype n, const Coluna& c) {
            // Windows-1252 matches Latin-1 outside 0x80-0x9F
            bool latin1 = c.cod == Codificacao::Latin1;
            if (c.cod == Codificacao::Ansi) {
                unsigned char alto = 0;  // a plain loop: it vectorises
                for (qsizetype i = 0; i < n; ++i) alto |= (static_cast<unsigned char>(p[i]) & 0xE0) == 0x80;
                latin1 = !alto;
            }
            if (latin1) e.latin1(p, n);
            else e.texto(textoDe(p, n, c));
        }
        void texto(const QString& s) { e.texto(s); }
    };

    // fechaLinha after the last column marks the row as complete.
    void entregaLinha(ThrowStatusWrapper* st, ITransaction* t, const unsigned char* buf, const std::vector<Coluna>& cols,
                      EntregaLinhas& e) {
        ParaEntrega entrega{e};
        percorreLinha(st, t, buf, cols, entrega);
        e.fechaLinha();
    }

    // What a fetch on another thread holds; given back on that thread.
    struct Leitura {
        // Everything a background fetch needs once consultaContinua has returned. t is either the
        // explicit transaction, which is not owned, or propria. The destructor frees the result
        // set before the statement, then rolls back propria if the fetch did not commit it.
        Cliente* cli = nullptr;
        ITransaction* t = nullptr;
        ITransaction* propria = nullptr;  // committed by the fetch, rolled back when it fails
        Ref<IStatement> stmt;
        Ref<IResultSet> rs;
        Ref<IMessageMetadata> saida;
        std::vector<Coluna> cols;
        std::vector<unsigned char> buf;

        ~Leitura() {
            rs.reset();
            stmt.reset();
            if (!propria) return;
            IStatus* s = cli->master->getStatus();
            CheckStatusWrapper cst(s);
            propria->rollback(&cst);
            if (cst.getState() & IStatus::STATE_ERRORS) propria->release();
            s->dispose();
        }
    };

    // Prepares and opens the cursor on the caller's thread, so engine errors reach the caller.
    // Without a cursor the Leitura is dropped, rolling back its own transaction, and consulta
    // prepares the statement again. Otherwise the fields are defined and rows are fetched in the
    // background. The lambda captures this; fecha in the destructor cancels and waits for the
    // fetch.
    void consultaContinua(const QString& sql, Tabela& destino, const QVariantList& params) {
        esperaCarga();
        exigeConexao();
        auto l = std::make_shared<Leitura>();
        l->cli = cli;
        QList<DefCampo> defs;
        bool temCursor = false;
        {
            Estado es(cli->master);
            protegido([&] {
                l->t = tra;
                // An own transaction only when no explicit one is open. Kept in propria, so a
                // throw later in this block rolls it back through the Leitura.
                if (!l->t) l->t = l->propria = novaTransacao(&es);
                l->stmt.reset(prepara(&es, l->t, sql));
                Entrada e;
                montaEntrada(&es, l->t, l->stmt.p, params, e);
                l->saida.reset(l->stmt->getOutputMetadata(&es));
                defs = descreve(&es, l->saida.p, l->cols);
                l->buf.assign(l->saida->getMessageLength(&es), 0);
                temCursor = l->stmt->getFlags(&es) & IStatement::FLAG_HAS_CURSOR;
                if (temCursor) l->rs.reset(l->stmt->openCursor(&es, l->t, e.meta.p, e.dados(), l->saida.p, 0));
            });
        }
        if (!temCursor) {
            l.reset();
            consulta(sql, destino, params);
            return;
        }
        destino.comando = sql;
        destino.defineCampos(defs);
        carga = destino.carregaEmSegundoPlano([this, l = std::move(l)](EntregaLinhas& entrega) {
            Estado es(cli->master);
            protegido([&] {
                // Stops early when the delivery is cancelled, but still closes the cursor, frees
                // the statement and commits its own transaction.
                while (!entrega.cancelada() && l->rs->fetchNext(&es, l->buf.data()) == IStatus::RESULT_OK)
                    entregaLinha(&es, l->t, l->buf.data(), l->cols, entrega);
                l->rs->close(&es);
                l->rs.solta();
                l->stmt->free(&es);
                l->stmt.solta();
                // Cleared after the commit so the destructor does not roll back a committed
                // transaction; if the commit throws, propria stays set and gets rolled back.
                if (l->propria) {
                    l->propria->commit(&es);
                    l->propria = nullptr;
                }
            });
        });
        destino.abre();
    }

    // Returns the affected record count. A statement with a cursor is opened and closed without
    // fetching and returns 0. The output buffer is passed only when the statement has outputs.
    int executa(const QString& sql, const QVariantList& params) {
        return emTransacao([&](ThrowStatusWrapper* st, ITransaction* t) {
            Ref<IStatement> stmt(prepara(st, t, sql));
            Entrada e;
            montaEntrada(st, t, stmt.p, params, e);
            Ref<IMessageMetadata> saida(stmt->getOutputMetadata(st));
            std::vector<unsigned char> buf(saida->getMessageLength(st), 0);
            int afetadas = 0;
            if (stmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) {
                Ref<IResultSet> rs(stmt->openCursor(st, t, e.meta.p, e.dados(), saida.p, 0));
                rs->close(st);
                rs.solta();
            } else {
                stmt->execute(st, t, e.meta.p, e.dados(), saida.p, buf.empty() ? nullptr : buf.data());
                afetadas = int(stmt->getAffectedRecords(st));
            }
            stmt->free(st);
            stmt.solta();
            return afetadas;
        });
    }

    // Counts rows and data bytes without keeping them. VARCHAR counts its actual length, other
    // columns their buffer size, and nulls count nothing. Example: a row with a VARCHAR holding
    // "abc" and a non-null INTEGER adds 3 + 4 = 7.
    int busca(const QString& sql, const QVariantList& params, qint64* bytes) {
        return emTransacao([&](ThrowStatusWrapper* st, ITransaction* t) {
            Ref<IStatement> stmt(prepara(st, t, sql));
            Entrada e;
            montaEntrada(st, t, stmt.p, params, e);
            Ref<IMessageMetadata> saida(stmt->getOutputMetadata(st));
            std::vector<Coluna> cols;
            descreve(st, saida.p, cols);
            std::vector<unsigned char> buf(saida->getMessageLength(st), 0);
            int linhas = 0;
            qint64 total = 0;
            Ref<IResultSet> rs(stmt->openCursor(st, t, e.meta.p, e.dados(), saida.p, 0));
            while (rs->fetchNext(st, buf.data()) == IStatus::RESULT_OK) {
                ++linhas;
                for (const Coluna& c : cols) {
                    if (*reinterpret_cast<const short*>(buf.data() + c.deslocamentoNulo)) continue;
                    if (c.tipo == SQL_VARYING) {
                        ISC_USHORT len;
                        std::memcpy(&len, buf.data() + c.deslocamento, sizeof len);
                        total += len;
                    } else {
                        total += c.bytes;
                    }
                }
            }
            rs->close(st);
            rs.solta();
            stmt->free(st);
            stmt.solta();
            if (bytes) *bytes = total;
            return linhas;
        });
    }

    // Prepares once, then executes vezes times with parametros(i), calling depois(i, affected)
    // after each. All runs share one transaction, so when it is the call's own, a throw from any
    // step, callbacks included, rolls every row back. The input buffer is rebuilt each time
    // because each row's values choose their own types.
    void executaCada(const QString& sql, int vezes, const std::function<QVariantList(int)>& parametros,
                     const std::function<void(int, int)>& depois) {
        emTransacao([&](ThrowStatusWrapper* st, ITransaction* t) {
            Ref<IStatement> stmt(prepara(st, t, sql));
            for (int i = 0; i < vezes; ++i) {
                Entrada e;
                montaEntrada(st, t, stmt.p, parametros(i), e);
                stmt->execute(st, t, e.meta.p, e.dados(), nullptr, nullptr);
                depois(i, int(stmt->getAffectedRecords(st)));
            }
            stmt->free(st);
            stmt.solta();
        });
    }
};

// ---------------------------------------------------------------------------
// Script splitting: ';' (or the SET TERM terminator) outside quotes and
// comments ends a statement.

namespace {

// A statement and the 1-based line of its first character outside blanks and comments, quoted in
// executaScript's error.
struct Comando {
    QString texto;
    int linha = 1;
};

// SET TERM changes the terminator for what follows.
QList<Comando> divideScript(const QString& s) {
    // Copies characters into atual until the terminator, which is matched case-insensitively.
    // Example: "SET TERM ^ ;" ends at ';' and sets the terminator to "^", until "SET TERM ; ^"
    // restores it.
    QString terminador = QStringLiteral(";");
    QList<Comando> comandos;
    QString atual;
    int linha = 1, inicioLinha = 1;
    const qsizetype n = s.size();
    qsizetype i = 0;
    static const QRegularExpression reSetTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Used to record inicioLinha at the statement's first significant character.
    bool vazio = true;  // nothing but blanks in the statement so far
    // Trims the text; an empty statement, as between ";;", adds nothing. A SET TERM changes the
    // terminator and is not kept as a statement.
    auto fecha = [&] {
        const QString t = atual.trimmed();
        atual.clear();
        vazio = true;
        if (t.isEmpty()) return;
        const auto m = reSetTerm.match(t);
        if (m.hasMatch()) {
            terminador = m.captured(1);
            return;
        }
        comandos.append({t, inicioLinha});
    };
    while (i < n) {
        const QChar c = s.at(i);
        const QStringView dois = QStringView(s).mid(i, 2);
        // Comment openers do not count as the start, so a statement after a comment gets the line
        // of its own first token.
        if (vazio && !c.isSpace() && dois != QLatin1String("--") && dois != QLatin1String("/*")) {
            vazio = false;
            inicioLinha = linha;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            atual.append(c);
            ++i;
            while (i < n) {
                const QChar q = s.at(i);
                atual.append(q);
                ++i;
                // Newlines inside quotes still advance the line count.
                if (q == QLatin1Char('\n')) ++linha;
                if (q == c) {
                    // A doubled quote, as in 'it''s', stays inside one literal.
                    if (i < n && s.at(i) == c) {
                        atual.append(c);
                        ++i;
                    } else {
                        break;
                    }
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            // An unterminated block comment swallows the rest of the script.
            const qsizetype fim = s.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            linha += int(QStringView(s).mid(i, ate - i).count(QLatin1Char('\n')));
            i = ate;
            // A space stands in for the comment, so the tokens on either side stay apart.
            atual.append(QLatin1Char(' '));
            continue;
        }
        // Checked before the character is copied; a multi-character terminator such as "!!" is
        // matched as a whole.
        if (QStringView(s).mid(i, terminador.size()).compare(terminador, Qt::CaseInsensitive) == 0) {
            i += terminador.size();
            fecha();
            continue;
        }
        if (c == QLatin1Char('\n')) ++linha;
        atual.append(c);
        ++i;
    }
    fecha();
    return comandos;
}

// Commands of the interactive tool that are not statements.
bool comandoDaFerramenta(const QString& t) {
    // Matches statements of the interactive SQL tool that executaScript skips: listed SET options,
    // bare COMMIT or ROLLBACK [WORK], CREATE DATABASE and CONNECT. Example: "commit work" is
    // skipped, while "SET GENERATOR G TO 0" is not listed and runs.
    static const QRegularExpression re(
        QStringLiteral(R"(^(SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|WARNINGS|HEADING|BLOB|BLOBDISPLAY|)"
                       R"(COUNT|PLAN|PLANONLY|STATS|TIME|WIDTH|SQLDA_DISPLAY|ROWCOUNT|KEEP_TRAN_PARAMS)\b)"
                       R"(|COMMIT(\s+WORK)?$|ROLLBACK(\s+WORK)?$|CREATE\s+DATABASE\b|CONNECT\b))"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(t).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------------------

Conexao::Conexao() : d(std::make_unique<Impl>()) {}
// ~Impl runs fecha, so destroying a Conexao cancels any fetch and rolls back an open explicit
// transaction before detaching.
Conexao::~Conexao() = default;

// The name used when no library is given; it is handed to QLibrary as it stands.
QString Conexao::bibliotecaPadrao() {
#ifdef _WIN32
    return QStringLiteral("fbclient.dll");
#elif defined(__APPLE__)
    return QStringLiteral("libfbclient.dylib");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

// Loads or finds the cached client without touching the connection; a later conecta naming the
// same file reuses it.
bool Conexao::carregaBiblioteca(const QString& arquivo, QString* erro) {
    return carregaCliente(arquivo, erro) != nullptr;
}

void Conexao::conecta(const ConfigConexao& config) { d->liga(config, false); }

void Conexao::criaBanco(const ConfigConexao& config) { d->liga(config, true); }

void Conexao::desconecta() {
    d->fecha();
}

// Reflects only the attachment: true from a successful liga until fecha.
bool Conexao::conectada() const { return d->att != nullptr; }

// Refuses a second explicit transaction; from here every call runs inside it until confirma or
// desfaz.
void Conexao::inicia() {
    d->esperaCarga();
    d->exigeConexao();
    if (d->tra) throw ErroBanco(QStringLiteral("Já existe uma transação em andamento."));
    Estado es(d->cli->master);
    d->tra = d->protegido([&] { return d->novaTransacao(&es); });
}

// Like inicia, but the named tables are reserved for protected writes, with a 60-second lock
// timeout.
void Conexao::inicia(const QStringList& tabelasReservadas) {
    d->esperaCarga();
    d->exigeConexao();
    if (d->tra) throw ErroBanco(QStringLiteral("Já existe uma transação em andamento."));
    Estado es(d->cli->master);
    d->tra = d->protegido([&] { return d->novaTransacao(&es, tabelasReservadas); });
}

// Does nothing without an explicit transaction. tra is cleared only after a successful commit, so
// a failed one stays open for desfaz.
void Conexao::confirma() {
    d->esperaCarga();
    if (!d->tra) return;
    Estado es(d->cli->master);
    d->protegido([&] { d->tra->commit(&es); });
    d->tra = nullptr;
}

// tra is cleared before the rollback, so the object never keeps a transaction whose rollback
// failed; on failure the interface is released and the error rethrown.
void Conexao::desfaz() {
    d->esperaCarga();
    if (!d->tra) return;
    ITransaction* t = d->tra;
    d->tra = nullptr;
    Estado es(d->cli->master);
    try {
        d->protegido([&] { t->rollback(&es); });
    } catch (...) {
        t->release();
        throw;
    }
}

bool Conexao::emTransacao() const { return d->tra != nullptr; }

int Conexao::busca(const QString& sql, const QVariantList& parametros, qint64* bytes) {
    return d->busca(sql, parametros, bytes);
}

void Conexao::executaCada(const QString& sql, int vezes, const std::function<QVariantList(int)>& parametros,
                          const std::function<void(int, int)>& depois) {
    d->executaCada(sql, vezes, parametros, depois);
}

void Conexao::consulta(const QString& sql, Tabela& destino, const QVariantList& parametros) {
    d->consulta(sql, destino, parametros);
}

void Conexao::consultaContinua(const QString& sql, Tabela& destino, const QVariantList& parametros) {
    d->consultaContinua(sql, destino, parametros);
}

int Conexao::executa(const QString& sql, const QVariantList& parametros) { return d->executa(sql, parametros); }

// Runs each statement through executa and stops at the first failure, adding its line and up to
// 200 characters. Outside an explicit transaction each statement commits on its own, so earlier
// ones stay committed.
void Conexao::executaScript(const QString& script) {
    for (const Comando& c : divideScript(script)) {
        if (comandoDaFerramenta(c.texto)) continue;
        try {
            d->executa(c.texto, {});
        } catch (const ErroBanco& e) {
            // Example: a 250-character statement is quoted as its first 200 characters followed by
            // "...".
            QString trecho = c.texto.left(200);
            if (c.texto.size() > 200) trecho += QStringLiteral("...");
            throw ErroBanco(e.texto() + QStringLiteral("\nComando (linha %1): ").arg(c.linha) + trecho, e.codigoSql());
        }
    }
}
