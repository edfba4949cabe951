#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

#include "foundation/Tabela.h"

class DM;

// Pieces every registry controller shares.
namespace cadastro {

// A text typed in a control as the value of a column of that type: empty
// text is null, numbers use ",", dates dd/MM/yyyy. ErroConversao when the
// text does not fit the column.
QVariant ValorDoTexto(const DefCampo& def, const QString& texto);

// Reopens a grid's dataset in the query's own order (a previous title
// click does not carry over).
void Reabre(DM& dm, Tabela& tabela, const QString& sql, const QVariantList& parametros = {});

// Runs the writes in one transaction and commits only when all of them
// held; any error rolls back and is raised again.
void EmTransacao(DM& dm, const std::function<void()>& escreve);

// The translated database message (TrataErro with the data module's probe).
void MostraErroBanco(DM& dm, const QString& texto);

}  // namespace cadastro
