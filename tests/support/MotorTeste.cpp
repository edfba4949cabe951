#include "MotorTeste.h"

#include <QFile>

#include "engine/Municipios.h"

MotorTeste::MotorTeste(int ano, bool comDemo) : instalacao(ano, comDemo) { dm.Conecta(); }

void MotorTeste::preparaContexto(TipoGeracao tipo) {
    ContextoGeracao& c = g.Contexto;
    g.CarregaListaArquivos(int(tipo));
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
    return p;
}

QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QList<QByteArray> LinhasCsv(const QString& caminho) {
    QList<QByteArray> linhas;
    const QByteArray dados = LeArquivo(caminho);
    qsizetype inicio = 0;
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
