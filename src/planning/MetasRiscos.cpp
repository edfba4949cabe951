// Fiscal targets (MTFIS) and fiscal risks (RFIS) from the annexes of the
// budget-guidelines law, and the procurement percentage (PERC).
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Caminhos.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"

namespace {

// Twenty-five fields: the year, eight current values, eight constant values, then eight GDP
// percentages. Names repeat, so fields are matched by position, as in the line built in
// InstrPlan_MTFIS.
Registro layoutMTFIS() {
    Registro r = {{"exercicio", "IN", 4}};
    for (const char* medida : {"vlCorrente", "vlConstante"})
        for (int item = 0; item < 8; ++item) r.push_back({medida, "VL", 14});
    for (int item = 0; item < 8; ++item) r.push_back({"pcPIB", "VL3", 7});
    return r;
}
// Built once when the file's statics are initialized, before any layout declaration uses it.
const Registro kMTFIS = layoutMTFIS();

const Registro kRFIS10 = {{"tipoRegistro", "IN", 2}, {"codRiscoFiscal", "IN", 15}, {"codOrgao", "TF", 2},
                          {"exercicio", "IN", 4},    {"tipoRisco", "TF", 2},       {"dscRiscoFiscal", "ST", 500},
                          {"valorRiscoFiscal", "VL", 14}};
// codProvidencia receives the same sequence number as codRiscoFiscal, so each risk carries exactly
// one providence.
const Registro kRFIS11 = {{"tipoRegistro", "IN", 2}, {"codRiscoFiscal", "IN", 15}, {"codProvidencia", "IN", 6},
                          {"dscProvidencia", "ST", 500}, {"valorAssociadoProvidencia", "VL", 14}};
// The only record written when the risk annex has no rows.
const Registro kRFIS99 = {{"tipoRegistro", "IN", 2}};

const Registro kPERC = {{"contemplaPerc", "IN", 1}, {"percentualEstabelecido", "VL", 6}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutMTFIS(TipoGeracao::Planejamento, "MTFIS", {{"", &kMTFIS}});
const DeclaraLayout kLayoutRFIS(TipoGeracao::Planejamento, "RFIS", {{"10", &kRFIS10}, {"11", &kRFIS11}});
const DeclaraLayout kLayoutPERC(TipoGeracao::Planejamento, "PERC", {{"", &kPERC}});

// Only the first row's MEXER is used.
const QString kSqlExercicio = QStringLiteral("SELECT CADCLI.MEXER FROM CADCLI ");

// The municipal government's choice; no run value enters it.
const QString kSqlPercentual = QStringLiteral(
    " select   Substring(contempla_MG from 1 for 1) as contemplaPerc,   perc_mg as percentualEstabelecido from   "
    "tabEmpresa where   tipo = 1");

// Appended to every annex error so the user knows where to enter the data.
const QString kSemAnexos = QStringLiteral("Entre no Módulo PPA e informe os dados em Programas LDO / Digitação dos anexos.");

// Loads an annex of the budget-guidelines law from the year's data folder;
// a file that cannot be read, or lacks a field, stops the run with a message
// that names it.
void carregaAnexo(Tabela& t, const QString& nome, const QStringList& campos) {
    // Looks up the named file in the folder RetornaCaminho returns for "D".
    const QString arquivo = LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), nome);
    // A load error is rethrown with its own text, a carriage return, then kSemAnexos.
    try {
        t.carregaXml(arquivo);
    } catch (const ErroArquivo& e) {
        throw ErroArquivo(e.texto() + QLatin1Char('\r') + kSemAnexos);
    }
    // Each required field is checked in order, and the first missing one stops the run.
    for (const QString& campo : campos)
        if (!t.temCampo(campo))
            throw ErroArquivo(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não traz o campo ") + campo +
                              QStringLiteral(".\r") + kSemAnexos);
    // Rewinds so the callers' loops start at the first row.
    t.primeiro();
}

// Reads MEXER into the caller's table so that tables in use elsewhere are left alone. No row, or a
// blank value, throws ErroConversao.
int exercicio(Gerador& g, Tabela& destino) {
    Tabela& q = g.AbreConsulta(kSqlExercicio, destino);
    const QString mexer = q.fim() ? QString() : q[QStringLiteral("MEXER")].texto().trimmed();
    if (mexer.isEmpty()) throw ErroConversao(QStringLiteral("O exercício (MEXER) do cadastro do cliente (CADCLI) não está informado."));
    return TextoParaInteiro(mexer);
}

// An annex value as the court wants it: rounded to the decimals of its
// measure, then scaled (x100 for money, x1000 for GDP percentages).
QString valorEscalado(const Campo& c, int decimais, int fator) {
    // + 0.0 turns a negative zero into zero, which has no sign to show
    const double v = TextoParaNumero(FormataValor(decimais, c.real())) * fator + 0.0;
    // Fifteen significant digits absorb the binary error of the scaling. For example, 1234.57 ×
    // 100 prints as "123457" and 0.123 × 1000 as "123", with any decimal point turned into a
    // comma.
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// %1 is replaced with the label of the configuration field that is missing.
const QString kResolverPerc = QStringLiteral("INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE > CAMPO \"%1\" . ENTIDADE: PREFEITURA ");

}  // namespace

void InstrPlan_MTFIS(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.11 MTFIS - Detalhamento das Metas Fiscais"))) return;
    // per year (A, B, C): the current, constant and GDP fields of each item
    static const char* kCampos[3][3] = {{"VCRRA", "VCSTA", "VPIBA"}, {"VCRRB", "VCSTB", "VPIBB"}, {"VCRRC", "VCSTC", "VPIBC"}};
    // Loaded from LDOMETAS.XML. COD plus the nine value columns must all be present.
    Tabela& anexo = g.dm.CDS_MTFIS;
    QStringList obrigatorios = {QStringLiteral("COD")};
    for (const auto& ano : kCampos)
        for (const char* campo : ano) obrigatorios << QLatin1String(campo);
    carregaAnexo(anexo, QStringLiteral("LDOMETAS.XML"), obrigatorios);

    // Starts empty: an item missing from the annex leaves its three measures empty in every year's
    // line.
    QString valores[3][3][8];  // year, measure, item
    for (; !anexo.fim(); anexo.proximo()) {
        // COD 1 to 8 selects slot COD − 1, and other codes are skipped. A repeated COD overwrites
        // the earlier row's values.
        const qint64 item = anexo[QStringLiteral("COD")].inteiro();
        if (item < 1 || item > 8) continue;
        for (int ano = 0; ano < 3; ++ano)
            for (int medida = 0; medida < 3; ++medida) {
                // GDP percentages use 3 decimals and ×1000; current and constant values use 2
                // decimals and ×100.
                const bool pib = medida == 2;
                valores[ano][medida][item - 1] =
                    valorEscalado(anexo[QLatin1String(kCampos[ano][medida])], pib ? 3 : 2, pib ? 1000 : 100);
            }
    }

    // Read only after the annex loads, so a missing annex is reported before a missing year.
    const int mexer = exercicio(g, g.dm.CdsAux);
    for (int ano = 0; ano < 3; ++ano) {
        // Lines for years MEXER, MEXER+1 and MEXER+2, each holding the year then 24 values.
        QStringList linha = {QString::number(mexer + ano)};
        for (int medida = 0; medida < 3; ++medida)
            for (int item = 0; item < 8; ++item) linha << valores[ano][medida][item];
        g.GravaRegistro(kMTFIS, linha);
    }
    g.FinalizaArquivo();
}

void InstrPlan_RFIS(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.12 RFIS - Detalhamento dos Riscos Fiscais"))) return;
    Tabela& anexo = g.dm.CDS_RFIS;
    carregaAnexo(anexo, QStringLiteral("LDORISCO.XML"),
                 {QStringLiteral("DESC1"), QStringLiteral("VANO1"), QStringLiteral("DESC2"), QStringLiteral("VANO2")});
    // An empty annex gives a single 99 record, and the year is never read.
    if (anexo.fim()) {
        g.GravaRegistro(kRFIS99, {QStringLiteral("99")});
    } else {
        const QString ano = QString::number(exercicio(g, g.dm.CdsAux2));
        // Risks are numbered 1, 2, … in annex order.
        int n = 0;
        for (; !anexo.fim(); anexo.proximo()) {
            const QString risco = QString::number(++n);
            // tipoRisco is always "10". Both descriptions are cut to 50 characters although the
            // layout allows 500.
            g.GravaRegistro(kRFIS10, {QStringLiteral("10"), risco, g.CodOrgao(), ano, QStringLiteral("10"),
                                      anexo[QStringLiteral("DESC1")].texto().left(50),
                                      FormataValor(2, anexo[QStringLiteral("VANO1")].real())});
            g.GravaRegistro(kRFIS11, {QStringLiteral("11"), risco, risco, anexo[QStringLiteral("DESC2")].texto().left(50),
                                      FormataValor(2, anexo[QStringLiteral("VANO2")].real())});
        }
    }
    g.FinalizaArquivo();
}

// One PERC line per tabEmpresa row with tipo 1. Missing fields are logged, and the line is still
// written.
void InstrPlan_PERC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.14 PERC – Percentual para aquisição de bens e serviços licitáveis"))) return;
    for (Tabela& q = g.AbreConsulta(kSqlPercentual); !q.fim(); g.ProximoRegistro()) {
        const QString contempla = q[QStringLiteral("CONTEMPLAPERC")].texto();
        const QString percentual = q[QStringLiteral("PERCENTUALESTABELECIDO")].texto();
        // The two checks are independent, so a row can log both errors.
        if (EstaVazio(contempla))
            g.RegistraErro(QStringLiteral("CONTEMPLA PERCENTUAL"), g.NaoInformado(), kResolverPerc.arg(QStringLiteral("ENTIDADE CONTEMPLOU...")));
        if (EstaVazio(percentual))
            g.RegistraErro(QStringLiteral("PERCENTUAL ESTABELECIDO"), g.NaoInformado(),
                           kResolverPerc.arg(QStringLiteral("PERCENTUAL ESTABELECIDO")));
        g.GravaRegistro(kPERC, {contempla, percentual});
    }
    g.FinalizaArquivo();
}
