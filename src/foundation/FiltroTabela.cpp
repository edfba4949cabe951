/*
 * Turns a dataset filter text into a flat node tree and tests table rows against it. Leitor
 * tokenizes the whole text when constructed, then a recursive-descent parser (or, and, not,
 * parentheses, comparisons, [NOT] LIKE, IS [NOT] NULL) appends nodes to an ExpressaoFiltro,
 * resolving field names, choosing each comparison's domain and converting constants once against
 * the table's field types. Avaliador then walks that tree from raiz for one row, reading field
 * values from the table. Every syntax or conversion error is an ErroConversao carrying the trimmed
 * expression and a reason; a blank expression gives an empty pointer.
 */
#include "foundation/FiltroTabela.h"

#include <vector>

#include "foundation/ValorCampo.h"

using namespace valorcampo;

namespace {

enum class Op { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual };
// What both sides of a comparison are turned into.
enum class Dominio { Numero, Texto, Data, Hora, DataHora, Logico };

// coluna indexes the table's fields; constante is filled only when coluna is -1, and inteiro asks
// for an exact qint64 comparison instead of a double one.
struct Operando {
    int coluna = -1;        // -1: a constant
    QVariant constante;     // already in the comparison's domain
    bool textoLiteral = false;
    bool inteiro = false;   // whole number, compared exactly
};

// Nodes refer to each other by index in ExpressaoFiltro::nos. E and Ou use esq and dir, Nao uses
// only esq, Nulo only a.coluna, Como uses a and the pattern in b.constante, and Compara uses op,
// dominio, a and b.
struct No {
    enum Tipo { E, Ou, Nao, Compara, Como, Nulo } tipo = Compara;
    int esq = -1, dir = -1;
    Op op = Op::Igual;
    Dominio dominio = Dominio::Texto;
    Operando a, b;
};

}  // namespace

// Children are always appended before their parent, so every child index is smaller than its
// parent's; raiz -1 means no expression.
struct ExpressaoFiltro {
    std::vector<No> nos;
    int raiz = -1;
};

namespace {

// Menos stands for both '-' and '+'; lado decides whether the sign negates.
enum class Tk { Fim, Nome, Texto, Numero, AbreP, FechaP, Operador, Menos };

struct Token {
    Tk tipo = Tk::Fim;
    QString texto;
    int posicao = 0;  // 1-based, for messages
    // citado marks a name written in [] or "": such a name is never read as a keyword, so [and] is
    // a field called and.
    bool citado = false;
};

class Leitor {
public:
    // Tokenizing in the constructor means lexical errors throw before any parsing; m_expr is a
    // reference, so the text must outlive the Leitor.
    Leitor(const QString& expressao, const Tabela& tabela) : m_expr(expressao), m_tabela(tabela) {
        tokeniza();
    }

    // m_saida points into the new expression so novo can append to it. All input must be consumed:
    // for "A = 1)" the comparison ends before ')', which is not Fim, and the error reads "')'
    // inesperado na posição 6".
    std::shared_ptr<ExpressaoFiltro> compila() {
        auto e = std::make_shared<ExpressaoFiltro>();
        m_saida = e.get();
        e->raiz = ou();
        if (atual().tipo != Tk::Fim) falha(QStringLiteral("'%1' inesperado na posição %2").arg(atual().texto).arg(atual().posicao));
        return e;
    }

private:
    [[noreturn]] void falha(const QString& motivo) const {
        throw ErroConversao(QStringLiteral("Filtro inválido \"%1\": %2.").arg(m_expr.trimmed(), motivo));
    }

    void tokeniza() {
        const QString& s = m_expr;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            Token t;
            t.posicao = int(i + 1);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c == u'(' || c == u')') {
                t.tipo = c == u'(' ? Tk::AbreP : Tk::FechaP;
                t.texto = c;
                ++i;
            } else if (c == u'\'') {
                t.tipo = Tk::Texto;
                ++i;
                bool fechou = false;
                while (i < s.size()) {
                    if (s[i] == u'\'') {
                        if (i + 1 < s.size() && s[i + 1] == u'\'') {
                            t.texto += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        fechou = true;
                        break;
                    }
                    t.texto += s[i++];
                }
                if (!fechou) falha(QStringLiteral("texto sem aspa de fechamento na posição %1").arg(t.posicao));
            } else if (c == u'[' || c == u'"') {
                const QChar fim = c == u'[' ? u']' : u'"';
                const qsizetype f = s.indexOf(fim, i + 1);
                if (f < 0) falha(QStringLiteral("nome de campo sem fechamento na posição %1").arg(t.posicao));
                t.tipo = Tk::Nome;
                t.citado = true;
                t.texto = s.mid(i + 1, f - i - 1);
                i = f + 1;
            } else if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) {
                t.tipo = Tk::Numero;
                bool ponto = false;
                while (i < s.size() && (s[i].isDigit() || (s[i] == u'.' && !ponto))) {
                    ponto = ponto || s[i] == u'.';
                    t.texto += s[i++];
                }
            } else if (c.isLetter() || c == u'_') {
                t.tipo = Tk::Nome;
                while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.' || s[i] == u'$'))
                    t.texto += s[i++];
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                t.tipo = Tk::Operador;
                t.texto = c;
                ++i;
                // The only two-character operators formed are "==", "<=", ">=", "!=" and "<>";
                // "=<" becomes two tokens and fails later.
                if (i < s.size() && (s[i] == u'=' || (c == u'<' && s[i] == u'>'))) t.texto += s[i++];
                if (t.texto == u"!") falha(QStringLiteral("operador '!' inválido na posição %1").arg(t.posicao));
            } else if (c == u'-' || c == u'+') {
                t.tipo = Tk::Menos;
                t.texto = c;
                ++i;
            } else {
                falha(QStringLiteral("caractere '%1' inesperado na posição %2").arg(c).arg(t.posicao));
            }
            m_tokens.push_back(t);
        }
        // The Fim sentinel sits one past the end, so atual() never reads past the vector and
        // messages can point to "fim do texto".
        Token fim;
        fim.posicao = int(s.size() + 1);
        fim.texto = QStringLiteral("fim do texto");
        m_tokens.push_back(fim);
    }

    const Token& atual() const { return m_tokens[m_pos]; }
    bool palavra(const char* p) const {
        return atual().tipo == Tk::Nome && !atual().citado && atual().texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }

    // Returns the index of the node just appended, which the caller links as a child.
    int novo(No no) {
        m_saida->nos.push_back(std::move(no));
        return int(m_saida->nos.size() - 1);
    }

    // Precedence runs or < and < not < primary, each binary operator folding to the left: "A=1 or
    // B=2 or C=3" becomes Ou(Ou(A,B),C).
    int ou() {
        int esq = e();
        while (palavra("or")) {
            ++m_pos;
            No no;
            no.tipo = No::Ou;
            no.esq = esq;
            no.dir = e();
            esq = novo(std::move(no));
        }
        return esq;
    }

    int e() {
        int esq = nao();
        while (palavra("and")) {
            ++m_pos;
            No no;
            no.tipo = No::E;
            no.esq = esq;
            no.dir = nao();
            esq = novo(std::move(no));
        }
        return esq;
    }

    // Recursion lets "not not X" nest two Nao nodes.
    int nao() {
        if (palavra("not")) {
            ++m_pos;
            No no;
            no.tipo = No::Nao;
            no.esq = nao();
            return novo(std::move(no));
        }
        return primario();
    }

    // A parenthesized group restarts at ou, so any expression may appear inside.
    int primario() {
        if (atual().tipo == Tk::AbreP) {
            ++m_pos;
            const int dentro = ou();
            if (atual().tipo != Tk::FechaP)
                falha(QStringLiteral("esperado ')' na posição %1").arg(atual().posicao));
            ++m_pos;
            return dentro;
        }
        return comparacao();
    }

    // A side of a comparison, as read: a field or a literal.
    struct Lado {
        int coluna = -1;
        QVariant valor;  // QString for a text, qint64 or double for a number, bool
        bool texto = false, nulo = false;
        QString origem;
    };

    Lado lado() {
        const Token t = atual();
        Lado l;
        l.origem = t.texto;
        if (t.tipo == Tk::Texto) {
            l.valor = t.texto;
            l.texto = true;
        } else if (t.tipo == Tk::Numero || t.tipo == Tk::Menos) {
            QString numero;
            if (t.tipo == Tk::Menos) {
                ++m_pos;
                if (atual().tipo != Tk::Numero)
                    falha(QStringLiteral("número esperado na posição %1").arg(atual().posicao));
                if (t.texto == u"-") numero = QStringLiteral("-");
            }
            numero += atual().texto;
            l.origem = numero;
            bool ok = false;
            const qint64 i = numero.contains(u'.') ? 0 : numero.toLongLong(&ok);
            if (ok)
                l.valor = i;
            else
                l.valor = numero.toDouble();
        } else if (t.tipo == Tk::Nome && !t.citado && (palavra("true") || palavra("false"))) {
            // Unquoted true and false become bool literals; quoted ones stay text.
            l.valor = palavra("true");
        } else if (t.tipo == Tk::Nome && !t.citado && palavra("null")) {
            l.nulo = true;
        } else if (t.tipo == Tk::Nome) {
            // An unknown field fails here at compile time, not on each row.
            l.coluna = m_tabela.indiceCampo(t.texto);
            if (l.coluna < 0) falha(QStringLiteral("campo '%1' não encontrado").arg(t.texto));
        } else {
            falha(QStringLiteral("campo ou valor esperado na posição %1 (encontrado '%2')").arg(t.posicao).arg(t.texto));
        }
        ++m_pos;
        return l;
    }

    // Field types not listed compare as text.
    static Dominio DominioDe(TipoCampo tipo) {
        switch (tipo) {
        case TipoCampo::Inteiro: case TipoCampo::Decimal: case TipoCampo::Real: return Dominio::Numero;
        case TipoCampo::Data: return Dominio::Data;
        case TipoCampo::Hora: return Dominio::Hora;
        case TipoCampo::DataHora: return Dominio::DataHora;
        case TipoCampo::Logico: return Dominio::Logico;
        default: return Dominio::Texto;
        }
    }

    Dominio dominioDoLado(const Lado& l) const {
        if (l.coluna >= 0) return DominioDe(m_tabela.campos().at(l.coluna).tipo);
        if (l.texto) return Dominio::Texto;
        return l.valor.typeId() == QMetaType::Bool ? Dominio::Logico : Dominio::Numero;
    }

    // The domain both sides are compared in: a quoted text takes the type
    // of the field on the other side; a number makes a text field numeric.
    Dominio resolve(const Lado& a, const Lado& b) const {
        const Dominio da = dominioDoLado(a), db = dominioDoLado(b);
        if (a.texto && b.coluna >= 0) return db;
        if (b.texto && a.coluna >= 0) return da;
        if (da == db) return da;
        if ((da == Dominio::Data && db == Dominio::DataHora) || (da == Dominio::DataHora && db == Dominio::Data))
            return Dominio::DataHora;
        auto simples = [](Dominio d) { return d == Dominio::Numero || d == Dominio::Texto || d == Dominio::Logico; };
        if (simples(da) && simples(db)) return (da == Dominio::Numero || db == Dominio::Numero) ? Dominio::Numero : Dominio::Texto;
        return Dominio::Texto;
    }

    // Fields carry only their index and whether they are Inteiro; constants are converted here
    // once, so a literal unfit for the domain fails at compile time rather than per row.
    Operando operando(const Lado& l, Dominio d) const {
        Operando o;
        o.coluna = l.coluna;
        if (l.coluna >= 0) {
            o.inteiro = m_tabela.campos().at(l.coluna).tipo == TipoCampo::Inteiro;
            return o;
        }
        o.textoLiteral = l.texto;
        auto invalido = [&]() {
            falha(QStringLiteral("o valor '%1' não serve para a comparação").arg(l.origem));
        };
        switch (d) {
        case Dominio::Texto:
            // A bool in the text domain compares as the text "True" or "False".
            o.constante = l.valor.typeId() == QMetaType::Bool ? QVariant(l.valor.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                                              : QVariant(l.valor.toString());
            break;
        case Dominio::Numero:
            // A quoted number becomes an exact integer when it reads as one after trimming ('12'
            // gives 12); otherwise LeReal decides, and an unreadable text fails.
            if (l.texto) {
                qint64 i = 0;
                double r = 0;
                bool ok = false;
                const QString s = l.valor.toString().trimmed();
                i = s.toLongLong(&ok);
                if (ok) {
                    o.constante = i;
                    o.inteiro = true;
                } else if (LeReal(s, r)) {
                    o.constante = r;
                } else {
                    invalido();
                }
            } else if (l.valor.typeId() == QMetaType::Bool) {
                o.constante = qint64(l.valor.toBool() ? 1 : 0);
                o.inteiro = true;
            } else {
                o.constante = l.valor;
                o.inteiro = l.valor.typeId() == QMetaType::LongLong;
            }
            break;
        // Only text literals can become dates: a text that is not a date is tried as a date-time
        // and keeps its date part.
        case Dominio::Data: {
            const QDate dt = l.texto ? LeData(l.valor.toString()) : QDate();
            const QDateTime dh = l.texto && !dt.isValid() ? LeDataHora(l.valor.toString()) : QDateTime();
            if (!dt.isValid() && !dh.isValid()) invalido();
            o.constante = dt.isValid() ? dt : dh.date();
            break;
        }
        case Dominio::Hora: {
            const QTime h = l.texto ? LeHora(l.valor.toString()) : QTime();
            if (!h.isValid()) invalido();
            o.constante = h;
            break;
        }
        case Dominio::DataHora: {
            const QDateTime dh = l.texto ? LeDataHora(l.valor.toString()) : QDateTime();
            if (!dh.isValid()) invalido();
            o.constante = dh;
            break;
        }
        // Text literals accept true, false, 1 or 0, case ignored after trimming; a number is true
        // when not zero.
        case Dominio::Logico:
            if (l.texto) {
                const QString s = l.valor.toString().trimmed();
                if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"1")
                    o.constante = true;
                else if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s == u"0")
                    o.constante = false;
                else
                    invalido();
            } else {
                o.constante = l.valor.typeId() == QMetaType::Bool ? l.valor.toBool() : l.valor.toDouble() != 0;
            }
            break;
        }
        return o;
    }

    // Only a field can be tested for null: "5 is null" fails. The negated form wraps the Nulo node
    // in a Nao.
    int nulo(const Lado& l, bool negado) {
        if (l.coluna < 0) falha(QStringLiteral("'%1' não é um campo").arg(l.origem));
        No no;
        no.tipo = No::Nulo;
        no.a.coluna = l.coluna;
        const int n = novo(std::move(no));
        if (!negado) return n;
        No nao;
        nao.tipo = No::Nao;
        nao.esq = n;
        return novo(std::move(nao));
    }

    // The forms are tried in order: IS [NOT] NULL, then [NOT] LIKE, then an operator comparison.
    int comparacao() {
        const Lado a = lado();
        if (palavra("is")) {
            ++m_pos;
            const bool negado = palavra("not");
            if (negado) ++m_pos;
            if (!palavra("null")) falha(QStringLiteral("esperado NULL na posição %1").arg(atual().posicao));
            ++m_pos;
            return nulo(a, negado);
        }
        bool negado = false;
        // A NOT after the first operand must be followed by LIKE; "A not = 1" fails.
        if (palavra("not")) {
            negado = true;
            ++m_pos;
            if (!palavra("like")) falha(QStringLiteral("esperado LIKE na posição %1").arg(atual().posicao));
        }
        if (palavra("like")) {
            ++m_pos;
            const Lado b = lado();
            // The pattern must be a quoted text; the left side is taken in the text domain, so a
            // number field is matched through its display text.
            if (!b.texto) falha(QStringLiteral("LIKE pede um texto entre aspas"));
            No no;
            no.tipo = No::Como;
            no.a = operando(a, Dominio::Texto);
            no.b.constante = b.valor;
            const int n = novo(std::move(no));
            if (!negado) return n;
            No nao;
            nao.tipo = No::Nao;
            nao.esq = n;
            return novo(std::move(nao));
        }
        if (atual().tipo != Tk::Operador)
            falha(QStringLiteral("operador esperado após '%1' (posição %2)").arg(a.origem).arg(atual().posicao));
        const QString op = atual().texto;
        ++m_pos;
        const Lado b = lado();
        Op o = Op::Igual;
        if (op == u"=" || op == u"==") o = Op::Igual;
        else if (op == u"<>" || op == u"!=") o = Op::Diferente;
        else if (op == u"<") o = Op::Menor;
        else if (op == u">") o = Op::Maior;
        else if (op == u"<=") o = Op::MenorIgual;
        else if (op == u">=") o = Op::MaiorIgual;
        else falha(QStringLiteral("operador '%1' desconhecido").arg(op));
        // "campo = null" reads as "campo is null"
        if (a.nulo || b.nulo) {
            if (o != Op::Igual && o != Op::Diferente) falha(QStringLiteral("NULL só se compara com = ou <>"));
            return nulo(a.nulo ? b : a, o == Op::Diferente);
        }
        No no;
        no.tipo = No::Compara;
        no.op = o;
        // The domain is fixed before either operand is built, because operando converts constants
        // into it.
        no.dominio = resolve(a, b);
        no.a = operando(a, no.dominio);
        no.b = operando(b, no.dominio);
        return novo(std::move(no));
    }

    const QString& m_expr;
    const Tabela& m_tabela;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    ExpressaoFiltro* m_saida = nullptr;
};

// ---- evaluation ----

struct Avaliador {
    const ExpressaoFiltro& e;
    const Tabela& t;
    int linha;

    QVariant valorDe(const Operando& o) const { return o.coluna >= 0 ? t.valor(linha, o.coluna) : o.constante; }

    // Only == and < are needed from T: Maior is y < x, MenorIgual is !(y < x).
    template <typename T>
    static bool aplica(Op op, const T& x, const T& y) {
        switch (op) {
        case Op::Igual: return x == y;
        case Op::Diferente: return !(x == y);
        case Op::Menor: return x < y;
        case Op::Maior: return y < x;
        case Op::MenorIgual: return !(y < x);
        case Op::MaiorIgual: return !(x < y);
        }
        return false;
    }

    // A null field value returns false, which makes the whole numeric comparison false, <>
    // included. Constants always succeed.
    bool numero(const Operando& o, double& d, qint64& i, bool& inteiro) const {
        if (o.coluna < 0) {
            inteiro = o.inteiro;
            if (inteiro) i = o.constante.toLongLong();
            d = o.constante.toDouble();
            return true;
        }
        const QVariant v = t.valor(linha, o.coluna);
        if (!v.isValid()) return false;
        const DefCampo& def = t.campos().at(o.coluna);
        inteiro = def.tipo == TipoCampo::Inteiro;
        if (inteiro) i = v.toLongLong();
        return ComoNumero(v, def, d);
    }

    // Text fields give their raw text and null becomes empty; other fields compare by their
    // display text.
    QString texto(const Operando& o) const {
        if (o.coluna < 0) return o.constante.toString();
        const QVariant v = t.valor(linha, o.coluna);
        const DefCampo& def = t.campos().at(o.coluna);
        if (EhTexto(def.tipo)) return v.isValid() ? Texto(v) : QString();
        return TextoExibicao(v, def);
    }

    // Constants were converted at compile time and pass through; a field whose value cannot be
    // read in the domain gives an invalid QVariant, which makes the comparison false.
    QVariant comoDominio(const Operando& o, Dominio d) const {
        const QVariant v = valorDe(o);
        if (!v.isValid() || o.coluna < 0) return v;
        const TipoCampo tipo = t.campos().at(o.coluna).tipo;
        const bool txt = EhTexto(tipo);
        switch (d) {
        case Dominio::Data:
            if (tipo == TipoCampo::Data) return v;
            if (tipo == TipoCampo::DataHora) return v.toDateTime().date();
            if (txt) {
                const QDate dt = LeData(Texto(v));
                return dt.isValid() ? QVariant(dt) : QVariant();
            }
            return {};
        case Dominio::Hora:
            if (tipo == TipoCampo::Hora) return v;
            if (tipo == TipoCampo::DataHora) return v.toDateTime().time();
            if (txt) {
                const QTime h = LeHora(Texto(v));
                return h.isValid() ? QVariant(h) : QVariant();
            }
            return {};
        case Dominio::DataHora:
            if (tipo == TipoCampo::DataHora) return v;
            if (tipo == TipoCampo::Data) return QDateTime(v.toDate(), QTime(0, 0));
            if (txt) {
                const QDateTime dh = LeDataHora(Texto(v));
                return dh.isValid() ? QVariant(dh) : QVariant();
            }
            return {};
        case Dominio::Logico:
            if (tipo == TipoCampo::Logico) return v;
            return {};
        default:
            return v;
        }
    }

    bool compara(const No& n) const {
        switch (n.dominio) {
        case Dominio::Texto: {
            // a missing text equals an empty one
            const Qt::CaseSensitivity cs = t.filtroSemCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // ComparaTextos returns a sign, compared with 0 through aplica; case follows the
            // table's filtroSemCaixa.
            const int c = ComparaTextos(texto(n.a), texto(n.b), cs);
            return aplica(n.op, c, 0);
        }
        case Dominio::Numero: {
            double da = 0, db = 0;
            qint64 ia = 0, ib = 0;
            bool inta = false, intb = false;
            if (!numero(n.a, da, ia, inta) || !numero(n.b, db, ib, intb)) return false;
            // Both sides whole numbers compare exactly; otherwise doubles: an Inteiro field
            // holding 3 against 3.5 compares 3.0 < 3.5.
            if (inta && intb) return aplica(n.op, ia, ib);
            return aplica(n.op, da, db);
        }
        case Dominio::Data: {
            const QVariant a = comoDominio(n.a, n.dominio), b = comoDominio(n.b, n.dominio);
            if (!a.isValid() || !b.isValid()) return false;
            // Dates compare as Julian day numbers and times as milliseconds since midnight.
            return aplica(n.op, a.toDate().toJulianDay(), b.toDate().toJulianDay());
        }
        case Dominio::Hora: {
            const QVariant a = comoDominio(n.a, n.dominio), b = comoDominio(n.b, n.dominio);
            if (!a.isValid() || !b.isValid()) return false;
            return aplica(n.op, a.toTime().msecsSinceStartOfDay(), b.toTime().msecsSinceStartOfDay());
        }
        case Dominio::DataHora: {
            const QVariant a = comoDominio(n.a, n.dominio), b = comoDominio(n.b, n.dominio);
            if (!a.isValid() || !b.isValid()) return false;
            const int c = ComparaValores(a, b, TipoCampo::DataHora);
            return aplica(n.op, c, 0);
        }
        case Dominio::Logico: {
            const QVariant a = comoDominio(n.a, n.dominio), b = comoDominio(n.b, n.dominio);
            if (!a.isValid() || !b.isValid()) return false;
            // Bools are compared as ints, so false < true.
            return aplica(n.op, int(a.toBool()), int(b.toBool()));
        }
        }
        return false;
    }

    // SQL LIKE: % any run of characters, _ one character.
    static bool casa(QStringView s, QStringView p, bool semCaixa) {
        // Matching keeps the last '%' seen and, on a mismatch, lets it swallow one more character.
        // For "abc" against "a%c": 'a' matches, '%' records j=1, i=1, 'c' fails on 'b', retry from
        // i=2, 'c' matches, pattern ends: true. There is no escape for % or _.
        auto igual = [semCaixa](QChar a, QChar b) {
            return semCaixa ? a.toCaseFolded() == b.toCaseFolded() : a == b;
        };
        qsizetype i = 0, j = 0, estrela = -1, volta = 0;
        while (i < s.size()) {
            if (j < p.size() && p[j] == u'%') {
                estrela = j++;
                volta = i;
            } else if (j < p.size() && (p[j] == u'_' || igual(p[j], s[i]))) {
                ++i;
                ++j;
            } else if (estrela >= 0) {
                j = estrela + 1;
                i = ++volta;
            } else {
                return false;
            }
        }
        while (j < p.size() && p[j] == u'%') ++j;
        return j == p.size();
    }

    bool avalia(int indice) const {
        const No& n = e.nos[size_t(indice)];
        switch (n.tipo) {
        // && and || short-circuit, so the right child is not evaluated when the left decides.
        case No::E: return avalia(n.esq) && avalia(n.dir);
        case No::Ou: return avalia(n.esq) || avalia(n.dir);
        case No::Nao: return !avalia(n.esq);
        case No::Nulo: return !t.valor(linha, n.a.coluna).isValid();
        case No::Como: {
            // A null field never matches LIKE, not even "%"; wrapped in NOT LIKE it therefore
            // gives true.
            if (n.a.coluna >= 0 && !t.valor(linha, n.a.coluna).isValid()) return false;
            const QString s = texto(n.a);
            return casa(SemBrancosFinais(s), Texto(n.b.constante), t.filtroSemCaixa);
        }
        case No::Compara: return compara(n);
        }
        return false;
    }
};

}  // namespace

std::shared_ptr<ExpressaoFiltro> CompilaFiltro(const QString& expressao, const Tabela& tabela) {
    // Callers get an empty pointer for blank text and must not pass it to AvaliaFiltro, which
    // takes a reference.
    if (expressao.trimmed().isEmpty()) return {};
    return Leitor(expressao, tabela).compila();
}

bool AvaliaFiltro(const ExpressaoFiltro& expressao, const Tabela& tabela, int linha) {
    // An expression with no root accepts every row.
    if (expressao.raiz < 0) return true;
    return Avaliador{expressao, tabela, linha}.avalia(expressao.raiz);
}
