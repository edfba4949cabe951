#pragma once
// What the benchmarks share: a message interface that stays quiet, a demo
// installation to add synthetic rows to (made by the database itself), and
// the split of a run into its files.
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "engine/Demo.h"
#include "engine/Observador.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Mensagens.h"

class Silencioso : public Mensageiro {
public:
    // an error still shows: a bench that failed must not read as a fast one
    void mostra(const QString& titulo, const QString& texto, Icone icone) override {
        if (icone == Icone::Erro) QTextStream(stderr) << titulo << ": " << texto << '\n';
    }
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

// A demo installation at `pasta`, the program pointed at it, `dm` connected
// and the digits table made, ready for a benchmark's synthetic rows.
inline void PreparaInstalacao(const QString& pasta, DM& dm) {
    CriaInstalacaoDemo(pasta);
    DefinePastaPrograma(pasta);
    dm.Conecta();
    CriaDigitos(dm);
}

// Splits a run into its files. Query time is the time up to each query's
// end; the rest of a file is the generator's own work. Each file's peak
// memory is measured above what the process held when the file began.
class FasesPorArquivo : public ObservadorGeracao {
public:
    struct Arquivo {
        QString nome;
        double inicio = 0, consultas = 0, total = 0;
        int linhas = 0;
        qint64 picoKb = 0;
        qint64 rssInicioKb = 0;  // what the process held when the file began
    };
    qint64 rssInicio = 0;
    QElapsedTimer relogio;
    QList<Arquivo> arquivos;
    double marca = 0;

    double agora() const { return relogio.nsecsElapsed() / 1e9; }
    void arquivoIniciado(const ResultadoArquivo& r, int, int) override {
        marca = agora();
        arquivos.append({r.arquivo, marca});
        // each file's own peak: the high-water mark starts again from here
        rssInicio = MemoriaKb(QStringLiteral("VmRSS"));
        arquivos.last().rssInicioKb = rssInicio;
        ZeraPicoMemoria();
    }
    void consultaAberta(const QString&, int) override {
        if (arquivos.isEmpty()) return;
        arquivos.last().consultas += agora() - marca;
        marca = agora();
    }
    void registroFeito(int, int) override { marca = agora(); }
    void arquivoFinalizado(const ResultadoArquivo& r) override {
        arquivos.last().linhas = r.linhas;
        arquivos.last().total = agora() - arquivos.last().inicio;
        arquivos.last().picoKb = MemoriaKb(QStringLiteral("VmHWM")) - rssInicio;
    }
};
