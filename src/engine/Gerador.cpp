#include "engine/Gerador.h"

#include <QDateTime>

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "engine/AtualizaBase.h"
#include "engine/Compactacao.h"
#include "engine/Municipios.h"
#include "engine/Consistencia.h"
#include "engine/VerificaLayout.h"
#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "foundation/Ini.h"

namespace {
constexpr qsizetype kTamanhoBuffer = 1 << 18;

QString textoParametro(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("null");
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString();
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    return v.toString();
}

QString tamanhoKb(qint64 bytes) {
    return QString::number(double(bytes) / 1024.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" Kb");
}
}  // namespace

Gerador::Gerador(DM& dm_, Mensageiro& mensagens_) : dm(dm_), mensagens(mensagens_) {
    DefineSeparador(QStringLiteral(";"));
    CarregaListaArquivos(2);
}

Gerador::~Gerador() { abandonaArquivo(); }

void Gerador::DefineSeparador(const QString& separador) {
    Contexto.Separador = separador;
    Delimitador() = separador;
}

// ---------------------------------------------------------------- lists

void Gerador::CarregaListaArquivos(int posicaoTipo) {
    CheckTXT.clear();
    for (const QString& rotulo : RotulosArquivos(TipoDaPosicao(posicaoTipo))) CheckTXT.append({rotulo, true, true});
    MarcaTodos(true);
}

void Gerador::MarcaTodos(bool marcado) {
    for (ItemArquivo& item : CheckTXT) {
        if (Maiusculas(Direita(item.rotulo, 8)) == QStringLiteral("(VETADO)")) {
            item.habilitado = false;
            item.marcado = false;
        } else {
            item.marcado = marcado;
        }
    }
}

QStringList Gerador::MarcaSomente(const QStringList& codigos) {
    QStringList desconhecidos;
    for (const QString& c : codigos) {
        const QString codigo = c.trimmed().toUpper();
        bool achou = false;
        for (const ItemArquivo& item : CheckTXT) achou = achou || CodigoDoRotulo(item.rotulo).toUpper() == codigo;
        if (!achou) desconhecidos << c.trimmed();
    }
    for (ItemArquivo& item : CheckTXT)
        item.marcado = item.habilitado && codigos.contains(CodigoDoRotulo(item.rotulo), Qt::CaseInsensitive);
    return desconhecidos;
}

int Gerador::ArquivosMarcados() const {
    int n = 0;
    for (const ItemArquivo& item : CheckTXT) n += item.marcado ? 1 : 0;
    return n;
}

// ---------------------------------------------------------- record loop

QString Gerador::PastaSaidaNativa() const { return CaminhoNativo(Contexto.PastaSaida); }

bool Gerador::ArquivoSelecionado(const QString& numero) {
    Contexto.RotuloArquivo.clear();
    for (const ItemArquivo& item : CheckTXT) {
        if (item.rotulo.left(4) == numero.left(4)) {
            Contexto.RotuloArquivo = item.rotulo;
            return item.marcado;
        }
    }
    mensagens.mostra(QStringLiteral("Atenção"),
                     QStringLiteral("Arquivo não Listado. Nome: ") + Contexto.CodArquivo + QStringLiteral(" (") +
                         numero + QStringLiteral(")"),
                     Icone::Informacao);
    return false;
}

bool Gerador::IniciaArquivo(const QString& rotulo) {
    Contexto.CodArquivo = CodigoDoRotulo(rotulo);
    if (Contexto.Interromper) return false;
    const QString pasta = PastaSaidaNativa();
    if (!QFileInfo::exists(pasta) && !QDir().mkdir(pasta))
        throw ErroArquivo(QStringLiteral("Não é possível criar o diretório: ") + Contexto.PastaSaida);
    if (!ArquivoSelecionado(NumeroDoRotulo(rotulo))) return false;

    Contexto.ProximaEhAdvertencia = false;
    Contexto.UltimoStatus.clear();
    Contexto.ErrosArquivo = 0;
    Contexto.LinhaAtual = 1;
    Contexto.NomeArquivo = Contexto.CodArquivo + QStringLiteral(".CSV");
    ++m_parte;
    m_registrosFeitos = 0;

    ResultadoArquivo linha;
    linha.arquivo = Contexto.NomeArquivo;
    linha.tipo = Contexto.NomeRemessa;
    LstArqs.append(linha);
    m_observador->arquivoIniciado(linha, m_parte, m_totalPartes);
    m_rotuloArquivo = QStringLiteral("Gerando o Arquivo \"") + Contexto.NomeArquivo + QStringLiteral("\" ");
    m_observador->rotulos(m_rotuloArquivo, QStringLiteral("Iniciando Registro... "));
    m_observador->processaEventos();

    // Written under a temporary name: a failed file never shows under its own.
    // The old file of the same name is replaced only when the new one is whole.
    m_caminhoFinal = QDir(pasta).filePath(Contexto.NomeArquivo);
    m_arquivo = std::make_unique<GravadorArquivo>(m_caminhoFinal);
    m_compressao = Zipar ? std::make_unique<CompressaoContinua>(m_caminhoFinal) : nullptr;
    m_buffer.clear();
    m_linhasGravadas = 0;
    return true;
}

Tabela& Gerador::AbreConsulta(const QString& sql, const QVariantList& parametros) {
    return AbreConsulta(sql, dm.CdsAux, parametros);
}

Tabela& Gerador::AbreConsulta(const QString& sql, Tabela& destino, const QVariantList& parametros) {
    m_observador->rotulos(m_rotuloArquivo, QStringLiteral("Gerando Registro ") + Contexto.RotuloArquivo);
    QString eco = QStringLiteral(" \n-- ############ ") + Maiusculas(Contexto.CodArquivo) +
                  QStringLiteral(" ############\n \n") + sql;
    if (!parametros.isEmpty()) {
        QStringList valores;
        for (const QVariant& v : parametros) valores << textoParametro(v);
        eco += QStringLiteral("\n-- parâmetros: ") + valores.join(QStringLiteral(", "));
    }
    SqlEco += (SqlEco.isEmpty() ? QString() : QStringLiteral("\n")) + eco;

    destino.fecha();
    // A generator's rows are read, looked up and written, rarely changed:
    // they are kept packed (whatever needs the cells unpacks them).
    destino.defineCompacta(true);
    destino.ativaFiltro(false);
    destino.defineCamposIndice(QString());
    destino.defineFiltro(QString());
    destino.comando = sql;
    // the loop starts on the first rows while the rest are still fetched
    dm.AbreContinua(destino, sql, parametros);
    destino.primeiro();
    m_observador->consultaAberta(eco, destino.linhasRecebidas());
    m_observador->processaEventos();
    return destino;
}

void Gerador::GravaLinha(const QString& linha) {
    if (!m_arquivo) throw ErroArquivo(QStringLiteral("Nenhum arquivo aberto para gravação."));
    const qsizetype inicio = m_buffer.size();
    AcrescentaLinhaAnsi(m_buffer, linha);
    m_buffer += "\r\n";
    // counted as the file would be read back: a line break inside a value counts
    m_linhasGravadas += int(std::count(m_buffer.constData() + inicio, m_buffer.constData() + m_buffer.size(), '\n'));
    if (m_buffer.size() >= kTamanhoBuffer) descarregaBuffer();
    ++Contexto.LinhaAtual;
}

void Gerador::descarregaBuffer() {
    if (!m_arquivo || m_buffer.isEmpty()) return;
    m_arquivo->grava(m_buffer);
    if (m_compressao) {
        m_compressao->acrescenta(std::move(m_buffer));
        m_buffer = QByteArray();
        m_buffer.reserve(kTamanhoBuffer + 4096);
    } else {
        m_buffer.clear();
    }
}

void Gerador::ProximoRegistro() {
    dm.CdsAux.proximo();
    ++m_registrosFeitos;
    // while rows still come, the total is what has come so far
    m_observador->registroFeito(m_registrosFeitos, dm.CdsAux.linhasRecebidas());
    m_observador->processaEventos();
}

void Gerador::GravaRegistro99() { GravaLinha(FormataCampo(QStringLiteral("TF"), 2, QStringLiteral("99"))); }

void Gerador::FinalizaArquivo() {
    // only whether there were rows: a loop that stopped early does not wait for the rest
    const bool semRegistros = dm.CdsAux.aberta() && dm.CdsAux.vazia();
    dm.CdsAux.fecha();
    LimpaFiltros();
    m_observador->processaEventos();

    if (!m_arquivo) throw ErroArquivo(QStringLiteral("Nenhum arquivo aberto para gravação."));
    descarregaBuffer();
    m_arquivo->conclui();
    m_arquivo.reset();

    m_arquivosGerados.append(m_caminhoFinal);
    if (Zipar) dm.CdsNomesArquivos.acrescenta({m_caminhoFinal});
    if (m_compressao) {
        m_compressoes.push_back(m_compressao->conclui());
        m_compressao.reset();
    }

    ResultadoArquivo& linha = LstArqs.last();
    linha.linhas = m_linhasGravadas;  // every line ends with a line break
    linha.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    linha.tamanho = tamanhoKb(QFileInfo(m_caminhoFinal).size());
    if (Contexto.ErrosArquivo > 0) {
        linha.status = Contexto.ErrosArquivo == 1 ? QStringLiteral("1 REGISTRO COM ERRO!")
                                                  : QString::number(Contexto.ErrosArquivo) + QStringLiteral(" REGISTROS COM ERROS!");
        linha.imagem = ResultadoArquivo::ComErros;
    } else if (Contexto.UltimoStatus == QStringLiteral("ADVERTENCIA")) {
        linha.status = QStringLiteral("COM ADVERTÊNCIA!");
        linha.imagem = ResultadoArquivo::ComAdvertencia;
    } else {
        linha.status.clear();
        linha.imagem = ResultadoArquivo::Sucesso;
    }
    if (semRegistros) linha.imagem = ResultadoArquivo::SemRegistros;
    linha.finalizado = true;
    m_observador->arquivoFinalizado(linha);
    m_observador->processaEventos();
}

void Gerador::abandonaArquivo() {
    if (!m_arquivo) return;
    m_arquivo->abandona();
    m_arquivo.reset();
    m_compressao.reset();
    m_buffer.clear();
}

void Gerador::RegistraErro(const QString& campo, const QString& problema, const QString& resolver) {
    ContextoGeracao& c = Contexto;
    if (c.ProximaEhAdvertencia) {
        c.UltimoStatus = QStringLiteral("ADVERTENCIA");
    } else {
        ++c.ErrosRemessa;
        ++c.ErrosArquivo;
        c.UltimoStatus = QStringLiteral("ERRO");
        m_contaErros = QString::number(c.ErrosRemessa) +
                       (c.ErrosRemessa == 1 ? QStringLiteral(" Erro Encontrado.") : QStringLiteral(" Erros Encontrados."));
    }
    if (!c.ArquivosComLog.contains(c.CodArquivo)) c.ArquivosComLog.append(c.CodArquivo);
    m_observador->processaEventos();
    const EntradaLog entrada{c.UltimoStatus, c.CodArquivo, campo, c.LinhaAtual, problema, resolver};
    Log.acrescenta(entrada, QDateTime::currentDateTime());
    m_observador->erroRegistrado(entrada, m_contaErros);
    m_observador->processaEventos();
    c.ProximaEhAdvertencia = false;
}

void Gerador::LimpaFiltros() {
    for (Tabela* t : {&dm.CdsAux1, &dm.CdsAux2, &dm.CdsAux3, &dm.CdsAux4, &dm.CdsAux5, &dm.CdsAux6, &dm.Cds_dsp, &dm.Cds_rec}) {
        t->defineFiltro(QString());
        t->ativaFiltro(false);
    }
}

int Gerador::ContaLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray dados = f.readAll();
    if (dados.isEmpty()) return 0;
    int linhas = int(dados.count('\n'));
    if (!dados.endsWith('\n')) ++linhas;
    return linhas;
}

bool Gerador::ComprasAgrupadas() {
    dm.CdsAux.fecha();
    dm.Abre(dm.CdsAux, QStringLiteral("SELECT COALESCE(AGRUPACAO, '1') as AGRUPACAO FROM PARAMCOPRAS WHERE ID = 1 "));
    if (dm.CdsAux.vazia()) return false;
    return RemoveEspacos(dm.CdsAux[QStringLiteral("AGRUPACAO")].texto()) == QStringLiteral("1");
}

void Gerador::ExecutaSQL(const QString& sql, const QVariantList& parametros) {
    try {
        dm.Executa(sql, parametros);
    } catch (...) {
        // errors here are expected on databases that lack what the statement fixes
    }
}

void Gerador::Cancela() {
    // the file being written is finished; no further file starts
    if (m_emExecucao) Contexto.Interromper = true;
}

// ------------------------------------------------------------------ run

void Gerador::recusa(const QString& texto, FocoRecusa foco, Icone icone, const QString& titulo) {
    m_foco = foco;
    mensagens.mostra(titulo, texto, icone);
}

bool Gerador::valida(const ParametrosExecucao& p, TipoGeracao tipo) {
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

void Gerador::salvaLog() { Log.salva(LogValidacao::Arquivo()); }

// A run that ends without its archive says so in its own log.
void Gerador::avisoNoLog(const QString& texto) {
    Log.acrescenta({QStringLiteral("ADVERTENCIA"), QString(), QStringLiteral("GERAÇÃO"), 0, texto,
                    QStringLiteral("GERE A REMESSA DE NOVO.")},
                   QDateTime::currentDateTime());
}

// The remittance's folder must exist and take files before the saved log
// of the last run is given up.
bool Gerador::preparaPastaSaida(const QString& pasta) {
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
void Gerador::atualizaBase() {
    QString motivo;
    if (AtualizaBase(*this, &motivo)) return;
    Contexto.CodArquivo = QStringLiteral("BASE");
    Contexto.LinhaAtual = 0;
    RegistraErro(QStringLiteral("ATUALIZAÇÃO DA BASE DE DADOS"),
                 QStringLiteral("NÃO FOI POSSÍVEL INCLUIR AS CERTIDÕES PADRÃO DOS FORNECEDORES. MOTIVO: ") + motivo,
                 QStringLiteral("NADA FOI ALTERADO NA BASE DE DADOS. CORRIJA O MOTIVO INDICADO E GERE OS ARQUIVOS NOVAMENTE."));
    Contexto.CodArquivo.clear();
}

ResultadoExecucao Gerador::Executa(const ParametrosExecucao& p) {
    if (m_emExecucao) return ResultadoExecucao::Ocupado;
    m_foco = FocoRecusa::Nenhum;
    m_arquivoZip.clear();
    m_conteudoZip.reset();
    m_historico = {};
    m_arquivosGerados.clear();
    m_compressoes.clear();

    bool ok = false;
    bool logRecriado = false;
    const int entidade = p.entidade.trimmed().toInt(&ok);
    if (!ok) {
        recusa(QLatin1Char('\'') + p.entidade + QStringLiteral("' não é um valor inteiro válido"), FocoRecusa::Entidade,
               Icone::Erro, QStringLiteral("Erro"));
        return ResultadoExecucao::Recusada;
    }
    // Nothing to generate: nothing is touched, the last archive and log stay.
    if (ArquivosMarcados() == 0) {
        recusa(QStringLiteral("Nenhum arquivo foi marcado para geração. Marque pelo menos um arquivo da lista."),
               FocoRecusa::Arquivos);
        return ResultadoExecucao::Recusada;
    }

    m_emExecucao = true;
    const TipoGeracao tipo = TipoDaPosicao(p.tipo);
    try {
        Contexto.CodEntidade = entidade;
        Contexto.ErrosArquivo = 0;
        Contexto.ErrosRemessa = 0;
        Contexto.UltimoStatus.clear();
        m_contaErros = QStringLiteral("...");
        Contexto.NaoExportarLicitacao = p.semLicitacao;
        SqlEco.clear();
        Zipar = p.zipar;
        Contexto.ArquivosComLog.clear();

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
            m_emExecucao = false;
            return ResultadoExecucao::Recusada;
        }

        QString pasta = p.pasta;
        if (!pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('\\');
        static const char* subpastas[] = {"INSTR_PLAN\\", "INCL_PROG\\", "ACOMP_MENS\\"};
        Contexto.PastaSaida = pasta + QString::fromLatin1(subpastas[int(tipo)]);
        if (!preparaPastaSaida(Contexto.PastaSaida)) {
            m_emExecucao = false;
            return ResultadoExecucao::Falha;
        }

        // what a run killed half way left behind
        LimpaTemporarios(PastaSaidaNativa());
        LimpaTemporarios(QFileInfo(LogValidacao::Arquivo()).absolutePath());

        Contexto.Interromper = false;
        m_rotuloArquivo = QStringLiteral("Iniciando Processo...");
        m_observador->rotulos(m_rotuloArquivo, m_rotuloArquivo);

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

        LstArqs.clear();
        m_parte = 0;
        m_totalPartes = ArquivosMarcados();

        IniciaTipo(tipo);
        const QList<FuncaoGerador>& ordem = m_ordem[int(tipo)].isEmpty() ? Ordem(tipo) : m_ordem[int(tipo)];
        for (FuncaoGerador gera : ordem) gera(*this);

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
        if (VerificaLeiaute) VerificaArquivosGerados(tipo);

        // A cancelled run is incomplete: it must not replace the last archive.
        if (Contexto.Interromper) {
            avisoNoLog(QStringLiteral("GERAÇÃO CANCELADA PELO USUÁRIO: OS ARQUIVOS CONCLUÍDOS FICARAM NA PASTA SEM "
                                      "COMPACTAR. ESTE LOG NÃO É O DO ARQUIVO COMPACTADO QUE FICOU NA PASTA (O ANTERIOR)."));
            salvaLog();
            mensagens.mostra(QStringLiteral("Atenção"),
                             QStringLiteral("Geração cancelada. Os arquivos concluídos ficaram na pasta ") + PastaSaidaNativa() +
                                 QStringLiteral(" sem compactar; o arquivo compactado anterior foi mantido."),
                             Icone::Aviso);
            m_observador->rotulos(QString(), QString());
            m_emExecucao = false;
            return ResultadoExecucao::Cancelada;
        }

        // Whatever stops the run from here on, the log on disk says whether
        // the archive beside it is this run's: first this run's log with a
        // note that its archive is not written yet, then the archive, then
        // the log alone.
        if (!m_arquivosGerados.isEmpty())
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
            m_observador->rotulos(QString(), QString());
            m_emExecucao = false;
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
        if (!m_arquivoZip.isEmpty()) m_historico = GuardaRemessa(*this, tipo);

        // Only what is safely in the archive is removed.
        if (Zipar && !m_arquivoZip.isEmpty()) {
            Tabela& nomes = dm.CdsNomesArquivos;
            for (int i = 0; i < nomes.totalLinhas(); ++i) QFile::remove(nomes.valor(i, 0).toString());
        }
        m_observador->rotulos(QString(), QString());
        m_emExecucao = false;
        return resultado;
    } catch (const std::exception& e) {
        abandonaArquivo();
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
        m_observador->rotulos(QString(), QString());
        m_emExecucao = false;
        return ResultadoExecucao::Falha;
    }
}

void Gerador::VerificaArquivosGerados(TipoGeracao tipo) {
    static const QString resolver = QStringLiteral(
        "FALHA DO PROGRAMA GERADOR: A LINHA NÃO SEGUE O LEIAUTE DO TCE E SERIA RECUSADA. "
        "COMUNIQUE O SUPORTE DO PROGRAMA ANTES DE ENVIAR A REMESSA.");
    const QDir pasta(PastaSaidaNativa());
    ContextoConsistencia contexto;
    contexto.tipo = tipo;
    contexto.municipio = Contexto.CodMunicipio;
    contexto.orgao = Contexto.CodOrgao;
    contexto.exercicio = Contexto.Exercicio;
    if (tipo == TipoGeracao::Mensal) contexto.mes = Contexto.MesReferencia;
    RemessasDoHistorico historico;
    contexto.anteriores = &historico;
    VerificadorConsistencia consistencia(contexto, Regras(tipo));
    for (const ResultadoArquivo& r : std::as_const(LstArqs)) {
        QFile f(pasta.filePath(r.arquivo));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString codigo = CodigoDoArquivo(r.arquivo);
        const QByteArray dados = f.readAll();
        const ResultadoVerificacao v = VerificaConteudo(LayoutDeclarado(tipo, codigo), r.arquivo, dados);
        for (const ProblemaLayout& p : v.problemas) {
            Contexto.CodArquivo = codigo;
            Contexto.LinhaAtual = p.linha;
            Contexto.ProximaEhAdvertencia = true;
            RegistraErro(p.campo.isEmpty() ? QStringLiteral("LEIAUTE") : p.campo, QStringLiteral("LEIAUTE: ") + p.descricao,
                         resolver);
        }
        if (VerificaConsistencia) consistencia.arquivo(r.arquivo, dados);
    }
    if (!VerificaConsistencia) return;
    for (const QuebraConsistencia& q : consistencia.conclui()) {
        Contexto.CodArquivo = q.arquivo;
        Contexto.LinhaAtual = q.linha;
        Contexto.ProximaEhAdvertencia = q.advertencia;
        RegistraErro(q.campo, q.descricao, q.resolver);
    }
}

// Packs exactly the CSV files this run wrote. The old archive is replaced
// only by a complete new one; false (with the message shown) when the
// archive could not be made.
bool Gerador::CompactaArquivos(const QString& nome) {
    if (m_arquivosGerados.isEmpty()) return true;
    const QString pasta = PastaSaidaNativa();
    QString destino = QDir(pasta).filePath(nome);
    if (QFileInfo(destino).suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0) destino += QStringLiteral(".zip");
    QList<ArquivoComprimido> comprimidos;
    for (std::future<ArquivoComprimido>& f : m_compressoes) comprimidos.append(f.get());
    m_compressoes.clear();
    QString motivo;
    if (CompactaZip(destino, m_arquivosGerados, &motivo, &comprimidos, &m_conteudoZip)) {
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
