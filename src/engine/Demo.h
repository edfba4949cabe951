#pragma once
#include <QString>

// Year of the demo municipality's data.
constexpr int kAnoDemo = 2025;

// Creates a whole demo installation in the folder: TAVO.INI of a local
// installation, ARQ<year>/TAVO<year>.FDB with the demo data, the TABDEF
// catalogues and the year's data-folder files. A folder that already holds
// a demo installation is refreshed; any other non-empty folder is refused.
// Returns the folder.
QString CriaInstalacaoDemo(const QString& pasta);
