/*
 * Lays out the chart report and puts one subject's data into it. makeTemplate() names the elements
 * and fill() finds them again by band and name, so a name has to change in both.
 */
#include "report/ChartReport.h"

#include "report/ReportFonts.h"
#include "report/ReportTexts.h"

namespace quorvia {

ReportTemplate ChartReport::makeTemplate()
{
    ReportBand detail{QString::fromLatin1(ReportTemplate::DetailBand), DetailHeight,
                      ProfileReportFrame::headerElements()};
    // The boxes stack without overlap: the picture ends at 2989 + 8931 = 11920, the note runs from
    // 11959 to 13770, and DetailHeight is 13800.
    detail.elements << ReportElement::pictureBox(QStringLiteral("chart"), QRect(361, 2989, 10425, 8931))
                    << ReportElement::label(QStringLiteral("note"), QRect(403, 11959, 10374, 1811),
                                            reportfonts::value(), Qt::AlignRight);
    ReportBand footer{QString::fromLatin1(ReportTemplate::PageFooterBand), ProfileReportFrame::FooterHeight,
                      ProfileReportFrame::footerElements()};
    return ReportTemplate(reporttexts::ChartReportTitle, {detail, footer});
}

bool ChartReport::fill(ReportTemplate& report, const ProfileReportSubject& subject, const QImage& chart,
                       const QString& note, const ClinicData& clinic)
{
    const QString detail = QString::fromLatin1(ReportTemplate::DetailBand);
    // &= does not short-circuit, so one failed element still leaves the others filled while the
    // result turns false.
    bool ok = ProfileReportFrame::fill(report, subject, clinic);
    ok &= report.setPicture(detail, QStringLiteral("chart"), chart);
    ok &= report.setCaption(detail, QStringLiteral("note"), note);
    return ok;
}

} // namespace quorvia
