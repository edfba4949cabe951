#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/Tabela.h"

class DM;
class Mensageiro;

// Tfrm_unidadeorcamentaria without widgets: the fund mark (CODAUDESP) of
// each budget unit, edited in the grid and stored in one go.
class ControladorUnidade {
public:
    ControladorUnidade(DM& dm, Mensageiro& mensagens);

    // Lines of the instruction panel.
    static QStringList TextosInstrucao();
    // A fund mark: exactly 0, 1, 2, 3, 4 or 99.
    static bool MarcaValida(const QString& texto);

    Tabela cdsUnidade{QStringLiteral("cdsUnidade")};

    void FormShow();
    // The mark typed in a row (visible position); a refused mark shows the
    // message and clears the row's mark. False when refused.
    bool EditaMarca(int posicao, const QString& texto);
    // DELETE on the grid: clears the row's mark.
    void TeclaDelete(int posicao);
    // Stores every pending mark in one transaction; false (changes kept)
    // when any row failed.
    bool BtnOkClick();
    void OrdenaGrade(const QString& campo) { OrdenaGrid(cdsUnidade, campo); }

    // Mark shown in a row: the pending one first.
    QString marca(int posicao) const;
    bool temPendentes() const { return !m_pendentes.isEmpty(); }
    int pendentes() const { return int(m_pendentes.size()); }

private:
    QString chave(int linhaAbsoluta) const;
    void defineMarca(int posicao, const QVariant& valor);
    DM& m_dm;
    Mensageiro& m_mensagens;
    // absolute row -> new mark (null: cleared)
    QHash<int, QVariant> m_pendentes;
};
