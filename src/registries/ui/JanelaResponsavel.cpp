/*
 * A dialog for registering responsible persons: a form page built from the controller's field
 * list, a list page with a search box and a sortable grid, and a row of action buttons. The
 * controller m_c holds all record, mode and list state; the widgets only show it. Every action
 * runs through executa, which calls the controller under cadastro::Protegido and then espelha,
 * which copies the controller's state back onto every widget. While espelha runs, m_espelhando is
 * set so that signals fired by those writes are not fed back into the controller.
 */
#include "registries/ui/JanelaResponsavel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/DM.h"
#include "registries/core/Cadastro.h"
#include "registries/ui/Fechamento.h"
#include "registries/ui/ModoTela.h"
#include "widgets/BarraBotoes.h"
#include "widgets/Grades.h"
#include "widgets/LocalizaEmpresa.h"
#include "widgets/ModeloTabela.h"

JanelaResponsavel::JanelaResponsavel(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QDialog(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    setObjectName(QStringLiteral("FrmCadResponsavel"));
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));
    TamanhoNaTela(this, QSize(980, 640));

    // Opens the company search modally; a cancelled search gives nullopt, an accepted one gives
    // the chosen company's code and name.
    m_c.pesquisaEmpresa = [this]() -> std::optional<std::pair<QString, QString>> {
        FrmPesquisaEmpresa pesquisa(m_dm, m_mensagens, this);
        if (pesquisa.exec() != QDialog::Accepted) return std::nullopt;
        return std::pair{pesquisa.controlador().empresa(), pesquisa.controlador().nome()};
    };

    // ---- form page
    painel = new QWidget;
    painel->setObjectName(QStringLiteral("PanelDados"));
    auto* g = new QGridLayout(painel);
    g->setHorizontalSpacing(10);
    const auto& campos = ControladorResponsavel::CamposFormulario();
    // Fields are split over two column pairs. With 9 fields, porColuna is (9+1)/2 = 5, so fields 0
    // to 4 fill rows 0 to 4 on the left and fields 5 to 8 fill rows 0 to 3 on the right.
    const int porColuna = (int(campos.size()) + 1) / 2;
    int i = 0;
    for (const auto& [campo, legenda] : campos) {
        QWidget* w = nullptr;
        QWidget* celula = nullptr;
        // Only these three fields get a fixed list in a combo box; every other field is a line
        // edit.
        const QStringList* itens = campo == QLatin1String("TIPO_RELAT")   ? &ControladorResponsavel::TiposCargo()
                                   : campo == QLatin1String("PROVIMENTO") ? &ControladorResponsavel::Provimentos()
                                   : campo == QLatin1String("UF_CRC")     ? &ControladorResponsavel::Estados()
                                                                          : nullptr;
        if (itens) {
            auto* c = new QComboBox;
            c->addItems(*itens);
            // Starts with no item chosen so that a record with no value shows blank.
            c->setCurrentIndex(-1);
            connect(c, &QComboBox::textActivated, this, [this, campo](const QString& t) {
                // Combo changes made by espelha are ignored here, so mirroring never writes back
                // into the record.
                if (m_espelhando) return;
                m_c.defineTexto(campo, t);
                espelha();
            });
            w = c;
        } else {
            auto* e = new QLineEdit;
            if (campo.startsWith(QLatin1String("DATA_"))) e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
            // textEdited fires only on typing, not on setText, so espelha's writes do not come
            // back through here.
            connect(e, &QLineEdit::textEdited, this, [this, campo, e](const QString& t) {
                m_c.defineTexto(campo, t);
                const QString agora = m_c.texto(campo);
                // The controller may store the typed text in another form; the box then shows the
                // stored value while keeping the cursor where it was.
                if (agora != t) {
                    const int pos = e->cursorPosition();
                    e->setText(agora);
                    e->setCursorPosition(pos);
                }
            });
            w = e;
        }
        // The field name doubles as the object name, which eventFilter reads to tell which field
        // lost focus; m_controles is how espelha and controle find each field's widget.
        w->setObjectName(campo);
        w->setProperty("campo", campo);
        w->installEventFilter(this);
        m_controles.insert(campo, w);
        celula = w;
        // The company code gets a lookup button and a label for the company name, and this
        // combined cell goes into the grid in place of the bare edit.
        if (campo == QLatin1String("EMPRESA")) {
            LocEmpresa = new QToolButton;
            LocEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
            LocEmpresa->setText(QStringLiteral("..."));
            LocEmpresa->setMinimumSize(30, 28);
            LabEmpresa = new QLabel;
            LabEmpresa->setObjectName(QStringLiteral("LabEmpresa"));
            LabEmpresa->setStyleSheet(QStringLiteral("color: #1f4e8c; font-weight: bold;"));
            celula = new QWidget;
            auto* h = new QHBoxLayout(celula);
            h->setContentsMargins(0, 0, 0, 0);
            w->setMaximumWidth(70);
            h->addWidget(w);
            h->addWidget(LocEmpresa);
            h->addWidget(LabEmpresa, 1);
            connect(LocEmpresa, &QToolButton::clicked, this, [this] { executa([this] { m_c.LocEmpresaClick(); }); });
        }
        // Captions go in even grid columns and controls in odd ones, which is why only columns 1
        // and 3 stretch.
        g->addWidget(new QLabel(legenda), i % porColuna, (i / porColuna) * 2);
        g->addWidget(celula, i % porColuna, (i / porColuna) * 2 + 1);
        ++i;
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The empty row after the last field takes the spare height, keeping the fields at the top.
    g->setRowStretch(porColuna, 1);

    auto* navegacao = new BarraBotoes(this, QSize(30, 28));
    using M = ControladorResponsavel::Movimento;
    // Returns a button handler for one movement, so the four navigation buttons share one body.
    const auto navega = [this](M m) { return [this, m] { executa([this, m] { m_c.Navega(m); }); }; };
    spFirst = navegacao->rapido(QStringLiteral("spFirst"), QStringLiteral("|◀"), navega(M::Primeiro));
    spPrior = navegacao->rapido(QStringLiteral("spPrior"), QStringLiteral("◀"), navega(M::Anterior));
    spNext = navegacao->rapido(QStringLiteral("spNext"), QStringLiteral("▶"), navega(M::Proximo));
    spLast = navegacao->rapido(QStringLiteral("spLast"), QStringLiteral("▶|"), navega(M::Ultimo));
    // navigation is what browsing is for
    for (QToolButton* b : {spFirst, spPrior, spNext, spLast}) b->setProperty("semModo", true);
    navegacao->addStretch();
    auto* cadastro = new QWidget;
    auto* lc = new QVBoxLayout(cadastro);
    lc->addWidget(painel, 1);
    lc->addLayout(navegacao);

    // ---- list page
    auto* lista = new QWidget;
    auto* opcoes = new QGroupBox(QStringLiteral("Pesquisar por"));
    RbCodigo = new QRadioButton(QStringLiteral("&Código"));
    RbDescricao = new QRadioButton(QStringLiteral("&Descrição"));
    RbDescricao->setChecked(true);
    auto* lo = new QHBoxLayout(opcoes);
    lo->addWidget(RbCodigo);
    lo->addWidget(RbDescricao);
    EdPesquisa = new QLineEdit;
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setProperty("semModo", true);
    // Limits the search text to the width the controller reports; espelha sets it again after each
    // refresh.
    EdPesquisa->setMaxLength(m_c.LarguraPesquisa());
    auto* busca = new BarraBotoes(this, QSize(90, 30));
    busca->addWidget(opcoes);
    busca->addWidget(EdPesquisa, 1);
    BitPesquisar = busca->botao(QStringLiteral("BitPesquisar"), QStringLiteral("Pesquisar"), [this] {
        // The chosen option and the text are copied into the controller before the search runs,
        // since the search reads them from there.
        m_c.opcaoPesquisa = RbCodigo->isChecked() ? ControladorResponsavel::PorCodigo : ControladorResponsavel::PorDescricao;
        m_c.textoPesquisa = EdPesquisa->text();
        executa([this] { m_c.BitPesquisarClick(); });
    });
    BitPesquisar->setProperty("semModo", true);
    m_modelo = new ModeloTabela(m_c.cdsLista,
                                {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                 {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("CPF"), QStringLiteral("CPF")},
                                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                 {QStringLiteral("TIPO_RELAT"), QStringLiteral("Tipo de Cargo")}},
                                this);
    grade = CriaGrade(m_modelo, QStringLiteral("DBGrid1"));
    AjustaColunas(grade, {80, 80, 130, 0, 200}, {3});
    LabStatus = new QLabel;
    LabStatus->setObjectName(QStringLiteral("LabStatus"));
    auto* ll = new QVBoxLayout(lista);
    ll->addLayout(busca);
    ll->addWidget(grade, 1);
    ll->addWidget(LabStatus);

    paginas = new QTabWidget;
    paginas->addTab(cadastro, QStringLiteral(" Cadastro "));
    paginas->addTab(lista, QStringLiteral(" Visualizar "));

    // Alterar, Excluir and a double click first push the current tab and grid row into the
    // controller, which acts on them; with no current row the index is -1 and is clamped to 0.
    const auto pagina = [this] { m_c.pagina = paginas->currentIndex(); };
    const auto linha = [this] { m_c.linhaLista = std::max(0, grade->currentIndex().row()); };
    auto* botoes = new BarraBotoes(this, QSize(90, 30));
    BitInsirir = botoes->botao(QStringLiteral("BitInsirir"), QStringLiteral("&Inserir"), [this] {
        executa([this] { m_c.BitInsirirClick(); });
        // Focus moves to whatever field the controller names in foco after inserting.
        if (QWidget* w = controle(m_c.foco)) w->setFocus();
    });
    BitAlterar = botoes->botao(QStringLiteral("BitAlterar"), QStringLiteral("&Alterar"), [this, pagina, linha] {
        pagina();
        linha();
        executa([this] { m_c.BitAlterarClick(); });
        if (QWidget* w = controle(m_c.foco)) w->setFocus();
    });
    BitExcluir = botoes->botao(QStringLiteral("BitExcluir"), QStringLiteral("&Excluir"), [this, pagina, linha] {
        pagina();
        linha();
        executa([this] { m_c.BitExcluirClick(); });
    });
    BTNOk = botoes->botao(QStringLiteral("BTNOk"), QStringLiteral("&Ok"), [this] {
        executa([this] { m_c.BTNOkClick(); });
        // Focus is set only while the controller is still in edit mode after OK.
        if (QWidget* w = controle(m_c.foco); w && m_c.edicao) w->setFocus();
    });
    BTNCANCEL = botoes->botao(QStringLiteral("BTNCANCEL"), QStringLiteral("&Cancelar"),
                              [this] { executa([this] { m_c.BTNCANCELClick(); }); });
    botoes->addStretch();
    // Goes through the reject override, so leaving asks the same question as Esc.
    BitSair = botoes->botao(QStringLiteral("BitSair"), QStringLiteral("&Voltar"), [this] { reject(); });
    BitSair->setProperty("semModo", true);

    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas, 1);
    l->addLayout(botoes);

    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        // espelha sets the page itself from m_c.pagina, so that change must not be stored again.
        if (m_espelhando) return;
        m_c.pagina = i;
        habilitaSelecao();
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { habilitaSelecao(); });
    connect(grade, &QTableView::doubleClicked, this, [this, linha] {
        linha();
        executa([this] { m_c.AbreSelecionado(); });
    });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { executa([this, coluna] { m_c.OrdenaLista(m_modelo->campo(coluna)); }); });
}

// Lets the controller run its closing step when the dialog is destroyed.
JanelaResponsavel::~JanelaResponsavel() { m_c.FormClose(); }

void JanelaResponsavel::reject() {
    // "Voltar", Esc and the frame's close button all come here
    if (!PodeDescartar(m_mensagens, m_c.temAlteracoes())) return;
    if (m_c.edicao) executa([this] { m_c.BTNCANCELClick(); });
    QDialog::reject();
}

// Each controller action is followed by a full refresh of the widgets, whether or not it
// succeeded.
void JanelaResponsavel::executa(const std::function<void()>& acao) {
    cadastro::Protegido(m_dm, m_mensagens, acao);
    espelha();
}

void JanelaResponsavel::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // FormShow runs on the first show only; later shows keep the current state.
    if (m_mostrada) return;
    m_mostrada = true;
    executa([this] { m_c.FormShow(); });
}

void JanelaResponsavel::espelha() {
    m_espelhando = true;
    AplicaModo(this, m_c.edicao);
    painel->setEnabled(m_c.paineisHabilitados);
    if (QWidget* w = controle(QStringLiteral("CODIGO"))) w->setEnabled(m_c.codigoHabilitado);
    for (const char* crc : {"CRC", "UF_CRC"})
        if (QWidget* w = controle(QString::fromLatin1(crc))) w->setEnabled(m_c.edicao && m_c.crcHabilitado);
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it) {
        const QString valor = m_c.texto(it.key());
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // no field takes more than its column holds; a value stored longer
            // before (a masked postcode) is still shown whole
            const int largura = m_c.Largura(it.key());
            // A column width of 0 or less means no limit (32767). With a width of 8 and a stored
            // value of 9 characters, the limit becomes 9.
            e->setMaxLength(std::max(largura > 0 ? largura : 32767, int(valor.size())));
            // Writing only on change keeps the cursor of a field being edited.
            if (e->text() != valor) e->setText(valor);
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            // A value not in the list gives findText -1, which clears the combo.
            c->setCurrentIndex(c->findText(valor));
        }
    }
    // moving to another person would drop the edit
    for (QToolButton* b : {spFirst, spPrior, spNext, spLast}) b->setEnabled(!m_c.edicao);
    LabEmpresa->setText(m_c.nomeEmpresa);
    LabStatus->setText(m_c.status);
    // the names as the database holds them, once the list has been read
    EdPesquisa->setMaxLength(m_c.LarguraPesquisa());
    m_modelo->recarrega();
    // The saved row is clamped to the list: row 7 in a 5-row list selects row 4; an empty list
    // selects nothing.
    if (m_c.cdsLista.contaRegistros() > 0) grade->selectRow(std::min(m_c.linhaLista, m_c.cdsLista.contaRegistros() - 1));
    paginas->setCurrentIndex(m_c.pagina);
    // The flag is cleared only after the page is set, so the currentChanged signal that
    // setCurrentIndex emits is ignored.
    m_espelhando = false;
    habilitaSelecao();
}

void JanelaResponsavel::habilitaSelecao() {
    // without a person there is nothing to change or delete
    const bool tem = m_c.temSelecionado();
    BitAlterar->setEnabled(tem);
    BitExcluir->setEnabled(tem);
}

bool JanelaResponsavel::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // When the company code or CPF loses focus during an edit, the controller's exit check runs.
    if (evento->type() == QEvent::FocusOut && w && m_c.edicao && !m_espelhando) {
        const QString campo = w->objectName();
        if (campo == QLatin1String("EMPRESA") || campo == QLatin1String("CPF"))
            QTimer::singleShot(0, this, [this, campo] {
                executa([this, campo] {
                    if (campo == QLatin1String("EMPRESA")) m_c.SaiEmpresa();
                    else m_c.SaiCpf();
                });
            });
    }
    // A non-zero step from PassoDeCampo moves focus forward when positive and back otherwise, and
    // the event is consumed.
    if (const int passo = w ? PassoDeCampo(evento) : 0) {
        focusNextPrevChild(passo > 0);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
