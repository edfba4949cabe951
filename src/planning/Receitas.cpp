// Budgeted revenue by court heading with its split by source (REC), and the
// bimonthly collection targets (MTBIARREC).
#include <cmath>

#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"
#include "planning/Relacionamento.h"

namespace {

// One record per row of kSqlReceitas, which groups by organ, number, heading and deduction
// identifier; the fields are filled in this order.
const Registro kREC10 = {
    {"tipoRegistro", "IN", 2},       {"codReceita", "IN", 15}, {"codOrgao", "TF", 2},         {"deducaoReceita", "ST", 1},
    {"identificadorDeducao", "ST", 2}, {"rubrica", "TF", 8},   {"especificacao", "ST", 100}, {"vlPrevisto", "VL2", 14}};

// Record "11" of REC: the amount of one resource source under the revenue number of the record
// "10" it follows.
const Registro kREC11 = {
    {"tipoRegistro", "IN", 2}, {"codReceita", "IN", 15}, {"codFonteRecursos", "TF", 3}, {"valorFonte", "VL2", 14}};

// Six bimonthly targets, filled from BIM1 to BIM6 in this order.
const Registro kMTBIARREC = {{"meta1Bim", "VL", 14}, {"meta2Bim", "VL", 14}, {"meta3Bim", "VL", 14},
                             {"meta4Bim", "VL", 14}, {"meta5Bim", "VL", 14}, {"meta6Bim", "VL", 14}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutREC(TipoGeracao::Planejamento, "REC", {{"10", &kREC10}, {"11", &kREC11}});
const DeclaraLayout kLayoutMTBIARREC(TipoGeracao::Planejamento, "MTBIARREC", {{"", &kMTBIARREC}});

// Distinct pairs of court code and sheet; NumeraRelacionamento numbers each distinct non-empty
// court code 1, 2, 3… in the query's order and logs every sheet whose code is empty.
const QString kSqlChaves = QStringLiteral(
    "select distinct   rd.cod_tce as receita,   rc.ficha from   recorc rc   left join recdis rd on (rd.codre=rc.codre) "
    "order by 1 ");

// Runs after the numbers are inserted: each budget row gets the number of the court code its
// revenue code maps to in recdis, and any row still null afterwards makes the numbering fail.
const QString kSqlCarimbo = QStringLiteral(
    "update   recorc rc set   rc.cod_relacionamento_tce = (select r.cod from relacionamento_tce_i r where   rc.codre in "
    "(select rr.codre from recdis rr where rr.cod_tce= r.receita)) ");

// A deduction heading (court code beginning with 9) loses its first two
// characters; the deduction comes from the account code, 97 reported as 95.
const QString kSqlReceitas = QStringLiteral(
    "SELECT   TE.CODAUDESP AS CodigoORGAO,   RC.cod_relacionamento_tce AS CODRECEITA,   case     when RD.COD_TCE like "
    "'9%' then substring(RD.COD_TCE from 3 for 8)    else RD.COD_TCE   end as rubrica,   case     when rc.codre like "
    "'91%' then '91'     when rc.codre like '92%' then '92'     when rc.codre like '93%' then '93'     when rc.codre like "
    "'95%' then '95'     when rc.codre like '96%' then '96'     when rc.codre like '97%' then '95'     when rc.codre like "
    "'98%' then '98'     when rc.codre like '99%' then '99'     else '00'   end as identificadordeducao,   "
    "COALESCE(SUM(RC.TOTOR),0) AS VLPREVISTO FROM   RECORC RC   left join TABEMPRESA te on (te.empresa=RC.empresa)   "
    "LEFT JOIN RECTAB RT ON (RC.CODRE=RT.CODRE)   LEFT JOIN RECDIS RD ON(RD.FICHA=RC.FICHA)   left join "
    "relacionamento_tce_i r on (r.receita=rc.codre and r.receita is not null) GROUP BY 1,2,3,4 ");

// Budgeted amount per revenue number and source code, where the source code is the group and the
// code concatenated; looked up by CODRECEITA for the records "11".
const QString kSqlFontes = QStringLiteral(
    "SELECT   RC.cod_relacionamento_tce as codreceita,   RC.fongrupo || RC.fonCodigo as codfonte,   "
    "coalesce(sum(rc.totor),0) as valorfonte from   recorc rc group by 1,2 ");

// Each account's targets once (an account budgeted in several sheets must
// not multiply them), and a month without any target adds zero instead of
// blanking its bimester.
const QString kSqlMetas = QStringLiteral(
    "select    coalesce(sum(P.vjaneiro),0)+coalesce(sum(P.vfevereiro),0) as bim1 ,   "
    "coalesce(sum(P.vmarco),0)+coalesce(sum(P.vabril),0) as bim2 , coalesce(sum(P.vmaio),0)+coalesce(sum(P.vjunho),0) "
    "as bim3 ,   coalesce(sum(P.vjulho),0)+coalesce(sum(P.vagosto),0) as bim4 , "
    "coalesce(sum(P.vsetembro),0)+coalesce(sum(P.voutubro),0) as bim5 ,   "
    "coalesce(sum(P.vnovembro),0)+coalesce(sum(P.vdezembro),0) as bim6 from   prerec P ");

// Amounts are reported without sign.
QString positivo(const Campo& c) { return FormataValor(2, std::fabs(c.real())); }

// The court's revenue catalogue (MG_Receita.xml in the definitions folder),
// looked up by heading code NNNN.NN.00.
class CatalogoReceitas {
public:
    // Loaded at construction from the folder RetornaCaminho gives for "TD". A load error is
    // rethrown with a hint on where the file belongs, and a catalogue lacking CODIGO or DESCRICAO
    // is rejected the same way.
    CatalogoReceitas() {
        const QString arquivo = LocalizaArquivo(RetornaCaminho(QStringLiteral("TD")), QStringLiteral("MG_Receita.xml"));
        const QString ajuda = QStringLiteral(
            "\rO catálogo de receitas do TCE-MG (MG_Receita.xml) deve estar na pasta de tabelas (TABDEF).");
        try {
            m_tabela.carregaXml(arquivo);
        } catch (const ErroArquivo& e) {
            throw ErroArquivo(e.texto() + ajuda);
        }
        for (const char* campo : {"CODIGO", "DESCRICAO"})
            if (!m_tabela.temCampo(QLatin1String(campo)))
                throw ErroArquivo(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não traz o campo ") +
                                  QLatin1String(campo) + QStringLiteral(".") + ajuda);
        m_porCodigo = m_tabela.criaIndice({QStringLiteral("CODIGO")});
    }

    // Name of the heading (characters 1-4 and 5-6 of the code); empty when
    // the catalogue does not have it.
    QString nome(const QString& rubrica) const {
        // For heading "12345678" the key is "1234.56.00"; characters from the seventh on are
        // ignored.
        const QString codigo = rubrica.left(4) + QLatin1Char('.') + rubrica.mid(4, 2) + QStringLiteral(".00");
        const QVector<int>& linhas = m_porCodigo.linhas(codigo);
        // When the code appears more than once, the first row found wins.
        return linhas.isEmpty() ? QString() : m_tabela.linha(linhas.first())[QStringLiteral("DESCRICAO")].texto();
    }

private:
    Tabela m_tabela{QStringLiteral("MG_Receita")};
    IndiceDetalhe m_porCodigo;
};

}  // namespace

void InstrPlan_REC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.10 REC - Receita Orçamentária dos Órgãos"))) return;
    // Read before anything is written: without it the file cannot be made.
    const CatalogoReceitas catalogo;
    // Describes the revenue numbering: the RECEITA key column, the RECORC table to stamp, the
    // texts for sheets without a code, and Cds_rec as the in-memory table that holds the new
    // numbers.
    const RelacaoTce receitas{QStringLiteral("RECEITA"),
                              QStringLiteral("RECEITAS"),
                              kSqlChaves,
                              kSqlCarimbo,
                              QStringLiteral("RECORC"),
                              QStringLiteral(" CONFORME CODIGO DE RECEITA DO TCE-MG.  "),
                              QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DA RECEITA."),
                              &g.dm.Cds_rec};
    // Returns false when a sheet has no court code or the numbering could not be saved; in that
    // case no record is read or written, and the file is still finalized, left empty.
    if (NumeraRelacionamento(g, receitas)) {
        Tabela& q = g.AbreConsulta(kSqlReceitas);
        // Sources go to CdsAux2 while the numbering's keys used CdsAux1, so neither overwrites the
        // other during the loop.
        const Tabela& fontes = g.AbreConsulta(kSqlFontes, g.dm.CdsAux2);
        const IndiceDetalhe fontesDaReceita = fontes.criaIndice({QStringLiteral("CODRECEITA")});
        for (q.primeiro(); !q.fim(); g.ProximoRegistro()) {
            const QString codigo = q[QStringLiteral("CODRECEITA")].texto();
            const QString rubrica = q[QStringLiteral("RUBRICA")].texto();
            // The catalogue name is cut to 100 characters, the width of especificacao, and any ';'
            // becomes ',' so none reaches the written text.
            const QString nome = TrocaCaractere(RemoveQuebras(catalogo.nome(rubrica).left(100)), QLatin1Char(';'), QLatin1Char(','));
            const QString deducao = q[QStringLiteral("IDENTIFICADORDEDUCAO")].texto();
            // The query yields "00" for ordinary revenue and any other identifier marks a
            // deduction: a revenue code starting with 97 gives deducaoReceita "1" and
            // identificador "95", while "00" gives "2" and an empty identificador.
            const bool ehDeducao = deducao != QStringLiteral("00");
            // Both checks only log, so the record "10" is written even with an empty heading or
            // name.
            if (rubrica.isEmpty())
                g.RegistraErro(QStringLiteral("CÓDIGO DA RECEITA"),
                               QStringLiteral("NÃO RELACIONADA COM O CÓDIGO DA RECEITA DO TCE-MG. FICHA:  ") + codigo,
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS. "));
            if (nome.isEmpty())
                g.RegistraErro(QStringLiteral("NOME DA RECEITA "), g.NaoInformado(),
                               QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - RECEITA - TABELA."));
            g.GravaRegistro(kREC10, {QStringLiteral("10"), codigo, g.CodOrgao(), ehDeducao ? QStringLiteral("1") : QStringLiteral("2"),
                                     ehDeducao ? deducao : QString(), rubrica, nome, positivo(q[QStringLiteral("VLPREVISTO")])});
            // Without a number there is no key to match sources, so such a row gets no records
            // "11".
            if (codigo.isEmpty()) continue;
            for (int i : fontesDaReceita.linhas(codigo)) {
                const Linha f = fontes.linha(i);
                const QString fonte = f[QStringLiteral("CODFONTE")].texto();
                // A source code whose length is not three, the width of codFonteRecursos, is
                // logged and written as it is.
                if (fonte.size() != 3)
                    g.RegistraErro(QStringLiteral("FONTE DE RECURSO"), QStringLiteral("INFORMADO É INVALIDO."),
                                   QStringLiteral("INFORMAR EM CONFIGURAÇÕES - FONTE DE RECURSOS "));
                // codReceita here keeps only the digits of the number, while record "10" writes it
                // as read.
                g.GravaRegistro(kREC11, {QStringLiteral("11"), SoNumeros(f[QStringLiteral("CODRECEITA")].texto()), fonte,
                                         positivo(f[QStringLiteral("VALORFONTE")])});
            }
        }
    }
    g.FinalizaArquivo();
}

// The target query sums over the whole table without grouping, so it returns one row and the file
// gets one record.
void InstrPlan_MTBIARREC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.13 MTBIARREC - Metas de Arrecadação de Receita"))) return;
    for (Tabela& q = g.AbreConsulta(kSqlMetas); !q.fim(); g.ProximoRegistro()) {
        QStringList bimestres;
        // Values are formatted with their sign, unlike REC, which writes absolute amounts through
        // positivo.
        for (int b = 1; b <= 6; ++b) bimestres << FormataValor(2, q[QStringLiteral("BIM") + QString::number(b)].real());
        g.GravaRegistro(kMTBIARREC, bimestres);
    }
    g.FinalizaArquivo();
}
