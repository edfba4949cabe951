// Command-line program: runs a generation, prints paths and the client
// record, creates databases and the demo installation.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "engine/Demo.h"
#include "engine/Comparacao.h"
#include "engine/Consistencia.h"
#include "engine/Execucao.h"
#include "engine/Historico.h"
#include "engine/ListasArquivos.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/CriaBase.h"
#include "foundation/DM.h"
#include "foundation/Plataforma.h"
#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

namespace {

QTextStream& saida() {
    // Function-local statics are built on first use and shared. The UTF-8 encoding set in main
    // therefore applies to every later write through them.
    static QTextStream s(stdout);
    return s;
}
QTextStream& erros() {
    static QTextStream s(stderr);
    return s;
}

QString semRetornos(QString texto) {
    // CRLF is handled first so it becomes one newline rather than two. For example, "a\r\nb\rc" →
    // "a\nb\nc".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// Messages go to stderr; the only question a run asks (replace an archive)
// is answered yes, as a clerk would to go on.
class MensageiroTerminal : public Mensageiro {
public:
    void mostra(const QString& titulo, const QString& texto, Icone) override {
        // An empty title prints the text alone, without a leading ": ".
        erros() << (titulo.isEmpty() ? QString() : titulo + QStringLiteral(": ")) << semRetornos(texto) << Qt::endl;
    }
    bool pergunta(const QString& titulo, const QString& texto, bool) override {
        mostra(titulo, texto + QStringLiteral(" [sim]"), Icone::Pergunta);
        return true;
    }
};

// Reports progress on stderr. On a terminal it redraws one progress line in place with "\r" for
// each file. Otherwise it writes one "[parte/total] arquivo" line as each file starts.
class ObservadorTerminal : public ObservadorGeracao {
public:
    explicit ObservadorTerminal(bool terminal) : m_terminal(terminal) {}
    void arquivoIniciado(const ResultadoArquivo& linha, int parte, int total) override {
        m_arquivo = linha.arquivo;
        m_parte = parte;
        m_total = total;
        // The last drawn width is reset, so the first drawing for a new file always prints.
        m_ultimo = -1;
        if (!m_terminal) erros() << QStringLiteral("[%1/%2] %3").arg(parte).arg(total).arg(linha.arquivo) << Qt::endl;
        else desenha(0, 0);
    }
    void registroFeito(int feitos, int total) override {
        if (m_terminal) desenha(feitos, total);
    }
    void arquivoFinalizado(const ResultadoArquivo& linha) override {
        if (m_terminal) {
            // A full bar is drawn before the newline, even when the last registroFeito call
            // reported fewer records.
            desenha(1, 1);
            erros() << Qt::endl;
        }
    }

private:
    void desenha(int feitos, int total) {
        const int largura = 30;
        // The product is taken in 64 bits so large record counts cannot overflow int. For example,
        // 500 of 2000 records with width 30 → 7 hashes. A total of 0 gives an empty bar.
        const int cheio = total > 0 ? int(qint64(feitos) * largura / total) : 0;
        // The line is rewritten only when the hash count changes. The final call, where feitos
        // equals total, always prints, so the closing count is exact.
        if (cheio == m_ultimo && feitos != total) return;
        m_ultimo = cheio;
        // The two-string arg fills %4 and %5 at once with the filled and blank parts. The file
        // name is left-aligned in 14 columns.
        erros() << QStringLiteral("\r[%1/%2] %3 [%4%5] %6/%7")
                       .arg(m_parte).arg(m_total).arg(m_arquivo, -14)
                       .arg(QString(cheio, QLatin1Char('#')), QString(largura - cheio, QLatin1Char(' ')))
                       .arg(feitos).arg(total)
                << Qt::flush;
    }
    bool m_terminal;
    QString m_arquivo;
    int m_parte = 0, m_total = 0, m_ultimo = -1;
};

// Runtime failures use the default status 1. Invalid arguments pass 2.
int falha(const QString& texto, int status = 1) {
    erros() << semRetornos(texto) << Qt::endl;
    return status;
}

int comandoGerar(const QCommandLineParser& p) {
    ParametrosExecucao par;
    const QString tipo = p.value(QStringLiteral("tipo")).trimmed().toLower();
    // An empty --tipo becomes -1 and is passed as such to the file list and the run.
    if (tipo.isEmpty()) par.tipo = -1;
    else if (tipo == QStringLiteral("planejamento")) par.tipo = 0;
    else if (tipo == QStringLiteral("inclusao")) par.tipo = 1;
    else if (tipo == QStringLiteral("mensal")) par.tipo = 2;
    else return falha(QStringLiteral("--tipo deve ser planejamento, inclusao ou mensal."), 2);

    if (p.isSet(QStringLiteral("municipio"))) {
        par.municipio = PosicaoMunicipio(p.value(QStringLiteral("municipio")));
        // A negative position means the code is not in the municipality list. This is reported as
        // a usage error, exit status 2.
        if (par.municipio < 0)
            return falha(QStringLiteral("Município ") + p.value(QStringLiteral("municipio")) +
                             QStringLiteral(" não consta da lista de municípios do TCE."), 2);
    }
    par.entidade = p.value(QStringLiteral("entidade"));
    if (p.isSet(QStringLiteral("mes"))) {
        bool ok = false;
        const int mes = p.value(QStringLiteral("mes")).toInt(&ok);
        if (!ok || mes < 1 || mes > 12) return falha(QStringLiteral("--mes deve ser de 01 a 12."), 2);
        // The month is stored zero-based: --mes 03 → 2.
        par.mes = mes - 1;
    }
    if (p.isSet(QStringLiteral("lrf"))) {
        const QString lrf = p.value(QStringLiteral("lrf")).trimmed();
        if (lrf != QStringLiteral("1") && lrf != QStringLiteral("2")) return falha(QStringLiteral("--lrf deve ser 1 ou 2."), 2);
        // "1" becomes 0 and "2" becomes 1. Any other text, including "01", is refused.
        par.lrf = lrf.toInt() - 1;
    }
    par.pasta = p.value(QStringLiteral("pasta"));
    // A given folder is made absolute with a trailing slash. An empty one stays empty.
    if (!par.pasta.isEmpty()) par.pasta = QDir(par.pasta).absolutePath() + QLatin1Char('/');
    par.zipar = !p.isSet(QStringLiteral("sem-zip"));
    par.semLicitacao = p.isSet(QStringLiteral("sem-licitacao"));

    MensageiroTerminal mensagens;
    DM dm(mensagens);
    Execucao g(dm, mensagens);
    // The list is loaded for the chosen type before MarcaSomente, so the codes it returns as
    // unknown are those absent from this type's list.
    par.arquivos.CarregaListaArquivos(par.tipo);
    if (p.isSet(QStringLiteral("arquivos"))) {
        // SkipEmptyParts lets "IDE,,ORGAO" or a trailing comma pass without an empty code.
        const QStringList codigos = p.value(QStringLiteral("arquivos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList desconhecidos = par.arquivos.MarcaSomente(codigos);
        if (!desconhecidos.isEmpty())
            return falha(QStringLiteral("Arquivos que não pertencem a este tipo de geração: ") + desconhecidos.join(QStringLiteral(", ")), 2);
    }
    // The redrawn bar is used only when stderr is a terminal, so redirected output gets plain
    // lines instead of "\r" sequences.
    ObservadorTerminal observador(Plataforma::EhTerminal(stderr));
    g.defineObservador(&observador);
    try {
        // A connection failure exits with 1 before any file is generated.
        dm.Conecta();
    } catch (const Erro& e) {
        return falha(QStringLiteral("Não foi possível efetuar a conexão com a base de dados\n") + e.texto());
    }

    const ResultadoExecucao r = g.Executa(par);
    // Exit statuses: 2 refused, 1 failed or cancelled, 3 completed with errors (below), 0
    // otherwise.
    if (r == ResultadoExecucao::Recusada) return 2;
    if (r == ResultadoExecucao::Falha || r == ResultadoExecucao::Cancelada) return 1;

    for (const ResultadoArquivo& a : g.LstArqs)
        saida() << QStringLiteral("%1 %2 linhas %3 %4").arg(a.arquivo, -14).arg(a.linhas, 7).arg(a.tamanho, 14).arg(a.status).trimmed()
                << Qt::endl;
    saida() << QStringLiteral("Pasta: ") << CaminhoExibido(g.PastaSaidaNativa()) << Qt::endl;
    if (!g.ArquivoZip().isEmpty()) saida() << QStringLiteral("Arquivo: ") << CaminhoExibido(g.ArquivoZip()) << Qt::endl;
    saida() << QStringLiteral("Log: ") << CaminhoExibido(LogValidacao::Arquivo()) << QStringLiteral(" (") << g.Log.total()
            << QStringLiteral(" entradas, ") << g.Contexto.ErrosRemessa << QStringLiteral(" erros)") << Qt::endl;
    const ResultadoHistorico& h = g.Historico();
    // The history line appears only when a copy was kept. Otherwise the reason is printed if there
    // is one; with no reason, nothing is printed.
    if (h.guardada) {
        saida() << QStringLiteral("Histórico: ") << h.manifesto.id << QStringLiteral(" ") << CaminhoExibido(h.manifesto.caminhoZip)
                << Qt::endl;
        saida() << h.diferencas << Qt::endl;
    } else if (!h.falha.isEmpty()) {
        saida() << QStringLiteral("Histórico: cópia não guardada: ") << h.falha << Qt::endl;
    }
    return r == ResultadoExecucao::ComErros ? 3 : 0;
}

int comandoCaminhos() {
    MensageiroTerminal mensagens;
    // The path lookups and the constructor of dm both run inside the try, so an Erro from any of
    // them ends the command with status 1. No connection is opened.
    try {
        saida() << "D=" << RetornaCaminho(QStringLiteral("D")) << Qt::endl;
        saida() << "B=" << RetornaCaminho(QStringLiteral("B")) << Qt::endl;
        saida() << "TD=" << RetornaCaminho(QStringLiteral("TD")) << Qt::endl;
        DM dm(mensagens);
        saida() << "BANCO=" << dm.NomeBanco() << Qt::endl;
    } catch (const Erro& e) {
        return falha(e.texto());
    }
    return 0;
}

int comandoInfo() {
    MensageiroTerminal mensagens;
    DM dm(mensagens);
    try {
        dm.Conecta();
        dm.AbreCliente();
        saida() << "BANCO=" << dm.NomeBanco() << Qt::endl;
        // An empty client record prints an empty value instead of reading a field.
        saida() << "EXERCICIO=" << (dm.CdsCliente.vazia() ? QString() : dm.CdsCliente[QStringLiteral("MEXER")].texto()) << Qt::endl;
        saida() << "CLIENTE=" << (dm.CdsCliente.vazia() ? QString() : dm.CdsCliente[QStringLiteral("CLNT1")].texto()) << Qt::endl;
    } catch (const Erro& e) {
        return falha(e.texto());
    }
    return 0;
}

// Checks an archive, a folder or a CSV file against the court's layouts
// and its rules across lines and files (and, with an installation, the
// months kept in its history): 0 when clean, 3 with problems, 1 when it
// cannot be read.
int comandoVerificar(const QString& caminho, bool comHistorico) {
    QList<QPair<QString, QByteArray>> arquivos;
    TipoGeracao tipo = TipoGeracao::Mensal;
    bool tipoConhecido = false;
    try {
        // tipo and tipoConhecido start as Mensal and false and are passed by pointer for the
        // reader to fill.
        arquivos = LeArquivosDoCaminho(caminho, &tipo, &tipoConhecido);
    } catch (const Erro& e) {
        return falha(e.texto());
    }
    if (arquivos.isEmpty()) return falha(QStringLiteral("Nenhum arquivo CSV em ") + QDir::toNativeSeparators(caminho));
    const QList<ResultadoVerificacao> resultados = VerificaArquivos(arquivos, tipo, tipoConhecido);

    // the same files, from memory, against the court's rules
    RemessasDoHistorico historico;
    const QList<QuebraConsistencia> quebras =
        VerificaConsistenciaArquivos(arquivos, tipo, Execucao::Regras(tipo), comHistorico ? &historico : nullptr);

    int total = 0, erros = 0, advertencias = 0;
    auto mostra = [](const QuebraConsistencia& q) {
        saida() << QStringLiteral("  ") << (q.advertencia ? QStringLiteral("ADVERTENCIA") : QStringLiteral("ERRO"))
                << (q.linha > 0 ? QStringLiteral(" linha %1").arg(q.linha) : QString())
                << (q.campo.isEmpty() ? QString() : QStringLiteral(", campo ") + q.campo) << QStringLiteral(": ")
                << q.descricao << Qt::endl;
    };
    QStringList mostrados;
    for (const ResultadoVerificacao& r : resultados) {
        // Consistency breaks are matched to a file by the code derived from its name, not by the
        // file name itself.
        const QString codigo = CodigoDoArquivo(r.arquivo);
        int doArquivo = 0;
        for (const QuebraConsistencia& q : quebras)
            if (q.arquivo == codigo) ++doArquivo;
        QStringList estado;
        // Problems include those not listed individually (omitidos), so the count reflects every
        // layout problem found.
        const int problemas = int(r.problemas.size()) + r.omitidos;
        // a file no layout knows is not part of any remittance: the court refuses it
        if (!r.conhecido) estado << QStringLiteral("arquivo que não faz parte da remessa, leiaute desconhecido");
        else if (problemas == 0 && doArquivo == 0) estado << QStringLiteral("OK");
        // States combine. For example, a known file with 2 layout problems and 1 break prints "2
        // problema(s) de leiaute, 1 de consistência". "OK" appears only for a known file with
        // neither.
        if (problemas > 0) estado << QStringLiteral("%1 problema(s) de leiaute").arg(problemas);
        if (doArquivo > 0) estado << QStringLiteral("%1 de consistência").arg(doArquivo);
        saida() << QStringLiteral("%1: %2 linha(s), %3").arg(r.arquivo).arg(r.linhas).arg(estado.join(QStringLiteral(", ")))
                << Qt::endl;
        for (const ProblemaLayout& p : r.problemas) {
            saida() << QStringLiteral("  linha %1").arg(p.linha)
                    << (p.campo.isEmpty() ? QString() : QStringLiteral(", campo ") + p.campo) << QStringLiteral(": ")
                    << p.descricao << Qt::endl;
        }
        if (r.omitidos > 0) saida() << QStringLiteral("  … e mais %1 problema(s) de leiaute").arg(r.omitidos) << Qt::endl;
        for (const QuebraConsistencia& q : quebras)
            if (q.arquivo == codigo) mostra(q);
        mostrados << codigo;
        // An unknown file adds one problem on top of its layout problems.
        total += problemas + (r.conhecido ? 0 : 1);
    }
    // Breaks whose code matched no verified file are printed under their own header. Every break,
    // shown before or not, is counted once as an error or a warning.
    for (const QuebraConsistencia& q : quebras) {
        if (!mostrados.contains(q.arquivo)) {
            saida() << q.arquivo << QStringLiteral(":") << Qt::endl;
            mostra(q);
        }
        (q.advertencia ? advertencias : erros)++;
    }
    saida() << (total == 0 ? QStringLiteral("Nenhum problema de leiaute.")
                           : QStringLiteral("%1 problema(s) de leiaute.").arg(total))
            << Qt::endl;
    saida() << (erros == 0 ? QStringLiteral("Nenhuma quebra das regras de consistência.")
                           : QStringLiteral("%1 quebra(s) das regras de consistência.").arg(erros));
    if (advertencias > 0) saida() << QStringLiteral(" %1 conferência(s) não feita(s) (advertência).").arg(advertencias);
    saida() << Qt::endl;
    // Warnings alone never change the exit status.
    return total == 0 && erros == 0 ? 0 : 3;
}

// On unrecognised text, tipo is left untouched and false is returned.
bool tipoDoTexto(const QString& texto, TipoGeracao& tipo) {
    const QString t = texto.trimmed().toLower();
    if (t == QStringLiteral("planejamento")) tipo = TipoGeracao::Planejamento;
    else if (t == QStringLiteral("inclusao")) tipo = TipoGeracao::Inclusao;
    else if (t == QStringLiteral("mensal")) tipo = TipoGeracao::Mensal;
    else return false;
    return true;
}

QString nomeTipo(TipoGeracao tipo) {
    switch (tipo) {
        case TipoGeracao::Planejamento: return QStringLiteral("planejamento");
        case TipoGeracao::Inclusao: return QStringLiteral("inclusao");
        // Mensal leaves the switch and shares the final return with any value outside the
        // enumerators.
        case TipoGeracao::Mensal: break;
    }
    return QStringLiteral("mensal");
}

// Lists the kept archives, or marks one as sent (--enviada ID --data).
int comandoHistorico(const QCommandLineParser& p) {
    // With no --tipo the optional stays empty, and the list covers every type.
    std::optional<TipoGeracao> tipo;
    if (p.isSet(QStringLiteral("tipo"))) {
        TipoGeracao t{};
        if (!tipoDoTexto(p.value(QStringLiteral("tipo")), t))
            return falha(QStringLiteral("--tipo deve ser planejamento, inclusao ou mensal."), 2);
        tipo = t;
    }
    QString periodo;
    if (p.isSet(QStringLiteral("mes"))) {
        bool ok = false;
        const int mes = p.value(QStringLiteral("mes")).toInt(&ok);
        if (!ok || mes < 1 || mes > 12) return falha(QStringLiteral("--mes deve ser de 01 a 12."), 2);
        // The period is the month in two digits, 3 → "03". It stays empty without --mes.
        periodo = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    }
    QList<Manifesto> lista;
    QStringList ilegiveis;
    try {
        lista = ListaHistorico(tipo, periodo, &ilegiveis);
    } catch (const Erro& e) {
        return falha(e.texto());
    }
    // Damaged manifests are reported, and the listing or marking goes on with the readable ones.
    for (const QString& m : std::as_const(ilegiveis))
        erros() << QStringLiteral("Atenção: manifesto danificado, a cópia que ele descreve ficou fora da lista: ") << m << Qt::endl;

    if (p.isSet(QStringLiteral("enviada"))) {
        const QString id = p.value(QStringLiteral("enviada")).trimmed();
        QDate data = QDate::currentDate();
        if (p.isSet(QStringLiteral("data"))) {
            // The date must match DD/MM/AAAA exactly. Without --data it defaults to today; a
            // future date is refused.
            data = QDate::fromString(p.value(QStringLiteral("data")).trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid()) return falha(QStringLiteral("--data deve ser uma data DD/MM/AAAA."), 2);
            if (data > QDate::currentDate()) return falha(QStringLiteral("--data não pode ser posterior a hoje."), 2);
        }
        QList<Manifesto> achados;
        // The id is matched exactly after trimming. Duplicates across types or months are resolved
        // by narrowing the list with --tipo and --mes.
        for (const Manifesto& m : lista)
            if (m.id == id) achados.append(m);
        if (achados.isEmpty()) return falha(QStringLiteral("Remessa ") + id + QStringLiteral(" não encontrada no histórico."));
        if (achados.size() > 1)
            return falha(QStringLiteral("Há mais de uma remessa ") + id + QStringLiteral(" no histórico: informe --tipo e --mes."), 2);
        const Manifesto& achado = achados.first();
        // A copy already marked as sent keeps its date unless --substituir is given.
        if (achado.enviada() && !p.isSet(QStringLiteral("substituir")))
            return falha(QStringLiteral("A remessa %1 já foi marcada como enviada em %2; use --substituir para trocar a data.")
                             .arg(id, achado.enviadaEm.toString(QStringLiteral("dd/MM/yyyy"))),
                         2);
        try {
            MarcaEnviada(achados.first(), data);
        } catch (const Erro& e) {
            return falha(e.texto());
        }
        saida() << QStringLiteral("Remessa ") << id << QStringLiteral(" marcada como enviada em ")
                << data.toString(QStringLiteral("dd/MM/yyyy")) << Qt::endl;
        return 0;
    }

    if (lista.isEmpty()) {
        saida() << QStringLiteral("Nenhuma remessa no histórico.") << Qt::endl;
        return 0;
    }
    // The header uses the same widths as the rows below. Negative widths left-align, positive ones
    // right-align.
    saida() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                   .arg(QStringLiteral("ID"), -17)
                   .arg(QStringLiteral("TIPO"), -12)
                   .arg(QStringLiteral("MÊS/ANO"), -7)
                   .arg(QStringLiteral("ENT."), 4)
                   .arg(QStringLiteral("GERADA EM"), -19)
                   .arg(QStringLiteral("ARQ."), 4)
                   .arg(QStringLiteral("ERROS"), 5)
                   .arg(QStringLiteral("ADV."), 5)
                   .arg(QStringLiteral("ENVIADA"), -10)
                   .arg(QStringLiteral("ARQUIVO"))
            << Qt::endl;
    for (const Manifesto& m : lista) {
        saida() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(m.id, -17)
                       .arg(nomeTipo(m.tipo), -12)
                       .arg(m.periodo(), -7)
                       .arg(m.entidade, 4)
                       .arg(DataHoraGeracao(m), -19)
                       .arg(m.arquivos.size(), 4)
                       .arg(m.erros, 5)
                       .arg(m.advertencias, 5)
                       .arg(m.enviada() ? m.enviadaEm.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("não"), -10)
                       .arg(QFileInfo(m.caminhoZip).fileName())
                << Qt::endl;
    }
    return 0;
}

// Compares two archives: 0 when equal, 4 when they differ, 1 when one
// cannot be read or they are not of the same type.
int comandoComparar(const QString& a, const QString& b) {
    Comparacao c;
    try {
        c = ComparaZips(a, b);
    } catch (const Erro& e) {
        return falha(e.texto());
    }
    saida() << QStringLiteral("Comparação de ") << CaminhoExibido(a) << QStringLiteral(" com ") << CaminhoExibido(b) << Qt::endl;
    for (const QString& linha : TextoComparacao(c)) saida() << linha << Qt::endl;
    // Exit statuses: 0 equal, 4 different, 1 when ComparaZips throws.
    return c.iguais() ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegistraPlanejamento();
    RegistraMensal();
    QCoreApplication::setApplicationName(QStringLiteral("geradorcsv-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GERADOR_VERSAO));
    // UTF-8 is forced on both streams, so the accented Portuguese messages come out the same under
    // any locale.
    saida().setEncoding(QStringConverter::Utf8);
    erros().setEncoding(QStringConverter::Utf8);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Gerador de arquivos SICOM (TCE-MG, layout 3.3).\n\n"
        "Comandos:\n"
        "  gerar        gera a remessa (--tipo, --municipio, --entidade, --mes, --lrf, --pasta)\n"
        "  caminhos     mostra as pastas D, B, TD e o nome do banco\n"
        "  info         conecta e mostra o banco, o exercício e o cliente\n"
        "  criar-base ARQUIVO.FDB [--demo]   cria uma base de dados contábil\n"
        "  demo PASTA   cria uma instalação de demonstração completa\n"
        "  verificar ARQUIVO.ZIP|PASTA|ARQUIVO.CSV   confere os arquivos com o leiaute e as regras de\n"
        "               consistência do TCE (com --instalacao, também com os meses guardados no histórico)\n"
        "  historico [--tipo T] [--mes MM]   lista as remessas guardadas no histórico\n"
        "  historico --enviada ID [--data DD/MM/AAAA] [--substituir]   marca uma remessa como enviada ao TCE\n"
        "  comparar A.ZIP B.ZIP   compara duas remessas do mesmo tipo, linha a linha"));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("gerar, caminhos, info, criar-base, demo, verificar, historico ou comparar"));
    p.addOptions({
        {QStringLiteral("instalacao"), QStringLiteral("Pasta da instalação (onde está o TAVO.INI)."), QStringLiteral("PASTA")},
        {QStringLiteral("tipo"), QStringLiteral("planejamento, inclusao ou mensal."), QStringLiteral("TIPO")},
        {QStringLiteral("municipio"), QStringLiteral("Código do município no TCE (ex.: 1338)."), QStringLiteral("CODIGO")},
        {QStringLiteral("entidade"), QStringLiteral("Número da entidade contábil."), QStringLiteral("N")},
        {QStringLiteral("mes"), QStringLiteral("Mês de referência (01 a 12)."), QStringLiteral("MM")},
        {QStringLiteral("lrf"), QStringLiteral("Relatórios da LRF: 1 semestral, 2 não semestral."), QStringLiteral("1|2")},
        {QStringLiteral("pasta"), QStringLiteral("Pasta onde os arquivos serão gravados."), QStringLiteral("SAIDA")},
        {QStringLiteral("arquivos"), QStringLiteral("Só estes arquivos (ex.: IDE,ORGAO)."), QStringLiteral("LISTA")},
        {QStringLiteral("sem-zip"),
         QStringLiteral("Mantém os arquivos CSV na pasta, ao lado do arquivo compactado (que é gerado sempre).")},
        {QStringLiteral("sem-licitacao"), QStringLiteral("Não exportar nº de licitação nos empenhos.")},
        {QStringLiteral("demo"), QStringLiteral("criar-base: inclui os dados de demonstração.")},
        {QStringLiteral("enviada"), QStringLiteral("historico: marca a remessa ID como enviada."), QStringLiteral("ID")},
        {QStringLiteral("data"), QStringLiteral("historico: data do envio (padrão: hoje)."), QStringLiteral("DD/MM/AAAA")},
        {QStringLiteral("substituir"), QStringLiteral("historico: troca a data de uma remessa já marcada como enviada.")},
    });
    p.process(app);
    // --instalacao is applied before any command runs, as an absolute path, so every command sees
    // the same installation.
    if (p.isSet(QStringLiteral("instalacao"))) DefinePastaPrograma(QDir(p.value(QStringLiteral("instalacao"))).absolutePath());

    const QStringList args = p.positionalArguments();
    if (args.isEmpty()) {
        // showHelp prints the help and exits the process with status 2, so args.first below is
        // never reached with an empty list.
        p.showHelp(2);
    }
    const QString comando = args.first();
    if (comando == QStringLiteral("gerar")) return comandoGerar(p);
    if (comando == QStringLiteral("caminhos")) return comandoCaminhos();
    if (comando == QStringLiteral("info")) return comandoInfo();
    if (comando == QStringLiteral("criar-base")) {
        if (args.size() < 2) return falha(QStringLiteral("Informe o arquivo da base: criar-base ARQUIVO.FDB [--demo]"), 2);
        try {
            // The database path is made absolute before creation. --demo adds the demonstration
            // data.
            CriaBase(QFileInfo(args.at(1)).absoluteFilePath(), p.isSet(QStringLiteral("demo")), PastaDb());
        } catch (const Erro& e) {
            return falha(e.texto());
        }
        saida() << QStringLiteral("Base criada: ") << QFileInfo(args.at(1)).absoluteFilePath() << Qt::endl;
        return 0;
    }
    if (comando == QStringLiteral("verificar")) {
        if (args.size() < 2) return falha(QStringLiteral("Informe o arquivo ou a pasta: verificar ARQUIVO.ZIP|PASTA|ARQUIVO.CSV"), 2);
        // the months before are looked up only in a named installation's history
        return comandoVerificar(args.at(1), p.isSet(QStringLiteral("instalacao")) || !qEnvironmentVariableIsEmpty("TAVO_DIR"));
    }
    if (comando == QStringLiteral("historico")) return comandoHistorico(p);
    if (comando == QStringLiteral("comparar")) {
        if (args.size() < 3) return falha(QStringLiteral("Informe as duas remessas: comparar A.ZIP B.ZIP"), 2);
        return comandoComparar(args.at(1), args.at(2));
    }
    if (comando == QStringLiteral("demo")) {
        if (args.size() < 2) return falha(QStringLiteral("Informe a pasta: demo PASTA"), 2);
        try {
            const QString pasta = CriaInstalacaoDemo(QDir(args.at(1)).absolutePath());
            saida() << QStringLiteral("Instalação de demonstração criada em ") << pasta << Qt::endl;
        } catch (const Erro& e) {
            return falha(e.texto());
        }
        return 0;
    }
    // Any other command word is a usage error with status 2.
    return falha(QStringLiteral("Comando desconhecido: ") + comando, 2);
}
