#pragma once
#include <QWidget>

#include "registries/core/ControladorUnidade.h"

class QPushButton;
class QTableView;
class ModeloUnidades;

// Tfrm_unidadeorcamentaria: the fund mark of each budget unit, typed in
// the grid's "Identificador" column.
class JanelaUnidade : public QWidget {
    Q_OBJECT
public:
    JanelaUnidade(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);

    ControladorUnidade& controlador() { return m_c; }
    QTableView* grade = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    void recarrega();

protected:
    void showEvent(QShowEvent* evento) override;
    // Unconfirmed marks are dropped only when the clerk agrees.
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ControladorUnidade m_c;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloUnidades* m_modelo = nullptr;
    bool m_mostrada = false;
};
