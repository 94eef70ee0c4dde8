#include "report/ProfileChart.h"

#include "report/ReportTexts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <vector>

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
constexpr int TableRight = 10350; // the table's right vertical line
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

// One caption and its value on a line of the identity block. The caption's left edge is at
// captionX; the value lies to its left, from valueX, pushed against the caption (the text reads
// right to left).
struct IdentityPair {
    int captionX;
    QString caption;
    int valueX;
    QString value;
};

constexpr int IdentityLineHeight = 240;
constexpr int IdentityGap = 45;

// Pairs in reading order, right to left. A value longer than its box may run on leftwards up to
// the next caption instead of being cut at once.
void drawIdentityLine(QPainter& p, int y, const std::vector<IdentityPair>& pairs)
{
    const QFontMetricsF metrics(p.font());
    const auto captionRight = [&](const IdentityPair& pair) {
        return pair.captionX + qCeil(metrics.horizontalAdvance(pair.caption));
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const IdentityPair& pair = pairs[i];
        const int right = captionRight(pair);
        drawText(p, QRect(pair.captionX, y, right - pair.captionX + IdentityGap, IdentityLineHeight),
                 Qt::AlignLeft | Qt::AlignVCenter, pair.caption);
        const int limit = i + 1 < pairs.size()
                              ? std::min(pair.valueX, captionRight(pairs[i + 1]) + IdentityGap)
                              : pair.valueX;
        const QRect box(limit, y, pair.captionX - IdentityGap - limit, IdentityLineHeight);
        const QString shown = QFontMetrics(p.font()).elidedText(pair.value, Qt::ElideLeft, box.width());
        drawText(p, box, Qt::AlignRight | Qt::AlignVCenter, shown);
    }
}

void drawIdentity(QPainter& p, const ProfileChartData& data)
{
    p.setFont(twipFont(QStringLiteral("Tahoma"), 8.25, false));
    p.setPen(Qt::black);
    const ChartInput& s = data.subject;
    drawIdentityLine(p, 1200,
                     {{9555, reporttexts::ChartCodeCaption, 8880, s.code},
                      {7545, reporttexts::ChartNameCaption, 5475, s.nameLine},
                      {5115, reporttexts::ChartAgeCaption, 4695, s.age},
                      {4305, reporttexts::ChartMaritalCaption, 3855, s.marital},
                      {3285, reporttexts::ChartGenderCaption, 2850, s.gender},
                      {2085, reporttexts::ChartShortEducationCaption, 555, s.education}});
    drawIdentityLine(p, 1425,
                     {{9855, reporttexts::ChartDateCaption, 8955, s.date},
                      {7380, reporttexts::ChartGroupCaption, 6885, s.group},
                      {4560, reporttexts::ChartUnansweredCaption, 3570, data.unansweredCount}});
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
    for (int x : {510, 3660, 4365, TableRight})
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
             reporttexts::SchemasHeader);
    p.setFont(twipFont(QStringLiteral("Arabic Transparent"), 12, true));
    drawText(p, QRect(3645, 1890, 4365 - 3645, 2295 - 1890), Qt::AlignHCenter | Qt::AlignVCenter,
             reporttexts::ScoreHeader);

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
        QRect box(tick.x, 1995, qCeil(tickMetrics.horizontalAdvance(text)) + 15, 225);
        // "30" stands at the table's right line: kept left of it, so that it shows whole.
        if (box.right() > TableRight - LineWidth)
            box.moveRight(TableRight - LineWidth);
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
