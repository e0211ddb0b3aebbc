#pragma once

#include "reports/reportscreen.h"

namespace kav {

class QueryGridModel;

// "Vendas por Representantes": the blocks of a period totalled by route with the
// representative in front, narrowed by the representative's name or nickname.
class TfrmVendaRepresentante : public ReportScreen
{
    Q_OBJECT
public:
    explicit TfrmVendaRepresentante(AppContext context, QWidget *parent = nullptr);

    QueryGridModel *qryVendas;

protected:
    void buildList() override;
    QString totalText() const override;
    QList<PrintedColumn> printedColumns() const override;
    void readPrintedRows(const RowSink &sink) override;
};

} // namespace kav
