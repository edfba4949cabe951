#pragma once
#include <QString>

// One row of the file list.
struct ResultadoArquivo {
    enum Imagem { ComErros = 0, Sucesso = 1, Gerando = 2, SemRegistros = 3, ComAdvertencia = 4 };
    QString arquivo;   // IDE.CSV
    QString tipo;      // remittance name known when the file started
    int linhas = 0;
    QString data;
    QString tamanho;   // "1,234 Kb"
    QString status;
    int imagem = Gerando;
    bool finalizado = false;
};

struct EntradaLog {
    QString status;
    QString arquivo;
    QString tipoArquivo;
    int registro = 0;
    QString descricao;
    QString resolver;
};

// The points where a run lets its window repaint. The desktop updates its
// list and bars and processes events there (that is how cancel is heard);
// the command line draws a progress line.
class ObservadorGeracao {
public:
    virtual ~ObservadorGeracao() = default;
    virtual void arquivoIniciado(const ResultadoArquivo& linha, int parte, int totalPartes) {}
    virtual void consultaAberta(const QString& eco, int registros) {}
    virtual void registroFeito(int feitos, int total) {}
    virtual void arquivoFinalizado(const ResultadoArquivo& linha) {}
    virtual void erroRegistrado(const EntradaLog& entrada, const QString& contador) {}
    // The labels "Arquivo Atual" and "Registro Atual", always both (empty
    // at the end of a run).
    virtual void rotulos(const QString& arquivoAtual, const QString& registroAtual) {}
    virtual void processaEventos() {}
};
