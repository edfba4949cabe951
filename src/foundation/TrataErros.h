#pragma once
#include <QString>
#include <functional>

#include "foundation/Mensagens.h"

// Shows the message that explains a database error text to the user and
// returns true. verificaBloqueio is the locked-database probe; when it
// throws, the generic message is shown instead. Nothing escapes.
bool TrataErro(const QString& textoErro, Mensageiro& mensagens,
               const std::function<void(const QString&)>& verificaBloqueio);

// A line feed and the error text from `inicio` (0-based) up to and including
// the next double quote, or to its end.
QString ExtraiTrecho(int inicio, const QString& texto);
