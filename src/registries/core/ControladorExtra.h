#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/Tabela.h"

class DM;
class Mensageiro;

// TFrmExtraConfig without widgets: the extra-budgetary accounts of an
// entity with the type each is linked to.
class ControladorExtraConfig {
public:
    ControladorExtraConfig(DM& dm, Mensageiro& mensagens);

    QStringList entidades;   // "0001 - NOME"
    int entidade = -1;       // item of the entity box; -1 none
    QString LabExtra;
    Tabela CdsExtra{QStringLiteral("CdsExtra")};

    // Entity box filled, initial item from TCEMSPARAM.INI, list opened.
    void FormShow();
    void EntidadeMudou(int item);
    // The account under the cursor changed: its description in LabExtra.
    void LinhaMudou(int posicao);
    void Ordena(const QString& campo) { OrdenaGrid(CdsExtra, campo); }
    QVariant empresa(int posicao) const;
    QVariant extra(int posicao) const;

private:
    QVariant campo(int posicao, const QString& nome) const;
    DM& m_dm;
    Mensageiro& m_mensagens;
};

// TFrmCadTipoExtra and TFrmLocSubTipo without widgets: the types, sub-types
// and breakdowns of TIPO_EXTRA, and the link of one to an account.
class ControladorTipoExtra {
public:
    ControladorTipoExtra(DM& dm, Mensageiro& mensagens);

    static const QStringList& Tipos();
    static QStringList TextoRegras();
    static QString DicaSubTipo();
    // Description a type item and sub-type take by themselves ("" none).
    static QString DescricaoAutomatica(int tipo, const QString& subTipo);
    enum class Desdobramento { Zero, Obrigatorio, UmOuDois };
    static Desdobramento RegraDesdobramento(int tipo, const QString& subTipo);

    // Link mode: the account (and its entity) the chosen type goes to.
    bool vinculo = false;
    QVariant empresaVinculo, extraVinculo;
    QString LabDica, LabFicha;
    bool cadastroVisivel = true;   // btnIncluir, btnAlterar, btnExcluir, PanelCadastro, BtnConfirma

    // Fields of the form.
    int tipo = -1;  // item of CbTipo
    QString subTipo, desdobra, descrSubTipo, descrDesdobra;
    bool edicao = false;
    bool confirmarHabilitado = false;
    QString legendaFechar = QStringLiteral("Fecha&r");
    QString foco;

    Tabela CdsSub{QStringLiteral("CdsSub")};

    void FormShow();
    void AlternaCadastro();   // btnAdicionar
    void CelulaClicada(int posicao);
    void Incluir();
    void Alterar(int posicao);
    void Excluir(int posicao);
    // An insert or change whose fields differ from where it started.
    bool temAlteracoes() const { return edicao && estado() != m_inicial; }
    // Accounts linked to a type, "EXTRA - DESCRICAO (Entidade 0001)".
    QStringList FichasVinculadas(const QVariant& codigo);
    // True when the window must close.
    bool Fechar();
    bool Confirmar();
    // Double click in link mode; true when linked (the window closes).
    bool Vincula(int posicao);

    void TipoMudou();
    void SaiSubTipo();
    void SaiDescrSubTipo();
    void SaiDesdobra();

    // TFrmLocSubTipo: the types whose descriptions contain the text, %, _
    // and \ as themselves; a text longer than the descriptions finds none.
    void Pesquisa(const QString& texto, Tabela& destino);
    // Longest text a description holds: the search box's limit.
    static int LarguraPesquisa(const Tabela& lista);
    // Moves the list to a type; false when absent.
    bool Localiza(const QVariant& codigo);

private:
    QVariant proposta(const QString& sql, const QVariantList& parametros);
    QStringList estado() const {
        return {QString::number(tipo), subTipo.trimmed(), desdobra.trimmed(), descrSubTipo.trimmed(), descrDesdobra.trimmed()};
    }
    QStringList m_inicial;  // the fields when the insert or change began
    // The refusal to delete a type that accounts use; false when none does.
    bool recusaExclusao(const QVariant& codigo);
    void limpaCampos();
    void recarrega();
    int tipoNumero() const { return tipo + 1; }
    DM& m_dm;
    Mensageiro& m_mensagens;
    bool m_inserindo = false;
    QVariant m_codigo;  // CODIGO of the row being edited
};
