/*
 * Checks that what the demo installation generates agrees with the declared file layouts and with
 * the consistency rules that the command line's verificar command applies. The first test runs the
 * three generation types in-process through Execucao and checks each archive three ways: every
 * file has a declared layout, VerificaCaminho finds no problem in any line, and the run's log
 * holds no layout entry. The external verificar command must then report no broken rule. The
 * second test generates January and then February through the external command and verifies each.
 * It then rewrites two of January's files by hand into a loose folder and expects verificar to
 * report exactly those two breaks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "MotorTeste.h"
#include "engine/Demo.h"
#include "engine/LogValidacao.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"

namespace {

// Runs the command-line program with args and returns stdout followed by stderr as one UTF-8
// string, writing the exit code to *status, which must not be null.
QString verifica(const QStringList& args, int* status) {
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), args);
    p.waitForFinished(180000);
    *status = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// One generation of the demo: its type, the mes and lrf values put into ParametrosExecucao as they
// stand, and the exact number of files its archive must hold.
struct RunDaDemo {
    TipoGeracao tipo;
    int mes;
    int lrf;
    int arquivos;
};

// The demo's three runs read back against the declared layouts: every file
// they write has one, and none of their lines breaks it, so the run logs no
// layout warning. The demo's data faults show as log errors, never as
// malformed lines.
TEST(LeiauteDemo, AsTresGeracoesDaDemoPassamNaVerificacao) {
    QTemporaryDir tmp;
    const QString instalacao = CriaInstalacaoDemo(tmp.path() + QStringLiteral("/demo"));
    DefinePastaPrograma(instalacao);
    // The expected file counts are 14 for planejamento, 4 for inclusão and 40 for mensal.
    const RunDaDemo runs[] = {
        {TipoGeracao::Planejamento, -1, 0, 14},
        {TipoGeracao::Inclusao, -1, -1, 4},
        {TipoGeracao::Mensal, 0, -1, 40},
    };
    for (const RunDaDemo& run : runs) {
        // Every failure inside this iteration is tagged with the numeric type, so a failure shows
        // which of the three runs it came from.
        SCOPED_TRACE(int(run.tipo));
        MensageiroGravador mensagens;
        DM dm(mensagens);
        Execucao g(dm, mensagens);
        ParametrosExecucao p;
        p.tipo = int(run.tipo);
        p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
        p.entidade = QStringLiteral("1");
        p.mes = run.mes;
        p.lrf = run.lrf;
        // Each type writes to its own folder, named saida followed by the numeric type, so the
        // three archives never share a folder.
        p.pasta = tmp.path() + QStringLiteral("/saida%1/").arg(int(run.tipo));
        QDir().mkpath(p.pasta);
        const ResultadoExecucao r = g.Executa(p);
        // Only Falha and Recusada stop the test; any other result goes on to the checks, because
        // the demo's data faults are expected to show as log errors rather than as a failed run.
        ASSERT_NE(r, ResultadoExecucao::Falha);
        ASSERT_NE(r, ResultadoExecucao::Recusada);

        const QStringList nomes = ConteudoZip(g.ArquivoZip());
        // On a wrong count the archive's names are printed, separated by spaces.
        ASSERT_EQ(nomes.size(), run.arquivos) << nomes.join(QLatin1Char(' ')).toStdString();
        for (const QString& nome : nomes)
            EXPECT_NE(LayoutDeclarado(run.tipo, CodigoDoArquivo(nome)), nullptr) << nome.toStdString();

        QStringList achados;
        int linhas = 0;
        // Each result must be a known file, and every problem is flattened to
        // file|line|field|description so the whole set is compared with an empty string and
        // printed in one message on failure.
        for (const ResultadoVerificacao& v : VerificaCaminho(g.ArquivoZip())) {
            EXPECT_TRUE(v.conhecido) << v.arquivo.toStdString();
            linhas += v.linhas;
            for (const ProblemaLayout& pr : v.problemas)
                achados << QStringLiteral("%1|%2|%3|%4").arg(v.arquivo).arg(pr.linha).arg(pr.campo, pr.descricao);
        }
        // More lines than files means some file has more than one line, so the check cannot pass
        // on archives of empty or one-line files; with 14 files there must be at least 15 lines.
        EXPECT_GT(linhas, run.arquivos);
        EXPECT_EQ(achados.join(QLatin1Char('\n')).toStdString(), "");

        Tabela& log = g.Log.tabela();
        for (int i = 0; i < log.totalLinhas(); ++i) {
            const QString descricao = log.linha(i)[QStringLiteral("DESCRICAO")].texto();
            EXPECT_FALSE(descricao.startsWith(QStringLiteral("LEIAUTE: "))) << descricao.toStdString();
        }

        // nor any rule the court checks across lines and files
        int status = -1;
        // verificar runs as a separate process on the same archive; status 0 together with the
        // closing sentence means no consistency rule broke.
        const QString saida = verifica({QStringLiteral("verificar"), g.ArquivoZip()}, &status);
        EXPECT_EQ(status, 0) << saida.toStdString();
        EXPECT_TRUE(saida.endsWith(QStringLiteral("Nenhuma quebra das regras de consistência.\n"))) << saida.toStdString();
    }
}

// A bytes' line of a file inside an archive, changed by hand.
QList<QPair<QString, QByteArray>> comLinha(QList<QPair<QString, QByteArray>> arquivos, const QString& nome,
                                           const std::function<void(QList<QByteArray>&)>& muda) {
    // Splits the named file on '\n', so each line keeps its trailing '\r', lets the callback
    // change the list, then joins it back. Files with other names pass through unchanged, and
    // because the list is taken by value the caller's copy is untouched.
    for (auto& [n, dados] : arquivos) {
        if (n != nome) continue;
        QList<QByteArray> linhas = dados.split('\n');
        muda(linhas);
        dados = linhas.join('\n');
    }
    return arquivos;
}

// January and February of the demo, one after the other through the
// history: every rule holds across the months; January broken by hand is
// caught at its lines.
TEST(LeiauteDemo, JaneiroEFevereiroPassamNasRegrasEntreOsMeses) {
    QTemporaryDir tmp;
    const QString instalacao = CriaInstalacaoDemo(tmp.path() + QStringLiteral("/demo"));
    const QString pasta = tmp.path() + QStringLiteral("/saida");
    QDir().mkpath(pasta);
    // January must run first, because February's check depends on January already being in the
    // history.
    for (const char* mes : {"01", "02"}) {
        int status = -1;
        const QString saida = verifica({QStringLiteral("--instalacao"), instalacao, QStringLiteral("gerar"), QStringLiteral("--tipo"),
                                        QStringLiteral("mensal"), QStringLiteral("--municipio"), QStringLiteral("1338"),
                                        QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"),
                                        QString::fromLatin1(mes), QStringLiteral("--pasta"), pasta},
                                       &status);
        ASSERT_EQ(status, 3) << saida.toStdString();  // the demo's deliberate gaps
        // The archive path is built from the month, since each month's run writes its own archive
        // into the same ACOMP_MENS folder.
        const QString zip = pasta + QStringLiteral("/ACOMP_MENS/AM_01338_02_%1_2025.ZIP").arg(QLatin1String(mes));
        const QString verificacao = verifica({QStringLiteral("--instalacao"), instalacao, QStringLiteral("verificar"), zip}, &status);
        EXPECT_EQ(status, 0) << mes << verificacao.toStdString();
        // February found January in the history: no warning that it did not
        EXPECT_FALSE(verificacao.contains(QStringLiteral("ADVERTENCIA"))) << verificacao.toStdString();
        LogValidacao log;
        log.carrega(instalacao + QStringLiteral("/ARQ2025/LOG_ERROS.XML"));
        // The log is reloaded from disk after each month, and any entry typed HISTÓRICO fails that
        // month.
        for (int i = 0; i < log.total(); ++i)
            EXPECT_NE(log.tabela().linha(i)[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("HISTÓRICO")) << mes;
    }

    // January with a PESSOA line repeated and a CTB closing balance changed
    const QString janeiro = pasta + QStringLiteral("/ACOMP_MENS/AM_01338_02_01_2025.ZIP");
    QList<QPair<QString, QByteArray>> arquivos = LeCsvDoZip(janeiro);
    arquivos = comLinha(arquivos, QStringLiteral("PESSOA.CSV"), [](QList<QByteArray>& l) { l.insert(2, l.at(1)); });
    arquivos = comLinha(arquivos, QStringLiteral("CTB.CSV"), [](QList<QByteArray>& l) {
        // This pins the original line, so the edit changes only the closing balance, by one cent.
        // A failed ASSERT here returns only from the lambda and leaves the line as it was.
        ASSERT_TRUE(l.at(1).startsWith("20;02;00112345601;100;150000,00;148300,00;"));
        l[1] = "20;02;00112345601;100;150000,00;148300,01;\r";
    });
    QTemporaryDir quebrada;
    // The edited files go into a loose ACOMP_MENS folder, not an archive, so verificar is pointed
    // at the folder.
    QDir().mkpath(quebrada.filePath(QStringLiteral("ACOMP_MENS")));
    for (const auto& [nome, dados] : arquivos) {
        QFile f(quebrada.filePath(QStringLiteral("ACOMP_MENS/") + nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    int status = -1;
    const QString saida = verifica({QStringLiteral("verificar"), quebrada.filePath(QStringLiteral("ACOMP_MENS"))}, &status);
    EXPECT_EQ(status, 3) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("PESSOA.CSV: ")) && saida.contains(QStringLiteral("  ERRO linha 3, campo LINHA: LINHA 3 IGUAL À LINHA 2 DO MESMO ARQUIVO\n")))
        << saida.toStdString();
    // Trace: an opening balance of 150.000,00 plus movements of -1.700,00 gives 148.300,00. That
    // no longer equals the edited 148.300,01, so the balance rule fires once.
    EXPECT_TRUE(saida.contains(QStringLiteral("  ERRO linha 2, campo vlSaldoFinalFonte: SALDO FINAL 148.300,01 DIFERE DE SALDO INICIAL "
                                              "150.000,00 + MOVIMENTOS -1.700,00 (codCTB 00112345601, codFonteRecursos 100)\n")))
        << saida.toStdString();
    // Exactly two breaks, the repeated line and the balance, and with them exit status 3.
    EXPECT_TRUE(saida.endsWith(QStringLiteral("2 quebra(s) das regras de consistência.\n"))) << saida.toStdString();
}

}  // namespace
