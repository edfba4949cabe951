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

// Money with two decimals, sign kept.
inline QString Valor(const Campo& c) { return FormataValor(2, c.real()); }

// A date field as its text reduced to digits (DDMMYYYY; empty when null).
inline QString DataDigitos(const Campo& c) { return SoNumeros(c.texto()); }

// The unit code of a local code laid out as power, organ and unit (two
// characters each): organ, "0", unit.
inline QString UnidadeDoCodLo(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

}  // namespace empenhos
