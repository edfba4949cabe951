#pragma once
// What both benchmarks need: a message interface that stays quiet, and
// synthetic rows made by the database itself.
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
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

// A line of /proc/self/status in kB (VmRSS now, VmHWM the peak); 0 when
// the system has none.
inline qint64 MemoriaKb(const QString& campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo.toLatin1() + ':')) return linha.mid(campo.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts the peak (VmHWM) again from the present size.
inline void ZeraPicoMemoria() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

inline double Mediana(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}
