/*
 * Builds the test databases and the installations that hold them. A template file for each value
 * of comDemo is made by CriaBase once per test program in a static temporary folder, and each
 * BancoTeste or InstalacaoTeste copies that template into a temporary folder of its own. When
 * GERADORCSV_TESTE_SERVIDOR_BANCO is set, database names take the form "server:path" with Wine's
 * Z: drive dropped; otherwise they are the plain file path. Both classes open their connection on
 * first use and again after desconecta. InstalacaoTeste also writes a TAVO.INI and sets the
 * program's folder until it is destroyed.
 */
#include "BaseTeste.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <stdexcept>

#include "foundation/Caminhos.h"
#include "foundation/CriaBase.h"
#include "foundation/Ini.h"

namespace {

// A Firebird server in place of the embedded engine, named by
// GERADORCSV_TESTE_SERVIDOR_BANCO ("host/port"): the Windows tests under Wine
// have no embedded engine. The server sees each file by the same path, less
// Wine's Z: drive (the Linux root), so the temporary folder must be on Z:.
QString servidorBanco() { return qEnvironmentVariable("GERADORCSV_TESTE_SERVIDOR_BANCO"); }

// Drops a leading "Z:" or "z:" only, after turning separators to '/': "Z:/tmp/a.fdb" becomes
// "/tmp/a.fdb", while "C:/a.fdb" or "/tmp/a.fdb" come back unchanged.
QString caminhoNoServidor(const QString& arquivo) {
    QString r = QDir::fromNativeSeparators(arquivo);
    if (r.size() >= 2 && r.at(1) == QLatin1Char(':') && r.at(0).toUpper() == QLatin1Char('Z')) r.remove(0, 2);
    return r;
}

// With the variable at "localhost/3050", "Z:/tmp/m.fdb" gives "localhost/3050:/tmp/m.fdb"; with it
// unset, the path is returned as given.
QString nomeBanco(const QString& arquivo) {
    const QString servidor = servidorBanco();
    return servidor.isEmpty() ? arquivo : servidor + QLatin1Char(':') + caminhoNoServidor(arquivo);
}

// The old file is removed first because QFile::copy fails when the destination exists; a failed
// copy throws. The copy then gets read and write for owner and group and nothing for others.
void copiaModelo(const QString& modelo, const QString& destino) {
    QFile::remove(destino);
    if (!QFile::copy(modelo, destino))
        throw std::runtime_error(("não foi possível copiar o banco modelo para " + destino).toStdString());
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

}  // namespace

QString ModeloBancoTeste(bool comDemo) {
    // Lives until the program ends; its folder goes with it.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/modelo-banco-XXXXXX"));
    // Keyed by comDemo, so a program builds at most two templates, and later calls return the
    // cached path without touching the database.
    static QMap<bool, QString> prontos;
    if (prontos.contains(comDemo)) return prontos.value(comDemo);
    if (!pasta.isValid()) throw std::runtime_error("pasta temporária indisponível");
    const QString arquivo = pasta.filePath(comDemo ? QStringLiteral("modelo-demo.fdb") : QStringLiteral("modelo.fdb"));
    CriaBase(nomeBanco(arquivo), comDemo, QStringLiteral(GERADOR_FONTE_DB));
    prontos.insert(comDemo, arquivo);
    return arquivo;
}

// Credentials are read again on every call.
ConfigConexao ConfigBancoTeste(const QString& arquivo) {
    return Credenciais::le().conexao(nomeBanco(arquivo));
}

// ---------------------------------------------------------------------------

BancoTeste::BancoTeste(bool comDemo) : m_pasta(QDir::tempPath() + QStringLiteral("/banco-teste-XXXXXX")) {
    if (!m_pasta.isValid()) throw std::runtime_error("pasta temporária indisponível");
    m_arquivo = m_pasta.filePath(QStringLiteral("TESTE.FDB"));
    copiaModelo(ModeloBancoTeste(comDemo), m_arquivo);
}

BancoTeste::~BancoTeste() { desconecta(); }

// A dropped or closed connection is reopened here, so after desconecta() the next executa or
// consulta connects again with a fresh session.
Conexao& BancoTeste::conexao() {
    if (!m_conexao) m_conexao = std::make_unique<Conexao>();
    if (!m_conexao->conectada()) m_conexao->conecta(config());
    return *m_conexao;
}

int BancoTeste::executa(const QString& sql, const QVariantList& parametros) {
    return conexao().executa(sql, parametros);
}

void BancoTeste::consulta(const QString& sql, Tabela& destino, const QVariantList& parametros) {
    conexao().consulta(sql, destino, parametros);
}

void BancoTeste::desconecta() {
    // The Conexao object is kept and reused by the next conexao() call.
    if (m_conexao) m_conexao->desconecta();
}

// ---------------------------------------------------------------------------

InstalacaoTeste::InstalacaoTeste(int ano, bool comDemo)
    : m_dir(QDir::tempPath() + QStringLiteral("/instalacao-teste-XXXXXX")), m_ano(ano) {
    if (!m_dir.isValid()) throw std::runtime_error("pasta temporária indisponível");
    // The trailing '/' lets pastaAno, arquivoIni and the INI's paths be built by plain
    // concatenation.
    m_pasta = m_dir.path() + QLatin1Char('/');

    QFile ini(arquivoIni());
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível gravar o TAVO.INI de teste");
    const QString servidor = servidorBanco();
    // Embedded engine: Servidor stays empty. Server: %2 is the server name, %3 the folder as the
    // server sees it, with Z: dropped, and %4 the local folder. Lines end in CR LF.
    if (servidor.isEmpty())
        ini.write(QStringLiteral("[TAVO]\r\nAno=%1\r\nServidor=\r\nCaminho_Base_Dados=%2\r\n").arg(ano).arg(m_pasta).toUtf8());
    else
        ini.write(QStringLiteral("[TAVO]\r\nAno=%1\r\nServidor=%2\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%3\r\n"
                                 "Diretorio_Servidor=%4\r\n")
                      .arg(ano)
                      .arg(servidor, caminhoNoServidor(m_pasta), m_pasta)
                      .toUtf8());
    ini.close();

    // ARQ<ano> must exist before the copy, or copiaModelo throws.
    QDir().mkpath(pastaAno());
    copiaModelo(ModeloBancoTeste(comDemo), arquivoBanco());
    DefinePastaPrograma(m_pasta);
}

// Disconnects while the database file still exists, then clears the program's folder that the
// constructor set.
InstalacaoTeste::~InstalacaoTeste() {
    desconecta();
    DefinePastaPrograma(QString());
}

// For ano 2025: "<pasta>ARQ2025/", and arquivoBanco gives "<pasta>ARQ2025/TAVO2025.FDB".
QString InstalacaoTeste::pastaAno() const { return m_pasta + QStringLiteral("ARQ%1/").arg(m_ano); }

QString InstalacaoTeste::arquivoBanco() const { return pastaAno() + QStringLiteral("TAVO%1.FDB").arg(m_ano); }

// Each call reopens and saves the file, so calls can be made one after another without losing
// earlier keys.
void InstalacaoTeste::gravaIni(const QString& secao, const QString& chave, const QString& valor) {
    ArquivoIni ini(arquivoIni());
    ini.grava(secao, chave, valor);
    ini.salva();
}

Conexao& InstalacaoTeste::conexao() {
    if (!m_conexao) m_conexao = std::make_unique<Conexao>();
    if (!m_conexao->conectada()) m_conexao->conecta(config());
    return *m_conexao;
}

int InstalacaoTeste::executa(const QString& sql, const QVariantList& parametros) {
    return conexao().executa(sql, parametros);
}

void InstalacaoTeste::consulta(const QString& sql, Tabela& destino, const QVariantList& parametros) {
    conexao().consulta(sql, destino, parametros);
}

void InstalacaoTeste::desconecta() {
    if (m_conexao) m_conexao->desconecta();
}
