/*
 * Builds the account codes of a monthly run from DESCON rows and keeps them in two hashes and one
 * table. CarregaCodigosCTB clears the CodigosCTB state held by the Gerador and reads every
 * account. It stores each code in the all-accounts hash, and only rows of the run's entity also go
 * into the entity hash and the table, which is then saved as XML. busca and codigo read these
 * hashes by trimmed account number, so they find codes only after a load.
 */
#include "monthly/CodigosCTB.h"

#include "engine/Gerador.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"

namespace {

// Both hashes use this key, so " 12" and "12" reach the same code.
QString chave(const QString& conta) { return conta.trimmed(); }

}  // namespace

QString MontaCodigoCTB(const QString& banco, const QString& agencia, const QString& contac, const QString& tipoConta,
                       const QString& tipoAplicacao, const QString& nroSeqAplicacao) {
    Q_UNUSED(agencia);  // two agencies of one bank account give one code
    // Each part keeps only its digits, e.g. banco "001", contac "12.345-6", tipoConta "01" and two
    // blank parts give "00112345601".
    return SoNumeros(banco) + SoNumeros(contac) + SoNumeros(tipoConta) + SoNumeros(tipoAplicacao) +
           SoNumeros(nroSeqAplicacao);
}

QString ColunasContaBancaria(const QString& alias) {
    const QString a = alias;
    // Rows whose Balco starts with 3114 get type '02' and their TipoAplicMG (or ''); all others
    // get '01' and ''. NroSeqAplicacao is '' for every row.
    return a + QStringLiteral(".Banco, ") + a + QStringLiteral(".Agencia, ") + a + QStringLiteral(".ContaC, ") +
           QStringLiteral("CASE ") + QStringLiteral("  WHEN ") + a + QStringLiteral(".Balco LIKE '3114%' THEN '02' ") +
           QStringLiteral("ELSE '01' ") + QStringLiteral("END AS TipoConta, ") + QStringLiteral("CASE   ") +
           QStringLiteral("  WHEN ") + a + QStringLiteral(".Balco LIKE '3114%' THEN Coalesce( ") + a +
           QStringLiteral(".TipoAplicMG,'') ") + QStringLiteral(" ELSE '' ") + QStringLiteral("END AS TipoAplicacao, ") +
           QStringLiteral("'' AS NroSeqAplicacao, ");
}

CodigosCTB::CodigosCTB() {
    m_tabela.defineCampos({{QStringLiteral("Conta"), TipoCampo::Texto, 12}, {QStringLiteral("Codigo"), TipoCampo::Texto, 20}});
    m_tabela.abre();
}

void CodigosCTB::limpa() {
    m_tabela.limpa();
    // The table is reopened after clearing, as in the constructor, so acrescenta can append to it.
    m_tabela.abre();
    m_entidade.clear();
    m_todas.clear();
}

void CodigosCTB::acrescenta(const QString& conta, const QString& codigo, bool daEntidade) {
    // A repeated account replaces its earlier hash entry, so the last row read wins, while the
    // table gains one row per call.
    m_todas.insert(chave(conta), codigo);
    if (!daEntidade) return;
    m_entidade.insert(chave(conta), codigo);
    m_tabela.acrescenta({conta, codigo});
}

QString CodigosCTB::busca(const QString& conta) const {
    const QString codigo = m_entidade.value(chave(conta));
    // A missing or blank code reads as "0".
    return EstaVazio(codigo) ? QStringLiteral("0") : codigo;
}

QString CodigosCTB::codigo(const QString& conta) const {
    if (conta.isEmpty()) return {};
    return m_todas.value(chave(conta));
}

QString CodigosCTB::Arquivo() {
    return CaminhoNativo(RetornaCaminho(QStringLiteral("D")) + QStringLiteral("CHAVE_CODCTB.XML"));
}

void CarregaCodigosCTB(Gerador& g) {
    CodigosCTB& codigos = g.Estado<CodigosCTB>();
    codigos.limpa();
    // Every account is read: a transfer may name another entity's account,
    // whose code the transfer lines still need.
    Tabela& q = g.AbreConsulta(QStringLiteral("SELECT d.Conta, ") + ColunasContaBancaria(QStringLiteral("d")) +
                                   QStringLiteral("d.Empresa FROM DesCon d ORDER BY d.Conta"),
                               g.dm.CdsAux8);
    for (; !q.fim(); q.proximo()) {
        const QString codigo = MontaCodigoCTB(q[QStringLiteral("BANCO")].texto(), q[QStringLiteral("AGENCIA")].texto(),
                                              q[QStringLiteral("CONTAC")].texto(), q[QStringLiteral("TIPOCONTA")].texto(),
                                              q[QStringLiteral("TIPOAPLICACAO")].texto(),
                                              q[QStringLiteral("NROSEQAPLICACAO")].texto());
        // A row with a null EMPRESA never counts as the entity's.
        const bool daEntidade = !q[QStringLiteral("EMPRESA")].nulo() &&
                                q[QStringLiteral("EMPRESA")].inteiro() == g.Contexto.CodEntidade;
        codigos.acrescenta(q[QStringLiteral("CONTA")].texto(), codigo, daEntidade);
    }
    g.dm.CdsAux8.fecha();
    // The table is rewound to its first row before it is written out.
    codigos.m_tabela.primeiro();
    // written to a temporary name and renamed: a failed save leaves the last one whole
    codigos.m_tabela.salvaXml(CodigosCTB::Arquivo());
}

QString BuscaCodigoCTB(const Gerador& g, const QString& conta) { return g.Estado<CodigosCTB>().busca(conta); }

QString CodigoContaBancaria(const Gerador& g, const QString& conta) { return g.Estado<CodigosCTB>().codigo(conta); }
