/*
 * Turns the status codes of a failed database or settings check into Persian messages. unusable()
 * handles a whole status: it picks a reason by cause, calling schema() or settings() for the
 * detailed ones, and sets it into a sentence that names the server or the file. An unreachable
 * server takes its own route through unreachable(), whose text is already complete. schema() and
 * settings() return fragments without a closing full stop, since the enclosing sentence supplies
 * it.
 */
#include "kit/DatabaseProblemText.h"

#include "core/DirectionMarks.h"
#include "kit/DatabaseTexts.h"

namespace quorvia {

using namespace databasetexts;

QString DatabaseProblemText::schema(const SchemaProblem& problem)
{
    switch (problem.kind) {
    case SchemaProblem::Kind::None:
        return {};
    case SchemaProblem::Kind::NotADatabase:
        return NotADatabase;
    case SchemaProblem::Kind::Unreadable:
        return ServerUnreadable;
    case SchemaProblem::Kind::NotATable:
        return NotATable.arg(problem.table);
    case SchemaProblem::Kind::TableMissing:
        return TableMissing.arg(problem.table);
    case SchemaProblem::Kind::ColumnMissing:
        return ColumnMissing.arg(problem.column, problem.table);
    case SchemaProblem::Kind::SettingsRowMissing:
        return SettingsRowMissing;
    }
    return {};
}

QString DatabaseProblemText::settings(StoreSettings::Problem problem, const QString& value)
{
    const QString file = StoreSettings::fileName();
    switch (problem) {
    case StoreSettings::Problem::None:
        return {};
    case StoreSettings::Problem::Unreadable:
        return SettingsUnreadable.arg(file);
    case StoreSettings::Problem::UnknownDriver:
        // Both values go in with one arg() call, so a "%2" inside the user's text is not taken for
        // a placeholder.
        return UnknownDriver.arg(value, file);
    case StoreSettings::Problem::PasswordInFile:
        return PasswordInFile.arg(file);
    case StoreSettings::Problem::BadPort:
        return BadPort.arg(value, file);
    case StoreSettings::Problem::UnknownSslMode:
        return UnknownSslMode.arg(value, file);
    }
    return {};
}

QString DatabaseProblemText::unreachable(const DatabaseStatus& status)
{
    // libpq's English would scramble a Persian sentence: each of its lines stands on its own,
    // left to right.
    QString text = ServerUnreachable.arg(leftToRightRun(status.server));
    // Blank lines are dropped and inner whitespace is collapsed: "a\n \n b" adds two lines, "a"
    // and "b".
    for (const QString& line : status.detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const QString words = line.simplified(); !words.isEmpty())
            text += QLatin1Char('\n') + leftToRightRun(words);
    return text;
}

QString DatabaseProblemText::unusable(const DatabaseStatus& status)
{
    if (status.problem != DatabaseStatus::Problem::Unusable)
        return {};
    using Cause = DatabaseStatus::Cause;
    QString why;
    switch (status.cause) {
    case Cause::None:
    case Cause::EngineError:
        why = status.detail;
        break;
    case Cause::NotAFile:
        why = NotAFile;
        break;
    case Cause::ReadOnly:
        why = ReadOnly;
        break;
    case Cause::NotPlaced:
        why = NotPlaced;
        break;
    case Cause::Schema:
        why = schema(status.schema);
        break;
    case Cause::NoServerDriver:
        why = NoServerDriver;
        break;
    case Cause::NoConnection:
        return unreachable(status);
    case Cause::Settings:
        // Names the settings file and returns early, so a server name in the status cannot turn
        // this into a server message.
        return SettingsUnusable.arg(status.file, settings(status.settingsProblem, status.detail));
    }
    // A non-empty server name decides which sentence is used; a status about a file must leave it
    // empty.
    if (!status.server.isEmpty())
        return ServerUnusable.arg(status.server, why);
    return FileUnusable.arg(status.file, why);
}

} // namespace quorvia
