#pragma once
#include <QList>
#include <vector>

#include "engine/Consistencia.h"
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"

// What a type of generation declares to the engine: its generators in the
// court's order, its own consistency rules, and what each of its runs
// prepares before the first file (nullptr: nothing).
struct DeclaracaoTipo {
    QList<FuncaoGerador> geradores;
    std::vector<RegraDeclarada> regras;
    void (*inicio)(Gerador&) = nullptr;
};
// Called once at the program's start for each type (the type folders
// declare them); the engine itself knows no file type.
void RegistraTipo(TipoGeracao tipo, DeclaracaoTipo declaracao);
