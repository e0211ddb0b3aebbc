/*
 * Starts the program. It parses the command line and prints usage or an error. With --setup it
 * runs the setup without widgets, and otherwise it opens the styled interactive application.
 */
#include "app/appstyle.h"
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStringList arguments;
    // Arguments are decoded with the local 8-bit encoding, and the program name stays at index 0.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kav::StartOptions options = kav::parseStartOptions(arguments);
    if (!options.error.isEmpty() || options.help) {
        QTextStream(options.help ? stdout : stderr)
            << (options.help ? QString() : "kavelor: " + options.error + "\n")
            << "uso: kavelor [--setup | --demo] [--scale N]\n"
               "  --setup  cria ou atualiza o banco de dados e o primeiro administrador\n"
               "  --demo   o mesmo, e carrega os dados de demonstração\n"
               "  --scale N  o mesmo, e completa N x 10.000 clientes e N x 5.000 produtos\n";
        // Exit code 0 after help and 2 after a bad option, so scripts can tell them apart.
        return options.help ? 0 : 2;
    }
    if (options.setup) {
        // Setup needs no widgets, so only a core application is created and no window system is
        // required.
        QCoreApplication app(argc, argv);
        return kav::runSetup(options);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavelor"));
    kav::useAppStyle();
    return kav::runInteractive();
}
