#pragma once

#include "app/fieldbinder.h"
#include "app/frmmodelo.h"
#include "core/gridmodel.h"
#include "core/livetable.h"

#include <QList>

class QFrame;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kav {

class Dialogs;

// The skeleton every registry-like screen is built on. It owns what each of them repeats:
//  - the toolbar of six buttons with its two states (browsing, editing) and the function keys;
//  - the editing cycle, stated per screen as the order of the steps of each button, with named
//    hooks where a screen does something of its own;
//  - the pages of the content panel ("Detalhes" and "Listagem", and any further page), the
//    detail area that is open for typing only while editing, and the list grid over one grid
//    model, whose rows open by one rule (double click or Enter) and which reselects the current
//    row after the list is run again.
// A screen states its fields (see FieldFactory), its store and its differences, nothing else.
class RegistryScreen : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Step {
        State,          // the toolbar state that belongs to the button
        Area,           // enable or disable the detail area to match
        Insert,         // insertRow()
        AfterInsert,    // afterInsert()
        BeforeEdit,     // beforeEdit()
        Edit,
        AfterEdit,      // afterEdit()
        CheckSave,      // checkSave(), before anything of Salvar is done
        Post,           // beforePost(), then the row is written
        Cancel,
        AfterCancel,    // afterCancel()
        ConfirmDelete,  // confirmDelete()
        Delete,         // deleteRow()
        List,           // refreshList()
        ShowDetails,    // bring the details page forward
    };
    enum class Keys { BaseOnly, BaseThenOwn, OwnOnly };
    enum class Button { Novo, Editar, Salvar, Cancelar, Excluir };
    // How the content panel is laid out: the two pages in either order, or no pages at all
    // (the detail area above the list).
    enum class Pages { DetailsThenList, ListThenDetails, None };

    // What each toolbar button does, step by step, and which keys the screen answers.
    struct EditingCycle
    {
        QList<Step> novo;
        QList<Step> editar;
        QList<Step> salvar;
        QList<Step> cancelar;
        QList<Step> excluir;
        Keys keys = Keys::BaseThenOwn;
        bool escapeLast = false;
        QString exitCaption = QStringLiteral("Fecha&r [ESC]");
    };

    RegistryScreen(AppContext context, const QString &table, const QString &keyColumn,
                   const EditingCycle &cycle, QWidget *parent = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;

    // Built by buildPages(); null on a screen that lays out its panel itself.
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    QTableView *DBGrid1 = nullptr;

    LiveTable &table() { return *tbl; }
    FieldBinder &binder() { return *m_binder; }
    bool isEditingState() const;
    // The fields of the current row; open for typing only while editing.
    QWidget *detailArea() const { return m_detailArea; }

    bool FormKeyDown(QKeyEvent *event) override;

public slots:
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    // Opens the list's row in the detail area: the one rule for a double click and for Enter
    // on the list. Nothing opens while a row is being typed, since moving would drop it.
    void openListRow(const QModelIndex &index);

protected:
    // Editing state of the toolbar (Salvar, Cancelar, Excluir offered).
    void habilitabotoes();
    // Browsing state (Novo, Editar, Fechar offered).
    void desabilitabotoes();

    // Builds the pages, the detail area (at the top of "Detalhes", or of the panel) and the
    // list grid (filling "Listagem", or the panel under the detail area).
    // With detailFillsPage the detail area takes the whole of "Detalhes" (inner tabs do).
    void buildPages(Pages pages = Pages::DetailsThenList, QWidget *detailArea = nullptr,
                    bool detailFillsPage = false);
    // One more page, at the end or at the position given; its contents are the screen's.
    QWidget *addPage(const QString &caption, int position = -1);
    // The strip above the list grid where a screen puts its search fields; it has no layout
    // until the screen gives it one.
    QWidget *listHeader() const { return m_listHeader; }
    // Puts the focus on the list's search box, or on the list when it has none.
    void focusListStart();
    // After a button's steps, gives the focus back to the screen if they left it nowhere.
    void keepFocusInScreen();
    // The list grid shows this model; its rows are found by keyColumn (the table's key when
    // empty). With followCurrentRow, the grid also selects the current row whenever it moves.
    void setListModel(GridModel *model, const QString &keyColumn = {},
                      bool followCurrentRow = false);
    GridModel *listModel() const { return m_listModel; }
    // Selects the list row of the current row, or none when the list does not show it.
    void selectCurrentInGrid();
    // True while selectCurrentInGrid() moves the grid: the grid moving is then no user's choice.
    bool selectingCurrentRow() const { return m_syncingGrid; }

    // Hooks: each runs where its step stands in the editing cycle. The defaults do what most
    // registries need.
    virtual void setDetailAreaEnabled(bool enabled);
    virtual void showDetails();
    // Runs the list again and selects the current row in it.
    virtual void refreshList();
    virtual void insertRow();
    virtual void afterInsert() {}
    virtual void beforeEdit() {}
    virtual void afterEdit() {}
    virtual void checkSave() {}
    // Runs right before the row is posted: columns the screen fills itself, checks of typed
    // values.
    virtual void beforePost() {}
    virtual void afterCancel() {}
    // Stops the deletion quietly (abortSilently) when the user says no.
    virtual void confirmDelete() {}
    virtual void deleteRow();
    // After openListRow() has moved to the row.
    virtual void rowOpened() {}

    // Opens the live table and shows its first row; call at the end of the screen's set-up.
    // Throws DbError when the table cannot be opened or lacks a column of a bound field.
    void openTable();
    void closeEvent(QCloseEvent *event) override;

    LiveTable *tbl;

private:
    void run(Button button, const QList<Step> &steps);
    void syncToTable();

    EditingCycle m_cycle;
    FieldBinder *m_binder;
    QWidget *m_detailArea = nullptr;
    QWidget *m_listHeader = nullptr;
    GridModel *m_listModel = nullptr;
    QString m_listKeyColumn;
    bool m_syncingGrid = false;
};

// A grid as the registries use it: whole rows selected, one at a time, read only.
void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QList<GridColumn> &columns);
void setUpGrid(QTableView *grid, GridModel *model);
// Selects the grid row whose key column holds the key, or nothing when no row does.
void selectRowOfKey(QTableView *grid, const GridModel *model, const QString &keyColumn,
                    const QVariant &key);
// The same across a reload of a settlement's grids: the row of the key, or else the first.
void selectRowOfKeyOrFirst(QTableView *grid, const GridModel *model, const QString &keyColumn,
                           const QVariant &key);
// A framed strip over a grid: its title in bold at the left, the widgets at the right.
QFrame *titledBar(QWidget *parent, const QString &title, const QList<QWidget *> &widgets);
// Closing a screen whose row is being typed asks first; Yes drops the typing. True when the
// screen may close.
bool mayCloseDiscardingEdits(Dialogs &dialogs, LiveTable &table);

} // namespace kav
