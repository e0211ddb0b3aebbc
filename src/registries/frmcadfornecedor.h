#pragma once

#include "app/registryscreen.h"
#include "stores/supplierstore.h"

#include <QList>
#include <QVariant>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kav {

class QueryGridModel;

// "Cadastro de Fornecedores": the suppliers, and for the one opened from the list its payables
// with their delays, totals and the printed credit statement.
class TfrmCadFornecedor : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadFornecedor(AppContext context, QWidget *parent = nullptr);

    QWidget *tabDados = nullptr;
    QWidget *tabExtras = nullptr;
    QWidget *tabLancamentos = nullptr;
    QTabWidget *pgcLancamentos = nullptr;
    QWidget *tabEmAberto = nullptr;
    QWidget *tabQuitado = nullptr;

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QLineEdit *edtEmail = nullptr;
    QButtonGroup *rgAtivo = nullptr;
    QButtonGroup *rgClassificacao = nullptr;
    QPushButton *btnTransformarCliente = nullptr;
    QComboBox *cbxTipoLogradouro = nullptr;
    QComboBox *cbxTipoBairro = nullptr;
    QLineEdit *edtContaPrestador = nullptr;
    QLineEdit *edtContaTomador = nullptr;

    QTableView *grdEmAberto = nullptr;
    QueryGridModel *qryEmAberto = nullptr;
    QTableView *grdQuitado = nullptr;
    QueryGridModel *qryQuitado = nullptr;
    QLineEdit *edtTotalCompras = nullptr;
    QLineEdit *edtTotalAberto = nullptr;
    QLineEdit *edtTotalQuitado = nullptr;
    QLineEdit *edtTotalAtraso = nullptr;
    QLineEdit *edtMaxAtraso = nullptr;
    QLineEdit *edtQtAtrasados = nullptr;
    QPushButton *btnImprimirAnalise = nullptr;

    QLineEdit *edtBusca = nullptr;
    QButtonGroup *rgFiltro = nullptr;
    QLabel *lblQuantidade = nullptr;
    QueryGridModel *qryFornecedores = nullptr;

    // The bound edit of a column (nullptr for one the screen does not type).
    QLineEdit *field(const QString &column) const;
    // The supplier whose payables are shown, or nothing before one is opened from the list.
    QVariant shownSupplier() const { return m_shownSupplier; }

    static EditingCycle editingCycle();

public slots:
    void edtBuscaChange(const QString &text);
    void btnImprimirAnaliseClick();

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void rowOpened() override;
    void confirmDelete() override;
    void refreshList() override;

private:
    void buildDados();
    void buildExtras();
    void buildLancamentos();
    void buildList();
    // The payables tab is usable only while browsing the supplier it shows.
    void updatePayablesTab();

    SupplierStore m_store;
    QWidget *m_extrasArea = nullptr;
    QList<QLineEdit *> m_edits;
    QVariant m_shownSupplier;
};

} // namespace kav
