#pragma once
#include <QString>
#include <QStringList>

// Values every generator reads; the run driver fills them at run start and
// the record loop keeps the per-file ones.
struct ContextoGeracao {
    int CodEntidade = 0;
    QString Exercicio;
    QString MesReferencia;
    QString DataInicial;
    QString DataFinal;
    QString DataGeracao;
    QString CodMunicipio;
    QString CodOrgao;
    QString CodigoOrg;   // the entity's Codigo_Org, two digits
    QString CodUnid;     // the entity's Cod_Unid, two digits
    QString CnpjEntidade;
    bool EhPrefeitura = false;
    int OpcaoSemestralidade = 0;
    bool NaoExportarLicitacao = false;
    QString PastaSaida;
    QString NomeRemessa;
    QString Separador = QStringLiteral(";");
    const QString NaoInformado = QStringLiteral("NÃO INFORMADO.");

    QString CodArquivo;
    QString NomeArquivo;
    QString RotuloArquivo;
    int LinhaAtual = 1;
    int ErrosArquivo = 0;
    int ErrosRemessa = 0;
    bool ProximaEhAdvertencia = false;
    QString UltimoStatus;
    bool Interromper = false;
    QStringList ArquivosComLog;
};
