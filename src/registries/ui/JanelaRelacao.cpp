/*
 * Builds the windows that relate local revenue or expense rows to entries of an external
 * catalogue, plus the window that imports that catalogue. JanelaRelacao is a self-deleting window
 * whose grid reads a ControladorRelacao's dataset through ModeloRelacao. F3 opens a non-modal
 * JanelaPesquisaCatalogo beside the code column, and its escolhida signal writes the chosen
 * catalogue row into the current grid row through Escolhe. ModeloCatalogo shows CatalogoTCE lines
 * in an order given as an index list. Controller calls are wrapped in cadastro::Protegido and
 * followed by a model reload.
 */
#include "registries/ui/JanelaRelacao.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/DM.h"
#include "foundation/Mensagens.h"
#include "registries/core/Cadastro.h"
#include "registries/ui/Fechamento.h"
#include "widgets/BarraBotoes.h"
#include "widgets/Grades.h"

// ------------------------------------------------------------ models

// Catalogue rows in a given order; colours per row from the owner.
class ModeloCatalogo : public QAbstractTableModel {
public:
    ModeloCatalogo(CatalogoTCE& c, QStringList titulos, QObject* pai)
        : QAbstractTableModel(pai), m_c(c), m_titulos(std::move(titulos)) {}
    void define(const QVector<int>& linhas) {
        beginResetModel();
        m_linhas = linhas;
        endResetModel();
    }
    // Returns -1 outside the mapped range, so an invalid current index gives -1, and transfere
    // then emits nothing.
    int linha(int r) const { return r >= 0 && r < m_linhas.size() ? m_linhas[r] : -1; }
    // Supplies every role other than display; each owner sets it for its own highlighting.
    std::function<QVariant(int linha, int papel)> cor;
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid()) return {};
        const int l = m_linhas[i.row()];
        if (papel == Qt::DisplayRole)
            return i.column() == 0 ? m_c.codigo(l) : i.column() == 1 ? m_c.descricao(l) : m_c.tipo(l);
        if (cor) return cor(l, papel);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole) return m_titulos.value(s);
        return QAbstractTableModel::headerData(s, o, papel);
    }

private:
    CatalogoTCE& m_c;
    QStringList m_titulos;
    QVector<int> m_linhas;
};

// The rows of a relation window in the dataset's visible order.
class ModeloRelacao : public QAbstractTableModel {
public:
    struct Coluna {
        QString campo;
        QString titulo;
    };
    ModeloRelacao(ControladorRelacao& c, QList<Coluna> colunas, std::function<QString(int)> nome, QObject* pai)
        : QAbstractTableModel(pai), m_c(c), m_colunas(std::move(colunas)), m_nome(std::move(nome)) {}
    // Keeps no rows of its own; the reset only makes the views query the dataset again after the
    // controller has changed it.
    void recarrega() {
        beginResetModel();
        endResetModel();
    }
    const QString& campo(int coluna) const { return m_colunas[coluna].campo; }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() || !m_c.dados.aberta() ? 0 : m_c.dados.contaRegistros();
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_colunas.size()); }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid()) return {};
        const QString& campo = m_colunas[i.column()].campo;
        if (papel == Qt::DisplayRole) {
            // COD_TCE comes from the controller and "nomre" from the callback. Every other column
            // is read by moving the dataset cursor to the row and back, so painting leaves the
            // controller's current record where it was.
            if (campo == QLatin1String("COD_TCE")) return m_c.codTce(i.row());
            if (campo == QLatin1String("nomre")) return m_nome(i.row());
            Tabela& t = m_c.dados;
            const int antes = t.posicao();
            t.vaiPara(i.row());
            const QString v = t[campo].texto().trimmed();
            t.vaiPara(antes);
            return v;
        }
        // Only the code column gets a fixed background.
        if (papel == Qt::BackgroundRole && campo == QLatin1String("COD_TCE")) return QColor(0xFF, 0xFF, 0xE8);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole) return m_colunas.value(s).titulo;
        return QAbstractTableModel::headerData(s, o, papel);
    }

private:
    ControladorRelacao& m_c;
    QList<Coluna> m_colunas;
    std::function<QString(int)> m_nome;
};

namespace {

// The window's title over its grid, as both catalogue windows begin; the
// rest goes below.
QVBoxLayout* tituloSobreGrade(QWidget* janela, QTableView* grade) {
    // The label copies the window title at this moment, so the caller must set the title first, as
    // both callers do. The layout is installed on janela itself.
    auto* titulo = new QLabel(janela->windowTitle());
    titulo->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #1f4e8c; padding: 4px;"));
    auto* l = new QVBoxLayout(janela);
    l->addWidget(titulo);
    l->addWidget(grade, 1);
    return l;
}

}  // namespace

// ------------------------------------------------------------ lookup

JanelaPesquisaCatalogo::JanelaPesquisaCatalogo(const QString& titulo, const QString& rotulo, const QStringList& colunas, QWidget* pai)
    : QDialog(pai) {
    setWindowTitle(titulo);
    // Deleted on close, so each close ends this instance.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    EdPesquisa = new QLineEdit;
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setMaxLength(150);
    m_modelo = new ModeloCatalogo(catalogo, colunas, this);
    // Lines for which the catalogue reports sintetica get a background colour; every other line
    // uses the default.
    m_modelo->cor = [this](int l, int papel) -> QVariant {
        if (papel == Qt::BackgroundRole && catalogo.sintetica(l)) return QColor(0x9f, 0xd8, 0xd8);
        return {};
    };
    grade = CriaGrade(m_modelo, QString());
    AjustaColunas(grade, {130, 0, 90}, {1});
    auto* legenda = new QLabel(QStringLiteral("ENTER ou DUPLO CLICK - Transferir      ESC - Fechar"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(rotulo));
    l->addWidget(EdPesquisa);
    l->addWidget(grade, 1);
    l->addWidget(legenda);
    connect(EdPesquisa, &QLineEdit::textChanged, this, &JanelaPesquisaCatalogo::pesquisa);
    connect(grade, &QTableView::doubleClicked, this, &JanelaPesquisaCatalogo::transfere);
    // Filtered on both the grid and the search box, so Enter transfers from either.
    grade->installEventFilter(this);
    EdPesquisa->installEventFilter(this);
}

void JanelaPesquisaCatalogo::transfere() {
    // Emits only for a mapped row; an empty or unselected grid emits nothing.
    if (linhaEscolhida() >= 0) emit escolhida(linhaEscolhida());
}

bool JanelaPesquisaCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == grade || objeto == EdPesquisa) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            transfere();
            return true;
        }
        // Up and Down in the search box move the grid selection without leaving the box, clamped
        // to the rows. For example, Up on row 0 stays on 0, and Down with no current row (-1)
        // selects row 0.
        if (objeto == EdPesquisa && (tecla == Qt::Key_Down || tecla == Qt::Key_Up) && m_modelo->rowCount() > 0) {
            const int atual = grade->currentIndex().row();
            grade->selectRow(std::clamp(atual + (tecla == Qt::Key_Down ? 1 : -1), 0, m_modelo->rowCount() - 1));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Places the search window on whichever side of the column has room. The left side is used if it
// holds at least 480 px or is no smaller than the right side.
QRect JanelaPesquisaCatalogo::PosicaoAoLado(const QRect& coluna, const QRect& tela, const QSize& preferido) {
    constexpr int kMargem = 12;          // the frame's sides and a gap
    constexpr int kTitulo = 40;          // the frame's title bar
    constexpr int kLarguraMinima = 480;  // code, most of the description and the type still show
    const int esquerda = coluna.left() - tela.left() - kMargem;
    const int direita = tela.right() - coluna.right() - kMargem;
    const int altura = std::min(preferido.height(), tela.height() - 2 * kMargem - kTitulo);
    int largura = std::min(preferido.width(), tela.width() - 2 * kMargem);
    int x = 0;
    // For example, a 1920×1080 screen at origin, a column spanning 1500–1649 and a preferred size
    // of 820×520 give esquerda 1488 and direita 258. The window goes left with width 820 and x =
    // 1500-12-820 = 668, and y = (1080-520-40)/2 = 260.
    if (esquerda >= kLarguraMinima || esquerda >= direita) {
        largura = std::min(largura, std::max(esquerda, kLarguraMinima));
        x = coluna.left() - kMargem - largura;
    } else {
        largura = std::min(largura, std::max(direita, kLarguraMinima));
        x = coluna.right() + 1 + kMargem;
    }
    // The clamp keeps the whole window on screen, even when the minimum width overruns the chosen
    // side, in which case it may cover the column.
    x = std::max(tela.left(), std::min(x, tela.right() + 1 - largura));
    const int y = tela.top() + (tela.height() - altura - kTitulo) / 2;
    return QRect(x, y, largura, altura);
}

JanelaPesquisaCatalogo::~JanelaPesquisaCatalogo() = default;

// Setting the text already triggers pesquisa when it changes; the explicit call also covers a text
// equal to the old one after the catalogue has changed.
void JanelaPesquisaCatalogo::carrega(const QString& arquivo, const QString& textoInicial) {
    catalogo.carrega(arquivo);
    EdPesquisa->setText(textoInicial);
    pesquisa();
}

void JanelaPesquisaCatalogo::pesquisa() {
    m_modelo->define(catalogo.pesquisa(EdPesquisa->text()));
    // The first row is selected, so Enter transfers at once.
    if (m_modelo->rowCount() > 0) grade->selectRow(0);
}

int JanelaPesquisaCatalogo::linhaEscolhida() const { return m_modelo->linha(grade->currentIndex().row()); }

// ------------------------------------------------------------ relation window

JanelaRelacao::JanelaRelacao(Tipo tipo, DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QWidget(pai), m_tipo(tipo), m_dm(dm), m_mensagens(mensagens) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The type chooses the controller subclass, the columns and the texts. Only revenue supplies a
    // name callback, for the "nomre" column; the expense columns never call it.
    const bool receita = tipo == Tipo::Receita;
    QList<ModeloRelacao::Coluna> colunas;
    std::function<QString(int)> nome = [](int) { return QString(); };
    if (receita) {
        auto* c = new ControladorConfigRec(dm, mensagens);
        m_c.reset(c);
        nome = [c](int p) { return c->nome(p); };
        setObjectName(QStringLiteral("FrmConfigREC"));
        setWindowTitle(QStringLiteral("Configurar Rúbricas de Receitas entre os Sistemas"));
        colunas = {{"FICHA", "Ficha"}, {"CODRE", "Código Receita"}, {"nomre", "Descrição da Receita"}, {"COD_TCE", "Receita TCE-MG"}};
    } else {
        m_c.reset(new ControladorConfigDes(dm, mensagens));
        setObjectName(QStringLiteral("FrmConfigDES"));
        setWindowTitle(QStringLiteral("Configurar Elementos da Despesa"));
        colunas = {{"CATEC", "Categoria Econômica"}, {"NOME", "Descrição "}, {"COD_TCE", "Cod. da Despesa TCE-MG"}};
    }
    m_modelo = new ModeloRelacao(*m_c, colunas, nome, this);
    grade = CriaGrade(m_modelo, QStringLiteral("DbgFichas"));
    if (receita) AjustaColunas(grade, {80, 140, 0, 170}, {2});
    else AjustaColunas(grade, {130, 0, 190}, {1});
    grade->installEventFilter(this);

    QVBoxLayout* l = tituloSobreGrade(this, grade);
    auto* rodape = new QLabel(receita ? QStringLiteral("     F3 - Pesquisa uma Conta de Receita do TCE. / DELETE - Apaga o Código da "
                                                       "Receita do TCE selecionada.")
                                      : QStringLiteral("     F3 - Pesquisa do Elemento da Despesa do TCE. / DELETE - Apaga o Código "
                                                       "do Elemento da Despesa do TCE selecionado."));
    auto* botoes = new BarraBotoes(this, QSize(0, 30));
    btnAutomatico = botoes->botao(QStringLiteral("btnAutomatico"), QStringLiteral("Fazer Relacionamento Automático"), [this] {
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c->Automatico(m_c->ArquivoCatalogo()); });
        recarrega();
    });
    btnImportar = botoes->botao(QStringLiteral("btnImportar"),
                                receita ? QStringLiteral("Importar Relacionamento") : QStringLiteral("Importar"), [this] { importa(); });
    btnExportar = botoes->botao(QStringLiteral("btnExportar"),
                                receita ? QStringLiteral("Exportar Relacionamento") : QStringLiteral("Exportar"), [this] { exporta(); });
    botoes->addStretch();
    BtnConfirma = botoes->botao(QStringLiteral("BtnConfirma"), QStringLiteral("Confirmar"), [this] {
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c->BtnConfirmaClick(); });
        recarrega();
    });
    BtnFechar = botoes->botao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), [this] { FechaJanela(this); });
    l->addWidget(rodape);
    l->addLayout(botoes);

    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const QString campo = m_modelo->campo(coluna);
        if (!m_c->dados.temCampo(campo)) return;  // a looked-up column
        m_c->Ordena(campo);
        m_modelo->recarrega();
        grade->selectRow(0);
    });
}

void JanelaRelacao::importa() {
    // An empty name means the dialog was cancelled.
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Arquivo XML (*.xml *.XML);;Todos os Arquivos (*)"));
    if (arquivo.isEmpty()) return;
    cadastro::Protegido(m_dm, m_mensagens, [&] { m_c->Importa(arquivo); });
    recarrega();
}

void JanelaRelacao::exporta() {
    const QString arquivo =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvando Arquivo XML"), QString(), QStringLiteral("Arquivo XML (*.xml)"));
    if (arquivo.isEmpty()) return;
    cadastro::Protegido(m_dm, m_mensagens, [&] {
        // Appends .xml unless the name already ends with it in any case: "dados" becomes
        // "dados.xml", while "a.XML" is kept.
        m_c->Exporta(arquivo.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? arquivo : arquivo + QStringLiteral(".xml"));
    });
    recarrega();
}

JanelaRelacao::~JanelaRelacao() {
    if (pesquisa) pesquisa->close();
}

void JanelaRelacao::closeEvent(QCloseEvent* evento) {
    // When the clerk declines, ignoring the event keeps the window open and alive despite
    // WA_DeleteOnClose.
    if (!PodeDescartar(m_mensagens, m_c->temPendentes())) {
        evento->ignore();
        return;
    }
    if (pesquisa) pesquisa->close();
    QWidget::closeEvent(evento);
}

void JanelaRelacao::recarrega() {
    // The previous row is clamped into the new count, so -1 becomes 0 and a row past the end
    // becomes the last row.
    const int linha = grade->currentIndex().row();
    m_modelo->recarrega();
    if (m_modelo->rowCount() > 0) grade->selectRow(std::clamp(linha, 0, m_modelo->rowCount() - 1));
}

void JanelaRelacao::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (m_mostrada) return;
    m_mostrada = true;
    // Loads only on the first show.
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c->FormShow(); });
    recarrega();
}

void JanelaRelacao::abrePesquisa() {
    const int linha = std::max(0, grade->currentIndex().row());
    const bool receita = m_tipo == Tipo::Receita;
    // Created once and reused while it exists; the signal is connected only here, so escolhe is
    // never connected twice.
    if (!pesquisa) {
        pesquisa = receita ? new JanelaPesquisaCatalogo(QStringLiteral("Pesquisa da Receita do TCE"),
                                                        QStringLiteral("Localizar pelo código da Rúbrica ou Descrição"),
                                                        {QStringLiteral("Código"), QStringLiteral("Especificação"), QStringLiteral("Tipo")}, this)
                           : new JanelaPesquisaCatalogo(QStringLiteral("Pesquisa de Elemento da Despesa do TCE."),
                                                        QStringLiteral("Localizar pelo código do Elemento ou Descrição"),
                                                        {QStringLiteral("Elemento Despesa"), QStringLiteral("Especificação"),
                                                         QStringLiteral("Tipo")},
                                                        this);
        pesquisa->setObjectName(receita ? QStringLiteral("frm_pesq_rec") : QStringLiteral("Frm_Pesq_catec"));
        connect(pesquisa, &JanelaPesquisaCatalogo::escolhida, this, &JanelaRelacao::escolhe);
    }
    try {
        // The search is seeded from the current row's text. A load error is shown and the search
        // window closed, so it never opens with a catalogue that failed to load.
        pesquisa->carrega(m_c->ArquivoCatalogo(), m_c->TextoPesquisa(linha));
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        pesquisa->close();
        return;
    }
    // beside the column it fills, which stays in sight
    int coluna = m_modelo->columnCount() - 1;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (m_modelo->campo(c) == QLatin1String("COD_TCE")) coluna = c;
    // Column rectangle in global coordinates: the column's left edge in the viewport, its width,
    // and the viewport's height.
    const QRect rect(grade->viewport()->mapToGlobal(QPoint(grade->columnViewportPosition(coluna), 0)),
                     QSize(grade->columnWidth(coluna), grade->viewport()->height()));
    // screen() can be null; in that case the primary screen's free area is used.
    const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect lugar = JanelaPesquisaCatalogo::PosicaoAoLado(rect, tela, QSize(820, 520));
    pesquisa->resize(lugar.size());
    pesquisa->move(lugar.topLeft());
    // not modal: the grid stays usable beneath
    pesquisa->show();
    pesquisa->raise();
}

void JanelaRelacao::escolhe(int linhaCatalogo) {
    // Writes to the current grid row, with no current row clamped to 0. The catalogue is read from
    // the search window that sent the signal.
    const int linha = std::max(0, grade->currentIndex().row());
    m_c->Escolhe(linha, pesquisa->catalogo, linhaCatalogo);
    recarrega();
}

bool JanelaRelacao::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F3) {
            abrePesquisa();
            return true;
        }
        // Delete clears only when a row is current; both keys are consumed.
        if (tecla == Qt::Key_Delete && grade->currentIndex().isValid()) {
            m_c->TeclaDelete(grade->currentIndex().row());
            recarrega();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ------------------------------------------------------------ catalogue import

JanelaCatecImporta::JanelaCatecImporta(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QWidget(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    setObjectName(QStringLiteral("frm_catec_importa"));
    setWindowTitle(QStringLiteral("Importação de Tabela de Categoria Econômica do TCE"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_modelo = new ModeloCatalogo(m_c.catalogo,
                                  {QStringLiteral("Categoria Econômica"), QStringLiteral("Descrição da Categoria Econômica"),
                                   QStringLiteral("Tipo")},
                                  this);
    // Rows the controller reports as already existing in the base are drawn in red.
    m_modelo->cor = [this](int l, int papel) -> QVariant {
        if (papel == Qt::ForegroundRole && m_c.existe(l)) return QColor(Qt::red);
        return {};
    };
    grade = CriaGrade(m_modelo, QStringLiteral("Dbxml"));
    AjustaColunas(grade, {150, 0, 90}, {1});
    QVBoxLayout* l = tituloSobreGrade(this, grade);
    auto* legenda = new QLabel(QStringLiteral("Linhas Vermelhas - Registros já existentes na base."));
    legenda->setStyleSheet(QStringLiteral("color: red;"));
    LabResumo = new QLabel;
    LabResumo->setObjectName(QStringLiteral("LabResumo"));
    barra = new QProgressBar;
    barra->setValue(0);
    auto* botoes = new BarraBotoes(this, QSize(0, 30));
    botoes->addWidget(legenda);
    botoes->addStretch();
    BtnConfirma = botoes->botao(QStringLiteral("BtnConfirma"), QStringLiteral("Importar Dados"), [this] {
        // Fechar is disabled for the import; the summary is shown only when BtnConfirmaClick
        // reports that it imported.
        BtnFechar->setEnabled(false);
        bool importou = false;
        cadastro::Protegido(m_dm, m_mensagens, [this, &importou] { importou = m_c.BtnConfirmaClick(); });
        if (importou) LabResumo->setText(m_c.resumo());
        BtnFechar->setEnabled(true);
        recarrega();
    });
    BtnFechar = botoes->botao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), [this] { FechaJanela(this); });
    l->addWidget(barra);
    l->addWidget(LabResumo);
    l->addLayout(botoes);

    m_c.progresso = [this](int feito, int total) {
        // The maximum is at least 1, so a total of 0 does not turn the bar into a busy indicator.
        // Events are processed every 50 items and at the end, excluding user input. For example, a
        // total of 120 repaints at 50, 100 and 120.
        barra->setMaximum(std::max(total, 1));
        barra->setValue(feito);
        if (feito % 50 == 0 || feito == total) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // ascending first, then toggling, as the other grids
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, ultima = -1, crescente = true](int coluna) mutable {
        // Clicking the same column toggles the direction, while a new column starts ascending. The
        // full list is fetched again each time, so the stable sort keeps the catalogue's own order
        // among equal keys, compared case-insensitively.
        crescente = coluna == ultima ? !crescente : true;
        ultima = coluna;
        QVector<int> linhas = m_c.catalogo.pesquisa(QString());
        std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
            const auto valor = [&](int l) {
                return coluna == 0 ? m_c.catalogo.codigo(l) : coluna == 1 ? m_c.catalogo.descricao(l) : m_c.catalogo.tipo(l);
            };
            const int c = valor(a).compare(valor(b), Qt::CaseInsensitive);
            return crescente ? c < 0 : c > 0;
        });
        m_modelo->define(linhas);
    });
}

// Restores the catalogue's own order, so any header sort is dropped.
void JanelaCatecImporta::recarrega() { m_modelo->define(m_c.catalogo.pesquisa(QString())); }

void JanelaCatecImporta::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (m_mostrada) return;
    m_mostrada = true;
    // Loads the catalogue only on the first show, before the grid is filled.
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.Carrega(); });
    recarrega();
}
