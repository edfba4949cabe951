/*
 * Ensures each listed certificate description exists in DesForCrc_Padrao, found by its marker in
 * parentheses inside DESCR. A missing one is inserted with the next free code, all within a single
 * transaction.
 */
#include "engine/AtualizaBase.h"

#include "engine/Gerador.h"

bool AtualizaBase(Gerador& g, QString* motivo) {
    struct Certidao {
        const char* marcador;
        const char* descricao;
    };
    static const Certidao certidoes[] = {
        {"CNDT", "CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"},
        {"CVM", "COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"},
        {"INSS", "CERTIDÃO DE REGULARIDADE DO INSS (INSS)"},
        {"FGTS", "CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)"},
    };
    if (!g.dm.Conexao_.conectada()) g.dm.Conecta();
    Conexao& c = g.dm.Conexao_;
    Tabela& aux = g.dm.CdsAux;
    try {
        // Reserved: two runs at once would both find a marker missing and
        // insert it twice; the second now waits and then finds it.
        c.inicia({QStringLiteral("DESFORCRC_PADRAO")});
        for (const Certidao& cert : certidoes) {
            aux.fecha();
            // A pattern such as '%(CNDT)%' finds the description under any code, so a rerun
            // inserts nothing.
            g.dm.Abre(aux, QStringLiteral("SELECT * FROM DesForCrc_Padrao WHERE DESCR LIKE '%(") +
                               QString::fromLatin1(cert.marcador) + QStringLiteral(")%' "));
            if (!aux.vazia()) continue;
            aux.fecha();
            // The next code is the largest plus one, or 1 on an empty table.
            g.dm.Abre(aux, QStringLiteral("SELECT Coalesce(MAX(CODIGO),0) + 1 AS UltimoCodigo FROM DesForCrc_Padrao "));
            const qint64 codigo = aux[QStringLiteral("ULTIMOCODIGO")].inteiro();
            // Exactly one inserted row is required; anything else rolls the whole run back.
            if (c.executa(QStringLiteral("INSERT INTO DesForCrc_Padrao ( Codigo, Descr ) VALUES ( ?, ? )"),
                          {codigo, QString::fromUtf8(cert.descricao)}) != 1)
                throw ErroBanco(QStringLiteral("nenhuma linha incluída em DesForCrc_Padrao"));
        }
        c.confirma();
    } catch (const Erro& e) {
        try {
            // Rolled back so a partial set of inserts is never kept.
            c.desfaz();
        } catch (const Erro&) {
            // the failure above is the one to report
        }
        aux.fecha();
        if (motivo) *motivo = e.texto();
        return false;
    }
    aux.fecha();
    return true;
}
