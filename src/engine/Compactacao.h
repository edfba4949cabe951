#pragma once
#include <QString>
#include <QStringList>

// Writes a standard zip archive holding the files (by their names, without
// folders). Written under a temporary name and renamed at the end; false,
// with the reason, when it could not be made.
bool CompactaZip(const QString& destino, const QStringList& arquivos, QString* erro = nullptr);
