#pragma once
// Local filter expressions of the in-memory table: read once, evaluated
// per row.
#include <QString>
#include <memory>

#include "foundation/Tabela.h"

struct ExpressaoFiltro;

// ErroConversao (naming the expression and the fault) when the text cannot
// be read or names a field the table does not have.
std::shared_ptr<ExpressaoFiltro> CompilaFiltro(const QString& expressao, const Tabela& tabela);
bool AvaliaFiltro(const ExpressaoFiltro& expressao, const Tabela& tabela, int linha);
