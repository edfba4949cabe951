/*
 * Builds the synthetic municipality that the monthly benches run over. PreparaMunicipioSintetico
 * makes the demo installation through PreparaInstalacao. It then calls CarregaMunicipioSintetico,
 * which adds the months' rows with one insert-select per table over Sequencia's numbered rows, and
 * finally closes the connection and prints the counts and the time taken. ParametrosMensais gives
 * the run settings that point at an output folder. Since the preparation leaves dm disconnected,
 * the caller must connect it again before running.
 */
#pragma once
// The synthetic municipality of the monthly benches: a demo installation's
// database plus, for each month, commitments, settlements, payments and
// receipts through a few bank accounts, each month as large as the first.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <QDir>

#include "Comum.h"
#include "engine/Execucao.h"
#include "engine/Municipios.h"
#include "foundation/DM.h"

// Totals over all months, computed from escala and meses rather than read back from the database;
// fichas and contas stay at 200 and 10 whatever the scale.
struct MunicipioSintetico {
    int empenhos = 0, liquidacoes = 0, receitas = 0, credores = 0, fichas = 0, contas = 0;
};

// escala 1: per month 50 000 commitments, 100 000 settlements and payments,
// 20 000 receipts; 2 000 creditors, 200 budget lines and 10 bank accounts in
// all. Keys from 1 000 000 up, clear of the demo's; rows in key order.
inline MunicipioSintetico CarregaMunicipioSintetico(DM& dm, int escala, int meses) {
    // Each month takes a block of porMes consecutive n, and a row's month is n / porMes. With
    // escala 1, commitment n = 123456 falls in month 2 (March) with day offset mod(123456, 28) =
    // 4, so it is dated 2025-03-05 and paid 2025-03-06.
    const int porMes = 50000 * escala, receitasPorMes = 20000 * escala;
    // Each commitment has two settlements, and settlement n belongs to commitment n / 2 with
    // numsub 1 + mod(n, 2) and half the commitment's value. For example, n = 5 gives commitment
    // 1000002, numsub 2 and value (1000 + 2 × 1.37) / 2 = 501.37. With escala 1 over 12 months
    // this makes 600 000 commitments and 1 200 000 settlements, each with one payment.
    const int empenhos = porMes * meses, liquidacoes = 2 * empenhos, receitas = receitasPorMes * meses;
    const int credores = 2000 * escala, fichas = 200, contas = 10;
    // Accounts, creditors and budget lines come first, then the commitments, settlements and
    // payments whose columns carry their keys. The %N placeholders are filled by the .arg calls in
    // order. Payment splits go round the accounts by mod(n, 10), and receipts rotate through
    // fichas 1, 3, 4 and 5 by mod(n, 4).
    const QStringList cargas = {
        QStringLiteral("insert into descon (conta, empresa, banco, agencia, contac, balco, nome_completo, fongrupo, "
                       "foncodigo) select 1000000 + n, 1, '001', '1234-5', lpad(10000 + n, 5, '0') || '-' || mod(n, 10), "
                       "'311210100', 'BANCO SINTÉTICO ' || n, '1', '00' from %1 order by n").arg(Sequencia(contas)),
        QStringLiteral("insert into desfor (codif, codtip, insmf, nome, cidade, uf) select 1000000 + n, '02', "
                       "'12.345.678/0001-95', 'FORNECEDOR SINTÉTICO ' || n || ' LTDA', 'ABADIA DOS DOURADOS', 'MG' "
                       "from %1 order by n").arg(Sequencia(credores)),
        QStringLiteral("insert into desdis (ficha, empresa, poder, orgao, unidade, extra, funcao, subfuncao, programa, "
                       "projativ, categoria, grupo, modalidade, elemento, desdobro, fongrupo, foncodigo, balco) select "
                       "1000000 + n, 1, '02', '02', '01', 'N', '04', '122', '0001', '2001', '3', '3', '90', '39', '00', "
                       "'1', '00', '522910101' from %1 order by n").arg(Sequencia(fichas)),
        QStringLiteral("insert into despes (pkemp, nempg, empresa, datae, dtpag, tpem, ficha, codif, vadem, vapag, produ, "
                       "licit, categoria, grupo, modalidade, elemento, desdobro, catec) select 1000000 + n, 1000000 + n, 1, "
                       "dateadd(mod(n, 28) day to dateadd(n / %4 month to date '2025-01-01')), dateadd(mod(n, 28) day to dateadd(n / %4 month to date '2025-01-02')), 'OR', "
                       "1000000 + mod(n, %2), 1000000 + mod(n, %3), 1000 + mod(n, 9000) * 1.37, 1000 + mod(n, 9000) * 1.37, "
                       "'SERVIÇOS DE MANUTENÇÃO SINTÉTICOS Nº ' || n, 'DISPENSA', '3', '3', '90', '39', '00', "
                       "'3.3.90.39.00' from %1 order by n").arg(Sequencia(empenhos)).arg(fichas).arg(credores).arg(porMes),
        QStringLiteral("insert into desliq (pkemp, numsub, datae, vadem) select 1000000 + n / 2, 1 + mod(n, 2), "
                       "dateadd(mod(n / 2, 28) day to dateadd(n / 2 / %2 month to date '2025-01-02')), (1000 + mod(n / 2, 9000) * 1.37) / 2 from %1 "
                       "order by n").arg(Sequencia(liquidacoes)).arg(porMes),
        QStringLiteral("insert into dessub (pkemp, numsub, numliq, datae, valor) select 1000000 + n / 2, 1 + mod(n, 2), "
                       "1 + mod(n, 2), dateadd(mod(n / 2, 28) day to dateadd(n / 2 / %2 month to date '2025-01-03')), "
                       "(1000 + mod(n / 2, 9000) * 1.37) / 2 from %1 order by n").arg(Sequencia(liquidacoes)).arg(porMes),
        QStringLiteral("insert into ordpag (ordpg, ordpgseq, dtpag, datae, valor, comp, produ) select 1000000 + n, "
                       "1000000 + n, dateadd(mod(n / 2, 28) day to dateadd(n / 2 / %2 month to date '2025-01-03')), "
                       "dateadd(mod(n / 2, 28) day to dateadd(n / 2 / %2 month to date '2025-01-03')), (1000 + mod(n / 2, 9000) * 1.37) / 2, 'S', "
                       "'PAGAMENTO SINTÉTICO ' || n from %1 order by n").arg(Sequencia(liquidacoes)).arg(porMes),
        QStringLiteral("insert into subord (ordpg, pkemp, numsub) select 1000000 + n, 1000000 + n / 2, 1 + mod(n, 2) "
                       "from %1 order by n").arg(Sequencia(liquidacoes)),
        QStringLiteral("insert into rateio_pagamento (id, ordpg, ordpgseq, dtlan, nempg, pkemp, numsub, valor, empresa, "
                       "conta, tipodocfinan, cheqn) select 1000000 + n, 1000000 + n, 1000000 + n, "
                       "dateadd(mod(n / 2, 28) day to dateadd(n / 2 / %3 month to date '2025-01-03')), 1000000 + n / 2, 1000000 + n / 2, 1 + mod(n, 2), "
                       "(1000 + mod(n / 2, 9000) * 1.37) / 2, 1, 1000000 + mod(n, %2), 6, 'TED ' || n from %1 order by n")
            .arg(Sequencia(liquidacoes)).arg(contas).arg(porMes),
        QStringLiteral("insert into receit (numlan, ficha, varec, dtlan, conta) select 1000000 + n, "
                       "case mod(n, 4) when 0 then 1 when 1 then 3 when 2 then 4 else 5 end, 100 + mod(n, 5000) * 3.11, "
                       "dateadd(mod(n, 28) day to dateadd(n / %3 month to date '2025-01-01')), 1000000 + mod(n, %2) from %1 order by n")
            .arg(Sequencia(receitas)).arg(contas).arg(receitasPorMes),
    };
    // Statements run in list order, so each table costs one round trip instead of one per row.
    for (const QString& sql : cargas) dm.Executa(sql);
    return {empenhos, liquidacoes, receitas, credores, fichas, contas};
}

// The demo installation at pasta with the synthetic months loaded, the
// database left closed (the first connection of a run reads it cold);
// prints what was made and how long it took.
inline MunicipioSintetico PreparaMunicipioSintetico(const QString& pasta, DM& dm, int escala, int meses, QTextStream& out) {
    QElapsedTimer relogio;
    relogio.start();
    // The timer started before this call, so the printed time covers both the demo's creation and
    // the synthetic load.
    PreparaInstalacao(pasta, dm);
    const MunicipioSintetico m = CarregaMunicipioSintetico(dm, escala, meses);
    // The caller has to call dm.Conecta() again before running the generator.
    dm.Conexao_.desconecta();
    // meses == 1 picks the singular word. The elapsed milliseconds are shown in seconds with one
    // decimal, so 83 412 ms prints as 83.4.
    out << QStringLiteral("base sintética de %1 %2 (%3 empenhos, %4 liquidações e pagamentos, %5 receitas, %6 contas) criada em %7 s\n")
               .arg(meses).arg(meses == 1 ? QStringLiteral("mês") : QStringLiteral("meses"))
               .arg(m.empenhos).arg(m.liquidacoes).arg(m.receitas).arg(m.contas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);
    // Flushed here so the line appears before the long run that follows.
    out.flush();
    return m;
}

// A monthly run of the synthetic municipality's entity, January, writing
// under saida.
inline ParametrosExecucao ParametrosMensais(const QString& saida) {
    ParametrosExecucao p;
    p.tipo = 2;
    p.municipio = PosicaoMunicipio(QStringLiteral("1338"));
    p.entidade = QStringLiteral("1");
    // Months count from 0, as bench_ano's loop over 0..11 shows by printing mes + 1.
    p.mes = 0;
    p.pasta = saida;
    // Creates the folder and any missing parents; a folder that already exists is left as is.
    QDir().mkpath(p.pasta);
    return p;
}
