#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "foundation/Tabela.h"

class DM;
class Mensageiro;

// A court catalogue (MG_Receita.xml, MG_Catec.xml) in memory, ordered by
// CODIGO, with the lookup's local search as a plain predicate.
class CatalogoTCE {
public:
    // ErroArquivo naming the file when it is missing, malformed or lacks
    // CODIGO, DESCRICAO or TIPO.
    void carrega(const QString& arquivo);
    Tabela tabela{QStringLiteral("CdsCatalogoTCE")};
    // Rows (absolute) whose code or description contains the text, case
    // ignored; every row when the text is blank. In CODIGO order.
    QVector<int> pesquisa(const QString& texto) const;
    // Rows whose code begins with the prefix (case ignored); with tipo, only
    // rows of that type.
    QVector<int> comecaCom(const QString& prefixo, const QString& tipo = {}) const;
    QString codigo(int linha) const;
    QString descricao(int linha) const;
    QString tipo(int linha) const;
    bool sintetica(int linha) const;

private:
    QVector<int> m_ordem;  // absolute rows in CODIGO order
};

// What the revenue-code and expense-element windows share: rows of the
// suite related to a court heading through COD_TCE, edited in memory and
// stored in one transaction; the relation exported to and imported from a
// data packet; the automatic relation from the catalogue.
class ControladorRelacao {
public:
    ControladorRelacao(DM& dm, Mensageiro& mensagens);
    virtual ~ControladorRelacao();

    Tabela dados;

    void FormShow();
    // Court heading shown for a row (visible position): the pending one first.
    QString codTce(int posicao) const;
    // The lookup's choice for a row: the digits of the heading's code.
    void DefineCodTce(int posicao, const QString& codigoCatalogo);
    void TeclaDelete(int posicao);
    void Ordena(const QString& campo) { OrdenaGrid(dados, campo); }
    bool temPendentes() const { return !m_pendentes.isEmpty(); }
    int pendentes() const { return int(m_pendentes.size()); }
    // Stores every pending heading in one transaction; false when any
    // row failed (all rolled back, changes kept).
    bool BtnConfirmaClick();
    // False when nothing was written (missing folder or error).
    bool Exporta(const QString& arquivo);
    // False when the file was not read (missing or unreadable: nothing changes).
    bool Importa(const QString& arquivo);
    bool Automatico(const QString& catalogo);
    // The catalogue file of the lookup and the automatic relation.
    virtual QString ArquivoCatalogo() const = 0;

protected:
    virtual QString sqlCarga() const = 0;
    virtual QString sqlGrava() const = 0;       // COD_TCE = ? then the key
    virtual QVariantList chave(int linha) const = 0;
    virtual QList<DefCampo> camposExporta() const = 0;
    virtual QVariantList valoresExporta(int linha) const = 0;
    virtual QStringList camposImporta() const = 0;
    // Rows of the grid the file row relates (absolute).
    virtual QVector<int> alvosImporta(const Tabela& arquivo) const = 0;
    // Catalogue rows the automatic relation accepts for a row; empty when none.
    virtual int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const = 0;
    virtual QString descricaoLinha(int linha) const = 0;
    // How a message names the court heading of a row.
    virtual QString legendaCodTce(int linha) const = 0;
    virtual void carregaExtras() {}

    QString texto(int linha, const QString& campo) const;
    void pendente(int linha, const QString& valor);
    DM& m_dm;
    Mensageiro& m_mensagens;

private:
    QHash<int, QString> m_pendentes;  // absolute row -> new COD_TCE ("" clears)
};

// TFrmConfigREC: revenue sheets (RECDIS) and the court's revenue headings.
class ControladorConfigRec : public ControladorRelacao {
public:
    using ControladorRelacao::ControladorRelacao;
    QString ArquivoCatalogo() const override;
    QString nome(int posicao) const;  // the account's name (RECTAB)
    // The lookup's initial search: the first 7 characters of CODRE.
    QString TextoPesquisa(int posicao) const;
    // The lookup's choice: a synthetic heading is refused with its message.
    bool Escolhe(int posicao, const CatalogoTCE& catalogo, int linhaCatalogo);

protected:
    QString sqlCarga() const override;
    QString sqlGrava() const override;
    QVariantList chave(int linha) const override;
    QList<DefCampo> camposExporta() const override;
    QVariantList valoresExporta(int linha) const override;
    QStringList camposImporta() const override;
    QVector<int> alvosImporta(const Tabela& arquivo) const override;
    int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const override;
    QString descricaoLinha(int linha) const override;
    QString legendaCodTce(int linha) const override;
    void carregaExtras() override;

private:
    QHash<QString, QString> m_nomes;  // CODRE -> NOMRE
};

// TFrmConfigDES: expense elements (TABCATEC) used by the budget.
class ControladorConfigDes : public ControladorRelacao {
public:
    using ControladorRelacao::ControladorRelacao;
    QString ArquivoCatalogo() const override;
    QString TextoPesquisa(int posicao) const;  // first 9 characters of CATEC
    // Any heading may be chosen here.
    bool Escolhe(int posicao, const CatalogoTCE& catalogo, int linhaCatalogo);

protected:
    QString sqlCarga() const override;
    QString sqlGrava() const override;
    QVariantList chave(int linha) const override;
    QList<DefCampo> camposExporta() const override;
    QVariantList valoresExporta(int linha) const override;
    QStringList camposImporta() const override;
    QVector<int> alvosImporta(const Tabela& arquivo) const override;
    int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const override;
    QString descricaoLinha(int linha) const override;
    QString legendaCodTce(int linha) const override;
};
