#include "exchange/ExchangeFileReading.h"

#include "exchange/ExchangeTexts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace quorvia {

namespace {

// The window answers at least this often while the file is read.
constexpr int AnswerEveryMs = 20;

} // namespace

std::optional<ExchangeFile> ExchangeFileReading::read(QWidget* parent, const QString& path)
{
    std::atomic_bool stop = false;
    ExchangeFile file;
    const std::unique_ptr<QThread> reader(QThread::create([&] { file = ExchangeFile::read(path, &stop); }));
    reader->start();

    // A short reading shows nothing; until the progress window shows, clicks and keys wait, so
    // that nothing else starts in the window meanwhile.
    const QDeadlineTimer showAt(ShowAfterMs);
    while (!reader->wait(QDeadlineTimer(AnswerEveryMs)) && !showAt.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (!reader->isFinished()) {
        QProgressDialog progress(exchange::ReadingFile, exchange::CancelReading, 0, 0, parent);
        progress.setObjectName(QStringLiteral("ProgressRead"));
        progress.setWindowTitle(exchange::FileTitle);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setAutoReset(false);
        progress.setMinimumDuration(0);
        // Cancel hides the window; the reading then ends within milliseconds.
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] { stop = true; });
        progress.show();
        while (!reader->wait(QDeadlineTimer(AnswerEveryMs)))
            QCoreApplication::processEvents(stop ? QEventLoop::ExcludeUserInputEvents
                                                 : QEventLoop::AllEvents);
    }
    if (stop)
        return std::nullopt;
    return file;
}

} // namespace quorvia
