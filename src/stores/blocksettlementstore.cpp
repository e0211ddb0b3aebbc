/*
 * Reads and writes what a block's settlement needs: the block search, its expenses, its receivable
 * entries, its client kits and the printed sheet built from all of them. Each method runs its
 * statements through one Sql helper on the given connection; the only spliced text is a column
 * name picked from a fixed list, and every typed value is bound. Adding or cancelling an expense
 * holds the block's row, changes the expense and rewrites cadbloco.totaldespesas inside one
 * transaction. Which optional contasreceber columns exist is read from the schema once and cached;
 * that decides whether a cheque's holder is written and whether entries can be cancelled.
 */
#include "stores/blocksettlementstore.h"

#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "stores/receivables.h"

namespace kav {

using namespace settlement;

namespace {

// The signed-in user's code as a bound value: null when the code is empty, otherwise the code read
// as a 64-bit number.
QVariant userCode(const SignedInUser &user)
{
    return user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong());
}

// Turns an empty text into SQL null, so optional fields store null rather than an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The spliced columns come from these fixed lists; every typed value is bound.
QString textColumn(TextFilter filter)
{
    // Any value outside the three listed filters falls through to the block's description below.
    switch (filter) {
    case TextFilter::DescricaoBloco: return QStringLiteral("cadbloco.descricao");
    case TextFilter::Rota: return QStringLiteral("cadrotavenda.descricao");
    case TextFilter::Representante: return QStringLiteral("ifnull(cadfunc.apelido, cadfunc.nome)");
    }
    return QStringLiteral("cadbloco.descricao");
}

QString dateColumn(DateFilter filter)
{
    // Every filter other than Retorno bounds the departure date.
    return filter == DateFilter::Retorno ? QStringLiteral("cadbloco.dtvolta")
                                         : QStringLiteral("cadbloco.dtsaida");
}

// Because of the group by, a block with no active expense gives no row at all rather than a zero
// sum.
const QString expenseTotalSql = QStringLiteral(
    "select round(sum(vlrdespesa),2) total from despesabloco where codbloco=? and ativo<>'N' "
    "group by codbloco");

// A null result means nothing to sum; any other value is read as a number.
std::optional<double> optionalSum(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

BlockSettlementStore::BlockSettlementStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void BlockSettlementStore::showBlocks(QueryGridModel &grid, const BlockSearch &search) const
{
    // The inner joins leave out a block whose representative or route is not registered. The
    // newest block codes come first.
    grid.setQuery(
        QStringLiteral("select cadbloco.codbloco, cadbloco.descricao, cadbloco.codfunc, "
                       "ifnull(cadfunc.apelido, cadfunc.nome) as representante, "
                       "cadrotavenda.descricao as descricao_1, cadbloco.dtsaida, cadbloco.dtvolta "
                       "from cadbloco, cadfunc, cadrotavenda "
                       "where cadfunc.codfunc=cadbloco.codfunc "
                       "and cadrotavenda.CodRotaVenda=cadbloco.codrota and ")
            + textColumn(search.textColumn) + QStringLiteral(" like ? and ")
            + dateColumn(search.dateColumn)
            + QStringLiteral(" between ? and ? order by cadbloco.codbloco desc"),
        {likeContains(search.typed), search.from, search.to});
}

std::optional<QSqlRecord> BlockSettlementStore::vehicle(qint64 codveiculo) const
{
    return m_sql.firstRow(QStringLiteral("select * from cadveiculo where codveiculo=?"),
                          {codveiculo});
}

std::optional<QSqlRecord> BlockSettlementStore::client(qint64 codcli) const
{
    return m_sql.firstRow(QStringLiteral("select codcli, cliente from cadcliente where codcli=?"),
                          {codcli});
}

// ---- Expenses ------------------------------------------------------------------------------

void BlockSettlementStore::showExpenses(QueryGridModel &grid, qint64 codbloco) const
{
    // The left join keeps an expense whose launching user is missing, with an empty login.
    // Cancelled expenses (ativo 'N') are not listed.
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

std::optional<double> BlockSettlementStore::expenseTotal(qint64 codbloco) const
{
    // Yields nothing, rather than zero, when the sum is null.
    return optionalSum(m_sql.scalar(expenseTotalSql, {codbloco}));
}

// Must run inside an open transaction. The row lock makes concurrent additions and cancellations
// on one block wait for each other, so each recomputed total counts every committed change.
void BlockSettlementStore::lockBlock(const QVariant &codbloco) const
{
    m_sql.exec(QStringLiteral("select codbloco from cadbloco where codbloco=? for update"),
               {codbloco});
}

// Writes the recomputed sum of active expenses into the block's row, then reads the same sum back
// for the caller. Coalesce turns a block without expenses into 0, not null.
double BlockSettlementStore::syncExpenseTotal(const QVariant &codbloco) const
{
    m_sql.exec(QStringLiteral("update cadbloco set totaldespesas=(select "
                              "coalesce(round(sum(vlrdespesa),2),0) from despesabloco "
                              "where codbloco=? and ativo<>'N') where codbloco=?"),
               {codbloco, codbloco});
    return m_sql
        .scalar(QStringLiteral("select coalesce(round(sum(vlrdespesa),2),0) from despesabloco "
                               "where codbloco=? and ativo<>'N'"),
                {codbloco})
        .toDouble();
}

double BlockSettlementStore::addExpense(qint64 codbloco, const Expense &expense,
                                        const SignedInUser &user) const
{
    Transaction transaction(m_sql.conexao());
    // The block is held before the insert so the total written below includes this expense and no
    // half-finished one from elsewhere.
    lockBlock(codbloco);
    // The value is rounded to two decimals by the server, the launch date is the server's date,
    // and the row starts active.
    m_sql.insert(QStringLiteral("insert into despesabloco (descricao, vlrdespesa, dtlancamento, "
                                "codusulancamento, ativo, documento, codbloco) "
                                "values (?, round(?,2), current_date, ?, 'S', ?, ?)"),
                 {expense.descricao, expense.valor, userCode(user), expense.documento, codbloco});
    // Run after the insert and before the commit, so the stored total and the returned one both
    // include the new expense.
    const double total = syncExpenseTotal(codbloco);
    transaction.commit();
    return total;
}

std::optional<double> BlockSettlementStore::cancelExpense(qint64 coddespesa,
                                                          const SignedInUser &user) const
{
    // Looked up before the transaction: an unknown expense code returns nothing without opening
    // one.
    const QVariant codbloco = m_sql.scalar(
        QStringLiteral("select codbloco from despesabloco where coddespesa=?"), {coddespesa});
    if (codbloco.isNull())
        return std::nullopt;
    Transaction transaction(m_sql.conexao());
    lockBlock(codbloco);
    // The ativo condition makes a second cancellation of the same expense change no row.
    const int changed = m_sql.execute(
        QStringLiteral("update despesabloco set ativo='N', dtcancelamento=current_date, "
                       "codusurcancelamento=? where coddespesa=? and ativo<>'N'"),
        {userCode(user), coddespesa});
    // Already cancelled: returns without committing and without touching the block's total.
    if (changed == 0)
        return std::nullopt;
    const double total = syncExpenseTotal(codbloco);
    transaction.commit();
    return total;
}

// ---- Entries -------------------------------------------------------------------------------

const EntryColumns &BlockSettlementStore::entryColumns() const
{
    // The schema is read on the first call only; later calls return the cached answer for the life
    // of this store.
    if (m_columns)
        return *m_columns;
    EntryColumns columns;
    // Only the five optional column names can come back, so every row lands in exactly one branch
    // below.
    const auto rows = m_sql.rows(
        QStringLiteral("select lower(column_name), data_type, character_maximum_length "
                       "from information_schema.columns where table_schema=database() "
                       "and table_name='contasreceber' and lower(column_name) in "
                       "('titular', 'ativo', 'dtcancelamento', 'codusurcancelamento', "
                       "'numcheque')"));
    int cancellation = 0;
    for (const QSqlRecord &row : rows) {
        const QString name = row.value(0).toString();
        if (name == QLatin1String("titular"))
            columns.holder = true;
        else if (name == QLatin1String("numcheque")) {
            const QString type = row.value(1).toString().toLower();
            // The cheque number counts as text when its type names char or text: for example
            // varchar(20) gives isText with maxLength 20, while an int column gives isText false
            // and maxLength 18.
            columns.cheque.isText = type.contains(QLatin1String("char"))
                                    || type.contains(QLatin1String("text"));
            // A text column without a reported length also falls back to 18.
            columns.cheque.maxLength = columns.cheque.isText && !row.value(2).isNull()
                                           ? row.value(2).toInt()
                                           : 18;
        } else
            ++cancellation;
    }
    // Cancellation needs all three of ativo, dtcancelamento and codusurcancelamento; with only two
    // present the count is 2 and entries cannot be cancelled.
    columns.cancellation = cancellation == 3;
    m_columns = columns;
    return *m_columns;
}

QString BlockSettlementStore::activeEntries() const
{
    // A condition fragment from liveReceivables that the entry queries append right after their
    // where clause.
    return liveReceivables(m_sql);
}

void BlockSettlementStore::showEntries(QueryGridModel &grid, qint64 codbloco) const
{
    // The left join keeps an entry whose currency code is unregistered, with a null currency name.
    grid.setQuery(QStringLiteral("select contasreceber.*, cadmoeda.moeda as nomemoeda "
                                 "from contasreceber left join cadmoeda "
                                 "on cadmoeda.codmoeda=contasreceber.moeda "
                                 "where contasreceber.codbloco is not null "
                                 "and contasreceber.codbloco=?")
                      + activeEntries() + QStringLiteral(" order by contasreceber.codrec"),
                  {codbloco});
}

std::optional<double> BlockSettlementStore::entryTotal(qint64 codbloco) const
{
    // As with expenses, the group by gives no row, and so no total, when the block has no live
    // entry.
    return optionalSum(m_sql.scalar(QStringLiteral("select round(sum(vlliq),2) as valor "
                                                   "from contasreceber where codbloco is not null "
                                                   "and codbloco=?")
                                        + activeEntries()
                                        + QStringLiteral(" group by codbloco"),
                                    {codbloco}));
}

qint64 BlockSettlementStore::addEntry(qint64 codbloco, const QVariant &codfunc,
                                      const Entry &entry, const SignedInUser &user) const
{
    // Reads the cached schema, querying it on first use.
    const bool holder = entryColumns().holder;
    QString columns = QStringLiteral(
        "codcli, codfunc, vlliq, dtlancamento, dtfaturamento, dtvencimento, dtquitacao, moeda, "
        "numcheque, numbanco, codusur, nomeusur, codvendedor, codbloco, historico, obs, "
        "numerodocumento");
    // Sixteen markers for seventeen columns: dtlancamento takes the server's current date instead
    // of a bound value.
    QString marks = QStringLiteral("?, ?, round(?,2), current_date, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?");
    QVariantList values;
    // Both branches supply the first nine values, for codcli through numbanco, in column order.
    if (entry.cheque) {
        // A cheque stays open until it clears.
        values = {entry.codcli, codfunc, entry.valor, entry.data, entry.vencimento, QVariant(),
                  kMoedaCheque, entry.numcheque, QString::number(entry.numbanco)};
    } else {
        // Money in hand or deposited is due and settled the day it is entered.
        const QDate today = m_sql.scalar(QStringLiteral("select current_date")).toDate();
        // No client, cheque number or bank is stored for cash; the due and settlement dates are
        // both the server's date, read just before.
        values = {QVariant(), codfunc, entry.valor, entry.data, today, today, kMoedaDinheiro,
                  QVariant(), QVariant()};
    }
    // The remaining seven values follow the column list: historico receives the observation and
    // obs receives the entry's kind letter, which details reads back as each entry line's tipo.
    values << userCode(user) << user.login << codfunc << codbloco
           << textOrNull(entry.observacao) << entryKindLetter(entry.kind)
           << textOrNull(entry.documento);
    // The holder is written only for a cheque, and only where the optional titular column exists.
    if (holder && entry.cheque) {
        columns += QStringLiteral(", titular");
        marks += QStringLiteral(", ?");
        values << textOrNull(entry.titular);
    }
    // Returns what the Sql helper's insert gives back for the new row.
    return m_sql.insert(QStringLiteral("insert into contasreceber (") + columns
                            + QStringLiteral(") values (") + marks + QStringLiteral(")"),
                        values);
}

bool BlockSettlementStore::cancelEntry(qint64 codrec, const SignedInUser &user) const
{
    // Without the three cancellation columns nothing is changed and false is returned.
    if (!entryColumns().cancellation)
        return false;
    // Only an entry tied to a block is cancelled; a null ativo counts as active, and an entry
    // already cancelled changes no row, which yields false.
    return m_sql.execute(QStringLiteral("update contasreceber set ativo='N', "
                                        "dtcancelamento=current_date, codusurcancelamento=? "
                                        "where codrec=? and codbloco is not null "
                                        "and coalesce(ativo,'S')<>'N'"),
                         {userCode(user), codrec})
           > 0;
}

std::vector<Bank> BlockSettlementStore::banks() const
{
    std::vector<Bank> list;
    for (const QSqlRecord &row : m_sql.rows(QStringLiteral(
             "select codbanco, banco, numbanco from cadbanco order by banco, codbanco"))) {
        list.push_back({row.value(0).toLongLong(), row.value(1).toString(),
                        row.value(2).toString()});
    }
    return list;
}

// ---- Client kits ---------------------------------------------------------------------------

void BlockSettlementStore::showClientKits(QueryGridModel &grid, qint64 codbloco, bool byCpf,
                                          const QString &typed) const
{
    // The searched column is one of two fixed names; the typed text is bound.
    const QString column = byCpf ? QStringLiteral("cadcliente.cpf")
                                 : QStringLiteral("cadcliente.cliente");
    // The typed text is bound twice: an empty text makes the first test true, so the block's every
    // client kit is listed; otherwise the chosen column must contain it.
    grid.setQuery(QStringLiteral("select clientekit.*, cadcliente.cliente, kits.descricaokit "
                                 "from clientekit "
                                 "left join cadcliente on cadcliente.codcli=clientekit.codcli "
                                 "left join kitbloco on kitbloco.codkitbloco=clientekit.codkitbloco "
                                 "left join kits on kits.codkit=kitbloco.codkit "
                                 "where clientekit.codbloco=? and (?='' or ")
                      + column
                      + QStringLiteral(" like ?) order by clientekit.codclientekit"),
                  {codbloco, typed, likeContains(typed)});
}

std::pair<double, double> BlockSettlementStore::clientKitSums(qint64 codbloco) const
{
    // Coalesce makes each sum 0 for a block without client kits.
    const auto row = m_sql.firstRow(
        QStringLiteral("select coalesce(round(sum(vlvendido),2),0), "
                       "coalesce(round(sum(vldevolucao),2),0) from clientekit where codbloco=?"),
        {codbloco});
    // An aggregate without group by returns one row, so this branch is reached only when the
    // helper finds no row at all.
    if (!row)
        return {0, 0};
    return {row->value(0).toDouble(), row->value(1).toDouble()};
}

// ---- Printed sheet -------------------------------------------------------------------------

std::optional<BlockDetails> BlockSettlementStore::details(qint64 codbloco) const
{
    // Left joins keep the block even when its route, representative or vehicle is not registered;
    // those fields then read as empty.
    const auto head = m_sql.firstRow(
        QStringLiteral("select cadbloco.*, cadrotavenda.descricao as rota, "
                       "ifnull(cadfunc.apelido, cadfunc.nome) as representante, "
                       "cadveiculo.descricao as veiculo, cadveiculo.placa "
                       "from cadbloco "
                       "left join cadrotavenda on cadrotavenda.CodRotaVenda=cadbloco.codrota "
                       "left join cadfunc on cadfunc.codfunc=cadbloco.codfunc "
                       "left join cadveiculo on cadveiculo.codveiculo=cadbloco.codveiculo "
                       "where cadbloco.codbloco=?"),
        {codbloco});
    // An unknown block code gives nothing.
    if (!head)
        return std::nullopt;
    BlockDetails details;
    details.codbloco = codbloco;
    details.descricao = head->value(QStringLiteral("descricao")).toString();
    details.rota = head->value(QStringLiteral("rota")).toString();
    details.representante = head->value(QStringLiteral("representante")).toString();
    details.veiculo = head->value(QStringLiteral("veiculo")).toString();
    const QString placa = head->value(QStringLiteral("placa")).toString();
    // The plate is appended only when present; for example vehicle "Van" with plate "XYZ" becomes
    // "Van - XYZ".
    if (!placa.isEmpty())
        details.veiculo += QStringLiteral(" - ") + placa;
    details.dtsaida = head->value(QStringLiteral("dtsaida")).toDate();
    details.dtvolta = head->value(QStringLiteral("dtvolta")).toDate();
    details.diastrabalhados = head->value(QStringLiteral("diastrabalhados"));
    details.kmveiculoinicial = head->value(QStringLiteral("kmveiculoinicial"));
    details.kmveiculofinal = head->value(QStringLiteral("kmveiculofinal"));
    // Each figure is kept as read, null included, keyed by its column name, so the sheet can tell
    // an unfilled value from zero.
    for (const char *column :
         {"vldepositado", "vlemmaos", "totaldespesas", "vldiaria", "diastrabalhados",
          "percentcomissao", "percentrepasse", "vlkits", "vlkitszb", "vldevolucao", "vlvendido",
          "vlvendidozb", "vlrecebido", "vlrepassado", "qtpecastrocadas", "qtpecasdefeitos"}) {
        const QString name = QString::fromLatin1(column);
        details.valores.insert(name, head->value(name));
    }

    for (const QSqlRecord &row : m_sql.rows(
             QStringLiteral("select codkitbloco, descricao, qtd, vlrunitario, vltotal "
                            "from kitbloco where codbloco=? order by codkitbloco"),
             {codbloco})) {
        details.kits.push_back({row.value(0).toLongLong(), row.value(1).toString(),
                                row.value(2).toInt(), row.value(3).toDouble(),
                                row.value(4).toDouble()});
    }
    // Sorted by the sheet number first, then by the row's own code for kits sharing a sheet.
    for (const QSqlRecord &row : m_sql.rows(
             QStringLiteral("select clientekit.numficha, cadcliente.cliente, kitbloco.descricao, "
                            "clientekit.vlkit, clientekit.vlvendido, clientekit.vldevolucao "
                            "from clientekit "
                            "left join cadcliente on cadcliente.codcli=clientekit.codcli "
                            "left join kitbloco on kitbloco.codkitbloco=clientekit.codkitbloco "
                            "where clientekit.codbloco=? "
                            "order by clientekit.numficha, clientekit.codclientekit"),
             {codbloco})) {
        details.clientKits.push_back({row.value(0).toInt(), row.value(1).toString(),
                                      row.value(2).toString(), row.value(3).toDouble(),
                                      row.value(4).toDouble(), row.value(5).toDouble()});
    }
    // Only active expenses appear, in the order they were added.
    for (const QSqlRecord &row : m_sql.rows(
             QStringLiteral("select dtlancamento, descricao, documento, vlrdespesa "
                            "from despesabloco where codbloco=? and ativo<>'N' "
                            "order by coddespesa"),
             {codbloco})) {
        details.expenses.push_back({row.value(0).toDate(), row.value(1).toString(),
                                    row.value(2).toString(), row.value(3).toDouble()});
    }
    // The bank is named when its number matches one registered bank's number.
    for (const QSqlRecord &row : m_sql.rows(
             QStringLiteral("select contasreceber.obs, contasreceber.moeda, "
                            "contasreceber.dtfaturamento, contasreceber.vlliq, "
                            "contasreceber.numcheque, contasreceber.numbanco, "
                            "(select min(cadbanco.banco) from cadbanco where "
                            "cadbanco.numbanco regexp '^[0-9]+$' and contasreceber.numbanco "
                            "regexp '^[0-9]+$' and cast(cadbanco.numbanco as unsigned)="
                            "cast(contasreceber.numbanco as unsigned)) as banco, "
                            "contasreceber.dtvencimento, contasreceber.historico "
                            "from contasreceber where contasreceber.codbloco=?")
                 + activeEntries() + QStringLiteral(" order by contasreceber.codrec"),
             {codbloco})) {
        EntryLine line;
        line.tipo = row.value(0).toString();
        // A line counts as a cheque only when its currency is the cheque currency; every other
        // currency is treated as money.
        line.cheque = row.value(1).toInt() == kMoedaCheque;
        line.data = row.value(2).toDate();
        line.valor = row.value(3).toDouble();
        line.numcheque = row.value(4).toString();
        // Falls back to the number as stored when no registered bank matches it. Both numbers are
        // compared as unsigned integers, so "001" and "1" name the same bank; min picks the
        // alphabetically first name when several banks share a number.
        line.banco = row.value(6).isNull() ? row.value(5).toString() : row.value(6).toString();
        line.vencimento = row.value(7).toDate();
        line.historico = row.value(8).toString();
        details.entries.push_back(line);
    }
    return details;
}

} // namespace kav
