#pragma once

#include "core/appcontext.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QToolButton;

namespace kav {

class Ribbon;

// The frame of the whole system: the ribbon, and every working screen inside it as a tab.
// It stays disabled until somebody signs in.
class TfrmPincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPincipal(AppContext context, QWidget *parent = nullptr);
    ~TfrmPincipal() override;

    QMdiArea *controledepagina() const { return m_area; }
    Ribbon *ribbon() const { return m_ribbon; }

    // Opens the screen of that kind, or brings the open one forward. Returns the screen, or
    // nothing when the user may not open it.
    QWidget *openScreen(const QString &className);
    QWidget *openScreen(const struct ScreenKind &kind);
    // The open screen of that kind, if any.
    QWidget *openedScreen(const QString &className) const;
    // The status bar's button that opens "Trocar Senha" for the signed-in user.
    QToolButton *passwordButton() const { return m_passwordButton; }

public slots:
    // Enables the window for the user who just signed in.
    void userSignedIn();
    // Lets the signed-in user change their own password.
    void trocaSenhaClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppContext m_context;
    Ribbon *m_ribbon;
    QMdiArea *m_area;
    QLabel *m_userLabel;
    QToolButton *m_passwordButton;
    QMap<QString, QPointer<QMdiSubWindow>> m_opened;
};

} // namespace kav
