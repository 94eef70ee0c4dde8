/*
 * Checks the report engine from template to paper, PDF and preview window. Most tests take the
 * small template from sample(), fill it through setCaption() and setPicture(), hand it to
 * ReportRenderer or ReportPreview, and then look for ink in the resulting image, count pages in
 * the PDF bytes or inspect the open window. Positions are written in twips from the top-left
 * corner of a band, and small helpers turn them into pixels at the file's resolution. Dialogs and
 * top-level windows outlive a test, so cleanup() clears both.
 */
#include "WidgetAccess.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "report/ReportTemplate.h"

#include "kit/Dialogs.h"
#include "kit/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvia;

namespace {

const QString Detail = QString::fromLatin1(ReportTemplate::DetailBand);
const QString Footer = QString::fromLatin1(ReportTemplate::PageFooterBand);
constexpr int Dpi = 144; // 10 twips per pixel
// Used for the band in sample() and again in footerTop(); the two must agree or the footer is
// looked for in the wrong place.
constexpr int FooterHeight = 1000;

ReportFont persian()
{
    return {QStringLiteral("B Nazanin"), 12, true};
}

// A small report: a label, a picture box and two rules in the detail band, a label in the footer.
ReportTemplate sample()
{
    // The "right" and "left" labels have boxes of equal size and differ in alignment, which lets
    // one text be compared in both. The picture box starts without a picture.
    ReportBand detail{Detail, 5000, {}};
    detail.elements << ReportElement::label(QStringLiteral("right"), QRect(1000, 500, 4000, 400), persian(),
                                            Qt::AlignRight)
                    << ReportElement::label(QStringLiteral("left"), QRect(1000, 1000, 4000, 400), persian(),
                                            Qt::AlignLeft)
                    << ReportElement::pictureBox(QStringLiteral("logo"), QRect(6000, 500, 1000, 2000))
                    << ReportElement::rule(QStringLiteral("hRule"), QLine(1000, 3000, 9000, 3000))
                    << ReportElement::rule(QStringLiteral("vRule"), QLine(9000, 3000, 9000, 4000));
    ReportBand footer{Footer, FooterHeight, {}};
    footer.elements << ReportElement::label(QStringLiteral("note"), QRect(0, 0, 4000, 400), persian(),
                                            Qt::AlignRight, QStringLiteral("پاورقي"));
    ReportTemplate report(QStringLiteral("نمونه"), {detail, footer});
    // One row of data makes the detail band print once; with none it is left out.
    report.setDataSourceRows(1);
    return report;
}

// Device pixel of a band position, twips from the band's top-left corner.
QPoint pixel(int bandTop, int x, int y)
{
    // The margin is added to x only, because bandTop already contains the vertical one. At 144 dpi
    // the division is by 10, so a box 4000 twips wide covers 400 pixels.
    return QPoint((ReportRenderer::Margin + x) * Dpi / 1440, (bandTop + y) * Dpi / 1440);
}

int detailTop()
{
    // The detail band is the first one on the page, so it starts right at the top margin.
    return ReportRenderer::Margin;
}

int footerTop()
{
    return ReportRenderer::PageHeight - ReportRenderer::Margin - FooterHeight;
}

bool isWhite(QRgb c)
{
    // Slightly tinted pixels, such as faint anti-aliasing, still pass for paper.
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

// The columns of a box (twips, band coordinates) that hold ink: first and last, -1 when none.
std::pair<int, int> inkColumns(const QImage& image, int bandTop, const QRect& box)
{
    // QRect::right() is left + width - 1, so a box from 1000 with width 4000 ends at 4999. The
    // loops below therefore include their end points.
    const QPoint a = pixel(bandTop, box.left(), box.top());
    const QPoint b = pixel(bandTop, box.right(), box.bottom());
    int first = -1, last = -1;
    for (int x = a.x(); x <= b.x(); ++x) {
        for (int y = a.y(); y <= b.y(); ++y) {
            if (!isWhite(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                // Overwritten by each later column with ink, so it ends as the rightmost one. One
                // inked pixel settles a column, hence the break.
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

int pdfPages(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives -1, which no expected page count can match.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString data = QString::fromLatin1(file.readAll());
    // The character after "/Page" must not be an "s", so the "/Pages" node of the page tree is not
    // counted. Searching the raw bytes works only while the page objects are stored uncompressed.
    return int(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup()
    {
        Dialogs::reset();
        // The list is fetched once, before the loop, so deleting widgets does not change what is
        // being walked. This also runs after a failed test, so its windows do not reach the next
        // one.
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
    }

    void settersAddressElementsByBandNameAndKind_data();
    void settersAddressElementsByBandNameAndKind();
    void captionIsKeptUnchanged();
    void unsetPictureStaysEmpty();
    void elementsLandAtTheirTwips();
    void rightToLeftLabelsUseAbsoluteAlignment();
    void lineBreaksMakeLines();
    void detailBandPrintsOncePerRow();
    void pdfHasOnePagePerRow();
    void previewIsNotModalAndSeveralMayBeOpen();
    void previewSavesPdf();
    void previewShowsWhatIsPrinted();
    void previewReportsAnUnwritablePdf();
};

void TestReportEngine::settersAddressElementsByBandNameAndKind_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("captionSet");
    QTest::addColumn<bool>("pictureSet");

    QTest::newRow("label") << Detail << "right" << true << false;
    QTest::newRow("picture box") << Detail << "logo" << false << true;
    // A rule is found by its name but takes neither a caption nor a picture.
    QTest::newRow("rule") << Detail << "hRule" << false << false;
    QTest::newRow("footer label") << Footer << "note" << true << false;
    // "right" exists in the detail band only; a name counts within its own band.
    QTest::newRow("label in the other band") << Footer << "right" << false << false;
    QTest::newRow("unknown element") << Detail << "Label99" << false << false;
    QTest::newRow("unknown band") << "Section2"
                                  << "right" << false << false;
}

void TestReportEngine::settersAddressElementsByBandNameAndKind()
{
    QFETCH(QString, band);
    QFETCH(QString, name);
    QFETCH(bool, captionSet);
    QFETCH(bool, pictureSet);

    ReportTemplate report = sample();
    // An untouched twin supplies the caption to expect where setCaption() must fail, including
    // whatever is returned for an unknown element.
    const ReportTemplate before = sample();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);

    QCOMPARE(report.setCaption(band, name, QStringLiteral("x")), captionSet);
    QCOMPARE(report.setPicture(band, name, red), pictureSet);
    QCOMPARE(report.caption(band, name), captionSet ? QStringLiteral("x") : before.caption(band, name));
    QCOMPARE(report.picture(band, name).isNull(), !pictureSet);
    // A failed call changes nothing anywhere else.
    QCOMPARE(report.caption(Footer, QStringLiteral("note")), band == Footer && name == QLatin1String("note")
                                                                 ? QStringLiteral("x")
                                                                 : QStringLiteral("پاورقي"));
}

void TestReportEngine::captionIsKeptUnchanged()
{
    ReportTemplate report = sample();
    // Leading and trailing blanks and the line break are there to catch trimming or a change of
    // "\r\n".
    const QString text = QStringLiteral(" 6, 9,\r\n  ");
    QVERIFY(report.setCaption(Detail, QStringLiteral("right"), text));
    QCOMPARE(report.caption(Detail, QStringLiteral("right")), text);
}

void TestReportEngine::unsetPictureStaysEmpty()
{
    const QImage page = ReportRenderer::renderImage(sample(), Dpi);
    // The far corner is the first pixel beyond the box, 1000 by 2000 twips from the near one, so
    // the loops stop short of it.
    const QPoint a = pixel(detailTop(), 6000, 500), b = pixel(detailTop(), 7000, 2500);
    for (int x = a.x(); x < b.x(); ++x)
        for (int y = a.y(); y < b.y(); ++y)
            QVERIFY2(isWhite(page.pixel(x, y)), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
}

void TestReportEngine::elementsLandAtTheirTwips()
{
    ReportTemplate report = sample();
    QImage logo(50, 50, QImage::Format_RGB32); // square: it is stretched to the 1000 × 2000 box
    logo.fill(QColor(0, 0, 255));
    QVERIFY(report.setPicture(Detail, QStringLiteral("logo"), logo));
    const QImage page = ReportRenderer::renderImage(report, Dpi);

    // The picture fills its box exactly.
    for (const QPoint& inside : {QPoint(6020, 520), QPoint(6980, 2480), QPoint(6500, 1500)})
        QCOMPARE(QColor(page.pixel(pixel(detailTop(), inside.x(), inside.y()))), QColor(0, 0, 255));
    // These points lie 30 twips, or 3 pixels, outside the box, while those above lie 2 pixels
    // within it, so a blurred edge cannot upset either check.
    for (const QPoint& outside :
         {QPoint(5970, 1500), QPoint(7030, 1500), QPoint(6500, 2530), QPoint(6500, 470)})
        QVERIFY(isWhite(page.pixel(pixel(detailTop(), outside.x(), outside.y()))));

    // Rules.
    QVERIFY(!isWhite(page.pixel(pixel(detailTop(), 5000, 3000))));
    // 50 twips are 5 pixels: the rule must be thin enough to leave this point blank.
    QVERIFY(isWhite(page.pixel(pixel(detailTop(), 5000, 3050))));
    // Halfway down the vertical rule, which runs from 3000 to 4000.
    QVERIFY(!isWhite(page.pixel(pixel(detailTop(), 9000, 3500))));
    QVERIFY(isWhite(page.pixel(pixel(detailTop(), 9050, 3500))));

    // The page footer stands against the bottom margin.
    const auto [first, last] = inkColumns(page, footerTop(), QRect(0, 0, 4000, 400));
    QVERIFY(first >= 0);
    // The same box moved up by 500 twips ends 100 twips above the footer, where nothing may be
    // printed.
    QCOMPARE(inkColumns(page, footerTop() - 500, QRect(0, 0, 4000, 400)).first, -1);
}

void TestReportEngine::rightToLeftLabelsUseAbsoluteAlignment()
{
    ReportTemplate report = sample();
    // Qt may swap left and right for right-to-left text. Persian text in both labels shows that
    // the template's alignment means the physical edge.
    const QString text = QStringLiteral("نام و نام خانوادگي");
    QVERIFY(report.setCaption(Detail, QStringLiteral("right"), text));
    QVERIFY(report.setCaption(Detail, QStringLiteral("left"), text));
    const QImage page = ReportRenderer::renderImage(report, Dpi);
    const int boxLeft = pixel(detailTop(), 1000, 0).x(), boxRight = pixel(detailTop(), 5000, 0).x();

    const auto right = inkColumns(page, detailTop(), QRect(1000, 500, 4000, 400));
    const auto left = inkColumns(page, detailTop(), QRect(1000, 1000, 4000, 400));
    // inkColumns() gives -1 for a box without ink; the distances below would mean nothing in that
    // case.
    QVERIFY(right.first > 0 && left.first > 0);
    // Fewer than 6 pixels, that is 60 twips, may remain between the ink and the edge of the box.
    QVERIFY2(boxRight - right.second < 6, "right-aligned text against the right edge");
    QVERIFY2(left.first - boxLeft < 6, "left-aligned text against the left edge");
    // Both labels hold the same text, so their ink must be equally wide. A larger difference would
    // mean that one was cut off or laid out differently.
    QVERIFY(qAbs((right.second - right.first) - (left.second - left.first)) <= 2);
}

void TestReportEngine::lineBreaksMakeLines()
{
    ReportElement label =
        ReportElement::label(QStringLiteral("contact"), QRect(0, 0, 4000, 1200), persian(), Qt::AlignLeft);
    label.caption = QStringLiteral("a@b.ir\r\n@clinic\r\n");
    // The break at the end closes the second line and does not open a third.
    QCOMPARE(ReportRenderer::lineCount(label), 2);
    label.caption = QStringLiteral("@clinic\r\n");
    QCOMPARE(ReportRenderer::lineCount(label), 1);
    label.caption.clear();
    // An empty caption has no lines at all, not one blank line.
    QCOMPARE(ReportRenderer::lineCount(label), 0);
    // A text wider than its box wraps at word boundaries.
    label.caption =
        QStringLiteral("نام و نام خانوادگي نام و نام خانوادگي نام و نام خانوادگي نام و نام خانوادگي");
    // At 1500 twips, a little over an inch, the four repetitions of the name cannot stand on one
    // line.
    label.rect.setWidth(1500);
    QVERIFY(ReportRenderer::lineCount(label) > 1);
}

void TestReportEngine::detailBandPrintsOncePerRow()
{
    ReportTemplate report = sample();
    QVERIFY(report.setCaption(Detail, QStringLiteral("right"), QStringLiteral("متن")));
    const QRect box(1000, 500, 4000, 400);

    QVERIFY(inkColumns(ReportRenderer::renderImage(report, Dpi), detailTop(), box).first >= 0);
    QCOMPARE(ReportRenderer::pageCount(report), 1);

    // Without data the detail band disappears, but a page is still made.
    report.setDataSourceRows(0);
    const QImage empty = ReportRenderer::renderImage(report, Dpi);
    QCOMPARE(inkColumns(empty, detailTop(), box).first, -1);
    // The page footer is still there.
    QVERIFY(inkColumns(empty, footerTop(), QRect(0, 0, 4000, 400)).first >= 0);
}

void TestReportEngine::pdfHasOnePagePerRow()
{
    QTemporaryDir dir;
    ReportTemplate report = sample();
    const QString one = dir.filePath(QStringLiteral("one.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, one));
    QCOMPARE(pdfPages(one), 1);

    // The second row goes on a page of its own and is not placed below the first.
    report.setDataSourceRows(2);
    const QString two = dir.filePath(QStringLiteral("two.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, two));
    QCOMPARE(pdfPages(two), 2);

    // The folder does not exist; writePdf() must report failure and not create it.
    QVERIFY(!ReportRenderer::writePdf(report, dir.filePath(QStringLiteral("missing/x.pdf"))));
}

void TestReportEngine::previewIsNotModalAndSeveralMayBeOpen()
{
    QWidget caller;
    caller.show();
    ReportTemplate first = sample();
    QVERIFY(first.setCaption(Detail, QStringLiteral("right"), QStringLiteral("يک")));
    ReportPreview* a = ReportPreview::open(first, &caller);
    // The caller goes on: refilling its template does not touch the open preview.
    QVERIFY(first.setCaption(Detail, QStringLiteral("right"), QStringLiteral("دو")));
    // Opened from the same template after its caption was changed, so the two previews must differ
    // if each keeps its own copy.
    ReportPreview* b = ReportPreview::open(first, &caller);

    QVERIFY(a->isVisible() && b->isVisible());
    QVERIFY(!a->isModal() && !b->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // It was opened with a caller, yet it must stand as a window of its own and not inside that
    // widget.
    QVERIFY(a->isWindow());
    QCOMPARE(a->report().caption(Detail, QStringLiteral("right")), QStringLiteral("يک"));
    QCOMPARE(b->report().caption(Detail, QStringLiteral("right")), QStringLiteral("دو"));
    QCOMPARE(a->view()->pageCount(), 1);
    // The actions are found by object name, and previewSavesPdf() triggers one of them that way,
    // so renaming them breaks the tests.
    for (const char* name : {"printAction", "pdfAction", "zoomInAction", "zoomOutAction"})
        QVERIFY2(a->findChild<QAction*>(QString::fromLatin1(name)), name);

    // A QPointer turns null when its object is deleted, so this shows that closing destroys the
    // preview. QTRY_VERIFY keeps events running, because the deletion may come later than close().
    QPointer<ReportPreview> closed = a;
    a->close();
    QTRY_VERIFY(closed.isNull());
    QVERIFY(b->isVisible());
}

// The preview records its pages and plays them back on screen; what it shows is what the page
// painter draws on paper: a colon stays at the end of "تاريخ:" and the space around a number
// between Persian words stays.
void TestReportEngine::previewShowsWhatIsPrinted()
{
    ReportBand detail{Detail, 3000, {}};
    detail.elements << ReportElement::label(QStringLiteral("date"), QRect(5000, 300, 4000, 500), persian(),
                                            Qt::AlignRight, QStringLiteral("تاريخ:"))
                    << ReportElement::label(QStringLiteral("items"), QRect(1000, 1200, 8000, 500), persian(),
                                            Qt::AlignRight, QStringLiteral("پاسخ آنها 6 مي باشد"));
    ReportTemplate report(QStringLiteral("نمونه"), {detail});
    report.setDataSourceRows(1);

    // Hides the file's 144 within this test, giving 15 twips per pixel. pixel() and the shared
    // inkColumns() still work with 144, so neither can be used here.
    constexpr int Dpi = 96;
    const QImage printed = ReportRenderer::renderImage(report, Dpi);

    // A recording, as the preview keeps its pages, played back on a page of the same size.
    QPicture recording;
    // A QPicture reports its bounding rectangle as its size, so the page's size in pixels has to
    // be set before painting starts.
    recording.setBoundingRect(QRect(QPoint(0, 0), printed.size()));
    {
        // The inner block ends the painter, and with it the recording, before it is played back.
        QPainter painter(&recording);
        ReportPreview::paintPreview(painter, report, &recording);
    }
    QImage previewed(printed.size(), QImage::Format_RGB32);
    // A new QImage has undefined content; without white below it, stray pixels would count as ink.
    previewed.fill(Qt::white);
    {
        QPainter painter(&previewed);
        recording.play(&painter);
    }

    // Compared where the text lies, in ink columns of each line (anti-aliasing may differ).
    const auto inkColumns = [](const QImage& image, const QRect& band) {
        // Only pixels darker than mid grey count here, a stricter test than isWhite(), so pale
        // edges that differ between the images are ignored.
        QList<int> columns;
        for (int x = band.left(); x <= band.right(); ++x)
            for (int y = band.top(); y <= band.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    columns << x;
                    break;
                }
        return columns;
    };
    const qreal s = Dpi / 1440.0;
    // bandTop() is given the page size in twips and its result is scaled to pixels; the band's
    // vertical start then serves both labels.
    const int top =
        qRound(ReportRenderer::bandTop(report, Detail,
                                       QSizeF(ReportRenderer::PageWidth, ReportRenderer::PageHeight)) *
               s);
    // Setting QUORVIA_LOOK_DIR keeps both pages for comparison by eye; the checks are the same
    // either way.
    if (!qEnvironmentVariableIsEmpty("QUORVIA_LOOK_DIR")) {
        printed.save(qEnvironmentVariable("QUORVIA_LOOK_DIR") + QStringLiteral("/printed.png"));
        previewed.save(qEnvironmentVariable("QUORVIA_LOOK_DIR") + QStringLiteral("/previewed.png"));
    }
    for (const QRect& twips : {QRect(5000, 300, 4000, 500), QRect(1000, 1200, 8000, 500)}) {
        // At a scale of 1/15, the first label is 4000 twips or 267 pixels wide, and 500 twips or
        // 33 pixels high.
        const QRect band(qRound((ReportRenderer::Margin + twips.x()) * s), top + qRound(twips.y() * s),
                         qRound(twips.width() * s), qRound(twips.height() * s));
        const QList<int> onPaper = inkColumns(printed, band);
        const QList<int> onScreen = inkColumns(previewed, band);
        // Two blank bands would match perfectly, so the printed one must have ink.
        QVERIFY(!onPaper.isEmpty());
        // A column counts as differing when the other image has no ink within a pixel of it.
        const auto near = [](const QList<int>& columns, int x) {
            return columns.contains(x - 1) || columns.contains(x) || columns.contains(x + 1);
        };
        int differing = 0;
        // Counts both ways, ink missing on screen and ink added there. With ink in columns 100 to
        // 102 on paper, 101 to 103 on screen gives 0, while 103 to 105 gives 4 and fails.
        for (int x = band.left(); x <= band.right(); ++x)
            differing +=
                (onPaper.contains(x) && !near(onScreen, x)) || (onScreen.contains(x) && !near(onPaper, x));
        QVERIFY2(differing <= 2, qPrintable(QStringLiteral("%1 ink columns differ").arg(differing)));
    }
}

void TestReportEngine::previewSavesPdf()
{
    QTemporaryDir dir;
    QWidget caller;
    ReportPreview* preview = ReportPreview::open(sample(), &caller);
    // The name has no extension; the file is looked for with ".pdf" added, so the preview has to
    // append it.
    const QString path = dir.filePath(QStringLiteral("sheet"));
    // Queued before the action is triggered, because saving asks for the name straight away.
    Dialogs::setNextFileName(path);
    test::find<QAction>(preview, QStringLiteral("pdfAction"))->trigger();
    QCOMPARE(pdfPages(path + QStringLiteral(".pdf")), 1);
}

void TestReportEngine::previewReportsAnUnwritablePdf()
{
    QTemporaryDir dir;
    QWidget caller;
    ReportPreview* preview = ReportPreview::open(sample(), &caller);
    Dialogs::setNextFileName(dir.filePath(QStringLiteral("missing/sheet.pdf")));
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!preview->saveAsPdf());
    // The request for a file name is logged as well, so the warning is the second entry.
    QCOMPARE(Dialogs::log().size(), 2);
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Warning);
}

// The preview is a widget, so this needs the main that creates a QApplication and not the guiless
// one.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
