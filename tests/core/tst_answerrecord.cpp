/*
 * Checks that AnswerRecord::read returns an Answer row as text just as it was stored, and nothing
 * for a code without a row. Each data row gets its own application directory, in which the
 * databases are opened. storeRow then inserts rows by plain SQL instead of the answer sheet store,
 * so unusual values can be tried as well. Cases that a server's columns or its single row per code
 * rule out are skipped there.
 */
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/AnswerRecord.h"
#include "core/Database.h"
#include "core/RecordView.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;

namespace {

// Stores an Answer row of the code with the given values of items 1, 2 and 3, exactly as bound
// (null, empty text, an integer ...), and "4" for every later item.
void storeRow(const QString& code, const QVariantList& firstItems)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // Columns, marks and bound values must keep one order: the code first, then the items from 1
    // up. The item columns are named by numbers, so they need the quotes to be read as names.
    QStringList columns{QStringLiteral("\"Code\"")};
    QStringList marks{QStringLiteral("?")};
    for (int item = 1; item <= ItemCount; ++item) {
        columns << QStringLiteral("\"%1\"").arg(item);
        marks << QStringLiteral("?");
    }
    // Names cannot be bound, so they are written into the statement, while the values are bound
    // and keep their type. The two-argument arg() fills both places in one pass.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO \"Answer\" (%1) VALUES (%2)")
                          .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
    q.addBindValue(code);
    for (int item = 1; item <= ItemCount; ++item)
        q.addBindValue(item <= firstItems.size() ? firstItems[item - 1] : QVariant(QStringLiteral("4")));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

} // namespace

class TestAnswerRecord : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsWhatIsStored_data();
    void readsWhatIsStored();
    void noRowNoRecord();
    void firstRowOfACodeStoredTwice();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestAnswerRecord::init()
{
    // The directory has to be in place before the databases are opened. A new one for each data
    // row keeps rows stored earlier out of the next test.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestAnswerRecord::cleanup()
{
    m_dir.reset();
}

void TestAnswerRecord::readsWhatIsStored_data()
{
    QTest::addColumn<QVariantList>("stored"); // items 1 … 3
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<bool>("fileOnly"); // a value a server column (one character) cannot hold

    QTest::newRow("answered") << QVariantList{"1", "6", "3"} << QStringList{"1", "6", "3"} << false;
    QTest::newRow("unanswered as null or empty")
        << QVariantList{QVariant(), "", "2"} << QStringList{"", "", "2"} << false;
    // Bound as integers, 5 and 6 must still be read as the texts "5" and "6".
    QTest::newRow("stored as a number") << QVariantList{5, 6, "1"} << QStringList{"5", "6", "1"} << true;
    QTest::newRow("longer text from another program")
        << QVariantList{"12", " 3", "بلی"} << QStringList{"12", " 3", "بلی"} << true;
    // A response holding the character that joins the responses in one read is still read whole.
    const QString joiner(QChar(0x1F));
    // Splitting "2", joiner, "3" at the joiner would turn one response into two and shift all
    // later items. The check of the items from 4 on would notice such a shift.
    QTest::newRow("a response holding the joining character")
        << QVariantList{joiner, "2" + joiner + "3", ""} << QStringList{joiner, "2" + joiner + "3", ""}
        << true;
}

void TestAnswerRecord::readsWhatIsStored()
{
    QFETCH(QVariantList, stored);
    QFETCH(QStringList, read);
    QFETCH(bool, fileOnly);
    // Must come before the row is stored, since a server's column could not take these values.
    if (fileOnly)
        QUORVIA_SKIP_ON_SERVER("a server's response columns hold one character");
    storeRow(QStringLiteral("7"), stored);
    // A second subject with other values shows that the row is chosen by its code.
    storeRow(QStringLiteral("8"), {"6", "6", "6"});

    const std::optional<AnswerRecord> record = AnswerRecord::read(QStringLiteral("7"));
    QVERIFY(record);
    QCOMPARE(record->code, QStringLiteral("7"));
    for (int item = 1; item <= 3; ++item)
        QCOMPARE(record->answer(item), read[item - 1]);
    for (int item = 4; item <= ItemCount; ++item)
        QCOMPARE(record->answer(item), QStringLiteral("4"));

    // The same as a record view of the row reads it.
    RecordView view(DatabaseKind::Main, QStringLiteral("Answer"));
    QVERIFY(view.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    // Compares all answers, including the later items, between the two ways of reading the row.
    QCOMPARE(record->answers, AnswerRecord::fromView(view).answers);
}

void TestAnswerRecord::noRowNoRecord()
{
    storeRow(QStringLiteral("7"), {"1", "2", "3"});
    QVERIFY(!AnswerRecord::read(QStringLiteral("8")));
    // A null code must find nothing either, although the table is not empty.
    QVERIFY(!AnswerRecord::read(QString()));
}

void TestAnswerRecord::firstRowOfACodeStoredTwice()
{
    QUORVIA_SKIP_ON_SERVER("a server keeps one Answer row per code");
    storeRow(QStringLiteral("7"), {"1", "1", "1"});
    storeRow(QStringLiteral("7"), {"2", "2", "2"});
    // Both rows match the code; the 1 expected below belongs to the row stored first, the 2 to the
    // later one.
    const std::optional<AnswerRecord> record = AnswerRecord::read(QStringLiteral("7"));
    QVERIFY(record);
    QCOMPARE(record->answer(1), QStringLiteral("1"));
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestAnswerRecord)
#include "tst_answerrecord.moc"
