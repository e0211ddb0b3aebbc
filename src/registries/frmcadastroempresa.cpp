/*
 * Edits the single company row of cadempresa through a LiveTable and a FieldBinder. buildFields
 * creates the bound fields; the constructor then opens the table, checks that every bound column
 * exists and starts in view mode. Editar switches to editing, with edit() when the row exists or
 * insert() when it does not; Salvar posts and Cancelar discards, and both return to view mode and
 * reload the logo. setEditingState is the one place that turns editing on or off, and
 * isEditingState reads the state back from the Salvar button.
 */
#include "registries/frmcadastroempresa.h"

#include "app/fieldbinder.h"
#include "app/fieldfactory.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/livetable.h"
#include "app/registryscreen.h"
#include "registries/cnpj.h"
#include "registries/picturefile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {

namespace {

// Input masks in the form FieldFactory takes; phoneMask serves the three phone fields.
const QString cnpjMask = QStringLiteral("00.000.000/0000-00;1;_");
const QString cepMask = QStringLiteral("00.000-000;1;_");
const QString phoneMask = QStringLiteral("!\\(99\\)0000-0000;1;_");
// The side, in pixels, of the square logo label; the picture is stretched to fill it.
constexpr int logoSide = 105;

} // namespace

TfrmCadastroEmpresa::TfrmCadastroEmpresa(AppContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_store(context.conexao)
    , tbl(new LiveTable(context.conexao, QStringLiteral("cadempresa"), QStringLiteral("id"), this))
    , m_binder(new FieldBinder(*tbl, this))
{
    // The screen is deleted once a close is accepted, so closeEvent's refusal is what keeps the
    // screen and its unsaved edits alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TfrmCadastroEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));

    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::Panel);
    panel1->setFrameShadow(QFrame::Sunken);
    panel1->setFixedHeight(41);
    buildToolbar(panel1);

    pgcEmpresa = new QTabWidget(this);
    pgcEmpresa->setObjectName(QStringLiteral("pgcEmpresa"));
    tabDados = new QWidget;
    tabDados->setObjectName(QStringLiteral("tabDados"));
    pgcEmpresa->addTab(tabDados, QStringLiteral("Dados da Empresa"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(panel1);
    outer->addWidget(pgcEmpresa, 1);
    // The fields are built before the column checks, so the binder already knows every column it
    // must find.
    buildFields();

    // Throws: a company table that lacks a column of these fields does not open the screen.
    m_binder->limitToColumns(m_context.conexao);
    tbl->open();
    m_binder->requireColumns();
    // Starts in view mode; focus is not moved, because the screen is not yet visible.
    setEditingState(false);
    // The stored logo is shown from the start, not only once one is chosen again.
    showLogo(false);
}

void TfrmCadastroEmpresa::buildToolbar(QWidget *panel)
{
    // Tab focus only: clicking a toolbar button does not take focus from the field being edited.
    auto makeButton = [panel](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, panel);
        button->setObjectName(name);
        button->setMinimumWidth(110);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    btnAlterar = makeButton(QStringLiteral("btnAlterar"), QStringLiteral("&Editar [F2]"));
    btnSalvar = makeButton(QStringLiteral("btnSalvar"), QStringLiteral("&Salvar [F5]"));
    btnCancelar = makeButton(QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar [F4]"));
    btnSair = makeButton(QStringLiteral("btnSair"), QStringLiteral("Fecha&r [ESC]"));
    auto *bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->addWidget(btnAlterar);
    bar->addWidget(btnSalvar);
    bar->addWidget(btnCancelar);
    bar->addStretch();
    bar->addWidget(btnSair);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btnSairClick);
}

void TfrmCadastroEmpresa::buildFields()
{
    const auto upper = CaseValidator::Case::Upper;
    auto *area = new QWidget(tabDados);
    area->setObjectName(QStringLiteral("detailArea"));
    FieldFactory f(area, m_binder);
    edtCnpj = f.edit({.name = "edtCnpj", .caption = "CNPJ:", .column = "cnpj", .width = 150,
                      .mask = cnpjMask});
    edtIe = f.edit({.name = "edtIe", .caption = "Incrição Estadual:", .column = "ie",
                    .width = 200, .maxLength = 25});
    edtSuframa = f.edit({.name = "edtSuframa", .caption = "SUFRAMA:", .column = "suframa",
                         .width = 110, .maxLength = 10});
    edtIeMunicipal = f.edit({.name = "edtIeMunicipal", .caption = "Inscrição Municipal:",
                             .column = "ie_municipal", .width = 110, .maxLength = 11});
    edtRazaoSocial = f.edit({.name = "edtRazaoSocial", .caption = "Razão Social:",
                             .column = "razaosocial", .width = 420, .maxLength = 50,
                             .letterCase = upper});
    edtFantasia = f.edit({.name = "edtFantasia", .caption = "Nome Fantasia:",
                          .column = "fantasia", .width = 420, .maxLength = 50,
                          .letterCase = upper});
    edtEndereco = f.edit({.name = "edtEndereco", .caption = "Endereço:", .column = "endereco",
                          .width = 420, .maxLength = 50, .letterCase = upper});
    edtNumero = f.edit({.name = "edtNumero", .caption = "Número", .column = "numero",
                        .width = 90, .maxLength = 20, .letterCase = upper});
    edtComplemento = f.edit({.name = "edtComplemento", .caption = "Complemento:",
                             .column = "complemento", .width = 420, .maxLength = 60,
                             .letterCase = upper});
    edtBairro = f.edit({.name = "edtBairro", .caption = "Bairro:", .column = "bairro",
                        .width = 260, .maxLength = 30, .letterCase = upper});
    edtCidade = f.edit({.name = "edtCidade", .caption = "Cidade:", .column = "cidade",
                        .width = 260, .maxLength = 30, .letterCase = upper});
    edtUf = f.edit({.name = "edtUf", .caption = "UF", .column = "uf", .width = 40,
                    .maxLength = 2, .letterCase = upper});
    edtCep = f.edit({.name = "edtCep", .caption = "CEP:", .column = "cep", .width = 100,
                     .mask = cepMask});
    edtTelefone = f.edit({.name = "edtTelefone", .caption = "Telefone:", .column = "telefone",
                          .width = 120, .mask = phoneMask});
    edtTelefone2 = f.edit({.name = "edtTelefone2", .caption = "Telefone2 :",
                           .column = "telefone2", .width = 120, .mask = phoneMask});
    edtFax = f.edit({.name = "edtFax", .caption = "Fax:", .column = "fax", .width = 120,
                     .mask = phoneMask});
    edtEmail = f.edit({.name = "edtEmail", .caption = "E-mail:", .column = "email",
                       .width = 420, .maxLength = 200, .letterCase = CaseValidator::Case::Lower});
    edtMensagem = f.edit({.name = "edtMensagem", .caption = "Mensagem OS:",
                          .column = "mensagem", .width = 420, .maxLength = 60,
                          .letterCase = upper,
                          .toolTip = "Esta mensagem devertá conter até 50 caracteres"});
    edtCnae = f.edit({.name = "edtCnae", .caption = "CNAE", .column = "CNAE", .width = 90,
                      .maxLength = 7});
    edtIeSubstTributaria = f.edit({.name = "edtIeSubstTributaria",
                                   .caption = "Inscrição Sibst. Tributária",
                                   .column = "ie_subst_tributaria", .width = 150,
                                   .maxLength = 14});
    chkAliqEspecifica = f.check({.name = "chkAliqEspecifica",
                                 .caption = "Usa Alíquotas Específicas",
                                 .column = "AliqEspecifica"});

    // This order is both the grid order and the Tab order, and the check box must stay last,
    // because the loop below places it separately.
    m_fields = {edtCnpj, edtIe, edtSuframa, edtIeMunicipal, edtRazaoSocial, edtFantasia,
                edtEndereco, edtNumero, edtComplemento, edtBairro, edtCidade, edtUf, edtCep,
                edtTelefone, edtTelefone2, edtFax, edtEmail, edtMensagem, edtCnae,
                edtIeSubstTributaria, chkAliqEspecifica};

    // Two columns of captioned fields, read top to bottom in the focus order.
    auto *grid = new QGridLayout(area);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Entries 0 to 10 (edtCnpj to edtCidade) fill columns 0 and 1; entries 11 to 19 (edtUf to
    // edtIeSubstTributaria) fill rows 0 to 8 of columns 3 and 4.
    const int leftRows = 11;
    for (int i = 0; i < m_fields.size() - 1; ++i) {
        const int row = i < leftRows ? i : i - leftRows;
        const int column = i < leftRows ? 0 : 3;
        grid->addWidget(f.labelOf(m_fields[i]), row, column);
        grid->addWidget(m_fields[i], row, column + 1, Qt::AlignLeft);
    }
    // Row 21 − 1 − 11 = 9, column 4: below the right-hand fields, with no caption in column 3.
    grid->addWidget(chkAliqEspecifica, m_fields.size() - 1 - leftRows, 4);
    // Column 2 is an empty gap between the two halves; stretching column 5 keeps the fields packed
    // to the left.
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(5, 1);
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields[i - 1], m_fields[i]);

    // Lets eventFilter see the moment focus leaves the CNPJ field.
    edtCnpj->installEventFilter(this);

    // The logo at the bottom right, its button to the left.
    btnProcurarImagem = new QPushButton(QStringLiteral("Procurar Imagem"), tabDados);
    btnProcurarImagem->setObjectName(QStringLiteral("btnProcurarImagem"));
    connect(btnProcurarImagem, &QPushButton::clicked, this,
            &TfrmCadastroEmpresa::btnProcurarImagemClick);
    // Tab continues from the last field to the image button.
    setTabOrder(chkAliqEspecifica, btnProcurarImagem);
    auto *logoCaption = new QLabel(QStringLiteral("Logo Marca"), tabDados);
    imgLogo = new QLabel(tabDados);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(logoSide, logoSide);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    imgLogo->setScaledContents(true);
    logoCaption->setBuddy(btnProcurarImagem);
    auto *logoColumn = new QVBoxLayout;
    logoColumn->addWidget(logoCaption);
    logoColumn->addWidget(imgLogo);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnProcurarImagem, 0, Qt::AlignBottom);
    bottom->addLayout(logoColumn);

    auto *page = new QVBoxLayout(tabDados);
    page->addWidget(area);
    page->addStretch();
    page->addLayout(bottom);
}

bool TfrmCadastroEmpresa::guard(const std::function<void()> &handler)
{
    return guarded(m_context.dialogs, handler);
}

bool TfrmCadastroEmpresa::isEditingState() const
{
    // Salvar is enabled exactly while editing, as setEditingState keeps it; no separate flag is
    // stored.
    return btnSalvar->isEnabled();
}

void TfrmCadastroEmpresa::setEditingState(bool editing)
{
    btnAlterar->setEnabled(!editing);
    // Fechar is disabled while editing, so leaving by the toolbar means Salvar or Cancelar first;
    // any other close still passes through closeEvent.
    btnSair->setEnabled(!editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    btnProcurarImagem->setEnabled(editing);
    // Every field is locked while the row is only viewed, so nothing typed then can change the
    // row behind a toolbar that offers no Salvar.
    for (QWidget *field : m_fields)
        field->setEnabled(editing);
    // Every switch of mode brings the data tab to the front.
    pgcEmpresa->setCurrentWidget(tabDados);
    if (editing) {
        edtCnpj->setFocus(Qt::OtherFocusReason);
    } else if (isVisible()) {
        btnAlterar->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmCadastroEmpresa::btnAlterarClick()
{
    guard([this] {
        // The table may have gained its row at another workstation since the screen opened.
        if (m_store.companyExists()) {
            // When the table opened with no row but the company row now exists, first() is called
            // before edit().
            if (tbl->isEmpty())
                tbl->first();
            tbl->edit();
        } else {
            // With no company row at all, a new row is inserted and Salvar posts it.
            tbl->insert();
        }
        setEditingState(true);
    });
}

void TfrmCadastroEmpresa::btnSalvarClick()
{
    // A refused post keeps the row and the editing state, with the server's message shown.
    guard([this] {
        // The memo check comes before post, so it acts on the values as typed before anything
        // reaches the table.
        m_binder->requireMemosFit(m_context.dialogs);
        tbl->post();
        setEditingState(false);
        // Reloads the logo named by the saved logotipo, without reporting a missing file.
        showLogo(false);
    });
}

void TfrmCadastroEmpresa::btnCancelarClick()
{
    guard([this] {
        tbl->cancel();
        setEditingState(false);
        // After cancel, logotipo holds the stored name again, so a logo chosen during the edit
        // also leaves the label.
        showLogo(false);
    });
}

void TfrmCadastroEmpresa::btnSairClick()
{
    close();
}

void TfrmCadastroEmpresa::edtCnpjExit()
{
    // Empty and Valid both pass: a blank CNPJ is allowed, and only a wrong one is reported.
    if (checkCnpj(edtCnpj->text()) != CnpjCheck::Invalid)
        return;
    m_context.dialogs.message(QString(), QStringLiteral("Existe um erro do CNPJ informado"),
                              Dialogs::Icon::None, Dialogs::Ok);
    // Back into the field once the focus change that left it has finished.
    QTimer::singleShot(0, edtCnpj, [box = edtCnpj] { box->setFocus(Qt::OtherFocusReason); });
}

bool TfrmCadastroEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only while the field is enabled, the row is being edited and the screen is visible,
    // so focus leaving in view mode, or while closing or hiding, raises no warning. The event is
    // passed on, never consumed.
    if (watched == edtCnpj && event->type() == QEvent::FocusOut && edtCnpj->isEnabled()
        && tbl->isEditing() && isVisible())
        edtCnpjExit();
    return QWidget::eventFilter(watched, event);
}

void TfrmCadastroEmpresa::showLogo(bool reportMissing)
{
    // Cleared first, so an empty name or an unreadable file leaves the label blank rather than
    // showing the previous logo.
    imgLogo->clear();
    const QString name = tbl->value(QStringLiteral("logotipo")).toString();
    if (name.trimmed().isEmpty())
        return;
    // The stored value is a bare file name, looked up in the picture folder from the system
    // parameters.
    const QString path = folderWithSeparator(m_store.pictureFolder()) + name;
    const QPixmap logo(path);
    if (logo.isNull()) {
        // Only the call after choosing a file reports a failure; the loads at startup, after
        // saving and after cancelling stay silent.
        if (reportMissing)
            m_context.dialogs.showError(
                QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(path));
        return;
    }
    imgLogo->setPixmap(logo);
}

void TfrmCadastroEmpresa::btnProcurarImagemClick()
{
    // Does nothing outside editing, even if it is reached while the button is disabled.
    if (!tbl->isEditing())
        return;
    guard([this] {
        // Only .bmp files are offered; an empty result means the dialog was cancelled.
        const QString chosen = m_context.dialogs.openFileName(
            QStringLiteral("Procurar Imagem"), QString(), QStringLiteral("Bitmaps (*.bmp)"));
        if (chosen.isEmpty())
            return;
        const QString folder = m_store.pictureFolder();
        if (folder.trimmed().isEmpty()) {
            m_context.dialogs.warn(QStringLiteral("Atenção!"),
                                   QStringLiteral("A pasta de fotos não está definida nos "
                                                  "parâmetros do sistema."));
            abortSilently();
        }
        // Creates the folder and any missing parents; a folder that already exists is left as it
        // is.
        QDir().mkpath(folder);
        const CopiedPicture copied = copyIntoFolder(chosen, folder);
        if (!copied.error.isEmpty()) {
            m_context.dialogs.message(QStringLiteral("Atenção!"), copied.error,
                                      Dialogs::Icon::Critical, Dialogs::Ok);
            abortSilently();
        }
        // A file of the same name is never overwritten: the logo names the one already there.
        if (copied.alreadyThere)
            m_context.dialogs.message(QStringLiteral("Atenção!"),
                                      QStringLiteral("Esta foto já existe."),
                                      Dialogs::Icon::Critical, Dialogs::Ok);
        // Stores the name copyIntoFolder reports, not the chosen path, so the row holds a file
        // name relative to the picture folder.
        tbl->setValue(QStringLiteral("logotipo"), copied.fileName);
        // True, so a copied file that cannot be loaded as a picture is reported.
        showLogo(true);
    });
}

void TfrmCadastroEmpresa::closeEvent(QCloseEvent *event)
{
    // When the helper refuses, ignore() keeps the window open and, with WA_DeleteOnClose, not
    // deleted.
    if (!mayCloseDiscardingEdits(m_context.dialogs, *tbl)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kav
