#pragma once
#include <QString>

class Gerador;

// Makes sure the reference rows the files need exist in the database, in
// one transaction that holds the certificates table against a concurrent
// upgrade. False, with the database's reason, when nothing could be done
// (the database is then left as it was).
bool AtualizaBase(Gerador& g, QString* motivo = nullptr);
