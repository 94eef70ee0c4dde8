/*
 * Checks that removing a subject takes its IDE row and its Answer row together or leaves both in
 * place. Each data row states which rows exist, what stands in the way of the removal and what
 * must be found afterwards. The test stores the subjects, adds the obstacle, calls the removal
 * once, then compares the reported failure and the remaining rows. A second subject with another
 * code is stored each time and must survive.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/SubjectRemoval.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;
using quorvia::test::TestStore;

// Lets QtTest carry the optional through a data column and hand it back to QFETCH.
Q_DECLARE_METATYPE(std::optional<FailureKind>)

namespace {

bool hasRow(const QString& table, const QString& code)
{
    RecordView view(DatabaseKind::Main, table);
    return view.selectBy(QStringLiteral("Code"), code);
}

// Makes the store refuse every deletion from the table, in its own trigger language.
void refuseDeletions(const QString& table)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    if (TestStore::isServer()) {
        // The function comes first because PostgreSQL resolves it when the trigger is created. The
        // quoted table name keeps its capitals, which PostgreSQL would otherwise fold to lower
        // case.
        QVERIFY2(q.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$ BEGIN RAISE EXCEPTION 'refused'; END $$")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"%1\" "
                                       "FOR EACH ROW EXECUTE FUNCTION refuse()")
                            .arg(table)),
                 qPrintable(q.lastError().text()));
    } else {
        // In SQLite, ABORT undoes only the refused statement and leaves an open transaction open.
        // A row deleted earlier in that transaction comes back only if the removal rolls back.
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"%1\" "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(table)),
                 qPrintable(q.lastError().text()));
    }
}

// Takes the table out of reach under another name, so that every read of it fails.
void renameAway(const QString& table)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_elsewhere\"").arg(table)),
             qPrintable(q.lastError().text()));
}

} // namespace

class TestSubjectRemoval : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void removesBothRowsOrNone_data();
    void removesBothRowsOrNone();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSubjectRemoval::init()
{
    // QtTest calls init() before each data row, so a trigger or renamed table is set up anew for
    // the row that asks for it.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestSubjectRemoval::cleanup()
{
    m_dir.reset();
}

void TestSubjectRemoval::removesBothRowsOrNone_data()
{
    QTest::addColumn<bool>("ideRow");
    QTest::addColumn<bool>("answerRow");
    QTest::addColumn<QString>("refusingTable");
    QTest::addColumn<bool>("unreadable");
    // An empty optional stands for a removal that succeeds.
    QTest::addColumn<std::optional<FailureKind>>("failure");
    QTest::addColumn<bool>("ideAfter");
    QTest::addColumn<bool>("answerAfter");

    // A variable of the exact column type, since QtTest checks the type of each value and
    // std::nullopt has a type of its own.
    const std::optional<FailureKind> none;
    QTest::newRow("both rows") << true << true << "" << false << none << false << false;
    QTest::newRow("never tested") << true << false << "" << false << none << false << false;
    // Deleted meanwhile: an Answer row left without its subject is not a subject to delete.
    QTest::newRow("answers only") << false << true << "" << false << std::optional(FailureKind::Gone) << false
                                  << true;
    QTest::newRow("neither row") << false << false << "" << false << std::optional(FailureKind::Gone) << false
                                 << false;
    // Each table refuses in turn, so whichever row the removal deletes second, the loss of the
    // first one must be undone.
    QTest::newRow("IDE row refused") << true << true << "IDE" << false
                                     << std::optional(FailureKind::WriteFailed) << true << true;
    QTest::newRow("Answer row refused")
        << true << true << "Answer" << false << std::optional(FailureKind::WriteFailed) << true << true;
    // A read that failed is not taken for a subject deleted meanwhile.
    QTest::newRow("unreadable") << true << true << "" << true << std::optional(FailureKind::ReadFailed)
                                << true << true;
}

void TestSubjectRemoval::removesBothRowsOrNone()
{
    QFETCH(bool, ideRow);
    QFETCH(bool, answerRow);
    QFETCH(QString, refusingTable);
    QFETCH(bool, unreadable);
    QFETCH(std::optional<FailureKind>, failure);
    QFETCH(bool, ideAfter);
    QFETCH(bool, answerAfter);
    // The bystander, stored whole in every case.
    SubjectBuilder("5").store();
    if (ideRow || answerRow) {
        SubjectBuilder subject("12");
        if (!ideRow)
            subject.withoutIdentity();
        if (!answerRow)
            subject.withoutAnswers();
        subject.store();
    }
    if (!refusingTable.isEmpty())
        refuseDeletions(refusingTable);
    // Comes after the subjects are stored, because storing them needs the table under its usual
    // name.
    if (unreadable)
        renameAway(QStringLiteral("IDE"));

    const StoreOutcome removed = SubjectRemoval::remove(QStringLiteral("12"));
    QCOMPARE(removed.failureKind(), failure);
    if (unreadable)
        return; // the table is not there to look at
    QCOMPARE(hasRow(QStringLiteral("IDE"), QStringLiteral("12")), ideAfter);
    // For "answers only" this expects the row to be still there: the removal reports Gone and
    // deletes nothing.
    QCOMPARE(hasRow(QStringLiteral("Answer"), QStringLiteral("12")), answerAfter);
    // Another subject is never touched.
    QVERIFY(hasRow(QStringLiteral("IDE"), QStringLiteral("5")));
    QVERIFY(hasRow(QStringLiteral("Answer"), QStringLiteral("5")));
}

QTEST_MAIN(TestSubjectRemoval)
#include "tst_subjectremoval.moc"
