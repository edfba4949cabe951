#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/ArquivoGuardado.h"
#include "engine/Comparacao.h"

enum class TipoGeracao;
class Execucao;
class Mensageiro;

// What is kept beside each copy of an archive in the history
// (HISTORICO/<type folder>/<month or year>/ in the year's data folder).
struct Manifesto {
    QString id;              // generation date and time: 20250405-143012
    TipoGeracao tipo{};
    QString municipio;       // TCE code as in the archive name: 01338
    int entidade = 0;
    QString mes;             // 01..12; empty outside the monthly follow-up
    QString exercicio;
    QString periodicidade;   // LRF choice of the planning instruments; empty otherwise
    QString remessa;         // archive name the court receives
    QDateTime geradaEm;
    QString usuario;         // system user who ran it
    int erros = 0;
    int advertencias = 0;
    QList<ArquivoGuardado> arquivos;
    QDate enviadaEm;         // null until marked as sent

    QString caminhoZip;      // native path of the kept copy (not stored)
    QString caminhoManifesto;

    bool enviada() const { return enviadaEm.isValid(); }
    // Month for the monthly follow-up, year for the others.
    QString periodo() const { return mes.isEmpty() ? exercicio : mes; }
    int linhas() const;
};

// Outcome of keeping the archive of a run.
struct ResultadoHistorico {
    bool guardada = false;
    Manifesto manifesto;   // of the kept copy
    QString falha;         // why it could not be kept
    QString diferencas;    // how it differs from the last one sent
};

// Folder name of a type in the history: INSTR_PLAN, INCL_PROG, ACOMP_MENS.
QString PastaTipoHistorico(TipoGeracao tipo);
// Native path of the history in the year's data folder, ending in '/'.
// Throws ErroArquivo when the data folder cannot be told.
QString PastaHistorico();

// Kept archives of a type and period (all when tipo is empty or periodo
// is empty), oldest first. `ilegiveis` receives the manifests that could
// not be read (damaged, truncated, not a file), which are left out.
QList<Manifesto> ListaHistorico(std::optional<TipoGeracao> tipo = std::nullopt, const QString& periodo = {},
                                QStringList* ilegiveis = nullptr);

// Keeps a copy of an archive with its manifest (id, paths and file list
// are filled here), then removes the oldest unsent copies of the same
// municipality and entity over the limit. Throws ErroArquivo on failure,
// leaving nothing half written.
// `arquivos`, when given, describes every file of the archive in its order
// (as CompactaZip hands it over): the archive is then not read back.
Manifesto GuardaCopia(const QString& arquivoZip, Manifesto dados, int limiteNaoEnviadas,
                      const QList<ArquivoGuardado>* arquivos = nullptr);

// Rewrites the manifest with the date it was sent (not before the day it
// was generated). Throws Erro; a failed write leaves the manifest as it was.
void MarcaEnviada(Manifesto& m, const QDate& data);

// The last one sent of the same type, period, municipality and entity,
// other than m itself.
std::optional<Manifesto> UltimaEnviada(const Manifesto& m);

// "12 linhas diferentes da remessa enviada em 05/04/2025: EMP 3, OPS 9"
QString ResumoDiferencas(const Comparacao& c, const QDate& enviadaEm);

// Keeps the archive of the run just finished and compares it with the
// last one sent. Never throws: a copy that cannot be kept is reported
// through the run's messages and in the result.
ResultadoHistorico GuardaRemessa(const Execucao& e, Mensageiro& mensagens, TipoGeracao tipo);

// "dd/MM/yyyy hh:mm:ss" of the generation.
QString DataHoraGeracao(const Manifesto& m);
