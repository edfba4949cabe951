#pragma once
// The commitment, payable and settlement tests: the prefeitura with its
// authoriser, the year of the accounts and the court's expense catalogue.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "MensalTeste.h"
#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "monthly/Mensal.h"

inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

class EmpenhosTeste : public MensalTeste {
protected:
    EmpenhosTeste() {
        insere({
            "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, NOME_ORDENA, CPF_ORDENA) "
            "VALUES (1, 'PREFEITURA', '02', 'MARIA DAS DORES', '111.444.777-35')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA', '01')",
        });
    }

    // The catalogue as the expense-element window keeps it: rows of
    // (code, type), Windows-1252 without encoding declaration.
    static void catalogo(const QList<QPair<QString, QString>>& linhas) {
        QString xml = QStringLiteral(
            "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
            "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"240\"/>"
            "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"15\"/></FIELDS><PARAMS/></METADATA><ROWDATA>");
        for (const auto& l : linhas)
            xml += QStringLiteral("<ROW CODIGO=\"%1\" DESCRICAO=\"ELEMENTO %1\" TIPO=\"%2\"/>").arg(l.first, l.second);
        xml += QStringLiteral("</ROWDATA></DATAPACKET>\n");
        const QString pasta = CaminhoNativo(RetornaCaminho(QStringLiteral("TD")));
        QDir().mkpath(pasta);
        QFile f(QDir(pasta).filePath(QStringLiteral("MG_Catec.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ParaAnsi(xml));
    }
};
