#include "updater/UpdaterApp.h"

#include "updater/Progress.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterTexts.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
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

    // One updater at a time: a second one would download beside the first and race it to the
    // setup. The lock is held until the program ends; one left by an updater that died is taken
    // over (its process is gone), however old.
    const QString folder = QCoreApplication::applicationDirPath();
    QLockFile lock(QDir(folder).filePath(updaterLockName()));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        const QString text = lock.error() == QLockFile::LockFailedError
                                 ? AlreadyRunning
                                 : FolderNotWritable + QLatin1Char('\n') + QDir::toNativeSeparators(folder);
        QMessageBox box(QMessageBox::Critical, ErrorTitle, text, QMessageBox::Ok);
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
        return 1;
    }

    Progress window;
    // Queued, so that the window has finished closing (and any download has unwound) first.
    QObject::connect(&window, &Progress::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    if (shown)
        QTimer::singleShot(0, &window, [&window, shown] { shown(window); });
    return app.exec();
}

} // namespace quorvia::updater
