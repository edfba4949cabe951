#pragma once
#include <QDialog>
#include <QString>

#include "foundation/Tabela.h"

class DM;
class Mensageiro;
class ModeloTabela;
class QTableView;

// The rules of the entity lookup: the list of TABEMPRESA by name, opened on
// the client's default entity, sorted by a title click, searched by the
// first letter typed.
class ControladorLocalizaEmpresa {
public:
    explicit ControladorLocalizaEmpresa(DM& dm);
    ~ControladorLocalizaEmpresa();

    // Opens the list; positions it on cadcli's default entity when there is one.
    void abre();
    void fecha();
    QString titulo() const;
    // Title click: sorts by the column and goes to the first row.
    void ordena(const QString& campo);
    // A character typed in the grid: sorts by name and goes to the first
    // name that begins with it (case ignored). False when none does; the
    // list then stays on the entity it was on.
    bool teclaDigitada(QChar letra);
    QString empresa() const;
    QString nome() const;

    Tabela lista{QStringLiteral("CdsPesquisaEmpresa")};

private:
    DM& m_dm;
};

// "Pesquisa de Empresas": the modal list from which the generator window
// picks its entity.
class FrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    FrmPesquisaEmpresa(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ~FrmPesquisaEmpresa() override;

    ControladorLocalizaEmpresa& controlador() { return m_controlador; }
    QTableView* grade() const { return m_grade; }
    // Moves the grid's selection to the list's current row.
    void mostraCursor();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    ControladorLocalizaEmpresa m_controlador;
    DM& m_dm;
    Mensageiro& m_mensagens;
    ModeloTabela* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    bool m_aberta = false;
};
