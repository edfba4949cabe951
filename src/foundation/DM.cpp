/*
 * Holds the data module's single connection and its shared datasets. The constructor only sets
 * statements, case-insensitive filtering and in-memory field layouts; nothing connects until
 * Conecta, which Abre, AbreContinua and Executa call on demand. The database name is path code B +
 * "TAVO" + the Ano of tavo.ini + ".FDB", and a connect failure gets a report on the year of each
 * tavo.ini involved appended to the server's text. VerificaBloqueio works on a separate,
 * short-lived connection and shows exactly one message.
 */
#include "foundation/DM.h"

#include <QFileInfo>

#include "foundation/Caminhos.h"
#include "foundation/Ini.h"

namespace {

const QString kSqlMunicipios = QStringLiteral("select * from tabmunicipio where uf= 'MG' and cocep is not null");

// "host:path" reaches a server and is passed as it is; a local name is a
// suite path text and becomes a native path. On Windows "C:\..." is a
// drive, not a host.
bool temServidor(const QString& nome) {
    // Example: "srv:/dados/x.FDB" has its colon at index 3 and "srv" holds no slash, so it goes to
    // the server as it is; "/opt/a:b" starts with '/', and ":x" has its colon at index 0, so both
    // are local.
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    if (doisPontos <= 0) return false;
    const QString antes = nome.left(doisPontos);
    if (antes.startsWith(QLatin1Char('/')) || antes.contains(QLatin1Char('\\'))) return false;
#ifdef _WIN32
    if (antes.size() == 1) return false;
#endif
    return true;
}

QString textoBibliotecaAusente(const QString& arquivo) {
    return QStringLiteral(
               "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (%1) !!! "
               "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
               "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.")
        .arg(arquivo);
}

QString nomeBanco(const QString& arquivoIni) {
    const ArquivoIni ini(arquivoIni);
    const QString ano = ini.le(QStringLiteral("TAVO"), QStringLiteral("Ano"));
    // Ano is used as read: an empty or malformed value only yields a name that does not exist,
    // which is why Conecta reports the year when connecting fails.
    const QString nome = RetornaCaminho(QStringLiteral("B")) + QStringLiteral("TAVO") + ano + QStringLiteral(".FDB");
    return temServidor(nome) ? nome : CaminhoNativo(nome);
}

ConfigConexao configuracao(const QString& banco) {
    ConfigConexao c = Credenciais::le().conexao(banco);
    // Credentials that name no client library fall back to the connection layer's default.
    if (c.biblioteca.isEmpty()) c.biblioteca = Conexao::bibliotecaPadrao();
    return c;
}

}  // namespace

DM::DM(Mensageiro& mensagens) : m_mensagens(mensagens) {
    // filtroSemCaixa makes text comparisons and LIKE in filters on these four datasets ignore
    // case.
    for (Tabela* t : {&CdsAux, &CdsAux1, &CdsAux2, &CdsAux3}) t->filtroSemCaixa = true;
    CdsAux2.comando = kSqlMunicipios;
    CdsAux5.comando = kSqlMunicipios;
    CdsCliente.comando = QStringLiteral("select * from cadcli");
    CdsEntidade.comando = QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC");
    CdsResponsavel.comando =
        QStringLiteral("SELECT * FROM RESPONSAVEIS RS\r\nWHERE \r\nEMPRESA =:EMPRESA\r\nAND CODIGO =:CODIGO");

    using T = TipoCampo;
    // These datasets get fixed field layouts here instead of from a query; TextoFixo and Texto
    // entries carry their size.
    CDS_MTFIS.defineCampos({{"ANO", T::Inteiro},
                            {"SQL", T::TextoFixo, 256},
                            {"TOT", T::TextoFixo, 256},
                            {"COD", T::Inteiro},
                            {"ESP", T::TextoFixo, 50},
                            {"VCRRA", T::Real},
                            {"VCSTA", T::Real},
                            {"VPIBA", T::Real},
                            {"VCRRB", T::Real},
                            {"VCSTB", T::Real},
                            {"VPIBB", T::Real},
                            {"VCRRC", T::Real},
                            {"VCSTC", T::Real},
                            {"VPIBC", T::Real}});
    CDS_RFIS.defineCampos({{"ANO", T::Inteiro},
                           {"SQL", T::TextoFixo, 256},
                           {"TOT", T::TextoFixo, 256},
                           {"COD", T::Inteiro},
                           {"DESC1", T::TextoFixo, 50},
                           {"VANO1", T::Real},
                           {"DESC2", T::TextoFixo, 50},
                           {"VANO2", T::Real}});
    CdsNomesArquivos.defineCampos({{"Endereco", T::Texto, 100}});
    CdsLogErros.defineCampos({{"STATUS", T::Texto, 11},
                              {"TIPOARQUIVO", T::Texto, 50},
                              {"ARQUIVO", T::Texto, 50},
                              {"REGISTRO", T::Inteiro},
                              {"DESCRICAO", T::Texto, 5000},
                              {"RESOLVER", T::Texto, 5000},
                              {"DATA", T::Data},
                              {"HORA", T::Hora}});
}

DM::~DM() = default;

QString DM::NomeBanco() const {
    // The before-connect step reads the year from tavo.ini in the program's
    // folder itself, not from the per-user copy.
    return nomeBanco(LocalizaArquivo(PastaPrograma(), QStringLiteral("tavo.ini")));
}

ConfigConexao DM::Configuracao() const { return configuracao(NomeBanco()); }

void DM::Conecta() {
    // An open connection makes this a no-op, so the lazy calls below cost nothing once connected.
    if (Conexao_.conectada()) return;
    const ConfigConexao config = Configuracao();
    QString motivo;
    // The library is checked before any connect attempt: the user sees the message, the program is
    // asked to end, and ErroBiblioteca still propagates to the caller.
    if (!Conexao::carregaBiblioteca(config.biblioteca, &motivo)) {
        m_mensagens.mostra(QStringLiteral("Erro na Base de Dados"), textoBibliotecaAusente(config.biblioteca),
                           Icone::Erro);
        m_mensagens.pedeEncerramento();
        throw ErroBiblioteca(motivo);
    }
    try {
        Conexao_.conecta(config);
    } catch (const ErroBiblioteca&) {
        throw;
    } catch (const ErroBanco& e) {
        // The year is in both the folder and the name of the database: a
        // bad Ano shows only as a path that is not there, so say which key
        // is at fault.
        QStringList problemas;
        QStringList lidos;
        // Both the program folder's tavo.ini and the one CaminhoTavoIni names are checked;
        // comparing absolute paths keeps one file that is both from being reported twice.
        for (const QString& arquivo : {LocalizaArquivo(PastaPrograma(), QStringLiteral("tavo.ini")), CaminhoTavoIni()}) {
            const QString absoluto = QFileInfo(arquivo).absoluteFilePath();
            if (lidos.contains(absoluto)) continue;
            lidos << absoluto;
            const QString problema = ProblemaAnoTavoIni(arquivo);
            if (!problema.isEmpty()) problemas << problema;
        }
        // No year problem found: the server's error is rethrown unchanged.
        if (problemas.isEmpty()) throw;
        // The problems follow the server text after a blank line, one per line, with the SQL code
        // kept.
        throw ErroBanco(e.texto() + QStringLiteral("\r\r") + problemas.join(QStringLiteral("\r")), e.codigoSql());
    }
}

bool DM::Conectada() const { return Conexao_.conectada(); }

void DM::Abre(Tabela& tabela, const QString& sql, const QVariantList& parametros) {
    if (!Conexao_.conectada()) Conecta();
    // comando is set before the query runs, so the table records the statement even when the query
    // throws.
    tabela.comando = sql;
    Conexao_.consulta(sql, tabela, parametros);
}

void DM::AbreContinua(Tabela& tabela, const QString& sql, const QVariantList& parametros) {
    if (!Conexao_.conectada()) Conecta();
    tabela.comando = sql;
    Conexao_.consultaContinua(sql, tabela, parametros);
}

int DM::Executa(const QString& sql, const QVariantList& parametros) {
    if (!Conexao_.conectada()) Conecta();
    return Conexao_.executa(sql, parametros);
}

// Any std::exception, ErroBanco included, is swallowed after the message, so callers cannot tell a
// failed save from a successful one.
void DM::GravaSQL(const QString& sql, const QVariantList& parametros) {
    try {
        Executa(sql, parametros);
    } catch (const std::exception&) {
        m_mensagens.mostra(QStringLiteral("Atenção"),
                           QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"), Icone::Erro);
    }
}

void DM::VerificaBloqueio(const QString& textoErro) {
    // A connection of its own: the main one may be the one that failed.
    Conexao sonda;
    Tabela bloqueio(QStringLiteral("Bloqueio"));
    try {
        // The probe reads the year from the settings file the paths use.
        sonda.conecta(configuracao(nomeBanco(CaminhoTavoIni())));
        sonda.consulta(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"), bloqueio);
    } catch (...) {
        sonda.desconecta();
        throw;
    }
    // An empty CADCLI counts as not locked and gets the plain error message.
    const bool vazio = bloqueio.vazia();
    const QString bloq = vazio ? QString() : bloqueio[QStringLiteral("BLOQBANCO")].texto();
    // Only the exact value "S" marks the database as locked.
    if (bloq == QLatin1String("S")) {
        m_mensagens.mostra(
            QStringLiteral("Erro"),
            QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                           "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                bloqueio[QStringLiteral("BLOQNOME")].texto() + QStringLiteral("\r") +
                QStringLiteral("Mensagem do usuário: ") + bloqueio[QStringLiteral("BLOQMSG")].texto() +
                QStringLiteral("\r\r") + QStringLiteral("Erro:") + textoErro,
            Icone::Erro);
    } else {
        m_mensagens.mostra(QStringLiteral("Erro"), textoErro, Icone::Erro);
    }
    sonda.desconecta();
}

void DM::AbreCliente() { Abre(CdsCliente, QStringLiteral("select * from cadcli")); }
