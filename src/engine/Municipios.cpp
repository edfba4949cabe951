#include "engine/Municipios.h"

#include <QFile>

#include "foundation/Funcoes.h"

// Outside any namespace: the macro declares the resource's initialiser, which
// a static library must call itself (nothing else would pull it in).
static void iniciaRecursoMunicipios() { Q_INIT_RESOURCE(municipios); }

// The court's municipality codes, in the order the list shows them
// (by name). Most codes follow the names from 1338 on; some do not.
// dados/municipios.tsv holds them, one "code<TAB>name" a line under a header.
const QStringList& ListaMunicipios() {
    static const QStringList lista = [] {
        iniciaRecursoMunicipios();
        QFile arquivo(QStringLiteral(":/dados/municipios.tsv"));
        if (!arquivo.open(QIODevice::ReadOnly)) qFatal("municipios.tsv is not in the program");
        const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
        QStringList r;
        r.reserve(linhas.size());
        for (qsizetype i = 1; i < linhas.size(); ++i) {  // the first is the header
            QString linha = linhas.at(i);
            if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);  // a checkout with CR LF
            if (linha.isEmpty()) continue;
            r << linha.replace(QLatin1Char('\t'), QStringLiteral(" - "));
        }
        return r;
    }();
    return lista;
}

QString CodigoMunicipio(const QString& entrada) {
    const qsizetype p = entrada.indexOf(QStringLiteral(" - "));
    return p < 0 ? entrada.trimmed() : entrada.left(p).trimmed();
}

int PosicaoMunicipio(const QString& codigo) {
    const QStringList& lista = ListaMunicipios();
    for (int i = 0; i < lista.size(); ++i)
        if (CodigoMunicipio(lista.at(i)) == codigo.trimmed()) return i;
    return -1;
}

QStringList ProcuraMunicipios(const QString& texto) {
    const QString procurado = RemoveAcentos(texto.simplified()).toUpper();
    if (procurado.isEmpty()) return {};
    // names without accents, worked out once
    static const QStringList nomes = [] {
        QStringList r;
        for (const QString& e : ListaMunicipios()) r << RemoveAcentos(e.mid(e.indexOf(QStringLiteral(" - ")) + 3)).toUpper();
        return r;
    }();
    const QStringList& lista = ListaMunicipios();
    QStringList comeco, meio;
    for (int i = 0; i < lista.size(); ++i) {
        if (nomes.at(i).startsWith(procurado) || CodigoMunicipio(lista.at(i)).startsWith(procurado)) comeco << lista.at(i);
        else if (nomes.at(i).contains(procurado)) meio << lista.at(i);
    }
    return comeco + meio;
}
