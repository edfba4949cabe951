#pragma once
#include <QList>
#include <QSize>

class QAbstractItemModel;
class QString;
class QTableView;
class QWidget;

// A registry grid: whole rows, one at a time, read only, no row numbers,
// the last column taking what is left and the selection in the registry
// colours. Over a ModeloTabela the records alternate green and white.
QTableView* CriaGrade(QAbstractItemModel* modelo, const QString& nome);

// Columns of a registry grid: the description columns take the room the
// window gives (they widen with it), the others keep their width but never
// less than their title needs. larguras: per column, 0 for "as the title".
void AjustaColunas(QTableView* grade, const QList<int>& larguras, const QList<int>& estendidas);

// A dialog's first size: the preferred one, larger on a wide screen (a
// share of it), never larger than the screen leaves room for.
void TamanhoNaTela(QWidget* janela, const QSize& preferido, double fracao = 0.8);
