#include "UpdaterApp.h"

#include "Progress.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace quorvia::updater {

bool installPersianQtTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

int runUpdater(QApplication& app, const std::function<void(Progress&)>& shown)
{
    QApplication::setApplicationName(QStringLiteral("Quorviaupdate"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installPersianQtTranslation(app);
    Progress window;
    // Queued, so that the window has finished closing (and any download has unwound) first.
    QObject::connect(&window, &Progress::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    if (shown)
        QTimer::singleShot(0, &window, [&window, shown] { shown(window); });
    return app.exec();
}

} // namespace quorvia::updater
