#pragma once
// Helpers of the commitment, payable and settlement files.
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/Gerador.h"
#include "foundation/Erros.h"
#include "foundation/Funcoes.h"

namespace empenhos {

// A record whose values are written as they are, ";" between them and none
// after the last. Its fields (type "SF": nothing is formatted) name and
// count them, for the layout check too.
using RegistroJunto = Registro;

inline void GravaJunto(Gerador& g, const RegistroJunto& layout, const QStringList& valores) {
    if (qsizetype(layout.size()) != valores.size())
        throw Erro(QStringLiteral("Registro com %1 campos recebeu %2 valores.").arg(layout.size()).arg(valores.size()));
    g.GravaLinha(valores.join(g.Contexto.Separador));
}

// Money with two decimals, sign kept. An exact column of up to two
// decimals is written from its scaled integer (the same digits as through
// the floating value, without its rounding work).
inline QString Valor(const Campo& c) {
    const DefCampo& d = c.def();
    if (d.tipo == TipoCampo::Decimal && d.escala >= 0 && d.escala <= 2) {
        const QVariant v = c.armazenado();
        const qint64 x = v.toLongLong();
        if (v.isValid() && x > -100000000000000 && x < 100000000000000) {
            const qint64 centavos = x * (d.escala == 2 ? 1 : d.escala == 1 ? 10 : 100);
            const quint64 absoluto = quint64(centavos < 0 ? -centavos : centavos);
            const quint64 fracao = absoluto % 100;
            QString r;
            r.reserve(20);
            if (centavos < 0) r += u'-';
            r += QString::number(absoluto / 100);
            r += u',';
            r += QChar(u'0' + int(fracao / 10));
            r += QChar(u'0' + int(fracao % 10));
            return r;
        }
    }
    return FormataValor(2, c.real());
}

// Money for a "VL" field: an exact column of up to two decimals goes as the
// field itself (formatted from its typed value), anything else as Valor's
// text; the bytes are the same either way.
inline ValorLinha ValorVL(const Campo& c) {
    const DefCampo& d = c.def();
    if ((d.tipo == TipoCampo::Decimal && d.escala >= 0 && d.escala <= 2) || d.tipo == TipoCampo::Inteiro) return c;
    return Valor(c);
}

// A date field as its text reduced to digits (DDMMYYYY; empty when null).
inline QString DataDigitos(const Campo& c) {
    if (c.def().tipo == TipoCampo::Data) {
        const QDate data = c.armazenado().toDate();
        int a = 0, m = 0, d = 0;
        if (data.isValid()) data.getDate(&a, &m, &d);
        if (a >= 1 && a <= 9999) {
            const char16_t digitos[8] = {char16_t(u'0' + d / 10),  char16_t(u'0' + d % 10),         char16_t(u'0' + m / 10),
                                         char16_t(u'0' + m % 10),  char16_t(u'0' + a / 1000),       char16_t(u'0' + a / 100 % 10),
                                         char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
            return QString(reinterpret_cast<const QChar*>(digitos), 8);
        }
    }
    return SoNumeros(c.texto());
}

// The unit code of a local code laid out as power, organ and unit (two
// characters each): organ, "0", unit.
inline QString UnidadeDoCodLo(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

}  // namespace empenhos
