// Payables carried from earlier years (RSP): the stock in January, the
// month's cancellations of payables in every month.
//
// A payable is inscribed as commitment rows without PKEMPA on allocations
// whose BALCO begins with 3211, one per source; a cancellation is a row of
// negative value pointing at the inscription through PKEMPA. The stock is
// the inscriptions only, so the January file does not change with the
// cancellations made later, and January's own cancellations follow their
// payable as records "20" and "21".
//
// After January the payables are walked per payable and source (the
// statement that also gives January's "11"): a payable with cancellations
// in the month gets one "11" per source, carrying its original, processed
// and unprocessed amounts, then "20" and "21" per cancellation. Every record
// names the payable by the year of its commitment and its number, in
// January and after, so the court matches the movements to the stock.
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/EmpenhosComum.h"
#include "monthly/Mensal.h"

using namespace empenhos;

namespace {

const Registro kRSP10 = {{"tipoRegistro", "TF", 2},       {"codReduzidoRSP", "ST", 15}, {"codOrgao", "TF", 2},
                         {"codUnidadeSub", "TF", 5},      {"codUnidadeSubOrig", "TF", 5}, {"nroEmpenho", "ST", 15},
                         {"exercicioEmpenho", "ST", 4},   {"dtEmpenho", "DS", 8},       {"dotOrig", "ST", 21},
                         {"vlOriginal", "VL", 14},        {"vlSaldoAntProce", "VL", 14}, {"vlSaldoAntNaoProc", "VL", 14}};

const Registro kRSP11 = {{"tipoRegistro", "TF", 2},     {"codReduzidoRSP", "ST", 15},  {"codFonteRecursos", "TF", 3},
                         {"vlOriginalFonte", "VL", 14}, {"vlSaldoAntProceFonte", "VL", 14}, {"vlSaldoAntNaoProcFonte", "VL", 14}};

const Registro kRSP12 = {{"tipoRegistro", "TF", 2},
                         {"codReduzidoRSP", "ST", 15},
                         {"tipoDocumento", "TF", 1},
                         {"nroDocumento", "ST", 14}};

const RegistroJunto kRSP11Mov = {{"tipoRegistro", "SF", 2},         {"codReduzidoRSP", "SF", 15},
                                 {"codFonteRecursos", "SF", 3},      {"vlOriginalFonte", "SF", 14},
                                 {"vlSaldoAntProceFonte", "SF", 14}, {"vlSaldoAntNaoProcFonte", "SF", 14}};
const RegistroJunto kRSP20 = {{"tipoRegistro", "SF", 2},           {"codReduzidoMov", "SF", 15},
                              {"codOrgao", "SF", 2},               {"dotOrig", "SF", 21},
                              {"nroEmpenho", "SF", 22},            {"dtEmpenho", "SF", 8},
                              {"tipoDocumentoCredor", "SF", 1},    {"nroDocumentoCredor", "SF", 14},
                              {"nomeCredor", "SF", 120},           {"tipoRestosPagar", "SF", 1},
                              {"tipoMovimento", "SF", 1},          {"dtMovimentacao", "SF", 8},
                              {"vlMovimentacao", "SF", 14},        {"vlSaldoAnterior", "SF", 14},
                              {"codOrgaoEncampAtribuic", "SF", 2}, {"codUnidadeSubEncampAtribuic", "SF", 5},
                              {"tipoAtoMovimentacao", "SF", 50},   {"especieAtoMovimentacao", "SF", 50},
                              {"dtAtoMovimentacao", "SF", 8}};
const RegistroJunto kRSP21 = {{"tipoRegistro", "SF", 2},        {"codReduzidoMov", "SF", 15},
                              {"codFonteRecursos", "SF", 3},    {"vlMovimentacaoFonte", "SF", 14},
                              {"vlSaldoAnteriorFonte", "SF", 14}};

// January's records are formatted, the movements a plain join; after
// January the "11" is a join too.
const DeclaraLayout kLayoutRSP(TipoGeracao::Mensal, "RSP",
                               {{"10", &kRSP10, FormaLinha::DoArquivo, "codReduzidoRSP"},
                                {"11", &kRSP11},
                                {"11", &kRSP11Mov, FormaLinha::Juncao},
                                {"12", &kRSP12},
                                {"20", &kRSP20, FormaLinha::Juncao},
                                {"21", &kRSP21, FormaLinha::Juncao}},
                               false,
                               {{"10", "vlOriginal", "11", "vlOriginalFonte", "codReduzidoRSP"},
                                {"10", "vlSaldoAntProce", "11", "vlSaldoAntProceFonte", "codReduzidoRSP"},
                                {"10", "vlSaldoAntNaoProc", "11", "vlSaldoAntNaoProcFonte", "codReduzidoRSP"}});

const QString kSqlRestos = QStringLiteral(
    "SELECT d.ano_resto as ExercicioEmpenho, d.nempg as NroEmpenho, d.datae as DtEmpenho, d.codlo_ant as CodLo_Ant, "
    "d.cfpro_ant as Cfpro_ant, d.Catec_ant as Catec_Ant, case when df.codtip = '02' then 1 when df.codtip = '01' then 2 "
    "else '' end as TipoDocumentoCredor, df.insmf as NroDocumentoCredor, sum(d.vadem) as VlOriginal, sum(case when "
    "dd.rproc = 'S' then d.vadem else 0 end) as VlSaldoAntProce, sum(case when dd.rproc = 'N' then d.vadem else 0 end) "
    "as VlSaldoAntNaoProc FROM despes d INNER JOIN desdis dd ON (dd.ficha=d.ficha) INNER JOIN desfor df ON "
    "(df.codif=d.codif) WHERE dd.balco LIKE '3211%' AND dd.empresa = ? AND d.pkempa is null "
    "GROUP BY 1,2,3,4,5,6,7,8 ORDER BY 1,2 ");

// Per payable and source: what records "11" carry, in every month.
const QString kSqlRestosFontes = QStringLiteral(
    "SELECT d.ano_resto as ExercicioEmpenho, d.nempg as NroEmpenho, dd.FonGrupo || dd.FonCodigo as CodFonteRecursos, "
    "sum(d.vadem) as VlOriginal, sum(case when dd.rproc = 'S' then d.vadem else 0 end) as VlSaldoAntProce, sum(case "
    "when dd.rproc = 'N' then d.vadem else 0 end) as VlSaldoAntNaoProc FROM despes d INNER JOIN desdis dd ON "
    "(dd.ficha=d.ficha) WHERE dd.balco LIKE '3211%' AND dd.empresa = ? AND d.pkempa is null "
    "GROUP BY 1,2,3 ORDER BY 1,2,3 ");

// The month's cancellations, each with the payable it cancels (its key,
// number, date, former allocation, creditor and value).
const QString kSqlMovimentos = QStringLiteral(
    "SELECT p.ano_resto as ExercicioEmpenho,   p.nempg as NroEmpenho,   d.pkemp as codreduzido2,   te.CODAUDESP  AS "
    "CODORGAO2,   substring(p.codlo_ant from 3 for 2)||'0'||substring(p.codlo_ant from 5 for 2) as codlo_ant,   "
    "p.cfpro_ant as dotorig2,   dd.FonGrupo || dd.FonCodigo as codfonterecursos2,   p.nempg as nroempenho2,   p.datae "
    "as dtempenho2,   case when df.codtip = '02' then 1      when df.codtip = '01' then 2      else ' ' end as "
    "tipodocumentocredor2,   case when df.codtip = '02' then df.insmf      when df.codtip = '01' then df.insmf      "
    "else ' ' end as nrodocumentocredor2,   df.nome as nomecredor2,   case when dd.rproc = 'S' then 1      else 2 end "
    "as tiporestospagar,   '1' as tipomovimento,   d.DATAE as dtmovimentacao,   d.vadem as vlmovimentacao,   p.vadem "
    "as vlsaldoanterior from   despes d   inner join despes p on (p.pkemp=d.pkempa)   left join desdis dd on "
    "(dd.ficha=d.ficha)   left join tabempresa te on (te.empresa=dd.empresa)   left join desfor df on "
    "(df.codif=p.codif) where   dd.balco like '3211%'  and d.vadem <0   AND EXTRACT (MONTH FROM D.DATAE) = ? and "
    "dd.empresa = ?   and extract (year from d.datae)=(select mexer from cadcli) ORDER BY 1, 2, 15, 3 ");

const QString kFonteResolver =
    QStringLiteral("INFORMAR EM: MÓDULO CONTAS - DESPESA - EMPENHOS - LOCALIZE O EMPENHO E ALTERE INFORMANDO-O.");

QString chave(const Linha& l) {
    return l[QStringLiteral("EXERCICIOEMPENHO")].texto() + l[QStringLiteral("NROEMPENHO")].texto();
}

// The former allocation: function, sub-function, program and action of
// "FF.SSS.PPPP.AAAA", then the digits of the former element.
QString dotacaoAnterior(const QString& cfpro, const QString& catec) {
    return cfpro.mid(0, 2) + cfpro.mid(3, 3) + cfpro.mid(7, 4) + cfpro.mid(12, 4) + SoNumeros(catec);
}

void gravaFonte(Gerador& g, const Linha& f, const QString& codigo) {
    const QStringList valores = {QStringLiteral("11"), codigo, f[QStringLiteral("CODFONTERECURSOS")].texto(),
                                 Valor(f[QStringLiteral("VLORIGINAL")]), Valor(f[QStringLiteral("VLSALDOANTPROCE")]),
                                 Valor(f[QStringLiteral("VLSALDOANTNAOPROC")])};
    if (g.Contexto.MesReferencia == QStringLiteral("01"))
        g.GravaRegistro(kRSP11, valores);
    else
        GravaJunto(g, kRSP11Mov, valores);
}

// Records "20" and "21" of each cancellation of the payable.
void gravaMovimentos(Gerador& g, const Tabela& movimentos, const QVector<int>& linhas, const QString& codigo) {
    for (int i : linhas) {
        const Linha m = movimentos.linha(i);
        const QString fonte = m[QStringLiteral("CODFONTERECURSOS2")].texto();
        if (fonte.isEmpty())
            g.RegistraErro(QStringLiteral("A FONTE DE RECURSO DO EMPENHO: ") + m[QStringLiteral("NROEMPENHO2")].texto(),
                           g.NaoInformado(), kFonteResolver);
        const bool cancelamento = m[QStringLiteral("TIPOMOVIMENTO")].texto() == QStringLiteral("1");
        const QString valor = Valor(m[QStringLiteral("VLMOVIMENTACAO")]);
        const QString saldo = Valor(m[QStringLiteral("VLSALDOANTERIOR")]);
        GravaJunto(g, kRSP20,
                   {QStringLiteral("20"), codigo, InteiroZeros(int(m[QStringLiteral("CODORGAO2")].inteiro()), 2),
                    SoNumeros(m[QStringLiteral("CODLO_ANT")].texto()) + SoNumeros(m[QStringLiteral("DOTORIG2")].texto()),
                    m[QStringLiteral("NROEMPENHO2")].texto(), DataDigitos(m[QStringLiteral("DTEMPENHO2")]),
                    m[QStringLiteral("TIPODOCUMENTOCREDOR2")].texto(), m[QStringLiteral("NRODOCUMENTOCREDOR2")].texto(),
                    m[QStringLiteral("NOMECREDOR2")].texto().left(120), m[QStringLiteral("TIPORESTOSPAGAR")].texto(),
                    m[QStringLiteral("TIPOMOVIMENTO")].texto(), DataDigitos(m[QStringLiteral("DTMOVIMENTACAO")]), valor, saldo,
                    QStringLiteral(" "), QStringLiteral(" "), cancelamento ? QStringLiteral("NENHUMA") : QString(),
                    cancelamento ? QStringLiteral("DECRETO") : QString(),
                    cancelamento ? DataDigitos(m[QStringLiteral("DTEMPENHO2")]) : QStringLiteral("        ")});
        GravaJunto(g, kRSP21, {QStringLiteral("21"), codigo, fonte, valor, saldo});
    }
}

}  // namespace

void AcompMens_RSP(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.26 RSP - Restos a Pagar de Exercícios Anteriores"))) return;
    const QVariantList entidade{g.Contexto.CodEntidade};
    const bool janeiro = g.Contexto.MesReferencia == QStringLiteral("01");
    // January walks the payables; the other months walk them per source.
    Tabela& q = g.AbreConsulta(janeiro ? kSqlRestos : kSqlRestosFontes, entidade);
    const Tabela& fontes = janeiro ? g.AbreConsulta(kSqlRestosFontes, g.dm.CdsAux1, entidade) : q;
    const Tabela& movimentos =
        g.AbreConsulta(kSqlMovimentos, g.dm.CdsAux2, {g.Contexto.MesReferencia.toInt(), g.Contexto.CodEntidade});
    const QStringList campos = {QStringLiteral("EXERCICIOEMPENHO"), QStringLiteral("NROEMPENHO")};
    const IndiceDetalhe fontesDoResto = fontes.criaIndice(campos);
    const IndiceDetalhe movimentosDoResto = movimentos.criaIndice(campos);

    for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
        const Linha resto = q.linha(q.linhaAtual());
        const QStringList chaveResto = {resto[campos[0]].texto(), resto[campos[1]].texto()};
        const QString codigo = chave(resto);
        const QVector<int>& movimentosDesteResto = movimentosDoResto.linhas(chaveResto);
        if (janeiro) {
            const QString codLo = resto[QStringLiteral("CODLO_ANT")].texto();
            const QString unidade = UnidadeDoCodLo(codLo);
            g.GravaRegistro(kRSP10, {QStringLiteral("10"), codigo, g.CodOrgao(), unidade, unidade,
                                     resto[QStringLiteral("NROEMPENHO")].texto(), resto[QStringLiteral("EXERCICIOEMPENHO")].texto(),
                                     resto[QStringLiteral("DTEMPENHO")].texto(),
                                     dotacaoAnterior(resto[QStringLiteral("CFPRO_ANT")].texto(), resto[QStringLiteral("CATEC_ANT")].texto()),
                                     Valor(resto[QStringLiteral("VLORIGINAL")]), Valor(resto[QStringLiteral("VLSALDOANTPROCE")]),
                                     Valor(resto[QStringLiteral("VLSALDOANTNAOPROC")])});
            for (int i : fontesDoResto.linhas(chaveResto)) gravaFonte(g, fontes.linha(i), codigo);
            g.GravaRegistro(kRSP12, {QStringLiteral("12"), codigo, resto[QStringLiteral("TIPODOCUMENTOCREDOR")].texto(),
                                     SoNumeros(resto[QStringLiteral("NRODOCUMENTOCREDOR")].texto())});
            gravaMovimentos(g, movimentos, movimentosDesteResto, codigo);
            continue;
        }
        // Other months: a payable's sources, then its cancellations, only
        // when it has any in the month.
        if (resto[QStringLiteral("CODFONTERECURSOS")].texto().isEmpty())
            g.RegistraErro(QStringLiteral("A FONTE DE RECURSO DO EMPENHO: ") + resto[QStringLiteral("NROEMPENHO")].texto(),
                           g.NaoInformado(), kFonteResolver);
        if (movimentosDesteResto.isEmpty()) continue;
        gravaFonte(g, resto, codigo);
        const QVector<int>& linhasDoResto = fontesDoResto.linhas(chaveResto);
        if (!linhasDoResto.isEmpty() && linhasDoResto.last() == q.linhaAtual())
            gravaMovimentos(g, movimentos, movimentosDesteResto, codigo);
    }
    g.FinalizaArquivo();
}
