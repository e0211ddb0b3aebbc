#pragma once

#include "core/appcontext.h"

#include <QDialog>
#include <QFrame>
#include <QMetaObject>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace kav {

// What every working screen does, whether it is a tab of the main window or a modal dialog:
// the button panel on top, the content panel below, Enter moving to the next field, F3 for the
// calculator, F12 for remote support, and the yellow highlight of the field being typed in. The
// screen sees every key before its controls do.
class ScreenBehaviour
{
public:
    ScreenBehaviour(QWidget *screen, AppContext context);
    virtual ~ScreenBehaviour();
    ScreenBehaviour(const ScreenBehaviour &) = delete;
    ScreenBehaviour &operator=(const ScreenBehaviour &) = delete;

    QFrame *Panel1() const { return m_panel1; }
    QWidget *screenWidget() const { return m_screen; }
    QFrame *Panel2() const { return m_panel2; }

    // Runs a handler of this screen: a data-layer error goes to the standard error box, a
    // silent abort just stops it.
    bool guard(const std::function<void()> &handler);

    // The key handler, run before the focused control sees the key. Returns true when the key
    // was used. Screens extend it; the base keys are F3, F12 and Enter.
    virtual bool FormKeyDown(QKeyEvent *event);
    // Whether a key that is also some button's mnemonic goes to FormKeyDown instead: a screen
    // with two buttons of the same letter says which one the key means where the focus is.
    virtual bool claimsShortcut(const QKeyEvent *event) const;

    // The highlight colour of the focused field.
    static QColor highlightColor();

    // The screen a widget belongs to, within its window, or null.
    static ScreenBehaviour *screenOf(QWidget *widget);

protected:
    // Only the base keys: screens call it first when their own keys come after.
    bool baseKeyDown(QKeyEvent *event);
    // Moves the focus as Tab does (Shift reverses).
    virtual void focusNextField(bool forward = true) = 0;
    // Fields start white; the one with the focus turns yellow. Run when the screen is shown.
    void paintFields();

    AppContext m_context;

private:
    void focusChanged(QWidget *old, QWidget *now);
    static bool isField(const QWidget *widget);
    static void paintField(QWidget *field, bool focused);

    QWidget *m_screen;
    QFrame *m_panel1;
    QFrame *m_panel2;
    QMetaObject::Connection m_focusConnection;
};

// The base of every working screen shown as a tab; it is destroyed when it closes.
class TfrmModelo : public QWidget, public ScreenBehaviour
{
    Q_OBJECT
public:
    explicit TfrmModelo(AppContext context, QWidget *parent = nullptr);

protected:
    void focusNextField(bool forward = true) override;
    void showEvent(QShowEvent *event) override;
};

// The base of the screens shown modally over another (settlements, lookups): a dialog with the
// same panels and keys, run by QDialog::exec(). It is not destroyed by its own close, so its
// opener can read it afterwards.
class ModalScreen : public QDialog, public ScreenBehaviour
{
    Q_OBJECT
public:
    explicit ModalScreen(AppContext context, QWidget *parent = nullptr);

protected:
    void focusNextField(bool forward = true) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace kav
