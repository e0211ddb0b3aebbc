#include "registries/productlogic.h"

#include "core/formats.h"
#include "core/sql.h"

#include <QRegularExpression>
#include <QStringList>

namespace kav {

WorkingPrices &workingPrices()
{
    static WorkingPrices prices;
    return prices;
}

QString firmPriceCaption() { return QStringLiteral("Preço ZB:"); }
QString suggestedPriceCaption() { return QStringLiteral("Preço Sugerido de venda:"); }
QString commissionCaption() { return QStringLiteral("% de Comissão"); }

PriceBoxes shownPrices(const WorkingPrices &prices)
{
    return {formatMoney(prices.firm), formatMoney(prices.suggested),
            formatMoney(prices.commission)};
}

std::optional<double> readPriceBox(const QString &text, const QString &caption, QString *message)
{
    const std::optional<double> value = parseMoney(text);
    if (!value && message) {
        *message = text.trimmed().isEmpty()
                       ? QStringLiteral("O campo \"%1\" está vazio: informe um número.").arg(caption)
                       : QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido.")
                             .arg(text.trimmed(), caption);
    }
    return value;
}

namespace {

PriceOutcome failure(const QString &message, const WorkingPrices &prices)
{
    PriceOutcome outcome;
    outcome.message = message;
    outcome.prices = prices;
    return outcome;
}

PriceOutcome success(const WorkingPrices &prices)
{
    PriceOutcome outcome;
    outcome.ok = true;
    outcome.prices = prices;
    outcome.boxes = shownPrices(prices);
    return outcome;
}

} // namespace

namespace {

// Reads a box into its working value at once; false, with the message, when it is no number.
bool readInto(double &working, const QString &text, const QString &caption, QString *message)
{
    const auto value = readPriceBox(text, caption, message);
    if (value)
        working = *value;
    return value.has_value();
}

} // namespace

PriceOutcome leaveFirmPrice(const WorkingPrices &current, const PriceBoxes &shown)
{
    WorkingPrices prices = current;
    QString message;
    if (!readInto(prices.firm, shown.firm, firmPriceCaption(), &message)
        || !readInto(prices.suggested, shown.suggested, suggestedPriceCaption(), &message))
        return failure(message, prices);
    // The commission is a share of the suggested price, which cannot then be zero.
    if (prices.suggested == 0.0)
        return failure(QStringLiteral("O \"%1\" está zerado: a comissão é calculada sobre ele. "
                                      "Informe o preço sugerido antes do preço ZB.")
                           .arg(suggestedPriceCaption()),
                       prices);
    prices.commission = (prices.suggested - prices.firm) / prices.suggested * 100.0;
    return success(prices);
}

PriceOutcome leaveCommission(const WorkingPrices &current, const PriceBoxes &shown)
{
    WorkingPrices prices = current;
    QString message;
    // The firm price is read too, and kept should the suggested price fail, though the result
    // replaces it.
    if (!readInto(prices.commission, shown.commission, commissionCaption(), &message)
        || !readInto(prices.firm, shown.firm, firmPriceCaption(), &message)
        || !readInto(prices.suggested, shown.suggested, suggestedPriceCaption(), &message))
        return failure(message, prices);
    prices.firm = prices.suggested - prices.suggested * prices.commission / 100.0;
    return success(prices);
}

PriceOutcome leaveSuggestedPrice(const WorkingPrices &current)
{
    return success(current);
}

DescriptionPrice priceFromDescription(const QString &description)
{
    DescriptionPrice found;
    // Blanks typed after the price are not part of it, nor do they make a final "0" count.
    qsizetype end = description.size();
    while (end > 0 && description.at(end - 1).isSpace())
        --end;
    // The last character is not looked at: "CREME 10" carries no price.
    const qsizetype zero = description.left(end - 1).indexOf(u'0');
    if (zero < 0)
        return found;
    found.text = description.mid(zero, end - zero);
    static const QRegularExpression space(QStringLiteral("\\s"));
    const std::optional<double> value =
        found.text.contains(space) ? std::nullopt : parseMoney(found.text);
    if (!value) {
        found.result = DescriptionPrice::Result::NotANumber;
        found.message = QStringLiteral("O preço no fim da descrição (\"%1\") não é um número "
                                       "válido; os preços não foram alterados.")
                            .arg(found.text);
        return found;
    }
    found.result = DescriptionPrice::Result::Found;
    found.suggested = *value;
    found.firm = *value - *value * 30.0 / 100.0;
    return found;
}

ProductQuery buildProductSearch(const ProductSearch &search, bool vehicleResale)
{
    ProductQuery query;
    QString &sql = query.fromWhere;
    QVariantList &values = query.values;

    if (search.onlyWithoutDescription) {
        // The filters that follow apply to every row found, so the "or" is bracketed.
        sql = QStringLiteral("from cadprod where (length(trim(descricao))<2 or descricao is null)");
    } else {
        QString condition;
        switch (search.column) {
        case ProductSearch::Column::Descricao: condition = QStringLiteral("descricao like ?"); break;
        // Codes match by their leading digits: 12 finds 12, 120 and 1234.
        case ProductSearch::Column::CodInterno:
            condition = QStringLiteral("cast(codprod as char) like ?");
            break;
        case ProductSearch::Column::CodFabricante:
            condition = QStringLiteral("codfabricante like ?");
            break;
        case ProductSearch::Column::CodBarras: condition = QStringLiteral("ean13 like ?"); break;
        case ProductSearch::Column::Referencia:
            condition = QStringLiteral("referencia like ?");
            break;
        case ProductSearch::Column::Aplicacao: condition = QStringLiteral("aplicacao like ?"); break;
        case ProductSearch::Column::Chassi: condition = QStringLiteral("VQchassi like ?"); break;
        case ProductSearch::Column::CorVeiculo: condition = QStringLiteral("VQxCor like ?"); break;
        }
        sql = QStringLiteral("from cadprod where ") + condition;
        values << likePrefix(search.text);
    }

    switch (search.stage) {
    case ProductSearch::Stage::MateriaPrima: values << QStringLiteral("S"); break;
    case ProductSearch::Stage::Inacabado: values << QStringLiteral("I"); break;
    case ProductSearch::Stage::Final: values << QStringLiteral("N"); break;
    case ProductSearch::Stage::None:
    case ProductSearch::Stage::Todos: break;
    }
    if (search.stage != ProductSearch::Stage::None && search.stage != ProductSearch::Stage::Todos)
        sql += QStringLiteral(" and cadprod.materiaprima=?");

    // Both stock boxes ticked find nothing, as asked.
    if (search.onlyInStock)
        sql += QStringLiteral(" and cadprod.qtestoque>0");
    if (search.onlyNegativeStock)
        sql += QStringLiteral(" and cadprod.qtestoque<0");

    switch (search.kind) {
    case ProductSearch::Kind::Servico: values << QStringLiteral("N"); break;
    case ProductSearch::Kind::Mercadoria: values << QStringLiteral("S"); break;
    case ProductSearch::Kind::Imobilizado: values << QStringLiteral("I"); break;
    case ProductSearch::Kind::None:
    case ProductSearch::Kind::Todos: break;
    }
    if (search.kind != ProductSearch::Kind::None && search.kind != ProductSearch::Kind::Todos)
        sql += QStringLiteral(" and cadprod.revenda=?");

    if (search.hideDeleted) {
        sql += QStringLiteral(" and cadprod.excluido=?");
        values << QStringLiteral("N");
    }

    // A vehicle counts as sold while a line of a valid outgoing invoice holds it unreturned.
    if (search.hideSoldVehicles && vehicleResale) {
        sql += QStringLiteral(
            " and cadprod.codprod not in (select nfsaidasitens.codprod from nfsaidas"
            " join nfsaidasitens on nfsaidas.numtranssaida=nfsaidasitens.numtranssaida"
            " join cadprod vendido on vendido.codprod=nfsaidasitens.codprod"
            " where nfsaidas.dtcancel is null and nfsaidasitens.Devolvido=?"
            " and nfsaidas.EntSai=? and vendido.veiculo=?)");
        values << QStringLiteral("N") << QStringLiteral("SAIDA") << QStringLiteral("S");
    }
    return query;
}

bool readVehicleResale(const Sql &sql)
{
    const QVariant value = sql.scalar(
        QStringLiteral("select RevendaVeiculos from cadparametos order by id limit 1"));
    return value.toString().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

QStringList productListOrder()
{
    return {QStringLiteral("descricao"), QStringLiteral("codprod")};
}

} // namespace kav
