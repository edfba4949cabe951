/*
 * Checks how TrataErro turns a database error text into messages on a MensageiroGravador. It
 * covers the fixed text that each recognised pattern gets and shows that matching ignores case
 * only for a–z. Several patterns in one text give several messages, with deadlock before foreign
 * key, foreign key before primary key, and a recognised message before a generic one. A deadlock
 * also asks for shutdown. A probe stands in for the lock lookup that runs on a blocked-database
 * text; the tests count its calls and make it throw, to show that a failure ends in the generic
 * message. ExtraiTrecho is checked on its own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "foundation/Erros.h"
#include "foundation/TrataErros.h"

// Makes gtest show QString values as quoted text in failure output, so mismatched messages can be
// read.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Expected texts, compared whole: they use \r as the line break, and most end where the handler
// appends an excerpt or the original error text.
const QString kFk = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kPk = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString kDeadlock = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
    "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r");
const QString kAnulado = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
    "anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString kObrigatorio =
    QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString kColuna = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\r"
    "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:");
const QString kGenerico = QStringLiteral("Ocorreram Problemas...\r");
// Shown alone, or followed by a size sentence when the error text carries the expected and actual
// lengths.
const QString kTruncado = QStringLiteral(
    "Atenção!!! \r\rValor maior do que o campo do Banco de Dados comporta...\rA Operação será cancelada.");

// A lock probe that records its calls and can fail.
struct Sonda {
    int chamadas = 0;
    QString recebido;
    bool falha = false;
    // Must point to a recorder before the probe runs; SetUp wires it to the fixture's msgs, so the
    // probe's message lands among the ones the test checks.
    Mensageiro* mensagens = nullptr;

    // The returned function captures this, so it can only be called while this Sonda lives; with
    // falha set it throws before showing anything.
    std::function<void(const QString&)> funcao() {
        return [this](const QString& texto) {
            ++chamadas;
            recebido = texto;
            if (falha) throw ErroBanco("unavailable database");
            mensagens->mostra("Atenção", "Banco bloqueado por FULANO", Icone::Aviso);
        };
    }
};

class TrataErroTest : public ::testing::Test {
protected:
    void SetUp() override { sonda.mensagens = &msgs; }
    // Runs TrataErro with the fixture's recorder and a fresh probe function on every call.
    bool trata(const QString& texto) { return TrataErro(texto, msgs, sonda.funcao()); }

    MensageiroGravador msgs;
    Sonda sonda;
};

// The excerpt starts at FK_X and runs through the next quote, so "\nFK_X\"" follows the fixed
// text. No probe call and no shutdown.
TEST_F(TrataErroTest, ChaveEstrangeira) {
    const QString texto = QStringLiteral(
        "violation of FOREIGN KEY constraint \"FK_X\" on table \"RESPONSAVEL\"\nForeign key reference target "
        "does not exist");
    EXPECT_TRUE(trata(texto));
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_EQ(msgs.registros[0].titulo, "Erro");
    EXPECT_EQ(msgs.registros[0].icone, Icone::Erro);
    EXPECT_EQ(msgs.registros[0].texto, kFk + "\nFK_X\"");
    EXPECT_FALSE(msgs.encerramentoPedido());
    EXPECT_EQ(sonda.chamadas, 0);
}

// The foreign-key message comes first although the primary-key pattern is earlier in the text; the
// primary-key message appends the whole error text uppercased.
TEST_F(TrataErroTest, ChavePrimariaEEstrangeiraMostramDuasMensagens) {
    const QString texto = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"pk_conta\" on table "
                                         "\"conta\" referenced by fk_conta_x");
    trata(texto);
    ASSERT_EQ(msgs.registros.size(), 2);
    // no quote after the foreign key: the excerpt runs to the end
    EXPECT_EQ(msgs.registros[0].texto, kFk + "\nfk_conta_x");
    EXPECT_EQ(msgs.registros[1].texto,
              kPk + "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_CONTA\" ON TABLE \"CONTA\" REFERENCED BY "
                    "FK_CONTA_X");
}

// Only a–z are uppercased: ç and ã stay lowercase while the plain o becomes O.
TEST_F(TrataErroTest, IndiceUnicoEmCapitaisSoDeAaZ) {
    trata(QStringLiteral("attempt to store duplicate value in unique index \"ação\""));
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_EQ(msgs.registros[0].texto,
              kPk + QStringLiteral("ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"AçãO\""));
}

// Unlike the other messages, this one uses the Atenção title and the warning icon, appends the
// full error text and requests shutdown; TrataErro still returns true.
TEST_F(TrataErroTest, DeadlockEncerraOPrograma) {
    const QString texto = QStringLiteral("lock conflict on no wait transaction\nDeadLock\nupdate conflicts");
    EXPECT_TRUE(trata(texto));
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.registros[0].icone, Icone::Aviso);
    EXPECT_EQ(msgs.registros[0].texto, kDeadlock + texto);
    EXPECT_TRUE(msgs.encerramentoPedido());
}

// The deadlock message comes first, and the foreign-key excerpt still follows as a second message.
TEST_F(TrataErroTest, DeadlockNaoImpedeAsOutrasLinhas) {
    trata(QStringLiteral("deadlock on \"FK_A\""));
    ASSERT_EQ(msgs.registros.size(), 2);
    EXPECT_EQ(msgs.registros[1].texto, kFk + "\nFK_A\"");
    EXPECT_TRUE(msgs.encerramentoPedido());
}

// Each error matches exactly one case. VALOR_MENOR_ANULADO matches in any letter case. The
// truncation with lengths 10 and 12 gets the size sentence, and the one without lengths gets none.
// An unmatched text gets the generic message plus itself, and an empty one gets the generic
// message alone. "fk-1 pk 1" shows that bare fk or pk fragments do not match.
TEST_F(TrataErroTest, MensagensFixas) {
    const struct {
        const char* erro;
        QString esperado;
    } casos[] = {
        {"exception VALOR_MENOR_ANULADO \"x\" at trigger", kAnulado + "\nVALOR_MENOR_ANULADO \""},
        {"Valor_Menor_Anulado", kAnulado + "\nValor_Menor_Anulado"},
        {"validation error for column \"NOME\", value \"*** null ***\"... must have a value", kObrigatorio},
        {"Dynamic SQL Error\nColumn unknown\nNOVACOLUNA", kColuna + "DYNAMIC SQL ERROR\nCOLUMN UNKNOWN\nNOVACOLUNA"},
        {"Dynamic SQL Error\n-SQL error code = -303\n-arithmetic exception, numeric overflow, or string truncation\n"
         "-string right truncation\n-expected length 10, actual 12",
         kTruncado + "\r\rTamanho máximo: 10 caracteres; informado: 12."},
        {"arithmetic exception, numeric overflow, or string truncation\n-String Right Truncation", kTruncado},
        {"connection lost", kGenerico + "connection lost"},
        {"", kGenerico},
        {"fk-1 pk 1", kGenerico + "fk-1 pk 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.erro);
        MensageiroGravador m;
        // A separate recorder per case keeps counts from carrying over; the shared probe is
        // checked after the loop for zero calls.
        EXPECT_TRUE(TrataErro(QString::fromUtf8(c.erro), m, sonda.funcao()));
        ASSERT_EQ(m.registros.size(), 1);
        EXPECT_EQ(m.registros[0].titulo, "Erro");
        EXPECT_EQ(m.registros[0].icone, Icone::Erro);
        EXPECT_EQ(m.registros[0].texto, c.esperado);
        EXPECT_FALSE(m.encerramentoPedido());
    }
    EXPECT_EQ(sonda.chamadas, 0);
}

// A blocked-database text goes to the probe unchanged, and only the probe's message is shown. The
// second text shows that a prefix does not stop the match, and that lowercase accented letters
// match because folding leaves them as they are.
TEST_F(TrataErroTest, BancoBloqueadoConsultaQuemBloqueou) {
    for (const char* texto : {"Operação não permitida, banco de dados bloqueado!",
                              "exception 1\nOPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!",
                              "Falha catastrófica"}) {
        SCOPED_TRACE(texto);
        // The fixture is shared across the loop, so the records and the call count are reset for
        // each text.
        msgs.registros.clear();
        sonda.chamadas = 0;
        trata(QString::fromUtf8(texto));
        EXPECT_EQ(sonda.chamadas, 1);
        EXPECT_EQ(sonda.recebido, QString::fromUtf8(texto));
        ASSERT_EQ(msgs.registros.size(), 1);
        EXPECT_EQ(msgs.registros[0].texto, "Banco bloqueado por FULANO");
    }
}

TEST_F(TrataErroTest, LetrasAcentuadasMaiusculasNaoCasam) {
    // only a-z are folded, so capital Ç and Ã do not match the pattern
    trata(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"));
    EXPECT_EQ(sonda.chamadas, 0);
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_TRUE(msgs.registros[0].texto.startsWith(kGenerico));
}

// A probe that throws ErroBanco is still counted once, and its message is replaced by the generic
// one plus the error text.
TEST_F(TrataErroTest, FalhaDaSondaMostraMensagemGenerica) {
    sonda.falha = true;
    const QString texto = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    EXPECT_TRUE(trata(texto));
    EXPECT_EQ(sonda.chamadas, 1);
    ASSERT_EQ(msgs.registros.size(), 1);
    EXPECT_EQ(msgs.registros[0].texto, kGenerico + texto);

    // a failed probe also adds the generic text after a recognised row
    msgs.registros.clear();
    trata(QStringLiteral("\"FK_B\" falha catastrófica"));
    ASSERT_EQ(msgs.registros.size(), 2);
    EXPECT_EQ(msgs.registros[0].texto, kFk + "\nFK_B\"");
    EXPECT_EQ(msgs.registros[1].texto, kGenerico + QStringLiteral("\"FK_B\" falha catastrófica"));
}

// An exception of any type from the probe, or an empty function, still yields the generic message,
// and nothing escapes TrataErro.
TEST_F(TrataErroTest, NadaEscapaDaSonda) {
    const QString texto = QStringLiteral("Falha catastrófica");
    const std::function<void(const QString&)> sondas[] = {
        [](const QString&) { throw std::runtime_error("x"); },
        [](const QString&) { throw 42; },
        {},  // no probe at all
    };
    for (const auto& s : sondas) {
        MensageiroGravador m;
        EXPECT_NO_THROW(EXPECT_TRUE(TrataErro(texto, m, s)));
        ASSERT_EQ(m.registros.size(), 1);
        EXPECT_EQ(m.registros[0].texto, kGenerico + texto);
    }
}

// The result is "\n" plus the text from inicio through the first quote at or after inicio, or to
// the end if there is none. In the first case, index 5 is F and the next quote is at 9, giving
// "\nFK_X\"". A start at the end of the text, or an empty text, gives "\n" alone.
TEST(ExtraiTrecho, Tabela) {
    const struct {
        int inicio;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {5, "abc \"FK_X\" on \"T\"", "\nFK_X\""},
        {0, "FK_X sem aspas", "\nFK_X sem aspas"},
        {2, "ab\"cd\"", "\n\""},
        {4, "abcd", "\n"},
        {0, "", "\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ExtraiTrecho(c.inicio, QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
    }
}

}  // namespace
