#pragma once
#include <QByteArray>
#include <QString>

// Files the program writes are never seen half written: each is written
// under a temporary name in its own folder, flushed to the disk and only
// then renamed over the final name. A failure raises ErroArquivo naming the
// file and the reason (disk full, permission, ...) and keeps the old file.

// The reason of a failed system call, in Portuguese.
QString MotivoErroSistema(int erro);

// Writes the whole content as the file's new version.
void GravaArquivoSeguro(const QString& caminho, const QByteArray& dados);

// Flushes an already closed file to the disk; false with the reason.
bool SincronizaArquivo(const QString& caminho, QString* motivo);

// Renames over the destination (replacing it in one step) and flushes the
// folder entry; false with the reason.
bool SubstituiArquivo(const QString& origem, const QString& destino, QString* motivo);

// A file written piece by piece under a temporary name.
class GravadorArquivo {
public:
    // Creates a temporary file of a name of its own beside the final one
    // (".<name>.XXXXXX"), so that two writers never share it; ErroArquivo
    // when it cannot.
    explicit GravadorArquivo(const QString& final);
    ~GravadorArquivo();  // abandons the file when not concluded
    GravadorArquivo(const GravadorArquivo&) = delete;
    GravadorArquivo& operator=(const GravadorArquivo&) = delete;

    void grava(const QByteArray& dados);  // ErroArquivo on a short write
    // Syncs, closes and renames to the final name; ErroArquivo on failure
    // (the temporary file is then removed). Without `sincroniza` the data
    // and the name are left to the system to write: for a file whose copy
    // in an archive is synced instead, and which goes once it is there.
    void conclui(bool sincroniza = true);
    void abandona();  // closes and removes the temporary file
    const QString& final() const { return m_final; }

private:
    [[noreturn]] void falha(int erro);
    int m_fd = -1;
    QString m_temporario;
    QString m_final;
};

// Removes from the folder the temporary files of this program whose
// writing process is gone (a run killed half way leaves them): hidden
// names ".<file>.<pid>.<suffix>" of the kinds of file it writes. Returns
// how many were removed.
int LimpaTemporarios(const QString& pasta);

// Whether a file can be created in the folder (tried with a probe file that
// is removed at once); false with the reason.
bool PastaGravavel(const QString& pasta, QString* motivo);
