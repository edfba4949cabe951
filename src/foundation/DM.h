#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

#include "foundation/Firebird.h"
#include "foundation/Mensagens.h"
#include "foundation/Tabela.h"

// The data module: the one connection to the accounting database and the
// datasets that more than one window or generator shares.
class DM {
public:
    explicit DM(Mensageiro& mensagens);
    ~DM();

    Mensageiro& mensagens() { return m_mensagens; }

    // Before-connect step (client library check, database name from path
    // code "B" + "TAVO" + Ano + ".FDB", credentials from Credenciais) and
    // connect. A missing client library shows the data module's message,
    // asks the program to end and raises ErroBiblioteca; a failed connect
    // raises ErroBanco.
    void Conecta();
    bool Conectada() const;
    // The database name the connection uses (built as above).
    QString NomeBanco() const;
    // Connection settings of the before-connect step (credentials included:
    // never print them).
    ConfigConexao Configuracao() const;

    // Fills a dataset from a statement (connecting first when needed);
    // the dataset is left open on its first row.
    void Abre(Tabela& tabela, const QString& sql, const QVariantList& parametros = {});
    // Executes here and fetches the rows on another thread while the table
    // is read (Conexao::consultaContinua).
    void AbreContinua(Tabela& tabela, const QString& sql, const QVariantList& parametros = {});
    // Runs one statement (connecting first when needed).
    int Executa(const QString& sql, const QVariantList& parametros = {});
    // Runs one statement; on error shows the saving-failed message.
    void GravaSQL(const QString& sql, const QVariantList& parametros = {});
    // Locked-database probe on a second, short-lived connection. Shows one
    // message; raises when the probe itself fails.
    void VerificaBloqueio(const QString& textoErro);
    // Reopens CdsCliente ("select * from cadcli").
    void AbreCliente();

    Conexao Conexao_;
    // The field separator of the formatter is Delimitador() (Funcoes.h).

    Tabela CdsAux{"CdsAux"};
    Tabela CdsAux1{"CdsAux1"};
    Tabela CdsAux2{"CdsAux2"};
    Tabela CdsAux3{"CdsAux3"};
    Tabela CdsAux4{"CdsAux4"};
    Tabela CdsAux5{"CdsAux5"};
    Tabela CdsAux6{"CdsAux6"};
    Tabela CdsAux8{"CdsAux8"};
    Tabela Cds_dsp{"Cds_dsp"};
    Tabela Cds_rec{"Cds_rec"};
    Tabela qrAtualiza{"qrAtualiza"};
    Tabela CdsCliente{"CdsCliente"};
    Tabela CdsEntidade{"CdsEntidade"};
    Tabela CdsResponsavel{"CdsResponsavel"};
    Tabela CdsNomesArquivos{"CdsNomesArquivos"};
    Tabela CdsLogErros{"CdsLogErros"};
    Tabela CDS_MTFIS{"CDS_MTFIS"};
    Tabela CDS_RFIS{"CDS_RFIS"};

private:
    Mensageiro& m_mensagens;
};
