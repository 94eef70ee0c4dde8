/*
 * Collects one subject in memory through chained setters, then writes it as an IDE row and an
 * Answer row in store(). The constructor gives both records the same code, which ties the two rows
 * together. store() goes through RecordView, while the static storeMany() uses no builder state
 * and runs prepared inserts directly on the main connection.
 */
#include "SubjectBuilder.h"

#include "core/Database.h"
#include "core/RecordView.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QtTest>

namespace quorvia::test {

SubjectBuilder::SubjectBuilder(const QString& code)
{
    m_subject.code = code;
    m_answers.code = code;
}

SubjectBuilder& SubjectBuilder::names(const QString& fName, const QString& lName)
{
    m_subject.fName = fName;
    m_subject.lName = lName;
    return *this;
}

SubjectBuilder& SubjectBuilder::identity(QString SubjectRecord::*column, const QString& value)
{
    m_subject.*column = value;
    return *this;
}

SubjectBuilder& SubjectBuilder::score(const QString& scoreColumn, const QVariant& value)
{
    // Scores are kept by scale index, so the column name is first looked up in the scale table.
    for (const ScaleInfo& s : ScaleTable()) {
        if (s.scoreColumn == scoreColumn) {
            m_subject.scores[s.index] = value;
            return *this;
        }
    }
    // qFatal() ends the run, so a misspelt column cannot pass unnoticed and no return is needed
    // after it.
    qFatal("no scale is stored in column %s", qPrintable(scoreColumn));
}

SubjectBuilder& SubjectBuilder::answer(int item, const QString& value)
{
    Q_ASSERT(item >= 1 && item <= ItemCount);
    m_answers.answer(item) = value;
    return *this;
}

SubjectBuilder& SubjectBuilder::answers(const QStringList& values)
{
    Q_ASSERT(values.size() <= ItemCount);
    // Items count from 1 and the list from 0: three values fill items 1 to 3, and later items keep
    // what they had.
    for (int item = 1; item <= values.size(); ++item)
        m_answers.answer(item) = values.at(item - 1);
    return *this;
}

SubjectBuilder& SubjectBuilder::answerAll(const QString& value)
{
    // Overwrites answers set earlier, so a single differing answer has to be set after this call.
    m_answers.answers.fill(value);
    return *this;
}

SubjectBuilder& SubjectBuilder::withoutIdentity()
{
    m_withIdentity = false;
    return *this;
}

SubjectBuilder& SubjectBuilder::withoutAnswers()
{
    m_withAnswers = false;
    return *this;
}

void SubjectBuilder::store() const
{
    if (m_withIdentity) {
        RecordView ide(DatabaseKind::Main, Schema::ide().name);
        ide.addRow();
        m_subject.identityTo(ide);
        m_subject.scoresTo(ide);
        // On failure QVERIFY2 marks the test failed and returns from store() alone: the Answer row
        // is not tried, but the calling test function runs on.
        QVERIFY2(ide.writeRow(), qPrintable(ide.lastError()));
    }
    if (m_withAnswers) {
        RecordView answer(DatabaseKind::Main, Schema::answer().name);
        answer.addRow();
        answer.setValue(QStringLiteral("Code"), m_answers.code);
        m_answers.answersTo(answer);
        QVERIFY2(answer.writeRow(), qPrintable(answer.lastError()));
    }
}

void SubjectBuilder::storeMany(int subjects)
{
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    // One transaction for the whole batch spares a commit for each row.
    QVERIFY(db.transaction());
    QSqlQuery ide(db);
    QVERIFY(ide.prepare(
        QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"FName\", \"Group\") VALUES (?, ?, 'C')")));
    QSqlQuery answer(db);
    QVERIFY(answer.prepare(QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"1\") VALUES (?, '3')")));
    for (int n = 1; n <= subjects; ++n) {
        // Each exec() starts the positional binding over, so both prepared queries are reused.
        // With subjects at 3 the codes are 1001, 1002 and 1003.
        ide.addBindValue(QString::number(1000 + n));
        ide.addBindValue(QStringLiteral("نام"));
        QVERIFY(ide.exec());
        answer.addBindValue(QString::number(1000 + n));
        QVERIFY(answer.exec());
    }
    QVERIFY(db.commit());
}

} // namespace quorvia::test
