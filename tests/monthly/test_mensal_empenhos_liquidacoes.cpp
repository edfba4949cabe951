// Settlements of the month (LQD) and their cancellations (ALQ).
#include "EmpenhosTeste.h"

namespace {

// The macros hold the column lists, so each row below gives only its values.
#define DESPES "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA, VADEM, CATEC) VALUES "
#define DESLIQ "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES "

class LiquidacoesTeste : public EmpenhosTeste {
protected:
    // Allocations 10 and 11 are budget ones of entity 1, 12 is marked EXTRA 'S' and 20 belongs to
    // entity 2. In DESPES, PKEMPA ties the 'DA' rows 6, 8 and 10 to 5, 7 and 9. In DESLIQ, NUMSUB
    // numbers each commitment's settlements, and NUMSUBA on a negative row names the settlement it
    // cancels.
    void liquidacoes() {
        insere({
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, FONGRUPO, FONCODIGO) "
            "VALUES (10, 1, '02', '02', '01', 'N', '522910101', '1', '00')",
            // a payables allocation, and one of them that is extra-budgetary
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, FONGRUPO, FONCODIGO) "
            "VALUES (11, 1, '02', '03', '01', 'N', '321110101', '1', '01')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (12, 1, '02', '04', '01', 'S', '321110102')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (20, 2, '01', '01', '01', 'N', '522910101')",
            DESPES "(1, NULL, 101, DATE '2025-01-10', 'OR', 10, 1000, '3.3.90.30.00')",
            DESPES "(2, NULL, 55, DATE '2024-05-10', 'EX', 11, 700, '3.3.90.30.00')",
            DESPES "(3, NULL, 103, DATE '2025-01-10', 'EX', 12, 10, '3.3.90.30.00')",
            DESPES "(4, NULL, 104, DATE '2025-01-10', 'OR', 20, 10, '3.3.90.30.00')",
            // settled twice, then a 'DA' that does not say which settlement it cancels
            DESPES "(5, NULL, 105, DATE '2025-02-01', 'OR', 10, 500, '3.3.90.30.00')",
            DESPES "(6, 5, 106, DATE '2025-03-15', 'DA', 10, -50, '3.3.90.30.00')",
            // settled twice, then a 'DA' that names the second settlement
            DESPES "(7, NULL, 107, DATE '2025-01-15', 'OR', 11, 200, '3.3.90.30.00')",
            DESPES "(8, 7, 108, DATE '2025-03-18', 'DA', 11, -100, '3.3.90.30.00')",
            // settled once; prior-year expense (element 92)
            DESPES "(9, NULL, 109, DATE '2025-01-05', 'OR', 10, 80, '3.1.90.92.00')",
            DESPES "(10, 9, 110, DATE '2025-03-02', 'DA', 10, -80, '3.1.90.92.00')",

            DESLIQ "(1, 1, NULL, DATE '2025-03-05', 600)",
            DESLIQ "(1, 2, NULL, DATE '2025-03-20', 400.5)",
            DESLIQ "(1, 3, 2, DATE '2025-03-25', -100)",
            DESLIQ "(1, 4, NULL, DATE '2025-04-02', 50)",
            DESLIQ "(1, 5, 1, DATE '2025-04-02', -10)",
            DESLIQ "(2, 1, NULL, DATE '2025-03-08', 700)",
            DESLIQ "(3, 1, NULL, DATE '2025-03-08', 10)",
            DESLIQ "(4, 1, NULL, DATE '2025-03-08', 10)",
            DESLIQ "(4, 2, 1, DATE '2025-03-10', -5)",
            DESLIQ "(5, 1, NULL, DATE '2025-02-10', 300)",
            DESLIQ "(5, 2, NULL, DATE '2025-02-05', 200)",
            DESLIQ "(6, 1, NULL, DATE '2025-03-15', -50)",
            DESLIQ "(7, 1, NULL, DATE '2025-01-20', 100)",
            DESLIQ "(7, 2, NULL, DATE '2025-02-20', 100)",
            DESLIQ "(8, 1, 2, DATE '2025-03-18', -100)",
            DESLIQ "(9, 1, NULL, DATE '2025-01-06', 80)",
            DESLIQ "(10, 1, NULL, DATE '2025-03-02', -80)",
        });
    }
};

// Two settlements of one commitment in number order, after the payable's
// settlement (tpliquidacao 2); cancellations, other months, the
// extra-budgetary payables allocation and other entities are left out.
TEST_F(LiquidacoesTeste, LiquidacoesDoMes) {
    liquidacoes();
    // Traced for commitment 1: settlements 1 (600) and 2 (400.5, written 400,50) are listed. Row 3
    // (-100) is a cancellation, and rows 4 and 5 are dated April, so none of them appear. The key
    // joins PKEMP and NUMSUB, each padded to 7 digits: commitment 1, settlement 2 gives
    // 00000010000002. The source on each 11 line comes from the allocation's FONGRUPO and
    // FONCODIGO: ficha 10 ('1','00') gives 100, ficha 11 ('1','01') gives 101.
    AcompMens_LQD(g);
    EXPECT_EQ(arquivo("LQD.CSV"), Linhas({
                                      "10;00000020000001;02;03001;2;55;10052024;08032025;1;700,00;11144477735",
                                      "11;00000020000001;101;700,00",
                                      "10;00000010000001;02;02001;1;101;10012025;05032025;1;600,00;11144477735",
                                      "11;00000010000001;100;600,00",
                                      "10;00000010000002;02;02001;1;101;10012025;20032025;2;400,50;11144477735",
                                      "11;00000010000002;100;400,50",
                                  }));
    EXPECT_TRUE(log().isEmpty());
}

// A commitment settled twice whose 'DA' does not name the settlement goes
// on with the first by date and a warning; a named one is taken as named.
// A 'DA' carries the original commitment's number and dates.
TEST_F(LiquidacoesTeste, AnulacoesDeLiquidacao) {
    liquidacoes();
    // Commitment 5 has settlement 2 dated 05/02, before settlement 1 dated 10/02, so the unnamed
    // cancellation is matched with number 2 and 05022025. Commitment 8's NUMSUBA 2 picks
    // settlement 2 of commitment 7, dated 20022025. Only the element-92 cancellation (commitment
    // 10) adds a 12 line.
    AcompMens_ALQ(g);
    EXPECT_EQ(arquivo("ALQ.CSV"), Linhas({
                                      "10;00000010000003;02;02001;101;10012025;20032025;2;25032025;3;1;-100,00",
                                      "11;00000010000003;100;-100,00",
                                      "10;00000060000001;02;02001;105;01022025;05022025;2;15032025;1;1;-50,00",
                                      "11;00000060000001;100;-50,00",
                                      "10;00000080000001;02;03001;107;15012025;20022025;2;18032025;1;2;-100,00",
                                      "11;00000080000001;101;-100,00",
                                      "10;00000100000001;02;02001;109;05012025;06012025;1;02032025;1;1;-80,00",
                                      "11;00000100000001;100;-80,00",
                                      "12;00000100000001;3;2025;-80,00",
                                  }));
    EXPECT_EQ(log(), QStringList({QStringLiteral(
                         "ADVERTENCIA|ALQ|3|LIQUIDAÇÃO ANULADA DO EMPENHO Nº: 105|O EMPENHO TEM 2 LIQUIDAÇÕES E A ANULAÇÃO "
                         "NÃO INDICA QUAL ANULA. INFORMADA A PRIMEIRA: Nº 2 DE 05/02/2025.|VERIFICAR EM: MÓDULO CONTAS - "
                         "DESPESA - LIQUIDAÇÃO.")}));
    // The warning sets the file status to "COM ADVERTÊNCIA!" yet leaves ErrosRemessa at 0, so a
    // warning is not counted as a remittance error.
    EXPECT_EQ(resultado().status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(g.Contexto.ErrosRemessa, 0);
}

TEST_F(LiquidacoesTeste, MesSemLiquidacoes) {
    liquidacoes();
    // No DESLIQ row is dated June. LQD is then written empty while ALQ gets only the closing line,
    // and both are still reported as SemRegistros.
    mes(6);
    struct Caso {
        FuncaoGerador gerador;
        const char* arquivo;
        std::string conteudo;
    };
    // Each case carries its generator function, so the same checks run for LQD and ALQ.
    for (const Caso& c : {Caso{AcompMens_LQD, "LQD.CSV", ""}, Caso{AcompMens_ALQ, "ALQ.CSV", "99;\r\n"}}) {
        c.gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(c.arquivo)), c.conteudo) << c.arquivo;
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros) << c.arquivo;
    }
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
