#include "db/scaledata.h"

#include "core/conexao.h"
#include "core/sql.h"
#include "db/demodata_parts.h"

#include <QDate>
#include <QStringList>

namespace kav {

namespace {

// Independent picks for each (row, salt): a 64-bit mix, so the name parts do not move together.
int pick(int position, int salt, int count)
{
    quint64 x = quint64(position) * 0x9E3779B97F4A7C15ULL + quint64(salt) * 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return int(x % quint64(count));
}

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

constexpr int batch = 1000;

// One multi-row insert of `rows` rows, every value bound.
void insertBatch(const Sql &sql, const QString &table, const QStringList &columns,
                 const QVariantList &values, int rows)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList allRows;
    for (int i = 0; i < rows; ++i)
        allRows << row;
    sql.exec(QStringLiteral("insert into %1 (%2) values %3")
                 .arg(table, columns.join(u','), allRows.join(u',')),
             values);
}

QString phone(int ddd, int position, int salt)
{
    const int first = 3000 + pick(position, salt, 6000);
    const int second = pick(position, salt + 7, 10000);
    return QStringLiteral("(%1)%2-%3").arg(ddd).arg(first).arg(second, 4, 10, QChar(u'0'));
}

void addClients(const Sql &sql, int from, int to)
{
    const QStringList columns = {"cliente", "fantasia", "CPF", "RG", "endereco", "numero",
                                 "bairro", "cidade", "uf", "cep", "tel1", "tel2", "dtcadastro"};
    const QDate today = QDate::currentDate();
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
            const bool shop = pick(i, 9, 12) == 0;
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
            const QString description =
                QStringLiteral("%1 %2 %3 %4")
                    .arg(QLatin1String(productKinds[pick(i, 21, int(std::size(productKinds)))]),
                         QLatin1String(productTraits[pick(i, 22, int(std::size(productTraits)))]),
                         QLatin1String(productSizes[pick(i, 23, int(std::size(productSizes)))]))
                    .arg(i + 1);
            const double suggested = 5.0 + pick(i, 24, 4000) / 20.0;  // 5,00 to 204,95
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

} // namespace

void loadScaleData(TConexao &conexao, int factor)
{
    const Sql sql(conexao);
    const int clients = sql.scalar(QStringLiteral("select count(*) from cadcliente")).toInt();
    const int products = sql.scalar(QStringLiteral("select count(*) from cadprod")).toInt();
    Transaction transaction(conexao);
    addClients(sql, clients, factor * 10000);
    addProducts(sql, products, factor * 5000);
    transaction.commit();
}

} // namespace kav
