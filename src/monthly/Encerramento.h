#pragma once
#include <QString>

#include "engine/Gerador.h"

// A file the entity has nothing to report in: only its closing line. The
// line does not hang on any query (an entity numbered 0 must not empty the
// file); the cursor is left open and empty so the list shows a file
// without records.
inline void GravaSoEncerramento(Gerador& g, const QString& rotulo) {
    if (!g.IniciaArquivo(rotulo)) return;
    g.dm.CdsAux.fecha();
    g.dm.CdsAux.abre();
    g.GravaRegistro99();
    g.FinalizaArquivo();
}
