/*
 * Text, number and date helpers, plus the renderer of typed CSV fields. Numeric text is read into
 * a Decimal of digits by leDecimal, rounded by arredonda and written by escreve, so every rounding
 * acts on written digits. FormataValor first prints a double with %.17e and reads that text back
 * the same way. formata picks a rendering by type code, and FormataCampo and AcrescentaCampo add
 * the shared Delimitador() string after it. AcrescentaCampoTipado builds money, integer and date
 * fields from stored values with integer arithmetic, and returns false where the text path must be
 * used. Unreadable numbers and dates raise ErroConversao.
 */
#include "foundation/Funcoes.h"

#include <QStringList>

#include "foundation/Tabela.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#ifndef GERADOR_VERSAO
#define GERADOR_VERSAO "0.0.0.0"
#endif

namespace {

// A decimal number kept as its digits, so that rounding is done on the
// written value and not on a binary approximation of it.
struct Decimal {
    // The sign is kept apart from the digits; a zero may carry it, and escreve then drops it.
    bool negativo = false;
    std::string digitos = "0";  // the whole value without its point
    int escala = 0;             // how many of the digits are decimals
};

// True for any run of zeros, so "000" counts as zero at any scale.
bool ehZero(const Decimal& d) {
    return d.digitos.find_first_not_of('0') == std::string::npos;
}

// Reads [blanks][sign]digits[sep digits][E[sign]digits][blanks].
bool leDecimal(const QString& texto, QChar separador, Decimal& d) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    d = Decimal{};
    // The sign is optional; "+5" and "5" read the same.
    if (i < n && (t[i] == '-' || t[i] == '+')) d.negativo = t[i++] == '-';
    std::string digitos;
    int escala = 0;
    bool algum = false;
    // isDigit also accepts other Unicode digits; the check below 128 keeps only 0 to 9, whose code
    // minus '0' is the digit's value.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        digitos += char(t[i++].unicode());
        algum = true;
    }
    // The separator may have digits on one side only: "5," and ",5" are both read, but at least
    // one digit overall is required below.
    if (i < n && t[i] == separador) {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            digitos += char(t[i++].unicode());
            ++escala;
            algum = true;
        }
    }
    if (!algum) return false;
    long expoente = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < n && (t[i] == '-' || t[i] == '+')) negExp = t[i++] == '-';
        bool digExp = false;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            // The exponent stops growing past 100000 so the long never overflows; such a value
            // then fails the 4932 bound or becomes zero.
            if (expoente < 100000) expoente = expoente * 10 + (t[i].unicode() - '0');
            ++i;
            digExp = true;
        }
        if (!digExp) return false;
        if (negExp) expoente = -expoente;
    }
    // Anything left after the exponent, such as a second separator, rejects the text.
    if (i != n) return false;
    if (expoente > 4932) return false;  // beyond any floating value
    // Exponents this small read as zero; the sign is kept, and escreve hides it.
    if (expoente < -4932) {
        digitos = "0";
        escala = 0;
        expoente = 0;
    }
    // The exponent moves the point: "1,5E2" gives digits "15" with scale 1 - 2 = -1, so one zero
    // is appended and the result is 150 at scale 0; "12E-3" keeps "12" at scale 3, that is 0,012.
    long novaEscala = escala - expoente;
    if (novaEscala < 0) {
        digitos.append(size_t(-novaEscala), '0');
        novaEscala = 0;
    }
    d.digitos = digitos;
    d.escala = int(novaEscala);
    return true;
}

enum class Desempate { Par, AfastaDoZero };

// Brings the value to exactly `casas` decimals.
Decimal arredonda(Decimal d, int casas, Desempate modo) {
    // Fewer decimals than asked: pad with zeros, since nothing needs rounding.
    if (d.escala <= casas) {
        d.digitos.append(size_t(casas - d.escala), '0');
        d.escala = casas;
        return d;
    }
    // corte is the count of trailing digits to drop.
    const size_t corte = size_t(d.escala - casas);
    std::string mantidos = d.digitos.size() > corte ? d.digitos.substr(0, d.digitos.size() - corte) : std::string();
    // When every digit is dropped, the kept part is zero and the dropped part is left-padded, so
    // its first digit is the one just past the kept decimals: "5" at scale 3 to 1 decimal gives
    // kept "0" and dropped "05", so 0,005 becomes 0,0.
    std::string descartados = d.digitos.size() > corte ? d.digitos.substr(d.digitos.size() - corte)
                                                       : std::string(corte - d.digitos.size(), '0') + d.digitos;
    if (mantidos.empty()) mantidos = "0";
    bool sobe;
    const char primeiro = descartados[0];
    if (modo == Desempate::AfastaDoZero) {
        // Half away from zero works on the magnitude alone, because the sign is held apart: 2,345
        // to 2 decimals gives 2,35, and -2,345 gives -2,35.
        sobe = primeiro >= '5';
    } else {
        // Ties to even: a 5 followed only by zeros rounds up only after an odd kept digit, so
        // 2,345 gives 2,34 and 2,355 gives 2,36; any nonzero digit after the 5 rounds up.
        const bool restoNaoNulo = descartados.find_first_not_of('0', 1) != std::string::npos;
        const bool ultimoImpar = (mantidos.back() - '0') % 2 == 1;
        sobe = primeiro > '5' || (primeiro == '5' && (restoNaoNulo || ultimoImpar));
    }
    if (sobe) {
        // The carry runs left through nines: kept "999" becomes "1000", with a new leading digit.
        qsizetype i = qsizetype(mantidos.size()) - 1;
        while (i >= 0 && mantidos[size_t(i)] == '9') mantidos[size_t(i--)] = '0';
        if (i < 0)
            mantidos.insert(mantidos.begin(), '1');
        else
            ++mantidos[size_t(i)];
    }
    d.digitos = mantidos;
    d.escala = casas;
    return d;
}

// Fixed notation; a value that is zero carries no sign.
QString escreve(const Decimal& d, QChar separador) {
    // Digits before the point; empty when all digits are decimals.
    std::string inteiro = d.digitos.size() > size_t(d.escala) ? d.digitos.substr(0, d.digitos.size() - size_t(d.escala))
                                                               : std::string();
    // Digits after the point, left-padded with zeros when the value has fewer digits than its
    // scale: "5" at scale 3 gives "005".
    std::string fracao = d.digitos.size() >= size_t(d.escala)
                             ? d.digitos.substr(d.digitos.size() - size_t(d.escala))
                             : std::string(size_t(d.escala) - d.digitos.size(), '0') + d.digitos;
    const size_t nz = inteiro.find_first_not_of('0');
    // Leading zeros go, but an integer part of zero is written as "0".
    inteiro = nz == std::string::npos ? "0" : inteiro.substr(nz);
    QString r;
    if (d.negativo && !ehZero(d)) r += '-';
    r += QString::fromLatin1(inteiro.c_str());
    // At scale 0 no separator is written.
    if (!fracao.empty()) r += separador + QString::fromLatin1(fracao.c_str());
    return r;
}

Decimal numeroOuErro(const QString& texto) {
    Decimal d;
    if (!leDecimal(texto, ',', d))
        throw ErroConversao(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return d;
}

// VL rendering: to 4 decimals (ties to even), then to d decimals (ties away
// from zero).
QString valorVL(const QString& texto, int casas) {
    // Two roundings can differ from one: "2,34495" first becomes 2,3450 (a tie after the odd 9
    // rounds up), then 2,35 at 2 decimals, where a single rounding would give 2,34.
    const Decimal quatro = arredonda(numeroOuErro(texto), 4, Desempate::Par);
    return escreve(arredonda(quatro, casas, Desempate::AfastaDoZero), ',');
}

QString removeTodos(QString texto, const QString& caracteres) {
    // Removes every occurrence of each character in the set.
    for (QChar c : caracteres) texto.remove(c);
    return texto;
}

// Zeros in front while the text without its outer blanks is too short.
// (once a zero is in front, leading blanks count as well). Trailing
// blanks are counted as the trim counts them.
QString completaZeros(QString texto, int largura) {
    // A text already long enough is returned unchanged, never cut.
    if (texto.trimmed().size() >= largura) return texto;
    qsizetype brancosFinais = 0;
    while (brancosFinais < texto.size() && texto.at(texto.size() - 1 - brancosFinais).isSpace()) ++brancosFinais;
    // At least one zero is added once the trimmed text is short: "  12" at width 4 becomes "0  12"
    // (five characters), and "12 " at width 4 becomes "0012 ", its trailing blank not counted.
    const qsizetype zeros = qMax<qsizetype>(1, largura - (texto.size() - brancosFinais));
    return QString(zeros, QLatin1Char('0')) + texto;
}

QString limpezaGeral(const QString& valor, int largura) {
    // most values need no cleaning: keep them shared
    if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('\r')))
        return valor.size() <= largura ? valor : valor.left(qMax(0, largura));
    QString r = valor;
    // Only CR LF pairs are removed, so a lone CR stays. Cleaning comes before the cut, so the
    // width counts the cleaned text.
    r.remove(QStringLiteral("\r\n"));
    r.remove(';');
    return r.left(qMax(0, largura));
}

bool soDigitosAscii(const QString& t) {
    for (QChar c : t)
        if (c < '0' || c > '9') return false;
    // An empty text is not all digits, so callers treat it as invalid.
    return !t.isEmpty();
}

int valorDigito(QChar c) { return c.unicode() - '0'; }

bool todosIguais(const QString& d) {
    // An empty text counts as all equal; the callers here only pass 11 or 14 digits.
    for (QChar c : d)
        if (c != d.at(0)) return false;
    return true;
}

// Modulo-11 check digit over the digits with the given weights.
int digitoVerificador(const QString& d, const int* pesos, int quantos) {
    int soma = 0;
    for (int i = 0; i < quantos; ++i) soma += valorDigito(d.at(i)) * pesos[i];
    // Remainders 0 and 1 give check digit 0, and any other remainder gives 11 minus it: a sum of
    // 105 leaves 6, giving 5.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

// ---------------------------------------------------------------------------
// Conversions

int TextoParaInteiro(const QString& texto) {
    // Only plain blanks are skipped in front; blanks after the digits make the text invalid.
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == ' ') ++i;
    bool negativo = false;
    if (i < texto.size() && (texto.at(i) == '-' || texto.at(i) == '+')) negativo = texto.at(i++) == '-';
    const QString digitos = texto.mid(i);
    // A bare sign or an empty text has no digits and fails.
    bool ok = soDigitosAscii(digitos);
    long long v = 0;
    if (ok) {
        for (QChar c : digitos) {
            v = v * 10 + valorDigito(c);
            // Stopping just past INT_MAX + 1 keeps the long long from overflowing and still lets
            // "-2147483648" through; "2147483648" passes this test and is rejected once the sign
            // is applied.
            if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
                ok = false;
                break;
            }
        }
        if (negativo) v = -v;
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) ok = false;
    }
    if (!ok) throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return int(v);
}

double TextoParaNumero(const QString& texto) {
    const Decimal d = numeroOuErro(texto);
    return escreve(d, '.').toDouble();
}

QDate TextoParaData(const QString& texto) {
    const auto erro = [&texto]() {
        return ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
    };
    // the usual "dd/MM/yyyy" without splitting
    if (texto.size() == 10 && texto.at(2) == QLatin1Char('/') && texto.at(5) == QLatin1Char('/')) {
        int d[8], k = 0;
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            const QChar c = texto.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
            d[k++] = c.unicode() - '0';
        }
        if (k == 8) {
            // d holds the digits in order: d[0..1] are the day, d[2..3] the month and d[4..7] the
            // year.
            const QDate data(d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7], d[2] * 10 + d[3], d[0] * 10 + d[1]);
            // QDate rejects impossible days, such as the 31st of a 30-day month.
            if (!data.isValid() || data.year() < 1) throw erro();
            return data;
        }
    }
    // The general path trims the text, then needs two or three parts of one to four ASCII digits
    // each.
    const QStringList partes = texto.trimmed().split('/');
    if (partes.size() < 2 || partes.size() > 3) throw erro();
    for (const QString& p : partes)
        if (!soDigitosAscii(p) || p.size() > 4) throw erro();
    const int dia = partes[0].toInt();
    const int mes = partes[1].toInt();
    // Without a year part, the current year is used.
    int ano = QDate::currentDate().year();
    if (partes.size() == 3) {
        ano = partes[2].toInt();
        if (partes[2].size() <= 2) {
            // two-digit years fall within fifty years of today
            const int pivo = QDate::currentDate().year() - 50;
            // A year of one or two digits becomes the year ending in them that lies in the hundred
            // years starting at pivo: pivo's century is added, then one more century if that lands
            // before pivo.
            ano += pivo / 100 * 100;
            if (ano < pivo) ano += 100;
        }
    }
    // Years of three or four digits are taken as written, but 0 is refused.
    if (ano < 1 || ano > 9999) throw erro();
    const QDate data(ano, mes, dia);
    if (!data.isValid()) throw erro();
    return data;
}

// ---------------------------------------------------------------------------
// Text

QString FormataValor(int decimais, double valor) {
    // NaN and the infinities have no digits to round, so fixed words are returned.
    if (std::isnan(valor)) return QStringLiteral("NAN");
    if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[64];
    // The output looks like d.ddd...e±XX with 17 decimals; leDecimal reads it with '.' as the
    // separator, and its exponent rule turns it into fixed digits.
    std::snprintf(buf, sizeof buf, "%.17e", valor);  // 18 significant digits
    Decimal d;
    leDecimal(QString::fromLatin1(buf), '.', d);
    // Rounding is half away from zero on those digits: 0.125 prints as 1.25000000000000000e-01, so
    // 2 decimals give 0,13. A negative decimais counts as 0.
    return escreve(arredonda(d, qMax(0, decimais), Desempate::AfastaDoZero), ',');
}

QString RemoveAcentos(const QString& texto) {
    // every character replaced is below 256: one table look-up a character
    static const std::array<char16_t, 256> tabela = [] {
        const QString de = QStringLiteral("*?!@&àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜº°ª#$%´`¨^~\"'");
        // Each character of de maps to the one at the same position in para, so the two strings
        // must keep the same length.
        const QString para = QStringLiteral("    EaaeouaoaeioucuAAEOUAOAEIOUCUooa           ");
        std::array<char16_t, 256> t{};
        // Characters not in de map to themselves.
        for (int i = 0; i < 256; ++i) t[size_t(i)] = char16_t(i);
        // the first occurrence wins, as a search would find it
        for (qsizetype i = de.size() - 1; i >= 0; --i) t[de.at(i).unicode()] = para.at(i).unicode();
        return t;
    }();
    const char16_t* p = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && (p[i] >= 256 || tabela[p[i]] == p[i])) ++i;
    if (i == n) return texto;  // nothing to replace: keep it shared
    // The copy is made only here; r.data() gives writable storage, and the characters before i are
    // already known to stay as they are.
    QString r = texto;
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (; i < n; ++i)
        if (d[i] < 256) d[i] = tabela[d[i]];
    return r;
}

QString SoNumeros(const QString& texto) {
    QString r;
    // Only ASCII 0 to 9 are kept.
    for (QChar c : texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

QString SoDigitos(const QString& texto) {
    QString r;
    // Each character is tested alone, so this keeps the same characters as SoNumeros.
    for (QChar c : texto)
        if (EhDigito(QString(c))) r += c;
    return r;
}

bool EhDigito(const QString& texto) {
    // A substring test: "345" is true while "35" is false.
    return !texto.isEmpty() && QStringLiteral("0123456789").contains(texto);
}

QString RemoveEspacos(const QString& texto) {
    QString r = texto;
    return r.remove(' ');
}

QString RemoveQuebras(const QString& texto) {
    QString r = texto;
    r.remove('\r');
    return r.remove('\n');
}

QString TrocaCaractere(const QString& texto, QChar de, QChar para) {
    QString r = texto;
    return r.replace(de, para);
}

bool EstaVazio(const QString& texto) {
    const qsizetype n = qMin<qsizetype>(texto.size(), 255);
    for (qsizetype i = 0; i < n; ++i)
        if (texto.at(i) != ' ') return false;
    return true;
}

QString Maiusculas(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString TiraEspacosFinais(const QString& texto) {
    qsizetype fim = texto.size();
    while (fim > 1 && texto.at(fim - 1) == ' ') --fim;
    return texto.left(fim);
}

QString Direita(const QString& texto, int n) {
    if (n <= 0) return {};
    // A text no longer than n is returned whole.
    return texto.size() <= n ? texto : texto.right(n);
}

QString Replica(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

QString ZerosEsquerda(const QString& texto, int n) {
    const QString d = SoNumeros(texto);
    // "12.3" at 5 gives the digits "123" and then "00123"; "123456" at 4 keeps "3456". Replica
    // gives nothing for a negative count.
    return Direita(Replica(n - int(d.size()), '0') + d, n);
}

QString InteiroZeros(int valor, int n) {
    const QString t = QString::number(valor);
    // The same padding and cut, applied to the value's decimal text.
    return Direita(Replica(n - int(t.size()), '0') + t, n);
}

QString MascaraCpfCnpj(const QString& texto) {
    const QString d = SoDigitos(texto);
    // The mask is chosen by digit count; any other count returns the digits bare.
    switch (d.size()) {
        case 14:
            // Fourteen digits are grouped 2.3.3/4-2.
            return d.mid(0, 2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12, 2);
        case 12:
            return d.mid(0, 2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 5) + '-' + d.mid(10, 2);
        case 11:
            // Eleven digits are grouped 3.3.3-2.
            return d.mid(0, 3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
        default:
            return d;
    }
}

QString SeEntao(bool condicao, const QString& a, const QString& b) { return condicao ? a : b; }

QString VersaoPrograma() {
    const QStringList partes = QString::fromLatin1(GERADOR_VERSAO).split('.');
    QStringList numeros;
    for (int i = 0; i < 4; ++i) numeros << QString::number(i < partes.size() ? partes[i].toInt() : 0);
    return numeros.join('.');
}

// ---------------------------------------------------------------------------
// Dates

bool AnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

bool AnoBissextoTexto(const QString& ano) {
    // Throws ErroConversao for text that is not a whole number.
    int a = TextoParaInteiro(ano);
    // "08" reads as 8 and becomes 2008, a leap year; "45" becomes 1945.
    if (QString::number(a).size() < 3 && a < 100) a += a < 20 ? 2000 : 1900;
    return a % 4 == 0;
}

int DiasDoMes(const QString& data) {
    QString t = data;
    // Putting a day in front of "MM/yy" and "MM/yyyy" brings the month to positions 3 and 4 in
    // every accepted form.
    if (t.size() == 5 || t.size() == 7) t.prepend(QStringLiteral("01/"));
    const QString mes = t.mid(3, 2);
    if (mes != QLatin1String("02"))
        return !mes.isEmpty() && QStringLiteral("04,06,09,11").contains(mes) ? 30 : 31;
    // Length 8 means dd/MM/yy; otherwise the last two digits of a four-digit year are read, so the
    // century rule is never applied.
    const QString ano = t.size() == 8 ? t.mid(6, 2) : t.mid(8, 2);
    return AnoBissextoTexto(ano) ? 29 : 28;
}

// ---------------------------------------------------------------------------
// CPF / CNPJ

bool CpfValido(const QString& texto) {
    const QString d = SoNumeros(texto);
    if (d.size() != 11 || todosIguais(d)) return false;
    // The first check digit comes from the first nine digits with weights 10 down to 2, the second
    // from the first ten with weights 11 down to 2.
    static const int p1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoVerificador(d, p1, 9) == valorDigito(d.at(9)) && digitoVerificador(d, p2, 10) == valorDigito(d.at(10));
}

bool CnpjValido(const QString& texto) {
    const QString d = SoNumeros(texto);
    if (d.size() != 14 || todosIguais(d)) return false;
    // The weights restart at 9 after reaching 2; the second list has one more leading weight to
    // cover the first check digit.
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoVerificador(d, p1, 12) == valorDigito(d.at(12)) &&
           digitoVerificador(d, p2, 13) == valorDigito(d.at(13));
}

// ---------------------------------------------------------------------------
// Field formatter

QString& Delimitador() {
    // One process-wide string, read by every formatting call; it stays empty until it is assigned.
    static QString delimitador;
    return delimitador;
}

namespace {
// The rendered value, without the separator.
QString formata(QStringView tipo, int largura, const QString& valor) {
    QString r;
    // ST: cleaned and cut to width, with trailing blanks trimmed; an empty result becomes one
    // blank, so the field is never empty.
    if (tipo == QLatin1String("ST")) {
        r = limpezaGeral(valor, largura);
        r = r.isEmpty() ? QStringLiteral(" ") : TiraEspacosFinais(r);
    } else if (tipo == QLatin1String("SE")) {
        // SE: padded with blanks or cut to exactly the width.
        r = limpezaGeral(valor, largura).leftJustified(qMax(0, largura), ' ', true);
    } else if (tipo == QLatin1String("IN") || tipo == QLatin1String("TF")) {
        // IN and TF: points and commas are removed, then the text is zero-filled, but it is
        // neither cut nor cleaned of semicolons.
        r = completaZeros(removeTodos(valor, QStringLiteral(".,")), largura);
    } else if (tipo.startsWith(QLatin1String("VL"))) {
        r = limpezaGeral(valor, largura);
        // An empty value renders as zero.
        if (r.isEmpty()) r = QStringLiteral("0");
        // The third character, when it is a digit, sets the decimals: "VL4" gives 4, while "VL",
        // "VL0" or a non-digit give 2.
        int casas = tipo.size() > 2 && tipo.at(2) >= '0' && tipo.at(2) <= '9' ? valorDigito(tipo.at(2)) : 0;
        if (casas == 0) casas = 2;
        r = valorVL(r, casas);
    } else if (tipo == QLatin1String("VZ")) {
        // VZ: two decimals, then the zeros go between the sign and the digits: "-12,5" at width 8
        // becomes "12,50", then "00012,50", then "-0012,50". Here an empty value gets no "0"
        // default and throws ErroConversao.
        r = valorVL(limpezaGeral(valor, largura), 2);
        const bool negativo = r.startsWith('-');
        if (negativo) r.remove(0, 1);
        r = completaZeros(r, largura);
        if (negativo) r[0] = '-';
    } else if (tipo == QLatin1String("DB") || tipo == QLatin1String("DTR") || tipo == QLatin1String("DS")) {
        // A blank date renders as an empty field; anything else must parse, or ErroConversao is
        // thrown.
        if (!valor.trimmed().isEmpty()) {
            const QDate data = TextoParaData(valor);
            const QString dia = QString::number(data.day()).rightJustified(2, QLatin1Char('0'));
            const QString mes = QString::number(data.month()).rightJustified(2, QLatin1Char('0'));
            const QString ano = QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
            // DB gives dd/MM/yyyy, DTR gives yyyy-MM-dd and DS gives ddMMyyyy.
            if (tipo == QLatin1String("DB")) r = dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
            else if (tipo == QLatin1String("DTR")) r = ano + QLatin1Char('-') + mes + QLatin1Char('-') + dia;
            else r = dia + mes + ano;
        }
    } else if (tipo == QLatin1String("SP")) {
        // SP: points, hyphens, slashes and commas are removed, then the text is zero-filled like
        // IN.
        r = completaZeros(removeTodos(valor, QStringLiteral(".-/,")), largura);
    } else {
        // Any other type is only cleaned and cut to width.
        r = limpezaGeral(valor, largura);
    }
    return r;
}
}  // namespace

QString FormataCampo(const QString& tipo, int largura, const QString& valor) {
    return formata(tipo, largura, valor) + Delimitador();
}

QString FormataCampo(QStringView tipo, int largura, const QString& valor) {
    return formata(tipo, largura, valor) + Delimitador();
}

void AcrescentaCampo(QString& linha, QStringView tipo, int largura, const QString& valor) {
    // Appends in place, without building the field as a separate string first.
    linha += formata(tipo, largura, valor);
    linha += Delimitador();
}

namespace {
// Powers of ten up to 10^10, indexed by the scale (0 to 4), by the decimals (0 to 9) and by their
// difference.
constexpr quint64 kPotencias[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                  100000000ULL, 1000000000ULL, 10000000000ULL};

int quantosDigitos(quint64 x) {
    int n = 1;
    while (x >= 10) x /= 10, ++n;
    return n;
}

void acrescentaNumero(QString& linha, quint64 x) {
    // Twenty places hold the largest quint64; the digits are written from the end, and the do loop
    // writes "0" for zero.
    char16_t buf[20];
    int n = 0;
    do {
        buf[19 - n++] = char16_t(u'0' + x % 10);
        x /= 10;
    } while (x);
    linha.append(reinterpret_cast<const QChar*>(buf + 20 - n), n);
}

// x zero-filled on the left to `digitos` digits.
void acrescentaZeros(QString& linha, quint64 x, int digitos) {
    // A value already wider than digitos is written whole.
    for (int k = digitos - quantosDigitos(x); k > 0; --k) linha += u'0';
    acrescentaNumero(linha, x);
}
}  // namespace

bool AcrescentaCampoTipado(QString& linha, QStringView tipo, int largura, const QVariant& v, const DefCampo& def) {
    // Writes only the rendered value, not Delimitador(); an invalid variant is left to the text
    // form.
    if (!v.isValid()) return false;
    const bool inteiro = def.tipo == TipoCampo::Inteiro;
    // The stored value is an integer scaled by 10 to the column's scale: 12345 at scale 3 stands
    // for 12,345.
    if (tipo.startsWith(QLatin1String("VL")) && (inteiro || def.tipo == TipoCampo::Decimal)) {
        const int escala = inteiro ? 0 : def.escala;
        if (escala < 0 || escala > 4) return false;  // would be rounded twice
        int casas = tipo.size() > 2 && tipo.at(2) >= u'0' && tipo.at(2) <= u'9' ? tipo.at(2).unicode() - u'0' : 0;
        if (casas == 0) casas = 2;
        const qint64 x = v.toLongLong();
        const bool negativo = x < 0;
        // Negating in unsigned arithmetic also covers the smallest qint64.
        const quint64 absoluto = negativo ? quint64(0) - quint64(x) : quint64(x);
        const quint64 p = kPotencias[escala];
        const quint64 parteInteira = absoluto / p, fracao = absoluto % p;
        // the text form is cut at the width before it is read: leave that to it
        int decimais = fracao ? escala : 0;
        for (quint64 f = fracao; f && f % 10 == 0; f /= 10) --decimais;
        if (quantosDigitos(parteInteira) + (decimais ? 1 + decimais : 0) + (negativo ? 1 : 0) > largura) return false;
        // With enough decimals, the digits are exact and padded with zeros: -1250 at scale 2 with
        // 4 decimals gives "-12,5000".
        if (casas >= escala) {
            if (negativo && absoluto) linha += u'-';
            acrescentaNumero(linha, parteInteira);
            linha += u',';
            if (escala) acrescentaZeros(linha, fracao, escala);
            for (int k = casas - escala; k > 0; --k) linha += u'0';
        } else {
            // half away from zero, on the magnitude
            const quint64 d = kPotencias[escala - casas];
            quint64 r = absoluto / d;
            if ((absoluto % d) * 2 >= d) ++r;
            // A value that rounds to zero gets no sign, as in escreve.
            if (negativo && r) linha += u'-';
            acrescentaNumero(linha, r / kPotencias[casas]);
            linha += u',';
            acrescentaZeros(linha, r % kPotencias[casas], casas);
        }
        return true;
    }
    if ((tipo == QLatin1String("IN") || tipo == QLatin1String("TF")) && inteiro) {
        const qint64 x = v.toLongLong();
        const bool negativo = x < 0;
        const quint64 absoluto = negativo ? quint64(0) - quint64(x) : quint64(x);
        const int tamanho = quantosDigitos(absoluto) + (negativo ? 1 : 0);
        // The zeros go before the sign, as completaZeros does on the text: -5 at width 4 gives
        // "00-5". Nothing is cut when the value is wider.
        for (int k = largura - tamanho; k > 0; --k) linha += u'0';
        if (negativo) linha += u'-';
        acrescentaNumero(linha, absoluto);
        return true;
    }
    if ((tipo == QLatin1String("DS") || tipo == QLatin1String("DB") || tipo == QLatin1String("DTR")) &&
        def.tipo == TipoCampo::Data) {
        const QDate data = v.toDate();
        // Invalid dates and years outside 1 to 9999 are left to the text path.
        if (!data.isValid()) return false;
        int a = 0, m = 0, d = 0;
        data.getDate(&a, &m, &d);  // one calendar conversion, not one a part
        if (a < 1 || a > 9999) return false;
        const quint64 dia = quint64(d), mes = quint64(m), ano = quint64(a);
        // DTR writes yyyy-MM-dd; DB writes dd/MM/yyyy, and DS writes the same without slashes.
        if (tipo == QLatin1String("DTR")) {
            acrescentaZeros(linha, ano, 4);
            linha += u'-';
            acrescentaZeros(linha, mes, 2);
            linha += u'-';
            acrescentaZeros(linha, dia, 2);
        } else {
            const bool barras = tipo == QLatin1String("DB");
            acrescentaZeros(linha, dia, 2);
            if (barras) linha += u'/';
            acrescentaZeros(linha, mes, 2);
            if (barras) linha += u'/';
            acrescentaZeros(linha, ano, 4);
        }
        return true;
    }
    // Any other type code or column kind appends nothing.
    return false;
}
