// Files compressed ahead of packing go into the archive as they are, and
// come out byte for byte; a file changed after it was compressed is packed
// from what is on disk.
#include <gtest/gtest.h>

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/Compactacao.h"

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

}  // namespace
