#pragma once
// The procurement processes of a monthly remittance, as every procurement
// file names and selects them: the process number and year taken from
// ProcLic, the winning final proposals, the processes homologated in the
// month, the item number, the lot, the supplier's document and the unit
// code of the files.
#include <QString>
#include <QVariantList>

class Gerador;

namespace Licitacoes {

// nroProcessoLicitatorio: ProcLic is "NNNNNN/AA"; the number is its first
// six characters.
inline const QString kNroProcesso = QStringLiteral("SUBSTRING(CadLicitacao.ProcLic FROM 1 FOR 6)");
// exercicioLicitacao: the two-digit year after the separator, plus 2000.
inline const QString kExercicio = QStringLiteral("CAST(SUBSTRING(CadLicitacao.ProcLic FROM 8 FOR 2) AS INT) + 2000");
// nroLote: "LOTENNNN" gives NNNN; a proposal without lot is lot 1.
inline const QString kNroLote = QStringLiteral("COALESCE(SUBSTRING(CadPro_Proposta.LoteLic FROM 5 FOR 4), '1')");

// The supplier of DesFor: type 1 CNPJ, 2 CPF, 3 other; the document is
// the registry number for the first two, the supplier's code otherwise.
// Written through Documento().
inline const QString kTipoDocumento = QStringLiteral(
    "CASE DesFor.CodTip WHEN '02' THEN '1' WHEN '01' THEN '2' ELSE '3' END");
inline const QString kNroDocumento = QStringLiteral(
    "CASE WHEN DesFor.CodTip IN ('02', '01') THEN DesFor.insmf ELSE CAST(DesFor.codif AS VARCHAR(20)) END");

// The winning-proposal chain: each final proposal with the proposal of its
// last session, the process item, and the process.
inline const QString kCadeiaVencedora = QStringLiteral(
    "CadPro_Final "
    "INNER JOIN CadPro_Proposta ON CadPro_Proposta.NumLic = CadPro_Final.NumLic "
    "AND CadPro_Proposta.Sessao = CadPro_Final.Ult_Sessao AND CadPro_Proposta.CodIf = CadPro_Final.CodIf "
    "AND CadPro_Proposta.ItEmp = CadPro_Final.ItEmp "
    "INNER JOIN CadProLic ON CadProLic.NumLic = CadPro_Proposta.NumLic AND CadProLic.Item = CadPro_Proposta.Item "
    "INNER JOIN CadLicitacao ON CadLicitacao.NumLic = CadPro_Final.NumLic "
    "INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic ");
// The chain goes on to the stock item and its unit of measure.
inline const QString kComItem = QStringLiteral(
    "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
    "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 ");
// ... and to the price quotation of the process.
inline const QString kComCotacao = QStringLiteral("INNER JOIN CadOrc ON CadOrc.NumLic = CadLicitacao.NumLic ");

// Processes homologated in the reference month of the exercise year. One
// parameter: Mes().
inline const QString kHomologacaoNoMes = QStringLiteral(
    "CadLic.DtHom IS NOT NULL AND EXTRACT(MONTH FROM CadLic.DtHom) = ? "
    "AND EXTRACT(YEAR FROM CadLic.DtHom) = (SELECT CADCLI.MEXER FROM CADCLI) ");
// ... and finished: the processes of the month. One parameter: Mes().
inline const QString kHomologadoNoMes = QStringLiteral("CadLic.Comp = '3' AND ") + kHomologacaoNoMes;
// Only the winning final proposals.
inline const QString kVencedora = QStringLiteral("CadPro_Final.subem = '1' ");

// The reference month, bound to kHomologadoNoMes.
int Mes(const Gerador& g);

// Item numbering of the processes: grouped purchases number their items by
// Item_AG. `coluna` is the column of the winning-proposal chain (named
// nroItem in the queries); `colunaItem` the same number on the process item.
struct NumeracaoItens {
    QString coluna;
    QString colunaItem;
};
// Asks the purchase parameter (reopens CdsAux: call it before the file's
// main query).
NumeracaoItens Numeracao(Gerador& g);

// Unit code of the procurement files: the entity's organ, "0", its unit.
QString CodigoUnidade(const Gerador& g);

// Document number as the court takes it: its digits (a CNPJ is often
// stored with its mask).
QString Documento(const QString& documento);

}  // namespace Licitacoes
