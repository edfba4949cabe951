#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include "engine/Gerador.h"

// The court refuses a file that holds the same line twice. Records that
// the data repeats (one per item, per trip, per quotation) go through here:
// a line already written to the file is skipped, the first keeps its place.
class LinhasUnicas {
public:
    explicit LinhasUnicas(Gerador& g) : m_g(g) {}

    // Writes the line unless the file has it already; true when written.
    bool grava(const QString& linha) {
        if (m_escritas.contains(linha)) return false;
        m_escritas.insert(linha);
        m_g.GravaLinha(linha);
        return true;
    }
    bool grava(const Registro& layout, const QStringList& valores) { return grava(MontaLinha(layout, valores)); }

private:
    Gerador& m_g;
    QSet<QString> m_escritas;
};
