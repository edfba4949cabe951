// The run driver: validations, the three types of generation, archive,
// cancel, failure, and the command line's exit statuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "MotorTeste.h"
#include "engine/AtualizaBase.h"
#include "engine/Identificacao.h"
#include "foundation/Ini.h"

namespace {

QString hoje() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }


void copiaAnexos(const MotorTeste& m) {
    const QString origem = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(origem + QLatin1String(nome), m.instalacao.pastaAno() + QLatin1String(nome));
}

// Fills a file with one line; used to drive the run with several files.
// Lines of each file's declared layout: the run reads its files back at the
// end and would warn about any other.
void geraPessoa(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    g.GravaLinha(QStringLiteral("10;2;18008001000148;PESSOA;1; ;"));
    g.FinalizaArquivo();
}
void geraOrgao(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão"))) return;
    g.GravaLinha(QStringLiteral("10;02;01;18008001000148"));
    g.FinalizaArquivo();
}
void falhaNoMeio(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    g.GravaLinha(QStringLiteral("10;meio;"));
    throw ErroBanco(QStringLiteral("Dynamic SQL Error\nTable unknown\nPESSOAS"));
}

// Presses cancel at the n-th repaint point of a kind.
class CancelaEm : public ObservadorGeracao {
public:
    enum Ponto { FimDeArquivo, Registro };
    CancelaEm(Gerador& g, Ponto ponto, int vez) : m_g(g), m_ponto(ponto), m_vez(vez) {}
    void arquivoFinalizado(const ResultadoArquivo&) override { conta(FimDeArquivo); }
    void registroFeito(int, int) override { conta(Registro); }

private:
    void conta(Ponto p) {
        if (p == m_ponto && --m_vez == 0) m_g.Cancela();
    }
    Gerador& m_g;
    Ponto m_ponto;
    int m_vez;
};

// A file of several rows, to be cancelled in its middle.
void geraVariasLinhas(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    for (Tabela& q = g.AbreConsulta(QStringLiteral("select * from tabempresa")); !q.fim(); g.ProximoRegistro())
        g.GravaLinha(
            QStringLiteral("10;2;%1;EMPRESA;1; ;").arg(q[QStringLiteral("EMPRESA")].texto(), 14, QLatin1Char('0')));
    g.FinalizaArquivo();
}

TEST(Execucao, EachValidationRefusesWithItsMessage) {
    struct Caso {
        const char* nome;
        std::function<void(MotorTeste&, ParametrosExecucao&)> prepara;
        QString mensagem;
        FocoRecusa foco;
    };
    const QString semAnexos = QStringLiteral("Entre no Módulo PPA e informe os dados em Programas LDO / Digitação dos anexos.");
    const std::vector<Caso> casos = {
        {"entidade não numérica", [](MotorTeste&, ParametrosExecucao& p) { p.entidade = QStringLiteral("1a"); },
         QStringLiteral("'1a' não é um valor inteiro válido"), FocoRecusa::Entidade},
        {"sem tipo", [](MotorTeste&, ParametrosExecucao& p) { p.tipo = -1; },
         QStringLiteral("Selecione pelo menos um Tipo de Geração."), FocoRecusa::Tipo},
        {"sem município", [](MotorTeste&, ParametrosExecucao& p) { p.municipio = -1; },
         QStringLiteral("Escolha o Município!"), FocoRecusa::Municipio},
        {"pasta em branco", [](MotorTeste&, ParametrosExecucao& p) { p.pasta = QStringLiteral("  "); },
         QStringLiteral("Escolha o local onde será gravados os arquivos!"), FocoRecusa::Pasta},
        {"pasta inexistente", [](MotorTeste& m, ParametrosExecucao& p) { p.pasta = m.pastaSaida() + QStringLiteral("nao/existe/"); },
         QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), FocoRecusa::DialogoPasta},
        {"entidade sem cadastro", [](MotorTeste&, ParametrosExecucao& p) { p.entidade = QStringLiteral("77"); },
         QStringLiteral("Entidade Contábil não cadastrada!"), FocoRecusa::Entidade},
        {"mensal sem mês", [](MotorTeste&, ParametrosExecucao& p) { p.mes = -1; },
         QStringLiteral("Escolha o Mês de Referência!"), FocoRecusa::Mes},
        {"planejamento da câmara",
         [](MotorTeste&, ParametrosExecucao& p) { p.tipo = 0; p.entidade = QStringLiteral("2"); },
         QStringLiteral("Entidades que não são do tipo PREFEITURA, não enviam documento de Instrumentos de Planejamento e "
                        "Inclusão de Programas"),
         FocoRecusa::Entidade},
        {"inclusão da câmara",
         [](MotorTeste&, ParametrosExecucao& p) { p.tipo = 1; p.entidade = QStringLiteral("2"); },
         QStringLiteral("Entidades que não são do tipo PREFEITURA, não enviam documento de Instrumentos de Planejamento e "
                        "Inclusão de Programas"),
         FocoRecusa::Entidade},
        {"sem habitantes",
         [](MotorTeste& m, ParametrosExecucao& p) {
             p.tipo = 0;
             m.instalacao.executa(QStringLiteral("UPDATE CADCLI SET HABITANTES = NULL"));
         },
         QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), FocoRecusa::Nenhum},
        {"sem periodicidade", [](MotorTeste&, ParametrosExecucao& p) { p.tipo = 0; p.lrf = -1; },
         QStringLiteral("Selecione o Relatório LRF"), FocoRecusa::Lrf},
        {"sem LDOMETAS",
         [](MotorTeste& m, ParametrosExecucao& p) {
             p.tipo = 0;
             QFile::remove(m.instalacao.pastaAno() + QStringLiteral("LDOMETAS.XML"));
         },
         semAnexos, FocoRecusa::Nenhum},
        {"sem LDORISCO",
         [](MotorTeste& m, ParametrosExecucao& p) {
             p.tipo = 0;
             QFile::remove(m.instalacao.pastaAno() + QStringLiteral("LDORISCO.XML"));
         },
         semAnexos, FocoRecusa::Nenhum},
    };
    for (const Caso& c : casos) {
        MotorTeste m(2025, true);
        copiaAnexos(m);
        ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
        c.prepara(m, p);
        EXPECT_EQ(m.g.Executa(p), ResultadoExecucao::Recusada) << c.nome;
        EXPECT_EQ(m.mensagens.textos(), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(m.g.Foco(), c.foco) << c.nome;
        EXPECT_FALSE(m.g.EmExecucao());
        EXPECT_TRUE(QDir(m.pastaSaida()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << c.nome;
    }
}

TEST(Execucao, ARefusedRunStillSavesTheChoices) {
    MotorTeste m(2025, true);
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    p.mes = -1;
    p.lrf = 1;
    p.semLicitacao = true;
    ASSERT_EQ(m.g.Executa(p), ResultadoExecucao::Recusada);
    const ParametrosGerador lidos = ParametrosGerador::le();
    EXPECT_EQ(lidos.municipio, p.municipio);
    EXPECT_EQ(lidos.caminho, p.pasta);
    EXPECT_EQ(lidos.entidade, QStringLiteral("1"));
    EXPECT_EQ(lidos.mes, -1);
    EXPECT_EQ(lidos.tipoDoc, 2);
    EXPECT_EQ(lidos.tipoLrf, 1);
    EXPECT_TRUE(lidos.chLicitacao);
}

TEST(Execucao, MonthlyRunWritesTheIdentificationArchiveAndLog) {
    MotorTeste m(2025, true);
    // the engine's run, not the monthly files: only the identification
    m.g.MarcaSomente({QStringLiteral("IDE")});
    const ResultadoExecucao r = m.g.Executa(m.parametros(TipoGeracao::Mensal));
    EXPECT_EQ(r, ResultadoExecucao::Sucesso) << m.mensagens.textos().join('|').toStdString();
    EXPECT_EQ(m.mensagens.textos(), QStringList{QStringLiteral("Arquivos Gerados com Sucesso!")});

    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    const QString zip = pasta + QStringLiteral("AM_01338_02_03_2025.ZIP");
    EXPECT_EQ(m.g.ArquivoZip(), zip);
    // the archive holds every file of the run
    QStringList arquivos;
    for (const ResultadoArquivo& r : m.g.LstArqs) arquivos << r.arquivo;
    arquivos.sort();
    EXPECT_TRUE(arquivos.contains(QStringLiteral("IDE.CSV")));
    EXPECT_EQ(ConteudoZip(zip), arquivos);
    // zipping asked for: only the archive stays
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("AM_01338_02_03_2025.ZIP")});
    EXPECT_TRUE(QFileInfo::exists(m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
    EXPECT_EQ(m.g.Contexto.DataInicial, QStringLiteral("01/03/2025"));
    EXPECT_EQ(m.g.Contexto.DataFinal, QStringLiteral("31/03/2025"));
    EXPECT_EQ(m.g.Contexto.DataGeracao, hoje());
}

TEST(Execucao, EachTypeWritesItsIdentificationLine) {
    struct Caso {
        TipoGeracao tipo;
        QString pasta, zip;
        QByteArray linha;
    } casos[] = {
        {TipoGeracao::Mensal, "ACOMP_MENS/", "AM_01338_02_03_2025.ZIP",
         "01338;18008001000148;02;02;2025;03;" + hoje().toLatin1() + "; ;"},
        {TipoGeracao::Planejamento, "INSTR_PLAN/", "IP_01338_2025.ZIP",
         "01338;18008001000148;02;02;2025;2022;2025;1;" + hoje().toLatin1() + "; ;"},
        {TipoGeracao::Inclusao, "INCL_PROG/", "AIP_01338_2025.ZIP",
         "01338;18008001000148;02;02;2025;03;" + hoje().toLatin1() + "; ;"},
    };
    for (const Caso& c : casos) {
        MotorTeste m(2025, true);
        copiaAnexos(m);
        ParametrosExecucao p = m.parametros(c.tipo);
        p.zipar = false;
        m.g.CarregaListaArquivos(int(c.tipo));
        m.g.MarcaSomente({QStringLiteral("IDE")});
        const ResultadoExecucao r = m.g.Executa(p);
        EXPECT_TRUE(r == ResultadoExecucao::Sucesso || r == ResultadoExecucao::ComErros) << m.mensagens.textos().join('|').toStdString();
        const QString pasta = m.pastaSaida() + c.pasta;
        EXPECT_EQ(LinhasCsv(pasta + "IDE.CSV"), QList<QByteArray>{c.linha}) << c.pasta.toStdString();
        // without zipping both the CSV files and the archive stay
        EXPECT_TRUE(QFileInfo::exists(pasta + c.zip)) << c.zip.toStdString();
        EXPECT_TRUE(ConteudoZip(pasta + c.zip).contains(QStringLiteral("IDE.CSV")));
    }
}

TEST(Execucao, MonthlyIdentificationOfAnotherEntityCarriesTheExecutivesCnpj) {
    MotorTeste m(2025, true);
    m.instalacao.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODAUDESP) "
                                        "VALUES (9, 'CONSÓRCIO INTERMUNICIPAL', '11.222.333/0001-81', 11, '09')"));
    struct Caso {
        QString entidade;
        QByteArray linha;
        int erros;
    } casos[] = {
        {"2", "01338;18008001000148;01;01;2025;03;" + hoje().toLatin1() + "; ;", 0},
        {"9", "01338;18008001000148;09;00;2025;03;" + hoje().toLatin1() + "; ;", 1},
    };
    for (const Caso& c : casos) {
        ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
        p.entidade = c.entidade;
        p.zipar = false;
        m.g.MarcaSomente({QStringLiteral("IDE")});
        m.g.Executa(p);
        EXPECT_EQ(LinhasCsv(m.pastaSaida() + "ACOMP_MENS/IDE.CSV"), QList<QByteArray>{c.linha});
        EXPECT_EQ(m.g.Contexto.ErrosRemessa, c.erros);
    }
    Tabela& log = m.g.Log.tabela();
    ASSERT_EQ(log.totalLinhas(), 1);
    log.primeiro();
    EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("TIPO DO ORGÃO"));
    EXPECT_EQ(log[QStringLiteral("RESOLVER")].texto(),
              QStringLiteral("INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                             "ENTIDADE:  CONSÓRCIO INTERMUNICIPAL"));
    EXPECT_EQ(log[QStringLiteral("REGISTRO")].inteiro(), 1);
    EXPECT_EQ(m.mensagens.textos().last(), QStringLiteral("Existem Arquivos Gerados com Erro!"));
}

TEST(Execucao, CancelAfterTheFirstFileLeavesOnlyThatFile) {
    MotorTeste m(2025, true);
    m.g.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraPessoa, geraOrgao});
    CancelaEm obs(m.g, CancelaEm::FimDeArquivo, 1);
    m.g.defineObservador(&obs);
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    EXPECT_EQ(ConteudoZip(m.g.ArquivoZip()), QStringList{QStringLiteral("IDE.CSV")});
    EXPECT_EQ(m.g.LstArqs.size(), 1);
}

TEST(Execucao, CancelInTheMiddleOfAFileFinishesThatFile) {
    MotorTeste m(2025, true);
    m.g.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraVariasLinhas, geraOrgao});
    CancelaEm obs(m.g, CancelaEm::Registro, 2);  // IDE's only row, then PESSOA's first
    m.g.defineObservador(&obs);
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    EXPECT_EQ(ConteudoZip(m.g.ArquivoZip()), (QStringList{QStringLiteral("IDE.CSV"), QStringLiteral("PESSOA.CSV")}));
    ASSERT_EQ(m.g.LstArqs.size(), 2);
    EXPECT_EQ(m.g.LstArqs[1].linhas, 3);
}

TEST(Execucao, AGeneratorThatFailsLeavesNoHalfFileAndTheEngineReady) {
    MotorTeste m(2025, true);
    m.g.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, falhaNoMeio});
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Falha);
    ASSERT_FALSE(m.mensagens.registros.isEmpty());
    EXPECT_EQ(m.mensagens.registros.last().titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(m.mensagens.registros.last().texto.contains(QStringLiteral("Table unknown")));
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("IDE.CSV")});
    EXPECT_TRUE(QFileInfo::exists(m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
    EXPECT_FALSE(m.g.EmExecucao());

    m.g.defineOrdem(TipoGeracao::Mensal, {});
    m.g.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
}

TEST(Execucao, TheAnnexesAreFoundWhateverTheCaseOfTheirNames) {
    MotorTeste m(2025, true);
    const QString origem = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    QFile::copy(origem + QStringLiteral("LDOMETAS.XML"), m.instalacao.pastaAno() + QStringLiteral("ldometas.xml"));
    QFile::copy(origem + QStringLiteral("LDORISCO.XML"), m.instalacao.pastaAno() + QStringLiteral("LdoRisco.Xml"));
    m.g.CarregaListaArquivos(0);
    m.g.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Planejamento)), ResultadoExecucao::Sucesso)
        << m.mensagens.textos().join('|').toStdString();
}

TEST(Execucao, AFailureBeforeTheLogIsRecreatedKeepsTheLastSavedLog) {
    MotorTeste m(2025, true);
    const QString arquivoLog = m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML");
    {
        QFile f(arquivoLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<DATAPACKET/>");
    }
    // the reference-data look-up fails before any validation
    m.instalacao.executa(QStringLiteral("DROP TABLE DESFORCRC_PADRAO"));
    m.instalacao.desconecta();
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Falha);
    ASSERT_FALSE(m.mensagens.registros.isEmpty());
    EXPECT_EQ(m.mensagens.registros.last().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(LeArquivo(arquivoLog), QByteArray("<DATAPACKET/>"));
    EXPECT_FALSE(m.g.EmExecucao());
}

TEST(Execucao, ASecondRunCannotStartInsideTheFirst) {
    MotorTeste m(2025, true);
    m.g.MarcaSomente({QStringLiteral("IDE")});
    struct Reentra : ObservadorGeracao {
        Gerador* g = nullptr;
        MotorTeste* m = nullptr;
        ResultadoExecucao interna = ResultadoExecucao::Sucesso;
        void arquivoIniciado(const ResultadoArquivo&, int, int) override { interna = g->Executa(m->parametros(TipoGeracao::Mensal)); }
    } obs;
    obs.g = &m.g;
    obs.m = &m;
    m.g.defineObservador(&obs);
    m.g.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_EQ(m.g.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    EXPECT_EQ(obs.interna, ResultadoExecucao::Ocupado);
}

TEST(AtualizaBase, InsertsEachCertificateOnce) {
    MotorTeste m;
    AtualizaBase(m.g);
    AtualizaBase(m.g);
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT CODIGO, DESCR FROM DESFORCRC_PADRAO ORDER BY CODIGO"), t);
    QStringList linhas;
    for (t.primeiro(); !t.fim(); t.proximo()) linhas << t[QStringLiteral("CODIGO")].texto() + " " + t[QStringLiteral("DESCR")].texto();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"),
                                   QStringLiteral("2 COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"),
                                   QStringLiteral("3 CERTIDÃO DE REGULARIDADE DO INSS (INSS)"),
                                   QStringLiteral("4 CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)")}));
}

TEST(AtualizaBase, KeepsACertificateThatIsAlreadyThere) {
    MotorTeste m;
    m.instalacao.executa(QStringLiteral("INSERT INTO DESFORCRC_PADRAO (CODIGO, DESCR) VALUES (7, 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)')"));
    AtualizaBase(m.g);
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT CODIGO FROM DESFORCRC_PADRAO ORDER BY CODIGO"), t);
    QStringList codigos;
    for (t.primeiro(); !t.fim(); t.proximo()) codigos << t[QStringLiteral("CODIGO")].texto();
    EXPECT_EQ(codigos, (QStringList{"7", "8", "9", "10"}));
}

// The command line maps the outcome to its exit status.
TEST(LinhaDeComando, ExitStatuses) {
    InstalacaoTeste inst(2025, true);
    inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (9, 'X', 11, '09')"));
    inst.desconecta();
    QTemporaryDir saida;
    struct Caso {
        QStringList args;
        int status;
        QString texto;  // expected in stdout or stderr
    } casos[] = {
        {{"--tipo", "mensal", "--municipio", "1338", "--entidade", "1", "--mes", "03", "--arquivos", "IDE"}, 0,
         "AM_01338_02_03_2025.ZIP"},
        {{"--tipo", "mensal", "--municipio", "1338", "--entidade", "9", "--mes", "03", "--arquivos", "IDE"}, 3, "1 erros"},
        {{"--tipo", "mensal", "--municipio", "1338", "--entidade", "1"}, 2, "Escolha o Mês de Referência!"},
        {{"--tipo", "mensal", "--municipio", "9999", "--entidade", "1", "--mes", "03"}, 2, "9999"},
        {{"--tipo", "mensal", "--municipio", "1338", "--entidade", "1", "--mes", "03", "--arquivos", "IDE,XYZ"}, 2, "XYZ"},
    };
    for (const Caso& c : casos) {
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), QStringList{"--instalacao", inst.pasta(), "gerar", "--pasta", saida.path()} + c.args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString tudo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(c.texto)) << tudo.toStdString();
    }
    // a database that cannot be opened is a failure
    QFile::remove(inst.arquivoBanco());
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), {"--instalacao", inst.pasta(), "gerar", "--tipo", "mensal", "--municipio", "1338",
                                           "--entidade", "1", "--mes", "03", "--pasta", saida.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
}

}  // namespace
