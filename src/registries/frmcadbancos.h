#pragma once

#include "app/registryscreen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace kav {

class QueryGridModel;

// "Cadastro de Bancos": the banks and cash boxes money is moved into.
class TfrmCadBancos : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadBancos(AppContext context, QWidget *parent = nullptr);

    QTabWidget *pgcPrincipal;
    QWidget *tabDetalhes;
    QWidget *tabListagem;
    QLabel *lblCodigo;
    QLineEdit *edtBanco;
    QLineEdit *edtAgencia;
    QLineEdit *edtConta;
    QLineEdit *edtNumBanco;
    QButtonGroup *rgTipo;
    QRadioButton *rbCaixa;
    QRadioButton *rbBanco;
    QTableView *DBGrid1;
    QueryGridModel *qryBancos;

    static Variant variant();

public slots:
    void DBGrid1DblClick(const QModelIndex &index);

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void showDetails() override;
    void refreshList() override;

private:
    QWidget *m_detailArea;
};

} // namespace kav
