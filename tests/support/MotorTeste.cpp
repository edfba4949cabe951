/*
 * Sets up a single generator run on a test installation and reads what it writes. The constructor
 * connects the data module. preparaContexto loads the check-list for a generation type and fixes
 * the context to entity 1, March of the installation's year, organ 02 and pastaSaida(). parametros
 * builds the settings of a whole zipped run from the same folder and check-list. LeArquivo,
 * LinhasCsv and ConteudoZip read back the output files.
 */
#include "MotorTeste.h"

#include <zip.h>

#include <QFile>

#include "engine/Municipios.h"

// instalacao is declared first, so its INI and program folder already exist when Conecta runs.
MotorTeste::MotorTeste(int ano, bool comDemo) : instalacao(ano, comDemo) { dm.Conecta(); }

void MotorTeste::preparaContexto(TipoGeracao tipo) {
    ContextoGeracao& c = g.Contexto;
    g.Arquivos.CarregaListaArquivos(int(tipo));
    c.CodEntidade = 1;
    c.Exercicio = QString::number(instalacao.ano());
    c.MesReferencia = QStringLiteral("03");
    c.DataInicial = QStringLiteral("01/03/") + c.Exercicio;
    c.DataFinal = QStringLiteral("31/03/") + c.Exercicio;
    c.DataGeracao = QStringLiteral("05032014");
    c.CodMunicipio = QStringLiteral("01338");
    c.CodOrgao = QStringLiteral("02");
    c.PastaSaida = pastaSaida();
    c.ErrosRemessa = 0;
    c.Interromper = false;
}

ParametrosExecucao MotorTeste::parametros(TipoGeracao tipo) const {
    ParametrosExecucao p;
    p.tipo = int(tipo);
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.mes = 2;
    p.lrf = 0;
    p.pasta = pastaSaida();
    p.zipar = true;
    p.arquivos = g.Arquivos;
    return p;
}

QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    // A missing file reads as empty, so LinhasCsv then returns no lines.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QList<QByteArray> LinhasCsv(const QString& caminho) {
    QList<QByteArray> linhas;
    const QByteArray dados = LeArquivo(caminho);
    qsizetype inicio = 0;
    // "a\r\nb" gives ["a", "b<sem CR LF>"], while "a\r\n" gives just ["a"]: a final CR LF adds no
    // empty line.
    while (inicio < dados.size()) {
        const qsizetype fim = dados.indexOf("\r\n", inicio);
        if (fim < 0) {
            linhas << dados.mid(inicio) + "<sem CR LF>";
            break;
        }
        linhas << dados.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    return linhas;
}

QStringList ConteudoZip(const QString& arquivo) {
    QStringList nomes;
    int erro = 0;
    // If the archive cannot be opened, the result is a single "<não abriu>" entry rather than an
    // empty list.
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return {QStringLiteral("<não abriu>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) nomes << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    nomes.sort();
    return nomes;
}
