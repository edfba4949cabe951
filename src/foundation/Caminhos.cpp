/*
 * Turns the path codes of the suite into folder paths, built from the [TAVO] keys of TAVO.INI, and
 * locates the program folder, the configuration folder and files on disk. RetornaCaminho rereads
 * the INI through leConfigTavo on every call; that read finds TAVO.INI through CaminhoTavoIni,
 * PastaConfiguracao and PastaPrograma. It then picks caminhoLocal when Servidor is empty and
 * caminhoServidor otherwise. The folder set by DefinePastaPrograma is the one shared state, and it
 * overrides every other source for PastaPrograma. Several codes create their folder as a side
 * effect and throw ErroArquivo when they cannot.
 */
#include "foundation/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/Funcoes.h"
#include "foundation/Ini.h"

namespace {

// Empty means no folder was set, and PastaPrograma falls back to its other sources.
QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

QString comBarraFinal(QString pasta) {
    pasta = QDir::fromNativeSeparators(pasta);
    if (!pasta.endsWith('/')) pasta += '/';
    return pasta;
}

bool existeArquivo(const QString& caminhoNativo) {
    return QFileInfo(caminhoNativo).isFile();
}

// The keys of [TAVO] the path codes depend on, already derived.
struct ConfigTavo {
    QString ano;
    QString servidor;
    QString servidorTabdef;
    QString soServidor;
    QString caminhoBase;
    QString diretorioServidor;
    QString caminhoBaseTabdef;
    QString diretorioServidorTabdef;
    QString raiz;               // caminhoBase cut after TAVO_8
    QString raizServidor;       // diretorioServidor cut after TAVO_8
    QString raizServidorTabdef;  // diretorioServidorTabdef cut after TAVO_8
};

ConfigTavo leConfigTavo() {
    const QString arquivo = CaminhoTavoIni();
    const ArquivoIni ini(arquivo);
    // A file that exists but cannot be read, or lacks [TAVO], throws; a missing file passes, and
    // its keys read as empty.
    VerificaTavoIni(ini, arquivo);
    const QString s = QStringLiteral("TAVO");
    ConfigTavo c;
    c.ano = ini.le(s, "Ano");
    c.servidor = ini.le(s, "Servidor");
    c.servidorTabdef = ini.le(s, "ServidorTABDEF");
    c.soServidor = ini.le(s, "SO_Servidor", "WINDOWS");
    c.caminhoBase = ini.le(s, "Caminho_Base_Dados");
    c.diretorioServidor = ini.le(s, "Diretorio_Servidor");
    c.caminhoBaseTabdef = ini.le(s, "Caminho_Base_Dados_TABDEF");
    c.diretorioServidorTabdef = ini.le(s, "Diretorio_Servidor_TABDEF");

    // This fallback runs before raizServidorTabdef is cut from the value, so the cut uses the
    // server directory when the TABDEF key is blank.
    if (EstaVazio(c.diretorioServidorTabdef)) c.diretorioServidorTabdef = c.diretorioServidor;
    c.raiz = CortaAposTavo8(c.caminhoBase);
    // raiz is cut first, so a missing TABDEF base defaults to the installation root.
    if (c.caminhoBaseTabdef.isEmpty()) c.caminhoBaseTabdef = c.raiz;
    if (c.servidorTabdef.isEmpty()) c.servidorTabdef = c.servidor;
    c.raizServidor = CortaAposTavo8(c.diretorioServidor);
    c.raizServidorTabdef = CortaAposTavo8(c.diretorioServidorTabdef);

    // Folders this workstation opens, given relative to TAVO.INI, are under
    // TAVO.INI's folder whatever folder the program was started from. The
    // base of a server installation is the server's path: never touched.
    const QString pastaIni = QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()) + QDir::separator();
    const auto resolve = [&pastaIni](QString& pasta) { pasta = RelativoAPasta(pasta, pastaIni); };
    // Relative paths are resolved only after the raiz values are cut, so a relative root also gets
    // TAVO.INI's folder.
    if (c.servidor.isEmpty()) {
        resolve(c.caminhoBase);
        resolve(c.raiz);
    }
    resolve(c.diretorioServidor);
    resolve(c.diretorioServidorTabdef);
    resolve(c.raizServidor);
    resolve(c.raizServidorTabdef);
    return c;
}

// Year minus k; the year must be a whole number.
QString anoMenos(const QString& ano, int k) {
    // Example: anoMenos("2024", 2) gives "2022".
    return QString::number(TextoParaInteiro(ano) - k);
}

// k of DA<k>/BA<k>: what follows the two letters, 1 when nothing does.
int recuoPrefixo(const QString& codigo) {
    // "DA" gives 1 and "DA3" gives 3.
    const QString resto = codigo.mid(2);
    return resto.isEmpty() ? 1 : TextoParaInteiro(resto);
}

QString criaPasta(const QString& pasta) {
    const QString nativa = CaminhoNativo(pasta);
    // mkpath creates the whole chain of folders; the path is returned as given, not in native
    // form.
    if (!QFileInfo(nativa).isDir() && !QDir().mkpath(nativa))
        throw ErroArquivo(QStringLiteral("Não é possível criar o diretório: ") + pasta);
    return pasta;
}

QString comContraBarra(const QString& texto) {
    return texto.endsWith('\\') ? texto : texto + '\\';
}

QString caminhoServidor(const QString& codigo, const ConfigTavo& c) {
    // sep applies to paths on the database server; directory paths always use backslashes.
    const QString sep = c.soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    const QString arq = QStringLiteral("ARQ");
    const QString dirAno = c.diretorioServidor + arq + c.ano;
    const QString baseAno = c.caminhoBase + arq + c.ano + sep;

    // Codes are matched in this order. Example: Diretorio_Servidor "X:\TAVO_8\" and Ano 2024 give
    // "X:\TAVO_8\ARQ2024\" for "D".
    if (codigo == "D") return dirAno + '\\';
    // Example: Servidor "srv", base "/dados/", LINUX: "B" gives "srv:/dados/ARQ2024/".
    if (codigo == "B") return c.servidor + ':' + baseAno;
    if (codigo.startsWith("DA"))
        return c.diretorioServidor + arq + anoMenos(c.ano, recuoPrefixo(codigo)) + '\\';
    if (codigo.startsWith("BA"))
        return c.servidor + ':' + c.caminhoBase + arq + anoMenos(c.ano, recuoPrefixo(codigo)) + sep;
    // left(3) also lets longer codes such as "B2AX" match; the digit is the number of years back.
    const QString tres = codigo.left(3);
    if (tres == "B2A" || tres == "B3A" || tres == "B4A")
        return c.servidor + ':' + c.caminhoBase + arq + anoMenos(c.ano, tres.mid(1, 1).toInt()) + sep;
    if (codigo == "TD") return comContraBarra(c.raizServidorTabdef) + "TABDEF\\";
    if (codigo == "TB") {
        QString r = c.servidorTabdef + ':' + c.caminhoBaseTabdef;
        // A separator is added only when the base does not already end in a backslash.
        if (!r.endsWith('\\')) r += sep;
        return r + "TABDEF" + sep;
    }
    if (codigo == "BK") return baseAno;
    if (codigo == "BKA") return c.caminhoBase + arq + anoMenos(c.ano, 1) + sep;
    if (codigo == "BKT") return baseAno + "TEMP" + sep;
    if (codigo == "BKAD") return criaPasta(dirAno + "\\BCK\\");
    if (codigo == "BKAB") {
        criaPasta(dirAno + "\\BCK\\");
        return baseAno + "BCK" + sep;
    }
    if (codigo == "AP") return c.diretorioServidor;
    if (codigo == "TPD") return criaPasta(dirAno + "\\TEMP\\");
    if (codigo == "TPB") {
        criaPasta(dirAno + "\\TEMP\\");
        return baseAno + "TEMP" + sep;
    }
    if (codigo == "DE") return criaPasta(dirAno + "\\EXPORTA\\");
    if (codigo == "DI") return criaPasta(dirAno + "\\IMPORTA\\");
    if (codigo == "RTM") return criaPasta(c.diretorioServidor + "RTM\\");
    if (codigo == "EXE") return comContraBarra(c.raizServidor);
    // An unknown code yields an empty path.
    return {};
}

QString caminhoLocal(const QString& codigo, const ConfigTavo& c) {
    const QString arq = QStringLiteral("ARQ");
    const QString baseAno = c.caminhoBase + arq + c.ano;

    // Without a server, data and base codes share the same year folder under Caminho_Base_Dados.
    if (codigo == "B" || codigo == "D" || codigo == "BK") return baseAno + '\\';
    if (codigo.startsWith("DA") || codigo.startsWith("BA"))
        return c.caminhoBase + arq + anoMenos(c.ano, recuoPrefixo(codigo)) + '\\';
    const QString tres = codigo.left(3);
    if (tres == "B2A" || tres == "B3A" || tres == "B4A")
        return c.caminhoBase + arq + anoMenos(c.ano, tres.mid(1, 1).toInt()) + '\\';
    if (codigo == "AP") return c.caminhoBase;
    if (codigo == "BKAD" || codigo == "BKAB") return criaPasta(baseAno + "\\BCK\\");
    if (codigo == "TPB" || codigo == "TPD") return criaPasta(baseAno + "\\TEMP\\");
    if (codigo == "DE") return criaPasta(baseAno + "\\EXPORTA\\");
    if (codigo == "DI") return criaPasta(baseAno + "\\IMPORTA\\");
    if (codigo == "RTM") return criaPasta(c.caminhoBase + "RTM\\");
    if (codigo == "EXE") return comContraBarra(c.raiz);
    // TD, TB and every other code: the reference tables under the root
    return comContraBarra(c.raiz) + "TABDEF\\";
}

}  // namespace

void DefinePastaPrograma(const QString& pasta) {
    // An empty folder clears the setting; any other folder is stored with a trailing '/'.
    pastaDefinida() = pasta.isEmpty() ? QString() : comBarraFinal(pasta);
}

QString PastaPrograma() {
    // Order of sources: the set folder, then TAVO_DIR, then the executable's folder, then the
    // current folder; each result ends with '/'.
    if (!pastaDefinida().isEmpty()) return pastaDefinida();
    const QString env = LeVariavelAmbiente(QStringLiteral("TAVO_DIR"));
    if (!env.isEmpty()) return comBarraFinal(env);
    if (QCoreApplication::instance()) return comBarraFinal(QCoreApplication::applicationDirPath());
    return comBarraFinal(QDir::currentPath());
}

QString LeVariavelAmbiente(const QString& nome) {
    // The name is passed in local 8-bit form; an unset variable reads as empty.
    return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

QString LocalizaArquivo(const QString& pasta, const QString& nome) {
    QString nativa = CaminhoNativo(pasta);
    if (!nativa.isEmpty() && !nativa.endsWith('/') && !nativa.endsWith(QDir::separator())) nativa += '/';
    const QString exato = nativa + nome;
#ifndef Q_OS_WIN
    // Off Windows, the exact name is tried before the slower listing.
    if (existeArquivo(exato)) return exato;
#endif
    // Windows opens any case by the asked name; the listing gives the name as
    // it is on disk, which messages show.
    const QDir dir(nativa.isEmpty() ? QStringLiteral(".") : nativa);
    const QStringList achados = dir.entryList({nome}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& a : achados)
        if (a.compare(nome, Qt::CaseInsensitive) == 0) return nativa + a;
    // When nothing matches, the exact path is returned anyway, so callers get a path that may not
    // exist.
    return exato;
}

QString PastaConfiguracao(const QString& arquivo, bool forcaCopia) {
    const QString programa = PastaPrograma();

    QString pastaUsuario;
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (!EstaVazio(appData)) {
        // The separator follows whichever kind APPDATA already uses.
        const QString sep = appData.contains('/') ? QStringLiteral("/") : QStringLiteral("\\");
        pastaUsuario = appData + sep + "Norvalle" + sep + "TAVO_8" + sep;
    }

    const ArquivoIni ini(LocalizaArquivo(programa, QStringLiteral("TAVO.INI")));
    // Only an exact "S", after trimming, turns on the per-user copy.
    const bool terminal = ini.le("TAVO", "TERMINAL_SERVICES", "N").trimmed() == QLatin1String("S");
    // Without a user folder there is nowhere to keep a per-user copy.
    if (!terminal || pastaUsuario.isEmpty()) return programa;

    if (!existeArquivo(LocalizaArquivo(pastaUsuario, arquivo)) || forcaCopia) {
        const QString destino = CaminhoNativo(pastaUsuario);
        // A user folder that cannot be created leaves the program folder in use.
        if (!QDir().mkpath(destino)) return programa;
        // QFile::copy never overwrites an existing file.
        if (!QFile::copy(LocalizaArquivo(programa, arquivo), LocalizaArquivo(pastaUsuario, arquivo)))
            return programa;
    }
    // The user folder is returned only when the file really is there after the copy attempt.
    return existeArquivo(LocalizaArquivo(pastaUsuario, arquivo)) ? pastaUsuario : programa;
}

void VerificaTavoIni(const ArquivoIni& ini, const QString& arquivo) {
    // A missing file reads as empty, as the suite's own programs take it.
    if (!ini.existe()) return;
    const QString onde = QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath());
    QString motivo = ini.motivoLeitura();
    // An unreadable file's reason takes precedence over a missing section.
    if (motivo.isEmpty() && !ini.temSecao(QStringLiteral("TAVO"))) motivo = QStringLiteral("não tem a seção [TAVO]");
    if (!motivo.isEmpty())
        throw ErroArquivo(QStringLiteral("O arquivo de configuração TAVO.INI ") + motivo + QStringLiteral(": ") + onde);
}

QString ProblemaAnoTavoIni(const QString& arquivo) {
    const QString onde = QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath());
    const QString prefixo = QStringLiteral("O arquivo de configuração TAVO.INI ");
    const ArquivoIni ini(arquivo);
    // Returns the first problem found as a message, or an empty string when the year is fine.
    if (!ini.existe()) return prefixo + QStringLiteral("não existe: ") + onde;
    if (!ini.lidoPorInteiro()) return prefixo + ini.motivoLeitura() + QStringLiteral(": ") + onde;
    const QString chave = QStringLiteral("A chave \"Ano\" da seção [TAVO] de TAVO.INI (") + onde + QStringLiteral(") ");
    const QString exige = QStringLiteral("; informe o ano do exercício com quatro dígitos.");
    if (!ini.temChave(QStringLiteral("TAVO"), QStringLiteral("Ano"))) return chave + QStringLiteral("não existe") + exige;
    const QString ano = ini.le(QStringLiteral("TAVO"), QStringLiteral("Ano"));
    if (ano.isEmpty()) return chave + QStringLiteral("está vazia") + exige;
    // Exactly four ASCII digits: "2024" passes, while "24" and "2024a" fail.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroDigitos.match(ano).hasMatch())
        return chave + QStringLiteral("tem o valor \"") + ano + QStringLiteral("\", que não é um ano") + exige;
    return {};
}

QString CaminhoTavoIni() {
    // The lowercase name still finds TAVO.INI, through LocalizaArquivo's case-insensitive listing.
    return LocalizaArquivo(PastaConfiguracao(QStringLiteral("TAVO.INI"), false), QStringLiteral("tavo.ini"));
}

QString RetornaCaminho(const QString& codigo) {
    const ConfigTavo c = leConfigTavo();
    // Codes are uppercased, so "bk" and "BK" give the same path.
    const QString cod = Maiusculas(codigo);
    return c.servidor.isEmpty() ? caminhoLocal(cod, c) : caminhoServidor(cod, c);
}

QString RelativoAPasta(const QString& valor, const QString& pasta) {
    // rooted ("/x", "\x", a UNC name), on a drive ("C:\x") or on a server
    // ("srv:/x", "srv/3050:/x")
    if (valor.isEmpty() || valor.startsWith(QLatin1Char('/')) || valor.startsWith(QLatin1Char('\\')) ||
        valor.contains(QLatin1Char(':')))
        return valor;
    // Example: "dados\" with folder "C:\x\" gives "C:\x\dados\".
    return pasta + valor;
}

QString CortaAposTavo8(const QString& valor) {
    QString r;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        // The match ignores case but returns "TAVO_8" uppercase: "C:\Sis\tavo_8\ARQ" gives
        // "C:\Sis\TAVO_8"; with no match the value comes back whole.
        if (Maiusculas(valor.mid(i, 6)) == QLatin1String("TAVO_8")) return r + "TAVO_8";
        r += valor.at(i);
    }
    return r;
}

QString CaminhoExibido(const QString& caminho, bool windows) {
    if (!windows) return caminho;
    QString r;
    r.reserve(caminho.size());
    for (qsizetype i = 0; i < caminho.size(); ++i) {
        const QChar c = caminho.at(i) == QLatin1Char('/') ? QLatin1Char('\\') : caminho.at(i);
        // "\\server\share": the first two are one token, not a doubling
        if (c == QLatin1Char('\\') && i > 1 && r.endsWith(QLatin1Char('\\'))) continue;
        r += c;
    }
    return r;
}

QString CaminhoExibido(const QString& caminho) {
#ifdef Q_OS_WIN
    return CaminhoExibido(caminho, true);
#else
    return CaminhoExibido(caminho, false);
#endif
}

QString CaminhoNativo(const QString& texto) {
#ifdef Q_OS_WIN
    return texto;
#else
    QString r = texto;
    // Off Windows, every backslash becomes a slash, so "C:\a" becomes "C:/a".
    r.replace('\\', '/');
    return r;
#endif
}
