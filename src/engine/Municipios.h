#pragma once
#include <QString>
#include <QStringList>

// The 853 entries "code - NAME" of the municipality list.
const QStringList& ListaMunicipios();
// The court's code of an entry: the text before " - ".
QString CodigoMunicipio(const QString& entrada);
// Position of the entry with that code; -1 when there is none.
int PosicaoMunicipio(const QString& codigo);
// Entries whose name contains the text, accents and case aside, or whose
// code begins with it; those whose name begins with it come first.
QStringList ProcuraMunicipios(const QString& texto);
