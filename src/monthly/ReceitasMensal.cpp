// Revenue of the month: changes to the forecast (PAREC), collections (REC)
// and reversals of collections (ARC), each with its split by source.
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Mensal.h"

namespace {

// Record 10 of PAREC; AcompMens_PAREC passes its values in exactly this field order, so adding,
// removing or moving a field here means changing that value list too.
const Registro kPAREC10 = {
    {"tipoRegistro", "ST", 2},       {"codReduzido", "ST", 15},    {"codOrgao", "TF", 2},
    {"deducaoReceita", "ST", 1},     {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "ST", 8},
    {"tipoAtualizacao", "ST", 1},    {"especificacao", "ST", 100}, {"vlAcrescidoReduzido", "VL", 14}};

// Each detail repeats its header's codReduzido, which is how a source split is tied to the record
// 10 above it.
const Registro kPAREC11 = {
    {"tipoRegistro", "ST", 2}, {"codReduzido", "ST", 15}, {"codFonteRecursos", "ST", 3}, {"vlFonte", "VL", 14}};

// Same fields as kARC20 but with codReceita before codOrgao; geraArrecadacao picks the matching
// value order through Arrecadacao::orgaoPrimeiro.
const Registro kREC10 = {
    {"tipoRegistro", "ST", 2},   {"codReceita", "ST", 15},          {"codOrgao", "TF", 2},
    {"deducaoReceita", "ST", 1}, {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "ST", 8},
    {"especificacao", "ST", 100}, {"vlArrecadadoMes", "VL", 14}};

// The organ comes before the revenue code in the reversals.
const Registro kARC20 = {
    {"tipoRegistro", "ST", 2},   {"codOrgao", "TF", 2},             {"codReceita", "ST", 15},
    {"deducaoReceita", "ST", 1}, {"identificadorDeducao", "ST", 2}, {"naturezaReceita", "ST", 8},
    {"especificacao", "ST", 100}, {"vlEstornadoMes", "VL", 14}};

// Source detail shared by REC (type 11) and ARC (type 21); the type itself comes from
// Arrecadacao::registroFonte, not from this layout.
const Registro kFonte = {
    {"tipoRegistro", "ST", 2}, {"codReceita", "ST", 15}, {"codFonteRecursos", "ST", 3}, {"valorFonte", "VL", 14}};

// PAREC and ARC declare their records by type and layout alone, under the monthly generation type.
const DeclaraLayout kLayoutPAREC(TipoGeracao::Mensal, "PAREC", {{"10", &kPAREC10}, {"11", &kPAREC11}});
// Besides the records, REC gives each one a FormaLinha and a list of fields, passes false, and
// adds a tuple naming record 10's vlArrecadadoMes, record 11's valorFonte and codReceita.
const DeclaraLayout kLayoutREC(TipoGeracao::Mensal, "REC",
                               {{"10", &kREC10, FormaLinha::DoArquivo, "codReceita,identificadorDeducao"},
                                {"11", &kFonte, FormaLinha::DoArquivo, "codReceita,codFonteRecursos"}},
                               false, {{"10", "vlArrecadadoMes", "11", "valorFonte", "codReceita"}});
// ARC reuses kFonte for its details but numbers its records 20 and 21.
const DeclaraLayout kLayoutARC(TipoGeracao::Mensal, "ARC", {{"20", &kARC20}, {"21", &kFonte}});

// Deduction accounts begin with 9; the kind of deduction is the account's
// first two digits, 97 being reported as 95.
const QString kIdentificadorDeducao = QStringLiteral(
    "case when rd.codre like '91%' then '91' when rd.codre like '92%' then '92' when rd.codre like '93%' then '93' "
    "when rd.codre like '95%' then '95' when rd.codre like '96%' then '96' when rd.codre like '97%' then '95' "
    "when rd.codre like '98%' then '98' when rd.codre like '99%' then '99' else '00' end");

// The month's alterations of the entity's forecast, increases and
// reductions apart (a reduction of a deduction is an increase of revenue).
QString alteracoes(const QString& colunas, bool positivas) {
    // Binds three parameters in this order: entity, year and month of ra.DtLan. The sign test
    // leaves out zero-valued alterations in both halves, and the caller appends the GROUP BY /
    // ORDER BY tail right after the trailing space.
    return QStringLiteral("SELECT ") + colunas +
           QStringLiteral(
               " FROM recAlp ra   INNER JOIN recdis rd ON rd.ficha = ra.ficha   INNER JOIN rectab rt ON rt.CODRE = "
               "rd.CODRE WHERE rd.Empresa = ?   AND extract(year from ra.DtLan) = ?   AND extract(month from ra.DtLan) "
               "= ?   AND ra.Valor ") +
           (positivas ? QStringLiteral("> 0 ") : QStringLiteral("< 0 "));
}

// Column order is natureza, name (summary only), tipoAtualizacao, identifier, then the detail's
// source and value. tipoAtualizacao is swapped for deduction accounts: e.g. codre "95..." with
// ra.valor -100 falls in the negative half and gets '1' with value 100, while an ordinary
// account's -100 gets '2'. Negative values are multiplied by -1, so amounts always leave positive.
// The detail form keeps one row per alteration for kSqlParecFontes to sum.
QString colunasParec(bool positivas, bool detalhe) {
    return QStringLiteral("SUBSTRING( rd.cod_tce from 1 for 8 ) AS naturezaReceita, ") +
           (detalhe ? QString() : QStringLiteral("rt.nomre AS Especificacao, ")) +
           QStringLiteral("case when rd.codre like '9%' then '") + (positivas ? QStringLiteral("2") : QStringLiteral("1")) +
           QStringLiteral("' else '") + (positivas ? QStringLiteral("1") : QStringLiteral("2")) +
           QStringLiteral("' end AS tipoAtualizacao, ") + kIdentificadorDeducao + QStringLiteral(" AS IdentificadorDeducao, ") +
           (detalhe ? QStringLiteral("rd.fongrupo || rd.fonCodigo AS codFonteRecursos, ") +
                          (positivas ? QStringLiteral("ra.valor") : QStringLiteral("ra.valor*-1")) +
                          QStringLiteral(" AS vlAcrescidoReduzido")
                    : (positivas ? QStringLiteral("SUM( ra.valor )") : QStringLiteral("sum( ra.valor*-1 )")) +
                          QStringLiteral(" AS vlAcrescidoReduzido"));
}

// Each half takes three parameters, hence the doubled list in AcompMens_PAREC. GROUP BY 1,2,3,4 is
// natureza, name, tipoAtualizacao and identifier; rows come out by natureza, then type, then
// identifier, then name.
const QString kSqlParec = alteracoes(colunasParec(true, false), true) + QStringLiteral("GROUP BY 1,2,3,4 UNION ALL ") +
                          alteracoes(colunasParec(false, false), false) + QStringLiteral("GROUP BY 1,2,3,4 ORDER BY 1,3,4,2 ");

// The code built here (natureza || tipoAtualizacao || identifier) must be formed exactly as
// AcompMens_PAREC builds `reduzido`, or the index finds no split for a header.
const QString kSqlParecFontes =
    QStringLiteral("WITH RECURSIVE TabReceita AS ( ") + alteracoes(colunasParec(true, true), true) +
    QStringLiteral(" UNION ALL ") + alteracoes(colunasParec(false, true), false) +
    QStringLiteral(") SELECT naturezaReceita || tipoAtualizacao || IdentificadorDeducao AS codReduzido, codFonteRecursos, "
                   "SUM( vlAcrescidoReduzido ) as vlFonte FROM tabReceita GROUP BY 1,2 ORDER BY 1,2 ");

// Court name of each revenue heading: ordinary headings by the account's
// first 10 characters, deductions by its first 13.
QString nomesPorTamanho(int tamanho, bool deducao) {
    // For each Cod_Tce, takes the alphabetically first uppercased RecTab name whose CodRe shares
    // its first `tamanho` characters with the allocation's CodRe. arg replaces both %1 markers.
    // E.g. (10, false) yields SUBSTRING(... FOR 10) and "not like '9%'". Because DISTINCT is over
    // code and name, one code can come back with several names, or with a null one.
    return QStringLiteral(
               "SELECT DISTINCT RecDis.Cod_Tce,   (SELECT FIRST 1 UPPER(x.NomRe) FROM RecTab x WHERE SUBSTRING(x.CodRe "
               "FROM 1 FOR %1) = SUBSTRING(Recdis.CodRe FROM 1 FOR %1) ORDER BY x.NomRe) AS NOM_TCE FROM RecDis WHERE "
               "RecDis.Cod_Tce IS NOT NULL AND RecDis.Cod_Tce %2 '9%' ")
        .arg(tamanho)
        .arg(deducao ? QStringLiteral("like") : QStringLiteral("not like"));
}
// Ordinary headings and deductions are joined, and each code's names come out sorted.
// geraArrecadacao keeps the first non-empty one.
const QString kSqlNomes =
    nomesPorTamanho(10, false) + QStringLiteral("UNION ALL ") + nomesPorTamanho(13, true) + QStringLiteral("ORDER BY 1, 2 ");

// The month's collections (or reversals) of the entity's budget revenue.
// The receipts are added up by revenue and deduction allocation first, so the
// allocations are joined once per pair, not once per receipt; `filtros` are
// conditions on the receipts (alias RE).
QString arrecadacao(const QString& coluna, const QString& filtros, bool porFonte, const ContextoGeracao& c) {
    // `mes` is "MM.YYYY" from MesReferencia and Exercicio, so d1 is the first of that month. d2
    // takes its day from DiasDoMes(c.DataInicial), padded to two digits, while its month and year
    // still come from the context.
    const QString mes = c.MesReferencia + QLatin1Char('.') + c.Exercicio;
    const QString d1 = QStringLiteral("01.") + mes;
    const QString d2 = InteiroZeros(DiasDoMes(c.DataInicial), 2) + QLatin1Char('.') + mes;
    // Only the entity is bound (the last ?). The inner select already filters the dates and
    // `filtros`, so `filtros` must start with AND. RD2 is a LEFT JOIN, so RubricaDeducao is null
    // for receipts without a deduction allocation. porFonte adds the source column and a third
    // grouping key.
    return QStringLiteral("SELECT RD.cod_tce  AS Rubrica,        RD2.cod_tce AS RubricaDeducao,        ") +
           (porFonte ? QStringLiteral("RD.fongrupo || rd.fonCodigo AS codFonteRecursos,        ") : QString()) +
           QStringLiteral("SUM(RE.varec) AS ") + coluna +
           QStringLiteral("    FROM (SELECT RE.ficha, RE.fichadeduz, SUM(RE.varec) AS varec FROM Receit RE WHERE RE.dtlan BETWEEN '") +
           d1 + QStringLiteral("' AND '") + d2 + QStringLiteral("' ") + filtros +
           QStringLiteral(" GROUP BY 1,2) RE   INNER JOIN RecDis RD on RD.ficha = RE.ficha   LEFT JOIN RecDis RD2 ON "
                          "RD2.ficha = RE.fichadeduz  WHERE RD.extra = 'N'   AND RD.EMPRESA = ?  ") +
           (porFonte ? QStringLiteral("GROUP BY 1,2,3 ORDER BY 1,2,3 ") : QStringLiteral("GROUP BY 1,2 ORDER BY 1,2 "));
}

// A value reported with the opposite sign (never as "-0,00").
double trocaSinal(double valor) { return valor == 0 ? 0.0 : -valor; }

// Amounts are written with two decimals through FormataValor.
QString valor(double v) { return FormataValor(2, v); }

// Filled positionally in AcompMens_REC and AcompMens_ARC, so the member order here is the order of
// those initializers.
struct Arrecadacao {
    // Title handed to IniciaArquivo.
    const char* rotulo;
    const char* coluna;       // amount column
    const char* filtros;      // besides the month, budget revenue and entity
    const char* registro;     // header record type
    // Record type written on each source line.
    const char* registroFonte;
    // Held by reference; the namespace-level layouts it points to live for the whole program.
    const Registro& layout;
    bool orgaoPrimeiro;       // organ code before the revenue code
    bool inverteDeducao;      // true: deductions change sign; false: the others do
};

// Opens the headers (default dataset), their source splits (CdsAux2) and the names (CdsAux3). It
// indexes the last two, then writes one header per revenue/deduction pair, followed by that pair's
// source lines. If IniciaArquivo refuses, nothing is queried or written.
void geraArrecadacao(Gerador& g, const Arrecadacao& a) {
    if (!g.IniciaArquivo(QString::fromUtf8(a.rotulo))) return;
    const ContextoGeracao& c = g.Contexto;
    const QString coluna = QString::fromLatin1(a.coluna);
    const QString filtros = QString::fromLatin1(a.filtros);
    const QVariantList entidade{c.CodEntidade};

    // kSqlNomes takes no parameters; both revenue queries take only the entity.
    Tabela& q = g.AbreConsulta(arrecadacao(coluna, filtros, false, c), entidade);
    const Tabela& fontes = g.AbreConsulta(arrecadacao(coluna, filtros, true, c), g.dm.CdsAux2, entidade);
    const Tabela& nomes = g.AbreConsulta(kSqlNomes, g.dm.CdsAux3);
    // Looked up below with the digits-only code and deduction, in the same order as these two key
    // columns.
    const IndiceDetalhe fontesDaReceita = fontes.criaIndice({QStringLiteral("RUBRICA"), QStringLiteral("RUBRICADEDUCAO")});
    const IndiceDetalhe nomesPorCodigo = nomes.criaIndice({QStringLiteral("COD_TCE")});
    // Flips when the code's deduction-ness equals inverteDeducao. For REC (true), "95..." with 100
    // becomes -100 and "11..." stays 100. For ARC (false), an ordinary code's -50 becomes 50.
    auto comSinal = [&](const QString& codigo, double v) {
        return codigo.startsWith(QLatin1Char('9')) == a.inverteDeducao ? trocaSinal(v) : v;
    };

    // With no pair in the month, record 99 is written instead, the loop does not run, and the file
    // is still finalized.
    q.primeiro();
    if (q.fim()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // Cod_tce is stripped to its digits; the same code is used for names, sources and the
        // written record.
        const QString codigo = SoNumeros(q[QStringLiteral("RUBRICA")].texto());
        const QString deducao = SoNumeros(q[QStringLiteral("RUBRICADEDUCAO")].texto());
        QString especificacao;
        // A code can have several name rows; the first one that is not blank after trimming wins.
        for (int i : nomesPorCodigo.linhas(codigo)) {
            especificacao = nomes.linha(i)[QStringLiteral("NOM_TCE")].texto().trimmed();
            if (!especificacao.isEmpty()) break;
        }
        // A missing name is only reported; the record is still written, with an empty
        // specification.
        if (especificacao.isEmpty())
            g.RegistraErro(QStringLiteral("ESPECIFICACAO DA RECEITA CONFORME TABELA DO TCE-MG"), g.NaoInformado(),
                           QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS."));
        // For a deduction such as "9511...", the flag is "1", the identifier is "95" and the
        // nature is the deduction allocation's code, which is empty when RD2 found none. Ordinary
        // revenue gets flag "2", an empty identifier and its own code as nature.
        const bool ehDeducao = codigo.startsWith(QLatin1Char('9'));
        const QString flag = ehDeducao ? QStringLiteral("1") : QStringLiteral("2");
        const QString identificador = ehDeducao ? codigo.left(2) : QString();
        const QString natureza = ehDeducao ? deducao : codigo;
        const QString montante = valor(comSinal(codigo, q[coluna].real()));
        const QString tipo = QString::fromLatin1(a.registro);
        // The value order must match a.layout: kARC20 wants the organ before the code, kREC10
        // after.
        if (a.orgaoPrimeiro)
            g.GravaRegistro(a.layout, {tipo, g.CodOrgao(), codigo, flag, identificador, natureza, especificacao, montante});
        else
            g.GravaRegistro(a.layout, {tipo, codigo, g.CodOrgao(), flag, identificador, natureza, especificacao, montante});

        // The sign is chosen from each detail's own digits-only RUBRICA, which is the same heading
        // as the header's.
        for (int i : fontesDaReceita.linhas({codigo, deducao})) {
            const Linha f = fontes.linha(i);
            const QString rubrica = SoNumeros(f[QStringLiteral("RUBRICA")].texto());
            g.GravaRegistro(kFonte, {QString::fromLatin1(a.registroFonte), rubrica,
                                     f[QStringLiteral("CODFONTERECURSOS")].texto(), valor(comSinal(rubrica, f[coluna].real()))});
        }
    }
    // Reached both after the loop and in the empty case.
    g.FinalizaArquivo();
}

}  // namespace

// Writes record 10 per nature, update type and deduction identifier, and follows each one with its
// record 11 source splits, matched through codReduzido.
void AcompMens_PAREC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.05 PAREC - Previsão Atualizada da Receita"))) return;
    const ContextoGeracao& c = g.Contexto;
    // Order matches the three placeholders of alteracoes; year and month go as integers. The list
    // is doubled because each UNION ALL half binds its own three.
    const QVariantList p{c.CodEntidade, c.Exercicio.toInt(), c.MesReferencia.toInt()};
    const QVariantList parametros = p + p;
    Tabela& q = g.AbreConsulta(kSqlParec, parametros);
    const Tabela& fontes = g.AbreConsulta(kSqlParecFontes, g.dm.CdsAux2, parametros);
    // Keyed by the concatenated code, which is built the same way in SQL and in `reduzido` below.
    const IndiceDetalhe fontesDoCodigo = fontes.criaIndice({QStringLiteral("CODREDUZIDO")});

    q.primeiro();
    if (q.fim()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // E.g. natureza "11122233", type "1", identifier "00" give reduzido "11122233100".
        const QString natureza = SoNumeros(q[QStringLiteral("NATUREZARECEITA")].texto());
        const QString tipoAtualizacao = q[QStringLiteral("TIPOATUALIZACAO")].texto();
        const QString identificador = q[QStringLiteral("IDENTIFICADORDEDUCAO")].texto();
        const QString reduzido = natureza + tipoAtualizacao + identificador;
        // "00" is the no-deduction case: deducaoReceita "2" and an empty identifier; any other
        // identifier writes "1" and the identifier itself.
        const bool semDeducao = identificador == QStringLiteral("00");
        g.GravaRegistro(kPAREC10, {QStringLiteral("10"), reduzido, g.CodOrgao(),
                                   semDeducao ? QStringLiteral("2") : QStringLiteral("1"),
                                   semDeducao ? QString() : identificador, natureza, tipoAtualizacao,
                                   q[QStringLiteral("ESPECIFICACAO")].texto(),
                                   valor(q[QStringLiteral("VLACRESCIDOREDUZIDO")].real())});
        // the detail's code keeps what the statement read, so a heading with
        // a non-digit in it finds no split
        for (int i : fontesDoCodigo.linhas(reduzido)) {
            // Each split already carries the summed value of one source for this code.
            const Linha f = fontes.linha(i);
            g.GravaRegistro(kPAREC11, {QStringLiteral("11"), reduzido, f[QStringLiteral("CODFONTERECURSOS")].texto(),
                                       valor(f[QStringLiteral("VLFONTE")].real())});
        }
    }
    // Closes the file in the empty case as well.
    g.FinalizaArquivo();
}

// Takes every receipt of the month (no extra filter), puts the code before the organ, and flips
// the sign of deductions.
void AcompMens_REC(Gerador& g) {
    geraArrecadacao(g, {"4.06 REC - Detalhamento das Receitas do Mês", "VlArrecadadoMes", "", "10", "11", kREC10, false, true});
}

// Takes only negative receipts with no deduction allocation, puts the organ first, and flips
// non-deductions, so the reversed amounts are written positive.
void AcompMens_ARC(Gerador& g) {
    geraArrecadacao(g, {"4.07 ARC - Detalhamento das Correções de Receitas", "VlEstornadoMes",
                        "   AND RE.VaRec < 0    AND RE.FichaDeduz is null ", "20", "21", kARC20, true, false});
}
