#include "engine/Gerador.h"
#include "engine/Identificacao.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

// Each type's generators in the court's order. A file whose generator is
// not written yet is simply absent here.
const QList<FuncaoGerador>& Gerador::Ordem(TipoGeracao tipo) {
    static const QList<FuncaoGerador> planejamento = {
        InstrPlan_IDE,
        InstrPlan_ORGAO,
        InstrPlan_LPP,
        InstrPlan_LOA,
        InstrPlan_LDO,
        InstrPlan_UOC,
        InstrPlan_PRO,
        InstrPlan_AMP,
        InstrPlan_DSP,
        InstrPlan_REC,
        InstrPlan_MTFIS,
        InstrPlan_RFIS,
        InstrPlan_MTBIARREC,
        InstrPlan_PERC,
    };
    static const QList<FuncaoGerador> inclusao = {IncluProg_IDE, IncluProg_INCPRO, IncluProg_INCAMP, IncluProg_IUOC};
    static const QList<FuncaoGerador> mensal = {
        AcompMens_IDE,
        AcompMens_EXT,
        AcompMens_AEX,
        AcompMens_OPS,
        AcompMens_AOP,
    };
    switch (tipo) {
        case TipoGeracao::Planejamento: return planejamento;
        case TipoGeracao::Inclusao: return inclusao;
        default: return mensal;
    }
}
