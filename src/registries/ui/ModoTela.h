#pragma once
class QWidget;

// Browse and edit mode applied to a window's controls, in creation order.
// Controls bound to a column carry the property "campo"; "tag" is the
// control's Tag; "semModo" keeps a control out of it (search boxes and
// navigation buttons that must work while browsing).
void AplicaModoConsulta(QWidget* janela);
void AplicaModoEdicao(QWidget* janela);
void AplicaModo(QWidget* janela, bool edicao);
