// Adhesions to price registrations (REGADESAO) and contracting without
// bidding (DISPENSA) of the monthly follow-up.
#include "MensalTeste.h"
#include "monthly/Mensal.h"

namespace {

// Fixture for the waiver and adhesion generators. Every process it creates is for entity 1 with
// COMP '3'.
class DispensaTeste : public MensalTeste {
protected:
    // The generators read organ and unit from g.Contexto, so these values are set before any test
    // runs.
    DispensaTeste() {
        // the entity's organ and unit, as the window keeps them
        g.Contexto.CodigoOrg = QStringLiteral("02");
        g.Contexto.CodUnid = QStringLiteral("01");
        // The entity's NOME here reappears in REGADESAO lines, written out whole.
        insere({
            "INSERT INTO CADCLI (CODIGO, MEXER) VALUES (1, '2025')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL', '02')",
        });
    }

    // A process of the entity: key, ProcLic, modality, number, homologation.
    void processo(int numlic, const char* proclic, const char* licit, const char* numpro, const char* dthom,
                  const char* outros = "") {
        // n is used as NUMLIC in both CADLIC and CADLICITACAO, so the two rows share their key.
        const std::string n = std::to_string(numlic);
        // Fixed columns come first. The extra pairs are appended after a comma only when outros is
        // non-empty. numpro and the pair values go in as raw SQL, so callers quote them or pass
        // NULL.
        const std::string cadlic = std::string("INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, COMP, LICIT, NUMPRO, DTHOM") +
                                   (*outros ? ", " : "") + colunas(outros) + ") VALUES (" + n + ", '" + proclic +
                                   "', 1, '3', '" + licit + "', " + numpro + ", '" + dthom + "'" +
                                   (*outros ? ", " : "") + valores(outros) + ")";
        const std::string cadlicitacao =
            "INSERT INTO CADLICITACAO (NUMLIC, PROCLIC) VALUES (" + n + ", '" + proclic + "')";
        insere({cadlic.c_str(), cadlicitacao.c_str()});
    }

    // "COL=valor|COL=valor" split into the column and value lists.
    static std::string colunas(const std::string& outros) { return parte(outros, true); }
    static std::string valores(const std::string& outros) { return parte(outros, false); }
    // Walks outros one '|'-separated pair at a time. It keeps the text before the pair's first '='
    // when coluna is set, else the text after it. For "DATAE='2025-03-01'|CHAMADAPUB='N'" it
    // returns "DATAE, CHAMADAPUB" or "'2025-03-01', 'N'". An empty outros gives an empty string.
    static std::string parte(const std::string& outros, bool coluna) {
        std::string r;
        size_t i = 0;
        while (i < outros.size()) {
            size_t fim = outros.find('|', i);
            if (fim == std::string::npos) fim = outros.size();
            const std::string par = outros.substr(i, fim - i);
            const size_t igual = par.find('=');
            // Puts the separator before every part but the first.
            if (!r.empty()) r += ", ";
            r += coluna ? par.substr(0, igual) : par.substr(igual + 1);
            // Steps past the '|'. After the last pair fim equals the size, so i passes the size
            // and the loop ends.
            i = fim + 1;
        }
        return r;
    }

    // A winning (or losing) final proposal of a supplier for an item.
    void proposta(int numlic, int item, int codif, const char* cadpro, const char* quantidade, const char* lote,
                  const char* valor, const char* vencedora = "1") {
        // One item number fills ITEM, ITEMP and ITEM_AG. The proposal and final rows share NUMLIC,
        // CODIF and ITEMP with it. SUBEM receives vencedora, which is '1' unless the caller passes
        // otherwise.
        const std::string n = std::to_string(numlic), i = std::to_string(item), f = std::to_string(codif);
        const std::string l[] = {
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEMP, ITEM_AG, CADPRO, QUAN1) VALUES (" + n + ", " + i + ", " + i +
                ", " + i + ", '" + cadpro + "', " + quantidade + ")",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC) VALUES (" + n + ", 1, " + f + ", " +
                i + ", " + i + ", " + lote + ")",
            "INSERT INTO CADPRO_FINAL (NUMLIC, CODIF, ITEMP, ULT_SESSAO, SUBEM, VATOF) VALUES (" + n + ", " + f + ", " +
                i + ", 1, '" + vencedora + "', " + valor + ")",
        };
        for (const std::string& s : l) insere({s.c_str()});
    }
};

TEST_F(DispensaTeste, DispensasDoMesComFornecedoresECertidoes) {
    insere({
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES "
        "(1, '02', '12.345.678/0001-95', 'EMPRESA A', '0012345', 'MG')",
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES (2, '01', '529.982.247-25', 'JOSE', NULL, 'MG')",
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES (3, NULL, NULL, 'ARTISTA', NULL, 'SP')",
        // named as the reference-data upgrade names them
        "INSERT INTO DESFORCRC VALUES (1, 1, 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)', 'INSS-1', '2025-01-10', '2025-07-10')",
        "INSERT INTO DESFORCRC VALUES (1, 2, 'CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)', 'FGTS-1', '2025-02-01', '2025-03-02')",
        "INSERT INTO DESFORCRC VALUES (1, 3, 'CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)', 'CNDT-1', "
        "'2025-01-05', '2025-07-04')",
        "INSERT INTO DESFORCRC VALUES (1, 4, 'REGISTRO COMERCIAL (CNPJ)', 'JUCEMG-1', '2010-01-01', NULL)",
        // the marker alone is found too; of two, the first by number
        "INSERT INTO DESFORCRC VALUES (2, 1, '(INSS)', 'INSS-2B', '2025-02-01', '2025-08-01')",
        "INSERT INTO DESFORCRC VALUES (2, 2, '(INSS)', 'INSS-2A', '2025-01-01', '2025-07-01')",
    });
    // two winners of one waiver: one process, its reason from the first
    processo(1, "000005/25", "DISPENSA", "'5'", "2025-03-10",
             "DATAE='2025-03-01'|DISCR='AQUISIÇÃO; DE PEÇAS'|DETALHE='VALOR ABAIXO DO LIMITE'|CHAMADAPUB='N'");
    // Lot 'LOTE0001' is expected as 0001, while the NULL lot of the next call is expected as 1.
    proposta(1, 1, 1, "101", "10", "'LOTE0001'", "150");
    // Item code "10-2" is written 102, its digits only. Quantity 2.5 is written 2,5000 and value
    // 87.5 as 87,50.
    proposta(1, 2, 2, "10-2", "2.5", "NULL", "87.5");
    // With vencedora "0", supplier 3 gets no supplier line for this waiver; only suppliers 1 and 2
    // do.
    proposta(1, 3, 3, "103", "1", "NULL", "99", "0");
    // The reason MENOR PREÇO is supplier 1's OBS. Publication SEQ 1, dated 2025-03-11, is chosen
    // although it is inserted after SEQ 2.
    insere({
        "INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (1, 1, 'MENOR PREÇO')",
        "INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (1, 2, 'ÚNICO FORNECEDOR')",
        "INSERT INTO PUBLICLIC (NUMLIC, SEQ, DTPUB, TIPOPUBL) VALUES (1, 2, '2025-03-12', 'MURAL')",
        "INSERT INTO PUBLICLIC (NUMLIC, SEQ, DTPUB, TIPOPUBL) VALUES (1, 1, '2025-03-11', 'DIÁRIO OFICIAL')",
    });
    // a public call: its process line only; no publication
    processo(2, "000006/25", "INEXIGIBILIDADE", "'6'", "2025-03-20",
             "DATAE='2025-03-05'|ESPECIETCE='1'|DISCR='SHOW ARTÍSTICO'|CHAMADAPUB='S'");
    // This public call's winner is supplier 3, yet the expected file has no supplier line for
    // process 6.
    proposta(2, 1, 3, "201", "1", "NULL", "30000");
    insere({"INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (2, 3, NULL)"});
    // bidding, another month, a supplier missing from the bidders
    processo(3, "000007/25", "PREGÃO PRESENCIAL", "'7'", "2025-03-10");
    proposta(3, 1, 1, "301", "1", "NULL", "10");
    insere({"INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (3, 1)"});
    processo(4, "000008/25", "DISPENSA", "'8'", "2025-04-10");
    proposta(4, 1, 1, "401", "1", "NULL", "10");
    insere({"INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (4, 1)"});
    processo(5, "000009/25", "OBRA DISPENSA", "'9'", "2025-03-10");
    proposta(5, 1, 2, "501", "1", "NULL", "10");
    // Processes 7, 8 and 9 produce no line at all: bidding, April homologation, and OBRA DISPENSA
    // with no PROLIC row.
    AcompMens_DISPENSA(g);

    // Each process line is followed by one supplier line per winner. CNPJ and CPF keep only
    // digits, and a NULL INEST becomes a blank. Supplier 2 has no FGTS or CNDT, and the REGISTRO
    // COMERCIAL row is never written. INSS-2A is picked over INSS-2B though its SEQ is higher. The
    // literal is split after \xC7 so the following A is not read as part of the hex escape.
    EXPECT_EQ(arquivo("DISPENSA.CSV"),
              Linhas({"10;02;02001;2025;5;1;01032025;2;AQUISI\xC7\xC3O DE PE\xC7" "AS;VALOR ABAIXO DO LIMITE;MENOR PRE\xC7O;"
                      "11032025;DI\xC1RIO OFICIAL;2;",
                      "17;02;02001;2025;5;1;1;12345678000195;0012345;MG;INSS-1;10012025;10072025;FGTS-1;01022025;02032025;"
                      "CNDT-1;05012025;04072025;101;0001;10,0000;150,00;",
                      "17;02;02001;2025;5;1;2;52998224725; ;MG;INSS-2A;01012025;01072025; ; ; ; ; ; ;102;1;2,5000;87,50;",
                      "10;02;02001;2025;6;2;05032025;1;SHOW ART\xCDSTICO; ; ; ; ;2;"}));
    EXPECT_TRUE(log().isEmpty());
    // Four counts the two process lines and two supplier lines.
    EXPECT_EQ(resultado().linhas, 4);
}

TEST_F(DispensaTeste, AdesoesARegistroDePrecosDoMes) {
    insere({"INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '1')"});
    // one line per price quotation
    processo(10, "000020/25", "PREGÃO ELETRÔNICO", "'12'", "2025-03-15",
             "REGISTROPRECO='S'|DTORD='2025-03-16'|DISCR='REGISTRO DE PREÇOS; COMBUSTÍVEL'|DISCR7='Maior Desconto'");
    // With NUMPRO NULL and no DTORD, this process's line leaves the order date and the later dates
    // blank.
    processo(13, "000021/25", "MAT / SERV - TOMADA", "NULL", "2025-03-31", "REGISTROPRECO='S'|DISCR='MATERIAL'");
    // without the document in force, not a price registration, another month
    processo(11, "000022/25", "PREGÃO PRESENCIAL", "'1'", "2025-03-15", "REGISTROPRECO='S'");
    processo(12, "000023/25", "PREGÃO PRESENCIAL", "'1'", "2025-03-15", "REGISTROPRECO='N'");
    processo(14, "000024/25", "PREGÃO PRESENCIAL", "'1'", "2025-02-15", "REGISTROPRECO='S'");
    // Each CADORC quotation of a qualifying process gets its own line. '00013' is inserted before
    // '00012' yet written after it, and 'X0099' is written 0099. Only the ULTIMA 'S' document's
    // DTPRAZO, 2026-03-15, appears, never SEQ 1's 2025-06-30.
    insere({
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('00013', 10)",
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('00012', 10)",
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('X0099', 13)",
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('00014', 11)",
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('00015', 12)",
        "INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('00016', 14)",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (10, 1, '2025-06-30', 'N')",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (10, 2, '2026-03-15', 'S')",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (13, 1, NULL, 'S')",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (11, 1, '2026-03-15', 'N')",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (12, 1, '2026-03-15', 'S')",
        "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (14, 1, '2026-03-15', 'S')",
        "INSERT INTO PUBLICLIC (NUMLIC, SEQ, DTPUB, TIPOPUBL) VALUES (10, 1, '2025-03-17', 'DOU')",
    });
    // Dates are written ddmmyyyy: DTORD 2025-03-16 gives 16032025 and the publication date
    // 2025-03-17 gives 17032025. The ';' inside the DISCR text is removed.
    AcompMens_REGADESAO(g);

    // the modality number keeps its first digit
    EXPECT_EQ(arquivo("REGADESAO.CSV"),
              Linhas({"10;02;02001;0012;2025;16032025;PREFEITURA MUNICIPAL;2025;000020;2;1;16032025;15032026;1;17032025;"
                      "REGISTRO DE PRE\xC7OS COMBUST\xCDVEL; ;1;1;",
                      "10;02;02001;0013;2025;16032025;PREFEITURA MUNICIPAL;2025;000020;2;1;16032025;15032026;1;17032025;"
                      "REGISTRO DE PRE\xC7OS COMBUST\xCDVEL; ;1;1;",
                      "10;02;02001;0099;2025; ;PREFEITURA MUNICIPAL;2025;000021;1; ; ; ;1; ;MATERIAL; ;2;1;"}));
    EXPECT_TRUE(log().isEmpty());
}

// The managing organ is named whole, however long the entity's name.
TEST_F(DispensaTeste, AdesaoDeOrgaoGerenciadorDeNomeLongo) {
    // The entity name is far longer than any other text here, and the expected line keeps it
    // unshortened.
    insere({"UPDATE TABEMPRESA SET NOME = 'INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES PÚBLICOS MUNICIPAIS DE SÃO "
            "SEBASTIÃO DO RIO PRETO' WHERE EMPRESA = 1",
            "INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '1')"});
    processo(13, "000021/25", "MAT / SERV - TOMADA", "NULL", "2025-03-31", "REGISTROPRECO='S'|DISCR='MATERIAL'");
    insere({"INSERT INTO CADORC (NUMORC, NUMLIC) VALUES ('X0099', 13)",
            "INSERT INTO REGPRECODOC (NUMLIC, SEQ, DTPRAZO, ULTIMA) VALUES (13, 1, NULL, 'S')"});
    AcompMens_REGADESAO(g);

    // The literal is split after \xDA because B is a hex digit and would otherwise join the
    // escape.
    EXPECT_EQ(arquivo("REGADESAO.CSV"),
              Linhas({"10;02;02001;0099;2025; ;INSTITUTO DE PREVID\xCANCIA DOS SERVIDORES P\xDA" "BLICOS MUNICIPAIS DE "
                      "S\xC3O SEBASTI\xC3O DO RIO PRETO;2025;000021;1; ; ; ;1; ;MATERIAL; ;2;1;"}));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(DispensaTeste, SemProcessoNoMesSoEncerramento) {
    // Its homologation is in April, so neither generator finds a process of the month.
    processo(1, "000005/25", "DISPENSA", "'5'", "2025-04-10");
    // Both generators take the same argument, so the pairs hold function pointers run in turn
    // against the same data.
    for (auto [gerador, nome] :
         {std::pair{&AcompMens_REGADESAO, "REGADESAO.CSV"}, std::pair{&AcompMens_DISPENSA, "DISPENSA.CSV"}}) {
        SCOPED_TRACE(nome);
        gerador(g);
        EXPECT_EQ(arquivo(QString::fromLatin1(nome)), Linhas({"99;"}));
        EXPECT_EQ(resultado().imagem, ResultadoArquivo::SemRegistros);
    }
}

}  // namespace
