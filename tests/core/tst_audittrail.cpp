/*
 * Makes changes through the core stores and checks what they leave in the audit trail. The main
 * test is driven by a table of callables: each row brings an operation together with the action,
 * subject code and field changes that its single trail entry must hold. Every operation starts
 * from the same stored subject, so the expected values before the change are known. The other
 * tests check that a failed change leaves no entry, that a change fails when its entry cannot be
 * written, and that the trail can be read by subject and by time.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/AnswerSheetStore.h"
#include "core/AuditTrailQuery.h"
#include "core/ClinicSettingsStore.h"
#include "core/Database.h"
#include "core/ExchangeSheetImport.h"
#include "core/QuestionTextStore.h"
#include "core/Schema.h"
#include "core/ScoringStore.h"
#include "core/SubjectRegistry.h"
#include "core/SubjectRemoval.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>
#include <unistd.h>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;
using quorvia::test::TestStore;

using Operation = std::function<bool()>;
// Operations travel through the data table as callables. The table is filled before init() opens
// the databases for a row, so loading and saving must happen inside the lambda, when the test
// calls it.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(AuditAction)
Q_DECLARE_METATYPE(QList<FieldChange>)

namespace {

// Builds an expected change. A null pointer becomes an empty optional, meaning that there was no
// value on that side: null before for a field filled in, null after for one cleared. This keeps
// "no value" apart from an empty text.
FieldChange change(const char* field, const char* before, const char* after)
{
    const auto text = [](const char* t) {
        return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt;
    };
    return {QString::fromUtf8(field), text(before), text(after)};
}

// Reads the entries of one subject, or the whole trail when no code is given. A failed read also
// returns an empty list, with its reason in the warning, so look there first when an expected
// entry is missing.
QList<AuditEntry> trail(const QString& code = {})
{
    // The three fields are the code, the earliest time and the end time; an empty one does not
    // filter.
    const StoreResult<QList<AuditEntry>> read = AuditTrailQuery::read({code, {}, {}});
    if (!read) {
        qWarning("the audit trail was not read: %s", qPrintable(read.failure().detail));
        return {};
    }
    return *read;
}

// The subject every case starts from: code 7, named, item 1 answered 3, one score.
void storeSubject()
{
    // The expected lists in everyChangeWritesOneRow_data take their earlier values from here, such
    // as "3" for item 1 and "4" for mahroom. Change them together.
    SubjectBuilder(QStringLiteral("7"))
        .names(QStringLiteral("علي"), QStringLiteral("رضايي"))
        .answer(1, QStringLiteral("3"))
        .score(QStringLiteral("mahroom"), 4)
        .store();
}

} // namespace

class TestAuditTrail : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyChangeWritesOneRow_data();
    void everyChangeWritesOneRow();
    void aChangeThatFailsLeavesNoRow();
    void readsBySubjectAndTime();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestAuditTrail::init()
{
    m_dir = std::make_unique<TestAppDir>();
    const DatabaseStatus status = openDatabases();
    QVERIFY2(status.ok, qPrintable(quorvia::test::describe(status)));
}

void TestAuditTrail::cleanup()
{
    m_dir.reset();
}

void TestAuditTrail::everyChangeWritesOneRow_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<AuditAction>("action");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<FieldChange>>("changes");

    // Only the fields that were filled in are listed, each without an earlier value.
    QTest::newRow("register") << Operation([] {
        SubjectRecord s;
        s.code = QStringLiteral("12");
        s.fName = QStringLiteral("مريم");
        s.group = QStringLiteral("B");
        return SubjectRegistry::registerSubject(s).ok();
    }) << AuditAction::Register
                              << "12"
                              << QList<FieldChange>{change("Code", nullptr, "12"),
                                                    change("FName", nullptr, "مريم"),
                                                    change("Group", nullptr, "B")};
    // The store gets the record as read and the record wanted. Only the two fields that differ are
    // recorded; LName is the same in both and does not appear.
    QTest::newRow("identity") << Operation([] {
        const SubjectRecord read = *SubjectRegistry::readIdentity(QStringLiteral("7"));
        SubjectRecord s = read;
        s.fName = QStringLiteral("حسن");
        s.sen = QStringLiteral("34");
        return SubjectRegistry::saveIdentity(read, s).ok();
    }) << AuditAction::Identity
                              << "7"
                              << QList<FieldChange>{change("FName", "علي", "حسن"),
                                                    change("Sen", nullptr, "34")};
    // No item list is given, so all items are saved, yet only the two whose response differs are
    // recorded: item 1 from 3 to 5, and item 2 from nothing to 6.
    QTest::newRow("answers") << Operation([] {
        const AnswerSheet read = *AnswerSheetStore::load(QStringLiteral("7"));
        AnswerSheet sheet = read;
        sheet.setResponse(1, Response::fromValue(5).value());
        sheet.setResponse(2, Response::fromValue(6).value());
        return AnswerSheetStore::save(read, sheet).ok();
    }) << AuditAction::Answers
                             << "7" << QList<FieldChange>{change("1", "3", "5"), change("2", nullptr, "6")};
    // Items 1 and 2 are both listed for saving, but item 2 was unanswered and stays so, which
    // leaves one change.
    QTest::newRow("answers cleared") << Operation([] {
        const AnswerSheet read = *AnswerSheetStore::load(QStringLiteral("7"));
        AnswerSheet sheet = read;
        sheet.setResponse(1, Response());
        return AnswerSheetStore::save(read, sheet, {1, 2}).ok();
    }) << AuditAction::Answers << "7" << QList<FieldChange>{change("1", "3", nullptr)};
    // The array counts from 0 and the trail from 1: index 0 is recorded as item 1, index 74 as
    // item 75.
    QTest::newRow("exchange sheet import") << Operation([] {
        ExchangeSheetImport::Responses responses;
        responses[0] = Response::fromValue(5).value();
        responses[74] = Response::fromValue(2).value();
        return ExchangeSheetImport::store(QStringLiteral("7"), responses).ok();
    }) << AuditAction::Import << "7" << QList<FieldChange>{change("1", "3", "5"), change("75", nullptr, "2")};
    // The first score is recorded under its column name, mahroom, going from 4 to 9.
    QTest::newRow("scores") << Operation([] {
        const StoreResult<ScoringSubject> subject = ScoringStore::load(QStringLiteral("7"));
        SubjectRecord wanted = subject->row->record;
        wanted.scores[0] = 9;
        return ScoringStore::store(*subject->row, wanted).ok();
    }) << AuditAction::Scores
                            << "7" << QList<FieldChange>{change("mahroom", "4", "9")};
    // A question belongs to no subject, so the code is empty and the field is the question's
    // number. In a new database the earlier text is the placeholder, not null.
    QTest::newRow("question text") << Operation([] {
        return QuestionTextStore::save(3, QStringLiteral("متن تازه")).ok();
    }) << AuditAction::QuestionText << ""
                                   << QList<FieldChange>{{QStringLiteral("3"), Schema::placeholderQuestion(3),
                                                          QStringLiteral("متن تازه")}};
    QTest::newRow("clinic settings") << Operation([] {
        ClinicSettings settings = *ClinicSettingsStore::read();
        settings.name = QStringLiteral("درمانگاه");
        return ClinicSettingsStore::saveDetails(settings).ok();
    }) << AuditAction::ClinicSettings << ""
                                     << QList<FieldChange>{change("Name", nullptr, "درمانگاه")};
    // A removal records each value the subject had, with nothing after it. Lists are compared in
    // order, so this sequence matters: code, names, score, then answer.
    QList<FieldChange> removed{change("Code", "7", nullptr), change("FName", "علي", nullptr),
                               change("LName", "رضايي", nullptr), change("mahroom", "4", nullptr),
                               change("1", "3", nullptr)};
    QTest::newRow("delete") << Operation([] { return SubjectRemoval::remove(QStringLiteral("7")).ok(); })
                            << AuditAction::Delete << "7" << removed;
}

void TestAuditTrail::everyChangeWritesOneRow()
{
    QFETCH(Operation, operation);
    QFETCH(AuditAction, action);
    QFETCH(QString, code);
    QFETCH(QList<FieldChange>, changes);
    storeSubject();
    // Storing the fixture must leave no entry of its own, or the count of one below would not
    // hold.
    QVERIFY(trail().isEmpty());

    // A second of slack on either side allows for a stored time coarser than this clock. A change
    // made at 5.7 s and kept as 5 s still lies after a start of 4.7 s.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(operation());
    const QList<AuditEntry> rows = trail();
    QCOMPARE(rows.size(), 1);
    const AuditEntry& row = rows.first();
    QCOMPARE(row.action, action);
    QCOMPARE(row.code, code);
    QCOMPARE(row.changes, changes);
    QVERIFY(row.at >= before && row.at <= QDateTime::currentDateTimeUtc().addSecs(1));
    // Checked on its own because comparing two QDateTime values compares instants, so a local time
    // would pass the range check above.
    QCOMPARE(row.at.timeSpec(), Qt::UTC);
    QCOMPARE(row.workstation, QSysInfo::machineHostName());
    QVERIFY(!row.osUser.isEmpty());
    // The role is filled exactly when the store is a server; otherwise it must be empty.
    QCOMPARE(row.dbRole.isEmpty(), !TestStore::isServer());

    // Stored again unchanged, nothing changes and nothing is written.
    if (action == AuditAction::QuestionText || action == AuditAction::ClinicSettings ||
        action == AuditAction::Import) {
        // These operations write fixed values, so a second run finds them already stored. It must
        // still succeed, and the trail stays at one entry. Registering or deleting again would
        // fail instead, as the next test shows.
        QVERIFY(operation());
        QCOMPARE(trail().size(), 1);
    }
}

void TestAuditTrail::aChangeThatFailsLeavesNoRow()
{
    storeSubject();
    // A code taken already: nothing is stored, so nothing is recorded.
    SubjectRecord s;
    s.code = QStringLiteral("7");
    // Code 7 belongs to the stored subject, and code 8 on the next line was never stored, so both
    // calls fail before there is anything to record.
    QVERIFY(SubjectRegistry::registerSubject(s).failedWith(FailureKind::Duplicate));
    QVERIFY(SubjectRemoval::remove(QStringLiteral("8")).failedWith(FailureKind::Gone));
    QVERIFY(trail().isEmpty());
    // A trail that cannot be written stops the change with it.
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // With the table renamed, writing an entry fails while the subject's own tables still work, so
    // the failure below can only come from the trail.
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE \"AuditTrail\" RENAME TO \"AuditTrail_away\"")),
             qPrintable(q.lastError().text()));
    QVERIFY(SubjectRemoval::remove(QStringLiteral("7")).failedWith(FailureKind::WriteFailed));
    // The table gets its name back before the checks, since trail() reads it.
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE \"AuditTrail_away\" RENAME TO \"AuditTrail\"")),
             qPrintable(q.lastError().text()));
    // The subject is still there, so the removal was undone along with its failed entry. Deletion
    // and entry have to succeed or fail together.
    QVERIFY(SubjectRegistry::readIdentity(QStringLiteral("7")).ok());
    QVERIFY(trail().isEmpty());
}

void TestAuditTrail::readsBySubjectAndTime()
{
    // Registering writes one entry per subject, so this gives three entries in a known order.
    for (const char* code : {"1", "2", "3"}) {
        SubjectRecord s;
        s.code = QString::fromLatin1(code);
        QVERIFY(SubjectRegistry::registerSubject(s).ok());
    }
    QCOMPARE(trail(QStringLiteral("2")).size(), 1);
    QCOMPARE(trail(QStringLiteral("2")).first().code, QStringLiteral("2"));
    const QList<AuditEntry> all = trail();
    QCOMPARE(all.size(), 3);
    QStringList order;
    for (const AuditEntry& e : all)
        order << e.code;
    // Entries come oldest first, which the time checks below rely on when they use first(), at(1)
    // and last().
    QCOMPARE(order, (QStringList{"1", "2", "3"}));
    const QDateTime second = all.at(1).at;
    // The start time is inclusive: entry 2 itself must be found along with entry 3. The size is
    // checked as at least 2 because entry 1 may carry the same time as entry 2 and then belongs to
    // the result too.
    const StoreResult<QList<AuditEntry>> later = AuditTrailQuery::read({{}, second, {}});
    QVERIFY(later.ok());
    QVERIFY(later->size() >= 2 && later->last().code == QStringLiteral("3"));
    // The end time is exclusive. Nothing is older than the first entry, so ending at its time
    // finds nothing, even if all three share one time.
    const StoreResult<QList<AuditEntry>> none = AuditTrailQuery::read({{}, {}, all.first().at});
    QVERIFY(none.ok());
    QVERIFY(none->isEmpty());
}

QTEST_GUILESS_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"
