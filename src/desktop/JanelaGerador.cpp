/*
 * Builds the generator window's widgets and keeps them as a mirror of a ControladorGerador, which
 * owns the state and the rules; the window serves as that controller's VisaoGerador. A control's
 * signal writes its new value into the controller's field and then calls the matching handler; the
 * controller answers by calling atualiza with a mask of Parte flags, and the espelha methods copy
 * its fields back into the widgets with signals blocked, so a mirror never echoes back as an edit.
 * An event filter moves Enter and arrow keys through the parameter controls, catches leaving the
 * entity field, and notes drop-down lists closing so Esc closes only the list. The controller must
 * outlive the widgets, which is why the destructor deletes them first.
 */
#include "desktop/JanelaGerador.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QCompleter>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/Aparencia.h"
#include "desktop/ColunasElasticas.h"
#include "desktop/ImagensEstado.h"
#include "desktop/PainelLog.h"
#include "desktop/RelLogErros.h"
#include "engine/ListasArquivos.h"
#include "engine/Municipios.h"
#include "foundation/Caminhos.h"
#include "widgets/LocalizaEmpresa.h"

namespace {

// Wraps a control in a titled group box; the main control gets stretch 1, extra1 keeps its natural
// size and extra2 gets stretch 2, twice the main control's share of spare width.
QGroupBox* grupo(const QString& titulo, QWidget* conteudo, QWidget* extra1 = nullptr, QWidget* extra2 = nullptr) {
    auto* g = new QGroupBox(titulo);
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(6, 4, 6, 6);
    l->addWidget(conteudo, 1);
    if (extra1) l->addWidget(extra1);
    if (extra2) l->addWidget(extra2, 2);
    return g;
}

// Starts with nothing chosen (-1), as the controller's positions do; the combo is made before liga
// connects it, so these calls reach no handler.
QComboBox* lista(const QString& nome, const QStringList& itens, int visiveis = 12) {
    auto* c = new QComboBox;
    c->setObjectName(nome);
    c->addItems(itens);
    c->setMaxVisibleItems(visiveis);
    c->setCurrentIndex(-1);
    return c;
}

// Writes only when the text differs and with the edit's signals blocked, so mirroring the
// controller does not fire textChanged back into it and an unchanged field keeps its caret.
void defineTexto(QLineEdit* e, const QString& texto) {
    if (e->text() == texto) return;
    const QSignalBlocker b(e);
    e->setText(texto);
}

// Same guard for a combo: a blocked setCurrentIndex keeps a mirror from running handlers such as
// ComboTipoChange or ComboMesChange again.
void definePosicao(QComboBox* c, int posicao) {
    if (c->currentIndex() == posicao) return;
    const QSignalBlocker b(c);
    c->setCurrentIndex(posicao);
}

// Width of the file-name column for the longest name of any type, with its picture.
int larguraNomeArquivo(QTreeWidget* lista) {
    // Keeps the widest, in the list's own font, of every file code plus ".CSV" over the three
    // generation types.
    QString maior;
    for (TipoGeracao tipo : {TipoGeracao::Planejamento, TipoGeracao::Inclusao, TipoGeracao::Mensal})
        for (const QString& rotulo : RotulosArquivos(tipo)) {
            const QString nome = CodigoDoRotulo(rotulo) + QStringLiteral(".CSV");
            if (lista->fontMetrics().horizontalAdvance(nome) > lista->fontMetrics().horizontalAdvance(maior)) maior = nome;
        }
    // measured as the list draws it, on a row that goes again at once
    auto* item = new QTreeWidgetItem(lista);
    item->setText(0, maior);
    item->setIcon(0, IconeEstado(ResultadoArquivo::Sucesso));
    // sizeHintForColumn is called through QAbstractItemView, where it is public; the larger of the
    // row's hint and the header section's hint is kept so neither the name with its picture nor
    // the caption is cut.
    const int largura = std::max(static_cast<QAbstractItemView*>(lista)->sizeHintForColumn(0), lista->header()->sectionSizeHint(0));
    // The probe row leaves the list as empty as it was; 8 pixels of slack are added to the
    // measured width.
    delete item;
    return largura + 8;
}

// Caption under the check-list telling which first digit of a file code belongs to which
// generation type.
const QString kLegendaTipos =
    QStringLiteral("Iniciadas com 4 - Instrumentos de Planejamento    /    5 - Acompanhamento Mensal    /    6 - Inclusão de Programas");

}  // namespace

JanelaGerador::JanelaGerador(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QWidget(pai), m_dm(dm), m_mensagens(mensagens), m_controlador(std::make_unique<ControladorGerador>(dm, mensagens, *this)) {
    setObjectName(QStringLiteral("FRM_GERA_TXT"));
    setWindowIcon(IconePrograma());
    setWindowTitle(m_controlador->titulo);

    PageGeral = new QTabWidget;
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    // Tabs are added in the order of ControladorGerador::Aba (generation 0, log 1, files 2, SQL 3,
    // history 4) because the controller's aba values are used directly as tab indices.
    PageGeral->addTab(criaAbaGeracao(), QStringLiteral("Geração de Arquivos"));
    // The log tab shows the run's own log, execucao.Log, so it needs no copy from the controller.
    painelLog = new PainelLog(m_controlador->execucao.Log);
    PageGeral->addTab(painelLog, QStringLiteral("Log de Erros"));
    PageGeral->addTab(criaAbaArquivos(), QStringLiteral("Escolha os Arquivos"));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    PageGeral->addTab(Memo1, QStringLiteral("SQL do Arquivo"));
    PageGeral->addTab(criaAbaHistorico(), QStringLiteral("Histórico de Remessas"));
    // Log and SQL tabs start hidden; espelhaAbas shows them when abaLogVisivel or abaSqlVisivel
    // become true.
    PageGeral->setTabVisible(ControladorGerador::AbaLog, false);
    PageGeral->setTabVisible(ControladorGerador::AbaSql, false);

    CkZipar = new QCheckBox(QStringLiteral("Zipar Arquivos Gerados?"));
    CkZipar->setObjectName(QStringLiteral("CkZipar"));
    CkZipar->setChecked(true);
    BtnAbrePasta = new QPushButton(QStringLiteral("Abrir Pasta"));
    BtnAbrePasta->setObjectName(QStringLiteral("BtnAbrePasta"));
    BtnAbrePasta->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BtnAbrePasta->setToolTip(QStringLiteral("Abre a pasta dos arquivos gerados"));
    // Enabled by espelhaBotoes only when no run is going and a finished run left a folder.
    BtnAbrePasta->setEnabled(false);
    BtnFechar = new QPushButton(QStringLiteral("Cancelar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BtnConfirma = new QPushButton(QStringLiteral("&Iniciar Geração"));
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Enabled by espelhaBotoes from confirmaHabilitado, and never during a run.
    BtnConfirma->setEnabled(false);
    LabArquivoGerado = new QLabel;
    LabArquivoGerado->setObjectName(QStringLiteral("LabArquivoGerado"));
    LabArquivoGerado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An ignored horizontal policy lets a long path shrink this label instead of widening the
    // window; espelhaBotoes puts the whole text in its tooltip too.
    LabArquivoGerado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* barra = new QHBoxLayout;
    barra->addWidget(CkZipar);
    barra->addSpacing(12);
    barra->addWidget(BtnAbrePasta);
    barra->addWidget(LabArquivoGerado, 1);
    barra->addWidget(BtnFechar);
    barra->addWidget(BtnConfirma);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageGeral, 1);
    layout->addLayout(barra);

    // the cancel key of the window; with a list open it only closes the list
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this]() {
        // fechaListaAberta is asked first, so an Esc that closed a list, or closes the
        // municipality suggestions, never reaches Cancelar.
        if (fechaListaAberta()) return;
        BtnFechar->click();
    });

    // Called last because it connects and filters every widget made above.
    liga();
    resize(1000, 680);
}

// Members are destroyed after this body but before ~QWidget deletes the children, so without this
// loop the widgets, whose lambdas hold a reference to the controller, would outlive m_controlador;
// deleting the direct children takes each subtree with it.
JanelaGerador::~JanelaGerador() {
    // The controls go while the controller their handlers use is still there.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* JanelaGerador::criaAbaGeracao() {
    auto* aba = new QWidget;
    auto* cabecalho = new QLabel(QStringLiteral("Gerador de Arquivos SICOM Versão Layout 3.3"));
    cabecalho->setObjectName(QStringLiteral("LabCabecalho"));
    cabecalho->setStyleSheet(QStringLiteral(
        "QLabel#LabCabecalho { font-size: 14pt; font-weight: bold; color: #1f4e8c; padding: 2px 4px; }"));

    // The completer below maps a chosen suggestion back to a position by searching
    // ListaMunicipios, so this combo must hold exactly those strings in that order.
    ComboMUN = lista(QStringLiteral("ComboMUN"), ListaMunicipios());
    // finding a municipality by part of its name, accents aside
    edBuscaMunicipio = new QLineEdit;
    edBuscaMunicipio->setObjectName(QStringLiteral("edBuscaMunicipio"));
    edBuscaMunicipio->setPlaceholderText(QStringLiteral("Localizar (nome ou código)"));
    edBuscaMunicipio->setClearButtonEnabled(true);
    edBuscaMunicipio->setMinimumWidth(190);
    // out of the Enter/Tab path of the parameters; a click reaches it
    edBuscaMunicipio->setFocusPolicy(Qt::ClickFocus);
    edBuscaMunicipio->setToolTip(QStringLiteral("Digite parte do nome do município, com ou sem acentos, ou o código"));
    // The completer shows its model unfiltered; the model is refilled on each edit with
    // ProcuraMunicipios's matches, so the accent-free and code matching is done there and not by
    // QCompleter.
    m_achados = new QStringListModel(this);
    CompletaMunicipio = new QCompleter(m_achados, this);
    CompletaMunicipio->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    CompletaMunicipio->setMaxVisibleItems(12);
    edBuscaMunicipio->setCompleter(CompletaMunicipio);
    ComboMes = lista(QStringLiteral("ComboMes"), kMeses);
    ComboTipo = lista(QStringLiteral("ComboTipo"), kTiposGeracao, 3);
    ComboLRF = lista(QStringLiteral("ComboLRF"), kOpcoesLRF, 2);
    ComboLRF->setToolTip(QStringLiteral("Obrigatório para municípios com população inferior a 50.000 habitantes\n\n"
                                        "Obs.: Informação utilizada na geração de Instrumentos de Planejamento."));
    edpasta = new QLineEdit;
    edpasta->setObjectName(QStringLiteral("edpasta"));
    RzBitBtn1 = new QToolButton;
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setText(QStringLiteral("..."));
    edEmpresa = new QLineEdit;
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setMaximumWidth(80);
    btnEntidade = new QToolButton;
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setText(QStringLiteral("..."));
    lblNome = new QLabel;
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setStyleSheet(QStringLiteral("QLabel#lblNome { font-weight: bold; color: #1f4e8c; }"));
    chLicitacao = new QCheckBox(QStringLiteral("Não Exportar Nº de Licitação nos Empenhos"));
    chLicitacao->setObjectName(QStringLiteral("chLicitacao"));

    // The entity's organ and unit are kept for the files that read them,
    // on a panel the user does not see.
    auto* painelOculto = new QWidget;
    // The organ and unit edits exist only to be mirrored from the controller; their panel is
    // hidden below and nothing connects them back.
    painelOculto->setObjectName(QStringLiteral("PainelOrgao"));
    EdtOrgao = new QLineEdit;
    EdtOrgao->setObjectName(QStringLiteral("EdtOrgao"));
    EdtUnidade = new QLineEdit;
    EdtUnidade->setObjectName(QStringLiteral("EdtUnidade"));
    auto* lo = new QHBoxLayout(painelOculto);
    lo->addWidget(new QLabel(QStringLiteral("Cód. Orgão")));
    lo->addWidget(EdtOrgao);
    lo->addWidget(new QLabel(QStringLiteral("Cód. Unidade")));
    lo->addWidget(EdtUnidade);
    painelOculto->hide();

    // All parameter boxes share one parent so espelhaParametros can disable them together with a
    // single call during a run.
    m_parametros = new QWidget;
    auto* grade = new QGridLayout(m_parametros);
    grade->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the municipality and the entity, each two columns wide; row 1 the four single
    // choices; row 2 the bidding checkbox and the hidden panel; the four columns stretch equally.
    grade->addWidget(grupo(QStringLiteral("  Selecione o Cod. do TCE do Município  "), ComboMUN, edBuscaMunicipio), 0, 0, 1, 2);
    grade->addWidget(grupo(QStringLiteral("  Entidade Contábil  "), edEmpresa, btnEntidade, lblNome), 0, 2, 1, 2);
    grade->addWidget(grupo(QStringLiteral("  Tipo de Geração  "), ComboTipo), 1, 0);
    grade->addWidget(grupo(QStringLiteral("  Selecione a Referência  "), ComboMes), 1, 1);
    grade->addWidget(grupo(QStringLiteral("  Relatórios da LRF  "), ComboLRF), 1, 2);
    grade->addWidget(grupo(QStringLiteral("  Salvar Arquivos em  "), edpasta, RzBitBtn1), 1, 3);
    grade->addWidget(chLicitacao, 2, 0, 1, 2);
    grade->addWidget(painelOculto, 2, 2, 1, 2);
    for (int c = 0; c < 4; ++c) grade->setColumnStretch(c, 1);

    LstArqs = new QTreeWidget;
    LstArqs->setObjectName(QStringLiteral("LstArqs"));
    LstArqs->setRootIsDecorated(false);
    LstArqs->setUniformRowHeights(true);
    // Seven columns, the last one with no caption; their widths are given to ColunasElasticas
    // below, with column 1 the only elastic one.
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"), QStringLiteral("Linhas"),
                              QStringLiteral("Data"), QStringLiteral("Tamanho       "),
                              QStringLiteral("Status                           "), QString()});
    // the file's name fits whole; its description takes what a wide screen leaves
    ColunasElasticas::aplica(LstArqs, LstArqs->header(), {larguraNomeArquivo(LstArqs), 330, 70, 90, 100, 200, 20}, {1});

    LabArquivoAtual = new QLabel(m_controlador->arquivoAtual);
    LabArquivoAtual->setObjectName(QStringLiteral("LabArquivoAtual"));
    LabRegistroAtual = new QLabel(m_controlador->registroAtual);
    LabRegistroAtual->setObjectName(QStringLiteral("LabRegistroAtual"));
    ProgTotal = new QProgressBar;
    ProgTotal->setObjectName(QStringLiteral("ProgTotal"));
    ProgParcial = new QProgressBar;
    ProgParcial->setObjectName(QStringLiteral("ProgParcial"));
    for (QProgressBar* b : {ProgTotal, ProgParcial}) {
        // A 0..1 range at value 0 shows an empty bar; a 0..0 range would make QProgressBar draw
        // its busy animation instead.
        b->setRange(0, 1);
        b->setValue(0);
    }
    auto* progresso = new QGridLayout;
    progresso->addWidget(LabArquivoAtual, 0, 0);
    progresso->addWidget(ProgTotal, 1, 0);
    progresso->addWidget(LabRegistroAtual, 0, 1);
    progresso->addWidget(ProgParcial, 1, 1);

    auto* legenda = new QHBoxLayout;
    // One picture and caption pair per state, in the order LegendasEstado gives; the error counter
    // closes the row at its right.
    for (const LegendaEstado& l : LegendasEstado()) {
        auto* imagem = new QLabel;
        imagem->setPixmap(ImagemEstado(l.imagem));
        legenda->addWidget(imagem);
        legenda->addWidget(new QLabel(l.texto));
        legenda->addSpacing(10);
    }
    legenda->addStretch();
    LabContaErros = new QLabel;
    LabContaErros->setObjectName(QStringLiteral("LabContaErros"));
    LabContaErros->setStyleSheet(QStringLiteral("QLabel#LabContaErros { color: #b00000; font-weight: bold; }"));
    legenda->addWidget(LabContaErros);

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(cabecalho);
    layout->addWidget(m_parametros);
    layout->addWidget(LstArqs, 1);
    layout->addLayout(progresso);
    layout->addLayout(legenda);
    // Lives on the generation tab but is filled and shown by espelhaHistorico, only while the
    // controller's diferencas is not empty.
    LabDiferencas = new QLabel;
    LabDiferencas->setObjectName(QStringLiteral("LabDiferencas"));
    LabDiferencas->setStyleSheet(QStringLiteral("QLabel#LabDiferencas { font-weight: bold; color: #1f4e8c; }"));
    LabDiferencas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabDiferencas->setWordWrap(true);
    LabDiferencas->hide();
    layout->addWidget(LabDiferencas);
    return aba;
}

QWidget* JanelaGerador::criaAbaHistorico() {
    auto* aba = new QWidget;
    LabHistorico = new QLabel;
    LabHistorico->setObjectName(QStringLiteral("LabHistorico"));
    LabHistorico->setStyleSheet(QStringLiteral("QLabel#LabHistorico { font-weight: bold; }"));
    // Eight columns, of which seven get fixed widths below and the last, the sending date, takes
    // whatever width is left.
    GridHistorico = new QTableWidget(0, 8);
    GridHistorico->setObjectName(QStringLiteral("GridHistorico"));
    GridHistorico->setHorizontalHeaderLabels({QStringLiteral("Gerada em"), QStringLiteral("Entidade"), QStringLiteral("Arquivos"),
                                              QStringLiteral("Linhas"), QStringLiteral("Erros"), QStringLiteral("Advertências"),
                                              QStringLiteral("Usuário"), QStringLiteral("Enviada ao TCE")});
    GridHistorico->verticalHeader()->hide();
    GridHistorico->verticalHeader()->setDefaultSectionSize(22);
    GridHistorico->horizontalHeader()->setStretchLastSection(true);
    GridHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHistorico->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int larguras[] = {150, 70, 70, 70, 60, 90, 110};
    for (int i = 0; i < 7; ++i) GridHistorico->setColumnWidth(i, larguras[i]);

    BtnComparar = new QPushButton(QStringLiteral("Comparar as Duas Selecionadas"));
    BtnComparar->setObjectName(QStringLiteral("BtnComparar"));
    // The sending date starts at today; marcaEnviada receives whatever date the edit holds when
    // the button is clicked.
    EdDataEnvio = new QDateEdit(QDate::currentDate());
    EdDataEnvio->setObjectName(QStringLiteral("EdDataEnvio"));
    EdDataEnvio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdDataEnvio->setCalendarPopup(true);
    BtnMarcaEnviada = new QPushButton(QStringLiteral("Marcar como Enviada em"));
    BtnMarcaEnviada->setObjectName(QStringLiteral("BtnMarcaEnviada"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnComparar);
    botoes->addStretch();
    botoes->addWidget(BtnMarcaEnviada);
    botoes->addWidget(EdDataEnvio);

    MemoComparacao = new QPlainTextEdit;
    MemoComparacao->setObjectName(QStringLiteral("MemoComparacao"));
    MemoComparacao->setReadOnly(true);
    MemoComparacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoComparacao->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoComparacao->setPlaceholderText(QStringLiteral("Selecione duas remessas e clique em Comparar."));
    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(GridHistorico);
    divisor->addWidget(MemoComparacao);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(LabHistorico);
    layout->addWidget(divisor, 1);
    layout->addLayout(botoes);
    return aba;
}

QList<int> JanelaGerador::linhasHistoricoEscolhidas() const {
    QList<int> r;
    // selectedRows lists rows in the order they were selected; sorting hands the controller rows
    // in grid order, e.g. selecting row 3 and then row 1 gives {1, 3}.
    for (const QModelIndex& i : GridHistorico->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

void JanelaGerador::espelhaHistorico() {
    const ControladorGerador& c = *m_controlador;
    LabHistorico->setText(c.tituloHistorico);
    // The grid is rebuilt whole on every mirror: contents cleared, row count set to the
    // controller's list, then one new item per cell.
    GridHistorico->clearContents();
    GridHistorico->setRowCount(int(c.historico.size()));
    for (int i = 0; i < c.historico.size(); ++i) {
        const Manifesto& m = c.historico.at(i);
        const QStringList valores{DataHoraGeracao(m),
                                  QString::number(m.entidade),
                                  QString::number(m.arquivos.size()),
                                  QString::number(m.linhas()),
                                  QString::number(m.erros),
                                  QString::number(m.advertencias),
                                  m.usuario,
                                  m.enviada() ? m.enviadaEm.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("não")};
        for (int col = 0; col < valores.size(); ++col) {
            auto* item = new QTableWidgetItem(valores.at(col));
            // Columns 1 to 5 hold numbers and are right-aligned; a sent archive has every cell of
            // its row in bold, and every cell's tooltip shows its zip path.
            if (col >= 1 && col <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (m.enviada()) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            item->setToolTip(CaminhoExibido(m.caminhoZip));
            GridHistorico->setItem(i, col, item);
        }
    }
    // The comparison and the differences label are refreshed here too, since the controller's
    // history state covers them as well.
    MemoComparacao->setPlainText(c.comparacao.join(QLatin1Char('\n')));
    LabDiferencas->setText(c.diferencas);
    LabDiferencas->setVisible(!c.diferencas.isEmpty());
}

QWidget* JanelaGerador::criaAbaArquivos() {
    auto* aba = new QWidget;
    // A two-column table serves as the check-list: no headers, no selection, no editing, so the
    // only user change is an item's check box.
    CheckTXT = new QTableWidget(0, 2);
    CheckTXT->setObjectName(QStringLiteral("CheckTXT"));
    CheckTXT->horizontalHeader()->hide();
    CheckTXT->verticalHeader()->hide();
    CheckTXT->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    CheckTXT->verticalHeader()->setDefaultSectionSize(22);
    CheckTXT->setShowGrid(false);
    CheckTXT->setSelectionMode(QAbstractItemView::NoSelection);
    CheckTXT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CheckBoxTXT = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."));
    CheckBoxTXT->setObjectName(QStringLiteral("CheckBoxTXT"));
    CheckBoxTXT->setChecked(true);

    auto* layout = new QVBoxLayout(aba);
    auto* titulo = new QLabel(QStringLiteral("Escolha os Arquivos a serem gerados. (Opcional)"));
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(titulo);
    layout->addWidget(CheckTXT, 1);
    layout->addWidget(CheckBoxTXT);
    layout->addWidget(new QLabel(
        QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido.")));
    layout->addWidget(new QLabel(kLegendaTipos));
    return aba;
}

void JanelaGerador::liga() {
    ControladorGerador& c = *m_controlador;
    // Each field is written before its handler is called, so the handler sees the new value; every
    // lambda holds a reference to the controller.
    connect(ComboMes, &QComboBox::currentIndexChanged, this, [&c](int i) {
        c.mes = i;
        c.ComboMesChange();
    });
    connect(ComboMUN, &QComboBox::currentIndexChanged, this, [&c](int i) { c.municipio = i; });
    // textEdited comes only from the user's typing, not from setText; the popup opens only when
    // the search found something.
    connect(edBuscaMunicipio, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_achados->setStringList(ProcuraMunicipios(t));
        if (m_achados->rowCount() > 0) CompletaMunicipio->complete();
    });
    connect(CompletaMunicipio, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& entrada) {
        const int posicao = int(ListaMunicipios().indexOf(entrada));
        // An entry not found in the list changes nothing; otherwise the unblocked setCurrentIndex
        // fires the combo's own signal, which stores the position in municipio.
        if (posicao >= 0) ComboMUN->setCurrentIndex(posicao);
    });
    connect(edpasta, &QLineEdit::textChanged, this, [&c](const QString& t) { c.pasta = t; });
    connect(edEmpresa, &QLineEdit::textChanged, this, [&c](const QString& t) { c.empresa = t; });
    connect(ComboTipo, &QComboBox::currentIndexChanged, this, [&c](int i) {
        c.tipo = i;
        c.ComboTipoChange();
    });
    connect(ComboLRF, &QComboBox::currentIndexChanged, this, [&c](int i) {
        c.lrf = i;
        // A cleared choice (-1) is stored, but ComboLRFChange runs only for a real one.
        if (i >= 0) c.ComboLRFChange();
    });
    connect(chLicitacao, &QCheckBox::toggled, this, [&c](bool b) { c.semLicitacao = b; });
    connect(CkZipar, &QCheckBox::toggled, this, [&c](bool b) { c.zipar = b; });
    // clicked, unlike toggled, comes only from the user, so setting the box in espelhaArquivos
    // cannot mark or unmark every file.
    connect(CheckBoxTXT, &QCheckBox::clicked, this, [&c](bool b) {
        c.marcarTodos = b;
        c.CheckBoxTXTClick();
    });
    connect(CheckTXT, &QTableWidget::itemChanged, this, [this, &c](QTableWidgetItem* item) {
        // Items are laid out column by column, so a cell maps back as column times rows plus row;
        // with 7 files there are 4 rows and the cell at row 1, column 1 is file 5.
        const int indice = item->column() * linhasCheckTXT() + item->row();
        c.marcaArquivo(indice, item->checkState() == Qt::Checked);
    });
    connect(btnEntidade, &QToolButton::clicked, this, [&c]() { c.btnEntidadeClick(); });
    connect(RzBitBtn1, &QToolButton::clicked, this, [&c]() { c.RzBitBtn1Click(); });
    // The run's result is not used here; the controller reports everything through atualiza while
    // and after it runs.
    connect(BtnConfirma, &QPushButton::clicked, this, [&c]() { c.BtnConfirmaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this, &c]() {
        if (!c.BtnFecharClick()) return;
        // Inside an MDI area the subwindow is closed, otherwise the widget itself; a run in
        // progress is handled by closeEvent through pedeFechamento.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
    connect(BtnAbrePasta, &QPushButton::clicked, this, [this, &c]() {
        const QString pasta = c.pastaResultado();
        if (!pasta.isEmpty()) AbreNoSistema(QUrl::fromLocalFile(pasta), m_mensagens);
    });
    connect(PageGeral, &QTabWidget::currentChanged, this, [&c](int i) {
        // -1 is sent only when there is no current tab and is ignored.
        if (i >= 0) c.aba = i;
    });
    connect(painelLog, &PainelLog::filtroMudou, this,
            [&c](const QString& status, const QString& arquivo) { c.filtraLog(status, arquivo); });
    connect(BtnComparar, &QPushButton::clicked, this, [this, &c]() { c.comparaHistorico(linhasHistoricoEscolhidas()); });
    connect(BtnMarcaEnviada, &QPushButton::clicked, this,
            [this, &c]() { c.marcaEnviada(linhasHistoricoEscolhidas(), EdDataEnvio->date()); });
    connect(painelLog, &PainelLog::imprimir, this, [this]() { ImprimeLogErros(m_dm, m_mensagens, this); });

    // The Hide filter on each combo's popup window and on the completer's popup feeds
    // m_listaFechou; the edits and combos of the parameters get the key filter and the entity edit
    // the focus-out filter too.
    for (QComboBox* c : findChildren<QComboBox*>()) c->view()->window()->installEventFilter(this);
    CompletaMunicipio->popup()->installEventFilter(this);
    edEmpresa->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboMes, ComboMUN, edpasta, ComboTipo, ComboLRF})
        w->installEventFilter(this);
}

// ------------------------------------------------------------ events

void JanelaGerador::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // showEvent runs on every show; the flag keeps FormShow to the first one.
    if (m_mostrada) return;
    m_mostrada = true;
    // After the window is on screen: the look-up may open a dialog.
    QTimer::singleShot(0, this, [this]() { m_controlador->FormShow(); });
}

void JanelaGerador::closeEvent(QCloseEvent* evento) {
    // When the controller refuses, the window stays; during a run the controller may later close
    // it through fecha once the run has stopped.
    if (!m_controlador->pedeFechamento()) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

bool JanelaGerador::eventFilter(QObject* objeto, QEvent* evento) {
    // Any filtered top-level other than the window hiding means a list popup closed; the flag is
    // cleared on the next event-loop pass, so it covers only the key being delivered now, and the
    // event still goes on.
    if (evento->type() == QEvent::Hide && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow() &&
        objeto != this) {
        // a drop-down list closed: the key that closed it is not for the window
        m_listaFechou = true;
        QTimer::singleShot(0, this, [this]() { m_listaFechou = false; });
        return false;
    }
    if (objeto == edEmpresa && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // leaving the window for another one is not leaving the field, and
        // neither is going to close the window or to another tab
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && motivo != Qt::MenuBarFocusReason &&
            isVisible() && edEmpresa->isVisible() && !saiParaFechar(QApplication::focusWidget()))
            m_controlador->edEmpresaExit();
    } else if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() && !static_cast<QWidget*>(objeto)->isWindow()) {
        // the parameter controls only: Enter in a drop-down list picks its entry
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // In the entity edit, Enter and Down move to the next control and Up to the previous one;
        // the key is consumed so the edit never sees it.
        if (objeto == edEmpresa && (enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            focusNextPrevChild(tecla != Qt::Key_Up);
            return true;
        }
        // In the other parameter controls Enter moves on; a list's popup is a window, excluded
        // above, so Enter inside an open list still picks its entry.
        if (enter) {
            focusNextPrevChild(true);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

bool JanelaGerador::fechaListaAberta() {
    // The list closes itself on that same Esc, before the window hears it.
    if (m_listaFechou) return true;
    // the municipality search's suggestions: the window hears the Esc first
    if (QAbstractItemView* sugestoes = CompletaMunicipio->popup(); sugestoes->isVisible()) {
        sugestoes->hide();
        return true;
    }
    // Otherwise the first combo whose list is showing is closed; false means Esc may go on to
    // Cancelar.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        if (c->view() && c->view()->isVisible()) {
            c->hidePopup();
            return true;
        }
    }
    return false;
}

bool JanelaGerador::saiParaFechar(const QWidget* destino) const {
    // Fechar/Cancelar, or another tab of the window
    return destino == BtnFechar || PageGeral->currentIndex() != ControladorGerador::AbaGeracao;
}

// ------------------------------------------------------------ VisaoGerador

std::optional<EntidadeEscolhida> JanelaGerador::localizaEmpresa() {
    FrmPesquisaEmpresa janela(m_dm, m_mensagens, this);
    // Anything but acceptance, cancel included, gives nothing; on acceptance the code and name
    // come from the dialog's own controller.
    if (janela.exec() != QDialog::Accepted) return std::nullopt;
    return EntidadeEscolhida{janela.controlador().empresa(), janela.controlador().nome()};
}

QString JanelaGerador::escolhePasta(const QString& atual) {
    // Windows has a folder chooser of its own; elsewhere Qt's, in Portuguese
#ifdef Q_OS_WIN
    const QFileDialog::Options opcoes = QFileDialog::ShowDirsOnly;
#else
    const QFileDialog::Options opcoes = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
#endif
    // The dialog opens at the native form of the current folder; cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Salvar Arquivos em"), CaminhoNativo(atual), opcoes);
}

void JanelaGerador::foca(ControleGerador controle) {
    QWidget* alvo = nullptr;
    switch (controle) {
        case ControleGerador::Tipo: alvo = ComboTipo; break;
        case ControleGerador::Municipio: alvo = ComboMUN; break;
        case ControleGerador::Pasta: alvo = edpasta; break;
        case ControleGerador::Mes: alvo = ComboMes; break;
        case ControleGerador::Entidade: alvo = edEmpresa; break;
        case ControleGerador::Lrf: alvo = ComboLRF; break;
        case ControleGerador::Arquivos: alvo = CheckTXT; break;
        case ControleGerador::Nenhum: break;
    }
    // Nenhum or a disabled control, such as the month while mesHabilitado is false, does nothing;
    // otherwise the generation tab is brought forward and the control focused.
    if (!alvo || !alvo->isEnabled()) return;
    PageGeral->setCurrentIndex(ControladorGerador::AbaGeracao);
    alvo->setFocus(Qt::OtherFocusReason);
}

void JanelaGerador::atualiza(int partes) {
    if (partes & Parametros) espelhaParametros();
    if (partes & Arquivos) espelhaArquivos();
    // Only a request for every part rebuilds the list from scratch; a single Lista request, as
    // during a run, adds and refreshes rows.
    if (partes & Lista) espelhaLista(partes == Tudo);
    if (partes & (Progresso | Rotulos)) espelhaProgresso();
    if (partes & Botoes) espelhaBotoes();
    if (partes & Log) {
        painelLog->defineArquivos(m_controlador->arquivosLog);
        // The log grid is reloaded only once no run is going; during a run just its file list
        // follows arquivosLog.
        if (!m_controlador->emExecucao()) painelLog->recarrega();
    }
    if (partes & Sql) Memo1->setPlainText(m_controlador->SqlEco);
    if (partes & Historico) espelhaHistorico();
    // Tabs are mirrored last, after the parts they show have been filled.
    if (partes & Abas) espelhaAbas();
}

void JanelaGerador::acrescentaSql(const QString& eco) { Memo1->appendPlainText(eco); }

// Runs every pending event, so the window repaints and a click on Cancelar reaches the controller
// while a run holds the call stack.
void JanelaGerador::processaEventos() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void JanelaGerador::fecha() {
    // from the event loop: the run's own call is still on the stack here
    QTimer::singleShot(0, this, [this]() {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
}

// ------------------------------------------------------------ mirrors

void JanelaGerador::espelhaParametros() {
    const ControladorGerador& c = *m_controlador;
    // The whole parameter panel is off during a run; the month and LRF enables below only matter
    // outside one.
    m_parametros->setEnabled(!c.emExecucao());
    definePosicao(ComboMUN, c.municipio);
    definePosicao(ComboMes, c.mes);
    definePosicao(ComboTipo, c.tipo);
    definePosicao(ComboLRF, c.lrf);
    ComboMes->setEnabled(c.mesHabilitado);
    ComboLRF->setEnabled(c.lrfHabilitado);
    defineTexto(edpasta, c.pasta);
    defineTexto(edEmpresa, c.empresa);
    defineTexto(EdtOrgao, c.orgao);
    defineTexto(EdtUnidade, c.unidade);
    lblNome->setText(c.nomeEmpresa);
    {
        const QSignalBlocker b(chLicitacao);
        chLicitacao->setChecked(c.semLicitacao);
    }
    {
        const QSignalBlocker b(CkZipar);
        CkZipar->setChecked(c.zipar);
    }
}

// Two columns, rows rounded up: 7 files give 4 rows, 8 give 4, none gives 0.
int JanelaGerador::linhasCheckTXT() const { return int((m_controlador->CheckTXT.itens.size() + 1) / 2); }

void JanelaGerador::espelhaArquivos() {
    const QList<ItemArquivo>& itens = m_controlador->CheckTXT.itens;
    // The table's signals are blocked so setCheckState does not reach marcaArquivo through
    // itemChanged.
    const QSignalBlocker b(CheckTXT);
    const int linhas = linhasCheckTXT();
    CheckTXT->clearContents();
    CheckTXT->setRowCount(linhas);
    for (int i = 0; i < itens.size(); ++i) {
        auto* item = new QTableWidgetItem(itens[i].rotulo);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        // A disabled file keeps its check mark but shows greyed and cannot be toggled.
        if (itens[i].habilitado) flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(itens[i].marcado ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(itens[i].rotulo);
        // Column-major placement: the first half of the files fills column 0 top to bottom, the
        // rest column 1.
        CheckTXT->setItem(i % linhas, i / linhas, item);
    }
    const QSignalBlocker bc(CheckBoxTXT);
    CheckBoxTXT->setChecked(m_controlador->marcarTodos);
}

void JanelaGerador::preencheLinha(QTreeWidgetItem* item, const ResultadoArquivo& linha) {
    item->setText(0, linha.arquivo);
    item->setIcon(0, IconeEstado(linha.imagem));
    item->setText(1, linha.tipo);
    // A row still being generated shows only its name, picture and type; the other columns stay
    // empty until it is finished.
    item->setText(2, linha.finalizado ? QString::number(linha.linhas) : QString());
    item->setText(3, linha.finalizado ? linha.data : QString());
    item->setText(4, linha.finalizado ? linha.tamanho : QString());
    item->setText(5, linha.finalizado ? linha.status : QString());
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // Only finished rows (all their columns filled) are coloured.
    QBrush fundo;
    // The status text's ending picks the colour: errors light red, warnings the palette's button
    // colour; a default brush clears a colour the row had before.
    if (linha.finalizado && linha.status.endsWith(QStringLiteral("COM ERROS!")))
        fundo = QBrush(QColor(0xff, 0xe6, 0xe6));
    else if (linha.finalizado && linha.status.endsWith(QStringLiteral("COM ADVERTÊNCIA!")))
        fundo = palette().button();
    for (int c = 0; c < LstArqs->columnCount(); ++c) item->setBackground(c, fundo);
}

void JanelaGerador::espelhaLista(bool tudo) {
    const QList<ResultadoArquivo>& linhas = m_controlador->linhas;
    // Cleared when every part was asked for, or when it holds more rows than the controller, as
    // when a new run has begun.
    if (tudo || LstArqs->topLevelItemCount() > linhas.size()) LstArqs->clear();
    const int antes = LstArqs->topLevelItemCount();
    for (int i = antes; i < linhas.size(); ++i) LstArqs->addTopLevelItem(new QTreeWidgetItem);
    // the row just started and the one just finished
    for (int i = std::max(0, std::min(antes, int(linhas.size())) - 1); i < linhas.size(); ++i)
        preencheLinha(LstArqs->topLevelItem(i), linhas[i]);
    // Scrolls to the last row only when rows were added.
    if (linhas.size() > antes && !linhas.isEmpty()) LstArqs->scrollToItem(LstArqs->topLevelItem(int(linhas.size()) - 1));
}

void JanelaGerador::espelhaProgresso() {
    const ControladorGerador& c = *m_controlador;
    // max(1, …) keeps each range non-empty so an idle bar is not the busy animation, and min keeps
    // the value inside it; with totalPartes 0 the range is 0..1 and the value at most 1.
    ProgTotal->setRange(0, std::max(1, c.totalPartes));
    ProgTotal->setValue(std::min(c.parte, std::max(1, c.totalPartes)));
    ProgParcial->setRange(0, std::max(1, c.totalRegistros));
    ProgParcial->setValue(std::min(c.feitos, std::max(1, c.totalRegistros)));
    LabContaErros->setText(c.contaErros);
    LabArquivoAtual->setText(c.arquivoAtual);
    LabRegistroAtual->setText(c.registroAtual);
}

void JanelaGerador::espelhaAbas() {
    const ControladorGerador& c = *m_controlador;
    setWindowTitle(c.titulo);
    PageGeral->setTabVisible(ControladorGerador::AbaLog, c.abaLogVisivel);
    PageGeral->setTabVisible(ControladorGerador::AbaSql, c.abaSqlVisivel);
    // A hidden tab is never made current; the current one stays instead.
    if (PageGeral->isTabVisible(c.aba) && PageGeral->currentIndex() != c.aba) PageGeral->setCurrentIndex(c.aba);
}

void JanelaGerador::espelhaBotoes() {
    const ControladorGerador& c = *m_controlador;
    const bool rodando = c.emExecucao();
    BtnConfirma->setEnabled(c.confirmaHabilitado && !rodando);
    CkZipar->setEnabled(c.ziparHabilitado && !rodando);
    BtnFechar->setText(c.legendaFechar);
    BtnAbrePasta->setEnabled(!rodando && !c.pastaResultado().isEmpty());
    // The place the last run left its files is shown only when no run is going.
    const QString onde = rodando ? QString() : c.ondeFicou();
    LabArquivoGerado->setText(onde);
    LabArquivoGerado->setToolTip(onde);
    // execucaoMudou is emitted only when the running state changes, compared with the state seen
    // at the previous mirror.
    if (rodando != m_rodandoAntes) {
        m_rodandoAntes = rodando;
        emit execucaoMudou(rodando);
    }
}
