/*
 * Reads the Portal and Site addresses from section GERADORCSV of TAVO.INI each time le is called,
 * trimming them. A value that is empty after trimming gets the default kept in this file.
 */
#include "desktop/ConfiguracaoDesktop.h"

#include "foundation/Caminhos.h"
#include "foundation/Ini.h"

const QString EnderecosWeb::kPortalPadrao = QStringLiteral("https://portalsicom1.tce.mg.gov.br/");
const QString EnderecosWeb::kSitePadrao = QStringLiteral("https://www.norvalle.example/");

EnderecosWeb EnderecosWeb::le() {
    EnderecosWeb e;
    const ArquivoIni ini(CaminhoTavoIni());
    const QString secao = QStringLiteral("GERADORCSV");
    e.portal = ini.le(secao, QStringLiteral("Portal")).trimmed();
    e.site = ini.le(secao, QStringLiteral("Site")).trimmed();
    if (e.portal.isEmpty()) e.portal = kPortalPadrao;
    if (e.site.isEmpty()) e.site = kSitePadrao;
    return e;
}
