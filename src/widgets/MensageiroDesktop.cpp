/*
 * Implements the desktop Mensageiro with QMessageBox. mostra shows a text with an OK button, and
 * pergunta asks Yes or No with Portuguese labels and a chosen default button. Each box maps the
 * icon, uses m_pai or else the active window as its parent, changes every line ending to \n, and
 * gets widened so the window title is not cut short. pedeEncerramento sets the base class's state
 * and then queues the application's quit.
 */
#include "widgets/MensageiroDesktop.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

namespace {
QMessageBox::Icon iconeDaCaixa(Icone icone) {
    switch (icone) {
        case Icone::Informacao: return QMessageBox::Information;
        case Icone::Aviso: return QMessageBox::Warning;
        case Icone::Erro: return QMessageBox::Critical;
        case Icone::Pergunta: return QMessageBox::Question;
        case Icone::Nenhum: break;
    }
    // Icone::Nenhum, and any value not listed above, gives a box without an icon.
    return QMessageBox::NoIcon;
}

QWidget* paiDaCaixa(QWidget* pai) {
    if (pai) return pai;
    // With no given parent and no active window, this returns null and the box opens without a
    // parent.
    return QApplication::activeWindow();
}

// The window manager writes "title — program" on the title bar, mostly in a
// bold and larger font, beside the box's icon and its buttons: a box as
// narrow as a short text cuts the title to "Atenç...".
void daEspacoAoTitulo(QMessageBox& caixa) {
    auto* grade = qobject_cast<QGridLayout*>(caixa.layout());
    if (!grade) return;
    QString titulo = caixa.windowTitle();
    const QString programa = QGuiApplication::applicationDisplayName();
    // The program name is added only when it exists and is not already the whole title, as is the
    // case for mostra with an empty title.
    if (!programa.isEmpty() && titulo != programa) titulo += QStringLiteral(" — ") + programa;
    QFont negrito = caixa.font();
    negrito.setBold(true);
    // A title 200 px wide in bold gives 200 × 6/5 + 140 = 380 px. On a 1920 px wide screen the cap
    // is 1280 px.
    int largura = QFontMetrics(negrito).horizontalAdvance(titulo) * 6 / 5 + 140;
    if (const QScreen* tela = caixa.screen()) largura = std::min(largura, tela->availableGeometry().width() * 2 / 3);
    // The spacer goes in a new row spanning all columns, so it widens the box without moving any
    // existing item. A layout that is not a QGridLayout has already returned above.
    grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grade->rowCount(), 0, 1,
                   grade->columnCount());
}
}  // namespace

QString MensageiroDesktop::textoDaCaixa(const QString& texto) {
    QString t = texto;
    // \r\n is replaced before lone \r, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void MensageiroDesktop::mostra(const QString& titulo, const QString& texto, Icone icone) {
    // An empty title is replaced with the program's display name.
    QMessageBox caixa(iconeDaCaixa(icone), titulo.isEmpty() ? QApplication::applicationDisplayName() : titulo,
                      textoDaCaixa(texto), QMessageBox::Ok, paiDaCaixa(m_pai));
    daEspacoAoTitulo(caixa);
    caixa.exec();
}

bool MensageiroDesktop::pergunta(const QString& titulo, const QString& texto, bool padraoSim) {
    QMessageBox caixa(QMessageBox::Question, titulo, textoDaCaixa(texto), QMessageBox::Yes | QMessageBox::No,
                      paiDaCaixa(m_pai));
    // The default button is the one that Enter presses.
    caixa.setDefaultButton(padraoSim ? QMessageBox::Yes : QMessageBox::No);
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    daEspacoAoTitulo(caixa);
    // Any result other than Yes, including closing the box, counts as no.
    return caixa.exec() == QMessageBox::Yes;
}

void MensageiroDesktop::pedeEncerramento() {
    Mensageiro::pedeEncerramento();
    // Ends once the event loop runs; before it runs, main() checks the flag.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
