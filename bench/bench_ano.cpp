// The twelve monthly runs of one year back to back over the synthetic
// municipality, each month as large as bench_mensal's: time and peak memory
// of each month and of the year. A peak that grows from month to month is
// something a run keeps that it should have let go.
//
//   bench_ano [escala] [pasta]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "CargaMensal.h"
#include "Comum.h"
#include "engine/Execucao.h"
#include "engine/Municipios.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QTextStream out(stdout);
    // At least 1: a missing argument, or one that toInt turns into 0, becomes 1.
    const int escala = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
    QTemporaryDir tmp;
    // The default folder lives inside tmp and is removed with it at exit, while a folder given as
    // an argument keeps the installation.
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path() + QStringLiteral("/instalacao");

    QElapsedTimer relogio;
    relogio.start();
    Silencioso mensagens;
    DM dm(mensagens);
    PreparaInstalacao(pasta, dm);
    const MunicipioSintetico m = CarregaMunicipioSintetico(dm, escala, 12);
    // Closed here and reopened below so that the first month reads the database cold.
    dm.Conexao_.desconecta();
    out << QStringLiteral("base sintética do ano (%1 empenhos, %2 liquidações e pagamentos, %3 receitas) criada em %4 s\n")
               .arg(m.empenhos).arg(m.liquidacoes).arg(m.receitas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);

    dm.Conecta();
    Execucao g(dm, mensagens);
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.pasta = tmp.path() + QStringLiteral("/saida/");
    QDir().mkpath(p.pasta);

    // One baseline serves all twelve months, so memory that a month keeps shows up as growth in
    // the later months' peaks and end sizes.
    const qint64 rssAntes = MemoriaKb(QStringLiteral("VmRSS"));
    out << QStringLiteral("mês   execução (s)   linhas   pico acima do início (MB)   memória ao fim (MB)\n");
    double ano = 0;
    qint64 maiorPico = 0, primeiroPico = 0;
    int falhas = 0;
    for (int mes = 0; mes < 12; ++mes) {
        p.mes = mes;
        // Resets the high-water mark to the current size, so each month's VmHWM is its own peak
        // and not an earlier month's.
        ZeraPicoMemoria();
        QElapsedTimer t;
        t.start();
        const ResultadoExecucao r = g.Executa(p);
        const double s = t.nsecsElapsed() / 1e9;
        const qint64 pico = MemoriaKb(QStringLiteral("VmHWM")) - rssAntes;
        const qint64 fim = MemoriaKb(QStringLiteral("VmRSS")) - rssAntes;
        // Only these two results count as failures; any other result passes.
        if (r == ResultadoExecucao::Falha || r == ResultadoExecucao::Recusada) ++falhas;
        int linhas = 0;
        // Sums the rows of every file this month's run wrote.
        for (const ResultadoArquivo& a : g.LstArqs) linhas += a.linhas;
        ano += s;
        maiorPico = qMax(maiorPico, pico);
        if (mes == 0) primeiroPico = pico;
        // The widths match the header's columns, and kB are shown as MB, so a peak of 153 600 kB
        // prints as 150.0.
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(mes + 1, 3)
                   .arg(s, 14, 'f', 3)
                   .arg(linhas, 8)
                   .arg(pico / 1024.0, 27, 'f', 1)
                   .arg(fim / 1024.0, 21, 'f', 1);
        out.flush();
    }
    out << QStringLiteral("ano: %1 s, maior pico %2 MB (janeiro %3 MB)%4\n")
               .arg(ano, 0, 'f', 3)
               .arg(maiorPico / 1024.0, 0, 'f', 1)
               .arg(primeiroPico / 1024.0, 0, 'f', 1)
               .arg(falhas ? QStringLiteral(", %1 meses falharam ou foram recusados").arg(falhas) : QString());
    // Exits non-zero when any month failed or was refused.
    return falhas ? 1 : 0;
}
