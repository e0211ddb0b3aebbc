// The trips of the demonstration set: two blocks already settled and one still on the road,
// with their loaded kits, the kits handed to clients (items copied from the kit), the returns,
// the expenses and the money each settled trip brought in.
//
// Each block row ends with the totals the block screen keeps: the kits' count and value, the
// client kits' sold and returned values and the active expenses.

#include "core/sql.h"
#include "db/demodata_parts.h"

#include <algorithm>
#include <cstdlib>

namespace kav::demo {

namespace {

struct LoadedKitRow
{
    int kit;          // index into Catalog::kits
    int copies;       // kitbloco.qtd
    int handedOut;    // copies already given to clients
};

struct ExpenseRow
{
    const char *description;
    Cents value;
    const char *document;   // empty when the representative brought no receipt
    bool cancelled;         // entered by mistake and cancelled at settlement
};

struct BlockRow
{
    const char *description;
    int route;
    int vehicle;
    int promotion;
    int assembledDay;
    int departureDay;
    int returnDay;
    bool settled;
    double kilometresDriven;
    std::vector<LoadedKitRow> kits;
    std::vector<ExpenseRow> expenses;
    std::vector<int> paidByCheque;   // positions of the block's client kits that paid in cheque
    Cents dailyAllowance;
    int defectivePieces;
};

const std::vector<BlockRow> &blockRows()
{
    static const std::vector<BlockRow> rows = {
        {"SERRA DA IBIAPABA - VIAGEM 27", 0, 0, 0, -58, -55, -41, true, 1186,
         {{1, 3, 3}, {2, 2, 2}, {0, 3, 3}},
         {{"COMBUSTÍVEL", 32000, "NF 18.532", false},
          {"HOSPEDAGEM POUSADA SERRA VERDE", 24000, "RECIBO 112", false},
          {"ALIMENTAÇÃO", 21450, "", false},
          {"LAVAGEM DO VEÍCULO", 3500, "", true}},
         {1, 5}, 4500, 1},
        {"VALE DO ITAPECURU - VIAGEM 9", 3, 1, 1, -33, -30, -18, true, 974,
         {{4, 2, 2}, {3, 3, 3}},
         {{"COMBUSTÍVEL", 26000, "CUPOM 77.120", false},
          {"HOSPEDAGEM HOTEL CAXIENSE", 18000, "RECIBO 45", false},
          {"ALIMENTAÇÃO", 9680, "", false}},
         {2}, 4500, 0},
        {"TERESINA E TIMON - VIAGEM 31", 2, 2, 1, -9, -6, 8, false, 0,
         {{6, 3, 2}, {5, 2, 2}},
         {},
         {}, 0, 0},
    };
    return rows;
}

// What came back of one line of a settled client kit. Clients vary: some sell everything,
// some return whole lines, some one piece of each, one gives the whole kit back.
int returnedQuantity(int clientKit, int line, int quantity)
{
    switch (clientKit % 5) {
    case 1:
        return line % 3 == 0 ? quantity : 0;
    case 2:
        return quantity >= 2 ? 1 : 0;
    case 3:
        return quantity;
    case 4:
        return line % 2 == 1 ? quantity - 1 : 0;
    default:
        return 0;
    }
}

struct ClientKitResult
{
    qint64 client = 0;
    Cents sold = 0;
    Cents returned = 0;
    Cents passedOn = 0;      // vlrepasse: what the client paid over
    int piecesToExchange = 0;
};

struct BlockTotals
{
    Cents kits = 0;
    int kitCount = 0;
    Cents sold = 0;
    Cents returned = 0;
    Cents expenses = 0;
    Cents received = 0;      // paid over by the clients
    Cents deposited = 0;     // entries of type D
    Cents inHand = 0;        // entries of type M
    int piecesToExchange = 0;
};

class BlockLoader
{
public:
    BlockLoader(const Context &context, const People &people, const Catalog &catalog)
        : c(context), people(people), catalog(catalog)
    {
        for (const Vehicle &vehicle : people.vehicles)
            odometers.push_back(vehicle.kilometres);
    }

    void load(const BlockRow &row)
    {
        const Route &route = people.routes[std::size_t(row.route)];
        representative = people.representatives[std::size_t(route.representative)].code;
        departure = c.day(row.departureDay);
        comeback = c.day(row.returnDay);
        settlement = comeback.addDays(1);
        totals = {};
        clientKits.clear();

        const double kmStart = odometers[std::size_t(row.vehicle)];
        block = insertRow(
            c, "cadbloco",
            {{"descricao", text(row.description)},
             {"codrota", route.code},
             {"codfunc", representative},
             {"codveiculo", people.vehicles[std::size_t(row.vehicle)].code},
             {"kmveiculoinicial", kmStart},
             {"dtsaida", departure},
             {"dtvolta", comeback},
             {"diastrabalhados", std::abs(departure.daysTo(comeback))},
             {"codusur", c.userCode},
             {"usuario", c.login(15)},
             {"dtmontagem", c.day(row.assembledDay)},
             {"ativo", text("S")},
             {"codpromocao", catalog.promotions[std::size_t(row.promotion)]}});

        std::size_t nextClient = 0;
        for (const LoadedKitRow &loaded : row.kits) {
            const qint64 kitInBlock = loadKit(row, loaded);
            for (int copy = 0; copy < loaded.handedOut; ++copy)
                handOut(row, catalog.kits[std::size_t(loaded.kit)], kitInBlock,
                        route.clients[nextClient++ % route.clients.size()]);
        }
        for (const ExpenseRow &expense : row.expenses)
            addExpense(expense);
        if (row.settled) {
            writeEntries(row);
            odometers[std::size_t(row.vehicle)] = kmStart + row.kilometresDriven;
            c.sql.execute(
                QStringLiteral("update cadveiculo set kilometragem = ? where codveiculo = ?"),
                {odometers[std::size_t(row.vehicle)],
                 people.vehicles[std::size_t(row.vehicle)].code});
        }
        writeTotals(row, kmStart);
    }

private:
    qint64 loadKit(const BlockRow &row, const LoadedKitRow &loaded)
    {
        const Kit &kit = catalog.kits[std::size_t(loaded.kit)];
        // The unit value proposed for a loaded kit is the kit's own value.
        const Cents total = kit.value() * loaded.copies;
        const qint64 code = insertRow(c, "kitbloco",
                                      {{"qtd", loaded.copies},
                                       {"vlrunitario", money(kit.value())},
                                       {"vltotal", money(total)},
                                       {"dtinsercao", c.day(row.assembledDay)},
                                       {"dtkit", kit.made},
                                       {"dtbloco", departure},
                                       {"codusur", c.userCode},
                                       {"codbloco", block},
                                       {"codkit", kit.code},
                                       {"descricao", kit.description}});
        // The kit list shows where each kit went.
        c.sql.execute(QStringLiteral("update kits set codbloco = ?, codrevendedor = ?, "
                                     "dtsaida = ?, dtvolta = ? where codkit = ?"),
                      {block, representative, departure,
                       row.settled ? QVariant(comeback) : QVariant(), kit.code});
        totals.kits += total;
        ++totals.kitCount;
        return code;
    }

    // One sheet: the client kit, and a copy of each kit line as its items. On a settled trip
    // the items carry what came back and the client kit its sold and returned values.
    void handOut(const BlockRow &row, const Kit &kit, qint64 kitInBlock, qint64 client)
    {
        const int position = int(clientKits.size());
        ClientKitResult result;
        result.client = client;
        std::vector<int> returned;
        for (std::size_t i = 0; i < kit.lines.size(); ++i) {
            const KitLine &line = kit.lines[i];
            returned.push_back(row.settled ? returnedQuantity(position, int(i), line.quantity) : 0);
            result.returned += line.unitValue * returned.back();
        }
        result.sold = kit.value() - result.returned;
        // Now and then a client pays short; the shortfall is charged on the next visit.
        const Cents shortfall = row.settled && position % 4 == 2 ? (result.sold * 5 + 50) / 100 : 0;
        result.passedOn = result.sold - shortfall;
        result.piecesToExchange = row.settled && position % 6 == 1 ? 1 : 0;

        const QString note = !row.settled ? QString()
                             : result.sold == 0 ? QStringLiteral("DEVOLVEU O KIT INTEIRO")
                             : shortfall > 0 ? QStringLiteral("FALTA COBRAR NA PRÓXIMA VISITA")
                                             : QString();
        const auto settledOnly = [&](const QVariant &value) {
            return row.settled ? value : QVariant();
        };
        const qint64 clientKit = insertRow(
            c, "clientekit",
            {{"codbloco", block},
             {"codkitbloco", kitInBlock},
             {"codkit", kit.code},   // the kit itself: the settlement screens join it to kits
             {"codcli", client},
             {"codrepresentante", representative},
             {"vlkit", money(kit.value())},
             {"vlrepasse", settledOnly(money(result.passedOn))},
             {"vlvendido", settledOnly(money(result.sold))},
             {"vlfalta", settledOnly(money(shortfall))},
             {"codusur", settledOnly(c.userCode)},
             {"obs", note.isEmpty() ? QVariant() : QVariant(note)},
             {"qtpecas", kit.pieces()},
             {"qtpecastroca", result.piecesToExchange},
             {"vldevolucao", settledOnly(money(result.returned))},
             {"dtprestaconta", settledOnly(settlement)},
             {"numficha", position + 1}});

        for (std::size_t i = 0; i < kit.lines.size(); ++i) {
            const KitLine &line = kit.lines[i];
            const bool back = returned[i] > 0;
            // The item's codkit holds the loaded kit (kitbloco), as the copy writes it.
            insertRow(c, "itensclientekit",
                      {{"codprod", line.product},
                       {"codclientekit", clientKit},
                       {"codcli", client},
                       {"vltotal", money(line.unitValue)},
                       {"qt", line.quantity},
                       {"codbloco", block},
                       {"codkit", kitInBlock},
                       {"devolvida", text(back ? "S" : "N")},
                       {"dtdevolucao", back ? QVariant(settlement) : QVariant()},
                       {"qtdevolvido", returned[i]}});
        }

        if (row.settled && result.sold > 0)
            c.sql.execute(QStringLiteral("update cadcliente set dtprimeiroservico = "
                                         "coalesce(dtprimeiroservico, ?), dtultvisita = ? "
                                         "where codcli = ?"),
                          {settlement, settlement, client});
        if (row.settled) {
            totals.sold += result.sold;
            totals.returned += result.returned;
            totals.received += result.passedOn;
            totals.piecesToExchange += result.piecesToExchange;
        }
        clientKits.push_back(result);
    }

    void addExpense(const ExpenseRow &expense)
    {
        insertRow(c, "despesabloco",
                  {{"descricao", text(expense.description)},
                   {"vlrdespesa", money(expense.value)},
                   {"documento", text(expense.document)},
                   {"dtlancamento", settlement},
                   {"codusulancamento", c.userCode},
                   {"codbloco", block},
                   {"ativo", text(expense.cancelled ? "N" : "S")},
                   {"dtcancelamento", expense.cancelled ? QVariant(settlement) : QVariant()},
                   {"codusurcancelamento", expense.cancelled ? c.userCode : QVariant()}});
        if (!expense.cancelled)
            totals.expenses += expense.value;
    }

    // The money the trip brought in, entered as the settlement screen enters it. Expenses were
    // paid out of the collections on the road; the cheques of some clients came back in hand,
    // the rest of the money was partly deposited during the trip and partly brought in hand.
    void writeEntries(const BlockRow &row)
    {
        Cents cash = totals.received - totals.expenses;
        int chequeNumber = 850112 + int(block) * 37;
        for (const int position : row.paidByCheque) {
            const ClientKitResult &paying = clientKits[std::size_t(position)];
            const Bank &bank = people.banks[std::size_t(chequeNumber) % people.banks.size()];
            const QString client = c.sql.scalar(QStringLiteral("select cliente from cadcliente "
                                                               "where codcli = ?"),
                                                {paying.client})
                                       .toString();
            // Bank and cheque numbers go into the statement as bare numbers, so "001" is kept as 1.
            insertRow(c, "contasreceber",
                      {{"codcli", paying.client},
                       {"codfunc", representative},
                       {"vlliq", money(paying.passedOn)},
                       {"dtlancamento", settlement},
                       {"dtfaturamento", comeback},
                       {"dtvencimento", settlement.addDays(30)},
                       {"moeda", 2},
                       {"numcheque", QString::number(chequeNumber++)},
                       {"numbanco", QString::number(bank.number.toInt())},
                       {"codusur", c.userCode},
                       {"nomeusur", c.login(50)},
                       {"codvendedor", representative},
                       {"codbloco", block},
                       {"historico", (QStringLiteral("CHEQUE PRÉ-DATADO DE ") + client).left(100)},
                       {"obs", text("M")}});
            totals.inHand += paying.passedOn;
            cash -= paying.passedOn;
        }
        // Deposits are made in round amounts of ten reais.
        const Cents firstDeposit = cash * 45 / 100 / 1000 * 1000;
        const Cents secondDeposit = cash * 35 / 100 / 1000 * 1000;
        addMoney(firstDeposit, departure.addDays(4), "D", "DEPÓSITO NO BANCO DO BRASIL");
        addMoney(secondDeposit, departure.addDays(9), "D", "DEPÓSITO NO BANCO DO NORDESTE");
        addMoney(cash - firstDeposit - secondDeposit, comeback, "M", "DINHEIRO TRAZIDO EM MÃOS");
    }

    void addMoney(Cents value, const QDate &day, const char *kind, const char *description)
    {
        insertRow(c, "contasreceber",
                  {{"codfunc", representative},
                   {"vlliq", money(value)},
                   {"dtlancamento", settlement},
                   {"dtfaturamento", day},
                   {"dtvencimento", settlement},
                   {"dtquitacao", settlement},
                   {"moeda", 1},
                   {"codusur", c.userCode},
                   {"nomeusur", c.login(50)},
                   {"codvendedor", representative},
                   {"codbloco", block},
                   {"historico", text(description)},
                   {"obs", text(kind)}});
        (*kind == 'D' ? totals.deposited : totals.inHand) += value;
    }

    // The totals the block screen keeps in the block row, and on a settled trip the values
    // typed at settlement. The sales reports add up vltotal, so a settled trip's total is
    // what it sold; a trip still on the road has none yet.
    void writeTotals(const BlockRow &row, double kmStart)
    {
        c.sql.execute(QStringLiteral("update cadbloco set qtkits = ?, vlkits = ?, vlvendido = ?, "
                                     "vldevolucao = ?, totaldespesas = ? where codbloco = ?"),
                      {totals.kitCount, money(totals.kits), money(totals.sold),
                       money(totals.returned), money(totals.expenses), block});
        if (!row.settled)
            return;
        const Route &route = people.routes[std::size_t(row.route)];
        const double commission =
            people.representatives[std::size_t(route.representative)].commission;
        c.sql.execute(
            QStringLiteral("update cadbloco set kmveiculofinal = ?, vldepositado = ?, "
                           "vlemmaos = ?, vldiaria = ?, percentcomissao = ?, percentrepasse = ?, "
                           "vlkitszb = ?, vlvendidozb = ?, vlrecebido = ?, vlrepassado = ?, "
                           "qtpecastrocadas = ?, qtpecasdefeitos = ?, dtprestacaodecontas = ?, "
                           "codusurpretacaodecontas = ?, vltotal = ? where codbloco = ?"),
            // The representative keeps his commission and passes the rest of the sales on.
            {kmStart + row.kilometresDriven, money(totals.deposited), money(totals.inHand),
             money(row.dailyAllowance), commission, 100 - commission,
             // Kits and sales are valued at the firm's price already (the lines' unit values).
             money(totals.kits), money(totals.sold), money(totals.received),
             money(totals.deposited + totals.inHand), double(totals.piecesToExchange),
             double(row.defectivePieces), settlement, c.userCode, money(totals.sold), block});
    }

    const Context &c;
    const People &people;
    const Catalog &catalog;
    std::vector<double> odometers;

    qint64 block = 0;
    qint64 representative = 0;
    QDate departure;
    QDate comeback;
    QDate settlement;
    BlockTotals totals;
    std::vector<ClientKitResult> clientKits;
};

} // namespace

void loadBlocks(const Context &context, const People &people, const Catalog &catalog)
{
    BlockLoader loader(context, people, catalog);
    for (const BlockRow &row : blockRows())
        loader.load(row);
}

} // namespace kav::demo
