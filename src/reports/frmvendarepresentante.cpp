/*
 * Screen of sales totalled by representative. Search text and a date period make the store fill a
 * three-column grid. The total line sums the grid's vltotal column, and printing walks the grid's
 * rows. The list is filled once when the screen is built.
 */
#include "reports/frmvendarepresentante.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/querygridmodel.h"

#include <QLineEdit>

namespace kav {

TfrmVendaRepresentante::TfrmVendaRepresentante(AppContext context, QWidget *parent)
    : ReportScreen(context, QStringLiteral("Vendas por Representantes"),
                   QStringLiteral("Relatório de Vendas por Representantes"), parent)
{
    setObjectName(QStringLiteral("TfrmVendaRepresentante"));

    addSearch(QStringLiteral("Pesquisa:"), false);
    addPeriod(QStringLiteral("Data:"), QStringLiteral("Filtrar por data de:"), 2);

    using F = GridColumn::Format;
    qryVendas = new QueryGridModel(context.conexao,
                                   {{"CodVendedor", "Cód. Vendedor", 100, F::Integer},
                                    {"representante", "Representante", 320},
                                    {"vltotal", "Valor Total", 120, F::Money}},
                                   this);
    setListModel(qryVendas);
    atualizaLista();
}

void TfrmVendaRepresentante::buildList()
{
    const auto period = periodTyped();
    // Without a period, abortSilently is called before the store is queried.
    if (!period)
        abortSilently();
    m_store.showSalesByRepresentative(*qryVendas, *period, edtPesquisa->text());
}

QString TfrmVendaRepresentante::totalText() const
{
    return QStringLiteral("Total: ") + formatMoney(columnTotal(*qryVendas, "vltotal"));
}

QList<ReportScreen::PrintedColumn> TfrmVendaRepresentante::printedColumns() const
{
    return {{1, QStringLiteral("Cód. Vendedor")},
            {20, QStringLiteral("Representante")},
            {80, QStringLiteral("Valor")}};
}

void TfrmVendaRepresentante::readPrintedRows(const RowSink &sink)
{
    // Prints the rows the grid already holds and stops at the first row the sink refuses.
    for (int row = 0; row < qryVendas->rowCount(); ++row) {
        const auto value = [&](const char *column) { return qryVendas->value(row, column); };
        if (!sink({{1, value("CodVendedor").toString()},
                   {20, value("representante").toString()},
                   {80, {}, value("vltotal").toDouble()}}))
            return;
    }
}

} // namespace kav
