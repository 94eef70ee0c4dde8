/*
 * Turns the tables of an old Jet file into a new SQLite database, either the main one or the
 * settings one. Both builders follow the same path: JetReader reads the tables as text,
 * missingColumns checks their shape, and a fill function given to build writes the rows. That
 * check must come before the fill, which looks cells up by column index without testing for -1. In
 * the main database a row that cannot be taken is listed as skipped and the import goes on, while
 * a failed statement ends the whole build.
 */
#include "core/JetImport.h"

#include "core/JetReader.h"
#include "core/Questionnaire.h"
#include "core/Response.h"
#include "core/Schema.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvia {

namespace {

// Only called for a reading that failed, so the default stands for Damaged, TimedOut and Stopped.
ImportReport::Problem readFailure(JetReader::Outcome outcome)
{
    switch (outcome) {
    case JetReader::Outcome::NotJet:
    case JetReader::Outcome::Unsupported:
        return ImportReport::Problem::NotJet;
    case JetReader::Outcome::NoHelper:
        return ImportReport::Problem::NoHelper;
    default:
        return ImportReport::Problem::Damaged;
    }
}

ImportReport failed(ImportReport::Problem problem, const QString& detail = {})
{
    ImportReport report;
    report.problem = problem;
    report.detail = detail;
    return report;
}

ImportReport failed(const QString& engineError)
{
    return failed(ImportReport::Problem::EngineError, engineError);
}

ImportReport::Skipped skip(const QString& table, const QString& code, ImportReport::Why why,
                           const QString& column = {}, const QString& value = {}, int item = 0)
{
    ImportReport::Skipped skipped;
    skipped.table = table;
    skipped.code = code;
    skipped.why = why;
    skipped.column = column;
    skipped.value = value;
    skipped.item = item;
    return skipped;
}

// JetTable does not tell NULL from empty text, so both are written as NULL (an invalid QVariant
// binds as NULL).
QVariant stored(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// Stricter than Response::fromText: an imported cell holds the digit alone, no blanks around it.
bool isResponse(const QString& value)
{
    return value.isEmpty() ||
           (value.size() == 1 && Response::fromText(value).value_or(Response()).isAnswered());
}

// Opens a new SQLite file at `target`, creates the tables, runs `fill` in one transaction, and
// removes the file again when anything fails.
ImportReport build(const QString& target, DatabaseKind kind,
                   const std::function<bool(QSqlDatabase&, ImportReport&)>& fill, ImportReport report)
{
    // SQLite would open a file that is already there and keep its content, so a leftover has to go
    // before the tables are created.
    if (QFile::exists(target) && !QFile::remove(target))
        return failed(ImportReport::Problem::TemporaryLeft, target);
    const QString name =
        QStringLiteral("quorvia-import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // This block ends before removeDatabase below, because db and its queries must be gone by
        // the time their connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target);
        QString error;
        if (!db.open()) {
            report = failed(db.lastError().text());
        } else {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=EXTRA"));
            if (!Schema::create(db, kind, &error)) {
                report = failed(error);
            } else if (!db.transaction()) {
                report = failed(db.lastError().text());
            } else if (!fill(db, report)) {
                db.rollback();
                if (report.problem == ImportReport::Problem::None) {
                    report.problem = ImportReport::Problem::EngineError;
                    report.detail = db.lastError().text();
                }
            } else if (!db.commit()) {
                report = failed(db.lastError().text());
            } else {
                ok = true;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Runs after the connection is closed. When fill gave up, the report still holds the counts
    // and skipped rows gathered until then, though none of the rows were kept, so callers must go
    // by ok.
    if (!ok) {
        QFile::remove(target);
        report.ok = false;
        return report;
    }
    report.ok = true;
    return report;
}

// A table of the old file with every column this program needs; no problem when fine.
ImportReport missingColumns(const JetTable& table, const QString& name, const QStringList& columns)
{
    ImportReport report;
    if (!table.present) {
        report.problem = ImportReport::Problem::TableMissing;
        report.table = name;
        return report;
    }
    for (const QString& column : columns)
        if (table.column(column) < 0) {
            report.problem = ImportReport::Problem::ColumnMissing;
            report.table = name;
            report.column = column;
            return report;
        }
    return report;
}

QStringList without(QStringList columns, const QString& column)
{
    columns.removeAll(column);
    return columns;
}

// For table T with columns a and b this gives INSERT INTO T (a,b) VALUES (?,?), with the names as
// Schema::quote writes them. Values are bound by position, so callers must bind in the order of
// columns.
QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << Schema::quote(c);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Schema::quote(table), quoted.join(u','),
             QStringList(columns.size(), QStringLiteral("?")).join(u','));
}

} // namespace

// Reads the three tables in one helper run and checks all of them before build touches the target,
// so an unsuitable old file leaves the target as it was.
ImportReport JetImport::buildMain(const QString& jetPath, const QString& target)
{
    const QString ideName = Schema::ide().name;
    const QString answerName = Schema::answer().name;
    const QString qusName = Schema::qus().name;
    const JetReader::Result old = JetReader::read(jetPath, {ideName, answerName, qusName});
    if (!old.ok())
        return failed(readFailure(old.outcome));
    // The old IDs of these two tables are neither required nor copied.
    const QStringList ideColumns = without(Schema::ide().columnNames(), Schema::IDE::ID);
    const QStringList answerColumns = without(Schema::answer().columnNames(), Schema::Answer::ID);
    for (const auto& [table, columns] : {std::pair{ideName, ideColumns}, std::pair{answerName, answerColumns},
                                         std::pair{qusName, Schema::qus().columnNames()}})
        if (ImportReport missing = missingColumns(old.table(table), table, columns);
            missing.problem != ImportReport::Problem::None)
            return missing;

    // Captures by reference, which holds because build calls it before buildMain returns.
    // Returning false rolls everything back, including tables already filled.
    const auto fill = [&](QSqlDatabase& db, ImportReport& report) {
        // Subjects, in the old table's order.
        {
            const JetTable& ide = old.table(ideName);
            QSqlQuery insert(db);
            if (!insert.prepare(insertStatement(ideName, ideColumns)))
                return false;
            QSet<QString> taken;
            for (const QStringList& row : ide.rows) {
                // The code is kept and compared as it stands: "A1" and "A1 " are two subjects, and
                // only a code that is empty or all blanks is refused for its form.
                const QString subject = row[ide.column(Schema::IDE::Code)];
                std::optional<ImportReport::Skipped> left;
                if (subject.trimmed().isEmpty())
                    left = skip(ideName, subject, ImportReport::Why::NoCode);
                else if (taken.contains(subject))
                    left = skip(ideName, subject, ImportReport::Why::SubjectTwice);
                // The first reason found stays, since the score test needs left to be empty. An
                // empty score passes and is stored as NULL; "12" passes, while "12.5" fails toInt
                // and leaves out the whole row.
                for (const ScaleInfo& scale : ScaleTable()) {
                    const QString score = row[ide.column(Schema::IDE::score(scale.index))];
                    bool number = true;
                    if (!left && !score.isEmpty() && (score.toInt(&number), !number))
                        left = skip(ideName, subject, ImportReport::Why::ScoreNotNumber,
                                    Schema::IDE::score(scale.index), score);
                }
                if (left) {
                    report.skipped << *left;
                    continue;
                }
                for (int i = 0; i < ideColumns.size(); ++i)
                    insert.bindValue(i, stored(row[ide.column(ideColumns[i])]));
                if (!insert.exec())
                    return false;
                // Marked only after the insert, so a row left out for a bad score does not stop a
                // later row with the same code from being taken.
                taken.insert(subject);
                ++report.subjects;
            }
        }
        // Answer rows.
        {
            const JetTable& answer = old.table(answerName);
            QSqlQuery insert(db);
            if (!insert.prepare(insertStatement(answerName, answerColumns)))
                return false;
            QSet<QString> taken;
            for (const QStringList& row : answer.rows) {
                const QString subject = row[answer.column(Schema::Answer::Code)];
                std::optional<ImportReport::Skipped> left;
                if (subject.trimmed().isEmpty())
                    left = skip(answerName, subject, ImportReport::Why::NoCode);
                else if (taken.contains(subject))
                    left = skip(answerName, subject, ImportReport::Why::AnswersTwice);
                // Stops at the first bad item, so the report names one item per row. Blanks are
                // dropped before the test and again when binding: " 4 " becomes "4", while "7" or
                // "12" leaves out the whole row.
                for (int item = 1; !left && item <= ItemCount; ++item) {
                    const QString value = row[answer.column(Schema::Answer::item(item))].trimmed();
                    if (!isResponse(value))
                        left = skip(answerName, subject, ImportReport::Why::BadResponse, {}, value, item);
                }
                if (left) {
                    report.skipped << *left;
                    continue;
                }
                // The code goes to position 0 and item n to position n, so answerColumns must list
                // the code first and then the items in their order.
                insert.bindValue(0, subject);
                for (int item = 1; item <= ItemCount; ++item)
                    insert.bindValue(item, stored(row[answer.column(Schema::Answer::item(item))].trimmed()));
                if (!insert.exec())
                    return false;
                taken.insert(subject);
                ++report.answers;
            }
        }
        // Question texts replace the placeholders of the new database.
        {
            const JetTable& qus = old.table(qusName);
            QSqlQuery update(db);
            if (!update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                    .arg(Schema::quote(qusName), Schema::quote(Schema::QUS::QU),
                                         Schema::quote(Schema::QUS::Code))))
                return false;
            QSet<int> done;
            for (const QStringList& row : qus.rows) {
                const QString itemText = row[qus.column(Schema::QUS::Code)];
                bool number = false;
                // With 75 items, "75" passes, while "76", "0" and "x" are skipped. The first row
                // for a number wins; a second one is listed as BadItemNumber too.
                const int item = itemText.trimmed().toInt(&number);
                if (!number || item < 1 || item > ItemCount || done.contains(item)) {
                    report.skipped << skip(qusName, itemText, ImportReport::Why::BadItemNumber);
                    continue;
                }
                update.bindValue(0, row[qus.column(Schema::QUS::QU)]);
                update.bindValue(1, item);
                if (!update.exec())
                    return false;
                done.insert(item);
                ++report.questions;
            }
        }
        return true;
    };
    return build(target, DatabaseKind::Main, fill, {});
}

// Asks for one row only, because fill uses just the first. Unlike the subjects and answers in
// buildMain, the values go into a row that the new database already has.
ImportReport JetImport::buildSettings(const QString& jetPath, const QString& target)
{
    const QString themeName = Schema::theme().name;
    const JetReader::Result old = JetReader::read(jetPath, {themeName}, 1);
    if (!old.ok())
        return failed(readFailure(old.outcome));
    const QStringList columns = without(Schema::theme().columnNames(), Schema::Theme::ID);
    const JetTable& theme = old.table(themeName);
    if (ImportReport missing = missingColumns(theme, themeName, columns);
        missing.problem != ImportReport::Problem::None)
        return missing;

    const auto fill = [&](QSqlDatabase& db, ImportReport& report) {
        if (theme.rows.isEmpty())
            return true; // the new row keeps its defaults
        const QStringList& row = theme.rows.first();
        // Collects one "column = ?" part for each name. The statement has no WHERE, so it counts
        // on the table holding a single row.
        QStringList sets;
        for (const QString& c : columns)
            sets << Schema::quote(c) + QStringLiteral(" = ?");
        QSqlQuery update(db);
        if (!update.prepare(
                QStringLiteral("UPDATE %1 SET %2").arg(Schema::quote(themeName), sets.join(u','))))
            return false;
        for (int i = 0; i < columns.size(); ++i) {
            const QString value = row[theme.column(columns[i])];
            // Text that is no number, an empty cell included, counts as 0 here and so as no.
            if (columns[i] == Schema::Theme::Check1) {
                // Yes/no: Access writes -1 (or 1) for yes.
                update.bindValue(i, value.toInt() != 0 ? 1 : 0);
            } else if (columns[i] == Schema::Theme::TH) {
                // An empty or unreadable number becomes 1; "3" stays 3.
                bool number = false;
                const int th = value.toInt(&number);
                update.bindValue(i, number ? QVariant(th) : QVariant(1));
            } else {
                update.bindValue(i, stored(value));
            }
        }
        if (!update.exec())
            return false;
        report.clinic = true;
        return true;
    };
    return build(target, DatabaseKind::Settings, fill, {});
}

} // namespace quorvia
