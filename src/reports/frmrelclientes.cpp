/*
 * Screen listing clients with the sums of their kits. A search box and a Nome/CPF/RG choice narrow
 * a paged grid. buildList records the search mode and text before asking the store to fill the
 * grid. totalText and readPrintedRows query the store again with those recorded values, so the
 * count, kit total and printed rows follow what was listed, not the controls' present state. The
 * grid is filled once when the screen is built.
 */
#include "reports/frmrelclientes.h"

#include "app/fieldfactory.h"
#include "core/formats.h"
#include "core/pagedquerymodel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

namespace kav {

TfrmRelClientes::TfrmRelClientes(AppContext context, QWidget *parent)
    : ReportScreen(context, QStringLiteral("Relação de Clientes"),
                   QStringLiteral("Relação de Clientes"), parent)
{
    setObjectName(QStringLiteral("TfrmRelClientes"));

    addSearch(QStringLiteral("Pesquisa:"), false);
    // The three buttons take ids 0, 1 and 2 in this order; searchedBy maps 1 to CPF and 2 to RG.
    rgFiltro = addChoice(QStringLiteral("rgFiltro"), QStringLiteral("Filtrar por:"),
                         {{QStringLiteral("Nome"), QStringLiteral("N")},
                          {QStringLiteral("CPF"), QStringLiteral("C")},
                          {QStringLiteral("RG"), QStringLiteral("R")}},
                         {QStringLiteral("rbNome"), QStringLiteral("rbCPF"),
                          QStringLiteral("rbRG")},
                         1);
    // Checking the first button makes a new screen search by name.
    rgFiltro->button(0)->setChecked(true);

    using F = GridColumn::Format;
    qryClientes = new PagedQueryModel(context.conexao,
                                      {{"codcli", "Cód. Cliente", 90, F::Integer},
                                       {"cliente", "Cliente", 300},
                                       {"cpf", "CPF", 120},
                                       {"rg", "RG", 120},
                                       {"vlkit", "Vl. Kit", 100, F::Money},
                                       {"vlrepasse", "Vl. Repasse", 100, F::Money},
                                       {"vlvendido", "Vl. Vendido", 100, F::Money},
                                       {"vlfalta", "Vl. Falta", 100, F::Money}},
                                      ReportStore::clientListOrder(), this);
    setListModel(qryClientes);
    atualizaLista();
}

report::ClientSearch TfrmRelClientes::searchedBy() const
{
    // Any other id, including -1 when no button is checked, searches by name.
    switch (rgFiltro->checkedId()) {
    case 1: return report::ClientSearch::CPF;
    case 2: return report::ClientSearch::RG;
    default: return report::ClientSearch::Nome;
    }
}

void TfrmRelClientes::buildList()
{
    m_listedBy = searchedBy();
    m_listedText = edtPesquisa->text();
    m_store.showClientList(*qryClientes, m_listedBy, m_listedText);
}

QString TfrmRelClientes::totalText() const
{
    // The count is the grid's row count in the brazil() number format. The kit total is asked of
    // the store again with the recorded search.
    return QStringLiteral("Clientes: %1    Total Vl. Kit: %2")
        .arg(brazil().toString(qryClientes->rowCount()),
             formatMoney(m_store.clientListKitTotal(m_listedBy, m_listedText)));
}

QList<ReportScreen::PrintedColumn> TfrmRelClientes::printedColumns() const
{
    return {{1, QStringLiteral("Cód. Cliente")},
            {10, QStringLiteral("Cliente")},
            {70, QStringLiteral("CPF")},
            {85, QStringLiteral("Valor")}};
}

void TfrmRelClientes::readPrintedRows(const RowSink &sink)
{
    // The sink's answer is handed back to readClientList as the callback's result. The value
    // column carries a number with empty text.
    m_store.readClientList(m_listedBy, m_listedText, [&](const report::ClientLine &client) {
        // A client who received no kit prints zero.
        return sink({{1, QString::number(client.codcli)},
                     {10, client.cliente},
                     {70, client.cpf},
                     {85, {}, client.vlkit.toDouble()}});
    });
}

} // namespace kav
