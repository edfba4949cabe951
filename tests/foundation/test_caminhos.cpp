/*
 * Checks how RetornaCaminho turns a short code such as D, BA2 or TD into a folder, using the keys
 * of a TAVO.INI found in the program folder. It covers local and server installs and relative and
 * whole paths, and how a file or year it cannot use is reported. It then covers the ArquivoIni
 * reader and writer, the remembered window choices and the connection settings. The fixture points
 * DefinePastaPrograma at a fresh temporary folder, clears APPDATA and TAVO_DIR, and undoes all
 * three after each test, so every test starts with no TAVO.INI. Each test writes TAVO.INI before
 * calling, and nothing is kept between calls, so rewriting the file between two calls changes the
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/Ini.h"

// Lets googletest print a failing QString as quoted text. It sits outside the anonymous namespace,
// beside QString, so argument-dependent lookup finds it.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Sets or clears an environment variable for one test and puts it back.
class Variavel {
public:
    // Saves whether the variable was set and its value, then unsets it, so each test starts
    // without it whatever the shell had. The name is kept as a pointer and must outlive the
    // object, as the literals used here do.
    explicit Variavel(const char* nome)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_valor(qgetenv(nome)) {
        qunsetenv(m_nome);
    }
    // Puts the saved value back, or unsets the variable again if it was absent, even after a test
    // has set it.
    ~Variavel() {
        if (m_tinha)
            qputenv(m_nome, m_valor);
        else
            qunsetenv(m_nome);
    }
    void define(const QString& valor) { qputenv(m_nome, valor.toLocal8Bit()); }

private:
    const char* m_nome;
    bool m_tinha;
    QByteArray m_valor;
};

// Whether a file can be made unreadable to its owner: not for root, and not
// with Windows' file attributes.
bool leituraPodeSerNegada() {
#ifdef _WIN32
    return false;
#else
    // Root reads a file whatever its mode bits, so denial can only be tested as another user.
    return geteuid() != 0;
#endif
}

// A file that cannot be opened reads as empty, so a missing file compares equal to no bytes.
QByteArray leBytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravaBytes(const QString& caminho, const QByteArray& dados) {
    // Makes the parent folders first, so nested paths such as a per-user copy can be written
    // directly.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // An ASSERT in a void helper ends only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// An INI file as the suite writes it: Windows-1252, CR LF.
void gravaIni(const QString& caminho, const QStringList& linhas) {
    // ParaAnsi gives Windows-1252 bytes, and the last line gets its CR LF too, so every line ends
    // alike.
    gravaBytes(caminho, ParaAnsi(linhas.join("\r\n") + "\r\n"));
}

// The text in UTF-16, little- or big-endian, with or without its signature.
QByteArray utf16(const QString& texto, bool bigEndian, bool assinatura) {
    QByteArray r;
    // FF FE marks little-endian, FE FF big-endian.
    if (assinatura) r += bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : texto) {
        // Each UTF-16 unit is split into its high and low bytes. '[' is 0x005B, so it goes as 5B
        // 00 little-endian or 00 5B big-endian, and ASCII text comes out half zero bytes.
        const char alto = char(c.unicode() >> 8), baixo = char(c.unicode() & 0xFF);
        if (bigEndian) r.append(alto).append(baixo);
        else r.append(baixo).append(alto);
    }
    return r;
}

// An input and its expected text; the CortaAposTavo8 table reuses it with a path as the input.
struct Caso {
    const char* codigo;
    const char* esperado;
};

class CaminhosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The program folder ends in '/' so file names can be appended. DefinePastaPrograma makes
        // RetornaCaminho and the others look for TAVO.INI there.
        programa = tmp.path() + "/programa/";
        QDir().mkpath(programa);
        DefinePastaPrograma(programa);
    }
    // Cleared so no later test is pointed at this temporary folder once it is removed.
    void TearDown() override { DefinePastaPrograma(QString()); }

    // Replaces TAVO.INI with a [TAVO] section holding the given lines. A line such as
    // "[GERADORCSV]" among them starts another section, and nome lets a test write the file under
    // another case.
    void tavoIni(const QStringList& chaves, const QString& nome = "TAVO.INI") {
        gravaIni(programa + nome, QStringList{"[TAVO]"} + chaves);
    }
    // Each code is looked up on its own and compared whole, with the code shown on failure.
    void confere(const std::initializer_list<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            EXPECT_EQ(RetornaCaminho(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado));
        }
    }

    QTemporaryDir tmp;
    QString programa;
    // Both are cleared for every test, so TAVO_DIR cannot move PastaPrograma and APPDATA cannot
    // turn on a per-user copy.
    Variavel appData{"APPDATA"};
    Variavel tavoDir{"TAVO_DIR"};
};

TEST_F(CaminhosTest, InstalacaoLocal) {
    // Local install with Ano=2014: D, B and BK give the year folder. An A steps back one year, and
    // a digit beside it, before or after, steps back that many: DA2 and B2A give ARQ2012, and B3AX
    // still gives ARQ2011. Case is ignored, and TD, TB, BKA, BKT or an unknown code give TABDEF
    // under the base.
    tavoIni({"Ano=2014", R"(Caminho_Base_Dados=C:\TAVO_8\)"});
    confere({
        {"D", R"(C:\TAVO_8\ARQ2014\)"},
        {"d", R"(C:\TAVO_8\ARQ2014\)"},
        {"B", R"(C:\TAVO_8\ARQ2014\)"},
        {"BK", R"(C:\TAVO_8\ARQ2014\)"},
        {"DA", R"(C:\TAVO_8\ARQ2013\)"},
        {"DA2", R"(C:\TAVO_8\ARQ2012\)"},
        {"da2", R"(C:\TAVO_8\ARQ2012\)"},
        {"BA", R"(C:\TAVO_8\ARQ2013\)"},
        {"BA3", R"(C:\TAVO_8\ARQ2011\)"},
        {"B2A", R"(C:\TAVO_8\ARQ2012\)"},
        {"B3A", R"(C:\TAVO_8\ARQ2011\)"},
        {"B4A", R"(C:\TAVO_8\ARQ2010\)"},
        {"B3AX", R"(C:\TAVO_8\ARQ2011\)"},
        {"AP", R"(C:\TAVO_8\)"},
        {"EXE", R"(C:\TAVO_8\)"},
        {"TD", R"(C:\TAVO_8\TABDEF\)"},
        {"TB", R"(C:\TAVO_8\TABDEF\)"},
        {"BKA", R"(C:\TAVO_8\TABDEF\)"},
        {"BKT", R"(C:\TAVO_8\TABDEF\)"},
        {"XYZ", R"(C:\TAVO_8\TABDEF\)"},
    });
}

TEST_F(CaminhosTest, RaizLocalCortadaAposTavo8) {
    // root is cut, the year folders use the value whole
    tavoIni({"Ano=2014", R"(Caminho_Base_Dados=F:\tavo_8\sub\)"});
    // TD and EXE end the root at the first TAVO_8, upper-cased, dropping "\sub\". D and AP keep
    // the value with its case and subfolder.
    confere({
        {"D", R"(F:\tavo_8\sub\ARQ2014\)"},
        {"TD", R"(F:\TAVO_8\TABDEF\)"},
        {"EXE", R"(F:\TAVO_8\)"},
        {"AP", R"(F:\tavo_8\sub\)"},
    });
}

TEST_F(CaminhosTest, BaseSemTavo8UsaValorInteiro) {
    // With no TAVO_8 in it, the base is used whole for TD and EXE.
    tavoIni({"Ano=2014", R"(Caminho_Base_Dados=C:\DADOS\)"});
    confere({{"TD", R"(C:\DADOS\TABDEF\)"}, {"EXE", R"(C:\DADOS\)"}});
    // Without the final backslash TD and EXE still get one, but D appends the year folder straight
    // to the text, giving C:\DADOSARQ2014\.
    tavoIni({"Ano=2014", R"(Caminho_Base_Dados=C:\DADOS)"});
    confere({{"TD", R"(C:\DADOS\TABDEF\)"}, {"EXE", R"(C:\DADOS\)"}, {"D", R"(C:\DADOSARQ2014\)"}});
}

TEST_F(CaminhosTest, InstalacaoServidorWindows) {
    // Server install: D, DA, TD, AP and EXE use Diretorio_Servidor, the workstation's view. B, BA
    // and TB put "SRV:" before Caminho_Base_Dados. BK, BKA and BKT give the server's path bare,
    // BKT with TEMP inside the year folder. XYZ and TDX give nothing here, where a local install
    // gave TABDEF.
    tavoIni({"Ano=2014", "Servidor=SRV", R"(Caminho_Base_Dados=D:\Sistemas\TAVO_8\)",
             R"(Diretorio_Servidor=F:\TAVO_8\)"});
    confere({
        {"D", R"(F:\TAVO_8\ARQ2014\)"},
        {"B", R"(SRV:D:\Sistemas\TAVO_8\ARQ2014\)"},
        {"DA", R"(F:\TAVO_8\ARQ2013\)"},
        {"DA3", R"(F:\TAVO_8\ARQ2011\)"},
        {"BA", R"(SRV:D:\Sistemas\TAVO_8\ARQ2013\)"},
        {"BA2", R"(SRV:D:\Sistemas\TAVO_8\ARQ2012\)"},
        {"B3A", R"(SRV:D:\Sistemas\TAVO_8\ARQ2011\)"},
        {"TD", R"(F:\TAVO_8\TABDEF\)"},
        {"TB", R"(SRV:D:\Sistemas\TAVO_8\TABDEF\)"},
        {"BK", R"(D:\Sistemas\TAVO_8\ARQ2014\)"},
        {"BKA", R"(D:\Sistemas\TAVO_8\ARQ2013\)"},
        {"BKT", R"(D:\Sistemas\TAVO_8\ARQ2014\TEMP\)"},
        {"AP", R"(F:\TAVO_8\)"},
        {"EXE", R"(F:\TAVO_8\)"},
        {"XYZ", ""},
        {"TDX", ""},
    });
}

TEST_F(CaminhosTest, InstalacaoServidorLinux) {
    // With SO_Servidor=LINUX the server's paths use '/' after the server name and in the year
    // folders, while the workstation's paths keep backslashes.
    tavoIni({"Ano=2014", "Servidor=srvlinux", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/TAVO_8/",
             R"(Diretorio_Servidor=F:\TAVO_8\)"});
    confere({
        {"D", R"(F:\TAVO_8\ARQ2014\)"},
        {"B", "srvlinux:/dados/TAVO_8/ARQ2014/"},
        {"BA2", "srvlinux:/dados/TAVO_8/ARQ2012/"},
        {"B4A", "srvlinux:/dados/TAVO_8/ARQ2010/"},
        {"TD", R"(F:\TAVO_8\TABDEF\)"},
        {"TB", "srvlinux:/dados/TAVO_8/TABDEF/"},
        {"BKA", "/dados/TAVO_8/ARQ2013/"},
        {"BKT", "/dados/TAVO_8/ARQ2014/TEMP/"},
        {"DA", R"(F:\TAVO_8\ARQ2013\)"},
    });
}

TEST_F(CaminhosTest, TabelasEmOutroServidor) {
    // TB adds no separator after a root that already ends in a backslash
    tavoIni({"Ano=2014", "Servidor=srv", "SO_Servidor=LINUX", "ServidorTABDEF=tabs",
             R"(Caminho_Base_Dados_TABDEF=E:\TABELAS\)", "Caminho_Base_Dados=/dados/TAVO_8/",
             R"(Diretorio_Servidor=F:\TAVO_8\)", R"(Diretorio_Servidor_TABDEF=G:\Comum\TAVO_8\x)"});
    // TB joins ServidorTABDEF, as "tabs:", to Caminho_Base_Dados_TABDEF and "TABDEF/". TD cuts
    // Diretorio_Servidor_TABDEF after TAVO_8, dropping the trailing "x".
    confere({{"TB", R"(tabs:E:\TABELAS\TABDEF/)"}, {"TD", R"(G:\Comum\TAVO_8\TABDEF\)"}});
}

TEST_F(CaminhosTest, DiretorioTabdefEmBrancoUsaDiretorioServidor) {
    // A quoted value of blanks counts as empty, so TD falls back to Diretorio_Servidor.
    tavoIni({"Ano=2014", "Servidor=srv", R"(Caminho_Base_Dados=D:\TAVO_8\)", R"(Diretorio_Servidor=H:\Rede\TAVO_8\)",
             "Diretorio_Servidor_TABDEF=\"   \""});
    confere({{"TD", R"(H:\Rede\TAVO_8\TABDEF\)"}});
}

TEST_F(CaminhosTest, AnoNaoNumerico) {
    // A year that is not a number is still pasted into D, but every code that subtracts years
    // throws ErroConversao.
    tavoIni({"Ano=20X4", R"(Caminho_Base_Dados=C:\TAVO_8\)"});
    EXPECT_EQ(RetornaCaminho("D"), R"(C:\TAVO_8\ARQ20X4\)");
    for (const char* codigo : {"DA", "BA2", "B2A", "B4A"}) {
        SCOPED_TRACE(codigo);
        EXPECT_THROW(RetornaCaminho(codigo), ErroConversao);
    }
    // BKA does year arithmetic only on a server
    EXPECT_EQ(RetornaCaminho("BKA"), R"(C:\TAVO_8\TABDEF\)");
    // On a server BKA subtracts and throws, while BK only pastes the text.
    tavoIni({"Ano=20X4", "Servidor=srv", R"(Caminho_Base_Dados=C:\TAVO_8\)", R"(Diretorio_Servidor=F:\TAVO_8\)"});
    EXPECT_THROW(RetornaCaminho("BKA"), ErroConversao);
    EXPECT_EQ(RetornaCaminho("BK"), R"(C:\TAVO_8\ARQ20X4\)");
}

TEST_F(CaminhosTest, SemTavoIni) {
    // With no TAVO.INI the base and year are empty: D is just "ARQ\", TD is rooted at "\TABDEF\",
    // and AP is empty.
    confere({{"D", R"(ARQ\)"}, {"TD", R"(\TABDEF\)"}, {"AP", ""}});
}

// A TAVO.INI that is there but cannot be used is reported, naming the file
// and its path, instead of giving relative folders.
TEST_F(CaminhosTest, TavoIniInutilizavelEAvisado) {
    // Each case writes one unusable TAVO.INI and gives the reason that follows "O arquivo de
    // configuração TAVO.INI " in the error.
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> grava;
        QString motivo;
    } casos[] = {
        {"sem a seção [TAVO]",
         [](const QString& c) { gravaIni(c, {"[OUTRA]", "Ano=2014", R"(Caminho_Base_Dados=C:\TAVO_8\)"}); },
         QStringLiteral("não tem a seção [TAVO]")},
        {"em UTF-16",
         [](const QString& c) {
             const QString texto = QStringLiteral("[TAVO]\r\nAno=2014\r\n");
             // The QString's own UTF-16 units, after an FF FE signature.
             gravaBytes(c, QByteArray("\xFF\xFE") +
                               QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2));
         },
         QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)")},
        {"em UTF-16 big-endian com assinatura",
         [](const QString& c) { gravaBytes(c, utf16(QStringLiteral("[TAVO]\r\nAno=2014\r\n"), true, true)); },
         QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)")},
        {"em UTF-16 sem assinatura, com letras acentuadas",
         [](const QString& c) {
             // No signature, so UTF-16 must be told from the bytes alone, here with non-ASCII
             // letters beside the ASCII ones.
             gravaBytes(c, utf16(QStringLiteral("[TAVO]\r\nAno=2014\r\nNome=São João\r\n"), false, false));
         },
         QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)")},
        // a NUL byte in an ANSI file is damage, not UTF-16
        {"com um byte nulo no meio",
         [](const QString& c) {
             gravaBytes(c, QByteArray("[TAVO]\r\nAno=2014\r\nCaminho_Base_Dados=C:\\TAVO", 44) + '\0' +
                               QByteArray("_8\\\r\n"));
         },
         QStringLiteral("está danificado: tem um byte nulo na posição 45 (linha 3)")},
        {"com um byte nulo no início",
         [](const QString& c) { gravaBytes(c, QByteArray(1, '\0') + QByteArray("[TAVO]\r\nAno=2014\r\n")); },
         QStringLiteral("está danificado: tem um byte nulo na posição 1 (linha 1)")},
        {"com bytes nulos no fim",
         [](const QString& c) { gravaBytes(c, QByteArray("[TAVO]\r\nAno=2014\r\n") + QByteArray(4, '\0')); },
         QStringLiteral("está danificado: tem um byte nulo na posição 19 (linha 3)")},
        // only runs where reading can be denied (see leituraPodeSerNegada)
        {"sem permissão de leitura",
         [](const QString& c) {
             gravaIni(c, {"[TAVO]", "Ano=2014"});
             // Only write permission for the owner, so opening for reading fails for anyone but
             // root.
             QFile::setPermissions(c, QFileDevice::WriteOwner);
         },
         QStringLiteral("não pode ser lido (sem permissão de leitura)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The permission case is skipped where leituraPodeSerNegada says reading cannot be denied.
        if (QString::fromUtf8(c.nome).startsWith(QStringLiteral("sem permissão")) && !leituraPodeSerNegada()) continue;
        // A fresh folder per case, so a file left by the previous case, an unreadable one
        // included, cannot be read instead.
        QDir(programa).removeRecursively();
        QDir().mkpath(programa);
        c.grava(programa + "TAVO.INI");
        try {
            // Any call that reads TAVO.INI must throw; returning at all is a failure.
            RetornaCaminho("D");
            ADD_FAILURE() << "sem erro";
        } catch (const ErroArquivo& e) {
            // The message is the fixed lead, the reason, ": " and the file's path with native
            // separators.
            EXPECT_EQ(e.texto(), QStringLiteral("O arquivo de configuração TAVO.INI ") + c.motivo + QStringLiteral(": ") +
                                     QDir::toNativeSeparators(programa + "TAVO.INI"));
        }
    }
}

// The year goes into the database's folder and name: what is wrong with it
// is told by key, file and value.
TEST_F(CaminhosTest, ProblemaDoAnoNomeiaChaveArquivoEValor) {
    // Each case sets up TAVO.INI, or leaves it out, and gives ProblemaAnoTavoIni's expected text;
    // an empty text means the year is usable.
    struct CasoAno {
        const char* nome;
        std::optional<QStringList> linhas;  // none: no TAVO.INI
        QString problema;                   // "{ARQ}" stands for the file's path
    };
    // The problem texts name the key, its section and the file, say what is wrong, then ask for a
    // four-digit year.
    const QString chave = QStringLiteral("A chave \"Ano\" da seção [TAVO] de TAVO.INI ({ARQ}) ");
    const QString exige = QStringLiteral("; informe o ano do exercício com quatro dígitos.");
    // The key is matched without case, with blanks trimmed around name and value. Only exactly
    // four digits pass, so "14" and "20145" fail, and a key in another section counts as missing.
    const CasoAno casos[] = {
        {"sem o arquivo", std::nullopt, QStringLiteral("O arquivo de configuração TAVO.INI não existe: {ARQ}")},
        {"sem a chave", QStringList{"[TAVO]", "Servidor="}, chave + "não existe" + exige},
        {"chave em outra seção", QStringList{"[OUTRA]", "Ano=2014", "[TAVO]"}, chave + "não existe" + exige},
        {"vazio", QStringList{"[TAVO]", "Ano="}, chave + "está vazia" + exige},
        {"só brancos", QStringList{"[TAVO]", "Ano=   "}, chave + "está vazia" + exige},
        {"letras", QStringList{"[TAVO]", "Ano=abc"}, chave + "tem o valor \"abc\", que não é um ano" + exige},
        {"dois dígitos", QStringList{"[TAVO]", "Ano=14"}, chave + "tem o valor \"14\", que não é um ano" + exige},
        {"letra no meio", QStringList{"[TAVO]", "Ano=20X4"}, chave + "tem o valor \"20X4\", que não é um ano" + exige},
        {"cinco dígitos", QStringList{"[TAVO]", "Ano=20145"}, chave + "tem o valor \"20145\", que não é um ano" + exige},
        {"ano", QStringList{"[TAVO]", "Ano=2014"}, QString()},
        {"ano entre brancos", QStringList{"[TAVO]", "ano = 2014 "}, QString()},
    };
    const QString arquivo = programa + "TAVO.INI";
    for (const CasoAno& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        if (c.linhas) gravaIni(arquivo, *c.linhas);
        QString esperado = c.problema;
        esperado.replace(QStringLiteral("{ARQ}"), QDir::toNativeSeparators(arquivo));
        EXPECT_EQ(ProblemaAnoTavoIni(arquivo), esperado);
    }
    // A file in UTF-16 gets the whole-file message, not one about the key.
    gravaBytes(arquivo, utf16(QStringLiteral("[TAVO]\r\nAno=2014\r\n"), false, true));
    EXPECT_EQ(ProblemaAnoTavoIni(arquivo),
              QStringLiteral("O arquivo de configuração TAVO.INI está gravado em UTF-16; grave-o novamente como texto ANSI "
                             "(Windows-1252): ") +
                  QDir::toNativeSeparators(arquivo));
}

// Relative folders of TAVO.INI are under TAVO.INI's folder, not under the
// folder the program was started from; the server's own paths and whole
// paths stay as written.
TEST_F(CaminhosTest, CaminhoRelativoAoTavoIni) {
    // Each case adds its keys to Ano=2014 and checks several codes; {INI} is TAVO.INI's folder
    // with native separators.
    struct CasoRelativo {
        const char* nome;
        QStringList chaves;
        QList<Caso> codigos;  // "{INI}" stands for TAVO.INI's folder
    };
    // Relative values get TAVO.INI's folder in front: "dados\" gives {INI}dados\ARQ2014\, and an
    // empty value gets nothing. Drive letters, a leading '/', "\\", and "srv:" or "srv/3051:"
    // before a path stay as written. On a server B and BK are the server's own paths and stay
    // relative, while the workstation's codes get the prefix.
    const CasoRelativo casos[] = {
        {"local",
         {"Caminho_Base_Dados=dados\\"},
         {{"D", R"({INI}dados\ARQ2014\)"}, {"B", R"({INI}dados\ARQ2014\)"}, {"DA", R"({INI}dados\ARQ2013\)"},
          {"TD", R"({INI}dados\TABDEF\)"}, {"AP", R"({INI}dados\)"}, {"EXE", R"({INI}dados\)"}}},
        {"local acima da pasta do TAVO.INI",
         {R"(Caminho_Base_Dados=..\tavo_8\base\)"},
         {{"D", R"({INI}..\tavo_8\base\ARQ2014\)"}, {"TD", R"({INI}..\TAVO_8\TABDEF\)"}}},
        {"local na própria pasta", {R"(Caminho_Base_Dados=.\)"}, {{"D", R"({INI}.\ARQ2014\)"}}},
        {"local com barras", {"Caminho_Base_Dados=dados/TAVO_8/"}, {{"D", "{INI}dados/TAVO_8/ARQ2014\\"}}},
        {"local sem caminho", {"Caminho_Base_Dados="}, {{"D", R"(ARQ2014\)"}, {"TD", R"(\TABDEF\)"}}},
        {"local com letra de unidade", {R"(Caminho_Base_Dados=C:\TAVO_8\)"}, {{"D", R"(C:\TAVO_8\ARQ2014\)"}}},
        {"local absoluto", {"Caminho_Base_Dados=/srv/TAVO_8/"}, {{"D", "/srv/TAVO_8/ARQ2014\\"}}},
        {"local em pasta de rede", {R"(Caminho_Base_Dados=\\srv\tavo\)"}, {{"D", R"(\\srv\tavo\ARQ2014\)"}}},
        {"local com nome de servidor", {"Caminho_Base_Dados=srv:/dados/"}, {{"D", "srv:/dados/ARQ2014\\"}}},
        {"local com servidor e porta",
         {"Caminho_Base_Dados=srv/3051:/dados/"},
         {{"D", "srv/3051:/dados/ARQ2014\\"}}},
        {"servidor",
         {"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=dados/", R"(Diretorio_Servidor=rede\TAVO_8\)"},
         {{"B", "srv:dados/ARQ2014/"}, {"BK", "dados/ARQ2014/"}, {"D", R"({INI}rede\TAVO_8\ARQ2014\)"},
          {"TD", R"({INI}rede\TAVO_8\TABDEF\)"}, {"EXE", R"({INI}rede\TAVO_8\)"}, {"AP", R"({INI}rede\TAVO_8\)"}}},
        {"servidor com tabelas à parte",
         {"Servidor=srv", R"(Caminho_Base_Dados=D:\TAVO_8\)", R"(Diretorio_Servidor=F:\TAVO_8\)",
          R"(Diretorio_Servidor_TABDEF=comum\TAVO_8\)"},
         {{"TD", R"({INI}comum\TAVO_8\TABDEF\)"}, {"D", R"(F:\TAVO_8\ARQ2014\)"}}},
    };
    // started from another folder
    QTemporaryDir outra;
    // Puts the current folder back when the test ends, even if an ASSERT leaves early.
    struct VoltaPasta {
        QString pasta = QDir::currentPath();
        ~VoltaPasta() { QDir::setCurrent(pasta); }
    } volta;
    // Started from an empty other folder, so any result resolved against the current folder would
    // differ and would leave things there.
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    const QString ini = QDir::toNativeSeparators(programa);
    for (const CasoRelativo& c : casos) {
        SCOPED_TRACE(c.nome);
        tavoIni(QStringList{"Ano=2014"} + c.chaves);
        for (const Caso& k : c.codigos) {
            SCOPED_TRACE(k.codigo);
            QString esperado = QString::fromUtf8(k.esperado);
            esperado.replace(QStringLiteral("{INI}"), ini);
            EXPECT_EQ(RetornaCaminho(QString::fromUtf8(k.codigo)), esperado);
        }
    }
    // folders made on demand are made there too
    tavoIni({"Ano=2014", "Caminho_Base_Dados=dados\\"});
    // BKAD makes its folder on demand, also under TAVO.INI's folder, and nothing appears in the
    // current folder.
    EXPECT_EQ(RetornaCaminho("BKAD"), ini + R"(dados\ARQ2014\BCK\)");
    EXPECT_TRUE(QFileInfo(programa + "dados/ARQ2014/BCK").isDir());
    EXPECT_TRUE(QDir(outra.path()).isEmpty());
}

// TAVO.INI is found under any case of its name, and the key names are matched without case.
TEST_F(CaminhosTest, TavoIniComOutraCaixaNoNome) {
    for (const QString nome : {"tavo.ini", "Tavo.Ini"}) {
        SCOPED_TRACE(nome.toStdString());
        QDir(programa).removeRecursively();
        QDir().mkpath(programa);
        tavoIni({"ano=2015", R"(CAMINHO_BASE_DADOS=C:\TAVO_8\)"}, nome);
        EXPECT_EQ(RetornaCaminho("D"), R"(C:\TAVO_8\ARQ2015\)");
    }
}

// TAVO.INI is read again on each call, so the second year is seen.
TEST_F(CaminhosTest, NadaFicaEmMemoria) {
    tavoIni({"Ano=2014", R"(Caminho_Base_Dados=C:\TAVO_8\)"});
    EXPECT_EQ(RetornaCaminho("D"), R"(C:\TAVO_8\ARQ2014\)");
    tavoIni({"Ano=2015", R"(Caminho_Base_Dados=C:\TAVO_8\)"});
    EXPECT_EQ(RetornaCaminho("D"), R"(C:\TAVO_8\ARQ2015\)");
}

TEST_F(CaminhosTest, PastasCriadasInstalacaoLocal) {
    // The base uses '/', the added parts backslashes. CaminhoNativo gives the form the file system
    // takes, to see that each folder was made.
    const QString base = tmp.path() + "/raiz/TAVO_8/";
    tavoIni({"Ano=2014", "Caminho_Base_Dados=" + base});
    // Each of these codes makes its folder when asked: BCK, TEMP, EXPORTA and IMPORTA inside the
    // year folder, and RTM under the base.
    const Caso casos[] = {
        {"BKAD", R"(ARQ2014\BCK\)"}, {"BKAB", R"(ARQ2014\BCK\)"},   {"TPD", R"(ARQ2014\TEMP\)"},
        {"TPB", R"(ARQ2014\TEMP\)"}, {"DE", R"(ARQ2014\EXPORTA\)"}, {"DI", R"(ARQ2014\IMPORTA\)"},
        {"RTM", R"(RTM\)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString esperado = base + c.esperado;
        EXPECT_EQ(RetornaCaminho(c.codigo), esperado);
        EXPECT_TRUE(QFileInfo(CaminhoNativo(esperado)).isDir());
    }
}

TEST_F(CaminhosTest, PastasCriadasInstalacaoServidor) {
    // Diretorio_Servidor is the workstation's view of the server's root; these codes return it and
    // make the folder there.
    const QString rede = tmp.path() + "/rede/TAVO_8/";
    tavoIni({"Ano=2014", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/TAVO_8/",
             "Diretorio_Servidor=" + rede});
    struct CasoServidor {
        const char* codigo;
        QString esperado;
        const char* criada;  // under the workstation's view of the root
    };
    const CasoServidor casos[] = {
        {"BKAD", rede + R"(ARQ2014\BCK\)", "ARQ2014/BCK"},
        {"TPD", rede + R"(ARQ2014\TEMP\)", "ARQ2014/TEMP"},
        {"DE", rede + R"(ARQ2014\EXPORTA\)", "ARQ2014/EXPORTA"},
        {"DI", rede + R"(ARQ2014\IMPORTA\)", "ARQ2014/IMPORTA"},
        {"RTM", rede + R"(RTM\)", "RTM"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(RetornaCaminho(c.codigo), c.esperado);
        EXPECT_TRUE(QFileInfo(rede + c.criada).isDir());
    }
    // the B variants return the server's path but make the workstation's folder
    QDir(rede).removeRecursively();
    // With the folders removed, BKAB and TPB return the server's path but make the folder under
    // the workstation's view.
    EXPECT_EQ(RetornaCaminho("BKAB"), "/dados/TAVO_8/ARQ2014/BCK/");
    EXPECT_TRUE(QFileInfo(rede + "ARQ2014/BCK").isDir());
    EXPECT_EQ(RetornaCaminho("TPB"), "/dados/TAVO_8/ARQ2014/TEMP/");
    EXPECT_TRUE(QFileInfo(rede + "ARQ2014/TEMP").isDir());
}

TEST_F(CaminhosTest, PastaQueNaoPodeSerCriada) {
    const QString base = tmp.path() + "/raiz/TAVO_8/";
    tavoIni({"Ano=2014", "Caminho_Base_Dados=" + base});
    // A file named ARQ2014 stands where the year folder must go, so its subfolders cannot be made.
    gravaBytes(base + "ARQ2014", "um arquivo no lugar da pasta");
    try {
        RetornaCaminho("BKAD");
        FAIL() << "sem erro";
    } catch (const ErroArquivo& e) {
        // The message names the folder as the code gives it, the base followed by backslash parts.
        EXPECT_EQ(e.texto(), QStringLiteral("Não é possível criar o diretório: ") + base + R"(ARQ2014\BCK\)");
    }
    EXPECT_THROW(RetornaCaminho("TPB"), ErroArquivo);
    // D makes no folder, so it still answers.
    EXPECT_NO_THROW(RetornaCaminho("D"));
}

TEST(CortaAposTavo8, Tabela) {
    // The text is cut after the first TAVO_8 in any case, which is written upper-cased, and all
    // after it goes, trailing separator included. "Tavo_80" matches on its first six letters, and
    // a text without TAVO_8, or too short, is returned whole.
    const Caso casos[] = {
        {R"(F:\tavo_8\ARQ2014\)", R"(F:\TAVO_8)"},
        {R"(C:\TAVO_8\)", R"(C:\TAVO_8)"},
        {R"(C:\Tavo_80\x)", R"(C:\TAVO_8)"},
        {R"(C:\DADOS\)", R"(C:\DADOS\)"},
        {"TAVO_", "TAVO_"},
        {"", ""},
        {"/srv/TAVO_8", "/srv/TAVO_8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(CortaAposTavo8(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado));
    }
}

TEST(CaminhoNativo, TrocaContraBarras) {
#ifndef Q_OS_WIN
    // Off Windows, backslashes turn into '/'.
    EXPECT_EQ(CaminhoNativo(R"(/tmp/x/ARQ2014\BCK\)"), "/tmp/x/ARQ2014/BCK/");
#endif
    // A path with no backslash is returned as it is.
    EXPECT_EQ(CaminhoNativo("/tmp/y"), "/tmp/y");
}

// The texts the programs print after a run on Windows: a folder of TAVO.INI
// (ending in '\\') joined with the program's own '/' parts.
TEST(CaminhoExibido, SeparadoresDoWindows) {
    // With true, every '/' becomes a backslash and runs of separators shrink to one, except that a
    // leading pair is kept for a network path. A bare drive root "C:\" and an empty text stay as
    // they are.
    const struct {
        const char* caminho;
        const char* windows;
    } casos[] = {
        {R"(Z:\tmp\inst\dados\ARQ2025\/HISTORICO/ACOMP_MENS/01/AM_01338_02_01_2025_3.ZIP)",
         R"(Z:\tmp\inst\dados\ARQ2025\HISTORICO\ACOMP_MENS\01\AM_01338_02_01_2025_3.ZIP)"},
        {"Z:/tmp/saida/ACOMP_MENS/AM_01338_02_01_2025.ZIP", R"(Z:\tmp\saida\ACOMP_MENS\AM_01338_02_01_2025.ZIP)"},
        {R"(F:\TAVO_8\ARQ2014\LOG_ERROS.XML)", R"(F:\TAVO_8\ARQ2014\LOG_ERROS.XML)"},
        {R"(\\srvtavo\TAVO_8\ARQ2014\/HISTORICO/)", R"(\\srvtavo\TAVO_8\ARQ2014\HISTORICO\)"},
        {"//srvtavo/TAVO_8//ARQ2014/", R"(\\srvtavo\TAVO_8\ARQ2014\)"},
        {"C:\\", "C:\\"},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        EXPECT_EQ(CaminhoExibido(QString::fromUtf8(c.caminho), true), QString::fromUtf8(c.windows));
        // Linux paths and texts print as they are.
        EXPECT_EQ(CaminhoExibido(QString::fromUtf8(c.caminho), false), QString::fromUtf8(c.caminho));
    }
    EXPECT_EQ(CaminhoExibido(QStringLiteral("/tmp/demo/ARQ2025/HISTORICO/"), false), QStringLiteral("/tmp/demo/ARQ2025/HISTORICO/"));
    // The programs' own call takes the system they run on.
#ifdef Q_OS_WIN
    EXPECT_EQ(CaminhoExibido(QStringLiteral("Z:\\a\\/b/c.ZIP")), QStringLiteral("Z:\\a\\b\\c.ZIP"));
#else
    // Off Windows the one-argument call leaves the text untouched, doubled slash and backslash
    // included.
    EXPECT_EQ(CaminhoExibido(QStringLiteral("/a//b\\c.ZIP")), QStringLiteral("/a//b\\c.ZIP"));
#endif
}

TEST_F(CaminhosTest, PastaDoPrograma) {
    // With no folder defined, TAVO_DIR gives the program folder with a '/' added. A folder defined
    // later wins over TAVO_DIR, and with neither the current folder is used.
    DefinePastaPrograma(QString());
    tavoDir.define(tmp.path() + "/instalacao");
    EXPECT_EQ(PastaPrograma(), tmp.path() + "/instalacao/");
    DefinePastaPrograma(tmp.path() + "/outra");
    EXPECT_EQ(PastaPrograma(), tmp.path() + "/outra/");
    DefinePastaPrograma(QString());
    qunsetenv("TAVO_DIR");
    EXPECT_EQ(PastaPrograma(), QDir::currentPath() + "/");
}

TEST_F(CaminhosTest, LeVariavelAmbiente) {
    appData.define("C:/Users/fulano");
    EXPECT_EQ(LeVariavelAmbiente("APPDATA"), "C:/Users/fulano");
    // An unset variable reads as an empty text.
    EXPECT_EQ(LeVariavelAmbiente("GERADORCSV_VARIAVEL_QUE_NAO_EXISTE"), "");
}

TEST_F(CaminhosTest, ServicosDeTerminal) {
    // TERMINAL_SERVICES is on only for an upper-case S, with quotes and blanks around it removed;
    // a lower-case s and SIM are off.
    const struct {
        const char* linha;
        bool ligado;
    } casos[] = {
        {"TERMINAL_SERVICES=S", true},   {"TERMINAL_SERVICES=\" S \"", true}, {"TERMINAL_SERVICES=s", false},
        {"TERMINAL_SERVICES=N", false},  {"TERMINAL_SERVICES=SIM", false},   {"Outra=1", false},
    };
    // Each case gets its own APPDATA folder, so a per-user copy made by an earlier case cannot be
    // found.
    int i = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        const QString appdata = tmp.path() + "/appdata" + QString::number(i++);
        appData.define(appdata);
        tavoIni({c.linha, "Ano=2014", R"(Caminho_Base_Dados=C:\TAVO_8\)"});
        const QString usuario = appdata + "/Norvalle/TAVO_8/";
        // When on, the configuration folder is under APPDATA, where TAVO.INI is copied. The copy
        // holds the same keys, so D is unchanged.
        EXPECT_EQ(PastaConfiguracao("TAVO.INI", false), c.ligado ? usuario : programa);
        EXPECT_EQ(QFileInfo::exists(usuario + "TAVO.INI"), c.ligado);
        EXPECT_EQ(RetornaCaminho("D"), R"(C:\TAVO_8\ARQ2014\)");
    }
}

TEST_F(CaminhosTest, ServicosDeTerminalSemAppData) {
    // Even when on, a missing APPDATA, or one of blanks only, leaves the program's folder.
    tavoIni({"TERMINAL_SERVICES=S", "Ano=2014"});
    EXPECT_EQ(PastaConfiguracao("TAVO.INI", false), programa);
    appData.define("   ");
    EXPECT_EQ(PastaConfiguracao("TAVO.INI", false), programa);
}

TEST_F(CaminhosTest, CopiaDoUsuarioNaoEAtualizada) {
    const QString appdata = tmp.path() + "/appdata";
    appData.define(appdata);
    const QString usuario = appdata + "/Norvalle/TAVO_8/";
    // The program's and the user's TAVO.INI differ in Caminho_Base_Dados, to show which one is
    // read.
    tavoIni({"TERMINAL_SERVICES=S", "Ano=2014", R"(Caminho_Base_Dados=C:\PROGRAMA\)"});
    gravaIni(usuario + "TAVO.INI",
             {"[TAVO]", "TERMINAL_SERVICES=S", "Ano=2014", R"(Caminho_Base_Dados=C:\USUARIO\)"});
    const QByteArray antes = leBytes(usuario + "TAVO.INI");

    // The user's existing copy is read and left byte for byte as it was.
    EXPECT_EQ(RetornaCaminho("D"), R"(C:\USUARIO\ARQ2014\)");
    EXPECT_EQ(leBytes(usuario + "TAVO.INI"), antes);
    // a forced copy never overwrites: it fails and the program's folder is used
    EXPECT_EQ(PastaConfiguracao("TAVO.INI", true), programa);
    EXPECT_EQ(leBytes(usuario + "TAVO.INI"), antes);

    QFile::remove(usuario + "TAVO.INI");
    // Once the user's copy is gone a forced copy is made, and it carries the program's values.
    EXPECT_EQ(PastaConfiguracao("TAVO.INI", true), usuario);
    EXPECT_EQ(RetornaCaminho("D"), R"(C:\PROGRAMA\ARQ2014\)");
}

// ---------------------------------------------------------------------------
// INI files

class IniTest : public CaminhosTest {};

// Sections and keys are matched without case, the file's Windows-1252 bytes are decoded, and
// surrounding quotes go. An empty value is returned as empty, while a missing key or section gives
// the default.
TEST_F(IniTest, ValoresCruEChavesSemCaixa) {
    const QString arq = tmp.path() + "/x.ini";
    gravaBytes(arq, "; comentario\r\n[TAVO]\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\nNome=Munic\xEDpio de S\xE3o Jo\xE3o\r\n"
                    "Aspas=\"C:\\Dados\\\"\r\nVazio=\r\n");
    const ArquivoIni ini(arq);
    EXPECT_EQ(ini.le("tavo", "CAMINHO_BASE_DADOS"), R"(C:\TAVO_8\)");
    EXPECT_EQ(ini.le("TAVO", "nome"), QStringLiteral("Município de São João"));
    EXPECT_EQ(ini.le("TAVO", "Aspas"), R"(C:\Dados\)");
    EXPECT_EQ(ini.le("TAVO", "Vazio", "padrao"), "");
    EXPECT_EQ(ini.le("TAVO", "Falta", "padrao"), "padrao");
    EXPECT_EQ(ini.le("OUTRA", "Nome", "padrao"), "padrao");
}

// A missing file behaves as an empty one: each reader returns its default.
TEST_F(IniTest, ArquivoAusenteLeVazio) {
    const ArquivoIni ini(tmp.path() + "/nao/existe.ini");
    EXPECT_EQ(ini.le("A", "B", "c"), "c");
    EXPECT_EQ(ini.leInteiro("A", "B", 7), 7);
    EXPECT_TRUE(ini.leLogico("A", "B", true));
}

TEST_F(IniTest, NumerosELogicos) {
    const QString arq = tmp.path() + "/x.ini";
    // leInteiro trims blanks and gives the default for text that is no number. leLogico reads 1,
    // True and 2 as true, 0 and false as false, and anything else as the default.
    gravaIni(arq, {"[S]", "I1= 42", "I2=-1", "I3=abc", "L1=1", "L2=0", "L3=True", "L4=false", "L5=talvez", "L6=2"});
    const ArquivoIni ini(arq);
    EXPECT_EQ(ini.leInteiro("S", "I1", 0), 42);
    EXPECT_EQ(ini.leInteiro("S", "I2", 0), -1);
    EXPECT_EQ(ini.leInteiro("S", "I3", 9), 9);
    EXPECT_TRUE(ini.leLogico("S", "L1", false));
    EXPECT_FALSE(ini.leLogico("S", "L2", true));
    EXPECT_TRUE(ini.leLogico("S", "L3", false));
    EXPECT_FALSE(ini.leLogico("S", "L4", true));
    EXPECT_TRUE(ini.leLogico("S", "L5", true));
    EXPECT_FALSE(ini.leLogico("S", "L5", false));
    EXPECT_TRUE(ini.leLogico("S", "L6", false));
}

TEST_F(IniTest, GravarMantemOResto) {
    const QString arq = tmp.path() + "/x.ini";
    gravaBytes(arq, "[TAVO]\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\nNome=S\xE3o\r\n[Outra]\r\nK=v\r\n");
    {
        // Values set in memory reach the file only at salva.
        ArquivoIni ini(arq);
        ini.grava("tavo", "ANO", "2015");
        ini.grava("TAVO", "nome", QStringLiteral("Conceição"));
        ini.gravaLogico("Nova", "L", true);
        ini.gravaInteiro("Nova", "N", -3);
        ini.salva();
    }
    const QByteArray bytes = leBytes(arq);
    // The untouched key keeps its bytes and the new value is written in Windows-1252. The other
    // section stays, [TAVO] is not duplicated by a key written under another case, and every LF
    // keeps its CR.
    EXPECT_TRUE(bytes.contains("Caminho_Base_Dados=C:\\TAVO_8\\\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Nome=Concei\xE7\xE3o\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[Outra]\r\nK=v\r\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count("[TAVO]"), 1);
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    const ArquivoIni relido(arq);
    EXPECT_EQ(relido.le("TAVO", "Ano"), "2015");
    EXPECT_EQ(relido.le("TAVO", "Nome"), QStringLiteral("Conceição"));
    EXPECT_TRUE(relido.leLogico("Nova", "L", false));
    // gravaLogico writes true as 1.
    EXPECT_EQ(relido.le("Nova", "L"), "1");
    EXPECT_EQ(relido.leInteiro("Nova", "N", 0), -3);
}

TEST_F(IniTest, ArquivoUtf8ComAssinatura) {
    const QString arq = tmp.path() + "/u.ini";
    // A file with a UTF-8 signature is read as UTF-8 and written back in UTF-8 with its signature.
    gravaBytes(arq, QByteArray("\xEF\xBB\xBF[S]\r\nNome=") + QStringLiteral("João").toUtf8() + "\r\n");
    {
        ArquivoIni ini(arq);
        EXPECT_EQ(ini.le("S", "Nome"), QStringLiteral("João"));
        ini.grava("S", "Outro", QStringLiteral("Ação"));
        ini.salva();
    }
    const QByteArray bytes = leBytes(arq);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Outro=Ação").toUtf8()));
}

// Writing a key rewrites its line, or adds one after the section's last
// key, or adds the section at the end; every other byte stays: other
// programs' sections, comments, blank lines, blanks around '=', lines that
// are no key, repeated sections and keys, the file's own line ends.
TEST_F(IniTest, GravarMudaSoAsLinhasDasChavesGravadas) {
    struct CasoGravacao {
        const char* nome;
        std::optional<QByteArray> antes;  // none: no file yet
        QByteArray depois;
    };
    // each case writes [ZOREZ] MES=3 and NOVA=São
    const CasoGravacao casos[] = {
        {"arquivo novo", std::nullopt, "[ZOREZ]\r\nMES=3\r\nNOVA=S\xE3o\r\n"},
        {"entre comentários e seções de outro programa",
         "; cabecalho\r\n\r\n[OUTRO_PROGRAMA]\r\nX = 1\r\nlinha sem igual\r\n\r\n; do ZOREZ\r\n[zorez]\r\nmes = 7\r\n"
         "; nota\r\nEXTRA=x\r\n\r\n; do FIM\r\n[FIM]\r\nY=2\r\n",
         "; cabecalho\r\n\r\n[OUTRO_PROGRAMA]\r\nX = 1\r\nlinha sem igual\r\n\r\n; do ZOREZ\r\n[zorez]\r\nmes = 3\r\n"
         "; nota\r\nEXTRA=x\r\nNOVA=S\xE3o\r\n\r\n; do FIM\r\n[FIM]\r\nY=2\r\n"},
        {"seção nova depois de arquivo sem quebra no fim", "[OUTRO_PROGRAMA]\r\nX=1",
         "[OUTRO_PROGRAMA]\r\nX=1\r\n\r\n[ZOREZ]\r\nMES=3\r\nNOVA=S\xE3o\r\n"},
        {"fins de linha LF", "[ZOREZ]\nMES=1\n[B]\nK=v\n", "[ZOREZ]\nMES=3\nNOVA=S\xE3o\n[B]\nK=v\n"},
        {"chave repetida: vale a primeira", "[ZOREZ]\r\nMES=1\r\nMES=2\r\n",
         "[ZOREZ]\r\nMES=3\r\nMES=2\r\nNOVA=S\xE3o\r\n"},
        {"seção repetida continua a primeira", "[ZOREZ]\r\nX=1\r\n[B]\r\n[zorez]\r\nNOVA=antiga\r\nMES=1\r\n",
         "[ZOREZ]\r\nX=1\r\n[B]\r\n[zorez]\r\nNOVA=S\xE3o\r\nMES=3\r\n"},
        {"seção repetida sem a chave: entra na primeira", "[ZOREZ]\r\nX=1\r\n\r\n[ZOREZ]\r\nY=2\r\n",
         "[ZOREZ]\r\nX=1\r\nMES=3\r\nNOVA=S\xE3o\r\n\r\n[ZOREZ]\r\nY=2\r\n"},
        {"chave antes de qualquer seção", "MES=9\r\n[ZOREZ]\r\n", "MES=9\r\n[ZOREZ]\r\nMES=3\r\nNOVA=S\xE3o\r\n"},
        {"valor entre aspas e cabeçalho com brancos", "[ ZOREZ ] ; x\r\nMES=\"7\"\r\n",
         "[ ZOREZ ] ; x\r\nMES=3\r\nNOVA=S\xE3o\r\n"},
        {"assinatura UTF-8", "\xEF\xBB\xBF[ZOREZ]\r\nNome=Jo\xC3\xA3o\r\n",
         "\xEF\xBB\xBF[ZOREZ]\r\nNome=Jo\xC3\xA3o\r\nMES=3\r\nNOVA=S\xC3\xA3o\r\n"},
    };
    // In the expected bytes, "mes = 7" becomes "mes = 3" with its blanks and case, and NOVA goes
    // after EXTRA, the section's last key, ahead of the blank line. A file without a final break
    // gets one and a blank line before the new section. In a repeated section its own keys are
    // rewritten in place, while a missing key goes into the first. A key above every section is
    // not the section's, and a quoted value is rewritten bare.
    const QString arq = tmp.path() + "/x.ini";
    for (const CasoGravacao& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arq);
        if (c.antes) gravaBytes(arq, *c.antes);
        {
            ArquivoIni ini(arq);
            // Each case writes MES as an integer and NOVA with a non-ASCII letter, then reads both
            // back.
            ini.gravaInteiro("ZOREZ", "MES", 3);
            ini.grava("ZOREZ", "NOVA", QStringLiteral("São"));
            ini.salva();
        }
        EXPECT_EQ(leBytes(arq), c.depois);
        const ArquivoIni relido(arq);
        EXPECT_EQ(relido.leInteiro("ZOREZ", "MES", 0), 3);
        EXPECT_EQ(relido.le("ZOREZ", "NOVA"), QStringLiteral("São"));
    }
}

// A line break in a value would start keys or sections of its own.
TEST_F(IniTest, ValorComQuebraDeLinhaFicaNaSuaLinha) {
    const QString arq = tmp.path() + "/x.ini";
    gravaIni(arq, {"[TAVO]", "Ano=2014"});
    {
        ArquivoIni ini(arq);
        // CR and LF in the value each become a space, so "1\r\n[TAVO]" is written as "1  [TAVO]"
        // and the real [TAVO] keeps Ano=2014.
        ini.grava("ZOREZ", "ENTIDADE", "1\r\n[TAVO]\r\nAno=1999\nX=\ry");
        ini.salva();
    }
    EXPECT_EQ(leBytes(arq), QByteArray("[TAVO]\r\nAno=2014\r\n\r\n[ZOREZ]\r\nENTIDADE=1  [TAVO]  Ano=1999 X= y\r\n"));
    EXPECT_EQ(ArquivoIni(arq).le("TAVO", "Ano"), "2014");
}

TEST_F(IniTest, SalvarEmPastaInexistenteFalha) {
    ArquivoIni ini(tmp.path() + "/nao/existe/x.ini");
    ini.grava("S", "K", "v");
    // salva makes no missing folders; it throws ErroArquivo.
    EXPECT_THROW(ini.salva(), ErroArquivo);
}

// ---------------------------------------------------------------------------
// Generator window's remembered choices

class ParametrosTest : public CaminhosTest {
protected:
    void SetUp() override {
        CaminhosTest::SetUp();
        // Base and year folder in '/' form; the choices file lives in the year folder.
        base = tmp.path() + "/base/";
        tavoIni({"Ano=2014", "Caminho_Base_Dados=" + base});
        dados = base + "ARQ2014/";
        QDir().mkpath(dados);
    }
    QString base;
    QString dados;
};

TEST_F(ParametrosTest, PadroesSemArquivo) {
    // On Windows the suite's backslashes stay beside the folder's slashes.
    EXPECT_EQ(QDir::fromNativeSeparators(ParametrosGerador::arquivo()), dados + "TCEMGPARAM.ini");
    const ParametrosGerador p = ParametrosGerador::le();
    // Without the file every choice has its default: -1 for municipio, mes and tipoLrf, 2 for
    // tipoDoc, empty caminho and entidade, and false for chLicitacao.
    EXPECT_EQ(p.municipio, -1);
    EXPECT_EQ(p.caminho, "");
    EXPECT_EQ(p.entidade, "");
    EXPECT_EQ(p.mes, -1);
    EXPECT_EQ(p.tipoDoc, 2);
    EXPECT_EQ(p.tipoLrf, -1);
    EXPECT_FALSE(p.chLicitacao);
}

TEST_F(ParametrosTest, GravaELe) {
    // Writes every choice, checks the bytes, reads them back and writes them again.
    ParametrosGerador p;
    p.municipio = 5;
    p.caminho = QStringLiteral(R"(C:\Saída\SICOM\)");
    p.entidade = "01";
    p.mes = 3;
    p.tipoDoc = 0;
    p.tipoLrf = 1;
    p.chLicitacao = true;
    p.grava();

    const QByteArray bytes = leBytes(dados + "TCEMGPARAM.ini");
    // All choices under [ZOREZ] in this order, the path's accented letter as one Windows-1252 byte
    // and the flag as 1.
    const QByteArray esperado =
        "[ZOREZ]\r\nMUNICIPIO=5\r\nCAMINHO=C:\\Sa\xED"
        "da\\SICOM\\\r\nENTIDADE=01\r\nMES=3\r\nTIPODOC=0\r\nTIPOLRF=1\r\nCHLICITACAO=1\r\n";
    EXPECT_TRUE(bytes.contains(esperado)) << bytes.toStdString();

    const ParametrosGerador r = ParametrosGerador::le();
    EXPECT_EQ(r.municipio, 5);
    EXPECT_EQ(r.caminho, p.caminho);
    EXPECT_EQ(r.entidade, "01");
    EXPECT_EQ(r.mes, 3);
    EXPECT_EQ(r.tipoDoc, 0);
    EXPECT_EQ(r.tipoLrf, 1);
    EXPECT_TRUE(r.chLicitacao);

    r.grava();  // rewriting keeps one copy of each key
    EXPECT_EQ(leBytes(dados + "TCEMGPARAM.ini").count("MUNICIPIO="), 1);
}

TEST_F(ParametrosTest, ArquivoExistenteComOutraCaixa) {
    // The file exists as tcemgparam.INI, with a lower-case [zorez] section, ChLicitacao=True and a
    // key the program does not know.
    gravaIni(dados + "tcemgparam.INI", {"[Outra]", R"(Pasta=C:\TAVO_8\)", "[zorez]", "mes=7", "ChLicitacao=True",
                                       "EXTRA=x"});
    ParametrosGerador p = ParametrosGerador::le();
    // mes and chLicitacao come from the lower-case section; tipoDoc, absent, keeps 2.
    EXPECT_EQ(p.mes, 7);
    EXPECT_TRUE(p.chLicitacao);
    EXPECT_EQ(p.tipoDoc, 2);

    p.mes = 11;
    p.chLicitacao = false;
    // Saving writes into the file it found, so no second file appears, and the other section and
    // EXTRA stay.
    p.grava();
    EXPECT_EQ(QDir(dados).entryList(QDir::Files), QStringList{"tcemgparam.INI"});
    const ArquivoIni ini(dados + "tcemgparam.INI");
    EXPECT_EQ(ini.le("Outra", "Pasta"), R"(C:\TAVO_8\)");
    EXPECT_EQ(ini.le("ZOREZ", "EXTRA"), "x");
    EXPECT_EQ(ini.leInteiro("ZOREZ", "MES", 0), 11);
    EXPECT_FALSE(ParametrosGerador::le().chLicitacao);
}

// A choices file the program cannot read whole (UTF-16, damaged, unreadable)
// reads as the defaults and is never saved over: saving would keep only
// [ZOREZ]. The refusal names the file and the reason.
TEST_F(ParametrosTest, ArquivoNaoLidoPorInteiroNaoEGravado) {
    // The same content under every reading failure, with a foreign section that saving would lose.
    const QString texto = QStringLiteral("[OUTRO_PROGRAMA]\r\nCHAVE=São João\r\n[ZOREZ]\r\nMES=7\r\nTIPODOC=0\r\n");
    const QString emUtf16 = QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)");
    struct CasoLeitura {
        const char* nome;
        QByteArray bytes;
        QString motivo;
        // negaLeitura cases are written readable, then made unreadable.
        bool negaLeitura = false;
    } casos[] = {
        {"UTF-16 com assinatura", utf16(texto, false, true), emUtf16},
        {"UTF-16 big-endian com assinatura", utf16(texto, true, true), emUtf16},
        {"UTF-16 sem assinatura", utf16(texto, false, false), emUtf16},
        {"byte nulo", QByteArray("[OUTRO_PROGRAMA]\r\nCHAVE=S\xE3o") + '\0' + QByteArray("\r\n[ZOREZ]\r\nMES=7\r\n"),
         QStringLiteral("está danificado: tem um byte nulo na posição 28 (linha 2)")},
        {"sem permissão de leitura", ParaAnsi(texto), QStringLiteral("não pode ser lido (sem permissão de leitura)"), true},
    };
    const QString arquivo = dados + "TCEMGPARAM.ini";
    for (const CasoLeitura& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.negaLeitura && !leituraPodeSerNegada()) continue;
        QFile::remove(arquivo);
        gravaBytes(arquivo, c.bytes);
        if (c.negaLeitura) QFile::setPermissions(arquivo, QFileDevice::WriteOwner);

        const ArquivoIni ini(arquivo);
        // lidoPorInteiro is false, and motivoLeitura gives the same reason the error will carry.
        EXPECT_FALSE(ini.lidoPorInteiro());
        EXPECT_EQ(ini.motivoLeitura(), c.motivo);
        // ParametrosGerador::le falls back to the defaults, not to the MES=7 in the file.
        const ParametrosGerador lidos = ParametrosGerador::le();
        EXPECT_EQ(lidos.mes, -1);
        EXPECT_EQ(lidos.tipoDoc, 2);

        ParametrosGerador p;
        p.mes = 4;
        // grava must refuse and say why, naming the file.
        try {
            p.grava();
            ADD_FAILURE() << "gravou";
        } catch (const ErroArquivo& e) {
            EXPECT_EQ(e.texto(),
                      QStringLiteral("O arquivo de configuração TCEMGPARAM.ini não foi gravado, para não perder o que ele "
                                     "contém: ") +
                          c.motivo + QStringLiteral(": ") + QDir::toNativeSeparators(arquivo));
        }
        // Read permission is given back so the bytes can be compared and the temporary folder
        // removed.
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(leBytes(arquivo), c.bytes);
        // No other file, hidden ones included, is left beside it.
        EXPECT_EQ(QDir(dados).entryList(QDir::Files | QDir::Hidden), QStringList{"TCEMGPARAM.ini"});
    }
}

// ---------------------------------------------------------------------------
// Connection settings

class CredenciaisTest : public CaminhosTest {
protected:
    // The four variables are cleared for each test, so only TAVO.INI or what the test sets is
    // read.
    Variavel usuario{"GERADORCSV_USUARIO"};
    Variavel senha{"GERADORCSV_SENHA"};
    Variavel charset{"GERADORCSV_CHARSET"};
    Variavel biblioteca{"GERADORCSV_BIBLIOTECA"};
};

TEST_F(CredenciaisTest, Padroes) {
    // With no TAVO.INI and none of the variables, the built-in defaults are used and no client
    // library is named.
    const Credenciais c = Credenciais::le();
    EXPECT_EQ(c.usuario, "KWTRDLB7");
    EXPECT_EQ(c.senha, "qzjw");
    EXPECT_EQ(c.charset, "WIN1252");
    EXPECT_EQ(c.biblioteca, "");
}

TEST_F(CredenciaisTest, TavoIniEDepoisAmbiente) {
    // The [GERADORCSV] section gives user, password and charset. The library comes from DLL in
    // [TAVO] unless Biblioteca is set in [GERADORCSV].
    tavoIni({"DLL=/opt/fb/lib/libfbclient.so", "[GERADORCSV]", "Usuario=SYSDBA", "Senha=masterkey", "charset=NONE"});
    Credenciais c = Credenciais::le();
    EXPECT_EQ(c.usuario, "SYSDBA");
    EXPECT_EQ(c.senha, "masterkey");
    EXPECT_EQ(c.charset, "NONE");
    EXPECT_EQ(c.biblioteca, "/opt/fb/lib/libfbclient.so");

    tavoIni({"DLL=/opt/fb/lib/libfbclient.so", "[GERADORCSV]", "Usuario=SYSDBA", "Biblioteca=/x/libfb.so"});
    EXPECT_EQ(Credenciais::le().biblioteca, "/x/libfb.so");

    // Each environment variable wins over its key in TAVO.INI.
    usuario.define("OUTRO");
    senha.define("segredo");
    charset.define("UTF8");
    biblioteca.define("/y/libfbclient.so.2");
    c = Credenciais::le();
    EXPECT_EQ(c.usuario, "OUTRO");
    EXPECT_EQ(c.senha, "segredo");
    EXPECT_EQ(c.charset, "UTF8");
    EXPECT_EQ(c.biblioteca, "/y/libfbclient.so.2");
}

}  // namespace
