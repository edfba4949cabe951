#include "engine/Consistencia.h"
#include "engine/Gerador.h"

// What each type of generation declared; the program registers the types
// at its start (a type not registered runs no generator).
namespace {

DeclaracaoTipo& declarado(TipoGeracao tipo) {
    static DeclaracaoTipo tipos[3];
    return tipos[int(tipo)];
}

}  // namespace

void RegistraTipo(TipoGeracao tipo, DeclaracaoTipo declaracao) { declarado(tipo) = std::move(declaracao); }

const QList<FuncaoGerador>& Gerador::Ordem(TipoGeracao tipo) { return declarado(tipo).geradores; }

void Gerador::IniciaTipo(TipoGeracao tipo) {
    if (void (*inicio)(Gerador&) = declarado(tipo).inicio) inicio(*this);
}

// The consistency rules of a type: those of every type, then its own.
std::vector<RegraDeclarada> Gerador::Regras(TipoGeracao tipo) {
    std::vector<RegraDeclarada> r = RegrasDeclaradas();
    const std::vector<RegraDeclarada>& proprias = declarado(tipo).regras;
    r.insert(r.end(), proprias.begin(), proprias.end());
    return r;
}
