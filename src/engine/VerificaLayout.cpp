/*
 * Checks CSV files against their declared layouts, reading them from a folder, a single file or a
 * zip archive. LeArquivosDoCaminho gathers each file's name and bytes under per-file and total
 * byte caps, and settles the generation type from the path's name or else from the type that
 * declares the most file codes. VerificaArquivos then runs each file through VerificadorLeiaute.
 * VerificadorLeiaute feeds bytes to a DivisorLinhas, whose callback linha checks each line as it
 * completes and adds problems to one ResultadoVerificacao. pedaco may be called any number of
 * times; conclui must be the last call, since it moves the result out.
 */
#include "engine/VerificaLayout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>
#include <optional>
#include <zip.h>

#include "engine/ListasArquivos.h"
#include "foundation/Erros.h"

namespace {

// A line is looked at as its bytes: only separators and digits matter as
// such, and a message shows a field as the Latin-1 text of its bytes.
QString texto(QByteArrayView v) { return QString::fromLatin1(v); }

// An empty field is not all digits, so an empty numeric field fails here and gets the non-digit
// message.
bool soDigitos(QByteArrayView t) {
    if (t.isEmpty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Blank as a text of those bytes read as Latin-1 would be (NEL and the
// no-break space count).
bool vazio(QByteArrayView t) {
    // An empty view is blank, since the loop never runs; date fields therefore accept an empty
    // value.
    for (char ch : t) {
        const auto b = static_cast<unsigned char>(ch);
        if (b != ' ' && (b < 9 || b > 13) && b != 0x85 && b != 0xa0) return false;
    }
    return true;
}

// QDate rejects impossible days, so "31022024" fails while "29022024" passes.
bool dataValida(int d, int m, int a) { return QDate(a, m, d).isValid(); }

// Callers pass only digit runs of at most four bytes, so n cannot overflow.
int inteiro(QByteArrayView digitos) {
    int n = 0;
    for (char c : digitos) n = n * 10 + (c - '0');
    return n;
}

// "-?digits,decimals" with exactly that many decimals.
bool valor(QByteArrayView t, int decimais) {
    // Example: valor("-12,50", 2) gives i=1 and virgula=3, the integer part "12" is all digits,
    // and 6-3-1 leaves 2 decimals, so the result is true.
    qsizetype i = t.startsWith('-') ? 1 : 0;
    const qsizetype virgula = t.indexOf(',');
    // A comma at the start, right after the minus, or missing (-1) leaves no integer digits and
    // fails.
    if (virgula <= i) return false;
    // With decimais 0 the form is "5,": nothing may follow the comma, and the digit test is
    // skipped.
    return soDigitos(t.sliced(i, virgula - i)) && t.size() - virgula - 1 == decimais &&
           (decimais == 0 || soDigitos(t.sliced(virgula + 1)));
}

int decimaisVL(const char* tipo) {
    // For a bare "VL" the third char is the terminator, so the default of 2 decimals applies;
    // "VL4" gives 4.
    const char d = tipo[2];
    return d >= '1' && d <= '9' ? d - '0' : 2;
}

bool eh(const char* tipo, const char* codigo) { return qstrcmp(tipo, codigo) == 0; }

// What is wrong with a field for its type code and width; empty when right.
QString problemaCampo(const CampoLayout& c, QByteArrayView v) {
    const char* tipo = c.tipo;
    const int w = c.largura;
    // Numbers must fill the width exactly: with width 3, "7" is too short and "007" passes.
    if (eh(tipo, "TF") || eh(tipo, "IN") || eh(tipo, "SP")) {
        if (!soDigitos(v)) return QStringLiteral("campo numérico com caracteres que não são dígitos: \"%1\"").arg(texto(v));
        if (v.size() < w) return QStringLiteral("campo numérico com %1 dígitos; o leiaute pede %2").arg(v.size()).arg(w);
        if (v.size() > w) return QStringLiteral("campo numérico com %1 dígitos, maior que os %2 do leiaute").arg(v.size()).arg(w);
        return {};
    }
    if (eh(tipo, "ST")) {
        if (v.size() > w) return QStringLiteral("texto com %1 caracteres, maior que os %2 do leiaute").arg(v.size()).arg(w);
        // A text field may be shorter than its width but never empty.
        if (v.isEmpty()) return QStringLiteral("texto vazio: o campo vazio vai como um espaço");
        return {};
    }
    if (eh(tipo, "SE")) {
        if (v.size() != w) return QStringLiteral("texto com %1 caracteres; o leiaute pede exatamente %2").arg(v.size()).arg(w);
        return {};
    }
    // Prefix match, so "VL" and every "VL<n>" come here.
    if (qstrncmp(tipo, "VL", 2) == 0) {
        const int d = decimaisVL(tipo);
        if (!valor(v, d)) return QStringLiteral("valor \"%1\" fora da forma 0,%2").arg(texto(v)).arg(QString(d, QLatin1Char('0')));
        return {};
    }
    // A VZ value needs both the two-decimal form and the exact width; the form is tested first.
    if (eh(tipo, "VZ")) {
        if (!valor(v, 2)) return QStringLiteral("valor \"%1\" fora da forma 0,00").arg(texto(v));
        if (v.size() != w) return QStringLiteral("valor com %1 caracteres; o leiaute pede %2").arg(v.size()).arg(w);
        return {};
    }
    if (eh(tipo, "DS")) {
        if (vazio(v)) return {};
        // Only a date written as eight digits is split into day, month and year before its
        // validity is tested.
        if (v.size() != 8 || !soDigitos(v) || !dataValida(inteiro(v.sliced(0, 2)), inteiro(v.sliced(2, 2)), inteiro(v.sliced(4, 4))))
            return QStringLiteral("data \"%1\" fora da forma DDMMAAAA").arg(texto(v));
        return {};
    }
    if (eh(tipo, "DB")) {
        if (vazio(v)) return {};
        // The dd/MM/yyyy format wants two-digit day and month, so "1/02/2024" is rejected.
        const QDate d = QDate::fromString(texto(v), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) return QStringLiteral("data \"%1\" fora da forma DD/MM/AAAA").arg(texto(v));
        return {};
    }
    if (eh(tipo, "DTR")) {
        if (vazio(v)) return {};
        const QDate d = QDate::fromString(texto(v), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return QStringLiteral("data \"%1\" fora da forma AAAA-MM-DD").arg(texto(v));
        return {};
    }
    // codes with general cleaning only
    if (v.size() > w) return QStringLiteral("texto com %1 caracteres, maior que os %2 do leiaute").arg(v.size()).arg(w);
    return {};
}

using Campos = QVarLengthArray<QByteArrayView, 64>;

// What is wrong with a line taken as one declaration of its record type.
QList<ProblemaLayout> problemasDaLinha(const TipoRegistro& tipo, bool juncaoArquivo, QByteArrayView linha,
                                       const Campos& campos, int numero) {
    // A DoArquivo declaration takes the file's own form: Juncao when the layout says so, otherwise
    // Formatada.
    FormaLinha forma = tipo.forma;
    if (forma == FormaLinha::DoArquivo) forma = juncaoArquivo ? FormaLinha::Juncao : FormaLinha::Formatada;
    QList<ProblemaLayout> r;
    qsizetype quantos = campos.size();
    if (forma != FormaLinha::Juncao) {
        // Example: "10;A;B;" splits into four fields, the last empty; dropping that empty one
        // leaves 3 to compare with the declaration.
        if (!linha.endsWith(';')) {
            r.append({numero, QString(), QStringLiteral("linha sem \";\" depois do último campo")});
            return r;
        }
        // A Juncao line has no trailing ';' required, and all of its fields count.
        --quantos;
    }
    const Registro& reg = *tipo.campos;
    // The count includes the first field, the record code, because field i of the line is matched
    // against field i of the declaration starting at 0.
    if (quantos != qsizetype(reg.size())) {
        r.append({numero, QString(),
                  QStringLiteral("registro \"%1\" com %2 campos; o leiaute pede %3")
                      .arg(QString::fromLatin1(tipo.codigo))
                      .arg(quantos)
                      .arg(reg.size())});
        return r;
    }
    // Only a Formatada line has its fields checked one by one; other forms stop at the count.
    if (forma != FormaLinha::Formatada) return r;
    for (size_t i = 0; i < reg.size(); ++i) {
        const QString problema = problemaCampo(reg[i], campos[qsizetype(i)]);
        if (!problema.isEmpty()) r.append({numero, QString::fromLatin1(reg[i].rotulo), problema});
    }
    return r;
}

// Bytes that Windows-1252 leaves undefined, and control characters.
bool byteInvalido(unsigned char b) {
    // Every byte below 0x20 counts, so tab and a CR left inside the line are rejected too.
    return b < 0x20 || b == 0x7f || b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d;
}

}  // namespace

// Example: "dir/emp.csv" gives "EMP" and "A.B.CSV" gives "A.B"; a name with no dot is uppercased
// whole.
QString CodigoDoArquivo(const QString& nomeArquivo) {
    const QString nome = QFileInfo(nomeArquivo).fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return (ponto < 0 ? nome : nome.left(ponto)).toUpper();
}

// The name is uppercased first, so "am_0123" counts; on false, tipo is left as it was.
bool TipoDoNome(const QString& nome, TipoGeracao& tipo) {
    const QString n = QFileInfo(nome).fileName().toUpper();
    if (n.startsWith(QLatin1String("AIP_")) || n == QLatin1String("INCL_PROG")) tipo = TipoGeracao::Inclusao;
    else if (n.startsWith(QLatin1String("IP_")) || n == QLatin1String("INSTR_PLAN")) tipo = TipoGeracao::Planejamento;
    else if (n.startsWith(QLatin1String("AM_")) || n == QLatin1String("ACOMP_MENS")) tipo = TipoGeracao::Mensal;
    else return false;
    return true;
}

ResultadoVerificacao VerificaConteudo(const LayoutArquivo* layout, const QString& nomeArquivo, const QByteArray& dados) {
    // The whole byte array goes through as a single piece.
    VerificadorLeiaute v(layout, nomeArquivo);
    v.pedaco(dados);
    return v.conclui();
}

VerificadorLeiaute::VerificadorLeiaute(const LayoutArquivo* layout, const QString& nomeArquivo) : m_layout(layout) {
    m_r.arquivo = QFileInfo(nomeArquivo).fileName();
    // With no layout, conhecido is false, and linha checks only line ends.
    m_r.conhecido = layout != nullptr;
}

// past the cap problems are counted, not kept: no file fills the memory
void VerificadorLeiaute::acrescenta(ProblemaLayout p) {
    // At most kMaxProblemas (1000) are kept per file; each one past that only raises omitidos.
    if (m_r.problemas.size() < kMaxProblemas) m_r.problemas.append(std::move(p));
    else ++m_r.omitidos;
}

void VerificadorLeiaute::problema(int linha, const QString& campo, const QString& texto) { acrescenta({linha, campo, texto}); }

void VerificadorLeiaute::pedaco(QByteArrayView bytes) {
    // The view handed to linha is only read during the call; problems copy what they show into
    // QStrings.
    m_divisor.pedaco(bytes, [this](int numero, QByteArrayView texto, bool lf) { linha(numero, texto, lf); });
}

ResultadoVerificacao VerificadorLeiaute::conclui() {
    // Delivers a last line that no LF ended, if there is one.
    m_divisor.fim([this](int numero, QByteArrayView texto, bool lf) { linha(numero, texto, lf); });
    // m_r is moved out, so conclui is the last call on the object.
    return std::move(m_r);
}

// Each line as written, a view of the file's bytes.
void VerificadorLeiaute::linha(int numero, QByteArrayView bytes, bool lf) {
    // The count of lines is the number of the last line seen.
    m_r.linhas = numero;
    // a line follows the closing one: that one was not the last
    if (m_fechamento) problema(m_fechamento, QString(), QStringLiteral("linha \"99;\" antes do fim do arquivo"));
    m_fechamento = 0;
    // A CR is stripped only before an LF; a last line without LF keeps its bytes as they are.
    if (!lf) problema(numero, QString(), QStringLiteral("última linha sem CR LF no fim"));
    else if (bytes.endsWith('\r')) bytes.chop(1);
    else problema(numero, QString(), QStringLiteral("linha terminada só por LF, sem CR"));
    // Without a layout, only line count and line ends are checked.
    if (!m_layout) return;
    // The length cap comes before the byte scan and the field split, so an oversized line costs
    // one problem.
    if (bytes.size() > kMaxBytesLinha) {
        problema(numero, QString(), QStringLiteral("linha com %1 bytes, maior que o limite de %2").arg(bytes.size()).arg(kMaxBytesLinha));
        return;
    }
    // The scan stops at the first bad byte: one problem per line, and the fields are not checked.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (byteInvalido(b)) {
            problema(numero, QString(),
                     b == '\r' ? QStringLiteral("CR solto dentro da linha")
                               : QStringLiteral("byte 0x%1 fora do Windows-1252 de texto").arg(b, 2, 16, QLatin1Char('0')));
            return;
        }
    }
    // The closing line is recognised only after its bytes pass, and it is not split into fields.
    if (bytes == QByteArrayView("99;")) {
        m_fechamento = numero;
        return;
    }
    Campos campos;
    DivideCampos(bytes, campos);
    // every declaration of the line's record type; the one it follows, or
    // else the closest, gives the problems
    std::optional<QList<ProblemaLayout>> melhor;
    for (const TipoRegistro& t : m_layout->registros) {
        // A declaration with an empty code accepts any first field.
        if (*t.codigo && campos.front() != QByteArrayView(t.codigo)) continue;
        QList<ProblemaLayout> p = problemasDaLinha(t, m_layout->juncao, bytes, campos, numero);
        // The candidate with the fewest problems wins; on a tie the earlier declaration stays.
        if (!melhor || p.size() < melhor->size()) melhor = std::move(p);
        // A declaration the line follows with no problem ends the search.
        if (melhor->isEmpty()) break;
    }
    // No declaration with a matching code means the record type itself is unknown.
    if (!melhor) {
        problema(numero, QString(), QStringLiteral("tipo de registro \"%1\" desconhecido neste arquivo").arg(texto(campos.front())));
        return;
    }
    for (ProblemaLayout& p : *melhor) acrescenta(std::move(p));
}

void PercorreCsvDoZip(const QString& caminho, const std::function<void(const QString& nome)>& inicio,
                      const std::function<void(QByteArrayView pedaco)>& pedaco) {
    int erro = 0;
    // Failure of the archive open is reported by throwing; erro is not shown.
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!z) throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo compactado ") + QDir::toNativeSeparators(caminho));
    // Reads go in pieces of 1 << 18 bytes, 256 KiB.
    constexpr zip_uint64_t kPedaco = 1 << 18;
    QByteArray buffer(qsizetype(kPedaco), Qt::Uninitialized);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    auto recusa = [&](const QString& motivo) {
        zip_close(z);
        throw ErroArquivo(QStringLiteral("O arquivo compactado %1 foi recusado: %2").arg(QDir::toNativeSeparators(caminho), motivo));
    };
    // two members of one name (whatever the case) would hide one another
    QSet<QString> nomes;
    // This first pass rejects case-insensitive duplicate CSV names before any callback runs, so a
    // refused archive delivers nothing.
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry whose stat fails is skipped here and in the reading pass.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        const QString nome = QString::fromLocal8Bit(st.name);
        if (!nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) continue;
        if (nomes.contains(nome.toUpper()))
            recusa(QStringLiteral("há dois arquivos de nome %1 (sem distinguir maiúsculas de minúsculas).").arg(nome));
        nomes.insert(nome.toUpper());
    }
    qint64 totalRemessa = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        const QString nome = QString::fromLocal8Bit(st.name);
        if (!nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) continue;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        // An entry that cannot be opened is skipped without any callback.
        if (!f) continue;
        inicio(nome);
        zip_uint64_t total = 0;
        zip_int64_t lidos = 0;
        // the sizes the archive declares are not trusted: the bytes are counted
        while ((lidos = zip_fread(f, buffer.data(), kPedaco)) > 0) {
            // Both counters use bytes actually read, so the caps hold whatever sizes the archive
            // claims.
            total += zip_uint64_t(lidos);
            totalRemessa += lidos;
            // The caps are tested before pedaco, so a piece that crosses them is never delivered.
            if (total > zip_uint64_t(kMaxBytesArquivo) || totalRemessa > kMaxBytesRemessa) {
                zip_fclose(f);
                // Megabytes are truncated by the shift: 1 GiB plus 5 bytes shows as 1024.
                recusa(QStringLiteral("%1 passa de %2 MB descompactado (o limite é %3 MB por arquivo e %4 MB no total).")
                           .arg(nome)
                           .arg(total >> 20)
                           .arg(kMaxBytesArquivo >> 20)
                           .arg(kMaxBytesRemessa >> 20));
            }
            pedaco(QByteArrayView(buffer.constData(), qsizetype(lidos)));
        }
        zip_fclose(f);
        // A read error, or a byte count that differs from the declared size, makes the whole
        // archive fail after the file is closed.
        if (lidos < 0 || total != st.size) {
            zip_close(z);
            throw ErroArquivo(QStringLiteral("Não foi possível ler ") + nome + QStringLiteral(" em ") + QDir::toNativeSeparators(caminho));
        }
    }
    zip_close(z);
}

// Builds on the streaming reader: each inicio opens a new pair, and each piece is appended to the
// last one, so whole files are held in memory.
QList<QPair<QString, QByteArray>> LeCsvDoZip(const QString& caminho) {
    QList<QPair<QString, QByteArray>> r;
    PercorreCsvDoZip(
        caminho, [&](const QString& nome) { r.append({nome, QByteArray()}); },
        [&](QByteArrayView pedaco) { r.last().second.append(pedaco); });
    return r;
}

namespace {

ResultadoVerificacao verificaSemTipo(const QString& nome, const QByteArray& dados) {
    const QString codigo = CodigoDoArquivo(nome);
    std::optional<ResultadoVerificacao> melhor;
    // Types are tried in this fixed order, and on a tie the earlier one is kept.
    for (TipoGeracao t : {TipoGeracao::Mensal, TipoGeracao::Planejamento, TipoGeracao::Inclusao}) {
        const LayoutArquivo* l = LayoutDeclarado(t, codigo);
        if (!l) continue;
        ResultadoVerificacao r = VerificaConteudo(l, nome, dados);
        // Only kept problems are compared, so two results that both reach the 1000 cap tie.
        if (!melhor || r.problemas.size() < melhor->problemas.size()) melhor = r;
    }
    // When no type declares the code, the file is checked without a layout and reported as
    // unknown.
    return melhor ? *melhor : VerificaConteudo(nullptr, nome, dados);
}

}  // namespace

bool TipoDosArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao& tipo) {
    // the type whose declarations know most of the files
    int melhor = 0;
    for (TipoGeracao candidato : {TipoGeracao::Mensal, TipoGeracao::Planejamento, TipoGeracao::Inclusao}) {
        int n = 0;
        for (const auto& a : arquivos)
            if (LayoutDeclarado(candidato, CodigoDoArquivo(a.first))) ++n;
        // Strict comparison keeps the earliest type on a tie; tipo is untouched when no type knows
        // any file.
        if (n > melhor) {
            melhor = n;
            tipo = candidato;
        }
    }
    return melhor > 0;
}

QList<QPair<QString, QByteArray>> LeArquivosDoCaminho(const QString& caminho, TipoGeracao* tipo, bool* tipoConhecido) {
    const QFileInfo info(caminho);
    if (!info.exists()) throw ErroArquivo(QStringLiteral("Arquivo ou pasta não encontrado: ") + QDir::toNativeSeparators(caminho));
    QList<QPair<QString, QByteArray>> arquivos;
    TipoGeracao t = TipoGeracao::Mensal;
    // The type comes first from the path's own name; a single file replaces it with its folder's
    // name below.
    bool conhecido = TipoDoNome(info.fileName(), t);
    qint64 total = 0;
    // only regular files, within the caps: a link to a device is no CSV file
    auto le = [&](const QFileInfo& f) {
        const QString nativo = QDir::toNativeSeparators(f.absoluteFilePath());
        // Both the entry and what its canonical path resolves to must be regular files.
        if (!f.isFile() || !QFileInfo(f.canonicalFilePath()).isFile())
            throw ErroArquivo(nativo + QStringLiteral(" não é um arquivo comum."));
        // The size on disk is counted before the read, so the total cap refuses a file without
        // reading it.
        total += f.size();
        if (f.size() > kMaxBytesArquivo || total > kMaxBytesRemessa)
            throw ErroArquivo(QStringLiteral("%1 foi recusado: passa do limite de %2 MB por arquivo e %3 MB no total.")
                                  .arg(nativo)
                                  .arg(kMaxBytesArquivo >> 20)
                                  .arg(kMaxBytesRemessa >> 20));
        QFile arquivo(f.absoluteFilePath());
        if (!arquivo.open(QIODevice::ReadOnly)) throw ErroArquivo(QStringLiteral("Não foi possível ler ") + nativo);
        // Reading one byte past the cap detects a file that grew after its size was taken.
        QByteArray dados = arquivo.read(kMaxBytesArquivo + 1);
        if (dados.size() > kMaxBytesArquivo) throw ErroArquivo(nativo + QStringLiteral(" cresceu além do limite durante a leitura."));
        arquivos.append({f.fileName(), std::move(dados)});
    };
    if (info.isDir()) {
        const QDir dir(caminho);
        QSet<QString> nomes;
        // QDir::System lets non-regular entries through, so le refuses them with an error instead
        // of skipping them.
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files | QDir::System,
                                                    QDir::Name)) {
            // Two names that differ only in case make the whole folder fail.
            if (nomes.contains(f.fileName().toUpper()))
                throw ErroArquivo(QStringLiteral("A pasta %1 tem dois arquivos de nome %2 (sem distinguir maiúsculas de minúsculas).")
                                      .arg(QDir::toNativeSeparators(caminho), f.fileName()));
            nomes.insert(f.fileName().toUpper());
            le(f);
        }
    } else if (info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0) {
        // The zip bypasses le; PercorreCsvDoZip applies the byte caps while reading.
        if (!info.isFile() || !QFileInfo(info.canonicalFilePath()).isFile())
            throw ErroArquivo(QDir::toNativeSeparators(caminho) + QStringLiteral(" não é um arquivo comum."));
        arquivos = LeCsvDoZip(caminho);
    } else {
        le(info);
        // For a single file, only its folder's name can tell the type.
        conhecido = TipoDoNome(info.absoluteDir().dirName(), t);
    }
    // When the names tell nothing, the file codes decide; if no type knows any, t stays Mensal.
    if (!conhecido) TipoDosArquivos(arquivos, t);
    if (tipo) *tipo = t;
    if (tipoConhecido) *tipoConhecido = conhecido;
    return arquivos;
}

QList<ResultadoVerificacao> VerificaArquivos(const QList<QPair<QString, QByteArray>>& arquivos, TipoGeracao tipo,
                                             bool tipoConhecido) {
    QList<ResultadoVerificacao> r;
    for (const auto& [nome, dados] : arquivos)
        r.append(tipoConhecido ? VerificaConteudo(LayoutDeclarado(tipo, CodigoDoArquivo(nome)), nome, dados)
                               : verificaSemTipo(nome, dados));
    return r;
}

QList<ResultadoVerificacao> VerificaCaminho(const QString& caminho) {
    TipoGeracao tipo;
    bool conhecido = false;
    // LeArquivosDoCaminho always sets tipo because a pointer is passed, so the uninitialized value
    // is never read.
    const QList<QPair<QString, QByteArray>> arquivos = LeArquivosDoCaminho(caminho, &tipo, &conhecido);
    return VerificaArquivos(arquivos, tipo, conhecido);
}
