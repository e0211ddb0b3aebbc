/*
 * Reads and writes kits, their lines and the returns of the settlement, all through one Sql. Each
 * write that first checks and then changes data opens a Transaction and locks the kit's or the
 * line's row with "for update" before the check. Every change to the lines calls syncKitTotals
 * inside that same transaction, so kits.vltotal and kits.qtitens follow the lines. Returns go
 * through applyReturn, which locks the line, checks the quantities with the kits helpers and then
 * adds to qtdevolucao or sets it.
 */
#include "stores/kitstore.h"

#include "core/querygridmodel.h"
#include "core/signedinuser.h"

namespace kav {

namespace {

// The user's code as stored with a row: none when the signed-in user has no code.
QVariant userCode(const SignedInUser &user)
{
    // A code that is not a number also becomes 0, because QString::toLongLong returns 0 on
    // failure.
    return user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong());
}

// The join is made through the where clause, so a line whose product is gone is left out. The
// callers append " and …" conditions to this text.
const QString settlementColumns = QStringLiteral(
    "select itenskit.coditemkit, itenskit.codprod, cadprod.descricao, itenskit.punit, "
    "itenskit.qt, itenskit.vlliq, itenskit.devolucao, itenskit.dtdevolucao, "
    "itenskit.qtdevolucao from itenskit, cadprod where cadprod.codprod=itenskit.codprod");

} // namespace

KitStore::KitStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void KitStore::showKits(QueryGridModel &grid, kits::KitSearch column, const QString &typed) const
{
    // The searched column comes from this fixed pair; the text is bound.
    const QString condition = column == kits::KitSearch::Codigo
                                  ? QStringLiteral("cast(kits.codkit as char) like ?")
                                  : QStringLiteral("kits.descricaokit like ?");
    // The code is cast to char so that like can match part of a number. The left join keeps kits
    // that have no client.
    grid.setQuery(QStringLiteral(
                      "select kits.codkit, kits.descricaokit, cadcliente.cliente, kits.dtkit, "
                      "kits.dtsaida, kits.dtvolta, kits.obs, kits.qtitens, kits.vltotal, "
                      "kits.vldevolucao, kits.faturado, kits.dtfatura from kits left join "
                      "cadcliente on cadcliente.codcli=kits.codcli where ")
                      + condition,
                  {likeContains(typed)});
}

void KitStore::showKitLines(QueryGridModel &grid, qint64 codkit) const
{
    grid.setQuery(QStringLiteral("select itenskit.*, cadprod.descricao from itenskit, cadprod "
                                 "where cadprod.codprod=itenskit.codprod and codkit=?"),
                  {codkit});
}

kits::KitTotals KitStore::kitTotals(qint64 codkit) const
{
    kits::KitTotals totals;
    // The group by gives no row for a kit without lines, so hasLines stays false and the totals
    // stay at their defaults.
    const auto row = m_sql.firstRow(
        QStringLiteral("select count(coditemkit) as itens, sum(qt) as qtitens, "
                       "sum(vlliq) as valor, sum(psugestao) as psugestao from itenskit "
                       "where codkit=? group by codkit"),
        {codkit});
    if (!row)
        return totals;
    totals.hasLines = true;
    totals.itens = row->value(QStringLiteral("itens")).toInt();
    totals.qtitens = row->value(QStringLiteral("qtitens")).toDouble();
    totals.valor = row->value(QStringLiteral("valor")).toDouble();
    totals.psugestao = row->value(QStringLiteral("psugestao")).toDouble();
    return totals;
}

qint64 KitStore::createKit(const SignedInUser &user) const
{
    // The totals start in step with the (empty) list of lines.
    return m_sql.insert(
        QStringLiteral("insert into kits (dtkit, codusuario, usuario, vltotal, qtitens) "
                       "values (current_date, ?, ?, 0, 0)"),
        {userCode(user), user.login});
}

void KitStore::syncKitTotals(qint64 codkit) const
{
    // coalesce writes 0 rather than null for a kit without lines. The quantity is rounded, so
    // lines of 2.4 and 1 give qtitens 3. The same codkit is bound three times, once for each
    // placeholder.
    m_sql.exec(QStringLiteral(
                   "update kits set "
                   "vltotal=(select coalesce(sum(vlliq),0) from itenskit where codkit=?), "
                   "qtitens=(select coalesce(round(sum(qt)),0) from itenskit where codkit=?) "
                   "where codkit=?"),
               {codkit, codkit, codkit});
}

std::optional<QSqlRecord> KitStore::findProduct(const QString &typed) const
{
    // A text made only of digits is searched as a code, even when a description holds those
    // digits.
    if (kits::isAllDigits(typed)) {
        bool ok = false;
        const qint64 code = typed.toLongLong(&ok);
        if (!ok)
            return std::nullopt;  // more digits than any code has
        return m_sql.firstRow(QStringLiteral("select * from cadprod where codprod=?"), {code});
    }
    // With no order by, the server decides which product comes first when several match.
    return m_sql.firstRow(QStringLiteral("select * from cadprod where descricao like ?"),
                          {likeContains(typed)});
}

kits::InsertOutcome KitStore::insertLine(const kits::NewLine &line,
                                         const SignedInUser &user) const
{
    Transaction transaction(m_sql.conexao());
    // Serialises the line inserts of one kit, so the duplicate check holds until the commit.
    m_sql.exec(QStringLiteral("select codkit from kits where codkit=? for update"),
               {line.codkit});
    // A duplicate returns before commit(), so nothing is written.
    if (m_sql.firstRow(
            QStringLiteral("select coditemkit from itenskit where codprod=? and codkit=?"),
            {line.codprod, line.codkit}))
        return kits::InsertOutcome::Duplicate;
    // The values follow the column list. psugestao and perccomiss are rounded to two places by the
    // server, while punit and vlliq are stored as given.
    m_sql.insert(QStringLiteral("insert into itenskit (codprod, codkit, punit, qt, codusuario, "
                                "usuario, vlliq, psugestao, perccomiss, obs) "
                                "values (?, ?, ?, ?, ?, ?, ?, round(?,2), round(?,2), ?)"),
                 {line.codprod, line.codkit, line.punit, line.qt, userCode(user), user.login,
                  line.vlliq, line.psugestao, line.perccomiss, line.obs});
    // The totals run inside the transaction, after the insert, so they already count the new line.
    syncKitTotals(line.codkit);
    transaction.commit();
    return kits::InsertOutcome::Inserted;
}

void KitStore::deleteLine(qint64 coditemkit) const
{
    Transaction transaction(m_sql.conexao());
    // codkit is read before the delete because the line is gone afterwards. The "for update" holds
    // the line until the commit.
    const QVariant codkit = m_sql.scalar(
        QStringLiteral("select codkit from itenskit where coditemkit=? for update"), {coditemkit});
    // A missing line gives a null, and the method returns without deleting anything or syncing.
    if (codkit.isNull())
        return;  // already gone
    m_sql.exec(QStringLiteral("delete from itenskit where coditemkit=?"), {coditemkit});
    syncKitTotals(codkit.toLongLong());
    transaction.commit();
}

KitDeletion KitStore::deleteKit(qint64 codkit) const
{
    KitDeletion result;
    Transaction transaction(m_sql.conexao());
    // Loading a kit into a block takes the kit's row first: holding it here makes such a load
    // wait and then find the kit gone, and no load can slip in between the check and the delete.
    if (!m_sql.firstRow(QStringLiteral("select codkit from kits where codkit=? for update"),
                        {codkit}))
        return result;
    // Locking reads, so a load committed while this waited is seen.
    for (const QString &statement :
         {QStringLiteral("select codbloco from kitbloco where codkit=? limit 1 lock in share mode"),
          QStringLiteral("select codbloco from clientekit where codkit=? limit 1 "
                         "lock in share mode")}) {
        // Either table naming the kit stops the delete. A null codbloco leaves result.codbloco
        // empty.
        if (const auto holder = m_sql.firstRow(statement, {codkit})) {
            result.outcome = KitDeletion::Outcome::Loaded;
            if (!holder->value(0).isNull())
                result.codbloco = holder->value(0).toLongLong();
            return result;
        }
    }
    // The lines are deleted before the kit, in the same transaction as the checks above.
    m_sql.exec(QStringLiteral("delete from itenskit where codkit=?"), {codkit});
    m_sql.exec(QStringLiteral("delete from kits where codkit=?"), {codkit});
    transaction.commit();
    result.outcome = KitDeletion::Outcome::Deleted;
    return result;
}

QString KitStore::pictureFolder() const
{
    // The value is returned as stored, without trimming.
    return m_sql.scalar(QStringLiteral("select fotos from cadparametos")).toString();
}

void KitStore::showSettlementLines(QueryGridModel &grid, qint64 codkit) const
{
    grid.setQuery(settlementColumns + QStringLiteral(" and codkit=?"), {codkit});
}

void KitStore::showReturnedLines(QueryGridModel &grid, qint64 codkit) const
{
    grid.setQuery(settlementColumns + QStringLiteral(" and devolucao='S' and codkit=?"),
                  {codkit});
}

// Both totals statements must name their columns itens and valor. Only those two are read from the
// row.
kits::SettlementTotals KitStore::settlementTotalsOf(const QString &statement,
                                                    qint64 codkit) const
{
    kits::SettlementTotals totals;
    const auto row = m_sql.firstRow(statement, {codkit});
    if (!row)
        return totals;
    totals.hasLines = true;
    totals.itens = row->value(QStringLiteral("itens")).toInt();
    totals.valor = row->value(QStringLiteral("valor")).toDouble();
    return totals;
}

kits::SettlementTotals KitStore::settlementTotals(qint64 codkit) const
{
    return settlementTotalsOf(
        QStringLiteral("select count(coditemkit) as itens, sum(qt) as qtitens, "
                       "sum(vlliq) as valor from itenskit where codkit=? group by codkit"),
        codkit);
}

kits::SettlementTotals KitStore::returnedTotals(qint64 codkit) const
{
    return settlementTotalsOf(
        QStringLiteral("select count(coditemkit) as itens, sum(qt) as qtitens, "
                       "sum(vlliq) as valor from itenskit where devolucao='S' and codkit=? "
                       "group by codkit"),
        codkit);
}

std::optional<KitStore::LockedLine> KitStore::lockLine(qint64 coditemkit) const
{
    // The lock lasts only while a transaction is open, so the caller must have started one.
    // applyReturn does so.
    const auto row = m_sql.firstRow(
        QStringLiteral("select qt, qtdevolucao from itenskit where coditemkit=? for update"),
        {coditemkit});
    if (!row)
        return std::nullopt;
    return LockedLine{row->value(0).toDouble(), row->value(1).toDouble()};
}

kits::ReturnOutcome KitStore::returnPart(qint64 coditemkit, int quantity) const
{
    // Zero or a negative quantity is refused before any transaction or read.
    if (quantity <= 0)
        return kits::ReturnOutcome::NotPositive;
    return applyReturn(coditemkit, quantity);
}

kits::ReturnOutcome KitStore::returnWhole(qint64 coditemkit) const
{
    return applyReturn(coditemkit, std::nullopt);
}

// The order is lock, check, update and commit, so two returns on one line cannot both pass the
// checks against the same quantities.
kits::ReturnOutcome KitStore::applyReturn(qint64 coditemkit, std::optional<int> quantity) const
{
    using kits::ReturnOutcome;
    Transaction transaction(m_sql.conexao());
    const auto line = lockLine(coditemkit);
    if (!line)
        return ReturnOutcome::NoSuchLine;
    if (kits::isFullyReturned(line->qt, line->qtdevolucao))
        return ReturnOutcome::AlreadyReturned;
    if (quantity) {
        // A quantity above what remainingToReturn reports is refused. For example, with
        // qtdevolucao 4 and a quantity of 3 accepted, the update below makes it 7.
        if (kits::remainingToReturn(line->qt, line->qtdevolucao) < *quantity)
            return ReturnOutcome::AboveRemaining;
        m_sql.exec(QStringLiteral("update itenskit set devolucao='S', dtdevolucao=current_date, "
                                  "qtdevolucao=coalesce(qtdevolucao,0)+? where coditemkit=?"),
                   {*quantity, coditemkit});
    } else {
        // The whole quantity replaces any earlier partial return instead of adding to it.
        m_sql.exec(QStringLiteral("update itenskit set devolucao='S', dtdevolucao=current_date, "
                                  "qtdevolucao=qt where coditemkit=?"),
                   {coditemkit});
    }
    transaction.commit();
    return ReturnOutcome::Returned;
}

void KitStore::withdrawReturn(qint64 coditemkit) const
{
    // This runs without a transaction or lock. It clears the whole return, whatever amount had
    // come back, and leaves the kit's stored totals as they are.
    m_sql.exec(QStringLiteral("update itenskit set devolucao='N', dtdevolucao=null, qtdevolucao=0 "
                              "where coditemkit=?"),
               {coditemkit});
}

} // namespace kav
