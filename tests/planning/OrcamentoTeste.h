#pragma once
// Helpers of the budget, annex and program-inclusion tests: data packets as
// the accounting suite writes them, and what the runs leave in the database.
#include <QDir>
#include <QFile>
#include <QStringList>

#include "GeracaoTeste.h"
#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"

inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

// A data packet in Windows-1252 without encoding declaration. campos:
// the FIELD elements; linhas: the ROW elements' attributes.
inline void GravaPacote(const QString& caminho, const QString& campos, const QStringList& linhas) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>") +
                  campos + QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const QString& l : linhas) xml += QStringLiteral("<ROW ") + l + QStringLiteral("/>");
    xml += QStringLiteral("</ROWDATA></DATAPACKET>\n");
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(ParaAnsi(xml));
}

// Native path of a file in a folder of a path code ("D", "TD").
inline QString ArquivoDaPasta(const QString& codigo, const QString& nome) {
    return QDir(CaminhoNativo(RetornaCaminho(codigo))).filePath(nome);
}

// The court's revenue catalogue: rows of (code, name).
inline void GravaCatalogoReceitas(const QList<QPair<QString, QString>>& linhas) {
    QStringList rows;
    for (const auto& l : linhas) {
        QString nome = l.second.toHtmlEscaped();
        nome.replace(QLatin1Char('\r'), QStringLiteral("&#13;")).replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
        rows << QStringLiteral("CODIGO=\"%1\" DESCRICAO=\"%2\" TIPO=\"Anal\u00EDtica\"").arg(l.first, nome);
    }
    GravaPacote(ArquivoDaPasta(QStringLiteral("TD"), QStringLiteral("MG_Receita.xml")),
                QStringLiteral("<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"240\"/>"
                               "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"10\"/>"),
                rows);
}

// Rows of a query as "A|B|C" texts, in the query's order.
inline QStringList LinhasDaConsulta(InstalacaoTeste& instalacao, const QString& sql) {
    Tabela t;
    instalacao.consulta(sql, t);
    QStringList r;
    for (t.primeiro(); !t.fim(); t.proximo()) {
        QStringList campos;
        for (int c = 0; c < t.campos().size(); ++c) campos << t.campo(c).texto();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// The relation table: kind (D or R), number and key, in that order.
inline QStringList Relacoes(InstalacaoTeste& instalacao) {
    return LinhasDaConsulta(instalacao,
                  QStringLiteral("select case when despesa is not null then 'D' else 'R' end, cod, coalesce(despesa, receita) "
                                 "from relacionamento_tce_i order by 1, 2"));
}
