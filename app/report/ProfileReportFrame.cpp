/*
 * Builds the fixed elements that two reports have in common and later fills them with one
 * subject's values. The two element lists carry positions, fonts and the constant captions, while
 * the value labels start empty. fill() then finds each element by band and name, so the names in
 * the lists and in fill() must stay the same. The elements have to be in the report's detail and
 * page footer bands before fill() is called.
 */
#include "report/ProfileReportFrame.h"

#include "report/ReportFonts.h"
#include "report/ReportTexts.h"

namespace quorvia {

namespace {

// In twips, so a 10 point line, 200 twips of font size, has room above and below it.
constexpr int LineHeight = 372;

// A caption gets its text here, once; fill() does not touch it again.
ReportElement caption(const char* name, int x, int y, int width, const QString& caption)
{
    return ReportElement::label(QString::fromLatin1(name), QRect(x, y, width, LineHeight),
                                reportfonts::caption(), Qt::AlignRight, caption);
}

// Has no text until fill() sets it, and an empty label paints nothing.
ReportElement value(const char* name, int x, int y, int width)
{
    return ReportElement::label(QString::fromLatin1(name), QRect(x, y, width, LineHeight),
                                reportfonts::value(), Qt::AlignRight);
}

} // namespace

QList<ReportElement> ProfileReportFrame::headerElements()
{
    using namespace reporttexts;
    // The row reads right to left, so a value box lies to the left of its caption: the name value
    // ends at 7487 + 1890 = 9377 and its caption starts at 9408. The logo box reaches x = 1571,
    // slightly into the clinic name box at 1548, and elements are painted in list order.
    return {
        ReportElement::pictureBox(QStringLiteral("logo"), QRect(87, 99, 1484, 1400)),
        ReportElement::label(QStringLiteral("clinicName"), QRect(1548, 40, 9105, 540),
                             reportfonts::clinicName(), Qt::AlignHCenter),
        ReportElement::label(QStringLiteral("title"), QRect(4090, 655, 3437, 1045), reportfonts::title(),
                             Qt::AlignHCenter, ChartTitle),
        caption("dateCaption", 2479, 1671, 450, ChartDateCaption),
        value("date", 1135, 1671, 1350),
        caption("nameCaption", 9408, 2060, 1353, ChartNameCaption),
        value("name", 7487, 2072, 1890),
        caption("ageCaption", 6891, 2072, 585, ChartAgeCaption),
        value("age", 6315, 2072, 585),
        caption("genderCaption", 5739, 2072, 585, ChartGenderCaption),
        value("gender", 5163, 2072, 585),
        caption("maritalCaption", 4587, 2072, 585, ChartMaritalCaption),
        value("marital", 3915, 2072, 681),
        caption("educationCaption", 2592, 2060, 1350, ChartEducationCaption),
        value("education", 672, 2060, 1926),
        caption("unansweredCaption", 8969, 2444, 1935, ChartUnansweredCaption),
        value("unanswered", 7604, 2444, 1260),
    };
}

QList<ReportElement> ProfileReportFrame::footerElements()
{
    // label() leaves the reading direction at its right-to-left default, so it is changed on a
    // local copy before the list is built.
    ReportElement contact = ReportElement::label(QStringLiteral("contact"), QRect(143, 103, 5226, 1343),
                                                 reportfonts::contact(), Qt::AlignLeft);
    // E-mail addresses, handles and telephone numbers read left to right.
    contact.rightToLeft = false;
    // Both boxes end at 103 + 1343 = 1446 twips, inside the footer's 1500. Keep FooterHeight in
    // step when they grow.
    return {
        ReportElement::label(QStringLiteral("address"), QRect(5448, 103, 5146, 1343), reportfonts::footer(),
                             Qt::AlignRight),
        contact,
    };
}

bool ProfileReportFrame::fill(ReportTemplate& report, const ProfileReportSubject& subject,
                              const ClinicData& clinic)
{
    const QString detail = QString::fromLatin1(ReportTemplate::DetailBand);
    const QString footer = QString::fromLatin1(ReportTemplate::PageFooterBand);
    bool ok = true;
    // With the flag clear the box is left as the template holds it; a box with a null picture
    // paints nothing.
    if (clinic.logoFlag)
        ok &= report.setPicture(detail, QStringLiteral("logo"), clinic.logo);
    // The &= does not short-circuit, so one failed element makes the result false but the
    // remaining ones are still set.
    ok &= report.setCaption(detail, QStringLiteral("clinicName"), subject.clinicName);
    ok &= report.setCaption(detail, QStringLiteral("name"), subject.nameLine);
    ok &= report.setCaption(detail, QStringLiteral("age"), subject.age);
    ok &= report.setCaption(detail, QStringLiteral("gender"), subject.gender);
    ok &= report.setCaption(detail, QStringLiteral("marital"), subject.marital);
    ok &= report.setCaption(detail, QStringLiteral("education"), subject.education);
    ok &= report.setCaption(detail, QStringLiteral("date"), subject.date);
    ok &= report.setCaption(detail, QStringLiteral("unanswered"), subject.unansweredCount);
    ok &= report.setCaption(footer, QStringLiteral("address"), subject.address);
    ok &= report.setCaption(footer, QStringLiteral("contact"), clinic.contactText);
    return ok;
}

} // namespace quorvia
