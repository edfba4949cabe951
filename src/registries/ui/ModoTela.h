#pragma once
class QEvent;
class QWidget;

// Browse and edit mode applied to a window's controls, in creation order.
// Controls bound to a column carry the property "campo"; "tag" is the
// control's Tag; "semModo" keeps a control out of it (search boxes and
// navigation buttons that must work while browsing).
void AplicaModoConsulta(QWidget* janela);
void AplicaModoEdicao(QWidget* janela);
void AplicaModo(QWidget* janela, bool edicao);

// A form's fields are walked as in the suite: Enter and Down go to the next
// one, Up to the one before. +1 or -1 for such a key press, 0 for anything
// else. setas: false where the arrows belong to the control (a list).
int PassoDeCampo(const QEvent* evento, bool setas = true);
