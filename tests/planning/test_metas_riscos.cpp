// MTFIS and RFIS from the annexes of the budget-guidelines law, and PERC.
#include <QFile>

#include "OrcamentoTeste.h"
#include "planning/Planejamento.h"

namespace {

using MetasRiscosTeste = GeracaoTeste;

// Field list of the goals annex: three year groups A, B and C, each with a CRR, a CST and a PIB
// value. The expected output maps A, B and C to 2025, 2026 and 2027.
const QString kCamposMetas = QStringLiteral(
    "<FIELD attrname=\"ANO\" fieldtype=\"i4\"/><FIELD attrname=\"SQL\" fieldtype=\"string\" WIDTH=\"256\"/>"
    "<FIELD attrname=\"TOT\" fieldtype=\"string\" WIDTH=\"256\"/><FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"ESP\" fieldtype=\"string\" WIDTH=\"50\"/><FIELD attrname=\"VCRRA\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VCSTA\" fieldtype=\"r8\"/><FIELD attrname=\"VPIBA\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VCRRB\" fieldtype=\"r8\"/><FIELD attrname=\"VCSTB\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VPIBB\" fieldtype=\"r8\"/><FIELD attrname=\"VCRRC\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VCSTC\" fieldtype=\"r8\"/><FIELD attrname=\"VPIBC\" fieldtype=\"r8\"/>");

// Field list of the risks annex: each row has two description and value pairs, DESC1 with VANO1
// and DESC2 with VANO2.
const QString kCamposRiscos = QStringLiteral(
    "<FIELD attrname=\"ANO\" fieldtype=\"i4\"/><FIELD attrname=\"SQL\" fieldtype=\"string\" WIDTH=\"256\"/>"
    "<FIELD attrname=\"TOT\" fieldtype=\"string\" WIDTH=\"256\"/><FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"DESC1\" fieldtype=\"string\" WIDTH=\"100\"/><FIELD attrname=\"VANO1\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"DESC2\" fieldtype=\"string\" WIDTH=\"100\"/><FIELD attrname=\"VANO2\" fieldtype=\"r8\"/>");

// Every annex test inserts this CADCLI row first, with MEXER 2025 matching the ANO of the annex
// rows.
const char* const kExercicio = "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')";

// Each year line holds the year, then the eight CRR values of items 1 to 8, then the eight CST
// values, then the eight PIB values.
TEST_F(MetasRiscosTeste, MtfisTresAnosComOsOitoItensDoAnexo) {
    insere({kExercicio});
    // the suite may write the name in any case
    GravaPacote(ArquivoDaPasta(QStringLiteral("D"), QStringLiteral("ldometas.xml")), kCamposMetas,
                {
                    "ANO=\"2025\" COD=\"1\" ESP=\"Receita Total\" VCRRA=\"1234.56\" VCSTA=\"1234.567\" VPIBA=\"1.2346\" "
                    "VCRRB=\"2000.5\" VCSTB=\"1500.25\" VPIBB=\"0.5\" VCRRC=\"-10\" VCSTC=\"3\" VPIBC=\"-0.012\"",
                    "ANO=\"2025\" COD=\"2\" ESP=\"Receitas Prim\u00E1rias\" VCRRA=\"2\" VCSTB=\"22\" VPIBC=\"0.002\"",
                    // a later row of an item replaces the earlier one; items
                    // outside 1-8 are not reported
                    "ANO=\"2025\" COD=\"3\" VCRRA=\"999\" VCSTA=\"999\"",
                    "ANO=\"2025\" COD=\"3\" VCRRA=\"3\" VCSTA=\"33\"",
                    "ANO=\"2025\" COD=\"9\" VCRRA=\"9999\" VCSTA=\"9999\" VPIBA=\"9\"",
                });
    // Worked numbers: item 1's VCSTA 1234.567 rounds to 1234.57 and prints as 123457,00. Its VPIBA
    // 1.2346 rounds to 1.235 and prints as 1235,000. Item 3 takes 3 and 33 from its second row.
    InstrPlan_MTFIS(g);

    // money x100 after rounding to 2 decimals, GDP shares x1000 after 3;
    // missing items and values are zero
    EXPECT_EQ(arquivo("MTFIS.CSV"),
              Linhas({
                  "2025;123456,00;200,00;300,00;0,00;0,00;0,00;0,00;0,00;123457,00;0,00;3300,00;0,00;0,00;0,00;0,00;0,00;"
                  "1235,000;0,000;0,000;0,000;0,000;0,000;0,000;0,000;",
                  "2026;200050,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;150025,00;2200,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                  "500,000;0,000;0,000;0,000;0,000;0,000;0,000;0,000;",
                  "2027;-1000,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;300,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                  "-12,000;2,000;0,000;0,000;0,000;0,000;0,000;0,000;",
              }));
    // The zero-filled items and the dropped item 9 produce no log entries.
    EXPECT_TRUE(log().isEmpty());
}

// Each risk row gives a 10 line with DESC1 and VANO1 and an 11 line with DESC2 and VANO2. Both
// lines carry the row's sequence number, in 15 digits on the first and 6 on the second.
TEST_F(MetasRiscosTeste, RfisDoisRegistrosPorRiscoOuLinha99) {
    insere({kExercicio});
    const QString anexo = ArquivoDaPasta(QStringLiteral("D"), QStringLiteral("LDORISCO.XML"));
    GravaPacote(anexo, kCamposRiscos,
                {
                    "ANO=\"2025\" COD=\"7\" DESC1=\"Demandas judiciais trabalhistas e previdenci\u00E1rias em curso no TJMG\" "
                    "VANO1=\"1500.5\" DESC2=\"Abertura de cr\u00E9ditos adicionais\" VANO2=\"1500.5\"",
                    "ANO=\"2025\" COD=\"8\" DESC1=\"Frustra\u00E7\u00E3o de receita; ICMS\" VANO1=\"300000\" DESC2=\"\"",
                });
    // The semicolon inside the second DESC1 is dropped, since the file separates fields with it.
    // An empty DESC2 prints as a blank, and a missing VANO2 as 0,00.
    InstrPlan_RFIS(g);
    // numbered in file order; descriptions cut to 50 (then the trailing blank goes)
    EXPECT_EQ(arquivo("RFIS.CSV"), Linhas({
                                       "10;000000000000001;02;2025;10;Demandas judiciais trabalhistas e previdenci\xE1rias;1500,50;",
                                       "11;000000000000001;000001;Abertura de cr\xE9" "ditos adicionais;1500,50;",
                                       "10;000000000000002;02;2025;10;Frustra\xE7\xE3o de receita ICMS;300000,00;",
                                       "11;000000000000002;000002; ;0,00;",
                                   }));

    // The annex is rewritten with no rows. Instead of leaving the file empty, RFIS writes a single
    // 99 line.
    GravaPacote(anexo, kCamposRiscos, {});
    InstrPlan_RFIS(g);
    EXPECT_EQ(arquivo("RFIS.CSV"), Linhas({"99;"}));
    EXPECT_TRUE(log().isEmpty());
}

// An annex that cannot be used stops the run with a message that names it
// and tells where it is typed in.
TEST_F(MetasRiscosTeste, AnexoIlegivelParaComMensagem) {
    insere({kExercicio});
    // Each case names the generator, the annex it reads, the content to write there and a phrase
    // the error message must contain.
    struct Caso {
        const char* nome;
        void (*gerador)(Gerador&);
        QString arquivo;
        QByteArray conteudo;  // empty: no file
        QString trecho;
    } casos[] = {
        {"sem LDORISCO", InstrPlan_RFIS, "LDORISCO.XML", QByteArray(), QStringLiteral("Não foi possível abrir")},
        {"LDOMETAS quebrado", InstrPlan_MTFIS, "LDOMETAS.XML", "<DATAPACKET><ROWDATA><ROW COD=\"1\"",
         QStringLiteral("não é um XML válido")},
        {"LDORISCO sem VANO2", InstrPlan_RFIS, "LDORISCO.XML",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"DESC1\" fieldtype=\"string\" WIDTH=\"50\"/>"
         "<FIELD attrname=\"VANO1\" fieldtype=\"r8\"/><FIELD attrname=\"DESC2\" fieldtype=\"string\" WIDTH=\"50\"/>"
         "</FIELDS></METADATA><ROWDATA/></DATAPACKET>",
         QStringLiteral("não traz o campo VANO2")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = ArquivoDaPasta(QStringLiteral("D"), c.arquivo);
        // The file is removed first so that one left by an earlier case or test cannot stand in
        // for a missing annex. The sem LDORISCO case depends on this.
        QFile::remove(caminho);
        if (!c.conteudo.isEmpty()) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        // The message stays empty if the generator returns without throwing ErroArquivo, and then
        // every check below fails.
        QString mensagem;
        try {
            c.gerador(g);
        } catch (const ErroArquivo& e) {
            mensagem = e.texto();
        }
        // Whatever the cause, every error must name the annex file and end with the same
        // instruction.
        EXPECT_TRUE(mensagem.contains(c.trecho)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(c.arquivo)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.endsWith(QStringLiteral("Entre no Módulo PPA e informe os dados em Programas LDO / Digitação dos anexos.")))
            << mensagem.toStdString();
    }
}

// This is a plain TEST rather than TEST_F, so each case builds its own fixture object below
// instead of sharing one across cases.
TEST(PercentualTeste, PercUmaLinhaPorEntidadeDoExecutivo) {
    // In each expected entry, %1 is filled with the field label of the entity screen.
    const QString resolver = QStringLiteral(
        "INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE > CAMPO \"%1\" . ENTIDADE: PREFEITURA ");
    struct Caso {
        const char* nome;
        std::vector<const char*> entidades;
        std::string linhas;
        QStringList log;
    } casos[] = {
        {"nenhuma prefeitura",
         {"INSERT INTO TABEMPRESA (EMPRESA, TIPO, CONTEMPLA_MG, PERC_MG) VALUES (2, 2, '1-SIM', 10)"},
         "",
         {}},
        {"prefeitura informada",
         {"INSERT INTO TABEMPRESA (EMPRESA, TIPO, CONTEMPLA_MG, PERC_MG) VALUES (1, 1, '1-SIM', 25.5)",
          "INSERT INTO TABEMPRESA (EMPRESA, TIPO, CONTEMPLA_MG, PERC_MG) VALUES (2, 2, '2-NAO', 10)"},
         Linhas({"1;25,50;"}),
         {}},
        {"duas prefeituras, uma sem os dados",
         {"INSERT INTO TABEMPRESA (EMPRESA, TIPO, CONTEMPLA_MG, PERC_MG) VALUES (1, 1, '2-NAO', 0)",
          "INSERT INTO TABEMPRESA (EMPRESA, TIPO, CONTEMPLA_MG, PERC_MG) VALUES (3, 1, NULL, NULL)"},
         Linhas({"2;0,00;", "0;0,00;"}),
         {QStringLiteral("PERC|2|CONTEMPLA PERCENTUAL|NÃO INFORMADO.|") + resolver.arg(QStringLiteral("ENTIDADE CONTEMPLOU...")),
          QStringLiteral("PERC|2|PERCENTUAL ESTABELECIDO|NÃO INFORMADO.|") + resolver.arg(QStringLiteral("PERCENTUAL ESTABELECIDO"))}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The anonymous subclass re-exports the members this test uses. The empty TestBody
        // overrides the pure virtual one of testing::Test, so the fixture can be created directly.
        struct : GeracaoTeste {
            using GeracaoTeste::arquivo;
            using GeracaoTeste::g;
            using GeracaoTeste::insere;
            using GeracaoTeste::log;
            void TestBody() override {}
        } t;
        t.insere(c.entidades);
        InstrPlan_PERC(t.g);
        EXPECT_EQ(t.arquivo("PERC.CSV"), c.linhas);
        EXPECT_EQ(t.log(), c.log);
    }
}

}  // namespace
