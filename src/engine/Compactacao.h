#pragma once
#include <QString>
#include <QStringList>

// Writes a standard zip archive holding the files (by their names, without
// folders). Written under a temporary name in the archive's folder and
// renamed over the old archive only when complete; false, with the reason
// in Portuguese, when it could not be made (the old archive is then kept
// and no temporary file is left).
bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro = nullptr);
