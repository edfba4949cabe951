// The remittance history: the copy every run keeps, its manifest, the cap
// on unsent copies, marking one as sent, the comparison of two archives
// and the command line's historico and comparar.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "MotorTeste.h"
#include "engine/Comparacao.h"
#include "engine/Compactacao.h"
#include "engine/Historico.h"
#include "engine/Layout.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/Ini.h"

// Readable texts in failure messages.
void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

// A file code no generator uses, with a record keyed by its non-amount
// fields and one whose key is declared.
const Registro kT10 = {{"tipoRegistro", "IN", 2}, {"codigo", "TF", 3}, {"descricao", "ST", 20}, {"valor", "VL", 14}};
// Same fields as kT10 except the last is a quantity. Declared below with codigo as its key, so a
// changed descricao shows as a changed field, not as a removed line plus a new one.
const Registro kT20 = {{"tipoRegistro", "IN", 2}, {"codigo", "TF", 3}, {"descricao", "ST", 20}, {"quantidade", "VL", 14}};
// Declares the TSTHIS layout for monthly runs. Lines starting with 10 are read as kT10 and matched
// on their non-amount fields; lines starting with 20 are read as kT20 and matched on codigo alone,
// as the cases below show.
const DeclaraLayout kLayoutTeste(TipoGeracao::Mensal, "TSTHIS", {{"10", &kT10}, {"20", &kT20, FormaLinha::DoArquivo, "codigo"}});

// An altered line counts as one difference, and an included or removed line counts as one each. So
// a change to a key field costs two: the old line is removed and the new one is included.
TEST(Comparacao, LinesMatchedByKeyWithTheDifferingFieldsNamed) {
    struct Caso {
        const char* nome;
        // a is the earlier remittance and b the later one. '+ linha' numbers come from b and '-
        // linha' numbers from a. '~ linha X (era Y)' gives the line in b, then the line in a.
        ArquivosRemessa a, b;
        QStringList texto;
        // Expected Comparacao::diferencas(); it is also the total on the report's last line,
        // broken down per file code, e.g. 'TSTHIS 2'.
        int diferencas;
    };
    // A remittance of one named CSV file holding the given bytes.
    const auto csv = [](const char* nome, const char* dados) { return ArquivosRemessa{{nome, QByteArray(dados)}}; };
    const std::vector<Caso> casos = {
        {"valor alterado", csv("TSTHIS.CSV", "10;001;ABC;10,00;\r\n10;002;DEF;5,00;\r\n99;\r\n"),
         csv("TSTHIS.CSV", "10;001;ABC;12,50;\r\n10;002;DEF;5,00;\r\n99;\r\n"),
         {"TSTHIS.CSV: 1 alterada, 0 incluídas, 0 removidas", "  ~ linha 1 (era 1): valor \"10,00\" -> \"12,50\"",
          "1 linha diferente: TSTHIS 1"},
         1},
        {"linha incluída e linha removida", csv("TSTHIS.CSV", "10;001;ABC;10,00;\r\n10;002;DEF;5,00;\r\n"),
         csv("TSTHIS.CSV", "10;002;DEF;5,00;\r\n10;003;GHI;1,00;\r\n"),
         {"TSTHIS.CSV: 0 alteradas, 1 incluída, 1 removida", "  + linha 2: 10;003;GHI;1,00;", "  - linha 1: 10;001;ABC;10,00;",
          "2 linhas diferentes: TSTHIS 2"},
         2},
        {"texto que identifica o registro muda a chave", csv("TSTHIS.CSV", "10;001;ABC;10,00;\r\n"),
         csv("TSTHIS.CSV", "10;001;ABX;10,00;\r\n"),
         {"TSTHIS.CSV: 0 alteradas, 1 incluída, 1 removida", "  + linha 1: 10;001;ABX;10,00;", "  - linha 1: 10;001;ABC;10,00;",
          "2 linhas diferentes: TSTHIS 2"},
         2},
        {"chave declarada", csv("TSTHIS.CSV", "20;001;ABC;3,00;\r\n"), csv("TSTHIS.CSV", "20;001;ABX;4,00;\r\n"),
         {"TSTHIS.CSV: 1 alterada, 0 incluídas, 0 removidas",
          "  ~ linha 1 (era 1): descricao \"ABC\" -> \"ABX\"; quantidade \"3,00\" -> \"4,00\"", "1 linha diferente: TSTHIS 1"},
         1},
        {"chaves repetidas casadas na ordem", csv("TSTHIS.CSV", "10;001;ABC;1,00;\r\n10;001;ABC;2,00;\r\n"),
         csv("TSTHIS.CSV", "10;007;XYZ;0,00;\r\n10;001;ABC;1,00;\r\n10;001;ABC;3,00;\r\n"),
         {"TSTHIS.CSV: 1 alterada, 1 incluída, 0 removidas", "  ~ linha 3 (era 2): valor \"2,00\" -> \"3,00\"",
          "  + linha 1: 10;007;XYZ;0,00;", "2 linhas diferentes: TSTHIS 2"},
         2},
        {"arquivo sem leiaute compara a linha inteira", csv("SEMLEIAUTE.CSV", "1;2;\r\n"), csv("SEMLEIAUTE.CSV", "1;3;\r\n"),
         {"SEMLEIAUTE.CSV: 0 alteradas, 1 incluída, 1 removida", "  + linha 1: 1;3;", "  - linha 1: 1;2;",
          "2 linhas diferentes: SEMLEIAUTE 2"},
         2},
        {"arquivo só na segunda", csv("IDE.CSV", "1;\r\n"),
         ArquivosRemessa{{"IDE.CSV", "1;\r\n"}, {"TSTHIS.CSV", "10;001;ABC;1,00;\r\n99;\r\n"}},
         {"IDE.CSV: igual (1 linha)", "TSTHIS.CSV: só na segunda remessa (2 linhas)", "2 linhas diferentes: TSTHIS 2"}, 2},
        {"iguais", csv("TSTHIS.CSV", "10;001;ABC;1,00;\r\n99;\r\n"), csv("tsthis.csv", "10;001;ABC;1,00;\r\n99;\r\n"),
         {"tsthis.csv: igual (2 linhas)", "As remessas são iguais."}, 0},
    };
    for (const Caso& c : casos) {
        // Comparison is done under the monthly type, where TSTHIS was declared. SEMLEIAUTE has no
        // layout, so its whole line serves as the key.
        const Comparacao r = ComparaRemessas(TipoGeracao::Mensal, c.a, c.b);
        EXPECT_EQ(TextoComparacao(r), c.texto) << c.nome;
        EXPECT_EQ(r.diferencas(), c.diferencas) << c.nome;
    }
}

// Today in the dd/MM/yyyy form that the command line accepts for --data and prints in its
// messages.
QString hojeTexto() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Puts the demo database's two XML attachments into the installation's year folder before a
// planning run.
void copiaAnexos(const MotorTeste& m) {
    const QString origem = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(origem + QLatin1String(nome), m.instalacao.pastaAno() + QLatin1String(nome));
}

// Revenue by source of the planning instruments, with the amount of the
// first source set by the test between runs.
const Registro kRec11 = {{"tipoRegistro", "IN", 2}, {"codReceita", "IN", 15}, {"codFonteRecursos", "TF", 3}, {"valorFonte", "VL2", 14}};
// geraRec takes only the Gerador, so the first amount reaches it through this global. Its value
// carries over between tests, so each test sets it before running.
QString g_valor = QStringLiteral("150");
// Writes REC as two type-11 lines from source 100, the first carrying g_valor. If IniciaArquivo
// refuses the file, nothing is written and FinalizaArquivo is not called. For example, 150 becomes
// '11;000000000000001;100;150,00;': IN 15 zero-pads the code and VL2 gives two decimals with a
// comma.
void geraRec(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.10 REC - Receita Orçamentária dos Órgãos"))) return;
    g.GravaRegistro(kRec11, {QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("100"), g_valor});
    g.GravaRegistro(kRec11, {QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("50")});
    g.FinalizaArquivo();
}

// Sets up a planning run whose only generator is geraRec. The file list is loaded for the planning
// type before the run's parameters are taken from the engine.
ParametrosExecucao preparaPlanejamento(MotorTeste& m) {
    copiaAnexos(m);
    m.execucao.defineOrdem(TipoGeracao::Planejamento, {geraRec});
    m.g.Arquivos.CarregaListaArquivos(int(TipoGeracao::Planejamento));
    return m.parametros(TipoGeracao::Planejamento);
}

TEST(Historico, TwoRunsWithOneAmountChangedKeepTwoArchivesAndOneChangedLine) {
    MotorTeste m(2025, true);
    const ParametrosExecucao p = preparaPlanejamento(m);
    // Reset explicitly, because a previous test may have left another value.
    g_valor = QStringLiteral("150");
    const ResultadoExecucao r1 = m.execucao.Executa(p);
    // On failure, the run's collected messages are joined with '|' to explain it.
    ASSERT_EQ(r1, ResultadoExecucao::Sucesso) << m.mensagens.textos().join('|').toStdString();
    ASSERT_TRUE(m.execucao.Historico().guardada) << m.execucao.Historico().falha.toStdString();
    // the run's file went in as it was deflated while written: its manifest is not read back
    EXPECT_TRUE(m.execucao.ConteudoZip().has_value());
    // No copy of this exercise is marked as sent yet, so there is nothing to compare against.
    EXPECT_EQ(m.execucao.Historico().diferencas, QStringLiteral("Nenhuma remessa deste exercício marcada como enviada."));
    // Copied, because the second run below replaces what Historico() reports.
    Manifesto primeira = m.execucao.Historico().manifesto;

    // the manifest as kept on disk
    const QString pasta = m.instalacao.pastaAno() + QStringLiteral("HISTORICO/INSTR_PLAN/2025/");
    EXPECT_EQ(QFileInfo(primeira.caminhoZip).absolutePath() + QLatin1Char('/'), pasta);
    // The archive name is the remittance name without .ZIP, then an underscore and the copy id.
    // The id is the generation time as yyyyMMdd-HHmmss, as the next check requires.
    EXPECT_EQ(QFileInfo(primeira.caminhoZip).fileName(), QStringLiteral("IP_01338_2025_") + primeira.id + QStringLiteral(".ZIP"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$")).match(primeira.id).hasMatch()) << primeira.id.toStdString();
    // The kept copy matches the run's archive byte for byte.
    EXPECT_EQ(LeArquivo(primeira.caminhoZip), LeArquivo(m.execucao.ArquivoZip()));
    // The manifest JSON is read directly, so the stored fields are checked and not only what
    // Historico() reports.
    QFile f(primeira.caminhoManifesto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    // closed, so the manifest can be replaced below (Windows refuses to replace an open file)
    f.close();
    // What REC.CSV must hold: codes padded to 15 digits, amounts with two decimals, and every line
    // ending in CR LF.
    const QByteArray rec = "11;000000000000001;100;150,00;\r\n11;000000000000002;100;50,00;\r\n";
    // The manifest's sha256 is the lowercase hex digest of the file's bytes.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(rec, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(LeCsvDoZip(primeira.caminhoZip), (ArquivosRemessa{{QStringLiteral("REC.CSV"), rec}}));
    EXPECT_EQ(o.value("tipo").toString(), QStringLiteral("INSTR_PLAN"));
    EXPECT_EQ(o.value("municipio").toString(), QStringLiteral("01338"));
    EXPECT_EQ(o.value("entidade").toInt(), 1);
    // A planning remittance has no month, so mes is stored empty.
    EXPECT_EQ(o.value("mes").toString(), QString());
    EXPECT_EQ(o.value("exercicio").toString(), QStringLiteral("2025"));
    EXPECT_EQ(o.value("remessa").toString(), QStringLiteral("IP_01338_2025.ZIP"));
    EXPECT_EQ(o.value("erros").toInt(), 0);
    EXPECT_EQ(o.value("advertencias").toInt(), 0);
    // Only checked as non-empty, since it depends on the account running the test.
    EXPECT_FALSE(o.value("usuario").toString().isEmpty());
    // enviadaEm stays null until MarcaEnviada is called.
    EXPECT_TRUE(o.value("enviadaEm").isNull());
    // QJsonObject keeps its keys sorted, so the compact text lists linhas, nome and sha256 in that
    // order.
    EXPECT_EQ(QJsonDocument(o.value("arquivos").toArray()).toJson(QJsonDocument::Compact),
              QStringLiteral("[{\"linhas\":2,\"nome\":\"REC.CSV\",\"sha256\":\"%1\"}]").arg(sha).toUtf8());

    // Marking the first copy as sent makes it the baseline for the second run's difference report.
    MarcaEnviada(primeira, QDate::currentDate());
    // 175 changes only the first REC line's amount.
    g_valor = QStringLiteral("175");
    ASSERT_EQ(m.execucao.Executa(p), ResultadoExecucao::Sucesso);
    ASSERT_TRUE(m.execucao.Historico().guardada);
    // One differing line in REC against the copy marked as sent today, given as a count per file
    // code.
    EXPECT_EQ(m.execucao.Historico().diferencas, QStringLiteral("1 linha diferente da remessa enviada em %1: REC 1")
                                              .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));

    // The first run's copy comes first, and it now carries today as its sent date.
    const QList<Manifesto> lista = ListaHistorico(TipoGeracao::Planejamento, QStringLiteral("2025"));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].id, primeira.id);
    EXPECT_EQ(lista[0].enviadaEm, QDate::currentDate());
    EXPECT_FALSE(lista[1].enviada());
    const Comparacao c = ComparaZips(lista[0].caminhoZip, lista[1].caminhoZip);
    ASSERT_EQ(c.arquivos.size(), 1);
    const ComparacaoArquivo& a = c.arquivos.first();
    EXPECT_EQ(a.arquivo, QStringLiteral("REC.CSV"));
    EXPECT_TRUE(a.incluidas.isEmpty());
    EXPECT_TRUE(a.removidas.isEmpty());
    ASSERT_EQ(a.alteradas.size(), 1);
    EXPECT_EQ(a.alteradas[0].linhaA, 1);
    EXPECT_EQ(a.alteradas[0].linhaB, 1);
    ASSERT_EQ(a.alteradas[0].campos.size(), 1);
    EXPECT_EQ(a.alteradas[0].campos[0].campo, QStringLiteral("valorFonte"));
    EXPECT_EQ(a.alteradas[0].campos[0].antes, QStringLiteral("150,00"));
    EXPECT_EQ(a.alteradas[0].campos[0].depois, QStringLiteral("175,00"));
    // nothing half written is left beside them
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// A history folder that cannot be created leaves the run's Sucesso untouched. The ZIP is still
// produced, Historico() records the failure, and a warning follows the success message.
TEST(Historico, ACopyThatCannotBeKeptLeavesTheRunsOutcomeAndIsReported) {
    MotorTeste m(2025, true);
    const ParametrosExecucao p = preparaPlanejamento(m);
    // where the history folder should be there is a file: nothing can be written under it
    QFile bloqueio(m.instalacao.pastaAno() + QStringLiteral("HISTORICO"));
    // A plain file named HISTORICO blocks creating any folder beneath it.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::Sucesso);
    EXPECT_TRUE(QFileInfo::exists(m.execucao.ArquivoZip()));
    EXPECT_FALSE(m.execucao.Historico().guardada);
    // The failure names the folder with native separators.
    const QString falha = QStringLiteral("Não foi possível criar a pasta ") +
                          QDir::toNativeSeparators(m.instalacao.pastaAno() + QStringLiteral("HISTORICO/INSTR_PLAN/2025/"));
    EXPECT_EQ(m.execucao.Historico().falha, falha);
    // Exactly two messages: the usual success, then the history warning with the failure text
    // appended.
    EXPECT_EQ(m.mensagens.textos(),
              (QStringList{QStringLiteral("Arquivos Gerados com Sucesso!"),
                           QStringLiteral("Os arquivos foram gerados, mas a cópia da remessa não foi guardada no histórico: ") + falha}));
    EXPECT_EQ(m.mensagens.registros.last().icone, Icone::Aviso);
}

// A small archive of one file, for the store on its own.
QString zipDe(const QTemporaryDir& dir, const QString& nome, const QByteArray& conteudo) {
    // The content is always written as IDE.CSV in dir, whatever the archive's name. A later call
    // overwrites that file before compressing, so each archive holds its own content. A failed
    // CompactaZip fails the test, but the path is still returned.
    const QString csv = dir.filePath(QStringLiteral("IDE.CSV"));
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    f.close();
    const QString zip = dir.filePath(nome);
    EXPECT_TRUE(CompactaZip(zip, {csv}));
    return zip;
}

// Manifest data for a March 2025 monthly remittance of municipality 01338; only the entity and the
// generation time vary. No id is set here: GuardaCopia derives it from geradaEm, so 2025-04-01
// 10:01:00 gives 20250401-100100.
Manifesto dadosMensal(int entidade, const QDateTime& quando) {
    Manifesto m;
    m.tipo = TipoGeracao::Mensal;
    m.municipio = QStringLiteral("01338");
    m.entidade = entidade;
    m.mes = QStringLiteral("03");
    m.exercicio = QStringLiteral("2025");
    m.remessa = QStringLiteral("AM_01338_02_03_2025.ZIP");
    m.geradaEm = quando;
    return m;
}

TEST(Historico, TheCapRemovesTheOldestUnsentAndNeverASentOne) {
    InstalacaoTeste inst(2025);
    // the setting, with its default for what is not a positive number
    const std::pair<const char*, int> limites[] = {{nullptr, 20}, {"3", 3}, {"0", 20}, {"x", 20}};
    // The first pass leaves the setting absent; 0 and x fall back to 20, just as a missing key
    // does.
    for (const auto& [valor, esperado] : limites) {
        if (valor) inst.gravaIni(QStringLiteral("GERADORCSV"), QStringLiteral("CopiasHistorico"), QString::fromLatin1(valor));
        EXPECT_EQ(LimiteCopiasHistorico(), esperado) << (valor ? valor : "ausente");
    }

    QTemporaryDir dir;
    // One archive is reused for every copy, so only the manifest data differs between them.
    const QString zip = zipDe(dir, QStringLiteral("AM_01338_02_03_2025.ZIP"), "1;\r\n");
    const QDateTime t0(QDate(2025, 4, 1), QTime(10, 0, 0));
    QList<Manifesto> guardadas;
    // Cap 2, entity 1: copies at t0 and t0+1s.
    for (int i = 0; i < 2; ++i) guardadas << GuardaCopia(zip, dadosMensal(1, t0.addSecs(i)), 2);
    // The oldest copy is marked as sent, so the cap may not remove it.
    MarcaEnviada(guardadas[0], QDate(2025, 4, 2));
    // another entity's copies in the same month are not counted against this one
    const Manifesto outra = GuardaCopia(zip, dadosMensal(2, t0.addSecs(2)), 2);
    // Trace: adding +3s leaves two unsent copies ([1] and [2]), which is within the cap. Adding
    // +4s makes three, so the oldest unsent copy, [1], is removed while the sent [0] stays. Had
    // sent copies counted, [2] would have gone too.
    for (int i = 3; i < 5; ++i) guardadas << GuardaCopia(zip, dadosMensal(1, t0.addSecs(i)), 2);

    QStringList ids;
    for (const Manifesto& m : ListaHistorico(TipoGeracao::Mensal, QStringLiteral("03"))) ids << m.id;
    // The listing covers every entity in the month in id order, so outra (+2s) sits between
    // guardadas[0] and guardadas[2].
    EXPECT_EQ(ids, (QStringList{guardadas[0].id, outra.id, guardadas[2].id, guardadas[3].id}));
    // The removed copy loses both its archive and its manifest.
    EXPECT_FALSE(QFileInfo::exists(guardadas[1].caminhoZip));
    EXPECT_FALSE(QFileInfo::exists(guardadas[1].caminhoManifesto));

    // two copies in the same second get their own names
    const Manifesto a = GuardaCopia(zip, dadosMensal(3, t0.addSecs(60)), 5);
    const Manifesto b = GuardaCopia(zip, dadosMensal(3, t0.addSecs(60)), 5);
    EXPECT_EQ(a.id, QStringLiteral("20250401-100100"));
    EXPECT_EQ(b.id, QStringLiteral("20250401-100100-2"));
    // a copy whose manifest never came is removed once it is an hour old
    const QString pastaMes = QFileInfo(a.caminhoZip).absolutePath() + QLatin1Char('/');
    // Two archives with no manifest: the first is aged two hours below, the second is left fresh.
    for (const char* orfa : {"AM_01338_02_03_2025_20250401-090000.ZIP", "AM_01338_02_03_2025_20250401-090001.ZIP"}) {
        QFile f(pastaMes + QLatin1String(orfa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // setFileTime works only on an open file; ReadWrite keeps the empty content.
        QFile velha(pastaMes + QStringLiteral("AM_01338_02_03_2025_20250401-090000.ZIP"));
        ASSERT_TRUE(velha.open(QIODevice::ReadWrite));
        ASSERT_TRUE(velha.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }
    // Storing any copy sweeps the folder: the orphan older than an hour is deleted and the fresh
    // one is kept.
    GuardaCopia(zip, dadosMensal(4, t0.addSecs(90)), 5);
    EXPECT_FALSE(QFileInfo::exists(pastaMes + QStringLiteral("AM_01338_02_03_2025_20250401-090000.ZIP")));
    EXPECT_TRUE(QFileInfo::exists(pastaMes + QStringLiteral("AM_01338_02_03_2025_20250401-090001.ZIP")));
    // Removed so it does not affect the next check.
    QFile::remove(pastaMes + QStringLiteral("AM_01338_02_03_2025_20250401-090001.ZIP"));

    // a name another run has reserved (its archive created, its manifest not
    // yet written) is not taken
    QFile reservada(QFileInfo(a.caminhoZip).absolutePath() + QStringLiteral("/AM_01338_02_03_2025_20250401-100200.ZIP"));
    ASSERT_TRUE(reservada.open(QIODevice::WriteOnly));
    reservada.close();
    EXPECT_EQ(GuardaCopia(zip, dadosMensal(3, t0.addSecs(120)), 5).id, QStringLiteral("20250401-100200-2"));

}

// Returns an empty object when the manifest cannot be opened, and also when its text is not valid
// JSON.
QJsonObject leManifesto(const Manifesto& m) {
    QFile f(m.caminhoManifesto);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

TEST(Historico, TheManifestIsTheSameWhetherTheContentsAreHandedOverOrReadBack) {
    InstalacaoTeste inst(2025);
    QTemporaryDir dir;
    // the last line left open, an empty file and one that is not a CSV
    QByteArray emp;
    // 60000 CR LF lines with bytes above 0x7F, then '99;' with no line ending, so EMP counts 60001
    // lines and runs past a million bytes.
    for (int i = 0; i < 60000; ++i) emp += "10;" + QByteArray::number(i) + ";S\xC3O JO\xC3O;\r\n";
    emp += "99;";
    const QList<QPair<QString, QByteArray>> arquivos = {
        {QStringLiteral("EMP.CSV"), emp}, {QStringLiteral("VAZIO.CSV"), QByteArray()}, {QStringLiteral("LEIAME.TXT"), "x\n"}};
    QStringList caminhos;
    QList<ArquivoComprimido> comprimidos;
    for (const auto& [nome, dados] : arquivos) {
        caminhos << dir.filePath(nome);
        // Data is handed over in 100000-byte slices, as a run deflates while writing, so EMP
        // crosses many slice boundaries and the empty file gets no call. The same bytes also go to
        // disk, so CompactaZip can read each file.
        CompressaoContinua c(caminhos.last());
        for (qsizetype i = 0; i < dados.size(); i += 100000) c.acrescenta(dados.mid(i, 100000));
        QFile f(caminhos.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dados), dados.size());
        f.close();
        comprimidos << c.conclui().get();
    }
    const QString zip = dir.filePath(QStringLiteral("AM_01338_02_03_2025.ZIP"));
    QString erro;
    std::optional<QList<ArquivoGuardado>> conteudo;
    // With the precompressed data and the conteudo out-parameter, CompactaZip also reports what it
    // stored, so GuardaCopia can use that without reopening the archive.
    ASSERT_TRUE(CompactaZip(zip, caminhos, &erro, &comprimidos, &conteudo)) << erro.toStdString();
    ASSERT_TRUE(conteudo.has_value());

    const QDateTime quando(QDate(2025, 4, 1), QTime(10, 0, 0));
    // The same archive is kept twice: first letting GuardaCopia read it back, then handing over
    // the contents. With a cap of 20, both copies stay.
    const Manifesto lido = GuardaCopia(zip, dadosMensal(1, quando), 20);
    const Manifesto entregue = GuardaCopia(zip, dadosMensal(1, quando), 20, &*conteudo);
    QJsonObject a = leManifesto(lido), b = leManifesto(entregue);
    ASSERT_FALSE(a.isEmpty());
    // The ids differ because both copies fall in the same second, so the id is dropped before
    // comparing.
    a.remove(QStringLiteral("id"));
    b.remove(QStringLiteral("id"));
    EXPECT_EQ(b, a);
    // LEIAME.TXT is absent because only CSV files are listed. VAZIO.CSV counts zero lines, and EMP
    // counts its unterminated last line.
    const QJsonArray esperado = {
        QJsonObject{{"nome", "EMP.CSV"}, {"linhas", 60001}, {"sha256", QString::fromLatin1(QCryptographicHash::hash(emp, QCryptographicHash::Sha256).toHex())}},
        QJsonObject{{"nome", "VAZIO.CSV"}, {"linhas", 0}, {"sha256", QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex())}}};
    EXPECT_EQ(a.value("arquivos").toArray(), esperado);
    // the archive is kept as it is either way
    EXPECT_EQ(LeArquivo(entregue.caminhoZip), LeArquivo(zip));
}

// Runs the command-line program for up to two minutes. Standard output and standard error are
// joined, output first, so their relative order is not preserved.
QString executa(const QStringList& args, int* status) {
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), args);
    p.waitForFinished(120000);
    *status = p.exitCode();
    // a Windows console program ends its lines with CR LF
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST(Historico, CommandLineListsMarksSentAndCompares) {
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    QTemporaryDir dir;
    // Two copies of the same remittance made an hour apart, whose IDE.CSV holds '1;' and '2;'.
    const QString zipA = zipDe(dir, QStringLiteral("AM_01338_02_03_2025.ZIP"), "1;\r\n");
    const Manifesto a = GuardaCopia(zipA, dadosMensal(1, QDateTime(QDate(2025, 4, 1), QTime(10, 0, 0))), 20);
    const QString zipB = zipDe(dir, QStringLiteral("AM_01338_02_03_2025.ZIP"), "2;\r\n");
    const Manifesto b = GuardaCopia(zipB, dadosMensal(1, QDateTime(QDate(2025, 4, 1), QTime(11, 0, 0))), 20);
    const QStringList base{QStringLiteral("--instalacao"), inst.pasta()};
    // A copy whose name no longer carries the type or the id.
    const QString renomeada = dir.filePath(QStringLiteral("changed.ZIP"));
    // the paths as the program prints them
    const QString exA = CaminhoExibido(a.caminhoZip), exB = CaminhoExibido(b.caminhoZip);
    ASSERT_TRUE(QFile::copy(a.caminhoZip, renomeada));

    // Exit status 4 means the archives differ. Status 1 covers a missing file or copy, or a sent
    // date before generation. Status 2 covers an invalid date, or a copy already marked without
    // --substituir.
    struct Caso {
        QStringList args;
        int status;
        QString saida;
    } casos[] = {
        {{"comparar", a.caminhoZip, a.caminhoZip}, 0,
         QStringLiteral("Comparação de %1 com %1\nIDE.CSV: igual (1 linha)\nAs remessas são iguais.\n").arg(exA)},
        {{"comparar", a.caminhoZip, b.caminhoZip}, 4,
         QStringLiteral("Comparação de %1 com %2\nIDE.CSV: 0 alteradas, 1 incluída, 1 removida\n  + linha 1: 2;\n"
                        "  - linha 1: 1;\n2 linhas diferentes: IDE 2\n")
             .arg(exA, exB)},
        // a copy renamed by hand: its files tell the type
        {{"comparar", a.caminhoZip, renomeada}, 0,
         QStringLiteral("Comparação de %1 com %2\nIDE.CSV: igual (1 linha)\nAs remessas são iguais.\n").arg(exA, CaminhoExibido(renomeada))},
        {{"comparar", a.caminhoZip, dir.filePath("nao.ZIP")}, 1,
         QStringLiteral("Arquivo não encontrado: ") + CaminhoExibido(dir.filePath("nao.ZIP")) + QLatin1Char('\n')},
        {{"historico", "--enviada", a.id, "--data", "31/02/2025"}, 2, QStringLiteral("--data deve ser uma data DD/MM/AAAA.\n")},
        {{"historico", "--enviada", "20990101-000000", "--data", "05/04/2025"}, 1,
         QStringLiteral("Remessa 20990101-000000 não encontrada no histórico.\n")},
        {{"historico", "--enviada", a.id, "--data", "31/03/2025"}, 1,
         QStringLiteral("A data de envio 31/03/2025 é anterior à geração da remessa (01/04/2025 10:00:00).\n")},
        {{"historico", "--enviada", a.id, "--data", "04/04/2025"}, 0,
         QStringLiteral("Remessa ") + a.id + QStringLiteral(" marcada como enviada em 04/04/2025\n")},
        {{"historico", "--enviada", a.id, "--data", "06/04/2025"}, 2,
         QStringLiteral("A remessa ") + a.id +
             QStringLiteral(" já foi marcada como enviada em 04/04/2025; use --substituir para trocar a data.\n")},
        {{"historico", "--enviada", a.id, "--data", "05/04/2025", "--substituir"}, 0,
         QStringLiteral("Remessa ") + a.id + QStringLiteral(" marcada como enviada em 05/04/2025\n")},
        {{"historico", "--tipo", "mensal", "--mes", "03"}, 0,
         QStringLiteral("ID                TIPO         MÊS/ANO ENT. GERADA EM           ARQ. ERROS  ADV. ENVIADA    ARQUIVO\n"
                        "20250401-100000   mensal       03         1 01/04/2025 10:00:00    1     0     0 05/04/2025 "
                        "AM_01338_02_03_2025_20250401-100000.ZIP\n"
                        "20250401-110000   mensal       03         1 01/04/2025 11:00:00    1     0     0 não        "
                        "AM_01338_02_03_2025_20250401-110000.ZIP\n")},
        {{"historico", "--mes", "04"}, 0, QStringLiteral("Nenhuma remessa no histórico.\n")},
    };
    // The cases run in order and build on each other: the copy is marked on 04/04, a second mark
    // is refused, and --substituir moves it to 05/04, which the listing then shows.
    for (const Caso& c : casos) {
        int status = -1;
        EXPECT_EQ(executa(base + c.args, &status), c.saida) << c.args.join(' ').toStdString();
        EXPECT_EQ(status, c.status) << c.args.join(' ').toStdString();
    }

    // a truncated manifest is named, not passed over in silence
    QFile truncado(QFileInfo(b.caminhoManifesto).absolutePath() + QStringLiteral("/AM_01338_02_03_2025_20250401-120000.json"));
    // A manifest cut off mid-string beside the good ones: the listing still exits 0 but names it
    // in a warning.
    ASSERT_TRUE(truncado.open(QIODevice::WriteOnly));
    truncado.write("{\"id\": \"20250401-120000\", \"tipo\": \"ACOMP");
    truncado.close();
    int status = -1;
    const QString lista = executa(base + QStringList{"historico", "--tipo", "mensal", "--mes", "03"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(lista.contains(QStringLiteral("Atenção: manifesto danificado, a cópia que ele descreve ficou fora da lista: ") +
                               QDir::toNativeSeparators(truncado.fileName())))
        << lista.toStdString();
}

// Generates IDE from the command line, marks that copy as sent today, then generates again. The
// report finds nothing changed, since output made on the same day is the same.
TEST(Historico, GerarSaysHowTheNewArchiveDiffersFromTheOneSent) {
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    QTemporaryDir saida;
    const QStringList gerar{"--instalacao", inst.pasta(), "gerar", "--pasta", saida.path(), "--tipo", "mensal",
                            "--municipio", "1338", "--entidade", "1", "--mes", "03", "--arquivos", "IDE"};
    int status = -1;
    const QString primeira = executa(gerar, &status);
    ASSERT_EQ(status, 0) << primeira.toStdString();
    // The copy's id is taken from the 'Histórico: <id> ' line of the first run's output.
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("Histórico: (\\S+) ")).match(primeira);
    ASSERT_TRUE(id.hasMatch()) << primeira.toStdString();
    // Monthly runs word the no-baseline message per month, where the planning run worded it per
    // exercise.
    EXPECT_TRUE(primeira.contains(QStringLiteral("\nNenhuma remessa deste mês marcada como enviada.\n"))) << primeira.toStdString();
    const QString hoje = hojeTexto();
    // Today is accepted as the sent date even though the copy was made earlier that same day.
    executa({"--instalacao", inst.pasta(), "historico", "--enviada", id.captured(1), "--data", hoje}, &status);
    ASSERT_EQ(status, 0);
    const QString segunda = executa(gerar, &status);
    EXPECT_EQ(status, 0);
    // the identification carries only the day of generation: the same day gives the same archive
    EXPECT_TRUE(segunda.contains(QStringLiteral("\nNenhuma diferença da remessa enviada em %1.\n").arg(hoje))) << segunda.toStdString();
}

}  // namespace
