/*
 * Drives one update from a click to a running setup: the release file and its signature are
 * fetched and checked, then the setup is downloaded, compared with that release and started from
 * its open file. updateClicked carries the whole sequence on its stack, and the downloader's
 * signals call downloadComplete or downloadFailed in the middle of it. They rely on m_release,
 * which is set before the download and cleared after it. The caption of the update button doubles
 * as the state: DownloadCaption means idle, CancelCaption means a run is under way.
 */
#include "updater/Progress.h"

#include "common/Twips.h"
#include "updater/AddressFileName.h"
#include "updater/FileDownloader.h"
#include "updater/SetupStarter.h"
#include "updater/SmallFileFetch.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterTexts.h"
#include "updater/VerifiedSetup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>

namespace quorvia::updater {

namespace {

// Qt tries the families in order, so DejaVu Sans serves where Tahoma is not installed.
QFont tahoma(int pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

// The object name is also the selector in the style sheet, so the colours apply to this button
// alone.
QPushButton* button(const QString& name, const QString& caption, const QString& colour, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(tahoma(12, true));
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid #7a8a99; "
                                    "border-radius: 5px; padding: 4px 10px; }"
                                    "QPushButton#%1:pressed { background: #d8dde3; }")
                         .arg(name, colour));
    return b;
}

// Blocks in a nested event loop until the box is dismissed, so timers and other events still run
// before the caller goes on.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message)
{
    QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

} // namespace

Progress::Progress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_appDir(QCoreApplication::applicationDirPath()),
      m_start([this](int handle, const QStringList& arguments) {
          // m_appDir is read when the setup is started, not here, so a later setApplicationDir
          // also changes the working directory.
          return SetupStarter::start(handle, arguments, m_appDir);
      }),
      m_message([this](QMessageBox::Icon icon, const QString& title, const QString& message) {
          showBox(this, icon, title, message);
      })
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(WindowCaption);
    setLayoutDirection(Qt::RightToLeft);

    auto* title = new QLabel(ProductName, this);
    title->setObjectName(QStringLiteral("Label3"));
    title->setFont(tahoma(22, true));
    title->setStyleSheet(QStringLiteral("color: #1d3f6e; background: transparent;"));
    // In a right-to-left window Qt mirrors AlignRight to the left; AlignAbsolute keeps the title
    // at the right edge.
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    title->setGeometry(300, 10, 240, 44);

    const QStringList contacts = {contactEmail(), contactWeb()};
    for (int i = 0; i < contacts.size(); ++i) {
        auto* line = new QLabel(contacts.at(i), this);
        line->setObjectName(QStringLiteral("Label2_%1").arg(i));
        line->setFont(tahoma(9, false));
        line->setLayoutDirection(Qt::LeftToRight);
        line->setStyleSheet(QStringLiteral("color: #33475b; background: transparent;"));
        // Rows are 20 pixels apart: the first contact is at y 16, the second at 16 + 1 * 20 = 36.
        line->setGeometry(20, 16 + i * 20, 240, 18);
    }

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(20, 76, 440, 26);

    m_percent = new QLabel(QStringLiteral("0"), this);
    m_percent->setObjectName(QStringLiteral("Label4"));
    m_percent->setFont(tahoma(20, true));
    m_percent->setStyleSheet(QStringLiteral("color: rgb(192, 0, 192); background: transparent;"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setGeometry(466, 66, 80, 44);

    m_update = button(QStringLiteral("cmdUpdate"), DownloadCaption, QStringLiteral("#a8e6a1"), this);
    m_update->setGeometry(400, 124, 140, 42);
    auto* exit = button(QStringLiteral("Command1"), ExitCaption, QStringLiteral("#f4a6a6"), this);
    exit->setGeometry(20, 124, 140, 42);

    // Setting holders below the visible part of the window.
    auto* addressLabel = new QLabel(AddressLabel, this);
    addressLabel->setObjectName(QStringLiteral("Label1"));
    addressLabel->setGeometry(20, 220, 100, 20);
    addressLabel->hide();
    // Though hidden, this field is the working copy of the setup address: updateClicked and
    // destination read it, and setApplicationDir replaces it.
    m_address = new QLineEdit(setupAddress(m_appDir), this);
    m_address->setObjectName(QStringLiteral("Text"));
    m_address->setLayoutDirection(Qt::LeftToRight);
    m_address->setGeometry(120, 218, 420, 24);
    m_address->hide();

    m_fetch = new SmallFileFetch(this);
    m_downloader = new FileDownloader(this);
    m_downloader->setObjectName(QStringLiteral("FileDownloader"));
    // Without hand-over takeDownload would give nothing, and downloadComplete would refuse to
    // start the setup.
    m_downloader->setHandOver(true);
    connect(m_downloader, &FileDownloader::DownloadProgress, this,
            [this](const QString& percent) { m_bar->setValue(percent.toInt()); });
    connect(m_downloader, &FileDownloader::DownloadErrors, this, &Progress::downloadFailed);
    // The downloader lives in the window's thread, so this slot runs directly inside DownloadFile.
    // It has to: the download can be taken only while the signal is being raised.
    connect(m_downloader, &FileDownloader::DowloadComplete, this, &Progress::downloadComplete);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    // The number is copied from the bar once a second, so it can lag behind it. The timer also
    // runs when idle, which brings the number back to 0 after setIdle.
    connect(m_timer, &QTimer::timeout, this, [this] { m_percent->setText(QString::number(m_bar->value())); });
    m_timer->start();

    connect(m_update, &QPushButton::clicked, this, &Progress::updateClicked);
    connect(exit, &QPushButton::clicked, this, &Progress::close);

    // The window is cut off above the hidden setting holders.
    move(px(2475), px(1620));
    setFixedSize(px(8400), px(2900));
}

// The starter must not be empty: downloadComplete calls it untested, and calling an empty
// std::function throws.
void Progress::setProgramStarter(ProgramStarter starter)
{
    m_start = std::move(starter);
}

// Must not be empty either, since refusals and success are both reported through it without a
// test.
void Progress::setMessageShower(MessageShower shower)
{
    m_message = std::move(shower);
}

QString Progress::destination() const
{
    return m_appDir + QLatin1Char('/') + setupFileName(m_address->text());
}

void Progress::setApplicationDir(const QString& dir)
{
    m_appDir = dir;
    m_address->setText(setupAddress(dir));
}

// Restoring the caption is what lets the next click start a download, because updateClicked
// decides by it. A repeated call does no harm.
void Progress::setIdle()
{
    m_update->setText(DownloadCaption);
    m_bar->setValue(0);
}

// DownloadFile lets events run, so a second click can re-enter here while the first call is still
// waiting; it then finds the cancel caption and takes the other branch.
void Progress::updateClicked()
{
    if (m_update->text() == DownloadCaption) {
        // A cancelled download may still be unwinding; it must end before a new one starts.
        if (m_downloader->isBusy() || m_fetching)
            return;
        // Kept for the whole run, so the release file, the name check and the download are based
        // on the same address even if the field changes meanwhile.
        m_downloadUrl = m_address->text();
        // Nothing is asked of a server for a setup whose name could never be accepted.
        if (!isAcceptableSetupName(setupFileName(m_downloadUrl))) {
            m_message(QMessageBox::Critical, ErrorTitle,
                      SetupNameRefused + QLatin1Char('\n') + m_downloadUrl);
            return;
        }
        m_update->setText(CancelCaption);
        m_bar->setValue(0);
        // An empty result has already been reported or came from a cancel, so the download is
        // skipped without another message.
        m_release = fetchRelease();
        if (m_release) {
            // Must precede DownloadFile, which then stops at the first byte beyond the signed
            // length. ReleaseInfo::parse admits no length below 1, so this limit is in force.
            m_downloader->setRequiredLength(m_release->length);
            m_downloader->DownloadFile(m_downloadUrl, destination());
        }
        // Cleared only after DownloadFile returns, because downloadComplete runs inside that call
        // and compares the setup with it.
        m_release.reset();
        // Every way out of the download leaves the window idle (a cancel has already done so).
        if (m_update->text() == CancelCaption)
            setIdle();
    } else {
        // Either the fetch or the download may be running, so both are told to stop. The first
        // click's call unwinds after this one returns.
        m_fetch->abort();
        m_downloader->Cancel();
        setIdle();
    }
}

// Returns a release only if it is signed, readable, meant for this setup and newer than the
// installed version. A refusal shows one message; an abort shows none.
std::optional<ReleaseInfo> Progress::fetchRelease()
{
    // The release file and its signature are a few hundred bytes; anything larger is not one.
    constexpr qint64 MaxReleaseBytes = 4096;
    constexpr qint64 MaxSignatureBytes = 512;
    const QString releaseUrl = m_downloadUrl + releaseSuffix();
    // Spans both requests, so a click after a cancel cannot begin a new run while one of them is
    // still unwinding.
    m_fetching = true;
    const std::optional<QByteArray> release = m_fetch->get(releaseUrl, MaxReleaseBytes);
    std::optional<QByteArray> signature;
    if (release && !m_fetch->aborted())
        signature = m_fetch->get(releaseUrl + signatureSuffix(), MaxSignatureBytes);
    m_fetching = false;
    if (m_fetch->aborted())
        return std::nullopt; // cancelled or closed: nothing to say

    std::optional<ReleaseInfo> info;
    // The order of the tests matters. The signature is verified over the raw bytes before they are
    // parsed, and info is dereferenced only once parse has filled it. The file name must match the
    // address too, so a genuine release file for another setup is refused.
    const QString* refusal = nullptr;
    if (!release || !signature)
        refusal = &ReleaseMissing;
    else if (!m_verifier.verify(*release, *signature))
        refusal = &ReleaseSignatureInvalid;
    else if (!(info = ReleaseInfo::parse(*release)) || info->file != setupFileName(m_downloadUrl))
        refusal = &ReleaseUnreadable;
    else if (!info->isNewerThan(InstalledMajor, InstalledMinor))
        refusal = &ReleaseNotNewer; // an older, genuinely signed setup is never installed again
    if (refusal) {
        m_message(QMessageBox::Critical, ErrorTitle, *refusal);
        return std::nullopt;
    }
    return info;
}

// Runs inside DownloadFile, which goes on once the box is dismissed; Cancel then makes it stop at
// its next check.
void Progress::downloadFailed(const QString& error)
{
    m_message(QMessageBox::Critical, ErrorTitle, error);
    setIdle();
    m_downloader->Cancel();
}

void Progress::downloadComplete()
{
    setIdle();
    // The download is read again through its open file, and whatever name it has is removed at
    // once: from here on nothing in the folder can stand in for it, and nothing of it stays
    // there, whether it is started or refused.
    std::unique_ptr<QTemporaryFile> download = m_downloader->takeDownload();
    if (!download || !m_release) {
        m_message(QMessageBox::Critical, ErrorTitle, SetupNotStarted);
        return;
    }
    // Built while the temporary file is still open. Ending that object then removes the name, and
    // the later steps work through setup alone.
    const VerifiedSetup setup(*download);
    download.reset();

    const QString* refusal = nullptr;
    switch (setup.check(m_release->length, m_release->sha256)) {
    case VerifiedSetup::Check::Matches:
        break;
    case VerifiedSetup::Check::LengthDiffers:
        refusal = &LengthMismatch;
        break;
    case VerifiedSetup::Check::ContentDiffers:
        refusal = &SetupHashMismatch;
        break;
    case VerifiedSetup::Check::Unreadable:
        refusal = &SetupNotStarted;
        break;
    }
    if (refusal) {
        m_message(QMessageBox::Critical, ErrorTitle, *refusal);
        return;
    }
    // Only now is the download complete: it is the setup the release file describes.
    m_message(QMessageBox::Information, SuccessTitle, Completed);
    // The setup is started only if it could be made executable. The folder is passed as an
    // absolute path, so its meaning does not depend on the working directory. A failure leaves the
    // window open.
    if (!setup.makeExecutable() || !m_start(setup.handle(), {QDir(m_appDir).absolutePath()})) {
        m_message(QMessageBox::Critical, ErrorTitle, SetupNotStarted);
        return;
    }
    close();
}

// Closing may interrupt a running fetch or download, so both are stopped first. updateClicked may
// still be on the stack when closed is emitted, so a receiver must not delete the window directly.
void Progress::closeEvent(QCloseEvent* event)
{
    m_fetch->abort();
    m_downloader->Cancel();
    event->accept();
    emit closed();
}

void Progress::paintEvent(QPaintEvent*)
{
    // The background picture: a soft sky gradient with a faint arrow pointing down into a tray.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(214, 229, 247));
    sky.setColorAt(0.55, QColor(244, 248, 253));
    sky.setColorAt(1.0, QColor(226, 236, 248));
    p.fillRect(rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    QPainterPath wave;
    wave.moveTo(0, height() * 0.62);
    // The wave runs from 62% of the height at the left edge to 60% at the right; the lines after
    // it close the shape along the bottom.
    wave.cubicTo(width() * 0.3, height() * 0.45, width() * 0.6, height() * 0.85, width(), height() * 0.6);
    wave.lineTo(width(), height());
    wave.lineTo(0, height());
    wave.closeSubpath();
    p.drawPath(wave);

    // Arrow and tray are placed around this point. With y at 40 the arrow spans 12 to 58 and the
    // tray 62 to 70, leaving a gap of 4 pixels.
    const QPointF c(width() * 0.5, 40);
    p.setBrush(QColor(29, 63, 110, 28));
    QPainterPath arrow;
    arrow.moveTo(c.x() - 9, c.y() - 28);
    arrow.lineTo(c.x() + 9, c.y() - 28);
    arrow.lineTo(c.x() + 9, c.y() - 4);
    arrow.lineTo(c.x() + 22, c.y() - 4);
    arrow.lineTo(c.x(), c.y() + 18);
    arrow.lineTo(c.x() - 22, c.y() - 4);
    arrow.lineTo(c.x() - 9, c.y() - 4);
    arrow.closeSubpath();
    p.drawPath(arrow);
    p.drawRoundedRect(QRectF(c.x() - 34, c.y() + 22, 68, 8), 3, 3);
}

} // namespace quorvia::updater
