#include "engine/Consistencia.h"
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
        AcompMens_PESSOA,
        AcompMens_ORGAO,
        AcompMens_CONSOR,
        AcompMens_PAREC,
        AcompMens_REC,
        AcompMens_ARC,
        AcompMens_LAO,
        AcompMens_AOC,
        AcompMens_ITEM,
        AcompMens_REGLIC,
        AcompMens_ABERLIC,
        AcompMens_RESPLIC,
        AcompMens_HABLIC,
        AcompMens_JULGLIC,
        AcompMens_HOMOLIC,
        AcompMens_PARELIC,
        AcompMens_REGADESAO,
        AcompMens_DISPENSA,
        AcompMens_CONTRATOS,
        AcompMens_CONV,
        AcompMens_CTB,
        AcompMens_CAIXA,
        AcompMens_EMP,
        AcompMens_ANL,
        AcompMens_RSP,
        AcompMens_LQD,
        AcompMens_ALQ,
        AcompMens_EXT,
        AcompMens_AEX,
        AcompMens_OPS,
        AcompMens_AOP,
        AcompMens_OBELAC,
        AcompMens_AOB,
        AcompMens_NTF,
        AcompMens_CVC,
        AcompMens_DDC,
        AcompMens_PARPPS,
        AcompMens_DCLRF,
        AcompMens_CONSID,
    };
    switch (tipo) {
        case TipoGeracao::Planejamento: return planejamento;
        case TipoGeracao::Inclusao: return inclusao;
        default: return mensal;
    }
}

// The consistency rules of a type: those of every type, then its own.
const std::vector<RegraDeclarada>& Gerador::Regras(TipoGeracao tipo) {
    static const std::vector<RegraDeclarada> comuns = RegrasDeclaradas();
    static const std::vector<RegraDeclarada> mensais = [] {
        std::vector<RegraDeclarada> r = RegrasDeclaradas();
        r.insert(r.end(), RegrasMensais().begin(), RegrasMensais().end());
        return r;
    }();
    return tipo == TipoGeracao::Mensal ? mensais : comuns;
}
