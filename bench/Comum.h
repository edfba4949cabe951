#pragma once
// What both benchmarks need: a message interface that stays quiet, and
// synthetic rows made by the database itself.
#include <QString>
#include <QStringList>

#include <cmath>

#include "foundation/DM.h"
#include "foundation/Mensagens.h"

class Silencioso : public Mensageiro {
public:
    void mostra(const QString&, const QString&, Icone) override {}
    bool pergunta(const QString&, const QString&, bool) override { return true; }
};

// Creates the table of the ten digits that sequencia() joins.
inline void CriaDigitos(DM& dm) {
    dm.Executa(QStringLiteral("create table bench_digitos (n integer)"));
    for (int i = 0; i < 10; ++i) dm.Executa(QStringLiteral("insert into bench_digitos values (?)"), {i});
}

// A FROM clause with rows n = 0 .. quantos-1, from cross joins of the
// digits: one statement inserts them all.
inline QString Sequencia(int quantos) {
    int potencia = 1, fatores = 0;
    while (potencia < quantos) potencia *= 10, ++fatores;
    QStringList de, soma;
    for (int f = 0; f < fatores; ++f) {
        de << QStringLiteral("bench_digitos d%1").arg(f);
        soma << QStringLiteral("d%1.n * %2").arg(f).arg(qint64(std::pow(10, f)));
    }
    return QStringLiteral("(select %1 as n from %2) s where s.n < %3")
        .arg(soma.join(QStringLiteral(" + ")), de.join(QStringLiteral(", ")))
        .arg(quantos);
}
