#include "app/frmprincipal.h"

#include "core/signedinuser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTabBar>

namespace kav {

TfrmPincipal::TfrmPincipal(AppContext context, QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TfrmPincipal"));
    setWindowTitle(QStringLiteral("Kavelor"));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("controledepagina"));
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    m_area->setTabsMovable(true);
    m_area->setDocumentMode(true);
    m_area->setBackground(QColor(0xdf, 0xe8, 0xf3));
    setCentralWidget(m_area);

    m_userLabel = new QLabel(this);
    statusBar()->addPermanentWidget(m_userLabel);

    setEnabled(false);
    hide();
}

void TfrmPincipal::userSignedIn()
{
    m_userLabel->setText(QStringLiteral("Usuário: %1").arg(m_context.user.login));
    setEnabled(true);
    activateWindow();
}

void TfrmPincipal::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the frame ends the program with every open screen.
    QApplication::quit();
}

} // namespace kav
