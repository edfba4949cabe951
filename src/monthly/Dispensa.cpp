// Adhesions to price registrations (REGADESAO) and contracting without
// bidding, waivers and unenforceability (DISPENSA), of the processes
// homologated in the month.
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Licitacoes.h"
#include "monthly/Mensal.h"

using namespace Licitacoes;

namespace {

// Reads the named column as text from the row the table is on at the time. The write loops use
// this form for the main query, which `g.ProximoRegistro()` advances.
QString campo(const Tabela& t, const char* nome) { return t[QLatin1String(nome)].texto(); }
// Reads the named column from an explicit row number. These are the row numbers an `IndiceDetalhe`
// returns, so detail tables can be read without moving their cursor.
QString campo(const Tabela& t, int linha, const char* nome) { return t.linha(linha)[QLatin1String(nome)].texto(); }

// The same value fills processoPorLote in every record of both files: "1" when the generator
// groups purchases, "2" otherwise.
QString Agrupadas(Gerador& g) { return g.ComprasAgrupadas() ? QStringLiteral("1") : QStringLiteral("2"); }

// The first publication of the process, in the order it was registered.
QString PrimeiraPublicacao(const char* coluna) {
    // Correlated subquery: it refers to the outer CadLic.NumLic, so it only works inside a query
    // with CadLic in its FROM. It yields the value from the lowest Seq, or NULL when the process
    // has no publication. The column name is pasted in unquoted.
    return QStringLiteral("(SELECT FIRST 1 P.%1 FROM PublicLic P WHERE P.NumLic = CadLic.NumLic ORDER BY P.NumLic, P.Seq)")
        .arg(QLatin1String(coluna));
}

// -------------------------------------------------------------- REGADESAO

const Registro kAdesao = {
    {"tipoRegistro", "TF", 2},           {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},          {"nroProcessoAdesao", "ST", 12},
    {"exercicioAdesao", "ST", 4},        {"dataAberturaProc", "DS", 8},
    {"nomeOrgaoGerenciador", "ST", 100}, {"exercicioLicitacao", "ST", 4},
    {"nroProcessoLicitatorio", "ST", 20}, {"codModalidadeLicitacao", "ST", 1},
    {"nroModalidade", "ST", 1},          {"dataAtaRegPreco", "DS", 8},
    {"dataValidade", "DS", 8},           {"naturezaProcedimento", "ST", 1},
    {"dtPublicacaoAvisoIntencao", "DS", 8}, {"objetoAdesao", "ST", 500},
    {"cpfResponsavel", "ST", 11},        {"descontoTabela", "ST", 1},
    {"processoPorLote", "ST", 1}};

// Price registrations of the entity homologated in the month, one row per
// price quotation, with the last registration document.
QString sqlAdesoes() {
    // Columns 3 and 4 are the shared year and process-number expressions, so ORDER BY 3, 4, 1
    // sorts by year, process number and then NumLic. The first placeholder takes the entity code
    // and the one inside kHomologadoNoMes takes the month, in that order. Names starting with
    // PREGÃO give modality '2' and all others '1'. descontoTabela is '1' only when Discr7 mentions
    // Desconto. The alias dtPublicacaoAvisoIntenc is the exact name the write loop reads.
    return QStringLiteral("SELECT CadLic.NumLic AS numlic, SUBSTRING(CadOrc.NumOrc FROM 2 FOR 4) AS nroProcessoAdesao, ") +
           kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(
               " AS nroProcessoLicitatorio, CadLic.dtOrd AS dataAberturaProc, te.Nome AS nomeOrgaoGerenciador, "
               "CASE WHEN CadLic.LICIT LIKE 'PREGÃO%' THEN '2' ELSE '1' END AS codModalidadeLicitacao, "
               "CadLic.NumPro AS nroModalidade, CadLic.dtOrd AS dataAtaRegPreco, RegPrecoDoc.dtPrazo AS dataValidade, "
               "'1' AS naturezaProcedimento, ") +
           PrimeiraPublicacao("DtPub") +
           QStringLiteral(
               " AS dtPublicacaoAvisoIntenc, CadLic.Discr AS objetoAdesao, '' AS nroCpfResponsavel, "
               "CASE WHEN CadLic.Discr7 LIKE '%Desconto%' THEN '1' ELSE '2' END AS descontoTabela "
               "FROM CadOrc INNER JOIN CadLicitacao ON CadLicitacao.NumLic = CadOrc.NumLic "
               "INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
               "INNER JOIN RegPrecoDoc ON RegPrecoDoc.NumLic = CadLic.NumLic "
               "LEFT JOIN TabEmpresa te ON te.Empresa = CadLic.Empresa "
               "WHERE CadLic.Empresa = ? AND CadLic.REGISTROPRECO = 'S' AND RegPrecoDoc.ULTIMA = 'S' AND ") +
           kHomologadoNoMes + QStringLiteral(" ORDER BY 3, 4, 1, CadOrc.NumOrc, RegPrecoDoc.dtPrazo");
}

// --------------------------------------------------------------- DISPENSA

const Registro kDispensa10 = {
    {"tipoRegistro", "TF", 2},     {"codOrgaoResp", "TF", 2},      {"codUnidadeSubResp", "ST", 5},
    {"exercicioProcesso", "ST", 4}, {"nroProcesso", "ST", 12},     {"tipoProcesso", "ST", 1},
    {"dtAbertura", "DS", 8},       {"naturezaObjeto", "ST", 1},    {"objeto", "ST", 500},
    {"justificativa", "ST", 250},  {"razao", "ST", 250},           {"dtPublicacaoTermoRatificacao", "DS", 8},
    {"veiculoPublicacao", "ST", 50}, {"processoPorLote", "ST", 1}};

// One record per winning item of a supplier. The 23 fields are filled positionally: ten
// identifying fields, three fields (number, issue, validity) for each of INSS, FGTS and CNDT, then
// item, lot, quantity and value.
const Registro kDispensa17 = {
    {"tipoRegistro", "TF", 2},          {"codOrgaoResp", "TF", 2},
    {"codUnidadeSubResp", "ST", 5},     {"exercicioProcesso", "ST", 4},
    {"nroProcesso", "ST", 12},          {"tipoProcesso", "ST", 1},
    {"tipoDocumento", "ST", 1},         {"nroDocumento", "ST", 14},
    {"nroInscricaoEstadual", "ST", 30}, {"ufInscricaoEstadual", "ST", 2},
    {"nroCertidaoRegularidadeINSS", "ST", 30}, {"dtEmissaoCertidaoRegularidadeINSS", "DS", 8},
    {"dtValidadeCertidaoRegularidadeINSS", "DS", 8}, {"nroCertidaoRegularidadeFGTS", "ST", 30},
    {"dtEmissaoCertidaoRegularidadeFGTS", "DS", 8}, {"dtValidadeCertidaoRegularidadeFGTS", "DS", 8},
    {"nroCNDT", "ST", 30},              {"dtEmissaoCNDT", "DS", 8},
    {"dtValidadeCNDT", "DS", 8},        {"codItem", "ST", 15},
    {"nroLote", "ST", 4},               {"quantidade", "ST", 14},
    {"vlItem", "ST", 14}};

// REGADESAO has a single record type, "10", written from kAdesao.
const DeclaraLayout kLayoutREGADESAO(TipoGeracao::Mensal, "REGADESAO", {{"10", &kAdesao}});
// DISPENSA writes a type "10" record per process, each followed by its type "17" supplier records.
const DeclaraLayout kLayoutDISPENSA(TipoGeracao::Mensal, "DISPENSA", {{"10", &kDispensa10}, {"17", &kDispensa17}});

// INEXIGIBILIDADE gives '2', and DISPENSA or OBRA DISPENSA gives '1'. Both supplier and process
// queries use this, so their tipoProcesso agree. Because kSemLicitacao admits only those three
// names, '0' cannot come out of these queries.
const QString kTipoProcesso = QStringLiteral(
    "CASE WHEN CadLic.Licit = 'INEXIGIBILIDADE' THEN '2' "
    "WHEN CadLic.Licit IN ('DISPENSA', 'OBRA DISPENSA') THEN '1' ELSE '0' END");

// The trailing space lets the condition be concatenated directly before " AND ".
const QString kSemLicitacao = QStringLiteral("CadLic.Licit IN ('INEXIGIBILIDADE', 'DISPENSA', 'OBRA DISPENSA') ");

// The entity's processes without bidding of the month, one row per process
// (two winners of one waiver give one process, its reason taken from the
// first winner that gave one).
QString sqlDispensas() {
    // The winner chain joined with ProLic gives one row per winning item. DISTINCT collapses these
    // to one row per process, which works only because Razao is a per-process subquery and not a
    // per-row column. ORDER BY 1, 2, 11 is year, process number, then NumLic. Object,
    // justification and reason are cut at 250 characters. naturezaObjeto falls back to '2' when
    // EspecieTCE is NULL.
    return QStringLiteral("SELECT DISTINCT ") + kExercicio + QStringLiteral(" AS anoExercicioProcesso, ") +
           QStringLiteral("CadLic.NumPro AS nroProcesso, ") + kTipoProcesso +
           QStringLiteral(
               " AS tipoProcesso, CadLic.dataE AS dtAbertura, COALESCE(CadLic.EspecieTCE, '2') AS naturezaObjeto, "
               "CAST(SUBSTRING(CadLic.Discr FROM 1 FOR 250) AS VARCHAR(250)) AS Objeto, "
               "CAST(SUBSTRING(CadLic.Detalhe FROM 1 FOR 250) AS VARCHAR(250)) AS Justificativa, "
               "(SELECT FIRST 1 CAST(SUBSTRING(R.Obs FROM 1 FOR 250) AS VARCHAR(250)) FROM ProLic R "
               "INNER JOIN CadPro_Final F ON F.NumLic = R.NumLic AND F.CodIf = R.CodIf "
               "WHERE R.NumLic = CadLic.NumLic AND F.subem = '1' AND R.Obs IS NOT NULL ORDER BY R.CodIf) AS Razao, ") +
           PrimeiraPublicacao("DtPub") + QStringLiteral(" AS dtPublicacao, ") + PrimeiraPublicacao("TipoPubl") +
           QStringLiteral(" AS veiculoPublicacao, CadLic.NumLic AS numlic FROM ") + kCadeiaVencedora +
           QStringLiteral("INNER JOIN ProLic ON ProLic.NumLic = CadLic.NumLic AND ProLic.CodIf = CadPro_Final.CodIf "
                          "WHERE CadLic.Empresa = ? AND ") +
           kVencedora + QStringLiteral(" AND ") + kSemLicitacao + QStringLiteral(" AND ") + kHomologadoNoMes +
           QStringLiteral(" ORDER BY 1, 2, 11");
}

// Winning suppliers of those processes, one row per item and price.
QString sqlFornecedores() {
    // GROUP BY 1–14 sums Quan1 over rows that share process, lot, supplier, document, item and
    // price. For example, two CadProLic rows of 3 and 2 units of one item at one price become a
    // single row with quantity 5. The sort orders rows by process, then supplier, then item code
    // (14), then price (12).
    return QStringLiteral("SELECT CadLic.NumLic AS numlic, ") + kExercicio +
           QStringLiteral(" AS anoExercicioProcesso, CadLic.NumPro AS nroProcesso, ") + kNroLote +
           QStringLiteral(" AS nroLote, ") + kTipoProcesso + QStringLiteral(" AS tipoProcesso, ") + kTipoDocumento +
           QStringLiteral(" AS tipoDocumento, ") + kNroDocumento +
           QStringLiteral(
               " AS nroDocumento, DesFor.CodiF AS CodiF, DesFor.nome AS nomeRazaoSocial, "
               "DesFor.inest AS nroInscricaoEstadual, DesFor.UF AS ufInscricaoEstadual, CadPro_Final.Vatof AS valorItem, "
               "CadLic.ChamadaPub AS ChamadaPub, CadProLic.CadPro AS CodItem, SUM(CadProLic.Quan1) AS quantidade FROM ") +
           kCadeiaVencedora + QStringLiteral("INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf WHERE CadLic.Empresa = ? AND ") +
           kVencedora + QStringLiteral(" AND ") + kSemLicitacao + QStringLiteral(" AND ") + kHomologadoNoMes +
           QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
                          "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 14, 12");
}

// Regularity certificates of those suppliers, the first by number first.
QString sqlCertidoes() {
    // Only certificates whose description carries (INSS), (FGTS) or (CNDT) are fetched, and only
    // for suppliers that won one of the month's processes. Sorting by supplier, then certificate
    // number, then Seq is what makes Certidao's first match the lowest-numbered certificate. No
    // filter on issue or validity date is applied.
    return QStringLiteral(
               "SELECT DesForCrc.CodiF AS codif, DesForCrc.DescCertidao AS descricao, DesForCrc.DocNumCrc AS nro, "
               "DesForCrc.DataEmiCrc AS dtEmissao, DesForCrc.DataFim AS dtValidade FROM DesForCrc "
               "WHERE (DesForCrc.DescCertidao LIKE '%(INSS)%' OR DesForCrc.DescCertidao LIKE '%(FGTS)%' "
               "OR DesForCrc.DescCertidao LIKE '%(CNDT)%') AND DesForCrc.CodiF IN (SELECT CadPro_Final.CodIf FROM ") +
           kCadeiaVencedora + QStringLiteral("WHERE CadLic.Empresa = ? AND ") + kVencedora + QStringLiteral(" AND ") +
           kSemLicitacao + QStringLiteral(" AND ") + kHomologadoNoMes +
           QStringLiteral(") ORDER BY DesForCrc.CodiF, DesForCrc.DocNumCrc, DesForCrc.Seq");
}

// Number, issue and validity of the supplier's first certificate of a kind.
QStringList Certidao(const Tabela& certidoes, const QVector<int>& linhas, const QString& marca) {
    // Walks the supplier's certificate rows in index order and returns the first whose description
    // contains the mark, e.g. "(FGTS)".
    for (int l : linhas)
        if (campo(certidoes, l, "DESCRICAO").contains(marca))
            return {campo(certidoes, l, "NRO"), campo(certidoes, l, "DTEMISSAO"), campo(certidoes, l, "DTVALIDADE")};
    // A supplier without that kind of certificate still gets three empty fields, which keeps
    // record 17 at its 23 fields.
    return {QString(), QString(), QString()};
}

}  // namespace

void AcompMens_REGADESAO(Gerador& g) {
    // When the file cannot be started, the routine returns without opening any query.
    if (!g.IniciaArquivo(QStringLiteral("4.18 REGADESAO - Adesão a Registro de Preços"))) return;
    const QString agrupadas = Agrupadas(g);
    const QString unidade = CodigoUnidade(g);
    // The entity code binds CadLic.Empresa and the month binds the homologation filter; swapping
    // them would change the rows selected.
    Tabela& q = g.AbreConsulta(sqlAdesoes(), {g.Contexto.CodEntidade, Mes(g)});
    // With no registrations in the month, record 99 is written. The loop below then does not run.
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // The bidding year fills both exercicioAdesao and exercicioLicitacao.
        const QString exercicio = campo(q, "exercicioLicitacao");
        // The 19 values follow kAdesao's field order. Modality, its number and the CPF keep only
        // their digits.
        g.GravaRegistro(kAdesao, {QStringLiteral("10"), g.CodOrgao(), unidade, campo(q, "nroProcessoAdesao"), exercicio,
                                  campo(q, "dataAberturaProc"), campo(q, "nomeOrgaoGerenciador"), exercicio,
                                  campo(q, "nroProcessoLicitatorio"), SoDigitos(campo(q, "codModalidadeLicitacao")),
                                  SoDigitos(campo(q, "nroModalidade")), campo(q, "dataAtaRegPreco"),
                                  campo(q, "dataValidade"), campo(q, "naturezaProcedimento"),
                                  campo(q, "dtPublicacaoAvisoIntenc"), campo(q, "objetoAdesao"),
                                  SoDigitos(campo(q, "nroCpfResponsavel")), campo(q, "descontoTabela"), agrupadas});
    }
    g.FinalizaArquivo();
}

void AcompMens_DISPENSA(Gerador& g) {
    // If the file cannot be started, nothing is queried or written.
    if (!g.IniciaArquivo(QStringLiteral("4.19 DISPENSA - Dispensa ou Inexigibilidade"))) return;
    const QString agrupadas = Agrupadas(g);
    const QString unidade = CodigoUnidade(g);
    // All three queries share these parameters, bound in this order: entity, then month.
    const QVariantList p = {g.Contexto.CodEntidade, Mes(g)};
    // The supplier and certificate queries are opened into the auxiliary datasets before the main
    // query, so they stay available while the main query's cursor moves through the loop.
    const Tabela& fornecedores = g.AbreConsulta(sqlFornecedores(), g.dm.CdsAux2, p);
    // Maps each process's NumLic to the row numbers of its supplier items.
    const IndiceDetalhe fornecedoresDe = fornecedores.criaIndice({QStringLiteral("NUMLIC")});
    const Tabela& certidoes = g.AbreConsulta(sqlCertidoes(), g.dm.CdsAux3, p);
    // Maps each supplier code to the row numbers of its certificates.
    const IndiceDetalhe certidoesDe = certidoes.criaIndice({QStringLiteral("CODIF")});

    Tabela& q = g.AbreConsulta(sqlDispensas(), p);
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // The 14 values follow kDispensa10's field order; agrupadas fills processoPorLote.
        g.GravaRegistro(kDispensa10, {QStringLiteral("10"), g.CodOrgao(), unidade, campo(q, "anoExercicioProcesso"),
                                      campo(q, "nroProcesso"), campo(q, "tipoProcesso"), campo(q, "dtAbertura"),
                                      campo(q, "naturezaObjeto"), campo(q, "Objeto"), campo(q, "Justificativa"),
                                      campo(q, "Razao"), campo(q, "dtPublicacao"), campo(q, "veiculoPublicacao"),
                                      agrupadas});
        // Every supplier item of this process is written as a record 17 right after the process's
        // record 10. A process with no supplier rows gets only its record 10.
        for (int f : fornecedoresDe.linhas(campo(q, "numlic"))) {
            // a public call names no supplier
            if (campo(fornecedores, f, "ChamadaPub") == QStringLiteral("S")) continue;
            // The supplier's certificate rows; this is empty when the supplier has none, in which
            // case the Certidao calls below yield blanks.
            const QVector<int>& doFornecedor = certidoesDe.linhas(campo(fornecedores, f, "CodiF"));
            QStringList valores{QStringLiteral("17"),
                                g.CodOrgao(),
                                unidade,
                                campo(fornecedores, f, "anoExercicioProcesso"),
                                campo(fornecedores, f, "nroProcesso"),
                                campo(fornecedores, f, "tipoProcesso"),
                                campo(fornecedores, f, "tipoDocumento"),
                                Documento(campo(fornecedores, f, "nroDocumento")),
                                campo(fornecedores, f, "nroInscricaoEstadual"),
                                campo(fornecedores, f, "ufInscricaoEstadual")};
            // The order INSS, FGTS, CNDT matches the layout. Each call adds three fields, nine in
            // all.
            valores << Certidao(certidoes, doFornecedor, QStringLiteral("(INSS)"))
                    << Certidao(certidoes, doFornecedor, QStringLiteral("(FGTS)"))
                    << Certidao(certidoes, doFornecedor, QStringLiteral("(CNDT)"));
            // Quantity is formatted with 4 decimals and item value with 2, completing the 23
            // fields.
            valores << SoDigitos(campo(fornecedores, f, "CodItem")) << campo(fornecedores, f, "nroLote")
                    << FormataValor(4, fornecedores.linha(f)[QStringLiteral("quantidade")].real())
                    << FormataValor(2, fornecedores.linha(f)[QStringLiteral("valorItem")].real());
            g.GravaRegistro(kDispensa17, valores);
        }
    }
    // Closes the file after every process and its supplier items are written.
    g.FinalizaArquivo();
}
