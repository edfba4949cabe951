#include "foundation/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/Ansi.h"
#include "foundation/Caminhos.h"
#include "foundation/GravacaoSegura.h"

namespace {

const char kAssinaturaUtf8[] = "\xEF\xBB\xBF";

// UTF-16 by its signature, or by the pattern of ASCII text in it (every
// other byte zero) near the start. A stray NUL in an ANSI file is neither.
bool pareceUtf16(const QByteArray& dados) {
    if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF")) return true;
    const qsizetype unidades = qMin<qsizetype>(dados.size(), 512) / 2;
    if (unidades < 2) return false;
    qsizetype baixo = 0, alto = 0;
    for (qsizetype i = 0; i < unidades; ++i) {
        const char a = dados.at(2 * i), b = dados.at(2 * i + 1);
        if (a != 0 && b == 0) ++baixo;
        else if (a == 0 && b != 0) ++alto;
    }
    // a few characters beyond Latin-1 break the pattern, not the verdict
    return baixo * 10 >= unidades * 9 || alto * 10 >= unidades * 9;
}

bool ehComentario(const QByteArray& aparado) { return aparado.startsWith(';') || aparado.startsWith('#'); }

}  // namespace

// The file is kept as its lines, each with its own line ending, so that a
// save rewrites nothing but the keys written. Text is Windows-1252; a file
// that starts with a UTF-8 signature is read and written as UTF-8.
struct ArquivoIni::Impl {
    struct Linha {
        QByteArray texto;
        QByteArray fim;  // "\r\n", "\n", "\r" or empty on a last line without one
    };
    QString caminho;
    bool existe = false;
    bool utf16 = false;
    qsizetype nulo = 0;
    int linhaNulo = 0;
    QString erroLeitura;
    bool utf8 = false;
    QList<Linha> linhas;

    bool inteiro() const { return erroLeitura.isEmpty() && !utf16 && nulo == 0; }

    QByteArray codifica(const QString& texto) const { return utf8 ? texto.toUtf8() : ParaAnsi(texto); }
    QString decodifica(const QByteArray& bytes) const { return utf8 ? QString::fromUtf8(bytes) : DeAnsi(bytes); }

    void divide(const QByteArray& dados) {
        qsizetype inicio = 0;
        const qsizetype n = dados.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = dados.at(i);
            if (c != '\n' && c != '\r') continue;
            const qsizetype fimTexto = i;
            if (c == '\r' && i + 1 < n && dados.at(i + 1) == '\n') ++i;
            linhas.append({dados.mid(inicio, fimTexto - inicio), dados.mid(fimTexto, i + 1 - fimTexto)});
            inicio = i + 1;
        }
        if (inicio < n) linhas.append({dados.mid(inicio), QByteArray()});
    }

    // Name of the section a line opens; false when it opens none.
    bool secaoDaLinha(const Linha& l, QString* nome) const {
        const QByteArray t = l.texto.trimmed();
        if (!t.startsWith('[')) return false;
        const qsizetype fecha = t.indexOf(']');
        if (fecha < 0) return false;
        *nome = decodifica(t.mid(1, fecha - 1).trimmed());
        return true;
    }

    // Position of the '=' of a key line; -1 for any other line.
    static qsizetype igualDaLinha(const Linha& l) {
        const QByteArray t = l.texto.trimmed();
        if (t.isEmpty() || t.startsWith('[') || ehComentario(t)) return -1;
        const qsizetype igual = l.texto.indexOf('=');
        if (igual < 0 || l.texto.left(igual).trimmed().isEmpty()) return -1;
        return igual;
    }

    // Header line of the first section of that name; -1 when absent.
    qsizetype achaSecao(const QString& secao) const {
        QString nome;
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (secaoDaLinha(linhas.at(i), &nome) && nome.compare(secao, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    // End (exclusive) of the section whose header is at that line.
    qsizetype fimSecao(qsizetype cabecalho) const {
        QString nome;
        for (qsizetype i = cabecalho + 1; i < linhas.size(); ++i)
            if (secaoDaLinha(linhas.at(i), &nome)) return i;
        return linhas.size();
    }

    // Line of the first such key; a section repeated further on is read as
    // its continuation. -1 when absent.
    qsizetype achaChave(const QString& secao, const QString& chave) const {
        bool dentro = false;
        QString nome;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (secaoDaLinha(linhas.at(i), &nome)) {
                dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
                continue;
            }
            if (!dentro) continue;
            const qsizetype igual = igualDaLinha(linhas.at(i));
            if (igual >= 0 && decodifica(linhas.at(i).texto.left(igual).trimmed()).compare(chave, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Ending for lines added: the file's own, CR LF in a new file.
    QByteArray fimPadrao() const {
        for (const Linha& l : linhas)
            if (!l.fim.isEmpty()) return l.fim;
        return QByteArrayLiteral("\r\n");
    }
};

ArquivoIni::ArquivoIni(const QString& caminho) : d(std::make_unique<Impl>()) {
    d->caminho = caminho;
    QFile f(caminho);
    d->existe = f.exists();
    if (QFileInfo(caminho).isDir()) {
        d->erroLeitura = QStringLiteral("o caminho é uma pasta");
    } else if (f.open(QIODevice::ReadOnly)) {
        QByteArray dados = f.readAll();
        if (pareceUtf16(dados)) {
            d->utf16 = true;
            return;
        }
        if (const qsizetype nulo = dados.indexOf('\0'); nulo >= 0) {
            d->nulo = nulo + 1;
            d->linhaNulo = int(dados.left(nulo).count('\n')) + 1;
            return;
        }
        if (dados.startsWith(kAssinaturaUtf8)) {
            d->utf8 = true;
            dados.remove(0, 3);
        }
        d->divide(dados);
    } else if (d->existe) {
        d->erroLeitura = QStringLiteral("sem permissão de leitura");
    }
}

ArquivoIni::~ArquivoIni() = default;

const QString& ArquivoIni::caminho() const { return d->caminho; }
bool ArquivoIni::existe() const { return d->existe; }
const QString& ArquivoIni::erroLeitura() const { return d->erroLeitura; }
bool ArquivoIni::utf16() const { return d->utf16; }
qsizetype ArquivoIni::posicaoNulo() const { return d->nulo; }
bool ArquivoIni::lidoPorInteiro() const { return d->inteiro(); }

QString ArquivoIni::motivoLeitura() const {
    if (!d->erroLeitura.isEmpty()) return QStringLiteral("não pode ser lido (") + d->erroLeitura + QLatin1Char(')');
    if (d->utf16) return QStringLiteral("está gravado em UTF-16; grave-o novamente como texto ANSI (Windows-1252)");
    if (d->nulo > 0)
        return QStringLiteral("está danificado: tem um byte nulo na posição %1 (linha %2)").arg(d->nulo).arg(d->linhaNulo);
    return {};
}

bool ArquivoIni::temSecao(const QString& secao) const { return d->achaSecao(secao) >= 0; }

bool ArquivoIni::temChave(const QString& secao, const QString& chave) const { return d->achaChave(secao, chave) >= 0; }

QString ArquivoIni::le(const QString& secao, const QString& chave, const QString& padrao) const {
    const qsizetype i = d->achaChave(secao, chave);
    if (i < 0) return padrao;
    const QByteArray& linha = d->linhas.at(i).texto;
    QString texto = d->decodifica(linha.mid(Impl::igualDaLinha(d->linhas.at(i)) + 1).trimmed());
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
    // A line break in a value would start keys or sections of its own.
    QString umaLinha = valor;
    umaLinha.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = d->codifica(umaLinha);

    if (const qsizetype i = d->achaChave(secao, chave); i >= 0) {
        // key, its spelling and the blanks around '=' stay as they were
        Impl::Linha& l = d->linhas[i];
        qsizetype inicio = Impl::igualDaLinha(l) + 1;
        while (inicio < l.texto.size() && (l.texto.at(inicio) == ' ' || l.texto.at(inicio) == '\t')) ++inicio;
        l.texto = l.texto.left(inicio) + bytes;
        return;
    }
    const QByteArray fim = d->fimPadrao();
    const Impl::Linha nova{d->codifica(chave) + '=' + bytes, fim};
    if (const qsizetype cabecalho = d->achaSecao(secao); cabecalho >= 0) {
        // after the section's last key, before the blank lines and comments
        // that lead to the next section
        qsizetype depois = cabecalho;
        const qsizetype fimSecao = d->fimSecao(cabecalho);
        for (qsizetype i = cabecalho + 1; i < fimSecao; ++i)
            if (Impl::igualDaLinha(d->linhas.at(i)) >= 0) depois = i;
        if (d->linhas[depois].fim.isEmpty()) d->linhas[depois].fim = fim;
        d->linhas.insert(depois + 1, nova);
        return;
    }
    if (!d->linhas.isEmpty()) {
        if (d->linhas.last().fim.isEmpty()) d->linhas.last().fim = fim;
        if (!d->linhas.last().texto.trimmed().isEmpty()) d->linhas.append({QByteArray(), fim});
    }
    d->linhas.append({'[' + d->codifica(secao) + ']', fim});
    d->linhas.append(nova);
}

void ArquivoIni::gravaInteiro(const QString& secao, const QString& chave, int valor) {
    grava(secao, chave, QString::number(valor));
}

void ArquivoIni::gravaLogico(const QString& secao, const QString& chave, bool valor) {
    grava(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void ArquivoIni::salva() {
    if (!d->inteiro()) {
        const QFileInfo info(d->caminho);
        throw ErroArquivo(QStringLiteral("O arquivo de configuração ") + info.fileName() +
                          QStringLiteral(" não foi gravado, para não perder o que ele contém: ") + motivoLeitura() +
                          QStringLiteral(": ") + QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    QByteArray dados;
    if (d->utf8) dados.append(kAssinaturaUtf8);
    for (const Impl::Linha& l : std::as_const(d->linhas)) dados.append(l.texto).append(l.fim);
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
const int kCopiasHistoricoPadrao = 20;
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

void ParametrosGerador::grava() const { grava(arquivo()); }

void ParametrosGerador::grava(const QString& arquivo) const {
    ArquivoIni ini(arquivo);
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

int LimiteCopiasHistorico() {
    const int n = ArquivoIni(CaminhoTavoIni()).leInteiro(kSecaoGerador, QStringLiteral("CopiasHistorico"), kCopiasHistoricoPadrao);
    return n < 1 ? kCopiasHistoricoPadrao : n;
}
