// Stock items reported to the court (ITEM), municipal procurement decrees
// (REGLIC), and the bidding processes homologated in the month: opening
// (ABERLIC), commission (RESPLIC), qualification (HABLIC), judgement
// (JULGLIC), homologation (HOMOLIC) and opinions (PARELIC).
#include <QDate>

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Licitacoes.h"
#include "monthly/LinhasUnicas.h"
#include "monthly/Mensal.h"

using namespace Licitacoes;

namespace {

// Reads one column of a numbered row as text rather than the cursor's row, so the detail tables
// that IndiceDetalhe maps to row numbers can be read while the main query's cursor stays where it
// is.
QString campo(const Tabela& t, int linha, const char* nome) { return t.linha(linha)[QLatin1String(nome)].texto(); }
// Reads one column of the table's current row as text; the main loops use it while ProximoRegistro
// moves their cursor.
QString campo(const Tabela& t, const char* nome) { return t[QLatin1String(nome)].texto(); }

// Amounts of the qualification-to-opinion files go through the fixed
// notation before the VL rendering; four decimals keep the unit prices
// whole, so the amount is rounded once, by VL.
QString valor(const Tabela& t, const char* nome) { return FormataValor(4, t[QLatin1String(nome)].real()); }

// Unit code of a budget allocation's local code PPOOUU: organ, "0", unit.
QString unidadeDoCodLo(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

// ------------------------------------------------------------------ ITEM

const Registro kItem = {{"tipoRegistro", "ST", 2}, {"codItem", "ST", 15},      {"dscItem", "ST", 250},
                        {"unidadeMedida", "ST", 50}, {"tipoCadastro", "ST", 1}, {"justificativa", "ST", 1}};

// Items never reported, and those reported in this month (so generating the
// month again lists them again).
const QString kSqlItens = QStringLiteral(
    "SELECT cadpro AS codItem, SUBSTRING(Disc1 FROM 1 FOR 250) AS dscItem, unid1 AS unidadeMedida, "
    "Enviado_Tce AS enviado FROM CadEst WHERE (Disc1 IS NOT NULL) "
    "AND ((Enviado_Tce IS NULL) OR (Enviado_Tce BETWEEN ? AND ?)) ORDER BY cadpro");

// Items marked per statement.
constexpr int kItensPorMarcacao = 100;

// Carries a marking failure from marca up to marcaEnviados: the step that was running and the
// reason. It is a plain struct rather than an Erro, so marca's own catch of Erro does not catch it
// a second time.
struct FalhaMarcacao {
    QString etapa;
    QString motivo;
};

// The reason goes inside a single log message. "\r\n" is replaced first, so a Windows break
// becomes one " - ": for "a\r\nb" this gives "a - b", while replacing "\n" first would leave "a\r
// - b" and then "a -  - b".
QString umaLinha(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
    texto.replace(QLatin1Char('\n'), QStringLiteral(" - "));
    texto.replace(QLatin1Char('\r'), QStringLiteral(" - "));
    return texto.trimmed();
}

// Marks the written items that were never reported with the month's last
// day, in the caller's transaction; raises at the first statement that does
// not mark every item it names.
void marca(Conexao& c, const QStringList& itens, const QDate& ultimoDia) {
    // Declared outside the try so that the catch below can still name the step whose statement
    // raised.
    QString etapa;
    try {
        // Batches of kItensPorMarcacao codes: 250 items give the slices 0–99, 100–199 and 200–249,
        // and mid returns the shorter last slice as it is.
        for (qsizetype i = 0; i < itens.size(); i += kItensPorMarcacao) {
            const QStringList lote = itens.mid(i, kItensPorMarcacao);
            // The step names the first and last code of the batch as they stand in the list, which
            // follows the query's order by cadpro, so the user can tell which range failed.
            etapa = QStringLiteral("ATUALIZAÇÃO DE ENVIADO_TCE EM CADEST (ITENS ") + lote.first() +
                    QStringLiteral(" A ") + lote.last() + QLatin1Char(')');
            // The date comes first because it fills the SET placeholder; each code then fills one
            // "?" of the IN list, in the same order as the marks built beside it.
            QVariantList parametros{ultimoDia};
            QStringList marcas;
            for (const QString& item : lote) {
                parametros << item;
                marcas << QStringLiteral("?");
            }
            // "Enviado_TCE IS NULL" keeps an item that was already marked from being marked again,
            // and such an item is not counted, so the count returned below can fall short of the
            // batch.
            const int marcados = c.executa(QStringLiteral("UPDATE CadEst SET Enviado_TCE = ? WHERE Enviado_TCE IS NULL "
                                                          "AND cadpro IN (") +
                                               marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                           parametros);
            // A short count means some items were marked, changed or deleted since the query ran.
            // For a batch of 100 with 98 marked, the reason reads "2 ITEM(NS) ...". Throwing here
            // skips the remaining batches, and the caller then rolls back the whole transaction.
            if (marcados != lote.size())
                throw FalhaMarcacao{etapa, QString::number(lote.size() - marcados) +
                                               QStringLiteral(" ITEM(NS) FORAM ALTERADOS OU EXCLUÍDOS DURANTE A GERAÇÃO.")};
        }
        // The commit comes only after every batch has matched, so a failure to commit is still
        // reported under its own step name.
        etapa = QStringLiteral("CONFIRMAÇÃO DA TRANSAÇÃO");
        c.confirma();
    } catch (const Erro& e) {
        // Any Erro from executa or confirma becomes a FalhaMarcacao that carries the current step.
        // A FalhaMarcacao thrown above passes through this catch unchanged.
        throw FalhaMarcacao{etapa, e.texto()};
    }
}

// All the items or none: an item marked but not sent would be lost to every
// later remittance.
void marcaEnviados(Gerador& g, const QStringList& itens, const QDate& ultimoDia) {
    // With nothing to mark, no transaction is begun and nothing is logged.
    if (itens.isEmpty()) return;
    Conexao& c = g.dm.Conexao_;
    // Filled by exactly one of the failure paths below. The success path returns inside the try,
    // so reaching the log call means one of them ran.
    FalhaMarcacao falha;
    try {
        // Begins inside the outer try, so a failure to begin lands in the Erro handler and is
        // logged under "INÍCIO DA TRANSAÇÃO".
        c.inicia();
        try {
            marca(c, itens, ultimoDia);
            // marca has already committed by this point, so returning here ends the only path that
            // leaves items marked.
            return;
        } catch (const FalhaMarcacao& f) {
            // Copied out so that the rollback below runs outside this handler, and its own failure
            // cannot replace the reason that is logged.
            falha = f;
        }
        try {
            c.desfaz();
        } catch (const Erro&) {
            // the failure above is what the user has to fix
        }
    } catch (const Erro& e) {
        // Only inicia reaches this handler with an Erro: marca turns its own Erro values into
        // FalhaMarcacao, and desfaz's Erro is swallowed inside.
        falha = {QStringLiteral("INÍCIO DA TRANSAÇÃO"), e.texto()};
    } catch (...) {
        // Any other exception still rolls back an open transaction, ignoring a failure to do so,
        // and is then rethrown unchanged, so the generation stops on it.
        try {
            if (c.emTransacao()) c.desfaz();
        } catch (...) {
        }
        throw;
    }
    // The failure is logged and generation goes on. The items are already in the file and the
    // caller still finishes it. The text says that nothing was marked because every failure path
    // above rolls back.
    g.RegistraErro(QStringLiteral("MARCAÇÃO DOS ITENS ENVIADOS"),
                   QStringLiteral("NÃO FOI POSSÍVEL MARCAR OS ITENS DO ARQUIVO COMO ENVIADOS NA ETAPA: ") + falha.etapa +
                       QStringLiteral(". MOTIVO: ") + umaLinha(falha.motivo),
                   QStringLiteral("NENHUM ITEM FOI MARCADO NA BASE DE DADOS. CORRIJA O MOTIVO INDICADO E GERE O ARQUIVO "
                                  "NOVAMENTE."));
}

// ---------------------------------------------------------------- REGLIC

// Decrees of the month; the entity only decides whether there are lines.
// One decree often rules several processes: it is listed once, where its
// first process puts it.
const QString kSqlDecretos = QStringLiteral(
    "SELECT TE.CODAUDESP AS CodigoOrgao, CASE WHEN cl.registropreco = 'N' THEN '1' ELSE '2' END AS tipodecreto, "
    "cl.decreto AS nrodecretomunicipal, cl.DTDECRETO AS datadecretomunicipal, "
    "cl.DTPUBDECRETO AS datapublicacaodecretomunicipal, MIN(cl.NumLic) AS primeiro FROM CADLIC cl, tabempresa te "
    "WHERE te.empresa = ? AND EXTRACT(YEAR FROM cl.dtdecreto) = ? AND EXTRACT(MONTH FROM cl.DTDECRETO) = ? "
    "AND cl.COMP = '3' GROUP BY 1, 2, 3, 4, 5 ORDER BY 3, 4, 6");

// The line is a plain join: a value must not bring its own separator or
// line break.
QString valorPuro(QString v) {
    // The decree values are joined with ";" and no other quoting. Removing the separator and the
    // line breaks keeps each row on one line with exactly five values; for example, "12;3" becomes
    // "123".
    v.remove(QLatin1Char(';'));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// A null date goes out empty. Any other date goes out as eight digits: day, month and year, with
// no separators.
QString dataCorte(const Campo& c) {
    return c.nulo() ? QString() : c.data().toString(QStringLiteral("ddMMyyyy"));
}

// --------------------------------------------------------------- ABERLIC

const Registro kAberlic10 = {
    {"tipoRegistro", "ST", 2},        {"codOrgaoResp", "ST", 2},          {"codUnidadeSubResp", "ST", 5},
    {"exercicioLicitacao", "ST", 4},  {"nroProcessoLicitatorio", "ST", 12}, {"codModalidadeLicitacao", "ST", 1},
    {"nroModalidade", "ST", 10},      {"naturezaProcedimento", "ST", 1},  {"dtAbertura", "DS", 8},
    {"dtEditalConvite", "DS", 8},     {"dtPublicacaoEditalDO", "DS", 8},  {"dtPublicacaoEditalVeiculo1", "DS", 8},
    {"veiculo1Publicacao", "ST", 50}, {"dtPublicacaoEditalVeiculo2", "DS", 8}, {"veiculo2Publicacao", "ST", 50},
    {"dtRecebimentoDoc", "DS", 8},    {"tipoLicitacao", "ST", 1},         {"naturezaObjeto", "ST", 1},
    {"Objeto", "ST", 500},            {"regimeExecucaoObras", "ST", 1},   {"nroConvidado", "ST", 3},
    {"clausulaProrrogacao", "ST", 250}, {"unidadeMedidaPrazoExecucao", "ST", 1}, {"prazoExecucao", "ST", 4},
    {"formaPagamento", "ST", 80},     {"criterioAceitabilidade", "ST", 80}, {"descontoTabela", "ST", 1},
    {"campo28", "ST", 1},             {"campo29", "ST", 1},               {"campo30", "ST", 1},
    {"campo31", "ST", 1},             {"campo32", "ST", 1}};

// Lot line. AcompMens_ABERLIC passes its values in this order, and the lot's description is "LOTE
// NRO: " followed by the lot.
const Registro kAberlic11 = {{"tipoRegistro", "ST", 2},       {"codOrgaoResp", "ST", 2},
                             {"codUnidadeSubResp", "ST", 5},  {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"nroLote", "ST", 4},
                             {"dscLote", "ST", 250}};

// Item line of a process: the item code reduced to digits and its number under the numbering that
// Numeracao chose.
const Registro kAberlic12 = {{"tipoRegistro", "ST", 2},       {"codOrgaoResp", "ST", 2},
                             {"codUnidadeSubResp", "ST", 5},  {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"codItem", "ST", 15},
                             {"nroItem", "ST", 5}};

// Quotation line, one for each row of the quotation query. The price and the quantity are passed
// as the query's text, and the unit comes from the allocation's local code.
const Registro kAberlic14 = {{"tipoRegistro", "ST", 2},       {"codOrgaoResp", "ST", 2},
                             {"codUnidadeSubResp", "ST", 5},  {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"nroLote", "ST", 4},
                             {"codItem", "ST", 15},           {"dtCotacao", "DS", 8},
                             {"vlCotPrecosUnitario", "VL", 14}, {"quantidade", "VL", 14}};

// Estimated value of an item. It has no date or quantity, so it is written through LinhasUnicas
// and rows that repeat it go out once.
const Registro kAberlic15 = {{"tipoRegistro", "ST", 2},       {"codOrgaoResp", "ST", 2},
                             {"codUnidadeSubResp", "ST", 5},  {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"nroLote", "ST", 4},
                             {"codItem", "ST", 15},           {"vlItem", "VL", 14}};

// Allocation line. The unit computed from the local code fills both the responsible unit and the
// allocation's own unit.
const Registro kAberlic16 = {
    {"tipoRegistro", "ST", 2},   {"codOrgaoResp", "ST", 2},     {"codUnidadeSubResp", "ST", 5},
    {"exercicioLicitacao", "ST", 4}, {"nroProcessoLicitatorio", "ST", 12}, {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},  {"codFuncao", "ST", 2},        {"codSubFuncao", "ST", 3},
    {"codPrograma", "ST", 4},    {"idAcao", "ST", 4},           {"idSubAcao", "ST", 1},
    {"naturezaDespesa", "ST", 4}, {"codFonteRecursos", "ST", 3}, {"vlRecurso", "VL", 14}};

// The winning proposals of the entity's processes of the month, with their
// stock item and price quotation.
QString vencedorasDoMes(const QString& juncoes = {}) {
    // Builds the FROM and WHERE shared by the opening queries. The extra joins go after the
    // chain's own joins and before WHERE, so the callers' additions can only join tables. The
    // query takes two parameters, the entity and then the month, which the callers pass as p.
    return QStringLiteral(" FROM ") + kCadeiaVencedora + kComItem + kComCotacao + juncoes +
           QStringLiteral(" WHERE CadLic.Empresa = ? AND ") + kVencedora + QStringLiteral(" AND ") + kHomologadoNoMes;
}

// One row for each process. The joins to quotation items and allocations only keep processes that
// have them, and DISTINCT folds the rows they multiply back into one, since every selected column
// belongs to the process. A modality text that no branch matches gives "0". The invited count is
// computed only for invitation processes and is 0 for the rest.
QString sqlAberturas() {
    return QStringLiteral(
               "SELECT DISTINCT CadLic.NumLic AS numlic, ") +
           kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(
               " AS nroProcessoLicitatorio, "
               "CASE WHEN CadLic.Licit LIKE 'MAT / SERV - CONVITE' OR CadLic.Licit LIKE 'OBRA CONVITE' THEN '1' "
               "WHEN CadLic.Licit LIKE 'MAT / SERV - TOMADA' OR CadLic.Licit LIKE 'OBRA TOMADA' THEN '2' "
               "WHEN CadLic.Licit LIKE 'MAT / SERV - CONCORRENCIA' OR CadLic.Licit LIKE 'OBRA CONCORRENCIA' THEN '3' "
               "WHEN CadLic.Licit LIKE 'LEIL%' THEN '7' "
               "WHEN CadLic.Licit LIKE 'DISPENSA%' OR CadLic.Licit LIKE 'INEX%' THEN '0' "
               "WHEN CadLic.Licit LIKE 'PREGÃO PRESENCIAL' THEN '5' "
               "WHEN CadLic.Licit LIKE 'PREGÃO ELETRÔNICO' THEN '6' ELSE '0' END AS codModalidadeLicitacao, "
               "CadLic.NumPro AS nroModalidade, "
               "CASE WHEN CadLic.RegistroPreco = 'N' THEN '2' ELSE '1' END AS naturezaProcedimento, "
               "CadLic.dataE AS dtAbertura, CadLic.dataE AS dtEditalConvite, "
               "(SELECT FIRST 1 P.DtPub FROM PublicLic P WHERE P.NumLic = CadLic.NumLic ORDER BY P.NumLic, P.Seq) "
               "AS dtPublicacaoEditalDO, "
               "CadLic.dtReal AS dtRecebimentoDoc, "
               "CASE WHEN CadLic.discr7 LIKE '%Tecnica e Preco%' THEN '3' "
               "WHEN CadLic.discr7 LIKE '%Melhor Tecnica%' THEN '2' "
               "WHEN CadLic.discr7 LIKE '%Menor Preco%' THEN '1' ELSE '' END AS tipoLicitacao, "
               "COALESCE(CadLic.EspecieTCE, '2') AS naturezaObjeto, CadLic.Discr AS Objeto, "
               "CASE WHEN CadLic.Licit LIKE 'MAT / SERV - CONVITE%' OR CadLic.Licit LIKE 'OBRA CONVITE%' "
               "THEN (SELECT COUNT(DISTINCT P.CodIf) FROM CadPro_Proposta P WHERE P.NumLic = CadLic.NumLic) "
               "ELSE 0 END AS nroConvidado, "
               "CASE WHEN CadLic.PrazoExtp LIKE 'M' THEN '2' ELSE '1' END AS unidadeMedidaPrazoExecucao, "
               "CadLic.PrazoEx AS prazoExecucao, CadLic.Discr9 AS formaPagamento") +
           vencedorasDoMes(QStringLiteral(
               "INNER JOIN iCadOrc ON iCadOrc.NumOrc = CadOrc.NumOrc AND iCadOrc.Item = CadPro_Proposta.ItEmp "
               "INNER JOIN iCadOrc_Fic ON iCadOrc_Fic.NumOrc = CadOrc.NumOrc AND iCadOrc_Fic.Item = CadPro_Proposta.ItEmp "
               "INNER JOIN DesDis ON DesDis.Ficha = iCadOrc_Fic.Ficha")) +
           QStringLiteral(" ORDER BY 1");
}

// One row for each lot of each process. The lot expression comes from kNroLote and is grouped with
// the process keys, so a lot is listed once however many winning items it has.
QString sqlLotes() {
    return QStringLiteral("SELECT DISTINCT CadPro_Final.numlic AS numlic, ") + kExercicio +
           QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso + QStringLiteral(" AS nroProcessoLicitatorio, ") +
           kNroLote + QStringLiteral(" AS nroLote") + vencedorasDoMes() +
           QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4");
}

// One row for each numbered item of a process. The numbering column comes from n, so this file's
// 12 lines match the item numbers that Numeracao gives to the other files.
QString sqlItensProcesso(const NumeracaoItens& n) {
    return QStringLiteral("SELECT DISTINCT CadPro_Final.numlic AS numlic, ") + kExercicio +
           QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso + QStringLiteral(" AS nroProcessoLicitatorio, ") +
           n.coluna + QStringLiteral(" AS nroItem, CadEst.cadpro AS codItem") + vencedorasDoMes() +
           QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5");
}

// One row for each allocation unit, lot, item, quote date, price and unit of measure, with the
// quote quantities summed. The condition added after the WHERE keeps only the winner's quotation
// lines. The local code comes first, so one item can appear once for each unit that pays for it.
QString sqlCotacoes(const NumeracaoItens& n) {
    return QStringLiteral("SELECT DISTINCT DesDis.CodLo AS codlo, CadPro_Final.numlic AS numlic, ") + kExercicio +
           QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso + QStringLiteral(" AS nroProcessoLicitatorio, ") +
           kNroLote + QStringLiteral(" AS nroLote, ") + n.coluna +
           QStringLiteral(" AS nroItem, CadOrc.DtOrc AS dtCotacao, CadEst.cadpro AS codItem, CadProLic.VaMed1 AS vlItem, "
                          "CadUniMedida.tcemt_cod AS unidade, SUM(iCadOrc.Qtd) AS quantidade") +
           vencedorasDoMes(QStringLiteral(
               "INNER JOIN iCadOrc ON iCadOrc.NumOrc = CadOrc.NumOrc AND iCadOrc.Item = CadProLic.ItemOrc "
               "INNER JOIN iCadOrc_Fic ON iCadOrc_Fic.NumOrc = CadOrc.NumOrc AND iCadOrc_Fic.Item = CadPro_Proposta.ItEmp "
               "INNER JOIN vCadOrc ON vCadOrc.NumOrc = iCadOrc.NumOrc AND vCadOrc.Item = iCadOrc.Item "
               "INNER JOIN DesDis ON DesDis.Ficha = iCadOrc_Fic.Ficha")) +
           QStringLiteral(" AND vCadOrc.Ganhou = vCadOrc.CodIf GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
                          "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
}

// Budget allocations expected to pay each process of the month (finished
// or not: the process may still be running).
const QString kSqlDotacoes = QStringLiteral(
    "SELECT DISTINCT CadLic.NumLic AS numlic, CAST(SUBSTRING(CadLic.ProcLic FROM 8 FOR 2) AS INT) + 2000 "
    "AS exercicioLicitacao, SUBSTRING(CadLic.ProcLic FROM 1 FOR 6) AS nroProcessoLicitatorio, DesDis.CodLo AS codlo, "
    "DesDis.Funcao AS codFuncao, DesDis.Subfuncao AS codSubFuncao, DesDis.programa AS codPrograma, "
    "DesDis.ProjAtiv AS idAcao, SUBSTRING(TabCatec.COD_TCE FROM 1 FOR 6) AS naturezaDespesa, "
    "DesDis.FonGrupo || DesDis.FonCodigo AS codFonteRecursos, CadPro_Ficha_Prevista.Valor AS vlRecurso "
    "FROM CadProLic INNER JOIN CadLic ON CadLic.NumLic = CadProLic.NumLic "
    "INNER JOIN DesDis ON CadProLic.Ficha = DesDis.Ficha "
    "INNER JOIN TabCatec ON TabCatec.CATEGORIA = DesDis.CATEGORIA AND TabCatec.GRUPO = DesDis.GRUPO "
    "AND TabCatec.MODALIDADE = DesDis.MODALIDADE AND TabCatec.ELEMENTO = DesDis.ELEMENTO "
    "AND TabCatec.Desdobro = DesDis.desdobro "
    "INNER JOIN CadPro_Ficha_Prevista ON CadPro_Ficha_Prevista.NumLic = CadProLic.NumLic "
    "AND CadPro_Ficha_Prevista.Ficha = CadProLic.Ficha "
    "WHERE CadLic.Empresa = ? AND DesDis.ficha IS NOT NULL AND ") +
    kHomologacaoNoMes + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");

// ------------------------------------------------------- RESPLIC, HABLIC

// The entity's processes of the month that have a winning proposal. Two
// parameters: the entity and the month.
QString processosDoMes() {
    // Used as an IN subquery by RESPLIC, HABLIC and the certificate query. Its two "?" marks are
    // the only ones in those queries, which is why each of them is given just the entity and the
    // month.
    return QStringLiteral("SELECT CadPro_Final.numlic FROM ") + kCadeiaVencedora +
           QStringLiteral(" WHERE CadLic.Empresa = ? AND ") + kVencedora + QStringLiteral(" AND ") + kHomologadoNoMes;
}

// Committee member line, declared as record type "20". A nomination act type of "1" is fixed in
// the query, and the member's CPF is reduced to digits when the line is written.
const Registro kResplic = {
    {"tipoRegistro", "ST", 2},      {"codOrgao", "ST", 2},           {"codUnidadeSub", "ST", 5},
    {"exercicioLicitacao", "ST", 4}, {"nroProcessoLicitatorio", "ST", 12}, {"tipoComissao", "ST", 1},
    {"tipoAtoNomeacao", "ST", 1},   {"nroAtoNomeacao", "ST", 7},     {"dataAtoNomeacao", "DS", 8},
    {"inicioVigencia", "DS", 8},    {"finalVigencia", "DS", 8},      {"cpfMembroComissao", "ST", 11},
    {"codAtribuicao", "ST", 1},     {"cargo", "ST", 50},             {"naturezaCargo", "ST", 1}};

// One row for each member of each committee linked to a process of the month, in the order
// process, committee, CPF. A role the CASE does not list is reported as "2", and a kind of post it
// does not list as "6".
QString sqlComissoes() {
    return QStringLiteral("SELECT CadLic.NumLic AS numlic, ") + kExercicio + QStringLiteral(" AS exercicioLicitacao, ") +
           kNroProcesso +
           QStringLiteral(
               " AS nroProcessoLicitatorio, CASE WHEN Comissao.Tipo = 'E' THEN '1' ELSE '2' END AS tipoComissao, "
               "CASE Membros.Cargo WHEN 'Leiloeiro' THEN '1' WHEN 'Membro' THEN '2' WHEN 'Presidente' THEN '3' "
               "WHEN 'Secretario' THEN '4' WHEN 'Servidor Designado' THEN '5' WHEN 'Pregoeiro' THEN '6' ELSE '2' END "
               "AS codAtribuicao, Membros.cpf AS cpfMembroComissao, '1' AS tipoAtoNomeacao, "
               "Comissao.Portaria AS nroAtoNomeacao, Comissao.Data AS dataAtoNomeacao, "
               "Comissao.DT_INI_PI AS inicioVigencia, Comissao.DT_FIM_PI AS finalVigencia, "
               "Membros.nome AS nomMembroComLic, Membros.Cargo AS cargo, "
               "CASE Membros.cargotp WHEN 'Servidor Efetivo' THEN '1' WHEN 'Emprego Temporário' THEN '2' "
               "WHEN 'Cargo Comissão' THEN '3' WHEN 'Agente Político' THEN '5' ELSE '6' END AS naturezaCargo "
               "FROM CadLicitacao INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
               "INNER JOIN LicitComiss ON LicitComiss.NumLic = CadLic.NumLic "
               "INNER JOIN Comissao ON Comissao.CodComiss = LicitComiss.CodComiss "
               "INNER JOIN Membros ON Membros.CodComiss = Comissao.CodComiss "
               "WHERE CadLic.NumLic IN (") +
           processosDoMes() + QStringLiteral(") ORDER BY 1, Comissao.CodComiss, Membros.cpf");
}

// Bidder line. AcompMens_HABLIC fills it by position: the registration-office field is a fixed
// "0", and both the attendance and the waiver fields are a fixed "2".
const Registro kHablic = {
    {"tipoRegistro", "TF", 2},           {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},          {"exercicioLicitacao", "ST", 4},
    {"nroProcessoLicitatorio", "ST", 12}, {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},          {"objetoSocial", "ST", 2000},
    {"orgaoRespRegistro", "ST", 1},      {"dataRegistro", "DS", 8},
    {"nroRegistro", "ST", 20},           {"dataRegistroCVM", "DS", 8},
    {"nroRegistroCVM", "ST", 20},        {"nroInscricaoEstadual", "ST", 30},
    {"ufInscricaoEstadual", "ST", 2},    {"nroCertidaoRegulINSS", "ST", 30},
    {"dtEmissaoCertidaoRegulINSS", "DS", 8}, {"dtValidadeCertidaoRegulINSS", "DS", 8},
    {"nroCertidaoRegulFGTS", "ST", 30},  {"dtEmissaoCertidaoRegulFGTS", "DS", 8},
    {"dtValidadeCertidaoRegulFGTS", "DS", 8}, {"nroCNDT", "ST", 30},
    {"dtEmissaoCNDT", "DS", 8},          {"dtValidadeCNDT", "DS", 8},
    {"dtHabilitacao", "DS", 8},          {"AtaPresencaLicitantes", "ST", 1},
    {"renunciaRecurso", "ST", 1}};

// A bidder registered twice for a process is still one bidder.
QString sqlLicitantes() {
    // Ordered by process and then by bidder. A bidder who takes part in two processes gives one
    // row for each.
    return QStringLiteral("SELECT DISTINCT CadLic.NumLic AS numlic, DesFor.CodiF AS codif, ") + kExercicio +
           QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso + QStringLiteral(" AS nroProcessoLicitatorio, ") +
           kTipoDocumento + QStringLiteral(" AS tipoDocumento, ") + kNroDocumento +
           QStringLiteral(
               " AS nroDocumento, DesFor.nom_fant AS objetoSocial, DesFor.inest AS nroInscricaoEstadual, "
               "DesFor.UF AS ufInscricaoEstadual, CadLic.dtenv AS dtHabilitacao, DesFor.nome AS nomeRazaoSocial "
               "FROM CadLicitacao INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
               "INNER JOIN ProLic ON ProLic.NumLic = CadLicitacao.NumLic "
               "INNER JOIN DesFor ON DesFor.Codif = ProLic.CodiF WHERE CadLic.NumLic IN (") +
           processosDoMes() + QStringLiteral(") ORDER BY 1, 2");
}

// Registrations and certificates of the bidders, the first by number first.
QString sqlCertidoes() {
    // Certificates are read for every bidder of the month's processes, not for each process.
    // Within one bidder they come ordered by number and then sequence, so certidao's first match
    // is the one with the lowest number.
    return QStringLiteral(
               "SELECT DesForCrc.CodiF AS codif, DesForCrc.DescCertidao AS descricao, DesForCrc.DocNumCrc AS numero, "
               "DesForCrc.DataEmiCrc AS emissao, DesForCrc.DataFim AS validade FROM DesForCrc "
               "WHERE DesForCrc.CodiF IN (SELECT ProLic.CodiF FROM ProLic WHERE ProLic.NumLic IN (") +
           processosDoMes() + QStringLiteral(")) ORDER BY DesForCrc.CodiF, DesForCrc.DocNumCrc, DesForCrc.Seq");
}

// The certificate's number, emission and validity as text. When nothing matches, all three are
// empty strings, so those fields of the line go out empty.
struct Certidao {
    QString numero, emissao, validade;
};

// The bidder's first certificate whose description names the kind.
Certidao certidao(const Tabela& certidoes, const QVector<int>& linhas, const QString& marca) {
    // Scans the bidder's rows in index order, which follows the query's order. QString::contains
    // is case-sensitive by default, so a description must hold the marker with the same
    // parentheses and capitals, for example "(CNPJ)".
    for (int l : linhas)
        if (campo(certidoes, l, "DESCRICAO").contains(marca))
            return {campo(certidoes, l, "NUMERO"), campo(certidoes, l, "EMISSAO"), campo(certidoes, l, "VALIDADE")};
    return {};
}

// ----------------------------------------------------- JULGLIC, HOMOLIC

const Registro kJulglic10 = {
    {"tipoRegistro", "TF", 2},   {"codOrgao", "TF", 2},      {"codUnidadeSub", "ST", 5},
    {"exercicioLicitacao", "ST", 4}, {"nroProcessoLicitatorio", "ST", 12}, {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},  {"nroLote", "ST", 4},       {"codItem", "ST", 15},
    {"vlUnitario", "VL", 14},    {"quantidade", "VL", 14}};

// Closing line of a judged process: its judgement date, with attendance and waiver fixed at "2" by
// the writer.
const Registro kJulglic30 = {{"tipoRegistro", "TF", 2},       {"codOrgao", "TF", 2},
                             {"codUnidadeSub", "ST", 5},      {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"dtJulgamento", "DS", 8},
                             {"PresencaLicitantes", "ST", 1}, {"renunciaRecurso", "ST", 1}};

// Judged items of the month: every final proposal with a price, winner or
// not. A process is a run of rows (its number may repeat in another
// process, so its key comes right after it).
QString sqlJulgamentos(const NumeracaoItens& n) {
    // Unlike the other queries, this one has no winner filter; only a unit price above zero is
    // required. Quantities are summed across the grouped rows. The judgement date is one of the
    // grouped columns, so a process with two dates still stays in one run, because NumLic sorts
    // ahead of the date.
    return QStringLiteral("SELECT ") + kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(" AS nroProcessoLicitatorio, CadLic.NumLic AS numlic, ") + kNroLote +
           QStringLiteral(" AS nroLote, ") + n.coluna +
           QStringLiteral(" AS nroItem, CadEst.CadPro AS codItem, CadEst.Disc1 AS dscProdutoServico, "
                          "CadPro_Final.VaUnf AS vlUnitario, CadUniMedida.tcemt_cod AS unidade, ") +
           kTipoDocumento + QStringLiteral(" AS tipoDocumento, ") + kNroDocumento +
           QStringLiteral(" AS nroDocumento, CadLic.dtReal AS dtJulgamento, SUM(CadProLic.Quan1) AS quantidade FROM ") +
           kCadeiaVencedora + kComItem + QStringLiteral("INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf ") +
           QStringLiteral("WHERE CadLic.Empresa = ? AND ") + kHomologadoNoMes +
           QStringLiteral(" AND CadPro_Final.VaUnf > 0 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 "
                          "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
}

// Homologated item line: the quantity, then the homologated value, both passed through valor's
// four-decimal text.
const Registro kHomolic10 = {
    {"tipoRegistro", "TF", 2},   {"codOrgao", "TF", 2},      {"codUnidadeSub", "ST", 5},
    {"exercicioLicitacao", "ST", 4}, {"nroProcessoLicitatorio", "ST", 12}, {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},  {"nroLote", "ST", 4},       {"codItem", "ST", 15},
    {"quantidade", "VL", 14},    {"vlHomologacao", "VL", 14}};

// Homologation date of a process. The adjudication date is always passed empty, and the layout
// names the exercise and the process number as its key fields.
const Registro kHomolic30 = {{"tipoRegistro", "TF", 2},       {"codOrgao", "TF", 2},
                             {"codUnidadeSub", "ST", 5},      {"exercicioLicitacao", "ST", 4},
                             {"nroProcessoLicitatorio", "ST", 12}, {"dtHomologacao", "DS", 8},
                             {"dtAdjudicacao", "DS", 8}};

// Winning proposals only, one row for each item and supplier. NumLic is grouped last, so the rows
// sort by exercise and process number first; AcompMens_HOMOLIC reads it only to look up the dates.
QString sqlHomologacoes(const NumeracaoItens& n) {
    return QStringLiteral("SELECT DISTINCT ") + kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(" AS nroProcessoLicitatorio, ") + kNroLote + QStringLiteral(" AS nroLote, ") + n.coluna +
           QStringLiteral(" AS nroItem, CadEst.CadPro AS codItem, CadEst.Disc1 AS dscItem, ") + kTipoDocumento +
           QStringLiteral(" AS tipoDocumento, ") + kNroDocumento +
           QStringLiteral(" AS nroDocumento, CadUniMedida.TceMT_Cod AS unidade, CadPro_Final.Vatof AS vlHomologacao, "
                          "CadPro_Final.numlic AS numlic, SUM(CadProLic.Quan1) AS quantidade FROM ") +
           kCadeiaVencedora + kComItem + QStringLiteral("INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf ") +
           QStringLiteral("WHERE CadLic.Empresa = ? AND ") + kVencedora + QStringLiteral(" AND ") + kHomologadoNoMes +
           QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
}

// Homologation of each winning item number of the processes, read once.
QString sqlDatasHomologacao(const NumeracaoItens& n) {
    // Read once, into its own dataset, and indexed by process and item number, so each homologated
    // item finds its dates without a query of its own. The item column here is n.colunaItem.
    return QStringLiteral("SELECT DISTINCT CadPro_Final.numlic AS numlic, ") + n.colunaItem +
           QStringLiteral(" AS nroItem, ") + kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(" AS nroProcessoLicitatorio, ") + kTipoDocumento + QStringLiteral(" AS tipoDocumento, ") +
           kNroDocumento + QStringLiteral(" AS nroDocumento, CadLic.DtHom AS dtHomologacao FROM ") + kCadeiaVencedora +
           QStringLiteral("INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf WHERE CadLic.Empresa = ? AND ") +
           kVencedora + QStringLiteral(" AND ") + kHomologadoNoMes + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

// --------------------------------------------------------------- PARELIC

const Registro kParelic = {{"tipoRegistro", "TF", 2},       {"codOrgao", "TF", 2},
                           {"codUnidadeSub", "ST", 5},      {"exercicioLicitacao", "ST", 4},
                           {"nroProcessoLicitatorio", "ST", 12}, {"dataParecer", "DS", 8},
                           {"tipoParecer", "ST", 12},       {"nroCpf", "ST", 12}};

// A decree line is a plain join without a record-type field.
const Registro kReglic = {{"codOrgao", "SF", 2},
                          {"tipoDecreto", "SF", 1},
                          {"nroDecretoMunicipal", "SF", 8},
                          {"dataDecretoMunicipal", "SF", 8},
                          {"dataPublicacaoDecretoMunicipal", "SF", 8}};

// The item file has one record type, "10".
const DeclaraLayout kLayoutITEM(TipoGeracao::Mensal, "ITEM", {{"10", &kItem}});
// The decree layout is registered under an empty record type, as its lines begin with the organ
// code.
const DeclaraLayout kLayoutREGLIC(TipoGeracao::Mensal, "REGLIC", {{"", &kReglic}}, true);
const DeclaraLayout kLayoutABERLIC(TipoGeracao::Mensal, "ABERLIC",
                                   {{"10", &kAberlic10},
                                    {"11", &kAberlic11},
                                    {"12", &kAberlic12},
                                    {"14", &kAberlic14},
                                    {"15", &kAberlic15},
                                    {"16", &kAberlic16}});
// Committee lines are type "20", the same as the literal that AcompMens_RESPLIC writes.
const DeclaraLayout kLayoutRESPLIC(TipoGeracao::Mensal, "RESPLIC", {{"20", &kResplic}});
const DeclaraLayout kLayoutHABLIC(TipoGeracao::Mensal, "HABLIC", {{"10", &kHablic}});
const DeclaraLayout kLayoutJULGLIC(TipoGeracao::Mensal, "JULGLIC", {{"10", &kJulglic10}, {"30", &kJulglic30}});
const DeclaraLayout kLayoutHOMOLIC(TipoGeracao::Mensal, "HOMOLIC",
                                   {{"10", &kHomolic10},
                                    {"30", &kHomolic30, FormaLinha::DoArquivo, "exercicioLicitacao,nroProcessoLicitatorio"}});
const DeclaraLayout kLayoutPARELIC(TipoGeracao::Mensal, "PARELIC", {{"10", &kParelic}});

// One line per opinion of the processes that have a winning proposal.
QString sqlPareceres() {
    // Only opinions whose responsible person is identified by a CPF ("C") are selected. The EXISTS
    // test, rather than a join, keeps one row per opinion even when a process has several winning
    // proposals. An opinion code that the CASE does not list is reported as "4".
    return QStringLiteral("SELECT ") + kExercicio + QStringLiteral(" AS exercicioLicitacao, ") + kNroProcesso +
           QStringLiteral(
               " AS nroProcessoLicitatorio, ParecerLic.ParecerDt AS dataParecer, ParecerLic.ParecerRespDoc AS nroCPF, "
               "CASE ParecerLic.Parecer WHEN 'T' THEN '1' WHEN 'E' THEN '2' WHEN 'J' THEN '3' ELSE '4' END AS TipoParecer, "
               "ParecerLic.ParecerResp AS nomeRespParecer FROM CadLicitacao "
               "INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
               "INNER JOIN ParecerLic ON ParecerLic.NumLic = CadLic.NumLic WHERE CadLic.Empresa = ? AND ") +
           kHomologadoNoMes +
           QStringLiteral(" AND ParecerLic.ParecerRespTpDoc = 'C' AND EXISTS (SELECT 1 FROM CadPro_Final "
                          "WHERE CadPro_Final.NumLic = CadLic.NumLic AND ") +
           kVencedora + QStringLiteral(") ORDER BY CadLic.NumLic, ParecerLic.Seq");
}

}  // namespace

void AcompMens_ITEM(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral(
            "4.10 ITEM – Itens das Licitações, Adesões, Dispensas, Inexigibilidades, Contratos e Notas Fiscais")))
        return;
    // The month's bounds come from the exercise and reference month given as text. For month "02",
    // inicio is day 1 and fim is day 28 or 29, depending on the year.
    const QDate inicio(g.Contexto.Exercicio.toInt(), g.Contexto.MesReferencia.toInt(), 1);
    const QDate fim(inicio.year(), inicio.month(), inicio.daysInMonth());
    // Items marked on any day of this month come back with the new ones, so generating the month
    // again lists them again.
    Tabela& q = g.AbreConsulta(kSqlItens, {inicio, fim});
    // An empty result still gets the record-99 line.
    if (q.vazia()) g.GravaRegistro99();
    QStringList novos;  // written and never reported
    for (; !q.fim(); g.ProximoRegistro()) {
        // The raw code is kept for the update, which compares it with the cadpro column, while the
        // line carries only its digits.
        const QString cadpro = campo(q, "CODITEM");
        // The registration type is fixed at "1" and the justification at a single blank.
        g.GravaRegistro(kItem, {QStringLiteral("10"), SoDigitos(cadpro), campo(q, "DSCITEM"), campo(q, "UNIDADEMEDIDA"),
                                QStringLiteral("1"), QStringLiteral(" ")});
        // Items already marked are written but not collected, so they are never marked a second
        // time.
        if (q[QStringLiteral("ENVIADO")].nulo()) novos << cadpro;
    }
    // Marking runs after every line is written and uses the month's last day, the same date that
    // the query's upper bound includes. A failure is logged, and the file is still finished.
    marcaEnviados(g, novos, fim);
    g.FinalizaArquivo();
}

void AcompMens_REGLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.11 REGLIC - Legislação Municipal para Licitação"))) return;
    // Only a prefeitura reports decrees; every other entity gets a file with just the closing
    // line.
    if (!g.Contexto.EhPrefeitura) {
        g.GravaRegistro99();
        g.FinalizaArquivo();
        return;
    }
    // Parameters in query order: the entity, the year as a number, then the month.
    Tabela& q = g.AbreConsulta(kSqlDecretos, {g.Contexto.CodEntidade, g.Contexto.Exercicio.toInt(), Mes(g)});
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // Dates go through dataCorte, so a decree with no publication date still gives five
        // values, the last of them empty.
        const QStringList valores = {g.CodOrgao(), campo(q, "TIPODECRETO"), campo(q, "NRODECRETOMUNICIPAL"),
                                     dataCorte(q[QStringLiteral("DATADECRETOMUNICIPAL")]),
                                     dataCorte(q[QStringLiteral("DATAPUBLICACAODECRETOMUNICIPAL")])};
        QStringList limpos;
        for (const QString& v : valores) limpos << valorPuro(v);
        // Written with GravaLinha, outside the record layout, as five cleaned values joined by ";"
        // with nothing after the last.
        g.GravaLinha(limpos.join(QLatin1Char(';')));
    }
    g.FinalizaArquivo();
}

void AcompMens_ABERLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.12 ABERLIC - Abertura da Licitação"))) return;
    // The numbering is chosen once, so the item and quotation queries number items the same way.
    const NumeracaoItens n = Numeracao(g);
    // Every query of this file takes the same two parameters.
    const QVariantList p = {g.Contexto.CodEntidade, Mes(g)};
    DM& dm = g.dm;
    // Each detail query goes to its own dataset and stays open while the main cursor moves,
    // because the loop below reads their rows by number.
    const Tabela& lotes = g.AbreConsulta(sqlLotes(), dm.CdsAux1, p);
    const Tabela& itens = g.AbreConsulta(sqlItensProcesso(n), dm.CdsAux2, p);
    const Tabela& cotacoes = g.AbreConsulta(sqlCotacoes(n), dm.CdsAux4, p);
    const Tabela& dotacoes = g.AbreConsulta(kSqlDotacoes, dm.CdsAux6, p);
    const QStringList chave{QStringLiteral("NUMLIC")};
    // The four indexes map a NUMLIC to its row numbers, so each process finds its lots, items,
    // quotations and allocations without running a query of its own.
    const IndiceDetalhe lotesDe = lotes.criaIndice(chave), itensDe = itens.criaIndice(chave),
                        cotacoesDe = cotacoes.criaIndice(chave), dotacoesDe = dotacoes.criaIndice(chave);
    const QString org = g.CodOrgao();

    // The main query is opened last, on the default dataset that ProximoRegistro advances.
    Tabela& q = g.AbreConsulta(sqlAberturas(), p);
    if (q.vazia()) g.GravaRegistro99();
    // the quote lines give an item once per quotation; its estimated price
    // goes once
    LinhasUnicas estimativas(g);
    // Each process writes its 10 line, then its 11 and 12 lines, then every 14 line, then its
    // unique 15 lines, then its 16 lines.
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString numlic = campo(q, "NUMLIC"), ano = campo(q, "EXERCICIOLICITACAO"),
                      nro = campo(q, "NROPROCESSOLICITATORIO");
        // Fields with no source go out empty, and descontoTabela is fixed at "2".
        g.GravaRegistro(kAberlic10,
                        {QStringLiteral("10"), org, QString(), ano, nro, campo(q, "CODMODALIDADELICITACAO"),
                         campo(q, "NROMODALIDADE"), campo(q, "NATUREZAPROCEDIMENTO"), campo(q, "DTABERTURA"),
                         campo(q, "DTEDITALCONVITE"), campo(q, "DTPUBLICACAOEDITALDO"), QString(), QString(), QString(),
                         QString(), campo(q, "DTRECEBIMENTODOC"), campo(q, "TIPOLICITACAO"), campo(q, "NATUREZAOBJETO"),
                         campo(q, "OBJETO"), QString(), campo(q, "NROCONVIDADO"), QString(),
                         campo(q, "UNIDADEMEDIDAPRAZOEXECUCAO"), campo(q, "PRAZOEXECUCAO"), campo(q, "FORMAPAGAMENTO"),
                         QString(), QStringLiteral("2"), QString(), QString(), QString(), QString(), QString()});

        // the item lines name no lot: the items of the process go once,
        // after its first lot
        bool comItens = false;
        // For a process with lots 1 and 2, this writes the 11 line of lot 1, then all the
        // process's 12 lines, then the 11 line of lot 2.
        for (int l : lotesDe.linhas(numlic)) {
            const QString lote = campo(lotes, l, "NROLOTE");
            g.GravaRegistro(kAberlic11, {QStringLiteral("11"), org, QString(), campo(lotes, l, "EXERCICIOLICITACAO"),
                                         campo(lotes, l, "NROPROCESSOLICITATORIO"), lote, QStringLiteral("LOTE NRO: ") + lote});
            if (comItens) continue;
            comItens = true;
            for (int i : itensDe.linhas(numlic))
                g.GravaRegistro(kAberlic12, {QStringLiteral("12"), org, QString(), campo(itens, i, "EXERCICIOLICITACAO"),
                                             campo(itens, i, "NROPROCESSOLICITATORIO"), SoDigitos(campo(itens, i, "CODITEM")),
                                             campo(itens, i, "NROITEM")});
        }
        // The same list of rows serves both the quotation lines and the estimate lines.
        const QVector<int>& doProcesso = cotacoesDe.linhas(numlic);
        for (int c : doProcesso)
            g.GravaRegistro(kAberlic14,
                            {QStringLiteral("14"), org, unidadeDoCodLo(campo(cotacoes, c, "CODLO")),
                             campo(cotacoes, c, "EXERCICIOLICITACAO"), campo(cotacoes, c, "NROPROCESSOLICITATORIO"),
                             campo(cotacoes, c, "NROLOTE"), SoDigitos(campo(cotacoes, c, "CODITEM")),
                             campo(cotacoes, c, "DTCOTACAO"), campo(cotacoes, c, "VLITEM"), campo(cotacoes, c, "QUANTIDADE")});
        // The 15 values leave out the quote date and the quantity, so quotation rows of one item
        // that differ only in those give identical values, which estimativas writes once.
        for (int c : doProcesso)
            estimativas.grava(kAberlic15,
                              {QStringLiteral("15"), org, unidadeDoCodLo(campo(cotacoes, c, "CODLO")),
                               campo(cotacoes, c, "EXERCICIOLICITACAO"), campo(cotacoes, c, "NROPROCESSOLICITATORIO"),
                               campo(cotacoes, c, "NROLOTE"), SoDigitos(campo(cotacoes, c, "CODITEM")),
                               campo(cotacoes, c, "VLITEM")});
        for (int d : dotacoesDe.linhas(numlic)) {
            const QString unidade = unidadeDoCodLo(campo(dotacoes, d, "CODLO"));
            // The unit taken from the local code and the entity's organ fill both the responsible
            // fields and the allocation's own fields.
            g.GravaRegistro(kAberlic16,
                            {QStringLiteral("16"), org, unidade, campo(dotacoes, d, "EXERCICIOLICITACAO"),
                             campo(dotacoes, d, "NROPROCESSOLICITATORIO"), org, unidade, campo(dotacoes, d, "CODFUNCAO"),
                             campo(dotacoes, d, "CODSUBFUNCAO"), campo(dotacoes, d, "CODPROGRAMA"),
                             campo(dotacoes, d, "IDACAO"), QString(), campo(dotacoes, d, "NATUREZADESPESA"),
                             campo(dotacoes, d, "CODFONTERECURSOS"), campo(dotacoes, d, "VLRECURSO")});
        }
    }
    g.FinalizaArquivo();
}

void AcompMens_RESPLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.13 RESPLIC - Responsáveis pela Licitação"))) return;
    // Computed once and used on every line, unlike ABERLIC, which takes the unit from each
    // allocation.
    const QString unidade = CodigoUnidade(g);
    // The entity and the month fill the two "?" marks of processosDoMes, the only ones in the
    // query.
    Tabela& q = g.AbreConsulta(sqlComissoes(), {g.Contexto.CodEntidade, Mes(g)});
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro())
        g.GravaRegistro(kResplic, {QStringLiteral("20"), g.CodOrgao(), unidade, campo(q, "EXERCICIOLICITACAO"),
                                   campo(q, "NROPROCESSOLICITATORIO"), campo(q, "TIPOCOMISSAO"), campo(q, "TIPOATONOMEACAO"),
                                   campo(q, "NROATONOMEACAO"), campo(q, "DATAATONOMEACAO"), campo(q, "INICIOVIGENCIA"),
                                   campo(q, "FINALVIGENCIA"), SoDigitos(campo(q, "CPFMEMBROCOMISSAO")),
                                   campo(q, "CODATRIBUICAO"), campo(q, "CARGO"), campo(q, "NATUREZACARGO")});
    g.FinalizaArquivo();
}

void AcompMens_HABLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.14 HABLIC - Habilitação da Licitação"))) return;
    const QString unidade = CodigoUnidade(g);
    const QVariantList p = {g.Contexto.CodEntidade, Mes(g)};
    // Certificates are read in full before the bidders and indexed by supplier, so each bidder's
    // certificates are looked up rather than queried.
    const Tabela& certidoes = g.AbreConsulta(sqlCertidoes(), g.dm.CdsAux2, p);
    const IndiceDetalhe certidoesDe = certidoes.criaIndice({QStringLiteral("CODIF")});

    Tabela& q = g.AbreConsulta(sqlLicitantes(), p);
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        // A bidder with no certificates gets an empty list, and every certificate field of its
        // line goes out empty.
        const QVector<int>& doLicitante = certidoesDe.linhas(campo(q, "CODIF"));
        const Certidao cnpj = certidao(certidoes, doLicitante, QStringLiteral("(CNPJ)"));
        const Certidao cvm = certidao(certidoes, doLicitante, QStringLiteral("(CVM)"));
        const Certidao inss = certidao(certidoes, doLicitante, QStringLiteral("(INSS)"));
        const Certidao fgts = certidao(certidoes, doLicitante, QStringLiteral("(FGTS)"));
        const Certidao cndt = certidao(certidoes, doLicitante, QStringLiteral("(CNDT)"));
        // The order follows the layout: for CNPJ and CVM the emission date comes before the
        // number, while for INSS, FGTS and CNDT the number comes first.
        g.GravaRegistro(kHablic, {QStringLiteral("10"), g.CodOrgao(), unidade, campo(q, "EXERCICIOLICITACAO"),
                                  campo(q, "NROPROCESSOLICITATORIO"), campo(q, "TIPODOCUMENTO"),
                                  Documento(campo(q, "NRODOCUMENTO")), campo(q, "OBJETOSOCIAL"), QStringLiteral("0"),
                                  cnpj.emissao, cnpj.numero, cvm.emissao, cvm.numero, campo(q, "NROINSCRICAOESTADUAL"),
                                  campo(q, "UFINSCRICAOESTADUAL"), inss.numero, inss.emissao, inss.validade, fgts.numero,
                                  fgts.emissao, fgts.validade, cndt.numero, cndt.emissao, cndt.validade,
                                  campo(q, "DTHABILITACAO"), QStringLiteral("2"), QStringLiteral("2")});
    }
    g.FinalizaArquivo();
}

void AcompMens_JULGLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.15 JULGLIC - Julgamento da Licitação"))) return;
    const NumeracaoItens n = Numeracao(g);
    const QString unidade = CodigoUnidade(g);
    Tabela& q = g.AbreConsulta(sqlJulgamentos(n), {g.Contexto.CodEntidade, Mes(g)});
    if (q.vazia()) g.GravaRegistro99();

    // each process closes with its judgement date, as its last row has it
    QString processo, ano, nro, julgamento;
    // Captures by reference, so it writes whatever the last row stored in ano, nro and julgamento.
    const auto fechaProcesso = [&] {
        g.GravaRegistro(kJulglic30, {QStringLiteral("30"), g.CodOrgao(), unidade, ano, nro, julgamento, QStringLiteral("2"),
                                     QStringLiteral("2")});
    };
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString numlic = campo(q, "NUMLIC");
        // A new process closes the previous one before its own first line. Rows A, A, B give 10,
        // 10, 30 for A, then 10 and 30 for B.
        if (!processo.isEmpty() && numlic != processo) fechaProcesso();
        processo = numlic;
        ano = campo(q, "EXERCICIOLICITACAO");
        nro = campo(q, "NROPROCESSOLICITATORIO");
        // Overwritten on each row, so the closing line carries the date from the process's last
        // row.
        julgamento = campo(q, "DTJULGAMENTO");
        g.GravaRegistro(kJulglic10, {QStringLiteral("10"), g.CodOrgao(), unidade, ano, nro, campo(q, "TIPODOCUMENTO"),
                                     Documento(campo(q, "NRODOCUMENTO")), campo(q, "NROLOTE"),
                                     SoDigitos(campo(q, "CODITEM")), valor(q, "VLUNITARIO"), valor(q, "QUANTIDADE")});
    }
    // Closes the last process. processo is still empty only when the query had no rows, and then
    // the file has just the 99 line.
    if (!processo.isEmpty()) fechaProcesso();
    g.FinalizaArquivo();
}

void AcompMens_HOMOLIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.16 HOMOLIC - Homologação da Licitação"))) return;
    const NumeracaoItens n = Numeracao(g);
    const QString unidade = CodigoUnidade(g);
    const QVariantList p = {g.Contexto.CodEntidade, Mes(g)};
    // The dates go to their own dataset, indexed by process and item number, so the main cursor
    // can keep moving while they are looked up.
    const Tabela& datas = g.AbreConsulta(sqlDatasHomologacao(n), g.dm.CdsAux2, p);
    const IndiceDetalhe datasDe = datas.criaIndice({QStringLiteral("NUMLIC"), QStringLiteral("NROITEM")});

    Tabela& q = g.AbreConsulta(sqlHomologacoes(n), p);
    if (q.vazia()) g.GravaRegistro99();
    // the homologation is the process's: it follows the first of its items
    LinhasUnicas homologacoes(g);
    for (; !q.fim(); g.ProximoRegistro()) {
        // Every item of the query gets its 10 line, including an item with no number.
        g.GravaRegistro(kHomolic10, {QStringLiteral("10"), g.CodOrgao(), unidade, campo(q, "EXERCICIOLICITACAO"),
                                     campo(q, "NROPROCESSOLICITATORIO"), campo(q, "TIPODOCUMENTO"),
                                     Documento(campo(q, "NRODOCUMENTO")), campo(q, "NROLOTE"),
                                     SoDigitos(campo(q, "CODITEM")), valor(q, "QUANTIDADE"), valor(q, "VLHOMOLOGACAO")});
        // an item without number has no homologation of its own
        if (q[QStringLiteral("NROITEM")].nulo()) continue;
        // The 30 values are the unit, the exercise, the process number and the homologation date,
        // all of them the process's. Items of one process therefore repeat the same line, and
        // homologacoes writes it once, right after the first item's 10 line.
        for (int d : datasDe.linhas({campo(q, "NUMLIC"), campo(q, "NROITEM")}))
            homologacoes.grava(kHomolic30, {QStringLiteral("30"), g.CodOrgao(), unidade,
                                            campo(datas, d, "EXERCICIOLICITACAO"), campo(datas, d, "NROPROCESSOLICITATORIO"),
                                            campo(datas, d, "DTHOMOLOGACAO"), QString()});
    }
    g.FinalizaArquivo();
}

void AcompMens_PARELIC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.17 PARELIC - Parecer da Licitação"))) return;
    const QString unidade = CodigoUnidade(g);
    Tabela& q = g.AbreConsulta(sqlPareceres(), {g.Contexto.CodEntidade, Mes(g)});
    if (q.vazia()) g.GravaRegistro99();
    // One line for each opinion row. The CPF is reduced to digits here, and the responsible
    // person's name is read but not written.
    for (; !q.fim(); g.ProximoRegistro())
        g.GravaRegistro(kParelic, {QStringLiteral("10"), g.CodOrgao(), unidade, campo(q, "EXERCICIOLICITACAO"),
                                   campo(q, "NROPROCESSOLICITATORIO"), campo(q, "DATAPARECER"), campo(q, "TIPOPARECER"),
                                   SoDigitos(campo(q, "NROCPF"))});
    g.FinalizaArquivo();
}
