// The start-up baseline: a bare Qt Widgets program that shows one window of the sign-in
// window's size and stops, through the same probe, once it is on screen.

#include "app/shownprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Janela"));
    window.setFixedSize(392, 173);
    kav::quitOnceShown(&window);
    window.show();
    return QApplication::exec();
}
