// Page layout of the printed validation log, checked on the layout itself
// (bands and their positions), not on pixels.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

#include "AplicacaoTeste.h"
#include "desktop/RelLogErros.h"
#include "engine/LogValidacao.h"

namespace {

// 5 points a character, 11 points a line.
const MedidorTexto kMedidor = [](const QString& texto, qreal largura) {
    // Characters per line are the width divided by 5, rounded down and at least 1. Lines are that
    // count rounded up, at least 1, at 11 points each. Example: 100 characters in 120 points gives
    // 24 a line, 5 lines, 55 points.
    const qsizetype porLinha = std::max<qsizetype>(1, qsizetype(largura / 5));
    return 11.0 * qreal(std::max<qsizetype>(1, (texto.size() + porLinha - 1) / porLinha));
};

EntradaRelatorio entrada(const QString& arquivo, int registro, int tamanhoProblema, int tamanhoResolver) {
    EntradaRelatorio e;
    e.status = QStringLiteral("ERRO");
    e.arquivo = arquivo;
    e.campo = QStringLiteral("CAMPO");
    e.registro = registro;
    // The text lengths are what the measurer turns into a detail's height. Only the count of
    // characters matters here.
    e.problema = QString(tamanhoProblema, QLatin1Char('p'));
    e.resolver = QString(tamanhoResolver, QLatin1Char('r'));
    e.data = QDate(2024, 3, 5);
    // The seconds are registro % 60, so line numbers of 60 and above still give a valid QTime.
    e.hora = QTime(10, 0, registro % 60);
    return e;
}

// A log of a few hundred entries: files of very different sizes, one to
// three entries per line, texts from a word to a paragraph.
QList<EntradaRelatorio> logGrande() {
    // Fixed seed: every run builds the same texts and line groupings. The total, 304, is the sum
    // of the counts below whatever the seed.
    std::mt19937 sorte(7);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorte); };
    const struct {
        const char* arquivo;
        int entradas;
    } arquivos[] = {{"IDE", 3},  {"ORGAO", 25}, {"CONSOR", 1}, {"REC", 60},  {"LAO", 8},  {"EMP", 110},
                    {"ANL", 4},  {"LQD", 30},   {"ALQ", 2},    {"OPS", 15},  {"CTB", 40}, {"CVC", 6}};
    QList<EntradaRelatorio> r;
    for (const auto& a : arquivos) {
        int registro = 1;
        // n grows only in the inner loop. Each line takes 1 to 3 entries but never more than the
        // file's count, and the next line number jumps by 1 to 4.
        for (int n = 0; n < a.entradas;) {
            const int mesmoRegistro = entre(1, 3);
            for (int k = 0; k < mesmoRegistro && n < a.entradas; ++k, ++n)
                r << entrada(QString::fromLatin1(a.arquivo), registro, entre(5, 400), entre(10, 700));
            registro += entre(1, 4);
        }
    }
    return r;
}

// Uses the layout's own height function with the test measurer, so expected heights match what the
// layout placed exactly.
qreal altura(const EntradaRelatorio& e, const MedidasRelatorio& m) { return RelLogErros::AlturaDetalhe(e, m, kMedidor); }

// Ranges [a, b) of consecutive entries with the same key.
template <typename Chave>
QList<QPair<int, int>> blocos(const QList<EntradaRelatorio>& e, int a, int b, Chave chave) {
    // Only adjacent entries merge. Keys A A B A give [0,2), [2,3), [3,4), with the last A in a
    // block of its own.
    QList<QPair<int, int>> r;
    for (int i = a; i < b;) {
        int j = i + 1;
        while (j < b && chave(e[j]) == chave(e[i])) ++j;
        r.append({i, j});
        i = j;
    }
    return r;
}

void verificaLayout(const QList<EntradaRelatorio>& e, const QList<PaginaRelatorio>& paginas, const MedidasRelatorio& m) {
    const qreal corpo = m.corpo();
    // Page index of each entry, filled while walking the items. It is used below to tell whether a
    // group or line was split.
    QList<int> paginaDe(e.size(), -1);
    int proxima = 0;
    for (int p = 0; p < paginas.size(); ++p) {
        const PaginaRelatorio& pagina = paginas[p];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(pagina.numero, p + 1);
        ASSERT_FALSE(pagina.itens.isEmpty());
        // every page opens with a file's box; the header shows its first entry
        EXPECT_EQ(pagina.itens.first().tipo, ItemPagina::Grupo);
        EXPECT_EQ(pagina.primeiraEntrada, pagina.itens.first().entrada);
        qreal fim = 0;
        QString arquivoDaCaixa;
        for (const ItemPagina& item : pagina.itens) {
            // Items must follow one another down the page without overlap and end inside the body.
            // The 1e-6 allows for floating-point sums.
            EXPECT_GE(item.y, fim - 1e-6);
            EXPECT_LE(item.y + item.altura, corpo + 1e-6);
            fim = item.y + item.altura;
            if (item.tipo == ItemPagina::Grupo) {
                arquivoDaCaixa = e[item.entrada].arquivo;
                continue;
            }
            // A detail is checked against the next expected entry and the file of the last box
            // seen.
            EXPECT_EQ(item.entrada, proxima) << "each entry once, in the order logged";
            EXPECT_EQ(e[item.entrada].arquivo, arquivoDaCaixa) << "a detail sits under its file's box";
            EXPECT_DOUBLE_EQ(item.altura, altura(e[item.entrada], m));
            paginaDe[item.entrada] = p;
            ++proxima;
        }
    }
    EXPECT_EQ(proxima, e.size());

    // Groups, lines and problems that fit on a page are not split.
    for (const auto& [a, b] : blocos(e, 0, int(e.size()), [](const EntradaRelatorio& x) { return x.arquivo; })) {
        // A file needs its box plus all its details; if that fits in one body, its first and last
        // entry must share a page.
        qreal h = m.grupo;
        for (int i = a; i < b; ++i) h += altura(e[i], m);
        if (h <= corpo) EXPECT_EQ(paginaDe[a], paginaDe[b - 1]) << e[a].arquivo.toStdString();
        for (const auto& [ra, rb] : blocos(e, a, b, [](const EntradaRelatorio& x) { return x.registro; })) {
            qreal hr = 0;
            for (int i = ra; i < rb; ++i) hr += altura(e[i], m);
            // A line is held together only if it fits in a body less a box, since a page
            // continuing the file starts with the file's box.
            if (hr <= corpo - m.grupo) EXPECT_EQ(paginaDe[ra], paginaDe[rb - 1]) << e[ra].arquivo.toStdString() << " " << e[ra].registro;
        }
    }

    // A page ends early only because what came next did not fit there.
    for (int p = 0; p + 1 < paginas.size(); ++p) {
        const PaginaRelatorio& atual = paginas[p];
        // The room left on page p after its last item.
        const qreal livre = corpo - (atual.itens.last().y + atual.itens.last().altura);
        const ItemPagina* primeiro = nullptr;
        for (const ItemPagina& item : paginas[p + 1].itens)
            if (item.tipo == ItemPagina::Detalhe) {
                primeiro = &item;
                break;
            }
        ASSERT_NE(primeiro, nullptr);
        const int i = primeiro->entrada;
        qreal mudou = 0;
        // What the break had to keep whole, in three cases. At a new file it is the box plus the
        // whole file; at a new line in the same file, the whole line; inside a line, just the
        // entry. The page was right to break only if that took more than the room left.
        if (i == 0 || e[i - 1].arquivo != e[i].arquivo) {
            mudou = m.grupo;
            for (int k = i; k < e.size() && e[k].arquivo == e[i].arquivo; ++k) mudou += altura(e[k], m);
        } else if (e[i - 1].registro != e[i].registro) {
            for (int k = i; k < e.size() && e[k].arquivo == e[i].arquivo && e[k].registro == e[i].registro; ++k)
                mudou += altura(e[k], m);
        } else {
            mudou = altura(e[i], m);
        }
        EXPECT_GT(mudou, livre - 1e-6) << "page " << p + 1 << " broke before entry " << i;
    }
}

TEST(RelLogErrosLayout, CentenasDeEntradasComGruposInteiros) {
    const QList<EntradaRelatorio> e = logGrande();
    // 3+25+1+60+8+110+4+30+2+15+40+6 = 304 entries.
    ASSERT_EQ(e.size(), 304);
    const MedidasRelatorio m;
    const QList<PaginaRelatorio> paginas = RelLogErros::Pagina(e, m, kMedidor);
    EXPECT_GT(paginas.size(), 20);
    verificaLayout(e, paginas, m);
}

TEST(RelLogErrosLayout, LinhaQueNaoCabeVaiInteiraComACaixaDoArquivo) {
    // 47 points a detail: 13 fit under the box on the first page; line 13
    // has three entries and goes whole to the next page.
    QList<EntradaRelatorio> e;
    for (int r = 1; r <= 12; ++r) e << entrada(QStringLiteral("EMP"), r, 10, 10);
    for (int k = 0; k < 3; ++k) e << entrada(QStringLiteral("EMP"), 13, 10, 10);
    e << entrada(QStringLiteral("LQD"), 1, 10, 10);
    const MedidasRelatorio m;
    ASSERT_DOUBLE_EQ(altura(e[0], m), 47.0);
    const QList<PaginaRelatorio> paginas = RelLogErros::Pagina(e, m, kMedidor);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[0].itens.size(), 13);  // box + 12 details
    const QList<ItemPagina>& segunda = paginas[1].itens;
    ASSERT_EQ(segunda.size(), 6);
    EXPECT_EQ(segunda[0].tipo, ItemPagina::Grupo);
    EXPECT_EQ(segunda[0].entrada, 12);
    // The first detail sits right under the box, at y equal to the box's height.
    EXPECT_DOUBLE_EQ(segunda[1].y, m.grupo);
    EXPECT_EQ(segunda[4].tipo, ItemPagina::Grupo);
    EXPECT_EQ(e[segunda[4].entrada].arquivo, QStringLiteral("LQD"));
    EXPECT_EQ(paginas[1].primeiraEntrada, 12);
    verificaLayout(e, paginas, m);
}

TEST(RelLogErrosLayout, DetalheMaiorQueAPaginaFicaSozinhoECortado) {
    // The middle entry's 5000-character texts are far taller than a page. It gets a page of its
    // own after the box, cut to the body less the box, and the third entry moves to a third page.
    QList<EntradaRelatorio> e{entrada(QStringLiteral("EMP"), 1, 10, 10), entrada(QStringLiteral("EMP"), 2, 5000, 5000),
                              entrada(QStringLiteral("EMP"), 3, 10, 10)};
    const MedidasRelatorio m;
    const QList<PaginaRelatorio> paginas = RelLogErros::Pagina(e, m, kMedidor);
    ASSERT_EQ(paginas.size(), 3);
    ASSERT_EQ(paginas[1].itens.size(), 2);
    EXPECT_EQ(paginas[1].itens[1].entrada, 1);
    EXPECT_DOUBLE_EQ(paginas[1].itens[1].altura, m.corpo() - m.grupo);
    EXPECT_EQ(paginas[2].itens[1].entrada, 2);
}

TEST(RelLogErrosLayout, LogVazioTemUmaPaginaSoComCabecalhoERodape) {
    // An empty log still gives one page, with no items and -1 as the first entry shown in the
    // header.
    const QList<PaginaRelatorio> paginas = RelLogErros::Pagina({}, MedidasRelatorio(), kMedidor);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].itens.isEmpty());
    EXPECT_EQ(paginas[0].primeiraEntrada, -1);
}

TEST(RelLogErros, EntradasNaOrdemEmQueForamRegistradasMesmoComAGradeOrdenadaEFiltrada) {
    LogValidacao log;
    const QDateTime quando(QDate(2024, 3, 5), QTime(9, 30));
    log.acrescenta({QStringLiteral("ERRO"), QStringLiteral("LQD"), QStringLiteral("B"), 7, QStringLiteral("x"), QStringLiteral("y")}, quando);
    log.acrescenta({QStringLiteral("ADVERTENCIA"), QStringLiteral("EMP"), QStringLiteral("A"), 2, QStringLiteral("x"), QStringLiteral("y")}, quando);
    log.acrescenta({QStringLiteral("ERRO"), QStringLiteral("AOP"), QStringLiteral("C"), 3, QStringLiteral("x"), QStringLiteral("y")}, quando);
    // The grid is sorted by file and filtered to errors, leaving 2 visible rows. The report must
    // ignore both and give all three entries in the order they were added, the warning included.
    OrdenaGrid(log.tabela(), QStringLiteral("ARQUIVO"));
    log.aplicaFiltro(QStringLiteral("Erros"), QStringLiteral("TODOS"));
    ASSERT_EQ(log.tabela().contaRegistros(), 2);

    const QList<EntradaRelatorio> e = RelLogErros::EntradasDe(log.tabela());
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].arquivo, QStringLiteral("LQD"));
    EXPECT_EQ(e[1].arquivo, QStringLiteral("EMP"));
    EXPECT_EQ(e[1].status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(e[2].registro, 3);
    EXPECT_EQ(e[2].data, QDate(2024, 3, 5));
    EXPECT_EQ(e[2].hora, QTime(9, 30));
}

TEST(RelLogErros, PdfTemAsPaginasDoLayout) {
    AplicacaoTeste();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
    const RelLogErros relatorio({QStringLiteral("PREFEITURA DE TESTE"), QStringLiteral("RUA A, 1"), QStringLiteral("18.008.001/0001-48")},
                                logGrande());
    const int paginas = relatorio.gravaPdf(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // fromLatin1 keeps each byte of the PDF as one character. The pattern counts "/Type /Page"
    // objects, and "[^s]" keeps out the "/Pages" tree node.
    const qsizetype noArquivo = QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_GT(paginas, 10);
    EXPECT_EQ(noArquivo, paginas);
}

}  // namespace

namespace {

TEST(RelLogErros, LogVazioDizNaPaginaQueNaoHaEntradas) {
    AplicacaoTeste();
    // The check reads the PDF's text through pdftotext and is skipped where that tool is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "sem pdftotext";
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("vazio.pdf"));
    // Only the client's name is given; the address and the other client field are empty, and the
    // log has no entries.
    const RelLogErros relatorio({QStringLiteral("PREFEITURA DE TESTE"), QString(), QString()}, {});
    ASSERT_EQ(relatorio.gravaPdf(arquivo), 1);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    // Waits up to 30 seconds for pdftotext to finish.
    ASSERT_TRUE(texto.waitForFinished(30000));
    // simplified() folds the line breaks and runs of spaces that text extraction adds, so
    // contains() can match a phrase across them.
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(lido.contains(RelLogErros::kSemEntradas)) << lido.toStdString();
}

}  // namespace
