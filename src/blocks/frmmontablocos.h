#pragma once

#include "app/registryscreen.h"
#include "stores/blockstore.h"

#include <functional>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kav {

class BlockClientsPage;
class BlockKitsPage;
class QueryGridModel;
enum class LookupKind;

// "Montagem de Blocos": a sales trip is created, its header typed ("Geral"), its kits loaded
// ("Kits do Bloco") and handed to clients ("Clientes"). The two last pages are widgets of their
// own; this screen opens the block for them and keeps its row's totals in step with what they
// write.
class TfrmMontaBlocos : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmMontaBlocos(AppContext context, QWidget *parent = nullptr);

    QTabWidget *pgcDetalhes;
    QWidget *tabGeral;
    QWidget *tabKits;
    QWidget *tabClientes;
    BlockKitsPage *kitsPage;
    BlockClientsPage *clientsPage;

    QLineEdit *edtDescricao;
    QLineEdit *edtCodRota;
    QLabel *lblRota;
    QLineEdit *edtCodRepresentante;
    QLabel *lblRepresentante;
    QLineEdit *edtQtKits;
    QLineEdit *edtCodVeiculo;
    QLabel *lblPlaca;
    QLabel *lblVeiculo;
    QDateEdit *dtSaida;
    QDateEdit *dtVolta;
    QGroupBox *gbQuilometragem;
    QLineEdit *edtKmInicial;
    QLineEdit *edtKmFinal;
    QLineEdit *edtCodPromocao;
    QLabel *lblPromocao;

    QLineEdit *edtPesquisa;
    QButtonGroup *rgFiltro;
    QueryGridModel *qryBlocos;
    // The opened block's expenses and receivables, read with it.
    QueryGridModel *qryDespesas;
    QueryGridModel *qryEntradas;
    double despesaTotal() const { return m_expenseTotal; }

    static EditingCycle editingCycle();
    bool FormKeyDown(QKeyEvent *event) override;
    bool claimsShortcut(const QKeyEvent *event) const override;

public slots:
    void edtPesquisaChange();
    void edtCodRotaExit();
    void edtCodRepresentanteExit();
    void edtCodVeiculoExit();
    void edtCodPromocaoExit();
    void dtVoltaChange();
    void dtVoltaDone();

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void insertRow() override;
    void afterInsert() override;
    void afterEdit() override;
    void beforePost() override;
    void deleteRow() override;
    void rowOpened() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGeral();
    void buildListing();
    // Reads the block's expenses, receivables, kits and client kits, all for the same code.
    void abrirBloco(qint64 codbloco, bool positionClientForm);
    // The texts beside the code fields, for the codes the row holds.
    void showHeaderNames();
    // A code field's check: the row it names, or its lookup when it names none. Returns
    // whether a row was found (by the code or by a pick).
    bool checkCode(QLineEdit *field, const QString &column, LookupKind kind,
                   const std::function<std::optional<QSqlRecord>(qint64)> &read);
    void moveFocusTo(QWidget *widget);
    void focusFirstFieldOf(QWidget *page);
    // The totals the pages wrote, onto the edited row, so that Salvar keeps them.
    void takeTotals(const blocks::BlockTotals &totals);

    BlockStore m_store;
    double m_expenseTotal = 0;
    bool m_movingFocus = false;
    bool m_checking = false;
};

} // namespace kav
