#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

enum class TipoGeracao;

// A field whose value differs between two matched lines.
struct CampoDiferente {
    QString campo;   // field label; "" when the line has no declared layout
    QString antes;
    QString depois;
};

// A line of one side that has no partner on the other.
struct LinhaAvulsa {
    int numero = 0;  // 1-based, in its own file
    QString texto;
};

// Two lines with the same record key whose other fields differ.
struct LinhaAlterada {
    int linhaA = 0;
    int linhaB = 0;
    QList<CampoDiferente> campos;
};

struct ComparacaoArquivo {
    QString arquivo;        // EMP.CSV
    bool emA = true;        // present in the first archive
    bool emB = true;        // present in the second
    int linhasA = 0;
    int linhasB = 0;
    QList<LinhaAvulsa> incluidas;  // only in B
    QList<LinhaAvulsa> removidas;  // only in A
    QList<LinhaAlterada> alteradas;
    int diferencas() const { return int(incluidas.size() + removidas.size() + alteradas.size()); }
};

// Two remittances of the same type compared file by file. Lines are
// matched by their record key (see TipoRegistro), so a changed amount is
// one changed line; lines with the same key in one file are matched in
// order. A file without a declared layout is compared by whole lines.
struct Comparacao {
    QList<ComparacaoArquivo> arquivos;  // every file of either side, by name
    int diferencas() const;
    bool iguais() const { return diferencas() == 0; }
    // "EMP 3, OPS 9": files with differences, by code.
    QString porArquivo() const;
};

using ArquivosRemessa = QList<QPair<QString, QByteArray>>;  // name, bytes

Comparacao ComparaRemessas(TipoGeracao tipo, const ArquivosRemessa& a, const ArquivosRemessa& b);

// Type of a zip archive of a remittance: its name, else its folder in the
// history (HISTORICO/ACOMP_MENS/01/...). False when neither tells.
bool TipoDoArquivoZip(const QString& caminho, TipoGeracao& tipo);

// Compares two zip archives. Throws Erro when one cannot be read, when
// their type cannot be told, or when they are of different types.
Comparacao ComparaZips(const QString& a, const QString& b);

// The comparison as the command line and the window show it.
QStringList TextoComparacao(const Comparacao& c);

// "12 linhas diferentes", "1 linha diferente", "nenhuma diferença"
QString QuantasLinhas(int n);
