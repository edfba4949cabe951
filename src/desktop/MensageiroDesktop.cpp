/*
 * Shows the program's messages in Qt message boxes. The icon enum is mapped to a box icon, line
 * breaks are normalized, and each box is parented to the given widget or else to the active
 * window. pedeEncerramento adds a queued quit to the base class's flag.
 */
#include "desktop/MensageiroDesktop.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {
QMessageBox::Icon iconeDaCaixa(Icone icone) {
    switch (icone) {
        case Icone::Informacao: return QMessageBox::Information;
        case Icone::Aviso: return QMessageBox::Warning;
        case Icone::Erro: return QMessageBox::Critical;
        case Icone::Pergunta: return QMessageBox::Question;
        case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

QWidget* paiDaCaixa(QWidget* pai) {
    if (pai) return pai;
    return QApplication::activeWindow();
}
}  // namespace

QString MensageiroDesktop::textoDaCaixa(const QString& texto) {
    QString t = texto;
    // CRLF must be replaced first, or each \r\n would become two breaks; "a\r\nb\rc" becomes
    // "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void MensageiroDesktop::mostra(const QString& titulo, const QString& texto, Icone icone) {
    // An empty title falls back to the application display name.
    QMessageBox caixa(iconeDaCaixa(icone), titulo.isEmpty() ? QApplication::applicationDisplayName() : titulo,
                      textoDaCaixa(texto), QMessageBox::Ok, paiDaCaixa(m_pai));
    caixa.exec();
}

bool MensageiroDesktop::pergunta(const QString& titulo, const QString& texto, bool padraoSim) {
    QMessageBox caixa(QMessageBox::Question, titulo, textoDaCaixa(texto), QMessageBox::Yes | QMessageBox::No,
                      paiDaCaixa(m_pai));
    caixa.setDefaultButton(padraoSim ? QMessageBox::Yes : QMessageBox::No);
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    // Returns true only for Yes; both buttons get Portuguese labels with mnemonics.
    return caixa.exec() == QMessageBox::Yes;
}

void MensageiroDesktop::pedeEncerramento() {
    Mensageiro::pedeEncerramento();
    // Ends once the event loop runs; before it runs, main() checks the flag.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
