#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// One field of a SICOM record: label, type code of FormataCampo, width.
struct CampoLayout {
    const char* rotulo;
    const char* tipo;
    int largura;
};

// A record layout, declared once per record type and used to render lines.
using Registro = std::vector<CampoLayout>;

// Renders the values through FormataCampo, field by field; the number of
// values must match the layout (a mismatch is a programming error and
// raises).
QString MontaLinha(const Registro& layout, const QStringList& valores);

