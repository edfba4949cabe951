#pragma once
class DM;
class JanelaPrincipal;
class Mensageiro;

// Plugs the registry windows into the main window's side bar.
void RegistraJanelasCadastro(JanelaPrincipal& principal, DM& dm, Mensageiro& mensagens);
