// Program-inclusion files: programs added to the plan (INCPRO), their
// actions and targets (INCAMP) and budget units that received allocations
// without being in the budget (IUOC).
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"

namespace {

// There is no record-type field. The ten values come from the three text columns, the four yearly
// totals and the three law columns, in that order.
const Registro kINCPRO = {
    {"codPrograma", "TF", 4},       {"nomePrograma", "ST", 200},    {"objetivo", "ST", 500},
    {"totRecursos1Ano", "VL", 14},  {"totRecursos2Ano", "VL", 14},  {"totRecursos3Ano", "VL", 14},
    {"totRecursos4Ano", "VL", 14},  {"nroLei", "ST", 6},            {"dtLei", "DS", 8},
    {"dtPublicacaoLei", "DS", 8}};

// In each written record, possuiSubAcao is always "2" and produto is left empty. descAcao receives
// the detailed description and finalidadeAcao the reduced one.
const Registro kINCAMP10 = {
    {"tipoRegistro", "TF", 2},     {"possuiSubAcao", "TF", 1}, {"idAcao", "TF", 4},       {"descAcao", "ST", 200},
    {"finalidadeAcao", "ST", 500}, {"produto", "ST", 50},      {"unidadeMedida", "ST", 15}};

// Sixteen fields: eight fixed values, then the four target sums and the four resource sums,
// appended in this order.
const Registro kINCAMP12 = {
    {"tipoRegistro", "TF", 2},  {"codOrgao", "TF", 2},      {"codUnidadeSub", "TF", 5}, {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},  {"codPrograma", "TF", 4},   {"idAcao", "TF", 4},        {"idSubAcao", "ST", 1},
    {"metas1Ano", "VL", 11},    {"metas2Ano", "VL", 11},    {"metas3Ano", "VL", 11},    {"metas4Ano", "VL", 11},
    {"recursos1Ano", "VL", 14}, {"recursos2Ano", "VL", 14}, {"recursos3Ano", "VL", 14}, {"recursos4Ano", "VL", 14}};

// There is no record-type field. codOrgao and idFundo both derive from the unit's CODAUDESP.
const Registro kIUOC = {
    {"codOrgao", "TF", 2}, {"codUnidadeSub", "TF", 5}, {"idFundo", "TF", 2}, {"descUnidadeSub", "ST", 50},
    {"esubUnidade", "TF", 1}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutINCPRO(TipoGeracao::Inclusao, "INCPRO", {{"", &kINCPRO}});
// Each action row produces one 10 and one 12 record, in that order.
const DeclaraLayout kLayoutINCAMP(TipoGeracao::Inclusao, "INCAMP", {{"10", &kINCAMP10}, {"12", &kINCAMP12}});
const DeclaraLayout kLayoutIUOC(TipoGeracao::Inclusao, "IUOC", {{"", &kIUOC}});

// Programs entered as inclusions, then programs with an alteration record
// (a program that is both is listed by each half of the union). A program
// altered more than once is still one line with its resources counted once.
QString sqlProgramas() {
    // Shared select list for both halves of the union. The name is cut to 100 characters and the
    // objective to 230. The four yearly sums become numeric(14,2), with 0 when there is nothing to
    // sum.
    const QString colunas = QStringLiteral(
        "select   pp.PROGRAMA as CODPROGRAMA,   substring(t.nome from 1 for 100) as nomePROGRAMA,   "
        "cast(substring(t.objetivo from 1 FOR 230) as varchar(230)) as objetivo,   c.anoini,   c.anofim,   c.lei,   "
        "c.dtlei,   c.dtpubl,   cast(coalesce(sum(p.ano1),0) as numeric(14,2)) as ano1,   cast(coalesce(sum(p.ano2),0) as "
        "numeric(14,2)) as ano2,   cast(coalesce(sum(p.ANO3),0) as numeric(14,2)) as ANO3,   cast(coalesce(sum(p.ano4),0) "
        "as numeric(14,2)) as ano4 from   PPA_PROGRAMA pp ");
    // Left joins keep a program with no TABPROGRAMA row or no targets, giving a null name and zero
    // sums. Only law rows of module PPA are joined.
    const QString juncoes = QStringLiteral(
        "  left join TABPROGRAMA t on (pp.PROGRAMA = t.programa)   left join ppa_metas p on (pp.CODPROG = p.CODPROG)   left "
        "join ppa_cadastro c on (p.codlei = c.codlei and c.modulo = 'PPA') ");
    const QString grupo =
        QStringLiteral("GROUP by PP.programa, T.nome, T.objetivo, c.anoini, c.anofim, c.lei, c.dtlei, c.dtpubl ");
    // UNION ALL keeps the rows of both halves as they are. There is no ORDER BY, so the line order
    // is whatever the database returns.
    return colunas + juncoes + QStringLiteral("where   pp.tipo_lanc = 'IN' ") + grupo + QStringLiteral("UNION ALL ") +
           colunas + juncoes +
           QStringLiteral("where   exists (select 1 from ppa_progalt pa where pa.codprog = pp.codprog) ") + grupo;
}

// Actions of the included programs as the plan stands on the first day of
// the year (bound as 'dd.mm.yyyy').
const QString kSqlAcoes = QStringLiteral(
    " select  A.PROGRAMA AS CODPROGRAMA,   D.CODAUDESP AS CODORGAO,   D.COD_UNID as CODUNIDADE,   A.FUNCAO AS "
    "CODFUNCAO,   A.SUBFUNCAO AS CODSUBFUNCAO,   CAST(SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS VARCHAR(1)) AS NATUREZAACAO, "
    "  CAST(SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS VARCHAR(3)) AS NROPROJATIV,   CASE     WHEN A.FUNCAO IN "
    "('08','09','10','77') THEN '2'     ELSE '1'   END AS ESFERAORCAMENTARIA,   A.NOMEPROJATIV AS DESCACAODETALHADA,   "
    "CAST(SUBSTRING(E.INDICADOR FROM 1 FOR 30) AS VARCHAR(30)) AS DESCACAOREDUZIDA,   CAST(SUBSTRING(E.UNIDADE   FROM 1 "
    "FOR 15) AS VARCHAR(15)) AS UNIDADEMEDIDA,   Sum(Coalesce(a.meta1_final, 0)) AS METAS1ANO,   "
    "Sum(Coalesce(a.meta2_final, 0)) AS METAS2ANO,   Sum(Coalesce(a.meta3_final, 0)) AS METAS3ANO,   "
    "Sum(Coalesce(a.meta4_final, 0)) AS METAS4ANO,   Sum(Coalesce(a.ano1_final, 0)) AS RECURSOS1ANO,   "
    "Sum(Coalesce(a.ano2_final, 0)) AS RECURSOS2ANO,   Sum(Coalesce(a.ano3_final, 0)) AS RECURSOS3ANO,   "
    "Sum(Coalesce(a.ano4_final, 0)) AS RECURSOS4ANO from   ppa_lista_acoes('A',?) A "
    "  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA "
    "  INNER JOIN TABPROJATIV E ON E.PROJATIV = A.PROJATIV "
    "  WHERE A.PROGRAMA IN ( SELECT pp.PROGRAMA FROM PPA_PROGRAMA pp "
    "                         WHERE pp.tipo_lanc = 'IN' ) "
    "GROUP BY 1,2,3,4,5,6,7,8,9,10,11 "
    "ORDER BY 1,2,3,4,5,6,7 ");

// Units with budgetary allocations but no row in the budget table. A budget
// row without its full unit code is left out of the comparison: in a
// "not in" it would make every unit look budgeted.
const QString kSqlNovasUnidades = QStringLiteral(
    "with recursive TabNovaUnidade as (   select distinct a.Poder, a.Orgao, a.Unidade from desdis a   where a.Extra = "
    "'N' and   a.Poder || a.Orgao || a.Unidade not in ( Select b.Poder || b.orgao || b.Unidade from DesOrc b "
    "where b.Poder || b.orgao || b.Unidade is not null ) ) "
    "select distinct   t.poder,   t.orgao,   t.unidade,   t.nome,   t.codlo,   te.empresa,   te.codaudesp from   "
    "tabunidade t   inner join desdis dd on (dd.poder = t.poder and t.orgao = dd.orgao and t.unidade = dd.unidade)   "
    "inner join tabempresa te on (te.empresa=dd.empresa)   inner join TabNovaUnidade nu on (nu.Poder = t.Poder and "
    "nu.Orgao = t.Orgao and nu.Unidade = t.Unidade) where   te.empresa is not null order by 1,2,3 ");

// Local code PPOOUU: organ, "0", unit.
QString codigoUnidade(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

// Codes 1 to 4 give "01" to "04", 9 gives "99", and any other code gives an empty string. For
// example, 3 becomes "03".
QString idFundo(qint64 codaudesp) {
    switch (codaudesp) {
        case 1: case 2: case 3: case 4: return QStringLiteral("0") + QString::number(codaudesp);
        case 9: return QStringLiteral("99");
        default: return QString();
    }
}

}  // namespace

// One INCPRO line per program row, with no record-type prefix.
void IncluProg_INCPRO(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 INCPRO - Inclusão de Programas"))) return;
    for (Tabela& q = g.AbreConsulta(sqlProgramas()); !q.fim(); g.ProximoRegistro()) {
        // The SQL has already cut these texts. Trimming removes the padding, and the second cut
        // keeps the same 100 and 230 limits.
        QStringList linha = {q[QStringLiteral("CODPROGRAMA")].texto(),
                             q[QStringLiteral("NOMEPROGRAMA")].texto().trimmed().left(100),
                             q[QStringLiteral("OBJETIVO")].texto().trimmed().left(230)};
        // totRecursos1Ano to totRecursos4Ano come from the ANO1 to ANO4 sums, each formatted with
        // four decimals.
        for (int ano = 1; ano <= 4; ++ano) linha << FormataValor(4, q[QStringLiteral("ANO") + QString::number(ano)].real());
        // Number, date and publication date of the plan law. They come from the left-joined
        // ppa_cadastro and can be empty.
        linha << q[QStringLiteral("LEI")].texto() << q[QStringLiteral("DTLEI")].texto() << q[QStringLiteral("DTPUBL")].texto();
        g.GravaRegistro(kINCPRO, linha);
    }
    g.FinalizaArquivo();
}

void IncluProg_INCAMP(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 INCAMP - Inclusão de Ações e Metas"))) return;
    // The one ? of ppa_lista_acoes is bound to this dd.mm.yyyy text. Day and month are fixed, and
    // the year is Contexto.Exercicio.
    const QString data = QStringLiteral("01.01.") + g.Contexto.Exercicio;
    for (Tabela& q = g.AbreConsulta(kSqlAcoes, {data}); !q.fim(); g.ProximoRegistro()) {
        // Action id: the first PROJATIV character followed by the part cut from position 2 onward.
        // It is shared by the 10 and 12 records.
        const QString acao = q[QStringLiteral("NATUREZAACAO")].texto() + q[QStringLiteral("NROPROJATIV")].texto();
        g.GravaRegistro(kINCAMP10, {QStringLiteral("10"), QStringLiteral("2"), acao,
                                    q[QStringLiteral("DESCACAODETALHADA")].texto().left(200),
                                    q[QStringLiteral("DESCACAOREDUZIDA")].texto().left(500), QString(),
                                    q[QStringLiteral("UNIDADEMEDIDA")].texto().left(15)});
        // The organ is g.CodOrgao(), not a query column. The program code is passed through
        // SoNumeros, and idSubAcao is a single blank.
        QStringList linha = {QStringLiteral("12"),
                             g.CodOrgao(),
                             q[QStringLiteral("CODUNIDADE")].texto(),
                             q[QStringLiteral("CODFUNCAO")].texto(),
                             q[QStringLiteral("CODSUBFUNCAO")].texto(),
                             SoNumeros(q[QStringLiteral("CODPROGRAMA")].texto()),
                             acao,
                             QStringLiteral(" ")};
        // The eight values are appended unformatted in layout order: targets for years one to
        // four, then resources for years one to four.
        for (const char* campo : {"METAS1ANO", "METAS2ANO", "METAS3ANO", "METAS4ANO", "RECURSOS1ANO", "RECURSOS2ANO",
                                  "RECURSOS3ANO", "RECURSOS4ANO"})
            linha << q[QLatin1String(campo)].texto();
        g.GravaRegistro(kINCAMP12, linha);
    }
    g.FinalizaArquivo();
}

void IncluProg_IUOC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.04 IUOC - Inclusão de Unidades Orçamentárias"))) return;
    for (Tabela& q = g.AbreConsulta(kSqlNovasUnidades); !q.fim(); g.ProximoRegistro()) {
        // One value drives two fields: codOrgao, zero-padded to two digits, and idFundo.
        const qint64 codaudesp = q[QStringLiteral("CODAUDESP")].inteiro();
        // Takes characters 3–4 and 5–6 of CODLO with a "0" between them. For example, "010203"
        // becomes "02" + "0" + "03" = "02003".
        const QString unidade = codigoUnidade(q[QStringLiteral("CODLO")].texto());
        // The name is cut to 50 characters before line breaks are removed, so the result can be
        // shorter than 50.
        const QString nome = RemoveQuebras(q[QStringLiteral("NOME")].texto().left(50));
        // A missing name is logged, but the line is still written with an empty description.
        if (nome.isEmpty())
            g.RegistraErro(QStringLiteral("DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA"), g.NaoInformado(),
                           QStringLiteral("INFORMAR PARA ") + g.CodOrgao() + QLatin1Char('.') + unidade +
                               QStringLiteral(" EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."));
        // For example, codaudesp 3 gives "03" and 12 gives "12". esubUnidade is always "2".
        g.GravaRegistro(kIUOC, {QStringLiteral("%1").arg(codaudesp, 2, 10, QLatin1Char('0')), unidade, idFundo(codaudesp),
                                nome, QStringLiteral("2")});
    }
    g.FinalizaArquivo();
}
