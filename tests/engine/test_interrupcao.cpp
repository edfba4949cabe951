// A monthly run stopped as a kill would stop it, before each of its
// renames in turn: the log on disk is always the whole log of the archive
// beside it, or says plainly that it is not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "engine/Demo.h"
#include "engine/LogValidacao.h"
#include "engine/VerificaLayout.h"

namespace {

// The entries of a saved log, without their date and time.
QStringList entradas(const QString& arquivo) {
    if (!QFileInfo::exists(arquivo)) return {QStringLiteral("<sem log>")};
    LogValidacao log;
    log.carrega(arquivo);
    QStringList r;
    for (int i = 0; i < log.total(); ++i) {
        QStringList campos;
        for (int c = 0; c < 6; ++c) campos << log.tabela().valor(i, c).toString();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

bool dizQueNaoEhDoArquivo(const QStringList& log) {
    for (const QString& e : log)
        if (e.contains(QStringLiteral("|GERAÇÃO|")) && e.contains(QStringLiteral("ESTE LOG NÃO É O DO ARQUIVO COMPACTADO")))
            return true;
    return false;
}

TEST(Interrupcao, OLogNoDiscoEhSempreODoArquivoAoLadoOuDizQueNaoEh) {
    QTemporaryDir tmp;
    const QString instalacao = CriaInstalacaoDemo(tmp.path() + QStringLiteral("/demo"));
    const QString saida = tmp.path() + QStringLiteral("/saida");
    QDir().mkpath(saida);
    const QString zip = saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_01_2025.ZIP");
    const QString arquivoLog = instalacao + QStringLiteral("/ARQ2025/LOG_ERROS.XML");

    auto gera = [&](const QString& arquivos, int paraNa) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (paraNa > 0) env.insert(QStringLiteral("GERADOR_TESTE_PARA_NA_RENOMEACAO"), QString::number(paraNa));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(GERADOR_CLI),
                {QStringLiteral("--instalacao"), instalacao, QStringLiteral("gerar"), QStringLiteral("--tipo"),
                 QStringLiteral("mensal"), QStringLiteral("--municipio"), QStringLiteral("1338"), QStringLiteral("--entidade"),
                 QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("01"), QStringLiteral("--pasta"), saida,
                 QStringLiteral("--arquivos"), arquivos});
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    };
    auto arquivosDoZip = [&] {
        QStringList r;
        if (!QFileInfo::exists(zip)) return r;
        for (const auto& [nome, dados] : LeCsvDoZip(zip)) r << nome;
        return r;
    };

    // two runs that differ in their files and so in their logs
    const QStringList conjuntos = {QStringLiteral("IDE,PESSOA,CTB"), QStringLiteral("IDE,PESSOA,CTB,EMP")};
    QMap<QString, QStringList> logDoArquivo;  // files of the archive -> its whole log
    for (const QString& c : conjuntos) {
        ASSERT_EQ(gera(c, 0), 3);
        logDoArquivo.insert(arquivosDoZip().join(QLatin1Char(',')), entradas(arquivoLog));
    }
    ASSERT_EQ(logDoArquivo.size(), 2);
    ASSERT_NE(logDoArquivo.first(), logDoArquivo.last());

    int paradas = 0;
    for (const QString& c : conjuntos) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(QStringLiteral("%1, parada antes da renomeação %2").arg(c).arg(n).toStdString());
            const int status = gera(c, n);
            const QStringList log = entradas(arquivoLog);
            const QString noZip = arquivosDoZip().join(QLatin1Char(','));
            ASSERT_TRUE(logDoArquivo.contains(noZip)) << noZip.toStdString();
            if (!dizQueNaoEhDoArquivo(log)) EXPECT_EQ(log, logDoArquivo.value(noZip)) << status;
            if (status != 137) break;  // no Nth rename: the run ended
            ++paradas;
        }
    }
    EXPECT_GT(paradas, 10);
}

}  // namespace
