// The entity lookup: its rules over a real TABEMPRESA and the keys of its grid.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "AplicacaoTeste.h"
#include "BaseTeste.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "widgets/LocalizaEmpresa.h"

namespace {

// Seven entities are inserted out of number order, with accents and one name in lower case, so
// sorting and case-blind letter search are both exercised. The DM is built after the rows exist.
class LocalizaEmpresaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoTeste();
        inst = std::make_unique<InstalacaoTeste>(2024);
        const struct {
            int numero;
            const char* nome;
        } entidades[] = {{4, "SAAE DE TESTE"},           {1, "PREFEITURA MUNICIPAL"},  {7, "MUSEU MUNICIPAL"},
                         {2, "CÂMARA MUNICIPAL"},        {9, "maternidade municipal"}, {3, "AUTARQUIA DE SAÚDE"},
                         {5, "ARQUIVO PÚBLICO"}};
        for (const auto& e : entidades)
            inst->executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)"), {e.numero, QString::fromUtf8(e.nome)});
        dm = std::make_unique<DM>(msgs);
    }
    void TearDown() override {
        dm.reset();
        inst->desconecta();
    }
    // Writes the one client row with year 2024. EMPRESA is the entity the lookup opens on, and may
    // be NULL or a number with no entity.
    void cliente(const QVariant& empresa) {
        inst->executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, EMPRESA) VALUES (1, '2024', ?)"), {empresa});
    }

    std::unique_ptr<InstalacaoTeste> inst;
    MensageiroGravador msgs;
    std::unique_ptr<DM> dm;
};

TEST_F(LocalizaEmpresaTeste, AbreNaEntidadePadraoOuNoPrimeiroNome) {
    const struct {
        QVariant padrao;
        const char* nome;
    } casos[] = {{7, "MUSEU MUNICIPAL"}, {QVariant(), "ARQUIVO PÚBLICO"}, {99, "ARQUIVO PÚBLICO"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.padrao.toString().toStdString());
        inst->executa(QStringLiteral("DELETE FROM CADCLI"));
        cliente(caso.padrao);
        // A new controller for each case, since the client row it reads was just replaced.
        ControladorLocalizaEmpresa c(*dm);
        c.abre();
        EXPECT_EQ(c.nome(), QString::fromUtf8(caso.nome));
        EXPECT_EQ(c.titulo(), QStringLiteral("Contas (") + VersaoPrograma() + QStringLiteral(")"));
    }
}

TEST_F(LocalizaEmpresaTeste, LetraDigitadaProcuraSoPorEla) {
    cliente(QVariant());
    ControladorLocalizaEmpresa c(*dm);
    c.abre();
    // The search follows name order even with the grid sorted by number. Sorted by number, 3
    // (AUTARQUIA) comes before 5 (ARQUIVO), yet 'a' lands on 5.
    c.ordena(QStringLiteral("EMPRESA"));
    const struct {
        QChar letra;
        bool acha;
        const char* empresa;
    } passos[] = {{QLatin1Char('m'), true, "9"},  // "maternidade" before "MUSEU", case ignored
                  {QLatin1Char('a'), true, "5"},  // a fresh search: not "Ma..."
                  {QLatin1Char('S'), true, "4"},
                  {QLatin1Char('z'), false, "4"}};  // no such name: the list stays put
    for (const auto& passo : passos) {
        SCOPED_TRACE(QString(passo.letra).toStdString());
        EXPECT_EQ(c.teclaDigitada(passo.letra), passo.acha);
        EXPECT_EQ(c.empresa(), QString::fromLatin1(passo.empresa));
    }
}

TEST_F(LocalizaEmpresaTeste, CliqueNoTituloOrdenaEVaiAoPrimeiro) {
    // The client has no default entity here, so the lookup opens on the first name.
    cliente(QVariant());
    ControladorLocalizaEmpresa c(*dm);
    c.abre();
    // The first click on a title sorts ascending and goes to the first row (1). A second click on
    // the same title reverses the order (9 first). Another column sorts ascending again.
    c.ordena(QStringLiteral("EMPRESA"));
    EXPECT_EQ(c.empresa(), QStringLiteral("1"));
    c.ordena(QStringLiteral("EMPRESA"));
    EXPECT_EQ(c.empresa(), QStringLiteral("9"));
    c.ordena(QStringLiteral("NOME"));
    EXPECT_EQ(c.nome(), QStringLiteral("ARQUIVO PÚBLICO"));
}

TEST_F(LocalizaEmpresaTeste, JanelaTeclaEnterEDuploClique) {
    // Default entity 2. In name order CÂMARA is the third row, after ARQUIVO and AUTARQUIA.
    cliente(2);
    FrmPesquisaEmpresa janela(*dm, msgs);
    janela.show();
    ProcessaEventos();
    QTableView* grade = janela.grade();
    ASSERT_EQ(grade->model()->rowCount(), 7);
    EXPECT_EQ(grade->currentIndex().row(), 2) << "CÂMARA MUNICIPAL is the third name";

    QKeyEvent letra(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QApplication::sendEvent(grade, &letra);
    // Column 1 of the grid holds the name. Typing 'p' moves both the grid row and the controller
    // to entity 1.
    EXPECT_EQ(grade->model()->index(grade->currentIndex().row(), 1).data().toString(), QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_EQ(janela.controlador().empresa(), QStringLiteral("1"));

    // the title click sorts and goes to the first row
    emit grade->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(janela.controlador().empresa(), QStringLiteral("1"));
    EXPECT_EQ(grade->currentIndex().row(), 0);

    // moving in the grid moves the entity chosen
    grade->setCurrentIndex(grade->model()->index(3, 0));
    EXPECT_EQ(janela.controlador().empresa(), QStringLiteral("4"));

    // Return in the grid accepts the dialog and records no message.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grade, &enter);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(msgs.registros.isEmpty());
}

}  // namespace
