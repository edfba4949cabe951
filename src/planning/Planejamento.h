#pragma once

class Gerador;

// Planning-instrument and program-inclusion generators.

// Hands both types (their generators in the court's order) to the engine.
void RegistraPlanejamento();

// Organs and budget units
void InstrPlan_ORGAO(Gerador& g);
void InstrPlan_UOC(Gerador& g);

// Laws of the plan, the budget and the budget guidelines
void InstrPlan_LPP(Gerador& g);
void InstrPlan_LOA(Gerador& g);
void InstrPlan_LDO(Gerador& g);

// Programs and actions of the plan
void InstrPlan_PRO(Gerador& g);
void InstrPlan_AMP(Gerador& g);

// Budgeted expenses and revenue, collection targets
void InstrPlan_DSP(Gerador& g);
void InstrPlan_REC(Gerador& g);
void InstrPlan_MTBIARREC(Gerador& g);

// Fiscal targets and risks of the budget guidelines, procurement percentage
void InstrPlan_MTFIS(Gerador& g);
void InstrPlan_RFIS(Gerador& g);
void InstrPlan_PERC(Gerador& g);

// Programs, actions and budget units added to the plan
void IncluProg_INCPRO(Gerador& g);
void IncluProg_INCAMP(Gerador& g);
void IncluProg_IUOC(Gerador& g);
