#include "updater/FileDownloader.h"

#include "updater/SameOriginRedirects.h"
#include "updater/UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace quorvia::updater {

namespace {

// The leading decimal digits of a header value; 0 when it starts with none.
qint64 leadingNumber(const QByteArray& value)
{
    qint64 n = 0;
    for (char c : value.trimmed()) {
        if (c < '0' || c > '9' || n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// received / expected × 100 as a whole number, a half going to the even neighbour; exact in integers.
qint64 percent(qint64 received, qint64 expected)
{
    const qint64 scaled = received * 100;
    qint64 q = scaled / expected;
    const qint64 r2 = 2 * (scaled % expected);
    if (r2 > expected || (r2 == expected && q % 2 != 0))
        ++q;
    return q;
}

qint64 storageFreeBytes(const QString& folder)
{
    // The folder itself may not exist yet (it is created when writing); its parent tells the disk.
    QFileInfo info(folder);
    QString probe = info.absoluteFilePath();
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString up = QFileInfo(probe).absolutePath();
        if (up == probe)
            break;
        probe = up;
    }
    QStorageInfo storage(probe);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// A status that Qt follows (or asks about) when the reply names a new address: the reply is not
// the final one yet.
bool isFollowedRedirect(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
    return redirect && reply->hasRawHeader("Location");
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent), m_net(new QNetworkAccessManager(this)), m_freeSpace(storageFreeBytes)
{
}

FileDownloader::~FileDownloader()
{
    if (m_reply)
        m_reply->abort();
}

std::unique_ptr<QTemporaryFile> FileDownloader::takeDownload()
{
    if (!m_handingOver)
        return nullptr;
    m_handingOver = false;
    return std::move(m_file);
}

void FileDownloader::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    m_freeSpace = probe ? std::move(probe) : FreeSpaceProbe(storageFreeBytes);
}

QByteArray FileDownloader::header(const QByteArray& name) const
{
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void FileDownloader::Cancel()
{
    m_cancel = true;
    wake();
}

void FileDownloader::wake()
{
    m_woken = true;
    if (m_wait)
        m_wait->quit();
}

// Runs the event loop until `done` holds or the download is cancelled. A loop that ends without
// being woken means the application is quitting, which counts as a cancel.
void FileDownloader::waitUntil(const std::function<bool()>& done)
{
    while (!m_cancel && !done()) {
        QEventLoop loop;
        m_wait = &loop;
        m_woken = false;
        const auto connections = {
            connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::wake),
            connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::wake),
            connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::wake),
        };
        loop.exec();
        for (const auto& c : connections)
            disconnect(c);
        m_wait = nullptr;
        if (!m_woken)
            m_cancel = true;
    }
}

void FileDownloader::report(const QString& text)
{
    emit DownloadErrors(text);
    m_cancel = true;
}

void FileDownloader::reportWriteFailure(const QString& description)
{
    report(CannotWrite + QLatin1Char('\n') + description);
}

bool FileDownloader::DownloadFile(const QString& strURL, const QString& strDestination,
                                  const QString& UserName, const QString& Password)
{
    if (m_busy)
        return false; // one download per instance at a time
    m_busy = true;
    m_cancel = false;
    m_received = 0;
    m_expected = 0;
    m_refusedRedirect.clear();
    m_rawHeaders.clear();
    m_headers.clear();
    m_url = strURL;
    m_destination = strDestination;
    if (m_reply)
        m_reply->deleteLater();

    emit DownloadEvents(GettingInfo);
    QCoreApplication::processEvents();

    QUrl url(strURL);
    if (!UserName.isEmpty())
        url.setUserName(UserName);
    if (!Password.isEmpty())
        url.setPassword(Password);
    QNetworkRequest request(url);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(m_received) + "-");
    // The body is written as it comes; a compressed body would not match Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_transferTimeoutMs);
    SameOriginRedirects::prepare(request);
    m_reply = m_net->get(request);
    m_reply->setReadBufferSize(64 * ChunkSize); // hold little of the body in memory
    SameOriginRedirects::watch(m_reply, [this](const QUrl& target) { m_refusedRedirect = target; });

    waitUntil([this] {
        return m_reply->isFinished() ||
               (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                !isFollowedRedirect(m_reply));
    });
    if (!m_cancel && checkStatus())
        writeBody();
    const bool complete = finish();
    m_busy = false;
    return complete;
}

QByteArray FileDownloader::buildRawHeaders() const
{
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return {};
    QByteArray block = "HTTP/1.1 " + QByteArray::number(code.toInt()) + ' ' +
                       m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
    for (const auto& [name, value] : m_reply->rawHeaderPairs())
        block += name + ": " + value + "\r\n";
    return block + "\r\n";
}

// Steps from the reply's status to the writing phase; false when the download cannot go on.
bool FileDownloader::checkStatus()
{
    if (m_refusedRedirect.isValid()) {
        report(RedirectRefused + QLatin1Char('\n') + m_refusedRedirect.toString());
        return false;
    }
    m_rawHeaders = buildRawHeaders();
    m_headers = m_reply->rawHeaderPairs();
    if (m_rawHeaders.isEmpty() || isFollowedRedirect(m_reply)) {
        const auto error = m_reply->error();
        // A certificate that is not trusted is a refusal like any other, named as such; so is
        // a chain of redirects that does not end.
        if (error == QNetworkReply::ProtocolUnknownError ||
            error == QNetworkReply::ProtocolInvalidOperationError ||
            error == QNetworkReply::SslHandshakeFailedError ||
            error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
            report(DownloadError + QLatin1Char('\n') + m_reply->errorString());
        else
            report(NoConnection);
        return false;
    }
    // The status line is always written in the HTTP/1.x form, so the code sits at 10 … 12.
    const QByteArray status = m_rawHeaders.mid(9, 3);
    if (status == "204") {
        report(NothingToDownload);
        return false;
    }
    if (status == "401") {
        report(AuthorizationFailed);
        return false;
    }
    if (status == "404") {
        report(FileNotFound + QLatin1Char('\n') + m_url);
        return false;
    }
    if (status != "200" && status != "206") {
        const qsizetype cr = m_rawHeaders.indexOf('\r');
        const QString line = cr < 0 ? NoLine : QString::fromLatin1(m_rawHeaders.left(cr));
        report(ServerResponse + QLatin1Char('\n') + line);
        return false;
    }

    const QByteArray announced = header("Content-Length");
    m_expected = leadingNumber(announced);
    if (announced.isEmpty() && m_required > 0)
        m_expected = m_required; // a chunked body: it must come to the required length
    if (m_expected == 0) {
        // Without a length the download could never be told complete from cut short.
        report(NothingToDownload);
        return false;
    }

    if (m_required > 0 && m_expected != m_required) {
        report(LengthMismatch);
        return false;
    }

    const QString folder = QFileInfo(m_destination).path();
    const qint64 free = m_freeSpace(folder);
    if (free >= 0 && free < m_expected) {
        report(NoSpace);
        return false;
    }
    QCoreApplication::processEvents();
    return !m_cancel;
}

void FileDownloader::writeBody()
{
    const QFileInfo target(m_destination);
    const QString folder = target.path();
    if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
        reportWriteFailure(QDir::toNativeSeparators(folder));
        return;
    }
    if (m_destination.endsWith(QLatin1Char('/')) || target.isDir()) {
        reportWriteFailure(QDir::toNativeSeparators(m_destination)); // a folder, not a file
        return;
    }
    // A fresh name of its own, never one that is there already; hidden, so that nobody takes a
    // partial download for the file.
    m_file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.") + target.fileName() +
                                              QStringLiteral(".XXXXXX"));
    if (!m_file->open()) {
        reportWriteFailure(m_file->errorString());
        m_file.reset();
        return;
    }

    do {
        waitUntil([this] { return m_reply->bytesAvailable() > 0 || m_reply->isFinished(); });
        // One byte more than may come at most is enough to tell a body that runs long.
        m_chunk = m_reply->read(qMin<qint64>(ChunkSize, m_expected - m_received + 1));
        if (m_received + m_chunk.size() > m_expected) {
            // Whatever else the server would send is never read: the connection is dropped.
            m_reply->abort();
            report(m_required > 0 ? LengthMismatch : BodyTooLong);
            return;
        }
        if (m_file->write(m_chunk) != m_chunk.size()) {
            reportWriteFailure(m_file->errorString());
            return;
        }
        if (m_cancel)
            break; // written but not counted: the download cannot reach its length now
        m_received += m_chunk.size();
        emit DownloadProgress(QString::number(percent(m_received, m_expected)));
        QCoreApplication::processEvents();
    } while (!m_chunk.isEmpty());
    if (!m_cancel && !m_file->flush())
        reportWriteFailure(m_file->errorString());
}

// Puts the complete download in the destination's place in one step.
bool FileDownloader::moveToDestination()
{
    if (std::rename(QFile::encodeName(m_file->fileName()).constData(),
                    QFile::encodeName(m_destination).constData()) != 0) {
        reportWriteFailure(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_file->setAutoRemove(false);
    return true;
}

bool FileDownloader::finish()
{
    bool complete = false;
    if (m_received == m_expected) {
        if (!m_cancel && m_file && !m_handOver)
            moveToDestination();
        if (!m_cancel) {
            m_handingOver = m_handOver && m_file;
            emit DowloadComplete();
            m_handingOver = false;
            complete = true;
        }
    } else {
        if (!m_file)
            m_cancel = true; // nothing was written: the reason has been told, or it was cancelled
        else if (!m_cancel)
            report(ConnectionReset);
    }
    m_file.reset(); // a temporary file nobody took is removed, and only that
    m_chunk.clear();
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
    }
    return complete;
}

} // namespace quorvia::updater
