// REC file with the numbering of the court's revenue headings, and the
// bimonthly collection targets (MTBIARREC).
#include <QFile>

#include "OrcamentoTeste.h"
#include "planning/Planejamento.h"

namespace {

using ReceitasTeste = GeracaoTeste;

// Runs the revenue planning generators against a test database and checks what they write. Each
// test inserts revenue accounts per entity (RECDIS, whose COD_TCE is the heading) and budget
// sheets (RECORC). It then calls InstrPlan_REC, InstrPlan_MTBIARREC or InstrPlan_DSP and compares
// the CSV, the log, the relations read by Relacoes and the number each sheet gets in
// COD_RELACIONAMENTO_TCE. RECDIS and RECORC hold the start of an INSERT, so each row is written as
// its VALUES tuple by literal concatenation.
#define RECDIS "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE) VALUES "
#define RECORC "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONGRUPO, FONCODIGO, TOTOR, COD_RELACIONAMENTO_TCE) VALUES "

// A NULL number comes out empty, as in "2|".
const QString kSqlCodigos = QStringLiteral("select ficha, cod_relacionamento_tce from recorc order by ficha");

// The ';' and the CR-LF in two descriptions test how text is cleaned: the expected lines carry ','
// for ';' and no line break, so a description cannot split a CSV field or line.
void catalogo() {
    GravaCatalogoReceitas({
        {QStringLiteral("1112.02.00"), QStringLiteral("Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU")},
        {QStringLiteral("1325.00.00"), QStringLiteral("Remuneração de Depósitos Bancários")},
        {QStringLiteral("1721.01.00"), QStringLiteral("Cota-Parte do FPM; parcela mensal")},
        {QStringLiteral("1722.01.00"), QStringLiteral("Cota-Parte do Imposto sobre Operações Relativas à Circulação de Mercadorias\r\n"
                                                      "e sobre Prestações de Serviços de Transporte Interestadual e Intermunicipal")},
    });
}

// Numbers follow ascending heading code: 11120200 gets 1, 13250000 gets 2, 17210102 gets 3,
// 19909900 gets 4 and the two deductions get 5 and 6. The old revenue relation 9 is dropped and
// the expense relation 3 stays. Sheet 7 shares account 1112020000 with sheet 1, so it also takes
// number 1; its amount gets a line of its own with heading 00000000, and both 11 lines of number 1
// carry 1000 + 5 = 1005,00.
TEST_F(ReceitasTeste, RecRubricasDeducoesEFontes) {
    catalogo();
    insere({
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
        "INSERT INTO RELACIONAMENTO_TCE_I (COD, DESPESA) VALUES (3, 'X')",
        "INSERT INTO RELACIONAMENTO_TCE_I (COD, RECEITA) VALUES (9, 'VELHA')",
        RECDIS "(1, 1, '1112020000', '11120200')",
        RECDIS "(2, 1, '1721010200', '17210102')",
        // deductions: the heading loses its "95"; an account 97 is reported as 95
        RECDIS "(3, 1, '9517210102', '9517210102')",
        RECDIS "(4, 1, '9717220101', '9517220101')",
        // not in the catalogue
        RECDIS "(5, 1, '1990990000', '19909900')",
        RECDIS "(6, 1, '1325000000', '13250000')",
        RECORC "(1, 1, '1112020000', '1', '00', 1000, NULL)",
        RECORC "(2, 1, '1721010200', '1', '00', 500.50, NULL)",
        RECORC "(3, 1, '9517210102', '1', '00', -100, NULL)",
        RECORC "(4, 1, '9717220101', '1', '00', -30.25, NULL)",
        RECORC "(5, 1, '1990990000', '1', '0', 20, NULL)",
        RECORC "(6, 1, '1325000000', '1', '000', 75, 9)",
        // numbered through its account, but no sheet of its own: no heading
        RECORC "(7, 1, '1112020000', '1', '00', 5, NULL)",
    });
    InstrPlan_REC(g);

    // Deductions come out as type 1, with 95 in its own field, the heading without it, and a
    // negative budget written as a positive amount (-30,25 becomes 30,25); other headings are type
    // 2 with a blank prefix. The source is FONGRUPO and FONCODIGO run together and left-padded to
    // three: '1' + '0' gives 010, '1' + '000' gives 1000.
    EXPECT_EQ(arquivo("REC.CSV"),
              Linhas({
                  "10;000000000000001;02;2; ;00000000; ;5,00;",
                  "11;000000000000001;100;1005,00;",
                  "10;000000000000001;02;2; ;11120200;Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU;1000,00;",
                  "11;000000000000001;100;1005,00;",
                  "10;000000000000002;02;2; ;13250000;Remunera\xE7\xE3o de Dep\xF3sitos Banc\xE1rios;75,00;",
                  "11;000000000000002;1000;75,00;",
                  "10;000000000000003;02;2; ;17210102;Cota-Parte do FPM, parcela mensal;500,50;",
                  "11;000000000000003;100;500,50;",
                  "10;000000000000004;02;2; ;19909900; ;20,00;",
                  "11;000000000000004;010;20,00;",
                  "10;000000000000005;02;1;95;17210102;Cota-Parte do FPM, parcela mensal;100,00;",
                  "11;000000000000005;100;100,00;",
                  // cut to 100 before the line break goes
                  "10;000000000000006;02;1;95;17220101;Cota-Parte do Imposto sobre Opera\xE7\xF5" "es Relativas \xE0 Circula\xE7\xE3o de "
                  "Mercadoriase sobre Presta\xE7\xF5" "es de S;30,25;",
                  "11;000000000000006;100;30,25;",
              }));
    const QString nome = QStringLiteral("REC|%1|NOME DA RECEITA |NÃO INFORMADO.|INFORMAR EM: MÓDULO ORÇAMENTO - RECEITA - TABELA.");
    const QString fonte = QStringLiteral("REC|%1|FONTE DE RECURSO|INFORMADO É INVALIDO.|INFORMAR EM CONFIGURAÇÕES - FONTE DE RECURSOS ");
    EXPECT_EQ(log(), QStringList({
                         QStringLiteral("REC|1|CÓDIGO DA RECEITA|NÃO RELACIONADA COM O CÓDIGO DA RECEITA DO TCE-MG. FICHA:  1|"
                                        "INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS. "),
                         nome.arg(1),
                         fonte.arg(6),
                         nome.arg(9),
                         fonte.arg(10),
                     }));
    // Deductions keep their 95 prefix here, and account 9717220101 is stored under its reported
    // code 9517220101.
    EXPECT_EQ(Relacoes(instalacao), QStringList({"D|3|X", "R|1|11120200", "R|2|13250000", "R|3|17210102", "R|4|19909900",
                                                 "R|5|9517210102", "R|6|9517220101"}));
    // Sheet 6 takes 2 in place of the 9 it held before the run.
    EXPECT_EQ(LinhasDaConsulta(instalacao, kSqlCodigos), QStringList({"1|1", "2|3", "3|5", "4|6", "5|4", "6|2", "7|1"}));
}

// One sheet whose account has no heading (sheet 2) or no RECDIS row (sheet 3) is enough to stop
// the file. Nothing is written and each such sheet is logged. The relations keep their one row,
// and sheet 1 keeps its number while the others stay NULL.
TEST_F(ReceitasTeste, RecFichaSemReceitaDoTceDeixaArquivoVazioEBaseIntacta) {
    catalogo();
    insere({
        "INSERT INTO RELACIONAMENTO_TCE_I (COD, RECEITA) VALUES (1, '11120200')",
        RECDIS "(1, 1, '1112020000', '11120200')",
        RECDIS "(2, 1, '1113050000', NULL)",
        RECORC "(1, 1, '1112020000', '1', '00', 10, 1)",
        RECORC "(2, 1, '1113050000', '1', '00', 10, NULL)",
        // an account without sheet
        RECORC "(3, 1, '1325000000', '1', '00', 10, NULL)",
    });
    InstrPlan_REC(g);

    EXPECT_EQ(arquivo("REC.CSV"), "");
    QStringList entradas = log();
    // Sorted because the test checks which sheets are logged, not the order of the entries.
    entradas.sort();
    const QString entrada = QStringLiteral(
        "REC|1|RELACIONAMENTO DA FICHA|INFORMAR O RELACIONAMENTO DA FICHA: %1 CONFORME CODIGO DE RECEITA DO TCE-MG.  |"
        "INFORMAR EM CONFIGURAÇÕES - CÓDIGO DA RECEITA.");
    EXPECT_EQ(entradas, QStringList({entrada.arg(2), entrada.arg(3)}));
    EXPECT_EQ(Relacoes(instalacao), QStringList{"R|1|11120200"});
    EXPECT_EQ(LinhasDaConsulta(instalacao, kSqlCodigos), QStringList({"1|1", "2|", "3|"}));
}

// DSP and REC number in the same table; each keeps to its own kind.
TEST_F(ReceitasTeste, DespesasEReceitasNumeradasLadoALado) {
    catalogo();
    insere({
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '1', '90', '11', '00', '31901100')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '30', '00', '33903000')",
        "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC) "
        "VALUES (1, '02', '02', '01', '04', '122', '0001', '2001', '3', '1', '90', '11', '00', '1', '00', 100)",
        "INSERT INTO DESORC (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC) "
        "VALUES (2, '02', '02', '01', '04', '122', '0001', '2001', '3', '3', '90', '30', '00', '1', '00', 100)",
        RECDIS "(1, 1, '1112020000', '11120200')",
        RECDIS "(2, 1, '1721010200', '17210102')",
        RECORC "(1, 1, '1112020000', '1', '00', 10, NULL)",
        RECORC "(2, 1, '1721010200', '1', '00', 10, NULL)",
    });
    // DSP runs first and writes expense relations; REC must then replace only the R rows, keeping
    // D|1 and D|2 although its numbers are the same.
    InstrPlan_DSP(g);
    InstrPlan_REC(g);
    const QStringList ambas = {"D|1|0202010412200012001319011", "D|2|0202010412200012001339030", "R|1|11120200",
                               "R|2|17210102"};
    EXPECT_EQ(Relacoes(instalacao), ambas);
    EXPECT_EQ(LinhasDaConsulta(instalacao, QStringLiteral("select ficha, cod_relacionamento_tce from desorc order by ficha")),
              QStringList({"1|1", "2|2"}));
    EXPECT_EQ(LinhasDaConsulta(instalacao, kSqlCodigos), QStringList({"1|1", "2|2"}));
    EXPECT_TRUE(log().isEmpty());

    // renumbering one kind leaves the other as it is
    InstrPlan_DSP(g);
    // A second DSP run renumbers expenses without touching the revenue rows, and its file still
    // starts at number 1.
    EXPECT_EQ(Relacoes(instalacao), ambas);
    EXPECT_EQ(arquivo("DSP.CSV").substr(0, 5), "10;1;");
}

// Each case makes the final write fail. In the first, a trigger refuses RECORC updates. In the
// second, a second entity gives account 1112020000 another heading, so the database's singleton
// select finds two rows. Either way every change must roll back: sheet 1 keeps 4, sheet 2 stays
// NULL, the file records zero lines and exactly one log entry names the stage and the database's
// text.
TEST(ReceitasGravacao, FalhaNaGravacaoDesfazTudoERegistraUmErro) {
    struct Caso {
        std::vector<const char*> comandos;
        QString etapa, motivo;
    };
    const std::vector<Caso> casos = {
        {{"CREATE EXCEPTION E_FALHA 'gravação recusada pelo teste'",
          "CREATE TRIGGER T_FALHA FOR RECORC BEFORE UPDATE AS BEGIN EXCEPTION E_FALHA; END"},
         QStringLiteral("ATUALIZAÇÃO DE COD_RELACIONAMENTO_TCE EM RECORC"),
         QStringLiteral("gravação recusada pelo teste")},
        // one account related to two headings by two entities: its number
        // cannot be told
        {{RECDIS "(3, 2, '1112020000', '11120201')"},
         QStringLiteral("ATUALIZAÇÃO DE COD_RELACIONAMENTO_TCE EM RECORC"),
         QStringLiteral("multiple rows in singleton select")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etapa.toStdString());
        // A fresh fixture per case, built by hand inside one TEST: gtest leaves TestBody pure
        // virtual, so it gets an empty body, and the using lines reach the fixture's protected
        // members.
        struct : GeracaoTeste {
            using GeracaoTeste::g;
            using GeracaoTeste::insere;
            using GeracaoTeste::instalacao;
            void TestBody() override {}
        } t;
        catalogo();
        t.insere({
            "INSERT INTO RELACIONAMENTO_TCE_I (COD, RECEITA) VALUES (4, '11120200')",
            "INSERT INTO RELACIONAMENTO_TCE_I (COD, DESPESA) VALUES (1, 'X')",
            RECDIS "(1, 1, '1112020000', '11120200')",
            RECDIS "(2, 1, '1721010200', '17210102')",
            RECORC "(1, 1, '1112020000', '1', '00', 10, 4)",
            RECORC "(2, 1, '1721010200', '1', '00', 10, NULL)",
        });
        t.insere(c.comandos);
        // Taken after the case's own commands, so only the generator's changes can make the
        // snapshot differ.
        const QStringList antes = Relacoes(t.instalacao);
        InstrPlan_REC(t.g);

        EXPECT_EQ(Relacoes(t.instalacao), antes);
        EXPECT_EQ(LinhasDaConsulta(t.instalacao, kSqlCodigos), QStringList({"1|4", "2|"}));
        EXPECT_EQ(t.g.LstArqs.last().linhas, 0);
        Tabela& log = t.g.Log.tabela();
        // ASSERT so primeiro and the field reads never run on an empty log.
        ASSERT_EQ(log.totalLinhas(), 1);
        log.primeiro();
        EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("GRAVAÇÃO DO RELACIONAMENTO DAS RECEITAS"));
        const QString descricao = log[QStringLiteral("DESCRICAO")].texto();
        EXPECT_TRUE(descricao.startsWith(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR A NUMERAÇÃO DAS RECEITAS NA ETAPA: ") + c.etapa))
            << descricao.toStdString();
        EXPECT_TRUE(descricao.contains(c.motivo)) << descricao.toStdString();
    }
}

// Without a readable catalogue the file cannot be made: the run stops with
// a message naming it, before anything is written.
TEST_F(ReceitasTeste, RecSemCatalogoLegivelParaAntesDeGravar) {
    // The catalogue is never written here, and the sheet already holds number 4, so the final
    // relation check shows the failed run changed nothing.
    insere({
        "INSERT INTO RELACIONAMENTO_TCE_I (COD, RECEITA) VALUES (4, '11120200')",
        RECDIS "(1, 1, '1112020000', '11120200')",
        RECORC "(1, 1, '1112020000', '1', '00', 10, 4)",
    });
    const QString arquivoCatalogo = ArquivoDaPasta(QStringLiteral("TD"), QStringLiteral("MG_Receita.xml"));
    struct Caso {
        const char* nome;
        QByteArray conteudo;  // empty: no file
        QString trecho;
    } casos[] = {
        {"sem arquivo", QByteArray(), QStringLiteral("Não foi possível abrir")},
        {"não é XML", "<DATAPACKET><METADATA>", QStringLiteral("não é um XML válido")},
        {"sem DESCRICAO",
         "<?xml version=\"1.0\"?><DATAPACKET><METADATA><FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
         "</FIELDS></METADATA><ROWDATA/></DATAPACKET>",
         QStringLiteral("não traz o campo DESCRICAO")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before each case so the previous case's file cannot be read; for "sem arquivo"
        // this is the whole setup.
        QFile::remove(arquivoCatalogo);
        if (!c.conteudo.isEmpty()) {
            QDir().mkpath(QFileInfo(arquivoCatalogo).absolutePath());
            QFile f(arquivoCatalogo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        QString mensagem;
        // Only ErroArquivo is caught; if nothing is thrown the message stays empty and the checks
        // below fail.
        try {
            InstrPlan_REC(g);
        } catch (const ErroArquivo& e) {
            mensagem = e.texto();
        }
        EXPECT_TRUE(mensagem.contains(c.trecho)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("MG_Receita.xml"))) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("(TABDEF)"))) << mensagem.toStdString();
        EXPECT_EQ(Relacoes(instalacao), QStringList{"R|4|11120200"});
    }
}

// Each bimester sums its two months over all accounts. In the first case that is 10 + 20 - 5,50 =
// 24,50 and 110 + 120 + 0,25 = 230,25. In the second, January alone gives -5,50, March plus April
// gives 40,00, and the empty bimesters still print 0,00.
TEST_F(ReceitasTeste, MtbiarrecSomaOsMesesDeCadaBimestre) {
    struct Caso {
        const char* nome;
        std::vector<const char*> metas;
        std::string linhas;
    } casos[] = {
        {"metas de duas contas",
         {"INSERT INTO PREREC VALUES ('A', 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120)",
          // a negative target keeps its sign; months left blank add nothing
          "INSERT INTO PREREC (CODRE, VJANEIRO, VDEZEMBRO) VALUES ('B', -5.50, 0.25)"},
         Linhas({"24,50;70,00;110,00;150,00;190,00;230,25;"})},
        // a month no account has a target for does not wipe out its bimester
        {"meses sem meta em todas as contas",
         {"INSERT INTO PREREC (CODRE, VJANEIRO, VABRIL, VDEZEMBRO) VALUES ('B', -5.50, 40, 0.25)"},
         Linhas({"-5,50;40,00;0,00;0,00;0,00;0,25;"})},
        {"sem metas", {}, Linhas({"0,00;0,00;0,00;0,00;0,00;0,00;"})},
    };
    // account A is budgeted in two sheets: its targets still count once
    insere({RECORC "(1, 1, 'A', '1', '00', 10, NULL)", RECORC "(2, 1, 'A', '1', '01', 20, NULL)"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Targets are cleared so cases do not add up; the two sheets of account A stay for every
        // case.
        instalacao.executa(QStringLiteral("DELETE FROM PREREC"));
        insere(c.metas);
        InstrPlan_MTBIARREC(g);
        EXPECT_EQ(arquivo("MTBIARREC.CSV"), c.linhas);
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
