#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

#include "foundation/Tabela.h"

class DM;
class Mensageiro;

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

// Runs what a window's event asked for. No error leaves the event handler:
// a database error is explained by TrataErro, any other is shown as it
// stands, and the window stays as the action left it. False when one was.
bool Protegido(DM& dm, Mensageiro& mensagens, const std::function<void()>& acao);

// "Contains the typed text" as a LIKE pattern in which %, _ and the escape
// character stand for themselves. Goes with ComparaContem.
QString PadraoContem(const QString& texto);

// "coluna LIKE <parameter> ESCAPE '\'". The parameter is cast wide enough
// for the escaped pattern of a text as long as the column, which a
// parameter typed as the column itself would not hold.
QString ComparaContem(const QString& coluna, int largura);

// Width of a text column of an open dataset; `padrao` when it is closed or
// does not say.
int LarguraCampo(const Tabela& tabela, const QString& campo, int padrao);

}  // namespace cadastro
