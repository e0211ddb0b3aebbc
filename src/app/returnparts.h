#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace kav {

class FieldFactory;
class GridModel;

// The pieces the two return dialogs (a kit's and a client kit's) are built of, so both look
// and behave alike.

// "Fecha&r [ESC]", reached by Tab as well as by its key.
QPushButton *exitButton(QWidget *parent);

// The framed figures over the two grids: items and value of the kit, items and value returned.
struct ReturnTotals
{
    QLabel *lblQtItens;
    QLabel *lblValorTotal;
    QLabel *lblQtDevolvidos;
    QLabel *lblValorDevolvido;
};
ReturnTotals returnTotals(FieldFactory &fields, int width);

// A grid of items whose menu comes up over the row under the mouse.
QTableView *itemGrid(QWidget *parent, const QString &name, GridModel *model, QMenu *menu);

// A small button named after its key ("[F1]"), its action told by the tooltip.
QPushButton *keyButton(const QString &key, const QString &name, const QString &action);

// Two titled grids stacked in the panel, each taking half of the height.
void stackGrids(QWidget *panel, QWidget *firstBar, QWidget *firstGrid, QWidget *secondBar,
                QWidget *secondGrid);

// The floating "Quantidade a ser devolvida:" panel, hidden until a return asks for it.
struct QuantityPanel
{
    QFrame *frame;
    QLineEdit *edtQuantidade;
    QPushButton *btnOk;
    QPushButton *btnFechar;
};
QuantityPanel quantityPanel(QWidget *parent, const QString &name, const QString &closeCaption);

} // namespace kav
