// Budget payment orders (OPS) and their cancellations (AOP).
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/CodigosCTB.h"
#include "monthly/EmpenhosComum.h"
#include "monthly/Mensal.h"

namespace {

// Lines of these files are the values joined by the separator, without any
// formatting to a width; the fields (type "SF") name and count them.
struct RegistroJunto {
    // The field list that LinhaJunta counts against in fecha; the order of its entries is the
    // order in which values must be streamed in, because only the count is checked and a swapped
    // pair would pass.
    Registro campos;
    // Of the records here, only kOPS11 sets this, matching the JuncaoComSeparadorFinal form its
    // layout entry declares.
    bool separadorFinal = false;  // the line also ends with a separator
};

// Eight fields. AcompMens_OPS streams exactly eight values for it: the type, organ, unit and
// number, then the date, the total in cents, the specification and the responsible person's
// digits.
const RegistroJunto kOPS10 = {{{"tipoRegistro", "SF", 2}, {"codOrgao", "SF", 2}, {"codUnidadeSub", "SF", 5},
                               {"nroOP", "SF", 22}, {"dtEmissaoOP", "SF", 8}, {"vlOP", "SF", 14},
                               {"especificacaoOP", "SF", 200}, {"cpfResppgto", "SF", 11}}};
// Sixteen fields. The last two are streamed as empty texts unless the payment type is 5 or 6, so
// every "11" line has the same count either way.
const RegistroJunto kOPS11 = {{{"tipoRegistro", "SF", 2}, {"codReduzidoOP", "SF", 15}, {"codUnidadeSub", "SF", 5},
                               {"nroOP", "SF", 22}, {"dtEmissaoOP", "SF", 8}, {"tipoOP", "SF", 1},
                               {"nroEmpenho", "SF", 22}, {"dtEmpenho", "SF", 8}, {"nroLiquidacao", "SF", 22},
                               {"dtLiquidacao", "SF", 8}, {"codFonteRecursos", "SF", 3}, {"vlOP", "SF", 14},
                               {"tipoDocumentoCredor", "SF", 1}, {"nroDocumento", "SF", 14}, {"codOrgaoEmpOP", "SF", 2},
                               {"codUnidadeEmpOP", "SF", 5}}, true};
// Eight fields: the document line of an order, whose code and fields are all filled from the
// documents statement except the order code.
const RegistroJunto kOPS12 = {{{"tipoRegistro", "SF", 2}, {"codReduzidoOP", "SF", 15}, {"tipoDocumentoOP", "SF", 2},
                               {"nroDocumento", "SF", 14}, {"codCTB", "SF", 20}, {"codFonteCTB", "SF", 3},
                               {"dtEmissao", "SF", 8}, {"vlDocumento", "SF", 14}}};
// Five fields: type, order code, withholding type, description cut to 50, and the amount.
const RegistroJunto kOPS13 = {{{"tipoRegistro", "SF", 2}, {"codReduzidoOP", "SF", 15}, {"tipoRetencao", "SF", 4},
                               {"descricaoRetencao", "SF", 50}, {"vlRetencao", "SF", 14}}};
// Nine fields. Its codReduzido is the code that codigoAnulacao makes unique, since the layout keys
// the "10" of AOP by it.
const RegistroJunto kAOP10 = {{{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"codOrgao", "SF", 2},
                               {"codUnidadeSub", "SF", 5}, {"nroOP", "SF", 22}, {"dtPagamento", "SF", 8},
                               {"nroAnulacaoOP", "SF", 22}, {"dtAnulacaoOP", "SF", 8}, {"vlAnulacaoOP", "SF", 14}}};
// Eleven fields. As in kOPS11, the last two are empty unless the payment type names the
// commitment's organ.
const RegistroJunto kAOP11 = {{{"tipoRegistro", "SF", 2}, {"codReduzido", "SF", 15}, {"tipoPagamento", "SF", 1},
                               {"nroEmpenho", "SF", 22}, {"dtEmpenho", "SF", 8}, {"nroLiquidacao", "SF", 22},
                               {"dtLiquidacao", "SF", 8}, {"codFonteRecursos", "SF", 3}, {"vlAnulacaoFonte", "SF", 14},
                               {"codOrgaoEmpOP", "SF", 2}, {"codUnidadeEmpOP", "SF", 5}}};

// An order's documents follow its "10" and pay it whole.
const DeclaraLayout kLayoutOPS(TipoGeracao::Mensal, "OPS",
                               {{"10", &kOPS10.campos, FormaLinha::DoArquivo, "codUnidadeSub,nroOP"},
                                {"11", &kOPS11.campos, FormaLinha::JuncaoComSeparadorFinal,
                                 "codReduzidoOP,nroEmpenho,dtEmpenho,nroLiquidacao,dtLiquidacao,codFonteRecursos"},
                                {"12", &kOPS12.campos},
                                {"13", &kOPS13.campos}},
                               true, {{"10", "vlOP", "12", "vlDocumento"}});
// Each cancellation has a "10" found by codReduzido and one "11" that carries the same code.
const DeclaraLayout kLayoutAOP(TipoGeracao::Mensal, "AOP",
                               {{"10", &kAOP10.campos, FormaLinha::DoArquivo, "codReduzido"}, {"11", &kAOP11.campos}}, true);

// The source of a commitment is its allocation's, kept in the accounting
// suite's allocation maintenance.
const QString kResolverFonte = QStringLiteral(
    "INFORMAR EM: MÓDULO CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO: A FICHA DO EMPENHO %1 DEVE TER A FONTE DE RECURSO "
    "INFORMADA.");

// A line of these files built in place, a field at a time: amounts and dates are
// written from their stored values, the same text the join of their
// formatted texts gives.
class LinhaJunta {
public:
    // Holds references to the context's separator and to the record, so both must outlive the
    // line. The reserve only avoids regrowth on the usual line length.
    LinhaJunta(const Gerador& g, const RegistroJunto& r) : m_separador(g.Contexto.Separador), m_registro(r) {
        m_linha.reserve(160);
    }
    // Appends the text unchanged as the next value, after a separator unless it is the first
    // value.
    LinhaJunta& operator<<(const QString& texto) {
        proximo();
        m_linha += texto;
        return *this;
    }
    // Writes an amount from the field through empenhos::AcrescentaValor; it counts as one value
    // like any other.
    LinhaJunta& valor(const Campo& c) {
        proximo();
        empenhos::AcrescentaValor(m_linha, c);
        return *this;
    }
    // An amount in cents, as FormataValor(2, centavos / 100.0) writes it.
    LinhaJunta& centavos(qint64 centavos) {
        // A two-place decimal definition with no name, built once and shared by every call.
        static const DefCampo kCentavos{QString(), TipoCampo::Decimal, 0, 2};
        // Tries the typed writer first. Only if it reports failure does the fallback format run,
        // for example 12345 cents as FormataValor(2, 123.45).
        proximo();
        if (!AcrescentaCampoTipado(m_linha, u"VL", 40, QVariant(centavos), kCentavos))
            m_linha += FormataValor(2, double(centavos) / 100);
        return *this;
    }
    // Writes a date field as its digits through empenhos::AcrescentaDataDigitos, one value.
    LinhaJunta& data(const Campo& c) {
        proximo();
        empenhos::AcrescentaDataDigitos(m_linha, c);
        return *this;
    }
    QString fecha() {
        // A count mismatch stops generation with an Erro. For example, kOPS10 given seven values
        // throws "Registro com 8 campos recebeu 7 valores.", so a missing or extra stream step
        // cannot write a short line.
        if (qsizetype(m_registro.campos.size()) != m_campos)
            throw Erro(QStringLiteral("Registro com %1 campos recebeu %2 valores.")
                           .arg(m_registro.campos.size())
                           .arg(m_campos));
        if (m_registro.separadorFinal) m_linha += m_separador;
        // The line is moved out, so fecha is meant to be called once per LinhaJunta. Every caller
        // builds a fresh object per line.
        return std::move(m_linha);
    }

private:
    void proximo() {
        // The post-increment makes the first value go in without a leading separator and counts
        // every value for fecha.
        if (m_campos++) m_linha += m_separador;
    }
    const QString& m_separador;
    const RegistroJunto& m_registro;
    QString m_linha;
    qsizetype m_campos = 0;
};

// An order as the statements name it: its number and the date it was paid,
// compared by value. The rows of a table are sorted once by it, so an
// order's rows are a range, in the table's order.
constexpr qint64 kNulo = std::numeric_limits<qint64>::min();
// The defaulted <=> compares numero first, then dia. kNulo, the smallest qint64, marks a missing
// part and sorts before any real value.
struct ChaveOrdem {
    qint64 numero = kNulo;
    qint64 dia = kNulo;
    auto operator<=>(const ChaveOrdem&) const = default;
};

// Integers and dates by their value; any other type by its text without
// trailing blanks, as a number handed out per distinct text.
class ValoresChave {
public:
    // Turns a field into a key part. An invalid stored value gives kNulo, an integer gives itself
    // and a date gives its Julian day, so equal dates compare equal whatever their text.
    qint64 operator()(const Campo& c) {
        const QVariant v = c.armazenado();
        if (!v.isValid()) return kNulo;
        switch (c.def().tipo) {
        case TipoCampo::Inteiro: return v.toLongLong();
        case TipoCampo::Data: return v.toDate().toJulianDay();
        default: break;
        }
        // Any other type is keyed by its text. Only trailing blanks are cut, so "12  " and "12"
        // share a key while " 12" does not.
        QString t = c.texto();
        while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
        auto it = m_textos.constFind(t);
        // kept apart from the integers by a range no key of this schema reaches
        if (it == m_textos.cend()) it = m_textos.insert(t, kNulo + 1 + qint64(m_textos.size()));
        // Numbers are handed out in the order texts are first seen: kNulo+1, kNulo+2, and so on.
        // The same instance must therefore key every table that is matched against another.
        return it.value();
    }

private:
    // Text already seen mapped to its handed-out number; it grows for the life of the
    // ValoresChave.
    QHash<QString, qint64> m_textos;
};

// An index from an order key to the rows of one table, built once so each order's rows are found
// by binary search instead of rescanning the table.
class LinhasPorOrdem {
public:
    struct Item {
        ChaveOrdem chave;
        int linha;
    };
    // Without a date column, the number alone.
    LinhasPorOrdem(const Tabela& t, Coluna numero, Coluna data, ValoresChave& valores) {
        const int n = t.totalLinhas();
        m_itens.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const Linha l = t.linha(i);
            // A negative data index means no date column, so every row's dia is kNulo and any
            // lookup must pass kNulo as its date.
            m_itens.push_back({{valores(l[numero.indice]), data.indice < 0 ? kNulo : valores(l[data.indice])}, i});
        }
        // Ties on the key are broken by row index, so a key's rows keep table order. AcompMens_OPS
        // relies on this when it takes front() as the order's first row.
        std::sort(m_itens.begin(), m_itens.end(), [](const Item& a, const Item& b) {
            return a.chave != b.chave ? a.chave < b.chave : a.linha < b.linha;
        });
    }
    // Compares keys only, so the row in the probe Item is ignored. The span is empty when no row
    // has the key, and it views m_itens, so it is valid only while this object lives.
    std::span<const Item> linhas(const ChaveOrdem& chave) const {
        const auto [de, ate] = std::equal_range(m_itens.begin(), m_itens.end(), Item{chave, 0},
                                                [](const Item& a, const Item& b) { return a.chave < b.chave; });
        return {de, ate};
    }

private:
    std::vector<Item> m_itens;
};

// One row per order, commitment and settlement paid in the month. The
// settlement is the one the paid sub-payment settles, so a commitment
// settled more than once is not repeated.
const QString kSqlPagamentos = QStringLiteral(
    "SELECT   RP.ORDPG as CODREDUZIDOOP,   case when dp.ELEMENTO='71' then '2'        when dp.tpem ='EX' and "
    "dd.BALCO not like '3211%' then '3'        when dd.balco like '3211%' and dd.RPROC = 'S' then '4'        when "
    "dd.balco like '3211%' and dd.rproc = 'N' then '5'        else '1' end as tipoop,   rp.ORDPGSEQ as nroop,   "
    "rp.DTLAN as dtemissaoop,   dd.ORGAO||'0'||dd.UNIDADE as CodUnidadeSub,   rp.NEMPG as nroempenho,   dp.DATAE as "
    "dtempenho,   v.numsub as nroliquidacao,   v.datae as dtliquidacao,   substring(tc.COD_TCE from 1 for 6) as "
    "elementodespesa,   dd.FonGrupo || dd.FonCodigo as codfonterecursos,   case when df.CODTIP = '01' then '2'       "
    "when df.codtip = '02' then '1'       else ' ' end as tipodocumentocredor,   df.INSMF as nrodocumento,   df.NOME "
    "as nomecredor,   coalesce(cast(substring(op.PRODU from 1 for 200) as varchar(200)),cast(substring(dp.PRODU from "
    "1 for 200) as varchar(200))) as especificacaoop,   te.CPF_TESOU as cpfresppgto,   Substring(dp.ficha from 1 for "
    "1) as ficha,   sum(rp.VALOR) as vlop FROM   RATEIO_PAGAMENTO RP   LEFT join despes dp on (dp.pkemp=rp.PKEMP "
    "and dp.nempg=rp.nempg)   left join desdis dd on (dd.ficha=dp.ficha)   left join tabempresa te on "
    "(rp.empresa=te.empresa)   left join dessub ds on (ds.pkemp=rp.pkemp and ds.numsub=rp.numsub)   left join "
    "viewliq v on (v.pkemp=ds.pkemp and v.numsub=ds.numliq)   left join tabcatec tc on (tc.categoria=dp.CATEGORIA "
    "and tc.grupo=dp.grupo and tc.modalidade=dp.modalidade and tc.elemento=dp.elemento and "
    "tc.desdobro=dp.desdobro)   left join desfor df on (df.codif=dp.codif)   left join ordpag op on "
    "(op.ORDPG=rp.ORDPG)   left join descon dc on (dc.conta=rp.conta) where   rp.valor > 0   and op.comp='S'   and "
    "rp.empresa = ?   AND dd.EXTRA = 'N'   and dc.balco not like '3111%'   and extract (MONTH from rp.dtlan) = ?   "
    "and extract (year from rp.dtlan) = ? group by 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 order by "
    "6,7,8,9,1,4 ");

// Payment documents of the month by order and date.
const QString kSqlDocumentos = QStringLiteral(
    "select   rp.ORDPG as codreduzidoop2,   CASE when rp.TIPODOCFINAN = 2 then '01'        when rp.TIPODOCFINAN = 6 "
    "then '02'        when rp.TIPODOCFINAN = 5 then '03'   ELSE '99' end as tipodocumentoop,   rp.CHEQN as "
    "nrodocumento2,   dc.Conta as Conta,   rp.DTLAN as dtemissao,   dc.FonGrupo || dc.FonCodigo as "
    "CodFonteRecursos,   sum(rp.VALOR) as vldocumento from   RATEIO_PAGAMENTO rp   LEFT join despes dp on "
    "(dp.pkemp=rp.PKEMP and dp.nempg=rp.nempg)   left join desdis dd on (dd.ficha=dp.ficha)   left join descon dc "
    "on (dc.conta=rp.conta)   left join ordpag op on (op.ORDPG=rp.ORDPG) where   rp.valor > 0   and op.comp = 'S'   "
    "and dc.balco not like '3111%'   AND dd.EXTRA = 'N'   and rp.empresa = ?   and extract (month from rp.dtlan) = ?  "
    " and extract (year from rp.dtlan) = ? group by 1,2,3,4,5,6 ORDER by 1,7,3,4 ");

// Withholdings by order, classified by the type of their extra-budgetary
// account. Each withholding counts once, however many documents paid its
// sub-payment. SEMTIPO lists "account/type" of the accounts whose type no
// longer exists, which the line then counts as without type.
const QString kSqlRetencoes = QStringLiteral(
    "select   so.ordpg as codreduzido3,   case     when te.descr_subtipo = 'INSS'            then '0001'     when "
    "te.descr_subtipo = 'RPPS'            then '0002'     when te.descr_subtipo = 'IRRF'            then '0003'     "
    "when te.descr_subtipo = 'ISS'             then '0004'     when te.descr_subtipo = 'ISSQN'           then '0004' "
    "    when coalesce(te.descr_subtipo,'') = '' then '9999'   else     cast(te.codSubTipo as varchar(11))   end  as "
    "TipoRetencao,   coalesce(te.descr_subtipo,'') as descricaoRetencao,   sum(ds.valor) as vlretencao,   "
    "list(distinct case when f.cod_tipoextra is not null and te.codigo is null then f.extra || '/' || "
    "f.cod_tipoextra end, ',') as semtipo from   "
    "descsub ds   inner join subord so on (ds.pkemp=so.PKEMP and ds.NUMSUB=so.NUMSUB)   inner join DESDIS dd on "
    "(ds.ficha=dd.ficha)   left join extra f ON (f.extra = dd.ficha_extra)   left join TIPO_EXTRA TE ON TE.CODIGO = "
    "F.COD_TIPOEXTRA where   ds.valor > 0   and ds.comp = 'S'   and exists (select 1 from rateio_pagamento rp     "
    "inner join despes dp on (dp.pkemp=rp.pkemp and dp.NEMPG=rp.nempg)     inner join descon dc on "
    "(dc.conta=rp.conta)   where rp.pkemp = so.pkemp and rp.numsub = so.numsub and rp.ordpg = so.ordpg     and "
    "dc.balco not like '3111%'     and rp.empresa = ?     and extract (month FROM rp.DTLAN) = ?     and extract "
    "(year from rp.dtlan) = ?) group by 1,2,3 order by 1,2,3 ");

// Cancellations of the month: payment orders of negative value, and
// cancellations of paid commitments ('DA'). The order a cancellation undoes
// is the one that carried the cancelled sub-payment; a 'DA' does not name
// it, so the latest order of the commitment is taken and CANDIDATAS tells
// how many there were.
const QString kSqlAnulacoes = QStringLiteral(
    "with anuladas as ( select   case     when dd.extra ='S' and dd.balco like '3211%' and dd.RPROC = 'N' and dp.tpem "
    "='EX' then '5'     when dd.extra ='S' and dd.balco like '3211%' and dd.RPROC = 'S' and dp.tpem ='EX' then '4'  "
    "   when dd.extra ='S' and dd.BALCO not like '3211%' and dp.tpem ='EX' then '3'     when dd.extra ='N' and "
    "dp.tpem <> 'EX' and dp.ELEMENTO = '71' then '2'     else '1'   end as tipoPagamento,   "
    "dd.ORGAO||'0'||dd.UNIDADE as codunidade,   oop.ORDPGSEQ as nroop,   oop.DTPAG as dtemissao,   op.ORDPGSEQ as "
    "nroanulacaoop,   op.DTPAG as dtanulacao,   dp.nempg as nroempenho,   dp.DATAE as dtempenho,   v.numsub as "
    "nroliquidacao,   v.datae as dtliquidacao,   ds.pkemp as codreduzido,   dd.FonGrupo || dd.FonCodigo as "
    "codfonterecursos,   op.VALOR as vlAnulacaoOP,   count(oop.ordpg) over (partition by op.ordpg, ds.pkemp, "
    "ds.numsub) as candidatas,   row_number() over (partition by op.ordpg, ds.pkemp, ds.numsub order by oop.dtpag "
    "desc nulls last, oop.ordpgseq desc nulls last) as escolha from   ORDPAG op   left join subord so on (so.ordpg "
    "= op.ordpg)   left join DESSUB ds on (ds.pkemp = so.PKEMP and ds.NUMSUB = so.NUMSUB)   left join viewliq V on "
    "(v.pkemp = ds.PKEMP and v.numsub = ds.NUMLIQ)   left join despes dp on (dp.pkemp = v.PKEMP)   left join desdis "
    "dd on (dd.ficha = dp.ficha)   left join subord sso on (sso.pkemp = ds.pkemp and sso.numsub = ds.numsuba and "
    "sso.ordpg <> op.ordpg)   left join ordpag oop on (oop.ordpg = sso.ordpg) where   op.VALOR < 0   and "
    "dd.empresa = ?   and extract (month from op.datae) = ?   and extract (year from op.datae) = ?   and op.comp = "
    "'S' ), estornos as ( select   '1' as tipoPagamento,   dd.ORGAO||'0'||dd.UNIDADE as codunidade,   op.ORDPGSEQ "
    "as nroop,   op.DTPAG as dtemissao,   v.numsub as nroanulacaoop,   dp.Datae as dtanulacao,   dpa.nempg as "
    "nroempenho,   dpa.DATAE as dtempenho,   v.numsub as nroliquidacao,   v.datae as dtliquidacao,   dp.pkempa as "
    "codreduzido,   dd.FonGrupo || dd.FonCodigo as codfonterecursos,   dp.VAPAG as vlAnulacaoOP,   count(op.ordpg) "
    "over (partition by dp.pkemp) as candidatas,   row_number() over (partition by dp.pkemp order by op.dtpag desc "
    "nulls last, op.ordpgseq desc nulls last, v.numsub desc nulls last) as escolha from   DESPES DP   LEFT JOIN "
    "DESPES DPA ON (DPA.PKEMP = DP.PKEMPA)   LEFT JOIN DESSUB DS ON (DS.PKEMP = DPA.PKEMP)   LEFT JOIN SUBORD SO ON "
    "(SO.PKEMP = DS.PKEMP AND SO.NUMSUB = DS.NUMSUB)   LEFT JOIN ORDPAG OP ON (OP.ordpg = SO.ordpg and op.comp = "
    "'S' and op.valor > 0)   LEFT JOIN VIEWLIQ V ON (V.PKEMP = DS.PKEMP AND V.NUMSUB = DS.NUMLIQ)   LEFT JOIN DESDIS "
    "DD ON (DD.FICHA = DP.FICHA) where   dp.tpem = 'DA'   and extract (month from dp.dtpag) = ?   and extract (year "
    "from dp.dtpag) = ?   and dp.vadem < 0   and dp.vapag < 0   and dd.empresa = ? ) select tipoPagamento, "
    "codunidade, nroop, dtemissao, nroanulacaoop, dtanulacao, nroempenho, dtempenho, nroliquidacao, dtliquidacao, "
    "codreduzido, codfonterecursos, vlAnulacaoOP, candidatas from anuladas where escolha = 1 union all select "
    "tipoPagamento, codunidade, nroop, dtemissao, nroanulacaoop, dtanulacao, nroempenho, dtempenho, nroliquidacao, "
    "dtliquidacao, codreduzido, codfonterecursos, vlAnulacaoOP, candidatas from estornos where escolha = 1 order by "
    "3,4,6,5,11,7 ");

// The field's text reduced to its digits by SoNumeros, used for CPF/CNPJ numbers and source codes.
QString digitos(const Campo& c) { return SoNumeros(c.texto()); }

// Payment of prior-year payables not processed: the line also names the
// organ and unit of the commitment.
bool comOrgaoDoEmpenho(const QString& tipo) { return tipo == QStringLiteral("5") || tipo == QStringLiteral("6"); }

// The columns of the payments statement, looked up once.
struct ColunasPagamento {
    // Looks each column up once by the upper-case alias the payments statement gives it, so the
    // row loop indexes by position.
    explicit ColunasPagamento(const Tabela& q)
        : ordem(q.coluna(QStringLiteral("CODREDUZIDOOP"))),
          emissao(q.coluna(QStringLiteral("DTEMISSAOOP"))),
          tipo(q.coluna(QStringLiteral("TIPOOP"))),
          numero(q.coluna(QStringLiteral("NROOP"))),
          unidade(q.coluna(QStringLiteral("CODUNIDADESUB"))),
          empenho(q.coluna(QStringLiteral("NROEMPENHO"))),
          dataEmpenho(q.coluna(QStringLiteral("DTEMPENHO"))),
          liquidacao(q.coluna(QStringLiteral("NROLIQUIDACAO"))),
          dataLiquidacao(q.coluna(QStringLiteral("DTLIQUIDACAO"))),
          elemento(q.coluna(QStringLiteral("ELEMENTODESPESA"))),
          fonte(q.coluna(QStringLiteral("CODFONTERECURSOS"))),
          tipoDocumento(q.coluna(QStringLiteral("TIPODOCUMENTOCREDOR"))),
          documento(q.coluna(QStringLiteral("NRODOCUMENTO"))),
          credor(q.coluna(QStringLiteral("NOMECREDOR"))),
          especificacao(q.coluna(QStringLiteral("ESPECIFICACAOOP"))),
          responsavel(q.coluna(QStringLiteral("CPFRESPPGTO"))),
          ficha(q.coluna(QStringLiteral("FICHA"))),
          valor(q.coluna(QStringLiteral("VLOP"))) {}
    // Every member is used through its indice to read from a Linha of the payments table.
    Coluna ordem, emissao, tipo, numero, unidade, empenho, dataEmpenho, liquidacao, dataLiquidacao, elemento, fonte,
        tipoDocumento, documento, credor, especificacao, responsavel, ficha, valor;
};

// The checks of one commitment paid by the order, logged on the line about
// to be written.
void verificaPagamento(Gerador& g, const Linha& p, const ColunasPagamento& c, const QString& tipo, const QString& empenho,
                       const QString& fonte) {
    // A lambda, so the creditor's name is read only when an error is actually logged.
    const auto credor = [&] { return p[c.credor.indice].texto(); };
    // Only types 1 and 2 need a creditor document. Expense elements starting with "31" are exempt,
    // so "339030" with no digits is logged and "319011" is not.
    if ((tipo == QStringLiteral("1") || tipo == QStringLiteral("2")) && digitos(p[c.documento.indice]).isEmpty() &&
        p[c.elemento.indice].texto().left(2) != QStringLiteral("31"))
        g.RegistraErro(QStringLiteral("FORNECEDOR: ") + credor() + QStringLiteral(" DO EMPENHO: ") + empenho +
                           QStringLiteral(" DE ") + p[c.dataEmpenho.indice].texto(),
                       QStringLiteral("NÃO ESTÁ DEFINIDO COM CPF OU CNPJ."),
                       QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."));
    // An empty source is logged unless the commitment's ficha starts with 7, 8 or 9.
    if (fonte.isEmpty()) {
        const QString ficha = p[c.ficha.indice].texto().left(1);
        if (ficha != QStringLiteral("7") && ficha != QStringLiteral("8") && ficha != QStringLiteral("9"))
            g.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + empenho + QStringLiteral(" DO FORNECEDOR: ") +
                               credor().left(120),
                           g.NaoInformado(),
                           kResolverFonte.arg(empenho));
    }
    if (EstaVazio(fonte))
        g.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + empenho, g.NaoInformado(),
                       kResolverFonte.arg(empenho));
}

// The court tells the cancellations apart by their code, and a "11" finds its
// "10" by it. The code is the cancelled commitment's, as the first
// cancellation of the commitment in the file has it; a further one (another
// cancellation of the same payment, or of another payment of the commitment)
// takes the commitment's code followed by its ordinal in two digits, 02, 03...,
// past any code another line of the file has.
QString codigoAnulacao(const QString& compromisso, const QSet<QString>& comprometidos, QSet<QString>& usados) {
    if (compromisso.isEmpty()) return compromisso;  // nothing to tell apart: the line shows the fault
    // Starts from the commitment's own code. Example: the first call for "123" returns "123". A
    // second call tries "12302", and if another commitment's code is "12302" it resets to "123",
    // still used, and goes on to "12303".
    QString codigo = compromisso;
    for (int n = 2; usados.contains(codigo); ++n) {
        codigo = compromisso + QString::number(n).rightJustified(2, QLatin1Char('0'));
        if (comprometidos.contains(codigo)) codigo = compromisso;  // another commitment's code: next ordinal
    }
    // Recorded so every later call for the same commitment moves past this code.
    usados.insert(codigo);
    return codigo;
}

}  // namespace

// One "10" per order and date with the order's total, one "11" per
// commitment and settlement it pays, then its documents ("12") and, once per
// order, its withholdings ("13").
void AcompMens_OPS(Gerador& g) {
    // If the file is not started, nothing is queried or written.
    if (!g.IniciaArquivo(QStringLiteral("4.31 OPS - Pagamentos das Despesas (exceto Extra Orçamentária)"))) return;
    // Entity, month and year, in the order the three statements' placeholders take them: empresa,
    // month, then year.
    const QVariantList periodo = {g.Contexto.CodEntidade, g.Contexto.MesReferencia.toInt(), g.Contexto.Exercicio.toInt()};
    // The payments table is not const because its cursor drives the loop. The other two are opened
    // into separate datasets and are read only by row index.
    Tabela& q = g.AbreConsulta(kSqlPagamentos, periodo);
    const Tabela& documentos = g.AbreConsulta(kSqlDocumentos, g.dm.CdsAux2, periodo);
    const Tabela& retencoes = g.AbreConsulta(kSqlRetencoes, g.dm.CdsAux3, periodo);
    const ColunasPagamento c(q);
    const Coluna dOrdem = documentos.coluna(QStringLiteral("CODREDUZIDOOP2"));
    const Coluna dEmissao = documentos.coluna(QStringLiteral("DTEMISSAO"));
    const Coluna dTipo = documentos.coluna(QStringLiteral("TIPODOCUMENTOOP"));
    const Coluna dNumero = documentos.coluna(QStringLiteral("NRODOCUMENTO2"));
    const Coluna dConta = documentos.coluna(QStringLiteral("CONTA"));
    const Coluna dFonte = documentos.coluna(QStringLiteral("CODFONTERECURSOS"));
    const Coluna dValor = documentos.coluna(QStringLiteral("VLDOCUMENTO"));
    const Coluna rOrdem = retencoes.coluna(QStringLiteral("CODREDUZIDO3"));
    const Coluna rTipo = retencoes.coluna(QStringLiteral("TIPORETENCAO"));
    const Coluna rDescricao = retencoes.coluna(QStringLiteral("DESCRICAORETENCAO"));
    const Coluna rValor = retencoes.coluna(QStringLiteral("VLRETENCAO"));
    const Coluna rSemTipo = retencoes.coluna(QStringLiteral("SEMTIPO"));
    // One ValoresChave for all three indexes and the loop's keys, so an order's text maps to the
    // same number in every table.
    ValoresChave valores;
    const LinhasPorOrdem porOrdem(q, c.ordem, c.emissao, valores);
    const LinhasPorOrdem documentosDaOrdem(documentos, dOrdem, dEmissao, valores);
    // Withholdings are indexed with no date column, so they are grouped by order number alone.
    const LinhasPorOrdem retencoesDaOrdem(retencoes, rOrdem, Coluna{}, valores);

    // Order numbers whose "13" lines are written, so an order that appears under several dates
    // gets its withholdings only once.
    QSet<qint64> retencoesFeitas;
    // The increment is g.ProximoRegistro, so a continue still advances the cursor.
    for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
        const ChaveOrdem chave{valores(q[c.ordem]), valores(q[c.emissao])};
        // an order's lines are written at its first row (the rows of a key
        // keep the table's order), without a set of the orders done
        const std::span<const LinhasPorOrdem::Item> pagamentos = porOrdem.linhas(chave);
        // The current row is always in its own key's range, so front() exists. Later rows of an
        // order already written are skipped here.
        if (pagamentos.front().linha != q.linhaAtual()) continue;
        qint64 centavos = 0;  // summed in cents: no drift over many commitments
        // Example: rows of 10.10 and 0.20 give 1010 + 20 = 1030 cents, written as 10.30 in the
        // order's "10".
        for (const auto& i : pagamentos) centavos += qRound64(q.linha(i.linha)[c.valor.indice].real() * 100);
        // The header values come from the order's first row: unit, number, emission date and
        // specification.
        const Linha primeiro = q.linha(pagamentos.front().linha);
        const QString ordem = primeiro[c.ordem.indice].texto();
        const QString unidade = primeiro[c.unidade.indice].texto();
        const QString numero = primeiro[c.numero.indice].texto();
        const Campo emissao = primeiro[c.emissao.indice];
        // Line breaks are removed and semicolons become commas before the cut to the field's 200.
        const QString especificacao =
            TrocaCaractere(RemoveQuebras(primeiro[c.especificacao.indice].texto()), QLatin1Char(';'), QLatin1Char(','))
                .left(200);
        for (const auto& i : pagamentos) {
            const Linha p = q.linha(i.linha);
            const QString tipo = p[c.tipo.indice].texto();
            const QString empenho = p[c.empenho.indice].texto();
            const QString fonte = p[c.fonte.indice].texto();
            verificaPagamento(g, p, c, tipo, empenho, fonte);
            // The "10" is written just before the first commitment's "11", and it carries the
            // order total, not that row's value.
            if (i.linha == pagamentos.front().linha) {
                LinhaJunta l(g, kOPS10);
                l << QStringLiteral("10") << g.CodOrgao() << unidade << numero;
                l.data(emissao).centavos(centavos) << especificacao << digitos(p[c.responsavel.indice]);
                g.GravaLinha(l.fecha());
            }
            // The unit of this row, which can differ from the first row's unit used in the "10".
            const QString unidadeDaLinha = p[c.unidade.indice].texto();
            // Types 5 and 6 fill the commitment's organ and unit. Otherwise two empty values keep
            // the count at sixteen.
            const bool comOrgao = comOrgaoDoEmpenho(tipo);
            LinhaJunta l(g, kOPS11);
            l << QStringLiteral("11") << ordem << unidadeDaLinha << numero;
            l.data(emissao) << tipo << empenho;
            l.data(p[c.dataEmpenho.indice]) << p[c.liquidacao.indice].texto();
            l.data(p[c.dataLiquidacao.indice]) << fonte;
            // valor writes this row's own amount, so the "11" lines of an order add up to its "10"
            // total.
            l.valor(p[c.valor.indice]) << p[c.tipoDocumento.indice].texto() << digitos(p[c.documento.indice])
                                       << (comOrgao ? g.CodOrgao() : QString())
                                       << (comOrgao ? unidadeDaLinha : QString());
            g.GravaLinha(l.fecha());
        }

        // Documents are matched on both number and date, the same key as the order's rows.
        for (const auto& i : documentosDaOrdem.linhas(chave)) {
            const Linha d = documentos.linha(i.linha);
            const QString tipo = d[dTipo.indice].texto();
            const QString documento = d[dNumero.indice].texto();
            // A type "99" document may lack a number. Any other type without one is logged, but
            // its line is still written. The message names the first row's commitment.
            if (tipo != QStringLiteral("99") && documento.trimmed().isEmpty())
                g.RegistraErro(QStringLiteral("Nº DE DOCUMENTO DA OP: ") + numero + QStringLiteral(" DO EMPENHO: ") +
                                   primeiro[c.empenho.indice].texto(),
                               g.NaoInformado(), QStringLiteral("INFORMAR EM: MÓDULO CONTAS - ORDEM DE PAGAMENTO"));
            LinhaJunta l(g, kOPS12);
            // The account is passed through BuscaCodigoCTB before it is written.
            l << QStringLiteral("12") << ordem << tipo << documento << BuscaCodigoCTB(g, d[dConta.indice].texto())
              << d[dFonte.indice].texto();
            l.data(d[dEmissao.indice]).valor(d[dValor.indice]);
            g.GravaLinha(l.fecha());
        }

        // The date part must be kNulo because the withholdings index was built without dates.
        const std::span<const LinhasPorOrdem::Item> daOrdem = retencoesDaOrdem.linhas({chave.numero, kNulo});
        // Either no withholdings, or the same order number was already handled under another date.
        // This is the end of the order's work, so continue only moves to the next row.
        if (daOrdem.empty() || retencoesFeitas.contains(chave.numero)) continue;
        retencoesFeitas.insert(chave.numero);
        for (const auto& i : daOrdem) {
            const Linha r = retencoes.linha(i.linha);
            // the line is written all the same, as a withholding without type
            for (const QString& conta : r[rSemTipo.indice].texto().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // SEMTIPO items look like "12/7": the part before the slash is reported as the
                // ficha and the part after it as the missing type. Empty items are skipped by the
                // split.
                const QString ficha = conta.section(QLatin1Char('/'), 0, 0);
                g.RegistraErro(QStringLiteral("TIPO DE LANÇAMENTO DA FICHA EXTRA: ") + ficha +
                                   QStringLiteral(" DA RETENÇÃO DA OP: ") + numero,
                               QStringLiteral("O TIPO ") + conta.section(QLatin1Char('/'), 1) +
                                   QStringLiteral(" VINCULADO À FICHA NÃO EXISTE NO CADASTRO DE TIPOS."),
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES - EXTRAS ORÇAMENTÁRIAS: VINCULE A FICHA A UM TIPO "
                                              "DE LANÇAMENTO CADASTRADO."));
            }
            const QString descricao =
                TrocaCaractere(RemoveQuebras(r[rDescricao.indice].texto()), QLatin1Char(';'), QLatin1Char(','));
            LinhaJunta l(g, kOPS13);
            // The type text is converted to an integer and passed with 4 to InteiroZeros; the
            // description is cut to the field's 50.
            l << QStringLiteral("13") << ordem << InteiroZeros(TextoParaInteiro(r[rTipo.indice].texto()), 4)
              << descricao.left(50);
            l.valor(r[rValor.indice]);
            g.GravaLinha(l.fecha());
        }
    }
    // Reached after every row, including when the payments statement returned none.
    g.FinalizaArquivo();
}

void AcompMens_AOP(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.32 AOP - Anulações das Ordens de Pagamento (exceto Extra Orçamentária)"))) return;
    const int entidade = g.Contexto.CodEntidade;
    const int mes = g.Contexto.MesReferencia.toInt();
    const int ano = g.Contexto.Exercicio.toInt();
    // The parameters follow the two parts of the statement. The first part takes entity, month and
    // year. The second takes month and year first and the entity last, hence the repeated values.
    Tabela& q = g.AbreConsulta(kSqlAnulacoes, {entidade, mes, ano, mes, ano, entidade});
    // On an empty result only the "99" record is written, and the loop below does not run.
    if (q.vazia()) g.GravaRegistro99();
    const Coluna cCodigo = q.coluna(QStringLiteral("CODREDUZIDO"));
    QSet<QString> comprometidos;  // every commitment's code, kept by its first cancellation
    // Filled from every row before writing starts, so codigoAnulacao also avoids codes of
    // commitments whose rows come later. It reads by row index and leaves the cursor in place.
    for (int i = 0, n = q.totalLinhas(); i < n; ++i) comprometidos.insert(q.linha(i)[cCodigo.indice].texto());
    QSet<QString> usados;
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString codigo = codigoAnulacao(q[cCodigo].texto(), comprometidos, usados);
        const QString unidade = q[QStringLiteral("CODUNIDADE")].texto();
        const QString numero = q[QStringLiteral("NROOP")].texto();
        const QString empenho = q[QStringLiteral("NROEMPENHO")].texto();
        // Formatted once and written in both the "10" and the "11", so the two amounts always
        // agree.
        const QString valorAnulado = empenhos::Valor(q[QStringLiteral("VLANULACAOOP")]);
        const qint64 candidatas = q[QStringLiteral("CANDIDATAS")].inteiro();
        // More than one earlier order could be the one undone. The flag is set first so the next
        // RegistraErro is logged as a warning, and the lines are still written with the latest
        // order the statement chose.
        if (candidatas > 1) {
            g.Contexto.ProximaEhAdvertencia = true;
            g.RegistraErro(QStringLiteral("ORDEM DE PAGAMENTO ANULADA DO EMPENHO: ") + empenho,
                           QStringLiteral("NÃO IDENTIFICADA: HÁ ") + QString::number(candidatas) +
                               QStringLiteral(" PAGAMENTOS QUE A ANULAÇÃO PODE DESFAZER. INFORMADA A OP: ") + numero +
                               QStringLiteral(" DA LIQUIDAÇÃO: ") + q[QStringLiteral("NROLIQUIDACAO")].texto() +
                               QLatin1Char('.'),
                           QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - ORDEM DE PAGAMENTO"));
        }
        // The code from codigoAnulacao goes in both lines, linking this "10" to its "11".
        LinhaJunta l10(g, kAOP10);
        l10 << QStringLiteral("10") << codigo << g.CodOrgao() << unidade << numero;
        l10.data(q[QStringLiteral("DTEMISSAO")]) << q[QStringLiteral("NROANULACAOOP")].texto();
        l10.data(q[QStringLiteral("DTANULACAO")]) << valorAnulado;
        g.GravaLinha(l10.fecha());
        const QString tipo = q[QStringLiteral("TIPOPAGAMENTO")].texto();
        const bool comOrgao = comOrgaoDoEmpenho(tipo);
        LinhaJunta l11(g, kAOP11);
        l11 << QStringLiteral("11") << codigo << tipo << empenho;
        l11.data(q[QStringLiteral("DTEMPENHO")]) << q[QStringLiteral("NROLIQUIDACAO")].texto();
        // Unlike the "11" of OPS, the source is reduced to its digits here.
        l11.data(q[QStringLiteral("DTLIQUIDACAO")]) << digitos(q[QStringLiteral("CODFONTERECURSOS")]) << valorAnulado
                                                     << (comOrgao ? g.CodOrgao() : QString())
                                                     << (comOrgao ? unidade : QString());
        g.GravaLinha(l11.fecha());
    }
    g.FinalizaArquivo();
}
