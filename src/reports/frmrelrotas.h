#pragma once

#include "reports/reportscreen.h"

class QAction;

namespace kav {

class QueryGridModel;

// "Relação de Vendas por Rota": the blocks of a period totalled by route, narrowed by the
// route's name or the representative's name; prints the totals, or the heading sheet of the
// route picked in the list.
class TfrmRelRotas : public ReportScreen
{
    Q_OBJECT
public:
    explicit TfrmRelRotas(AppContext context, QWidget *parent = nullptr);

    QButtonGroup *rgFiltro;
    QueryGridModel *qryRotas;
    QAction *actImpressaoDetalhada;

public slots:
    // "Impressão Detalhada": the route and representative of the row picked in the list.
    void ImpressaoDetalhadaClick();

protected:
    QVariantList criteria() const override;
    void buildList() override;
    QString totalText() const override;
    QList<PrintedColumn> printedColumns() const override;
    void readPrintedRows(const RowSink &sink) override;
};

} // namespace kav
