// Budgeted expenses (DSP): one record per expense code with its allocation,
// then its split by source of funds.
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"
#include "planning/Relacionamento.h"

namespace {

// Each entry gives a field name, a type code and a width. The eleven entries match, in order, the
// eleven values written at the record-10 call below.
const Registro kDSP10 = {
    {"tipoRegistro", "IN", 2},   {"codDespesa", "ST", 15},     {"codOrgao", "TF", 2},     {"codUnidadeSub", "TF", 5},
    {"codFuncao", "TF", 2},      {"codSubFuncao", "TF", 3},    {"codPrograma", "TF", 4},  {"idAcao", "TF", 4},
    {"idSubAcao", "ST", 4},      {"naturezaDespesa", "TF", 6}, {"vlTotalRecurso", "VL", 14}};

// One record per source of funds of an expense. It repeats the codDespesa of the 10 record it
// follows.
const Registro kDSP11 = {
    {"tipoRegistro", "IN", 2}, {"codDespesa", "ST", 15}, {"codFonteRecursos", "IN", 3}, {"valorFonte", "VL", 14}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutDSP(TipoGeracao::Planejamento, "DSP", {{"10", &kDSP10}, {"11", &kDSP11}});

// The whole budget is reported: no run value enters these statements.
const QString kSqlChaves = QStringLiteral(
    "SELECT DISTINCT   ds.PODER||ds.ORGAO||ds.UNIDADE||ds.FUNCAO||ds.SUBFUNCAO||ds.PROGRAMA||ds.PROJATIV||substring(tc.cod_tce "
    "from 1 for 6) AS despesa,   ds.ficha FROM   DESORC ds   left join tabcatec tc on (ds.CATEGORIA=tc.CATEGORIA and "
    "ds.GRUPO=tc.GRUPO and ds.MODALIDADE=tc.MODALIDADE and ds.ELEMENTO=tc.ELEMENTO and ds.desdobro=tc.desdobro )   left "
    "join TABEMPRESA te on (te.empresa=DS.empresa) ORDER BY 1 ");

// Sets each DESORC row's cod_relacionamento_tce to the relacionamento_tce_i code whose despesa
// equals the key kSqlChaves builds: poder through projativ, then the first six characters of
// cod_tce. It goes to NumeraRelacionamento together with kSqlChaves.
const QString kSqlCarimbo = QStringLiteral(
    "update   desorc ds set ds.cod_relacionamento_tce = (select r.cod from relacionamento_tce_i r where   "
    "ds.PODER||ds.ORGAO||ds.UNIDADE||ds.FUNCAO||ds.SUBFUNCAO||ds.PROGRAMA||ds.PROJATIV||(select substring(tc.cod_tce from "
    "1 for 6) from tabcatec tc where   ds.CATEGORIA=tc.CATEGORIA and ds.GRUPO=tc.GRUPO and ds.MODALIDADE=tc.MODALIDADE "
    "and ds.ELEMENTO=tc.ELEMENTO and ds.desdobro=tc.desdobro )  = r.despesa )");

// Grouping by the first eight columns sums DOTAC over every DESORC row that shares the stamped
// code, organ, unit, function, subfunction, program, action and nature. COALESCE gives 0 when
// every summed value is null.
const QString kSqlDespesas = QStringLiteral(
    "SELECT   ds.cod_relacionamento_tce AS CODDESPESA,   te.CODAUDESP  AS CodigoORGAO,   DS.PODER || '0' ||DS.ORGAO as "
    "codunidade,   DS.FUNCAO AS CODFUNCAO,   DS.SUBFUNCAO AS CODSUBFUNCAO,   DS.PROGRAMA AS CODPROGRAMA,   DS.PROJATIV AS "
    "IDACAO,   substring (tc.COD_TCE from  1 for 6) as naturezaDespesa,  cast(COALESCE(SUM(DS.DOTAC),0) as "
    "numeric(14,2)) AS VLTOTALRECURSO   FROM   DESORC DS   left join tabcatec tc on (ds.CATEGORIA=tc.CATEGORIA and "
    "ds.GRUPO=tc.GRUPO and ds.MODALIDADE=tc.MODALIDADE and ds.ELEMENTO=tc.ELEMENTO and ds.desdobro=tc.desdobro )   left "
    "join TABEMPRESA te on (te.empresa=DS.empresa)   left join relacionamento_tce_i rt on "
    "(rt.cod=ds.cod_relacionamento_tce and rt.despesa is not null) GROUP BY 1,2,3,4,5,6,7,8 ");

// A code with several sources gives several rows, one per code and source. The source code is
// fongrupo followed by fonCodigo.
const QString kSqlFontes = QStringLiteral(
    "select   ds.cod_relacionamento_tce as coddespesa1,   ds.fongrupo || ds.fonCodigo as codfonterecursos,   "
    "coalesce(sum(ds.dotac),0) as valorfonte from   DESORC ds group by 1,2 ");

// Formats the field's real value with two decimals. Both money fields of the file use it.
QString valor(const Campo& c) { return FormataValor(2, c.real()); }

}  // namespace

// Writes each expense's 10 record immediately followed by its 11 records.
void InstrPlan_DSP(Gerador& g) {
    // On failure it returns without reaching FinalizaArquivo.
    if (!g.IniciaArquivo(QStringLiteral("4.09 DSP - Despesas do Orçamento"))) return;
    const RelacaoTce despesas{QStringLiteral("DESPESA"),
                              QStringLiteral("DESPESAS"),
                              kSqlChaves,
                              kSqlCarimbo,
                              QStringLiteral("DESORC"),
                              QStringLiteral(" CONFORME CODIGO DE DESPESA DO TCE-MG.  "),
                              QStringLiteral("INFORMAR EM CONFIGURAÇÕES - ELEMENTO DA DESPESA."),
                              &g.dm.Cds_dsp};
    // Records are written only when NumeraRelacionamento succeeds. Otherwise the file is finalized
    // with no records from this function.
    if (NumeraRelacionamento(g, despesas)) {
        // Both results are read together in the same loop, so the sources are opened into
        // g.dm.CdsAux2.
        Tabela& q = g.AbreConsulta(kSqlDespesas);
        // the split by source is read once and looked up per expense code
        const Tabela& fontes = g.AbreConsulta(kSqlFontes, g.dm.CdsAux2);
        // The index maps each CODDESPESA1 value to its row numbers, so each expense finds its
        // sources without scanning the whole table.
        const IndiceDetalhe fontesDaDespesa = fontes.criaIndice({QStringLiteral("CODDESPESA1")});
        // The loop never calls q's own step. It relies on g.ProximoRegistro() to move q forward.
        for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
            const QString codigo = q[QStringLiteral("CODDESPESA")].texto();
            g.GravaRegistro(kDSP10, {QStringLiteral("10"), codigo, g.CodOrgao(), q[QStringLiteral("CODUNIDADE")].texto(),
                                     q[QStringLiteral("CODFUNCAO")].texto(), q[QStringLiteral("CODSUBFUNCAO")].texto(),
                                     q[QStringLiteral("CODPROGRAMA")].texto(), q[QStringLiteral("IDACAO")].texto(),
                                     QStringLiteral(" "), q[QStringLiteral("NATUREZADESPESA")].texto(),
                                     valor(q[QStringLiteral("VLTOTALRECURSO")])});
            // An expense with no stamped code still gets its 10 record but no 11 records. Looking
            // up an empty code would pick up source rows whose code is also empty.
            if (codigo.isEmpty()) continue;
            // An expense with no source rows yields an empty list, so its 10 record stands alone.
            for (int i : fontesDaDespesa.linhas(codigo)) {
                const Linha f = fontes.linha(i);
                const QString fonte = f[QStringLiteral("CODFONTERECURSOS")].texto();
                // A source code shorter than three characters is logged, but its 11 record is
                // still written with that code.
                if (fonte.size() < 3)
                    g.RegistraErro(QStringLiteral("FONTE DE RECURSO"), QStringLiteral("O CODIGO INFORMADO É INVÁLIDO."),
                                   QStringLiteral("INFORMAR EM: CONFIGURAÇÕES - FONTE DE RECURSOS."));
                g.GravaRegistro(kDSP11, {QStringLiteral("11"), codigo, fonte, valor(f[QStringLiteral("VALORFONTE")])});
            }
        }
    }
    // Reached whether or not the numbering succeeded.
    g.FinalizaArquivo();
}
