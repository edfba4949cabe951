/*
 * Builds the entity settings window over ControladorEntidade: one scrolling tab per Abas() entry,
 * a button bar and a grid of entities. The controller holds all the state. Each button runs its
 * controller call through cadastro::Protegido, and then espelha copies the mode, buttons, tab,
 * grid row and field values back into the widgets. While widgets are set from code m_espelhando is
 * raised, so the signal handlers don't write those values back. Typed values go the other way, one
 * keystroke at a time, through defineTexto.
 */
#include "registries/ui/JanelaEntidade.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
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
const QString kCampo = QStringLiteral("campo");
}

JanelaEntidade::JanelaEntidade(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QWidget(pai), m_c(dm, mensagens), m_dm(dm), m_mensagens(mensagens) {
    setObjectName(QStringLiteral("FrmEntidade"));
    setWindowTitle(QStringLiteral("Configurações da Entidade"));
    // A closed window is deleted, so nothing may use it after FechaJanela.
    setAttribute(Qt::WA_DeleteOnClose);

    abas = new QTabWidget;
    abas->setObjectName(QStringLiteral("PageControl1"));
    for (const AbaEntidade& a : ControladorEntidade::Abas()) abas->addTab(criaAba(a), a.titulo);

    auto* botoes = new BarraBotoes(this, QSize(100, 30));
    botoes->addStretch();
    BtnAlterar = botoes->botao(QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), [this] {
        m_c.aba = abas->currentIndex();
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.BtnAlterarClick(); });
        espelha();
        // The focus goes to the field the controller names, when that field has a control.
        if (QWidget* w = controle(m_c.foco)) w->setFocus();
    });
    BtnConfirma = botoes->botao(QStringLiteral("BtnConfirma"), QStringLiteral("&Confirmar"), [this] {
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.BtnConfirmaClick(); });
        // The grid model is reloaded after confirming, so the list shows what was stored. The
        // focus moves only while the controller is still in edit mode.
        m_modelo->recarrega();
        espelha();
        if (QWidget* w = controle(m_c.foco); w && m_c.edicao) w->setFocus();
    });
    BtnFechar = botoes->botao(QStringLiteral("BtnFechar"), QStringLiteral("Cancela&r"), [this] {
        // The controller decides whether the window may close. If it may not, the widgets are
        // refreshed from its new state.
        bool fecha = false;
        cadastro::Protegido(m_dm, m_mensagens, [this, &fecha] { fecha = m_c.BtnFecharClick(); });
        if (fecha) {
            FechaJanela(this);
            return;
        }
        espelha();
    });
    // the cancel button follows the controller, not the mode rule
    BtnFechar->setProperty("semModo", true);
    BtnConfirma->setProperty("semModo", true);

    m_modelo = new ModeloTabela(m_c.entidades(), {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                                  {QStringLiteral("NOME"), QStringLiteral("Nome da Entidade")}},
                                this);
    grade = CriaGrade(m_modelo, QStringLiteral("DBGrid1"));
    AjustaColunas(grade, {90}, {1});

    auto* l = new QVBoxLayout(this);
    l->addWidget(abas, 3);
    l->addLayout(botoes);
    l->addWidget(grade, 2);

    // the tab the clerk chose is the one "Alterar" edits
    connect(abas, &QTabWidget::currentChanged, this, [this](int i) {
        // The guard keeps espelha's own tab switch from being taken as the clerk's choice.
        if (!m_espelhando) m_c.aba = i;
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (m_espelhando || !atual.isValid()) return;
        // Moving through the grid moves the controller's row and refreshes only the field values.
        m_c.vaiPara(atual.row());
        mostraValores();
    });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Sorting is refused while editing. After a sort, espelha reselects the controller's row,
        // which may now be elsewhere.
        if (m_c.edicao) return;
        m_modelo->ordena(coluna);
        espelha();
    });
}

QWidget* JanelaEntidade::criaAba(const AbaEntidade& aba) {
    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    g->setHorizontalSpacing(10);
    // Fields fill two label-and-control column pairs, the first pair first, and porColuna is half
    // the count rounded up. For example, five fields give 3 per column, and field 3 lands in row
    // 0, with its label in column 2 and its control in column 3.
    const int porColuna = (int(aba.campos.size()) + 1) / 2;
    int i = 0;
    for (const CampoEntidade& f : aba.campos) {
        QWidget* w = nullptr;
        if (f.tipo == CampoEntidade::Tipo::Lista) {
            auto* c = new QComboBox;
            c->addItems(f.itens);
            connect(c, &QComboBox::textActivated, this, [this, campo = f.campo](const QString& t) {
                if (!m_espelhando) m_c.defineTexto(campo, t);
            });
            w = c;
        } else {
            auto* e = new QLineEdit;
            if (f.tipo == CampoEntidade::Tipo::SoLeitura) e->setReadOnly(true);
            if (f.tipo == CampoEntidade::Tipo::Numero)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
            // a percentage: up to three digits and two decimals
            if (f.tipo == CampoEntidade::Tipo::Valor)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(,[0-9]{0,2})?")), e));
            // textEdited fires only on typing, so the setText calls in mostraValores and below
            // don't come back here.
            connect(e, &QLineEdit::textEdited, this, [this, campo = f.campo, e](const QString& t) {
                m_c.defineTexto(campo, t);
                // what the controller dropped (letters in a digits field) leaves the box too
                const QString agora = m_c.texto(campo);
                if (m_c.edicao && agora != t) {
                    // The cursor moves back by the number of characters dropped. For example, if
                    // "12a" is typed with the cursor at 3 and the controller keeps "12", the
                    // cursor goes to 3 - 1 = 2.
                    const int pos = std::max(0, int(e->cursorPosition() - (t.size() - agora.size())));
                    e->setText(agora);
                    e->setCursorPosition(pos);
                }
            });
            if (f.campo.startsWith(QLatin1String("CPF_"))) e->installEventFilter(this);
            w = e;
        }
        w->setObjectName(f.campo);
        w->setProperty("campo", f.campo);
        // CR characters in a hint become line breaks in the tooltip.
        if (!f.dica.isEmpty()) w->setToolTip(QString(f.dica).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        w->installEventFilter(this);
        m_controles.insert(f.campo, w);
        auto* rotulo = new QLabel(f.legenda);
        rotulo->setWordWrap(true);
        rotulo->setMaximumWidth(260);
        const int linha = i % porColuna;
        const int coluna = (i / porColuna) * 2;
        g->addWidget(rotulo, linha, coluna);
        g->addWidget(w, linha, coluna + 1);
        // The percent sign shares the control's cell, pinned to its right edge.
        if (f.campo == QLatin1String("PERC_MG")) g->addWidget(new QLabel(QStringLiteral("%")), linha, coluna + 1, Qt::AlignRight);
        ++i;
    }
    // Columns 1 and 3 hold the controls, so they take the spare width. The stretch on the row
    // below the last field keeps the fields at the top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(porColuna, 1);
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    return rolagem;
}

void JanelaEntidade::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // showEvent can fire more than once, but the controller loads only on the first show.
    if (m_mostrada) return;
    m_mostrada = true;
    cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.FormShow(); });
    m_modelo->recarrega();
    espelha();
}

void JanelaEntidade::closeEvent(QCloseEvent* evento) {
    if (m_c.edicao) {
        if (!PodeDescartar(m_mensagens, m_c.temAlteracoes())) {
            evento->ignore();
            return;
        }
        // An accepted close while editing first runs BtnFecharClick, as the cancel button would.
        cadastro::Protegido(m_dm, m_mensagens, [this] { m_c.BtnFecharClick(); });
    }
    QWidget::closeEvent(evento);
}

void JanelaEntidade::mostraValores() {
    m_espelhando = true;
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it) {
        const QString valor = m_c.texto(it.key()).trimmed();
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // no control takes more than its column holds; a value stored
            // longer before (a masked postcode) is still shown whole
            const int largura = m_c.Largura(it.key());
            // For example, a width of 8 and a stored value of 9 characters give a limit of 9. An
            // unknown width (0) leaves the box without a practical limit.
            e->setMaxLength(std::max(largura > 0 ? largura : 32767, int(valor.size())));
            // The text is set only when it differs, so the clerk's cursor stays where it is.
            if (e->text() != valor) e->setText(valor);
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            // A value that isn't in the list gives findText -1, so no item is selected.
            c->setCurrentIndex(c->findText(valor));
        }
    }
    m_espelhando = false;
}

void JanelaEntidade::espelha() {
    m_espelhando = true;
    AplicaModo(this, m_c.edicao);
    BtnConfirma->setEnabled(m_c.confirmarHabilitado);
    BtnFechar->setEnabled(m_c.fecharHabilitado);
    BtnFechar->setText(m_c.legendaFechar);
    // The tab is forced only in edit mode, so in browse the clerk's tab stays.
    if (abas->currentIndex() != m_c.aba && m_c.edicao) abas->setCurrentIndex(m_c.aba);
    const int linha = m_modelo->linhaDoCursor();
    // No row is selected when the controller's cursor has none (-1).
    if (linha >= 0) grade->selectRow(linha);
    m_espelhando = false;
    // The values are shown after the flag drops, since mostraValores raises its own.
    mostraValores();
}

bool JanelaEntidade::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::FocusOut && w && w->objectName().startsWith(QLatin1String("CPF_")) && m_c.edicao) {
        // the message may take the focus itself: check after it settles
        const QString campo = w->objectName();
        QTimer::singleShot(0, this, [this, campo] {
            // A refused CPF pulls the focus back to its field.
            if (!m_c.SaiCpf(campo))
                if (QWidget* alvo = controle(campo)) alvo->setFocus();
        });
    }
    // A nonzero step from PassoDeCampo moves the focus forward when positive or back when
    // negative, and the event is consumed. Combo boxes pass false as the second argument.
    if (const int passo = w ? PassoDeCampo(evento, !qobject_cast<QComboBox*>(w)) : 0) {
        focusNextPrevChild(passo > 0);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
