/*
 * Lays a grid's columns out over the viewport's width. distribui adds the room left beyond the
 * designed widths to the elastic columns, in proportion to their widths. It runs again on each
 * viewport resize, model reset and defineLargura call. m_larguras holds the designed widths: a
 * resize made by the user overwrites that column's entry, while the resizes distribui makes itself
 * are kept out by m_ajustando.
 */
#include "desktop/ColunasElasticas.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <algorithm>

ColunasElasticas* ColunasElasticas::aplica(QAbstractItemView* grade, QHeaderView* cabecalho, const QList<int>& larguras,
                                           const QList<int>& elasticas) {
    return new ColunasElasticas(grade, cabecalho, larguras, elasticas);
}

ColunasElasticas::ColunasElasticas(QAbstractItemView* grade, QHeaderView* cabecalho, const QList<int>& larguras,
                                   const QList<int>& elasticas)
    : QObject(grade), m_viewport(grade->viewport()), m_cabecalho(cabecalho), m_larguras(larguras),
      m_elasticas(elasticas) {
    // Sorted so the last visible elastic column that distribui finds is the rightmost one, which
    // takes the rounding remainder.
    std::sort(m_elasticas.begin(), m_elasticas.end());
    // Stretching of the last section by the header itself would fight the widths set here.
    m_cabecalho->setStretchLastSection(false);
    m_viewport->installEventFilter(this);
    // Without the m_ajustando check, each stretched width set by distribui would become the
    // designed width, and the columns would grow on every pass.
    connect(m_cabecalho, &QHeaderView::sectionResized, this, [this](int coluna, int, int nova) {
        if (!m_ajustando && coluna >= 0 && coluna < m_larguras.size()) m_larguras[coluna] = nova;
    });
    // A model reset gives every column the default width. Tied to the
    // viewport: a list's own model resets as it goes with the list, after
    // the viewport has gone.
    if (grade->model())
        connect(grade->model(), &QAbstractItemModel::modelReset, m_viewport.data(), [this]() { distribui(); });
    distribui();
}

void ColunasElasticas::defineLargura(int coluna, int largura) {
    if (coluna < 0 || coluna >= m_larguras.size()) return;
    m_larguras[coluna] = largura;
    distribui();
}

// Example: designed widths 100, 200 and 50, columns 0 and 1 elastic, a 650-pixel viewport. The
// total is 350, so sobra is 300: column 0 gets 300*100/300 = 100 and ends at 200, and column 1,
// the last elastic one, gets 300-100 = 200 and ends at 400. A viewport narrower than the total
// gives sobra 0.
void ColunasElasticas::distribui() {
    if (!m_viewport || !m_cabecalho) return;
    // the header makes no column narrower than its minimum
    QList<int> base = m_larguras;
    for (int& largura : base) largura = std::max(largura, m_cabecalho->minimumSectionSize());
    int total = 0, totalElasticas = 0;
    for (int c = 0; c < base.size(); ++c) {
        if (m_cabecalho->isSectionHidden(c)) continue;
        total += base[c];
        if (m_elasticas.contains(c)) totalElasticas += base[c];
    }
    const int sobra = std::max(0, m_viewport->width() - total);
    m_ajustando = true;
    int dada = 0;
    int ultima = -1;
    for (int c : m_elasticas)
        if (c < m_larguras.size() && !m_cabecalho->isSectionHidden(c)) ultima = c;
    for (int c = 0; c < m_larguras.size() && c < m_cabecalho->count(); ++c) {
        int largura = base[c];
        if (m_elasticas.contains(c) && totalElasticas > 0 && !m_cabecalho->isSectionHidden(c)) {
            // the last elastic column takes what rounding left over
            const int parte = c == ultima ? sobra - dada : int(qint64(sobra) * base[c] / totalElasticas);
            dada += parte;
            largura += parte;
        }
        if (m_cabecalho->sectionSize(c) != largura) m_cabecalho->resizeSection(c, largura);
    }
    m_ajustando = false;
}

bool ColunasElasticas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_viewport && evento->type() == QEvent::Resize) distribui();
    return QObject::eventFilter(objeto, evento);
}
