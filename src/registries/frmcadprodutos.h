#pragma once

#include "app/registryscreen.h"
#include "registries/productlogic.h"
#include "stores/productstore.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kav {

class PagedQueryModel;

// "Cadastro de Produtos": the catalogue the kits are made from. Besides the editing cycle it
// derives the firm price and the commission from the suggested sale price, and lists products
// through a prefix search with filters, paging through catalogues of any size.
class TfrmCadProdutos : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadProdutos(AppContext context, QWidget *parent = nullptr);

    // Details.
    QLabel *lblCodigo;
    QLineEdit *edtDescricao;
    QLineEdit *edtReferencia;
    QLineEdit *edtCodBarras;
    QTabWidget *pgcPrecificacao;
    QWidget *tabPrecificacao;
    QLineEdit *edtPunit;
    QLineEdit *edtPsugestao;
    QLineEdit *edtPercomis;
    // List.
    QLineEdit *edtBusca;
    QGroupBox *rgFiltros;
    QButtonGroup *grpFiltros;
    QGroupBox *rgTipoProduto;
    QButtonGroup *grpTipoProduto;
    QGroupBox *rgMateriaPrima;
    QButtonGroup *grpMateriaPrima;
    QCheckBox *chkEstoque;
    QCheckBox *chkEstoqueNegativo;
    QCheckBox *chkNaoMostrarExcluidos;
    QCheckBox *chkSemDescricao;
    QCheckBox *chkNaoMostrarVendidos;
    PagedQueryModel *qryLista;

    static EditingCycle editingCycle();

    // The search options as the list tab shows them.
    ProductSearch searchOptions() const;

    bool FormKeyDown(QKeyEvent *event) override;

public slots:
    void edtBuscaChange();
    void edtDescricaoExit();
    void edtPunitExit();
    void edtPsugestaoExit();
    void edtPercomisExit();

protected:
    void afterInsert() override;
    void beforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetails();
    void buildList();
    PriceBoxes priceBoxes() const;
    // Shows texts in the price boxes; while a row is being edited they are its values too.
    void showPriceBoxes(const PriceBoxes &boxes);
    void setPriceBox(QLineEdit *box, const QString &column, const QString &text);
    void applyOutcome(const PriceOutcome &outcome);
    void warn(const QString &text);
    bool exitApplies() const;

    ProductStore m_store;
};

} // namespace kav
