/*
 * Decides whether a score sheet may be shown and opens its preview. An empty ready flag stops
 * first, then a missing row or a failed fill, so only a completely filled template is opened. The
 * caller's preview pointer is written on success alone.
 */
#include "report/ScoreSheetPrint.h"

#include "kit/Dialogs.h"
#include "report/ReportPreview.h"
#include "report/ReportTexts.h"

namespace quorvia {

ScoreSheetPrint::Outcome ScoreSheetPrint::run(QWidget* parent, const QString& readyFlag, int dataRows,
                                              const ScoreSheetInput& input, const ClinicData& clinic,
                                              ReportTemplate report, ReportPreview** preview,
                                              QWidget* previewOwner)
{
    if (readyFlag.isEmpty()) {
        Dialogs::autoConfirm(parent, reporttexts::NotReady, NotReadyConfirmMs);
        return Outcome::NotReady;
    }
    // Without the subject's row the detail band would not print: an empty sheet is no print.
    report.setDataSourceRows(dataRows);
    // The template is this call's own copy, so a partly filled one is dropped on failure.
    if (dataRows < 1 || !ScoreSheetReport::fill(report, input, clinic))
        return Outcome::Failed;
    ReportPreview* shown = ReportPreview::open(report, previewOwner);
    if (preview)
        *preview = shown;
    return Outcome::Shown;
}

} // namespace quorvia
