#pragma once
#include <QString>
#include <functional>

class DM;
class Mensageiro;
class QWidget;

// A window the main window's side bar opens: the button that opens it, how
// it is made, and whether it opens as a dialog over the child window rather
// than as the child window.
struct JanelaDoMenu {
    QString botao;
    std::function<QWidget*(DM&, Mensageiro&)> cria;
    bool modal = false;
};
