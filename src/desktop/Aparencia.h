#pragma once
#include <QIcon>

class Mensageiro;
class QApplication;
class QUrl;

// Qt's own dialogs (folder chooser, print, preview) in Portuguese (Brazil),
// when the translations are installed; false when none was found.
bool CarregaTraducoes(QApplication& app);

// The program's icon, for its windows.
QIcon IconePrograma();

// Opens a folder or web address with the system's program for it; when the
// system cannot, says so and shows where it is, so the clerk can go there.
bool AbreNoSistema(const QUrl& endereco, Mensageiro& mensagens);
