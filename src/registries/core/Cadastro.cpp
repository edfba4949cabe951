/*
 * Helpers shared by the registry controllers. They turn typed text into column values, reopen
 * datasets, run writes in one transaction that is either committed or rolled back, and turn
 * exceptions into messages. They also build escaped LIKE filters and find texts longer than their
 * column. PadraoContem builds the pattern that ComparaContem or ComparaContemSemAcento binds as
 * their single parameter, with '\' as escape. PrimeiroLongo checks widths before a write;
 * PrimeiroLongoNoBanco, ErroTruncamento and MostraValorLongo serve the case where the database
 * refused the write anyway.
 */
#include "registries/core/Cadastro.h"

#include <exception>

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "foundation/TrataErros.h"

namespace cadastro {

QVariant ValorDoTexto(const DefCampo& def, const QString& texto) {
    // Text that is blank after trimming becomes a null QVariant before the type is looked at, so
    // this holds for text columns too; the conversions get the trimmed text.
    if (texto.trimmed().isEmpty()) return {};
    switch (def.tipo) {
        case TipoCampo::Inteiro: return QVariant::fromValue<qint64>(TextoParaInteiro(texto.trimmed()));
        case TipoCampo::Decimal:
        case TipoCampo::Real: return TextoParaNumero(texto.trimmed());
        case TipoCampo::Data:
        case TipoCampo::DataHora: return TextoParaData(texto.trimmed());
        // Other types keep the text untrimmed, so a non-blank value keeps its surrounding spaces.
        default: return texto;
    }
}

void Reabre(DM& dm, Tabela& tabela, const QString& sql, const QVariantList& parametros) {
    // Closing the dataset and clearing its index name and fields before opening drops any sort set
    // on the grid, so the rows come back in the SQL's own ORDER BY.
    tabela.fecha();
    tabela.limpaIndices();
    tabela.defineNomeIndice(QString());
    tabela.defineCamposIndice(QString());
    dm.Abre(tabela, sql, parametros);
}

// If a transaction is already open it is not started again, so the commit at the end also commits
// whatever was written in it before this call.
void EmTransacao(DM& dm, const std::function<void()>& escreve) {
    if (!dm.Conectada()) dm.Conecta();
    Conexao& c = dm.Conexao_;
    if (!c.emTransacao()) c.inicia();
    try {
        escreve();
        c.confirma();
    } catch (...) {
        // The rollback runs only if a transaction is still open. The exception is then rethrown
        // unchanged, so the caller still decides how to report it.
        if (c.emTransacao()) c.desfaz();
        throw;
    }
}

void MostraErroBanco(DM& dm, const QString& texto) {
    TrataErro(texto, dm.mensagens(), [&dm](const QString& t) { dm.VerificaBloqueio(t); });
}

// ErroBanco is caught before the general Erro so that database texts go through TrataErro and the
// lock probe. Anything else is shown as a plain error; the result is false in every one of those
// cases.
bool Protegido(DM& dm, Mensageiro& mensagens, const std::function<void()>& acao) {
    try {
        acao();
        return true;
    } catch (const ErroBanco& e) {
        TrataErro(e.texto(), mensagens, [&dm](const QString& t) { dm.VerificaBloqueio(t); });
    } catch (const Erro& e) {
        mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    } catch (const std::exception& e) {
        mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Ocorreram Problemas...\r") + QString::fromLocal8Bit(e.what()),
                         Icone::Erro);
    } catch (...) {
        mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Ocorreram Problemas..."), Icone::Erro);
    }
    return false;
}

// Each %, _ and backslash gets a backslash before it, and the whole text is wrapped in %. Example:
// "50%_x" gives "%50\%\_x%". The reserve covers the worst case, where every character is escaped.
QString PadraoContem(const QString& texto) {
    QString p;
    p.reserve(texto.size() * 2 + 2);
    p += QLatin1Char('%');
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) p += QLatin1Char('\\');
        p += c;
    }
    p += QLatin1Char('%');
    return p;
}

// The width is clamped to at least 1. Example: width 10 casts the parameter to VARCHAR(22); width
// 0 gives VARCHAR(4).
QString ComparaContem(const QString& coluna, int largura) {
    // every character escaped, and the two %
    return coluna + QStringLiteral(" LIKE CAST(? AS VARCHAR(%1)) ESCAPE '\\'").arg(std::max(1, largura) * 2 + 2);
}

// The column itself is cast to its own width l, and the pattern parameter to l*2+2, as in
// ComparaContem.
QString ComparaContemSemAcento(const QString& coluna, int largura) {
    const int l = std::max(1, largura);
    return QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET WIN1252) COLLATE WIN_PTBR LIKE CAST(? AS VARCHAR(%3) "
                          "CHARACTER SET WIN1252) ESCAPE '\\'")
        .arg(coluna)
        .arg(l)
        .arg(l * 2 + 2);
}

int LarguraCampo(const Tabela& tabela, const QString& campo, int padrao) {
    // A closed dataset or an unknown column yields width 0. Any width that is not positive falls
    // back to padrao.
    const int i = tabela.aberta() ? tabela.indiceCampo(campo) : -1;
    const int largura = i < 0 ? 0 : tabela.campos().at(i).largura;
    return largura > 0 ? largura : padrao;
}

// Values are checked in list order and the first too-long one is returned. Only Texto and
// TextoFixo columns with a positive width are checked. The length is QString::size, the count of
// UTF-16 units.
std::optional<ValorLongo> PrimeiroLongo(const Tabela& tabela, const QList<ValorCampo>& valores) {
    for (const ValorCampo& v : valores) {
        const int i = tabela.indiceCampo(v.campo);
        if (i < 0) continue;
        const DefCampo& def = tabela.campos().at(i);
        if ((def.tipo != TipoCampo::Texto && def.tipo != TipoCampo::TextoFixo) || def.largura <= 0) continue;
        if (v.valor.size() > def.largura) return ValorLongo{v, def.largura};
    }
    return std::nullopt;
}

std::optional<ValorLongo> PrimeiroLongoNoBanco(DM& dm, const QString& tabela, const QList<ValorCampo>& valores) {
    Tabela vazia;
    // the table's name comes from the window, never from typed text
    dm.Abre(vazia, QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 1 = 0"));
    return PrimeiroLongo(vazia, valores);
}

bool ErroTruncamento(const QString& textoErro) {
    // Case-insensitive substring test on the database error text.
    return textoErro.contains(QStringLiteral("string right truncation"), Qt::CaseInsensitive);
}

void MostraValorLongo(Mensageiro& mensagens, const ValorLongo& longo) {
    mensagens.mostra(QStringLiteral("Atenção"),
                     QStringLiteral("O campo %1 aceita no máximo %2 caracteres; o valor informado tem %3.\r\r"
                                    "Corrija o valor e grave novamente.")
                         .arg(longo.valor.legenda)
                         .arg(longo.largura)
                         .arg(longo.valor.valor.size()),
                     Icone::Aviso);
}

QString Digitos(const QString& texto, int maximo) {
    // Keeps the digits and then cuts them to the first maximo. Example: "30.130-010" with maximo 8
    // gives "30130010".
    const QString d = SoNumeros(texto);
    return maximo > 0 ? d.left(maximo) : d;
}

}  // namespace cadastro
