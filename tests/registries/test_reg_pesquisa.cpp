// The registry searches with what a person may type: %, _ and \ find
// themselves, a text as long as its column or longer finds what it should
// without an error, and an error of the database is explained, never let
// out of the window's handler.
#include <stdexcept>

#include "../planning/OrcamentoTeste.h"
#include "registries/core/Cadastro.h"
#include "registries/core/ControladorExtra.h"
#include "registries/core/ControladorRelacao.h"
#include "registries/core/ControladorResponsavel.h"

namespace {

// A text as long as the column allows, found only whole.
QString longo(int largura) { return QStringLiteral("LONGO") + QString(largura - 5, QLatin1Char('X')); }

// What every search holds, whatever its table.
QStringList descricoes(int largura) {
    // The list has one plain word, one text for each of %, _ and \, one apostrophe, and one text
    // that fills the whole column. Each case below expects exactly the rows that contain its text
    // as written.
    return {QStringLiteral("INSS"),     QStringLiteral("RETENÇÃO 11% INSS"), QStringLiteral("CONTA_CORRENTE"),
            QStringLiteral("C:\\PASTA"), QStringLiteral("D'ÁGUA"),            longo(largura)};
}

// Every case runs against three searches. Extra types go through ControladorTipoExtra::Pesquisa
// into listaTipos. Responsibles go through the window's search button. The revenue catalogue is
// loaded from a file.
class PesquisaTeste : public GeracaoTeste {
protected:
    // One registry search: fills its table with the descriptions, then
    // answers the descriptions a typed text finds.
    struct Busca {
        // Passed to SCOPED_TRACE, so a failing expectation names the search it came from.
        const char* nome;
        // Used both to build the column-long description and as the limit the search box must
        // report.
        int largura;  // the column's, as the schema makes it
        std::function<void(const QStringList&)> preenche;
        std::function<QStringList(const QString&)> procura;
        std::function<int()> limite;  // the search box's limit
    };

    // Each lambda captures this, so every entry shares the fixture's tipos, listaTipos,
    // responsaveis and catalogo. A second call rebuilds the list, but those members stay shared.
    QList<Busca> buscas() {
        return {
            {"tipos de extra", 100,
             [this](const QStringList& d) {
                 // the breakdown's description is searched too
                 for (int i = 0; i < d.size(); ++i)
                     instalacao.executa(i % 2 ? QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, "
                                                               "DESCR_SUBTIPO, DESCR_DESDOBRA) VALUES (?, 5, ?, 0, 'DIVERSOS', ?)")
                                              : QStringLiteral("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, "
                                                               "DESCR_SUBTIPO) VALUES (?, 5, ?, 0, ?)"),
                                        {i + 1, i + 1, d[i]});
             },
             [this](const QString& texto) {
                 // Pesquisa refills listaTipos with the rows found, and the loop below reads them
                 // back from there.
                 tipos.Pesquisa(texto, listaTipos);
                 QStringList r;
                 for (listaTipos.primeiro(); !listaTipos.fim(); listaTipos.proximo()) {
                     // Odd rows store their description in DESCR_DESDOBRA under the subtype
                     // 'DIVERSOS'. Even rows store it in DESCR_SUBTIPO and leave DESCR_DESDOBRA
                     // null. Whichever one is set is reported: for i = 1, "RETENÇÃO 11% INSS"
                     // comes from DESCR_DESDOBRA.
                     const Campo desdobra = listaTipos[QStringLiteral("DESCR_DESDOBRA")];
                     r << (desdobra.nulo() ? listaTipos[QStringLiteral("DESCR_SUBTIPO")] : desdobra).texto();
                 }
                 return r;
             },
             [this] { return ControladorTipoExtra::LarguraPesquisa(listaTipos); }},
            {"responsáveis por nome", 60,
             [this](const QStringList& d) {
                 // All rows belong to company 1, with codes 1 to n.
                 for (int i = 0; i < d.size(); ++i)
                     instalacao.executa(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, TIPO_RELAT) "
                                                       "VALUES (1, ?, ?, 'GESTOR')"),
                                        {i + 1, d[i]});
                 // The window's list is read only after the rows exist, so the first search sees
                 // them.
                 responsaveis.FormShow();
             },
             [this](const QString& texto) {
                 // The search is driven the way the window drives it: choose the option, set the
                 // text, then press the button.
                 responsaveis.opcaoPesquisa = ControladorResponsavel::PorDescricao;
                 responsaveis.textoPesquisa = texto;
                 responsaveis.BitPesquisarClick();
                 QStringList r;
                 // The results are read from the window's own list, cdsLista.
                 Tabela& l = responsaveis.cdsLista;
                 for (l.primeiro(); !l.fim(); l.proximo()) r << l[QStringLiteral("NOME")].texto();
                 return r;
             },
             [this] { return responsaveis.LarguraPesquisa(); }},
            {"catálogo de receitas", 150,
             [this](const QStringList& d) {
                 QList<QPair<QString, QString>> linhas;
                 // The codes are numbered by i: i = 2 gives "1112.02.00". Each description becomes
                 // one catalogue line.
                 for (int i = 0; i < d.size(); ++i) linhas.append({QStringLiteral("1112.0%1.00").arg(i), d[i]});
                 GravaCatalogoReceitas(linhas);
                 // The catalogue is read again from folder TD after the lines are written, so the
                 // search sees these lines.
                 catalogo.carrega(ArquivoDaPasta(QStringLiteral("TD"), QStringLiteral("MG_Receita.xml")));
             },
             [this](const QString& texto) {
                 QStringList r;
                 // pesquisa answers line indexes, and each index is turned back into its
                 // description.
                 for (int l : catalogo.pesquisa(texto)) r << catalogo.descricao(l);
                 return r;
             },
             // the lookup's box, as the window makes it
             [] { return 150; }},
        };
    }

    // Both controllers share dm and mensagens, so an error from any search lands in
    // mensagens.registros, which each case expects to stay empty.
    ControladorTipoExtra tipos{dm, mensagens};
    Tabela listaTipos{QStringLiteral("CdsLocSubTipo")};
    ControladorResponsavel responsaveis{dm, mensagens};
    CatalogoTCE catalogo;
};

TEST_F(PesquisaTeste, TextosHostisAchamSoOQueContemOTexto) {
    // Company 1 is the company the responsible rows refer to.
    insere({"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"});
    for (const Busca& b : buscas()) {
        SCOPED_TRACE(b.nome);
        const int w = b.largura;
        b.preenche(descricoes(w));
        // The list is read before the limit is asked for. For responsibles, the limit follows the
        // column read with the list (see LimiteDaPesquisaSegueAColunaDoBanco).
        b.procura(QString());  // the window opens on the whole list
        EXPECT_EQ(b.limite(), w);
        // "I_SS" and "%INSS%" find nothing because _ and % match only themselves. "\\%" finds
        // nothing because no description has a backslash before a percent sign. The w+1 X's are
        // longer than the column, and longo(w) holds only w-5 X's. The 5000 A's must simply come
        // back empty without an error.
        const struct {
            QString texto;
            QStringList achados;
        } casos[] = {
            {QStringLiteral("%"), {QStringLiteral("RETENÇÃO 11% INSS")}},
            {QStringLiteral("_"), {QStringLiteral("CONTA_CORRENTE")}},
            {QStringLiteral("\\"), {QStringLiteral("C:\\PASTA")}},
            {QStringLiteral("11%"), {QStringLiteral("RETENÇÃO 11% INSS")}},
            {QStringLiteral("A_C"), {QStringLiteral("CONTA_CORRENTE")}},
            {QStringLiteral("I_SS"), {}},
            {QStringLiteral("%INSS%"), {}},
            {QStringLiteral("\\%"), {}},
            {QStringLiteral("'"), {QStringLiteral("D'ÁGUA")}},
            {QStringLiteral("INSS"), {QStringLiteral("INSS"), QStringLiteral("RETENÇÃO 11% INSS")}},
            {longo(w), {longo(w)}},
            {QString(w, QLatin1Char('%')), {}},
            {QString(w, QLatin1Char('_')), {}},
            {QString(w + 1, QLatin1Char('X')), {}},
            {QString(5000, QLatin1Char('A')), {}},
        };
        for (const auto& caso : casos) {
            // Only the first 20 characters and the length are traced, because some texts are
            // thousands of characters long.
            SCOPED_TRACE(caso.texto.left(20).toStdString() + " (" + std::to_string(caso.texto.size()) + ")");
            // Messages are cleared per case, so a failure is charged to the text that caused it.
            mensagens.registros.clear();
            QStringList achados = b.procura(caso.texto);
            // Both lists are sorted because the order of the results is not what is being checked.
            achados.sort();
            QStringList esperados = caso.achados;
            esperados.sort();
            EXPECT_EQ(achados, esperados);
            // Any message here means the search reported an error. The joined texts show which
            // one.
            EXPECT_TRUE(mensagens.registros.isEmpty()) << mensagens.textos().join('|').toStdString();
        }
    }
}

// The box's limit is the database's own column, not a number of ours.
TEST_F(PesquisaTeste, LimiteDaPesquisaSegueAColunaDoBanco) {
    // The column is widened from 60 to 80, so the limit can only come from the database.
    instalacao.conexao().executaScript(QStringLiteral("ALTER TABLE RESPONSAVEIS ALTER COLUMN NOME TYPE VARCHAR(80);\n"));
    instalacao.desconecta();
    const QString nome = longo(80);
    // This 80-character name would not fit the old 60-character column.
    instalacao.executa(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, ?)"), {nome});
    EXPECT_EQ(responsaveis.LarguraPesquisa(), 60);  // before the list is read: the schema's
    responsaveis.FormShow();
    // Once the list has been read, the limit follows the column as the database now has it.
    EXPECT_EQ(responsaveis.LarguraPesquisa(), 80);
    // The whole 80-character text must find its single row without a truncation error.
    responsaveis.textoPesquisa = nome;
    responsaveis.BitPesquisarClick();
    EXPECT_EQ(responsaveis.status, QStringLiteral(".: 1 Registros encontrados."));
    EXPECT_TRUE(mensagens.registros.isEmpty()) << mensagens.textos().join('|').toStdString();
}

// A list statement the database refuses is explained in the words the
// windows use for saving, and the window goes on.
TEST_F(PesquisaTeste, ErroDoBancoNaPesquisaDeResponsaveisPassaPelaTraducao) {
    insere({"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'ANA')"});
    responsaveis.FormShow();
    ASSERT_EQ(responsaveis.status, QStringLiteral(".: 1 Registros encontrados."));
    // Renaming NOME makes the list statement refer to a column that no longer exists.
    instalacao.conexao().executaScript(QStringLiteral("ALTER TABLE RESPONSAVEIS ALTER COLUMN NOME TO NOME_COMPLETO;\n"));
    instalacao.desconecta();
    responsaveis.textoPesquisa = QStringLiteral("ANA");
    responsaveis.BitPesquisarClick();
    // The failure produces exactly one message.
    ASSERT_EQ(mensagens.registros.size(), 1);
    EXPECT_EQ(mensagens.registros[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(mensagens.registros[0].texto.startsWith(
        QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\r")))
        << mensagens.registros[0].texto.toStdString();
    // After the refused statement, no transaction is left open on dm's connection.
    EXPECT_FALSE(dm.Conexao_.emTransacao());
}

// Protegido runs the action. If anything is thrown, it posts one error message and returns false.
// If nothing is thrown, it returns true and posts nothing.
TEST(Protegido, NenhumErroSaiENenhumFicaSemExplicacao) {
    MensageiroGravador mensagens;
    DM dm(mensagens);
    // This is the database's own wording. It is captured by reference in its case.
    const QString truncado = QStringLiteral("arithmetic exception, numeric overflow, or string truncation\nstring right truncation");
    // Database errors are translated by their content. A conversion error passes its own text
    // through. A library exception gets "Ocorreram Problemas..." followed by what(). Anything else
    // gets that heading alone.
    const struct {
        const char* caso;
        std::function<void()> acao;
        QString titulo, inicio;
    } casos[] = {
        {"chave estrangeira",
         [] { throw ErroBanco(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"")); },
         QStringLiteral("Erro"),
         QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
                        "A Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_X\"")},
        {"campo desconhecido", [] { throw ErroBanco(QStringLiteral("Dynamic SQL Error\nColumn unknown\nNOME")); }, QStringLiteral("Erro"),
         QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...")},
        {"texto truncado", [&] { throw ErroBanco(truncado); }, QStringLiteral("Erro"),
         QStringLiteral("Atenção!!! \r\rValor maior do que o campo do Banco de Dados comporta...\rA Operação será cancelada.")},
        {"conversão", [] { throw ErroConversao(QStringLiteral("\"12/13/2025\" não é uma data.")); }, QStringLiteral("Erro"),
         QStringLiteral("\"12/13/2025\" não é uma data.")},
        {"da biblioteca", [] { throw std::runtime_error("bad_alloc"); }, QStringLiteral("Erro"),
         QStringLiteral("Ocorreram Problemas...\rbad_alloc")},
        {"qualquer outro", [] { throw 42; }, QStringLiteral("Erro"), QStringLiteral("Ocorreram Problemas...")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.registros.clear();
        bool lancou = false;
        // lancou is set only if an exception leaves Protegido.
        try {
            EXPECT_FALSE(cadastro::Protegido(dm, mensagens, c.acao));
        } catch (...) {
            lancou = true;
        }
        EXPECT_FALSE(lancou);
        // Each failing action produces exactly one message.
        ASSERT_EQ(mensagens.registros.size(), 1);
        EXPECT_EQ(mensagens.registros[0].titulo, c.titulo);
        // Every case uses the error icon, not only the database ones.
        EXPECT_EQ(mensagens.registros[0].icone, Icone::Erro);
        EXPECT_TRUE(mensagens.registros[0].texto.startsWith(c.inicio)) << mensagens.registros[0].texto.toStdString();
    }
    mensagens.registros.clear();
    // On success, the action runs exactly once.
    int feitas = 0;
    EXPECT_TRUE(cadastro::Protegido(dm, mensagens, [&] { ++feitas; }));
    EXPECT_EQ(feitas, 1);
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

// PadraoContem wraps the text in % and puts a backslash before each %, _ and \. For example, "11%"
// becomes "%11\%%". Empty text gives "%%", which matches everything.
TEST(PadraoContem, CadaCaractereEspecialVaiEscapado) {
    const struct {
        const char* texto;
        const char* padrao;
    } casos[] = {
        {"", "%%"}, {"ANA", "%ANA%"}, {"11%", "%11\\%%"}, {"A_B", "%A\\_B%"}, {"C:\\X", "%C:\\\\X%"}, {"%_\\", "%\\%\\_\\\\%"},
        {"D'ÁGUA", "%D'ÁGUA%"},
    };
    for (const auto& c : casos) EXPECT_EQ(cadastro::PadraoContem(QString::fromUtf8(c.texto)), QString::fromUtf8(c.padrao)) << c.texto;
    // The cast width is 2 × 60 + 2 = 122. Each of the 60 characters may be doubled by its escape,
    // plus the two wrapping %. The ESCAPE clause names a single backslash.
    EXPECT_EQ(cadastro::ComparaContem(QStringLiteral("NOME"), 60), QStringLiteral("NOME LIKE CAST(? AS VARCHAR(122)) ESCAPE '\\'"));
}

}  // namespace
