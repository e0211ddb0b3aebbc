#pragma once

#include "app/frmmodelo.h"
#include "stores/kitstore.h"

class QEventLoop;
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
class TfrmPrestaContas : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmPrestaContas(AppContext context, qint64 codkit, QWidget *parent = nullptr);
    ~TfrmPrestaContas() override;

    qint64 codkit() const { return m_codkit; }
    // Shows the screen modally and returns when it closes.
    void exec();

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
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void panelquantidade(bool asking);
    // The selected line of a grid: its row, or -1.
    static int selectedRow(const QTableView *grid);
    void sayFullyReturned();
    void placePanel();

    KitStore m_store;
    qint64 m_codkit;
    QEventLoop *m_loop = nullptr;
};

} // namespace kav
