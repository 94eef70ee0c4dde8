/*
 * Lays out the score sheet as named rules, labels and a picture box, and later writes one
 * subject's values into them. makeTemplate() computes boxes from the tables of rule positions
 * below; fill() finds the same elements again by name. The two methods share nothing but these
 * names, so a name changed in one of them makes fill() return false. Positions are in twips.
 */
#include "report/ScoreSheetReport.h"

#include "report/ReportFonts.h"
#include "report/ReportTexts.h"

namespace quorvia {

namespace {

// Identity table: rules and columns (right to left: first name, last name, age, education, date).
constexpr std::array<int, 3> IdentityRows{1764, 2331, 2898};
// Listed left to right, although the sheet reads right to left. The same numbers appear as cell
// edges in columns[] of makeTemplate(), so a rule moved here must be moved there too.
constexpr std::array<int, 6> IdentityColumns{693, 1827, 3276, 3969, 5481, 6678};
constexpr int IdentityRight = 6677;
constexpr int CaptionTop = 1827;
constexpr int CaptionHeight = 465;
constexpr int NameValueTop = 2331;
// Age, education and date values start 63 twips below the names and end at the same ValueBottom,
// which leaves them 441 twips of height against 504 for the names.
constexpr int OtherValueTop = 2394;
constexpr int ValueBottom = 2835;
constexpr int CellInset = 45;

// Score table: rules and columns; scales 0 … 7 on the right, 8 … 14 on the left.
constexpr std::array<int, 9> ScoreRows{2961, 3591, 4158, 4725, 5292, 5859, 6426, 6993, 7623};
constexpr std::array<int, 5> ScoreColumns{1071, 1638, 3906, 4473, 6678};
constexpr int ScoreLeft = 1071;
constexpr int ScoreRight = 6677;
constexpr int RowInset = 30;
constexpr int RightCaptionX = 4520, RightCaptionWidth = 2124; // clear of the rule at 4473
// Spans 3969 to 4419, between the rules at 3906 and 4473.
constexpr int RightScoreX = 3969, RightScoreWidth = 450;
// Spans 1700 to 3880, between the rules at 1638 and 3906.
constexpr int LeftCaptionX = 1700, LeftCaptionWidth = 2180;
constexpr int LeftScoreX = 1134, LeftScoreWidth = 459;
// ScoreRows must hold one rule more than this, because the last row reads ScoreRows[row + 1]: 9
// rules enclose 8 rows.
constexpr int RowsPerColumn = 8;

// Builds numbered element names, such as "score" and 3 to "score3". Rules are numbered from 1,
// scale labels from 0 so that the number equals the scale index.
QString indexed(const char* name, int k)
{
    return QString::fromLatin1(name) + QString::number(k);
}

} // namespace

// Collects all elements in one list that becomes the detail band. Value labels are created without
// text; fill() supplies it.
ReportTemplate ScoreSheetReport::makeTemplate()
{
    using namespace reporttexts;
    QList<ReportElement> e;
    e << ReportElement::pictureBox(QStringLiteral("logo"), QRect(793, 115, 917, 896))
      << ReportElement::label(QStringLiteral("clinicName"), QRect(630, 189, 6105, 510),
                              reportfonts::clinicName(), Qt::AlignHCenter | Qt::AlignVCenter)
      << ReportElement::label(QStringLiteral("title"), QRect(630, 1071, 6105, 510), reportfonts::title(),
                              Qt::AlignHCenter | Qt::AlignVCenter, ScoreSheetTitle);

    for (int i = 0; i < int(IdentityRows.size()); ++i) {
        const int y = IdentityRows[i];
        e << ReportElement::rule(indexed("identityRow", i + 1),
                                 QLine(IdentityColumns.front(), y, IdentityRight, y));
    }
    // Column rules run only from the first to the last identity row, 1764 to 2898, so they close
    // the table without overshooting it.
    for (int i = 0; i < int(IdentityColumns.size()); ++i) {
        const int x = IdentityColumns[i];
        e << ReportElement::rule(indexed("identityColumn", i + 1),
                                 QLine(x, IdentityRows.front(), x, IdentityRows.back()));
    }

    struct IdentityColumn {
        const char* caption;
        const char* value;
        int left;
        int right;
        // Refers to a reporttexts constant, which outlives this local array.
        const QString& text;
        int valueTop;
    };
    const IdentityColumn columns[] = {
        {"fNameCaption", "fName", 5481, 6678, FirstNameCaption, NameValueTop},
        {"lNameCaption", "lName", 3969, 5481, LastNameCaption, NameValueTop},
        {"ageCaption", "age", 3276, 3969, AgeCaption, OtherValueTop},
        {"educationCaption", "education", 1827, 3276, EducationCaption, OtherValueTop},
        {"dateCaption", "date", 693, 1827, DateCaption, OtherValueTop},
    };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    for (const IdentityColumn& c : columns) {
        const int x = c.left + CellInset;
        // The inset is taken off both sides: the first-name cell from 5481 to 6678 gives x = 5526
        // and width 1107, ending at 6633.
        const int width = c.right - c.left - 2 * CellInset;
        e << ReportElement::label(QString::fromLatin1(c.caption), QRect(x, CaptionTop, width, CaptionHeight),
                                  reportfonts::caption(), centred, c.text)
          << ReportElement::label(QString::fromLatin1(c.value),
                                  QRect(x, c.valueTop, width, ValueBottom - c.valueTop), reportfonts::value(),
                                  centred);
    }

    for (int i = 0; i < int(ScoreRows.size()); ++i) {
        const int y = ScoreRows[i];
        e << ReportElement::rule(indexed("scoreRow", i + 1), QLine(ScoreLeft, y, ScoreRight, y));
    }
    for (int i = 0; i < int(ScoreColumns.size()); ++i) {
        const int x = ScoreColumns[i];
        e << ReportElement::rule(indexed("scoreColumn", i + 1),
                                 QLine(x, ScoreRows.front(), x, ScoreRows.back()));
    }
    for (int k = 0; k < ScaleCount; ++k) {
        // Scale 10 falls in row 2 of the left half: top 4158 + 30 = 4188, height 4725 - 4158 - 60
        // = 507. With scales 0 to 14 the left half's eighth row stays empty.
        const int row = k % RowsPerColumn;
        const bool right = k < RowsPerColumn;
        const int top = ScoreRows[row] + RowInset;
        const int height = ScoreRows[row + 1] - ScoreRows[row] - 2 * RowInset;
        const QRect caption = right ? QRect(RightCaptionX, top, RightCaptionWidth, height)
                                    : QRect(LeftCaptionX, top, LeftCaptionWidth, height);
        const QRect score = right ? QRect(RightScoreX, top, RightScoreWidth, height)
                                  : QRect(LeftScoreX, top, LeftScoreWidth, height);
        e << ReportElement::label(indexed("scaleCaption", k), caption, reportfonts::sheetCaption(),
                                  Qt::AlignRight | Qt::AlignVCenter, ScaleTable()[k].sheetCaption.toString())
          << ReportElement::label(indexed("score", k), score, reportfonts::score(), centred);
    }

    // Built apart from the list because its reading direction has to be changed before it is
    // copied in.
    ReportElement contact = ReportElement::label(QStringLiteral("contact"), QRect(1091, 7680, 2835, 1200),
                                                 reportfonts::contact(), Qt::AlignLeft);
    // E-mail addresses, handles and telephone numbers read left to right.
    contact.rightToLeft = false;
    e << ReportElement::label(QStringLiteral("address"), QRect(3906, 7686, 2772, 944), reportfonts::footer(),
                              Qt::AlignRight)
      << contact;

    // The footer band has height 0 and no elements; the address and contact text belong to the
    // detail band.
    return ReportTemplate(reporttexts::ScoreSheetReportTitle,
                          {ReportBand{QString::fromLatin1(ReportTemplate::DetailBand), DetailHeight, e},
                           ReportBand{QString::fromLatin1(ReportTemplate::PageFooterBand), 0, {}}});
}

// Writes each value by element name and reports whether every target was found. A miss does not
// undo the values already written, so a template that returned false is partly filled.
bool ScoreSheetReport::fill(ReportTemplate& report, const ScoreSheetInput& input, const ClinicData& clinic)
{
    const QString band = QString::fromLatin1(ReportTemplate::DetailBand);
    bool ok = true;
    // With the flag off the picture box stays as the template made it, and its absence would not
    // count as a failure.
    if (clinic.logoFlag)
        ok &= report.setPicture(band, QStringLiteral("logo"), clinic.logo);
    ok &= report.setCaption(band, QStringLiteral("clinicName"), input.clinicName);
    ok &= report.setCaption(band, QStringLiteral("fName"), input.firstName);
    ok &= report.setCaption(band, QStringLiteral("lName"), input.lastName);
    ok &= report.setCaption(band, QStringLiteral("age"), input.age);
    ok &= report.setCaption(band, QStringLiteral("education"), input.education);
    ok &= report.setCaption(band, QStringLiteral("date"), input.date);
    ok &= report.setCaption(band, QStringLiteral("address"), reporttexts::AddressPrefix + input.address);
    // &= does not short-circuit, so the remaining captions are still set after a miss.
    for (int k = 0; k < ScaleCount; ++k)
        ok &= report.setCaption(band, indexed("score", k), input.scores[k]);
    ok &= report.setCaption(band, QStringLiteral("contact"), clinic.contactText);
    return ok;
}

} // namespace quorvia
