/*
 * Checks a remittance's files against consistency rules as they are read, and gathers the breaks
 * found. VerificadorConsistencia needs inicioArquivo, any number of pedaco calls and fimArquivo
 * for each file, then conclui once. A file is split into lines only when a rule or the IDE file
 * needs it, and each line goes only to the rules that asked for that file. Rules report through
 * quebra or advertencia, re-read lines of the open file through linhasDoArquivo, and fetch files
 * of earlier months from the history through anterior. Three rules are declared: repeated
 * identical lines, repeated keys within a record type, and parent amounts that must equal their
 * children's sum.
 */
#include "engine/Consistencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/Historico.h"
#include "engine/ListasArquivos.h"
#include "engine/VerificaLayout.h"
#include "foundation/Ansi.h"
#include "foundation/Erros.h"

// ------------------------------------------------------------ lines

QByteArrayView LinhaLida::campo(const char* rotulo) const {
    // Returns an empty view when the line matched no record, when the label is not declared, or
    // when the line has fewer fields than that label's position.
    if (!registro) return {};
    const Registro& r = *registro->campos;
    for (size_t i = 0; i < r.size() && qsizetype(i) < campos.size(); ++i)
        if (std::strcmp(r[i].rotulo, rotulo) == 0) return campos.at(qsizetype(i));
    return {};
}

bool LinhaLida::eh(const char* codigoArquivo, const char* codigoRegistro) const {
    return arquivo == QLatin1String(codigoArquivo) && tipo == QByteArrayView(codigoRegistro);
}

// Fills `l` in place, so one LinhaLida can be reused line after line. Returns false when there is
// no layout or no record code matches; `tipo` then stays the first field and there is no record. A
// record type without a code matches any line.
bool LeLinha(const LayoutArquivo* layout, QByteArrayView texto, LinhaLida& l) {
    l.texto = texto;
    l.campos.clear();
    l.registro = nullptr;
    DivideCampos(texto, l.campos);
    l.tipo = l.campos.first();
    if (!layout) return false;
    const TipoRegistro* achado = nullptr;
    qsizetype campos = 0;
    for (const TipoRegistro& t : layout->registros) {
        if (*t.codigo && l.tipo != QByteArrayView(t.codigo)) continue;
        FormaLinha forma = t.forma;
        // Formatted lines count one piece fewer than they split into; junction lines count every
        // piece. The first candidate is kept as a fallback, and one whose field count equals n
        // replaces it and ends the search. Example: with two records coded "10" of three and four
        // fields, a formatted line of five pieces gives n 4 and picks the second.
        if (forma == FormaLinha::DoArquivo) forma = layout->juncao ? FormaLinha::Juncao : FormaLinha::Formatada;
        const qsizetype n = l.campos.size() - (forma == FormaLinha::Juncao ? 0 : 1);
        if (!achado || n == qsizetype(t.campos->size())) {
            achado = &t;
            campos = n;
        }
        if (n == qsizetype(t.campos->size())) break;
    }
    // Without an exact count the fallback is still used. Keeping n pieces only drops a formatted
    // line's last piece. For a record without a code, `tipo` is cleared.
    if (!achado) return false;
    if (!*achado->codigo) l.tipo = {};
    l.registro = achado;
    l.campos.resize(std::max<qsizetype>(0, campos));
    return true;
}

// Reads an amount with a decimal comma as a count of ten-thousandths. For "-12,5" the whole part
// is 12 and the fraction 5 is padded to 5000, giving -125000. A lone "," gives 0. There is no
// value for empty text, a lone "-", any other character, more than four decimals, or a whole part
// that has passed 10^14.
std::optional<qint64> ValorDoCampo(QByteArrayView t) {
    t = t.trimmed();
    bool negativo = false;
    if (t.startsWith('-')) {
        negativo = true;
        t = t.sliced(1);
    }
    if (t.isEmpty()) return std::nullopt;
    qint64 inteiro = 0;
    qsizetype i = 0;
    for (; i < t.size() && t[i] != ','; ++i) {
        if (t[i] < '0' || t[i] > '9' || inteiro > 100000000000000LL) return std::nullopt;
        inteiro = inteiro * 10 + (t[i] - '0');
    }
    qint64 fracao = 0;
    int casas = 0;
    if (i < t.size()) {
        for (++i; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9' || casas == 4) return std::nullopt;
            fracao = fracao * 10 + (t[i] - '0');
            ++casas;
        }
    }
    for (; casas < 4; ++casas) fracao *= 10;
    const qint64 v = inteiro * 10000 + fracao;
    return negativo ? -v : v;
}

QString TextoValor(qint64 valor) {
    // cents, rounded half away from zero, shown as the clerk reads money
    const qint64 centavos = (valor >= 0 ? valor + 50 : valor - 50) / 100;
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString t = br.toString(double(centavos) / 100.0, 'f', 2);
    return t;
}

QString TextoCampo(QByteArrayView bytes) { return DeAnsi(bytes.data(), bytes.size()).trimmed(); }

// ------------------------------------------------------------ the checker

VerificadorConsistencia::VerificadorConsistencia(ContextoConsistencia contexto, const std::vector<RegraDeclarada>& regras)
    : m_contexto(std::move(contexto)) {
    // Each checker makes its own rule instances and owns them. Each rule gets a pointer back to
    // the checker, which it uses to report and to re-read lines.
    for (const RegraDeclarada& r : regras) {
        m_regras.push_back(r.cria());
        m_regras.back()->v = this;
    }
}

VerificadorConsistencia::~VerificadorConsistencia() = default;

void ParaCadaLinha(QByteArrayView dados, const std::function<void(int, QByteArrayView)>& fazer) {
    DivisorLinhas divisor;
    const auto linha = [&](int numero, QByteArrayView texto, bool) { fazer(numero, SemCR(texto)); };
    divisor.pedaco(dados, linha);
    divisor.fim(linha);
}

void VerificadorConsistencia::arquivo(const QString& nome, QByteArrayView dados) {
    // The re-reading replays the same buffer, so `dados` must stay valid while the file is open;
    // this call covers that span.
    inicioArquivo(nome, [dados](const std::function<void(QByteArrayView)>& pedaco) { pedaco(dados); });
    pedaco(dados);
    fimArquivo();
}

void VerificadorConsistencia::inicioArquivo(const QString& nome, Releitura releitura) {
    // The reading state lasts until fimArquivo, and the code taken from the name picks the layout
    // and the interested rules. IDE is always split into fields so the remittance's identity can
    // be read; other files are split only when an interested rule uses fields. `releitura` must
    // replay the file's bytes from the start.
    Leitura& l = m_leitura.emplace();
    l.codigo = CodigoDoArquivo(nome);
    l.layout = LayoutDeclarado(m_contexto.tipo, l.codigo);
    l.campos = l.codigo == QLatin1String("IDE");
    for (auto& r : m_regras) {
        if (!r->interessa(l.codigo, l.layout)) continue;
        l.interessadas.push_back(r.get());
        l.campos = l.campos || r->usaCampos();
    }
    l.le = l.campos || !l.interessadas.empty();
    l.releitura = std::move(releitura);
    l.linha.arquivo = l.codigo;
    for (RegraConsistencia* r : l.interessadas) r->inicioArquivo(l.codigo);
}

void VerificadorConsistencia::pedaco(QByteArrayView bytes) {
    // a file no rule reads is not split into lines at all
    if (!m_leitura->le) return;
    m_leitura->divisor.pedaco(bytes, [this](int numero, QByteArrayView texto, bool) { linha(numero, texto); });
}

void VerificadorConsistencia::fimArquivo() {
    Leitura& l = *m_leitura;
    // The last line is flushed before the rules hear of the file's end, so every line reaches them
    // first. m_lidos gives conclui its file order. Dropping the state makes linhasDoArquivo return
    // nothing from then on.
    if (l.le) l.divisor.fim([this](int numero, QByteArrayView texto, bool) { linha(numero, texto); });
    for (RegraConsistencia* r : l.interessadas) r->fimArquivo(l.codigo);
    m_lidos.append(l.codigo);
    m_leitura.reset();
}

void VerificadorConsistencia::linha(int numero, QByteArrayView texto) {
    Leitura& leitura = *m_leitura;
    texto = SemCR(texto);
    if (texto == QByteArrayView("99;")) return;
    LinhaLida& l = leitura.linha;
    l.numero = numero;
    if (leitura.campos) {
        LeLinha(leitura.layout, texto, l);
    } else {
        l.texto = texto;
        l.registro = nullptr;
        l.campos.clear();
    }
    // The values are read only from IDE's first line, and only when it matched a record. Values
    // already filled in are kept, and the month is read only for monthly remittances.
    if (leitura.codigo == QLatin1String("IDE") && l.registro && numero == 1) {
        // the remittance names itself: the cross-month rules need it
        auto preenche = [&](QString& alvo, const char* rotulo) {
            if (alvo.isEmpty()) alvo = TextoCampo(l.campo(rotulo));
        };
        preenche(m_contexto.municipio, "codMunicipio");
        preenche(m_contexto.orgao, "codOrgao");
        preenche(m_contexto.exercicio, "exercicioReferencia");
        if (m_contexto.tipo == TipoGeracao::Mensal) preenche(m_contexto.mes, "mesReferencia");
    }
    for (RegraConsistencia* r : leitura.interessadas) r->linha(l);
}

// Reads the open file again through its releitura, counting line numbers the same way as the first
// pass, and copies the wanted lines. The result is empty when no numbers are asked for or no file
// is open.
QHash<int, QByteArray> VerificadorConsistencia::linhasDoArquivo(const QSet<int>& numeros) const {
    QHash<int, QByteArray> r;
    if (numeros.isEmpty() || !m_leitura) return r;
    DivisorLinhas divisor;
    const auto guarda = [&](int numero, QByteArrayView texto, bool) {
        if (numeros.contains(numero)) r.insert(numero, SemCR(texto).toByteArray());
    };
    m_leitura->releitura([&](QByteArrayView pedaco) { divisor.pedaco(pedaco, guarda); });
    divisor.fim(guarda);
    return r;
}

QList<QuebraConsistencia> VerificadorConsistencia::conclui() {
    for (auto& r : m_regras) r->fim();
    // by file in reading order, then line; a rule's own order otherwise
    std::stable_sort(m_quebras.begin(), m_quebras.end(), [this](const QuebraConsistencia& a, const QuebraConsistencia& b) {
        const qsizetype ia = m_lidos.indexOf(a.arquivo), ib = m_lidos.indexOf(b.arquivo);
        if (ia != ib) return ia < ib;
        return a.linha < b.linha;
    });
    return m_quebras;
}

void VerificadorConsistencia::quebra(QuebraConsistencia q) { m_quebras.append(std::move(q)); }

void VerificadorConsistencia::advertencia(const QString& arquivo, const QString& campo, const QString& texto) {
    for (const QuebraConsistencia& q : std::as_const(m_quebras))
        if (q.advertencia && q.descricao == texto) return;
    m_quebras.append({arquivo, 0, campo, texto,
                      QStringLiteral("GUARDE NO HISTÓRICO A REMESSA DESSE MÊS (GERE O MÊS DE NOVO) PARA QUE A "
                                     "CONFERÊNCIA ENTRE OS MESES SEJA FEITA."),
                      true});
}

const QByteArray* VerificadorConsistencia::anterior(const QString& mes, const QString& codigo, const QString& arquivoQuePede) {
    // Returns null when there is no history source, or for a month already found missing or
    // unreadable, so each month is tried and reported at most once. Fetched files are cached under
    // "mes/codigo", and the returned pointer points into that cache.
    if (!m_contexto.anteriores || m_mesesAusentes.contains(mes)) return nullptr;
    const QString chave = mes + QLatin1Char('/') + codigo;
    auto it = m_anteriores.find(chave);
    if (it == m_anteriores.end()) {
        std::optional<QByteArray> dados;
        try {
            dados = m_contexto.anteriores->arquivo(m_contexto.municipio, m_contexto.orgao, m_contexto.exercicio, mes, codigo);
        } catch (const Erro& e) {
            advertencia(arquivoQuePede, QStringLiteral("HISTÓRICO"),
                        QStringLiteral("A REMESSA DO MÊS %1/%2 GUARDADA NO HISTÓRICO NÃO PÔDE SER LIDA (%3): "
                                       "A CONFERÊNCIA COM ELA NÃO FOI FEITA.")
                            .arg(mes, m_contexto.exercicio, e.texto()));
            m_mesesAusentes.append(mes);
            return nullptr;
        }
        // A month missing from the history becomes a break flagged true, like a warning, advising
        // that month be generated here.
        if (!dados) {
            m_mesesAusentes.append(mes);
            m_quebras.append({arquivoQuePede, 0, QStringLiteral("HISTÓRICO"),
                              QStringLiteral("A REMESSA DO MÊS %1/%2 NÃO ESTÁ NO HISTÓRICO: OS SALDOS INICIAIS E OS "
                                             "CADASTROS DE PESSOAS NÃO FORAM CONFERIDOS COM ELA.")
                                  .arg(mes, m_contexto.exercicio),
                              QStringLiteral("GERE A REMESSA DO MÊS %1 NESTA INSTALAÇÃO (ELA FICA GUARDADA NO "
                                             "HISTÓRICO) E GERE ESTE MÊS DE NOVO.")
                                  .arg(mes),
                              true});
            return nullptr;
        }
        it = m_anteriores.insert(chave, std::move(dados));
    }
    return &*it.value();
}

// ------------------------------------------------------------ history

namespace {

QString nomeRemessaMensal(const QString& municipio, const QString& orgao, const QString& mes, const QString& exercicio) {
    return QStringLiteral("AM_%1_%2_%3_%4").arg(municipio, orgao, mes, exercicio);
}

}  // namespace

std::optional<QByteArray> RemessasDoHistorico::arquivo(const QString& municipio, const QString& orgao,
                                                       const QString& exercicio, const QString& mes,
                                                       const QString& codigo) {
    // Picks, among that month's monthly manifests, the one whose remittance name and exercise
    // match and that was generated last. Names compare without ".zip" and without regard to case.
    // On equal times the later one listed wins.
    const QString nome = nomeRemessaMensal(municipio, orgao, mes, exercicio);
    std::optional<Manifesto> ultima;
    for (const Manifesto& m : ListaHistorico(TipoGeracao::Mensal, mes)) {
        QString remessa = m.remessa;
        if (remessa.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) remessa.chop(4);
        if (remessa.compare(nome, Qt::CaseInsensitive) != 0 || m.exercicio != exercicio) continue;
        if (!ultima || ultima->geradaEm <= m.geradaEm) ultima = m;
    }
    if (!ultima) return std::nullopt;
    QByteArray dados;
    bool achou = false;
    // The name callback resets `achou` for each entry, so only pieces of the entry whose code
    // matches are appended. A stored remittance without that file gives an empty array, not
    // nullopt.
    PercorreCsvDoZip(
        ultima->caminhoZip, [&](const QString& n) { achou = CodigoDoArquivo(n) == codigo; },
        [&](QByteArrayView pedaco) {
            if (achou) dados.append(pedaco);
        });
    return dados;
}

// Returns each line with the given record code, with its number and the named fields' bytes in the
// order of `rotulos`. An undeclared label gives an empty field, and lines that match no record are
// skipped.
QList<LinhaAnterior> LinhasDoRegistro(TipoGeracao tipo, const QString& codigoArquivo, const char* codigoRegistro,
                                      const QByteArray& dados, const QList<const char*>& rotulos) {
    QList<LinhaAnterior> r;
    const LayoutArquivo* layout = LayoutDeclarado(tipo, codigoArquivo);
    LinhaLida l;
    l.arquivo = codigoArquivo;
    ParaCadaLinha(dados, [&](int numero, QByteArrayView texto) {
        if (!LeLinha(layout, texto, l) || l.tipo != QByteArrayView(codigoRegistro)) return;
        LinhaAnterior a{numero, {}};
        for (const char* rotulo : rotulos) a.campos.append(l.campo(rotulo).toByteArray());
        r.append(std::move(a));
    });
    return r;
}

// ------------------------------------------------------------ declared rules

namespace {

const QString kResolverPrograma = QStringLiteral(
    "FALHA DO PROGRAMA GERADOR: A MESMA LINHA FOI ESCRITA MAIS DE UMA VEZ E A REMESSA SERIA RECUSADA. "
    "COMUNIQUE O SUPORTE DO PROGRAMA ANTES DE ENVIAR A REMESSA.");
const QString kResolverChave = QStringLiteral(
    "O TCE RECUSA DOIS REGISTROS COM A MESMA IDENTIFICAÇÃO. CONFIRA NO MÓDULO DE ORIGEM OS DADOS DAS DUAS LINHAS "
    "(UM CADASTRO REPETIDO OU UM NÚMERO USADO DUAS VEZES); SE ESTIVEREM CERTOS, COMUNIQUE O SUPORTE DO PROGRAMA.");
const QString kResolverSoma = QStringLiteral(
    "O TCE RECUSA UM VALOR DIFERENTE DA SOMA DE SUAS PARTES. CONFIRA NO MÓDULO DE ORIGEM O VALOR E A SUA "
    "DISTRIBUIÇÃO (FONTES, DOCUMENTOS, RECEITAS); SE ESTIVEREM CERTOS, COMUNIQUE O SUPORTE DO PROGRAMA.");

quint64 hash64(QByteArrayView t) { return quint64(qHash(t, size_t(0x9e3779b97f4a7c15ULL))); }

// A line's hash and number: twelve bytes, a large file has a million.
#pragma pack(push, 4)
struct Vista {
    quint64 hash;
    int numero;
};
#pragma pack(pop)
// Packing to 4 removes the padding that would follow `numero` after an 8-byte-aligned quint64.
static_assert(sizeof(Vista) == 12);

// Items of a file (each with `hash` and `numero`) that repeat an earlier
// one: sorted by hash once; only the lines of hashes that repeat are read
// again, and compared with `iguais` (their texts); `repetida` gets the
// first earlier equal item and the repeat, with their texts.
template <class T, class Iguais, class Repetida>
void ParaCadaRepetida(const VerificadorConsistencia& v, std::vector<T>& itens, Iguais iguais, Repetida repetida) {
    // Sorting by hash and then by line puts equal hashes together with earlier lines first, so `p
    // < k` always means an earlier line.
    std::sort(itens.begin(), itens.end(),
              [](const T& a, const T& b) { return a.hash != b.hash ? a.hash < b.hash : a.numero < b.numero; });
    const auto fimDoGrupo = [&](size_t i) {
        size_t j = i + 1;
        while (j < itens.size() && itens[j].hash == itens[i].hash) ++j;
        return j;
    };
    // The first pass only collects lines from groups of two or more, so the file is read again
    // once and only for those. A file with no shared hash stops here.
    QSet<int> numeros;
    for (size_t i = 0; i < itens.size();) {
        const size_t j = fimDoGrupo(i);
        if (j - i > 1)
            for (size_t k = i; k < j; ++k) numeros.insert(itens[k].numero);
        i = j;
    }
    if (numeros.isEmpty()) return;
    const QHash<int, QByteArray> textos = v.linhasDoArquivo(numeros);
    for (size_t i = 0; i < itens.size();) {
        const size_t j = fimDoGrupo(i);
        for (size_t k = i + 1; k < j; ++k) {
            const QByteArray tk = textos.value(itens[k].numero);
            for (size_t p = i; p < k; ++p) {
                const QByteArray tp = textos.value(itens[p].numero);
                if (iguais(tp, tk)) {
                    repetida(itens[p], itens[k], tp, tk);
                    break;
                }
            }
        }
        i = j;
    }
}

// No identical line twice in a file. Each line's hash and number are kept,
// sorted once at the file's end: no allocation per line, and lines of one
// hash are read again and compared byte for byte before anything is said.
class LinhasRepetidas : public RegraConsistencia {
public:
    // Lines of files that only this rule reads are never split into fields.
    bool usaCampos() const override { return false; }
    void inicioArquivo(const QString&) override { m_linhas.clear(); }
    void linha(const LinhaLida& l) override { m_linhas.push_back({hash64(l.texto), l.numero}); }
    void fimArquivo(const QString& codigo) override {
        ParaCadaRepetida(*v, m_linhas, [](QByteArrayView a, QByteArrayView b) { return a == b; },
                         [&](const Vista& primeira, const Vista& outra, QByteArrayView, QByteArrayView) {
                             v->quebra({codigo, outra.numero, QStringLiteral("LINHA"),
                                        QStringLiteral("LINHA %1 IGUAL À LINHA %2 DO MESMO ARQUIVO").arg(outra.numero).arg(primeira.numero),
                                        kResolverPrograma});
                         });
        // a large file's room is not held while the next ones are read
        std::vector<Vista>().swap(m_linhas);
    }

private:
    std::vector<Vista> m_linhas;
};

// Example: " a, b,," gives a and b.
QStringList rotulos(const char* lista) {
    QStringList r;
    for (const QString& s : QString::fromLatin1(lista).split(QLatin1Char(','), Qt::SkipEmptyParts)) r << s.trimmed();
    return r;
}

// Positions of named fields in each declaration, found once.
class Posicoes {
public:
    explicit Posicoes(QStringList nomes = {}) : m_nomes(std::move(nomes)) {}
    const QStringList& nomes() const { return m_nomes; }
    // For each name, gives the index of the field with exactly that label, the last one if the
    // label repeats, or -1 if there is none. It is worked out once per record declaration and
    // cached by its address.
    const QVarLengthArray<int, 8>& em(const TipoRegistro* t) {
        auto it = m_cache.find(t);
        if (it != m_cache.end()) return it.value();
        QVarLengthArray<int, 8> p;
        for (const QString& n : m_nomes) {
            int achado = -1;
            for (size_t i = 0; i < t->campos->size(); ++i)
                if (n == QLatin1String((*t->campos)[i].rotulo)) achado = int(i);
            p.append(achado);
        }
        return m_cache.insert(t, p).value();
    }
    // The values of the fields of a line, joined (unit separator), after
    // `prefixo`, into `destino`, whose room is reused line after line.
    void valores(const LinhaLida& l, QByteArrayView prefixo, QByteArray& destino) {
        destino.clear();
        destino += prefixo;
        // Example: with prefix "10" and names a and b, a = " 7 " and b missing give "10\x1f7\x1f".
        for (int i : em(l.registro)) {
            destino += '\x1f';
            if (i >= 0 && i < l.campos.size()) destino += l.campos.at(i).trimmed();
        }
    }

private:
    QStringList m_nomes;
    QHash<const TipoRegistro*, QVarLengthArray<int, 8>> m_cache;
};

// No key twice within a record type of a file. An identical line is the
// other rule's. Keys are hashed as the lines come; only where two hash
// alike, at the file's end, are both keys read again from their lines and
// compared exactly, so a large file costs a hash and a view per line.
class ChavesRepetidas : public RegraConsistencia {
public:
    // Only files whose layout declares a key on some record type.
    bool interessa(const QString&, const LayoutArquivo* layout) const override {
        if (!layout) return false;
        for (const TipoRegistro& t : layout->registros)
            if (t.chave) return true;
        return false;
    }
    void inicioArquivo(const QString&) override { m_chaves.clear(); }
    void linha(const LinhaLida& l) override {
        // The record code prefixes the key, so the same values under two record types never
        // collide.
        if (!l.registro || !l.registro->chave) return;
        posicoes(l.registro).valores(l, l.tipo, m_buffer);
        m_chaves.push_back({hash64(m_buffer), l.numero});
    }
    void fimArquivo(const QString& codigo) override {
        // Candidate lines are parsed again with the file's layout to build exact keys into two
        // reused buffers, one for each side.
        const LayoutArquivo* layout = LayoutDeclarado(v->contexto().tipo, codigo);
        const auto chave = [&](QByteArrayView texto, QByteArray& destino) {
            LinhaLida l;
            LeLinha(layout, texto, l);
            posicoes(l.registro).valores(l, l.tipo, destino);
        };
        QByteArray outra;
        ParaCadaRepetida(*v, m_chaves,
                         [&](QByteArrayView a, QByteArrayView b) {
                             chave(a, m_buffer);
                             chave(b, outra);
                             return m_buffer == outra;
                         },
                         [&](const Vista& primeira, const Vista& repetida, QByteArrayView textoPrimeira,
                             QByteArrayView textoRepetida) {
                             // an identical line is reported by the rule of lines
                             if (textoPrimeira != textoRepetida) relata(codigo, primeira, repetida, textoRepetida);
                         });
        std::vector<Vista>().swap(m_chaves);
    }

private:
    Posicoes& posicoes(const TipoRegistro* t) {
        auto it = m_posicoes.find(t);
        // One Posicoes per keyed record type, built from its key labels on first use.
        if (it == m_posicoes.end()) it = m_posicoes.emplace(t, Posicoes(rotulos(t->chave))).first;
        return it->second;
    }
    // The repeated line is parsed again to show each key label with its value. The break's field
    // is the labels joined by commas.
    void relata(const QString& codigo, const Vista& primeira, const Vista& outra, QByteArrayView textoOutra) {
        LinhaLida l;
        l.arquivo = codigo;
        LeLinha(LayoutDeclarado(v->contexto().tipo, codigo), textoOutra, l);
        const Posicoes& p = posicoes(l.registro);
        QStringList partes;
        for (const QString& n : p.nomes()) partes << n + QLatin1Char(' ') + TextoCampo(l.campo(n.toLatin1().constData()));
        v->quebra({codigo, outra.numero, p.nomes().join(QLatin1Char(',')),
                   QStringLiteral("REGISTRO %1 COM %2 APARECE NAS LINHAS %3 E %4 COM DADOS DIFERENTES")
                       .arg(TextoCampo(l.tipo), partes.join(QStringLiteral(", ")))
                       .arg(primeira.numero)
                       .arg(outra.numero),
                   kResolverChave});
    }
    std::vector<Vista> m_chaves;
    QByteArray m_buffer;
    std::unordered_map<const TipoRegistro*, Posicoes> m_posicoes;
};

// Every parent's amount equals the sum of its children's.
class SomasDosFilhos : public RegraConsistencia {
public:
    bool interessa(const QString&, const LayoutArquivo* layout) const override { return layout && !layout->somas.empty(); }
    // One state is kept per declared sum. Without a link, children belong to the parent line
    // before them. With a link, a parent and its children share the link fields' values, wherever
    // they stand in the file.
    void inicioArquivo(const QString& codigo) override {
        m_somas.clear();
        const LayoutArquivo* layout = LayoutDeclarado(v->contexto().tipo, codigo);
        if (!layout) return;
        for (const SomaFilhos& s : layout->somas) {
            Estado e;
            e.soma = &s;
            e.ligado = s.ligacao != nullptr;
            if (e.ligado) e.ligacao = Posicoes(rotulos(s.ligacao));
            e.valorPai = Posicoes({QString::fromLatin1(s.valorPai)});
            e.valorFilho = Posicoes({QString::fromLatin1(s.valorFilho)});
            m_somas.push_back(std::move(e));
        }
    }
    void linha(const LinhaLida& l) override {
        if (!l.registro) return;
        for (Estado& e : m_somas) {
            const SomaFilhos& s = *e.soma;
            if (l.tipo == QByteArrayView(s.pai)) {
                // An unreadable amount counts as 0 and flags the parent, which confere then skips.
                const std::optional<qint64> valor = ValorDoCampo(campo(l, e.valorPai));
                const Pai pai{l.numero, valor.value_or(0), !valor.has_value(), {}};
                // A new parent closes and checks the one before it. Children before the first
                // parent are ignored because no parent is open.
                if (!e.ligado) {
                    fecha(e, l.arquivo);
                    e.aberto = pai;
                } else {
                    e.pais.push_back({numeroDaLigacao(e, l), pai});
                }
            } else if (l.tipo == QByteArrayView(s.filho)) {
                const std::optional<qint64> valor = ValorDoCampo(campo(l, e.valorFilho));
                if (!e.ligado) {
                    if (e.aberto) e.aberto->filhos.acrescenta(valor);
                } else {
                    // Each distinct link value gets a number, and children's sums are kept under
                    // that number; the list grows as new numbers appear.
                    const int i = numeroDaLigacao(e, l);
                    if (size_t(i) >= e.filhos.size()) e.filhos.resize(size_t(i) + 1);
                    e.filhos[size_t(i)].acrescenta(valor);
                }
            }
        }
    }
    void fimArquivo(const QString& codigo) override {
        for (Estado& e : m_somas) {
            fecha(e, codigo);
            // a parent whose link no child named sums nothing
            e.filhos.resize(size_t(e.ligacoes.total()));
            // Each linked parent takes the sum of its link's children, so two parents with the
            // same link get the same sum.
            for (auto& [ligacao, pai] : e.pais) {
                pai.filhos = e.filhos[size_t(ligacao)];
                confere(*e.soma, pai, codigo);
            }
        }
        m_somas.clear();
    }

private:
    struct Soma {
        qint64 soma = 0;
        int filhos = 0;
        bool ilegivel = false;  // an amount that is no amount: the layout check says so
        // An unreadable amount adds 0 but still counts as a child, and it marks the sum so that it
        // is not compared.
        void acrescenta(std::optional<qint64> valor) {
            soma += valor.value_or(0);
            ++filhos;
            if (!valor) ilegivel = true;
        }
    };
    struct Pai {
        int linha;
        qint64 valor;
        bool ilegivel;
        Soma filhos;
    };
    struct Estado {
        const SomaFilhos* soma = nullptr;
        bool ligado = false;
        // the values that link a child to its parent, each kept once
        Posicoes ligacao, valorPai, valorFilho;
        NumerosDosTextos ligacoes;
        std::optional<Pai> aberto;
        std::vector<std::pair<int, Pai>> pais;
        std::vector<Soma> filhos;  // by the number of their link
    };

    int numeroDaLigacao(Estado& e, const LinhaLida& l) {
        e.ligacao.valores(l, {}, m_buffer);
        return e.ligacoes.numero(m_buffer);
    }

    static QByteArrayView campo(const LinhaLida& l, Posicoes& p) {
        // An undeclared field gives an empty view, which ValorDoCampo reads as no amount.
        const int i = p.em(l.registro).first();
        return i >= 0 && i < l.campos.size() ? l.campos.at(i) : QByteArrayView();
    }

    void fecha(Estado& e, const QString& codigo) {
        if (e.aberto) confere(*e.soma, *e.aberto, codigo);
        e.aberto.reset();
    }
    void confere(const SomaFilhos& s, const Pai& p, const QString& codigo) {
        const Soma& f = p.filhos;
        // Nothing is reported for an unreadable amount on either side, or for a parent without
        // children when the sum applies only with children.
        if (p.ilegivel || f.ilegivel || (s.soComFilhos && f.filhos == 0)) return;
        // amounts are written with two decimals: compare cents
        if ((p.valor - f.soma) / 100 == 0) return;
        // Values are ten-thousandths and the division truncates toward zero, so gaps under 100
        // pass. For example, 12,50 against children summing to 12,4950 differ by 50 and pass,
        // while a one-cent gap of 100 is reported.
        v->quebra({codigo, p.linha, QString::fromLatin1(s.valorPai),
                   QStringLiteral("%1 %2 DIFERE DA SOMA DE %3 %4 %5: %6")
                       .arg(QString::fromLatin1(s.valorPai), TextoValor(p.valor), QString::fromLatin1(s.valorFilho),
                            f.filhos == 1 ? QStringLiteral("DO SEU REGISTRO") : QStringLiteral("DOS SEUS %1 REGISTROS").arg(f.filhos),
                            QString::fromLatin1(s.filho), TextoValor(f.soma)),
                   kResolverSoma});
    }

    std::vector<Estado> m_somas;
    QByteArray m_buffer;
};

template <class T>
RegraDeclarada regra(const char* nome) {
    // Pairs a description with a factory, so each checker gets fresh rule instances.
    return {nome, [] { return std::unique_ptr<RegraConsistencia>(new T); }};
}

}  // namespace

const std::vector<RegraDeclarada>& RegrasDeclaradas() {
    // Built once on first use and shared. This order is the order in which rules are made and in
    // which they receive each line.
    static const std::vector<RegraDeclarada> regras = {
        regra<LinhasRepetidas>("linha idêntica repetida no arquivo"),
        regra<ChavesRepetidas>("chave repetida no tipo de registro"),
        regra<SomasDosFilhos>("valor do registro igual à soma dos seus filhos"),
    };
    return regras;
}

// ------------------------------------------------------------ a path

QList<QuebraConsistencia> VerificaConsistenciaArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao tipo,
                                                       const std::vector<RegraDeclarada>& regras,
                                                       RemessasAnteriores* anteriores) {
    ContextoConsistencia c;
    c.tipo = tipo;
    c.anteriores = anteriores;
    VerificadorConsistencia v(c, regras);
    // the remittance names itself in its IDE: read it first
    for (const auto& [nome, dados] : arquivos)
        if (CodigoDoArquivo(nome) == QLatin1String("IDE")) v.arquivo(nome, dados);
    // The other files follow in the given order, which becomes their order in conclui's sort.
    for (const auto& [nome, dados] : arquivos)
        if (CodigoDoArquivo(nome) != QLatin1String("IDE")) v.arquivo(nome, dados);
    return v.conclui();
}
