#include "engine/Layout.h"

#include "foundation/Erros.h"
#include "foundation/Funcoes.h"

QString MontaLinha(const Registro& layout, const QStringList& valores) {
    if (qsizetype(layout.size()) != valores.size())
        throw Erro(QStringLiteral("Registro com %1 campos recebeu %2 valores.").arg(layout.size()).arg(valores.size()));
    QString linha;
    linha.reserve(qsizetype(layout.size()) * 16);
    for (size_t i = 0; i < layout.size(); ++i) {
        // type codes are a few ASCII letters: no allocation per field
        char16_t tipo[8];
        qsizetype n = 0;
        for (const char* c = layout[i].tipo; *c && n < 8; ++c) tipo[n++] = char16_t(*c);
        AcrescentaCampo(linha, QStringView(tipo, n), layout[i].largura, valores.at(qsizetype(i)));
    }
    return linha;
}

QString ConfereLinha(const Registro& layout, const QString& linha) {
    QStringList campos = linha.split(QLatin1Char(';'));
    if (!campos.isEmpty() && campos.last().isEmpty()) campos.removeLast();
    if (campos.size() != qsizetype(layout.size()))
        return QStringLiteral("%1 campos, esperados %2").arg(campos.size()).arg(layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        const QString tipo = QString::fromLatin1(layout[i].tipo);
        const QString& valor = campos.at(qsizetype(i));
        const int largura = layout[i].largura;
        const bool minimo = tipo == QLatin1String("TF") || tipo == QLatin1String("IN") || tipo == QLatin1String("SP");
        if (tipo == QLatin1String("SE") && valor.size() != largura)
            return QStringLiteral("campo %1 (%2) com %3 caracteres, esperados %4")
                .arg(i + 1).arg(QString::fromUtf8(layout[i].rotulo)).arg(valor.size()).arg(largura);
        if (minimo && valor.size() < largura)
            return QStringLiteral("campo %1 (%2) com %3 caracteres, mínimo %4")
                .arg(i + 1).arg(QString::fromUtf8(layout[i].rotulo)).arg(valor.size()).arg(largura);
        if ((tipo == QLatin1String("ST") || tipo == QLatin1String("SF")) && valor.size() > largura)
            return QStringLiteral("campo %1 (%2) com %3 caracteres, máximo %4")
                .arg(i + 1).arg(QString::fromUtf8(layout[i].rotulo)).arg(valor.size()).arg(largura);
    }
    return {};
}
