// Message boxes of the desktop program: a title bar wide enough for the
// whole title, which the window manager follows with the program's name.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMessageBox>

#include "AplicacaoTeste.h"
#include "widgets/MensageiroDesktop.h"

namespace {

TEST(MensageiroDesktop, CaixaCurtaTemLarguraParaOTituloInteiro) {
    AplicacaoTeste();
    const QString nomeAntes = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Gerador CSV - SICOM"));
    struct Caso {
        const char* titulo;
        const char* texto;
        bool pergunta;
    };
    const Caso casos[] = {
        {"Atenção", "Processo Cancelado!", false},
        {"OK", "Arquivos Gerados com Sucesso!", false},
        {"Advertências", "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!", false},
        {"Atenção", "Deseja Finalizar o Módulo TCE/MG?", true},
    };
    MensageiroDesktop mensagens;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        const QString titulo = QString::fromUtf8(caso.titulo);
        const QString texto = QString::fromUtf8(caso.texto);
        int largura = 0;
        QString tituloVisto, textoVisto;
        RespostaModal<QMessageBox> resposta([&](QMessageBox* caixa) {
            largura = caixa->width();
            tituloVisto = caixa->windowTitle();
            textoVisto = caixa->text();
            caixa->reject();
        });
        if (caso.pergunta) mensagens.pergunta(titulo, texto, false);
        else mensagens.mostra(titulo, texto, Icone::Informacao);
        ASSERT_EQ(resposta.vezes(), 1);
        EXPECT_EQ(tituloVisto, titulo);
        EXPECT_EQ(textoVisto, texto);
        // the title bar shows "title — program"; its font is bold on most
        // window managers, and its buttons take some 100 pixels
        QFont negrito = QApplication::font();
        negrito.setBold(true);
        const int barra = QFontMetrics(negrito).horizontalAdvance(titulo + QStringLiteral(" — ") +
                                                                   QGuiApplication::applicationDisplayName());
        EXPECT_GE(largura, barra + 100);
    }
    QGuiApplication::setApplicationDisplayName(nomeAntes);
}

}  // namespace
