#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <functional>

#include "desktop/ConfiguracaoDesktop.h"
#include "desktop/ControladorPrincipal.h"
#include "widgets/JanelaDoMenu.h"

class DM;
class JanelaGerador;
class Mensageiro;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

// Side bar of two groups in exclusive mode: opening one closes the other;
// both may be closed.
class BarraGrupos : public QWidget {
public:
    explicit BarraGrupos(QWidget* pai = nullptr);
    // Adds a group; its buttons go into the returned layout.
    QVBoxLayout* adicionaGrupo(const QString& nome, const QString& titulo);
    void abre(int grupo);
    void fechaTodos();
    int aberto() const;  // -1 when none
    QToolButton* cabecalho(int grupo) const { return m_cabecalhos.value(grupo); }

private:
    void alterna(int grupo, bool abrir);
    QVBoxLayout* m_layout;
    QList<QToolButton*> m_cabecalhos;
    QList<QWidget*> m_conteudos;
};

// The scrolling text of the status bar.
class Letreiro : public QWidget {
public:
    explicit Letreiro(const QString& texto, QWidget* pai = nullptr);
    QString texto() const { return m_texto; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString m_texto;
    int m_deslocamento = -1;
};

// FRM_PRINCIPAL: banner, side bar, status bar and the client area that
// holds one child window at a time, maximized. The windows of the
// "Configurações" group come from the program (janelas); a button with none
// stays disabled.
class JanelaPrincipal : public QMainWindow {
    Q_OBJECT
public:
    JanelaPrincipal(DM& dm, Mensageiro& mensagens, const QList<JanelaDoMenu>& janelas = {}, QWidget* pai = nullptr);
    ~JanelaPrincipal() override;

    ControladorPrincipal& controlador() { return m_controlador; }

    // Side-bar buttons by name; defineJanelaCadastro plugs a window into one
    // (in place of the one given at start, if any).
    QPushButton* botao(const QString& nome) const { return m_botoes.value(nome); }
    void defineJanelaCadastro(const QString& nomeBotao, std::function<QWidget*()> cria, bool modal);

    // Child windows.
    QMdiArea* areaFilhas() const { return m_area; }
    QWidget* filhaAtiva() const;
    // Closes and destroys the active child window; false when it refused
    // (a run is going on).
    bool FechaFilhaAtiva();
    // Opens a window as the child: the current child goes first.
    bool abreFilha(QWidget* janela);
    JanelaGerador* abreGerador();
    bool execucaoEmAndamento() const;

    void SairClick();
    void SmLogErrosClick();
    void PortalClick();

    BarraGrupos* barra() const { return m_barra; }
    QLabel* LabANO1 = nullptr;
    QLabel* LabANO2 = nullptr;
    QLabel* Exerc = nullptr;
    QLabel* SCliente = nullptr;
    QLabel* Vrs = nullptr;
    QLabel* LabData = nullptr;
    QLabel* LabHora = nullptr;
    Letreiro* letreiro = nullptr;
    QPushButton* BtnSair = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criaTopo();
    QWidget* criaBarraLateral();
    void criaBarraStatus();
    QPushButton* criaBotao(QVBoxLayout* grupo, const QString& nome, const QString& legenda, QStyle::StandardPixmap icone);
    void espelha();
    void atualizaRelogio();
    void execucaoMudou(bool emExecucao);

    DM& m_dm;
    Mensageiro& m_mensagens;
    ControladorPrincipal m_controlador;
    EnderecosWeb m_enderecos;
    QMdiArea* m_area = nullptr;
    BarraGrupos* m_barra = nullptr;
    QHash<QString, QPushButton*> m_botoes;
    QHash<QString, std::function<void()>> m_acoes;
    QTimer* m_relogio = nullptr;
    bool m_mostrada = false;
    bool m_encerraAposExecucao = false;  // closed during a run whose cancel was agreed
};
