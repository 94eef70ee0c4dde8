#include "Frm3.h"

#include "ClinicSettings.h"
#include "RecordView.h"
#include "main/Fonts.h"
#include "main/Twips.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace quorvia {

Frm3::Frm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm3"));
    setWindowTitle(QStringLiteral("Quorvia"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setFont(uiFont(10));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(ProfileChart::WidthTwips), px(ProfileChart::HeightTwips));
    move(pxPoint(2340, 265));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);

    {
        const RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
        const ClinicSettings settings = ClinicSettings::fromView(theme);
        m_clinicName = settings.name;
        m_clinicAddress = settings.adress;
    }

    auto* exit = barButton(QStringLiteral("cmdexit"), QStringLiteral("خروج"), 315, 1500);
    auto* print = barButton(QStringLiteral("cmdprint"), QStringLiteral("چاپ نمودار"), 3195, 1335);
    auto* details =
        barButton(QStringLiteral("cmdprint2"), QStringLiteral("چاپ ريز نمرات طرحواره ها"), 4635, 2640);
    auto* word = barButton(QStringLiteral("Cmdword"), QStringLiteral("خروجي  Word"), 7395, 1500);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &Frm3::printChartRequested);
    connect(details, &QPushButton::clicked, this, &Frm3::printDetailsRequested);
    connect(word, &QPushButton::clicked, this, &Frm3::wordExportRequested);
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
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(53, 234, 148); color: black;"
                                         " border: 1px solid rgb(40, 120, 80); border-radius: 3px; }"
                                         "QPushButton:pressed { background-color: rgb(40, 190, 120); }"));
    return button;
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

void Frm3::refresh()
{
    m_unansweredCount = m_summary.unansweredCount;
    const QString separator = QStringLiteral("  -  ");
    m_identitySummary =
        QStringList{
            QStringLiteral("كد آزمودني: ") + m_input.code,
            QStringLiteral("نام و نام خانوادگي: ") + m_input.nameLine,
            QStringLiteral("سن: ") + m_input.age,
            QStringLiteral("جنس: ") + m_input.gender,
            QStringLiteral("وضعيت تاهل: ") + m_input.marital,
            QStringLiteral("ميزان تحصيلات: ") + m_input.education,
        }
            .join(separator);
    update();
}

void Frm3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
    ProfileChart::paint(p, chartData(), ProfileChart::Layout::Normal);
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
