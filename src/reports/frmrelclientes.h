#pragma once

#include "reports/reportscreen.h"

namespace kav {

class PagedQueryModel;

// "Relação de Clientes": the clients with the sums of the kits they received, narrowed by
// name, CPF or RG; prints each client with the value of its kits.
class TfrmRelClientes : public ReportScreen
{
    Q_OBJECT
public:
    explicit TfrmRelClientes(AppContext context, QWidget *parent = nullptr);

    QButtonGroup *rgFiltro;
    PagedQueryModel *qryClientes;

protected:
    void buildList() override;
    QString totalText() const override;
    QList<PrintedColumn> printedColumns() const override;
    void readPrintedRows(const RowSink &sink) override;

private:
    report::ClientSearch searchedBy() const;

    // What the list shows, which printing reads again: a new choice of "Filtrar por:" takes
    // effect with the next change of the text.
    report::ClientSearch m_listedBy = report::ClientSearch::Nome;
    QString m_listedText;
};

} // namespace kav
