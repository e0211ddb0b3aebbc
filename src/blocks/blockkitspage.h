#pragma once

#include "app/fieldexits.h"
#include "blocks/blocklogic.h"
#include "core/appcontext.h"
#include "stores/blockstore.h"

#include <QPointer>
#include <QSqlRecord>
#include <QWidget>
#include <optional>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace kav {

class QueryGridModel;

// "Kits do Bloco": loads kits into the block being assembled, changes a loaded kit's quantity,
// takes a kit out again, and shows the block's kit count and value. Every change rewrites the
// block's totals in the database and tells the screen, which keeps its edited row in step.
class BlockKitsPage : public QWidget
{
    Q_OBJECT
public:
    explicit BlockKitsPage(AppContext context, QWidget *parent = nullptr);

    // Shows the block's loaded kits and kit total, as opening a block does; 0 shows nothing.
    // Throws DbError.
    void showBlock(qint64 codbloco);
    // Typing and changes are offered only while the block is being created or edited.
    void setEditable(bool editable);
    // The page's own keys: Enter presses a focused Inserir and confirms the quantity panel.
    bool keyDown(QKeyEvent *event);

    qint64 codbloco() const { return m_codbloco; }
    bool isEditable() const { return m_editable; }

    // The entry row.
    QLineEdit *edtCodKit;
    QLineEdit *edtQuantidade;
    QLineEdit *edtVlrUnitario;
    QLineEdit *edtVlrTotal;
    QPushButton *btnInserir;
    QLabel *lblQtKits;     // "Total:", the number of kits of the block
    QLabel *lblVlKits;     // "Valor Total", their value

    // The block's kits and their menu.
    QTableView *DBGrid1;
    QueryGridModel *qryKits;
    QMenu *popKits;
    QAction *RetirarKitdoBloco;
    QAction *EditarQuantidade;
    QAction *ImprimirFicha;
    QAction *ImprimirFichasemBranco;
    QAction *DeclaracaodeMercadoria;

    // The floating quantity panel.
    QFrame *pnlQuantidade;
    QLineEdit *edtNovaQuantidade;
    QPushButton *btnConfimar;
    QPushButton *btnFechar;

signals:
    void totalsChanged(const kav::blocks::BlockTotals &totals);

public slots:
    // Each returns false when it refused what the box holds.
    bool edtCodKitExit();
    bool edtQuantidadeExit();
    bool edtVlrUnitarioExit();
    bool edtVlrTotalExit();
    void btnInserirClick();
    void EditarQuantidadeClick();
    void btnConfimarClick();
    void btnFecharClick();
    void RetirarKitdoBlocoClick();
    void ImprimirFichaClick();
    void ImprimirFichasemBrancoClick();
    void DeclaracaodeMercadoriaClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildEntryRow();
    void buildGrid();
    void buildPanel();
    void showKitsMenu(const QPoint &pos);
    // The exit check of a box the user left; false when it refused the box.
    bool runExit(QLineEdit *box);
    void moveFocusTo(QWidget *widget);
    // Opens "Buscar Kits"; a pick writes its code into the kit box and checks it again.
    void openKitLookup(const QString &search);
    // The loaded kits and the kit total again, keeping the selected kit selected.
    void atualizaKits();
    void showKitTotal(const blocks::KitTotal &total);
    // The selected loaded kit's row in the grid, or -1.
    int selectedRow() const;
    void panelquantidade(bool asking);
    void placePanel();
    // Refuses a box whose text is no number: says so naming the box, puts the focus back on it
    // and stops the handler.
    [[noreturn]] void refuseNumber(QLineEdit *box, const QString &caption, bool whole);
    int quantityIn(QLineEdit *box, const QString &caption);
    double valueIn(QLineEdit *box, const QString &caption);
    // The quantity and unit value as typed, the box just left first.
    void checkTyped(QLineEdit *left, QLineEdit *other);
    void changed(const blocks::BlockTotals &totals);

    AppContext m_context;
    BlockStore m_store;
    qint64 m_codbloco = 0;
    bool m_editable = false;
    // The kit the kit box names, as last looked up ("qryInsereKits").
    std::optional<QSqlRecord> m_kit;
    FieldExits *m_exits = nullptr;
};

} // namespace kav
