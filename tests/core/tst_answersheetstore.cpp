/*
 * Runs AnswerSheetStore's load, save and addMissingRow against a database opened afresh for each
 * test, and checks both the returned outcome and the rows left behind. A test first stores subject
 * 12 with the rows its case needs, calls the store, then reads the response columns with plain
 * SQL, so that null, empty text and unreadable values can be told apart where the loaded sheet
 * shows them alike as unanswered. Subject 5 is stored next to it as a control for writes that
 * reach too far. Saves are given two sheets, the one read earlier and the one wanted, and
 * optionally the items to write.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/AnswerSheetStore.h"
#include "core/Database.h"
#include "core/RecordView.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <map>
#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

// Lets a data table carry the expected failure as a column; an empty optional stands for expected
// success.
Q_DECLARE_METATYPE(std::optional<FailureKind>)

namespace {

// Which of subject 12's two rows exist before the store is called: the identity row and the row in
// "Answer". Either can be missing on its own, and load, save and addMissingRow are tested against
// these combinations.
enum class Rows { Both, SubjectOnly, AnswersOnly, Neither };

// Subject 12 with the rows the case names, beside subject 5 whose rows no case may touch.
void storeSubject(Rows rows, const std::map<int, QString>& answers = {})
{
    // Stored ahead of the early return, so subject 5 is there even for Neither. It has 2 in every
    // item, which later checks rely on.
    SubjectBuilder("5").answerAll("2").store();
    if (rows == Rows::Neither)
        return;
    SubjectBuilder subject("12");
    for (const auto& [item, value] : answers)
        subject.answer(item, value);
    if (rows == Rows::AnswersOnly)
        subject.withoutIdentity();
    // Answers passed in do not reach the database for SubjectOnly: loadByTheRowsThereAre passes
    // item 3 as 4 and still expects 0 for that case.
    if (rows == Rows::SubjectOnly)
        subject.withoutAnswers();
    subject.store();
}

// A select that returns false counts as 0 rows, the same as a code without a row.
int answerRows(const QString& code)
{
    RecordView answer(DatabaseKind::Main, "Answer");
    return answer.selectBy("Code", code) ? answer.count() : 0;
}

// A response column exactly as stored: "<null>" tells null from an empty text.
QString storedText(const QString& code, int item)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // Response columns are named by their item number. A column name cannot be bound as a
    // parameter, so the number is put into the text, while the code is bound.
    q.prepare(QStringLiteral("SELECT \"%1\" FROM \"Answer\" WHERE \"Code\" = ?").arg(item));
    q.addBindValue(code);
    // A failed query gives the same marker as a missing row. No test expects that text, so either
    // one shows up as a mismatch.
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
}

// Writes a text directly, past the store and the builder. An UPDATE that matches no row still
// succeeds, so the row must be stored beforehand.
void setStoredText(const QString& code, int item, const QString& text)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("UPDATE \"Answer\" SET \"%1\" = ? WHERE \"Code\" = ?").arg(item));
    q.addBindValue(text);
    q.addBindValue(code);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Makes inserts and updates on "Answer" fail from here on, while reads and other tables go on
// working. ABORT undoes the refused statement only and leaves an open transaction open, so ending
// it is left to the code under test. Call this after the fixtures are stored, or their own inserts
// are refused as well.
void refuseAnswerWrites()
{
    QSqlQuery refuse(Database::connection(DatabaseKind::Main));
    QVERIFY(refuse.exec(
        "CREATE TRIGGER refuse_insert AFTER INSERT ON \"Answer\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QVERIFY(refuse.exec(
        "CREATE TRIGGER refuse_update AFTER UPDATE ON \"Answer\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
}

// The sheet as a window loads it; an empty one of the code when there is nothing to load.
AnswerSheet asLoaded(const QString& code)
{
    // Any failure to load gives the empty sheet, not just a missing subject. The save tests need
    // this for Neither, where save itself has to find out that the subject is gone.
    const StoreResult<AnswerSheet> loaded = AnswerSheetStore::load(code);
    if (loaded)
        return *loaded;
    AnswerSheet sheet;
    sheet.code = code;
    return sheet;
}

// The result is dereferenced unchecked, so the value must be one that fromValue accepts; the calls
// here pass 1 to 6.
Response r(int value)
{
    return *Response::fromValue(value);
}

} // namespace

// QtTest pairs each slot ending in _data with the test of the same name, and runs init() and
// cleanup() around every data row, so a row starts from new databases and not from what the
// previous one stored.
class TestAnswerSheetStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadReadsEachStoredValue_data();
    void loadReadsEachStoredValue();
    void loadByTheRowsThereAre_data();
    void loadByTheRowsThereAre();
    void saveWritesOnlyTheListedItems();
    void saveAllWritesEveryItem();
    void saveByTheRowsThereAre_data();
    void saveByTheRowsThereAre();
    void saveRefusesAnItemOutOfRange_data();
    void saveRefusesAnItemOutOfRange();
    void addMissingRowByTheRowsThereAre_data();
    void addMissingRowByTheRowsThereAre();
    void refusedWritesAreReportedAndLeaveNothing();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestAnswerSheetStore::init()
{
    // The folder comes before the databases, whose file paths follow the application directory.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestAnswerSheetStore::cleanup()
{
    m_dir.reset();
}

// Old rows may hold what no box could type; such a value shows as unanswered.
void TestAnswerSheetStore::loadReadsEachStoredValue_data()
{
    QTest::addColumn<QString>("stored");
    // The response expected from load, with 0 for unanswered.
    QTest::addColumn<int>("value");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("6") << "6" << 6;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("7") << "7" << 0;
    QTest::newRow("letter") << "x" << 0;
    // Persian and Arabic-Indic digits are read as the numbers they write: U+06F4 loads as 4 and
    // U+0665 as 5.
    QTest::newRow("persian 4") << QStringLiteral(u"\u06F4") << 4;
    QTest::newRow("arabic-indic 5") << QStringLiteral(u"\u0665") << 5;
    // The text is not trimmed: a 3 after a blank is no response, though "3" alone would be.
    QTest::newRow("blank around") << " 3" << 0;
    QTest::newRow("two digits") << "33" << 0;
}

void TestAnswerSheetStore::loadReadsEachStoredValue()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    // Only " 3" and "33" are longer than one character, so the other rows run on a server too.
    if (stored.size() > 1 && quorvia::test::TestStore::isServer())
        QSKIP("the server's response columns hold one character");
    // Items 1 and 75 are the ends of the sheet. Their known answers show that an odd value in item
    // 40 spoils neither its neighbours nor the rest of the load.
    storeSubject(Rows::Both, {{1, "2"}, {40, stored}, {75, "6"}});
    setStoredText("12", 40, stored); // empty stays empty, not null
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load("12");
    QVERIFY(sheet.ok());
    QCOMPARE(sheet->code, QStringLiteral("12"));
    QCOMPARE(sheet->response(40).value(), value);
    QCOMPARE(sheet->response(1), r(2));
    QCOMPARE(sheet->response(75), r(6));
    // Of 75 items, 1 and 75 are answered, which leaves 73. A readable item 40 makes it 72: "6"
    // gives 72, "7" gives 73.
    QCOMPARE(sheet->unansweredCount(), value ? 72 : 73);
}

void TestAnswerSheetStore::loadByTheRowsThereAre_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<FailureKind>>("failure");
    QTest::addColumn<int>("item3");
    QTest::newRow("both") << Rows::Both << "12" << std::optional<FailureKind>() << 4;
    QTest::newRow("subject only: all unanswered")
        << Rows::SubjectOnly << "12" << std::optional<FailureKind>() << 0;
    // The answer row alone is enough to load a sheet; a missing identity row is no failure.
    QTest::newRow("answers only") << Rows::AnswersOnly << "12" << std::optional<FailureKind>() << 4;
    QTest::newRow("neither") << Rows::Neither << "12" << std::optional(FailureKind::NotFound) << 0;
    // Both rows exist here, so the failure comes from the empty code and not from missing data.
    QTest::newRow("no code") << Rows::Both << "" << std::optional(FailureKind::NoCode) << 0;
}

void TestAnswerSheetStore::loadByTheRowsThereAre()
{
    QFETCH(Rows, rows);
    QFETCH(QString, code);
    QFETCH(std::optional<FailureKind>, failure);
    QFETCH(int, item3);
    storeSubject(rows, {{3, "4"}});
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(code);
    // An empty optional means success, so one comparison covers both outcomes. The sheet may be
    // dereferenced only after the return below has taken the failed cases away.
    QCOMPARE(sheet.failureKind(), failure);
    if (failure)
        return;
    QCOMPARE(sheet->response(3).value(), item3);
    QCOMPARE(sheet->unansweredCount(), item3 ? 74 : 75);
    QCOMPARE(answerRows("12"), rows == Rows::SubjectOnly ? 0 : 1); // a load never writes
}

// The columns not listed keep their bytes: an empty text stays empty, a value that is no response
// stays as it is, though the sheet read them as unanswered.
void TestAnswerSheetStore::saveWritesOnlyTheListedItems()
{
    // Items 3 and 4 hold "x" and an empty text, which both load as unanswered. A save that wrote
    // the whole sheet back would turn "x" into null.
    storeSubject(Rows::Both, {{1, "1"}, {2, "2"}, {3, "x"}, {5, "5"}});
    setStoredText("12", 4, "");
    StoreResult<AnswerSheet> sheet = AnswerSheetStore::load("12");
    QVERIFY(sheet.ok());
    // The loaded sheet stays untouched, because save also takes the sheet as it was read; the
    // changes go into a copy.
    AnswerSheet changed = *sheet;
    changed.setResponse(1, r(6));
    changed.setResponse(5, Response());
    changed.setResponse(9, r(3));
    changed.setResponse(2, r(4)); // not listed: not stored
    QCOMPARE(AnswerSheetStore::save(*sheet, changed, {1, 5, 9}).failureKind(), std::nullopt);

    // Item 5 was cleared and is stored as null, not as empty text. Item 2 stays "2" although the
    // changed sheet says 4, and item 6 was never answered.
    const std::map<int, QString> expected{{1, "6"},      {2, "2"},      {3, "x"}, {4, ""},
                                          {5, "<null>"}, {6, "<null>"}, {9, "3"}};
    for (const auto& [item, text] : expected)
        QCOMPARE(storedText("12", item), text);
    QCOMPARE(storedText("5", 1), QStringLiteral("2"));
    QCOMPARE(answerRows("12"), 1);
}

void TestAnswerSheetStore::saveAllWritesEveryItem()
{
    storeSubject(Rows::Both, {{3, "x"}, {8, "1"}});
    setStoredText("12", 4, "");
    AnswerSheet sheet;
    sheet.code = "12";
    sheet.setResponse(10, r(5));
    // Without a list, save covers all 75 items. The sheet answers only item 10, so "x" in item 3
    // and "1" in item 8 become null. Item 4 is compared with QString(), which equals an empty
    // text; a null there would read "<null>" and fail.
    QVERIFY(AnswerSheetStore::save(asLoaded("12"), sheet).ok());
    // An empty text already stored is unanswered as it is, and stays.
    for (int item = 1; item <= 75; ++item)
        QCOMPARE(storedText("12", item), item == 10  ? QStringLiteral("5")
                                         : item == 4 ? QString()
                                                     : QStringLiteral("<null>"));
    QCOMPARE(AnswerSheetStore::load("12").value(), sheet);
}

void TestAnswerSheetStore::saveByTheRowsThereAre_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<std::optional<FailureKind>>("failure");
    QTest::addColumn<int>("answerRowsAfter");
    QTest::newRow("both") << Rows::Both << std::optional<FailureKind>() << 1;
    QTest::newRow("subject only: row added") << Rows::SubjectOnly << std::optional<FailureKind>() << 1;
    QTest::newRow("answers only") << Rows::AnswersOnly << std::optional<FailureKind>() << 1;
    // A save must not bring back the answers of a subject that no longer exists, so it fails and
    // leaves no row.
    QTest::newRow("deleted meanwhile") << Rows::Neither << std::optional(FailureKind::Gone) << 0;
}

void TestAnswerSheetStore::saveByTheRowsThereAre()
{
    QFETCH(Rows, rows);
    QFETCH(std::optional<FailureKind>, failure);
    QFETCH(int, answerRowsAfter);
    storeSubject(rows, {{3, "4"}});
    AnswerSheet sheet;
    sheet.code = "12";
    sheet.setResponse(7, r(1));
    // Only item 7 is listed. Item 3 is unanswered in the new sheet, yet its stored 4 must survive;
    // where the row had to be added, item 3 is null.
    QCOMPARE(AnswerSheetStore::save(asLoaded("12"), sheet, {7}).failureKind(), failure);
    QCOMPARE(answerRows("12"), answerRowsAfter);
    if (failure)
        return;
    QCOMPARE(storedText("12", 7), QStringLiteral("1"));
    QCOMPARE(storedText("12", 3), rows == Rows::SubjectOnly ? QStringLiteral("<null>") : QStringLiteral("4"));
    QCOMPARE(answerRows("5"), 1);
    QCOMPARE(storedText("5", 7), QStringLiteral("2"));
}

void TestAnswerSheetStore::saveRefusesAnItemOutOfRange_data()
{
    // Valid items run from 1 to 75; these values lie just outside, plus a negative one.
    QTest::addColumn<int>("item");
    QTest::newRow("0") << 0;
    QTest::newRow("76") << 76;
    QTest::newRow("-1") << -1;
}

void TestAnswerSheetStore::saveRefusesAnItemOutOfRange()
{
    QFETCH(int, item);
    storeSubject(Rows::Both, {{1, "3"}});
    AnswerSheet sheet;
    sheet.code = "12";
    // The valid item 1 comes first and is unanswered in the new sheet. If items were written
    // before the whole list was checked, the stored 3 would already be null.
    const StoreOutcome saved = AnswerSheetStore::save(asLoaded("12"), sheet, {1, item});
    QCOMPARE(saved.failureKind(), std::optional(FailureKind::Invalid));
    // The failure names the offending item, so a caller can tell which entry of the list was
    // refused.
    QCOMPARE(saved.failure().where, item);
    QCOMPARE(storedText("12", 1), QStringLiteral("3")); // nothing of it stored
}

void TestAnswerSheetStore::addMissingRowByTheRowsThereAre_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<std::optional<FailureKind>>("failure");
    QTest::addColumn<int>("answerRowsAfter");
    QTest::newRow("both: left as it is") << Rows::Both << std::optional<FailureKind>() << 1;
    QTest::newRow("subject only: row added") << Rows::SubjectOnly << std::optional<FailureKind>() << 1;
    QTest::newRow("answers only") << Rows::AnswersOnly << std::optional<FailureKind>() << 1;
    // With neither row, addMissingRow reports NotFound, where save reports Gone for the same
    // state.
    QTest::newRow("neither") << Rows::Neither << std::optional(FailureKind::NotFound) << 0;
}

void TestAnswerSheetStore::addMissingRowByTheRowsThereAre()
{
    QFETCH(Rows, rows);
    QFETCH(std::optional<FailureKind>, failure);
    QFETCH(int, answerRowsAfter);
    storeSubject(rows, {{3, "4"}});
    QCOMPARE(AnswerSheetStore::addMissingRow("12").failureKind(), failure);
    QCOMPARE(answerRows("12"), answerRowsAfter);
    if (answerRowsAfter == 0)
        return;
    // An added row holds only the code; a stored one keeps its answers.
    for (int item = 1; item <= 75; ++item)
        QCOMPARE(storedText("12", item),
                 item == 3 && rows != Rows::SubjectOnly ? QStringLiteral("4") : QStringLiteral("<null>"));
}

// A store that refuses the row leaves no half-made row and says so.
void TestAnswerSheetStore::refusedWritesAreReportedAndLeaveNothing()
{
    QUORVIA_SKIP_ON_SERVER("the refusing trigger is written in SQLite's own form");
    // Subject 12 has no answer row, so its writes must insert; subject 13 has one, so its save
    // must update. Between them both triggers are reached.
    storeSubject(Rows::SubjectOnly);
    SubjectBuilder("13").answer(1, "3").store();
    refuseAnswerWrites();

    QCOMPARE(AnswerSheetStore::addMissingRow("12").failureKind(), std::optional(FailureKind::WriteFailed));
    AnswerSheet sheet;
    sheet.code = "12";
    sheet.setResponse(1, r(5));
    QCOMPARE(AnswerSheetStore::save(asLoaded("12"), sheet, {1}).failureKind(),
             std::optional(FailureKind::WriteFailed));
    QCOMPARE(answerRows("12"), 0);
    sheet.code = "13";
    // The sheet still holds 5 for item 1 from the save above, so the 3 read back below shows that
    // the refused update left the old answer in place.
    QCOMPARE(AnswerSheetStore::save(asLoaded("13"), sheet).failureKind(),
             std::optional(FailureKind::WriteFailed));
    QCOMPARE(storedText("13", 1), QStringLiteral("3"));
}

QTEST_MAIN(TestAnswerSheetStore)
#include "tst_answersheetstore.moc"
