#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

#include "foundation/Tabela.h"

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

// One value of a line: a text, or a fetched field, which money, integer and
// date fields format straight from its typed value (same bytes as its text).
class ValorLinha {
public:
    ValorLinha(const QString& texto) : m_texto(texto) {}
    ValorLinha(QString&& texto) : m_texto(std::move(texto)) {}
    ValorLinha(const Campo& campo) : m_campo(campo) {}
    const std::optional<Campo>& campo() const { return m_campo; }
    QString texto() const { return m_campo ? m_campo->texto() : m_texto; }

private:
    QString m_texto;
    std::optional<Campo> m_campo;
};

QString MontaLinha(const Registro& layout, std::initializer_list<ValorLinha> valores);


enum class TipoGeracao;

// How a kind of line is laid: through the formatter (";" after every
// field, each field checked against its type and width), or as a plain join
// of values (";" only between them, only the count checked), which some
// records also end with ";". DoArquivo: as the file says.
enum class FormaLinha { DoArquivo, Formatada, Juncao, JuncaoComSeparadorFinal };

// One kind of line of a file: the value of its record-type field (empty
// for a file whose lines are all of one kind) and its fields. A record type
// may be declared more than once (laid out differently by month): a line
// passes when it follows any of them. The key that matches a line of one
// remittance with the same record of another is the record type plus every
// field that is not an amount, unless the fields that identify the record
// are named here (labels separated by commas).
struct TipoRegistro {
    const char* codigo;
    const Registro* campos;
    FormaLinha forma = FormaLinha::DoArquivo;
    const char* chave = nullptr;
};

// The record types a file's lines may have, declared once beside the
// layouts that render them, so a written file can be checked without its
// generator. A file whose lines are a plain join of values (no formatter)
// says so: only its field count is checked.
struct LayoutArquivo {
    TipoGeracao tipo;
    QString arquivo;  // file code: "EMP"
    std::vector<TipoRegistro> registros;
    bool juncao = false;
};

class DeclaraLayout {
public:
    DeclaraLayout(TipoGeracao tipo, const char* arquivo, std::initializer_list<TipoRegistro> registros, bool juncao = false);
};

// Layouts of a file code in a type; nullptr when none was declared.
const LayoutArquivo* LayoutDeclarado(TipoGeracao tipo, const QString& arquivo);
