/*
 * Writes the IDE identification file for each of the three remittance types, one function per
 * type. Each function is bracketed by g.IniciaArquivo and g.FinalizaArquivo and writes one line
 * per row of an opened query through g.GravaRegistro. The layouts used here are also registered
 * with DeclaraLayout, so written files can be checked against them. TipoOrgao turns an entity type
 * into a two-digit organ code, and PrimeiroAnoPPA derives the plan years.
 */
#include "engine/Identificacao.h"

#include <QDate>

#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "foundation/Funcoes.h"

namespace {
const Registro kIdePlanejamento = {
    {"codMunicipio", "TF", 5}, {"cnpjMunicipio", "SP", 14}, {"codOrgao", "TF", 2},    {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "IN", 4}, {"exercicioInicialPPA", "IN", 4}, {"exercicioFinalPPA", "IN", 4},
    {"opcaoSemestralidade", "IN", 1}, {"dataGeracao", "DS", 8}, {"codControleRemessa", "ST", 20}};

const Registro kIdeMensal = {
    {"codMunicipio", "TF", 5}, {"cnpjMunicipio", "SP", 14}, {"codOrgao", "TF", 2},   {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "IN", 4}, {"mesReferencia", "IN", 2}, {"dataGeracao", "DS", 8},
    {"codControleRemessa", "ST", 20}};

// Unlike the other two layouts, this one declares every field but the last as TF.
const Registro kIdeInclusao = {
    {"codMunicipio", "TF", 5}, {"cnpjMunicipio", "TF", 14}, {"codOrgao", "TF", 2},   {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "TF", 4}, {"mesReferencia", "TF", 2}, {"dataGeracao", "TF", 8},
    {"codControleRemessa", "ST", 20}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutIDEPlanejamento(TipoGeracao::Planejamento, "IDE", {{"", &kIdePlanejamento}});
// Each object adds its layout to the declared list during static initialisation; the empty record
// code marks a file whose lines are all of one kind.
const DeclaraLayout kLayoutIDEMensal(TipoGeracao::Mensal, "IDE", {{"", &kIdeMensal}});
const DeclaraLayout kLayoutIDEInclusao(TipoGeracao::Inclusao, "IDE", {{"", &kIdeInclusao}});

QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// TipoOrgao appends the entity name to this text.
const QString kResolverTipo = QStringLiteral(
    "INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. ENTIDADE:  ");
}  // namespace

QString TipoOrgao(Gerador& g, const QString& tipo, const QString& nomeEntidade) {
    static const char* codigos[] = {"02", "01", "02", "04", "03", "04", "08", "05", "09", "07"};
    bool ok = false;
    // Blanks around the type are ignored. For example, " 4 " parses to 4 and gives codigos[3],
    // "04". A type such as "11" or "" does not reach the table, so the error is logged and "00"
    // comes back.
    const int n = tipo.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 10) return QString::fromLatin1(codigos[n - 1]);
    g.RegistraErro(QStringLiteral("TIPO DO ORGÃO"), g.NaoInformado(), kResolverTipo + nomeEntidade);
    return QStringLiteral("00");
}

int PrimeiroAnoPPA(int exercicio) {
    // Walks back to the nearest leap year L at or before the year. The plan starts at L+2 once the
    // year has reached it, and at L-2 otherwise. A year of L or L+1 gives L-2; a year of L+2 or
    // L+3 gives L+2.
    int bissexto = exercicio;
    while (!AnoBissexto(bissexto)) --bissexto;
    return exercicio >= bissexto + 2 ? bissexto + 2 : bissexto - 2;
}

void InstrPlan_IDE(Gerador& g) {
    // On a false result the function returns without writing or finishing the file.
    if (!g.IniciaArquivo(QStringLiteral("4.01 - IDE - Identificação da Remessa"))) return;
    const ContextoGeracao& c = g.Contexto;
    bool ok = false;
    const int exercicio = c.Exercicio.toInt(&ok);
    // A year that is not numeric leaves both plan years empty instead of computing them from zero.
    const QString inicio = ok ? QString::number(PrimeiroAnoPPA(exercicio)) : QString();
    const QString fim = ok ? QString::number(PrimeiroAnoPPA(exercicio) + 3) : QString();

    Tabela& q = g.AbreConsulta(QStringLiteral("select * from tabempresa where empresa = ?"), {c.CodEntidade});
    // With no entity row, the code is "00" and no error is logged. Otherwise the type and name
    // come from the first row, and that one code is used for every line.
    const QString tipoOrgao = q.fim() ? QStringLiteral("00")
                                      : TipoOrgao(g, q[QStringLiteral("TIPO")].texto(), q[QStringLiteral("NOME")].texto());
    // A missing CNPJ is only logged; the lines are still written with an empty CNPJ.
    if (EstaVazio(c.CnpjEntidade))
        g.RegistraErro(QStringLiteral("CNPJ DA ENTIDADE"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - CADASTROS AUXILIARES - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE"));
    for (; !q.fim(); g.ProximoRegistro())
        g.GravaRegistro(kIdePlanejamento, {c.CodMunicipio, c.CnpjEntidade, c.CodOrgao, tipoOrgao, c.Exercicio, inicio, fim,
                                           QString::number(c.OpcaoSemestralidade), hoje(), QString()});
    g.FinalizaArquivo();
}

void AcompMens_IDE(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    const ContextoGeracao& c = g.Contexto;
    // The lines are counted by the rows of cadcli. The entity table is opened on g.dm.CdsAux2,
    // apart from q, and supplies the CNPJ and organ type.
    Tabela& q = g.AbreConsulta(QStringLiteral("select * from cadcli"));
    Tabela& entidades = g.AbreConsulta(QStringLiteral("SELECT * FROM TABEMPRESA "), g.dm.CdsAux2);

    // the executive's CNPJ goes in every monthly remittance, whatever entity sends it
    entidades.defineFiltro(QStringLiteral(" tipo = 1 "));
    entidades.ativaFiltro(true);
    entidades.primeiro();
    const QString cnpj = entidades.fim() ? QString() : SoNumeros(entidades[QStringLiteral("CGC")].texto());
    // The executive filter is switched off and cleared before the entity filter replaces it.
    entidades.ativaFiltro(false);
    entidades.defineFiltro(QString());

    entidades.defineFiltro(QStringLiteral(" empresa = ") + QString::number(c.CodEntidade));
    entidades.ativaFiltro(true);
    entidades.primeiro();
    const QString nome = entidades.fim() ? QString() : entidades[QStringLiteral("NOME")].texto();
    // When the entity is not found, an empty type is passed, so TipoOrgao logs its error and
    // returns "00".
    const QString tipoOrgao = TipoOrgao(g, entidades.fim() ? QString() : entidades[QStringLiteral("TIPO")].texto(), nome);
    if (cnpj.isEmpty())
        g.RegistraErro(QStringLiteral("CNPJ DA ENTIDADE"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. ENTIDADE:  ") + nome);
    for (; !q.fim(); g.ProximoRegistro())
        g.GravaRegistro(kIdeMensal, {c.CodMunicipio, cnpj, c.CodOrgao, tipoOrgao, c.Exercicio, c.MesReferencia, hoje(), QString()});
    g.FinalizaArquivo();
}

void IncluProg_IDE(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa"))) return;
    const ContextoGeracao& c = g.Contexto;
    // Only a prefeitura writes lines; any other entity gets an empty file that is still started
    // and finished.
    if (c.EhPrefeitura) {
        Tabela& q = g.AbreConsulta(QStringLiteral(" select * from cadcli "));
        Tabela& entidade = g.AbreConsulta(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), g.dm.CdsAux2, {c.CodEntidade});
        for (; !q.fim(); g.ProximoRegistro()) {
            // Here the CNPJ comes from each cadcli row, with digits only, rather than from the
            // entity table.
            const QString cnpj = SoNumeros(q[QStringLiteral("CGC")].texto());
            // TipoOrgao runs once per row, so a missing or bad entity type logs one error per
            // line.
            const QString tipoOrgao = TipoOrgao(g, entidade.fim() ? QString() : entidade[QStringLiteral("TIPO")].texto(),
                                                entidade.fim() ? QString() : entidade[QStringLiteral("NOME")].texto());
            g.GravaRegistro(kIdeInclusao, {c.CodMunicipio, cnpj, c.CodOrgao, tipoOrgao, c.Exercicio, c.MesReferencia,
                                           c.DataGeracao, QString()});
        }
    }
    g.FinalizaArquivo();
}
