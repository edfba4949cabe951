#pragma once
#include <QString>
#include <memory>

#include "foundation/Firebird.h"

// An INI file read as the suite writes it: raw values (backslashes kept),
// section and key names compared without regard to case; a repeated
// section continues the first, and of a repeated key the first counts (a
// new key goes into the first section of its name). Writing changes only
// the lines of the keys written (or adds them): every other line, comments,
// blank lines and order included, stays byte for byte.
class ArquivoIni {
public:
    explicit ArquivoIni(const QString& caminho);  // a missing file reads as empty
    ~ArquivoIni();
    QString le(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    int leInteiro(const QString& secao, const QString& chave, int padrao) const;
    bool leLogico(const QString& secao, const QString& chave, bool padrao) const;
    bool temChave(const QString& secao, const QString& chave) const;
    void grava(const QString& secao, const QString& chave, const QString& valor);
    void gravaInteiro(const QString& secao, const QString& chave, int valor);
    void gravaLogico(const QString& secao, const QString& chave, bool valor);
    // ErroArquivo when the file cannot be written, and without touching it
    // when it was not read whole (see lidoPorInteiro): saving would lose
    // what it holds.
    void salva();

    const QString& caminho() const;
    bool existe() const;                        // the file was there
    const QString& erroLeitura() const;         // why it could not be opened; empty when it was
    bool utf16() const;                         // written in UTF-16, which this reader does not take
    qsizetype posicaoNulo() const;              // 1-based offset of a NUL byte (damage); 0 when none
    // Read whole: missing, or opened and neither UTF-16 nor damaged. A file
    // that is not reads as empty and is never saved over.
    bool lidoPorInteiro() const;
    // Why it was not read whole, to follow the file's name in a message
    // ("está gravado em UTF-16; ..."); empty when it was.
    QString motivoLeitura() const;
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
    // Keys in the order above; ErroArquivo when the file cannot be saved
    // (or is not saved over: see ArquivoIni::salva).
    void grava() const;
    void grava(const QString& arquivo) const;  // the file arquivo() names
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

// Most unsent copies of a month (or year) the remittance history keeps
// per municipality and entity: TAVO.INI [GERADORCSV] CopiasHistorico,
// 20 when absent or below 1.
int LimiteCopiasHistorico();
