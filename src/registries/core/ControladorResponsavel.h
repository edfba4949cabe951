#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

#include "foundation/Tabela.h"
#include "registries/core/Cadastro.h"

class DM;
class Mensageiro;

// TFrmCadResponsavel without widgets: the people who answer for each
// entity (RESPONSAVEIS), a form page and a list page.
class ControladorResponsavel {
public:
    ControladorResponsavel(DM& dm, Mensageiro& mensagens);
    ~ControladorResponsavel();

    static const QStringList& TiposCargo();
    static const QStringList& Provimentos();
    static const QStringList& Estados();
    // Columns of the form, with their captions, in tab order.
    static const QList<std::pair<QString, QString>>& CamposFormulario();

    // The entity lookup (the view opens TFrmPesquisaEmpresa); answers
    // (empresa, nome), or nothing when cancelled.
    std::function<std::optional<std::pair<QString, QString>>()> pesquisaEmpresa;

    enum Pagina { PaginaCadastro = 0, PaginaLista = 1 };
    enum Opcao { PorCodigo = 0, PorDescricao = 1 };

    // State the view mirrors.
    int pagina = PaginaCadastro;
    bool edicao = false;
    bool paineisHabilitados = false;
    bool codigoHabilitado = false;
    bool crcHabilitado = false;
    bool carregado = false;   // a person is shown (CdsResponsavel has its row)
    QString nomeEmpresa;      // label beside the entity box
    QString status;           // ".: n Registros encontrados."
    QString foco;             // column whose control takes the focus
    int opcaoPesquisa = PorDescricao;
    QString textoPesquisa;
    int linhaLista = 0;       // selected row of the list page

    Tabela cdsLista{QStringLiteral("cdsLista")};

    void FormShow();
    void FormClose();
    void BitInsirirClick();
    void BitAlterarClick();
    void BitExcluirClick();
    // True when saved.
    bool BTNOkClick();
    void BTNCANCELClick();
    // By name, case and accents ignored: %, _ and \ stand for themselves;
    // a text longer than the names finds none.
    void BitPesquisarClick();
    // Longest text a name holds: the search box's limit.
    int LarguraPesquisa() const;
    void LocEmpresaClick();
    void SaiEmpresa();
    void SaiCpf();
    void TipoMudou();
    enum class Movimento { Primeiro, Anterior, Proximo, Ultimo };
    void Navega(Movimento m);
    // Double click on the list: the selected person on the form page.
    void AbreSelecionado();
    void OrdenaLista(const QString& campo);

    // Form values (texts as typed; dates dd/MM/yyyy). The postcode and the
    // telephone keep their digits only.
    QString texto(const QString& campo) const;
    void defineTexto(const QString& campo, const QString& texto);
    // Most characters a field takes (the column's width as the database
    // gives it, or less where the court wants less); 0 when not known yet.
    int Largura(const QString& campo) const;
    // Something was typed that is not saved yet.
    bool temAlteracoes() const { return edicao && m_alterado; }
    // "Alterar" and "Excluir" have a person to work on: the one shown, or
    // on the list page the selected row.
    bool temSelecionado() const;

    // Fills RESPONSAVEIS from TABEMPRESA when it is empty, in one
    // transaction; false (after the message) when it failed.
    bool CarregaResponsaveisIniciais();

private:
    void abreLista(const QString& condicao = {}, const QVariantList& parametros = {});
    // Shows the person of a list row; false (after the message) when it failed.
    bool mostraDaLista(int posicao);
    // False (after the message, with the focus on the field) when a field
    // the court's files need is missing or wrong, or a value is longer than
    // its column.
    bool confereAntesDeGravar();
    // Every field of the form with the name the messages give it.
    QList<cadastro::ValorCampo> digitados() const;
    bool abrePessoa(const QVariant& empresa, const QVariant& codigo);
    void mostraEmpresa(const QString& empresa);
    void modoConsulta();
    QVariant proximoCodigo();

    DM& m_dm;
    Mensageiro& m_mensagens;
    bool m_inserindo = false;
    bool m_alterado = false;
    QHash<QString, QString> m_valores;  // upper-case column -> text shown
    QVariant m_empresaCarregada, m_codigoCarregado;
};
