#include "core/SubjectExport.h"

#include "core/CsvSheetWriter.h"
#include "core/ReadstatSheetWriter.h"
#include "core/SheetWriterThread.h"
#include "core/SubjectRowSource.h"
#include "core/XlsxSheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// The file the export replaces: the destination itself when it is a regular file or a new name;
// for a link, the regular file it leads to (the link stays). Anything else (a folder, a device, a
// pipe, a link to nothing or to one of those) gives nothing.
std::optional<QString> fileToReplace(const QString& destination)
{
    constexpr int MaxLinks = 40; // as the system's own limit on links in a path
    QString path = QFileInfo(destination).absoluteFilePath();
    for (int links = 0; links <= MaxLinks; ++links) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return links == 0 && errno == ENOENT ? std::optional(path) : std::nullopt;
        if (S_ISREG(st.st_mode))
            return path;
        if (!S_ISLNK(st.st_mode))
            return std::nullopt;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), std::size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return std::nullopt;
        target.truncate(length);
        path = QDir::cleanPath(QFileInfo(path).dir().absoluteFilePath(QFile::decodeName(target)));
    }
    return std::nullopt;
}

// A new file beside `target` under a unique name, made as any new file of the user is made (the
// umask decides its permissions, as for a file a spreadsheet program saves); empty on failure,
// with errno set.
QString createPartFile(const QString& target)
{
    const QFileInfo info(target);
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString unique;
        for (int i = 0; i < 6; ++i)
            unique += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        const QString path = info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName(), unique));
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Below this much room the disk counts as full when a write failed.
constexpr qint64 FullDiskRoom = 64 * 1024;

bool diskFull(const QString& folder)
{
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
           qint64(fs.f_bavail) * qint64(fs.f_frsize) < FullDiskRoom;
}

} // namespace

SubjectExport::Format SubjectExport::formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& [name, format] :
         {std::pair{"csv", Format::Csv}, {"sav", Format::Sav}, {"dta", Format::Dta}})
        if (suffix.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return format;
    return Format::Xlsx;
}

SubjectExport::SubjectExport(const SubjectSelection& selection, ExportColumns columns,
                             const ExportHeadingTexts& headings)
    : m_selection(selection), m_columns(columns), m_headings(headings)
{
}

SubjectExport::Result SubjectExport::fail(const QString& why, Problem problem)
{
    m_error = why;
    m_problem = problem;
    return Result::Failed;
}

std::unique_ptr<SheetWriter> SubjectExport::statisticsWriter(Format format, SubjectRowSource& source,
                                                             qint64 rows)
{
    // Both formats fix each text variable's width before the first row.
    std::vector<qint64> textBytes;
    if (m_columns & ExportColumn::Identity) {
        textBytes = source.identityTextBytes();
        if (textBytes.empty())
            return nullptr;
    }
    return std::make_unique<ReadstatSheetWriter>(
        format == Format::Sav ? ReadstatSheetWriter::Format::Sav : ReadstatSheetWriter::Format::Dta,
        StatisticsDictionary(m_columns, exportHeadings(m_columns, m_headings), m_statisticsTexts, textBytes),
        rows);
}

SubjectExport::Result SubjectExport::write(const QString& destination, const Progress& progress)
{
    m_error.clear();
    m_problem = Problem::None;
    m_cutCodes.clear();
    m_rows = 0;
    SubjectRowSource source(m_selection, m_columns);
    const qint64 total = source.count();
    if (total < 0)
        return fail(source.lastError(), Problem::Other);
    if (total == 0)
        return Result::NoSubject;

    const std::optional<QString> file = fileToReplace(destination);
    if (!file)
        return fail(QStringLiteral("the destination is not a regular file"), Problem::NotAFile);
    const QString folder = QFileInfo(*file).absolutePath();
    // A unique name beside the file, removed again unless it becomes the file.
    const QString part = createPartFile(*file);
    if (part.isEmpty())
        return fail(systemError(), errno == ENOSPC || errno == EDQUOT ? Problem::DiskFull : Problem::Other);
    bool placed = false;
    const auto removePart = qScopeGuard([&] {
        if (!placed)
            QFile::remove(part);
    });
    // Whatever failed, a disk without room is what the user must hear of.
    const auto failed = [&](const QString& why, bool outOfSpace) {
        return fail(why, outOfSpace || diskFull(folder) ? Problem::DiskFull : Problem::Other);
    };

    std::unique_ptr<SheetWriter> writer;
    XlsxSheetWriter* xlsx = nullptr;
    const Format format = formatOf(destination);
    if (format == Format::Sav || format == Format::Dta) {
        writer = statisticsWriter(format, source, total);
        if (!writer)
            return fail(source.lastError(), Problem::Other);
    } else if (format == Format::Csv) {
        writer = std::make_unique<CsvSheetWriter>();
    } else {
        auto book = std::make_unique<XlsxSheetWriter>();
        xlsx = book.get();
        writer = std::move(book);
    }
    if (!writer->begin(part, exportHeadings(m_columns, m_headings)))
        return failed(writer->errorString(), writer->outOfSpace());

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
        return readFailed ? fail(source.lastError(), Problem::Other)
                          : failed(writer->errorString(), writer->outOfSpace());
    if (!ask())
        return Result::Cancelled;
    QString error;
    if (!putInPlace(part, *file, &error))
        return failed(error, errno == ENOSPC || errno == EDQUOT);
    placed = true; // it is the file now
    if (xlsx)
        m_cutCodes = xlsx->cutRows();
    return Result::Written;
}

} // namespace quorvia
