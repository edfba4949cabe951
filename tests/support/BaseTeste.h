#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

#include "foundation/Firebird.h"

class Tabela;

// Test databases. A template is built from db/schema (and db/demo when
// asked) once per test program; each test copies it to a fresh file, so
// tests never see each other's rows.

// Path of the template database (built on first call).
QString ModeloBancoTeste(bool comDemo = false);

// Connection settings for a test database file on the embedded engine,
// with the configured credentials.
ConfigConexao ConfigBancoTeste(const QString& arquivo);

// A fresh database in a temporary folder.
class BancoTeste {
public:
    explicit BancoTeste(bool comDemo = false);
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    const QString& arquivo() const { return m_arquivo; }
    ConfigConexao config() const { return ConfigBancoTeste(m_arquivo); }

    // A connection of the test's own, made on first use.
    Conexao& conexao();
    int executa(const QString& sql, const QVariantList& parametros = {});
    void consulta(const QString& sql, Tabela& destino, const QVariantList& parametros = {});
    void desconecta();

private:
    QTemporaryDir m_pasta;
    QString m_arquivo;
    std::unique_ptr<Conexao> m_conexao;
};

// A whole local installation in a temporary folder, so that the data module
// and the path codes work as in the field:
//   <pasta>/TAVO.INI              [TAVO] Ano=<ano>, Servidor=, Caminho_Base_Dados=<pasta>
//   <pasta>/ARQ<ano>/TAVO<ano>.FDB a copy of the template
// and the program's folder set to <pasta> until the object goes away.
class InstalacaoTeste {
public:
    explicit InstalacaoTeste(int ano = 2024, bool comDemo = false);
    ~InstalacaoTeste();
    InstalacaoTeste(const InstalacaoTeste&) = delete;
    InstalacaoTeste& operator=(const InstalacaoTeste&) = delete;

    const QString& pasta() const { return m_pasta; }  // ends in '/'
    int ano() const { return m_ano; }
    QString arquivoIni() const { return m_pasta + QStringLiteral("TAVO.INI"); }
    QString pastaAno() const;                         // <pasta>/ARQ<ano>/
    QString arquivoBanco() const;                     // <pasta>/ARQ<ano>/TAVO<ano>.FDB
    ConfigConexao config() const { return ConfigBancoTeste(arquivoBanco()); }

    // Sets one key of TAVO.INI (other keys are kept).
    void gravaIni(const QString& secao, const QString& chave, const QString& valor);

    Conexao& conexao();
    int executa(const QString& sql, const QVariantList& parametros = {});
    void consulta(const QString& sql, Tabela& destino, const QVariantList& parametros = {});
    void desconecta();

private:
    QTemporaryDir m_dir;
    QString m_pasta;
    int m_ano;
    std::unique_ptr<Conexao> m_conexao;
};
