#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the accounting suite's files and of the
// files the court receives. Characters outside it become '?'.
QByteArray ParaAnsi(const QString& texto);
QString DeAnsi(const QByteArray& bytes);
QString DeAnsi(const char* bytes, qsizetype tamanho);
