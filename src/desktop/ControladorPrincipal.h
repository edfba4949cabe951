#pragma once
#include <QString>

class DM;
class Mensageiro;

// The rules of the main window without widgets: what its caption and
// panes show once it is up, and what "Sair" does.
class ControladorPrincipal {
public:
    ControladorPrincipal(DM& dm, Mensageiro& mensagens);

    static const QString kTituloBase;

    QString titulo = kTituloBase;
    QString anoAtu;     // AnoATU: cadcli.MEXER
    QString labAno;     // LabANO1 / LabANO2
    QString cliente;    // SCliente
    QString exercicio;  // Exerc
    QString versao;     // Vrs
    bool conectou = false;

    // The window was shown: version in the caption, connection, client record.
    void FormShow();

    enum class Saida { FechaFilha, Encerra, Fica };
    Saida Sair(bool filhaAtiva);

private:
    DM& m_dm;
    Mensageiro& m_mensagens;
};
