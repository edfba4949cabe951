#pragma once
#include <QHBoxLayout>
#include <QSize>
#include <functional>

class QAbstractButton;
class QPushButton;
class QToolButton;

// A window's row of buttons: each one named as the window's tests and the
// browse/edit rule know it, of the row's least size, placed in the order
// made (addStretch() parts the left ones from the right ones) and wired to
// its action, which runs in the window's name.
class BarraBotoes : public QHBoxLayout {
public:
    BarraBotoes(QObject* dono, QSize minimo);

    QPushButton* botao(const QString& nome, const QString& texto, std::function<void()> acao = {});
    // the small buttons of record navigation
    QToolButton* rapido(const QString& nome, const QString& texto, std::function<void()> acao = {});

private:
    void acrescenta(QAbstractButton* b, const QString& nome, const QString& texto, std::function<void()> acao);
    QObject* m_dono;
    QSize m_minimo;
};
