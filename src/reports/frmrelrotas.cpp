/*
 * Screen of route sales totals for a period. Search text, a date period and a Rota/Representante
 * choice narrow a grid of route totals. Unlike the text, a click on the choice reloads the list at
 * once. buildList stops with abortSilently when no period can be read. The total line and printed
 * rows are taken from what the grid holds. A context-menu action on the grid prints a heading
 * sheet for the selected route.
 */
#include "reports/frmrelrotas.h"

#include "app/fieldfactory.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/querygridmodel.h"
#include "reports/ruler.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace kav {

TfrmRelRotas::TfrmRelRotas(AppContext context, QWidget *parent)
    : ReportScreen(context, QStringLiteral("Relação de Vendas por Rota"),
                   QStringLiteral("Relação de Vendas por Rota"), parent)
{
    setObjectName(QStringLiteral("TfrmRelRotas"));

    addSearch(QStringLiteral("Pesquisar"), true);
    addPeriod(QString(), QStringLiteral("Data"), 1);
    rgFiltro = addChoice(QStringLiteral("rgFiltro"), QStringLiteral("Filtro"),
                         {{QStringLiteral("Rota"), QStringLiteral("R")},
                          {QStringLiteral("Representante"), QStringLiteral("V")}},
                         {QStringLiteral("rbRota"), QStringLiteral("rbRepresentante")}, 1);
    rgFiltro->button(0)->setChecked(true);
    // Any click on the filter rebuilds the list immediately.
    connect(rgFiltro, &QButtonGroup::idClicked, this, &TfrmRelRotas::atualizaLista);

    using F = GridColumn::Format;
    qryRotas = new QueryGridModel(context.conexao,
                                  {{"CodRotaVenda", "Código", 80, F::Integer},
                                   {"Descricao", "Descrição", 320},
                                   {"CodVendedor", "Cód. Vendedor", 100, F::Integer},
                                   {"representante", "Representante", 280},
                                   {"vltotal", "Valor", 120, F::Money}},
                                  this);
    setListModel(qryRotas);

    // Parented to the grid and listed through ActionsContextMenu, the action appears on the grid's
    // right-click menu.
    actImpressaoDetalhada = new QAction(QStringLiteral("Impressão Detalhada"), DBGrid1);
    actImpressaoDetalhada->setObjectName(QStringLiteral("actImpressaoDetalhada"));
    DBGrid1->addAction(actImpressaoDetalhada);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actImpressaoDetalhada, &QAction::triggered, this,
            &TfrmRelRotas::ImpressaoDetalhadaClick);

    atualizaLista();
}

QVariantList TfrmRelRotas::criteria() const
{
    // Appends the filter's button id to the base class's criteria.
    return ReportScreen::criteria() << rgFiltro->checkedId();
}

void TfrmRelRotas::buildList()
{
    const auto period = periodTyped();
    // Without a period, abortSilently is called before the store is queried.
    if (!period)
        abortSilently();
    // Id 1 searches by representative; any other id, including -1, searches by route.
    const auto searchedBy = rgFiltro->checkedId() == 1 ? report::RouteSearch::Representante
                                                       : report::RouteSearch::Rota;
    m_store.showSalesByRoute(*qryRotas, *period, searchedBy, edtPesquisa->text());
}

QString TfrmRelRotas::totalText() const
{
    // Summed from the grid's vltotal column, so the total matches the rows shown.
    return QStringLiteral("Total: ") + formatMoney(columnTotal(*qryRotas, "vltotal"));
}

QList<ReportScreen::PrintedColumn> TfrmRelRotas::printedColumns() const
{
    return {{1, QStringLiteral("Rota")},
            {10, QStringLiteral("Descrição")},
            {40, QStringLiteral("Cód. Vendedor")},
            {50, QStringLiteral("Vendedor")},
            {80, QStringLiteral("Valor")}};
}

void TfrmRelRotas::readPrintedRows(const RowSink &sink)
{
    // Walks the rows already in the grid and stops at the first row the sink refuses.
    for (int row = 0; row < qryRotas->rowCount(); ++row) {
        const auto value = [&](const char *column) { return qryRotas->value(row, column); };
        if (!sink({{1, value("CodRotaVenda").toString()},
                   {10, value("Descricao").toString()},
                   {40, value("CodVendedor").toString()},
                   {50, value("representante").toString()},
                   {80, {}, value("vltotal").toDouble()}}))
            return;
    }
}

void TfrmRelRotas::ImpressaoDetalhadaClick()
{
    guard([this] {
        const QModelIndexList picked = DBGrid1->selectionModel()->selectedRows();
        // With nothing selected, a warning is shown and abortSilently ends the click inside guard.
        if (picked.isEmpty()) {
            m_context.dialogs.warn(QStringLiteral("Atenção"),
                                   QStringLiteral("Selecione uma rota na lista."));
            abortSilently();
        }
        // With several rows selected, only the first one in the selection list is printed.
        const int row = picked.first().row();
        const auto value = [&](const char *column) {
            return qryRotas->value(row, column).toString();
        };
        report::DotMatrixReport report = beginReport();
        // A long name ends at the page's last column.
        const auto text = [&](int line, int column, const QString &text) {
            // Text starting at column c keeps kColumns - c + 1 characters, so its last character
            // lands in column kColumns. At column 1, for example, it keeps kColumns characters.
            report.text(line, column, text.left(report::kColumns - column + 1));
        };
        // These lines are placed by fixed numbers 6 to 8 rather than by a Listing cursor.
        text(6, 1, QStringLiteral("Código da Rota: ") + value("CodRotaVenda"));
        text(6, 40, QStringLiteral("Rota: ") + value("Descricao"));
        text(7, 1, QStringLiteral("Cód. Representante: ") + value("CodVendedor"));
        text(7, 40, QStringLiteral("Representante: ") + value("representante"));
        text(8, 1, linhatracejada());
        // The finished document opens in the preview instead of going straight to print.
        showPreview(report.end());
    });
}

} // namespace kav
