/*
 * Writes a run's CSV files one at a time and reports each to the observer. For each file,
 * IniciaArquivo opens it, but only when its item is marked and the run is not cancelled. The
 * generator then opens its rows with AbreConsulta, steps through them with ProximoRegistro and
 * writes them with GravaLinha. FinalizaArquivo flushes and closes the file and completes its row
 * in LstArqs. Per-file counters and the remittance's error totals live in Contexto, which
 * RegistraErro and FinalizaArquivo share. The calls must come in this order: reinicia and
 * iniciaArquivos once per run, then the files without nesting, then compressoes and
 * sincronizaRestantes.
 */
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
#include "foundation/Plataforma.h"

namespace {
// 262144 bytes: GravaLinha flushes once the buffer reaches this, so each write to the file and to
// the compressor holds at least this much, except the last one of a file.
constexpr qsizetype kTamanhoBuffer = 1 << 18;

// Builds the parameter text shown in the observer's echo, not the text bound to the query. A
// string "D'AGUA" becomes 'D''AGUA', a null becomes null, and any other type is shown through
// toString.
QString textoParametro(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("null");
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString();
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    return v.toString();
}

// Three decimals with a decimal comma: 1536 bytes gives "1,500 Kb".
QString tamanhoKb(qint64 bytes) {
    return QString::number(double(bytes) / 1024.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" Kb");
}
}  // namespace

// Position 2 is the same default type as ParametrosExecucao::tipo, so a writer used before any run
// still has a file list.
Gerador::Gerador(DM& dm_, Mensageiro& mensagens_) : dm(dm_), mensagens(mensagens_) {
    DefineSeparador(QStringLiteral(";"));
    Arquivos.CarregaListaArquivos(2);
}

// A file still open here was never concluded, for example after an exception, so it is abandoned
// rather than kept.
Gerador::~Gerador() { abandonaArquivo(); }

void Gerador::DefineSeparador(const QString& separador) {
    Contexto.Separador = separador;
    // The global delimiter is kept equal to the context's, so both ways of formatting fields use
    // the same separator.
    Delimitador() = separador;
}

// ---------------------------------------------------------- record loop

QString Gerador::PastaSaidaNativa() const { return CaminhoNativo(Contexto.PastaSaida); }

bool Gerador::ArquivoSelecionado(const QString& numero) {
    Contexto.RotuloArquivo.clear();
    if (const ItemArquivo* item = Arquivos.Procura(numero)) {
        Contexto.RotuloArquivo = item->rotulo;
        return item->marcado;
    }
    // A number missing from the list is reported and the file is skipped; it does not count as an
    // error of the run.
    mensagens.mostra(QStringLiteral("Atenção"),
                     QStringLiteral("Arquivo não Listado. Nome: ") + Contexto.CodArquivo + QStringLiteral(" (") +
                         numero + QStringLiteral(")"),
                     Icone::Informacao);
    return false;
}

bool Gerador::IniciaArquivo(const QString& rotulo) {
    Contexto.CodArquivo = CodigoDoRotulo(rotulo);
    // CodArquivo is set before this return, so even a skipped file's code stays in the context for
    // later messages.
    if (Contexto.Interromper) return false;
    const QString pasta = PastaSaidaNativa();
    if (!QFileInfo::exists(pasta) && !QDir().mkdir(pasta))
        throw ErroArquivo(QStringLiteral("Não é possível criar o diretório: ") + Contexto.PastaSaida);
    // The folder is checked before the selection, so a missing folder throws even when the file
    // itself is not marked.
    if (!ArquivoSelecionado(NumeroDoRotulo(rotulo))) return false;

    Contexto.ProximaEhAdvertencia = false;
    Contexto.UltimoStatus.clear();
    Contexto.ErrosArquivo = 0;
    Contexto.LinhaAtual = 1;
    Contexto.NomeArquivo = Contexto.CodArquivo + QStringLiteral(".CSV");
    // Counts only the files that actually start, matching the total of marked files given to
    // iniciaArquivos.
    ++m_parte;
    m_registrosFeitos = 0;

    ResultadoArquivo linha;
    linha.arquivo = Contexto.NomeArquivo;
    linha.tipo = Contexto.NomeRemessa;
    // FinalizaArquivo fills in LstArqs.last(), so this row must stay the last one until the file
    // ends.
    LstArqs.append(linha);
    m_observador->arquivoIniciado(linha, m_parte, m_totalPartes);
    m_rotuloArquivo = QStringLiteral("Gerando o Arquivo \"") + Contexto.NomeArquivo + QStringLiteral("\" ");
    m_observador->rotulos(m_rotuloArquivo, QStringLiteral("Iniciando Registro... "));
    m_observador->processaEventos();

    // Written under a temporary name: a failed file never shows under its own.
    // The old file of the same name is replaced only when the new one is whole.
    m_caminhoFinal = QDir(pasta).filePath(Contexto.NomeArquivo);
    m_arquivo = std::make_unique<GravadorArquivo>(m_caminhoFinal);
    // Each flushed buffer is also handed to this compressor, so the archive's copy is built while
    // the file is written.
    m_compressao = Zipar ? std::make_unique<CompressaoContinua>(m_caminhoFinal) : nullptr;
    m_buffer.clear();
    m_linhasGravadas = 0;
    return true;
}

Tabela& Gerador::AbreConsulta(const QString& sql, const QVariantList& parametros) {
    // Uses CdsAux, the table that ProximoRegistro advances and FinalizaArquivo checks and closes.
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

    // Clears packing, filter and index settings left from the table's previous use before it is
    // reopened.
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
    // GravaLinha is only valid between IniciaArquivo and FinalizaArquivo.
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
        // The buffer is moved to the compressor, so a new one is allocated; the extra 4096 bytes
        // let it pass the threshold without reallocating.
        m_compressao->acrescenta(std::move(m_buffer));
        m_buffer = QByteArray();
        m_buffer.reserve(kTamanhoBuffer + 4096);
    } else {
        // Without compression, clear keeps the allocation for the next lines.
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

// Order matters: whether the table was empty is read before it is closed, and the buffer is
// flushed before the writer is concluded.
void Gerador::FinalizaArquivo() {
    // only whether there were rows: a loop that stopped early does not wait for the rest
    const bool semRegistros = dm.CdsAux.aberta() && dm.CdsAux.vazia();
    dm.CdsAux.fecha();
    LimpaFiltros();
    m_observador->processaEventos();

    if (!m_arquivo) throw ErroArquivo(QStringLiteral("Nenhum arquivo aberto para gravação."));
    descarregaBuffer();
    // a file bound for the archive is removed once the archive, which is
    // synced, holds it: it is synced only if it stays (sincronizaRestantes)
    m_arquivo->conclui(!Zipar);
    m_arquivo.reset();

    m_arquivosGerados.append(m_caminhoFinal);
    // These are the names Execucao deletes once the archive holds them.
    if (Zipar) dm.CdsNomesArquivos.acrescenta({m_caminhoFinal});
    if (m_compressao) {
        // Only a future of the compressed entry is stored; compressoes waits for it.
        m_compressoes.push_back(m_compressao->conclui());
        m_compressao.reset();
    }

    ResultadoArquivo& linha = LstArqs.last();
    linha.linhas = m_linhasGravadas;  // every line ends with a line break
    linha.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    linha.tamanho = tamanhoKb(QFileInfo(m_caminhoFinal).size());
    // Errors win over warnings. Three errors give "3 REGISTROS COM ERROS!". A warning logged after
    // an error still leaves the error status, because ErrosArquivo is checked first.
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
    // A query with no rows overrides any of the statuses above.
    if (semRegistros) linha.imagem = ResultadoArquivo::SemRegistros;
    linha.finalizado = true;
    m_observador->arquivoFinalizado(linha);
    m_observador->processaEventos();
}

void Gerador::liberaTabelasDeTrabalho() {
    // Runs after each generator, so one generator's rows are not held in memory while the next one
    // runs.
    for (Tabela* t : {&dm.CdsAux, &dm.CdsAux1, &dm.CdsAux2, &dm.CdsAux3, &dm.CdsAux4, &dm.CdsAux5, &dm.CdsAux6}) t->fecha();
    Plataforma::DevolveMemoriaLivre();
}

void Gerador::abandonaArquivo() {
    // Does nothing when no file is open. Otherwise the writer, the compressor and the buffer are
    // dropped together, so the next IniciaArquivo starts clean.
    if (!m_arquivo) return;
    m_arquivo->abandona();
    m_arquivo.reset();
    m_compressao.reset();
    m_buffer.clear();
}

void Gerador::RegistraErro(const QString& campo, const QString& problema, const QString& resolver) {
    ContextoGeracao& c = Contexto;
    // The warning flag covers a single entry and is reset at the end of this call. Warnings leave
    // the error counters and m_contaErros untouched.
    if (c.ProximaEhAdvertencia) {
        c.UltimoStatus = QStringLiteral("ADVERTENCIA");
    } else {
        ++c.ErrosRemessa;
        ++c.ErrosArquivo;
        c.UltimoStatus = QStringLiteral("ERRO");
        m_contaErros = QString::number(c.ErrosRemessa) +
                       (c.ErrosRemessa == 1 ? QStringLiteral(" Erro Encontrado.") : QStringLiteral(" Erros Encontrados."));
    }
    // Each file code is listed once, however many entries it has.
    if (!c.ArquivosComLog.contains(c.CodArquivo)) c.ArquivosComLog.append(c.CodArquivo);
    m_observador->processaEventos();
    const EntradaLog entrada{c.UltimoStatus, c.CodArquivo, campo, c.LinhaAtual, problema, resolver};
    Log.acrescenta(entrada, QDateTime::currentDateTime());
    m_observador->erroRegistrado(entrada, m_contaErros);
    m_observador->processaEventos();
    c.ProximaEhAdvertencia = false;
}

void Gerador::LimpaFiltros() {
    // CdsAux is missing from this list because FinalizaArquivo closes it; the two extra tables
    // here keep no filter between files.
    for (Tabela* t : {&dm.CdsAux1, &dm.CdsAux2, &dm.CdsAux3, &dm.CdsAux4, &dm.CdsAux5, &dm.CdsAux6, &dm.Cds_dsp, &dm.Cds_rec}) {
        t->defineFiltro(QString());
        t->ativaFiltro(false);
    }
}

// "a\nb" and "a\nb\n" both give 2; an empty or unreadable file gives 0. The whole file is read
// into memory.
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
    // A null AGRUPACAO counts as '1'; a missing row gives false.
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


void Gerador::sincronizaRestantes() {
    // Without zipping, each file was already synced when it was concluded (conclui(!Zipar)).
    if (!Zipar) return;
    QString pasta;
    for (const QString& caminho : std::as_const(m_arquivosGerados)) {
        // Files already deleted after packing are skipped. The folder is synced once, using the
        // path of the last file that remained.
        if (!QFileInfo::exists(caminho)) continue;
        SincronizaArquivo(caminho, nullptr);
        pasta = QFileInfo(caminho).absolutePath();
    }
    if (!pasta.isEmpty()) Plataforma::SincronizaPasta(pasta);
}

// LstArqs and the part counter are reset separately, by iniciaArquivos.
void Gerador::reinicia() {
    m_arquivosGerados.clear();
    m_compressoes.clear();
    Contexto.ErrosArquivo = 0;
    Contexto.ErrosRemessa = 0;
    Contexto.UltimoStatus.clear();
    Contexto.ArquivosComLog.clear();
    m_contaErros = QStringLiteral("...");
}

void Gerador::iniciaArquivos(int totalPartes) {
    LstArqs.clear();
    m_parte = 0;
    m_totalPartes = totalPartes;
}

// Waits for each compression in the order the files were finished; an exception thrown by a
// compression comes out of get. A future can be read only once, so the list is emptied and a
// second call returns nothing.
QList<ArquivoComprimido> Gerador::compressoes() {
    QList<ArquivoComprimido> comprimidos;
    for (std::future<ArquivoComprimido>& f : m_compressoes) comprimidos.append(f.get());
    m_compressoes.clear();
    return comprimidos;
}
