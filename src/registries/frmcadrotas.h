#pragma once

#include "app/registryscreen.h"
#include "stores/peoplestore.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace kav {

class QueryGridModel;

// "Cadastro de Rotas": the sales routes, each with a name, the representative who usually
// travels it and a remark. One panel of fields above the list of routes.
class TfrmCadRotas : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadRotas(AppContext context, QWidget *parent = nullptr);

    QWidget *pnlEdicao;
    QLineEdit *edtDescricao;
    QComboBox *cbxRepresentante;
    QLabel *lblNomeRepresentante;
    QPlainTextEdit *mmoObs;
    QTableView *DBGrid1;
    QueryGridModel *qryRotas;

    static Variant variant();

public slots:
    void cbxRepresentanteChange();
    void DBGrid1DblClick(const QModelIndex &index);

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void refreshList() override;

private:
    void loadRepresentatives();
    void selectCurrentInGrid();

    PeopleStore m_store;
    // The representatives' names by code.
    QHash<QString, QString> m_names;
};

} // namespace kav
