#include "core/JetImport.h"

#include "core/JetReader.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace quorvia {

namespace {

QString readFailure(JetReader::Outcome outcome)
{
    switch (outcome) {
    case JetReader::Outcome::NotJet:
    case JetReader::Outcome::Unsupported:
        return QStringLiteral("فايل قديمي بانک اطلاعات اکسس 97 تا 2003 نيست");
    case JetReader::Outcome::NoHelper:
        return QStringLiteral("برنامه خواندن فايل هاي اکسس (quorviajet) کنار برنامه پيدا نشد");
    default:
        return QStringLiteral("فايل قديمي آسيب ديده است و خوانده نشد");
    }
}

ImportReport failed(const QString& problem)
{
    ImportReport report;
    report.problem = problem;
    return report;
}

QVariant stored(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

bool isResponse(const QString& value)
{
    return value.isEmpty() || (value.size() == 1 && value[0] >= u'1' && value[0] <= u'6');
}

// Opens a new SQLite file at `target`, creates the tables, runs `fill` in one transaction, and
// removes the file again when anything fails.
ImportReport build(const QString& target, DatabaseKind kind,
                   const std::function<bool(QSqlDatabase&, ImportReport&)>& fill, ImportReport report)
{
    if (QFile::exists(target) && !QFile::remove(target))
        return failed(QStringLiteral("فايل موقت «%1» پاک نشد").arg(target));
    const QString name =
        QStringLiteral("quorvia-import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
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
                if (report.problem.isEmpty())
                    report.problem = db.lastError().text();
            } else if (!db.commit()) {
                report = failed(db.lastError().text());
            } else {
                ok = true;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        QFile::remove(target);
        report.ok = false;
        return report;
    }
    report.ok = true;
    return report;
}

// A table of the old file with every column this program needs; empty problem when fine.
QString missingColumns(const JetTable& table, const QString& name, const QStringList& columns)
{
    if (!table.present)
        return QStringLiteral("در فايل قديمي جدول %1 نيست").arg(name);
    for (const QString& column : columns)
        if (table.column(column) < 0)
            return QStringLiteral("در جدول %1 فايل قديمي ستون %2 نيست").arg(name, column);
    return {};
}

QStringList without(QStringList columns, const QString& column)
{
    columns.removeAll(column);
    return columns;
}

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

QString ImportReport::summary() const
{
    QStringList lines;
    lines << QStringLiteral("آزمودني ها: %1").arg(subjects)
          << QStringLiteral("رديف هاي پاسخ: %1").arg(answers)
          << QStringLiteral("متن سؤال ها: %1").arg(questions);
    if (clinic)
        lines << QStringLiteral("مشخصات کلينيک منتقل شد.");
    if (!keptAs.isEmpty())
        lines << QStringLiteral("فايل هاي قديمي با اين نام ها نگه داشته شدند:") << keptAs;
    if (!skipped.isEmpty()) {
        lines << QString() << QStringLiteral("%1 رديف منتقل نشد:").arg(skipped.size());
        constexpr qsizetype Listed = 30;
        for (qsizetype i = 0; i < skipped.size() && i < Listed; ++i) {
            const Skipped& s = skipped[i];
            const QString where = s.table == Schema::IDE::Table      ? QStringLiteral("آزمودني")
                                  : s.table == Schema::Answer::Table ? QStringLiteral("رديف پاسخ")
                                                                     : QStringLiteral("سؤال");
            const QString code = s.code.trimmed().isEmpty() ? QStringLiteral("بدون کد")
                                                            : QStringLiteral("کد «%1»").arg(s.code);
            lines << QStringLiteral("%1 با %2: %3.").arg(where, code, s.why);
        }
        if (skipped.size() > Listed)
            lines << QStringLiteral("و %1 رديف ديگر.").arg(skipped.size() - Listed);
    }
    return lines.join(u'\n');
}

ImportReport JetImport::buildMain(const QString& jetPath, const QString& target)
{
    const QString ideName = Schema::ide().name;
    const QString answerName = Schema::answer().name;
    const QString qusName = Schema::qus().name;
    const JetReader::Result old = JetReader::read(jetPath, {ideName, answerName, qusName});
    if (!old.ok())
        return failed(readFailure(old.outcome));
    const QStringList ideColumns = without(Schema::ide().columnNames(), Schema::IDE::ID);
    const QStringList answerColumns = without(Schema::answer().columnNames(), Schema::Answer::ID);
    for (const auto& [table, columns] : {std::pair{ideName, ideColumns}, std::pair{answerName, answerColumns},
                                         std::pair{qusName, Schema::qus().columnNames()}})
        if (const QString problem = missingColumns(old.table(table), table, columns); !problem.isEmpty())
            return failed(problem);

    const auto fill = [&](QSqlDatabase& db, ImportReport& report) {
        // Subjects, in the old table's order.
        {
            const JetTable& ide = old.table(ideName);
            QSqlQuery insert(db);
            if (!insert.prepare(insertStatement(ideName, ideColumns)))
                return false;
            QSet<QString> taken;
            for (const QStringList& row : ide.rows) {
                const QString subject = row[ide.column(Schema::IDE::Code)];
                QString why;
                if (subject.trimmed().isEmpty())
                    why = QStringLiteral("کد آزمودني خالي است");
                else if (taken.contains(subject))
                    why = QStringLiteral("اين کد پيش از اين براي آزمودني ديگري آمده است");
                for (const ScaleInfo& scale : ScaleTable()) {
                    const QString score = row[ide.column(Schema::IDE::score(scale.index))];
                    bool number = true;
                    if (why.isEmpty() && !score.isEmpty() && (score.toInt(&number), !number))
                        why = QStringLiteral("نمره %1 «%2» عدد نيست")
                                  .arg(Schema::IDE::score(scale.index), score);
                }
                if (!why.isEmpty()) {
                    report.skipped << ImportReport::Skipped{ideName, subject, why};
                    continue;
                }
                for (int i = 0; i < ideColumns.size(); ++i)
                    insert.bindValue(i, stored(row[ide.column(ideColumns[i])]));
                if (!insert.exec())
                    return false;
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
                QString why;
                if (subject.trimmed().isEmpty())
                    why = QStringLiteral("کد آزمودني خالي است");
                else if (taken.contains(subject))
                    why = QStringLiteral("براي اين کد پيش از اين رديف پاسخ آمده است");
                for (int item = 1; why.isEmpty() && item <= ItemCount; ++item) {
                    const QString value = row[answer.column(Schema::Answer::item(item))].trimmed();
                    if (!isResponse(value))
                        why = QStringLiteral("پاسخ سؤال %1 «%2» است و بايد يکي از اعداد 1 تا 6 يا خالي باشد")
                                  .arg(item)
                                  .arg(value);
                }
                if (!why.isEmpty()) {
                    report.skipped << ImportReport::Skipped{answerName, subject, why};
                    continue;
                }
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
                const int item = itemText.trimmed().toInt(&number);
                if (!number || item < 1 || item > ItemCount || done.contains(item)) {
                    report.skipped << ImportReport::Skipped{
                        qusName, itemText, QStringLiteral("شماره سؤال بايد يکي از 1 تا 75 و يک بار باشد")};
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

ImportReport JetImport::buildSettings(const QString& jetPath, const QString& target)
{
    const QString themeName = Schema::theme().name;
    const JetReader::Result old = JetReader::read(jetPath, {themeName}, 1);
    if (!old.ok())
        return failed(readFailure(old.outcome));
    const QStringList columns = without(Schema::theme().columnNames(), Schema::Theme::ID);
    const JetTable& theme = old.table(themeName);
    if (const QString problem = missingColumns(theme, themeName, columns); !problem.isEmpty())
        return failed(problem);

    const auto fill = [&](QSqlDatabase& db, ImportReport& report) {
        if (theme.rows.isEmpty())
            return true; // the new row keeps its defaults
        const QStringList& row = theme.rows.first();
        QStringList sets;
        for (const QString& c : columns)
            sets << Schema::quote(c) + QStringLiteral(" = ?");
        QSqlQuery update(db);
        if (!update.prepare(
                QStringLiteral("UPDATE %1 SET %2").arg(Schema::quote(themeName), sets.join(u','))))
            return false;
        for (int i = 0; i < columns.size(); ++i) {
            const QString value = row[theme.column(columns[i])];
            if (columns[i] == Schema::Theme::Check1) {
                // Yes/no: Access writes -1 (or 1) for yes.
                update.bindValue(i, value.toInt() != 0 ? 1 : 0);
            } else if (columns[i] == Schema::Theme::TH) {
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
