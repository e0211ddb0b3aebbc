/*
 * Builds the user registry screen: a details page bound to the cadusuario table keyed by codusur,
 * and a list page whose grid lists the users and follows the table's current row. The constructor
 * builds the pages, fields and list in that order, because every connection and load after them
 * needs those widgets. It then fills the employee choices and the user grid inside guard before
 * opening the table. The password field has no column: beforePost writes senha only when a
 * password was typed. Profile and cash-box names are looked up when their code fields are left and
 * on every row change, and Ctrl+Delete in the grid deletes the grid's row after a confirmation.
 */
#include "registries/frmcadusuario.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

// Each list is the order of steps one toolbar action runs. Salvar and Excluir write first and
// rebuild the list last, so the grid shows what was stored.
RegistryScreen::EditingCycle TfrmCadUsuario::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails};
    c.editar = {Step::State, Step::Area, Step::Edit, Step::ShowDetails};
    c.salvar = {Step::Post, Step::State, Step::Area, Step::List};
    c.cancelar = {Step::Cancel, Step::State, Step::Area};
    c.excluir = {Step::Delete, Step::State, Step::Area, Step::List};
    c.keys = Keys::BaseOnly;
    return c;
}

TfrmCadUsuario::TfrmCadUsuario(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadusuario"), QStringLiteral("codusur"),
                     editingCycle(), parent)
    , m_store(context.conexao)
    , m_people(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    buildPages();
    buildFields();
    buildList();

    connect(edtPerfil, &QLineEdit::editingFinished, this, &TfrmCadUsuario::showProfileName);
    connect(edtCodCaixa, &QLineEdit::editingFinished, this, &TfrmCadUsuario::showCashBoxName);
    // A row change empties any typed password so it never carries over to another user, and
    // redraws both looked-up names from the new row's codes.
    connect(tbl, &LiveTable::currentChanged, this, [this] {
        edtSenha->clear();
        showProfileName();
        showCashBoxName();
    });

    guard([this] {
        // The leading item has a null value and stands for a user with no employee.
        cbxFuncionario->addItem(QString(), QVariant());
        for (const auto &row : m_people.employeeNames())
            cbxFuncionario->addItem(row.value(QStringLiteral("nome")).toString(),
                                    row.value(QStringLiteral("codfunc")));
        m_store.showUsers(*qryUsuarios);
    });
    // QTableView makes a new selection model whenever its model is set, so this connection has to
    // come after buildList has called setListModel.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { gridRowChosen(index); });
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadUsuario::buildFields()
{
    const auto upper = CaseValidator::Case::Upper;
    // Fields made by this factory are handed to binder(), and those given a .column follow that
    // column of the current row.
    FieldFactory fields(detailArea(), &binder());
    lblCodigo = fields.shown({.name = "lblCodigo", .caption = "Código:", .column = "codusur"});
    edtLogin = fields.edit(
        {.name = "edtLogin", .caption = "Login:", .column = "login", .width = 300,
         .maxLength = 15, .letterCase = upper,
         .toolTip = "Aqui deve-se colocar o login do usuário, é interessante colocar somente um "
                    "nome."});
    // The stored password is never shown: a new one typed here replaces it on Salvar, an
    // empty field keeps it.
    edtSenha = fields.edit({.name = "edtSenha", .caption = "Senha:", .width = 120,
                            .maxLength = 7, .letterCase = upper});
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 9679;"));
    edtSenha->setPlaceholderText(QStringLiteral("(mantida)"));
    edtPerfil = fields.edit(
        {.name = "edtPerfil", .caption = "Perfil:", .column = "perfil", .width = 60,
         .maxLength = 50, .letterCase = upper,
         .toolTip = "Aqui seleciona-se um perfil de usuário para o caso do sistema ter limite de "
                    "acesso por usuário."});
    cbxDescricaoPerfil = fields.combo({.name = "cbxDescricaoPerfil",
                                       .caption = "Descrição do Perfil"});
    cbxDescricaoPerfil->setMinimumWidth(220);
    // The combo only displays the name showProfileName finds, so tabbing skips it, and it is also
    // left out of the tab chain below.
    cbxDescricaoPerfil->setFocusPolicy(Qt::NoFocus);
    edtDepto = fields.edit({.name = "edtDepto", .caption = "Departamento:", .column = "depto",
                            .width = 300, .maxLength = 50, .letterCase = upper,
                            .toolTip = "Informa-se o departamento do usuário."});
    cbxFuncionario = fields.combo({.name = "cbxFuncionario", .caption = "Funcionário:",
                                   .column = "codfunc", .width = 300});

    auto *caixa = new QGroupBox(QStringLiteral("Caixa Movimentação"), detailArea());
    caixa->setMaximumWidth(420);
    caixa->setToolTip(QStringLiteral(
        "Este registro serve para indicar ao sistema em qual caixa irá ser gravadas as "
        "movimentações financeiras executadas pro esse usuário."));
    FieldFactory caixaFields(caixa, &binder());
    edtCodCaixa = caixaFields.edit({.name = "edtCodCaixa", .column = "codcaixa", .width = 60},
                                   FieldBinder::Kind::Integer);
    // The box's title is the field's caption.
    edtCodCaixa->setAccessibleName(caixa->title());
    // The upper bound of 999999999 keeps every accepted code within the range of an int, whose
    // maximum is 2147483647.
    edtCodCaixa->setValidator(new QIntValidator(0, 999999999, edtCodCaixa));
    lblCaixa = caixaFields.shown({.name = "lblCaixa", .width = 250});
    auto *caixaLayout = new QHBoxLayout(caixa);
    caixaLayout->addWidget(edtCodCaixa);
    caixaLayout->addWidget(lblCaixa, 1);

    auto *perfilRow = new QHBoxLayout;
    perfilRow->addWidget(edtPerfil);
    // labelOf returns the caption label the factory made for the combo, so it can sit inside this
    // row instead of in its own form row.
    perfilRow->addWidget(fields.labelOf(cbxDescricaoPerfil));
    perfilRow->addWidget(cbxDescricaoPerfil);
    perfilRow->addStretch();

    // Only the plain rows go through fields.form; the profile row and the cash-box group need
    // their own layouts, so they are added by hand.
    QFormLayout *form = fields.form({lblCodigo, edtLogin, edtSenha}, detailArea());
    form->addRow(fields.labelOf(edtPerfil), perfilRow);
    form->addRow(fields.labelOf(edtDepto), edtDepto);
    form->addRow(fields.labelOf(cbxFuncionario), cbxFuncionario);
    form->addRow(caixa);

    // The chain leaves out lblCodigo and cbxDescricaoPerfil, which take no input.
    setTabOrder(edtLogin, edtSenha);
    setTabOrder(edtSenha, edtPerfil);
    setTabOrder(edtPerfil, edtDepto);
    setTabOrder(edtDepto, cbxFuncionario);
    setTabOrder(cbxFuncionario, edtCodCaixa);
}

void TfrmCadUsuario::buildList()
{
    // The users themselves, so the row chosen is the row shown in the details.
    auto *prompt = new QLabel(QStringLiteral("Digite o nome do Usuário desejado:"), listHeader());
    edtBusca = new QLineEdit(listHeader());
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setAccessibleName(QStringLiteral("Digite o nome do Usuário desejado"));
    edtBusca->setFixedWidth(550);
    // Typed text is forced to upper case, like the login field, so a search can match the stored
    // logins letter for letter.
    edtBusca->setValidator(new CaseValidator(CaseValidator::Case::Upper, edtBusca));
    prompt->setBuddy(edtBusca);
    auto *header = new QVBoxLayout(listHeader());
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(prompt);
    header->addWidget(edtBusca);

    // Each column gives the query field, the grid caption, a width and, optionally, a format.
    qryUsuarios = new QueryGridModel(m_context.conexao,
                                     {{"codusur", "Código:", 60, GridColumn::Format::Integer},
                                      {"login", "Login:", 200},
                                      {"perfil", "Perfil:", 30},
                                      {"status", "Ativo:", 50},
                                      {"depto", "Departamento:", 230}},
                                     this);
    setListModel(qryUsuarios, {}, true);
    // The screen watches the grid's keys so that eventFilter can take Ctrl+Delete.
    DBGrid1->installEventFilter(this);
    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadUsuario::edtBuscaChange);
}

void TfrmCadUsuario::beforePost()
{
    // When editing with an empty field, the method returns before setValue, so senha keeps its
    // stored value. A new user is stopped here by abortSilently.
    if (edtSenha->text().isEmpty()) {
        // Editing keeps the stored password; a new user without one could never sign in.
        if (tbl->state() != LiveTable::State::Insert)
            return;
        m_context.dialogs.message(QStringLiteral("Atenção"), cadUsuarioText::passwordRequired,
                                  Dialogs::Icon::Warning, Dialogs::Ok);
        edtSenha->setFocus(Qt::OtherFocusReason);
        abortSilently();
    }
    // The column gets whatever passwordToStore makes of the typed text, not the field itself.
    tbl->setValue(QStringLiteral("senha"), m_store.passwordToStore(edtSenha->text()));
}

void TfrmCadUsuario::showProfileName()
{
    // Clearing first means an empty or unknown code leaves the combo empty; the combo never holds
    // more than the one name.
    cbxDescricaoPerfil->clear();
    const QString code = edtPerfil->text();
    if (code.isEmpty())
        return;
    guard([&] {
        const QVariant name = m_store.profileName(code);
        if (!name.isNull())
            cbxDescricaoPerfil->addItem(name.toString());
    });
}

void TfrmCadUsuario::showCashBoxName()
{
    lblCaixa->clear();
    const QString code = edtCodCaixa->text();
    if (code.isEmpty())
        return;
    guard([&] {
        const QVariant name = m_store.bankName(code);
        // Unlike the profile, an unknown code shows a note, so the user can tell a wrong code from
        // an empty one.
        lblCaixa->setText(name.isNull() ? QStringLiteral("(caixa não cadastrado)") : name.toString());
    });
}

void TfrmCadUsuario::edtBuscaChange(const QString &text)
{
    // Searching is ignored while a record is being edited, so typing here cannot move the table
    // away from unsaved changes.
    if (isEditingState())
        return;
    guard([&] {
        // Empty text goes to the first user. Otherwise findNearest moves to the nearest login, and
        // if it finds none the table moves to the last user: typing "ZZ" past every login lands at
        // the end of the list.
        if (text.isEmpty() || !tbl->findNearest(QStringLiteral("login"), text)) {
            if (text.isEmpty())
                tbl->first();
            else
                tbl->last();
        }
    });
}

void TfrmCadUsuario::gridRowChosen(const QModelIndex &index)
{
    // The call is skipped while the screen itself is selecting the current row, since that
    // selection already matches the table. It is also skipped for an invalid index and while
    // editing, so a click cannot leave an unsaved record.
    if (selectingCurrentRow() || !index.isValid() || tbl->isEditing())
        return;
    const QVariant key = qryUsuarios->value(index.row(), QStringLiteral("codusur"));
    // Keys are compared as text; a click on the row already shown does not locate it again.
    if (key.toString() == tbl->key().toString())
        return;
    guard([&] { tbl->locate(key); });
}

void TfrmCadUsuario::deleteFromGrid()
{
    // The key and login come from the grid's row, which can differ from the table's current row.
    const QModelIndex index = DBGrid1->currentIndex();
    if (!index.isValid())
        return;
    const QVariant key = qryUsuarios->value(index.row(), QStringLiteral("codusur"));
    const QString login = qryUsuarios->value(index.row(), QStringLiteral("login")).toString();
    // Dialogs::No is passed with the question, so the answer the code waits for is a clear yes
    // before anything is deleted.
    if (!m_context.dialogs.ask(QStringLiteral("Atenção"),
                               QStringLiteral("Excluir o usuário %1?").arg(login),
                               Dialogs::No))
        return;
    guard([&] {
        // Pending edits are dropped first so the table can move to the row that is deleted.
        if (tbl->isEditing())
            tbl->cancel();
        tbl->locate(key);
        tbl->remove();
        // After the delete the buttons and details are disabled, and the list is rebuilt so the
        // deleted user leaves the grid.
        desabilitabotoes();
        setDetailAreaEnabled(false);
        refreshList();
    });
}

bool TfrmCadUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl+Delete is taken and consumed; a plain Delete and every other key go on to the
        // base class.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteFromGrid();
            return true;
        }
    }
    return RegistryScreen::eventFilter(watched, event);
}

} // namespace kav
