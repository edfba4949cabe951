#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <optional>
#include <vector>

#include "foundation/Tabela.h"

// A grid column: the table's field and the title shown.
struct ColunaModelo {
    QString campo;
    QString titulo;
};

// Shows one of our datasets in a Qt grid: the visible rows (filter and
// index in force) in their order. The table keeps its own cursor; the
// model only reads.
class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloTabela(Tabela& tabela, QList<ColunaModelo> colunas, QObject* pai = nullptr);

    // Call after the table changed (reopened, filtered, sorted, rows added).
    void recarrega();
    // Title click: ascending first, then toggling (OrdenaGrid).
    void ordena(int coluna);
    // Column and direction of the order in force, for the header's arrow;
    // nothing when the rows are in the query's order.
    std::optional<std::pair<int, Qt::SortOrder>> ordemAtual() const;

    int linhaAbsoluta(int linhaModelo) const;
    // Model row of the table's cursor; -1 when there is none.
    int linhaDoCursor() const;
    // Moves the table's cursor to a model row.
    void posicionaCursor(int linhaModelo);
    QString texto(int linhaModelo, int coluna) const;
    const QString& campo(int coluna) const { return m_colunas.at(coluna).campo; }
    Tabela& tabela() { return m_tabela; }

    // Row colours by record number (1-based): odd and even.
    void defineCoresAlternadas(const QColor& impar, const QColor& par);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    Tabela& m_tabela;
    QList<ColunaModelo> m_colunas;
    QList<int> m_indices;        // field index per column; -1 when absent
    std::vector<int> m_linhas;   // absolute rows in display order
    std::optional<QColor> m_corImpar, m_corPar;
};
