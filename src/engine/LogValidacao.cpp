/*
 * Keeps a run's validation log in a Tabela with fixed columns. It adds rows stamped with date and
 * time, saves and reloads the log as XML, and filters it for the log tab. recria resets the table
 * to an empty, unfiltered state with those columns, and carrega runs it before reading.
 */
#include "engine/LogValidacao.h"

#include <QDateTime>

#include "foundation/Caminhos.h"

LogValidacao::LogValidacao() { recria(); }

QList<DefCampo> LogValidacao::Campos() {
    return {{QStringLiteral("STATUS"), TipoCampo::Texto, 11},
            {QStringLiteral("ARQUIVO"), TipoCampo::Texto, 50},
            {QStringLiteral("TIPOARQUIVO"), TipoCampo::Texto, 150},
            {QStringLiteral("REGISTRO"), TipoCampo::Inteiro},
            {QStringLiteral("DESCRICAO"), TipoCampo::Texto, 5000},
            {QStringLiteral("RESOLVER"), TipoCampo::Texto, 5000},
            {QStringLiteral("DATA"), TipoCampo::Data},
            {QStringLiteral("HORA"), TipoCampo::Hora}};
}

void LogValidacao::recria() {
    m_tabela.fecha();
    m_tabela.ativaFiltro(false);
    m_tabela.defineFiltro(QString());
    m_tabela.limpaIndices();
    m_tabela.defineCamposIndice(QString());
    m_tabela.defineCampos(Campos());
    // a run logs the same few texts over and over: rows packed, each
    // distinct text kept once
    m_tabela.defineCompacta(true);
    m_tabela.defineTextosUnicos(true);
    m_tabela.abre();
}

void LogValidacao::acrescenta(const EntradaLog& e, const QDateTime& quando) {
    const QTime hora = quando.time();
    // Milliseconds are dropped; the stored time keeps only hours, minutes and seconds.
    m_tabela.insere({e.status, e.arquivo, e.tipoArquivo, qint64(e.registro), e.descricao, e.resolver, quando.date(),
                     QTime(hora.hour(), hora.minute(), hora.second())});
}

QString LogValidacao::Arquivo() { return CaminhoNativo(RetornaCaminho(QStringLiteral("D")) + QStringLiteral("LOG_ERROS.XML")); }

void LogValidacao::salva(const QString& caminho) const { m_tabela.salvaXml(caminho); }

void LogValidacao::salvaCom(const QString& caminho, const EntradaLog& extra, const QDateTime& quando) const {
    // the entry goes after the others without a copy of them
    LogValidacao mais;
    mais.acrescenta(extra, quando);
    m_tabela.salvaXml(caminho, &mais.m_tabela);
}

void LogValidacao::carrega(const QString& caminho) {
    recria();
    m_tabela.carregaXml(caminho);
    m_tabela.abre();
}

QString LogValidacao::TextoFiltro(const QString& status, const QString& arquivo) {
    QString parteStatus;
    if (status == QStringLiteral("Erros"))
        parteStatus = QStringLiteral("(STATUS = 'ERRO') ");
    else if (status == QStringLiteral("Advertências"))
        parteStatus = QStringLiteral("(STATUS = 'ADVERTENCIA') ");
    if (arquivo == QStringLiteral("TODOS")) return parteStatus;
    QString citado = arquivo;
    // Single quotes are doubled, so O'X becomes 'O''X' inside the filter.
    citado.replace(QLatin1Char('\''), QStringLiteral("''"));
    citado = QLatin1Char('\'') + citado + QLatin1Char('\'');
    if (parteStatus.isEmpty()) return QStringLiteral(" (ARQUIVO = ") + citado + QStringLiteral(") ");
    return parteStatus + QStringLiteral(" and (ARQUIVO = ") + citado + QStringLiteral(") ");
}

void LogValidacao::aplicaFiltro(const QString& status, const QString& arquivo) {
    // The filter is off while its text changes and on again afterwards, and then the cursor moves
    // to the first row.
    m_tabela.ativaFiltro(false);
    m_tabela.defineFiltro(TextoFiltro(status, arquivo));
    m_tabela.ativaFiltro(true);
    m_tabela.primeiro();
}
