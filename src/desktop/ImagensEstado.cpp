/*
 * Draws the state pictures of the file list and the log grid with QPainter on transparent 16x16
 * pixmaps, one small routine per picture, and hands them out through Qt's pixmap cache.
 * ImagemEstado checks the index range, looks up a per-index key and calls desenha only on a miss,
 * so each picture is painted again only after the cache has dropped it. IconeEstado wraps the same
 * pixmap in an icon. LegendasEstado keeps a static list pairing each state with its caption, in
 * the order the generation tab shows them rather than the index order.
 */
#include "desktop/ImagensEstado.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include "engine/Observador.h"

namespace {

// Shield outline in the 16x16 grid: straight sides from y 3 down to 8, then two cubic curves that
// meet at the point (8, 15); both the success and the warning pictures fill it.
QPainterPath escudo() {
    QPainterPath p;
    p.moveTo(8, 1);
    p.lineTo(14, 3);
    p.lineTo(14, 8);
    p.cubicTo(14, 11.5, 11, 13.5, 8, 15);
    p.cubicTo(5, 13.5, 2, 11.5, 2, 8);
    p.lineTo(2, 3);
    p.closeSubpath();
    return p;
}

// A circle inset by one pixel, crossed by two white diagonals from (5,5) to (11,11) and from
// (11,5) to (5,11); round caps soften the ends of the 2.2-wide strokes.
void cruz(QPainter& p) {
    p.setPen(QPen(QColor(0x90, 0x10, 0x10), 1));
    p.setBrush(QColor(0xd9, 0x20, 0x20));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// Fills the shield, then draws either an exclamation (a stroke with a dot below it) or a tick; the
// brush is cleared before the tick because QPainter would otherwise fill the open three-point path
// as a triangle.
void escudoComMarca(QPainter& p, const QColor& fundo, const QColor& borda, bool exclamacao) {
    p.setPen(QPen(borda, 1));
    p.setBrush(fundo);
    p.drawPath(escudo());
    if (exclamacao) {
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
    } else {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath v;
        v.moveTo(5, 8);
        v.lineTo(7.3, 10.5);
        v.lineTo(11.2, 5.5);
        p.drawPath(v);
    }
}

// Hourglass: a bar at the top and one at the bottom, a glass outline pinched at y 8 by four cubic
// curves, and two sand triangles drawn with no pen so they have no outline.
void ampulheta(QPainter& p) {
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x1e), 1.4));
    p.drawLine(QPointF(3.5, 1.5), QPointF(12.5, 1.5));
    p.drawLine(QPointF(3.5, 14.5), QPointF(12.5, 14.5));
    QPainterPath vidro;
    vidro.moveTo(4.5, 2);
    vidro.lineTo(11.5, 2);
    vidro.cubicTo(11.5, 5.5, 8.8, 6.8, 8.8, 8);
    vidro.cubicTo(8.8, 9.2, 11.5, 10.5, 11.5, 14);
    vidro.lineTo(4.5, 14);
    vidro.cubicTo(4.5, 10.5, 7.2, 9.2, 7.2, 8);
    vidro.cubicTo(7.2, 6.8, 4.5, 5.5, 4.5, 2);
    p.setPen(QPen(QColor(0x55, 0x70, 0x90), 1));
    p.setBrush(QColor(0xe8, 0xf2, 0xfc));
    p.drawPath(vidro);
    // sand: what is left above and the heap below
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0xa8, 0x30));
    QPainterPath cima;
    cima.moveTo(6, 5);
    cima.lineTo(10, 5);
    cima.lineTo(8, 7.5);
    cima.closeSubpath();
    p.drawPath(cima);
    QPainterPath baixo;
    baixo.moveTo(5, 13.5);
    baixo.lineTo(11, 13.5);
    baixo.lineTo(8, 10.5);
    baixo.closeSubpath();
    p.drawPath(baixo);
}

// A sheet whose top-right corner is cut diagonally from (10, 1.5) to (12.5, 4); the grey triangle
// then fills that corner as the fold.
void folha(QPainter& p) {
    QPainterPath f;
    f.moveTo(3.5, 1.5);
    f.lineTo(10, 1.5);
    f.lineTo(12.5, 4);
    f.lineTo(12.5, 14.5);
    f.lineTo(3.5, 14.5);
    f.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPath(f);
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    QPainterPath dobra;
    dobra.moveTo(10, 1.5);
    dobra.lineTo(10, 4);
    dobra.lineTo(12.5, 4);
    dobra.closeSubpath();
    p.drawPath(dobra);
}

// Fill with transparent comes first because a new QPixmap's pixels are undefined; antialiasing is
// needed for the fractional coordinates. An index matching no case comes back as an empty
// transparent square.
QPixmap desenha(int indice) {
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    switch (indice) {
        case ResultadoArquivo::ComErros: cruz(p); break;
        case ResultadoArquivo::Sucesso: escudoComMarca(p, QColor(0x2e, 0xa0, 0x3c), QColor(0x1b, 0x65, 0x25), false); break;
        case ResultadoArquivo::Gerando: ampulheta(p); break;
        case ResultadoArquivo::SemRegistros: folha(p); break;
        case ResultadoArquivo::ComAdvertencia: escudoComMarca(p, QColor(0xf5, 0xd0, 0x20), QColor(0x9a, 0x7a, 0x00), true); break;
        default: break;
    }
    return px;
}

}  // namespace

QPixmap ImagemEstado(int indice) {
    // Indices outside 0 to ResultadoArquivo::ComAdvertencia, both included, give a null pixmap,
    // and so an empty icon.
    if (indice < 0 || indice > ResultadoArquivo::ComAdvertencia) return {};
    // Qt's cache, not a static: pixmaps must go before the application does
    const QString chave = QStringLiteral("geradorcsv-estado-%1").arg(indice);
    QPixmap imagem;
    // On a miss the picture is painted and stored under its own key, e.g. "geradorcsv-estado-1"
    // for index 1; if the cache later evicts it, the next call simply paints it again.
    if (!QPixmapCache::find(chave, &imagem)) {
        imagem = desenha(indice);
        QPixmapCache::insert(chave, imagem);
    }
    return imagem;
}

QIcon IconeEstado(int indice) { return QIcon(ImagemEstado(indice)); }

const QList<LegendaEstado>& LegendasEstado() {
    // Built once, on the first call; the order here (errors, success, warning, in progress, no
    // records) is the legend's left-to-right order, not the order of the indices.
    static const QList<LegendaEstado> legendas = {
        {ResultadoArquivo::ComErros, QStringLiteral("Dados incorretos")},
        {ResultadoArquivo::Sucesso, QStringLiteral("Com Sucesso")},
        {ResultadoArquivo::ComAdvertencia, QStringLiteral("Com Advertência")},
        {ResultadoArquivo::Gerando, QStringLiteral("Sendo Preenchido")},
        {ResultadoArquivo::SemRegistros, QStringLiteral("Nenhuma Informação")},
    };
    return legendas;
}
