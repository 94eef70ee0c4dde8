/*
 * Turns an import's result into text for the user. A failure becomes one sentence by its problem
 * code, while a finished import becomes a summary of lines, which takes the reason for each listed
 * row from why(). Details from the report are put into the templates of importtexts.
 */
#include "kit/ImportReportText.h"

#include "kit/ImportTexts.h"

#include <QStringList>

namespace quorvia {

using namespace importtexts;

QString ImportReportText::problem(const ImportReport& report)
{
    switch (report.problem) {
    case ImportReport::Problem::None:
        return {};
    case ImportReport::Problem::NotJet:
        return NotJet;
    case ImportReport::Problem::NoHelper:
        return NoHelper;
    case ImportReport::Problem::Damaged:
        return Damaged;
    case ImportReport::Problem::TemporaryLeft:
        return TemporaryLeft.arg(report.detail);
    case ImportReport::Problem::TableMissing:
        return TableMissing.arg(report.table);
    case ImportReport::Problem::ColumnMissing:
        // Both names go in with one call, so a percent sign and digit inside the table's name are
        // not taken for a marker.
        return ColumnMissing.arg(report.table, report.column);
    case ImportReport::Problem::EngineError:
        // The detail is the whole message here, without a template around it.
        return report.detail;
    case ImportReport::Problem::KeptCopyNotMade:
        return KeptCopyNotMade.arg(report.detail);
    case ImportReport::Problem::NotPlaced:
        return NotPlaced.arg(report.detail);
    }
    return {};
}

QString ImportReportText::why(const ImportReport::Skipped& skipped)
{
    switch (skipped.why) {
    case ImportReport::Why::NoCode:
        return NoCode;
    case ImportReport::Why::SubjectTwice:
        return SubjectTwice;
    case ImportReport::Why::ScoreNotNumber:
        return ScoreNotNumber.arg(skipped.column, skipped.value);
    case ImportReport::Why::AnswersTwice:
        return AnswersTwice;
    case ImportReport::Why::BadResponse:
        // The first arg() fills %1 with the item; the second fills %2 with the answer.
        return BadResponse.arg(skipped.item).arg(skipped.value);
    case ImportReport::Why::BadItemNumber:
        return BadItemNumber;
    }
    return {};
}

QString ImportReportText::summary(const ImportReport& report)
{
    QStringList lines;
    lines << Subjects.arg(report.subjects) << AnswerRows.arg(report.answers)
          << QuestionTexts.arg(report.questions);
    if (report.clinic)
        lines << ClinicMoved;
    if (!report.keptAs.isEmpty())
        lines << KeptAs << report.keptAs;
    if (!report.skipped.isEmpty()) {
        // The empty string makes a blank line between the counts and the rows.
        lines << QString() << RowsLeft.arg(report.skipped.size());
        constexpr qsizetype Listed = 30;
        for (qsizetype i = 0; i < report.skipped.size() && i < Listed; ++i) {
            const ImportReport::Skipped& s = report.skipped[i];
            // Any table other than these two is worded as a question row.
            const QString where = s.table == QLatin1String("IDE")      ? SubjectRow
                                  : s.table == QLatin1String("Answer") ? AnswerRow
                                                                       : QuestionRow;
            // A code of blanks only counts as none; any other is shown untrimmed, as stored.
            const QString code = s.code.trimmed().isEmpty() ? NoCodeGiven : Code.arg(s.code);
            lines << RowLeft.arg(where, code, why(s));
        }
        // With 42 rows left out, 30 are listed and this line reports the other 12.
        if (report.skipped.size() > Listed)
            lines << MoreRowsLeft.arg(report.skipped.size() - Listed);
    }
    return lines.join(u'\n');
}

} // namespace quorvia
