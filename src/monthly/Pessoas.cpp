// Persons (PESSOA), the organ with its responsible persons (ORGAO) and the
// consortia (CONSOR) of the monthly remittance.
#include <QHash>
#include <QVector>
#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "engine/Gerador.h"
#include "engine/Identificacao.h"
#include "foundation/Funcoes.h"
#include "monthly/Mensal.h"

namespace {

const Registro kPessoa = {{"tipoRegistro", "TF", 2},  {"tipoDocumento", "TF", 1}, {"nroDocumento", "TF", 14},
                          {"nome", "ST", 120},        {"tipoCadastro", "TF", 1},  {"justificativaAlteracao", "ST", 1}};

// The organ's lines are a plain join (juntaLinha): these name their fields.
const Registro kOrgao10 = {
    {"tipoRegistro", "SF", 2}, {"codOrgao", "SF", 2}, {"tipoOrgao", "SF", 2}, {"cnpjOrgao", "SF", 14}};
const Registro kOrgao11 = {{"tipoRegistro", "SF", 2},       {"tipoResponsavel", "SF", 2}, {"carteiraIdent", "SF", 10},
                           {"orgEmissorCi", "SF", 10},      {"cpf", "SF", 11},            {"crcContador", "SF", 11},
                           {"ufCrcContador", "SF", 2},      {"cargoOrdenadorDespesa", "SF", 50},
                           {"dtInicio", "SF", 8},           {"dtFinal", "SF", 8},         {"email", "SF", 50}};

const DeclaraLayout kLayoutPESSOA(TipoGeracao::Mensal, "PESSOA", {{"10", &kPessoa, FormaLinha::DoArquivo, "nroDocumento"}});
const DeclaraLayout kLayoutORGAO(TipoGeracao::Mensal, "ORGAO", {{"10", &kOrgao10}, {"11", &kOrgao11}}, true);
const DeclaraLayout kLayoutCONSOR(TipoGeracao::Mensal, "CONSOR", {});

// Responsible persons: all of them as new registrations in January, and in
// the other months those altered in that month. Creditors: every one
// registered up to the end of the month as new, and those altered within
// the month (and registered before it) as alterations. Each row says which
// registry it comes from (R responsible, F creditor) and the creditor's code,
// so that one document listed by several registrations becomes one line.
QString sqlPessoas(const QString& d1, const QString& d2) {
    const QString papeis = QStringLiteral(" Tipo_Relat IN ('GESTOR','CONTADOR','CONTROLE INTERNO','ORDENADOR') ");
    return QStringLiteral(
               "WITH RECURSIVE TabPessoa AS (   SELECT DISTINCT '1' AS TipoCadastro, '1' AS TipoDocumento, cpf AS "
               "NroDocumento   FROM Responsaveis   WHERE") +
           papeis +
           QStringLiteral(
               "AND Empresa = ? AND '01' = ?   UNION   SELECT DISTINCT '2' AS TipoCadastro, '1' AS TipoDocumento, cpf "
               "AS NroDocumento   FROM Responsaveis   WHERE") +
           papeis +
           QStringLiteral(
               "AND EMPRESA = ? AND extract(month from data_altera) = ?     AND responsaveis.cpf NOT IN (SELECT r.cpf "
               "FROM Responsaveis r WHERE r.Tipo_Relat IN ('GESTOR','CONTADOR','CONTROLE INTERNO','ORDENADOR') AND "
               "r.Empresa = ? AND '01' = ?) ) "
               "SELECT DISTINCT TipoCadastro, TipoDocumento, NroDocumento,   (SELECT FIRST 1 R.Nome FROM Responsaveis "
               "R WHERE R.CPF = TabPessoa.NroDocumento ORDER BY R.EMPRESA, R.CODIGO) AS Nome,   'R' AS Origem,   "
               "CAST(NULL AS INTEGER) AS Codigo FROM TabPessoa "
               "UNION "
               "SELECT '1' AS TipoCadastro,   CASE WHEN DF.CodTip = '02' THEN '1' ELSE '2' END AS TipoDocumento,   "
               "DF.Insmf AS NroDocumento,   DF.Nome AS Nome,   'F' AS Origem,   DF.CODIF AS Codigo "
               "FROM DESFOR AS DF WHERE DF.CodTip IN ('01','02')   AND (DF.Dt_Inserir IS NULL OR DF.Dt_Inserir <= '") +
           d2 +
           QStringLiteral(
               "') "
               "UNION "
               "SELECT '2' AS TipoCadastro,   CASE WHEN DF.CodTip = '02' THEN '1' ELSE '2' END AS TipoDocumento,   "
               "DF.Insmf AS NroDocumento,   DF.Nome AS Nome,   'F' AS Origem,   DF.CODIF AS Codigo "
               "FROM DESFOR AS DF WHERE DF.CodTip IN ('01','02')   AND DF.Dt_Alterar BETWEEN '") +
           d1 + QStringLiteral("' AND '") + d2 + QStringLiteral("'   AND DF.Dt_Inserir NOT BETWEEN '") + d1 +
           QStringLiteral("' AND '") + d2 + QStringLiteral("' ORDER BY 3,2,1,4,6 ");
}

const QString kFornecedores = QStringLiteral("MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES");
const QString kResponsaveis = QStringLiteral("CONFIGURAÇÕES - RESPONSÁVEIS");

// One line per document: an alteration when any of its registrations was
// altered in the month (a creditor registered in the month never comes as
// one), under the name of its creditor registration of lowest code, as the
// commitments, settlements and invoices name the creditor, else of its
// responsible person. Different names for the document are reported so that
// the registries are made to agree; the line goes all the same.
// `linhas`: the document's rows (its type and digits, however each registry
// typed it), in the file's order.
void gravaDocumento(Gerador& g, const Tabela& q, const QVector<int>& linhas, const QString& tipoDocumento,
                    const QString& digitos) {
    const Coluna cTipoCadastro = q.coluna(QStringLiteral("TIPOCADASTRO"));
    const Coluna cNome = q.coluna(QStringLiteral("NOME"));
    const Coluna cOrigem = q.coluna(QStringLiteral("ORIGEM"));
    const Coluna cCodigo = q.coluna(QStringLiteral("CODIGO"));
    QString tipoCadastro = QStringLiteral("1");
    // the name: a filled one before a blank one, a creditor's before a
    // responsible person's, the lowest creditor code first
    int escolhida = -1;
    std::tuple<bool, bool, qint64> melhor;
    for (int i : linhas) {
        const Linha l = q.linha(i);
        if (l[cTipoCadastro.indice].texto() == QStringLiteral("2")) tipoCadastro = QStringLiteral("2");
        const bool credor = l[cOrigem.indice].texto() == QStringLiteral("F");
        const std::tuple<bool, bool, qint64> ordem{EstaVazio(l[cNome.indice].texto()), !credor,
                                                   credor ? l[cCodigo.indice].inteiro() : 0};
        if (escolhida < 0 || ordem < melhor) {
            escolhida = i;
            melhor = ordem;
        }
    }
    const QString nome = q.linha(escolhida)[cNome.indice].texto();

    // every name the document carries and where, the one sent first
    struct Nome {
        QString nome;
        QString onde;
    };
    QList<Nome> nomes;
    bool fornecedor = false, responsavel = false;  // registries where the names are
    const auto acrescenta = [&](int i) {
        const Linha l = q.linha(i);
        const QString n = l[cNome.indice].texto().trimmed();
        if (n.isEmpty()) return;  // a missing name is not another name
        for (const Nome& j : nomes)
            if (j.nome == n) return;
        const bool credor = l[cOrigem.indice].texto() == QStringLiteral("F");
        if (credor)
            fornecedor = true;
        else
            responsavel = true;
        nomes.append({n, credor ? QStringLiteral("CADASTRO DE FORNECEDORES, CÓDIGO ") + l[cCodigo.indice].texto()
                                : QStringLiteral("CADASTRO DE RESPONSÁVEIS")});
    };
    // the creditor registrations by code, then the responsible persons
    QVector<int> ordem = linhas;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const auto chave = [&](int i) {
            const Linha l = q.linha(i);
            const bool credor = l[cOrigem.indice].texto() == QStringLiteral("F");
            return std::pair<bool, qint64>{!credor, credor ? l[cCodigo.indice].inteiro() : 0};
        };
        return chave(a) < chave(b);
    });
    acrescenta(escolhida);
    for (int i : ordem) acrescenta(i);
    if (nomes.size() > 1) {
        QString lista;
        for (qsizetype n = 0; n < nomes.size(); ++n) {
            if (n > 0) lista += n + 1 == nomes.size() ? QStringLiteral(" E ") : QStringLiteral(", ");
            lista += nomes[n].nome + QStringLiteral(" (") + nomes[n].onde + QLatin1Char(')');
        }
        const QString resolver = fornecedor && responsavel
                                     ? kFornecedores + QStringLiteral(" E EM ") + kResponsaveis
                                     : (fornecedor ? kFornecedores : kResponsaveis);
        g.RegistraErro(QStringLiteral("PESSOA: ") + nome,
                       (tipoDocumento == QStringLiteral("1") ? QStringLiteral("CPF ") : QStringLiteral("CNPJ ")) +
                           digitos + QStringLiteral(" CADASTRADO COM NOMES DIFERENTES: ") + lista +
                           QStringLiteral(". ENVIADO COM O NOME ") + nomes.first().nome + QLatin1Char('.'),
                       QStringLiteral("VERIFICAR EM: ") + resolver + QLatin1Char('.'));
    }
    g.GravaRegistro(kPessoa, {QStringLiteral("10"), tipoDocumento, digitos, nome, tipoCadastro, QString()});
}

// dd/MM/yyyy to dd.MM.yyyy, as the statements take dates.
QString dataSql(const QString& data) { return QString(data).replace(QLatin1Char('/'), QLatin1Char('.')); }

// A value of a line joined without the formatter: the separator and line
// breaks inside it would shift or split the line.
QString limpo(const QString& valor) {
    QString r = valor;
    r.remove(QLatin1Char(';'));
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r;
}

QString juntaLinha(std::initializer_list<QString> valores) {
    QStringList partes;
    for (const QString& v : valores) partes << limpo(v);
    return partes.join(QLatin1Char(';'));
}

struct Papel {
    const char* relat;
    const char* tipo;
    const char* nome;
};
// Order in which missing roles are reported.
const Papel kPapeis[] = {{"ORDENADOR", "04", "RESPONSÁVEL ORDENADOR"},
                         {"CONTADOR", "02", "RESPONSÁVEL CONTADOR"},
                         {"CONTROLE INTERNO", "03", "RESPONSÁVEL CONTROLE INTERNO"},
                         {"GESTOR", "01", "RESPONSÁVEL GESTOR"}};

}  // namespace

void AcompMens_PESSOA(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas"))) return;
    const ContextoGeracao& c = g.Contexto;
    const int mes = c.MesReferencia.toInt();
    Tabela& q = g.AbreConsulta(sqlPessoas(dataSql(c.DataInicial), dataSql(c.DataFinal)),
                               {c.CodEntidade, c.MesReferencia, c.CodEntidade, mes, c.CodEntidade, c.MesReferencia});
    if (q.vazia()) g.GravaRegistro99();

    // a document's rows are gathered first: its line is written at its first row
    const Coluna cTipoDocumento = q.coluna(QStringLiteral("TIPODOCUMENTO"));
    const Coluna cDocumento = q.coluna(QStringLiteral("NRODOCUMENTO"));
    const auto chave = [&](const Linha& l) {
        return l[cTipoDocumento.indice].texto() + QLatin1Char('|') + SoNumeros(l[cDocumento.indice].texto());
    };
    QHash<QString, QVector<int>> documentos;
    for (int i = 0, n = q.totalLinhas(); i < n; ++i) documentos[chave(q.linha(i))] << i;

    for (; !q.fim(); g.ProximoRegistro()) {
        const QVector<int>& linhas = documentos[chave(q.linha(q.linhaAtual()))];
        if (linhas.first() != q.linhaAtual()) continue;
        const QString tipoDocumento = q[cTipoDocumento].texto();
        const QString documento = q[cDocumento].texto();
        const bool cpf = tipoDocumento == QStringLiteral("1");
        const bool valido = cpf ? CpfValido(documento) : tipoDocumento == QStringLiteral("2") && CnpjValido(documento);
        if (!valido) {
            // the person stays out of the file, so no line of it names the
            // entry; the clerk is told whom to correct: name, or the creditor's
            // code when the name is blank too, and the document as typed
            const QString nome = q[QStringLiteral("NOME")].texto().trimmed();
            const QString codigo = q[QStringLiteral("CODIGO")].texto().trimmed();
            const QString quem = !nome.isEmpty() ? nome
                                 : !codigo.isEmpty() ? QStringLiteral("FORNECEDOR DE CÓDIGO ") + codigo
                                                     : QStringLiteral("SEM NOME");
            const QString problema =
                documento.trimmed().isEmpty()
                    ? QStringLiteral("SEM CPF OU CNPJ. A PESSOA NÃO FOI ENVIADA.")
                    : (cpf ? QStringLiteral("CPF ") : QStringLiteral("CNPJ ")) + documento.trimmed() +
                          QStringLiteral(" INVÁLIDO. A PESSOA NÃO FOI ENVIADA.");
            const int linha = g.Contexto.LinhaAtual;
            g.Contexto.LinhaAtual = 0;
            g.RegistraErro(QStringLiteral("PESSOA: ") + quem, problema,
                           cpf ? QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES OU EM "
                                                "CONFIGURAÇÕES - RESPONSÁVEIS.")
                               : QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES."));
            g.Contexto.LinhaAtual = linha;
            continue;
        }
        gravaDocumento(g, q, linhas, tipoDocumento, SoNumeros(documento));
    }
    g.FinalizaArquivo();
}

void AcompMens_ORGAO(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão"))) return;
    const ContextoGeracao& c = g.Contexto;
    Tabela& q = g.AbreConsulta(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {c.CodEntidade});
    const QString tipoOrgao =
        q.fim() ? QString()
                : TipoOrgao(g, QString::number(q[QStringLiteral("TIPO")].inteiro()), q[QStringLiteral("NOME")].texto());
    const QString inicio = SoNumeros(c.DataInicial);
    const QString fim = SoNumeros(c.DataFinal);

    for (; !q.fim(); g.ProximoRegistro()) {
        const QString empresa = q[QStringLiteral("EMPRESA")].texto();
        const QString nomeEntidade = q[QStringLiteral("NOME")].texto().left(50);
        const QString cnpj = SoNumeros(q[QStringLiteral("CGC")].texto());
        const QString resolverEntidade =
            QStringLiteral("INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE. ENTIDADE:  ") + nomeEntidade;
        const std::pair<const char*, QString> dadosEntidade[] = {
            {"CEP", SoNumeros(q[QStringLiteral("CEP")].texto())},
            {"TELEFONE", SoNumeros(q[QStringLiteral("FONE")].texto())},
            {"ENDEREÇO", q[QStringLiteral("ENDERECO")].texto().left(75)},
            {"BAIRRO", q[QStringLiteral("BAIRRO")].texto().left(50)},
            {"EMAIL", q[QStringLiteral("EMAIL_EMPRESA")].texto().left(50)}};
        for (const auto& [rotulo, valor] : dadosEntidade)
            if (EstaVazio(valor)) g.RegistraErro(QString::fromUtf8(rotulo), g.NaoInformado(), resolverEntidade);

        g.GravaLinha(juntaLinha({QStringLiteral("10"), c.CodOrgao, tipoOrgao, cnpj}));

        Tabela& r = g.AbreConsulta(QStringLiteral("SELECT DISTINCT   * FROM   RESPONSAVEIS WHERE   EMPRESA = ?  and "
                                                  "TIPO_RELAT IN ('CONTADOR','GESTOR','ORDENADOR','CONTROLE "
                                                  "INTERNO','ORDENADOR') ORDER BY EMPRESA, CODIGO "),
                                   g.dm.CdsAux2, {q[QStringLiteral("EMPRESA")].inteiro()});
        if (r.vazia()) {
            g.RegistraErro(QStringLiteral("Responsaveis"), QStringLiteral("Nenhum Responsavel foi cadastrado. Empresa: ") + empresa,
                           QStringLiteral("SICOM > Configurações > Responsáveis"));
        } else {
            const QString resolver = QStringLiteral("INFORMAR EM CONFIGURAÇÕES - RESPONSÁVEIS. ENTIDADE:  ") + nomeEntidade;
            bool presente[std::size(kPapeis)] = {};
            for (; !r.fim(); r.proximo()) {
                const QString relat = r[QStringLiteral("TIPO_RELAT")].texto().trimmed();
                std::size_t p = 0;
                while (p < std::size(kPapeis) && relat != QLatin1String(kPapeis[p].relat)) ++p;
                if (p == std::size(kPapeis)) continue;  // the statement brings only the four roles
                presente[p] = true;
                const QString papel = QString::fromUtf8(kPapeis[p].nome);
                auto confere = [&](const QString& valor, const QString& rotulo) {
                    if (EstaVazio(valor)) g.RegistraErro(rotulo, g.NaoInformado(), resolver);
                };

                QString crc, ufCrc, cargo;
                if (relat == QStringLiteral("CONTADOR")) {
                    crc = r[QStringLiteral("CRC")].texto().left(11);
                    ufCrc = r[QStringLiteral("UF_CRC")].texto();
                    confere(crc, QStringLiteral("CRC DO ") + papel);
                    confere(ufCrc, QStringLiteral("UF DO CRC DO ") + papel);
                } else if (relat == QStringLiteral("ORDENADOR")) {
                    cargo = r[QStringLiteral("CARGO")].texto();
                    confere(cargo, QStringLiteral("CARGO DO ") + papel);
                }
                const QString rg = SoNumeros(r[QStringLiteral("RG")].texto().left(10));
                const QString orgaoExp = r[QStringLiteral("ORGAO_EXP")].texto().left(10);
                const QString cpf = SoNumeros(r[QStringLiteral("CPF")].texto());
                const QString email = r[QStringLiteral("EMAIL")].texto().left(50);
                confere(r[QStringLiteral("NOME")].texto().left(50), QStringLiteral("NOME DO ") + papel + QStringLiteral(" DO ORGÃO"));
                confere(rg, QStringLiteral("RG DO ") + papel);
                confere(orgaoExp, QStringLiteral("ORGÃO EMISSOR DO RG DO ") + papel);
                confere(cpf, QStringLiteral("CPF DO ") + papel);
                confere(r[QStringLiteral("ENDERECO")].texto().left(75), QStringLiteral("ENDEREÇO DO ") + papel);
                confere(r[QStringLiteral("BAIRRO")].texto().left(50), QStringLiteral("BAIRRO DO ") + papel);
                confere(email, QStringLiteral("EMAIL DO ") + papel);
                confere(SoNumeros(r[QStringLiteral("CEP")].texto()), QStringLiteral("CEP DO ") + papel);

                g.GravaLinha(juntaLinha({QStringLiteral("11"), QString::fromLatin1(kPapeis[p].tipo), rg, orgaoExp, cpf, crc,
                                         ufCrc, cargo, inicio, fim, email}));
            }
            for (std::size_t p = 0; p < std::size(kPapeis); ++p)
                if (!presente[p])
                    g.RegistraErro(QString::fromUtf8(kPapeis[p].nome), QStringLiteral("NÃO FOI CADASTRADO. Empresa: ") + empresa,
                                   QStringLiteral("SICOM > Configurações > Responsáveis"));
        }
    }
    g.FinalizaArquivo();
}

void AcompMens_CONSOR(Gerador& g) {
    if (!g.IniciaArquivo(QStringLiteral("4.04 CONSOR – Consórcios"))) return;
    // consortia are not kept by the suite: the file goes without data
    if (g.AbreConsulta(QStringLiteral(" select * from CadCli where cgc = '1' ")).vazia()) g.GravaRegistro99();
    g.FinalizaArquivo();
}
