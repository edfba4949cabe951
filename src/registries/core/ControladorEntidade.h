#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DM;
class Mensageiro;
class Tabela;

// One control of the entity registry: the column it edits and its caption.
struct CampoEntidade {
    // Numero: the population, digits or nothing; Digitos: the digits typed
    // are kept, anything else dropped; Valor: a number with two decimals.
    enum class Tipo { Texto, SoLeitura, Lista, Numero, Maiusculas, Oculto, Digitos, Valor };
    QString campo;
    QString legenda;
    Tipo tipo = Tipo::Texto;
    QStringList itens;   // Lista: the drop-down entries
    QString dica;        // hint
    int limite = 0;      // at most this many characters, below the column's width (0: the column's)
};

struct AbaEntidade {
    QString titulo;
    QList<CampoEntidade> campos;
};

// TFrmEntidade without widgets: the SICOM data of each accounting entity
// (TABEMPRESA) and the population of the client record, edited in place.
class ControladorEntidade {
public:
    ControladorEntidade(DM& dm, Mensageiro& mensagens);

    static const QList<AbaEntidade>& Abas();
    static const QStringList& Estados();
    // Population box: digits only, at most 9.
    static bool TextoHabitantesAceito(const QString& texto);
    // The control of a column and the tab it is on (-1 when none).
    static const CampoEntidade* Campo(const QString& campo);
    static int AbaDoCampo(const QString& campo);
    // How the message names a field: its caption and its tab.
    static QString Legenda(const QString& campo);

    // Window state the view mirrors.
    bool edicao = false;
    int aba = 0;
    bool confirmarHabilitado = false;
    bool fecharHabilitado = true;
    QString legendaFechar = QStringLiteral("Cancela&r");
    QString foco;  // column whose control takes the focus

    void FormShow();
    void BtnAlterarClick();
    // False when the save failed (the edit stays).
    bool BtnConfirmaClick();
    // True when the window must close (browse mode).
    bool BtnFecharClick();
    // A CPF edit was left; false when its message was shown.
    bool SaiCpf(const QString& campo);

    // The grid: moving in it changes the entity shown (browse mode only).
    Tabela& entidades();
    bool vaiPara(int posicao);
    int posicao() const;

    // Value shown for a column (CdsEntidade's, or HABITANTES of CdsCliente),
    // the pending edit first.
    QString texto(const QString& campo) const;
    // Typed in edit mode; ignored in browse mode.
    void defineTexto(const QString& campo, const QString& texto);
    bool temAlteracoes() const { return !m_pendentes.isEmpty(); }
    // Most characters a column's control takes: the column's width (read
    // from the open dataset), or less where the court wants less; 0 when
    // unknown.
    int Largura(const QString& campo) const;

private:
    void descarta();
    // The focus (and its tab) on a column's control.
    void focaCampo(const QString& campo);
    DM& m_dm;
    Mensageiro& m_mensagens;
    QHash<QString, QString> m_pendentes;  // upper-case column -> typed text
};
