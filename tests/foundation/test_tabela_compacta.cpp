// Packed rows read back exactly as typed cells, whatever is done to the
// table afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/Tabela.h"

namespace {

const QList<DefCampo> kCampos = {
    {QStringLiteral("ID"), TipoCampo::Inteiro},       {QStringLiteral("NOME"), TipoCampo::Texto, 40},
    {QStringLiteral("COD"), TipoCampo::TextoFixo, 4}, {QStringLiteral("VALOR"), TipoCampo::Decimal, 0, 2},
    {QStringLiteral("TAXA"), TipoCampo::Real},        {QStringLiteral("DATA"), TipoCampo::Data},
    {QStringLiteral("HORA"), TipoCampo::Hora},        {QStringLiteral("QUANDO"), TipoCampo::DataHora},
    {QStringLiteral("ATIVO"), TipoCampo::Logico},     {QStringLiteral("OBS"), TipoCampo::Memo}};

QList<QVariantList> linhas() {
    return {
        {qint64(3), QStringLiteral("AÇÃO"), QStringLiteral("A1  "), qint64(-1250), 0.1, QDate(2025, 1, 31),
         QTime(23, 59, 59, 999), QDateTime(QDate(2024, 2, 29), QTime(0, 0)), true, QStringLiteral("€ カ 😀")},
        {qint64(1), QVariant(), QStringLiteral(""), qint64(0), -2.5e300, QDate(1, 1, 1), QTime(0, 0), QVariant(), false,
         QString()},
        {std::numeric_limits<qint64>::min(), QStringLiteral("b"), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QDateTime(QDate(9999, 12, 31), QTime(12, 0, 1)), QVariant(), QString(70000, QChar(u'x'))},
        {qint64(2), QStringLiteral("a"), QStringLiteral("Z9  "), qint64(99), 1.0, QDate(2025, 1, 1), QTime(1, 2, 3),
         QDateTime(QDate(2025, 1, 1), QTime(1, 2, 3)), true, QStringLiteral("fim")},
    };
}

Tabela cheia(bool compacta) {
    Tabela t(QStringLiteral("T"));
    t.defineCampos(kCampos);
    t.defineCompacta(compacta);
    for (const QVariantList& l : linhas()) t.acrescenta(l);
    t.abre();
    return t;
}

// Every visible row as the texts the screens show, in cursor order.
QStringList visiveis(Tabela& t) {
    QStringList r;
    for (t.primeiro(); !t.fim(); t.proximo()) {
        QStringList campos;
        for (int c = 0; c < t.campos().size(); ++c) campos << (t.campo(c).nulo() ? QStringLiteral("<nulo>") : t.campo(c).texto());
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

TEST(TabelaCompacta, ValuesReadBackAsTypedCells) {
    Tabela compacta = cheia(true), celulas = cheia(false);
    EXPECT_TRUE(compacta.compacta());
    EXPECT_FALSE(celulas.compacta());
    ASSERT_EQ(compacta.totalLinhas(), 4);
    for (int l = 0; l < 4; ++l)
        for (int c = 0; c < kCampos.size(); ++c) {
            const QVariant a = compacta.valor(l, c), b = celulas.valor(l, c);
            EXPECT_EQ(a.typeId(), b.typeId()) << l << ' ' << c;
            EXPECT_EQ(a, b) << l << ' ' << c;
        }
    EXPECT_EQ(visiveis(compacta), visiveis(celulas));
    EXPECT_TRUE(compacta.compacta());  // reading did not unpack
}

// Enough rows to fill several blocks of the store, one of them bigger than a
// block on its own: every row still reads back where it was put.
TEST(TabelaCompacta, ManyRowsAcrossBlocks) {
    Tabela t(QStringLiteral("T"));
    t.defineCampos({{QStringLiteral("ID"), TipoCampo::Inteiro}, {QStringLiteral("NOME"), TipoCampo::Memo}});
    t.defineCompacta(true);
    auto nome = [](int i) {
        return i == 7000 ? QString(600000, QChar(u'ç')) : QStringLiteral("FORNECEDOR %1 ").arg(i).repeated(1 + i % 40);  // rows on both sides of 255 and of 64 KB
    };
    for (int i = 0; i < 20000; ++i) t.acrescenta({qint64(i), nome(i)});
    t.abre();
    ASSERT_TRUE(t.compacta());
    ASSERT_EQ(t.totalLinhas(), 20000);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(t.valor(i, 0).toLongLong(), i);
        ASSERT_EQ(t.valor(i, 1).toString(), nome(i)) << i;
    }
}

TEST(TabelaCompacta, FiltersSortingChangesAndIndexesSeeTheSameRows) {
    struct Passo {
        const char* nome;
        void (*aplica)(Tabela&);
    };
    const Passo passos[] = {
        {"filtro", [](Tabela& t) { t.defineFiltro(QStringLiteral("ID > 1")); t.ativaFiltro(true); }},
        {"ordem", [](Tabela& t) { t.defineCamposIndice(QStringLiteral("NOME")); }},
        {"valor", [](Tabela& t) { t.defineValor(1, QStringLiteral("NOME"), QStringLiteral("novo")); }},
        {"insere", [](Tabela& t) { t.insere({qint64(9), QStringLiteral("c")}); }},
        {"localiza", [](Tabela& t) { ASSERT_TRUE(t.localiza({QStringLiteral("COD")}, {QStringLiteral("Z9")})); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        Tabela compacta = cheia(true), celulas = cheia(false);
        p.aplica(compacta);
        p.aplica(celulas);
        EXPECT_EQ(compacta.linhaAtual(), celulas.linhaAtual());
        EXPECT_EQ(visiveis(compacta), visiveis(celulas));
    }
    Tabela compacta = cheia(true);
    const IndiceDetalhe indice = compacta.criaIndice({QStringLiteral("ATIVO")});
    EXPECT_EQ(indice.linhas(QStringLiteral("True")), (QVector<int>{0, 3}));
    EXPECT_EQ(indice.linhas(QStringLiteral("")), (QVector<int>{2}));
    EXPECT_TRUE(compacta.compacta());  // an index of a query read in order keeps it packed
}

// A log's table: rows inserted one at a time, the same texts over and over.
// Each distinct text is kept once, and the table reads, filters, sorts and
// saves as one of typed cells does.
Tabela comTextosUnicos(bool unicos) {
    Tabela t(QStringLiteral("T"));
    t.defineCampos(kCampos);
    t.defineCompacta(unicos);
    t.defineTextosUnicos(unicos);
    t.abre();
    return t;
}

TEST(TabelaCompacta, DistinctTextsAreKeptOnceAndReadBackAsCells) {
    Tabela unicos = comTextosUnicos(true), celulas = comTextosUnicos(false);
    for (Tabela* t : {&unicos, &celulas}) t->defineFiltro(QStringLiteral("ID <> 5"));
    for (Tabela* t : {&unicos, &celulas}) t->ativaFiltro(true);
    const QString repetido = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - ENTIDADES; ") + QString::number(7);
    for (int i = 0; i < 12; ++i) {
        const QVariantList linha = {qint64(i), QStringLiteral("NOME DO AUTORIZADOR"), i % 3 ? QVariant() : QStringLiteral("A1"),
                                    qint64(i * 125), 0.5, QDate(2025, 1, 1 + i), QTime(10, 20, i),
                                    QVariant(), i % 2 == 0, i == 4 ? QStringLiteral("só este € 😀") : QString(repetido)};
        for (Tabela* t : {&unicos, &celulas}) t->insere(linha);
        SCOPED_TRACE(i);
        // the cursor goes to the new row, or stays where it was when the filter hides it
        EXPECT_EQ(unicos.linhaAtual(), celulas.linhaAtual());
        EXPECT_EQ(unicos.posicao(), celulas.posicao());
    }
    EXPECT_TRUE(unicos.compacta());
    ASSERT_EQ(unicos.totalLinhas(), 12);
    for (int l = 0; l < 12; ++l)
        for (int c = 0; c < kCampos.size(); ++c) {
            const QVariant a = unicos.valor(l, c), b = celulas.valor(l, c);
            EXPECT_EQ(a.typeId(), b.typeId()) << l << ' ' << c;
            EXPECT_EQ(a, b) << l << ' ' << c;
        }
    // one copy of a repeated text, whichever row it is read from
    EXPECT_EQ(unicos.valor(0, 9).toString().constData(), unicos.valor(11, 9).toString().constData());
    EXPECT_EQ(unicos.valor(3, 1).toString().constData(), unicos.valor(8, 1).toString().constData());
    EXPECT_EQ(visiveis(unicos), visiveis(celulas));

    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("unicos.xml")), b = pasta.filePath(QStringLiteral("celulas.xml"));
    unicos.salvaXml(a);
    celulas.salvaXml(b);
    EXPECT_TRUE(unicos.compacta());  // saved without unpacking
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());

    // sorting unpacks; the rows and the texts stay as they were, and rows
    // inserted after that are still seen alike
    for (Tabela* t : {&unicos, &celulas}) t->defineCamposIndice(QStringLiteral("HORA"));
    for (Tabela* t : {&unicos, &celulas}) t->insere({qint64(20), QStringLiteral("NOME DO AUTORIZADOR"), QVariant(), qint64(1)});
    EXPECT_EQ(unicos.linhaAtual(), celulas.linhaAtual());
    EXPECT_EQ(visiveis(unicos), visiveis(celulas));
    // emptied, in insertion order again and filled, the table packs its texts anew
    unicos.fecha();
    unicos.defineCamposIndice(QString());
    unicos.defineCompacta(true);
    unicos.insere({qint64(1), repetido});
    EXPECT_TRUE(unicos.compacta());
    EXPECT_EQ(unicos.valor(0, 1).toString(), repetido);
}

TEST(TabelaCompacta, OnlyAnEmptyTableStartsPacking) {
    Tabela t;
    t.defineCampos(kCampos);
    t.acrescenta({qint64(1)});
    t.defineCompacta(true);
    EXPECT_FALSE(t.compacta());
    t.fecha();
    t.defineCompacta(true);
    EXPECT_TRUE(t.compacta());
    // a value of a kind rows are not packed with unpacks the table
    t.acrescenta({qint64(1)});
    t.acrescenta({qint64(2), QStringLiteral("x"), QVariant(), QVariant(), QVariant(), QVariant(), QTime()});
    EXPECT_EQ(t.totalLinhas(), 2);
    EXPECT_EQ(t.valor(0, 0), QVariant(qint64(1)));
    EXPECT_EQ(t.valor(1, 1), QVariant(QStringLiteral("x")));
}

}  // namespace

namespace {

// A loader the test lets go a row at a time.
struct Portao {
    std::mutex trava;
    std::condition_variable mudou;
    int liberadas = 0;
    bool parou = false;
    void libera(int n) {
        {
            std::lock_guard<std::mutex> t(trava);
            liberadas += n;
        }
        mudou.notify_all();
    }
    // Waits for the test to let row i go; false when the table stopped the load.
    bool espera(int i, EntregaLinhas& e) {
        std::unique_lock<std::mutex> t(trava);
        while (liberadas <= i) {
            if (e.cancelada()) return false;
            mudou.wait_for(t, std::chrono::milliseconds(5));
        }
        return true;
    }
};

// Names of every length from 0 to 39: the copies of 16, 8, 4 and single bytes.
const char kNomes[] = "ACAO SAO JOAO E MARIA, FORNECEDORES LTDA";
QString nomeDaLinha(int i) { return QString::fromLatin1(kNomes, i % 40); }

std::function<void(EntregaLinhas&)> carregaLinhas(Portao& portao, int total, int falhaEm = -1) {
    return [&portao, total, falhaEm](EntregaLinhas& e) {
        for (int i = 0; i < total; ++i) {
            if (!portao.espera(i, e)) break;
            if (i == falhaEm) throw ErroBanco(QStringLiteral("falhou na linha %1").arg(i));
            e.inteiro(i);
            e.latin1(kNomes, i % 40);
            e.texto(QStringLiteral("€ %1").arg(i));
            e.data(QDate(2025, 1, 1).toJulianDay() + i % 31);
            e.nulo();
            e.fechaLinha();
        }
        std::lock_guard<std::mutex> t(portao.trava);
        portao.parou = true;
    };
}

const QList<DefCampo> kCamposCarga = {{QStringLiteral("ID"), TipoCampo::Inteiro},
                                      {QStringLiteral("NOME"), TipoCampo::Texto, 10},
                                      {QStringLiteral("OBS"), TipoCampo::Texto, 10},
                                      {QStringLiteral("DIA"), TipoCampo::Data},
                                      {QStringLiteral("VALOR"), TipoCampo::Decimal, 0, 2}};

// A table loading `total` rows, the first `liberadas` already let go.
std::unique_ptr<Tabela> carregando(Portao& portao, int total, int liberadas, int falhaEm = -1,
                                   std::shared_ptr<CargaLinhas>* carga = nullptr) {
    auto t = std::make_unique<Tabela>(QStringLiteral("T"));
    t->defineCampos(kCamposCarga);
    auto c = t->carregaEmSegundoPlano(carregaLinhas(portao, total, falhaEm));
    if (carga) *carga = c;
    portao.libera(liberadas);
    return t;
}

}  // namespace

// The reader starts on the first rows while the rest are still coming, and
// anything that needs every row waits for them.
TEST(TabelaCarga, ReaderStartsBeforeTheLoadEnds) {
    Portao portao;
    const auto tabela = carregando(portao, 1000, 300);  // past one batch
    Tabela& t = *tabela;
    t.primeiro();
    ASSERT_FALSE(t.fim());
    EXPECT_FALSE(t.vazia());
    EXPECT_TRUE(t.carregando());
    // one batch has come; the loader still holds the rows after it
    for (int i = 0; i < 256; ++i) {
        if (i) t.proximo();
        ASSERT_EQ(t[QStringLiteral("ID")].inteiro(), i);
    }
    EXPECT_TRUE(t.carregando());
    EXPECT_EQ(t.linhasRecebidas(), 256);
    portao.libera(700);
    int lidas = 256;
    for (t.proximo(); !t.fim(); t.proximo(), ++lidas) {
        ASSERT_EQ(t[QStringLiteral("ID")].inteiro(), lidas);
        ASSERT_EQ(t[QStringLiteral("NOME")].texto(), nomeDaLinha(lidas));
        ASSERT_EQ(t[QStringLiteral("OBS")].texto(), QStringLiteral("€ %1").arg(lidas));
    }
    EXPECT_EQ(lidas, 1000);
    EXPECT_EQ(t.contaRegistros(), 1000);
    EXPECT_FALSE(t.carregando());
    EXPECT_EQ(t.valor(999, 3), QVariant(QDate(2025, 1, 1).addDays(999 % 31)));
    EXPECT_FALSE(t.valor(5, 4).isValid());
    EXPECT_EQ(t.valor(5, 1), QVariant(nomeDaLinha(5)));
}

TEST(TabelaCarga, WholeTableOperationsWaitForEveryRow) {
    struct Caso {
        const char* nome;
        int (*aplica)(Tabela&);  // the rows it sees
    };
    const Caso casos[] = {
        {"conta", [](Tabela& t) { return t.contaRegistros(); }},
        {"filtro", [](Tabela& t) { t.defineFiltro(QStringLiteral("ID >= 0")); t.ativaFiltro(true); return t.contaRegistros(); }},
        {"ordem", [](Tabela& t) { t.defineCamposIndice(QStringLiteral("ID")); return t.contaRegistros(); }},
        {"indice", [](Tabela& t) {
             const IndiceDetalhe indice = t.criaIndice({QStringLiteral("ID")});
             int achadas = 0;
             for (int i = 0; i < 1000; ++i) achadas += int(indice.linhas(QString::number(i)).size());
             return achadas;
         }},
        {"ultimo", [](Tabela& t) { t.ultimo(); return int(t[QStringLiteral("ID")].inteiro()) + 1; }},
        {"acrescenta", [](Tabela& t) { t.acrescenta({qint64(-1)}); return t.totalLinhas() - 1; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Portao portao;
        const auto tabela = carregando(portao, 700, 300);
        Tabela& t = *tabela;
        t.primeiro();
        std::thread resto([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            portao.libera(400);
        });
        EXPECT_EQ(c.aplica(t), 700);
        resto.join();
    }
}

TEST(TabelaCarga, FailureIsRaisedWhereTheReaderWaits) {
    Portao portao;
    const auto tabela = carregando(portao, 1000, 1000, 600);
    Tabela& t = *tabela;
    int lidas = 0;
    try {
        for (t.primeiro(); !t.fim(); t.proximo()) ++lidas;
        FAIL() << "no error";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("falhou na linha 600"));
    }
    EXPECT_EQ(lidas, 600);
    EXPECT_FALSE(t.carregando());
}

TEST(TabelaCarga, ClosingStopsTheLoadAndAnOutsideStopIsAnError) {
    {
        Portao portao;
        const auto t = carregando(portao, 100000, 500);
        t->primeiro();
        t->fecha();  // the loader sees it and stops; nothing is left running
        EXPECT_FALSE(t->carregando());
        EXPECT_TRUE(t->fim());
        EXPECT_TRUE(portao.parou);
    }
    {
        Portao portao;
        std::shared_ptr<CargaLinhas> carga;
        const auto t = carregando(portao, 100000, 300, -1, &carga);
        t->primeiro();
        EsperaCarga(*carga, true);  // as a connection closing under it does
        EXPECT_THROW(t->contaRegistros(), ErroBanco);
    }
    {
        // a table dropped mid-load takes its loader down with it
        Portao portao;
        auto t = carregando(portao, 100000, 300);
        t.reset();
        EXPECT_TRUE(portao.parou);
    }
}
