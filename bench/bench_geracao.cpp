// Times the record loop on a large synthetic table against the bare time the
// database layer needs to execute and fetch the same statement. The ratio is
// the figure to watch: what the engine adds on top of Firebird.
//
//   bench_geracao [linhas] [pasta] [vezes] [nomes|carga]
//     default 300000 rows, a temporary folder, the median of 5 runs; "nomes"
//     runs the generator that reads every field by name through its text;
//     "carga" only loads the rows (the loader's share of the run, alone).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "engine/Demo.h"
#include "engine/Execucao.h"
#include "engine/Identificacao.h"
#include "engine/Municipios.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "Comum.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

namespace {

const QString kRotulo = QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)");
const QString kSql = QStringLiteral(
    "select id, codigo, nome, valor, data, tipo from bench_linhas where empresa = ? order by id");

const Registro kLinha = {{"tipoRegistro", "TF", 2}, {"id", "IN", 10},    {"codigo", "ST", 10},
                         {"nome", "ST", 60},        {"valor", "VL", 14}, {"data", "DS", 8},
                         {"tipo", "TF", 2}};

// A generator of the usual shape over the synthetic table: its columns
// looked up once, money and dates formatted from their typed values.
void geraLinhas(Gerador& g) {
    if (!g.IniciaArquivo(kRotulo)) return;
    Tabela& q = g.AbreConsulta(kSql, {g.Contexto.CodEntidade});
    const Coluna id = q.coluna(QStringLiteral("ID")), codigo = q.coluna(QStringLiteral("CODIGO")),
                 nomeCol = q.coluna(QStringLiteral("NOME")), valor = q.coluna(QStringLiteral("VALOR")),
                 data = q.coluna(QStringLiteral("DATA")), tipo = q.coluna(QStringLiteral("TIPO"));
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString nome = RemoveAcentos(q[nomeCol].texto());
        if (EstaVazio(nome)) g.RegistraErro(QStringLiteral("NOME"), g.NaoInformado(), QStringLiteral("INFORMAR O NOME"));
        g.GravaRegistro(kLinha, {QStringLiteral("10"), q[id], q[codigo].texto(), nome, q[valor], q[data], q[tipo]});
    }
    g.FinalizaArquivo();
}

// The same generator written the older way: each field by its name on
// every row, every value through its text.
void geraLinhasPorNome(Gerador& g) {
    if (!g.IniciaArquivo(kRotulo)) return;
    for (Tabela& q = g.AbreConsulta(kSql, {g.Contexto.CodEntidade}); !q.fim(); g.ProximoRegistro()) {
        const QString nome = RemoveAcentos(q[QStringLiteral("NOME")].texto());
        if (EstaVazio(nome)) g.RegistraErro(QStringLiteral("NOME"), g.NaoInformado(), QStringLiteral("INFORMAR O NOME"));
        g.GravaRegistro(kLinha, {QStringLiteral("10"), q[QStringLiteral("ID")].texto(), q[QStringLiteral("CODIGO")].texto(),
                                 nome, q[QStringLiteral("VALOR")].texto(), q[QStringLiteral("DATA")].texto(),
                                 q[QStringLiteral("TIPO")].texto()});
    }
    g.FinalizaArquivo();
}

// The rows loaded and nothing written: what the loading thread costs on its own.
void soCarrega(Gerador& g) {
    if (!g.IniciaArquivo(kRotulo)) return;
    g.AbreConsulta(kSql, {g.Contexto.CodEntidade}).contaRegistros();
    g.FinalizaArquivo();
}

// Splits the run into its phases.
class Fases : public ObservadorGeracao {
public:
    QElapsedTimer relogio;
    QStringList marcas;
    void consultaAberta(const QString&, int registros) override { marca(QStringLiteral("consulta aberta (%1 linhas)").arg(registros)); }
    void arquivoFinalizado(const ResultadoArquivo& r) override { marca(r.arquivo + QStringLiteral(" finalizado")); }
    void marca(const QString& o) {
        marcas << QStringLiteral("  %1 s  pico %2 kB  %3")
                      .arg(relogio.nsecsElapsed() / 1e9, 7, 'f', 3)
                      .arg(MemoriaKb(QStringLiteral("VmHWM")), 7)
                      .arg(o);
    }
};


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QTextStream out(stdout);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300000;
    const int vezes = argc > 3 ? qMax(1, QString::fromLocal8Bit(argv[3]).toInt()) : 5;
    const QString modo = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    QTemporaryDir tmp;
    const QString pasta = argc > 2 && argv[2][0] ? QString::fromLocal8Bit(argv[2]) : tmp.path() + QStringLiteral("/instalacao");

    QElapsedTimer relogio;
    relogio.start();
    Silencioso mensagens;
    DM dm(mensagens);
    PreparaInstalacao(pasta, dm);
    dm.Executa(QStringLiteral("create table bench_linhas (id integer not null primary key, empresa integer, "
                              "codigo char(10), nome varchar(60), valor numeric(15,2), data date, tipo integer)"));
    // in key order, as rows entered one by one over the years would lie
    dm.Executa(QStringLiteral("insert into bench_linhas select n, 1, 'C' || mod(n, 997), "
                              "'FORNECEDOR ' || n || ' AÇÃO SÃO JOÃO', n * 1.25, "
                              "dateadd(mod(n, 365) day to date '2025-01-01'), mod(n, 11) from %1 order by n")
                   .arg(Sequencia(linhas)));
    dm.Conexao_.desconecta();
    out << QStringLiteral("base sintética com %1 linhas criada em %2 s\n").arg(linhas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);

    dm.Conecta();
    // warm: the first read of the table pays for the pages coming in
    qint64 bytes = 0;
    dm.Conexao_.busca(kSql, {1}, &bytes);

    Execucao g(dm, mensagens);
    // the synthetic lines follow no court layout: every one would become a
    // log entry, and the bench would measure the log
    g.VerificaLeiaute = false;
    g.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, modo == QStringLiteral("nomes")   ? geraLinhasPorNome
                                         : modo == QStringLiteral("carga") ? soCarrega
                                                                           : geraLinhas});
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.mes = 0;
    p.pasta = tmp.path() + QStringLiteral("/saida/");
    QDir().mkpath(p.pasta);
    // The first run warms the rest (reference data, the entity, the output
    // folder); its peak memory is the run's: later runs reuse what the heap
    // already holds.
    const qint64 rssAntes = MemoriaKb(QStringLiteral("VmRSS"));
    ZeraPicoMemoria();
    Fases primeira;
    g.defineObservador(&primeira);
    primeira.relogio.start();
    g.Executa(p);
    primeira.marca(QStringLiteral("fim (zip incluído)"));
    g.defineObservador(nullptr);
    const qint64 picoRun = MemoriaKb(QStringLiteral("VmHWM")) - rssAntes;
    out << QStringLiteral("primeira execução (memória de %1 kB no início):\n").arg(rssAntes)
        << primeira.marcas.join(QLatin1Char('\n')) << '\n';

    QList<double> brutos, execucoes;
    int lidas = 0;
    ResultadoExecucao r = ResultadoExecucao::Sucesso;
    Fases fases;
    for (int i = 0; i < vezes; ++i) {
        // bare: execute and fetch, nothing else
        relogio.restart();
        lidas = dm.Conexao_.busca(kSql, {1}, &bytes);
        brutos << relogio.nsecsElapsed() / 1e9;

        fases.marcas.clear();
        g.defineObservador(&fases);
        relogio.restart();
        fases.relogio.start();
        r = g.Executa(p);
        execucoes << relogio.nsecsElapsed() / 1e9;
        fases.marca(QStringLiteral("fim (zip incluído)"));
        g.defineObservador(nullptr);
    }
    out << QStringLiteral("fases da última execução:\n") << fases.marcas.join(QLatin1Char('\n')) << '\n';

    const double tBruto = Mediana(brutos), tRun = Mediana(execucoes);
    const int geradas = g.LstArqs.size() > 1 ? g.LstArqs.at(1).linhas : -1;
    out << QStringLiteral("linhas lidas (bruto): %1, dados %2 bytes (%3 bytes/linha)\n")
               .arg(lidas).arg(bytes).arg(double(bytes) / qMax(1, lidas), 0, 'f', 1);
    out << QStringLiteral("mediana de %1 vezes\n").arg(vezes);
    out << QStringLiteral("execução e leitura sem gerar: %1 s (%2 linhas/s)\n")
               .arg(tBruto, 0, 'f', 3).arg(qint64(lidas / tBruto));
    out << QStringLiteral("geração completa (IDE + %1 linhas, zip): %2 s (%3 linhas/s), resultado %4\n")
               .arg(geradas).arg(tRun, 0, 'f', 3).arg(qint64(lidas / tRun)).arg(int(r));
    out << QStringLiteral("razão geração / bruto: %1\n").arg(tRun / tBruto, 0, 'f', 2);
    // each run against the bare fetch just before it: a machine whose speed
    // drifts between the runs moves both alike
    QList<double> razoes;
    for (int i = 0; i < vezes; ++i) razoes << execucoes[i] / brutos[i];
    out << QStringLiteral("razão por par (mediana das %1): %2\n").arg(vezes).arg(Mediana(razoes), 0, 'f', 2);
    out << QStringLiteral("arquivo compactado: %1 bytes\n").arg(QFileInfo(g.ArquivoZip()).size());
    out << QStringLiteral("pico de memória da primeira geração acima do início: %1 kB (%2 bytes/linha; %3 × os dados)\n")
               .arg(picoRun).arg(picoRun * 1024.0 / qMax(1, lidas), 0, 'f', 1)
               .arg(picoRun * 1024.0 / qMax<qint64>(1, bytes), 0, 'f', 2);
    return r == ResultadoExecucao::Falha ? 1 : 0;
}
