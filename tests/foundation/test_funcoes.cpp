/*
 * Unit tests for the text helpers in foundation/Funcoes.h, above all FormataCampo, which turns a
 * raw value into one output field according to a type code and a width. Every FormataCampo row
 * goes through confere, which labels each call with its type, width and input so a failing row can
 * be found. The fixture swaps the shared Delimitador value to ";" and restores it afterwards. The
 * later tests check the smaller helpers case by case, mostly as table-driven loops: padding, digit
 * filtering, accent removal, date and number parsing, and the document-number checks. Conversion
 * failures are expected as ErroConversao carrying a Portuguese message.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

#include "foundation/Funcoes.h"

// Lets gtest print QString values in failure messages as quoted UTF-8 text instead of raw bytes.
// gtest finds it by argument-dependent lookup because QString lives in the global namespace.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Delimitador() returns a reference to shared state that FormataCampo writes after each field. The
// fixture saves that value, forces ";" to match the expected strings below, and puts the old value
// back in TearDown so later tests in the same process see it unchanged.
class FormataCampoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = Delimitador();
        Delimitador() = ";";
    }
    void TearDown() override { Delimitador() = anterior; }
    // The delimiter in force before SetUp, restored by TearDown.
    QString anterior;
};

// One table row: the type code, width and input given to FormataCampo, and the whole expected
// output including the trailing delimiter, all as UTF-8 literals.
struct CasoCampo {
    const char* tipo;
    int largura;
    const char* valor;
    const char* esperado;
};

// Each row is checked with EXPECT_EQ, so one mismatch does not stop the later rows. SCOPED_TRACE
// adds a label such as "ST 5 [abc]" to any failure.
void confere(const std::initializer_list<CasoCampo>& casos) {
    for (const CasoCampo& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.largura) + " [" + c.valor + "]");
        EXPECT_EQ(FormataCampo(QString::fromUtf8(c.tipo), c.largura, QString::fromUtf8(c.valor)),
                  QString::fromUtf8(c.esperado));
    }
}

// Two traced rows: VL with "1234,5" gives "1234,50;", a comma decimal with two places followed by
// the fixture's ';'. TF pads "7" to width 2 as "07" but leaves "123", which is wider than 2,
// uncut.
TEST_F(FormataCampoTest, ExemplosTipicos) {
    confere({
        {"ST", 5, "abc", "abc;"},
        {"ST", 2, "abc", "ab;"},
        {"ST", 5, " ab  ", " ab;"},
        {"ST", 5, "", " ;"},
        {"SE", 5, "abc", "abc  ;"},
        {"TF", 2, "7", "07;"},
        {"TF", 2, "123", "123;"},
        {"IN", 4, "1.234", "1234;"},
        {"VL", 14, "1234,5", "1234,50;"},
        {"VL", 14, "-0,5", "-0,50;"},
        {"VL", 14, "", "0,00;"},
        {"VL3", 7, "2,5", "2,500;"},
        {"VZ", 8, "-12,5", "-0012,50;"},
        {"DS", 8, "05/03/2014", "05032014;"},
        {"DTR", 10, "05/03/2014", "2014-03-05;"},
        {"DB", 10, "", ";"},
        {"SP", 6, "1.2-3/4", "001234;"},
    });
}

// The rows "a\rb\nc" and "a\n\r\nb" show that only the CR LF pair is removed. A lone CR or LF
// stays, so in the second row the leading LF survives.
TEST_F(FormataCampoTest, LimpezaGeral) {
    confere({
        // ";" and CR LF pairs go for the cleaned codes...
        {"ST", 10, "a;b;c", "abc;"},
        {"SE", 4, "a;b", "ab  ;"},
        {"VL", 14, "1;5", "15,00;"},
        {"VZ", 6, "1;5", "015,00;"},
        {"SF", 10, "a;b", "ab;"},
        {"ST", 10, "a\r\nb", "ab;"},
        {"ST", 10, "a\rb\nc", "a\rb\nc;"},
        {"SF", 10, "a\n\r\nb", "a\nb;"},
        // ...the cut comes after the cleaning
        {"ST", 3, "a;;bcd", "abc;"},
        {"SF", 3, "abcdef", "abc;"},
        {"SF", 3, "", ";"},
        // ...but the number and code types keep them
        {"TF", 3, "1;2", "1;2;"},
        {"IN", 2, "1\r\n", "01\r\n;"},
        {"SP", 4, "1;2", "01;2;"},
        // a code in lower case is not recognised
        {"st", 3, "  ab", "  a;"},
        {"vl", 14, "1,5", "1,5;"},
        {"XX", 2, "; abc", " a;"},
    });
}

// ST cuts to the width first, then drops trailing blanks, and keeps a single blank when nothing
// else is left: "      x" cut to 3 is three blanks, which become " ". SE pads with blanks to
// exactly the width, and width 0 leaves only the delimiter.
TEST_F(FormataCampoTest, TextoEBrancos) {
    confere({
        {"ST", 5, "   ", " ;"},
        {"ST", 3, "      x", " ;"},
        {"ST", 5, "  a", "  a;"},
        {"SE", 5, "   ", "     ;"},
        {"SE", 3, "abcdef", "abc;"},
        {"SE", 3, "", "   ;"},
        {"SE", 0, "abc", ";"},
    });
}

// IN drops '.' and ',' before padding, so "1.234,56" becomes six digits. SP strips the
// punctuation, so the 18-character "12.345.678/0001-90" fills width 14 with its 14 digits. Neither
// TF, IN nor SP cuts a value that is wider than its width.
TEST_F(FormataCampoTest, InteirosECodigos) {
    confere({
        {"TF", 2, "1", "01;"},
        {"TF", 2, "10", "10;"},
        {"TF", 3, "", "000;"},
        {"IN", 3, "", "000;"},
        {"IN", 6, "1.234,56", "123456;"},
        {"IN", 2, "12345", "12345;"},
        // padding counts the text without its outer blanks
        {"TF", 3, " 7", "0 7;"},
        {"TF", 4, "7 ", "0007 ;"},
        // any trailing white space is outside the text, as the trim sees it
        {"TF", 3, "5\t", "005\t;"},
        {"IN", 2, "\t", "00\t;"},
        {"TF", 3, "12\t", "012\t;"},
        {"SP", 4, "", "0000;"},
        {"SP", 14, "12.345.678/0001-90", "12345678000190;"},
        {"SP", 2, "123.456", "123456;"},
    });
}

// A digit after VL sets the number of decimals, and VL0, VLX and VL2X all write two. VL6 with
// "1,2345678" gives "1,234600", which matches the four-decimal rounding step of the next test
// followed by zero padding. "1,5E2" shows that exponent notation is read.
TEST_F(FormataCampoTest, Valores) {
    confere({
        {"VL", 14, "-1234,56", "-1234,56;"},
        {"VL2", 14, "1234,5", "1234,50;"},
        {"VL0", 14, "1,5", "1,50;"},
        {"VLX", 14, "1,5", "1,50;"},
        {"VL3", 7, "", "0,000;"},
        {"VL1", 14, "0,25", "0,3;"},
        {"VL4", 14, "1,23456", "1,2346;"},
        {"VL6", 14, "1,2345678", "1,234600;"},
        {"VL2X", 14, "7", "7,00;"},
        {"VL", 14, "1234567890,1", "1234567890,10;"},
        {"VL", 14, " 12,5 ", "12,50;"},
        {"VL", 14, "+3", "3,00;"},
        {"VL", 14, ",5", "0,50;"},
        {"VL", 14, "1,5E2", "150,00;"},
        // the text is cut to the width before it is read
        {"VL", 3, "12345", "123,00;"},
        {"VL", 4, "1,2399", "1,23;"},
    });
}

// Two rounding steps, traced: for VL, "0,00495" ties at four decimals and goes to the even 0,0050,
// which then rounds away from zero to "0,01". "0,004949" becomes 0,0049 and then "0,00". For VL4,
// "1,00015" ties to the even 1,0002, while "1,00005" ties to the even 1,0000.
TEST_F(FormataCampoTest, ArredondamentoDosValores) {
    confere({
        // last written decimal: ties go away from zero
        {"VL", 14, "0,125", "0,13;"},
        {"VL", 14, "-0,125", "-0,13;"},
        {"VL", 14, "2,345", "2,35;"},
        {"VL", 14, "1,255", "1,26;"},
        {"VL", 14, "0,995", "1,00;"},
        {"VL", 14, "-9,995", "-10,00;"},
        {"VL", 14, "0,1249", "0,12;"},
        // first to four decimals, ties to even
        {"VL", 14, "1,00005", "1,00;"},
        {"VL4", 14, "1,00005", "1,0000;"},
        {"VL4", 14, "1,00015", "1,0002;"},
        {"VL4", 14, "1,000150001", "1,0002;"},
        {"VL", 14, "0,00495", "0,01;"},
        {"VL", 14, "0,004949", "0,00;"},
        // a value that rounds to zero has no sign
        {"VL", 14, "-0,004", "0,00;"},
        {"VL", 14, "-0", "0,00;"},
        {"VZ", 6, "-0,001", "000,00;"},
    });
}

// VZ pads with zeros after the sign until the field fills the width, comma and decimals included:
// "12,5" at width 8 gives "00012,50". The input "-123,45" is cut to six characters, "-123,4".
// Written as "-123,40" it is one character too wide, so the leading digit goes, the sign stays,
// and the result is "-23,40".
TEST_F(FormataCampoTest, ValorComZerosAEsquerda) {
    confere({
        {"VZ", 8, "12,5", "00012,50;"},
        {"VZ", 8, "0", "00000,00;"},
        {"VZ", 7, "-123,45", "-123,45;"},
        // a negative number that already fills the width loses a digit
        {"VZ", 6, "-123,4", "-23,40;"},
        // the text is cut to the width before it is read
        {"VZ", 6, "-123,45", "-23,40;"},
        {"VZ", 3, "12345", "123,00;"},
    });
}

// DB pads day and month to two digits, DTR writes year-month-day with hyphens, and DS writes
// digits only, turning the two-digit year "14" into 2014. A blank or empty input gives an empty
// field for all three codes.
TEST_F(FormataCampoTest, Datas) {
    confere({
        {"DB", 10, "05/03/2014", "05/03/2014;"},
        {"DB", 10, "5/3/2014", "05/03/2014;"},
        {"DB", 10, " 05/03/2014 ", "05/03/2014;"},
        {"DB", 10, "29/02/2016", "29/02/2016;"},
        {"DTR", 10, "31/12/1999", "1999-12-31;"},
        {"DS", 8, "05/03/14", "05032014;"},
        {"DB", 10, "   ", ";"},
        {"DTR", 10, "", ";"},
        {"DS", 8, " ", ";"},
    });
}

// Width is fixed at 14. Each row must throw ErroConversao, and its texto() must quote the input
// unchanged. VL refuses a '.' even as a thousands separator. Dates must be real calendar days:
// 29/02/2015 fails here, while 29/02/2016 passes in Datas. VZ refuses empty input, unlike VL,
// which writes 0,00. ADD_FAILURE flags any row that returns normally.
TEST_F(FormataCampoTest, ErrosDeConversao) {
    const struct {
        const char* tipo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"VL", "abc", "'abc' não é um valor numérico válido"},
        {"VL", "1.234,5", "'1.234,5' não é um valor numérico válido"},
        {"VL", "1.5", "'1.5' não é um valor numérico válido"},
        {"VL", "-", "'-' não é um valor numérico válido"},
        {"VL3", "12a", "'12a' não é um valor numérico válido"},
        {"VZ", "", "'' não é um valor numérico válido"},
        {"VZ", "x", "'x' não é um valor numérico válido"},
        {"DB", "32/13/2014", "'32/13/2014' não é uma data válida"},
        {"DB", "29/02/2015", "'29/02/2015' não é uma data válida"},
        {"DTR", "2014-03-05", "'2014-03-05' não é uma data válida"},
        {"DS", "05/03/2014 10:00", "'05/03/2014 10:00' não é uma data válida"},
        {"DS", "ontem", "'ontem' não é uma data válida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.valor);
        try {
            FormataCampo(QString::fromUtf8(c.tipo), 14, QString::fromUtf8(c.valor));
            ADD_FAILURE() << "sem erro";
        } catch (const ErroConversao& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.mensagem));
        }
    }
}

// Plain TEST without the fixture, so the delimiter is saved and restored by hand. With an empty
// delimiter the field is written bare, and a blank date becomes a fully empty string.
TEST(FormataCampo, SeparadorDoGerador) {
    const QString anterior = Delimitador();
    Delimitador().clear();
    EXPECT_EQ(FormataCampo("ST", 5, "abc"), "abc");
    EXPECT_EQ(FormataCampo("DB", 10, ""), "");
    Delimitador() = "|";
    EXPECT_EQ(FormataCampo("TF", 2, "7"), "07|");
    Delimitador() = anterior;
}

// ---------------------------------------------------------------------------
// Helpers

TEST(Funcoes, FormataValor) {
    const struct {
        int casas;
        double valor;
        const char* esperado;
    } casos[] = {
        {2, 1234.5, "1234,50"},     {2, -0.5, "-0,50"},    {2, 0.0, "0,00"},
        {3, 2.5, "2,500"},          {4, 0.1 + 0.2, "0,3000"}, {2, 0.125, "0,13"},
        {2, -0.125, "-0,13"},       {0, 2.5, "3"},         {2, -0.001, "0,00"},
        {2, 1e15, "1000000000000000,00"}, {2, 123456789.005, "123456789,00"},
    };
    // 0.1 + 0.2 shows that the binary excess disappears at four places. -0.001 rounds to zero and
    // loses its sign. With zero places, 2.5 rounds away from zero to "3".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(FormataValor(c.casas, c.valor), QString::fromUtf8(c.esperado));
    }
    // what it writes, the VL codes read back unchanged
    Delimitador() = ";";
    // Round trip: the text FormataValor writes must come back unchanged through VL. This test has
    // no fixture, so it sets the delimiter itself and clears it afterwards.
    EXPECT_EQ(FormataCampo("VL", 14, FormataValor(2, -98765.43)), "-98765,43;");
    Delimitador().clear();
}

// The ASSERT guards the 46-character table. Each character maps to exactly one output character,
// so the length is kept: the first four symbols and the last ten become blanks, '&' becomes 'E',
// 'º' and '°' become 'o', and 'ª' becomes 'a'.
TEST(Funcoes, RemoveAcentos) {
    const QString de = QStringLiteral("*?!@&àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜº°ª#$%´`¨^~\"'");
    ASSERT_EQ(de.size(), 46);
    EXPECT_EQ(RemoveAcentos(de), QStringLiteral("    EaaeouaoaeioucuAAEOUAOAEIOUCUooa") + QString(10, ' '));
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Ação & Cia nº 5, 1ª via")), QStringLiteral("Acao E Cia no 5, 1a via"));
    // letters outside the table stay
    EXPECT_EQ(RemoveAcentos(QStringLiteral("èñÿ-_.")), QStringLiteral("èñÿ-_."));
}

// The non-ASCII digit in the text is dropped by both SoNumeros and SoDigitos, so only ASCII 0-9
// are kept.
TEST(Funcoes, Digitos) {
    const QString texto = QStringLiteral("a1b2.3-4 ٥5");
    EXPECT_EQ(SoNumeros(texto), "12345");
    EXPECT_EQ(SoDigitos(texto), "12345");
    EXPECT_EQ(SoNumeros(""), "");

    const struct {
        const char* texto;
        bool digito;
    } casos[] = {{"5", true}, {"0", true}, {"a", false}, {"", false}, {" ", false}, {"23", true}, {"13", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(EhDigito(c.texto), c.digito);
    }
}

// Maiusculas upper-cases only ASCII letters and leaves 'ç' and 'ã' as they are. TiraEspacosFinais
// strips trailing spaces but not tabs, and leaves one space when the text was all blanks.
TEST(Funcoes, LimpezaDeTexto) {
    EXPECT_EQ(RemoveEspacos(" a b  c "), "abc");
    EXPECT_EQ(RemoveQuebras("a\r\nb\rc\nd"), "abcd");
    EXPECT_EQ(TrocaCaractere("1.234.5", '.', ','), "1,234,5");
    EXPECT_EQ(Maiusculas(QStringLiteral("ação abc-z")), QStringLiteral("AçãO ABC-Z"));

    const struct {
        const char* texto;
        const char* esperado;
    } finais[] = {{"   ", " "}, {"a  ", "a"}, {"", ""}, {"  a ", "  a"}, {" ", " "}, {"a\t ", "a\t"}};
    for (const auto& c : finais) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TiraEspacosFinais(c.texto), c.esperado);
    }
}

// Only the space counts as blank: a tab makes the text non-empty.
TEST(Funcoes, EstaVazio) {
    EXPECT_TRUE(EstaVazio(""));
    EXPECT_TRUE(EstaVazio("   "));
    EXPECT_FALSE(EstaVazio(" x"));
    EXPECT_FALSE(EstaVazio("\t"));
    // only the first 255 characters count
    EXPECT_FALSE(EstaVazio(QString(254, ' ') + "x"));
    EXPECT_TRUE(EstaVazio(QString(255, ' ') + "x"));
}

// ZerosEsquerda keeps only the digits, then pads them or keeps the rightmost n: "A1B2" becomes
// "12" and then "012", and "12345" is cut to "45". InteiroZeros pads the decimal text of the
// number, so -5 at width 3 becomes "0-5", with the zero before the sign.
TEST(Funcoes, DireitaReplicaEZeros) {
    EXPECT_EQ(Direita("abcdef", 2), "ef");
    EXPECT_EQ(Direita("ab", 5), "ab");
    EXPECT_EQ(Direita("ab", 0), "");
    EXPECT_EQ(Replica(3, '0'), "000");
    EXPECT_EQ(Replica(0, '0'), "");
    EXPECT_EQ(Replica(-2, '0'), "");

    const struct {
        const char* texto;
        int n;
        const char* esperado;
    } zeros[] = {{"7", 2, "07"}, {"", 2, "00"}, {"A1B2", 3, "012"}, {"12345", 2, "45"}, {"1.234-5", 8, "00012345"}};
    for (const auto& c : zeros) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ZerosEsquerda(c.texto, c.n), c.esperado);
    }
    EXPECT_EQ(InteiroZeros(5, 3), "005");
    EXPECT_EQ(InteiroZeros(12345, 3), "345");
    EXPECT_EQ(InteiroZeros(-5, 3), "0-5");
    EXPECT_EQ(InteiroZeros(0, 0), "");
}

// The mask follows the digit count after non-digits are removed. 14 digits and 11 digits get their
// own masks, 12 digits get another one, and any other count (10, 3, 0) comes back as bare digits.
TEST(Funcoes, MascaraCpfCnpj) {
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"11222333000181", "11.222.333/0001-81"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"123456789012", "12.345.67890-12"},
        {"52998224725", "529.982.247-25"},
        {"529 982 247 25", "529.982.247-25"},
        {"1234567890", "1234567890"},
        {"12-3", "123"},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(MascaraCpfCnpj(c.texto), c.esperado);
    }
}

// The version must be four dot-separated numbers and must equal the GERADOR_VERSAO macro.
TEST(Funcoes, SeEntaoEVersao) {
    EXPECT_EQ(SeEntao(true, "a", "b"), "a");
    EXPECT_EQ(SeEntao(false, "a", "b"), "b");
    const QString versao = VersaoPrograma();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(versao).hasMatch()) << versao.toStdString();
    EXPECT_EQ(versao, QString::fromLatin1(GERADOR_VERSAO));
}

// AnoBissexto follows the full Gregorian rule, so 1900 and 2100 are not leap years.
// AnoBissextoTexto reads short years 0-19 as 20xx and 20-99 as 19xx, and tests a four-digit year
// only for divisibility by 4. Non-numeric and empty text throw.
TEST(Funcoes, AnosBissextos) {
    for (int ano : {2000, 2016, 2400, 4, 1996}) EXPECT_TRUE(AnoBissexto(ano)) << ano;
    for (int ano : {1900, 2014, 2100, 2015}) EXPECT_FALSE(AnoBissexto(ano)) << ano;

    const struct {
        const char* ano;
        bool bissexto;
    } casos[] = {
        {"00", true},  {"0", true},     {"16", true},  {"19", false},  // 20xx
        {"20", true},  {"99", false},   {"96", true},                  // 19xx
        {"1900", true}, {"2100", true}, {"2014", false}, {"2016", true},  // no century rule
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        EXPECT_EQ(AnoBissextoTexto(c.ano), c.bissexto);
    }
    EXPECT_THROW(AnoBissextoTexto("ab"), ErroConversao);
    EXPECT_THROW(AnoBissextoTexto(""), ErroConversao);
}

// Accepts dd/mm/yyyy, dd/mm/yy, mm/yyyy and mm/yy. February follows the year rules of
// AnoBissextoTexto, so 1900 gets 29 days and "00" counts as 2000.
TEST(Funcoes, DiasDoMes) {
    const struct {
        const char* data;
        int dias;
    } casos[] = {
        {"15/04/2014", 30}, {"01/12/2014", 31}, {"01/02/2016", 29}, {"02/2014", 28}, {"02/2016", 29},
        {"01/02/00", 29},   {"01/02/1900", 29}, {"10/02/14", 28},   {"02/16", 29},   {"06/14", 30},
        {"01/09/2014", 30}, {"01/11/2014", 30}, {"01/01/2014", 31}, {"31/07/2014", 31},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(DiasDoMes(c.data), c.dias);
    }
    EXPECT_THROW(DiasDoMes("01/02/20AB"), ErroConversao);
}

// TextoParaInteiro accepts a leading blank and a sign, but not trailing or inner blanks, commas,
// or a value as large as 99999999999. TextoParaNumero reads the comma as decimal separator and
// refuses '.'. TextoParaData accepts single-digit day and month but checks the calendar, so 31/04
// fails.
TEST(Funcoes, Conversoes) {
    EXPECT_EQ(TextoParaInteiro(" 42"), 42);
    EXPECT_EQ(TextoParaInteiro("-7"), -7);
    EXPECT_EQ(TextoParaInteiro("+7"), 7);
    for (const char* ruim : {"", "4 2", "42 ", "1,0", "x", "99999999999"}) {
        SCOPED_TRACE(ruim);
        EXPECT_THROW(TextoParaInteiro(ruim), ErroConversao);
    }
    try {
        TextoParaInteiro("abc");
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("'abc' não é um valor inteiro válido"));
    }
    EXPECT_DOUBLE_EQ(TextoParaNumero("-1234,56"), -1234.56);
    EXPECT_THROW(TextoParaNumero("1.5"), ErroConversao);
    EXPECT_EQ(TextoParaData("1/2/2014"), QDate(2014, 2, 1));
    EXPECT_THROW(TextoParaData("31/04/2014"), ErroConversao);
}

// Masked input is accepted. A changed check digit, a run of one repeated digit, a wrong length,
// empty text and letters all fail.
TEST(Funcoes, Cpf) {
    for (const char* bom : {"52998224725", "529.982.247-25", "11144477735", "00000000191"}) {
        SCOPED_TRACE(bom);
        EXPECT_TRUE(CpfValido(bom));
    }
    for (const char* ruim : {"52998224726", "52998224715", "11111111111", "00000000000", "99999999999",
                             "5299822472", "529982247250", "", "abc"}) {
        SCOPED_TRACE(ruim);
        EXPECT_FALSE(CpfValido(ruim));
    }
}

// An 11-digit number that passes CpfValido is refused here, so the length is enforced. A run of
// one repeated digit and a changed check digit also fail.
TEST(Funcoes, Cnpj) {
    for (const char* bom : {"11222333000181", "11.222.333/0001-81", "11444777000161", "00000000000191"}) {
        SCOPED_TRACE(bom);
        EXPECT_TRUE(CnpjValido(bom));
    }
    for (const char* ruim : {"11222333000182", "11222333000191", "00000000000000", "11111111111111",
                             "1122233300018", "112223330001811", "52998224725", ""}) {
        SCOPED_TRACE(ruim);
        EXPECT_FALSE(CnpjValido(ruim));
    }
}

}  // namespace
