#pragma once
#include <QString>

#include "foundation/Erros.h"

// The folder that stands for the program's folder (where TAVO.INI is):
// the one set here (command-line --instalacao), else TAVO_DIR, else the
// executable's folder. Always ends in '/'.
void DefinePastaPrograma(const QString& pasta);
QString PastaPrograma();

// Value of an environment variable; empty when not set.
QString LeVariavelAmbiente(const QString& nome);

// Folder from which a settings file is read (terminal-services copy in the
// user's folder, or the program's folder). Never fails.
QString PastaConfiguracao(const QString& arquivo, bool forcaCopia);

// Folder of a path code, as the suite writes it (backslashes included),
// ending in a separator; empty for a code the server table does not list.
// ErroConversao for year arithmetic on a non-numeric Ano; ErroArquivo
// ("Não é possível criar o diretório: ...") when a folder cannot be made.
QString RetornaCaminho(const QString& codigo);

// A folder text of TAVO.INI taken from the given folder (which ends in a
// separator) when it is relative; absolute paths, drive letters, UNC names,
// server names ("host:path", "host/port:path") and empty values stay as
// they are.
QString RelativoAPasta(const QString& valor, const QString& pasta);

// The text "cut after TAVO_8".
QString CortaAposTavo8(const QString& valor);

// A path text of the suite turned into a path of this system, to be used
// before any file-system call (on Linux every '\' becomes '/').
QString CaminhoNativo(const QString& texto);

// A path as messages show it: on Windows with '\' alone, a separator
// doubled where a folder text ending in '\' met a '/' written once
// (a leading "\\" of a network name stays); elsewhere unchanged.
QString CaminhoExibido(const QString& caminho);
QString CaminhoExibido(const QString& caminho, bool windows);

// Native path of a file in a folder (a suite path text is accepted), the
// name matched without regard to case when the exact name is not there
// (files copied from Windows keep whatever case they had). When nothing
// matches, the path with the name as given.
QString LocalizaArquivo(const QString& pasta, const QString& nome);

// Native path of the TAVO.INI that the path codes are read from.
QString CaminhoTavoIni();

class ArquivoIni;
// ErroArquivo naming the file and its path when TAVO.INI is there but cannot
// be used: unreadable, written in UTF-16, damaged (a NUL byte) or without
// its [TAVO] section (the folders would otherwise silently become relative
// ones).
void VerificaTavoIni(const ArquivoIni& ini, const QString& arquivo);

// What is wrong with the year of a TAVO.INI (the file missing or unusable,
// the key Ano missing, empty or not four digits), naming the file, the key
// and its value; empty when the year is a year. The database name and its
// folder carry the year, so a failed connection reports this beside the
// server's text.
QString ProblemaAnoTavoIni(const QString& arquivo);
