/*
 * Tests for Tabela, an in-memory table of typed fields with a cursor over its visible rows,
 * filters, orderings, detail indices and saving and loading as an XML data packet. Each test
 * declares fields with defineCampos, adds rows with acrescenta and calls abre, then reads through
 * the cursor, often with Percorre. Filters and indices can be set before or after the rows arrive,
 * and the visible rows follow them at once. TabelaLog builds a fresh log table for each case that
 * needs one, and the PacoteDados fixture owns a temporary folder for the XML files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

#include "foundation/Tabela.h"

// Lets gtest print QString values in failure messages as quoted UTF-8 text instead of raw bytes.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds a DefCampo in the order name, type, width, scale; width and scale default to 0 for the
// types that do not use them.
DefCampo C(const char* nome, TipoCampo tipo, int largura = 0, int escala = 0) {
    return DefCampo{QString::fromUtf8(nome), tipo, largura, escala};
}

// Values of one column over the visible rows, in cursor order.
QStringList Percorre(Tabela& t, const QString& campo) {
    // fim only turns true once proximo tries to pass the last visible row, so the last row is read
    // before the loop stops; on an empty table fim is already true and the list stays empty.
    QStringList saida;
    for (t.primeiro(); !t.fim(); t.proximo()) saida << t[campo].texto();
    return saida;
}

// The validation log as the generator window fills it.
Tabela TabelaLog() {
    // The five rows deliberately mix input forms: comma and dot decimals, dd/MM/yyyy and ISO
    // dates, nulls, an empty string, a quote inside a name and a non-numeric CODIGO, so the filter
    // and search tests can probe each one.
    Tabela t("CdsLog");
    t.defineCampos({C("STATUS", TipoCampo::TextoFixo, 11), C("ARQUIVO", TipoCampo::TextoFixo, 50),
                    C("REGISTRO", TipoCampo::Inteiro), C("VALOR", TipoCampo::Decimal, 15, 2),
                    C("DATA", TipoCampo::Data), C("CODIGO", TipoCampo::Texto, 10), C("DEDUCAO", TipoCampo::Texto, 10)});
    // ERRO is padded to the TextoFixo width of 11, while ADVERTENCIA already has 11 letters;
    // ARQUIVO values are padded to 50, which is why filters such as ARQUIVO = 'LDO' depend on
    // trailing blanks being ignored.
    const QString erro = QStringLiteral("ERRO").leftJustified(11), adv = QStringLiteral("ADVERTENCIA");
    auto arq = [](const char* a) { return QString::fromUtf8(a).leftJustified(50); };
    // DEDUCAO is null here but "" in row 3; the filter DEDUCAO = '' later matches both, and also
    // row 4.
    t.acrescenta({erro, arq("LDO"), 1, "12,50", "15/04/2014", "007", QVariant()});
    t.acrescenta({adv, arq("LDO"), 2, "3", "2014-04-01", "8", "X"});
    t.acrescenta({erro, arq("LOA"), 3, "-1.5", "30/04/2014", "abc", ""});
    t.acrescenta({erro, arq("LDO"), 4, QVariant(), QVariant(), "10", QVariant()});
    t.acrescenta({adv, arq("O'BRIEN"), 5, "100", "01/05/2014", "9", "Y"});
    t.abre();
    return t;
}

// Each case builds a one-field table and checks the text form, which uses a comma as decimal
// separator and drops trailing zeros. Integers given to a Decimal are read as already scaled:
// 123450 with scale 2 is 1234,50, shown as "1234,5", and -5 with scale 1 becomes -0,5. Rounding at
// the scale goes half away from zero: "0,005" gives 0,01, and the double 1.005 also gives 1,01.
// Real shows at most 15 significant digits, so 0.1 + 0.2 prints as 0,3 and 1/3 as fifteen threes.
TEST(Tabela, TextoDeCadaTipo) {
    struct Caso {
        DefCampo def;
        QVariant entrada;
        QString texto;
    };
    const Caso casos[] = {
        {C("V", TipoCampo::Decimal, 15, 2), QVariant(qint64(123450)), "1234,5"},  // integers arrive scaled
        {C("V", TipoCampo::Decimal, 15, 2), "0,50", "0,5"},
        {C("V", TipoCampo::Decimal, 15, 2), "12.50", "12,5"},
        {C("V", TipoCampo::Decimal, 15, 2), "-3", "-3"},
        {C("V", TipoCampo::Decimal, 15, 2), "10.00", "10"},
        {C("V", TipoCampo::Decimal, 15, 2), "1.234,56", "1234,56"},
        {C("V", TipoCampo::Decimal, 15, 2), "0,005", "0,01"},
        {C("V", TipoCampo::Decimal, 15, 1), QVariant(qint64(-5)), "-0,5"},
        {C("V", TipoCampo::Decimal, 15, 2), 1.005, "1,01"},
        {C("V", TipoCampo::Real), 0.1 + 0.2, "0,3"},
        {C("V", TipoCampo::Real), 1234.5, "1234,5"},
        {C("V", TipoCampo::Real), 100.0, "100"},
        {C("V", TipoCampo::Real), 1.0 / 3.0, "0,333333333333333"},
        {C("V", TipoCampo::Real), 1e20, "1E20"},
        {C("V", TipoCampo::Real), "2,25", "2,25"},
        {C("V", TipoCampo::Inteiro), "42", "42"},
        {C("V", TipoCampo::Inteiro), qint64(-7000000000), "-7000000000"},
        {C("V", TipoCampo::Data), QDate(2014, 4, 5), "05/04/2014"},
        {C("V", TipoCampo::Data), "2014-04-15", "15/04/2014"},
        {C("V", TipoCampo::Data), "15/04/2014", "15/04/2014"},
        {C("V", TipoCampo::Hora), QTime(9, 5, 7), "09:05:07"},
        {C("V", TipoCampo::DataHora), QDateTime(QDate(2014, 4, 15), QTime(10, 20, 30)), "15/04/2014 10:20:30"},
        {C("V", TipoCampo::Logico), true, "True"},
        {C("V", TipoCampo::Logico), false, "False"},
        {C("V", TipoCampo::TextoFixo, 6), "AB    ", "AB    "},
        {C("V", TipoCampo::Texto), "Ação", "Ação"},
        {C("V", TipoCampo::Decimal, 15, 2), QVariant(), ""},
        {C("V", TipoCampo::Data), "", ""},
    };
    for (const auto& c : casos) {
        Tabela t;
        t.defineCampos({c.def});
        t.acrescenta({c.entrada});
        t.abre();
        // Looking the field up as "v" shows that field names match regardless of case.
        EXPECT_EQ(t["v"].texto(), c.texto) << c.entrada.toString().toStdString();
        // nulo holds exactly for the cases whose expected text is empty: a null QVariant, or an
        // empty string given to a Data field. Blank TextoFixo text is not null.
        EXPECT_EQ(t["V"].nulo(), c.texto.isEmpty());
    }
}

// Typed reads convert on demand. inteiro rounds to the nearest integer, so 1234.56 gives 1235 and
// 2.9999999999 gives 3. real parses a Texto field with a dot decimal, and valor returns the
// Decimal as a double equal to 1234.56.
TEST(Tabela, LeituraComoNumeroEData) {
    Tabela t;
    t.defineCampos({C("VALOR", TipoCampo::Decimal, 15, 2), C("TXT", TipoCampo::Texto), C("DATA", TipoCampo::Data)});
    t.acrescenta({"1234,56", "2.9999999999", "15/04/2014"});
    t.acrescenta({QVariant(), "abc", QVariant()});
    t.abre();
    EXPECT_DOUBLE_EQ(t["VALOR"].real(), 1234.56);
    EXPECT_EQ(t["VALOR"].valor().toDouble(), 1234.56);
    EXPECT_EQ(t["VALOR"].inteiro(), 1235);
    EXPECT_DOUBLE_EQ(t["TXT"].real(), 2.9999999999);
    EXPECT_EQ(t["TXT"].inteiro(), 3);
    EXPECT_EQ(t["DATA"].data(), QDate(2014, 4, 15));
    // The second row holds nulls: a null number reads as 0 and a null date as an invalid QDate,
    // but unparsable text makes real throw.
    t.proximo();
    EXPECT_EQ(t["VALOR"].real(), 0);
    EXPECT_FALSE(t["DATA"].data().isValid());
    EXPECT_THROW(t["TXT"].real(), ErroConversao);
    EXPECT_THROW(t["NAOEXISTE"], Erro);
    // linha(l) reads a row by its storage index regardless of the cursor, which sits on row 1
    // here, and rejects unknown fields just as the cursor does.
    EXPECT_THROW(t.linha(0)["NAOEXISTE"], Erro);
    EXPECT_EQ(t.linha(0)["txt"].texto(), "2.9999999999");
}

// Values are converted when the row is added. A value that does not fit the field type throws
// ErroConversao, and no partial row is kept, so totalLinhas stays 0. "2014/04/15" fails because
// only the dd/MM/yyyy and yyyy-MM-dd forms are accepted, and "1,5" fails for Inteiro because
// integers take no fraction. Scale 2 is passed to every case but only matters for Decimal.
TEST(Tabela, ValorQueNaoConverteERejeitado) {
    struct Caso {
        TipoCampo tipo;
        const char* texto;
    };
    const Caso casos[] = {{TipoCampo::Decimal, "12x"},    {TipoCampo::Decimal, "12-3"},
                          {TipoCampo::Inteiro, "1,5"},    {TipoCampo::Real, "dez"},
                          {TipoCampo::Data, "31/02/2014"}, {TipoCampo::Data, "2014/04/15"},
                          {TipoCampo::Hora, "25:00"},     {TipoCampo::Logico, "talvez"}};
    for (const auto& c : casos) {
        Tabela t;
        t.defineCampos({C("CAMPO", c.tipo, 0, 2)});
        EXPECT_THROW(t.acrescenta({QString::fromUtf8(c.texto)}), ErroConversao) << c.texto;
        EXPECT_EQ(t.totalLinhas(), 0) << c.texto;
    }
}

// posicao counts among the visible rows, while linhaAtual is the storage index in insertion order;
// with no rows both are -1, fim and inicio are both true, and a field reads as "".
TEST(Tabela, CursorSobreFiltroEOrdem) {
    Tabela t;
    t.defineCampos({C("NOME", TipoCampo::Texto), C("VALOR", TipoCampo::Inteiro)});
    EXPECT_TRUE(t.fim());
    EXPECT_TRUE(t.inicio());
    EXPECT_EQ(t.posicao(), -1);
    EXPECT_EQ(t.linhaAtual(), -1);
    EXPECT_EQ(t["NOME"].texto(), "");

    const char* nomes[] = {"delta", "Alfa", "eco", "bravo", "Charlie", "fox"};
    const int valores[] = {40, 5, 50, 20, 30, 60};
    for (int i = 0; i < 6; ++i) t.acrescenta({nomes[i], valores[i]});
    t.abre();
    EXPECT_EQ(Percorre(t, "NOME"), QStringList({"delta", "Alfa", "eco", "bravo", "Charlie", "fox"}));

    // The filter keeps delta 40, eco 50, bravo 20 and Charlie 30, so 4 of the 6 rows are visible.
    // The NOME order ignores case, giving bravo, Charlie, delta, eco.
    t.defineFiltro("VALOR > 10 and VALOR < 60");
    t.ativaFiltro(true);
    t.defineCamposIndice("NOME");
    EXPECT_EQ(t.contaRegistros(), 4);
    EXPECT_EQ(t.totalLinhas(), 6);
    EXPECT_EQ(Percorre(t, "NOME"), QStringList({"bravo", "Charlie", "delta", "eco"}));

    t.primeiro();
    EXPECT_TRUE(t.inicio());
    EXPECT_FALSE(t.fim());
    // bravo was the fourth row appended, so its storage index is 3 although it is visible at
    // position 0.
    EXPECT_EQ(t.linhaAtual(), 3);
    t.anterior();
    EXPECT_TRUE(t.inicio());
    EXPECT_EQ(t.posicao(), 0);
    // ultimo sets fim while the cursor still stands on the last row, so eco can still be read.
    t.ultimo();
    EXPECT_TRUE(t.fim());
    EXPECT_EQ(t["NOME"].texto(), "eco");
    // proximo at the last row does not move the cursor, so posicao stays 3.
    t.proximo();
    EXPECT_EQ(t.posicao(), 3);
    t.anterior();
    EXPECT_FALSE(t.fim());
    EXPECT_EQ(t["NOME"].texto(), "delta");
    EXPECT_TRUE(t.vaiPara(1));
    EXPECT_EQ(t["NOME"].texto(), "Charlie");
    // Only positions 0 to 3 exist, so vaiPara(4) returns false and leaves the cursor at 1.
    EXPECT_FALSE(t.vaiPara(4));
    EXPECT_EQ(t.posicao(), 1);

    // appended rows take their place in filter and order; insere moves to its row
    t.acrescenta({"alfa2", 15});
    // zulu has VALOR 1 and fails the filter. acrescenta does not move the cursor, which stays on
    // Charlie.
    t.acrescenta({"zulu", 1});
    EXPECT_EQ(t["NOME"].texto(), "Charlie");
    // cacau sorts between bravo and Charlie, so insere leaves the cursor at visible position 2.
    t.insere({"cacau", 25});
    EXPECT_EQ(t["NOME"].texto(), "cacau");
    EXPECT_EQ(t.posicao(), 2);
    EXPECT_EQ(Percorre(t, "NOME"), QStringList({"alfa2", "bravo", "cacau", "Charlie", "delta", "eco"}));

    // an edited row leaves the filter
    t.defineValor(3, "VALOR", 99);
    EXPECT_EQ(Percorre(t, "NOME"), QStringList({"alfa2", "cacau", "Charlie", "delta", "eco"}));

    // With the index and filter both removed, all 9 rows are visible in insertion order and the
    // cursor ends on storage row 0.
    t.defineCamposIndice("");
    t.ativaFiltro(false);
    EXPECT_EQ(t.contaRegistros(), 9);
    EXPECT_EQ(t.linhaAtual(), 0);

    // fecha drops the rows and closes the table but keeps the filter text.
    t.fecha();
    EXPECT_FALSE(t.aberta());
    EXPECT_EQ(t.totalLinhas(), 0);
    EXPECT_TRUE(t.fim());
    EXPECT_EQ(t.filtro(), "VALOR > 10 and VALOR < 60");
}

// The GRUPO;DATA order puts nulls first and keeps insertion order among equal keys. The null group
// (6) comes first, then a with its null date (2) before 05/01 (4), then b with the tied 01/01 rows
// 3 and 5 in the order added, then 02/01 (1).
TEST(Tabela, OrdemEstavelComNulosPrimeiroEVariosCampos) {
    Tabela t;
    t.defineCampos({C("GRUPO", TipoCampo::Texto), C("DATA", TipoCampo::Data), C("ID", TipoCampo::Inteiro)});
    t.acrescenta({"b", "02/01/2014", 1});
    t.acrescenta({"a", QVariant(), 2});
    t.acrescenta({"b", "01/01/2014", 3});
    t.acrescenta({"a", "05/01/2014", 4});
    t.acrescenta({"b", "01/01/2014", 5});
    t.acrescenta({QVariant(), "03/01/2014", 6});
    t.abre();
    t.defineCamposIndice("GRUPO;DATA");
    EXPECT_EQ(Percorre(t, "ID"), QStringList({"6", "2", "4", "3", "5", "1"}));
    // Descending reverses the null rule: 05/01 (4), 03/01 (6), 02/01 (1), the tie 3 then 5, and
    // the null date (2) last. The index name matches as "PORDATA" regardless of case.
    t.adicionaIndice("porData", "DATA", true);
    t.defineNomeIndice("PORDATA");
    // Choosing a named index clears the plain field list, while camposIndiceAtual reports the
    // fields in force.
    EXPECT_EQ(t.camposIndiceAtual(), "DATA");
    EXPECT_TRUE(t.camposIndice().isEmpty());
    EXPECT_EQ(Percorre(t, "ID"), QStringList({"4", "6", "1", "3", "5", "2"}));
    t.defineNomeIndice("");
    EXPECT_EQ(Percorre(t, "ID"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_THROW(t.defineNomeIndice("semIndice"), Erro);
    EXPECT_THROW(t.defineCamposIndice("NADA"), Erro);
}

// Each case filters a fresh TabelaLog. Text compares ignore trailing blanks and respect case
// unless filtroSemCaixa is set, while field names always ignore case. Literals are converted to
// the field type, so VALOR = 12.5 matches "12,50" and '99,99' compares as a number. On the Texto
// field CODIGO a bare number compares numerically: = 7 matches "007", and > 8 matches "10" and "9"
// but not "8" or "abc". A null VALOR matches neither < 0 nor the range, yet DEDUCAO = '' matches
// null and "" alike. An empty expression shows all 5 rows.
TEST(Tabela, FiltrosDoLogEOutrasExpressoes) {
    struct Caso {
        const char* expressao;
        bool semCaixa;
        QStringList registros;
    };
    const Caso casos[] = {
        {"(STATUS = 'ERRO') ", false, {"1", "3", "4"}},
        {" (ARQUIVO = 'LDO') ", false, {"1", "2", "4"}},
        {"(STATUS = 'ERRO')  and (ARQUIVO = 'LDO') ", false, {"1", "4"}},
        {"(STATUS = 'ADVERTENCIA') ", false, {"2", "5"}},
        {"status = 'erro'", false, {}},
        {"status = 'erro'", true, {"1", "3", "4"}},
        {"ARQUIVO = 'O''BRIEN'", false, {"5"}},
        {"REGISTRO >= 2 AND registro < 4", false, {"2", "3"}},
        {"registro <> 3", false, {"1", "2", "4", "5"}},
        {"(ARQUIVO = 'LDO' or ARQUIVO = 'LOA') and not (REGISTRO = 1)", false, {"2", "3", "4"}},
        {"VALOR = 12.5", false, {"1"}},
        {"VALOR < 0", false, {"3"}},
        {"VALOR >= -1.5 and VALOR <= 3", false, {"2", "3"}},
        {"VALOR > '99,99'", false, {"5"}},
        {"DATA = '15/04/2014'", false, {"1"}},
        {"DATA >= '15/04/2014'", false, {"1", "3", "5"}},
        {"DATA is null", false, {"4"}},
        {" CODIGO = 7 ", false, {"1"}},
        {"CODIGO = '007'", false, {"1"}},
        {"CODIGO > 8", false, {"4", "5"}},
        {"ARQUIVO like 'l%'", true, {"1", "2", "3", "4"}},
        {"ARQUIVO like 'L_A'", false, {"3"}},
        {" DEDUCAO = '' ", false, {"1", "3", "4"}},
        {"", false, {"1", "2", "3", "4", "5"}},
    };
    for (const auto& c : casos) {
        Tabela t = TabelaLog();
        // filtroSemCaixa is a plain public field and is set before defineFiltro.
        t.filtroSemCaixa = c.semCaixa;
        t.defineFiltro(c.expressao);
        t.ativaFiltro(true);
        EXPECT_EQ(Percorre(t, "REGISTRO"), c.registros) << c.expressao;
        EXPECT_EQ(t.contaRegistros(), c.registros.size()) << c.expressao;
    }
}

// defineFiltro checks the expression as soon as it is given. Each bad one throws ErroConversao
// whose text names the offending part: an unknown field, an unbalanced parenthesis, an unclosed
// quote, a missing operator, a dangling "and", or a literal that does not convert to the field
// type, such as 'ontem' for a date.
TEST(Tabela, FiltroIlegivelELevantaErro) {
    struct Caso {
        const char* expressao;
        const char* trecho;  // part of the message
    };
    const Caso casos[] = {
        {"NADA = 1", "NADA"},
        {"(STATUS = 'ERRO'", ")"},
        {"STATUS = 'ERRO", "aspa"},
        {"STATUS 'ERRO'", "operador"},
        {"STATUS = 'ERRO' and", "campo ou valor"},
        {"DATA = 'ontem'", "ontem"},
        {"REGISTRO = 'dez'", "dez"},
        {"STATUS # 'ERRO'", "#"},
        {"STATUS = 'ERRO') ", ")"},
    };
    // One table serves every case, so each rejection must leave the REGISTRO = 2 filter active for
    // the checks after the loop.
    Tabela t = TabelaLog();
    t.defineFiltro("REGISTRO = 2");
    t.ativaFiltro(true);
    for (const auto& c : casos) {
        try {
            t.defineFiltro(c.expressao);
            ADD_FAILURE() << "sem erro: " << c.expressao;
        } catch (const ErroConversao& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
    // a rejected expression leaves the previous filter in force
    EXPECT_EQ(t.filtro(), "REGISTRO = 2");
    EXPECT_EQ(Percorre(t, "REGISTRO"), QStringList({"2"}));
}

// localiza moves to the first row matching every field and value pair and returns true. On a miss
// it returns false and leaves the cursor where it was. The search ignores trailing blanks and
// respects case unless the third argument is true. It finds storage row 1 while the cursor is on
// row 2, so it covers rows before the cursor too. "100,00" matches VALOR 100 after conversion,
// while "sem data" simply finds nothing.
TEST(Tabela, LocalizaIgnoraBrancosFinais) {
    Tabela t = TabelaLog();
    EXPECT_TRUE(t.localiza({"ARQUIVO", "REGISTRO"}, {"LOA", 3}));
    EXPECT_EQ(t.linhaAtual(), 2);
    EXPECT_FALSE(t.localiza({"ARQUIVO"}, {"loa"}));
    EXPECT_EQ(t.linhaAtual(), 2);
    EXPECT_TRUE(t.localiza({"arquivo", "STATUS"}, {"ldo", "advertencia"}, true));
    EXPECT_EQ(t.linhaAtual(), 1);
    EXPECT_TRUE(t.localiza({"VALOR"}, {"100,00"}));
    EXPECT_EQ(t.linhaAtual(), 4);
    EXPECT_FALSE(t.localiza({"DATA"}, {"sem data"}));
}

// Each click on a column sorts by it ascending, and a second click on the same column sorts
// descending. The index is named idx<field>Asc or idx<field>Dec, and the cursor goes to the first
// row even from position 2. Ascending VALOR starts with row 4 because its null VALOR sorts first;
// descending starts with row 5 at 100.
TEST(Tabela, OrdenaGridAlternaAscendenteEDescendente) {
    struct Clique {
        const char* campo;
        const char* indice;
        const char* primeiro;  // REGISTRO of the first row afterwards
    };
    const Clique cliques[] = {
        {"REGISTRO", "idxREGISTROAsc", "1"}, {"REGISTRO", "idxREGISTRODec", "5"},
        {"REGISTRO", "idxREGISTROAsc", "1"}, {"VALOR", "idxVALORAsc", "4"},
        {"VALOR", "idxVALORDec", "5"},       {"REGISTRO", "idxREGISTROAsc", "1"},
    };
    Tabela t = TabelaLog();
    for (const auto& c : cliques) {
        t.vaiPara(2);
        OrdenaGrid(t, c.campo);
        EXPECT_EQ(t.nomeIndice(), c.indice) << c.campo;
        // The count stays at 2 after every click, including a switch of column, so definitions do
        // not pile up.
        EXPECT_EQ(t.definicoesIndice().size(), 2);
        EXPECT_EQ(t.posicao(), 0) << c.campo;
        EXPECT_EQ(t["REGISTRO"].texto(), c.primeiro) << c.campo;
    }

    // a field list already naming the column: the first click sorts descending
    Tabela u = TabelaLog();
    u.defineCamposIndice("REGISTRO");
    OrdenaGrid(u, "REGISTRO");
    EXPECT_EQ(u.nomeIndice(), "idxREGISTRODec");
    EXPECT_EQ(Percorre(u, "REGISTRO"), QStringList({"5", "4", "3", "2", "1"}));

    Tabela fechada = TabelaLog();
    fechada.fecha();
    OrdenaGrid(fechada, "REGISTRO");
    EXPECT_TRUE(fechada.definicoesIndice().isEmpty());
}

// criaIndice groups storage row numbers by key. It ignores the filter, which would show only B2,
// but lists each group in the order of the active index: descending VALOR gives A1 rows 4, 3, 1 as
// indices 3, 2, 0.
TEST(Tabela, IndiceDetalheAgrupaPelaChave) {
    Tabela t;
    t.defineCampos({C("CONTA", TipoCampo::TextoFixo, 6), C("FONTE", TipoCampo::Inteiro), C("VALOR", TipoCampo::Decimal, 15, 2)});
    t.acrescenta({"A1    ", 100, "1"});
    t.acrescenta({"B2    ", 100, "2"});
    t.acrescenta({"A1    ", 200, "3"});
    t.acrescenta({"A1    ", 100, "4"});
    t.acrescenta({QVariant(), 100, "5"});
    t.abre();
    t.defineFiltro("CONTA = 'B2'");
    t.ativaFiltro(true);  // ignored by the index
    t.adicionaIndice("dec", "VALOR", true);
    t.defineNomeIndice("dec");

    const IndiceDetalhe porConta = t.criaIndice({"CONTA"});
    EXPECT_EQ(porConta.linhas("A1"), QVector<int>({3, 2, 0}));
    // Keys ignore trailing blanks, and a null CONTA is found under "".
    EXPECT_EQ(porConta.linhas("A1  "), QVector<int>({3, 2, 0}));
    EXPECT_EQ(porConta.linhas(""), QVector<int>({4}));
    EXPECT_TRUE(porConta.linhas("C3").isEmpty());
    EXPECT_FALSE(porConta.contem({"C3"}));

    const IndiceDetalhe porContaFonte = t.criaIndice({"conta", "FONTE"});
    EXPECT_EQ(porContaFonte.linhas({"A1", "100"}), QVector<int>({3, 0}));
    EXPECT_EQ(porContaFonte.linhas({"A1", "200"}), QVector<int>({2}));
    // A composite key is matched field by field, not as joined text, so "A1100" with "" finds
    // nothing.
    EXPECT_TRUE(porContaFonte.linhas({"A1100", ""}).isEmpty());
    EXPECT_TRUE(porContaFonte.contem({"B2", "100"}));
    EXPECT_THROW(t.criaIndice({"NADA"}), Erro);
}

// 200000 rows arrive with the filter and a descending ID index already set, which the existing
// note says must not rebuild the visible rows on each append. n / 7 is 28571 with remainder 3; the
// three leftover IDs 199997 to 199999 fall in groups 0 to 2, so exactly 28571 rows have GRUPO 3.
// The largest of them is 199993, which is above n - 8 = 199992. Group 0 holds IDs 0 through 199997
// in steps of 7, which is 28572 rows, and the detail index counts them despite the filter.
TEST(Tabela, MuitasLinhasComFiltroEOrdem) {
    // appends must not rebuild the visible rows each time
    Tabela t;
    t.defineCampos({C("ID", TipoCampo::Inteiro), C("GRUPO", TipoCampo::Inteiro)});
    t.defineFiltro("GRUPO = 3");
    t.ativaFiltro(true);
    t.adicionaIndice("d", "ID", true);
    t.defineNomeIndice("d");
    const int n = 200000;
    for (int i = 0; i < n; ++i) t.acrescenta({i, i % 7});
    t.abre();
    EXPECT_EQ(t.contaRegistros(), n / 7 + (n % 7 > 3 ? 1 : 0));
    EXPECT_EQ(t["ID"].inteiro() % 7, 3);
    EXPECT_GT(t["ID"].inteiro(), n - 8);
    const IndiceDetalhe porGrupo = t.criaIndice({"GRUPO"});
    EXPECT_EQ(porGrupo.linhas("0").size(), n / 7 + 1);
}

// ---- data packets

class PacoteDados : public ::testing::Test {
protected:
    QString caminho(const char* nome) const { return m_pasta.filePath(QString::fromUtf8(nome)); }
    // ASSERT_TRUE inside a void helper only returns from grava, not from the calling test.
    void grava(const char* nome, const QByteArray& bytes) const {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_pasta;
};

// A round trip of every field type. Dates are written compactly, times carry their milliseconds
// straight after the seconds (450 ms gives "10:20:30450" and 7 ms gives "58007"), logicals are
// written as TRUE, an all-null row becomes an empty ROW element, and non-ASCII text is stored as
// UTF-8. Reading back must restore names, types, scales and every value, and keep "" distinct from
// null.
TEST_F(PacoteDados, IdaEVoltaDeTodosOsTipos) {
    Tabela t("CdsLog");
    const QList<DefCampo> campos = {
        C("STATUS", TipoCampo::TextoFixo, 11), C("Descricao", TipoCampo::Texto, 60), C("OBS", TipoCampo::Memo),
        C("REGISTRO", TipoCampo::Inteiro),     C("GRANDE", TipoCampo::Inteiro),      C("VALOR", TipoCampo::Decimal, 15, 2),
        C("TAXA", TipoCampo::Real),            C("DATA", TipoCampo::Data),          C("HORA", TipoCampo::Hora),
        C("MOMENTO", TipoCampo::DataHora),     C("ATIVO", TipoCampo::Logico)};
    t.defineCampos(campos);
    const QVariantList cheia = {"ERRO       ",
                                QStringLiteral("NÃO INFORMADO: \"Ação\" & <índice> 'ç'"),
                                QStringLiteral("linha 1\r\nlinha 2\tfim"),
                                7,
                                qint64(9000000000),
                                "-1234,5",
                                0.1,
                                QDate(2014, 2, 28),
                                QTime(10, 20, 30, 450),
                                QDateTime(QDate(2014, 12, 31), QTime(23, 59, 58, 7)),
                                true};
    t.acrescenta(cheia);
    // QVariantList(n) holds n invalid QVariants, so every field of this row is null.
    t.acrescenta(QVariantList(campos.size()));  // every value null
    // Zeros, empty strings and false are values, not nulls, and must come back as such.
    t.acrescenta({"", "", "", 0, 0, "0", 0.0, QVariant(), QVariant(), QVariant(), false});
    t.abre();
    t.salvaXml(caminho("LOG_ERROS.XML"));

    QFile f(caminho("LOG_ERROS.XML"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();  // Windows cannot replace a file that is open
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)")) << bytes.left(80).constData();
    EXPECT_TRUE(bytes.contains(R"(<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="STATUS" fieldtype="string")"));
    EXPECT_TRUE(bytes.contains(R"(<FIELD attrname="VALOR" fieldtype="fixed" DECIMALS="2" WIDTH="15"/>)"));
    EXPECT_TRUE(bytes.contains(R"(<FIELD attrname="GRANDE" fieldtype="i8"/>)"));
    EXPECT_TRUE(bytes.contains(R"(DATA="20140228" HORA="10:20:30450" MOMENTO="20141231T23:59:58007" ATIVO="TRUE")"));
    EXPECT_TRUE(bytes.contains("<ROW/>"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("NÃO").toUtf8()));

    Tabela lida;
    lida.carregaXml(caminho("LOG_ERROS.XML"));
    EXPECT_TRUE(lida.aberta());
    ASSERT_EQ(lida.campos().size(), campos.size());
    ASSERT_EQ(lida.totalLinhas(), 3);
    for (int c = 0; c < campos.size(); ++c) {
        EXPECT_EQ(lida.campos()[c].nome, campos[c].nome);
        EXPECT_EQ(int(lida.campos()[c].tipo), int(campos[c].tipo)) << campos[c].nome.toStdString();
        EXPECT_EQ(lida.campos()[c].escala, campos[c].escala);
        // Each value read back is compared with the same cell of the table that was saved.
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(lida.valor(l, c), t.valor(l, c)) << campos[c].nome.toStdString() << " linha " << l;
    }
    EXPECT_EQ(lida.linha(0)["VALOR"].texto(), "-1234,5");
    EXPECT_EQ(lida.linha(0)["OBS"].texto(), "linha 1\r\nlinha 2\tfim");
    EXPECT_EQ(lida.linha(2)["STATUS"].texto(), "");
    EXPECT_FALSE(lida.linha(2)["STATUS"].nulo());
    EXPECT_TRUE(lida.linha(1)["STATUS"].nulo());

    // saving again replaces the file
    lida.limpa();
    // limpa drops the rows but keeps the fields, so the saved packet carries only metadata. The
    // folder listing afterwards must show only the one file.
    lida.salvaXml(caminho("LOG_ERROS.XML"));
    Tabela vazia;
    vazia.carregaXml(caminho("LOG_ERROS.XML"));
    EXPECT_EQ(vazia.totalLinhas(), 0);
    EXPECT_EQ(vazia.campos().size(), campos.size());
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files), QStringList({"LOG_ERROS.XML"}));
}

// The same packet body is read as is, without an encoding, with two single-byte declarations and
// in UTF-8, and every variant must produce the text in ansi. It is also a test of reading types:
// i2 as an integer, bin.hex as Memo, and an unknown fieldtype as Texto. Field names keep their
// stored case but match in any case, and a ROW without VALOR gives a null.
TEST_F(PacoteDados, LeBytesDaSuiteConformeADeclaracao) {
    const QByteArray corpo =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"Codigo\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"40\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"FOTO\" fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\"/>"
        "<FIELD attrname=\"ESTRANHO\" fieldtype=\"xyz\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" Codigo=\"12\" DESCRICAO=\"Constru\xE7\xE3o \x96 n\xBA 1\" VALOR=\"1234.5\" ESTRANHO=\"x\"/>"
        "<ROW RowState=\"4\" Codigo=\"13\"/>"
        "</ROWDATA></DATAPACKET>";
    const QString ansi = QStringLiteral("Construção – nº 1");
    struct Caso {
        const char* arquivo;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"sem_declaracao.xml", corpo},
        {"sem_encoding.xml", "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n" + corpo},
        {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + corpo},
        {"cp1252.xml", "<?xml version='1.0' encoding='windows-1252' standalone='yes'?>" + corpo},
        {"utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + QByteArray(corpo).replace(QByteArray("Constru\xE7\xE3o \x96 n\xBA 1"), ansi.toUtf8())},
    };
    for (const auto& c : casos) {
        grava(c.arquivo, c.bytes);
        Tabela t;
        t.carregaXml(caminho(c.arquivo));
        ASSERT_EQ(t.contaRegistros(), 2) << c.arquivo;
        EXPECT_EQ(t["descricao"].texto(), ansi) << c.arquivo;
        EXPECT_EQ(t["CODIGO"].inteiro(), 12);
        EXPECT_EQ(t.campos()[0].nome, "Codigo");
        EXPECT_EQ(int(t.campos()[3].tipo), int(TipoCampo::Memo));
        EXPECT_EQ(int(t.campos()[4].tipo), int(TipoCampo::Texto));
        EXPECT_EQ(t["VALOR"].texto(), "1234,5");
        t.proximo();
        EXPECT_TRUE(t["VALOR"].nulo());
    }
}

// Each bad or missing file throws ErroArquivo naming the file. The table keeps its earlier row, so
// loading must not touch it until the packet is fully read.
TEST_F(PacoteDados, ArquivoInvalidoLevantaErroComONome) {
    grava("truncado.xml", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"1\"/>");
    grava("outra_raiz.xml", "<?xml version=\"1.0\"?><CATALOGO><ITEM/></CATALOGO>");
    grava("valor_ruim.xml", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/>"
                            "</FIELDS></METADATA><ROWDATA><ROW D=\"2014-13-45\"/></ROWDATA></DATAPACKET>");
    grava("vazio.xml", "");
    const char* nomes[] = {"truncado.xml", "outra_raiz.xml", "valor_ruim.xml", "vazio.xml", "nao_existe.xml"};
    for (const char* nome : nomes) {
        Tabela t;
        t.defineCampos({C("X", TipoCampo::Texto)});
        t.acrescenta({"mantida"});
        try {
            t.carregaXml(caminho(nome));
            ADD_FAILURE() << "sem erro: " << nome;
        } catch (const ErroArquivo& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(nome))) << e.what();
        }
        EXPECT_EQ(t.totalLinhas(), 1) << nome;  // the table is left as it was
    }

    Tabela t;
    t.defineCampos({C("X", TipoCampo::Texto)});
    // Saving into a folder that does not exist also throws ErroArquivo.
    EXPECT_THROW(t.salvaXml(caminho("sem_pasta/arquivo.xml")), ErroArquivo);
}

// A packet whose structure cannot be trusted is refused, naming the file
// and the reason; nothing of it is taken.
TEST_F(PacoteDados, PacoteMalFormadoERecusadoComOMotivo) {
    // The two field declarations are shared so each case can place them wrongly, repeat them or
    // follow them with a bad row.
    const QByteArray campos = "<METADATA><FIELDS><FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
                              "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/></FIELDS></METADATA>";
    struct Caso {
        const char* arquivo;
        QByteArray conteudo;
        QString motivo;
    } casos[] = {
        {"linhas_antes.xml",
         "<DATAPACKET><ROWDATA><ROW COD=\"1\" VALOR=\"2.5\"/></ROWDATA>" + campos + "</DATAPACKET>",
         QStringLiteral("ROWDATA antes de METADATA (linha 1)")},
        {"atributo_estranho.xml",
         "<DATAPACKET>" + campos + "<ROWDATA><ROW COD=\"1\" VALR=\"2.5\"/></ROWDATA></DATAPACKET>",
         QStringLiteral("o atributo VALR da linha (ROW) não é campo do pacote (linha 1)")},
        {"campo_repetido.xml",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
         "<FIELD attrname=\"cod\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>",
         QStringLiteral("campo cod repetido (linha 1)")},
        {"campo_sem_nome.xml",
         "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>",
         QStringLiteral("campo (FIELD) sem nome (attrname) (linha 1)")},
        {"sem_campos.xml", "<DATAPACKET><METADATA><FIELDS/></METADATA><ROWDATA/></DATAPACKET>",
         QStringLiteral("METADATA sem nenhum campo (FIELDS/FIELD) (linha 1)")},
        {"metadata_repetido.xml", "<DATAPACKET>" + campos + campos + "<ROWDATA/></DATAPACKET>",
         QStringLiteral("METADATA repetido (linha 1)")},
        {"sem_metadata.xml", "<DATAPACKET></DATAPACKET>", QStringLiteral("falta METADATA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        grava(c.arquivo, c.conteudo);
        Tabela t;
        t.defineCampos({C("X", TipoCampo::Texto)});
        t.acrescenta({"mantida"});
        try {
            t.carregaXml(caminho(c.arquivo));
            ADD_FAILURE() << "sem erro";
        } catch (const ErroArquivo& e) {
            // The message has a fixed form: the path with native separators, then the reason and,
            // where the fault lies in the file, its line in the XML. Every case here is written on
            // one line, hence "linha 1".
            EXPECT_EQ(e.texto(), QStringLiteral("O arquivo \"%1\" não pode ser lido: %2.")
                                     .arg(QDir::toNativeSeparators(caminho(c.arquivo)), c.motivo));
        }
        // After a refusal, neither the rows nor the field list of the table may change.
        EXPECT_EQ(t.totalLinhas(), 1);
        EXPECT_EQ(t.campos().size(), 1);
    }
}

// Field names and row attributes meet whatever their case, as column names
// do elsewhere; the row's change mark of the dataset engine is no field.
TEST_F(PacoteDados, NomesDeCampoSemDiferencaDeCaixa) {
    grava("caixa.xml", "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Cod\" fieldtype=\"i4\"/>"
                       "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/></FIELDS></METADATA>"
                       "<ROWDATA><ROW RowState=\"4\" COD=\"7\" valor=\"1.25\"/><ROW cod=\"8\"/></ROWDATA></DATAPACKET>");
    Tabela t;
    t.carregaXml(caminho("caixa.xml"));
    ASSERT_EQ(t.totalLinhas(), 2);
    t.primeiro();
    EXPECT_EQ(t["COD"].inteiro(), 7);
    // The file's "1.25" is shown with a comma, as for any Real; the second ROW sets only cod, so
    // VALOR stays null.
    EXPECT_EQ(t["valor"].texto(), QStringLiteral("1,25"));
    t.proximo();
    EXPECT_EQ(t["cod"].inteiro(), 8);
    EXPECT_TRUE(t["VALOR"].nulo());
}

}  // namespace
