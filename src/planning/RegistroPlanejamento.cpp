// The planning instruments and the program inclusion as the engine runs
// them: their generators in the court's order.
#include "engine/DeclaracaoTipo.h"
#include "engine/Identificacao.h"
#include "planning/Planejamento.h"

void RegistraPlanejamento() {
    DeclaracaoTipo planejamento;
    planejamento.geradores = {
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
    RegistraTipo(TipoGeracao::Planejamento, std::move(planejamento));

    DeclaracaoTipo inclusao;
    inclusao.geradores = {IncluProg_IDE, IncluProg_INCPRO, IncluProg_INCAMP, IncluProg_IUOC};
    RegistraTipo(TipoGeracao::Inclusao, std::move(inclusao));
}
