#pragma once

#include "core/appcontext.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QLabel;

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

public slots:
    // Enables the window for the user who just signed in.
    void userSignedIn();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppContext m_context;
    Ribbon *m_ribbon;
    QMdiArea *m_area;
    QLabel *m_userLabel;
    QMap<QString, QPointer<QMdiSubWindow>> m_opened;
};

} // namespace kav
