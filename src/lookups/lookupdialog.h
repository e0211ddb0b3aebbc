#pragma once

#include "app/frmmodelo.h"
#include "core/querygridmodel.h"
#include "stores/lookupstore.h"

#include <QList>
#include <QString>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kav {

// One column a lookup can search: the radio button's caption and the expression it searches.
struct LookupChoice
{
    QString caption;
    QString column;
};

// Everything that differs between the lookups. The dialog itself holds no member-specific code.
struct LookupMember
{
    // What the grid holds before the first change of the search text.
    enum class Start { EveryRow, EmptySearch, Nothing };

    QString className;
    QString caption;
    // The radio group's caption; empty when the lookup has none and searches its one choice.
    QString choiceCaption;
    QList<LookupChoice> choices;
    int initialChoice = 0;
    QList<GridColumn> columns;
    QString keyColumn;
    bool upperCase = false;
    // The label above the search box; empty for none.
    QString searchLabel;
    QString exitCaption;
    bool titleBarButtons = false;
    Start start = Start::EmptySearch;
    // Enter in the search box goes to the grid; otherwise it moves on as Tab does.
    bool enterMovesToGrid = true;
    // The exit button comes first in the focus order (before the search box) or last.
    bool exitButtonFirst = true;
    bool wholeRowSelection = true;
};

const LookupMember &lookupMember(LookupKind kind);

// A search-and-pick window over one table. The caller creates it, runs exec() and releases it
// afterwards; it is never deleted by its own close, so its state can be read once it is hidden.
// It finishes with Accepted after a pick and Rejected otherwise.
//
// Push: setPushTarget() receives the picked key, while the lookup is still shown, and then the
// lookup closes. Pull: a pick only closes; the caller reads currentCode() after exec().
class LookupDialog : public ModalScreen
{
    Q_OBJECT
public:
    LookupDialog(AppContext context, LookupKind kind, QWidget *parent = nullptr);
    ~LookupDialog() override;

    LookupKind kind() const { return m_kind; }
    const LookupMember &member() const { return m_member; }

    void setPushTarget(std::function<void(const QString &code)> target);
    // Fills the search box, which runs the search.
    void setSearchText(const QString &text);
    // The key of the grid's current row, picked or not; empty when the list is empty.
    QString currentCode() const;
    bool picked() const { return m_picked; }

    // Shows the lookup modally and returns when it closes: 1 after a pick, 0 otherwise.
    int exec() override;
    // Shows the lookup modally and returns at once; finished() tells when it closes.
    void open() override;

    bool FormKeyDown(QKeyEvent *event) override;

    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa;
    QGroupBox *rgFiltro = nullptr;
    QButtonGroup *rgFiltroButtons = nullptr;
    QPushButton *btnSair;
    QTableView *DBGrid1;
    QueryGridModel *qryBusca;

public slots:
    void edtPesquisaChange(const QString &text);
    void DBGrid1DblClick(const QModelIndex &index);
    void btnSairClick();
    // Picks the grid's current row; nothing happens while the list is empty.
    void pick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTopStrip();
    void setFocusOrder();
    // Centres the lookup over its opener's window, or the screen.
    void placeOverOpener();
    void showStartRows();
    // Shows the rows of the current choice that contain the text.
    void search(const QString &text);
    // As after opening a query: the cursor stands on the first row.
    void standOnFirstRow();
    int currentChoice() const;

    LookupKind m_kind;
    const LookupMember &m_member;
    std::function<void(const QString &)> m_pushTarget;
    bool m_picked = false;
    LookupStore m_store;
};

} // namespace kav
