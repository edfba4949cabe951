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

// What tells one relation window from the other, beyond its statements.
struct DefinicaoRelacao {
    QString catalogo;      // the court catalogue in the TD folder
    QString campoCodigo;   // the suite's code of a row, CODIGO_TAVO in a relation file
    int inicioPesquisa;    // characters of it the lookup starts searching with
    QString campoLinha;    // what names a row in messages
    QString nomeLinha;     // "ficha"
    QString daLinha;       // "da ficha"
    QString tituloCodTce;  // the heading's column title
    QString campoChave;    // also in a relation file, to tell rows of one code apart; may be empty
};

// What the revenue-code and expense-element windows share: rows of the
// suite related to a court heading through COD_TCE, edited in memory and
// stored in one transaction; the relation exported to and imported from a
// data packet; the automatic relation from the catalogue; the lookup's
// search and choice.
class ControladorRelacao {
public:
    ControladorRelacao(DM& dm, Mensageiro& mensagens, DefinicaoRelacao definicao);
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
    QString ArquivoCatalogo() const;
    // The lookup's initial search: the first characters of the row's code.
    QString TextoPesquisa(int posicao) const;
    // The lookup's choice for a row; false when the heading is refused
    // (said in a message).
    bool Escolhe(int posicao, const CatalogoTCE& catalogo, int linhaCatalogo);

protected:
    virtual QString sqlCarga() const = 0;
    virtual QString sqlGrava() const = 0;       // COD_TCE = ? then the key
    virtual QVariantList chave(int linha) const = 0;
    // Catalogue rows the automatic relation accepts for a row; empty when none.
    virtual int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const = 0;
    // The row's description, as exported.
    virtual QString descricao(int linha) const = 0;
    // False, with its message, for a heading the lookup may not give.
    virtual bool aceita(const CatalogoTCE& catalogo, int linhaCatalogo) const { return true; }
    virtual void carregaExtras() {}

    QString texto(int linha, const QString& campo) const;
    void pendente(int linha, const QString& valor);
    DM& m_dm;
    Mensageiro& m_mensagens;

private:
    QString descricaoLinha(int linha) const;
    // How a message names the court heading of a row.
    QString legendaCodTce(int linha) const;
    QList<DefCampo> camposExporta() const;
    QVariantList valoresExporta(int linha) const;
    QStringList camposImporta() const;
    // Rows of the grid the file row relates (absolute).
    QVector<int> alvosImporta(const Tabela& arquivo) const;

    DefinicaoRelacao m_def;
    QHash<int, QString> m_pendentes;  // absolute row -> new COD_TCE ("" clears)
};

// TFrmConfigREC: revenue sheets (RECDIS) and the court's revenue headings.
class ControladorConfigRec : public ControladorRelacao {
public:
    ControladorConfigRec(DM& dm, Mensageiro& mensagens);
    QString nome(int posicao) const;  // the account's name (RECTAB)

protected:
    QString sqlCarga() const override;
    QString sqlGrava() const override;
    QVariantList chave(int linha) const override;
    int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const override;
    QString descricao(int linha) const override;
    // a synthetic heading is refused
    bool aceita(const CatalogoTCE& catalogo, int linhaCatalogo) const override;
    void carregaExtras() override;

private:
    QHash<QString, QString> m_nomes;  // CODRE -> NOMRE
};

// TFrmConfigDES: expense elements (TABCATEC) used by the budget; any
// heading may be chosen.
class ControladorConfigDes : public ControladorRelacao {
public:
    ControladorConfigDes(DM& dm, Mensageiro& mensagens);

protected:
    QString sqlCarga() const override;
    QString sqlGrava() const override;
    QVariantList chave(int linha) const override;
    int escolheAutomatico(const CatalogoTCE& catalogo, int linha) const override;
    QString descricao(int linha) const override;
};
