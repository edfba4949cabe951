// Organs (ORGAO) and budget units (UOC) of the planning instruments.
#include "engine/Gerador.h"
#include "engine/ListasArquivos.h"
#include "engine/Identificacao.h"
#include "foundation/Funcoes.h"
#include "planning/Planejamento.h"

namespace {

// Each field is a name, a type code and a width; InstrPlan_ORGAO passes its three values to
// GravaRegistro in this same order.
const Registro kOrgao = {{"codOrgao", "TF", 2}, {"cpfGestor", "SP", 11}, {"tipoOrgao", "TF", 2}};

// Five fields, filled in this order by InstrPlan_UOC, which always writes "2" for esubUnidade.
const Registro kUOC = {
    {"codOrgao", "TF", 2}, {"codUnidadeSub", "TF", 5}, {"idFundo", "ST", 2}, {"descUnidadeSub", "ST", 50},
    {"esubUnidade", "TF", 1}};

// Record types of the files, for the layout check of written files.
const DeclaraLayout kLayoutORGAO(TipoGeracao::Planejamento, "ORGAO", {{"", &kOrgao}});
const DeclaraLayout kLayoutUOC(TipoGeracao::Planejamento, "UOC", {{"", &kUOC}});

// Every entity of the database, one row per manager (none: an empty CPF).
const QString kSqlOrgaos = QStringLiteral(
    "SELECT   R.CPF as CPFRESP,   T.*  FROM   TABEMPRESA T   LEFT JOIN Responsaveis R on R.Empresa = T.Empresa "
    "AND R.TIPO_RELAT = 'GESTOR' ");

// Budget units that carry budgetary allocations of some entity.
const QString kSqlUnidades = QStringLiteral(
    "select distinct   t.poder,   t.orgao,   t.unidade,   t.nome,   t.codlo,   t.codaudesp as IdFundo,   "
    "te.empresa,   te.codaudesp from   tabunidade t   left join desdis dd on (dd.poder = t.poder and t.orgao = "
    "dd.orgao and t.unidade = dd.unidade)   left join tabempresa te on (te.empresa=dd.empresa) where   te.empresa "
    "is not null   and dd.extra = 'N' order by 1,2,3 ");

// Local code PPOOUU: organ, "0", unit.
QString codigoUnidade(const QString& codlo) { return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2); }

// Only 2, 3 and 4 yield a code, zero-padded to the field's two characters: 3 gives "03", while 0,
// 1, 5 or any other value gives an empty string.
QString idFundo(qint64 codaudesp) {
    return codaudesp >= 2 && codaudesp <= 4 ? QStringLiteral("0") + QString::number(codaudesp) : QString();
}

}  // namespace

void InstrPlan_ORGAO(Gerador& g) {
    // When the file cannot be started, nothing is read or written and FinalizaArquivo is not
    // called.
    if (!g.IniciaArquivo(QStringLiteral("4.02 ORGAO - Órgãos"))) return;
    for (Tabela& q = g.AbreConsulta(kSqlOrgaos); !q.fim(); g.ProximoRegistro()) {
        const QString cpf = SoNumeros(q[QStringLiteral("CPFRESP")].texto());
        const QString tipo = TipoOrgao(g, QString::number(q[QStringLiteral("TIPO")].inteiro()),
                                       q[QStringLiteral("NOME")].texto());
        // A missing CPF is logged, but the record is still written with the empty CPF, so the
        // entity is not dropped from the file.
        if (EstaVazio(cpf))
            g.RegistraErro(QStringLiteral("CPF DO GESTOR"), g.NaoInformado(),
                           QStringLiteral("INFORMAR EM CONFIGURAÇÕES > RESPONSÁVEIS. ENTIDADE:  ") +
                               q[QStringLiteral("EMPRESA")].texto() + QStringLiteral(" - ") + q[QStringLiteral("NOME")].texto());
        // codOrgao is taken from the generator, not from the row, so every record of the file
        // carries the same organ code.
        g.GravaRegistro(kOrgao, {g.CodOrgao(), cpf, tipo});
    }
    g.FinalizaArquivo();
}

void InstrPlan_UOC(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.06 UOC - Unidades e Subunidades Orçamentárias"))) return;
    for (Tabela& q = g.AbreConsulta(kSqlUnidades); !q.fim(); g.ProximoRegistro()) {
        // For CODLO "010203" this gives "02" + "0" + "03" = "02003", the five characters of
        // codUnidadeSub.
        const QString unidade = codigoUnidade(q[QStringLiteral("CODLO")].texto());
        // The name is cut to 50 characters, the width of descUnidadeSub, before line breaks are
        // removed.
        const QString nome = RemoveQuebras(q[QStringLiteral("NOME")].texto().left(50));
        // As in ORGAO, an empty name is logged and the record is written anyway.
        if (nome.isEmpty())
            g.RegistraErro(QStringLiteral("DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA"), g.NaoInformado(),
                           QStringLiteral("INFORMAR PARA ") + g.CodOrgao() + QLatin1Char('.') + unidade +
                               QStringLiteral(" EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."));
        g.GravaRegistro(kUOC, {g.CodOrgao(), unidade, idFundo(q[QStringLiteral("IDFUNDO")].inteiro()), nome,
                               QStringLiteral("2")});
    }
    g.FinalizaArquivo();
}
