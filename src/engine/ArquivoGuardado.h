#pragma once
#include <QString>

// A CSV file of an archive as its manifest describes it.
struct ArquivoGuardado {
    QString nome;    // EMP.CSV
    int linhas = 0;
    QString sha256;  // hex
};
