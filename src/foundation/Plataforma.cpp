/*
 * Wraps the few operating-system calls the program needs, with one definition of each function for
 * Windows and one for other systems, chosen at compile time. The file functions hand back
 * C-library descriptors and report failure as -1 or false with errno set, on Windows too, so
 * callers read the reason the same way everywhere. A durable write runs CriaArquivoUnico or
 * CriaArquivo, then GravaTudo, Sincroniza and Fecha, then Renomeia over the target and
 * SincronizaPasta on its folder. On Windows paths are given native separators and passed as wide
 * strings; elsewhere they go through Qt's file-name encoding. The functions share no state.
 */
#include "foundation/Plataforma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>

#ifdef _WIN32
#include <QRandomGenerator>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Plataforma {

#ifdef _WIN32

namespace {

// Reinterprets the UTF-16 buffer as wchar_t, which is 16 bits on Windows; the pointer lives only
// as long as the string, so callers use it within one full expression, as in
// _wopen(largo(nativo(x)), ...).
const wchar_t* largo(const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); }

QString nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

// The C library's code for a Windows error, so the reason reads the same.
int errnoDe(DWORD erro) {
    // Windows codes not listed here all become EIO, so errno always holds some value a caller can
    // word.
    switch (erro) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
    }
}

}  // namespace

QString PastaExecutavel() {
    // With an application object Qt already knows the folder; without one the running module's
    // path is asked for instead.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    wchar_t nome[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, nome, DWORD(std::size(nome)));
    // GetModuleFileNameW returns the buffer's size when the name was cut short, so a result that
    // fills the buffer counts as unknown and gives an empty string.
    if (n == 0 || n >= std::size(nome)) return {};
    // absolutePath drops the file name, so C:\App\prog.exe becomes C:/App.
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(nome, int(n)))).absolutePath();
}

bool EhTerminal(std::FILE* fluxo) { return _isatty(_fileno(fluxo)) != 0; }

QString UsuarioDoSistema() {
    wchar_t nome[257];
    DWORD n = DWORD(std::size(nome));
    // On success n counts the terminating null, so n - 1 characters are taken; n > 1 rejects an
    // empty name and falls back to the environment.
    if (GetUserNameW(nome, &n) && n > 1) return QString::fromWCharArray(nome, int(n - 1));
    return qEnvironmentVariable("USERNAME");
}

int CriaArquivoUnico(QString& modelo) {
    // Sixty-two letters and digits; bounded(62) picks an index from 0 to 61, so the array's
    // terminating null is never chosen.
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Same rule as mkstemp: a template without the six-X suffix fails with EINVAL.
    if (!modelo.endsWith(QStringLiteral("XXXXXX"))) {
        errno = EINVAL;
        return -1;
    }
    const QString base = modelo.chopped(6);
    // Up to 100 random names are tried; only a name that already exists leads to another try, and
    // any other failure is returned at once with errno from _wopen.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QString nome = base;
        for (int i = 0; i < 6; ++i) nome += QLatin1Char(letras[QRandomGenerator::global()->bounded(62)]);
        // _O_EXCL makes creation fail when the name exists, so two writers never get the same
        // file; _O_NOINHERIT keeps the descriptor out of child processes.
        const int fd = _wopen(largo(nativo(nome)), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                              _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            modelo = nome;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

int AbreParaGravar(const QString& caminho) { return _wopen(largo(nativo(caminho)), _O_RDWR | _O_BINARY); }

int CriaArquivo(const QString& caminho) {
    return _wopen(largo(nativo(caminho)), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool GravaTudo(int fd, const char* dados, qsizetype tamanho) {
    while (tamanho > 0) {
        // _write takes an unsigned count, so at most 1 GiB goes per call: 3 GiB is written in
        // three calls.
        const unsigned parte = unsigned(std::min<qsizetype>(tamanho, qsizetype(1) << 30));
        const int n = _write(fd, dados, parte);
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

int Sincroniza(int fd) { return _commit(fd); }

int Fecha(int fd) { return _close(fd); }

int Remove(const QString& caminho) { return _wunlink(largo(nativo(caminho))); }

int Renomeia(const QString& origem, const QString& destino) {
    // rename() refuses an existing destination on Windows.
    if (MoveFileExW(largo(nativo(origem)), largo(nativo(destino)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    // Translated so callers read the reason from errno as after the C-library calls.
    errno = errnoDe(GetLastError());
    return -1;
}

void SincronizaPasta(const QString&) {}

bool ProcessoVivo(qint64 pid) {
    // SYNCHRONIZE is the only access the zero-length wait needs.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    // ERROR_INVALID_PARAMETER means no process has that id; any other failure, such as access
    // denied, leaves it unknown, and unknown counts as alive.
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    // A process that has ended is signaled, so a wait of 0 ms that times out means it is still
    // running.
    const bool vivo = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return vivo;
}

#else

namespace {

QByteArray nomeSistema(const QString& caminho) { return QFile::encodeName(caminho); }

}  // namespace

QString PastaExecutavel() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    // section(..., 0, -2) keeps everything before the last slash: /opt/app/bin/prog gives
    // /opt/app/bin. Other systems without an application object get an empty string.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
#else
    return QString();
#endif
}

bool EhTerminal(std::FILE* fluxo) { return isatty(fileno(fluxo)) != 0; }

QString UsuarioDoSistema() {
    // Looks up the effective user id, so the name is that of the user the process runs as; no
    // password entry gives an empty string.
    if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

int CriaArquivoUnico(QString& modelo) {
    QByteArray nome = nomeSistema(modelo);
    // mkostemp replaces the six X's in place inside nome's buffer and fails with EINVAL without
    // them; O_CLOEXEC closes the descriptor in programs started by exec.
    const int fd = ::mkostemp(nome.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp makes it private; the file gets the usual permissions instead
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(fd, 0666 & ~mascara);
    // The template now holds the name actually created.
    modelo = QFile::decodeName(nome);
    return fd;
}

int AbreParaGravar(const QString& caminho) { return ::open(nomeSistema(caminho).constData(), O_RDWR); }

int CriaArquivo(const QString& caminho) {
    // 0644 is narrowed further by the process's umask.
    return ::open(nomeSistema(caminho).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool GravaTudo(int fd, const char* dados, qsizetype tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, size_t(tamanho));
        if (n < 0) {
            // A write interrupted by a signal before writing anything is retried.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

int Sincroniza(int fd) { return ::fsync(fd); }

int Fecha(int fd) { return ::close(fd); }

int Remove(const QString& caminho) { return ::unlink(nomeSistema(caminho).constData()); }

int Renomeia(const QString& origem, const QString& destino) {
    return ::rename(nomeSistema(origem).constData(), nomeSistema(destino).constData());
}

void SincronizaPasta(const QString& pasta) {
    const int fd = ::open(nomeSistema(pasta).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is skipped without any report.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ProcessoVivo(qint64 pid) {
    // A kill with 0 or a negative id addresses process groups, so such an id cannot be told and
    // counts as alive.
    if (pid <= 0) return true;
    // Signal 0 only checks that the process exists; EPERM means it exists but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

#endif

void DevolveMemoriaLivre() {
#ifdef __GLIBC__
    // Argument 0 keeps no padding at the top of the heap; other C libraries get no call.
    malloc_trim(0);
#endif
}

}  // namespace Plataforma
