// Responsible persons: the initial fill, save and delete in one
// transaction each, searches with bound values, navigation, and the
// planning ORGAO file reading the manager saved here.
#include "GeracaoTeste.h"
#include "planning/Planejamento.h"
#include "registries/core/ControladorResponsavel.h"

namespace {

class ResponsavelTeste : public GeracaoTeste {
protected:
    // Only two entities, with no manager, accountant or treasurer names, so FormShow on this data
    // alone adds no person. Their CODAUDESP values '02' and '01' come back as the third column of
    // the ORGAO lines in the last test.
    void SetUp() override {
        insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '01')"});
    }
    // Four people keyed by the pair EMPRESA and CODIGO. Code 1 exists in both entities and codes 2
    // and 3 in one each, so the highest code is 3. Only 1/1 has a CPF. The doubled quote stores
    // ANA D'ÁGUA, which the searches set against PEDRO DÁGUA.
    void pessoas() {
        insere({"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 1, 'JOSÉ PEREIRA', '529.982.247-25', 'GESTOR')",
                "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 2, 'ANA D''ÁGUA', NULL, 'CONTADOR')",
                "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (2, 1, 'MARIA SOUZA', NULL, 'GESTOR')",
                "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (2, 3, 'PEDRO DÁGUA', NULL, 'TESOUREIRO')"});
    }
    // "EMPRESA/CODIGO NOME TIPO" of the table.
    QStringList tabela() {
        Tabela t;
        // Ordered by code before entity, so the four people of pessoas() read 1/1, 2/1, 1/2, 2/3.
        // Every comparison against this list depends on that order.
        instalacao.consulta(QStringLiteral("SELECT * FROM RESPONSAVEIS ORDER BY CODIGO, EMPRESA"), t);
        QStringList r;
        for (; !t.fim(); t.proximo())
            r << t[QStringLiteral("EMPRESA")].texto() + QLatin1Char('/') + t[QStringLiteral("CODIGO")].texto() + QLatin1Char(' ') +
                     t[QStringLiteral("NOME")].texto() + QLatin1Char(' ') + t[QStringLiteral("TIPO_RELAT")].texto();
        return r;
    }
    QStringList lista() {
        QStringList r;
        // A reference to the controller's own list, not a copy. primeiro() rewinds it because the
        // controller may leave its cursor on any row.
        Tabela& l = c.cdsLista;
        for (l.primeiro(); !l.fim(); l.proximo())
            r << l[QStringLiteral("EMPRESA")].texto() + QLatin1Char('/') + l[QStringLiteral("CODIGO")].texto();
        return r;
    }
    // Built on the fixture's dm and mensagens. Rows the test writes through dm are seen by the
    // controller, and messages the controller shows land in mensagens.
    ControladorResponsavel c{dm, mensagens};
};

TEST_F(ResponsavelTeste, PreenchimentoInicialPelaTabelaDeEntidades) {
    // Entity 1 gets a full manager and accountant. Entity 2 names a manager and an accountant, and
    // a treasurer made only of blanks, which must yield no row.
    insere({"UPDATE TABEMPRESA SET NOME_GESTOR = 'JOSÉ PEREIRA', CPF_GESTOR = '529.982.247-25', CARGO_GESTOR = 'PREFEITO', "
            "NOME_CONT = 'ANA LIMA', END_CONT = 'RUA DAS FLORES, 1234 - APTO 5', FONE_CONT = '(34) 3671-2345', "
            "CRC_CONT = 'MG-12345', UF_CRC_CONT = 'MG', UF_CONT = 'MG', INIMANDATO_CONTADOR = DATE '2025-01-01' WHERE EMPRESA = 1",
            "UPDATE TABEMPRESA SET NOME_GESTOR = 'MARIA SOUZA', NOME_CONT = 'PEDRO ALVES', NOME_TESOU = '   ' WHERE EMPRESA = 2"});
    c.FormShow();
    EXPECT_TRUE(mensagens.registros.isEmpty());
    // Codes run in one sequence across entities, with the accountant before the manager within
    // each entity: 1 and 2 for entity 1, then 3 and 4 for entity 2. The blank treasurer adds
    // nothing.
    EXPECT_EQ(tabela(), QStringList({"1/1 ANA LIMA CONTADOR", "1/2 JOSÉ PEREIRA GESTOR", "2/3 PEDRO ALVES CONTADOR",
                                     "2/4 MARIA SOUZA GESTOR"}));
    Tabela t;
    instalacao.consulta(QStringLiteral("SELECT * FROM RESPONSAVEIS WHERE CODIGO = 1"), t);
    EXPECT_EQ(t[QStringLiteral("NUMERO")].texto(), QStringLiteral("2345"));  // last 4 of the address digits
    EXPECT_EQ(t[QStringLiteral("DDDFONE")].texto(), QStringLiteral("34"));
    // From "(34) 3671-2345", the digits in parentheses become DDDFONE 34, and the rest, without
    // the hyphen, becomes FONE 36712345.
    EXPECT_EQ(t[QStringLiteral("FONE")].texto(), QStringLiteral("36712345"));
    EXPECT_EQ(t[QStringLiteral("CRC")].texto(), QStringLiteral("MG-12345"));
    // INIMANDATO_CONTADOR, stored as DATE '2025-01-01', reads back as dd/mm/yyyy. ATIVO is left
    // unset by the initial fill.
    EXPECT_EQ(t[QStringLiteral("DATA_INICIO")].texto(), QStringLiteral("01/01/2025"));
    EXPECT_TRUE(t[QStringLiteral("ATIVO")].nulo());
    EXPECT_EQ(c.status, QStringLiteral(".: 4 Registros encontrados."));

    // a table with rows is left alone
    ControladorResponsavel outra(dm, mensagens);
    // A second opening finds four rows and keeps them. Had it filled again, the table would hold
    // eight.
    outra.FormShow();
    EXPECT_EQ(tabela().size(), 4);
}

TEST_F(ResponsavelTeste, PreenchimentoQueFalhaNoMeioDeixaATabelaVaziaEOutraAberturaTentaDeNovo) {
    insere({"UPDATE TABEMPRESA SET NOME_GESTOR = 'JOSÉ PEREIRA', NOME_CONT = 'ANA LIMA' WHERE EMPRESA = 1",
            "UPDATE TABEMPRESA SET NOME_GESTOR = 'MARIA SOUZA' WHERE EMPRESA = 2"});
    // The trigger refuses every insert for entity 2. The fill therefore fails after entity 1's
    // rows were already sent, and none of them may survive.
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_CHEIA 'SEM ESPACO PARA RESPONSAVEIS'^\n"
        "CREATE TRIGGER RESP_RECUSA FOR RESPONSAVEIS BEFORE INSERT AS BEGIN\n"
        "  IF (NEW.EMPRESA = 2) THEN EXCEPTION E_CHEIA;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    c.FormShow();
    // Exactly one Erro message carrying the exception text, together with an empty table, shows
    // the fill runs as one unit and is undone on failure.
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(mensagens.registros[0].texto.contains(QStringLiteral("SEM ESPACO PARA RESPONSAVEIS")));
    EXPECT_EQ(tabela(), QStringList());
    EXPECT_EQ(c.status, QStringLiteral(".: 0 Registros encontrados."));

    // With the trigger gone, a new controller finds the table empty and fills again. The codes
    // start over at 1, so the failed try left nothing behind. Entity 2 now has no accountant, so
    // it gets only MARIA SOUZA, as code 3.
    dm.Executa(QStringLiteral("DROP TRIGGER RESP_RECUSA"));
    ControladorResponsavel outra(dm, mensagens);
    outra.FormShow();
    EXPECT_EQ(tabela(), QStringList({"1/1 ANA LIMA CONTADOR", "1/2 JOSÉ PEREIRA GESTOR", "2/3 MARIA SOUZA GESTOR"}));
}

TEST_F(ResponsavelTeste, ModoConsultaEEdicao) {
    pessoas();
    c.FormShow();
    EXPECT_FALSE(c.edicao);
    EXPECT_FALSE(c.paineisHabilitados);
    c.BitInsirirClick();
    EXPECT_TRUE(c.edicao);
    EXPECT_TRUE(c.paineisHabilitados);
    EXPECT_FALSE(c.codigoHabilitado);
    // The highest code in the table is 3, at 2/3. The offer is therefore 4, even though entity 1's
    // own highest code is 2.
    EXPECT_EQ(c.texto(QStringLiteral("CODIGO")), QStringLiteral("4"));  // one sequence for every entity
    EXPECT_EQ(c.foco, QStringLiteral("EMPRESA"));
    c.Navega(ControladorResponsavel::Movimento::Primeiro);  // no moving away from an edit
    EXPECT_TRUE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("CODIGO")), QStringLiteral("4"));
    // CRC is enabled only while the type is CONTADOR. Switching back to GESTOR turns it off again.
    c.defineTexto(QStringLiteral("TIPO_RELAT"), QStringLiteral("CONTADOR"));
    EXPECT_TRUE(c.crcHabilitado);
    c.defineTexto(QStringLiteral("TIPO_RELAT"), QStringLiteral("GESTOR"));
    EXPECT_FALSE(c.crcHabilitado);
    c.BTNCANCELClick();
    EXPECT_FALSE(c.edicao);
    EXPECT_FALSE(c.paineisHabilitados);
    // The insert began from a blank form, so after cancelling no person is loaded.
    EXPECT_FALSE(c.carregado);

    // from the list page "Alterar" opens the selected person first
    c.pagina = ControladorResponsavel::PaginaLista;
    // The list holds 1/1, 1/2, 2/1, 2/3, as NavegacaoPeloCodigoEOrdenacaoDaLista shows, so row 1
    // is 1/2 ANA D'ÁGUA.
    c.linhaLista = 1;
    c.BitAlterarClick();
    EXPECT_EQ(c.pagina, ControladorResponsavel::PaginaCadastro);
    EXPECT_TRUE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("ANA D'ÁGUA"));
    EXPECT_EQ(c.nomeEmpresa, QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_TRUE(c.crcHabilitado);
    // On a change the focus skips the key fields and lands on NOME.
    EXPECT_EQ(c.foco, QStringLiteral("NOME"));
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("OUTRO NOME"));
    // Cancelling brings back the stored name rather than keeping the typed one.
    c.BTNCANCELClick();
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("ANA D'ÁGUA"));
    EXPECT_FALSE(c.edicao);
    // typing in browse mode changes nothing
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("X"));
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("ANA D'ÁGUA"));
}

// The fields the court's files need, in the order of the form: the first
// one missing or wrong is named and takes the focus, for a new person and
// for a change alike.
TEST_F(ResponsavelTeste, ValidacoesAntesDeGravar) {
    pessoas();
    c.FormShow();
    // Each case fills the earlier fields correctly and spoils one, so the first failing check
    // shows the order: entity, then name, then CPF, then type.
    const struct {
        const char* empresa;
        const char* nome;
        const char* cpf;
        const char* tipo;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"  ", "", "", "", "Código da Empresa do Responsável precisa ser Informado!", "EMPRESA"},
        {"1", "", "", "GESTOR", "Nome do Responsável precisa ser Informado!", "NOME"},
        {"1", "   ", "52998224725", "GESTOR", "Nome do Responsável precisa ser Informado!", "NOME"},
        {"1", "ANA", "", "GESTOR", "CPF do Responsável precisa ser Informado!", "CPF"},
        {"1", "ANA", " .   .   -  ", "GESTOR", "CPF do Responsável precisa ser Informado!", "CPF"},
        {"1", "ANA", "529.982.247-26", "GESTOR", "CPF do Responsável Inválido!", "CPF"},
        {"1", "ANA", "111.111.111-11", "GESTOR", "CPF do Responsável Inválido!", "CPF"},
        {"1", "ANA", "52998224725", " ", "Tipo de Cargo necessário informar!", "TIPO_RELAT"},
    };
    // Blanks count as empty, and a CPF mask with no digits counts as missing. A CPF ending -26
    // fails its check digits where -25 passes. All-equal digits satisfy the check-digit arithmetic
    // yet are still refused.
    for (bool alteracao : {false, true}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.mensagem) + (alteracao ? " (alterar)" : " (inserir)"));
            mensagens.registros.clear();
            if (alteracao) {
                // Every change round starts from the first person, so each round edits the same
                // record.
                c.Navega(ControladorResponsavel::Movimento::Primeiro);
                c.BitAlterarClick();
            } else {
                c.BitInsirirClick();
            }
            c.defineTexto(QStringLiteral("EMPRESA"), QString::fromUtf8(caso.empresa));
            c.defineTexto(QStringLiteral("NOME"), QString::fromUtf8(caso.nome));
            c.defineTexto(QStringLiteral("CPF"), QString::fromUtf8(caso.cpf));
            c.defineTexto(QStringLiteral("TIPO_RELAT"), QString::fromUtf8(caso.tipo));
            // BTNOkClick reports refusal by returning false. The message uses the information
            // icon, and the edit stays open for correction.
            EXPECT_FALSE(c.BTNOkClick());
            EXPECT_EQ(mensagens.textos(), QStringList{QString::fromUtf8(caso.mensagem)});
            ASSERT_FALSE(mensagens.registros.isEmpty());
            EXPECT_EQ(mensagens.registros[0].icone, Icone::Informacao);
            EXPECT_EQ(c.foco, QString::fromLatin1(caso.foco));
            EXPECT_TRUE(c.edicao);
            // Cancelling ends the round, so the next case starts from browse mode.
            c.BTNCANCELClick();
        }
    }
    // Sixteen refused saves, eight inserts and eight changes, leave the four rows exactly as they
    // were.
    EXPECT_EQ(tabela(), QStringList({"1/1 JOSÉ PEREIRA GESTOR", "2/1 MARIA SOUZA GESTOR", "1/2 ANA D'ÁGUA CONTADOR",
                                     "2/3 PEDRO DÁGUA TESOUREIRO"}));

    // leaving the CPF box puts the mask on
    c.BitInsirirClick();
    c.defineTexto(QStringLiteral("CPF"), QStringLiteral("52998224725"));
    // Leaving the box formats eleven digits as 000.000.000-00.
    c.SaiCpf();
    EXPECT_EQ(c.texto(QStringLiteral("CPF")), QStringLiteral("529.982.247-25"));
    c.defineTexto(QStringLiteral("EMPRESA"), QStringLiteral("2"));
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("JOÃO D'ÁVILA"));
    c.defineTexto(QStringLiteral("TIPO_RELAT"), QStringLiteral("ORDENADOR"));
    c.defineTexto(QStringLiteral("DATA_INICIO"), QStringLiteral("01/02/2025"));
    mensagens.registros.clear();
    // The new person in entity 2 gets code 4, one past the highest code 3, and the status count
    // rises to 5.
    EXPECT_TRUE(c.BTNOkClick());
    EXPECT_TRUE(mensagens.registros.isEmpty());
    EXPECT_FALSE(c.edicao);
    EXPECT_TRUE(tabela().contains(QStringLiteral("2/4 JOÃO D'ÁVILA ORDENADOR")));
    EXPECT_EQ(c.status, QStringLiteral(".: 5 Registros encontrados."));
}

TEST_F(ResponsavelTeste, GravacaoRecusadaMantemEdicaoEValoresDigitados) {
    pessoas();
    c.FormShow();
    // a new person with the key of an existing one
    c.BitInsirirClick();
    c.defineTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("NOVO CONTADOR"));
    c.defineTexto(QStringLiteral("CPF"), QStringLiteral("111.444.777-35"));
    c.defineTexto(QStringLiteral("TIPO_RELAT"), QStringLiteral("CONTADOR"));
    // Row 1/4, written directly through dm, takes the code 4 the form was offered, so the insert
    // violates the primary key.
    dm.Executa(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 4, 'CHEGOU ANTES')"));
    EXPECT_FALSE(c.BTNOkClick());
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(mensagens.registros[0].texto.startsWith(
        QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r")));
    EXPECT_TRUE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("NOVO CONTADOR"));
    // After the refusal no transaction stays open on dm's connection, and the form keeps the typed
    // values so they can be corrected.
    EXPECT_FALSE(dm.Conexao_.emTransacao());

    // a change refused by a trigger: nothing half-written, the edit stays
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_RESP 'VALOR_MENOR_ANULADO \"CHK_RESP\" recusado'^\n"
        "CREATE TRIGGER RESP_UPD FOR RESPONSAVEIS BEFORE UPDATE AS BEGIN EXCEPTION E_RESP; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    // Cancelling ends the failed insert. List row 0 is 1/1 JOSÉ PEREIRA.
    c.BTNCANCELClick();
    c.pagina = ControladorResponsavel::PaginaLista;
    c.linhaLista = 0;
    c.BitAlterarClick();
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("JOSÉ PEREIRA FILHO"));
    mensagens.registros.clear();
    EXPECT_FALSE(c.BTNOkClick());
    ASSERT_EQ(mensagens.registros.size(), 1);
    // The trigger's exception reaches the user as an error message that ends in a Checagem line.
    EXPECT_TRUE(mensagens.registros[0].texto.endsWith(QStringLiteral(" Checagem:\nVALOR_MENOR_ANULADO \"")));
    EXPECT_TRUE(c.edicao);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("JOSÉ PEREIRA FILHO"));
    // The refused update leaves the stored name in the table while the form still shows the typed
    // one.
    EXPECT_TRUE(tabela().contains(QStringLiteral("1/1 JOSÉ PEREIRA GESTOR")));
}

TEST_F(ResponsavelTeste, ExclusaoPedeConfirmacaoEAvisaSoDepoisDeGravar) {
    pessoas();
    c.FormShow();
    c.pagina = ControladorResponsavel::PaginaLista;
    c.linhaLista = 2;  // 2/1 MARIA SOUZA
    // Answering no to the confirmation: exactly one question is asked and nothing is deleted.
    mensagens.resposta = false;
    c.BitExcluirClick();
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_TRUE(mensagens.registros[0].pergunta);
    EXPECT_EQ(tabela().size(), 4);

    mensagens.resposta = true;
    mensagens.registros.clear();
    // The list page is chosen again before the second click. linhaLista still points at row 2.
    c.pagina = ControladorResponsavel::PaginaLista;
    c.BitExcluirClick();
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("Responsável excluido com Sucesso!"));
    EXPECT_EQ(tabela(), QStringList({"1/1 JOSÉ PEREIRA GESTOR", "1/2 ANA D'ÁGUA CONTADOR", "2/3 PEDRO DÁGUA TESOUREIRO"}));
    // The list is reloaded without 2/1. carregado is false and the entity name is empty, so
    // nothing is shown after the delete.
    EXPECT_EQ(lista(), QStringList({"1/1", "1/2", "2/3"}));
    EXPECT_FALSE(c.carregado);
    EXPECT_EQ(c.nomeEmpresa, QString());

    // refused by the database: no success message, the row stays
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_DEL 'PESSOA COM MOVIMENTO'^\n"
        "CREATE TRIGGER RESP_DEL FOR RESPONSAVEIS BEFORE DELETE AS BEGIN EXCEPTION E_DEL; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    mensagens.registros.clear();
    c.pagina = ControladorResponsavel::PaginaLista;
    c.linhaLista = 0;
    // Deleting 1/1 is refused by the trigger. The error text is the last message and no success is
    // shown. Three rows remain, and the person stays loaded.
    c.BitExcluirClick();
    EXPECT_FALSE(mensagens.textos().contains(QStringLiteral("Responsável excluido com Sucesso!")));
    EXPECT_TRUE(mensagens.textos().last().contains(QStringLiteral("PESSOA COM MOVIMENTO")));
    EXPECT_EQ(tabela().size(), 3);
    EXPECT_TRUE(c.carregado);
}

TEST_F(ResponsavelTeste, PesquisasComValoresLigados) {
    pessoas();
    c.FormShow();
    // As a code, "1 OR 1=1" and "abc" find nothing. As a LIKE pattern, "a_a" would match ANA and
    // "%" would match everyone, yet both find nothing, so wildcards count as plain characters.
    // "SÓUZA" finds SOUZA, so accents are dropped on both sides.
    const struct {
        int opcao;
        const char* texto;
        QStringList achados;
    } casos[] = {
        {ControladorResponsavel::PorCodigo, "1", {"1/1", "2/1"}},
        {ControladorResponsavel::PorCodigo, "1 OR 1=1", {}},
        {ControladorResponsavel::PorCodigo, "abc", {}},
        {ControladorResponsavel::PorDescricao, "D'ÁGUA", {"1/2"}},
        {ControladorResponsavel::PorDescricao, "ÁGUA", {"1/2", "2/3"}},
        {ControladorResponsavel::PorDescricao, "' OR ''='", {}},
        // case and accents ignored, as the clerk types
        {ControladorResponsavel::PorDescricao, "d'agua", {"1/2"}},
        {ControladorResponsavel::PorDescricao, "água", {"1/2", "2/3"}},
        {ControladorResponsavel::PorDescricao, "jose pereira", {"1/1"}},
        {ControladorResponsavel::PorDescricao, "SÓUZA", {"2/1"}},
        {ControladorResponsavel::PorDescricao, "a_a", {}},
        {ControladorResponsavel::PorDescricao, "%", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        mensagens.registros.clear();
        c.opcaoPesquisa = caso.opcao;
        c.textoPesquisa = QString::fromUtf8(caso.texto);
        c.BitPesquisarClick();
        // No search raises a message, not even the ones that find nothing. The status count
        // follows each result.
        EXPECT_TRUE(mensagens.registros.isEmpty());
        EXPECT_EQ(lista(), caso.achados);
        EXPECT_EQ(c.status, QStringLiteral(".: %1 Registros encontrados.").arg(caso.achados.size()));
    }
}

// The form opens on the first person of the list, so that "Alterar" and
// "Excluir" have one; an empty table opens on nothing to change.
TEST_F(ResponsavelTeste, AbreNoPrimeiroResponsavel) {
    ControladorResponsavel vazio(dm, mensagens);
    // SetUp names no manager or accountant, so FormShow has nothing to fill from. No person is
    // loaded and Alterar does nothing.
    vazio.FormShow();
    EXPECT_FALSE(vazio.carregado);
    EXPECT_FALSE(vazio.temSelecionado());
    vazio.BitAlterarClick();
    EXPECT_FALSE(vazio.edicao);

    pessoas();
    // c was not shown before, so it opens on 1/1, the first row of the list.
    c.FormShow();
    EXPECT_TRUE(mensagens.registros.isEmpty());
    EXPECT_TRUE(c.carregado);
    EXPECT_TRUE(c.temSelecionado());
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("JOSÉ PEREIRA"));
    EXPECT_EQ(c.nomeEmpresa, QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_FALSE(c.edicao);
    c.BitAlterarClick();
    EXPECT_TRUE(c.edicao);
    EXPECT_FALSE(c.temSelecionado());  // nothing else is chosen while editing
    c.defineTexto(QStringLiteral("NOME"), QStringLiteral("JOSÉ PEREIRA JÚNIOR"));
    // temAlteracoes becomes true at the first typed change and false again once the save has
    // written it.
    EXPECT_TRUE(c.temAlteracoes());
    ASSERT_TRUE(c.BTNOkClick());
    EXPECT_EQ(tabela().first(), QStringLiteral("1/1 JOSÉ PEREIRA JÚNIOR GESTOR"));
    EXPECT_FALSE(c.temAlteracoes());
}

// Digits only where the court wants digits, no more than a column holds,
// and a value longer than its column named before anything is written.
TEST_F(ResponsavelTeste, CamposNumericosELarguras) {
    pessoas();
    c.FormShow();
    // The first person opens for change, and every field below is typed into that same record.
    c.BitAlterarClick();
    // DDDFONE keeps at most three digits, so "0345" becomes "034". FONE and CEP drop their
    // punctuation, and CEP keeps eight of nine digits. RG keeps letters and signs but only eleven
    // characters.
    const struct {
        const char* campo;
        const char* digitado;
        const char* guardado;
    } casos[] = {
        {"DDDFONE", "ab", ""},     {"DDDFONE", "(34)", "34"},          {"DDDFONE", "0345", "034"},
        {"FONE", "3671-2345", "36712345"}, {"CEP", "38540-000", "38540000"}, {"CEP", "385400001", "38540000"},
        {"RG", "MG-12.345.678-90", "MG-12.345.6"},
    };
    for (const auto& caso : casos) {
        c.defineTexto(QString::fromLatin1(caso.campo), QString::fromLatin1(caso.digitado));
        EXPECT_EQ(c.texto(QString::fromLatin1(caso.campo)), QString::fromLatin1(caso.guardado)) << caso.campo << " " << caso.digitado;
    }
    EXPECT_EQ(c.Largura(QStringLiteral("MATRICULA")), 20);
    EXPECT_EQ(c.Largura(QStringLiteral("NOME")), 60);
    // MATRICULA is not cut while typing, so all 60 characters reach OK. OK refuses them, naming
    // the label, the width 20 and the length 60.
    c.defineTexto(QStringLiteral("MATRICULA"), QString(60, QLatin1Char('9')));
    EXPECT_FALSE(c.BTNOkClick());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("O campo \"Nº da Matricula\" aceita no máximo 20 caracteres; o valor "
                                                             "informado tem 60.\r\rCorrija o valor e grave novamente.")});
    EXPECT_EQ(c.foco, QStringLiteral("MATRICULA"));
    EXPECT_TRUE(c.edicao);
    c.defineTexto(QStringLiteral("MATRICULA"), QStringLiteral("2025-001"));
    mensagens.registros.clear();
    // With a valid MATRICULA the save succeeds. The joined column values show each field was
    // stored as it was cut while typing.
    ASSERT_TRUE(c.BTNOkClick());
    Tabela t;
    instalacao.consulta(QStringLiteral("SELECT DDDFONE || '|' || FONE || '|' || CEP || '|' || RG || '|' || MATRICULA FROM "
                                       "RESPONSAVEIS WHERE EMPRESA = 1 AND CODIGO = 1"),
                        t);
    EXPECT_EQ(t.campo(0).texto(), QStringLiteral("034|36712345|38540000|MG-12.345.6|2025-001"));
}

TEST_F(ResponsavelTeste, NavegacaoPeloCodigoEOrdenacaoDaLista) {
    pessoas();
    c.FormShow();
    c.Navega(ControladorResponsavel::Movimento::Primeiro);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("JOSÉ PEREIRA"));
    // Proximo from 1/1 lands on 1/2, not 2/1, because the step follows the code and code 2 exists
    // only in entity 1.
    c.Navega(ControladorResponsavel::Movimento::Proximo);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("ANA D'ÁGUA"));
    // Ultimo shows 2/3, and the entity name follows the person shown.
    c.Navega(ControladorResponsavel::Movimento::Ultimo);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("PEDRO DÁGUA"));
    EXPECT_EQ(c.nomeEmpresa, QStringLiteral("CÂMARA MUNICIPAL"));
    c.Navega(ControladorResponsavel::Movimento::Anterior);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("MARIA SOUZA"));  // 2/1
    // code 1 is found first at 1/1, whatever the entity shown
    c.Navega(ControladorResponsavel::Movimento::Proximo);
    EXPECT_EQ(c.texto(QStringLiteral("NOME")), QStringLiteral("ANA D'ÁGUA"));
    EXPECT_FALSE(c.edicao);

    // The first sort by NOME is ascending. Sorting the same column again reverses it.
    c.OrdenaLista(QStringLiteral("NOME"));
    EXPECT_EQ(lista(), QStringList({"1/2", "1/1", "2/1", "2/3"}));
    c.OrdenaLista(QStringLiteral("NOME"));
    EXPECT_EQ(lista(), QStringList({"2/3", "2/1", "1/1", "1/2"}));
    c.OrdenaLista(QStringLiteral("CODIGO"));
    EXPECT_EQ(lista().first(), QStringLiteral("1/1"));
    // A new search restores the list's default order, entity first and then code.
    c.BitPesquisarClick();
    EXPECT_EQ(lista(), QStringList({"1/1", "1/2", "2/1", "2/3"}));
}

TEST_F(ResponsavelTeste, EntidadeDigitadaEPesquisa) {
    // The table is empty and no people are added, so only the entity lookup is exercised.
    c.FormShow();
    int pesquisas = 0;
    // The hook counts its calls and always answers entity 2. It should run only when the typed
    // entity is not found.
    c.pesquisaEmpresa = [&]() -> std::optional<std::pair<QString, QString>> {
        ++pesquisas;
        return std::pair{QStringLiteral("2"), QStringLiteral("CÂMARA MUNICIPAL")};
    };
    c.BitInsirirClick();
    c.defineTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    // A known entity has its name looked up directly, without calling the hook.
    c.SaiEmpresa();
    EXPECT_EQ(c.nomeEmpresa, QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_EQ(pesquisas, 0);
    // An unknown code and a quoted text each call the hook once. Its pair replaces the typed code
    // and sets the name, with no message.
    for (const char* texto : {"9", "1' OR '1'='1"}) {
        c.defineTexto(QStringLiteral("EMPRESA"), QString::fromLatin1(texto));
        c.SaiEmpresa();
        EXPECT_EQ(c.texto(QStringLiteral("EMPRESA")), QStringLiteral("2"));
        EXPECT_EQ(c.nomeEmpresa, QStringLiteral("CÂMARA MUNICIPAL"));
    }
    EXPECT_EQ(pesquisas, 2);
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

TEST_F(ResponsavelTeste, ArquivoOrgaoLeOCpfDoGestorGravado) {
    pessoas();
    c.FormShow();
    c.Navega(ControladorResponsavel::Movimento::Primeiro);
    c.BitAlterarClick();
    // The CPF is typed as bare digits and gets its mask on leaving the box.
    c.defineTexto(QStringLiteral("CPF"), QStringLiteral("11144477735"));
    c.SaiCpf();
    ASSERT_TRUE(c.BTNOkClick());
    // A fresh controller reads the CPF back with its mask, so the mask is what was stored.
    ControladorResponsavel outra(dm, mensagens);
    outra.FormShow();
    outra.Navega(ControladorResponsavel::Movimento::Primeiro);
    EXPECT_EQ(outra.texto(QStringLiteral("CPF")), QStringLiteral("111.444.777-35"));

    // The ORGAO file carries the saved CPF as digits only. Entity 2's manager, saved without a
    // CPF, appears as eleven zeros.
    InstrPlan_ORGAO(g);
    EXPECT_EQ(arquivo("ORGAO.CSV"), Linhas({"02;11144477735;02;", "02;00000000000;01;"}));
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

}  // namespace
