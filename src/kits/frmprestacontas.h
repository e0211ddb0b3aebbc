#pragma once

#include "app/frmmodelo.h"
#include "stores/kitstore.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableView;

namespace kav {

class QueryGridModel;

// "Prestação de Contas": which pieces of one kit came back. The kit's lines on top, the lines
// with a return below; every change is written at once.
class TfrmPrestaContas : public ModalScreen
{
    Q_OBJECT
public:
    TfrmPrestaContas(AppContext context, qint64 codkit, QWidget *parent = nullptr);

    qint64 codkit() const { return m_codkit; }
    // Shows the screen modally over its opener, on the kit's lines, and returns when it closes.
    int exec() override;

    bool FormKeyDown(QKeyEvent *event) override;

    QPushButton *btnSair;
    QLabel *lblQtItens;
    QLabel *lblValorTotal;
    QTableView *DBGrid1;
    QueryGridModel *qryItens;
    QMenu *popItens;
    QAction *actDevolverItem;
    QAction *actDevolucaoTotal;
    QPushButton *btnDevolver;   // "[F1]"
    QPushButton *btnExcluirDevolucao;  // "[F2]"
    QLabel *lblQtDevolvidos;
    QLabel *lblValorDevolvido;
    QTableView *DBGrid2;
    QueryGridModel *qryDevolvidos;
    QMenu *popDevolvidos;
    QAction *actExcluirDevolucao;
    QWidget *Devolucao;
    QLineEdit *edtQuantidade;
    QPushButton *btnOk;
    QPushButton *btnFechar;

public slots:
    void atualizaQueries();
    void DevolverItemClick();
    void DevolucaoTotalClick();
    void ExcluirDevolucaoClick();
    void btnOkClick();
    void btnFecharClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void panelquantidade(bool asking);
    // The selected line of a grid: its row, or -1.
    static int selectedRow(const QTableView *grid);
    void sayFullyReturned();
    void placePanel();

    KitStore m_store;
    qint64 m_codkit;
};

} // namespace kav
