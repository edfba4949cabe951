#pragma once
#include <vector>

class Gerador;
struct RegraDeclarada;

// What the court checks across the files and months of the remittance,
// beyond the rules every type runs.
const std::vector<RegraDeclarada>& RegrasMensais();

// Hands the monthly type (generators, rules, start of run) to the engine.
void RegistraMensal();

// Generators of the monthly follow-up remittance, in the court's order.

// Persons, organ and consortia
void AcompMens_PESSOA(Gerador& g);
void AcompMens_ORGAO(Gerador& g);
void AcompMens_CONSOR(Gerador& g);

// Revenue
void AcompMens_PAREC(Gerador& g);
void AcompMens_REC(Gerador& g);
void AcompMens_ARC(Gerador& g);

// Budget changes
void AcompMens_LAO(Gerador& g);
void AcompMens_AOC(Gerador& g);

// Procurement items and bidding
void AcompMens_ITEM(Gerador& g);
void AcompMens_REGLIC(Gerador& g);
void AcompMens_ABERLIC(Gerador& g);
void AcompMens_RESPLIC(Gerador& g);
void AcompMens_HABLIC(Gerador& g);
void AcompMens_JULGLIC(Gerador& g);
void AcompMens_HOMOLIC(Gerador& g);
void AcompMens_PARELIC(Gerador& g);

// Price-registration adhesion, direct contracting, contracts, agreements
void AcompMens_REGADESAO(Gerador& g);
void AcompMens_DISPENSA(Gerador& g);
void AcompMens_CONTRATOS(Gerador& g);
void AcompMens_CONV(Gerador& g);

// Bank accounts and cash
void AcompMens_CTB(Gerador& g);
void AcompMens_CAIXA(Gerador& g);

// Commitments, prior-year payables, settlements
void AcompMens_EMP(Gerador& g);
void AcompMens_ANL(Gerador& g);
void AcompMens_RSP(Gerador& g);
void AcompMens_LQD(Gerador& g);
void AcompMens_ALQ(Gerador& g);

// Extra-budgetary movements and payments
void AcompMens_EXT(Gerador& g);
void AcompMens_AEX(Gerador& g);
void AcompMens_OPS(Gerador& g);
void AcompMens_AOP(Gerador& g);

// Other write-offs, invoices, vehicles and the closing-line files
void AcompMens_OBELAC(Gerador& g);
void AcompMens_AOB(Gerador& g);
void AcompMens_NTF(Gerador& g);
void AcompMens_CVC(Gerador& g);
void AcompMens_DDC(Gerador& g);
void AcompMens_PARPPS(Gerador& g);
void AcompMens_DCLRF(Gerador& g);
void AcompMens_CONSID(Gerador& g);
