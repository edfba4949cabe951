#pragma once
#include <QDialog>
#include <functional>

#include "registries/core/ControladorExtra.h"

class DM;
class Mensageiro;
class ModeloTabela;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// TFrmCadTipoExtra: registry of the types, or (link mode) the choice of the
// type of one account.
class JanelaTipoExtra : public QDialog {
    Q_OBJECT
public:
    JanelaTipoExtra(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ControladorTipoExtra& controlador() { return m_c; }
    void espelha();
    // An edit with changes is dropped only when the clerk agrees.
    void reject() override;

    QTableView* DBGrid1 = nullptr;
    QLabel *LabDica = nullptr, *LabFicha = nullptr;
    QWidget* PanelCadastro = nullptr;
    QComboBox* CbTipo = nullptr;
    QLineEdit *SubTipo = nullptr, *Desdobra = nullptr, *DescrSubTipo = nullptr, *DescrDesdobra = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr, *btnLocalizar = nullptr,
                *BtnConfirma = nullptr, *BtnFechar = nullptr, *btnAdicionar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void leCampos();
    // Runs a handler's action (errors explained, none escapes) and mirrors the state.
    void executa(const std::function<void()>& acao);
    ControladorTipoExtra m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloTabela* m_modelo = nullptr;
    bool m_mostrada = false;
    bool m_espelhando = false;
};

// TFrmExtraConfig: the accounts of an entity and their types.
class JanelaExtraConfig : public QDialog {
    Q_OBJECT
public:
    JanelaExtraConfig(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ControladorExtraConfig& controlador() { return m_c; }
    QComboBox* ComboTipoENT = nullptr;
    QTableView* DbgExtra = nullptr;
    QLabel* LabExtra = nullptr;
    QPushButton *btnAdicionar = nullptr, *BtnFechar = nullptr;
    // Opens the type window for the current account (link or registry mode).
    void abreTipos(bool vinculo);
    void recarrega();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    ControladorExtraConfig m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloTabela* m_modelo = nullptr;
    bool m_mostrada = false;
};
