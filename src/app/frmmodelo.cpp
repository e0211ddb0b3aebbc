#include "app/frmmodelo.h"

#include "core/calculator.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/remotesupport.h"
#include "core/settings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace kav {

namespace {

// Gives each screen its keys before the focused control: the nearest screen above the
// receiver, within the same window, gets the first say.
class KeyPreview : public QObject
{
public:
    static void install()
    {
        static KeyPreview *filter = nullptr;
        if (!filter) {
            filter = new KeyPreview;
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
        if ((event->type() != QEvent::KeyPress && !shortcutOverride) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        ScreenBehaviour *screen = ScreenBehaviour::screenOf(widget);
        if (!screen || !screen->screenWidget()->isEnabled())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (shortcutOverride) {
            // A key the screen claims reaches it as a key press instead of firing a mnemonic.
            if (!screen->claimsShortcut(key))
                return false;
            key->accept();
            return true;
        }
        return screen->FormKeyDown(key);
    }
};

void setProgramWideValues()
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(Qt::yellow));
    tips.setColor(QPalette::ToolTipText, QColor(Qt::black));
    QToolTip::setPalette(tips);
}

} // namespace

ScreenBehaviour::ScreenBehaviour(QWidget *screen, AppContext context)
    : m_context(context)
    , m_screen(screen)
{
    m_panel1 = new QFrame(screen);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_panel1->setFrameShadow(QFrame::Sunken);
    m_panel1->setFixedHeight(41);
    m_panel2 = new QFrame(screen);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFrameShape(QFrame::StyledPanel);
    m_panel2->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_panel1);
    layout->addWidget(m_panel2, 1);

    KeyPreview::install();
    setProgramWideValues();
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, screen,
                                         [this](QWidget *old, QWidget *now) {
                                             focusChanged(old, now);
                                         });
}

ScreenBehaviour::~ScreenBehaviour()
{
    // Closing the window moves the focus once more, after this part of the screen is gone.
    QObject::disconnect(m_focusConnection);
}

ScreenBehaviour *ScreenBehaviour::screenOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *screen = dynamic_cast<ScreenBehaviour *>(w))
            return screen;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

TfrmModelo::TfrmModelo(AppContext context, QWidget *parent)
    : QWidget(parent)
    , ScreenBehaviour(this, context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void TfrmModelo::focusNextField(bool forward)
{
    focusNextPrevChild(forward);
}

namespace {

// Whether the screen's tab is the one in front. Taking the focus brings a tab forward, and the
// tab it covers is shown again when it comes back: a screen behind that took the focus would
// start the two passing it back and forth without end.
bool inFront(const QWidget *screen)
{
    for (const QWidget *w = screen->parentWidget(); w; w = w->parentWidget()) {
        if (const auto *window = qobject_cast<const QMdiSubWindow *>(w))
            return window->mdiArea() && window->mdiArea()->activeSubWindow() == window;
    }
    return true;
}

} // namespace

void TfrmModelo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    paintFields();
    // A screen whose fields all start disabled would leave the focus outside it, and its keys
    // (Esc, F5, Ctrl+PgDn) would reach the main window instead. Once the opener has placed the
    // focus, the screen takes it if nothing of its own has it.
    QTimer::singleShot(0, this, [this] {
        QWidget *focused = QApplication::focusWidget();
        if (!isVisible() || (focused && isAncestorOf(focused)) || !inFront(this))
            return;
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (isAncestorOf(w) && w->isEnabled() && w->isVisible()
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

ModalScreen::ModalScreen(AppContext context, QWidget *parent)
    : QDialog(parent)
    , ScreenBehaviour(this, context)
{
}

void ModalScreen::focusNextField(bool forward)
{
    focusNextPrevChild(forward);
}

void ModalScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Enter moves to the next field here as on every screen, so no button is the dialog's
    // default, nor drawn as one.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    paintFields();
}

QColor ScreenBehaviour::highlightColor()
{
    return QColor(Qt::yellow);
}

bool ScreenBehaviour::guard(const std::function<void()> &handler)
{
    return guarded(m_context.dialogs, handler);
}

void ScreenBehaviour::paintFields()
{
    for (QWidget *child : m_screen->findChildren<QWidget *>()) {
        if (isField(child))
            paintField(child, child->hasFocus());
    }
}

bool ScreenBehaviour::FormKeyDown(QKeyEvent *event)
{
    return baseKeyDown(event);
}

bool ScreenBehaviour::claimsShortcut(const QKeyEvent *) const
{
    return false;
}

bool ScreenBehaviour::baseKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        startCalculator(m_context.installation.calculator, m_context.launcher);
        return false;  // screens may still give F3 a meaning of their own
    case Qt::Key_F12:
        guard([this] {
            runRemoteSupport(m_context.dialogs, m_context.installation, m_context.launcher);
        });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focused = QApplication::focusWidget();
        // A memo takes Enter as a line break.
        if (qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QTextEdit *>(focused))
            return false;
        focusNextField(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    default:
        return false;
    }
}

bool ScreenBehaviour::isField(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget)) {
        // The line edit inside a spin box or combo box is painted through its owner.
        const QWidget *owner = widget->parentWidget();
        return !(qobject_cast<const QAbstractSpinBox *>(owner)
                 || qobject_cast<const QComboBox *>(owner));
    }
    return qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || (qobject_cast<const QComboBox *>(widget)
               && static_cast<const QComboBox *>(widget)->isEditable());
}

void ScreenBehaviour::paintField(QWidget *field, bool focused)
{
    QPalette palette = field->palette();
    const QColor wanted = focused ? highlightColor() : QColor(Qt::white);
    if (palette.color(QPalette::Active, QPalette::Base) == wanted)
        return;
    palette.setColor(QPalette::Active, QPalette::Base, wanted);
    palette.setColor(QPalette::Inactive, QPalette::Base, wanted);
    field->setPalette(palette);
}

void ScreenBehaviour::focusChanged(QWidget *old, QWidget *now)
{
    auto fieldOf = [this](QWidget *w) -> QWidget * {
        if (!w || !m_screen->isAncestorOf(w))
            return nullptr;
        if (isField(w))
            return w;
        QWidget *owner = w->parentWidget();
        return owner && owner != m_screen && isField(owner) ? owner : nullptr;
    };
    if (QWidget *field = fieldOf(old))
        paintField(field, false);
    if (QWidget *field = fieldOf(now))
        paintField(field, true);
}

} // namespace kav
