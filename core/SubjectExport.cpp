#include "SubjectExport.h"

#include "CsvSheetWriter.h"
#include "SheetWriterThread.h"
#include "SubjectRowSource.h"
#include "XlsxSheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace quorvia {

namespace {

// The progress callback runs this often; often enough for a smooth bar and a quick cancel.
constexpr qint64 RowsPerProgress = 64;
// and at least this often while waiting for the writer.
constexpr std::chrono::milliseconds Tick(20);

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Puts a complete file in place of the destination: it must be on the disk (synced) before the
// rename, and the rename itself is made durable by syncing the folder.
bool putInPlace(const QString& written, const QString& destination, QString* error)
{
    const QByteArray from = QFile::encodeName(written);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        *error = systemError();
    ::close(fd);
    if (!synced)
        return false;
    if (QFileInfo(written).size() <= 0) {
        *error = QStringLiteral("the written file is empty");
        return false;
    }
    if (std::rename(from.constData(), QFile::encodeName(destination).constData()) != 0) {
        *error = systemError();
        return false;
    }
    const int folder = ::open(QFile::encodeName(QFileInfo(destination).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

SubjectExport::Format SubjectExport::formatOf(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? Format::Csv
                                                                                            : Format::Xlsx;
}

SubjectExport::SubjectExport(const SubjectSelection& selection, ExportColumns columns)
    : m_selection(selection), m_columns(columns)
{
}

SubjectExport::Result SubjectExport::fail(const QString& why)
{
    m_error = why;
    return Result::Failed;
}

SubjectExport::Result SubjectExport::write(const QString& destination, const Progress& progress)
{
    m_error.clear();
    m_rows = 0;
    SubjectRowSource source(m_selection, m_columns);
    const qint64 total = source.count();
    if (total < 0)
        return fail(source.lastError());
    if (total == 0)
        return Result::NoSubject;

    // A unique name beside the destination, removed again unless it becomes the destination.
    const QFileInfo target(destination);
    QTemporaryFile temp(
        QDir(target.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!temp.open())
        return fail(temp.errorString());
    temp.close();

    std::unique_ptr<SheetWriter> writer;
    if (formatOf(destination) == Format::Csv)
        writer = std::make_unique<CsvSheetWriter>();
    else
        writer = std::make_unique<XlsxSheetWriter>();
    if (!writer->begin(temp.fileName(), exportHeadings(m_columns)))
        return fail(writer->errorString());

    // The rows are read here and written on a second thread; the progress counts the rows
    // handed over, which are at most a few blocks ahead of the file.
    SheetWriterThread thread(*writer);
    bool cancelled = false;
    // Once cancelled, the callback is still called while the writer stops, so that the window
    // keeps answering; what it returns then no longer matters.
    const auto ask = [&] {
        if (progress && !progress(m_rows, total) && !cancelled) {
            cancelled = true;
            thread.cancel();
        }
        return !cancelled;
    };
    const auto handOver = [&](SheetWriterThread::Block& block) {
        while (!thread.offer(block, Tick))
            if (thread.waitEnded(std::chrono::milliseconds(0)) || !ask())
                return false;
        return true;
    };
    SheetWriterThread::Block block = thread.takeBlock();
    bool read = true;
    while (read && !cancelled) {
        if (block.full()) {
            if (!handOver(block))
                break;
            block = thread.takeBlock();
        }
        read = source.next(block.rows[block.used]);
        if (read) {
            ++block.used;
            ++m_rows;
            if (m_rows % RowsPerProgress == 0)
                ask();
        }
    }
    const bool readFailed = !read && !source.lastError().isEmpty();
    if (!read && !readFailed && !cancelled && (block.used == 0 || handOver(block)))
        thread.close();
    else
        thread.cancel();
    // The writer completes the file after the last row; the window stays answerable meanwhile.
    while (!thread.waitEnded(Tick))
        ask();
    if (cancelled)
        return Result::Cancelled;
    if (!thread.completed())
        return fail(readFailed ? source.lastError() : writer->errorString());
    if (!ask())
        return Result::Cancelled;
    QString error;
    if (!putInPlace(temp.fileName(), destination, &error))
        return fail(error);
    temp.setAutoRemove(false); // it is the destination now
    return Result::Written;
}

} // namespace quorvia
