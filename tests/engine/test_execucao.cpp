// The run driver: validations, the three types of generation, archive,
// cancel, failure, and the command line's exit statuses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#include "MotorTeste.h"
#include "engine/AtualizaBase.h"
#include "engine/Identificacao.h"
#include "foundation/Ini.h"

namespace {

// Today's date as day, month and four-digit year with no separators. For example, 5 March 2025
// gives "05032025". The identification lines and DataGeracao are compared against it.
QString hoje() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }


// Copies the two annex files, LDOMETAS.XML and LDORISCO.XML, from the demo source tree into the
// installation's year folder. Runs of the other types can then get past the annex check.
// QFile::copy does not overwrite an existing destination, and its result is ignored here.
void copiaAnexos(const MotorTeste& m) {
    const QString origem = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* nome : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(origem + QLatin1String(nome), m.instalacao.pastaAno() + QLatin1String(nome));
}

// Fills a file with one line; used to drive the run with several files.
// Lines of each file's declared layout: the run reads its files back at the
// end and would warn about any other.
void geraPessoa(Gerador& g) {
    // If IniciaArquivo refuses the PESSOA layout, nothing is written and the function returns
    // without finishing a file.
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    g.GravaLinha(QStringLiteral("10;2;18008001000148;PESSOA;1; ;"));
    g.FinalizaArquivo();
}
// Same shape as geraPessoa, for the ORGAO layout. Ordered with AcompMens_IDE and geraPessoa, it
// gives the three files IDE, ORGAO and PESSOA that the archive tests expect.
void geraOrgao(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão"))) return;
    g.GravaLinha(QStringLiteral("10;02;01;18008001000148"));
    g.FinalizaArquivo();
}
// Starts a PESSOA file and writes one row, then throws a database error before FinalizaArquivo is
// reached. The failure test expects no PESSOA.CSV afterwards, and the error text, "Table unknown"
// included, in the last message.
void falhaNoMeio(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    g.GravaLinha(QStringLiteral("10;meio;"));
    throw ErroBanco(QStringLiteral("Dynamic SQL Error\nTable unknown\nPESSOAS"));
}

// Presses cancel at the n-th repaint point of a kind.
class CancelaEm : public ObservadorGeracao {
public:
    // The two kinds of observer callback this class can count: a finished file or a finished
    // record.
    enum Ponto { FimDeArquivo, Registro };
    // vez is the 1-based occurrence at which to cancel. With zero or less the countdown starts
    // below one and never lands on zero, so Cancela is not called.
    CancelaEm(Execucao& g, Ponto ponto, int vez) : m_g(g), m_ponto(ponto), m_vez(vez) {}
    // Both callbacks feed the same counter and ignore their arguments.
    void arquivoFinalizado(const ResultadoArquivo&) override { conta(FimDeArquivo); }
    void registroFeito(int, int) override { conta(Registro); }

private:
    // Counts down only on callbacks of the chosen kind, and calls Cancela on the one that takes
    // m_vez to zero. For example, with Registro and vez 2 the first record leaves 1 and the second
    // cancels. Later callbacks take the count below zero, so Cancela is called at most once.
    void conta(Ponto p) {
        if (p == m_ponto && --m_vez == 0) m_g.Cancela();
    }
    // A reference, so the Execucao must outlive the observer. In the cancel test the MotorTeste is
    // declared before the observer in the same loop body.
    Execucao& m_g;
    Ponto m_ponto;
    int m_vez;
};

// A file of several rows, to be cancelled in its middle.
void geraVariasLinhas(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"))) return;
    // Walks the rows of tabempresa and writes one line per company; the loop step is the Gerador's
    // ProximoRegistro. EMPRESA is right-aligned in 14 characters padded with zeros, so 1 becomes
    // 00000000000001.
    for (Tabela& q = g.AbreConsulta(QStringLiteral("select * from tabempresa")); !q.fim(); g.ProximoRegistro())
        g.GravaLinha(
            QStringLiteral("10;2;%1;EMPRESA;1; ;").arg(q[QStringLiteral("EMPRESA")].texto(), 14, QLatin1Char('0')));
    g.FinalizaArquivo();
}

// Each case starts from valid monthly parameters and breaks one thing. It expects that check's
// message and focus alone.
TEST(Execucao, EachValidationRefusesWithItsMessage) {
    struct Caso {
        const char* nome;
        std::function<void(MotorTeste&, ParametrosExecucao&)> prepara;
        QString mensagem;
        FocoRecusa foco;
    };
    // Shared by both missing-annex cases: the refusal text is the same whichever of the two files
    // is absent.
    const QString semAnexos = QStringLiteral("Entre no Módulo PPA e informe os dados em Programas LDO / Digitação dos anexos.");
    // Every case starts from monthly parameters, so cases for checks of another type set p.tipo to
    // 0 or 1 in their own lambda. In the two year cases the SQL literal doubles each quote:
    // '2''25' stores 2'25 and '''||''' stores '||', the values the messages echo between double
    // quotes.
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
             // The UPDATE has no WHERE clause, so it clears HABITANTES on every CADCLI row.
             m.instalacao.executa(QStringLiteral("UPDATE CADCLI SET HABITANTES = NULL"));
         },
         QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), FocoRecusa::Nenhum},
        {"sem periodicidade", [](MotorTeste&, ParametrosExecucao& p) { p.tipo = 0; p.lrf = -1; },
         QStringLiteral("Selecione o Relatório LRF"), FocoRecusa::Lrf},
        {"sem LDOMETAS",
         [](MotorTeste& m, ParametrosExecucao& p) {
             p.tipo = 0;
             // copiaAnexos ran before prepara, so only LDOMETAS.XML is missing and the refusal
             // comes from that file alone.
             QFile::remove(m.instalacao.pastaAno() + QStringLiteral("LDOMETAS.XML"));
         },
         semAnexos, FocoRecusa::Nenhum},
        {"sem LDORISCO",
         [](MotorTeste& m, ParametrosExecucao& p) {
             p.tipo = 0;
             // Mirror of the previous case for LDORISCO.XML.
             QFile::remove(m.instalacao.pastaAno() + QStringLiteral("LDORISCO.XML"));
         },
         semAnexos, FocoRecusa::Nenhum},
        // the year goes into statements: only four digits are taken
        {"ano com aspa",
         [](MotorTeste& m, ParametrosExecucao&) { m.instalacao.executa(QStringLiteral("UPDATE CADCLI SET MEXER = '2''25'")); },
         QStringLiteral("O exercício gravado na base de dados (CADCLI.MEXER = \"2'25\") não é um ano de quatro dígitos. "
                        "Corrija o cadastro do cliente no sistema de contabilidade antes de gerar."),
         FocoRecusa::Nenhum},
        {"ano que fecha o texto",
         [](MotorTeste& m, ParametrosExecucao&) { m.instalacao.executa(QStringLiteral("UPDATE CADCLI SET MEXER = '''||'''")); },
         QStringLiteral("O exercício gravado na base de dados (CADCLI.MEXER = \"'||'\") não é um ano de quatro dígitos. "
                        "Corrija o cadastro do cliente no sistema de contabilidade antes de gerar."),
         FocoRecusa::Nenhum},
    };
    // Each case gets its own MotorTeste, so what prepara changes in the database, the year folder
    // or the parameters never carries into the next case.
    for (const Caso& c : casos) {
        MotorTeste m(2025, true);
        copiaAnexos(m);
        ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
        c.prepara(m, p);
        // The refusal is checked from four sides: the Recusada result, the single message, the
        // focus, and the engine not left running.
        EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::Recusada) << c.nome;
        // Comparing the whole list checks that exactly one message was shown, with no success or
        // warning after it.
        EXPECT_EQ(m.mensagens.textos(), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(m.execucao.Foco(), c.foco) << c.nome;
        EXPECT_FALSE(m.execucao.EmExecucao());
        // Neither files nor sub-folders: a refused run must not even create the type's remittance
        // folder.
        EXPECT_TRUE(QDir(m.pastaSaida()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << c.nome;
    }
}

// The run is refused for the missing month, yet every choice passed is read back as saved,
// including mes -1 and the LRF and licitação options.
TEST(Execucao, ARefusedRunStillSavesTheChoices) {
    MotorTeste m(2025, true);
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    p.mes = -1;
    p.lrf = 1;
    p.semLicitacao = true;
    ASSERT_EQ(m.execucao.Executa(p), ResultadoExecucao::Recusada);
    // Reads the choices file back from disk, not from the engine, so the check covers what was
    // actually written.
    const ParametrosGerador lidos = ParametrosGerador::le();
    EXPECT_EQ(lidos.municipio, p.municipio);
    EXPECT_EQ(lidos.caminho, p.pasta);
    EXPECT_EQ(lidos.entidade, QStringLiteral("1"));
    EXPECT_EQ(lidos.mes, -1);
    // 2 is the document type saved for these monthly parameters; the test never changes the type.
    EXPECT_EQ(lidos.tipoDoc, 2);
    EXPECT_EQ(lidos.tipoLrf, 1);
    EXPECT_TRUE(lidos.chLicitacao);
}

// A choices file the program cannot read whole (here with another
// program's section) is left as it is, the user is told, and the run goes on.
TEST(Execucao, AChoicesFileNotReadWholeIsLeftAsItIsAndTheRunGoesOn) {
    // Little-endian UTF-16: the FF FE byte-order mark, then each character's low byte followed by
    // its high byte. The text is ASCII, so every high byte is zero.
    QByteArray emUtf16("\xFF\xFE");
    for (const QChar ch : QStringLiteral("[OUTRO_PROGRAMA]\r\nX=1\r\n[ZOREZ]\r\nMES=7\r\n"))
        emUtf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"UTF-16", emUtf16, QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)")},
        {"byte nulo", QByteArray("[OUTRO_PROGRAMA]\r\nX=1") + '\0' + QByteArray("\r\n[ZOREZ]\r\nMES=7\r\n"),
         QStringLiteral("está danificado: tem um byte nulo na posição 22 (linha 2)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MotorTeste m(2025, true);
        // The choices file the run would rewrite. It is overwritten with the unreadable bytes
        // before the run.
        const QString arquivo = ParametrosGerador::arquivo();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();

        // Only IDE is marked, so the run needs no other tables and is expected to succeed.
        m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
        EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
        // The file keeps its exact bytes: the run neither rewrote nor truncated it.
        EXPECT_EQ(LeArquivo(arquivo), c.bytes);
        EXPECT_TRUE(QFileInfo::exists(m.pastaSaida() + QStringLiteral("ACOMP_MENS/AM_01338_02_03_2025.ZIP")));
        // Exactly two messages, in order: the warning about the choices file, then the usual
        // success message.
        ASSERT_EQ(m.mensagens.registros.size(), 2) << m.mensagens.textos().join('|').toStdString();
        EXPECT_EQ(m.mensagens.registros[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(m.mensagens.registros[0].icone, Icone::Aviso);
        // The warning joins four parts: the fixed lead, the case's reason, the native absolute
        // path and a closing sentence. \r separates the paragraphs inside the message.
        EXPECT_EQ(m.mensagens.registros[0].texto,
                  QStringLiteral("O arquivo de configuração TCEMGPARAM.ini não foi gravado, para não perder o que ele contém: ") +
                      c.motivo + QStringLiteral(": ") + QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()) +
                      QStringLiteral("\r\rAs escolhas desta geração não foram guardadas; a geração continua."));
        EXPECT_EQ(m.mensagens.registros[1].texto, QStringLiteral("Arquivos Gerados com Sucesso!"));
    }
}

// Whereas a TAVO.INI that can no longer be read leaves no folder for the
// choices: the run ends there, with that one message.
TEST(Execucao, ATavoIniThatCannotBeReadStillEndsTheRun) {
    MotorTeste m(2025, true);
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    // The installation's TAVO.INI; it is truncated and rewritten with a null byte after its Ano
    // line.
    const QString tavoIni = m.instalacao.arquivoIni();
    QFile f(tavoIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("[TAVO]\r\nAno=2025") + '\0' + QByteArray("\r\n"));
    f.close();
    // Unlike an unreadable choices file, this ends the run as a failure rather than a warning
    // followed by generation.
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Falha);
    // The whole list is this one text, so no success or other message follows it.
    EXPECT_EQ(m.mensagens.textos(),
              QStringList{QStringLiteral("O arquivo de configuração TAVO.INI está danificado: tem um byte nulo na posição 17 "
                                         "(linha 2): ") +
                          QDir::toNativeSeparators(tavoIni)});
    EXPECT_FALSE(m.execucao.EmExecucao());
}

TEST(Execucao, MonthlyRunWritesTheIdentificationArchiveAndLog) {
    MotorTeste m(2025, true);
    // the engine's run, not the monthly files: only the identification
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    // Runs with the default monthly parameters, with zipping on.
    const ResultadoExecucao r = m.execucao.Executa(m.parametros(TipoGeracao::Mensal));
    EXPECT_EQ(r, ResultadoExecucao::Sucesso) << m.mensagens.textos().join('|').toStdString();
    EXPECT_EQ(m.mensagens.textos(), QStringList{QStringLiteral("Arquivos Gerados com Sucesso!")});

    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    const QString zip = pasta + QStringLiteral("AM_01338_02_03_2025.ZIP");
    // ArquivoZip reports the archive just written under the type's ACOMP_MENS folder.
    EXPECT_EQ(m.execucao.ArquivoZip(), zip);
    // the archive holds every file of the run
    QStringList arquivos;
    // LstArqs names each file of the run. Sorted, it must equal the archive's contents, so nothing
    // is missing from the zip or added to it.
    for (const ResultadoArquivo& r : m.g.LstArqs) arquivos << r.arquivo;
    arquivos.sort();
    EXPECT_TRUE(arquivos.contains(QStringLiteral("IDE.CSV")));
    EXPECT_EQ(ConteudoZip(zip), arquivos);
    // zipping asked for: only the archive stays
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("AM_01338_02_03_2025.ZIP")});
    // The error log is written to the year folder even when the run has no errors.
    EXPECT_TRUE(QFileInfo::exists(m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
    // Month 03 of 2025 gives the first and last day of March: 01/03/2025 to 31/03/2025.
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
    // Each type gets a fresh installation plus the annexes, which the other types' checks look
    // for.
    for (const Caso& c : casos) {
        MotorTeste m(2025, true);
        copiaAnexos(m);
        ParametrosExecucao p = m.parametros(c.tipo);
        // With zipping off, the CSV files stay beside the archive, so IDE.CSV can be read after
        // the run.
        p.zipar = false;
        // The file list is reloaded for the type, by its integer value, before only IDE is marked.
        p.arquivos.CarregaListaArquivos(int(c.tipo));
        p.arquivos.MarcaSomente({QStringLiteral("IDE")});
        const ResultadoExecucao r = m.execucao.Executa(p);
        // ComErros is accepted too: the test checks the identification line and the archive, not
        // the absence of logged errors.
        EXPECT_TRUE(r == ResultadoExecucao::Sucesso || r == ResultadoExecucao::ComErros) << m.mensagens.textos().join('|').toStdString();
        const QString pasta = m.pastaSaida() + c.pasta;
        // Exactly one line per type. Every expected line ends with today's date followed by "; ;".
        EXPECT_EQ(LinhasCsv(pasta + "IDE.CSV"), QList<QByteArray>{c.linha}) << c.pasta.toStdString();
        // without zipping both the CSV files and the archive stay
        EXPECT_TRUE(QFileInfo::exists(pasta + c.zip)) << c.zip.toStdString();
        EXPECT_TRUE(ConteudoZip(pasta + c.zip).contains(QStringLiteral("IDE.CSV")));
    }
}

TEST(Execucao, MonthlyIdentificationOfAnotherEntityCarriesTheExecutivesCnpj) {
    MotorTeste m(2025, true);
    // Entity 9 is inserted with TIPO 11, CODAUDESP '09' and a CNPJ of its own. Its identification
    // line is still expected to carry the same CNPJ column as entity 2's.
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
    // Both entities run in turn on the same installation: entity 2 cleanly, then entity 9 with one
    // remittance error.
    for (const Caso& c : casos) {
        ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
        p.entidade = c.entidade;
        p.zipar = false;
        p.arquivos.MarcaSomente({QStringLiteral("IDE")});
        m.execucao.Executa(p);
        EXPECT_EQ(LinhasCsv(m.pastaSaida() + "ACOMP_MENS/IDE.CSV"), QList<QByteArray>{c.linha});
        // Read after each run, ErrosRemessa counts that run's errors only: 0 for entity 2, 1 for
        // entity 9.
        EXPECT_EQ(m.g.Contexto.ErrosRemessa, c.erros);
    }
    // After both runs the log holds a single row, the "TIPO DO ORGÃO" error of entity 9, naming
    // the consortium in RESOLVER and pointing at record 1.
    Tabela& log = m.g.Log.tabela();
    ASSERT_EQ(log.totalLinhas(), 1);
    log.primeiro();
    EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("TIPO DO ORGÃO"));
    EXPECT_EQ(log[QStringLiteral("RESOLVER")].texto(),
              QStringLiteral("INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                             "ENTIDADE:  CONSÓRCIO INTERMUNICIPAL"));
    EXPECT_EQ(log[QStringLiteral("REGISTRO")].inteiro(), 1);
    // Checks the last message rather than the whole list, since the first run's success message is
    // still there.
    EXPECT_EQ(m.mensagens.textos().last(), QStringLiteral("Existem Arquivos Gerados com Erro!"));
}

// A cancelled run is incomplete: the files it finished stay in the folder,
// the last complete archive stays as it was, and the outcome says so.
TEST(Execucao, ACancelledRunKeepsTheLastArchiveAndItsFinishedFiles) {
    struct Caso {
        const char* nome;
        CancelaEm::Ponto ponto;
        int vez;
        QStringList arquivos;
        int linhasPessoa;
    } casos[] = {
        {"após o primeiro arquivo", CancelaEm::FimDeArquivo, 1, {QStringLiteral("IDE.CSV")}, 0},
        // IDE's only row, then PESSOA's first: PESSOA is finished whole
        {"no meio do segundo", CancelaEm::Registro, 2, {QStringLiteral("IDE.CSV"), QStringLiteral("PESSOA.CSV")}, 3},
    };
    // Each case first makes a complete run of the three-file order, leaving an archive with all
    // three files. It then cancels a second run at the chosen point.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MotorTeste m(2025, true);
        // Mixes the real IDE generator with two test generators. ORGAO comes last, so neither case
        // reaches it before the cancel.
        m.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraVariasLinhas, geraOrgao});
        ASSERT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
        const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
        const QString zip = pasta + QStringLiteral("AM_01338_02_03_2025.ZIP");
        // The earlier archive's bytes, to prove the cancelled run neither replaces nor alters it.
        const QByteArray anterior = LeArquivo(zip);
        ASSERT_EQ(ConteudoZip(zip), (QStringList{"IDE.CSV", "ORGAO.CSV", "PESSOA.CSV"}));

        // Cleared so the check below sees only the cancelled run's message.
        m.mensagens.registros.clear();
        CancelaEm obs(m.execucao, c.ponto, c.vez);
        // Installed after the first run, so only the second run's callbacks are counted.
        m.g.defineObservador(&obs);
        EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Cancelada);
        EXPECT_EQ(LeArquivo(zip), anterior);
        // A cancelled run reports no archive, although the old one stays on disk.
        EXPECT_TRUE(m.execucao.ArquivoZip().isEmpty());
        QStringList esperados = c.arquivos;
        esperados << QStringLiteral("AM_01338_02_03_2025.ZIP");
        esperados.sort();
        // Hidden files are included: the folder must hold only the finished CSV files and the old
        // archive, with no temporaries.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
        // Only the mid-file case checks PESSOA's line count; in the first case PESSOA was never
        // started.
        if (c.linhasPessoa) EXPECT_EQ(Gerador::ContaLinhas(pasta + QStringLiteral("PESSOA.CSV")), c.linhasPessoa);
        EXPECT_EQ(m.mensagens.textos(),
                  QStringList{QStringLiteral("Geração cancelada. Os arquivos concluídos ficaram na pasta ") + pasta +
                              QStringLiteral(" sem compactar; o arquivo compactado anterior foi mantido.")});
        // LstArqs matches the finished files: one in the first case, two in the second.
        EXPECT_EQ(m.g.LstArqs.size(), c.arquivos.size());
        // the log on disk is this run's and says the archive beside it is not
        EXPECT_TRUE(LeArquivo(m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML"))
                        .contains(QStringLiteral("GERAÇÃO CANCELADA PELO USUÁRIO").toUtf8()));
    }
}

// The archive holds the files this run wrote, never what else lies in the folder.
// What a killed run left (its temporaries carry its pid) goes at the next
// run; what a live process writes, and what is not ours, stays.
TEST(Execucao, ARunRemovesTheTemporariesOfRunsThatAreGone) {
    MotorTeste m(2025, true);
    // A first run creates the ACOMP_MENS folder where the temporaries are then placed.
    m.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
    ASSERT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    // Starting a short process and waiting for its end gives the pid of a process that is no
    // longer running.
    QProcess morto;
    morto.start(QStringLiteral("true"), {});
    ASSERT_TRUE(morto.waitForStarted());
    const QString pid = QString::number(morto.processId());
    ASSERT_TRUE(morto.waitForFinished());
    // This test's own pid, that of a live process.
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    const QString dados = m.instalacao.pastaAno();
    // Each name is a dot, a target name, the finished process's pid and a suffix. They cover a CSV
    // file, the archive and the log, in both folders.
    const QStringList removidos = {pasta + ".IDE.CSV." + pid + ".Ab12Cd", pasta + ".AM_01338_02_03_2025.ZIP." + pid + ".tmp",
                                   pasta + ".AM_01338_02_03_2025.ZIP." + pid + ".tmp.XyZ123",
                                   dados + ".LOG_ERROS.XML." + pid + ".Qw12Er"};
    // Kept: a name with the live pid, a name that is none of the run's files even with the
    // finished pid, and a backup with no pid at all.
    const QStringList mantidos = {pasta + ".IDE.CSV." + vivo + ".Ab12Cd", pasta + ".outro." + pid + ".Ab12Cd",
                                  dados + ".TAVO.INI.bak"};
    // Each is created empty; only its name matters.
    for (const QString& f : removidos + mantidos) {
        QFile arquivo(f);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << f.toStdString();
    }
    ASSERT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    for (const QString& f : removidos) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : mantidos) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

TEST(Execucao, TheArchiveHoldsOnlyThisRunsFiles) {
    MotorTeste m(2025, true);
    // The first run writes all three CSV files without zipping, leaving older files in the folder
    // for the runs below.
    m.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraPessoa, geraOrgao});
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    p.zipar = false;
    ASSERT_EQ(m.execucao.Executa(p), ResultadoExecucao::Sucesso);
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    ASSERT_EQ(QDir(pasta).entryList({QStringLiteral("*.CSV")}, QDir::Files, QDir::Name),
              (QStringList{"IDE.CSV", "ORGAO.CSV", "PESSOA.CSV"}));

    struct Caso {
        bool zipar;
        QStringList sobra;  // files beside the archive afterwards
    } casos[] = {
        {false, {"AM_01338_02_03_2025.ZIP", "IDE.CSV", "ORGAO.CSV", "PESSOA.CSV"}},
        // zipping removes only what went into the archive
        {true, {"AM_01338_02_03_2025.ZIP", "ORGAO.CSV", "PESSOA.CSV"}},
    };
    // The cases share the folder and run in order. The unzipped case rewrites IDE.CSV, which the
    // zipped case then writes again and removes.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.zipar);
        p.arquivos.MarcaSomente({QStringLiteral("IDE")});
        p.zipar = c.zipar;
        ASSERT_EQ(m.execucao.Executa(p), ResultadoExecucao::Sucesso);
        // Only IDE.CSV, with its full path, counts as generated, though ORGAO and PESSOA still lie
        // beside it.
        EXPECT_EQ(m.g.ArquivosGerados(), QStringList{QDir(pasta).filePath(QStringLiteral("IDE.CSV"))});
        // The archive takes only that file, never the older CSV files in the folder.
        EXPECT_EQ(ConteudoZip(pasta + QStringLiteral("AM_01338_02_03_2025.ZIP")), QStringList{QStringLiteral("IDE.CSV")});
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.sobra);
    }
}

// Nothing checked: refused before anything is touched.
TEST(Execucao, ARunWithNoFileCheckedIsRefusedAndTouchesNothing) {
    MotorTeste m(2025, true);
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});  // the other monthly files need the court's tables
    // A successful run first, so the archive, log and choices file exist to compare against.
    ASSERT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    const QString zip = m.pastaSaida() + QStringLiteral("ACOMP_MENS/AM_01338_02_03_2025.ZIP");
    const QString arquivoLog = m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML");
    const QString arquivoParametros = ParametrosGerador::arquivo();
    const QByteArray zipAntes = LeArquivo(zip), logAntes = LeArquivo(arquivoLog), parametrosAntes = LeArquivo(arquivoParametros);
    ASSERT_FALSE(zipAntes.isEmpty());
    // Emptying the certificate table lets the end of the test show whether the database upgrade
    // ran.
    m.instalacao.executa(QStringLiteral("DELETE FROM DESFORCRC_PADRAO"));

    m.mensagens.registros.clear();
    // Unmarks every file, IDE included.
    m.g.Arquivos.MarcaTodos(false);
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    // A month other than the saved one, so any rewrite of the choices file would change its bytes.
    p.mes = 5;
    EXPECT_EQ(m.execucao.Executa(p), ResultadoExecucao::Recusada);
    EXPECT_EQ(m.mensagens.textos(),
              QStringList{QStringLiteral("Nenhum arquivo foi marcado para geração. Marque pelo menos um arquivo da lista.")});
    EXPECT_EQ(m.execucao.Foco(), FocoRecusa::Arquivos);
    // The archive, log and choices file must each keep their exact bytes.
    EXPECT_EQ(LeArquivo(zip), zipAntes);
    EXPECT_EQ(LeArquivo(arquivoLog), logAntes);
    EXPECT_EQ(LeArquivo(arquivoParametros), parametrosAntes);
    // The table is still empty, so the refusal came before the database upgrade.
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT COUNT(*) AS N FROM DESFORCRC_PADRAO"), t);
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 0);
}

TEST(Execucao, AGeneratorThatFailsLeavesNoHalfFileAndTheEngineReady) {
    MotorTeste m(2025, true);
    // IDE runs normally, then falhaNoMeio throws while its PESSOA file is half written.
    m.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, falhaNoMeio});
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Falha);
    ASSERT_FALSE(m.mensagens.registros.isEmpty());
    EXPECT_EQ(m.mensagens.registros.last().titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(m.mensagens.registros.last().texto.contains(QStringLiteral("Table unknown")));
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS/");
    // Hidden files are included: the half PESSOA file and any temporary are gone, and only the
    // finished IDE.CSV is left.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("IDE.CSV")});
    // The log is still written after the failure.
    EXPECT_TRUE(QFileInfo::exists(m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
    EXPECT_FALSE(m.execucao.EmExecucao());

    // With the order set above cleared and only IDE marked, a new run on the same engine succeeds.
    // The failure left the engine able to run again.
    m.execucao.defineOrdem(TipoGeracao::Mensal, {});
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
}

TEST(Execucao, TheAnnexesAreFoundWhateverTheCaseOfTheirNames) {
    MotorTeste m(2025, true);
    const QString origem = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    // The annexes get lower-case and mixed-case names, and the planning run must still find them.
    QFile::copy(origem + QStringLiteral("LDOMETAS.XML"), m.instalacao.pastaAno() + QStringLiteral("ldometas.xml"));
    QFile::copy(origem + QStringLiteral("LDORISCO.XML"), m.instalacao.pastaAno() + QStringLiteral("LdoRisco.Xml"));
    // Loads the list for the value 0 before marking IDE alone, ahead of the run of type
    // Planejamento below.
    m.g.Arquivos.CarregaListaArquivos(0);
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Planejamento)), ResultadoExecucao::Sucesso)
        << m.mensagens.textos().join('|').toStdString();
}

// A run that fails before its first file keeps the last run's log.
TEST(Execucao, AnOutputFolderThatCannotTakeFilesKeepsTheLastLog) {
    struct Caso {
        const char* nome;
        bool raiz;  // needs root to mount a read-only file system
        std::function<void(const QString&)> prepara;  // gets the remittance folder
        QString mensagem;
    } casos[] = {
        {"sub-pasta ocupada por um arquivo", false,
         [](const QString& pasta) {
             // A plain file at the remittance folder's path blocks the creation of that folder.
             QFile f(pasta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("Não é possível criar o diretório: %1")},
        {"pasta somente leitura", true,
         [](const QString& pasta) {
             ASSERT_TRUE(QDir().mkpath(pasta));
             // Mounts a 64 KiB read-only tmpfs over the folder, so the folder exists but refuses
             // writes.
             ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", pasta}), 0);
         },
         QStringLiteral("Não é possível gravar na pasta %1: o dispositivo só permite leitura.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The read-only case needs root and is skipped without it.
        if (c.raiz && geteuid() != 0) continue;
        MotorTeste m(2025, true);
        // A marker log is written first; failing before the first file, the run must leave it as
        // it is.
        const QString arquivoLog = m.instalacao.pastaAno() + QStringLiteral("LOG_ERROS.XML");
        {
            QFile f(arquivoLog);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<DATAPACKET/>");
        }
        const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS");
        c.prepara(pasta);
        const ResultadoExecucao r = m.execucao.Executa(m.parametros(TipoGeracao::Mensal));
        // Unmounted as soon as the run returns, before any check.
        if (c.raiz) QProcess::execute(QStringLiteral("umount"), {pasta});
        EXPECT_EQ(r, ResultadoExecucao::Falha);
        // %1 gets the folder path plus '/', so the message names it with a trailing slash.
        EXPECT_EQ(m.mensagens.textos(), QStringList{c.mensagem.arg(pasta + QLatin1Char('/'))});
        EXPECT_EQ(LeArquivo(arquivoLog), QByteArray("<DATAPACKET/>"));
        EXPECT_FALSE(m.execucao.EmExecucao());
    }
}

// A full disk while the archive is written: the last archive stays, no
// temporary file is left, and the run is a failure.
TEST(Execucao, AZipThatFailsOnAFullDiskKeepsTheLastArchive) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    MotorTeste m(2025, true);
    m.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE, geraPessoa, geraOrgao});
    const QString pasta = m.pastaSaida() + QStringLiteral("ACOMP_MENS");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // A 128 KiB tmpfs over the remittance folder bounds the space the run can use.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=128k", "tmpfs", pasta}), 0);
    // Unmounts when the test body ends, including an early return from a failed ASSERT after this
    // point.
    struct Desmonta {
        QString pasta;
        ~Desmonta() { QProcess::execute(QStringLiteral("umount"), {pasta}); }
    } desmonta{pasta};

    // A first run, with room to spare, produces the archive that must survive.
    ASSERT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    const QString zip = pasta + QStringLiteral("/AM_01338_02_03_2025.ZIP");
    const QByteArray anterior = LeArquivo(zip);
    ASSERT_EQ(ConteudoZip(zip), (QStringList{"IDE.CSV", "ORGAO.CSV", "PESSOA.CSV"}));

    // Room for the three CSV files of one page each, none for the archive.
    struct statvfs fs {};
    ASSERT_EQ(statvfs(QFile::encodeName(pasta).constData(), &fs), 0);
    // f_bsize is used as the page size, both for the fill and for the free count read back.
    const qint64 pagina = qint64(fs.f_bsize);
    {
        QFile enche(pasta + QStringLiteral("/ENCHE.BIN"));
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        // Writes the free space minus three pages. For example, 20 free pages of 4096 bytes give
        // 17 × 4096 bytes of 'x', leaving 3 pages.
        enche.write(QByteArray(qint64(fs.f_bavail) * pagina - 3 * pagina, 'x'));
    }
    ASSERT_EQ(statvfs(QFile::encodeName(pasta).constData(), &fs), 0);
    // Exactly three pages must be free before the second run, or the test stops here.
    ASSERT_EQ(qint64(fs.f_bavail), 3);

    m.mensagens.registros.clear();
    // The three one-page CSV files fit but the archive does not, so zipping fails.
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Falha);
    EXPECT_EQ(LeArquivo(zip), anterior);
    EXPECT_TRUE(m.execucao.ArquivoZip().isEmpty());
    // the new CSV files stay beside the old archive; nothing temporary
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"AM_01338_02_03_2025.ZIP", "ENCHE.BIN", "IDE.CSV", "ORGAO.CSV", "PESSOA.CSV"}));
    // One message only: the zip error, with its reason and the path of the kept archive.
    ASSERT_EQ(m.mensagens.registros.size(), 1);
    EXPECT_EQ(m.mensagens.registros.last().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(m.mensagens.registros.last().texto,
              QStringLiteral("Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente.\r"
                             "Motivo: disco cheio (não há espaço livre no dispositivo)\rO arquivo compactado anterior (") +
                  zip + QStringLiteral(") foi mantido."));

    // the command line reports it as a failure
    m.instalacao.desconecta();
    // Both connections are closed before another process opens the same installation.
    m.dm.Conexao_.desconecta();
    QProcess p;
    // The command line repeats the run on the same full folder. Its exit status 1 marks the
    // failure, and the archive is still the old one.
    p.start(QStringLiteral(GERADOR_CLI), {"--instalacao", m.instalacao.pasta(), "gerar", "--tipo", "mensal", "--municipio",
                                           "1338", "--entidade", "1", "--mes", "03", "--pasta", m.pastaSaida(), "--arquivos",
                                           "IDE"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();
    EXPECT_EQ(LeArquivo(zip), anterior);
}

TEST(Execucao, ASecondRunCannotStartInsideTheFirst) {
    MotorTeste m(2025, true);
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    struct Reentra : ObservadorGeracao {
        Execucao* g = nullptr;
        MotorTeste* m = nullptr;
        ResultadoExecucao interna = ResultadoExecucao::Sucesso;
        // Starts a second run from inside the first, when the first file starts, and keeps its
        // result.
        void arquivoIniciado(const ResultadoArquivo&, int, int) override { interna = g->Executa(m->parametros(TipoGeracao::Mensal)); }
    } obs;
    obs.g = &m.execucao;
    obs.m = &m;
    m.g.defineObservador(&obs);
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    // The outer run still succeeds, while the inner one got Ocupado.
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    EXPECT_EQ(obs.interna, ResultadoExecucao::Ocupado);
}

TEST(AtualizaBase, InsertsEachCertificateOnce) {
    MotorTeste m;
    // Called twice: the second call must add nothing.
    AtualizaBase(m.g);
    AtualizaBase(m.g);
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT CODIGO, DESCR FROM DESFORCRC_PADRAO ORDER BY CODIGO"), t);
    QStringList linhas;
    for (t.primeiro(); !t.fim(); t.proximo()) linhas << t[QStringLiteral("CODIGO")].texto() + " " + t[QStringLiteral("DESCR")].texto();
    // Four certificates, codes 1 to 4, each present once.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"),
                                   QStringLiteral("2 COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"),
                                   QStringLiteral("3 CERTIDÃO DE REGULARIDADE DO INSS (INSS)"),
                                   QStringLiteral("4 CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)")}));
}

TEST(AtualizaBase, KeepsACertificateThatIsAlreadyThere) {
    MotorTeste m;
    // The INSS certificate is already there, under code 7.
    m.instalacao.executa(QStringLiteral("INSERT INTO DESFORCRC_PADRAO (CODIGO, DESCR) VALUES (7, 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)')"));
    AtualizaBase(m.g);
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT CODIGO FROM DESFORCRC_PADRAO ORDER BY CODIGO"), t);
    QStringList codigos;
    for (t.primeiro(); !t.fim(); t.proximo()) codigos << t[QStringLiteral("CODIGO")].texto();
    // Code 7 is kept, and the three missing certificates take 8, 9 and 10, after the highest code
    // present.
    EXPECT_EQ(codigos, (QStringList{"7", "8", "9", "10"}));
}

// The upgrade is one transaction: a failing insert leaves no certificate,
// is logged as an error of the run, and the files are still written.
TEST(AtualizaBase, AFailureRollsBackEverythingAndCountsAsAnError) {
    MotorTeste m(2025, true);
    m.instalacao.executa(QStringLiteral("DELETE FROM DESFORCRC_PADRAO"));
    // A database exception and a BEFORE INSERT trigger reject any insert whose description
    // contains "(INSS)", so the upgrade fails partway through.
    m.instalacao.executa(QStringLiteral("CREATE EXCEPTION E_CERTIDAO 'certidão recusada'"));
    m.instalacao.executa(QStringLiteral("CREATE TRIGGER T_CERTIDAO FOR DESFORCRC_PADRAO BEFORE INSERT AS "
                                        "BEGIN IF (NEW.DESCR LIKE '%(INSS)%') THEN EXCEPTION E_CERTIDAO; END"));
    m.instalacao.desconecta();
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});  // the other monthly files need the court's tables
    // ComErros, not Falha: the upgrade's failure is logged as an error of the run, and IDE is
    // still archived.
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::ComErros);
    EXPECT_EQ(m.mensagens.textos(), QStringList{QStringLiteral("Existem Arquivos Gerados com Erro!")});
    EXPECT_EQ(ConteudoZip(m.execucao.ArquivoZip()), QStringList{QStringLiteral("IDE.CSV")});
    Tabela& log = m.g.Log.tabela();
    ASSERT_EQ(log.totalLinhas(), 1);
    log.primeiro();
    EXPECT_EQ(log[QStringLiteral("ARQUIVO")].texto(), QStringLiteral("BASE"));
    EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("ATUALIZAÇÃO DA BASE DE DADOS"));
    EXPECT_TRUE(log[QStringLiteral("DESCRICAO")].texto().startsWith(
        QStringLiteral("NÃO FOI POSSÍVEL INCLUIR AS CERTIDÕES PADRÃO DOS FORNECEDORES. MOTIVO: ")));
    EXPECT_TRUE(log[QStringLiteral("DESCRICAO")].texto().contains(QStringLiteral("certidão recusada")));
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT COUNT(*) AS N FROM DESFORCRC_PADRAO"), t);
    // No certificate remains, not even those inserted before the INSS one, so the whole upgrade
    // was rolled back.
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 0);
}

// A refused run leaves the database as it was.
TEST(AtualizaBase, ARefusedRunDoesNotUpgrade) {
    MotorTeste m(2025, true);
    m.instalacao.executa(QStringLiteral("DELETE FROM DESFORCRC_PADRAO"));
    ParametrosExecucao p = m.parametros(TipoGeracao::Mensal);
    p.mes = -1;
    // Refused for the missing month, so the emptied certificate table must stay empty.
    ASSERT_EQ(m.execucao.Executa(p), ResultadoExecucao::Recusada);
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT COUNT(*) AS N FROM DESFORCRC_PADRAO"), t);
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 0);
}

// Another run holding the table: this one waits for it and then finds the
// certificate the other inserted, instead of inserting it a second time.
TEST(AtualizaBase, WaitsForAConcurrentUpgrade) {
    MotorTeste m;
    Conexao outra;
    outra.conecta(m.instalacao.config());
    // The other connection opens a transaction reserving DESFORCRC_PADRAO and inserts code 1
    // without committing.
    outra.inicia({QStringLiteral("DESFORCRC_PADRAO")});
    outra.executa(QStringLiteral("INSERT INTO DESFORCRC_PADRAO (CODIGO, DESCR) VALUES (1, 'CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)')"));
    bool ok = false;
    QString motivo;
    // The upgrade runs on its own thread because it waits on the other transaction. motivo
    // receives the reason if it fails.
    std::thread corrida([&] { ok = AtualizaBase(m.g, &motivo); });
    QThread::msleep(500);  // let it reach the reservation
    // The commit releases the table. The waiting upgrade then finds code 1 and adds only codes 2
    // to 4.
    outra.confirma();
    corrida.join();
    EXPECT_TRUE(ok) << motivo.toStdString();
    Tabela t;
    m.instalacao.consulta(QStringLiteral("SELECT CODIGO, DESCR FROM DESFORCRC_PADRAO ORDER BY CODIGO"), t);
    QStringList linhas;
    for (t.primeiro(); !t.fim(); t.proximo()) linhas << t[QStringLiteral("CODIGO")].texto() + " " + t[QStringLiteral("DESCR")].texto();
    // Code 1 appears once, so the waiting upgrade did not insert it a second time.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"),
                                   QStringLiteral("2 COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"),
                                   QStringLiteral("3 CERTIDÃO DE REGULARIDADE DO INSS (INSS)"),
                                   QStringLiteral("4 CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)")}));
}

// The command line maps the outcome to its exit status.
TEST(LinhaDeComando, ExitStatuses) {
    InstalacaoTeste inst(2025, true);
    // Entity 9 has no CGC; generating for it gives the run-with-errors case below.
    inst.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (9, 'X', 11, '09')"));
    inst.desconecta();
    // One temporary output folder serves every case.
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
    // The statuses shown: 0 for success, 3 for a run with errors, and 2 for a refusal or a bad
    // argument such as an unknown municipality or file name.
    for (const Caso& c : casos) {
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), QStringList{"--instalacao", inst.pasta(), "gerar", "--pasta", saida.path()} + c.args);
        ASSERT_TRUE(p.waitForFinished(120000));
        // Stdout and stderr are joined, since the expected text may be on either.
        const QString tudo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(c.texto)) << tudo.toStdString();
    }
    // a database that cannot be opened is a failure
    QFile::remove(inst.arquivoBanco());
    // With the database file removed, the same command ends with status 1.
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), {"--instalacao", inst.pasta(), "gerar", "--tipo", "mensal", "--municipio", "1338",
                                           "--entidade", "1", "--mes", "03", "--pasta", saida.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
}

}  // namespace
