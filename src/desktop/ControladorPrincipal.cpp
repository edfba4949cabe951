#include "desktop/ControladorPrincipal.h"

#include "foundation/DM.h"
#include "foundation/Funcoes.h"

const QString ControladorPrincipal::kTituloBase = QStringLiteral("TAVO 8.0 - MÓDULO GERADOR CSV ");

ControladorPrincipal::ControladorPrincipal(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

void ControladorPrincipal::FormShow() {
    titulo = kTituloBase + QStringLiteral("  -  Versão: ") + VersaoPrograma();
    try {
        m_dm.Conecta();
        conectou = true;
    } catch (const ErroBiblioteca&) {
        // the data module has told the user and asked the program to end
        return;
    } catch (const Erro&) {
        m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Não foi possível efetuar a conexão com a base de dados"),
                           Icone::Erro);
    }
    try {
        m_dm.CdsCliente.fecha();
        m_dm.AbreCliente();
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return;
    }
    const bool vazio = m_dm.CdsCliente.vazia();
    anoAtu = vazio ? QString() : m_dm.CdsCliente[QStringLiteral("MEXER")].texto().trimmed();
    labAno = QStringLiteral("- ") + anoAtu + QStringLiteral(" ");
    cliente = vazio ? QString() : m_dm.CdsCliente[QStringLiteral("CLNT1")].texto().trimmed();
    exercicio = anoAtu;
    versao = QStringLiteral("Vrs.") + VersaoPrograma();
}

ControladorPrincipal::Saida ControladorPrincipal::Sair(bool filhaAtiva) {
    if (filhaAtiva) return Saida::FechaFilha;
    return m_mensagens.pergunta(QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"), false)
               ? Saida::Encerra
               : Saida::Fica;
}
