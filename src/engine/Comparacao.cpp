/*
 * Compares two remittances file by file and lists the lines added, removed or changed between
 * them. Each line gets a key from its file's declared layout: the record code plus the key fields,
 * or plus every field that is not an amount. Each line of the second side is paired with an unused
 * line of the first side that has the same key. ComparaZips reads both archives, works out their
 * generation type and checks that it matches, then hands the files to ComparaRemessas, which pairs
 * files by name without regard to case. TextoComparacao turns the result into the text the user
 * sees.
 */
#include "engine/Comparacao.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <deque>

#include "engine/Layout.h"
#include "engine/ListasArquivos.h"
#include "engine/VerificaLayout.h"
#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/Erros.h"

namespace {

struct LinhaLida {
    int numero = 0;
    QString texto;
    QString chave;
    QStringList campos;
    const Registro* registro = nullptr;  // null: compared as a whole line
};

// Field types counted as amounts are those starting with "VL", and "VZ". Without a declared key
// they stay out of the key, so a line whose amount changed still pairs with its old line and shows
// as one change.
bool ehValor(const char* tipo) {
    const QLatin1String t(tipo);
    return t.startsWith(QLatin1String("VL")) || t == QLatin1String("VZ");
}

// Drops the single empty piece that a final line break leaves, then a trailing '\r' from each
// line: "a\r\nb\r\n" gives "a" and "b".
QList<QByteArray> separaLinhas(const QByteArray& dados) {
    QList<QByteArray> linhas = dados.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    return linhas;
}

// The key is the whole text when there is no layout, for the "99;" line, and for any line that
// fits no record. Otherwise the record type is the first one whose code is empty or equals the
// first field.
LinhaLida leLinha(const LayoutArquivo* layout, int numero, const QByteArray& bytes) {
    LinhaLida r;
    r.numero = numero;
    r.texto = DeAnsi(bytes);
    r.chave = r.texto;
    if (!layout || r.texto == QLatin1String("99;")) return r;

    QStringList campos = r.texto.split(QLatin1Char(';'));
    if (!layout->juncao) {
        // Outside a junction layout a line must end with ';', and the empty piece after it is
        // dropped: "10;A;5;" gives the fields 10, A and 5.
        if (!r.texto.endsWith(QLatin1Char(';'))) return r;
        campos.removeLast();
    }
    const TipoRegistro* tipo = nullptr;
    for (const TipoRegistro& t : layout->registros) {
        const QString codigo = QString::fromLatin1(t.codigo);
        if (codigo.isEmpty() || (!campos.isEmpty() && campos.first() == codigo)) {
            tipo = &t;
            break;
        }
    }
    // a line off its layout has no fields to name: it is matched whole
    if (!tipo || campos.size() != qsizetype(tipo->campos->size())) return r;

    const Registro& reg = *tipo->campos;
    // The key starts with the record code, so equal values in different records never pair. Key
    // labels match field labels after trimming and without regard to case; a label that matches no
    // field adds nothing.
    QStringList chave{QString::fromLatin1(tipo->codigo)};
    if (tipo->chave) {
        for (const QString& rotulo : QString::fromLatin1(tipo->chave).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            for (size_t i = 0; i < reg.size(); ++i)
                if (rotulo.trimmed().compare(QLatin1String(reg[i].rotulo), Qt::CaseInsensitive) == 0) chave << campos.at(qsizetype(i));
        }
    } else {
        for (size_t i = 0; i < reg.size(); ++i)
            if (!ehValor(reg[i].tipo)) chave << campos.at(qsizetype(i));
    }
    // Joining with 0x1f keeps different splits apart: fields "1","23" and "12","3" give different
    // keys.
    r.chave = chave.join(QChar(0x1f));
    r.campos = campos;
    r.registro = &reg;
    return r;
}

QList<LinhaLida> leArquivo(const LayoutArquivo* layout, const QByteArray& dados) {
    QList<LinhaLida> r;
    const QList<QByteArray> linhas = separaLinhas(dados);
    for (int i = 0; i < linhas.size(); ++i) r.append(leLinha(layout, i + 1, linhas.at(i)));
    return r;
}

ComparacaoArquivo comparaArquivo(const LayoutArquivo* layout, const QString& nome, const QByteArray* a, const QByteArray* b) {
    ComparacaoArquivo r;
    r.arquivo = nome;
    r.emA = a != nullptr;
    r.emB = b != nullptr;
    const QList<LinhaLida> la = a ? leArquivo(layout, *a) : QList<LinhaLida>();
    const QList<LinhaLida> lb = b ? leArquivo(layout, *b) : QList<LinhaLida>();
    r.linhasA = int(la.size());
    r.linhasB = int(lb.size());

    // lines of A by key, in file order: equal keys pair off in order
    QHash<QString, std::deque<int>> porChave;
    for (int i = 0; i < la.size(); ++i) porChave[la.at(i).chave].push_back(i);
    QList<bool> usada(la.size(), false);
    for (const LinhaLida& nb : lb) {
        auto it = porChave.find(nb.chave);
        if (it == porChave.end() || it->empty()) {
            r.incluidas.append({nb.numero, nb.texto});
            continue;
        }
        const int ia = it->front();
        it->pop_front();
        usada[ia] = true;
        const LinhaLida& na = la.at(ia);
        if (na.texto == nb.texto) continue;
        LinhaAlterada alt{na.numero, nb.numero, {}};
        // When both lines matched the same record, both have that record's field count, so fields
        // compare by position. Otherwise the two whole texts form one unnamed field.
        if (na.registro && na.registro == nb.registro) {
            for (qsizetype i = 0; i < na.campos.size(); ++i)
                if (na.campos.at(i) != nb.campos.at(i))
                    alt.campos.append({QString::fromLatin1((*na.registro)[size_t(i)].rotulo), na.campos.at(i), nb.campos.at(i)});
        } else {
            alt.campos.append({QString(), na.texto, nb.texto});
        }
        r.alteradas.append(alt);
    }
    // A lines that no B line took are the removed ones, listed in A's order.
    for (int i = 0; i < la.size(); ++i)
        if (!usada.at(i)) r.removidas.append({la.at(i).numero, la.at(i).texto});
    return r;
}

// The singular form is used only for exactly 1, so 0 gives "0 linhas".
QString plural(int n, const char* um, const char* varios) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? um : varios);
}

}  // namespace

int Comparacao::diferencas() const {
    int n = 0;
    for (const ComparacaoArquivo& a : arquivos) n += a.diferencas();
    return n;
}

QString Comparacao::porArquivo() const {
    QStringList partes;
    for (const ComparacaoArquivo& a : arquivos)
        if (a.diferencas() > 0) partes << CodigoDoArquivo(a.arquivo) + QLatin1Char(' ') + QString::number(a.diferencas());
    return partes.join(QStringLiteral(", "));
}

Comparacao ComparaRemessas(TipoGeracao tipo, const ArquivosRemessa& a, const ArquivosRemessa& b) {
    // by name, whatever its case: archives made on Windows may differ there
    QMap<QString, QPair<const QByteArray*, const QByteArray*>> porNome;
    // When both archives hold a file, the second archive's spelling is the one shown, because its
    // loop runs last.
    QMap<QString, QString> nomes;
    for (const auto& [nome, dados] : a) {
        porNome[nome.toUpper()].first = &dados;
        nomes[nome.toUpper()] = nome;
    }
    for (const auto& [nome, dados] : b) {
        porNome[nome.toUpper()].second = &dados;
        nomes[nome.toUpper()] = nome;
    }
    Comparacao r;
    // QMap walks the upper-cased names in order, whatever order the archives had. A file on one
    // side only gets a null pointer for the other side, which comparaArquivo treats as absent,
    // with no lines.
    for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
        const QString& nome = nomes.value(it.key());
        r.arquivos.append(comparaArquivo(LayoutDeclarado(tipo, CodigoDoArquivo(nome)), nome, it->first, it->second));
    }
    return r;
}

bool TipoDoArquivoZip(const QString& caminho, TipoGeracao& tipo) {
    const QFileInfo info(caminho);
    if (TipoDoNome(info.fileName(), tipo)) return true;
    // Example: for .../HISTORICO/ACOMP_MENS/01/x.zip, absoluteDir is the folder 01 and cdUp moves
    // to ACOMP_MENS, whose name is then tried.
    QDir pasta = info.absoluteDir();
    return pasta.cdUp() && TipoDoNome(pasta.dirName(), tipo);
}

Comparacao ComparaZips(const QString& a, const QString& b) {
    // the name tells the type; else the files do, as they do for verificar
    const auto le = [](const QString& caminho, TipoGeracao& tipo) {
        // A missing path raises ErroArquivo naming the file before any attempt to read it.
        if (!QFileInfo(caminho).isFile())
            throw ErroArquivo(QStringLiteral("Arquivo não encontrado: ") + CaminhoExibido(caminho));
        QList<QPair<QString, QByteArray>> arquivos = LeCsvDoZip(caminho);
        if (!TipoDoArquivoZip(caminho, tipo) && !TipoDosArquivos(arquivos, tipo))
            throw Erro(QStringLiteral("Não foi possível saber o tipo de geração de ") + CaminhoExibido(caminho) +
                       QStringLiteral(": nem o nome nem os arquivos dele são de uma remessa."));
        return arquivos;
    };
    TipoGeracao ta{}, tb{};
    const QList<QPair<QString, QByteArray>> arquivosA = le(a, ta);
    const QList<QPair<QString, QByteArray>> arquivosB = le(b, tb);
    // Both sides need the same type, because that type picks every file's layout.
    if (ta != tb) throw Erro(QStringLiteral("As remessas não são do mesmo tipo de geração."));
    return ComparaRemessas(ta, arquivosA, arquivosB);
}

QString QuantasLinhas(int n) {
    if (n == 0) return QStringLiteral("nenhuma diferença");
    return plural(n, "linha diferente", "linhas diferentes");
}

// Each file gets one summary line: only in the second, only in the first, equal with its line
// count, or counts of changes. A changed file is followed by one line per change ("~ linha B (era
// A)"), per added line ("+") and per removed line ("-"). A final line states that the remittances
// are equal or gives the total and the per-file counts.
QStringList TextoComparacao(const Comparacao& c) {
    QStringList r;
    for (const ComparacaoArquivo& a : c.arquivos) {
        if (!a.emA) {
            r << a.arquivo + QStringLiteral(": só na segunda remessa (") + plural(a.linhasB, "linha", "linhas") + QLatin1Char(')');
            continue;
        }
        if (!a.emB) {
            r << a.arquivo + QStringLiteral(": só na primeira remessa (") + plural(a.linhasA, "linha", "linhas") + QLatin1Char(')');
            continue;
        }
        if (a.diferencas() == 0) {
            r << a.arquivo + QStringLiteral(": igual (") + plural(a.linhasA, "linha", "linhas") + QLatin1Char(')');
            continue;
        }
        r << a.arquivo + QStringLiteral(": ") + plural(int(a.alteradas.size()), "alterada", "alteradas") +
                 QStringLiteral(", ") + plural(int(a.incluidas.size()), "incluída", "incluídas") + QStringLiteral(", ") +
                 plural(int(a.removidas.size()), "removida", "removidas");
        for (const LinhaAlterada& l : a.alteradas) {
            QStringList campos;
            for (const CampoDiferente& d : l.campos)
                campos << (d.campo.isEmpty() ? QString() : d.campo + QLatin1Char(' ')) + QLatin1Char('"') + d.antes +
                              QStringLiteral("\" -> \"") + d.depois + QLatin1Char('"');
            r << QStringLiteral("  ~ linha %1 (era %2): ").arg(l.linhaB).arg(l.linhaA) + campos.join(QStringLiteral("; "));
        }
        for (const LinhaAvulsa& l : a.incluidas) r << QStringLiteral("  + linha %1: ").arg(l.numero) + l.texto;
        for (const LinhaAvulsa& l : a.removidas) r << QStringLiteral("  - linha %1: ").arg(l.numero) + l.texto;
    }
    if (c.iguais()) r << QStringLiteral("As remessas são iguais.");
    else r << QuantasLinhas(c.diferencas()) + QStringLiteral(": ") + c.porArquivo();
    return r;
}
