// The history tab of the generator window on the offscreen platform: the
// kept archives of the chosen month, marking one as sent, the differences
// of a new run from it and the comparison of two rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "AplicacaoTeste.h"
#include "BaseTeste.h"
#include "desktop/JanelaGerador.h"
#include "engine/Municipios.h"
#include "foundation/DM.h"

namespace {

// This is the line that geraIde writes. The test changes it between runs, so the second archive
// differs from the first by one line.
QString g_linha;
// This generator replaces the monthly run. It writes just the IDE file with the single line in
// g_linha, and writes nothing if IniciaArquivo refuses the file.
void geraIde(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    g.GravaLinha(g_linha);
    g.FinalizaArquivo();
}

// Cells with no item are read as empty strings, so each returned row has one entry per column.
QStringList linhaDaGrade(QTableWidget* grade, int linha) {
    QStringList r;
    for (int c = 0; c < grade->columnCount(); ++c) r << (grade->item(linha, c) ? grade->item(linha, c)->text() : QString());
    return r;
}

// Only column 0 is passed, but the Rows flag selects each whole row. Rows already selected are
// cleared first.
void seleciona(QTableWidget* grade, const QList<int>& linhas) {
    grade->clearSelection();
    for (int l : linhas)
        grade->selectionModel()->select(grade->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

TEST(HistoricoRemessas, TabListsMarksSentAndComparesTwoRuns) {
    AplicacaoTeste();
    InstalacaoTeste inst(2024);
    inst.executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, CLNT1, CGC, HABITANTES) "
                                "VALUES (1, '2024', 'PREFEITURA MUNICIPAL DE TESTE', '18.008.001/0001-48', 60000)"));
    inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODAUDESP, CODIGO_ORG, COD_UNID) "
                                "VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', '18.008.001/0001-48', 1, '2', '3', '1')"));
    MensageiroGravador msgs;
    DM dm(msgs);
    QTemporaryDir saida;
    {
        JanelaGerador j(dm, msgs);
        j.show();
        ProcessaEventos();
        // The monthly order is replaced with geraIde alone, so a run writes only IDE.CSV.
        j.controlador().execucao.defineOrdem(TipoGeracao::Mensal, {geraIde});
        j.ComboMUN->setCurrentIndex(PosicaoMunicipio(QStringLiteral("1338")));
        j.edEmpresa->setText(QStringLiteral("1"));
        // Index 2 of the type list is the monthly one, and index 2 of the month list is March, as
        // the history label below shows.
        j.ComboTipo->setCurrentIndex(2);
        j.ComboMes->setCurrentIndex(2);
        j.edpasta->setText(saida.path() + QLatin1Char('/'));
        EXPECT_EQ(j.PageGeral->tabText(ControladorGerador::AbaHistorico), QStringLiteral("Histórico de Remessas"));
        EXPECT_EQ(j.LabHistorico->text(), QStringLiteral("Remessas guardadas: ACOMPANHAMENTO MENSAL – 03 - MARÇO"));
        EXPECT_EQ(j.GridHistorico->rowCount(), 0);
        EXPECT_FALSE(j.LabDiferencas->isVisibleTo(&j));

        g_linha = QStringLiteral("10;100,00;");
        // After the first run no archive is marked as sent yet, so the differences line says so
        // instead of comparing.
        j.BtnConfirma->click();
        EXPECT_EQ(j.LabDiferencas->text(), QStringLiteral("Nenhuma remessa deste mês marcada como enviada."));
        EXPECT_TRUE(j.LabDiferencas->isVisibleTo(&j));
        ASSERT_EQ(j.GridHistorico->rowCount(), 1);
        QStringList linha = linhaDaGrade(j.GridHistorico, 0);
        // the line is not the identification's layout: the check after the run warns once
        EXPECT_EQ(linha.mid(1, 5), (QStringList{"1", "1", "1", "0", "1"}));
        EXPECT_FALSE(linha.value(6).isEmpty());  // who ran it
        EXPECT_EQ(linha.value(7), QStringLiteral("não"));
        // The generation time of the first archive is kept so that row can be found after a newer
        // run pushes it down.
        const QString geradaPrimeira = linha.first();
        // a copy is sent on or after the day it was generated
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

        // one row must be chosen to mark it
        msgs.registros.clear();
        j.GridHistorico->clearSelection();
        j.BtnMarcaEnviada->click();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Selecione uma remessa para marcar como enviada.")});
        seleciona(j.GridHistorico, {0});
        j.EdDataEnvio->setDate(QDate::currentDate());
        // Marking needs one selected row plus the send date. The sent column then shows that date
        // in dd/MM/yyyy.
        j.BtnMarcaEnviada->click();
        EXPECT_EQ(j.GridHistorico->item(0, 7)->text(), hoje);

        g_linha = QStringLiteral("10;125,00;");
        j.BtnConfirma->click();
        // One line changed, so the count is 2: the new line is added and the old one removed, both
        // in IDE.
        EXPECT_EQ(j.LabDiferencas->text(), QStringLiteral("2 linhas diferentes da remessa enviada em %1: IDE 2").arg(hoje));
        ASSERT_EQ(j.GridHistorico->rowCount(), 2);
        EXPECT_EQ(j.GridHistorico->item(0, 7)->text(), QStringLiteral("não"));
        EXPECT_EQ(j.GridHistorico->item(1, 7)->text(), hoje);
        // The newest archive takes row 0, and the row marked as sent moves to row 1 with its date
        // intact.
        EXPECT_EQ(j.GridHistorico->item(1, 0)->text(), geradaPrimeira);

        msgs.registros.clear();
        seleciona(j.GridHistorico, {0});
        j.BtnComparar->click();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Selecione duas remessas para comparar.")});
        EXPECT_TRUE(j.MemoComparacao->toPlainText().isEmpty());
        // With two rows chosen, the comparison runs from the older archive (row 1) to the newer
        // one (row 0), listing the added line before the removed one.
        seleciona(j.GridHistorico, {0, 1});
        j.BtnComparar->click();
        EXPECT_EQ(j.MemoComparacao->toPlainText(),
                  QStringLiteral("Comparação da remessa gerada em ") + geradaPrimeira + QStringLiteral(" com a gerada em ") +
                      j.GridHistorico->item(0, 0)->text() +
                      QStringLiteral("\nIDE.CSV: 0 alteradas, 1 incluída, 1 removida\n  + linha 1: 10;125,00;\n"
                                     "  - linha 1: 10;100,00;\n2 linhas diferentes: IDE 2"));

        // another month has none kept
        j.ComboMes->setCurrentIndex(3);
        EXPECT_EQ(j.LabHistorico->text(), QStringLiteral("Remessas guardadas: ACOMPANHAMENTO MENSAL – 04 - ABRIL"));
        EXPECT_EQ(j.GridHistorico->rowCount(), 0);
    }
    // The installation is disconnected only after the window's scope has ended and the window is
    // gone.
    inst.desconecta();
}

}  // namespace
