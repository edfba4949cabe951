/*
 * Builds SICOM text lines from a record layout and its values, formatting field by field. It also
 * keeps the process-wide list that DeclaraLayout objects fill and LayoutDeclarado searches, so a
 * written file can be matched to the layouts of its file code.
 */
#include "engine/Layout.h"

#include "foundation/Erros.h"
#include "foundation/Funcoes.h"

QString MontaLinha(const Registro& layout, const QStringList& valores) {
    if (qsizetype(layout.size()) != valores.size())
        throw Erro(QStringLiteral("Registro com %1 campos recebeu %2 valores.").arg(layout.size()).arg(valores.size()));
    QString linha;
    // Sixteen characters per field is only a first guess at the line length, to limit regrowth.
    linha.reserve(qsizetype(layout.size()) * 16);
    for (size_t i = 0; i < layout.size(); ++i) {
        // type codes are a few ASCII letters: no allocation per field
        char16_t tipo[8];
        qsizetype n = 0;
        // A type code longer than eight characters is cut to eight.
        for (const char* c = layout[i].tipo; *c && n < 8; ++c) tipo[n++] = char16_t(*c);
        AcrescentaCampo(linha, QStringView(tipo, n), layout[i].largura, valores.at(qsizetype(i)));
    }
    return linha;
}

QString MontaLinha(const Registro& layout, std::initializer_list<ValorLinha> valores) {
    if (layout.size() != valores.size())
        throw Erro(QStringLiteral("Registro com %1 campos recebeu %2 valores.").arg(layout.size()).arg(valores.size()));
    QString linha;
    linha.reserve(qsizetype(layout.size()) * 16);
    const ValorLinha* valor = valores.begin();
    for (size_t i = 0; i < layout.size(); ++i, ++valor) {
        char16_t tipo[8];
        qsizetype n = 0;
        for (const char* c = layout[i].tipo; *c && n < 8; ++c) tipo[n++] = char16_t(*c);
        const QStringView t(tipo, n);
        const std::optional<Campo>& campo = valor->campo();
        // When the typed formatter accepts the field, the delimiter is appended here. When it
        // returns false, or the value has no field, the text is formatted instead.
        if (campo && AcrescentaCampoTipado(linha, t, layout[i].largura, campo->armazenado(), campo->def()))
            linha += Delimitador();
        else
            AcrescentaCampo(linha, t, layout[i].largura, valor->texto());
    }
    return linha;
}

namespace {

// The list is a function-local static built on first use, so layouts declared in other files can
// register during static initialisation in any order.
std::vector<LayoutArquivo>& declarados() {
    static std::vector<LayoutArquivo> lista;
    return lista;
}

}  // namespace

DeclaraLayout::DeclaraLayout(TipoGeracao tipo, const char* arquivo, std::initializer_list<TipoRegistro> registros, bool juncao,
                             std::initializer_list<SomaFilhos> somas) {
    declarados().push_back({tipo, QString::fromLatin1(arquivo), std::vector<TipoRegistro>(registros), juncao,
                            std::vector<SomaFilhos>(somas)});
}

const LayoutArquivo* LayoutDeclarado(TipoGeracao tipo, const QString& arquivo) {
    for (const LayoutArquivo& l : declarados())
        if (l.tipo == tipo && l.arquivo.compare(arquivo, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}
