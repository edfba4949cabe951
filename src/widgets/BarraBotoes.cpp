/*
 * A button row that creates named buttons, gives each one the same minimum size, adds them to the
 * layout in the order they are created, and connects their clicked signal to the given action. The
 * connection's context is dono, so the action stops being called once dono is destroyed.
 */
#include "widgets/BarraBotoes.h"

#include <QPushButton>
#include <QToolButton>

BarraBotoes::BarraBotoes(QObject* dono, QSize minimo) : m_dono(dono), m_minimo(minimo) {}

QPushButton* BarraBotoes::botao(const QString& nome, const QString& texto, std::function<void()> acao) {
    auto* b = new QPushButton;
    acrescenta(b, nome, texto, std::move(acao));
    return b;
}

QToolButton* BarraBotoes::rapido(const QString& nome, const QString& texto, std::function<void()> acao) {
    auto* b = new QToolButton;
    acrescenta(b, nome, texto, std::move(acao));
    return b;
}

void BarraBotoes::acrescenta(QAbstractButton* b, const QString& nome, const QString& texto, std::function<void()> acao) {
    b->setObjectName(nome);
    b->setText(texto);
    // Every button in the row shares this minimum size; JanelaUnidade, for example, passes 100×30.
    b->setMinimumSize(m_minimo);
    addWidget(b);
    // the window's object ends the connection with the window
    if (acao) QObject::connect(b, &QAbstractButton::clicked, m_dono, [acao = std::move(acao)] { acao(); });
}
