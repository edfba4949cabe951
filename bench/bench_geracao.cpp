// Times the record loop on a large synthetic table against the bare time the
// database layer needs to execute and fetch the same statement. The ratio is
// the figure to watch: what the engine adds on top of Firebird.
//
//   bench_geracao [linhas] [pasta]      (default 300000 rows, a temporary folder)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <zip.h>

#include "engine/Demo.h"
#include "engine/Gerador.h"
#include "engine/Identificacao.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "Comum.h"

namespace {

const QString kSql = QStringLiteral(
    "select id, codigo, nome, valor, data, tipo from bench_linhas where empresa = ? order by id");

// The layout of REC's record "10", so the check at the end of the run reads
// lines of a declared layout (and finds them clean).
const Registro kLinha = {{"tipoRegistro", "ST", 2},   {"codReceita", "ST", 15},          {"codOrgao", "TF", 2},
                         {"deducaoReceita", "ST", 1}, {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "ST", 8},
                         {"especificacao", "ST", 100}, {"vlArrecadadoMes", "VL", 14}};

// A generator of the usual shape over the synthetic table.
void geraLinhas(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.06 REC - Detalhamento das Receitas do Mês"))) return;
    for (Tabela& q = g.AbreConsulta(kSql, {g.Contexto.CodEntidade}); !q.fim(); g.ProximoRegistro()) {
        const QString nome = RemoveAcentos(q[QStringLiteral("NOME")].texto());
        if (EstaVazio(nome)) g.RegistraErro(QStringLiteral("NOME"), g.NaoInformado(), QStringLiteral("INFORMAR O NOME"));
        g.GravaRegistro(kLinha, {QStringLiteral("10"), q[QStringLiteral("CODIGO")].texto(), g.CodOrgao(),
                                 QStringLiteral("2"), QString(), q[QStringLiteral("ID")].texto(), nome,
                                 q[QStringLiteral("VALOR")].texto()});
    }
    g.FinalizaArquivo();
}

// Splits the run into its phases.
class Fases : public ObservadorGeracao {
public:
    QElapsedTimer relogio;
    QStringList marcas;
    void consultaAberta(const QString&, int registros) override { marca(QStringLiteral("consulta aberta (%1 linhas)").arg(registros)); }
    void arquivoFinalizado(const ResultadoArquivo& r) override { marca(r.arquivo + QStringLiteral(" finalizado")); }
    void marca(const QString& o) { marcas << QStringLiteral("  %1 s  %2").arg(relogio.nsecsElapsed() / 1e9, 7, 'f', 3).arg(o); }
};


// Unpacks the CSV files of an archive into a folder.
void desempacota(const QString& zip, const QString& pasta) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &erro);
    if (!z) return;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) continue;
        QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        QFile saida(QDir(pasta).filePath(QString::fromLocal8Bit(st.name)));
        if (saida.open(QIODevice::WriteOnly)) saida.write(dados);
    }
    zip_close(z);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300000;
    QTemporaryDir tmp;
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path() + QStringLiteral("/instalacao");

    QElapsedTimer relogio;
    relogio.start();
    CriaInstalacaoDemo(pasta);
    DefinePastaPrograma(pasta);
    Silencioso mensagens;
    DM dm(mensagens);
    dm.Conecta();
    CriaDigitos(dm);
    dm.Executa(QStringLiteral("create table bench_linhas (id integer not null primary key, empresa integer, "
                              "codigo char(10), nome varchar(60), valor numeric(15,2), data date, tipo integer)"));
    dm.Executa(QStringLiteral("insert into bench_linhas select n, 1, 'C' || mod(n, 997), "
                              "'FORNECEDOR ' || n || ' AÇÃO SÃO JOÃO', n * 1.25, "
                              "dateadd(mod(n, 365) day to date '2025-01-01'), mod(n, 11) from %1")
                   .arg(Sequencia(linhas)));
    dm.Conexao_.desconecta();
    out << QStringLiteral("base sintética com %1 linhas criada em %2 s\n").arg(linhas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);

    // Bare: execute and fetch the same statement through the database layer.
    dm.Conecta();
    Tabela bruta;
    relogio.restart();
    dm.Conexao_.consulta(kSql, bruta, {1});
    qint64 soma_ = 0;
    for (bruta.primeiro(); !bruta.fim(); bruta.proximo()) soma_ += bruta.campo(0).inteiro();
    const double tBruto = relogio.nsecsElapsed() / 1e9;
    const int lidas = bruta.totalLinhas();
    bruta.fecha();

    // The whole run driver with the synthetic generator after IDE.
    Gerador g(dm, mensagens);
    g.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraLinhas});
    g.CarregaListaArquivos(2);
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.mes = 0;
    p.pasta = tmp.path() + QStringLiteral("/saida/");
    QDir().mkpath(p.pasta);
    Fases fases;
    g.defineObservador(&fases);
    relogio.restart();
    fases.relogio.start();
    const ResultadoExecucao r = g.Executa(p);
    const double tRun = relogio.nsecsElapsed() / 1e9;
    fases.marca(QStringLiteral("fim (zip incluído)"));
    out << fases.marcas.join(QLatin1Char('\n')) << '\n';

    out << QStringLiteral("linhas lidas (bruto): %1 (soma de ids %2)\n").arg(lidas).arg(soma_);
    out << QStringLiteral("execução e leitura sem gerar: %1 s\n").arg(tBruto, 0, 'f', 3);
    out << QStringLiteral("geração completa (IDE + %1 linhas, zip): %2 s, resultado %3\n")
               .arg(g.LstArqs.size() > 1 ? g.LstArqs.at(1).linhas : -1)
               .arg(tRun, 0, 'f', 3)
               .arg(int(r));
    out << QStringLiteral("razão geração / bruto: %1\n").arg(tRun / tBruto, 0, 'f', 2);

    // The layout check on its own. The run checked its files once, from the
    // folder, before the zip (and then removed them): the same files are
    // unpacked into a folder of the type and checked from there, then from
    // the archive, as `verificar` does.
    const QString pastaCopia = tmp.path() + QStringLiteral("/copia/ACOMP_MENS");
    QDir().mkpath(pastaCopia);
    desempacota(g.ArquivoZip(), pastaCopia);
    const auto verifica = [&](const QString& caminho, const QString& rotulo) {
        relogio.restart();
        const QList<ResultadoVerificacao> verificados = VerificaCaminho(caminho);
        const double t = relogio.nsecsElapsed() / 1e9;
        int lidas = 0, problemas = 0;
        for (const ResultadoVerificacao& v : verificados) {
            lidas += v.linhas;
            problemas += int(v.problemas.size());
        }
        out << QStringLiteral("verificação do leiaute, %1 (%2 arquivos, %3 linhas, %4 problemas): %5 s, %6% da geração\n")
                   .arg(rotulo)
                   .arg(verificados.size())
                   .arg(lidas)
                   .arg(problemas)
                   .arg(t, 0, 'f', 3)
                   .arg(100 * t / tRun, 0, 'f', 1);
    };
    verifica(pastaCopia, QStringLiteral("da pasta"));
    verifica(g.ArquivoZip(), QStringLiteral("do zip"));
    return r == ResultadoExecucao::Falha ? 1 : 0;
}
