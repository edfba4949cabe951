#pragma once
// A monthly run of the prefeitura (entity 1, organ "02") of 2025 over a
// fresh database: the generator fixture with the month the run driver sets.
#include "GeracaoTeste.h"
#include "foundation/Funcoes.h"

class MensalTeste : public GeracaoTeste {
protected:
    MensalTeste() {
        g.Contexto.PastaSaida = instalacao.pasta() + QStringLiteral("ACOMP_MENS/");
        g.Arquivos.CarregaListaArquivos(2);
        mes(3);
    }

    // The reference month as the run driver sets it (1 = January).
    void mes(int m) {
        ContextoGeracao& c = g.Contexto;
        c.MesReferencia = InteiroZeros(m, 2);
        c.DataInicial = QStringLiteral("01/") + c.MesReferencia + QLatin1Char('/') + c.Exercicio;
        c.DataFinal = InteiroZeros(DiasDoMes(c.DataInicial), 2) + QLatin1Char('/') + c.MesReferencia +
                      QLatin1Char('/') + c.Exercicio;
    }

    // Log entries as "STATUS|ARQUIVO|linha|campo|problema|como resolver":
    // monthly files log warnings too.
    QStringList log() const {
        QStringList r;
        Tabela& t = const_cast<Gerador&>(g).Log.tabela();
        for (int i = 0; i < t.totalLinhas(); ++i) {
            const Linha l = t.linha(i);
            r << QStringList{l[QStringLiteral("STATUS")].texto(), l[QStringLiteral("ARQUIVO")].texto(),
                             l[QStringLiteral("REGISTRO")].texto(), l[QStringLiteral("TIPOARQUIVO")].texto(),
                             l[QStringLiteral("DESCRICAO")].texto(), l[QStringLiteral("RESOLVER")].texto()}
                     .join(QLatin1Char('|'));
        }
        return r;
    }
};
