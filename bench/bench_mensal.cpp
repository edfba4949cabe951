// A monthly run of a large synthetic municipality: the demo installation
// plus a month of commitments, settlements, payments and receipts through a
// few bank accounts. Prints, per file, the time its queries took and the
// time the generator spent on top of them, then the whole run against the
// bare execute and fetch of every statement the run opened.
//
//   bench_mensal [escala] [pasta]   (escala 1 = 50 000 commitments, 100 000
//                                    settlements and payments, 20 000
//                                    receipts, 10 bank accounts)
//   bench_mensal --ano [escala] [pasta]   twelve such months, each run in
//                                    turn (see AnoInteiro)
//   BENCH_SO_PRIMEIRA=1 (environment): stops after the first run, for a
//                                    heap profiler
//   --servidor (before the rest)     the database through a Firebird server
//                                    of the bench's own on 127.0.0.1, as an
//                                    office reaches it: the engine's page
//                                    cache and sorts are then the server's
//                                    memory, not this process's
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "engine/Consistencia.h"
#include "engine/Demo.h"
#include "engine/Execucao.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "CargaMensal.h"
#include "Comum.h"
#include "ServidorTeste.h"
#include "foundation/Ini.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

namespace {

using Fases = FasesPorArquivo;

struct Consulta {
    QString sql;
    QVariantList parametros;
};

// The statements of the run as the SQL tab shows them, with their
// parameters read back from the echo (texts quoted, numbers bare).
QList<Consulta> ConsultasDoEco(const QString& eco) {
    QList<Consulta> consultas;
    static const QRegularExpression cabecalho(QStringLiteral("\n-- ############ [^\n]* ############\n \n"));
    for (const QString& bloco : eco.split(cabecalho, Qt::SkipEmptyParts)) {
        Consulta c;
        const qsizetype p = bloco.lastIndexOf(QStringLiteral("\n-- parâmetros: "));
        c.sql = (p < 0 ? bloco : bloco.left(p)).trimmed();
        if (c.sql.trimmed().isEmpty()) continue;
        if (p >= 0) {
            // the next entry's echo starts with a blank line
            const QString lista = bloco.mid(p + 16).trimmed();
            qsizetype i = 0;
            while (i < lista.size()) {
                if (lista.at(i) == QLatin1Char('\'')) {
                    QString texto;
                    for (++i; i < lista.size(); ++i) {
                        if (lista.at(i) == QLatin1Char('\'')) {
                            if (i + 1 < lista.size() && lista.at(i + 1) == QLatin1Char('\'')) {
                                texto += QLatin1Char('\'');
                                ++i;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        texto += lista.at(i);
                    }
                    c.parametros << texto;
                } else {
                    qsizetype fim = lista.indexOf(QStringLiteral(", "), i);
                    if (fim < 0) fim = lista.size();
                    const QString valor = lista.mid(i, fim - i);
                    bool ok = false;
                    const qint64 n = valor.toLongLong(&ok);
                    c.parametros << (valor == QStringLiteral("null") ? QVariant() : ok ? QVariant(n) : QVariant(valor));
                    i = fim;
                }
                if (lista.mid(i, 2) == QStringLiteral(", ")) i += 2;
                else break;
            }
        }
        consultas << c;
    }
    return consultas;
}

// The twelve months of the year back to back: time and peak memory of each
// month and of the year. A peak that grows from month to month is something
// a run keeps that it should have let go.
int AnoInteiro(Execucao& g, ParametrosExecucao p, QTextStream& out) {
    const qint64 rssAntes = MemoriaKb(QStringLiteral("VmRSS"));
    out << QStringLiteral("mês   execução (s)   linhas   pico acima do início (MB)   memória ao fim (MB)\n");
    double ano = 0;
    qint64 maiorPico = 0, primeiroPico = 0;
    int falhas = 0;
    for (int mes = 0; mes < 12; ++mes) {
        p.mes = mes;
        ZeraPicoMemoria();
        QElapsedTimer t;
        t.start();
        const ResultadoExecucao r = g.Executa(p);
        const double s = t.nsecsElapsed() / 1e9;
        const qint64 pico = MemoriaKb(QStringLiteral("VmHWM")) - rssAntes;
        const qint64 fim = MemoriaKb(QStringLiteral("VmRSS")) - rssAntes;
        if (r == ResultadoExecucao::Falha || r == ResultadoExecucao::Recusada) ++falhas;
        int linhas = 0;
        for (const ResultadoArquivo& a : g.LstArqs) linhas += a.linhas;
        ano += s;
        maiorPico = qMax(maiorPico, pico);
        if (mes == 0) primeiroPico = pico;
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(mes + 1, 3)
                   .arg(s, 14, 'f', 3)
                   .arg(linhas, 8)
                   .arg(pico / 1024.0, 27, 'f', 1)
                   .arg(fim / 1024.0, 21, 'f', 1);
        out.flush();
    }
    out << QStringLiteral("ano: %1 s, maior pico %2 MB (janeiro %3 MB)%4\n")
               .arg(ano, 0, 'f', 3)
               .arg(maiorPico / 1024.0, 0, 'f', 1)
               .arg(primeiroPico / 1024.0, 0, 'f', 1)
               .arg(falhas ? QStringLiteral(", %1 meses falharam ou foram recusados").arg(falhas) : QString());
    return falhas ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QTextStream out(stdout);
    const bool servidor = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--servidor");
    if (servidor) --argc, ++argv;
    const bool ano = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--ano");
    if (ano) --argc, ++argv;
    const int escala = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
    QTemporaryDir tmp;
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path() + QStringLiteral("/instalacao");
    Silencioso mensagens;
    DM dm(mensagens);
    PreparaMunicipioSintetico(pasta, dm, escala, ano ? 12 : 1, out);
    ServidorTeste fb;
    if (servidor) {
        QString motivo;
        if (!fb.inicia(&motivo)) {
            QTextStream(stderr) << "servidor não iniciado: " << motivo << '\n';
            return 2;
        }
        ArquivoIni ini(CaminhoTavoIni());
        ini.grava(QStringLiteral("TAVO"), QStringLiteral("Servidor"), fb.servidor());
        ini.grava(QStringLiteral("TAVO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        ini.grava(QStringLiteral("TAVO"), QStringLiteral("Diretorio_Servidor"), pasta + QLatin1Char('/'));
        ini.salva();
        out << QStringLiteral("base pelo servidor %1\n").arg(fb.servidor());
    }

    dm.Conecta();
    Execucao g(dm, mensagens);
    ParametrosExecucao p = ParametrosMensais(tmp.path() + QStringLiteral("/saida/"));
    if (ano) return AnoInteiro(g, p, out);
    // The first run warms the database (its pages are read once before
    // timing); its peak memory is the run's: later runs reuse the heap.
    const qint64 rssAntes = MemoriaKb(QStringLiteral("VmRSS"));
    ZeraPicoMemoria();
    qint64 pico = 0, retidoFim = 0, picoFim = 0;
    Fases primeira;
    QString eco;
    {
        // the run's peak is the highest of its files' peaks above the start
        struct Picos : Fases {
            qint64 base = 0, maior = 0;
            QString eco;  // every statement the run opened
            void consultaAberta(const QString& texto, int registros) override {
                Fases::consultaAberta(texto, registros);
                eco += (eco.isEmpty() ? QString() : QStringLiteral("\n")) + texto;
            }
            void arquivoFinalizado(const ResultadoArquivo& r) override {
                Fases::arquivoFinalizado(r);
                maior = qMax(maior, arquivos.last().picoKb + rssInicio - base);
            }
        } picos;
        picos.base = rssAntes;
        picos.relogio.start();
        g.defineObservador(&picos);
        g.Executa(p);
        g.defineObservador(nullptr);
        retidoFim = MemoriaKb(QStringLiteral("VmRSS")) - rssAntes;
        // from the last file's start: the checks' end, the log, the archive
        picoFim = MemoriaKb(QStringLiteral("VmHWM")) - rssAntes;
        pico = qMax(picos.maior, picoFim);
        primeira.arquivos = picos.arquivos;
        eco = picos.eco;
    }
    // for a heap profiler: the first run alone, its peak the process's
    if (qEnvironmentVariableIsSet("BENCH_SO_PRIMEIRA")) {
        out << QStringLiteral("pico da primeira execução: %1 kB; retido ao fim: %2 kB\n").arg(pico).arg(retidoFim);
        return 0;
    }
    const QList<Consulta> consultas = ConsultasDoEco(eco);

    // bare: every statement of the run executed and fetched, nothing else
    QElapsedTimer relogio;
    relogio.start();
    qint64 linhasBrutas = 0, bytes = 0;
    int falhas = 0;
    for (const Consulta& c : consultas) {
        qint64 b = 0;
        try {
            linhasBrutas += dm.Conexao_.busca(c.sql, c.parametros, &b);
        } catch (const Erro& e) {
            ++falhas;
            QTextStream(stderr) << "consulta não repetida: " << e.texto() << '\n';
        }
        bytes += b;
    }
    const double bruto = relogio.nsecsElapsed() / 1e9;

    Fases fases;
    g.defineObservador(&fases);
    fases.relogio.start();
    const ResultadoExecucao r = g.Executa(p);
    const double total = fases.agora();

    // the consistency rules alone, over the archive just written, from memory
    double tConsistencia = 0;
    int quebras = 0;
    if (!g.ArquivoZip().isEmpty()) {
        const QList<QPair<QString, QByteArray>> escritos = LeCsvDoZip(g.ArquivoZip());
        QElapsedTimer t;
        t.start();
        ContextoConsistencia c;
        c.tipo = TipoGeracao::Mensal;
        RemessasDoHistorico historico;
        c.anteriores = &historico;
        VerificadorConsistencia v(c, Execucao::Regras(TipoGeracao::Mensal));
        for (const auto& [nome, dados] : escritos) v.arquivo(nome, dados);
        quebras = int(v.conclui().size());
        tConsistencia = t.nsecsElapsed() / 1e9;
    }

    double tConsultas = 0;
    int linhas = 0;
    out << QStringLiteral("arquivo          linhas   consultas (s)   geração (s)   pico na 1ª (MB)   retido ao iniciar (MB)\n");
    for (qsizetype i = 0; i < fases.arquivos.size(); ++i) {
        const Fases::Arquivo& a = fases.arquivos.at(i);
        tConsultas += a.consultas;
        linhas += a.linhas;
        const qint64 picoArquivo = i < primeira.arquivos.size() ? primeira.arquivos.at(i).picoKb : 0;
        const qint64 retido = i < primeira.arquivos.size() ? primeira.arquivos.at(i).rssInicioKb - rssAntes : 0;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(a.nome, -14)
                   .arg(a.linhas, 8)
                   .arg(a.consultas, 15, 'f', 3)
                   .arg(a.total - a.consultas, 13, 'f', 3)
                   .arg(picoArquivo / 1024.0, 17, 'f', 1)
                   .arg(retido / 1024.0, 24, 'f', 1);
    }
    out << QStringLiteral("execução completa: %1 s (resultado %2, %3 linhas escritas), das quais consultas %4 s\n")
               .arg(total, 0, 'f', 3).arg(int(r)).arg(linhas).arg(tConsultas, 0, 'f', 3);
    out << QStringLiteral("execução e leitura das %1 consultas sem gerar: %2 s (%3 linhas, %4 bytes de dados)\n")
               .arg(consultas.size()).arg(bruto, 0, 'f', 3).arg(linhasBrutas).arg(bytes);
    if (falhas) out << QStringLiteral("%1 consultas não puderam ser repetidas\n").arg(falhas);
    out << QStringLiteral("razão execução / bruto: %1\n").arg(total / bruto, 0, 'f', 2);
    out << QStringLiteral("regras de consistência sobre os arquivos escritos: %1 s (%2 % da execução, %3 quebras)\n")
               .arg(tConsistencia, 0, 'f', 3)
               .arg(100.0 * tConsistencia / total, 0, 'f', 1)
               .arg(quebras);
    out << QStringLiteral("pico de memória da primeira execução acima do início: %1 kB (%2 × os dados lidos)\n")
               .arg(pico).arg(pico * 1024.0 / qMax<qint64>(1, bytes), 0, 'f', 2);
    out << QStringLiteral("pico do fim da primeira execução (último arquivo, conferências, log, compactação): %1 kB\n")
               .arg(picoFim);
    out << QStringLiteral("retido ao fim da primeira execução: %1 kB\n").arg(retidoFim);
    // what a run holds to its end by design: each file deflated until the
    // archive is written, and the log's entries
    out << QStringLiteral("arquivo compactado: %1 bytes; entradas do log: %2\n")
               .arg(QFileInfo(g.ArquivoZip()).size())
               .arg(g.Log.total());
    return r == ResultadoExecucao::Falha ? 1 : 0;
}
