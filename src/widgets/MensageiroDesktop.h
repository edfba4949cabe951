#pragma once
#include <QPointer>
#include <QWidget>

#include "foundation/Mensagens.h"

// Messages of the core shown as modal message boxes.
class MensageiroDesktop : public Mensageiro {
public:
    explicit MensageiroDesktop(QWidget* pai = nullptr) : m_pai(pai) {}
    void definePai(QWidget* pai) { m_pai = pai; }

    void mostra(const QString& titulo, const QString& texto, Icone icone) override;
    bool pergunta(const QString& titulo, const QString& texto, bool padraoSim) override;
    void pedeEncerramento() override;

    // The suite writes line breaks as a lone CR; a message box wants LF.
    static QString textoDaCaixa(const QString& texto);

private:
    QPointer<QWidget> m_pai;
};
