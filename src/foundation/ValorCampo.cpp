/*
 * Converts field values between incoming QVariants, a stored form and display text, following a
 * DefCampo's tipo and escala, and orders them. Converte maps a value to one stored form per type:
 * QString for text kinds, qint64 for Inteiro and for Decimal scaled by 10^escala, double for Real,
 * QDate, QTime, QDateTime or bool. It throws ErroConversao through Falha when text cannot be read,
 * and JaConvertido tests whether a value already has that form. TextoExibicao, ComoNumero and
 * ComparaValores read values assuming that stored form. An invalid QVariant stands for null
 * throughout.
 */
#include "foundation/ValorCampo.h"

#include <QLocale>
#include <cmath>

namespace valorcampo {

bool EhNumerico(TipoCampo tipo) {
    return tipo == TipoCampo::Inteiro || tipo == TipoCampo::Decimal || tipo == TipoCampo::Real;
}

bool EhTexto(TipoCampo tipo) {
    return tipo == TipoCampo::Texto || tipo == TipoCampo::TextoFixo || tipo == TipoCampo::Memo;
}

// Only U+0020 is stripped; tabs stay, and an all-blank text becomes empty.
QStringView SemBrancosFinais(QStringView texto) {
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ') --n;
    return texto.first(n);
}

// Trailing blanks are ignored, so "ab" equals "ab  ", and compare's result of any magnitude is
// reduced to -1, 0 or 1.
int ComparaTextos(QStringView a, QStringView b, Qt::CaseSensitivity caixa) {
    const int c = SemBrancosFinais(a).compare(SemBrancosFinais(b), caixa);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The loop stops at 10^18, the largest power of ten a qint64 holds, and an expoente of zero or
// less gives 1.
qint64 Potencia10(int expoente) {
    qint64 p = 1;
    for (int i = 0; i < expoente && i < 18; ++i) p *= 10;
    return p;
}

// For escalado -12340 and escala 3, absoluto 12340 and p 1000 give "12". The fraction "340" loses
// its trailing zero, so with ',' the result is "-12,34". The absolute value is taken in unsigned
// arithmetic so that the most negative qint64 does not overflow.
QString TextoDecimal(qint64 escalado, int escala, QChar separador) {
    const bool negativo = escalado < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(escalado) : quint64(escalado);
    const quint64 p = quint64(Potencia10(escala));
    QString texto = QString::number(absoluto / p);
    if (escala > 0) {
        // Restores leading zeros lost by the remainder: 5 at escala 3 becomes "005".
        QString fracao = QString::number(absoluto % p).rightJustified(escala, u'0');
        qsizetype n = fracao.size();
        while (n > 0 && fracao[n - 1] == u'0') --n;
        // A fraction of all zeros drops the separator, so 12000 at escala 3 prints "12".
        if (n > 0) {
            texto += separador;
            texto += QStringView(fracao).first(n);
        }
    }
    if (negativo) texto.prepend(u'-');
    return texto;
}

namespace {

// Where the decimal separator is and which character groups thousands:
// with both '.' and ',' the last one is the decimal separator; one of them
// occurring more than once only groups thousands.
void Separadores(QStringView t, qsizetype& posDecimal, QChar& milhar) {
    // "1.234,56" has both characters, so the comma at index 5 is decimal and '.' groups.
    // "1.234.567" repeats '.', so it only groups. A lone "1.234" is read with '.' as the decimal
    // separator.
    const qsizetype virgula = t.lastIndexOf(u','), ponto = t.lastIndexOf(u'.');
    posDecimal = -1;
    milhar = QChar();
    if (virgula >= 0 && ponto >= 0) {
        posDecimal = qMax(virgula, ponto);
        milhar = virgula > ponto ? u'.' : u',';
    } else if (virgula >= 0 || ponto >= 0) {
        const QChar c = virgula >= 0 ? u',' : u'.';
        if (t.count(c) == 1)
            posDecimal = qMax(virgula, ponto);
        else
            milhar = c;
    }
}

// Reads n digits starting at de as a number. It returns -1 if any of them falls outside the view
// or is not a digit, and 0 when n is 0.
int Digitos(QStringView t, qsizetype de, qsizetype n) {
    int v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        if (i >= t.size() || !t[i].isDigit()) return -1;
        v = v * 10 + t[i].digitValue();
    }
    return v;
}

}  // namespace

// Reads a signed decimal text into an integer scaled by 10^escala, rounding half away from zero on
// the first dropped decimal. For "1.234,567" at escala 2, '.' is skipped as grouping and 1234,
// then 5 and 6, give 123456. The 7 sets arredonda, so the result is 123457. The accumulator is
// __int128 so that a value past the qint64 maximum is caught before it can wrap.
bool LeDecimal(QStringView texto, int escala, qint64& saida) {
    QStringView t = texto.trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negativo = t[0] == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty()) return false;
    qsizetype posDecimal;
    QChar milhar;
    Separadores(t, posDecimal, milhar);
    __int128 valor = 0;
    const __int128 limite = __int128(std::numeric_limits<qint64>::max());
    int casas = 0, digitos = 0;
    bool arredonda = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == posDecimal) continue;
        // Grouping characters are skipped only before the decimal separator; after it they fail
        // the digit check below.
        if (!milhar.isNull() && c == milhar && (posDecimal < 0 || i < posDecimal)) continue;
        if (!c.isDigit()) return false;
        ++digitos;
        const int d = c.digitValue();
        if (posDecimal >= 0 && i > posDecimal) {
            if (casas < escala) {
                valor = valor * 10 + d;
                ++casas;
            } else if (casas == escala) {
                arredonda = d >= 5;
                ++casas;
            }
        } else {
            valor = valor * 10 + d;
        }
        if (valor > limite) return false;
    }
    // Rejects texts that hold only separators, such as ",".
    if (digitos == 0) return false;
    // Pads missing decimals: "12" at escala 2 becomes 1200.
    for (; casas < escala; ++casas) valor *= 10;
    if (arredonda) ++valor;
    // Checked again because padding and rounding can push a value past the limit.
    if (valor > limite) return false;
    saida = qint64(negativo ? -valor : valor);
    return true;
}

bool LeReal(QStringView texto, double& saida) {
    QStringView t = texto.trimmed();
    if (t.isEmpty()) return false;
    qsizetype posDecimal;
    QChar milhar;
    Separadores(t, posDecimal, milhar);
    QString limpo;
    limpo.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == posDecimal)
            limpo += u'.';
        else if (milhar.isNull() || t[i] != milhar)
            limpo += t[i];
    }
    bool ok = false;
    saida = QLocale::c().toDouble(limpo, &ok);
    return ok && std::isfinite(saida);
}

// Zero, including negative zero, returns "0". Otherwise 15 significant digits are kept and the
// exponent is rewritten: 1.5e+20 gives mantissa "1.5" and exponent 20, so with ',' the text is
// "1,5E20".
QString TextoReal(double valor, QChar separador) {
    if (valor == 0) return QStringLiteral("0");
    QString s = QString::number(valor, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) s = s.left(e) + u'E' + QString::number(s.mid(e + 1).toInt());
    if (separador != u'.') s.replace(u'.', separador);
    return s;
}

// Accepts yyyymmdd, yyyy-mm-dd and d/m/yyyy with a one- or two-digit day and month, so "5/3/" plus
// a four-digit year means day 5, month 3. Any other shape returns a null QDate.
QDate LeData(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.size() == 8 && Digitos(t, 0, 8) >= 0)
        return QDate(Digitos(t, 0, 4), Digitos(t, 4, 2), Digitos(t, 6, 2));
    if (t.size() == 10 && t[4] == u'-' && t[7] == u'-')
        return QDate(Digitos(t, 0, 4), Digitos(t, 5, 2), Digitos(t, 8, 2));
    const auto partes = t.split(u'/');
    if (partes.size() != 3 || partes[2].size() != 4 || partes[0].isEmpty() || partes[0].size() > 2 ||
        partes[1].isEmpty() || partes[1].size() > 2)
        return {};
    const int d = Digitos(partes[0], 0, partes[0].size()), m = Digitos(partes[1], 0, partes[1].size()),
              a = Digitos(partes[2], 0, 4);
    if (d < 0 || m < 0 || a < 0) return {};
    return QDate(a, m, d);
}

// Accepts hh:mm and hh:mm:ss with an optional fraction of one to three digits after '.' or ','.
// The fraction is scaled to milliseconds, so ".5" gives 500 and ".05" gives 50. Hour and minute
// must each be two digits.
QTime LeHora(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.size() < 5 || t[2] != u':') return {};
    const int h = Digitos(t, 0, 2), mi = Digitos(t, 3, 2);
    int s = 0, ms = 0;
    if (t.size() > 5) {
        if (t.size() < 8 || t[5] != u':') return {};
        s = Digitos(t, 6, 2);
        QStringView resto = t.mid(8);
        if (!resto.isEmpty() && (resto[0] == u'.' || resto[0] == u',')) resto = resto.mid(1);
        if (!resto.isEmpty()) {
            if (resto.size() > 3) return {};
            ms = Digitos(resto, 0, resto.size());
            for (qsizetype i = resto.size(); i < 3; ++i) ms *= 10;
        }
    }
    // Digitos gives -1 for any non-digit, and QTime itself rejects out-of-range values such as
    // hour 25.
    if (h < 0 || mi < 0 || s < 0 || ms < 0) return {};
    return QTime(h, mi, s, ms);
}

QDateTime LeDataHora(QStringView texto) {
    const QStringView t = texto.trimmed();
    // The first space splits date from time, otherwise the first 'T'. A date alone gives midnight,
    // and an unreadable time part rejects the whole text.
    qsizetype corte = t.indexOf(u' ');
    if (corte < 0) corte = t.indexOf(u'T');
    const QDate data = LeData(corte < 0 ? t : t.first(corte));
    if (!data.isValid()) return {};
    QTime hora(0, 0);
    if (corte >= 0) {
        hora = LeHora(t.mid(corte + 1));
        if (!hora.isValid()) return {};
    }
    return QDateTime(data, hora);
}

namespace {

bool EhInteiro(int tipo) {
    switch (tipo) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhFlutuante(int tipo) { return tipo == QMetaType::Double || tipo == QMetaType::Float; }

const char* NomeTipo(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Inteiro: return "inteiro";
    case TipoCampo::Decimal: return "decimal";
    case TipoCampo::Real: return "número";
    case TipoCampo::Data: return "data";
    case TipoCampo::Hora: return "hora";
    case TipoCampo::DataHora: return "data e hora";
    case TipoCampo::Logico: return "lógico";
    default: return "texto";
    }
}

[[noreturn]] void Falha(const QVariant& valor, const DefCampo& def) {
    throw ErroConversao(QStringLiteral("'%1' não é um valor válido (%2) para o campo '%3'.")
                            .arg(valor.toString(), QString::fromUtf8(NomeTipo(def.tipo)), def.nome));
}

QString DoisDigitos(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Formats as dd/mm/yyyy with the year padded to four digits; an invalid date gives an empty text.
QString TextoData(const QDate& d) {
    if (!d.isValid()) return {};
    QString s;
    s.reserve(10);
    s += DoisDigitos(d.day());
    s += u'/';
    s += DoisDigitos(d.month());
    s += u'/';
    s += QString::number(d.year()).rightJustified(4, u'0');
    return s;
}

QString TextoHora(const QTime& t) {
    if (!t.isValid()) return {};
    return DoisDigitos(t.hour()) + u':' + DoisDigitos(t.minute()) + u':' + DoisDigitos(t.second());
}

}  // namespace

// Null always counts as converted. Otherwise the variant must already carry the exact type that
// Converte produces for tipo.
bool JaConvertido(const QVariant& valor, TipoCampo tipo) {
    if (!valor.isValid()) return true;
    const int t = valor.typeId();
    switch (tipo) {
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: return t == QMetaType::QString;
    case TipoCampo::Inteiro: case TipoCampo::Decimal: return t == QMetaType::LongLong;
    case TipoCampo::Real: return t == QMetaType::Double;
    case TipoCampo::Data: return t == QMetaType::QDate;
    case TipoCampo::Hora: return t == QMetaType::QTime;
    case TipoCampo::DataHora: return t == QMetaType::QDateTime;
    case TipoCampo::Logico: return t == QMetaType::Bool;
    }
    return false;
}

QVariant Converte(const QVariant& valor, const DefCampo& def) {
    if (!valor.isValid()) return {};
    const int t = valor.typeId();
    // A QByteArray is read as text through toString, the same as a QString.
    const bool texto = t == QMetaType::QString || t == QMetaType::QByteArray;
    const QString s = texto ? valor.toString() : QString();
    // an empty text in a column that is not text is a null value
    if (texto && !EhTexto(def.tipo) && s.trimmed().isEmpty()) return {};

    switch (def.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
    case TipoCampo::Memo:
        switch (t) {
        case QMetaType::QString: return valor;
        case QMetaType::QDate: return TextoData(valor.toDate());
        case QMetaType::QTime: return TextoHora(valor.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            return TextoData(dt.date()) + u' ' + TextoHora(dt.time());
        }
        case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double: case QMetaType::Float: return TextoReal(valor.toDouble(), u',');
        default: return valor.toString();
        }
    // Integer and bool variants pass straight through, while text and floating values go through a
    // double. The 9.2e18 bound keeps llround within qint64. Text with a fraction, such as "2,5",
    // is rejected, but a double 2.5 is rounded to 3.
    case TipoCampo::Inteiro: {
        if (EhInteiro(t) || t == QMetaType::Bool) return QVariant(valor.toLongLong());
        double d = 0;
        if (EhFlutuante(t)) d = valor.toDouble();
        else if (!texto || !LeReal(s, d)) Falha(valor, def);
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) Falha(valor, def);
        if (texto && d != std::trunc(d)) Falha(valor, def);
        return QVariant(qint64(std::llround(d)));
    }
    case TipoCampo::Decimal: {
        if (EhInteiro(t)) return QVariant(valor.toLongLong());
        qint64 escalado = 0;
        if (EhFlutuante(t)) {
            const double d = valor.toDouble();
            if (!std::isfinite(d)) Falha(valor, def);
            // through 15 significant digits, so that 1.005 rounds as 1.005
            const QString txt = QString::number(d, 'g', 15);
            // Exponent forms and texts that LeDecimal refuses fall back to scaling the double and
            // rounding it, so 1e-20 becomes 0.
            if (txt.contains(u'e') || !LeDecimal(txt, def.escala, escalado)) {
                const double escalada = d * double(Potencia10(def.escala));
                if (std::fabs(escalada) > 9.2e18) Falha(valor, def);
                escalado = std::llround(escalada);
            }
            return QVariant(escalado);
        }
        if (!texto || !LeDecimal(s, def.escala, escalado)) Falha(valor, def);
        return QVariant(escalado);
    }
    case TipoCampo::Real: {
        if (EhInteiro(t) || EhFlutuante(t)) return QVariant(valor.toDouble());
        double d = 0;
        if (!texto || !LeReal(s, d)) Falha(valor, def);
        return QVariant(d);
    }
    case TipoCampo::Data: {
        if (t == QMetaType::QDate) return valor;
        if (t == QMetaType::QDateTime) return QVariant(valor.toDateTime().date());
        // Variants that are neither text nor a date reach this point with an invalid QDate and
        // fail.
        const QDate d = texto ? LeData(s) : QDate();
        if (!d.isValid()) Falha(valor, def);
        return QVariant(d);
    }
    case TipoCampo::Hora: {
        if (t == QMetaType::QTime) return valor;
        if (t == QMetaType::QDateTime) return QVariant(valor.toDateTime().time());
        const QTime h = texto ? LeHora(s) : QTime();
        if (!h.isValid()) Falha(valor, def);
        return QVariant(h);
    }
    case TipoCampo::DataHora: {
        if (t == QMetaType::QDateTime) return valor;
        if (t == QMetaType::QDate) return QVariant(QDateTime(valor.toDate(), QTime(0, 0)));
        const QDateTime dh = texto ? LeDataHora(s) : QDateTime();
        if (!dh.isValid()) Falha(valor, def);
        return QVariant(dh);
    }
    case TipoCampo::Logico: {
        if (t == QMetaType::Bool) return valor;
        if (EhInteiro(t) || EhFlutuante(t)) return QVariant(valor.toDouble() != 0);
        // A non-text variant leaves s empty, so it matches no word and fails.
        const QString m = s.trimmed().toUpper();
        if (m == u"TRUE" || m == u"T" || m == u"S" || m == u"SIM" || m == u"1") return QVariant(true);
        if (m == u"FALSE" || m == u"F" || m == u"N" || m == u"NÃO" || m == u"NAO" || m == u"0") return QVariant(false);
        Falha(valor, def);
    }
    }
    return {};
}

// Assumes the stored form that Converte produces; a Decimal is unscaled for display with ','.
QString TextoExibicao(const QVariant& valor, const DefCampo& def) {
    if (!valor.isValid()) return {};
    switch (def.tipo) {
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: return Texto(valor);
    case TipoCampo::Inteiro: return QString::number(valor.toLongLong());
    case TipoCampo::Decimal: return TextoDecimal(valor.toLongLong(), def.escala, u',');
    case TipoCampo::Real: return TextoReal(valor.toDouble(), u',');
    case TipoCampo::Data: return TextoData(valor.toDate());
    case TipoCampo::Hora: return TextoHora(valor.toTime());
    case TipoCampo::DataHora: {
        const QDateTime dh = valor.toDateTime();
        return TextoData(dh.date()) + u' ' + TextoHora(dh.time());
    }
    case TipoCampo::Logico: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

bool ComoNumero(const QVariant& valor, const DefCampo& def, double& saida) {
    if (!valor.isValid()) return false;
    switch (def.tipo) {
    case TipoCampo::Inteiro: saida = double(valor.toLongLong()); return true;
    // The stored integer is unscaled here: 12345 at escala 2 gives 123.45.
    case TipoCampo::Decimal: saida = double(valor.toLongLong()) / double(Potencia10(def.escala)); return true;
    case TipoCampo::Real: saida = valor.toDouble(); return true;
    // Text is parsed with LeReal; the date and time kinds report no number.
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: return LeReal(Texto(valor), saida);
    case TipoCampo::Logico: saida = valor.toBool() ? 1 : 0; return true;
    default: return false;
    }
}

// Nulls sort before every non-null value and equal each other. Texts compare case-insensitively
// first and break ties case-sensitively, both ignoring trailing blanks.
int ComparaValores(const QVariant& a, const QVariant& b, TipoCampo tipo) {
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // Uses only <, so a NaN Real compares equal to any value.
    auto sinal = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (tipo) {
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: {
        const int c = ComparaTextos(Texto(a), Texto(b), Qt::CaseInsensitive);
        return c != 0 ? c : ComparaTextos(Texto(a), Texto(b), Qt::CaseSensitive);
    }
    case TipoCampo::Inteiro: case TipoCampo::Decimal: return sinal(a.toLongLong(), b.toLongLong());
    case TipoCampo::Real: return sinal(a.toDouble(), b.toDouble());
    case TipoCampo::Data: return sinal(a.toDate().toJulianDay(), b.toDate().toJulianDay());
    case TipoCampo::Hora: return sinal(a.toTime().msecsSinceStartOfDay(), b.toTime().msecsSinceStartOfDay());
    case TipoCampo::DataHora: {
        // wall-clock order, without time-zone arithmetic
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        const int c = sinal(x.date().toJulianDay(), y.date().toJulianDay());
        return c != 0 ? c : sinal(x.time().msecsSinceStartOfDay(), y.time().msecsSinceStartOfDay());
    }
    case TipoCampo::Logico: return sinal(int(a.toBool()), int(b.toBool()));
    }
    return 0;
}

}  // namespace valorcampo
