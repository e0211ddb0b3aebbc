/*
 * Declares the user registry screen, the warning shown when a new user is saved without a
 * password, and the screen's widgets as public pointers that the build methods set.
 */
#pragma once

#include "app/registryscreen.h"
#include "stores/adminstore.h"
#include "stores/peoplestore.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kav {

class QueryGridModel;

namespace cadUsuarioText {
// Shown by beforePost, with abortSilently, when a user is inserted without a password.
inline const QString passwordRequired = QStringLiteral(
    "Informe a senha do novo usuário: sem ela ele não consegue entrar no sistema. "
    "O usuário não foi gravado.");
} // namespace cadUsuarioText

// "Cadastro de Usuários": who may sign in, with a password, a profile, a department and the
// employee the user is.
class TfrmCadUsuario : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadUsuario(AppContext context, QWidget *parent = nullptr);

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
    QueryGridModel *qryUsuarios;

    // Static, because the base class constructor needs the cycle before any member exists.
    static EditingCycle editingCycle();

public slots:
    void edtBuscaChange(const QString &text);

protected:
    void beforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildList();
    void showProfileName();
    void showCashBoxName();
    void gridRowChosen(const QModelIndex &index);
    void deleteFromGrid();

    // m_store serves the password, profile and cash-box lookups; m_people serves the employee
    // list.
    AdminStore m_store;
    PeopleStore m_people;
};

} // namespace kav
