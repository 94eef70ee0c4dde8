/*
 * Reads Access database files with JetReader and checks the outcome, the tables found and their
 * contents. For the project's own fixtures the expected rows come from JSON layouts, so text and
 * numbers can be compared cell by cell. Files written by Access have no layout here and are held
 * to general rules, such as rows as wide as the column list. Files that are foreign, cut short or
 * able to crash the library must end in a definite outcome without any tables.
 */
#include "core/JetReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;

namespace {

// The macro expands to a string literal, which the compiler joins with the path after it. Shared
// lies outside the project and may be absent, so the tests that use it look for the directory
// first.
const QString Fixtures = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/");
const QString Shared = QStringLiteral(QUORVIA_SOURCE_DIR "/../shared/fixtures/jet/");

// The rows a fixture was made from, as text the way the reader gives them back.
QList<QStringList> layoutRows(const QString& layout, const QString& table, QStringList* columns = nullptr)
{
    QFile f(Fixtures + QStringLiteral("layouts/") + layout + QStringLiteral(".json"));
    // Ends the whole run, since an unreadable layout would otherwise look like a table without
    // rows.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing layout %s", qPrintable(layout));
    const QJsonArray tables = QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toArray();
    QList<QStringList> rows;
    for (const QJsonValue t : tables) {
        // Compares with case, so the caller must spell the table as the layout does.
        if (t[u"name"].toString() != table)
            continue;
        // Names are appended, so the list passed in should start empty.
        if (columns)
            for (const QJsonValue c : t[u"columns"].toArray())
                *columns << c[u"name"].toString();
        for (const QJsonValue r : t[u"rows"].toArray()) {
            // Whole numbers become decimal text. A JSON null gives an empty string, because
            // toString() returns one for values that are not strings, so NULL and empty text look
            // the same in the expected rows.
            QStringList row;
            for (const QJsonValue v : r.toArray())
                row << (v.isDouble() ? QString::number(v.toInteger()) : v.toString());
            rows << row;
        }
    }
    return rows;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestJetReader : public QObject {
    Q_OBJECT
private slots:
    void readsEveryValueAsWritten_data();
    void readsEveryValueAsWritten();
    void rowLimitAndMissingTable();
    void refusesWhatIsNotJet_data();
    void refusesWhatIsNotJet();
    void filesWrittenByAccess_data();
    void filesWrittenByAccess();
    void crashingFileIsAFailure_data();
    void crashingFileIsAFailure();
};

void TestJetReader::readsEveryValueAsWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("jet3");
    // clang-format off
    // Persian names in both letter forms, a tab and a line break inside text, NULL numbers.
    QTest::newRow("subjects") << "old/quorvia.adz" << "old-quorvia" << "IDE" << false;
    QTest::newRow("answers") << "old/quorvia.adz" << "old-quorvia" << "Answer" << false;
    QTest::newRow("question texts, memo") << "old/quorvia.adz" << "old-quorvia" << "QUS" << false;
    QTest::newRow("clinic row") << "old/quorvia2.adz" << "old-quorvia2" << "Theme" << false;
    QTest::newRow("exchange file, compressed text") << "varied.QUORVIA" << "varied" << "Answer" << false;
    // The file is asked for "answer" although its table is called "Answer", so the reader has to
    // find tables regardless of case.
    QTest::newRow("table name in other case") << "filled3.QUORVIA" << "filled3" << "answer" << false;
    // Access 97 keeps text in a code page. Persian Windows writes Windows-1256, whatever code page
    // the header names; text that is plainly not Persian is read in the header's code page.
    QTest::newRow("Access 97, Persian, header 1256") << "persian97.mdb" << "persian97" << "IDE" << true;
    // Uses the same layout as the row before: the code page in the header must make no difference
    // to the Persian text.
    QTest::newRow("Access 97, Persian, header 1252") << "persian97-header1252.mdb" << "persian97" << "IDE" << true;
    QTest::newRow("Access 97, Western, header 1252") << "western97.mdb" << "western97" << "IDE" << true;
    // clang-format on
}

void TestJetReader::readsEveryValueAsWritten()
{
    QFETCH(QString, file);
    QFETCH(QString, layout);
    QFETCH(QString, table);
    QFETCH(bool, jet3);
    const JetReader::Result result = JetReader::read(Fixtures + file, {table});
    QCOMPARE(result.outcome, JetReader::Outcome::Read);
    QCOMPARE(result.jet3, jet3);
    const JetTable& read = result.table(table);
    QVERIFY(read.present);
    QStringList columns;
    // compare() returns 0 for equal strings, so "answer" is turned into the layout's spelling
    // "Answer" and other names pass through unchanged.
    const QList<QStringList> expected =
        layoutRows(layout, table.compare(u"answer") ? table : u"Answer"_qs, &columns);
    QCOMPARE(read.columns, columns);
    // The row counts must agree before the loop below uses the expected indexes on the rows read.
    QCOMPARE(read.rows.size(), expected.size());
    // Text is compared without normalising, so Arabic and Persian letter forms that look alike
    // still count as different. The message passes its texts in one arg() call, so a percent sign
    // followed by a digit inside a value is not taken for a placeholder.
    for (qsizetype r = 0; r < expected.size(); ++r)
        for (qsizetype c = 0; c < columns.size(); ++c)
            QVERIFY2(read.rows[r][c].toUtf8() == expected[r][c].toUtf8(),
                     qPrintable(QStringLiteral("row %1 column %2: read \"%3\", written \"%4\"")
                                    .arg(r)
                                    .arg(columns[c], read.rows[r][c], expected[r][c])));
}

void TestJetReader::rowLimitAndMissingTable()
{
    // The limit of 1 applies to each table separately: Answer and QUS both return one row. Theme
    // belongs to quorvia2.adz, so here it is reported as not present while the read as a whole
    // still succeeds.
    const JetReader::Result result = JetReader::read(Fixtures + QStringLiteral("old/quorvia.adz"),
                                                     {u"Answer"_qs, u"Theme"_qs, u"QUS"_qs}, 1);
    QCOMPARE(result.outcome, JetReader::Outcome::Read);
    QCOMPARE(result.table(u"Answer"_qs).rows.size(), 1);
    QCOMPARE(result.table(u"Answer"_qs).rows[0], layoutRows(u"old-quorvia"_qs, u"Answer"_qs).first());
    QVERIFY(!result.table(u"Theme"_qs).present);
    QCOMPARE(result.table(u"QUS"_qs).rows.size(), 1);
    // Asking the result for a table that was not requested gives an absent table, not an error.
    QVERIFY(!result.table(u"never asked"_qs).present);
}

void TestJetReader::refusesWhatIsNotJet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JetReader::Outcome>("outcome");
    const QByteArray good = bytesOf(Fixtures + QStringLiteral("filled3.QUORVIA"));
    QByteArray ace = good;
    // The new signature has the same 15 characters as the stretch it replaces, so the rest of the
    // header keeps its position.
    ace.replace(4, 15, "Standard ACE DB");
    ace[0x14] = 0x02;
    QTest::newRow("empty file") << QByteArray() << JetReader::Outcome::NotJet;
    // 15 bytes repeated 500 times make 7500, more than a 4096-byte page, so the file is refused
    // for its content and not for being short.
    QTest::newRow("text") << QByteArray("just some text\n").repeated(500) << JetReader::Outcome::NotJet;
    QTest::newRow("Access 2007 and later") << ace << JetReader::Outcome::Unsupported;
    // The signature is intact, so the file passes as Jet; the pages it needs are missing, hence
    // Damaged and not NotJet.
    QTest::newRow("header page only") << good.left(4096) << JetReader::Outcome::Damaged;
}

void TestJetReader::refusesWhatIsNotJet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JetReader::Outcome, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.QUORVIA"));
    writeFile(path, bytes);
    const JetReader::Result result = JetReader::read(path, {u"Answer"_qs});
    QCOMPARE(result.outcome, outcome);
    QVERIFY(result.tables.empty());
    // Which failure a missing file gives is left open; it just must not count as read.
    QVERIFY(JetReader::read(dir.filePath(QStringLiteral("absent")), {u"Answer"_qs}).outcome !=
            JetReader::Outcome::Read);
}

void TestJetReader::filesWrittenByAccess_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("jet3");
    QTest::addColumn<int>("rows"); // -1: some
    QTest::newRow("Unicode text") << "jackcess_testUnicodeCompV2003.mdb"
                                  << "Table" << false << -1;
    QTest::newRow("deleted rows") << "jackcess_delTestV2000.mdb"
                                  << "Table" << false << -1;
    QTest::newRow("fixed-length text") << "jackcess_fixedTextTestV2000.mdb"
                                       << "users" << false << -1;
    // 0 means that the table does not exist in the file, not that it exists without rows.
    QTest::newRow("no user tables") << "jackcess_emptyJet4.mdb"
                                    << "Answer" << false << 0;
    QTest::newRow("Access 97") << "mdbreader_data_V1997_test.mdb"
                               << "Table1" << true << -1;
    // No password is handed to read(); the rows must come back all the same.
    QTest::newRow("database password") << "mdbreader_password_data_V2000_with-password.mdb"
                                       << "Table1" << false << -1;
}

void TestJetReader::filesWrittenByAccess()
{
    // Skipping keeps the test usable where the shared files are not available, and says so in the
    // test output.
    if (!QDir(Shared).exists())
        QSKIP("../shared/fixtures/jet is not beside the project: files written by Access not tried");
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(bool, jet3);
    QFETCH(int, rows);
    const JetReader::Result result = JetReader::read(Shared + file, {table});
    QCOMPARE(result.outcome, JetReader::Outcome::Read);
    QCOMPARE(result.jet3, jet3);
    const JetTable& read = result.table(table);
    if (rows == 0) {
        QVERIFY(!read.present);
        return;
    }
    QVERIFY(read.present);
    QVERIFY(!read.rows.isEmpty());
    // The replacement character marks bytes that could not be decoded, so finding one means that
    // text was read in the wrong encoding.
    for (const QStringList& row : read.rows) {
        QCOMPARE(row.size(), read.columns.size());
        for (const QString& value : row)
            QVERIFY(!value.contains(QChar::ReplacementCharacter));
    }
}

void TestJetReader::crashingFileIsAFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("usage map row that is not there") << Fixtures + QStringLiteral("bad-usage-map.QUORVIA");
    QTest::newRow("shared: usage map row that is not there") << Shared + QStringLiteral("bad_umap_row.mdb");
}

// libmdb crashes on these files; only the helper process ends.
void TestJetReader::crashingFileIsAFailure()
{
    QFETCH(QString, path);
    // The project's own crashing file does not start with the Shared path, so it is tried even
    // when the shared directory is absent.
    if (path.startsWith(Shared) && !QDir(Shared).exists())
        QSKIP("../shared/fixtures/jet is not beside the project: the shared crashing file not tried");
    const JetReader::Result result = JetReader::read(path, {u"Answer"_qs});
    QCOMPARE(result.outcome, JetReader::Outcome::Damaged);
    // Nothing that was read before the crash may be passed on as a partial result.
    QVERIFY(result.tables.empty());
}

QTEST_GUILESS_MAIN(TestJetReader)
#include "tst_jetreader.moc"
