/*
 * Imports the court's expense catalogue (MG_Catec.xml) and four code-table XML files from the "TD"
 * folder into the database. Carrega loads the files and reads TABCATEC into two lookups: catalogue
 * code (CATEC) to composite key, and the set of composite keys. BtnConfirmaClick first calls
 * Carrega again, then reads the codes already in each code table. Inside one transaction it adds
 * missing codes to the code tables and, for each catalogue row, updates or inserts a TABCATEC row.
 * It works on copies of the lookups and, after success, stores the counts and calls Carrega again.
 */
#include "registries/core/ControladorCatecImporta.h"

#include <QDir>
#include <QSet>

#include "foundation/Caminhos.h"
#include "foundation/DM.h"
#include "foundation/Funcoes.h"
#include "registries/core/Cadastro.h"

namespace {

// One code table: its file, the code field (and column) and the table.
struct TabelaCodigo {
    const char* arquivo;
    const char* campo;
    const char* tabela;
    int inicio;   // 0-based position of the code in the catalogue's CODIGO
    // Number of characters taken from the catalogue code. For a code such as "3.3.90.30.01", these
    // positions give "3", "3", "30" and "90" in table order.
    int tamanho;
};
// In the order the import adds them.
const TabelaCodigo kTabelas[] = {
    {"MG_TabCategoria.xml", "Categoria", "TABCATEGORIA", 0, 1},
    {"MG_TabGrupo.xml", "Grupo", "TABGRUPO", 2, 1},
    {"MG_TabElemento.xml", "Elemento", "TABELEMENTO", 7, 2},
    {"MG_TabModalidade.xml", "Modalidade", "TABMODALIDADE", 4, 2},
};

// The parts are joined in the column order CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO.
// Example: "3","3","90","30","01" gives "3|3|90|30|01".
QString chaveDe(const QStringList& partes) { return partes.join(QLatin1Char('|')); }

}  // namespace

ControladorCatecImporta::ControladorCatecImporta(DM& dm, Mensageiro& mensagens)
    : pasta(RetornaCaminho(QStringLiteral("TD"))), m_dm(dm), m_mensagens(mensagens) {}

bool ControladorCatecImporta::Carrega() {
    try {
        catalogo.carrega(LocalizaArquivo(pasta, QStringLiteral("MG_Catec.xml")));
        Tabela* destinos[] = {&m_categorias, &m_grupos, &m_elementos, &m_modalidades};
        // destinos follows the same order as kTabelas (category, group, element, modality), so
        // index i pairs each file with its own field names.
        for (int i = 0; i < 4; ++i) {
            const QString arquivo = LocalizaArquivo(pasta, QString::fromLatin1(kTabelas[i].arquivo));
            try {
                destinos[i]->carregaXml(arquivo);
            } catch (const Erro& e) {
                // A read error is rethrown as ErroArquivo naming the file. The outer catch then
                // shows it and returns false.
                throw ErroArquivo(QStringLiteral("O arquivo \"") + QDir::toNativeSeparators(arquivo) +
                                  QStringLiteral("\" não pôde ser lido: ") + e.texto());
            }
            // Both the code field and Nome must exist, because BtnConfirmaClick looks both up by
            // index and reads them on every row.
            for (const QString& c : {QString::fromLatin1(kTabelas[i].campo), QStringLiteral("Nome")})
                if (!destinos[i]->temCampo(c))
                    throw ErroArquivo(QStringLiteral("O arquivo \"") + QDir::toNativeSeparators(arquivo) +
                                      QStringLiteral("\" não tem o campo ") + c + QStringLiteral("."));
        }
        Tabela atuais;
        m_dm.Abre(atuais, QStringLiteral("select * from TabCatec"));
        // Both lookups are cleared before refilling, so a reload after an import keeps no stale
        // keys.
        m_catecs.clear();
        m_chaves.clear();
        for (; !atuais.fim(); atuais.proximo()) {
            QStringList partes;
            for (const char* c : {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO"})
                partes << atuais[QString::fromLatin1(c)].texto().trimmed();
            const QString chave = chaveDe(partes);
            m_chaves.insert(chave);
            const QString catec = atuais[QStringLiteral("CATEC")].texto().trimmed();
            // Every row's key goes into m_chaves. Only non-empty CATEC values are mapped, and the
            // first row seen for a CATEC wins.
            if (!catec.isEmpty() && !m_catecs.contains(catec)) m_catecs.insert(catec, chave);
        }
    } catch (const Erro& e) {
        if (dynamic_cast<const ErroBanco*>(&e)) cadastro::MostraErroBanco(m_dm, e.texto());
        else m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        return false;
    }
    return true;
}

// True only for catalogue rows whose code was found as CATEC when Carrega last read TABCATEC.
bool ControladorCatecImporta::existe(int linhaCatalogo) const { return m_catecs.contains(catalogo.codigo(linhaCatalogo)); }

QString ControladorCatecImporta::resumo() const {
    return QStringLiteral("Incluídos: %1   Alterados: %2   Códigos incluídos: %3").arg(incluidos).arg(alterados).arg(codigosIncluidos);
}

bool ControladorCatecImporta::BtnConfirmaClick() {
    // Carrega reloads the files and TABCATEC so the lookups match the database now. On failure it
    // has already shown its message.
    if (!Carrega()) return false;
    int novos = 0, mudados = 0, codigos = 0;
    try {
        // codes already in the database, per table
        QSet<QString> existentes[4];
        // Per table: code to Nome, taken from that table's XML file.
        QHash<QString, QString> nomes[4];
        const Tabela* arquivos[] = {&m_categorias, &m_grupos, &m_elementos, &m_modalidades};
        for (int i = 0; i < 4; ++i) {
            Tabela t;
            // Only the code column is read; t.campo(0) is that column.
            m_dm.Abre(t, QStringLiteral("select %1 from %2").arg(QString::fromLatin1(kTabelas[i].campo), QString::fromLatin1(kTabelas[i].tabela)));
            for (; !t.fim(); t.proximo()) existentes[i].insert(t.campo(0).texto().trimmed());
            const Tabela& a = *arquivos[i];
            const int cc = a.indiceCampo(QString::fromLatin1(kTabelas[i].campo));
            const int cn = a.indiceCampo(QStringLiteral("Nome"));
            for (int l = 0; l < a.totalLinhas(); ++l) nomes[i].insert(a.linha(l)[cc].texto().trimmed(), a.linha(l)[cn].texto().trimmed());
        }
        // The rows imported are the ones pesquisa returns for an empty text.
        const QVector<int> linhas = catalogo.pesquisa(QString());
        // Copies are updated while rows are written, so a later catalogue row sees earlier
        // changes, while the members stay as Carrega left them if the transaction rolls back.
        QSet<QString> chaves = m_chaves;
        QHash<QString, QString> catecs = m_catecs;
        cadastro::EmTransacao(m_dm, [&] {
            int feitas = 0;
            for (int linha : linhas) {
                const QString codigo = catalogo.codigo(linha);
                for (int i = 0; i < 4; ++i) {
                    const QString parte = codigo.mid(kTabelas[i].inicio, kTabelas[i].tamanho);
                    // A code is inserted only when the database lacks it and the file names it.
                    // Codes missing from the file are skipped without a message. The insert is
                    // recorded in existentes, so later rows sharing that code do not insert it
                    // again.
                    if (existentes[i].contains(parte) || !nomes[i].contains(parte)) continue;
                    m_dm.Executa(QStringLiteral("INSERT INTO %1 (%2, NOME) VALUES (?, ?)")
                                     .arg(QString::fromLatin1(kTabelas[i].tabela), QString::fromLatin1(kTabelas[i].campo)),
                                 {parte, nomes[i].value(parte).left(60)});
                    existentes[i].insert(parte);
                    ++codigos;
                }
                // Same positions as kTabelas, plus the DESDOBRO at position 10 with length 2.
                const QStringList partes = {codigo.mid(0, 1), codigo.mid(2, 1), codigo.mid(4, 2), codigo.mid(7, 2), codigo.mid(10, 2)};
                // the column holds 60 characters; the court's texts may be longer
                const QString nome = catalogo.descricao(linha).left(60);
                // COD_TCE is the code with only its digits. Example: "3.3.90.30.01" gives
                // "33903001".
                const QString codTce = SoNumeros(codigo);
                // the row of that code, or else the row of that key: a row added
                // before without its code must not be added twice
                QString chave = catecs.value(codigo);
                // The fallback key is built from the catalogue code's own parts, so it matches
                // only a TABCATEC row with those exact five values.
                if (chave.isEmpty() && chaves.contains(chaveDe(partes))) chave = chaveDe(partes);
                if (!chave.isEmpty()) {
                    const QStringList k = chave.split(QLatin1Char('|'));
                    // The row is found by its old key. Only DESDOBRO among the key columns is
                    // changed, so a row matched through CATEC keeps its other four parts even if
                    // the catalogue code differs in them.
                    m_dm.Executa(QStringLiteral("UPDATE TABCATEC SET DESDOBRO = ?, NOME = ?, COD_TCE = ?, CATEC = ? WHERE CATEGORIA = ? "
                                                "AND GRUPO = ? AND MODALIDADE = ? AND ELEMENTO = ? AND DESDOBRO = ?"),
                                 {partes[4], nome, codTce, codigo, k[0], k[1], k[2], k[3], k[4]});
                    // The key sets are moved to the new DESDOBRO. Example: "3|3|90|30|00" becomes
                    // "3|3|90|30|01", so a later catalogue row with that code or key updates this
                    // row instead of adding one.
                    chaves.remove(chave);
                    QStringList nova = k;
                    nova[4] = partes[4];
                    chaves.insert(chaveDe(nova));
                    catecs.insert(codigo, chaveDe(nova));
                    ++mudados;
                } else {
                    m_dm.Executa(QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, "
                                                "COD_TCE, CATEC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {partes[0], partes[1], partes[2], partes[3], partes[4], nome, codTce, codigo});
                    // New rows are recorded in both lookups, so a repeated code further down the
                    // catalogue becomes an update.
                    chaves.insert(chaveDe(partes));
                    catecs.insert(codigo, chaveDe(partes));
                    ++novos;
                }
                // Reported after each catalogue row, with the count of rows done against the
                // total.
                if (progresso) progresso(++feitas, int(linhas.size()));
            }
        });
    } catch (const Erro& e) {
        if (dynamic_cast<const ErroBanco*>(&e)) cadastro::MostraErroBanco(m_dm, e.texto());
        else m_mensagens.mostra(QStringLiteral("Erro"), e.texto(), Icone::Erro);
        // A general failure message follows the specific one. Nothing is committed, and the
        // counters keep their previous values.
        m_mensagens.mostra(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), Icone::Erro);
        if (progresso) progresso(0, 0);
        return false;
    }
    // The counters are stored only after the transaction has committed.
    incluidos = novos;
    alterados = mudados;
    codigosIncluidos = codigos;
    fecharHabilitado = true;
    m_mensagens.mostra(QString(), QStringLiteral("Salvo com sucesso!"), Icone::Informacao);
    // Reloads so that existe also marks the rows just added; the result of Carrega is not checked
    // here.
    Carrega();
    if (progresso) progresso(0, 0);
    return true;
}
