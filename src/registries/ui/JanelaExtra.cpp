/*
 * Builds the dialogs for registering account types and for assigning a type to each account of an
 * entity. JanelaTipoExtra keeps almost no state of its own: a user action copies the typed texts
 * into its ControladorTipoExtra (leCampos), runs a controller method through executa, and executa
 * then calls espelha to push the controller's flags, texts and grid position back into every
 * control. JanelaExtraConfig lists the accounts of the chosen entity and opens JanelaTipoExtra
 * modally, in link mode on a double-click, then reloads that entity's rows. JanelaLocSubTipo is a
 * modal search that moves the type controller to the row it picks.
 */
#include "registries/ui/JanelaExtra.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DM.h"
#include "registries/core/Cadastro.h"
#include "registries/ui/Fechamento.h"
#include "registries/ui/ModoTela.h"
#include "widgets/BarraBotoes.h"
#include "widgets/Grades.h"
#include "widgets/ModeloTabela.h"

namespace {

// With no current index the row is -1, which is clamped to 0, so an action on an unselected grid
// addresses the first row.
int linha(QTableView* g) { return std::max(0, g->currentIndex().row()); }

// TFrmLocSubTipo: types found by description; the choice moves the registry.
class JanelaLocSubTipo : public QDialog {
public:
    // Each keystroke reruns the controller's search into the dialog's own table m_lista. Confirm
    // or double-click locates the picked CODIGO in the controller and then closes with accept,
    // even when nothing was picked.
    JanelaLocSubTipo(ControladorTipoExtra& c, DM& dm, Mensageiro& mensagens, QWidget* pai)
        : QDialog(pai), m_c(c), m_dm(dm), m_mensagens(mensagens) {
        setObjectName(QStringLiteral("FrmLocSubTipo"));
        setWindowTitle(QStringLiteral("Pesquisa Tipo de Lançamento de Ficha Extra Orçamentária"));
        TamanhoNaTela(this, QSize(760, 460), 0.5);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Edit1"));
        m_modelo = new ModeloTabela(m_lista, {{"CODIGO", "Código"}, {"CODTIPO", "Tipo"}, {"CODSUBTIPO", "SubTipo"},
                                              {"CODDESDSUBTIPO", "Desdobram."}, {"descricao", "Descrição"}}, this);
        auto* g = CriaGrade(m_modelo, QStringLiteral("DBGrid1"));
        AjustaColunas(g, {}, {4});
        auto* confirmar = new QPushButton(QStringLiteral("Confirmar"));
        confirmar->setObjectName(QStringLiteral("BtnConfirma"));
        confirmar->setMinimumHeight(30);
        auto* l = new QVBoxLayout(this);
        l->addWidget(edit);
        l->addWidget(g, 1);
        l->addWidget(confirmar, 0, Qt::AlignRight);
        const auto pesquisa = [this, edit] {
            // a failed search leaves the list empty and the box usable
            cadastro::Protegido(m_dm, m_mensagens, [&] { m_c.Pesquisa(edit->text(), m_lista); });
            m_modelo->recarrega();
        };
        connect(edit, &QLineEdit::textChanged, this, pesquisa);
        const auto escolhe = [this, g] {
            // A code is taken only when the list is open and can move to the selected row;
            // otherwise the dialog still closes without moving the registry.
            if (m_lista.aberta() && m_lista.vaiPara(linha(g))) m_c.Localiza(m_lista[QStringLiteral("CODIGO")].valor());
            accept();
        };
        connect(confirmar, &QPushButton::clicked, this, escolhe);
        connect(g, &QTableView::doubleClicked, this, escolhe);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) { m_modelo->ordena(coluna); });
        // Runs the search once with the empty box so the list is filled before the first
        // keystroke; the length limit is set afterwards, from m_lista in its filled state.
        pesquisa();
        edit->setMaxLength(ControladorTipoExtra::LarguraPesquisa(m_lista));
    }

private:
    ControladorTipoExtra& m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    // Results of the latest search, owned by the dialog and shown through m_modelo; the grid never
    // reads the controller's own dataset.
    Tabela m_lista{QStringLiteral("CdsLocSubTipo")};
    ModeloTabela* m_modelo = nullptr;
};

}  // namespace

// ------------------------------------------------------------ types

JanelaTipoExtra::JanelaTipoExtra(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QDialog(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    // The grid shows the controller's CdsSub. Every button wraps its controller call in executa,
    // so the whole screen is re-mirrored after each action, whether it succeeded or failed.
    setObjectName(QStringLiteral("FrmCadTipoExtra"));
    setWindowTitle(QStringLiteral("Cadastro de Tipo, Sub Tipo e Desdobramento de Ficha Extra-Orçamentária"));
    TamanhoNaTela(this, QSize(1100, 700));
    m_modelo = new ModeloTabela(m_c.CdsSub,
                                {{"CODIGO", "Código"}, {"CODTIPO", "Tipo"}, {"CODSUBTIPO", "SubTipo"}, {"CODDESDSUBTIPO", "Desdobram."},
                                 {"DESCR_SUBTIPO", "Descrição do SubTipo"}, {"DESCR_DESDOBRA", "Descrição do Desdobramento do SubTipo"}},
                                this);
    DBGrid1 = CriaGrade(m_modelo, QStringLiteral("DBGrid1"));
    AjustaColunas(DBGrid1, {}, {4, 5});
    LabDica = new QLabel;
    LabDica->setStyleSheet(QStringLiteral("color: #1f4e8c; font-weight: bold;"));
    LabFicha = new QLabel;
    LabFicha->setStyleSheet(QStringLiteral("color: #a02020; font-weight: bold;"));

    PanelCadastro = new QWidget;
    PanelCadastro->setObjectName(QStringLiteral("PanelCadastro"));
    CbTipo = new QComboBox;
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems(ControladorTipoExtra::Tipos());
    SubTipo = new QLineEdit;
    SubTipo->setObjectName(QStringLiteral("SubTipo"));
    SubTipo->setToolTip(QString(ControladorTipoExtra::DicaSubTipo()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Desdobra = new QLineEdit;
    Desdobra->setObjectName(QStringLiteral("Desdobra"));
    DescrSubTipo = new QLineEdit;
    DescrSubTipo->setObjectName(QStringLiteral("DescrSubTipo"));
    DescrDesdobra = new QLineEdit;
    DescrDesdobra->setObjectName(QStringLiteral("DescrDesdobra"));
    // the codes are numbers of at most four digits, as the monthly files write them
    for (QLineEdit* e : {SubTipo, Desdobra})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    // Each form control carries its own object name as the "campo" property and is filtered by
    // this dialog. Leaving a control then runs the matching controller exit handler in
    // eventFilter, and step keys move between the fields.
    for (QWidget* w : std::initializer_list<QWidget*>{CbTipo, SubTipo, Desdobra, DescrSubTipo, DescrDesdobra}) {
        w->setProperty("campo", w->objectName());
        w->installEventFilter(this);
    }
    auto* regras = new QPlainTextEdit(ControladorTipoExtra::TextoRegras().join(QLatin1Char('\n')));
    regras->setReadOnly(true);
    regras->setLineWrapMode(QPlainTextEdit::NoWrap);
    regras->setProperty("tag", 99);
    regras->setMinimumWidth(430);
    auto* f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento")), 0, 0);
    f->addWidget(CbTipo, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("SubTipo")), 1, 0);
    f->addWidget(SubTipo, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("Descrição do SubTipo")), 2, 0);
    f->addWidget(DescrSubTipo, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("Desdobramento")), 3, 0);
    f->addWidget(Desdobra, 3, 1);
    f->addWidget(new QLabel(QStringLiteral("Descrição do Desdobramento")), 4, 0);
    f->addWidget(DescrDesdobra, 4, 1);
    f->setRowStretch(5, 1);
    auto* pc = new QHBoxLayout(PanelCadastro);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->addLayout(f, 1);
    pc->addWidget(regras);

    auto* botoes = new BarraBotoes(this, QSize(0, 30));
    // Focus moves to the type combo after executa has mirrored the new edit, so the panel is
    // already editable when it gets there.
    btnIncluir = botoes->botao(QStringLiteral("btnIncluir"), QStringLiteral("Incluir"), [this] {
        executa([this] { m_c.Incluir(); });
        CbTipo->setFocus();
    });
    btnAlterar = botoes->botao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), [this] {
        executa([this] { m_c.Alterar(linha(DBGrid1)); });
        // Focus moves only when Alterar really entered edit mode; a refused edit leaves focus
        // where it was.
        if (m_c.edicao) CbTipo->setFocus();
    });
    btnExcluir = botoes->botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"),
                               [this] { executa([this] { m_c.Excluir(linha(DBGrid1)); }); });
    btnLocalizar = botoes->botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"), [this] {
        executa([this] {
            // A modal search on the stack. Its choice calls Localiza on this same controller, and
            // executa re-mirrors the grid and the fields once it returns.
            JanelaLocSubTipo loc(m_c, m_dm, m_mensagens, this);
            loc.exec();
        });
    });
    btnAdicionar = botoes->botao(QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar/Alterar"),
                                 [this] { executa([this] { m_c.AlternaCadastro(); }); });
    botoes->addStretch();
    BtnConfirma = botoes->botao(QStringLiteral("BtnConfirma"), QStringLiteral("Confirmar"), [this] {
        // Reads the fields first, so the controller checks what is typed now rather than what
        // espelha last wrote.
        leCampos();
        executa([this] { m_c.Confirmar(); });
    });
    BtnFechar = botoes->botao(QStringLiteral("BtnFechar"), QStringLiteral("Fecha&r"), [this] {
        bool fecha = false;
        // fecha is set only if Fechar returns without throwing; a false or failed Fechar leaves
        // the dialog open.
        executa([this, &fecha] { fecha = m_c.Fechar(); });
        if (fecha) accept();
    });
    for (QPushButton* b : {BtnConfirma, BtnFechar, btnAdicionar, btnLocalizar}) b->setProperty("semModo", true);

    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 2);
    l->addWidget(LabDica);
    l->addWidget(LabFicha);
    l->addWidget(PanelCadastro, 3);
    l->addLayout(botoes);

    connect(CbTipo, &QComboBox::activated, this, [this](int i) {
        // Skips the handler while espelha writes the controller's values into the controls. The
        // fields are read before tipo changes, so typed text survives the mirror that follows
        // TipoMudou.
        if (m_espelhando) return;
        leCampos();
        m_c.tipo = i;
        executa([this] { m_c.TipoMudou(); });
    });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        executa([this, i] { m_c.CelulaClicada(i.row()); });
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // In link mode a double-click binds the row to the account given by the caller and closes
        // on success. Protegido is called directly, not through executa, so nothing is re-mirrored
        // here.
        if (m_c.vinculo) {
            bool vinculou = false;
            cadastro::Protegido(m_dm, m_mensagens, [&] { vinculou = m_c.Vincula(i.row()); });
            if (vinculou) accept();
            return;
        }
        // Outside link mode a double-click starts an edit only while the form panel is shown and
        // no edit is under way.
        if (PanelCadastro->isVisible() && !m_c.edicao) executa([this, i] { m_c.Alterar(i.row()); });
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        m_modelo->ordena(coluna);
        // Sorting moves the rows, so the old selection no longer points at the same record and the
        // first row is taken instead.
        DBGrid1->selectRow(0);
    });
}

void JanelaTipoExtra::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Loads only on the first show. The description limits are read from CdsSub's columns after
    // FormShow, once the dataset is open.
    if (m_mostrada) return;
    m_mostrada = true;
    executa([this] { m_c.FormShow(); });
    // the descriptions take what their columns hold
    DescrSubTipo->setMaxLength(cadastro::LarguraCampo(m_c.CdsSub, QStringLiteral("DESCR_SUBTIPO"), 100));
    DescrDesdobra->setMaxLength(cadastro::LarguraCampo(m_c.CdsSub, QStringLiteral("DESCR_DESDOBRA"), 100));
}

void JanelaTipoExtra::reject() {
    // Esc and the frame's close button; "Fechar" while editing cancels the edit itself
    leCampos();
    if (!PodeDescartar(m_mensagens, m_c.temAlteracoes())) return;
    if (m_c.edicao) executa([this] { m_c.Fechar(); });
    QDialog::reject();
}

void JanelaTipoExtra::executa(const std::function<void()>& acao) {
    // espelha runs even when the action threw, so the screen always shows the state the controller
    // was left in.
    cadastro::Protegido(m_dm, m_mensagens, acao);
    espelha();
}

// Copies only the four text fields; CbTipo is not read here, because the combo handler sets tipo
// itself.
void JanelaTipoExtra::leCampos() {
    m_c.subTipo = SubTipo->text();
    m_c.desdobra = Desdobra->text();
    m_c.descrSubTipo = DescrSubTipo->text();
    m_c.descrDesdobra = DescrDesdobra->text();
}

void JanelaTipoExtra::espelha() {
    // m_espelhando stays true for the whole mirror, so the focus changes and texts written here do
    // not trigger the field exit handlers in eventFilter.
    m_espelhando = true;
    AplicaModo(this, m_c.edicao);
    for (QWidget* w : std::initializer_list<QWidget*>{btnIncluir, btnAlterar, btnExcluir, PanelCadastro, BtnConfirma})
        w->setVisible(m_c.cadastroVisivel);
    BtnConfirma->setEnabled(m_c.confirmarHabilitado);
    BtnFechar->setText(m_c.legendaFechar);
    LabDica->setText(m_c.LabDica);
    LabFicha->setText(m_c.LabFicha);
    CbTipo->setCurrentIndex(m_c.tipo);
    SubTipo->setText(m_c.subTipo);
    Desdobra->setText(m_c.desdobra);
    DescrSubTipo->setText(m_c.descrSubTipo);
    DescrDesdobra->setText(m_c.descrDesdobra);
    // The dataset position is taken before the model reset, which clears the selection. A position
    // of -1 leaves no row selected.
    const int atual = m_c.CdsSub.posicao();
    m_modelo->recarrega();
    if (atual >= 0) DBGrid1->selectRow(atual);
    // Focus goes to the control the controller names, but only during an edit.
    if (!m_c.foco.isEmpty() && m_c.edicao)
        if (QWidget* w = findChild<QWidget*>(m_c.foco)) w->setFocus();
    m_espelhando = false;
}

bool JanelaTipoExtra::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // Only a focus-out from a watched control during an edit, and outside espelha, schedules an
    // exit handler.
    if (evento->type() == QEvent::FocusOut && w && m_c.edicao && !m_espelhando) {
        const QString nome = w->objectName();
        // The handler is deferred with a zero timer, so it runs after focus has settled on the
        // next widget and outside this event's dispatch. It re-checks edicao because the edit may
        // have ended in the meantime, for example by Confirmar.
        QTimer::singleShot(0, this, [this, nome] {
            if (!m_c.edicao) return;
            leCampos();
            std::function<void()> saida;
            if (nome == QLatin1String("CbTipo")) saida = [this] { m_c.TipoMudou(); };
            else if (nome == QLatin1String("SubTipo")) saida = [this] { m_c.SaiSubTipo(); };
            else if (nome == QLatin1String("DescrSubTipo")) saida = [this] { m_c.SaiDescrSubTipo(); };
            else if (nome == QLatin1String("Desdobra")) saida = [this] { m_c.SaiDesdobra(); };
            else return;
            // DescrDesdobra has no exit handler and returns above. For the others, foco is cleared
            // so that espelha moves focus only if the handler names a control again.
            m_c.foco.clear();
            executa(saida);
        });
    }
    // PassoDeCampo turns the event into a step: a positive step moves focus forward, a negative
    // one backward, and the event is consumed. Zero lets the event through.
    if (const int passo = w ? PassoDeCampo(evento) : 0) {
        focusNextPrevChild(passo > 0);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ------------------------------------------------------------ accounts

JanelaExtraConfig::JanelaExtraConfig(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QDialog(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    setObjectName(QStringLiteral("FrmExtraConfig"));
    setWindowTitle(QStringLiteral("Configuração do Tipo de Lançamento da Ficha Extra Orçamentária"));
    TamanhoNaTela(this, QSize(1150, 640));
    ComboTipoENT = new QComboBox;
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    // Disabled until showEvent has filled the combo with the entities, so no entity can be chosen
    // before the data exists.
    ComboTipoENT->setEnabled(false);
    m_modelo = new ModeloTabela(m_c.CdsExtra,
                                {{"EMPRESA", "Empresa"}, {"EXTRA", "Extra"}, {"CODTIPO", "Tipo"}, {"CODSUBTIPO", "SubTipo"},
                                 {"CODDESDSUBTIPO", "Desdobr."}, {"DESCRICAO_TIPO", "Descrição do SubTipo e do Desdobramento"},
                                 {"CODIGO", "Código"}, {"BALCO", "Balco"}, {"VINGRUPO", "VinGrupo"}, {"VINCODIGO", "VinCodigo"}},
                                this);
    DbgExtra = CriaGrade(m_modelo, QStringLiteral("DbgExtra"));
    AjustaColunas(DbgExtra, {}, {5});
    LabExtra = new QLabel;
    LabExtra->setObjectName(QStringLiteral("LabExtra"));
    LabExtra->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e8c;"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Tipo de Entidade")));
    topo->addWidget(ComboTipoENT, 1);
    auto* botoes = new BarraBotoes(this, QSize(0, 30));
    botoes->addWidget(new QLabel(QStringLiteral("Clique 2 vezes na ficha para escolher o seu Tipo de Lançamento.")));
    botoes->addStretch();
    btnAdicionar = botoes->botao(QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar/Alterar"),
                                 [this] { cadastro::Protegido(m_dm, m_mensagens, [this] { abreTipos(false); }); });
    // Hidden from the start; its handler would open the type window in registry mode.
    btnAdicionar->hide();
    BtnFechar = botoes->botao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), [this] { accept(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(DbgExtra, 1);
    l->addWidget(LabExtra);
    l->addLayout(botoes);

    connect(ComboTipoENT, &QComboBox::activated, this, [this](int i) {
        cadastro::Protegido(m_dm, m_mensagens, [this, i] { m_c.EntidadeMudou(i); });
        recarrega();
    });
    // A click also covers re-clicking the current row, which does not change the current row. The
    // handler below covers keyboard moves; both update the controller's row and the label.
    connect(DbgExtra, &QTableView::clicked, this, [this](const QModelIndex& i) {
        m_c.LinhaMudou(i.row());
        LabExtra->setText(m_c.LabExtra);
    });
    connect(DbgExtra->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        m_c.LinhaMudou(i.row());
        LabExtra->setText(m_c.LabExtra);
    });
    // A double-click opens the type window in link mode for the current account.
    connect(DbgExtra, &QTableView::doubleClicked, this, [this] { cadastro::Protegido(m_dm, m_mensagens, [this] { abreTipos(true); }); });
    connect(DbgExtra->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        m_modelo->ordena(coluna);
        DbgExtra->selectRow(0);
    });
}

void JanelaExtraConfig::recarrega() {
    // Keeps the previous row, clamped to the new count. For example, row 7 with 5 rows left
    // selects row 4. With no rows nothing is selected, yet LinhaMudou(0) still runs.
    const int atual = std::max(0, DbgExtra->currentIndex().row());
    m_modelo->recarrega();
    if (m_modelo->rowCount() > 0) DbgExtra->selectRow(std::min(atual, m_modelo->rowCount() - 1));
    m_c.LinhaMudou(std::max(0, DbgExtra->currentIndex().row()));
    LabExtra->setText(m_c.LabExtra);
}

void JanelaExtraConfig::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (m_mostrada) return;
    m_mostrada = true;
    // FormShow must run first, because it fills entidades and entidade, which the combo uses next.
    // A programmatic index change does not emit activated, so recarrega is called explicitly.
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.FormShow(); });
    ComboTipoENT->addItems(m_c.entidades);
    ComboTipoENT->setCurrentIndex(m_c.entidade);
    ComboTipoENT->setEnabled(true);
    recarrega();
}

void JanelaExtraConfig::abreTipos(bool vinculo) {
    // The link target is read from the current row before the modal window opens.
    const int atual = linha(DbgExtra);
    JanelaTipoExtra tipos(m_dm, m_mensagens, this);
    ControladorTipoExtra& c = tipos.controlador();
    c.vinculo = vinculo;
    c.empresaVinculo = m_c.empresa(atual);
    c.extraVinculo = m_c.extra(atual);
    tipos.exec();
    // After the modal window returns, the entity's rows are reloaded so a new link or type shows,
    // and recarrega restores the clamped selection.
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.EntidadeMudou(m_c.entidade); });
    recarrega();
}
