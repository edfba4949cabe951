// Programs (PRO) and actions with their goals (AMP) of the multi-year plan.
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"

namespace {

// Seven fields in the order InstrPlan_PRO passes them; the four yearly totals go through valor,
// which formats them with two decimals.
const Registro kPRO = {
    {"codPrograma", "TF", 4},        {"nomePrograma", "ST", 200},     {"objetivo", "ST", 500},
    {"totRecursos1Ano", "VL2", 14},  {"totRecursos2Ano", "VL2", 14},  {"totRecursos3Ano", "VL2", 14},
    {"totRecursos4Ano", "VL2", 14}};

// Record "10" of AMP, one per action; tipoRegistro carries the literal "10" that the layout
// declaration below maps to this record type.
const Registro kAMP10 = {
    {"tipoRegistro", "TF", 2},   {"possuiSubAcao", "IN", 1},  {"idAcao", "TF", 4},        {"descAcao", "ST", 200},
    {"finalidadeAcao", "ST", 500}, {"produto", "ST", 50},     {"unidadeMedida", "ST", 15}};

// Record "12" of AMP holds the goals and resources of one action for one unit, function,
// sub-function and program, and is written right after that action's record "10".
const Registro kAMP12 = {
    {"tipoRegistro", "TF", 2},  {"codOrgao", "TF", 2},      {"codUnidadeSub", "TF", 5},  {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},  {"codPrograma", "TF", 4},   {"idAcao", "TF", 4},         {"idSubAcao", "ST", 1},
    {"metas1Ano", "VL", 11},    {"metas2Ano", "VL", 11},    {"metas3Ano", "VL", 11},     {"metas4Ano", "VL", 11},
    {"recursos1Ano", "VL", 14}, {"recursos2Ano", "VL", 14}, {"recursos3Ano", "VL", 14},  {"recursos4Ano", "VL", 14}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutPRO(TipoGeracao::Planejamento, "PRO", {{"", &kPRO}});
const DeclaraLayout kLayoutAMP(TipoGeracao::Planejamento, "AMP", {{"10", &kAMP10}, {"12", &kAMP12}});

// Programs with the final resources of their actions, as the plan stands on
// the first day of the year (bound as 'dd.mm.yyyy').
const QString kSqlProgramas = QStringLiteral(
    "select  A.PROGRAMA AS CODPROGRAMA,   CAST(SUBSTRING(A.nomeprograma FROM 1 FOR 50) AS VARCHAR(50)) AS NOMEPROGRAMA,   "
    "(SELECT CAST(SUBSTRING(H.OBJETIVO FROM 1 FOR 230) AS VARCHAR(230)) FROM TABPROGRAMA H WHERE H.PROGRAMA = "
    "A.PROGRAMA) AS OBJETIVO,   Sum(Coalesce(a.ano1_final, 0)) AS TOTRECURSOS1ANO,   Sum(Coalesce(a.ano2_final, 0)) AS "
    "TOTRECURSOS2ANO,   Sum(Coalesce(a.ano3_final, 0)) AS TOTRECURSOS3ANO,   Sum(Coalesce(a.ano4_final, 0)) AS "
    "TOTRECURSOS4ANO from   ppa_lista_acoes('A',?) A "
    "  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA "
    "  INNER JOIN TABPROJATIV E ON E.PROJATIV = A.PROJATIV "
    "  LEFT JOIN CADUNIMEDIDA F ON F.SIGLA = E.UNIDADE "
    "GROUP BY 1,2,3 "
    "ORDER BY 1,2,3 ");

// Every action reports possuiSubAcao '2'; descAcao and finalidadeAcao are both cut from the
// action's name (100 and 230 characters), so finalidade holds the name unless the name is empty.
const QString kSqlAcoes = QStringLiteral(
    "SELECT   '2' AS possuiSubAcao,   tpa.projativ as idAcao,   substring(tpa.nome from 1 for 100) as descAcao,   "
    "substring(tpa.nome from 1 for 230) as finalidadeAcao,   substring(tpa.INDICADOR from 1 for 50) as produto,   "
    "substring(tpa.UNIDADE from 1 for 15) as unidademedida FROM   tabprojativ tpa group by 1,2,3,4,5,6 ");

// Goals and resources of every action per unit, function, sub-function and
// program, read once and looked up by action.
const QString kSqlMetas = QStringLiteral(
    "SELECT   pa.PROJATIV as idAcao,   te.CODAUDESP  AS CodigoORGAO,   pa.ORGAO || '0' ||pa.UNIDADE as codunidade,   "
    "pa.FUNCAO as codfuncao,   pa.SUBFUNCAO as codsubfuncao,   tp.programa as codprograma,   ' ' as idSubAcao,   "
    "coalesce(sum(pa.meta1),0) as meta1ano,   coalesce(sum(pa.META2),0) as meta2ano,   coalesce(sum(pa.meta3),0) as "
    "meta3ano,   coalesce(sum(pa.META4),0) as meta4ano,    coalesce(sum(pa.ano1),0) as recursos1ano,   "
    "coalesce(sum(pa.ano2),0) as recursos2ano,   coalesce(sum(pa.ano3),0) as recursos3ano,   coalesce(sum(pa.ano4),0) "
    "as recursos4ano FROM   PPA_ACOES pa   left join TABEMPRESA te on (te.empresa = pa.empresa)   left join "
    "ppa_programa tp on (TP.CODPROG = pa.CODPROG) where   pa.PROJATIV is not null group by 1,2,3,4,5,6,7 "
    "order by 1,2,3,4,5,6,7 ");

// The same resolution text serves both the missing program name and the missing objective.
const QString kResolverPrograma = QStringLiteral("INFORMAR EM: MÓDULO PPA - PPA - PROGRAMAS. ");

// Two decimals of the field's numeric value; used for the program totals and for the goals and
// resources of record "12".
QString valor(const Campo& c) { return FormataValor(2, c.real()); }

}  // namespace

void InstrPlan_PRO(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.07 PRO - Programas"))) return;
    // For exercise Y the bound date is "01.01.Y", the dd.mm.yyyy form the query expects.
    const QString data = QStringLiteral("01.01.") + g.Contexto.Exercicio;
    for (Tabela& q = g.AbreConsulta(kSqlProgramas, {data}); !q.fim(); g.ProximoRegistro()) {
        // The query already cuts the name to 50 characters, so left(100) never shortens it; the
        // objective keeps the 230 characters the query returns.
        const QString nome = RemoveQuebras(q[QStringLiteral("NOMEPROGRAMA")].texto().left(100));
        const QString objetivo = RemoveQuebras(q[QStringLiteral("OBJETIVO")].texto().left(230));
        // A missing name or objective is logged for each program, but the record is still written.
        if (nome.isEmpty()) g.RegistraErro(QStringLiteral("NOME DO PROGRAMA"), g.NaoInformado(), kResolverPrograma);
        if (objetivo.isEmpty()) g.RegistraErro(QStringLiteral("OBJETIVO DO PROGRAMA"), g.NaoInformado(), kResolverPrograma);
        g.GravaRegistro(kPRO, {q[QStringLiteral("CODPROGRAMA")].texto(), nome, objetivo,
                               valor(q[QStringLiteral("TOTRECURSOS1ANO")]), valor(q[QStringLiteral("TOTRECURSOS2ANO")]),
                               valor(q[QStringLiteral("TOTRECURSOS3ANO")]), valor(q[QStringLiteral("TOTRECURSOS4ANO")])});
    }
    g.FinalizaArquivo();
}

// Each action: its record "10", then one record "12" per unit, function,
// sub-function and program that holds goals for it.
void InstrPlan_AMP(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.08 AMP - Ações e Metas"))) return;
    // All goals are read once into CdsAux2, a dataset of their own, before the action query that
    // drives the loop is opened.
    const Tabela& metas = g.AbreConsulta(kSqlMetas, g.dm.CdsAux2);
    // The index on IDACAO lets each action fetch its goal rows directly instead of scanning every
    // goal once per action.
    const IndiceDetalhe metasDaAcao = metas.criaIndice({QStringLiteral("IDACAO")});
    for (Tabela& q = g.AbreConsulta(kSqlAcoes); !q.fim(); g.ProximoRegistro()) {
        const QString acao = q[QStringLiteral("IDACAO")].texto();
        const QString descricao = q[QStringLiteral("DESCACAO")].texto();
        QString finalidade = RemoveQuebras(q[QStringLiteral("FINALIDADEACAO")].texto());
        QString produto = q[QStringLiteral("PRODUTO")].texto();
        QString unidadeMedida = q[QStringLiteral("UNIDADEMEDIDA")].texto();
        // An empty name is logged and the record is still written; because the fallbacks below
        // copy the name, finalidade and produto end up empty too.
        if (descricao.isEmpty())
            g.RegistraErro(QStringLiteral("NOME DA AÇÃO"), g.NaoInformado(),
                           QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - FUNCIONAL PROGRAMÁTICA - "
                                          "AÇÃO. Nº Ação (Projeto Ativ.) : ") + acao);
        // In this fallback chain, an action named "X" with an empty finalidade and product writes
        // "X" three times; only the unit of measure has a fixed default.
        if (finalidade.isEmpty()) finalidade = descricao;
        if (produto.isEmpty()) produto = finalidade;
        if (unidadeMedida.isEmpty()) unidadeMedida = QStringLiteral("UNIDADE");
        g.GravaRegistro(kAMP10, {QStringLiteral("10"), q[QStringLiteral("POSSUISUBACAO")].texto(), acao, descricao,
                                 finalidade, produto, unidadeMedida});

        // An action with no goal rows gets only its record "10"; the key matched is the action
        // code from kSqlAcoes against PPA_ACOES.PROJATIV.
        for (int i : metasDaAcao.linhas(acao)) {
            const Linha m = metas.linha(i);
            // codOrgao comes from the generator, not from the query's CodigoORGAO column, and
            // idAcao comes from the outer loop, which equals the indexed key.
            g.GravaRegistro(kAMP12, {QStringLiteral("12"), g.CodOrgao(), m[QStringLiteral("CODUNIDADE")].texto(),
                                     m[QStringLiteral("CODFUNCAO")].texto(), m[QStringLiteral("CODSUBFUNCAO")].texto(),
                                     m[QStringLiteral("CODPROGRAMA")].texto(), acao, m[QStringLiteral("IDSUBACAO")].texto(),
                                     valor(m[QStringLiteral("META1ANO")]), valor(m[QStringLiteral("META2ANO")]),
                                     valor(m[QStringLiteral("META3ANO")]), valor(m[QStringLiteral("META4ANO")]),
                                     valor(m[QStringLiteral("RECURSOS1ANO")]), valor(m[QStringLiteral("RECURSOS2ANO")]),
                                     valor(m[QStringLiteral("RECURSOS3ANO")]), valor(m[QStringLiteral("RECURSOS4ANO")])});
        }
    }
    // Called after the last action, whether or not any record was written.
    g.FinalizaArquivo();
}
