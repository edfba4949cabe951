#pragma once
#include <QIcon>
#include <QPixmap>
#include <QStringList>

// The five 16x16 state pictures of the file list and the log grid, in the
// order of ResultadoArquivo::Imagem: red cross, green shield with a tick,
// hourglass, blank sheet, yellow shield with "!".
QPixmap ImagemEstado(int indice);
QIcon IconeEstado(int indice);
// Legend of the pictures on the generation tab, in the order shown there.
struct LegendaEstado {
    int imagem;
    QString texto;
};
const QList<LegendaEstado>& LegendasEstado();
