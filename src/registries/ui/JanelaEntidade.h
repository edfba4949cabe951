#pragma once
#include <QHash>
#include <QWidget>

#include "registries/core/ControladorEntidade.h"

class ModeloTabela;
class QPushButton;
class QTabWidget;
class QTableView;

// TFrmEntidade: "Configurações da Entidade", a child window of the main one.
class JanelaEntidade : public QWidget {
    Q_OBJECT
public:
    JanelaEntidade(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);

    ControladorEntidade& controlador() { return m_c; }
    QWidget* controle(const QString& campo) const { return m_controles.value(campo); }
    QTabWidget* abas = nullptr;
    QTableView* grade = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // Controls mirror the controller.
    void espelha();

protected:
    void showEvent(QShowEvent* evento) override;
    // An edit with changes is dropped only when the clerk agrees.
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criaAba(const AbaEntidade& aba);
    void mostraValores();
    ControladorEntidade m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloTabela* m_modelo = nullptr;
    QHash<QString, QWidget*> m_controles;
    bool m_mostrada = false;
    bool m_espelhando = false;
};
