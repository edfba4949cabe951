#include "registries/core/Cadastro.h"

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

}  // namespace cadastro
