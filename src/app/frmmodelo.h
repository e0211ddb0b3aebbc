#pragma once

#include "core/appcontext.h"
#include "core/sql.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace kav {

// The base of every working screen: the button panel on top, the content panel below, Enter
// moving to the next field, F3 for the calculator, F12 for remote support, and the yellow
// highlight of the field being typed in. The screen sees every key before its controls do.
class TfrmModelo : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmModelo(AppContext context, QWidget *parent = nullptr);
    ~TfrmModelo() override;

    QFrame *Panel1() const { return m_panel1; }
    QFrame *Panel2() const { return m_panel2; }

    // The report ruler: 96 hyphens.
    static QString linhatracejada();

    // Runs a handler of this screen: a data-layer error goes to the standard error box, a
    // silent abort just stops it.
    bool guard(const std::function<void()> &handler);

    // The key handler, run before the focused control sees the key. Returns true when the key
    // was used. Screens extend it; the base keys are F3, F12 and Enter.
    virtual bool FormKeyDown(QKeyEvent *event);

    // The highlight colour of the focused field.
    static QColor highlightColor();

protected:
    // Only the base keys: screens call it first when their own keys come after.
    bool baseKeyDown(QKeyEvent *event);
    // Moves the focus as Tab does (Shift reverses).
    void focusNextField(bool forward = true);
    void showEvent(QShowEvent *event) override;

    AppContext m_context;
    Sql qryEu;

private:
    void focusChanged(QWidget *old, QWidget *now);
    static bool isField(const QWidget *widget);
    void paintField(QWidget *field, bool focused);

    QFrame *m_panel1;
    QFrame *m_panel2;
};

} // namespace kav
