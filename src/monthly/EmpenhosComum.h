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

// Whether a column's money can be written from its stored value: whole
// numbers and decimals of up to two places (finer ones would be rounded
// other than their text is).
inline bool ValorExato(const DefCampo& d) {
    return d.tipo == TipoCampo::Inteiro || (d.tipo == TipoCampo::Decimal && d.escala >= 0 && d.escala <= 2);
}

// Money with two decimals, sign kept, appended: an exact column from its
// stored value (the same digits as through the floating value), anything
// else through its floating value.
inline void AcrescentaValor(QString& linha, const Campo& c) {
    if (!ValorExato(c.def()) || !AcrescentaCampoTipado(linha, u"VL", 40, c.armazenado(), c.def()))
        linha += FormataValor(2, c.real());
}
inline QString Valor(const Campo& c) {
    QString r;
    AcrescentaValor(r, c);
    return r;
}

// Money for a "VL" field: an exact column goes as the field itself
// (formatted from its typed value), anything else as Valor's text; the
// bytes are the same either way.
inline ValorLinha ValorVL(const Campo& c) {
    if (ValorExato(c.def())) return c;
    return Valor(c);
}

// A date field as its text reduced to digits (DDMMYYYY; empty when null),
// appended; a date column straight from its stored value.
inline void AcrescentaDataDigitos(QString& linha, const Campo& c) {
    if (!AcrescentaCampoTipado(linha, u"DS", 8, c.armazenado(), c.def())) linha += SoNumeros(c.texto());
}
inline QString DataDigitos(const Campo& c) {
    QString r;
    AcrescentaDataDigitos(r, c);
    return r;
}

// The unit code of a local code laid out as power, organ and unit (two
// characters each): organ, "0", unit.
inline QString UnidadeDoCodLo(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

}  // namespace empenhos
