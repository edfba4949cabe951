/*
 * Closes a window through its MDI frame when it has one, and asks the clerk before unconfirmed
 * changes are dropped.
 */
#include "registries/ui/Fechamento.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "foundation/Mensagens.h"

void FechaJanela(QWidget* janela) {
    if (!janela) return;
    // Closing only the child would leave its empty frame behind.
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
        moldura->close();
        return;
    }
    janela->close();
}

bool PodeDescartar(Mensageiro& mensagens, bool haAlteracoes) {
    if (!haAlteracoes) return true;
    return mensagens.pergunta(QStringLiteral("Atenção"), QStringLiteral("Descartar as alterações não confirmadas?"), false);
}
