#pragma once

#include "app/frmmodelo.h"
#include "stores/blocksettlementstore.h"

#include <QVariant>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kav {

class ScanBox;

class FieldBinder;
class LiveTable;
class QueryGridModel;

// "Prestação de Contas" of a returned block: its expenses are entered or cancelled, the money
// it brought in is entered as receivables, its client kits are settled one by one, its
// settlement values are typed and saved, and the distance driven is shown from its mileage.
class TfrmPrestaContasDireto : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmPrestaContasDireto(AppContext context, QWidget *parent = nullptr);
    ~TfrmPrestaContasDireto() override;

    bool FormKeyDown(QKeyEvent *event) override;
    bool claimsShortcut(const QKeyEvent *event) const override;

    // The open block, or nothing before one is opened.
    std::optional<qint64> codbloco() const { return m_codbloco; }

    QPushButton *btnSalvar;  // "&Salvar [F5]"
    QPushButton *btnSair;    // "Fecha&r [ESC]"
    QTabWidget *pgcPrincipal;
    QWidget *tabListagem;
    QWidget *tabDespesas;
    QWidget *tabEntradas;
    QWidget *tabFichas;
    QWidget *tabValores;
    QWidget *tabVeiculo;

    // "Listagem"
    QLineEdit *edtPesquisa;
    QButtonGroup *rgFiltro;
    QLineEdit *edtDataInicial;
    QLineEdit *edtDataFinal;
    QButtonGroup *rgFiltroData;
    QTableView *DBGridLista;
    QueryGridModel *qryLista;
    QMenu *popLista;
    QAction *actImprimirDetalhes;

    // "Despesas"
    QPushButton *btnNovoDespesa;  // "&Novo [F6]"
    QFrame *pnlDespesa;
    QLineEdit *edtDescricaoDespesa;
    QLineEdit *edtValorDespesa;
    QLineEdit *edtDocumentoDespesa;
    QPushButton *btnSalvarDespesa;    // "&Salvar "
    QPushButton *btnCancelarDespesa;  // "&Cancelar"
    QLabel *lblTotalDespesas;
    QTableView *DBGridDespesas;
    QueryGridModel *qryDespesas;
    QMenu *popDespesas;
    QAction *actExcluirLancamento;

    // "Entradas"
    QButtonGroup *rgTipo;
    QLineEdit *edtValorEntrada;
    QLineEdit *edtNumDocumento;
    QLineEdit *edtData;
    QLineEdit *edtObservacao;
    QPushButton *btnInserir;
    QLabel *lblTotalEntradas;
    QCheckBox *chkCheque;
    QLineEdit *edtNumCheque;
    QComboBox *cbBanco;
    QLineEdit *edtTitular;
    QLabel *lblTitular = nullptr;
    QLineEdit *edtCliente;
    QLineEdit *edtVencimento;
    QTableView *DBGridEntradas;
    QueryGridModel *qryEntradas;
    QMenu *popEntradas;
    QAction *actCancelarEntrada;

    // "Fichas"
    QLineEdit *edtPesquisaCliente;
    QButtonGroup *rgFiltroCliente;
    QTableView *DBGridFichas;
    // A sheet's bar code opens the settlement of the client kit recorded with that sheet.
    ScanBox *scanFichas;
    QLineEdit *edtCodigoFicha;
    QueryGridModel *qryClientes;
    QMenu *popFichas;
    QAction *actPrestarContas;

    // "Valores" and "Veículo", bound to the block row
    LiveTable *tblBloco;
    QList<QLineEdit *> valueFields;
    QLabel *lblVeiculo;
    QLineEdit *edtKmInicial;
    QLineEdit *edtKmFinal;
    QLabel *lblPercorrido;

public slots:
    void edtPesquisaChange();
    void DBGridListaDblClick();
    void btnSalvarClick();
    void btnSairClick();
    void btnNovoDespesaClick();
    void btnCancelarDespesaClick();
    void btnSalvarDespesaClick();
    void ExcluirLancamentoClick();
    void btnInserirClick();
    void CancelarEntradaClick();
    void chkChequeClick();
    void PrestarContasClick();
    void edtCodigoFichaScanned(const QString &code);
    void edtKmFinalExit();
    void ImprimirDetalhesClick();
    void edtPesquisaClienteChange();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs the settlement of one of the block's client kits, then shows the list and the
    // block's values again.
    void settleClientKit(qint64 codclientekit);
    void buildListing();
    void buildExpenses();
    void buildEntries();
    void buildClientKits();
    void buildValues();
    void buildVehicle();
    void abrirBloco(qint64 codbloco);
    void showExpenseTotal();
    void showEntryTotal();
    void loadBanks();
    void takeBlockValue(const QString &column, double value);
    // Posts the block row when it is being edited; false when a box holds no number.
    bool postBlock();
    void focusFirstFieldOf(QWidget *page);
    // A grid's selected row, or -1.
    static int selectedRow(const QTableView *grid);

    BlockSettlementStore m_store;
    FieldBinder *m_binder = nullptr;
    std::optional<qint64> m_codbloco;
    QVariant m_codfunc;
};

} // namespace kav
