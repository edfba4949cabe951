// Commitments of the month with their sources, creditors and reinforcements
// (EMP), and the cancellations of commitments (ANL).
#include "engine/Gerador.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "monthly/EmpenhosComum.h"
#include "monthly/Mensal.h"

using namespace empenhos;

namespace {

// Record 10 has 32 fields, filled positionally by the write loop. Several contract, covenant and
// bidding fields are given as literal blanks there.
const Registro kEMP10 = {
    {"tipoRegistro", "TF", 2},          {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},         {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},          {"codPrograma", "TF", 4},
    {"idAcao", "TF", 4},                {"idSubAcao", "ST", 1},
    {"elementoDespesa", "TF", 6},       {"subElemento", "TF", 2},
    {"nroEmpenho", "ST", 22},           {"dtEmpenho", "ST", 8},
    {"modalidadeEmpenho", "TF", 1},     {"tpEmpenho", "TF", 2},
    {"vlBruto", "VL", 14},              {"especificacaoEmpenho", "ST", 200},
    {"despDecContrato", "TF", 1},       {"codOrgaoRespContrato", "ST", 2},
    {"codUnidadeSubRespContrato", "ST", 5}, {"nroContrato", "ST", 14},
    {"dataAssinaturaContrato", "ST", 8}, {"nroSequencialTermoAditivo", "TF", 2},
    {"despDecConvenio", "TF", 1},       {"nroConvenio", "ST", 30},
    {"dataAssinaturaConvenio", "ST", 8}, {"despDecLicitacao", "ST", 1},
    {"codOrgaoRespLicit", "ST", 2},     {"codUnidadeSubRespLicit", "ST", 2},
    {"nroProcessoLicitatorio", "ST", 12}, {"exercicioProcessoLicitatorio", "ST", 4},
    {"tipoProcesso", "ST", 1},          {"cpfOrdenador", "TF", 11}};

// One funding-source record per commitment, carrying the commitment's full value.
const Registro kEMP11 = {{"tipoRegistro", "TF", 2},
                         {"codUnidadeSub", "TF", 5},
                         {"nroEmpenho", "ST", 22},
                         {"codFonteRecursos", "TF", 3},
                         {"valorFonte", "VL", 14}};

// The creditor's document type and digits-only number for the commitment.
const Registro kEMP12 = {{"tipoRegistro", "TF", 2},
                         {"codUnidadeSub", "TF", 5},
                         {"nroEmpenho", "ST", 22},
                         {"tipoDocumento", "TF", 1},
                         {"nroDocumento", "ST", 14}};

// One record per reinforcement of a commitment, written right after that commitment's records.
const Registro kEMP20 = {{"tipoRegistro", "TF", 2}, {"codOrgao", "TF", 2},      {"codUnidadeSub", "TF", 5},
                         {"nroEmpenho", "ST", 22},  {"dtEmpenho", "DS", 8},     {"nroReforco", "ST", 22},
                         {"dtReforco", "DS", 8},    {"codFonteRecursos", "TF", 3}, {"vlReforco", "VL", 14}};

// Cancellation records are written with GravaJunto, unlike the EMP records, which use
// GravaRegistro.
const RegistroJunto kANL10 = {{"tipoRegistro", "SF", 2}, {"codOrgao", "SF", 2}, {"codUnidadeSub", "SF", 5},
                              {"nroEmpenho", "SF", 22}, {"dtEmpenho", "SF", 8}, {"dtAnulacao", "SF", 8},
                              {"nroAnulacao", "SF", 22}, {"tipoAnulacao", "SF", 1}, {"especAnulacaoEmpenho", "SF", 200},
                              {"vlAnulacao", "SF", 14}};
// Source of a cancellation; its value is the same one written in record 10.
const RegistroJunto kANL11 = {{"tipoRegistro", "SF", 2}, {"codUnidadeSub", "SF", 5}, {"nroEmpenho", "SF", 22},
                              {"nroAnulacao", "SF", 22}, {"codFonteRecursos", "SF", 3}, {"vlAnulacaoFonte", "SF", 14}};

// Records 10 and 11 are keyed by unit and commitment, and 11 also by source. The last argument
// pairs 10's vlBruto with 11's valorFonte under the same unit and commitment. Both are written
// from the same `valor` in the loop, so they agree for each commitment.
const DeclaraLayout kLayoutEMP(TipoGeracao::Mensal, "EMP",
                               {{"10", &kEMP10, FormaLinha::DoArquivo, "codUnidadeSub,nroEmpenho"},
                                {"11", &kEMP11, FormaLinha::DoArquivo, "codUnidadeSub,nroEmpenho,codFonteRecursos"},
                                {"12", &kEMP12},
                                {"20", &kEMP20}},
                               false, {{"10", "vlBruto", "11", "valorFonte", "codUnidadeSub,nroEmpenho"}});
// ANL declares records 10 and 11, written by the cancellation loop.
const DeclaraLayout kLayoutANL(TipoGeracao::Mensal, "ANL", {{"10", &kANL10}, {"11", &kANL11}}, true);

// The month's commitments of the entity. The contract's addenda are not
// joined here (a contract with several would repeat the commitment); the
// latest one is looked up by the contract's code. A creditor that is neither
// person nor company gets the code for any other document, as the
// procurement files give the same creditor.
const QString kSqlEmpenhos = QStringLiteral(
    "select   '10' as tiporegistro,   te.CODAUDESP as CodigoORGAO,   DD.ORGAO || '0' || DD.UNIDADE as codunidade,   "
    "DD.FUNCAO as CODFUNCAO,   DD.SUBFUNCAO as CODSUBFUNCAO,   DD.PROGRAMA as CODPROGRAMA,   DD.PROJATIV as IDACAO,   "
    "substring (tc.COD_TCE from  1 for 6) as elementodespesa,   substring (tc.COD_TCE from  7 for 2) as subelemento,   "
    "dd.FonGrupo || dd.FonCodigo as codfonterecursos,   D.NEMPG as NROEMPENHO,   d.datae as dtempenho,   "
    "case     when d.tpem = 'OR' or d.tpem = 'AD' then 1     when d.tpem = 'ES' then 2     when d.tpem = 'GL' then 3   end "
    "as modalidadeempenho,   case when d.ELEMENTO = '71' then '02' else '01' end as tpempenho,   d.VADEM as vlbruto,   "
    "df.nome as nomecredor,   case when df.codtip = '02' then 1 when df.codtip = '01' then 2 else 3 end as "
    "tipodocumento,   case when df.codtip = '02' or df.codtip = '01' then df.insmf else ' ' end as nrodocumento,   "
    "cast (substring(trim(d.PRODU) from 1 for 255) as varchar(255)) as EspecificacaoEmpenho,   "
    "case when d.CONTRATO is not null then 1 else 2 end as despdeccontrato,   "
    "case when d.CONTRATO is not null then d.CONTRATO else ' ' end as nrocontrato,   "
    "con.DTASSI as dataassinaturacontrato,   con.CODIGO as contratoaditamento,   "
    "case     when d.licit like '%24%' or d.licit like '%25%' or D.LICIT like '%INEXIGIBILIDADE%' then 3     "
    "when D.LICIT like 'DISPENSA' then 1     when D.LICIT like '%PREGÃO%' or D.LICIT like '%CONVITE%' or D.LICIT like "
    "'%TOMADA%' or D.LICIT like '%CONCORR%' then 2     else 1   end as DESPDECLICITACAO,   "
    "D.ProcLic as NROPROCESSOLICITATORIO,   te.NOME_ORDENA as nomeordenador,   te.CPF_ORDENA as cpfordenador "
    "from   despes D   left join desdis dd on (dd.ficha=d.ficha)   left join TABEMPRESA te on (te.EMPRESA=dd.EMPRESA)   "
    "left join tabcatec tc on (d.CATEGORIA=tc.CATEGORIA and d.GRUPO=tc.GRUPO and d.MODALIDADE=tc.MODALIDADE and "
    "d.ELEMENTO=tc.ELEMENTO and d.desdobro=tc.DESDOBRO)   left join desfor df on (df.CODIF=d.CODIF)   "
    "left join CONTRATOS con on (con.CODIGO=d.CONTRATO) "
    "where   dd.EXTRA = 'N' and d.TPEM in ('OR','GL','ES','AD')   and extract (MONTH from d.datae) = ?   "
    "and dd.empresa = ?   and extract (year from d.datae) = (select mexer from cadcli) "
    "order by 11,12 ");

// Addenda of the contracts the month's commitments name.
const QString kSqlAditamentos = QStringLiteral(
    "select   ca.CONTRATO,   ca.TERMO from   contratosaditamento ca where   ca.CONTRATO in (select d.CONTRATO from "
    "despes d   left join desdis dd on (dd.ficha=d.ficha) where   dd.EXTRA = 'N' and d.TPEM in ('OR','GL','ES','AD')   "
    "and extract (MONTH from d.datae) = ?   and dd.empresa = ?   and extract (year from d.datae) = (select mexer from "
    "cadcli)) ");

// Reinforcements of the month; the date of the reinforced commitment is its
// own, and the year is the one of the accounts, as the commitments'.
const QString kSqlReforcos = QStringLiteral(
    "select   '30' as tiporegistro3,   te.CODAUDESP as codorgao3,   DD.ORGAO || '0'||DD.UNIDADE as codunidade3,   "
    "(select despes.nempg from despes where despes.PKEMP= dp.pkempa) as nroempenho3,   "
    "(select despes.datae from despes where despes.PKEMP= dp.pkempa) as dtempenho3,   dp.nempg as nroreforco,   "
    "dp.datae as dtreforco,   dd.FonGrupo || dd.FonCodigo as codfonterecursos,   dp.vadem as vlreforco from   "
    "despes dp   left join DESDIS dd on (dd.ficha=dp.ficha)   left join tabempresa te on (te.empresa=dd.empresa) where   "
    "dp.REFORCO ='S'   and extract(month from dp.datae) = ? and dd.empresa = ?   "
    "and extract (year from dp.datae) = (select mexer from cadcli) "
    "order by 4, 6 ");

// Cancellations are DESPES rows of type AN or DA with a negative value. The cancelled commitment's
// number and date are fetched through PKEMPA. Rows are ordered by commitment number (4), then
// cancellation number (7). The month placeholder comes before the entity one, as in parametros.
const QString kSqlAnulacoes = QStringLiteral(
    "SELECT   '10' AS TIPOREGISTRO,   te.CODAUDESP  AS CodigoORGAO,   DD.ORGAO || '0'||DD.UNIDADE as codunidade,   "
    "(SELECT DESPES.NEMPG FROM DESPES where D.PKEMPA=DESPES.PKEMP) AS NROEMPENHO,   (SELECT FIRST 1 DESPES.DATAE FROM "
    "DESPES WHERE DESPES.PKEMP=D.PKEMPA) AS DTEMPENHO,   D.DATAE AS DTANULACAO,   D.NEMPG AS NROANULACAO,   '1' AS "
    "TIPOANULACAO,   cast (substring(trim(d.PRODU) from 1 for 255) as varchar(255)) AS ESPECANULACAOEMPENHO,   "
    "D.VADEM AS VLANULACAOFONTE,   dd.FonGrupo || dd.FonCodigo as codfonterecursos FROM   DESPES D   LEFT JOIN desdis "
    "DD ON (DD.FICHA=D.FICHA)   LEFT JOIN TABEMPRESA TE ON (TE.EMPRESA=DD.EMPRESA) WHERE   D.TPEM IN ('AN', 'DA')  and "
    "d.vadem<0 and dd.EXTRA = 'N'   AND EXTRACT (MONTH FROM D.DATAE ) = ? AND  TE.EMPRESA = ? and extract (year from "
    "d.datae)=(select mexer from cadcli) order by 4, 7 ");

// Help text attached to the error raised when a commitment's bidding process number is blank.
const QString kLicitacao = QStringLiteral(
    "INFORMAR EM: MÓDULO COMPRAS > LICITAÇÕES > FASES DA LICITAÇÃO > CADASTRO DE LICITAÇÕES. (OBS.: LICITAÇÕES "
    "AVULSAS CADASTRADAS NO CONTAS NÃO SÃO SUFICIENTES PARA REALIZAR ESTAS DECLARAÇÕES. NECESSARIO CRIAR UMA "
    "LICITAÇÃO COMPLETA NO COMPRAS)");

// The month comes first and the entity second, matching the placeholder order shared by the
// commitment, addendum, reinforcement and cancellation queries.
QVariantList parametros(const Gerador& g) {
    return {g.Contexto.MesReferencia.toInt(), g.Contexto.CodEntidade};
}

// Description of a commitment or cancellation: no ";" nor line breaks, 200
// characters.
QString especificacao(const Campo& c) {
    // Semicolons become commas and line breaks are removed before the cut. The query already trims
    // to 255 characters, and this trims further to the layout's 200.
    return RemoveQuebras(TrocaCaractere(c.texto(), QLatin1Char(';'), QLatin1Char(','))).left(200);
}

// The court's expense catalogue (MG_CATEC.XML in the definitions folder),
// looked up by code C.G.MM.EE.DD. A month uses few codes: each one's answer
// is kept.
class CatalogoDespesas {
public:
    // Analitico means the code exists and its type is not SINTETICA; Ausente means no row has the
    // code; Sintetico means the first row found is of type SINTETICA.
    enum Situacao { Analitico, Ausente, Sintetico };

    // Throws ErroArquivo when the XML cannot be loaded or lacks CODIGO or TIPO. AcompMens_EMP
    // builds the catalogue only after knowing the month has commitments, so an empty month never
    // needs the file.
    CatalogoDespesas() {
        // The file is searched for in the folder that RetornaCaminho gives for "TD".
        const QString arquivo = LocalizaArquivo(RetornaCaminho(QStringLiteral("TD")), QStringLiteral("MG_CATEC.XML"));
        const QString ajuda = QStringLiteral(
            "\rO catálogo de elementos de despesa do TCE-MG (MG_CATEC.XML) deve estar na pasta de tabelas (TABDEF).");
        // A load failure is rethrown with the same message plus the note on where the catalogue
        // must be.
        try {
            m_tabela.carregaXml(arquivo);
        } catch (const ErroArquivo& e) {
            throw ErroArquivo(e.texto() + ajuda);
        }
        // Both columns are checked up front, because situacao reads TIPO and the index is built on
        // CODIGO.
        for (const char* campo : {"CODIGO", "TIPO"})
            if (!m_tabela.temCampo(QLatin1String(campo)))
                throw ErroArquivo(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não traz o campo ") +
                                  QLatin1String(campo) + QStringLiteral(".") + ajuda);
        m_porCodigo = m_tabela.criaIndice({QStringLiteral("CODIGO")});
    }

    // Each code is looked up in the table once; later calls for the same code return the cached
    // answer, including Ausente.
    Situacao situacao(const QString& codigo) {
        const auto achado = m_situacoes.constFind(codigo);
        if (achado != m_situacoes.cend()) return achado.value();
        const QVector<int>& linhas = m_porCodigo.linhas(codigo);
        Situacao s = Ausente;
        // Accents are removed and case is folded before comparing, so "Sintética" counts as
        // SINTETICA. Only the first row with the code is considered.
        if (!linhas.isEmpty())
            s = Maiusculas(RemoveAcentos(m_tabela.linha(linhas.first())[QStringLiteral("TIPO")].texto())) ==
                        QStringLiteral("SINTETICA")
                    ? Sintetico
                    : Analitico;
        m_situacoes.insert(codigo, s);
        return s;
    }

private:
    // Holds the whole catalogue for the generator's lifetime of this object; m_porCodigo indexes
    // its rows.
    Tabela m_tabela{QStringLiteral("Cds_temp_1")};
    IndiceDetalhe m_porCodigo;
    // Cache of answers already given, keyed by the dotted code.
    QHash<QString, Situacao> m_situacoes;
};

// The latest addendum of each contract: the highest sequence number.
QHash<QString, QString> ultimosAditamentos(const Tabela& t) {
    // Keeps, per contract, the term text whose digits form the largest number. For example, terms
    // "01" and "03" give 1 and 3, so "03" is kept. On a tie the first one read stays. The contract
    // key is trimmed, as the lookup in AcompMens_EMP does.
    QHash<QString, QString> ultimo;
    QHash<QString, qint64> numero;
    const Coluna cContrato = t.coluna(QStringLiteral("CONTRATO")), cTermo = t.coluna(QStringLiteral("TERMO"));
    for (int i = 0; i < t.totalLinhas(); ++i) {
        const Linha l = t.linha(i);
        const QString contrato = l[cContrato.indice].texto().trimmed();
        const QString termo = l[cTermo.indice].texto();
        // Keeping at most 18 digits keeps the value inside the qint64 range; a term with no digits
        // counts as 0.
        const qint64 n = SoNumeros(termo).left(18).toLongLong();
        if (!numero.contains(contrato) || n > numero.value(contrato)) {
            numero.insert(contrato, n);
            ultimo.insert(contrato, termo);
        }
    }
    // Returns the original term text; digits are extracted only when record 10 is written.
    return ultimo;
}

}  // namespace

void AcompMens_EMP(Gerador& g) {
    // When the file cannot be started, no query is opened.
    if (!g.IniciaArquivo(QStringLiteral("4.24 EMP - Detalhamento dos Empenhos do Mês"))) return;
    // The detail statements go first: the commitments are then fetched
    // while the loop writes them.
    const Tabela& reforcos = g.AbreConsulta(kSqlReforcos, g.dm.CdsAux3, parametros(g));
    // The addenda table is reduced at once to the latest term per contract.
    const QHash<QString, QString> aditamentos = ultimosAditamentos(g.AbreConsulta(kSqlAditamentos, g.dm.CdsAux4, parametros(g)));
    // Reinforcements are found through the NROEMPENHO3 column. The loop looks them up with the
    // digits-only commitment number, so only keys stored in that form match.
    const IndiceDetalhe reforcosDoEmpenho = reforcos.criaIndice({QStringLiteral("NROEMPENHO3")});
    Tabela& q = g.AbreConsulta(kSqlEmpenhos, parametros(g));
    // With no commitments, record 99 is written and the file is closed before the expense
    // catalogue is loaded.
    if (q.vazia()) {
        g.GravaRegistro99();
        g.FinalizaArquivo();
        return;
    }
    CatalogoDespesas catalogo;
    // When bidding export is off, every commitment reports despDecLicitacao "1" with no process
    // number or year.
    const bool semLicitacao = g.Contexto.NaoExportarLicitacao;
    const QString autorizador = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - ENTIDADES CONTÁBEIS - CARGOS DA ENTIDADE.");
    const QString elemento = QStringLiteral("VERIFIQUE EM: MÓDULO TCE > CONFIGURAÇÕES > ELEMENTO DE DESPESA. ");

    // Columns are resolved once by name, so the loop reads fields by position.
    const Coluna cUnidade = q.coluna(QStringLiteral("CODUNIDADE")), cNumero = q.coluna(QStringLiteral("NROEMPENHO")),
                 cElemento = q.coluna(QStringLiteral("ELEMENTODESPESA")), cSubElemento = q.coluna(QStringLiteral("SUBELEMENTO")),
                 cValor = q.coluna(QStringLiteral("VLBRUTO")), cCpf = q.coluna(QStringLiteral("CPFORDENADOR")),
                 cContrato = q.coluna(QStringLiteral("CONTRATOADITAMENTO")), cOrdenador = q.coluna(QStringLiteral("NOMEORDENADOR")),
                 cLicitacao = q.coluna(QStringLiteral("DESPDECLICITACAO")),
                 cProcesso = q.coluna(QStringLiteral("NROPROCESSOLICITATORIO")), cFuncao = q.coluna(QStringLiteral("CODFUNCAO")),
                 cSubFuncao = q.coluna(QStringLiteral("CODSUBFUNCAO")), cPrograma = q.coluna(QStringLiteral("CODPROGRAMA")),
                 cAcao = q.coluna(QStringLiteral("IDACAO")), cData = q.coluna(QStringLiteral("DTEMPENHO")),
                 cModalidade = q.coluna(QStringLiteral("MODALIDADEEMPENHO")), cTipo = q.coluna(QStringLiteral("TPEMPENHO")),
                 cEspecificacao = q.coluna(QStringLiteral("ESPECIFICACAOEMPENHO")),
                 cDecContrato = q.coluna(QStringLiteral("DESPDECCONTRATO")), cNroContrato = q.coluna(QStringLiteral("NROCONTRATO")),
                 cAssinatura = q.coluna(QStringLiteral("DATAASSINATURACONTRATO")),
                 cFonte = q.coluna(QStringLiteral("CODFONTERECURSOS")), cTipoDocumento = q.coluna(QStringLiteral("TIPODOCUMENTO")),
                 cDocumento = q.coluna(QStringLiteral("NRODOCUMENTO"));
    const Coluna rNumero = reforcos.coluna(QStringLiteral("NROEMPENHO3")), rValor = reforcos.coluna(QStringLiteral("VLREFORCO")),
                 rOrgao = reforcos.coluna(QStringLiteral("CODORGAO3")), rUnidade = reforcos.coluna(QStringLiteral("CODUNIDADE3")),
                 rData = reforcos.coluna(QStringLiteral("DTEMPENHO3")), rReforco = reforcos.coluna(QStringLiteral("NROREFORCO")),
                 rDataReforco = reforcos.coluna(QStringLiteral("DTREFORCO")),
                 rFonte = reforcos.coluna(QStringLiteral("CODFONTERECURSOS"));

    // Starts from the first commitment; `g.ProximoRegistro()` advances the cursor after each
    // iteration.
    for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
        const QString unidade = q[cUnidade].texto();
        // The digits-only number is the key used in records 10, 11 and 12 and in the reinforcement
        // lookup.
        const QString numero = SoNumeros(q[cNumero].texto());
        const QString elementoDespesa = q[cElemento].texto();
        const QString subElemento = q[cSubElemento].texto();
        // One value object feeds both vlBruto (record 10) and valorFonte (record 11).
        const ValorLinha valor = ValorVL(q[cValor]);
        const QString cpf = SoNumeros(q[cCpf].texto());
        const QString contrato = q[cContrato].texto().trimmed();
        // No contract gives a single space. A contract with no addendum gives an empty string from
        // the hash.
        const QString termo = contrato.isEmpty() ? QStringLiteral(" ") : aditamentos.value(contrato);

        // A missing authorizer name or CPF is logged, but the record is still written.
        if (q[cOrdenador].texto().isEmpty())
            g.RegistraErro(QStringLiteral("NOME DO AUTORIZADOR DA DESPESA"), g.NaoInformado(), autorizador);
        if (cpf.isEmpty()) g.RegistraErro(QStringLiteral("NOME DO AUTORIZADOR DA DESPESA"), g.NaoInformado(), autorizador);

        QString licitacao = QStringLiteral("1");
        QString processo;
        QString anoProcesso;
        if (!semLicitacao) {
            licitacao = q[cLicitacao].texto();
            // This is a substring test on "2,3,4,5,6,7". The query only produces 1, 2 or 3, so
            // procurement modes (2) and inexigibility or articles 24/25 (3) carry a process
            // number; 1 does not.
            if (!licitacao.isEmpty() && QStringLiteral("2,3,4,5,6,7").contains(licitacao)) {
                const QString nroProcesso = q[cProcesso].texto();
                // The first six characters are the number and characters 8–9 the two-digit year.
                // For example, "000123/24" gives process "000123" and year "2024". A value too
                // short for the year leaves anoProcesso empty.
                processo = nroProcesso.left(6);
                const QString ano = nroProcesso.mid(7, 2);
                anoProcesso = ano.isEmpty() ? QString() : QStringLiteral("20") + ano;
                // A blank process number logs an error but does not stop the record.
                if (EstaVazio(processo))
                    g.RegistraErro(QStringLiteral("Nº DO PROCESSO LICITATORIO (") + processo + QStringLiteral(") NO EMPENHO:") + numero,
                                   QStringLiteral("NÃO FOI LOCALIZADO."), kLicitacao);
            }
        }

        // Builds the catalogue code C.G.MM.EE.DD. For example, element "339030" with sub-element
        // "01" gives "3.3.90.30.01". An empty element gives "....".
        QString codigo;
        codigo.reserve(elementoDespesa.size() + subElemento.size() + 4);
        codigo += elementoDespesa.left(1);
        codigo += QLatin1Char('.');
        codigo += elementoDespesa.mid(1, 1);
        codigo += QLatin1Char('.');
        codigo += elementoDespesa.mid(2, 2);
        codigo += QLatin1Char('.');
        codigo += elementoDespesa.mid(4, 2);
        codigo += QLatin1Char('.');
        codigo += subElemento;
        // The lookup result decides which of the two errors below is logged; analytic codes log
        // nothing.
        const CatalogoDespesas::Situacao situacao = catalogo.situacao(codigo);
        if (situacao != CatalogoDespesas::Analitico) {
            // an allocation without element gives dots only: say so, and name the commitment
            const QString qual = SoNumeros(codigo).isEmpty() ? QStringLiteral("ELEMENTO DE DESPESA NÃO INFORMADO")
                                                             : QStringLiteral("ELEMENTO DE DESPESA \"") + codigo + QLatin1Char('"');
            // An unknown code and a synthetic code each log their own message. In both cases the
            // commitment is still written.
            if (situacao == CatalogoDespesas::Ausente)
                g.RegistraErro(qual + QStringLiteral(" DO EMPENHO ") + numero + QLatin1Char('.'),
                               QStringLiteral("NÃO FOI ENCONTRADO NO CADASTRO DO TCE"), elemento);
            else
                g.RegistraErro(qual + QStringLiteral(" DO EMPENHO ") + numero + QStringLiteral(" É DO TIPO SINTÉTICO."),
                               QStringLiteral("NÃO PODE SER UTILIZADO"), elemento);
        }

        // The 32 values follow kEMP10's field order; the literal blanks fill fields this file does
        // not supply.
        g.GravaRegistro(kEMP10, {QStringLiteral("10"),
                                 g.CodOrgao(),
                                 unidade,
                                 q[cFuncao],
                                 q[cSubFuncao],
                                 q[cPrograma],
                                 q[cAcao],
                                 QStringLiteral("    "),
                                 elementoDespesa,
                                 subElemento,
                                 numero,
                                 DataDigitos(q[cData]),
                                 q[cModalidade],
                                 q[cTipo],
                                 valor,
                                 especificacao(q[cEspecificacao]),
                                 q[cDecContrato],
                                 QStringLiteral("  "),
                                 QStringLiteral("     "),
                                 SoNumeros(q[cNroContrato].texto()),
                                 DataDigitos(q[cAssinatura]),
                                 SoNumeros(termo),
                                 QStringLiteral("2"),
                                 QStringLiteral(" "),
                                 QStringLiteral(" "),
                                 licitacao,
                                 QStringLiteral(" "),
                                 QStringLiteral(" "),
                                 processo,
                                 anoProcesso,
                                 QString(),
                                 cpf});
        // A commitment is reported with one source, its allocation's FonGrupo and FonCodigo, for
        // the whole value.
        g.GravaRegistro(kEMP11, {QStringLiteral("11"), unidade, numero, q[cFonte], valor});
        // The document type is 1 for CPF, 2 for CNPJ and 3 otherwise. Only the first two carry a
        // number, and it keeps only its digits.
        g.GravaRegistro(kEMP12, {QStringLiteral("12"), unidade, numero, q[cTipoDocumento], SoNumeros(q[cDocumento].texto())});

        // Reinforcement rows come in the reinforcement query's order, by commitment and then
        // reinforcement number.
        for (int i : reforcosDoEmpenho.linhas(numero)) {
            const Linha r = reforcos.linha(i);
            const QString reforcado = r[rNumero.indice].texto();
            // A zero-valued reinforcement is logged but still written.
            if (r[rValor.indice].real() == 0.0)
                g.RegistraErro(QStringLiteral("EMPENHO Nº: ") + reforcado, QStringLiteral("COM VALOR ZERO."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."));
            // The organ code here comes from the reinforcement's own row, padded to two digits.
            // Record 10 uses g.CodOrgao() instead.
            g.GravaRegistro(kEMP20, {QStringLiteral("20"),
                                     InteiroZeros(int(r[rOrgao.indice].inteiro()), 2),
                                     r[rUnidade.indice],
                                     reforcado,
                                     r[rData.indice],
                                     r[rReforco.indice],
                                     r[rDataReforco.indice],
                                     r[rFonte.indice],
                                     ValorVL(r[rValor.indice])});
        }
    }
    g.FinalizaArquivo();
}

void AcompMens_ANL(Gerador& g) {
    // When the file cannot be started, nothing is queried or written.
    if (!g.IniciaArquivo(QStringLiteral("4.25 ANL - Empenhos Anulados no mês"))) return;
    Tabela& q = g.AbreConsulta(kSqlAnulacoes, parametros(g));
    const Coluna cUnidade = q.coluna(QStringLiteral("CODUNIDADE")), cNumero = q.coluna(QStringLiteral("NROEMPENHO")),
                 cAnulacao = q.coluna(QStringLiteral("NROANULACAO")), cValor = q.coluna(QStringLiteral("VLANULACAOFONTE")),
                 cData = q.coluna(QStringLiteral("DTEMPENHO")), cDataAnulacao = q.coluna(QStringLiteral("DTANULACAO")),
                 cTipo = q.coluna(QStringLiteral("TIPOANULACAO")), cEspecificacao = q.coluna(QStringLiteral("ESPECANULACAOEMPENHO")),
                 cFonte = q.coluna(QStringLiteral("CODFONTERECURSOS"));
    // Each cancellation writes one record 10 followed by its record 11.
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString unidade = q[cUnidade].texto();
        const QString numero = SoNumeros(q[cNumero].texto());
        const QString anulacao = SoNumeros(q[cAnulacao].texto());
        // One formatted value serves both vlAnulacao and vlAnulacaoFonte, so the two records
        // always agree.
        const QString valor = Valor(q[cValor]);
        GravaJunto(g, kANL10,
                   {QStringLiteral("10"), g.CodOrgao(), unidade, numero, DataDigitos(q[cData]), DataDigitos(q[cDataAnulacao]),
                    anulacao, q[cTipo].texto(), especificacao(q[cEspecificacao]), valor});
        GravaJunto(g, kANL11, {QStringLiteral("11"), unidade, numero, anulacao, q[cFonte].texto(), valor});
    }
    // Closes the cancellation file after the last pair of records.
    g.FinalizaArquivo();
}
