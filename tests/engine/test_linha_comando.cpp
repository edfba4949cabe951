// The command line's own commands: caminhos and info.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BaseTeste.h"
#include "MotorTeste.h"
#include "foundation/Tabela.h"

namespace {

// Runs the command-line program and returns only its stdout, decoded as UTF-8; status is optional
// and receives the exit code only when given.
QString executa(const QStringList& args, int* status = nullptr) {
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), args);
    p.waitForFinished(120000);
    if (status) *status = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the command line; the status and what it printed on stderr.
QString executaErros(const QStringList& args, int* status) {
    // Unlike executa, status here is required and is always written.
    QProcess p;
    p.start(QStringLiteral(GERADOR_CLI), args);
    p.waitForFinished(120000);
    *status = p.exitCode();
    return QString::fromUtf8(p.readAllStandardError());
}

// Writes TAVO.INI into pasta as raw bytes, so each test controls its line endings and encoding. A
// failed ASSERT returns only from this helper, and the caller goes on.
void escreveIni(const QString& pasta, const QByteArray& conteudo) {
    QFile f(pasta + QStringLiteral("/TAVO.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

TEST(LinhaDeComando, CaminhosOfLocalAndServerInstallations) {
    // Each case pairs the INI bytes with the exact stdout expected from caminhos. In the server
    // cases B and BANCO are built from Servidor, a colon and Caminho_Base_Dados with forward
    // slashes, while D and TD come from Diretorio_Servidor with backslashes. Caminho_Base_Dados is
    // used as given, whether or not it ends in TAVO_8.
    struct Caso {
        const char* nome;
        QByteArray ini;
        QString esperado;
    } casos[] = {
        {"local",
         "[TAVO]\r\nAno=2014\r\nServidor=\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\n",
         "D=C:\\TAVO_8\\ARQ2014\\\nB=C:\\TAVO_8\\ARQ2014\\\nTD=C:\\TAVO_8\\TABDEF\\\nBANCO=C:\\TAVO_8\\ARQ2014\\TAVO2014.FDB\n"},
        {"servidor linux",
         "[TAVO]\r\nAno=2014\r\nServidor=srvtavo\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/TAVO_8/\r\n"
         "Diretorio_Servidor=F:\\TAVO_8\\\r\n",
         "D=F:\\TAVO_8\\ARQ2014\\\nB=srvtavo:/dados/TAVO_8/ARQ2014/\nTD=F:\\TAVO_8\\TABDEF\\\n"
         "BANCO=srvtavo:/dados/TAVO_8/ARQ2014/TAVO2014.FDB\n"},
        {"servidor linux sem TAVO_8",
         "[TAVO]\r\nAno=2014\r\nServidor=srvtavo\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n"
         "Diretorio_Servidor=F:\\TAVO_8\\\r\n",
         "D=F:\\TAVO_8\\ARQ2014\\\nB=srvtavo:/dados/ARQ2014/\nTD=F:\\TAVO_8\\TABDEF\\\n"
         "BANCO=srvtavo:/dados/ARQ2014/TAVO2014.FDB\n"},
        {"ano vazio",
         "[TAVO]\r\nAno=\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\n",
         "D=C:\\TAVO_8\\ARQ\\\nB=C:\\TAVO_8\\ARQ\\\nTD=C:\\TAVO_8\\TABDEF\\\nBANCO=C:\\TAVO_8\\ARQ\\TAVO.FDB\n"},
    };
    for (const Caso& c : casos) {
        QTemporaryDir dir;
        escreveIni(dir.path(), c.ini);
        int status = -1;
        EXPECT_EQ(executa({"--instalacao", dir.path(), "caminhos"}, &status), c.esperado) << c.nome;
        EXPECT_EQ(status, 0);
    }
}

// A failed connection on a bad year names the key, the file and the value.
TEST(LinhaDeComando, AFailedConnectionNamesTheBadYearOfTavoIni) {
    // The same bad-year INI is tried with info and with a mensal gerar. Both must exit with status
    // 1 and end with the same message.
    const QList<QStringList> comandos = {{"info"}, {"gerar", "--tipo", "mensal", "--municipio", "1338", "--entidade", "1"}};
    for (const QStringList& comando : comandos) {
        QTemporaryDir dir;
        // Caminho_Base_Dados points at the temporary folder itself. With Ano=abc the database path
        // built from it ends in ARQabc/TAVOabc.FDB, which the error text must also contain.
        escreveIni(dir.path(), "[TAVO]\r\nAno=abc\r\nServidor=\r\nCaminho_Base_Dados=" + dir.path().toUtf8() + "/\r\n");
        int status = -1;
        const QString erros = executaErros(QStringList{"--instalacao", dir.path()} + comando, &status);
        EXPECT_EQ(status, 1) << comando.first().toStdString();
        // The message must come after a blank line and name the key, the section, the INI's path
        // with native separators and the bad value.
        EXPECT_TRUE(erros.endsWith(QStringLiteral("\n\nA chave \"Ano\" da seção [TAVO] de TAVO.INI (") +
                                   QDir::toNativeSeparators(dir.path() + QStringLiteral("/TAVO.INI")) +
                                   QStringLiteral(") tem o valor \"abc\", que não é um ano; informe o ano do exercício com "
                                                  "quatro dígitos.\n")))
            << erros.toStdString();
        EXPECT_TRUE(erros.contains(QStringLiteral("ARQabc/TAVOabc.FDB"))) << erros.toStdString();
    }
}

// gerar with a choices file in UTF-16 holding another program's section:
// the file stays as it was, the user is told why, the run ends well.
TEST(LinhaDeComando, GerarLeavesAChoicesFileItCannotReadAsItIs) {
    InstalacaoTeste inst(2025, true);
    inst.desconecta();
    const QString arquivo = inst.pastaAno() + QStringLiteral("TCEMGPARAM.ini");
    // Writes the FF FE byte-order mark, then each character as two bytes, low byte first. That is
    // little-endian UTF-16 for this all-ASCII text.
    QByteArray bytes("\xFF\xFE");
    for (const QChar ch : QStringLiteral("[OUTRO_PROGRAMA]\r\nX=1\r\n[ZOREZ]\r\nMES=7\r\n"))
        bytes.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QTemporaryDir saida;
    int status = -1;
    const QString erros = executaErros({"--instalacao", inst.pasta(), "gerar", "--municipio", "1338", "--entidade", "1",
                                        "--pasta", saida.path(), "--arquivos", "IDE", "--tipo", "mensal", "--mes", "03"},
                                       &status);
    // The unreadable choices file only produces a warning on stderr; the run exits with 0 and the
    // IDE archive is still written.
    EXPECT_EQ(status, 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral(
                    "Atenção: O arquivo de configuração TCEMGPARAM.ini não foi gravado, para não perder o que ele contém: "
                    "está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252): ") +
                QDir::toNativeSeparators(arquivo) +
                QStringLiteral("\n\nAs escolhas desta geração não foram guardadas; a geração continua.\n")))
        << erros.toStdString();
    // The file must still hold exactly the bytes written, mark included, so the other program's
    // section is kept.
    EXPECT_EQ(LeArquivo(arquivo), bytes);
    EXPECT_TRUE(QFileInfo::exists(saida.path() + QStringLiteral("/ACOMP_MENS/AM_01338_02_03_2025.ZIP")));
}

// Legacy databases keep text as Windows-1252 bytes in columns without a
// character set; both kinds must read back the same.
TEST(LinhaDeComando, InfoReadsNoneAndWin1252Columns) {
    // Each character set gets its own fresh installation, and the same accented name must come
    // back identical from info.
    for (const char* charset : {"NONE", "WIN1252"}) {
        InstalacaoTeste inst(2014);
        // CADCLI is dropped and recreated so that MEXER and CLNT1 carry the character set under
        // test.
        inst.executa(QStringLiteral("DROP TABLE CADCLI"));
        inst.executa(QStringLiteral("CREATE TABLE CADCLI (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                                    "MEXER VARCHAR(4) CHARACTER SET %1, CLNT1 VARCHAR(60) CHARACTER SET %1)")
                         .arg(QLatin1String(charset)));
        // The name is bound as a parameter, not written into the SQL text.
        inst.executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER, CLNT1) VALUES (1, '2014', ?)"),
                     {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DEL REI")});
        // The test's own connection is closed before the external program opens the same database.
        inst.desconecta();
        const QString saida = executa({"--instalacao", inst.pasta(), "info"});
        EXPECT_EQ(saida, QStringLiteral("BANCO=") + inst.arquivoBanco() +
                             QStringLiteral("\nEXERCICIO=2014\nCLIENTE=PREFEITURA MUNICIPAL DE SÃO JOÃO DEL REI\n"))
            << charset;
    }
}

// gerar on a fresh demo installation, for each type, with and without zipping.
TEST(LinhaDeComando, GerarWritesTheIdentificationArchiveAndLog) {
    // Today's date in ddMMyyyy is part of every expected IDE line, so those lines are built when
    // the test runs.
    const QByteArray hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toLatin1();
    // args are the type-specific flags; pasta and zip are the subfolder and archive name expected
    // for that type; linha is the one IDE line expected in the loose file.
    struct Caso {
        QStringList args;
        QString pasta, zip;
        QByteArray linha;
    } casos[] = {
        {{"--tipo", "mensal", "--mes", "03"}, "ACOMP_MENS", "AM_01338_02_03_2025.ZIP",
         "01338;18008001000148;02;02;2025;03;" + hoje + "; ;"},
        {{"--tipo", "planejamento", "--lrf", "2"}, "INSTR_PLAN", "IP_01338_2025.ZIP",
         "01338;18008001000148;02;02;2025;2022;2025;2;" + hoje + "; ;"},
        {{"--tipo", "inclusao"}, "INCL_PROG", "AIP_01338_2025.ZIP", "01338;18008001000148;02;02;2025;00;" + hoje + "; ;"},
    };
    // Each type runs twice, once zipped and once with --sem-zip, each time on a new installation.
    for (const Caso& c : casos) {
        for (const bool zipar : {true, false}) {
            InstalacaoTeste inst(2025, true);
            inst.desconecta();
            // The two XML attachments are copied from the demo sources into the year folder; the
            // result of the copy is not checked.
            for (const char* anexo : {"LDOMETAS.XML", "LDORISCO.XML"})
                QFile::copy(QStringLiteral(GERADOR_FONTE_DB "/demo/arquivos/") + QLatin1String(anexo),
                            inst.pastaAno() + QLatin1String(anexo));
            QTemporaryDir saida;
            QStringList args = QStringList{"--instalacao", inst.pasta(), "gerar", "--municipio", "1338", "--entidade", "1",
                                           "--pasta", saida.path(), "--arquivos", "IDE"} + c.args;
            if (!zipar) args << QStringLiteral("--sem-zip");
            int status = -1;
            executa(args, &status);
            EXPECT_EQ(status, 0) << c.pasta.toStdString();
            const QString pasta = saida.path() + QLatin1Char('/') + c.pasta + QLatin1Char('/');
            // The archive must hold only IDE.CSV in both modes. --sem-zip still writes the archive
            // and also leaves IDE.CSV loose in the folder, and only then.
            EXPECT_EQ(ConteudoZip(pasta + c.zip), QStringList{QStringLiteral("IDE.CSV")}) << c.pasta.toStdString();
            EXPECT_EQ(QFileInfo::exists(pasta + "IDE.CSV"), !zipar) << c.pasta.toStdString();
            if (!zipar) EXPECT_EQ(LinhasCsv(pasta + "IDE.CSV"), QList<QByteArray>{c.linha});
            EXPECT_TRUE(QFileInfo::exists(inst.pastaAno() + QStringLiteral("LOG_ERROS.XML")));
        }
    }
}

// criar-base uses the program's own scripts, not a db/ folder found in the
// installation named by --instalacao.
TEST(LinhaDeComando, CriarBaseUsesTheProgramsOwnScripts) {
    // The installation folder gets a db/schema script that creates ESTRANHA. If criar-base took
    // its scripts from there, that table would appear in the new database.
    QTemporaryDir instalacao;
    QDir().mkpath(instalacao.filePath(QStringLiteral("db/schema")));
    QFile f(instalacao.filePath(QStringLiteral("db/schema/001_estranho.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE ESTRANHA (X INTEGER);\n");
    f.close();
    const QString banco = instalacao.filePath(QStringLiteral("NOVA.FDB"));
    int status = -1;
    executa({QStringLiteral("--instalacao"), instalacao.path(), QStringLiteral("criar-base"), banco}, &status);
    ASSERT_EQ(status, 0);
    Conexao c;
    c.conecta(ConfigBancoTeste(banco));
    Tabela t;
    // The test counts rows of RDB$RELATIONS by table name. ESTRANHA must be absent, with a count
    // of 0, and CADCLI, which comes from the program's own scripts, must be present, with a count
    // of 1.
    c.consulta(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ESTRANHA'"), t);
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 0);
    c.consulta(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADCLI'"), t);
    EXPECT_EQ(t[QStringLiteral("N")].inteiro(), 1);
    c.desconecta();
}

}  // namespace
