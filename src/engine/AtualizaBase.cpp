#include "engine/AtualizaBase.h"

#include "engine/Gerador.h"

bool AtualizaBase(Gerador& g) {
    struct Certidao {
        const char* marcador;
        const char* descricao;
    };
    static const Certidao certidoes[] = {
        {"CNDT", "CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"},
        {"CVM", "COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"},
        {"INSS", "CERTIDÃO DE REGULARIDADE DO INSS (INSS)"},
        {"FGTS", "CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)"},
    };
    Tabela& aux = g.dm.CdsAux;
    for (const Certidao& c : certidoes) {
        aux.fecha();
        g.dm.Abre(aux, QStringLiteral("SELECT * FROM DesForCrc_Padrao WHERE DESCR LIKE '%(") +
                           QString::fromLatin1(c.marcador) + QStringLiteral(")%' "));
        if (!aux.vazia()) continue;
        aux.fecha();
        g.dm.Abre(aux, QStringLiteral("SELECT Coalesce(MAX(CODIGO),0) + 1 AS UltimoCodigo FROM DesForCrc_Padrao "));
        // Code and description are the program's own values: spliced as they are.
        const QString codigo = QString::number(aux[QStringLiteral("ULTIMOCODIGO")].inteiro());
        g.ExecutaSQL(QStringLiteral("INSERT INTO DesForCrc_Padrao ( Codigo, Descr ) VALUES ( ") + codigo +
                     QStringLiteral(", '") + QString::fromUtf8(c.descricao) + QStringLiteral("' )"));
    }
    aux.fecha();
    return true;
}
