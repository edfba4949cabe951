// Files compressed ahead of packing go into the archive as they are, and
// come out byte for byte; a file changed after it was compressed is packed
// from what is on disk.
#include <gtest/gtest.h>

#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "engine/Compactacao.h"

// Readable texts in failure messages.
void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

bool operator==(const ArquivoGuardado& a, const ArquivoGuardado& b) {
    return a.nome == b.nome && a.linhas == b.linhas && a.sha256 == b.sha256;
}

void PrintTo(const ArquivoGuardado& a, std::ostream* saida) {
    *saida << a.nome.toStdString() << ' ' << a.linhas << ' ' << a.sha256.toStdString();
}

namespace {

void grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(dados), dados.size());
}

// Each entry's name and bytes, read back through libzip (which checks the CRC).
QList<QPair<QString, QByteArray>> conteudo(const QString& arquivo) {
    QList<QPair<QString, QByteArray>> r;
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        QByteArray dados(qsizetype(st.size), '\0');
        const zip_int64_t lidos = f ? zip_fread(f, dados.data(), st.size) : -1;
        if (f) zip_fclose(f);
        if (lidos != zip_int64_t(st.size)) dados = "<erro>";
        r.append({QString::fromUtf8(st.name), dados});
    }
    zip_close(z);
    return r;
}

QByteArray linhas(int n, const char* texto) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b += QByteArray::number(i) + ';' + texto + ";\r\n";
    return b;
}

// Hands the bytes over in pieces while the file is written, as the
// generator does.
ArquivoComprimido comprimeAoGravar(const QString& caminho, const QByteArray& dados) {
    CompressaoContinua c(caminho);
    for (qsizetype i = 0; i < dados.size(); i += 7000)
        c.acrescenta(QByteArray(dados.constData() + i, qMin<qsizetype>(7000, dados.size() - i)));
    grava(caminho, dados);
    return c.conclui().get();
}

TEST(Compactacao, FilesCompressedAsWrittenComeOutByteForByte) {
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("EMP.CSV")), b = pasta.filePath(QStringLiteral("LQD.CSV")),
                  c = pasta.filePath(QStringLiteral("VAZIO.CSV")), d = pasta.filePath(QStringLiteral("MUDOU.CSV"));
    // larger than what may wait for the deflate: the writer has to wait
    const QByteArray dadosA = linhas(200000, "A\xC7\xC3O SINT\xC9TICA"), dadosB = linhas(3, "x");

    QList<ArquivoComprimido> comprimidos;
    comprimidos.append(comprimeAoGravar(a, dadosA));
    comprimidos.append(comprimeAoGravar(b, dadosB));
    comprimidos.append(comprimeAoGravar(c, QByteArray()));
    comprimidos.append(comprimeAoGravar(d, "antes\r\n"));
    for (const ArquivoComprimido& x : comprimidos) EXPECT_TRUE(x.pronto) << x.caminho.toStdString();
    EXPECT_LT(comprimidos[0].comprimido, dadosA.size() / 4);
    EXPECT_EQ(comprimidos[0].tamanho, dadosA.size());
    grava(d, "depois, com outro tamanho\r\n");  // changed after it was compressed
    {
        // a file given up half-way: the deflate stops, nothing waits forever
        CompressaoContinua abandonada(pasta.filePath(QStringLiteral("ABANDONADO.CSV")));
        abandonada.acrescenta(QByteArray(dadosB));
    }

    const QString zip = pasta.filePath(QStringLiteral("AM.ZIP"));
    QString erro;
    ASSERT_TRUE(CompactaZip(zip, {a, b, c, d}, &erro, &comprimidos)) << erro.toStdString();
    const QList<QPair<QString, QByteArray>> esperado = {{QStringLiteral("EMP.CSV"), dadosA},
                                                       {QStringLiteral("LQD.CSV"), dadosB},
                                                       {QStringLiteral("VAZIO.CSV"), QByteArray()},
                                                       {QStringLiteral("MUDOU.CSV"), "depois, com outro tamanho\r\n"}};
    EXPECT_EQ(conteudo(zip), esperado);

    // the same archive without anything compressed ahead
    const QString zip2 = pasta.filePath(QStringLiteral("AM2.ZIP"));
    ASSERT_TRUE(CompactaZip(zip2, {a, b, c, d}, &erro)) << erro.toStdString();
    EXPECT_EQ(conteudo(zip2), esperado);
}

// The same file in the same pieces is the same deflated bytes, whether the
// deflate has taken the last piece before the file's end is told or finds
// both together (the deflate may treat a stream it sees whole differently).
TEST(Compactacao, SameFileSameBytesWhateverTheDeflateKeptUpWith) {
    QTemporaryDir pasta;
    for (const int n : {3, 150000}) {
        SCOPED_TRACE(n);
        const QString a = pasta.filePath(QStringLiteral("EMP.CSV"));
        const QByteArray dados = linhas(n, "EMPENHO SINT\xC9TICO");
        grava(a, dados);
        auto deflate = [&](bool alcancou) {
            CompressaoContinua c(a);
            for (qsizetype i = 0; i < dados.size(); i += 20000) c.acrescenta(dados.mid(i, 20000));
            if (alcancou) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const ArquivoComprimido r = c.conclui().get();
            EXPECT_TRUE(r.pronto);
            QByteArray bytes;
            for (const QByteArray& p : r.pedacos) bytes += p;
            return bytes;
        };
        const QByteArray junto = deflate(false);
        EXPECT_EQ(deflate(true), junto);
    }
}

QString sha256(const QByteArray& dados) {
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

// What the history's manifest says of each file of an archive, from its bytes.
QList<ArquivoGuardado> descreve(const QList<QPair<QString, QByteArray>>& arquivos) {
    QList<ArquivoGuardado> r;
    for (const auto& [nome, dados] : arquivos) {
        int n = int(dados.count('\n'));
        if (!dados.isEmpty() && !dados.endsWith('\n')) ++n;
        r.append({nome, n, sha256(dados)});
    }
    return r;
}

TEST(Compactacao, DigestAndLinesComeFromTheBytesHandedOver) {
    struct Caso {
        const char* nome;
        QByteArray dados;
        int linhas;
    };
    const QByteArray grande = linhas(200000, "A\xC7\xC3O");
    const std::vector<Caso> casos = {
        {"vazio", QByteArray(), 0},
        {"linhas completas", "1;\r\n2;\r\n", 2},
        {"sem quebra no fim", "1;\r\n2;", 2},
        {"termina em CR", "1;\r\n2;\r", 2},
        {"uma linha sem quebra", "x", 1},
        {"só quebras", "\n\n\n", 3},
        // larger than what may wait for the deflate, its last line left open
        {"maior que a fila", grande + "fim", 200001},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        const QString caminho = pasta.filePath(QStringLiteral("A.CSV"));
        const ArquivoComprimido a = comprimeAoGravar(caminho, c.dados);
        ASSERT_TRUE(a.pronto) << c.nome;
        EXPECT_EQ(a.tamanho, c.dados.size()) << c.nome;
        EXPECT_EQ(a.linhas, c.linhas) << c.nome;
        EXPECT_EQ(a.sha256, sha256(c.dados)) << c.nome;

        QList<ArquivoComprimido> comprimidos{a};
        const QString zip = pasta.filePath(QStringLiteral("A.ZIP"));
        QString erro;
        std::optional<QList<ArquivoGuardado>> resumo;
        ASSERT_TRUE(CompactaZip(zip, {caminho}, &erro, &comprimidos, &resumo)) << erro.toStdString();
        const QList<QPair<QString, QByteArray>> lido = conteudo(zip);
        EXPECT_EQ(lido, (QList<QPair<QString, QByteArray>>{{QStringLiteral("A.CSV"), c.dados}})) << c.nome;
        ASSERT_TRUE(resumo.has_value()) << c.nome;
        EXPECT_EQ(*resumo, descreve(lido)) << c.nome;
    }
}

TEST(Compactacao, ContentsAreHandedOverOnlyWhenEveryFileWentInAsCompressed) {
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("EMP.CSV")), b = pasta.filePath(QStringLiteral("LQD.CSV")),
                  c = pasta.filePath(QStringLiteral("VAZIO.CSV"));
    QList<ArquivoComprimido> comprimidos{comprimeAoGravar(a, linhas(5, "a")), comprimeAoGravar(b, "1;\r\n2;"),
                                         comprimeAoGravar(c, QByteArray())};
    const QString zip = pasta.filePath(QStringLiteral("AM.ZIP"));
    QString erro;
    std::optional<QList<ArquivoGuardado>> resumo;

    // in the archive's order; a name given twice keeps its first place
    ASSERT_TRUE(CompactaZip(zip, {b, a, c, b}, &erro, &comprimidos, &resumo)) << erro.toStdString();
    ASSERT_TRUE(resumo.has_value());
    EXPECT_EQ(*resumo, descreve(conteudo(zip)));
    ASSERT_EQ(resumo->size(), 3);
    EXPECT_EQ(resumo->at(0).nome, QStringLiteral("LQD.CSV"));

    // one of them changed after it was compressed: it goes in from disk and nothing is handed over
    grava(b, "outro\r\n");
    ASSERT_TRUE(CompactaZip(zip, {a, b, c}, &erro, &comprimidos, &resumo)) << erro.toStdString();
    EXPECT_FALSE(resumo.has_value());
    // and without anything compressed ahead
    resumo = QList<ArquivoGuardado>{};
    ASSERT_TRUE(CompactaZip(zip, {a, c}, &erro, nullptr, &resumo)) << erro.toStdString();
    EXPECT_FALSE(resumo.has_value());
}

}  // namespace
