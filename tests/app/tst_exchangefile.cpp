/*
 * Checks that ExchangeFile::read takes the 75 answers from an exchange file, whether it is an
 * SQLite or a Jet database, and refuses anything else with a message and no values. The SQLite
 * files are made here, by writeExchange or by plain SQL statements, while the Jet files are
 * fixtures. Refusals are recognised by words in the Persian message, so those words are part of
 * what is tested. Later tests turn to hostile content: damaged bytes, views, columns too large to
 * read, blank sheets and a reading that has to be stopped. Most files go into one folder shared by
 * all tests, so SQLite files there are removed before they are made again.
 */
#include "ExchangeFiles.h"
#include "core/JetReader.h"
#include "exchange/ExchangeFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace quorvia;
using namespace quorvia::test;

namespace {

// The fixtures are read where they lie in the source tree, so reading must not change them.
// bothFormats() compares the bytes before and after.
const QString JetFixtures = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/");
// Lies outside the project and may be absent, in which case crashingJetFileRefused() skips the row
// that needs it.
const QString Shared = QStringLiteral(QUORVIA_SOURCE_DIR "/../shared/fixtures/jet/");

// The responses as they are stored: "1" … "6", empty when unanswered.
QStringList answersOf(const ExchangeFile& file)
{
    QStringList texts;
    for (const Response& response : file.responses())
        texts << response.text();
    return texts;
}

// Empty when the file cannot be opened, which a caller must tell apart from an empty file where it
// matters.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in, so this helper is void and a
// failure here marks the test as failed without leaving the caller. Truncating matters in
// damagedCopiesRefusedOrRead(), where a shorter copy follows a longer one under the same name.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Index 40 is item 41. The other items hold a valid answer, so a refusal can only come from this
// value.
Answers withItem41(const QString& value)
{
    Answers row = filled(QStringLiteral("1"));
    row[40] = value;
    return row;
}

// The same exchange file as SQLite: what the Jet test file of that name holds.
ExchangeShape sqliteShape(const QString& name)
{
    // The second row is a decoy: bothFormats() expects the answers of the first one.
    if (name == u"varied")
        return {.rows = {varied(), filled(QStringLiteral("6"))}};
    if (name == u"filled3")
        return {.rows = {filled(QStringLiteral("3"))}};
    // The table has a valid row but the wrong name, one letter longer than the "Answer" that is
    // looked for.
    if (name == u"no-answer-table")
        return {.table = QStringLiteral("Answers"), .rows = {filled(QStringLiteral("1"))}};
    if (name == u"no-column-75")
        return {.lastItem = 74, .rows = {filled(QStringLiteral("1"))}};
    // The default shape has the table but no row in it.
    if (name == u"no-row")
        return {};
    // Values just outside 1 to 6, one of two digits, a letter, and the Persian digit three, which
    // is a digit but not the character "3".
    const std::pair<const char16_t*, const char16_t*> values[] = {{u"value-7", u"7"},
                                                                  {u"value-0", u"0"},
                                                                  {u"value-12", u"12"},
                                                                  {u"value-letter", u"a"},
                                                                  {u"value-persian-digit", u"۳"}};
    for (const auto& [file, value] : values)
        if (name == file)
            return {.rows = {withItem41(QString::fromUtf16(value))}};
    // Ends the whole run, so a misspelt case name cannot pass as some default file.
    qFatal("no such exchange case");
}

// Runs the statements one by one on a connection of its own. It makes the files that writeExchange
// cannot describe.
void sqlite(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("test-crafted-exchange");
    {
        // The inner block destroys the connection object and its queries before removeDatabase(),
        // which would otherwise find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& sql : statements)
            QVERIFY2(QSqlQuery(db).exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestExchangeFile : public QObject {
    Q_OBJECT
private slots:
    void bothFormats_data();
    void bothFormats();
    void otherKindsNamed_data();
    void otherKindsNamed();
    void answerThatIsNotATable_data();
    void answerThatIsNotATable();
    void crashingJetFileRefused_data();
    void crashingJetFileRefused();
    void damagedCopiesRefusedOrRead();
    void onlyItemColumnsRead_data();
    void onlyItemColumnsRead();
    void walFileLeavesNothingBeside();
    void blankSheetRefusedAsDamaged_data();
    void blankSheetRefusedAsDamaged();
    void stoppedReadEnds();

private:
    // One folder for the whole class. File names are fixed, so a file from an earlier row or test
    // can still be there.
    QTemporaryDir m_dir;
};

void TestExchangeFile::bothFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("answers"); // empty: refused
    QTest::addColumn<QString>("problem");     // words the refusal must hold
    // Ten cases for two formats give 20 rows, and both formats must give the same answers or the
    // same words of refusal.
    for (const char* format : {"sqlite", "jet"}) {
        // Fills the first two columns and hands the row back for the other two. A test row cannot
        // be copied, so it travels as a reference wrapper, and get() unwraps it.
        const auto row = [&](const char* name) {
            return std::ref(QTest::addRow("%s %s", format, name)
                            << QString::fromLatin1(format) << QString::fromLatin1(name));
        };
        // The stored answers have blanks around them in places, and the reader is expected to
        // remove them.
        row("varied").get() << trimmed(varied()) << QString();
        row("filled3").get() << filled(QStringLiteral("3")) << QString();
        row("no-answer-table").get() << QStringList() << QStringLiteral("Answer");
        row("no-column-75").get() << QStringList() << QStringLiteral("75");
        row("no-row").get() << QStringList() << QStringLiteral("رديف");
        // The message must name both the item and the value found in it. The rows below check only
        // the value.
        row("value-7").get() << QStringList() << QStringLiteral("سؤال 41 در فايل انتخاب شده «7»");
        row("value-0").get() << QStringList() << QStringLiteral("«0»");
        row("value-12").get() << QStringList() << QStringLiteral("«12»");
        row("value-letter").get() << QStringList() << QStringLiteral("«a»");
        row("value-persian-digit").get() << QStringList() << QStringLiteral("«۳»");
    }
}

void TestExchangeFile::bothFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QStringList, answers);
    QFETCH(QString, problem);
    QString path = JetFixtures + name + QStringLiteral(".QUORVIA");
    if (format == u"sqlite") {
        path = m_dir.filePath(name + QStringLiteral(".QUORVIA"));
        // A file may remain from an earlier run of this row's name, and its table would be in the
        // way.
        QFile::remove(path);
        writeExchange(path, sqliteShape(name));
    }
    const QByteArray before = bytesOf(path);
    const ExchangeFile file = ExchangeFile::read(path);
    QCOMPARE(bytesOf(path), before); // read only
    // An empty list of answers marks a case that must be refused.
    if (answers.isEmpty()) {
        QVERIFY(!file.isValid());
        QVERIFY2(file.problem().contains(problem), qPrintable(file.problem()));
        // A refused file must not hand out values that were read before the fault was met, however
        // many responses it holds.
        for (const QString& value : answersOf(file))
            QVERIFY(value.isEmpty());
        return;
    }
    QVERIFY2(file.isValid(), qPrintable(file.problem()));
    QCOMPARE(answersOf(file), answers);
}

void TestExchangeFile::otherKindsNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // words the refusal must hold
    // A Jet file made to look like the later format by its header alone. The new name has 15
    // characters like the one it replaces, so no byte after it moves.
    QByteArray ace = bytesOf(JetFixtures + QStringLiteral("filled3.QUORVIA"));
    ace.replace(4, 15, "Standard ACE DB");
    ace[0x14] = 0x03;
    QTest::newRow("Access 2007 and later") << ace << QStringLiteral("accdb");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("خالي");
    QTest::newRow("text") << QByteArray("not a database at all, just some text\n").repeated(200)
                          << QStringLiteral("بانک اطلاعات نيست");
    // In this row and the next three only the first bytes are genuine and the rest is filler, so
    // the kind must be told from the signature.
    QTest::newRow("zip, as a Word document")
        << QByteArray("PK\x03\x04").append(2000, 'z') << QStringLiteral("فشرده");
    QTest::newRow("PDF") << QByteArray("%PDF-1.4\n").append(2000, ' ') << QStringLiteral("PDF");
    QTest::newRow("JPEG picture") << QByteArray("\xFF\xD8\xFF\xE0").append(2000, '\0')
                                  << QStringLiteral("تصوير");
    QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n").append(2000, '\0')
                                 << QStringLiteral("تصوير");
    // Keeps the first page of 4096 bytes and 100 bytes of the second, so the header is still that
    // of a Jet file but the contents are gone.
    QByteArray shortJet = bytesOf(JetFixtures + QStringLiteral("filled3.QUORVIA")).left(4096 + 100);
    QTest::newRow("Jet file cut short") << shortJet << QStringLiteral("آسيب");
}

void TestExchangeFile::otherKindsNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(QStringLiteral("other.QUORVIA"));
    writeFile(path, bytes);
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(kind), qPrintable(file.problem()));
    // Whatever the kind, the message must also tell the user that nothing was loaded.
    QVERIFY(file.problem().contains(QStringLiteral("هيچ چيز بارگذاري نشد")));
}

void TestExchangeFile::answerThatIsNotATable_data()
{
    QTest::addColumn<QStringList>("statements");
    // The view has the right name, all the columns and a row, so a reader that looked only at
    // these would take it for the table. The column names are numbers and need their quotes.
    QTest::newRow("a view with a row")
        << QStringList{QStringLiteral("CREATE TABLE t (\"Code\" TEXT, %1)").arg([] {
                           QStringList c;
                           for (int i = 1; i <= 75; ++i)
                               c << QStringLiteral("\"%1\" TEXT").arg(i);
                           return c.join(u',');
                       }()),
                       QStringLiteral("INSERT INTO t (\"Code\") VALUES ('1')"),
                       QStringLiteral("CREATE VIEW \"Answer\" AS SELECT * FROM t")};
    // Reading this view never ends; it must be refused before any row is asked for.
    QStringList items;
    for (int i = 1; i <= 75; ++i)
        items << QStringLiteral("'1' AS \"%1\"").arg(i);
    // The recursion has no end condition. The name is in lower case because SQLite ignores case in
    // table names, so this view is found under "Answer" too.
    QTest::newRow("an endless recursive view")
        << QStringList{QStringLiteral("CREATE VIEW \"answer\" AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                      "SELECT n + 1 FROM r) SELECT n AS \"Code\", %1 FROM r")
                           .arg(items.join(u','))};
}

void TestExchangeFile::answerThatIsNotATable()
{
    QFETCH(QStringList, statements);
    const QString path = m_dir.filePath(QStringLiteral("view.QUORVIA"));
    // The statements of the second row would otherwise meet the file of the first.
    QFile::remove(path);
    sqlite(path, statements);
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(QStringLiteral("Answer")), qPrintable(file.problem()));
}

void TestExchangeFile::crashingJetFileRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("usage map row that is not there") << JetFixtures + QStringLiteral("bad-usage-map.QUORVIA");
    QTest::newRow("shared: usage map row that is not there") << Shared + QStringLiteral("bad_umap_row.mdb");
}

void TestExchangeFile::crashingJetFileRefused()
{
    QFETCH(QString, path);
    // Only the shared row can be skipped. The project's own fixture is tried in any case.
    if (path.startsWith(Shared) && !QDir(Shared).exists())
        QSKIP("../shared/fixtures/jet is not beside the project: the shared crashing file not tried");
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(QStringLiteral("آسيب")), qPrintable(file.problem()));
}

// Damage anywhere in a good file: every copy is read to an end, as a refusal with a message or
// as 75 valid responses, and the reading process (this test) is still there afterwards.
void TestExchangeFile::damagedCopiesRefusedOrRead()
{
    const QByteArray good = bytesOf(JetFixtures + QStringLiteral("varied.QUORVIA"));
    // An unread fixture would leave nothing to damage, and the ranges below need more than 4096
    // bytes.
    QVERIFY(!good.isEmpty());
    // A fixed seed makes the same 200 copies in each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    const QString path = m_dir.filePath(QStringLiteral("damaged.QUORVIA"));
    int refused = 0;
    for (int copy = 0; copy < 200; ++copy) {
        QByteArray bytes = good;
        // bounded(40) gives 0 to 39, so a copy gets 1 to 40 changes.
        const int changes = 1 + random.bounded(40);
        for (int i = 0; i < changes; ++i) {
            // Mostly the table definitions and data pages, where damage matters.
            const qsizetype at = random.bounded(4) == 0 ? random.bounded(bytes.size())
                                                        : 4096 + random.bounded(bytes.size() - 4096);
            // The new byte can equal the old one, and a change can hit unused space, so a copy may
            // well remain readable.
            bytes[at] = char(random.bounded(256));
        }
        // Every tenth copy (9, 19 and so on up to 199) is also cut, to a length from 0 to one byte
        // less than the whole.
        if (copy % 10 == 9)
            bytes.truncate(random.bounded(bytes.size()));
        writeFile(path, bytes);
        const ExchangeFile file = ExchangeFile::read(path);
        if (!file.isValid()) {
            ++refused;
            QVERIFY(file.problem().contains(QStringLiteral("هيچ چيز بارگذاري نشد")));
            continue;
        }
        for (const QString& value : answersOf(file))
            QVERIFY(value.isEmpty() || (value.size() == 1 && value[0] >= u'1' && value[0] <= u'6'));
    }
    // The number is reported but not checked, since either result is acceptable for a single copy.
    qInfo("%d of 200 damaged copies refused", refused);
}

// Columns other than the 75 items are never read, and what is read is bounded: a file whose
// other columns fail or take gigabytes when read is taken for its answers, an item that would
// take gigabytes is refused at once. (The expressions are put into the schema after the row is
// stored: storing the row would compute them.)
void TestExchangeFile::onlyItemColumnsRead_data()
{
    QTest::addColumn<QString>("column"); // the generated column: Code, Extra or item 1
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("accepted");
    // hex() writes two characters for each byte, so 450000000 zero bytes become 900 million
    // characters. That is below SQLite's default limit of one billion, so the value would really
    // be built.
    const QString huge = QStringLiteral("hex(zeroblob(450000000))");
    // The smallest 64-bit integer has no positive counterpart, so abs() fails with an overflow. It
    // is written as a subtraction because 9223372036854775808 does not fit an integer literal.
    QTest::newRow("a Code that fails when read")
        << QStringLiteral("Code") << QStringLiteral("abs(-9223372036854775807 - 1)") << true;
    QTest::newRow("a generated column of 900 MB") << QStringLiteral("Extra") << huge << true;
    QTest::newRow("a Code of 900 MB") << QStringLiteral("Code") << huge << true;
    // The only row to be refused, because here the oversized value is one that the reader needs.
    QTest::newRow("item 1 of 900 MB") << QStringLiteral("1") << huge << false;
}

void TestExchangeFile::onlyItemColumnsRead()
{
    QFETCH(QString, column);
    QFETCH(QString, expression);
    QFETCH(bool, accepted);
    const QString path = m_dir.filePath(QStringLiteral("generated.QUORVIA"));
    QFile::remove(path);
    // A number that occurs nowhere else in the table's SQL, so the replacement further down hits
    // exactly this expression.
    const QString placeholder = QStringLiteral("(4242424242)");
    // VIRTUAL means that the value is computed when it is read and not stored, so the file stays
    // small and the trouble starts only with the reader.
    const auto definition = [&](const QString& name) {
        return QStringLiteral("\"%1\" ").arg(name) +
               (name == column ? QStringLiteral("GENERATED ALWAYS AS %1 VIRTUAL").arg(placeholder)
                               : QStringLiteral("TEXT"));
    };
    QStringList columns{QStringLiteral("\"ID\" INTEGER PRIMARY KEY"), definition(QStringLiteral("Code"))};
    QStringList stored;
    QStringList values;
    for (int item = 1; item <= 75; ++item) {
        columns << definition(QString::number(item));
        // SQLite does not allow a value to be inserted into a generated column, so that item is
        // left out of the INSERT.
        if (QString::number(item) != column) {
            stored << QStringLiteral("\"%1\"").arg(item);
            values << QStringLiteral("'3'");
        }
    }
    if (column == u"Extra")
        columns << definition(column);
    // All statements run on one connection, because writable_schema holds only for the connection
    // that sets it. The replacement is put in parentheses, which the syntax of a generated column
    // requires. The reader opens the file afresh and so sees the new expression.
    sqlite(
        path,
        {QStringLiteral("CREATE TABLE \"Answer\" (%1)").arg(columns.join(u',')),
         QStringLiteral("INSERT INTO \"Answer\" (%1) VALUES (%2)").arg(stored.join(u','), values.join(u',')),
         QStringLiteral("PRAGMA writable_schema = ON"),
         QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '(%2)') WHERE name = 'Answer'")
             .arg(placeholder, expression)});
    const ExchangeFile file = ExchangeFile::read(path);
    if (accepted) {
        QVERIFY2(file.isValid(), qPrintable(file.problem()));
        QCOMPARE(answersOf(file), filled(QStringLiteral("3")));
    } else {
        QVERIFY(!file.isValid());
        QVERIFY2(file.problem().contains(QStringLiteral("آسيب")), qPrintable(file.problem()));
    }
}

// A file in write-ahead-log mode is read without a -wal or -shm file made beside it.
void TestExchangeFile::walFileLeavesNothingBeside()
{
    // A folder of its own, so that the listing shows this one file and whatever a reader adds.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wal.QUORVIA"));
    writeExchange(path, {.rows = {filled(QStringLiteral("4"))}});
    // The mode is stored in the file and outlives this connection. Closing the last connection
    // removes the log files, which the listing below confirms before the reading starts.
    sqlite(path, {QStringLiteral("PRAGMA journal_mode=WAL")});
    QCOMPARE(bytesOf(path).at(18), char(2)); // the file says: write-ahead log
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(before, QStringList{QStringLiteral("wal.QUORVIA")});
    const QByteArray bytes = bytesOf(path);

    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY2(file.isValid(), qPrintable(file.problem()));
    QCOMPARE(answersOf(file), filled(QStringLiteral("4")));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(bytesOf(path), bytes);
}

// 75 answers that all read as empty are no answer sheet: a damaged file, never a blank import.
void TestExchangeFile::blankSheetRefusedAsDamaged_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("answers");
    // A null string is stored as NULL, the next row stores real blanks. Both must count as
    // unanswered.
    QTest::newRow("sqlite, every item NULL") << "sqlite" << filled(QString());
    QTest::newRow("sqlite, every item blanks") << "sqlite" << filled(QStringLiteral("  "));
    // The answers are in the fixture, so the list stays empty and is not used.
    QTest::newRow("jet, NULL, empty and blanks") << "jet" << QStringList();
}

void TestExchangeFile::blankSheetRefusedAsDamaged()
{
    QFETCH(QString, format);
    QFETCH(QStringList, answers);
    QString path = JetFixtures + QStringLiteral("blank.QUORVIA");
    if (format == u"sqlite") {
        path = m_dir.filePath(QStringLiteral("blank.QUORVIA"));
        QFile::remove(path);
        writeExchange(path, {.rows = {answers}});
    }
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(QStringLiteral("آسيب")), qPrintable(file.problem()));
    QVERIFY(file.problem().contains(QStringLiteral("هيچ چيز بارگذاري نشد")));

    // One answer is enough to be a sheet.
    if (format == u"sqlite") {
        // Index 74 is item 75, the last one, so the reader has to look at the whole sheet before
        // calling it blank.
        answers[74] = QStringLiteral("5");
        QFile::remove(path);
        writeExchange(path, {.rows = {answers}});
        QVERIFY(ExchangeFile::read(path).isValid());
    }
}

// A reading asked to stop ends without waiting for a reader that never would: the Jet reader's
// helper is ended at once, whatever the file does.
void TestExchangeFile::stoppedReadEnds()
{
    // Set before the reading begins, so the first three readings must end by the flag alone.
    std::atomic_bool stop = true;
    const QString endless = JetFixtures + QStringLiteral("endless-memo.QUORVIA");
    // Asked of JetReader directly, since it tells a stopped reading from a failed one.
    // ExchangeFile shows only that the file is not valid.
    QCOMPARE(JetReader::read(endless, {QStringLiteral("Answer")}, 1, &stop).outcome,
             JetReader::Outcome::Stopped);
    QVERIFY(!ExchangeFile::read(endless, &stop).isValid());
    // A sound file is refused as well while the flag is set, so an interrupted reading is not
    // mistaken for a sheet.
    const QString good = JetFixtures + QStringLiteral("filled3.QUORVIA");
    QVERIFY(!ExchangeFile::read(good, &stop).isValid());
    // The same file with the flag cleared is valid, which shows that the refusal above came from
    // the flag.
    stop = false;
    QVERIFY(ExchangeFile::read(good, &stop).isValid());
}

// Reading exchange files needs no window, so the tests run on a core application.
QTEST_GUILESS_MAIN(TestExchangeFile)
#include "tst_exchangefile.moc"
