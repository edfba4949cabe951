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
// passes when it follows any of them. `chave` names the fields the court
// identifies the record by (labels separated by commas): two lines of one
// record type with the same key are refused, and the key matches a line of
// one remittance with the same record of another. Without it, the
// comparison takes every field that is not an amount and no key is checked.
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
// A parent's amount that must equal, to the cent, the sum of its
// children's. The children of a parent line are the child lines whose
// `ligacao` fields (labels separated by commas, the same labels in both
// records) hold the parent's values; without `ligacao`, the child lines
// that follow the parent line before the next parent line.
struct SomaFilhos {
    const char* pai;          // record type: "10"
    const char* valorPai;     // field label: "vlBruto"
    const char* filho;        // "11"
    const char* valorFilho;   // "valorFonte"
    const char* ligacao = nullptr;
    bool soComFilhos = false;  // a parent without children is not checked
};

struct LayoutArquivo {
    TipoGeracao tipo;
    QString arquivo;  // file code: "EMP"
    std::vector<TipoRegistro> registros;
    bool juncao = false;
    std::vector<SomaFilhos> somas;
};

class DeclaraLayout {
public:
    DeclaraLayout(TipoGeracao tipo, const char* arquivo, std::initializer_list<TipoRegistro> registros, bool juncao = false,
                  std::initializer_list<SomaFilhos> somas = {});
};

// Layouts of a file code in a type; nullptr when none was declared.
const LayoutArquivo* LayoutDeclarado(TipoGeracao tipo, const QString& arquivo);
