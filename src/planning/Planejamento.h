#pragma once

class Gerador;

// Planning-instrument and program-inclusion generators.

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
