#pragma once

#include "app/registryscreen.h"
#include "stores/adminstore.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class QueryGridModel;

// "Promoções": the dated campaigns a block may name, each with its picture.
class TfrmPromocoes : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmPromocoes(AppContext context, QWidget *parent = nullptr);

    // Ids of the choices of "Filtrar por data de:".
    enum { FiltroInicio = 0, FiltroFim = 1 };

    QLabel *lblCodigo;
    QLineEdit *edtDescricao;
    QDateEdit *dtInicio;
    QDateEdit *dtFim;
    QPushButton *btnSelecionarImagem;
    QLabel *imgImagem;

    QLineEdit *edtPesquisa;
    QDateEdit *dtPesquisaInicio;
    QDateEdit *dtPesquisaFim;
    QButtonGroup *rgFiltroData;
    QueryGridModel *qryPromocoes;

    static EditingCycle editingCycle();

public slots:
    // Runs the search with what the listing's controls hold now.
    void pesquisa();
    void btnSelecionarImagemClick();

protected:
    void rowOpened() override;
    void afterInsert() override;
    void afterCancel() override;

private:
    void buildDetails();
    void buildList();
    // Shows the current promotion's picture; a named file that cannot be shown is reported when
    // asked to.
    void showPicture(bool reportMissing);

    AdminStore m_store;
};

} // namespace kav
