/*
 * Helpers for registry grids and dialog sizes. CriaGrade sets up a whole-row, single-selection,
 * read-only table in the registry colours. AjustaColunas splits the columns into stretching
 * columns and fixed columns no narrower than their titles. TamanhoNaTela picks a first window size
 * from the preferred size and the primary screen.
 */
#include "widgets/Grades.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <algorithm>

#include "widgets/ModeloTabela.h"

QTableView* CriaGrade(QAbstractItemModel* modelo, const QString& nome) {
    auto* g = new QTableView;
    g->setObjectName(nome);
    // Alternating colours are set only when the model is a ModeloTabela; other models keep the
    // view's default colours.
    if (auto* tabela = qobject_cast<ModeloTabela*>(modelo)) tabela->defineCoresAlternadas(QColor(0xEA, 0xF4, 0xEA), Qt::white);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #F7DE9C; selection-color: black; }"));
    return g;
}

void AjustaColunas(QTableView* grade, const QList<int>& larguras, const QList<int>& estendidas) {
    QHeaderView* h = grade->horizontalHeader();
    // Without a model there are no columns, so nothing is adjusted.
    const int colunas = grade->model() ? grade->model()->columnCount() : 0;
    // Stretch-last is turned off so that only the listed columns stretch.
    h->setStretchLastSection(false);
    for (int c = 0; c < colunas; ++c) {
        if (estendidas.contains(c)) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        h->setSectionResizeMode(c, QHeaderView::Interactive);
        // a title cut on both sides reads as another word
        grade->setColumnWidth(c, std::max(larguras.value(c), h->sectionSizeHint(c) + 8));
    }
}

void TamanhoNaTela(QWidget* janela, const QSize& preferido, double fracao) {
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Without a primary screen, the preferred size is used unchanged.
    if (!tela) {
        janela->resize(preferido);
        return;
    }
    const QRect livre = tela->availableGeometry();
    // room for the frame and its title bar
    const int largura = std::min(std::max(preferido.width(), int(livre.width() * fracao)), livre.width() - 24);
    const int altura = std::min(std::max(preferido.height(), int(livre.height() * fracao)), livre.height() - 56);
    janela->resize(largura, altura);
}
