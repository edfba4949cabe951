/*
 * Exercises the DM data module against a test installation. Each case builds an InstalacaoTeste
 * for a given year, then changes its TAVO.INI keys with gravaIni or its database with executa. It
 * then drives a DM whose user messages land in a MensageiroGravador, so they can be counted and
 * compared. The cases cover how the database name comes from the INI and how connection failures
 * are reported: ErroBanco or ErroBiblioteca, with or without a message and a shutdown request.
 * They also cover the lock probe, GravaSQL's failure message and the preset shape of the shared
 * record sets.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BaseTeste.h"
#include "foundation/DM.h"

namespace {

// Sets an environment variable for the life of the object.
class VariavelTemporaria {
public:
    // The old value is captured before qputenv overwrites it, so the destructor can put back
    // exactly what was there. Only the pointer is kept in m_nome, so the name passed in must
    // outlive the object; string literals do.
    VariavelTemporaria(const char* nome, const QByteArray& valor) : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)) {
        if (m_tinha) m_antigo = qgetenv(nome);
        qputenv(nome, valor);
    }
    // A variable that was not set before is removed rather than set to empty, so a variable that
    // was unset and one set to an empty value stay distinct after the test.
    ~VariavelTemporaria() {
        if (m_tinha)
            qputenv(m_nome, m_antigo);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    // Decides in the destructor between restoring m_antigo and unsetting the variable.
    bool m_tinha;
    QByteArray m_antigo;
};

// Fixed start of the lock warning. VerificaBloqueio's test appends the locking user, that user's
// message and the original error to it. Lines are broken with \r.
const QString kTextoBloqueio = QStringLiteral(
    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
    "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ");

// Members are built in declaration order: the installation for year 2024 exists before dm, and
// mensagens is built before dm, which is handed it in its constructor.
class DMTeste : public ::testing::Test {
protected:
    InstalacaoTeste instalacao{2024};
    MensageiroGravador mensagens;
    DM dm{mensagens};
};

// Each case starts from a fresh 2031 installation and writes only its listed [TAVO] keys.
// NomeBanco() and Configuracao().banco must both equal the expected text. With no keys changed it
// is pasta() followed by ARQ2031/TAVO2031.FDB. Clearing Ano drops the year from both the folder
// and file names. Servidor adds a "server:" prefix and keeps the configured path. Without
// SO_Servidor LINUX, the rest uses backslashes.
TEST(DMNomeBanco, DoTavoIni) {
    struct Caso {
        const char* nome;
        QList<std::pair<QString, QString>> chaves;  // [TAVO] keys changed
        QString esperado;                          // "{P}" stands for the installation folder
    };
    const Caso casos[] = {
        {"local", {}, QStringLiteral("{P}ARQ2031/TAVO2031.FDB")},
        {"sem ano", {{"Ano", ""}}, QStringLiteral("{P}ARQ/TAVO.FDB")},
        // relative to TAVO.INI's folder, not to the current one
        {"base relativa", {{"Caminho_Base_Dados", "dados\\"}}, QStringLiteral("{P}dados/ARQ2031/TAVO2031.FDB")},
        {"servidor linux",
         {{"Servidor", "srvbanco"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/dados/TAVO_8/"}},
         QStringLiteral("srvbanco:/dados/TAVO_8/ARQ2031/TAVO2031.FDB")},
        {"servidor windows",
         {{"Servidor", "10.0.0.5"}, {"Caminho_Base_Dados", "C:\\TAVO_8\\"}},
         QStringLiteral("10.0.0.5:C:\\TAVO_8\\ARQ2031\\TAVO2031.FDB")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new installation and DM per case keep keys written by one case from reaching the next.
        InstalacaoTeste inst(2031);
        for (const auto& [chave, valor] : c.chaves) inst.gravaIni(QStringLiteral("TAVO"), chave, valor);
        MensageiroGravador m;
        DM dm(m);
        QString esperado = c.esperado;
        // The installation folder is only known at run time, so it is pasted in place of the
        // marker.
        esperado.replace(QStringLiteral("{P}"), inst.pasta());
        EXPECT_EQ(dm.NomeBanco(), esperado);
        EXPECT_EQ(dm.Configuracao().banco, esperado);
    }
}

// A failed connection on a bad year says which key of which file is at
// fault, after the server's text (which names the path tried); a year that
// is a year adds nothing.
TEST(DMConecta, FalhaComAnoInvalidoNomeiaAChaveDoTavoIni) {
    struct Caso {
        const char* nome;
        QString ano;
        QString problema;  // empty: nothing added
    };
    // "1999" is a well-formed year whose database file is absent: the failure must come only from
    // the server, with no hint about TAVO.INI.
    const Caso casos[] = {
        {"vazio", "", QStringLiteral("está vazia")},
        {"letras", "abc", QStringLiteral("tem o valor \"abc\", que não é um ano")},
        {"ano sem base", "1999", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste inst(2031);
        inst.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Ano"), c.ano);
        MensageiroGravador m;
        DM dm(m);
        // Conecta must throw ErroBanco here. Either a connection or ErroBiblioteca counts as a
        // failure of the case.
        try {
            dm.Conecta();
            ADD_FAILURE() << "conectou";
        } catch (const ErroBiblioteca&) {
            ADD_FAILURE() << "biblioteca";
        } catch (const ErroBanco& e) {
            // The server's text names the path it tried, which must match NomeBanco().
            EXPECT_TRUE(e.texto().contains(dm.NomeBanco())) << e.texto().toStdString();
            if (c.problema.isEmpty()) {
                EXPECT_FALSE(e.texto().contains(QStringLiteral("TAVO.INI"))) << e.texto().toStdString();
            } else {
                // The expected tail names the INI file with native separators and ends with the
                // hint to give a four-digit year.
                const QString fim = QStringLiteral("\r\rA chave \"Ano\" da seção [TAVO] de TAVO.INI (") +
                                    QDir::toNativeSeparators(inst.arquivoIni()) + QStringLiteral(") ") + c.problema +
                                    QStringLiteral("; informe o ano do exercício com quatro dígitos.");
                EXPECT_TRUE(e.texto().endsWith(fim)) << e.texto().toStdString();
                // Counting the phrase ensures the explanation is added once, not once per attempt.
                EXPECT_EQ(e.texto().count(QStringLiteral("A chave \"Ano\"")), 1);  // one file, told once
            }
        }
        EXPECT_FALSE(dm.Conectada());
        // Database errors reach the caller only: no message is recorded for the user.
        EXPECT_TRUE(m.registros.isEmpty());
    }
}

// The row is written through the installation's own connection, which is then dropped before DM
// connects. AbreCliente must load it into CdsCliente with text and integer fields intact.
TEST_F(DMTeste, ConectaEAbreCliente) {
    instalacao.executa(QStringLiteral("insert into CADCLI (CODIGO, MEXER, CLNT1, HABITANTES) values (1, ?, ?, ?)"),
                       {QStringLiteral("2024"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"), 12345});
    instalacao.desconecta();

    EXPECT_FALSE(dm.Conectada());
    dm.Conecta();
    EXPECT_TRUE(dm.Conectada());
    dm.AbreCliente();
    ASSERT_EQ(dm.CdsCliente.contaRegistros(), 1);
    EXPECT_EQ(dm.CdsCliente["MEXER"].texto(), QStringLiteral("2024"));
    EXPECT_EQ(dm.CdsCliente["CLNT1"].texto(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(dm.CdsCliente["HABITANTES"].inteiro(), 12345);
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

// The connection asks for the role "RoleName": a database that grants such
// a role gets it, any other ignores it.
TEST_F(DMTeste, ConectaComOPapelRoleName) {
    const QString sql = QStringLiteral("SELECT CURRENT_ROLE AS PAPEL FROM RDB$DATABASE");
    // Abre connects on its own. With no role granted, Firebird reports CURRENT_ROLE as NONE.
    dm.Abre(dm.CdsAux, sql);
    EXPECT_EQ(dm.CdsAux["PAPEL"].texto().trimmed(), QStringLiteral("NONE"));

    instalacao.executa(QStringLiteral("CREATE ROLE ROLENAME"));
    instalacao.executa(QStringLiteral("GRANT ROLENAME TO ") + instalacao.config().usuario);
    // A second DM opens a new connection after the grant, so the requested role now takes effect.
    instalacao.desconecta();
    DM outro(mensagens);
    outro.Abre(outro.CdsAux, sql);
    EXPECT_EQ(outro.CdsAux["PAPEL"].texto().trimmed(), QStringLiteral("ROLENAME"));
    EXPECT_TRUE(mensagens.registros.isEmpty());
}

TEST_F(DMTeste, AbreEExecutaConectamQuandoPreciso) {
    // Executa connects implicitly and must report 1 for the one inserted row.
    EXPECT_EQ(dm.Executa(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO) values (?, ?, ?)"),
                         {1, QStringLiteral("PREFEITURA"), 1}),
              1);
    EXPECT_TRUE(dm.Conectada());
    DM outro(mensagens);
    // A separate DM with its own connection must see the row, so the insert was committed. Abre
    // also keeps the statement text in comando.
    outro.Abre(outro.CdsAux, QStringLiteral("select EMPRESA, NOME from TABEMPRESA where TIPO = ?"), {1});
    EXPECT_TRUE(outro.Conectada());
    ASSERT_EQ(outro.CdsAux.contaRegistros(), 1);
    EXPECT_EQ(outro.CdsAux["NOME"].texto(), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(outro.CdsAux.comando, QStringLiteral("select EMPRESA, NOME from TABEMPRESA where TIPO = ?"));
}

TEST_F(DMTeste, BibliotecaAusentePedeEncerramento) {
    const QString falsa = QStringLiteral("/nao/existe/libcliente-falso.so.2");
    // Pointing the library variable at a path that does not exist makes loading the client library
    // fail. The guard restores the variable when the test ends.
    VariavelTemporaria var("GERADORCSV_BIBLIOTECA", falsa.toUtf8());

    EXPECT_THROW(dm.Conecta(), ErroBiblioteca);
    EXPECT_FALSE(dm.Conectada());
    // Unlike database errors, a missing library both records an error message quoting the path and
    // requests shutdown.
    EXPECT_TRUE(mensagens.encerramentoPedido());
    ASSERT_EQ(mensagens.registros.size(), 1);
    const auto& r = mensagens.registros.first();
    EXPECT_EQ(r.titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(r.icone, Icone::Erro);
    EXPECT_EQ(r.texto,
              QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                             "(/nao/existe/libcliente-falso.so.2) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
                             "utilizando o atualizador automático e marque a opção \"Biblioteca para Conexão Nova\" "
                             ".\r\rO Sistema será finalizado."));

    // Every connect attempt shows it again, also the implicit one.
    EXPECT_THROW(dm.AbreCliente(), ErroBiblioteca);
    // AbreCliente's implicit connect fails the same way and adds a second message.
    EXPECT_EQ(mensagens.registros.size(), 2);
}

TEST_F(DMTeste, BancoAusenteEErroDeBancoSemMensagem) {
    // No TAVO1999.FDB exists, so the server rejects the connection.
    instalacao.gravaIni(QStringLiteral("TAVO"), QStringLiteral("Ano"), QStringLiteral("1999"));
    try {
        dm.Conecta();
        ADD_FAILURE() << "conectou";
    } catch (const ErroBiblioteca&) {
        ADD_FAILURE() << "erro de biblioteca";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("TAVO1999.FDB"))) << e.texto().toStdString();
    }
    EXPECT_FALSE(dm.Conectada());
    // Neither a message nor a shutdown request is produced: the error is left entirely to the
    // caller.
    EXPECT_TRUE(mensagens.registros.isEmpty());
    EXPECT_FALSE(mensagens.encerramentoPedido());
}

TEST_F(DMTeste, VerificaBloqueio) {
    struct Caso {
        const char* nome;
        QVariant bloqbanco;
        bool bloqueado;
    };
    // Only an upper-case "S" in BLOQBANCO counts as locked. Lower-case "s", "N" and null must show
    // the original error unchanged.
    const Caso casos[] = {
        {"S", QStringLiteral("S"), true},
        {"s minusculo", QStringLiteral("s"), false},
        {"N", QStringLiteral("N"), false},
        {"nulo", QVariant(), false},
    };
    const QString erro = QStringLiteral("lock conflict on no wait transaction\nobject in use");
    instalacao.executa(QStringLiteral("insert into CADCLI (CODIGO, BLOQNOME, BLOQMSG) values (1, ?, ?)"),
                       {QStringLiteral("JOSÉ"), QStringLiteral("Fechamento do mês")});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        instalacao.executa(QStringLiteral("update CADCLI set BLOQBANCO = ?"), {c.bloqbanco});
        // Cleared each round so every VerificaBloqueio call is checked to add exactly one message.
        mensagens.registros.clear();
        dm.VerificaBloqueio(erro);
        ASSERT_EQ(mensagens.registros.size(), 1);
        const auto& r = mensagens.registros.first();
        EXPECT_EQ(r.titulo, QStringLiteral("Erro"));
        EXPECT_EQ(r.icone, Icone::Erro);
        // For "S": kTextoBloqueio + "JOSÉ\rMensagem do usuário: Fechamento do mês\r\rErro:" + the
        // original error text.
        const QString esperado = c.bloqueado ? kTextoBloqueio + QStringLiteral("JOSÉ\rMensagem do usuário: "
                                                                               "Fechamento do mês\r\rErro:") +
                                                   erro
                                             : erro;
        EXPECT_EQ(r.texto, esperado);
    }
    // The probe has its own connection: the data module stays as it was.
    EXPECT_FALSE(dm.Conectada());
}

TEST_F(DMTeste, VerificaBloqueioSemCadcliRepassaAFalha) {
    // Without CADCLI the probe's query fails.
    instalacao.executa(QStringLiteral("drop table CADCLI"));
    instalacao.desconecta();
    // That failure is rethrown as ErroBanco and nothing is shown to the user.
    EXPECT_THROW(dm.VerificaBloqueio(QStringLiteral("qualquer")), ErroBanco);
    EXPECT_TRUE(mensagens.registros.isEmpty());
    // The failed probe left nothing attached: the file can be replaced.
    EXPECT_TRUE(QFile::remove(instalacao.arquivoBanco()));
}

TEST_F(DMTeste, GravaSQL) {
    instalacao.executa(QStringLiteral("insert into PARAMCOPRAS (ID, AGRUPACAO) values (1, 'N')"));
    // A successful write passes its parameters in order and records no message.
    dm.GravaSQL(QStringLiteral("update PARAMCOPRAS set AGRUPACAO = ? where ID = ?"), {QStringLiteral("S"), 1});
    EXPECT_TRUE(mensagens.registros.isEmpty());
    Tabela t;
    instalacao.consulta(QStringLiteral("select AGRUPACAO from PARAMCOPRAS"), t);
    EXPECT_EQ(t["AGRUPACAO"].texto(), QStringLiteral("S"));

    // Inserting ID 1 again and writing a missing table must both fail inside GravaSQL. Neither
    // throws: each leaves one "Atenção" message asking to try again.
    for (const char* sql : {"insert into PARAMCOPRAS (ID) values (1)", "update TABELA_QUE_NAO_HA set X = 1"}) {
        SCOPED_TRACE(sql);
        mensagens.registros.clear();
        EXPECT_NO_THROW(dm.GravaSQL(QString::fromLatin1(sql)));
        ASSERT_EQ(mensagens.registros.size(), 1);
        EXPECT_EQ(mensagens.registros.first().titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(mensagens.registros.first().texto,
                  QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"));
        EXPECT_EQ(mensagens.registros.first().icone, Icone::Erro);
    }
}

TEST_F(DMTeste, ConjuntosCompartilhados) {
    // The work tables are ready to be filled without a query.
    EXPECT_EQ(dm.CdsLogErros.campos().size(), 8);
    EXPECT_EQ(dm.CdsLogErros.campos()[dm.CdsLogErros.indiceCampo("DESCRICAO")].largura, 5000);
    EXPECT_EQ(dm.CdsLogErros.campos()[dm.CdsLogErros.indiceCampo("HORA")].tipo, TipoCampo::Hora);
    EXPECT_EQ(dm.CDS_MTFIS.campos()[dm.CDS_MTFIS.indiceCampo("ESP")].tipo, TipoCampo::TextoFixo);
    // CdsAux2 filters ignoring case; CdsAux4 does not.
    EXPECT_TRUE(dm.CdsAux2.filtroSemCaixa);
    EXPECT_FALSE(dm.CdsAux4.filtroSemCaixa);

    // The design-time statement of CdsAux2 runs as it stands.
    instalacao.executa(QStringLiteral("insert into TABMUNICIPIO (CODIGO, NOME, UF, COCEP) values (1, 'BETIM', 'MG', "
                                      "'32600-000')"));
    // This second town has no COCEP.
    instalacao.executa(QStringLiteral("insert into TABMUNICIPIO (CODIGO, NOME, UF) values (2, 'SEM CEP', 'MG')"));
    dm.Abre(dm.CdsAux2, dm.CdsAux2.comando);
    // One record out of two shows that CdsAux2's stored statement leaves out the town without
    // COCEP.
    ASSERT_EQ(dm.CdsAux2.contaRegistros(), 1);
    EXPECT_EQ(dm.CdsAux2["NOME"].texto(), QStringLiteral("BETIM"));
}

}  // namespace
