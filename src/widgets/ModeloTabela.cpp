/*
 * Presents a Tabela to Qt views as a flat table model. recarrega takes a snapshot of the rows: for
 * each column it looks up the field index, and it walks the table's cursor once to record each
 * row's absolute number in display order. data, texto and linhaAbsoluta then read cells by those
 * numbers without moving the cursor. ordena sorts the table through OrdenaGrid and reloads, and
 * ordemAtual maps the table's active index back to a column for the header. Any change to the
 * table needs a recarrega, or the snapshot goes stale.
 */
#include "widgets/ModeloTabela.h"

ModeloTabela::ModeloTabela(Tabela& tabela, QList<ColunaModelo> colunas, QObject* pai)
    : QAbstractTableModel(pai), m_tabela(tabela), m_colunas(std::move(colunas)) {
    recarrega();
}

void ModeloTabela::recarrega() {
    // The reset makes attached views drop every index and row count they cached, because both
    // lists are rebuilt from scratch below.
    beginResetModel();
    m_indices.clear();
    // Field indices are recomputed even for a closed table, and they keep the same order as
    // m_colunas, so column c always reads field m_indices[c].
    for (const ColunaModelo& c : m_colunas) m_indices.append(m_tabela.indiceCampo(c.campo));
    m_linhas.clear();
    if (m_tabela.aberta()) {
        // The walk below moves the shared cursor, so its position is saved first and restored
        // afterwards. A negative position, meaning no current record, falls back to the first
        // record.
        const int posicao = m_tabela.posicao();
        m_linhas.reserve(size_t(m_tabela.contaRegistros()));
        for (m_tabela.primeiro(); !m_tabela.fim(); m_tabela.proximo()) m_linhas.push_back(m_tabela.linhaAtual());
        if (posicao >= 0) m_tabela.vaiPara(posicao);
        else m_tabela.primeiro();
    }
    endResetModel();
}

// Only an index over exactly one column's field gets an arrow. The field list must equal a
// column's campo as a whole string, ignoring case, so an index such as "NOME;CODIGO" returns
// nothing. The direction comes from the definition whose name matches the active index; when
// several match, the last one wins.
std::optional<std::pair<int, Qt::SortOrder>> ModeloTabela::ordemAtual() const {
    const QString campos = m_tabela.camposIndiceAtual().trimmed();
    if (campos.isEmpty()) return std::nullopt;
    bool decrescente = false;
    for (const Tabela::DefIndice& d : m_tabela.definicoesIndice())
        if (d.nome.compare(m_tabela.nomeIndice(), Qt::CaseInsensitive) == 0) decrescente = d.decrescente;
    for (int c = 0; c < m_colunas.size(); ++c)
        if (m_colunas.at(c).campo.compare(campos, Qt::CaseInsensitive) == 0)
            return std::make_pair(c, decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
    return std::nullopt;
}

void ModeloTabela::ordena(int coluna) {
    // Out-of-range columns and columns whose field the table lacks are ignored, so a click on them
    // neither sorts nor reloads.
    if (coluna < 0 || coluna >= m_colunas.size() || m_indices.value(coluna, -1) < 0) return;
    OrdenaGrid(m_tabela, m_colunas.at(coluna).campo);
    recarrega();
}

int ModeloTabela::linhaAbsoluta(int linhaModelo) const {
    if (linhaModelo < 0 || linhaModelo >= int(m_linhas.size())) return -1;
    const int absoluta = m_linhas[size_t(linhaModelo)];
    // the table may have been emptied under a grid that was not reloaded yet
    return absoluta < m_tabela.totalLinhas() ? absoluta : -1;
}

int ModeloTabela::linhaDoCursor() const {
    const int atual = m_tabela.linhaAtual();
    if (atual < 0) return -1;
    // This is a linear scan of the snapshot, so the cost grows with the number of rows and the
    // search runs on each call.
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i] == atual) return int(i);
    return -1;
}

void ModeloTabela::posicionaCursor(int linhaModelo) {
    if (linhaAbsoluta(linhaModelo) >= 0) m_tabela.vaiPara(linhaModelo);
}

QString ModeloTabela::texto(int linhaModelo, int coluna) const {
    const int absoluta = linhaAbsoluta(linhaModelo);
    if (absoluta < 0 || coluna < 0 || coluna >= m_indices.size() || m_indices[coluna] < 0) return {};
    return m_tabela.linha(absoluta)[m_indices[coluna]].texto();
}

void ModeloTabela::defineCoresAlternadas(const QColor& impar, const QColor& par) {
    m_corImpar = impar;
    m_corPar = par;
}

int ModeloTabela::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

int ModeloTabela::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_colunas.size()); }

QVariant ModeloTabela::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid()) return {};
    switch (papel) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {
            QString t = texto(indice.row(), indice.column());
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            return t;
        }
        case Qt::BackgroundRole:
            // Both colours must be set. Row 0 shows record 1, which is odd, so even model rows
            // take m_corImpar.
            if (m_corImpar && m_corPar) return (indice.row() % 2 == 0) ? *m_corImpar : *m_corPar;
            return {};
        case Qt::ForegroundRole:
            // Black text is forced whenever the alternate colours are on, whatever the style's
            // default text colour.
            if (m_corImpar) return QColor(Qt::black);
            return {};
        default: return {};
    }
}

QVariant ModeloTabela::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_colunas.size())
        return m_colunas.at(secao).titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}
