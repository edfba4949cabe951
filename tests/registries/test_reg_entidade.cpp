// Entity registry and the browse/edit rule every registry window follows.
#include <gtest/gtest.h>

#include "BaseTeste.h"
#include "foundation/DM.h"
#include "registries/core/ControladorEntidade.h"
#include "registries/core/ModoFormulario.h"

namespace {

// Checks two things. First, the browse/edit rules ModoConsulta and ModoEdicao give: for a
// control's type, Tag and name, whether it is touched, enabled, coloured or cleared. Second, how
// ControladorEntidade browses the entities in code order and edits one of them together with the
// single CADCLI row. EntidadeTeste seeds a test installation and records every dialog through
// MensageiroGravador, so tests check both the messages shown and the rows left in the database.
// Typing takes effect only between BtnAlterarClick and BtnConfirmaClick or BtnFecharClick.
TEST(ModoFormulario, CadaTipoDeControleNosDoisModos) {
    using T = TipoControle;
    using C = CorControle;
    // Colours are nullopt where the mode sets none; limpa is the same in both modes.
    struct Caso {
        T tipo;
        int tag;
        const char* nome;
        bool consulta, edicao;                 // enabled
        std::optional<C> corConsulta, corEdicao;
        bool limpa;
    };
    // Data-bound and plain fields are off and grey when browsing, on and white when editing; plain
    // edits and memos are also cleared. Grids go the other way, on and beige when browsing, and
    // Tag 2 flips both; Tag 55 keeps the browse switch but takes Tag 2's colours. Bit buttons
    // named OK or cancel, in any case, work only while editing and the others only while browsing;
    // Tag 2 turns either round.
    const Caso casos[] = {
        {T::EditDados, 0, "DBEdit1", false, true, C::Cinza, C::Branco, false},
        {T::ComboDados, 0, "DBCombo", false, true, C::Cinza, C::Branco, false},
        {T::DataCalendario, 0, "DtIni", false, true, C::Cinza, C::Branco, false},
        {T::NumeroCalc, 0, "Perc", false, true, C::Cinza, C::Branco, false},
        {T::Edit, 0, "EdPesquisa", false, true, C::Cinza, C::Branco, true},
        {T::Memo, 0, "Memo1", false, true, C::Cinza, C::Branco, true},
        {T::CaixaMarcacao, 0, "Chk", false, true, std::nullopt, std::nullopt, false},
        {T::BotaoRapido, 0, "spNext", false, true, std::nullopt, std::nullopt, false},
        {T::Grade, 0, "DBGrid1", true, false, C::Bege, C::Face, false},
        {T::Grade, 2, "DBGrid2", false, true, C::Face, C::Bege, false},
        {T::Grade, 55, "DBGrid3", true, false, C::Face, C::Bege, false},
        {T::BotaoBit, 0, "BTNOk", false, true, std::nullopt, std::nullopt, false},
        {T::BotaoBit, 0, "btncancel", false, true, std::nullopt, std::nullopt, false},
        {T::BotaoBit, 2, "BTNOK", true, false, std::nullopt, std::nullopt, false},
        {T::BotaoBit, 0, "BitAlterar", true, false, std::nullopt, std::nullopt, false},
        {T::BotaoBit, 2, "BitSalvar", false, true, std::nullopt, std::nullopt, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const EstadoControle a = ModoConsulta(c.tipo, c.tag, QString::fromLatin1(c.nome));
        const EstadoControle b = ModoEdicao(c.tipo, c.tag, QString::fromLatin1(c.nome));
        // tocado says the rule applied at all; every listed control must be handled in both modes.
        EXPECT_TRUE(a.tocado && b.tocado);
        EXPECT_EQ(a.habilitado, c.consulta);
        EXPECT_EQ(b.habilitado, c.edicao);
        EXPECT_EQ(a.cor, c.corConsulta);
        EXPECT_EQ(b.cor, c.corEdicao);
        EXPECT_EQ(a.limpa, c.limpa);
        EXPECT_EQ(b.limpa, c.limpa);
    }
    // left alone: a memo with Tag 99 always, a grid with Tag 77 when editing
    EXPECT_FALSE(ModoConsulta(T::Memo, 99, {}).tocado);
    EXPECT_FALSE(ModoEdicao(T::Memo, 99, {}).tocado);
    // Tag 77 exempts a grid only when editing: browsing still switches it on.
    EXPECT_TRUE(ModoConsulta(T::Grade, 77, {}).habilitado);
    EXPECT_FALSE(ModoEdicao(T::Grade, 77, {}).tocado);
    // a plain combo loses its selection when browsing only
    EXPECT_TRUE(ModoConsulta(T::Combo, 0, {}).limpaSelecao);
    EXPECT_FALSE(ModoEdicao(T::Combo, 0, {}).limpaSelecao);
    EXPECT_EQ(CorRgb(CorControle::Cinza), 0xE8E8E8u);
    EXPECT_EQ(CorRgb(CorControle::Bege), 0xEFEFE6u);
}

class EntidadeTeste : public ::testing::Test {
protected:
    // Entities go in as 3, 1, 2 so the window's ordering by code is what the first test sees.
    // HABITANTES lives in the single CADCLI row, so every entity shows 7012.
    void SetUp() override {
        inst.executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, EMPRESA, HABITANTES) VALUES (1, '2025', 1, 7012)"));
        inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, ENDERECO) VALUES (3, 'SAAE', '20.541.002/0001-03', 'RUA B')"));
        inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, PERC_MG) VALUES (1, 'PREFEITURA', 'PRAÇA A', 10)"));
        inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')"));
    }
    void TearDown() override { inst.desconecta(); }
    // Returns <nada> when the query finds no row, so a missing row is not mistaken for an empty
    // value.
    QString noBanco(const QString& sql) {
        Tabela t;
        inst.consulta(sql, t);
        return t.vazia() ? QStringLiteral("<nada>") : t.campo(0).texto();
    }

    InstalacaoTeste inst{2025};
    MensageiroGravador msgs;
    // Members are built in declaration order, so msgs exists before dm takes it and dm before the
    // controller; reordering these lines would hand out unbuilt objects.
    DM dm{msgs};
    ControladorEntidade c{dm, msgs};
};

TEST_F(EntidadeTeste, AbreEmConsultaNaOrdemDoCodigo) {
    c.FormShow();
    EXPECT_FALSE(c.edicao);
    EXPECT_FALSE(c.confirmarHabilitado);
    EXPECT_TRUE(c.fecharHabilitado);
    QStringList codigos;
    for (Tabela& t = c.entidades(); !t.fim(); t.proximo()) codigos << t[QStringLiteral("EMPRESA")].texto();
    EXPECT_EQ(codigos, QStringList({"1", "2", "3"}));
    // vaiPara counts grid positions from 0, so 2 is the third entity, code 3.
    ASSERT_TRUE(c.vaiPara(2));
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("SAAE"));
    EXPECT_EQ(c.texto(QStringLiteral("HABITANTES")), QStringLiteral("7012"));
    // nothing is typed in browse mode
    c.defineTexto(QStringLiteral("ENDERECO"), QStringLiteral("X"));
    EXPECT_EQ(c.texto(QStringLiteral("ENDERECO")), QStringLiteral("RUA B"));
}

// Position 1 is entity 2. NOME is read-only and stays CÂMARA, 12,5 is stored as 12.50 and
// UF_GESTOR is upper-cased. 12a is refused and 8100 replaces 7012 in CADCLI, while entity 1 is
// left alone. A second controller on the same DM reads the values back, with PERC_MG in its comma
// form again.
TEST_F(EntidadeTeste, AlterarGravarReabrirVerOValor) {
    c.FormShow();
    c.vaiPara(1);
    c.BtnAlterarClick();
    EXPECT_TRUE(c.edicao);
    EXPECT_TRUE(c.confirmarHabilitado);
    EXPECT_EQ(c.legendaFechar, QStringLiteral("Cancelar"));
    EXPECT_EQ(c.foco, QStringLiteral("ENDERECO"));  // the first field of the tab that takes typing
    EXPECT_FALSE(c.vaiPara(0));  // the grid stays put while editing
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("read-only"));
    c.defineTexto(QStringLiteral("ENDERECO"), QStringLiteral("RUA D'ÁGUA, 10"));
    c.defineTexto(QStringLiteral("PERC_MG"), QStringLiteral("12,5"));
    c.defineTexto(QStringLiteral("UF_GESTOR"), QStringLiteral("mg"));
    c.defineTexto(QStringLiteral("HABITANTES"), QStringLiteral("12a"));  // refused: digits only
    c.defineTexto(QStringLiteral("HABITANTES"), QStringLiteral("8100"));
    c.defineTexto(QStringLiteral("CONTEMPLA_MG"), QStringLiteral("1-SIM"));
    ASSERT_TRUE(c.BtnConfirmaClick());
    EXPECT_TRUE(msgs.registros.isEmpty());
    EXPECT_FALSE(c.edicao);
    EXPECT_EQ(c.legendaFechar, QStringLiteral("Fechar"));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT ENDERECO || '|' || PERC_MG || '|' || UF_GESTOR || '|' || NOME || '|' || "
                                     "CONTEMPLA_MG FROM TABEMPRESA WHERE EMPRESA = 2")),
              QStringLiteral("RUA D'ÁGUA, 10|12.50|MG|CÂMARA|1-SIM"));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("8100"));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT ENDERECO FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("PRAÇA A"));

    ControladorEntidade outra(dm, msgs);
    outra.FormShow();
    outra.vaiPara(1);
    EXPECT_EQ(outra.texto(QStringLiteral("ENDERECO")), QStringLiteral("RUA D'ÁGUA, 10"));
    EXPECT_EQ(outra.texto(QStringLiteral("PERC_MG")), QStringLiteral("12,5"));
    EXPECT_EQ(outra.texto(QStringLiteral("HABITANTES")), QStringLiteral("8100"));
}

// Cancelling restores the values held before BtnAlterarClick, on screen and in the database;
// BtnFecharClick returns false while it cancels and true once it closes.
TEST_F(EntidadeTeste, CancelarDeixaTudoComoEstava) {
    c.FormShow();
    c.BtnAlterarClick();
    c.defineTexto(QStringLiteral("ENDERECO"), QStringLiteral("OUTRA"));
    c.defineTexto(QStringLiteral("HABITANTES"), QStringLiteral("1"));
    EXPECT_FALSE(c.BtnFecharClick());  // edit mode: cancels, the window stays
    EXPECT_FALSE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("ENDERECO")), QStringLiteral("PRAÇA A"));
    EXPECT_EQ(c.texto(QStringLiteral("HABITANTES")), QStringLiteral("7012"));
    EXPECT_EQ(noBanco(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("7012"));
    EXPECT_TRUE(c.BtnFecharClick());  // browse mode: closes
}

// A trigger refuses every CADCLI update. The save must show the server's text and then the generic
// error, stay in edit mode with the typed values, and roll back the TABEMPRESA update made in the
// same save.
TEST_F(EntidadeTeste, GravacaoRecusadaDesfazAsDuasTabelasEMantemAEdicao) {
    inst.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_CLI 'CADASTRO DO CLIENTE BLOQUEADO'^\n"
        "CREATE TRIGGER CADCLI_RECUSA FOR CADCLI BEFORE UPDATE AS BEGIN EXCEPTION E_CLI; END^\n"
        "SET TERM ; ^\n"));
    inst.desconecta();
    c.FormShow();
    c.BtnAlterarClick();
    c.defineTexto(QStringLiteral("ENDERECO"), QStringLiteral("NOVA"));
    c.defineTexto(QStringLiteral("HABITANTES"), QStringLiteral("9"));
    EXPECT_FALSE(c.BtnConfirmaClick());
    ASSERT_EQ(msgs.registros.size(), 2);
    EXPECT_TRUE(msgs.registros[0].texto.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
    EXPECT_TRUE(msgs.registros[0].texto.contains(QStringLiteral("CADASTRO DO CLIENTE BLOQUEADO")));
    EXPECT_EQ(msgs.registros[1].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(msgs.registros[1].texto, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(msgs.registros[1].icone, Icone::Erro);
    EXPECT_TRUE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("ENDERECO")), QStringLiteral("NOVA"));
    // the entity row went back with the client row
    EXPECT_EQ(noBanco(QStringLiteral("SELECT ENDERECO FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("PRAÇA A"));
    EXPECT_FALSE(dm.Conexao_.emTransacao());
}

// A text longer than its column is named, with its tab, before anything is
// written, and takes the focus; the postcode and the telephones keep their
// digits only.
TEST_F(EntidadeTeste, ValorMaiorQueOCampoNomeadoAntesDeGravar) {
    c.FormShow();
    // Each case starts on tab 2 so the check can be seen moving to the field's tab (0 or 5). The
    // value is that many '7's, longer than the column, and Fechar cancels before the next case.
    const struct {
        const char* campo;
        int tamanho;
        const char* mensagem;
        int aba;
    } casos[] = {
        {"BAIRRO", 176, "O campo \"Bairro\" da aba \"Dados Entidade\" aceita no máximo 40 caracteres; o valor informado tem 176.", 0},
        {"MATR_ORDENA", 60, "O campo \"Matricula\" da aba \"Autorizador de Despesa\" aceita no máximo 20 caracteres; o valor "
                            "informado tem 60.", 5},
        {"CODAUDESP", 6, "O campo \"Código do Órgäo informado no Portal SICOM\" da aba \"Dados Entidade\" aceita no máximo 5 "
                         "caracteres; o valor informado tem 6.", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        msgs.registros.clear();
        c.aba = 2;
        c.BtnAlterarClick();
        c.defineTexto(QStringLiteral("ENDERECO"), QStringLiteral("RUA NOVA"));
        c.defineTexto(QString::fromLatin1(caso.campo), QString(caso.tamanho, QLatin1Char('7')));
        EXPECT_FALSE(c.BtnConfirmaClick());
        ASSERT_EQ(msgs.registros.size(), 1);
        EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.registros[0].icone, Icone::Aviso);
        EXPECT_EQ(msgs.registros[0].texto, QString::fromUtf8(caso.mensagem) + QStringLiteral("\r\rCorrija o valor e grave novamente."));
        EXPECT_EQ(c.foco, QString::fromLatin1(caso.campo));
        EXPECT_EQ(c.aba, caso.aba);
        EXPECT_TRUE(c.edicao);
        EXPECT_EQ(noBanco(QStringLiteral("SELECT ENDERECO FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("PRAÇA A"));
        EXPECT_FALSE(c.BtnFecharClick());
    }

    const struct {
        const char* campo;
        const char* digitado;
        const char* guardado;
    } digitos[] = {
        {"CEP", "ABC38540-000", "38540000"},
        {"CEP", "38.540-000 9", "38540000"},
        {"CEP_CONT", "cep 38540-001", "38540001"},
        {"FONE", "(34) 3671-2345", "3436712345"},
        {"FAX", "fax", ""},
        {"FONE_GESTOR", "+55 34 99999-0000", "5534999990000"},
    };
    // Phone and postcode fields keep only digits and no more than the column holds. 38.540-000 9
    // has nine digits and is cut to the eight CEP holds; "fax" has none and is saved as NULL,
    // which COALESCE shows as -.
    c.BtnAlterarClick();
    for (const auto& d : digitos) {
        c.defineTexto(QString::fromLatin1(d.campo), QString::fromLatin1(d.digitado));
        EXPECT_EQ(c.texto(QString::fromLatin1(d.campo)), QString::fromLatin1(d.guardado)) << d.digitado;
    }
    msgs.registros.clear();
    ASSERT_TRUE(c.BtnConfirmaClick());
    EXPECT_TRUE(msgs.registros.isEmpty());
    EXPECT_EQ(noBanco(QStringLiteral("SELECT CEP || '|' || CEP_CONT || '|' || FONE || '|' || COALESCE(FAX, '-') || '|' || FONE_GESTOR "
                                     "FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("38540000|38540001|3436712345|-|5534999990000"));
    EXPECT_EQ(c.Largura(QStringLiteral("CEP")), 8);
    EXPECT_EQ(c.Largura(QStringLiteral("BAIRRO_TESOU")), 40);
    EXPECT_EQ(c.Largura(QStringLiteral("HABITANTES")), 9);
}

// A column narrower in the database than when the window read it: the
// database refuses, and the message names the field in Portuguese instead
// of the server's text; the edit stays.
TEST_F(EntidadeTeste, ValorRecusadoPeloBancoNomeiaOCampo) {
    // FormShow runs before the ALTER, so the window still holds the old width of BAIRRO and its
    // own check passes. The 17-character JARDIM DAS FLORES then fails in the database, and that
    // refusal becomes the same named message with the new maximum of 10.
    c.FormShow();
    inst.conexao().executaScript(QStringLiteral("ALTER TABLE TABEMPRESA DROP BAIRRO;\n"
                                                "ALTER TABLE TABEMPRESA ADD BAIRRO VARCHAR(10);\n"));
    inst.desconecta();
    c.BtnAlterarClick();
    c.defineTexto(QStringLiteral("BAIRRO"), QStringLiteral("JARDIM DAS FLORES"));
    EXPECT_FALSE(c.BtnConfirmaClick());
    EXPECT_EQ(msgs.textos(), QStringList({QStringLiteral("O campo \"Bairro\" da aba \"Dados Entidade\" aceita no máximo 10 "
                                                         "caracteres; o valor informado tem 17.\r\rCorrija o valor e grave novamente."),
                                          QStringLiteral("Erro ao Gravar o Registro!")}));
    EXPECT_EQ(c.foco, QStringLiteral("BAIRRO"));
    EXPECT_TRUE(c.edicao);
    EXPECT_FALSE(dm.Conexao_.emTransacao());
}

// SaiCpf returns true for a valid or blank CPF; otherwise it warns, moves the focus and keeps the
// value. 529.982.247-25 passes, while 726, 724 and 700 change only the check digits.
// 111.111.111-11 is refused although its check digits add up, because all its digits are equal.
TEST_F(EntidadeTeste, CpfConferidoAoSairDoCampo) {
    c.FormShow();
    c.BtnAlterarClick();
    const struct {
        const char* campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"CPF_AUTORID", "52998224726", "Campo CPF DA AUTORIDADE Inválido!"},
        {"CPF_CONT", "52998224724", "Campo CPF DO CONTADOR Inválido!"},
        {"CPF_TESOU", "123", "Campo CPF DO TESOUREIRO Inválido!"},
        {"CPF_ORDENA", "111.111.111-11", "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
        {"CPF_FINAN", "52998224700", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
        {"CPF_CONT", "529.982.247-25", nullptr},
        {"CPF_CONT", "   ", nullptr},
        {"CPF_GESTOR", "123", nullptr},  // the manager's CPF is not checked here
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        msgs.registros.clear();
        // Cleared so the focus check sees only what this call set.
        c.foco.clear();
        c.defineTexto(QString::fromLatin1(caso.campo), QString::fromLatin1(caso.valor));
        EXPECT_EQ(c.SaiCpf(QString::fromLatin1(caso.campo)), caso.mensagem == nullptr);
        if (caso.mensagem) {
            ASSERT_EQ(msgs.registros.size(), 1);
            EXPECT_EQ(msgs.registros[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(msgs.registros[0].texto, QString::fromUtf8(caso.mensagem));
            EXPECT_EQ(msgs.registros[0].icone, Icone::Aviso);
            EXPECT_EQ(c.foco, QString::fromLatin1(caso.campo));
            // the value stays and can still be saved
            EXPECT_EQ(c.texto(QString::fromLatin1(caso.campo)), QString::fromLatin1(caso.valor));
        } else {
            EXPECT_TRUE(msgs.registros.isEmpty());
        }
    }
}

}  // namespace
