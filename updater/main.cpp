#include "UpdaterApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return quorvia::updater::runUpdater(app);
}
