#include "report/Frm3.h"

#include "common/Twips.h"
#include "core/ClinicSettingsStore.h"
#include "kit/WindowKit.h"
#include "report/ExportText.h"
#include "report/ProfileReportPrint.h"
#include "report/ReportPreview.h"
#include "report/ReportTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace quorvia {

namespace {

constexpr Qt::WindowFlags NormalFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags PrintFlags = Qt::Window | Qt::FramelessWindowHint;

const QPoint NormalPlace = pxPoint(2340, 265);

// The hourglass while the capture and the report are made; the arrow again however that ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The clinic settings row, re-read; the reports print once for it (not at all when it cannot be
// read).
int settingsRows()
{
    return ClinicSettingsStore::read().ok() ? 1 : 0;
}

} // namespace

Frm3::Frm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, {.objectName = QStringLiteral("Frm3"),
                       .title = QStringLiteral("Quorvia"),
                       .fontSize = 10,
                       .flags = NormalFlags,
                       .fixedSize = {px(ProfileChart::WidthTwips), px(ProfileChart::HeightTwips)}});
    setAttribute(Qt::WA_DeleteOnClose);
    move(NormalPlace);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    readClinicSettings();

    m_captureTimer = new QTimer(this);
    m_captureTimer->setSingleShot(true);
    m_captureTimer->setInterval(CaptureDelayMs);
    connect(m_captureTimer, &QTimer::timeout, this, &Frm3::captureNow);

    auto* exit = barButton(QStringLiteral("cmdexit"), reporttexts::ChartExitCaption, 315, 1500);
    auto* print = barButton(QStringLiteral("cmdprint"), reporttexts::PrintChartCaption, 3195, 1335);
    auto* details = barButton(QStringLiteral("cmdprint2"), reporttexts::PrintDetailsCaption, 4635, 2640);
    auto* word = barButton(QStringLiteral("Cmdword"), reporttexts::WordCaption, 7395, 1500);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &Frm3::printChart);
    connect(details, &QPushButton::clicked, this, &Frm3::printDetails);
    connect(word, &QPushButton::clicked, this, &Frm3::exportDocument);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, exit, &QPushButton::click);
}

QPushButton* Frm3::barButton(const QString& name, const QString& caption, int x, int width)
{
    // Positions are relative to the button bar; the window does not mirror them.
    const QRect bar = ProfileChart::buttonBar();
    constexpr int Height = 495;
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(pxRect(bar.left() + x, bar.top() + (bar.height() - Height) / 2, width, Height));
    m_buttons << button;
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(53, 234, 148); color: black;"
                                         " border: 1px solid rgb(40, 120, 80); border-radius: 3px; }"
                                         "QPushButton:pressed { background-color: rgb(40, 190, 120); }"));
    return button;
}

void Frm3::readClinicSettings()
{
    // No row, or none that can be read: nothing to print them from.
    const StoreResult<ClinicSettings> read = ClinicSettingsStore::read();
    const ClinicSettings settings = read.ok() ? read.value() : ClinicSettings{};
    m_clinicName = settings.name;
    m_clinicAddress = settings.adress;
}

void Frm3::setClinicData(const ClinicData& clinic)
{
    m_clinic = clinic;
}

void Frm3::setChartInput(const ChartInput& input, const ScoreSummary& summary)
{
    m_input = input;
    m_summary = summary;
    refresh();
}

ProfileChartData Frm3::chartData() const
{
    return {m_clinicName, m_input, m_unansweredCount};
}

QImage Frm3::printLayoutImage(double pixelsPerTwip) const
{
    return ProfileChart::render(chartData(), ProfileChart::Layout::Print, pixelsPerTwip);
}

QImage Frm3::printPicture() const
{
    constexpr double ScreenDpi = 96.0;
    constexpr double InchesPerMetre = 1.0 / 0.0254;
    constexpr double TwipsPerInch = 1440.0;
    QImage picture = printLayoutImage(PrintDpi / TwipsPerInch);
    picture.setDevicePixelRatio(PrintDpi / ScreenDpi);
    picture.setDotsPerMeterX(qRound(PrintDpi * InchesPerMetre));
    picture.setDotsPerMeterY(qRound(PrintDpi * InchesPerMetre));
    return picture;
}

void Frm3::setFrameless(bool frameless)
{
    if (m_frameless == frameless)
        return;
    m_frameless = frameless;
    // New window flags re-create the native window hidden.
    const bool shown = isVisible();
    const QPoint place = pos();
    setWindowFlags(frameless ? PrintFlags : NormalFlags);
    move(place);
    if (shown)
        show();
}

void Frm3::enterPrintLayout()
{
    m_printLayout = true;
    for (QPushButton* button : std::as_const(m_buttons))
        button->hide();
    setFrameless(true);
    update();
}

void Frm3::restoreNormalLayout()
{
    setFrameless(false);
    move(NormalPlace);
    // The border has just come back and the window manager may not have told its size yet, so
    // the move above can only place the inside of the window: the title bar would then sit above
    // the place, off the screen. A frame position is kept by the window manager itself.
    if (QWindow* window = windowHandle())
        window->setFramePosition(NormalPlace);
    for (QPushButton* button : std::as_const(m_buttons))
        button->show();
    m_printLayout = false;
    unsetCursor();
    update();
}

QImage Frm3::captureWindow()
{
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Frm3::capturePrintLayout(std::function<void(const QImage&)> captured)
{
    m_captured = std::move(captured);
    enterPrintLayout();
    m_captureTimer->start();
}

bool Frm3::isCapturePending() const
{
    return m_captureTimer->isActive();
}

void Frm3::captureNow()
{
    m_captureTimer->stop();
    const auto captured = std::exchange(m_captured, {});
    {
        const WaitCursor wait;
        const QImage chart = captureWindow();
        setFrameless(false);
        if (captured)
            captured(chart);
    }
    if (m_printLayout)
        restoreNormalLayout();
}

ProfileReportSubject Frm3::reportSubject() const
{
    return {m_clinicName,      m_input.nameLine, m_input.age,       m_input.gender, m_input.marital,
            m_input.education, m_input.date,     m_unansweredCount, m_clinicAddress};
}

void Frm3::printChart()
{
    // The capture runs as it always has; the report prints the painter's sharper picture.
    capturePrintLayout([this](const QImage&) {
        ReportPreview* preview = ProfileReportPrint::showChart(m_reportOwner, settingsRows(), reportSubject(),
                                                               printPicture(), m_input.note, m_clinic);
        readClinicSettings();
        if (preview)
            emit reportShown(preview);
    });
}

void Frm3::exportDocument()
{
    // The text is built afresh before the capture, from what this window holds.
    const QString text = buildExportText(m_identitySummary, m_input.note, m_summary);
    capturePrintLayout([this, text](const QImage& chart) {
        restoreNormalLayout(); // before the message box, which waits for the user
        // The bitmap beside the program stays the capture; the document gets the sharp picture.
        emit documentExported(m_wordExport.run(this, chart, printPicture(), text, m_input.code));
    });
}

void Frm3::printDetails()
{
    // The lists are those of the subject this window shows: its copy of the scoring window's
    // summary, taken when the chart was opened for that subject.
    ProfileReportSubject subject = reportSubject();
    subject.address = m_clinic.address;
    ReportPreview* preview =
        ProfileReportPrint::showDetails(m_reportOwner, settingsRows(), subject, m_summary, m_clinic);
    readClinicSettings();
    if (preview)
        emit reportShown(preview);
}

void Frm3::refresh()
{
    m_unansweredCount = m_summary.unansweredCount;
    const QString separator = QStringLiteral("  -  ");
    m_identitySummary =
        QStringList{
            reporttexts::SummaryCodePrefix + m_input.code,
            reporttexts::SummaryNamePrefix + m_input.nameLine,
            reporttexts::SummaryAgePrefix + m_input.age,
            reporttexts::SummaryGenderPrefix + m_input.gender,
            reporttexts::SummaryMaritalPrefix + m_input.marital,
            reporttexts::SummaryEducationPrefix + m_input.education,
        }
            .join(separator);
    update();
}

void Frm3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
    ProfileChart::paint(p, chartData(),
                        m_printLayout ? ProfileChart::Layout::Print : ProfileChart::Layout::Normal);
}

void Frm3::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    QWidget::changeEvent(event);
}

void Frm3::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace quorvia
