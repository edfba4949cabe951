#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the accounting suite's files and of the
// files the court receives. Characters outside it become '?'.
QByteArray ParaAnsi(const QString& texto);
// Appends the Windows-1252 bytes of a CSV line in one pass; an empty field
// between two ';' gets a blank (";;" becomes "; ;").
void AcrescentaLinhaAnsi(QByteArray& destino, QStringView linha);
QString DeAnsi(const QByteArray& bytes);
QString DeAnsi(const char* bytes, qsizetype tamanho);
