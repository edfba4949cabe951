#pragma once
#include <QString>

#include <cstdio>

// The few calls that differ between Linux and Windows. Everything else uses Qt
// or the C++ library; no other file includes a system header of its own.
// The file functions follow the C library's convention: -1 (or false) with
// errno set, so callers word the reason once (MotivoErroSistema).
namespace Plataforma {

// Folder of the running executable, without a final separator; also where no
// QCoreApplication exists (tests, early start-up). Empty when unknown.
QString PastaExecutavel();

// Whether the stream is shown on a terminal (a progress line makes sense).
bool EhTerminal(std::FILE* fluxo);

// The logged-in user's name as the system knows it; empty when unknown.
QString UsuarioDoSistema();

// Creates a new file of a name of its own from a template whose name ends in
// "XXXXXX", opened for writing in binary mode with the usual permissions; the
// template becomes the name used. -1 on failure.
int CriaArquivoUnico(QString& modelo);
// Opens an existing file for writing (to flush it); -1 on failure.
int AbreParaGravar(const QString& caminho);
// Creates or truncates a file for writing; -1 on failure.
int CriaArquivo(const QString& caminho);
// Writes it all (a short write of zero bytes is a full disk); false on failure.
bool GravaTudo(int fd, const char* dados, qsizetype tamanho);
// Flushes the file's data to the disk; -1 on failure.
int Sincroniza(int fd);
int Fecha(int fd);
int Remove(const QString& caminho);
// Renames over the destination in one step, replacing it; -1 on failure.
int Renomeia(const QString& origem, const QString& destino);
// Flushes the folder entry of a rename; nothing to do where the system
// keeps entries with the file (Windows).
void SincronizaPasta(const QString& pasta);
// Whether a process of that id is running (a temporary file whose writer
// is gone can be removed); true when it cannot be told.
bool ProcessoVivo(qint64 pid);
// Hands the heap's free pages back to the system. Rows are fetched and
// files checked on other threads, into heaps of their own: what one file
// let go is seldom what the next one allocates from. Nothing to do where
// the allocator does it by itself.
void DevolveMemoriaLivre();

}  // namespace Plataforma
