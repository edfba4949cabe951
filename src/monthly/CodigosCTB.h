#pragma once
// The bank-account code that names a bank account in the monthly files, and
// the table of those codes, built once per monthly run and looked up by the
// internal account number (DESCON.CONTA).
#include <QHash>
#include <QString>

#include "foundation/Tabela.h"

class Gerador;

// Digits of bank, account number, account type, application type and
// sequence, joined without separator. The agency is not part of the code.
QString MontaCodigoCTB(const QString& banco, const QString& agencia, const QString& contac, const QString& tipoConta,
                       const QString& tipoAplicacao, const QString& nroSeqAplicacao);

// Select-list fragment of the six account parts (Banco, Agencia, ContaC,
// TipoConta, TipoAplicacao, NroSeqAplicacao) of a DESCON alias; it ends in
// ", " so the caller's next column follows it.
QString ColunasContaBancaria(const QString& alias);

class CodigosCTB {
public:
    CodigosCTB();

    // Code of an account of the run's entity; "0" when the account is not
    // one of the entity's (or its code is blank).
    QString busca(const QString& conta) const;
    // Code of any account of the database; "" when it does not exist or
    // when the account number is empty.
    QString codigo(const QString& conta) const;

    // Conta / Codigo of the entity's accounts, as CHAVE_CODCTB.XML holds them.
    const Tabela& tabela() const { return m_tabela; }
    // CHAVE_CODCTB.XML in the year's data folder, beside the validation log.
    static QString Arquivo();

private:
    friend void CarregaCodigosCTB(Gerador& g);
    void limpa();
    void acrescenta(const QString& conta, const QString& codigo, bool daEntidade);

    Tabela m_tabela{QStringLiteral("CdsCodCtb")};
    QHash<QString, QString> m_entidade;  // the run's entity
    QHash<QString, QString> m_todas;     // every account of the database
};

// Rebuilds the table of the run's entity (g.Contexto.CodEntidade) and saves
// it as CHAVE_CODCTB.XML (written under a temporary name, then renamed).
void CarregaCodigosCTB(Gerador& g);
// The entity's account code, "0" when absent (payment documents).
QString BuscaCodigoCTB(const Gerador& g, const QString& conta);
// Code of any account by its number, "" when unknown (transfer counterparts).
QString CodigoContaBancaria(const Gerador& g, const QString& conta);
