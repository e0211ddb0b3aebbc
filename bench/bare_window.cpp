// The start-up baseline: a bare Qt Widgets program that shows one window of the sign-in
// window's size and stops, through the same probe, once it is on screen. With `--text` the
// window also shows a label and a line edit: what any window with text pays first (the font
// configuration read, the first text laid out), apart from the program's own work.

#include "app/shownprobe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Janela"));
    window.setFixedSize(392, 173);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Usuário:"), &window));
        layout->addWidget(new QLineEdit(QStringLiteral("ADMIN"), &window));
    }
    kav::quitOnceShown(&window);
    window.show();
    return QApplication::exec();
}
