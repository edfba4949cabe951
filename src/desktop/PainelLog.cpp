/*
 * Shows the validation log as a table over its model, with the status column drawn as an image, a
 * memo giving the full text of the chosen cell, and two combos whose changes emit filtroMudou with
 * the chosen kind and file. Clicking a header sorts the model and resyncs the sort arrow. Reloads
 * and sorts clear the memo, since the row it described may have moved. defineArquivos refills the
 * file combo without emitting.
 */
#include "desktop/PainelLog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "desktop/ColunasElasticas.h"
#include "desktop/ImagensEstado.h"
#include "engine/LogValidacao.h"
#include "widgets/ModeloTabela.h"

int DelegadoStatus::imagemDoStatus(const QString& status) {
    // Only "ERRO" after trimming, " ERRO " included, gives the error image; any other text gets
    // the warning image.
    return status.trimmed() == QStringLiteral("ERRO") ? ResultadoArquivo::ComErros : ResultadoArquivo::ComAdvertencia;
}

// Draws the background and selection through the style primitive, skipping the text, then places
// the image 10 px from the left, centred vertically.
void DelegadoStatus::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    // the cell's background and selection, without its text
    QStyleOptionViewItem fundo = opcao;
    initStyleOption(&fundo, indice);
    const QWidget* grade = opcao.widget;
    QStyle* estilo = grade ? grade->style() : QApplication::style();
    estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &fundo, pintor, grade);
    const QPixmap imagem = ImagemEstado(imagemDoStatus(indice.data(Qt::DisplayRole).toString()));
    const int y = opcao.rect.top() + (opcao.rect.height() - imagem.height()) / 2;
    pintor->drawPixmap(opcao.rect.left() + 10, y, imagem);
}

PainelLog::PainelLog(LogValidacao& log, QWidget* pai) : QWidget(pai) {
    ComboFiltroErro = new QComboBox;
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    ComboFiltroErro->addItems({QStringLiteral("Erros"), QStringLiteral("Advertências"), QStringLiteral("Erros e Advertências")});
    // Index 2 shows errors and warnings together.
    ComboFiltroErro->setCurrentIndex(2);
    ComboXML = new QComboBox;
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->setMinimumContentsLength(12);
    ComboXML->addItem(QStringLiteral("TODOS"));
    RzBitBtn2 = new QPushButton(QStringLiteral("Imprimir"));
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar por: ")));
    filtros->addWidget(ComboFiltroErro);
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Arquivo:")));
    filtros->addWidget(ComboXML);
    filtros->addStretch();
    filtros->addWidget(RzBitBtn2);

    // Each pair maps a log field to its header text in column order; column 0 is STATUS, which the
    // delegate draws.
    modelo = new ModeloTabela(log.tabela(),
                              {{QStringLiteral("STATUS"), QStringLiteral("MSG")},
                               {QStringLiteral("ARQUIVO"), QStringLiteral("Arquivo")},
                               {QStringLiteral("TIPOARQUIVO"), QStringLiteral("Campo")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Erro / Advertência")},
                               {QStringLiteral("RESOLVER"), QStringLiteral("Como Resolver")},
                               {QStringLiteral("REGISTRO"), QStringLiteral("N.º da Linha")},
                               {QStringLiteral("DATA"), QStringLiteral("Data de Geração")},
                               {QStringLiteral("HORA"), QStringLiteral("Hora")}},
                              this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo);
    DBGrid1->setItemDelegateForColumn(0, new DelegadoStatus(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // the problem and how to fix it take what a wide screen leaves
    ColunasElasticas::aplica(DBGrid1, DBGrid1->horizontalHeader(), {40, 80, 200, 330, 330, 80, 100, 70}, {3, 4});
    // Lets keyboard moves update the memo, since clicked fires only for the mouse.
    DBGrid1->installEventFilter(this);

    Memo3 = new QPlainTextEdit;
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);

    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(DBGrid1);
    divisor->addWidget(Memo3);
    divisor->setStretchFactor(0, 4);
    divisor->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(divisor, 1);

    connect(ComboFiltroErro, &QComboBox::currentIndexChanged, this, &PainelLog::filtra);
    connect(ComboXML, &QComboBox::currentIndexChanged, this, &PainelLog::filtra);
    connect(RzBitBtn2, &QPushButton::clicked, this, &PainelLog::imprimir);
    connect(DBGrid1, &QTableView::clicked, this, &PainelLog::mostraCelula);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        modelo->ordena(coluna);
        mostraOrdem();
        Memo3->clear();
    });
    mostraOrdem();
}

void PainelLog::mostraOrdem() {
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    const auto ordem = modelo->ordemAtual();
    cabecalho->setSortIndicatorShown(ordem.has_value());
    // -1 hides the arrow of a column sorted before
    if (ordem) cabecalho->setSortIndicator(ordem->first, ordem->second);
    else cabecalho->setSortIndicator(-1, Qt::AscendingOrder);
}

void PainelLog::filtra() {
    // An empty file combo has index -1, and no filter is emitted then.
    if (ComboXML->currentIndex() < 0) return;
    emit filtroMudou(ComboFiltroErro->currentText(), ComboXML->currentText());
}

void PainelLog::recarrega() {
    modelo->recarrega();
    mostraOrdem();
    Memo3->clear();
}

void PainelLog::defineArquivos(const QStringList& arquivos) {
    QStringList atuais;
    for (int i = 0; i < ComboXML->count(); ++i) atuais << ComboXML->itemText(i);
    // An identical list in the same order leaves the combo and its selection untouched. Otherwise
    // signals are blocked, so refilling never emits filtroMudou, even when the old choice is gone
    // and index 0 is taken.
    if (atuais == arquivos) return;
    const QSignalBlocker bloqueio(ComboXML);
    const QString escolhido = ComboXML->currentText();
    ComboXML->clear();
    ComboXML->addItems(arquivos);
    const int posicao = ComboXML->findText(escolhido);
    ComboXML->setCurrentIndex(posicao < 0 ? 0 : posicao);
}

void PainelLog::mostraCelula(const QModelIndex& indice) {
    Memo3->clear();
    if (!indice.isValid()) return;
    // Moves the model's cursor to the clicked row before reading the cell's text.
    modelo->posicionaCursor(indice.row());
    Memo3->setPlainText(modelo->texto(indice.row(), indice.column()).trimmed());
}

bool PainelLog::eventFilter(QObject* objeto, QEvent* evento) {
    // Any key release, such as after an arrow key, shows the new current cell.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyRelease) mostraCelula(DBGrid1->currentIndex());
    return QWidget::eventFilter(objeto, evento);
}
