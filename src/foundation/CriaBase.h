#pragma once
#include <QString>

#include "foundation/Erros.h"

// Creates a new accounting database on the embedded engine with the
// configured credentials and applies every *.sql file of pastaDb/schema in
// name order, then, with comDemo, those of pastaDb/demo. A failed creation
// leaves no file behind. ErroBanco with the server's message.
void CriaBase(const QString& arquivoFdb, bool comDemo, const QString& pastaDb);

// The db/ folder of the installation: the program's folder's db/, else the
// one beside the executable, else the source tree's.
QString PastaDb();
