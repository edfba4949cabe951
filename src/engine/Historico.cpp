/*
 * Keeps each generated archive in a history folder, with a JSON manifest beside it, and answers
 * what is kept, what was sent and how a new run differs from the last one sent. GuardaRemessa
 * builds a manifest from the finished run and hands it to GuardaCopia, which reserves a unique
 * name, copies the archive, writes the manifest and prunes old unsent copies. It then uses
 * UltimaEnviada and ComparaZips to describe the differences. The files on disk are the only shared
 * state: listing reads them back, skips copies whose archive is gone and reports manifests it
 * cannot read.
 */
#include "engine/Historico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "engine/Compactacao.h"
#include "engine/Execucao.h"
#include "engine/ListasArquivos.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/Erros.h"
#include "foundation/GravacaoSegura.h"
#include "foundation/Ini.h"
#include "foundation/Plataforma.h"

namespace {

const QString kData = QStringLiteral("yyyy-MM-dd");
// 4 << 20 is 4 MiB; a larger .json is reported as unreadable, and no read takes more than this.
constexpr qint64 kMaxBytesManifesto = 4 << 20;
const QString kDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Turns a folder name back into its type; an unknown name returns false and leaves tipo untouched,
// which is how deJson rejects a manifest.
bool tipoDaPasta(const QString& nome, TipoGeracao& tipo) {
    for (TipoGeracao t : {TipoGeracao::Planejamento, TipoGeracao::Inclusao, TipoGeracao::Mensal})
        if (PastaTipoHistorico(t) == nome) {
            tipo = t;
            return true;
        }
    return false;
}

// The first non-blank of USER, USERNAME and LOGNAME wins; the platform is asked only when all
// three are blank.
QString usuarioDoSistema() {
    for (const char* v : {"USER", "USERNAME", "LOGNAME"}) {
        const QString u = qEnvironmentVariable(v).trimmed();
        if (!u.isEmpty()) return u;
    }
    return Plataforma::UsuarioDoSistema();
}

// The keys here must match the ones deJson reads. An unsent copy stores enviadaEm as JSON null, so
// reading it back leaves the date invalid.
QJsonObject paraJson(const Manifesto& m) {
    QJsonArray arquivos;
    for (const ArquivoGuardado& a : m.arquivos)
        arquivos.append(QJsonObject{{"nome", a.nome}, {"linhas", a.linhas}, {"sha256", a.sha256}});
    return QJsonObject{
        {"id", m.id},
        {"tipo", PastaTipoHistorico(m.tipo)},
        {"municipio", m.municipio},
        {"entidade", m.entidade},
        {"mes", m.mes},
        {"exercicio", m.exercicio},
        {"periodicidade", m.periodicidade},
        {"remessa", m.remessa},
        {"geradaEm", m.geradaEm.toString(kDataHora)},
        {"usuario", m.usuario},
        {"erros", m.erros},
        {"advertencias", m.advertencias},
        {"arquivos", arquivos},
        {"enviadaEm", m.enviada() ? QJsonValue(m.enviadaEm.toString(kData)) : QJsonValue()},
    };
}

// Missing fields fall back to empty strings or zero. Only an unknown tipo, an empty id or an
// unparseable geradaEm reject the manifest. The paths are not stored; listaPasta fills them in.
std::optional<Manifesto> deJson(const QJsonObject& o) {
    Manifesto m;
    if (!tipoDaPasta(o.value("tipo").toString(), m.tipo)) return std::nullopt;
    m.id = o.value("id").toString();
    m.municipio = o.value("municipio").toString();
    m.entidade = o.value("entidade").toInt();
    m.mes = o.value("mes").toString();
    m.exercicio = o.value("exercicio").toString();
    m.periodicidade = o.value("periodicidade").toString();
    m.remessa = o.value("remessa").toString();
    m.geradaEm = QDateTime::fromString(o.value("geradaEm").toString(), kDataHora);
    m.usuario = o.value("usuario").toString();
    m.erros = o.value("erros").toInt();
    m.advertencias = o.value("advertencias").toInt();
    for (const QJsonValue& v : o.value("arquivos").toArray()) {
        const QJsonObject a = v.toObject();
        m.arquivos.append({a.value("nome").toString(), a.value("linhas").toInt(), a.value("sha256").toString()});
    }
    // A null or absent enviadaEm keeps the date invalid, so the copy counts as unsent.
    if (o.value("enviadaEm").isString()) m.enviadaEm = QDate::fromString(o.value("enviadaEm").toString(), kData);
    if (m.id.isEmpty() || !m.geradaEm.isValid()) return std::nullopt;
    return m;
}

// Written, flushed and renamed over the old one: a manifest is never half
// there, and a failed write leaves the old one as it was.
void gravaManifesto(const Manifesto& m) {
    GravaArquivoSeguro(m.caminhoManifesto, QJsonDocument(paraJson(m)).toJson(QJsonDocument::Indented));
}

// The copy of an archive, written as every file of the program is.
void copiaSegura(const QString& origem, const QString& destino) {
    // The copy is read in 1 MiB pieces. An empty read ends the loop both at the end and on an
    // error, so the error is checked afterwards and thrown before conclui.
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível ler ") + CaminhoExibido(origem) + QStringLiteral(": ") +
                          f.errorString());
    GravadorArquivo g(destino);
    QByteArray pedaco;
    while (!(pedaco = f.read(1 << 20)).isEmpty()) g.grava(pedaco);
    if (f.error() != QFileDevice::NoError)
        throw ErroArquivo(QStringLiteral("Não foi possível ler ") + CaminhoExibido(origem) + QStringLiteral(": ") +
                          f.errorString());
    g.conclui();
}

QList<Manifesto> listaPasta(const QString& pasta, QStringList* ilegiveis = nullptr) {
    QList<Manifesto> r;
    const QDir dir(pasta);
    // QDir::System also lists entries such as broken links. They then fail the isFile checks and
    // are reported rather than passed over unseen.
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::System, QDir::Name)) {
        // a manifest is a small regular file; anything else is not one
        // what cannot be read as a manifest is named, never silently passed over
        auto ilegivel = [&] {
            if (ilegiveis) ilegiveis->append(CaminhoExibido(fi.absoluteFilePath()));
        };
        if (!fi.isFile() || !QFileInfo(fi.canonicalFilePath()).isFile() || fi.size() > kMaxBytesManifesto) {
            ilegivel();
            continue;
        }
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            ilegivel();
            continue;
        }
        // An invalid JSON text gives an empty object, which deJson rejects because it has no tipo.
        const QJsonDocument doc = QJsonDocument::fromJson(f.read(kMaxBytesManifesto));
        std::optional<Manifesto> m = deJson(doc.object());
        if (!m) {
            ilegivel();
            continue;
        }
        m->caminhoManifesto = fi.absoluteFilePath();
        // The archive shares the manifest's base name: X_20250405-143012.json pairs with
        // X_20250405-143012.ZIP.
        m->caminhoZip = dir.filePath(fi.completeBaseName() + QStringLiteral(".ZIP"));
        // a manifest whose archive is gone describes nothing
        if (QFileInfo(m->caminhoZip).isFile()) r.append(*m);
    }
    return r;
}

// Orders by generation time, then by id, so two copies made in the same second still have a fixed
// order.
bool maisAntiga(const Manifesto& a, const Manifesto& b) {
    if (a.geradaEm != b.geradaEm) return a.geradaEm < b.geradaEm;
    return a.id < b.id;
}

// Only the new copy's own folder (same type and period) is scanned, and only unsent copies of its
// municipality and entity count. With limite 3 and five such copies, i runs 0 and 1: the two
// oldest go, and the new copy is skipped even if it falls among them.
void aplicaLimite(const Manifesto& nova, int limite) {
    QList<Manifesto> naoEnviadas;
    for (const Manifesto& m : listaPasta(QFileInfo(nova.caminhoManifesto).absolutePath()))
        if (!m.enviada() && m.municipio == nova.municipio && m.entidade == nova.entidade) naoEnviadas.append(m);
    std::sort(naoEnviadas.begin(), naoEnviadas.end(), maisAntiga);
    for (qsizetype i = 0; i + limite < naoEnviadas.size(); ++i) {
        const Manifesto& m = naoEnviadas.at(i);
        if (m.id == nova.id) continue;
        // the archive first: a manifest left alone would still be listed
        if (QFile::remove(m.caminhoZip)) QFile::remove(m.caminhoManifesto);
    }
}

// Each CSV file of the archive with its lines and digest, read back from it
// a piece at a time: a large file is never held whole.
void leArquivos(const QString& arquivoZip, Manifesto& m) {
    // Each new CSV name first closes the previous entry by storing its line count and digest. The
    // final call after the walk closes the last entry.
    std::unique_ptr<ResumoArquivo> resumo;
    auto fecha = [&] {
        if (!resumo) return;
        m.arquivos.last().linhas = resumo->linhas();
        m.arquivos.last().sha256 = resumo->sha256();
    };
    PercorreCsvDoZip(
        arquivoZip,
        [&](const QString& nome) {
            fecha();
            m.arquivos.append({nome, 0, QString()});
            resumo = std::make_unique<ResumoArquivo>();
        },
        [&](QByteArrayView pedaco) { resumo->acrescenta(pedaco); });
    fecha();
}

}  // namespace

// Total lines over every kept CSV file.
int Manifesto::linhas() const {
    int n = 0;
    for (const ArquivoGuardado& a : arquivos) n += a.linhas;
    return n;
}

// Mensal, and any value not named here, map to ACOMP_MENS.
QString PastaTipoHistorico(TipoGeracao tipo) {
    switch (tipo) {
        case TipoGeracao::Planejamento: return QStringLiteral("INSTR_PLAN");
        case TipoGeracao::Inclusao: return QStringLiteral("INCL_PROG");
        case TipoGeracao::Mensal: break;
    }
    return QStringLiteral("ACOMP_MENS");
}

// A data folder with no trailing '/' gets one before HISTORICO/ is appended.
QString PastaHistorico() {
    const QString d = RetornaCaminho(QStringLiteral("D"));
    if (d.isEmpty()) throw ErroArquivo(QStringLiteral("Pasta de dados do exercício não configurada."));
    QString pasta = CaminhoNativo(d);
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta + QStringLiteral("HISTORICO/");
}

// With a periodo given, only that subfolder of each type is read, and a missing folder adds
// nothing. The result is sorted oldest first across all types.
QList<Manifesto> ListaHistorico(std::optional<TipoGeracao> tipo, const QString& periodo, QStringList* ilegiveis) {
    QList<Manifesto> r;
    const QDir raiz(PastaHistorico());
    for (TipoGeracao t : {TipoGeracao::Planejamento, TipoGeracao::Inclusao, TipoGeracao::Mensal}) {
        if (tipo && *tipo != t) continue;
        const QDir dirTipo(raiz.filePath(PastaTipoHistorico(t)));
        const QStringList periodos = periodo.isEmpty() ? dirTipo.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                                       : QStringList{periodo};
        for (const QString& p : periodos) r += listaPasta(dirTipo.filePath(p), ilegiveis);
    }
    std::sort(r.begin(), r.end(), maisAntiga);
    return r;
}

Manifesto GuardaCopia(const QString& arquivoZip, Manifesto m, int limiteNaoEnviadas, const QList<ArquivoGuardado>* arquivos) {
    const QString pasta = PastaHistorico() + PastaTipoHistorico(m.tipo) + QLatin1Char('/') + m.periodo() + QLatin1Char('/');
    if (!QDir().mkpath(pasta))
        throw ErroArquivo(QStringLiteral("Não foi possível criar a pasta ") + CaminhoExibido(pasta));

    // Any file list in dados is discarded. A given list is filtered to .csv names without regard
    // to case; otherwise the archive is read back.
    m.arquivos.clear();
    if (arquivos) {
        // the CSV files only, as they are read back
        for (const ArquivoGuardado& a : *arquivos)
            if (a.nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) m.arquivos.append(a);
    } else {
        leArquivos(arquivoZip, m);
    }

    // What a run killed half way left: its temporaries, and copies whose
    // manifest never came (an hour is far more than any run takes between
    // the two).
    LimpaTemporarios(pasta);
    // Only archives older than an hour with no manifest are removed. A newer one may be another
    // run's reservation whose manifest is not written yet.
    const QDateTime umaHora = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& zip : QDir(pasta).entryInfoList({QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name)) {
        if (zip.lastModified() > umaHora) continue;
        if (!QFileInfo::exists(zip.dir().filePath(zip.completeBaseName() + QStringLiteral(".json")))) QFile::remove(zip.filePath());
    }

    // The name is reserved by creating it, never by looking first: two runs
    // in the same second (or on two machines sharing the folder) each get
    // one of their own.
    const QString base = QFileInfo(m.remessa).completeBaseName();
    const QString carimbo = m.geradaEm.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first try uses the timestamp alone, later tries add -n (20250405-143012-2, -3 and so
    // on). A taken manifest name is skipped. A NewOnly open that fails on an existing archive
    // tries the next number, up to 1000. Any other failure throws.
    for (int n = 1;; ++n) {
        m.id = n == 1 ? carimbo : carimbo + QLatin1Char('-') + QString::number(n);
        m.caminhoZip = pasta + base + QLatin1Char('_') + m.id + QStringLiteral(".ZIP");
        m.caminhoManifesto = pasta + base + QLatin1Char('_') + m.id + QStringLiteral(".json");
        if (QFileInfo::exists(m.caminhoManifesto)) continue;
        QFile reserva(m.caminhoZip);
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (QFileInfo::exists(m.caminhoZip) && n < 1000) continue;
        throw ErroArquivo(QStringLiteral("Não foi possível criar ") + CaminhoExibido(m.caminhoZip) +
                          QStringLiteral(": ") + reserva.errorString());
    }
    // On any failure the reserved archive is removed, so no copy without a manifest is left
    // behind.
    try {
        copiaSegura(arquivoZip, m.caminhoZip);
        gravaManifesto(m);
    } catch (...) {
        QFile::remove(m.caminhoZip);
        throw;
    }
    // Pruning comes after the manifest is written, so the new copy counts toward the limit but is
    // never removed.
    aplicaLimite(m, limiteNaoEnviadas);
    return m;
}

// The send date may fall on the generation day but not before it. The manifest is written from a
// copy, and m changes only after the write succeeds.
void MarcaEnviada(Manifesto& m, const QDate& data) {
    if (!data.isValid() || data < m.geradaEm.date())
        throw Erro(QStringLiteral("A data de envio %1 é anterior à geração da remessa (%2).")
                       .arg(data.toString(QStringLiteral("dd/MM/yyyy")), DataHoraGeracao(m)));
    Manifesto novo = m;
    novo.enviadaEm = data;
    gravaManifesto(novo);
    m = novo;
}

// Picks the latest send date. On a tie, !maisAntiga prefers the later generated copy, and since
// the list comes oldest first, ties end on the newest.
std::optional<Manifesto> UltimaEnviada(const Manifesto& m) {
    std::optional<Manifesto> r;
    for (const Manifesto& o : ListaHistorico(m.tipo, m.periodo())) {
        if (!o.enviada() || o.id == m.id || o.municipio != m.municipio || o.entidade != m.entidade) continue;
        if (!r || o.enviadaEm > r->enviadaEm || (o.enviadaEm == r->enviadaEm && !maisAntiga(o, *r))) r = o;
    }
    return r;
}

// Equal archives give a single sentence; otherwise the count of differing lines and the per-file
// breakdown from Comparacao follow the date.
QString ResumoDiferencas(const Comparacao& c, const QDate& enviadaEm) {
    const QString data = enviadaEm.toString(QStringLiteral("dd/MM/yyyy"));
    if (c.iguais()) return QStringLiteral("Nenhuma diferença da remessa enviada em ") + data + QLatin1Char('.');
    return QuantasLinhas(c.diferencas()) + QStringLiteral(" da remessa enviada em ") + data + QStringLiteral(": ") + c.porArquivo();
}

QString DataHoraGeracao(const Manifesto& m) { return m.geradaEm.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// Two separate catches: a copy that cannot be kept is shown to the user and returned with guardada
// false, while a failed comparison only sets the diferencas text.
ResultadoHistorico GuardaRemessa(const Execucao& g, Mensageiro& mensagens, TipoGeracao tipo) {
    ResultadoHistorico r;
    const ContextoGeracao& c = g.Contexto;
    Manifesto m;
    m.tipo = tipo;
    m.municipio = c.CodMunicipio;
    m.entidade = c.CodEntidade;
    // The month is left empty outside the monthly run, so periodo() files those runs under the
    // year.
    m.mes = tipo == TipoGeracao::Mensal ? c.MesReferencia : QString();
    m.exercicio = c.Exercicio;
    // Option 1 is semestral and any other positive value is not; 0 leaves periodicidade empty.
    if (tipo == TipoGeracao::Planejamento && c.OpcaoSemestralidade > 0)
        m.periodicidade = c.OpcaoSemestralidade == 1 ? QStringLiteral("1 - SEMESTRAL") : QStringLiteral("2 - NÃO SEMESTRAL");
    m.remessa = QFileInfo(g.ArquivoZip()).fileName();
    m.geradaEm = QDateTime::currentDateTime();
    m.usuario = usuarioDoSistema();
    m.erros = c.ErrosRemessa;
    // Warnings are log entries beyond the errors, floored at 0 (for example 3 entries and 5 errors
    // give 0).
    m.advertencias = std::max(0, g.Log.total() - c.ErrosRemessa);
    try {
        // When the run already holds the archive's file list, it is passed on and the archive is
        // not read back.
        const std::optional<QList<ArquivoGuardado>>& conteudo = g.ConteudoZip();
        r.manifesto = GuardaCopia(g.ArquivoZip(), m, LimiteCopiasHistorico(), conteudo ? &*conteudo : nullptr);
        r.guardada = true;
    } catch (const std::exception& e) {
        // The text of Erro is preferred; other exceptions fall back to what(), read as local 8-bit
        // text.
        const Erro* erro = dynamic_cast<const Erro*>(&e);
        r.falha = erro ? erro->texto() : QString::fromLocal8Bit(e.what());
        mensagens.mostra(QStringLiteral("Atenção"),
                         QStringLiteral("Os arquivos foram gerados, mas a cópia da remessa não foi guardada no histórico: ") + r.falha,
                         Icone::Aviso);
        return r;
    }
    try {
        const std::optional<Manifesto> enviada = UltimaEnviada(r.manifesto);
        if (!enviada) {
            r.diferencas = tipo == TipoGeracao::Mensal ? QStringLiteral("Nenhuma remessa deste mês marcada como enviada.")
                                                       : QStringLiteral("Nenhuma remessa deste exercício marcada como enviada.");
        } else {
            r.diferencas = ResumoDiferencas(ComparaZips(enviada->caminhoZip, r.manifesto.caminhoZip), enviada->enviadaEm);
        }
    } catch (const std::exception& e) {
        const Erro* erro = dynamic_cast<const Erro*>(&e);
        r.diferencas = QStringLiteral("Não foi possível comparar com a remessa enviada: ") +
                       (erro ? erro->texto() : QString::fromLocal8Bit(e.what()));
    }
    return r;
}
