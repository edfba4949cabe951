// The demo installation's monthly run: the commitment, payable and
// settlement files have lines in January and in March, through the command
// line and its "--sem-licitacao".
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the command-line tool named by GERADOR_CLI and waits up to 300000 ms (five minutes). It
// returns exitCode() without checking whether the wait finished, so a run that hangs or fails to
// start is judged only by that value.
int executa(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), args);
    p.waitForFinished(300000);
    return p.exitCode();
}

// Reads a file as lines split on '\n'. A file that cannot be opened yields the single marker "<sem
// arquivo>", so the checks below fail with a readable value instead of an empty list. The empty
// piece after the final newline is dropped, and every remaining line loses its last byte.
QList<QByteArray> linhas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {QByteArray("<sem arquivo>")};
    QList<QByteArray> r = f.readAll().split('\n');
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    for (QByteArray& l : r) l.chop(1);  // CR
    return r;
}

TEST(DemoEmpenhos, CincoArquivosEmJaneiroEMarco) {
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    // The demo installation is built once in a temporary folder and shared by every case below.
    // Its creation must exit with 0 before any monthly run is tried.
    ASSERT_EQ(executa({"demo", demo}), 0);
    struct Caso {
        const char* mes;
        bool semLicitacao;
        // a line of the demo's rows in each file
        QList<QByteArray> esperadas;
    };
    // The commitment line shared by both January cases. They differ only in the fields appended to
    // it: "2; ; ;000012;2024;..." normally, and "1; ; ; ; ; ;..." with --sem-licitacao.
    const QByteArray emp4001 =
        "10;02;02001;04;122;0001;2001; ;339030;00;4001;06012025;1;01;12500,00;AQUISI\xC7\xC3O DE MATERIAL DE EXPEDIENTE, "
        "PAPEL A4 E TONER;1; ; ;4001;10122024;02;2; ; ;";
    const Caso casos[] = {
        {"01", false,
         {emp4001 + "2; ; ;000012;2024; ;00000000000;",
          "10;02;02001;4001;06012025;25012025;4006;1;ANULA\xC7\xC3O PARCIAL: ITENS N\xC3O ENTREGUES;-500,00",
          "20;20244101;02;020010412200012001;4101;12112024;2;21.345.678/0001-86;PAPELARIA CENTRAL LTDA;1;1;17012025;"
          "-800,00;8000,00; ; ;NENHUMA;DECRETO;12112024",
          "10;00040010000002;02;02001;1;4001;06012025;28012025;2;5000,00;",
          "10;00040070000001;02;03001;4002;08012025;22012025;1;29012025;1;1;-2000,00"}},
        {"01", true, {emp4001 + "1; ; ; ; ; ;00000000000;"}},
        {"03", false,
         {"11;03001;4201;102;1800,00;", "11;03001;4201;4202;102;-300,00",
          "21;2023315;100;-1000,00;5000,00", "10;00041030000001;02;05001;2;315;05062023;05032025;1;2500,00;",
          "10;00042010000002;02;03001;4201;03032025;10032025;1;20032025;2;1;-300,00"}},
    };
    // Each case writes into its own output folder, so files left by one run cannot satisfy the
    // checks of another.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + (c.semLicitacao ? " sem licitação" : ""));
        QTemporaryDir saida;
        QStringList args = {"--instalacao", demo, "gerar", "--tipo", "mensal", "--municipio", "1338", "--entidade", "1",
                            "--mes", QString::fromLatin1(c.mes), "--pasta", saida.path(), "--sem-zip",
                            "--arquivos", "EMP,ANL,RSP,LQD,ALQ"};
        if (c.semLicitacao) args << QStringLiteral("--sem-licitacao");
        EXPECT_EQ(executa(args), 3);  // the demo's rows log errors
        QList<QByteArray> todas;
        // Only the first line of each file is tested against "99;" and "<sem arquivo>". Lines of
        // all five files are then pooled, so an expected line passes whichever file holds it.
        for (const char* arquivo : {"EMP", "ANL", "RSP", "LQD", "ALQ"}) {
            const QList<QByteArray> l = linhas(saida.path() + QStringLiteral("/ACOMP_MENS/") + QLatin1String(arquivo) +
                                               QStringLiteral(".CSV"));
            EXPECT_FALSE(l.isEmpty()) << arquivo;
            EXPECT_NE(l.value(0), QByteArray("99;")) << arquivo;
            EXPECT_NE(l.value(0), QByteArray("<sem arquivo>")) << arquivo;
            todas += l;
        }
        // Only containment is checked, so extra lines and their order do not matter.
        for (const QByteArray& e : c.esperadas) EXPECT_TRUE(todas.contains(e)) << e.toStdString();
    }
}

}  // namespace
