#pragma once

#include "app/fieldexits.h"
#include "app/registryscreen.h"
#include "stores/kitstore.h"

#include <QPointer>
#include <QSqlRecord>
#include <optional>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;

namespace kav {

class QueryGridModel;

// "Montagem de Kists": kits are made here, line by line. A new kit row exists from the moment
// Novo is pressed; lines are written one by one as they are inserted or deleted, each together
// with the kit's stored totals; Salvar stores the kit's own columns.
class TfrmMotaKits : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmMotaKits(AppContext context, QWidget *parent = nullptr);

    static EditingCycle editingCycle();

    // Listagem
    QLineEdit *edtPesquisa;
    QButtonGroup *rgPesquisa;
    QRadioButton *rbCodigoKit;
    QRadioButton *rbDescricao;
    QueryGridModel *qryKits;
    QMenu *popListagem;
    QAction *actPrestacaoContas;

    // Detalhes
    QLabel *lblCodKit;
    QLineEdit *edtDescricaoKit;
    QLineEdit *edtComissaoKit;
    QLineEdit *edtCodProduto;
    QLabel *lblProduto;
    QLineEdit *edtQtd;
    QLineEdit *edtValorUnitario;
    QLineEdit *edtValorTotal;
    QLineEdit *edtComissao;
    QLineEdit *edtSugestao;
    QLineEdit *edtObs;
    QPushButton *btnInserir;
    QTableView *DBGrid2;
    QueryGridModel *qryItens;
    QMenu *popItens;
    QAction *actExcluirItem;
    QLabel *imgFoto;
    QPushButton *btnEscolherImagem;
    QLabel *lblItens;
    QLabel *lblQtPecas;
    QLabel *lblValorTotal;
    QLabel *lblTotalSugerido;

    // The product in hand: the row found by the last product check.
    const std::optional<QSqlRecord> &produto() const { return m_produto; }

    bool FormKeyDown(QKeyEvent *event) override;

public slots:
    void edtPesquisaChange();
    void PrestacaoContasClick();

    void edtDescricaoKitExit();
    void edtComissaoKitExit();
    void edtCodProdutoExit();
    void edtQtdExit();
    void edtValorUnitarioExit();
    void edtValorTotalExit();
    void edtComissaoExit();
    void edtSugestaoExit();
    void edtObsExit();
    void btnInserirClick();
    void ExcluirItemClick();
    void btnEscolherImagemClick();

protected:
    void setDetailAreaEnabled(bool enabled) override;
    // Novo writes the kit's row at once and edits it.
    void insertRow() override;
    void afterInsert() override;
    void afterEdit() override;
    void beforePost() override;
    void afterCancel() override;
    void rowOpened() override;
    void confirmDelete() override;
    // Deletes the kit with its lines and moves to the next kit.
    void deleteRow() override;

private:
    void buildListing();
    void buildDetails();
    qint64 kitCode() const;
    // Runs the kit's lines and totals again.
    void atualizaItens();
    void showPicture(bool reportMissing);
    // Moves the focus as the screen's own steps do (not a user's exit).
    void moveFocusTo(QWidget *widget);
    // The exit check of a box the user left.
    void runExit(QLineEdit *box);
    // Reads a line box as a number; a text that is not one is reported and stops the handler.
    double numberOf(QLineEdit *box, const QString &label);
    QString pullProduct(const QString &search);
    void clearProduct();

    KitStore m_store;
    std::optional<QSqlRecord> m_produto;
    FieldExits *m_exits = nullptr;
};

} // namespace kav
