#include "foundation/Ini.h"

#include <QFile>
#include <QFileInfo>

// Byte strings only: no wide-character build of the parser is needed.
// The parser is compiled here, so the core needs no extra library.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <string>

#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/GravacaoSegura.h"

// The suite's INI files are Windows-1252 bytes. SimpleIni in its non-UTF-8
// mode keeps values as raw bytes; we decode them ourselves. A file that starts
// with a UTF-8 signature is read and written as UTF-8 instead.
struct ArquivoIni::Impl {
    QString caminho;
    bool existe = false;
    bool utf16 = false;
    QString erroLeitura;
    CSimpleIniA ini{false, false, false};

    QByteArray codifica(const QString& texto) const {
        return ini.IsUnicode() ? texto.toUtf8() : ParaAnsi(texto);
    }
    QString decodifica(const char* bytes) const {
        return ini.IsUnicode() ? QString::fromUtf8(bytes) : DeAnsi(QByteArray(bytes));
    }
    // nullptr when the key is absent
    const char* valor(const QString& secao, const QString& chave) const {
        return ini.GetValue(codifica(secao).constData(), codifica(chave).constData(), nullptr);
    }
};

ArquivoIni::ArquivoIni(const QString& caminho) : d(std::make_unique<Impl>()) {
    d->caminho = caminho;
    d->ini.SetUnicode(false);
    d->ini.SetSpaces(false);  // "key=value", as Windows writes it
    QFile f(caminho);
    d->existe = f.exists();
    if (QFileInfo(caminho).isDir()) {
        d->erroLeitura = QStringLiteral("o caminho é uma pasta");
    } else if (f.open(QIODevice::ReadOnly)) {
        const QByteArray dados = f.readAll();
        // Byte strings only: a UTF-16 file would read as nothing at all.
        d->utf16 = dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF") || dados.left(512).contains('\0');
        if (!d->utf16) d->ini.LoadData(dados.constData(), size_t(dados.size()));
    } else if (d->existe) {
        d->erroLeitura = QStringLiteral("sem permissão de leitura");
    }
}

bool ArquivoIni::existe() const { return d->existe; }
const QString& ArquivoIni::erroLeitura() const { return d->erroLeitura; }
bool ArquivoIni::utf16() const { return d->utf16; }
bool ArquivoIni::temSecao(const QString& secao) const {
    return d->ini.GetSection(d->codifica(secao).constData()) != nullptr;
}

ArquivoIni::~ArquivoIni() = default;

QString ArquivoIni::le(const QString& secao, const QString& chave, const QString& padrao) const {
    const char* v = d->valor(secao, chave);
    if (!v) return padrao;
    QString texto = d->decodifica(v);
    // Windows drops one pair of enclosing double quotes.
    if (texto.size() >= 2 && texto.startsWith('"') && texto.endsWith('"')) texto = texto.mid(1, texto.size() - 2);
    return texto;
}

int ArquivoIni::leInteiro(const QString& secao, const QString& chave, int padrao) const {
    bool ok = false;
    const int n = le(secao, chave).trimmed().toInt(&ok);
    return ok ? n : padrao;
}

bool ArquivoIni::leLogico(const QString& secao, const QString& chave, bool padrao) const {
    const QString t = le(secao, chave).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return padrao;
}

void ArquivoIni::grava(const QString& secao, const QString& chave, const QString& valor) {
    d->ini.SetValue(d->codifica(secao).constData(), d->codifica(chave).constData(), d->codifica(valor).constData());
}

void ArquivoIni::gravaInteiro(const QString& secao, const QString& chave, int valor) {
    grava(secao, chave, QString::number(valor));
}

void ArquivoIni::gravaLogico(const QString& secao, const QString& chave, bool valor) {
    grava(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void ArquivoIni::salva() {
    std::string texto;
    if (d->ini.Save(texto, d->ini.IsUnicode()) < 0)
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo: ") + d->caminho);
    // The suite on Windows reads and writes these files with CR LF.
    QByteArray dados;
    dados.reserve(qsizetype(texto.size() + texto.size() / 16));
    for (char c : texto) {
        if (c == '\n') dados.append('\r');
        if (c != '\r') dados.append(c);
    }
    GravaArquivoSeguro(d->caminho, dados);
}

// ---------------------------------------------------------------------------

namespace {
const QString kSecaoParametros = QStringLiteral("ZOREZ");

// Connection settings the suite does not keep, with their defaults.
const QString kSecaoGerador = QStringLiteral("GERADORCSV");
const char* const kUsuarioPadrao = "KWTRDLB7";
const char* const kSenhaPadrao = "qzjw";
const char* const kCharsetPadrao = "WIN1252";
// Asked for on every connection; a database without such a role ignores it.
const char* const kPapel = "RoleName";
}  // namespace

QString ParametrosGerador::arquivo() {
    return LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), QStringLiteral("TCEMGPARAM.ini"));
}

ParametrosGerador ParametrosGerador::le() {
    const ParametrosGerador padrao;
    const ArquivoIni ini(arquivo());
    const QString& s = kSecaoParametros;
    ParametrosGerador p;
    p.municipio = ini.leInteiro(s, "MUNICIPIO", padrao.municipio);
    p.caminho = ini.le(s, "CAMINHO", padrao.caminho);
    p.entidade = ini.le(s, "ENTIDADE", padrao.entidade);
    p.mes = ini.leInteiro(s, "MES", padrao.mes);
    p.tipoDoc = ini.leInteiro(s, "TIPODOC", padrao.tipoDoc);
    p.tipoLrf = ini.leInteiro(s, "TIPOLRF", padrao.tipoLrf);
    p.chLicitacao = ini.leLogico(s, "CHLICITACAO", padrao.chLicitacao);
    return p;
}

void ParametrosGerador::grava() const {
    ArquivoIni ini(arquivo());
    const QString& s = kSecaoParametros;
    ini.gravaInteiro(s, "MUNICIPIO", municipio);
    ini.grava(s, "CAMINHO", caminho);
    ini.grava(s, "ENTIDADE", entidade);
    ini.gravaInteiro(s, "MES", mes);
    ini.gravaInteiro(s, "TIPODOC", tipoDoc);
    ini.gravaInteiro(s, "TIPOLRF", tipoLrf);
    ini.gravaLogico(s, "CHLICITACAO", chLicitacao);
    ini.salva();
}

Credenciais Credenciais::le() {
    const ArquivoIni ini(CaminhoTavoIni());
    Credenciais c;
    c.usuario = QString::fromLatin1(kUsuarioPadrao);
    c.senha = QString::fromLatin1(kSenhaPadrao);
    c.charset = QString::fromLatin1(kCharsetPadrao);
    // Empty: the connection layer uses the platform's client library.
    c.biblioteca = ini.le("TAVO", "DLL").trimmed();

    const auto sobrepoe = [&ini](QString& campo, const char* chave, const char* variavel) {
        const QString doIni = ini.le(kSecaoGerador, QString::fromLatin1(chave));
        if (!doIni.isEmpty()) campo = doIni;
        const QString doAmbiente = LeVariavelAmbiente(QString::fromLatin1(variavel));
        if (!doAmbiente.isEmpty()) campo = doAmbiente;
    };
    sobrepoe(c.usuario, "Usuario", "GERADORCSV_USUARIO");
    sobrepoe(c.senha, "Senha", "GERADORCSV_SENHA");
    sobrepoe(c.charset, "CharSet", "GERADORCSV_CHARSET");
    sobrepoe(c.biblioteca, "Biblioteca", "GERADORCSV_BIBLIOTECA");
    return c;
}

ConfigConexao Credenciais::conexao(const QString& banco) const {
    ConfigConexao c;
    c.banco = banco;
    c.usuario = usuario;
    c.senha = senha;
    c.role = QString::fromLatin1(kPapel);
    if (!charset.isEmpty()) c.charset = charset;
    c.biblioteca = biblioteca;
    return c;
}
