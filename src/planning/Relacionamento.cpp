#include "planning/Relacionamento.h"

#include <QHash>

#include "engine/Gerador.h"
#include "foundation/Funcoes.h"

namespace {

// A write of the numbering went wrong: what was being done, and why.
struct FalhaGravacao {
    QString etapa;
    QString motivo;
};

QString umaLinha(const QString& texto) {
    QString r = texto;
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
    r.replace(QLatin1Char('\n'), QStringLiteral(" - "));
    r.replace(QLatin1Char('\r'), QStringLiteral(" - "));
    return r.trimmed();
}

void registraFalha(Gerador& g, const RelacaoTce& r, const FalhaGravacao& f) {
    g.RegistraErro(QStringLiteral("GRAVAÇÃO DO RELACIONAMENTO DAS ") + r.nome,
                   QStringLiteral("NÃO FOI POSSÍVEL GRAVAR A NUMERAÇÃO DAS ") + r.nome + QStringLiteral(" NA ETAPA: ") +
                       f.etapa + QStringLiteral(". MOTIVO: ") + umaLinha(f.motivo),
                   QStringLiteral("NADA FOI ALTERADO NA BASE DE DADOS E O ARQUIVO FICOU VAZIO. CORRIJA O MOTIVO INDICADO "
                                  "E GERE O ARQUIVO NOVAMENTE."));
}

// Replaces the numbering of one kind and stamps the budget rows. Runs
// inside the caller's transaction; raises FalhaGravacao at the first write
// that does not do what it must.
void grava(Conexao& c, const RelacaoTce& r) {
    QString etapa = QStringLiteral("EXCLUSÃO DA NUMERAÇÃO ANTERIOR EM RELACIONAMENTO_TCE_I");
    try {
        c.executa(QStringLiteral("delete from relacionamento_tce_i where ") + r.coluna + QStringLiteral(" is not null"));

        const Tabela& novos = *r.memoria;
        const QString insercao =
            QStringLiteral("insert into relacionamento_tce_i (cod, ") + r.coluna + QStringLiteral(") values (?, ?)");
        // prepared once: with thousands of keys the preparing was most of the work
        c.executaCada(
            insercao, novos.totalLinhas(),
            [&](int i) {
                const QVariant cod = novos.valor(i, 0), chave = novos.valor(i, 1);
                etapa = QStringLiteral("INCLUSÃO DO CÓDIGO ") + cod.toString() + QStringLiteral(" (") + chave.toString() +
                        QStringLiteral(") EM RELACIONAMENTO_TCE_I");
                return QVariantList{cod, chave};
            },
            [&](int, int afetadas) {
                if (afetadas != 1) throw FalhaGravacao{etapa, QStringLiteral("NENHUMA LINHA FOI INCLUÍDA.")};
            });

        etapa = QStringLiteral("ATUALIZAÇÃO DE COD_RELACIONAMENTO_TCE EM ") + r.tabela;
        c.executa(r.sqlCarimbo);

        // Every row had a key, so every row must now carry its number.
        etapa = QStringLiteral("CONFERÊNCIA DE COD_RELACIONAMENTO_TCE EM ") + r.tabela;
        Tabela semCodigo;
        c.consulta(QStringLiteral("select count(*) as QTDE from ") + r.tabela +
                       QStringLiteral(" where cod_relacionamento_tce is null"),
                   semCodigo);
        const qint64 qtde = semCodigo.vazia() ? 0 : semCodigo[QStringLiteral("QTDE")].inteiro();
        if (qtde > 0)
            throw FalhaGravacao{etapa, QString::number(qtde) + QStringLiteral(" FICHA(S) FICARAM SEM CÓDIGO.")};

        etapa = QStringLiteral("CONFIRMAÇÃO DA TRANSAÇÃO");
        c.confirma();
    } catch (const Erro& e) {
        throw FalhaGravacao{etapa, e.texto()};
    }
}

}  // namespace

bool NumeraRelacionamento(Gerador& g, const RelacaoTce& r) {
    // Check first: a sheet without key means no file, and nothing is touched.
    Tabela& chaves = g.AbreConsulta(r.sqlChaves, g.dm.CdsAux1);
    Tabela& novos = *r.memoria;
    novos.defineCampos({{QStringLiteral("COD"), TipoCampo::Inteiro}, {r.coluna, TipoCampo::Texto, 60}});
    QHash<QString, int> numeros;
    bool faltaRelacao = false;
    for (chaves.primeiro(); !chaves.fim(); chaves.proximo()) {
        const QString chave = chaves[r.coluna].texto();
        if (chave.trimmed().isEmpty()) {
            g.RegistraErro(QStringLiteral("RELACIONAMENTO DA FICHA"),
                           QStringLiteral("INFORMAR O RELACIONAMENTO DA FICHA: ") + chaves[QStringLiteral("FICHA")].texto() +
                               r.textoFicha,
                           r.resolverFicha);
            faltaRelacao = true;
        } else if (!numeros.contains(chave)) {
            const int cod = int(numeros.size()) + 1;
            numeros.insert(chave, cod);
            novos.acrescenta({cod, chave});
        }
    }
    novos.abre();
    if (faltaRelacao) return false;

    Conexao& c = g.dm.Conexao_;
    try {
        // Another clerk numbering at the same time would erase the rows
        // this run is writing: the second one waits for the first instead.
        c.inicia({QStringLiteral("RELACIONAMENTO_TCE_I"), r.tabela});
    } catch (const Erro& e) {
        registraFalha(g, r, {QStringLiteral("INÍCIO DA TRANSAÇÃO"), e.texto()});
        return false;
    }
    try {
        grava(c, r);
    } catch (const FalhaGravacao& f) {
        try {
            c.desfaz();
        } catch (const Erro&) {
            // the failure above is what the user has to fix
        }
        registraFalha(g, r, f);
        return false;
    } catch (...) {
        // never leave the connection inside a half-done transaction
        try {
            c.desfaz();
        } catch (...) {
        }
        throw;
    }
    return true;
}
