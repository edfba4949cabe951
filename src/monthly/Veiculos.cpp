// Invoices (NTF), vehicles and equipment (CVC) and the files the entity
// sends with their closing line only (OBELAC, AOB, DDC, PARPPS, DCLRF,
// CONSID) of the monthly follow-up.
#include <cmath>

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Encerramento.h"
#include "monthly/LinhasUnicas.h"
#include "monthly/Mensal.h"

namespace {

// Invoices of the entity's settlements of the month.
const QString kSqlNotas = QStringLiteral(
    "SELECT   '10' as tiporegistro,   n.pkemp||n.numsub||substring (n.nota from 8 for 5) as codnotafiscal,   "
    "te.CODAUDESP as CodigoORGAO,   n.nota as nfnumero,   n.serie as nfserie,   "
    "case when df.CODTIP ='01' then 2      when df.CODTIP ='02' then 1      end as tipodocumento,   "
    "df.INSMF as nrodocumento,   df.NOME as nomecredor,   df.INEST as nroinscestadual,   "
    "df.INSCIM as nroinscmunicipal,   df.CEPCI as nomemunicipio,   df.cep as cepmunicipio,   df.UF as ufcredor,   "
    "case     when n.nfe_chave_acesso <> '' and n.nfe_autorizacao <>'' then 1     else 2   end as notafiscaleletronica,   "
    "Coalesce(n.nfe_chave_acesso, '12345678901234567890123456789012345678901234') as chaveacesso,   "
    "Coalesce(n.nfe_chave_acesso, '123456789012345678901234567890123456789012345678901234567890') as chaveAcessoMunicipal,   "
    "n.nfe_autorizacao as nfaidf,   n.dtlan as dtemissaonf,   n.dtvenc as dtvencimentonf,   v.vadem as nfvalortotal,   "
    "v.desco as nfvalordesconto,   n.valor as nfvalorliquido,   dp.nempg as nroempenho,   dp.tpem,   df.codif,   "
    "dd.orgao||'0'||dd.unidade as codUnidade,   dp.datae as dtempenho,   v.datae as dtliquidacao,   "
    "v.numsub as nroliquidacao  from   nota n   left join viewliq v on(v.pkemp=n.pkemp and v.numsub=n.numsub)   "
    "left join despes dp on (dp.pkemp=v.pkemp)   left join desdis dd on (dd.ficha = dp.ficha)   "
    "left join tabempresa te on (te.empresa=dd.empresa)   left join desfor df on (df.codif=dp.codif) "
    "where   te.empresa = ?   and extract (month from v.datae) = ?   "
    "and extract (year from v.datae)=(select mexer from cadcli) order by 17, n.pkemp, n.numsub, n.nota ");

// Every vehicle and piece of equipment of the fleet.
const QString kSqlVeiculos = QStringLiteral(
    "select   v.codigo,   '10' as tiporegistro,   e.codaudesp as CodigoORGAO,   v.placa as codVeiculo,   "
    "case when ( (v.codigo_tipo_vei = 1) or (v.codigo_tipo_vei = 2) or (v.codigo_tipo_vei = 4) or "
    "(v.codigo_tipo_vei = 5) or (v.codigo_tipo_vei = 6) ) then '03'       when v.codigo_tipo_vei = 3 then '02'       "
    "when v.codigo_tipo_vei = 7 then '04'       when v.codigo_tipo_vei = 8 then '05'       else  '99'  end as tpVeiculo,   "
    "case when v.codigo_tipo_vei = 4 then '07'       when v.codigo_tipo_vei = 2 then '06'       "
    "when v.codigo_tipo_vei = 5 then '05'       when v.codigo_tipo_vei = 3 then '02'       "
    "when v.codigo_tipo_vei = 7 then '10'       when v.codigo_tipo_vei = 8 then '24'       else  '99' end as subtipoVeiculo,   "
    "v.modelo as descVeiculo,   m.descricao_mar as marca,   v.modelo,   v.ano,   v.placa,   v.chassi,   "
    "v.renavam as nroRenavam,   v.chassi as nroSerie,   '01' as situacao from   veiculo v   "
    "left join veiculo_marca m on v.codigo_marca_vei=m.codigo_mar   left join destino d on v.destino=d.cod   "
    "left join tabempresa e on e.empresa=d.empresa order by v.placa, v.codigo ");

// Unit of each plate: of its cost centre, the run entity's first, then the
// lowest code, so a plate with several cost centres keeps one unit.
const QString kSqlCentrosCusto = QStringLiteral(
    "select   c.placa,   c.orgao || '0' || c.unidade as codunidade from   centrocusto c where   c.placa is not null "
    "order by c.placa, case when c.empresa = ? then 0 else 1 end, c.codccusto ");

// Requisitions of the month charged to the entity's cost centres, per plate.
// A plate registered twice in the fleet takes its first record, so its
// requisitions are not summed once per record.
const QString kSqlGastos = QStringLiteral(
    "select   v.placa, dd.orgao||'0'||dd.unidade as codUnidadeEmpenho,   requi.nempg_requi as nroEmpenho,   "
    "dp.datae as dtEmpenho,   case v.horimetro when 'S' then '02'                  else '01' end as tpDeslocamento,   "
    "case when ((cadest.tipopro='P') or (cadest.tipopro='E')) then '08'      "
    "when ((cadest.tipopro='C') and (cadest.tipocomb='A')) then '01'      "
    "when ((cadest.tipopro='C') and (cadest.tipocomb='G')) then '02'      "
    "when ((cadest.tipopro='C') and (cadest.tipocomb='D')) then '04'      "
    "when (cadest.tipopro='L') then '06'      when (cadest.tipopro='S') then '09'      else '99' end as tipoGasto,   "
    "cadest.disc1 as dscPecasServicos,   '1' as atestadoControle,   v.kminicial as kminicial_ano,   "
    "sum(icadreq.quan2) as qtdeUtilizada,   sum(icadreq.vato2) as vlGasto,   min(icadreq.km) as KMAnt,   "
    "Max(icadreq.km) as KMAtual from   requi   inner join icadreq on icadreq.requi=requi.requi   "
    "inner join cadest on cadest.cadpro=icadreq.cadpro   "
    "left join (select placa, min(codigo) as codigo from veiculo group by placa) pv on (pv.placa=icadreq.placa)   "
    "left join veiculo v on (v.codigo=pv.codigo)   "
    "left join despes dp on (requi.pkemp_requi=dp.pkemp)   left join desdis dd on (dd.ficha=dp.ficha)   "
    "left join centrocusto cc on (cc.codccusto=icadreq.codccusto) where   "
    "extract(year from requi.dtpag)=(select mexer from cadcli)   and cc.empresa = ? "
    "and extract (month from requi.dtpag) = ?   and v.placa is not null "
    "group by 1,2,3,4,5,6,7,8,9 order by 1,2,3,4,5,6,7 ");

// Gatehouse exits or returns of the month, per plate.
const QString kSqlPortaria = QStringLiteral(
    " select   * from   PORTARIA p where   "
    "(( extract( month from p.saida ) = ?  and extract(year from p.saida ) = (select mexer from cadcli)) "
    "  or ( extract( month from p.entrada ) = ?  and extract( year from p.entrada ) = (select mexer from cadcli))) "
    "  and p.placa is not null order by p.placa, p.saida, p.entrada, p.codigo ");

// Vehicles written off in the month.
const QString kSqlBaixas = QStringLiteral(
    "select   V.Placa as CodVeiculo,   CASE     WHEN v.tpBaixa = '1' THEN '01'     WHEN v.tpBaixa = '2' THEN '02'     "
    "WHEN v.tpBaixa = '3' then '03'     WHEN v.tpBaixa = '4' then '07'     WHEN v.tpBaixa = '5' then '04'     "
    "WHEN v.tpBaixa = '6' then '04'     WHEN v.tpBaixa = '7' then '04'     WHEN v.tpBaixa = '8' then '05'     "
    "WHEN v.tpBaixa = '9' then '05'     ELSE '99'   end as TipoBaixa,   V.NOTAEXPBAIXA as DescBaixa from   VEICULO V "
    "where   (extract(month from V.DTBAIXA) = ?  and extract(year from V.DTBAIXA) = (select mexer from cadcli)) "
    "  AND V.BAIXADO = 'S'   and V.placa is not null order by V.placa, V.codigo ");

// Joins the fields of one line with ';'. A value holding ';' or a line break would shift or split
// the fields after it, which is why free text goes through Limpa first.
QString Junta(const QStringList& valores) { return valores.join(QLatin1Char(';')); }

// The joined lines of NTF and CVC, named and counted for the layout check.
const Registro kNTF10 = {
    {"tipoRegistro", "SF", 2},         {"codNotaFiscal", "SF", 30},     {"codOrgao", "SF", 2},
    {"nfNumero", "SF", 20},            {"nfSerie", "SF", 8},            {"tipoDocumento", "SF", 1},
    {"nroDocumento", "SF", 14},        {"nomeCredor", "SF", 120},       {"nroInscEstadual", "SF", 30},
    {"nroInscMunicipal", "SF", 30},    {"nomeMunicipio", "SF", 120},    {"cepMunicipio", "SF", 8},
    {"ufCredor", "SF", 2},             {"notaFiscalEletronica", "SF", 1}, {"chaveAcesso", "SF", 44},
    {"chaveAcessoMunicipal", "SF", 60}, {"nfAIDF", "SF", 15},           {"dtEmissaoNF", "SF", 8},
    {"dtVencimentoNF", "SF", 8},       {"nfValorTotal", "SF", 14},      {"nfValorDesconto", "SF", 14},
    {"nfValorLiquido", "SF", 14}};
// The "12" repeats its invoice's codNotaFiscal, so the court can tie the commitment and settlement
// to the "10" written just before it; AcompMens_NTF fills its 7 fields in this order.
const Registro kNTF12 = {{"tipoRegistro", "SF", 2}, {"codNotaFiscal", "SF", 30}, {"codUnidadeSub", "SF", 5},
                         {"dtEmpenho", "SF", 8},    {"nroEmpenho", "SF", 22},    {"dtLiquidacao", "SF", 8},
                         {"nroLiquidacao", "SF", 22}};
// Its 16 fields match, in order, the 16 values of the "10" written in AcompMens_CVC, whose last
// value, tipoDeslocamento, is always "01".
const Registro kCVC10 = {
    {"tipoRegistro", "SF", 2}, {"codOrgao", "SF", 2},     {"codUnidadeSub", "SF", 5},   {"codVeiculo", "SF", 10},
    {"tpVeiculo", "SF", 2},    {"subTipoVeiculo", "SF", 2}, {"descVeiculo", "SF", 100}, {"marca", "SF", 50},
    {"modelo", "SF", 50},      {"ano", "SF", 4},          {"placa", "SF", 8},           {"chassi", "SF", 30},
    {"nroRenavam", "SF", 11},  {"nroSerie", "SF", 20},    {"situacao", "SF", 2},        {"tipoDeslocamento", "SF", 2}};
// One "20" per group of requisitions of a plate. origemGasto is always "2", and the two markings
// are the rounded kilometre readings.
const Registro kCVC20 = {
    {"tipoRegistro", "SF", 2},     {"codOrgao", "SF", 2},        {"codUnidadeSub", "SF", 5},
    {"codVeiculo", "SF", 10},      {"origemGasto", "SF", 1},     {"codUnidadeSubEmpenho", "SF", 5},
    {"nroEmpenho", "SF", 22},      {"dtEmpenho", "SF", 8},       {"tpDeslocamento", "SF", 2},
    {"marcacaoInicial", "SF", 6},  {"marcacaoFinal", "SF", 6},   {"tipoGasto", "SF", 2},
    {"qtdeUtilizada", "SF", 14},   {"vlGasto", "SF", 14},        {"dscPecasServicos", "SF", 50},
    {"atestadoControle", "SF", 1}};
// The "30" takes nomeEstabelecimento and localidade from the gatehouse row's ESCOLA and LOCAL. The
// last three fields get the fixed values "1", "1" and "07", in that order.
const Registro kCVC30 = {{"tipoRegistro", "SF", 2},           {"codOrgao", "SF", 2},
                         {"codUnidadeSub", "SF", 5},          {"codVeiculo", "SF", 10},
                         {"nomeEstabelecimento", "SF", 250},  {"localidade", "SF", 250},
                         {"qtdeDiasRodados", "SF", 2},        {"distanciaEstabelecimento", "SF", 6},
                         {"numeroPassageiros", "SF", 3}};
// One "40" per write-off of the month for the plate, with the mapped TipoBaixa and the description
// cut to 50.
const Registro kCVC40 = {{"tipoRegistro", "SF", 2}, {"codOrgao", "SF", 2}, {"codUnidadeSub", "SF", 5},
                         {"codVeiculo", "SF", 10},  {"tipoBaixa", "SF", 2}, {"descBaixa", "SF", 50}};

// The layouts declared with no records are for the files written by GravaSoEncerramento alone.
const DeclaraLayout kLayoutOBELAC(TipoGeracao::Mensal, "OBELAC", {});
const DeclaraLayout kLayoutAOB(TipoGeracao::Mensal, "AOB", {});
const DeclaraLayout kLayoutNTF(TipoGeracao::Mensal, "NTF", {{"10", &kNTF10}, {"12", &kNTF12}}, true);
const DeclaraLayout kLayoutCVC(TipoGeracao::Mensal, "CVC",
                               {{"10", &kCVC10, FormaLinha::DoArquivo, "placa"}, {"20", &kCVC20}, {"30", &kCVC30}, {"40", &kCVC40}},
                               true);
const DeclaraLayout kLayoutDDC(TipoGeracao::Mensal, "DDC", {});
const DeclaraLayout kLayoutPARPPS(TipoGeracao::Mensal, "PARPPS", {});
const DeclaraLayout kLayoutDCLRF(TipoGeracao::Mensal, "DCLRF", {});
const DeclaraLayout kLayoutCONSID(TipoGeracao::Mensal, "CONSID", {});

// Money: two decimals with the decimal comma.
QString Valor(const Campo& c) { return FormataValor(2, c.real()); }

// A date as its digits, DDMMYYYY.
QString Data(const Campo& c) { return SoNumeros(c.texto()); }

// A distance (or hours) as a whole number, whatever the column's scale.
QString Inteiro(const Campo& c) { return c.nulo() ? QString() : QString::number(std::llround(c.real())); }

// Free text in a joined line: no line breaks, no separator.
QString Limpa(const QString& texto, int largura) {
    // Works on a copy, so the caller's text is left as it is.
    QString r = texto;
    // Removes CR and LF, then turns ';' into ',' so the text stays inside its own field of the
    // joined line.
    r.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).replace(QLatin1Char(';'), QLatin1Char(','));
    // The cut comes after cleaning, so the width counts the cleaned text. For example, "A;B\r\n"
    // with width 2 becomes "A,B", then "A,".
    return r.left(largura);
}

}  // namespace

// Only the file's closing goes out, under this title.
void AcompMens_OBELAC(Gerador& g) {
    GravaSoEncerramento(g, QStringLiteral("4.33 OBELAC - Outras Baixas de Empenhos por Lançamento Contábil"));
}

void AcompMens_AOB(Gerador& g) {
    GravaSoEncerramento(g, QStringLiteral("4.34 AOB - Anulações de Outras Baixas de Empenhos por Lançamento Contábil"));
}

// Writes one "10" and one "12" for each invoice row of the entity's settlements in the reference
// month, both joined with ';' and sharing the same codNotaFiscal.
void AcompMens_NTF(Gerador& g) {
    // When IniciaArquivo refuses the file, nothing is queried or written.
    if (!g.IniciaArquivo(QStringLiteral("4.35 NTF - Notas Fiscais"))) return;
    // The order of the parameters follows the placeholders of kSqlNotas: the entity first, then
    // the month as a number.
    Tabela& q = g.AbreConsulta(kSqlNotas, {g.Contexto.CodEntidade, g.Contexto.MesReferencia.toInt()});
    // When the query returns no rows, a "99" record is written.
    if (q.vazia()) g.GravaRegistro99();
    // The cursor is moved through the generator's ProximoRegistro, not by a call on q.
    for (; !q.fim(); g.ProximoRegistro()) {
        // Reads a field of the current row as text. The name is looked up as given, in whichever
        // case the query spells it.
        const auto texto = [&q](const char* campo) { return q[QString::fromLatin1(campo)].texto(); };
        const QString codigo = texto("codnotafiscal");
        const QString eletronica = texto("notafiscaleletronica");
        // Only one of the two keys is sent. An electronic invoice ("1") carries the access key and
        // a blank municipal key; any other carries only the municipal key.
        const QString chave = eletronica == QStringLiteral("1") ? texto("chaveacesso") : QString();
        const QString chaveMunicipal = eletronica == QStringLiteral("1") ? QString() : texto("chaveAcessoMunicipal");
        const QString liquido = Valor(q[QStringLiteral("nfvalorliquido")]);
        QString total = Valor(q[QStringLiteral("nfvalortotal")]);
        // Compares the amounts as numbers after formatting and caps the total at the net value.
        // For example, a total of 120,00 with a net of 100,00 is sent as 100,00, while a smaller
        // total is kept.
        if (TextoParaNumero(total) > TextoParaNumero(liquido)) total = liquido;

        // The hint names the commitment as number/tpem, so the user can find the settlement to
        // correct.
        const QString liquidacao = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - LIQUIDAÇÃO DO EMPENHO ") +
                                   texto("nroempenho") + QLatin1Char('/') + texto("tpem");
        const QString credor = texto("codif") + QStringLiteral(" - ") + texto("nomecredor");
        const QString fornecedores = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES.");
        // The municipal key is required only for a non-electronic invoice. Like the checks below,
        // this records an error but still writes the line.
        if (eletronica != QStringLiteral("1") && EstaVazio(chaveMunicipal))
            g.RegistraErro(QStringLiteral("CHAVE DE ACESSO MUNICIPAL"), g.NaoInformado(), liquidacao);
        if (EstaVazio(texto("nfserie"))) g.RegistraErro(QStringLiteral("SERIE DA NOTA FISCAL"), g.NaoInformado(), liquidacao);
        if (EstaVazio(texto("nomemunicipio")))
            g.RegistraErro(QStringLiteral("NOME DA CIDADE DO FORNEC: ") + credor, g.NaoInformado(), fornecedores);
        // Only digits are checked, so a postal code made only of punctuation or spaces counts as
        // missing.
        if (SoNumeros(texto("cepmunicipio")).isEmpty())
            g.RegistraErro(QStringLiteral("CEP FORNEC: ") + credor, g.NaoInformado(), fornecedores);
        if (EstaVazio(texto("ufcredor")))
            g.RegistraErro(QStringLiteral("UF FORNEC: ") + credor, g.NaoInformado(), fornecedores);

        // These 22 values follow the order of kNTF10. Document and registration numbers keep their
        // digits only, and the dates become DDMMYYYY.
        g.GravaLinha(Junta({QStringLiteral("10"), codigo, g.CodOrgao(), texto("nfnumero"), texto("nfserie"),
                            texto("tipodocumento"), SoNumeros(texto("nrodocumento")), texto("nomecredor"),
                            SoNumeros(texto("nroinscestadual")), SoNumeros(texto("nroinscmunicipal")),
                            texto("nomemunicipio"), SoNumeros(texto("cepmunicipio")), texto("ufcredor"), eletronica, chave,
                            chaveMunicipal, texto("nfaidf"), Data(q[QStringLiteral("dtemissaonf")]),
                            Data(q[QStringLiteral("dtvencimentonf")]), total, Valor(q[QStringLiteral("nfvalordesconto")]),
                            liquido}));
        // These 7 values follow the order of kNTF12.
        g.GravaLinha(Junta({QStringLiteral("12"), codigo, texto("codUnidade"), Data(q[QStringLiteral("dtempenho")]),
                            texto("nroempenho"), Data(q[QStringLiteral("dtliquidacao")]), texto("nroliquidacao")}));
    }
    g.FinalizaArquivo();
}

// Writes one "10" for each vehicle of the fleet. For each plate it then writes the month's
// spending as "20", the gatehouse trips as "30" and the write-offs as "40". The four detail
// queries are indexed by plate before the fleet is walked. Every detail line starts with the
// organ, the vehicle's unit and the plate.
void AcompMens_CVC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.36 CVC - Cadastro de Veículos ou Equipamentos"))) return;
    const ContextoGeracao& c = g.Contexto;
    const int mes = c.MesReferencia.toInt();
    const QStringList placa{QStringLiteral("PLACA")};

    // detail rows are read once for the month and looked up by plate
    Tabela& centros = g.AbreConsulta(kSqlCentrosCusto, g.dm.CdsAux4, {c.CodEntidade});
    // Each index maps a plate to the rows of its query, in that query's order.
    const IndiceDetalhe centroDaPlaca = centros.criaIndice(placa);
    // The entity comes before the month here, matching the placeholders of kSqlGastos.
    Tabela& gastos = g.AbreConsulta(kSqlGastos, g.dm.CdsAux1, {c.CodEntidade, mes});
    const IndiceDetalhe gastosDaPlaca = gastos.criaIndice(placa);
    // The month is passed twice: once for exits and once for returns.
    Tabela& portaria = g.AbreConsulta(kSqlPortaria, g.dm.CdsAux2, {mes, mes});
    const IndiceDetalhe saidasDaPlaca = portaria.criaIndice(placa);
    Tabela& baixas = g.AbreConsulta(kSqlBaixas, g.dm.CdsAux3, {mes});
    // Write-offs are indexed by CODVEICULO, which is the plate under another alias.
    const IndiceDetalhe baixasDaPlaca = baixas.criaIndice({QStringLiteral("CODVEICULO")});
    // An empty vector that outlives the loop, so detalhes can return a reference for a vehicle
    // without a plate.
    const QVector<int> nenhuma;

    // Takes no parameters and so covers the whole fleet, with rows ordered by plate and then code.
    Tabela& q = g.AbreConsulta(kSqlVeiculos);
    if (q.vazia()) g.GravaRegistro99();
    // a vehicle goes once to each route of the month however many trips it
    // made; a plate registered twice gives its details once
    LinhasUnicas unicas(g);
    // Plates whose "20", "30" and "40" lines have already been written.
    QSet<QString> detalhadas;
    for (; !q.fim(); g.ProximoRegistro()) {
        const auto texto = [&q](const char* campo) { return q[QString::fromLatin1(campo)].texto(); };
        const QString codVeiculo = texto("codVeiculo");
        // A plate made only of spaces counts as no plate.
        const bool temPlaca = !codVeiculo.trimmed().isEmpty();
        // A vehicle without a plate gets no detail rows, instead of the rows that a blank key
        // might match.
        const auto detalhes = [&](const IndiceDetalhe& indice) -> const QVector<int>& {
            return temPlaca ? indice.linhas(codVeiculo) : nenhuma;
        };
        const QVector<int>& centro = detalhes(centroDaPlaca);
        // Takes the first cost-centre row of the plate, which the query orders with the run entity
        // first and then the lowest code.
        QString unidade = centro.isEmpty() ? QString() : centros.linha(centro.first())[QStringLiteral("CODUNIDADE")].texto();
        // Without a cost-centre unit, the entity's own unit is used. For example, CodigoOrg "02"
        // and CodUnid "01" give "02001".
        if (unidade.isEmpty()) unidade = c.CodigoOrg + QLatin1Char('0') + c.CodUnid;
        const QString tipo = texto("tpVeiculo");
        // Only type "03" sends chassis and RENAVAM with a blank serial number. Every other type
        // sends blanks for those two and sends the serial number instead.
        const bool veiculo = tipo == QStringLiteral("03");
        const QString branco = QStringLiteral(" ");

        // Goes through unicas, so an identical "10" already written is not written again.
        unicas.grava(Junta({QStringLiteral("10"), g.CodOrgao(), unidade, codVeiculo, tipo, texto("subtipoVeiculo"),
                            Limpa(texto("descVeiculo"), 100), Limpa(texto("marca"), 50), Limpa(texto("modelo"), 50),
                            texto("ano"), texto("placa"), veiculo ? Limpa(texto("chassi"), 30) : branco,
                            veiculo ? texto("nroRenavam") : branco, veiculo ? branco : Limpa(texto("nroSerie"), 20),
                            texto("situacao"), QStringLiteral("01")}));
        // Since the fleet is ordered by plate and code, the first record of a repeated plate gives
        // the details. This matches kSqlGastos, which joins each plate to its lowest code.
        if (!temPlaca || detalhadas.contains(codVeiculo)) continue;
        detalhadas.insert(codVeiculo);
        const QStringList inicio{g.CodOrgao(), unidade, codVeiculo};
        // Spending lines go straight to the file and are not filtered by unicas, so every group of
        // requisitions is sent.
        for (int i : detalhes(gastosDaPlaca)) {
            const Linha l = gastos.linha(i);
            // in January the distance starts at the vehicle's reading of the year
            const Campo kmInicial = mes == 1 ? l[QStringLiteral("kminicial_ano")] : l[QStringLiteral("KMAnt")];
            // Inteiro rounds the readings to whole numbers, so 1234.6 becomes 1235, and a null
            // reading is sent empty.
            g.GravaLinha(Junta(QStringList{QStringLiteral("20")} + inicio +
                               QStringList{QStringLiteral("2"), l[QStringLiteral("codUnidadeEmpenho")].texto(),
                                           l[QStringLiteral("nroEmpenho")].texto(), Data(l[QStringLiteral("dtEmpenho")]),
                                           l[QStringLiteral("tpDeslocamento")].texto(), Inteiro(kmInicial),
                                           Inteiro(l[QStringLiteral("KMAtual")]), l[QStringLiteral("tipoGasto")].texto(),
                                           Valor(l[QStringLiteral("qtdeUtilizada")]), Valor(l[QStringLiteral("vlGasto")]),
                                           Limpa(l[QStringLiteral("dscPecasServicos")].texto(), 50),
                                           l[QStringLiteral("atestadoControle")].texto()}));
        }
        // Trips go through unicas, so identical "30" lines collapse into one.
        for (int i : detalhes(saidasDaPlaca)) {
            const Linha l = portaria.linha(i);
            unicas.grava(Junta(QStringList{QStringLiteral("30")} + inicio +
                               QStringList{l[QStringLiteral("ESCOLA")].texto(), l[QStringLiteral("LOCAL")].texto(),
                                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("07")}));
        }
        // Each write-off row of the plate gives one "40".
        for (int i : detalhes(baixasDaPlaca)) {
            const Linha l = baixas.linha(i);
            unicas.grava(Junta(QStringList{QStringLiteral("40")} + inicio +
                               QStringList{l[QStringLiteral("TipoBaixa")].texto(),
                                           Limpa(l[QStringLiteral("DescBaixa")].texto(), 50)}));
        }
    }
    // Closes the file after every vehicle has been walked.
    g.FinalizaArquivo();
}

// Only the closing line goes out for this file.
void AcompMens_DDC(Gerador& g) { GravaSoEncerramento(g, QStringLiteral("4.37 DDC - Dívida Consolidada")); }

// Only the closing line goes out for this file.
void AcompMens_PARPPS(Gerador& g) { GravaSoEncerramento(g, QStringLiteral("4.38 PARPPS - Projeção Atuarial do RPPS")); }

// Only the closing line goes out for this file.
void AcompMens_DCLRF(Gerador& g) { GravaSoEncerramento(g, QStringLiteral("4.39 DCLRF - Dados Complementares à LRF")); }

// Only the closing line goes out for this file.
void AcompMens_CONSID(Gerador& g) { GravaSoEncerramento(g, QStringLiteral("4.40 CONSID – Considerações")); }
