// Extra-budgetary movements (EXT) and their cancellations (AEX).
#include "engine/Gerador.h"
#include "foundation/Funcoes.h"
#include "monthly/Mensal.h"

namespace {

const Registro kEXT10 = {
    {"tipoRegistro", "ST", 2},    {"codExt", "ST", 15},         {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},   {"tipoLancamento", "ST", 2},  {"subTipo", "ST", 4},
    {"desdobraSubTipo", "ST", 4}, {"descExtraOrc", "ST", 50}};

const DeclaraLayout kLayoutEXT(TipoGeracao::Mensal, "EXT", {{"10", &kEXT10}});
const DeclaraLayout kLayoutAEX(TipoGeracao::Mensal, "AEX", {});

// The entity's extra-budgetary allocations whose account carries a type.
// A type deleted after the account was linked to it still gives the line,
// with TIPO_EXISTENTE null, so that the log can name the account.
const QString kSqlAlocacoesExtra = QStringLiteral(
    "SELECT dd.*, c.Cod_TipoExtra AS TIPO_VINCULADO, tx.Codigo AS TIPO_EXISTENTE  FROM   DesDis dd  INNER JOIN "
    "tabempresa te ON te.empresa = dd.empresa  INNER JOIN extra c       ON c.extra = dd.ficha_extra AND c.empresa = "
    "te.empresa  LEFT JOIN Tipo_Extra tx ON tx.Codigo = c.Cod_TipoExtra WHERE   dd.Extra = 'X'   AND dd.empresa = ? "
    "  AND c.Cod_TipoExtra IS NOT NULL ORDER BY dd.ficha ");

}  // namespace

void AcompMens_EXT(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral(
            "4.29 EXT – Receitas e Despesas Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras")))
        return;
    // the allocations are reported once a year, with January
    if (g.Contexto.MesReferencia != QStringLiteral("01")) {
        g.FinalizaArquivo();
        return;
    }
    Tabela& q = g.AbreConsulta(kSqlAlocacoesExtra, {g.Contexto.CodEntidade});
    if (q.vazia()) g.GravaRegistro99();
    for (; !q.fim(); g.ProximoRegistro()) {
        const QString unidade = q[QStringLiteral("ORGAO")].texto() + QLatin1Char('0') + q[QStringLiteral("UNIDADE")].texto();
        const QString tipo = q[QStringLiteral("TIPOLANCAMENTO")].texto();
        const QString subtipo = q[QStringLiteral("SUBTIPO")].texto();
        const QString desdobra = q[QStringLiteral("DESDOBRASUBTIPO")].texto();
        if (q[QStringLiteral("TIPO_EXISTENTE")].nulo())
            g.RegistraErro(QStringLiteral("TIPO DE LANÇAMENTO DA FICHA EXTRA: ") + q[QStringLiteral("FICHA_EXTRA")].texto(),
                           QStringLiteral("O TIPO ") + q[QStringLiteral("TIPO_VINCULADO")].texto() +
                               QStringLiteral(" VINCULADO À FICHA NÃO EXISTE NO CADASTRO DE TIPOS."),
                           QStringLiteral("INFORMAR EM CONFIGURAÇÕES - EXTRAS ORÇAMENTÁRIAS: VINCULE A FICHA A UM TIPO DE "
                                          "LANÇAMENTO CADASTRADO."));
        g.GravaRegistro(kEXT10, {QStringLiteral("10"), unidade + tipo + subtipo + desdobra, g.CodOrgao(), unidade, tipo,
                                 subtipo, desdobra, q[QStringLiteral("DESCEXTRAORC")].texto()});
    }
    g.FinalizaArquivo();
}

// Cancellations are not reported: the file is only its closing line.
void AcompMens_AEX(Gerador& g) {
    if (!g.IniciaArquivo(
            QStringLiteral("4.30 AEX - Anulação das Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras")))
        return;
    g.GravaRegistro99();
    g.FinalizaArquivo();
}
