// What the court checks across the files and months of a monthly
// remittance: bank and cash balances that close, accounts and documents
// that the remittance itself declares, and the months before it.
#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "engine/Consistencia.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"
#include "monthly/Mensal.h"

namespace {

// These texts are the last element of each quebra: they tell the user where in the system to
// correct the data behind a break.
const QString kResolverSaldo = QStringLiteral(
    "CONFIRA NO MÓDULO CONTAS OS LANÇAMENTOS DA CONTA NO MÊS (SALDOS, RECEITAS, PAGAMENTOS E TRANSFERÊNCIAS): "
    "O SALDO FINAL DEVE SER O INICIAL MAIS AS ENTRADAS MENOS AS SAÍDAS.");
const QString kResolverSaldoAnterior = QStringLiteral(
    "CONFIRA SE HOUVE LANÇAMENTO COM DATA DO MÊS ANTERIOR FEITO DEPOIS QUE AQUELA REMESSA FOI GERADA (MÓDULO "
    "CONTAS). SE HOUVE, GERE E ENVIE DE NOVO O MÊS ANTERIOR; O SALDO INICIAL DESTE MÊS DEVE SER O FINAL DAQUELE.");
const QString kResolverConta = QStringLiteral(
    "INFORMAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO. A CONTA CITADA DEVE SER UMA CONTA BANCÁRIA DA "
    "ENTIDADE, DECLARADA NO ARQUIVO CTB DA MESMA REMESSA.");
const QString kResolverDocumento = QStringLiteral(
    "INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES. O CREDOR DEVE ESTAR CADASTRADO COM ESSE "
    "DOCUMENTO PARA ENTRAR NO ARQUIVO PESSOA DESTA REMESSA OU DE UMA REMESSA ANTERIOR DO ANO.");
const QString kResolverRestos = QStringLiteral(
    "INFORMAR EM: MÓDULO CONTAS - DESPESA - EMPENHOS - LOCALIZE O EMPENHO E ALTERE INFORMANDO-O. A LIQUIDAÇÃO E O "
    "PAGAMENTO DE RESTOS A PAGAR USAM A UNIDADE E A FONTE INFORMADAS NO ARQUIVO RSP DE JANEIRO.");

// Turns a raw field into display text for the messages.
QString texto(QByteArrayView v) { return TextoCampo(v); }

// A document as PESSOA and the other files may both write it: a CPF padded
// to fourteen digits is the same CPF.
QByteArray documento(QByteArrayView v) {
    // Trims the value, then drops leading zeros but always keeps the last character. "  000123 "
    // gives "123", "000" gives "0", and an empty field stays empty.
    QByteArray d = v.trimmed().toByteArray();
    qsizetype zeros = 0;
    while (zeros < d.size() - 1 && d.at(zeros) == '0') ++zeros;
    return d.mid(zeros);
}
// An unreadable or empty amount counts as 0. Amounts are kept as integers, so sums compare
// exactly.
qint64 valor(QByteArrayView v) { return ValorDoCampo(v).value_or(0); }

// The month before, "" in January (the year before is another history).
QString mesAnterior(const QString& mes) {
    // "03" gives "02". "01", "13" and non-numbers (toInt gives 0) give "".
    const int m = mes.toInt();
    return m > 1 && m <= 12 ? InteiroZeros(m - 1, 2) : QString();
}

// ------------------------------------------------------------ balances

// Per account and source (CTB) or per organ (CAIXA): the opening balance
// plus the month's entries minus its exits is the closing balance; and the
// opening balance is the closing one of the previous month kept.
class Saldos : public RegraConsistencia {
public:
    // Names of records and fields in the checked file's own layout.
    struct Leiaute {
        const char* arquivo;
        const char* saldo;          // record of the balances
        const char* movimento;      // record of the movements
        QList<const char*> conta;   // fields naming the account in both
        const char* inicial;
        const char* final_;
        const char* tipoMov;        // "1" entry, "2" exit
        const char* valorMov;
    };
    explicit Saldos(Leiaute l) : m_l(std::move(l)) {}
    // Each instance follows a single file, the one named in its Leiaute.
    bool interessa(const QString& codigo, const LayoutArquivo*) const override { return codigo == QLatin1String(m_l.arquivo); }

    // For a balance line, the first line of a key wins and later duplicates are ignored. A
    // movement adds its value, or subtracts it when the type is "2". A movement that comes before
    // its account's balance line still counts, because the balance later fills the same Conta.
    // Example: opening 1000, entry 300, exit 200 give movements 100, so the closing balance must
    // be 1100.
    void linha(const LinhaLida& l) override {
        if (l.arquivo != QLatin1String(m_l.arquivo) || !l.registro) return;
        if (l.tipo == QByteArrayView(m_l.saldo)) {
            const QByteArray k = chave(l);
            Conta& c = m_contas[k];
            if (c.linha == 0) {
                c.linha = l.numero;
                c.inicial = valor(l.campo(m_l.inicial));
                c.final_ = valor(l.campo(m_l.final_));
                m_ordem.append(k);
            }
        } else if (l.tipo == QByteArrayView(m_l.movimento)) {
            const qint64 v = valor(l.campo(m_l.valorMov));
            m_contas[chave(l)].movimentos += l.campo(m_l.tipoMov).trimmed() == QByteArrayView("2") ? -v : v;
        }
    }

    // Accounts are checked in the order their balance lines appeared. Movements whose key never
    // had a balance line are not in m_ordem, so they are never reported.
    void fim() override {
        for (const QByteArray& k : std::as_const(m_ordem)) {
            const Conta& c = m_contas[k];
            if (c.inicial + c.movimentos == c.final_) continue;
            v->quebra({QString::fromLatin1(m_l.arquivo), c.linha, QString::fromLatin1(m_l.final_),
                       QStringLiteral("SALDO FINAL %1 DIFERE DE SALDO INICIAL %2 + MOVIMENTOS %3%4")
                           .arg(TextoValor(c.final_), TextoValor(c.inicial), TextoValor(c.movimentos), descreve(k)),
                       kResolverSaldo});
        }
        confereMesAnterior();
    }

private:
    // A line of 0 marks an account seen only through movements so far.
    struct Conta {
        int linha = 0;
        qint64 inicial = 0, final_ = 0, movimentos = 0;
    };

    // without account fields, the movements are the balance line's before it
    QByteArray chave(const LinhaLida& l) {
        if (m_l.conta.isEmpty()) {
            if (l.tipo == QByteArrayView(m_l.saldo)) m_ultimoSaldo = QByteArray::number(l.numero);
            return m_ultimoSaldo;
        }
        QByteArray r;
        for (const char* c : m_l.conta) r += l.campo(c).trimmed().toByteArray() + '\x1f';
        return r;
    }
    // Splitting on the trailing separator leaves an extra empty part; the loop is bounded by the
    // account fields, so that part is skipped. For CAIXA the result is "".
    QString descreve(const QByteArray& k) const {
        const QList<QByteArray> partes = k.split('\x1f');
        QStringList r;
        for (qsizetype i = 0; i < m_l.conta.size(); ++i)
            if (i < partes.size()) r << QString::fromLatin1(m_l.conta.at(i)) + QLatin1Char(' ') + texto(partes.at(i));
        return r.isEmpty() ? QString() : QStringLiteral(" (") + r.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    // Does nothing in January, when this month's file was not read, or when the history has no
    // earlier file; it gives no message in those cases. The earlier balance lines are read with
    // the account fields followed by the closing balance, so that value is campos.last().
    void confereMesAnterior() {
        const ContextoConsistencia& c = v->contexto();
        const QString anterior = mesAnterior(c.mes);
        if (anterior.isEmpty() || !v->leu(QString::fromLatin1(m_l.arquivo))) return;
        const QByteArray* dados = v->anterior(anterior, QString::fromLatin1(m_l.arquivo), QString::fromLatin1(m_l.arquivo));
        if (!dados) return;
        QList<const char*> rotulos = m_l.conta;
        rotulos << m_l.final_;
        // balances without account fields match the month before's in order
        QHash<QByteArray, qint64> finais;
        int ordem = 0;
        for (const LinhaAnterior& a : LinhasDoRegistro(c.tipo, QString::fromLatin1(m_l.arquivo), m_l.saldo, *dados, rotulos)) {
            // Without account fields, the Nth earlier balance line pairs with this month's Nth.
            // With fields, the key is built as chave builds it. A repeated earlier key keeps its
            // last value.
            QByteArray k = m_l.conta.isEmpty() ? QByteArray::number(ordem++) : QByteArray();
            for (qsizetype i = 0; i < m_l.conta.size(); ++i) k += a.campos.at(i).trimmed() + '\x1f';
            finais.insert(k, valor(a.campos.last()));
        }
        ordem = 0;
        for (const QByteArray& k : std::as_const(m_ordem)) {
            const Conta& conta = m_contas[k];
            // an account the month before did not have starts from nothing
            const qint64 final_ = finais.value(m_l.conta.isEmpty() ? QByteArray::number(ordem++) : k, 0);
            if (conta.inicial == final_) continue;
            v->quebra({QString::fromLatin1(m_l.arquivo), conta.linha, QString::fromLatin1(m_l.inicial),
                       QStringLiteral("SALDO INICIAL %1 DIFERE DO SALDO FINAL %2 DA REMESSA DO MÊS %3/%4%5")
                           .arg(TextoValor(conta.inicial), TextoValor(final_), anterior, c.exercicio, descreve(k)),
                       kResolverSaldoAnterior});
        }
    }

    Leiaute m_l;
    QByteArray m_ultimoSaldo;
    QHash<QByteArray, Conta> m_contas;
    // First-seen order of balance keys, used for both checks and their messages.
    QList<QByteArray> m_ordem;
};

// ------------------------------------------------------------ references

// Texts named by many lines of a file (accounts, documents), each kept
// once: a citation is then a few integers.
class Textos {
public:
    // NumerosDosTextos gives a text its number. A number equal to the current count marks a new
    // text, which is appended so operator[] of that number returns it.
    int indice(const QByteArray& t) {
        const int i = m_numeros.numero(t);
        if (i == m_textos.size()) m_textos.append(t);
        return i;
    }
    // Only numbers obtained from indice are valid here.
    const QByteArray& operator[](int i) const { return m_textos.at(i); }

private:
    NumerosDosTextos m_numeros;
    QList<QByteArray> m_textos;
};

// A field of a record that names something another file must declare.
struct CampoCitado {
    const char* arquivo;
    const char* registro;
    const char* campo;
};

// Which of `campos` the line's record is; -1 when none.
template <size_t N>
int CampoDaLinha(const LinhaLida& l, const CampoCitado (&campos)[N]) {
    // The first matching entry wins; the index is what Citacao keeps as origem.
    for (size_t i = 0; i < N; ++i)
        if (l.eh(campos[i].arquivo, campos[i].registro)) return int(i);
    return -1;
}

// A line that names something another file must declare.
struct Citacao {
    // As a quint8, it can index at most 256 entries of the table.
    quint8 origem;  // which file and field, in the rule's table of CampoCitado
    int linha;
    int texto;      // in Textos
};

// Every bank account a line names is an account of the remittance's CTB.
class ContasCitadas : public RegraConsistencia {
public:
    bool interessa(const QString& c, const LayoutArquivo*) const override {
        return c == QLatin1String("CTB") || c == QLatin1String("OPS") || c == QLatin1String("CAIXA");
    }
    // When CTB was already read at a file's start, the accounts it declared are complete.
    // Otherwise every citation is kept and checked in fim.
    void inicioArquivo(const QString&) override { m_ctbLido = v->leu(QStringLiteral("CTB")); }
    void linha(const LinhaLida& l) override {
        if (!l.registro) return;
        // Record 10 of CTB declares the accounts, trimmed the same way as the citations.
        if (l.eh("CTB", "10")) {
            m_contas.insert(l.campo("codCTB").trimmed().toByteArray());
            return;
        }
        const int origem = CampoDaLinha(l, kOrigens);
        if (origem < 0) return;
        const QByteArray conta = l.campo(kOrigens[origem].campo).trimmed().toByteArray();
        // A blank account field is not a citation.
        if (conta.isEmpty()) return;
        // with CTB read, an account it declares needs nothing kept
        if (m_ctbLido && m_contas.contains(conta)) return;
        m_citadas.push_back({quint8(origem), l.numero, m_textos.indice(conta)});
    }
    // Without CTB, one warning naming the first citation's file replaces all checks. With CTB,
    // every kept citation is compared with the declared accounts.
    void fim() override {
        if (!m_citadas.empty() && !v->leu(QStringLiteral("CTB"))) {
            v->advertencia(QString::fromLatin1(kOrigens[m_citadas.front().origem].arquivo), QStringLiteral("CTB"),
                           QStringLiteral("O ARQUIVO CTB NÃO FAZ PARTE DO QUE FOI CONFERIDO: AS CONTAS BANCÁRIAS CITADAS "
                                          "NÃO FORAM CONFERIDAS."));
            return;
        }
        for (const Citacao& c : m_citadas) {
            const QByteArray& conta = m_textos[c.texto];
            if (m_contas.contains(conta)) continue;
            const CampoCitado& o = kOrigens[c.origem];
            v->quebra({QString::fromLatin1(o.arquivo), c.linha, QString::fromLatin1(o.campo),
                       QStringLiteral("CONTA BANCÁRIA %1 NÃO ESTÁ NO ARQUIVO CTB DESTA REMESSA").arg(texto(conta)),
                       kResolverConta});
        }
    }

private:
    // The position in this table is what Citacao::origem stores.
    static constexpr CampoCitado kOrigens[] = {
        {"OPS", "12", "codCTB"}, {"CAIXA", "11", "codCTBTransf"}, {"CTB", "21", "codCTBTransf"}};
    bool m_ctbLido = false;
    QSet<QByteArray> m_contas;
    Textos m_textos;
    std::vector<Citacao> m_citadas;
};

// Where a creditor's document is named.
const CampoCitado kDocumentosCitados[] = {
    {"EMP", "12", "nroDocumento"},     {"OPS", "11", "nroDocumento"},  {"HABLIC", "10", "nroDocumento"},
    {"JULGLIC", "10", "nroDocumento"}, {"HOMOLIC", "10", "nroDocumento"}, {"DISPENSA", "17", "nroDocumento"},
};

// The documents every earlier month of the year sent in PESSOA; nullopt
// when a month could not be consulted (the rule then says nothing rather
// than guess).
std::optional<QHash<QByteArray, QString>> documentosAnteriores(VerificadorConsistencia& v, const QString& arquivoQuePede) {
    // Goes through months 1 up to the current one minus one, even after a failure, and maps each
    // normalized document to the last month that sent it. In January the result is empty; it is
    // nullopt if any month returned null.
    const ContextoConsistencia& c = v.contexto();
    QHash<QByteArray, QString> r;
    const int mes = c.mes.toInt();
    bool completo = true;
    for (int m = 1; m < mes; ++m) {
        const QString mm = InteiroZeros(m, 2);
        const QByteArray* dados = v.anterior(mm, QStringLiteral("PESSOA"), arquivoQuePede);
        if (!dados) {
            completo = false;
            continue;
        }
        for (const LinhaAnterior& a : LinhasDoRegistro(c.tipo, QStringLiteral("PESSOA"), "10", *dados, {"nroDocumento"}))
            r.insert(documento(a.campos.first()), mm);
    }
    if (!completo) return std::nullopt;
    return r;
}

// Every creditor's document is in this remittance's PESSOA or in one of
// an earlier month of the year.
class DocumentosCitados : public RegraConsistencia {
public:
    // Follows PESSOA and each file listed in kDocumentosCitados.
    bool interessa(const QString& c, const LayoutArquivo*) const override {
        if (c == QLatin1String("PESSOA")) return true;
        for (const CampoCitado& d : kDocumentosCitados)
            if (c == QLatin1String(d.arquivo)) return true;
        return false;
    }
    // Same rule as in ContasCitadas: an unread PESSOA keeps every citation for fim.
    void inicioArquivo(const QString&) override { m_pessoaLida = v->leu(QStringLiteral("PESSOA")); }
    void linha(const LinhaLida& l) override {
        if (!l.registro) return;
        if (l.eh("PESSOA", "10")) {
            m_pessoas.insert(documento(l.campo("nroDocumento")));
            return;
        }
        const int origem = CampoDaLinha(l, kDocumentosCitados);
        if (origem < 0) return;
        // Both sides are normalized, so a cited "000123" matches "123" in PESSOA.
        const QByteArrayView doc = l.campo(kDocumentosCitados[origem].campo).trimmed();
        if (doc.isEmpty()) return;
        QByteArray normalizado = documento(doc);
        // with PESSOA read, a document it declares needs nothing kept
        if (m_pessoaLida && m_pessoas.contains(normalizado)) return;
        m_citados.push_back({quint8(origem), l.numero, m_textos.indice(normalizado)});
    }
    // With PESSOA read, the history is loaded only at the first document missing from this
    // remittance. In January that history is an empty set, so any such document breaks. After
    // January without history, one warning is given and the checks stop. A missing month stops
    // them without another message.
    void fim() override {
        if (m_citados.empty()) return;
        if (!v->leu(QStringLiteral("PESSOA"))) {
            v->advertencia(arquivo(m_citados.front()), QStringLiteral("PESSOA"),
                           QStringLiteral("O ARQUIVO PESSOA NÃO FAZ PARTE DO QUE FOI CONFERIDO: OS DOCUMENTOS DOS CREDORES "
                                          "NÃO FORAM CONFERIDOS."));
            return;
        }
        std::optional<QHash<QByteArray, QString>> anteriores;
        bool consultado = false;
        for (const Citacao& c : m_citados) {
            const QByteArray& doc = m_textos[c.texto];
            if (m_pessoas.contains(doc)) continue;
            if (!consultado) {
                consultado = true;
                if (v->contexto().mes.toInt() > 1) {
                    if (!v->contexto().anteriores) {
                        v->advertencia(arquivo(c), QStringLiteral("PESSOA"),
                                       QStringLiteral("SEM O HISTÓRICO DE REMESSAS, OS DOCUMENTOS QUE NÃO ESTÃO NO ARQUIVO "
                                                      "PESSOA DESTA REMESSA NÃO FORAM PROCURADOS NOS MESES ANTERIORES."));
                        return;
                    }
                    anteriores = documentosAnteriores(*v, arquivo(c));
                    if (!anteriores) return;  // a month is missing: said once already
                } else {
                    anteriores.emplace();
                }
            }
            if (anteriores->contains(doc)) continue;
            v->quebra({arquivo(c), c.linha, QString::fromLatin1(kDocumentosCitados[c.origem].campo),
                       QStringLiteral("DOCUMENTO %1 NÃO ESTÁ NO ARQUIVO PESSOA DESTA REMESSA NEM DE REMESSA ANTERIOR DO ANO")
                           .arg(texto(doc)),
                       kResolverDocumento});
        }
    }

private:
    // The file that cited the document, used in messages.
    static QString arquivo(const Citacao& c) { return QString::fromLatin1(kDocumentosCitados[c.origem].arquivo); }
    bool m_pessoaLida = false;
    QSet<QByteArray> m_pessoas;
    Textos m_textos;
    std::vector<Citacao> m_citados;
};

// A person sent as altered ("2") was sent before in the year, or is sent
// as new ("1") in this remittance. January's alterations are of people the
// year before sent, whose history is another year's: not checked.
class AlteracaoDePessoa : public RegraConsistencia {
public:
    bool interessa(const QString& c, const LayoutArquivo*) const override { return c == QLatin1String("PESSOA"); }
    // A tipoCadastro of "2" marks an alteration and keeps the written text for the message; any
    // other value counts as new.
    void linha(const LinhaLida& l) override {
        if (!l.eh("PESSOA", "10")) return;
        const QByteArray doc = documento(l.campo("nroDocumento"));
        if (l.campo("tipoCadastro").trimmed() == QByteArrayView("2")) m_alteradas.append({l.numero, doc, texto(l.campo("nroDocumento"))});
        else m_novas.insert(doc);
    }
    // January is skipped. A document also sent as new in this remittance passes. The history is
    // loaded once, at the first remaining alteration; without history, or with a month missing,
    // nothing is reported.
    void fim() override {
        if (v->contexto().mes.toInt() <= 1) return;
        std::optional<QHash<QByteArray, QString>> anteriores;
        bool consultado = false;
        for (const auto& [linha, doc, escrito] : std::as_const(m_alteradas)) {
            if (m_novas.contains(doc)) continue;
            if (!consultado) {
                consultado = true;
                if (!v->contexto().anteriores) return;  // nothing to compare with
                anteriores = documentosAnteriores(*v, QStringLiteral("PESSOA"));
                if (!anteriores) return;
            }
            if (anteriores->contains(doc)) continue;
            v->quebra({QStringLiteral("PESSOA"), linha, QStringLiteral("tipoCadastro"),
                       QStringLiteral("DOCUMENTO %1 ENVIADO COMO ALTERAÇÃO (2) SEM TER SIDO ENVIADO COMO NOVO EM REMESSA "
                                      "ANTERIOR DO ANO")
                           .arg(escrito),
                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES. CONFIRA A DATA DE "
                                      "CADASTRO DO CREDOR; SE ELE FOI CADASTRADO NESTE MÊS, A DATA DEVE SER DESTE MÊS.")});
        }
    }

private:
    // `documento` is the normalized key; `escrito` is the field as sent, for the message.
    struct Alterada {
        int linha;
        QByteArray documento;
        QString escrito;
    };
    QList<Alterada> m_alteradas;
    QSet<QByteArray> m_novas;
};

// A payable from an earlier year is settled and paid with the unit and the
// sources that January's RSP gave it.
class UnidadeFonteDosRestos : public RegraConsistencia {
public:
    bool interessa(const QString& c, const LayoutArquivo*) const override {
        return c == QLatin1String("RSP") || c == QLatin1String("LQD") || c == QLatin1String("OPS");
    }
    // Payables are keyed by number + 0x1F + date. RSP 10 sets the unit and maps its codReduzidoRSP
    // to the payable, and RSP 11 adds sources through that map. LQD 10 and OPS 11 count only for
    // payables dated before this year. LQD 11 is used only when its LQD 10 was kept.
    void linha(const LinhaLida& l) override {
        if (!l.registro) return;
        if (l.eh("RSP", "10")) {
            m_rspCod.insert(l.campo("codReduzidoRSP").trimmed().toByteArray(),
                            empenho(l.campo("nroEmpenho"), l.campo("dtEmpenho")));
            m_restos[empenho(l.campo("nroEmpenho"), l.campo("dtEmpenho"))].unidade =
                l.campo("codUnidadeSub").trimmed().toByteArray();
        } else if (l.eh("RSP", "11")) {
            const QByteArray e = m_rspCod.value(l.campo("codReduzidoRSP").trimmed().toByteArray());
            if (!e.isEmpty()) m_restos[e].fontes.insert(l.campo("codFonteRecursos").trimmed().toByteArray());
        } else if (l.eh("LQD", "10")) {
            if (!anoAnterior(l.campo("dtEmpenho"))) return;
            const QByteArray e = empenho(l.campo("nroEmpenho"), l.campo("dtEmpenho"));
            m_liquidacoes.insert(l.campo("codReduzido").trimmed().toByteArray(), e);
            m_usos.append({l.arquivo, l.numero, QStringLiteral("codUnidadeSub"), e, l.campo("codUnidadeSub").trimmed().toByteArray(), {}});
        } else if (l.eh("LQD", "11")) {
            const QByteArray e = m_liquidacoes.value(l.campo("codReduzido").trimmed().toByteArray());
            if (!e.isEmpty())
                m_usos.append({l.arquivo, l.numero, QStringLiteral("codFonteRecursos"), e, {}, l.campo("codFonteRecursos").trimmed().toByteArray()});
        } else if (l.eh("OPS", "11")) {
            if (!anoAnterior(l.campo("dtEmpenho"))) return;
            const QByteArray e = empenho(l.campo("nroEmpenho"), l.campo("dtEmpenho"));
            m_usos.append({l.arquivo, l.numero, QStringLiteral("codUnidadeSub"), e, l.campo("codUnidadeSub").trimmed().toByteArray(),
                           l.campo("codFonteRecursos").trimmed().toByteArray()});
        }
    }
    // No use means nothing to check. After January, whatever this remittance's RSP gave is
    // replaced by January's RSP from history, whose 10 and 11 lines are fed through linha again.
    // In January, RSP must have been read.
    void fim() override {
        if (m_usos.isEmpty()) return;
        const ContextoConsistencia& c = v->contexto();
        if (c.mes.toInt() > 1) {
            // January's payables, from the history
            const QByteArray* dados = v->anterior(QStringLiteral("01"), QStringLiteral("RSP"), m_usos.first().arquivo);
            if (!dados) return;
            m_restos.clear();
            m_rspCod.clear();
            LinhaLida l;
            l.arquivo = QStringLiteral("RSP");
            const LayoutArquivo* layout = LayoutDeclarado(c.tipo, QStringLiteral("RSP"));
            ParaCadaLinha(*dados, [&](int, QByteArrayView t) {
                if (LeLinha(layout, t, l) && (l.tipo == QByteArrayView("10") || l.tipo == QByteArrayView("11"))) linha(l);
            });
        } else if (!v->leu(QStringLiteral("RSP"))) {
            return;
        }
        // Uses of payables that January's RSP did not declare are skipped. The message shows only
        // the payable's number, the part before 0x1F.
        for (const Uso& u : std::as_const(m_usos)) {
            auto it = m_restos.constFind(u.empenho);
            if (it == m_restos.cend()) continue;  // not a payable January declared
            const QString emp = texto(u.empenho.left(u.empenho.indexOf('\x1f')));
            if (!u.unidade.isEmpty() && u.unidade != it->unidade)
                v->quebra({u.arquivo, u.linha, QStringLiteral("codUnidadeSub"),
                           QStringLiteral("EMPENHO %1 DE RESTOS A PAGAR COM UNIDADE %2; O RSP DE JANEIRO DEU A UNIDADE %3")
                               .arg(emp, texto(u.unidade), texto(it->unidade)),
                           kResolverRestos});
            // The source is checked only when the use has one and January gave the payable at
            // least one.
            if (!u.fonte.isEmpty() && !it->fontes.isEmpty() && !it->fontes.contains(u.fonte))
                v->quebra({u.arquivo, u.linha, QStringLiteral("codFonteRecursos"),
                           QStringLiteral("EMPENHO %1 DE RESTOS A PAGAR COM FONTE %2, QUE O RSP DE JANEIRO NÃO DEU A ELE")
                               .arg(emp, texto(u.fonte)),
                           kResolverRestos});
        }
    }

private:
    // Number "45" and date field D give "45\x1fD"; both parts are trimmed, so padding does not
    // split a payable.
    QByteArray empenho(QByteArrayView numero, QByteArrayView data) const {
        return numero.trimmed().toByteArray() + '\x1f' + data.trimmed().toByteArray();
    }
    // Only eight-character dates count. The four characters after the fourth are compared with the
    // exercise year as byte strings, which matches numeric order for equal-length digits. Any
    // other length gives false, so that line is not checked.
    bool anoAnterior(QByteArrayView data) const {
        data = data.trimmed();
        return data.size() == 8 && data.sliced(4).toByteArray() < v->contexto().exercicio.toLatin1();
    }
    struct Resto {
        QByteArray unidade;
        QSet<QByteArray> fontes;
    };
    struct Uso {
        QString arquivo;
        int linha;
        QString campo;
        // An empty unidade or fonte means that use has nothing to compare on that field.
        QByteArray empenho, unidade, fonte;
    };
    // m_rspCod maps codReduzidoRSP, and m_liquidacoes maps LQD's codReduzido, to the payable key.
    QHash<QByteArray, QByteArray> m_rspCod, m_liquidacoes;
    QHash<QByteArray, Resto> m_restos;
    QList<Uso> m_usos;
};

template <class T, class... A>
RegraDeclarada regra(const char* nome, A... a) {
    // The arguments are captured by value, so each call builds a new rule from its own copy, e.g.
    // of a Saldos::Leiaute.
    return {nome, [=] { return std::unique_ptr<RegraConsistencia>(new T(a...)); }};
}

}  // namespace

// The list is built once, on the first call; C++ makes that initialization run only once even
// across threads. Saldos appears twice: CTB keys balances by account and source, while CAIXA has
// no account fields and pairs months by order.
const std::vector<RegraDeclarada>& RegrasMensais() {
    static const std::vector<RegraDeclarada> regras = {
        regra<Saldos>("saldo da conta bancária por fonte fecha com os movimentos e com o mês anterior",
                      Saldos::Leiaute{"CTB", "20", "21", {"codCTB", "codFonteRecursos"}, "vlSaldoInicialFonte",
                                      "vlSaldoFinalFonte", "tipoMovimentacao", "valorEntrSaida"}),
        regra<Saldos>("saldo do caixa fecha com os movimentos e com o mês anterior",
                      Saldos::Leiaute{"CAIXA", "10", "11", {}, "vlSaldoInicial", "vlSaldoFinal", "tipoMovimentacao",
                                      "valorEntrSaida"}),
        regra<ContasCitadas>("conta bancária citada está no CTB da remessa"),
        regra<DocumentosCitados>("documento do credor está no PESSOA da remessa ou de mês anterior"),
        regra<AlteracaoDePessoa>("pessoa alterada foi enviada antes como nova"),
        regra<UnidadeFonteDosRestos>("restos a pagar usam a unidade e a fonte do RSP de janeiro"),
    };
    return regras;
}
