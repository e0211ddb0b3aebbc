#pragma once

#include "app/frmmodelo.h"
#include "stores/clientkitstore.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace kav {

class QueryGridModel;
class ScanBox;

// "Prestação de Contas" of one client kit: which of its items the client gave back. Every
// return is written at once; the client kit's sold and returned values are written when the
// user leaves by "Fechar" and confirms. Any screen with a list of client kits opens it for the
// selected one with exec(), which returns Accepted when the values were written; the opener
// then reloads its list.
class TfrmPrestacaoDeContas : public ModalScreen
{
    Q_OBJECT
public:
    TfrmPrestacaoDeContas(AppContext context, qint64 codclientekit, QWidget *parent = nullptr);

    qint64 codclientekit() const { return m_codclientekit; }
    // Shows the dialog modally over its opener and returns when it closes. A client kit that
    // does not exist (deleted meanwhile) is said so and the dialog is not shown.
    int exec() override;

    bool FormKeyDown(QKeyEvent *event) override;

    QLabel *lblCliente;
    // A scanned product returns one piece; the focus waits here when the dialog opens.
    ScanBox *scanItens;
    QLineEdit *edtCodigoBarras;
    QPushButton *btnSair;  // "Fecha&r [ESC]"
    QLabel *lblQtItens;
    QLabel *lblValorTotal;
    QTableView *DBGrid1;
    QueryGridModel *qryItens;
    QMenu *popItens;
    QAction *actDevolverItem;
    QAction *actDevolverItemTotal;
    QAction *actDevolverKit;
    QAction *actPecaDefeito;
    QLabel *lblQtDevolvidos;
    QLabel *lblValorDevolvido;
    QPushButton *btnDevolver;     // "[F1]"
    QPushButton *btnExcluirItem;  // "[F2]"
    QTableView *DBGrid2;
    QueryGridModel *qryDevolvidos;
    QMenu *popDevolvidos;
    QAction *actExcluirItem;
    QFrame *pnlDevolucao;
    QLineEdit *edtQuantidade;
    QPushButton *btnOk;
    QPushButton *btnFechar;  // "Fechar [ESC]": hides the quantity panel

signals:
    // The client kit's values were written on leaving.
    void settled(qint64 codclientekit);

public slots:
    void atualizaQueries();
    void DevolverItemClick();
    void btnOkClick();
    void btnFecharClick();
    void DevolverItemTotalClick();
    void DevolverKitClick();
    void ExcluirItemClick();
    void btnSairClick();
    void edtCodigoBarrasScanned(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void panelquantidade(bool asking);
    void placePanel();
    // The figures over the two grids, from their rows.
    void showGridTotals();
    // The selected row of a grid, or -1.
    static int selectedRow(const QTableView *grid);
    // The item code of the selected row of a grid, or nothing.
    QVariant selectedItem(const QTableView *grid, const QueryGridModel *model) const;

    ClientKitStore m_store;
    qint64 m_codclientekit;
    bool m_found = false;
};

} // namespace kav
