#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariantList>
#include <future>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Compactacao.h"
#include "engine/Consistencia.h"
#include "engine/ContextoGeracao.h"
#include "engine/Historico.h"
#include "engine/Layout.h"
#include "engine/ListasArquivos.h"
#include "engine/LogValidacao.h"
#include "engine/Observador.h"
#include "foundation/DM.h"
#include "foundation/GravacaoSegura.h"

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
};

// Cancelada: stopped by the user; the finished files stay, nothing is packed.
enum class ResultadoExecucao { Sucesso, ComAdvertencias, ComErros, Recusada, Falha, Ocupado, Cancelada };

// The control a refused run points the user to.
enum class FocoRecusa { Nenhum, Tipo, Municipio, Pasta, DialogoPasta, Mes, Entidade, Lrf, Arquivos };

class Gerador;
using FuncaoGerador = void (*)(Gerador&);

// What a type of generation declares to the engine: its generators in the
// court's order, its own consistency rules, and what each of its runs
// prepares before the first file (nullptr: nothing).
struct DeclaracaoTipo {
    QList<FuncaoGerador> geradores;
    std::vector<RegraDeclarada> regras;
    void (*inicio)(Gerador&) = nullptr;
};
// Called once at the program's start for each type (the type folders
// declare them); the engine itself knows no file type.
void RegistraTipo(TipoGeracao tipo, DeclaracaoTipo declaracao);

// The generation engine: run context, current output file, file list,
// validation log and the file check-lists, and the record loop every
// file generator follows.
class Gerador {
public:
    Gerador(DM& dm, Mensageiro& mensagens);
    ~Gerador();

    DM& dm;
    Mensageiro& mensagens;
    ContextoGeracao Contexto;
    LogValidacao Log;
    QList<ItemArquivo> CheckTXT;         // the visible check-list
    QList<ResultadoArquivo> LstArqs;     // one row per file of the run
    QString SqlEco;                      // what the SQL tab shows
    bool Zipar = true;                   // "Zipar Arquivos Gerados?"
    // Written files read back against the court's layouts at the end of a
    // run; off only for runs of generators that write no court layout.
    bool VerificaLeiaute = true;
    // ...and against the court's rules across lines, files and months.
    bool VerificaConsistencia = true;
    // State a type keeps for its run (the monthly bank-account codes), one
    // object per class, made when first asked for.
    template <class T>
    T& Estado() const {
        std::shared_ptr<void>& e = m_estados[std::type_index(typeid(T))];
        if (!e) e = std::make_shared<T>();
        return *static_cast<T*>(e.get());
    }

    // The separator of the run context and of every formatted field.
    void DefineSeparador(const QString& separador);

    void defineObservador(ObservadorGeracao* observador) { m_observador = observador ? observador : &m_nenhum; }
    ObservadorGeracao& observador() { return *m_observador; }

    // Check-lists
    void CarregaListaArquivos(int posicaoTipo);
    void MarcaTodos(bool marcado);  // "Marcar/Desmarcar Todos."
    // Checks only the entries whose code is listed (the others unchecked).
    // Returns the codes that are not in the list of the type.
    QStringList MarcaSomente(const QStringList& codigos);
    int ArquivosMarcados() const;

    // Record loop
    bool IniciaArquivo(const QString& rotulo);
    bool ArquivoSelecionado(const QString& numero);
    Tabela& AbreConsulta(const QString& sql, const QVariantList& parametros = {});
    Tabela& AbreConsulta(const QString& sql, Tabela& destino, const QVariantList& parametros = {});
    void GravaLinha(const QString& linha);
    void GravaRegistro(const Registro& layout, const QStringList& valores) { GravaLinha(MontaLinha(layout, valores)); }
    void GravaRegistro(const Registro& layout, std::initializer_list<ValorLinha> valores) { GravaLinha(MontaLinha(layout, valores)); }
    void ProximoRegistro();
    void GravaRegistro99();
    void FinalizaArquivo();
    void RegistraErro(const QString& campo, const QString& problema, const QString& resolver);
    void LimpaFiltros();
    static int ContaLinhas(const QString& caminho);
    bool ComprasAgrupadas();
    // Runs a statement; errors are ignored (reference-data upgrade only).
    void ExecutaSQL(const QString& sql, const QVariantList& parametros = {});
    const QString& NaoInformado() const { return Contexto.NaoInformado; }
    const QString& CodOrgao() const { return Contexto.CodOrgao; }

    // Run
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
    // CSV files the last run wrote, in the order they were finished.
    const QStringList& ArquivosGerados() const { return m_arquivosGerados; }
    // Generators of a type, in the court's order.
    static const QList<FuncaoGerador>& Ordem(TipoGeracao tipo);
    // What the court checks across lines, files and months of a type.
    static std::vector<RegraDeclarada> Regras(TipoGeracao tipo);
    // Replaces the generators a type runs (tests drive the run driver with
    // generators of their own); an empty list restores the court's order.
    void defineOrdem(TipoGeracao tipo, const QList<FuncaoGerador>& geradores) { m_ordem[int(tipo)] = geradores; }

    // The folder the run writes to, as a path of this system.
    QString PastaSaidaNativa() const;

private:
    bool valida(const ParametrosExecucao& p, TipoGeracao tipo);
    void recusa(const QString& texto, FocoRecusa foco, Icone icone = Icone::Informacao, const QString& titulo = QStringLiteral("Atenção"));
    void abandonaArquivo();
    void descarregaBuffer();
    void salvaLog();
    void avisoNoLog(const QString& texto);
    bool preparaPastaSaida(const QString& pasta);
    void atualizaBase();
    bool CompactaArquivos(const QString& nome);
    // Reads the run's files back, once each, against their declared
    // layouts (each problem a warning of the log) and the court's rules
    // across lines, files and months (each break an entry at its line).
    void VerificaArquivosGerados(TipoGeracao tipo);

    // the start-of-run preparation the type declared
    void IniciaTipo(TipoGeracao tipo);

    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> m_estados;
    ObservadorGeracao m_nenhum;
    ObservadorGeracao* m_observador = &m_nenhum;
    bool m_emExecucao = false;
    FocoRecusa m_foco = FocoRecusa::Nenhum;
    QString m_arquivoZip;
    std::optional<QList<ArquivoGuardado>> m_conteudoZip;
    ResultadoHistorico m_historico;
    QList<FuncaoGerador> m_ordem[3];
    QString m_rotuloArquivo;  // "Arquivo Atual"
    QString m_contaErros = QStringLiteral("...");  // LabContaErros: only errors change it
    int m_parte = 0;
    int m_totalPartes = 0;
    int m_registrosFeitos = 0;

    std::unique_ptr<GravadorArquivo> m_arquivo;
    QString m_caminhoFinal;
    QStringList m_arquivosGerados;
    QByteArray m_buffer;
    int m_linhasGravadas = 0;  // line ends written to the current file
    // the current file deflated on the second core as it is written, and
    // the finished ones whose deflate may still be running
    std::unique_ptr<CompressaoContinua> m_compressao;
    std::vector<std::future<ArquivoComprimido>> m_compressoes;
};
