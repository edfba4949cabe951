/*
 * Holds the fixed texts of the window's combo boxes, the three lists of file labels, and the
 * operations on a file check-list. TipoDaPosicao turns a list position into a generation type,
 * RotulosArquivos picks that type's labels, and CarregaListaArquivos copies them into the items.
 * Labels are then split into a number and a code. These are used to mark a chosen set from the
 * command line or to find an entry by file number.
 */
#include "engine/ListasArquivos.h"

#include <QRegularExpression>

#include "foundation/Funcoes.h"

// The order matches TipoDaPosicao: position 0 is planning, 1 is inclusion, and the rest are
// monthly.
const QStringList kTiposGeracao = {
    QStringLiteral("INSTRUMENTOS DE PLANEJAMENTO"), QStringLiteral("INCLUSÃO DE PROGRAMAS"),
    QStringLiteral("ACOMPANHAMENTO MENSAL")};

const QStringList kMeses = {
    QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
    QStringLiteral("04 - ABRIL"),    QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
    QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
    QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO")};

const QStringList kOpcoesLRF = {QStringLiteral("1 - SEMESTRAL"), QStringLiteral("2 - NÃO SEMESTRAL")};

// Each list is built once, on the first call, and returned by reference. Each label is a number,
// then a code, then a dash and a name, which is the form CodigoDoRotulo and NumeroDoRotulo rely
// on.
const QStringList& RotulosArquivos(TipoGeracao tipo) {
    static const QStringList planejamento = {
        QStringLiteral("4.01 IDE - Identificação da Remessa"),
        QStringLiteral("4.02 ORGAO - Órgãos"),
        QStringLiteral("4.03 LPP - Leis do PPA"),
        QStringLiteral("4.04 LOA - Lei Orçamentária"),
        QStringLiteral("4.05 LDO - Lei de Diretrizes Orçamentárias"),
        QStringLiteral("4.06 UOC - Unidades e Subunidades Orçamentárias"),
        QStringLiteral("4.07 PRO - Programas"),
        QStringLiteral("4.08 AMP - Ações e Metas"),
        QStringLiteral("4.09 DSP - Despesas do Orçamento"),
        QStringLiteral("4.10 REC - Receita Orçamentária dos Órgãos"),
        QStringLiteral("4.11 MTFIS - Detalhamento das Metas Fiscais"),
        QStringLiteral("4.12 RFIS - Detalhamento dos Riscos Fiscais"),
        QStringLiteral("4.13 MTBIARREC - Metas de Arrecadação de Receita"),
        QStringLiteral("4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)")};
    static const QStringList programas = {
        QStringLiteral("4.01 IDE - Identificação da Remessa"),
        QStringLiteral("4.02 INCPRO - Inclusão de Programas"),
        QStringLiteral("4.03 INCAMP - Inclusão de Ações e Metas"),
        QStringLiteral("4.04 IUOC - Inclusão de Unidades Orçamentárias")};
    static const QStringList mensal = {
        QStringLiteral("4.01 IDE - Identificação da Remessa"),
        QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"),
        QStringLiteral("4.03 ORGAO - Órgão"),
        QStringLiteral("4.04 CONSOR – Consórcios (Novo)"),
        QStringLiteral("4.05 PAREC - Previsão Atualizada da Receita"),
        QStringLiteral("4.06 REC - Detalhamento das Receitas do Mês"),
        QStringLiteral("4.07 ARC - Detalhamento das Correções de Receitas"),
        QStringLiteral("4.08 LAO - Lei de Alteração Orçamentária"),
        QStringLiteral("4.09 AOC - Alterações Orçamentárias"),
        QStringLiteral("4.10 ITEM – Itens das Licitações, Adesões, Dispensas, Inexigibilidades, Contratos e Notas Fiscais (Novo)"),
        QStringLiteral("4.11 REGLIC - Legislação Municipal para Licitação"),
        QStringLiteral("4.12 ABERLIC - Abertura da Licitação"),
        QStringLiteral("4.13 RESPLIC - Responsáveis pela Licitação"),
        QStringLiteral("4.14 HABLIC - Habilitação da Licitação"),
        QStringLiteral("4.15 JULGLIC - Julgamento da Licitação"),
        QStringLiteral("4.16 HOMOLIC - Homologação da Licitação"),
        QStringLiteral("4.17 PARELIC - Parecer da Licitação"),
        QStringLiteral("4.18 REGADESAO - Adesão a Registro de Preços"),
        QStringLiteral("4.19 DISPENSA - Dispensa ou Inexigibilidade"),
        QStringLiteral("4.20 CONTRATOS - Contratos"),
        QStringLiteral("4.21 CONV – Convênios e Contratos de Repasse (Novo)"),
        QStringLiteral("4.22 CTB - Contas Bancárias"),
        QStringLiteral("4.23 CAIXA - Caixa"),
        QStringLiteral("4.24 EMP - Detalhamento dos Empenhos do Mês"),
        QStringLiteral("4.25 ANL - Empenhos Anulados no mês"),
        QStringLiteral("4.26 RSP - Restos a Pagar de Exercícios Anteriores"),
        QStringLiteral("4.27 LQD - Detalhamento da liquidação da despesa"),
        QStringLiteral("4.28 ALQ - Detalhamento da Anulação da liquidação da despesa"),
        QStringLiteral("4.29 EXT – Receitas e Despesas Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"),
        QStringLiteral("4.30 AEX - Anulação das Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"),
        QStringLiteral("4.31 OPS - Pagamentos das Despesas (exceto Extra Orçamentária)"),
        QStringLiteral("4.32 AOP - Anulações das Ordens de Pagamento (exceto Extra Orçamentária)"),
        QStringLiteral("4.33 OBELAC - Outras Baixas de Empenhos por Lançamento Contábil"),
        QStringLiteral("4.34 AOB - Anulações de Outras Baixas de Empenhos por Lançamento Contábil"),
        QStringLiteral("4.35 NTF - Notas Fiscais"),
        QStringLiteral("4.36 CVC - Cadastro de Veículos ou Equipamentos"),
        QStringLiteral("4.37 DDC - Dívida Consolidada"),
        QStringLiteral("4.38 PARPPS - Projeção Atuarial do RPPS"),
        QStringLiteral("4.39 DCLRF - Dados Complementares à LRF"),
        QStringLiteral("4.40 CONSID – Considerações (Novo)")};
    switch (tipo) {
        case TipoGeracao::Planejamento: return planejamento;
        case TipoGeracao::Inclusao: return programas;
        // Monthly is also the list for any other type value.
        default: return mensal;
    }
}

TipoGeracao TipoDaPosicao(int posicao) {
    if (posicao == 0) return TipoGeracao::Planejamento;
    if (posicao == 1) return TipoGeracao::Inclusao;
    // Any other position, including -1 or a number past the list, gives Mensal.
    return TipoGeracao::Mensal;
}

namespace {
QStringList palavras(const QString& rotulo) {
    // words split at blanks and at "-"; empty pieces dropped
    static const QRegularExpression separadores(QStringLiteral("[ \\-]"));
    return rotulo.split(separadores, Qt::SkipEmptyParts);
}
}  // namespace

QString CodigoDoRotulo(const QString& rotulo) {
    const QStringList p = palavras(rotulo);
    // For example, "4.05 LDO - Lei ..." splits into "4.05", "LDO", "Lei" and so on, giving "LDO".
    // A one-word label gives an empty code.
    return p.size() > 1 ? RemoveEspacos(p.at(1)) : QString();
}

QString NumeroDoRotulo(const QString& rotulo) {
    const QStringList p = palavras(rotulo);
    return p.isEmpty() ? QString() : p.first();
}

void SelecaoArquivos::CarregaListaArquivos(int posicaoTipo) {
    itens.clear();
    // Old items and their marks are discarded. Every item starts enabled and checked, and then
    // vetoed items are switched off.
    for (const QString& rotulo : RotulosArquivos(TipoDaPosicao(posicaoTipo))) itens.append({rotulo, true, true});
    MarcaTodos(true);
}

void SelecaoArquivos::MarcaTodos(bool marcado) {
    for (ItemArquivo& item : itens) {
        // A label whose last eight characters read (VETADO), in any case, is disabled and
        // unchecked. Nothing here enables it again; only reloading the list does.
        if (Maiusculas(Direita(item.rotulo, 8)) == QStringLiteral("(VETADO)")) {
            item.habilitado = false;
            item.marcado = false;
        } else {
            item.marcado = marcado;
        }
    }
}

QStringList SelecaoArquivos::MarcaSomente(const QStringList& codigos) {
    QStringList desconhecidos;
    // The first pass collects requested codes that match no label, comparing them trimmed and
    // upper-cased. They are returned in request order, and a duplicate appears twice.
    for (const QString& c : codigos) {
        const QString codigo = c.trimmed().toUpper();
        bool achou = false;
        for (const ItemArquivo& item : itens) achou = achou || CodigoDoRotulo(item.rotulo).toUpper() == codigo;
        if (!achou) desconhecidos << c.trimmed();
    }
    // The second pass rebuilds every mark. A disabled entry stays off even when it is listed, and
    // an empty request leaves nothing checked.
    for (ItemArquivo& item : itens)
        item.marcado = item.habilitado && codigos.contains(CodigoDoRotulo(item.rotulo), Qt::CaseInsensitive);
    return desconhecidos;
}

int SelecaoArquivos::ArquivosMarcados() const {
    int n = 0;
    for (const ItemArquivo& item : itens) n += item.marcado ? 1 : 0;
    return n;
}

const ItemArquivo* SelecaoArquivos::Procura(const QString& numero) const {
    for (const ItemArquivo& item : itens)
        if (item.rotulo.left(4) == numero.left(4)) return &item;
    return nullptr;
}
