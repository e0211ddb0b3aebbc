#include "kits/kitlogic.h"

#include "core/formats.h"
#include "core/signedinuser.h"
#include "core/sql.h"

#include <cmath>

namespace kav::kits {

double lineTotal(double unit, double quantity)
{
    return unit * quantity;
}

std::optional<double> commissionFromPrices(double suggested, double unit)
{
    if (suggested == 0.0)
        return std::nullopt;
    return (suggested - unit) / suggested * 100.0;
}

double unitFromCommission(double suggested, double commission)
{
    return suggested - suggested * commission / 100.0;
}

QString formatLineTotal(double value)
{
    return formatNumber(value, 4);
}

QString formatLineValue(double value)
{
    return formatMoney(value);
}

QString kitListStatement(KitSearch column)
{
    // The searched column comes from this fixed pair; the text is bound.
    const QString condition = column == KitSearch::Codigo
                                  ? QStringLiteral("cast(kits.codkit as char) like ?")
                                  : QStringLiteral("kits.descricaokit like ?");
    return QStringLiteral(
               "select kits.codkit, kits.descricaokit, cadcliente.cliente, kits.dtkit, "
               "kits.dtsaida, kits.dtvolta, kits.obs, kits.qtitens, kits.vltotal, "
               "kits.vldevolucao, kits.faturado, kits.dtfatura from kits left join cadcliente "
               "on cadcliente.codcli=kits.codcli where ")
           + condition;
}

QString kitLinesStatement()
{
    return QStringLiteral("select itenskit.*, cadprod.descricao from itenskit, cadprod "
                          "where cadprod.codprod=itenskit.codprod and codkit=?");
}

KitTotals kitTotals(const Sql &sql, qint64 codkit)
{
    KitTotals totals;
    const auto row = sql.firstRow(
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

qint64 createKit(TConexao &conexao, const SignedInUser &user)
{
    // The totals start in step with the (empty) list of lines.
    return Sql(conexao).insert(
        QStringLiteral("insert into kits (dtkit, codusuario, usuario, vltotal, qtitens) "
                       "values (current_date, ?, ?, 0, 0)"),
        {user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong()), user.login});
}

void syncKitTotals(const Sql &sql, qint64 codkit)
{
    sql.exec(QStringLiteral(
                 "update kits set "
                 "vltotal=(select coalesce(sum(vlliq),0) from itenskit where codkit=?), "
                 "qtitens=(select coalesce(round(sum(qt)),0) from itenskit where codkit=?) "
                 "where codkit=?"),
             {codkit, codkit, codkit});
}

bool isAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<QSqlRecord> findProduct(const Sql &sql, const QString &typed)
{
    if (isAllDigits(typed)) {
        bool ok = false;
        const qint64 code = typed.toLongLong(&ok);
        if (!ok)
            return std::nullopt;  // more digits than any code has
        return sql.firstRow(QStringLiteral("select * from cadprod where codprod=?"), {code});
    }
    return sql.firstRow(QStringLiteral("select * from cadprod where descricao like ?"),
                        {likeContains(typed)});
}

InsertOutcome insertLine(TConexao &conexao, const NewLine &line, const SignedInUser &user)
{
    Transaction transaction(conexao);
    const Sql sql(conexao);
    // Serialises the line inserts of one kit, so the duplicate check holds until the commit.
    sql.exec(QStringLiteral("select codkit from kits where codkit=? for update"), {line.codkit});
    if (sql.firstRow(QStringLiteral("select coditemkit from itenskit where codprod=? and codkit=?"),
                     {line.codprod, line.codkit}))
        return InsertOutcome::Duplicate;
    sql.insert(QStringLiteral("insert into itenskit (codprod, codkit, punit, qt, codusuario, "
                              "usuario, vlliq, psugestao, perccomiss, obs) "
                              "values (?, ?, ?, ?, ?, ?, ?, round(?,2), round(?,2), ?)"),
               {line.codprod, line.codkit, line.punit, line.qt,
                user.code.isEmpty() ? QVariant() : QVariant(user.code.toLongLong()), user.login,
                line.vlliq, line.psugestao, line.perccomiss, line.obs});
    syncKitTotals(sql, line.codkit);
    transaction.commit();
    return InsertOutcome::Inserted;
}

void deleteLine(TConexao &conexao, qint64 coditemkit)
{
    Transaction transaction(conexao);
    const Sql sql(conexao);
    const QVariant codkit = sql.scalar(
        QStringLiteral("select codkit from itenskit where coditemkit=? for update"), {coditemkit});
    if (codkit.isNull())
        return;  // already gone
    sql.exec(QStringLiteral("delete from itenskit where coditemkit=?"), {coditemkit});
    syncKitTotals(sql, codkit.toLongLong());
    transaction.commit();
}

bool isFullyReturned(double qt, double qtdevolucao)
{
    return std::llround(qtdevolucao) >= std::llround(qt);
}

double remainingToReturn(double qt, double qtdevolucao)
{
    return double(std::llround(qt) - std::llround(qtdevolucao));
}

namespace {

const QString settlementColumns = QStringLiteral(
    "select itenskit.coditemkit, itenskit.codprod, cadprod.descricao, itenskit.punit, "
    "itenskit.qt, itenskit.vlliq, itenskit.devolucao, itenskit.dtdevolucao, "
    "itenskit.qtdevolucao from itenskit, cadprod where cadprod.codprod=itenskit.codprod");

struct LockedLine
{
    double qt = 0;
    double qtdevolucao = 0;
};

std::optional<LockedLine> lockLine(const Sql &sql, qint64 coditemkit)
{
    const auto row = sql.firstRow(
        QStringLiteral("select qt, qtdevolucao from itenskit where coditemkit=? for update"),
        {coditemkit});
    if (!row)
        return std::nullopt;
    return LockedLine{row->value(0).toDouble(), row->value(1).toDouble()};
}

} // namespace

QString settlementLinesStatement()
{
    return settlementColumns + QStringLiteral(" and codkit=?");
}

QString settlementTotalsStatement()
{
    return QStringLiteral("select count(coditemkit) as itens, sum(qt) as qtitens, "
                          "sum(vlliq) as valor from itenskit where codkit=? group by codkit");
}

QString returnedLinesStatement()
{
    return settlementColumns + QStringLiteral(" and devolucao='S' and codkit=?");
}

QString returnedTotalsStatement()
{
    return QStringLiteral("select count(coditemkit) as itens, sum(qt) as qtitens, "
                          "sum(vlliq) as valor from itenskit where devolucao='S' and codkit=? "
                          "group by codkit");
}

ReturnOutcome returnPart(TConexao &conexao, qint64 coditemkit, int quantity)
{
    if (quantity <= 0)
        return ReturnOutcome::NotPositive;
    Transaction transaction(conexao);
    const Sql sql(conexao);
    const auto line = lockLine(sql, coditemkit);
    if (!line)
        return ReturnOutcome::NoSuchLine;
    if (isFullyReturned(line->qt, line->qtdevolucao))
        return ReturnOutcome::AlreadyReturned;
    if (remainingToReturn(line->qt, line->qtdevolucao) < quantity)
        return ReturnOutcome::AboveRemaining;
    sql.exec(QStringLiteral("update itenskit set devolucao='S', dtdevolucao=current_date, "
                            "qtdevolucao=coalesce(qtdevolucao,0)+? where coditemkit=?"),
             {quantity, coditemkit});
    transaction.commit();
    return ReturnOutcome::Returned;
}

ReturnOutcome returnWhole(TConexao &conexao, qint64 coditemkit)
{
    Transaction transaction(conexao);
    const Sql sql(conexao);
    const auto line = lockLine(sql, coditemkit);
    if (!line)
        return ReturnOutcome::NoSuchLine;
    if (isFullyReturned(line->qt, line->qtdevolucao))
        return ReturnOutcome::AlreadyReturned;
    sql.exec(QStringLiteral("update itenskit set devolucao='S', dtdevolucao=current_date, "
                            "qtdevolucao=qt where coditemkit=?"),
             {coditemkit});
    transaction.commit();
    return ReturnOutcome::Returned;
}

void withdrawReturn(const Sql &sql, qint64 coditemkit)
{
    sql.exec(QStringLiteral("update itenskit set devolucao='N', dtdevolucao=null, qtdevolucao=0 "
                            "where coditemkit=?"),
             {coditemkit});
}

} // namespace kav::kits
