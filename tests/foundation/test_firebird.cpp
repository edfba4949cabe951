/*
 * Exercises the Firebird connection layer end to end against real databases. The TIPOS fixture
 * tests share one pattern: write rows through SQL literals or `?` parameters on a BancoTeste, read
 * them back through consulta or consultaContinua into a Tabela, then check field types, scales,
 * stored QVariants, nulls and text in each connection character set. Other fixture tests cover
 * transactions, server error text and streamed fetches. The free-standing TEST cases build their
 * own Conexao or temporary directory to cover library loading, missing databases, script execution
 * and schema creation through CriaBase.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BaseTeste.h"
#include "foundation/CriaBase.h"
#include "foundation/Firebird.h"
#include "foundation/Tabela.h"

namespace {

// ID is the only NOT NULL column, so an insert that sets only ID leaves every other column null.
// LEGADO is declared CHARACTER SET NONE so the server stores its bytes without conversion, which
// the charset tests read back.
const QString kTabelaTipos = QStringLiteral(
    "CREATE TABLE TIPOS ("
    "  ID INTEGER NOT NULL PRIMARY KEY,"
    "  FIXO CHAR(5),"
    "  TEXTO VARCHAR(40),"
    "  LEGADO VARCHAR(40) CHARACTER SET NONE,"
    "  PEQUENO SMALLINT,"
    "  GRANDE BIGINT,"
    "  VALOR NUMERIC(15,2),"
    "  TAXA NUMERIC(9,4),"
    "  CURTO NUMERIC(4,1),"
    "  DUPLO DOUBLE PRECISION,"
    "  SIMPLES FLOAT,"
    "  DIA DATE,"
    "  HORA TIME,"
    "  MOMENTO TIMESTAMP,"
    "  FLAG BOOLEAN,"
    "  MEMO BLOB SUB_TYPE 1,"
    "  BINARIO BLOB SUB_TYPE 0)");

// gtest constructs a new fixture object for every TEST_F, so each test gets its own BancoTeste and
// Tabela, and SetUp creates TIPOS before the test body runs.
class FirebirdTeste : public ::testing::Test {
protected:
    void SetUp() override { banco.executa(kTabelaTipos); }

    // Fetches one column of the row with ID = id.
    Campo valor(const QString& coluna, int id = 1) {
        // Closing first lets the helper be called several times in one test on the same Tabela.
        // EXPECT rather than ASSERT is used because this function returns a value, so a row count
        // other than 1 is reported but the caller still receives tabela[coluna].
        tabela.fecha();
        // Only the column name is spliced into the text with arg, since placeholders bind values,
        // not identifiers; the id travels as a bound parameter.
        banco.consulta(QStringLiteral("select %1 from TIPOS where ID = ?").arg(coluna), tabela, {id});
        EXPECT_EQ(tabela.contaRegistros(), 1);
        return tabela[coluna];
    }

    Conexao& con() { return banco.conexao(); }

    BancoTeste banco;
    Tabela tabela{"T"};
};

// Decimal columns are expected to hold scaled integers: 1234.50 at scale 2 is 123450, 12.3456 at
// scale 4 is 123456, and -3.5 at scale 1 is -35. GRANDE holds 2^53+1, which a double cannot
// represent exactly, so comparing against qint64 shows the BIGINT path never passes through
// floating point. CHAR(5) comes back space-padded to its width.
TEST_F(FirebirdTeste, LeCadaTipoComSeuTipoDeCampo) {
    banco.executa(QStringLiteral(
        "insert into TIPOS values (1, 'ab', 'texto', 'legado', -7, 9007199254740993, 1234.50, 12.3456, -3.5,"
        " 0.1, 1.1, '2014-02-28', '13:45:07.250', '2014-12-31 23:59:58', true, 'memo longo', x'00FF41')"));
    banco.consulta(QStringLiteral("select * from TIPOS"), tabela);
    ASSERT_EQ(tabela.contaRegistros(), 1);
    ASSERT_FALSE(tabela.fim());

    struct Caso {
        const char* coluna;
        TipoCampo tipo;
        int escala;
        QVariant esperado;  // the stored value
    };
    const Caso casos[] = {
        {"ID", TipoCampo::Inteiro, 0, qint64(1)},
        {"FIXO", TipoCampo::TextoFixo, 0, QStringLiteral("ab   ")},
        {"TEXTO", TipoCampo::Texto, 0, QStringLiteral("texto")},
        {"LEGADO", TipoCampo::Texto, 0, QStringLiteral("legado")},
        {"PEQUENO", TipoCampo::Inteiro, 0, qint64(-7)},
        {"GRANDE", TipoCampo::Inteiro, 0, qint64(9007199254740993LL)},
        {"VALOR", TipoCampo::Decimal, 2, qint64(123450)},
        {"TAXA", TipoCampo::Decimal, 4, qint64(123456)},
        {"CURTO", TipoCampo::Decimal, 1, qint64(-35)},
        {"DUPLO", TipoCampo::Real, 0, 0.1},
        {"SIMPLES", TipoCampo::Real, 0, 1.1},
        {"DIA", TipoCampo::Data, 0, QDate(2014, 2, 28)},
        {"HORA", TipoCampo::Hora, 0, QTime(13, 45, 7, 250)},
        {"MOMENTO", TipoCampo::DataHora, 0, QDateTime(QDate(2014, 12, 31), QTime(23, 59, 58))},
        {"FLAG", TipoCampo::Logico, 0, true},
        {"MEMO", TipoCampo::Memo, 0, QStringLiteral("memo longo")},
        {"BINARIO", TipoCampo::Memo, 0, QString::fromLatin1("\x00\xff\x41", 3)},
    };
    // SCOPED_TRACE tags any failure inside the loop with the column name. ASSERT_GE stops the test
    // when a name is not found, before -1 can be used as an index into campos().
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        const int i = tabela.indiceCampo(QString::fromLatin1(c.coluna));
        ASSERT_GE(i, 0);
        EXPECT_EQ(tabela.campos()[i].tipo, c.tipo);
        EXPECT_EQ(tabela.campos()[i].escala, c.escala);
        EXPECT_EQ(tabela.valor(tabela.linhaAtual(), i), c.esperado);
    }
    // Formatted text uses a comma as the decimal separator and drops trailing zeros, so 1234.50
    // prints as "1234,5". CHAR text keeps its padding.
    EXPECT_EQ(tabela.campos()[tabela.indiceCampo("FIXO")].largura, 5);
    EXPECT_EQ(tabela["VALOR"].texto(), QStringLiteral("1234,5"));
    EXPECT_EQ(tabela["FIXO"].texto(), QStringLiteral("ab   "));
}

// The loop starts at 1 to skip ID, the one column that was set. Every other column must report
// null through campo(i).nulo() and also come back as an invalid QVariant from valor.
TEST_F(FirebirdTeste, NuloEmCadaTipo) {
    banco.executa(QStringLiteral("insert into TIPOS (ID) values (1)"));
    banco.consulta(QStringLiteral("select * from TIPOS"), tabela);
    ASSERT_EQ(tabela.contaRegistros(), 1);
    for (int i = 1; i < tabela.campos().size(); ++i) {
        SCOPED_TRACE(tabela.campos()[i].nome.toStdString());
        EXPECT_TRUE(tabela.campo(i).nulo());
        EXPECT_FALSE(tabela.valor(tabela.linhaAtual(), i).isValid());
    }
}

// One value is bound per column in table order, ID through BINARIO. The expectations show
// conversions on the way in. The double 1234.5 into NUMERIC(15,2) reads back as 123450. The text
// "0.0001" into NUMERIC(9,4) reads back as 1. "xy" in CHAR(5) comes back padded. The QByteArray in
// the binary blob reads back as a one-byte-per-character string.
TEST_F(FirebirdTeste, ParametrosTipadosEIdaEVolta) {
    const QVariantList valores = {
        1,
        QStringLiteral("xy"),
        QStringLiteral("O'Brien'); delete from TIPOS; --"),
        QStringLiteral("çãé"),
        qint64(-12),
        qint64(9007199254740993LL),
        1234.5,              // double into NUMERIC(15,2)
        QStringLiteral("0.0001"),  // text into NUMERIC
        QVariant(),          // null
        2.25,
        QVariant(),
        QDate(2020, 2, 29),
        QTime(8, 5, 3, 120),
        QDateTime(QDate(1999, 12, 31), QTime(23, 0, 1)),
        false,
        QString(40000, QLatin1Char('m')),  // longer than a VARCHAR parameter can carry
        QByteArray("\x01\x02\x80", 3),
    };
    // executa returns the number of affected rows, which is 1 for this single-row insert.
    const int n = banco.executa(QStringLiteral("insert into TIPOS values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                                valores);
    EXPECT_EQ(n, 1);

    banco.consulta(QStringLiteral("select * from TIPOS"), tabela);
    ASSERT_EQ(tabela.contaRegistros(), 1);
    const int linha = tabela.linhaAtual();
    // Indexes follow the column order of TIPOS: 1 is FIXO, 6 VALOR, 7 TAXA, 8 CURTO (bound null),
    // 10 SIMPLES (bound null), 15 MEMO, 16 BINARIO.
    EXPECT_EQ(tabela.valor(linha, 1), QStringLiteral("xy   "));
    EXPECT_EQ(tabela.valor(linha, 2), valores[2]);
    EXPECT_EQ(tabela.valor(linha, 3), valores[3]);
    EXPECT_EQ(tabela.valor(linha, 4), qint64(-12));
    EXPECT_EQ(tabela.valor(linha, 5), qint64(9007199254740993LL));
    EXPECT_EQ(tabela.valor(linha, 6), qint64(123450));
    EXPECT_EQ(tabela.valor(linha, 7), qint64(1));
    EXPECT_FALSE(tabela.valor(linha, 8).isValid());
    EXPECT_EQ(tabela.valor(linha, 9), 2.25);
    EXPECT_FALSE(tabela.valor(linha, 10).isValid());
    EXPECT_EQ(tabela.valor(linha, 11), QDate(2020, 2, 29));
    EXPECT_EQ(tabela.valor(linha, 12), QTime(8, 5, 3, 120));
    // The timestamp is compared by date and time parts separately, so only those two parts of the
    // returned QDateTime must match.
    EXPECT_EQ(tabela.valor(linha, 13).toDateTime().date(), QDate(1999, 12, 31));
    EXPECT_EQ(tabela.valor(linha, 13).toDateTime().time(), QTime(23, 0, 1));
    EXPECT_EQ(tabela.valor(linha, 14), false);
    // 40000 characters must come back whole, as the inline comment on the value warns.
    EXPECT_EQ(tabela.valor(linha, 15).toString().size(), 40000);
    EXPECT_EQ(tabela.valor(linha, 16), QString::fromLatin1("\x01\x02\x80", 3));

    // The quote went in as data: the row is still there and still matches.
    banco.consulta(QStringLiteral("select count(*) from TIPOS where TEXTO = ?"), tabela, {valores[2]});
    // The unaliased count(*) column is read by index 0 rather than by name.
    EXPECT_EQ(tabela.campo(0).inteiro(), 1);
}

// A null bound as a parameter must reach the server as SQL NULL. `is not distinct from ?` matches
// the row whose TEXTO is null, where `= ?` would match nothing because comparisons with NULL are
// unknown. The update then writes a null through a parameter, and the valor helper confirms it
// landed on row 2.
TEST_F(FirebirdTeste, NuloComoParametroEmFiltro) {
    banco.executa(QStringLiteral("insert into TIPOS (ID, TEXTO) values (?, ?)"), {1, QVariant()});
    banco.executa(QStringLiteral("insert into TIPOS (ID, TEXTO) values (?, ?)"), {2, QStringLiteral("b")});
    banco.consulta(QStringLiteral("select ID from TIPOS where TEXTO is not distinct from ?"), tabela, {QVariant()});
    ASSERT_EQ(tabela.contaRegistros(), 1);
    EXPECT_EQ(tabela["ID"].inteiro(), 1);
    EXPECT_EQ(banco.executa(QStringLiteral("update TIPOS set TEXTO = ? where ID = ?"), {QVariant(), 2}), 1);
    EXPECT_TRUE(valor("TEXTO", 2).nulo());
}

// The number of bound values must equal the number of placeholders. Both too few and too many
// throw ErroBanco, and only the exact count succeeds.
TEST_F(FirebirdTeste, QuantidadeErradaDeParametros) {
    EXPECT_THROW(banco.executa(QStringLiteral("insert into TIPOS (ID) values (?)"), {}), ErroBanco);
    EXPECT_THROW(banco.executa(QStringLiteral("insert into TIPOS (ID) values (?)"), {1, 2}), ErroBanco);
    EXPECT_NO_THROW(banco.executa(QStringLiteral("insert into TIPOS (ID) values (?)"), {1}));
}

// Accented text must survive every connection character set, in a WIN1252
// column and in a legacy NONE column (whose bytes are Windows-1252).
TEST_F(FirebirdTeste, AcentosPorCadaCharsetDeConexao) {
    // ISO8859_1 cannot encode the euro sign or the en dash, so that case uses semEuro, the same
    // text without them.
    const QString acentos = QStringLiteral("Ação Pública Às Três – €");
    const QString semEuro = QStringLiteral("Ação Pública Às Três");
    struct Caso {
        const char* charset;
        QString texto;
    };
    const Caso casos[] = {{"WIN1252", acentos}, {"UTF8", acentos}, {"NONE", acentos}, {"ISO8859_1", semEuro}};
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.charset);
        // Each case copies the fixture's config and changes only charset, so the fixture's own
        // connection keeps its settings.
        ConfigConexao cfg = banco.config();
        cfg.charset = QString::fromLatin1(c.charset);
        Conexao con;
        con.conecta(cfg);
        // id starts at 1 and advances once per case, so the UTF8 case writes row 2, which the
        // final check reads back.
        ++id;
        con.executa(QStringLiteral("insert into TIPOS (ID, FIXO, TEXTO, LEGADO) values (?, ?, ?, ?)"),
                    {id, QStringLiteral("é"), c.texto, c.texto});
        // Literal text in the statement goes through the same encoding.
        con.executa(QStringLiteral("update TIPOS set MEMO = '%1' where ID = ?").arg(c.texto), {id});
        Tabela t;
        con.consulta(QStringLiteral("select FIXO, TEXTO, LEGADO, MEMO, octet_length(LEGADO) as BYTES from TIPOS "
                                    "where ID = ?"),
                     t, {id});
        ASSERT_EQ(t.contaRegistros(), 1);
        // "é" in CHAR(5) comes back padded to five characters, the same as plain ASCII text.
        EXPECT_EQ(t["FIXO"].texto(), QStringLiteral("é    "));
        EXPECT_EQ(t["TEXTO"].texto(), c.texto);
        EXPECT_EQ(t["LEGADO"].texto(), c.texto);
        EXPECT_EQ(t["MEMO"].texto(), c.texto);
        // The octet_length of LEGADO is compared with the character count for every charset but
        // UTF8.
        if (QLatin1String(c.charset) != QLatin1String("UTF8")) {
            // One byte a character: stored as Windows-1252, not UTF-8.
            EXPECT_EQ(t["BYTES"].inteiro(), c.texto.size());
        }
    }
    // What one connection wrote, another one reads the same.
    Tabela t;
    // The row written by the UTF8 connection is read through the fixture's connection and must
    // still equal acentos.
    banco.consulta(QStringLiteral("select TEXTO, LEGADO from TIPOS where ID = 2"), t);
    EXPECT_EQ(t["TEXTO"].texto(), acentos);
}

// Result column names are upper-cased and taken from the alias when there is one. The `1 + 1`
// expression gets the server's name ADD. The second ID is renamed ID_1 so lookups by name stay
// unique, and tabela["ID_1"] resolves to that column.
TEST_F(FirebirdTeste, NomesDasColunasPeloApelido) {
    banco.executa(QStringLiteral("insert into TIPOS (ID, TEXTO) values (1, 'a')"));
    banco.consulta(QStringLiteral("select t.id, t.texto as Nome, 1 + 1, u.id from TIPOS t join TIPOS u on u.id = t.id"),
                   tabela);
    QStringList nomes;
    for (const DefCampo& d : tabela.campos()) nomes << d.nome;
    EXPECT_EQ(nomes, (QStringList{"ID", "NOME", "ADD", "ID_1"}));
    EXPECT_EQ(tabela["ID_1"].inteiro(), 1);
}

// A query with no rows still leaves the Tabela open, empty and at its end, with both field
// definitions in place.
TEST_F(FirebirdTeste, ConsultaSemLinhasFicaAbertaEVazia) {
    banco.consulta(QStringLiteral("select ID, TEXTO from TIPOS"), tabela);
    EXPECT_TRUE(tabela.aberta());
    EXPECT_TRUE(tabela.vazia());
    EXPECT_TRUE(tabela.fim());
    EXPECT_EQ(tabela.campos().size(), 2);
}

TEST_F(FirebirdTeste, MuitasLinhasNaOrdemDaConsulta) {
    banco.executa(QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 5000) do begin "
        "insert into TIPOS (ID, TEXTO, VALOR) values (:i, 'linha ' || :i, :i / 100.00); i = i + 1; end end"));
    banco.consulta(QStringLiteral("select ID, TEXTO, VALOR from TIPOS order by ID desc"), tabela);
    ASSERT_EQ(tabela.contaRegistros(), 5000);
    EXPECT_EQ(tabela["ID"].inteiro(), 4999);
    tabela.ultimo();
    EXPECT_EQ(tabela["TEXTO"].texto(), QStringLiteral("linha 0"));
    tabela.vaiPara(4000);
    EXPECT_EQ(tabela["VALOR"].texto(), QStringLiteral("9,99"));
}

// con is the fixture's connection; outra is a second connection used only to see what con has
// committed.
TEST_F(FirebirdTeste, TransacaoExplicita) {
    Conexao& con = banco.conexao();
    Conexao outra;
    outra.conecta(banco.config());
    // The lambda uses its own Tabela, so counting never disturbs the fixture's tabela.
    auto conta = [&](Conexao& c) {
        Tabela t;
        c.consulta(QStringLiteral("select count(*) as N from TIPOS"), t);
        return t["N"].inteiro();
    };

    con.inicia();
    EXPECT_TRUE(con.emTransacao());
    // Starting a transaction while one is open throws ErroBanco.
    EXPECT_THROW(con.inicia(), ErroBanco);
    con.executa(QStringLiteral("insert into TIPOS (ID) values (1)"));
    con.executa(QStringLiteral("insert into TIPOS (ID) values (2)"));
    EXPECT_EQ(conta(con), 2);    // seen inside
    EXPECT_EQ(conta(outra), 0);  // not yet outside
    // desfaz rolls back both inserts and closes the transaction.
    con.desfaz();
    EXPECT_FALSE(con.emTransacao());
    EXPECT_EQ(conta(con), 0);

    con.inicia();
    con.executa(QStringLiteral("insert into TIPOS (ID) values (3)"));
    con.confirma();
    EXPECT_EQ(conta(outra), 1);

    // A statement that fails inside the transaction leaves it usable.
    con.inicia();
    // ID 3 was committed just above, so this insert violates the primary key. The throw must leave
    // the transaction open, and ID 4 then commits with it.
    EXPECT_THROW(con.executa(QStringLiteral("insert into TIPOS (ID) values (3)")), ErroBanco);
    EXPECT_TRUE(con.emTransacao());
    con.executa(QStringLiteral("insert into TIPOS (ID) values (4)"));
    con.confirma();
    EXPECT_EQ(conta(outra), 2);

    // Without inicia each call commits on its own.
    con.executa(QStringLiteral("insert into TIPOS (ID) values (5)"));
    EXPECT_EQ(conta(outra), 3);

    // Disconnecting drops what was not confirmed.
    con.inicia();
    con.executa(QStringLiteral("insert into TIPOS (ID) values (6)"));
    // The open transaction holding ID 6 is lost on disconnect, so outra still counts 3.
    con.desconecta();
    EXPECT_FALSE(con.conectada());
    EXPECT_EQ(conta(outra), 3);
}

// ErroBanco::texto is expected to hold every status line, joined by "\n-", and codigoSql the SQL
// error code. The catch clauses are tried in order, so an ErroBiblioteca is reported as a failure
// before the ErroBanco clause can match it.
TEST_F(FirebirdTeste, ErroTrazAMensagemDoServidor) {
    struct Caso {
        const char* sql;
        QStringList trechos;  // "\n": every line of the status comes along
        int codigoSql;
    };
    const Caso casos[] = {
        {"select * from NAO_EXISTE", {"Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NAO_EXISTE"}, -204},
        {"select COLUNA_X from TIPOS", {"Column unknown\n-COLUNA_X"}, -206},
        {"insert into TIPOS (ID) values (null)", {"validation error", "TIPOS"}, -625},
        {"selec 1 from rdb$database", {"Token unknown", "selec"}, -104},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        try {
            banco.consulta(QString::fromLatin1(c.sql), tabela);
            ADD_FAILURE() << "sem erro";
        } catch (const ErroBiblioteca&) {
            ADD_FAILURE() << "erro de biblioteca";
        } catch (const ErroBanco& e) {
            for (const QString& t : c.trechos) EXPECT_TRUE(e.texto().contains(t)) << e.texto().toStdString();
            EXPECT_EQ(e.codigoSql(), c.codigoSql);
        }
    }
    // The connection stays usable after errors.
    EXPECT_EQ(banco.executa(QStringLiteral("insert into TIPOS (ID) values (1)")), 1);
}

// Fetched beside the reader, a query gives the same typed values, in the
// same order, as one fetched whole, in each connection character set.
TEST_F(FirebirdTeste, ConsultaContinuaLeOsMesmosValores) {
    // Row 1 repeats the literal row of the first test, with a five-byte blob. Row 2 is all nulls
    // except ID. Rows 3 to 2999 vary FIXO, TEXTO and MEMO by ID, with MEMO null except on
    // multiples of 500. So `ID > 0` selects 2999 rows.
    banco.executa(QStringLiteral(
        "insert into TIPOS values (1, 'ab', 'texto', 'legado', -7, 9007199254740993, 1234.50, 12.3456, -3.5,"
        " 0.1, 1.1, '2014-02-28', '13:45:07.250', '2014-12-31 23:59:58', true, 'memo longo', x'00FF418090')"));
    banco.executa(QStringLiteral("insert into TIPOS (ID) values (2)"));
    // "€" and "–" are Windows-1252 bytes 0x80 and 0x96; "Ç" and "é" are in Latin-1's own range
    banco.executa(QStringLiteral(
        "execute block as declare i integer = 3; begin while (i < 3000) do begin "
        "insert into TIPOS (ID, FIXO, TEXTO, LEGADO, VALOR, DIA, MEMO) values (:i, iif(mod(:i, 2) = 0, 'é', 'x'), "
        "iif(mod(:i, 3) = 0, 'AÇÃO € ' || :i, 'linha ' || :i), 'São – ' || :i, :i / 100.00, "
        "dateadd(:i day to date '2025-01-01'), iif(mod(:i, 500) = 0, 'memo ' || :i, null)); i = i + 1; end end"));
    // Each charset gets its own connection, and both fetch styles run the same SQL with the same
    // parameter on it.
    for (const char* charset : {"WIN1252", "UTF8", "NONE"}) {
        SCOPED_TRACE(charset);
        ConfigConexao cfg = banco.config();
        cfg.charset = QString::fromLatin1(charset);
        Conexao con;
        con.conecta(cfg);
        const QString sql = QStringLiteral("select * from TIPOS where ID > ? order by ID");
        Tabela inteira, continua;
        con.consulta(sql, inteira, {0});
        con.consultaContinua(sql, continua, {0});
        // The streamed table must expose the same fields, names and types as the fully fetched one
        // before any values are compared.
        ASSERT_EQ(continua.campos().size(), inteira.campos().size());
        for (int c = 0; c < inteira.campos().size(); ++c) {
            EXPECT_EQ(continua.campos()[c].nome, inteira.campos()[c].nome);
            EXPECT_EQ(continua.campos()[c].tipo, inteira.campos()[c].tipo);
        }
        int linha = 0;
        // Rows of the streamed table are reached only by proximo until fim. The fully fetched
        // table is indexed by row number in step with it.
        for (; !continua.fim(); continua.proximo(), ++linha)
            for (int c = 0; c < inteira.campos().size(); ++c) {
                // armazenado is compared with valor by type id and by value, so a QVariant of a
                // different type that happens to compare equal still fails.
                const QVariant a = continua.campo(c).armazenado(), b = inteira.valor(linha, c);
                ASSERT_EQ(a.typeId(), b.typeId()) << linha << ' ' << c;
                ASSERT_EQ(a, b) << linha << ' ' << c;
            }
        EXPECT_EQ(linha, 2999);
        EXPECT_EQ(continua.contaRegistros(), 2999);
    }
}

// While a streamed fetch of 20000 rows is open, an update and a second query run on the same
// connection and both succeed.
TEST_F(FirebirdTeste, ConsultaContinuaEOutroComandoNaMesmaConexao) {
    banco.executa(QStringLiteral("execute block as declare i integer = 0; begin while (i < 20000) do begin "
                                 "insert into TIPOS (ID, TEXTO) values (:i, 'linha ' || :i); i = i + 1; end end"));
    Conexao& con = banco.conexao();
    Tabela t, contagem;
    con.consultaContinua(QStringLiteral("select ID, TEXTO from TIPOS order by ID"), t);
    // anything else on the connection waits for the fetch to end
    EXPECT_EQ(con.executa(QStringLiteral("update TIPOS set TEXTO = 'mudou' where ID = 0")), 1);
    con.consulta(QStringLiteral("select count(*) from TIPOS"), contagem);
    EXPECT_EQ(contagem.valor(0, 0).toLongLong(), 20000);
    int lidas = 0;
    // Streamed IDs must arrive as 0, 1, 2 … with none skipped or repeated.
    for (; !t.fim(); t.proximo(), ++lidas) ASSERT_EQ(t[QStringLiteral("ID")].inteiro(), lidas);
    EXPECT_EQ(lidas, 20000);
    // primeiro rewinds the streamed table. TEXTO of ID 0 still reads "linha 0" even though the
    // update above changed that row.
    t.primeiro();
    EXPECT_EQ(t[QStringLiteral("TEXTO")].texto(), QStringLiteral("linha 0"));  // read before the update

    // a second query into the same table drops the first one's rows
    con.consultaContinua(QStringLiteral("select ID from TIPOS where ID < ?"), t, {3});
    // The earlier rows are gone; only IDs 0, 1 and 2 match `ID < 3`.
    EXPECT_EQ(t.contaRegistros(), 3);
}

// An error the server reports while preparing the statement throws from consultaContinua itself.
TEST_F(FirebirdTeste, ConsultaContinuaComErro) {
    // a statement the server refuses fails at once
    EXPECT_THROW(con().consultaContinua(QStringLiteral("select COLUNA_X from TIPOS"), tabela), ErroBanco);
    // a row that fails while fetched fails where the reader reaches it
    banco.executa(QStringLiteral("execute block as declare i integer = 0; begin while (i < 2000) do begin "
                                 "insert into TIPOS (ID) values (:i); i = i + 1; end end"));
    // 100 / (ID - 1500) divides by zero at ID 1500, the 1501st row in ID order. So IDs 0 to 1499
    // are read, lidas reaches 1500, and the throw comes from fim or proximo.
    con().consultaContinua(QStringLiteral("select ID, 100 / (ID - 1500) as R from TIPOS order by ID"), tabela);
    int lidas = 0;
    try {
        for (; !tabela.fim(); tabela.proximo()) ++lidas;
        ADD_FAILURE() << "sem erro";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("divide by zero"))) << e.texto().toStdString();
    }
    EXPECT_EQ(lidas, 1500);
    // the connection stays usable
    EXPECT_EQ(banco.executa(QStringLiteral("insert into TIPOS (ID) values (-1)")), 1);
}

// carregaBiblioteca returns false and fills erro. For a missing file the message names the path;
// for a real library that is not the client, it names the entry point the client must export. A
// Conexao configured with either library throws ErroBiblioteca on conecta, stays disconnected, and
// throws ErroBanco on executa.
TEST(Firebird, BibliotecaAusente) {
    struct Caso {
        QString arquivo;
        QString motivo;
    };
    const Caso casos[] = {
        {QStringLiteral("/nao/existe/libfbclient.so.2"), QStringLiteral("/nao/existe/libfbclient.so.2")},
        {QStringLiteral("libz.so.1"), QStringLiteral("fb_get_master_interface")},  // a library, but not the client
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        QString erro;
        EXPECT_FALSE(Conexao::carregaBiblioteca(c.arquivo, &erro));
        EXPECT_TRUE(erro.contains(c.motivo)) << erro.toStdString();

        ConfigConexao cfg;
        cfg.banco = QStringLiteral("/tmp/qualquer.fdb");
        cfg.biblioteca = c.arquivo;
        Conexao con;
        EXPECT_THROW(con.conecta(cfg), ErroBiblioteca);
        EXPECT_FALSE(con.conectada());
        EXPECT_THROW(con.executa(QStringLiteral("select 1 from rdb$database")), ErroBanco);
    }
    // The test ends by loading the default client library, which must succeed.
    EXPECT_TRUE(Conexao::carregaBiblioteca(Conexao::bibliotecaPadrao()));
}

// The temporary directory is new, so the file cannot exist. Connecting must throw ErroBanco whose
// text names the file, and must leave the connection closed.
TEST(Firebird, BancoInexistente) {
    QTemporaryDir dir;
    Conexao con;
    try {
        con.conecta(ConfigBancoTeste(dir.filePath("NAO_HA.FDB")));
        ADD_FAILURE() << "conectou";
    } catch (const ErroBiblioteca&) {
        ADD_FAILURE() << "erro de biblioteca";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("NAO_HA.FDB"))) << e.texto().toStdString();
    }
    EXPECT_FALSE(con.conectada());
}

// The script splitter must skip terminators inside line and block comments and inside quoted
// strings, including a doubled quote. It must also accept COMMIT WORK, switch terminators with SET
// TERM so the procedure body's semicolons stay inside one statement, and run a final statement
// that has no terminator.
TEST(Firebird, ScriptComTerminadoresComentariosEProcedimento) {
    BancoTeste banco;
    banco.conexao().executaScript(QStringLiteral(
        "-- a comment; with a terminator\n"
        "create table S (A integer, B varchar(60)); /* another; one */\n"
        "insert into S values (1, 'x;y -- not a comment');\n"
        "insert into S values (2, 'it''s /* not */ a comment');\n"
        "COMMIT WORK;\n"
        "SET TERM ^ ;\n"
        "create procedure DOBRO (X integer) returns (Y integer) as\n"
        "begin\n"
        "  Y = X * 2; -- inside the body\n"
        "  suspend;\n"
        "end^\n"
        "SET TERM ; ^\n"
        "insert into S values (3, 'depois');\n"
        "insert into S values (4, 'sem terminador no fim')"));
    Tabela t;
    banco.consulta(QStringLiteral("select A, B from S order by A"), t);
    ASSERT_EQ(t.contaRegistros(), 4);
    // t starts on the row with A = 1; proximo moves to A = 2.
    EXPECT_EQ(t["B"].texto(), QStringLiteral("x;y -- not a comment"));
    t.proximo();
    EXPECT_EQ(t["B"].texto(), QStringLiteral("it's /* not */ a comment"));
    banco.consulta(QStringLiteral("select Y from DOBRO(?)"), t, {21});
    EXPECT_EQ(t["Y"].inteiro(), 42);
    // A procedure run with EXECUTE PROCEDURE gives its single row.
    banco.consulta(QStringLiteral("execute procedure DOBRO(5)"), t);
    ASSERT_EQ(t.contaRegistros(), 1);
    EXPECT_EQ(t["Y"].inteiro(), 10);
}

// The script stops at the failing second statement. The error names the unknown type and reports
// "linha 2". Table S1 was already committed and S3 never ran, so the catalog query counts 1.
TEST(Firebird, ScriptParaNoPrimeiroErroComAMensagem) {
    BancoTeste banco;
    try {
        banco.conexao().executaScript(QStringLiteral(
            "create table S1 (A integer);\ncreate table S2 (A tipo_que_nao_existe);\ncreate table S3 (A integer);"));
        ADD_FAILURE() << "sem erro";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("TIPO_QUE_NAO_EXISTE"))) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("linha 2"))) << e.texto().toStdString();
    }
    Tabela t;
    banco.consulta(QStringLiteral("select count(*) as N from rdb$relations where rdb$relation_name in ('S1', 'S3')"),
                   t);
    EXPECT_EQ(t["N"].inteiro(), 1);  // the first was committed, the third never ran
}

// CriaBase builds a new file from the schema sources. It must use WIN1252 as the default character
// set, SQL dialect 3 and 8192-byte pages, read back through the rdb$ and mon$ system tables.
TEST(Firebird, CriaBaseAplicaOEsquemaEmDialeto3EWin1252) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("NOVA.FDB");
    CriaBase(arquivo, false, QStringLiteral(GERADOR_FONTE_DB));
    ASSERT_TRUE(QFile::exists(arquivo));

    Conexao con;
    con.conecta(ConfigBancoTeste(arquivo));
    Tabela t;
    con.consulta(QStringLiteral("select r.rdb$character_set_name as CS, m.mon$sql_dialect as DIALETO, "
                                "m.mon$page_size as PAGINA from rdb$database r cross join mon$database m"),
                 t);
    EXPECT_EQ(t["CS"].texto().trimmed(), QStringLiteral("WIN1252"));
    EXPECT_EQ(t["DIALETO"].inteiro(), 3);
    EXPECT_EQ(t["PAGINA"].inteiro(), 8192);

    // Every table the connection layer relies on, with the columns it reads.
    con.executa(QStringLiteral("insert into CADCLI (CODIGO, MEXER, CLNT1, BLOQBANCO) values (1, '2024', 'X', 'N')"));
    for (const char* sql : {"select BLOQBANCO, BLOQNOME, BLOQMSG, MEXER, CLNT1, HABITANTES, CGC, ENDERE, EST "
                            "from CADCLI",
                            "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC",
                            "select EMPRESA, CODIGO, NOME, CPF, CARGO from RESPONSAVEIS",
                            "select * from tabmunicipio where uf= 'MG' and cocep is not null",
                            "select ID, AGRUPACAO from PARAMCOPRAS", "select CODIGO, DESCR from DESFORCRC_PADRAO"}) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(con.consulta(QString::fromLatin1(sql), t));
    }
    con.desconecta();

    // An existing file is never overwritten.
    EXPECT_THROW(CriaBase(arquivo, false, QStringLiteral(GERADOR_FONTE_DB)), ErroBanco);
    EXPECT_TRUE(QFile::exists(arquivo));
}

// The schema directory holds one script whose second statement is invalid. CriaBase must throw
// with text beginning with that script's file name, and must remove the partly built database
// file.
TEST(Firebird, CriaBaseComFalhaNaoDeixaArquivo) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("db/schema");
    QFile f(dir.filePath("db/schema/010_ruim.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("create table BOA (A integer);\ncreate tabel RUIM (A integer);\n");
    f.close();
    const QString arquivo = dir.filePath("RUIM.FDB");
    try {
        CriaBase(arquivo, false, dir.filePath("db"));
        ADD_FAILURE() << "sem erro";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("010_ruim.sql"))) << e.texto().toStdString();
    }
    EXPECT_FALSE(QFile::exists(arquivo));
}

// criaBanco leaves the new database connected. DDL reports 0 affected rows, and the single-row
// insert reports 1.
TEST(Firebird, CriaBancoDeixaConectado) {
    QTemporaryDir dir;
    Conexao con;
    ConfigConexao cfg = ConfigBancoTeste(dir.filePath("CRIADO.FDB"));
    con.criaBanco(cfg);
    EXPECT_TRUE(con.conectada());
    EXPECT_EQ(con.executa(QStringLiteral("create table X (A integer)")), 0);
    EXPECT_EQ(con.executa(QStringLiteral("insert into X values (1)")), 1);
}

}  // namespace
