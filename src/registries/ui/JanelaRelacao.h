#pragma once
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "registries/core/ControladorCatecImporta.h"
#include "registries/core/ControladorRelacao.h"

class DM;
class Mensageiro;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class ModeloRelacao;
class ModeloCatalogo;

// The court's catalogue, searched as one types; a choice goes to the
// window that opened it, which stays usable beneath.
class JanelaPesquisaCatalogo : public QDialog {
    Q_OBJECT
public:
    JanelaPesquisaCatalogo(const QString& titulo, const QString& rotulo, const QStringList& colunas, QWidget* pai = nullptr);
    ~JanelaPesquisaCatalogo() override;
    // ErroArquivo when the catalogue cannot be read.
    void carrega(const QString& arquivo, const QString& textoInicial);
    CatalogoTCE catalogo;
    QLineEdit* EdPesquisa = nullptr;
    QTableView* grade = nullptr;
    void pesquisa();
    int linhaEscolhida() const;  // catalogue row of the grid's current row; -1
    // Where the lookup goes so as not to cover the column it fills: beside
    // it on the side with room (the preferred size shrunk to that room, not
    // below a usable width), within the screen.
    static QRect PosicaoAoLado(const QRect& coluna, const QRect& tela, const QSize& preferido);
signals:
    void escolhida(int linhaCatalogo);

protected:
    // Enter, in the search box or the list, transfers the current row;
    // Up and Down in the box move in the list.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void transfere();
    ModeloCatalogo* m_modelo = nullptr;
};

// TFrmConfigREC and TFrmConfigDES: the grid of rows and their court
// heading, with the lookup (F3), DELETE, confirm, import, export and the
// automatic relation.
class JanelaRelacao : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { Receita, Despesa };
    JanelaRelacao(Tipo tipo, DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ~JanelaRelacao() override;

    ControladorRelacao& controlador() { return *m_c; }
    QTableView* grade = nullptr;
    QPushButton *BtnConfirma = nullptr, *BtnFechar = nullptr, *btnImportar = nullptr, *btnExportar = nullptr,
                *btnAutomatico = nullptr;
    void abrePesquisa();
    QPointer<JanelaPesquisaCatalogo> pesquisa;
    void recarrega();

protected:
    void showEvent(QShowEvent* evento) override;
    // Unconfirmed headings are dropped only when the clerk agrees.
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void escolhe(int linhaCatalogo);
    // The relation from and to a data packet the clerk picks.
    void importa();
    void exporta();
    Tipo m_tipo;
    std::unique_ptr<ControladorRelacao> m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloRelacao* m_modelo = nullptr;
    bool m_mostrada = false;
};

// Tfrm_catec_importa: the court's expense catalogue and what the import
// will add (rows already in the database in red).
class JanelaCatecImporta : public QWidget {
    Q_OBJECT
public:
    JanelaCatecImporta(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ControladorCatecImporta& controlador() { return m_c; }
    QTableView* grade = nullptr;
    QPushButton *BtnConfirma = nullptr, *BtnFechar = nullptr;
    QProgressBar* barra = nullptr;
    QLabel* LabResumo = nullptr;
    void recarrega();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    ControladorCatecImporta m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloCatalogo* m_modelo = nullptr;
    bool m_mostrada = false;
};
