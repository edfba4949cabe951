/*
 * Builds the main window: a painted banner, a side bar of collapsible button groups, a client area
 * holding one maximized child window at a time, and a status bar with a marquee and a clock.
 * Side-bar buttons are keyed by object name in m_botoes. Configuration buttons act only once
 * defineJanelaCadastro stores an action under the same name in m_acoes. While a generator child
 * reports a run, opening windows and closing the program are refused or deferred, and
 * execucaoMudou enables or disables the buttons. The controller connects on the first show, and
 * espelha copies its fields into the widgets.
 */
#include "desktop/JanelaPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/Aparencia.h"
#include "desktop/JanelaGerador.h"
#include "desktop/RelLogErros.h"
#include "foundation/DM.h"

namespace {

// The banner of the top panel.
class Faixa : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The title is drawn twice, first dark and translucent 2 px right and down, then white on top,
    // which gives it a shadow.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x12, 0x36, 0x66));
        g.setColorAt(0.6, QColor(0x1f, 0x5a, 0xa6));
        g.setColorAt(1, QColor(0x3d, 0x84, 0xc8));
        p.fillRect(rect(), g);
        // a few arcs for texture
        p.setPen(QPen(QColor(255, 255, 255, 28), 14));
        // The circles are centred 40 px below the bottom edge with radii 90, 130, 170 and 210, so
        // only their upper parts show as arcs across the 70 px banner.
        for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(width() - 120, height() + 40), 90.0 + i * 40, 90.0 + i * 40);
        QFont f = font();
        f.setPointSizeF(19);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(QRect(22, 9, width(), 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MÓDULO GERADOR CSV"));
        p.setPen(Qt::white);
        p.drawText(QRect(20, 7, width(), 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MÓDULO GERADOR CSV"));
        f.setPointSizeF(10);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(0xd8, 0xe8, 0xff));
        p.drawText(QRect(22, 42, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("SICOM - Tribunal de Contas do Estado de Minas Gerais"));
    }
};

// The maker's mark of the side bar.
class Logotipo : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {48, 48}; }

protected:
    // Fills a rounded square, then strokes four points inset by a quarter of the side
    // (bottom-left, top-left, bottom-right, top-right), which gives an N-shaped zigzag. At the
    // 56x56 size the side bar uses, the side is 54, the inset 13.5 and the pen about 5.9 px.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal lado = std::min(width(), height()) - 2;
        const QRectF r((width() - lado) / 2, (height() - lado) / 2, lado, lado);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x8c));
        p.drawRoundedRect(r, 7, 7);
        const qreal m = lado * 0.25;
        QPainterPath n;
        n.moveTo(r.left() + m, r.bottom() - m);
        n.lineTo(r.left() + m, r.top() + m);
        n.lineTo(r.right() - m, r.bottom() - m);
        n.lineTo(r.right() - m, r.top() + m);
        p.setPen(QPen(Qt::white, lado * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(n);
    }
};

// The label has no parent until the status bar takes it in criaBarraStatus; its object name allows
// lookup.
QLabel* painelStatus(const QString& nome) {
    auto* l = new QLabel;
    l->setObjectName(nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(6, 0, 6, 0);
    return l;
}

}  // namespace

// ------------------------------------------------------------ side bar

BarraGrupos::BarraGrupos(QWidget* pai) : QWidget(pai), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
}

// The header's index is the group count before appending, so the first group gets 0, and the
// lambda keeps that index for alterna. The returned layout belongs to the hidden content widget,
// so buttons added to it show and hide with their group.
QVBoxLayout* BarraGrupos::adicionaGrupo(const QString& nome, const QString& titulo) {
    const int indice = int(m_cabecalhos.size());
    auto* cabecalho = new QToolButton;
    cabecalho->setObjectName(QStringLiteral("Grupo") + nome);
    cabecalho->setText(titulo);
    cabecalho->setCheckable(true);
    cabecalho->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cabecalho->setArrowType(Qt::RightArrow);
    cabecalho->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cabecalho->setMinimumHeight(30);
    cabecalho->setStyleSheet(QStringLiteral(
        "QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d6fb0, stop:1 #1f4e8c);"
        " color: white; font-weight: bold; border: 1px solid #173c6c; text-align: left; padding-left: 6px; }"));
    auto* conteudo = new QWidget;
    auto* botoes = new QVBoxLayout(conteudo);
    botoes->setContentsMargins(6, 4, 6, 8);
    botoes->setSpacing(3);
    conteudo->hide();
    m_layout->addWidget(cabecalho);
    m_layout->addWidget(conteudo);
    m_cabecalhos.append(cabecalho);
    m_conteudos.append(conteudo);
    connect(cabecalho, &QToolButton::toggled, this, [this, indice](bool abrir) { alterna(indice, abrir); });
    return botoes;
}

// Opening a group unchecks every other checked header, and each uncheck emits toggled(false),
// which re-enters here to hide that group. Closing touches only its own group, which is why all
// groups may be closed at once.
void BarraGrupos::alterna(int grupo, bool abrir) {
    m_conteudos[grupo]->setVisible(abrir);
    m_cabecalhos[grupo]->setArrowType(abrir ? Qt::DownArrow : Qt::RightArrow);
    if (!abrir) return;
    for (int i = 0; i < m_cabecalhos.size(); ++i)
        if (i != grupo && m_cabecalhos[i]->isChecked()) m_cabecalhos[i]->setChecked(false);
}

// Out-of-range indices, -1 included, are ignored.
void BarraGrupos::abre(int grupo) {
    if (grupo >= 0 && grupo < m_cabecalhos.size()) m_cabecalhos[grupo]->setChecked(true);
}

void BarraGrupos::fechaTodos() {
    for (QToolButton* c : m_cabecalhos) c->setChecked(false);
}

// The exclusivity kept by alterna leaves at most one checked header.
int BarraGrupos::aberto() const {
    for (int i = 0; i < m_cabecalhos.size(); ++i)
        if (m_cabecalhos[i]->isChecked()) return i;
    return -1;
}

// ------------------------------------------------------------ marquee

Letreiro::Letreiro(const QString& texto, QWidget* pai) : QWidget(pai), m_texto(texto) {
    setObjectName(QStringLiteral("Letreiro"));
    // Every 40 ms the offset grows by 2 px, wrapping modulo the widget width plus the text width.
    // With a 300 px widget and 200 px of text, the first tick sets the offset to 300 and then 302.
    // The text slides left until the offset reaches 500, and the wrap to 0 puts it back at the
    // right edge.
    auto* passo = new QTimer(this);
    connect(passo, &QTimer::timeout, this, [this]() {
        const int total = width() + fontMetrics().horizontalAdvance(m_texto);
        // starts with the text in full at the left edge
        if (m_deslocamento < 0) m_deslocamento = width();
        // A zero total would divide by zero, so the offset is held at 0.
        m_deslocamento = total > 0 ? (m_deslocamento + 2) % total : 0;
        update();
    });
    passo->start(40);
}

QSize Letreiro::sizeHint() const { return {fontMetrics().horizontalAdvance(m_texto) + 40, fontMetrics().height() + 4}; }

void Letreiro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x12, 0x36, 0x66));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // The text starts at width minus offset; before the first tick the offset of -1 puts it just
    // past the right edge.
    p.drawText(QRect(width() - m_deslocamento, 0, fontMetrics().horizontalAdvance(m_texto) + 40, height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_texto);
}

// ------------------------------------------------------------ main window

JanelaPrincipal::JanelaPrincipal(DM& dm, Mensageiro& mensagens, const QList<JanelaDoMenu>& janelas, QWidget* pai)
    : QMainWindow(pai), m_dm(dm), m_mensagens(mensagens), m_controlador(dm, mensagens) {
    setObjectName(QStringLiteral("FRM_PRINCIPAL"));
    setWindowTitle(m_controlador.titulo);
    setWindowIcon(IconePrograma());
    try {
        m_enderecos = EnderecosWeb::le();
    } catch (const Erro&) {
        // an unreadable TAVO.INI is reported when connecting; the defaults serve here
        m_enderecos.portal = EnderecosWeb::kPortalPadrao;
        m_enderecos.site = EnderecosWeb::kSitePadrao;
    }

    m_area = new QMdiArea;
    m_area->setObjectName(QStringLiteral("AreaFilhas"));
    m_area->setBackground(QColor(0xe4, 0xea, 0xf2));

    auto* centro = new QWidget;
    auto* vertical = new QVBoxLayout(centro);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    vertical->addWidget(criaTopo());
    auto* horizontal = new QHBoxLayout;
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);
    horizontal->addWidget(criaBarraLateral());
    // Stretch 1 gives the client area all the width that the fixed 230 px side bar leaves.
    horizontal->addWidget(m_area, 1);
    vertical->addLayout(horizontal, 1);
    setCentralWidget(centro);
    criaBarraStatus();
    resize(1200, 800);
    // This must follow criaBarraLateral, because defineJanelaCadastro looks the button up in
    // m_botoes. Entries with no factory, or naming an unknown button, are skipped.
    for (const JanelaDoMenu& j : janelas)
        if (j.cria) defineJanelaCadastro(j.botao, [this, cria = j.cria]() { return cria(m_dm, m_mensagens); }, j.modal);
}

// This runs before members such as m_controlador are destroyed, whereas QMainWindow would delete
// its child widgets only after them.
JanelaPrincipal::~JanelaPrincipal() {
    // children go first: the generator window refers to the data module
    for (QMdiSubWindow* s : m_area->subWindowList()) delete s;
}

QWidget* JanelaPrincipal::criaTopo() {
    auto* topo = new Faixa;
    topo->setObjectName(QStringLiteral("PainelTopo"));
    topo->setFixedHeight(70);

    // LabANO1 is the shadow under LabANO2.
    auto* ano = new QWidget;
    // There is no layout here: LabANO2, created second, stacks above LabANO1, which sits 2 px
    // right and down.
    ano->setFixedSize(130, 40);
    // This text stays until espelha finds a non-empty version.
    LabANO1 = new QLabel(QStringLiteral("- 2014"), ano);
    LabANO1->setObjectName(QStringLiteral("LabANO1"));
    LabANO2 = new QLabel(QStringLiteral("- 2014"), ano);
    LabANO2->setObjectName(QStringLiteral("LabANO2"));
    QFont f = font();
    f.setPointSizeF(20);
    f.setBold(true);
    for (QLabel* l : {LabANO1, LabANO2}) {
        l->setFont(f);
        l->resize(130, 36);
    }
    LabANO1->setStyleSheet(QStringLiteral("color: rgba(0,0,0,110);"));
    LabANO2->setStyleSheet(QStringLiteral("color: #ffd54a;"));
    LabANO1->move(2, 2);
    LabANO2->move(0, 0);

    BtnSair = new QPushButton(QStringLiteral("Sair"));
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BtnSair->setMinimumSize(90, 34);
    connect(BtnSair, &QPushButton::clicked, this, &JanelaPrincipal::SairClick);
    BtnSair->installEventFilter(this);

    auto* l = new QHBoxLayout(topo);
    // The 370 px left margin puts the year past the title that Faixa paints.
    l->setContentsMargins(370, 0, 14, 0);
    l->addWidget(ano);
    l->addStretch();
    l->addWidget(BtnSair);
    return topo;
}

// Registers the button in m_botoes under its object name, the key used by botao, execucaoMudou and
// the configuration actions; a repeated name replaces the earlier entry.
QPushButton* JanelaPrincipal::criaBotao(QVBoxLayout* grupo, const QString& nome, const QString& legenda,
                                        QStyle::StandardPixmap icone) {
    auto* b = new QPushButton(style()->standardIcon(icone), legenda);
    b->setObjectName(nome);
    b->setMinimumHeight(32);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
    b->installEventFilter(this);
    grupo->addWidget(b);
    m_botoes.insert(nome, b);
    return b;
}

QWidget* JanelaPrincipal::criaBarraLateral() {
    auto* lateral = new QWidget;
    lateral->setObjectName(QStringLiteral("PainelEsquerdo"));
    lateral->setFixedWidth(230);
    lateral->setAutoFillBackground(true);
    QPalette paleta = lateral->palette();
    paleta.setColor(QPalette::Window, QColor(0xf3, 0xf6, 0xfa));
    lateral->setPalette(paleta);

    m_barra = new BarraGrupos;
    QVBoxLayout* gerador = m_barra->adicionaGrupo(QStringLiteral("Gerador"), QStringLiteral("Gerador"));
    connect(criaBotao(gerador, QStringLiteral("SmGeraTXT"), QStringLiteral("Gerador CSV"), QStyle::SP_FileDialogNewFolder),
            &QPushButton::clicked, this, [this]() { abreGerador(); });
    connect(criaBotao(gerador, QStringLiteral("SmLogErros"), QStringLiteral("Log de Erros"), QStyle::SP_FileDialogDetailedView),
            &QPushButton::clicked, this, &JanelaPrincipal::SmLogErrosClick);
    connect(criaBotao(gerador, QStringLiteral("AdvSmoothButton7"), QStringLiteral(" Portal SICOM"), QStyle::SP_DriveNetIcon),
            &QPushButton::clicked, this, &JanelaPrincipal::PortalClick);

    QVBoxLayout* config = m_barra->adicionaGrupo(QStringLiteral("Configuracoes"), QStringLiteral("Configurações"));
    const struct {
        const char* nome;
        const char* legenda;
    } cadastros[] = {
        {"SmEntidades", "Entidades"},
        {"AdvSmoothButton1", "Código Receitas "},
        {"AdvSmoothButton2", "Elemento Despesa"},
        {"AdvSmoothButton3", "Unidade Orçamentária"},
        {"AdvSmoothButton5", "Extras Orçamentárias"},
        {"AdvSmoothButton6", "Importar Elemento Despesa"},
        {"AdvSmoothButton8", "Responsáveis"},
    };
    // Each click looks the action up in m_acoes anew, so an action set or replaced later takes
    // effect without reconnecting; with no action, nothing happens.
    for (const auto& c : cadastros) {
        QPushButton* b = criaBotao(config, QString::fromLatin1(c.nome), QString::fromUtf8(c.legenda), QStyle::SP_FileIcon);
        // enabled when its window is plugged in (defineJanelaCadastro)
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, nome = b->objectName()]() {
            const auto acao = m_acoes.value(nome);
            if (acao) acao();
        });
    }

    // cabecalho returns null past the last group, because QList::value yields a default pointer,
    // and that ends the loop.
    for (int g = 0; m_barra->cabecalho(g); ++g) m_barra->cabecalho(g)->installEventFilter(this);

    auto* empresa = new QLabel(QStringLiteral("Norvalle S/C Software Ltda."));
    empresa->setObjectName(QStringLiteral("LabEmpresa"));
    empresa->setAlignment(Qt::AlignCenter);
    empresa->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e8c;"));
    // The address is HTML-escaped, and the link opens in the system browser.
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(m_enderecos.site.toHtmlEscaped()));
    site->setObjectName(QStringLiteral("LabSite"));
    site->setAlignment(Qt::AlignCenter);
    site->setOpenExternalLinks(true);

    auto* l = new QVBoxLayout(lateral);
    l->setContentsMargins(6, 6, 6, 10);
    l->addWidget(m_barra);
    l->addStretch();
    auto* logo = new Logotipo;
    logo->setFixedSize(56, 56);
    l->addWidget(logo, 0, Qt::AlignHCenter);
    l->addWidget(empresa);
    l->addWidget(site);
    return lateral;
}

void JanelaPrincipal::criaBarraStatus() {
    letreiro = new Letreiro(QStringLiteral("Tribunal de Contas do Estado de Minas Gerais"));
    letreiro->setMinimumWidth(letreiro->sizeHint().width());
    LabData = painelStatus(QStringLiteral("LabData"));
    LabHora = painelStatus(QStringLiteral("LabHora"));
    Exerc = painelStatus(QStringLiteral("Exerc"));
    SCliente = painelStatus(QStringLiteral("SCliente"));
    Vrs = painelStatus(QStringLiteral("Vrs"));
    // The marquee and the client cell share spare width 3:2; the other cells keep their natural
    // widths.
    statusBar()->addWidget(letreiro, 3);
    statusBar()->addWidget(LabData);
    statusBar()->addWidget(LabHora);
    statusBar()->addWidget(Exerc);
    statusBar()->addWidget(SCliente, 2);
    statusBar()->addWidget(Vrs);
    m_relogio = new QTimer(this);
    connect(m_relogio, &QTimer::timeout, this, &JanelaPrincipal::atualizaRelogio);
    // A 100 ms tick keeps the seconds within a tenth of a second, and the direct call fills the
    // labels at once.
    m_relogio->start(100);
    atualizaRelogio();
}

void JanelaPrincipal::atualizaRelogio() {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    LabData->setText(brasil.toString(QDate::currentDate(), QLocale::LongFormat));
    // The hour has no leading zero, as in 9:05:07.
    LabHora->setText(QTime::currentTime().toString(QStringLiteral("h:mm:ss")));
}

void JanelaPrincipal::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // Later shows, such as after restoring from minimized, do not reconnect.
    if (m_mostrada) return;
    m_mostrada = true;
    // Connect once the window is on screen, so a failure shows over it.
    QTimer::singleShot(0, this, [this]() {
        m_controlador.FormShow();
        espelha();
        m_barra->fechaTodos();
    });
}

// The year labels change only when the controller has a version, while Exerc, SCliente and Vrs
// always take its values, even empty ones.
void JanelaPrincipal::espelha() {
    setWindowTitle(m_controlador.titulo);
    if (!m_controlador.versao.isEmpty()) {
        LabANO1->setText(m_controlador.labAno);
        LabANO2->setText(m_controlador.labAno);
    }
    Exerc->setText(m_controlador.exercicio);
    SCliente->setText(m_controlador.cliente);
    Vrs->setText(m_controlador.versao);
}

// A close during a run is always ignored. If a child refuses to close, a generator whose
// fechaAoTerminar is true sets m_encerraAposExecucao, so its destruction, watched in abreGerador,
// retries close(). Without a run, the children close before the base class accepts the event.
void JanelaPrincipal::closeEvent(QCloseEvent* evento) {
    if (execucaoEmAndamento()) {
        evento->ignore();
        // the generator asks whether to cancel its run; if so, the program
        // ends once the run has stopped and the generator has closed
        if (FechaFilhaAtiva()) return;
        for (QMdiSubWindow* s : m_area->subWindowList())
            if (auto* g = qobject_cast<JanelaGerador*>(s->widget()); g && g->fechaAoTerminar()) m_encerraAposExecucao = true;
        return;
    }
    // children first, while the data module is still there
    m_area->closeAllSubWindows();
    QMainWindow::closeEvent(evento);
}

// Return or keypad Enter with no other modifier clicks a filtered button. Auto-repeats and presses
// on disabled buttons are swallowed without a click, so holding Enter clicks only once, while
// Shift+Enter passes on.
bool JanelaPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    // Outside a dialog a button takes only Space; the clerk presses Enter.
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* botao = qobject_cast<QAbstractButton*>(objeto);
        if (botao && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!tecla->isAutoRepeat() && botao->isEnabled()) botao->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// ------------------------------------------------------------ children

QWidget* JanelaPrincipal::filhaAtiva() const {
    // abreFilha closes every child before adding one, so this list normally holds at most one
    // subwindow.
    const QList<QMdiSubWindow*> filhas = m_area->subWindowList();
    return filhas.isEmpty() ? nullptr : filhas.first()->widget();
}

bool JanelaPrincipal::execucaoEmAndamento() const {
    for (QMdiSubWindow* s : m_area->subWindowList())
        if (auto* g = qobject_cast<JanelaGerador*>(s->widget()); g && g->emExecucao()) return true;
    return false;
}

// Stops at the first refusal, leaving later children open, and returns true when there are no
// children. Closed subwindows are deleted because they carry WA_DeleteOnClose.
bool JanelaPrincipal::FechaFilhaAtiva() {
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        if (!s->close()) return false;
    }
    return true;
}

// Takes ownership of janela: on a refusal it is deleted and false is returned, so callers must not
// touch it afterwards.
bool JanelaPrincipal::abreFilha(QWidget* janela) {
    if (execucaoEmAndamento()) {
        delete janela;
        return false;
    }
    // Updates stay off while the old child goes and the new one is added and maximized; both paths
    // turn them back on.
    setUpdatesEnabled(false);
    if (!FechaFilhaAtiva()) {
        setUpdatesEnabled(true);
        delete janela;
        return false;
    }
    QMdiSubWindow* sub = m_area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(janela->windowIcon());
    sub->showMaximized();
    setUpdatesEnabled(true);
    return true;
}

// Returns null on a refusal; if the current child would not close, abreFilha has already deleted
// the new window.
JanelaGerador* JanelaPrincipal::abreGerador() {
    if (execucaoEmAndamento()) return nullptr;
    auto* janela = new JanelaGerador(m_dm, m_mensagens);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    connect(janela, &JanelaGerador::execucaoMudou, this, &JanelaPrincipal::execucaoMudou);
    // The zero-delay timer runs close() after the destroyed signal has finished.
    connect(janela, &QObject::destroyed, this, [this]() {
        if (m_encerraAposExecucao) QTimer::singleShot(0, this, [this]() { close(); });
    });
    if (!abreFilha(janela)) return nullptr;
    return janela;
}

// An unknown button or an empty factory is ignored; otherwise the action replaces any earlier one
// for that name. At click time the action does nothing during a run or when the factory returns
// null, and a non-modal window becomes the single child through abreFilha.
void JanelaPrincipal::defineJanelaCadastro(const QString& nomeBotao, std::function<QWidget*()> cria, bool modal) {
    QPushButton* b = botao(nomeBotao);
    if (!b || !cria) return;
    m_acoes.insert(nomeBotao, [this, cria, modal]() {
        if (execucaoEmAndamento()) return;
        QWidget* janela = cria();
        if (!janela) return;
        if (!modal) {
            abreFilha(janela);
            return;
        }
        // a dialog leaves the child window open beneath it
        janela->setParent(this, Qt::Dialog);
        janela->setWindowModality(Qt::ApplicationModal);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // exec blocks until a QDialog closes; any other widget is shown, and the action returns at
        // once.
        if (auto* d = qobject_cast<QDialog*>(janela)) d->exec();
        else janela->show();
    });
    b->setEnabled(!execucaoEmAndamento());
}

// During a run every button but the portal's is disabled. After the run, the generator and log
// buttons come back, and a configuration button only if it has an action: SmEntidades, for
// example, is enabled only if a window was plugged into it.
void JanelaPrincipal::execucaoMudou(bool emExecucao) {
    // the portal opens in the browser, not as a window of ours
    static const QStringList sempre = {QStringLiteral("SmGeraTXT"), QStringLiteral("SmLogErros")};
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it) {
        if (it.key() == QStringLiteral("AdvSmoothButton7")) continue;
        it.value()->setEnabled(!emExecucao && (sempre.contains(it.key()) || m_acoes.contains(it.key())));
    }
}

// ------------------------------------------------------------ buttons

void JanelaPrincipal::SairClick() {
    QWidget* filha = filhaAtiva();
    // The controller chooses from whether a visible child exists; Encerra goes through closeEvent.
    switch (m_controlador.Sair(filha && filha->isVisible())) {
        case ControladorPrincipal::Saida::FechaFilha: FechaFilhaAtiva(); break;
        case ControladorPrincipal::Saida::Encerra: close(); break;
        case ControladorPrincipal::Saida::Fica: break;
    }
}

void JanelaPrincipal::SmLogErrosClick() {
    // A click here is also refused during a run.
    if (execucaoEmAndamento()) return;
    ImprimeLogErros(m_dm, m_mensagens, this);
}

void JanelaPrincipal::PortalClick() { AbreNoSistema(QUrl(m_enderecos.portal), m_mensagens); }
