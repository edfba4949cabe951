// Budget changes of the month: the laws that authorised them (LAO) and the
// decrees that made them (AOC). Only the prefeitura reports them, for every
// entity of the municipality.
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Mensal.h"

namespace {

// Header line of a law, one per row of the law query; AcompMens_LAO passes the values in this
// field order: the literal "10", the organ code from the generator, the law number and its date.
const Registro kLAO10 = {
    {"tipoRegistro", "ST", 2}, {"codOrgao", "ST", 2}, {"nroLeiAlteracao", "ST", 6}, {"dataLeiAlteracao", "DS", 8}};

// Detail line of a law, one per kind of law that has movements. The 512 width of descricaoArtigo
// matches the cut to 512 characters that AcompMens_LAO applies to the description.
const Registro kLAO11 = {{"tipoRegistro", "ST", 2},       {"nroLeiAlteracao", "ST", 6},
                         {"tipoLeiAlteracao", "ST", 1},   {"artigoLeiAlteracao", "ST", 6},
                         {"descricaoArtigo", "ST", 512},  {"vlAutorizadoAlteracao", "VL", 14}};

// Header line of a decree, one per row of kSqlDecretos, with the same organ code as the law file.
const Registro kAOC10 = {
    {"tipoRegistro", "ST", 2}, {"codOrgao", "ST", 2}, {"nroDecreto", "ST", 6}, {"dataDecreto", "DS", 8}};

// One line per kind of change of a decree; AcompMens_AOC fills both codReduzidoDecreto and
// nroDecreto with the decree number.
const Registro kAOC11 = {{"tipoRegistro", "ST", 2}, {"codReduzidoDecreto", "ST", 6}, {"nroDecreto", "ST", 6},
                         {"tipoAlteracao", "ST", 2}, {"vlAlteracao", "VL", 14}};

// One line per law that a decree's movements refer to.
const Registro kAOC12 = {{"tipoRegistro", "ST", 2}, {"nroDecreto", "ST", 6}, {"nroLeiAlteracao", "ST", 6},
                         {"dataLeiAlteracao", "DS", 14}};

// One line per origin of the funds of a decree.
const Registro kAOC13 = {{"tipoRegistro", "ST", 2}, {"nroDecreto", "ST", 6}, {"origemRecAlteracao", "ST", 6},
                         {"valorAbertoOrigem", "VL", 14}};

// One line per allocation that a decree raised or reduced; idSubAcao is always written as a single
// blank.
const Registro kAOC14 = {
    {"tipoRegistro", "ST", 2}, {"nroDecreto", "ST", 6},      {"tipoAlteracao", "ST", 1}, {"codOrgao", "ST", 2},
    {"codUnidade", "ST", 5},   {"codFuncao", "ST", 2},       {"codSubfuncao", "ST", 3},  {"codPrograma", "ST", 4},
    {"idAcao", "ST", 4},       {"idSubAcao", "ST", 1},       {"naturezaDespesa", "ST", 6},
    {"codFonteRecursos", "ST", 3}, {"vlAcrescimoReducao", "VL", 14}};

// Registers the LAO file for monthly generation; each record layout is keyed by the text of its
// tipoRegistro.
const DeclaraLayout kLayoutLAO(TipoGeracao::Mensal, "LAO", {{"10", &kLAO10}, {"11", &kLAO11}});
const DeclaraLayout kLayoutAOC(TipoGeracao::Mensal, "AOC",
                               {{"10", &kAOC10}, {"11", &kAOC11}, {"12", &kAOC12}, {"13", &kAOC13}, {"14", &kAOC14}});

// Movements of the allocations dated in the reference month of the
// exercise; a law is known through the decree of the movement.
QString movimentos(const QString& juncaoDecreto) {
    // juncaoDecreto is the join keyword ahead of the JOIN to caddecreto. "LEFT" keeps movements
    // whose decree is not in caddecreto, with a null law; "INNER" drops them. Each call adds
    // exactly one placeholder (the month), and the year comes from cadcli, so a statement built
    // from three calls needs three month values.
    return QStringLiteral(" FROM desald ds   ") + juncaoDecreto +
           QStringLiteral(
               " JOIN caddecreto c ON c.decreto = ds.decreto   LEFT JOIN desdis dd ON dd.ficha = ds.ficha WHERE "
               "extract(month from ds.DTLAN) = ?   AND extract(year from ds.DTLAN) = (select mexer from cadcli) ");
}

// Kinds of law: credit on an allocation with an initial value, on one
// without, and movements other than budget credits.
const char* const kTiposLei[][2] = {{"1", "AND dd.DOTAC <> 0 AND ds.IE <= 5 AND ds.valor > 0 "},
                                    {"2", "AND dd.DOTAC = 0 AND ds.IE <= 5 AND ds.valor > 0 "},
                                    {"3", "AND ds.IE > 5 AND ds.valor > 0 "}};

// Joins one SELECT per entry of kTiposLei, so the statement has three month placeholders. It
// returns law number and date, sorted by law and then by date.
QString sqlLeis() {
    QStringList partes;
    for (const auto& t : kTiposLei)
        partes << QStringLiteral("SELECT DISTINCT c.Lei AS nroleialteracao, c.DtLei AS dataleialteracao") +
                      movimentos(QStringLiteral("LEFT")) + QLatin1String(t[1]);
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,2 ");
}

// Each branch labels its rows with the kind code from kTiposLei and sums the month's movements of
// that kind per law, date and description; the article is always '0'. The sort puts a law's kinds
// together, in the order of the kind code.
QString sqlLeisDetalhe() {
    QStringList partes;
    for (const auto& t : kTiposLei)
        partes << QStringLiteral("SELECT '") + QLatin1String(t[0]) +
                      QStringLiteral(
                          "' AS tipoleialteracao, C.lei AS nroleialteracao, C.DtLei AS dataleialteracao, '0' AS "
                          "artigoleialteracao, C.HISTORICO AS descricaoartigo, coalesce(sum(ds.valor),0) AS "
                          "vlautorizadoalteracao") +
                      movimentos(QStringLiteral("LEFT")) + QLatin1String(t[1]) + QStringLiteral("GROUP BY 1,2,3,4,5");
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" order by 2,1,3,5 ");
}

// Built once, before the run: each distinct decree with a positive movement in the month, together
// with the decree date. The INNER join keeps only movements whose decree exists in caddecreto.
const QString kSqlDecretos = QStringLiteral("SELECT DISTINCT DS.DECRETO AS NRODECRETO, C.DTLAN AS DATADECRETO") +
                             movimentos(QStringLiteral("INNER")) + QStringLiteral("AND DS.VALOR > 0 ORDER BY 1,2 ");

// The CASE takes the first branch that matches. For example, a movement on an allocation with
// DOTAC 500 and IE 3 is '01' even when its credito is 'EX'. A row that matches no branch gets a
// null kind and is summed under that null.
const QString kSqlTipos =
    QStringLiteral(
        "SELECT ds.decreto AS NroDecreto, c.DTLAN AS DataDecreto,   case     when DD.DOTAC <> 0 and ds.ie not in "
        "('8','9') then '01'     when (dd.dotac = 0 and ds.ie not in ('8','9')) or (dd.credito = 'ES' and ds.ie not "
        "in ('8','9')) then '02'     when dd.credito = 'EX' then '04'     when ds.ie = '9' then '08'     when ds.ie = "
        "'8' then '09'   end AS tipoalteracao,   SUM( ds.VALOR ) AS vlalteracao") +
    movimentos(QStringLiteral("INNER")) + QStringLiteral("AND ds.VALOR > 0 Group By 1,2,3 order by 1,2,3 ");

const QString kSqlLeisDecreto =
    QStringLiteral("SELECT DISTINCT DS.DECRETO AS NroDecreto, c.Lei AS NroLeiAlteracao, c.DtLei AS DataLeiAlteracao") +
    movimentos(QStringLiteral("INNER")) + QStringLiteral("AND DS.VALOR > 0 ORDER BY 1,2,3 ");

// Origin of the funds: only credits on allocations that are not
// extraordinary credits without an initial value have a known origin.
const QString kSqlOrigens =
    QStringLiteral(
        "SELECT ds.decreto AS NroDecreto, c.DTLAN AS DataDecreto,   case     when DS.IE = 3 and %1 then '01'     when "
        "DS.IE = 2 and %1 then '02'     when (DS.IE = 1 or DS.IE >= 8) and %1 then '03'     when DS.IE = 4 and %1 "
        "then '04'     else '98'   end AS OrigemRecAlteracao,   SUM(ds.VALOR) AS ValorAbertoOrigem")
        .arg(QStringLiteral("(DD.DOTAC > 0 or (DD.DOTAC = 0 and (DD.CREDITO is null or DD.CREDITO <> 'EX')))")) +
    movimentos(QStringLiteral("INNER")) + QStringLiteral("AND ds.VALOR > 0 GROUP BY 1,2,3 ORDER BY 1,2,3 ");

// The kind is '1' for a positive movement and '2' for a negative one, so reductions are summed
// here as well. The unit code is ORGAO, a '0', then UNIDADE. The nature is the first six
// characters of the first matching tabcatec code. Rows are summed per decree, kind and allocation
// key.
const QString kSqlDotacoes =
    QStringLiteral(
        "WITH RECURSIVE TabAlteracoes AS (   SELECT ds.decreto AS NRODECRETO,     case when ds.VALOR > 0 then '1' "
        "when ds.VALOR < 0 then '2' end AS tipoalteracao,     DD.ORGAO||'0'||DD.UNIDADE AS CODUNIDADE,     "
        "dd.FUNCAO AS codfuncao,     dd.SUBFUNCAO AS codsubfuncao,     dd.PROGRAMA AS codprograma,     dd.PROJATIV "
        "AS idacao,     (SELECT FIRST 1 SUBSTRING(t.cod_tce FROM 1 FOR 6) FROM tabcatec t WHERE t.CATEGORIA = "
        "dd.CATEGORIA AND t.grupo = dd.grupo AND t.modalidade = dd.modalidade AND t.ELEMENTO = dd.ELEMENTO AND "
        "t.DESDOBRO = dd.DESDOBRO) AS NaturezaDespesa,     dd.fongrupo || dd.foncodigo AS codfonterecursos,     "
        "ds.VALOR AS vlalteracao") +
    movimentos(QStringLiteral("INNER")) +
    QStringLiteral(
        ") SELECT NRODECRETO, tipoalteracao, CODUNIDADE, codfuncao, codsubfuncao, codprograma, idacao, "
        "NaturezaDespesa, codfonterecursos, SUM(VlAlteracao) vlAcrescimoReducao FROM TabAlteracoes GROUP BY "
        "1,2,3,4,5,6,7,8,9 ORDER BY 1,2,3,4,5,6,7,8,9 ");

// Money with two decimals, as produced by FormataValor.
QString valor(double v) { return FormataValor(2, v); }

}  // namespace

// Writes nothing when IniciaArquivo fails. An entity that is not the prefeitura gets only the "99"
// line, but the file is still finalised.
void AcompMens_LAO(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.08 LAO - Lei de Alteração Orçamentária"))) return;
    // Passed three times, once for each branch of the statement.
    const QVariant mes = g.Contexto.MesReferencia.toInt();
    if (g.Contexto.EhPrefeitura) {
        Tabela& q = g.AbreConsulta(sqlLeis(), {mes, mes, mes});
        // The details go into their own table, CdsAux3, so they do not overwrite the main query q.
        const Tabela& detalhes = g.AbreConsulta(sqlLeisDetalhe(), g.dm.CdsAux3, {mes, mes, mes});
        // Groups the detail rows by law number, so each law finds its rows without the table being
        // scanned again.
        const IndiceDetalhe detalhesDaLei = detalhes.criaIndice({QStringLiteral("NROLEIALTERACAO")});
        q.primeiro();
        // An empty month gets a single "99" line, and the loop below does not run.
        if (q.fim()) g.GravaRegistro99();
        // Only g.ProximoRegistro moves q forward, so the loop depends on it to reach the end.
        for (; !q.fim(); g.ProximoRegistro()) {
            const QString lei = q[QStringLiteral("NROLEIALTERACAO")].texto();
            // A blank law number is recorded as an error, but its lines are still written.
            if (lei.trimmed().isEmpty())
                g.RegistraErro(QStringLiteral("NÚMERO DA LEI"), QStringLiteral("INVÁLIDO OU NÃO INFORMADO."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO"));
            g.GravaRegistro(kLAO10, {QStringLiteral("10"), g.CodOrgao(), lei, q[QStringLiteral("DATALEIALTERACAO")].texto()});
            // matched as text: a number such as "12/2014" is no number, and a
            // blank one finds the blank ones
            for (int i : detalhesDaLei.linhas(lei)) {
                const Linha d = detalhes.linha(i);
                // Line breaks are removed, the text is cut to the 512-character field width, and
                // every ';' becomes ',', so no semicolon reaches the field.
                const QString artigo = TrocaCaractere(RemoveQuebras(d[QStringLiteral("DESCRICAOARTIGO")].texto()).left(512),
                                                      QLatin1Char(';'), QLatin1Char(','));
                g.GravaRegistro(kLAO11, {QStringLiteral("11"), d[QStringLiteral("NROLEIALTERACAO")].texto(),
                                         d[QStringLiteral("TIPOLEIALTERACAO")].texto(),
                                         d[QStringLiteral("ARTIGOLEIALTERACAO")].texto(), artigo,
                                         valor(d[QStringLiteral("VLAUTORIZADOALTERACAO")].real())});
            }
        }
    } else {
        g.GravaRegistro99();
    }
    // Runs for both branches, so every started file is finalised.
    g.FinalizaArquivo();
}

// For each decree it writes the "10" line, then each kind ("11") followed by its origins ("13"),
// then the laws ("12"), and finally the allocations ("14").
void AcompMens_AOC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.09 AOC - Alterações Orçamentárias"))) return;
    // Every AOC statement has a single month placeholder.
    const QVariantList mes{g.Contexto.MesReferencia.toInt()};
    if (g.Contexto.EhPrefeitura) {
        // Each query gets its own table, so the five result sets are available at the same time.
        Tabela& q = g.AbreConsulta(kSqlDecretos, mes);
        const Tabela& tipos = g.AbreConsulta(kSqlTipos, g.dm.CdsAux1, mes);
        const Tabela& leis = g.AbreConsulta(kSqlLeisDecreto, g.dm.CdsAux2, mes);
        const Tabela& origens = g.AbreConsulta(kSqlOrigens, g.dm.CdsAux3, mes);
        const Tabela& dotacoes = g.AbreConsulta(kSqlDotacoes, g.dm.CdsAux4, mes);
        // Every detail table is indexed by the decree number, which is read as text.
        const QStringList decreto{QStringLiteral("NRODECRETO")};
        const IndiceDetalhe tiposDoDecreto = tipos.criaIndice(decreto);
        const IndiceDetalhe leisDoDecreto = leis.criaIndice(decreto);
        const IndiceDetalhe origensDoDecreto = origens.criaIndice(decreto);
        const IndiceDetalhe dotacoesDoDecreto = dotacoes.criaIndice(decreto);

        q.primeiro();
        if (q.fim()) g.GravaRegistro99();
        for (; !q.fim(); g.ProximoRegistro()) {
            const QString numero = q[QStringLiteral("NRODECRETO")].texto();
            g.GravaRegistro(kAOC10, {QStringLiteral("10"), g.CodOrgao(), numero, q[QStringLiteral("DATADECRETO")].texto()});
            // every kind of change is followed by all the origins of the decree
            for (int i : tiposDoDecreto.linhas(numero)) {
                const Linha t = tipos.linha(i);
                g.GravaRegistro(kAOC11, {QStringLiteral("11"), numero, numero, t[QStringLiteral("TIPOALTERACAO")].texto(),
                                         valor(t[QStringLiteral("VLALTERACAO")].real())});
                // The origins are repeated under every kind. For example, a decree with 2 kinds
                // and 3 origins produces 2 × 3 = 6 "13" lines.
                for (int j : origensDoDecreto.linhas(numero)) {
                    const Linha o = origens.linha(j);
                    g.GravaRegistro(kAOC13, {QStringLiteral("13"), numero, o[QStringLiteral("ORIGEMRECALTERACAO")].texto(),
                                             valor(o[QStringLiteral("VALORABERTOORIGEM")].real())});
                }
            }
            for (int i : leisDoDecreto.linhas(numero)) {
                const Linha l = leis.linha(i);
                g.GravaRegistro(kAOC12, {QStringLiteral("12"), numero, l[QStringLiteral("NROLEIALTERACAO")].texto(),
                                         l[QStringLiteral("DATALEIALTERACAO")].texto()});
            }
            // The rows come ordered by the query, so the allocation lines follow the decree in
            // that order.
            for (int i : dotacoesDoDecreto.linhas(numero)) {
                const Linha d = dotacoes.linha(i);
                const QString tipo = d[QStringLiteral("TIPOALTERACAO")].texto();
                const double montante = d[QStringLiteral("VLACRESCIMOREDUCAO")].real();
                // A reduction (kind "2") sums negative movements; it is negated so the amount is
                // written without its sign. For example, -1500 becomes 1500. A zero amount is
                // passed unchanged, so it is never negated.
                g.GravaRegistro(kAOC14, {QStringLiteral("14"), numero, tipo, g.CodOrgao(),
                                         d[QStringLiteral("CODUNIDADE")].texto(), d[QStringLiteral("CODFUNCAO")].texto(),
                                         d[QStringLiteral("CODSUBFUNCAO")].texto(), d[QStringLiteral("CODPROGRAMA")].texto(),
                                         d[QStringLiteral("IDACAO")].texto(), QStringLiteral(" "),
                                         d[QStringLiteral("NATUREZADESPESA")].texto(),
                                         d[QStringLiteral("CODFONTERECURSOS")].texto(),
                                         valor(tipo == QStringLiteral("2") && montante != 0 ? -montante : montante)});
            }
        }
    } else {
        g.GravaRegistro99();
    }
    g.FinalizaArquivo();
}
