#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QHeaderView>
#include <QWidget>

class QAbstractItemView;

// Grid columns of a designed width sharing the room a wide screen leaves:
// the elastic ones grow, in proportion to their width, and never get
// narrower than designed; the others keep theirs. On a narrow screen the
// grid scrolls sideways as before. A column the user resizes keeps the new
// width as its own.
class ColunasElasticas : public QObject {
public:
    // Owned by the grid. `larguras` holds one width per column.
    static ColunasElasticas* aplica(QAbstractItemView* grade, QHeaderView* cabecalho, const QList<int>& larguras,
                                    const QList<int>& elasticas);

    void defineLargura(int coluna, int largura);
    // Lays the columns out again over the grid's current width.
    void distribui();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ColunasElasticas(QAbstractItemView* grade, QHeaderView* cabecalho, const QList<int>& larguras, const QList<int>& elasticas);

    QPointer<QWidget> m_viewport;
    QPointer<QHeaderView> m_cabecalho;
    QList<int> m_larguras;
    QList<int> m_elasticas;
    bool m_ajustando = false;
};
