// Written files read back against their declared layouts: the checker
// alone, at the end of a run, and through `verificar`.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "MotorTeste.h"
#include "engine/Identificacao.h"
#include "engine/ListasArquivos.h"
#include "engine/VerificaLayout.h"

#include <zip.h>

namespace {

// Record 10's fields, each a name, a type code and a width. The cases below show what each code
// demands: TF a digit string of exactly the width ("07" and "0077" both fail for 3), ST text up to
// the width, VL a value in the form 0,00, DS a real date DDMMAAAA, SE text of exactly the width.
const Registro k10 = {{"tipoRegistro", "TF", 2}, {"codigo", "TF", 3}, {"nome", "ST", 5},
                      {"valor", "VL", 14},      {"data", "DS", 8},   {"fixo", "SE", 3}};
// Record 11: VL3 asks for three decimals ("2,500"), and VZ a value filling its whole width with
// the sign, so "-0012,50" has its 8 characters and "12,50" fails with 5. DB asks for a date
// DD/MM/AAAA. Blanks or nothing pass where the "vazios permitidos" case puts them.
const Registro k11 = {{"tipoRegistro", "TF", 2}, {"taxa", "VL3", 8}, {"saldo", "VZ", 8}, {"emissao", "DB", 10}};
// A monthly file whose lines are typed by their first field, "10" or "11". A "99;" line closes it
// without being declared, and any other type is reported as unknown.
const LayoutArquivo kArquivo{TipoGeracao::Mensal, QStringLiteral("TST"), {{"10", &k10}, {"11", &k11}}, false};
const Registro kJuncao = {{"a", "ST", 2}, {"b", "ST", 2}, {"c", "ST", 2}};
// One record under the empty key, with the last flag set, so the record type is not looked up and
// a wrong count is reported for registro "".
const LayoutArquivo kArquivoJuncao{TipoGeracao::Mensal, QStringLiteral("JUN"), {{"", &kJuncao}}, true};

// Flattens the result to one "linha|campo|descricao" per problem, joined by newlines. A clean
// result is therefore the empty string, and a whole-line problem, having no field, reads "1||...".
QString problemas(const ResultadoVerificacao& r) {
    QStringList t;
    for (const ProblemaLayout& p : r.problemas) t << QStringLiteral("%1|%2|%3").arg(p.linha).arg(p.campo, p.descricao);
    return t.join(QLatin1Char('\n'));
}

// The check of a file given in pieces of `tamanho` bytes, lines split
// anywhere between them.
ResultadoVerificacao emPedacos(const LayoutArquivo* layout, const QByteArray& dados, int tamanho) {
    // The streaming checker: bytes go in through pedaco in any cut, and conclui must give the same
    // problems and line count that VerificaConteudo gives for the whole buffer.
    VerificadorLeiaute v(layout, QStringLiteral("TST.CSV"));
    // Each piece starts at i and takes the smaller of tamanho and what is left: 7 bytes in pieces
    // of 5 go in as 5 and then 2, so no piece reaches past the end.
    for (qsizetype i = 0; i < dados.size(); i += tamanho) v.pedaco(QByteArrayView(dados).sliced(i, qMin<qsizetype>(tamanho, dados.size() - i)));
    return v.conclui();
}

TEST(VerificaLayout, CadaRegraDoLeiauteNumaLinha) {
    struct Caso {
        const char* nome;
        QByteArray dados;
        const char* esperado;  // problems, one per line; "" when clean
    };
    const Caso casos[] = {
        {"linhas certas", "10;007;abc;12,50;05032014;ab ;\r\n11;2,500;-0012,50;05/03/2014;\r\n", ""},
        {"vazios permitidos", "10;007; ;0,00;;   ;\r\n11;0,000;00000,00; ;\r\n", ""},
        {"só o fechamento", "99;\r\n", ""},
        {"arquivo vazio", "", ""},
        {"fechamento antes do fim", "99;\r\n10;007;abc;1,00;05032014;ab ;\r\n", "1||linha \"99;\" antes do fim do arquivo"},
        {"tipo desconhecido", "12;007;\r\n", "1||tipo de registro \"12\" desconhecido neste arquivo"},
        {"campos a menos", "11;2,500;\r\n", "1||registro \"11\" com 2 campos; o leiaute pede 4"},
        {"sem ; no fim", "11;2,500;-0012,50;05/03/2014\r\n", "1||linha sem \";\" depois do último campo"},
        {"numérico com letra", "10;0A7;abc;1,00;05032014;ab ;\r\n",
         "1|codigo|campo numérico com caracteres que não são dígitos: \"0A7\""},
        {"numérico curto e longo", "10;07;abc;1,00;05032014;ab ;\r\n10;0077;abc;1,00;05032014;ab ;\r\n",
         "1|codigo|campo numérico com 2 dígitos; o leiaute pede 3\n2|codigo|campo numérico com 4 dígitos, maior que os 3 do leiaute"},
        {"texto longo", "10;007;abcdef;1,00;05032014;ab ;\r\n", "1|nome|texto com 6 caracteres, maior que os 5 do leiaute"},
        {"valor com ponto", "10;007;abc;1.00;05032014;ab ;\r\n", "1|valor|valor \"1.00\" fora da forma 0,00"},
        {"decimais de VL3", "11;2,50;-0012,50;;\r\n", "1|taxa|valor \"2,50\" fora da forma 0,000"},
        {"VZ fora da largura", "11;2,500;12,50;;\r\n", "1|saldo|valor com 5 caracteres; o leiaute pede 8"},
        {"data impossível", "10;007;abc;1,00;31022014;ab ;\r\n", "1|data|data \"31022014\" fora da forma DDMMAAAA"},
        {"data DB", "11;2,500;-0012,50;2014-03-05;\r\n", "1|emissao|data \"2014-03-05\" fora da forma DD/MM/AAAA"},
        {"largura fixa", "10;007;abc;1,00;05032014;ab;\r\n", "1|fixo|texto com 2 caracteres; o leiaute pede exatamente 3"},
        {"só LF", "99;\n", "1||linha terminada só por LF, sem CR"},
        {"sem fim de linha", "99;", "1||última linha sem CR LF no fim"},
        {"CR solto", "10;007;a\rc;1,00;05032014;ab ;\r\n", "1||CR solto dentro da linha"},
        {"byte indefinido", "10;007;a\x81" "c;1,00;05032014;ab ;\r\n", "1||byte 0x81 fora do Windows-1252 de texto"},
        {"acentos do Windows-1252", "10;007;\xc7\xc3O;1,00;05032014;ab ;\r\n", ""},
        {"data só de espaço não separável", "10;007;abc;1,00;\xa0;ab ;\r\n", ""},
        {"acento no valor mostrado", "10;007;abc;1,0\xe9;05032014;ab ;\r\n", "1|valor|valor \"1,0\u00e9\" fora da forma 0,00"},
    };
    // Every case is checked whole and then streamed. Pieces of 1 byte part each CR from its LF and
    // each ';' from its field, so the checker must carry a half line from one piece to the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoVerificacao r = VerificaConteudo(&kArquivo, QStringLiteral("TST.CSV"), c.dados);
        EXPECT_EQ(problemas(r), QString::fromUtf8(c.esperado));
        // A file with a layout is known even when its lines are wrong or it has none.
        EXPECT_TRUE(r.conhecido);
        // Sizes 1, 2 and 5 cut the lines at different places; the line count must match too, not
        // only the problems.
        for (int tamanho : {1, 2, 5}) {
            const ResultadoVerificacao p = emPedacos(&kArquivo, c.dados, tamanho);
            EXPECT_EQ(problemas(p), problemas(r)) << "em pedaços de " << tamanho;
            EXPECT_EQ(p.linhas, r.linhas);
        }
    }
    // a plain join: the count of its values only
    EXPECT_EQ(problemas(VerificaConteudo(&kArquivoJuncao, QStringLiteral("JUN.CSV"), "x;yyyy; \r\n")), QString());
    // Three values pass above although "yyyy" is past its width of 2; here two values against
    // three fields fail on the count alone.
    EXPECT_EQ(problemas(VerificaConteudo(&kArquivoJuncao, QStringLiteral("JUN.CSV"), "x;y\r\n")),
              QStringLiteral("1||registro \"\" com 2 campos; o leiaute pede 3"));
    // no layout: lines counted, nothing checked
    const ResultadoVerificacao semLeiaute = VerificaConteudo(nullptr, QStringLiteral("XPTO.CSV"), "a\r\nb\r\n");
    EXPECT_FALSE(semLeiaute.conhecido);
    EXPECT_EQ(semLeiaute.linhas, 2);
    EXPECT_TRUE(semLeiaute.problemas.isEmpty());
}

// A formatted file with joined records, one of them ending with ";", and a
// record type laid out two ways (formatted in one month, joined in another).
const Registro kF10 = {{"tipoRegistro", "TF", 2}, {"codigo", "TF", 3}, {"nome", "ST", 5}};
// Joined records do not enforce their fields' widths, as "qualquer coisa" for record 20 shows.
const Registro kJ11 = {{"tipoRegistro", "SF", 2}, {"a", "SF", 5}, {"b", "SF", 5}};
const Registro kJ20 = {{"tipoRegistro", "SF", 2}, {"a", "SF", 5}};
// Type "10" is declared twice, formatted (kF10, with a final ';') and joined (kJ11, without), and
// a line passes if any declaration of its type fits. "11" is joined but must end in ';', and "20"
// is a plain join.
const LayoutArquivo kArquivoMisto{TipoGeracao::Mensal,
                                  QStringLiteral("MIS"),
                                  {{"10", &kF10},
                                   {"10", &kJ11, FormaLinha::Juncao},
                                   {"11", &kJ11, FormaLinha::JuncaoComSeparadorFinal},
                                   {"20", &kJ20, FormaLinha::Juncao}},
                                  false};

TEST(VerificaLayout, RegistrosJuntadosEDuasFormasDoMesmoTipo) {
    struct Caso {
        const char* nome;
        QByteArray dados;
        const char* esperado;
    };
    // In "dois defeitos no formatado" the formatted reading finds two field problems and the
    // joined reading one count problem, so the count is reported. In "formatado com defeito" and
    // "nenhuma das duas" both readings find one problem, and the formatted declaration, listed
    // first, wins.
    const Caso casos[] = {
        {"cada forma certa", "10;007;abc;\r\n10;x;y\r\n11;a; ;\r\n20;qualquer coisa\r\n99;\r\n", ""},
        // the closest declaration gives the problems; on a tie, the first
        {"formatado com defeito", "10;07;abc;\r\n", "1|codigo|campo numérico com 2 dígitos; o leiaute pede 3"},
        {"nenhuma das duas", "10;x;y;z\r\n", "1||linha sem \";\" depois do último campo"},
        {"dois defeitos no formatado", "10;07;abcdef;\r\n", "1||registro \"10\" com 4 campos; o leiaute pede 3"},
        {"sem o ; final pedido", "11;a;b\r\n", "1||linha sem \";\" depois do último campo"},
        {"campo a mais antes do ; final", "11;a;b;c;\r\n", "1||registro \"11\" com 4 campos; o leiaute pede 3"},
        {"juntado sem ; final conta o campo vazio", "20;a;\r\n", "1||registro \"20\" com 3 campos; o leiaute pede 2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(problemas(VerificaConteudo(&kArquivoMisto, QStringLiteral("MIS.CSV"), c.dados)),
                  QString::fromUtf8(c.esperado));
        // Pieces of 3 bytes cut inside the type field and across separators, and the choice
        // between declarations must not change.
        EXPECT_EQ(problemas(emPedacos(&kArquivoMisto, c.dados, 3)), QString::fromUtf8(c.esperado));
    }
}

// The generation type is read from a remittance name or a folder name, with any leading path
// ignored; a name that matches none returns false. CodigoDoArquivo keeps the base name without its
// extension, upper-cased.
TEST(VerificaLayout, TipoPeloNomeDaRemessaOuDaPasta) {
    TipoGeracao t = TipoGeracao::Planejamento;
    EXPECT_TRUE(TipoDoNome(QStringLiteral("/x/AM_01338_02_03_2025.ZIP"), t));
    EXPECT_EQ(t, TipoGeracao::Mensal);
    EXPECT_TRUE(TipoDoNome(QStringLiteral("AIP_01338_2025.zip"), t));
    EXPECT_EQ(t, TipoGeracao::Inclusao);
    EXPECT_TRUE(TipoDoNome(QStringLiteral("INSTR_PLAN"), t));
    EXPECT_EQ(t, TipoGeracao::Planejamento);
    EXPECT_FALSE(TipoDoNome(QStringLiteral("saida"), t));
    EXPECT_EQ(CodigoDoArquivo(QStringLiteral("/a/b/emp.csv")), QStringLiteral("EMP"));
}

// Writes an identification line that lacks its fields.
void ideTorta(Gerador& g) {
    // If the file cannot be started nothing is written. Otherwise a single value with its ';' goes
    // where the identification layout asks for 8 fields.
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    g.GravaLinha(QStringLiteral("01338;"));
    g.FinalizaArquivo();
}

TEST(VerificaLayout, AoFimDaGeracaoCadaProblemaViraAdvertenciaDoLog) {
    MotorTeste m(2025, true);
    m.execucao.defineOrdem(TipoGeracao::Mensal, {ideTorta});
    // The run ends with warnings, not errors: the layout check at the end turns each problem into
    // a warning. On failure the messages are printed.
    EXPECT_EQ(m.execucao.Executa(m.parametros(TipoGeracao::Mensal)), ResultadoExecucao::ComAdvertencias)
        << m.mensagens.textos().join('|').toStdString();
    Tabela& log = m.g.Log.tabela();
    // One problem, so one log line. Its REGISTRO is the file's line number, 1, and its text is the
    // checker's own with "LEIAUTE: " in front.
    ASSERT_EQ(log.totalLinhas(), 1);
    const Linha l = log.linha(0);
    EXPECT_EQ(l[QStringLiteral("STATUS")].texto(), QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(l[QStringLiteral("ARQUIVO")].texto(), QStringLiteral("IDE"));
    EXPECT_EQ(l[QStringLiteral("REGISTRO")].inteiro(), 1);
    EXPECT_EQ(l[QStringLiteral("TIPOARQUIVO")].texto(), QStringLiteral("LEIAUTE"));
    EXPECT_EQ(l[QStringLiteral("DESCRICAO")].texto(), QStringLiteral("LEIAUTE: registro \"\" com 1 campos; o leiaute pede 8"));
    // RESOLVER blames the generating program, which wrote the file that was checked.
    EXPECT_TRUE(l[QStringLiteral("RESOLVER")].texto().startsWith(QStringLiteral("FALHA DO PROGRAMA GERADOR")));

    // the real identification file is clean
    MotorTeste limpo(2025, true);
    // The real identification writer gives a clean file: success and an empty log.
    limpo.execucao.defineOrdem(TipoGeracao::Mensal, {AcompMens_IDE});
    EXPECT_EQ(limpo.execucao.Executa(limpo.parametros(TipoGeracao::Mensal)), ResultadoExecucao::Sucesso);
    EXPECT_EQ(limpo.g.Log.total(), 0);
}

TEST(VerificaLayout, ComandoVerificarNumArquivoNumaPastaENumZip) {
    MotorTeste m(2025, true);
    // The two XML attachments are copied from the sources' demo folder into the year folder; the
    // copy results are not checked.
    const QString anexos = QStringLiteral(GERADOR_FONTE_DB) + QStringLiteral("/demo/arquivos/");
    for (const char* anexo : {"LDOMETAS.XML", "LDORISCO.XML"})
        QFile::copy(anexos + QLatin1String(anexo), m.instalacao.pastaAno() + QLatin1String(anexo));
    m.g.Arquivos.CarregaListaArquivos(0);
    // Only four file codes are marked for generation.
    m.g.Arquivos.MarcaSomente({QStringLiteral("IDE"), QStringLiteral("ORGAO"), QStringLiteral("UOC"), QStringLiteral("PRO")});
    const ResultadoExecucao r = m.execucao.Executa(m.parametros(TipoGeracao::Planejamento));
    // Any finished outcome is accepted; what matters here is the zip it leaves behind.
    ASSERT_TRUE(r == ResultadoExecucao::Sucesso || r == ResultadoExecucao::ComErros || r == ResultadoExecucao::ComAdvertencias)
        << m.mensagens.textos().join(QLatin1Char('|')).toStdString();
    const QString zip = m.execucao.ArquivoZip();
    ASSERT_FALSE(zip.isEmpty());

    QTemporaryDir pasta;
    QFile torto(pasta.filePath(QStringLiteral("UOC.CSV")));
    ASSERT_TRUE(torto.open(QIODevice::WriteOnly));
    torto.write("02;02001;;UNIDADE;2;\r\n");  // the fund left empty: the ";;" rule was not applied
    torto.close();

    struct Caso {
        QString caminho;
        int status;
        const char* texto;
    };
    // Exit status 0 when clean, 3 when layout problems are found, 1 when the path does not exist.
    // The folder case looks for a detail line by line and field, the file case for its summary
    // line.
    const Caso casos[] = {
        {zip, 0, "Nenhum problema de leiaute."},
        {pasta.path(), 3, "  linha 1, campo idFundo: texto vazio: o campo vazio vai como um espaço"},
        {pasta.filePath(QStringLiteral("UOC.CSV")), 3, "UOC.CSV: 1 linha(s), 1 problema(s)"},
        {pasta.filePath(QStringLiteral("nada.zip")), 1, "não encontrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), {QStringLiteral("verificar"), c.caminho});
        // Waits up to 60 seconds. Stdout and stderr are read together, since the text looked for
        // may be on either.
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString tudo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(c.texto))) << tudo.toStdString();
    }
}

// An archive with the given members, written as any zip tool would.
QString zipCom(const QTemporaryDir& dir, const QString& nome, const QList<QPair<QByteArray, QByteArray>>& membros) {
    const QString caminho = dir.filePath(nome);
    int erro = 0;
    // ZIP_TRUNCATE empties an existing archive of that name.
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    for (const auto& [membro, dados] : membros) {
        // libzip reads these buffers only at zip_close and, with freep 0, never frees them. The
        // QByteArrays in membros stay with the caller until this function returns.
        zip_source_t* fonte = zip_source_buffer(z, dados.constData(), zip_uint64_t(dados.size()), 0);
        zip_file_add(z, membro.constData(), fonte, 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return caminho;
}

// What an archive or folder may hold before it is refused, and what it is
// told: nothing past the caps is read, no problem list grows without end.
TEST(VerificaLayout, ArquivosHostisSaoRecusadosOuContados) {
    QTemporaryDir dir;
    const QByteArray ide = "01338;12345678000199;02;02;2025;01;13122026; ;\r\n";
    // EMP.CSV and emp.csv differ only in case; both verificar and comparar refuse the archive with
    // status 1.
    const QString duplo = zipCom(dir, QStringLiteral("AM_01338_02_01_2025.ZIP"),
                                 {{"IDE.CSV", ide}, {"EMP.CSV", "99;\r\n"}, {"emp.csv", "10;lixo;\r\n99;\r\n"}});
    // A member named with "../" is reported under its last part, x.csv, as a file outside the
    // remittance with no layout.
    const QString estranho = zipCom(dir, QStringLiteral("AM_01338_02_02_2025.ZIP"), {{"../x.csv", "a;b;\r\n"}});
    QByteArray muitas;
    // 3000 lines of an undeclared type give one problem each. The summary counts all 3000, but the
    // list stops after 1000, ending with "… e mais 2000".
    for (int i = 0; i < 3000; ++i) muitas += "77;\r\n";
    const QString problemas = zipCom(dir, QStringLiteral("AM_01338_02_03_2025.ZIP"),
                                     {{"IDE.CSV", muitas}, {"PESSOA.CSV", QByteArray(100000, 'x') + "\r\n"}});
    QTemporaryDir pasta;
    // EMP.CSV is a link to /dev/zero, which never ends; the folder check refuses it as not a
    // regular file.
    QFile::link(QStringLiteral("/dev/zero"), pasta.filePath(QStringLiteral("EMP.CSV")));

    struct Caso {
        QStringList args;
        int status;
        QStringList textos;
    };
    const Caso casos[] = {
        {{"verificar", duplo}, 1, {"há dois arquivos de nome emp.csv"}},
        {{"comparar", duplo, duplo}, 1, {"há dois arquivos de nome emp.csv"}},
        {{"verificar", estranho}, 3, {"x.csv: 1 linha(s), arquivo que não faz parte da remessa, leiaute desconhecido"}},
        {{"verificar", pasta.path()}, 1, {"EMP.CSV não é um arquivo comum."}},
        {{"verificar", problemas},
         3,
         {"IDE.CSV: 3000 linha(s), 3000 problema(s) de leiaute", "  … e mais 2000 problema(s) de leiaute",
          "  linha 1: linha com 100000 bytes, maior que o limite de 65536"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        p.start(QStringLiteral(GERADOR_CLI), c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString tudo = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << tudo.toStdString();
        for (const QString& t : c.textos) EXPECT_TRUE(tudo.contains(t)) << tudo.toStdString();
    }
}

}  // namespace
