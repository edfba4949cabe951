#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the core raises; the text is what the user sees.
class Erro : public std::exception {
public:
    explicit Erro(QString texto) : m_texto(std::move(texto)), m_utf8(m_texto.toUtf8()) {}
    const QString& texto() const noexcept { return m_texto; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_texto;
    QByteArray m_utf8;
};

// A text that should have been a number or a date.
class ErroConversao : public Erro { using Erro::Erro; };

// Raised by the database layer with the server's message text.
class ErroBanco : public Erro {
public:
    explicit ErroBanco(QString texto, int codigoSql = 0) : Erro(std::move(texto)), m_codigoSql(codigoSql) {}
    int codigoSql() const noexcept { return m_codigoSql; }

private:
    int m_codigoSql;
};

// The database client library could not be loaded.
class ErroBiblioteca : public ErroBanco { using ErroBanco::ErroBanco; };

// A file or folder could not be created, read or written.
class ErroArquivo : public Erro { using Erro::Erro; };
