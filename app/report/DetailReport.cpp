/*
 * Draws a ruled table of scales with their items answered 5 and 6, and fills it for one subject.
 * makeTemplate() builds the rules, headings and cells from the fixed coordinates below and sets
 * the scale captions for good. fill() then replaces only the frame's data and the two item lists
 * per scale, finding the cells by the names indexed() forms in both methods.
 */
#include "report/DetailReport.h"

#include "report/ReportFonts.h"
#include "report/ReportTexts.h"

namespace quorvia {

namespace {

// The table's box, column rules, row rules and the tops of the 15 rows' cells.
constexpr QRect Box(304, 3312, 10275, 7920);
// The columns run from right to left: captions right of 7648, fives between the two rules, sixes
// left of 4048.
constexpr std::array<int, 2> ColumnRules{7648, 4048};
// The first rule closes the heading row, and the others follow every 480 units. The last row is
// closed by the bottom of the box, not by a rule of its own.
constexpr std::array<int, 15> RowRules{3984, 4464, 4944, 5424, 5904, 6384,  6864, 7344,
                                       7824, 8304, 8784, 9264, 9744, 10224, 10704};
// The tops are not evenly spaced, but each cell stays between its rules: row 1 covers 4575 to
// 4919, between 4464 and 4944. A larger ScaleCount would compile and leave the added tops at 0.
constexpr std::array<int, ScaleCount> CellTops{4008, 4575, 5046, 5517, 5988, 6458,  6929, 7400,
                                               7934, 8328, 8895, 9366, 9837, 10308, 10778};
// Only the first row starts close enough under its rule (4008 against 3984) for this height. At
// row 1's top, 4575 + 440 = 5015 would cross the rule at 4944.
constexpr int FirstCellHeight = 440;
constexpr int CellHeight = 344;
constexpr int HeaderTop = 3408;
constexpr int HeaderHeight = 480;

QString indexed(const char* name, int k)
{
    return QString::fromLatin1(name) + QString::number(k);
}

} // namespace

ReportTemplate DetailReport::makeTemplate()
{
    using namespace reporttexts;
    QList<ReportElement> elements = ProfileReportFrame::headerElements();

    // Added up from the width because QRect::right() is one less than left + width. The edges are
    // 10579 and 11232, the latter within DetailHeight.
    const int right = Box.left() + Box.width();
    const int bottom = Box.top() + Box.height();
    elements << ReportElement::rule(QStringLiteral("boxTop"), QLine(Box.left(), Box.top(), right, Box.top()))
             << ReportElement::rule(QStringLiteral("boxBottom"), QLine(Box.left(), bottom, right, bottom))
             << ReportElement::rule(QStringLiteral("boxLeft"),
                                    QLine(Box.left(), Box.top(), Box.left(), bottom))
             << ReportElement::rule(QStringLiteral("boxRight"), QLine(right, Box.top(), right, bottom));
    for (int i = 0; i < int(ColumnRules.size()); ++i) {
        const int x = ColumnRules[i];
        elements << ReportElement::rule(indexed("columnRule", i + 1), QLine(x, Box.top(), x, bottom));
    }
    for (int i = 0; i < int(RowRules.size()); ++i) {
        const int y = RowRules[i];
        // Rules are numbered from 1, whereas the cells below are numbered from 0 like the scales.
        elements << ReportElement::rule(indexed("rowRule", i + 1), QLine(Box.left(), y, right, y));
    }

    const auto header = [](const char* name, int x, int width, const QString& caption) {
        return ReportElement::label(QString::fromLatin1(name), QRect(x, HeaderTop, width, HeaderHeight),
                                    reportfonts::caption(), Qt::AlignHCenter | Qt::AlignVCenter, caption);
    };
    elements << header("schemasHeader", 7696, 2784, SchemasHeader)
             << header("fivesHeader", 4336, 3162, FivesHeader)
             << header("sixesHeader", 592, 3162, SixesHeader);

    for (int k = 0; k < ScaleCount; ++k) {
        const int top = CellTops[k];
        const int height = k == 0 ? FirstCellHeight : CellHeight;
        const Qt::Alignment cell = Qt::AlignRight | Qt::AlignVCenter;
        elements << ReportElement::label(indexed("scaleCaption", k), QRect(7696, top, 2784, height),
                                         reportfonts::tableCaption(), cell,
                                         ScaleTable()[k].caption.toString())
                 << ReportElement::label(indexed("fives", k), QRect(4116, top, 3459, height),
                                         reportfonts::itemList(), cell)
                 << ReportElement::label(indexed("sixes", k), QRect(372, top, 3555, height),
                                         reportfonts::itemList(), cell);
    }

    ReportBand detail{QString::fromLatin1(ReportTemplate::DetailBand), DetailHeight, elements};
    ReportBand footer{QString::fromLatin1(ReportTemplate::PageFooterBand), ProfileReportFrame::FooterHeight,
                      ProfileReportFrame::footerElements()};
    return ReportTemplate(reporttexts::DetailReportTitle, {detail, footer});
}

bool DetailReport::fill(ReportTemplate& report, const ProfileReportSubject& subject,
                        const ScoreSummary& summary, const ClinicData& clinic)
{
    const QString detail = QString::fromLatin1(ReportTemplate::DetailBand);
    bool ok = ProfileReportFrame::fill(report, subject, clinic);
    for (int k = 0; k < ScaleCount; ++k) {
        // Each list goes into its cell unchanged, and a failed cell does not stop the rest.
        ok &= report.setCaption(detail, indexed("fives", k), summary.fives[k]);
        ok &= report.setCaption(detail, indexed("sixes", k), summary.sixes[k]);
    }
    return ok;
}

} // namespace quorvia
