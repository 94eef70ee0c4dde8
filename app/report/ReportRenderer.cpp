/*
 * Paints a report page by page in twips, on a printer, a PDF or an image. Each output path scales
 * its painter to one unit per twip and ends in paintPage(), which places the bands and paints
 * their elements. Labels go through layOut() for painting as well as for measuring, so
 * lineCount(), textSize() and overflowing() agree with what is painted.
 */
#include "report/ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace quorvia {

namespace {

// The caption's lines laid out in its box, one QTextLayout per paragraph.
struct LaidOutText {
    // Held by pointer because a QTextLayout can be neither copied nor moved.
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    // Width of the widest line and height of all lines together. It stays at QSizeF's invalid -1
    // by -1 for an empty caption, which therefore does not count as overflowing.
    QSizeF size;
    int lines = 0;
};

LaidOutText layOut(const ReportElement& label)
{
    LaidOutText result;
    QString text = label.caption;
    // A final line break ends the last line; it does not start another one.
    static const QRegularExpression lastBreak(QStringLiteral("(\\r\\n|\\n|\\r)$"));
    text.remove(lastBreak);
    if (text.isEmpty())
        return result;

    // Without AlignAbsolute, Qt would swap left and right for right-to-left text.
    QTextOption option(Qt::Alignment(label.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setTextDirection(label.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(label.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    const QFont font = label.font.toFont();
    const qreal width = label.rect.width();

    // The two-character break comes first so that it counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\n|\\r"));
    // Runs on across the paragraphs, so line positions are measured from the top of the whole
    // text. That is why paintLabel() draws every paragraph at the same point.
    qreal y = 0;
    for (const QString& paragraph : text.split(breaks)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            // Can exceed the box width, since word wrap does not split a long word and NoWrap does
            // not break at all; overflowing() relies on this.
            result.size.setWidth(std::max(result.size.width(), line.naturalTextWidth()));
            ++result.lines;
        }
        layout->endLayout();
        result.paragraphs.push_back(std::move(layout));
    }
    result.size.setHeight(y);
    return result;
}

void paintLabel(QPainter& painter, const ReportElement& label, const QPointF& origin)
{
    const LaidOutText text = layOut(label);
    if (text.paragraphs.empty())
        return;
    const QRectF box = QRectF(label.rect).translated(origin);
    qreal top = box.top();
    // For example, text 300 high in a box 372 high moves down by 36. Text taller than the box gets
    // a negative offset and is cut at both ends.
    if (label.alignment & Qt::AlignVCenter)
        top += (box.height() - text.size.height()) / 2;
    else if (label.alignment & Qt::AlignBottom)
        top += box.height() - text.size.height();
    // The clip must end with this label, or it would cut off the elements painted after it.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(Qt::black);
    for (const auto& paragraph : text.paragraphs)
        paragraph->draw(&painter, QPointF(box.left(), top));
    painter.restore();
}

void paintBand(QPainter& painter, const ReportBand& band, const QPointF& origin)
{
    // List order is painting order: a later element covers an earlier one where they overlap.
    for (const ReportElement& e : band.elements) {
        switch (e.kind) {
        case ReportElement::Kind::Label:
            paintLabel(painter, e, origin);
            break;
        case ReportElement::Kind::Picture:
            if (!e.picture.isNull())
                painter.drawImage(QRectF(e.rect).translated(origin), e.picture);
            break;
        case ReportElement::Kind::Rule:
            // Flat caps end the rule exactly at its end points instead of half a line width beyond
            // them.
            painter.setPen(QPen(Qt::black, e.lineWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(e.line).translated(origin));
            break;
        }
    }
}

} // namespace

QPageLayout ReportRenderer::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

int ReportRenderer::pageCount(const ReportTemplate& report)
{
    // Without data rows there is still one page, which carries the other bands but no detail band.
    return std::max(1, report.dataRows());
}

int ReportRenderer::bandTop(const ReportTemplate& report, const QString& band, const QSizeF& pageSize)
{
    const ReportBand* b = report.band(band);
    // The footer is placed up from the bottom margin by its own height; any other name, even an
    // unknown one, gives the top margin.
    if (b && b->name == QLatin1String(ReportTemplate::PageFooterBand))
        return qRound(pageSize.height()) - Margin - b->height;
    return Margin;
}

// Expects a painter already scaled to twips, and pageSize in twips too.
void ReportRenderer::paintPage(QPainter& painter, const ReportTemplate& report, int page,
                               const QSizeF& pageSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ReportBand& band : report.bands()) {
        const bool detail = band.name == QLatin1String(ReportTemplate::DetailBand);
        // Each data row gives the detail band one page, so page 0 needs at least one row.
        if (detail && page >= report.dataRows())
            continue;
        paintBand(painter, band, QPointF(Margin, bandTop(report, band.name, pageSize)));
    }
    painter.restore();
}

void ReportRenderer::render(QPainter& painter, const ReportTemplate& report, QPaintDevice* device)
{
    const qreal sx = device->logicalDpiX() / qreal(TwipsPerInch);
    const qreal sy = device->logicalDpiY() / qreal(TwipsPerInch);
    // Device pixels divided by the scale give twips: 1000 pixels at 200 dpi are 7200.
    const QSizeF pageSize(device->width() / sx, device->height() / sy);
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device);
    for (int page = 0; page < pageCount(report); ++page) {
        // Asked for before each page after the first, so no blank page follows the last one.
        if (page > 0 && paged)
            paged->newPage();
        // Restored after each page, as the scale would otherwise multiply from page to page.
        painter.save();
        painter.scale(sx, sy);
        paintPage(painter, report, page, pageSize);
        painter.restore();
    }
}

bool ReportRenderer::render(const ReportTemplate& report, QPaintDevice* device)
{
    QPainter painter;
    // Fails when the device cannot be painted on, for instance a PDF file that cannot be opened;
    // writePdf() passes this on.
    if (!painter.begin(device))
        return false;
    render(painter, report, device);
    return painter.end();
}

QImage ReportRenderer::renderImage(const ReportTemplate& report, int dpi, int page)
{
    const QSize size(qRound(PageWidth * dpi / qreal(TwipsPerInch)),
                     qRound(PageHeight * dpi / qreal(TwipsPerInch)));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre from dots per inch: 200 / 0.0254 gives 7874.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, so the paper has to be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    const qreal s = dpi / qreal(TwipsPerInch);
    painter.scale(s, s);
    paintPage(painter, report, page, QSizeF(PageWidth, PageHeight));
    return image;
}

bool ReportRenderer::writePdf(const ReportTemplate& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(report.title());
    // With one dot per twip the scale in render() becomes 1.
    writer.setResolution(TwipsPerInch);
    writer.setPageLayout(pageLayout());
    return render(report, &writer);
}

int ReportRenderer::lineCount(const ReportElement& label)
{
    return layOut(label).lines;
}

QSizeF ReportRenderer::textSize(const ReportElement& label)
{
    return layOut(label).size;
}

QStringList ReportRenderer::overflowing(const ReportTemplate& report)
{
    QStringList names;
    for (const ReportBand& band : report.bands()) {
        for (const ReportElement& e : band.elements) {
            if (e.kind != ReportElement::Kind::Label)
                continue;
            const QSizeF need = textSize(e);
            // A text exactly as large as its box still fits.
            if (need.width() > e.rect.width() || need.height() > e.rect.height())
                names << band.name + QLatin1Char('/') + e.name;
        }
    }
    return names;
}

} // namespace quorvia
