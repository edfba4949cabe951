/*
 * Turns a database error text into user messages by searching a folded copy of it for known
 * fragments. The checks are independent ifs, so one text can match several of them and show
 * several messages through the Mensageiro. A deadlock also calls pedeEncerramento. A text naming a
 * locked database or a catastrophic failure is handed to the caller's probe. The generic message
 * with the raw text appears when no fragment matched or when the probe threw.
 */
#include "foundation/TrataErros.h"

#include <QRegularExpression>

#include "foundation/Funcoes.h"

// The start is clamped to the text, so a negative inicio starts at 0 and one past the end yields
// only the line feed. For texto `x FK_A" y` and inicio 2, aspas is 6 and ate is 7, so the result
// is a line feed followed by FK_A and its closing quote.
QString ExtraiTrecho(int inicio, const QString& texto) {
    const qsizetype de = qBound(qsizetype(0), qsizetype(inicio), texto.size());
    const qsizetype aspas = texto.indexOf('"', de);
    const qsizetype ate = aspas < 0 ? texto.size() : aspas + 1;
    return QStringLiteral("\n") + texto.mid(de, ate - de);
}

bool TrataErro(const QString& textoErro, Mensageiro& mensagens,
               const std::function<void(const QString&)>& verificaBloqueio) {
    const QString erro = QStringLiteral("Erro");
    // Only a-z are folded: two patterns carry lower-case accented letters.
    const QString maiusculo = Maiusculas(textoErro);
    const auto contem = [&maiusculo](const char* padrao) { return maiusculo.contains(QString::fromUtf8(padrao)); };
    // The index is found in the folded copy but is applied by ExtraiTrecho to the original
    // textoErro.
    const auto posicao = [&maiusculo](const char* padrao) { return int(maiusculo.indexOf(QString::fromUtf8(padrao))); };

    bool tratado = false;

    if (contem("DEADLOCK")) {
        mensagens.mostra(QStringLiteral("Atenção"),
                         QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\r"
                                        "Tente novamente! Se persistir o problema entre em contato com seu "
                                        "representante ou suporte técnico, informando o problema abaixo.\r\r"
                                        "Descrição do problema: \r") +
                             textoErro,
                         Icone::Aviso);
        // Called after the warning is shown; the remaining checks still run on the same text.
        mensagens.pedeEncerramento();
        tratado = true;
    }
    if (contem("VALOR_MENOR_ANULADO")) {
        mensagens.mostra(erro,
                         QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar "
                                        "negativo devido já existir uma anulação! \rA Operação será cancelada.\r\r"
                                        " Checagem:") +
                             ExtraiTrecho(posicao("VALOR_MENOR_ANULADO"), textoErro),
                         Icone::Erro);
        tratado = true;
    }
    if (contem("FK_")) {
        mensagens.mostra(erro,
                         QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                                        "tentando alterar ou excluir...\rA Operação será cancelada.\r\r"
                                        " Erro de chave estrangeira:") +
                             ExtraiTrecho(posicao("FK_"), textoErro),
                         Icone::Erro);
        tratado = true;
    }
    // Unlike the excerpt-based messages, this one appends the whole folded text rather than the
    // original.
    if (contem("UNIQUE INDEX") || contem("PK_")) {
        mensagens.mostra(erro,
                         QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\r"
                                        "A Operação será cancelada.\r") +
                             maiusculo,
                         Icone::Erro);
        tratado = true;
    }
    if (contem("MUST HAVE A VALUE")) {
        mensagens.mostra(erro,
                         QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor"),
                         Icone::Erro);
        tratado = true;
    }
    if (contem("COLUMN UNKNOWN")) {
        mensagens.mostra(erro,
                         QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\r"
                                        "Efetuar Atualização do TABDEF...\r\r"
                                        "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\r"
                                        "Erro Campo Não Encontrado:") +
                             maiusculo,
                         Icone::Erro);
        tratado = true;
    }
    if (contem("STRING RIGHT TRUNCATION")) {
        // the server names neither the column nor the table, only the sizes
        QString texto = QStringLiteral("Atenção!!! \r\rValor maior do que o campo do Banco de Dados comporta...\r"
                                       "A Operação será cancelada.");
        // Static, so it is built once. It is matched against the folded text, hence the upper-case
        // pattern. A text containing EXPECTED LENGTH 10, ACTUAL 12 adds maximum 10 and given 12 to
        // the message; without that phrase only the base text is shown.
        static const QRegularExpression tamanhos(QStringLiteral("EXPECTED LENGTH (\\d+), ACTUAL (\\d+)"));
        const QRegularExpressionMatch m = tamanhos.match(maiusculo);
        if (m.hasMatch())
            texto += QStringLiteral("\r\rTamanho máximo: %1 caracteres; informado: %2.").arg(m.captured(1), m.captured(2));
        mensagens.mostra(erro, texto, Icone::Erro);
        tratado = true;
    }
    if (contem("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") || contem("FALHA CATASTRóFICA")) {
        // tratado becomes true only when the probe returns normally, and the probe receives the
        // original, unfolded text.
        try {
            verificaBloqueio(textoErro);
            tratado = true;
        } catch (...) {
            // the probe could not reach the database: fall back to the generic text
            tratado = false;
        }
    }
    // Reached when no fragment matched or when the probe threw.
    if (!tratado)
        mensagens.mostra(erro, QStringLiteral("Ocorreram Problemas...\r") + textoErro, Icone::Erro);
    // True on every path, so callers cannot tell a recognised error from the generic fallback.
    return true;
}
