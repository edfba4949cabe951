/*
 * Lists the registry windows for the side bar. Each entry pairs a button's object name with a
 * factory that builds the window from the shared DM and Mensageiro. The last two entries set the
 * modal flag of JanelaDoMenu.
 */
#include "registries/ui/JanelasCadastro.h"

#include "registries/ui/JanelaEntidade.h"
#include "registries/ui/JanelaExtra.h"
#include "registries/ui/JanelaRelacao.h"
#include "registries/ui/JanelaResponsavel.h"
#include "registries/ui/JanelaUnidade.h"

// Each call builds a new list. Every factory allocates its window with new and no parent, leaving
// ownership with the caller. The two relation entries make the same class with Receita or with
// Despesa.
QList<JanelaDoMenu> JanelasCadastro() {
    return {
        {QStringLiteral("SmEntidades"), [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaEntidade(dm, m); }},
        {QStringLiteral("AdvSmoothButton3"), [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaUnidade(dm, m); }},
        {QStringLiteral("AdvSmoothButton1"),
         [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaRelacao(JanelaRelacao::Tipo::Receita, dm, m); }},
        {QStringLiteral("AdvSmoothButton2"),
         [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaRelacao(JanelaRelacao::Tipo::Despesa, dm, m); }},
        {QStringLiteral("AdvSmoothButton6"), [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaCatecImporta(dm, m); }},
        // dialogs over whatever child window is open
        {QStringLiteral("AdvSmoothButton8"), [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaResponsavel(dm, m); }, true},
        {QStringLiteral("AdvSmoothButton5"), [](DM& dm, Mensageiro& m) -> QWidget* { return new JanelaExtraConfig(dm, m); }, true},
    };
}
