#pragma once
#include <QString>

// Web addresses the main window opens. TAVO.INI, section [GERADORCSV],
// keys Portal and Site; the defaults live here and nowhere else.
struct EnderecosWeb {
    QString portal;
    QString site;

    static const QString kPortalPadrao;
    static const QString kSitePadrao;
    static EnderecosWeb le();
};
