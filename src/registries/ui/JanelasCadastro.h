#pragma once
#include <QList>

#include "widgets/JanelaDoMenu.h"

// The registry windows and the side-bar buttons that open them; the program
// hands them to the main window.
QList<JanelaDoMenu> JanelasCadastro();
