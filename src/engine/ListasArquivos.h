#pragma once
#include <QList>
#include <QString>
#include <QStringList>

enum class TipoGeracao { Planejamento = 0, Inclusao = 1, Mensal = 2 };

// One entry of a file check-list.
struct ItemArquivo {
    QString rotulo;
    bool marcado = true;
    bool habilitado = true;
};

// A file check-list: what the window shows and the command line takes,
// handed to a run as the files it writes.
struct SelecaoArquivos {
    QList<ItemArquivo> itens;

    // Every file of the type at the list position, all checked.
    void CarregaListaArquivos(int posicaoTipo);
    void MarcaTodos(bool marcado);  // "Marcar/Desmarcar Todos."; vetoed files stay off
    // Checks only the entries whose code is listed (the others unchecked).
    // Returns the codes that are not in the list.
    QStringList MarcaSomente(const QStringList& codigos);
    int ArquivosMarcados() const;
    // The entry of a file number ("4.05"), nullptr when not listed.
    const ItemArquivo* Procura(const QString& numero) const;
};

// Labels of the three hidden check-lists, in the order the court numbers them.
const QStringList& RotulosArquivos(TipoGeracao tipo);
// Position of the type list (0 planning, 1 inclusion, anything else monthly).
TipoGeracao TipoDaPosicao(int posicao);
// The file code of a label ("4.05 LDO - Lei ..." gives "LDO").
QString CodigoDoRotulo(const QString& rotulo);
// The number of a label ("4.05").
QString NumeroDoRotulo(const QString& rotulo);

extern const QStringList kTiposGeracao;   // texts of the type list
extern const QStringList kMeses;          // "01 - JANEIRO" ...
extern const QStringList kOpcoesLRF;      // "1 - SEMESTRAL", "2 - NÃO SEMESTRAL"
