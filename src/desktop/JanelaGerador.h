#pragma once
#include <QWidget>
#include <memory>

#include "desktop/ControladorGerador.h"

class PainelLog;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QCompleter;
class QStringListModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "GERADOR DE ARQUIVO": the window over ControladorGerador. It forwards
// the signals of its controls to the controller and mirrors its state.
class JanelaGerador : public QWidget, public VisaoGerador {
    Q_OBJECT
public:
    JanelaGerador(DM& dm, Mensageiro& mensagens, QWidget* pai = nullptr);
    ~JanelaGerador() override;

    ControladorGerador& controlador() { return *m_controlador; }
    bool emExecucao() const { return m_controlador->emExecucao(); }

    // VisaoGerador
    std::optional<EntidadeEscolhida> localizaEmpresa() override;
    QString escolhePasta(const QString& atual) override;
    void foca(ControleGerador controle) override;
    void atualiza(int partes) override;
    void acrescentaSql(const QString& eco) override;
    void processaEventos() override;
    void fecha() override;
    // A close was agreed during a run: the window goes when it has stopped.
    bool fechaAoTerminar() const { return m_controlador->fechaAoTerminar(); }

    // Controls, named as the window's own.
    QTabWidget* PageGeral = nullptr;
    QComboBox* ComboMes = nullptr;
    QComboBox* ComboMUN = nullptr;
    QLineEdit* edBuscaMunicipio = nullptr;
    QCompleter* CompletaMunicipio = nullptr;
    QLineEdit* edpasta = nullptr;
    QToolButton* RzBitBtn1 = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QToolButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QComboBox* ComboTipo = nullptr;
    QComboBox* ComboLRF = nullptr;
    QCheckBox* chLicitacao = nullptr;
    QCheckBox* CkZipar = nullptr;
    QLineEdit* EdtOrgao = nullptr;
    QLineEdit* EdtUnidade = nullptr;
    QTreeWidget* LstArqs = nullptr;
    QLabel* LabArquivoAtual = nullptr;
    QLabel* LabRegistroAtual = nullptr;
    QProgressBar* ProgTotal = nullptr;
    QProgressBar* ProgParcial = nullptr;
    QLabel* LabContaErros = nullptr;
    QTableWidget* CheckTXT = nullptr;
    QCheckBox* CheckBoxTXT = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    PainelLog* painelLog = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnAbrePasta = nullptr;
    QLabel* LabArquivoGerado = nullptr;  // where the last run's archive went
    QLabel* LabDiferencas = nullptr;     // how it differs from the archive sent
    // History tab
    QLabel* LabHistorico = nullptr;
    QTableWidget* GridHistorico = nullptr;
    QPushButton* BtnComparar = nullptr;
    QDateEdit* EdDataEnvio = nullptr;
    QPushButton* BtnMarcaEnviada = nullptr;
    QPlainTextEdit* MemoComparacao = nullptr;

signals:
    // A run started or ended: the main window opens no other window meanwhile.
    void execucaoMudou(bool emExecucao);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criaAbaGeracao();
    QWidget* criaAbaArquivos();
    QWidget* criaAbaHistorico();
    void espelhaHistorico();
    QList<int> linhasHistoricoEscolhidas() const;
    void liga();
    void espelhaParametros();
    void espelhaArquivos();
    void espelhaLista(bool tudo);
    void preencheLinha(QTreeWidgetItem* item, const ResultadoArquivo& linha);
    void espelhaProgresso();
    void espelhaAbas();
    void espelhaBotoes();
    int linhasCheckTXT() const;
    // Closes a drop-down list that is open; false when none was.
    bool fechaListaAberta();
    // Leaving the entity number for this control is leaving the window or
    // its tab, not asking for the entity.
    bool saiParaFechar(const QWidget* destino) const;

    DM& m_dm;
    Mensageiro& m_mensagens;
    std::unique_ptr<ControladorGerador> m_controlador;
    QWidget* m_parametros = nullptr;
    bool m_mostrada = false;
    bool m_rodandoAntes = false;
    QStringListModel* m_achados = nullptr;  // the municipalities the search found
    bool m_listaFechou = false;             // a drop-down list closed in this event-loop pass
};
