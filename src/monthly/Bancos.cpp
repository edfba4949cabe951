// Bank accounts (CTB: accounts, balances by source, movements, revenue by
// rubric) and cash (CAIXA) of the monthly follow-up.
#include <QDate>

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/CodigosCTB.h"
#include "monthly/Mensal.h"

namespace {

// Account line, one per bank account of the entity; the layout declaration gives it the key
// codCTB.
const Registro kCtb10 = {
    {"tipoRegistro", "TF", 2}, {"codCTB", "ST", 20}, {"codOrgao", "TF", 2}, {"banco", "TF", 3},
    {"agencia", "ST", 6}, {"digitoVerificadorAgencia", "ST", 2}, {"contaBancaria", "ST", 12},
    {"digitoVerificadorContaBancaria", "ST", 2}, {"tipoConta", "TF", 2}, {"tipoAplicacao", "ST", 2},
    {"nroSeqAplicacao", "ST", 2}, {"desContaBancaria", "ST", 50}, {"contaConvenio", "TF", 1},
    {"nroConvenio", "ST", 30}, {"dataAssinaturaConvenio", "ST", 8}};

// Balance line of an account for one source, with the month's opening and closing balance.
const Registro kCtb20 = {{"tipoRegistro", "TF", 2}, {"codOrgao", "TF", 2}, {"codCTB", "ST", 20},
                         {"codFonteRecursos", "TF", 3}, {"vlSaldoInicialFonte", "VL", 14},
                         {"vlSaldoFinalFonte", "VL", 14}};

// Movement line; codReduzidoMov is the running number that links it to its "22" lines.
const Registro kCtb21 = {{"tipoRegistro", "TF", 2}, {"codCTB", "ST", 20}, {"codFonteRecursos", "TF", 3},
                         {"codReduzidoMov", "ST", 20}, {"tipoMovimentacao", "TF", 1}, {"tipoEntrSaida", "TF", 2},
                         {"valorEntrSaida", "VL", 14}, {"codCTBTransf", "ST", 20}, {"codFonteCTBTransf", "ST", 3}};

// Revenue line of a receipt, linked through codReduzidoMov.
const Registro kCtb22 = {{"tipoRegistro", "TF", 2}, {"codReduzidoMov", "ST", 20}, {"eDeducaoDeReceita", "TF", 1},
                         {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "ST", 8},
                         {"vlrReceitaCont", "VL", 14}};

// Balance line of a cash account.
const Registro kCaixa10 = {{"tipoRegistro", "TF", 2}, {"codOrgao", "TF", 2}, {"vlSaldoInicial", "VL", 14},
                           {"vlSaldoFinal", "VL", 14}};

// Cash movement line; codReduzido here carries the running number of the movement.
const Registro kCaixa11 = {{"tipoRegistro", "TF", 2}, {"codReduzido", "ST", 15}, {"tipoMovimentacao", "ST", 1},
                           {"tipoEntrSaida", "ST", 2}, {"descrMovimentacao", "ST", 50}, {"valorEntrSaida", "VL", 14},
                           {"codCTBTransf", "ST", 20}, {"codFonteCTBTransf", "ST", 3}};

// Revenue line of a cash receipt, linked to its "11" line through the running number.
const Registro kCaixa12 = {{"tipoRegistro", "TF", 2}, {"codReduzido", "SF", 15}, {"eDeducaoDeReceita", "ST", 1},
                           {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "TF", 8},
                           {"vlrReceitaCont", "VL2", 14}};

// Records "10", "20" and "21" are declared with FormaLinha::DoArquivo and their key fields. The
// last list pairs the "21" field valorEntrSaida with the "22" field vlrReceitaCont through
// codReduzidoMov, in line with AcompMens_CTB, which gives a receipt only the revenue it brought
// in.
const DeclaraLayout kLayoutCTB(TipoGeracao::Mensal, "CTB",
                               {{"10", &kCtb10, FormaLinha::DoArquivo, "codCTB"},
                                {"20", &kCtb20, FormaLinha::DoArquivo, "codCTB,codFonteRecursos"},
                                {"21", &kCtb21, FormaLinha::DoArquivo, "codReduzidoMov"},
                                {"22", &kCtb22}},
                               false, {{"21", "valorEntrSaida", "22", "vlrReceitaCont", "codReduzidoMov", true}});
// The CAIXA layout has three record types and no keys.
const DeclaraLayout kLayoutCAIXA(TipoGeracao::Mensal, "CAIXA",
                                 {{"10", &kCaixa10}, {"11", &kCaixa11}, {"12", &kCaixa12}});

// The place where the user can fill in missing account data; it is passed with every account
// error.
const QString kResolverConta = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO.");

// The account parts a bank account's lines are picked by (the agency is not one).
const QStringList kPartesConta = {QStringLiteral("BANCO"), QStringLiteral("CONTAC"), QStringLiteral("TIPOCONTA"),
                                  QStringLiteral("TIPOAPLICACAO"), QStringLiteral("NROSEQAPLICACAO")};
// Adding the source means movements and revenue are picked per account and source, matching the
// rows of the balance query.
const QStringList kPartesFonte = kPartesConta + QStringList{QStringLiteral("FONTERECURSO")};

// Reference month of the run; the dates are the program's own and go into
// the statements as literals.
struct Periodo {
    QDate inicio;  // first day of the month
    QDate fim;     // last day of the month
    // Quotes a date in yyyy-MM-dd form, so it can be pasted into a statement as a literal.
    QString de(const QDate& d) const { return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\''); }
    QString ini() const { return de(inicio); }
    QString fin() const { return de(fim); }
    QString primeiroDoAno() const { return de(QDate(inicio.year(), 1, 1)); }
    // The column falls in the month.
    QString noMes(const QString& coluna) const {
        // BETWEEN includes both the first and the last day of the month.
        return QLatin1Char(' ') + coluna + QStringLiteral(" BETWEEN ") + ini() + QStringLiteral(" AND ") + fin() + QLatin1Char(' ');
    }
    bool janeiro() const { return inicio.month() == 1; }
};

// Builds the run's month from the exercise year and the reference month.
Periodo periodo(const Gerador& g) {
    Periodo p;
    p.inicio = QDate(g.Contexto.Exercicio.trimmed().toInt(), g.Contexto.MesReferencia.toInt(), 1);
    // An exercise or month that does not form a valid date (such as month 13, or a non-number that
    // toInt turns into 0) throws Erro. No statement is built in that case.
    if (!p.inicio.isValid())
        throw Erro(QStringLiteral("Exercício ou mês de referência inválido: ") + g.Contexto.Exercicio +
                   QLatin1Char('/') + g.Contexto.MesReferencia);
    // Moving one month forward and one day back gives the month's last day. For February of a leap
    // year, the 1st of March less one day is the 29th.
    p.fim = p.inicio.addMonths(1).addDays(-1);
    return p;
}

// Every parameter of these statements is the run's entity.
Tabela& abre(Gerador& g, const QString& sql, Tabela& destino) {
    // Passes as many copies of the entity code as the statement has '?', so a statement built here
    // must not contain a '?' anywhere but in its placeholders.
    return g.AbreConsulta(sql, destino, QVariantList(sql.count(QLatin1Char('?')), g.Contexto.CodEntidade));
}

// The values of the given columns, in the given order, as text. The order must match the column
// list the detail index was built with.
QStringList chave(const Linha& l, const QStringList& campos) {
    QStringList r;
    for (const QString& c : campos) r << l[c].texto();
    return r;
}

// Unlike kPartesConta, the account code also includes the agency.
QString codigoDaLinha(const Linha& l) {
    return MontaCodigoCTB(l[QStringLiteral("BANCO")].texto(), l[QStringLiteral("AGENCIA")].texto(),
                          l[QStringLiteral("CONTAC")].texto(), l[QStringLiteral("TIPOCONTA")].texto(),
                          l[QStringLiteral("TIPOAPLICACAO")].texto(), l[QStringLiteral("NROSEQAPLICACAO")].texto());
}

// Money with two decimals, formatted from the field's real value.
QString valor2(const Campo& c) { return FormataValor(2, c.real()); }

// ------------------------------------------------------------------ CTB

const QString kNaoCaixa = QStringLiteral(" NOT IN (SELECT Conta FROM DesCon WHERE Balco LIKE '3111%') ");

// One row per distinct bank account of the entity (cash accounts excluded). The name comes from
// the lowest-numbered DesCon row of the same bank, agency and account whose kind matches. Balco
// starting with 3114 counts as '02' and anything else as '01'. IS NOT DISTINCT FROM lets null
// parts match each other. The statement has one placeholder.
QString sqlContas() {
    return QStringLiteral("WITH TabConta AS ( SELECT DISTINCT ") + ColunasContaBancaria(QStringLiteral("d")) +
           QStringLiteral("d.Empresa FROM DesCon d WHERE d.Balco NOT LIKE '3111%' AND d.Empresa = ? ) "
                          "SELECT a.Banco, a.Agencia, a.ContaC, a.TipoConta, a.TipoAplicacao, a.NroSeqAplicacao, "
                          "( SELECT FIRST 1 n.Nome_Completo FROM DesCon n WHERE n.Empresa = a.Empresa AND "
                          "n.Banco IS NOT DISTINCT FROM a.Banco AND n.Agencia IS NOT DISTINCT FROM a.Agencia AND "
                          "n.ContaC IS NOT DISTINCT FROM a.ContaC AND "
                          "CASE WHEN n.Balco LIKE '3114%' THEN '02' ELSE '01' END = a.TipoConta ORDER BY n.Conta ) "
                          "AS Nome_Completo FROM TabConta a "
                          "ORDER BY a.Banco, a.Agencia, a.ContaC, a.TipoConta, a.TipoAplicacao");
}

// Balances by account and source of the entity's bank accounts (another
// entity may keep the same bank account). January's opening balance is
// every entry up to the first of January (the opening entries); later
// months start from the year's entries up to the previous month.
QString sqlSaldosCtb(const Periodo& p) {
    // Both movement columns are cast to two decimals before they are added up, and null counts as
    // 0.
    const QString credito = QStringLiteral("COALESCE(CAST(z.Credi AS NUMERIC(14,2)),0)");
    const QString debito = QStringLiteral("COALESCE(CAST(z.Debit AS NUMERIC(14,2)),0)");
    // In January the opening balance includes the entries of the 1st. In later months it covers
    // the year from the 1st of January up to the day before the month starts.
    const QString antes = p.janeiro() ? QStringLiteral("z.DtLan <= ") + p.ini()
                                      : QStringLiteral("z.DtLan >= ") + p.primeiroDoAno() + QStringLiteral(" AND z.DtLan < ") + p.ini();
    // In January the month starts after the 1st, so the opening entries are not counted twice.
    const QString noMes = p.janeiro() ? QStringLiteral("z.DtLan > ") + p.ini() + QStringLiteral(" AND z.DtLan <= ") + p.fin()
                                      : p.noMes(QStringLiteral("z.DtLan"));
    // Each row's value is credit minus debit. In the month, rows with Cheqn 'DESCON' are left out,
    // and a row with a negative Debit also has Debit plus Credit subtracted. SaldoFinal is the
    // opening amount plus the month's amount. The grouping covers the six account columns and the
    // source.
    return QStringLiteral("SELECT ") + ColunasContaBancaria(QStringLiteral("a")) +
           QStringLiteral("a.FonGrupo||a.FonCodigo AS FonteRecurso, "
                          "SUM(COALESCE(m.Anterior,0)) AS SaldoInicial, "
                          "SUM(COALESCE(m.Anterior,0) + COALESCE(m.NoMes,0)) AS SaldoFinal "
                          "FROM DesCon a LEFT JOIN ( SELECT z.Conta, "
                          "SUM(CASE WHEN ") + antes + QStringLiteral(" THEN ") + credito + QStringLiteral(" - ") + debito +
           QStringLiteral(" ELSE 0 END) AS Anterior, SUM(CASE WHEN ") + noMes +
           QStringLiteral(" AND (z.Cheqn <> 'DESCON' OR z.Cheqn IS NULL) THEN ") + credito + QStringLiteral(" - ") + debito +
           QStringLiteral(" - CASE WHEN z.Debit < 0 THEN ") + debito + QStringLiteral(" + ") + credito +
           QStringLiteral(" ELSE 0 END ELSE 0 END) AS NoMes FROM OrdCai z WHERE z.DtLan <= ") + p.fin() +
           QStringLiteral(" GROUP BY z.Conta ) m ON m.Conta = a.Conta "
                          "WHERE a.Empresa = ? AND a.Balco NOT LIKE '3111%' GROUP BY 1,2,3,4,5,6,7 ORDER BY 1,2,3,4,5,6,7");
}

// One branch of the movement query: the account alias, its origin and
// conditions, the movement and entry/exit types, the transfer columns and
// the value.
QString ramoMovimento(const QString& alias, const QString& tipoMov, const QString& tipoEntrSaida,
                      const QString& transf, const QString& valor, const QString& origem) {
    // Every branch must give the same columns in the same order. transf must supply exactly the
    // two transfer columns, and the grouping covers every column except the value.
    return QStringLiteral("SELECT '21' AS TipoRegistro, ") + ColunasContaBancaria(alias) + alias +
           QStringLiteral(".FonGrupo||") + alias + QStringLiteral(".FonCodigo AS FonteRecurso, '") + tipoMov +
           QStringLiteral("' AS TipoMovimento, '") + tipoEntrSaida + QStringLiteral("' AS TipoEntrSaida, ") + transf +
           QStringLiteral(", ") + valor + QStringLiteral(" AS ValorEntrSaida ") + origem +
           QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 ");
}

// The month's receipts into the accounts, one row per account and revenue
// allocation: the conditions on the account and on the allocation are then
// checked once per row of this, not once per receipt. `valores` filters the
// receipts (by their sign), `valor` is what is added up.
QString receitasPorConta(const Periodo& p, const QString& valores, const QString& valor) {
    // A derived table named g with one row per account and allocation. valores goes right after
    // the date range, so it must start with AND and end with a space, or be empty to take receipts
    // of either sign.
    return QStringLiteral("(SELECT r.Conta, r.Ficha, SUM(") + valor + QStringLiteral(") AS VaRec FROM Receit r WHERE") +
           p.noMes(QStringLiteral("r.DtLan")) + valores + QStringLiteral("GROUP BY 1,2) g ");
}

// Seven branches, each with one entity placeholder; abre supplies seven copies. The branches are:
// budget receipts ("01"), receipts of the rubrics in rubricaIndireta ("04"), transfers in ("05"),
// transfers out ("06"), payments ("08", "10", "99"), extra-budgetary deposits ("99") and their
// reversals ("10").
QString sqlMovimentosCtb(const Periodo& p) {
    // Typed blanks, so the branches without a transfer have the same column types as those with
    // one.
    const QString semTransf = QStringLiteral("CAST('' AS VARCHAR(12)) AS ContaCtbTransf, CAST('' AS VARCHAR(5)) AS CodFonteCtbTransf");
    // dg is the account on the other side of the transfer.
    const QString transf = QStringLiteral("CAST(dg.Conta AS VARCHAR(12)), dg.FonGrupo||dg.FonCodigo");
    // The same four prefixes as the C++ rubricaIndireta below, applied here to rd.CodRe.
    const QString rubricaIndireta = QStringLiteral("(rd.CodRe LIKE '1325%' OR rd.CodRe LIKE '1326%' OR rd.CodRe LIKE '1327%' OR rd.CodRe LIKE '1328%')");
    // The shared tail of the two extra-budgetary branches, with its own entity placeholder.
    const QString extras = QStringLiteral("LEFT JOIN DesCon dc ON (dc.Conta = g.Conta) "
                                          "LEFT JOIN RecDis rd ON rd.Ficha = g.Ficha WHERE rd.Extra = 'S' AND g.Conta") +
                           kNaoCaixa + QStringLiteral("AND rd.Empresa = ? ");
    const QString soma = QStringLiteral("r.VaRec");
    QStringList ramos;
    // Receipts of both signs are added up, so a reversal in the month reduces the "01" amount.
    ramos << ramoMovimento(QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("01"), semTransf,
                           QStringLiteral("CAST(SUM(g.VaRec) AS NUMERIC(14,2))"),
                           QStringLiteral("FROM ") + receitasPorConta(p, QString(), soma) +
                               QStringLiteral("LEFT JOIN DesCon d ON (d.Conta = g.Conta) "
                                              "LEFT JOIN RecDis rd ON rd.Ficha = g.Ficha WHERE g.Conta") + kNaoCaixa +
                               QStringLiteral("AND rd.Extra = 'N' AND NOT ") + rubricaIndireta +
                               QStringLiteral(" AND rd.Empresa = ? "));
    // Only positive receipts count here, and allocations whose Cod_Tce starts with 9 are left out.
    ramos << ramoMovimento(QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("04"), semTransf,
                           QStringLiteral("SUM(g.VaRec)"),
                           QStringLiteral("FROM ") +
                               receitasPorConta(p, QStringLiteral("AND r.VaRec > 0 "),
                                                QStringLiteral("CAST(r.VaRec AS NUMERIC(14,2))")) +
                               QStringLiteral("LEFT JOIN RecDis rd ON (rd.Ficha = g.Ficha) "
                                              "LEFT JOIN DesCon d ON (d.Conta = g.Conta) WHERE g.Conta") + kNaoCaixa +
                               QStringLiteral("AND rd.Extra = 'N' AND ") + rubricaIndireta +
                               QStringLiteral(" AND g.Ficha NOT IN (SELECT Ficha FROM RecDis WHERE Cod_Tce LIKE '9%') "
                                              "AND rd.Empresa = ? "));
    // A transfer into a non-cash account of the entity; the counterpart columns come from the
    // origin account.
    ramos << ramoMovimento(QStringLiteral("dc"), QStringLiteral("1"), QStringLiteral("05"), transf,
                           QStringLiteral("COALESCE(SUM(CAST(tr.Valor AS NUMERIC(14,2))),0)"),
                           QStringLiteral("FROM Transferencia tr LEFT JOIN DesCon dc ON (dc.Conta = tr.ContaDestino) "
                                          "LEFT JOIN DesCon dg ON (dg.Conta = tr.ContaOrigem) WHERE") +
                               p.noMes(QStringLiteral("tr.DtLan")) + QStringLiteral("AND tr.ContaDestino") + kNaoCaixa +
                               QStringLiteral("AND dc.Empresa = ? "));
    // A transfer out of a non-cash account of the entity; the counterpart is the destination
    // account.
    ramos << ramoMovimento(QStringLiteral("dc"), QStringLiteral("2"), QStringLiteral("06"), transf,
                           QStringLiteral("COALESCE(SUM(CAST(tr.Valor AS NUMERIC(14,2))),0)"),
                           QStringLiteral("FROM Transferencia tr LEFT JOIN DesCon dc ON (dc.Conta = tr.ContaOrigem) "
                                          "LEFT JOIN DesCon dg ON (dg.Conta = tr.ContaDestino) WHERE") +
                               p.noMes(QStringLiteral("tr.DtLan")) + QStringLiteral("AND tr.ContaOrigem") + kNaoCaixa +
                               QStringLiteral("AND dc.Empresa = ? "));
    // The payments in one pass, added up by account and kind before the
    // account's columns are joined: paid (08) and returned (10) payments of
    // prior-year payables (3211) or without an allocation, and the other
    // payments (99). A return is an entry of its amount, without the sign.
    const QString resto = QStringLiteral("(dd.Balco IS NULL OR dd.Balco LIKE '3211%')");
    // Tipo is 1 for a positive payment of a prior-year payable or of one without an allocation, 2
    // for a negative one, and 3 for any other positive payment. AND binds tighter than OR, so
    // negative payments are kept only when they fall under resto. For example, -200 becomes Tipo
    // 2, Valor 200, and is written as an entry ("1", "10").
    ramos << QStringLiteral("SELECT '21' AS TipoRegistro, ") + ColunasContaBancaria(QStringLiteral("dc")) +
                 QStringLiteral("dc.FonGrupo||dc.FonCodigo AS FonteRecurso, CASE k.Tipo WHEN 2 THEN '1' ELSE '2' END AS TipoMovimento, "
                                "CASE k.Tipo WHEN 1 THEN '08' WHEN 2 THEN '10' ELSE '99' END AS TipoEntrSaida, ") +
                 semTransf +
                 QStringLiteral(", COALESCE(SUM(k.Valor),0) AS ValorEntrSaida FROM (SELECT rt.Conta, CASE WHEN ") + resto +
                 QStringLiteral(" THEN CASE WHEN rt.Valor < 0 THEN 2 ELSE 1 END ELSE 3 END AS Tipo, "
                                "SUM(CAST(rt.Valor AS NUMERIC(14,2)) * CASE WHEN rt.Valor < 0 THEN -1 ELSE 1 END) AS Valor "
                                "FROM Rateio_Pagamento rt LEFT JOIN Despes dp ON (dp.PkEmp = rt.PkEmp) "
                                "LEFT JOIN DesDis dd ON (dd.Ficha = dp.Ficha) WHERE") +
                 p.noMes(QStringLiteral("rt.DtLan")) + QStringLiteral("AND rt.Empresa = ? AND (rt.Valor > 0 OR rt.Valor < 0 AND ") +
                 resto + QStringLiteral(") GROUP BY 1,2) k LEFT JOIN DesCon dc ON (dc.Conta = k.Conta) WHERE k.Conta") + kNaoCaixa +
                 QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 ");
    // Only the deposits of extra-budgetary revenue count here.
    ramos << ramoMovimento(QStringLiteral("dc"), QStringLiteral("1"), QStringLiteral("99"), semTransf,
                           QStringLiteral("CAST(SUM(g.VaRec) AS NUMERIC(14,2))"),
                           QStringLiteral("FROM ") + receitasPorConta(p, QStringLiteral("AND r.VaRec > 0 "), soma) + extras);
    // a reversed deposit leaves the account: an exit of its amount, without the sign
    ramos << ramoMovimento(QStringLiteral("dc"), QStringLiteral("2"), QStringLiteral("10"), semTransf,
                           QStringLiteral("CAST(SUM(g.VaRec)*-1 AS NUMERIC(14,2))"),
                           QStringLiteral("FROM ") + receitasPorConta(p, QStringLiteral("AND r.VaRec < 0 "), soma) + extras);
    // Sorting by all twelve grouped columns puts the rows of an account and source together, in a
    // fixed order.
    return ramos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,2,3,4,5,6,7,8,9,10,11,12");
}

// Allocations of a deduction kind, by the first two digits of the court's heading.
QString fichasDeducao(const QString& prefixo) {
    // The prefix is compared with the first two characters of Cod_Tce.
    return QStringLiteral("(SELECT RecDis.Ficha FROM RecDis WHERE SUBSTRING(RecDis.Cod_Tce FROM 1 FOR 2) = '") + prefixo +
           QStringLiteral("') ");
}

// The revenue branches of the bank and cash files: the revenue that is no
// deduction (under the file's own identifier), each deduction kind, and the
// extra-budgetary revenue.
struct RamoReceita {
    // The text written as IdentificadorDeducao for the branch.
    const char* identificador;
    // The value rd.Extra must have: "N" for budget revenue, "S" for extra-budgetary revenue.
    const char* extra;
    const char* prefixo;  // nullptr: none of the deduction kinds
};

// semDeducao is the identifier of the non-deduction branch: a blank for CTB and "00" for CAIXA.
// The branch with prefix "98" is labelled "9".
QList<RamoReceita> ramosReceita(const char* semDeducao) {
    return {{semDeducao, "N", nullptr}, {"91", "N", "91"}, {"92", "N", "92"}, {"93", "N", "93"},
            {"95", "N", "95"},          {"96", "N", "96"}, {"9", "N", "98"},  {"99", "S", "99"}};
}

// The revenue allocations a branch takes.
QString fichasDoRamo(const RamoReceita& r) {
    // With a prefix, only that kind's allocations are taken. Without one, every kind is excluded,
    // so the non-deduction branch gets the allocations whose code starts with none of the seven
    // prefixes.
    if (r.prefixo) return QStringLiteral("AND g.Ficha IN ") + fichasDeducao(QString::fromLatin1(r.prefixo));
    QString fichas;
    for (const char* prefixo : {"91", "92", "93", "95", "96", "98", "99"})
        fichas += QStringLiteral("AND g.Ficha NOT IN ") + fichasDeducao(QString::fromLatin1(prefixo));
    return fichas;
}

// Eight branches, each with one entity placeholder. The grouping covers the account, the source,
// the identifier and the rubric, and the sort puts the rubric before the identifier.
QString sqlReceitasCtb(const Periodo& p) {
    QStringList selects;
    for (const RamoReceita& r : ramosReceita(" ")) {
        // the extra-budgetary revenue goes under the "99" entry, which takes
        // the deposits only (a reversal is an exit of its own)
        const QString valores = qstrcmp(r.extra, "S") == 0 ? QStringLiteral("AND r.VaRec > 0 ") : QString();
        selects << QStringLiteral("SELECT '22' AS TipoRegistro, ") + ColunasContaBancaria(QStringLiteral("d")) +
                       QStringLiteral("d.FonGrupo||d.FonCodigo AS FonteRecurso, '") + QString::fromLatin1(r.identificador) +
                       QStringLiteral("' AS IdentificadorDeducao, rd.Cod_Tce AS Rubrica, "
                                      "CAST(SUM(g.VaRec) AS NUMERIC(14,2)) AS VlReceitaCont FROM ") +
                       receitasPorConta(p, valores, QStringLiteral("r.VaRec")) +
                       QStringLiteral("INNER JOIN RecDis rd ON rd.Ficha = g.Ficha "
                                      "LEFT JOIN DesCon d ON (d.Conta = g.Conta) WHERE g.Conta") +
                       kNaoCaixa + QStringLiteral("AND rd.Empresa = ? AND rd.Extra = '") + QString::fromLatin1(r.extra) +
                       QStringLiteral("' ") + fichasDoRamo(r) + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10 ");
    }
    // The branches are joined and sorted by account, source, rubric and then identifier.
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2,3,4,5,6,7,8,10,9");
}

struct NumeroDigito {
    QString numero;
    QString digito;
};

// "1234-5": 1234 and 5; "1234": 1234 and a blank.
NumeroDigito divideAgencia(const QString& agencia) {
    // SoNumeros keeps the digits of the number part.
    const qsizetype traco = agencia.indexOf(QLatin1Char('-'));
    if (traco < 0) return {SoNumeros(agencia), QStringLiteral(" ")};
    return {SoNumeros(agencia.left(traco)), Direita(agencia, 1)};
}

// "12345-X": 12345 and X; "123456": 12345 and 6.
NumeroDigito divideConta(const QString& conta) {
    // Without a dash the last character is the digit and is uppercased. With a dash the digit is
    // taken as it stands.
    const qsizetype traco = conta.indexOf(QLatin1Char('-'));
    if (traco < 0) return {SoNumeros(conta.left(conta.size() - 1)), Direita(conta, 1).toUpper()};
    return {SoNumeros(conta.left(traco)), Direita(conta, 1)};
}

bool ehTransferencia(const QString& tipoEntrSaida) {
    // Only these movement kinds look up the counterpart account and source.
    static const QStringList tipos = {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("09")};
    return tipos.contains(tipoEntrSaida);
}

// Rubric of a "22": its digits; a longer heading keeps its digits 3 to 12.
QString rubricaCtb(const QString& codTce) {
    // Example: digits "112233445566" become "2233445566". Codes with fewer than nine digits are
    // kept whole.
    const QString d = SoNumeros(codTce);
    return d.size() >= 9 ? d.mid(2, 10) : d;
}

// These receipts are left out of the "22" lines.
bool rubricaIndireta(const QString& rubrica) {
    static const QStringList prefixos = {QStringLiteral("1325"), QStringLiteral("1326"), QStringLiteral("1327"),
                                         QStringLiteral("1328")};
    return prefixos.contains(rubrica.left(4));
}

// The revenue a "22" line can carry: the budget revenue (deductions
// included) of the "01" receipts, or the extra-budgetary revenue of the "99"
// receipts.
enum class TipoReceita { Nenhuma, Orcamentaria, Extraorcamentaria };

// Only an entry ("1") of kind "01" or "99" carries revenue lines.
TipoReceita receitaDoMovimento(const QString& tipoMov, const QString& tipoEntrSaida) {
    if (tipoMov != QStringLiteral("1")) return TipoReceita::Nenhuma;
    if (tipoEntrSaida == QStringLiteral("01")) return TipoReceita::Orcamentaria;
    if (tipoEntrSaida == QStringLiteral("99")) return TipoReceita::Extraorcamentaria;
    return TipoReceita::Nenhuma;
}

// Only the extra-budgetary branch of the revenue query has the identifier "99".
TipoReceita tipoDaReceita(const QString& identificador) {
    // A blank identifier and every deduction identifier count as budget revenue.
    return identificador == QStringLiteral("99") ? TipoReceita::Extraorcamentaria : TipoReceita::Orcamentaria;
}

// ------------------------------------------------------------------ CAIXA

const QString kCaixaDaEntidade = QStringLiteral(" IN (SELECT Conta FROM DesCon WHERE Balco LIKE '3111%' AND Empresa = ?) ");
// The cash accounts of any entity; unlike the entity's own list, this one has no placeholder.
const QString kCaixa = QStringLiteral(" IN (SELECT Conta FROM DesCon WHERE Balco LIKE '3111%') ");

// Balances of the cash accounts. January opens with the entries of the
// first of January; later months with the year's entries up to the
// previous month.
QString sqlSaldosCaixa(const Periodo& p) {
    // Credit minus debit, each cast to two decimals, with null counted as 0.
    const QString valor = QStringLiteral("COALESCE(CAST(z.Credi AS NUMERIC(14,2)),0) - COALESCE(CAST(z.Debit AS NUMERIC(14,2)),0)");
    // In January the opening balance is only the entries of the 1st; the final balance always runs
    // from the 1st of January to the month's end.
    const QString antes = p.janeiro() ? QStringLiteral("z.DtLan = ") + p.ini()
                                      : QStringLiteral("z.DtLan < ") + p.ini();
    // One row per cash account of the entity, with one placeholder.
    return QStringLiteral("SELECT '10' AS TipoRegistro, d.Conta AS CodReduzido, "
                          "SUM(COALESCE(m.Anterior,0)) AS SaldoInicial, SUM(COALESCE(m.Final,0)) AS SaldoFinal "
                          "FROM DesCon d LEFT JOIN ( SELECT z.Conta, SUM(CASE WHEN ") + antes + QStringLiteral(" THEN ") + valor +
           QStringLiteral(" ELSE 0 END) AS Anterior, SUM(") + valor +
           QStringLiteral(") AS Final FROM OrdCai z WHERE z.DtLan >= ") + p.primeiroDoAno() + QStringLiteral(" AND z.DtLan <= ") +
           p.fin() + QStringLiteral(" GROUP BY z.Conta ) m ON m.Conta = d.Conta "
                                    "WHERE d.Empresa = ? AND d.Balco LIKE '3111%' GROUP BY 1,2 ORDER BY 2");
}

QString ramoCaixa(const QString& tipoMov, const QString& tipoEntrSaida, const QString& conta, const QString& transf,
                  const QString& descr, const QString& valor, const QString& origem) {
    // Eight columns, grouped on all of them, so transf must supply three columns. descr is pasted
    // inside a quoted literal, so it must contain neither a quote nor a '?'.
    return QStringLiteral("SELECT '11' AS TipoRegistro, ") + conta + QStringLiteral(" AS CodReduzido, '") + tipoMov +
           QStringLiteral("' AS TipoMovimento, '") + tipoEntrSaida + QStringLiteral("' AS TipoEntrSaida, ") + transf +
           QStringLiteral(", CAST('") + descr + QStringLiteral("' AS VARCHAR(50)) AS Descr, ") + valor +
           QStringLiteral(" AS ValorEntrSaida ") + origem + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8 ");
}

// Ten entity placeholders in all: two in "01", three in "03", and one in each of the other
// branches. Each "01" row is grouped per cash account, so an account has at most one "01"
// movement.
QString sqlMovimentosCaixa(const Periodo& p) {
    const QString semTransf = QStringLiteral("CAST('' AS VARCHAR(12)) AS ContaTransf, CAST('' AS VARCHAR(12)) AS ContaCTransf, "
                                             "CAST('' AS VARCHAR(5)) AS ContaCTransfFR");
    // %1 is the other account of the transfer, which depends on the direction.
    const QString transf = QStringLiteral("CAST(%1 AS VARCHAR(12)), CAST(dg.Conta AS VARCHAR(12)), dg.FonGrupo||dg.FonCodigo");
    // Payments from any entity's cash accounts of prior-year payables or without an allocation;
    // each branch adds the sign and the entity filter.
    const QString pagamentos = QStringLiteral("FROM Rateio_Pagamento rt LEFT JOIN Despes dp ON (dp.PkEmp = rt.PkEmp) "
                                              "LEFT JOIN DesDis dd ON (dd.Ficha = dp.Ficha) "
                                              "LEFT JOIN DesCon dc ON (dc.Conta = rt.Conta) WHERE rt.Conta") + kCaixa +
                               QStringLiteral("AND") + p.noMes(QStringLiteral("rt.DtLan")) +
                               QStringLiteral("AND (dd.Balco IS NULL OR dd.Balco LIKE '3211%') ");
    // The extra-budgetary receipts into cash in the month, for the entity's allocations.
    const QString extras = QStringLiteral("FROM Receit r INNER JOIN RecDis rd ON rd.Ficha = r.Ficha "
                                          "LEFT JOIN DesCon dc ON (dc.Conta = r.Conta) WHERE rd.Extra = 'S' AND r.Conta") +
                           kCaixa + QStringLiteral("AND") + p.noMes(QStringLiteral("r.DtLan")) + QStringLiteral("AND rd.Empresa = ? ");
    QStringList ramos;
    ramos << ramoCaixa(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("d.Conta"), semTransf, QString(),
                       QStringLiteral("CAST(SUM(r.VaRec) AS NUMERIC(14,2))"),
                       QStringLiteral("FROM Receit r LEFT JOIN DesCon d ON (d.Conta = r.Conta) "
                                      "INNER JOIN RecDis rd ON rd.Ficha = r.Ficha WHERE r.Conta") + kCaixaDaEntidade +
                           QStringLiteral("AND rd.Extra = 'N' AND r.Ficha NOT IN (SELECT Ficha FROM RecDis WHERE Cod_Tce LIKE '9%') AND") +
                           p.noMes(QStringLiteral("r.DtLan")) + QStringLiteral("AND rd.Empresa = ? "));
    // A transfer from outside the entity's cash accounts into one of them.
    ramos << ramoCaixa(QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("dc.Conta"), transf.arg(QStringLiteral("tr.ContaOrigem")),
                       QString(), QStringLiteral("COALESCE(SUM(CAST(tr.Valor AS NUMERIC(14,2))),0)"),
                       QStringLiteral("FROM Transferencia tr LEFT JOIN DesCon dc ON (dc.Conta = tr.ContaDestino) "
                                      "LEFT JOIN DesCon dg ON (dg.Conta = tr.ContaOrigem) WHERE") +
                           p.noMes(QStringLiteral("tr.DtLan")) + QStringLiteral("AND tr.ContaOrigem NOT") + kCaixaDaEntidade +
                           QStringLiteral("AND tr.ContaDestino") + kCaixaDaEntidade + QStringLiteral("AND dc.Empresa = ? "));
    // A transfer from cash to an account that is not cash.
    ramos << ramoCaixa(QStringLiteral("2"), QStringLiteral("04"), QStringLiteral("dc.Conta"), transf.arg(QStringLiteral("tr.ContaDestino")),
                       QString(), QStringLiteral("COALESCE(SUM(CAST(tr.Valor AS NUMERIC(14,2))),0)"),
                       QStringLiteral("FROM Transferencia tr LEFT JOIN DesCon dc ON (dc.Conta = tr.ContaOrigem) "
                                      "LEFT JOIN DesCon dg ON (dg.Conta = tr.ContaDestino) WHERE") +
                           p.noMes(QStringLiteral("tr.DtLan")) + QStringLiteral("AND tr.ContaDestino NOT") + kCaixa +
                           QStringLiteral("AND tr.ContaOrigem") + kCaixa + QStringLiteral("AND dc.Empresa = ? "));
    ramos << ramoCaixa(QStringLiteral("2"), QStringLiteral("06"), QStringLiteral("dc.Conta"), semTransf, QString(),
                       QStringLiteral("COALESCE(SUM(CAST(rt.Valor AS NUMERIC(14,2))),0)"),
                       pagamentos + QStringLiteral("AND rt.Valor > 0 AND rt.Empresa = ? "));
    // Negative payments are entries; multiplying by -1 writes their amount without the sign.
    ramos << ramoCaixa(QStringLiteral("1"), QStringLiteral("08"), QStringLiteral("dc.Conta"), semTransf, QString(),
                       QStringLiteral("CAST(SUM(rt.Valor)*-1 AS NUMERIC(14,2))"),
                       pagamentos + QStringLiteral("AND rt.Valor < 0 AND dd.Empresa = ? "));
    // Extra-budgetary deposits carry a fixed description, which AcompMens_CAIXA writes only for
    // kind "10".
    ramos << ramoCaixa(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("dc.Conta"), semTransf,
                       QStringLiteral("Lançamento Diverso(s) de Receita(s) Extra(s)"),
                       QStringLiteral("CAST(SUM(r.VaRec) AS NUMERIC(14,2))"), extras + QStringLiteral("AND r.VaRec > 0 "));
    ramos << ramoCaixa(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("dc.Conta"), semTransf,
                       QStringLiteral("Estorno de Receita(s) Extra(s)"),
                       QStringLiteral("CAST(SUM(r.VaRec)*-1 AS NUMERIC(14,2))"), extras + QStringLiteral("AND r.VaRec < 0 "));
    // Sorted by account first, then by movement kind.
    return ramos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3,2,4,5,6,7,8");
}

// Extra-budgetary revenue of both signs is added up here, because no sign filter is passed.
QString sqlReceitasCaixa(const Periodo& p) {
    QStringList selects;
    for (const RamoReceita& r : ramosReceita("00")) {
        selects << QStringLiteral("SELECT '12' AS TipoRegistro, dc.Conta AS CodReduzido, '") +
                       QString::fromLatin1(r.identificador) +
                       QStringLiteral("' AS IdentificadorDeducao, rd.Cod_Tce AS Rubrica, "
                                      "CAST(SUM(g.VaRec) AS NUMERIC(14,2)) AS VlReceitaCont FROM ") +
                       receitasPorConta(p, QString(), QStringLiteral("r.VaRec")) +
                       QStringLiteral("INNER JOIN RecDis rd ON rd.Ficha = g.Ficha "
                                      "LEFT JOIN DesCon dc ON (dc.Conta = g.Conta) WHERE g.Conta") +
                       kCaixa + QStringLiteral("AND rd.Empresa = ? AND rd.Extra = '") + QString::fromLatin1(r.extra) +
                       QStringLiteral("' ") + fichasDoRamo(r) + QStringLiteral("GROUP BY 1,2,4,3 ");
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2,4,3");
}

}  // namespace

// All four queries are opened before the empty check. sequencia numbers the "21" lines across the
// whole file, and that number also heads each receipt's "22" lines.
void AcompMens_CTB(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.22 CTB - Contas Bancárias"))) return;
    const Periodo p = periodo(g);
    // Each query gets its own table, so all four stay available during the loop.
    Tabela& contas = abre(g, sqlContas(), g.dm.CdsAux);
    Tabela& saldos = abre(g, sqlSaldosCtb(p), g.dm.CdsAux1);
    Tabela& movimentos = abre(g, sqlMovimentosCtb(p), g.dm.CdsAux2);
    Tabela& receitas = abre(g, sqlReceitasCtb(p), g.dm.CdsAux3);
    // An entity without bank accounts gets only the "99" line.
    if (contas.vazia()) {
        g.GravaRegistro99();
        g.FinalizaArquivo();
        return;
    }
    const IndiceDetalhe saldosDaConta = saldos.criaIndice(kPartesConta);
    const IndiceDetalhe movimentosDaFonte = movimentos.criaIndice(kPartesFonte);
    const IndiceDetalhe receitasDaFonte = receitas.criaIndice(kPartesFonte);

    qint64 sequencia = 0;
    // contas moves forward only through g.ProximoRegistro.
    for (contas.primeiro(); !contas.fim(); g.ProximoRegistro()) {
        const Linha conta = contas.linha(contas.linhaAtual());
        const QString contac = conta[QStringLiteral("CONTAC")].texto();
        const NumeroDigito agencia = divideAgencia(conta[QStringLiteral("AGENCIA")].texto());
        const NumeroDigito numero = divideConta(contac);
        const QString nome = conta[QStringLiteral("NOME_COMPLETO")].texto().left(50);
        const QString banco = conta[QStringLiteral("BANCO")].texto();
        // Each missing part records its own error, using the raw account number, but the "10" line
        // is still written.
        const struct {
            bool falta;
            const char* rotulo;
        } verificacoes[] = {{banco.trimmed().isEmpty(), "BANCO DA CONTA: "},
                            {agencia.numero.isEmpty(), "AGENCIA DA CONTA: "},
                            {nome.trimmed().isEmpty(), "NOME DA CONTA: "},
                            {numero.numero.isEmpty(), "NUMERO DA CONTA: "},
                            {numero.digito.trimmed().isEmpty(), "DIGITO VERIFICADOR DA CONTA: "}};
        for (const auto& v : verificacoes)
            if (v.falta) g.RegistraErro(QString::fromUtf8(v.rotulo) + contac, g.NaoInformado(), kResolverConta);
        // The line is written with nroSeqAplicacao blank, contaConvenio "2" and the agreement
        // fields blank.
        g.GravaRegistro(kCtb10, {QStringLiteral("10"), codigoDaLinha(conta), g.CodOrgao(), banco, agencia.numero,
                                 agencia.digito, numero.numero, numero.digito, conta[QStringLiteral("TIPOCONTA")].texto(),
                                 conta[QStringLiteral("TIPOAPLICACAO")].texto(), QString(), nome, QStringLiteral("2"),
                                 QString(), QString()});

        // The balance rows of this account, one per source.
        for (int s : saldosDaConta.linhas(chave(conta, kPartesConta))) {
            const Linha saldo = saldos.linha(s);
            g.GravaRegistro(kCtb20, {QStringLiteral("20"), g.CodOrgao(), codigoDaLinha(saldo),
                                     saldo[QStringLiteral("FONTERECURSO")].texto(), valor2(saldo[QStringLiteral("SALDOINICIAL")]),
                                     valor2(saldo[QStringLiteral("SALDOFINAL")])});

            // The movements of the balance's account and source.
            for (int m : movimentosDaFonte.linhas(chave(saldo, kPartesFonte))) {
                const Linha mov = movimentos.linha(m);
                const QString tipoMov = mov[QStringLiteral("TIPOMOVIMENTO")].texto();
                const QString tipoEntrSaida = mov[QStringLiteral("TIPOENTRSAIDA")].texto();
                QString contaTransf, fonteTransf;
                if (ehTransferencia(tipoEntrSaida)) {
                    contaTransf = CodigoContaBancaria(g, mov[QStringLiteral("CONTACTBTRANSF")].texto());
                    fonteTransf = mov[QStringLiteral("CODFONTECTBTRANSF")].texto();
                    // A transfer whose counterpart gives an empty code is recorded as an error.
                    if (EstaVazio(contaTransf))
                        g.RegistraErro(QStringLiteral("CONTA BANCÁRIA DE ONDE SAIU O RECURSO DA CONTA: ") + contac,
                                       g.NaoInformado(), kResolverConta);
                }
                // Numbers run 1, 2, 3 and so on across all accounts, so every movement gets a
                // unique code.
                const QString numeroMov = QString::number(++sequencia);
                g.GravaRegistro(kCtb21, {QStringLiteral("21"), codigoDaLinha(mov), mov[QStringLiteral("FONTERECURSO")].texto(),
                                         numeroMov, tipoMov, tipoEntrSaida, valor2(mov[QStringLiteral("VALORENTRSAIDA")]),
                                         contaTransf, fonteTransf});

                // Each receipt carries only the revenue it brought in, so its
                // "22" lines add up to it: the budget revenue and its
                // deductions under the "01" entry, the extra-budgetary revenue
                // under the "99" entry; other movements carry none.
                const TipoReceita tipo = receitaDoMovimento(tipoMov, tipoEntrSaida);
                if (tipo == TipoReceita::Nenhuma) continue;
                for (int r : receitasDaFonte.linhas(chave(mov, kPartesFonte))) {
                    const Linha rec = receitas.linha(r);
                    const QString identificador = rec[QStringLiteral("IDENTIFICADORDEDUCAO")].texto();
                    // A "99" receipt takes only the "99" rows; a "01" receipt takes the blank row
                    // and the deduction rows.
                    if (tipoDaReceita(identificador) != tipo) continue;
                    const QString rubrica = rubricaCtb(rec[QStringLiteral("RUBRICA")].texto());
                    if (rubricaIndireta(rubrica)) continue;
                    // A blank identifier gives eDeducaoDeReceita "2"; any other identifier gives
                    // "1".
                    g.GravaRegistro(kCtb22, {QStringLiteral("22"), numeroMov,
                                             identificador.trimmed().isEmpty() ? QStringLiteral("2") : QStringLiteral("1"),
                                             identificador, rubrica, valor2(rec[QStringLiteral("VLRECEITACONT")])});
                }
            }
        }
    }
    g.FinalizaArquivo();
}

// contas is the balance query itself: each of its rows is one cash account.
void AcompMens_CAIXA(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.23 CAIXA - Caixa"))) return;
    const Periodo p = periodo(g);
    Tabela& contas = abre(g, sqlSaldosCaixa(p), g.dm.CdsAux);
    Tabela& movimentos = abre(g, sqlMovimentosCaixa(p), g.dm.CdsAux2);
    Tabela& receitas = abre(g, sqlReceitasCaixa(p), g.dm.CdsAux3);
    if (contas.vazia()) {
        g.GravaRegistro99();
        g.FinalizaArquivo();
        return;
    }
    // each cash account gets its own movements and revenue only
    const IndiceDetalhe movimentosDaConta = movimentos.criaIndice({QStringLiteral("CODREDUZIDO")});
    const IndiceDetalhe receitasDaConta = receitas.criaIndice({QStringLiteral("CODREDUZIDO")});

    qint64 sequencia = 0;
    for (contas.primeiro(); !contas.fim(); g.ProximoRegistro()) {
        const QString conta = contas[QStringLiteral("CODREDUZIDO")].texto();
        // The account code is used only as the key to its detail rows, not written to the line.
        g.GravaRegistro(kCaixa10, {QStringLiteral("10"), g.CodOrgao(), valor2(contas[QStringLiteral("SALDOINICIAL")]),
                                   valor2(contas[QStringLiteral("SALDOFINAL")])});
        for (int m : movimentosDaConta.linhas(conta)) {
            const Linha mov = movimentos.linha(m);
            const QString tipoMov = mov[QStringLiteral("TIPOMOVIMENTO")].texto();
            const QString tipoEntrSaida = mov[QStringLiteral("TIPOENTRSAIDA")].texto();
            // Only kind "10" carries a description; its ';' become ',' and its line breaks are
            // removed.
            const QString descr = tipoEntrSaida == QStringLiteral("10")
                                      ? RemoveQuebras(TrocaCaractere(mov[QStringLiteral("DESCR")].texto(), QLatin1Char(';'), QLatin1Char(',')))
                                      : QString();
            const QString numeroMov = QString::number(++sequencia);
            // The counterpart code is looked up for every movement, including those with blank
            // transfer columns.
            g.GravaRegistro(kCaixa11, {QStringLiteral("11"), numeroMov, tipoMov, tipoEntrSaida, descr,
                                       valor2(mov[QStringLiteral("VALORENTRSAIDA")]),
                                       CodigoContaBancaria(g, mov[QStringLiteral("CONTACTRANSF")].texto()),
                                       mov[QStringLiteral("CONTACTRANSFFR")].texto()});
            // Only the "01" receipt carries "12" lines, and there is at most one per account, so
            // the account's revenue is written once.
            if (tipoMov != QStringLiteral("1") || tipoEntrSaida != QStringLiteral("01")) continue;
            for (int r : receitasDaConta.linhas(conta)) {
                const Linha rec = receitas.linha(r);
                const QString valor = valor2(rec[QStringLiteral("VLRECEITACONT")]);
                // Rows whose value formats as "0,00" are skipped.
                if (valor == QStringLiteral("0,00")) continue;
                // Padded to two digits: "00" stays, "9" becomes "09", and "91" stays "91".
                const QString identificador =
                    InteiroZeros(TextoParaInteiro(rec[QStringLiteral("IDENTIFICADORDEDUCAO")].texto().trimmed()), 2);
                const bool deducao = identificador != QStringLiteral("00");
                // A deduction writes its identifier; a non-deduction row writes "2" and a blank
                // identifier.
                g.GravaRegistro(kCaixa12, {QStringLiteral("12"), numeroMov, deducao ? QStringLiteral("1") : QStringLiteral("2"),
                                           deducao ? identificador : QString(), rec[QStringLiteral("RUBRICA")].texto(), valor});
            }
        }
    }
    g.FinalizaArquivo();
}
