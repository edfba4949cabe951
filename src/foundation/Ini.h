#pragma once
#include <QString>
#include <memory>

#include "foundation/Firebird.h"

// An INI file read as the suite writes it: raw values (backslashes kept),
// section and key names compared without regard to case. Writing keeps
// every other section and key of the file.
class ArquivoIni {
public:
    explicit ArquivoIni(const QString& caminho);  // a missing file reads as empty
    ~ArquivoIni();
    QString le(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    int leInteiro(const QString& secao, const QString& chave, int padrao) const;
    bool leLogico(const QString& secao, const QString& chave, bool padrao) const;
    void grava(const QString& secao, const QString& chave, const QString& valor);
    void gravaInteiro(const QString& secao, const QString& chave, int valor);
    void gravaLogico(const QString& secao, const QString& chave, bool valor);
    void salva();  // ErroArquivo when the file cannot be written

    bool existe() const;                        // the file was there
    const QString& erroLeitura() const;         // why it could not be read; empty when read
    bool utf16() const;                         // written in UTF-16, which this reader does not take
    bool temSecao(const QString& secao) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Remembered choices of the generator window (TCEMGPARAM.ini, section
// [ZOREZ], in the folder of path code "D").
struct ParametrosGerador {
    int municipio = -1;
    QString caminho;
    QString entidade;
    int mes = -1;
    int tipoDoc = 2;
    int tipoLrf = -1;
    bool chLicitacao = false;

    static QString arquivo();  // native path of TCEMGPARAM.ini
    static ParametrosGerador le();
    void grava() const;        // keys in the order above
};

// Connection settings that the suite does not keep: read from TAVO.INI
// section [GERADORCSV] (Usuario, Senha, CharSet, Biblioteca), overridden by
// the environment (GERADORCSV_USUARIO, GERADORCSV_SENHA, GERADORCSV_CHARSET,
// GERADORCSV_BIBLIOTECA). Defaults live here and nowhere else.
struct Credenciais {
    QString usuario;
    QString senha;
    QString charset;
    QString biblioteca;  // TAVO.INI [TAVO] DLL when [GERADORCSV] names none
    static Credenciais le();
    // Connection settings for a database with these credentials.
    ConfigConexao conexao(const QString& banco) const;
};
