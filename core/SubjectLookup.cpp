#include "SubjectLookup.h"

#include "RecordView.h"
#include "Schema.h"
#include "SubjectCode.h"
#include "Transaction.h"

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

bool hasRow(const QString& table, const QString& code)
{
    RecordView view(DatabaseKind::Main, table);
    return view.selectBy(table == Answer::Table ? Answer::Code : IDE::Code, code);
}

bool addAnswerRow(const QString& code)
{
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return false;
    RecordView answer(DatabaseKind::Main, Answer::Table);
    answer.addRow();
    answer.setValue(Answer::Code, code);
    return answer.writeRow() && transaction.commit();
}

} // namespace

SubjectLookup::Result SubjectLookup::find(const QString& typed, Needs needs, MissingAnswerRow missing)
{
    Result result;
    const QString normalized = normalizeSubjectCode(typed);
    if (normalized.isEmpty()) {
        result.outcome = Outcome::NoCode;
        return result;
    }

    const QString neededTable = needs == Needs::AnswerRow ? Answer::Table : IDE::Table;
    QString code = normalized;
    if (!hasRow(neededTable, code)) {
        // A row stored before codes were normalised keeps the exact text it was typed with.
        if (typed == normalized || !hasRow(neededTable, typed))
            return result;
        code = typed;
    }
    result.code = code;
    result.hasAnswerRow = needs == Needs::AnswerRow || hasRow(Answer::Table, code);
    result.hasSubjectRow = needs == Needs::SubjectRow || hasRow(IDE::Table, code);
    result.outcome = Outcome::Found;

    if (!result.hasAnswerRow && missing == MissingAnswerRow::Add) {
        result.hasAnswerRow = addAnswerRow(code);
        if (!result.hasAnswerRow)
            result.outcome = Outcome::AddFailed;
    }
    return result;
}

} // namespace quorvia
