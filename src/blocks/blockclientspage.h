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
class QButtonGroup;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace kav {

class QueryGridModel;
class ScanBox;

// "Clientes" of block assembly: which client received which of the block's kits, under which
// sheet number. The form holds one client kit's values; Salvar writes them through the store,
// which also copies a new client kit's items. The list opens the client kit's settlement.
class BlockClientsPage : public QWidget
{
    Q_OBJECT
public:
    explicit BlockClientsPage(AppContext context, QWidget *parent = nullptr);

    // Shows the block's client kits; 0 shows nothing. With positionForm the form stands on the
    // block's first client kit (none when it has none); without, it stays where it is. A client
    // kit being typed is abandoned. Throws DbError.
    void showBlock(qint64 codbloco, bool positionForm);
    // Typing and changes are offered only while the block is being created or edited.
    void setEditable(bool editable);
    // The page's own keys: the kit search panel's, Esc closing that panel, and Enter on a focused
    // button of the page. Returns true when used.
    bool keyDown(QKeyEvent *event);
    // Alt+S while a client kit is typed means this page's "&Salvar", not the block's.
    bool claimsSaveKey(const QKeyEvent *event) const;

    qint64 codbloco() const { return m_codbloco; }
    // The client kit the form stands on, if any.
    std::optional<qint64> currentClientKit() const { return m_current; }
    bool isEditing() const { return m_editing; }

    QPushButton *btnAdicionarCliente;
    QPushButton *btnEditarCliente;
    QPushButton *btnSalvarCliente;
    QPushButton *btnCancelarCliente;
    // A sheet's bar code: while a client kit is typed it fills Kit and Número da Ficha;
    // otherwise it opens the settlement of the client kit recorded with that sheet.
    ScanBox *scanFicha;
    QLineEdit *edtCodigoFicha;
    QTabWidget *pgcClientes;
    QWidget *tabDetalhes;
    QWidget *tabListagem;

    // Detalhes
    QWidget *pnlCampos;
    QLineEdit *edtCodCli;
    QLabel *lblCliente;
    QLineEdit *edtNumFicha;
    QLineEdit *edtCodKitBloco;
    QLabel *lblKit;
    QLineEdit *edtVlKit;
    QLineEdit *edtVlVendido;
    QLineEdit *edtVlRepasse;
    QLineEdit *edtVlFalta;
    QLineEdit *edtQtPecas;
    QLineEdit *edtQtPecasTroca;
    QLineEdit *edtDtPrestaConta;
    QLineEdit *edtObs;

    // "Pesquisa Kit"
    QFrame *pnlPesquisaKit;
    QLineEdit *edtPesquisaKit;
    QPushButton *btnFecharPesquisaKit;
    QTableView *DBGridKits;
    QueryGridModel *qryKits;

    // Listagem
    QLineEdit *edtPesquisaCliente;
    QButtonGroup *rgFiltro;
    QRadioButton *rbNome;
    QRadioButton *rbCpf;
    QTableView *DBGrid1;
    QueryGridModel *qryClientes;
    QMenu *popClientes;
    QAction *actPrestacaoContas;

signals:
    // A change wrote the block's totals.
    void totalsChanged(const kav::blocks::BlockTotals &totals);

public slots:
    void btnAdicionarClienteClick();
    void btnEditarClienteClick();
    void btnSalvarClienteClick();
    void btnCancelarClienteClick();
    void edtCodCliExit();
    void edtCodKitBlocoExit();
    void edtPesquisaKitChange();
    void DBGridKitsDblClick();
    void btnFecharPesquisaKitClick();
    void edtPesquisaClienteChange();
    void DBGrid1DblClick();
    void PrestacaoContasClick();
    void edtCodigoFichaScanned(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildButtons();
    // Runs the settlement of one of the block's client kits and shows the list again.
    void openSettlement(qint64 codclientekit);
    void buildDetails();
    void buildKitSearch();
    void setFocusPath();
    void buildListing();
    // The buttons, the form and the menu as the page's state allows.
    void updateState();
    // The form shows the client kit (or blanks for none) and stands on it.
    void showClientKit(std::optional<qint64> codclientekit);
    void clearForm();
    // The list again, with its current search.
    void showList();
    // Shows the kit search panel over the form, runs its search and puts the focus in it.
    void showKitSearch();
    void hideKitSearch();
    void placeKitSearch();
    // The client kit as the form holds it; a value that cannot be read is said and stops.
    blocks::ClientKit formValues() const;
    void leaveEditing();
    void moveFocusTo(QWidget *widget);
    // The check of a code box the user left.
    void runExit(QLineEdit *box);
    // The client lookup, opened on the typed text; the picked code, or empty for none.
    QString pickFromLookup(const QString &search);

    AppContext m_context;
    BlockStore m_store;
    qint64 m_codbloco = 0;
    std::optional<qint64> m_current;
    qint64 m_currentBlock = 0;  // the block of the client kit the form stands on
    bool m_editable = false;
    bool m_editing = false;
    bool m_isNew = false;
    FieldExits *m_exits = nullptr;
};

} // namespace kav
