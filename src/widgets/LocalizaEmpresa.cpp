/*
 * Implements the entity lookup. ControladorLocalizaEmpresa owns the Tabela lista, opens it from
 * TABEMPRESA ordered by name, and places its cursor on the client's default entity.
 * FrmPesquisaEmpresa shows lista through a ModeloTabela. Moving the grid's current row moves the
 * table cursor, and mostraCursor moves the grid back to the cursor with signals blocked. Header
 * clicks sort the list and typed letters jump within it, while Enter or a double click accepts.
 * After the dialog ends, the caller reads empresa() and nome() from the controller, which reflect
 * the cursor's row.
 */
#include "widgets/LocalizaEmpresa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "foundation/Mensagens.h"
#include "foundation/TrataErros.h"
#include "widgets/ModeloTabela.h"

// ------------------------------------------------------------ rules

ControladorLocalizaEmpresa::ControladorLocalizaEmpresa(DM& dm) : m_dm(dm) {}

ControladorLocalizaEmpresa::~ControladorLocalizaEmpresa() { fecha(); }

void ControladorLocalizaEmpresa::abre() {
    // Closing first and replacing the index fields that teclaDigitada sets to NOME makes each
    // opening start from the query's own order.
    lista.fecha();
    lista.defineCamposIndice(QString());
    m_dm.Abre(lista, QStringLiteral("select A.EMPRESA, A.NOME from TABEMPRESA A order by A.NOME"));
    m_dm.AbreCliente();
    // The default entity comes from the client record's EMPRESA field, but only when CdsCliente
    // has a row and has that field.
    const QString padrao = m_dm.CdsCliente.vazia() || !m_dm.CdsCliente.temCampo(QStringLiteral("EMPRESA"))
                               ? QString()
                               : m_dm.CdsCliente[QStringLiteral("EMPRESA")].texto().trimmed();
    // A default that is not in the list sends the cursor to the first row; with no default, the
    // cursor stays where Abre left it.
    if (!padrao.isEmpty() && !lista.localiza({QStringLiteral("EMPRESA")}, {padrao})) lista.primeiro();
}

void ControladorLocalizaEmpresa::fecha() { lista.fecha(); }

QString ControladorLocalizaEmpresa::titulo() const {
    return QStringLiteral("Contas (") + VersaoPrograma() + QStringLiteral(")");
}

void ControladorLocalizaEmpresa::ordena(const QString& campo) {
    OrdenaGrid(lista, campo);
    // After sorting, the cursor goes to the first row so the grid starts at the top.
    lista.primeiro();
}

bool ControladorLocalizaEmpresa::teclaDigitada(QChar letra) {
    lista.defineCamposIndice(QStringLiteral("NOME"));
    // a letter no name begins with leaves the list on the entity it was on
    const int antes = lista.posicao();
    const QString inicio = QString(letra).toUpper();
    const int coluna = lista.indiceCampo(QStringLiteral("NOME"));
    for (lista.primeiro(); !lista.fim(); lista.proximo()) {
        // The comparison uses the trimmed, uppercased NOME, so typing 'b' stops at "Beta" as well
        // as at "BRASIL"; the loop returns with the cursor on that row.
        if (lista.linha(lista.linhaAtual())[coluna].texto().trimmed().toUpper().startsWith(inicio)) return true;
    }
    if (antes < 0 || !lista.vaiPara(antes)) lista.primeiro();
    return false;
}

QString ControladorLocalizaEmpresa::empresa() const {
    // Gives an empty string when the list is empty or the cursor is past its last row, for example
    // after a scan that found nothing and could not be restored.
    return lista.vazia() || lista.fim() ? QString() : lista[QStringLiteral("EMPRESA")].texto().trimmed();
}

QString ControladorLocalizaEmpresa::nome() const {
    return lista.vazia() || lista.fim() ? QString() : lista[QStringLiteral("NOME")].texto().trimmed();
}

// ------------------------------------------------------------ window

FrmPesquisaEmpresa::FrmPesquisaEmpresa(DM& dm, Mensageiro& mensagens, QWidget* pai)
    : QDialog(pai), m_controlador(dm), m_dm(dm), m_mensagens(mensagens) {
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(560, 420);

    auto* titulo = new QLabel(QStringLiteral("   PESQUISA DE ENTIDADES"));
    titulo->setObjectName(QStringLiteral("PainelTitulo"));
    titulo->setMinimumHeight(34);
    titulo->setStyleSheet(QStringLiteral("QLabel#PainelTitulo { background: #1f4e8c; color: white; font-weight: bold; font-size: 13pt; }"));

    m_modelo = new ModeloTabela(m_controlador.lista,
                                {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")}, {QStringLiteral("NOME"), QStringLiteral("Nome")}},
                                this);
    m_modelo->defineCoresAlternadas(QColor(0xef, 0xef, 0xe6), QColor(0xf7, 0xf7, 0xef));
    m_grade = new QTableView;
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The title sections take clicks so that they can sort the list.
    m_grade->horizontalHeader()->setSectionsClickable(true);
    m_grade->setColumnWidth(0, 80);
    // The highlight colours are set in the palette so the selected row reads the same whether or
    // not the grid has focus styling.
    QPalette paleta = m_grade->palette();
    paleta.setColor(QPalette::Highlight, QColor(0xf7, 0xde, 0x9c));
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    m_grade->setPalette(paleta);
    // The filter takes Enter and typed letters before the view's own keyboard search sees them.
    m_grade->installEventFilter(this);

    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setObjectName(QStringLiteral("BtnConfirma"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancela&r"));
    cancelar->setObjectName(QStringLiteral("BtnFechar"));
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(titulo);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(8, 4, 8, 0);
    meio->addWidget(m_grade);
    meio->addLayout(botoes);
    layout->addLayout(meio);

    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // The model gives the field behind the clicked column, EMPRESA or NOME. After sorting, the
        // grid is reset and its selection is moved to the new cursor row.
        m_controlador.ordena(m_modelo->campo(coluna));
        m_modelo->recarrega();
        mostraCursor();
    });
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex& indice) {
        // The cursor is placed on the clicked row before accept(), so empresa() and nome() report
        // the entity that was double-clicked.
        m_modelo->posicionaCursor(indice.row());
        accept();
    });
    // This is the grid-to-table direction; mostraCursor blocks this signal so the two directions
    // do not feed each other.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { m_modelo->posicionaCursor(atual.row()); });
}

FrmPesquisaEmpresa::~FrmPesquisaEmpresa() { m_controlador.fecha(); }

void FrmPesquisaEmpresa::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Opening runs only on the first show; later shows keep the list and its position.
    if (m_aberta) return;
    m_aberta = true;
    setWindowTitle(m_controlador.titulo());
    try {
        m_controlador.abre();
    } catch (const Erro& e) {
        // Database errors go to TrataErro, which is passed a callback that asks DM to check for a
        // lock; any other Erro is shown as a plain error box. Either way, the rejection is queued
        // to run after showEvent returns, and the code below still resets the grid.
        if (dynamic_cast<const ErroBanco*>(&e))
            TrataErro(e.texto(), m_mensagens, [this](const QString& t) { m_dm.VerificaBloqueio(t); });
        else
            m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    m_modelo->recarrega();
    mostraCursor();
    m_grade->setFocus();
}

void FrmPesquisaEmpresa::mostraCursor() {
    // A negative row means there is no cursor row, and the grid's selection is left as it is.
    const int linha = m_modelo->linhaDoCursor();
    if (linha < 0) return;
    const QSignalBlocker bloqueio(m_grade->selectionModel());
    m_grade->setCurrentIndex(m_modelo->index(linha, 0));
    m_grade->selectRow(linha);
}

bool FrmPesquisaEmpresa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Enter accepts the row the cursor is already on.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        const QString texto = tecla->text();
        // Only a single printable, non-space character typed without Ctrl or Alt counts. Space,
        // Tab, arrows and shortcuts pass on to the grid. Whether or not a name matched, the grid
        // is reset and follows the cursor.
        if (texto.size() == 1 && texto.at(0).isPrint() && !texto.at(0).isSpace() &&
            !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_controlador.teclaDigitada(texto.at(0));
            m_modelo->recarrega();
            mostraCursor();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
