#include "registries/peopleregistrylogic.h"

#include "core/calendar.h"
#include "core/sql.h"

namespace kav {

BoundStatement employeeSearch(const QString &typed, EmployeeStatus status)
{
    QString text = QStringLiteral("select * from cadfunc where nome like ?");
    switch (status) {
    case EmployeeStatus::Ativo: text += QStringLiteral(" and ativo='S'"); break;
    case EmployeeStatus::Inativo: text += QStringLiteral(" and ativo='N'"); break;
    case EmployeeStatus::Todos: break;
    }
    text += QStringLiteral(" order by nome");
    return {text, {likePrefix(typed)}};
}

QString ageText(const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || !today.isValid())
        return {};
    return QString::number(wholeYearsBetween(today, birth));
}

QString routeRepresentativesStatement()
{
    return QStringLiteral("select * from cadfunc where revenda='S' order by codfunc");
}

QString routeListStatement()
{
    return QStringLiteral(
        "select cadrotavenda.*, ifnull(cadfunc.apelido, cadfunc.nome) as representante "
        "from cadrotavenda left join cadfunc on cadfunc.codfunc=cadrotavenda.CodVendedor "
        "order by cadrotavenda.CodRotaVenda");
}

BoundStatement vehicleSearch(const QString &typed, VehicleSearchBy by)
{
    QString text = QStringLiteral(
        "select cadveiculo.codveiculo, cadveiculo.descricao, cadveiculo.marca, cadveiculo.modelo,"
        " cadveiculo.placa, cadveiculo.situacao, cadveiculo.combustivel,"
        " cadveiculo.situacaotanque, cadveiculo.ano, cadveiculo.cor, cadveiculo.chassi,"
        " cadveiculo.codrepresentante, cadfunc.nome, cadveiculo.kilometragem"
        " FROM cadveiculo left join cadfunc on cadfunc.codfunc=cadveiculo.codrepresentante");
    // Only these column names are ever spliced; the typed text is bound.
    QString column;
    switch (by) {
    case VehicleSearchBy::None:
        return {text + QStringLiteral(" order by cadveiculo.codveiculo"), {}};
    case VehicleSearchBy::Descricao: column = QStringLiteral("cadveiculo.descricao"); break;
    case VehicleSearchBy::Placa: column = QStringLiteral("cadveiculo.placa"); break;
    case VehicleSearchBy::Representante: column = QStringLiteral("cadfunc.nome"); break;
    }
    text += QStringLiteral(" where %1 like ? order by cadveiculo.codveiculo").arg(column);
    return {text, {likeContains(typed)}};
}

InsurancePeriod checkInsurancePeriod(const QDate &start, const QDate &end)
{
    if (!end.isValid())
        return InsurancePeriod::MissingEnd;
    if (!start.isValid())
        return InsurancePeriod::MissingStart;
    return start > end ? InsurancePeriod::StartAfterEnd : InsurancePeriod::Valid;
}

} // namespace kav
