#include "registries/frmcadusuario.h"

#include "app/casevalidator.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/passwords.h"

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

RegistryScreen::Variant TfrmCadUsuario::variant()
{
    Variant v;
    v.novo = {Step::State, Step::Area, Step::Insert, Step::ShowDetails};
    v.editar = {Step::State, Step::Area, Step::Edit, Step::ShowDetails};
    v.salvar = {Step::Post, Step::State, Step::Area, Step::List};
    v.cancelar = {Step::Cancel, Step::State, Step::Area};
    v.excluir = {Step::Delete, Step::State, Step::Area, Step::List};
    v.keys = Keys::BaseOnly;
    return v;
}

TfrmCadUsuario::TfrmCadUsuario(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadusuario"), QStringLiteral("codusur"), variant(),
                     parent)
{
    setObjectName(QStringLiteral("TfrmCadUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));

    pgcPrincipal = addDetailAndListPages(tabDetalhes, tabListagem);

    m_detailArea = new QWidget(tabDetalhes);
    placeAtTop(tabDetalhes, m_detailArea);

    auto upper = [](QLineEdit *edit) {
        edit->setValidator(new CaseValidator(CaseValidator::Case::Upper, edit));
    };
    lblCodigo = new QLabel(m_detailArea);
    edtLogin = new QLineEdit(m_detailArea);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setFixedWidth(300);
    edtLogin->setMaxLength(15);
    edtLogin->setToolTip(QStringLiteral(
        "Aqui deve-se colocar o login do usuário, é interessante colocar somente um nome."));
    upper(edtLogin);
    // The stored password is never shown: a new one typed here replaces it on Salvar, an
    // empty field keeps it.
    edtSenha = new QLineEdit(m_detailArea);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setFixedWidth(120);
    edtSenha->setMaxLength(7);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 9679;"));
    edtSenha->setPlaceholderText(QStringLiteral("(mantida)"));
    upper(edtSenha);
    edtPerfil = new QLineEdit(m_detailArea);
    edtPerfil->setObjectName(QStringLiteral("edtPerfil"));
    edtPerfil->setFixedWidth(60);
    edtPerfil->setMaxLength(50);
    edtPerfil->setToolTip(QStringLiteral("Aqui seleciona-se um perfil de usuário para o caso do "
                                         "sistema ter limite de acesso por usuário."));
    upper(edtPerfil);
    cbxDescricaoPerfil = new QComboBox(m_detailArea);
    cbxDescricaoPerfil->setObjectName(QStringLiteral("cbxDescricaoPerfil"));
    cbxDescricaoPerfil->setMinimumWidth(220);
    cbxDescricaoPerfil->setFocusPolicy(Qt::NoFocus);
    edtDepto = new QLineEdit(m_detailArea);
    edtDepto->setObjectName(QStringLiteral("edtDepto"));
    edtDepto->setFixedWidth(300);
    edtDepto->setMaxLength(50);
    edtDepto->setToolTip(QStringLiteral("Informa-se o departamento do usuário."));
    upper(edtDepto);
    cbxFuncionario = new QComboBox(m_detailArea);
    cbxFuncionario->setObjectName(QStringLiteral("cbxFuncionario"));
    cbxFuncionario->setFixedWidth(300);

    auto *caixa = new QGroupBox(QStringLiteral("Caixa Movimentação"), m_detailArea);
    caixa->setMaximumWidth(420);
    caixa->setToolTip(QStringLiteral(
        "Este registro serve para indicar ao sistema em qual caixa irá ser gravadas as "
        "movimentações financeiras executadas pro esse usuário."));
    edtCodCaixa = new QLineEdit(caixa);
    edtCodCaixa->setObjectName(QStringLiteral("edtCodCaixa"));
    edtCodCaixa->setFixedWidth(60);
    edtCodCaixa->setValidator(new QIntValidator(0, 999999999, edtCodCaixa));
    lblCaixa = new QLabel(caixa);
    lblCaixa->setObjectName(QStringLiteral("lblCaixa"));
    lblCaixa->setMinimumWidth(250);
    auto *caixaLayout = new QHBoxLayout(caixa);
    caixaLayout->addWidget(edtCodCaixa);
    caixaLayout->addWidget(lblCaixa, 1);

    auto *perfilRow = new QHBoxLayout;
    perfilRow->addWidget(edtPerfil);
    perfilRow->addWidget(new QLabel(QStringLiteral("Descrição do Perfil"), m_detailArea));
    perfilRow->addWidget(cbxDescricaoPerfil);
    perfilRow->addStretch();

    auto *form = new QFormLayout(m_detailArea);
    form->addRow(QStringLiteral("Código:"), lblCodigo);
    form->addRow(QStringLiteral("Login:"), edtLogin);
    form->addRow(QStringLiteral("Senha:"), edtSenha);
    form->addRow(QStringLiteral("Perfil:"), perfilRow);
    form->addRow(QStringLiteral("Departamento:"), edtDepto);
    form->addRow(QStringLiteral("Funcionário:"), cbxFuncionario);
    form->addRow(caixa);

    // List: the users themselves, so the row chosen is the row shown in the details.
    auto *prompt = new QLabel(QStringLiteral("Digite o nome do Usuário desejado:"), tabListagem);
    edtBusca = new QLineEdit(tabListagem);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setFixedWidth(550);
    upper(edtBusca);
    qryUsuarios = new QueryGridModel(context.conexao,
                                     {{"codusur", "Código:", 60, GridColumn::Format::Integer},
                                      {"login", "Login:", 200},
                                      {"perfil", "Perfil:", 30},
                                      {"status", "Ativo:", 50},
                                      {"depto", "Departamento:", 230}},
                                     this);
    DBGrid1 = new QTableView(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(DBGrid1, qryUsuarios);
    DBGrid1->installEventFilter(this);
    auto *listLayout = new QVBoxLayout(tabListagem);
    listLayout->addWidget(prompt);
    listLayout->addWidget(edtBusca);
    listLayout->addWidget(DBGrid1, 1);

    setTabOrder(edtLogin, edtSenha);
    setTabOrder(edtSenha, edtPerfil);
    setTabOrder(edtPerfil, edtDepto);
    setTabOrder(edtDepto, cbxFuncionario);
    setTabOrder(cbxFuncionario, edtCodCaixa);

    binder().bind(lblCodigo, QStringLiteral("codusur"));
    binder().bind(edtLogin, QStringLiteral("login"));
    binder().bind(edtPerfil, QStringLiteral("perfil"));
    binder().bind(edtDepto, QStringLiteral("depto"));
    binder().bind(cbxFuncionario, QStringLiteral("codfunc"));
    binder().bind(edtCodCaixa, QStringLiteral("codcaixa"), FieldBinder::Kind::Integer);

    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadUsuario::edtBuscaChange);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadUsuario::DBGrid1DblClick);
    connect(edtPerfil, &QLineEdit::editingFinished, this, &TfrmCadUsuario::showProfileName);
    connect(edtCodCaixa, &QLineEdit::editingFinished, this, &TfrmCadUsuario::showCashBoxName);
    connect(tbl, &LiveTable::currentChanged, this, [this] {
        edtSenha->clear();
        showProfileName();
        showCashBoxName();
        selectCurrentInGrid();
    });

    guard([this] {
        cbxFuncionario->addItem(QString(), QVariant());
        for (const auto &row : qryEu.rows(QStringLiteral(
                 "select codfunc, nome from cadfunc order by nome")))
            cbxFuncionario->addItem(row.value(1).toString(), row.value(0));
        qryUsuarios->setQuery(QStringLiteral(
            "select codusur, login, perfil, status, depto from cadusuario order by login"));
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { gridRowChosen(index); });
    openTable();
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadUsuario::setDetailAreaEnabled(bool enabled)
{
    m_detailArea->setEnabled(enabled);
}

void TfrmCadUsuario::showDetails()
{
    pgcPrincipal->setCurrentWidget(tabDetalhes);
}

void TfrmCadUsuario::refreshList()
{
    qryUsuarios->refresh();
    selectCurrentInGrid();
}

void TfrmCadUsuario::beforePost()
{
    if (!edtSenha->text().isEmpty())
        tbl->setValue(QStringLiteral("senha"), hashPassword(edtSenha->text()));
}

void TfrmCadUsuario::showProfileName()
{
    cbxDescricaoPerfil->clear();
    const QString code = edtPerfil->text();
    if (code.isEmpty())
        return;
    guard([&] {
        const QVariant name = qryEu.scalar(
            QStringLiteral("select perfil from cadperfil where cast(codperfil as char) = ?"), {code});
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
        const QVariant name =
            qryEu.scalar(QStringLiteral("select banco from cadbanco where codbanco = ?"), {code});
        lblCaixa->setText(name.isNull() ? QStringLiteral("(caixa não cadastrado)") : name.toString());
    });
}

void TfrmCadUsuario::edtBuscaChange(const QString &text)
{
    if (isEditingState())
        return;
    guard([&] {
        if (text.isEmpty() || !tbl->findNearest(QStringLiteral("login"), text)) {
            if (text.isEmpty())
                tbl->first();
            else
                tbl->last();
        }
    });
}

void TfrmCadUsuario::selectCurrentInGrid()
{
    m_syncingGrid = true;
    selectRowOfKey(DBGrid1, qryUsuarios, QStringLiteral("codusur"), tbl->key());
    m_syncingGrid = false;
}

void TfrmCadUsuario::gridRowChosen(const QModelIndex &index)
{
    if (m_syncingGrid || !index.isValid() || tbl->isEditing())
        return;
    const QVariant key = qryUsuarios->value(index.row(), QStringLiteral("codusur"));
    if (key.toString() == tbl->key().toString())
        return;
    guard([&] { tbl->locate(key); });
}

void TfrmCadUsuario::DBGrid1DblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    gridRowChosen(index);
    showDetails();
}

void TfrmCadUsuario::deleteFromGrid()
{
    const QModelIndex index = DBGrid1->currentIndex();
    if (!index.isValid())
        return;
    const QVariant key = qryUsuarios->value(index.row(), QStringLiteral("codusur"));
    const QString login = qryUsuarios->value(index.row(), QStringLiteral("login")).toString();
    if (!m_context.dialogs.ask(QStringLiteral("Atenção"),
                               QStringLiteral("Excluir o usuário %1?").arg(login),
                               Dialogs::No))
        return;
    guard([&] {
        if (tbl->isEditing())
            tbl->cancel();
        tbl->locate(key);
        tbl->remove();
        desabilitabotoes();
        setDetailAreaEnabled(false);
        refreshList();
    });
}

bool TfrmCadUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteFromGrid();
            return true;
        }
    }
    return RegistryScreen::eventFilter(watched, event);
}

} // namespace kav
