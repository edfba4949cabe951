// Settlements of the month (LQD) and the cancellations of settlements (ALQ).
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/EmpenhosComum.h"
#include "monthly/Mensal.h"

using namespace empenhos;

namespace {

// Layout of record 10 of LQD: each entry is field name, kind and width, and the eleven values
// AcompMens_LQD passes to GravaJunto follow this order one for one.
const RegistroJunto kLQD10 = {{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"codOrgao", "SF", 2},
                              {"codUnidadeSub", "SF", 5}, {"tpLiquidacao", "SF", 1}, {"nroEmpenho", "SF", 22},
                              {"dtEmpenho", "SF", 8}, {"dtLiquidacao", "SF", 8}, {"nroLiquidacao", "SF", 22},
                              {"vlLiquidacao", "SF", 14}, {"cpfLiquidante", "SF", 11}};
// Record 11 of LQD: the source of each settlement, written with the same value as vlLiquidacao.
const RegistroJunto kLQD11 = {{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"codFonteRecursos", "SF", 3},
                              {"valorFonte", "SF", 14}};
// Record 10 of ALQ, twelve fields; nroEmpenho comes before the two dates and tpLiquidacao after
// nroLiquidacaoANL, the order AcompMens_ALQ keeps.
const RegistroJunto kALQ10 = {{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"codOrgao", "SF", 2},
                              {"codUnidadeSub", "SF", 5}, {"nroEmpenho", "SF", 22}, {"dtEmpenho", "SF", 8},
                              {"dtLiquidacao", "SF", 8}, {"nroLiquidacao", "SF", 22}, {"dtAnulacaoLiq", "SF", 8},
                              {"nroLiquidacaoANL", "SF", 22}, {"tpLiquidacao", "SF", 1}, {"vlAnulado", "SF", 14}};
// Record 11 of ALQ: the source, with the same cancelled value as its record 10.
const RegistroJunto kALQ11 = {{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"codFonteRecursos", "SF", 3},
                              {"valorAnuladoFonte", "SF", 14}};
// Prior-year expense detail of both files.
const RegistroJunto kDetalhe12 = {{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"mesCompetencia", "SF", 2},
                                  {"exercicioCompetencia", "SF", 4}, {"vlDspExerAnt", "SF", 14}};

// LQD declares records 10 to 12, with key columns for 10 and 11, and relates vlLiquidacao of
// record 10 to valorFonte of record 11 by codReduzido; since each 11 written here carries its 10's
// value, the two agree for each code.
const DeclaraLayout kLayoutLQD(TipoGeracao::Mensal, "LQD",
                               {{"10", &kLQD10, FormaLinha::DoArquivo, "codReduzido"},
                                {"11", &kLQD11, FormaLinha::DoArquivo, "codReduzido,codFonteRecursos"},
                                {"12", &kDetalhe12}},
                               true, {{"10", "vlLiquidacao", "11", "valorFonte", "codReduzido"}});
// ALQ declares the same three records, with no key columns and no relation between values.
const DeclaraLayout kLayoutALQ(TipoGeracao::Mensal, "ALQ",
                               {{"10", &kALQ10}, {"11", &kALQ11}, {"12", &kDetalhe12}}, true);

// Settlements of the month for one entity; the two parameters are entity, then month. codreduzido
// left-pads pkemp and numsub to seven digits each: pkemp 42 and numsub 3 give 00000420000003.
// tpliquidacao is 2 when balco starts with 3211, else 1. Only positive amounts of the exercise
// year are taken, ordered by commitment number, settlement number and code.
const QString kSqlLiquidacoes = QStringLiteral(
    "SELECT   '10' AS TIPOREGISTRO,   RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7) as codreduzido,   "
    "te.CODAUDESP  AS CodigoORGAO,   DD.ORGAO || '0' || DD.UNIDADE as codunidade,   case     when dd.balco like "
    "'3211%' then 2     else 1   end as tpliquidacao,   d.nempg as nroempenho,   d.datae as dtempenho,   v.datae as "
    "dtliquidacao,   v.numsub as nroliquidacao,   v.vadem as vlliquidacao,   te.NOME_ORDENA as nomeliquidante,   "
    "te.CPF_ORDENA as cpfliquidante,   dd.FonGrupo || dd.FonCodigo as codfonterecursos from   viewliq v   left join "
    "despes d on (d.pkemp=v.pkemp)   left join desdis dd on (d.ficha=dd.ficha)   left join tabempresa te on "
    "(te.empresa=dd.empresa) where   v.vadem>0 and extract (year from v.datae) = (select mexer from cadcli)   and "
    "((dd.balco not like '3211%' and dd.extra<>'S') or (dd.extra='N'))   and dd.empresa = ? and extract (month from "
    "v.datae) = ?   and extract (year from v.datae)=(select mexer from cadcli) order by 6,9,2 ");

// Prior-year settlements of commitments whose catec falls under 3.1.__.91 or 3.1.__.92, summed per
// code, month and year; its one parameter is the entity, and no month filter applies.
const QString kSqlLiquidacoesAnteriores = QStringLiteral(
    "select   '12' as tiporegistro2,   RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7) as codreduzido2,   "
    "extract (month from v.datae) as mescompetencia,   extract (year from v.datae)as exerciciocompetencia,   "
    "sum(v.vadem) as vldespexercant from   VIEWLIQ v   left join despes d on (d.pkemp=v.pkemp)   left join desdis dd "
    "on (dd.ficha=d.ficha) where   v.vadem>0 and (d.catec LIKE '3.1.__.91%' OR d.catec LIKE '3.1.__.92%')   and "
    "extract (year from v.datae)<(select mexer from cadcli)   and dd.empresa = ? group by 1,2,3,4 order by 2,4,3 ");

// A cancellation of a settled commitment ('DA') is a commitment row of its
// own pointing at the original through PKEMPA: number and dates are the
// original's, and the settlement it cancels is looked up among the
// original's settlements below.
const QString kSqlAnulacoes = QStringLiteral(
    "SELECT   '10' AS TIPOREGISTRO,   RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7) AS CODREDUZIDO,   "
    "te.CODAUDESP  AS CodigoORGAO,   DD.ORGAO || '0' || DD.UNIDADE as codunidade,   case when d.tpem = 'DA' then "
    "(select o.nempg from despes o where o.pkemp=d.pkempa)        else D.nempg end AS NROEMPENHO,   case when d.tpem = "
    "'DA' then (select o.datae from despes o where o.pkemp=d.pkempa)        else D.datae end AS DTEMPENHO,   case when "
    "d.tpem= 'DA' then null      else (SELECT VV.DATAE FROM viewliq VV WHERE VV.PKEMP=V.pkemp AND VV.NUMSUB=V.numsuba) "
    "end AS DTLIQUIDACAO,   V.NUMSUB AS NROLIQUIDACAOANL,   V.DATAE AS DTANULACAOLIQ,   case when d.tpem='DA' then "
    "null      else v.NUMSUBA end AS NROLIQUIDACAO,   case when dd.balco like '3211%' then 2      else 1 end as "
    "tpliquidacao,   V.vadem AS VLANULADO,   dd.FonGrupo || dd.FonCodigo as codfonterecursos,   d.tpem as TPEM,   "
    "d.pkempa as PKEMPA,   v.numsuba as NUMSUBA FROM   VIEWLIQ V   LEFT JOIN DESPES D ON (D.PKEMP=V.PKEMP)   LEFT "
    "JOIN DESDIS DD ON (DD.FICHA=D.FICHA)   LEFT JOIN tabempresa TE ON (TE.EMPRESA=DD.EMPRESA) WHERE   EXTRACT (YEAR "
    "FROM V.DATAE)=(SELECT MEXER FROM CADCLI) and DD.EMPRESA = ? AND V.vadem <0   AND EXTRACT (MONTH FROM V.DATAE) = ? "
    "ORDER BY 5, 6, 8, 9 ");

// Settlements of the commitments that a 'DA' row of the month cancels, in
// date order, then number.
const QString kSqlLiquidacoesCanceladas = QStringLiteral(
    "select   vv.pkemp,   vv.numsub,   vv.datae from   viewliq vv where   vv.vadem > 0 and vv.pkemp in (select "
    "d.pkempa from viewliq v   inner join despes d on (d.pkemp=v.pkemp)   inner join desdis dd on (dd.ficha=d.ficha) "
    "where   d.tpem = 'DA' and v.vadem < 0 and dd.empresa = ?   and extract (month from v.datae) = ?   and extract "
    "(year from v.datae) = (select mexer from cadcli)) order by 1, 3, 2 ");

// Negative amounts of the month for the same catec groups, summed per code, month and year; the
// parameters are month first, then entity, the reverse of the other queries.
const QString kSqlAnulacoesAnteriores = QStringLiteral(
    "select   '12' as tiporegistro2,   RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7) as codreduzido2,   "
    "extract (month from v.datae) as mescompetencia,   extract (year from v.datae)as exerciciocompetencia,   "
    "sum(v.vadem) as vldespexercant from   VIEWLIQ v   left join despes d on (d.pkemp=v.pkemp)   left join desdis dd "
    "on (dd.ficha=d.ficha) where   v.vadem<0 and (d.catec LIKE '3.1.__.91%' or d.catec LIKE '3.1.__.92%')   and "
    "extract (month from v.datae) = ? and dd.empresa = ? and extract (year from v.datae)=(select mexer from cadcli) "
    "group by 1,2,3,4 order by 2,4,3 ");

// Records "12" of a settlement or cancellation: its prior-year expenses.
class Detalhes {
public:
    // Builds an index of the rows by CODREDUZIDO2 and resolves the four columns once; only a
    // reference to the table is kept, so the table must stay open and unchanged while grava is
    // called.
    explicit Detalhes(const Tabela& t)
        : m_tabela(t),
          m_porCodigo(t.criaIndice({QStringLiteral("CODREDUZIDO2")})),
          m_codigo(t.coluna(QStringLiteral("CODREDUZIDO2"))),
          m_mes(t.coluna(QStringLiteral("MESCOMPETENCIA"))),
          m_exercicio(t.coluna(QStringLiteral("EXERCICIOCOMPETENCIA"))),
          m_valor(t.coluna(QStringLiteral("VLDESPEXERCANT"))) {}

    // Writes one record 12 for each detail row whose code equals codigo, and nothing when the code
    // has none.
    void grava(Gerador& g, const QString& codigo) const {
        for (int i : m_porCodigo.linhas(codigo)) {
            const Linha d = m_tabela.linha(i);
            // The code written is the detail row's own, equal to codigo by the index lookup; the
            // amount goes through Valor like the settlement's.
            GravaJunto(g, kDetalhe12,
                       {QStringLiteral("12"), d[m_codigo.indice].texto(), d[m_mes.indice].texto(),
                        d[m_exercicio.indice].texto(), Valor(d[m_valor.indice])});
        }
    }

private:
    const Tabela& m_tabela;
    // Maps each CODREDUZIDO2 value to the row numbers that hold it.
    IndiceDetalhe m_porCodigo;
    Coluna m_codigo, m_mes, m_exercicio, m_valor;
};

}  // namespace

// Writes the LQD file: for each settlement, one record 10, one record 11 and its records 12, in
// the main query's order.
void AcompMens_LQD(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.27 LQD - Detalhamento da liquidação da despesa"))) return;
    // Entity then month, the order of the two placeholders in kSqlLiquidacoes.
    const QVariantList entidadeMes{g.Contexto.CodEntidade, g.Contexto.MesReferencia.toInt()};
    // The detail statement goes first: the settlements are then fetched
    // while the loop writes them.
    const Detalhes detalhes(g.AbreConsulta(kSqlLiquidacoesAnteriores, g.dm.CdsAux2, {g.Contexto.CodEntidade}));
    Tabela& q = g.AbreConsulta(kSqlLiquidacoes, entidadeMes);
    // Column positions are resolved once here and reused for every row.
    const Coluna cCodigo = q.coluna(QStringLiteral("CODREDUZIDO")), cValor = q.coluna(QStringLiteral("VLLIQUIDACAO")),
                 cUnidade = q.coluna(QStringLiteral("CODUNIDADE")), cTipo = q.coluna(QStringLiteral("TPLIQUIDACAO")),
                 cEmpenho = q.coluna(QStringLiteral("NROEMPENHO")), cDataEmpenho = q.coluna(QStringLiteral("DTEMPENHO")),
                 cData = q.coluna(QStringLiteral("DTLIQUIDACAO")), cNumero = q.coluna(QStringLiteral("NROLIQUIDACAO")),
                 cCpf = q.coluna(QStringLiteral("CPFLIQUIDANTE")), cFonte = q.coluna(QStringLiteral("CODFONTERECURSOS"));
    // Each pass writes the current row; the step goes through g.ProximoRegistro(), and the loop
    // stops when q reports fim().
    for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
        const QString codigo = q[cCodigo].texto();
        // Formatted once and written in both record 10 and record 11.
        const QString valor = Valor(q[cValor]);
        // Values follow kLQD10 field by field; the dates go through DataDigitos and the CPF
        // through SoNumeros.
        GravaJunto(g, kLQD10,
                   {QStringLiteral("10"), codigo, g.CodOrgao(), q[cUnidade].texto(), q[cTipo].texto(), q[cEmpenho].texto(),
                    DataDigitos(q[cDataEmpenho]), DataDigitos(q[cData]), q[cNumero].texto(), valor,
                    SoNumeros(q[cCpf].texto())});
        GravaJunto(g, kLQD11, {QStringLiteral("11"), codigo, q[cFonte].texto(), valor});
        // Records 12 follow the 10 and 11 of the same code, so each settlement's lines stay
        // together.
        detalhes.grava(g, codigo);
    }
    g.FinalizaArquivo();
}

// Writes the ALQ file: for each negative-amount row of the month, one record 10, one record 11 and
// its records 12.
void AcompMens_ALQ(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.28 ALQ - Detalhamento da Anulação da liquidação da despesa"))) return;
    const QVariantList entidadeMes{g.Contexto.CodEntidade, g.Contexto.MesReferencia.toInt()};
    Tabela& q = g.AbreConsulta(kSqlAnulacoes, entidadeMes);
    // Details go to CdsAux2 with month first and entity second, matching kSqlAnulacoesAnteriores;
    // this is opened before the empty check, so it runs even for a month with no cancellation.
    const Tabela& detalhes =
        g.AbreConsulta(kSqlAnulacoesAnteriores, g.dm.CdsAux2, {g.Contexto.MesReferencia.toInt(), g.Contexto.CodEntidade});
    // A month without cancellations writes only record 99 and finishes the file; the
    // cancelled-settlement query is never run.
    if (q.vazia()) {
        g.GravaRegistro99();
        g.FinalizaArquivo();
        return;
    }
    const Detalhes detalhesDaAnulacao(detalhes);
    // CdsAux3 keeps this table apart from the main query and from the details on CdsAux2; the
    // parameters are entity, then month.
    const Tabela& canceladas = g.AbreConsulta(kSqlLiquidacoesCanceladas, g.dm.CdsAux3, entidadeMes);
    // Keyed by PKEMP, the original commitment that a 'DA' row names in PKEMPA.
    const IndiceDetalhe liquidacoesDoEmpenho = canceladas.criaIndice({QStringLiteral("PKEMP")});
    for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
        const QString codigo = q[QStringLiteral("CODREDUZIDO")].texto();
        const QString numero = q[QStringLiteral("NROEMPENHO")].texto();
        // For rows that are not 'DA', these come from the query: NUMSUBA and the date of that
        // settlement. For 'DA' rows the query leaves them null, and the block below fills them.
        QString dataLiquidacao = DataDigitos(q[QStringLiteral("DTLIQUIDACAO")]);
        QString liquidacao = q[QStringLiteral("NROLIQUIDACAO")].texto();
        if (q[QStringLiteral("TPEM")].texto() == QStringLiteral("DA")) {
            // The settlement it cancels: the one NUMSUBA names, or the only
            // one; with several and none named, the first by date.
            const QVector<int>& linhas = liquidacoesDoEmpenho.linhas(q[QStringLiteral("PKEMPA")].texto());
            // An empty NUMSUBA names no settlement, so the loop below matches nothing.
            const QString nomeada = q[QStringLiteral("NUMSUBA")].texto();
            int escolhida = -1;
            // There is no break: if several rows share the named number, the last one wins.
            for (int i : linhas)
                if (!nomeada.isEmpty() && canceladas.linha(i)[QStringLiteral("NUMSUB")].texto() == nomeada) escolhida = i;
            // canceladas is ordered by pkemp, date, then number, so the first row is the earliest;
            // settlement 5 on day 3 and settlement 2 on day 8 give 5.
            if (escolhida < 0 && !linhas.isEmpty()) {
                escolhida = linhas.first();
                // A single settlement is taken silently; with more than one, a warning names the
                // count and the chosen number and date.
                if (linhas.size() > 1) {
                    const Linha l = canceladas.linha(escolhida);
                    g.Contexto.ProximaEhAdvertencia = true;
                    g.RegistraErro(QStringLiteral("LIQUIDAÇÃO ANULADA DO EMPENHO Nº: ") + numero,
                                   QStringLiteral("O EMPENHO TEM ") + QString::number(linhas.size()) +
                                       QStringLiteral(" LIQUIDAÇÕES E A ANULAÇÃO NÃO INDICA QUAL ANULA. INFORMADA A "
                                                      "PRIMEIRA: Nº ") +
                                       l[QStringLiteral("NUMSUB")].texto() + QStringLiteral(" DE ") +
                                       l[QStringLiteral("DATAE")].texto() + QStringLiteral("."),
                                   QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - LIQUIDAÇÃO."));
                }
            }
            // When no settlement is found, date and number stay as the query returned them.
            if (escolhida >= 0) {
                const Linha l = canceladas.linha(escolhida);
                dataLiquidacao = DataDigitos(l[QStringLiteral("DATAE")]);
                liquidacao = l[QStringLiteral("NUMSUB")].texto();
            }
        }
        // VLANULADO is negative as read, since the query keeps only vadem < 0.
        const QString valor = Valor(q[QStringLiteral("VLANULADO")]);
        // Values follow kALQ10 field by field.
        GravaJunto(g, kALQ10,
                   {QStringLiteral("10"), codigo, g.CodOrgao(), q[QStringLiteral("CODUNIDADE")].texto(), numero,
                    DataDigitos(q[QStringLiteral("DTEMPENHO")]), dataLiquidacao, liquidacao,
                    DataDigitos(q[QStringLiteral("DTANULACAOLIQ")]), q[QStringLiteral("NROLIQUIDACAOANL")].texto(),
                    q[QStringLiteral("TPLIQUIDACAO")].texto(), valor});
        GravaJunto(g, kALQ11, {QStringLiteral("11"), codigo, q[QStringLiteral("CODFONTERECURSOS")].texto(), valor});
        // Records 12 come from the month's negative amounts of the same code.
        detalhesDaAnulacao.grava(g, codigo);
    }
    g.FinalizaArquivo();
}
