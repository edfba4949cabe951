#include "desktop/ControladorPrincipal.h"

#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Ini.h"
#include "foundation/Funcoes.h"

const QString ControladorPrincipal::kTituloBase = QStringLiteral("TAVO 8.0 - MÓDULO GERADOR CSV ");

namespace {
// The installation's year, for the window of a database that cannot be opened.
QString anoDoTavoIni() {
    try {
        return ArquivoIni(CaminhoTavoIni()).le(QStringLiteral("TAVO"), QStringLiteral("Ano")).trimmed();
    } catch (const Erro&) {
        return QString();
    }
}
}  // namespace

ControladorPrincipal::ControladorPrincipal(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

void ControladorPrincipal::FormShow() {
    titulo = kTituloBase + QStringLiteral("  -  Versão: ") + VersaoPrograma();
    try {
        m_dm.Conecta();
        conectou = true;
    } catch (const ErroBiblioteca&) {
        // the data module has told the user and asked the program to end
        return;
    } catch (const Erro& e) {
        // Reported once, with the server's own text as the detail; opening
        // the client record now would only try and fail again.
        m_mensagens.mostra(QStringLiteral("Atenção"),
                           QStringLiteral("Não foi possível efetuar a conexão com a base de dados.\r\rDetalhe: ") + e.texto(),
                           Icone::Erro);
        anoAtu = anoDoTavoIni();
        labAno = QStringLiteral("- ") + anoAtu + QStringLiteral(" ");
        exercicio = anoAtu;
        versao = QStringLiteral("Vrs.") + VersaoPrograma();
        return;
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
