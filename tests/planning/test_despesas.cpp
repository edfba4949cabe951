// DSP file, the numbering of the expense keys it reports, and whole
// planning runs over the demo municipality.
#include <QDir>
#include <QFile>

#include "MotorTeste.h"
#include "OrcamentoTeste.h"
#include "engine/Municipios.h"
#include "planning/Planejamento.h"

namespace {

using DespesasTeste = GeracaoTeste;

// Column list of an allocation insert; each allocation below appends its own value tuple. The last
// value, COD_RELACIONAMENTO_TCE, is the expense key number that DSP overwrites, so the starting
// values (7, NULL, 3) show what a run changes or leaves alone.
#define DESORC                                                                                                    \
    "INSERT INTO DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, " \
    "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, COD_RELACIONAMENTO_TCE) VALUES "

// Registrations shared by the DSP tests: entities 1 and 2 with their CODAUDESP, and court expense
// codes for four element splits. 3.3.90.36.00 has a NULL COD_TCE, so an allocation on it cannot be
// related.
const char* const kCadastros[] = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', 1, '02')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '01')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '1', '90', '11', '00', '31901100')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '30', '00', '33903000')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '39', '01', '33903901')",
    "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '36', '00', NULL)",
    // what earlier runs left: an expense numbering and a revenue one
    "INSERT INTO RELACIONAMENTO_TCE_I (COD, DESPESA) VALUES (7, 'ANTIGA')",
    "INSERT INTO RELACIONAMENTO_TCE_I (COD, RECEITA) VALUES (1, '11120200')",
};

// Allocations 1 to 3 share every key field, so they collapse into one code. Allocation 4 sorts
// first by its key and gets code 1, and allocation 5 sorts last and gets code 3.
const char* const kAlocacoes[] = {
    // one key in three sheets: two sources, and one sheet of another entity
    DESORC "(1, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '1', '90', '11', '00', '1', '00', 1000.50, 7)",
    DESORC "(2, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '1', '90', '11', '00', '1', '02', 200.25, NULL)",
    DESORC "(3, 2, '02', '02', '01', '04', '122', '0001', '2001', '3', '1', '90', '11', '00', '1', '00', 10, NULL)",
    // a source without group, and an amount below zero
    DESORC "(4, 1, '01', '01', '01', '01', '031', '0005', '2006', '3', '3', '90', '39', '01', '', '01', -50, NULL)",
    // a source of four characters is accepted
    DESORC "(5, 1, '02', '03', '01', '10', '301', '0002', '1001', '3', '3', '90', '30', '00', '1', '590', 3000, NULL)",
};

// The key joins PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA and PROJATIV with the first six
// digits of COD_TCE: allocation 4 gives 01 01 01 01 031 0005 2006 + 339039. A source joins
// FONGRUPO and FONCODIGO, with an empty group written as 0: '' + '01' gives 001 and '1' + '590'
// gives 1590. Record 11 sums a source over entities, so 1000.50 + 10 gives 1010,50. Each record 10
// totals only its own entity, so 1000.50 + 200.25 gives 1200,75.
TEST_F(DespesasTeste, DspNumeraAsChavesEDetalhaPorFonte) {
    for (const char* sql : kCadastros) instalacao.executa(QString::fromUtf8(sql));
    for (const char* sql : kAlocacoes) instalacao.executa(QString::fromUtf8(sql));
    InstrPlan_DSP(g);

    // codes 1, 2, 3 in key order; the same code under two entities gives
    // two records 10, each followed by the whole split of the code
    EXPECT_EQ(arquivo("DSP.CSV"), Linhas({
                                      "10;1;02;01001;01;031;0005;2006; ;339039;-50,00;",
                                      "11;1;001;-50,00;",
                                      "10;2;02;02002;04;122;0001;2001; ;319011;10,00;",
                                      "11;2;100;1010,50;",
                                      "11;2;102;200,25;",
                                      "10;2;02;02002;04;122;0001;2001; ;319011;1200,75;",
                                      "11;2;100;1010,50;",
                                      "11;2;102;200,25;",
                                      "10;3;02;02003;10;301;0002;1001; ;339030;3000,00;",
                                      "11;3;1590;3000,00;",
                                  }));
    // Exactly one source-code error is logged, yet the file and the numbering are still written.
    // An invalid source does not stop the run the way a missing court code does in the next test.
    EXPECT_EQ(log(), QStringList{QStringLiteral(
                         "DSP|2|FONTE DE RECURSO|O CODIGO INFORMADO É INVÁLIDO.|INFORMAR EM: CONFIGURAÇÕES - FONTE DE RECURSOS.")});
    // the expense numbering is replaced, the revenue one left alone
    EXPECT_EQ(Relacoes(instalacao), QStringList({
                                        QStringLiteral("D|1|0101010103100052006339039"),
                                        QStringLiteral("D|2|0202010412200012001319011"),
                                        QStringLiteral("D|3|0203011030100021001339030"),
                                        QStringLiteral("R|1|11120200"),
                                    }));
    // Every allocation now points at its new code. Allocations 1, 2 and 3 all share code 2, and
    // allocation 1's old 7 is overwritten.
    EXPECT_EQ(LinhasDaConsulta(instalacao, QStringLiteral("select ficha, cod_relacionamento_tce from desorc order by ficha")),
              QStringList({"1|2", "2|2", "3|2", "4|1", "5|3"}));
    // The numbering is written inside a transaction, which must be closed when DSP returns.
    EXPECT_FALSE(dm.Conexao_.emTransacao());

    // a second run gives the same numbering
    InstrPlan_DSP(g);
    // The previous numbering is deleted before the inserts, a step the first failure case below
    // names. So the count stays at three expense rows plus the revenue one instead of growing.
    EXPECT_EQ(Relacoes(instalacao).size(), 4);
    EXPECT_EQ(Relacoes(instalacao).first(), QStringLiteral("D|1|0101010103100052006339039"));
}

// One allocation without a usable court code is enough for nothing to be written. Allocation 1 is
// valid, yet the file is empty and its code stays 7.
TEST_F(DespesasTeste, DspFichaSemDespesaDoTceDeixaArquivoVazioEBaseIntacta) {
    for (const char* sql : kCadastros) instalacao.executa(QString::fromUtf8(sql));
    insere({
        DESORC "(1, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '1', '90', '11', '00', '1', '00', 100, 7)",
        // an element without court code, and one missing from the catalogue
        DESORC "(8, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '3', '90', '36', '00', '1', '00', 100, NULL)",
        DESORC "(9, 1, '02', '02', '01', '04', '122', '0001', '2001', '3', '3', '90', '47', '00', '1', '00', 100, 3)",
    });
    // Snapshot of the relation rows, compared after the run to show that nothing was deleted or
    // inserted.
    const QStringList antes = Relacoes(instalacao);
    InstrPlan_DSP(g);

    // The file is empty and the result counts zero lines, even though allocation 1 alone could
    // have been reported.
    EXPECT_EQ(arquivo("DSP.CSV"), "");
    EXPECT_EQ(resultado().linhas, 0);
    // Sorted first, because the test does not fix the order in which allocations 8 and 9 are
    // checked.
    QStringList entradas = log();
    entradas.sort();
    const QString entrada = QStringLiteral(
        "DSP|1|RELACIONAMENTO DA FICHA|INFORMAR O RELACIONAMENTO DA FICHA: %1 CONFORME CODIGO DE DESPESA DO TCE-MG.  |"
        "INFORMAR EM CONFIGURAÇÕES - ELEMENTO DA DESPESA.");
    EXPECT_EQ(entradas, QStringList({entrada.arg(8), entrada.arg(9)}));
    // nothing was written: the old numbering still matches the old codes
    EXPECT_EQ(Relacoes(instalacao), antes);
    EXPECT_EQ(LinhasDaConsulta(instalacao, QStringLiteral("select ficha, cod_relacionamento_tce from desorc order by ficha")),
              QStringList({"1|7", "8|", "9|3"}));
}

// Without allocations the run still deletes the previous expense numbering. The D|7|ANTIGA row
// from the registrations is gone, only the revenue row remains, and nothing is logged.
TEST_F(DespesasTeste, DspSemAlocacoesArquivoVazioSemErro) {
    for (const char* sql : kCadastros) instalacao.executa(QString::fromUtf8(sql));
    InstrPlan_DSP(g);
    EXPECT_EQ(arquivo("DSP.CSV"), "");
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(Relacoes(instalacao), QStringList{QStringLiteral("R|1|11120200")});
}

// A write refused by the database: everything done before it is undone,
// one error names the step, and the file stays empty.
TEST(DespesasGravacao, FalhaNaGravacaoDesfazTudoERegistraUmErro) {
    // gatilho is the DDL of a trigger that raises E_FALHA at one write; etapa is the step name
    // that must appear in the logged message.
    struct Caso {
        const char* gatilho;
        QString etapa;
    };
    // The failures hit three steps: the delete of the old numbering, an insert that fails only for
    // code 2, and an update that fails only for allocation 5. In the last two, the other writes of
    // the step can succeed first and must be undone as well.
    const Caso casos[] = {
        {"CREATE TRIGGER T_FALHA FOR RELACIONAMENTO_TCE_I BEFORE DELETE AS BEGIN EXCEPTION E_FALHA; END",
         QStringLiteral("EXCLUSÃO DA NUMERAÇÃO ANTERIOR EM RELACIONAMENTO_TCE_I")},
        {"CREATE TRIGGER T_FALHA FOR RELACIONAMENTO_TCE_I BEFORE INSERT AS BEGIN IF (NEW.COD = 2) THEN EXCEPTION E_FALHA; END",
         QStringLiteral("INCLUSÃO DO CÓDIGO 2 (0202010412200012001319011) EM RELACIONAMENTO_TCE_I")},
        {"CREATE TRIGGER T_FALHA FOR DESORC BEFORE UPDATE AS BEGIN IF (OLD.FICHA = 5) THEN EXCEPTION E_FALHA; END",
         QStringLiteral("ATUALIZAÇÃO DE COD_RELACIONAMENTO_TCE EM DESORC")},
    };
    // Each case builds its own fixture, so the previous case's trigger and exception do not carry
    // over.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gatilho);
        // TestBody is pure virtual in gtest's Test, so this local subclass must override it before
        // the fixture can be created. The using-declarations make the protected members reachable
        // from the loop.
        struct : GeracaoTeste {
            using GeracaoTeste::dm;
            using GeracaoTeste::g;
            using GeracaoTeste::instalacao;
            void TestBody() override {}
        } t;
        for (const char* sql : kCadastros) t.instalacao.executa(QString::fromUtf8(sql));
        for (const char* sql : kAlocacoes) t.instalacao.executa(QString::fromUtf8(sql));
        // The exception must exist before the trigger that raises it is created.
        t.instalacao.executa(QStringLiteral("CREATE EXCEPTION E_FALHA 'gravação recusada pelo teste'"));
        t.instalacao.executa(QString::fromUtf8(c.gatilho));
        // Captured after the whole setup, so the comparison after the run is against exactly this
        // state.
        const QStringList antes = Relacoes(t.instalacao);
        const QString sqlCodigos = QStringLiteral("select ficha, cod_relacionamento_tce from desorc order by ficha");
        const QStringList codigosAntes = LinhasDaConsulta(t.instalacao, sqlCodigos);

        InstrPlan_DSP(t.g);

        EXPECT_EQ(Relacoes(t.instalacao), antes);
        EXPECT_EQ(LinhasDaConsulta(t.instalacao, sqlCodigos), codigosAntes);
        // Even on the failure path the transaction must be closed, not left open.
        EXPECT_FALSE(t.dm.Conexao_.emTransacao());
        // The failed run reports zero lines and counts its single error in the file's status.
        EXPECT_EQ(t.g.LstArqs.last().linhas, 0);
        EXPECT_EQ(t.g.LstArqs.last().status, QStringLiteral("1 REGISTRO COM ERRO!"));
        Tabela& log = t.g.Log.tabela();
        // The failure is logged once, not once per record.
        ASSERT_EQ(log.totalLinhas(), 1);
        log.primeiro();
        EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("GRAVAÇÃO DO RELACIONAMENTO DAS DESPESAS"));
        const QString descricao = log[QStringLiteral("DESCRICAO")].texto();
        EXPECT_TRUE(descricao.startsWith(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR A NUMERAÇÃO DAS DESPESAS NA ETAPA: ") + c.etapa +
                                         QStringLiteral(". MOTIVO: ")))
            << descricao.toStdString();
        EXPECT_TRUE(descricao.contains(QStringLiteral("gravação recusada pelo teste"))) << descricao.toStdString();
        // The database's error text may span several lines, but the log entry keeps it on one.
        EXPECT_FALSE(descricao.contains(QLatin1Char('\n')));
    }
}

// Puts the demo's targets and risks files in the year folder and the revenue catalogue in the TD
// folder, copying them from the source tree named by GERADOR_FONTE_DB. QFile::copy leaves an
// existing destination in place.
void copiaArquivosDemo(const InstalacaoTeste& instalacao) {
    const QString db = QStringLiteral(GERADOR_FONTE_DB);
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(db + QStringLiteral("/demo/arquivos/") + QLatin1String(nome), instalacao.pastaAno() + QLatin1String(nome));
    const QString tabdef = CaminhoNativo(RetornaCaminho(QStringLiteral("TD")));
    QDir().mkpath(tabdef);
    QFile::copy(db + QStringLiteral("/tabdef/MG_Receita.xml"), QDir(tabdef).filePath(QStringLiteral("MG_Receita.xml")));
}

// The run driver counts the failed numbering among the run's errors.
TEST_F(DespesasTeste, FalhaNaNumeracaoFazAExecucaoTerminarComErros) {
    for (const char* sql : kCadastros) instalacao.executa(QString::fromUtf8(sql));
    for (const char* sql : kAlocacoes) instalacao.executa(QString::fromUtf8(sql));
    // The trigger rejects every allocation update, so the numbering fails at its last step, after
    // the delete and the inserts.
    insere({
        "INSERT INTO CADCLI (CODIGO, MEXER, HABITANTES) VALUES (1, '2025', 7012)",
        "UPDATE TABEMPRESA SET CGC = '18.008.001/0001-48' WHERE EMPRESA = 1",
        "CREATE EXCEPTION E_FALHA 'gravação recusada pelo teste'",
        "CREATE TRIGGER T_FALHA FOR DESORC BEFORE UPDATE AS BEGIN EXCEPTION E_FALHA; END",
    });
    copiaArquivosDemo(instalacao);
    QTemporaryDir saida;
    // A planning run limited to DSP, with no zipping, writing into a temporary folder that is
    // removed together with saida.
    ParametrosExecucao p;
    p.tipo = int(TipoGeracao::Planejamento);
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    p.lrf = 0;
    p.pasta = saida.path() + QLatin1Char('/');
    p.zipar = false;
    p.arquivos.CarregaListaArquivos(p.tipo);
    p.arquivos.MarcaSomente({QStringLiteral("DSP")});

    // The driver turns the numbering failure into ComErros and ends with its error message.
    EXPECT_EQ(execucao.Executa(p), ResultadoExecucao::ComErros);
    EXPECT_EQ(mensagens.textos().last(), QStringLiteral("Existem Arquivos Gerados com Erro!"));
    // The failure counts once in the submission's error counter.
    EXPECT_EQ(g.Contexto.ErrosRemessa, 1);
    // The rollback restores the numbering left by the registrations.
    EXPECT_EQ(Relacoes(instalacao), QStringList({QStringLiteral("D|7|ANTIGA"), QStringLiteral("R|1|11120200")}));
}

// A municipality under 50 000 inhabitants chooses the periodicity of its
// fiscal reports; only the identification file carries it.
TEST(PlanejamentoDemo, CadaPeriodicidadeGeraTodosOsArquivosComLinhas) {
    MotorTeste m(2025, true);
    copiaArquivosDemo(m.instalacao);
    // These files must not depend on the periodicity; the second iteration compares them with the
    // first.
    const QStringList meus = {"DSP", "REC", "MTFIS", "RFIS", "MTBIARREC", "PERC"};
    QMap<QString, QByteArray> anteriores;
    // lrf 0 and 1 are the two periodicity choices, and each iteration reruns the whole planning
    // generation.
    for (int lrf : {0, 1}) {
        SCOPED_TRACE(lrf);
        ParametrosExecucao p = m.parametros(TipoGeracao::Planejamento);
        p.lrf = lrf;
        p.zipar = false;
        p.arquivos.CarregaListaArquivos(int(TipoGeracao::Planejamento));
        // The demo is expected to end with errors; if it does not, the collected messages are
        // printed to help diagnose.
        EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::ComErros) << m.mensagens.textos().join('|').toStdString();
        // All fourteen planning files are produced, and each has at least one line.
        ASSERT_EQ(m.g.LstArqs.size(), 14);
        for (const ResultadoArquivo& r : m.g.LstArqs) EXPECT_GT(r.linhas, 0) << r.arquivo.toStdString();

        const QString pasta = m.pastaSaida() + QStringLiteral("INSTR_PLAN/");
        const QList<QByteArray> ide = LinhasCsv(pasta + "IDE.CSV");
        ASSERT_EQ(ide.size(), 1);
        // The eighth field of the single IDE line is the choice plus one: lrf 0 writes 1 and lrf 1
        // writes 2.
        EXPECT_EQ(ide.first().split(';').value(7), QByteArray::number(lrf + 1));
        EXPECT_EQ(LinhasCsv(pasta + "PERC.CSV"), QList<QByteArray>{"1;25,00;"});
        EXPECT_EQ(LinhasCsv(pasta + "MTBIARREC.CSV"),
                  QList<QByteArray>{"3136000,00;2556000,00;2616000,00;2587000,00;2567000,00;2698000,00;"});
        EXPECT_EQ(LinhasCsv(pasta + "RFIS.CSV"), (QList<QByteArray>{
                                                     "10;000000000000001;02;2025;10;Demandas judiciais trabalhistas;150000,00;",
                                                     "11;000000000000001;000001;Abertura de cr\xE9" "ditos adicionais;150000,00;",
                                                     "10;000000000000002;02;2025;10;Frustra\xE7\xE3o de arrecada\xE7\xE3o;300000,00;",
                                                     "11;000000000000002;000002;Limita\xE7\xE3o de empenho e movimenta\xE7\xE3o;300000,00;",
                                                     "10;000000000000003;02;2025;10;Calamidade p\xFA" "blica - chuvas;80000,00;",
                                                     "11;000000000000003;000003;Reserva de conting\xEA" "ncia;80000,00;",
                                                 }));
        // the rest does not depend on the choice, and a second run renumbers alike
        for (const QString& codigo : meus) {
            const QByteArray dados = LeArquivo(pasta + codigo + QStringLiteral(".CSV"));
            // The first run only stores each file. The second must match it byte for byte, which
            // includes DSP renumbering its keys the same way.
            if (anteriores.contains(codigo)) {
                EXPECT_EQ(dados, anteriores.value(codigo)) << codigo.toStdString();
            }
            anteriores.insert(codigo, dados);
        }
    }
}

}  // namespace
