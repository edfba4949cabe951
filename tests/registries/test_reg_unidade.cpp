// Budget-unit fund marks: the accepted marks, the store in one transaction,
// and the UOC file reading what was stored.
#include "GeracaoTeste.h"
#include "planning/Planejamento.h"
#include "registries/core/ControladorUnidade.h"

namespace {

// Each test starts with company 1, four units (their last column is the stored mark) and budget
// lines for units 020201 and 020301.
class UnidadeTeste : public GeracaoTeste {
protected:
    void SetUp() override {
        insere({
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
            "INSERT INTO TABUNIDADE VALUES ('02', '03', '01', '020301', 'FUNDO MUNICIPAL DE SAÚDE', 2)",
            "INSERT INTO TABUNIDADE VALUES ('02', '02', '01', '020201', 'GABINETE DO PREFEITO', NULL)",
            "INSERT INTO TABUNIDADE VALUES ('01', '01', '01', '010101', 'CÂMARA MUNICIPAL', 1)",
            // a power code with a 9 is not listed
            "INSERT INTO TABUNIDADE VALUES ('09', '01', '01', '090101', 'INTRA-ORÇAMENTÁRIA', 1)",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '02', '02', '01', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (2, 1, '02', '03', '01', 'N')",
        });
    }
    // Reads the marks straight from the database through the installation's connection, not the
    // controller, as "CODLO=CODAUDESP" in CODLO order. A NULL mark shows as nothing after '='.
    QStringList marcasNoBanco() {
        Tabela t;
        instalacao.consulta(QStringLiteral("SELECT CODLO, CODAUDESP FROM TABUNIDADE ORDER BY CODLO"), t);
        QStringList r;
        for (; !t.fim(); t.proximo()) r << t[QStringLiteral("CODLO")].texto() + QLatin1Char('=') + t[QStringLiteral("CODAUDESP")].texto();
        return r;
    }
    // Shares the fixture's data module and message recorder, so every message it shows lands in
    // mensagens.
    ControladorUnidade c{dm, mensagens};
};

// Accepted are 0 to 4 and 99, including a leading zero or surrounding spaces. Refused are 5, 9,
// 50, 100, 101, letters, a minus sign and a non-ASCII digit.
TEST_F(UnidadeTeste, MarcasAceitasSaoExatamenteAsDaLista) {
    const struct {
        const char* texto;
        bool aceita;
    } casos[] = {{"0", true},   {"1", true},   {"2", true},   {"3", true},  {"4", true},  {"99", true},
                 {"01", true},  {" 4 ", true}, {"5", false},  {"9", false}, {"50", false}, {"100", false},
                 {"101", false}, {"A", false}, {"1A", false}, {"-1", false}, {"٣", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(ControladorUnidade::MarcaValida(QString::fromUtf8(caso.texto)), caso.aceita);
    }

    // The power-09 row is left out, and rows come in CODLO order, so index 0 is 010101, 1 is
    // 020201 and 2 is 020301.
    c.FormShow();
    ASSERT_EQ(c.cdsUnidade.contaRegistros(), 3);
    EXPECT_EQ(c.cdsUnidade[QStringLiteral("CODLO")].texto(), QStringLiteral("010101"));
    // a refused mark is cleared, with the message
    EXPECT_FALSE(c.EditaMarca(0, QStringLiteral("101")));
    EXPECT_EQ(c.marca(0), QString());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Selecione o nº correspondente da lista acima.")});
    EXPECT_TRUE(c.EditaMarca(1, QStringLiteral("99")));
    EXPECT_EQ(c.marca(1), QStringLiteral("99"));
}

// One edit sets a mark and one clears it; BtnOkClick stores both together, leaves 090101 untouched
// and clears the pending count.
TEST_F(UnidadeTeste, GravaTudoEOArquivoUocLeOQueFoiGravado) {
    c.FormShow();
    EXPECT_TRUE(c.EditaMarca(1, QStringLiteral("3")));  // 020201
    c.TeclaDelete(2);                                      // 020301 loses its fund
    EXPECT_EQ(c.pendentes(), 2);
    ASSERT_TRUE(c.BtnOkClick());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_FALSE(c.temPendentes());
    EXPECT_EQ(marcasNoBanco(), QStringList({"010101=1", "020201=3", "020301=", "090101=1"}));

    // reopened, the window shows what was stored
    ControladorUnidade outra(dm, mensagens);
    outra.FormShow();
    EXPECT_EQ(outra.marca(1), QStringLiteral("3"));
    EXPECT_EQ(outra.marca(2), QString());

    // Only the two power-02 units appear: 020201 carries its new mark 3, and the cleared 020301
    // has a single space there. The literal is split after \xDA so the hex escape does not take in
    // the letters D and E.
    InstrPlan_UOC(g);
    EXPECT_EQ(arquivo("UOC.CSV"), Linhas({
                                      "02;02001;03;GABINETE DO PREFEITO;2;",
                                      "02;03001; ;FUNDO MUNICIPAL DE SA\xDA" "DE;2;",
                                  }));
}

// A trigger refuses any update of 020301, so the save fails as a whole: 010101's valid edit is not
// stored either, and both edits stay pending in the controller for another try.
TEST_F(UnidadeTeste, UmaLinhaRecusadaDesfazTudoEMantemAsAlteracoes) {
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_FUNDO 'FUNDO FECHADO PARA ALTERACAO'^\n"
        "CREATE TRIGGER TABUNIDADE_RECUSA FOR TABUNIDADE BEFORE UPDATE AS BEGIN\n"
        "  IF (NEW.CODLO = '020301') THEN EXCEPTION E_FUNDO;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    c.FormShow();
    EXPECT_TRUE(c.EditaMarca(0, QStringLiteral("4")));  // 010101: would pass
    EXPECT_TRUE(c.EditaMarca(2, QStringLiteral("0")));  // 020301: refused by the trigger
    EXPECT_FALSE(c.BtnOkClick());
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
    // An error message starting "Ocorreram Problemas...\r" and carrying the trigger's exception
    // text.
    EXPECT_TRUE(mensagens.registros[0].texto.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
    EXPECT_TRUE(mensagens.registros[0].texto.contains(QStringLiteral("FUNDO FECHADO PARA ALTERACAO")));
    EXPECT_FALSE(mensagens.textos().contains(QStringLiteral("Alteração Salva Com Sucesso!")));
    // nothing stored, nothing lost
    EXPECT_EQ(marcasNoBanco(), QStringList({"010101=1", "020201=", "020301=2", "090101=1"}));
    EXPECT_EQ(c.pendentes(), 2);
    EXPECT_EQ(c.marca(0), QStringLiteral("4"));
    EXPECT_EQ(c.marca(2), QStringLiteral("0"));
}

// Clicking a column title sorts ascending, and clicking it again reverses the order. Another
// column starts ascending again, and FormShow reloads in the query's CODLO order.
TEST_F(UnidadeTeste, TituloOrdenaEAlternaEReabrirVoltaAOrdemDaConsulta) {
    c.FormShow();
    // Walks from primeiro to the end, leaving the cursor past the last row.
    auto nomes = [this] {
        QStringList r;
        for (c.cdsUnidade.primeiro(); !c.cdsUnidade.fim(); c.cdsUnidade.proximo())
            r << c.cdsUnidade[QStringLiteral("CODLO")].texto();
        return r;
    };
    EXPECT_EQ(nomes(), QStringList({"010101", "020201", "020301"}));
    c.OrdenaGrade(QStringLiteral("NOME"));
    EXPECT_EQ(nomes(), QStringList({"010101", "020301", "020201"}));  // CÂMARA, FUNDO, GABINETE
    c.OrdenaGrade(QStringLiteral("NOME"));
    EXPECT_EQ(nomes(), QStringList({"020201", "020301", "010101"}));
    c.OrdenaGrade(QStringLiteral("CODLO"));
    EXPECT_EQ(nomes(), QStringList({"010101", "020201", "020301"}));
    c.OrdenaGrade(QStringLiteral("CODLO"));
    EXPECT_EQ(nomes(), QStringList({"020301", "020201", "010101"}));
    c.FormShow();
    EXPECT_EQ(nomes(), QStringList({"010101", "020201", "020301"}));
}

}  // namespace

namespace {

// A CADCLI row marks the database locked by a named user with a message, and a trigger refuses
// every update. The save fails with one error naming that user and message before the server's own
// text after "Erro:", and the edit stays pending.
TEST_F(UnidadeTeste, BancoBloqueadoMostraQuemBloqueou) {
    insere({"INSERT INTO CADCLI (CODIGO, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (1, '2025', 'S', 'SUPORTE', 'FECHAMENTO DO MÊS')"});
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_BLOQ 'Operação não permitida, banco de dados bloqueado!'^\n"
        "CREATE TRIGGER TABUNIDADE_BLOQ FOR TABUNIDADE BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQ; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    c.FormShow();
    c.EditaMarca(0, QStringLiteral("2"));
    EXPECT_FALSE(c.BtnOkClick());
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(mensagens.registros[0].texto.startsWith(
        QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                       "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: SUPORTE\r"
                       "Mensagem do usuário: FECHAMENTO DO MÊS\r\rErro:")))
        << mensagens.registros[0].texto.toStdString();
    EXPECT_EQ(c.pendentes(), 1);
}

}  // namespace
