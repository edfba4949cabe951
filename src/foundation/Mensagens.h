#pragma once
#include <QString>
#include <QStringList>

// Every message the user must see goes through here: the desktop shows
// message boxes, the command line prints, tests record.
enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };

class Mensageiro {
public:
    virtual ~Mensageiro() = default;
    virtual void mostra(const QString& titulo, const QString& texto, Icone icone) = 0;
    // Yes/No question; padraoSim tells which button is the default.
    virtual bool pergunta(const QString& titulo, const QString& texto, bool padraoSim) = 0;
    // The program must end once control returns to the event loop.
    virtual void pedeEncerramento() { m_encerrar = true; }
    bool encerramentoPedido() const { return m_encerrar; }

private:
    bool m_encerrar = false;
};

// Records everything; answers questions with a fixed reply. Used by tests
// and by callers that want to collect messages before showing them.
class MensageiroGravador : public Mensageiro {
public:
    struct Registro {
        QString titulo;
        QString texto;
        Icone icone;
        bool pergunta;
    };
    bool resposta = true;
    QList<Registro> registros;

    void mostra(const QString& titulo, const QString& texto, Icone icone) override {
        registros.append({titulo, texto, icone, false});
    }
    bool pergunta(const QString& titulo, const QString& texto, bool) override {
        registros.append({titulo, texto, Icone::Pergunta, true});
        return resposta;
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& r : registros) t << r.texto;
        return t;
    }
};
