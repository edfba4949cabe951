#pragma once
#include <QString>
#include <QStringList>

// The 853 entries "code - NAME" of the municipality list.
const QStringList& ListaMunicipios();
// The court's code of an entry: the text before " - ".
QString CodigoMunicipio(const QString& entrada);
// Position of the entry with that code; -1 when there is none.
int PosicaoMunicipio(const QString& codigo);
