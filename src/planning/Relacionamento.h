#pragma once
#include <QString>

class Gerador;
class Tabela;

// Numbering of the budget's expense keys (DSP) and of the court's revenue
// headings (REC) in RELACIONAMENTO_TCE_I. Each distinct key gets 1, 2, 3 ...
// in key order and every budget row is stamped with the number of its key;
// that number is the code the file reports.
struct RelacaoTce {
    QString coluna;        // column of the key in RELACIONAMENTO_TCE_I: DESPESA or RECEITA
    QString nome;          // "DESPESAS" or "RECEITAS", for messages
    QString sqlChaves;     // the keys (column named as coluna) with the sheet (FICHA), ordered by key
    QString sqlCarimbo;    // stamps COD_RELACIONAMENTO_TCE on the budget rows
    QString tabela;        // the budget table stamped, for messages
    QString textoFicha;    // end of the problem text of a sheet without key
    QString resolverFicha; // how to give a sheet its key
    Tabela* memoria;       // where the new numbering is held (Cds_dsp, Cds_rec)
};

// Reads the keys and, when every sheet has one, replaces the numbering of
// that kind and stamps the budget rows in one transaction. A sheet without
// key is logged and nothing is written; a write that fails rolls everything
// back and is logged as an error. True when the numbering was stored and
// the file can be written.
bool NumeraRelacionamento(Gerador& g, const RelacaoTce& relacao);
