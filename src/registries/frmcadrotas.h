#pragma once

#include "app/registryscreen.h"
#include "stores/peoplestore.h"

#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kav {

class QueryGridModel;

// "Cadastro de Rotas": the sales routes, each with a name, the representative who usually
// travels it and a remark. One panel of fields above the list of routes.
class TfrmCadRotas : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadRotas(AppContext context, QWidget *parent = nullptr);

    QGroupBox *pnlEdicao;
    QLineEdit *edtDescricao;
    QComboBox *cbxRepresentante;
    QLabel *lblNomeRepresentante;
    QPlainTextEdit *mmoObs;
    QueryGridModel *qryRotas;

    static EditingCycle editingCycle();

public slots:
    void cbxRepresentanteChange();

private:
    void loadRepresentatives();

    PeopleStore m_store;
    // The representatives' names by code.
    QHash<QString, QString> m_names;
};

} // namespace kav
