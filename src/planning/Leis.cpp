// Laws behind the plan: multi-year plan (LPP), annual budget (LOA) and
// budget guidelines (LDO).
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"

namespace {

const Registro kLPP = {
    {"nroLeiPPA", "ST", 6},        {"dataLeiPPA", "DS", 8},       {"dataPubLeiPPA", "DS", 8},
    {"nroLeiAlteracao", "ST", 6},  {"dataLeiAlteracao", "DS", 8}, {"dataPubLeiAlt", "DS", 8}};

const Registro kLDO = {
    {"nroLDO", "ST", 6},           {"dataLDO", "DS", 8},          {"dataPubLDO", "DS", 8},
    {"nroLeiAlteracao", "ST", 6},  {"dataLeiAlteracao", "DS", 8}, {"dataPubLeiAlt", "DS", 8}};

const Registro kLOA10 = {
    {"tipoRegistro", "ST", 2}, {"nroLOA", "IN", 6}, {"dataLOA", "DS", 8}, {"dataPubLOA", "DS", 8},
    {"discriDespLOA", "IN", 1}};

const Registro kLOA11 = {{"tipoRegistro", "ST", 2}, {"tipoAutorizacao", "IN", 1}, {"percAutorizacao", "VL2", 6}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutLPP(TipoGeracao::Planejamento, "LPP", {{"", &kLPP}});
const DeclaraLayout kLayoutLDO(TipoGeracao::Planejamento, "LDO", {{"", &kLDO}});
const DeclaraLayout kLayoutLOA(TipoGeracao::Planejamento, "LOA", {{"10", &kLOA10}, {"11", &kLOA11}});

// The amending law reported with every plan and guidelines law: the latest
// by date, then the highest number (a longer number is a higher one), so
// that its number and dates come from one row.
const QString kSqlLeiAlteracao = QStringLiteral(
    "select first 1   b.LEI as nroLeiAlteracao,   b.DTLEI as dataLeiAlteracao,   b.DTPUBL as dataPubLeiAlt from   "
    "ppa_cadastro b where   b.modulo = 'ALT'   and b.tipo_lanc = 'AL' "
    "order by b.DTLEI desc nulls last, char_length(trim(b.LEI)) desc, trim(b.LEI) desc ");

const QString kSqlLPP = QStringLiteral(
    "SELECT   A.* FROM   PPA_CADASTRO A WHERE   A.TIPO_LANC = 'NV'   AND A.MODULO = 'PPA' order by 1,3 ");

const QString kSqlLDO = QStringLiteral(
    "SELECT   CAST(SUBSTRING(A.LEI FROM 1 FOR 6) AS VARCHAR(6)) as nroLDO,   A.DTLEI AS dataLDO,   A.DTPUBL AS "
    "dataPubLDO FROM   ppa_cadastro A WHERE   A.MODULO in('LDO','ALT')   AND A.TIPO_LANC = 'NV' ");

const QString kSqlLOA = QStringLiteral(
    "SELECT   PO.*,   case     when PO.dotacao = 'E' then '1'     else '2'  end as discriDespLOA,   '1' as "
    "tipoAutorizacao FROM   PARAMORC PO ");

// Number, date and publication date of the amending law (empty when none).
QStringList leiAlteracao(Gerador& g) {
    const Tabela& b = g.AbreConsulta(kSqlLeiAlteracao, g.dm.CdsAux2);
    if (b.fim()) return {QString(), QString(), QString()};
    return {b[QStringLiteral("NROLEIALTERACAO")].texto(), b[QStringLiteral("DATALEIALTERACAO")].texto(),
            b[QStringLiteral("DATAPUBLEIALT")].texto()};
}

struct Verificacao {
    const char* campo;
    const char* rotulo;
};

// Logs each of the fields that is empty or blank, in the order given.
void verificaInformados(Gerador& g, const Tabela& q, std::initializer_list<Verificacao> campos, const QString& resolver) {
    for (const Verificacao& v : campos)
        if (EstaVazio(q[QString::fromLatin1(v.campo)].texto()))
            g.RegistraErro(QString::fromUtf8(v.rotulo), g.NaoInformado(), resolver);
}

// LPP and LDO: one line per law, each followed by the same amending law.
void leisComAlteracao(Gerador& g, const QString& sql, const Registro& layout, std::initializer_list<Verificacao> campos,
                      const QString& resolver) {
    const QStringList alteracao = leiAlteracao(g);
    for (Tabela& q = g.AbreConsulta(sql); !q.fim(); g.ProximoRegistro()) {
        verificaInformados(g, q, campos, resolver);
        QStringList valores;
        for (const Verificacao& v : campos) valores << q[QString::fromLatin1(v.campo)].texto();
        g.GravaRegistro(layout, valores + alteracao);
    }
}

}  // namespace

void InstrPlan_LPP(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 LPP - Leis do PPA"))) return;
    leisComAlteracao(g, kSqlLPP, kLPP,
                     {{"LEI", "LEI DO PPA"}, {"DTLEI", "DATA DA LEI DO PPA "}, {"DTPUBL", "DATA DA LEI DA PUBLICAÇÃO DO PPA"}},
                     QStringLiteral("INFORMAR EM: MÓDULO PPA - PPA - LEI DO PPA."));
    g.FinalizaArquivo();
}

void InstrPlan_LDO(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.05 LDO - Lei de Diretrizes Orçamentárias"))) return;
    leisComAlteracao(g, kSqlLDO, kLDO,
                     {{"NROLDO", "LEI DA LDO"}, {"DATALDO", "DATA DA LEI DA LDO"}, {"DATAPUBLDO", "DATA DA LEI DE PUBLICAÇÃO DA LDO"}},
                     QStringLiteral("INFORMAR EM: MÓDULO PPA - LDO - LEI DA LDO."));
    g.FinalizaArquivo();
}

// Two lines from the first row of the budget parameters, even when there is
// none.
void InstrPlan_LOA(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.04 LOA - Lei Orçamentária"))) return;
    Tabela& q = g.AbreConsulta(kSqlLOA);
    verificaInformados(g, q,
                       {{"LEI", "LEI DA LOA"}, {"DTLEI", "DATA DA LOA"}, {"DTPUBLICACAO", "DATA DA LEI DE PUBLICAÇÃO DA LOA"}},
                       QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - PARAMETROS - ORÇAMENTÁRIO. "));
    g.GravaRegistro(kLOA10, {QStringLiteral("10"), q[QStringLiteral("LEI")].texto(), q[QStringLiteral("DTLEI")].texto(),
                             q[QStringLiteral("DTPUBLICACAO")].texto(), q[QStringLiteral("DISCRIDESPLOA")].texto()});
    g.GravaRegistro(kLOA11, {QStringLiteral("11"), q[QStringLiteral("TIPOAUTORIZACAO")].texto(),
                             FormataValor(2, q[QStringLiteral("PERCE")].real())});
    g.ProximoRegistro();
    g.FinalizaArquivo();
}
