/*
 * Two widget-free controllers for the extra-budgetary accounts and their types.
 * ControladorExtraConfig lists one entity's accounts from EXTRA, joined to TIPO_EXTRA, filtered by
 * the entity chosen in a box. ControladorTipoExtra inserts, changes, deletes and searches
 * TIPO_EXTRA rows, and can link a chosen row to one account. Both read and write through DM and
 * report through Mensageiro, and the view mirrors their public fields after each call. In the type
 * controller, Incluir or Alterar starts an edit that Confirmar saves or Fechar abandons; TipoMudou
 * and the Sai* handlers propose codes meanwhile, using the same static rules Confirmar checks.
 */
#include "registries/core/ControladorExtra.h"

#include <algorithm>

#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "foundation/Ini.h"
#include "registries/core/Cadastro.h"

namespace {

// The query ends inside its WHERE clause with a trailing space, so EntidadeMudou can append an
// entity condition and then the ORDER BY. Accounts whose BALCO starts with 3211 never appear. The
// left join keeps accounts with no type, and the Coalesce calls add " - " only when a breakdown
// description exists. ORDER BY 7,8,9,11,2 counts select-list positions: codtipo, codsubtipo,
// coddesdsubtipo, DESCRICAO_TIPO, then EXTRA.
const QString kSqlExtra = QStringLiteral(
    "SELECT   E.EMPRESA,   E.EXTRA,   E.BALCO,   E.DESCRICAO AS DESCRICAO_EXTRA,   E.VINGRUPO,   E.VINCODIGO,   "
    "TE.codtipo,   TE.codsubtipo,   TE.coddesdsubtipo,   E.cod_tipoextra as codigo,   "
    "Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as DESCRICAO_TIPO FROM   EXTRA E   "
    "left join tipo_extra TE on TE.codigo = E.cod_tipoextra WHERE   e.BALCO NOT LIKE '3211%' ");
// Positional ordering over select *, so the order follows the second to fifth columns of
// TIPO_EXTRA as the table defines them.
const QString kSqlTipos = QStringLiteral("select * from tipo_extra te order by 2,3,4,5 ");
// No WHERE here: Pesquisa appends either its own WHERE clause or just the ORDER BY, relying on the
// trailing space.
const QString kDescricaoLista = QStringLiteral(
    "SELECT te.*, Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as descricao FROM TIPO_EXTRA te ");

// DESCR_SUBTIPO and DESCR_DESDOBRA as the schema makes them.
constexpr int kLarguraDescricao = 100;

// Codes are normalised with ZerosEsquerda to width 3, so that the checks below can compare a typed
// code against three-character codes such as "001".
QString tres(const QString& texto) { return ZerosEsquerda(texto, 3); }

// A number typed in a field; null when it is not one.
QVariant numero(const QString& texto) {
    // Surrounding blanks are ignored. For example, " 12 " gives 12, while "12a", an empty text or
    // a value beyond int range gives a null QVariant.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

}  // namespace

// ------------------------------------------------------------ accounts

ControladorExtraConfig::ControladorExtraConfig(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

// Each box item is the entity number padded to four digits, then " - " and the name. EntidadeMudou
// reads those first four characters back as the entity number.
void ControladorExtraConfig::FormShow() {
    Tabela t;
    m_dm.Abre(t, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
    entidades.clear();
    for (; !t.fim(); t.proximo())
        entidades << InteiroZeros(int(t[QStringLiteral("EMPRESA")].inteiro()), 4) + QStringLiteral(" - ") +
                         t[QStringLiteral("NOME")].texto().trimmed();
    // The start item comes from the COMBOTIPOENT key of TCEMSPARAM.INI, in the directory
    // RetornaCaminho gives for "D". The default is 0, the first entity.
    const ArquivoIni ini(CaminhoNativo(RetornaCaminho(QStringLiteral("D"))) + QStringLiteral("TCEMSPARAM.INI"));
    const int item = ini.leInteiro(QStringLiteral("TCEMS"), QStringLiteral("COMBOTIPOENT"), 0);
    // A stored item outside the list becomes -1. For example, item 7 with five entities becomes
    // -1, and EntidadeMudou then opens every entity's accounts.
    EntidadeMudou(item >= 0 && item < entidades.size() ? item : -1);
}

void ControladorExtraConfig::EntidadeMudou(int item) {
    entidade = item;
    const QString texto = entidades.value(item);
    QString condicao;
    QVariantList parametros;
    // For -1 or any other missing item, entidades.value gives an empty text, so no entity
    // condition is added.
    if (!EstaVazio(texto)) {
        condicao = QStringLiteral(" and e.empresa = ? ");
        // The number is taken from the item's first four characters. For example, "0012 - X" gives
        // 12.
        parametros << numero(texto.left(4));
    }
    cadastro::Reabre(m_dm, CdsExtra, kSqlExtra + condicao + QStringLiteral("ORDER BY 7,8,9,11,2 "), parametros);
    // This refreshes LabExtra for the first row of the reopened list, and shows "..." when the
    // list is empty.
    LinhaMudou(0);
}

// The field is read by moving CdsExtra's own cursor to the row, so a call also moves the grid's
// current row. A row outside the list gives a null QVariant.
QVariant ControladorExtraConfig::campo(int posicao, const QString& nome) const {
    // vaiPara moves the cursor, so the const method has to cast the const away.
    Tabela& t = const_cast<Tabela&>(CdsExtra);
    if (!t.vaiPara(posicao)) return {};
    return t[nome].valor();
}

void ControladorExtraConfig::LinhaMudou(int posicao) {
    const QString d = campo(posicao, QStringLiteral("DESCRICAO_EXTRA")).toString().trimmed();
    LabExtra = QStringLiteral("Descr. Ficha Extra: ") + (d.isEmpty() ? QStringLiteral("...") : d);
}

QVariant ControladorExtraConfig::empresa(int posicao) const { return campo(posicao, QStringLiteral("EMPRESA")); }
QVariant ControladorExtraConfig::extra(int posicao) const { return campo(posicao, QStringLiteral("EXTRA")); }

// ------------------------------------------------------------ types

const QStringList& ControladorTipoExtra::Tipos() {
    // The list index is the type item: item 0 is type 1 and item 4 is type 5. CelulaClicada and
    // Alterar map CODTIPO 1 to 5 onto items 0 to 4, and tipoNumero adds one back.
    static const QStringList t = {"01 - Depósitos e Consignações", "02 - Débitos de Tesouraria", "03 - Ativo Realizável",
                                  "04 - Transferências Financeiras", "05 - Diversos"};
    return t;
}

// The hint lines are joined with carriage returns into one text.
QString ControladorTipoExtra::DicaSubTipo() {
    return QStringList{
        "Se o Tipo de Lançamento for \"01 – Depósitos e Consignações\":",
        "  001 – INSS ",
        "  002 – RPPS ",
        "  003 – IRRF ",
        "  004 – ISSQN ",
        "  XXX – Crie a partir do código 005 em diante. (Obrigatório)",
        "",
        "Se o Tipo de Lançamento for \"04 - Transferências Financeiras\":",
        "  001 – Câmara Municipal",
        "  002 – FUNDEB",
        "  003 – FMS",
        "  XXX – Crie a partir do código 004 em diante. (Obrigatório)",
        "",
        "Obs.: Caso o Tipo de Lançamento não seja os tipos acima, ",
        "preencher esse campo numeração a partir do “001”.",
    }.join(QLatin1Char('\r'));
}

// This is fixed text only. No check in this class reads it.
QStringList ControladorTipoExtra::TextoRegras() {
    const QString igual = QStringLiteral("=====================================================================");
    return {igual,
            "Regra para o campo SubTipo",
            igual,
            "Se o Tipo de Lançamento for “01 – Depósitos e",
            "Consignações” obedecer a Codificação:",
            "- 0001 – INSS;",
            "- 0002 – RPPS;",
            "- 0003 – IRRF;",
            "- 0004 – ISSQN;",
            "- XXXX – Se não for nenhum desdobramento anterior,",
            "Criar a partir do código 0005 em diante. (Especificar, um",
            "a um. É obrigatório o desdobramento).",
            "",
            "Se o Tipo de Lançamento for “02 – Débitos de Tesouraria”,",
            "obedecer a Codificação:",
            "- 0001 – ARO;",
            "",
            "Se o Tipo de Lançamento for “03 – Ativo Realizável”",
            "CONSTAR DEVEDORES DIVERSOS, detalhar por nome",
            "de cada devedor",
            "- 0001 – Salário-família;",
            "- 0002 – Salário-maternidade;",
            "- 0003 – Outros benefícios com mais de um favorecido;",
            "- XXXX – Se não for nenhum desdobramento anterior,",
            "Criar a partir do código 0004 em diante. (Especificar, um",
            "a um. É obrigatório o desdobramento);",
            "",
            "Se o Tipo de Lançamento for “04 - Transferências",
            "Financeiras” obedecer a Codificação:",
            "- 0001 – Repasse à Câmara;",
            "- 0002 – Devolução de numerário para a prefeitura;",
            "- 0003 - Aporte de Recursos para Cobertura de",
            "Insuficiência Financeira para o RPPS;",
            "- 0004 - Aporte de Recursos para Formação de Reserva",
            "Financeira para o RPPS;",
            "- 0005 - Outros Aportes Financeiros para o RPPS;",
            "- 0006 - Aporte de Recursos para Cobertura de Déficit",
            "Financeiro para o RPPS;",
            "- 0007 - Aporte de Recursos para Cobertura ou",
            "Amortização de Déficit Atuarial para o RPPS;",
            "- 0008 - Outros Aportes Previdenciários para o RPPS;",
            "- XXXX – Se não for nenhum desdobramento anterior,",
            "Criar a partir do código 0011 em diante. (Especificar, um",
            "a um. É obrigatório o desdobramento).",
            "",
            "Se o Tipo de Lançamento for “99 – Outros”, detalhar cada",
            "lançamento.",
            "- XXXX – Detalhamento;",
            "",
            "",
            igual,
            "Regra para o campo Desdobramento do SubTipo",
            igual,
            "",
            "Neste campo será permitido desdobramentos, nos",
            "seguintes casos:",
            "",
            "Se o Tipo de Lançamento for: “01 – Depósitos / Consignações” ",
            "e o SUB-TIPO for:",
            "- 0001 – INSS;",
            "- 0002 – RPPS;",
            "- 0003 – IRRF;",
            "- 0004 – ISSQN;",
            "",
            "Ou Se o Tipo de Lançamento for: “04 - Transferências",
            "Financeiras” e o SUB-TIPO for:",
            "- 0001 – Repasse à Câmara;",
            "- 0002 – Devolução de numerário para a prefeitura",
            "",
            "CASO NÃO SEJA NENHUM DOS TIPOS DE",
            "LANÇAMENTO E SUB-TIPO ACIMA,",
            "OBRIGATORIAMENTE ESTE CAMPO NÃO DEVE SER",
            "PREENCHIDO."};
}

// tipoItem is the box item, not CODTIPO: item 0 is type 01 and item 3 is type 04. For example,
// item 0 with sub "1" becomes "001" and gives INSS. Every other pair, including tipo -1, gives an
// empty text.
QString ControladorTipoExtra::DescricaoAutomatica(int tipoItem, const QString& sub) {
    const QString s = tres(sub);
    if (tipoItem == 0) {
        if (s == QLatin1String("001")) return QStringLiteral("INSS");
        if (s == QLatin1String("002")) return QStringLiteral("RPPS");
        if (s == QLatin1String("003")) return QStringLiteral("IRRF");
        if (s == QLatin1String("004")) return QStringLiteral("ISSQN");
    } else if (tipoItem == 3) {
        if (s == QLatin1String("001")) return QStringLiteral("Câmara Municipal");
        if (s == QLatin1String("002")) return QStringLiteral("FUNDEB");
        if (s == QLatin1String("003")) return QStringLiteral("FMS");
    }
    return {};
}

// Item 0 with sub 001 to 004 requires a breakdown, and so does item 3 with sub 001. Item 3 with
// sub 003 allows only 001 or 002. Every other pair, including tipo -1, must use breakdown zero.
// For example, item 3 with sub "2" gives Zero.
ControladorTipoExtra::Desdobramento ControladorTipoExtra::RegraDesdobramento(int tipoItem, const QString& sub) {
    const QString s = tres(sub);
    if (tipoItem == 0 && (s == QLatin1String("001") || s == QLatin1String("002") || s == QLatin1String("003") ||
                          s == QLatin1String("004")))
        return Desdobramento::Obrigatorio;
    if (tipoItem == 3 && s == QLatin1String("001")) return Desdobramento::Obrigatorio;
    if (tipoItem == 3 && s == QLatin1String("003")) return Desdobramento::UmOuDois;
    return Desdobramento::Zero;
}

ControladorTipoExtra::ControladorTipoExtra(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

void ControladorTipoExtra::recarrega() { cadastro::Reabre(m_dm, CdsSub, kSqlTipos); }

// The window always opens in browse mode with the list reloaded.
void ControladorTipoExtra::FormShow() {
    edicao = false;
    confirmarHabilitado = false;
    // In link mode the register panel is hidden, and the label names the account that the double
    // click will link to.
    if (vinculo) {
        cadastroVisivel = false;
        LabDica = QStringLiteral("Clique 2 vezes na grade acima para vincular o código escolhido a ficha selecionada.");
        LabFicha = QStringLiteral("Vinculando na FICHA: \"") + extraVinculo.toString() + QStringLiteral("\"");
    } else {
        LabDica = QStringLiteral("Clique 2 vezes na grade acima para alterar o código escolhido.");
        LabFicha.clear();
    }
    recarrega();
}

void ControladorTipoExtra::AlternaCadastro() { cadastroVisivel = !cadastroVisivel; }

// A click during an edit is ignored, so it cannot overwrite the type being edited. A CODTIPO
// outside 1 to 5 leaves the box with no item (-1).
void ControladorTipoExtra::CelulaClicada(int posicao) {
    if (edicao || !CdsSub.vaiPara(posicao)) return;
    const qint64 t = CdsSub[QStringLiteral("CODTIPO")].inteiro();
    tipo = t >= 1 && t <= 5 ? int(t) - 1 : -1;
}

void ControladorTipoExtra::limpaCampos() {
    subTipo.clear();
    desdobra.clear();
    descrSubTipo.clear();
    descrDesdobra.clear();
}

// The result is the first column of the first row, or a null QVariant when there is no row. The
// callers turn a null into 1.
QVariant ControladorTipoExtra::proposta(const QString& sql, const QVariantList& parametros) {
    Tabela t;
    m_dm.Abre(t, sql, parametros);
    return t.vazia() ? QVariant() : t.campo(0).valor();
}

// The list is reloaded and the fields cleared before the next code is proposed. Because subTipo is
// now empty, TipoMudou proposes a sub-type for type 1.
void ControladorTipoExtra::Incluir() {
    edicao = true;
    m_inserindo = true;
    recarrega();
    limpaCampos();
    // The next CODIGO is the largest existing one plus one, or 1 when the query gives null.
    m_codigo = proposta(QStringLiteral("select Max(Coalesce(te.codigo,0))+1 from tipo_extra te"), {});
    if (m_codigo.isNull()) m_codigo = 1;
    tipo = 0;
    foco = QStringLiteral("CbTipo");
    confirmarHabilitado = true;
    legendaFechar = QStringLiteral("Cancela&r");
    TipoMudou();
    // The start state is taken after the proposals, so the proposed codes alone do not count as
    // changes for temAlteracoes.
    m_inicial = estado();
}

// The codes are kept as stored, and TipoMudou is not called. Only a later change of type proposes
// a new sub-type.
void ControladorTipoExtra::Alterar(int posicao) {
    if (!CdsSub.vaiPara(posicao)) {
        m_mensagens.mostra(QStringLiteral("Informação"), QStringLiteral("Não existem registros para alterar!!!"), Icone::Informacao);
        return;
    }
    edicao = true;
    m_inserindo = false;
    m_codigo = CdsSub[QStringLiteral("CODIGO")].valor();
    const qint64 t = CdsSub[QStringLiteral("CODTIPO")].inteiro();
    tipo = t >= 1 && t <= 5 ? int(t) - 1 : -1;
    subTipo = CdsSub[QStringLiteral("CODSUBTIPO")].texto().trimmed();
    desdobra = CdsSub[QStringLiteral("CODDESDSUBTIPO")].texto().trimmed();
    descrSubTipo = CdsSub[QStringLiteral("DESCR_SUBTIPO")].texto().trimmed();
    descrDesdobra = CdsSub[QStringLiteral("DESCR_DESDOBRA")].texto().trimmed();
    foco = QStringLiteral("CbTipo");
    confirmarHabilitado = true;
    legendaFechar = QStringLiteral("Cancela&r");
    m_inicial = estado();
}

// Links are checked before asking. The delete then checks again inside its own statement, so an
// account linked between the question and the delete still keeps the type.
void ControladorTipoExtra::Excluir(int posicao) {
    if (!CdsSub.vaiPara(posicao)) {
        m_mensagens.mostra(QStringLiteral("Informação"), QStringLiteral("Não existem registros para excluir!!!"), Icone::Informacao);
        return;
    }
    const QVariant codigo = CdsSub[QStringLiteral("CODIGO")].valor();
    // the monthly files classify these accounts by the type: it stays while any uses it
    if (recusaExclusao(codigo)) return;
    // The question defaults to no, which is the false argument.
    if (!m_mensagens.pergunta(QStringLiteral("Atenção"), QStringLiteral("Deseja realmente Excluir o Registro?"), false)) return;
    bool vinculado = false;
    try {
        // When the delete touches one row the work is done. Otherwise the links are read again
        // inside the same transaction.
        cadastro::EmTransacao(m_dm, [&] {
            // an account linked meanwhile keeps the type as well
            if (m_dm.Executa(QStringLiteral("DELETE FROM TIPO_EXTRA WHERE CODIGO = ? AND NOT EXISTS (SELECT 1 FROM EXTRA E "
                                            "WHERE E.COD_TIPOEXTRA = ?)"),
                             {codigo, codigo}) == 1)
                return;
            vinculado = !FichasVinculadas(codigo).isEmpty();
            // With no link and no deleted row, the row is gone. Throwing makes the transaction
            // fail and shows the error.
            if (!vinculado) throw ErroBanco(QStringLiteral("Registro não encontrado."));
        });
    } catch (const Erro& e) {
        // Database errors get their detail first. Every error then gets the same generic message.
        if (dynamic_cast<const ErroBanco*>(&e)) cadastro::MostraErroBanco(m_dm, e.texto());
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Excluir o Regitro!!!"), Icone::Erro);
        return;
    }
    // A link found inside the transaction leads to the same refusal as the first check, shown
    // after the transaction has ended.
    if (vinculado) {
        recusaExclusao(codigo);
        return;
    }
    m_mensagens.mostra(QString(), QStringLiteral("Registro Excluído com Sucesso!!!"), Icone::Informacao);
    edicao = false;
    confirmarHabilitado = false;
    recarrega();
}

// Example of an entry: "123 - MATERIAL (Entidade 0001)". When the description is blank, the " - "
// part is left out.
QStringList ControladorTipoExtra::FichasVinculadas(const QVariant& codigo) {
    Tabela t;
    m_dm.Abre(t, QStringLiteral("SELECT E.EMPRESA, E.EXTRA, E.DESCRICAO FROM EXTRA E WHERE E.COD_TIPOEXTRA = ? ORDER BY "
                                "E.EMPRESA, E.EXTRA"),
              {codigo});
    QStringList r;
    for (; !t.fim(); t.proximo()) {
        const QString descricao = t[QStringLiteral("DESCRICAO")].texto().trimmed();
        r << t[QStringLiteral("EXTRA")].texto() + (descricao.isEmpty() ? QString() : QStringLiteral(" - ") + descricao) +
                 QStringLiteral(" (Entidade ") + InteiroZeros(int(t[QStringLiteral("EMPRESA")].inteiro()), 4) +
                 QLatin1Char(')');
    }
    return r;
}

bool ControladorTipoExtra::recusaExclusao(const QVariant& codigo) {
    const QStringList fichas = FichasVinculadas(codigo);
    if (fichas.isEmpty()) return false;
    // At most ten accounts are listed. For example, 13 linked accounts show ten lines, then "... e
    // mais 3 fichas.".
    constexpr int kMostradas = 10;
    QString lista = QStringList(fichas.mid(0, kMostradas)).join(QLatin1Char('\r'));
    if (fichas.size() > kMostradas)
        lista += QStringLiteral("\r... e mais %1 fichas.").arg(fichas.size() - kMostradas);
    // With a single account the wording is singular; with more it is plural.
    const bool uma = fichas.size() == 1;
    m_mensagens.mostra(QStringLiteral("Atenção"),
                       QStringLiteral("Este Tipo de Lançamento não pode ser excluído: está vinculado %1\r\r")
                               .arg(uma ? QStringLiteral("à Ficha Extra") : QStringLiteral("às Fichas Extra")) +
                           lista +
                           QStringLiteral("\r\rEm Extras Orçamentárias, vincule %1 a outro tipo antes de excluir.")
                               .arg(uma ? QStringLiteral("essa ficha") : QStringLiteral("essas fichas")),
                       Icone::Aviso);
    return true;
}

bool ControladorTipoExtra::Fechar() {
    // With no edit open, the Close button closes the window.
    if (!confirmarHabilitado) return true;
    // Any transaction still open is rolled back before the edit is dropped.
    if (m_dm.Conectada() && m_dm.Conexao_.emTransacao()) m_dm.Conexao_.desfaz();
    edicao = false;
    m_inserindo = false;
    confirmarHabilitado = false;
    limpaCampos();
    tipo = -1;
    // The caption changes, so the next press closes the window.
    legendaFechar = QStringLiteral("Fecha&r");
    return false;
}

// This runs only during an edit with a type chosen. It proposes the next sub-type for that type.
// For example, with item 1 (CODTIPO 2) and a largest sub-type of 3, it proposes "4", or "1" when
// none exists.
void ControladorTipoExtra::TipoMudou() {
    if (!edicao || tipo < 0) return;
    // During an insert, a sub-type already typed is kept. During a change, picking another type
    // always replaces the sub-type.
    if (m_inserindo && !EstaVazio(subTipo)) return;
    try {
        const QVariant p = proposta(QStringLiteral("Select Max(Coalesce(te.CodSubTipo,0))+1 as codigo from tipo_extra te "
                                                   "where te.CodTipo = ?"),
                                    {tipoNumero()});
        subTipo = p.isNull() ? QStringLiteral("1") : p.toString();
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    }
}

// In change mode a breakdown already filled is left alone. Otherwise the automatic description is
// applied, and then the breakdown is set.
void ControladorTipoExtra::SaiSubTipo() {
    if (!edicao) return;
    if (!m_inserindo && !EstaVazio(desdobra)) return;
    const QString automatica = DescricaoAutomatica(tipo, subTipo);
    if (!automatica.isEmpty()) descrSubTipo = automatica;
    // For example, item 0 with sub "7" falls under the Zero rule, so the breakdown becomes "0".
    if (RegraDesdobramento(tipo, subTipo) == Desdobramento::Zero) {
        desdobra = QStringLiteral("0");
        return;
    }
    // without a type or a sub-type there is nothing to number
    const QVariant sub = numero(subTipo);
    // For example, item 0 with sub "2" looks up the largest breakdown for CODTIPO 1 and sub-type 2
    // and proposes one more.
    if (tipo < 0 || sub.isNull()) return;
    try {
        const QVariant p = proposta(QStringLiteral("Select Max(Coalesce(te.CodDesdSubTipo,0))+1 as codigo from tipo_extra te "
                                                   "where te.CodTipo = ? and te.CodSubTipo = ?"),
                                    {tipoNumero(), sub});
        desdobra = p.isNull() ? QStringLiteral("1") : p.toString();
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    }
}

// A description typed over a code that has an automatic one is put back to the automatic text.
void ControladorTipoExtra::SaiDescrSubTipo() {
    if (!edicao) return;
    const QString automatica = DescricaoAutomatica(tipo, subTipo);
    if (!automatica.isEmpty()) descrSubTipo = automatica;
}

// An empty breakdown description takes the sub-type's description.
void ControladorTipoExtra::SaiDesdobra() {
    if (edicao && EstaVazio(descrDesdobra)) descrDesdobra = descrSubTipo;
}

bool ControladorTipoExtra::Confirmar() {
    if (!edicao) return false;
    // Each refusal shows its text, moves the focus to the offending edit and returns false. caixa
    // picks the information icon instead of none.
    const auto recusa = [this](const QString& texto, const QString& campo, bool caixa) {
        m_mensagens.mostra(QString(), texto, caixa ? Icone::Informacao : Icone::Nenhum);
        foco = campo;
        return false;
    };
    if (tipo < 0) return recusa(QStringLiteral("Selecione o Tipo de Lançamento!!!"), QStringLiteral("CbTipo"), true);
    if (EstaVazio(subTipo)) return recusa(QStringLiteral("Informe o Código do SubTipo!!!"), QStringLiteral("SubTipo"), true);
    const QString sub = tres(subTipo);
    // Both "0" and "000" are refused here.
    if (sub == QLatin1String("000"))
        return recusa(QStringLiteral("O Código do SubTipo do Lançamento Extra não pode ser ZERO."), QStringLiteral("SubTipo"), false);
    if (EstaVazio(desdobra))
        return recusa(QStringLiteral("Informe o Código do Desdobramento do SubTipo!!!"), QStringLiteral("Desdobra"), true);
    const QString des = tres(desdobra);
    const QString d = QStringLiteral("Desdobra");
    // For example, item 3 with sub 003 and breakdown "3" becomes "003" and is refused, while "2"
    // passes.
    switch (RegraDesdobramento(tipo, subTipo)) {
        case Desdobramento::Obrigatorio:
            if (des == QLatin1String("000")) {
                if (tipo == 0)
                    return recusa(QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 "
                                                 "e o SubTipo for 001,002,003 ou 004"),
                                  d, false);
                return recusa(QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o "
                                             "SubTipo for 001"),
                              d, false);
            }
            break;
        case Desdobramento::UmOuDois:
            if (des == QLatin1String("000"))
                return recusa(QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o "
                                             "SubTipo for 003"),
                              d, false);
            if (des != QLatin1String("001") && des != QLatin1String("002"))
                return recusa(QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 "
                                             "quando o Tipo for 4 e o SubTipo for 003"),
                              d, false);
            break;
        case Desdobramento::Zero:
            if (des != QLatin1String("000"))
                return recusa(QStringLiteral("O Desdobramento de Subtipo do Lançamento precisa ser Zero."), d, false);
            break;
    }
    // Codes that pass the three-digit checks but are not numbers, such as "1a", are caught here.
    const QVariant nSub = numero(subTipo);
    const QVariant nDes = numero(desdobra);
    if (nSub.isNull()) return recusa(QStringLiteral("Informe o Código do SubTipo!!!"), QStringLiteral("SubTipo"), true);
    if (nDes.isNull()) return recusa(QStringLiteral("Informe o Código do Desdobramento do SubTipo!!!"), d, true);
    // The sub-type description is stored in upper case. Both descriptions are checked together, so
    // the first one reported too long gets the focus.
    const QList<cadastro::ValorCampo> descricoes = {
        {QStringLiteral("DESCR_SUBTIPO"), QStringLiteral("\"Descrição do SubTipo\""), descrSubTipo.toUpper()},
        {QStringLiteral("DESCR_DESDOBRA"), QStringLiteral("\"Descrição do Desdobramento\""), descrDesdobra}};
    const auto campoDe = [](const QString& coluna) {
        return coluna == QLatin1String("DESCR_SUBTIPO") ? QStringLiteral("DescrSubTipo") : QStringLiteral("DescrDesdobra");
    };
    if (const auto longo = cadastro::PrimeiroLongo(CdsSub, descricoes)) {
        cadastro::MostraValorLongo(m_mensagens, *longo);
        foco = campoDe(longo->valor.campo);
        return false;
    }
    try {
        // Only an insert checks for a duplicate type, sub-type and breakdown. The query's second
        // column is the next free breakdown, offered in the message.
        if (m_inserindo) {
            Tabela t;
            m_dm.Abre(t,
                      QStringLiteral("select   count(*) as Existe,   (select max(coalesce(te.CodDesdSubTipo,0))+1 as Maximo from "
                                     "tipo_extra te where te.CodTipo = ? and te.CodSubTipo = ?) from   tipo_extra where   "
                                     "CodDesdSubTipo = ?  and CodSubTipo = ?  and CodTipo = ?"),
                      {tipoNumero(), nSub, nDes, nSub, tipoNumero()});
            if (!t.vazia() && t.campo(0).inteiro() != 0)
                return recusa(QStringLiteral("Este código de Desdobramento já foi utilizado!\rCódigo indicado para utilização: \"") +
                                  t.campo(1).texto() + QStringLiteral("\""),
                              d, true);
        }
        cadastro::EmTransacao(m_dm, [&] {
            // An empty description is stored as NULL. m_codigo is appended last, because it is the
            // final parameter of both the INSERT and the UPDATE.
            const QVariantList valores = {tipoNumero(), nSub, nDes,
                                          EstaVazio(descrSubTipo) ? QVariant() : QVariant(descricoes[0].valor),
                                          EstaVazio(descrDesdobra) ? QVariant() : QVariant(descricoes[1].valor)};
            if (m_inserindo) {
                m_dm.Executa(QStringLiteral("INSERT INTO TIPO_EXTRA (CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, "
                                            "DESCR_DESDOBRA, CODIGO) VALUES (?, ?, ?, ?, ?, ?)"),
                             valores + QVariantList{m_codigo});
            } else if (m_dm.Executa(QStringLiteral("UPDATE TIPO_EXTRA SET CODTIPO = ?, CODSUBTIPO = ?, CODDESDSUBTIPO = ?, "
                                                   "DESCR_SUBTIPO = ?, DESCR_DESDOBRA = ? WHERE CODIGO = ?"),
                                    valores + QVariantList{m_codigo}) != 1) {
                throw ErroBanco(QStringLiteral("Registro não encontrado."));
            }
        });
    } catch (const Erro& e) {
        // a column narrower now than when the window read it is named
        std::optional<cadastro::ValorLongo> longo;
        // Only a truncation error leads to checking the values against the widths the database now
        // reports. That check runs under Protegido.
        if (cadastro::ErroTruncamento(e.texto()))
            cadastro::Protegido(m_dm, m_mensagens,
                                [&] { longo = cadastro::PrimeiroLongoNoBanco(m_dm, QStringLiteral("TIPO_EXTRA"), descricoes); });
        if (longo) {
            cadastro::MostraValorLongo(m_mensagens, *longo);
            foco = campoDe(longo->valor.campo);
        } else if (dynamic_cast<const ErroBanco*>(&e)) {
            cadastro::MostraErroBanco(m_dm, e.texto());
        }
        // The generic failure message follows any more specific one.
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), Icone::Erro);
        return false;
    }
    m_mensagens.mostra(QString(), QStringLiteral("Salvo com sucesso!"), Icone::Informacao);
    legendaFechar = QStringLiteral("Fecha&r");
    edicao = false;
    m_inserindo = false;
    confirmarHabilitado = false;
    recarrega();
    // After the reload, the cursor moves to the saved row so it stays selected.
    Localiza(m_codigo);
    return true;
}

bool ControladorTipoExtra::Vincula(int posicao) {
    const QVariant codigo = CdsSub.vaiPara(posicao) ? CdsSub[QStringLiteral("CODIGO")].valor() : QVariant();
    // A row must be under the cursor, and the account to link must be set.
    if (codigo.isNull() || EstaVazio(extraVinculo.toString())) {
        m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("É necessário escolher um código antes de gravar!\rProcesso Cancelado!"),
                           Icone::Aviso);
        return false;
    }
    try {
        cadastro::EmTransacao(m_dm, [&] {
            // this entity's account only: another entity may use the same number
            const int n = m_dm.Executa(QStringLiteral("UPDATE EXTRA SET COD_TIPOEXTRA = ? WHERE EMPRESA = ? AND EXTRA = ?"),
                                       {codigo, empresaVinculo, extraVinculo});
            // Anything other than exactly one updated row rolls back and reports the account as
            // not found.
            if (n != 1) throw ErroBanco(QStringLiteral("Ficha Extra não encontrada: ") + extraVinculo.toString());
        });
    } catch (const Erro& e) {
        cadastro::MostraErroBanco(m_dm, e.texto());
        return false;
    }
    m_mensagens.mostra(QString(), QStringLiteral("Gravação na Ficha Extra \"") + extraVinculo.toString() +
                                      QStringLiteral("\" efetuada com Sucesso!"),
                       Icone::Informacao);
    return true;
}

// The wider of the two description columns is used, with kLarguraDescricao passed as the fallback
// width.
int ControladorTipoExtra::LarguraPesquisa(const Tabela& lista) {
    return std::max(cadastro::LarguraCampo(lista, QStringLiteral("DESCR_SUBTIPO"), kLarguraDescricao),
                    cadastro::LarguraCampo(lista, QStringLiteral("DESCR_DESDOBRA"), kLarguraDescricao));
}

// An empty text lists every type in code order, ignoring the width check.
void ControladorTipoExtra::Pesquisa(const QString& texto, Tabela& destino) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        cadastro::Reabre(m_dm, destino, kDescricaoLista + QStringLiteral("ORDER BY te.CODTIPO, te.CODSUBTIPO, te.CODDESDSUBTIPO ASCENDING"));
        return;
    }
    const QString ordem = QStringLiteral("ORDER BY te.DESCR_SUBTIPO, te.DESCR_DESDOBRA ASCENDING");
    const int largura = LarguraPesquisa(destino);
    // no description holds a longer text; the list keeps its columns
    if (t.size() > largura) {
        // WHERE 1 = 0 returns no rows but keeps the columns, so the grid stays laid out.
        cadastro::Reabre(m_dm, destino, kDescricaoLista + QStringLiteral("WHERE 1 = 0 ") + ordem);
        return;
    }
    // The same pattern is bound twice, once for each description column.
    const QString p = cadastro::PadraoContem(t);
    cadastro::Reabre(m_dm, destino,
                     kDescricaoLista + QStringLiteral("WHERE (") + cadastro::ComparaContem(QStringLiteral("te.DESCR_SUBTIPO"), largura) +
                         QStringLiteral(") OR (") + cadastro::ComparaContem(QStringLiteral("te.DESCR_DESDOBRA"), largura) +
                         QStringLiteral(") ") + ordem,
                     {p, p});
}

// The search matches on CODIGO alone.
bool ControladorTipoExtra::Localiza(const QVariant& codigo) {
    return CdsSub.localiza({QStringLiteral("CODIGO")}, {codigo});
}
