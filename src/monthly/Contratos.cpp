// Contracts (CONTRATOS) and agreements (CONV) of the monthly follow-up.
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Encerramento.h"
#include "monthly/Mensal.h"

namespace {

// Each entry gives field name, type code and width. GravaRegistro takes its values in this order,
// so a new field needs a value at the same place in the list written below.
const Registro kContrato = {
    {"tipoRegistro", "TF", 2},           {"codContrato", "ST", 15},
    {"codOrgao", "ST", 2},               {"codUnidadeSub", "ST", 5},
    {"nroContrato", "ST", 14},           {"exercicioContrato", "ST", 4},
    {"dataAssinatura", "DS", 8},         {"contDecLicitacao", "ST", 1},
    {"codOrgaoResp", "ST", 2},           {"codUnidadeSubResp", "ST", 5},
    {"nroProcesso", "ST", 12},           {"exercicioProcesso", "ST", 4},
    {"tipoProcesso", "ST", 1},           {"naturezaObjeto", "ST", 1},
    {"objetoContrato", "ST", 500},       {"tipoInstrumento", "ST", 1},
    {"dataInicioVigencia", "DS", 8},     {"dataFinalVigencia", "DS", 8},
    {"vlContrato", "VL", 14},            {"formaFornecimento", "ST", 50},
    {"formaPagamento", "ST", 100},       {"prazoExecucao", "ST", 100},
    {"multaRescisoria", "ST", 100},      {"multaInadimplemento", "ST", 100},
    {"garantia", "ST", 1},               {"cpfSignatarioContratante", "ST", 11},
    {"dataPublicacao", "DS", 8},         {"veiculoDivulgacao", "ST", 50}};

// The CONTRATOS file has one record type, "10", laid out by kContrato. CONV declares none.
const DeclaraLayout kLayoutCONTRATOS(TipoGeracao::Mensal, "CONTRATOS", {{"10", &kContrato}});
const DeclaraLayout kLayoutCONV(TipoGeracao::Mensal, "CONV", {});

// The entity's contracts signed in the month (of any year from 2012 on).
const QString kFiltroContratos = QStringLiteral(
    " where extract(month from con.dtassi) = ?   and extract(year from con.dtassi) >= 2012   and con.empresa = ? ");

// codcontrato and nrocontrato are both the first four characters of con.codigo. DISPENSA and
// INEXIGIBILIDADE give contDecLicitacao '3', LICITAÇÃO gives '2'. For tipoco '04' or '05',
// payment, term, fines and guarantee are blanked. Otherwise a garant of '01' to '05' keeps its
// second character, e.g. '03' becomes '3'. Rows sort by codcontrato, then codigo.
const QString kSqlContratos = QStringLiteral(
    "select   con.codigo,   substring(con.codigo from 1 for 4) as codcontrato,   "
    "substring(con.codigo from 1 for 4) as nrocontrato,   con.ano as exercicioContrato,   "
    "con.dtassi as dataassinatura,   "
    "case con.flegal when 'DISPENSA' then '3' when 'LICITAÇÃO' then '2' when 'INEXIGIBILIDADE' then '3' "
    "else null end as contDecLicitacao,   "
    "case con.modali when 'DISPENSA' then '1' when 'INEXIGIBILIDADE' then '2' else '' end as tipoProcesso,   "
    "df.nome as nomcontratadoparcpublico,   df.codtip as tipodocumento,   df.insmf as nrodocumento,   "
    "con.respon as representantelegalcontrato,   con.respon_doc as cpfrepresentantelegal,   "
    "con.nproli as nroprocessolicitatorio,   "
    "case when con.nproli is null then cast(extract(year from con.dtassi) as varchar(4)) else ' ' end "
    "as exercicioprocessolicitatorio,   "
    "substring(con.tipoco from 2 for 1) as naturezaobjeto,   "
    "COALESCE(con.objeto, con.objeti) as objetocontrato,   '1' as tipoinstrumento,   "
    "con.vigeni as datainiciovigencia,   con.vigenf as datafinalvigencia,   con.valcon as vlcontrato,   "
    "con.regexe as formafornecimento,   "
    "case when con.tipoco in ('04', '05') then null "
    "else cast(substring(con.forpag from 1 for 255) as varchar(255)) end as formapagamento,   "
    "case when con.tipoco in ('04', '05') then ' ' "
    "else ' O prazo inicial é ' || extract(day from con.vigeni) || '/' || extract(month from con.vigeni) || '/' || "
    "extract(year from con.vigeni) || ' a ' || extract(day from con.vigenf) || '/' || extract(month from con.vigenf) "
    "|| '/' || extract(year from con.vigenf) end as prazoexecucao,   "
    "case when con.tipoco in ('04', '05') then ' ' else con.multa_rescisoria end as multarescisoria,   "
    "case when con.tipoco in ('04', '05') then ' ' else con.multa_inadimplencia end as multainadimplemento,   "
    "case when con.tipoco in ('04', '05') then ' ' "
    "when con.garant in ('01', '02', '03', '04', '05') then substring(con.garant from 2 for 1) else ' ' end "
    "as garantia,   "
    "con.respon as signatariocontratante,   con.respon_doc as cpfsignatariocontratante,   "
    "con.dtpubl as datapublicacao,   con.veicpub as veiculodivulgacao "
    "from   contratos con   left join tabempresa te on (te.empresa = con.empresa)   "
    "left join desfor df on (con.codif = df.codif) ") +
    kFiltroContratos + QStringLiteral("order by 2, 1 ");

// Unit of each of those contracts: of its first allocation by local code.
const QString kSqlUnidades = QStringLiteral(
    "select   cd.contrato,   substring(cd.codlo from 1 for 2) || '0' || substring(cd.codlo from 3 for 2) as codunidade "
    "from   contratos_dotacao cd   inner join contratos con on (con.codigo = cd.contrato) ") +
    kFiltroContratos + QStringLiteral("order by cd.contrato, cd.codlo nulls last ");

// The A text is given for every missing contract field except the contract number, which uses the
// B text.
const QString kResolverA = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES  - CONTRATOS.");
const QString kResolverB = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES  - CONTRATOS. ");

// One blank when there is nothing; otherwise the number read (0 when it
// is not one), written back.
QString NumeroOuBranco(const QString& texto) {
    // Blank or whitespace-only input gives " ", which the callers do not flag as an error.
    if (texto.trimmed().isEmpty()) return QStringLiteral(" ");
    try {
        // Leading zeros drop, e.g. "05" gives "5". Text that does not convert ends in the catch
        // below and returns "0", which the callers report as missing.
        return QString::number(TextoParaInteiro(texto));
    } catch (const ErroConversao&) {
        return QStringLiteral("0");
    }
}

}  // namespace

void AcompMens_CONTRATOS(Gerador& g) {
    // When the file cannot be started, nothing is read or written and FinalizaArquivo is not
    // called.
    if (!g.IniciaArquivo(QStringLiteral("4.20 CONTRATOS - Contratos"))) return;
    // Both queries end in kFiltroContratos, whose two placeholders take month, then entity, in
    // this order.
    const QVariantList parametros{g.Contexto.MesReferencia.toInt(), g.Contexto.CodEntidade};
    Tabela& unidades = g.AbreConsulta(kSqlUnidades, g.dm.CdsAux1, parametros);
    // The index groups the unit rows by contract code, so each contract finds its rows without a
    // new query.
    const IndiceDetalhe unidadeDoContrato = unidades.criaIndice({QStringLiteral("CONTRATO")});
    Tabela& q = g.AbreConsulta(kSqlContratos, parametros);
    // With no contract in the month, GravaRegistro99 is written in place of any record 10.
    if (q.vazia()) g.GravaRegistro99();
    // The loop ends when q reports its end and advances through the generator's ProximoRegistro,
    // not through q itself.
    for (; !q.fim(); g.ProximoRegistro()) {
        const auto texto = [&q](const char* campo) { return q[QString::fromLatin1(campo)].texto(); };
        // Both come from the same four characters of the contract code, with only the digits kept.
        const QString codigo = SoNumeros(texto("codcontrato"));
        const QString numero = SoNumeros(texto("nrocontrato"));
        const QString assinatura = texto("dataassinatura");
        const QVector<int>& dotacoes = unidadeDoContrato.linhas(texto("codigo"));
        // The first row is the lowest local code, as the query sorts nulls last. Its unit is
        // codlo's first two characters, a '0' and characters three and four, e.g. "0102" gives
        // "01002". A contract with no allocation gets an empty unit.
        const QString unidade =
            dotacoes.isEmpty() ? QString() : unidades.linha(dotacoes.first())[QStringLiteral("CODUNIDADE")].texto();
        // The legal representative and their CPF are only checked for presence below. Neither
        // value is written to the record.
        const QString representante = texto("representantelegalcontrato").left(50);
        const QString cpfRepresentante = SoNumeros(texto("cpfrepresentantelegal"));
        const QString signatario = texto("signatariocontratante").left(50);
        const QString cpfSignatario = SoNumeros(texto("cpfsignatariocontratante"));
        // For example, naturezaobjeto "X" becomes "0" and is reported, while a blank becomes " "
        // and passes.
        const QString natureza = NumeroOuBranco(texto("naturezaobjeto"));
        const QString garantia = NumeroOuBranco(texto("garantia"));
        const QString objeto = texto("objetocontrato");
        const QString publicacao = texto("datapublicacao");
        const QString veiculo = texto("veiculodivulgacao").left(50);

        // number and signing year of the contract, e.g. 0012/2014
        const QString contrato = numero + QLatin1Char('/') + q[QStringLiteral("dataassinatura")].data().toString(QStringLiteral("yyyy"));
        // A failed check only records an error with the not-informed message. The record is still
        // written with whatever value it has.
        const auto falta = [&](bool condicao, const QString& campo, const QString& resolver) {
            if (condicao) g.RegistraErro(campo, g.NaoInformado(), resolver);
        };
        // This check catches contracts without any row in contratos_dotacao.
        falta(unidade.isEmpty(), QStringLiteral("CODIGO DA UNIDADE ORÇ. DO CONTRATO: ") + contrato,
              QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CONTRATOS - DOTAÇÕES. "));
        falta(numero.isEmpty(), QStringLiteral("NÚMERO DO CONTRATO"), kResolverB);
        falta(assinatura.isEmpty(), QStringLiteral("DATA DA ASSINATURA DO CONTRATO: ") + contrato, kResolverA);
        falta(representante.isEmpty(), QStringLiteral("NOME DO RESPONSAVEL LEGAL DO CONTRATO: ") + contrato, kResolverA);
        falta(cpfRepresentante.isEmpty(), QStringLiteral("CPF DO RESPONSAVEL LEGAL DO CONTRATO: ") + contrato, kResolverA);
        // Natureza and garantia are reported only when NumeroOuBranco yields "0", i.e. a literal
        // zero or text that is not a number.
        falta(natureza == QStringLiteral("0"), QStringLiteral("NATUREZA DO CONTRATO: ") + contrato, kResolverA);
        falta(objeto.isEmpty(), QStringLiteral("NATUREZA DO OBJETO RESUMIDO/OBJETIVO DO CONTRATO: ") + contrato, kResolverA);
        falta(garantia == QStringLiteral("0"), QStringLiteral("GARANTIA DO CONTRATO: ") + contrato, kResolverA);
        falta(signatario.isEmpty(), QStringLiteral("RESPONSAVEL DO CONTRATO: ") + contrato, kResolverA);
        falta(cpfSignatario.isEmpty(), QStringLiteral("CPF DO RESPONSAVEL DO CONTRATO: ") + contrato, kResolverA);
        falta(publicacao.isEmpty(), QStringLiteral("DATA DE PUBLICAÇÃO DO CONTRATO: ") + contrato, kResolverA);
        falta(veiculo.isEmpty(), QStringLiteral("VEICULO DE PUBLICAÇÃO DO CONTRATO: ") + contrato, kResolverA);

        // Values follow kContrato's order. The responsible organ, its unit and the supply form are
        // written empty. The amount is formatted with two decimals, and the long texts are cut to
        // the 100-character widths of their fields.
        g.GravaRegistro(kContrato, {QStringLiteral("10"),
                                    codigo,
                                    g.CodOrgao(),
                                    unidade,
                                    numero,
                                    SoNumeros(texto("exercicioContrato")),
                                    assinatura,
                                    texto("contDecLicitacao"),
                                    QString(),
                                    QString(),
                                    SoNumeros(texto("nroprocessolicitatorio")),
                                    SoNumeros(texto("exercicioprocessolicitatorio")),
                                    texto("tipoProcesso"),
                                    natureza,
                                    objeto,
                                    texto("tipoinstrumento"),
                                    texto("datainiciovigencia"),
                                    texto("datafinalvigencia"),
                                    FormataValor(2, q[QStringLiteral("vlcontrato")].real()),
                                    QString(),
                                    texto("formapagamento").left(100),
                                    texto("prazoexecucao").left(100),
                                    texto("multarescisoria").left(100),
                                    texto("multainadimplemento").left(100),
                                    garantia,
                                    cpfSignatario,
                                    publicacao,
                                    veiculo});
    }
    // The file is finalized in both cases, whether contracts were written or only the 99 record.
    g.FinalizaArquivo();
}

// CONV has no record layout, so only its closing part is written, through GravaSoEncerramento.
void AcompMens_CONV(Gerador& g) { GravaSoEncerramento(g, QStringLiteral("4.21 CONV – Convênios e Contratos de Repasse")); }
