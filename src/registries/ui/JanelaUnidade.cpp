/*
 * Builds the budget-unit window: an instruction panel, a grid over ModeloUnidades, and OK and
 * Cancel buttons. The model reads ControladorUnidade's cdsUnidade table for the first two columns
 * and the controller's marca() for the third, and sends edits of the third column to EditaMarca.
 * Header clicks, the Delete key and OK each call into the controller and then reload the grid,
 * keeping the current cell. The first show runs FormShow once. Closing the window asks for
 * confirmation through PodeDescartar while temPendentes reports pending marks.
 */
#include "registries/ui/JanelaUnidade.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/Erros.h"
#include "foundation/Mensagens.h"
#include "registries/core/Cadastro.h"
#include "registries/ui/Fechamento.h"
#include "widgets/BarraBotoes.h"
#include "widgets/Grades.h"

// The unit grid: two read-only columns and the editable mark.
class ModeloUnidades : public QAbstractTableModel {
public:
    explicit ModeloUnidades(ControladorUnidade& c, QObject* pai) : QAbstractTableModel(pai), m_c(c) {}
    // A reset makes the view ask again for the row count and every cell; the model keeps no rows
    // of its own.
    void recarrega() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& pai = {}) const override {
        // A table that is not open gives zero rows, so the grid is empty until FormShow opens
        // cdsUnidade.
        return pai.isValid() || !m_c.cdsUnidade.aberta() ? 0 : m_c.cdsUnidade.contaRegistros();
    }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid()) return {};
        if (papel == Qt::DisplayRole || papel == Qt::EditRole) {
            // The mark comes from the controller by row number, not from a table field, so typed
            // and not yet confirmed values show here.
            if (i.column() == 2) return m_c.marca(i.row());
            Tabela& t = m_c.cdsUnidade;
            // Reading a cell moves the shared table cursor to that row and then back. For example,
            // with the cursor on record 3, painting row 7 visits 7 and returns to 3, so painting
            // never changes the current record.
            const int antes = t.posicao();
            t.vaiPara(i.row());
            const QString v = t[i.column() == 0 ? QStringLiteral("CODLO") : QStringLiteral("NOME")].texto().trimmed();
            t.vaiPara(antes);
            return v;
        }
        // The light-yellow background shows which column takes typing.
        if (papel == Qt::BackgroundRole) return i.column() == 2 ? QColor(0xFF, 0xFF, 0xE8) : QVariant();
        if (papel == Qt::TextAlignmentRole && i.column() == 2) return int(Qt::AlignCenter);
        return {};
    }
    bool setData(const QModelIndex& i, const QVariant& v, int papel) override {
        if (!i.isValid() || i.column() != 2 || papel != Qt::EditRole) return false;
        // An unchanged value is rejected, so EditaMarca is not called and no dataChanged is
        // emitted.
        if (v.toString() == m_c.marca(i.row())) return false;
        m_c.EditaMarca(i.row(), v.toString());
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.column() == 2) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (o != Qt::Horizontal) return QAbstractTableModel::headerData(secao, o, papel);
        if (papel == Qt::DisplayRole) {
            // Indexed by section; columnCount is 3, so sections 0 to 2 are the only ones that
            // reach this array.
            static const char* titulos[] = {"Unidade", "Descrição da Unidade Orçamentária", "Identificador "};
            return QString::fromUtf8(titulos[secao]);
        }
        if (papel == Qt::FontRole && secao == 2) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    ControladorUnidade& m_c;
};

JanelaUnidade::JanelaUnidade(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QWidget(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    setObjectName(QStringLiteral("frm_unidadeorcamentaria"));
    setWindowTitle(QStringLiteral("Relacionamento das Unidades Orçamentárias "));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* instrucao = new QLabel;
    instrucao->setObjectName(QStringLiteral("PanelInstrucao"));
    const QStringList linhas = ControladorUnidade::TextosInstrucao();
    QString html = QStringLiteral("<b>") + linhas.first().toHtmlEscaped() + QStringLiteral("</b><br>");
    for (int i = 1; i < linhas.size() - 1; ++i) html += QStringLiteral("&nbsp;&nbsp;&nbsp;") + linhas[i].toHtmlEscaped() + QStringLiteral("<br>");
    html += QStringLiteral("<b>") + linhas.last().toHtmlEscaped() + QStringLiteral("</b>");
    instrucao->setText(html);
    instrucao->setStyleSheet(QStringLiteral("QLabel { background: #EAF4EA; border: 1px solid #9bb89b; padding: 8px; }"));

    grade = new QTableView;
    grade->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new ModeloUnidades(m_c, this);
    grade->setModel(m_modelo);
    grade->verticalHeader()->hide();
    // Single cells with every edit trigger, so typing on a mark cell starts its editor at once;
    // flags() keeps columns 0 and 1 read-only.
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Column 0 is at least 110 px, column 1 stretches with the window, and column 2 is at least
    // 130 px, or wider if its bold title needs more.
    AjustaColunas(grade, {110, 0, 130}, {1});
    grade->setAlternatingRowColors(true);
    // The filter sees the grid's key presses before the view does, so that Delete can reach the
    // controller.
    grade->installEventFilter(this);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Sort fields in column order; column 2 sorts by CODAUDESP even though its cells show the
        // controller's marks.
        static const char* campos[] = {"CODLO", "NOME", "CODAUDESP"};
        m_c.OrdenaGrade(QString::fromLatin1(campos[coluna]));
        recarrega();
    });

    auto* botoes = new BarraBotoes(this, QSize(100, 30));
    botoes->addStretch();
    btnOK = botoes->botao(QStringLiteral("btnOK"), QStringLiteral("&OK"), [this] {
        // The reload runs after Protegido returns, so the grid shows whatever state BtnOkClick
        // left in the table and the marks.
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.BtnOkClick(); });
        recarrega();
    });
    // Escape is bound to this button, so both routes go through FechaJanela and from there to
    // closeEvent's pending check.
    btncancelar = botoes->botao(QStringLiteral("btncancelar"), QStringLiteral("&Cancelar"), [this] { FechaJanela(this); });
    btncancelar->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* l = new QVBoxLayout(this);
    l->addWidget(instrucao);
    l->addWidget(grade, 1);
    l->addLayout(botoes);
}

// The model reset clears the view's current index. The same row and column are then set again, so
// the cell being worked on stays selected after a sort, a delete or OK.
void JanelaUnidade::recarrega() {
    const QModelIndex atual = grade->currentIndex();
    m_modelo->recarrega();
    if (atual.isValid()) grade->setCurrentIndex(m_modelo->index(atual.row(), atual.column()));
}

void JanelaUnidade::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // showEvent runs on every show, for example after the window is restored; the flag limits
    // FormShow to the first one.
    if (m_mostrada) return;
    m_mostrada = true;
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.FormShow(); });
    // The reload comes after FormShow so that rowCount sees the table already open.
    m_modelo->recarrega();
}

void JanelaUnidade::closeEvent(QCloseEvent* evento) {
    // Ignoring the event keeps the window open. Because of WA_DeleteOnClose, an accepted close
    // also deletes the window and its controller.
    if (!PodeDescartar(m_mensagens, m_c.temPendentes())) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

bool JanelaUnidade::eventFilter(QObject* objeto, QEvent* evento) {
    // Only a Delete press on the grid itself with a current cell counts; the row number tells the
    // controller which unit to act on.
    if (objeto == grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete && grade->currentIndex().isValid()) {
        // while a cell is being typed in, its editor gets the keys, not the grid
        m_c.TeclaDelete(grade->currentIndex().row());
        recarrega();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
