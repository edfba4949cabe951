#pragma once
// Value helpers shared by the table, its filter and its data packets.
#include <QString>
#include <QStringView>
#include <QVariant>

#include "foundation/Tabela.h"

namespace valorcampo {

bool EhNumerico(TipoCampo tipo);
bool EhTexto(TipoCampo tipo);

// Stored text of a text column without copying (the value must be a QString).
inline const QString& Texto(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

QStringView SemBrancosFinais(QStringView texto);
// Texts compared with trailing blanks ignored.
int ComparaTextos(QStringView a, QStringView b, Qt::CaseSensitivity caixa);

qint64 Potencia10(int expoente);
// "1234,5" / "1234.5": the scaled value without trailing zeros.
QString TextoDecimal(qint64 escalado, int escala, QChar separador);
// "12,50", "12.50", "1.234,56", "-3": exact, rounded half away from zero
// to the scale. False when the text is not a number.
bool LeDecimal(QStringView texto, int escala, qint64& saida);
bool LeReal(QStringView texto, double& saida);
QString TextoReal(double valor, QChar separador);

QDate LeData(QStringView texto);          // dd/MM/yyyy, yyyy-MM-dd
QTime LeHora(QStringView texto);          // hh:mm[:ss[.zzz]]
QDateTime LeDataHora(QStringView texto);  // date, optionally followed by a time

// An incoming value in the stored form of a column; ErroConversao when it
// cannot be converted. Integer values given to a Decimal column are taken
// as already scaled.
QVariant Converte(const QVariant& valor, const DefCampo& def);
// True when the value already has the stored form of the column.
bool JaConvertido(const QVariant& valor, TipoCampo tipo);

// Campo::texto of a stored value.
QString TextoExibicao(const QVariant& valor, const DefCampo& def);
// Stored value as a number (Decimal descaled); false for null or non-numbers.
bool ComoNumero(const QVariant& valor, const DefCampo& def, double& saida);

// Order of two stored values of one column: nulls first, texts without
// regard to case first (then with it), trailing blanks ignored.
int ComparaValores(const QVariant& a, const QVariant& b, TipoCampo tipo);

}  // namespace valorcampo
