/*
 * Implements the procurement helpers: the reference month, the item-numbering columns chosen by
 * the grouped-purchase parameter, the unit code and the digits-only document.
 */
#include "monthly/Licitacoes.h"

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"

namespace Licitacoes {

int Mes(const Gerador& g) { return g.Contexto.MesReferencia.toInt(); }

NumeracaoItens Numeracao(Gerador& g) {
    // Grouped purchases number both columns by Item_AG.
    if (g.ComprasAgrupadas()) return {QStringLiteral("CadProLic.Item_AG"), QStringLiteral("CadProLic.Item_AG")};
    return {QStringLiteral("CadPro_Final.ItemP"), QStringLiteral("CadProLic.ItemP")};
}

QString CodigoUnidade(const Gerador& g) { return g.Contexto.CodigoOrg + QLatin1Char('0') + g.Contexto.CodUnid; }

QString Documento(const QString& documento) { return SoDigitos(documento); }

}  // namespace Licitacoes
