/*
 * Reads and writes sales trips ("blocks") through one Sql helper: the block list and header
 * lookups, the kits loaded on a block, the client kits sold from them, and deleting an empty
 * block. Opening a block fills four grids and gathers two totals. Every change to a block's kits
 * or client kits runs in a Transaction that first locks the block's row with lockBlock, then
 * changes rows, then rewrites the block's stored totals before committing. The block's totals
 * columns are derived from its child tables by calculatotaisbloco or syncKitTotals, and totals
 * reads them back.
 */
#include "stores/blockstore.h"

#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "stores/receivables.h"

namespace kav {

namespace {

// The user's code as stored with a row: none when the signed-in user has no code.
QVariant userCode(const SignedInUser &user)
{
    // A code such as "42" is stored as the number 42; text that is not a number becomes 0, since
    // QString::toLongLong returns 0 when it cannot convert.
    return user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong());
}

// An invalid date, such as a default-constructed QDate, is bound as SQL null, so the column is
// cleared instead of receiving an invalid value.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Maps a filter choice to a fixed SQL column expression that is pasted into the query; only these
// strings ever reach the SQL text.
QString filterColumn(blocks::BlockFilter filter)
{
    switch (filter) {
    case blocks::BlockFilter::Descricao: return QStringLiteral("cadbloco.descricao");
    // The numeric code is cast to text so the same like pattern can match it.
    case blocks::BlockFilter::CodigoBloco: return QStringLiteral("cast(cadbloco.codbloco as char)");
    case blocks::BlockFilter::Representante: return QStringLiteral("cadfunc.nome");
    case blocks::BlockFilter::Rota: return QStringLiteral("cadrotavenda.descricao");
    }
    // Reached only for a value outside the listed cases; it falls back to the description column.
    return QStringLiteral("cadbloco.descricao");
}

// The where clause joins route, representative and vehicle as inner joins, so a block missing any
// of them is not listed, nor is one whose ativo is 'N'. The text ends in "and " and needs a
// condition appended by the caller.
const QString blockList = QStringLiteral(
    "select cadbloco.codbloco, cadbloco.descricao as bloco, cadbloco.codrota, "
    "cadrotavenda.descricao as rota, cadbloco.codfunc, cadfunc.nome, cadbloco.codveiculo, "
    "cadveiculo.descricao as veiculo, cadbloco.kmveiculoinicial, cadbloco.kmveiculofinal, "
    "cadbloco.dtsaida, cadbloco.dtvolta, cadbloco.vldepositado, cadbloco.vlemmaos, "
    "cadbloco.totaldespesas, cadbloco.vldiaria, cadbloco.diastrabalhados, "
    "cadbloco.percentcomissao, cadbloco.percentrepasse, cadbloco.qtkits, cadbloco.vlkits, "
    "cadbloco.vlkitszb, cadbloco.vldevolucao, cadbloco.vlvendido, cadbloco.vlvendidozb, "
    "cadbloco.vlrecebido, cadbloco.vlrepassado, cadbloco.qtpecastrocadas, "
    "cadbloco.qtpecasdefeitos, cadbloco.vlpecastrocadas, cadbloco.vlpecasdefeitos, "
    "cadbloco.codusur, cadbloco.usuario, cadbloco.dtmontagem, cadbloco.hrmontagem, "
    "cadbloco.statuscombustivel, cadbloco.dtprestacaodecontas, "
    "cadbloco.codusurpretacaodecontas, cadbloco.vlrepasserecuperado, cadbloco.vltotal "
    "from cadbloco, cadrotavenda, cadfunc, cadveiculo "
    "where cadfunc.codfunc=cadbloco.codfunc and cadrotavenda.CodRotaVenda=cadbloco.codrota "
    "and cadveiculo.codveiculo=cadbloco.codveiculo and cadbloco.ativo<>'N' and ");

// Ends with a space and no where, so callers append their own "where …". The left join keeps
// loaded kits whose client is unknown, with a null cliente.
const QString loadedKits = QStringLiteral(
    "select kitbloco.*, cadcliente.cliente from kitbloco "
    "left join cadcliente on cadcliente.codcli=kitbloco.codcli ");

// Already filters on codbloco with one placeholder, so callers append " and …" or " order by …"
// and must bind codbloco first.
const QString clientKits = QStringLiteral(
    "select clientekit.*, cadcliente.cliente, kits.descricaokit from clientekit "
    "left join cadcliente on cadcliente.codcli=clientekit.codcli "
    "left join kits on kits.codkit=clientekit.codkit where clientekit.codbloco=?");

// The block's sold value: its own column and vltotal, which the sales reports add up.
const QString soldValue = QStringLiteral(
    "(select coalesce(round(sum(vlvendido),2),0) from clientekit where codbloco=?)");

} // namespace

BlockStore::BlockStore(TConexao &conexao)
    : m_sql(conexao)
{
}

// ---- Block list ---------------------------------------------------------------------------

void BlockStore::showBlocks(QueryGridModel &grid, blocks::BlockFilter filter,
                            const QString &typed) const
{
    // The searched column comes from the fixed list above; the text is bound.
    grid.setQuery(blockList + filterColumn(filter)
                      + QStringLiteral(" like ? order by cadbloco.codbloco desc"),
                  {likeContains(typed)});
}

// ---- Trip header --------------------------------------------------------------------------

qint64 BlockStore::createBlock() const
{
    // Only the assembly date is set, from the database's current date; the result is the new
    // block's code as m_sql.insert returns it.
    return m_sql.insert(QStringLiteral("insert into cadbloco (dtmontagem) values (current_date)"));
}

// This lookup and the ones below return the first matching row, or nothing when no row has the
// code.
std::optional<QSqlRecord> BlockStore::block(qint64 codbloco) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadbloco where codbloco=?"), {codbloco});
}

std::optional<QSqlRecord> BlockStore::route(qint64 codrotavenda) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadrotavenda where CodRotaVenda=?"),
                          {codrotavenda});
}

std::optional<QSqlRecord> BlockStore::representative(qint64 codfunc) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadfunc where codfunc=?"), {codfunc});
}

std::optional<QSqlRecord> BlockStore::vehicle(qint64 codveiculo) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadveiculo where codveiculo=?"),
                          {codveiculo});
}

std::optional<QSqlRecord> BlockStore::promotion(qint64 codpromocao) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadpromocoes where codpromocao=?"),
                          {codpromocao});
}

// ---- Opening a block ----------------------------------------------------------------------

blocks::OpenedBlock BlockStore::openBlock(const blocks::BlockGrids &grids, qint64 codbloco) const
{
    // Fills the expense, loaded kit, receivable and client kit grids in turn; only the expense and
    // kit totals are carried back in OpenedBlock.
    blocks::OpenedBlock opened;
    showExpenses(grids.expenses, codbloco);
    opened.expenseTotal = expenseTotal(codbloco);
    showBlockKits(grids.kits, codbloco);
    opened.kitTotal = kitTotal(codbloco);
    showReceivables(grids.receivables, codbloco);
    showClientKits(grids.clientKits, codbloco);
    return opened;
}

// Cancelled expenses (ativo 'N') are left out. The left join keeps an expense whose user row is
// missing, showing a null login.
void BlockStore::showExpenses(QueryGridModel &grid, qint64 codbloco) const
{
    grid.setQuery(QStringLiteral(
                      "select despesabloco.coddespesa, despesabloco.descricao, "
                      "despesabloco.vlrdespesa, despesabloco.dtlancamento, "
                      "despesabloco.codusulancamento, cadusuario.login, despesabloco.dtbaixa, "
                      "despesabloco.documento, despesabloco.codbloco from despesabloco "
                      "left join cadusuario on cadusuario.codusur=despesabloco.codusulancamento "
                      "where despesabloco.codbloco=? and despesabloco.ativo<>'N' "
                      "order by despesabloco.coddespesa"),
                  {codbloco});
}

// coalesce turns the empty sum into 0, so a block with no active expenses gives 0.0 rather than a
// null value.
double BlockStore::expenseTotal(qint64 codbloco) const
{
    return m_sql
        .scalar(QStringLiteral("select coalesce(sum(vlrdespesa),0) from despesabloco "
                               "where codbloco=? and ativo<>'N'"),
                {codbloco})
        .toDouble();
}

void BlockStore::showBlockKits(QueryGridModel &grid, qint64 codbloco) const
{
    grid.setQuery(loadedKits
                      + QStringLiteral("where kitbloco.codbloco=? order by kitbloco.codkitbloco"),
                  {codbloco});
}

blocks::KitTotal BlockStore::kitTotal(qint64 codbloco) const
{
    // An aggregate with no group by yields one row even for a block with no kits, so an empty
    // block reads total 0 and qt 0.
    const auto row = m_sql.firstRow(QStringLiteral("select coalesce(sum(vltotal),0) as total, "
                                                   "count(codkitbloco) as qt from kitbloco "
                                                   "where codbloco=?"),
                                    {codbloco});
    blocks::KitTotal total;
    // If no row came back, the defaults of KitTotal are returned unchanged.
    if (row) {
        total.total = row->value(QStringLiteral("total")).toDouble();
        total.qt = row->value(QStringLiteral("qt")).toInt();
    }
    return total;
}

void BlockStore::showReceivables(QueryGridModel &grid, qint64 codbloco) const
{
    // Whatever condition liveReceivables builds for this connection goes between codbloco=? and
    // the ordering; codbloco is the only bound value.
    grid.setQuery(QStringLiteral("select * from contasreceber where codbloco=?")
                      + liveReceivables(m_sql) + QStringLiteral(" order by codrec"),
                  {codbloco});
}

void BlockStore::showClientKits(QueryGridModel &grid, qint64 codbloco) const
{
    grid.setQuery(clientKits + QStringLiteral(" order by clientekit.codclientekit"), {codbloco});
}

void BlockStore::showClientKits(QueryGridModel &grid, qint64 codbloco,
                                blocks::ClientKitFilter filter, const QString &typed) const
{
    // The searched column comes from this fixed pair; the text is bound.
    const QString column = filter == blocks::ClientKitFilter::Cpf
                               ? QStringLiteral("cadcliente.cpf")
                               : QStringLiteral("cadcliente.cliente");
    // codbloco fills the placeholder already in clientKits, and the typed text fills the like
    // placeholder, in that order.
    grid.setQuery(clientKits + QStringLiteral(" and ") + column
                      + QStringLiteral(" like ? order by clientekit.codclientekit"),
                  {codbloco, likeContains(typed)});
}

// ---- Kits of a block ----------------------------------------------------------------------

std::optional<QSqlRecord> BlockStore::kit(qint64 codkit) const
{
    return m_sql.firstRow(QStringLiteral("select * from kits where codkit=?"), {codkit});
}

// Returns false when no block has the code; otherwise the row stays locked until the caller's
// transaction commits or ends.
bool BlockStore::lockBlock(qint64 codbloco) const
{
    // Every change to a block's kits or client kits takes the block's row first, so they queue
    // in one order and the totals they write are never computed from a half-done neighbour.
    return m_sql
        .firstRow(QStringLiteral("select codbloco from cadbloco where codbloco=? for update"),
                  {codbloco})
        .has_value();
}

// Lock order is block row, then kit row, the same order used when changing or removing a loaded
// kit.
blocks::LoadOutcome BlockStore::loadKit(const blocks::KitLoad &load,
                                        const SignedInUser &user) const
{
    using blocks::LoadOutcome;
    Transaction transaction(m_sql.conexao());
    // An early return here and below skips commit, so nothing is written.
    if (!lockBlock(load.codbloco))
        return LoadOutcome::NoSuchBlock;
    // Holding the kit's row makes a second load of the same kit wait here until this one has
    // committed, and then find it.
    if (!m_sql.firstRow(QStringLiteral("select codkit from kits where codkit=? for update"),
                        {load.codkit}))
        return LoadOutcome::NoSuchKit;
    // The check covers every block, not just this one: kit 7 already loaded on block 3 gives
    // AlreadyInABlock when loaded on block 5.
    if (m_sql.firstRow(QStringLiteral("select codkitbloco from kitbloco where codkit=? limit 1"),
                       {load.codkit}))
        return LoadOutcome::AlreadyInABlock;
    // Inserting from a select on kits takes codkit and the description from the locked kit row;
    // the remaining values come from the load and the user.
    m_sql.insert(QStringLiteral("insert into kitbloco (qtd, vlrunitario, vltotal, dtinsercao, "
                                "codusur, codbloco, codkit, descricao) "
                                "select ?, ?, ?, current_date, ?, ?, codkit, descricaokit "
                                "from kits where codkit=?"),
                 {load.qtd, load.vlrunitario, load.vltotal, userCode(user), load.codbloco,
                  load.codkit});
    // Recomputes all the block's totals, not just the kit columns, inside the same transaction
    // before commit.
    calculatotaisbloco(load.codbloco);
    transaction.commit();
    return LoadOutcome::Loaded;
}

void BlockStore::syncKitTotals(qint64 codbloco) const
{
    // Rewrites only vlkits, rounded to two places, and qtkits; the three placeholders all take the
    // same block code.
    m_sql.exec(QStringLiteral(
                   "update cadbloco set "
                   "vlkits=(select coalesce(round(sum(vltotal),2),0) from kitbloco where codbloco=?), "
                   "qtkits=(select count(*) from kitbloco where codbloco=?) where codbloco=?"),
               {codbloco, codbloco, codbloco});
}

bool BlockStore::changeKitQuantity(qint64 codkitbloco, int qtd) const
{
    // The block is looked up before the transaction so its row can be locked before the loaded
    // kit's row, keeping the block-then-kit order of loadKit.
    const QVariant codbloco = m_sql.scalar(
        QStringLiteral("select codbloco from kitbloco where codkitbloco=?"), {codkitbloco});
    if (codbloco.isNull())
        return false;
    Transaction transaction(m_sql.conexao());
    lockBlock(codbloco.toLongLong());
    const auto loaded = m_sql.firstRow(
        QStringLiteral("select vlrunitario from kitbloco where codkitbloco=? for update"),
        {codkitbloco});
    // False also when the loaded kit was removed between the first read and this locked read.
    if (!loaded)
        return false;
    // The new line total is computed by blocks::entryTotal from the stored unit price and the new
    // quantity.
    const double total = blocks::entryTotal(loaded->value(0).toDouble(), qtd);
    m_sql.exec(QStringLiteral("update kitbloco set qtd=?, vltotal=? where codkitbloco=?"),
               {qtd, total, codkitbloco});
    // Only the kit totals can change here; sold and returned values come from client kits and are
    // not touched.
    syncKitTotals(codbloco.toLongLong());
    transaction.commit();
    return true;
}

void BlockStore::removeKit(qint64 codkitbloco) const
{
    // A missing row (null code) means the loaded kit is already gone, and nothing is done.
    const QVariant codbloco = m_sql.scalar(
        QStringLiteral("select codbloco from kitbloco where codkitbloco=?"), {codkitbloco});
    if (codbloco.isNull())
        return;  // already taken out
    Transaction transaction(m_sql.conexao());
    lockBlock(codbloco.toLongLong());
    m_sql.exec(QStringLiteral("delete from kitbloco where codkitbloco=?"), {codkitbloco});
    // Unlike a quantity change, removal recomputes every total of the block.
    calculatotaisbloco(codbloco.toLongLong());
    transaction.commit();
}

blocks::BlockTotals BlockStore::calculatotaisbloco(qint64 codbloco) const
{
    // Seven placeholders, all bound to codbloco: one for soldValue, one each for the returned,
    // expense, kit value and kit count subqueries, one for the second soldValue, and one for the
    // where. vlvendido and vltotal receive the same rounded sum.
    m_sql.exec(
        QStringLiteral("update cadbloco set vlvendido=") + soldValue
            + QStringLiteral(
                ", vldevolucao=(select coalesce(round(sum(vldevolucao),2),0) from clientekit "
                "where codbloco=?), "
                "totaldespesas=(select coalesce(round(sum(vlrdespesa),2),0) from despesabloco "
                "where codbloco=? and ativo<>'N'), "
                "vlkits=(select coalesce(round(sum(vltotal),2),0) from kitbloco where codbloco=?), "
                "qtkits=(select count(*) from kitbloco where codbloco=?), vltotal=")
            + soldValue + QStringLiteral(" where codbloco=?"),
        {codbloco, codbloco, codbloco, codbloco, codbloco, codbloco, codbloco});
    // Reads the stored values back so the caller sees exactly what was written.
    return totals(codbloco);
}

blocks::BlockTotals BlockStore::totals(qint64 codbloco) const
{
    blocks::BlockTotals totals;
    // A block that no longer exists returns a BlockTotals with its default values.
    const auto row = m_sql.firstRow(
        QStringLiteral("select vlvendido, vldevolucao, totaldespesas, vlkits, qtkits, vltotal "
                       "from cadbloco where codbloco=?"),
        {codbloco});
    if (!row)
        return totals;
    totals.vlvendido = row->value(QStringLiteral("vlvendido")).toDouble();
    totals.vldevolucao = row->value(QStringLiteral("vldevolucao")).toDouble();
    totals.totaldespesas = row->value(QStringLiteral("totaldespesas")).toDouble();
    totals.vlkits = row->value(QStringLiteral("vlkits")).toDouble();
    totals.qtkits = row->value(QStringLiteral("qtkits")).toInt();
    totals.vltotal = row->value(QStringLiteral("vltotal")).toDouble();
    return totals;
}

// ---- Clients of a block -------------------------------------------------------------------

std::optional<QSqlRecord> BlockStore::client(qint64 codcli) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadcliente where codcli=?"), {codcli});
}

std::optional<QSqlRecord> BlockStore::loadedKit(qint64 codkitbloco) const
{
    return m_sql.firstRow(loadedKits + QStringLiteral("where kitbloco.codkitbloco=?"),
                          {codkitbloco});
}

// Searches loaded kits of every block by description, not those of one block.
void BlockStore::showKitSearch(QueryGridModel &grid, const QString &typed) const
{
    grid.setQuery(loadedKits
                      + QStringLiteral("where kitbloco.descricao like ? "
                                       "order by kitbloco.codkitbloco"),
                  {likeContains(typed)});
}

std::optional<qint64> BlockStore::firstClientKit(qint64 codbloco) const
{
    // min over no rows is null, which becomes nothing; otherwise the lowest client kit code of the
    // block.
    const QVariant code = m_sql.scalar(
        QStringLiteral("select min(codclientekit) from clientekit where codbloco=?"), {codbloco});
    if (code.isNull())
        return std::nullopt;
    return code.toLongLong();
}

std::optional<QSqlRecord> BlockStore::clientKit(qint64 codclientekit) const
{
    return m_sql.firstRow(QStringLiteral("select * from clientekit where codclientekit=?"),
                          {codclientekit});
}

blocks::ClientKitSave BlockStore::saveClientKit(const blocks::ClientKit &clientKit) const
{
    using blocks::ClientKitOutcome;
    blocks::ClientKitSave result;
    Transaction transaction(m_sql.conexao());
    // The block row is locked before anything is read, as in the other kit changes.
    if (!lockBlock(clientKit.codbloco)) {
        result.outcome = ClientKitOutcome::NoSuchBlock;
        return result;
    }
    // The client kit records the kit itself; its items record the loaded kit.
    const QVariant codkit = m_sql.scalar(
        QStringLiteral("select codkit from kitbloco where codkitbloco=?"), {clientKit.codkitbloco});
    if (codkit.isNull()) {
        result.outcome = ClientKitOutcome::NoSuchLoadedKit;
        return result;
    }
    // The order matches the column lists of both the update and the insert below; the update
    // appends codclientekit for its where.
    const QVariantList values{clientKit.codbloco,
                              clientKit.codkitbloco,
                              codkit,
                              clientKit.codcli,
                              clientKit.numficha,
                              clientKit.vlkit,
                              clientKit.vlvendido,
                              clientKit.vlrepasse,
                              clientKit.vlfalta,
                              clientKit.qtpecas,
                              clientKit.qtpecastroca,
                              dateOrNull(clientKit.dtprestaconta),
                              clientKit.obs};
    // A set codclientekit means an update of an existing client kit, whose row is locked first; no
    // items are copied on this path.
    if (clientKit.codclientekit) {
        if (!m_sql.firstRow(QStringLiteral("select codclientekit from clientekit "
                                           "where codclientekit=? for update"),
                            {*clientKit.codclientekit})) {
            result.outcome = ClientKitOutcome::NoSuchClientKit;
            return result;
        }
        m_sql.exec(QStringLiteral("update clientekit set codbloco=?, codkitbloco=?, codkit=?, "
                                  "codcli=?, numficha=?, vlkit=?, vlvendido=?, vlrepasse=?, "
                                  "vlfalta=?, qtpecas=?, qtpecastroca=?, dtprestaconta=?, obs=? "
                                  "where codclientekit=?"),
                   values + QVariantList{*clientKit.codclientekit});
        result.codclientekit = *clientKit.codclientekit;
    } else {
        // A new client kit gets a new code, and then the kit's items are copied to it.
        result.codclientekit = m_sql.insert(
            QStringLiteral("insert into clientekit (codbloco, codkitbloco, codkit, codcli, "
                           "numficha, vlkit, vlvendido, vlrepasse, vlfalta, qtpecas, "
                           "qtpecastroca, dtprestaconta, obs) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        // Every item of the kit in one statement, not returned yet.
        result.itemsCopied = m_sql.execute(
            QStringLiteral("insert into itensclientekit (codprod, codclientekit, codcli, vltotal, "
                           "qt, codbloco, codkit, devolvida, dtdevolucao, qtdevolvido) "
                           "select codprod, ?, ?, punit, qt, ?, ?, 'N', null, 0 from itenskit "
                           "where codkit=? order by coditemkit"),
            {result.codclientekit, clientKit.codcli, clientKit.codbloco, clientKit.codkitbloco,
             codkit});
    }
    // Sold and returned values depend on client kits, so the whole block is recalculated before
    // commit.
    calculatotaisbloco(clientKit.codbloco);
    transaction.commit();
    return result;
}

// ---- Deleting a block ---------------------------------------------------------------------

blocks::BlockDeletion BlockStore::deleteBlock(qint64 codbloco) const
{
    // A block that no longer exists is reported as deleted, with no message.
    blocks::BlockDeletion result;
    Transaction transaction(m_sql.conexao());
    if (!lockBlock(codbloco)) {
        result.deleted = true;  // already gone
        return result;
    }
    // Shared locks: a row being added to the block by another workstation is waited for and
    // counted, and none can be added until this ends.
    const auto count = [&](const char *table) {
        return m_sql
            .scalar(QStringLiteral("select count(*) from %1 where codbloco=? lock in share mode")
                        .arg(QLatin1String(table)),
                    {codbloco})
            .toInt();
    };
    // Four counts over the block's loaded kits, client kits, expenses and receivables; any nonzero
    // count blocks the deletion.
    result.contents.loadedKits = count("kitbloco");
    result.contents.clientKits = count("clientekit");
    result.contents.expenses = count("despesabloco");
    result.contents.receivables = count("contasreceber");
    // For example, a block with two expenses has contents.expenses 2, so the refusal message from
    // blocks::deleteRefusal is returned and commit is skipped.
    if (!result.contents.isEmpty()) {
        result.message = blocks::deleteRefusal(codbloco, result.contents);
        return result;
    }
    // Reached only when all four counts are zero, with the block row still locked.
    m_sql.exec(QStringLiteral("delete from cadbloco where codbloco=?"), {codbloco});
    transaction.commit();
    result.deleted = true;
    return result;
}

} // namespace kav
