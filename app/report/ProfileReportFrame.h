#pragma once

#include "kit/ClinicData.h"
#include "report/ReportElement.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace quorvia {

/// What the chart report and the detailed-scores report print around their body: the clinic
/// name, the subject as the chart window holds it, and the address for the page footer.
struct ProfileReportSubject {
    QString clinicName;
    QString nameLine;
    QString age;
    QString gender;
    QString marital;
    QString education;
    QString date;
    QString unansweredCount;
    QString address;
};

/// The header of the detail band and the page footer that the chart report and the
/// detailed-scores report share, element for element and position for position.
///
/// Detail band: picture box "logo"; labels "clinicName", "title", "dateCaption", "date",
/// "nameCaption", "name", "ageCaption", "age", "genderCaption", "gender", "maritalCaption",
/// "marital", "educationCaption", "education", "unansweredCaption", "unanswered".
/// Page footer: labels "address", "contact".
class ProfileReportFrame {
public:
    static constexpr int FooterHeight = 1500;

    static QList<ReportElement> headerElements();
    static QList<ReportElement> footerElements();

    /// Sets the header and footer: the logo only while the logo flag is set, the subject's
    /// values, the address and the clinic contact text. False when an element is missing.
    static bool fill(ReportTemplate& report, const ProfileReportSubject& subject, const ClinicData& clinic);
};

} // namespace quorvia
