/*
 * Maps a control's kind, Tag and name to what browse or edit mode does to it: whether it is
 * enabled, its colour, and whether its text or selection is cleared. An empty EstadoControle has
 * tocado false and leaves the control alone. Every other answer comes from estado, which sets
 * tocado.
 */
#include "registries/core/ModoFormulario.h"

namespace {

EstadoControle estado(bool habilitado, std::optional<CorControle> cor = std::nullopt, bool limpa = false) {
    EstadoControle e;
    e.tocado = true;
    e.habilitado = habilitado;
    e.cor = cor;
    e.limpa = limpa;
    return e;
}

bool botaoGravar(const QString& nome) {
    const QString n = nome.toUpper();
    return n == QLatin1String("BTNOK") || n == QLatin1String("BTNCANCEL");
}

}  // namespace

EstadoControle EstadoModo(bool edicao, TipoControle tipo, int tag, const QString& nome) {
    const auto c = CorControle::Cinza;
    const auto b = CorControle::Branco;
    switch (tipo) {
        case TipoControle::EditDados:
        case TipoControle::ComboDados:
        case TipoControle::Data:
        case TipoControle::DataCalendario:
        // Data controls are enabled only in edit mode, white there and grey in browse. Plain edits
        // and memos follow the same rule and also have their text cleared.
        case TipoControle::NumeroCalc: return estado(edicao, edicao ? b : c);
        case TipoControle::CaixaMarcacao:
        case TipoControle::BotaoRapido: return estado(edicao);
        case TipoControle::Memo:
            if (tag == 99) return {};
            return estado(edicao, edicao ? b : c, true);
        case TipoControle::EditMascara:
        case TipoControle::Edit: return estado(edicao, edicao ? b : c, true);
        case TipoControle::Combo: {
            EstadoControle e = estado(edicao, edicao ? b : c);
            e.limpaSelecao = !edicao;
            return e;
        }
        case TipoControle::Grade:
            // A Tag 77 grid in edit mode is left alone. Tag 2 is enabled only in edit mode, and
            // Tag 55 only in browse but with Tag 2's colours. Any other grid is enabled only in
            // browse.
            if (tag == 77 && edicao) return {};
            if (tag == 2) return estado(edicao, edicao ? CorControle::Bege : CorControle::Face);
            if (tag == 55) return estado(!edicao, edicao ? CorControle::Bege : CorControle::Face);
            return estado(!edicao, edicao ? CorControle::Face : CorControle::Bege);
        case TipoControle::BotaoBit: {
            // Tag 2 inverts the rule; the save and cancel buttons run the other way
            const bool ativoNaEdicao = botaoGravar(nome) != (tag == 2);
            return estado(edicao == ativoNaEdicao);
        }
        case TipoControle::Outro: return {};
    }
    return {};
}

EstadoControle ModoConsulta(TipoControle tipo, int tag, const QString& nome) { return EstadoModo(false, tipo, tag, nome); }

EstadoControle ModoEdicao(TipoControle tipo, int tag, const QString& nome) { return EstadoModo(true, tipo, tag, nome); }

unsigned CorRgb(CorControle cor) {
    switch (cor) {
        case CorControle::Cinza: return 0xE8E8E8;
        case CorControle::Bege: return 0xEFEFE6;
        case CorControle::Branco: return 0xFFFFFF;
        case CorControle::Face: return 0xF0F0F0;
    }
    // This line is reached only by a value outside the enum.
    return 0xFFFFFF;
}
