#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Layout.h"
#include "engine/VerificaLayout.h"

// What the court's validator checks across lines, files and months, read
// from the files of one remittance after they are written.

// A break of a rule, at a line of a file (0: the file as a whole).
struct QuebraConsistencia {
    QString arquivo;    // file code: "CTB"
    int linha = 0;
    QString campo;      // field label
    QString descricao;  // what is wrong, both sides named
    QString resolver;   // where the clerk corrects it
    bool advertencia = false;  // the check could not run: never a refusal
};

// One line of a file being checked, split into its fields (bytes as
// written, Windows-1252).
struct LinhaLida {
    QString arquivo;             // file code
    int numero = 0;              // 1-based
    QByteArrayView texto;        // without CR LF
    QByteArrayView tipo;         // record-type field; empty for single-kind files
    const TipoRegistro* registro = nullptr;  // nullptr when not declared
    QVarLengthArray<QByteArrayView, 48> campos;

    // A field by its label in the declared record; empty when absent.
    QByteArrayView campo(const char* rotulo) const;
    bool eh(const char* codigoArquivo, const char* codigoRegistro) const;
};

// An amount of a written field in ten-thousandths ("-1234,56" ->
// -12345600); nullopt when the text is no amount.
std::optional<qint64> ValorDoCampo(QByteArrayView texto);
// "148.300,00", "-2.200,00": how the log shows an amount.
QString TextoValor(qint64 valor);
QString TextoCampo(QByteArrayView bytes);

// The files of an earlier kept remittance, asked by the cross-month rules.
class RemessasAnteriores {
public:
    virtual ~RemessasAnteriores() = default;
    // The file of that code of the latest kept monthly remittance of
    // `mes` ("01".."12") of the same municipality, organ and year: nullopt
    // when the history holds no such remittance, an empty array when it
    // has no such file. Throws Erro when the copy cannot be read.
    virtual std::optional<QByteArray> arquivo(const QString& municipio, const QString& orgao, const QString& exercicio,
                                              const QString& mes, const QString& codigo) = 0;
};

// The kept remittances of the installation's history.
class RemessasDoHistorico : public RemessasAnteriores {
public:
    std::optional<QByteArray> arquivo(const QString& municipio, const QString& orgao, const QString& exercicio,
                                      const QString& mes, const QString& codigo) override;
};

// What the rules know of the remittance being checked. Municipality,
// organ, year and month come from its IDE file when not given.
struct ContextoConsistencia {
    TipoGeracao tipo{};
    QString municipio;  // "01338"
    QString orgao;      // "02"
    QString exercicio;
    QString mes;        // "01".."12"; empty outside the monthly follow-up
    RemessasAnteriores* anteriores = nullptr;  // nullptr: no cross-month rule runs
};

class VerificadorConsistencia;

// Each distinct text once, known by its number (0, 1, 2… in the order the
// texts first come): a rule that meets the same text on many lines keeps
// an integer per line.
class NumerosDosTextos {
public:
    int numero(const QByteArray& texto) {
        const auto it = m_numeros.constFind(texto);
        if (it != m_numeros.cend()) return it.value();
        const int novo = total();
        m_numeros.insert(texto, novo);
        return novo;
    }
    int total() const { return int(m_numeros.size()); }

private:
    QHash<QByteArray, int> m_numeros;
};

// A rule sees every line of every file once, in the order the files are
// read, and reports its breaks when the last file is read.
class RegraConsistencia {
public:
    virtual ~RegraConsistencia() = default;
    // Whether the rule reads the lines of this file at all; asked once per
    // file, so a rule pays nothing for the files it does not look at.
    virtual bool interessa(const QString& codigo, const LayoutArquivo* layout) const { return true; }
    // Whether it reads fields (a rule of whole lines does not).
    virtual bool usaCampos() const { return true; }
    virtual void inicioArquivo(const QString& codigo) {}
    virtual void linha(const LinhaLida& l) = 0;
    virtual void fimArquivo(const QString& codigo) {}
    virtual void fim() {}

protected:
    friend class VerificadorConsistencia;
    VerificadorConsistencia* v = nullptr;
};

// One entry of the table of rules.
struct RegraDeclarada {
    const char* nome;
    std::function<std::unique_ptr<RegraConsistencia>()> cria;
};

// The rules every type runs, from the declared layouts: no identical line
// twice in a file, no key twice in a record type, every parent equal to
// the sum of its children.
const std::vector<RegraDeclarada>& RegrasDeclaradas();

class VerificadorConsistencia {
public:
    VerificadorConsistencia(ContextoConsistencia contexto, const std::vector<RegraDeclarada>& regras);
    ~VerificadorConsistencia();

    // Each file once, in any order (name: "CTB.CSV").
    void arquivo(const QString& nome, QByteArrayView dados);
    // The same for a file read a piece at a time: inicioArquivo, pedaco for
    // each piece, fimArquivo. `releitura` gives its bytes again from the
    // start, a piece at a time, for the few lines a rule reads twice.
    using Releitura = std::function<void(const std::function<void(QByteArrayView pedaco)>&)>;
    void inicioArquivo(const QString& nome, Releitura releitura);
    void pedaco(QByteArrayView bytes);
    void fimArquivo();
    // The breaks found, by file in reading order and line.
    QList<QuebraConsistencia> conclui();

    const ContextoConsistencia& contexto() const { return m_contexto; }
    bool leu(const QString& codigo) const { return m_lidos.contains(codigo); }
    void quebra(QuebraConsistencia q);
    // A warning that a check could not run, reported once per text.
    void advertencia(const QString& arquivo, const QString& campo, const QString& texto);
    // A file of the kept remittance of an earlier month of the year, for
    // the cross-month rules: nullptr when there is no history, the month is
    // not kept (said once, as a warning at `arquivoQuePede`) or the copy
    // cannot be read (said as a warning).
    const QByteArray* anterior(const QString& mes, const QString& codigo, const QString& arquivoQuePede);
    // The lines of the file being read that have these numbers, found in
    // one pass: a rule keeps line numbers, not lines, until the file's end.
    QHash<int, QByteArray> linhasDoArquivo(const QSet<int>& numeros) const;

private:
    ContextoConsistencia m_contexto;
    std::vector<std::unique_ptr<RegraConsistencia>> m_regras;
    QStringList m_lidos;
    QList<QuebraConsistencia> m_quebras;
    QHash<QString, std::optional<QByteArray>> m_anteriores;  // "01/CTB"
    QStringList m_mesesAusentes;
    void linha(int numero, QByteArrayView texto);

    // the file being read
    struct Leitura {
        QString codigo;
        const LayoutArquivo* layout = nullptr;
        std::vector<RegraConsistencia*> interessadas;
        bool campos = false;
        bool le = false;  // whether its lines are looked at at all
        Releitura releitura;
        DivisorLinhas divisor;
        LinhaLida linha;
    };
    std::optional<Leitura> m_leitura;
};

// Splits a line's bytes into the fields of its record (the separator after
// the last field of a formatted line is not a field). False when the line
// has no declared record.
bool LeLinha(const LayoutArquivo* layout, QByteArrayView texto, LinhaLida& l);

// Checks files already read (an archive's or a folder's), the IDE first:
// it names the remittance. `anteriores` gives the cross-month rules the
// kept remittances (nullptr: those rules do not run).
QList<QuebraConsistencia> VerificaConsistenciaArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao tipo,
                                                       const std::vector<RegraDeclarada>& regras,
                                                       RemessasAnteriores* anteriores);

// Each line of a file's bytes (without CR LF), with its 1-based number.
void ParaCadaLinha(QByteArrayView dados, const std::function<void(int numero, QByteArrayView linha)>& fazer);

// A line of a kept remittance split as the checker splits it: the fields
// of the lines of one record type of a file, with their line numbers.
struct LinhaAnterior {
    int numero;
    QList<QByteArray> campos;
};
QList<LinhaAnterior> LinhasDoRegistro(TipoGeracao tipo, const QString& codigoArquivo, const char* codigoRegistro,
                                      const QByteArray& dados, const QList<const char*>& rotulos);
