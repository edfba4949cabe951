// The monthly follow-up as the engine runs it: its generators in the
// court's order, its consistency rules, and the bank-account codes every
// monthly run starts from.
#include "engine/Consistencia.h"
#include "engine/DeclaracaoTipo.h"
#include "engine/Identificacao.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

// Builds the monthly DeclaracaoTipo and hands it to RegistraTipo by move, so `d` is not read
// afterwards.
void RegistraMensal() {
    DeclaracaoTipo d;
    // The generators are listed as functions, not called here. PAREC, REC and ARC are the three
    // defined in ReceitasMensal.cpp.
    d.geradores = {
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
    // The same static list that RegrasMensais builds on its first call.
    d.regras = RegrasMensais();
    // The function itself is stored, not its result; it runs whenever the engine calls `inicio`.
    d.inicio = CarregaCodigosCTB;
    RegistraTipo(TipoGeracao::Mensal, std::move(d));
}
