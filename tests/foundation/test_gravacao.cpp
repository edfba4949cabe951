// Files the program writes on a disk that fills up or refuses them: the
// previous file stays whole, no temporary file is left, and the failure is
// reported naming the file and the reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/Compactacao.h"
#include "engine/LogValidacao.h"
#include "foundation/Erros.h"
#include "foundation/GravacaoSegura.h"
#include "foundation/Ini.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals non-empty
// expected content.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT in a void helper returns only from this helper, not from the calling test.
void escreve(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// A small file system of its own, mounted for the test (root only).
class DiscoPequeno {
public:
    // Mounts a tmpfs of the given size over the temporary directory. m_montado records success so
    // that the destructor unmounts only what was mounted.
    bool monta(const QString& tamanho) {
        m_montado = QProcess::execute(QStringLiteral("mount"),
                                      {"-t", "tmpfs", "-o", "size=" + tamanho, "tmpfs", m_dir.path()}) == 0;
        return m_montado;
    }
    // The body runs before m_dir is destroyed, so the tmpfs is unmounted before QTemporaryDir
    // removes its directory.
    ~DiscoPequeno() {
        if (m_montado) QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    QString caminho(const QString& nome) const { return m_dir.filePath(nome); }
    // Fills what is left with one file.
    void enche() const {
        // Writes f_bavail times f_bsize bytes into one file. The second statvfs confirms that no
        // free block remains before any test relies on a full disk.
        struct statvfs fs {};
        ASSERT_EQ(statvfs(QFile::encodeName(m_dir.path()).constData(), &fs), 0);
        QFile f(caminho(QStringLiteral("ENCHE.BIN")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(qint64(fs.f_bavail) * qint64(fs.f_bsize), 'x'));
        f.close();
        ASSERT_EQ(statvfs(QFile::encodeName(m_dir.path()).constData(), &fs), 0);
        ASSERT_EQ(fs.f_bavail, 0u);
    }
    QStringList arquivos() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QTemporaryDir m_dir;
    bool m_montado = false;
};

// For each writer: a 64k disk receives an earlier file and is then filled. The write must throw
// ErroArquivo with the disk-full message naming the native path, leave the earlier bytes intact,
// and leave no file other than the filler and the target.
TEST(Gravacao, UmDiscoCheioMantemOArquivoAnterior) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::function<void(const QString&)> grava;
    } casos[] = {
        {"log de validação", "LOG_ERROS.XML",
         [](const QString& c) {
             // past a megabyte: the disk fills while the log is still being written
             LogValidacao log;
             for (int i = 0; i < 300; ++i)
                 log.acrescenta({"ERRO", "IDE", "CAMPO", i, QString(4000, QLatin1Char('P')), "RESOLVER"}, QDateTime::currentDateTime());
             log.salva(c);
         }},
        {"parâmetros da janela", "TCEMGPARAM.ini",
         [](const QString& c) {
             ArquivoIni ini(c);
             ini.grava("ZOREZ", "CAMINHO", QString(6000, QLatin1Char('C')));
             ini.salva();
         }},
        {"gravação direta", "CHAVE.XML", [](const QString& c) { GravaArquivoSeguro(c, QByteArray(9000, 'z')); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh mount for each case, so leftovers from one case cannot affect the next.
        DiscoPequeno disco;
        ASSERT_TRUE(disco.monta(QStringLiteral("64k")));
        const QString caminho = disco.caminho(QString::fromUtf8(c.arquivo));
        const QByteArray anterior = "[ZOREZ]\r\nCAMINHO=anterior\r\n";
        escreve(caminho, anterior);
        disco.enche();
        try {
            c.grava(caminho);
            ADD_FAILURE() << "sem erro";
        } catch (const ErroArquivo& e) {
            EXPECT_EQ(e.texto(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": disco cheio (não há espaço livre no dispositivo).")
                                     .arg(QDir::toNativeSeparators(caminho)));
        }
        EXPECT_EQ(le(caminho), anterior);
        QStringList esperados{QStringLiteral("ENCHE.BIN"), QString::fromUtf8(c.arquivo)};
        esperados.sort();
        EXPECT_EQ(disco.arquivos(), esperados);
    }
}

// CompactaZip reports failure through its return value and the motivo text rather than by
// throwing. The earlier archive must still hold its bytes, and only it and the filler may remain.
TEST(Gravacao, UmArquivoCompactadoQueNaoCabeMantemOAnterior) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    DiscoPequeno disco;
    ASSERT_TRUE(disco.monta(QStringLiteral("64k")));
    QTemporaryDir fora;
    const QString csv = fora.filePath(QStringLiteral("IDE.CSV"));
    escreve(csv, QByteArray("01338;18008001000148;02;02;2025;03;13122026; ;\r\n").repeated(50));
    const QString zip = disco.caminho(QStringLiteral("AM.ZIP"));
    escreve(zip, "anterior");
    disco.enche();
    QString motivo;
    EXPECT_FALSE(CompactaZip(zip, {csv}, &motivo));
    EXPECT_EQ(motivo, QStringLiteral("disco cheio (não há espaço livre no dispositivo)"));
    EXPECT_EQ(le(zip), QByteArray("anterior"));
    EXPECT_EQ(disco.arquivos(), (QStringList{QStringLiteral("AM.ZIP"), QStringLiteral("ENCHE.BIN")}));
}

// Without root: a folder that does not exist.
TEST(Gravacao, MotivoEmPortugues) {
    // Runs without root: the parent folder does not exist, so the write fails at creation.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("nao/existe/LOG.XML"));
    try {
        GravaArquivoSeguro(caminho, "x");
        ADD_FAILURE() << "sem erro";
    } catch (const ErroArquivo& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": pasta ou arquivo inexistente.")
                                 .arg(QDir::toNativeSeparators(caminho)));
    }
    QString motivo;
    // Even with an empty file list, the ZIP call must fail on the missing folder and fill in a
    // reason. The final check requires the temporary directory to hold no entry at all, hidden
    // ones included.
    EXPECT_FALSE(CompactaZip(dir.filePath(QStringLiteral("nao/existe/A.ZIP")), {}, &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
