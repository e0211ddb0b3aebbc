#pragma once

#include "core/appcontext.h"

#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace kav {

// The frame of the whole system: every working screen opens inside it as a tab. It stays
// disabled until somebody signs in.
class TfrmPincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPincipal(AppContext context, QWidget *parent = nullptr);

    QMdiArea *controledepagina() const { return m_area; }

public slots:
    // Enables the window for the user who just signed in.
    void userSignedIn();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppContext m_context;
    QMdiArea *m_area;
    QLabel *m_userLabel;
};

} // namespace kav
