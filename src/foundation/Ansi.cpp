#include "foundation/Ansi.h"

#include <array>
#include <unordered_map>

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
