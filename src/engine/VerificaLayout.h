#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

#include "engine/Layout.h"

// A line of a written file that does not follow its layout.
struct ProblemaLayout {
    int linha = 0;       // 1-based; 0 for the file as a whole
    QString campo;       // field label, or "" for the line
    QString descricao;   // what is wrong
};

struct ResultadoVerificacao {
    QString arquivo;     // IDE.CSV
    int linhas = 0;
    bool conhecido = true;  // false: no layout declared for it (not checked)
    QList<ProblemaLayout> problemas;  // the first kMaxProblemas of them
    int omitidos = 0;                 // problems past those, counted only
};

// What a file to check may hold: the court's largest monthly files of a
// large municipality stay far below these; past them a file is refused, so
// that no input makes the checker hold more.
constexpr qint64 kMaxBytesArquivo = qint64(1) << 30;   // 1 GiB per file
constexpr qint64 kMaxBytesRemessa = qint64(2) << 30;   // 2 GiB in all
constexpr int kMaxBytesLinha = 64 * 1024;              // the widest record is about 4 KB
constexpr int kMaxProblemas = 1000;                    // kept per file

// A line's text without the CR of its CR LF.
inline QByteArrayView SemCR(QByteArrayView linha) { return linha.endsWith('\r') ? linha.chopped(1) : linha; }

// The fields of a line, split at every ';' (a line ending in ';' ends in an
// empty field), appended to `campos`.
template <class Lista>
void DivideCampos(QByteArrayView linha, Lista& campos) {
    for (qsizetype inicio = 0;;) {
        const qsizetype fim = linha.indexOf(';', inicio);
        if (fim < 0) {
            campos.append(linha.sliced(inicio));
            return;
        }
        campos.append(linha.sliced(inicio, fim - inicio));
        inicio = fim + 1;
    }
}

// The lines of bytes that come in pieces: each line once, with its 1-based
// number and whether an LF ended it (a CR before the LF stays in the text).
// A line within one piece is a view of it; only a line split between two
// pieces is copied.
class DivisorLinhas {
public:
    template <class F>
    void pedaco(QByteArrayView p, F&& linha) {
        qsizetype inicio = 0;
        while (inicio < p.size()) {
            const qsizetype lf = p.indexOf('\n', inicio);
            if (lf < 0) {
                m_resto.append(p.sliced(inicio));
                return;
            }
            if (m_resto.isEmpty()) {
                linha(++m_numero, p.sliced(inicio, lf - inicio), true);
            } else {
                m_resto.append(p.sliced(inicio, lf - inicio));
                linha(++m_numero, QByteArrayView(m_resto), true);
                m_resto.resize(0);
            }
            inicio = lf + 1;
        }
    }
    // The last line, when no LF ended it.
    template <class F>
    void fim(F&& linha) {
        if (!m_resto.isEmpty()) linha(++m_numero, QByteArrayView(m_resto), false);
        m_resto = QByteArray();
    }

private:
    QByteArray m_resto;
    int m_numero = 0;
};

// How much of a file is read at a time when it is checked from the disk.
constexpr qint64 kBytesPedaco = 1 << 20;

// Checks the bytes of a written file against the declared layouts of its
// code: CR LF line ends and no other break, Windows-1252 bytes only, a
// known record type, its field count, each field against its type code and
// width, and the closing "99;" line.
ResultadoVerificacao VerificaConteudo(const LayoutArquivo* layout, const QString& nomeArquivo, const QByteArray& dados);

// The same check, given the file a piece at a time.
class VerificadorLeiaute {
public:
    VerificadorLeiaute(const LayoutArquivo* layout, const QString& nomeArquivo);
    void pedaco(QByteArrayView bytes);
    ResultadoVerificacao conclui();

private:
    void linha(int numero, QByteArrayView bytes, bool lf);
    void problema(int linha, const QString& campo, const QString& texto);
    void acrescenta(ProblemaLayout p);

    const LayoutArquivo* m_layout;
    ResultadoVerificacao m_r;
    DivisorLinhas m_divisor;
    int m_fechamento = 0;  // a "99;" line; a problem if any line follows it
};

// File code of a file name: "EMP.CSV" -> "EMP".
QString CodigoDoArquivo(const QString& nomeArquivo);

// Type of generation of a remittance from an archive or folder name
// (IP_0..., AIP_0..., AM_0..., INSTR_PLAN, INCL_PROG, ACOMP_MENS); false
// when the name does not tell.
bool TipoDoNome(const QString& nome, TipoGeracao& tipo);

// Name and bytes of every CSV file of a zip archive, in archive order.
// Throws ErroArquivo when the archive cannot be read.
QList<QPair<QString, QByteArray>> LeCsvDoZip(const QString& caminho);
// The same, a piece at a time, so that no file is held whole: `inicio` for
// each CSV file, then `pedaco` for each piece of its bytes.
void PercorreCsvDoZip(const QString& caminho, const std::function<void(const QString& nome)>& inicio,
                      const std::function<void(QByteArrayView pedaco)>& pedaco);

// The type of generation whose layouts know most of the files; false when
// none knows any.
bool TipoDosArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao& tipo);

// Name and bytes of every CSV file of an archive, a folder or one file,
// with the type of generation its names tell (`tipoConhecido` false: the
// type whose layouts know most of its files). Throws Erro when it cannot
// be read.
QList<QPair<QString, QByteArray>> LeArquivosDoCaminho(const QString& caminho, TipoGeracao* tipo, bool* tipoConhecido = nullptr);
// Checks files read by LeArquivosDoCaminho (see VerificaCaminho).
QList<ResultadoVerificacao> VerificaArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao tipo,
                                             bool tipoConhecido);

// Checks every CSV file of an archive, a folder or one file. A file whose
// type cannot be told from its names is checked against each type that
// declares its code, and the closest one is kept. Throws Erro when the
// archive, folder or file cannot be read.
QList<ResultadoVerificacao> VerificaCaminho(const QString& caminho);
