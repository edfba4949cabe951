/*
 * Window logic for editing the entity row of TABEMPRESA and the inhabitants count kept in CADCLI.
 * Abas builds, once, a static description of the tabs and their fields; Campo, AbaDoCampo, Legenda
 * and Largura look fields up in it. Editing goes FormShow, then BtnAlterarClick (sets edicao),
 * then defineTexto, which collects typed texts in m_pendentes keyed by upper-case column.
 * BtnConfirmaClick checks widths, writes all pending values in one transaction and reopens the
 * data; BtnFecharClick discards them. texto shows a pending value before the stored one.
 */
#include "registries/core/ControladorEntidade.h"

#include <algorithm>

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/core/Cadastro.h"

namespace {

using T = CampoEntidade::Tipo;

// This column is read from CdsCliente and written to CADCLI. It is therefore left out of the width
// check against TABEMPRESA and out of its UPDATE.
const QString kHabitantes = QStringLiteral("HABITANTES");
// A postcode has eight digits; the column may hold a mask.
constexpr int kDigitosCep = 8;
// Upper limit of digits for HABITANTES, used by TextoHabitantesAceito and as its Largura.
constexpr int kDigitosHabitantes = 9;

// A role tab: the columns with suffix S that the role has, in the order of
// the captions.
AbaEntidade criaAba(const QString& titulo, const QString& s, const QStringList& colunas, QList<CampoEntidade> extras = {}) {
    // Captions by base column name. A name missing here gets an empty caption.
    static const QHash<QString, QString> legendas = {
        {"NOME", "Nome"},         {"CPF", "CPF"},         {"RG", "RG"},         {"RG_EMISSOR", "Emissor"},
        {"END", "Endereço"},      {"CEP", "CEP"},         {"BAIRRO", "Bairro"}, {"CIDADE", "Cidade"},
        {"UF", "UF"},             {"FONE", "Telefone"},   {"EMAIL", "E-Mail"},  {"FILIACAO", "Filiação"},
        {"CARGO", "Cargo"}};
    AbaEntidade a{titulo, {}};
    for (const QString& c : colunas) {
        // the court takes the digits of the postcode and the telephone
        const T tipo = c == QLatin1String("UF")                                     ? T::Maiusculas
                       : c == QLatin1String("CEP") || c == QLatin1String("FONE") ? T::Digitos
                                                                                   : T::Texto;
        a.campos.append({c + QLatin1Char('_') + s, legendas.value(c), tipo, {}, {}, c == QLatin1String("CEP") ? kDigitosCep : 0});
    }
    // Role-specific fields come after the shared ones.
    a.campos.append(extras);
    return a;
}

const QHash<QString, QString>& mensagensCpf() {
    // Only these five columns are checked by SaiCpf; each value is the warning shown for that
    // column.
    static const QHash<QString, QString> m = {
        {"CPF_AUTORID", "Campo CPF DA AUTORIDADE Inválido!"},
        {"CPF_CONT", "Campo CPF DO CONTADOR Inválido!"},
        {"CPF_TESOU", "Campo CPF DO TESOUREIRO Inválido!"},
        {"CPF_ORDENA", "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
        {"CPF_FINAN", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"}};
    return m;
}

}  // namespace

const QStringList& ControladorEntidade::Estados() {
    static const QStringList e = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                  "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return e;
}

// Built on the first call and kept for the program's lifetime, so pointers returned by Campo stay
// valid.
const QList<AbaEntidade>& ControladorEntidade::Abas() {
    static const QList<AbaEntidade> abas = [] {
        QList<AbaEntidade> r;
        // EMPRESA, NOME and CGC are read-only. HABITANTES gets its digit limit and is edited as a
        // number.
        r.append({QStringLiteral("Dados Entidade"),
                  {{"EMPRESA", "Cód.", T::SoLeitura, {}, {}},
                   {"NOME", "Nome da Entidade", T::SoLeitura, {}, {}},
                   {"CGC", "CNPJ", T::SoLeitura, {}, {}},
                   {"ENDERECO", "Endereço", T::Texto, {}, {}},
                   {"BAIRRO", "Bairro", T::Texto, {}, {}},
                   {"CEP", "CEP", T::Digitos, {}, {}, kDigitosCep},
                   {"FONE", "Telefone", T::Digitos, {}, {}},
                   {"FAX", "FAX", T::Digitos, {}, {}},
                   {"EMAIL_EMPRESA", "E-Mail", T::Texto, {}, {}},
                   {"CODAUDESP", "Código do Órgäo informado\nno Portal SICOM", T::Texto, {}, {}},
                   {kHabitantes, "Nº de Habitantes", T::Numero, {}, {}, kDigitosHabitantes},
                   {"CONTEMPLA_MG", "Entidade contemplou % das Aquisições de bens e Serviços Licitáveis?", T::Lista,
                    {"1-SIM", "2-NAO"},
                    "No planejamento anual, o município contemplou percentual de até 25% das aquisições \rde bens e "
                    "serviços licitáveis, visando tratamento diferenciado para as microempresas \re empresas de "
                    "pequeno porte?"},
                   {"PERC_MG", "Perc. Estabelecido", T::Valor, {}, "Percentual estabelecido.\rInformar o valor com duas casas decimais"},
                   {"CODIGO_ORG", "Orgão Orç.", T::Texto, {}, {}},
                   {"COD_UNID", "Unidade Orç.", T::Texto, {}, {}}}});
        // Columns shared by every role tab. Each tab adds its own after these.
        const QStringList basico = {"NOME", "CPF", "RG", "RG_EMISSOR", "END", "CEP", "BAIRRO"};
        r.append(criaAba(QStringLiteral("Gestor do Orgão"), "GESTOR", basico + QStringList{"CIDADE", "UF", "FONE", "EMAIL"}));
        r.append(criaAba(QStringLiteral("Dados Autoridade"), "AUTORID",
                     basico + QStringList{"CIDADE", "UF", "FONE", "EMAIL", "FILIACAO", "CARGO"}));
        r.append(criaAba(QStringLiteral("Dados Contador"), "CONT", basico + QStringList{"FONE", "FILIACAO", "EMAIL"},
                     {{"CRC_CONT", "CRC", T::Texto, {}, {}}, {"CRC_CONT_UF", "UF CRC", T::Lista, Estados(), {}}}));
        r.append(criaAba(QStringLiteral("Dados Tesoureiro"), "TESOU", basico + QStringList{"FONE", "FILIACAO", "EMAIL", "CARGO"}));
        r.append(criaAba(QStringLiteral("Autorizador de Despesa"), "ORDENA",
                     basico + QStringList{"FONE", "FILIACAO", "EMAIL", "CARGO"}, {{"MATR_ORDENA", "Matricula", T::Texto, {}, {}}}));
        r.append(criaAba(QStringLiteral("Secretário de Finanças"), "FINAN", basico + QStringList{"FONE", "FILIACAO", "EMAIL", "CARGO"}));
        return r;
    }();
    return abas;
}

const CampoEntidade* ControladorEntidade::Campo(const QString& campo) {
    // Upper-casing makes the lookup case-insensitive. Tabs and fields are searched in order, and
    // the first match wins.
    const QString c = campo.toUpper();
    for (const AbaEntidade& a : Abas())
        for (const CampoEntidade& f : a.campos)
            if (f.campo == c) return &f;
    return nullptr;
}

int ControladorEntidade::AbaDoCampo(const QString& campo) {
    const QString c = campo.toUpper();
    for (int i = 0; i < Abas().size(); ++i)
        for (const CampoEntidade& f : Abas().at(i).campos)
            if (f.campo == c) return i;
    // -1 when no tab has the column.
    return -1;
}

QString ControladorEntidade::Legenda(const QString& campo) {
    const CampoEntidade* f = Campo(campo);
    // An unknown column is returned as given. Otherwise, "codaudesp" gives "Código do Órgäo
    // informado no Portal SICOM" in quotes followed by the tab "Dados Entidade", with the
    // caption's line break turned into a space.
    if (!f) return campo;
    return QLatin1Char('"') + QString(f->legenda).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
           QStringLiteral("\" da aba \"") + Abas().at(AbaDoCampo(campo)).titulo + QLatin1Char('"');
}

int ControladorEntidade::Largura(const QString& campo) const {
    const CampoEntidade* f = Campo(campo);
    // HABITANTES ignores CdsEntidade, since its column is in CADCLI. With both widths positive the
    // smaller wins, otherwise the positive one, or 0. Example: a CEP column of 10 with limit 8
    // gives 8; FONE with column 15 and no limit gives 15.
    const int coluna = f && f->campo == kHabitantes ? 0 : cadastro::LarguraCampo(m_dm.CdsEntidade, campo, 0);
    const int limite = f ? f->limite : 0;
    if (coluna > 0 && limite > 0) return std::min(coluna, limite);
    return std::max(coluna, limite);
}

void ControladorEntidade::focaCampo(const QString& campo) {
    foco = campo.toUpper();
    // The tab changes only when the column belongs to one; otherwise only foco changes.
    if (const int a = AbaDoCampo(foco); a >= 0) aba = a;
}

bool ControladorEntidade::TextoHabitantesAceito(const QString& texto) {
    // Empty text passes, so the count can be cleared. Otherwise only up to 9 ASCII digits are
    // accepted.
    if (texto.size() > kDigitosHabitantes) return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

ControladorEntidade::ControladorEntidade(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

Tabela& ControladorEntidade::entidades() { return m_dm.CdsEntidade; }

void ControladorEntidade::FormShow() {
    // Leaves edit mode and drops pending texts. It then reopens the entities in EMPRESA order and
    // the client record that holds HABITANTES.
    edicao = false;
    m_pendentes.clear();
    cadastro::Reabre(m_dm, m_dm.CdsEntidade, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    m_dm.CdsCliente.fecha();
    m_dm.AbreCliente();
    aba = 0;
    fecharHabilitado = true;
    confirmarHabilitado = false;
}

void ControladorEntidade::BtnAlterarClick() {
    // Nothing happens while there is no entity row.
    if (m_dm.CdsEntidade.vazia()) return;
    edicao = true;
    legendaFechar = QStringLiteral("Cancelar");
    fecharHabilitado = true;
    // the tab the clerk is on stays; the focus goes to its first field that takes typing
    if (aba < 0 || aba >= Abas().size()) aba = 0;
    foco.clear();
    // foco stays empty when the current tab has no editable field.
    for (const CampoEntidade& f : Abas().at(aba).campos)
        if (f.tipo != CampoEntidade::Tipo::SoLeitura && f.tipo != CampoEntidade::Tipo::Oculto) {
            foco = f.campo;
            break;
        }
    confirmarHabilitado = true;
}

bool ControladorEntidade::BtnConfirmaClick() {
    // Outside edit mode there is nothing to write.
    if (!edicao) return false;
    Tabela& ent = m_dm.CdsEntidade;
    const QVariant empresa = ent[QStringLiteral("EMPRESA")].valor();
    QList<cadastro::ValorCampo> digitados;
    for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it)
        if (it.key() != kHabitantes) digitados.append({it.key(), Legenda(it.key()), it.value()});
    if (const auto longo = cadastro::PrimeiroLongo(ent, digitados)) {
        cadastro::MostraValorLongo(m_mensagens, *longo);
        focaCampo(longo->valor.campo);
        return false;
    }
    try {
        QStringList colunas;
        QVariantList valores;
        QVariant habitantes;
        bool mudaHabitantes = false;
        for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it) {
            if (it.key() == kHabitantes) {
                mudaHabitantes = true;
                // Blank text becomes NULL; anything else is written as an integer.
                habitantes = it.value().trimmed().isEmpty() ? QVariant() : QVariant(TextoParaInteiro(it.value()));
                continue;
            }
            const int i = ent.indiceCampo(it.key());
            // A pending column the dataset lacks is left out of the UPDATE.
            if (i < 0) continue;
            colunas << it.key() + QStringLiteral(" = ?");
            // A conversion error here leaves through the catch below before any write.
            valores << cadastro::ValorDoTexto(ent.campos().at(i), it.value());
        }
        // With nothing pending, no transaction is opened, and the data is still reopened below.
        if (!colunas.isEmpty() || mudaHabitantes) {
            cadastro::EmTransacao(m_dm, [&] {
                if (!colunas.isEmpty()) {
                    // column names come from the form's own list, never from typed text
                    const int n = m_dm.Executa(
                        QStringLiteral("UPDATE TABEMPRESA SET ") + colunas.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE EMPRESA = ?"),
                        valores + QVariantList{empresa});
                    // A count other than one, for instance when the row was deleted meanwhile,
                    // throws inside the transaction, so nothing is kept.
                    if (n != 1) throw ErroBanco(QStringLiteral("Entidade não encontrada: ") + empresa.toString());
                }
                if (mudaHabitantes) {
                    // Without a client row the HABITANTES write throws, which also rolls back the
                    // TABEMPRESA update.
                    if (m_dm.CdsCliente.vazia()) throw ErroBanco(QStringLiteral("Registro do cliente (CADCLI) não encontrado."));
                    m_dm.Executa(QStringLiteral("UPDATE CADCLI SET HABITANTES = ? WHERE CODIGO = ?"),
                                 {habitantes, m_dm.CdsCliente[QStringLiteral("CODIGO")].valor()});
                }
            });
        }
    } catch (const ErroBanco& e) {
        // a column narrower now than when the window read it
        std::optional<cadastro::ValorLongo> longo;
        // The widths are read again only for a truncation error. Protegido reports a failure of
        // that lookup, and longo then stays empty, so the original error is shown too.
        if (cadastro::ErroTruncamento(e.texto()))
            cadastro::Protegido(m_dm, m_mensagens,
                                [&] { longo = cadastro::PrimeiroLongoNoBanco(m_dm, QStringLiteral("TABEMPRESA"), digitados); });
        if (longo) {
            cadastro::MostraValorLongo(m_mensagens, *longo);
            focaCampo(longo->valor.campo);
        } else {
            cadastro::MostraErroBanco(m_dm, e.texto());
        }
        // Returning false keeps edicao and m_pendentes, so the clerk can correct and confirm
        // again.
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), Icone::Erro);
        return false;
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), Icone::Erro);
        return false;
    }
    m_pendentes.clear();
    cadastro::Reabre(m_dm, ent, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    // After reopening, the cursor returns to the same EMPRESA that was written.
    ent.localiza({QStringLiteral("EMPRESA")}, {empresa});
    m_dm.CdsCliente.fecha();
    m_dm.AbreCliente();
    edicao = false;
    legendaFechar = QStringLiteral("Fechar");
    confirmarHabilitado = false;
    return true;
}

bool ControladorEntidade::BtnFecharClick() {
    // True means the window may close. While editing, the pending texts are discarded and false
    // keeps the window open.
    if (!edicao) return true;
    descarta();
    edicao = false;
    legendaFechar = QStringLiteral("Fechar");
    confirmarHabilitado = false;
    return false;
}

void ControladorEntidade::descarta() {
    m_pendentes.clear();
    // Any transaction open on the shared connection is rolled back, not only one started by this
    // window.
    if (m_dm.Conectada() && m_dm.Conexao_.emTransacao()) m_dm.Conexao_.desfaz();
}

bool ControladorEntidade::SaiCpf(const QString& campo) {
    const auto m = mensagensCpf().constFind(campo.toUpper());
    if (m == mensagensCpf().cend()) return true;
    const QString valor = texto(campo);
    // Only the five columns of mensagensCpf are checked; an empty or valid CPF passes. The value
    // comes from texto, so a pending one is checked first.
    if (EstaVazio(valor) || CpfValido(valor)) return true;
    m_mensagens.mostra(QStringLiteral("Atenção"), m.value(), Icone::Aviso);
    foco = campo.toUpper();
    return false;
}

bool ControladorEntidade::vaiPara(int pos) {
    // Navigation is refused while editing, because BtnConfirmaClick writes the pending texts to
    // the current row's EMPRESA.
    if (edicao) return false;
    return m_dm.CdsEntidade.vaiPara(pos);
}

int ControladorEntidade::posicao() const { return m_dm.CdsEntidade.posicao(); }

QString ControladorEntidade::texto(const QString& campo) const {
    const QString c = campo.toUpper();
    if (auto it = m_pendentes.constFind(c); it != m_pendentes.cend()) return it.value();
    const Tabela& t = c == kHabitantes ? m_dm.CdsCliente : m_dm.CdsEntidade;
    // A closed or empty dataset, a cursor past the end or a missing column gives an empty text.
    if (!t.aberta() || t.vazia() || t.fim() || !t.temCampo(c)) return {};
    return t[c].texto();
}

void ControladorEntidade::defineTexto(const QString& campo, const QString& valor) {
    // Ignored outside edit mode. A rejected HABITANTES text is dropped without a message, and the
    // previous pending value stays.
    if (!edicao) return;
    const QString c = campo.toUpper();
    if (c == kHabitantes && !TextoHabitantesAceito(valor)) return;
    const CampoEntidade* f = Campo(c);
    if (!f || f->tipo == CampoEntidade::Tipo::SoLeitura) return;
    switch (f->tipo) {
        case CampoEntidade::Tipo::Maiusculas: m_pendentes.insert(c, valor.toUpper()); break;
        // Digits are cut to Largura. Example: CEP "30.130-010" gives "30130010"; HABITANTES, a
        // Numero field, is stored as typed.
        case CampoEntidade::Tipo::Digitos: m_pendentes.insert(c, cadastro::Digitos(valor, Largura(c))); break;
        default: m_pendentes.insert(c, valor);
    }
}
