#include "foundation/Ansi.h"

#include <array>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined
// (read as the C1 control of the same value, as the system does).
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const std::unordered_map<char16_t, char>& inverso() {
    static const std::unordered_map<char16_t, char> mapa = [] {
        std::unordered_map<char16_t, char> m;
        for (int i = 0; i < 32; ++i)
            if (kAlto[i]) m[kAlto[i]] = char(0x80 + i);
        return m;
    }();
    return mapa;
}
}  // namespace

QByteArray ParaAnsi(const QString& texto) {
    QByteArray saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            saida.append(char(c));
        } else if (c >= 0x80 && c < 0xA0 && !kAlto[c - 0x80]) {
            saida.append(char(c));
        } else {
            auto it = inverso().find(c);
            if (it != inverso().end()) {
                saida.append(it->second);
            } else {
                // a surrogate pair is one character: one substitute
                if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
                saida.append('?');
            }
        }
    }
    return saida;
}

namespace {
// Byte of each character below 256; -1 for the C1 controls Windows-1252
// uses for other characters (they have no byte of their own).
const std::array<short, 256>& tabelaLatin1() {
    static const std::array<short, 256> tabela = [] {
        std::array<short, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = short(c >= 0x80 && c < 0xA0 && kAlto[size_t(c - 0x80)] ? -1 : c);
        return t;
    }();
    return tabela;
}
}  // namespace

void AcrescentaLinhaAnsi(QByteArray& destino, QStringView linha) {
    const std::array<short, 256>& tabela = tabelaLatin1();
    const qsizetype inicio = destino.size(), n = linha.size();
    destino.resize(inicio + 2 * n);  // at most a blank before every character
    char* d = destino.data() + inicio;
    const char16_t* s = linha.utf16();
    for (qsizetype i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // Most of a line is ASCII with no empty field: eight characters at a
        // time while none is above 0x7F and no ';' follows a ';'.
        while (i > 0 && i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i antes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
            const __m128i pontoVirgula = _mm_set1_epi16(u';');
            const __m128i alto = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
            const __m128i vazio = _mm_and_si128(_mm_cmpeq_epi16(v, pontoVirgula), _mm_cmpeq_epi16(antes, pontoVirgula));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(alto, _mm_setzero_si128())) != 0xFFFF || _mm_movemask_epi8(vazio)) break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
            d += 8;
            i += 8;
        }
        if (i >= n) break;
#endif
        const char16_t c = s[i];
        if (c == u';' && i > 0 && s[i - 1] == u';') *d++ = ' ';
        const short b = c < 256 ? tabela[c] : short(-1);
        if (b >= 0) {
            *d++ = char(b);
            continue;
        }
        auto it = inverso().find(c);
        if (it != inverso().end()) {
            *d++ = it->second;
        } else {
            // a surrogate pair is one character: one substitute
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
            *d++ = '?';
        }
    }
    destino.resize(d - destino.constData());
}

QString DeAnsi(const char* bytes, qsizetype tamanho) {
    QString texto(tamanho, Qt::Uninitialized);
    QChar* d = texto.data();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80]) ? QChar(kAlto[b - 0x80]) : QChar(b);
    }
    return texto;
}

QString DeAnsi(const QByteArray& bytes) { return DeAnsi(bytes.constData(), bytes.size()); }
