// Lines built from fetched fields: money, integers and dates formatted from
// their typed values must give the bytes their text gives; lines encoded in
// one pass must give the bytes of the character mapping.
#include <gtest/gtest.h>

#include <QDate>

#include <limits>

#include "MotorTeste.h"
#include "engine/Layout.h"
#include "foundation/Ansi.h"
#include "foundation/Funcoes.h"

namespace {

struct Caso {
    TipoCampo coluna;
    int escala;
    QVariant armazenado;
    const char* tipo;
    int largura;
    const char* esperado;  // the field as the line shows it, separator included
};

// One column, one row holding the value.
Tabela tabelaCom(const Caso& c) {
    Tabela t;
    t.defineCampos({{QStringLiteral("V"), c.coluna, 0, c.escala}});
    t.acrescenta({c.armazenado});
    t.abre();
    return t;
}

class Separador : public ::testing::Test {
protected:
    void SetUp() override { Delimitador() = QStringLiteral(";"); }
};

using FormatacaoTipada = Separador;

TEST_F(FormatacaoTipada, SameBytesAsTheTextForEdgeValues) {
    const qint64 grande = Q_INT64_C(999999999999999);  // NUMERIC(15,2) at its top
    const Caso casos[] = {
        // money from NUMERIC(15,2)
        {TipoCampo::Decimal, 2, qint64(1250), "VL", 14, "12,50;"},
        {TipoCampo::Decimal, 2, qint64(5), "VL", 14, "0,05;"},
        {TipoCampo::Decimal, 2, qint64(-5), "VL", 14, "-0,05;"},
        {TipoCampo::Decimal, 2, qint64(0), "VL", 14, "0,00;"},
        {TipoCampo::Decimal, 2, qint64(-123456), "VL", 14, "-1234,56;"},
        {TipoCampo::Decimal, 2, grande, "VL", 18, "9999999999999,99;"},
        {TipoCampo::Decimal, 2, grande, "VL", 14, "9999999999999,00;"},  // cut at the width before it is read
        {TipoCampo::Decimal, 2, -grande, "VL", 17, "-9999999999999,99;"},
        {TipoCampo::Decimal, 2, -grande, "VL", 16, "-9999999999999,90;"},
        {TipoCampo::Decimal, 2, qint64(1250), "VL3", 14, "12,500;"},
        {TipoCampo::Decimal, 2, qint64(1250), "VL0", 14, "12,50;"},
        {TipoCampo::Decimal, 2, qint64(1250), "VLX", 14, "12,50;"},
        // more decimals than the field: rounded half away from zero
        {TipoCampo::Decimal, 4, qint64(12345), "VL", 14, "1,23;"},
        {TipoCampo::Decimal, 4, qint64(12350), "VL", 14, "1,24;"},
        {TipoCampo::Decimal, 4, qint64(-12350), "VL", 14, "-1,24;"},
        {TipoCampo::Decimal, 4, qint64(-49), "VL", 14, "0,00;"},
        {TipoCampo::Decimal, 4, qint64(-50), "VL", 14, "-0,01;"},
        {TipoCampo::Decimal, 3, qint64(995), "VL", 14, "1,00;"},
        {TipoCampo::Decimal, 3, qint64(-9995), "VL1", 14, "-10,0;"},
        {TipoCampo::Decimal, 6, qint64(1234565), "VL", 14, "1,23;"},  // twice rounded: left to the text
        {TipoCampo::Decimal, 2, QVariant(), "VL", 14, "0,00;"},
        {TipoCampo::Inteiro, 0, qint64(-7), "VL", 14, "-7,00;"},
        {TipoCampo::Inteiro, 0, qint64(123), "VL", 2, "12,00;"},
        // integers
        {TipoCampo::Inteiro, 0, qint64(42), "IN", 5, "00042;"},
        {TipoCampo::Inteiro, 0, qint64(-5), "IN", 3, "0-5;"},
        {TipoCampo::Inteiro, 0, qint64(-5), "IN", 2, "-5;"},
        {TipoCampo::Inteiro, 0, qint64(123456), "IN", 3, "123456;"},
        {TipoCampo::Inteiro, 0, qint64(0), "TF", 2, "00;"},
        {TipoCampo::Inteiro, 0, qint64(7), "TF", 0, "7;"},
        {TipoCampo::Inteiro, 0, QVariant(), "IN", 3, "000;"},
        {TipoCampo::Inteiro, 0, std::numeric_limits<qint64>::min(), "IN", 22, "00-9223372036854775808;"},
        {TipoCampo::Decimal, 2, qint64(1250), "IN", 6, "000125;"},
        // dates
        {TipoCampo::Data, 0, QDate(2025, 1, 6), "DS", 8, "06012025;"},
        {TipoCampo::Data, 0, QDate(2025, 12, 31), "DB", 10, "31/12/2025;"},
        {TipoCampo::Data, 0, QDate(2024, 2, 29), "DTR", 10, "2024-02-29;"},
        {TipoCampo::Data, 0, QDate(999, 3, 4), "DS", 8, "04030999;"},
        {TipoCampo::Data, 0, QDate(1, 1, 1), "DB", 10, "01/01/0001;"},
        {TipoCampo::Data, 0, QVariant(), "DS", 8, ";"},
        // other kinds keep their text
        {TipoCampo::Texto, 0, QStringLiteral("12,5"), "VL", 14, "12,50;"},
        {TipoCampo::Real, 0, 2.675, "VL", 14, "2,68;"},
        {TipoCampo::Texto, 0, QStringLiteral("06/01/2025"), "DS", 8, "06012025;"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 largura %3").arg(QString::fromLatin1(c.tipo), c.armazenado.toString()).arg(c.largura).toStdString());
        const Tabela t = tabelaCom(c);
        const Registro layout = {{"v", c.tipo, c.largura}};
        const QString tipado = MontaLinha(layout, {t[Coluna{0}]});
        const QString texto = MontaLinha(layout, QStringList{t[Coluna{0}].texto()});
        EXPECT_EQ(tipado, texto);
        EXPECT_EQ(tipado, QString::fromUtf8(c.esperado));
    }
}

TEST_F(FormatacaoTipada, ATimestampInADateFieldFailsAsItsTextDoes) {
    Tabela t;
    t.defineCampos({{QStringLiteral("V"), TipoCampo::DataHora}});
    t.acrescenta({QDateTime(QDate(2025, 1, 6), QTime(10, 0))});
    t.abre();
    const Registro layout = {{"v", "DS", 8}};
    EXPECT_THROW(MontaLinha(layout, {t[Coluna{0}]}), ErroConversao);
    EXPECT_THROW(MontaLinha(layout, QStringList{t[Coluna{0}].texto()}), ErroConversao);
}

TEST_F(FormatacaoTipada, TextsAndFieldsMixInOneLine) {
    Tabela t;
    t.defineCampos({{QStringLiteral("ID"), TipoCampo::Inteiro},
                    {QStringLiteral("VALOR"), TipoCampo::Decimal, 0, 2},
                    {QStringLiteral("DATA"), TipoCampo::Data}});
    t.acrescenta({qint64(17), qint64(-250), QDate(2025, 1, 31)});
    t.abre();
    const Coluna id = t.coluna(QStringLiteral("id")), valor = t.coluna(QStringLiteral("VALOR")),
                 data = t.coluna(QStringLiteral("Data"));
    const Registro layout = {{"tipoRegistro", "TF", 2}, {"id", "IN", 5}, {"nome", "ST", 10},
                             {"valor", "VL", 14}, {"data", "DS", 8}};
    EXPECT_EQ(MontaLinha(layout, {QStringLiteral("10"), t[id], QStringLiteral("AÇÃO; X"), t[valor], t[data]}),
              QStringLiteral("10;00017;AÇÃO X;-2,50;31012025;"));
    EXPECT_THROW(t.coluna(QStringLiteral("NOME")), ErroBanco);
    EXPECT_THROW(MontaLinha(layout, {t[id]}), Erro);
}

// The one-pass line encoding against the character mapping, over every
// UTF-16 unit and around the separators.
TEST(LinhaAnsi, SameBytesAsTheMappingWithABlankBetweenSeparators) {
    QString todos;
    for (int c = 1; c < 0x10000; ++c)
        if (c != ';' && !QChar::isSurrogate(char16_t(c))) todos += QChar(char16_t(c));
    QByteArray linha;
    AcrescentaLinhaAnsi(linha, todos);
    EXPECT_EQ(linha, ParaAnsi(todos));

    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral(";;;"), "; ; ;"},
        {QStringLiteral(";a;;"), ";a; ;"},
        {QStringLiteral("ÇÃO €;;"), "\xC7\xC3O \x80; ;"},
        {QString::fromUtf8("😀;;x"), "?; ;x"},                         // a pair: one substitute
        {QString(QChar(0xD800)) + QStringLiteral(";"), "?;"},          // a lone half
        {QString(QChar(0x81)) + QChar(0x80), "\x81?"},                  // undefined byte kept; C1 with a glyph elsewhere
    };
    for (const auto& c : casos) {
        QByteArray b("x");
        AcrescentaLinhaAnsi(b, c.texto);
        EXPECT_EQ(b, QByteArray("x") + c.bytes) << c.texto.toStdString();
    }

    // long lines, the empty fields and the accented letters at every place
    // of a block of characters
    const QString trecho = QStringLiteral("10;FORNECEDOR;;AÇÃO;1234,56;;;X€Y;abcdefghijklmnop;;");
    for (int deslocamento = 0; deslocamento < 20; ++deslocamento) {
        const QString texto = QString(deslocamento, QLatin1Char('a')) + trecho + trecho.left(deslocamento);
        QString comBrancos = texto;
        while (comBrancos.contains(QStringLiteral(";;"))) comBrancos.replace(QStringLiteral(";;"), QStringLiteral("; ;"));
        QByteArray b;
        AcrescentaLinhaAnsi(b, texto);
        EXPECT_EQ(b, ParaAnsi(comBrancos)) << deslocamento;
    }
}

// The line count of a file comes from what was written, counted as the
// file would be read back.
TEST(LinhasGravadas, CountedAsTheWrittenFileReadsBack) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)")));
    m.g.GravaLinha(QStringLiteral("10;a\nb;"));
    m.g.GravaLinha(QStringLiteral("10;c;"));
    m.g.FinalizaArquivo();
    EXPECT_EQ(m.g.LstArqs.last().linhas, 3);
    EXPECT_EQ(m.g.LstArqs.last().linhas, Gerador::ContaLinhas(m.pastaSaida() + "PESSOA.CSV"));

    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)")));
    m.g.FinalizaArquivo();
    EXPECT_EQ(m.g.LstArqs.last().linhas, 0);
}

}  // namespace
