#pragma once

#include "core/Questionnaire.h"
#include "kit/ClinicData.h"
#include "report/ReportTemplate.h"

#include <QString>

#include <array>

namespace quorvia {

/// What the score sheet prints, as the scoring window's boxes hold it.
struct ScoreSheetInput {
    QString clinicName;
    QString address; // printed after "آدرس: "
    QString firstName;
    QString lastName;
    QString age;
    QString education;
    QString date;
    std::array<QString, ScaleCount> scores;
};

/// The score sheet: clinic header, the subject's identity table, the 15 scale scores in a
/// two-column table, the address and the contact text, all in the detail band.
///
/// Labels: "clinicName", "title", the identity captions "fNameCaption", "lNameCaption",
/// "ageCaption", "educationCaption", "dateCaption" and values "fName", "lName", "age",
/// "education", "date"; per scale k "scaleCaption<k>" (the score-sheet wording) and "score<k>";
/// "address" and "contact". Picture box "logo".
class ScoreSheetReport {
public:
    static constexpr int DetailHeight = 9000;

    static ReportTemplate makeTemplate();

    /// Fills a fresh template: the logo only while the logo flag is set, the values unchanged.
    /// False when an element is missing.
    static bool fill(ReportTemplate& report, const ScoreSheetInput& input, const ClinicData& clinic);
};

} // namespace quorvia
