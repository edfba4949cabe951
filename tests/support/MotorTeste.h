#pragma once
#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include "BaseTeste.h"
#include "engine/Execucao.h"
#include "foundation/DM.h"
#include "foundation/Mensagens.h"

// A test installation with a connected data module and an engine whose
// context is ready for one generator to be called on its own: entity,
// year, month, organ, municipality and an empty output folder.
class MotorTeste {
public:
    explicit MotorTeste(int ano = 2014, bool comDemo = false);

    InstalacaoTeste instalacao;
    MensageiroGravador mensagens;
    DM dm{mensagens};
    Execucao execucao{dm, mensagens};
    Gerador& g = execucao.gerador();  // the writer a generator is handed
    QTemporaryDir saida;

    // Output folder with a final '/'.
    QString pastaSaida() const { return saida.path() + QLatin1Char('/'); }
    // Context of a run of that type for entity 1, month 03, organ 02,
    // municipality 01338, writing straight into pastaSaida().
    void preparaContexto(TipoGeracao tipo);
    // Parameters of a whole run on this installation (folder pastaSaida()),
    // with the check-list as set on g.Arquivos.
    ParametrosExecucao parametros(TipoGeracao tipo) const;
};

QByteArray LeArquivo(const QString& caminho);
// Names of the files inside a zip archive, sorted.
QStringList ConteudoZip(const QString& arquivo);
// Lines of a CSV file as bytes, without their CR LF (which must be there).
QList<QByteArray> LinhasCsv(const QString& caminho);
