#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTime>
#include <functional>

class DM;
class Mensageiro;
class QPagedPaintDevice;
class QWidget;
class Tabela;

// Client lines of the page header.
struct CabecalhoRelatorio {
    QString cliente;
    QString endereco;
    QString cnpj;
};

// One entry of the printed validation log.
struct EntradaRelatorio {
    QString status;
    QString arquivo;
    QString campo;
    int registro = 0;
    QString problema;
    QString resolver;
    QDate data;
    QTime hora;
};

// Band sizes of the A4 page, in points (1/72 inch).
struct MedidasRelatorio {
    QSizeF pagina{595.28, 841.89};
    qreal margem = 28.0;
    qreal cabecalho = 96.0;
    qreal rodape = 34.0;
    qreal grupo = 24.0;
    // Detail band: a first row with line and field, then the two growing
    // texts, each beside its label.
    qreal linhaDetalhe = 14.0;
    qreal recuoTexto = 78.0;
    qreal espacoTextos = 2.0;
    qreal fimDetalhe = 9.0;   // space, rule, space

    qreal largura() const { return pagina.width() - 2 * margem; }
    qreal corpo() const { return pagina.height() - 2 * margem - cabecalho - rodape; }
    qreal larguraTexto() const { return largura() - recuoTexto; }
};

// Height, in points, of a text wrapped at a width.
using MedidorTexto = std::function<qreal(const QString& texto, qreal largura)>;

// One band placed on a page; y counts from the top of the page body.
struct ItemPagina {
    enum Tipo { Grupo, Detalhe };
    Tipo tipo = Detalhe;
    int entrada = 0;   // index of the entry (a group: its first entry)
    qreal y = 0;
    qreal altura = 0;
};

struct PaginaRelatorio {
    int numero = 1;
    int primeiraEntrada = -1;   // the entry whose date the header shows; -1 when none
    QList<ItemPagina> itens;
};

// The printed validation log: a page header, a shaded box per file kept
// together on a page, one detail per entry and a page footer. The page
// layout is computed apart from the painting.
class RelLogErros {
public:
    RelLogErros(CabecalhoRelatorio cabecalho, QList<EntradaRelatorio> entradas,
                QDateTime impressao = QDateTime::currentDateTime());

    // The rows of a saved log, in the order they were logged.
    static QList<EntradaRelatorio> EntradasDe(Tabela& log);
    static CabecalhoRelatorio CabecalhoDe(Tabela& cliente);

    static qreal AlturaDetalhe(const EntradaRelatorio& entrada, const MedidasRelatorio& medidas,
                               const MedidorTexto& medidor);
    // Pages of the report. A file's group starts a new page when it does not
    // fit in what is left of the current one; a group longer than a page
    // breaks between its lines (the entries of one line, and of one problem,
    // kept together when they fit), repeating the file's box on the next page.
    static QList<PaginaRelatorio> Pagina(const QList<EntradaRelatorio>& entradas, const MedidasRelatorio& medidas,
                                         const MedidorTexto& medidor);

    const QList<EntradaRelatorio>& entradas() const { return m_entradas; }
    // Draws every page on a printer or PDF writer (A4, no margins of its
    // own); returns the number of pages.
    int desenha(QPagedPaintDevice& dispositivo) const;
    int gravaPdf(const QString& caminho) const;
    // Screen preview, maximized, at 80 %; the user prints from there.
    void mostraPrevia(QWidget* pai) const;

    static const QString kTitulo;
    static const QString kSemEntradas;  // the page of a log without entries

private:
    CabecalhoRelatorio m_cabecalho;
    QList<EntradaRelatorio> m_entradas;
    QDateTime m_impressao;
};

// The main window's "Log de Erros" and the log tab's "Imprimir": loads
// LOG_ERROS.XML of the year's data folder into CdsLogErros and previews it.
// False (with the message) when there is no saved log.
bool CarregaLogErros(DM& dm, Mensageiro& mensagens);
void ImprimeLogErros(DM& dm, Mensageiro& mensagens, QWidget* pai);
