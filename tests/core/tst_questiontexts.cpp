/*
 * Checks how question texts are read from a file, composed back into one, and kept in the QUS
 * table. The parsing tests work on bytes in memory, apart from one that reads a fixture; they
 * expect a list for any count of texts and no list for bytes that are not UTF-8. The store tests
 * each create an application directory, open the databases in it, and compare the whole list
 * before and after a write, so a change to a neighbouring item shows up too. Item numbers start at
 * 1, while list indexes start at 0.
 */
#include "RefusedWrites.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/Database.h"
#include "core/QuestionTextFile.h"
#include "core/QuestionTextStore.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"

#include <QtTest>

#include <optional>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::refuseWrites;
using quorvia::test::TestAppDir;

using Outcome = std::optional<FailureKind>; // none: the operation succeeded

// addColumn<Outcome> and QFETCH carry the value in a QVariant, which needs the type declared to
// Qt. The macro has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(Outcome)

namespace {

// QUORVIA_SOURCE_DIR must expand to a string literal, since it is joined to the rest of the path
// at compile time.
const QString FixturePath = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/question-texts.txt");

// A file that can't be opened looks the same as an empty one, so the caller has to check for empty
// bytes before parsing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pattern must contain %1, which takes the item number counted from 1. By default the number
// stands at the end, where it can't be mistaken for a number in front of the text.
QStringList numbered(int count, const QString& pattern = QStringLiteral("متن سؤال %1"))
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << pattern.arg(i);
    return texts;
}

// The separator goes between texts and not after the last one; rows that want a trailing newline
// add it themselves.
QByteArray joined(const QStringList& texts, const char* separator)
{
    return texts.join(QString::fromLatin1(separator)).toUtf8();
}

} // namespace

class TestQuestionTexts : public QObject {
    Q_OBJECT
private slots:
    void fixtureFile();
    void layouts_data();
    void layouts();
    void itemNumbers_data();
    void itemNumbers();
    void notUtf8();
    void composeReadsBack();
    void storeWritesAllOrNone();
    void storesOneItem_data();
    void storesOneItem();
};

void TestQuestionTexts::fixtureFile()
{
    const QByteArray bytes = readAll(FixturePath);
    // An empty file parses to a list of no texts, so without this check a missing fixture would
    // only show up later as a wrong count.
    QVERIFY2(!bytes.isEmpty(), qPrintable(FixturePath));
    const auto texts = QuestionTextFile::parse(bytes);
    QVERIFY(texts);
    QCOMPARE(texts->size(), ItemCount);
    // Numbers in the three styles are gone; the letters stay exactly as written, both forms.
    QCOMPARE(texts->at(0),
             QStringLiteral("احساس می‌کنم دوستانم مرا درک نمی‌کنند."));
    QCOMPARE(
        texts->at(1),
        QStringLiteral("احساس می‌کنم خانواده‌ام مرا درک نمی‌کنند."));
    QCOMPARE(texts->at(5), QStringLiteral("اغلب نگرانم كه دوستانم مرا ترك كنند."));
    // U+0643 is the Arabic kaf and U+06A9 the Persian one. Item 6 is written with the former, and
    // parsing must not convert it.
    QVERIFY(texts->at(5).contains(QChar(0x0643)) && !texts->at(5).contains(QChar(0x06A9)));
    QVERIFY(texts->at(74).contains(QChar(0x064A)));
    QVERIFY(texts->at(0).contains(QChar(0x06CC)));
    // A text over two lines stays one text.
    QCOMPARE(
        texts->at(39),
        QStringLiteral(
            "مي‌ترسم اتفاق بدي براي اطرافيانم بيفتد.\n(در شش ماه "
            "گذشته)"));
    // The isEmpty() test comes first because front() may not be called on an empty string. A digit
    // in front would mean that an item number was left in place.
    for (const QString& text : *texts)
        QVERIFY2(!text.isEmpty() && !text.front().isDigit(), qPrintable(text));
}

void TestQuestionTexts::layouts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");

    const QStringList items = numbered(ItemCount);
    QTest::newRow("one a line, LF") << joined(items, "\n") << ItemCount << items.last();
    QTest::newRow("one a line, CR LF, trailing newline") << joined(items, "\r\n") + "\r\n"
                                                         << ItemCount << items.last();
    // A mark left in the text would sit before the first letter and fail the startsWith() check in
    // layouts().
    QTest::newRow("one a line, byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + joined(items, "\n") << ItemCount << items.last();
    QTest::newRow("one a line, old Mac line ends") << joined(items, "\r") << ItemCount << items.last();
    // Blank lines before the first text and after the last one must not add empty texts to the
    // count.
    QTest::newRow("blank-line separated, CR LF")
        << QByteArray("\r\n\r\n") + joined(items, "\r\n\r\n") + "\r\n\r\n\r\n"
        << ItemCount << items.last();
    QTest::newRow("separators holding only spaces") << joined(items, "\n  \t\n") << ItemCount << items.last();

    // One text a line, grouped five to a scale by blank lines.
    QByteArray grouped;
    // The remainder is 4 at indexes 4, 9, 14 and so on, so a blank line follows items 5, 10, 15 up
    // to 75. That makes 15 blocks of five lines, yet 75 texts are expected: here blank lines don't
    // separate texts.
    for (int i = 0; i < ItemCount; ++i)
        grouped += items.at(i).toUtf8() + (i % 5 == 4 ? "\n\n" : "\n");
    QTest::newRow("one a line, grouped by blank lines") << grouped << ItemCount << items.last();

    // Blocks of two lines each: 75 texts, though the file has 150 non-empty lines.
    QStringList twoLines;
    // The opposite case: 75 blocks in which the line break belongs to the text. Counting lines
    // would give 150.
    for (const QString& item : items)
        twoLines << item + QStringLiteral("\nسطر دوم");
    QTest::newRow("texts of two lines")
        << joined(twoLines, "\n\n") << ItemCount << items.last() + QStringLiteral("\nسطر دوم");

    // A wrong number of texts is not a parse failure. The list comes back as found, and its size
    // tells the caller what is missing.
    QTest::newRow("74 texts") << joined(numbered(74), "\n\n") << 74 << QStringLiteral("متن سؤال 74");
    QTest::newRow("76 lines without blank lines")
        << joined(numbered(76), "\n") << 76 << QStringLiteral("متن سؤال 76");
    // Nothing to read is still a valid result with no texts, unlike bytes in another encoding, for
    // which notUtf8 expects no list.
    QTest::newRow("empty file") << QByteArray() << 0 << QString();
    QTest::newRow("only a byte-order mark and blank lines")
        << QByteArray("\xEF\xBB\xBF\r\n\r\n") << 0 << QString();
}

void TestQuestionTexts::layouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, last);
    const auto texts = QuestionTextFile::parse(bytes);
    QVERIFY(texts);
    QCOMPARE(texts->size(), count);
    // first() and last() may not be called on an empty list. The first text is compared by its
    // beginning because in the two-line row more text follows it.
    if (count > 0) {
        QVERIFY(texts->first().startsWith(QStringLiteral("متن سؤال 1")));
        QCOMPARE(texts->last(), last);
    }
}

// A number is dropped when it equals the text's own place, here 2, and a mark such as a dot,
// hyphen or bracket follows it. The rows that keep their number miss one of these conditions or
// have it inside the text.
void TestQuestionTexts::itemNumbers_data()
{
    QTest::addColumn<QString>("second"); // the second text of a file of three
    QTest::addColumn<QString>("read");

    QTest::newRow("2.") << "2. متن"
                        << "متن";
    QTest::newRow("2-") << "2-متن"
                        << "متن";
    QTest::newRow("Persian ۲)") << "۲) متن"
                                << "متن";
    QTest::newRow("Arabic-Indic ٢.") << "٢. متن"
                                     << "متن";
    QTest::newRow("space before the mark") << "2 . متن"
                                           << "متن";
    // The text stands in second place, so 3 is not its number and counts as wording.
    QTest::newRow("another item's number stays") << "3. متن"
                                                 << "3. متن";
    QTest::newRow("a number without a mark stays") << "2 نفر از دوستانم"
                                                   << "2 نفر از دوستانم";
    QTest::newRow("a year stays") << "1390. سال"
                                  << "1390. سال";
    QTest::newRow("a number inside the text stays") << "متن 2. ادامه"
                                                    << "متن 2. ادامه";
    // The text becomes empty but keeps its place. If it were dropped, the size would be 2 and the
    // third text would move up.
    QTest::newRow("only the number") << "2."
                                     << "";
}

// The tested text stands between two numbered ones, which shows that its own form doesn't affect
// how its neighbours are read.
void TestQuestionTexts::itemNumbers()
{
    QFETCH(QString, second);
    QFETCH(QString, read);
    const QByteArray bytes = (QStringLiteral("1. اول\n\n") + second + QStringLiteral("\n\n3) سوم")).toUtf8();
    const auto texts = QuestionTextFile::parse(bytes);
    QVERIFY(texts);
    QCOMPARE(texts->size(), 3);
    QCOMPARE(texts->at(0), QStringLiteral("اول"));
    QCOMPARE(texts->at(1), read);
    QCOMPARE(texts->at(2), QStringLiteral("سوم"));
}

// parse returns no list at all for bytes it can't decode, rather than texts with replacement
// characters. In the second case the four letters take 8 bytes, and cutting one leaves the first
// half of the last letter.
void TestQuestionTexts::notUtf8()
{
    // "سلام" in the Windows Arabic code page: not UTF-8, so not read as texts at all.
    QVERIFY(!QuestionTextFile::parse(QByteArray("\xD3\xE1\xC7\xE3\r\n\r\n\xD3\xE1\xC7\xE3")));
    // Cut in the middle of a two-byte letter.
    QVERIFY(!QuestionTextFile::parse(QStringLiteral("سلام").toUtf8().chopped(1)));
}

void TestQuestionTexts::composeReadsBack()
{
    QStringList texts = numbered(ItemCount, QStringLiteral("متن %1 با ي و ك و ی و ک"));
    texts[0] = QStringLiteral("12 نفر"); // begins with a number that is not its own
    texts[9] = QStringLiteral("سطر اول\nسطر دوم");
    // Item 21 has to read back as an empty text in its place; otherwise item 22 and the ones after
    // it would move up by one.
    texts[20] = QString(); // an empty text
    texts[30] = QStringLiteral("  فاصله در دو سو  ");
    texts[40] = QStringLiteral("بند اول\n\nبند دوم"); // a blank line would split the text
    const QByteArray bytes = QuestionTextFile::compose(texts);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\r\n\r\n"));
    // The line ends are CR LF, so even a blank line contains no two LFs in a row. A match would
    // mean a blank line written with bare LFs.
    QVERIFY(!bytes.contains("\n\n"));

    const auto read = QuestionTextFile::parse(bytes);
    QVERIFY(read);
    // The round trip changes two texts: spaces at both ends of item 31 are trimmed, and the blank
    // line inside item 41 shrinks to a single line break.
    QStringList expected = texts;
    expected[30] = QStringLiteral("فاصله در دو سو");
    expected[40] = QStringLiteral("بند اول\nبند دوم");
    QCOMPARE(*read, expected);
}

void TestQuestionTexts::storeWritesAllOrNone()
{
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    const QStringList before = QuestionTextStore::readAll();
    QCOMPARE(before.size(), ItemCount);
    // The text of item 12 contains its number, so finding it at index 11 shows that the list is in
    // item order.
    QVERIFY(before.at(11).contains(QStringLiteral("12")));

    const QStringList texts = numbered(ItemCount, QStringLiteral("متن تازه %1 كاك يي"));
    // mid(1) leaves 74 texts. The list is refused as a whole, and the comparison below shows that
    // nothing was written.
    QVERIFY(QuestionTextStore::writeAll(texts.mid(1)).failedWith(FailureKind::Invalid));
    QCOMPARE(QuestionTextStore::readAll(), before);

    const StoreOutcome stored = QuestionTextStore::writeAll(texts);
    // The message may be evaluated even when the check passes, so failure() is asked for only when
    // there is one.
    QVERIFY2(stored, qPrintable(stored.ok() ? QString() : stored.failure().detail));
    QCOMPARE(QuestionTextStore::readAll(), texts);

    // A row missing half-way: nothing of this second write stays, not even the items before it.
    RecordView qus(DatabaseKind::Main, QStringLiteral("QUS"));
    QVERIFY(qus.selectBy(QStringLiteral("code"), 40));
    QVERIFY(qus.deleteRow());
    QStringList after = texts;
    // A missing row reads as an empty text at its index, so the list keeps its length and the
    // later items their places.
    after[39] = QString();
    const StoreOutcome refused =
        QuestionTextStore::writeAll(numbered(ItemCount, QStringLiteral("دوباره %1")));
    QVERIFY(refused.failedWith(FailureKind::NotFound));
    // The failure names the item, counted from 1, whose list index is 39.
    QCOMPARE(refused.failure().where, 40);
    QCOMPARE(QuestionTextStore::readAll(), after);
}

void TestQuestionTexts::storesOneItem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("removed"); // the item's row was removed after the editor read it
    QTest::addColumn<bool>("refused"); // the store refuses writes to QUS
    QTest::addColumn<Outcome>("read");
    QTest::addColumn<Outcome>("saved");

    // An empty Outcome stands for success, so the rows below name a FailureKind only where one is
    // expected.
    const Outcome ok;
    QTest::newRow("first item") << 1 << false << false << ok << ok;
    QTest::newRow("last item") << ItemCount << false << false << ok << ok;
    // The same missing row is reported in two ways: reading finds nothing, while saving reports
    // that the row is gone.
    QTest::newRow("row removed") << 12 << true << false << Outcome(FailureKind::NotFound)
                                 << Outcome(FailureKind::Gone);
    QTest::newRow("no such item") << ItemCount + 1 << false << false << Outcome(FailureKind::NotFound)
                                  << Outcome(FailureKind::Gone);
    // Reading still works here; only the save fails, and the old text must stay.
    QTest::newRow("store refuses") << 12 << false << true << ok << Outcome(FailureKind::WriteFailed);
}

void TestQuestionTexts::storesOneItem()
{
    QFETCH(int, item);
    QFETCH(bool, removed);
    QFETCH(bool, refused);
    QFETCH(Outcome, read);
    QFETCH(Outcome, saved);

    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    // Taken before the row is removed, so it still holds the original text of that item.
    const QStringList before = QuestionTextStore::readAll();
    if (removed) {
        RecordView qus(DatabaseKind::Main, QStringLiteral("QUS"));
        QVERIFY(qus.selectBy(QStringLiteral("code"), item));
        QVERIFY(qus.deleteRow());
    }
    if (refused)
        QVERIFY(refuseWrites(DatabaseKind::Main, QStringLiteral("QUS")));

    const StoreResult<QString> text = QuestionTextStore::read(item);
    QCOMPARE(text.failureKind(), read);
    // Besides skipping failed reads, this keeps item 76 away from before.at(75), which lies past
    // the end of the list.
    if (text)
        QCOMPARE(*text, before.at(item - 1));

    const QString edited = QStringLiteral("متن ويرايش شده\nبا دو سطر");
    QCOMPARE(QuestionTextStore::save(item, edited).failureKind(), saved);
    QStringList expected = before;
    if (removed)
        expected[item - 1] = QString();
    // saved holds the expected failure, so !saved means that the save should succeed. For item 76
    // it is set, which also keeps the index inside the list.
    if (!saved)
        expected[item - 1] = edited;
    QCOMPARE(QuestionTextStore::readAll(), expected); // no other item changed
    if (!saved)
        QCOMPARE(QuestionTextStore::read(item).value(), edited);
}

// The generated .moc has to be included after the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestQuestionTexts)
#include "tst_questiontexts.moc"
