// Record loop and validation log: what every generator relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "MotorTeste.h"
#include "engine/Identificacao.h"
#include "engine/LogValidacao.h"

namespace {

// Remembers what the window would show.
class ObservadorGravador : public ObservadorGeracao {
public:
    // The counter text passed with each erroRegistrado call, in call order.
    QStringList contadores;
    QList<ResultadoArquivo> finalizados;
    // The files in pasta at the most recent registroFeito call; each call overwrites the list. If
    // pasta is left empty, QDir lists the current folder.
    QStringList arquivosNaPastaDuranteGravacao;
    QString pasta;
    void erroRegistrado(const EntradaLog&, const QString& contador) override { contadores << contador; }
    void arquivoFinalizado(const ResultadoArquivo& r) override { finalizados << r; }
    void registroFeito(int, int) override { arquivosNaPastaDuranteGravacao = QDir(pasta).entryList(QDir::Files); }
};

// GravaLinha puts a blank between semicolons that meet, so ';;;' becomes '; ; ;', while a leading
// or lone ';' stays. Each line ends in CRLF. The expected bytes show each accented character and
// the euro sign written as one byte, and a character with no single-byte form written as '?'.
TEST(GravaLinha, SemicolonsInARowGetABlankBetween) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)")));
    const QStringList entradas = {QStringLiteral("10;a;;b;"), QStringLiteral(";;;"), QStringLiteral(";x"),
                                  QStringLiteral("ÇÃO €;"), QStringLiteral("カ;")};
    for (const QString& e : entradas) m.g.GravaLinha(e);
    m.g.FinalizaArquivo();
    const QByteArray esperado = QByteArray("10;a; ;b;\r\n") + "; ; ;\r\n" + ";x\r\n" + "\xC7\xC3O \x80;\r\n" + "?;\r\n";
    EXPECT_EQ(LeArquivo(m.pastaSaida() + "PESSOA.CSV"), esperado);
    // Five lines were written, and LinhaAtual is 6, one past the last line written.
    EXPECT_EQ(m.g.LstArqs.last().linhas, 5);
    EXPECT_EQ(m.g.Contexto.LinhaAtual, 6);
}

TEST(RecordLoop, EmptyFilesAndTheClosingLine) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    // CADCLI is emptied so both queries below return no rows.
    m.instalacao.executa(QStringLiteral("DELETE FROM CADCLI"));

    // a file that stays empty
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.25 ANL - Empenhos Anulados no mês")));
    m.g.AbreConsulta(QStringLiteral("select * from cadcli"));
    // A file that gets no line stays empty, with 0 lines and the SemRegistros mark.
    m.g.FinalizaArquivo();
    // a file closed by "99;"
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.37 DDC - Dívida Consolidada")));
    m.g.AbreConsulta(QStringLiteral("select * from cadcli"));
    // GravaRegistro99 writes the closing line even with no records. The file then counts 1 line
    // but keeps the SemRegistros mark.
    m.g.GravaRegistro99();
    m.g.FinalizaArquivo();

    ASSERT_EQ(m.g.LstArqs.size(), 2);
    EXPECT_EQ(LeArquivo(m.pastaSaida() + "ANL.CSV"), QByteArray());
    EXPECT_EQ(m.g.LstArqs[0].linhas, 0);
    EXPECT_EQ(m.g.LstArqs[0].imagem, ResultadoArquivo::SemRegistros);
    EXPECT_EQ(LeArquivo(m.pastaSaida() + "DDC.CSV"), QByteArray("99;\r\n"));
    EXPECT_EQ(m.g.LstArqs[1].linhas, 1);
    EXPECT_EQ(m.g.LstArqs[1].imagem, ResultadoArquivo::SemRegistros);
    // The 5 bytes of '99;\r\n' show as '0,005 Kb': the size in thousands of bytes, with a decimal
    // comma and three decimals.
    EXPECT_EQ(m.g.LstArqs[1].tamanho, QStringLiteral("0,005 Kb"));
    EXPECT_EQ(m.g.LstArqs[1].data, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST(RecordLoop, ErrorsAreCountedPerEntryAndShownPerFile) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    ObservadorGravador obs;
    obs.pasta = m.pastaSaida();
    // The observer is set before any file is started, so every erroRegistrado and registroFeito
    // call reaches it.
    m.g.defineObservador(&obs);
    // One row in CADCLI, so the loop below runs once.
    m.instalacao.executa(QStringLiteral("INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2014')"));

    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão")));
    Tabela& q = m.g.AbreConsulta(QStringLiteral("select * from cadcli"));
    // Two errors are registered for the one record before its line is written, which gives two log
    // rows, both with REGISTRO 1.
    for (; !q.fim(); m.g.ProximoRegistro()) {
        m.g.RegistraErro(QStringLiteral("CAMPO A"), m.g.NaoInformado(), QStringLiteral("RESOLVER A"));
        m.g.RegistraErro(QStringLiteral("CAMPO B"), QStringLiteral("INVÁLIDO"), QStringLiteral("RESOLVER B"));
        m.g.GravaLinha(QStringLiteral("10;"));
    }
    // the file is written under a temporary name until it is finished
    EXPECT_FALSE(obs.arquivosNaPastaDuranteGravacao.contains(QStringLiteral("ORGAO.CSV")));
    m.g.FinalizaArquivo();

    const ResultadoArquivo& r = m.g.LstArqs.last();
    // The status counts the errors: two errors on a single record read '2 REGISTROS COM ERROS!'.
    EXPECT_EQ(r.status, QStringLiteral("2 REGISTROS COM ERROS!"));
    EXPECT_EQ(r.imagem, ResultadoArquivo::ComErros);
    // The counter text follows the running error total, singular at 1 and plural at 2.
    EXPECT_EQ(obs.contadores, (QStringList{QStringLiteral("1 Erro Encontrado."), QStringLiteral("2 Erros Encontrados.")}));
    // The file code is listed once, though two errors were logged against it.
    EXPECT_EQ(m.g.Contexto.ArquivosComLog, QStringList{QStringLiteral("ORGAO")});

    Tabela& log = m.g.Log.tabela();
    ASSERT_EQ(log.totalLinhas(), 2);
    // The first row is the first error registered. The field name goes into TIPOARQUIVO, and
    // NaoInformado gives the description 'NÃO INFORMADO.'.
    log.primeiro();
    EXPECT_EQ(log[QStringLiteral("STATUS")].texto(), QStringLiteral("ERRO"));
    EXPECT_EQ(log[QStringLiteral("ARQUIVO")].texto(), QStringLiteral("ORGAO"));
    EXPECT_EQ(log[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("CAMPO A"));
    EXPECT_EQ(log[QStringLiteral("DESCRICAO")].texto(), QStringLiteral("NÃO INFORMADO."));
    EXPECT_EQ(log[QStringLiteral("REGISTRO")].inteiro(), 1);
    EXPECT_EQ(log[QStringLiteral("DATA")].data(), QDate::currentDate());
}

TEST(RecordLoop, WarningsMarkTheFileWithoutCountingAsErrors) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão")));
    // The flag turns only the next RegistraErro into a warning and is cleared after it, as the
    // last check shows.
    m.g.Contexto.ProximaEhAdvertencia = true;
    m.g.RegistraErro(QStringLiteral("CAMPO"), QStringLiteral("P"), QStringLiteral("R"));
    m.g.GravaLinha(QStringLiteral("10;"));
    m.g.FinalizaArquivo();
    // A warning leaves ErrosRemessa at 0 but still gives the file the ComAdvertencia mark and
    // status.
    EXPECT_EQ(m.g.Contexto.ErrosRemessa, 0);
    EXPECT_EQ(m.g.LstArqs.last().status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(m.g.LstArqs.last().imagem, ResultadoArquivo::ComAdvertencia);
    EXPECT_FALSE(m.g.Contexto.ProximaEhAdvertencia);
}

TEST(RecordLoop, OnlyErrorsChangeTheErrorCounter) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    ObservadorGravador obs;
    m.g.defineObservador(&obs);
    ASSERT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão")));
    const struct {
        bool advertencia;
        const char* contador;
    } passos[] = {{true, "..."}, {false, "1 Erro Encontrado."}, {true, "1 Erro Encontrado."}, {false, "2 Erros Encontrados."}};
    QStringList esperados;
    for (const auto& p : passos) {
        m.g.Contexto.ProximaEhAdvertencia = p.advertencia;
        m.g.RegistraErro(QStringLiteral("CAMPO"), QStringLiteral("P"), QStringLiteral("R"));
        esperados << QString::fromUtf8(p.contador);
    }
    m.g.FinalizaArquivo();
    EXPECT_EQ(obs.contadores, esperados);
    // Two errors are counted but the log has four rows, because warnings are logged too.
    EXPECT_EQ(m.g.Contexto.ErrosRemessa, 2);
    EXPECT_EQ(m.g.Log.total(), 4);
}

TEST(RecordLoop, FilesAreChosenByTheirNumberInTheCheckList) {
    MotorTeste m;
    m.preparaContexto(TipoGeracao::Mensal);
    // not in the list: message, no file, no row
    EXPECT_FALSE(m.g.IniciaArquivo(QStringLiteral("4.99 XYZ - Inexistente")));
    EXPECT_EQ(m.mensagens.textos(), QStringList{QStringLiteral("Arquivo não Listado. Nome: XYZ (4.99)")});
    EXPECT_TRUE(m.g.LstArqs.isEmpty());
    // unchecked entry: quietly skipped
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE")});
    EXPECT_FALSE(m.g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão")));
    EXPECT_FALSE(QFileInfo::exists(m.pastaSaida() + "ORGAO.CSV"));
    // matched by number, whatever code the label carries
    EXPECT_TRUE(m.g.IniciaArquivo(QStringLiteral("4.01 - IDE - Identificação da Remessa")));
    EXPECT_EQ(m.g.Contexto.CodArquivo, QStringLiteral("IDE"));
    EXPECT_EQ(m.g.Contexto.RotuloArquivo, QStringLiteral("4.01 IDE - Identificação da Remessa"));
    m.g.FinalizaArquivo();
}

TEST(CheckLists, MarkAllAndVetoedEntries) {
    MotorTeste m;
    // Each call replaces the items: lists 0, 1 and 7 hold 14, 4 and 40 entries.
    m.g.Arquivos.CarregaListaArquivos(0);
    ASSERT_EQ(m.g.Arquivos.itens.size(), 14);
    // A label ending in ' (vetado)' marks a vetoed entry. MarcaTodos(true) leaves it unchecked and
    // disabled while the others are checked; MarcaTodos(false) clears every entry.
    m.g.Arquivos.itens[3].rotulo += QStringLiteral(" (vetado)");
    m.g.Arquivos.MarcaTodos(false);
    for (const ItemArquivo& i : m.g.Arquivos.itens) EXPECT_FALSE(i.marcado);
    m.g.Arquivos.MarcaTodos(true);
    EXPECT_FALSE(m.g.Arquivos.itens[3].marcado);
    EXPECT_FALSE(m.g.Arquivos.itens[3].habilitado);
    EXPECT_TRUE(m.g.Arquivos.itens[4].marcado);
    m.g.Arquivos.CarregaListaArquivos(1);
    EXPECT_EQ(m.g.Arquivos.itens.size(), 4);
    m.g.Arquivos.CarregaListaArquivos(7);
    EXPECT_EQ(m.g.Arquivos.itens.size(), 40);
}

// The filter text is compared exactly. A status clause ends with a space, a file clause has a
// space on each side, and the two are joined by ' and ', which puts two spaces before 'and'.
// 'Erros e Advertências' and an empty status add no status clause. A quote in the file name is
// doubled, so O'K becomes 'O''K'.
TEST(LogValidacao, FilterTextsOfTheLogTab) {
    struct Caso {
        QString status, arquivo, filtro;
    } casos[] = {
        {"Erros", "TODOS", "(STATUS = 'ERRO') "},
        {"Advertências", "TODOS", "(STATUS = 'ADVERTENCIA') "},
        {"Erros e Advertências", "TODOS", ""},
        {"", "TODOS", ""},
        {"Erros e Advertências", "LDO", " (ARQUIVO = 'LDO') "},
        {"Erros", "LDO", "(STATUS = 'ERRO')  and (ARQUIVO = 'LDO') "},
        {"", "O'K", " (ARQUIVO = 'O''K') "},
        // only "TODOS" leaves the file out
        {"Erros e Advertências", "", " (ARQUIVO = '') "},
        {"Erros", "", "(STATUS = 'ERRO')  and (ARQUIVO = '') "},
    };
    for (const Caso& c : casos) EXPECT_EQ(LogValidacao::TextoFiltro(c.status, c.arquivo), c.filtro) << c.status.toStdString();
}

TEST(LogValidacao, FiltersSortsAndSurvivesSaving) {
    QTemporaryDir dir;
    LogValidacao log;
    const QDateTime quando(QDate(2014, 3, 5), QTime(10, 20, 30));
    // Fields in order: STATUS, ARQUIVO, TIPOARQUIVO, REGISTRO, DESCRICAO, RESOLVER, followed by
    // the timestamp to record.
    log.acrescenta({"ERRO", "LDO", "NÚMERO DA LEI", 3, "NÃO INFORMADO.", "INFORMAR EM: MÓDULO PPA"}, quando);
    log.acrescenta({"ADVERTENCIA", "LDO", "DATA", 1, "P", "R"}, quando);
    log.acrescenta({"ERRO", "UOC", "DESCRIÇÃO", 2, "P", "R"}, quando);

    log.aplicaFiltro(QStringLiteral("Erros"), QStringLiteral("LDO"));
    // contaRegistros counts only the rows the current filter lets through: first the one LDO
    // error, then all three rows.
    EXPECT_EQ(log.tabela().contaRegistros(), 1);
    log.aplicaFiltro(QStringLiteral("Erros e Advertências"), QStringLiteral("TODOS"));
    EXPECT_EQ(log.tabela().contaRegistros(), 3);

    const QString arquivo = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    log.salva(arquivo);
    LogValidacao lido;
    lido.carrega(arquivo);
    Tabela& t = lido.tabela();
    ASSERT_EQ(t.totalLinhas(), 3);
    // The first sort on REGISTRO is ascending and puts REGISTRO 1 (DATA) first. A second sort on
    // the same column reverses it and puts REGISTRO 3 first.
    OrdenaGrid(t, QStringLiteral("REGISTRO"));
    t.primeiro();
    EXPECT_EQ(t[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("DATA"));
    OrdenaGrid(t, QStringLiteral("REGISTRO"));
    t.primeiro();
    EXPECT_EQ(t[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("NÚMERO DA LEI"));
    EXPECT_EQ(t[QStringLiteral("RESOLVER")].texto(), QStringLiteral("INFORMAR EM: MÓDULO PPA"));
    // The timestamp survives saving and loading: DATA comes back as a date and HORA as hh:mm:ss
    // text.
    EXPECT_EQ(t[QStringLiteral("DATA")].data(), QDate(2014, 3, 5));
    EXPECT_EQ(t[QStringLiteral("HORA")].texto(), QStringLiteral("10:20:30"));
}

TEST(RecordLoop, PlanYearsFollowTheLeapYears) {
    // Each year maps to the first year of its four-year plan, counted from 2014: 2017 gives 2014,
    // 2018 starts a new plan, 2021 gives 2018, and 2022 gives 2022.
    const int casos[][2] = {{2014, 2014}, {2015, 2014}, {2016, 2014}, {2017, 2014}, {2018, 2018}, {2021, 2018}, {2022, 2022}};
    for (const auto& c : casos) EXPECT_EQ(PrimeiroAnoPPA(c[0]), c[1]) << c[0];
}

}  // namespace
