/*
 * The common base of registry screens that edit one table's rows. It gives a toolbar of Novo,
 * Editar, Salvar, Cancelar, Excluir and exit buttons, a detail area and a list grid, optionally on
 * tabs. Each button runs the EditingCycle's list of steps for it through run, which switches the
 * toolbar, enables the detail area and calls LiveTable and the subclass hooks in the order given.
 * An enabled Salvar button is what marks the editing state. setListModel needs the grid that
 * buildPages creates, and free helpers at the end set up grids with GridDelegate and select rows
 * by key.
 */
#include "app/registryscreen.h"

#include "app/dragpaging.h"
#include "app/griddelegate.h"
#include "core/dialogs.h"
#include "core/errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

RegistryScreen::RegistryScreen(AppContext context, const QString &table,
                               const QString &keyColumn, const EditingCycle &cycle, QWidget *parent)
    : TfrmModelo(context, parent)
    , tbl(new LiveTable(context.conexao, table, keyColumn, this))
    , m_cycle(cycle)
    , m_binder(new FieldBinder(*tbl, this))
{
    // Buttons take focus only by Tab, so a click leaves the focus in the detail field that had it.
    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, Panel1());
        button->setObjectName(name);
        button->setMinimumWidth(110);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    btnNovo = makeButton(QStringLiteral("btnNovo"), QStringLiteral("&Novo [F1]"));
    btnAlterar = makeButton(QStringLiteral("btnAlterar"), QStringLiteral("&Editar [F2]"));
    btnSalvar = makeButton(QStringLiteral("btnSalvar"), QStringLiteral("&Salvar [F5]"));
    btnCancelar = makeButton(QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar [F4]"));
    btnExcluir = makeButton(QStringLiteral("btnExcluir"), QStringLiteral("E&xcluir [F3]"));
    // The exit caption comes from the cycle, the only button whose text the subclass chooses.
    btnSair = makeButton(QStringLiteral("btnSair"), cycle.exitCaption);

    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(btnSair);

    connect(btnNovo, &QPushButton::clicked, this, &RegistryScreen::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &RegistryScreen::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &RegistryScreen::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &RegistryScreen::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &RegistryScreen::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &RegistryScreen::btnSairClick);

    // The screen starts in the browsing state: Novo, Editar and exit are offered, and the other
    // three are not.
    desabilitabotoes();
}

void RegistryScreen::buildPages(Pages pages, QWidget *detailArea, bool detailFillsPage)
{
    // Without a given area a plain widget is made, so m_detailArea is never null after this call.
    m_detailArea = detailArea ? detailArea : new QWidget;
    // A name the caller already set is kept; only an unnamed area is called "detailArea".
    m_detailArea->setObjectName(m_detailArea->objectName().isEmpty()
                                    ? QStringLiteral("detailArea")
                                    : m_detailArea->objectName());
    m_listHeader = new QWidget;
    m_listHeader->setObjectName(QStringLiteral("listHeader"));
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(DBGrid1, &QTableView::doubleClicked, this, &RegistryScreen::openListRow);

    auto *panel = new QVBoxLayout(Panel2());
    panel->setContentsMargins(4, 4, 4, 4);
    // With Pages::None the detail area sits at the top-left and the list below it on one page;
    // pgcPrincipal, tabDetalhes and tabListagem stay unset, which the other methods check before
    // use.
    if (pages == Pages::None) {
        auto *top = new QHBoxLayout;
        top->addWidget(m_detailArea);
        top->addStretch();
        panel->addLayout(top);
        panel->addWidget(m_listHeader);
        panel->addWidget(DBGrid1, 1);
        return;
    }
    pgcPrincipal = new QTabWidget(Panel2());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    tabDetalhes = new QWidget;
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    tabListagem = new QWidget;
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    // Only the order of the tabs differs; the tab added first is the one shown first.
    if (pages == Pages::DetailsThenList) {
        pgcPrincipal->addTab(tabDetalhes, QStringLiteral("Detalhes"));
        pgcPrincipal->addTab(tabListagem, QStringLiteral("Listagem"));
    } else {
        pgcPrincipal->addTab(tabListagem, QStringLiteral("Listagem"));
        pgcPrincipal->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    }
    panel->addWidget(pgcPrincipal);

    auto *details = new QVBoxLayout(tabDetalhes);
    // With detailFillsPage the area takes the page's spare height; otherwise a stretch below keeps
    // it at its natural size at the top.
    details->addWidget(m_detailArea, detailFillsPage ? 1 : 0);
    if (!detailFillsPage)
        details->addStretch();
    auto *list = new QVBoxLayout(tabListagem);
    list->addWidget(m_listHeader);
    list->addWidget(DBGrid1, 1);
}

// Needs the tabbed layout, because pgcPrincipal is used without a check and buildPages leaves it
// unset for Pages::None.
QWidget *RegistryScreen::addPage(const QString &caption, int position)
{
    auto *page = new QWidget;
    pgcPrincipal->insertTab(position, page, caption);
    return page;
}

void RegistryScreen::setListModel(GridModel *model, const QString &keyColumn,
                                  bool followCurrentRow)
{
    m_listModel = model;
    // An empty keyColumn means the list rows are matched by the table's own key column.
    m_listKeyColumn = keyColumn.isEmpty() ? tbl->keyColumn() : keyColumn;
    setUpGrid(DBGrid1, model);
    if (followCurrentRow)
        connect(tbl, &LiveTable::currentChanged, this, &RegistryScreen::selectCurrentInGrid);
}

void RegistryScreen::selectCurrentInGrid()
{
    // m_syncingGrid stops a nested call if selecting the row leads back here through
    // currentChanged.
    if (!m_listModel || m_syncingGrid)
        return;
    m_syncingGrid = true;
    selectRowOfKey(DBGrid1, m_listModel, m_listKeyColumn, tbl->key());
    m_syncingGrid = false;
}

void RegistryScreen::setDetailAreaEnabled(bool enabled)
{
    if (m_detailArea)
        m_detailArea->setEnabled(enabled);
}

void RegistryScreen::showDetails()
{
    if (pgcPrincipal)
        pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void RegistryScreen::refreshList()
{
    if (!m_listModel)
        return;
    // A refresh may change the row order, so the table's current row is selected again by its key.
    m_listModel->refresh();
    selectCurrentInGrid();
}

void RegistryScreen::insertRow()
{
    tbl->insert();
}

void RegistryScreen::deleteRow()
{
    tbl->remove();
}

void RegistryScreen::openListRow(const QModelIndex &index)
{
    // Refused while a row is being typed, judged both by the table and by the toolbar, so a double
    // click cannot move away from unsaved edits.
    if (!index.isValid() || !m_listModel || tbl->isEditing() || isEditingState())
        return;
    guard([&] {
        // A key that is not found leaves the details and the current tab as they were.
        if (!tbl->locate(m_listModel->value(index.row(), m_listKeyColumn)))
            return;
        showDetails();
        rowOpened();
    });
}

void RegistryScreen::openTable()
{
    // Throws: a screen whose table cannot be read, or lacks a column of its fields, is not
    // opened at all (the main window shows why). The fields' lengths are set before any text
    // is shown, so nothing on screen is ever cut.
    m_binder->limitToColumns(m_context.conexao);
    tbl->open();
    m_binder->requireColumns();
    setDetailAreaEnabled(false);
    desabilitabotoes();
}

bool RegistryScreen::isEditingState() const
{
    // Salvar is enabled only by habilitabotoes, so its state tells whether the screen is editing.
    return btnSalvar->isEnabled();
}

// habilitabotoes and desabilitabotoes are exact opposites: they swap Novo, Editar and exit against
// Salvar, Cancelar and Excluir.
void RegistryScreen::habilitabotoes()
{
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnExcluir->setEnabled(true);
}

void RegistryScreen::desabilitabotoes()
{
    btnNovo->setEnabled(true);
    btnAlterar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnExcluir->setEnabled(false);
}

void RegistryScreen::syncToTable()
{
    // Takes the toolbar and the detail area from the table's real state rather than from the
    // button that was pressed.
    const bool editing = tbl->isEditing();
    if (editing)
        habilitabotoes();
    else
        desabilitabotoes();
    setDetailAreaEnabled(editing);
}

void RegistryScreen::run(Button button, const QList<Step> &steps)
{
    // Only Novo and Editar lead into editing; for every other button the State and Area steps
    // return to browsing.
    const bool toEditing = button == Button::Novo || button == Button::Editar;
    const bool ran = guard([&] {
        // Steps run in the order the cycle lists them, so each cycle decides, for example, whether
        // hooks come before or after the table call.
        for (Step step : steps) {
            switch (step) {
            case Step::State:
                if (toEditing)
                    habilitabotoes();
                else
                    desabilitabotoes();
                break;
            case Step::Area: setDetailAreaEnabled(toEditing); break;
            case Step::Insert: insertRow(); break;
            case Step::AfterInsert: afterInsert(); break;
            case Step::BeforeEdit: beforeEdit(); break;
            case Step::Edit: tbl->edit(); break;
            case Step::AfterEdit: afterEdit(); break;
            case Step::CheckSave: checkSave(); break;
            case Step::Post:
                // The memo check and the beforePost hook run only while a row is being edited, but
                // post is called either way.
                if (tbl->isEditing()) {
                    m_binder->requireMemosFit(m_context.dialogs);
                    beforePost();
                }
                tbl->post();
                break;
            case Step::Cancel: tbl->cancel(); break;
            case Step::AfterCancel: afterCancel(); break;
            case Step::ConfirmDelete: confirmDelete(); break;
            case Step::Delete: deleteRow(); break;
            case Step::List: refreshList(); break;
            case Step::ShowDetails: showDetails(); break;
            }
        }
    });
    // A refused insert, edit, post or delete leaves the toolbar matching the row's real state:
    // an unsaved row keeps Salvar and Cancelar offered so it can be corrected or dropped.
    if (!ran)
        syncToTable();
    keepFocusInScreen();
}

void RegistryScreen::keepFocusInScreen()
{
    // Disabling the details takes the focus from the box that had it; without a new home the
    // keys would go to the main window and F1, F2 or Esc would do nothing.
    QWidget *focused = QApplication::focusWidget();
    // Nothing changes when the screen is hidden or when an enabled widget inside it already has
    // the focus.
    if (!isVisible() || (focused && isAncestorOf(focused) && focused->isEnabled()))
        return;
    // The grid is preferred when the list tab is showing, then Novo, then Editar.
    if (pgcPrincipal && pgcPrincipal->currentWidget() == tabListagem && DBGrid1)
        DBGrid1->setFocus(Qt::OtherFocusReason);
    else if (btnNovo->isEnabled())
        btnNovo->setFocus(Qt::OtherFocusReason);
    else if (btnAlterar->isEnabled())
        btnAlterar->setFocus(Qt::OtherFocusReason);
}

void RegistryScreen::btnNovoClick() { run(Button::Novo, m_cycle.novo); }
void RegistryScreen::btnAlterarClick() { run(Button::Editar, m_cycle.editar); }
void RegistryScreen::btnSalvarClick() { run(Button::Salvar, m_cycle.salvar); }
void RegistryScreen::btnCancelarClick() { run(Button::Cancelar, m_cycle.cancelar); }
void RegistryScreen::btnExcluirClick() { run(Button::Excluir, m_cycle.excluir); }

void RegistryScreen::focusListStart()
{
    if (m_listHeader) {
        // The first enabled, visible, tab-focusable line edit found in the header takes the focus;
        // without one, the grid does.
        for (QWidget *w : m_listHeader->findChildren<QWidget *>()) {
            if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)
                && qobject_cast<QLineEdit *>(w)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    if (DBGrid1)
        DBGrid1->setFocus(Qt::TabFocusReason);
}

void RegistryScreen::btnSairClick()
{
    close();
}

bool RegistryScreen::FormKeyDown(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the grid opens its current row, the same as a double click.
    if (enter && DBGrid1 && QApplication::focusWidget() == DBGrid1) {
        openListRow(DBGrid1->currentIndex());
        return true;
    }
    // Ctrl+PgDn and Ctrl+PgUp turn the pages while no row is typed, wherever the focus is, so
    // the list is reached without the mouse; it starts at its search box.
    const bool pageKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (pageKey && (event->modifiers() & Qt::ControlModifier) && pgcPrincipal
        && pgcPrincipal->count() > 1 && !(m_detailArea && m_detailArea->isEnabled())) {
        const int count = pgcPrincipal->count();
        // Going back adds count-1 instead of subtracting 1, so the remainder is never negative:
        // with 3 tabs on tab 0, PgUp gives (0+2)%3 = 2.
        const int step = event->key() == Qt::Key_PageDown ? 1 : count - 1;
        pgcPrincipal->setCurrentIndex((pgcPrincipal->currentIndex() + step) % count);
        if (pgcPrincipal->currentWidget() == tabListagem)
            focusListStart();
        return true;
    }
    bool used = false;
    // OwnOnly skips the base handler, and BaseOnly uses nothing else. Any other value tries the
    // base handler first and falls back to the button keys only when the base did not use the key.
    if (m_cycle.keys != Keys::OwnOnly)
        used = baseKeyDown(event);
    if (m_cycle.keys == Keys::BaseOnly || used)
        return used;
    // A key acts only when its button is offered.
    auto press = [](QPushButton *button) {
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Escape: return press(btnSair);
    case Qt::Key_F1: return press(btnNovo);
    case Qt::Key_F2: return press(btnAlterar);
    case Qt::Key_F5: return press(btnSalvar);
    case Qt::Key_F4: return press(btnCancelar);
    case Qt::Key_F3: return press(btnExcluir);
    default: return false;
    }
}

bool mayCloseDiscardingEdits(Dialogs &dialogs, LiveTable &table)
{
    // A table that is not being edited closes without a question.
    if (!table.isEditing())
        return true;
    // No is the default answer; only Yes cancels the edits and lets the screen close.
    const bool discard = dialogs.message(QStringLiteral("Atenção"),
                                         QStringLiteral("Há alterações que não foram salvas. "
                                                        "Deseja descartá-las e fechar a tela?"),
                                         Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                         Dialogs::No)
                         == Dialogs::Yes;
    if (discard)
        table.cancel();
    return discard;
}

void RegistryScreen::closeEvent(QCloseEvent *event)
{
    if (!mayCloseDiscardingEdits(m_context.dialogs, *tbl)) {
        // Ignoring the event keeps the screen open with the edits still in place.
        event->ignore();
        return;
    }
    TfrmModelo::closeEvent(event);
}

void setUpGrid(QTableView *grid, GridModel *model)
{
    // Uses the model's own column list, including the widths it gives.
    setUpGrid(grid, model, model->columns());
}

void selectRowOfKey(QTableView *grid, const GridModel *model, const QString &keyColumn,
                    const QVariant &key)
{
    // A key that is not found clears the selection instead of leaving an older row marked.
    const int row = model->findRow(keyColumn, key);
    if (row >= 0)
        grid->selectRow(row);
    else
        grid->clearSelection();
}

void selectRowOfKeyOrFirst(QTableView *grid, const GridModel *model, const QString &keyColumn,
                           const QVariant &key)
{
    // A null key or a key not found falls back to the first row; an empty model leaves the
    // selection as it was.
    int row = key.isNull() ? -1 : model->findRow(keyColumn, key);
    if (row < 0 && model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        grid->selectRow(row);
}

QFrame *titledBar(QWidget *parent, const QString &title, const QList<QWidget *> &widgets)
{
    auto *bar = new QFrame(parent);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    // The title is shown in bold as rich text. The given widgets are moved into the bar after the
    // stretch, so they sit on its right.
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title), bar));
    layout->addStretch();
    for (QWidget *widget : widgets) {
        widget->setParent(bar);
        layout->addWidget(widget);
    }
    return bar;
}

void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QList<GridColumn> &columns)
{
    grid->setModel(model);
    readPagesWhereTheDragRests(grid);
    // An existing GridDelegate is kept. drawGridOf only acts on a GridDelegate, so it must come
    // after this.
    if (!qobject_cast<GridDelegate *>(grid->itemDelegate()))
        grid->setItemDelegate(new GridDelegate(grid));
    GridDelegate::drawGridOf(grid);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    // Columns with a width of 0 or less keep the view's default width, and the last column
    // stretches in any case.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).width > 0)
            grid->setColumnWidth(i, columns.at(i).width);
    }
}

} // namespace kav
