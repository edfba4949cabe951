#pragma once
#include <QString>

#include "engine/Observador.h"
#include "foundation/Tabela.h"

// The validation log of a run: one row per problem found.
class LogValidacao {
public:
    LogValidacao();
    static QList<DefCampo> Campos();

    Tabela& tabela() { return m_tabela; }
    const Tabela& tabela() const { return m_tabela; }

    void recria();  // empty, filter off
    void acrescenta(const EntradaLog& entrada, const QDateTime& quando);
    int total() const { return m_tabela.totalLinhas(); }

    // LOG_ERROS.XML in the year's data folder.
    static QString Arquivo();
    void salva(const QString& caminho) const;
    // Saves the log with one more entry at its end; the log itself stays
    // as it is.
    void salvaCom(const QString& caminho, const EntradaLog& extra, const QDateTime& quando) const;
    void carrega(const QString& caminho);

    // Filter text of the two combo boxes of the log tab.
    static QString TextoFiltro(const QString& status, const QString& arquivo);
    void aplicaFiltro(const QString& status, const QString& arquivo);

private:
    Tabela m_tabela{QStringLiteral("CdsLog")};
};
