/*
 * Holds the state of the generation screen and the logic behind its controls, between a
 * VisaoGerador that draws it and the engine in execucao. Handlers change fields and call repinta
 * with a mask of the parts to redraw. FormShow runs first: it loads the saved choices, the
 * client's exercise and the entity. During a run started by BtnConfirmaClick, the engine calls the
 * observer methods, which only update fields and add parts to m_pendente; processaEventos flushes
 * them at most once per interval.
 */
#include "desktop/ControladorGerador.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <QFileInfo>

#include "engine/ListasArquivos.h"
#include "engine/Municipios.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "foundation/Ini.h"

namespace {

// Returns the position when it lies in [0, total), otherwise -1, the value for no choice; for
// example, 12 with a total of 12 gives -1.
int posicaoValida(int posicao, qsizetype total) { return posicao >= 0 && posicao < total ? posicao : -1; }

// DialogoPasta maps to no control, because BtnConfirmaClick answers that refusal by opening the
// folder chooser instead of moving the focus.
ControleGerador controleDoFoco(FocoRecusa foco) {
    switch (foco) {
        case FocoRecusa::Tipo: return ControleGerador::Tipo;
        case FocoRecusa::Municipio: return ControleGerador::Municipio;
        case FocoRecusa::Pasta: return ControleGerador::Pasta;
        case FocoRecusa::Mes: return ControleGerador::Mes;
        case FocoRecusa::Entidade: return ControleGerador::Entidade;
        case FocoRecusa::Lrf: return ControleGerador::Lrf;
        case FocoRecusa::Arquivos: return ControleGerador::Arquivos;
        case FocoRecusa::DialogoPasta:
        case FocoRecusa::Nenhum: break;
    }
    return ControleGerador::Nenhum;
}

const QString kTextoHabitantes = QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades");

}  // namespace

ControladorGerador::ControladorGerador(DM& dm_, Mensageiro& mensagens_, VisaoGerador& visao)
    : dm(dm_), mensagens(mensagens_), execucao(dm_, mensagens_), m_visao(visao) {
    execucao.defineObservador(this);
    CheckTXT.CarregaListaArquivos(tipo);
}

// The engine is told to drop its observer so it cannot call back into a destroyed controller.
ControladorGerador::~ControladorGerador() { execucao.defineObservador(nullptr); }

void ControladorGerador::mostraErro(const std::exception& e) {
    // An Erro is shown with its own texto; any other exception is shown with what(), decoded from
    // the local 8-bit encoding.
    const Erro* erro = dynamic_cast<const Erro*>(&e);
    mensagens.mostra(QStringLiteral("Erro"), erro ? erro->texto() : QString::fromLocal8Bit(e.what()), Icone::Erro);
}

void ControladorGerador::repinta(int partes) { m_visao.atualiza(partes); }

// The SQL tab is shown only when this marker file exists when FormShow runs.
QString ControladorGerador::marcadorSql() { return LocalizaArquivo(PastaPrograma(), QStringLiteral("velkardebug.crc")); }

// ------------------------------------------------------------ handlers

void ControladorGerador::FormShow() {
    abaLogVisivel = false;
    abaSqlVisivel = false;
    aba = AbaGeracao;
    execucao.gerador().DefineSeparador(QStringLiteral(";"));

    // A failure to open the client is shown, and FormShow goes on with the exercise left as it
    // was. An empty client table gives an empty exercise.
    try {
        dm.AbreCliente();
        execucao.Contexto.Exercicio =
            dm.CdsCliente.vazia() ? QString() : dm.CdsCliente[QStringLiteral("MEXER")].texto().trimmed();
    } catch (const std::exception& e) {
        mostraErro(e);
    }

    ParametrosGerador escolhas;
    // When reading fails, the default-constructed escolhas are used.
    try {
        escolhas = ParametrosGerador::le();
    } catch (const std::exception& e) {
        mostraErro(e);
    }
    // Saved positions outside their lists become -1, so a stale setting leaves the combo without a
    // choice.
    municipio = posicaoValida(escolhas.municipio, ListaMunicipios().size());
    pasta = escolhas.caminho;
    empresa = escolhas.entidade;
    mes = posicaoValida(escolhas.mes, kMeses.size());
    tipo = posicaoValida(escolhas.tipoDoc, kTiposGeracao.size());
    lrf = posicaoValida(escolhas.tipoLrf, kOpcoesLRF.size());
    semLicitacao = escolhas.chLicitacao;
    // Paints once with the loaded values. The handlers below then derive the entity data, the file
    // list and the marks from them, and the screen is painted again.
    repinta(VisaoGerador::Tudo);

    edEmpresaExit();
    ComboTipoChange();
    CheckBoxTXTClick();
    confirmaHabilitado = true;
    abaSqlVisivel = QFileInfo::exists(marcadorSql());
    carregaHistorico();
    repinta(VisaoGerador::Tudo);
}

void ControladorGerador::ComboTipoChange() {
    // Month and LRF are exclusive: the month is enabled only for the monthly generation, and LRF
    // for every other type.
    mesHabilitado = tipo == int(TipoGeracao::Mensal);
    lrfHabilitado = !mesHabilitado;
    // CarregaListaArquivos, then the "Marcar/Desmarcar Todos." handler
    CheckTXT.CarregaListaArquivos(tipo);
    CheckTXT.MarcaTodos(marcarTodos);
    carregaHistorico();
    repinta(VisaoGerador::Parametros | VisaoGerador::Arquivos | VisaoGerador::Historico);
}

void ControladorGerador::ComboMesChange() {
    carregaHistorico();
    repinta(VisaoGerador::Historico);
}

void ControladorGerador::ComboLRFChange() {
    // An empty client table counts as 0 inhabitants. With 0 or fewer, the clerk is told where to
    // enter the number and CdsCliente is closed.
    try {
        dm.AbreCliente();
        const qint64 habitantes = dm.CdsCliente.vazia() ? 0 : dm.CdsCliente[QStringLiteral("HABITANTES")].inteiro();
        if (habitantes <= 0) {
            mensagens.mostra(QStringLiteral("Atenção"), kTextoHabitantes, Icone::Informacao);
            dm.CdsCliente.fecha();
        }
    } catch (const std::exception& e) {
        mostraErro(e);
    }
}

void ControladorGerador::edEmpresaExit() {
    // m_procurando stops a second look-up from starting while one is open, for example when the
    // look-up dialog takes the focus from the edit.
    if (m_procurando || emExecucao()) return;
    // the look-up was closed without a choice for this very number: the
    // clerk has seen it, asking again would keep them in the field
    if (!m_semEscolha.isNull() && empresa == m_semEscolha) return;
    m_semEscolha = QString();
    m_procurando = true;
    // The codes of the previous entity are cleared first, so a number that is not found, is
    // invalid or is empty leaves none of them behind.
    execucao.Contexto.CodOrgao.clear();
    nomeEmpresa.clear();
    orgao.clear();
    unidade.clear();
    repinta(VisaoGerador::Parametros);
    if (!EstaVazio(empresa)) {
        // The number is bound as a parameter, so it must be one.
        bool ok = false;
        const int numero = empresa.trimmed().toInt(&ok);
        if (!ok) {
            mensagens.mostra(QStringLiteral("Erro"), QLatin1Char('\'') + empresa + QStringLiteral("' não é um valor inteiro válido"),
                             Icone::Erro);
            m_procurando = false;
            return;
        }
        try {
            Tabela& q = dm.qrAtualiza;
            q.fecha();
            // The codes are stripped of spaces and passed through ZerosEsquerda with 2; orgao and
            // unidade are also copied into the engine's context.
            dm.Abre(q, QStringLiteral("SELECT Nome,CodAudesp,Codigo_Org,Cod_Unid FROM TabEmpresa WHERE empresa = ?"), {numero});
            if (!q.vazia()) {
                nomeEmpresa = q[QStringLiteral("NOME")].texto().trimmed();
                execucao.Contexto.CodOrgao = ZerosEsquerda(RemoveEspacos(q[QStringLiteral("CODAUDESP")].texto()), 2);
                orgao = ZerosEsquerda(RemoveEspacos(q[QStringLiteral("CODIGO_ORG")].texto()), 2);
                unidade = ZerosEsquerda(RemoveEspacos(q[QStringLiteral("COD_UNID")].texto()), 2);
                execucao.Contexto.CodigoOrg = orgao;
                execucao.Contexto.CodUnid = unidade;
                repinta(VisaoGerador::Parametros);
            } else if (!abreLocalizaEmpresa()) {
                m_semEscolha = empresa;
            }
            q.fecha();
        } catch (const std::exception& e) {
            mostraErro(e);
        }
    }
    m_procurando = false;
}

bool ControladorGerador::abreLocalizaEmpresa() {
    // An empty result means the look-up closed without a choice. A choice sets only the number and
    // name; the codes come from the next edEmpresaExit.
    const std::optional<EntidadeEscolhida> escolha = m_visao.localizaEmpresa();
    if (!escolha) return false;
    m_semEscolha = QString();
    empresa = escolha->empresa.trimmed();
    nomeEmpresa = escolha->nome.trimmed();
    repinta(VisaoGerador::Parametros);
    // leaving the edit afterwards runs the look-up for the new number
    if (!emExecucao()) m_visao.foca(ControleGerador::Entidade);
    return true;
}

void ControladorGerador::btnEntidadeClick() {
    // The same guard as edEmpresaExit, so the look-up opens only once.
    if (m_procurando) return;
    m_procurando = true;
    abreLocalizaEmpresa();
    m_procurando = false;
}

void ControladorGerador::RzBitBtn1Click() {
    const QString escolhida = m_visao.escolhePasta(pasta);
    // An empty answer means the chooser was cancelled, and the folder is kept.
    if (escolhida.isEmpty()) return;
    pasta = QDir::toNativeSeparators(escolhida);
    // The folder always ends with the native separator.
    if (!pasta.endsWith(QDir::separator())) pasta += QDir::separator();
    repinta(VisaoGerador::Parametros);
}

void ControladorGerador::CheckBoxTXTClick() {
    CheckTXT.MarcaTodos(marcarTodos);
    repinta(VisaoGerador::Arquivos);
}

void ControladorGerador::marcaArquivo(int indice, bool marcado) {
    // Indexes out of range are ignored, and a disabled item keeps its mark. Nothing is repainted
    // here.
    if (indice < 0 || indice >= CheckTXT.itens.size()) return;
    ItemArquivo& item = CheckTXT.itens[indice];
    if (item.habilitado) item.marcado = marcado;
}

void ControladorGerador::filtraLog(const QString& status, const QString& arquivo) {
    execucao.Log.aplicaFiltro(status, arquivo);
    repinta(VisaoGerador::Log);
}

void ControladorGerador::carregaHistorico() {
    // The list is cleared first, so each early return leaves it empty. An invalid type also
    // empties the title.
    historico.clear();
    if (tipo < 0 || tipo >= kTiposGeracao.size()) {
        tituloHistorico.clear();
        return;
    }
    const TipoGeracao t = TipoDaPosicao(tipo);
    QString periodo;
    if (t == TipoGeracao::Mensal) {
        if (mes < 0 || mes >= kMeses.size()) {
            tituloHistorico = QStringLiteral("Escolha o Mês de Referência para ver as remessas guardadas.");
            return;
        }
        // A monthly history uses the first two characters of the month label as its period; the
        // other types use the exercise read in FormShow.
        periodo = kMeses.at(mes).left(2);
        tituloHistorico = QStringLiteral("Remessas guardadas: ") + kTiposGeracao.at(tipo) + QStringLiteral(" – ") + kMeses.at(mes);
    } else {
        periodo = execucao.Contexto.Exercicio;
        tituloHistorico = QStringLiteral("Remessas guardadas: ") + kTiposGeracao.at(tipo) + QStringLiteral(" – ") + periodo;
    }
    try {
        historico = ListaHistorico(t, periodo);
    } catch (const std::exception& e) {
        // A failure leaves the list empty and puts the reason in the title.
        tituloHistorico = QStringLiteral("Histórico indisponível: ") + QString::fromUtf8(e.what());
    }
    std::reverse(historico.begin(), historico.end());
}

void ControladorGerador::comparaHistorico(const QList<int>& linhas) {
    QList<int> l = linhas;
    // Rows outside the list are dropped before counting, so exactly two valid rows are needed.
    l.removeIf([this](int i) { return i < 0 || i >= historico.size(); });
    if (l.size() != 2) {
        mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Selecione duas remessas para comparar."), Icone::Informacao);
        return;
    }
    // the list is newest first: the lower row is the older, first side
    const Manifesto& a = historico.at(std::max(l[0], l[1]));
    const Manifesto& b = historico.at(std::min(l[0], l[1]));
    try {
        const Comparacao c = ComparaZips(a.caminhoZip, b.caminhoZip);
        comparacao = QStringList{QStringLiteral("Comparação da remessa gerada em ") + DataHoraGeracao(a) +
                                 QStringLiteral(" com a gerada em ") + DataHoraGeracao(b)} +
                     TextoComparacao(c);
    } catch (const std::exception& e) {
        mostraErro(e);
        return;
    }
    repinta(VisaoGerador::Historico);
}

void ControladorGerador::marcaEnviada(const QList<int>& linhas, const QDate& data) {
    // Exactly one valid row is needed. The date must be valid and not after today.
    if (linhas.size() != 1 || linhas.first() < 0 || linhas.first() >= historico.size()) {
        mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Selecione uma remessa para marcar como enviada."),
                         Icone::Informacao);
        return;
    }
    if (!data.isValid() || data > QDate::currentDate()) {
        mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Informe a data do envio, que não pode ser posterior a hoje."),
                         Icone::Informacao);
        return;
    }
    try {
        MarcaEnviada(historico[linhas.first()], data);
    } catch (const std::exception& e) {
        mostraErro(e);
    }
    // The history is reloaded even when marking failed, so the list shows what was stored.
    carregaHistorico();
    repinta(VisaoGerador::Historico);
}

ParametrosExecucao ControladorGerador::parametros() const {
    ParametrosExecucao p;
    p.tipo = tipo;
    p.municipio = municipio;
    p.entidade = empresa;
    p.mes = mes;
    p.lrf = lrf;
    p.pasta = pasta;
    p.zipar = zipar;
    p.semLicitacao = semLicitacao;
    p.arquivos = CheckTXT;
    return p;
}

// Empty unless a run has set the folder and it still exists as a directory.
QString ControladorGerador::pastaResultado() const {
    return !m_pastaResultado.isEmpty() && QFileInfo(m_pastaResultado).isDir() ? m_pastaResultado : QString();
}

// The archive is named when it exists. Otherwise the folder is named; with no result folder the
// text is empty.
QString ControladorGerador::ondeFicou() const {
    const QString pastaFim = pastaResultado();
    if (pastaFim.isEmpty()) return QString();
    const QString zip = execucao.ArquivoZip();
    if (!zip.isEmpty() && QFileInfo::exists(zip))
        return QStringLiteral("Arquivo gerado: ") + QDir::toNativeSeparators(QFileInfo(zip).absoluteFilePath());
    return QStringLiteral("Arquivos gravados em: ") + QDir::toNativeSeparators(QDir(pastaFim).absolutePath());
}

ResultadoExecucao ControladorGerador::BtnConfirmaClick() {
    // A click during a run starts nothing and reports Ocupado.
    if (emExecucao()) return ResultadoExecucao::Ocupado;
    const ParametrosExecucao p = parametros();

    bool numero = false;
    // A number is checked here so that a non-numeric entity reaches the engine, which refuses it,
    // with none of the screen state below touched.
    p.entidade.trimmed().toInt(&numero);
    if (!numero) {
        // refused by the engine with the conversion message; nothing else happens
        const ResultadoExecucao r = execucao.Executa(p);
        m_visao.foca(ControleGerador::Entidade);
        return r;
    }

    // A refused run leaves the window as it was, list included.
    const QList<ResultadoArquivo> linhasAntes = linhas;
    const QString legendaAntes = legendaFechar;
    const QString diferencasAntes = diferencas;

    // how the last archive differed from the one sent no longer holds
    diferencas.clear();
    contaErros = QStringLiteral("...");
    aba = AbaGeracao;
    SqlEco.clear();
    arquivosLog = {QStringLiteral("TODOS")};
    linhas.clear();
    parte = totalPartes = feitos = totalRegistros = 0;
    confirmaHabilitado = false;
    ziparHabilitado = false;
    legendaFechar = QStringLiteral("Cancelar");
    m_pendente = 0;
    // Starting the clock here makes processaEventos throttle from the start of the run.
    m_relogio.start();
    execucao.defineObservador(this);
    m_rodando = true;
    repinta(VisaoGerador::Tudo);

    // Executa returns only when the run ends. Meanwhile the engine calls the observer methods
    // below, and BtnFecharClick or pedeFechamento can cancel the run or ask for the window to
    // close.
    const ResultadoExecucao r = execucao.Executa(p);
    m_rodando = false;
    m_pendente = 0;
    ultimoResultado = r;
    switch (r) {
        case ResultadoExecucao::Recusada:
            linhas = linhasAntes;
            legendaFechar = legendaAntes;
            diferencas = diferencasAntes;
            confirmaHabilitado = true;
            ziparHabilitado = true;
            repinta(VisaoGerador::Tudo);
            // A missing or bad folder opens the chooser at once; any other refusal moves the focus
            // to the control the engine named.
            if (execucao.Foco() == FocoRecusa::DialogoPasta) RzBitBtn1Click();
            else m_visao.foca(controleDoFoco(execucao.Foco()));
            break;
        case ResultadoExecucao::Falha:
            // The run is over and the clerk has read why: once the cause is
            // mended the next run starts from here, the list showing where
            // this one stopped.
            confirmaHabilitado = true;
            ziparHabilitado = true;
            arquivoAtual.clear();
            registroAtual.clear();
            legendaFechar = QStringLiteral("Fechar");
            repinta(VisaoGerador::Tudo);
            break;
        case ResultadoExecucao::Ocupado:
            break;
        case ResultadoExecucao::Sucesso:
        case ResultadoExecucao::ComAdvertencias:
        case ResultadoExecucao::ComErros:
        case ResultadoExecucao::Cancelada:
            abaLogVisivel = true;
            // Only a run with errors switches to the log tab; the others keep the generation tab,
            // with the log tab now shown.
            if (r == ResultadoExecucao::ComErros) aba = AbaLog;
            confirmaHabilitado = true;
            ziparHabilitado = true;
            arquivoAtual.clear();
            registroAtual.clear();
            legendaFechar = QStringLiteral("Fechar");
            m_pastaResultado = execucao.PastaSaidaNativa();
            // the remittance's folder, also when no file was written and so no archive
            titulo = QDir::toNativeSeparators(QDir(m_pastaResultado).absolutePath());
            // When the copy was stored, its differences from the remittance sent are shown.
            // Otherwise the reason it was not stored is shown, or nothing when no reason was
            // given.
            diferencas = execucao.Historico().guardada ? execucao.Historico().diferencas
                         : execucao.Historico().falha.isEmpty()
                             ? QString()
                             : QStringLiteral("Cópia não guardada no histórico: ") + execucao.Historico().falha;
            carregaHistorico();
            repinta(VisaoGerador::Tudo);
            break;
    }
    // A close asked for during the run is honoured only now, after the screen shows the outcome.
    if (m_fechaAoTerminar) {
        m_fechaAoTerminar = false;
        m_visao.fecha();
    }
    return r;
}

bool ControladorGerador::BtnFecharClick() {
    // When the caption is not Cancelar, the button acts as a close.
    if (legendaFechar != QStringLiteral("Cancelar")) {
        // already cancelled, the run finishing its file: close once it has
        if (emExecucao()) m_fechaAoTerminar = true;
        return podeFechar();
    }
    // When the caption is Cancelar, the run is cancelled, or the start button comes back when no
    // run is going on. The list is cleared and false is returned, so the window stays open.
    legendaFechar = QStringLiteral("Fechar");
    // A second run must not start inside this one, so the start button
    // comes back when the run returns.
    if (execucao.EmExecucao()) execucao.Cancela();
    else confirmaHabilitado = true;
    linhas.clear();
    repinta(VisaoGerador::Botoes | VisaoGerador::Lista);
    mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Processo Cancelado!"), Icone::Informacao);
    return false;
}

bool ControladorGerador::pedeFechamento() {
    // With no run the window may close at once. m_perguntando makes a second close request, made
    // while the question is open, simply return false.
    if (!emExecucao()) return true;
    if (m_perguntando) return false;
    // "Fechar" during a run: it was cancelled already
    if (legendaFechar == QStringLiteral("Cancelar")) {
        // The run is paused while the question is open.
        m_perguntando = true;
        const bool cancela = mensagens.pergunta(
            QStringLiteral("Atenção"),
            QStringLiteral("A geração dos arquivos está em andamento.\r\rDeseja cancelá-la? A janela será fechada assim que a "
                           "geração parar."),
            false);
        m_perguntando = false;
        // When the clerk declines, the window closes only if the run ended while the question was
        // open. If it is still running, the run goes on and no close is scheduled.
        if (!cancela || !emExecucao()) return !emExecucao();
        legendaFechar = QStringLiteral("Fechar");
        execucao.Cancela();
        linhas.clear();
        repinta(VisaoGerador::Botoes | VisaoGerador::Lista);
    }
    // Reached after a confirmed cancel, or when the run had been cancelled already;
    // BtnConfirmaClick closes the window when Executa returns.
    m_fechaAoTerminar = true;
    return false;
}

// ------------------------------------------------------------ observer

void ControladorGerador::arquivoIniciado(const ResultadoArquivo& linha, int parte_, int totalPartes_) {
    ResultadoArquivo nova = linha;
    // The row's type is replaced by the engine's current file label, which arquivoFinalizado
    // keeps.
    nova.tipo = execucao.Contexto.RotuloArquivo;
    linhas.append(nova);
    parte = parte_;
    totalPartes = totalPartes_;
    feitos = totalRegistros = 0;
    m_pendente |= VisaoGerador::Lista | VisaoGerador::Progresso;
    // Forcing the flush makes the new file's row appear at once instead of waiting for the
    // interval.
    m_forcaEventos = true;
}

void ControladorGerador::consultaAberta(const QString& eco, int registros) {
    feitos = 0;
    totalRegistros = registros;
    SqlEco += (SqlEco.isEmpty() ? QString() : QStringLiteral("\n")) + eco;
    // SqlEco keeps each query on its own line. The view gets it live only when the SQL tab is
    // visible.
    if (abaSqlVisivel) m_visao.acrescentaSql(eco);
    m_pendente |= VisaoGerador::Progresso;
}

// Progress alone does not force a flush, so per-record updates are throttled by the interval.
void ControladorGerador::registroFeito(int feitos_, int total) {
    feitos = feitos_;
    totalRegistros = total;
    m_pendente |= VisaoGerador::Progresso;
}

void ControladorGerador::arquivoFinalizado(const ResultadoArquivo& linha) {
    // After a cancel the list was cleared: the file being written is not shown again.
    if (!linhas.isEmpty() && !linhas.last().finalizado && linhas.last().arquivo == linha.arquivo) {
        const QString tipoLinha = linhas.last().tipo;
        linhas.last() = linha;
        linhas.last().tipo = tipoLinha;
    }
    // The bar is shown full once the file is done.
    feitos = totalRegistros;
    m_pendente |= VisaoGerador::Lista | VisaoGerador::Progresso;
    m_forcaEventos = true;
}

void ControladorGerador::erroRegistrado(const EntradaLog& entrada, const QString& contador) {
    contaErros = contador;
    // Each file name enters the log filter list once, and the log is repainted only when a new
    // name is added.
    if (!arquivosLog.contains(entrada.arquivo)) {
        arquivosLog.append(entrada.arquivo);
        m_pendente |= VisaoGerador::Log;
    }
    m_pendente |= VisaoGerador::Progresso;
}

void ControladorGerador::rotulos(const QString& arquivo, const QString& registro) {
    arquivoAtual = arquivo;
    registroAtual = registro;
    m_pendente |= VisaoGerador::Rotulos;
}

void ControladorGerador::processaEventos() {
    // One pass per interval keeps big runs fast and the cancel button heard.
    if (!m_forcaEventos && m_relogio.isValid() && m_relogio.elapsed() < intervaloEventosMs) return;
    m_forcaEventos = false;
    if (m_pendente) {
        const int partes = m_pendente;
        // Cleared before repainting, so parts added while the view repaints stay pending for the
        // next pass.
        m_pendente = 0;
        repinta(partes);
    }
    m_visao.processaEventos();
    // Restarted after the view has handled its events, so the interval counts from the end of this
    // pass.
    m_relogio.restart();
}
