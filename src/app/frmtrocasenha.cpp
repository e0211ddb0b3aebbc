/*
 * Checks and applies a change of the signed-in user's own password. typedPasswordsProblem judges
 * the three typed texts without touching the database. Only when it finds nothing does
 * btnConfirmarClick ask AdminStore to change the stored password, and each outcome ends either in
 * accept or in refuse with its own message. The three fields share the login's length limit and
 * lowercase validator. An event filter on them makes Enter move to the next field, and Enter on
 * the confirmation confirms like the button.
 */
#include "app/frmtrocasenha.h"

#include "app/casevalidator.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/signedinuser.h"
#include "stores/adminstore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

// The checks run in a fixed order and the first failure wins: empty current, empty new, new too
// long or holding a letter that lowercasing would change, then a confirmation that differs. For
// example, a new text "Senha" gives the tooLong text even with five characters, because "Senha"
// differs from "senha".
std::optional<QString> typedPasswordsProblem(const QString &current, const QString &chosen,
                                             const QString &confirmation)
{
    if (current.isEmpty())
        return passwordChangeText::missingCurrent;
    if (chosen.isEmpty())
        return passwordChangeText::missingNew;
    // The fields already hold the login's limits; text put there by other means is held to them
    // too, or the user could choose a password they can never type at the login.
    if (chosen.size() > signInPasswordLength || chosen != chosen.toLower())
        return passwordChangeText::tooLong.arg(signInPasswordLength);
    // Compared exactly, character by character, after the case check has already passed.
    if (chosen != confirmation)
        return passwordChangeText::mismatch;
    return std::nullopt;
}

TfrmTrocaSenha::TfrmTrocaSenha(AppContext context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("TfrmTrocaSenha"));
    setWindowTitle(passwordChangeText::title);
    setModal(true);

    // The login shown comes from the context, not from any field, so the user cannot choose whose
    // password is changed.
    lblUsuario = new QLabel(m_context.user.login, this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    QFont bold = lblUsuario->font();
    bold.setBold(true);
    lblUsuario->setFont(bold);

    edtSenhaAtual = passwordField(QStringLiteral("edtSenhaAtual"));
    edtNovaSenha = passwordField(QStringLiteral("edtNovaSenha"));
    edtConfirmacao = passwordField(QStringLiteral("edtConfirmacao"));

    auto *hint = new QLabel(QStringLiteral("A nova senha tem no máximo %1 caracteres, "
                                           "como no login.")
                                .arg(signInPasswordLength),
                            this);
    QFont small = hint->font();
    // One point smaller than the label's font but never below 6: a 9 becomes 8, and a 6 stays 6.
    small.setPointSize(std::max(6, small.pointSize() - 1));
    hint->setFont(small);
    hint->setStyleSheet(QStringLiteral("color: #555;"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário:"), lblUsuario);
    form->addRow(QStringLiteral("Senha atual:"), edtSenhaAtual);
    form->addRow(QStringLiteral("Nova senha:"), edtNovaSenha);
    form->addRow(QStringLiteral("Confirme a nova senha:"), edtConfirmacao);
    form->addRow(QString(), hint);
    edtSenhaAtual->setAccessibleName(QStringLiteral("Senha atual"));
    edtNovaSenha->setAccessibleName(QStringLiteral("Nova senha"));
    edtConfirmacao->setAccessibleName(QStringLiteral("Confirme a nova senha"));

    auto *buttons = new QDialogButtonBox(this);
    btnConfirmar = buttons->addButton(QStringLiteral("Confirmar"), QDialogButtonBox::AcceptRole);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Enter moves from field to field (see eventFilter); only a press confirms.
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTrocaSenha::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    // Tab walks the same order that Enter walks in eventFilter, ending on Confirmar and then
    // Cancelar.
    setTabOrder(edtSenhaAtual, edtNovaSenha);
    setTabOrder(edtNovaSenha, edtConfirmacao);
    setTabOrder(edtConfirmacao, btnConfirmar);
    setTabOrder(btnConfirmar, btnCancelar);
    edtSenhaAtual->setFocus(Qt::OtherFocusReason);
    // At least 360 pixels wide, otherwise as small as the layout allows, and the user cannot
    // resize it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

QLineEdit *TfrmTrocaSenha::passwordField(const QString &name)
{
    // The same limits as the login's password field, so the new password can be typed there.
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(signInPasswordLength);
    field->setEchoMode(QLineEdit::Password);
    field->setValidator(new CaseValidator(CaseValidator::Case::Lower, field));
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 9679;"));
    field->setFixedWidth(120);
    // Each field's events pass through eventFilter first, which is how Enter is caught before the
    // field or dialog sees it.
    field->installEventFilter(this);
    return field;
}

bool TfrmTrocaSenha::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == edtSenhaAtual)
                edtNovaSenha->setFocus(Qt::TabFocusReason);
            else if (watched == edtNovaSenha)
                edtConfirmacao->setFocus(Qt::TabFocusReason);
            else if (watched == edtConfirmacao)
                btnConfirmarClick();
            // Enter is consumed for every watched field, so it goes no further than this filter.
            return true;
        }
    }
    // Every other key and event is handled as usual.
    return QDialog::eventFilter(watched, event);
}

void TfrmTrocaSenha::refuse(const QString &text, QLineEdit *focus,
                            const QList<QLineEdit *> &cleared)
{
    // Always a warning icon with only an OK button, whatever the problem.
    m_context.dialogs.message(passwordChangeText::title, text, Dialogs::Icon::Warning,
                              Dialogs::Ok);
    for (QLineEdit *field : cleared)
        field->clear();
    // The focus is set after clearing, so the caret lands in the field the user must fill next.
    focus->setFocus(Qt::OtherFocusReason);
}

void TfrmTrocaSenha::btnConfirmarClick()
{
    const QString current = edtSenhaAtual->text();
    const QString chosen = edtNovaSenha->text();
    // The field that gets the focus follows the failed check. An empty current or an empty new
    // text leaves everything as typed, while a too long or mismatched new text clears both new
    // fields so the pair is typed again together.
    if (const auto problem = typedPasswordsProblem(current, chosen, edtConfirmacao->text())) {
        if (current.isEmpty())
            refuse(*problem, edtSenhaAtual);
        else if (chosen.isEmpty())
            refuse(*problem, edtNovaSenha);
        else
            refuse(*problem, edtNovaSenha, {edtNovaSenha, edtConfirmacao});
        return;
    }
    // Overwritten whenever the store call completes; when it does not, the method returns below
    // before the switch reads it.
    PasswordChange outcome = PasswordChange::NoSuchUser;
    const bool ran = guarded(m_context.dialogs, [&] {
        // The user's code is held as text and converted with toLongLong, which gives 0 for text
        // that is not a number.
        outcome = AdminStore(m_context.conexao)
                      .changeOwnPassword(m_context.user.code.toLongLong(), current, chosen);
    });
    // When the call did not complete, the dialog stays open with every field as typed.
    if (!ran)
        return;
    switch (outcome) {
    case PasswordChange::Changed:
        m_context.dialogs.message(passwordChangeText::title, passwordChangeText::changed,
                                  Dialogs::Icon::Information, Dialogs::Ok);
        accept();
        break;
    // Only the current password is cleared; the new pair stays so just one field is typed again.
    case PasswordChange::WrongCurrent:
        refuse(passwordChangeText::wrongCurrent, edtSenhaAtual, {edtSenhaAtual});
        break;
    // Handled like a wrong current password: the stored one changed elsewhere, so the current one
    // must be typed anew.
    case PasswordChange::ChangedMeanwhile:
        refuse(passwordChangeText::changedMeanwhile, edtSenhaAtual, {edtSenhaAtual});
        break;
    // Nothing is cleared, since typing again cannot help when the user's row is gone.
    case PasswordChange::NoSuchUser:
        refuse(passwordChangeText::noSuchUser, edtSenhaAtual);
        break;
    }
}

} // namespace kav
