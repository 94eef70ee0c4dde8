#pragma once

#include "kit/ClinicData.h"
#include "report/ReportTemplate.h"
#include "report/ScoreSheetReport.h"

#include <QString>

class QWidget;

namespace quorvia {

class ReportPreview;

/// The score sheet's print action. The scoring window allows one print per selection: its ready
/// flag is "1" after a selection and is emptied once the sheet has been shown.
class ScoreSheetPrint {
public:
    /// The "select first" message closes itself after this long.
    static constexpr int NotReadyConfirmMs = 2000;

    enum class Outcome {
        NotReady, // the ready flag was empty: the message was shown, nothing printed
        Shown,    // the sheet is open in a preview: the caller empties its ready flag
        Failed,   // filling or showing failed: nothing shown, the ready flag stays as it was
    };

    /// Prints for a scoring window `parent` (the message's parent) whose ready flag is
    /// `readyFlag` and whose answer view holds `dataRows` rows of the subject (one once
    /// selected). `report` is the template to fill. The preview belongs to `previewOwner`, or to
    /// no window when that is null, so that it outlives the scoring window.
    static Outcome run(QWidget* parent, const QString& readyFlag, int dataRows, const ScoreSheetInput& input,
                       const ClinicData& clinic, ReportTemplate report = ScoreSheetReport::makeTemplate(),
                       ReportPreview** preview = nullptr, QWidget* previewOwner = nullptr);
};

} // namespace quorvia
