// The people and things of the demonstration set: the company, its banks and cash box,
// employees and representatives, routes, vehicles, clients, suppliers and their payables.
// Every text is stored the way the registries store it: upper case where they upper-case,
// documents and phones with the literal characters of their masks.

#include "core/sql.h"
#include "db/demodata_parts.h"

#include <QRegularExpression>

#include <array>

namespace kav::demo {

namespace {

// A town where clients, employees and routes live. ibge and cepPrefix are stored as they stand,
// and districts gives three neighbourhoods to choose from.
struct City
{
    const char *name;
    const char *uf;
    int ibge;        // municipality code
    int cepPrefix;   // the city's five leading CEP digits
    int areaCode;
    std::array<const char *, 3> districts;
};

// Indexed by EmployeeRow::city and RouteRow::cities, so the order of the rows must stay as it is.
const City cities[] = {
    {"SOBRAL", "CE", 2312908, 62010, 88, {"CENTRO", "JUNCO", "DOM EXPEDITO"}},
    {"TIANGUÁ", "CE", 2313401, 62320, 88, {"CENTRO", "NOVA TIANGUÁ", "SÃO FRANCISCO"}},
    {"VIÇOSA DO CEARÁ", "CE", 2314102, 62300, 88, {"CENTRO", "SÃO JOSÉ", "PLANALTO"}},
    {"QUIXADÁ", "CE", 2311306, 63900, 88, {"CENTRO", "CAMPO NOVO", "PLANALTO UNIVERSITÁRIO"}},
    {"QUIXERAMOBIM", "CE", 2311405, 63800, 88, {"CENTRO", "SÃO MIGUEL", "VILA BETÂNIA"}},
    {"CANINDÉ", "CE", 2302800, 62700, 85, {"CENTRO", "BELA VISTA", "SANTA LUZIA"}},
    {"TERESINA", "PI", 2211001, 64000, 86, {"DIRCEU ARCOVERDE", "MOCAMBINHO", "PIÇARRA"}},
    {"TIMON", "MA", 2112209, 65630, 99, {"CENTRO", "PARQUE PIAUÍ", "FORMOSA"}},
    {"CAXIAS", "MA", 2103000, 65600, 99, {"CENTRO", "VOLTA REDONDA", "PONTE"}},
    {"CODÓ", "MA", 2103307, 65400, 99, {"CENTRO", "SÃO SEBASTIÃO", "TRIZIDELA"}},
    {"BACABAL", "MA", 2101202, 65700, 99, {"CENTRO", "ESPERANÇA", "VILA SÃO JOÃO"}},
    {"FORTALEZA", "CE", 2304400, 60150, 85, {"ALDEOTA", "MONTESE", "PARANGABA"}},
};
// Position of the last city row, used for the employees who work at the head office.
constexpr int fortaleza = 11;

// Street names handed to clients through choose in loadClients.
const char *const streets[] = {
    "RUA CORONEL JOSÉ SABÓIA", "AV. DOM JOSÉ",           "RUA FLORIANO PEIXOTO",
    "RUA SETE DE SETEMBRO",    "RUA BARÃO DO RIO BRANCO", "AV. JOÃO PESSOA",
    "RUA TIRADENTES",          "TRAVESSA SANTOS DUMONT", "RUA SÃO FRANCISCO",
    "RUA PADRE CÍCERO",        "AV. PRESIDENTE VARGAS",  "RUA QUINZE DE NOVEMBRO",
};

// Phones in the masks of the screens: "(99)00000-0000" for clients and suppliers,
// "(99)0000-0000" for employees and the company.
QString mobile(int areaCode, int position, int salt)
{
    // A 9 is written before a four-digit group of 8100 plus a pick, then a second group padded to
    // four digits. With both picks zero, area code 88 gives "(88)98100-0000". Position and salt
    // fix the number, so a given row always gets the same phone.
    return QStringLiteral("(%1)9%2-%3")
        .arg(areaCode)
        .arg(8100 + pick(position, salt, 1899))
        .arg(pick(position, salt + 1, 10000), 4, 10, QChar(u'0'));
}

// The line is padded to four digits: landline(85, 3224, 88) gives "(85)3224-0088".
QString landline(int areaCode, int prefix, int line)
{
    return QStringLiteral("(%1)%2-%3").arg(areaCode).arg(prefix).arg(line, 4, 10, QChar(u'0'));
}

// CEP as the client screen stores it ("00000-999") and as the other screens do ("00.000-000").
QString clientCep(const City &city, int suffix)
{
    // The suffix is padded to three digits: prefix 62010 with suffix 5 gives "62010-005".
    return QStringLiteral("%1-%2").arg(city.cepPrefix).arg(suffix, 3, 10, QChar(u'0'));
}

QString dottedCep(int prefix, int suffix)
{
    // The five-digit prefix is split after its second digit, keeping inner zeros: dottedCep(60150,
    // 161) gives "60.150-161", and prefix 62010 becomes "62.010".
    return QStringLiteral("%1.%2-%3")
        .arg(prefix / 1000)
        .arg(prefix % 1000, 3, 10, QChar(u'0'))
        .arg(suffix, 3, 10, QChar(u'0'));
}

// "MARIA DAS GRAÇAS" -> "maria.gracas": e-mail addresses are lower case and plain ASCII.
QString emailName(const QString &name, int position)
{
    // Form D splits each accented letter into a base letter and a combining mark. The mark, like
    // any character outside a to z and space, is then removed, so "GRAÇAS" becomes "gracas" and
    // "D'ARC" becomes "darc".
    const QStringList words = name.normalized(QString::NormalizationForm_D)
                                  .toLower()
                                  .remove(QRegularExpression(QStringLiteral("[^a-z ]")))
                                  .split(u' ', Qt::SkipEmptyParts);
    // Only the first and last words are used, followed by a two-digit number from 10 to 99 taken
    // from the position: "MARIA DAS GRAÇAS" at position 5 gives "maria.gracas15".
    return QStringLiteral("%1.%2%3").arg(words.first(), words.last()).arg(position % 90 + 10);
}

// ---- company, banks ------------------------------------------------------------------------

void loadCompany(const Context &c)
{
    // The program works with the first company row: one already registered stays in charge.
    if (c.sql.scalar(QStringLiteral("select count(*) from cadempresa")).toInt() > 0)
        return;
    // The partner's CPF base is the one the supervisor's employee row uses, so both registries
    // show the same document. The constitution date is 14 March of the year twelve years before
    // today's.
    insertRow(c, "cadempresa",
              {{"cnpj", cnpjFromBase(731845260001)},
               {"ie", text("06.518.274-3")},
               {"ie_municipal", text("4417265")},
               {"razaosocial", text("BELEZA NORDESTE COMÉRCIO E REPRESENTAÇÕES LTDA")},
               {"fantasia", text("BELEZA NORDESTE")},
               {"endereco", text("AV. SANTOS DUMONT")},
               {"numero", text("2789")},
               {"complemento", text("SALA 4")},
               {"bairro", text("ALDEOTA")},
               {"cidade", text("FORTALEZA")},
               {"uf", text("CE")},
               {"cep", dottedCep(60150, 161)},
               {"telefone", landline(85, 3224, 5566)},
               {"telefone2", landline(85, 3224, 5567)},
               {"fax", landline(85, 3224, 5568)},
               {"email", text("contato@belezanordeste.com.br")},
               {"mensagem", text("OBRIGADO PELA PREFERÊNCIA!")},
               {"CNAE", text("4772500")},
               {"AliqEspecifica", text("N")},
               {"dtconstituicao", QDate(c.today.year() - 12, 3, 14)},
               {"codpais", 1058},
               {"socio1", text("FRANCISCA JOSIANE MOURA")},
               {"cidadesocio1", text("FORTALEZA")},
               {"ufsocio1", text("CE")},
               {"cpfsocio1", cpfFromBase(418265973)}});
}

// One cadbanco row; the cash box row leaves branch, account and number null.
struct BankRow
{
    const char *name;
    const char *branch;
    const char *account;
    const char *number;
    const char *cashBox;
};

const BankRow bankRows[] = {
    {"BANCO DO BRASIL", "3516-4", "28.415-7", "001", "N"},
    {"CAIXA ECONÔMICA FEDERAL", "0919", "3.011-2", "104", "N"},
    {"BANCO DO NORDESTE", "0016", "19.872-3", "004", "N"},
    {"BRADESCO", "1357-8", "45.120-9", "237", "N"},
    {"CAIXA", nullptr, nullptr, nullptr, "S"},   // the office's cash box
};

// Every row is inserted, but only rows with a bank number reach People::banks. So the cash box is
// left out, and the vector keeps bankRows order without its last row.
void loadBanks(const Context &c, People &people)
{
    for (const BankRow &row : bankRows) {
        const qint64 code = insertRow(c, "cadbanco",
                                      {{"banco", text(row.name)},
                                       {"agencia", text(row.branch)},
                                       {"contacorrente", text(row.account)},
                                       {"numbanco", text(row.number)},
                                       {"caixa", text(row.cashBox)}});
        if (row.number)
            people.banks.push_back({code, QString::fromUtf8(row.number)});
    }
}

// ---- employees, routes, vehicles -----------------------------------------------------------

struct EmployeeRow
{
    const char *name;
    const char *nickname;
    const char *sex;
    const char *role;
    const char *reseller;      // Revenda: a representative
    const char *commissioned;  // recebecomissao
    const char *supervisor;
    const char *driver;
    const char *sellerKind;    // I internal, E external
    // Percentage stored only for employees who receive commission.
    double commission;
    // Index into cities; also sets the area code and CEP prefix used for the employee.
    int city;
    const char *street;
    const char *number;
    // Nine-digit base for cpfFromBase; the identity number and the CNH number are derived from it
    // too.
    qint64 cpfBase;
    // Years before today's year of the birth date.
    int age;
    // Years before today of the hiring date.
    int yearsHired;
};

// Row order matters: People::representatives gets one entry per row in this order, and routeRows,
// vehicleRows and the kit supervisor constant use those positions.
const EmployeeRow employeeRows[] = {
    {"FRANCISCO ANTÔNIO DE SOUSA", "CHICO SOUSA", "M", "REPRESENTANTE", "S", "S", "N", "S", "E",
     12, 0, "RUA CORONEL JOSÉ SABÓIA", "1184", 254187693, 46, 9},
    {"MARIA HELENA BARBOSA LIMA", "HELENA", "F", "REPRESENTANTE", "S", "S", "N", "N", "E", 12, 3,
     "RUA JESUÍNO DE PAULA", "377", 381926453, 39, 6},
    {"JOSÉ RIBAMAR COSTA FILHO", "RIBAMAR", "M", "REPRESENTANTE", "S", "S", "N", "S", "E", 11, 6,
     "RUA DESEMBARGADOR FREITAS", "1562", 527361843, 51, 11},
    {"ANTÔNIO CARLOS NUNES MENDES", nullptr, "M", "REPRESENTANTE", "S", "S", "N", "S", "E", 10,
     8, "RUA AARÃO REIS", "88", 615284973, 34, 3},
    {"FRANCISCA JOSIANE MOURA", "JOSIANE", "F", "SUPERVISORA DE VENDAS", "S", "S", "S", "N", "I",
     15, fortaleza, "RUA JOAQUIM NABUCO", "915", 418265973, 43, 12},
    {"PEDRO HENRIQUE ALENCAR", nullptr, "M", "AUXILIAR DE EXPEDIÇÃO", "N", "N", "N", "S", nullptr,
     0, fortaleza, "RUA PERBOYRE E SILVA", "241", 736492813, 27, 2},
};

// Every employee goes into People::representatives, including the one who does not sell, so its
// positions match employeeRows.
void loadEmployees(const Context &c, People &people)
{
    int position = 0;
    for (const EmployeeRow &row : employeeRows) {
        const City &city = cities[row.city];
        // Only the first character of recebecomissao is tested. Sellers get a commission and a
        // route phone; the others get null in both.
        const bool sells = *row.commissioned == 'S';
        // identidade adds seven times the last six digits of the CPF base: 254187693 gives
        // 2003000000 + 187693 × 7 = 2004313851. Admission and registration use the same pick, so
        // both fall on one date. Drivers alone get a CNH (4000000000 plus the CPF base), category
        // AB, and an expiry 200 days ahead plus 90 per position.
        const qint64 code = insertRow(
            c, "cadfunc",
            {{"nome", text(row.name)},
             {"Apelido", text(row.nickname)},
             {"endereco", text(row.street)},
             {"Numero", text(row.number)},
             {"bairro", text(city.districts[std::size_t(position % 3)])},
             {"cidade", text(city.name)},
             {"Uf", text(city.uf)},
             {"cep", dottedCep(city.cepPrefix, 100 + pick(position, 1, 800))},
             {"cpf", cpfFromBase(row.cpfBase)},
             {"identidade", QString::number(2003000000LL + row.cpfBase % 1000000 * 7)},
             {"ctps", QStringLiteral("%1 SÉRIE %2").arg(40000 + pick(position, 2, 50000))
                          .arg(pick(position, 3, 90) + 10)},
             {"dtnascimento", QDate(c.today.year() - row.age, 1 + pick(position, 4, 12),
                                    1 + pick(position, 5, 28))},
             {"dtadmissao", c.today.addYears(-row.yearsHired).addDays(-pick(position, 6, 200))},
             {"dtcadastro", c.today.addYears(-row.yearsHired).addDays(-pick(position, 6, 200))},
             {"sexo", text(row.sex)},
             {"funcao", text(row.role)},
             {"ativo", text("S")},
             {"recebecomissao", text(row.commissioned)},
             {"supervisor", text(row.supervisor)},
             {"Revenda", text(row.reseller)},
             {"Motorista", text(row.driver)},
             {"tipovendedor", text(row.sellerKind)},
             {"perccomiss", sells ? QVariant(row.commission) : QVariant()},
             {"NumDependente", pick(position, 7, 4)},
             {"tel1", landline(city.areaCode, 9800 + pick(position, 8, 199), 1000 + 37 * position)},
             {"telrota1", sells ? QVariant(landline(city.areaCode, 9900 + pick(position, 9, 99),
                                                    2000 + 53 * position))
                                : QVariant()},
             {"Email", emailName(QString::fromUtf8(row.name), position) + "@belezanordeste.com.br"},
             {"cnh", *row.driver == 'S' ? QVariant(QString::number(4000000000LL + row.cpfBase))
                                        : QVariant()},
             {"categoriacnh", *row.driver == 'S' ? text("AB") : QVariant()},
             {"dtvencimentocnh", *row.driver == 'S' ? QVariant(c.day(200 + 90 * position))
                                                    : QVariant()}});
        // Stores the code and commission of every employee, seller or not.
        people.representatives.push_back({code, row.commission});
        ++position;
    }
}

struct RouteRow
{
    const char *name;
    // Index into employeeRows, which equals the index into People::representatives.
    int representative;           // index into employeeRows
    // Indexes into cities.
    std::array<int, 3> cities;    // -1 where the route has fewer towns
    const char *note;
};

// Client rows must not point at a town slot holding -1; the Teresina and Timon route has only two
// towns.
const RouteRow routeRows[] = {
    {"SERRA DA IBIAPABA", 0, {0, 1, 2}, "SAÍDA SEGUNDA-FEIRA CEDO, PERNOITE EM TIANGUÁ"},
    {"SERTÃO CENTRAL", 1, {3, 4, 5}, nullptr},
    {"TERESINA E TIMON", 2, {6, 7, -1}, "CLIENTES DE TIMON ATENDIDOS NA VOLTA"},
    {"VALE DO ITAPECURU", 3, {8, 9, 10}, nullptr},
};

// Must run after loadEmployees, for the representative keys. Routes are pushed in routeRows order
// with empty client lists, which loadClients fills.
void loadRoutes(const Context &c, People &people)
{
    for (const RouteRow &row : routeRows) {
        const qint64 code = insertRow(
            c, "cadrotavenda",
            {{"CodVendedor", people.representatives[std::size_t(row.representative)].code},
             {"Descricao", text(row.name)},
             {"obs", text(row.note)}});
        people.routes.push_back({code, row.representative, {}});
    }
}

struct VehicleRow
{
    const char *description;
    const char *make;
    const char *model;
    const char *plate;
    int year;
    const char *colour;
    const char *chassis;
    const char *renavam;
    // Stored as given in situacaotanque.
    const char *where;            // situacaotanque
    double kilometres;
    // Index into employeeRows and People::representatives alike.
    int representative;           // index into employeeRows
    bool ownedByRepresentative;   // otherwise the company owns it
};

const VehicleRow vehicleRows[] = {
    {"FIAT STRADA WORKING 1.4", "FIAT", "STRADA", "PNK3E41", 2021, "BRANCA", "9BD57814MB1234567",
     "1258746391", "Na Empresa", 48215, 0, false},
    {"VW SAVEIRO ROBUST 1.6", "VOLKSWAGEN", "SAVEIRO", "OSY2B63", 2020, "PRATA",
     "9BWKB45U2LP654321", "1187345526", "Na Empresa", 61870, 3, true},
    {"FIAT FIORINO ENDURANCE 1.4", "FIAT", "FIORINO", "QXA7C19", 2022, "BRANCA",
     "9BD26512MN7654123", "1312968745", "Em Viajem", 23540, 2, false},
};

// Insurance starts 120 days ago for the first vehicle and 60 days earlier for each later one, and
// lasts a year. Document expiry falls next year on 31 March, 30 May and 29 July for positions 0, 1
// and 2, all real dates.
void loadVehicles(const Context &c, People &people)
{
    int position = 0;
    for (const VehicleRow &row : vehicleRows) {
        const EmployeeRow &driver = employeeRows[row.representative];
        const QDate insured = c.day(-120 - 60 * position);
        // A vehicle its representative owns carries that employee's name and CPF as owner; the
        // others name the company with a null CPF. The manufacture year is one before the model
        // year.
        const qint64 code = insertRow(
            c, "cadveiculo",
            {{"descricao", text(row.description)},
             {"marca", text(row.make)},
             {"modelo", text(row.model)},
             {"placa", text(row.plate)},
             {"ano", row.year},
             {"anofab", row.year - 1},
             {"cor", text(row.colour)},
             {"chassi", text(row.chassis)},
             {"renavan", text(row.renavam)},
             {"combustivel", text("Flex")},
             {"situacaotanque", text(row.where)},
             {"kilometragem", row.kilometres},
             {"codrepresentante", people.representatives[std::size_t(row.representative)].code},
             {"proprietario", row.ownedByRepresentative
                                  ? text(driver.name)
                                  : text("BELEZA NORDESTE COMÉRCIO E REPRESENTAÇÕES LTDA")},
             {"cpfproprietario",
              row.ownedByRepresentative ? QVariant(cpfFromBase(driver.cpfBase)) : QVariant()},
             {"dtseguroinicio", insured},
             {"dtsegurofim", insured.addYears(1)},
             {"dtvencimentodoc", QDate(c.today.year() + 1, 3 + 2 * position, 31 - position)}});
        people.vehicles.push_back({code, row.kilometres});
        ++position;
    }
}

// ---- clients ------------------------------------------------------------------------------

struct ClientRow
{
    const char *name;
    // Index into routeRows and People::routes alike.
    int route;                 // index into routeRows
    // Index into that route's cities array; it must not reach a -1 slot.
    int town;                  // index into the route's towns
    const char *tradeName;     // a shop: CNPJ instead of CPF
};

// Each client is appended to its route's list in this order, which becomes the visiting order.
const ClientRow clientRows[] = {
    {"MARIA DAS GRAÇAS ARAÚJO LIMA", 0, 0, nullptr},
    {"FRANCISCA ELIANE DE SOUSA", 0, 0, nullptr},
    {"ANTÔNIA MARIA PEREIRA", 0, 0, nullptr},
    {"RAIMUNDA NONATA CARVALHO", 0, 1, nullptr},
    {"ANA CLÉIA MOURA FROTA", 0, 1, nullptr},
    {"JOSEFA DE FÁTIMA PONTE", 0, 1, nullptr},
    {"LUCIANA APARECIDA ARRUDA", 0, 2, nullptr},
    {"CÍCERA ALVES DO NASCIMENTO", 0, 2, nullptr},
    {"MARIA DO SOCORRO VASCONCELOS", 0, 2, nullptr},
    {"TEREZINHA DE JESUS ALBUQUERQUE", 0, 0, nullptr},
    {"FRANCISCA DAS CHAGAS QUEIROZ", 1, 0, nullptr},
    {"MARIA LÚCIA PINHEIRO", 1, 0, nullptr},
    {"ROSÂNGELA MARIA BEZERRA", 1, 0, nullptr},
    {"EDILEUZA DE OLIVEIRA SOUSA", 1, 1, nullptr},
    {"JOANA D'ARC MAGALHÃES", 1, 1, nullptr},
    {"VALDENIR GOMES DA SILVA", 1, 1, nullptr},
    {"ÂNGELA MARIA SARAIVA", 1, 2, nullptr},
    {"IRACEMA FERNANDES NOGUEIRA", 1, 2, nullptr},
    {"SANDRA HELENA MACIEL", 1, 2, nullptr},
    {"LIDUÍNA MARIA BARBOSA", 1, 0, nullptr},
    {"MARIA DE LOURDES ROCHA", 2, 0, nullptr},
    {"FRANCISCA DE ASSIS MOURA", 2, 0, nullptr},
    {"KÁTIA REGINA PORTELA", 2, 0, nullptr},
    {"ELIZÂNGELA SANTOS BRITO", 2, 0, nullptr},
    {"TÂNIA MARIA CASTELO BRANCO", 2, 0, nullptr},
    {"JOSÉ RIBAMAR NUNES", 2, 1, nullptr},
    {"ADRIANA SOUSA MENDES", 2, 1, nullptr},
    {"GORETTI DE CARVALHO LEAL", 2, 1, nullptr},
    {"NAZARÉ RODRIGUES DA COSTA", 2, 1, nullptr},
    {"ELEGANCE MODAS E ACESSÓRIOS LTDA", 2, 0, "ELEGANCE MODAS"},
    {"MARIA JOSÉ CUNHA FERREIRA", 3, 0, nullptr},
    {"RAIMUNDA DOS SANTOS SILVA", 3, 0, nullptr},
    {"FRANCINETE COSTA RIBEIRO", 3, 0, nullptr},
    {"LUZIA PEREIRA CARDOSO", 3, 1, nullptr},
    {"DEUSIMAR ALVES BOGÉA", 3, 1, nullptr},
    {"EDNA MARIA MARANHÃO", 3, 1, nullptr},
    {"CONCEIÇÃO DE MARIA SOARES", 3, 2, nullptr},
    {"JOSILENE ARAÚJO SERRA", 3, 2, nullptr},
    {"VARIEDADES DONA BELA LTDA ME", 3, 0, "VARIEDADES DONA BELA"},
    {"PERFUMARIA CHEIRO BOM LTDA", 3, 2, "CHEIRO BOM PERFUMARIA"},
};

// Value lists for choose in loadClients; each field picks with its own salt.
const char *const operators[] = {"CLARO", "VIVO", "TIM", "OI"};
const char *const ratings[] = {"ÓTIMO", "BOM", "BOM", "REGULAR"};
const char *const homes[] = {"PRÓPRIA", "ALUGADA", "PRÓPRIA", "CEDIDA"};
const char *const jobs[] = {"DO LAR", "PROFESSORA", "COMERCIANTE", "AUTÔNOMA",
                            "FUNCIONÁRIA PÚBLICA", "CABELEIREIRA"};
const char *const landmarks[] = {"PRÓXIMO À IGREJA MATRIZ", "EM FRENTE AO MERCADO PÚBLICO",
                                 "AO LADO DA ESCOLA MUNICIPAL", "PERTO DO POSTO DE SAÚDE",
                                 "ESQUINA COM A PRAÇA"};
const char *const mothers[] = {"MARIA", "FRANCISCA", "ANTÔNIA", "RAIMUNDA", "TEREZA", "LUZIA"};
const char *const devotions[] = {"DE JESUS", "DAS DORES", "DA CONCEIÇÃO", "DE FÁTIMA", "DO CARMO"};
const char *const clientBanks[] = {"BANCO DO BRASIL", "CAIXA ECONÔMICA FEDERAL",
                                   "BANCO DO NORDESTE"};

// Needs loadRoutes to have run, since each client is added to People::routes and served by its
// route's representative. Shops get CNPJ, state registration and contact; persons get CPF, RG,
// birth date, mother, residence, job and income. Each kind gets null in the other's fields.
void loadClients(const Context &c, People &people)
{
    int position = 0;
    for (const ClientRow &row : clientRows) {
        const RouteRow &routeRow = routeRows[row.route];
        Route &route = people.routes[std::size_t(row.route)];
        const City &city = cities[routeRow.cities[std::size_t(row.town)]];
        const QString name = QString::fromUtf8(row.name);
        // The last word of the client's name becomes the surname in the mother's name.
        const QString surname = name.section(u' ', -1);
        const bool shop = row.tradeName != nullptr;
        const int p = position;
        // choose indexes a list with a pick over its size, using the captured position and the
        // given salt. Distinct salts let the fields vary independently of each other.
        const auto choose = [p](const auto &list, int salt) {
            return text(list[pick(p, salt, int(std::size(list)))]);
        };
        // Registration lies 70 days back plus a pick over 330; approval follows two days later.
        const QDate registered = c.day(-70 - pick(p, 1, 330));
        // With both picks zero the CPF base is 10000000 × 10 + 3 = 100000003. A shop's CNPJ base
        // steps by 79190000 per position, which keeps the last four digits at 0001: position 29
        // gives 221031070001. The folder letter follows the route, so route 2 at position 29 is
        // "PASTA C-30". The first reference is the client five rows on, wrapping, so position 38
        // names row 3.
        const qint64 code = insertRow(
            c, "cadcliente",
            {{"cliente", name},
             {"fantasia", text(row.tradeName)},
             // The ninth digit, 3, is the fiscal region of Ceará, Maranhão and Piauí.
             {"cpf", shop ? QVariant()
                          : QVariant(cpfFromBase((10000000LL + pick(p, 40, 9000) * 10000LL
                                                  + pick(p, 41, 10000)) * 10 + 3))},
             {"cnpj", shop ? QVariant(cnpjFromBase(218734560001LL + 10000LL * 7919 * p))
                           : QVariant()},
             {"ie", shop ? QVariant(QStringLiteral("12.%1.%2-%3")
                                        .arg(100 + p)
                                        .arg(pick(p, 2, 900) + 100)
                                        .arg(pick(p, 3, 10)))
                         : QVariant()},
             {"rg", shop ? QVariant() : QVariant(QString::number(2001000000LL + 7013LL * p * p))},
             {"endereco", choose(streets, 4)},
             {"numero", pick(p, 5, 9) == 0 ? QStringLiteral("S/N")
                                           : QString::number(12 + pick(p, 6, 1980))},
             {"complemento", pick(p, 7, 4) == 0 ? text("CASA A") : QVariant()},
             {"PontoReferencia", choose(landmarks, 8)},
             {"bairro", text(city.districts[std::size_t(pick(p, 9, 3))])},
             {"codmunicipio", city.ibge},
             {"cidade", text(city.name)},
             {"uf", text(city.uf)},
             {"cep", clientCep(city, 10 * pick(p, 10, 90) + 5)},
             {"pais", text("BRASIL")},
             {"codpais", 1058},
             {"tel1", mobile(city.areaCode, p, 11)},
             {"OpTel1", choose(operators, 13)},
             {"tel2", p % 3 == 0 ? QVariant(mobile(city.areaCode, p, 14)) : QVariant()},
             {"OpTel2", p % 3 == 0 ? choose(operators, 16) : QVariant()},
             {"dtnascimento", shop ? QVariant()
                                   : QVariant(QDate(c.today.year() - 24 - pick(p, 17, 36),
                                                    1 + pick(p, 18, 12), 1 + pick(p, 19, 28)))},
             {"Prazo", 30},
             {"Analise", choose(ratings, 20)},
             {"dtcadastro", registered},
             {"email", emailName(shop ? QString::fromUtf8(row.tradeName) : name, p)
                           + "@gmail.com"},
             {"contato", shop ? text(mothers[pick(p, 21, 6)]) : QVariant()},
             {"Pasta", QStringLiteral("PASTA %1-%2").arg(QChar(u'A' + row.route)).arg(p + 1)},
             {"usuario", c.login(20)},
             {"codusuario", c.userCode},
             {"DtProxVisit", c.day(10 + pick(p, 22, 50))},
             {"CodFunc", people.representatives[std::size_t(routeRow.representative)].code},
             {"mae", shop ? QVariant()
                          : QVariant(QStringLiteral("%1 %2 %3")
                                         .arg(QString::fromUtf8(mothers[pick(p, 23, 6)]),
                                              QString::fromUtf8(devotions[pick(p, 34, 5)]),
                                              surname))},
             {"Naturalidade", shop ? QVariant() : text(city.name)},
             {"TipoResidencia", shop ? QVariant() : choose(homes, 24)},
             {"TempoResidencia",
              shop ? QVariant() : QVariant(QStringLiteral("%1 ANOS").arg(2 + pick(p, 25, 20)))},
             {"Cargo", shop ? QVariant() : choose(jobs, 26)},
             {"Renda", shop ? QVariant() : QVariant(1412.0 + 100 * pick(p, 27, 25))},
             {"referencia1", text(clientRows[(p + 5) % std::size(clientRows)].name)},
             {"telref1", mobile(city.areaCode, p + 100, 28)},
             {"Banco1", choose(clientBanks, 30)},
             {"Agencia1", QString::number(1000 + pick(p, 31, 8000))},
             {"TipoConta1", p % 2 ? text("POUPANÇA") : text("CORRENTE")},
             {"Conta1",
              QStringLiteral("%1-%2").arg(10000 + pick(p, 32, 80000)).arg(pick(p, 33, 10))},
             {"SituacaoSPC", text(p == 17 ? "REGULARIZADO" : "NADA CONSTA")},
             {"Aprovacao", registered.addDays(2)},
             {"PessoaAprovacao", text("JOSIANE")}});
        // The client's key joins its route, in clientRows order.
        route.clients.push_back(code);
        ++position;
    }
}

// ---- suppliers and payables ----------------------------------------------------------------

struct SupplierRow
{
    const char *name;
    const char *tradeName;
    // Twelve-digit base for cnpjFromBase.
    qint64 cnpjBase;
    const char *street;
    const char *number;
    const char *district;
    const char *city;
    const char *uf;
    int ibge;
    int cepPrefix;
    int areaCode;
    const char *contact;
    const char *email;
};

// Inserted in this order into People::suppliers, which ProductRow::supplier and
// PayableRow::supplier index.
const SupplierRow supplierRows[] = {
    {"NORDESTE DISTRIBUIDORA DE COSMÉTICOS LTDA", "NORDESTE COSMÉTICOS", 482139760001,
     "AV. GODOFREDO MACIEL", "3115", "MARAPONGA", "FORTALEZA", "CE", 2304400, 60711, 85,
     "REGINALDO", "vendas@nordestecosmeticos.com.br"},
    {"BIJUTERIAS LIMEIRA INDÚSTRIA E COMÉRCIO LTDA", "LIMEIRA BIJUX", 295741830001,
     "RUA BARÃO DE CAMPINAS", "842", "CENTRO", "LIMEIRA", "SP", 3526902, 13480, 19, "SIMONE",
     "comercial@limeirabijux.com.br"},
    {"ÍNTIMA CONFECÇÕES DO CEARÁ LTDA", "ÍNTIMA CONFECÇÕES", 361584270001,
     "RUA PADRE ANCHIETA", "1290", "JACARECANGA", "FORTALEZA", "CE", 2304400, 60310, 85,
     "GLEICIANE", "pedidos@intimaconfeccoes.com.br"},
};

// Inserted into cadcontagerencial in this order; PayableRow::account indexes them.
const char *const accountRows[] = {"COMPRA DE MERCADORIAS PARA REVENDA", "FRETES SOBRE COMPRAS",
                                   "MATERIAL DE EMBALAGEM", "MANUTENÇÃO DE VEÍCULOS"};

struct PayableRow
{
    int supplier;
    int account;
    // Days before today; negated for Context::day.
    int enteredDaysAgo;
    // Days from entry to the due date.
    int termDays;
    // Centavos.
    Cents value;
    bool paid;
    const char *description;
};

// The first row was entered 75 days ago and fell due 45 days ago, paid. The third fell due 5 days
// ago and is unpaid. The fifth and sixth fall due 16 and 13 days ahead.
const PayableRow payableRows[] = {
    {0, 0, 75, 30, 486530, true, "NF 18.204 - PERFUMARIA E MAQUIAGEM"},
    {0, 1, 75, 30, 18500, true, "FRETE NF 18.204"},
    {1, 0, 50, 45, 219840, false, "NF 7.731 - BIJUTERIAS SORTIDAS"},
    {2, 0, 40, 28, 154275, true, "NF 3.352 - LINGERIE E PIJAMAS"},
    {2, 0, 12, 28, 98760, false, "NF 3.418 - LINGERIE"},
    {0, 2, 8, 21, 23590, false, "SACOLAS E CAIXAS PARA KITS"},
};

// Suppliers come first, then the accounts, then the payables, which need the keys of both.
void loadSuppliers(const Context &c, People &people)
{
    int position = 0;
    for (const SupplierRow &row : supplierRows) {
        // The state registration is 60000000 + 7919 × (position + 3), giving 60023757 for the
        // first supplier. The CEP suffixes are 100, 137 and 174, and delivery takes 7, 12 and 17
        // days.
        people.suppliers.push_back(insertRow(
            c, "cadfornec",
            {{"fornecedor", text(row.name)},
             {"fantasia", text(row.tradeName)},
             {"cgc", cnpjFromBase(row.cnpjBase)},
             {"ie", QString::number(60000000 + 7919 * (position + 3))},
             {"endereco", text(row.street)},
             {"numero", text(row.number)},
             {"bairro", text(row.district)},
             {"codmunicipio", row.ibge},
             {"cidade", text(row.city)},
             {"uf", text(row.uf)},
             {"cep", dottedCep(row.cepPrefix, 100 + 37 * position)},
             {"codpais", 1058},
             {"tel1", mobile(row.areaCode, position, 40)},
             {"contato", text(row.contact)},
             {"telcontato", mobile(row.areaCode, position, 42)},
             {"email", text(row.email)},
             {"ativo", text("S")},
             {"Classificacao", text("M")},
             {"diasentregamercadoria", 7 + 5 * position}}));
        ++position;
    }

    std::vector<qint64> accounts;
    for (const char *account : accountRows)
        accounts.push_back(insertRow(c, "cadcontagerencial", {{"descricao", text(account)}}));

    for (const PayableRow &row : payableRows) {
        const QDate entered = c.day(-row.enteredDaysAgo);
        // A paid payable is paid in full on its due date; an unpaid one keeps both payment fields
        // null.
        const QDate due = entered.addDays(row.termDays);
        insertRow(c, "contaspagar",
                  {{"codfornec", people.suppliers[std::size_t(row.supplier)]},
                   {"codconta", accounts[std::size_t(row.account)]},
                   {"dtlancamento", entered},
                   {"dtvencimento", due},
                   {"dtpagamento", row.paid ? QVariant(due) : QVariant()},
                   {"valor", money(row.value)},
                   {"vlpago", row.paid ? QVariant(money(row.value)) : QVariant()},
                   {"historico", text(row.description)}});
    }
}

} // namespace

// The order is needed: routes and vehicles need the representatives, clients need the routes, and
// loadCatalog needs the suppliers. loadCompany may insert nothing, which leaves People unaffected.
People loadPeople(const Context &context)
{
    People people;
    loadCompany(context);
    loadBanks(context, people);
    loadEmployees(context, people);
    loadRoutes(context, people);
    loadVehicles(context, people);
    loadClients(context, people);
    loadSuppliers(context, people);
    return people;
}

} // namespace kav::demo
