/*
 * Runs the updater's FileDownloader against a server on the loopback address and checks what is
 * left afterwards: the texts told, the progress figures, the completion signal and the files in
 * the folder. A case scripts the server's exact bytes, attaches a Recorder to the downloader's
 * signals and calls DownloadFile(), which comes back when the transfer has ended, so the checks
 * simply follow the call. Where an existing setup must survive, an older file is written first and
 * compared at the end. The https case brings a TLS server of its own instead of LocalHttpServer.
 */
#include "LocalHttpServer.h"
#include "updater/FileDownloader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

using quorvia::test::LocalHttpServer;
using quorvia::updater::FileDownloader;

namespace {

// The texts as the user reads them, written out here so that a changed letter fails. Every one
// is Persian; a raw detail (an address, a status line, the system's error) has a line of its own.
const QString AuthorizationFailed = QStringLiteral(u"سرور اجازه دانلود اين فايل را نداد");
// Expected when a body runs past the length the server announced. With a required length set, the
// same overrun is told as LengthMismatch; overLongBodyIsCut() has rows for both.
const QString BodyTooLong = QStringLiteral(u"سرور بيش از اندازه اعلام شده فرستاد؛ دانلود متوقف شد");
// The texts that end in a colon are followed by a line break and a raw detail, so the tests
// compare them with '\n' and the detail added, or check just the start when the detail is the
// system's wording.
const QString CannotWrite = QStringLiteral(u"نوشتن فايل روي ديسک ممکن نشد:");
// Covers two endings: a connection closed before the announced length, and a chunked body that
// ends properly but is shorter than the required length.
const QString ConnectionReset = QStringLiteral(u"ارتباط با سرور قطع شد و فايل کامل دريافت نشد");
const QString DownloadError = QStringLiteral(u"دانلود با خطا متوقف شد:");
const QString FileNotFound = QStringLiteral(u"اين فايل روي سرور پيدا نشد:");
// Comes through DownloadEvents and not as an error, so it is expected in a successful download
// too.
const QString GettingInfo = QStringLiteral(u"Getting file information");
const QString LengthMismatch =
    QStringLiteral(u"اندازه فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود");
const QString NoConnection = QStringLiteral(u"ارتباط با سرور برقرار نشد");
const QString NoSpace = QStringLiteral(u"فضاي خالي ديسک براي اين فايل کافي نيست");
const QString NothingToDownload = QStringLiteral(u"سرور فايلي براي دانلود نفرستاد");
const QString RedirectRefused = QStringLiteral(u"سرور دانلود را به نشاني ديگري فرستاد که پذيرفته نيست:");
const QString ServerResponse = QStringLiteral(u"سرور به جاي فايل اين پاسخ را داد:");

// Every event the downloader raises, in order.
struct Recorder {
    // The lambdas hold this recorder by pointer and the connections have no context object, so
    // they last as long as the downloader. Declare the recorder after the downloader and start no
    // download once it is gone.
    explicit Recorder(FileDownloader& d)
    {
        QObject::connect(&d, &FileDownloader::DownloadErrors, [this](const QString& e) {
            errors << e;
            order << QStringLiteral("error");
        });
        QObject::connect(&d, &FileDownloader::DownloadEvents, [this](const QString& e) { events << e; });
        QObject::connect(&d, &FileDownloader::DowloadComplete, [this] {
            ++completes;
            order << QStringLiteral("complete");
        });
        QObject::connect(&d, &FileDownloader::DownloadProgress, [this](const QString& p) { progress << p; });
    }
    QStringList errors;
    QStringList events;
    QStringList progress;
    // Holds errors and completions alone, in the order they came. An empty list therefore shows
    // that a download ended without telling either.
    QStringList order;
    int completes = 0;
};

// A pattern that shows lost or shifted bytes: it starts 3, 10, 17 and, as 251 is prime, runs
// through 251 different values before it repeats. A missing block goes unnoticed by content only
// if its size is a multiple of 251, and the length would still differ.
QByteArray body(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 7 + 3) % 251);
    return b;
}

// A chunked body: the given bytes as one chunk, then (when `end`) the last chunk.
QByteArray chunked(const QByteArray& bytes, bool end)
{
    // Chunk sizes are written in hexadecimal, so 3000 bytes are announced as bb8. Do not pass
    // empty bytes with end false: the size line would read 0, which is the mark of the last chunk.
    QByteArray out = QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    return end ? out + "0\r\n\r\n" : out;
}

// The marker text keeps a missing file apart from an empty one and makes a failed comparison
// readable.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY leaves this helper alone when the file cannot be opened: the test is marked as failed,
// but its function goes on after the call. The file is closed, and so flushed, on return.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFileDownloader : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row of a data-driven test as well, so no row sees the files or the recorded
    // requests of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listening());
    }
    void cleanup()
    {
        // Answers and hooks may hold references to locals of the test function that has just
        // returned, so no event may reach the server between that return and this line.
        m_server.reset();
        m_dir.reset();
    }

    void completeDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::newRow("200, several chunks") << 200 << 5000;
        QTest::newRow("206, several chunks") << 206 << 5000;
        // The body ends exactly where a chunk does, so the last read is a full one. The test
        // rounds the number of chunks up: this row needs at least two progress reports, the
        // one-byte row at least one.
        QTest::newRow("exactly two chunks") << 200 << 2 * FileDownloader::ChunkSize;
        QTest::newRow("one byte") << 200 << 1;
        QTest::newRow("large, progress rounds") << 200 << 200 * 1000 + 3;
    }
    void completeDownload()
    {
        QFETCH(int, status);
        QFETCH(int, size);
        const QByteArray content = body(size);
        m_server->set("/setup-Quorvia.exe",
                      {LocalHttpServer::reply(status, status == 200 ? "OK" : "Partial Content", content)});
        FileDownloader downloader;
        Recorder rec(downloader);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        // Client and server live in the same thread, so the server can answer only because
        // DownloadFile() lets events run while it waits. Anything connected to the downloader or
        // the server may be called inside this line.
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        QCOMPARE(rec.events, QStringList{GettingInfo});
        QCOMPARE(rec.errors, QStringList{});
        QCOMPARE(rec.completes, 1);
        QCOMPARE(readFile(destination), content);
        // The request asks for the range from byte 0 to the end, which is why a 206 has to be
        // taken just like a 200.
        QVERIFY(m_server->requests().value(0).contains("\r\nRange: bytes=0-\r\n"));
        // Whole numbers, never falling, ending at 100; one per chunk read.
        QVERIFY(rec.progress.size() >= (size + FileDownloader::ChunkSize - 1) / FileDownloader::ChunkSize);
        int last = 0;
        for (const QString& p : rec.progress) {
            bool ok = false;
            const int value = p.toInt(&ok);
            QVERIFY2(ok, qPrintable(p));
            // Equal neighbours are fine, as several chunks of a large body can fall within the
            // same percent.
            QVERIFY(value >= last && value <= 100);
            last = value;
        }
        QCOMPARE(rec.progress.last(), QStringLiteral("100"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"setup-Quorvia.exe"});
    }

    void refusedReplies_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // A data function runs before init(), when there is no server and so no port yet. The test
        // function puts the real address in place of this marker.
        const QString url = QStringLiteral("%URL%");
        QTest::newRow("404") << LocalHttpServer::reply(404, "Not Found", "gone") << FileNotFound + '\n' + url;
        QTest::newRow("204") << LocalHttpServer::reply(204, "No Content", "") << NothingToDownload;
        QTest::newRow("401") << LocalHttpServer::reply(401, "Unauthorized", "who?") << AuthorizationFailed;
        // A status without a text of its own is told by the raw status line, which lets the user
        // pass on what the server said.
        QTest::newRow("500") << LocalHttpServer::reply(500, "Internal Server Error", "oops")
                             << ServerResponse + QStringLiteral("\nHTTP/1.1 500 Internal Server Error");
        // No length: a complete body could not be told from one cut short.
        QTest::newRow("chunked, no length")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "5\r\nhello\r\n0\r\n\r\n")
            << NothingToDownload;
    }
    void refusedReplies()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        m_server->set("/setup-Quorvia.exe", {answer});
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        writeFile(destination, "older setup");
        FileDownloader downloader;
        Recorder rec(downloader);
        const QString url = m_server->url("/setup-Quorvia.exe");

        QVERIFY(!downloader.DownloadFile(url, destination));

        QCOMPARE(rec.errors, QStringList{QString(expected).replace(QStringLiteral("%URL%"), url)});
        QCOMPARE(rec.completes, 0);
        QCOMPARE(readFile(destination), QByteArray("older setup")); // a refused reply touches nothing
    }

    void unreachableServer()
    {
        // A port that was just free: nothing listens there any more.
        quint16 port = 0;
        {
            // Port 0 lets the system pick a free port. The probe closes at the end of this block,
            // and a connection to a closed loopback port is normally refused at once, so the test
            // need not sit out a timeout.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        FileDownloader downloader;
        Recorder rec(downloader);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        QVERIFY(!downloader.DownloadFile(QStringLiteral("http://127.0.0.1:%1/setup-Quorvia.exe").arg(port),
                                         destination));
        QCOMPARE(rec.errors, QStringList{NoConnection});
        QCOMPARE(rec.completes, 0);
        QVERIFY(!QFile::exists(destination));
    }

    // A download that fails removes only what it wrote itself: a file that was at the
    // destination before stays as it was.
    void truncatedBodyKeepsOlderFile_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("fresh folder") << false;
        QTest::newRow("older setup present") << true;
    }
    void truncatedBodyKeepsOlderFile()
    {
        QFETCH(bool, olderFile);
        // The header promises 5000 bytes, but 3000 arrive before the server closes. Progress can
        // thus get to about 60 percent, and a 100 in the list would mean that the cut body had
        // passed for a complete one.
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(3000), {}, 5000)});
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        if (olderFile)
            writeFile(destination, "older setup");
        FileDownloader downloader;
        Recorder rec(downloader);

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        QCOMPARE(rec.errors, QStringList{ConnectionReset});
        QCOMPARE(rec.completes, 0);
        QVERIFY(!rec.progress.contains(QStringLiteral("100")));
        // Neither the partial download nor a temporary file stays; the older setup does.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 olderFile ? QStringList{"setup-Quorvia.exe"} : QStringList{});
        if (olderFile)
            QCOMPARE(readFile(destination), QByteArray("older setup"));
    }

    void cancelDuringBody()
    {
        // The server sends part of a long body and then stalls with the connection open.
        QByteArray head = LocalHttpServer::reply(200, "OK", {}, {}, 100000);
        // The head announces 100000 bytes with an empty body of its own; 4000 bytes are added here
        // and nothing more follows. The false keeps the connection open, so the downloader gets no
        // end of the stream that could be mistaken for the effect of the cancel.
        m_server->set("/setup-Quorvia.exe", {head + body(4000), false});
        FileDownloader downloader;
        Recorder rec(downloader);
        // Cancel() is called from within the progress signal, while DownloadFile() is still on the
        // stack. It therefore has to leave the downloader in a state that the interrupted read
        // loop can return from.
        QObject::connect(&downloader, &FileDownloader::DownloadProgress, &downloader,
                         &FileDownloader::Cancel);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        QCOMPARE(rec.errors, QStringList{});
        QCOMPARE(rec.completes, 0);
        // Data may still be waiting when the first report cancels the download. A second report
        // would show that the loop read on after the cancel.
        QCOMPARE(rec.progress.size(), 1);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void cancelWhileWaitingForReply()
    {
        m_server->set("/setup-Quorvia.exe", {QByteArray(), false}); // never answers
        FileDownloader downloader;
        Recorder rec(downloader);
        // The hook runs once the request has arrived and before the server answers, so the cancel
        // falls exactly between request and reply. Without it the call would wait for a reply that
        // does not come.
        m_server->onRequest([&downloader](const QByteArray&) { downloader.Cancel(); });
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        // Shows that the request had really gone out; a download stopped before connecting would
        // satisfy the checks below too.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(rec.order, QStringList{}); // no error, no completion
        QCOMPARE(rec.progress, QStringList{});
        QVERIFY(!QFile::exists(destination));
    }

    void cancelBeforeDownloadHasNoEffect()
    {
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(1500))});
        FileDownloader downloader;
        // Nothing is running yet, so this must not be remembered: a cancel flag kept until the
        // next call would end the download below at once.
        downloader.Cancel();
        Recorder rec(downloader);
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), m_dir->filePath("a.exe")));
        QCOMPARE(rec.completes, 1);
        // The instance is reused: a second call starts again from the first byte.
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), m_dir->filePath("a.exe")));
        QCOMPARE(rec.completes, 2);
        QCOMPARE(m_server->requests().size(), 2);
        // The count of received bytes must start anew with each call. Left at 1500, it could make
        // the second request ask for a later part of the file.
        QVERIFY(m_server->requests().at(1).contains("\r\nRange: bytes=0-\r\n"));
    }

    void headers()
    {
        m_server->set("/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", "abc", "X-Release: 2.3 final\r\n")});
        FileDownloader downloader;
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), m_dir->filePath("s.exe")));

        // Header names are matched without regard to case, and the value comes back without its
        // line end. A header that is not there gives an empty array, as checked below.
        QCOMPARE(downloader.header("x-release"), QByteArray("2.3 final"));
        QCOMPARE(downloader.header("Content-Length"), QByteArray("3"));
        QCOMPARE(downloader.header("X-Missing"), QByteArray());
        const QByteArray raw = downloader.rawHeaders();
        QVERIFY2(raw.startsWith("HTTP/1.1 200 OK\r\n"), raw.constData());
        // "HTTP/1.1 " is nine characters long, so the three status digits start at index 9.
        QCOMPARE(raw.mid(9, 3), QByteArray("200"));
        QVERIFY(raw.contains("\r\nX-Release: 2.3 final\r\n"));
        // The blank line that closes the head belongs to the raw text, so the last header also
        // ends in CR LF and can be searched for like the others.
        QVERIFY(raw.endsWith("\r\n\r\n"));
        QCOMPARE(downloader.expectedLength(), 3);
        QCOMPARE(downloader.receivedLength(), 3);
    }

    void notEnoughSpaceKeepsOlderFile()
    {
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(5000))});
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        writeFile(destination, "older setup");
        FileDownloader downloader;
        QString probed;
        // Stands in for the real disk and reports one byte less than the 5000 the body needs, the
        // closest case that must still be refused.
        downloader.setFreeSpaceProbe([&probed](const QString& folder) {
            probed = folder;
            return qint64(4999);
        });
        Recorder rec(downloader);

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        // Compared as directories and not as text, so that a trailing separator or another
        // spelling of the same path does not matter.
        QCOMPARE(QDir(probed), QDir(m_dir->path()));
        QCOMPARE(rec.errors, QStringList{NoSpace});
        QCOMPARE(rec.completes, 0);
        QCOMPARE(readFile(destination), QByteArray("older setup"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup-Quorvia.exe"});
    }

    // A body that has no length of its own (chunked) is taken only when the length it must have
    // is known; the free-space check and the end of the body then go by that length.
    void bodyWithoutLength_data()
    {
        QTest::addColumn<int>("required");
        QTest::addColumn<int>("sent");
        QTest::addColumn<qint64>("freeSpace");
        QTest::addColumn<QString>("error"); // empty: complete
        // A free space of -1 leaves the downloader's own probe in place; the other values replace
        // it.
        QTest::newRow("the required length") << 5000 << 5000 << qint64(-1) << QString();
        // The chunked body ends with its proper last chunk, so HTTP sees nothing wrong. Only the
        // required length tells that one byte is missing.
        QTest::newRow("shorter than required") << 5000 << 4999 << qint64(-1) << ConnectionReset;
        QTest::newRow("one byte too little space") << 5000 << 5000 << qint64(4999) << NoSpace;
        // Together with the row above this fixes the limit: free space equal to the length is
        // enough, one byte less is not.
        QTest::newRow("just enough space") << 5000 << 5000 << qint64(5000) << QString();
    }
    void bodyWithoutLength()
    {
        QFETCH(int, required);
        QFETCH(int, sent);
        QFETCH(qint64, freeSpace);
        QFETCH(QString, error);
        const QByteArray content = body(sent);
        // The content goes out in two chunks, 3000 bytes and then the remaining 2000 (1999 in the
        // short row), so the end of one chunk cannot pass for the end of the body.
        m_server->set("/setup-Quorvia.exe",
                      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                       chunked(content.left(3000), false) + chunked(content.mid(3000), true)});
        FileDownloader downloader;
        downloader.setRequiredLength(required);
        if (freeSpace >= 0)
            downloader.setFreeSpaceProbe([freeSpace](const QString&) { return freeSpace; });
        Recorder rec(downloader);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        // An empty error text doubles as the expectation that the download succeeds.
        QCOMPARE(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination), error.isEmpty());

        if (error.isEmpty()) {
            QCOMPARE(rec.errors, QStringList{});
            QCOMPARE(readFile(destination), content);
        } else {
            QCOMPARE(rec.errors, QStringList{error});
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
    }

    // A server that goes on sending after the length is reached is cut off at the first byte
    // too many: nothing beyond the length is written, the download is removed, and the server is
    // not read on (it had sent little more than what the connection holds when it was dropped).
    void overLongBodyIsCut_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("required");
        QTest::addColumn<QString>("error");
        // In HTTP/1.1 chunked coding overrides Content-Length, which is how a reply can announce
        // 5000 bytes and still carry more. With a plain Content-Length the client's HTTP layer
        // would stop at 5000 by itself.
        QTest::newRow("announced length, chunked beyond it")
            << QByteArray("Content-Length: 5000\r\nTransfer-Encoding: chunked\r\n") << 0 << BodyTooLong;
        QTest::newRow("required length, chunked beyond it")
            << QByteArray("Transfer-Encoding: chunked\r\n") << 5000 << LengthMismatch;
        QTest::newRow("required and announced, chunked beyond")
            << QByteArray("Content-Length: 5000\r\nTransfer-Encoding: chunked\r\n") << 5000 << LengthMismatch;
    }
    void overLongBodyIsCut()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, required);
        QFETCH(QString, error);
        constexpr qint64 Endless = 256 * 1024 * 1024; // the server gives up here, never reached
        qint64 sent = 0;
        const QByteArray block(16 * 1024, 'x');
        LocalHttpServer::Answer answer{"HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n"};
        // Each call gives one 16 KiB chunk and no last chunk, so the body has no end of its own.
        // The captured references let the test read from sent how much the server was asked for,
        // although set() takes its own copy of the answer.
        answer.more = [&sent, &block, Endless]() -> QByteArray {
            if (sent >= Endless)
                return {};
            sent += block.size();
            return chunked(block, false);
        };
        m_server->set("/setup-Quorvia.exe", answer);
        FileDownloader downloader;
        downloader.setRequiredLength(required);
        Recorder rec(downloader);
        qint64 largest = 0; // the largest the download ever was on disk
        // Measured at each progress report, because the download is gone again once the call
        // returns. The folder is listed with hidden files since the temporary name is not known
        // here.
        connect(&downloader, &FileDownloader::DownloadProgress, this, [this, &largest] {
            for (const QFileInfo& file : QDir(m_dir->path()).entryInfoList(QDir::Files | QDir::Hidden))
                largest = qMax(largest, file.size());
        });

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"),
                                         m_dir->filePath("setup-Quorvia.exe")));

        QCOMPARE(rec.errors, QStringList{error});
        QCOMPARE(rec.completes, 0);
        QVERIFY(downloader.receivedLength() <= 5000);
        QVERIFY2(largest <= 5000, qPrintable(QString::number(largest)));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // Runs the event loop, in which the server would go on sending if the connection were
        // still open.
        QTest::qWait(200); // whatever the server still manages to send
        // Some of what was sent sits in the server's queue and the system's socket buffers without
        // ever being read, so the limit is a generous 32 MiB. That is 2048 blocks, an eighth of
        // the point where the server would stop by itself.
        QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    // Redirects are decided explicitly: followed only to the same scheme, host and port; any
    // other is refused before a request goes there, naming the address on a line of its own.
    void redirects_data()
    {
        QTest::addColumn<QString>("target"); // %1: this server's port, %2: another server's port
        QTest::addColumn<bool>("followed");
        QTest::newRow("same server, other path") << "http://127.0.0.1:%1/files/setup-Quorvia.exe" << true;
        QTest::newRow("same server, relative") << "/files/setup-Quorvia.exe" << true;
        QTest::newRow("other port") << "http://127.0.0.1:%2/files/setup-Quorvia.exe" << false;
        QTest::newRow("other host") << "http://localhost:%2/files/setup-Quorvia.exe" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:%1/files/setup-Quorvia.exe" << false;
    }
    void redirects()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        LocalHttpServer other;
        QVERIFY(other.listening());
        // The address with an empty path ends in the port, so the part after the last colon is the
        // port number.
        const QString port = m_server->url({}).section(':', -1);
        // arg() would fill the lowest marker present, so in a row that has just %2 it would insert
        // this server's port there. Replacing each marker by name avoids that.
        const QString location =
            QString(target).replace("%1", port).replace("%2", other.url({}).section(':', -1));
        const QByteArray content = body(3000);
        m_server->set(
            "/setup-Quorvia.exe",
            {LocalHttpServer::reply(302, "Found", "moved", "Location: " + location.toUtf8() + "\r\n")});
        m_server->set("/files/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", content)});
        // The other server could deliver the file. If it records no request, the redirect was
        // refused beforehand and did not merely fail on arrival.
        other.set("/files/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", content)});
        FileDownloader downloader;
        Recorder rec(downloader);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        QCOMPARE(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination), followed);

        QCOMPARE(other.requests(), QList<QByteArray>{});
        if (followed) {
            QCOMPARE(rec.errors, QStringList{});
            QCOMPARE(readFile(destination), content);
            QCOMPARE(m_server->requests().size(), 2);
            // The space after the path makes sure that the path ends there.
            QVERIFY(m_server->requests().at(1).startsWith("GET /files/setup-Quorvia.exe "));
        } else {
            // The message names the full address. Resolving leaves an absolute target as it is and
            // would complete a relative one.
            const QString absolute =
                QUrl(m_server->url("/setup-Quorvia.exe")).resolved(QUrl(location)).toString();
            QCOMPARE(rec.errors, QStringList{RedirectRefused + '\n' + absolute});
            QCOMPARE(m_server->requests().size(), 1);
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
    }

    void unwritableDestination()
    {
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(100))});
        FileDownloader downloader;
        Recorder rec(downloader);
        // An empty file name leaves only the folder, which cannot be written as a file.
        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), m_dir->path() + '/'));
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors.first().startsWith(CannotWrite + '\n'), qPrintable(rec.errors.first()));
        QCOMPARE(rec.completes, 0);
        // Cleaning up after the failure must not take the folder itself for the download and
        // remove it.
        QVERIFY(QFileInfo(m_dir->path()).isDir());
    }

    void missingFolderIsCreated()
    {
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(10))});
        FileDownloader downloader;
        // The folder "new" does not exist in the fresh temporary folder, so the downloader has to
        // make it before it can write.
        const QString destination = m_dir->filePath("new/setup-Quorvia.exe");
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));
        QCOMPARE(readFile(destination), body(10));
    }

    // A server that redirects to itself for ever is given up on after a few rounds (Qt then ends
    // the reply with an odd status of its own), and said so in Persian.
    void endlessRedirects()
    {
        // The target has the same scheme, host and port, so the redirect rule allows each round
        // and something else has to end the loop.
        m_server->set("/setup-Quorvia.exe",
                      {LocalHttpServer::reply(302, "Found", "again", "Location: /setup-Quorvia.exe\r\n")});
        FileDownloader downloader;
        Recorder rec(downloader);

        QVERIFY(!downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"),
                                         m_dir->filePath("setup-Quorvia.exe")));

        QCOMPARE(rec.errors.size(), 1);
        const QString told = rec.errors.first().section('\n', 0, 0);
        // How Qt ends the loop varies with timing: an odd status, or the connection given up.
        QVERIFY2(told == DownloadError || told == ServerResponse || told == NoConnection,
                 qPrintable(rec.errors.first()));
        // An upper limit, not an exact count, because how far the loop gets depends on when Qt
        // gives up.
        QVERIFY(m_server->requests().size() <= 6);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A reply announcing another length than the one required is refused before anything is
    // written.
    void requiredLength_data()
    {
        QTest::addColumn<int>("required");
        QTest::addColumn<bool>("accepted");
        // Zero stands for no requirement. The two refused rows lie one byte to either side of the
        // 5000 that the server announces.
        QTest::newRow("no length required") << 0 << true;
        QTest::newRow("the announced length") << 5000 << true;
        QTest::newRow("one byte less announced") << 5001 << false;
        QTest::newRow("one byte more announced") << 4999 << false;
    }
    void requiredLength()
    {
        QFETCH(int, required);
        QFETCH(bool, accepted);
        const QByteArray content = body(5000);
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", content)});
        FileDownloader downloader;
        Recorder rec(downloader);
        downloader.setRequiredLength(required);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");

        QCOMPARE(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination), accepted);

        if (accepted) {
            QCOMPARE(readFile(destination), content);
        } else {
            QCOMPARE(rec.errors, QStringList{LengthMismatch});
            // The announced length is enough to refuse, so no byte of the body may have been
            // counted.
            QCOMPARE(downloader.receivedLength(), 0);
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
        // The next download goes by its own length.
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", body(10))});
        // Takes the requirement back before the instance is used again; ten bytes would not
        // satisfy any of the lengths set above. In the accepted rows the short file also has to
        // replace the longer one entirely.
        downloader.setRequiredLength(0);
        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));
        QCOMPARE(readFile(destination), body(10));
    }

    // Handed over, a complete download never takes the destination's name: it stays open (under
    // a fresh temporary name beside it, if the file system gives it a name at all) for whoever
    // takes it when it completes, and is gone when nobody does.
    void handOver_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("not taken") << false;
    }
    void handOver()
    {
        QFETCH(bool, taken);
        const QByteArray content = body(5000);
        m_server->set("/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", content)});
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        writeFile(destination, "older setup");
        FileDownloader downloader;
        downloader.setHandOver(true);
        std::unique_ptr<QTemporaryFile> download;
        QStringList namesWhileWriting;
        // Looks at the folder during the transfer, since afterwards it no longer shows which names
        // were in use. A comparison that fails in here leaves just this lambda, not the test
        // function.
        connect(&downloader, &FileDownloader::DownloadProgress, this, [&] {
            QCOMPARE(readFile(destination), QByteArray("older setup"));
            namesWhileWriting << QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        });
        // The file can be taken only while this signal is being raised. The connection is direct,
        // as both objects live in one thread; a queued one would run after DownloadFile() had
        // returned and get nothing.
        connect(&downloader, &FileDownloader::DowloadComplete, this, [&] {
            if (taken)
                download = downloader.takeDownload();
        });

        QVERIFY(downloader.DownloadFile(m_server->url("/setup-Quorvia.exe"), destination));

        QVERIFY(!namesWhileWriting.isEmpty());
        for (const QString& name : namesWhileWriting)
            QVERIFY2(name == "setup-Quorvia.exe" || name.startsWith(".setup-Quorvia.exe."), qPrintable(name));
        QCOMPARE(readFile(destination), QByteArray("older setup"));
        QCOMPARE(downloader.takeDownload(), nullptr); // only while it completes
        if (taken) {
            QVERIFY(download && download->isOpen());
            // Writing left the position at the end of the file, so reading from there would give
            // nothing.
            QVERIFY(download->seek(0));
            QCOMPARE(download->readAll(), content);
            // On Linux QTemporaryFile may work without a name until fileName() is called, so this
            // call can be what puts the file into the folder.
            const QFileInfo named(download->fileName());
            QCOMPARE(QDir(named.path()), QDir(m_dir->path()));
            QVERIFY2(named.fileName().startsWith(".setup-Quorvia.exe."), qPrintable(named.fileName()));
            // Destroying the object removes the file, which leaves the older setup as the single
            // entry expected below in both rows.
            download.reset();
        }
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup-Quorvia.exe"});
    }

    // https through Qt's TLS backend: a certificate the system does not trust is a refusal,
    // a trusted one downloads like http.
    void secureServer_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("untrusted certificate") << false;
        QTest::newRow("trusted certificate") << true;
    }
    void secureServer()
    {
        QFETCH(bool, trusted);
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        const QString key = m_dir->filePath("tls-key.pem");
        const QString cert = m_dir->filePath("tls-cert.pem");
        QProcess openssl;
        // The client connects by IP address, so the certificate must carry that address as a
        // subject alternative name or the host check would fail even when it is trusted. The key
        // is an elliptic curve one, which QSsl::Ec below has to match.
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate");
        QFile keyFile(key), certFile(cert);
        QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
        QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
        serverTls.setLocalCertificate(certificate);
        serverTls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem));
        QSslServer server;
        server.setSslConfiguration(serverTls);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QByteArray content = body(3000);
        // A connection turns up here once its TLS handshake is done, so a client that rejects the
        // certificate gets no reply from this code.
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket, content] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(LocalHttpServer::reply(200, "OK", content));
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        // The default configuration belongs to the whole process. It is kept here so that it can
        // be put back for the tests that follow.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration withTestCa = before;
            // The certificate is self-signed, so adding it as an authority is enough to make its
            // chain complete.
            withTestCa.addCaCertificate(certificate);
            QSslConfiguration::setDefaultConfiguration(withTestCa);
        }
        FileDownloader downloader;
        Recorder rec(downloader);
        const QString destination = m_dir->filePath("setup-Quorvia.exe");
        // The result is stored and checked further down. A failing check on this line would leave
        // the function before the default configuration is restored.
        const bool done = downloader.DownloadFile(
            QStringLiteral("https://127.0.0.1:%1/setup-Quorvia.exe").arg(server.serverPort()), destination);
        QSslConfiguration::setDefaultConfiguration(before);

        QCOMPARE(done, trusted);
        if (trusted) {
            QCOMPARE(readFile(destination), content);
        } else {
            QCOMPARE(rec.errors.size(), 1);
            QVERIFY2(rec.errors.first().startsWith(DownloadError + '\n'), qPrintable(rec.errors.first()));
            QVERIFY(!QFile::exists(destination));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalHttpServer> m_server;
};

// Sets up a core application without a GUI, which is enough for the event loop that sockets and
// timers need. The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
