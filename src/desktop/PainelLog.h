#pragma once
#include <QStyledItemDelegate>
#include <QWidget>

class LogValidacao;
class ModeloTabela;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// First column of the log grid: the status picture, 10 pixels from the
// left edge (red cross for "ERRO", yellow shield for anything else).
class DelegadoStatus : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    // Picture of a status text (ResultadoArquivo::Imagem).
    static int imagemDoStatus(const QString& status);
};

// The "Log de Erros" tab: filters, the grid over the log, the full text of
// the clicked cell and "Imprimir".
class PainelLog : public QWidget {
    Q_OBJECT
public:
    explicit PainelLog(LogValidacao& log, QWidget* pai = nullptr);

    // After a run or a filter: the grid shows the table again.
    void recarrega();
    // ComboXML: "TODOS" and the codes of files with entries.
    void defineArquivos(const QStringList& arquivos);

    QComboBox* ComboFiltroErro = nullptr;
    QComboBox* ComboXML = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    ModeloTabela* modelo = nullptr;

signals:
    void filtroMudou(const QString& status, const QString& arquivo);
    void imprimir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostraCelula(const QModelIndex& indice);
    // The arrow on the title of the column the rows are sorted by.
    void mostraOrdem();
    void filtra();
};
