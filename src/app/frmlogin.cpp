/*
 * The frameless, always-on-top sign-in window drawn with a blue gradient. The name takes up to 15
 * characters and the password up to 7, each with its own CaseValidator. An event filter on both
 * fields sees their keys first. Escape closes the window and asks the program to end. Enter in the
 * name moves to the password. Enter in the password, or leaving it by Tab, Backtab or a click,
 * makes one attempt through ValorSenhaExit. A successful attempt hides the window and emits
 * signedIn. A failed one shows a warning and leaves the window open for another try.
 */
#include "app/frmlogin.h"

#include "app/casevalidator.h"
#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/login.h"
#include "core/signedinuser.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kav {

TfrmLogin::TfrmLogin(AppContext context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("Login do Sistema"));
    // The fixed size has to be set before the centring at the end, which uses rect().
    setFixedSize(392, 173);
    // Only the window's own labels are white: a message box shown over it keeps its dark text.
    setStyleSheet(QStringLiteral(
        "#TfrmLogin > QLabel { color: white; }"
        "QLineEdit { background: white; color: black; border: 1px solid #0b3a66;"
        " border-radius: 3px; padding: 2px 4px; lineedit-password-character: 9679; }"));

    auto *title = new QLabel(QStringLiteral("Login do Sistema"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    title->setFont(titleFont);

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("ValorNome"));
    m_nome->setMaxLength(15);
    m_nome->setValidator(new CaseValidator(CaseValidator::Case::Upper, m_nome));

    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("ValorSenha"));
    m_senha->setMaxLength(7);
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setValidator(new CaseValidator(CaseValidator::Case::Lower, m_senha));

    auto *site = new QLabel(QStringLiteral("www.kavelor.com.br"), this);
    auto *phone = new QLabel(QStringLiteral("(11) 4062-5800"), this);
    QFont small = site->font();
    // Two points smaller but never below 6: a 9-point font gives 7, and a 7-point font gives 6.
    small.setPointSize(std::max(6, small.pointSize() - 2));
    site->setFont(small);
    phone->setFont(small);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Usuário:"), this), 0, 0);
    fields->addWidget(m_nome, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Senha:"), this), 1, 0);
    fields->addWidget(m_senha, 1, 1);
    fields->setColumnStretch(1, 1);

    auto *contact = new QVBoxLayout;
    contact->setSpacing(0);
    contact->addWidget(site, 0, Qt::AlignRight);
    contact->addWidget(phone, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 8);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(contact);

    setTabOrder(m_nome, m_senha);
    // The window filters both fields so Enter, Escape and the password's focus-out are handled
    // before the line edits act on them.
    m_nome->installEventFilter(this);
    m_senha->installEventFilter(this);

    // Centred on the primary screen's free area. With no primary screen, the window stays where it
    // was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmLogin::readSettingsFiles()
{
    // An error while rereading the files goes to the error box. The window stays open either way.
    guarded(m_context.dialogs, [this] {
        m_context.conexao.reopenFromSettingsFiles(SettingsFileLocations::standard());
    });
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every showing puts the cursor back in the name field.
    m_nome->setFocus(Qt::OtherFocusReason);
}

void TfrmLogin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x1d, 0x5f, 0xa8));
    gradient.setColorAt(1, QColor(0x0b, 0x2a, 0x52));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x5d, 0x9b, 0xe0));
    // Shrunk by one pixel so the border's right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // The window closes before the signal goes out, so it is already gone when the program
            // reacts.
            close();
            emit terminateRequested();
            // Consumed, so the line edit never sees the key.
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the name field only moves on. An attempt is made only from the password
            // field.
            if (watched == m_senha)
                ValorSenhaExit();
            else
                m_senha->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_senha) {
        // Leaving the field by Tab or a click is an attempt; a message box taking the focus
        // (or the window losing it) is not.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason)
            ValorSenhaExit();
    }
    // Other events, including the focus-out just handled, go on as usual, so the field still loses
    // focus normally.
    return QWidget::eventFilter(watched, event);
}

void TfrmLogin::ValorSenhaExit()
{
    // The flag prevents a second attempt from starting while one is still running, since its
    // message boxes run their own event loop. Once someone is signed in, no further attempts are
    // made.
    if (m_attempting || m_context.user.isSignedIn())
        return;
    m_attempting = true;
    guarded(m_context.dialogs, [this] {
        const SignInResult result =
            signIn(m_context.conexao, m_nome->text(), m_senha->text(), m_context.user);
        switch (result) {
        case SignInResult::MissingField:
            m_context.dialogs.message(loginText::title, loginText::fillAll,
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            break;
        case SignInResult::WrongCredentials:
            m_context.dialogs.message(loginText::title, loginText::wrong,
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            break;
        case SignInResult::Inactive:
            m_context.dialogs.message(loginText::title, loginText::inactive,
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            break;
        case SignInResult::SignedIn:
            // The window is hidden and loses stays-on-top before signedIn goes out, so it cannot
            // cover the main window or the message that follows.
            hide();
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            emit signedIn();
            // The window signs in once per run, so this is said once.
            if (warnsOfSharedSchema(m_context.conexao, m_context.user))
                m_context.dialogs.message(loginText::sharedSchemaTitle, loginText::sharedSchema,
                                          Dialogs::Icon::Information, Dialogs::Ok);
            break;
        }
    });
    // Cleared after guarded returns, even when it reported an error, so a later attempt can run.
    m_attempting = false;
}

} // namespace kav
