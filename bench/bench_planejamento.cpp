// A planning-instruments run on a large synthetic municipality: the demo
// installation plus thousands of programs, actions and budget allocations.
// Prints, per file, the time its queries took (execute and fetch) and the
// time the generator spent on top of them, then the run's total and the
// ratio run / queries.
//
//   bench_planejamento [escala] [pasta]   (escala 1 = 100 programs, 2 000
//                                          actions, 20 000 allocations)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "engine/Demo.h"
#include "engine/Execucao.h"
#include "engine/Municipios.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "Comum.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

using Fases = FasesPorArquivo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QTextStream out(stdout);
    // A non-numeric or missing-digit argument gives toInt 0, and qMax lifts it to 1, as it does
    // for negatives: "abc" → 0 → escala 1.
    const int escala = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
    QTemporaryDir tmp;
    // The default folder lies inside the temporary directory, which is removed when tmp is
    // destroyed at the end of main. tmp is declared before the folder string and the generation,
    // so it outlives both.
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path() + QStringLiteral("/instalacao");
    // The counts scale linearly with escala. For example, escala 3 gives 300 programs, 6000
    // actions and 60000 allocations.
    const int programas = 100 * escala, acoes = 2000 * escala, fichas = 20000 * escala;

    QElapsedTimer relogio;
    // This clock measures only the installation and the synthetic inserts. The generation is timed
    // separately by fases.relogio.
    relogio.start();
    Silencioso mensagens;
    DM dm(mensagens);
    PreparaInstalacao(pasta, dm);
    // Rows are tied together by modular arithmetic. Actions reuse program codes through mod(n,
    // programas), and allocations cycle over the same programs and over the min(acoes, 6000)
    // action codes inserted into tabprojativ. The placeholders are filled lowest-numbered first:
    // %1 takes the sequence and %2 or %3 the counts.
    const QStringList cargas = {
        QStringLiteral("insert into tabprograma (programa, nome, objetivo) select lpad(5000 + n, 4, '0'), "
                       "'PROGRAMA SINTÉTICO ' || n, 'OBJETIVO DO PROGRAMA SINTÉTICO ' || n from %1").arg(Sequencia(programas)),
        QStringLiteral("insert into ppa_programa (codprog, programa, tipo_lanc) select 5000 + n, lpad(5000 + n, 4, '0'), 'NV' "
                       "from %1").arg(Sequencia(programas)),
        QStringLiteral("insert into tabprojativ (projativ, nome, indicador, unidade) select lpad(3000 + mod(n, 6000), 4, '0') || '', "
                       "'AÇÃO SINTÉTICA ' || n, 'INDICADOR ' || n, 'UN' from %1").arg(Sequencia(qMin(acoes, 6000))),
        QStringLiteral("insert into ppa_acoes (codacao, codprog, empresa, orgao, unidade, funcao, subfuncao, projativ, meta1, "
                       "meta2, meta3, meta4, ano1, ano2, ano3, ano4, dtlan) select 50000 + n, 5000 + mod(n, %2), 1, '02', "
                       "'01', '04', lpad(100 + mod(n, 30), 3, '0'), lpad(3000 + mod(n, 6000), 4, '0'), 10, 10, 10, 10, "
                       "1000 + n, 1100 + n, 1200 + n, 1300 + n, null from %1").arg(Sequencia(acoes)).arg(programas),
        QStringLiteral("insert into desdis (ficha, empresa, poder, orgao, unidade, extra) select 100000 + n, 1, '02', '02', "
                       "'01', 'N' from %1").arg(Sequencia(fichas)),
        QStringLiteral("insert into desorc (ficha, empresa, poder, orgao, unidade, funcao, subfuncao, programa, projativ, "
                       "categoria, grupo, modalidade, elemento, desdobro, fongrupo, foncodigo, dotac) select 100000 + n, 1, "
                       "'02', '02', '01', '04', lpad(100 + mod(n, 30), 3, '0'), lpad(5000 + mod(n, %2), 4, '0'), "
                       "lpad(3000 + mod(n, %3), 4, '0'), '3', '1', '90', '11', '00', '1', '00', 1000 + n from %1")
            .arg(Sequencia(fichas)).arg(programas).arg(qMin(acoes, 6000)),
    };
    // The statements run in list order, each through the same connection.
    for (const QString& sql : cargas) dm.Executa(sql);
    // The loading connection is closed and a new one is opened before the run, so the timed
    // generation does not start on the connection that did the inserts.
    dm.Conexao_.desconecta();
    out << QStringLiteral("base sintética (%1 programas, %2 ações, %3 fichas) criada em %4 s\n")
               .arg(programas).arg(acoes).arg(fichas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);

    dm.Conecta();
    Execucao g(dm, mensagens);
    Fases fases;
    // The observer collects one entry per generated file. Those entries carry the nome, linhas,
    // consultas and total read back in the table below.
    g.defineObservador(&fases);
    ParametrosExecucao p;
    // Type 0 is the value the command-line program assigns to "planejamento".
    p.tipo = 0;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.lrf = 0;
    // The output goes to its own folder in the temporary directory, separate from the
    // installation. The trailing slash is kept, as in the command-line program's handling of
    // --pasta.
    p.pasta = tmp.path() + QStringLiteral("/saida/");
    QDir().mkpath(p.pasta);
    // The clock starts just before Executa, so total and the per-file times exclude building the
    // synthetic base.
    fases.relogio.start();
    const ResultadoExecucao r = g.Executa(p);
    const double total = fases.agora();

    double consultas = 0;
    out << QStringLiteral("arquivo          linhas   consultas (s)   geração (s)\n");
    for (const Fases::Arquivo& a : fases.arquivos) {
        consultas += a.consultas;
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(a.nome, -14)
                   .arg(a.linhas, 8)
                   .arg(a.consultas, 15, 'f', 3)
                   .arg(a.total - a.consultas, 13, 'f', 3);
    }
    out << QStringLiteral("execução completa: %1 s (resultado %2), das quais consultas %3 s\n")
               .arg(total, 0, 'f', 3).arg(int(r)).arg(consultas, 0, 'f', 3);
    // Example: a 12.0 s run with 8.0 s of queries prints 1.50.
    out << QStringLiteral("razão execução / consultas: %1\n").arg(total / consultas, 0, 'f', 2);
    // Only Falha makes the exit status 1. A run with errors in the files still exits 0.
    return r == ResultadoExecucao::Falha ? 1 : 0;
}
