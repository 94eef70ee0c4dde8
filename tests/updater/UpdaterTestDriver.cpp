// The real updater program with a test user at it, for the end-to-end update test: it presses
// "download" once the window is up, answers every message box with OK, and leaves with the exit
// button if the window is still open afterwards. What it was told goes, one line per box, to the
// file named by QUORVIA_TEST_UPDATER_LOG, followed by an "ended" line.
// It is built with a test key (see tests/CMakeLists.txt); everything else is the updater's own.
#include "updater/FileDownloader.h"
#include "updater/Progress.h"
#include "updater/SmallFileFetch.h"
#include "updater/UpdaterApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

void log(const QString& line)
{
    QFile file(qEnvironmentVariable("QUORVIA_TEST_UPDATER_LOG"));
    if (file.open(QIODevice::Append)) {
        QString flat = line;
        file.write(flat.replace(QLatin1Char('\r'), QLatin1Char(' '))
                       .replace(QLatin1Char('\n'), QLatin1Char(' '))
                       .toUtf8() +
                   '\n');
    }
}

void click(QWidget& window, const char* name)
{
    if (auto* button = window.findChild<QPushButton*>(QLatin1String(name)))
        button->click();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            log(QStringLiteral("box\t") + box->windowTitle() + QLatin1Char('\t') + box->text());
            box->accept();
        }
    });
    answerer.start(20);
    const int timeoutMs = qEnvironmentVariableIntValue("QUORVIA_TEST_TRANSFER_TIMEOUT");
    const int code = quorvia::updater::runUpdater(app, [timeoutMs](quorvia::updater::Progress& window) {
        if (timeoutMs > 0) {
            window.downloader()->setTransferTimeout(timeoutMs);
            window.releaseFetch()->setTimeout(timeoutMs);
        }
        click(window, "cmdUpdate");
        if (window.isVisible())
            click(window, "Command1");
    });
    log(QStringLiteral("ended\t%1").arg(code));
    return code;
}
