// Extra-budgetary types: the field rules, the checks before saving, the
// search with bound text, and the link of a type to one entity's account,
// which the monthly EXT file then reads.
#include "../monthly/MensalTeste.h"
#include "foundation/Caminhos.h"
#include "foundation/Ini.h"
#include "monthly/Mensal.h"
#include "registries/core/ControladorExtra.h"

namespace {

// Exercises ControladorTipoExtra, which edits TIPO_EXTRA rows of type, sub-type and breakdown with
// their descriptions, and ControladorExtraConfig, which lists an entity's extra-budgetary accounts
// so a type can be linked to one of them. The monthly EXT file is generated around the link to
// show what it reads. TipoExtraTeste extends MensalTeste with two entities and two types, and
// tipos() reads TIPO_EXTRA back as joined rows. A change runs Incluir, the fields, then Confirmar
// or Fechar; Fechar cancels while editing and closes while browsing.
class TipoExtraTeste : public MensalTeste {
protected:
    // Type code 1 is (1, 1, 1) INSS, so the next sub-type of type 1 is 2 and the next breakdown of
    // (1, 1) is 2. Code 2's description holds an apostrophe for the search test.
    void SetUp() override {
        insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', '02')",
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', '01')",
                "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA) "
                "VALUES (1, 1, 1, 1, 'INSS', 'INSS SERVIDORES')",
                "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA) "
                "VALUES (2, 5, 1, 0, 'CAUÇÃO D''ÁGUA', NULL)"});
    }
    // Rows come in CODIGO order, with - for a NULL description.
    QStringList tipos() {
        Tabela t;
        instalacao.consulta(QStringLiteral("SELECT CODIGO || '|' || CODTIPO || '|' || CODSUBTIPO || '|' || CODDESDSUBTIPO || '|' || "
                                           "COALESCE(DESCR_SUBTIPO, '-') || '|' || COALESCE(DESCR_DESDOBRA, '-') FROM TIPO_EXTRA "
                                           "ORDER BY CODIGO"),
                            t);
        QStringList r;
        for (; !t.fim(); t.proximo()) r << t.campo(0).texto();
        return r;
    }
    ControladorTipoExtra c{dm, mensagens};
};

// Both functions take the type as a 0-based index and the sub-type as text whose leading zeros do
// not count (002 reads as 2). Index 0 with sub-types 1 to 4 names the tax and needs a breakdown.
// Index 3 with sub-type 3 allows breakdown 1 or 2 only. An empty name means nothing is filled in.
TEST_F(TipoExtraTeste, RegrasDoSubTipoEDoDesdobramento) {
    using D = ControladorTipoExtra::Desdobramento;
    const struct {
        int tipo;
        const char* sub;
        const char* descricao;
        D regra;
    } casos[] = {{0, "1", "INSS", D::Obrigatorio},      {0, "002", "RPPS", D::Obrigatorio}, {0, "3", "IRRF", D::Obrigatorio},
                 {0, "4", "ISSQN", D::Obrigatorio},     {0, "5", "", D::Zero},             {1, "1", "", D::Zero},
                 {3, "1", "Câmara Municipal", D::Obrigatorio}, {3, "2", "FUNDEB", D::Zero}, {3, "3", "FMS", D::UmOuDois},
                 {4, "1", "", D::Zero}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tipo) + "/" + caso.sub);
        EXPECT_EQ(ControladorTipoExtra::DescricaoAutomatica(caso.tipo, QString::fromLatin1(caso.sub)), QString::fromUtf8(caso.descricao));
        EXPECT_EQ(ControladorTipoExtra::RegraDesdobramento(caso.tipo, QString::fromLatin1(caso.sub)), caso.regra);
    }
    // The rule text's size is fixed here, so any edit of that text shows up.
    EXPECT_EQ(ControladorTipoExtra::TextoRegras().size(), 73);

    // type 01, sub-type 1: INSS and the next breakdown of (1, 1)
    c.FormShow();
    c.Incluir();
    EXPECT_EQ(c.tipo, 0);
    EXPECT_EQ(c.subTipo, QStringLiteral("2"));  // next sub-type of type 1
    c.subTipo = QStringLiteral("1");
    // Leaving the sub-type fills its description and proposes the next free breakdown of (1, 1),
    // which is 2.
    c.SaiSubTipo();
    EXPECT_EQ(c.descrSubTipo, QStringLiteral("INSS"));
    EXPECT_EQ(c.desdobra, QStringLiteral("2"));
    c.SaiDesdobra();
    EXPECT_EQ(c.descrDesdobra, QStringLiteral("INSS"));
    // type 02: the breakdown becomes 0
    c.tipo = 1;
    c.subTipo = QStringLiteral("7");
    c.SaiSubTipo();
    EXPECT_EQ(c.desdobra, QStringLiteral("0"));
}

TEST_F(TipoExtraTeste, ConfirmarConfereNaOrdemEGrava) {
    c.FormShow();
    // Each case breaks one rule and passes the checks before it, so the list gives the order
    // checked: type, sub-type, zero sub-type, breakdown, the breakdown rules, then the taken (1,
    // 1, 1), which suggests 2. Messages count types from 1 and c.tipo from 0, hence "Tipo 4" for
    // index 3.
    const struct {
        int tipo;
        const char* sub;
        const char* des;
        const char* mensagem;
        Icone icone;
    } casos[] = {
        {-1, "1", "1", "Selecione o Tipo de Lançamento!!!", Icone::Informacao},
        {0, " ", "1", "Informe o Código do SubTipo!!!", Icone::Informacao},
        {0, "000", "1", "O Código do SubTipo do Lançamento Extra não pode ser ZERO.", Icone::Nenhum},
        {0, "1", "", "Informe o Código do Desdobramento do SubTipo!!!", Icone::Informacao},
        {0, "1", "0", "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 e o SubTipo for 001,002,003 ou 004",
         Icone::Nenhum},
        {3, "1", "000", "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 001",
         Icone::Nenhum},
        {3, "3", "0", "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 003",
         Icone::Nenhum},
        {3, "3", "3",
         "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 quando o Tipo for 4 e o SubTipo for 003",
         Icone::Nenhum},
        {1, "1", "5", "O Desdobramento de Subtipo do Lançamento precisa ser Zero.", Icone::Nenhum},
        {0, "1", "1", "Este código de Desdobramento já foi utilizado!\rCódigo indicado para utilização: \"2\"", Icone::Informacao},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        mensagens.registros.clear();
        c.Incluir();
        c.tipo = caso.tipo;
        c.subTipo = QString::fromLatin1(caso.sub);
        c.desdobra = QString::fromLatin1(caso.des);
        EXPECT_FALSE(c.Confirmar());
        ASSERT_EQ(mensagens.registros.size(), 1);
        EXPECT_EQ(mensagens.registros[0].texto, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(mensagens.registros[0].icone, caso.icone);
        EXPECT_TRUE(c.edicao);
        EXPECT_FALSE(c.Fechar());  // cancels the edit, the window stays
    }
    // type 04, sub-type 3: 001 and 002 pass
    for (const char* des : {"1", "002"}) {
        mensagens.registros.clear();
        c.Incluir();
        c.tipo = 3;
        c.subTipo = QStringLiteral("3");
        c.desdobra = QString::fromLatin1(des);
        c.descrSubTipo = QStringLiteral("fms");
        EXPECT_TRUE(c.Confirmar());
        EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Salvo com sucesso!")});
        EXPECT_FALSE(c.edicao);
    }
    // The two saves got CODIGO 3 and 4, with index 3 stored as type 4, 002 stored as 2 and fms
    // upper-cased.
    EXPECT_EQ(tipos(), QStringList({"1|1|1|1|INSS|INSS SERVIDORES", "2|5|1|0|CAUÇÃO D'ÁGUA|-", "3|4|3|1|FMS|-", "4|4|3|2|FMS|-"}));
    EXPECT_TRUE(c.Fechar());  // browsing: closes
}

// A description longer than its column is named before anything is written.
TEST_F(TipoExtraTeste, DescricaoMaiorQueOCampoNomeada) {
    c.FormShow();
    const struct {
        bool subTipo;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {true, "O campo \"Descrição do SubTipo\" aceita no máximo 100 caracteres; o valor informado tem 167.", "DescrSubTipo"},
        {false, "O campo \"Descrição do Desdobramento\" aceita no máximo 100 caracteres; o valor informado tem 167.",
         "DescrDesdobra"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.foco);
        mensagens.registros.clear();
        c.Incluir();
        // Index 4 with sub-type 7 and breakdown 0 passes every other check, so only the
        // 167-character description fails, and the focus goes to the control holding it.
        c.tipo = 4;
        c.subTipo = QStringLiteral("7");
        c.desdobra = QStringLiteral("0");
        (caso.subTipo ? c.descrSubTipo : c.descrDesdobra) = QString(167, QLatin1Char('X'));
        EXPECT_FALSE(c.Confirmar());
        EXPECT_EQ(mensagens.textos(), QStringList{QString::fromUtf8(caso.mensagem) + QStringLiteral("\r\rCorrija o valor e grave novamente.")});
        EXPECT_EQ(c.foco, QString::fromLatin1(caso.foco));
        EXPECT_TRUE(c.edicao);
        EXPECT_FALSE(c.Fechar());
    }
    EXPECT_EQ(tipos().size(), 2);
}

// Pesquisa trims the text and passes it to LIKE as a value. The quote in D'ÁGUA is matched as a
// character, the OR string finds nothing rather than every row, and a blank text lists both types.
TEST_F(TipoExtraTeste, ExcluirPerguntaEPesquisaLigaOTexto) {
    c.FormShow();
    Tabela lista;
    c.Pesquisa(QStringLiteral("d'água"), lista);
    EXPECT_EQ(lista.contaRegistros(), 0);  // LIKE is case-sensitive in the database
    c.Pesquisa(QStringLiteral(" D'ÁGUA "), lista);
    ASSERT_EQ(lista.contaRegistros(), 1);
    EXPECT_EQ(lista[QStringLiteral("descricao")].texto(), QStringLiteral("CAUÇÃO D'ÁGUA"));
    c.Pesquisa(QStringLiteral("%' OR '1'='1"), lista);
    EXPECT_EQ(lista.contaRegistros(), 0);
    c.Pesquisa(QStringLiteral("  "), lista);
    EXPECT_EQ(lista.contaRegistros(), 2);
    ASSERT_TRUE(c.Localiza(2));

    // Excluir takes the grid position, so 1 is CODIGO 2; answering no keeps the row.
    mensagens.resposta = false;
    c.Excluir(1);
    EXPECT_EQ(tipos().size(), 2);
    mensagens.resposta = true;
    mensagens.registros.clear();
    c.Excluir(1);
    EXPECT_EQ(mensagens.textos(), QStringList({QStringLiteral("Deseja realmente Excluir o Registro?"),
                                               QStringLiteral("Registro Excluído com Sucesso!!!")}));
    EXPECT_EQ(tipos(), QStringList{"1|1|1|1|INSS|INSS SERVIDORES"});
}

// A type that accounts use is not deleted: the refusal names the accounts
// and asks nothing; once no account uses it, it goes. The January EXT file
// keeps the account's line.
TEST_F(TipoExtraTeste, ExcluirTipoUsadoPorFichasRecusaENomeiaAsFichas) {
    // Both accounts use type 1: 5006 in entity 1 with a description and a DESDIS allocation, 5010
    // in entity 2 without a description.
    insere({"INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (5006, 1, '218810', 'INSS RETIDO', 1)",
            "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (5010, 2, '218810', NULL, 1)",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, TIPOLANCAMENTO, SUBTIPO, "
            "DESDOBRASUBTIPO, DESCEXTRAORC) VALUES (515, 1, '02', '02', '01', 'X', 5006, '01', '0001', '0001', 'INSS RETIDO')"});
    c.FormShow();
    ASSERT_EQ(c.CdsSub.contaRegistros(), 2);
    // A type in use is refused at once, without asking. Each account is listed with its
    // description when it has one and its entity padded to four digits; the wording is plural here
    // and singular below.
    c.Excluir(0);  // type 1, INSS
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_FALSE(mensagens.registros[0].pergunta);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.registros[0].icone, Icone::Aviso);
    EXPECT_EQ(mensagens.registros[0].texto,
              QStringLiteral("Este Tipo de Lançamento não pode ser excluído: está vinculado às Fichas Extra\r\r"
                             "5006 - INSS RETIDO (Entidade 0001)\r5010 (Entidade 0002)\r\r"
                             "Em Extras Orçamentárias, vincule essas fichas a outro tipo antes de excluir."));
    EXPECT_EQ(tipos().size(), 2);
    // January's EXT file still has the allocation's line, so the refused delete left the type in
    // place.
    mes(1);
    AcompMens_EXT(g);
    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({"10;020010100010001;02;02001;01;0001;0001;INSS RETIDO;"}));

    instalacao.executa(QStringLiteral("UPDATE EXTRA SET COD_TIPOEXTRA = 2 WHERE EXTRA = 5010"));
    mensagens.registros.clear();
    c.Excluir(1);  // type 2 now has one account
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Este Tipo de Lançamento não pode ser excluído: está vinculado à "
                                                             "Ficha Extra\r\r5010 (Entidade 0002)\r\rEm Extras Orçamentárias, "
                                                             "vincule essa ficha a outro tipo antes de excluir.")});
    instalacao.executa(QStringLiteral("UPDATE EXTRA SET COD_TIPOEXTRA = NULL WHERE EXTRA = 5010"));
    mensagens.registros.clear();
    c.Excluir(1);
    EXPECT_EQ(mensagens.textos(), QStringList({QStringLiteral("Deseja realmente Excluir o Registro?"),
                                               QStringLiteral("Registro Excluído com Sucesso!!!")}));
    EXPECT_EQ(tipos(), QStringList{"1|1|1|1|INSS|INSS SERVIDORES"});
}

// An account linked to the type while the question was open keeps it.
TEST_F(TipoExtraTeste, FichaVinculadaDuranteAPerguntaImpedeAExclusao) {
    insere({"INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (5006, 1, '218810', 'INSS RETIDO', NULL)"});
    // Links account 5006 to type 2 while the question is open, so the delete has to find the
    // account after the answer for the refusal to come.
    struct VinculaAoPerguntar : MensageiroGravador {
        InstalacaoTeste* inst = nullptr;
        bool pergunta(const QString& titulo, const QString& texto, bool padrao) override {
            inst->executa(QStringLiteral("UPDATE EXTRA SET COD_TIPOEXTRA = 2 WHERE EXTRA = 5006"));
            return MensageiroGravador::pergunta(titulo, texto, padrao);
        }
    } outro;
    outro.inst = &instalacao;
    ControladorTipoExtra tipo(dm, outro);
    tipo.FormShow();
    tipo.Excluir(1);  // type 2
    ASSERT_EQ(outro.registros.size(), 2);
    EXPECT_TRUE(outro.registros[0].pergunta);
    EXPECT_TRUE(outro.registros[1].texto.startsWith(
        QStringLiteral("Este Tipo de Lançamento não pode ser excluído: está vinculado à Ficha Extra\r\r5006 - INSS RETIDO")));
    EXPECT_EQ(tipos().size(), 2);
    // The refused delete must not leave its transaction open.
    EXPECT_FALSE(dm.Conexao_.emTransacao());
}

class VinculoTeste : public TipoExtraTeste {
protected:
    void SetUp() override {
        // EXTRA is rekeyed on (EMPRESA, EXTRA) so account 103 exists in both entities; 104, with
        // BALCO 321100, is there to be left out of the list. Allocation 515 points at account 103
        // of entity 1.
        TipoExtraTeste::SetUp();
        // the same account number in two entities, keyed by both
        instalacao.conexao().executaScript(QStringLiteral(
            "ALTER TABLE EXTRA DROP CONSTRAINT PK_EXTRA;\n"
            "ALTER TABLE EXTRA ALTER COLUMN EMPRESA SET NOT NULL;\n"
            "ALTER TABLE EXTRA ADD CONSTRAINT PK_EXTRA PRIMARY KEY (EMPRESA, EXTRA);\n"));
        insere({"INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (103, 1, '218810', 'INSS RETIDO', NULL)",
                "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (103, 2, '218810', 'DA CÂMARA', 2)",
                "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, COD_TIPOEXTRA) VALUES (104, 1, '321100', 'RESTOS', NULL)",
                "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, TIPOLANCAMENTO, SUBTIPO, "
                "DESDOBRASUBTIPO, DESCEXTRAORC) VALUES (515, 1, '02', '02', '01', 'X', 103, '01', '0001', '0001', 'INSS RETIDO')"});
    }
    QStringList contas() {
        Tabela t;
        // Each account reads as entity/account=type, with - for no type.
        instalacao.consulta(QStringLiteral("SELECT EMPRESA || '/' || EXTRA || '=' || COALESCE(COD_TIPOEXTRA, '-') FROM EXTRA ORDER BY 1"), t);
        QStringList r;
        for (; !t.fim(); t.proximo()) r << t.campo(0).texto();
        return r;
    }
};

TEST_F(VinculoTeste, ListaDaEntidadeEVinculoSoNaContaEscolhida) {
    ControladorExtraConfig cfg(dm, mensagens);
    // Entities are listed as zero-padded code and name. Index 0 shows only entity 1's account 103,
    // and -1 shows both entities' accounts.
    cfg.FormShow();
    EXPECT_EQ(cfg.entidades, QStringList({"0001 - PREFEITURA MUNICIPAL", "0002 - CÂMARA MUNICIPAL"}));
    EXPECT_EQ(cfg.entidade, 0);
    ASSERT_EQ(cfg.CdsExtra.contaRegistros(), 1);  // prior-year payables (3211...) are not listed
    EXPECT_EQ(cfg.LabExtra, QStringLiteral("Descr. Ficha Extra: INSS RETIDO"));
    cfg.EntidadeMudou(-1);
    EXPECT_EQ(cfg.CdsExtra.contaRegistros(), 2);  // every entity

    // before the link the allocation's account has no type: not reported
    mes(1);
    AcompMens_EXT(g);
    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({"99;"}));

    cfg.EntidadeMudou(0);
    // With vinculo set the registry is hidden and the window links to the chosen account.
    // Vincula(5) has no type at that position and changes nothing. Vincula(0) sets type 1 on 1/103
    // only, leaving 2/103 on type 2.
    c.vinculo = true;
    c.empresaVinculo = cfg.empresa(0);
    c.extraVinculo = cfg.extra(0);
    c.FormShow();
    EXPECT_FALSE(c.cadastroVisivel);
    EXPECT_EQ(c.LabFicha, QStringLiteral("Vinculando na FICHA: \"103\""));
    EXPECT_FALSE(c.Vincula(5));  // no type under the cursor
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("É necessário escolher um código antes de gravar!\rProcesso Cancelado!"));
    EXPECT_EQ(contas(), QStringList({"1/103=-", "1/104=-", "2/103=2"}));
    mensagens.registros.clear();
    ASSERT_TRUE(c.Vincula(0));
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Gravação na Ficha Extra \"103\" efetuada com Sucesso!")});
    EXPECT_EQ(contas(), QStringList({"1/103=1", "1/104=-", "2/103=2"}));

    AcompMens_EXT(g);
    EXPECT_EQ(arquivo("EXT.CSV"), Linhas({"10;020010100010001;02;02001;01;0001;0001;INSS RETIDO;"}));
}

TEST_F(VinculoTeste, VinculoRecusadoPeloBancoNaoFechaNemAvisaSucesso) {
    // A trigger refuses every EXTRA update: Vincula must return false, show only the server's text
    // with no success message, and change no account.
    instalacao.conexao().executaScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE EXCEPTION E_EXTRA 'CONTA ENCERRADA'^\n"
        "CREATE TRIGGER EXTRA_RECUSA FOR EXTRA BEFORE UPDATE AS BEGIN EXCEPTION E_EXTRA; END^\n"
        "SET TERM ; ^\n"));
    instalacao.desconecta();
    c.vinculo = true;
    c.empresaVinculo = 1;
    c.extraVinculo = 103;
    c.FormShow();
    EXPECT_FALSE(c.Vincula(0));
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_TRUE(mensagens.registros[0].texto.contains(QStringLiteral("CONTA ENCERRADA")));
    EXPECT_EQ(contas(), QStringList({"1/103=-", "1/104=-", "2/103=2"}));
    EXPECT_FALSE(dm.Conexao_.emTransacao());
}

}  // namespace
