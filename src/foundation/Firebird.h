#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

#include "foundation/Erros.h"

class Tabela;

// Everything needed to reach one database. The user and password are
// secrets: never log or print them.
struct ConfigConexao {
    QString banco;                  // "path" (embedded engine) or "host:path" (server)
    QString usuario;
    QString senha;
    QString charset = "WIN1252";    // connection character set
    QString role;
    QString biblioteca;             // client library file; empty: the platform default
};

// Thin layer over the Firebird client's own C++ interface. The client
// library is loaded at run time on first use; when it cannot be loaded,
// ErroBiblioteca is raised. Every database error is an ErroBanco carrying
// the server's message text.
//
// Statements take '?' placeholders bound from QVariant values (QString,
// integers, double, QDate, QTime, QDateTime, bool, null QVariant).
//
// Transactions: read committed, waiting on locks. Without an explicit
// inicia(), each call runs in its own transaction, committed at its end
// (rolled back when it fails).
class Conexao {
public:
    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Default client library file of the platform (libfbclient.so.2).
    static QString bibliotecaPadrao();
    // Loads the client library; false (with the reason) when it cannot.
    static bool carregaBiblioteca(const QString& arquivo, QString* erro = nullptr);

    void conecta(const ConfigConexao& config);
    void desconecta();
    bool conectada() const;

    // Creates a new database (page size 8192, default character set
    // WIN1252) and leaves this connection attached to it.
    void criaBanco(const ConfigConexao& config);

    void inicia();
    // Starts a transaction that reserves the tables for protected write:
    // another transaction reserving one of them waits until this one ends,
    // so check-then-write sequences on them cannot interleave. A wait of more
    // than a minute for a table becomes an ErroBanco.
    void inicia(const QStringList& tabelasReservadas);
    void confirma();
    void desfaz();
    bool emTransacao() const;

    // Runs a select and fills the table: the columns from the result's
    // metadata (names as the server gives them, CHAR kept with its trailing
    // blanks), then the rows; the table is left open on its first row.
    void consulta(const QString& sql, Tabela& destino, const QVariantList& parametros = {});
    // The same, but only the execution happens here (its errors are raised
    // at once): the rows are fetched on another thread while the table is
    // already read (Tabela::carregaEmSegundoPlano). Any other use of the
    // connection waits until that fetch has ended.
    void consultaContinua(const QString& sql, Tabela& destino, const QVariantList& parametros = {});
    // Executes a select and fetches its rows without reading them: the
    // database's own share of a query, the floor benchmarks compare with.
    // Returns the rows; *bytes gets the size of their data.
    int busca(const QString& sql, const QVariantList& parametros = {}, qint64* bytes = nullptr);
    // Runs a statement without result; returns the rows it affected.
    int executa(const QString& sql, const QVariantList& parametros = {});
    // Prepares the statement once and runs it `vezes` times, with the
    // parameters parametros(i) gives; depois(i, rows affected) after each.
    void executaCada(const QString& sql, int vezes, const std::function<QVariantList(int)>& parametros,
                     const std::function<void(int, int)>& depois);
    // Runs a script of statements separated by ';' (SET TERM changes the
    // terminator), each committed; comments (-- and /* */) are skipped.
    void executaScript(const QString& script);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
