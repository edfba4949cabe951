// XML data packets (root DATAPACKET) of the in-memory table.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QBuffer>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <exception>

#include "foundation/Ansi.h"
#include "foundation/GravacaoSegura.h"
#include "foundation/Tabela.h"
#include "foundation/ValorCampo.h"

using namespace valorcampo;

namespace {

// Converts Qt's '/' separators to the platform's own, so every error message shows the path the
// way the user would type it.
QString Nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

// The packet's bytes as text. The accounting suite writes Windows-1252
// bytes, often without declaring them; a declared encoding is honoured.
// The declaration's encoding is dropped, for the reader gets a QString.
QString DecodificaPacote(const QByteArray& bytes, const QString& caminho) {
    // Matches an XML declaration that carries an encoding attribute and keeps only what comes
    // before it: `<?xml version="1.0" encoding="windows-1252"?>` becomes `<?xml version="1.0"?>`
    // when group 1 replaces the whole match at the end.
    static const QRegularExpression kSemCodificacao(
        QStringLiteral(R"(^(\s*<\?xml[^?>]*?)\s+encoding\s*=\s*(["'])[^"']*\2)"));
    QString texto;
    // A UTF-8 signature decides the encoding before any declaration is looked at. Its three bytes
    // are skipped so they do not reach the reader as text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Either UTF-16 signature picks the UTF-16 decoder, which uses the signature to choose the
        // byte order.
        QStringDecoder utf16(QStringDecoder::Utf16);
        texto = utf16.decode(bytes);
    } else {
        QByteArray codificacao;
        // Only the first 512 bytes are searched for a declaration. Leading blanks are trimmed, so
        // a declaration after whitespace is still found.
        const QByteArray inicio = bytes.left(512).trimmed();
        if (inicio.startsWith("<?xml")) {
            // The search for encoding= stops at the first "?>", so an attribute of that name
            // further into the document is never taken for the declaration's.
            const qsizetype fim = inicio.indexOf("?>");
            static const QRegularExpression kCodificacao(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"));
            const auto m = kCodificacao.match(QString::fromLatin1(inicio.left(fim < 0 ? inicio.size() : fim)));
            // Lowercased so that "UTF-8" and "utf-8" match the same branch below.
            if (m.hasMatch()) codificacao = m.captured(1).trimmed().toLower().toLatin1();
        }
        // No declared encoding, or any Latin-1 or Windows-1252 spelling, is read through DeAnsi,
        // the same decoder the suite's undeclared files need.
        if (codificacao.isEmpty() || codificacao == "windows-1252" || codificacao == "cp1252" ||
            codificacao == "iso-8859-1" || codificacao == "iso8859-1" || codificacao == "latin1" ||
            codificacao == "latin-1") {
            texto = DeAnsi(bytes);
        } else if (codificacao == "utf-8" || codificacao == "utf8") {
            texto = QString::fromUtf8(bytes);
        } else {
            // Any other name is looked up among the converters Qt knows. A name Qt does not know
            // stops the load with the name quoted, rather than decoding the file wrongly.
            const auto enc = QStringConverter::encodingForName(codificacao.constData());
            if (!enc)
                throw ErroArquivo(QStringLiteral("O arquivo \"%1\" usa uma codificação não suportada (%2).")
                                      .arg(Nativo(caminho), QString::fromLatin1(codificacao)));
            QStringDecoder decodificador(*enc);
            texto = decodificador.decode(bytes);
        }
    }
    // Runs on every branch, so the reader never receives a declaration claiming an encoding the
    // QString no longer has.
    texto.replace(kSemCodificacao, QStringLiteral("\\1"));
    return texto;
}

// Maps each field kind to the fieldtype written in FIELD. DefDoXml reads each of these names back
// to the same kind; fixed-width text is told apart by its SUBTYPE.
QString TipoXml(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Texto: case TipoCampo::TextoFixo: return QStringLiteral("string");
    case TipoCampo::Memo: return QStringLiteral("bin.hex");
    case TipoCampo::Inteiro: return QStringLiteral("i4");
    case TipoCampo::Decimal: return QStringLiteral("fixed");
    case TipoCampo::Real: return QStringLiteral("r8");
    case TipoCampo::Data: return QStringLiteral("date");
    case TipoCampo::Hora: return QStringLiteral("time");
    case TipoCampo::DataHora: return QStringLiteral("dateTime");
    case TipoCampo::Logico: return QStringLiteral("boolean");
    }
    // Reached only for a value outside the enum; such a field is written as string.
    return QStringLiteral("string");
}

DefCampo DefDoXml(const QXmlStreamAttributes& a) {
    DefCampo d;
    d.nome = a.value(QLatin1String("attrname")).toString();
    // Lowercased before comparing, so the "dateTime" written by TipoXml is read back as
    // "datetime".
    const QString tipo = a.value(QLatin1String("fieldtype")).toString().toLower();
    const QString subtipo = a.value(QLatin1String("SUBTYPE")).toString();
    // A missing or non-numeric WIDTH gives 0.
    d.largura = a.value(QLatin1String("WIDTH")).toInt();
    static const QStringList kInteiros = {QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i4"), QStringLiteral("i8"),
                                          QStringLiteral("ui1"), QStringLiteral("ui2"), QStringLiteral("ui4"), QStringLiteral("ui8")};
    // Any SUBTYPE starting with "Fixed", such as the "FixedChar" written by salvaXml, marks
    // fixed-width text.
    if (tipo == u"string" || tipo == u"string.uni" || tipo == u"wstring")
        d.tipo = subtipo.startsWith(u"Fixed", Qt::CaseInsensitive) ? TipoCampo::TextoFixo : TipoCampo::Texto;
    else if (tipo == u"bin.hex")
        d.tipo = TipoCampo::Memo;
    else if (kInteiros.contains(tipo))
        d.tipo = TipoCampo::Inteiro;
    else if (tipo == u"fixed" || tipo == u"fixedfmt") {
        d.tipo = TipoCampo::Decimal;
        // Without DECIMALS the scale is 4. The result is then held to 0..18, so "DECIMALS=25"
        // gives 18 and "-1" gives 0.
        d.escala = a.hasAttribute(QLatin1String("DECIMALS")) ? a.value(QLatin1String("DECIMALS")).toInt() : 4;
        d.escala = qBound(0, d.escala, 18);
    } else if (tipo == u"r8" || tipo == u"r4" || tipo == u"float")
        d.tipo = TipoCampo::Real;
    else if (tipo == u"date")
        d.tipo = TipoCampo::Data;
    else if (tipo == u"time")
        d.tipo = TipoCampo::Hora;
    else if (tipo == u"datetime" || tipo == u"sqldatetime")
        d.tipo = TipoCampo::DataHora;
    else if (tipo == u"boolean")
        d.tipo = TipoCampo::Logico;
    else
        d.tipo = TipoCampo::Texto;
    // An unknown fieldtype falls through to plain text, so its values are kept as written instead
    // of refused.
    return d;
}

QVariant ValorDoXml(QStringView s, const DefCampo& d, bool& ok) {
    // ok starts true, so a blank value of any kind is accepted as absent.
    ok = true;
    switch (d.tipo) {
    // Text kinds keep the attribute exactly, blanks included, and can never fail.
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: return s.toString();
    default: break;
    }
    // For every other kind, a blank or empty value gives an invalid QVariant, the same as an
    // attribute missing from the row.
    if (s.trimmed().isEmpty()) return {};
    switch (d.tipo) {
    case TipoCampo::Inteiro: {
        // A value that does not parse sets ok false through toLongLong. The invalid QVariant then
        // only reaches a caller that already sees the failure.
        const qint64 v = s.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case TipoCampo::Decimal: {
        qint64 v = 0;
        // LeDecimal parses the text at the field's scale into a 64-bit integer. Its result is the
        // verdict, and the variant is returned either way.
        ok = LeDecimal(s, d.escala, v);
        return QVariant(v);
    }
    case TipoCampo::Real: {
        double v = 0;
        ok = LeReal(s, v);
        return QVariant(v);
    }
    case TipoCampo::Data: {
        const QDate v = LeData(s);
        ok = v.isValid();
        return QVariant(v);
    }
    case TipoCampo::Hora: {
        const QTime v = LeHora(s);
        ok = v.isValid();
        return QVariant(v);
    }
    case TipoCampo::DataHora: {
        const QDateTime v = LeDataHora(s);
        ok = v.isValid();
        return QVariant(v);
    }
    case TipoCampo::Logico: {
        // Accepts only true/false, in any case, or 1/0. Anything else, such as "yes", sets ok
        // false, and the returned value is then false.
        const QStringView t = s.trimmed();
        ok = t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0 ||
             t == u"1" || t == u"0";
        return QVariant(t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1");
    }
    default: return {};
    }
}

// Characters XML 1.0 cannot carry become blanks, so the file stays readable.
QString TextoXmlValido(const QString& s) {
    // Control characters other than tab, newline and carriage return, and the two non-characters
    // U+FFFE and U+FFFF, cannot appear in XML 1.0 text.
    auto invalido = [](char16_t c) {
        return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
    };
    qsizetype i = 0;
    while (i < s.size() && !invalido(s[i].unicode()) && !s[i].isSurrogate()) ++i;
    if (i == s.size()) return s;
    QString limpo = s;
    for (qsizetype j = 0; j < limpo.size(); ++j) {
        const QChar c = limpo[j];
        // A high surrogate directly followed by a low one is a valid pair and is kept. Both halves
        // are stepped over together.
        if (c.isHighSurrogate() && j + 1 < limpo.size() && limpo[j + 1].isLowSurrogate()) {
            ++j;
            continue;
        }
        // Only an unpaired surrogate or an invalid character becomes a blank, so "a\x01b" is
        // written as "a b".
        if (invalido(c.unicode()) || c.isSurrogate()) limpo[j] = u' ';
    }
    return limpo;
}

QString ValorParaXml(const QVariant& v, const DefCampo& d) {
    switch (d.tipo) {
    case TipoCampo::Texto: case TipoCampo::TextoFixo: case TipoCampo::Memo: return TextoXmlValido(Texto(v));
    // Written with 64 bits; salvaXml has already widened the declared type to i8 when a value
    // needs it.
    case TipoCampo::Inteiro: return QString::number(v.toLongLong());
    case TipoCampo::Decimal: return TextoDecimal(v.toLongLong(), d.escala, u'.');
    // Shortest form that reads back to the same double, such as "0.1" rather than
    // "0.10000000000000001".
    case TipoCampo::Real: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case TipoCampo::Data: return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    // The milliseconds follow the seconds with no separator: 13:05:09 and 7 ms gives
    // "13:05:09007".
    case TipoCampo::Hora: return v.toTime().toString(QStringLiteral("hh:mm:sszzz"));
    case TipoCampo::DataHora: {
        const QDateTime dh = v.toDateTime();
        // Date and time are joined by a literal 'T'; DataHora therefore follows the same date and
        // time formats as the Data and Hora cases.
        return dh.date().toString(QStringLiteral("yyyyMMdd")) + u'T' + dh.time().toString(QStringLiteral("hh:mm:sszzz"));
    }
    case TipoCampo::Logico: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return {};
}

}  // namespace

namespace {

// What the XML writer gives, passed to the temporary file a megabyte at a
// time: a large log is never held whole as text. A failed write is kept
// and raised by the caller (the writer itself does not pass exceptions).
class SaidaEmPedacos : public QIODevice {
public:
    // Opened here because QXmlStreamWriter writes only to an open device.
    explicit SaidaEmPedacos(GravadorArquivo& g) : m_g(g) { open(QIODevice::WriteOnly); }
    void descarrega() {
        // A failure caught during an earlier write is raised at this point, before the remainder
        // is written after it.
        if (m_erro) std::rethrow_exception(m_erro);
        m_g.grava(m_pendente);
        m_pendente.resize(0);
    }

protected:
    // Write-only device: every read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 tamanho) override {
        // After one failure every later write also fails at once, so nothing more is appended past
        // the lost piece.
        if (m_erro) return -1;
        m_pendente.append(dados, tamanho);
        // Pieces are handed on once 1 << 20 = 1048576 bytes have gathered. The remainder waits for
        // descarrega.
        if (m_pendente.size() >= (1 << 20)) {
            try {
                m_g.grava(m_pendente);
            } catch (...) {
                // The exception is kept rather than thrown through QXmlStreamWriter. Returning -1
                // makes the writer record an error of its own.
                m_erro = std::current_exception();
                return -1;
            }
            // Cleared only after a successful write, so a failed piece is never counted as
            // written.
            m_pendente.resize(0);
        }
        return tamanho;
    }

private:
    GravadorArquivo& m_g;
    QByteArray m_pendente;
    std::exception_ptr m_erro;
};

}  // namespace

void Tabela::salvaXml(const QString& caminho, const Tabela* mais) const {
    // packed rows are read where they are (a log keeps its texts once)
    concluiCarga();
    // mais is optional. Its rows follow this table's rows under this table's field list, and are
    // read by column position.
    if (mais) mais->concluiCarga();
    const int proprias = totalLinhas();
    const int total = proprias + (mais ? mais->totalLinhas() : 0);
    // Rows are numbered across both tables: with 3 own rows and 2 in mais, row 4 is row 1 of mais.
    const auto valor = [&](int i, int c) { return i < proprias ? this->valor(i, c) : mais->valor(i - proprias, c); };
    // Written a piece at a time under a temporary name, synced, then renamed.
    GravadorArquivo gravador(caminho);
    SaidaEmPedacos arquivo(gravador);

    QXmlStreamWriter w(&arquivo);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (int c = 0; c < m_campos.size(); ++c) {
        const DefCampo& d = m_campos[c];
        QString tipo = TipoXml(d.tipo);
        int largura = d.largura;
        if (d.tipo == TipoCampo::Inteiro) {
            for (int i = 0; i < total; ++i) {
                const QVariant v = valor(i, c);
                // A single value beyond the 32-bit range declares the whole column as i8. The scan
                // stops at the first such value.
                if (v.isValid() && (v.toLongLong() > INT_MAX || v.toLongLong() < INT_MIN)) {
                    tipo = QStringLiteral("i8");
                    break;
                }
            }
        } else if ((d.tipo == TipoCampo::Texto || d.tipo == TipoCampo::TextoFixo) && largura <= 0) {
            // Without a declared width, text columns take the length of their longest value, with
            // at least 1, so a column of empty values still has a width.
            largura = 1;
            for (int i = 0; i < total; ++i) {
                const QVariant v = valor(i, c);
                if (v.isValid()) largura = qMax(largura, int(Texto(v).size()));
            }
        } else if (d.tipo == TipoCampo::Decimal && largura <= 0) {
            // Decimal columns without a declared width are written with 18.
            largura = 18;
        }
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), d.nome);
        w.writeAttribute(QStringLiteral("fieldtype"), tipo);
        if (d.tipo == TipoCampo::Memo) w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        if (d.tipo == TipoCampo::TextoFixo) w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("FixedChar"));
        if (d.tipo == TipoCampo::Decimal) w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(d.escala));
        // WIDTH is written only for the text and decimal kinds, which are the only ones given a
        // width above.
        if (d.tipo == TipoCampo::Texto || d.tipo == TipoCampo::TextoFixo || d.tipo == TipoCampo::Decimal)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(largura));
    }
    w.writeEndElement();  // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();  // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (int i = 0; i < total; ++i) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        for (int c = 0; c < m_campos.size(); ++c) {
            const QVariant v = valor(i, c);
            // Absent values are left out of the row. The reader treats a missing attribute as
            // absent too.
            if (v.isValid()) w.writeAttribute(m_campos[c].nome, ValorParaXml(v, m_campos[c]));
        }
    }
    w.writeEndElement();  // ROWDATA
    w.writeEndElement();  // DATAPACKET
    w.writeEndDocument();
    // Flushed before the error check, so a failed disk write surfaces as its own ErroArquivo, with
    // its reason, rather than the generic message below.
    arquivo.descarrega();
    if (w.hasError())
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Nativo(caminho)));
    // Only a complete, error-free document replaces the destination.
    gravador.conclui();
}

void Tabela::carregaXml(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(Nativo(caminho), arquivo.errorString()));
    // The whole file is decoded into one string, which both readers below parse.
    const QString texto = DecodificaPacote(arquivo.readAll(), caminho);
    arquivo.close();

    QXmlStreamReader r(texto);
    auto erroXml = [&]() {
        return ErroArquivo(QStringLiteral("O arquivo \"%1\" não é um XML válido: %2 (linha %3, coluna %4).")
                               .arg(Nativo(caminho), r.errorString())
                               .arg(r.lineNumber())
                               .arg(r.columnNumber()));
    };
    {
        // A broken document is reported as such before its structure is judged.
        QXmlStreamReader v(texto);
        while (!v.atEnd()) v.readNext();
        // A separate reader runs over the whole text first. A broken document is then reported
        // with the position of its syntax error, not as a wrong or missing element. Text of only
        // blanks passes here and is reported below as empty.
        if (v.hasError() && !texto.trimmed().isEmpty())
            throw ErroArquivo(QStringLiteral("O arquivo \"%1\" não é um XML válido: %2 (linha %3, coluna %4).")
                                  .arg(Nativo(caminho), v.errorString())
                                  .arg(v.lineNumber())
                                  .arg(v.columnNumber()));
    }
    // No element at all means either a parse error or an empty document. Each gets its own
    // message.
    if (!r.readNextStartElement()) throw r.hasError() ? erroXml() : ErroArquivo(QStringLiteral("O arquivo \"%1\" está vazio.").arg(Nativo(caminho)));
    // The root name is compared with exact case.
    if (r.name() != u"DATAPACKET")
        throw ErroArquivo(QStringLiteral("O arquivo \"%1\" não é um pacote de dados (DATAPACKET).").arg(Nativo(caminho)));

    // What cannot be read is refused, naming the file and the reason: a
    // packet read half would give files with wrong values and no log entry.
    const auto recusa = [&](const QString& motivo) {
        return ErroArquivo(QStringLiteral("O arquivo \"%1\" não pode ser lido: %2 (linha %3).")
                               .arg(Nativo(caminho), motivo)
                               .arg(r.lineNumber()));
    };
    QList<DefCampo> campos;
    std::vector<QVariantList> linhas;
    // Keys are the names in capitals, so two fields differing only in case are refused as
    // repeated.
    QHash<QString, int> porNome;  // field names in capitals: matched whatever their case
    bool temMetadados = false;
    while (r.readNextStartElement()) {
        if (r.name() == u"METADATA") {
            if (temMetadados) throw recusa(QStringLiteral("METADATA repetido"));
            temMetadados = true;
            while (r.readNextStartElement()) {
                if (r.name() == u"FIELDS") {
                    while (r.readNextStartElement()) {
                        if (r.name() == u"FIELD") {
                            const DefCampo d = DefDoXml(r.attributes());
                            if (d.nome.trimmed().isEmpty()) throw recusa(QStringLiteral("campo (FIELD) sem nome (attrname)"));
                            const QString chave = d.nome.toUpper();
                            if (porNome.contains(chave)) throw recusa(QStringLiteral("campo %1 repetido").arg(d.nome));
                            porNome.insert(chave, int(campos.size()));
                            campos.append(d);
                        }
                        // Moves past the end of the FIELD just read, or of any other child of
                        // FIELDS, so the loop resumes at the next sibling.
                        r.skipCurrentElement();
                    }
                } else {
                    r.skipCurrentElement();
                }
            }
            // A parse error inside METADATA also ends the loops with no fields. It is left for the
            // error check after the loop, which reports the XML position instead.
            if (campos.isEmpty() && !r.hasError()) throw recusa(QStringLiteral("METADATA sem nenhum campo (FIELDS/FIELD)"));
        } else if (r.name() == u"ROWDATA") {
            // Rows can only be matched to fields already known, so METADATA must come first.
            // Further ROWDATA elements append to the same rows.
            if (!temMetadados) throw recusa(QStringLiteral("ROWDATA antes de METADATA"));
            while (r.readNextStartElement()) {
                if (r.name() == u"ROW") {
                    // Sized to the field list, so a field without an attribute in this row stays
                    // an invalid QVariant.
                    QVariantList linha(campos.size());
                    for (const QXmlStreamAttribute& a : r.attributes()) {
                        auto it = porNome.constFind(a.name().toString().toUpper());
                        if (it == porNome.cend()) {
                            // the row's change mark of the dataset engine
                            if (a.name().compare(u"RowState", Qt::CaseInsensitive) == 0) continue;
                            // An attribute naming no field is refused rather than ignored, so
                            // misspelt field names cannot silently drop data.
                            throw recusa(QStringLiteral("o atributo %1 da linha (ROW) não é campo do pacote").arg(a.name()));
                        }
                        const DefCampo& d = campos[it.value()];
                        bool ok = true;
                        // When a field is repeated in one row, the later attribute overwrites the
                        // earlier.
                        linha[it.value()] = ValorDoXml(a.value(), d, ok);
                        if (!ok)
                            throw ErroArquivo(QStringLiteral("O arquivo \"%1\" traz o valor '%2' inválido para o campo %3 (linha %4).")
                                                  .arg(Nativo(caminho), a.value().toString(), d.nome)
                                                  .arg(r.lineNumber()));
                    }
                    linhas.push_back(std::move(linha));
                }
                // Children other than ROW, and the end of each ROW, are skipped here.
                r.skipCurrentElement();
            }
        } else {
            // Top-level elements other than METADATA and ROWDATA are skipped with their contents.
            r.skipCurrentElement();
        }
    }
    while (!r.atEnd() && !r.hasError()) r.readNext();  // nothing but comments may follow the root
    if (r.hasError()) throw erroXml();
    // A DATAPACKET with ROWDATA alone, or with nothing, never reached the METADATA branch.
    if (!temMetadados) throw ErroArquivo(QStringLiteral("O arquivo \"%1\" não pode ser lido: falta METADATA.").arg(Nativo(caminho)));

    // The table's own state is changed only from here on, after the whole packet has been read. A
    // refused file therefore leaves the current fields and rows as they were.
    defineCampos(campos);
    desempacota();
    // The rows built above replace any rows held before.
    m_linhas = std::move(linhas);
    m_sujo = true;
    m_aberta = true;
    primeiro();
}
