#include "FileDownloader.h"

#include "UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUrl>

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

void FileDownloader::reportWriteFailure(int code, const QString& description)
{
    report(CannotWrite + QStringLiteral("\r\r") + ErrorSpace + QString::number(code) + ColonSpace +
           description);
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
    m_hash.reset();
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
    m_reply = m_net->get(request);
    m_reply->setReadBufferSize(64 * ChunkSize); // hold little of the body in memory

    waitUntil([this] {
        return m_reply->isFinished() ||
               m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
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
    m_rawHeaders = buildRawHeaders();
    m_headers = m_reply->rawHeaderPairs();
    if (m_rawHeaders.isEmpty()) {
        const auto error = m_reply->error();
        // A certificate that is not trusted is a refusal like any other, named as such.
        if (error == QNetworkReply::ProtocolUnknownError ||
            error == QNetworkReply::ProtocolInvalidOperationError ||
            error == QNetworkReply::SslHandshakeFailedError)
            report(ErrorColon + m_reply->errorString() + Occurred);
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
        report(FileNotFoundStart + QLatin1Char('"') + m_url + QLatin1Char('"') + FileNotFoundEnd);
        return false;
    }
    if (status != "200" && status != "206") {
        const qsizetype cr = m_rawHeaders.indexOf('\r');
        const QString line = cr < 0 ? NoLine : QString::fromLatin1(m_rawHeaders.left(cr + 1));
        report(ServerResponse + QStringLiteral("\r\r") + line);
        return false;
    }

    m_expected = leadingNumber(header("Content-Length"));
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
        reportWriteFailure(QFileDevice::OpenError, QStringLiteral("Cannot create folder %1").arg(folder));
        return;
    }
    if (m_destination.endsWith(QLatin1Char('/')) || target.isDir()) {
        reportWriteFailure(QFileDevice::OpenError, QStringLiteral("%1 is a folder").arg(m_destination));
        return;
    }
    m_file = std::make_unique<QSaveFile>(m_destination);
    if (!m_file->open(QIODevice::WriteOnly)) {
        reportWriteFailure(m_file->error(), m_file->errorString());
        return;
    }

    do {
        waitUntil([this] { return m_reply->bytesAvailable() > 0 || m_reply->isFinished(); });
        m_chunk = m_reply->read(ChunkSize);
        if (m_file->write(m_chunk) != m_chunk.size()) {
            reportWriteFailure(m_file->error(), m_file->errorString());
            return;
        }
        if (m_cancel)
            break; // written but not counted: the download cannot reach its length now
        m_received += m_chunk.size();
        m_hash.addData(m_chunk);
        emit DownloadProgress(QString::number(percent(m_received, m_expected)));
        QCoreApplication::processEvents();
    } while (!m_chunk.isEmpty());
}

bool FileDownloader::finish()
{
    bool complete = false;
    if (m_received == m_expected) {
        if (!m_cancel && m_file && !m_file->commit())
            reportWriteFailure(m_file->error(), m_file->errorString());
        if (!m_cancel) {
            emit DowloadComplete();
            complete = true;
        }
    } else {
        if (!m_file && !QFileInfo::exists(m_destination))
            m_cancel = true;
        else if (!m_cancel)
            report(ConnectionReset);
        m_file.reset(); // an uncommitted save file leaves nothing behind
        if (QFileInfo(m_destination).isFile())
            QFile::remove(m_destination);
    }
    m_file.reset();
    m_chunk.clear();
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
    }
    return complete;
}

} // namespace quorvia::updater
