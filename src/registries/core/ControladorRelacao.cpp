/*
 * Relates rows of the suite to headings of a court catalogue through their COD_TCE column.
 * FormShow loads the rows into dados. DefineCodTce, TeclaDelete, Importa and Automatico only
 * record new values in m_pendentes, keyed by absolute row, and codTce shows those values ahead of
 * the stored ones. BtnConfirmaClick writes every pending value in one transaction and only then
 * copies them into dados. The two subclasses supply the load and update statements, the row key,
 * the description and the automatic choice, while CatalogoTCE reads the catalogue packet and keeps
 * its rows sorted by CODIGO for the searches.
 */
#include "registries/core/ControladorRelacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/core/Cadastro.h"

namespace {

// Column of dados that holds a row's court heading; pending values and length checks are named by
// it.
const QString kCodTce = QStringLiteral("COD_TCE");

QString digitos(const QString& texto) { return SoNumeros(texto); }

// Wraps a path in double quotes, with the platform's separators, for messages.
QString aspas(const QString& arquivo) { return QStringLiteral("\"") + QDir::toNativeSeparators(arquivo) + QStringLiteral("\""); }

// A data packet read whole before anything changes; the message names the file.
void carregaPacote(Tabela& t, const QString& arquivo, const QStringList& campos) {
    // Any failure of carregaXml is rethrown as ErroArquivo carrying its text, so callers catch one
    // kind. Each required field is then checked, and the first one missing is named.
    try {
        t.carregaXml(arquivo);
    } catch (const Erro& e) {
        throw ErroArquivo(QStringLiteral("O arquivo ") + aspas(arquivo) + QStringLiteral(" não pôde ser lido: ") + e.texto());
    }
    for (const QString& c : campos)
        if (!t.temCampo(c))
            throw ErroArquivo(QStringLiteral("O arquivo ") + aspas(arquivo) + QStringLiteral(" não tem o campo ") + c +
                              QStringLiteral("."));
}

}  // namespace

// ------------------------------------------------------------ catalogue

void CatalogoTCE::carrega(const QString& arquivo) {
    // A missing file is reported before anything is read, so the catalogue keeps whatever it held.
    if (!QFileInfo::exists(arquivo))
        throw ErroArquivo(QStringLiteral("O arquivo ") + aspas(arquivo) + QStringLiteral(" não foi encontrado."));
    carregaPacote(tabela, arquivo, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")});
    // m_ordem is rebuilt only after the packet loaded and has every field. It holds absolute rows,
    // so the sort never moves tabela itself.
    m_ordem.clear();
    for (int i = 0; i < tabela.totalLinhas(); ++i) m_ordem.append(i);
    const int c = tabela.indiceCampo(QStringLiteral("CODIGO"));
    // stable_sort keeps codes that differ only in case in their file order.
    std::stable_sort(m_ordem.begin(), m_ordem.end(), [&](int a, int b) {
        return tabela.linha(a)[c].texto().compare(tabela.linha(b)[c].texto(), Qt::CaseInsensitive) < 0;
    });
}

// Values are trimmed, so padding in the packet never affects comparisons or the digits that end up
// stored.
QString CatalogoTCE::codigo(int linha) const { return tabela.linha(linha)[QStringLiteral("CODIGO")].texto().trimmed(); }
QString CatalogoTCE::descricao(int linha) const { return tabela.linha(linha)[QStringLiteral("DESCRICAO")].texto().trimmed(); }
QString CatalogoTCE::tipo(int linha) const { return tabela.linha(linha)[QStringLiteral("TIPO")].texto().trimmed(); }
// A heading counts as synthetic only when TIPO is exactly "Sintética" after trimming; any other
// text, empty included, is not.
bool CatalogoTCE::sintetica(int linha) const { return tipo(linha) == QStringLiteral("Sintética"); }

QVector<int> CatalogoTCE::pesquisa(const QString& texto) const {
    // Blank text returns the whole order. Otherwise both code and description are tried, case
    // ignored.
    if (EstaVazio(texto)) return m_ordem;
    QVector<int> r;
    for (int l : m_ordem)
        if (codigo(l).contains(texto, Qt::CaseInsensitive) || descricao(l).contains(texto, Qt::CaseInsensitive)) r.append(l);
    return r;
}

// An empty prefix matches every row, and an empty tipoLinha disables the type filter. The
// automatic choices take a result only when exactly one row is returned.
QVector<int> CatalogoTCE::comecaCom(const QString& prefixo, const QString& tipoLinha) const {
    QVector<int> r;
    for (int l : m_ordem)
        if (codigo(l).startsWith(prefixo, Qt::CaseInsensitive) && (tipoLinha.isEmpty() || tipo(l) == tipoLinha)) r.append(l);
    return r;
}

// ------------------------------------------------------------ shared rules

ControladorRelacao::ControladorRelacao(DM& dm, Mensageiro& mensagens, DefinicaoRelacao definicao)
    : m_dm(dm), m_mensagens(mensagens), m_def(std::move(definicao)) {}
ControladorRelacao::~ControladorRelacao() = default;

// Pending edits are dropped before reloading, because their keys are row numbers of the old
// result. carregaExtras runs after dados is open.
void ControladorRelacao::FormShow() {
    m_pendentes.clear();
    cadastro::Reabre(m_dm, dados, sqlCarga());
    carregaExtras();
}

QString ControladorRelacao::texto(int linha, const QString& campo) const {
    // Empty for a negative row or a field dados lacks, so callers need no checks of their own.
    return linha < 0 || !dados.temCampo(campo) ? QString() : dados.linha(linha)[campo].texto().trimmed();
}

// Moves dados to the visible position only to learn its absolute row, then returns to the earlier
// position when there was one; an unreachable position gives an empty string. A pending value,
// even an empty one, hides the stored COD_TCE.
QString ControladorRelacao::codTce(int posicao) const {
    Tabela& t = const_cast<Tabela&>(dados);
    const int antes = t.posicao();
    if (!t.vaiPara(posicao)) return {};
    const int linha = t.linhaAtual();
    if (antes >= 0) t.vaiPara(antes);
    if (auto it = m_pendentes.constFind(linha); it != m_pendentes.cend()) return *it;
    return texto(linha, kCodTce);
}

void ControladorRelacao::pendente(int linha, const QString& valor) {
    if (linha < 0) return;
    // Setting a row back to its stored (trimmed) value removes its entry, so pendentes() counts
    // only real changes; any other value, empty included, replaces the entry. Example: stored
    // "1112", then "1113", then "1112" again leaves no entry for that row.
    if (valor == texto(linha, kCodTce)) m_pendentes.remove(linha);
    else m_pendentes.insert(linha, valor);
}

void ControladorRelacao::DefineCodTce(int posicao, const QString& codigoCatalogo) {
    if (!dados.vaiPara(posicao)) return;
    // Only the digits of the catalogue code are kept, which is the form COD_TCE holds and the
    // relation file carries.
    pendente(dados.linhaAtual(), digitos(codigoCatalogo));
}

void ControladorRelacao::TeclaDelete(int posicao) {
    // Nothing happens when the row shows no heading. Otherwise an empty value is recorded, and
    // pendente drops it at once if the stored value is already empty.
    if (EstaVazio(codTce(posicao)) || !dados.vaiPara(posicao)) return;
    pendente(dados.linhaAtual(), QString());
}

bool ControladorRelacao::BtnConfirmaClick() {
    // a heading longer than the column (from a relationship file) is named before anything is written
    QList<cadastro::ValorCampo> valores;
    // Each pending value is checked against the column width before the transaction starts. For
    // the revenue window, a long value at ficha 12 is named as "Receita TCE-MG" da ficha 12.
    for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it)
        valores.append({kCodTce, legendaCodTce(it.key()), *it});
    if (const auto longo = cadastro::PrimeiroLongo(dados, valores)) {
        cadastro::MostraValorLongo(m_mensagens, *longo);
        return false;
    }
    // With nothing pending, no statement runs, yet the success message still shows.
    if (!m_pendentes.isEmpty()) {
        try {
            cadastro::EmTransacao(m_dm, [this] {
                for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it) {
                    // An empty value is bound as NULL, and the key values follow in the order
                    // sqlGrava expects. An update that touches anything other than one row throws,
                    // which rolls back every row already updated.
                    const int n = m_dm.Executa(sqlGrava(), QVariantList{it->isEmpty() ? QVariant() : QVariant(*it)} + chave(it.key()));
                    if (n != 1) throw ErroBanco(QStringLiteral("Registro não encontrado: ") + descricaoLinha(it.key()));
                }
            });
        } catch (const Erro& e) {
            // all rows or none; the relation stays pending for another try
            if (dynamic_cast<const ErroBanco*>(&e)) cadastro::MostraErroBanco(m_dm, e.texto());
            else m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
            // The specific error shows first, then this general one. m_pendentes is untouched, so
            // the user can confirm again.
            m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), Icone::Erro);
            return false;
        }
        // dados is updated only after the commit, so it never shows values the database rejected;
        // empty values become null, as in the update.
        for (auto it = m_pendentes.cbegin(); it != m_pendentes.cend(); ++it)
            dados.defineValor(it.key(), kCodTce, it->isEmpty() ? QVariant() : QVariant(*it));
        m_pendentes.clear();
    }
    m_mensagens.mostra(QString(), QStringLiteral("Salvo com sucesso!"), Icone::Informacao);
    return true;
}

bool ControladorRelacao::Exporta(const QString& arquivo) {
    // The folder must exist; the file itself is replaced if present.
    if (!QFileInfo(arquivo).absoluteDir().exists()) return false;
    Tabela pacote(QStringLiteral("CdsArquivo"));
    pacote.defineCampos(camposExporta());
    const int antes = dados.posicao();
    // The loop walks visible positions. codTce moves dados but returns to the same position, so
    // the walk is not disturbed. Rows with no shown heading, pending or stored, are left out.
    for (dados.primeiro(); !dados.fim(); dados.proximo()) {
        const int linha = dados.linhaAtual();
        if (EstaVazio(codTce(dados.posicao()))) continue;
        QVariantList v = valoresExporta(linha);
        // The first slot, left empty by valoresExporta, gets the digits of the shown heading, so
        // pending values are exported too.
        v[0] = digitos(codTce(dados.posicao()));
        pacote.acrescenta(v);
    }
    pacote.abre();
    try {
        // An existing file is removed before salvaXml writes the packet.
        if (QFile::exists(arquivo)) QFile::remove(arquivo);
        pacote.salvaXml(arquivo);
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return false;
    }
    // After a save the cursor goes to the first row, not back to the earlier position.
    if (antes >= 0) dados.primeiro();
    m_mensagens.mostra(QString(), QStringLiteral("Arquivo: ") + aspas(arquivo) + QStringLiteral(" foi Salvo com Sucesso!"),
                       Icone::Informacao);
    return true;
}

bool ControladorRelacao::Importa(const QString& arquivo) {
    // A missing file returns false without a message.
    if (!QFileInfo::exists(arquivo)) return false;
    Tabela pacote(QStringLiteral("CdsArquivo"));
    try {
        carregaPacote(pacote, arquivo, camposImporta());
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return false;
    }
    // With no rows on either side, the call succeeds silently.
    if (dados.vazia() || pacote.totalLinhas() == 0) return true;
    for (pacote.primeiro(); !pacote.fim(); pacote.proximo())
        for (int linha : alvosImporta(pacote)) pendente(linha, digitos(pacote[QStringLiteral("CODIGO_TCE")].texto()));
    m_mensagens.mostra(QString(), QStringLiteral("Operação Concluída com Sucesso!"), Icone::Informacao);
    dados.primeiro();
    return true;
}

bool ControladorRelacao::Automatico(const QString& arquivoCatalogo) {
    CatalogoTCE catalogo;
    try {
        catalogo.carrega(arquivoCatalogo);
    } catch (const Erro& e) {
        m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return false;
    }
    bool faltou = false;
    // Only positions with no heading shown are filled. A row for which the subclass rule finds no
    // single heading is left as it is and reported in the warning.
    for (int pos = 0; pos < dados.contaRegistros(); ++pos) {
        if (!EstaVazio(codTce(pos))) continue;
        dados.vaiPara(pos);
        const int linha = dados.linhaAtual();
        const int escolhida = escolheAutomatico(catalogo, linha);
        if (escolhida < 0) faltou = true;
        else pendente(linha, digitos(catalogo.codigo(escolhida)));
    }
    dados.primeiro();
    if (faltou)
        m_mensagens.mostra(QStringLiteral("Atenção"),
                           QStringLiteral("Finalizado. \rPorem nem todas as Contas foram parametrizadas por conter vários "
                                          "registros a definir.\rLocalize-as e defina manualmente!"),
                           Icone::Aviso);
    else
        m_mensagens.mostra(QString(), QStringLiteral("Todas as Contas foram Parametrizadas com Sucesso!"), Icone::Informacao);
    return true;
}

// Resolved by LocalizaArquivo from the path RetornaCaminho gives for "TD" and the definition's
// catalogue name.
QString ControladorRelacao::ArquivoCatalogo() const { return LocalizaArquivo(RetornaCaminho(QStringLiteral("TD")), m_def.catalogo); }

QString ControladorRelacao::TextoPesquisa(int posicao) const {
    Tabela& t = const_cast<Tabela&>(dados);
    if (!t.vaiPara(posicao)) return {};
    // The first inicioPesquisa characters of the code column: 7 of CODRE for revenue, 9 of CATEC
    // for expense.
    return texto(t.linhaAtual(), m_def.campoCodigo).left(m_def.inicioPesquisa);
}

bool ControladorRelacao::Escolhe(int posicao, const CatalogoTCE& catalogo, int linhaCatalogo) {
    // A refused heading leaves the row unchanged; aceita shows its own message.
    if (!aceita(catalogo, linhaCatalogo)) return false;
    DefineCodTce(posicao, catalogo.codigo(linhaCatalogo));
    return true;
}

// For example "ficha 12" for revenue; used when an update finds no row.
QString ControladorRelacao::descricaoLinha(int linha) const { return m_def.nomeLinha + QLatin1Char(' ') + texto(linha, m_def.campoLinha); }

QString ControladorRelacao::legendaCodTce(int linha) const {
    return QStringLiteral("\"") + m_def.tituloCodTce + QStringLiteral("\" ") + m_def.daLinha + QLatin1Char(' ') +
           texto(linha, m_def.campoLinha);
}

// The relation file: the court's code, the suite's code and description,
// and the key that tells rows of one code apart, when there is one.
QList<DefCampo> ControladorRelacao::camposExporta() const {
    // Widths are 30, 30 and 150, plus 10 for the key column. The revenue window adds FICHA; the
    // expense window has no key.
    QList<DefCampo> campos = {{QStringLiteral("CODIGO_TCE"), TipoCampo::Texto, 30},
                              {QStringLiteral("CODIGO_TAVO"), TipoCampo::Texto, 30},
                              {QStringLiteral("DESCRICAO"), TipoCampo::Texto, 150}};
    if (!m_def.campoChave.isEmpty()) campos.append({m_def.campoChave, TipoCampo::Texto, 10});
    return campos;
}

QVariantList ControladorRelacao::valoresExporta(int linha) const {
    // The empty first value is the court code, which Exporta fills in.
    QVariantList valores = {QString(), texto(linha, m_def.campoCodigo), descricao(linha)};
    if (!m_def.campoChave.isEmpty()) valores.append(texto(linha, m_def.campoChave));
    return valores;
}

// Only these fields are required on import; DESCRICAO is written but never read back.
QStringList ControladorRelacao::camposImporta() const {
    QStringList campos = {QStringLiteral("CODIGO_TCE"), QStringLiteral("CODIGO_TAVO")};
    if (!m_def.campoChave.isEmpty()) campos.append(m_def.campoChave);
    return campos;
}

QVector<int> ControladorRelacao::alvosImporta(const Tabela& arquivo) const {
    const QString codigo = arquivo[QStringLiteral("CODIGO_TAVO")].texto().trimmed();
    const QString chave = m_def.campoChave.isEmpty() ? QString() : arquivo[m_def.campoChave].texto().trimmed();
    for (int i = 0; i < dados.totalLinhas(); ++i)
        if (texto(i, m_def.campoCodigo) == codigo && (m_def.campoChave.isEmpty() || texto(i, m_def.campoChave) == chave)) return {i};
    return {};
}

// ------------------------------------------------------------ revenue

ControladorConfigRec::ControladorConfigRec(DM& dm, Mensageiro& mensagens)
    : ControladorRelacao(dm, mensagens,
                         {QStringLiteral("MG_Receita.xml"), QStringLiteral("CODRE"), 7, QStringLiteral("FICHA"),
                          QStringLiteral("ficha"), QStringLiteral("da ficha"), QStringLiteral("Receita TCE-MG"),
                          QStringLiteral("FICHA")}) {}

QString ControladorConfigRec::sqlCarga() const {
    // Only rows with extra = 'N' are loaded, ordered by the second column, codre.
    return QStringLiteral("SELECT A.ficha, A.codre, a.cod_tce\r\nFROM RECDIS A\r\nWHERE\r\nA.extra = 'N' \r\norder by 2");
}

void ControladorConfigRec::carregaExtras() {
    Tabela t;
    m_dm.Abre(t, QStringLiteral("select nomre, codre from rectab"));
    m_nomes.clear();
    // Holds a name per CODRE from RECTAB, and a repeated CODRE keeps the last name read. descricao
    // and nome read this map, so it is refilled on every load.
    for (; !t.fim(); t.proximo()) m_nomes.insert(t[QStringLiteral("codre")].texto().trimmed(), t[QStringLiteral("nomre")].texto().trimmed());
}

// The placeholder order, COD_TCE then FICHA, matches what BtnConfirmaClick binds with chave.
QString ControladorConfigRec::sqlGrava() const { return QStringLiteral("UPDATE RECDIS SET COD_TCE = ? WHERE FICHA = ?"); }

QVariantList ControladorConfigRec::chave(int linha) const { return {dados.linha(linha)[QStringLiteral("FICHA")].valor()}; }

QString ControladorConfigRec::descricao(int linha) const { return m_nomes.value(texto(linha, QStringLiteral("CODRE"))); }

QString ControladorConfigRec::nome(int posicao) const {
    Tabela& t = const_cast<Tabela&>(dados);
    const int antes = t.posicao();
    if (!t.vaiPara(posicao)) return {};
    const QString n = descricao(t.linhaAtual());
    // As in codTce, the earlier position is restored only when there was one.
    if (antes >= 0) t.vaiPara(antes);
    return n;
}

bool ControladorConfigRec::aceita(const CatalogoTCE& catalogo, int linhaCatalogo) const {
    // Any type other than exactly synthetic is accepted.
    if (!catalogo.sintetica(linhaCatalogo)) return true;
    m_mensagens.mostra(QStringLiteral("ATENÇÃO"),
                       QStringLiteral("A Conta de Receita ") + catalogo.tipo(linhaCatalogo) +
                           QStringLiteral(" é uma conta sintética e não pode ser utilizada."),
                       Icone::Aviso);
    return false;
}

int ControladorConfigRec::escolheAutomatico(const CatalogoTCE& catalogo, int linha) const {
    // Takes the first 10 characters of CODRE and searches analytic headings only. A heading is
    // chosen only when exactly one matches; otherwise -1 leaves the row for a manual choice.
    const QVector<int> achadas = catalogo.comecaCom(texto(linha, QStringLiteral("CODRE")).left(10), QStringLiteral("Analítica"));
    return achadas.size() == 1 ? achadas.first() : -1;
}

// ------------------------------------------------------------ expense

ControladorConfigDes::ControladorConfigDes(DM& dm, Mensageiro& mensagens)
    : ControladorRelacao(dm, mensagens,
                         {QStringLiteral("MG_Catec.xml"), QStringLiteral("CATEC"), 9, QStringLiteral("CATEC"),
                          QStringLiteral("elemento"), QStringLiteral("do elemento"), QStringLiteral("Cod. da Despesa TCE-MG"),
                          QString()}) {}

QString ControladorConfigDes::sqlCarga() const {
    // One row per element that desdis uses, joined on the four classification columns; every
    // column of tabcatec comes along.
    return QStringLiteral(
        "select distinct tc.* from  tabcatec tc\r\ninner join desdis dd on (tc.categoria=dd.categoria and "
        "tc.grupo=dd.GRUPO and tc.MODALIDADE=dd.MODALIDADE and tc.ELEMENTO=dd.ELEMENTO)");
}

QString ControladorConfigDes::sqlGrava() const {
    return QStringLiteral(
        "UPDATE TABCATEC SET COD_TCE = ? WHERE CATEGORIA = ? AND GRUPO = ? AND MODALIDADE = ? AND ELEMENTO = ? AND DESDOBRO = ?");
}

QVariantList ControladorConfigDes::chave(int linha) const {
    QVariantList r;
    // Five key columns, in the same order as the placeholders after COD_TCE in sqlGrava.
    for (const char* c : {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO"})
        r << dados.linha(linha)[QString::fromLatin1(c)].valor();
    return r;
}

QString ControladorConfigDes::descricao(int linha) const { return texto(linha, QStringLiteral("NOME")); }

int ControladorConfigDes::escolheAutomatico(const CatalogoTCE& catalogo, int linha) const {
    const QString catec = texto(linha, QStringLiteral("CATEC"));
    // Prefixes are tried in order: the first 9 characters, the full CATEC, then the first 10
    // followed by "99". The first prefix that matches exactly one heading, of any type, wins. If
    // the match is ambiguous or absent at all three, the result is -1.
    for (const QString& prefixo : {catec.left(9), catec, catec.left(10) + QStringLiteral("99")}) {
        const QVector<int> achadas = catalogo.comecaCom(prefixo);
        if (achadas.size() == 1) return achadas.first();
    }
    return -1;
}
