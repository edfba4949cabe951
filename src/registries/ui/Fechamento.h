#pragma once
class Mensageiro;
class QWidget;

// Closes a registry window; in the main window's child area its frame goes
// with it (closing the frame closes the window, which may still refuse).
void FechaJanela(QWidget* janela);

// True when unconfirmed changes may be dropped: there are none, or the
// clerk says so.
bool PodeDescartar(Mensageiro& mensagens, bool haAlteracoes);
