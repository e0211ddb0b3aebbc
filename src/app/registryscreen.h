#pragma once

#include "app/fieldbinder.h"
#include "app/frmmodelo.h"
#include "core/querygridmodel.h"
#include "core/livetable.h"

#include <QList>

class QPushButton;
class QTabWidget;
class QTableView;

namespace kav {

class PagedQueryModel;

// The editing cycle shared by the registries: six toolbar buttons, browsing and editing, a
// detail area open for typing only while editing, and the function keys. Each screen states
// only its differences as data (the order of the steps of each button, which keys it runs).
class RegistryScreen : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Step {
        State,        // the toolbar state that belongs to the button
        Area,         // enable or disable the detail area to match
        Insert,
        Edit,
        Post,
        Cancel,
        Delete,
        List,         // run the list again
        ShowDetails,  // bring the details tab forward
        Extra,        // the screen's own step (a question, a check)
    };
    enum class Keys { BaseOnly, BaseThenOwn, OwnOnly };
    enum class Button { Novo, Editar, Salvar, Cancelar, Excluir };

    struct Variant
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
                   const Variant &variant, QWidget *parent = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;

    LiveTable &table() { return *tbl; }
    FieldBinder &binder() { return *m_binder; }
    bool isEditingState() const;

    bool FormKeyDown(QKeyEvent *event) override;

public slots:
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();

protected:
    // Editing state of the toolbar (Salvar, Cancelar, Excluir offered).
    void habilitabotoes();
    // Browsing state (Novo, Editar, Fechar offered).
    void desabilitabotoes();

    // What each screen provides.
    virtual void setDetailAreaEnabled(bool enabled) = 0;
    virtual void showDetails() {}
    virtual void refreshList() {}
    virtual void extraStep(Button button) { Q_UNUSED(button); }
    // Runs right before the row is posted: columns the screen fills itself.
    virtual void beforePost() {}

    // The page control most registries fill their content panel with: "Detalhes", then
    // "Listagem".
    QTabWidget *addDetailAndListPages(QWidget *&details, QWidget *&list);
    // Puts the detail area at the top of its tab.
    static void placeAtTop(QWidget *tab, QWidget *area);

    // Opens the live table and shows its first row; call at the end of the screen's set-up.
    void openTable();
    void closeEvent(QCloseEvent *event) override;

    LiveTable *tbl;

private:
    void run(Button button, const QList<Step> &steps);
    void syncToTable();

    Variant m_variant;
    FieldBinder *m_binder;
};

// A grid as the registries use it: whole rows selected, one at a time, read only.
void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QList<GridColumn> &columns);
void setUpGrid(QTableView *grid, QueryGridModel *model);
// Selects the grid row whose key column holds the key, or nothing when no row does.
void selectRowOfKey(QTableView *grid, const QueryGridModel *model, const QString &keyColumn,
                    const QVariant &key);
void setUpGrid(QTableView *grid, PagedQueryModel *model);

} // namespace kav
