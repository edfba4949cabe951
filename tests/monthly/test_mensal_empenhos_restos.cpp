// Payables carried from earlier years (RSP): January's stock and the
// cancellations of later months.
#include "EmpenhosTeste.h"

namespace {

#define DESDIS "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, RPROC, FONGRUPO, FONCODIGO) VALUES "
#define DESPES "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA, CODIF, VADEM, ANO_RESTO, CODLO_ANT, " \
               "CFPRO_ANT, CATEC_ANT) VALUES "

const QString kFonte = QStringLiteral(
    "ERRO|RSP|%1|A FONTE DE RECURSO DO EMPENHO: 12|NÃO INFORMADO.|INFORMAR EM: MÓDULO CONTAS - DESPESA - EMPENHOS - "
    "LOCALIZE O EMPENHO E ALTERE INFORMANDO-O.");

class RestosTeste : public EmpenhosTeste {
protected:
    // 315 of 2023 on two sources (processed and not), 12 of 2024 without
    // source, 4101 of 2024; a cancellation of 4101 in January, of 315 and
    // 12 in March, and the settlement and payment of 315's unprocessed part
    // in March.
    void restos() {
        insere({
            DESDIS "(30, 1, '02', '02', '01', 'N', '321110101', 'S', '1', '00')",
            DESDIS "(31, 1, '02', '05', '01', 'N', '321120101', 'N', '1', '01')",
            DESDIS "(32, 1, '02', '02', '01', 'N', '321110101', 'S', NULL, NULL)",
            DESDIS "(40, 2, '01', '01', '01', 'N', '321110101', 'S', '1', '00')",
            DESDIS "(10, 1, '02', '02', '01', 'N', '522910101', NULL, '1', '00')",
            "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, '02', '21.345.678/0001-90', 'PAPELARIA CENTRAL')",
            "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, '03', 'EX-99120', 'EDITORA')",
            DESPES "(1, NULL, 4101, DATE '2024-11-12', 'EX', 30, 1, 8000, 2024, '020201', '04.122.0001.2001', '3.3.90.30.00')",
            DESPES "(2, NULL, 315, DATE '2023-06-05', 'EX', 30, 3, 5000, 2023, '020501', '12.361.0003.2004', '3.3.90.39.00')",
            DESPES "(3, NULL, 315, DATE '2023-06-05', 'EX', 31, 3, 2500, 2023, '020501', '12.361.0003.2004', '3.3.90.39.00')",
            DESPES "(4, NULL, 77, DATE '2024-01-01', 'EX', 40, 1, 100, 2024, '010101', '01.031.0005.2006', '3.3.90.30.00')",
            DESPES "(5, NULL, 500, DATE '2025-01-03', 'OR', 10, 1, 100, NULL, NULL, NULL, NULL)",
            DESPES "(6, NULL, 12, DATE '2024-02-02', 'EX', 32, 1, 300, 2024, '020201', '04.122.0001.2001', '3.3.90.30.00')",
            DESPES "(7, 1, 4107, DATE '2025-01-17', 'EX', 30, 1, -800, NULL, NULL, NULL, NULL)",
            DESPES "(8, 2, 4108, DATE '2025-03-12', 'EX', 30, 3, -1000, NULL, NULL, NULL, NULL)",
            DESPES "(9, 6, 4109, DATE '2025-03-20', 'EX', 32, 1, -300, NULL, NULL, NULL, NULL)",
            "UPDATE DESPES SET VAPAG = 2500, DTPAG = DATE '2025-03-10' WHERE PKEMP = 3",
            "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (3, 1, NULL, DATE '2025-03-05', 2500)",
        });
    }
};

// The stock per payable, per source and creditor, without the
// cancellations (they are movements, the January one written after its
// payable); another entity's payables and the year's commitments left out.
TEST_F(RestosTeste, EstoqueDeJaneiro) {
    restos();
    mes(1);
    AcompMens_RSP(g);
    EXPECT_EQ(arquivo("RSP.CSV"),
              Linhas({
                  "10;2023315;02;05001;05001;315;2023;05062023;123610003200433903900;7500,00;5000,00;2500,00;",
                  "11;2023315;100;5000,00;5000,00;0,00;",
                  "11;2023315;101;2500,00;0,00;2500,00;",
                  "12;2023315;0;99120;",
                  "10;202412;02;02001;02001;12;2024;02022024;041220001200133903000;300,00;300,00;0,00;",
                  "11;202412;000;300,00;300,00;0,00;",
                  "12;202412;1;21345678000190;",
                  "10;20244101;02;02001;02001;4101;2024;12112024;041220001200133903000;8000,00;8000,00;0,00;",
                  "11;20244101;100;8000,00;8000,00;0,00;",
                  "12;20244101;1;21345678000190;",
                  "20;20244101;02;020010412200012001;4101;12112024;1;21.345.678/0001-90;PAPELARIA CENTRAL;1;1;17012025;"
                  "-800,00;8000,00; ; ;NENHUMA;DECRETO;12112024",
                  "21;20244101;100;-800,00;8000,00",
              }));
    EXPECT_TRUE(log().isEmpty());
}

// March: the sources of each payable cancelled in the month, then its
// cancellations, under the January key; the payment of 315 is not a
// movement of this file.
TEST_F(RestosTeste, CancelamentosDeMarco) {
    restos();
    mes(3);
    AcompMens_RSP(g);
    EXPECT_EQ(arquivo("RSP.CSV"),
              Linhas({
                  "11;2023315;100;5000,00;5000,00;0,00",
                  "11;2023315;101;2500,00;0,00;2500,00",
                  "20;2023315;02;050011236100032004;315;05062023; ; ;EDITORA;1;1;12032025;-1000,00;5000,00; ; ;NENHUMA;"
                  "DECRETO;05062023",
                  "21;2023315;100;-1000,00;5000,00",
                  "11;202412; ;300,00;300,00;0,00",
                  "20;202412;02;020010412200012001;12;02022024;1;21.345.678/0001-90;PAPELARIA CENTRAL;1;1;20032025;"
                  "-300,00;300,00; ; ;NENHUMA;DECRETO;02022024",
                  "21;202412; ;-300,00;300,00",
              }));
    EXPECT_EQ(log(), QStringList({kFonte.arg(5), kFonte.arg(6)}));
}

// Without payables, or a month without cancellations: an empty file, never
// a closing line.
TEST_F(RestosTeste, SemMovimentos) {
    struct Caso {
        int mes;
        bool comRestos;
        QStringList log;
    };
    for (const Caso& c : {Caso{1, false, {}}, Caso{3, false, {}}, Caso{6, true, {kFonte.arg(1)}}}) {
        SCOPED_TRACE(c.mes);
        if (c.comRestos) restos();
        mes(c.mes);
        const int antes = g.Log.tabela().totalLinhas();
        AcompMens_RSP(g);
        EXPECT_EQ(arquivo("RSP.CSV"), "");
        EXPECT_EQ(log().mid(antes), c.log);
    }
}

}  // namespace
