/*
 * Keeps the register of responsible persons: a list in cdsLista and one person in the form, held
 * as text per column in m_valores and backed by m_dm.CdsResponsavel. FormShow first seeds the
 * table from TABEMPRESA when it is empty, then opens the list and shows its first person. The
 * flags edicao, paineisHabilitados, codigoHabilitado and crcHabilitado drive the window, and
 * defineTexto accepts typing only while edicao is set. Saving and deleting run in one transaction
 * against the EMPRESA and CODIGO that abrePessoa read, and each success rereads the list.
 */
#include "registries/core/ControladorResponsavel.h"

#include <algorithm>

#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/core/Cadastro.h"

namespace {

// Ends in a space so a WHERE clause can be appended before kOrdemLista.
const QString kSqlLista = QStringLiteral("SELECT   EMPRESA, CODIGO, CPF, NOME, TIPO_RELAT FROM RESPONSAVEIS ");
const QString kOrdemLista = QStringLiteral("ORDER BY EMPRESA, CODIGO");
// Parameters are EMPRESA then CODIGO. Used to load one person and, with a key that matches no row,
// to get the columns for a new one.
const QString kSqlPessoa = QStringLiteral("SELECT * FROM RESPONSAVEIS RS\r\nWHERE \r\nEMPRESA = ?\r\nAND CODIGO = ?");
// NOME as the schema makes it.
constexpr int kLarguraNome = 60;
// At most what the identity card and its issuer take when typed.
constexpr int kLarguraRg = 11;
// Limit for the CEP typed in the form, combined with the column width in Largura.
constexpr int kDigitosCep = 8;
// Gives the entity name shown beside the EMPRESA box.
const QString kSqlEmpresa = QStringLiteral("select empresa, nome from TABEMPRESA where empresa = ? ");

// The court takes the digits of the postcode and the telephone.
bool soDigitos(const QString& campo) {
    // Fields whose typed text defineTexto reduces to digits.
    return campo == QLatin1String("CEP") || campo == QLatin1String("DDDFONE") || campo == QLatin1String("FONE");
}

// Column groups of TABEMPRESA that seed the table, in the order they are read.
struct Grupo {
    // tipo goes to TIPO_RELAT; sufixo builds TABEMPRESA column names such as NOME_ plus the
    // suffix; cargo, inicio and fim are whole column names.
    const char* tipo;
    const char* sufixo;
    const char* cargo;
    const char* inicio;
    const char* fim;
};
// Six groups. CONTROLE INTERNO and SETOR JURIDICO from TiposCargo have no group, so they are never
// seeded. FINANÇAS sits in a char literal and is read back with fromUtf8.
const Grupo kGrupos[] = {
    {"CONTADOR", "CONT", "cargo_contador", "INIMANDATO_CONTADOR", "FIMMANDATO_CONTADOR"},
    {"TESOUREIRO", "TESOU", "CARGO_TESOU", "INIMANDATO_TESOUREIRO", "FIMMANDATO_TESOUREIRO"},
    {"ORDENADOR", "ORDENA", "CARGO_ORDENA", "INIMANDATO_ORDENADOR", "FIMMANDATO_ORDENADOR"},
    {"FINANÇAS", "FINAN", "CARGO_FINAN", "INIMANDATO_FINANCAS", "FIMMANDATO_FINANCAS"},
    {"AUTORIDADE", "AUTORID", "CARGO_AUTORID", "INIMANDATO_AUTORIDADE", "FIMMANDATO_AUTORIDADE"},
    {"GESTOR", "GESTOR", "CARGO_GESTOR", "INIMANDATO_GESTOR", "FIMMANDATO_GESTOR"},
};

// A value of the entity row; null when the column is absent or empty.
QVariant valor(const Tabela& t, const QString& campo) {
    if (!t.temCampo(campo)) return {};
    const Campo c = t[campo];
    return c.nulo() ? QVariant() : c.valor();
}

// Trimmed text, or empty when TABEMPRESA lacks the column, so a missing group column simply seeds
// nothing.
QString textoDe(const Tabela& t, const QString& campo) { return t.temCampo(campo) ? t[campo].texto().trimmed() : QString(); }

// Empty text is bound as NULL.
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

}  // namespace

// Choices for TIPO_RELAT; CONTADOR enables the CRC fields through TipoMudou.
const QStringList& ControladorResponsavel::TiposCargo() {
    static const QStringList t = {"AUTORIDADE", "CONTADOR",   "FINANÇAS",         "GESTOR",
                                  "ORDENADOR",  "TESOUREIRO", "CONTROLE INTERNO", "SETOR JURIDICO"};
    return t;
}

const QStringList& ControladorResponsavel::Provimentos() {
    static const QStringList p = {"CARGO EFETIVO", "CARGO COMISSÃO", "TERC. PESSOA FISICA", "TERC. PESSOA JURIDICA"};
    return p;
}

// The 27 state abbreviations.
const QStringList& ControladorResponsavel::Estados() {
    static const QStringList e = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                  "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return e;
}

// This list sets the order in which values are loaded, checked for length, named in messages and
// written in INSERT and UPDATE. Its labels, minus a trailing colon, name a field in messages.
const QList<std::pair<QString, QString>>& ControladorResponsavel::CamposFormulario() {
    static const QList<std::pair<QString, QString>> c = {
        {"EMPRESA", "Entidade:"},
        {"CODIGO", "Código:"},
        {"NOME", "Nome do Responsável:"},
        {"MATRICULA", "Nº da Matricula:"},
        {"CPF", "CPF:"},
        {"RG", "RG:"},
        {"ORGAO_EXP", "Órgão Exped.:"},
        {"DATA_INICIO", "Inicio do Mandato:"},
        {"DATA_FIM", "Fim do Mandato:"},
        {"TIPO_RELAT", "Tipo de Cargo:"},
        {"PROVIMENTO", "Forma de Provimento:"},
        {"CRC", "CRC/OAB"},
        {"UF_CRC", "UF CRC/OAB"},
        {"CARGO", "Cargo do Responsável:"},
        {"ENDERECO", "Endereço:"},
        {"NUMERO", "Numero:"},
        {"COMPLEMENTO", "Complemento:"},
        {"BAIRRO", "Bairro:"},
        {"MUNICIPIO", "Cidade:"},
        {"ESTADO", "Estado:"},
        {"CEP", "Cep:"},
        {"DDDFONE", "DDD:"},
        {"FONE", "Telefone:"},
        {"EMAIL", "E-Mail:"},
        {"FILIACAO", "Filiação:"},
        {"RAZAO_EMPRESA_TERC", "Empresa Terceirizada:"},
        {"CNPJ_EMPRESA_TERC", "CNPJ Empresa Terc.:"},
        {"DATA_ALTERA", "Data de Alteração:"},
    };
    return c;
}

ControladorResponsavel::ControladorResponsavel(DM& dm, Mensageiro& mensagens) : m_dm(dm), m_mensagens(mensagens) {}

// Closes both datasets when the controller goes away.
ControladorResponsavel::~ControladorResponsavel() { FormClose(); }

// ------------------------------------------------------------ lifecycle

void ControladorResponsavel::FormShow() {
    // Seeding comes before abreLista, so the persons just created are listed.
    pagina = PaginaCadastro;
    CarregaResponsaveisIniciais();
    abreLista();
    modoConsulta();
    // the form opens on the first person, so that "Alterar" has one
    if (cdsLista.aberta() && !cdsLista.vazia()) mostraDaLista(0);
}

void ControladorResponsavel::FormClose() {
    m_dm.CdsResponsavel.fecha();
    cdsLista.fecha();
}

// Back to viewing: no edit, no insert, and every panel and box locked.
void ControladorResponsavel::modoConsulta() {
    edicao = false;
    m_alterado = false;
    paineisHabilitados = false;
    codigoHabilitado = false;
    crcHabilitado = false;
    m_inserindo = false;
}

// ------------------------------------------------------------ values

QString ControladorResponsavel::texto(const QString& campo) const { return m_valores.value(campo.toUpper()); }

// Ignored outside edit. The field name is upper-cased to match the keys. EMAIL and
// RAZAO_EMPRESA_TERC are lower-cased, RG and ORGAO_EXP are cut to 11 characters, and CEP and the
// phone fields are reduced to digits within Largura.
void ControladorResponsavel::defineTexto(const QString& campo, const QString& valor) {
    if (!edicao) return;
    const QString c = campo.toUpper();
    QString v = valor;
    if (c == QLatin1String("EMAIL") || c == QLatin1String("RAZAO_EMPRESA_TERC")) v = v.toLower();
    if (c == QLatin1String("RG") || c == QLatin1String("ORGAO_EXP")) v = v.left(kLarguraRg);
    if (soDigitos(c)) v = cadastro::Digitos(v, Largura(c));
    // CODIGO is accepted only while codigoHabilitado is set.
    if (c == QLatin1String("CODIGO") && !codigoHabilitado) return;
    // m_alterado is set only by a real change; retyping the same value leaves it as it was.
    if (m_valores.value(c) != v) m_alterado = true;
    m_valores.insert(c, v);
    // Both fields rerun TipoMudou, though only TIPO_RELAT decides the CRC box.
    if (c == QLatin1String("TIPO_RELAT") || c == QLatin1String("PROVIMENTO")) TipoMudou();
}

void ControladorResponsavel::TipoMudou() { crcHabilitado = texto(QStringLiteral("TIPO_RELAT")) == QLatin1String("CONTADOR"); }

// The column width in CdsResponsavel, or 0 when unknown, is combined with the fixed limits: the
// smaller when both exist, otherwise whichever is set. Example: CEP with width 9 gives min(9, 8) =
// 8; with the width unknown, max(0, 8) = 8; NOME with 60 and no limit gives 60.
int ControladorResponsavel::Largura(const QString& campo) const {
    const QString c = campo.toUpper();
    const int coluna = cadastro::LarguraCampo(m_dm.CdsResponsavel, c, 0);
    int limite = 0;
    if (c == QLatin1String("RG") || c == QLatin1String("ORGAO_EXP")) limite = kLarguraRg;
    if (c == QLatin1String("CEP")) limite = kDigitosCep;
    if (coluna > 0 && limite > 0) return std::min(coluna, limite);
    return std::max(coluna, limite);
}

bool ControladorResponsavel::temSelecionado() const {
    // Nothing counts as selected while editing. On the list page the list must have rows; on the
    // form a person must be loaded.
    if (edicao) return false;
    if (pagina == PaginaLista) return cdsLista.aberta() && cdsLista.contaRegistros() > 0;
    return carregado;
}

// Reloads CdsResponsavel by key and copies into m_valores, trimmed, only the form columns the
// result has. The loaded EMPRESA and CODIGO are kept apart from the typed ones, so UPDATE and
// DELETE target the row that was read even if those boxes change. With no match, carregado is
// false, m_valores stays empty and the kept key is not touched.
bool ControladorResponsavel::abrePessoa(const QVariant& empresa, const QVariant& codigo) {
    m_dm.CdsResponsavel.fecha();
    m_dm.Abre(m_dm.CdsResponsavel, kSqlPessoa, {empresa, codigo});
    m_valores.clear();
    Tabela& t = m_dm.CdsResponsavel;
    carregado = !t.vazia();
    if (!carregado) return false;
    for (const auto& [campo, legenda] : CamposFormulario())
        if (t.temCampo(campo)) m_valores.insert(campo, t[campo].texto().trimmed());
    m_empresaCarregada = t[QStringLiteral("EMPRESA")].valor();
    m_codigoCarregado = t[QStringLiteral("CODIGO")].valor();
    return true;
}

void ControladorResponsavel::mostraEmpresa(const QString& empresa) {
    // The label is cleared first, so a non-numeric or unknown entity shows no name.
    nomeEmpresa.clear();
    bool ok = false;
    const int numero = empresa.trimmed().toInt(&ok);
    if (!ok) return;
    m_dm.Abre(m_dm.CdsAux, kSqlEmpresa, {numero});
    if (!m_dm.CdsAux.vazia()) nomeEmpresa = m_dm.CdsAux[QStringLiteral("nome")].texto().trimmed();
}

QVariant ControladorResponsavel::proximoCodigo() {
    m_dm.Abre(m_dm.CdsAux, QStringLiteral("Select Max(Codigo) as Codigo from RESPONSAVEIS "));
    // One past the largest CODIGO over every entity, for example 8 when the largest is 7; a result
    // with no rows gives 1.
    const qint64 maior = m_dm.CdsAux.vazia() ? 0 : m_dm.CdsAux[QStringLiteral("Codigo")].inteiro();
    return maior + 1;
}

// ------------------------------------------------------------ buttons

void ControladorResponsavel::BitInsirirClick() {
    // The edit flags are set before the try, so the form is in insert mode even if the queries
    // fail.
    pagina = PaginaCadastro;
    paineisHabilitados = true;
    edicao = true;
    m_inserindo = true;
    try {
        // an empty result gives the dataset its columns
        m_dm.CdsResponsavel.fecha();
        // A null EMPRESA matches no row, so CdsResponsavel opens empty but with its columns, which
        // BTNOkClick and the width checks read.
        m_dm.Abre(m_dm.CdsResponsavel, kSqlPessoa, {QVariant(), 0});
        m_valores.clear();
        carregado = false;
        nomeEmpresa.clear();
        // The proposed code goes straight into m_valores, because defineTexto would refuse CODIGO
        // while its box is locked.
        m_valores.insert(QStringLiteral("CODIGO"), proximoCodigo().toString());
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    }
    codigoHabilitado = false;
    crcHabilitado = false;
    foco = QStringLiteral("EMPRESA");
}

void ControladorResponsavel::BitAlterarClick() {
    // On the list page the selected person is loaded first; with nobody loaded, the button does
    // nothing.
    if (pagina == PaginaLista) AbreSelecionado();
    if (!carregado) return;
    try {
        mostraEmpresa(texto(QStringLiteral("EMPRESA")));
    } catch (const Erro&) {
        // the name is only a label
    }
    paineisHabilitados = true;
    edicao = true;
    m_inserindo = false;
    // Sets the CRC box from the loaded TIPO_RELAT.
    TipoMudou();
    codigoHabilitado = false;
    foco = QStringLiteral("NOME");
}

void ControladorResponsavel::BitExcluirClick() {
    if (pagina == PaginaLista) AbreSelecionado();
    if (!carregado) return;
    // The question defaults to no.
    if (!m_mensagens.pergunta(QStringLiteral("Atenção"),
                              QStringLiteral("Confirma a exclusão do Responsável ") + texto(QStringLiteral("NOME")) +
                                  QStringLiteral("?"),
                              false))
        return;
    try {
        cadastro::EmTransacao(m_dm, [this] {
            // Deletes by the loaded key. Touching anything other than one row throws and rolls
            // back.
            const int n = m_dm.Executa(QStringLiteral("DELETE FROM RESPONSAVEIS WHERE EMPRESA = ? AND CODIGO = ?"),
                                       {m_empresaCarregada, m_codigoCarregado});
            if (n != 1) throw ErroBanco(QStringLiteral("Registro não encontrado na tabela RESPONSAVEIS."));
        });
    } catch (const ErroBanco& e) {
        // This handler comes before the general Erro one; otherwise the database message would
        // never show.
        cadastro::MostraErroBanco(m_dm, e.texto());
        return;
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("ERRO ao Excluir o Registro: ") + e.texto(), Icone::Erro);
        return;
    }
    // After deletion the form is emptied, the window returns to viewing and the list is reread.
    m_dm.CdsResponsavel.fecha();
    m_valores.clear();
    carregado = false;
    nomeEmpresa.clear();
    m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("Responsável excluido com Sucesso!"), Icone::Informacao);
    modoConsulta();
    abreLista();
}

bool ControladorResponsavel::confereAntesDeGravar() {
    // Shows the message, moves focus to the field and returns false, so each check is a single
    // return.
    const auto recusa = [this](const QString& mensagem, const QString& campo) {
        m_mensagens.mostra(QStringLiteral("Atenção"), mensagem, Icone::Informacao);
        foco = campo;
        return false;
    };
    // in the order of the form: the focus goes to the first field missing
    if (EstaVazio(texto(QStringLiteral("EMPRESA"))))
        return recusa(QStringLiteral("Código da Empresa do Responsável precisa ser Informado!"), QStringLiteral("EMPRESA"));
    // the court's files name the person and identify it by the CPF
    if (EstaVazio(texto(QStringLiteral("NOME"))))
        return recusa(QStringLiteral("Nome do Responsável precisa ser Informado!"), QStringLiteral("NOME"));
    // The CPF is stripped to digits before the emptiness and validity checks, so a CPF of
    // punctuation alone counts as missing.
    const QString cpf = SoNumeros(RemoveEspacos(texto(QStringLiteral("CPF"))));
    if (cpf.isEmpty()) return recusa(QStringLiteral("CPF do Responsável precisa ser Informado!"), QStringLiteral("CPF"));
    if (!CpfValido(cpf)) return recusa(QStringLiteral("CPF do Responsável Inválido!"), QStringLiteral("CPF"));
    if (EstaVazio(texto(QStringLiteral("TIPO_RELAT"))))
        return recusa(QStringLiteral("Tipo de Cargo necessário informar!"), QStringLiteral("TIPO_RELAT"));
    // Typed values longer than the columns of CdsResponsavel are refused here, with focus on the
    // first one.
    if (const auto longo = cadastro::PrimeiroLongo(m_dm.CdsResponsavel, digitados())) {
        cadastro::MostraValorLongo(m_mensagens, *longo);
        foco = longo->valor.campo;
        return false;
    }
    return true;
}

QList<cadastro::ValorCampo> ControladorResponsavel::digitados() const {
    QList<cadastro::ValorCampo> r;
    for (const auto& [campo, legenda] : CamposFormulario()) {
        QString nome = legenda;
        // The label without its trailing colon, in quotes, names the field: "CPF:" becomes "CPF"
        // in quotes, while "CRC/OAB" stays as it is.
        if (nome.endsWith(QLatin1Char(':'))) nome.chop(1);
        r.append({campo, QLatin1Char('"') + nome + QLatin1Char('"'), texto(campo)});
    }
    return r;
}

bool ControladorResponsavel::BTNOkClick() {
    // Works only in edit, and only after every check passes.
    if (!edicao) return false;
    if (!confereAntesDeGravar()) return false;
    const Tabela& t = m_dm.CdsResponsavel;
    QStringList colunas;
    QVariantList valores;
    try {
        for (const auto& [campo, legenda] : CamposFormulario()) {
            const int i = t.indiceCampo(campo);
            // Only form fields that CdsResponsavel has are written. Each text is converted by
            // ValorDoTexto with that column's definition.
            if (i < 0) continue;
            colunas << campo;
            valores << cadastro::ValorDoTexto(t.campos().at(i), texto(campo));
        }
        cadastro::EmTransacao(m_dm, [&] {
            if (m_inserindo) {
                QStringList marcas;
                // One placeholder per column, in the same order as valores.
                for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
                m_dm.Executa(QStringLiteral("INSERT INTO RESPONSAVEIS (") + colunas.join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                             valores);
            } else {
                // Joining with " = ?, " and ending with " = ?" gives, for columns EMPRESA and
                // NOME, "SET EMPRESA = ?, NOME = ? WHERE ...", with the loaded key bound after the
                // values.
                const int n = m_dm.Executa(QStringLiteral("UPDATE RESPONSAVEIS SET ") +
                                               colunas.join(QStringLiteral(" = ?, ")) +
                                               QStringLiteral(" = ? WHERE EMPRESA = ? AND CODIGO = ?"),
                                           valores + QVariantList{m_empresaCarregada, m_codigoCarregado});
                if (n != 1) throw ErroBanco(QStringLiteral("Registro não encontrado na tabela RESPONSAVEIS."));
            }
        });
    } catch (const ErroBanco& e) {
        // the edit stays as typed; a column narrower now than when the window read it is named
        std::optional<cadastro::ValorLongo> longo;
        // For a truncation error, the real widths are read from the database to name the field. If
        // that lookup fails or finds nothing, the database message shows instead. edicao stays
        // set, so the user can correct the value and retry.
        if (cadastro::ErroTruncamento(e.texto()))
            cadastro::Protegido(m_dm, m_mensagens,
                                [&] { longo = cadastro::PrimeiroLongoNoBanco(m_dm, QStringLiteral("RESPONSAVEIS"), digitados()); });
        if (longo) {
            cadastro::MostraValorLongo(m_mensagens, *longo);
            foco = longo->valor.campo;
        } else {
            cadastro::MostraErroBanco(m_dm, e.texto());
        }
        return false;
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Atenção"), QStringLiteral("ERRO ao Salvar o Registro: ") + e.texto(), Icone::Erro);
        return false;
    }
    try {
        // The saved person is reread by the EMPRESA and CODIGO just written, not by the old key,
        // so a changed entity is followed.
        abrePessoa(valores.at(colunas.indexOf(QStringLiteral("EMPRESA"))), valores.at(colunas.indexOf(QStringLiteral("CODIGO"))));
        modoConsulta();
        abreLista();
    } catch (const Erro& e) {
        modoConsulta();
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
    }
    // True once the transaction has committed, even if rereading failed.
    return true;
}

void ControladorResponsavel::BTNCANCELClick() {
    // A transaction left open on the connection is rolled back.
    if (m_dm.Conectada() && m_dm.Conexao_.emTransacao()) m_dm.Conexao_.desfaz();
    // An existing person is reread from the database, dropping the typed changes. After an insert,
    // or with nothing loaded, the form is emptied.
    if (!m_inserindo && carregado) {
        try {
            abrePessoa(m_empresaCarregada, m_codigoCarregado);
        } catch (const Erro&) {
            m_valores.clear();
            carregado = false;
        }
    } else {
        m_valores.clear();
        carregado = false;
        m_dm.CdsResponsavel.fecha();
    }
    modoConsulta();
    nomeEmpresa.clear();
}

// ------------------------------------------------------------ list

void ControladorResponsavel::abreLista(const QString& condicao, const QVariantList& parametros) {
    // The condition and its parameters sit between the column list and the ORDER BY. When the
    // query fails, Protegido reports it, and the earlier row and status stay.
    if (!cadastro::Protegido(m_dm, m_mensagens,
                             [&] { cadastro::Reabre(m_dm, cdsLista, kSqlLista + condicao + kOrdemLista, parametros); }))
        return;
    linhaLista = 0;
    // For example ".: 3 Registros encontrados." for three rows.
    status = QStringLiteral(".: ") + QString::number(cdsLista.contaRegistros()) + QStringLiteral(" Registros encontrados.");
}

void ControladorResponsavel::BitPesquisarClick() {
    if (opcaoPesquisa == PorCodigo) {
        // a code with letters matches nobody
        bool ok = false;
        const int codigo = textoPesquisa.trimmed().toInt(&ok);
        // A non-integer code is bound as NULL, and CODIGO = NULL selects no row.
        abreLista(QStringLiteral(" WHERE CODIGO = ? "), {ok ? QVariant(codigo) : QVariant()});
    } else if (textoPesquisa.size() > LarguraPesquisa()) {
        // no name holds a longer text
        abreLista(QStringLiteral(" WHERE 1 = 0 "));
    } else {
        // An accent-insensitive contains-search on NOME, bounded by the column's width.
        abreLista(QStringLiteral(" WHERE ") + cadastro::ComparaContemSemAcento(QStringLiteral("NOME"), LarguraPesquisa()) +
                      QStringLiteral(" "),
                  {cadastro::PadraoContem(textoPesquisa)});
    }
}

// NOME's width in the list, or 60 when it is unknown.
int ControladorResponsavel::LarguraPesquisa() const { return cadastro::LarguraCampo(cdsLista, QStringLiteral("NOME"), kLarguraNome); }

void ControladorResponsavel::OrdenaLista(const QString& campo) {
    OrdenaGrid(cdsLista, campo);
    // Sorting changes which row sits at each position, so the selection returns to the first.
    linhaLista = 0;
}

void ControladorResponsavel::AbreSelecionado() {
    // Uses linhaLista. On success the form page shows that person; on failure a general message
    // shows.
    if (!cdsLista.aberta() || !cdsLista.vaiPara(linhaLista)) return;
    try {
        abrePessoa(cdsLista[QStringLiteral("EMPRESA")].valor(), cdsLista[QStringLiteral("CODIGO")].valor());
        mostraEmpresa(texto(QStringLiteral("EMPRESA")));
        pagina = PaginaCadastro;
    } catch (const Erro&) {
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), Icone::Erro);
    }
}

void ControladorResponsavel::Navega(Movimento m) {
    // moving away would drop the edit
    if (edicao) return;
    try {
        if (!cdsLista.aberta()) abreLista();
        // Opens the list if needed; with no persons, nothing happens.
        if (cdsLista.vazia()) return;
        // the code alone is looked for, whatever the entity
        const QString codigo = texto(QStringLiteral("CODIGO"));
        // The current person is found by CODIGO alone, so a person of another entity with that
        // code can match. If none is found, the cursor starts at the first row, and a move past
        // the end lands on the last row.
        if (!cdsLista.localiza({QStringLiteral("CODIGO")}, {codigo})) cdsLista.primeiro();
        switch (m) {
            case Movimento::Primeiro: cdsLista.primeiro(); break;
            case Movimento::Anterior: cdsLista.anterior(); break;
            case Movimento::Proximo: cdsLista.proximo(); break;
            case Movimento::Ultimo: cdsLista.ultimo(); break;
        }
        if (cdsLista.fim()) cdsLista.ultimo();
        mostraDaLista(cdsLista.posicao());
    } catch (const Erro&) {
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), Icone::Erro);
    }
}

bool ControladorResponsavel::mostraDaLista(int posicao) {
    try {
        // A position out of range returns false and leaves the form as it is.
        if (!cdsLista.vaiPara(posicao)) return false;
        linhaLista = posicao;
        abrePessoa(cdsLista[QStringLiteral("EMPRESA")].valor(), cdsLista[QStringLiteral("CODIGO")].valor());
        mostraEmpresa(texto(QStringLiteral("EMPRESA")));
        // Showing a person always leaves edit mode.
        modoConsulta();
        return true;
    } catch (const Erro&) {
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), Icone::Erro);
        return false;
    }
}

// ------------------------------------------------------------ entity box, CPF

void ControladorResponsavel::LocEmpresaClick() {
    // pesquisaEmpresa is a callback set from outside. Without it, or when the search gives
    // nothing, nothing changes.
    if (!pesquisaEmpresa) return;
    const auto escolha = pesquisaEmpresa();
    if (!escolha) return;
    // Written straight into m_valores, bypassing defineTexto's edit check and leaving m_alterado
    // alone.
    m_valores.insert(QStringLiteral("EMPRESA"), escolha->first);
    nomeEmpresa = escolha->second;
}

void ControladorResponsavel::SaiEmpresa() {
    const QString empresa = texto(QStringLiteral("EMPRESA"));
    if (EstaVazio(empresa)) return;
    try {
        mostraEmpresa(empresa);
    } catch (const Erro&) {
        nomeEmpresa.clear();
    }
    // An entity code with no name found opens the search.
    if (nomeEmpresa.isEmpty()) LocEmpresaClick();
}

void ControladorResponsavel::SaiCpf() {
    const QString cpf = texto(QStringLiteral("CPF"));
    // The CPF is stored masked; confereAntesDeGravar strips it back to digits.
    if (!EstaVazio(cpf)) m_valores.insert(QStringLiteral("CPF"), MascaraCpfCnpj(cpf));
}

// ------------------------------------------------------------ initial fill

bool ControladorResponsavel::CarregaResponsaveisIniciais() {
    try {
        // Runs only while RESPONSAVEIS has no rows. Any existing person skips the seeding, which
        // counts as success.
        Tabela existentes(QStringLiteral("Responsaveis"));
        m_dm.Abre(existentes, QStringLiteral("Select * From Responsaveis  "));
        if (!existentes.vazia()) return true;
        Tabela empresas(QStringLiteral("TabEmpresa"));
        m_dm.Abre(empresas, QStringLiteral("Select * From TabEmpresa  "));
        // all persons or none: a half-made table would never be filled again
        cadastro::EmTransacao(m_dm, [&] {
            // Every entity row is crossed with the six groups, and a group whose NOME_ column is
            // empty adds no person.
            for (empresas.primeiro(); !empresas.fim(); empresas.proximo()) {
                for (const Grupo& g : kGrupos) {
                    const QString s = QLatin1Char('_') + QString::fromLatin1(g.sufixo);
                    const QString nome = textoDe(empresas, QStringLiteral("NOME") + s);
                    if (EstaVazio(nome)) continue;
                    const QString endereco = textoDe(empresas, QStringLiteral("END") + s);
                    // The phone digits split into DDD and number: digits "3133334444" give "31"
                    // and "33334444".
                    const QString fone = SoNumeros(textoDe(empresas, QStringLiteral("FONE") + s));
                    // Only the accountant group carries CRC_CONT and UF_CRC_CONT; the other groups
                    // get NULL.
                    const bool contador = QString::fromLatin1(g.sufixo) == QLatin1String("CONT");
                    // the next code is read inside the transaction, so it counts the persons just added
                    const QVariant codigo = proximoCodigo();
                    // MATRICULA, COMPLEMENTO and ATIVO are always NULL. NUMERO comes from the
                    // address's digits through Direita with 4, and empty texts become NULL through
                    // textoOuNulo.
                    m_dm.Executa(
                        QStringLiteral(
                            "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, TIPO_RELAT, RG, ORGAO_EXP, "
                            "CPF, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, DDDFONE, FONE, FILIACAO, "
                            "DATA_INICIO, DATA_FIM, EMAIL, CRC, UF_CRC, ATIVO) "
                            "VALUES (?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
                        {valor(empresas, QStringLiteral("EMPRESA")), codigo, nome, textoOuNulo(textoDe(empresas, QString::fromLatin1(g.cargo))),
                         QString::fromUtf8(g.tipo), textoOuNulo(textoDe(empresas, QStringLiteral("RG") + s)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("RG_EMISSOR") + s)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("CPF") + s)), textoOuNulo(endereco),
                         textoOuNulo(Direita(SoNumeros(endereco), 4)), textoOuNulo(textoDe(empresas, QStringLiteral("BAIRRO") + s)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("CIDADE") + s)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("UF") + s)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("CEP") + s)), textoOuNulo(fone.left(2)),
                         textoOuNulo(fone.mid(2, 10)), textoOuNulo(textoDe(empresas, QStringLiteral("FILIACAO") + s)),
                         valor(empresas, QString::fromLatin1(g.inicio)), valor(empresas, QString::fromLatin1(g.fim)),
                         textoOuNulo(textoDe(empresas, QStringLiteral("EMAIL") + s)),
                         contador ? textoOuNulo(textoDe(empresas, QStringLiteral("CRC_CONT"))) : QVariant(),
                         contador ? textoOuNulo(textoDe(empresas, QStringLiteral("UF_CRC_CONT"))) : QVariant()});
                }
            }
        });
    } catch (const ErroBanco& e) {
        // A database failure rolls back the whole seeding and returns false.
        cadastro::MostraErroBanco(m_dm, e.texto());
        return false;
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return false;
    }
    return true;
}
