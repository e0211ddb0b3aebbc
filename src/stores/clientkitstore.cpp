#include "stores/clientkitstore.h"

#include "blocks/scancodes.h"
#include "core/querygridmodel.h"
#include "core/signedinuser.h"

#include <array>

namespace kav {

namespace {

// The user's code as stored with a row: none when the signed-in user has no code.
QVariant userCode(const SignedInUser &user)
{
    return user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong());
}

// An item counts as returned once it is marked and dated.
const QString returnedCondition =
    QStringLiteral("itensclientekit.devolvida='S' and itensclientekit.dtdevolucao is not null");

// The items grid's columns and rows; the scan reads the same, so what it hands the screen is
// what a reload would show.
const QString itemColumns =
    QStringLiteral("itensclientekit.coditemclientekit, itensclientekit.codprod, "
                   "cadprod.descricao, itensclientekit.vltotal as punit, itensclientekit.qt, "
                   "itensclientekit.qtdevolvido, "
                   "(itensclientekit.vltotal*itensclientekit.qt) as total");
const QString itemsOfClientKit =
    QStringLiteral(" from itensclientekit "
                   "left join cadprod on cadprod.codprod=itensclientekit.codprod "
                   "where itensclientekit.codclientekit=? "
                   "order by itensclientekit.coditemclientekit");

// Every line of a client kit in the items grid's shape, with `lido` marking the lines of the
// scanned product (compared by the server as a search is), held until the transaction ends.
QString scanLinesStatement()
{
    return QStringLiteral("select ") + itemColumns + QStringLiteral(", (") + returnedCondition
           + QStringLiteral(") as devolvidaok, (cadprod.ean13=?) as lido") + itemsOfClientKit
           + QStringLiteral(" for update");
}

} // namespace

ClientKitStore::ClientKitStore(TConexao &conexao)
    : m_sql(conexao)
    , m_scanLines(conexao, scanLinesStatement())
    , m_addReturned(conexao,
                    QStringLiteral("update itensclientekit set devolvida='S', "
                                   "dtdevolucao=current_date, "
                                   "qtdevolvido=coalesce(qtdevolvido,0)+? "
                                   "where coditemclientekit=?"))
{
}

std::optional<QSqlRecord> ClientKitStore::clientKit(qint64 codclientekit) const
{
    // The kit is reached through the loaded kit the client received; a row written without
    // one falls back on its own codkit. A client kit whose kit or client row is gone still
    // opens.
    return m_sql.firstRow(
        QStringLiteral("select clientekit.*, cadcliente.cliente, kits.descricaokit "
                       "from clientekit "
                       "left join cadcliente on cadcliente.codcli=clientekit.codcli "
                       "left join kitbloco on kitbloco.codkitbloco=clientekit.codkitbloco "
                       "left join kits on kits.codkit=coalesce(kitbloco.codkit, clientekit.codkit) "
                       "where clientekit.codclientekit=?"),
        {codclientekit});
}

void ClientKitStore::showItems(QueryGridModel &grid, qint64 codclientekit) const
{
    grid.setQuery(QStringLiteral("select ") + itemColumns + itemsOfClientKit, {codclientekit});
}

void ClientKitStore::showReturnedItems(QueryGridModel &grid, qint64 codclientekit) const
{
    grid.setQuery(
        QStringLiteral("select itensclientekit.coditemclientekit, itensclientekit.codprod, "
                       "cadprod.descricao, itensclientekit.vltotal as punit, "
                       "itensclientekit.qtdevolvido as qt, "
                       "(itensclientekit.vltotal*itensclientekit.qtdevolvido) as total "
                       "from itensclientekit "
                       "left join cadprod on cadprod.codprod=itensclientekit.codprod where ")
            + returnedCondition
            + QStringLiteral(" and itensclientekit.codclientekit=? "
                             "order by itensclientekit.coditemclientekit"),
        {codclientekit});
}

clientkits::Totals ClientKitStore::totalsOf(const QString &statement, qint64 codclientekit) const
{
    clientkits::Totals totals;
    const auto row = m_sql.firstRow(statement, {codclientekit});
    if (!row)
        return totals;
    totals.qt = row->value(QStringLiteral("qt")).toDouble();
    totals.total = row->value(QStringLiteral("total")).toDouble();
    return totals;
}

clientkits::Totals ClientKitStore::itemTotals(qint64 codclientekit) const
{
    return totalsOf(QStringLiteral("select sum(qt) qt, sum(vltotal*qt) total from itensclientekit "
                                   "where codclientekit=? group by codclientekit"),
                    codclientekit);
}

clientkits::Totals ClientKitStore::returnedTotals(qint64 codclientekit) const
{
    return totalsOf(QStringLiteral("select sum(qtdevolvido) qt, sum(vltotal*qtdevolvido) total "
                                   "from itensclientekit where ")
                        + returnedCondition
                        + QStringLiteral(" and codclientekit=? group by codclientekit"),
                    codclientekit);
}

std::optional<ClientKitStore::LockedItem> ClientKitStore::lockItem(qint64 coditemclientekit) const
{
    const auto row = m_sql.firstRow(
        QStringLiteral("select qt, qtdevolvido from itensclientekit "
                       "where coditemclientekit=? for update"),
        {coditemclientekit});
    if (!row)
        return std::nullopt;
    return LockedItem{row->value(0).toInt(), row->value(1).toInt()};
}

clientkits::ReturnOutcome ClientKitStore::returnPart(qint64 coditemclientekit, int quantity) const
{
    using clientkits::ReturnOutcome;
    if (quantity <= 0)
        return ReturnOutcome::NotPositive;
    Transaction transaction(m_sql.conexao());
    const auto item = lockItem(coditemclientekit);
    if (!item)
        return ReturnOutcome::NoSuchItem;
    const ReturnOutcome outcome =
        clientkits::checkPartialReturn(item->qt, item->qtdevolvido, quantity);
    if (outcome != ReturnOutcome::Returned)
        return outcome;
    addReturned(coditemclientekit, quantity);
    transaction.commit();
    return ReturnOutcome::Returned;
}

void ClientKitStore::addReturned(qint64 coditemclientekit, int quantity) const
{
    m_addReturned.exec({quantity, coditemclientekit});
}

ClientKitStore::ScanResult ClientKitStore::returnScanned(qint64 codclientekit,
                                                         const QString &code) const
{
    ScanResult result;
    const QString scanned = code.trimmed();
    if (scanned.isEmpty())
        return result;
    Transaction transaction(m_sql.conexao());
    // Every line of the client kit, held until the piece is written so two scans at once cannot
    // both take the last piece of a line, and read whole: the grids follow from these rows.
    PreparedStatement::Result locked = m_scanLines.exec({scanned, codclientekit});
    QSqlQuery &query = locked.query();
    const QSqlRecord layout = query.record();
    const int columns = layout.count();
    for (int i = 0; i < columns; ++i)
        result.items.columns << layout.fieldName(i);
    const auto place = [&layout](const char *name) { return layout.indexOf(QLatin1String(name)); };
    const int itemAt = place("coditemclientekit");
    const int qtAt = place("qt");
    const int returnedAt = place("qtdevolvido");
    const int descricaoAt = place("descricao");
    const int returnedLineAt = place("devolvidaok");
    const int scannedAt = place("lido");
    std::vector<QVariantList> &lines = result.items.rows;
    std::vector<size_t> ofProduct;
    std::vector<scancodes::LineQuantities> quantities;
    while (query.next()) {
        QVariantList line;
        line.reserve(columns);
        for (int i = 0; i < columns; ++i)
            line << query.value(i);
        if (line.at(scannedAt).toInt() == 1) {
            ofProduct.push_back(lines.size());
            quantities.push_back({line.at(qtAt).toInt(), line.at(returnedAt).toInt()});
        }
        lines.push_back(std::move(line));
    }
    if (ofProduct.empty())
        return {};
    result.descricao = lines[ofProduct.front()].at(descricaoAt).toString();
    const auto taken = scancodes::lineForScan(quantities);
    if (!taken) {
        // Said of the product as a whole, however many lines it stands on.
        result.outcome = ScanOutcome::WhollyReturned;
        for (const auto &line : quantities) {
            result.qt += line.qt;
            result.qtdevolvido += line.qtdevolvido;
        }
        result.items = {};
        return result;
    }
    QVariantList &line = lines[ofProduct[*taken]];
    result.coditemclientekit = line.at(itemAt).toLongLong();
    result.qt = quantities[*taken].qt;
    result.qtdevolvido = quantities[*taken].qtdevolvido + 1;
    addReturned(result.coditemclientekit, 1);
    transaction.commit();
    result.outcome = ScanOutcome::Returned;
    // The line as the update left it: one piece more, and counted as returned.
    line[returnedAt] = QVariant(result.qtdevolvido);
    line[returnedLineAt] = 1;
    // The returned items grid's rows: the returned quantity as `qt` and its value as `total`,
    // worked out as its statement does.
    const int unitAt = place("punit");
    const std::array<int, 4> shared{itemAt, place("codprod"), descricaoAt, unitAt};
    for (const int at : shared)
        result.returned.columns << layout.fieldName(at);
    result.returned.columns << QStringLiteral("qt") << QStringLiteral("total");
    for (const QVariantList &each : lines) {
        if (each.at(returnedLineAt).toInt() != 1)
            continue;
        QVariantList row;
        row.reserve(6);
        for (const int at : shared)
            row << each.at(at);
        const QVariant returned = each.at(returnedAt);
        const QVariant unit = each.at(unitAt);
        row << returned
            << (returned.isNull() || unit.isNull()
                    ? QVariant(QMetaType::fromType<double>())
                    : QVariant(unit.toDouble() * returned.toInt()));
        result.returned.rows.push_back(std::move(row));
    }
    return result;
}

std::optional<ClientKitStore::SheetHolder>
ClientKitStore::clientKitOfSheet(qint64 codkitbloco, int numficha) const
{
    // A sheet handed over twice by mistake opens the latest record of it.
    const auto row = m_sql.firstRow(
        QStringLiteral("select codclientekit, codbloco from clientekit "
                       "where codkitbloco=? and numficha=? order by codclientekit desc limit 1"),
        {codkitbloco, numficha});
    if (!row)
        return std::nullopt;
    return SheetHolder{row->value(0).toLongLong(), row->value(1).toLongLong()};
}

clientkits::ReturnOutcome ClientKitStore::returnWhole(qint64 coditemclientekit) const
{
    using clientkits::ReturnOutcome;
    Transaction transaction(m_sql.conexao());
    const auto item = lockItem(coditemclientekit);
    if (!item)
        return ReturnOutcome::NoSuchItem;
    if (clientkits::isFullyReturned(item->qt, item->qtdevolvido))
        return ReturnOutcome::AlreadyReturned;
    m_sql.exec(QStringLiteral("update itensclientekit set devolvida='S', "
                              "dtdevolucao=current_date, qtdevolvido=qt "
                              "where coditemclientekit=?"),
               {coditemclientekit});
    transaction.commit();
    return ReturnOutcome::Returned;
}

void ClientKitStore::returnWholeKit(qint64 codclientekit) const
{
    // One statement: every item of the kit comes back whole, or none does.
    m_sql.exec(QStringLiteral("update itensclientekit set devolvida='S', "
                              "dtdevolucao=current_date, qtdevolvido=qt where codclientekit=?"),
               {codclientekit});
}

void ClientKitStore::withdrawReturn(qint64 coditemclientekit) const
{
    m_sql.exec(QStringLiteral("update itensclientekit set devolvida='N', dtdevolucao=null, "
                              "qtdevolvido=0 where coditemclientekit=?"),
               {coditemclientekit});
}

clientkits::SettlementValues ClientKitStore::settle(qint64 codclientekit,
                                                    const SignedInUser &user) const
{
    Transaction transaction(m_sql.conexao());
    // Holds the items still while their totals are read, so the values written are the ones
    // of the items as they stand at this moment.
    m_sql.exec(QStringLiteral("select coditemclientekit from itensclientekit "
                              "where codclientekit=? for update"),
               {codclientekit});
    const clientkits::SettlementValues values =
        clientkits::settlementValues(itemTotals(codclientekit), returnedTotals(codclientekit));
    m_sql.exec(QStringLiteral("update clientekit set vlvendido=round(?,2), vldevolucao=?, "
                              "dtprestaconta=current_date, codusur=? where codclientekit=?"),
               {values.vendido, values.devolucao, userCode(user), codclientekit});
    transaction.commit();
    return values;
}

} // namespace kav
