#pragma once

#include "app/registryscreen.h"
#include "registries/clientlogic.h"
#include "stores/clientstore.h"

#include <QHash>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace kav {

class PagedQueryModel;
class QueryGridModel;

// The columns of the client listing's grid.
QList<GridColumn> clientListingColumns();

// "Cadastro de Clientes": the people and shops that receive kits. The listing searches the
// start of one of eight columns, optionally within a city and for one seller, and pages through
// any number of clients.
class TfrmCadClientes : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadClientes(AppContext context, QWidget *parent = nullptr);

    static EditingCycle editingCycle();

    // The bound edit of a column of cadcliente (nullptr for a column the screen does not show).
    QLineEdit *field(const QString &column) const { return m_fields.value(column.toLower()); }

    QWidget *tabDadosPessoais = nullptr;
    QWidget *tabAnaliseCredito = nullptr;
    QTabWidget *pgcComplementares = nullptr;
    QTabWidget *pgcAnalise = nullptr;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtCPF = nullptr;
    QLineEdit *edtCliente = nullptr;
    QComboBox *cbxAnalise = nullptr;
    QList<QToolButton *> btnOperadoras;
    QPushButton *btnTracarMapa = nullptr;
    QWidget *rgGeraCredito = nullptr;

    QTableView *grdAbertas = nullptr;
    QueryGridModel *qryAbertas = nullptr;
    QTableView *grdQuitadas = nullptr;
    QueryGridModel *qryQuitadas = nullptr;

    // The credit summary of the client on screen.
    QLineEdit *edtDtUltServico = nullptr;
    QLineEdit *edtVlUltServico = nullptr;
    QLineEdit *edtTotalServicos = nullptr;
    QLineEdit *edtTotalAtraso = nullptr;
    QLineEdit *edtMaxAtraso = nullptr;
    QLineEdit *edtTotalAberto = nullptr;
    QLineEdit *edtTotalQuitado = nullptr;
    QLineEdit *edtQtAtrasados = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QPushButton *btnImprimirAnalise = nullptr;
    QPushButton *btnFichaCliente = nullptr;
    QCheckBox *chkChequePre = nullptr;

    QLineEdit *edtBusca = nullptr;
    QButtonGroup *rgFiltros = nullptr;
    QCheckBox *chkCidade = nullptr;
    QComboBox *cbxCidade = nullptr;
    QLabel *lblCidade = nullptr;
    QCheckBox *chkVendedor = nullptr;
    QComboBox *cbxVendedor = nullptr;
    QLabel *lblVendedor = nullptr;
    // The model the grid shows now. A search in another order shows another model (the paged
    // model's order is fixed), so read this member again after a search.
    PagedQueryModel *qryLista = nullptr;
    QLabel *lblQuantidade = nullptr;

    bool FormKeyDown(QKeyEvent *event) override;

    // The options the listing's controls stand for now.
    ClientSearchOptions searchOptions() const;

public slots:
    void edtBuscaChange(const QString &text);
    void chkCidadeClick(bool checked);
    void chkVendedorClick(bool checked);
    void btnTracarMapaClick();

protected:
    void afterInsert() override;
    void beforePost() override;

private:
    void buildDetails();
    void buildPersonalData();
    void buildCreditAnalysis();
    void buildListing();
    void fillPickers();
    // Shows the search's listing, or every client when there is none, in the grid model of the
    // listing's order.
    void showListing(const std::optional<ClientSearchOptions> &search);
    // The receivables grids, the credit summary and the map button follow the current client.
    void refreshCreditAnalysis();
    void showCreditSummary(const ClientCreditSummary &summary, const QString &obs);
    QWidget *buildCreditSummary();
    void askPersonType();
    void requireValidDates();

    ClientStore m_store;
    QHash<QString, QLineEdit *> m_fields;
    QList<QLineEdit *> m_dateFields;
    QHash<QString, PagedQueryModel *> m_listModels;
};

} // namespace kav
