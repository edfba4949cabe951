/*
 * Declares the modal registry dialog for those responsible, which holds its own
 * ControladorResponsavel by value, references to the shared DM and Mensageiro, and a ModeloTabela
 * for its grid. Its widgets are public pointers, null until built, so callers can reach them
 * directly. Other controls are looked up by field name through a hash. reject() is overridden so
 * that closing the dialog goes through the window's own check.
 */
#pragma once
#include <QDialog>
#include <QHash>

#include "registries/core/ControladorResponsavel.h"

class DM;
class ModeloTabela;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

// TFrmCadResponsavel: "Cadastro de Responsáveis", a modal dialog.
class JanelaResponsavel : public QDialog {
    Q_OBJECT
public:
    JanelaResponsavel(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ~JanelaResponsavel() override;

    ControladorResponsavel& controlador() { return m_c; }
    // Looks the control up by its field name; a name that is not in m_controles gives nullptr,
    // because QHash::value returns a default-constructed pointer.
    QWidget* controle(const QString& campo) const { return m_controles.value(campo); }
    void espelha();
    // An edit with changes is dropped only when the clerk agrees.
    void reject() override;

    QTabWidget* paginas = nullptr;
    QWidget* painel = nullptr;
    QLabel* LabEmpresa = nullptr;
    QLabel* LabStatus = nullptr;
    QTableView* grade = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QRadioButton* RbCodigo = nullptr;
    QRadioButton* RbDescricao = nullptr;
    QPushButton *BitInsirir = nullptr, *BitAlterar = nullptr, *BitExcluir = nullptr, *BTNOk = nullptr,
                *BTNCANCEL = nullptr, *BitSair = nullptr, *BitPesquisar = nullptr;
    QToolButton *LocEmpresa = nullptr, *spFirst = nullptr, *spPrior = nullptr, *spNext = nullptr, *spLast = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void executa(const std::function<void()>& acao);
    void habilitaSelecao();
    ControladorResponsavel m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloTabela* m_modelo = nullptr;
    QHash<QString, QWidget*> m_controles;
    bool m_mostrada = false;
    bool m_espelhando = false;
};
