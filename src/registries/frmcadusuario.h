#pragma once

#include "app/registryscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace kav {

class QueryGridModel;

// "Cadastro de Usuários": who may sign in, with a password, a profile, a department and the
// employee the user is.
class TfrmCadUsuario : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadUsuario(AppContext context, QWidget *parent = nullptr);

    QTabWidget *pgcPrincipal;
    QWidget *tabDetalhes;
    QWidget *tabListagem;
    QLabel *lblCodigo;
    QLineEdit *edtLogin;
    QLineEdit *edtSenha;
    QLineEdit *edtPerfil;
    QComboBox *cbxDescricaoPerfil;
    QLineEdit *edtDepto;
    QComboBox *cbxFuncionario;
    QLineEdit *edtCodCaixa;
    QLabel *lblCaixa;
    QLineEdit *edtBusca;
    QTableView *DBGrid1;
    QueryGridModel *qryUsuarios;

    static Variant variant();

public slots:
    void edtBuscaChange(const QString &text);
    void DBGrid1DblClick(const QModelIndex &index);

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void showDetails() override;
    void refreshList() override;
    void beforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showProfileName();
    void showCashBoxName();
    void selectCurrentInGrid();
    void gridRowChosen(const QModelIndex &index);
    void deleteFromGrid();

    QWidget *m_detailArea;
    bool m_syncingGrid = false;
};

} // namespace kav
