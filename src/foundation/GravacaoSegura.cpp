#include "foundation/GravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Erros.h"

namespace {

QString nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

QByteArray nomeSistema(const QString& caminho) { return QFile::encodeName(caminho); }

[[noreturn]] void lanca(const QString& caminho, int erro) {
    throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(nativo(caminho), MotivoErroSistema(erro)));
}

bool gravaTudo(int fd, const char* dados, qsizetype tamanho, int& erro) {
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, size_t(tamanho));
        if (n < 0) {
            if (errno == EINTR) continue;
            erro = errno;
            return false;
        }
        if (n == 0) {
            erro = ENOSPC;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

// The folder entry of a rename reaches the disk only with the folder synced.
void sincronizaPasta(const QString& arquivo) {
    const int fd = ::open(nomeSistema(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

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
    default: return QStringLiteral("erro do sistema %1 (%2)").arg(erro).arg(QString::fromLocal8Bit(std::strerror(erro)));
    }
}

bool SincronizaArquivo(const QString& caminho, QString* motivo) {
    const int fd = ::open(nomeSistema(caminho).constData(), O_RDWR);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int erro = errno;
        if (fd >= 0) ::close(fd);
        if (motivo) *motivo = MotivoErroSistema(erro);
        return false;
    }
    if (::close(fd) != 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    return true;
}

bool SubstituiArquivo(const QString& origem, const QString& destino, QString* motivo) {
    if (::rename(nomeSistema(origem).constData(), nomeSistema(destino).constData()) != 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    sincronizaPasta(destino);
    return true;
}

void GravaArquivoSeguro(const QString& caminho, const QByteArray& dados) {
    GravadorArquivo g(caminho);
    g.grava(dados);
    g.conclui();
}

GravadorArquivo::GravadorArquivo(const QString& final) : m_final(final) {
    const QFileInfo info(final);
    QByteArray modelo = nomeSistema(info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    m_fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (m_fd < 0) lanca(m_final, errno);
    // mkostemp makes it private; the file gets the usual permissions instead
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(m_fd, 0666 & ~mascara);
    m_temporario = QFile::decodeName(modelo);
}

GravadorArquivo::~GravadorArquivo() { abandona(); }

void GravadorArquivo::falha(int erro) {
    abandona();
    lanca(m_final, erro);
}

void GravadorArquivo::grava(const QByteArray& dados) {
    if (m_fd < 0) lanca(m_final, EBADF);
    int erro = 0;
    if (!gravaTudo(m_fd, dados.constData(), dados.size(), erro)) falha(erro);
}

void GravadorArquivo::conclui() {
    if (m_fd < 0) lanca(m_final, EBADF);
    if (::fsync(m_fd) != 0) falha(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int erro = errno;
        ::unlink(nomeSistema(m_temporario).constData());
        lanca(m_final, erro);
    }
    QString motivo;
    if (::rename(nomeSistema(m_temporario).constData(), nomeSistema(m_final).constData()) != 0) {
        const int erro = errno;
        ::unlink(nomeSistema(m_temporario).constData());
        lanca(m_final, erro);
    }
    m_temporario.clear();
    sincronizaPasta(m_final);
}

void GravadorArquivo::abandona() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporario.isEmpty()) {
        ::unlink(nomeSistema(m_temporario).constData());
        m_temporario.clear();
    }
}

bool PastaGravavel(const QString& pasta, QString* motivo) {
    const QByteArray sonda = nomeSistema(QDir(pasta).filePath(QStringLiteral(".gravacao.%1.tmp").arg(::getpid())));
    const int fd = ::open(sonda.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (motivo) *motivo = MotivoErroSistema(errno);
        return false;
    }
    ::close(fd);
    ::unlink(sonda.constData());
    return true;
}
