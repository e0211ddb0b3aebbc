/*
 * Fills the connected database with generated volume data: clients and products up to a multiple
 * of a factor, plus one large block with its kits, loaded kits, client kits, items, expenses and
 * receivables. Every generated value comes from pick, a deterministic mix of a row position and a
 * salt, so the same position always yields the same name, address or price. Rows go through
 * insertBatch as multi-row inserts. loadScaleData starts at the current row counts and adds only
 * the missing positions inside one transaction. addBlock finds the codes of freshly inserted kits
 * by reading every key above the largest one that existed before the insert.
 */
#include "db/scaledata.h"

#include "core/conexao.h"
#include "core/sql.h"
#include "db/demodata_parts.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <vector>

namespace kav {

namespace {

// Independent picks for each (row, salt): a 64-bit mix, so the name parts do not move together.
int pick(int position, int salt, int count)
{
    // Position and salt are each multiplied by a different constant and summed. Shifts and
    // multiplications then spread the bits, so neighbouring positions give unrelated results.
    quint64 x = quint64(position) * 0x9E3779B97F4A7C15ULL + quint64(salt) * 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // count must be positive, and the result lies in 0..count-1. For example, pick(i, 9, 12) == 0
    // selects roughly one row in twelve.
    return int(x % quint64(count));
}

// Picks index this list by std::size, so adding or removing a name changes the names generated for
// every existing position.
const char *const firstNames[] = {
    "MARIA", "JOSE", "ANTONIO", "FRANCISCA", "FRANCISCO", "ANA", "JOAO", "ANTONIA", "MARCOS",
    "RAIMUNDA", "PEDRO", "LUCIA", "PAULO", "FRANCISCO DAS CHAGAS", "MARCIA", "CARLOS", "SANDRA",
    "LUIZ", "RAIMUNDO", "TEREZINHA", "MARIANA", "JOANA", "MANOEL", "EDILEUZA", "CICERO",
    "GERALDA", "SEBASTIAO", "IRACEMA", "ROSANGELA", "DAMIAO", "LUZIA", "VALDIR", "CLEIDE",
    "JOSEFA", "EDNA", "FERNANDO", "MARLENE", "RITA", "JULIANA", "MARTA"};
const char *const surnames[] = {
    "DA SILVA", "DOS SANTOS", "DE SOUSA", "PEREIRA", "FERREIRA", "RODRIGUES", "ALVES", "LIMA",
    "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ARAUJO", "MELO", "BARBOSA", "CARDOSO",
    "NASCIMENTO", "ROCHA", "OLIVEIRA", "BEZERRA", "CAVALCANTE", "MOURA", "BRITO", "MACEDO",
    "FEITOSA", "LOPES", "TAVARES", "NOGUEIRA", "MONTEIRO"};
struct Town
{
    const char *name;
    const char *uf;
    const char *cep;  // first five digits
    int ddd;
};
// Each town supplies city, UF, CEP prefix and the phone prefix together, so a client's address and
// phones always agree.
const Town towns[] = {
    {"FORTALEZA", "CE", "60160", 85},  {"SOBRAL", "CE", "62010", 88},
    {"CRATEUS", "CE", "63700", 88},    {"TIANGUA", "CE", "62320", 88},
    {"QUIXADA", "CE", "63900", 88},    {"IGUATU", "CE", "63500", 88},
    {"TERESINA", "PI", "64000", 86},   {"PARNAIBA", "PI", "64200", 86},
    {"PIRIPIRI", "PI", "64260", 86},   {"PICOS", "PI", "64600", 89},
    {"TIMON", "MA", "65630", 99},      {"CAXIAS", "MA", "65600", 99},
    {"CODO", "MA", "65400", 99},       {"BACABAL", "MA", "65700", 99},
    {"CHAPADINHA", "MA", "65500", 98}, {"SAO LUIS", "MA", "65010", 98}};
const char *const streets[] = {
    "RUA SAO JOSE", "RUA DO SOL", "AV. DOM PEDRO II", "RUA CORONEL ANTONIO", "TRAVESSA DA PAZ",
    "RUA DAS FLORES", "AV. SANTOS DUMONT", "RUA PADRE CICERO", "RUA 7 DE SETEMBRO",
    "RUA BARAO DO RIO BRANCO", "RUA TIRADENTES", "AV. BEZERRA DE MENEZES"};
const char *const districts[] = {"CENTRO", "ALTO DA BRASILIA", "JUREMA", "PLANALTO",
                                 "SAO FRANCISCO", "CAMPO VELHO", "SANTA LUZIA", "DOM EXPEDITO"};

const char *const productKinds[] = {
    "PERFUME", "COLONIA", "DESODORANTE", "BATOM", "ESMALTE", "SABONETE", "HIDRATANTE",
    "SHAMPOO", "CONDICIONADOR", "BRINCO", "COLAR", "PULSEIRA", "ANEL", "CALCINHA", "SUTIA",
    "CUECA", "PIJAMA", "TOALHA", "JOGO DE COPOS", "PANELA", "MARMITA", "GARRAFA TERMICA",
    "MOCHILA", "CARTEIRA", "RELOGIO", "OCULOS", "MEIA", "LENCO", "ESCOVA", "PENTE"};
const char *const productTraits[] = {
    "FLORAL", "AMADEIRADO", "CITRICO", "SUAVE", "INTENSO", "DOURADO", "PRATEADO", "ROSA",
    "AZUL", "PRETO", "BRANCO", "INFANTIL", "MASCULINO", "FEMININO", "PREMIUM", "CLASSICO",
    "TROPICAL", "NOTURNO", "FRESH", "MARINE"};
const char *const productSizes[] = {"P", "M", "G", "GG", "30ML", "50ML", "75ML", "100ML",
                                    "200ML", "UN", "KIT 3", "PAR"};

// The largest number of rows per multi-row insert, used for clients, products and kit lines.
constexpr int batch = 1000;

// One multi-row insert of `rows` rows, every value bound.
void insertBatch(const Sql &sql, const QString &table, const QStringList &columns,
                 const QVariantList &values, int rows)
{
    // Builds one placeholder per column. values must hold rows × columns entries in row-major
    // order; 3 columns and 2 rows give "(?,?,?),(?,?,?)" with 6 bound values.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList allRows;
    for (int i = 0; i < rows; ++i)
        allRows << row;
    // Table and column names are pasted into the text; only the values are bound.
    sql.exec(QStringLiteral("insert into %1 (%2) values %3")
                 .arg(table, columns.join(u','), allRows.join(u',')),
             values);
}

QString phone(int ddd, int position, int salt)
{
    // first is in 3000..8999 and second in 0..9999, padded to four digits. For example, ddd 88,
    // 3456 and 7 give "(88)3456-0007".
    const int first = 3000 + pick(position, salt, 6000);
    const int second = pick(position, salt + 7, 10000);
    return QStringLiteral("(%1)%2-%3").arg(ddd).arg(first).arg(second, 4, 10, QChar(u'0'));
}

void addClients(const Sql &sql, int from, int to)
{
    const QStringList columns = {"cliente", "fantasia", "CPF", "RG", "endereco", "numero",
                                 "bairro", "cidade", "uf", "cep", "tel1", "tel2", "dtcadastro"};
    const QDate today = QDate::currentDate();
    // Positions run from from to to-1, and nothing is added when to <= from. The last batch is
    // short: from 0 to 2500 inserts 1000, 1000 and 500 rows.
    for (int start = from; start < to; start += batch) {
        const int rows = std::min(batch, to - start);
        QVariantList values;
        values.reserve(rows * columns.size());
        for (int i = start; i < start + rows; ++i) {
            const Town &town = towns[pick(i, 3, int(std::size(towns)))];
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(firstNames[pick(i, 1, int(std::size(firstNames)))]),
                                          QLatin1String(surnames[pick(i, 2, int(std::size(surnames)))]),
                                          QLatin1String(surnames[pick(i, 5, int(std::size(surnames)))]));
            // About one client in twelve gets a "BAZAR" trade name; the rest get a null fantasia.
            const bool shop = pick(i, 9, 12) == 0;
            // The CPF base is 100000000 plus (i*7919 mod 899999999), so it stays within nine
            // digits. The RG follows the same pattern with seven digits. The CEP is the town's
            // five digits plus a three-digit suffix, such as "62010-045". About a third of clients
            // have no second phone. The registration date falls up to 3649 days before today.
            values << name
                   << (shop ? QVariant(QStringLiteral("BAZAR ") + QLatin1String(surnames[pick(i, 4, int(std::size(surnames)))]))
                            : QVariant())
                   << demo::cpfFromBase(100000000 + qint64(i) * 7919 % 899999999)
                   << QString::number(1000000 + qint64(i) * 37 % 8999999)
                   << QLatin1String(streets[pick(i, 6, int(std::size(streets)))])
                   << QString::number(1 + pick(i, 8, 2500))
                   << QLatin1String(districts[pick(i, 10, int(std::size(districts)))])
                   << QLatin1String(town.name) << QLatin1String(town.uf)
                   << QStringLiteral("%1-%2").arg(QLatin1String(town.cep)).arg(pick(i, 11, 1000), 3, 10, QChar(u'0'))
                   << phone(town.ddd, i, 12)
                   << (pick(i, 13, 3) == 0 ? QVariant() : QVariant(phone(town.ddd, i, 14)))
                   << today.addDays(-pick(i, 15, 3650));
        }
        insertBatch(sql, QStringLiteral("cadcliente"), columns, values, rows);
    }
}

// Products use the same position ranges and batching as clients.
void addProducts(const Sql &sql, int from, int to)
{
    const QStringList columns = {"descricao", "punit", "psugestao", "percomis", "qtestoque",
                                 "codfabricante", "ean13", "Referencia", "Excluido", "revenda",
                                 "materiaprima"};
    for (int start = from; start < to; start += batch) {
        const int rows = std::min(batch, to - start);
        QVariantList values;
        values.reserve(rows * columns.size());
        for (int i = start; i < start + rows; ++i) {
            // The position plus one fills %4, so descriptions stay distinct even when kind, trait
            // and size repeat.
            const QString description =
                QStringLiteral("%1 %2 %3 %4")
                    .arg(QLatin1String(productKinds[pick(i, 21, int(std::size(productKinds)))]),
                         QLatin1String(productTraits[pick(i, 22, int(std::size(productTraits)))]),
                         QLatin1String(productSizes[pick(i, 23, int(std::size(productSizes)))]))
                    .arg(i + 1);
            const double suggested = 5.0 + pick(i, 24, 4000) / 20.0;  // 5,00 to 204,95
            // The unit price is 70% of the suggested price, rounded to cents: 10.05 gives 7.035,
            // and round(703.5)/100 gives 7.04. Stock is 0..59 minus 5, so some products start
            // negative. About one product in forty is marked deleted. The reference wraps after
            // 99999.
            values << description << std::round(suggested * 70.0) / 100.0 << suggested << 30.0
                   << double(pick(i, 25, 60) - 5)
                   << QStringLiteral("F%1").arg(100000 + i)
                   << demo::ean13FromBase(789000000000LL + i)
                   << QStringLiteral("R%1").arg(i % 100000, 5, 10, QChar(u'0'))
                   << (pick(i, 26, 40) == 0 ? QStringLiteral("S") : QStringLiteral("N"))
                   << QStringLiteral("S") << QStringLiteral("N");
        }
        insertBatch(sql, QStringLiteral("cadprod"), columns, values, rows);
    }
}

// The codes an insert just gave, in order: every code above the largest there was before.
// The table and key are fixed names from this file.
std::vector<qint64> codesAbove(const Sql &sql, const QString &table, const QString &key,
                               qint64 before)
{
    // The k-th code returned is paired with the k-th row inserted. The pairing holds only while no
    // other rows enter the table between largestCode and this read.
    std::vector<qint64> codes;
    for (const QSqlRecord &row :
         sql.rows(QStringLiteral("select %1 from %2 where %1>? order by %1").arg(key, table),
                  {before}))
        codes.push_back(row.value(0).toLongLong());
    return codes;
}

qint64 largestCode(const Sql &sql, const QString &table, const QString &key)
{
    // coalesce makes an empty table give 0, so every new row's code lies above it.
    return sql.scalar(QStringLiteral("select coalesce(max(%1),0) from %2").arg(key, table))
        .toLongLong();
}

// One product line of a kit: the product's code, its suggested price used as the unit price, and a
// quantity of 1 to 3.
struct KitLine
{
    qint64 codprod;
    double punit;
    int qt;
};

// One long trip: a route, its representative and vehicle, and a block holding 300 loaded kits,
// each handed to a client with its items copied, as a busy block looks when it is opened.
void addBlock(const Sql &sql)
{
    // The fixed description marks the block as already generated; when it exists, nothing more is
    // added.
    if (!sql.scalar(QStringLiteral("select codbloco from cadbloco where descricao=? limit 1"),
                    {scaleBlockDescription()})
             .isNull())
        return;
    // Only undeleted products with a positive suggested price, the first 2000 by code.
    const auto products = sql.rows(
        QStringLiteral("select codprod, psugestao from cadprod where coalesce(Excluido,'N')<>'S' "
                       "and psugestao>0 order by codprod limit 2000"));
    const auto clients =
        sql.rows(QStringLiteral("select codcli from cadcliente order by codcli limit 5000"));
    // Each kit goes to a different client, so at least scaleBlockKits clients are needed.
    if (products.empty() || int(clients.size()) < scaleBlockKits)
        return;  // nothing to fill kits with or hand them to

    const QDate today = QDate::currentDate();
    const qint64 representative = sql.insert(
        QStringLiteral("insert into cadfunc (nome, Apelido, funcao, cidade, Uf, ativo) "
                       "values (?, ?, ?, ?, ?, 'S')"),
        {QStringLiteral("FRANCISCO DAS CHAGAS BEZERRA"), QStringLiteral("CHICO"),
         QStringLiteral("REPRESENTANTE"), QStringLiteral("CRATEUS"), QStringLiteral("CE")});
    const qint64 route = sql.insert(
        QStringLiteral("insert into cadrotavenda (CodVendedor, Descricao) values (?, ?)"),
        {representative, QStringLiteral("SERTAO DOS INHAMUNS")});
    const qint64 vehicle = sql.insert(
        QStringLiteral("insert into cadveiculo (descricao, marca, modelo, placa, ano, "
                       "kilometragem, codrepresentante) values (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("FIORINO BRANCA"), QStringLiteral("FIAT"), QStringLiteral("FIORINO"),
         QStringLiteral("HXK4B21"), 2019, 84210.0, representative});
    // The block was assembled 22 days ago, left 20 days ago and returns in 10. It is linked to the
    // route, representative and vehicle codes the inserts above returned.
    const qint64 codbloco = sql.insert(
        QStringLiteral("insert into cadbloco (descricao, codrota, codfunc, codveiculo, "
                       "kmveiculoinicial, dtsaida, dtvolta, dtmontagem, vldiaria, "
                       "diastrabalhados, percentcomissao, percentrepasse, ativo) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S')"),
        {scaleBlockDescription(), route, representative, vehicle, 84210.0, today.addDays(-20),
         today.addDays(10), today.addDays(-22), 60.0, 30, 10.0, 30.0});

    // The kits and their lines, worked out first so each kit's totals go in with it.
    std::vector<std::vector<KitLine>> kits(scaleBlockKits);
    for (int k = 0; k < scaleBlockKits; ++k) {
        // The first ten kits get scaleBlockLongKitItems lines; every other kit gets between 12 and
        // 30.
        const int count = k < 10 ? scaleBlockLongKitItems : 12 + pick(k, 41, 19);
        for (int j = 0; j < count; ++j) {
            const int at = k * 64 + j;
            const QSqlRecord &product = products[size_t(pick(at, 42, int(products.size())))];
            kits[size_t(k)].push_back({product.value(0).toLongLong(),
                                       product.value(1).toDouble(), 1 + pick(at, 43, 3)});
        }
    }
    const auto kitValue = [&](int k) {
        double total = 0;
        for (const KitLine &line : kits[size_t(k)])
            total += line.punit * line.qt;
        // Kit value is the sum of price times quantity, rounded to cents.
        return std::round(total * 100.0) / 100.0;
    };
    const auto kitPieces = [&](int k) {
        int pieces = 0;
        for (const KitLine &line : kits[size_t(k)])
            pieces += line.qt;
        return pieces;
    };

    const qint64 kitsBefore = largestCode(sql, QStringLiteral("kits"), QStringLiteral("codkit"));
    {
        QVariantList values;
        for (int k = 0; k < scaleBlockKits; ++k)
            values << QStringLiteral("KIT %1 SERTAO").arg(k + 1, 3, 10, QChar(u'0'))
                   << today.addDays(-25) << kitPieces(k) << kitValue(k) << QStringLiteral("N");
        // All kits go in one statement of scaleBlockKits rows, not split by batch.
        insertBatch(sql, QStringLiteral("kits"),
                    {"descricaokit", "dtkit", "qtitens", "vltotal", "faturado"}, values,
                    scaleBlockKits);
    }
    const std::vector<qint64> kitCodes =
        codesAbove(sql, QStringLiteral("kits"), QStringLiteral("codkit"), kitsBefore);

    // The kits' lines, a thousand rows a statement.
    {
        const QStringList columns = {"codkit", "codprod", "punit", "qt", "vlliq",
                                     "psugestao", "perccomiss", "devolucao", "qtdevolucao"};
        QVariantList values;
        int rows = 0;
        for (int k = 0; k < scaleBlockKits; ++k) {
            for (const KitLine &line : kits[size_t(k)]) {
                // vlliq is price times quantity rounded to cents: 12.35 × 3 gives 37.05.
                values << kitCodes[size_t(k)] << line.codprod << line.punit << line.qt
                       << std::round(line.punit * line.qt * 100.0) / 100.0 << line.punit << 30.0
                       << QStringLiteral("N") << 0.0;
                // Every thousand lines the statement is sent and the buffer emptied; the remainder
                // goes at the end.
                if (++rows == batch) {
                    insertBatch(sql, QStringLiteral("itenskit"), columns, values, rows);
                    values.clear();
                    rows = 0;
                }
            }
        }
        if (rows > 0)
            insertBatch(sql, QStringLiteral("itenskit"), columns, values, rows);
    }

    // Each kit loaded once, and handed to its own client under its own sheet number.
    std::vector<qint64> kitClients;
    for (int k = 0; k < scaleBlockKits; ++k)
        kitClients.push_back(clients[size_t(k * int(clients.size()) / scaleBlockKits)]
                                 .value(0)
                                 .toLongLong());
    const qint64 loadedBefore =
        largestCode(sql, QStringLiteral("kitbloco"), QStringLiteral("codkitbloco"));
    {
        QVariantList values;
        for (int k = 0; k < scaleBlockKits; ++k)
            values << 1 << kitValue(k) << kitValue(k) << today.addDays(-22) << codbloco
                   << kitCodes[size_t(k)]
                   << QStringLiteral("KIT %1 SERTAO").arg(k + 1, 3, 10, QChar(u'0'))
                   << kitClients[size_t(k)];
        insertBatch(sql, QStringLiteral("kitbloco"),
                    {"qtd", "vlrunitario", "vltotal", "dtinsercao", "codbloco", "codkit",
                     "descricao", "codcli"},
                    values, scaleBlockKits);
    }
    const std::vector<qint64> loadedCodes =
        codesAbove(sql, QStringLiteral("kitbloco"), QStringLiteral("codkitbloco"), loadedBefore);
    {
        QVariantList values;
        // The sheet number is the kit's position plus one. Sold, repass, missing and returned
        // amounts start at zero.
        for (int k = 0; k < scaleBlockKits; ++k)
            values << codbloco << loadedCodes[size_t(k)] << kitCodes[size_t(k)]
                   << kitClients[size_t(k)] << k + 1 << kitValue(k) << 0.0 << 0.0 << 0.0 << 0.0
                   << kitPieces(k) << 0;
        insertBatch(sql, QStringLiteral("clientekit"),
                    {"codbloco", "codkitbloco", "codkit", "codcli", "numficha", "vlkit",
                     "vlvendido", "vlrepasse", "vlfalta", "vldevolucao", "qtpecas",
                     "qtpecastroca"},
                    values, scaleBlockKits);
    }
    // The client kits' items, copied from their kits' lines as saving a client kit does.
    sql.exec(QStringLiteral(
                 "insert into itensclientekit (codprod, codclientekit, codcli, vltotal, qt, "
                 "codbloco, codkit, devolvida, dtdevolucao, qtdevolvido) "
                 "select itenskit.codprod, clientekit.codclientekit, clientekit.codcli, "
                 "itenskit.punit, itenskit.qt, clientekit.codbloco, clientekit.codkitbloco, 'N', "
                 "null, 0 from clientekit join itenskit on itenskit.codkit=clientekit.codkit "
                 "where clientekit.codbloco=? "
                 "order by clientekit.codclientekit, itenskit.coditemkit"),
             {codbloco});

    // The trip's expenses so far and the receivables its sheets gave.
    {
        const char *const expenses[] = {"COMBUSTIVEL", "HOSPEDAGEM", "ALIMENTACAO",
                                        "PEDAGIO", "BORRACHARIA", "ESTACIONAMENTO"};
        QVariantList values;
        const int count = 24;
        // The 24 expenses cycle through the six descriptions, cost 20.00 to 169.95, and are dated
        // one per day from 20 days ago, wrapping after 20.
        for (int i = 0; i < count; ++i)
            values << QLatin1String(expenses[i % int(std::size(expenses))])
                   << 20.0 + pick(i, 51, 3000) / 20.0 << QStringLiteral("NF %1").arg(4100 + i)
                   << today.addDays(-20 + i % 20) << codbloco << QStringLiteral("S");
        insertBatch(sql, QStringLiteral("despesabloco"),
                    {"descricao", "vlrdespesa", "documento", "dtlancamento", "codbloco", "ativo"},
                    values, count);
    }
    {
        QVariantList values;
        const int count = 60;
        // Every fifth kit's client gets a receivable. The index reaches 295, so scaleBlockKits
        // must exceed 295.
        for (int i = 0; i < count; ++i)
            values << kitClients[size_t(i * 5)] << 30.0 + pick(i, 52, 4000) / 20.0
                   << today.addDays(-15) << today.addDays(15 + i % 30)
                   << QStringLiteral("FICHA %1").arg(i * 5 + 1) << QStringLiteral("1/1")
                   << codbloco;
        insertBatch(sql, QStringLiteral("contasreceber"),
                    {"codcli", "vlliq", "dtlancamento", "dtvencimento", "historico", "parcela",
                     "codbloco"},
                    values, count);
    }
    // The block's count and totals are recomputed from the rows just inserted; expenses marked 'N'
    // in ativo are excluded.
    sql.exec(QStringLiteral(
                 "update cadbloco set "
                 "qtkits=(select count(*) from kitbloco where codbloco=?), "
                 "vlkits=(select coalesce(round(sum(vltotal),2),0) from kitbloco where codbloco=?), "
                 "totaldespesas=(select coalesce(round(sum(vlrdespesa),2),0) from despesabloco "
                 "where codbloco=? and ativo<>'N'), "
                 "vlvendido=0, vldevolucao=0, vltotal=0 where codbloco=?"),
             {codbloco, codbloco, codbloco, codbloco});
}

} // namespace

QString scaleBlockDescription()
{
    // addBlock also uses this description as the marker that the block already exists.
    return QStringLiteral("VIAGEM SERTAO DOS INHAMUNS");
}

void loadScaleData(TConexao &conexao, int factor)
{
    const Sql sql(conexao);
    // The current counts become the starting positions. A second run with the same factor adds
    // nothing, and a larger factor adds only the difference, continuing the same position
    // sequence.
    const int clients = sql.scalar(QStringLiteral("select count(*) from cadcliente")).toInt();
    const int products = sql.scalar(QStringLiteral("select count(*) from cadprod")).toInt();
    Transaction transaction(conexao);
    addClients(sql, clients, factor * 10000);
    addProducts(sql, products, factor * 5000);
    addBlock(sql);
    // Clients, products and the block are committed together by this single commit.
    transaction.commit();
}

} // namespace kav
