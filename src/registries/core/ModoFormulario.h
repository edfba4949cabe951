#pragma once
#include <QString>
#include <optional>

// Browse and edit mode of the registry windows: what each kind of control
// becomes. The rule is the same for every window, so it lives here once;
// the views walk their controls and apply it.
enum class TipoControle {
    EditDados,       // data-aware edit
    CaixaMarcacao,   // plain check box
    ComboDados,      // data-aware combo box
    Data,            // date picker
    Memo,            // memo (Tag 99: left alone)
    EditMascara,     // mask edit
    Edit,            // plain edit
    DataCalendario,  // data-aware date edit with calendar
    NumeroCalc,      // data-aware number edit
    Combo,           // plain combo box
    BotaoRapido,     // speed button
    Grade,           // grid (Tags 77, 2 and 55 change the rule)
    BotaoBit,        // bit button (BTNOK / BTNCANCEL by name, Tag 2)
    Outro            // not touched
};

enum class CorControle { Cinza, Branco, Face, Bege };

struct EstadoControle {
    bool tocado = false;            // false: the control is left as it is
    bool habilitado = false;
    std::optional<CorControle> cor;
    bool limpa = false;             // text cleared (plain edits, memos)
    bool limpaSelecao = false;      // plain combo: no item selected
};

EstadoControle ModoConsulta(TipoControle tipo, int tag, const QString& nome);
EstadoControle ModoEdicao(TipoControle tipo, int tag, const QString& nome);
EstadoControle EstadoModo(bool edicao, TipoControle tipo, int tag, const QString& nome);

// Colours as RGB: grey E8E8E8, beige EFEFE6; white and face are the
// system's window and button colours.
unsigned CorRgb(CorControle cor);
