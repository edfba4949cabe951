// Registry windows on the offscreen platform: opened from the side bar one
// at a time, the browse/edit mode on real controls, and an edit typed in a
// control reaching the database.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "AplicacaoTeste.h"
#include "BaseTeste.h"
#include "desktop/JanelaPrincipal.h"
#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "registries/ui/JanelaEntidade.h"
#include "registries/ui/JanelaExtra.h"
#include "registries/ui/JanelaRelacao.h"
#include "registries/ui/JanelaResponsavel.h"
#include "registries/ui/JanelasCadastro.h"
#include "registries/ui/JanelaUnidade.h"

namespace {

class JanelasCadastroTeste : public ::testing::Test {
protected:
    // Year 2025, one client with 1000 inhabitants, and entities 1 (with address PRAÇA A) and 2
    // (CÂMARA). Also one unit and one responsible person, ANA, CONTADOR of entity 1. The DM is
    // built after the data exists.
    void SetUp() override {
        AplicacaoTeste();
        inst = std::make_unique<InstalacaoTeste>(2025);
        inst->executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, CLNT1, HABITANTES) VALUES (1, '2025', 'PREFEITURA', 1000)"));
        inst->executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO) VALUES (1, 'PREFEITURA', 'PRAÇA A')"));
        inst->executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')"));
        inst->executa(QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '02', '01', '020201', 'GABINETE', NULL)"));
        inst->executa(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, TIPO_RELAT) VALUES (1, 1, 'ANA', 'CONTADOR')"));
        dm = std::make_unique<DM>(msgs);
    }
    void TearDown() override {
        dm.reset();
        inst->desconecta();
    }
    // Runs the query outside the windows and returns the first field of the first row, or an empty
    // string when no row comes back.
    QString noBanco(const QString& sql) {
        Tabela t;
        inst->consulta(sql, t);
        return t.vazia() ? QString() : t.campo(0).texto();
    }
    // Types a text in a line edit as a person would (textEdited fires).
    static void digita(QWidget* w, const QString& texto) {
        auto* e = qobject_cast<QLineEdit*>(w);
        ASSERT_NE(e, nullptr);
        e->setText(texto);
        emit e->textEdited(texto);
    }

    std::unique_ptr<InstalacaoTeste> inst;
    MensageiroGravador msgs;
    std::unique_ptr<DM> dm;
};

TEST_F(JanelasCadastroTeste, BarraLateralAbreUmaFilhaPorVezEEntidadeGravaOQueFoiDigitado) {
    JanelaPrincipal principal(*dm, msgs, JanelasCadastro());
    principal.show();
    ProcessaEventos(50);
    principal.botao(QStringLiteral("SmEntidades"))->click();
    ProcessaEventos(50);
    QPointer<JanelaEntidade> ent = qobject_cast<JanelaEntidade*>(principal.filhaAtiva());
    ASSERT_FALSE(ent.isNull());
    // The child opens maximized in the MDI area.
    EXPECT_TRUE(principal.areaFilhas()->subWindowList().first()->isMaximized());

    // browse: edits off, grid on, only "Alterar" and the close button
    QWidget* endereco = ent->controle(QStringLiteral("ENDERECO"));
    EXPECT_FALSE(endereco->isEnabled());
    // Fields that are off are painted with a grey base, E8E8E8.
    EXPECT_EQ(endereco->palette().color(QPalette::Base), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_TRUE(ent->grade->isEnabled());
    EXPECT_TRUE(ent->BtnAlterar->isEnabled());
    EXPECT_FALSE(ent->BtnConfirma->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(endereco)->text(), QStringLiteral("PRAÇA A"));

    // "Alterar" turns the fields on and the grid off, enables "Confirma" only, and renames the
    // close button "Cancelar".
    ent->BtnAlterar->click();
    EXPECT_TRUE(endereco->isEnabled());
    EXPECT_FALSE(ent->grade->isEnabled());
    EXPECT_FALSE(ent->BtnAlterar->isEnabled());
    EXPECT_TRUE(ent->BtnConfirma->isEnabled());
    EXPECT_EQ(ent->BtnFechar->text(), QStringLiteral("Cancelar"));
    // leaving a CPF that fails its check digits: the message, and the focus goes back
    principal.activateWindow();
    ent->abas->setCurrentIndex(3);
    QWidget* cpf = ent->controle(QStringLiteral("CPF_CONT"));
    cpf->setFocus();
    ProcessaEventos(20);
    digita(cpf, QStringLiteral("52998224724"));
    // Moving the focus to the RG field leaves the CPF field, which records the message and takes
    // the focus back.
    ent->controle(QStringLiteral("RG_CONT"))->setFocus();
    ProcessaEventos(50);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Campo CPF DO CONTADOR Inválido!")});
    EXPECT_TRUE(cpf->hasFocus());
    // Cleared so the check after "Confirma" sees only messages from saving.
    msgs.registros.clear();
    ent->abas->setCurrentIndex(0);
    digita(endereco, QStringLiteral("RUA NOVA, 5"));
    digita(ent->controle(QStringLiteral("HABITANTES")), QStringLiteral("2500"));
    // CONTEMPLA_MG has two choices; the second is stored as "2-NAO".
    auto* contempla = qobject_cast<QComboBox*>(ent->controle(QStringLiteral("CONTEMPLA_MG")));
    ASSERT_NE(contempla, nullptr);
    EXPECT_EQ(contempla->count(), 2);
    contempla->setCurrentIndex(1);
    // textActivated comes only from the user choosing an item, so it is sent by hand after
    // setCurrentIndex.
    emit contempla->textActivated(contempla->currentText());
    ent->BtnConfirma->click();
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_FALSE(endereco->isEnabled());
    EXPECT_EQ(ent->BtnFechar->text(), QStringLiteral("Fechar"));
    // The two columns are joined with '|' in SQL, so a single noBanco call checks both.
    EXPECT_EQ(noBanco(QStringLiteral("SELECT ENDERECO || '|' || CONTEMPLA_MG FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("RUA NOVA, 5|2-NAO"));
    // HABITANTES is typed in the entity window but stored in CADCLI.
    EXPECT_EQ(noBanco(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("2500"));

    // the grid moves the entity shown
    ent->grade->selectRow(1);
    // Row 1 is entity 2, so selecting it fills the controls with CÂMARA.
    EXPECT_EQ(qobject_cast<QLineEdit*>(ent->controle(QStringLiteral("NOME")))->text(), QStringLiteral("CÂMARA"));

    // the unit window takes the entity window's place
    principal.botao(QStringLiteral("AdvSmoothButton3"))->click();
    ProcessaEventos(50);
    EXPECT_TRUE(ent.isNull());
    ASSERT_EQ(principal.areaFilhas()->subWindowList().size(), 1);
    auto* uni = qobject_cast<JanelaUnidade*>(principal.filhaAtiva());
    ASSERT_NE(uni, nullptr);
    QAbstractItemModel* m = uni->grade->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Identificador "));
    // setData returns true even when the value is refused. 100 is not in the list, so the message
    // is recorded and the cell is left empty; 4 is accepted.
    EXPECT_TRUE(m->setData(m->index(0, 2), QStringLiteral("100")));
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Selecione o nº correspondente da lista acima.")});
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QString());
    EXPECT_TRUE(m->setData(m->index(0, 2), QStringLiteral("4")));
    // "OK" writes the unit, and CODAUDESP becomes 4.
    uni->btnOK->click();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE")), QStringLiteral("4"));

    // the responsible persons open over the child window, which stays
    RespostaModal<JanelaResponsavel> resposta([](JanelaResponsavel* r) {
        // Runs inside the modal window; "Sair" closes it, so the click on the side bar returns.
        EXPECT_EQ(r->LabStatus->text(), QStringLiteral(".: 1 Registros encontrados."));
        r->BitSair->click();
    });
    principal.botao(QStringLiteral("AdvSmoothButton8"))->click();
    EXPECT_EQ(resposta.vezes(), 1);
    // The modal responsible window did not replace the unit window as the child.
    EXPECT_EQ(principal.filhaAtiva(), uni);
    // The MDI children are closed before principal goes out of scope.
    principal.areaFilhas()->closeAllSubWindows();
}

TEST_F(JanelasCadastroTeste, ResponsaveisConsultaEEdicaoNosControles) {
    JanelaResponsavel janela(*dm, msgs);
    janela.show();
    ProcessaEventos(50);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Responsáveis"));
    EXPECT_EQ(janela.paginas->tabText(0), QStringLiteral(" Cadastro "));
    EXPECT_EQ(janela.LabStatus->text(), QStringLiteral(".: 1 Registros encontrados."));
    // browse
    EXPECT_FALSE(janela.painel->isEnabled());
    EXPECT_FALSE(janela.BTNOk->isEnabled());
    EXPECT_FALSE(janela.BTNCANCEL->isEnabled());
    EXPECT_TRUE(janela.BitInsirir->isEnabled());
    EXPECT_TRUE(janela.spNext->isEnabled());
    EXPECT_TRUE(janela.BitSair->isEnabled());

    janela.BitInsirir->click();
    EXPECT_TRUE(janela.painel->isEnabled());
    EXPECT_TRUE(janela.BTNOk->isEnabled());
    EXPECT_FALSE(janela.BitInsirir->isEnabled());
    EXPECT_FALSE(janela.spNext->isEnabled());
    EXPECT_FALSE(janela.controle(QStringLiteral("CODIGO"))->isEnabled());
    // Inserting proposes code 2, after the existing 1, and the code cannot be typed. CRC stays off
    // until the type of report is CONTADOR.
    EXPECT_EQ(qobject_cast<QLineEdit*>(janela.controle(QStringLiteral("CODIGO")))->text(), QStringLiteral("2"));
    EXPECT_FALSE(janela.controle(QStringLiteral("CRC"))->isEnabled());
    auto* tipo = qobject_cast<QComboBox*>(janela.controle(QStringLiteral("TIPO_RELAT")));
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->itemText(1), QStringLiteral("CONTADOR"));
    tipo->setCurrentIndex(1);
    emit tipo->textActivated(tipo->currentText());
    EXPECT_TRUE(janela.controle(QStringLiteral("CRC"))->isEnabled());
    digita(janela.controle(QStringLiteral("EMPRESA")), QStringLiteral("2"));
    digita(janela.controle(QStringLiteral("NOME")), QStringLiteral("BRUNO D'ÁVILA"));
    digita(janela.controle(QStringLiteral("CPF")), QStringLiteral("111.444.777-35"));
    digita(janela.controle(QStringLiteral("EMAIL")), QStringLiteral("Bruno@Camara.MG"));
    // The e-mail is turned to lower case as it is typed.
    EXPECT_EQ(qobject_cast<QLineEdit*>(janela.controle(QStringLiteral("EMAIL")))->text(), QStringLiteral("bruno@camara.mg"));
    janela.BTNOk->click();
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_FALSE(janela.painel->isEnabled());
    // The count under the grid grows to 2 once the new person is saved.
    EXPECT_EQ(janela.LabStatus->text(), QStringLiteral(".: 2 Registros encontrados."));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT NOME || '|' || TIPO_RELAT || '|' || EMAIL FROM RESPONSAVEIS WHERE CODIGO = 2")),
              QStringLiteral("BRUNO D'ÁVILA|CONTADOR|bruno@camara.mg"));

    // list page: search by a name with an apostrophe
    janela.paginas->setCurrentIndex(1);
    // A search text with an apostrophe still finds the one matching row.
    janela.EdPesquisa->setText(QStringLiteral("D'ÁV"));
    janela.BitPesquisar->click();
    EXPECT_EQ(janela.grade->model()->rowCount(), 1);
    EXPECT_EQ(janela.LabStatus->text(), QStringLiteral(".: 1 Registros encontrados."));
}

TEST_F(JanelasCadastroTeste, ResponsaveisPesquisaDigitadaLongaOuComCuringa) {
    JanelaResponsavel janela(*dm, msgs);
    janela.show();
    ProcessaEventos(50);
    janela.paginas->setCurrentIndex(1);
    // The box takes no more than 60 characters, the size of NOME. Of 200 typed characters, 60
    // remain.
    EXPECT_EQ(janela.EdPesquisa->maxLength(), 60);  // NOME
    QTest::keyClicks(janela.EdPesquisa, QString(200, QLatin1Char('A')));
    EXPECT_EQ(janela.EdPesquisa->text(), QString(60, QLatin1Char('A')));
    janela.BitPesquisar->click();
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    // A search at full length finds nothing, and records no error message.
    EXPECT_EQ(janela.LabStatus->text(), QStringLiteral(".: 0 Registros encontrados."));
    // a wildcard typed is a character like any other
    for (const auto& [texto, achados] : {std::pair{"%", 0}, std::pair{"_", 0}, std::pair{"AN", 1}}) {
        janela.EdPesquisa->clear();
        QTest::keyClicks(janela.EdPesquisa, QString::fromLatin1(texto));
        janela.BitPesquisar->click();
        EXPECT_EQ(janela.grade->model()->rowCount(), achados) << texto;
    }
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
}

// Typed key by key: no field takes more than its column holds, the postcode,
// the telephones and the codes take digits only, and a percentage a number.
TEST_F(JanelasCadastroTeste, CamposDigitadosTomamSoOQueCabe) {
    // Editing is switched on first; selectAll before each typing makes the keys replace the
    // field's current value.
    JanelaEntidade ent(*dm, msgs);
    ent.show();
    ProcessaEventos(20);
    ent.BtnAlterar->click();
    const struct {
        const char* campo;
        QString digitado;
        QString visto;
    } entidade[] = {
        {"CEP", QStringLiteral("ABC38540-000"), QStringLiteral("38540000")},
        {"FONE", QStringLiteral("(34) 3671-2345"), QStringLiteral("3436712345")},
        {"BAIRRO", QString(176, QLatin1Char('B')), QString(40, QLatin1Char('B'))},
        {"PERC_MG", QStringLiteral("12a,5%"), QStringLiteral("12,5")},
        {"HABITANTES", QStringLiteral("12.345x"), QStringLiteral("12345")},
        {"CEP_CONT", QStringLiteral("38.540-001"), QStringLiteral("38540001")},
        {"MATR_ORDENA", QString(60, QLatin1Char('9')), QString(20, QLatin1Char('9'))},
        {"UF_GESTOR", QStringLiteral("mgx"), QStringLiteral("MG")},
    };
    // Each string is typed key by key through the field's filter. The CEP keeps digits only:
    // "ABC38540-000" becomes "38540000". BAIRRO stops at 40 characters. PERC_MG keeps digits and
    // one comma, so "12a,5%" becomes "12,5". UF_GESTOR is turned to upper case and cut at two
    // letters.
    for (const auto& caso : entidade) {
        auto* e = qobject_cast<QLineEdit*>(ent.controle(QString::fromLatin1(caso.campo)));
        ASSERT_NE(e, nullptr) << caso.campo;
        e->selectAll();
        QTest::keyClicks(e, caso.digitado);
        EXPECT_EQ(e->text(), caso.visto) << caso.campo;
    }
    ent.BtnConfirma->click();
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(noBanco(QStringLiteral("SELECT CEP || '|' || FONE || '|' || BAIRRO || '|' || PERC_MG || '|' || CEP_CONT || '|' || "
                                     "UF_GESTOR FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("38540000|3436712345|") + QString(40, QLatin1Char('B')) + QStringLiteral("|12.50|38540001|MG"));
    // HABITANTES, typed as "12.345x", reaches CADCLI as 12345.
    EXPECT_EQ(noBanco(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("12345"));

    JanelaResponsavel resp(*dm, msgs);
    resp.show();
    ProcessaEventos(20);
    resp.BitAlterar->click();
    const struct {
        const char* campo;
        QString digitado;
        QString visto;
    } responsavel[] = {
        {"DDDFONE", QStringLiteral("ab"), QString()},
        {"DDDFONE", QStringLiteral("(034)"), QStringLiteral("034")},
        {"FONE", QStringLiteral("3671-2345"), QStringLiteral("36712345")},
        {"CEP", QStringLiteral("38540-000"), QStringLiteral("38540000")},
        {"MATRICULA", QString(60, QLatin1Char('7')), QString(20, QLatin1Char('7'))},
        {"NOME", QString(80, QLatin1Char('N')), QString(60, QLatin1Char('N'))},
        {"RG", QStringLiteral("MG-12.345.678"), QStringLiteral("MG-12.345.6")},
    };
    // The controller must hold the same filtered text the field shows. For DDDFONE, "ab" is
    // refused entirely and "(034)" becomes "034". RG keeps its first 11 characters, "MG-12.345.6".
    for (const auto& caso : responsavel) {
        auto* e = qobject_cast<QLineEdit*>(resp.controle(QString::fromLatin1(caso.campo)));
        ASSERT_NE(e, nullptr) << caso.campo;
        e->selectAll();
        QTest::keyClicks(e, caso.digitado);
        EXPECT_EQ(e->text(), caso.visto) << caso.campo;
        EXPECT_EQ(resp.controlador().texto(QString::fromLatin1(caso.campo)), caso.visto) << caso.campo;
    }
    // Cancelled, so none of these values is saved.
    resp.BTNCANCEL->click();

    JanelaTipoExtra tipos(*dm, msgs);
    tipos.show();
    ProcessaEventos(20);
    // SubTipo takes digits only and at most four of them. In "a1b23x45" the digits are 1 2 3 4 5,
    // and only "1234" remains. The description stops at 100 characters.
    tipos.btnIncluir->click();
    tipos.SubTipo->clear();
    QTest::keyClicks(tipos.SubTipo, QStringLiteral("a1b23x45"));
    EXPECT_EQ(tipos.SubTipo->text(), QStringLiteral("1234"));
    QTest::keyClicks(tipos.DescrSubTipo, QString(167, QLatin1Char('D')));
    EXPECT_EQ(tipos.DescrSubTipo->text().size(), 100);
    tipos.BtnFechar->click();
}

// Responsible persons: the window opens on the first person, so "Alterar"
// works at once; a name or CPF cleared is refused with the focus on the
// field; without anyone, "Alterar" and "Excluir" are off.
TEST_F(JanelasCadastroTeste, ResponsaveisAbremNoPrimeiroEPedemNomeECpf) {
    // Gives ANA a CPF, so only the fields cleared below can make the save fail.
    inst->executa(QStringLiteral("UPDATE RESPONSAVEIS SET CPF = '529.982.247-25'"));
    {
        JanelaResponsavel janela(*dm, msgs);
        janela.show();
        janela.activateWindow();
        ProcessaEventos(30);
        auto* nome = qobject_cast<QLineEdit*>(janela.controle(QStringLiteral("NOME")));
        EXPECT_EQ(nome->text(), QStringLiteral("ANA"));
        EXPECT_EQ(janela.LabEmpresa->text(), QStringLiteral("PREFEITURA"));
        ASSERT_TRUE(janela.BitAlterar->isEnabled());
        EXPECT_TRUE(janela.BitExcluir->isEnabled());
        QTest::mouseClick(janela.BitAlterar, Qt::LeftButton);
        ASSERT_TRUE(nome->isEnabled());
        nome->selectAll();
        // Delete over the whole selection empties NOME before OK.
        QTest::keyClick(nome, Qt::Key_Delete);
        QTest::mouseClick(janela.BTNOk, Qt::LeftButton);
        ProcessaEventos(20);
        // The save is refused with one message, and the focus goes back to the empty field.
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Nome do Responsável precisa ser Informado!")});
        EXPECT_TRUE(nome->hasFocus());
        QTest::keyClicks(nome, QStringLiteral("ANA LIMA"));
        auto* cpf = qobject_cast<QLineEdit*>(janela.controle(QStringLiteral("CPF")));
        cpf->selectAll();
        QTest::keyClick(cpf, Qt::Key_Backspace);
        msgs.registros.clear();
        QTest::mouseClick(janela.BTNOk, Qt::LeftButton);
        ProcessaEventos(20);
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("CPF do Responsável precisa ser Informado!")});
        EXPECT_TRUE(cpf->hasFocus());
        // Neither refusal wrote anything; the row still holds the old name and CPF.
        EXPECT_EQ(noBanco(QStringLiteral("SELECT NOME || '|' || CPF FROM RESPONSAVEIS")), QStringLiteral("ANA|529.982.247-25"));
        QTest::keyClicks(cpf, QStringLiteral("11144477735"));
        msgs.registros.clear();
        QTest::mouseClick(janela.BTNOk, Qt::LeftButton);
        EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
        // The CPF is stored as typed, 11144477735, without punctuation.
        EXPECT_EQ(noBanco(QStringLiteral("SELECT NOME || '|' || CPF FROM RESPONSAVEIS")), QStringLiteral("ANA LIMA|11144477735"));
    }
    // With no responsible person, "Alterar" and "Excluir" are off and only inserting is possible.
    inst->executa(QStringLiteral("DELETE FROM RESPONSAVEIS"));
    JanelaResponsavel vazia(*dm, msgs);
    vazia.show();
    ProcessaEventos(20);
    EXPECT_FALSE(vazia.BitAlterar->isEnabled());
    EXPECT_FALSE(vazia.BitExcluir->isEnabled());
    EXPECT_TRUE(vazia.BitInsirir->isEnabled());
}

// The type search of the extra-budgetary registry, typed key by key: a text
// longer than the descriptions, a wildcard, and a statement the database
// refuses, which is explained while the search stays open.
TEST_F(JanelasCadastroTeste, LocalizarTiposDeExtraPeloTecladoNaoDerrubaAJanela) {
    inst->executa(QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (7, 1, 1, 1, 'INSS')"));
    // The second description contains a literal '%', which the wildcard case below must match
    // alone.
    inst->executa(QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) "
                                 "VALUES (8, 5, 1, 0, 'RETENÇÃO 11% INSS')"));
    JanelaTipoExtra tipos(*dm, msgs);
    tipos.show();
    ProcessaEventos(20);
    RespostaModal<QDialog> resposta([this](QDialog* loc) {
        auto* edit = loc->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* grade = loc->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(loc->objectName(), QStringLiteral("FrmLocSubTipo"));
        // If the search box or grid is missing, the dialog is rejected so the modal call returns
        // and the test goes on.
        if (!edit || !grade) {
            ADD_FAILURE() << "caixa ou grade da pesquisa não encontrada";
            loc->reject();
            return;
        }
        const auto linhas = [grade] { return grade->model()->rowCount(); };
        EXPECT_EQ(linhas(), 2);
        EXPECT_EQ(edit->maxLength(), 100);  // DESCR_SUBTIPO, DESCR_DESDOBRA
        // Of 150 typed characters, 100 remain; that text matches no description, and no message is
        // recorded.
        QTest::keyClicks(edit, QString(150, QLatin1Char('A')));
        EXPECT_EQ(edit->text().size(), 100);
        EXPECT_EQ(linhas(), 0);
        EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
        edit->clear();
        EXPECT_EQ(linhas(), 2);
        // '%' is searched as a character, so only "RETENÇÃO 11% INSS" is listed.
        QTest::keyClick(edit, Qt::Key_Percent);
        EXPECT_EQ(edit->text(), QStringLiteral("%"));
        EXPECT_EQ(linhas(), 1);

        // Renames a column the search uses and drops the connection. The next keystroke's query
        // then fails, which must yield one message while the search stays open, empty and usable.
        inst->conexao().executaScript(QStringLiteral("ALTER TABLE TIPO_EXTRA ALTER COLUMN DESCR_DESDOBRA TO DESDOBRAMENTO;\n"));
        inst->desconecta();
        QTest::keyClick(edit, Qt::Key_I);
        ASSERT_EQ(msgs.registros.size(), 1);
        EXPECT_TRUE(msgs.registros[0].texto.startsWith(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados")))
            << msgs.registros[0].texto.toStdString();
        EXPECT_TRUE(loc->isVisible());
        EXPECT_EQ(linhas(), 0);
        EXPECT_TRUE(edit->isEnabled());
        loc->reject();
    });
    tipos.btnLocalizar->click();
    EXPECT_EQ(resposta.vezes(), 1);
    EXPECT_TRUE(tipos.isVisible());
    // The failed query recorded exactly one message, and the types window is still up.
    EXPECT_EQ(msgs.registros.size(), 1);
}

// A court catalogue in the definitions folder, as the court ships it.
void catalogo(const QString& nome, const QStringList& linhas) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                 "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                 "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"240\"/>"
                                 "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"15\"/></FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const QString& l : linhas) xml += QStringLiteral("<ROW ") + l + QStringLiteral("/>");
    xml += QStringLiteral("</ROWDATA></DATAPACKET>\n");
    const QString pasta = CaminhoNativo(RetornaCaminho(QStringLiteral("TD")));
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ParaAnsi(xml));
}

TEST_F(JanelasCadastroTeste, ReceitasPesquisaSemBloquearEGrava) {
    catalogo(QStringLiteral("MG_Receita.xml"),
             {QStringLiteral("CODIGO=\"1112.00.00\" DESCRICAO=\"IMPOSTOS\" TIPO=\"Sintética\""),
              QStringLiteral("CODIGO=\"1112.02.00\" DESCRICAO=\"IPTU D&apos;ÁGUA\" TIPO=\"Analítica\"")});
    // The revenue starts with COD_TCE '1', which the search replaces.
    inst->executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA) VALUES (1, 1, '1112020000', '1', 'N')"));
    JanelaPrincipal principal(*dm, msgs, JanelasCadastro());
    principal.show();
    ProcessaEventos(50);
    principal.botao(QStringLiteral("AdvSmoothButton1"))->click();
    ProcessaEventos(50);
    auto* rec = qobject_cast<JanelaRelacao*>(principal.filhaAtiva());
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->grade->model()->rowCount(), 1);
    rec->grade->selectRow(0);
    // F3 on the grid opens the search without blocking, with the box filled from the revenue's own
    // code, "1112020".
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(rec->grade, &f3);
    ProcessaEventos(20);
    ASSERT_FALSE(rec->pesquisa.isNull());
    EXPECT_TRUE(rec->pesquisa->isVisible());
    EXPECT_FALSE(rec->pesquisa->isModal());
    EXPECT_EQ(rec->pesquisa->EdPesquisa->text(), QStringLiteral("1112020"));
    EXPECT_EQ(rec->pesquisa->grade->model()->rowCount(), 0);  // the account's digits are not the heading's
    // The lower-case search text with an apostrophe finds D'ÁGUA.
    rec->pesquisa->EdPesquisa->setText(QStringLiteral("d'água"));
    ASSERT_EQ(rec->pesquisa->grade->model()->rowCount(), 1);
    emit rec->pesquisa->grade->doubleClicked(rec->pesquisa->grade->model()->index(0, 0));
    // A double click copies the code without its dots: 1112.02.00 becomes 11120200.
    EXPECT_EQ(rec->grade->model()->index(0, 3).data().toString(), QStringLiteral("11120200"));
    // Delete in the grid empties the code; the second double click fills it again before saving.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(rec->grade, &del);
    EXPECT_EQ(rec->grade->model()->index(0, 3).data().toString(), QString());
    emit rec->pesquisa->grade->doubleClicked(rec->pesquisa->grade->model()->index(0, 0));
    rec->BtnConfirma->click();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COD_TCE FROM RECDIS")), QStringLiteral("11120200"));
    // The child is closed before principal goes out of scope.
    principal.areaFilhas()->closeAllSubWindows();
    ProcessaEventos(20);
}

// Enter transfers, from the search box or the list, as the legend says; a
// synthetic heading is refused as a double click would be; Up and Down in
// the box move in the list. The lookup stands beside the column it fills.
TEST_F(JanelasCadastroTeste, PesquisaDoCatalogoTransfereComEnter) {
    catalogo(QStringLiteral("MG_Receita.xml"),
             {QStringLiteral("CODIGO=\"1112.00.00\" DESCRICAO=\"IMPOSTOS\" TIPO=\"Sintética\""),
              QStringLiteral("CODIGO=\"1112.02.00\" DESCRICAO=\"IPTU\" TIPO=\"Analítica\""),
              QStringLiteral("CODIGO=\"1113.05.00\" DESCRICAO=\"ISSQN\" TIPO=\"Analítica\"")});
    inst->executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1112020000', 'N')"));
    JanelaPrincipal principal(*dm, msgs, JanelasCadastro());
    principal.show();
    ProcessaEventos(50);
    principal.botao(QStringLiteral("AdvSmoothButton1"))->click();
    ProcessaEventos(50);
    auto* rec = qobject_cast<JanelaRelacao*>(principal.filhaAtiva());
    ASSERT_NE(rec, nullptr);
    rec->grade->selectRow(0);
    QTest::keyClick(rec->grade, Qt::Key_F3);
    ProcessaEventos(20);
    ASSERT_FALSE(rec->pesquisa.isNull());
    QLineEdit* caixa = rec->pesquisa->EdPesquisa;
    // Column 3 of the revenue grid is the court code the search fills.
    const auto codTce = [rec] { return rec->grade->model()->index(0, 3).data().toString(); };

    caixa->selectAll();
    // "111" matches all three codes.
    QTest::keyClicks(caixa, QStringLiteral("111"));
    ASSERT_EQ(rec->pesquisa->grade->model()->rowCount(), 3);
    QTest::keyClick(caixa, Qt::Key_Return);  // the first row: synthetic
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("A Conta de Receita Sintética é uma conta sintética e não pode ser utilizada.")});
    EXPECT_EQ(codTce(), QString());
    msgs.registros.clear();
    // From the box, Down, Down, Up moves the list from row 0 to row 2 and back to row 1 (IPTU),
    // which keypad Enter transfers.
    QTest::keyClick(caixa, Qt::Key_Down);
    QTest::keyClick(caixa, Qt::Key_Down);
    QTest::keyClick(caixa, Qt::Key_Up);
    QTest::keyClick(caixa, Qt::Key_Enter);
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(codTce(), QStringLiteral("11120200"));
    // Return in the list itself transfers row 2, ISSQN, as 11130500.
    rec->pesquisa->grade->selectRow(2);
    QTest::keyClick(rec->pesquisa->grade, Qt::Key_Return);
    EXPECT_EQ(codTce(), QStringLiteral("11130500"));
    EXPECT_TRUE(rec->pesquisa->isVisible());  // open for further choices

    // beside the column, not over it
    const QRect coluna(rec->grade->viewport()->mapToGlobal(QPoint(rec->grade->columnViewportPosition(3), 0)),
                       QSize(rec->grade->columnWidth(3), rec->grade->viewport()->height()));
    EXPECT_FALSE(rec->pesquisa->frameGeometry().intersects(coluna))
        << rec->pesquisa->frameGeometry().x() << "+" << rec->pesquisa->frameGeometry().width() << " / " << coluna.x();
    rec->BtnConfirma->click();
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COD_TCE FROM RECDIS")), QStringLiteral("11130500"));
    principal.areaFilhas()->closeAllSubWindows();
    ProcessaEventos(20);
}

// Where the lookup goes on the screens the clerks use.
TEST(PesquisaCatalogo, FicaAoLadoDaColunaQuePreenche) {
    // Worked values from the table below. A 12-pixel gap from the column: with the column at 1080,
    // the box ends at 1068 and starts at 1068 − 820 = 248. Each box sits 20 pixels above the
    // screen's centre: (728 − 520) / 2 − 20 = 84. With 540 usable pixels, the height drops to 476
    // and y is (540 − 476) / 2 − 20 = 12.
    const QSize preferido(820, 520);
    const struct {
        const char* caso;
        QRect tela, coluna, esperado;
    } casos[] = {
        {"1366, coluna à direita", QRect(0, 0, 1366, 728), QRect(1080, 150, 260, 500), QRect(248, 84, 820, 520)},
        {"1366, coluna ao meio", QRect(0, 0, 1366, 728), QRect(600, 150, 160, 500), QRect(0, 84, 588, 520)},
        {"1366, coluna à esquerda", QRect(0, 0, 1366, 728), QRect(300, 150, 160, 500), QRect(472, 84, 820, 520)},
        {"1920", QRect(0, 0, 1920, 1040), QRect(1500, 150, 200, 800), QRect(668, 240, 820, 520)},
        {"768 de altura útil", QRect(0, 0, 1366, 540), QRect(1080, 150, 260, 300), QRect(248, 12, 820, 476)},
        {"segunda tela", QRect(1920, 0, 1366, 728), QRect(3000, 150, 260, 500), QRect(2168, 84, 820, 520)},
        {"tela estreita: o menor estorvo", QRect(0, 0, 800, 600), QRect(300, 150, 200, 400), QRect(0, 20, 480, 520)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QRect r = JanelaPesquisaCatalogo::PosicaoAoLado(c.coluna, c.tela, preferido);
        EXPECT_EQ(r, c.esperado) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // Every position stays wholly inside its screen.
        EXPECT_TRUE(c.tela.contains(r));
    }
}

TEST_F(JanelasCadastroTeste, ImportacaoDoCatalogoComBarraEResumo) {
    catalogo(QStringLiteral("MG_Catec.xml"),
             {QStringLiteral("CODIGO=\"3.3.90.30.00\" DESCRICAO=\"MATERIAL DE CONSUMO\" TIPO=\"Analítica\""),
              QStringLiteral("CODIGO=\"3.3.90.39.00\" DESCRICAO=\"SERVIÇOS\" TIPO=\"Analítica\"")});
    for (const char* nome : {"MG_TabCategoria.xml", "MG_TabGrupo.xml", "MG_TabElemento.xml", "MG_TabModalidade.xml"}) {
        // The field is named after the file: "MG_TabCategoria.xml", less its first six characters
        // and last four, gives "Categoria".
        const QString campo = QString::fromLatin1(nome).mid(6).chopped(4);
        const QString pasta = CaminhoNativo(RetornaCaminho(QStringLiteral("TD")));
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"%1\" "
                               "fieldtype=\"string\" WIDTH=\"2\"/><FIELD attrname=\"Nome\" fieldtype=\"string\" WIDTH=\"60\"/>"
                               "</FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>")
                    .arg(campo)
                    .toUtf8());
    }
    // The first catalogue code already exists in TABCATEC; the second does not.
    inst->executa(QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) "
                                 "VALUES ('3', '3', '90', '30', '00', 'MATERIAL', '3.3.90.30.00')"));
    JanelaCatecImporta janela(*dm, msgs);
    janela.show();
    ProcessaEventos(20);
    QAbstractItemModel* m = janela.grade->model();
    ASSERT_EQ(m->rowCount(), 2);
    // Red marks a catalogue row already in the table, so before importing only row 0 is red.
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->index(1, 0).data(Qt::ForegroundRole).isValid());
    int maior = 0;
    // Records the highest value the progress bar reached while saving.
    QObject::connect(janela.barra, &QProgressBar::valueChanged, [&](int v) { maior = std::max(maior, v); });
    janela.BtnConfirma->click();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Salvo com sucesso!")});
    // With two rows the bar reaches 2, then goes back to 0.
    EXPECT_EQ(maior, 2);
    EXPECT_EQ(janela.barra->value(), 0);  // reset once done
    // SERVIÇOS is new and counted as included; MATERIAL existed and counted as altered.
    EXPECT_EQ(janela.LabResumo->text(), QStringLiteral("Incluídos: 1   Alterados: 1   Códigos incluídos: 0"));
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(janela.BtnFechar->isEnabled());
}

// The four code tables of the expense catalogue, empty.
void tabelasDeCodigos() {
    // Unlike the loop above, this also creates the folder. Each table's field is named as there,
    // from the file name.
    const QString pasta = CaminhoNativo(RetornaCaminho(QStringLiteral("TD")));
    QDir().mkpath(pasta);
    for (const char* nome : {"MG_TabCategoria.xml", "MG_TabGrupo.xml", "MG_TabElemento.xml", "MG_TabModalidade.xml"}) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"%1\" "
                               "fieldtype=\"string\" WIDTH=\"2\"/><FIELD attrname=\"Nome\" fieldtype=\"string\" WIDTH=\"60\"/>"
                               "</FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>")
                    .arg(QString::fromLatin1(nome).mid(6).chopped(4))
                    .toUtf8());
    }
}

// Each child window's own close button takes its frame along (no empty
// titled frame is left), and unconfirmed changes are dropped only when the
// clerk says so, whether the window's button or the frame's is used.
TEST_F(JanelasCadastroTeste, FecharLevaAMolduraEPerguntaAntesDeDescartar) {
    catalogo(QStringLiteral("MG_Catec.xml"), {QStringLiteral("CODIGO=\"3.3.90.30.00\" DESCRICAO=\"MATERIAL\" TIPO=\"Analítica\"")});
    tabelasDeCodigos();
    inst->executa(QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, COD_TCE, CATEC) "
                                 "VALUES ('3', '3', '90', '30', '00', 'MATERIAL', '33903000', '3.3.90.30.00')"));
    inst->executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO) "
                                 "VALUES (10, 1, 'N', '3', '3', '90', '30')"));
    JanelaPrincipal principal(*dm, msgs, JanelasCadastro());
    principal.show();
    ProcessaEventos(30);
    QMdiArea* area = principal.areaFilhas();
    const auto abre = [&](const char* botao) {
        principal.botao(QString::fromLatin1(botao))->click();
        ProcessaEventos(30);
        return principal.filhaAtiva();
    };
    // The windows name their close button either BtnFechar or btncancelar; the first one found is
    // used.
    const auto botaoFechar = [](QWidget* janela) -> QPushButton* {
        for (const char* nome : {"BtnFechar", "btncancelar"})
            if (auto* b = janela->findChild<QPushButton*>(QString::fromLatin1(nome))) return b;
        return nullptr;
    };
    // Opens each of the five windows from the side bar and closes it with its own button. Each
    // time, no MDI frame may be left behind, and no message may be recorded.
    for (const char* botao : {"SmEntidades", "AdvSmoothButton1", "AdvSmoothButton2", "AdvSmoothButton3", "AdvSmoothButton6"}) {
        SCOPED_TRACE(botao);
        QWidget* janela = abre(botao);
        ASSERT_NE(janela, nullptr);
        ASSERT_EQ(area->subWindowList().size(), 1);
        QPushButton* fechar = botaoFechar(janela);
        ASSERT_NE(fechar, nullptr);
        QTest::mouseClick(fechar, Qt::LeftButton);
        ProcessaEventos(30);
        EXPECT_TRUE(area->subWindowList().isEmpty());
    }
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();

    // a DELETE not confirmed in the expense elements
    auto* des = qobject_cast<JanelaRelacao*>(abre("AdvSmoothButton2"));
    ASSERT_NE(des, nullptr);
    ASSERT_EQ(des->grade->model()->rowCount(), 1);
    des->grade->selectRow(0);
    // Delete clears the element code in column 2 on screen only; nothing is saved yet.
    QTest::keyClick(des->grade, Qt::Key_Delete);
    EXPECT_EQ(des->grade->model()->index(0, 2).data().toString(), QString());
    // Answering "no" to the question keeps the window, which stays the active child.
    msgs.resposta = false;
    QTest::mouseClick(des->BtnFechar, Qt::LeftButton);
    ProcessaEventos(30);
    ASSERT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    EXPECT_TRUE(msgs.registros[0].pergunta);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(principal.filhaAtiva(), des);
    // the frame's own close button asks the same
    msgs.registros.clear();
    // Closing the frame directly asks the same question, and "no" keeps it again.
    area->subWindowList().first()->close();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    ASSERT_EQ(area->subWindowList().size(), 1);
    msgs.resposta = true;
    QTest::mouseClick(des->BtnFechar, Qt::LeftButton);
    ProcessaEventos(30);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // After "yes" the change is dropped: the catalogue code stored is still 33903000.
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COD_TCE FROM TABCATEC")), QStringLiteral("33903000"));

    // an entity edit closed by the frame
    auto* ent = qobject_cast<JanelaEntidade*>(abre("SmEntidades"));
    ASSERT_NE(ent, nullptr);
    ent->BtnAlterar->click();
    auto* bairro = qobject_cast<QLineEdit*>(ent->controle(QStringLiteral("BAIRRO")));
    QTest::keyClicks(bairro, QStringLiteral("CENTRO"));
    msgs.registros.clear();
    // "No" keeps edit mode and the typed BAIRRO. "Yes" closes, and BAIRRO stays NULL, read as '-'
    // through COALESCE.
    msgs.resposta = false;
    area->subWindowList().first()->close();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(ent->controlador().edicao);
    EXPECT_EQ(bairro->text(), QStringLiteral("CENTRO"));
    msgs.resposta = true;
    area->subWindowList().first()->close();
    ProcessaEventos(30);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COALESCE(BAIRRO, '-') FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("-"));

    // a fund mark typed and left with "Cancelar"
    auto* uni = qobject_cast<JanelaUnidade*>(abre("AdvSmoothButton3"));
    ASSERT_NE(uni, nullptr);
    // A fund mark typed in the unit grid and not confirmed; "yes" leaves CODAUDESP NULL, read as
    // -1.
    EXPECT_TRUE(uni->grade->model()->setData(uni->grade->model()->index(0, 2), QStringLiteral("2")));
    msgs.registros.clear();
    msgs.resposta = false;
    QTest::mouseClick(uni->btncancelar, Qt::LeftButton);
    ProcessaEventos(30);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    ASSERT_EQ(area->subWindowList().size(), 1);
    msgs.resposta = true;
    QTest::mouseClick(uni->btncancelar, Qt::LeftButton);
    ProcessaEventos(30);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COALESCE(CODAUDESP, -1) FROM TABUNIDADE")), QStringLiteral("-1"));
}

// The dialogs: "Voltar" (and Esc) on a changed person, the frame's close
// on a type being changed.
TEST_F(JanelasCadastroTeste, DialogosPerguntamAntesDeDescartar) {
    inst->executa(QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (7, 1, 1, 1, 'INSS')"));
    JanelaResponsavel resp(*dm, msgs);
    resp.show();
    ProcessaEventos(20);
    resp.BitAlterar->click();
    // A change typed in MATRICULA. "Sair" answered "no" keeps the dialog in edit mode, and Esc
    // answered "yes" closes it and leaves edit mode without saving.
    QTest::keyClicks(resp.controle(QStringLiteral("MATRICULA")), QStringLiteral("77"));
    msgs.resposta = false;
    QTest::mouseClick(resp.BitSair, Qt::LeftButton);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    EXPECT_TRUE(resp.isVisible());
    EXPECT_TRUE(resp.controlador().edicao);
    msgs.resposta = true;
    QTest::keyClick(&resp, Qt::Key_Escape);
    EXPECT_FALSE(resp.isVisible());
    EXPECT_FALSE(resp.controlador().edicao);
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COALESCE(MATRICULA, '-') FROM RESPONSAVEIS")), QStringLiteral("-"));

    // browsing, or editing without a change: nothing to ask
    msgs.registros.clear();
    JanelaTipoExtra tipos(*dm, msgs);
    tipos.show();
    ProcessaEventos(20);
    // Editing with no change asks nothing, and the dialog closes at once.
    tipos.DBGrid1->selectRow(0);
    tipos.btnAlterar->click();
    tipos.close();
    EXPECT_TRUE(msgs.registros.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_FALSE(tipos.isVisible());
    tipos.show();
    ProcessaEventos(20);
    tipos.btnAlterar->click();
    // Once the description is changed, closing asks. "No" keeps the dialog and "yes" closes it,
    // with DESCR_DESDOBRA still NULL.
    QTest::keyClicks(tipos.DescrDesdobra, QStringLiteral("SERVIDORES"));
    msgs.resposta = false;
    tipos.close();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Descartar as alterações não confirmadas?")});
    EXPECT_TRUE(tipos.isVisible());
    msgs.resposta = true;
    tipos.close();
    EXPECT_FALSE(tipos.isVisible());
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COALESCE(DESCR_DESDOBRA, '-') FROM TIPO_EXTRA")), QStringLiteral("-"));
}

// From 1366 to 1920 pixels the description columns take the room and the
// others keep theirs; no title is cut. The footer of the expense elements
// names what DELETE clears; the two boxes of the post say what they hold.
TEST_F(JanelasCadastroTeste, GradesAlarganComAJanelaETitulosCabem) {
    catalogo(QStringLiteral("MG_Catec.xml"), {QStringLiteral("CODIGO=\"3.3.90.30.00\" DESCRICAO=\"MATERIAL\" TIPO=\"Analítica\"")});
    tabelasDeCodigos();
    std::vector<std::unique_ptr<QWidget>> janelas;
    janelas.emplace_back(new JanelaEntidade(*dm, msgs));
    janelas.emplace_back(new JanelaUnidade(*dm, msgs));
    janelas.emplace_back(new JanelaRelacao(JanelaRelacao::Tipo::Receita, *dm, msgs));
    janelas.emplace_back(new JanelaRelacao(JanelaRelacao::Tipo::Despesa, *dm, msgs));
    janelas.emplace_back(new JanelaCatecImporta(*dm, msgs));
    janelas.emplace_back(new JanelaResponsavel(*dm, msgs));
    janelas.emplace_back(new JanelaExtraConfig(*dm, msgs));
    janelas.emplace_back(new JanelaTipoExtra(*dm, msgs));
    for (auto& j : janelas) {
        // the windows delete themselves when closed; here the test owns them
        j->setAttribute(Qt::WA_DeleteOnClose, false);
        SCOPED_TRACE(j->objectName().toStdString());
        // Every grid is first measured at 1366 by 700.
        j->resize(1366, 700);
        j->show();
        ProcessaEventos(20);
        for (QTableView* g : j->findChildren<QTableView*>()) {
            if (!g->isVisible()) continue;
            SCOPED_TRACE(g->objectName().toStdString());
            QHeaderView* h = g->horizontalHeader();
            QList<int> antes;
            for (int c = 0; c < h->count(); ++c) {
                antes << h->sectionSize(c);
                // No column is narrower than its size hint, so no title is cut.
                EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << g->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            }
            // At 1920 by 1000 the columns that are not stretched keep their width. The stretched
            // ones share most of the 1920 − 1366 = 554 pixels gained.
            j->resize(1920, 1000);
            ProcessaEventos(20);
            int cresceu = 0;
            for (int c = 0; c < h->count(); ++c) {
                const bool estica = h->sectionResizeMode(c) == QHeaderView::Stretch;
                if (estica) cresceu += h->sectionSize(c) - antes[c];
                else EXPECT_EQ(h->sectionSize(c), antes[c]) << c;
            }
            EXPECT_GE(cresceu, 500);  // of the 554 pixels gained, less the margins
            // Back to 1366 by 700, so the next grid in the same window starts from the same width.
            j->resize(1366, 700);
            ProcessaEventos(20);
        }
    }
    // Index 3 is the expense JanelaRelacao, by the order in which the windows were added above.
    auto* des = static_cast<JanelaRelacao*>(janelas[3].get());
    QStringList rodape;
    for (QLabel* l : des->findChildren<QLabel*>()) rodape << l->text();
    EXPECT_TRUE(rodape.contains(QStringLiteral("     F3 - Pesquisa do Elemento da Despesa do TCE. / DELETE - Apaga o Código do "
                                               "Elemento da Despesa do TCE selecionado.")));
    // Index 5 is the JanelaResponsavel.
    auto* resp = static_cast<JanelaResponsavel*>(janelas[5].get());
    QStringList rotulos;
    for (QLabel* l : resp->painel->findChildren<QLabel*>()) rotulos << l->text();
    // Each of the two labels appears once in the edit panel.
    EXPECT_EQ(rotulos.count(QStringLiteral("Tipo de Cargo:")), 1);
    EXPECT_EQ(rotulos.count(QStringLiteral("Forma de Provimento:")), 1);
    // Only hidden here; the unique_ptrs delete the windows at the end of the test.
    for (auto& j : janelas) j->close();
}

// "Alterar" edits the tab the clerk is on, from its first field that takes
// typing, and a value too long on another tab brings that tab forward.
TEST_F(JanelasCadastroTeste, EntidadeAlteraNaAbaEscolhida) {
    JanelaEntidade ent(*dm, msgs);
    ent.show();
    ent.activateWindow();
    ProcessaEventos(20);
    // On each tab, "Alterar" keeps that tab and puts the focus on its first field that takes
    // typing. "Cancelar" keeps the tab too.
    for (const auto& [aba, campo] : {std::pair{3, "NOME_CONT"}, std::pair{0, "ENDERECO"}, std::pair{6, "NOME_FINAN"}}) {
        SCOPED_TRACE(campo);
        ent.abas->setCurrentIndex(aba);
        QTest::mouseClick(ent.BtnAlterar, Qt::LeftButton);
        ProcessaEventos(10);
        EXPECT_EQ(ent.abas->currentIndex(), aba);
        EXPECT_TRUE(ent.controle(QString::fromLatin1(campo))->hasFocus());
        QTest::mouseClick(ent.BtnFechar, Qt::LeftButton);  // "Cancelar"
        EXPECT_EQ(ent.abas->currentIndex(), aba);
    }
    ent.abas->setCurrentIndex(3);
    QTest::mouseClick(ent.BtnAlterar, Qt::LeftButton);
    // Seven characters in CODAUDESP are refused on "Confirma". The refusal brings tab 0, which
    // holds the field, forward and puts the focus on the field.
    ent.controlador().defineTexto(QStringLiteral("CODAUDESP"), QStringLiteral("1234567"));
    QTest::mouseClick(ent.BtnConfirma, Qt::LeftButton);
    ProcessaEventos(10);
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_TRUE(msgs.registros[0].texto.startsWith(QStringLiteral("O campo \"Código do Órgäo informado no Portal SICOM\"")));
    EXPECT_EQ(ent.abas->currentIndex(), 0);
    EXPECT_TRUE(ent.controle(QStringLiteral("CODAUDESP"))->hasFocus());
}

TEST_F(JanelasCadastroTeste, ExtrasVinculamPelaJanelaDeTipos) {
    inst->executa(QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (7, 1, 1, 1, 'INSS')"));
    inst->executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO) VALUES (103, 1, '218810', 'INSS RETIDO')"));
    JanelaExtraConfig janela(*dm, msgs);
    janela.show();
    ProcessaEventos(20);
    // The entity shows its number in four digits before the name.
    EXPECT_EQ(janela.ComboTipoENT->currentText(), QStringLiteral("0001 - PREFEITURA"));
    ASSERT_EQ(janela.DbgExtra->model()->rowCount(), 1);
    EXPECT_EQ(janela.LabExtra->text(), QStringLiteral("Descr. Ficha Extra: INSS RETIDO"));
    RespostaModal<JanelaTipoExtra> resposta([](JanelaTipoExtra* tipos) {
        // Opened for linking: the registry panel and "Confirma" are hidden, and a label names the
        // extra being linked.
        EXPECT_FALSE(tipos->PanelCadastro->isVisible());
        EXPECT_FALSE(tipos->BtnConfirma->isVisible());
        EXPECT_EQ(tipos->LabFicha->text(), QStringLiteral("Vinculando na FICHA: \"103\""));
        emit tipos->DBGrid1->doubleClicked(tipos->DBGrid1->model()->index(0, 0));
    });
    // A double click on the extra opens the types window modally; a double click on a type there
    // links it.
    emit janela.DbgExtra->doubleClicked(janela.DbgExtra->model()->index(0, 0));
    EXPECT_EQ(resposta.vezes(), 1);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Gravação na Ficha Extra \"103\" efetuada com Sucesso!")});
    // The link stores type 7 in the extra, and column 5 of the grid shows its description, INSS.
    EXPECT_EQ(noBanco(QStringLiteral("SELECT COD_TIPOEXTRA FROM EXTRA")), QStringLiteral("7"));
    EXPECT_EQ(janela.DbgExtra->model()->index(0, 5).data().toString(), QStringLiteral("INSS"));

    // registry mode: browse, then "Incluir" fills what it can
    JanelaTipoExtra tipos(*dm, msgs);
    tipos.show();
    ProcessaEventos(20);
    EXPECT_TRUE(tipos.PanelCadastro->isVisible());
    EXPECT_FALSE(tipos.SubTipo->isEnabled());
    EXPECT_FALSE(tipos.BtnConfirma->isEnabled());
    // "Incluir" enables the fields and "Confirma", picks the first type, and proposes subtype 2,
    // with one type of subtype 1 in the table.
    tipos.btnIncluir->click();
    EXPECT_TRUE(tipos.SubTipo->isEnabled());
    EXPECT_TRUE(tipos.BtnConfirma->isEnabled());
    EXPECT_FALSE(tipos.btnIncluir->isEnabled());
    EXPECT_EQ(tipos.CbTipo->currentIndex(), 0);
    EXPECT_EQ(tipos.SubTipo->text(), QStringLiteral("2"));
    EXPECT_EQ(tipos.BtnFechar->text(), QStringLiteral("Cancela&r"));
    // "Cancela&r" cancels the insert: the fields go off again, and the window stays open.
    tipos.BtnFechar->click();
    EXPECT_FALSE(tipos.SubTipo->isEnabled());
    EXPECT_TRUE(tipos.isVisible());
}

}  // namespace
