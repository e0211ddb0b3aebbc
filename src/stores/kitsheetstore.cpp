/*
 * Gathers what the kit sheet and the goods declaration print, each from several separate reads on
 * the one connection. sheetData takes a block and a kit and joins the kit's items (at most
 * kItemLines of them), their sums, the kit's photo (resolved against the picture folder when it is
 * a bare name), the kit's code within the block, the block's route, representative and promotion,
 * and the first company logo. declaration takes a block and a loaded-kit code and gathers the
 * block's header, its representative and the kit's whole item list. The two methods share no state
 * and may be called in any order.
 */
#include "stores/kitsheetstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace kav {

namespace {

// A block that is not found gives empty texts for all its fields, so the sheet still prints with
// blank headings.
QString text(const std::optional<QSqlRecord> &row, const char *column)
{
    return row ? row->value(QLatin1String(column)).toString() : QString();
}

} // namespace

KitSheetStore::KitSheetStore(TConexao &conexao) : m_sql(conexao) {}

report::kitsheet::SheetData KitSheetStore::sheetData(qint64 codbloco, qint64 codkit) const
{
    report::kitsheet::SheetData data;
    // The list is filled up to its lines by the sheet itself, not by rows of nulls from the
    // database, so a short item table still gives a whole list.
    QSqlQuery items = m_sql.exec(
        QStringLiteral("select cadprod.descricao, itenskit.qt, itenskit.punit, itenskit.vlliq, "
                       "itenskit.psugestao, cadprod.ean13 from itenskit "
                       "left join cadprod on cadprod.codprod=itenskit.codprod "
                       "where itenskit.codkit=? order by itenskit.coditemkit limit ?"),
        {codkit, report::kitsheet::kItemLines});
    // The rows keep the itenskit.coditemkit order. Because of the left join, an item whose product
    // is gone still appears, with an empty description and EAN.
    while (items.next())
        data.items.push_back({items.value(0).toString(), items.value(1).toDouble(),
                              items.value(2).toDouble(), items.value(3).toDouble(),
                              items.value(4).toDouble(), items.value(5).toString()});

    // The group by gives no row for a kit with no items, and data.totals is then left as
    // constructed.
    if (const auto totals = m_sql.firstRow(
            QStringLiteral("select sum(punit) vlunit, sum(qt) qt, sum(vlliq) vlliqd, "
                           "sum(psugestao) totalsugestao from itenskit where codkit=? "
                           "group by codkit"),
            {codkit})) {
        // The sums are taken line by line and are not weighted by quantity: two lines of punit 5
        // and qt 3 give vlunit 10 and qt 6.
        data.totals = report::kitsheet::Totals{
            totals->value(QStringLiteral("vlunit")).toDouble(),
            totals->value(QStringLiteral("qt")).toDouble(),
            totals->value(QStringLiteral("vlliqd")).toDouble(),
            totals->value(QStringLiteral("totalsugestao")).toDouble()};
    }
    // Trimmed so that stray spaces are neither taken as a file name nor joined onto the folder
    // path.
    data.foto = m_sql.scalar(QStringLiteral("select foto from kits where codkit=?"), {codkit})
                    .toString()
                    .trimmed();
    // Kit assembly stores the whole path; a bare file name is taken from the picture folder.
    if (!data.foto.isEmpty() && QFileInfo(data.foto).isRelative()) {
        // For example, foto "a.jpg" with the folder "/fotos" becomes "/fotos/a.jpg". An absolute
        // photo path never reads the folder, and a blank folder leaves the bare name as it is.
        const QString folder =
            m_sql.scalar(QStringLiteral("select fotos from cadparametos")).toString().trimmed();
        if (!folder.isEmpty())
            data.foto = QDir(folder).filePath(data.foto);
    }

    // The numbered sheets carry the code of the kit as loaded in this block; a kit is loaded
    // in one block at most, so the pair names one row.
    data.codkitbloco = m_sql.scalar(QStringLiteral("select min(codkitbloco) from kitbloco "
                                                   "where codbloco=? and codkit=?"),
                                    {codbloco, codkit})
                           .toLongLong();

    // All three joins are left joins, so a block without a route, representative or promotion
    // still yields its row, and the missing parts print empty.
    const auto block = m_sql.firstRow(
        QStringLiteral("select cadrotavenda.Descricao as rota, cadfunc.nome as representante, "
                       "cadpromocoes.descricao as promocao, cadpromocoes.nome_imagem as imagem2 "
                       "from cadbloco "
                       "left join cadrotavenda on cadrotavenda.CodRotaVenda=cadbloco.codrota "
                       "left join cadfunc on cadfunc.codfunc=cadbloco.codfunc "
                       "left join cadpromocoes on cadpromocoes.codpromocao=cadbloco.codpromocao "
                       "where cadbloco.codbloco=?"),
        {codbloco});
    data.rota = text(block, "rota");
    data.representante = text(block, "representante");
    data.promocao = text(block, "promocao");
    data.imagem2 = text(block, "imagem2");
    // Takes the company with the lowest id whose logo is not blank, so a company without a logo
    // never hides one that has a logo.
    data.logotipo = m_sql.scalar(QStringLiteral("select logotipo from cadempresa "
                                                "where trim(ifnull(logotipo,''))<>'' "
                                                "order by id limit 1"))
                        .toString()
                        .trimmed();
    return data;
}

report::declaration::Declaration KitSheetStore::declaration(qint64 codbloco, qint64 codkitbloco) const
{
    report::declaration::Declaration declaration;
    const auto block = m_sql.firstRow(
        QStringLiteral("select cadbloco.qtkits, cadbloco.dtsaida, cadbloco.codfunc, "
                       "cadrotavenda.Descricao as rota from cadbloco "
                       "left join cadrotavenda on cadrotavenda.CodRotaVenda=cadbloco.codrota "
                       "where cadbloco.codbloco=?"),
        {codbloco});
    // Without a block, qtkits, dtsaida and rota keep their defaults and hasRepresentative stays
    // false.
    if (block) {
        declaration.qtkits = block->value(QStringLiteral("qtkits")).toInt();
        declaration.dtsaida = block->value(QStringLiteral("dtsaida")).toDate();
        declaration.rota = block->value(QStringLiteral("rota")).toString();
        // hasRepresentative is set only when the block's codfunc finds an employee. A null codfunc
        // matches no row.
        if (const auto person = m_sql.firstRow(
                QStringLiteral("select nome, cpf from cadfunc where codfunc=?"),
                {block->value(QStringLiteral("codfunc"))})) {
            declaration.hasRepresentative = true;
            declaration.representante = person->value(QStringLiteral("nome")).toString();
            declaration.cpf = person->value(QStringLiteral("cpf")).toString();
        }
    }
    // The description comes from the kitbloco row of that loading, not from kits. codkit then
    // leads to the kit's items.
    const auto kit = m_sql.firstRow(
        QStringLiteral("select codkit, descricao from kitbloco where codkitbloco=?"),
        {codkitbloco});
    // When the loaded kit is not found, the declaration has the block's data but no kit name and
    // no items.
    if (!kit)
        return declaration;
    declaration.kit = kit->value(QStringLiteral("descricao")).toString();
    // Unlike the sheet, this query has no limit, so every item of the kit is declared.
    QSqlQuery items = m_sql.exec(
        QStringLiteral("select cadprod.descricao, itenskit.punit, itenskit.qt from itenskit "
                       "left join cadprod on cadprod.codprod=itenskit.codprod "
                       "where itenskit.codkit=? order by itenskit.coditemkit"),
        {kit->value(QStringLiteral("codkit"))});
    while (items.next())
        declaration.items.push_back(
            {items.value(0).toString(), items.value(1).toDouble(), items.value(2).toDouble()});
    return declaration;
}

} // namespace kav
