// The main window on the offscreen platform: what it shows once up, "Sair",
// one child window at a time and the printed log.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <QToolButton>

#include "AplicacaoTeste.h"
#include "BaseTeste.h"
#include "desktop/JanelaGerador.h"
#include "desktop/JanelaPrincipal.h"
#include "desktop/RelLogErros.h"
#include "engine/LogValidacao.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/ui/JanelasCadastro.h"

namespace {

// Each test gets a fresh installation for 2024, a MensageiroGravador that records messages instead
// of showing them, and a DM built over that recorder. dm is declared after msgs, so it is
// destroyed before the recorder it was given.
class JanelaPrincipalTeste : public ::testing::Test {
protected:
    // The DM is made last, after the installation exists, and TearDown undoes the steps in the
    // reverse order.
    void SetUp() override {
        AplicacaoTeste();
        inst = std::make_unique<InstalacaoTeste>(2024);
        dm = std::make_unique<DM>(msgs);
    }
    void TearDown() override {
        // dm is dropped before inst->desconecta(), so no DM is left over a connection that has
        // been closed.
        dm.reset();
        inst->desconecta();
    }
    // Writes the one client row with CODIGO 1. MEXER is bound as a parameter, so a null QVariant
    // stores NULL. A test that calls this more than once must empty CADCLI first, because the code
    // is fixed at 1.
    void cliente(const QVariant& mexer) {
        inst->executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, CLNT1, HABITANTES) VALUES (1, ?, 'PREFEITURA DE TESTE', 1000)"),
                      {mexer});
    }
    // Shows the window and processes events before returning, so whatever the window does when
    // shown (labels filled, connection messages) has happened before the test looks. The caller
    // owns the window.
    std::unique_ptr<JanelaPrincipal> abre() {
        auto j = std::make_unique<JanelaPrincipal>(*dm, msgs, JanelasCadastro());
        j->show();
        ProcessaEventos();
        return j;
    }

    std::unique_ptr<InstalacaoTeste> inst;
    MensageiroGravador msgs;
    std::unique_ptr<DM> dm;
};

TEST_F(JanelaPrincipalTeste, AoMostrarPreencheTituloAnoClienteEVersao) {
    struct Caso {
        QVariant mexer;
        const char* rotulo;
        const char* exercicio;
    };
    // The year label is "- " + MEXER + " ". So "2024" gives "- 2024 ", and a NULL year gives "-  "
    // with two spaces and an empty Exerc.
    const Caso casos[] = {{QStringLiteral("2024"), "- 2024 ", "2024"}, {QVariant(), "-  ", ""}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.rotulo);
        // Emptied on each pass, because cliente always inserts CODIGO 1 and the second case would
        // clash with the first.
        inst->executa(QStringLiteral("DELETE FROM CADCLI"));
        cliente(caso.mexer);
        auto j = abre();
        EXPECT_EQ(j->windowTitle(), QStringLiteral("TAVO 8.0 - MÓDULO GERADOR CSV   -  Versão: ") + VersaoPrograma());
        EXPECT_EQ(j->LabANO1->text(), QString::fromUtf8(caso.rotulo));
        EXPECT_EQ(j->LabANO2->text(), QString::fromUtf8(caso.rotulo));
        EXPECT_EQ(j->Exerc->text(), QString::fromUtf8(caso.exercicio));
        EXPECT_EQ(j->SCliente->text(), QStringLiteral("PREFEITURA DE TESTE"));
        EXPECT_EQ(j->Vrs->text(), QStringLiteral("Vrs.") + VersaoPrograma());
        EXPECT_EQ(j->letreiro->texto(), QStringLiteral("Tribunal de Contas do Estado de Minas Gerais"));
        // -1 means no group of the side bar is open after start-up; the next test opens groups 0
        // and 1.
        EXPECT_EQ(j->barra()->aberto(), -1);
        // A normal start records no message; on failure the recorded texts are printed joined by
        // '|'.
        EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    }
}

TEST_F(JanelaPrincipalTeste, BarraLateralGruposExclusivosEJanelasDeCadastro) {
    cliente(QStringLiteral("2024"));
    auto j = abre();
    // Opening group 1 after group 0 leaves only group 1 open, and header 0 unchecked: at most one
    // group is open at a time.
    j->barra()->abre(0);
    EXPECT_EQ(j->barra()->aberto(), 0);
    j->barra()->abre(1);
    EXPECT_EQ(j->barra()->aberto(), 1);
    EXPECT_FALSE(j->barra()->cabecalho(0)->isChecked());
    // All ten buttons of the side bar are enabled as soon as the window is up with a valid client.
    for (const char* nome : {"SmGeraTXT", "SmLogErros", "AdvSmoothButton7", "SmEntidades", "AdvSmoothButton1", "AdvSmoothButton2",
                             "AdvSmoothButton3", "AdvSmoothButton5", "AdvSmoothButton6", "AdvSmoothButton8"})
        EXPECT_TRUE(j->botao(QLatin1String(nome))->isEnabled()) << nome;
    // a window plugged in in place of another opens as the child
    j->defineJanelaCadastro(QStringLiteral("AdvSmoothButton5"), []() { return new QLabel(QStringLiteral("Extras")); }, false);
    // The replaced button must still be enabled, or the click below would do nothing and
    // filhaAtiva would stay empty.
    ASSERT_TRUE(j->botao(QStringLiteral("AdvSmoothButton5"))->isEnabled());
    j->botao(QStringLiteral("AdvSmoothButton5"))->click();
    ASSERT_NE(qobject_cast<QLabel*>(j->filhaAtiva()), nullptr);
}

// A database that cannot be opened: one message with the server's text as
// the detail, and the year of TAVO.INI in the window.
TEST_F(JanelaPrincipalTeste, FalhaDeConexaoEAvisadaUmaVezComOAnoDoTavoIni) {
    // No client row is written here, only the INI year. The database file name is built from that
    // year (1999 gives TAVO1999.FDB), and opening it fails.
    inst->gravaIni(QStringLiteral("TAVO"), QStringLiteral("Ano"), QStringLiteral("1999"));
    auto j = abre();
    // ASSERT rather than EXPECT, so registros[0] below is never read from an empty list.
    ASSERT_EQ(msgs.registros.size(), 1) << msgs.textos().join('|').toStdString();
    // The fixed text and the server's detail are separated by "\r\r".
    const QString inicio = QStringLiteral("Não foi possível efetuar a conexão com a base de dados.\r\rDetalhe: ");
    EXPECT_TRUE(msgs.registros[0].texto.startsWith(inicio)) << msgs.registros[0].texto.toStdString();
    EXPECT_TRUE(msgs.registros[0].texto.contains(QStringLiteral("TAVO1999.FDB"))) << msgs.registros[0].texto.toStdString();
    EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
    // With no database the year labels and Exerc fall back to the INI value, and SCliente stays
    // empty because no client row could be read.
    EXPECT_EQ(j->LabANO1->text(), QStringLiteral("- 1999 "));
    EXPECT_EQ(j->LabANO2->text(), QStringLiteral("- 1999 "));
    EXPECT_EQ(j->Exerc->text(), QStringLiteral("1999"));
    EXPECT_TRUE(j->SCliente->text().isEmpty());
    EXPECT_EQ(j->Vrs->text(), QStringLiteral("Vrs.") + VersaoPrograma());
    EXPECT_TRUE(j->windowTitle().endsWith(VersaoPrograma()));
}

// A year that is no year: the message says which key of TAVO.INI is wrong.
TEST_F(JanelaPrincipalTeste, FalhaDeConexaoComAnoInvalidoNomeiaAChave) {
    // "abc" still goes into the file name (TAVOabc.FDB). The message then gains a closing sentence
    // naming the key, the section, the INI path in native separators, and the wrong value.
    inst->gravaIni(QStringLiteral("TAVO"), QStringLiteral("Ano"), QStringLiteral("abc"));
    auto j = abre();
    ASSERT_EQ(msgs.registros.size(), 1) << msgs.textos().join('|').toStdString();
    const QString& texto = msgs.registros[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível efetuar a conexão com a base de dados.\r\rDetalhe: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TAVOabc.FDB"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\rA chave \"Ano\" da seção [TAVO] de TAVO.INI (") +
                               QDir::toNativeSeparators(inst->arquivoIni()) +
                               QStringLiteral(") tem o valor \"abc\", que não é um ano; informe o ano do exercício com "
                                              "quatro dígitos.")))
        << texto.toStdString();
    // Exerc shows the INI value as it stands, even when it is not a year.
    EXPECT_EQ(j->Exerc->text(), QStringLiteral("abc"));
}

TEST_F(JanelaPrincipalTeste, SairFechaSoAFilhaDepoisPergunta) {
    cliente(QStringLiteral("2024"));
    auto j = abre();
    // A QPointer clears itself when its object is destroyed, so isNull() tells whether a child
    // window is really gone.
    QPointer<JanelaGerador> primeira = j->abreGerador();
    ProcessaEventos();
    ASSERT_FALSE(primeira.isNull());
    // a second generator replaces the first: one child at a time
    QPointer<JanelaGerador> gerador = j->abreGerador();
    ProcessaEventos();
    // Checked only after events were processed, since the pointer clears only once the replaced
    // window is actually destroyed.
    EXPECT_TRUE(primeira.isNull());
    ASSERT_EQ(j->areaFilhas()->subWindowList().size(), 1);
    EXPECT_EQ(j->filhaAtiva(), gerador.data());

    // Cleared so that the empty check after the first "Sair" click sees only what that click
    // recorded.
    msgs.registros.clear();
    // First click with a child open: the child closes, nothing is asked, and the main window stays
    // visible.
    j->BtnSair->click();
    ProcessaEventos();
    EXPECT_TRUE(gerador.isNull());
    EXPECT_TRUE(j->areaFilhas()->subWindowList().isEmpty());
    EXPECT_TRUE(msgs.registros.isEmpty());
    EXPECT_TRUE(j->isVisible());

    // The recorder answers "no" to the question, so the main window must stay up.
    msgs.resposta = false;
    j->BtnSair->click();
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_TRUE(msgs.registros[0].pergunta);
    EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.registros[0].texto, QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"));
    EXPECT_TRUE(j->isVisible());

    // Answered "yes", the same question now hides the main window.
    msgs.resposta = true;
    j->BtnSair->click();
    EXPECT_FALSE(j->isVisible());
}

TEST_F(JanelaPrincipalTeste, LogDeErrosSemArquivoAvisa) {
    cliente(QStringLiteral("2024"));
    auto j = abre();
    msgs.registros.clear();
    // Rejects any print preview that opens, so the click cannot block. vezes() counts how many
    // opened, here expected to be none.
    RespostaModal<QPrintPreviewDialog> previa([](QPrintPreviewDialog* d) { d->reject(); });
    j->botao(QStringLiteral("SmLogErros"))->click();
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.registros[0].texto, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_EQ(msgs.registros[0].icone, Icone::Erro);
    EXPECT_EQ(previa.vezes(), 0);
}

TEST_F(JanelaPrincipalTeste, LogDeErrosAbreAPreviaA80PorCento) {
    cliente(QStringLiteral("2024"));
    // Writes a real log file of 120 entries (70 of EMP, 50 of LQD) at a fixed time, so the button
    // finds a file and the report has several pages.
    LogValidacao log;
    for (int i = 1; i <= 120; ++i)
        log.acrescenta({QStringLiteral("ERRO"), i <= 70 ? QStringLiteral("EMP") : QStringLiteral("LQD"), QStringLiteral("CPF DO CREDOR"),
                        i, QStringLiteral("NÃO INFORMADO."), QStringLiteral("INFORMAR NO CADASTRO DE CREDORES.")},
                       QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    log.salva(LogValidacao::Arquivo());

    auto j = abre();
    msgs.registros.clear();
    qreal zoom = 0;
    int paginas = 0, pagina = 0;
    // The starting values -1 and -2 differ, so rolagem == topo can only pass if the callback
    // really read the scroll bar.
    int rolagem = -1, topo = -2;  // the scroll bar's value and its minimum
    RespostaModal<QPrintPreviewDialog> previa([&](QPrintPreviewDialog* d) {
        // Deferred 100 ms so it runs inside the preview's own event loop, after the dialog is up.
        // Giving d as the context means the call is dropped if d is destroyed first.
        QTimer::singleShot(100, d, [&, d]() {
            // If a child is not found the captured values stay at their starting values, and the
            // expectations below fail.
            if (auto* w = d->findChild<QPrintPreviewWidget*>()) {
                zoom = w->zoomFactor();
                paginas = w->pageCount();
                pagina = w->currentPage();
            }
            if (auto* v = d->findChild<QGraphicsView*>()) {
                rolagem = v->verticalScrollBar()->value();
                topo = v->verticalScrollBar()->minimum();
            }
            // Rejecting ends the modal preview, which lets click() return to the test.
            d->reject();
        });
    });
    j->botao(QStringLiteral("SmLogErros"))->click();
    EXPECT_EQ(previa.vezes(), 1);
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    // 0.8 is the 80 per cent zoom the preview must open with.
    EXPECT_DOUBLE_EQ(zoom, 0.8);
    EXPECT_GT(paginas, 1);
    // opened at the top of page 1, where the report's header is
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(rolagem, topo);
    // The DM's log dataset holds every one of the 120 rows read back from the file.
    EXPECT_EQ(dm->CdsLogErros.totalLinhas(), 120);
}

TEST_F(JanelaPrincipalTeste, EnterApertaOBotaoComOFoco) {
    cliente(QStringLiteral("2024"));
    auto j = abre();
    // The window must be active for setFocus to take effect; the ASSERT on focusWidget in the loop
    // checks that it did.
    j->activateWindow();
    // Group 0 is opened before the loop. The last case relies on the generator that the first case
    // leaves open.
    j->barra()->abre(0);
    ProcessaEventos();
    // Counts every "not found" warning recorded so far. msgs is never cleared in the loop, so the
    // three log cases expect 1, 2 and 3.
    auto logNaoEncontrado = [this]() { return int(msgs.textos().count(QStringLiteral("Arquivo de Log não Econtrado!"))); };
    struct Caso {
        QAbstractButton* botao;
        int tecla;
        Qt::KeyboardModifiers modificador;
        std::function<bool()> feito;  // what the press did
    };
    // The order of the cases matters. The first Return on header 1 opens it, and the keypad Enter
    // on it closes it again (-1). "Sair" comes last, when the generator opened by the first case
    // is still the child.
    const Caso casos[] = {
        {j->botao(QStringLiteral("SmGeraTXT")), Qt::Key_Return, Qt::NoModifier,
         [&]() { return qobject_cast<JanelaGerador*>(j->filhaAtiva()) != nullptr; }},
        {j->botao(QStringLiteral("SmLogErros")), Qt::Key_Return, Qt::NoModifier, [&]() { return logNaoEncontrado() == 1; }},
        {j->botao(QStringLiteral("SmLogErros")), Qt::Key_Enter, Qt::KeypadModifier, [&]() { return logNaoEncontrado() == 2; }},
        // Space, as before
        {j->botao(QStringLiteral("SmLogErros")), Qt::Key_Space, Qt::NoModifier, [&]() { return logNaoEncontrado() == 3; }},
        {j->barra()->cabecalho(1), Qt::Key_Return, Qt::NoModifier, [&]() { return j->barra()->aberto() == 1; }},
        {j->barra()->cabecalho(1), Qt::Key_Enter, Qt::KeypadModifier, [&]() { return j->barra()->aberto() == -1; }},
        // with the generator open, "Sair" closes it
        {j->BtnSair, Qt::Key_Return, Qt::NoModifier, [&]() { return j->filhaAtiva() == nullptr && j->isVisible(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.botao->objectName().toStdString() + " " + std::to_string(caso.tecla));
        j->activateWindow();
        caso.botao->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), caso.botao);
        QSignalSpy apertado(caso.botao, &QAbstractButton::clicked);
        // The key event carries the text a real keyboard would send: " " for Space and "\r" for
        // Return and keypad Enter.
        const QString texto = caso.tecla == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // A QTest::Click sends a press and a release, as one keystroke does.
        QTest::sendKeyEvent(QTest::Click, caso.botao, Qt::Key(caso.tecla), texto, caso.modificador);
        ProcessaEventos();
        // Exactly one clicked signal per key: the key must not activate the button twice.
        EXPECT_EQ(apertado.count(), 1);
        EXPECT_TRUE(caso.feito());
    }
    // Only the three log warnings are recorded. Opening the generator and closing it with "Sair"
    // record nothing.
    EXPECT_EQ(msgs.registros.size(), 3) << msgs.textos().join('|').toStdString();
}

}  // namespace
