#include "Progress.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quorvia::updater::Progress window;
    // Queued, so that the window has finished closing (and any download has unwound) first.
    QObject::connect(&window, &quorvia::updater::Progress::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app.exec();
}
