/*
 * Drives the desktop windows unattended and saves pictures of them for the documentation: PNG
 * grabs, plus the error log printed as PDF. A message handler that prints to stderr and answers
 * yes replaces every message box. espera keeps the event loop running for a fixed time so windows
 * paint before grava grabs them. GravaCapturas follows a fixed sequence: the main window, the
 * generator after a monthly run, the log tab, the printed log and Qt's print and folder dialogs,
 * the history tab after two planning runs, then the registry windows. A picture that fails to save
 * sets status 1 while the sequence goes on; a failed generation returns 1 at once.
 */
#include "app/Capturas.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include "desktop/JanelaGerador.h"
#include "desktop/JanelaPrincipal.h"
#include "desktop/PainelLog.h"
#include "desktop/RelLogErros.h"
#include "engine/Municipios.h"
#include "foundation/DM.h"
#include "registries/ui/JanelaEntidade.h"
#include "registries/ui/JanelaExtra.h"
#include "registries/ui/JanelaRelacao.h"
#include "registries/ui/JanelaResponsavel.h"
#include "registries/ui/JanelasCadastro.h"
#include "registries/ui/JanelaUnidade.h"
#include "widgets/ModeloTabela.h"

namespace {

// No message box may stop an unattended run: messages are printed.
class MensageiroCapturas : public Mensageiro {
public:
    // Carriage returns become newlines, so texts that break lines with "\r" print as separate
    // lines on stderr instead of overwriting one another.
    void mostra(const QString& titulo, const QString& texto, Icone) override {
        QTextStream(stderr) << titulo << ": " << QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
    }
    // The suggested default is ignored. Every question is echoed with " [sim]" and answered true,
    // so nothing blocks the run.
    bool pergunta(const QString& titulo, const QString& texto, bool) override {
        mostra(titulo, texto + QStringLiteral(" [sim]"), Icone::Pergunta);
        return true;
    }
};

// Busy-waits while processing events for at most 20 ms per pass. This lets timers, queued signals
// and repaints run during the wait, which a plain sleep would not.
void espera(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool grava(QWidget* janela, const QString& arquivo) {
    // The short wait lets repaints triggered by the previous clicks land before the widget is
    // rendered.
    espera(150);
    // grab renders the widget with its children, and save picks the image format from the file
    // extension. A failed save is reported on stderr and returned as false.
    const bool ok = janela->grab().save(arquivo);
    QTextStream(stderr) << (ok ? "gravado " : "falhou ") << arquivo << Qt::endl;
    return ok;
}

// The registry windows over the demo data, browsing and editing.
bool gravaCadastros(JanelaPrincipal& principal, DM& dm, Mensageiro& mensagens, const QDir& destino) {
    // Results are combined with &=. One failed picture makes the result false, but the remaining
    // windows are still captured.
    bool ok = true;
    principal.barra()->abre(1);
    principal.botao(QStringLiteral("SmEntidades"))->click();
    espera(300);
    // Each button is found by object name. The window it opens is recognised by casting the active
    // child. When the cast fails (none open, or another type), no picture is taken and the result
    // is false.
    if (auto* ent = qobject_cast<JanelaEntidade*>(principal.filhaAtiva())) {
        ok &= grava(&principal, destino.filePath(QStringLiteral("cadastro-entidade.png")));
        // The window switches to editing and shows the first tab, so the second picture is the
        // edit form rather than the browsing view.
        ent->BtnAlterar->click();
        ent->abas->setCurrentIndex(0);
        ok &= grava(&principal, destino.filePath(QStringLiteral("cadastro-entidade-edicao.png")));
        ent->BtnFechar->click();
    } else {
        ok = false;
    }
    principal.botao(QStringLiteral("AdvSmoothButton3"))->click();
    espera(300);
    if (auto* uni = qobject_cast<JanelaUnidade*>(principal.filhaAtiva())) {
        // Selecting cell (2, 2) puts a highlighted row in the picture. The grid's model needs at
        // least three rows and columns for this index to be valid.
        uni->grade->setCurrentIndex(uni->grade->model()->index(2, 2));
        ok &= grava(&principal, destino.filePath(QStringLiteral("cadastro-unidades.png")));
    } else {
        ok = false;
    }
    principal.botao(QStringLiteral("AdvSmoothButton1"))->click();
    espera(300);
    if (auto* rec = qobject_cast<JanelaRelacao*>(principal.filhaAtiva())) {
        rec->grade->selectRow(4);
        ok &= grava(&principal, destino.filePath(QStringLiteral("cadastro-receitas.png")));
        // The search window may not exist after abrePesquisa, so it is checked. "cota" is typed in
        // before the grab so the picture shows a query.
        rec->abrePesquisa();
        if (rec->pesquisa) {
            rec->pesquisa->EdPesquisa->setText(QStringLiteral("cota"));
            ok &= grava(rec->pesquisa, destino.filePath(QStringLiteral("cadastro-receitas-pesquisa.png")));
            rec->pesquisa->close();
        }
    } else {
        ok = false;
    }
    principal.botao(QStringLiteral("AdvSmoothButton6"))->click();
    espera(300);
    if (qobject_cast<JanelaCatecImporta*>(principal.filhaAtiva()))
        ok &= grava(&principal, destino.filePath(QStringLiteral("cadastro-importa-catalogo.png")));
    else
        ok = false;
    // All child windows are closed before the standalone dialogs, so none of them is left behind
    // those dialogs.
    principal.areaFilhas()->closeAllSubWindows();

    // the dialog is shown without its modal loop, so nothing waits for a click
    JanelaResponsavel resp(dm, mensagens);
    resp.show();
    espera(300);
    // The dialog moves to the first record and then to the next. The edit picture therefore shows
    // the second record, and cancel is clicked before switching to the list page.
    resp.spFirst->click();
    ok &= grava(&resp, destino.filePath(QStringLiteral("cadastro-responsaveis.png")));
    resp.spNext->click();
    resp.BitAlterar->click();
    ok &= grava(&resp, destino.filePath(QStringLiteral("cadastro-responsaveis-edicao.png")));
    resp.BTNCANCEL->click();
    resp.paginas->setCurrentIndex(1);
    ok &= grava(&resp, destino.filePath(QStringLiteral("cadastro-responsaveis-lista.png")));
    resp.close();

    JanelaExtraConfig extras(dm, mensagens);
    extras.show();
    espera(300);
    ok &= grava(&extras, destino.filePath(QStringLiteral("cadastro-extras.png")));
    extras.close();
    JanelaTipoExtra tipos(dm, mensagens);
    tipos.show();
    espera(300);
    // Row 0 is selected before clicking alter, so the edit form opens on a record.
    tipos.DBGrid1->selectRow(0);
    tipos.btnAlterar->click();
    ok &= grava(&tipos, destino.filePath(QStringLiteral("cadastro-tipos-extra.png")));
    tipos.BtnFechar->click();
    tipos.close();
    return ok;
}

// One run in the generator window, its choices set as the clerk would.
bool geraNaJanela(JanelaGerador& gerador, int tipo, const QString& municipio, const QString& entidade, int mes,
                  const QString& pasta) {
    ControladorGerador& c = gerador.controlador();
    // The choices are written straight into the controller's fields. The month arrives as 1–12 and
    // is stored zero-based: mes 3 → 2. lrf is 0 for planning runs and -1 for the others.
    c.municipio = PosicaoMunicipio(municipio);
    c.empresa = entidade;
    c.tipo = tipo;
    c.mes = mes - 1;
    c.lrf = tipo == int(TipoGeracao::Planejamento) ? 0 : -1;
    c.zipar = true;
    c.pasta = pasta + QLatin1Char('/');
    // The parameters view is refreshed from those fields. Then the handlers for leaving the entity
    // field and changing the type combo run, in that order, as a clerk's actions would fire them,
    // before confirming.
    gerador.atualiza(VisaoGerador::Parametros);
    c.edEmpresaExit();
    c.ComboTipoChange();
    const ResultadoExecucao r = c.BtnConfirmaClick();
    // Cancelada and ComErros also count as success here. Only a refused or failed run stops the
    // pictures.
    return r != ResultadoExecucao::Recusada && r != ResultadoExecucao::Falha;
}

}  // namespace

int GravaCapturaTelaCheia(const QString& arquivo, const QString& municipio, const QString& entidade, int mes) {
    // Only the picture's parent folder is created. The picture goes wherever the given path
    // points.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    MensageiroCapturas mensagens;
    DM dm(mensagens);
    JanelaPrincipal principal(dm, mensagens, JanelasCadastro());
    // no window manager maximizes it on a virtual screen
    if (const QScreen* tela = QGuiApplication::primaryScreen()) principal.setGeometry(tela->availableGeometry());
    principal.show();
    espera(400);
    principal.barra()->abre(0);
    JanelaGerador* gerador = principal.abreGerador();
    if (!gerador) return 1;
    espera(400);
    // The generated files live in a temporary directory. It is deleted when the function returns,
    // after the grab.
    QTemporaryDir saida;
    if (!geraNaJanela(*gerador, int(TipoGeracao::Mensal), municipio, entidade, mes, saida.path())) return 1;
    // The generator opens on its generation tab for the picture, whatever tab the run left
    // selected.
    gerador->PageGeral->setCurrentIndex(ControladorGerador::AbaGeracao);
    return grava(&principal, arquivo) ? 0 : 1;
}

int GravaCapturas(const QString& pasta, const QString& municipio, const QString& entidade, int mes) {
    QDir().mkpath(pasta);
    const QDir destino(pasta);
    MensageiroCapturas mensagens;
    DM dm(mensagens);
    int status = 0;

    JanelaPrincipal principal(dm, mensagens, JanelasCadastro());
    // A fixed size makes every documentation picture the same dimensions on any screen, unlike the
    // full-screen capture.
    principal.resize(1360, 860);
    principal.show();
    espera(400);
    principal.barra()->abre(0);
    if (!grava(&principal, destino.filePath(QStringLiteral("janela-principal.png")))) status = 1;

    JanelaGerador* gerador = principal.abreGerador();
    if (!gerador) return 1;
    espera(400);
    ControladorGerador& c = gerador->controlador();
    QTemporaryDir saida;
    // Every run shares the same controller and output folder, captured by reference. Later runs
    // therefore add to the controller's history and log.
    auto gera = [&](int tipo) { return geraNaJanela(*gerador, tipo, municipio, entidade, mes, saida.path()); };
    if (!gera(int(TipoGeracao::Mensal))) return 1;
    gerador->PageGeral->setCurrentIndex(ControladorGerador::AbaGeracao);
    if (!grava(&principal, destino.filePath(QStringLiteral("gerador-mensal.png")))) status = 1;

    // The log pictures want entries: a run of planning files when the
    // monthly one logged none.
    if (c.execucao.Log.total() == 0 && !gera(int(TipoGeracao::Planejamento))) return 1;
    gerador->PageGeral->setCurrentIndex(ControladorGerador::AbaLog);
    // Row 0 is selected and clicked on column 4 by emitting the grid's clicked signal. Whatever
    // the panel connects to that signal runs as for a real click. This needs at least one log
    // entry.
    gerador->painelLog->DBGrid1->selectRow(0);
    emit gerador->painelLog->DBGrid1->clicked(gerador->painelLog->modelo->index(0, 4));
    if (!grava(&principal, destino.filePath(QStringLiteral("log-erros.png")))) status = 1;

    try {
        // If the log cannot be loaded, the function returns 1 at once, skipping the history and
        // registry pictures.
        if (!CarregaLogErros(dm, mensagens)) return 1;
        dm.AbreCliente();
        const RelLogErros relatorio(RelLogErros::CabecalhoDe(dm.CdsCliente), RelLogErros::EntradasDe(dm.CdsLogErros));
        const QString pdf = destino.filePath(QStringLiteral("log-impresso.pdf"));
        relatorio.gravaPdf(pdf);
        QTextStream(stderr) << "gravado " << pdf << Qt::endl;

        // Qt's own dialogs, which speak Portuguese: the preview and the folder chooser
        QTimer::singleShot(1200, &principal, [&]() {
            if (QWidget* previa = QApplication::activeModalWidget()) {
                previa->resize(1100, 820);
                if (!grava(previa, destino.filePath(QStringLiteral("previa-impressao.png")))) status = 1;
                previa->close();
            }
        });
        relatorio.mostraPrevia(&principal);
        QPrinter impressora;
        QPrintDialog impressao(&impressora, &principal);
        // show is used instead of exec, so no modal loop waits for a click. grava's wait gives the
        // dialog time to paint.
        impressao.show();
        if (!grava(&impressao, destino.filePath(QStringLiteral("dialogo-impressao.png")))) status = 1;
        impressao.close();
        QFileDialog pastas(&principal, QStringLiteral("Salvar Arquivos em"), saida.path());
        pastas.setFileMode(QFileDialog::Directory);
        // DontUseNativeDialog makes Qt draw the folder chooser as an ordinary widget, which grab
        // can render.
        pastas.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        pastas.resize(760, 480);
        pastas.show();
        if (!grava(&pastas, destino.filePath(QStringLiteral("escolha-pasta.png")))) status = 1;
        pastas.close();
    } catch (const Erro& e) {
        // An Erro from any step above is printed and marks status 1. The history pictures are
        // still attempted.
        mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        status = 1;
    }
    // The history tab: a planning run marked as sent, one revenue forecast
    // corrected as a clerk would, a second run, and the two compared.
    try {
        // The first planning run must leave at least one history entry, or there is nothing to
        // mark and compare.
        if (!gera(int(TipoGeracao::Planejamento)) || c.historico.isEmpty()) return 1;
        // sent the day it was generated: never before
        c.marcaEnviada({0}, QDate::currentDate());
        // Adding 15000 to the lowest-numbered revenue forecast of the entity makes the second
        // run's files differ from the first. A non-numeric entity gives toInt 0.
        dm.Executa(QStringLiteral("UPDATE RECORC SET TOTOR = TOTOR + 15000 WHERE FICHA = "
                                  "(SELECT MIN(FICHA) FROM RECORC WHERE EMPRESA = ?)"),
                   {entidade.toInt()});
        // The second run must add a second history entry, so there are two rows to compare.
        if (!gera(int(TipoGeracao::Planejamento)) || c.historico.size() < 2) return 1;
        gerador->PageGeral->setCurrentIndex(ControladorGerador::AbaGeracao);
        if (!grava(&principal, destino.filePath(QStringLiteral("gerador-diferencas.png")))) status = 1;
        gerador->PageGeral->setCurrentIndex(ControladorGerador::AbaHistorico);
        QTableWidget* grade = gerador->GridHistorico;
        // The selection is cleared and rows 0 and 1 are added as whole rows, so compare sees
        // exactly the two entries.
        grade->clearSelection();
        for (int linha : {0, 1})
            grade->selectionModel()->select(grade->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        gerador->BtnComparar->click();
        if (!grava(&principal, destino.filePath(QStringLiteral("historico-remessas.png")))) status = 1;
    } catch (const Erro& e) {
        mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        status = 1;
    }
    principal.areaFilhas()->closeAllSubWindows();
    // The registry windows come last, after the child windows left by the generator are closed.
    if (!gravaCadastros(principal, dm, mensagens, destino)) status = 1;
    return status;
}
