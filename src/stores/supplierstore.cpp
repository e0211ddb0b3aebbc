/*
 * Reads the supplier list and one supplier's payables. Every payables query shares one from-where,
 * which binds the supplier code as its only value and inner-joins the supplier and the management
 * account. So the grids, the printed lists and the summary all see the same items. itemsStatement
 * builds the open or the paid list. payables runs it for both, then the summary: three separate
 * queries in turn.
 */
#include "stores/supplierstore.h"

#include "core/querygridmodel.h"

namespace kav {

namespace {

// Inner joins: an item whose supplier or account row is missing is dropped from every list and sum
// built on this.
const QString fromPayables = QStringLiteral(
    " from contaspagar"
    " join cadfornec on cadfornec.codfornec = contaspagar.codfornec"
    " join cadcontagerencial on cadcontagerencial.codconta = contaspagar.codconta"
    " where contaspagar.codfornec = ?");

// Worked example: due on the 10th and paid on the 15th gives dias 5; open, due on the 10th, with
// today the 3rd, gives -7, so items not yet due come out negative. Ties on the due date fall back
// to id for a fixed order.
QString itemsStatement(bool paid)
{
    return QStringLiteral("select %1 as dias, contaspagar.dtvencimento, cadfornec.fornecedor,"
                          " contaspagar.dtlancamento, contaspagar.dtpagamento, contaspagar.valor,"
                          " contaspagar.historico, cadcontagerencial.descricao")
               .arg(paid ? QStringLiteral("datediff(contaspagar.dtpagamento, contaspagar.dtvencimento)")
                         : QStringLiteral("datediff(current_date, contaspagar.dtvencimento)"))
           + fromPayables
           + (paid ? QStringLiteral(" and contaspagar.dtpagamento is not null")
                   : QStringLiteral(" and contaspagar.dtpagamento is null"))
           + QStringLiteral(" order by contaspagar.dtvencimento, contaspagar.id");
}

} // namespace

SupplierStore::SupplierStore(TConexao &conexao)
    : m_sql(conexao)
{
}

void SupplierStore::showSuppliers(QueryGridModel &grid, SupplierFilter filter,
                                  const QString &typed) const
{
    // Only these column names are ever spliced; the typed text is bound.
    QString column;
    switch (filter) {
    case SupplierFilter::Fantasia: column = QStringLiteral("fantasia"); break;
    case SupplierFilter::RazaoSocial: column = QStringLiteral("fornecedor"); break;
    case SupplierFilter::Cnpj: column = QStringLiteral("cgc"); break;
    case SupplierFilter::Cpf: column = QStringLiteral("cpf"); break;
    }
    // Both %1 take the column, e.g. Cnpj gives "where cgc like ? order by cgc, codfornec";
    // codfornec breaks ties between equal values.
    grid.setQuery(QStringLiteral("select * from cadfornec where %1 like ? order by %1, codfornec")
                      .arg(column),
                  {likePrefix(typed)});
}

void SupplierStore::showOpenPayables(QueryGridModel &grid, const QVariant &codfornec) const
{
    grid.setQuery(itemsStatement(false), {codfornec});
}

void SupplierStore::showPaidPayables(QueryGridModel &grid, const QVariant &codfornec) const
{
    grid.setQuery(itemsStatement(true), {codfornec});
}

report::PayablesSummary SupplierStore::summary(const QVariant &codfornec) const
{
    report::PayablesSummary s;
    // A sum over no rows is null, so ifnull turns it into 0 before rounding to cents. quitado sums
    // the face value of paid items while pago sums what was actually paid, so the two can differ.
    // maxatraso measures open items up to today and paid ones up to their payment.
    const auto row = m_sql.firstRow(
        QStringLiteral(
            "select count(*) itens,"
            " round(ifnull(sum(contaspagar.valor), 0), 2) compras,"
            " round(ifnull(sum(case when contaspagar.dtpagamento is null"
            "   then contaspagar.valor end), 0), 2) aberto,"
            " round(ifnull(sum(case when contaspagar.dtpagamento is not null"
            "   then contaspagar.valor end), 0), 2) quitado,"
            " round(ifnull(sum(case when contaspagar.dtpagamento is not null"
            "   then contaspagar.vlpago end), 0), 2) pago,"
            " count(case when contaspagar.dtpagamento is null then 1 end) qtatrasados,"
            " ifnull(max(datediff(ifnull(contaspagar.dtpagamento, current_date),"
            "   contaspagar.dtvencimento)), 0) maxatraso")
            + fromPayables,
        {codfornec});
    // No row, or no item, leaves the default summary with hasPayables false.
    if (!row || row->value(QStringLiteral("itens")).toInt() == 0)
        return s;
    s.hasPayables = true;
    s.purchases = row->value(QStringLiteral("compras")).toDouble();
    s.open = row->value(QStringLiteral("aberto")).toDouble();
    s.settled = row->value(QStringLiteral("quitado")).toDouble();
    s.paid = row->value(QStringLiteral("pago")).toDouble();
    // Every unpaid item counts as overdue, whatever its due date.
    s.overdue = s.open;
    // Counts every open item, the same items the overdue total above sums.
    s.overdueCount = row->value(QStringLiteral("qtatrasados")).toInt();
    s.maxDelay = row->value(QStringLiteral("maxatraso")).toInt();
    return s;
}

report::SupplierPayables SupplierStore::payables(const QVariant &codfornec) const
{
    report::SupplierPayables p;
    // Fills p.open first, then p.paid, each from its own query.
    for (const bool paid : {false, true}) {
        auto &items = paid ? p.paid : p.open;
        for (const QSqlRecord &r : m_sql.rows(itemsStatement(paid), {codfornec})) {
            report::PayableItem item;
            item.vencimento = r.value(QStringLiteral("dtvencimento")).toDate();
            item.lancamento = r.value(QStringLiteral("dtlancamento")).toDate();
            item.pagamento = r.value(QStringLiteral("dtpagamento")).toDate();
            item.dias = r.value(QStringLiteral("dias")).toInt();
            item.valor = r.value(QStringLiteral("valor")).toDouble();
            item.descricao = r.value(QStringLiteral("descricao")).toString();
            items.push_back(item);
        }
    }
    p.summary = summary(codfornec);
    return p;
}

int SupplierStore::payableCount(const QVariant &codfornec) const
{
    // No joins here, so items the shared joins drop still count.
    return m_sql.scalar(QStringLiteral("select count(*) from contaspagar where codfornec = ?"),
                        {codfornec})
        .toInt();
}

} // namespace kav
