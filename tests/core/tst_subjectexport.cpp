// Exporting many subjects to .xlsx and .csv: the rows a selection takes, the cells and their
// types as an independent reader (openpyxl, Python's csv module) sees them, and a cancelled or
// failed export leaving no file behind.
#include "PythonReader.h"
#include "SmallFileSystem.h"
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/CsvSheetWriter.h"
#include "core/Database.h"
#include "core/ExportColumns.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/SubjectExport.h"
#include "core/SubjectRowSource.h"
#include "core/XlsxSheetWriter.h"
#include "subjects/ExportHeadings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::pythonWith;
using quorvia::test::runReader;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

// Both types travel as columns of test data, which Qt Test stores by meta type. The declarations
// have to stand outside any namespace and before the first addColumn or QFETCH that uses the
// types.
Q_DECLARE_METATYPE(quorvia::ExportCell)
Q_DECLARE_METATYPE(quorvia::SubjectSelection)

namespace {

// The comma, the quotes and the line break each force a CSV field to be quoted. The fixture stores
// this name and csvReadBack() compares against it once more after reading.
const QString NameWithQuotes = QStringLiteral("رضا, \"علي\"\nدوم");

// Describes one subject both for storing (addSubject) and for predicting its exported row
// (expectedRow), so the two cannot drift apart. fixture() fills it by position: a new field
// belongs at the end, or each entry there has to change.
struct Subject {
    QString code;
    QString fName;
    QString lName;
    QString sen;
    QString date;
    QString group;
    bool scored = true;
    bool withAnswer = true;
    // Item numbers counted from 1, while cells count from 0: item 3 is cell 2 of the responses and
    // item 40 is cell 39.
    QList<int> unanswered;
};

// 12: complete; 007: a name with a comma, quotes and a line break, not scored, two items
// unanswered; A-3: no age, a date that is no solar date, no Answer row.
QList<Subject> fixture()
{
    // The order matters. Tests expect the rows as stored (12, 007, A-3), which differs from text
    // order, where 007 would come first. Some also take the first entry as a scored subject and
    // rely on group B holding the last two.
    return {
        {QStringLiteral("12"),
         QStringLiteral("علي"),
         QStringLiteral("رضايي"),
         QStringLiteral("35"),
         QStringLiteral("1405/09/23"),
         QStringLiteral("A"),
         true,
         true,
         {}},
        {QStringLiteral("007"),
         NameWithQuotes,
         QStringLiteral("کريمي"),
         QStringLiteral("9"),
         QStringLiteral("1404/01/05"),
         QStringLiteral("B"),
         false,
         true,
         {3, 40}},
        {QStringLiteral("A-3"),
         QStringLiteral("مريم"),
         QString(),
         QString(),
         QStringLiteral("1405/13/40"),
         QStringLiteral("B"),
         false,
         false,
         {}},
    };
}

// Gives answers from 1 to 6 that change from each item to the next, so a row shifted by one column
// is noticed. Item 1 gives 2, item 5 gives 6, item 6 gives 1 and item 75 gives 4.
int response(int item)
{
    return 1 + item % 6;
}

void addSubject(const Subject& s)
{
    SubjectBuilder subject(s.code);
    subject.names(s.fName, s.lName)
        .identity(&SubjectRecord::sen, s.sen)
        .identity(&SubjectRecord::jens, QStringLiteral("مرد"))
        .identity(&SubjectRecord::taahol, QStringLiteral("متأهل"))
        .identity(&SubjectRecord::tahsil, QStringLiteral("ليسانس"))
        .identity(&SubjectRecord::date, s.date)
        .identity(&SubjectRecord::time, QStringLiteral("10:15:00"))
        .identity(&SubjectRecord::group, s.group);
    // Scale k gets 5 + k, so each of the scales has its own value and a mixed-up column shows: the
    // first holds 5 and the fifteenth 19. Without scores the columns are left unset and must be
    // exported as empty cells, not as 0.
    if (s.scored)
        for (int k = 0; k < ScaleCount; ++k)
            subject.score(ScaleTable()[k].scoreColumn.toString(), 5 + k);
    for (int item = 1; item <= ItemCount; ++item)
        if (!s.unanswered.contains(item))
            subject.answer(item, QString::number(response(item)));
    // Subject A-3 is handed a full set of answers above, and this call then takes the Answer row
    // out of what is stored. Its expected response cells are therefore all empty.
    if (!s.withAnswer)
        subject.withoutAnswers();
    subject.store();
}

// Reads the source to its end, so the caller cannot take rows from it afterwards. The code is the
// first cell, which holds only when the identity columns were asked for. A numeric code passes
// through qint64 so that 12.0 comes out as 12 and a long code is not put in exponent form.
QStringList codesOf(SubjectRowSource& source)
{
    QStringList codes;
    std::vector<ExportCell> cells;
    while (source.next(cells)) {
        const ExportCell& code = cells.at(0);
        codes << (code.kind == ExportCell::Kind::Number ? QString::number(qint64(code.number)) : code.text);
    }
    return codes;
}

// Both formats go through the same script, which returns one JSON object. The source folder is a
// macro joined to the literal at compile time, so the test does not depend on the working
// directory.
QJsonObject readBack(const QString& python, const QString& path)
{
    return runReader(python, QStringLiteral(QUORVIA_SOURCE_DIR "/tests/sheet_read.py"), path);
}

// These three helpers build the same JSON objects as the reader script returns for a cell, so an
// expected cell and a read one can be compared directly. A change to the script's keys or type
// names has to be made here too.
QJsonObject number(double value)
{
    return {{"type", "number"}, {"value", value}};
}
QJsonObject text(const QString& value)
{
    return {{"type", "text"}, {"value", value}};
}
QJsonObject empty()
{
    return {{"type", "empty"}};
}

// What a row should hold, as the workbook reader reports it.
QJsonArray expectedRow(const Subject& s)
{
    // The code may be a number or text, and ofStored() decides: 12 becomes a number and 007 stays
    // text. storedTextAsCell() checks that rule on its own, so using it here does not leave it
    // untested.
    const ExportCell code = ExportCell::ofStored(s.code);
    QJsonArray row{code.kind == ExportCell::Kind::Number ? number(code.number) : text(s.code),
                   text(s.fName),
                   s.lName.isEmpty() ? empty() : text(s.lName),
                   s.sen.isEmpty() ? empty() : number(s.sen.toInt()),
                   text(QStringLiteral("مرد")),
                   text(QStringLiteral("متأهل")),
                   text(QStringLiteral("ليسانس")),
                   text(s.date)};
    // The typed solar date always stays as text, and the Gregorian column beside it is filled only
    // if that date exists. For 1405/13/40 the row keeps the text and has an empty cell next to it.
    const PersianDate solar = parsePersianDate(s.date);
    if (solar.isValid())
        row.append(
            QJsonObject{{"type", "date"},
                        {"value", dateOfPersian(solar.year, solar.month, solar.day).toString(Qt::ISODate)},
                        {"format", "yyyy-mm-dd"}});
    else
        row.append(empty());
    row.append(text(QStringLiteral("10:15:00")));
    row.append(text(s.group));
    for (int k = 0; k < ScaleCount; ++k)
        row.append(s.scored ? number(5 + k) : empty());
    // A response is expected only if the subject has an Answer row and did not skip the item. The
    // two cases look alike in the export: both give an empty cell.
    for (int item = 1; item <= ItemCount; ++item)
        row.append(s.withAnswer && !s.unanswered.contains(item) ? number(response(item)) : empty());
    return row;
}

// The same row as CSV text fields.
QJsonArray asCsv(const QJsonArray& row)
{
    // CSV has no cell types, so a number turns into its digits (35 into the text 35). A date only
    // loses its type and format, since its value is already written as yyyy-mm-dd. Empty fields
    // are still told apart from text.
    QJsonArray fields;
    for (const QJsonValue& v : row) {
        const QJsonObject cell = v.toObject();
        const QString type = cell.value("type").toString();
        if (type == QLatin1String("empty"))
            fields.append(empty());
        else if (type == QLatin1String("number"))
            fields.append(text(QString::number(cell.value("value").toInteger())));
        else
            fields.append(text(cell.value("value").toString()));
    }
    return fields;
}

// The three groups are spelled out because AllColumns is declared only after this function.
QJsonArray headingRow()
{
    QJsonArray row;
    for (const QString& h :
         exportHeadings(ExportColumn::Identity | ExportColumn::Scores | ExportColumn::Responses,
                        subjects::exportHeadingTexts()))
        row.append(text(h));
    return row;
}

const ExportColumns AllColumns = ExportColumn::Identity | ExportColumn::Scores | ExportColumn::Responses;

} // namespace

// Tests that need subjects make their own TestAppDir, open the databases in it and store what they
// need, so no row depends on what an earlier one left behind. That order is fixed: folder,
// databases, subjects, and only then the source or the exporter.
class TestSubjectExport : public QObject {
    Q_OBJECT
private slots:
    void storedTextAsCell_data();
    void storedTextAsCell();
    void csvFields_data();
    void csvFields();
    void headings();
    void selections_data();
    void selections();
    void columnGroupsAlone();
    void scoresAsCells_data();
    void scoresAsCells();
    void xlsxReadBack();
    void csvReadBack();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void noSubjectWritesNothing();
    void longTextCutInXlsx();
    void destinations_data();
    void destinations();
    void newFileMode_data();
    void newFileMode();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
};

void TestSubjectExport::storedTextAsCell_data()
{
    // The kind is passed as an int so that the enum needs no meta type declaration. The value
    // column counts only for numbers; the 0.0 in the other rows is never compared.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");

    const int num = int(ExportCell::Kind::Number);
    const int txt = int(ExportCell::Kind::Text);
    QTest::newRow("code") << QStringLiteral("12") << num << 12.0;
    QTest::newRow("zero") << QStringLiteral("0") << num << 0.0;
    // Fifteen digits is the longest number taken. A double holds each such integer exactly, but
    // not every one of sixteen digits, and spreadsheets keep fifteen significant digits. Longer
    // codes therefore stay text, as the sixteen-digit row shows.
    QTest::newRow("fifteen digits") << QStringLiteral("999999999999999") << num << 999999999999999.0;
    // As a number this code would come back as 7 and no longer match the subject, so a leading
    // zero makes it text. A single 0 is still a number, as the row above checks.
    QTest::newRow("leading zeros kept as text") << QStringLiteral("007") << txt << 0.0;
    QTest::newRow("sixteen digits are text") << QStringLiteral("1234567890123456") << txt << 0.0;
    QTest::newRow("sign") << QStringLiteral("-3") << txt << 0.0;
    QTest::newRow("decimal point") << QStringLiteral("3.5") << txt << 0.0;
    // Only the digits 0 to 9 make a number. A test by Unicode digit class would accept these
    // Persian digits and change what was stored.
    QTest::newRow("persian digits") << QStringLiteral("۱۲") << txt << 0.0;
    QTest::newRow("letters") << QStringLiteral("A-3") << txt << 0.0;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << txt << 0.0;
    QTest::newRow("empty") << QString() << int(ExportCell::Kind::Empty) << 0.0;
}

void TestSubjectExport::storedTextAsCell()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(double, value);
    const ExportCell cell = ExportCell::ofStored(stored);
    QCOMPARE(int(cell.kind), kind);
    if (cell.kind == ExportCell::Kind::Number)
        QCOMPARE(cell.number, value);
    if (cell.kind == ExportCell::Kind::Text)
        QCOMPARE(cell.text, stored);
}

void TestSubjectExport::csvFields_data()
{
    // The expected field is the exact UTF-8 bytes between two separators, including the
    // surrounding quotes where they are needed.
    QTest::addColumn<ExportCell>("cell");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << ExportCell::ofText(QStringLiteral("علي")) << QStringLiteral("علي").toUtf8();
    QTest::newRow("comma") << ExportCell::ofText(QStringLiteral("a,b")) << QByteArray("\"a,b\"");
    // Inner quotes are doubled and the whole field is wrapped, so the text say "hi" ends in three
    // quotes: two for the inner one and one that closes the field.
    QTest::newRow("quote doubled") << ExportCell::ofText(QStringLiteral("say \"hi\""))
                                   << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line feed") << ExportCell::ofText(QStringLiteral("a\nb")) << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << ExportCell::ofText(QStringLiteral("a\rb")) << QByteArray("\"a\rb\"");
    QTest::newRow("blanks kept") << ExportCell::ofText(QStringLiteral(" a ")) << QByteArray(" a ");
    QTest::newRow("number") << ExportCell::ofNumber(30) << QByteArray("30");
    QTest::newRow("large number") << ExportCell::ofNumber(999999999999999.0) << QByteArray("999999999999999");
    QTest::newRow("date") << ExportCell::ofDate(QDate(2026, 12, 14)) << QByteArray("2026-12-14");
    QTest::newRow("empty") << ExportCell::empty() << QByteArray();

    // Text a spreadsheet would take for a formula gets a leading apostrophe; numbers stay numbers.
    QTest::newRow("formula") << ExportCell::ofText(QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"))
                             << QByteArray("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    // The apostrophe alone does not call for quoting. This text has no comma, double quote or line
    // break, so it gets the mark in front and nothing around it.
    QTest::newRow("plus") << ExportCell::ofText(QStringLiteral("+cmd|' /C calc'!A0"))
                          << QByteArray("'+cmd|' /C calc'!A0");
    QTest::newRow("minus") << ExportCell::ofText(QStringLiteral("-2+3")) << QByteArray("'-2+3");
    QTest::newRow("at") << ExportCell::ofText(QStringLiteral("@SUM(A1)")) << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << ExportCell::ofText(QStringLiteral("\t=1")) << QByteArray("'\t=1");
    // Both rules apply here, in a fixed order: the apostrophe goes in front of the text first, and
    // the carriage return then makes the field quoted, which leaves the apostrophe inside the
    // quotes.
    QTest::newRow("carriage return first")
        << ExportCell::ofText(QStringLiteral("\r=1")) << QByteArray("\"'\r=1\"");
    QTest::newRow("persian after an equals sign")
        << ExportCell::ofText(QStringLiteral("=علي")) << QStringLiteral("'=علي").toUtf8();
    QTest::newRow("equals sign inside") << ExportCell::ofText(QStringLiteral("a=b")) << QByteArray("a=b");
    // A leading sign alone does not decide. Text that is a number as a whole (-3, +3.5) is left as
    // it is, while -2+3 above and the lone minus below are not numbers and get the apostrophe.
    QTest::newRow("negative number as text") << ExportCell::ofText(QStringLiteral("-3")) << QByteArray("-3");
    QTest::newRow("signed decimal as text")
        << ExportCell::ofText(QStringLiteral("+3.5")) << QByteArray("+3.5");
    QTest::newRow("a lone minus") << ExportCell::ofText(QStringLiteral("-")) << QByteArray("'-");
    QTest::newRow("negative number") << ExportCell::ofNumber(-3) << QByteArray("-3");
    QTest::newRow("negative fraction") << ExportCell::ofNumber(-0.5) << QByteArray("-0.5");
}

void TestSubjectExport::csvFields()
{
    QFETCH(ExportCell, cell);
    QFETCH(QByteArray, field);
    QCOMPARE(CsvSheetWriter::field(cell), field);
}

void TestSubjectExport::headings()
{
    const QStringList all = exportHeadings(AllColumns, subjects::exportHeadingTexts());
    // The layout is 11 identity columns, then the 15 scales from index 11, then the 75 items from
    // index 26. The index sums below spot-check the borders between the groups, where a missing or
    // extra column would show.
    QCOMPARE(all.size(), 11 + ScaleCount + ItemCount);
    QCOMPARE(all.first(), QStringLiteral("کد آزمودني"));
    QCOMPARE(all.at(7), QStringLiteral("تاريخ"));
    QCOMPARE(all.at(GregorianDateColumn), QStringLiteral("تاريخ ميلادي"));
    QCOMPARE(all.at(11), QStringLiteral("محروميت هيجاني"));
    QCOMPARE(all.at(11 + 7), QStringLiteral("آسيب پذيري در برابر ضرر و بيماري"));
    QCOMPARE(all.at(11 + 14), QStringLiteral("خويشتن داري-خودانضباطي ناکافي"));
    QCOMPARE(all.at(11 + 15), QStringLiteral("سوال 1"));
    QCOMPARE(all.last(), QStringLiteral("سوال 75"));
    // Leaving a group out removes its columns and keeps the order of the rest, so a partial
    // heading row is a slice of the full one. Asking for no group at all gives no headings.
    QCOMPARE(exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts()), all.mid(11, ScaleCount));
    QCOMPARE(exportHeadings(ExportColumn::Identity | ExportColumn::Responses, subjects::exportHeadingTexts()),
             all.mid(0, 11) + all.mid(11 + ScaleCount));
    QVERIFY(exportHeadings({}, subjects::exportHeadingTexts()).isEmpty());
}

void TestSubjectExport::selections_data()
{
    QTest::addColumn<SubjectSelection>("selection");
    QTest::addColumn<QStringList>("codes");

    const auto day = [](const char* typed) { return parsePersianDate(QString::fromLatin1(typed)); };
    QTest::newRow("all") << SubjectSelection::all() << QStringList{"12", "007", "A-3"};
    QTest::newRow("group") << SubjectSelection::ofGroup(QStringLiteral("B")) << QStringList{"007", "A-3"};
    QTest::newRow("group without subjects")
        << SubjectSelection::ofGroup(QStringLiteral("G")) << QStringList{};
    // Only subject 12 has a valid date in this year. A-3 carries 1405/13/40, which is no day of
    // the calendar, and must not slip in through its matching year.
    QTest::newRow("registered in 1405")
        << SubjectSelection::registered(day("1405/01/01"), day("1405/12/29")) << QStringList{"12"};
    QTest::newRow("one day, both ends included")
        << SubjectSelection::registered(day("1404/01/05"), day("1404/01/05")) << QStringList{"007"};
    // Both bounds miss by one day: the range starts the day after 007 was registered and ends the
    // day before 12 was. An error of one day at either end would bring a subject in.
    QTest::newRow("range ending the day before")
        << SubjectSelection::registered(day("1404/01/06"), day("1405/09/22")) << QStringList{};
    // The list names A-3 twice, in the wrong order, along with 404, which no subject has. The
    // repeat and the unknown code are dropped without an error.
    QTest::newRow("codes in stored order, once each")
        << SubjectSelection::ofCodes({"A-3", "12", "A-3", "404"}) << QStringList{"12", "A-3"};
    QTest::newRow("code as a value, not as query text")
        << SubjectSelection::ofCodes({"12' OR '1'='1"}) << QStringList{};
    // An empty list of codes selects nobody. It must not be taken for a missing filter, which
    // would export everyone.
    QTest::newRow("no codes") << SubjectSelection::ofCodes({}) << QStringList{};
}

void TestSubjectExport::selections()
{
    QFETCH(SubjectSelection, selection);
    QFETCH(QStringList, codes);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);

    SubjectRowSource source(selection, AllColumns);
    // count() is asked before any row is taken and must agree with what then comes out, without
    // using up rows itself. The exporter's progress totals only make sense if the two match.
    QCOMPARE(source.count(), qint64(codes.size()));
    QCOMPARE(codesOf(source), codes);
    // A loop over next() ends in the same way after the last row and after a failed query, so
    // lastError() is what shows that the list is complete.
    QVERIFY(source.lastError().isEmpty());
}

void TestSubjectExport::columnGroupsAlone()
{
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);

    SubjectRowSource scores(SubjectSelection::all(), ExportColumn::Scores);
    std::vector<ExportCell> cells;
    QVERIFY(scores.next(cells));
    QCOMPARE(cells.size(), std::size_t(ScaleCount));
    // Cell 14 is the fifteenth scale of subject 12, stored by addSubject() as 5 + 14 = 19. With
    // only the scores asked for, the cells start at 0 and not behind the identity columns.
    QCOMPARE(cells.at(14), ExportCell::ofNumber(19));

    SubjectRowSource responses(SubjectSelection::ofCodes({"007"}), ExportColumn::Responses);
    QVERIFY(responses.next(cells));
    QCOMPARE(cells.size(), std::size_t(ItemCount));
    // Subject 007 left out items 3 and 40, which are cells 2 and 39. Item 75 in cell 74 then shows
    // that a gap stays an empty cell and does not pull the later answers forward.
    QCOMPARE(cells.at(2), ExportCell::empty());
    QCOMPARE(cells.at(39), ExportCell::empty());
    QCOMPARE(cells.at(74), ExportCell::ofNumber(response(75)));
    QVERIFY(!responses.next(cells));

    // A stored response that holds the character the responses are joined with is still read
    // as it is, and the others beside it too.
    Subject odd{QStringLiteral("50"),
                QStringLiteral("نيما"),
                QString(),
                QString(),
                QString(),
                QStringLiteral("E"),
                false,
                true,
                {}};
    // This subject is stored with all items answered, and two answers are then overwritten through
    // a RecordView. The untouched answers around them are the measure for whether the row was
    // split correctly.
    addSubject(odd);
    // A server keeps a response to one character; a file may hold a longer one.
    const QString longResponse =
        quorvia::test::TestStore::isServer() ? QStringLiteral("\u001F") : QStringLiteral("a\u001Fb");
    {
        RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("50")));
        // The answer to item 2 is the joining character and nothing else. If the joined text were
        // simply split at it, extra parts would appear and each later item would move along.
        answer.setValue(QStringLiteral("2"), QString(QChar(31)));
        answer.setValue(QStringLiteral("3"), longResponse);
        QVERIFY(answer.writeRow());
    }
    SubjectRowSource joined(SubjectSelection::ofCodes({"50"}), ExportColumn::Responses);
    QVERIFY(joined.next(cells));
    QCOMPARE(cells.size(), std::size_t(ItemCount));
    QCOMPARE(cells.at(0), ExportCell::ofNumber(response(1)));
    QCOMPARE(cells.at(1), ExportCell::ofText(QString(QChar(31))));
    QCOMPARE(cells.at(2), ExportCell::ofText(longResponse));
    // Item 75 is the last cell, so a shift caused anywhere earlier in the row would show here: the
    // expected value is 4.
    QCOMPARE(cells.at(74), ExportCell::ofNumber(response(75)));

    // Many codes are looked up in several statements and still come out in stored order.
    SubjectBuilder::storeMany(1200);
    QStringList wanted;
    // Asks for every second code from 2200 down to 1002, which is 600 codes in falling order. The
    // rows must still come out rising, so an answer in the order of the request would fail.
    for (int n = 1200; n >= 1; n -= 2)
        wanted << QString::number(1000 + n);
    SubjectRowSource many(SubjectSelection::ofCodes(wanted), ExportColumn::Identity);
    QCOMPARE(many.count(), qint64(600));
    const QStringList got = codesOf(many);
    QCOMPARE(got.size(), 600);
    QCOMPARE(got.first(), QStringLiteral("1002"));
    QCOMPARE(got.last(), QStringLiteral("2200"));
    // The comparison is strict, so it also rules out a code that comes out twice where one lookup
    // statement ends and the next begins.
    for (int i = 1; i < got.size(); ++i)
        QVERIFY(got.at(i).toInt() > got.at(i - 1).toInt());
}

void TestSubjectExport::xlsxReadBack()
{
    const QString python = pythonWith({QStringLiteral("openpyxl"), QStringLiteral("csv")});
    // pythonWith() gives an empty path when no interpreter has these modules. The test is then
    // skipped, not failed, because the reader is a tool of the tests and not part of the program.
    if (python.isEmpty())
        QSKIP("python3 with openpyxl is not installed");
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);

    // An earlier export of the same name is replaced.
    const QString path = dir.file(QStringLiteral("export.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier file");
    old.close();

    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);
    QCOMPARE(exporter.rowsWritten(), qint64(3));

    const QJsonObject read = readBack(python, path);
    // The sheet's looks are checked as well: right-to-left for Persian, bold headings over a plain
    // body, and panes frozen at A2, which keeps row 1 in view while scrolling.
    QCOMPARE(read.value("sheets").toInt(), 1);
    QVERIFY(read.value("rightToLeft").toBool());
    QCOMPARE(read.value("frozen").toString(), QStringLiteral("A2"));
    const QJsonArray bold = read.value("headingBold").toArray();
    QCOMPARE(bold.size(), 11 + ScaleCount + ItemCount);
    for (const QJsonValue& b : bold)
        QVERIFY(b.toBool());
    QVERIFY(!read.value("bodyBold").toBool());

    const QJsonArray rows = read.value("rows").toArray();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).toArray(), headingRow());
    const QList<Subject> subjects = fixture();
    for (int i = 0; i < subjects.size(); ++i) {
        const QJsonArray got = rows.at(i + 1).toArray();
        const QJsonArray want = expectedRow(subjects.at(i));
        // The lengths are compared first, so that the loop cannot run past the end of a short row.
        // A full row has 11 + 15 + 75 = 101 cells; going through them one by one lets a failure
        // name its row and column.
        QCOMPARE(got.size(), want.size());
        for (int c = 0; c < want.size(); ++c)
            QVERIFY2(got.at(c) == want.at(c),
                     qPrintable(QStringLiteral("row %1 column %2: %3, expected %4")
                                    .arg(i + 1)
                                    .arg(c + 1)
                                    .arg(QString::fromUtf8(QJsonDocument(got.at(c).toObject()).toJson()),
                                         QString::fromUtf8(QJsonDocument(want.at(c).toObject()).toJson()))));
    }
    // The listing asks for hidden files too, since a leftover working file with a dot in front of
    // its name would otherwise go unnoticed.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
             QStringList());

    // A copy for a person to open in a spreadsheet program (scripts/look-xlsx).
    const QString look = qEnvironmentVariable("QUORVIA_LOOK_DIR");
    if (!look.isEmpty()) {
        // QFile::copy() does not overwrite, so the copy of an earlier run has to go first. The
        // result of remove() is ignored because there may be no such file yet.
        QFile::remove(QDir(look).filePath(QStringLiteral("quorvia-export.xlsx")));
        QVERIFY(QFile::copy(path, QDir(look).filePath(QStringLiteral("quorvia-export.xlsx"))));
    }
}

void TestSubjectExport::csvReadBack()
{
    const QString python = pythonWith({QStringLiteral("openpyxl"), QStringLiteral("csv")});
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);

    // The ending is in capitals on purpose: the format is chosen by the file's suffix, whatever
    // its case.
    const QString path = dir.file(QStringLiteral("export.CSV"));
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    QCOMPARE(SubjectExport::formatOf(path), SubjectExport::Format::Csv);
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);

    const QJsonObject read = readBack(python, path);
    // Spreadsheet programs such as Excel rely on the byte order mark to read the file as UTF-8;
    // without it the Persian text may be shown in a wrong character set.
    QVERIFY(read.value("bom").toBool());
    QVERIFY(read.value("endsWithCrLf").toBool());
    QCOMPARE(read.value("crLfCount").toInt(), 4); // one per record; the name's line break is LF
    const QJsonArray rows = read.value("rows").toArray();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).toArray(), headingRow());
    const QList<Subject> subjects = fixture();
    for (int i = 0; i < subjects.size(); ++i)
        QCOMPARE(rows.at(i + 1).toArray(), asCsv(expectedRow(subjects.at(i))));
    // Row 0 holds the headings and row 1 subject 12, so row 2 is 007, with the first name in cell
    // 1. It is compared with the constant itself, independently of the conversion in asCsv().
    QCOMPARE(rows.at(2).toArray().at(1).toObject().value("value").toString(), NameWithQuotes);
}

void TestSubjectExport::scoresAsCells_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<ExportCell>("cell");
    QTest::newRow("score") << QVariant(19) << ExportCell::ofNumber(19);
    QTest::newRow("zero") << QVariant(0) << ExportCell::ofNumber(0);
    // A null int is stored as SQL NULL. It must give an empty cell, unlike the real 0 in the row
    // above, which stays a number.
    QTest::newRow("none stored") << QVariant(QMetaType::fromType<int>()) << ExportCell::empty();
    QTest::newRow("negative") << QVariant(-3) << ExportCell::ofText(QStringLiteral("-3"));
    // The limit is the same fifteen digits as for stored codes: 999999999999999 is still a number,
    // and one more, with sixteen digits, is handed on as text so that no digit is lost.
    QTest::newRow("largest exact") << QVariant(Q_INT64_C(999999999999999))
                                   << ExportCell::ofNumber(999999999999999.0);
    QTest::newRow("too large to be exact")
        << QVariant(Q_INT64_C(1000000000000000)) << ExportCell::ofText(QStringLiteral("1000000000000000"));
    // An SQLite column accepts text even if it is declared as a number, so a score may hold
    // something like 12a. It is passed on as text and neither dropped nor cut to 12.
    QTest::newRow("text in the column")
        << QVariant(QStringLiteral("12a")) << ExportCell::ofText(QStringLiteral("12a"));
}

void TestSubjectExport::scoresAsCells()
{
    QFETCH(QVariant, stored);
    QFETCH(ExportCell, cell);
    bool fits = false;
    // The first half of the condition does the conversion and sets fits, the second half tests it.
    // -3 fits into 32 bits, while 1000000000000000 and 12a do not and can only be tried on a local
    // file.
    if (stored.toString().toInt(&fits), !fits)
        QUORVIA_SKIP_ON_SERVER("a server's score column holds integers of 32 bits only");
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    addSubject(fixture().first());
    // A column name cannot be bound as a parameter, so it is quoted into the statement while the
    // value is bound. There is no WHERE clause because the database holds a single subject. Scale
    // 3 of the table is cell 3 of the row below.
    QSqlQuery update(Database::connection(DatabaseKind::Main));
    QVERIFY(update.prepare(QStringLiteral("UPDATE \"IDE\" SET %1 = ?")
                               .arg(Schema::quote(ScaleTable()[3].scoreColumn.toString()))));
    update.addBindValue(stored);
    QVERIFY(update.exec());

    SubjectRowSource scores(SubjectSelection::all(), ExportColumn::Scores);
    std::vector<ExportCell> cells;
    QVERIFY(scores.next(cells));
    QCOMPARE(cells.at(3), cell);
    QCOMPARE(cells.at(4), ExportCell::ofNumber(5 + 4)); // its neighbour as stored by the fixture
}

void TestSubjectExport::cancelLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("whileCompleting");
    QTest::newRow("xlsx") << QStringLiteral("export.xlsx") << false << false;
    QTest::newRow("csv") << QStringLiteral("export.csv") << false << false;
    QTest::newRow("xlsx over an earlier file") << QStringLiteral("export.xlsx") << true << false;
    QTest::newRow("csv over an earlier file") << QStringLiteral("export.csv") << true << false;
    // Every row handed over, the file not yet in place.
    QTest::newRow("xlsx, while completing") << QStringLiteral("export.xlsx") << false << true;
    QTest::newRow("csv over an earlier file, while completing")
        << QStringLiteral("export.csv") << true << true;
}

void TestSubjectExport::cancelLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, earlierFile);
    QFETCH(bool, whileCompleting);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    SubjectBuilder::storeMany(1000);
    // The export gets a folder of its own, so that the listings below show only what the export
    // made and none of the other files in the TestAppDir.
    QDir out(dir.file(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString path = out.filePath(name);
    // The earlier file is closed at the end of this block, so its content is on disk before the
    // export starts.
    if (earlierFile) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }

    // -1 is never reported as progress, so the checks below also prove that the callback was
    // called.
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    const auto result = exporter.write(path, [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
        // Returning false asks for a cancel. Normally that happens at the first report of 500 rows
        // or more; in the completing case only when done equals total, when all the rows are out
        // but the file can still be withdrawn.
        return done < (whileCompleting ? total : total / 2); // the user cancels
    });
    QCOMPARE(result, SubjectExport::Result::Cancelled);
    QCOMPARE(lastTotal, qint64(1000));
    if (whileCompleting)
        QCOMPARE(lastDone, qint64(1000));
    else
        QVERIFY(lastDone >= 500 && lastDone < 1000);

    // Hidden files are listed too, so a working file left under any name counts as a leftover.
    const QStringList left = out.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (earlierFile) {
        QCOMPARE(left, QStringList{name});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    } else {
        QCOMPARE(left, QStringList());
    }

    // The same export run to its end writes every row.
    QCOMPARE(exporter.write(path, [](qint64, qint64) { return true; }), SubjectExport::Result::Written);
    // The cancelled exporter is used again, so its state must start afresh: the count is 1000 and
    // does not include the rows of the run that was cut short.
    QCOMPARE(exporter.rowsWritten(), qint64(1000));
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestSubjectExport::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("export.xlsx");
    QTest::newRow("csv") << QStringLiteral("export.csv");
}

void TestSubjectExport::failureLeavesNothing()
{
    QFETCH(QString, name);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());

    // A folder that does not exist.
    QCOMPARE(exporter.write(dir.file(QStringLiteral("missing/") + name)), SubjectExport::Result::Failed);
    QVERIFY(!exporter.errorString().isEmpty());
    // A missing folder is an error for the user to see; the export must not create it on the way.
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("missing"))));

    // A destination that is a folder with something in it: the folder stays, no file is left.
    QDir out(dir.file(QStringLiteral("out")));
    // mkpath() is given the export's own name, so a folder now stands where the file should go.
    // The file put inside shows afterwards that the folder's content was not touched either.
    QVERIFY(out.mkpath(name));
    QFile inside(out.filePath(name + QStringLiteral("/keep.txt")));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    QCOMPARE(exporter.write(out.filePath(name)), SubjectExport::Result::Failed);
    QVERIFY(!exporter.errorString().isEmpty());
    QVERIFY(QFileInfo(out.filePath(name)).isDir());
    QVERIFY(inside.exists());
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestSubjectExport::noSubjectWritesNothing()
{
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    const QString path = dir.file(QStringLiteral("export.xlsx"));
    SubjectExport exporter(SubjectSelection::ofGroup(QStringLiteral("G")), AllColumns,
                           subjects::exportHeadingTexts());
    // An empty selection has a result of its own, apart from Failed, so a caller can tell it from
    // an error. No file with headings alone may appear.
    QCOMPARE(exporter.write(path), SubjectExport::Result::NoSubject);
    QVERIFY(!QFileInfo::exists(path));
}

// A spreadsheet cell holds at most 32,767 characters: a longer text is cut, with a visible mark
// at its end, and the subject named; the rest of the export is as always. CSV keeps the text whole.
void TestSubjectExport::longTextCutInXlsx()
{
    const QString python = pythonWith({QStringLiteral("openpyxl"), QStringLiteral("csv")});
    if (python.isEmpty())
        QSKIP("python3 with openpyxl is not installed");
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    const QString longName = QString(40000, QChar(0x0628)); // Persian beh
    // Exactly at the limit, so this text must come back whole and its subject must not be listed
    // as cut. Together with the longer name it pins the border from both sides.
    const QString fullCell = QString(32767, u'x');
    SubjectBuilder(QStringLiteral("5")).names(longName, QStringLiteral("رضايي")).store();
    SubjectBuilder(QStringLiteral("6")).names(QStringLiteral("مريم"), fullCell).store();
    SubjectBuilder(QStringLiteral("7")).names(QStringLiteral("سارا"), QStringLiteral("کريمي")).store();

    SubjectExport exporter(SubjectSelection::all(), ExportColumn::Identity, subjects::exportHeadingTexts());
    const QString path = dir.file(QStringLiteral("export.xlsx"));
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);
    QCOMPARE(exporter.cutCodes(), QStringList{QStringLiteral("5")});
    const QJsonArray rows = readBack(python, path).value("rows").toArray();
    QCOMPARE(rows.size(), 4);
    const QString cut = rows.at(1).toArray().at(1).toObject().value("value").toString();
    // The limit counts the mark as well. What stands before the mark must be the beginning of the
    // original name, and the lower bound of 32000 catches a cut that throws away far more than
    // needed.
    QVERIFY2(cut.size() <= 32767, qPrintable(QString::number(cut.size())));
    QVERIFY(cut.endsWith(XlsxSheetWriter::CutMark));
    QVERIFY(longName.startsWith(cut.chopped(XlsxSheetWriter::CutMark.size())));
    QVERIFY(cut.size() > 32000);
    QCOMPARE(rows.at(1).toArray().at(2).toObject().value("value").toString(), QStringLiteral("رضايي"));
    QCOMPARE(rows.at(2).toArray().at(2).toObject().value("value").toString(), fullCell);
    QCOMPARE(rows.at(3).toArray().at(1).toObject().value("value").toString(), QStringLiteral("سارا"));

    const QString csv = dir.file(QStringLiteral("export.csv"));
    QCOMPARE(exporter.write(csv), SubjectExport::Result::Written);
    // The same exporter now writes CSV, so the list of cut codes must have been cleared since the
    // workbook run.
    QVERIFY(exporter.cutCodes().isEmpty());
    QCOMPARE(readBack(python, csv)
                 .value("rows")
                 .toArray()
                 .at(1)
                 .toArray()
                 .at(1)
                 .toObject()
                 .value("value")
                 .toString(),
             longName);
}

// What the destination's name stands for: a regular file is replaced, a link is written through to
// the file it names (the link stays), anything else is refused and left as it was.
void TestSubjectExport::destinations_data()
{
    // The kind is also the file name used in the test: the part before the dot says what to put
    // there and the suffix picks the format. In the rows below + binds tighter than <<, so the
    // name is joined first and then added as one value.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    for (const char* format : {"xlsx", "csv"}) {
        QTest::addRow("%s, fifo", format) << QStringLiteral("fifo.") + format << false;
        QTest::addRow("%s, device", format) << QStringLiteral("device.") + format << false;
        QTest::addRow("%s, link to a file", format) << QStringLiteral("link-to-file.") + format << true;
        QTest::addRow("%s, link to a link to a file", format)
            << QStringLiteral("link-to-link.") + format << true;
        // Writing through a link needs a regular file at its end. A dangling link is refused, and
        // the listings in the test show that its target is not created.
        QTest::addRow("%s, link to nothing", format) << QStringLiteral("link-to-nothing.") + format << false;
        QTest::addRow("%s, link to a fifo", format) << QStringLiteral("link-to-fifo.") + format << false;
    }
}

void TestSubjectExport::destinations()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    QDir out(dir.file(QStringLiteral("out")));
    // Link targets sit in a second folder, because an export that writes through a link may put
    // its working file next to the target. Both folders are compared afterwards.
    QDir elsewhere(dir.file(QStringLiteral("elsewhere")));
    QVERIFY(out.mkpath(QStringLiteral(".")) && elsewhere.mkpath(QStringLiteral(".")));
    const QString suffix = QFileInfo(kind).suffix();
    const QString path = out.filePath(kind);
    const QString target = elsewhere.filePath(QStringLiteral("target.") + suffix);
    const QByteArray node = QFile::encodeName(path);
    const QString base = QFileInfo(kind).completeBaseName();
    if (base == u"fifo") {
        // Opening a fifo for writing blocks until someone reads from it, so an exporter that did
        // not look at the file type first would hang here and not fail.
        QCOMPARE(::mkfifo(node.constData(), 0644), 0);
    } else if (base == u"device") {
        // Making a device node needs rights that an ordinary user does not have, so the test is
        // skipped where that is refused.
        if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here");
    } else if (base == u"link-to-fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        QVERIFY(QFile::link(target, path));
    } else if (base == u"link-to-nothing") {
        QVERIFY(QFile::link(target, path));
    } else {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export");
        earlier.close();
        // The chain is path to middle to target. Following only one link would put the export in
        // place of middle, and the later look at the target's size would fail.
        if (base == u"link-to-link") {
            QVERIFY(QFile::link(target, elsewhere.filePath(QStringLiteral("middle"))));
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("middle")), path));
        } else {
            QVERIFY(QFile::link(target, path));
        }
    }
    struct stat before {};
    // lstat() looks at the name itself; stat() would follow a link and report its target, and a
    // link replaced by a file could go unseen.
    QCOMPARE(::lstat(node.constData(), &before), 0);
    // QDir::System is needed here, as Qt otherwise leaves fifos, devices and dangling links out of
    // a listing.
    const QStringList outBefore =
        out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    const QStringList elsewhereBefore =
        elsewhere.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    const SubjectExport::Result result = exporter.write(path);

    // The name itself is what it was: the same fifo, device or link.
    struct stat after {};
    QCOMPARE(::lstat(node.constData(), &after), 0);
    // An export that moved a new file over the name would leave a different inode, even if
    // everything else looked alike.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), outBefore);
    QCOMPARE(elsewhere.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
             elsewhereBefore);
    if (written) {
        QCOMPARE(result, SubjectExport::Result::Written);
        QVERIFY(QFileInfo(target).isFile());
        QVERIFY(QFileInfo(target).size() > 100); // the export, not the earlier file
        QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    } else {
        QCOMPARE(result, SubjectExport::Result::Failed);
        // Each refused kind, the dangling link included, reports the same problem, so the user
        // gets one clear reason and not whatever error an attempt to open it would give.
        QCOMPARE(exporter.problem(), SubjectExport::Problem::NotAFile);
    }
}

// The file gets the permissions any new file of the user gets (the umask decides), as a spreadsheet
// program's own saving would give it.
void TestSubjectExport::newFileMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("earlierFile");
    for (const char* name : {"export.xlsx", "export.csv", "export.sav"}) {
        QTest::addRow("%s, umask 022", name) << QString::fromLatin1(name) << 022 << false;
        QTest::addRow("%s, umask 077", name) << QString::fromLatin1(name) << 077 << false;
        QTest::addRow("%s, umask 002", name) << QString::fromLatin1(name) << 002 << false;
        // The earlier file is readable by its owner alone (0600). The new one must still come out
        // as 0644: the permissions follow the umask and are not taken over from the file being
        // replaced.
        QTest::addRow("%s, umask 022, over a private file", name) << QString::fromLatin1(name) << 022 << true;
    }
}

void TestSubjectExport::newFileMode()
{
    QFETCH(QString, name);
    QFETCH(int, mask);
    QFETCH(bool, earlierFile);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    const QString path = dir.file(name);
    if (earlierFile) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QVERIFY(earlier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // The umask belongs to the whole process, so it is changed only after the databases and the
    // earlier file are made; from here on it acts on the export alone.
    const mode_t previous = ::umask(mode_t(mask));
    // A failing check returns from the function at once. The guard puts the old umask back in that
    // case as well, or the tests that follow would run with the wrong one.
    const auto restore = qScopeGuard([&] { ::umask(previous); });
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // New files start from 0666 and lose the bits in the mask: 022 gives 0644, 077 gives 0600 and
    // 002 gives 0664. The leading zeros matter, as they make the numbers octal.
    QCOMPARE(int(st.st_mode & 0777), 0666 & ~mask);
}

// A full disk is named as such, whatever the format, and leaves nothing behind.
void TestSubjectExport::fullDiskIsNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("export.xlsx");
    QTest::newRow("csv") << QStringLiteral("export.csv");
    QTest::newRow("sav") << QStringLiteral("export.sav");
    QTest::newRow("dta") << QStringLiteral("export.dta");
}

void TestSubjectExport::fullDiskIsNamed()
{
    QFETCH(QString, name);
    quorvia::test::SmallFileSystem disk(1024 * 1024);
    // Where the small file system cannot be mounted the test is skipped, giving the reason the
    // helper reports.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    // The databases live in the TestAppDir and not on the small disk, so only the export itself
    // runs out of room.
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    SubjectBuilder::storeMany(3000);
    QVERIFY(disk.fill(16 * 1024));
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    QCOMPARE(exporter.write(disk.file(name)), SubjectExport::Result::Failed);
    // DiskFull must be told apart from other failures, so that the message can ask the user to
    // make room. In the listing below only the helper's own .filler may remain, with no part of an
    // export beside it.
    QCOMPARE(exporter.problem(), SubjectExport::Problem::DiskFull);
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".filler")});
    // With room again, the same export is written.
    disk.drain();
    // The exporter that just failed is used again: a later success has to clear its problem back
    // to None.
    QCOMPARE(exporter.write(disk.file(name)), SubjectExport::Result::Written);
    QCOMPARE(exporter.problem(), SubjectExport::Problem::None);
}

// No window is needed for an export, so a QCoreApplication will do. The include below brings in
// the moc code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestSubjectExport)
#include "tst_subjectexport.moc"
