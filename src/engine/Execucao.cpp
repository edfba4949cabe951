#include "engine/Execucao.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <deque>
#include <future>

#include "engine/AtualizaBase.h"
#include "engine/DeclaracaoTipo.h"
#include "engine/Municipios.h"
#include "engine/VerificaLayout.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "foundation/Ini.h"
#include "foundation/Plataforma.h"

namespace {

// What each type of generation declared; the program registers the types
// at its start (a type not registered runs no generator).
DeclaracaoTipo& declarado(TipoGeracao tipo) {
    static DeclaracaoTipo tipos[3];
    return tipos[int(tipo)];
}

}  // namespace

void RegistraTipo(TipoGeracao tipo, DeclaracaoTipo declaracao) { declarado(tipo) = std::move(declaracao); }

const QList<FuncaoGerador>& Execucao::Ordem(TipoGeracao tipo) { return declarado(tipo).geradores; }

void Execucao::IniciaTipo(TipoGeracao tipo) {
    if (void (*inicio)(Gerador&) = declarado(tipo).inicio) inicio(m_gerador);
}

// The consistency rules of a type: those of every type, then its own.
std::vector<RegraDeclarada> Execucao::Regras(TipoGeracao tipo) {
    std::vector<RegraDeclarada> r = RegrasDeclaradas();
    const std::vector<RegraDeclarada>& proprias = declarado(tipo).regras;
    r.insert(r.end(), proprias.begin(), proprias.end());
    return r;
}

Execucao::Execucao(DM& dm_, Mensageiro& mensagens_)
    : m_gerador(dm_, mensagens_), Contexto(m_gerador.Contexto), Log(m_gerador.Log), LstArqs(m_gerador.LstArqs), dm(dm_),
      mensagens(mensagens_) {}

void Execucao::Cancela() {
    // the file being written is finished; no further file starts
    if (m_emExecucao) Contexto.Interromper = true;
}

// ------------------------------------------------------------------ run

void Execucao::recusa(const QString& texto, FocoRecusa foco, Icone icone, const QString& titulo) {
    m_foco = foco;
    mensagens.mostra(titulo, texto, icone);
}

bool Execucao::valida(const ParametrosExecucao& p, TipoGeracao tipo) {
    if (p.tipo < 0 || p.tipo > 2) {
        recusa(QStringLiteral("Selecione pelo menos um Tipo de Geração."), FocoRecusa::Tipo);
        return false;
    }
    if (p.municipio < 0 || p.municipio >= ListaMunicipios().size()) {
        recusa(QStringLiteral("Escolha o Município!"), FocoRecusa::Municipio);
        return false;
    }
    if (EstaVazio(p.pasta)) {
        recusa(QStringLiteral("Escolha o local onde será gravados os arquivos!"), FocoRecusa::Pasta);
        return false;
    }
    if (!QFileInfo(CaminhoNativo(p.pasta)).isDir()) {
        recusa(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), FocoRecusa::DialogoPasta, Icone::Aviso);
        return false;
    }

    Tabela& entidade = dm.CdsAux;
    entidade.fecha();
    dm.Abre(entidade, QStringLiteral("select * from tabempresa where empresa = ?"), {Contexto.CodEntidade});
    if (entidade.vazia()) {
        // generating for an entity that does not exist would only produce wrong files
        recusa(QStringLiteral("Entidade Contábil não cadastrada!"), FocoRecusa::Entidade);
        return false;
    }
    Contexto.CnpjEntidade = SoNumeros(entidade[QStringLiteral("CGC")].texto());
    Contexto.EhPrefeitura = entidade[QStringLiteral("TIPO")].texto().trimmed() == QStringLiteral("1");
    Contexto.CodOrgao = ZerosEsquerda(RemoveEspacos(entidade[QStringLiteral("CODAUDESP")].texto()), 2);
    Contexto.CodigoOrg = ZerosEsquerda(RemoveEspacos(entidade[QStringLiteral("CODIGO_ORG")].texto()), 2);
    Contexto.CodUnid = ZerosEsquerda(RemoveEspacos(entidade[QStringLiteral("COD_UNID")].texto()), 2);
    entidade.fecha();

    if (tipo == TipoGeracao::Mensal && (p.mes < 0 || p.mes > 11)) {
        recusa(QStringLiteral("Escolha o Mês de Referência!"), FocoRecusa::Mes);
        return false;
    }
    if (tipo != TipoGeracao::Mensal && !Contexto.EhPrefeitura) {
        recusa(QStringLiteral("Entidades que não são do tipo PREFEITURA, não enviam documento de Instrumentos de "
                              "Planejamento e Inclusão de Programas"),
               FocoRecusa::Entidade, Icone::Nenhum, QString());
        return false;
    }
    if (tipo == TipoGeracao::Planejamento) {
        dm.AbreCliente();
        const qint64 habitantes = dm.CdsCliente.vazia() ? 0 : dm.CdsCliente[QStringLiteral("HABITANTES")].inteiro();
        if (habitantes < 1) {
            recusa(QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), FocoRecusa::Nenhum);
            return false;
        }
        const bool pequeno = habitantes < 50000;
        if (pequeno && (p.lrf < 0 || p.lrf > 1)) {
            recusa(QStringLiteral("Selecione o Relatório LRF"), FocoRecusa::Lrf);
            return false;
        }
        // The annexes are read by name whatever its case (files copied from Windows).
        const QString pastaD = RetornaCaminho(QStringLiteral("D"));
        const QString semAnexos = QStringLiteral("Entre no Módulo PPA e informe os dados em Programas LDO / Digitação dos anexos.");
        if (!QFileInfo(LocalizaArquivo(pastaD, QStringLiteral("LDOMETAS.XML"))).isFile()) {
            recusa(semAnexos, FocoRecusa::Nenhum);
            return false;
        }
        if (!QFileInfo(LocalizaArquivo(pastaD, QStringLiteral("LDORISCO.XML"))).isFile()) {
            recusa(semAnexos, FocoRecusa::Nenhum, Icone::Nenhum, QString());
            return false;
        }
        if (pequeno) Contexto.OpcaoSemestralidade = p.lrf == 0 ? 1 : 2;
    }
    // The year goes into the statements: only four digits are taken.
    dm.AbreCliente();
    const QString ano = dm.CdsCliente.vazia() ? QString() : dm.CdsCliente[QStringLiteral("MEXER")].texto().trimmed();
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroDigitos.match(ano).hasMatch()) {
        recusa(QStringLiteral("O exercício gravado na base de dados (CADCLI.MEXER = \"%1\") não é um ano de quatro dígitos. "
                              "Corrija o cadastro do cliente no sistema de contabilidade antes de gerar.")
                   .arg(ano),
               FocoRecusa::Nenhum, Icone::Erro, QStringLiteral("Erro"));
        return false;
    }
    return true;
}

void Execucao::salvaLog() { Log.salva(LogValidacao::Arquivo()); }

// A run that ends without its archive says so in its own log.
void Execucao::avisoNoLog(const QString& texto) {
    Log.acrescenta({QStringLiteral("ADVERTENCIA"), QString(), QStringLiteral("GERAÇÃO"), 0, texto,
                    QStringLiteral("GERE A REMESSA DE NOVO.")},
                   QDateTime::currentDateTime());
}

// The remittance's folder must exist and take files before the saved log
// of the last run is given up.
bool Execucao::preparaPastaSaida(const QString& pasta) {
    const QString nativa = CaminhoNativo(pasta);
    QString motivo;
    if (!QFileInfo(nativa).isDir() && !QDir().mkdir(nativa)) {
        mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Não é possível criar o diretório: ") + nativa, Icone::Erro);
        return false;
    }
    if (!PastaGravavel(nativa, &motivo)) {
        mensagens.mostra(QStringLiteral("Erro"),
                         QStringLiteral("Não é possível gravar na pasta ") + nativa + QStringLiteral(": ") + motivo + QLatin1Char('.'),
                         Icone::Erro);
        return false;
    }
    return true;
}

// A failed upgrade does not stop the run, but the clerk must know: it is
// one error of the run, in the log.
void Execucao::atualizaBase() {
    QString motivo;
    if (AtualizaBase(m_gerador, &motivo)) return;
    Contexto.CodArquivo = QStringLiteral("BASE");
    Contexto.LinhaAtual = 0;
    m_gerador.RegistraErro(QStringLiteral("ATUALIZAÇÃO DA BASE DE DADOS"),
                 QStringLiteral("NÃO FOI POSSÍVEL INCLUIR AS CERTIDÕES PADRÃO DOS FORNECEDORES. MOTIVO: ") + motivo,
                 QStringLiteral("NADA FOI ALTERADO NA BASE DE DADOS. CORRIJA O MOTIVO INDICADO E GERE OS ARQUIVOS NOVAMENTE."));
    Contexto.CodArquivo.clear();
}

// The read-back of the run's files: each file, once it is finished, is read
// on a worker thread against its layout and fed to the court's rules while
// the next files are generated; the log entries are written at the end, in
// the order of the files, by the run's own thread.
class Execucao::VerificacaoArquivos {
public:
    VerificacaoArquivos(TipoGeracao tipo, const ContextoGeracao& c, bool consistencia, const QString& pasta)
        : m_tipo(tipo), m_consistencia(consistencia), m_pasta(pasta), m_verificador(contexto(tipo, c, &m_historico), Regras(tipo)) {}

    // Files are taken in the order they are given; each name once.
    void arquivo(const QString& nome) {
        m_leiaute.push_back({nome, {}});
        Leiaute* destino = &m_leiaute.back();
        std::future<void> anterior = std::move(m_ultimo);
        m_ultimo = std::async(std::launch::async, [this, destino, anterior = std::move(anterior)]() mutable {
            if (anterior.valid()) anterior.get();
            verifica(*destino);
        });
    }

    // Waits for the files given; logs the layout problems, file by file,
    // then the breaks of the rules across files and months.
    void conclui(Gerador& g) {
        static const QString resolver = QStringLiteral(
            "FALHA DO PROGRAMA GERADOR: A LINHA NÃO SEGUE O LEIAUTE DO TCE E SERIA RECUSADA. "
            "COMUNIQUE O SUPORTE DO PROGRAMA ANTES DE ENVIAR A REMESSA.");
        if (m_ultimo.valid()) m_ultimo.get();
        ContextoGeracao& c = g.Contexto;
        for (const Leiaute& l : m_leiaute) {
            for (const ProblemaLayout& p : l.problemas) {
                c.CodArquivo = CodigoDoArquivo(l.nome);
                c.LinhaAtual = p.linha;
                c.ProximaEhAdvertencia = true;
                g.RegistraErro(p.campo.isEmpty() ? QStringLiteral("LEIAUTE") : p.campo, QStringLiteral("LEIAUTE: ") + p.descricao,
                               resolver);
            }
        }
        if (!m_consistencia) return;
        for (const QuebraConsistencia& q : m_verificador.conclui()) {
            c.CodArquivo = q.arquivo;
            c.LinhaAtual = q.linha;
            c.ProximaEhAdvertencia = q.advertencia;
            g.RegistraErro(q.campo, q.descricao, q.resolver);
        }
    }

private:
    struct Leiaute {
        QString nome;
        QList<ProblemaLayout> problemas;
    };

    static ContextoConsistencia contexto(TipoGeracao tipo, const ContextoGeracao& c, RemessasAnteriores* historico) {
        ContextoConsistencia r;
        r.tipo = tipo;
        r.municipio = c.CodMunicipio;
        r.orgao = c.CodOrgao;
        r.exercicio = c.Exercicio;
        if (tipo == TipoGeracao::Mensal) r.mes = c.MesReferencia;
        r.anteriores = historico;
        return r;
    }

    // A piece at a time: a large file is never held whole beside the next
    // file's generation.
    void verifica(Leiaute& l) {
        const QString caminho = m_pasta.filePath(l.nome);
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) return;
        VerificadorLeiaute leiaute(LayoutDeclarado(m_tipo, CodigoDoArquivo(l.nome)), l.nome);
        if (m_consistencia) m_verificador.inicioArquivo(l.nome, [caminho](const std::function<void(QByteArrayView)>& pedaco) {
            QFile de(caminho);
            if (de.open(QIODevice::ReadOnly)) percorre(de, pedaco);
        });
        percorre(f, [&](QByteArrayView pedaco) {
            leiaute.pedaco(pedaco);
            if (m_consistencia) m_verificador.pedaco(pedaco);
        });
        l.problemas = leiaute.conclui().problemas;
        if (m_consistencia) m_verificador.fimArquivo();
    }

    static void percorre(QFile& f, const std::function<void(QByteArrayView)>& pedaco) {
        QByteArray buffer(qsizetype(kBytesPedaco), Qt::Uninitialized);
        qint64 lidos = 0;
        while ((lidos = f.read(buffer.data(), buffer.size())) > 0) pedaco(QByteArrayView(buffer.constData(), lidos));
    }

    TipoGeracao m_tipo;
    bool m_consistencia;
    QDir m_pasta;
    RemessasDoHistorico m_historico;
    VerificadorConsistencia m_verificador;
    std::deque<Leiaute> m_leiaute;  // stable addresses for the worker
    // the last file's check; each waits for the one before it, and the
    // destructor of a future from std::async waits for its thread
    std::future<void> m_ultimo;
};

ResultadoExecucao Execucao::Executa(const ParametrosExecucao& p) {
    if (m_emExecucao) return ResultadoExecucao::Ocupado;
    m_foco = FocoRecusa::Nenhum;
    m_arquivoZip.clear();
    m_conteudoZip.reset();
    m_historico = {};

    bool ok = false;
    bool logRecriado = false;
    const int entidade = p.entidade.trimmed().toInt(&ok);
    if (!ok) {
        recusa(QLatin1Char('\'') + p.entidade + QStringLiteral("' não é um valor inteiro válido"), FocoRecusa::Entidade,
               Icone::Erro, QStringLiteral("Erro"));
        return ResultadoExecucao::Recusada;
    }
    // Nothing to generate: nothing is touched, the last archive and log stay.
    SelecaoArquivos arquivos = p.arquivos;
    if (arquivos.itens.isEmpty()) arquivos.CarregaListaArquivos(p.tipo);
    if (arquivos.ArquivosMarcados() == 0) {
        recusa(QStringLiteral("Nenhum arquivo foi marcado para geração. Marque pelo menos um arquivo da lista."),
               FocoRecusa::Arquivos);
        return ResultadoExecucao::Recusada;
    }

    m_emExecucao = true;
    const TipoGeracao tipo = TipoDaPosicao(p.tipo);
    // whatever way the run ends: it is over, and the files it leaves in the
    // folder are on the disk
    const auto aoFim = qScopeGuard([this] {
        m_emExecucao = false;
        m_gerador.sincronizaRestantes();
    });
    try {
        m_gerador.reinicia();
        m_gerador.Arquivos = arquivos;
        Contexto.CodEntidade = entidade;
        Contexto.NaoExportarLicitacao = p.semLicitacao;
        m_gerador.Zipar = p.zipar;

        ParametrosGerador escolhas;
        escolhas.municipio = p.municipio;
        escolhas.caminho = p.pasta;
        escolhas.entidade = p.entidade;
        escolhas.mes = p.mes;
        escolhas.tipoDoc = p.tipo;
        escolhas.tipoLrf = p.lrf;
        escolhas.chLicitacao = p.semLicitacao;
        // A folder that cannot be told ends the run, as it always did.
        const QString arquivoEscolhas = ParametrosGerador::arquivo();
        try {
            escolhas.grava(arquivoEscolhas);
        } catch (const ErroArquivo& e) {
            // Remembering the choices is a convenience: the run goes on,
            // and the file (which may hold other programs' settings) stays.
            mensagens.mostra(QStringLiteral("Atenção"),
                             e.texto() + QStringLiteral("\r\rAs escolhas desta geração não foram guardadas; a geração continua."),
                             Icone::Aviso);
        }

        dm.CdsNomesArquivos.limpa();
        dm.CdsNomesArquivos.abre();
        dm.CdsLogErros.limpa();

        if (!valida(p, tipo)) {
            return ResultadoExecucao::Recusada;
        }

        QString pasta = p.pasta;
        if (!pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('\\');
        static const char* subpastas[] = {"INSTR_PLAN\\", "INCL_PROG\\", "ACOMP_MENS\\"};
        Contexto.PastaSaida = pasta + QString::fromLatin1(subpastas[int(tipo)]);
        if (!preparaPastaSaida(Contexto.PastaSaida)) {
            return ResultadoExecucao::Falha;
        }

        // what a run killed half way left behind
        LimpaTemporarios(PastaSaidaNativa());
        LimpaTemporarios(QFileInfo(LogValidacao::Arquivo()).absolutePath());

        Contexto.Interromper = false;
        m_gerador.m_rotuloArquivo = QStringLiteral("Iniciando Processo...");
        m_gerador.observador().rotulos(m_gerador.m_rotuloArquivo, m_gerador.m_rotuloArquivo);

        // The saved log stays the last run's, the log of the archive beside
        // it, until this run has its own whole log (see the packing below).
        Log.recria();
        logRecriado = true;

        // After validation: a refused run leaves the database as it was.
        atualizaBase();

        dm.AbreCliente();
        Contexto.Exercicio = dm.CdsCliente.vazia() ? QString() : dm.CdsCliente[QStringLiteral("MEXER")].texto().trimmed();
        const QString codigo = CodigoMunicipio(ListaMunicipios().at(p.municipio));
        Contexto.CodMunicipio = QStringLiteral("0") + codigo;
        Contexto.DataGeracao = SoNumeros(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).left(10));
        Contexto.MesReferencia = p.mes >= 0 && p.mes < 12 ? kMeses.at(p.mes).left(2) : QString();
        Contexto.DataInicial = QStringLiteral("01/") + Contexto.MesReferencia + QStringLiteral("/") + Contexto.Exercicio;
        Contexto.DataFinal = InteiroZeros(DiasDoMes(Contexto.DataInicial), 2) + QStringLiteral("/") +
                             Contexto.MesReferencia + QStringLiteral("/") + Contexto.Exercicio;

        m_gerador.iniciaArquivos(arquivos.ArquivosMarcados());

        IniciaTipo(tipo);
        std::optional<VerificacaoArquivos> verificacao;
        if (VerificaLeiaute) verificacao.emplace(tipo, Contexto, VerificaConsistencia, PastaSaidaNativa());
        qsizetype verificados = 0;
        const auto verificaConcluidos = [&](bool todos) {
            for (; verificacao && verificados < LstArqs.size() && (todos || LstArqs.at(verificados).finalizado); ++verificados)
                verificacao->arquivo(LstArqs.at(verificados).arquivo);
        };
        const QList<FuncaoGerador>& ordem = m_ordem[int(tipo)].isEmpty() ? Ordem(tipo) : m_ordem[int(tipo)];
        for (FuncaoGerador gera : ordem) {
            gera(m_gerador);
            m_gerador.liberaTabelasDeTrabalho();
            verificaConcluidos(false);
        }
        verificaConcluidos(true);

        switch (tipo) {
            case TipoGeracao::Planejamento:
                Contexto.NomeRemessa = QStringLiteral("IP_0") + codigo + QStringLiteral("_") + Contexto.Exercicio;
                break;
            case TipoGeracao::Inclusao:
                Contexto.NomeRemessa = QStringLiteral("AIP_0") + codigo + QStringLiteral("_") + Contexto.Exercicio;
                break;
            case TipoGeracao::Mensal:
                Contexto.NomeRemessa = QStringLiteral("AM_0") + codigo + QStringLiteral("_") + Contexto.CodOrgao +
                                       QStringLiteral("_") + Contexto.MesReferencia + QStringLiteral("_") + Contexto.Exercicio;
                break;
        }
        if (verificacao) {
            verificacao->conclui(m_gerador);
            verificacao.reset();
            // what the checks held was on their own thread's heap
            Plataforma::DevolveMemoriaLivre();
        }

        // A cancelled run is incomplete: it must not replace the last archive.
        if (Contexto.Interromper) {
            avisoNoLog(QStringLiteral("GERAÇÃO CANCELADA PELO USUÁRIO: OS ARQUIVOS CONCLUÍDOS FICARAM NA PASTA SEM "
                                      "COMPACTAR. ESTE LOG NÃO É O DO ARQUIVO COMPACTADO QUE FICOU NA PASTA (O ANTERIOR)."));
            salvaLog();
            mensagens.mostra(QStringLiteral("Atenção"),
                             QStringLiteral("Geração cancelada. Os arquivos concluídos ficaram na pasta ") + CaminhoExibido(PastaSaidaNativa()) +
                                 QStringLiteral(" sem compactar; o arquivo compactado anterior foi mantido."),
                             Icone::Aviso);
            m_gerador.observador().rotulos(QString(), QString());
            return ResultadoExecucao::Cancelada;
        }

        // Whatever stops the run from here on, the log on disk says whether
        // the archive beside it is this run's: first this run's log with a
        // note that its archive is not written yet, then the archive, then
        // the log alone.
        if (!ArquivosGerados().isEmpty())
            Log.salvaCom(LogValidacao::Arquivo(),
                         {QStringLiteral("ADVERTENCIA"), QString(), QStringLiteral("GERAÇÃO"), 0,
                          QStringLiteral("A GERAÇÃO FOI INTERROMPIDA ANTES DE GRAVAR O ARQUIVO COMPACTADO: ESTE LOG NÃO É O "
                                         "DO ARQUIVO COMPACTADO QUE FICOU NA PASTA."),
                          QStringLiteral("GERE A REMESSA DE NOVO.")},
                         QDateTime::currentDateTime());
        if (!CompactaArquivos(Contexto.NomeRemessa + QStringLiteral(".ZIP"))) {
            avisoNoLog(QStringLiteral("O ARQUIVO COMPACTADO NÃO PÔDE SER GRAVADO: ESTE LOG NÃO É O DO ARQUIVO COMPACTADO QUE "
                                      "FICOU NA PASTA (O ANTERIOR)."));
            salvaLog();
            m_gerador.observador().rotulos(QString(), QString());
            return ResultadoExecucao::Falha;
        }

        ResultadoExecucao resultado;
        if (Contexto.ErrosRemessa > 0) {
            mensagens.mostra(QStringLiteral("ERRO"), QStringLiteral("Existem Arquivos Gerados com Erro!"), Icone::Erro);
            resultado = ResultadoExecucao::ComErros;
        } else if (Log.total() == 0) {
            mensagens.mostra(QStringLiteral("OK"), QStringLiteral("Arquivos Gerados com Sucesso!"), Icone::Informacao);
            resultado = ResultadoExecucao::Sucesso;
        } else {
            mensagens.mostra(QStringLiteral("Advertências"),
                             QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"), Icone::Aviso);
            resultado = ResultadoExecucao::ComAdvertencias;
        }
        salvaLog();
        Log.tabela().primeiro();
        // a copy that cannot be kept is reported and leaves the outcome as it is
        if (!m_arquivoZip.isEmpty()) m_historico = GuardaRemessa(*this, mensagens, tipo);

        // Only what is safely in the archive is removed.
        if (m_gerador.Zipar && !m_arquivoZip.isEmpty()) {
            Tabela& nomes = dm.CdsNomesArquivos;
            for (int i = 0; i < nomes.totalLinhas(); ++i) QFile::remove(nomes.valor(i, 0).toString());
        }
        m_gerador.observador().rotulos(QString(), QString());
        return resultado;
    } catch (const std::exception& e) {
        m_gerador.abandonaArquivo();
        const Erro* erro = dynamic_cast<const Erro*>(&e);
        mensagens.mostra(QStringLiteral("Erro"), erro ? erro->texto() : QString::fromLocal8Bit(e.what()), Icone::Erro);
        // Before the log was recreated the saved one is the last run's: keep it.
        if (logRecriado) {
            try {
                avisoNoLog(QStringLiteral("A GERAÇÃO FALHOU (") + (erro ? erro->texto() : QString::fromLocal8Bit(e.what())) +
                           QStringLiteral("): ESTE LOG NÃO É O DO ARQUIVO COMPACTADO QUE FICOU NA PASTA (O ANTERIOR)."));
                salvaLog();
            } catch (...) {
                // the error above is what the user must see
            }
        }
        m_gerador.observador().rotulos(QString(), QString());
        return ResultadoExecucao::Falha;
    }
}

// Packs exactly the CSV files this run wrote. The old archive is replaced
// only by a complete new one; false (with the message shown) when the
// archive could not be made.
bool Execucao::CompactaArquivos(const QString& nome) {
    if (ArquivosGerados().isEmpty()) return true;
    const QString pasta = PastaSaidaNativa();
    QString destino = QDir(pasta).filePath(nome);
    if (QFileInfo(destino).suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0) destino += QStringLiteral(".zip");
    QList<ArquivoComprimido> comprimidos = m_gerador.compressoes();
    QString motivo;
    if (CompactaZip(destino, ArquivosGerados(), &motivo, &comprimidos, &m_conteudoZip)) {
        m_arquivoZip = destino;
        return true;
    }
    mensagens.mostra(QStringLiteral("Erro"),
                     QStringLiteral("Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente.\rMotivo: ") +
                         motivo + QStringLiteral("\rO arquivo compactado anterior (") + destino +
                         QStringLiteral(") foi mantido."),
                     Icone::Erro);
    return false;
}
