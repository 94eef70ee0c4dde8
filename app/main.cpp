#include "kit/FontChoice.h"
#include "kit/FontPreload.h"
#include "kit/Fonts.h"
#include "main/CommandLine.h"
#include "main/Frm1.h"
#include "main/SharedDataFolder.h"
#include "main/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // --help and --version print before anything is started or read.
    if (const auto printed = quorvia::CommandLine::handle(argc, argv))
        return *printed;
    quorvia::FontPreload fonts; // its worker is made first and waits for start()
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvia"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    quorvia::SharedDataFolder::apply(); // before anything is written there
    quorvia::installFontSubstitutions();
    quorvia::FontChoice::load();
    const auto fontsRead = fonts.start(); // read while the databases open and the window is built

    // Qt's own dialog buttons (OK, Cancel, Yes, No) in Persian.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // One copy per folder first; only then are the databases opened (or created).
    if (!quorvia::Startup::prepare())
        return 1;

    // The exit window decides when the program ends (it stays out of the task bar, so it does
    // not count as a last window); a main window it brings back is a new one.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* window = new quorvia::Frm1;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->refusedAsSecondInstance()) {
        delete window;
        return 0;
    }
    window->show();
    return app.exec();
}
