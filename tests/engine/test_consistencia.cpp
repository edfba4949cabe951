// What the court checks across lines, files and months of a remittance,
// over small monthly remittances written by hand.
#include <gtest/gtest.h>

#include <QMap>

#include "engine/Consistencia.h"
#include "engine/Execucao.h"
#include "engine/ListasArquivos.h"

namespace {

// A line of a declared monthly record: the named fields, a blank in the
// others, laid as the record's file lays it.
QByteArray L(const char* arquivo, const char* registro, const QMap<QString, QString>& valores) {
    // Looks up the file's declared monthly layout. Any failure comes back as a text in place of a
    // line ("sem leiaute" or "sem registro"), so a wrong file or record name shows up in the
    // compared output instead of crashing the test.
    const LayoutArquivo* layout = LayoutDeclarado(TipoGeracao::Mensal, QString::fromLatin1(arquivo));
    if (!layout) return "sem leiaute";
    for (const TipoRegistro& t : layout->registros) {
        if (QByteArrayView(t.codigo) != QByteArrayView(registro)) continue;
        QStringList campos;
        // Lays out every field of the record in layout order. tipoRegistro always takes the
        // record's own code. Fields missing from `valores` get a single space, so each position is
        // still present between semicolons.
        for (const CampoLayout& c : *t.campos) {
            const QString rotulo = QString::fromLatin1(c.rotulo);
            campos << (rotulo == QLatin1String("tipoRegistro") ? QString::fromLatin1(registro) : valores.value(rotulo, QStringLiteral(" ")));
        }
        // A record that follows its file takes the file's juncao flag. Junction lines carry no
        // trailing semicolon and formatted ones do: fields "10" and "A" give "10;A" joined or
        // "10;A;" formatted.
        FormaLinha forma = t.forma;
        if (forma == FormaLinha::DoArquivo) forma = layout->juncao ? FormaLinha::Juncao : FormaLinha::Formatada;
        return (campos.join(QLatin1Char(';')) + (forma == FormaLinha::Juncao ? QString() : QStringLiteral(";"))).toLatin1();
    }
    return "sem registro";
}

// Only the month varies. The history test expects requests beginning "01338/02/2025/", so the
// fixed fields before it name the remittance that the verifier asks the history about.
QByteArray Ide(const char* mes) {
    return QByteArray("01338;12345678000199;02;02;2025;") + mes + ";13122026; ;";
}

using Arquivos = QList<QPair<QString, QList<QByteArray>>>;

// Ends every line with CRLF and closes with a "99;" line. An empty list still gives that closing
// line alone.
QByteArray junta(const QList<QByteArray>& linhas) {
    QByteArray r;
    for (const QByteArray& l : linhas) r += l + "\r\n";
    return r + "99;\r\n";
}

// The kept remittances of a test: month -> files.
class HistoricoFalso : public RemessasAnteriores {
public:
    // Month ("01") to its files. A month that is absent stands for a remittance the history does
    // not keep.
    QMap<QString, Arquivos> meses;
    // Every request, in the order made, including those for absent months. The February test reads
    // the first one back.
    QStringList pedidos;
    std::optional<QByteArray> arquivo(const QString& municipio, const QString& orgao, const QString& exercicio,
                                      const QString& mes, const QString& codigo) override {
        pedidos << QStringLiteral("%1/%2/%3/%4/%5").arg(municipio, orgao, exercicio, mes, codigo);
        // An absent month answers nullopt, which the verifier reports as a single warning. A kept
        // month without the asked file answers an empty array instead, so the two cases stay
        // distinguishable.
        if (!meses.contains(mes)) return std::nullopt;
        for (const auto& [c, linhas] : meses.value(mes))
            if (c == codigo) return junta(linhas);
        return QByteArray();
    }
};

// Walks `dados` in pieces of `tamanho` bytes.
void emPedacos(const QByteArray& dados, int tamanho, const std::function<void(QByteArrayView)>& pedaco) {
    // The last piece is the shorter remainder: 20 bytes in pieces of 7 are 7, 7 and 6. Empty data
    // makes no call.
    for (qsizetype i = 0; i < dados.size(); i += tamanho) pedaco(QByteArrayView(dados).sliced(i, qMin<qsizetype>(tamanho, dados.size() - i)));
}

// "STATUS|ARQUIVO|linha|campo|descrição", one per break, in order. With
// `pedaco`, each file is given and read again in pieces of that size.
QStringList verifica(const Arquivos& arquivos, HistoricoFalso* historico = nullptr, int pedaco = 0) {
    ContextoConsistencia c;
    c.tipo = TipoGeracao::Mensal;
    // May be null, for a remittance checked with no history at all.
    c.anteriores = historico;
    VerificadorConsistencia v(c, Execucao::Regras(TipoGeracao::Mensal));
    for (const auto& [codigo, linhas] : arquivos) {
        const QByteArray dados = junta(linhas);
        // With no piece size, the whole file goes in one call.
        if (!pedaco) {
            v.arquivo(codigo + QStringLiteral(".CSV"), dados);
            continue;
        }
        // The callback lets the verifier replay the file from its start in the same pieces. The
        // pieces are then fed once more and the file is closed.
        v.inicioArquivo(codigo + QStringLiteral(".CSV"),
                        [&](const std::function<void(QByteArrayView)>& f) { emPedacos(dados, pedaco, f); });
        emPedacos(dados, pedaco, [&](QByteArrayView p) { v.pedaco(p); });
        v.fimArquivo();
    }
    QStringList r;
    // The line number goes through its own arg call because the multi-argument QString::arg
    // overload takes only strings.
    for (const QuebraConsistencia& q : v.conclui())
        r << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(q.advertencia ? QStringLiteral("ADVERTENCIA") : QStringLiteral("ERRO"), q.arquivo)
                 .arg(q.linha)
                 .arg(q.campo, q.descricao);
    return r;
}

QByteArray Conta10() { return L("CTB", "10", {{"codCTB", "00112345601"}, {"codOrgao", "02"}}); }
QByteArray Saldo(const char* conta, const char* inicial, const char* final_) {
    return L("CTB", "20", {{"codOrgao", "02"}, {"codCTB", conta}, {"codFonteRecursos", "100"},
                           {"vlSaldoInicialFonte", inicial}, {"vlSaldoFinalFonte", final_}});
}
// A type starting with '1' gets tipoEntrSaida "01" and any other gets "08". codCTBTransf is blank
// unless a transfer account is given.
QByteArray Mov(const char* seq, const char* tipo, const char* valor, const char* transf = " ") {
    return L("CTB", "21", {{"codCTB", "00112345601"}, {"codFonteRecursos", "100"}, {"codReduzidoMov", seq},
                           {"tipoMovimentacao", tipo}, {"tipoEntrSaida", tipo[0] == '1' ? "01" : "08"},
                           {"valorEntrSaida", valor}, {"codCTBTransf", transf}});
}
QByteArray Receita(const char* seq, const char* valor) {
    return L("CTB", "22", {{"codReduzidoMov", seq}, {"eDeducaoDeReceita", "2"}, {"naturezaReceita", "11120200"},
                           {"vlrReceitaCont", valor}});
}
QByteArray Pessoa(const char* doc, const char* nome, const char* cadastro = "1") {
    return L("PESSOA", "10", {{"tipoDocumento", "1"}, {"nroDocumento", doc}, {"nome", nome}, {"tipoCadastro", cadastro}});
}
QByteArray Emp10(const char* numero, const char* valor) {
    return L("EMP", "10", {{"codUnidadeSub", "02001"}, {"nroEmpenho", numero}, {"vlBruto", valor}});
}
QByteArray Emp11(const char* numero, const char* fonte, const char* valor) {
    return L("EMP", "11", {{"codUnidadeSub", "02001"}, {"nroEmpenho", numero}, {"codFonteRecursos", fonte}, {"valorFonte", valor}});
}
QByteArray Emp12(const char* numero, const char* doc) {
    return L("EMP", "12", {{"codUnidadeSub", "02001"}, {"nroEmpenho", numero}, {"tipoDocumento", "1"}, {"nroDocumento", doc}});
}
QByteArray Ops10(const char* op, const char* valor) {
    return L("OPS", "10", {{"codOrgao", "02"}, {"codUnidadeSub", "02001"}, {"nroOP", op}, {"vlOP", valor}});
}
QByteArray Ops12(const char* op, const char* conta, const char* valor) {
    return L("OPS", "12", {{"codReduzidoOP", op}, {"tipoDocumentoOP", "01"}, {"codCTB", conta}, {"codFonteCTB", "100"},
                           {"vlDocumento", valor}});
}

TEST(Consistencia, CadaRegraNumaRemessaQueAQuebraENumaQueAGuarda) {
    struct Caso {
        const char* nome;
        Arquivos arquivos;
        QStringList esperado;
    };
    const QByteArray homolic30 = L("HOMOLIC", "30", {{"codOrgao", "02"}, {"exercicioLicitacao", "2025"},
                                                      {"nroProcessoLicitatorio", "12"}, {"dtHomologacao", "10012025"}});
    const Caso casos[] = {
        {"linha idêntica repetida",
         {{"IDE", {Ide("01")}}, {"HOMOLIC", {homolic30, homolic30}}},
         {"ERRO|HOMOLIC|2|LINHA|LINHA 2 IGUAL À LINHA 1 DO MESMO ARQUIVO"}},
        {"chave repetida com outro conteúdo",
         {{"IDE", {Ide("01")}},
          {"PESSOA", {Pessoa("11222333000181", "A"), Pessoa("00039053344705", "JOAO"), Pessoa("00039053344705", "JOSE")}}},
         {"ERRO|PESSOA|3|nroDocumento|REGISTRO 10 COM nroDocumento 00039053344705 APARECE NAS LINHAS 2 E 3 COM DADOS DIFERENTES"}},
        {"documentos diferentes",
         {{"IDE", {Ide("01")}}, {"PESSOA", {Pessoa("00039053344705", "JOAO"), Pessoa("00052998224725", "JOSE")}}},
         {}},
        {"soma um centavo a mais",
         {{"IDE", {Ide("01")}}, {"EMP", {Emp10("1", "100,00"), Emp11("1", "100", "60,00"), Emp11("1", "101", "40,01")}}},
         {"ERRO|EMP|1|vlBruto|vlBruto 100,00 DIFERE DA SOMA DE valorFonte DOS SEUS 2 REGISTROS 11: 100,01"}},
        {"somas exatas, filhos depois de outro pai",
         {{"IDE", {Ide("01")}},
          {"EMP", {Emp10("1", "100,00"), Emp10("2", "5,00"), Emp11("2", "100", "5,00"), Emp11("1", "100", "100,00")}}},
         {}},
        {"saldo da conta que não fecha",
         {{"IDE", {Ide("01")}},
          {"CTB", {Conta10(), Saldo("00112345601", "150000,00", "148300,00"), Mov("1", "1", "800,00"), Mov("2", "2", "3000,00")}}},
         {"ERRO|CTB|2|vlSaldoFinalFonte|SALDO FINAL 148.300,00 DIFERE DE SALDO INICIAL 150.000,00 + MOVIMENTOS -2.200,00 "
          "(codCTB 00112345601, codFonteRecursos 100)"}},
        {"saldo que fecha e receitas do movimento",
         {{"IDE", {Ide("01")}},
          {"CTB", {Conta10(), Saldo("00112345601", "150000,00", "147800,00"), Mov("1", "1", "800,00"), Receita("1", "800,00"),
                   Mov("2", "2", "3000,00")}}},
         {}},
        {"receitas que não somam o movimento",
         {{"IDE", {Ide("01")}},
          {"CTB", {Conta10(), Saldo("00112345601", "0,00", "20000,00"), Mov("1", "1", "20000,00"), Receita("1", "20000,00"),
                   Receita("1", "800,00")}}},
         {"ERRO|CTB|3|valorEntrSaida|valorEntrSaida 20.000,00 DIFERE DA SOMA DE vlrReceitaCont DOS SEUS 2 REGISTROS 22: 20.800,00"}},
        {"conta do pagamento fora do CTB, transferência para conta inexistente",
         {{"IDE", {Ide("01")}},
          {"CTB", {Conta10(), Saldo("00112345601", "0,00", "-100,00"), Mov("1", "2", "100,00", "01")}},
          {"OPS", {Ops10("1", "100,00"), Ops12("1", "00156789001", "60,00"), Ops12("1", "00112345601", "40,00")}}},
         {"ERRO|CTB|3|codCTBTransf|CONTA BANCÁRIA 01 NÃO ESTÁ NO ARQUIVO CTB DESTA REMESSA",
          "ERRO|OPS|2|codCTB|CONTA BANCÁRIA 00156789001 NÃO ESTÁ NO ARQUIVO CTB DESTA REMESSA"}},
        {"pagamento de outra ordem não entra na soma",
         {{"IDE", {Ide("01")}},
          {"CTB", {Conta10(), Saldo("00112345601", "0,00", "0,00")}},
          {"OPS", {Ops10("1", "100,00"), Ops12("1", "00112345601", "100,00"), Ops10("2", "50,00"), Ops12("2", "00112345601", "40,00")}}},
         {"ERRO|OPS|3|vlOP|vlOP 50,00 DIFERE DA SOMA DE vlDocumento DO SEU REGISTRO 12: 40,00"}},
        {"documento do credor fora do PESSOA em janeiro",
         {{"IDE", {Ide("01")}}, {"PESSOA", {Pessoa("00039053344705", "JOAO")}},
          {"EMP", {Emp10("1", "1,00"), Emp11("1", "100", "1,00"), Emp12("1", "39053344705"), Emp10("2", "1,00"),
                   Emp11("2", "100", "1,00"), Emp12("2", "52998224725")}}},
         {"ERRO|EMP|6|nroDocumento|DOCUMENTO 52998224725 NÃO ESTÁ NO ARQUIVO PESSOA DESTA REMESSA NEM DE REMESSA ANTERIOR DO ANO"}},
        {"alteração em janeiro: quem a enviou foi o ano anterior",
         {{"IDE", {Ide("01")}}, {"PESSOA", {Pessoa("00039053344705", "JOAO", "2")}}},
         {}},
        {"caixa que não fecha",
         {{"IDE", {Ide("01")}},
          {"CAIXA", {L("CAIXA", "10", {{"codOrgao", "02"}, {"vlSaldoInicial", "1200,00"}, {"vlSaldoFinal", "1900,00"}}),
                     L("CAIXA", "11", {{"codReduzido", "1"}, {"tipoMovimentacao", "1"}, {"valorEntrSaida", "300,00"}}),
                     L("CAIXA", "11", {{"codReduzido", "2"}, {"tipoMovimentacao", "2"}, {"valorEntrSaida", "150,00"}})}}},
         {"ERRO|CAIXA|1|vlSaldoFinal|SALDO FINAL 1.900,00 DIFERE DE SALDO INICIAL 1.200,00 + MOVIMENTOS 150,00"}},
        {"arquivo CTB fora do que foi conferido",
         {{"IDE", {Ide("01")}}, {"OPS", {Ops10("1", "100,00"), Ops12("1", "00112345601", "100,00")}}},
         {"ADVERTENCIA|OPS|0|CTB|O ARQUIVO CTB NÃO FAZ PARTE DO QUE FOI CONFERIDO: AS CONTAS BANCÁRIAS CITADAS NÃO FORAM "
          "CONFERIDAS."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Joined texts make a failure print every break at once. The piecewise pass in pieces of 7
        // bytes must give exactly the breaks of the whole-file pass.
        EXPECT_EQ(verifica(c.arquivos).join(QLatin1Char('\n')).toStdString(), c.esperado.join(QLatin1Char('\n')).toStdString());
        // read from the disk a piece at a time, lines split anywhere
        EXPECT_EQ(verifica(c.arquivos, nullptr, 7), verifica(c.arquivos));
    }
}

// February against the January kept in the history.
TEST(Consistencia, FevereiroConfereComJaneiroGuardado) {
    // The January kept in the history: JOAO's registration and a final balance of 148.300,00 for
    // the account and source that February reopens.
    const Arquivos janeiro = {
        {"IDE", {Ide("01")}},
        {"PESSOA", {Pessoa("00039053344705", "JOAO")}},
        {"CTB", {Conta10(), Saldo("00112345601", "150000,00", "148300,00")}},
    };
    // February with only the balances varying. Its EMP credits JOAO, who is known only through
    // January.
    auto fevereiro = [](const char* inicial, const char* final_) {
        return Arquivos{
            {"IDE", {Ide("02")}},
            {"PESSOA", {Pessoa("00052998224725", "JOSE")}},
            {"CTB", {Conta10(), Saldo("00112345601", inicial, final_)}},
            {"EMP", {Emp10("1", "1,00"), Emp11("1", "100", "1,00"), Emp12("1", "39053344705")}},
        };
    };
    struct Caso {
        const char* nome;
        bool comJaneiro;
        Arquivos arquivos;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"saldo inicial igual ao final de janeiro, credor enviado em janeiro", true, fevereiro("148300,00", "148300,00"), {}},
        {"saldo inicial diferente do final de janeiro", true, fevereiro("150000,00", "150000,00"),
         {"ERRO|CTB|2|vlSaldoInicialFonte|SALDO INICIAL 150.000,00 DIFERE DO SALDO FINAL 148.300,00 DA REMESSA DO MÊS "
          "01/2025 (codCTB 00112345601, codFonteRecursos 100)"}},
        {"janeiro fora do histórico: um aviso só, nenhuma suposição", false, fevereiro("150000,00", "150000,00"),
         {"ADVERTENCIA|CTB|0|HISTÓRICO|A REMESSA DO MÊS 01/2025 NÃO ESTÁ NO HISTÓRICO: OS SALDOS INICIAIS E OS CADASTROS DE "
          "PESSOAS NÃO FORAM CONFERIDOS COM ELA."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        HistoricoFalso h;
        // Without January, the remittance is checked with the month missing from the history.
        if (c.comJaneiro) h.meses.insert(QStringLiteral("01"), janeiro);
        EXPECT_EQ(verifica(c.arquivos, &h).join(QLatin1Char('\n')).toStdString(), c.esperado.join(QLatin1Char('\n')).toStdString());
        // the remittance named itself in its IDE
        ASSERT_FALSE(h.pedidos.isEmpty());
        // The first request is for January under the municipality, body and year of February's
        // IDE.
        EXPECT_TRUE(h.pedidos.first().startsWith(QStringLiteral("01338/02/2025/01/")));
    }

    // an alteration of someone January did not send is refused
    HistoricoFalso comJaneiro;
    comJaneiro.meses.insert(QStringLiteral("01"), janeiro);
    Arquivos alterada = fevereiro("148300,00", "148300,00");
    alterada[1].second = {Pessoa("00052998224725", "JOSE"), Pessoa("00012345678909", "CARLOS", "2"),
                          Pessoa("00039053344705", "JOAO", "2")};
    EXPECT_EQ(verifica(alterada, &comJaneiro),
              QStringList{"ERRO|PESSOA|2|tipoCadastro|DOCUMENTO 00012345678909 ENVIADO COMO ALTERAÇÃO (2) SEM TER SIDO "
                          "ENVIADO COMO NOVO EM REMESSA ANTERIOR DO ANO"});

    // a document in none of the months is refused
    HistoricoFalso h;
    h.meses.insert(QStringLiteral("01"), janeiro);
    Arquivos semCredor = fevereiro("148300,00", "148300,00");
    semCredor[3].second[2] = Emp12("1", "12345678909");
    EXPECT_EQ(verifica(semCredor, &h),
              QStringList{"ERRO|EMP|3|nroDocumento|DOCUMENTO 12345678909 NÃO ESTÁ NO ARQUIVO PESSOA DESTA REMESSA NEM DE "
                          "REMESSA ANTERIOR DO ANO"});
}

TEST(Consistencia, ValoresDosCampos) {
    // Values carry four decimal places as integers: 148300,00 × 10000 = 1483000000, and -0,5 gives
    // -5000. Surrounding spaces are dropped.
    EXPECT_EQ(ValorDoCampo("148300,00"), 1483000000);
    EXPECT_EQ(ValorDoCampo("-0,5"), -5000);
    EXPECT_EQ(ValorDoCampo(" 12 "), 120000);
    // A thousands dot and an empty text both give no value.
    EXPECT_EQ(ValorDoCampo("1.000,00"), std::nullopt);
    EXPECT_EQ(ValorDoCampo(""), std::nullopt);
    // The reverse formats with thousands dots and two decimals: -22000000 / 10000 = -2.200,00.
    EXPECT_EQ(TextoValor(-22000000), QStringLiteral("-2.200,00"));
    EXPECT_EQ(TextoValor(1483000000), QStringLiteral("148.300,00"));
}

}  // namespace
