// Exporting subjects to SPSS (.sav) and Stata (.dta) files: what independent readers (PSPP for
// .sav, pandas' own Stata reader for .dta) see of the names, Persian labels, value labels,
// missing values and dates; the codes of stored list values; and a cancelled, failed or
// changed-during-export file leaving nothing behind.
#include "StatisticsReader.h"
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/ExportColumns.h"
#include "core/Questionnaire.h"
#include "core/ReadstatSheetWriter.h"
#include "core/StatisticsDictionary.h"
#include "core/SubjectExport.h"
#include "subjects/ExportHeadings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::readStatistics;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

namespace {

// The order is fixed in the file whatever the order of the flags: identity, then scores, then
// responses, as expectedNames() lists them.
const ExportColumns AllColumns = ExportColumn::Identity | ExportColumn::Scores | ExportColumn::Responses;

// The texts the windows give, written out here as the clinic sees them.
StatisticsTexts texts()
{
    StatisticsTexts t;
    // Each inner list is one value: its place in the outer list plus one is the code, its first
    // spelling is the value label, and further spellings are accepted for the same code. The
    // second gender therefore has code 2.
    t.genders = {{QStringLiteral("مرد")}, {QStringLiteral("زن")}};
    t.maritalStatuses = {{QStringLiteral("مجرد")},
                         {QStringLiteral("متأهل"), QStringLiteral("متاهل")},
                         {QStringLiteral("مطلقه")},
                         {QStringLiteral("بيوه")}};
    t.educationLevels = {{QStringLiteral("زير ديپلم")},
                         {QStringLiteral("ديپلم")},
                         {QStringLiteral("فوق ديپلم"), QStringLiteral("کارداني")},
                         {QStringLiteral("کارشناسي"), QStringLiteral("ليسانس")},
                         {QStringLiteral("کارشناسي ارشد"), QStringLiteral("فوق ليسانس")},
                         {QStringLiteral("دکتري"), QStringLiteral("دکترا")}};
    t.groups = {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}, {QStringLiteral("D")},
                {QStringLiteral("E")}, {QStringLiteral("F")}, {QStringLiteral("G")}};
    // The education column gives two variables, a code and the stored text. This labels the code,
    // which has no export heading of its own.
    t.educationLevelLabel = QStringLiteral("مقطع تحصيلي");
    // Arabic yeh is paired with Persian yeh and Arabic kaf with keheh, so a stored value matches
    // the list whichever keyboard typed it.
    t.letterFolds = {{QChar(0x064A), QChar(0x06CC)}, {QChar(0x0643), QChar(0x06A9)}};
    return t;
}

// The identity fields hold the text as stored, not yet read as a number, code or date.
// addSubject() stores them and expectedValues() works out from the same object what the file must
// show, so a new field needs both.
struct Subject {
    QString code;
    QString fName;
    QString lName;
    QString age;
    QString gender;
    QString marital;
    QString education;
    QString date;
    QString group;
    bool scored = true;
    bool withAnswer = true;
    // Item numbers, counted from 1.
    QList<int> unanswered;
};

// 12: complete, education typed with the Persian yeh and keheh; 007: a name with a comma and
// quotes, the age in Persian digits, not scored, items 3 and 40 unanswered; A-3: no age, an
// education off the list, a date that is no solar date, no Answer row.
QList<Subject> fixture()
{
    return {
        {QStringLiteral("12"),
         QStringLiteral("علي"),
         QStringLiteral("رضايي"),
         QStringLiteral("35"),
         QStringLiteral("مرد"),
         QStringLiteral("متأهل"),
         QStringLiteral("کارشناسی ارشد"),
         QStringLiteral("1405/09/23"),
         QStringLiteral("A"),
         true,
         true,
         {}},
        {QStringLiteral("007"),
         QStringLiteral("رضا, \"علي\""),
         QStringLiteral("کريمي"),
         QStringLiteral("۹"),
         QStringLiteral("زن"),
         QStringLiteral("بيوه"),
         QStringLiteral("ديپلم"),
         QStringLiteral("1404/01/05"),
         QStringLiteral("B"),
         false,
         true,
         {3, 40}},
        {QStringLiteral("A-3"),
         QStringLiteral("مريم"),
         QString(),
         QString(),
         QStringLiteral("زن"),
         QStringLiteral("مجرد"),
         QStringLiteral("حوزوي"),
         QStringLiteral("1405/13/40"),
         QStringLiteral("B"),
         false,
         false,
         {}},
    };
}

// Stays within 1 to 6 and differs between neighbours: item 1 gives 2, item 5 gives 6, item 6 gives
// 1. A column shifted by one place therefore shows up as a wrong value.
int response(int item)
{
    return 1 + item % 6;
}

// Needs the databases open. Everything is collected in the builder first and store() comes last.
void addSubject(const Subject& s)
{
    SubjectBuilder subject(s.code);
    subject.names(s.fName, s.lName)
        .identity(&SubjectRecord::sen, s.age)
        .identity(&SubjectRecord::jens, s.gender)
        .identity(&SubjectRecord::taahol, s.marital)
        .identity(&SubjectRecord::tahsil, s.education)
        .identity(&SubjectRecord::date, s.date)
        .identity(&SubjectRecord::time, QStringLiteral("10:15:00"))
        .identity(&SubjectRecord::group, s.group);
    // The scale at index k gets the score 5 + k, so each scale has a value of its own and swapped
    // columns are noticed. A subject not scored gets no score at all.
    if (s.scored)
        for (int k = 0; k < ScaleCount; ++k)
            subject.score(ScaleTable()[k].scoreColumn.toString(), 5 + k);
    // An unanswered item is left out of the builder instead of being stored with some marker.
    for (int item = 1; item <= ItemCount; ++item)
        if (!s.unanswered.contains(item))
            subject.answer(item, QString::number(response(item)));
    if (!s.withAnswer)
        subject.withoutAnswers();
    subject.store();
}

// The variable names in file order, for an export of every column group.
QStringList expectedNames()
{
    // Twelve names come from eleven identity columns, because educ and educ_txt both come from the
    // education column.
    QStringList names{"code", "fname",    "lname", "age",     "sex",  "marital",
                      "educ", "educ_txt", "date",  "date_fa", "time", "group"};
    for (const ScaleInfo& scale : ScaleTable())
        names << scale.scoreColumn.toString();
    for (int item = 1; item <= ItemCount; ++item)
        names << QStringLiteral("q%1").arg(item);
    return names;
}

QStringList expectedLabels()
{
    // Headings follow the export columns and labels follow the variables, so the two orders differ
    // in two places: the education level label is put in before heading 6, and heading 8, the
    // date, comes before heading 7, the solar date.
    const QStringList headings = exportHeadings(AllColumns, subjects::exportHeadingTexts());
    // code, names, age, gender, marital status, education level, education, date, solar date, time, group
    QStringList labels{headings[0],
                       headings[1],
                       headings[2],
                       headings[3],
                       headings[4],
                       headings[5],
                       QStringLiteral("مقطع تحصيلي"),
                       headings[6],
                       headings[8],
                       headings[7],
                       headings[9],
                       headings[10]};
    // From heading 11 on, the scores and responses have one heading for each variable in the same
    // order.
    return labels + headings.mid(11);
}

QJsonValue num(double v)
{
    return QJsonValue(v);
}
// Stands for a system-missing value. It differs from an empty text, which stays a text: the empty
// last name of A-3 is expected as an empty string.
const QJsonValue Missing = QJsonValue(QJsonValue::Null);
QJsonValue str(const QString& v)
{
    return QJsonValue(v);
}

// A subject's values as the reader reports them: numbers, texts, dates as year-month-day,
// system-missing as null.
QJsonArray expectedValues(const Subject& s)
{
    // The code is the place in the list plus one, and a value off the list is missing. It compares
    // exactly, which is enough here because the fixture spells these values as the lists do.
    const auto code = [](const QStringList& list, const QString& value) {
        return list.contains(value) ? num(double(list.indexOf(value) + 1)) : Missing;
    };
    // The order of the values must be that of expectedNames(), since readBack() pairs them by
    // index.
    QJsonArray row{str(s.code), str(s.fName), str(s.lName)};
    // The numbers are written out by hand so that the expectation does not lean on the digit
    // parsing under test. The empty age of A-3 is not in the map and so becomes missing.
    const QMap<QString, int> ages{{QStringLiteral("35"), 35}, {QStringLiteral("۹"), 9}};
    row.append(ages.contains(s.age) ? num(ages.value(s.age)) : Missing);
    row.append(code({QStringLiteral("مرد"), QStringLiteral("زن")}, s.gender));
    row.append(code(
        {QStringLiteral("مجرد"), QStringLiteral("متأهل"), QStringLiteral("مطلقه"), QStringLiteral("بيوه")},
        s.marital));
    // The first key has the Persian yeh while the list in texts() has the Arabic one, so code 5 is
    // reached through the letter folds. The education of A-3 is on no list and gives a missing
    // code.
    const QMap<QString, int> levels{{QStringLiteral("کارشناسی ارشد"), 5}, {QStringLiteral("ديپلم"), 2}};
    row.append(levels.contains(s.education) ? num(levels.value(s.education)) : Missing);
    // The text is expected as stored even where the code is missing, so an education off the list
    // is not lost.
    row.append(str(s.education));
    // 1405/09/23 becomes 2026-12-14. 1405/13/40 has no such month or day, so the date is missing
    // while the text below keeps what was stored.
    const PersianDate solar = parsePersianDate(s.date);
    row.append(solar.isValid() ? str(dateOfPersian(solar.year, solar.month, solar.day).toString(Qt::ISODate))
                               : Missing);
    row.append(str(s.date));
    row.append(str(QStringLiteral("10:15:00")));
    row.append(code({"A", "B", "C", "D", "E", "F", "G"}, s.group));
    for (int k = 0; k < ScaleCount; ++k)
        row.append(s.scored ? num(5 + k) : Missing);
    // Two cases give a missing response: no Answer row at all, as for A-3, and a single item left
    // out, as items 3 and 40 of 007.
    for (int item = 1; item <= ItemCount; ++item)
        row.append(s.withAnswer && !s.unanswered.contains(item) ? num(response(item)) : Missing);
    return row;
}

// QJsonDocument takes an array or an object, not a bare value, hence the array around it. The JSON
// form keeps the number 12 and the text "12" apart in a failure message.
QString describe(const QJsonValue& v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

} // namespace

// The tests of format names, dates, label cutting and list codes call the functions directly,
// without a file or database. The others write files, each into a TestAppDir of its own, and most
// of those fill the databases first.
class TestStatisticsExport : public QObject {
    Q_OBJECT
private slots:
    void formatOfName_data();
    void formatOfName();
    void dates_data();
    void dates();
    void labelsCutWhole_data();
    void labelsCutWhole();
    void listCodes_data();
    void listCodes();
    void readBack_data();
    void readBack();
    void columnGroupsAlone();
    void changedDuringExportFails();
    void longTexts();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
};

void TestStatisticsExport::formatOfName_data()
{
    QTest::addColumn<QString>("name");
    // The enum travels as an int, which QTest can store and print without a registered type.
    QTest::addColumn<int>("format");
    QTest::newRow("sav") << "a.sav" << int(SubjectExport::Format::Sav);
    QTest::newRow("SAV") << "a.SAV" << int(SubjectExport::Format::Sav);
    QTest::newRow("dta") << "a.dta" << int(SubjectExport::Format::Dta);
    QTest::newRow("Dta") << "a.Dta" << int(SubjectExport::Format::Dta);
    QTest::newRow("csv") << "a.csv" << int(SubjectExport::Format::Csv);
    QTest::newRow("xlsx") << "a.xlsx" << int(SubjectExport::Format::Xlsx);
    // The last suffix decides, so an earlier .sav in the name has no effect.
    QTest::newRow("sav inside the name") << "a.sav.xlsx" << int(SubjectExport::Format::Xlsx);
}

void TestStatisticsExport::formatOfName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(SubjectExport::formatOf(name)), format);
}

void TestStatisticsExport::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("spss");
    QTest::addColumn<double>("stata");
    // SPSS counts seconds from 14 October 1582, Stata days from 1 January 1960.
    QTest::newRow("SPSS's first day") << QDate(1582, 10, 15) << 86400.0 << -137774.0;
    // Both columns count the same days: the SPSS value divided by 86400 is the Stata value plus
    // 137775. For 1970-01-01 that is 141428 = 3653 + 137775, and 3653 is ten years of 365 days
    // plus the leap days of 1960, 1964 and 1968.
    QTest::newRow("Stata's first day") << QDate(1960, 1, 1) << 11903760000.0 << 0.0;
    QTest::newRow("1970-01-01") << QDate(1970, 1, 1) << 12219379200.0 << 3653.0;
    QTest::newRow("1405/09/23") << QDate(2026, 12, 14) << 14016585600.0 << 24454.0;
    QTest::newRow("leap day") << QDate(2024, 2, 29) << 13928544000.0 << 23435.0;
}

void TestStatisticsExport::dates()
{
    QFETCH(QDate, date);
    QFETCH(double, spss);
    QFETCH(double, stata);
    QCOMPARE(ReadstatSheetWriter::savDate(date), spss);
    QCOMPARE(ReadstatSheetWriter::dtaDate(date), stata);
}

void TestStatisticsExport::labelsCutWhole_data()
{
    QTest::addColumn<QString>("text");
    // Both limits hold at once and the tighter one cuts. Rows that test one limit set the other
    // far out of reach.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("fits") << QStringLiteral("نام") << 6 << 80 << QStringLiteral("نام");
    // Each of the three letters takes two bytes. Five bytes hold two letters, and the fifth byte
    // stays unused rather than taking half of the third.
    QTest::newRow("a letter is never halved") << QStringLiteral("نام") << 5 << 80 << QStringLiteral("نا");
    QTest::newRow("characters") << QStringLiteral("abcdef") << 100 << 4 << QStringLiteral("abcd");
    // The emoji needs four bytes after the one of the letter a, so a limit of 4 drops it whole and
    // a limit of 5 just fits it.
    QTest::newRow("four bytes") << QStringLiteral("a\U0001F600b") << 4 << 80 << QStringLiteral("a");
    QTest::newRow("four bytes, whole")
        << QStringLiteral("a\U0001F600b") << 5 << 80 << QStringLiteral("a\U0001F600");
}

void TestStatisticsExport::labelsCutWhole()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(int, characters);
    QFETCH(QString, prefix);
    // A letter cut in half would decode to a replacement character and fail the comparison.
    QCOMPARE(QString::fromUtf8(ReadstatSheetWriter::utf8Prefix(text, bytes, characters)), prefix);
}

void TestStatisticsExport::listCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("values"); // 0 gender, 1 marital status, 2 education, 3 group
    QTest::addColumn<int>("code");
    // The expected code is the value's place in texts() counted from 1, and 0 means that the list
    // has no such value.
    QTest::newRow("gender") << QStringLiteral("زن") << 0 << 2;
    QTest::newRow("blanks around") << QStringLiteral(" مرد ") << 0 << 1;
    QTest::newRow("another spelling") << QStringLiteral("متاهل") << 1 << 2;
    QTest::newRow("Persian yeh") << QStringLiteral("بیوه") << 1 << 4;
    QTest::newRow("Persian yeh and keheh") << QStringLiteral("کارشناسی ارشد") << 2 << 5;
    QTest::newRow("Arabic kaf") << QStringLiteral("دكتري") << 2 << 6;
    // The joiner stands where the list has a blank, and the next row has nothing there at all.
    // Both must still find their value, so spacing cannot decide a match.
    QTest::newRow("zero-width non-joiner") << QStringLiteral("کارشناسی\u200Cارشد") << 2 << 5;
    QTest::newRow("no blank") << QStringLiteral("زيرديپلم") << 2 << 1;
    QTest::newRow("lower case group") << QStringLiteral("c") << 3 << 3;
    QTest::newRow("off the list") << QStringLiteral("حوزوي") << 2 << 0;
    // The word is a gender and is looked up among the marital statuses: a lookup stays within the
    // list it is given.
    QTest::newRow("a value of another list") << QStringLiteral("مرد") << 1 << 0;
    QTest::newRow("empty") << QString() << 0 << 0;
}

void TestStatisticsExport::listCodes()
{
    QFETCH(QString, stored);
    QFETCH(int, values);
    QFETCH(int, code);
    // Identity alone is enough, as all four coded lists belong to it. The vector gives the room
    // for the ten identity columns.
    const StatisticsDictionary dictionary(
        ExportColumn::Identity, exportHeadings(ExportColumn::Identity, subjects::exportHeadingTexts()),
        texts(), std::vector<qint64>(10, 10));
    // Indexed by the row's values column, so the order must stay that of the comment there:
    // gender, marital status, education, group.
    const QByteArray names[] = {"sex", "marital", "educ", "group"};
    int index = -1;
    for (const StatisticsDictionary::Variable& v : dictionary.variables())
        if (v.name == names[values])
            index = v.values;
    // The index is still -1 if no variable has the name, and codeOf() must not be asked with that.
    QVERIFY(index >= 0);
    QCOMPARE(dictionary.codeOf(index, stored), code);
}

void TestStatisticsExport::readBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("sav") << QStringLiteral("export.sav");
    QTest::newRow("dta") << QStringLiteral("export.dta");
}

void TestStatisticsExport::readBack()
{
    QFETCH(QString, name);
    const bool sav = name.endsWith(QLatin1String(".sav"));
    // The macro brings in python, which readStatistics() is given below.
    QUORVIA_REQUIRE_STATISTICS_READER(python, name);

    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    const QString path = dir.file(name);
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    // The value lists and their labels come from these texts, so they must be set before write().
    exporter.setStatisticsTexts(texts());
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);
    QCOMPARE(exporter.rowsWritten(), qint64(3));

    // A copy for a person to look at (scripts/look-sav).
    const QString look = qEnvironmentVariable("QUORVIA_LOOK_DIR");
    // Without the environment variable the string is empty and no copy is made.
    if (!look.isEmpty()) {
        const QString copy =
            QDir(look).filePath(QStringLiteral("quorvia-export.") + QFileInfo(name).suffix());
        // QFile::copy does not overwrite, so a copy from an earlier run has to go first. The
        // result is ignored because there may be none.
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
    }

    const QJsonObject read = readStatistics(python, path);
    QVERIFY2(!read.isEmpty(), "the reader could not read the file");

    // Names, Persian labels and measurement levels.
    const QJsonArray variables = read.value("variables").toArray();
    const QStringList names = expectedNames();
    const QStringList labels = expectedLabels();
    // Equal sizes are checked before the loop, which uses one index for the file's variables and
    // the expected names.
    QCOMPARE(variables.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject v = variables.at(i).toObject();
        QCOMPARE(v.value("name").toString(), names[i]);
        QCOMPARE(v.value("label").toString(), labels[i]);
    }
    // Finds a variable by its expected place, which is right because the loop above has shown that
    // the names stand in that order. The name must be one of expectedNames(), or indexOf gives -1.
    const auto variable = [&](const QString& n) { return variables.at(names.indexOf(n)).toObject(); };
    // Nothing in the file that the reader had to take with a warning (a text's format narrower or
    // wider than the text, say).
    QCOMPARE(read.value("warnings").toArray(), QJsonArray());
    // The checks differ because the two formats are asked for different things: encoding, case
    // count and measurement levels for .sav, the release number for .dta.
    if (sav) {
        QCOMPARE(read.value("encoding").toString(), QStringLiteral("UTF-8"));
        QCOMPARE(read.value("cases").toInt(), 3);
        const QMap<QString, QString> levels{
            {"code", "Nominal"}, {"age", "Scale"},     {"sex", "Nominal"}, {"marital", "Nominal"},
            {"educ", "Ordinal"}, {"group", "Nominal"}, {"date", "Scale"},  {"mahroom", "Scale"},
            {"q1", "Ordinal"},   {"q75", "Ordinal"}};
        for (auto it = levels.cbegin(); it != levels.cend(); ++it)
            QCOMPARE(variable(it.key()).value("measure").toString(), it.value());
        QCOMPARE(variable("date").value("format").toString(), QStringLiteral("SDATE10"));
    } else {
        QCOMPARE(read.value("release").toInt(), 118); // the Stata format that holds UTF-8
        // Compares the start alone, since a Stata date format may carry a display pattern after
        // %td.
        QVERIFY(variable("date").value("format").toString().startsWith(QLatin1String("%td")));
    }

    // Value labels: the answer sheet's meaning of 1 … 6, and the identity lists' codes.
    const QJsonObject valueLabels = read.value("valueLabels").toObject();
    QJsonObject responses;
    // JSON object keys are texts, so the codes 1 to 6 are turned into strings here and in the
    // lists below.
    for (int value = MinResponse; value <= MaxResponse; ++value)
        responses.insert(QString::number(value), responseCaption(value));
    QCOMPARE(valueLabels.value("q1").toObject(), responses);
    QCOMPARE(valueLabels.value("q75").toObject(), responses);
    QCOMPARE(valueLabels.value("sex").toObject(), (QJsonObject{{"1", "مرد"}, {"2", "زن"}}));
    QCOMPARE(valueLabels.value("marital").toObject(),
             (QJsonObject{{"1", "مجرد"}, {"2", "متأهل"}, {"3", "مطلقه"}, {"4", "بيوه"}}));
    // The fifth level has two spellings in texts(), and the label must be the first of them.
    QCOMPARE(valueLabels.value("educ").toObject().value("5").toString(), QStringLiteral("کارشناسي ارشد"));
    QCOMPARE(valueLabels.value("group").toObject().value("7").toString(), QStringLiteral("G"));
    // Scores and ages are quantities, so no value of theirs has a label.
    QVERIFY(!valueLabels.contains("mahroom"));
    QVERIFY(!valueLabels.contains("age"));

    // Values, with unanswered items, no scores and no age as system-missing.
    const QJsonArray rows = read.value("rows").toArray();
    const QList<Subject> subjects = fixture();
    QCOMPARE(rows.size(), subjects.size());
    // Rows are paired by position, so the export must give the subjects in the order they were
    // stored: 12, 007, A-3.
    for (int r = 0; r < subjects.size(); ++r) {
        const QJsonArray got = rows.at(r).toArray();
        const QJsonArray want = expectedValues(subjects[r]);
        QCOMPARE(got.size(), want.size());
        // Compares JSON values with their type, so a number written as text fails. The message
        // gives the subject and the variable, since a row index alone would say little.
        for (int c = 0; c < want.size(); ++c)
            QVERIFY2(
                got.at(c) == want.at(c),
                qPrintable(QStringLiteral("subject %1, %2: %3, expected %4")
                               .arg(subjects[r].code, names[c], describe(got.at(c)), describe(want.at(c)))));
    }
    // After a successful export no partial file may remain either, hidden or not.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestStatisticsExport::columnGroupsAlone()
{
    // Without the identity group nothing of it is measured or named; scores alone.
    const StatisticsDictionary scores(ExportColumn::Scores,
                                      exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts()),
                                      texts(), {});
    // Each score cell gives exactly one variable, so both counts are the number of scales.
    QCOMPARE(scores.cellCount(), ScaleCount);
    QCOMPARE(int(scores.variables().size()), ScaleCount);
    QCOMPARE(scores.variables().front().name, QByteArray("mahroom"));
    QCOMPARE(scores.variables().front().cell, 0);
    QCOMPARE(scores.variables().back().name, QByteArray("khishtan"));

    const StatisticsDictionary responses(
        ExportColumn::Identity | ExportColumn::Responses,
        exportHeadings(ExportColumn::Identity | ExportColumn::Responses, subjects::exportHeadingTexts()),
        texts(), std::vector<qint64>(10, 7));
    // Eleven identity cells make twelve variables, as the education cell serves both its code and
    // its text. The first response is therefore variable 12 but cell 11, and rows must be
    // addressed through the cell.
    QCOMPARE(responses.cellCount(), 11 + ItemCount);
    const StatisticsDictionary::Variable& q1 = responses.variables().at(12);
    QCOMPARE(q1.name, QByteArray("q1"));
    QCOMPARE(q1.cell, 11);
    // The time's room is that of the Time column, the ninth of IDE; the group's is the tenth.
    QCOMPARE(responses.variables().at(10).name, QByteArray("time"));

    QUORVIA_REQUIRE_STATISTICS_READER(python, QStringLiteral("scores.sav"));
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    const QString path = dir.file(QStringLiteral("scores.sav"));
    // Group B holds 007 and A-3, neither of them scored, hence two rows below with a missing first
    // value. No statistics texts are set, and an export of scores alone must do without them.
    SubjectExport exporter(SubjectSelection::ofGroup(QStringLiteral("B")), ExportColumn::Scores,
                           subjects::exportHeadingTexts());
    QCOMPARE(exporter.write(path), SubjectExport::Result::Written);
    const QJsonObject read = readStatistics(python, path);
    const QJsonArray variables = read.value("variables").toArray();
    QCOMPARE(variables.size(), ScaleCount);
    QCOMPARE(variables.first().toObject().value("name").toString(), QStringLiteral("mahroom"));
    QCOMPARE(variables.first().toObject().value("label").toString(), QStringLiteral("محروميت هيجاني"));
    QCOMPARE(read.value("rows").toArray().size(), 2);
    QCOMPARE(read.value("rows").toArray().first().toArray().first(), Missing);
}

void TestStatisticsExport::changedDuringExportFails()
{
    // The header holds the number of cases counted before the rows were read; a subject added or
    // deleted meanwhile (another workstation) must fail the file, not leave a wrong count in it.
    TestAppDir dir;
    const StatisticsDictionary dictionary(
        ExportColumn::Scores, exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts()), texts(),
        {});
    // One cell for each scale, matching the cell count of the dictionary.
    const std::vector<ExportCell> row(ScaleCount, ExportCell::ofNumber(12));
    // The format is given to the writer directly, so the file names need no suffix.
    for (const auto format : {ReadstatSheetWriter::Format::Sav, ReadstatSheetWriter::Format::Dta}) {
        // Two rows are announced. The third is refused as it arrives, since the count has already
        // gone into the header.
        ReadstatSheetWriter more(format, dictionary, 2);
        QVERIFY(more.begin(dir.file(QStringLiteral("more")),
                           exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts())));
        QVERIFY(more.addRow(row));
        QVERIFY(more.addRow(row));
        QVERIFY(!more.addRow(row));
        QVERIFY(more.errorString().contains(QLatin1String("changed")));

        // One row of the two announced is not wrong until the rows end, so here finish() has to
        // report it.
        ReadstatSheetWriter fewer(format, dictionary, 2);
        QVERIFY(fewer.begin(dir.file(QStringLiteral("fewer")),
                            exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts())));
        QVERIFY(fewer.addRow(row));
        QVERIFY(!fewer.finish());
        QVERIFY(fewer.errorString().contains(QLatin1String("changed")));

        // The matching count goes through, which shows that the failures above come from the count
        // and not from the row or the dictionary.
        ReadstatSheetWriter exact(format, dictionary, 1);
        QVERIFY(exact.begin(dir.file(QStringLiteral("exact")),
                            exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts())));
        QVERIFY(exact.addRow(row));
        QVERIFY2(exact.finish(), qPrintable(exact.errorString()));
    }
}

void TestStatisticsExport::longTexts()
{
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    Subject s = fixture().first();
    // The letter takes two bytes in UTF-8. A Stata fixed-length text ends at 2045 bytes, so 2200
    // do not fit.
    s.fName = QString(1100, QChar(0x0639)); // 2200 bytes: more than a Stata text holds, not an SPSS one
    addSubject(s);
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    exporter.setStatisticsTexts(texts());
    QCOMPARE(exporter.write(dir.file(QStringLiteral("long.dta"))), SubjectExport::Result::Failed);
    // The message must name the variable, so that the user can find the text that is too long.
    QVERIFY(exporter.errorString().contains(QLatin1String("fname")));
    // Two patterns are needed because a temporary file may be hidden behind a leading dot, which
    // the first does not match.
    QCOMPARE(QDir(dir.path())
                 .entryList({QStringLiteral("long*"), QStringLiteral(".long*")}, QDir::Files | QDir::Hidden),
             QStringList());
    // SPSS keeps a text of more than 255 bytes in segments; the reader joins them whole.
    const QString sav = dir.file(QStringLiteral("long.sav"));
    // The same exporter is used after its failure, so write() must not carry the earlier error
    // along.
    QCOMPARE(exporter.write(sav), SubjectExport::Result::Written);
    QUORVIA_REQUIRE_STATISTICS_READER(python, sav);
    const QJsonObject read = readStatistics(python, sav);
    QCOMPARE(read.value("warnings").toArray(), QJsonArray());
    const QJsonArray row = read.value("rows").toArray().first().toArray();
    // Places 1, 2 and 3 are fname, lname and age. The two after the long text show that its
    // segments did not shift what follows.
    QCOMPARE(row.at(1).toString(), s.fName);
    QCOMPARE(row.at(2).toString(), s.lName);
    QCOMPARE(row.at(3).toDouble(), 35.0);
}

void TestStatisticsExport::cancelLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    // True cancels at the last step, when every row has been counted but the file is not yet
    // complete.
    QTest::addColumn<bool>("whileCompleting");
    QTest::newRow("sav") << QStringLiteral("export.sav") << false;
    QTest::newRow("dta") << QStringLiteral("export.dta") << false;
    QTest::newRow("sav, while completing") << QStringLiteral("export.sav") << true;
}

void TestStatisticsExport::cancelLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, whileCompleting);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    SubjectBuilder::storeMany(1000);
    // A folder of its own keeps the listing down to what the export itself creates.
    QDir out(dir.file(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString path = out.filePath(name);

    qint64 lastDone = -1;
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    exporter.setStatisticsTexts(texts());
    // Returning false cancels. With 1000 subjects the first report of 500 or more stops the
    // export, or with whileCompleting the report of all 1000.
    const auto result = exporter.write(path, [&](qint64 done, qint64 total) {
        lastDone = done;
        return done < (whileCompleting ? total : total / 2);
    });
    QCOMPARE(result, SubjectExport::Result::Cancelled);
    // Makes sure that the cancel came at the intended stage: after the last row in one case,
    // before it in the other.
    QVERIFY(whileCompleting ? lastDone == 1000 : lastDone < 1000);
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // The same exporter and path must work after a cancel, and the count must be 1000, without the
    // rows of the cancelled run added.
    QCOMPARE(exporter.write(path, [](qint64, qint64) { return true; }), SubjectExport::Result::Written);
    QCOMPARE(exporter.rowsWritten(), qint64(1000));
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestStatisticsExport::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("sav") << QStringLiteral("export.sav");
    QTest::newRow("dta") << QStringLiteral("export.dta");
}

void TestStatisticsExport::failureLeavesNothing()
{
    QFETCH(QString, name);
    TestAppDir dir;
    QVERIFY(openDatabases().ok);
    for (const Subject& s : fixture())
        addSubject(s);
    SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
    // The folder does not exist. The export must fail with a message and must not create the
    // folder.
    QCOMPARE(exporter.write(dir.file(QStringLiteral("missing/") + name)), SubjectExport::Result::Failed);
    QVERIFY(!exporter.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("missing"))));

    // The file system fills up: the write fails and nothing is left.
    QFile full(QStringLiteral("/dev/full"));
    // On Linux this device opens normally and fails each write with the error for a full disk.
    // Where it does not exist, this part is left out.
    if (full.exists()) {
        ReadstatSheetWriter writer(
            name.endsWith(QLatin1String("sav")) ? ReadstatSheetWriter::Format::Sav
                                                : ReadstatSheetWriter::Format::Dta,
            StatisticsDictionary(ExportColumn::Scores,
                                 exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts()),
                                 texts(), {}),
            20000);
        // Starting must still succeed: the lack of space is to be met later, while rows are
        // written or the file is finished.
        QVERIFY(writer.begin(full.fileName(),
                             exportHeadings(ExportColumn::Scores, subjects::exportHeadingTexts())));
        bool written = true;
        // Stops at the first refused row. The 20000 rows match the announced count, so a wrong
        // count cannot be the cause of the failure.
        for (int row = 0; written && row < 20000; ++row)
            written = writer.addRow(std::vector<ExportCell>(ScaleCount, ExportCell::ofNumber(row % 31)));
        // Buffering decides where the error appears, so either place is accepted. finish() is
        // called only if every row was taken.
        QVERIFY(!written || !writer.finish());
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(writer.outOfSpace()); // the window says so in Persian
    }
}

// Runs without a GUI application, so no display is needed. The include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStatisticsExport)
#include "tst_statisticsexport.moc"
