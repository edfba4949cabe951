#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariantList>
#include <future>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Compactacao.h"
#include "engine/ContextoGeracao.h"
#include "engine/Layout.h"
#include "engine/ListasArquivos.h"
#include "engine/LogValidacao.h"
#include "engine/Observador.h"
#include "foundation/DM.h"
#include "foundation/GravacaoSegura.h"

class Gerador;
using FuncaoGerador = void (*)(Gerador&);

// What a file generator is handed: the run context it reads, the current
// output file and its record loop, and the validation log. The run itself
// (validation, packing, history) is the run driver's, out of reach here.
class Gerador {
public:
    Gerador(DM& dm, Mensageiro& mensagens);
    ~Gerador();

    DM& dm;
    Mensageiro& mensagens;
    ContextoGeracao Contexto;
    LogValidacao Log;
    QList<ResultadoArquivo> LstArqs;     // one row per file of the run
    // The files this run writes (every monthly file until told otherwise).
    SelecaoArquivos Arquivos;
    bool Zipar = true;                   // "Zipar Arquivos Gerados?"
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

    // CSV files this run wrote, in the order they were finished.
    const QStringList& ArquivosGerados() const { return m_arquivosGerados; }
    // The folder the run writes to, as a path of this system.
    QString PastaSaidaNativa() const;

private:
    friend class Execucao;

    // Forgets the last run's files and error counts.
    void reinicia();
    // The file list starts empty; totalPartes files are to come.
    void iniciaArquivos(int totalPartes);
    void abandonaArquivo();
    // Syncs the files written for the archive that are still in the folder
    // (the archive was not written, or the run stopped before it); best
    // effort, at the run's end.
    void sincronizaRestantes();
    // The shared work tables let go once a generator returns: a month's
    // largest results would otherwise stay held until some later file
    // happened to reuse their table.
    void liberaTabelasDeTrabalho();
    void descarregaBuffer();
    // The finished files' deflate, waited for.
    QList<ArquivoComprimido> compressoes();

    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> m_estados;
    ObservadorGeracao m_nenhum;
    ObservadorGeracao* m_observador = &m_nenhum;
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
