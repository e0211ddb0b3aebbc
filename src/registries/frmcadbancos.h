#pragma once

#include "app/registryscreen.h"
#include "stores/adminstore.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kav {

class QueryGridModel;

// "Cadastro de Bancos": the banks and cash boxes money is moved into.
class TfrmCadBancos : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadBancos(AppContext context, QWidget *parent = nullptr);

    QLabel *lblCodigo;
    QLineEdit *edtBanco;
    QLineEdit *edtAgencia;
    QLineEdit *edtConta;
    QLineEdit *edtNumBanco;
    QButtonGroup *rgTipo;
    QRadioButton *rbCaixa;
    QRadioButton *rbBanco;
    QueryGridModel *qryBancos;

    static EditingCycle editingCycle();

private:
    AdminStore m_store;
};

} // namespace kav
