#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/ArquivoGuardado.h"
#include "engine/Consistencia.h"
#include "engine/Gerador.h"
#include "engine/Historico.h"
#include "engine/ListasArquivos.h"

// The choices of one run, as the window or the command line collected them.
struct ParametrosExecucao {
    int tipo = 2;          // position in the type list; -1 none
    int municipio = -1;    // position in the municipality list
    QString entidade;      // entity number as typed
    int mes = -1;          // 0 = January; -1 none
    int lrf = -1;          // 0 "1 - SEMESTRAL", 1 "2 - NÃO SEMESTRAL"; -1 none
    QString pasta;         // output folder
    bool zipar = true;
    bool semLicitacao = false;
    // The check-list of the type; none given: every file of the type.
    SelecaoArquivos arquivos;
};

// Cancelada: stopped by the user; the finished files stay, nothing is packed.
enum class ResultadoExecucao { Sucesso, ComAdvertencias, ComErros, Recusada, Falha, Ocupado, Cancelada };

// The control a refused run points the user to.
enum class FocoRecusa { Nenhum, Tipo, Municipio, Pasta, DialogoPasta, Mes, Entidade, Lrf, Arquivos };

// One run from start to finish: validation, output folder, log, the
// reference-data upgrade, the type's generators on the file writer, the
// check of what they wrote, the archive and its copy in the history.
class Execucao {
    Gerador m_gerador;  // first: the references below are into it

public:
    Execucao(DM& dm, Mensageiro& mensagens);

    // The writer the generators are handed; what the last run wrote is
    // read through it.
    Gerador& gerador() { return m_gerador; }
    const Gerador& gerador() const { return m_gerador; }
    ContextoGeracao& Contexto;
    LogValidacao& Log;
    QList<ResultadoArquivo>& LstArqs;

    // Written files read back against the court's layouts at the end of a
    // run; off only for runs of generators that write no court layout.
    bool VerificaLeiaute = true;
    // ...and against the court's rules across lines, files and months.
    bool VerificaConsistencia = true;

    void defineObservador(ObservadorGeracao* observador) { m_gerador.defineObservador(observador); }

    bool EmExecucao() const { return m_emExecucao; }
    ResultadoExecucao Executa(const ParametrosExecucao& parametros);
    FocoRecusa Foco() const { return m_foco; }
    // Cancel during a run: the file being written is finished and no
    // further file is started; the run goes on to packing and its outcome.
    void Cancela();
    // Archive written by the last run (native path), empty when none.
    const QString& ArquivoZip() const { return m_arquivoZip; }
    // The copy of that archive kept in the history, and how it differs
    // from the last one sent.
    const ResultadoHistorico& Historico() const { return m_historico; }
    // Every file of that archive with its lines and digest, known while
    // it was written; empty when any file had to be compressed from disk.
    const std::optional<QList<ArquivoGuardado>>& ConteudoZip() const { return m_conteudoZip; }
    const QStringList& ArquivosGerados() const { return m_gerador.ArquivosGerados(); }
    QString PastaSaidaNativa() const { return m_gerador.PastaSaidaNativa(); }

    // Generators of a type, in the court's order.
    static const QList<FuncaoGerador>& Ordem(TipoGeracao tipo);
    // What the court checks across lines, files and months of a type.
    static std::vector<RegraDeclarada> Regras(TipoGeracao tipo);
    // Replaces the generators a type runs (tests drive the run driver with
    // generators of their own); an empty list restores the court's order.
    void defineOrdem(TipoGeracao tipo, const QList<FuncaoGerador>& geradores) { m_ordem[int(tipo)] = geradores; }

private:
    bool valida(const ParametrosExecucao& p, TipoGeracao tipo);
    void recusa(const QString& texto, FocoRecusa foco, Icone icone = Icone::Informacao, const QString& titulo = QStringLiteral("Atenção"));
    void salvaLog();
    void avisoNoLog(const QString& texto);
    bool preparaPastaSaida(const QString& pasta);
    void atualizaBase();
    bool CompactaArquivos(const QString& nome);
    // Reads the run's files back, once each, against their declared
    // layouts (each problem a warning of the log) and the court's rules
    // across lines, files and months (each break an entry at its line).
    class VerificacaoArquivos;
    // the start-of-run preparation the type declared
    void IniciaTipo(TipoGeracao tipo);

    DM& dm;
    Mensageiro& mensagens;
    bool m_emExecucao = false;
    FocoRecusa m_foco = FocoRecusa::Nenhum;
    QString m_arquivoZip;
    std::optional<QList<ArquivoGuardado>> m_conteudoZip;
    ResultadoHistorico m_historico;
    QList<FuncaoGerador> m_ordem[3];
};
