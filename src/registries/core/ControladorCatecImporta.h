#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "foundation/Tabela.h"
#include "registries/core/ControladorRelacao.h"

class DM;
class Mensageiro;

// Tfrm_catec_importa without widgets: the court's expense catalogue and its
// four code tables brought into TABCATEC, TabCategoria, TabGrupo,
// TabModalidade and TabElemento in one transaction.
class ControladorCatecImporta {
public:
    ControladorCatecImporta(DM& dm, Mensageiro& mensagens);

    // Folder of MG_Catec.xml and the code-table files.
    QString pasta;
    // Progress of the import: rows done and total.
    std::function<void(int, int)> progresso;

    // Loads the catalogue, the code-table files and TABCATEC; false (after
    // a message naming the file) when a file cannot be read.
    bool Carrega();
    CatalogoTCE catalogo;
    // The heading already exists in TABCATEC (drawn in red).
    bool existe(int linhaCatalogo) const;

    // Runs the import; false (everything rolled back, after the message)
    // when it failed.
    bool BtnConfirmaClick();
    int incluidos = 0;   // TABCATEC rows added by the last import
    int alterados = 0;   // TABCATEC rows refreshed
    int codigosIncluidos = 0;  // rows added to the four code tables
    QString resumo() const;
    bool fecharHabilitado = true;

private:
    DM& m_dm;
    Mensageiro& m_mensagens;
    Tabela m_categorias, m_grupos, m_elementos, m_modalidades;
    QHash<QString, QString> m_catecs;  // CATEC -> key "C|G|MM|EE|DD"
    QSet<QString> m_chaves;            // keys of TABCATEC
};
