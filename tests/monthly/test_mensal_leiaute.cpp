// The demo's whole monthly run for January read back against the declared
// layouts: every file it writes has one, and what the check finds is what
// the run logged.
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

// The layout problems of the demo's January, one per line. Every one is
// the generator's own: the commitment type is "01" or "02" in a field of one
// digit, and a creditor that is neither person nor company gets its blank
// document type filled to "0 ".
const char* const kProblemasDaDemo[] = {
    "EMP|1|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|4|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|8|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|11|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|13|tipoDocumento|campo numérico com caracteres que não são dígitos: \"0 \"",
    "EMP|14|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|17|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|20|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    "EMP|23|tpEmpenho|campo numérico com 2 dígitos, maior que os 1 do leiaute",
    nullptr,
};

TEST(LeiauteMensal, DemoDeJaneiroComOs40ArquivosVerificados) {
    QTemporaryDir tmp;
    const QString instalacao = CriaInstalacaoDemo(tmp.path() + QStringLiteral("/demo"));
    DefinePastaPrograma(instalacao);
    MensageiroGravador mensagens;
    DM dm(mensagens);
    Gerador g(dm, mensagens);
    g.CarregaListaArquivos(int(TipoGeracao::Mensal));
    ParametrosExecucao p;
    p.tipo = int(TipoGeracao::Mensal);
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.mes = 0;
    p.pasta = tmp.path() + QStringLiteral("/saida/");
    QDir().mkpath(p.pasta);
    const ResultadoExecucao r = g.Executa(p);
    ASSERT_NE(r, ResultadoExecucao::Falha);
    ASSERT_NE(r, ResultadoExecucao::Recusada);

    // every file of the archive has its layouts declared
    const QStringList nomes = ConteudoZip(g.ArquivoZip());
    ASSERT_EQ(nomes.size(), 40) << nomes.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(g.LstArqs.size(), 40);
    for (const QString& nome : nomes)
        EXPECT_NE(LayoutDeclarado(TipoGeracao::Mensal, CodigoDoArquivo(nome)), nullptr) << nome.toStdString();

    // what the check finds in the archive
    QStringList achados;
    int linhas = 0;
    for (const ResultadoVerificacao& v : VerificaCaminho(g.ArquivoZip())) {
        EXPECT_TRUE(v.conhecido) << v.arquivo.toStdString();
        linhas += v.linhas;
        for (const ProblemaLayout& pr : v.problemas)
            achados << QStringLiteral("%1|%2|%3|%4").arg(CodigoDoArquivo(v.arquivo)).arg(pr.linha).arg(pr.campo, pr.descricao);
    }
    EXPECT_GT(linhas, 40);
    QStringList esperados;
    for (const char* const* e = kProblemasDaDemo; *e; ++e) esperados << QString::fromUtf8(*e);
    EXPECT_EQ(achados.join(QLatin1Char('\n')).toStdString(), esperados.join(QLatin1Char('\n')).toStdString());

    // ... is what the run logged, one warning each
    QStringList logados;
    Tabela& log = g.Log.tabela();
    for (int i = 0; i < log.totalLinhas(); ++i) {
        const Linha l = log.linha(i);
        const QString descricao = l[QStringLiteral("DESCRICAO")].texto();
        if (!descricao.startsWith(QStringLiteral("LEIAUTE: "))) continue;
        EXPECT_EQ(l[QStringLiteral("STATUS")].texto(), QStringLiteral("ADVERTENCIA"));
        const QString campo = l[QStringLiteral("TIPOARQUIVO")].texto();
        logados << QStringLiteral("%1|%2|%3|%4")
                       .arg(l[QStringLiteral("ARQUIVO")].texto())
                       .arg(l[QStringLiteral("REGISTRO")].inteiro())
                       .arg(campo == QStringLiteral("LEIAUTE") ? QString() : campo, descricao.mid(9));
    }
    EXPECT_EQ(logados.join(QLatin1Char('\n')).toStdString(), esperados.join(QLatin1Char('\n')).toStdString());
}

}  // namespace
