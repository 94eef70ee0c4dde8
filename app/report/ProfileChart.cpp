#include "ProfileChart.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvia {

namespace {

// Colours are given as &H00BBGGRR& in the layout; these are their red, green, blue values.
const QColor TitleBandColor(234, 53, 139);                               // &H008B35EA&
const QColor LabelColumnColor(0, 244, 177);                              // &H00B1F400&
const QColor AxisLabelColor(0, 0, 128);                                  // &H00800000& (navy)
const QColor BarColors[2] = {QColor(204, 19, 116), QColor(0, 128, 128)}; // &H007413CC&, &H00808000&
const QColor ClinicNameColor(0, 0, 255);
// The system caption-text colour of the desktop the layout was drawn on.
const QColor CaptionTextColor(0, 0, 0);

constexpr int LineWidth = 15;  // one pixel
constexpr int FrameWidth = 30; // two pixels

constexpr int RuleLeft = 525;
constexpr int RuleRight = 10365;

// Score text top and bar top of each row.
constexpr int ScoreTop[ScaleCount] = {2355, 2715, 3075, 3435, 3750, 4110, 4470, 4875,
                                      5280, 5595, 5955, 6360, 6720, 7080, 7485};
constexpr int BarTop[ScaleCount] = {2460, 2820, 3165, 3495, 3870, 4200, 4575, 4950,
                                    5325, 5700, 6075, 6405, 6780, 7155, 7560};
// Horizontal separators; the rows are the bands from 2295 down to 7800.
constexpr int Separators[] = {1860, 1890, 2295, 2670, 3015, 3375, 3735, 4065, 4425,
                              4830, 5205, 5565, 5925, 6300, 6660, 7020, 7395, 7800};
constexpr int FirstRowSeparator = 2;

constexpr int ScoreLeft = 3690;
constexpr int ScoreRight = 4335;
constexpr int LabelLeft = 540;
constexpr int LabelRight = 3630; // captions stop just short of the score column's line

// A font whose size is given in points, for a painter that draws in twips (20 per point).
QFont twipFont(const QString& family, qreal points, bool bold)
{
    QFont font(family);
    font.setPixelSize(qRound(points * 20));
    font.setBold(bold);
    return font;
}

void drawText(QPainter& p, const QRect& box, int flags, const QString& text)
{
    p.drawText(box, flags | Qt::AlignAbsolute | Qt::TextSingleLine, text);
}

// Text placed with its left edge at x (the caption of a pair: its value lies to its left).
void drawCaption(QPainter& p, int x, int y, const QString& text)
{
    const int width = qCeil(QFontMetricsF(p.font()).horizontalAdvance(text)) + 15;
    drawText(p, QRect(x, y, width, 240), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A value in the box from x up to its caption, pushed against the caption (text reads right to left).
void drawValue(QPainter& p, int x, int right, int y, const QString& text)
{
    const QRect box(x, y, right - x - 45, 240);
    const QString shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideLeft, box.width());
    drawText(p, box, Qt::AlignRight | Qt::AlignVCenter, shown);
}

void drawIdentity(QPainter& p, const ProfileChartData& data)
{
    p.setFont(twipFont(QStringLiteral("Tahoma"), 8.25, false));
    p.setPen(Qt::black);
    const ChartInput& s = data.subject;

    constexpr int Line1 = 1200;
    drawCaption(p, 9555, Line1, QStringLiteral("کدآزمودني:"));
    drawValue(p, 8880, 9555, Line1, s.code);
    drawCaption(p, 7545, Line1, QStringLiteral("نام و نام خانوادگي:"));
    drawValue(p, 5475, 5475 + 2010 + 45, Line1, s.nameLine);
    drawCaption(p, 5115, Line1, QStringLiteral("سن:"));
    drawValue(p, 4695, 5115, Line1, s.age);
    drawCaption(p, 4305, Line1, QStringLiteral("تاهل:"));
    drawValue(p, 3855, 4305, Line1, s.marital);
    drawCaption(p, 3285, Line1, QStringLiteral("جنس:"));
    drawValue(p, 2850, 3285, Line1, s.gender);
    drawCaption(p, 2085, Line1, QStringLiteral("تحصيلات:"));
    drawValue(p, 555, 555 + 1470 + 45, Line1, s.education);

    constexpr int Line2 = 1425;
    drawCaption(p, 9855, Line2, QStringLiteral("تاريخ:"));
    drawValue(p, 8955, 9855, Line2, s.date);
    drawCaption(p, 7380, Line2, QStringLiteral("گروه:"));
    drawValue(p, 6885, 7380, Line2, s.group);
    drawCaption(p, 4560, Line2, QStringLiteral("تعداد سوالات بدون پاسخ:"));
    drawValue(p, 3570, 4560, Line2, data.unansweredCount);
}

void drawHorizontal(QPainter& p, int y)
{
    p.drawLine(RuleLeft, y, RuleRight, y);
}

} // namespace

int ProfileChart::barWidth(const QString& score)
{
    return responseValue(score) * TwipsPerPoint;
}

QRect ProfileChart::barRect(int k, const QString& score)
{
    if (k < 0 || k >= ScaleCount)
        return {};
    const int width = barWidth(score);
    return width > 0 ? QRect(BarLeft, BarTop[k], width, BarHeight) : QRect();
}

QColor ProfileChart::barColor(int k)
{
    return BarColors[k % 2];
}

void ProfileChart::paint(QPainter& p, const ProfileChartData& data, Layout layout)
{
    const bool normal = layout == Layout::Normal;
    p.save();
    p.setLayoutDirection(Qt::RightToLeft);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.fillRect(QRect(0, 0, WidthTwips, HeightTwips), Qt::white);
    p.fillRect(QRect(510, 555, 9900, 495), normal ? TitleBandColor : QColor(Qt::white));
    p.fillRect(QRect(495, 1860, 3195, 5985), normal ? LabelColumnColor : QColor(Qt::white));
    p.fillRect(buttonBar(), normal ? TitleBandColor : QColor(Qt::white));

    // Clinic name and title band.
    if (normal) {
        p.setPen(ClinicNameColor);
        p.setFont(twipFont(QStringLiteral("Arial"), 14.25, true));
        drawText(p, QRect(555, 165, 9765, 390), Qt::AlignHCenter | Qt::AlignVCenter, data.clinicName);
    }
    p.setPen(CaptionTextColor);
    p.setFont(twipFont(QStringLiteral("Arial"), 12, true));
    drawText(p, QRect(510, 555, 9900, 495), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Quorvia"));

    if (normal)
        drawIdentity(p, data);

    // Rules, separators and the vertical lines of the table.
    QPen line(Qt::black, LineWidth);
    line.setCapStyle(Qt::FlatCap);
    p.setPen(line);
    for (int y : {105, 555, 1035})
        drawHorizontal(p, y);
    for (int y : Separators)
        drawHorizontal(p, y);
    for (int x : {510, 3660, 4365, 10350})
        p.drawLine(x, 1905, x, 7800);
    QPen dotted = line;
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    for (int x : {5355, 6360, 7365, 8370, 9360})
        p.drawLine(x, 1905, x, 7800);

    // Table header.
    p.setPen(Qt::black);
    p.setFont(twipFont(QStringLiteral("B Nazanin"), 14.25, true));
    drawText(p, QRect(540, 1890, 3660 - 540, 2295 - 1890), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("طرحواره ها"));
    p.setFont(twipFont(QStringLiteral("Arabic Transparent"), 12, true));
    drawText(p, QRect(3645, 1890, 4365 - 3645, 2295 - 1890), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("نمره"));

    // Axis ticks: white on navy.
    p.setFont(twipFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    const QFontMetricsF tickMetrics(p.font());
    const struct {
        int x;
        const char* text;
    } ticks[] = {{4230, "0"},  {5235, "5"},  {6225, "10"}, {7230, "15"},
                 {8250, "20"}, {9210, "25"}, {10200, "30"}};
    for (const auto& tick : ticks) {
        const QString text = QString::fromLatin1(tick.text);
        const QRect box(tick.x, 1995, qCeil(tickMetrics.horizontalAdvance(text)) + 30, 225);
        p.fillRect(box, AxisLabelColor);
        p.setPen(Qt::white);
        drawText(p, box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    }

    // Rows: caption, score text and bar.
    const QFont captionFont = twipFont(QStringLiteral("B Nazanin"), 11.25, true);
    const QFont scoreFont = twipFont(QStringLiteral("Arial"), 12, true);
    for (const ScaleInfo& scale : ScaleTable()) {
        const int k = scale.index;
        const int bandTop = Separators[FirstRowSeparator + k];
        const int bandBottom = Separators[FirstRowSeparator + k + 1];
        p.setPen(Qt::black);
        p.setFont(captionFont);
        drawText(p, QRect(LabelLeft, bandTop, LabelRight - LabelLeft, bandBottom - bandTop),
                 Qt::AlignRight | Qt::AlignVCenter, scale.chartCaption.toString());
        p.setFont(scoreFont);
        drawText(p, QRect(ScoreLeft, ScoreTop[k], ScoreRight - ScoreLeft, 285),
                 Qt::AlignHCenter | Qt::AlignTop, data.subject.scores[k]);
        const QRect bar = barRect(k, data.subject.scores[k]);
        if (!bar.isEmpty())
            p.fillRect(bar, barColor(k));
    }

    // Outer frame last, so that nothing covers it.
    QPen frame(Qt::black, FrameWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(495 + FrameWidth / 2.0, 105 + FrameWidth / 2.0, 9960 - FrameWidth, 8475 - FrameWidth));
    p.restore();
}

QImage ProfileChart::render(const ProfileChartData& data, Layout layout, double pixelsPerTwip)
{
    QImage image(qCeil(WidthTwips * pixelsPerTwip), qCeil(HeightTwips * pixelsPerTwip), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(pixelsPerTwip, pixelsPerTwip);
    paint(p, data, layout);
    return image;
}

} // namespace quorvia
