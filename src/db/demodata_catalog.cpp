// The catalogue of the demonstration set: departments and sections, products, promotions,
// the kits with their lines, and two invoices of the shared business database.

#include "core/sql.h"
#include "db/demodata_parts.h"

#include <map>

namespace kav::demo {

namespace {

// Inserted in this order; SectionRow::department refers to a department by its position here.
const char *const departmentRows[] = {"PERFUMARIA", "COSMÉTICOS", "BIJUTERIA", "MODA ÍNTIMA",
                                      "UTILIDADES DOMÉSTICAS"};

// One cadsecao row: a section name and the position in departmentRows of the department it belongs
// to.
struct SectionRow
{
    const char *name;
    // Index into departmentRows, resolved through the department keys loadProducts collects as it
    // inserts them.
    int department;
};

const SectionRow sectionRows[] = {
    {"PERFUMES FEMININOS", 0}, {"PERFUMES MASCULINOS", 0}, {"MAQUIAGEM", 1},
    {"CUIDADOS COM O CORPO", 1}, {"CABELOS", 1}, {"BRINCOS E COLARES", 2},
    {"ANÉIS E PULSEIRAS", 2}, {"LINGERIE", 3}, {"PIJAMAS E CAMISOLAS", 3}, {"COZINHA", 4},
    {"CAMA, MESA E BANHO", 4},
};

// The firm writes the suggested price at the end of the description with a leading zero
// ("PERFUME FLORAL 049,90"), which is where the product screen reads it back from. So no
// name below holds a zero of its own, and every price stays below 100,00.
struct ProductRow
{
    const char *reference;
    const char *name;
    Cents suggested;     // psugestao
    int commission;      // percomis: the firm price is the suggested price less this share
    // Index into sectionRows; loadProducts takes the product's department from this section, so a
    // product never names a department its section lacks.
    int section;
    int supplier;        // index into People::suppliers
};

// Each reference must be unique: loadProducts keys its map by it, and the kits and invoices look
// products up by it.
const ProductRow productRows[] = {
    {"PF-FL75", "DEO COLÔNIA FLOR DE LIS 75ML", 5990, 30, 0, 0},
    {"PF-DE75", "DEO COLÔNIA DOCE ENCANTO 75ML", 6490, 30, 0, 0},
    {"PF-FI55", "PERFUME FLORAL INTENSO 55ML", 8990, 30, 0, 0},
    {"PF-BS215", "BODY SPLASH FRUTAS VERMELHAS 215ML", 3490, 30, 0, 0},
    {"PF-RM75", "DEO PARFUM ROSA MOSQUETA 75ML", 7990, 30, 0, 0},
    {"PM-AM75", "DEO COLÔNIA MASCULINA AMADEIRADA 75ML", 6990, 30, 1, 0},
    {"PM-SM75", "DEO COLÔNIA SPORT MARINE 75ML", 5490, 30, 1, 0},
    {"PM-LB125", "LOÇÃO PÓS-BARBA REFRESCANTE 125ML", 2990, 30, 1, 0},
    {"MQ-BMV", "BATOM MATTE VERMELHO PAIXÃO", 1990, 30, 2, 0},
    {"MQ-BCN", "BATOM CREMOSO NUDE ROSADO", 1790, 30, 2, 0},
    {"MQ-BLM", "BASE LÍQUIDA MATTE TOM MÉDIO 35ML", 3990, 30, 2, 0},
    {"MQ-PCT", "PÓ COMPACTO TRANSLÚCIDO 9G", 2990, 30, 2, 0},
    {"MQ-MCP", "MÁSCARA PARA CÍLIOS À PROVA D'ÁGUA", 2490, 30, 2, 0},
    {"MQ-PS12", "PALETA DE SOMBRAS 12 CORES", 4490, 30, 2, 0},
    {"MQ-DLP", "DELINEADOR LÍQUIDO PRETO", 1690, 30, 2, 0},
    {"MQ-ECV", "ESMALTE CREMOSO VERMELHO 8ML", 590, 30, 2, 0},
    {"CP-HA375", "HIDRATANTE CORPORAL AMÊNDOAS 375ML", 2790, 30, 3, 0},
    {"CP-OM125", "ÓLEO CORPORAL DE MARACUJÁ 125ML", 3290, 30, 3, 0},
    {"CP-SB3", "SABONETES EM BARRA CAIXA COM 3", 1490, 30, 3, 0},
    {"CP-DRS", "DESODORANTE ROLL-ON SEM PERFUME", 1290, 30, 3, 0},
    {"CP-CMK75", "CREME PARA AS MÃOS KARITÉ 75G", 1890, 30, 3, 0},
    {"CB-SR325", "SHAMPOO RECONSTRUÇÃO 325ML", 2290, 30, 4, 0},
    {"CB-CR325", "CONDICIONADOR RECONSTRUÇÃO 325ML", 2490, 30, 4, 0},
    {"CB-OA65", "ÓLEO CAPILAR DE ARGAN 65ML", 3490, 30, 4, 0},
    {"BJ-BAD", "BRINCO ARGOLA DOURADA MÉDIA", 2490, 40, 5, 1},
    {"BJ-CPC", "COLAR CORRENTE COM PINGENTE CORAÇÃO", 3990, 40, 5, 1},
    {"BJ-BPP", "BRINCO DE PÉROLA PEQUENO", 1990, 40, 5, 1},
    {"BJ-CCB", "CONJUNTO COLAR E BRINCOS PRATEADO", 4990, 40, 5, 1},
    {"BJ-PBD", "PULSEIRA DE BERLOQUES DOURADA", 2990, 40, 6, 1},
    {"BJ-ASZ", "ANEL SOLITÁRIO ZIRCÔNIA", 2290, 40, 6, 1},
    {"BJ-TMI", "TORNOZELEIRA DE MIÇANGAS", 1490, 40, 6, 1},
    {"MI-CLR", "CONJUNTO LINGERIE RENDA PRETO M", 5990, 30, 7, 2},
    {"MI-SBB", "SUTIÃ COM BOJO BEGE 42", 3990, 30, 7, 2},
    {"MI-CAK3", "CALCINHA ALGODÃO KIT COM 3 M", 2990, 30, 7, 2},
    {"MI-CBX2", "CUECA BOXER ALGODÃO KIT COM 2 G", 3490, 30, 7, 2},
    {"MI-CCR", "CAMISOLA DE CETIM ROSA M", 6490, 30, 8, 2},
    {"MI-PSD", "PIJAMA SHORT DOLL ESTAMPADO G", 4990, 30, 8, 2},
    {"UD-JFI6", "JOGO DE FACAS INOX 6 PEÇAS", 4990, 30, 9, 0},
    {"UD-PH5", "CONJUNTO DE POTES HERMÉTICOS 5 PEÇAS", 3990, 30, 9, 0},
    {"UD-GT1L", "GARRAFA TÉRMICA 1 LITRO", 4490, 30, 9, 0},
    {"UD-EPI", "ESCORREDOR DE PRATOS INOX", 8990, 30, 9, 0},
    {"UD-PPB3", "PANO DE PRATO BORDADO KIT COM 3", 1990, 30, 10, 0},
    {"UD-JTB2", "JOGO DE TOALHAS DE BANHO 2 PEÇAS", 7990, 30, 10, 0},
    {"UD-JA4", "JOGO AMERICANO 4 PEÇAS", 2990, 30, 10, 0},
};

// What the kits and invoices need from an inserted product: its server key, the firm price, the
// suggested price and the commission share.
struct Product
{
    qint64 code = 0;
    // Firm price in centavos: the suggested price less the commission share.
    Cents unit = 0;
    Cents suggested = 0;
    int commission = 0;
};

// "049,90": the price as the description carries it.
QString priceInDescription(Cents price)
{
    // The whole reais are padded to two digits and a zero goes in front, so 4990 gives "049,90"
    // and 590 gives "005,90". The format assumes a price below 100,00, as the comment above
    // states.
    return QStringLiteral("0%1,%2")
        .arg(price / 100, 2, 10, QChar(u'0'))
        .arg(price % 100, 2, 10, QChar(u'0'));
}

// Inserts departments, then sections, then products, each step needing the server keys of the one
// before. It returns the products keyed by reference for loadKits and loadInvoices.
std::map<QString, Product> loadProducts(const Context &c, const People &people)
{
    std::vector<qint64> departments;
    for (const char *name : departmentRows)
        departments.push_back(insertRow(c, "caddepartamento", {{"departamento", text(name)}}));
    std::vector<qint64> sections;
    for (const SectionRow &row : sectionRows)
        sections.push_back(insertRow(
            c, "cadsecao",
            {{"secao", text(row.name)}, {"coddepto", departments[std::size_t(row.department)]}}));

    std::map<QString, Product> products;
    int position = 0;
    for (const ProductRow &row : productRows) {
        Product product;
        product.suggested = row.suggested;
        product.commission = row.commission;
        // Integer division drops any fraction of a centavo. With these prices, all multiples of
        // ten, it is exact: 5990 at 30 gives 5990 × 70 / 100 = 4193, and 2490 at 40 gives 1494.
        product.unit = row.suggested * (100 - row.commission) / 100;
        // position, the row's index in productRows, drives every derived value, so each run builds
        // the same products. The first gets manufacturer code F31000 and EAN base 789823100001;
        // the third gets F31034 and base 789823100003. Registration starts 150 days back and each
        // later row is registered one day earlier.
        product.code = insertRow(
            c, "cadprod",
            {{"descricao", QString::fromUtf8(row.name) + u' ' + priceInDescription(row.suggested)},
             {"punit", money(product.unit)},
             {"psugestao", money(row.suggested)},
             {"percomis", double(row.commission)},
             {"qtestoque", double(6 + pick(position, 1, 40))},
             {"codfabricante", QStringLiteral("F%1").arg(31000 + 17 * position)},
             {"ean13", ean13FromBase(789823100000LL + position + 1)},
             {"Referencia", text(row.reference)},
             {"revenda", text("S")},
             {"materiaprima", text("N")},
             {"Excluido", text("N")},
             {"Veiculo", text("N")},
             {"codsecao", sections[std::size_t(row.section)]},
             {"coddepto", departments[std::size_t(sectionRows[row.section].department)]},
             {"codfornec", people.suppliers[std::size_t(row.supplier)]},
             {"und", text("UN")},
             {"dtcadastro", c.day(-150 - position)},
             {"dtultcompra", c.day(-12 - pick(position, 2, 60))}});
        // emplace keeps the first entry if a reference ever repeated.
        products.emplace(QString::fromUtf8(row.reference), product);
        ++position;
    }
    return products;
}

// A cadpromocoes row: startDay and endDay are offsets from Context::today, and open is the S/N
// flag stored in aberta.
struct PromotionRow
{
    const char *description;
    int startDay;
    int endDay;
    const char *open;
};

// Kept in this order so Catalog::promotions holds the closed promotion first and the open one
// second. The first runs from 90 to 35 days ago; the second runs from 32 days ago to 40 days
// ahead.
const PromotionRow promotionRows[] = {
    {"SORTEIO DE UMA BICICLETA ENTRE AS REVENDEDORAS QUE ACERTAREM O KIT EM DIA", -90, -35, "N"},
    {"CLIENTE FIEL: NO ACERTO DO KIT GANHE UM BATOM MATTE", -32, 40, "S"},
};

// A kit and its lines. Kits are made from the products at their registered prices, so each
// line's unit value, suggested price and commission are the product's, as the kit screen
// proposes them.
struct KitRow
{
    const char *description;
    int madeDay;
    // May be null, which stores a null obs.
    const char *note;
    std::vector<std::pair<const char *, int>> lines;   // product reference, quantity
};

// A function-local static: the table is built on the first call and the same vector is returned on
// every later one. madeDay is an offset from today.
const std::vector<KitRow> &kitRows()
{
    static const std::vector<KitRow> rows = {
        {"KIT PERFUMARIA FEMININA", -62, nullptr,
         {{"PF-FL75", 2}, {"PF-DE75", 2}, {"PF-BS215", 3}, {"CP-HA375", 2}, {"CP-CMK75", 3},
          {"MQ-BMV", 2}}},
        {"KIT MAQUIAGEM COMPLETA", -61, nullptr,
         {{"MQ-BMV", 3}, {"MQ-BCN", 3}, {"MQ-BLM", 2}, {"MQ-PCT", 2}, {"MQ-MCP", 2},
          {"MQ-PS12", 1}, {"MQ-DLP", 2}, {"MQ-ECV", 6}}},
        {"KIT BIJUTERIA DOURADA", -60, "CONFERIR AS PÉROLAS NA VOLTA",
         {{"BJ-BAD", 3}, {"BJ-CPC", 2}, {"BJ-BPP", 3}, {"BJ-CCB", 1}, {"BJ-PBD", 2},
          {"BJ-ASZ", 3}, {"BJ-TMI", 4}}},
        {"KIT MODA ÍNTIMA", -36, nullptr,
         {{"MI-CLR", 2}, {"MI-SBB", 3}, {"MI-CAK3", 3}, {"MI-CCR", 1}, {"MI-PSD", 2},
          {"MI-CBX2", 2}}},
        {"KIT CASA E COZINHA", -35, nullptr,
         {{"UD-JFI6", 1}, {"UD-PH5", 2}, {"UD-GT1L", 2}, {"UD-PPB3", 3}, {"UD-JTB2", 1},
          {"UD-JA4", 2}}},
        {"KIT MASCULINO", -11, nullptr,
         {{"PM-AM75", 2}, {"PM-SM75", 2}, {"PM-LB125", 2}, {"MI-CBX2", 2}, {"CP-DRS", 3},
          {"CB-SR325", 1}}},
        {"KIT CORPO E CABELOS", -10, nullptr,
         {{"CP-HA375", 2}, {"CP-OM125", 2}, {"CP-SB3", 3}, {"CB-SR325", 2}, {"CB-CR325", 2},
          {"CB-OA65", 1}, {"CP-CMK75", 2}}},
        {"KIT PRONTA ENTREGA VARIEDADES", -26, "LEVADO PELA SUPERVISÃO PARA PRONTA ENTREGA",
         {{"PF-FI55", 1}, {"PF-RM75", 1}, {"MQ-BMV", 2}, {"BJ-BPP", 2}, {"MI-CCR", 1},
          {"UD-GT1L", 1}, {"UD-EPI", 1}}},
    };
    return rows;
}

// The last kit went out with the supervisor rather than in a block, and came back in part:
// its return is recorded on the kit's own lines, as the kit settlement does.
constexpr int handCarriedKit = 7;
// Position 4 in employeeRows, which loadPeople copies one for one into People::representatives.
constexpr int supervisor = 4;   // index into People::representatives

// For each kit, the lines are resolved to products first, because the kits row stores the piece
// count and total computed from them. Then the kit is inserted, then its itenskit lines under the
// kit's key. Last, the finished Kit is kept in the catalogue in kitRows order.
void loadKits(const Context &c, const People &people, const std::map<QString, Product> &products,
              Catalog &catalog)
{
    int kitIndex = 0;
    for (const KitRow &row : kitRows()) {
        Kit kit;
        kit.description = QString::fromUtf8(row.description);
        kit.made = c.day(row.madeDay);
        for (const auto &[reference, quantity] : row.lines) {
            // at throws std::out_of_range when a line names a reference that productRows lacks.
            const Product &product = products.at(QString::fromUtf8(reference));
            kit.lines.push_back({product.code, product.unit, quantity});
        }
        // Only the kit at index 7, the last one, gets departure and return dates and a
        // representative; every other kit keeps these null. Made 26 days ago, it left 25 days ago
        // and came back 11 days ago.
        const bool handCarried = kitIndex == handCarriedKit;
        kit.code = insertRow(
            c, "kits",
            {{"descricaokit", kit.description},
             {"dtkit", kit.made},
             {"dtsaida", handCarried ? QVariant(kit.made.addDays(1)) : QVariant()},
             {"dtvolta", handCarried ? QVariant(kit.made.addDays(15)) : QVariant()},
             {"codrevendedor",
              handCarried ? QVariant(people.representatives[supervisor].code) : QVariant()},
             {"obs", text(row.note)},
             {"qtitens", kit.pieces()},
             {"vltotal", money(kit.value())},
             {"codusuario", c.userCode},
             {"usuario", c.login(50)}});

        // Walks the same lines again in the same order, so lineIndex matches kit.lines. The
        // product is looked up again for its suggested price and commission, which KitLine does
        // not keep.
        int lineIndex = 0;
        for (const auto &[reference, quantity] : row.lines) {
            const Product &product = products.at(QString::fromUtf8(reference));
            const KitLine &line = kit.lines[std::size_t(lineIndex)];
            // On the hand-carried kit the second line came back whole and the fourth in part.
            const int returned = !handCarried ? 0
                                 : lineIndex == 1 ? quantity
                                 : lineIndex == 3 ? quantity - 1
                                                  : 0;
            insertRow(c, "itenskit",
                      {{"codkit", kit.code},
                       {"codprod", product.code},
                       {"punit", money(line.unitValue)},
                       {"qt", double(quantity)},
                       {"vlliq", money(line.total())},
                       {"psugestao", money(product.suggested)},
                       {"perccomiss", double(product.commission)},
                       {"codusuario", c.userCode},
                       {"usuario", c.login(50)},
                       {"devolucao", text(returned > 0 ? "S" : "N")},
                       {"dtdevolucao", returned > 0 ? QVariant(kit.made.addDays(15)) : QVariant()},
                       {"qtdevolucao", double(returned)}});
            ++lineIndex;
        }
        // Pushed only after insertion, so each stored Kit carries its server key.
        catalog.kits.push_back(kit);
        ++kitIndex;
    }
}

// Invoices belong to the wider business software; the product search only reads them. Two
// sales of goods to the shops among the clients, one of them cancelled.
void loadInvoices(const Context &c, const std::map<QString, Product> &products)
{
    // The first invoice stands. The second is cancelled, with the cancellation dated the day after
    // its day, 14 days ago.
    const std::pair<int, bool> invoices[] = {{-20, false}, {-15, true}};   // day, cancelled
    const char *const lines[] = {"PF-FL75", "MQ-BMV", "BJ-BAD"};
    for (const auto &[day, cancelled] : invoices) {
        const qint64 invoice = insertRow(
            c, "nfsaidas",
            {{"dtcancel", cancelled ? QVariant(c.day(day + 1)) : QVariant()},
             {"EntSai", text("SAIDA")}});
        // Both invoices get the same three products, each line marked as not returned.
        for (const char *reference : lines)
            insertRow(c, "nfsaidasitens",
                      {{"numtranssaida", invoice},
                       {"codprod", products.at(QString::fromUtf8(reference)).code},
                       {"Devolvido", text("N")}});
    }
}

} // namespace

// Products go first because kits and invoices need their keys; promotions depend on nothing else
// here. The returned catalogue holds the kits in kitRows order and the promotion keys in
// promotionRows order.
Catalog loadCatalog(const Context &context, const People &people)
{
    Catalog catalog;
    const std::map<QString, Product> products = loadProducts(context, people);
    for (const PromotionRow &row : promotionRows)
        catalog.promotions.push_back(insertRow(context, "cadpromocoes",
                                               {{"descricao", text(row.description)},
                                                {"dtinicio", context.day(row.startDay)},
                                                {"dtfim", context.day(row.endDay)},
                                                {"aberta", text(row.open)}}));
    loadKits(context, people, products, catalog);
    loadInvoices(context, products);
    return catalog;
}

} // namespace kav::demo
