/*
 * Builds the widgets the two return dialogs share, each parented to the widget passed in or, for
 * keyButton, to whatever layout later takes it. Object names are set on each widget so a dialog's
 * code and tests can find them by name. returnTotals and quantityPanel hand back plain structs of
 * pointers; the dialog keeps these to read and update the widgets, while ownership stays with the
 * Qt parents.
 */
#include "app/returnparts.h"

#include "app/fieldfactory.h"
#include "app/registryscreen.h"
#include "core/gridmodel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

QPushButton *exitButton(QWidget *parent)
{
    // The same caption as the default exit caption of the registry screens' editing cycle, so
    // returns and registries close alike.
    auto *button = new QPushButton(QStringLiteral("Fecha&r [ESC]"), parent);
    button->setObjectName(QStringLiteral("btnSair"));
    button->setMinimumWidth(110);
    // TabFocus lets Tab reach the button while a mouse click leaves focus on the field being
    // typed.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

ReturnTotals returnTotals(FieldFactory &fields, int width)
{
    // The initializers follow ReturnTotals' member order; the two values keep a fixed width of 100
    // while the two counts take the caller's width.
    const ReturnTotals totals{
        fields.shown({.name = "lblQtItens", .caption = "Qt. Itens no Kit:", .width = width}),
        fields.shown({.name = "lblValorTotal", .caption = "Valor total:", .width = 100}),
        fields.shown({.name = "lblQtDevolvidos", .caption = "Qt. Itens devolvidos",
                      .width = width}),
        fields.shown({.name = "lblValorDevolvido", .caption = "Valor total:", .width = 100})};
    for (QLabel *total : {totals.lblQtItens, totals.lblValorTotal, totals.lblQtDevolvidos,
                          totals.lblValorDevolvido}) {
        // All four get the same frame and right alignment, so the figures line up at their right
        // edge.
        total->setFrameShape(QFrame::StyledPanel);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return totals;
}

QTableView *itemGrid(QWidget *parent, const QString &name, GridModel *model, QMenu *menu)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    setUpGrid(grid, model);
    // With tab navigation off, Tab leaves the grid instead of walking its cells.
    grid->setTabKeyNavigation(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection is dropped if the menu is destroyed
    // first.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &pos) {
                         // pos is in viewport coordinates, hence the viewport's mapping; a click
                         // below the last row finds no index and shows nothing.
                         if (grid->indexAt(pos).isValid())
                             menu->popup(grid->viewport()->mapToGlobal(pos));
                     });
    return grid;
}

QPushButton *keyButton(const QString &key, const QString &name, const QString &action)
{
    // No parent yet; the layout it is added to gives it one.
    auto *button = new QPushButton(key);
    button->setObjectName(name);
    button->setToolTip(action);
    return button;
}

void stackGrids(QWidget *panel, QWidget *firstBar, QWidget *firstGrid, QWidget *secondBar,
                QWidget *secondGrid)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(firstBar);
    // Both grids take stretch 1 and the bars none, so spare height is split evenly between the
    // grids.
    layout->addWidget(firstGrid, 1);
    layout->addWidget(secondBar);
    layout->addWidget(secondGrid, 1);
}

QuantityPanel quantityPanel(QWidget *parent, const QString &name, const QString &closeCaption)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    // The raised panel paints its own background, so it covers what lies under it where it floats.
    frame->setAutoFillBackground(true);
    FieldFactory fields(frame);
    QLineEdit *quantity = fields.edit(
        {.name = "edtQuantidade", .caption = "Quantidade a ser devolvida:", .width = 90});
    auto *ok = new QPushButton(QStringLiteral("Ok"), frame);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *close = new QPushButton(closeCaption, frame);
    close->setObjectName(QStringLiteral("btnFechar"));
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(fields.labelOf(quantity));
    layout->addWidget(quantity);
    layout->addWidget(ok);
    layout->addWidget(close);
    // Sizes the frame to its layout's hint, since it is placed by hand rather than by a parent
    // layout.
    frame->adjustSize();
    frame->hide();
    return {frame, quantity, ok, close};
}

} // namespace kav
