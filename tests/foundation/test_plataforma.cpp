// The system calls behind the platform file, as the rest of the program relies
// on them on Linux and on Windows alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "foundation/Plataforma.h"

namespace {

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes through the platform calls and closes the file.
void gravaEFecha(int fd, const QByteArray& dados) {
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Plataforma::GravaTudo(fd, dados.constData(), dados.size()));
    EXPECT_EQ(Plataforma::Sincroniza(fd), 0);
    EXPECT_EQ(Plataforma::Fecha(fd), 0);
}

// Line ends and a NUL byte must reach the disk unchanged (no text mode).
const QByteArray kBinario("linha 1\r\nlinha 2\nfim\r\0\x1a depois", 30);

// No QCoreApplication in this test program: the fallback is what answers.
TEST(Plataforma, PastaExecutavelSemAplicacao) {
    const QString pasta = Plataforma::PastaExecutavel();
    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_FALSE(pasta.endsWith(QLatin1Char('/')));
#ifdef _WIN32
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/test_plataforma.exe"))) << pasta.toStdString();
#else
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/test_plataforma"))) << pasta.toStdString();
#endif
}

TEST(Plataforma, ArquivoUnicoTemNomeProprioEGuardaOsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString modelo = dir.filePath(QStringLiteral(".SAIDA.CSV.XXXXXX"));
    QString a = modelo, b = modelo;
    const int fa = Plataforma::CriaArquivoUnico(a);
    const int fb = Plataforma::CriaArquivoUnico(b);
    gravaEFecha(fa, kBinario);
    gravaEFecha(fb, QByteArray("outro"));
    EXPECT_NE(a, b);
    for (const QString& nome : {a, b}) {
        EXPECT_TRUE(nome.startsWith(dir.filePath(QStringLiteral(".SAIDA.CSV.")))) << nome.toStdString();
        EXPECT_FALSE(nome.endsWith(QStringLiteral("XXXXXX"))) << nome.toStdString();
        EXPECT_EQ(nome.size(), modelo.size());
    }
    EXPECT_EQ(le(a), kBinario);
    EXPECT_EQ(le(b), QByteArray("outro"));
    // The usual permissions: the owner may write it again.
    EXPECT_TRUE(QFileInfo(a).isWritable());
}

TEST(Plataforma, RenomeiaSubstituiODestino) {
    QTemporaryDir dir;
    const QString origem = dir.filePath(QStringLiteral("novo.tmp"));
    const QString destino = dir.filePath(QStringLiteral("ARQUIVO.CSV"));
    gravaEFecha(Plataforma::CriaArquivo(destino), QByteArray("versão antiga"));
    gravaEFecha(Plataforma::CriaArquivo(origem), kBinario);
    ASSERT_EQ(Plataforma::Renomeia(origem, destino), 0);
    EXPECT_FALSE(QFileInfo::exists(origem));
    EXPECT_EQ(le(destino), kBinario);

    // Flushing it again through its name, then removing it.
    gravaEFecha(Plataforma::AbreParaGravar(destino), QByteArray());
    EXPECT_EQ(le(destino), kBinario);
    EXPECT_EQ(Plataforma::Remove(destino), 0);
    EXPECT_FALSE(QFileInfo::exists(destino));
    Plataforma::SincronizaPasta(dir.path());
}

// Failures give the C library's code, which MotivoErroSistema words.
TEST(Plataforma, FalhasDaoOCodigoDoSistema) {
    QTemporaryDir dir;
    const QString ausente = dir.filePath(QStringLiteral("nao/existe/ARQ.CSV"));
    const struct {
        const char* nome;
        std::function<int()> chamada;
    } casos[] = {
        {"criar numa pasta inexistente", [&] { return Plataforma::CriaArquivo(ausente); }},
        {"criar um nome único numa pasta inexistente",
         [&] {
             QString modelo = dir.filePath(QStringLiteral("nao/existe/.ARQ.XXXXXX"));
             return Plataforma::CriaArquivoUnico(modelo);
         }},
        {"abrir um arquivo inexistente", [&] { return Plataforma::AbreParaGravar(ausente); }},
        {"renomear um arquivo inexistente",
         [&] { return Plataforma::Renomeia(ausente, dir.filePath(QStringLiteral("B.CSV"))); }},
        {"remover um arquivo inexistente", [&] { return Plataforma::Remove(ausente); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        errno = 0;
        EXPECT_EQ(c.chamada(), -1);
        EXPECT_EQ(errno, ENOENT);
    }
}

TEST(Plataforma, ArquivoComumNaoETerminal) {
    QTemporaryDir dir;
    std::FILE* f = std::fopen(QFile::encodeName(dir.filePath(QStringLiteral("saida.txt"))).constData(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Plataforma::EhTerminal(f));
    std::fclose(f);
}

}  // namespace
