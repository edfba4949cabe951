/*
 * Keeps an in-memory table of typed rows with a cursor, an optional filter and an optional order,
 * and can fill it from a loader thread while it is already being read. Rows live either as
 * QVariantLists in m_linhas or, when packed, as byte records in an ArmazemLinhas store reached
 * through m_inicioLinha; desempacota turns packed rows into lists once an operation needs cell
 * references or a value cannot be packed. m_visiveis holds the absolute row numbers the cursor
 * walks, in filter and order, and m_sujo marks it stale until reconstroiVisiveis rebuilds it. A
 * background load writes rows through EntregaLinhas into its own store and hands them over in
 * batches under a lock, and readers pull them in with recebeLinhas or esperaPosicao as positions
 * are asked for. Campo and Linha read single cells through Tabela::valor, and IndiceDetalhe groups
 * rows by a key built from several fields.
 */
#include "foundation/Tabela.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <QVarLengthArray>
#include <cstring>
#include <limits>
#include <numeric>

#include "foundation/FiltroTabela.h"
#include "foundation/ValorCampo.h"

using namespace valorcampo;

namespace {

// Joins the parts of a detail key; U+FFFF is a non-character that no
// database text carries.
constexpr QChar kSeparadorChave(0xFFFF);

// Drops trailing blanks from each part and joins them with the separator: {"SP  ", "7"} gives
// "SP", U+FFFF, "7". A single part gets no separator, as criaIndice builds a one-column key.
QString ChaveDetalhe(const QStringList& partes) {
    if (partes.size() == 1) return SemBrancosFinais(partes.front()).toString();
    QString chave;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i) chave += kSeparadorChave;
        chave += SemBrancosFinais(partes[i]);
    }
    return chave;
}

// The table's name, when it has one, prefixes the message: table CLI and field X give "CLI: Campo
// 'X' não encontrado."
[[noreturn]] void CampoInexistente(const Tabela& t, const QString& nome) {
    const QString prefixo = t.nome().isEmpty() ? QString() : t.nome() + QStringLiteral(": ");
    throw ErroBanco(prefixo + QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

// One field of the current order: its column and the type its values are compared as.
struct ChaveOrdem {
    int coluna;
    TipoCampo tipo;
};

}  // namespace

// ---------------------------------------------------------------- Campo

const DefCampo& Campo::def() const { return m_tabela->m_campos.at(m_coluna); }

// A null cell is an invalid QVariant in both row forms.
bool Campo::nulo() const { return !m_tabela->valor(m_linha, m_coluna).isValid(); }

QString Campo::texto() const { return TextoExibicao(m_tabela->valor(m_linha, m_coluna), def()); }

// Null reads as 0; booleans read as 1 or 0; text and floating values are converted and rounded.
qint64 Campo::inteiro() const {
    const QVariant v = m_tabela->valor(m_linha, m_coluna);
    if (!v.isValid()) return 0;
    const DefCampo& d = def();
    switch (d.tipo) {
    case TipoCampo::Inteiro: return v.toLongLong();
    case TipoCampo::Logico: return v.toBool() ? 1 : 0;
    case TipoCampo::Decimal: {
        // rounded half away from zero, as for a floating value
        const qint64 p = Potencia10(d.escala), x = v.toLongLong();
        // Decimals are stored as integers scaled by 10^escala. With escala 2, 1250 (12.50) gives
        // (1250 + 50) / 100 = 13, 1249 gives 12, and -1250 gives (-1250 - 50) / 100 = -13.
        return (x >= 0 ? x + p / 2 : x - p / 2) / p;
    }
    default: break;
    }
    double r = 0;
    // Blank text reads as zero instead of raising.
    if (EhTexto(d.tipo) && Texto(v).trimmed().isEmpty()) return 0;
    // 9.2e18 keeps llround inside qint64, whose limit is about 9.22e18.
    if (!ComoNumero(v, d, r) || std::fabs(r) > 9.2e18)
        throw ErroConversao(QStringLiteral("'%1' não é um número inteiro válido (campo '%2').").arg(texto(), d.nome));
    return std::llround(r);
}

double Campo::real() const {
    const QVariant v = m_tabela->valor(m_linha, m_coluna);
    if (!v.isValid()) return 0;
    const DefCampo& d = def();
    if (EhTexto(d.tipo) && Texto(v).trimmed().isEmpty()) return 0;
    double r = 0;
    if (!ComoNumero(v, d, r))
        throw ErroConversao(QStringLiteral("'%1' não é um número válido (campo '%2').").arg(texto(), d.nome));
    return r;
}

// Text is tried as a date first and then as a date-time, whose date part is kept; blank text reads
// as a null date.
QDate Campo::data() const {
    const QVariant v = m_tabela->valor(m_linha, m_coluna);
    if (!v.isValid()) return {};
    const DefCampo& d = def();
    switch (d.tipo) {
    case TipoCampo::Data: return v.toDate();
    case TipoCampo::DataHora: return v.toDateTime().date();
    default: break;
    }
    if (EhTexto(d.tipo)) {
        if (Texto(v).trimmed().isEmpty()) return {};
        const QDate dt = LeData(Texto(v));
        if (dt.isValid()) return dt;
        const QDateTime dh = LeDataHora(Texto(v));
        if (dh.isValid()) return dh.date();
    }
    // Any other type, or text that reads as neither, raises ErroConversao.
    throw ErroConversao(QStringLiteral("'%1' não é uma data válida (campo '%2').").arg(texto(), d.nome));
}

QVariant Campo::valor() const {
    const QVariant v = m_tabela->valor(m_linha, m_coluna);
    // A decimal is handed out as a double: 1250 at escala 2 becomes 12.5. armazenado gives the
    // scaled integer as stored.
    if (v.isValid() && def().tipo == TipoCampo::Decimal)
        return double(v.toLongLong()) / double(Potencia10(def().escala));
    return v;
}

QVariant Campo::armazenado() const { return m_tabela->valor(m_linha, m_coluna); }

// ---------------------------------------------------------------- Linha

Campo Linha::operator[](const QString& nome) const {
    // indiceCampo accepts any case and surrounding blanks.
    const int c = m_tabela->indiceCampo(nome);
    if (c < 0) CampoInexistente(*m_tabela, nome);
    return Campo(m_tabela, m_linha, c);
}

Campo Linha::operator[](int coluna) const {
    // An out-of-range column is reported with its number in place of a name.
    if (coluna < 0 || coluna >= m_tabela->campos().size()) CampoInexistente(*m_tabela, QString::number(coluna));
    return Campo(m_tabela, m_linha, coluna);
}

// ---------------------------------------------------------------- IndiceDetalhe

const QVector<int>& IndiceDetalhe::linhas(const QStringList& chave) const {
    // The key is built the way criaIndice builds it; a key with no rows gives a reference to the
    // empty m_vazio, so callers need no check.
    const auto it = m_grupos.constFind(ChaveDetalhe(chave));
    return it == m_grupos.cend() ? m_vazio : it.value();
}

bool IndiceDetalhe::contem(const QStringList& chave) const { return m_grupos.contains(ChaveDetalhe(chave)); }

// ---------------------------------------------------------------- Tabela

Tabela::Tabela(QString nome) : m_nome(std::move(nome)) {}

// Joins a running loader before the members its rows point into are destroyed.
Tabela::~Tabela() { cancelaCarga(); }

void Tabela::defineCampos(const QList<DefCampo>& campos) {
    m_campos = campos;
    m_porNome.clear();
    // Names are kept upper-case for lookup; when two columns share an upper-case name the later
    // one wins.
    for (int i = 0; i < m_campos.size(); ++i) m_porNome.insert(m_campos[i].nome.toUpper(), i);
    // The rows follow the old column layout, so all of them are dropped.
    limpa();
    // the filter was read against the old columns
    m_expressao.reset();
    if (!m_filtro.trimmed().isEmpty()) {
        try {
            // With the filter inactive, a filter text that no longer compiles leaves m_expressao
            // empty without an error; ativaFiltro compiles it again. With the filter active the
            // error propagates.
            m_expressao = CompilaFiltro(m_filtro, *this);
        } catch (const ErroConversao&) {
            if (m_filtrado) throw;
        }
    }
}

int Tabela::indiceCampo(const QString& nome) const {
    // generators ask by the upper-case name on every row: no allocation then
    auto it = m_porNome.constFind(nome);
    if (it != m_porNome.cend()) return it.value();
    // The second lookup trims and upper-cases, so " nome " finds NOME; only names absent from the
    // map pay for the new string.
    it = m_porNome.constFind(nome.trimmed().toUpper());
    return it == m_porNome.cend() ? -1 : it.value();
}

void Tabela::abre() {
    m_aberta = true;
    // Opening puts the cursor on the first visible row.
    primeiro();
}

void Tabela::fecha() {
    m_aberta = false;
    limpa();
}

void Tabela::limpa() {
    cancelaCarga();
    m_linhas.clear();
    // shrink_to_fit hands the capacity back, not only the elements.
    m_linhas.shrink_to_fit();
    m_armazem.limpa();
    m_inicioLinha.clear();
    m_inicioLinha.shrink_to_fit();
    m_textos.clear();
    m_textos.shrink_to_fit();
    m_numeroTexto.clear();
    m_visiveis.clear();
    m_cursor = 0;
    // An empty table is at both its beginning and its end.
    m_bof = m_eof = true;
    m_sujo = false;
}

QVariantList Tabela::converteLinha(const QVariantList& valores) const {
    const qsizetype n = m_campos.size();
    // More values than columns raises; fewer are padded with nulls, so three columns given two
    // values get a null third.
    if (valores.size() > n)
        throw ErroConversao(QStringLiteral("%1: %2 valores para %3 campos.").arg(m_nome).arg(valores.size()).arg(n));
    QVariantList linha = valores;  // shared until a value needs converting
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const DefCampo& def = m_campos[i];
        // Values already of the column's type stay shared with the caller's list; the others go
        // through Converte, which may raise.
        if (!JaConvertido(valores[i], def.tipo)) linha[i] = Converte(valores[i], def);
    }
    while (linha.size() < n) linha.append(QVariant());
    return linha;
}

bool Tabela::passaFiltro(int linha) const {
    // Without an active filter or a compiled expression every row passes.
    if (!m_filtrado || !m_expressao) return true;
    return AvaliaFiltro(*m_expressao, *this, linha);
}

// ---- packed rows

namespace {

// One tag byte heads every packed value and tells how the bytes after it are read; TextoUnico
// carries a number into m_textos in place of the text.
enum Marca : char { Nulo, Inteiro, Real64, Data32, Data64, Hora32, DataHora96, Logico8, Latin1, Utf16, TextoUnico };

// Appends the raw bytes in host order; memcpy needs no alignment in the buffer.
template <class T>
void poe(std::vector<char>& b, T x) {
    const size_t n = b.size();
    b.resize(n + sizeof x);
    std::memcpy(b.data() + n, &x, sizeof x);
}

template <class T>
T tira(const char* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The loader copies a few dozen bytes per value and per row, hundreds of
// thousands of times: copied inline, 16 bytes at a time. The C library's
// copy of 64 bytes or more takes the widest vector registers, and on
// processors that have them that slows the whole core, the database
// engine's fetch included, which runs on the same thread.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
inline void copiaCurta(char* destino, const char* origem, size_t n) {
    // Whole 16-byte blocks first; a rest of 4 to 15 bytes takes two copies that may overlap, so 11
    // bytes are copied as bytes 0 to 7 and 3 to 10; under 4 bytes go one at a time.
    for (; n >= 16; n -= 16, destino += 16, origem += 16) std::memcpy(destino, origem, 16);
    if (n >= 8) {
        std::memcpy(destino, origem, 8);
        std::memcpy(destino + n - 8, origem + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(destino, origem, 4);
        std::memcpy(destino + n - 4, origem + n - 4, 4);
    } else {
        for (; n; --n) *destino++ = *origem++;
    }
}

// Whole numbers and lengths take a byte per seven bits (the sign folded in);
// the bytes written.
size_t escreveVarint(char* p, quint64 x) {
    size_t n = 0;
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300
    // becomes 0xAC 0x02. A 64-bit value takes at most 10 bytes.
    while (x >= 0x80) {
        p[n++] = char(x | 0x80);
        x >>= 7;
    }
    p[n++] = char(x);
    return n;
}

void poeVarint(std::vector<char>& b, quint64 x) {
    // Ten bytes hold the longest encoding of a 64-bit value.
    char v[10];
    b.insert(b.end(), v, v + escreveVarint(v, x));
}

// Reads bytes until one without the high bit and leaves p past the number, so the caller reads
// what follows from there.
quint64 tiraVarint(const char*& p) {
    quint64 x = 0;
    for (int deslocamento = 0;; deslocamento += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        x |= quint64(byte & 0x7F) << deslocamento;
        if (!(byte & 0x80)) return x;
    }
}

// Appends the value; false when it is of a kind rows are not packed with.
bool empacota(std::vector<char>& b, const QVariant& v) {
    // Every value that fits gets a tag and its bytes; false sends the caller back to unpacked
    // rows.
    if (!v.isValid()) {
        b.push_back(Nulo);
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: {
        const qint64 x = v.toLongLong();
        b.push_back(Inteiro);
        // Zigzag folds the sign into bit 0: 0, -1, 1, -2 become 0, 1, 2, 3, so small negative
        // numbers stay one byte long.
        poeVarint(b, (quint64(x) << 1) ^ quint64(x >> 63));
        return true;
    }
    case QMetaType::Double: b.push_back(Real64); poe(b, v.toDouble()); return true;
    case QMetaType::QDate: {
        const qint64 dia = v.toDate().toJulianDay();
        // A Julian day that fits 32 bits takes 4 bytes; a date far outside that range takes 8.
        if (dia >= std::numeric_limits<qint32>::min() && dia <= std::numeric_limits<qint32>::max()) {
            b.push_back(Data32);
            poe(b, qint32(dia));
        } else {
            b.push_back(Data64);
            poe(b, dia);
        }
        return true;
    }
    case QMetaType::QTime:
        // An invalid time has no millisecond count to store, so it is refused.
        if (!v.toTime().isValid()) return false;
        b.push_back(Hora32);
        poe(b, qint32(v.toTime().msecsSinceStartOfDay()));
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dh = v.toDateTime();
        // Only the date and the time of day are stored, so only local date-times with both parts
        // valid are packed; any other keeps the table unpacked.
        if (dh.timeSpec() != Qt::LocalTime || !dh.date().isValid() || !dh.time().isValid()) return false;
        b.push_back(DataHora96);
        // Eight bytes of Julian day and four of milliseconds: the 96 bits of the tag's name.
        poe(b, dh.date().toJulianDay());
        poe(b, qint32(dh.time().msecsSinceStartOfDay()));
        return true;
    }
    case QMetaType::Bool: b.push_back(Logico8); b.push_back(v.toBool() ? 1 : 0); return true;
    case QMetaType::QString: {
        const QString& t = valorcampo::Texto(v);
        const char16_t* u = reinterpret_cast<const char16_t*>(t.constData());
        bool latin1 = true;
        // A text whose code units are all below 256 takes one byte per character; any other keeps
        // its UTF-16 units at two bytes each.
        for (qsizetype i = 0; i < t.size() && latin1; ++i) latin1 = u[i] < 256;
        b.push_back(latin1 ? Latin1 : Utf16);
        // The length counts UTF-16 units, not bytes.
        poeVarint(b, quint64(t.size()));
        const size_t n = b.size();
        if (latin1) {
            b.resize(n + size_t(t.size()));
            for (qsizetype i = 0; i < t.size(); ++i) b[n + size_t(i)] = char(u[i]);
        } else {
            b.resize(n + size_t(t.size()) * 2);
            std::memcpy(b.data() + n, u, size_t(t.size()) * 2);
        }
        return true;
    }
    default: return false;
    }
}

QVariant desempacotaValor(const char* p) {
    // p points at the tag byte; the bytes after it are read by the same layout empacota and
    // EntregaLinhas write.
    switch (Marca(*p++)) {
    case Nulo: return {};
    case Inteiro: {
        const quint64 z = tiraVarint(p);
        // ~(z & 1) + 1 is 0 for even z and all ones for odd z, undoing the zigzag: 3 gives 1 XOR
        // all ones, which is -2.
        return qint64((z >> 1) ^ (~(z & 1) + 1));
    }
    case Real64: return tira<double>(p);
    case Data32: return QDate::fromJulianDay(tira<qint32>(p));
    case Data64: return QDate::fromJulianDay(tira<qint64>(p));
    case Hora32: return QTime::fromMSecsSinceStartOfDay(tira<qint32>(p));
    case DataHora96:
        // The day takes 8 bytes, so the milliseconds start at offset 8.
        return QDateTime(QDate::fromJulianDay(tira<qint64>(p)), QTime::fromMSecsSinceStartOfDay(tira<qint32>(p + 8)));
    case Logico8: return bool(*p);
    case Latin1: {
        const qsizetype n = qsizetype(tiraVarint(p));
        return QString::fromLatin1(p, n);
    }
    case Utf16: {
        const qsizetype n = qsizetype(tiraVarint(p));
        QString t(n, Qt::Uninitialized);
        std::memcpy(t.data(), p, size_t(n) * 2);
        return t;
    }
    // Tabela::valor resolves text numbers before it calls this function.
    case TextoUnico: break;  // the table reads its own texts
    }
    return {};
}

// Stores a row: the width of its offsets (2 bytes when the row is short
// enough, else 4), one offset a column from the row's start, then the values.
const char* guardaLinha(ArmazemLinhas& armazem, const quint32* deslocamentos, size_t colunas, const char* valores,
                        size_t tamanho) {
    // the offsets take one, two or four bytes each: most rows are short
    const size_t largura = 1 + colunas + tamanho <= 0xFF                      ? sizeof(quint8)
                           : 1 + colunas * sizeof(quint16) + tamanho <= 0xFFFF ? sizeof(quint16)
                                                                               : sizeof(quint32);
    // One width byte, then one offset per column. Three columns with 20 bytes of values give 1 + 3
    // + 20 = 24 ≤ 255, so one-byte offsets, a 4-byte header and a 24-byte row whose first value
    // sits at offset 4.
    const size_t cabecalho = 1 + colunas * largura;
    char* linha = armazem.reserva(cabecalho + tamanho);
    linha[0] = char(largura);
    for (size_t c = 0; c < colunas; ++c) {
        // Offsets count from the row's start, so the header's size is added to each value's place
        // among the values.
        const quint32 d = quint32(cabecalho) + deslocamentos[c];
        if (largura == sizeof(quint8)) {
            linha[1 + c] = char(quint8(d));
        } else if (largura == sizeof(quint16)) {
            const quint16 d16 = quint16(d);
            std::memcpy(linha + 1 + c * sizeof d16, &d16, sizeof d16);
        } else {
            std::memcpy(linha + 1 + c * sizeof d, &d, sizeof d);
        }
    }
    copiaCurta(linha + cabecalho, valores, tamanho);
    return linha;
}

}  // namespace

// Taken only while the table has no rows, since rows already packed were written the other way.
void Tabela::defineTextosUnicos(bool unicos) {
    if (totalLinhas() == 0) m_textosUnicos = unicos;
}

// Unpacking may happen at any time; packing only while the table has no rows.
void Tabela::defineCompacta(bool compacta) {
    if (!compacta) {
        desempacota();
        return;
    }
    if (totalLinhas() == 0) m_compacta = true;
}

// Carves space from 1 MiB blocks. A request larger than what is left opens a new block of max(1
// MiB, request) and leaves the old block's rest unused. Blocks never move once made, so every
// pointer handed out stays valid until limpa.
char* ArmazemLinhas::reserva(size_t tamanho) {
    constexpr size_t kBloco = size_t(1) << 20;
    if (tamanho > livre) {
        const size_t novo = std::max(kBloco, tamanho);
        blocos.push_back(std::unique_ptr<char[]>(new char[novo]));
        livre = novo;
        usado = 0;
    }
    char* destino = blocos.back().get() + usado;
    usado += tamanho;
    livre -= tamanho;
    return destino;
}

const char* ArmazemLinhas::guarda(const char* linha, size_t tamanho) {
    char* destino = reserva(tamanho);
    std::memcpy(destino, linha, tamanho);
    return destino;
}

// Frees every block; any row pointer into this store dangles afterwards, so callers clear
// m_inicioLinha together with it.
void ArmazemLinhas::limpa() {
    blocos.clear();
    blocos.shrink_to_fit();
    usado = livre = 0;
}

void Tabela::desempacota() const {
    // The load must end first, since rows still arriving would be packed into the loader's store.
    concluiCarga();
    if (!m_compacta) return;
    const int colunas = int(m_campos.size());
    std::vector<QVariantList> linhas;
    linhas.reserve(m_inicioLinha.size());
    for (size_t i = 0; i < m_inicioLinha.size(); ++i) {
        QVariantList linha;
        linha.reserve(colunas);
        // valor resolves text numbers and offsets, so each unpacked cell holds a full value.
        for (int c = 0; c < colunas; ++c) linha.append(valor(int(i), c));
        linhas.push_back(std::move(linha));
    }
    // Cleared only after every row has been read, because valor reads the packed form while
    // m_compacta is true.
    m_compacta = false;
    m_linhas = std::move(linhas);
    m_armazem.limpa();
    m_rascunho.clear();
    m_rascunho.shrink_to_fit();
    m_inicioLinha.clear();
    m_inicioLinha.shrink_to_fit();
    // the unpacked rows share the texts
    m_textos.clear();
    m_textos.shrink_to_fit();
    m_numeroTexto.clear();
}

// ---- loading on another thread

struct CargaLinhas {
    // Guards prontas, terminou and erro, which both threads touch.
    std::mutex trava;
    std::condition_variable mudou;
    std::vector<const char*> prontas;  // handed over, not yet taken by the table
    // Set once, by the loader, under the lock; the loader does nothing with the load after that.
    bool terminou = false;
    // The loader's failure, raised in the reading thread once the rows before it have been taken.
    std::exception_ptr erro;
    // Read without the lock by the loader between rows.
    std::atomic<bool> cancelar{false};
    ArmazemLinhas armazem;  // the loader's alone until it has ended
    // The loader thread; joined before the table takes the store.
    std::thread fio;

    ~CargaLinhas() {
        // A thread already joined, or never started, leaves nothing to stop.
        if (!fio.joinable()) return;
        // The loader reaches this struct through a raw pointer, so it is told to stop and joined
        // before the struct goes.
        cancelar = true;
        fio.join();
    }
};

// Blocks until the loader reports its end; with cancela it first asks the loader to stop.
void EsperaCarga(CargaLinhas& carga, bool cancela) {
    if (cancela) carga.cancelar = true;
    std::unique_lock<std::mutex> trava(carga.trava);
    carga.mudou.wait(trava, [&] { return carga.terminou; });
}

namespace {

// Rows go to the table in batches: one lock for many rows. The first
// batches are small, so the reader never waits long for the first rows; they
// grow, so a reader that keeps up is not woken for every few rows.
constexpr size_t kLote = 256;
// Batch limits start at 256 rows and double after each hand-over up to 8192: 256, 512, 1024 and so
// on.
constexpr size_t kLoteMaior = 8192;

}  // namespace

// One offset slot per column; the value buffer grows on the first value.
EntregaLinhas::EntregaLinhas(CargaLinhas& carga, int colunas)
    : m_carga(carga), m_colunas(colunas), m_deslocamentos(size_t(colunas)), m_limiteLote(kLote) {
    m_lote.reserve(kLote);
}

// Records where this column's value starts and makes room for the worst case `bytes`; the caller
// writes and then advances m_usado by what it used. Capacity 256, 250 used and 11 needed grows to
// max(256, 512, 261) = 512.
char* EntregaLinhas::proximoValor(size_t bytes) {
    if (m_coluna >= m_colunas) throw ErroConversao(QStringLiteral("Valores demais para %1 campos.").arg(m_colunas));
    m_deslocamentos[size_t(m_coluna++)] = quint32(m_usado);
    if (m_usado + bytes > m_capacidade) {
        const size_t nova = std::max({size_t(256), m_capacidade * 2, m_usado + bytes});
        std::unique_ptr<char[]> maior(new char[nova]);
        if (m_usado) std::memcpy(maior.get(), m_valores.get(), m_usado);
        m_valores = std::move(maior);
        m_capacidade = nova;
    }
    return m_valores.get() + m_usado;
}


// A null takes just its tag byte.
void EntregaLinhas::nulo() {
    *proximoValor(1) = Nulo;
    m_usado += 1;
}

void EntregaLinhas::inteiro(qint64 x) {
    // One tag byte plus the longest varint, ten bytes.
    char* p = proximoValor(1 + 10);
    p[0] = Inteiro;
    // The same zigzag form as empacota, so desempacotaValor reads both.
    m_usado += 1 + escreveVarint(p + 1, (quint64(x) << 1) ^ quint64(x >> 63));
}

void EntregaLinhas::real(double x) {
    char* p = proximoValor(1 + sizeof x);
    p[0] = Real64;
    std::memcpy(p + 1, &x, sizeof x);
    m_usado += 1 + sizeof x;
}

void EntregaLinhas::data(qint64 diaJuliano) {
    // Room for the wide form; a day within 32 bits uses only 5 of the 9 bytes.
    char* p = proximoValor(1 + sizeof diaJuliano);
    if (diaJuliano >= std::numeric_limits<qint32>::min() && diaJuliano <= std::numeric_limits<qint32>::max()) {
        const qint32 d = qint32(diaJuliano);
        p[0] = Data32;
        std::memcpy(p + 1, &d, sizeof d);
        m_usado += 1 + sizeof d;
    } else {
        p[0] = Data64;
        std::memcpy(p + 1, &diaJuliano, sizeof diaJuliano);
        m_usado += 1 + sizeof diaJuliano;
    }
}

void EntregaLinhas::hora(int msDoDia) {
    const qint32 ms = msDoDia;
    char* p = proximoValor(1 + sizeof ms);
    p[0] = Hora32;
    std::memcpy(p + 1, &ms, sizeof ms);
    m_usado += 1 + sizeof ms;
}

void EntregaLinhas::dataHora(qint64 diaJuliano, int msDoDia) {
    const qint32 ms = msDoDia;
    // Tag, 8-byte day and 4-byte milliseconds: 13 bytes, the DataHora96 layout.
    char* p = proximoValor(1 + sizeof diaJuliano + sizeof ms);
    p[0] = DataHora96;
    std::memcpy(p + 1, &diaJuliano, sizeof diaJuliano);
    std::memcpy(p + 1 + sizeof diaJuliano, &ms, sizeof ms);
    m_usado += 1 + sizeof diaJuliano + sizeof ms;
}

void EntregaLinhas::logico(bool x) {
    char* p = proximoValor(2);
    p[0] = Logico8;
    p[1] = x ? 1 : 0;
    m_usado += 2;
}

void EntregaLinhas::latin1(const char* texto, qsizetype tamanho) {
    const size_t n = size_t(tamanho);
    // Room for the tag, the longest length varint and the text itself.
    char* p = proximoValor(1 + 10 + n);
    p[0] = Latin1;
    const size_t cabeca = 1 + escreveVarint(p + 1, quint64(n));
    copiaCurta(p + cabeca, texto, n);
    m_usado += cabeca + n;
}

// Goes through empacota into the scratch buffer, so the Latin-1 or UTF-16 choice is the same as
// for rows packed by the table.
void EntregaLinhas::texto(const QString& texto) {
    m_texto.clear();
    empacota(m_texto, texto);
    char* p = proximoValor(m_texto.size());
    std::memcpy(p, m_texto.data(), m_texto.size());
    m_usado += m_texto.size();
}

void EntregaLinhas::fechaLinha() {
    while (m_coluna < m_colunas) nulo();
    // Values not given are filled with nulls first. The row goes into the load's own store, which
    // the table takes over once the loader has ended.
    const char* linha = guardaLinha(m_carga.armazem, m_deslocamentos.data(), size_t(m_colunas), m_valores.get(), m_usado);
    m_lote.push_back(linha);
    m_usado = 0;
    m_coluna = 0;
    // A batch is handed over when it reaches the limit, and the limit then doubles up to
    // kLoteMaior.
    if (m_lote.size() < m_limiteLote) return;
    publica();
    m_limiteLote = std::min(m_limiteLote * 2, kLoteMaior);
}

// Only the flag itself is read, nothing published with it, so relaxed ordering is enough.
bool EntregaLinhas::cancelada() const { return m_carga.cancelar.load(std::memory_order_relaxed); }

// The rows are added under the lock and the waiters woken after it is released.
void EntregaLinhas::publica() {
    if (m_lote.empty()) return;
    {
        std::lock_guard<std::mutex> trava(m_carga.trava);
        m_carga.prontas.insert(m_carga.prontas.end(), m_lote.begin(), m_lote.end());
    }
    m_lote.clear();
    m_carga.mudou.notify_all();
}

// Clears the table, marks it packed and starts a thread that runs produz with an EntregaLinhas;
// produz writes values and calls fechaLinha for each row, and may stop early when cancelada is
// true.
std::shared_ptr<CargaLinhas> Tabela::carregaEmSegundoPlano(std::function<void(EntregaLinhas&)> produz) {
    limpa();
    m_compacta = true;
    auto carga = std::make_shared<CargaLinhas>();
    CargaLinhas* c = carga.get();
    const int colunas = int(m_campos.size());
    // The thread holds a raw pointer to the load; the load's destructor and cancelaCarga join the
    // thread before that pointer can dangle.
    c->fio = std::thread([c, colunas, produz = std::move(produz)]() mutable {
        std::exception_ptr erro;
        EntregaLinhas entrega(*c, colunas);
        try {
            produz(entrega);
            // A producer that returns after a cancellation still reports an error, so a partial
            // table is not taken as complete.
            if (entrega.cancelada())
                throw ErroBanco(QStringLiteral("A leitura dos registros foi interrompida antes do fim."));
        } catch (...) {
            erro = std::current_exception();
        }
        // what the loader holds (its statement, its transaction) is let go
        // before anyone is told it has ended
        produz = nullptr;
        // The last short batch is published before terminou is set, so the reader sees every row
        // before it sees the end.
        entrega.publica();
        {
            std::lock_guard<std::mutex> trava(c->trava);
            c->erro = erro;
            c->terminou = true;
        }
        c->mudou.notify_all();
    });
    // The returned pointer shares the load with the caller, who can wait on it with EsperaCarga.
    m_carga = std::move(carga);
    m_aberta = true;
    return m_carga;
}

// With espera it blocks until rows are ready or the loader has ended; the pending rows are swapped
// out under the lock in one step.
void Tabela::recebeLinhas(bool espera) const {
    CargaLinhas& c = *m_carga;
    std::vector<const char*> novas;
    bool terminou = false;
    {
        std::unique_lock<std::mutex> trava(c.trava);
        if (espera) c.mudou.wait(trava, [&] { return !c.prontas.empty() || c.terminou; });
        novas.swap(c.prontas);
        terminou = c.terminou;
    }
    if (!novas.empty()) {
        const size_t primeira = m_inicioLinha.size();
        m_inicioLinha.insert(m_inicioLinha.end(), novas.begin(), novas.end());
        // A sorted or filtered view cannot simply be extended, so it is marked stale and rebuilt
        // later.
        if (ordenada() || (m_filtrado && m_expressao)) {
            m_sujo = true;
        } else if (!m_sujo) {
            const bool estavaVazia = m_visiveis.empty();
            for (size_t i = primeira; i < m_inicioLinha.size(); ++i) m_visiveis.push_back(int(i));
            if (estavaVazia) {
                m_cursor = 0;
                m_bof = true;
                m_eof = false;
            }
        }
    }
    if (!terminou) return;
    // a failure is raised only once the rows before it have been read
    if (!novas.empty() && c.erro) return;
    // Joined before the store is taken, so the loader no longer writes into it.
    c.fio.join();
    // The rows point into the loader's store; limpa emptied the table's own store before the load,
    // so taking it over keeps those pointers valid.
    m_armazem = std::move(c.armazem);
    const std::exception_ptr erro = c.erro;
    m_carga.reset();
    // Raised after the table has taken every row delivered.
    if (erro) std::rethrow_exception(erro);
}

// Receives rows until the visible list has posicao + 1 entries or the load ends. A stale list
// cannot tell positions before it is rebuilt, so the whole load is finished then.
void Tabela::esperaPosicao(size_t posicao) const {
    while (m_carga && m_visiveis.size() <= posicao) {
        if (m_sujo) {
            concluiCarga();
            return;
        }
        recebeLinhas(true);
    }
}

void Tabela::cancelaCarga() {
    // No load, nothing to stop.
    if (!m_carga) return;
    m_carga->cancelar = true;
    if (m_carga->fio.joinable()) m_carga->fio.join();
    // the rows still point into the load's store
    m_inicioLinha.clear();
    // The visible numbers refer to those rows, so they go with them.
    m_visiveis.clear();
    // Dropping the load frees its store; the table's own store stays empty.
    m_carga.reset();
}

int Tabela::linhasRecebidas() const {
    // asked on every row: the rows the cursor has taken, without a lock
    if (m_carga && !m_sujo) return int(m_visiveis.size());
    return contaRegistros();
}

// Waits only for the first row, and a visible row answers at once; otherwise the full count
// decides.
bool Tabela::vazia() const {
    esperaPosicao(0);
    if (!m_visiveis.empty() && !m_sujo) return false;
    return contaRegistros() == 0;
}

// A converted row into the packed store; false (the table unpacked) when
// the table is not packed or a value is of a kind rows are not packed with.
bool Tabela::empacotaLinha(const QVariantList& linha) {
    // Every value gets a tag and an offset, in a scratch buffer reused across rows.
    if (!m_compacta) return false;
    const size_t colunas = size_t(linha.size());
    m_rascunho.clear();
    QVarLengthArray<quint32, 32> deslocamentos;
    deslocamentos.resize(qsizetype(colunas));
    for (size_t c = 0; c < colunas; ++c) {
        deslocamentos[qsizetype(c)] = quint32(m_rascunho.size());
        const QVariant& v = linha[qsizetype(c)];
        // With unique texts each distinct string is stored once in m_textos and each row holds
        // only its number: "SP" on 1000 rows is one entry, and each cell takes a tag and a
        // one-byte number while under 128 texts exist.
        if (m_textosUnicos && v.typeId() == QMetaType::QString) {
            const QString& t = valorcampo::Texto(v);
            auto it = m_numeroTexto.constFind(t);
            if (it == m_numeroTexto.cend()) {
                it = m_numeroTexto.insert(t, quint32(m_textos.size()));
                m_textos.push_back(t);
            }
            m_rascunho.push_back(TextoUnico);
            poeVarint(m_rascunho, it.value());
        } else if (!empacota(m_rascunho, v)) {
            // One value that cannot be packed unpacks every row held; the caller then appends this
            // row to m_linhas.
            desempacota();
            return false;
        }
    }
    m_inicioLinha.push_back(guardaLinha(m_armazem, deslocamentos.constData(), colunas, m_rascunho.data(), m_rascunho.size()));
    return true;
}

void Tabela::acrescenta(const QVariantList& valores) {
    // Appends without moving the cursor, except that the first visible row puts it at the start.
    concluiCarga();
    QVariantList linha = converteLinha(valores);
    if (!empacotaLinha(linha)) m_linhas.push_back(std::move(linha));
    if (m_sujo) return;
    // Where a row lands in the order is not known here, so the whole view is rebuilt later.
    if (ordenada()) {
        m_sujo = true;
        return;
    }
    // The new row is the last one, in whichever form it was stored.
    const int nova = totalLinhas() - 1;
    if (passaFiltro(nova)) {
        m_visiveis.push_back(nova);
        if (m_visiveis.size() == 1) {
            m_cursor = 0;
            m_bof = true;
            m_eof = false;
        }
    }
}

namespace {

std::vector<ChaveOrdem> OrdemDe(const Tabela& t, bool& decrescente) {
    std::vector<ChaveOrdem> chaves;
    decrescente = false;
    if (!t.nomeIndice().isEmpty()) {
        for (const auto& d : t.definicoesIndice())
            if (d.nome.compare(t.nomeIndice(), Qt::CaseInsensitive) == 0) decrescente = d.decrescente;
    }
    const QStringList nomes = t.camposIndiceAtual().split(u';', Qt::SkipEmptyParts);
    for (const QString& nome : nomes) {
        const int c = t.indiceCampo(nome);
        if (c >= 0) chaves.push_back({c, t.campos().at(c).tipo});
    }
    return chaves;
}

}  // namespace

void Tabela::insere(const QVariantList& valores) {
    concluiCarga();
    // Unlike acrescenta, the cursor moves to the inserted row. In insertion order the packed path
    // appends at the end of the view.
    if (m_compacta && !ordenada()) {
        // in insertion order the row goes last: it stays packed
        garanteVisiveis();
        QVariantList linha = converteLinha(valores);
        if (empacotaLinha(linha)) {
            const int nova = totalLinhas() - 1;
            if (passaFiltro(nova)) {
                m_visiveis.push_back(nova);
                m_cursor = int(m_visiveis.size()) - 1;
                m_bof = m_eof = false;
            }
            return;
        }
        // empacotaLinha has just unpacked the table, so the row joins the lists and takes the last
        // list number.
        m_linhas.push_back(std::move(linha));
        const int nova = int(m_linhas.size()) - 1;
        if (passaFiltro(nova)) {
            m_visiveis.push_back(nova);
            m_cursor = int(m_visiveis.size()) - 1;
            m_bof = m_eof = false;
        }
        return;
    }
    desempacota();
    // A stale view is rebuilt in full, new row included, and the cursor is then found by search.
    const bool estavaSuja = m_sujo;
    m_linhas.push_back(converteLinha(valores));
    const int nova = int(m_linhas.size() - 1);
    if (estavaSuja) {
        reconstroiVisiveis();
    } else if (passaFiltro(nova)) {
        // one binary insertion keeps a sorted view current without a re-sort
        bool decrescente = false;
        const auto chaves = ordenada() ? OrdemDe(*this, decrescente) : std::vector<ChaveOrdem>{};
        auto pos = m_visiveis.end();
        if (!chaves.empty()) {
            auto menor = [&](int a, int b) {
                for (const auto& k : chaves) {
                    const int c = ComparaValores(m_linhas[size_t(a)][k.coluna], m_linhas[size_t(b)][k.coluna], k.tipo);
                    if (c != 0) return decrescente ? c > 0 : c < 0;
                }
                return false;
            };
            // upper_bound puts the new row after every row with an equal key, where stable_sort
            // would place a later row: keys 1, 2, 2, 3 and a new 2 give position 3.
            pos = std::upper_bound(m_visiveis.begin(), m_visiveis.end(), nova, menor);
        }
        // the insertion may move the rows: the position is taken from its result
        const auto inserida = m_visiveis.insert(pos, nova);
        m_cursor = int(inserida - m_visiveis.begin());
        m_bof = m_eof = false;
        return;
    } else {
        return;  // filtered out: the cursor stays where it was
    }
    // Only reached after a rebuild; a row the filter dropped leaves the cursor where the rebuild
    // put it.
    const auto it = std::find(m_visiveis.begin(), m_visiveis.end(), nova);
    if (it != m_visiveis.end()) {
        m_cursor = int(it - m_visiveis.begin());
        m_bof = m_eof = false;
    }
}

void Tabela::defineValor(int linhaAbsoluta, const QString& campo, const QVariant& valor) {
    // The row and field are checked before the table is unpacked, so a bad call changes nothing.
    if (linhaAbsoluta < 0 || linhaAbsoluta >= totalLinhas())
        throw ErroBanco(QStringLiteral("%1: linha %2 inexistente.").arg(m_nome).arg(linhaAbsoluta));
    const int c = indiceCampo(campo);
    if (c < 0) CampoInexistente(*this, campo);
    desempacota();
    const DefCampo& def = m_campos[c];
    // Writing needs a cell reference, hence the unpacking just before.
    m_linhas[size_t(linhaAbsoluta)][c] = JaConvertido(valor, def.tipo) ? valor : Converte(valor, def);
    // the row may have left the filter or changed its place in the order
    if (ordenada() || (m_filtrado && m_expressao)) m_sujo = true;
}

int Tabela::totalLinhas() const {
    concluiCarga();
    // Finishes any load first, so the count includes every row.
    return int(m_compacta ? m_inicioLinha.size() : m_linhas.size());
}

int Tabela::contaRegistros() const {
    concluiCarga();
    garanteVisiveis();
    return int(m_visiveis.size());
}

// Returns a copy. In packed form it waits for the loader until the asked row has arrived; any row
// or column out of range gives an invalid value.
QVariant Tabela::valor(int linhaAbsoluta, int coluna) const {
    if (m_compacta) {
        while (m_carga && linhaAbsoluta >= 0 && size_t(linhaAbsoluta) >= m_inicioLinha.size()) recebeLinhas(true);
        if (linhaAbsoluta < 0 || size_t(linhaAbsoluta) >= m_inicioLinha.size() || coluna < 0 || coluna >= m_campos.size())
            return {};
        const char* linha = m_inicioLinha[size_t(linhaAbsoluta)];
        // The width byte picks the offset's size: width 2 and column 3 read the two bytes at
        // positions 7 and 8.
        const size_t deslocamento = linha[0] == char(sizeof(quint8))    ? size_t(quint8(linha[1 + coluna]))
                                    : linha[0] == char(sizeof(quint16)) ? size_t(tira<quint16>(linha + 1 + size_t(coluna) * sizeof(quint16)))
                                                                         : size_t(tira<quint32>(linha + 1 + size_t(coluna) * sizeof(quint32)));
        const char* p = linha + deslocamento;
        // A text number is resolved against m_textos here; desempacotaValor handles every other
        // tag.
        if (*p == TextoUnico) {
            ++p;
            return m_textos[size_t(tiraVarint(p))];
        }
        return desempacotaValor(p);
    }
    if (linhaAbsoluta < 0 || size_t(linhaAbsoluta) >= m_linhas.size()) return {};
    const QVariantList& linha = m_linhas[size_t(linhaAbsoluta)];
    if (coluna < 0 || coluna >= linha.size()) return {};
    return linha[coluna];
}

// Rebuilds the view from every row through the filter and the current order, keeping the cursor on
// the same absolute row where it can.
void Tabela::reconstroiVisiveis() const {
    concluiCarga();
    const bool estavaVazia = m_visiveis.empty();
    // The absolute row under the cursor, or -1 when none.
    const int antiga = (!estavaVazia && size_t(m_cursor) < m_visiveis.size()) ? m_visiveis[size_t(m_cursor)] : -1;
    const int cursorAntigo = m_cursor;
    m_sujo = false;

    // The sort reads cells from m_linhas by reference, so sorted tables are unpacked.
    if (ordenada()) desempacota();
    m_visiveis.clear();
    m_visiveis.reserve(size_t(totalLinhas()));
    const bool filtra = m_filtrado && m_expressao;
    for (int i = 0; i < totalLinhas(); ++i)
        if (!filtra || AvaliaFiltro(*m_expressao, *this, i)) m_visiveis.push_back(i);

    if (ordenada()) {
        bool decrescente = false;
        const auto chaves = OrdemDe(*this, decrescente);
        if (!chaves.empty()) {
            // stable_sort keeps rows with equal keys in insertion order, as the binary insertion
            // in insere expects.
            std::stable_sort(m_visiveis.begin(), m_visiveis.end(), [&](int a, int b) {
                const QVariantList& la = m_linhas[size_t(a)];
                const QVariantList& lb = m_linhas[size_t(b)];
                for (const auto& k : chaves) {
                    const int c = ComparaValores(la[k.coluna], lb[k.coluna], k.tipo);
                    if (c != 0) return decrescente ? c > 0 : c < 0;
                }
                return false;
            });
        }
    }

    if (m_visiveis.empty()) {
        m_cursor = 0;
        m_bof = m_eof = true;
        return;
    }
    // A view that was empty before starts at its first row.
    if (estavaVazia) {
        m_cursor = 0;
        m_bof = true;
        m_eof = false;
        return;
    }
    // stay on the same row when it is still visible
    const auto it = antiga >= 0 ? std::find(m_visiveis.begin(), m_visiveis.end(), antiga) : m_visiveis.end();
    // The same row is still visible: only its position changes, and the beginning and end flags
    // are kept.
    if (it != m_visiveis.end()) {
        m_cursor = int(it - m_visiveis.begin());
    } else {
        // The row left the view: the cursor keeps its position, clamped to the last row, so
        // position 7 with 5 rows left becomes 4.
        m_cursor = std::min(cursorAntigo, int(m_visiveis.size()) - 1);
        m_bof = m_eof = false;
    }
}

void Tabela::mudouOrdem() {
    concluiCarga();
    // The order changed, so the view is rebuilt the next time it is needed.
    m_sujo = true;
}

// ---- cursor

void Tabela::primeiro() {
    // Only the first row must have arrived.
    esperaPosicao(0);
    garanteVisiveis();
    m_cursor = 0;
    m_bof = true;
    m_eof = m_visiveis.empty();
}

void Tabela::proximo() {
    // Waits only for the row after the cursor, so walking a table reads while the load continues.
    esperaPosicao(size_t(m_cursor) + 1);
    garanteVisiveis();
    if (m_visiveis.empty()) {
        m_bof = m_eof = true;
        return;
    }
    if (size_t(m_cursor) + 1 < m_visiveis.size()) {
        ++m_cursor;
        m_bof = m_eof = false;
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void Tabela::anterior() {
    // Earlier rows have already been received, so nothing is waited for.
    garanteVisiveis();
    if (m_visiveis.empty()) {
        m_bof = m_eof = true;
        return;
    }
    if (m_cursor > 0) {
        --m_cursor;
        m_bof = m_eof = false;
    } else {
        m_bof = true;
        m_eof = false;
    }
}

void Tabela::ultimo() {
    // The last row is only known once the load has ended.
    concluiCarga();
    garanteVisiveis();
    m_cursor = m_visiveis.empty() ? 0 : int(m_visiveis.size()) - 1;
    // The cursor sits on the last row, and the end flag is set with it.
    m_eof = true;
    m_bof = m_visiveis.empty();
}

bool Tabela::fim() const {
    // An empty view may just be waiting for the first rows.
    if (m_visiveis.empty()) esperaPosicao(0);
    garanteVisiveis();
    return m_eof || m_visiveis.empty();
}

bool Tabela::inicio() const {
    garanteVisiveis();
    return m_bof || m_visiveis.empty();
}

int Tabela::posicao() const {
    garanteVisiveis();
    // -1 tells an empty view apart from the first row.
    return m_visiveis.empty() ? -1 : m_cursor;
}

bool Tabela::vaiPara(int posicao) {
    // Waits for that position to arrive; a negative position fails without moving the cursor.
    if (posicao >= 0) esperaPosicao(size_t(posicao));
    garanteVisiveis();
    if (posicao < 0 || size_t(posicao) >= m_visiveis.size()) return false;
    m_cursor = posicao;
    m_bof = m_eof = false;
    return true;
}

int Tabela::linhaAtual() const {
    garanteVisiveis();
    // -1 for no row; a Campo on -1 reads null because valor returns an invalid value for negative
    // rows.
    if (m_visiveis.empty() || size_t(m_cursor) >= m_visiveis.size()) return -1;
    return m_visiveis[size_t(m_cursor)];
}

Campo Tabela::operator[](const QString& nome) const {
    const int c = indiceCampo(nome);
    if (c < 0) CampoInexistente(*this, nome);
    // The Campo is bound to the row the cursor is on now; moving the cursor later does not move
    // it.
    return Campo(this, linhaAtual(), c);
}

Coluna Tabela::coluna(const QString& nome) const {
    const int c = indiceCampo(nome);
    if (c < 0) CampoInexistente(*this, nome);
    // Resolves the name once so the column can be read by number on every row.
    return Coluna{c};
}

Campo Tabela::campo(int coluna) const {
    if (coluna < 0 || coluna >= m_campos.size()) CampoInexistente(*this, QString::number(coluna));
    return Campo(this, linhaAtual(), coluna);
}

// ---- filter

void Tabela::defineFiltro(const QString& expressao) {
    concluiCarga();
    auto nova = CompilaFiltro(expressao, *this);  // raises before anything changes
    m_filtro = expressao;
    m_expressao = std::move(nova);
    // An inactive filter is only stored; it applies once ativaFiltro turns it on.
    if (m_filtrado) {
        m_sujo = true;
        primeiro();
    }
}

void Tabela::ativaFiltro(bool ativo) {
    concluiCarga();
    // Compiles the stored text again when defineCampos dropped the expression.
    if (ativo && !m_expressao && !m_filtro.trimmed().isEmpty()) m_expressao = CompilaFiltro(m_filtro, *this);
    // Turning on an active filter, or off an inactive one, changes nothing further.
    if (ativo == m_filtrado) return;
    m_filtrado = ativo;
    m_sujo = true;
    primeiro();
}

// Finds the first visible row whose given fields match the values, in view order, and moves the
// cursor there; values not given compare as null.
bool Tabela::localiza(const QStringList& campos, const QVariantList& valores, bool semCaixa) {
    concluiCarga();
    struct Criterio {
        int coluna;
        QVariant valor;
    };
    std::vector<Criterio> criterios;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const int c = indiceCampo(campos[i]);
        if (c < 0) CampoInexistente(*this, campos[i]);
        QVariant v = i < valores.size() ? valores[i] : QVariant();
        try {
            v = JaConvertido(v, m_campos[c].tipo) ? v : Converte(v, m_campos[c]);
        } catch (const ErroConversao&) {
            return false;  // a value the column cannot hold matches no row
        }
        criterios.push_back({c, v});
    }
    garanteVisiveis();
    // The comparison reads cells by reference from m_linhas, so the table is unpacked.
    desempacota();
    const Qt::CaseSensitivity cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t p = 0; p < m_visiveis.size(); ++p) {
        const QVariantList& linha = m_linhas[size_t(m_visiveis[p])];
        bool igual = true;
        for (const auto& k : criterios) {
            const QVariant& v = linha[k.coluna];
            const TipoCampo tipo = m_campos[k.coluna].tipo;
            // Texts compare with the chosen case sensitivity, a null as empty text; other types
            // compare by value.
            if (EhTexto(tipo)) {
                const QString a = v.isValid() ? Texto(v) : QString();
                const QString b = k.valor.isValid() ? Texto(k.valor) : QString();
                igual = ComparaTextos(a, b, cs) == 0;
            } else {
                igual = ComparaValores(v, k.valor, tipo) == 0;
            }
            if (!igual) break;
        }
        if (igual) {
            // The cursor moves only on a match.
            m_cursor = int(p);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---- indexes

void Tabela::limpaIndices() {
    // The order changes only when an index was selected.
    m_indices.clear();
    if (!m_nomeIndice.isEmpty()) {
        m_nomeIndice.clear();
        mudouOrdem();
    }
}

void Tabela::adicionaIndice(const QString& nome, const QString& campos, bool decrescente) {
    // Unknown field names are rejected only once the columns are defined, so indexes may be
    // declared before the columns.
    for (const QString& c : campos.split(u';', Qt::SkipEmptyParts))
        if (indiceCampo(c) < 0 && !m_campos.isEmpty()) CampoInexistente(*this, c.trimmed());
    for (auto& d : m_indices) {
        if (d.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            d.campos = campos;
            d.decrescente = decrescente;
            // Redefining the selected index re-sorts the view.
            if (d.nome.compare(m_nomeIndice, Qt::CaseInsensitive) == 0) mudouOrdem();
            return;
        }
    }
    m_indices.append({nome, campos, decrescente});
}

// An empty name selects no index; any other name must already be defined, in any case.
void Tabela::defineNomeIndice(const QString& nome) {
    if (!nome.isEmpty()) {
        const bool existe = std::any_of(m_indices.cbegin(), m_indices.cend(), [&](const DefIndice& d) {
            return d.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (!existe)
            throw ErroBanco((m_nome.isEmpty() ? QString() : m_nome + QStringLiteral(": ")) +
                            QStringLiteral("Índice '%1' não encontrado.").arg(nome));
    }
    // an index name and an index field list exclude each other
    m_nomeIndice = nome;
    m_camposIndice.clear();
    mudouOrdem();
}

void Tabela::defineCamposIndice(const QString& campos) {
    for (const QString& c : campos.split(u';', Qt::SkipEmptyParts))
        if (indiceCampo(c) < 0 && !m_campos.isEmpty()) CampoInexistente(*this, c.trimmed());
    m_camposIndice = campos;
    m_nomeIndice.clear();
    mudouOrdem();
}

// A selected index name whose definition is gone gives no fields.
QString Tabela::camposIndiceAtual() const {
    if (!m_nomeIndice.isEmpty()) {
        for (const auto& d : m_indices)
            if (d.nome.compare(m_nomeIndice, Qt::CaseInsensitive) == 0) return d.campos;
        return {};
    }
    return m_camposIndice;
}

// Groups absolute row numbers by a key of the given fields, in the table's current order but
// ignoring the filter: rows keyed A, B, A give A with rows 0 and 2 and B with row 1.
IndiceDetalhe Tabela::criaIndice(const QStringList& campos) const {
    std::vector<int> colunas;
    for (const QString& nome : campos) {
        const int c = indiceCampo(nome);
        if (c < 0) CampoInexistente(*this, nome);
        colunas.push_back(c);
    }
    // every row, in the table's current order
    std::vector<int> ordem(static_cast<size_t>(totalLinhas()));
    std::iota(ordem.begin(), ordem.end(), 0);
    bool decrescente = false;
    const auto chaves = ordenada() ? OrdemDe(*this, decrescente) : std::vector<ChaveOrdem>{};
    if (!chaves.empty()) {
        desempacota();
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            for (const auto& k : chaves) {
                const int c = ComparaValores(m_linhas[size_t(a)][k.coluna], m_linhas[size_t(b)][k.coluna], k.tipo);
                if (c != 0) return decrescente ? c > 0 : c < 0;
            }
            return false;
        });
    }

    IndiceDetalhe indice;
    // Reserves for about two rows per key.
    indice.m_grupos.reserve(qsizetype(ordem.size() / 2 + 1));
    QString chave;
    for (int linha : ordem) {
        chave.clear();
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (i) chave += kSeparadorChave;
            // packed rows give a value, not a reference to their cell
            const QVariant v = valor(linha, colunas[i]);
            const DefCampo& def = m_campos[colunas[i]];
            // Text keys drop trailing blanks, so "SP " and "SP" share a group; other types are
            // keyed by their display text.
            if (EhTexto(def.tipo))
                chave += SemBrancosFinais(v.isValid() ? QStringView(Texto(v)) : QStringView());
            else
                chave += SemBrancosFinais(TextoExibicao(v, def));
        }
        indice.m_grupos[chave].append(linha);
    }
    return indice;
}

// ---------------------------------------------------------------- grid sorting

void CriaIndicesOrdenacao(Tabela& tabela, const QString& campo) {
    // Makes a pair of indexes named idx<field>Asc and idx<field>Dec over the one field, and
    // selects the ascending one.
    tabela.limpaIndices();
    tabela.defineNomeIndice(QString());
    tabela.adicionaIndice(QStringLiteral("idx") + campo + QStringLiteral("Asc"), campo, false);
    tabela.adicionaIndice(QStringLiteral("idx") + campo + QStringLiteral("Dec"), campo, true);
    tabela.defineNomeIndice(QStringLiteral("idx") + campo + QStringLiteral("Asc"));
}

// Sorts by a clicked column: a first click on a field sorts ascending, and clicking the same field
// again switches between ascending and descending.
void OrdenaGrid(Tabela& tabela, const QString& campo) {
    if (!tabela.aberta()) return;
    const auto mesmoCampo = [&](const QString& campos) { return campos.trimmed().compare(campo, Qt::CaseInsensitive) == 0; };
    if (tabela.definicoesIndice().isEmpty()) {
        // A field list set by hand to this field counts as sorted ascending, so this click turns
        // it descending.
        const bool eraEsse = mesmoCampo(tabela.camposIndice());
        CriaIndicesOrdenacao(tabela, campo);
        if (eraEsse) tabela.defineNomeIndice(QStringLiteral("idx") + campo + QStringLiteral("Dec"));
    } else if (!mesmoCampo(tabela.camposIndiceAtual())) {
        CriaIndicesOrdenacao(tabela, campo);
    } else {
        bool decrescente = false;
        for (const auto& d : tabela.definicoesIndice())
            if (d.nome.compare(tabela.nomeIndice(), Qt::CaseInsensitive) == 0) decrescente = d.decrescente;
        // Picks the other direction: with idxNOMEAsc selected the target is idxNOMEDec.
        const QString alvo = QStringLiteral("idx") + campo + (decrescente ? QStringLiteral("Asc") : QStringLiteral("Dec"));
        const bool existe = std::any_of(tabela.definicoesIndice().cbegin(), tabela.definicoesIndice().cend(),
                                        [&](const Tabela::DefIndice& d) { return d.nome.compare(alvo, Qt::CaseInsensitive) == 0; });
        // the field list was set by hand over other definitions: make the pair first
        if (!existe) CriaIndicesOrdenacao(tabela, campo);
        // The pair exists now whether or not it had to be made, so the target can be selected.
        tabela.defineNomeIndice(alvo);
    }
    // After the new order the cursor goes back to the first row.
    tabela.primeiro();
}
