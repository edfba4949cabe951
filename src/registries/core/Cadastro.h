#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QList>
#include <functional>
#include <optional>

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

// The same, with case and accents ignored ("jose" finds "JOSÉ"): the
// column compared in the Portuguese collation of Windows-1252.
QString ComparaContemSemAcento(const QString& coluna, int largura);

// Width of a text column of an open dataset; `padrao` when it is closed or
// does not say.
int LarguraCampo(const Tabela& tabela, const QString& campo, int padrao);

// A value typed for a column, with the name the clerk knows it by.
struct ValorCampo {
    QString campo;    // column
    QString legenda;  // as the message names it: the caption in quotes, and where it is
    QString valor;
};

// A text longer than its column holds.
struct ValorLongo {
    ValorCampo valor;
    int largura = 0;
};

// The first text longer than its column; the widths are those of the
// table's text columns (columns it lacks or that are not text are not
// checked).
std::optional<ValorLongo> PrimeiroLongo(const Tabela& tabela, const QList<ValorCampo>& valores);

// The same against the widths the database declares now, for a value the
// database refused although the window's widths allowed it.
std::optional<ValorLongo> PrimeiroLongoNoBanco(DM& dm, const QString& tabela, const QList<ValorCampo>& valores);

// The database refused a text longer than its column.
bool ErroTruncamento(const QString& textoErro);

// Names the field, its width and the length typed (title "Atenção").
void MostraValorLongo(Mensageiro& mensagens, const ValorLongo& longo);

// Only the digits of a typed text, at most `maximo` of them (0: no limit).
QString Digitos(const QString& texto, int maximo = 0);

}  // namespace cadastro
