#pragma once
// A planning run of the prefeitura (entity 1, organ "02") of the year 2025
// over a fresh database, with the helpers the generator tests share.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <initializer_list>
#include <string>
#include <vector>

#include "BaseTeste.h"
#include "engine/Execucao.h"
#include "foundation/DM.h"

class GeracaoTeste : public ::testing::Test {
protected:
    GeracaoTeste() {
        ContextoGeracao& c = g.Contexto;
        c.CodEntidade = 1;
        c.Exercicio = QStringLiteral("2025");
        c.CodOrgao = QStringLiteral("02");
        c.CodMunicipio = QStringLiteral("01338");
        c.EhPrefeitura = true;
        c.PastaSaida = instalacao.pasta() + QStringLiteral("INSTR_PLAN/");
        g.Arquivos.CarregaListaArquivos(0);
    }

    // Rows of a case, committed before the generator reads them.
    void insere(const std::vector<const char*>& comandos) {
        for (const char* sql : comandos) instalacao.executa(QString::fromUtf8(sql));
    }

    // Bytes of a written file ("" when it does not exist).
    std::string arquivo(const QString& nome) const {
        QFile f(QDir(g.PastaSaidaNativa()).filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo " + nome.toStdString() + ">";
        return f.readAll().toStdString();
    }

    // Log entries as "ARQUIVO|linha|campo|problema|como resolver".
    QStringList log() const {
        QStringList r;
        Tabela& t = const_cast<Gerador&>(g).Log.tabela();
        for (int i = 0; i < t.totalLinhas(); ++i) {
            const Linha l = t.linha(i);
            EXPECT_EQ(l[QStringLiteral("STATUS")].texto(), QStringLiteral("ERRO"));
            r << QStringList{l[QStringLiteral("ARQUIVO")].texto(), l[QStringLiteral("REGISTRO")].texto(),
                             l[QStringLiteral("TIPOARQUIVO")].texto(), l[QStringLiteral("DESCRICAO")].texto(),
                             l[QStringLiteral("RESOLVER")].texto()}
                     .join(QLatin1Char('|'));
        }
        return r;
    }

    const ResultadoArquivo& resultado() const { return g.LstArqs.last(); }

    InstalacaoTeste instalacao{2025};
    MensageiroGravador mensagens;
    DM dm{mensagens};
    Execucao execucao{dm, mensagens};
    Gerador& g = execucao.gerador();  // the writer a generator is handed
};

// Lines as the files hold them: Windows-1252 bytes, each ended by CR LF.
inline std::string Linhas(std::initializer_list<const char*> linhas) {
    std::string r;
    for (const char* l : linhas) r += std::string(l) + "\r\n";
    return r;
}
