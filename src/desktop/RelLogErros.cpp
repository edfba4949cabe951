/*
 * Builds and paints the printed validation log. EntradasDe and CabecalhoDe copy the log and client
 * tables into plain values. Pagina then places group and detail bands on pages, in points,
 * measuring the wrapped texts through a callback. desenha paints those pages through Pintor on any
 * paged device, scaling points to the device's resolution. gravaPdf and mostraPrevia only set up
 * an A4 device and hand it to desenha, while ImprimeLogErros loads the saved log, builds the
 * report, shows the preview and turns any Erro into a message.
 */
#include "desktop/RelLogErros.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QPrinter>
#include <QTextLayout>
#include <QTimer>

#include "engine/LogValidacao.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"

const QString RelLogErros::kTitulo = QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS");
const QString RelLogErros::kSemEntradas = QStringLiteral("Nenhum erro ou advertência foi registrado na última geração.");

namespace {

const QString kEmpresa = QStringLiteral("Norvalle SC Ltda - Software ");

// Turns every kind of line break into QChar::LineSeparator, which QTextLayout takes as a forced
// break inside one paragraph. "\r\n" is replaced first so it yields one break and not two.
QString semQuebrasDoSistema(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texto;
}

// Lays a text out at a width (device units), breaking at words or, for a
// word longer than the width, anywhere; draws it when a painter is given.
qreal textoQuebrado(const QString& texto, const QFont& fonte, QPaintDevice* dispositivo, qreal largura,
                    QPainter* pintor = nullptr, QPointF origem = {}) {
    QTextLayout layout(semQuebrasDoSistema(texto), fonte, dispositivo);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    // Each line takes the full width and sits just below the previous one, so y ends as the total
    // height. One pass both measures and, given a painter, draws, so the measured and the painted
    // heights agree.
    qreal y = 0;
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
    if (pintor) layout.draw(pintor, origem);
    // An empty text still counts one line of the font, so an empty problem or resolution keeps its
    // row in the detail band.
    return std::max(y, QFontMetricsF(fonte, dispositivo).height());
}

QFont fonte(qreal pontos, bool negrito = false) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Draws in points on a device of any resolution.
class Pintor {
public:
    // k is device units per point. At the PDF writer's 300 dpi, k = 300 / 72 ≈ 4.17, so a 10-point
    // box is about 41.7 device units. The vertical resolution serves both axes.
    Pintor(QPainter& p, QPaintDevice& d) : p(p), d(d), k(d.logicalDpiY() / 72.0) {}

    QRectF r(qreal x, qreal y, qreal w, qreal h) const { return QRectF(x * k, y * k, w * k, h * k); }
    void texto(qreal x, qreal y, qreal w, qreal h, const QFont& f, const QString& t, int alinhamento = Qt::AlignLeft) {
        p.setPen(Qt::black);
        p.setFont(f);
        // A text wider than its box is cut with an ellipsis and never wraps, so header and footer
        // fields keep their single-line height.
        const QString cabe = QFontMetricsF(f, &d).elidedText(t, Qt::ElideRight, w * k);
        p.drawText(r(x, y, w, h), alinhamento | Qt::AlignVCenter | Qt::TextSingleLine, cabe);
    }
    // Width of a text, in points.
    qreal largura(const QFont& f, const QString& t) const { return QFontMetricsF(f, &d).horizontalAdvance(t) / k; }
    qreal quebrado(qreal x, qreal y, qreal w, const QFont& f, const QString& t) {
        p.setPen(Qt::black);
        // Draws the wrapped text and returns its height converted back to points, the same figure
        // the measuring callback of desenha gives for that text.
        return textoQuebrado(t, f, &d, w * k, &p, QPointF(x * k, y * k)) / k;
    }
    void linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura = 0.6, const QColor& cor = Qt::black) {
        p.setPen(QPen(cor, espessura * k));
        p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
    }

    QPainter& p;
    QPaintDevice& d;
    qreal k;
};

// The maker's mark of the footer.
void logotipo(Pintor& pt, qreal x, qreal y, qreal lado) {
    // Saved and restored so the antialiasing, pen and brush of the mark do not carry over to the
    // text drawn after it.
    pt.p.save();
    pt.p.setRenderHint(QPainter::Antialiasing);
    pt.p.setPen(Qt::NoPen);
    pt.p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    pt.p.drawRoundedRect(pt.r(x, y, lado, lado), 3 * pt.k, 3 * pt.k);
    QPainterPath n;
    const qreal m = lado * 0.25;
    n.moveTo((x + m) * pt.k, (y + lado - m) * pt.k);
    n.lineTo((x + m) * pt.k, (y + m) * pt.k);
    n.lineTo((x + lado - m) * pt.k, (y + lado - m) * pt.k);
    n.lineTo((x + lado - m) * pt.k, (y + m) * pt.k);
    pt.p.setPen(QPen(Qt::white, lado * 0.11 * pt.k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pt.p.setBrush(Qt::NoBrush);
    pt.p.drawPath(n);
    pt.p.restore();
}

// Rows of one key in a row of consecutive entries.
template <typename Chave>
QList<QPair<int, int>> sequencias(int inicio, int fim, Chave chave) {
    // Splits [inicio, fim) into half-open runs of equal key, each compared with its run's first
    // index. For keys A A B with inicio 0 and fim 3 it returns (0,2) and (2,3). The i == fim test
    // comes first, so chave is never called with fim. An empty range gives no runs.
    QList<QPair<int, int>> r;
    int a = inicio;
    for (int i = inicio + 1; i <= fim; ++i) {
        if (i == fim || chave(i) != chave(a)) {
            r.append({a, i});
            a = i;
        }
    }
    return r;
}

}  // namespace

RelLogErros::RelLogErros(CabecalhoRelatorio cabecalho, QList<EntradaRelatorio> entradas, QDateTime impressao)
    : m_cabecalho(std::move(cabecalho)), m_entradas(std::move(entradas)), m_impressao(std::move(impressao)) {}

QList<EntradaRelatorio> RelLogErros::EntradasDe(Tabela& log) {
    QList<EntradaRelatorio> r;
    // A closed table gives no entries, which the report prints as its one page saying so.
    if (!log.aberta()) return r;
    const int status = log.indiceCampo(QStringLiteral("STATUS"));
    const int arquivo = log.indiceCampo(QStringLiteral("ARQUIVO"));
    const int campo = log.indiceCampo(QStringLiteral("TIPOARQUIVO"));
    const int registro = log.indiceCampo(QStringLiteral("REGISTRO"));
    const int descricao = log.indiceCampo(QStringLiteral("DESCRICAO"));
    const int resolver = log.indiceCampo(QStringLiteral("RESOLVER"));
    const int data = log.indiceCampo(QStringLiteral("DATA"));
    const int hora = log.indiceCampo(QStringLiteral("HORA"));
    // A column the table lacks has an index below zero and yields an empty text (and registro 0
    // below), so a log without some fields still prints.
    auto texto = [&](int linha, int coluna) {
        return coluna < 0 ? QString() : TiraEspacosFinais(log.linha(linha)[coluna].texto()).trimmed();
    };
    // Every row in the order logged, whatever filter or sorting the grid left.
    r.reserve(log.totalLinhas());
    for (int i = 0; i < log.totalLinhas(); ++i) {
        EntradaRelatorio e;
        e.status = texto(i, status);
        e.arquivo = texto(i, arquivo);
        e.campo = texto(i, campo);
        e.registro = registro < 0 ? 0 : int(log.linha(i)[registro].inteiro());
        e.problema = texto(i, descricao);
        e.resolver = texto(i, resolver);
        if (data >= 0) e.data = log.valor(i, data).toDate();
        if (hora >= 0) e.hora = log.valor(i, hora).toTime();
        r.append(e);
    }
    return r;
}

CabecalhoRelatorio RelLogErros::CabecalhoDe(Tabela& cliente) {
    CabecalhoRelatorio c;
    // An unopened or empty client table leaves the three header lines empty rather than failing.
    if (!cliente.aberta() || cliente.vazia()) return c;
    auto texto = [&](const char* campo) {
        return cliente.temCampo(QLatin1String(campo)) ? cliente[QLatin1String(campo)].texto().trimmed() : QString();
    };
    c.cliente = texto("CLNT1");
    c.endereco = texto("ENDERE");
    c.cnpj = texto("CGC");
    return c;
}

// ------------------------------------------------------------ layout

qreal RelLogErros::AlturaDetalhe(const EntradaRelatorio& e, const MedidasRelatorio& m, const MedidorTexto& medidor) {
    // With each wrapped text one line of height h, the default sizes give 14 + h + 2 + h + 9 = 25
    // + 2h points.
    return m.linhaDetalhe + medidor(e.problema, m.larguraTexto()) + m.espacoTextos +
           medidor(e.resolver, m.larguraTexto()) + m.fimDetalhe;
}

QList<PaginaRelatorio> RelLogErros::Pagina(const QList<EntradaRelatorio>& entradas, const MedidasRelatorio& m,
                                           const MedidorTexto& medidor) {
    QList<PaginaRelatorio> paginas;
    // With the default A4 sizes the body is 841.89 − 2·28 − 96 − 34 = 655.89 points tall. y is the
    // height already used on the current page's body.
    const qreal corpo = m.corpo();
    qreal y = 0;

    auto novaPagina = [&]() {
        PaginaRelatorio p;
        p.numero = int(paginas.size()) + 1;
        paginas.append(p);
        y = 0;
    };
    auto coloca = [&](ItemPagina::Tipo tipo, int entrada, qreal altura) {
        PaginaRelatorio& p = paginas.last();
        if (p.primeiraEntrada < 0) p.primeiraEntrada = entrada;
        // The stored height is cut to what is left of the body, so an entry taller than a page
        // stops at the body's bottom, where the clip in desenha also cuts its drawing. y still
        // grows by the full height.
        p.itens.append({tipo, entrada, y, std::min(altura, corpo - y)});
        y += altura;
    };
    // The first page exists before any entry is placed, so an empty log still yields one page,
    // with primeiraEntrada -1.
    novaPagina();
    if (entradas.isEmpty()) return paginas;

    QList<qreal> alturas;
    alturas.reserve(entradas.size());
    for (const EntradaRelatorio& e : entradas) alturas.append(AlturaDetalhe(e, m, medidor));
    auto soma = [&](int a, int b) {
        qreal h = 0;
        for (int i = a; i < b; ++i) h += alturas[i];
        return h;
    };

    const int total = int(entradas.size());
    // A group is a run of consecutive entries of one file, so a file whose entries are not
    // together in the log gets more than one box.
    for (const auto& [inicio, fim] : sequencias(0, total, [&](int i) { return entradas[i].arquivo; })) {
        const qreal alturaGrupo = m.grupo + soma(inicio, fim);
        // A group that does not fit in what is left starts a new page, unless nothing is on the
        // page yet. In that case it stays and colocaBloco splits it below.
        if (alturaGrupo > corpo - y && y > 0) novaPagina();
        coloca(ItemPagina::Grupo, inicio, m.grupo);

        // Blocks of one line, then of one problem, then single entries:
        // a block that does not fit goes whole to the next page when it fits
        // there, otherwise it is split at the next level.
        std::function<void(int, int, int)> colocaBloco = [&](int nivel, int a, int b) {
            auto chave = [&](int i) -> QString {
                if (nivel == 0) return QString::number(entradas[i].registro);
                if (nivel == 1) return QString::number(entradas[i].registro) + QChar(0) + entradas[i].problema;
                // At level 2 the key is the index itself, so each entry is a run of its own.
                return QString::number(i);
            };
            for (const auto& [ra, rb] : sequencias(a, b, chave)) {
                const qreal h = soma(ra, rb);
                // A fresh page holds one repeated group box before its details, so this is the
                // most a block can have there.
                const qreal livreNovaPagina = corpo - m.grupo;
                if (h > corpo - y) {
                    // At level 2 a single entry moves to a new page even when it is taller than
                    // that page; coloca then clamps its height.
                    if (h <= livreNovaPagina || nivel == 2) {
                        // A page holding only the group box just placed is not abandoned, so the
                        // block goes below that box even though it does not fit. Otherwise the
                        // file's box is repeated on the new page, pointing at the block's first
                        // entry.
                        if (y > m.grupo || paginas.last().itens.last().tipo != ItemPagina::Grupo) {
                            novaPagina();
                            coloca(ItemPagina::Grupo, ra, m.grupo);
                        }
                    } else {
                        // Too tall for any page: the same block is placed again, split at the next
                        // finer level, and the loop skips placing it here.
                        colocaBloco(nivel + 1, ra, rb);
                        continue;
                    }
                }
                for (int i = ra; i < rb; ++i) coloca(ItemPagina::Detalhe, i, alturas[i]);
            }
        };
        colocaBloco(0, inicio, fim);
    }
    return paginas;
}

// ------------------------------------------------------------ painting

int RelLogErros::desenha(QPagedPaintDevice& dispositivo) const {
    QPainter p;
    // Throws ErroArquivo when the device cannot be painted on; the callers turn that into a
    // message or an empty preview.
    if (!p.begin(&dispositivo)) throw ErroArquivo(QStringLiteral("Não foi possível iniciar a impressão do log."));
    Pintor pt(p, dispositivo);

    MedidasRelatorio m;
    // The page size comes from the device, so the body height and width follow its paper rather
    // than the A4 defaults; the other measures stay in points.
    m.pagina = dispositivo.pageLayout().fullRectPoints().size();
    const QFont fCliente = fonte(12, true);
    const QFont fNormal = fonte(9);
    const QFont fNegrito = fonte(9, true);
    const QFont fTitulo = fonte(11, true);
    const QFont fGrupo = fonte(10, true);
    const QFont fDetalhe = fonte(8.5);
    const QFont fRotulo = fonte(8.5, true);
    const QFont fRodape = fonte(8);

    // Measures with the detail font on the same device that draws, with the width taken to device
    // units and the height back to points, so the layout and the painting wrap alike.
    const MedidorTexto medidor = [&](const QString& t, qreal largura) {
        return textoQuebrado(t, fDetalhe, &dispositivo, largura * pt.k) / pt.k;
    };
    const QList<PaginaRelatorio> paginas = Pagina(m_entradas, m, medidor);

    const qreal x0 = m.margem;
    const qreal w = m.largura();
    const qreal topoCorpo = m.margem + m.cabecalho;
    const QColor cinza(0xd9, 0xd9, 0xd9);

    for (int n = 0; n < paginas.size(); ++n) {
        const PaginaRelatorio& pagina = paginas[n];
        // The painter begins on the first page; each later page needs newPage before its drawing.
        if (n > 0) dispositivo.newPage();
        p.setPen(Qt::black);

        // page header
        qreal y = m.margem;
        pt.texto(x0, y, w - 90, 16, fCliente, m_cabecalho.cliente);
        const QString numero = QString::number(pagina.numero);
        const qreal lNumero = pt.largura(fNormal, numero);
        // The label's box ends 3 points before the right-aligned page number, whose box is exactly
        // its own width at the right margin.
        pt.texto(x0 + w - 90, y, 90 - lNumero - 3, 16, fNegrito, QStringLiteral("Página:"), Qt::AlignRight);
        pt.texto(x0 + w - lNumero, y, lNumero, 16, fNormal, numero, Qt::AlignRight);
        pt.texto(x0, y + 17, w, 12, fNormal, m_cabecalho.endereco);
        pt.texto(x0, y + 30, w, 12, fNormal, QStringLiteral("CNPJ:") + m_cabecalho.cnpj);
        pt.linha(x0, y + 46, x0 + w, y + 46, 1.0);
        pt.texto(x0, y + 52, w, 16, fTitulo, kTitulo, Qt::AlignHCenter);
        QString quando;
        // The date and time shown are those logged for the first entry placed on this page; a page
        // without entries leaves them blank.
        if (pagina.primeiraEntrada >= 0) {
            const EntradaRelatorio& e = m_entradas[pagina.primeiraEntrada];
            quando = e.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + e.hora.toString(QStringLiteral("hh:mm:ss"));
        }
        const QString rotuloData = QStringLiteral("DATA/HORA DA GERAÇÃO:");
        const qreal lRotulo = pt.largura(fNegrito, rotuloData);
        pt.texto(x0, y + 72, lRotulo, 14, fNegrito, rotuloData);
        pt.texto(x0 + lRotulo + 4, y + 72, w - lRotulo - 4, 14, fNormal, quando);
        pt.linha(x0, y + m.cabecalho - 6, x0 + w, y + m.cabecalho - 6, 0.6);

        // body: the page's groups and details
        p.save();
        // The clip keeps details cut short by the layout out of the footer. It is widened by 1
        // point on each side so the group box's border is not clipped.
        p.setClipRect(pt.r(x0 - 1, topoCorpo, w + 2, m.corpo()));
        // a clean log still prints one page, which says so
        if (m_entradas.isEmpty())
            pt.texto(x0, topoCorpo + 40, w, 20, fGrupo, RelLogErros::kSemEntradas, Qt::AlignHCenter);
        for (const ItemPagina& item : pagina.itens) {
            const qreal yi = topoCorpo + item.y;
            // For a group, item.entrada is the group's first entry, whose file name the box shows.
            const EntradaRelatorio& e = m_entradas[item.entrada];
            if (item.tipo == ItemPagina::Grupo) {
                // The shaded box is inset 3 points from the top and the bottom of its band.
                const QRectF caixa = pt.r(x0, yi + 3, w, m.grupo - 6);
                p.fillRect(caixa, cinza);
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5 * pt.k));
                p.drawRect(caixa);
                p.setPen(Qt::black);
                pt.texto(x0 + 6, yi + 3, w - 12, m.grupo - 6, fGrupo, QStringLiteral("Arquivo: ") + e.arquivo);
                continue;
            }
            const QString rLinha = QStringLiteral("Linha:");
            const qreal lLinha = pt.largura(fRotulo, rLinha);
            pt.texto(x0, yi, lLinha, m.linhaDetalhe, fRotulo, rLinha);
            pt.texto(x0 + lLinha + 3, yi, 60, m.linhaDetalhe, fDetalhe, QString::number(e.registro));
            const QString rCampo = QStringLiteral("Campo:");
            const qreal xCampo = x0 + m.recuoTexto;
            const qreal lCampo = pt.largura(fRotulo, rCampo);
            pt.texto(xCampo, yi, lCampo, m.linhaDetalhe, fRotulo, rCampo);
            pt.texto(xCampo + lCampo + 3, yi, w - m.recuoTexto - lCampo - 3, m.linhaDetalhe, fDetalhe, e.campo);

            qreal yt = yi + m.linhaDetalhe;
            pt.texto(x0, yt, m.recuoTexto, 12, fRotulo, QStringLiteral("Problema: "));
            // Both texts start at recuoTexto beside their labels and wrap at larguraTexto, the
            // same width AlturaDetalhe measured with. yt advances by their drawn heights.
            yt += pt.quebrado(x0 + m.recuoTexto, yt, m.larguraTexto(), fDetalhe, e.problema) + m.espacoTextos;
            pt.texto(x0, yt, m.recuoTexto, 12, fRotulo, QStringLiteral("Como Resolver:"));
            yt += pt.quebrado(x0 + m.recuoTexto, yt, m.larguraTexto(), fDetalhe, e.resolver);
            // The separator rule sits in the middle of the fimDetalhe space below the texts.
            pt.linha(x0, yt + m.fimDetalhe / 2, x0 + w, yt + m.fimDetalhe / 2, 0.3, QColor(0x90, 0x90, 0x90));
        }
        p.restore();

        // page footer
        const qreal yr = m.pagina.height() - m.margem - m.rodape;
        pt.linha(x0, yr + 2, x0 + w, yr + 2, 0.6);
        logotipo(pt, x0, yr + 8, 20);
        pt.texto(x0 + 26, yr + 8, 260, 20, fRodape, kEmpresa);
        const QString data = m_impressao.date().toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = m_impressao.time().toString(QStringLiteral("hh:mm:ss"));
        pt.texto(x0 + w - 210, yr + 8, 110, 20, fRodape, QStringLiteral("Data:") + data, Qt::AlignRight);
        pt.texto(x0 + w - 95, yr + 8, 95, 20, fRodape, QStringLiteral("Hora:") + hora, Qt::AlignRight);
    }
    p.end();
    // The page count of the layout, which is 1 for an empty log.
    return int(paginas.size());
}

int RelLogErros::gravaPdf(const QString& caminho) const {
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // With no margins of the writer's own, fullRectPoints is the whole A4 sheet, and 300 dpi makes
    // Pintor's k about 4.17.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(300);
    pdf.setTitle(kTitulo);
    pdf.setCreator(QStringLiteral("Gerador CSV"));
    return desenha(pdf);
}

void RelLogErros::mostraPrevia(QWidget* pai) const {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    // Full page: the printer's coordinates start at the paper's edge, which the layout's own
    // margin assumes.
    impressora.setFullPage(true);
    impressora.setDocName(kTitulo);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setWindowTitle(QStringLiteral("Log de Erros"));
    // The dialog asks for its pages each time it repaints them, so desenha runs again each time.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [this](QPrinter* destino) {
                         try {
                             desenha(*destino);
                         } catch (const Erro&) {
                             // the preview stays empty; nothing else to tell the user
                         }
                     });
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    // The dialog fits the page to its width when shown; the zoom goes after that.
    if (auto* widget = previa.findChild<QPrintPreviewWidget*>()) {
        // A zero-delay timer fires only once exec has shown the dialog and applied its
        // fit-to-width zoom, so the 80 % zoom is set after that fit instead of being replaced by
        // it.
        QTimer::singleShot(0, widget, [widget]() {
            widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
            widget->setZoomFactor(0.8);
            // the zoom keeps the middle of the fitted page in view; the
            // report is read from its header
            if (auto* vista = widget->findChild<QGraphicsView*>())
                vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
        });
    }
    previa.exec();
}

// ------------------------------------------------------------ printing

bool CarregaLogErros(DM& dm, Mensageiro& mensagens) {
    // The path of the saved log. A missing file stops here with a message and leaves the table as
    // it was.
    const QString arquivo = LogValidacao::Arquivo();
    if (!QFileInfo::exists(arquivo)) {
        mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Arquivo de Log não Econtrado!"), Icone::Erro);
        return false;
    }
    // Closed first so the file's data replaces whatever the table held, and only then is the table
    // opened again.
    dm.CdsLogErros.fecha();
    dm.CdsLogErros.carregaXml(arquivo);
    dm.CdsLogErros.abre();
    return true;
}

void ImprimeLogErros(DM& dm, Mensageiro& mensagens, QWidget* pai) {
    try {
        if (!CarregaLogErros(dm, mensagens)) return;
        try {
            // A failure to open the client is ignored; CabecalhoDe then gets a closed or empty
            // table and leaves the header lines blank.
            dm.AbreCliente();
        } catch (const Erro&) {
            // the log is printed all the same, with whatever client record there is
        }
        // The rows are copied out of both tables here, so the report reads nothing from them
        // afterwards.
        const RelLogErros relatorio(RelLogErros::CabecalhoDe(dm.CdsCliente), RelLogErros::EntradasDe(dm.CdsLogErros));
        relatorio.mostraPrevia(pai);
    } catch (const Erro& e) {
        mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    }
}
