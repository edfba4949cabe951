// LAO and AOC of the monthly remittance (March 2025).
#include "MensalTeste.h"
#include "monthly/Mensal.h"

// Quoted QString output in gtest failure messages for this test file.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace {

class AlteracoesTeste : public MensalTeste {
protected:
    // Every test starts with the kDecretos rows added on top of the fresh database the fixture
    // chain builds.
    AlteracoesTeste() { insere(kDecretos); }

    // Allocations with and without an initial value (one of another
    // entity, an extraordinary credit), the decrees of March and their
    // movements, and movements of other months.
    static inline const std::vector<const char*> kDecretos = {
        "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '30', '00', '33903000')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('3', '3', '90', '39', '00', '33903900')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, COD_TCE) VALUES ('4', '4', '90', '51', '00', '44905100')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) "
        "VALUES (1, 1, '03', '01', '10', '301', '0002', '2003', '3', '3', '90', '30', '00', '1', '02', 1000, NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) "
        "VALUES (2, 1, '05', '01', '12', '361', '0003', '1011', '4', '4', '90', '51', '00', '1', '01', 0, 'ES')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) "
        "VALUES (3, 1, '02', '02', '04', '122', '0001', '2002', '3', '3', '90', '39', '00', '1', '00', 5000, NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) "
        "VALUES (4, 2, '01', '01', '01', '031', '0005', '2006', '3', '3', '90', '39', '00', '1', '00', 0, 'EX')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (10, DATE '2025-03-05', '1350', DATE '2024-12-10', 'Suplementa')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (11, DATE '2025-03-12', '1350', DATE '2024-12-10', 'Credito especial')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (12, DATE '2025-03-20', NULL, NULL, 'Transpoe')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (13, DATE '2025-03-25', '12/2014', DATE "
        "'2014-05-02', 'Art. 1\xC2\xBA Autoriza;' || ASCII_CHAR(13) || ASCII_CHAR(10) || ' suplementa\xC3\xA7\xC3\xA3o')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (14, DATE '2025-03-28', '1400', DATE '2025-02-20', 'Reserva')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (15, DATE '2025-02-10', '1350', DATE '2024-12-10', 'Outro mes')",
        // a supplementary credit covered by a reduction, and a special credit
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (1, 10, 1, 100, DATE '2025-03-05', 1)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (2, 10, 2, 40, DATE '2025-03-05', 4)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (3, 10, 3, -500, DATE '2025-03-05', 1)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (4, 11, 2, 200, DATE '2025-03-12', 2)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (5, 11, 4, 60, DATE '2025-03-12', 2)",
        // a movement that is no budget credit, on an allocation with value
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (6, 12, 1, 50, DATE '2025-03-20', 6)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (7, 13, 3, 30, DATE '2025-03-25', 3)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (8, 13, 1, 0, DATE '2025-03-25', 3)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (9, 14, 1, 20, DATE '2025-03-28', 9)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (10, 15, 1, 999, DATE '2025-04-02', 1)",
        "INSERT INTO DESALD (NUMLAN, DECRETO, FICHA, VALOR, DTLAN, IE) VALUES (11, 15, 1, 888, DATE '2024-03-02', 1)",
    };
};

// In the expected rows, decree 11's 200 and 60 are summed into one 260,00 row, decree 10's -500
// reduction adds to no row, and decree 13's zero movement leaves its row at 30,00. Law "12/2014"
// is written as its first six characters. The history's ';', CR LF and space come out as ", ", so
// no separator or line break reaches the CSV. Laws follow in text order, blank first.
TEST_F(AlteracoesTeste, LaoLeisDoMesComOValorPorTipo) {
    AcompMens_LAO(g);
    // a law behind two kinds of change comes twice; a blank number and
    // one that is no number still find their details
    EXPECT_EQ(arquivo("LAO.CSV"), Linhas({
                                      "10;02; ; ;",
                                      "11; ;3;0;Transpoe;50,00;",
                                      "10;02;12/201;02052014;",
                                      "11;12/201;1;0;Art. 1\xBA Autoriza, suplementa\xE7\xE3o;30,00;",
                                      "10;02;1350;10122024;",
                                      "11;1350;1;0;Suplementa;100,00;",
                                      "11;1350;2;0;Credito especial;260,00;",
                                      "11;1350;2;0;Suplementa;40,00;",
                                      "10;02;1350;10122024;",
                                      "11;1350;1;0;Suplementa;100,00;",
                                      "11;1350;2;0;Credito especial;260,00;",
                                      "11;1350;2;0;Suplementa;40,00;",
                                      "10;02;1400;20022025;",
                                      "11;1400;3;0;Reserva;20,00;",
                                  }));
    // Only decree 12's blank law number is logged, as record 1; "12/2014" is not logged although
    // it is no plain number.
    EXPECT_EQ(log(), QStringList{QStringLiteral("ERRO|LAO|1|NÚMERO DA LEI|INVÁLIDO OU NÃO INFORMADO.|VERIFICAR EM: MÓDULO "
                                                "CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO")});
}

TEST_F(AlteracoesTeste, AocDecretosDoMes) {
    AcompMens_AOC(g);
    // Each decree of the month gives a 10 header with its date. Each change kind then gives an 11
    // row followed by its 13 origin rows, and decree 10's two origins repeat under both of its
    // kinds. A 12 law row and the 14 allocation rows come next. The -500 reduction appears as
    // 500,00, and the zero movement still gets a 14 row with 0,00.
    EXPECT_EQ(arquivo("AOC.CSV"), Linhas({
                                      "10;02;10;05032025;",
                                      // the origins follow each kind of change
                                      "11;10;10;01;100,00;",
                                      "13;10;03;100,00;",
                                      "13;10;04;40,00;",
                                      "11;10;10;02;40,00;",
                                      "13;10;03;100,00;",
                                      "13;10;04;40,00;",
                                      "12;10;1350;10122024;",
                                      "14;10;1;02;03001;10;301;0002;2003; ;339030;102;100,00;",
                                      "14;10;1;02;05001;12;361;0003;1011; ;449051;101;40,00;",
                                      "14;10;2;02;02002;04;122;0001;2002; ;339039;100;500,00;",
                                      "10;02;11;12032025;",
                                      "11;11;11;02;260,00;",
                                      "13;11;02;200,00;",
                                      "13;11;98;60,00;",
                                      "12;11;1350;10122024;",
                                      "14;11;1;02;01001;01;031;0005;2006; ;339039;100;60,00;",
                                      "14;11;1;02;05001;12;361;0003;1011; ;449051;101;200,00;",
                                      "10;02;12;20032025;",
                                      "11;12;12;01;50,00;",
                                      "13;12;98;50,00;",
                                      "12;12; ; ;",
                                      "14;12;1;02;03001;10;301;0002;2003; ;339030;102;50,00;",
                                      "10;02;13;25032025;",
                                      "11;13;13;01;30,00;",
                                      "13;13;01;30,00;",
                                      "12;13;12/201;02052014;",
                                      "14;13; ;02;03001;10;301;0002;2003; ;339030;102;0,00;",
                                      "14;13;1;02;02002;04;122;0001;2002; ;339039;100;30,00;",
                                      "10;02;14;28032025;",
                                      "11;14;14;08;20,00;",
                                      "13;14;03;20,00;",
                                      "12;14;1400;20022025;",
                                      "14;14;1;02;03001;10;301;0002;2003; ;339030;102;20,00;",
                                  }));
    // The blank law number of decree 12 logs nothing in this file.
    EXPECT_EQ(log(), QStringList());
}

TEST_F(AlteracoesTeste, SoA99SemAlteracoesOuForaDaPrefeitura) {
    struct Caso {
        const char* nome;
        bool prefeitura;
        int mes;
    } casos[] = {{"camara", false, 3}, {"mes sem decretos", true, 6}};
    // Both cases share one fixture. The second sets EhPrefeitura back to true and moves to month
    // 6, when no movement falls.
    for (const Caso& c : casos) {
        g.Contexto.EhPrefeitura = c.prefeitura;
        mes(c.mes);
        AcompMens_LAO(g);
        AcompMens_AOC(g);
        // For the chamber, or for a month with no movements, each file holds only its "99;" line.
        EXPECT_EQ(arquivo("LAO.CSV"), Linhas({"99;"})) << c.nome;
        EXPECT_EQ(arquivo("AOC.CSV"), Linhas({"99;"})) << c.nome;
    }
    // The log is checked once after both cases: neither case adds an entry.
    EXPECT_EQ(log(), QStringList());
}

}  // namespace
