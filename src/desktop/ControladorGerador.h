#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/Execucao.h"

// Controls of the generator window the rules point the user to.
enum class ControleGerador { Nenhum, Tipo, Municipio, Pasta, Mes, Entidade, Lrf, Arquivos };

struct EntidadeEscolhida {
    QString empresa;
    QString nome;
};

// What the generator window's rules ask of the window.
class VisaoGerador {
public:
    // Parts of the window to mirror from the controller's state.
    enum Parte {
        Parametros = 1,   // choices, enabled state of the lists, entity name
        Arquivos = 2,     // the file check-list
        Lista = 4,        // the file list of the run
        Progresso = 8,    // both bars and the error counter
        Rotulos = 16,     // "Arquivo Atual" / "Registro Atual"
        Abas = 32,        // visible and current tab, caption
        Botoes = 64,
        Log = 128,        // log grid and its file list
        Sql = 256,        // the SQL tab's text
        Historico = 512,  // the kept archives, the comparison and the differences of the last run
        Tudo = 1023
    };
    virtual ~VisaoGerador() = default;
    // The entity lookup window, modal; nothing when cancelled.
    virtual std::optional<EntidadeEscolhida> localizaEmpresa() = 0;
    // Folder dialog; empty when cancelled.
    virtual QString escolhePasta(const QString& atual) = 0;
    virtual void foca(ControleGerador controle) = 0;
    virtual void atualiza(int partes) = 0;
    // A statement echoed by the run (SQL tab).
    virtual void acrescentaSql(const QString& eco) {}
    // Lets the window repaint and hear the cancel button.
    virtual void processaEventos() {}
    // Closes the window, once the call that ran the generation has returned.
    virtual void fecha() {}
};

// The rules of the generator window, without widgets: its state, the
// handlers of its controls and the observer of a run.
class ControladorGerador : public ObservadorGeracao {
public:
    enum Aba { AbaGeracao = 0, AbaLog = 1, AbaArquivos = 2, AbaSql = 3, AbaHistorico = 4 };

    ControladorGerador(DM& dm, Mensageiro& mensagens, VisaoGerador& visao);
    ~ControladorGerador() override;

    DM& dm;
    Mensageiro& mensagens;
    Execucao execucao;
    SelecaoArquivos CheckTXT;   // the window's check-list
    QString SqlEco;             // what the SQL tab shows

    // Choices (positions are -1 when nothing is chosen).
    int municipio = -1;
    int mes = -1;
    int tipo = 2;
    int lrf = -1;
    QString pasta;
    QString empresa;          // edEmpresa, as typed
    QString nomeEmpresa;      // lblNome
    QString orgao, unidade;   // EdtOrgao, EdtUnidade
    bool semLicitacao = false;
    bool zipar = true;
    bool marcarTodos = true;  // CheckBoxTXT

    // Window state.
    QString titulo = QStringLiteral("GERADOR DE ARQUIVO");
    bool mesHabilitado = true;
    bool lrfHabilitado = false;
    bool abaLogVisivel = false;
    bool abaSqlVisivel = false;
    int aba = AbaGeracao;
    bool confirmaHabilitado = false;
    bool ziparHabilitado = true;
    QString legendaFechar = QStringLiteral("Cancelar");
    QString arquivoAtual = QStringLiteral("Arquivo Atual");
    QString registroAtual = QStringLiteral("Registro Atual");
    QString contaErros;
    QStringList arquivosLog{QStringLiteral("TODOS")};  // ComboXML
    QList<ResultadoArquivo> linhas;                     // LstArqs
    int parte = 0, totalPartes = 0;
    int feitos = 0, totalRegistros = 0;
    std::optional<ResultadoExecucao> ultimoResultado;

    // History tab: kept archives of the chosen type and month (the year
    // outside the monthly follow-up), newest first.
    QList<Manifesto> historico;
    QString tituloHistorico;
    QStringList comparacao;   // the comparison last asked for
    QString diferencas;       // how the last run's archive differs from the one sent

    // Handlers.
    void FormShow();
    void ComboTipoChange();
    void ComboLRFChange();
    void edEmpresaExit();       // the entity look-up
    void btnEntidadeClick();
    void RzBitBtn1Click();      // folder dialog
    void CheckBoxTXTClick();
    void marcaArquivo(int indice, bool marcado);
    ResultadoExecucao BtnConfirmaClick();
    // True when the window must close.
    bool BtnFecharClick();
    // The window is asked to close (its X, the main window's "Sair" or X):
    // true when it may close now. During a run the clerk is asked whether
    // to cancel it; if so, the window closes when the run has stopped.
    bool pedeFechamento();
    bool fechaAoTerminar() const { return m_fechaAoTerminar; }
    void filtraLog(const QString& status, const QString& arquivo);
    void ComboMesChange();
    void carregaHistorico();
    // Rows of the history list: two to compare (the older is the first
    // side), one to mark as sent.
    void comparaHistorico(const QList<int>& linhas);
    void marcaEnviada(const QList<int>& linhas, const QDate& data);

    bool emExecucao() const { return m_rodando || execucao.EmExecucao(); }
    bool podeFechar() const { return !emExecucao(); }
    // Folder of the files of the last run that finished; empty when none.
    QString pastaResultado() const;
    // Where the last finished run left its archive (or its files, without
    // one), for the bottom of the window; empty before any.
    QString ondeFicou() const;
    ParametrosExecucao parametros() const;
    static QString marcadorSql();  // the file that shows the SQL tab

    // Minimum time between two event-loop passes during a run.
    int intervaloEventosMs = 40;

    // ObservadorGeracao
    void arquivoIniciado(const ResultadoArquivo& linha, int parte, int totalPartes) override;
    void consultaAberta(const QString& eco, int registros) override;
    void registroFeito(int feitos, int total) override;
    void arquivoFinalizado(const ResultadoArquivo& linha) override;
    void erroRegistrado(const EntradaLog& entrada, const QString& contador) override;
    void rotulos(const QString& arquivoAtual, const QString& registroAtual) override;
    void processaEventos() override;

private:
    // True when an entity was chosen.
    bool abreLocalizaEmpresa();
    void mostraErro(const std::exception& e);
    void repinta(int partes);

    VisaoGerador& m_visao;
    bool m_procurando = false;   // a look-up is open: leaving the edit again does nothing
    QString m_semEscolha;        // number whose look-up was closed without a choice
    bool m_rodando = false;
    bool m_fechaAoTerminar = false;
    bool m_perguntando = false;
    bool m_forcaEventos = false;
    int m_pendente = 0;          // parts to mirror at the next event-loop pass
    QElapsedTimer m_relogio;
    QString m_pastaResultado;
};
