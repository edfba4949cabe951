/*
 * Writes a file through a hidden temporary beside it, which replaces the target by a rename only
 * after all the data is written. GravadorArquivo creates the temporary with the process id in its
 * name; grava writes to it, and conclui optionally syncs it, closes it, renames it over the target
 * and syncs the folder. abandona, which runs on failure and in the destructor, closes and removes
 * an unfinished temporary. Failures become ErroArquivo with a Portuguese reason from
 * MotivoErroSistema, and LimpaTemporarios removes temporaries left by processes no longer running.
 */
#include "foundation/GravacaoSegura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/Erros.h"
#include "foundation/Plataforma.h"

namespace {

QString nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

// Never returns; each failure reports the target's path, not the temporary's.
[[noreturn]] void lanca(const QString& caminho, int erro) {
    throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(nativo(caminho), MotivoErroSistema(erro)));
}

// Tests stop the process where a kill would, just before its Nth rename
// (GERADOR_TESTE_PARA_NA_RENOMEACAO=N), to see what each stop leaves.
void paradaDeTeste() {
    // Both statics are set once per process; the counter is atomic and shared by conclui and
    // SubstituiArquivo, so every rename is counted.
    static const int alvo = qEnvironmentVariableIntValue("GERADOR_TESTE_PARA_NA_RENOMEACAO");
    static std::atomic<int> renomeacoes{0};
    // _Exit runs no destructors, so no GravadorArquivo cleans up, just as after a kill.
    if (alvo > 0 && ++renomeacoes == alvo) std::_Exit(137);
}

// The folder entry of a rename reaches the disk only with the folder synced.
void sincronizaPasta(const QString& arquivo) { Plataforma::SincronizaPasta(QFileInfo(arquivo).absolutePath()); }

}  // namespace

QString MotivoErroSistema(int erro) {
    switch (erro) {
    case ENOSPC: return QStringLiteral("disco cheio (não há espaço livre no dispositivo)");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("cota de disco excedida");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case EROFS: return QStringLiteral("o dispositivo só permite leitura");
    case ENOENT: return QStringLiteral("pasta ou arquivo inexistente");
    case ENOTDIR: return QStringLiteral("o caminho não é uma pasta");
    case EISDIR: return QStringLiteral("o caminho é uma pasta");
    case EIO: return QStringLiteral("erro de leitura ou gravação no dispositivo");
    case EFBIG: return QStringLiteral("arquivo grande demais");
    case EMFILE:
    case ENFILE: return QStringLiteral("arquivos abertos demais");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    // Codes not listed fall back to their number and the C library's text.
    default: return QStringLiteral("erro do sistema %1 (%2)").arg(erro).arg(QString::fromLocal8Bit(std::strerror(erro)));
    }
}

bool SincronizaArquivo(const QString& caminho, QString* motivo) {
    const int fd = Plataforma::AbreParaGravar(caminho);
    if (fd < 0 || Plataforma::Sincroniza(fd) != 0) {
        // errno is saved before Fecha can change it.
        const int erro = errno;
        if (fd >= 0) Plataforma::Fecha(fd);
        if (motivo) *motivo = MotivoErroSistema(erro);
        return false;
    }
    if (Plataforma::Fecha(fd) != 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    return true;
}

bool SubstituiArquivo(const QString& origem, const QString& destino, QString* motivo) {
    // The test stop comes before the rename, as it does in conclui.
    paradaDeTeste();
    if (Plataforma::Renomeia(origem, destino) != 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    sincronizaPasta(destino);
    return true;
}

void GravaArquivoSeguro(const QString& caminho, const QByteArray& dados) {
    // If grava or conclui throws, the destructor removes the temporary and the target is left as
    // it was.
    GravadorArquivo g(caminho);
    g.grava(dados);
    g.conclui();
}

int LimpaTemporarios(const QString& pasta) {
    // Matches "." + name + one of five extensions + "." + pid, then either "tmp" with any suffix
    // or six letters or digits, as the XXXXXX template leaves them.
    static const QRegularExpression nosso(QStringLiteral(
        "^\\..+\\.(csv|xml|zip|json|ini)\\.([0-9]+)\\.(tmp(\\..*)?|[A-Za-z0-9]{6})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const qint64 proprio = QCoreApplication::applicationPid();
    QDir dir(pasta);
    int removidos = 0;
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = nosso.match(nome);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(2).toLongLong();
        // Files of this process and of any live process are kept, since their writers may still be
        // using them.
        if (pid == proprio || Plataforma::ProcessoVivo(pid)) continue;
        if (dir.remove(nome)) ++removidos;
    }
    return removidos;
}

GravadorArquivo::GravadorArquivo(const QString& final) : m_final(final) {
    const QFileInfo info(final);
    // the writer's pid in the name: a file left by a killed run is known as such
    QString modelo = info.dir().filePath(QLatin1Char('.') + info.fileName() +
                                         QStringLiteral(".%1.XXXXXX").arg(QCoreApplication::applicationPid()));
    m_fd = Plataforma::CriaArquivoUnico(modelo);
    // On failure there is no temporary yet, so there is nothing to remove.
    if (m_fd < 0) lanca(m_final, errno);
    m_temporario = modelo;
}

GravadorArquivo::~GravadorArquivo() { abandona(); }

void GravadorArquivo::falha(int erro) {
    // abandona runs first because lanca never returns.
    abandona();
    lanca(m_final, erro);
}

void GravadorArquivo::grava(const QByteArray& dados) {
    // After conclui or abandona the descriptor is -1, so further writes throw with EBADF.
    if (m_fd < 0) lanca(m_final, EBADF);
    if (!Plataforma::GravaTudo(m_fd, dados.constData(), dados.size())) falha(errno);
}

void GravadorArquivo::conclui(bool sincroniza) {
    if (m_fd < 0) lanca(m_final, EBADF);
    if (sincroniza && Plataforma::Sincroniza(m_fd) != 0) falha(errno);
    const int fd = m_fd;
    // m_fd is cleared before the close, so the destructor never closes it a second time, even when
    // Fecha fails.
    m_fd = -1;
    if (Plataforma::Fecha(fd) != 0) {
        const int erro = errno;
        Plataforma::Remove(m_temporario);
        lanca(m_final, erro);
    }
    // The test stop falls between the close and the rename, leaving a complete temporary and an
    // untouched target.
    paradaDeTeste();
    if (Plataforma::Renomeia(m_temporario, m_final) != 0) {
        const int erro = errno;
        Plataforma::Remove(m_temporario);
        lanca(m_final, erro);
    }
    // Cleared once renamed, so abandona in the destructor removes nothing.
    m_temporario.clear();
    if (sincroniza) sincronizaPasta(m_final);
}

void GravadorArquivo::abandona() {
    if (m_fd >= 0) {
        Plataforma::Fecha(m_fd);
        m_fd = -1;
    }
    if (!m_temporario.isEmpty()) {
        Plataforma::Remove(m_temporario);
        m_temporario.clear();
    }
}

bool PastaGravavel(const QString& pasta, QString* motivo) {
    const QString sonda =
        QDir(pasta).filePath(QStringLiteral(".gravacao.%1.tmp").arg(QCoreApplication::applicationPid()));
    const int fd = Plataforma::CriaArquivo(sonda);
    if (fd < 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    Plataforma::Fecha(fd);
    // The probe only shows that a file can be created here, and it is removed at once.
    Plataforma::Remove(sonda);
    return true;
}
