#include "registries/ui/JanelasCadastro.h"

#include "desktop/JanelaPrincipal.h"
#include "registries/ui/JanelaEntidade.h"
#include "registries/ui/JanelaExtra.h"
#include "registries/ui/JanelaRelacao.h"
#include "registries/ui/JanelaResponsavel.h"
#include "registries/ui/JanelaUnidade.h"

void RegistraJanelasCadastro(JanelaPrincipal& principal, DM& dm, Mensageiro& mensagens) {
    DM* d = &dm;
    Mensageiro* m = &mensagens;
    principal.defineJanelaCadastro(QStringLiteral("SmEntidades"), [d, m]() -> QWidget* { return new JanelaEntidade(*d, *m); },
                                   false);
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton3"),
                                   [d, m]() -> QWidget* { return new JanelaUnidade(*d, *m); }, false);
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton1"), [d, m]() -> QWidget* {
        return new JanelaRelacao(JanelaRelacao::Tipo::Receita, *d, *m);
    }, false);
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton2"), [d, m]() -> QWidget* {
        return new JanelaRelacao(JanelaRelacao::Tipo::Despesa, *d, *m);
    }, false);
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton6"),
                                   [d, m]() -> QWidget* { return new JanelaCatecImporta(*d, *m); }, false);
    // a dialog over whatever child window is open
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton8"),
                                   [d, m]() -> QWidget* { return new JanelaResponsavel(*d, *m); }, true);
    principal.defineJanelaCadastro(QStringLiteral("AdvSmoothButton5"),
                                   [d, m]() -> QWidget* { return new JanelaExtraConfig(*d, *m); }, true);
}
