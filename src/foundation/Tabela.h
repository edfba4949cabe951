#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/Erros.h"

// Column types of the in-memory table. Values are stored as:
//   Texto, TextoFixo, Memo -> QString (TextoFixo = CHAR: trailing blanks kept)
//   Inteiro                -> qint64
//   Decimal                -> qint64 scaled by 10^escala (exact NUMERIC)
//   Real                   -> double
//   Data / Hora / DataHora -> QDate / QTime / QDateTime
//   Logico                 -> bool
// A null value is an invalid QVariant.
enum class TipoCampo { Texto, TextoFixo, Memo, Inteiro, Decimal, Real, Data, Hora, DataHora, Logico };

struct DefCampo {
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    int largura = 0;  // characters, for texts
    int escala = 0;   // decimals, for Decimal
};

class Tabela;

// Packed rows live in blocks that never move, so a store grows without
// copying and a row's address stays valid while more rows arrive.
struct ArmazemLinhas {
    ArmazemLinhas() = default;
    ArmazemLinhas(const ArmazemLinhas&) = delete;
    ArmazemLinhas& operator=(const ArmazemLinhas&) = delete;
    ArmazemLinhas(ArmazemLinhas&&) = default;
    ArmazemLinhas& operator=(ArmazemLinhas&&) = default;
    std::vector<std::unique_ptr<char[]>> blocos;
    size_t usado = 0;  // bytes used in the last block
    size_t livre = 0;  // bytes left in it
    const char* guarda(const char* linha, size_t tamanho);
    // Room for a row of that size, to be written in place.
    char* reserva(size_t tamanho);
    void limpa();
};

// Loading of a table on another thread (Tabela::carregaEmSegundoPlano).
struct CargaLinhas;
// Waits until the load has stopped (rows all handed over, failed or
// cancelled); with `cancela` it is asked to stop first, and a reader that
// still waits for rows gets an error instead of a short table.
void EsperaCarga(CargaLinhas& carga, bool cancela = false);

// What a loader hands a table, a row at a time: one call a value, in column
// order, then fechaLinha(). Values are typed as described at TipoCampo.
class EntregaLinhas {
public:
    void nulo();
    void inteiro(qint64 x);  // also a Decimal's scaled value
    void real(double x);
    void data(qint64 diaJuliano);
    void hora(int msDoDia);
    void dataHora(qint64 diaJuliano, int msDoDia);
    void logico(bool x);
    // Bytes that are their own code points (0-255).
    void latin1(const char* texto, qsizetype tamanho);
    void texto(const QString& texto);
    void fechaLinha();
    // The table no longer wants the rows: stop fetching.
    bool cancelada() const;

private:
    friend class Tabela;
    EntregaLinhas(CargaLinhas& carga, int colunas);
    // The next value's room: its offset noted, `bytes` at most written.
    char* proximoValor(size_t bytes);
    void publica();
    CargaLinhas& m_carga;
    int m_colunas;
    int m_coluna = 0;
    // the row's values, then its offsets: written without zero-fill or moves
    std::unique_ptr<char[]> m_valores;
    size_t m_capacidade = 0;
    size_t m_usado = 0;
    std::vector<quint32> m_deslocamentos;
    std::vector<char> m_texto;  // a value packed the general way
    std::vector<const char*> m_lote;
    size_t m_limiteLote;
};

// A column looked up once per query and reused on every row: the loop then
// reads its fields without a name look-up.
struct Coluna {
    int indice = -1;
};

// One value of one row, read the way the suite's screens read it.
class Campo {
public:
    Campo(const Tabela* tabela, int linha, int coluna) : m_tabela(tabela), m_linha(linha), m_coluna(coluna) {}
    bool nulo() const;
    // Text as the suite shows it: dates dd/MM/yyyy, times hh:mm:ss,
    // timestamps "dd/MM/yyyy hh:mm:ss", numbers with "," as decimal
    // separator and no trailing zeros (1234,5), booleans "True"/"False",
    // null -> "".
    QString texto() const;
    // Numbers; a text is converted (ErroConversao when it is not a number).
    // Null -> 0.
    qint64 inteiro() const;
    double real() const;
    QDate data() const;
    QVariant valor() const;  // the stored value (Decimal: converted to double)
    QVariant armazenado() const;  // the stored value as it is (Decimal: scaled integer)
    const DefCampo& def() const;

private:
    const Tabela* m_tabela;
    int m_linha;   // absolute row
    int m_coluna;
};

// A row of the table, by absolute row number.
class Linha {
public:
    Linha(const Tabela* tabela, int linha) : m_tabela(tabela), m_linha(linha) {}
    Campo operator[](const QString& nome) const;  // ErroBanco-like Erro when the field does not exist
    Campo operator[](int coluna) const;
    int numero() const { return m_linha; }

private:
    const Tabela* m_tabela;
    int m_linha;
};

// Rows of a table grouped by the text of one or more key columns, so that
// "the detail rows of this main row" is a hash look-up. Built once over all
// rows (the filter is ignored); row order inside a key is the table's
// current order at build time.
class IndiceDetalhe {
public:
    // Key values are compared by their texto() with trailing blanks removed.
    const QVector<int>& linhas(const QStringList& chave) const;
    const QVector<int>& linhas(const QString& chave) const { return linhas(QStringList{chave}); }
    bool contem(const QStringList& chave) const;

private:
    friend class Tabela;
    QHash<QString, QVector<int>> m_grupos;
    QVector<int> m_vazio;
};

// The in-memory dataset every Cds... is: named columns (case-insensitive),
// typed values, a cursor over the visible rows (filter and sort applied),
// local filter expressions, index definitions for grid sorting, detail
// indexes and XML data packets.
class Tabela {
public:
    explicit Tabela(QString nome = {});
    ~Tabela();  // stops a load still running
    Tabela(Tabela&&) = default;
    Tabela& operator=(Tabela&&) = delete;

    const QString& nome() const { return m_nome; }

    // Structure. defineCampos drops every row.
    void defineCampos(const QList<DefCampo>& campos);
    const QList<DefCampo>& campos() const { return m_campos; }
    int indiceCampo(const QString& nome) const;  // case-insensitive; -1 when absent
    bool temCampo(const QString& nome) const { return indiceCampo(nome) >= 0; }

    // Open state: a closed table has no rows. abre() marks it open (after
    // the rows were added) and goes to the first row; fecha() drops the
    // rows, the filter stays as it is.
    bool aberta() const { return m_aberta; }
    void abre();
    void fecha();

    // SQL text the table was (or will be) filled from.
    QString comando;
    // Filters compare texts without regard to case.
    bool filtroSemCaixa = false;

    // Rows of a main query read once, in order, are kept packed: a few bytes
    // a value instead of a typed cell each. Chosen while the table is empty;
    // whatever needs the cells themselves (sorting, indexes, changes, data
    // packets) unpacks the rows first.
    void defineCompacta(bool compacta);
    bool compacta() const { return m_compacta; }
    // Packed rows whose texts repeat (a log): each distinct text is kept
    // once and a row holds its number. Chosen while the table is empty,
    // with defineCompacta(true).
    void defineTextosUnicos(bool unicos);

    // Opens the table on the columns already defined and fills it from
    // another thread: `produz` runs there and hands over the rows. The
    // cursor waits for a row only when it reaches one that has not come yet;
    // whatever needs every row (counts, filters, indexes, changes) waits for
    // the end. A failure of the load is raised where the reader waits for
    // rows. Closing or clearing the table stops the load.
    std::shared_ptr<CargaLinhas> carregaEmSegundoPlano(std::function<void(EntregaLinhas&)> produz);
    bool carregando() const { return m_carga != nullptr; }
    // Visible rows the table has taken from the load so far, without waiting
    // (contaRegistros() once the load has ended).
    int linhasRecebidas() const;

    // Rows. Values in field order, typed as described at TipoCampo
    // (QString for a Decimal or Data column is converted; ErroConversao
    // when it cannot be).
    void limpa();
    void acrescenta(const QVariantList& valores);
    // Appends a row and moves the cursor to it (when it is visible).
    void insere(const QVariantList& valores);
    void defineValor(int linhaAbsoluta, const QString& campo, const QVariant& valor);
    int totalLinhas() const;    // every row, filter ignored
    int contaRegistros() const; // visible rows (RecordCount)
    QVariant valor(int linhaAbsoluta, int coluna) const;
    Linha linha(int linhaAbsoluta) const { return Linha(this, linhaAbsoluta); }

    // Cursor over the visible rows.
    void primeiro();
    void proximo();
    void anterior();
    void ultimo();
    bool fim() const;      // past the last visible row (Eof); true when empty
    bool inicio() const;   // Bof
    bool vazia() const;  // no visible row (waits only for the first one)
    int posicao() const;   // 0-based among visible rows; -1 when empty
    bool vaiPara(int posicao);
    int linhaAtual() const;  // absolute row under the cursor; -1 when none
    Campo operator[](const QString& nome) const;  // value at the cursor
    Campo operator[](Coluna coluna) const { return Campo(this, linhaAtual(), coluna.indice); }
    Campo campo(int coluna) const;
    // The column of that name; raises like operator[] when it does not exist.
    Coluna coluna(const QString& nome) const;

    // Local filter, e.g. "(STATUS = 'ERRO') and (ARQUIVO = 'LDO')",
    // " tipo = 1 ". Operators = <> < > <= >=, and, or, parentheses,
    // quoted texts ('' inside is one quote) and numbers. Numeric columns
    // compare as numbers; texts compare with trailing blanks ignored.
    // ErroConversao for an expression that cannot be read.
    void defineFiltro(const QString& expressao);
    const QString& filtro() const { return m_filtro; }
    void ativaFiltro(bool ativo);
    bool filtrado() const { return m_filtrado; }

    // Moves the cursor to the first visible row whose fields equal the
    // values (texts compared with trailing blanks ignored).
    bool localiza(const QStringList& campos, const QVariantList& valores, bool semCaixa = false);

    // Index definitions, as the grid sorting of the registry windows and
    // the log tab uses them. Selecting an index (or an index field list)
    // reorders the visible rows; "" restores insertion order.
    struct DefIndice {
        QString nome;
        QString campos;  // "A;B"
        bool decrescente = false;
    };
    const QList<DefIndice>& definicoesIndice() const { return m_indices; }
    void limpaIndices();
    void adicionaIndice(const QString& nome, const QString& campos, bool decrescente);
    void defineNomeIndice(const QString& nome);
    const QString& nomeIndice() const { return m_nomeIndice; }
    void defineCamposIndice(const QString& campos);  // IndexFieldNames, ascending
    const QString& camposIndice() const { return m_camposIndice; }
    QString camposIndiceAtual() const;  // fields of the index in force ("" when none)

    IndiceDetalhe criaIndice(const QStringList& campos) const;

    // XML data packets (root DATAPACKET). Reading accepts files without an
    // encoding declaration as Windows-1252; writing declares UTF-8.
    // ErroArquivo when the file cannot be read, written or understood.
    // `mais`: rows of a table of the same fields, written after these.
    void salvaXml(const QString& caminho, const Tabela* mais = nullptr) const;
    void carregaXml(const QString& caminho);

private:
    friend class Campo;
    // The visible rows are rebuilt lazily: appends only mark them stale
    // when a filter or an index is in force, so loading stays O(1) a row.
    void reconstroiVisiveis() const;
    void garanteVisiveis() const { if (m_sujo) reconstroiVisiveis(); }
    bool ordenada() const { return !m_nomeIndice.isEmpty() || !m_camposIndice.isEmpty(); }
    bool passaFiltro(int linha) const;
    void mudouOrdem();
    QVariantList converteLinha(const QVariantList& valores) const;

    void desempacota() const;
    // Rows of a load in progress: takes those handed over (waiting for some
    // when `espera`); at the end takes the store over and raises the load's
    // failure.
    void recebeLinhas(bool espera) const;
    void concluiCarga() const { while (m_carga) recebeLinhas(true); }
    void esperaPosicao(size_t posicao) const;
    void cancelaCarga();
    mutable std::shared_ptr<CargaLinhas> m_carga;

    QString m_nome;
    QList<DefCampo> m_campos;
    QHash<QString, int> m_porNome;  // upper-case name -> column
    mutable std::vector<QVariantList> m_linhas;
    // Packed rows: each row is the width of its offsets (2 or 4 bytes), its
    // values' offsets (one a column, from the row's start) and the values.
    // Rows go into blocks that never move, so the store grows without copying.
    mutable bool m_compacta = false;
    mutable ArmazemLinhas m_armazem;
    mutable std::vector<char> m_rascunho;  // the values of the row being packed
    mutable std::vector<const char*> m_inicioLinha;
    bool m_textosUnicos = false;
    mutable std::vector<QString> m_textos;  // the distinct texts of the packed rows
    mutable QHash<QString, quint32> m_numeroTexto;
    bool empacotaLinha(const QVariantList& linha);
    mutable std::vector<int> m_visiveis;   // absolute rows in display order
    mutable int m_cursor = 0;              // index into m_visiveis
    mutable bool m_bof = true;
    mutable bool m_eof = true;
    mutable bool m_sujo = false;           // m_visiveis must be rebuilt
    bool m_aberta = false;
    QString m_filtro;
    bool m_filtrado = false;
    std::shared_ptr<struct ExpressaoFiltro> m_expressao;
    QList<DefIndice> m_indices;
    QString m_nomeIndice;
    QString m_camposIndice;
};

// Grid title click: first click on a column sorts ascending, the next one
// descending, a click on another column starts again ascending.
void OrdenaGrid(Tabela& tabela, const QString& campo);
void CriaIndicesOrdenacao(Tabela& tabela, const QString& campo);
