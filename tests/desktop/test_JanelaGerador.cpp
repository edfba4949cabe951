// The generator window on the offscreen platform, over a real database:
// the wiring of its controls to the rules and of a run to the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <QAbstractItemView>
#include <QCompleter>

#include "AplicacaoTeste.h"
#include "BaseTeste.h"
#include "desktop/JanelaGerador.h"
#include "desktop/JanelaPrincipal.h"
#include "desktop/PainelLog.h"
#include "engine/Identificacao.h"
#include "engine/ListasArquivos.h"
#include "engine/Municipios.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "foundation/Ini.h"
#include "widgets/LocalizaEmpresa.h"
#include "widgets/ModeloTabela.h"

namespace {

// Each test starts from a fresh 2024 installation with one CADCLI row of 60000 inhabitants, and a
// DM that reports through the recorder msgs. Tests read recorded messages instead of seeing boxes.
class JanelaGeradorTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        inst = std::make_unique<InstalacaoTeste>(2024);
        inst->executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, CLNT1, CGC, HABITANTES) "
                                     "VALUES (1, '2024', 'PREFEITURA MUNICIPAL DE TESTE', '18.008.001/0001-48', 60000)"));
        dm = std::make_unique<DM>(msgs);
    }
    void TearDown() override {
        // The DM is released before the installation disconnects, so it never outlives the
        // database it was opened on.
        dm.reset();
        inst->desconecta();
    }

    // Values are bound as parameters. tipo is a QVariant so a case can pass a null entity type.
    // The fixed codes '2', ' 3' and '1' show up in the window as CodOrgao "02", EdtOrgao "03" and
    // EdtUnidade "01", as EscolhasLembradasVoltamDoTcemgparam checks.
    void entidade(int numero, const QString& nome, const QVariant& tipo, const QString& cgc = QStringLiteral("18.008.001/0001-48")) {
        inst->executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODAUDESP, CODIGO_ORG, COD_UNID) "
                                     "VALUES (?, ?, ?, ?, '2', ' 3', '1')"),
                      {numero, nome, cgc, tipo});
    }

    // A window shown and past its show handler.
    std::unique_ptr<JanelaGerador> abre() {
        // The events are processed after show so the window's show handler has already run when
        // the test touches the controls.
        auto j = std::make_unique<JanelaGerador>(*dm, msgs);
        j->show();
        ProcessaEventos();
        return j;
    }

    // Every non-empty cell is counted over all rows and columns, because the file list is laid out
    // over several columns of a grid.
    static int itensMarcaveis(QTableWidget* lista) {
        int n = 0;
        for (int r = 0; r < lista->rowCount(); ++r)
            for (int c = 0; c < lista->columnCount(); ++c) n += lista->item(r, c) ? 1 : 0;
        return n;
    }

    // Cells are gathered column by column, top to bottom, so the order follows the list's reading
    // order: the first item is 4.01 and the last is the highest-numbered file.
    static QList<QTableWidgetItem*> itens(QTableWidget* lista) {
        QList<QTableWidgetItem*> r;
        for (int c = 0; c < lista->columnCount(); ++c)
            for (int l = 0; l < lista->rowCount(); ++l)
                if (lista->item(l, c)) r << lista->item(l, c);
        return r;
    }

    bool mensagem(const QString& texto) const { return msgs.textos().contains(texto); }

    std::unique_ptr<InstalacaoTeste> inst;
    MensageiroGravador msgs;
    std::unique_ptr<DM> dm;
};

// ------------------------------------------------------------ type and lists

TEST_F(JanelaGeradorTeste, TipoDeGeracaoHabilitaMesOuPeriodicidadeERecarregaArquivos) {
    struct Caso {
        int tipo;
        bool mes, lrf;
        int arquivos;
        const char* ultimo;
    };
    // Type 0 enables the periodicity list and has 14 files. Type 1 has 4 files. Type 2, the
    // monthly one, enables the month list and has 40 files.
    const Caso casos[] = {
        {0, false, true, 14, "4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)"},
        {1, false, true, 4, "4.04 IUOC - Inclusão de Unidades Orçamentárias"},
        {2, true, false, 40, "4.40 CONSID – Considerações (Novo)"},
    };
    auto j = abre();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // Moving to another index first makes the next call a real change, so the list is rebuilt
        // even when the wanted type is already selected. For example, case 0 goes through index 1.
        j->ComboTipo->setCurrentIndex(caso.tipo == 0 ? 1 : 0);
        j->ComboTipo->setCurrentIndex(caso.tipo);
        EXPECT_EQ(j->ComboMes->isEnabled(), caso.mes);
        EXPECT_EQ(j->ComboLRF->isEnabled(), caso.lrf);
        EXPECT_EQ(itensMarcaveis(j->CheckTXT), caso.arquivos);
        const QList<QTableWidgetItem*> lista = itens(j->CheckTXT);
        ASSERT_FALSE(lista.isEmpty());
        EXPECT_EQ(lista.first()->text(), QStringLiteral("4.01 IDE - Identificação da Remessa"));
        EXPECT_EQ(lista.last()->text(), QString::fromUtf8(caso.ultimo));
        // A rebuilt list starts with every file checked.
        for (QTableWidgetItem* item : lista) EXPECT_EQ(item->checkState(), Qt::Checked) << item->text().toStdString();
    }
}

TEST_F(JanelaGeradorTeste, MarcarDesmarcarTodosRespeitaVetados) {
    auto j = abre();
    ControladorGerador& c = j->controlador();
    // No court list has a vetoed entry today; one is added as a law would.
    c.CheckTXT.itens.append({QStringLiteral("4.41 XPTO - Arquivo Retirado (vetado)"), true, true});
    j->atualiza(VisaoGerador::Arquivos);

    // Unchecking all also clears the added entry, so no file at all is counted as marked.
    j->CheckBoxTXT->click();  // uncheck all
    for (QTableWidgetItem* item : itens(j->CheckTXT)) EXPECT_EQ(item->checkState(), Qt::Unchecked) << item->text().toStdString();
    EXPECT_EQ(c.CheckTXT.ArquivosMarcados(), 0);

    // Checking all again skips the added entry: it stays unchecked and disabled, and only the 40
    // court files count.
    j->CheckBoxTXT->click();  // check all again: the vetoed one stays out
    const QList<QTableWidgetItem*> lista = itens(j->CheckTXT);
    ASSERT_EQ(lista.size(), 41);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(lista[i]->checkState(), Qt::Checked);
    EXPECT_EQ(lista.last()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(lista.last()->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(c.CheckTXT.itens.last().marcado);
    EXPECT_EQ(c.CheckTXT.ArquivosMarcados(), 40);

    // one entry unchecked by hand reaches the run's list
    lista[3]->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(c.CheckTXT.itens[3].marcado);
    EXPECT_EQ(c.CheckTXT.ArquivosMarcados(), 39);
}

TEST_F(JanelaGeradorTeste, PeriodicidadeSemHabitantesAvisaEMantemAEscolha) {
    const struct {
        const char* habitantes;
        bool avisa;
    } casos[] = {{"0", true}, {"NULL", true}, {"7012", false}};
    auto j = abre();
    j->ComboTipo->setCurrentIndex(0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.habitantes);
        // HABITANTES is set to zero, to NULL and to a real number. The first two must warn and the
        // third must not.
        inst->executa(QStringLiteral("UPDATE CADCLI SET HABITANTES = ") + QLatin1String(caso.habitantes));
        msgs.registros.clear();
        // Passing through -1 guarantees that selecting 0 emits a change, even if 0 was already
        // current from the case before.
        j->ComboLRF->setCurrentIndex(-1);
        j->ComboLRF->setCurrentIndex(0);
        // The warning doesn't undo the choice. The periodicity stays at semiannual and the
        // controller holds 0.
        EXPECT_EQ(j->ComboLRF->currentText(), QStringLiteral("1 - SEMESTRAL"));
        EXPECT_EQ(j->controlador().lrf, 0);
        if (caso.avisa) {
            ASSERT_EQ(msgs.registros.size(), 1);
            EXPECT_EQ(msgs.registros[0].texto, QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"));
            EXPECT_EQ(msgs.registros[0].icone, Icone::Informacao);
        } else {
            EXPECT_TRUE(msgs.registros.isEmpty());
        }
    }
}

// ------------------------------------------------------------ remembered choices

TEST_F(JanelaGeradorTeste, EscolhasLembradasVoltamDoTcemgparam) {
    entidade(2, QStringLiteral("CÂMARA MUNICIPAL DE TESTE"), 2);
    // These saved parameters are written before the window opens, so the window must restore every
    // one of them when it is shown.
    ParametrosGerador p;
    p.municipio = PosicaoMunicipio(QStringLiteral("814"));
    p.caminho = QStringLiteral("/tmp/remessas/");
    p.entidade = QStringLiteral("2");
    // Month index 2 comes back as "03 - MARÇO". The month list stays disabled anyway, because type
    // 0 uses the periodicity list instead.
    p.mes = 2;
    p.tipoDoc = 0;
    p.tipoLrf = 1;
    p.chLicitacao = true;
    p.grava();

    auto j = abre();
    EXPECT_EQ(j->ComboMUN->currentText(), QStringLiteral("814 - BOA ESPERANÇA"));
    EXPECT_EQ(j->edpasta->text(), QStringLiteral("/tmp/remessas/"));
    EXPECT_EQ(j->edEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(j->lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL DE TESTE"));
    EXPECT_EQ(j->EdtOrgao->text(), QStringLiteral("03"));
    EXPECT_EQ(j->EdtUnidade->text(), QStringLiteral("01"));
    // The run's organ code comes from CODAUDESP, while EdtOrgao shows CODIGO_ORG. The two differ
    // here on purpose ("02" against "03").
    EXPECT_EQ(j->controlador().execucao.Contexto.CodOrgao, QStringLiteral("02"));
    EXPECT_EQ(j->ComboMes->currentText(), QStringLiteral("03 - MARÇO"));
    EXPECT_EQ(j->ComboTipo->currentText(), QStringLiteral("INSTRUMENTOS DE PLANEJAMENTO"));
    EXPECT_EQ(j->ComboLRF->currentText(), QStringLiteral("2 - NÃO SEMESTRAL"));
    EXPECT_FALSE(j->ComboMes->isEnabled());
    EXPECT_TRUE(j->ComboLRF->isEnabled());
    EXPECT_TRUE(j->chLicitacao->isChecked());
    EXPECT_EQ(itensMarcaveis(j->CheckTXT), 14);
    EXPECT_TRUE(j->BtnConfirma->isEnabled());
    // The log and SQL tabs start hidden. Restoring the choices must not raise any message either.
    EXPECT_FALSE(j->PageGeral->isTabVisible(ControladorGerador::AbaLog));
    EXPECT_FALSE(j->PageGeral->isTabVisible(ControladorGerador::AbaSql));
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelaGeradorTeste, SemTcemgparamAbreNoMensalSemEntidade) {
    // This guard matters because the test relies on the window opening with no saved choices at
    // all.
    ASSERT_FALSE(QFile::exists(ParametrosGerador::arquivo()));
    // The look-up is rejected if it ever opens. The count checked at the end shows that an empty
    // entity number never opens it on show.
    RespostaModal<FrmPesquisaEmpresa> nenhuma([](FrmPesquisaEmpresa* f) { f->reject(); });
    auto j = abre();
    EXPECT_EQ(j->ComboTipo->currentText(), QStringLiteral("ACOMPANHAMENTO MENSAL"));
    EXPECT_TRUE(j->ComboMes->isEnabled());
    EXPECT_FALSE(j->ComboLRF->isEnabled());
    EXPECT_EQ(j->ComboMUN->currentIndex(), -1);
    EXPECT_EQ(j->ComboMes->currentIndex(), -1);
    EXPECT_EQ(j->ComboLRF->currentIndex(), -1);
    EXPECT_TRUE(j->edEmpresa->text().isEmpty());
    EXPECT_TRUE(j->edpasta->text().isEmpty());
    EXPECT_FALSE(j->chLicitacao->isChecked());
    EXPECT_TRUE(j->CkZipar->isChecked());
    EXPECT_EQ(itensMarcaveis(j->CheckTXT), 40);
    EXPECT_EQ(nenhuma.vezes(), 0);
}

TEST_F(JanelaGeradorTeste, MarcadorMostraAbaSql) {
    // An empty marker file in the installation folder is enough to make the SQL tab visible.
    QFile marcador(inst->pasta() + QStringLiteral("velkardebug.crc"));
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    auto j = abre();
    EXPECT_TRUE(j->PageGeral->isTabVisible(ControladorGerador::AbaSql));
}

// ------------------------------------------------------------ entity look-up

TEST_F(JanelaGeradorTeste, SairDaEntidadeProcuraOuAbreALocalizacao) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    entidade(2, QStringLiteral("CÂMARA MUNICIPAL DE TESTE"), 2);
    struct Caso {
        const char* digitado;
        Qt::FocusReason motivo;
        bool abreLocalizacao;
        const char* nome;      // lblNome afterwards
        const char* numero;    // edEmpresa afterwards
        const char* mensagem;  // message shown, if any
    };
    // Each case gives the text left in the field, how focus leaves it, and whether the look-up
    // opens. It also gives what the name label, the number field and the messages hold afterwards.
    const Caso casos[] = {
        // switching to another window is not leaving the field
        {"99", Qt::ActiveWindowFocusReason, false, "", "99", nullptr},
        {"2", Qt::TabFocusReason, false, "CÂMARA MUNICIPAL DE TESTE", "2", nullptr},
        // no such entity: the lookup opens and its choice comes back
        {"99", Qt::TabFocusReason, true, "CÂMARA MUNICIPAL DE TESTE", "2", nullptr},
        {"99", Qt::MouseFocusReason, true, "CÂMARA MUNICIPAL DE TESTE", "2", nullptr},
        // only a whole number reaches the statement
        {"1 or 1=1", Qt::TabFocusReason, false, "", "1 or 1=1", "'1 or 1=1' não é um valor inteiro válido"},
    };
    auto j = abre();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        msgs.registros.clear();
        j->edEmpresa->setText(QString::fromUtf8(caso.digitado));
        // This stays -1 unless the look-up actually opens and the handler reads its grid.
        int linhasNaLista = -1;
        // A new responder is built for each case, because one answers a single window and then
        // stops its timer.
        RespostaModal<FrmPesquisaEmpresa> resposta([&](FrmPesquisaEmpresa* f) {
            linhasNaLista = f->grade()->model()->rowCount();
            f->grade()->selectRow(0);  // sorted by name: the CÂMARA comes first
            f->accept();
        });
        // The focus-out is sent straight to the field with the case's reason. A window switch must
        // be ignored, while Tab or a mouse move must act.
        QFocusEvent saida(QEvent::FocusOut, caso.motivo);
        QApplication::sendEvent(j->edEmpresa, &saida);
        // When a look-up is expected, events run for 50 ms so the responder's 5 ms timer can find
        // and answer the modal window.
        ProcessaEventos(caso.abreLocalizacao ? 50 : 0);

        EXPECT_EQ(resposta.vezes(), caso.abreLocalizacao ? 1 : 0);
        if (caso.abreLocalizacao) {
            EXPECT_EQ(linhasNaLista, 2);
        }
        EXPECT_EQ(j->lblNome->text(), QString::fromUtf8(caso.nome));
        EXPECT_EQ(j->edEmpresa->text(), QString::fromUtf8(caso.numero));
        // Text that isn't a whole number gets a message and stays as typed. It must neither fill
        // the name nor open the look-up.
        if (caso.mensagem) EXPECT_TRUE(mensagem(QString::fromUtf8(caso.mensagem))) << msgs.textos().join('|').toStdString();
        else EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    }
}

TEST_F(JanelaGeradorTeste, EnterESetasLevamAoControleSeguinte) {
    auto j = abre();
    // The window is activated first, because focus changes are only honoured in the active window.
    j->activateWindow();
    struct Caso {
        int tipo;
        QWidget* de;
        int tecla;
        QWidget* para;
    };
    const Caso casos[] = {
        {2, j->ComboMUN, Qt::Key_Return, j->edEmpresa},
        {2, j->edEmpresa, Qt::Key_Return, j->btnEntidade},
        {2, j->edEmpresa, Qt::Key_Enter, j->btnEntidade},
        {2, j->edEmpresa, Qt::Key_Down, j->btnEntidade},
        {2, j->edEmpresa, Qt::Key_Up, j->ComboMUN},
        {2, j->ComboTipo, Qt::Key_Return, j->ComboMes},  // the periodicity list is off
        {2, j->ComboMes, Qt::Key_Enter, j->edpasta},
        {2, j->edpasta, Qt::Key_Return, j->RzBitBtn1},
        {0, j->ComboTipo, Qt::Key_Return, j->ComboLRF},  // the month list is off
        {0, j->ComboLRF, Qt::Key_Return, j->edpasta},
        // the arrows move out of the entity number only
        {2, j->edpasta, Qt::Key_Down, j->edpasta},
        {2, j->edpasta, Qt::Key_Up, j->edpasta},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.de->objectName().toStdString() + " " + std::to_string(caso.tecla));
        // The type is set in every case because it decides which of the month and periodicity
        // lists is enabled, and the disabled one is skipped.
        j->ComboTipo->setCurrentIndex(caso.tipo);
        caso.de->setFocus(Qt::OtherFocusReason);
        // This assert makes sure focus really reached the starting control, so a failure below is
        // about the key and not the setup.
        ASSERT_EQ(QApplication::focusWidget(), caso.de);
        QKeyEvent tecla(QEvent::KeyPress, caso.tecla, Qt::NoModifier);
        QApplication::sendEvent(caso.de, &tecla);
        EXPECT_EQ(QApplication::focusWidget(), caso.para) << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
}

// ------------------------------------------------------------ runs

TEST_F(JanelaGeradorTeste, ResultadoDaGeracaoEAbaDoLog) {
    struct Caso {
        const char* nome;
        QVariant tipo;
        const char* titulo;
        const char* texto;
        bool logAtivo;
        int entradas;
        const char* status;
    };
    // An entity with type 1 runs cleanly. A null type leaves two error entries in IDE, which turns
    // the outcome and the log tab to errors.
    const Caso casos[] = {
        {"sem problemas", 1, "OK", "Arquivos Gerados com Sucesso!", false, 0, ""},
        // no executive entity and no entity type: two entries in IDE
        {"com erros", QVariant(), "ERRO", "Existem Arquivos Gerados com Erro!", true, 2, "2 REGISTROS COM ERROS!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Entities are cleared first so each case runs with only its own entity 1.
        inst->executa(QStringLiteral("DELETE FROM TABEMPRESA"));
        entidade(1, QStringLiteral("ENTIDADE DE TESTE"), caso.tipo);
        QTemporaryDir saida;
        msgs.registros.clear();
        auto j = abre();
        // the window's outcome, on the identification file alone
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
        j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j->edEmpresa->setText(QStringLiteral("1"));
        j->ComboTipo->setCurrentIndex(2);
        // the identification file only: the other monthly files have rules of their own
        const QList<QTableWidgetItem*> lista = itens(j->CheckTXT);
        // Every file except the first, IDE, is unchecked, so only that one is run and listed.
        for (int i = 1; i < lista.size(); ++i) lista[i]->setCheckState(Qt::Unchecked);
        j->ComboMes->setCurrentIndex(2);
        j->edpasta->setText(saida.path() + QLatin1Char('/'));
        // Zipping is off so the CSV stays in the folder where the test looks for it.
        j->CkZipar->setChecked(false);
        // the identification file alone, whatever the other monthly files find
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
        j->BtnConfirma->click();

        ASSERT_FALSE(msgs.registros.isEmpty());
        // The last message recorded is the run's outcome box, which comes after any earlier ones.
        const MensageiroGravador::Registro& fim = msgs.registros.last();
        EXPECT_EQ(fim.titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(fim.texto, QString::fromUtf8(caso.texto));
        EXPECT_TRUE(j->PageGeral->isTabVisible(ControladorGerador::AbaLog));
        // The window switches to the log tab only when there are error entries. A clean run stays
        // on the generation tab, even though the log tab becomes visible in both cases.
        EXPECT_EQ(j->PageGeral->currentIndex(), caso.logAtivo ? int(ControladorGerador::AbaLog) : int(ControladorGerador::AbaGeracao));
        EXPECT_EQ(j->painelLog->DBGrid1->model()->rowCount(), caso.entradas);
        // The file filter has one item when the log is empty and two once IDE has entries.
        EXPECT_EQ(j->painelLog->ComboXML->count(), caso.entradas ? 2 : 1);
        EXPECT_EQ(j->BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(j->BtnConfirma->isEnabled());
        EXPECT_TRUE(j->BtnAbrePasta->isEnabled());
        EXPECT_EQ(j->LabContaErros->text(), caso.entradas ? QStringLiteral("2 Erros Encontrados.") : QStringLiteral("..."));

        // Each file is one row of the list: column 0 holds the name, column 2 the line count and
        // column 5 the status.
        ASSERT_EQ(j->LstArqs->topLevelItemCount(), 1);
        QTreeWidgetItem* linha = j->LstArqs->topLevelItem(0);
        EXPECT_EQ(linha->text(0), QStringLiteral("IDE.CSV"));
        EXPECT_EQ(linha->text(2), QStringLiteral("1"));
        EXPECT_EQ(linha->text(5), QString::fromUtf8(caso.status));
        // A file with errors gets the pink background. A clean one has no brush at all, rather
        // than a white one.
        if (caso.entradas) EXPECT_EQ(linha->background(0).color(), QColor(0xff, 0xe6, 0xe6));
        else EXPECT_EQ(linha->background(0).style(), Qt::NoBrush);
        EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("ACOMP_MENS/IDE.CSV"))));

        if (caso.entradas) {
            // the file filter and the clicked cell
            j->painelLog->ComboXML->setCurrentText(QStringLiteral("IDE"));
            j->painelLog->ComboFiltroErro->setCurrentText(QStringLiteral("Advertências"));
            EXPECT_EQ(j->painelLog->DBGrid1->model()->rowCount(), 0);
            j->painelLog->ComboFiltroErro->setCurrentText(QStringLiteral("Erros"));
            EXPECT_EQ(j->painelLog->DBGrid1->model()->rowCount(), 2);
            // A click on column 4 of the first entry loads its full text into Memo3.
            const QModelIndex celula = j->painelLog->DBGrid1->model()->index(0, 4);
            emit j->painelLog->DBGrid1->clicked(celula);
            EXPECT_TRUE(j->painelLog->Memo3->toPlainText().startsWith(QStringLiteral("INFORMAR ")))
                << j->painelLog->Memo3->toPlainText().toStdString();

            // a title click sorts by its column: ascending first, then the reverse
            const QAbstractItemModel* grade = j->painelLog->DBGrid1->model();
            // This reads column 2 of a given row, so the order before and after a title click can
            // be compared.
            auto campo = [&](int linha) { return grade->index(linha, 2).data().toString(); };
            ASSERT_NE(campo(0), campo(1));
            // The header's signal is emitted directly, which simulates a title click without a
            // mouse. The first click sorts ascending and the second reverses.
            emit j->painelLog->DBGrid1->horizontalHeader()->sectionClicked(2);
            EXPECT_LT(campo(0), campo(1));
            emit j->painelLog->DBGrid1->horizontalHeader()->sectionClicked(2);
            EXPECT_GT(campo(0), campo(1));

            // "Imprimir" previews the saved log, whole
            RespostaModal<QPrintPreviewDialog> previa([](QPrintPreviewDialog* d) { d->reject(); });
            j->painelLog->RzBitBtn2->click();
            EXPECT_EQ(previa.vezes(), 1);
            EXPECT_EQ(dm->CdsLogErros.totalLinhas(), 2);
        }
    }
}

// Lines of each file's declared layout: the run reads its files back at the
// end and would warn about any other.
const QString kLinhaIde = QStringLiteral("01338;18008001000148;01;01;2025;01;05012025; ;");

// The advertence flag is raised just before RegistraErro, so this single entry is recorded as a
// warning and not as an error.
void geraComAdvertencia(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    g.Contexto.ProximaEhAdvertencia = true;
    g.RegistraErro(QStringLiteral("CAMPO"), QStringLiteral("PROBLEMA"), QStringLiteral("COMO RESOLVER"));
    g.GravaLinha(kLinhaIde);
    g.FinalizaArquivo();
}

TEST_F(JanelaGeradorTeste, ResultadoComAdvertenciasOuSemArquivos) {
    struct Caso {
        const char* nome;
        bool todos;
        const char* titulo;
        const char* texto;
        Icone icone;
        int arquivos;
    };
    const Caso casos[] = {
        {"advertência", true, "Advertências", "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!",
         Icone::Aviso, 1},
    };
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir saida;
        msgs.registros.clear();
        auto j = abre();
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {geraComAdvertencia});
        // The layout check is off because the line written doesn't have to match a court layout
        // here.
        j->controlador().execucao.VerificaLeiaute = false;  // its lines are no court layout
        j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j->edEmpresa->setText(QStringLiteral("1"));
        // The type is left as the window opened it, on the monthly list, so month index 0 applies.
        j->ComboMes->setCurrentIndex(0);
        j->edpasta->setText(saida.path() + QLatin1Char('/'));
        j->CkZipar->setChecked(false);
        if (!caso.todos) j->CheckBoxTXT->click();
        j->BtnConfirma->click();

        ASSERT_FALSE(msgs.registros.isEmpty());
        EXPECT_EQ(msgs.registros.last().titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(msgs.registros.last().texto, QString::fromUtf8(caso.texto));
        EXPECT_EQ(msgs.registros.last().icone, caso.icone);
        EXPECT_TRUE(j->PageGeral->isTabVisible(ControladorGerador::AbaLog));
        EXPECT_EQ(j->PageGeral->currentIndex(), int(ControladorGerador::AbaGeracao));
        // After the run the window title shows the remittance folder, using the platform's native
        // separators.
        EXPECT_EQ(j->windowTitle(), QDir::toNativeSeparators(saida.path() + QStringLiteral("/ACOMP_MENS")));
        // Warnings don't count as errors, so the error counter keeps its placeholder.
        EXPECT_EQ(j->LabContaErros->text(), QStringLiteral("..."));  // a warning is not an error
        ASSERT_EQ(j->LstArqs->topLevelItemCount(), caso.arquivos);
        EXPECT_EQ(j->painelLog->DBGrid1->model()->rowCount(), caso.arquivos);
        if (caso.arquivos) {
            QTreeWidgetItem* linha = j->LstArqs->topLevelItem(0);
            EXPECT_EQ(linha->text(5), QStringLiteral("COM ADVERTÊNCIA!"));
            // A file with warnings uses the palette's button colour, unlike the pink used for
            // errors.
            EXPECT_EQ(linha->background(0).color(), j->palette().button().color());
            const QString status = j->painelLog->DBGrid1->model()->index(0, 0).data().toString();
            // The status text shown in the log grid must map back to the warning image, the same
            // one the file list uses.
            EXPECT_EQ(DelegadoStatus::imagemDoStatus(status), int(ResultadoArquivo::ComAdvertencia));
            EXPECT_EQ(j->painelLog->ComboXML->count(), 2);
        }
    }
}

// Generators of the test's own, so the cancel lands where the case says.
enum class MomentoCancela { FimDoPrimeiroArquivo, MeioDoSegundoArquivo };
// These are shared with the generators below. A generator queues g_cancela with a zero-delay
// timer, so it runs from the event processing inside the run, not from inside the generator call.
MomentoCancela g_momento;
std::function<void()> g_cancela;

void geraIde(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    g.GravaLinha(kLinhaIde);
    // The cancel is queued after IDE's line is written and before the file is finished, so IDE is
    // completed and no later file starts.
    if (g_momento == MomentoCancela::FimDoPrimeiroArquivo) QTimer::singleShot(0, g_cancela);
    g.FinalizaArquivo();
}

void geraPessoa(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    // The query lists every entity in number order, and the loop writes one PESSOA line for each
    // of them.
    Tabela& q = g.AbreConsulta(QStringLiteral("select empresa from tabempresa order by empresa"));
    for (bool primeira = true; !q.fim(); g.ProximoRegistro(), primeira = false) {
        g.GravaLinha(
            QStringLiteral("10;2;%1;EMPRESA;1; ;").arg(q[QStringLiteral("EMPRESA")].texto(), 14, QLatin1Char('0')));
        // The cancel is queued only after the first line. The remaining lines are still written,
        // and PESSOA ends with one line per entity.
        if (primeira && g_momento == MomentoCancela::MeioDoSegundoArquivo) QTimer::singleShot(0, g_cancela);
    }
    g.FinalizaArquivo();
}

void geraOrgao(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão"))) return;
    g.GravaLinha(QStringLiteral("10;02;01;18008001000148"));
    g.FinalizaArquivo();
}

TEST_F(JanelaGeradorTeste, CancelarParaAntesDoProximoArquivo) {
    struct Caso {
        MomentoCancela momento;
        QStringList arquivos;
        int linhasPessoa;
    };
    // A cancel at the end of IDE leaves IDE alone. A cancel in the middle of PESSOA still finishes
    // PESSOA, with 3 lines for the three entities inserted below, and ORGAO never starts.
    const Caso casos[] = {
        {MomentoCancela::FimDoPrimeiroArquivo, {QStringLiteral("IDE.CSV")}, 0},
        // the file being written is finished, whole
        {MomentoCancela::MeioDoSegundoArquivo, {QStringLiteral("IDE.CSV"), QStringLiteral("PESSOA.CSV")}, 3},
    };
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    entidade(2, QStringLiteral("CÂMARA MUNICIPAL DE TESTE"), 2);
    entidade(3, QStringLiteral("SAAE DE TESTE"), 5);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.momento));
        QTemporaryDir saida;
        msgs.registros.clear();
        // A main window hosts the generator so the test can check whether it opens another
        // generator and whether it closes its active child during the run.
        JanelaPrincipal principal(*dm, msgs);
        principal.show();
        ProcessaEventos();
        JanelaGerador* j = principal.abreGerador();
        ASSERT_NE(j, nullptr);
        ProcessaEventos();
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {geraIde, geraPessoa, geraOrgao});
        j->controlador().execucao.VerificaLeiaute = false;  // its lines are no court layout
        j->controlador().intervaloEventosMs = 0;
        j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j->edEmpresa->setText(QStringLiteral("1"));
        j->ComboTipo->setCurrentIndex(2);
        j->ComboMes->setCurrentIndex(0);
        j->edpasta->setText(saida.path() + QLatin1Char('/'));
        j->CkZipar->setChecked(false);

        // the line of the run before, which this run makes stale
        j->controlador().diferencas = QStringLiteral("10 linhas diferentes da remessa enviada em 05/04/2024: EMP 3, OPS 7");
        j->atualiza(VisaoGerador::Historico);
        ASSERT_TRUE(j->LabDiferencas->isVisible());

        // The user presses "Cancelar"; before that, nothing may open another
        // window or close this one (asked whether to cancel, the user says no).
        msgs.resposta = false;
        bool cancelou = false, outraJanela = true, fechou = true, fechouPelaPrincipal = true, diferencasNaGeracao = true;
        QString legenda;
        g_momento = caso.momento;
        // This runs in the middle of the run. It records whether the differences line is still
        // shown, tries to open a second generator, tries to close the window in two ways and reads
        // the button's caption, then presses that button to cancel.
        g_cancela = [&]() {
            cancelou = true;
            diferencasNaGeracao = j->LabDiferencas->isVisible();
            outraJanela = principal.abreGerador() != nullptr;
            fechouPelaPrincipal = principal.FechaFilhaAtiva();
            fechou = j->close();
            legenda = j->BtnFechar->text();
            j->BtnFechar->click();
        };
        j->BtnConfirma->click();
        // The callback and the answer are reset, so later cases and tests neither cancel nor get
        // "no" by accident.
        g_cancela = nullptr;
        msgs.resposta = true;

        ASSERT_TRUE(cancelou);
        EXPECT_FALSE(diferencasNaGeracao);
        EXPECT_FALSE(j->LabDiferencas->isVisible());
        EXPECT_FALSE(outraJanela);
        EXPECT_FALSE(fechou);
        EXPECT_FALSE(fechouPelaPrincipal);
        EXPECT_EQ(legenda, QStringLiteral("Cancelar"));
        EXPECT_EQ(principal.filhaAtiva(), j);
        const QStringList textos = msgs.textos();
        // "Processo Cancelado!" must appear, and exactly one message may follow it: where the
        // unpacked files are left.
        const qsizetype cancelado = textos.indexOf(QStringLiteral("Processo Cancelado!"));
        ASSERT_GE(cancelado, 0) << textos.join('|').toStdString();
        // nothing is packed: the outcome says where the finished files are
        EXPECT_EQ(textos.mid(cancelado + 1),
                  QStringList{QStringLiteral("Geração cancelada. Os arquivos concluídos ficaram na pasta ") +
                              QDir::toNativeSeparators(saida.path() + QStringLiteral("/ACOMP_MENS/")) +
                              QStringLiteral(" sem compactar; o arquivo compactado anterior foi mantido.")});
        const QDir pasta(saida.filePath(QStringLiteral("ACOMP_MENS")));
        // Only the files finished before the cancel remain, listed in name order.
        EXPECT_EQ(pasta.entryList({QStringLiteral("*.CSV")}, QDir::Files, QDir::Name), caso.arquivos);
        if (caso.linhasPessoa) {
            EXPECT_EQ(Gerador::ContaLinhas(pasta.filePath(QStringLiteral("PESSOA.CSV"))), caso.linhasPessoa);
        }
        // the cancel cleared the list; the window is idle again
        EXPECT_EQ(j->LstArqs->topLevelItemCount(), 0);
        EXPECT_TRUE(j->BtnConfirma->isEnabled());
        EXPECT_EQ(j->BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(principal.botao(QStringLiteral("SmGeraTXT"))->isEnabled());
    }
}

TEST_F(JanelaGeradorTeste, RecusaPoeOFocoNoControleCitado) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    auto j = abre();
    j->edEmpresa->setText(QStringLiteral("1"));
    j->ComboTipo->setCurrentIndex(2);
    j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
    // Clearing the month makes the run refuse before it starts.
    j->ComboMes->setCurrentIndex(-1);
    QTemporaryDir saida;
    j->edpasta->setText(saida.path() + QLatin1Char('/'));
    msgs.registros.clear();
    j->BtnConfirma->click();
    ProcessaEventos();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Escolha o Mês de Referência!")});
    // A refusal moves focus to the control the message names, here the month list.
    EXPECT_EQ(j->focusWidget(), j->ComboMes);
    // refused: the window stays idle and ready
    EXPECT_TRUE(j->BtnConfirma->isEnabled());
    EXPECT_EQ(j->LstArqs->topLevelItemCount(), 0);
}


// ------------------------------------------------------------ what a clerk trips over

TEST_F(JanelaGeradorTeste, EscComListaAbertaFechaSoALista) {
    auto j = abre();
    j->activateWindow();
    ProcessaEventos();
    // Each of the three lists is checked in turn: with its popup open, Esc must close only the
    // popup and leave the window open and idle.
    for (QComboBox* lista : {j->ComboMUN, j->ComboMes, j->ComboTipo}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        lista->setFocus();
        lista->showPopup();
        ProcessaEventos();
        ASSERT_TRUE(lista->view()->isVisible());
        QTest::keyClick(lista->view(), Qt::Key_Escape);
        ProcessaEventos();
        EXPECT_FALSE(lista->view()->isVisible());
        EXPECT_TRUE(j->isVisible());
        EXPECT_EQ(j->BtnFechar->text(), QStringLiteral("Cancelar"));
        EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    }
    // with no list open, Esc is still the window's Cancelar
    j->edpasta->setFocus();
    // With no popup open, Esc acts as Cancelar and reports the cancel.
    QTest::keyClick(j->edpasta, Qt::Key_Escape);
    ProcessaEventos();
    EXPECT_TRUE(mensagem(QStringLiteral("Processo Cancelado!")));
}

TEST_F(JanelaGeradorTeste, LocalizacaoNaoVoltaAoSairParaFecharNemAposFechadaSemEscolha) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    auto j = abre();
    j->activateWindow();
    // Entity 99 doesn't exist, so leaving the field would normally open the look-up.
    j->edEmpresa->setText(QStringLiteral("99"));
    j->ComboTipo->setCurrentIndex(2);
    j->ComboMes->setCurrentIndex(2);
    j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
    QTemporaryDir saida;
    j->edpasta->setText(saida.path() + QLatin1Char('/'));
    int aberturas = 0;
    // The responder only counts how often the look-up opens and rejects it each time, so no entity
    // is ever chosen.
    RespostaModal<FrmPesquisaEmpresa> fecha([&](FrmPesquisaEmpresa* f) {
        ++aberturas;
        f->reject();
    });
    // The run is refused because the entity is unknown, and focus goes to the entity field.
    j->BtnConfirma->click();
    ProcessaEventos();
    ASSERT_EQ(j->focusWidget(), j->edEmpresa);  // refused: the entity is asked for
    // towards Fechar: no look-up
    j->BtnFechar->setFocus(Qt::MouseFocusReason);
    ProcessaEventos(30);
    EXPECT_EQ(aberturas, 0);
    // elsewhere: the look-up once; closed without a choice, it stays closed
    for (int vez = 0; vez < 3; ++vez) {
        j->activateWindow();  // back from the look-up window
        ProcessaEventos();
        j->edEmpresa->setFocus(Qt::MouseFocusReason);
        j->ComboMes->setFocus(Qt::MouseFocusReason);
        ProcessaEventos(30);
    }
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(j->edEmpresa->text(), QStringLiteral("99"));
    // another number is looked up again
    RespostaModal<FrmPesquisaEmpresa> outra([&](FrmPesquisaEmpresa* f) {
        ++aberturas;
        f->reject();
    });
    j->activateWindow();
    ProcessaEventos();
    j->edEmpresa->setFocus(Qt::MouseFocusReason);
    // Changing the number to 98 clears the memory of the rejected look-up, so leaving the field
    // opens it again.
    j->edEmpresa->setText(QStringLiteral("98"));
    j->ComboMes->setFocus(Qt::MouseFocusReason);
    ProcessaEventos(30);
    EXPECT_EQ(aberturas, 2);
}

TEST_F(JanelaGeradorTeste, MunicipioAchadoPorParteDoNomeSemAcentos) {
    struct Caso {
        const char* digitado;
        const char* primeiro;
    };
    // Searches ignore case and accents and match any part of the name, and a number matches by
    // code. A null expected first entry means only the matching rule is checked.
    const Caso casos[] = {
        {"uber", "2161 - UBERABA"},
        {"landia", nullptr},
        {"sao joao del", "2068 - SÃO JOÃO DEL REI"},
        {"ABAET", "1339 - ABAETÉ"},
        {"1340", "1340 - ABRE CAMPO"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        const QStringList achados = ProcuraMunicipios(QString::fromUtf8(caso.digitado));
        ASSERT_FALSE(achados.isEmpty());
        // Every result must contain the typed text in its name, once both are unaccented and
        // uppercased, or must begin with the typed text as a code. For example, "1340" matches by
        // code.
        for (const QString& a : achados) {
            const QString nome = RemoveAcentos(a.mid(a.indexOf(QStringLiteral(" - ")) + 3)).toUpper();
            EXPECT_TRUE(nome.contains(RemoveAcentos(QString::fromUtf8(caso.digitado)).toUpper()) ||
                        a.startsWith(QString::fromUtf8(caso.digitado)))
                << a.toStdString();
        }
        if (caso.primeiro) {
            EXPECT_EQ(achados.first(), QString::fromUtf8(caso.primeiro));
        }
    }
    EXPECT_TRUE(ProcuraMunicipios(QStringLiteral("uber")).contains(QStringLiteral("2162 - UBERLÂNDIA")));
    EXPECT_TRUE(ProcuraMunicipios(QStringLiteral("landia")).contains(QStringLiteral("2162 - UBERLÂNDIA")));
    // Text made only of blanks finds nothing.
    EXPECT_TRUE(ProcuraMunicipios(QStringLiteral("   ")).isEmpty());

    // in the window: typing offers the names, choosing one sets the list
    auto j = abre();
    j->activateWindow();
    j->edBuscaMunicipio->setFocus();
    // Typing "uberl" leaves exactly one suggestion, which Down and Return then choose.
    QTest::keyClicks(j->edBuscaMunicipio, QStringLiteral("uberl"));
    ProcessaEventos();
    QAbstractItemView* oferta = j->CompletaMunicipio->popup();
    ASSERT_TRUE(oferta->isVisible());
    ASSERT_EQ(oferta->model()->rowCount(), 1);
    EXPECT_EQ(oferta->model()->index(0, 0).data().toString(), QStringLiteral("2162 - UBERLÂNDIA"));
    QTest::keyClick(oferta, Qt::Key_Down);
    QTest::keyClick(oferta, Qt::Key_Return);
    ProcessaEventos();
    EXPECT_FALSE(oferta->isVisible());
    // The choice sets both the municipality list and the controller's municipality position.
    EXPECT_EQ(j->ComboMUN->currentText(), QStringLiteral("2162 - UBERLÂNDIA"));
    EXPECT_EQ(j->controlador().municipio, PosicaoMunicipio(QStringLiteral("2162")));
}

TEST_F(JanelaGeradorTeste, CaminhoDoArquivoGeradoAposAGeracao) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    QTemporaryDir saida;
    auto j = abre();
    j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
    EXPECT_TRUE(j->LabArquivoGerado->text().isEmpty());
    j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
    j->edEmpresa->setText(QStringLiteral("1"));
    j->ComboTipo->setCurrentIndex(2);
    j->ComboMes->setCurrentIndex(2);
    j->edpasta->setText(saida.path() + QLatin1Char('/'));
    j->BtnConfirma->click();
    // Zipping is on by default, so the run packs the remittance into a ZIP inside the ACOMP_MENS
    // folder, and the label shows its native path.
    const QString zip = QDir::toNativeSeparators(saida.filePath(QStringLiteral("ACOMP_MENS/AM_01338_02_03_2024.ZIP")));
    ASSERT_TRUE(QFile::exists(zip));
    EXPECT_EQ(j->LabArquivoGerado->text(), QStringLiteral("Arquivo gerado: ") + zip);
    EXPECT_TRUE(j->BtnAbrePasta->isEnabled());
}

TEST_F(JanelaGeradorTeste, NadaMarcadoRecusaSemTocarNaPasta) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    auto j = abre();
    j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
    j->edEmpresa->setText(QStringLiteral("1"));
    j->ComboTipo->setCurrentIndex(2);
    j->ComboMes->setCurrentIndex(0);
    QTemporaryDir saida;
    j->edpasta->setText(saida.path() + QLatin1Char('/'));
    // One click on the check-all box unchecks every file, which leaves nothing to generate.
    j->CheckBoxTXT->click();  // unchecks every file
    msgs.registros.clear();
    j->BtnConfirma->click();
    ProcessaEventos();
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Nenhum arquivo foi marcado para geração. Marque pelo menos um arquivo da lista.")});
    EXPECT_EQ(j->focusWidget(), j->CheckTXT);
    EXPECT_TRUE(j->BtnConfirma->isEnabled());
    EXPECT_EQ(j->BtnFechar->text(), QStringLiteral("Cancelar"));
    // The refusal happens before any folder is made, so the output directory stays empty.
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace

namespace {

// A window with a finished run of the identification file: "Fechar".
void geraSoIde(JanelaGerador& j, const QString& pasta) {
    // This helper runs IDE alone. Once it returns, the window is past a run and its close button
    // reads "Fechar".
    j.controlador().execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
    j.ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
    j.edEmpresa->setText(QStringLiteral("1"));
    j.ComboTipo->setCurrentIndex(2);
    j.ComboMes->setCurrentIndex(2);
    j.edpasta->setText(pasta + QLatin1Char('/'));
    j.BtnConfirma->click();
}

TEST_F(JanelaGeradorTeste, EscNasSugestoesDoLocalizarFechaSoAsSugestoes) {
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    // The case is run twice because Esc means different things before and after a run: cancel, or
    // close.
    for (const bool depoisDaGeracao : {false, true}) {
        SCOPED_TRACE(depoisDaGeracao ? "depois da geração" : "antes da geração");
        QTemporaryDir saida;
        auto j = abre();
        j->activateWindow();
        if (depoisDaGeracao) geraSoIde(*j, saida.path());
        ASSERT_EQ(j->BtnFechar->text(), depoisDaGeracao ? QStringLiteral("Fechar") : QStringLiteral("Cancelar"));
        msgs.registros.clear();

        j->edBuscaMunicipio->setFocus();
        QTest::keyClicks(j->edBuscaMunicipio, QStringLiteral("uber"));
        ProcessaEventos();
        QAbstractItemView* sugestoes = j->CompletaMunicipio->popup();
        ASSERT_TRUE(sugestoes->isVisible());
        // Esc on the suggestion popup must close only the popup, keeping the typed text and
        // showing no message.
        QTest::keyClick(sugestoes, Qt::Key_Escape);
        ProcessaEventos(30);
        EXPECT_FALSE(sugestoes->isVisible());
        EXPECT_TRUE(j->isVisible());
        EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(j->edBuscaMunicipio->text(), QStringLiteral("uber"));

        // the next Esc, with nothing open, is the window's cancel key again
        QTest::keyClick(j->edBuscaMunicipio, Qt::Key_Escape);
        ProcessaEventos(30);
        if (depoisDaGeracao) {
            EXPECT_FALSE(j->isVisible());
            EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
        } else {
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Processo Cancelado!")});
        }
    }
}

// PESSOA fails while it is written, as a full disk would, while the flag is up.
bool g_pessoaFalha = false;

// While the flag is up, this writes one line and then throws, so FinalizaArquivo is never reached
// for PESSOA.
void geraPessoaQueFalha(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    g.GravaLinha(QStringLiteral("10;2;00000000000001;EMPRESA;1; ;"));
    if (g_pessoaFalha) throw Erro(QStringLiteral("Espaço insuficiente no disco."));
    g.FinalizaArquivo();
}

TEST_F(JanelaGeradorTeste, FalhaDeixaAJanelaProntaParaAProxima) {
    enum class Falha { PastaDaRemessa, GeradorNoMeio };
    struct Caso {
        Falha falha;
        const char* mensagem;  // the start of the failure's message
        int linhas;            // rows left in the file list
    };
    // A blocked folder fails before any file, leaving 0 rows. A generator that throws inside
    // PESSOA leaves 2 rows, for IDE and the failed PESSOA.
    const Caso casos[] = {
        {Falha::PastaDaRemessa, "Não é possível criar o diretório: ", 0},
        {Falha::GeradorNoMeio, "Espaço insuficiente no disco.", 2},
    };
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        QTemporaryDir saida;
        // a file where the remittance's folder goes: no folder can be made there
        QFile estorvo(saida.filePath(QStringLiteral("ACOMP_MENS")));
        if (caso.falha == Falha::PastaDaRemessa) {
            ASSERT_TRUE(estorvo.open(QIODevice::WriteOnly));
            estorvo.close();
        }
        g_pessoaFalha = caso.falha == Falha::GeradorNoMeio;
        msgs.registros.clear();
        auto j = abre();
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {geraIde, geraPessoaQueFalha});
        j->controlador().execucao.VerificaLeiaute = false;  // its lines are no court layout
        j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j->edEmpresa->setText(QStringLiteral("1"));
        j->ComboTipo->setCurrentIndex(2);
        j->ComboMes->setCurrentIndex(0);
        j->edpasta->setText(saida.path() + QLatin1Char('/'));
        j->CkZipar->setChecked(false);
        // With this setting geraIde queues no cancel, and the failing PESSOA never reads it.
        g_momento = MomentoCancela::MeioDoSegundoArquivo;  // geraIde cancels nothing
        j->BtnConfirma->click();
        ProcessaEventos();

        ASSERT_FALSE(msgs.registros.isEmpty());
        EXPECT_TRUE(msgs.registros.last().texto.startsWith(QString::fromUtf8(caso.mensagem)))
            << msgs.textos().join('|').toStdString();
        // The failure is reported with the error icon, and its text starts with the cause.
        EXPECT_EQ(msgs.registros.last().icone, Icone::Erro);
        // ready for the next run: no Cancelar needed first
        EXPECT_TRUE(j->BtnConfirma->isEnabled());
        EXPECT_TRUE(j->CkZipar->isEnabled());
        EXPECT_EQ(j->BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(j->LabArquivoAtual->text().isEmpty()) << j->LabArquivoAtual->text().toStdString();
        EXPECT_TRUE(j->LabRegistroAtual->text().isEmpty()) << j->LabRegistroAtual->text().toStdString();
        EXPECT_TRUE(j->ComboMUN->isEnabled());
        EXPECT_TRUE(j->edpasta->isEnabled());
        // After the failure the controls are enabled again and the progress labels are empty. The
        // file list keeps whatever the run had listed.
        EXPECT_EQ(j->LstArqs->topLevelItemCount(), caso.linhas);

        // the cause mended, the same window generates
        estorvo.remove();
        g_pessoaFalha = false;
        msgs.registros.clear();
        // A real mouse click is used to show that the same window runs again once the cause is
        // gone.
        QTest::mouseClick(j->BtnConfirma, Qt::LeftButton);
        ProcessaEventos();
        ASSERT_FALSE(msgs.registros.isEmpty());
        EXPECT_EQ(msgs.registros.last().texto, QStringLiteral("Arquivos Gerados com Sucesso!")) << msgs.textos().join('|').toStdString();
        // The second run succeeds and lists both files.
        EXPECT_EQ(j->LstArqs->topLevelItemCount(), 2);
        EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("ACOMP_MENS/PESSOA.CSV"))));
    }
}

// The window is asked to close in the middle of a run: by its own X, by the
// main window's "Sair" or by the main window's X.
TEST_F(JanelaGeradorTeste, FecharDuranteAGeracaoPerguntaSeCancela) {
    enum class Como { XDaJanela, Sair, XDaPrincipal };
    struct Caso {
        Como como;
        bool cancela;  // the clerk's answer
    };
    const Caso casos[] = {
        {Como::XDaJanela, false}, {Como::XDaJanela, true}, {Como::Sair, false},
        {Como::Sair, true},       {Como::XDaPrincipal, false}, {Como::XDaPrincipal, true},
    };
    // The question uses the suite's lone-CR line breaks, and it must be asked exactly once however
    // the close is requested.
    const QString pergunta = QStringLiteral(
        "A geração dos arquivos está em andamento.\r\rDeseja cancelá-la? A janela será fechada assim que a geração parar.");
    entidade(1, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 1);
    entidade(2, QStringLiteral("CÂMARA MUNICIPAL DE TESTE"), 2);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(int(caso.como)) + (caso.cancela ? " sim" : " não"));
        QTemporaryDir saida;
        msgs.registros.clear();
        // The recorder gives the case's answer to the question.
        msgs.resposta = caso.cancela;
        JanelaPrincipal principal(*dm, msgs);
        principal.show();
        ProcessaEventos();
        // A QPointer is used so the test can tell when the window has been deleted after a close
        // that was allowed.
        QPointer<JanelaGerador> j = principal.abreGerador();
        ASSERT_FALSE(j.isNull());
        ProcessaEventos();
        j->controlador().execucao.defineOrdem(TipoGeracao::Mensal, {geraIde, geraPessoa, geraOrgao});
        j->controlador().execucao.VerificaLeiaute = false;  // its lines are no court layout
        j->controlador().intervaloEventosMs = 0;
        j->ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j->edEmpresa->setText(QStringLiteral("1"));
        j->ComboMes->setCurrentIndex(0);
        j->edpasta->setText(saida.path() + QLatin1Char('/'));
        j->CkZipar->setChecked(false);

        bool fechouNaHora = true;
        g_momento = MomentoCancela::MeioDoSegundoArquivo;
        // Partway through PESSOA, the window is asked to close in the case's way. fechouNaHora
        // records whether that closed it immediately, which it never may.
        g_cancela = [&]() {
            switch (caso.como) {
                case Como::XDaJanela: fechouNaHora = qobject_cast<QMdiSubWindow*>(j->parentWidget())->close(); break;
                case Como::Sair:
                    principal.BtnSair->click();
                    // For "Sair", a close counts as immediate if the window is already gone or
                    // hidden right after the click.
                    fechouNaHora = !j || !j->isVisible();
                    break;
                case Como::XDaPrincipal: fechouNaHora = principal.close(); break;
            }
        };
        j->BtnConfirma->click();
        g_cancela = nullptr;
        // Events run for 50 ms after the run so any close deferred until the run stops has time to
        // happen.
        ProcessaEventos(50);

        // asked once, and nothing closed under the running files
        EXPECT_FALSE(fechouNaHora);
        ASSERT_FALSE(msgs.registros.isEmpty());
        EXPECT_TRUE(msgs.registros[0].pergunta);
        EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.registros[0].texto, pergunta);
        // Only one question is asked, even where the main window's X could reach the child as
        // well.
        EXPECT_EQ(std::count_if(msgs.registros.cbegin(), msgs.registros.cend(), [](const auto& r) { return r.pergunta; }), 1);
        const QDir pasta(saida.filePath(QStringLiteral("ACOMP_MENS")));
        // The answer yes finishes PESSOA, skips ORGAO and replaces "Processo Cancelado!" with the
        // cancelled-run outcome. The window is then deleted. The answer no lets the run finish all
        // three files with the window still open.
        if (caso.cancela) {
            // the file being written is finished; the window goes once the run has stopped
            EXPECT_EQ(pasta.entryList({QStringLiteral("*.CSV")}, QDir::Files, QDir::Name),
                      QStringList({QStringLiteral("IDE.CSV"), QStringLiteral("PESSOA.CSV")}));
            EXPECT_FALSE(msgs.textos().contains(QStringLiteral("Processo Cancelado!")));
            EXPECT_TRUE(msgs.registros.last().texto.startsWith(QStringLiteral("Geração cancelada.")))
                << msgs.textos().join('|').toStdString();
            EXPECT_TRUE(j.isNull());
            EXPECT_EQ(principal.filhaAtiva(), nullptr);
            // "Sair" closes the child only; the main window's X ends the program
            EXPECT_EQ(principal.isVisible(), caso.como != Como::XDaPrincipal);
        } else {
            EXPECT_EQ(pasta.entryList({QStringLiteral("*.CSV")}, QDir::Files).size(), 3);
            EXPECT_EQ(msgs.registros.last().texto, QStringLiteral("Arquivos Gerados com Sucesso!"));
            ASSERT_FALSE(j.isNull());
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(principal.filhaAtiva(), j.data());
            EXPECT_TRUE(principal.isVisible());
        }
    }
    // The default answer is restored for the tests that follow.
    msgs.resposta = true;
}

// This sums the widths of all sections, hidden ones included, to compare them with the viewport.
int somaLarguras(const QHeaderView* cabecalho) {
    int soma = 0;
    for (int c = 0; c < cabecalho->count(); ++c) soma += cabecalho->sectionSize(c);
    return soma;
}

// The generator window inside the main window of a 1366 and of a 1920 pixel
// screen: the lists use the width there is and show the file names whole.
TEST_F(JanelaGeradorTeste, GradesUsamALarguraDaTelaEMostramONomeInteiro) {
    struct Caso {
        int largura, altura;  // of the window, the side bar and frame aside
        bool sobra;           // wider than the columns as designed
    };
    // The window sizes are two common screens minus 250 pixels for the side bar and 170 for the
    // frame. Only the wider one has room beyond the designed column widths.
    const Caso casos[] = {{1366 - 250, 768 - 170, false}, {1920 - 250, 1080 - 170, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.largura);
        auto j = abre();
        j->resize(caso.largura, caso.altura);
        ControladorGerador& c = j->controlador();
        // The list is filled by hand with one finished, successful row per monthly file, so the
        // widths are measured without running anything.
        c.linhas.clear();
        for (const QString& rotulo : RotulosArquivos(TipoGeracao::Mensal)) {
            ResultadoArquivo r;
            r.arquivo = CodigoDoRotulo(rotulo) + QStringLiteral(".CSV");
            r.tipo = rotulo;
            r.linhas = 12;
            r.data = QStringLiteral("05/03/2024");
            r.tamanho = QStringLiteral("1,21 Kb");
            r.status = QStringLiteral("COM SUCESSO!");
            r.imagem = ResultadoArquivo::Sucesso;
            r.finalizado = true;
            c.linhas << r;
        }
        j->atualiza(VisaoGerador::Lista);
        ProcessaEventos(30);

        // the file list: every name whole, the description takes the rest
        QTreeWidget* lista = j->LstArqs;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            lista->scrollToItem(lista->topLevelItem(i));
            // QTreeView bases a column's size hint on the items currently shown, so each row is
            // scrolled into view before its name is measured against column 0.
            EXPECT_LE(static_cast<QAbstractItemView*>(lista)->sizeHintForColumn(0), lista->columnWidth(0)) << lista->topLevelItem(i)->text(0).toStdString();
        }
        EXPECT_GE(lista->columnWidth(1), 330);
        if (caso.sobra) {
            EXPECT_EQ(somaLarguras(lista->header()), lista->viewport()->width());
            EXPECT_GT(lista->columnWidth(1), 330);
        }
        // Column 6 is kept at the smallest width allowed, at most 20 pixels or the header's
        // minimum section size.
        EXPECT_LE(lista->columnWidth(6), std::max(20, lista->header()->minimumSectionSize()));

        // the log grid: the problem and how to fix it take the rest
        c.abaLogVisivel = true;
        c.aba = ControladorGerador::AbaLog;
        j->atualiza(VisaoGerador::Abas);
        ProcessaEventos(30);
        QTableView* grade = j->painelLog->DBGrid1;
        QHeaderView* titulos = grade->horizontalHeader();
        // These are the designed widths of the log grid. The -1 entries mark columns 3 and 4,
        // which share whatever width is left, and each fixed width is raised to the header's
        // minimum if that is larger.
        const int fixas[] = {40, 80, 200, -1, -1, 80, 100, 70};
        for (int col = 0; col < 8; ++col) {
            if (fixas[col] < 0) continue;
            EXPECT_EQ(grade->columnWidth(col), std::max(fixas[col], titulos->minimumSectionSize())) << col;
        }
        if (caso.sobra) {
            EXPECT_EQ(somaLarguras(titulos), grade->viewport()->width());
            EXPECT_GT(grade->columnWidth(4), 330);
            // On the wide screen the leftover width is split between columns 3 and 4, which may
            // differ by 1 pixel when the remainder is odd.
            EXPECT_LE(std::abs(grade->columnWidth(3) - grade->columnWidth(4)), 1);
        } else {
            // narrower than designed: nothing shrinks, the grid scrolls
            EXPECT_EQ(grade->columnWidth(3), 330);
            EXPECT_EQ(grade->columnWidth(4), 330);
            EXPECT_GT(somaLarguras(titulos), grade->viewport()->width());
        }
        // a new log (a reset of the grid's model) keeps the widths
        const int comoResolver = grade->columnWidth(4);
        // Reloading resets the grid's model, and the column widths must survive that reset.
        j->painelLog->recarrega();
        EXPECT_EQ(grade->columnWidth(4), comoResolver);
        EXPECT_EQ(grade->columnWidth(2), 200);
        // a column the clerk widened keeps its width
        titulos->resizeSection(2, 260);
        j->resize(caso.largura + 40, caso.altura);
        ProcessaEventos(30);
        EXPECT_EQ(grade->columnWidth(2), 260);
        if (caso.sobra) {
            EXPECT_EQ(somaLarguras(titulos), grade->viewport()->width());
        }
    }
}

}  // namespace
