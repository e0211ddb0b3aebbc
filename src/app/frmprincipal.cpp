/*
 * The main frame of the program. It builds a ribbon button for each ribbon entry whose screen kind
 * exists, and shows every working screen as a maximized tab of one MDI area. openScreen returns
 * the already open screen of a kind, raising it if the kind asks. Otherwise it checks access,
 * creates the screen under guarded, wraps it in a sub-window and records that window by class name
 * in m_opened. Destroying a screen removes its record and closes its tab. The window starts hidden
 * and disabled. userSignedIn enables it, and closing it quits the application.
 */
#include "app/frmprincipal.h"

#include "app/frmtrocasenha.h"
#include "app/ribbon.h"
#include "app/screencatalog.h"
#include "core/accessrights.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/signedinuser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

// There is no maximize button among these flags.
TfrmPincipal::TfrmPincipal(AppContext context, QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TfrmPincipal"));
    setWindowTitle(QStringLiteral("Kavelor"));

    m_ribbon = new Ribbon(this);
    for (const RibbonEntry &entry : ribbonLayout()) {
        // A button shows only once its screen exists.
        if (!screenKind(entry.className))
            continue;
        QToolButton *button = m_ribbon->addButton(entry.tab, entry.group, entry.caption,
                                                  Ribbon::tileIcon(entry.symbol, entry.color));
        const QString className = entry.className;
        // The class name is captured by value, so each button opens its own screen.
        connect(button, &QToolButton::clicked, this, [this, className] { openScreen(className); });
    }

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("controledepagina"));
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    m_area->setTabsMovable(true);
    m_area->setDocumentMode(true);
    m_area->setBackground(QColor(0xdf, 0xe8, 0xf3));
    // Tabs keep their natural width and full titles. The null check covers an area with no tab
    // bar.
    if (auto *tabs = m_area->findChild<QTabBar *>()) {
        tabs->setExpanding(false);
        tabs->setElideMode(Qt::ElideNone);
    }

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);

    m_userLabel = new QLabel(this);
    statusBar()->addPermanentWidget(m_userLabel);
    m_passwordButton = new QToolButton(this);
    m_passwordButton->setObjectName(QStringLiteral("btnTrocarSenha"));
    m_passwordButton->setText(QStringLiteral("Trocar Senha"));
    m_passwordButton->setToolTip(QStringLiteral("Troca a senha do usuário que está no sistema."));
    m_passwordButton->setAutoRaise(true);
    statusBar()->addPermanentWidget(m_passwordButton);
    connect(m_passwordButton, &QToolButton::clicked, this, &TfrmPincipal::trocaSenhaClick);

    // Kept disabled and hidden until userSignedIn. Showing the window is left to the caller.
    setEnabled(false);
    hide();
}

TfrmPincipal::~TfrmPincipal()
{
    // The screens go first, while the references they clear still exist.
    delete m_area;
}

QWidget *TfrmPincipal::openedScreen(const QString &className) const
{
    // The QPointer turns null once the sub-window is destroyed, so a closed tab reads as not open.
    // An unknown name gives a null pointer too.
    const QPointer<QMdiSubWindow> window = m_opened.value(className);
    return window ? window->widget() : nullptr;
}

QWidget *TfrmPincipal::openScreen(const QString &className)
{
    const ScreenKind *kind = screenKind(className);
    // An unknown class name gives null and shows no message.
    return kind ? openScreen(*kind) : nullptr;
}

QWidget *TfrmPincipal::openScreen(const ScreenKind &screenKind)
{
    const ScreenKind *kind = &screenKind;
    const QString &className = kind->className;
    // A screen already open is returned without checking access again.
    if (QPointer<QMdiSubWindow> window = m_opened.value(className)) {
        if (kind->raiseWhenOpen) {
            m_area->setActiveSubWindow(window);
            window->showMaximized();
        }
        return window->widget();
    }

    std::optional<QString> refusal;
    // When guarded reports an error, the box has already been shown, so the method just returns
    // null.
    if (!guarded(m_context.dialogs, [&] {
            // A kind with an empty refusal text falls back to the shared administrators-only text.
            refusal = refusalForScreen(m_context.conexao, m_context.user, kind->actionName,
                                       kind->administratorsOnly,
                                       kind->administratorsOnlyText.isEmpty()
                                           ? accessText::administratorsOnly
                                           : kind->administratorsOnlyText);
        }))
        return nullptr;
    if (refusal) {
        m_context.dialogs.message(accessText::title, *refusal, Dialogs::Icon::Warning,
                                  Dialogs::Ok);
        return nullptr;
    }

    // A screen that cannot show its table (one lacking a column of its fields) is not built.
    QWidget *screen = nullptr;
    // If creation throws, no sub-window is added and nothing is recorded.
    if (!guarded(m_context.dialogs, [&] { screen = kind->create(m_context); }))
        return nullptr;
    screen->setWindowTitle(kind->caption);
    QMdiSubWindow *window = m_area->addSubWindow(screen);
    // Closing the tab destroys the sub-window and, with it, the screen, which fires the destroyed
    // handlers below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(kind->caption);
    // Closing the tab destroys the screen from inside the sub-window's own destruction, when the
    // sub-window is no longer whole: nothing run by the screen's end may touch it directly.
    connect(screen, &QObject::destroyed, this, [this, className] { m_opened.remove(className); });
    // The screen closing itself (its Fechar button) takes its tab with it. Queued to the
    // sub-window, the close is dropped when the sub-window goes first.
    connect(screen, &QObject::destroyed, window, &QWidget::close, Qt::QueuedConnection);
    // Keyed by class name, so there is at most one open screen of each kind.
    m_opened.insert(className, window);
    window->showMaximized();
    m_area->setActiveSubWindow(window);
    return screen;
}

void TfrmPincipal::userSignedIn()
{
    m_userLabel->setText(QStringLiteral("Usuário: %1").arg(m_context.user.login));
    setEnabled(true);
    activateWindow();
}

void TfrmPincipal::trocaSenhaClick()
{
    // Does nothing until someone has signed in.
    if (!m_context.user.isSignedIn())
        return;
    // The dialog lives on the stack, and exec blocks until it closes.
    TfrmTrocaSenha dialog(m_context, this);
    dialog.exec();
}

void TfrmPincipal::closeEvent(QCloseEvent *event)
{
    // Accepting and quitting the event loop ends the program, so no open screen is asked anything
    // first.
    event->accept();
    // Closing the frame ends the program with every open screen.
    QApplication::quit();
}

} // namespace kav
