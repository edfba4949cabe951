#pragma once
// Window tests share one QApplication on the offscreen platform, also when
// a test program is run by hand rather than through ctest.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

// The application lives from before the first test to after the last one,
// and goes before the program's static objects do.
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_nome[14] = "teste-desktop";
    char* m_argv[2] = {m_nome, nullptr};
    std::unique_ptr<QApplication> m_app;
};
inline const bool kAmbienteQt = (::testing::AddGlobalTestEnvironment(new AmbienteQt), true);

inline QApplication& AplicacaoTeste() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

inline void ProcessaEventos(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

// Answers the next modal window of type T while the object lives: the
// handler looks at it and closes it (accept/reject).
template <typename T>
class RespostaModal {
public:
    explicit RespostaModal(std::function<void(T*)> resposta) : m_resposta(std::move(resposta)) {
        m_relogio.setInterval(5);
        QObject::connect(&m_relogio, &QTimer::timeout, [this]() {
            auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!janela || !janela->isVisible()) return;
            m_relogio.stop();
            m_vezes++;
            m_resposta(janela);
        });
        m_relogio.start();
    }
    int vezes() const { return m_vezes; }

private:
    std::function<void(T*)> m_resposta;
    QTimer m_relogio;
    int m_vezes = 0;
};

// Readable texts in failure messages.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
