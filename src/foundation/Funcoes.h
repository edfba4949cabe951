#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

#include "foundation/Erros.h"

// Shared text, number and date helpers. Numbers and dates follow the
// Brazilian convention whatever the machine's locale: decimal separator ",",
// no thousands separator, dates dd/MM/yyyy.

// Value in fixed notation with that many decimals (18 significant digits).
QString FormataValor(int decimais, double valor);
QString RemoveAcentos(const QString& texto);
QString SoNumeros(const QString& texto);
QString SoDigitos(const QString& texto);
// True when the text occurs inside "0123456789" (false for an empty text).
bool EhDigito(const QString& texto);
QString RemoveEspacos(const QString& texto);
QString RemoveQuebras(const QString& texto);
QString TrocaCaractere(const QString& texto, QChar de, QChar para);
// Empty or only blanks (only the first 255 characters are looked at).
bool EstaVazio(const QString& texto);
// a-z to A-Z; accented letters are left as they are.
QString Maiusculas(const QString& texto);
// Trailing blanks removed, but a text of blanks keeps one.
QString TiraEspacosFinais(const QString& texto);
QString Direita(const QString& texto, int n);
QString Replica(int n, QChar c);
// The digits of the text, zero-filled on the left and cut to the last n.
QString ZerosEsquerda(const QString& texto, int n);
QString InteiroZeros(int valor, int n);
QString MascaraCpfCnpj(const QString& texto);
QString SeEntao(bool condicao, const QString& a, const QString& b);
// major.minor.release.build of this build.
QString VersaoPrograma();

bool AnoBissexto(int ano);
// Two-digit years below 20 are 20xx, others 19xx; no century rule.
bool AnoBissextoTexto(const QString& ano);
// Days of the month of "dd/MM/yyyy", "dd/MM/yy", "MM/yy" or "MM/yyyy".
int DiasDoMes(const QString& data);

// A whole number as the suite reads it (leading blanks and a sign allowed);
// ErroConversao otherwise.
int TextoParaInteiro(const QString& texto);
// A number with decimal separator ","; ErroConversao otherwise.
double TextoParaNumero(const QString& texto);
// A date "dd/MM/yyyy" (two-digit years accepted); ErroConversao otherwise.
QDate TextoParaData(const QString& texto);

// Check digits of the Brazilian registers, on the digits of the text.
// Wrong lengths and numbers of one repeated digit are rejected.
bool CpfValido(const QString& texto);
bool CnpjValido(const QString& texto);

// Separator appended to every formatted field (";" during a generation).
QString& Delimitador();

// One field of a CSV line, already followed by Delimitador().
// ErroConversao for a number or date that cannot be read.
QString FormataCampo(const QString& tipo, int largura, const QString& valor);
QString FormataCampo(QStringView tipo, int largura, const QString& valor);
// The same, appended to a line being built.
void AcrescentaCampo(QString& linha, QStringView tipo, int largura, const QString& valor);
// The same from a column's stored value, for the money, integer and date
// fields whose text form it can skip; false (nothing appended) when the
// text form must be used.
struct DefCampo;
bool AcrescentaCampoTipado(QString& linha, QStringView tipo, int largura, const QVariant& armazenado, const DefCampo& def);
