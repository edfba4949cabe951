#pragma once
#include <QString>

// Pictures of the windows for the documentation: the main window with its
// side bar open, the generator window after a monthly run of the demo, the
// log tab and the printed log as PDF. Written as PNG files (and the PDF)
// into the folder; messages go to stderr. Returns the process status.
int GravaCapturas(const QString& pasta, const QString& municipio, const QString& entidade, int mes);

// The main window filling the whole screen, with the generator window after
// a monthly run of the demo, written as one PNG file: how the window looks
// on the screen the program runs on.
int GravaCapturaTelaCheia(const QString& arquivo, const QString& municipio, const QString& entidade, int mes);
