#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "MotorTeste.h"
#include "engine/Demo.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"

namespace {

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
    const RunDaDemo runs[] = {
        {TipoGeracao::Planejamento, -1, 0, 14},
        {TipoGeracao::Inclusao, -1, -1, 4},
        {TipoGeracao::Mensal, 0, -1, 40},
    };
    for (const RunDaDemo& run : runs) {
        SCOPED_TRACE(int(run.tipo));
        MensageiroGravador mensagens;
        DM dm(mensagens);
        Gerador g(dm, mensagens);
        g.CarregaListaArquivos(int(run.tipo));
        ParametrosExecucao p;
        p.tipo = int(run.tipo);
        p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
        p.entidade = QStringLiteral("1");
        p.mes = run.mes;
        p.lrf = run.lrf;
        p.pasta = tmp.path() + QStringLiteral("/saida%1/").arg(int(run.tipo));
        QDir().mkpath(p.pasta);
        const ResultadoExecucao r = g.Executa(p);
        ASSERT_NE(r, ResultadoExecucao::Falha);
        ASSERT_NE(r, ResultadoExecucao::Recusada);

        const QStringList nomes = ConteudoZip(g.ArquivoZip());
        ASSERT_EQ(nomes.size(), run.arquivos) << nomes.join(QLatin1Char(' ')).toStdString();
        for (const QString& nome : nomes)
            EXPECT_NE(LayoutDeclarado(run.tipo, CodigoDoArquivo(nome)), nullptr) << nome.toStdString();

        QStringList achados;
        int linhas = 0;
        for (const ResultadoVerificacao& v : VerificaCaminho(g.ArquivoZip())) {
            EXPECT_TRUE(v.conhecido) << v.arquivo.toStdString();
            linhas += v.linhas;
            for (const ProblemaLayout& pr : v.problemas)
                achados << QStringLiteral("%1|%2|%3|%4").arg(v.arquivo).arg(pr.linha).arg(pr.campo, pr.descricao);
        }
        EXPECT_GT(linhas, run.arquivos);
        EXPECT_EQ(achados.join(QLatin1Char('\n')).toStdString(), "");

        Tabela& log = g.Log.tabela();
        for (int i = 0; i < log.totalLinhas(); ++i) {
            const QString descricao = log.linha(i)[QStringLiteral("DESCRICAO")].texto();
            EXPECT_FALSE(descricao.startsWith(QStringLiteral("LEIAUTE: "))) << descricao.toStdString();
        }
    }
}

}  // namespace
