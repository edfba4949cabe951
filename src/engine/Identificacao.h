#pragma once
#include <QString>

class Gerador;

// Court organ type of an entity type; logs an error naming the entity for
// a type outside 1-10 and returns "00".
QString TipoOrgao(Gerador& g, const QString& tipo, const QString& nomeEntidade);

void InstrPlan_IDE(Gerador& g);
void AcompMens_IDE(Gerador& g);
void IncluProg_IDE(Gerador& g);

// First year of the multi-year plan in force in a year.
int PrimeiroAnoPPA(int exercicio);
