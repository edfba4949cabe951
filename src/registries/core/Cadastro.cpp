#include "registries/core/Cadastro.h"

#include <exception>

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "foundation/TrataErros.h"

namespace cadastro {

QVariant ValorDoTexto(const DefCampo& def, const QString& texto) {
    if (texto.trimmed().isEmpty()) return {};
    switch (def.tipo) {
        case TipoCampo::Inteiro: return QVariant::fromValue<qint64>(TextoParaInteiro(texto.trimmed()));
        case TipoCampo::Decimal:
        case TipoCampo::Real: return TextoParaNumero(texto.trimmed());
        case TipoCampo::Data:
        case TipoCampo::DataHora: return TextoParaData(texto.trimmed());
        default: return texto;
    }
}

void Reabre(DM& dm, Tabela& tabela, const QString& sql, const QVariantList& parametros) {
    tabela.fecha();
    tabela.limpaIndices();
    tabela.defineNomeIndice(QString());
    tabela.defineCamposIndice(QString());
    dm.Abre(tabela, sql, parametros);
}

void EmTransacao(DM& dm, const std::function<void()>& escreve) {
    if (!dm.Conectada()) dm.Conecta();
    Conexao& c = dm.Conexao_;
    if (!c.emTransacao()) c.inicia();
    try {
        escreve();
        c.confirma();
    } catch (...) {
        if (c.emTransacao()) c.desfaz();
        throw;
    }
}

void MostraErroBanco(DM& dm, const QString& texto) {
    TrataErro(texto, dm.mensagens(), [&dm](const QString& t) { dm.VerificaBloqueio(t); });
}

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

QString ComparaContem(const QString& coluna, int largura) {
    // every character escaped, and the two %
    return coluna + QStringLiteral(" LIKE CAST(? AS VARCHAR(%1)) ESCAPE '\\'").arg(std::max(1, largura) * 2 + 2);
}

int LarguraCampo(const Tabela& tabela, const QString& campo, int padrao) {
    const int i = tabela.aberta() ? tabela.indiceCampo(campo) : -1;
    const int largura = i < 0 ? 0 : tabela.campos().at(i).largura;
    return largura > 0 ? largura : padrao;
}

}  // namespace cadastro
