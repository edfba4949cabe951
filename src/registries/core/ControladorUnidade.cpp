/*
 * Holds the fund marks typed in the unit grid as pending values keyed by absolute row, shows them
 * in place of the stored ones, and writes them all to TABUNIDADE in one transaction. EditaMarca
 * and TeclaDelete record marks through defineMarca, marca reads the pending value before the row,
 * and BtnOkClick sends the pending set to the database and then copies it into cdsUnidade.
 * FormShow empties the pending set and reopens the grid, so it must run before any editing.
 */
#include "registries/core/ControladorUnidade.h"

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/core/Cadastro.h"

namespace {
const QString kSql = QStringLiteral("SELECT * FROM TABUNIDADE\r\nWHERE\r\nTABUNIDADE.poder not like '%9%'\r\nORDER BY CODLO");
const QString kCampo = QStringLiteral("CODAUDESP");
}  // namespace

QStringList ControladorUnidade::TextosInstrucao() {
    return {QStringLiteral("Informar a unidade orçamentária na coluna \"Identificador\""),
            QStringLiteral("0 – Não Aplicavel"),
            QStringLiteral("1 – FUNDEB"),
            QStringLiteral("2 – FMS - Fundo Municipal de Saúde"),
            QStringLiteral("3 – FMAS - Fundo Municipal de Assistência Social"),
            QStringLiteral("4 – FMCA - Fundo Municipal da Criança e do Adolescente"),
            QStringLiteral("99 – Outros Fundos"),
            QStringLiteral("Preencha a Coluna \"Identificador\" com um dos numeros acima.")};
}

// The text is trimmed first, so " 3 " passes. It may have at most two characters, each an ASCII
// digit, because the unicode check drops other scripts' digits that isDigit accepts. So "04" gives
// 4 and passes, while "5", "100" and "-1" fail.
bool ControladorUnidade::MarcaValida(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 2) return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return false;
    const int n = t.toInt();
    return (n >= 0 && n <= 4) || n == 99;
}

ControladorUnidade::ControladorUnidade(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

void ControladorUnidade::FormShow() {
    // Pending marks point at rows of the previous result, so they are dropped before the grid is
    // reopened.
    m_pendentes.clear();
    cadastro::Reabre(m_dm, cdsUnidade, kSql);
}

QString ControladorUnidade::marca(int posicao) const {
    // The cursor is moved only to turn a visible position into an absolute row. It is put back
    // afterwards, when it had a row.
    Tabela& t = const_cast<Tabela&>(cdsUnidade);
    const int antes = t.posicao();
    if (!t.vaiPara(posicao)) return {};
    const int linha = t.linhaAtual();
    if (antes >= 0) t.vaiPara(antes);
    // A pending null is a cleared mark. It shows as empty and hides the stored mark until it is
    // saved.
    if (auto it = m_pendentes.constFind(linha); it != m_pendentes.cend())
        return it->isNull() ? QString() : it->toString();
    return t.linha(linha)[kCampo].texto();
}

void ControladorUnidade::defineMarca(int posicao, const QVariant& valor) {
    // A position outside the grid records nothing. Otherwise the cursor is left on the marked row.
    if (!cdsUnidade.vaiPara(posicao)) return;
    m_pendentes.insert(cdsUnidade.linhaAtual(), valor);
}

bool ControladorUnidade::EditaMarca(int posicao, const QString& texto) {
    // Blank text clears the mark. Any other text must pass MarcaValida and is kept as a number, so
    // " 04" is stored as 4.
    if (texto.trimmed().isEmpty()) {
        defineMarca(posicao, QVariant());
        return true;
    }
    if (!MarcaValida(texto)) {
        m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Selecione o nº correspondente da lista acima."),
                           Icone::Informacao);
        defineMarca(posicao, QVariant());
        return false;
    }
    defineMarca(posicao, texto.trimmed().toInt());
    return true;
}

void ControladorUnidade::TeclaDelete(int posicao) {
    // Only a row that shows a mark gets a pending clear, so pressing DELETE on an empty row adds
    // nothing to save.
    if (!marca(posicao).trimmed().isEmpty()) defineMarca(posicao, QVariant());
}

bool ControladorUnidade::BtnOkClick() {
    if (!m_pendentes.isEmpty()) {
        try {
            // Each unit is found by PODER, ORGAO and UNIDADE. Any count other than one aborts the
            // whole transaction, and the message names the unit's CODLO.
            cadastro::EmTransacao(m_dm, [this] {
                for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it) {
                    const Linha l = cdsUnidade.linha(it.key());
                    const int n = m_dm.Executa(
                        QStringLiteral("UPDATE TABUNIDADE SET CODAUDESP = ? WHERE PODER = ? AND ORGAO = ? AND UNIDADE = ?"),
                        {it.value(), l[QStringLiteral("PODER")].valor(), l[QStringLiteral("ORGAO")].valor(),
                         l[QStringLiteral("UNIDADE")].valor()});
                    if (n != 1)
                        throw ErroBanco(QStringLiteral("Unidade não encontrada: ") + l[QStringLiteral("CODLO")].texto());
                }
            });
        } catch (const ErroBanco& e) {
            // every row or none; the marks stay pending for another try
            cadastro::MostraErroBanco(m_dm, e.texto());
            return false;
        } catch (const Erro& e) {
            m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
            return false;
        }
        // Only after the commit are the new marks copied into cdsUnidade, so marca still shows
        // them once the pending set is emptied.
        for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it)
            cdsUnidade.defineValor(it.key(), kCampo, it.value());
        m_pendentes.clear();
    }
    // The success message appears even when nothing was pending.
    m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso!"), Icone::Informacao);
    return true;
}
