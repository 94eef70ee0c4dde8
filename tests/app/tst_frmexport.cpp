// The export window: opened from the subject directory, its choices of subjects, columns and
// file, its messages, and a cancel that leaves no file.
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "SmallFileSystem.h"
#include "StatisticsReader.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"
#include "subjects/FrmCode.h"
#include "subjects/FrmExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::SubjectBuilder;
using quorvia::test::typeChars;

namespace {

// The tests compare these texts for exact equality. They are spelt with the Arabic yeh (ي) and the
// Persian kaf (ک), so a text retyped with the Persian yeh (ی) looks much the same but no longer
// matches.
const QString BadDate = QStringLiteral("تاريخ را به شکل 1405/09/24 وارد کنيد");
const QString DatesReversed = QStringLiteral("تاريخ شروع بايد پيش از تاريخ پايان باشد");
const QString NoColumns = QStringLiteral("حداقل يکي از ستون ها را انتخاب کنيد");
const QString NoSubject = QStringLiteral("آزمودني اي با اين انتخاب وجود ندارد");
const QString Done = QStringLiteral("خروجي با موفقيت ذخيره شد");
const QString Cancelled = QStringLiteral("خروجي لغو شد و فايلي ذخيره نشد");
const QString Replace = QStringLiteral("اين فايل وجود دارد. جايگزين شود؟");

// Scores one scale and answers only item 1, so an export has both filled and empty fields to
// check: onlyScores expects 12 in the first score column and nothing in the second.
void addSubject(const QString& code, const QString& group, const QString& date)
{
    SubjectBuilder(code)
        .identity(&SubjectRecord::fName, QStringLiteral("علي"))
        .identity(&SubjectRecord::group, group)
        .identity(&SubjectRecord::date, date)
        .score(QStringLiteral("mahroom"), 12)
        .answer(1, QStringLiteral("5"))
        .store();
}

// The dates are out of step with the codes: subject 3 is the earliest. Group B holds exactly 2 and
// 3, and 1405/09/24 lies one day after the end of one date range in choices_data and on the end of
// another. Changing a value here changes the codes expected there.
void addFixture()
{
    addSubject(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1405/01/10"));
    addSubject(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("1405/06/31"));
    addSubject(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("1404/11/05"));
    addSubject(QStringLiteral("4"), QStringLiteral("C"), QStringLiteral("1405/09/24"));
}

// Writes bare rows straight into the table, coded from 101 up, so 3000 subjects get 101 to 3100. A
// single transaction spares a commit for each row. A failed QVERIFY leaves only this helper; the
// calling test runs on with the failure recorded.
void addMany(int subjects)
{
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    QVERIFY(db.transaction());
    QSqlQuery ide(db);
    QVERIFY(ide.prepare(QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"Group\") VALUES (?, 'D')")));
    for (int n = 1; n <= subjects; ++n) {
        // After exec the next bound value goes to the first placeholder again, so one prepared
        // statement serves all the rows.
        ide.addBindValue(QString::number(100 + n));
        QVERIFY(ide.exec());
    }
    QVERIFY(db.commit());
}

// The lines of a CSV export without quoted fields: its byte-order mark and CR LF ends checked,
// each line split at its commas.
QList<QStringList> csvLines(const QString& path)
{
    // An unreadable or malformed file gives an empty list, so callers compare the number of lines
    // before they take the first one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF") || !bytes.endsWith("\r\n"))
        return {};
    bytes.remove(0, 3);
    // Without the last CR LF the split below yields no empty line at the end.
    bytes.chop(2);
    QList<QStringList> lines;
    for (const QByteArray& line : bytes.split('\n')) {
        // Only the last line may lack its CR, since it was chopped above. With five lines there
        // are four line feeds left, so the lines met while the list holds 0 to 3 must end in CR
        // and the fifth need not.
        if (!line.endsWith('\r') && lines.size() < bytes.count('\n'))
            return {};
        // The split keeps empty fields, so the number of parts is the number of columns even where
        // a subject has no values.
        lines << QString::fromUtf8(line).remove(u'\r').split(u',');
    }
    return lines;
}

// The subject codes in file order, provided the identity columns were exported. Counting starts at
// 1 to pass over the header; an empty list gives an empty result.
QStringList firstFields(const QList<QStringList>& lines)
{
    QStringList first;
    for (qsizetype i = 1; i < lines.size(); ++i)
        first << lines[i].value(0);
    return first;
}

// Texts of everything logged, in the order shown. The file dialog is logged too, so a test that
// browses for a file finds its message last, not first.
QStringList shownTexts()
{
    QStringList texts;
    for (const Dialogs::Shown& shown : Dialogs::log())
        texts << shown.text;
    return texts;
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as each plain test, so every row
// starts the application anew and has to store its own subjects before it exports.
class TestFrmExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsAndLayout();
    void choices_data();
    void choices();
    void onlyScores();
    void statisticsFiles_data();
    void statisticsFiles();
    void fileChosenThroughDialog();
    void existingFileAsksFirst_data();
    void existingFileAsksFirst();
    void cancelMidwayLeavesNoFile_data();
    void cancelMidwayLeavesNoFile();
    void failureIsReported();
    void failuresSaidInPersian_data();
    void failuresSaidInPersian();
    void cutNameIsTold();
    void directoryOpensExportWithCurrentList();

private:
    FrmExport* open();
    // Takes the object name of the radio button, not the label the user reads.
    void choose(const QString& option) { find<QRadioButton>(m_window, option)->setChecked(true); }
    void setFile(const QString& path)
    {
        find<QLineEdit>(m_window, QStringLiteral("TextFile"))->setText(path);
    }
    // The click is handled before this returns, and the tests read the log and the file straight
    // afterwards. They rely on the export having ended by then, whether by success, failure or
    // cancel.
    void clickSave()
    {
        QTest::mouseClick(find<QPushButton>(m_window, QStringLiteral("CommandSave")), Qt::LeftButton);
    }
    QString outPath(const QString& name) const { return m_app.file(name); }

    AppFixture m_app;
    // Not owned. Set by open() and valid until cleanup(); the helpers above search below it, so a
    // test must call open() before using them.
    FrmExport* m_window = nullptr;
};

void TestFrmExport::initTestCase()
{
    // Points the standard locations at test directories, so a run does not touch the user's own
    // settings. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    AppFixture::installFonts();
}

void TestFrmExport::init()
{
    QVERIFY(m_app.start());
}

void TestFrmExport::cleanup()
{
    m_window = nullptr; // the fixture deletes the window
    m_app.stop();
}

FrmExport* TestFrmExport::open()
{
    m_window = m_app.show<FrmExport>();
    return m_window;
}

void TestFrmExport::defaultsAndLayout()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("خروجي اکسل"));
    QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home directory stands in where the platform names no documents directory.
    const QString expected = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                 .filePath(QStringLiteral("quorvia-export.xlsx"));
    QCOMPARE(FrmExport::defaultPath(), expected);
    // The field shows the path with the platform's separators, so it is turned back before the
    // comparison.
    QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text()),
             expected);
    QVERIFY(find<QRadioButton>(m_window, QStringLiteral("OptionAll"))->isChecked());
    // Without a list to take codes from, that choice is not offered.
    QVERIFY(!find<QRadioButton>(m_window, QStringLiteral("OptionList"))->isEnabled());
    for (const char* name : {"CheckIdentity", "CheckScores", "CheckResponses"})
        QVERIFY(find<QCheckBox>(m_window, QString::fromLatin1(name))->isChecked());
    QVERIFY(m_window->findChild<QProgressBar*>(QStringLiteral("ProgressExport")));

    // Typing a date chooses the date range.
    typeChars(find<QLineEdit>(m_window, QStringLiteral("TextFrom")), QStringLiteral("1"));
    QVERIFY(find<QRadioButton>(m_window, QStringLiteral("OptionDate"))->isChecked());

    // Saves a picture only when the variable names a directory; the outcome of the saving is not
    // checked.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty())
        m_window->grab().save(QDir(dir).filePath(QStringLiteral("FrmExport.png")));
}

void TestFrmExport::choices_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("codes"); // written; none when nothing is written

    QTest::newRow("all") << "OptionAll" << QString() << QString() << QString() << Done
                         << QStringList{"1", "2", "3", "4"};
    QTest::newRow("group") << "OptionGroup"
                           << "B" << QString() << QString() << Done << QStringList{"2", "3"};
    // The group is one no subject of the fixture belongs to, so the date checks play no part and
    // the message must be about the empty selection.
    QTest::newRow("group without subjects") << "OptionGroup"
                                            << "G" << QString() << QString() << NoSubject << QStringList{};
    // The start is subject 1's own date, so the range includes its first day. The end is one day
    // before subject 4's date, and subject 3 lies before the start.
    QTest::newRow("dates, ascii digits") << "OptionDate" << QString() << "1405/01/10"
                                         << "1405/09/23" << Done << QStringList{"1", "2"};
    // The end is subject 4's own date written without the leading zero, so the row also shows that
    // the last day counts.
    QTest::newRow("dates, persian digits, short fields")
        << "OptionDate" << QString() << QStringLiteral("۱۴۰۴/۱/۱") << QStringLiteral("۱۴۰۵/۹/۲۴") << Done
        << QStringList{"1", "2", "3", "4"};
    // Start and end are the same day, which is a valid range and not a reversed one.
    QTest::newRow("one day") << "OptionDate" << QString() << "1404/11/05"
                             << "1404/11/05" << Done << QStringList{"3"};
    // The twelfth month has 30 days only in leap years and 1404 is not one, so this date is
    // refused although its shape is right.
    QTest::newRow("date not in the calendar") << "OptionDate" << QString() << "1404/12/30"
                                              << "1405/01/01" << BadDate << QStringList{};
    // A missing end is an error, not a range open to the present.
    QTest::newRow("empty end date") << "OptionDate" << QString() << "1404/01/01" << QString() << BadDate
                                    << QStringList{};
    // The first month has 31 days, so both dates are valid by themselves and only their order is
    // wrong.
    QTest::newRow("reversed dates") << "OptionDate" << QString() << "1405/02/01"
                                    << "1405/01/31" << DatesReversed << QStringList{};
}

void TestFrmExport::choices()
{
    QFETCH(QString, option);
    QFETCH(QString, group);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QStringList, codes);
    addFixture();
    open();
    choose(option);
    // Rows without a group leave the combo box at its initial value.
    if (!group.isEmpty())
        find<QComboBox>(m_window, QStringLiteral("ComboGroup"))->setCurrentText(group);
    find<QLineEdit>(m_window, QStringLiteral("TextFrom"))->setText(from);
    find<QLineEdit>(m_window, QStringLiteral("TextTo"))->setText(to);
    const QString path = outPath(QStringLiteral("export.csv"));
    setFile(path);
    clickSave();

    // Compares the whole log, so an unexpected question or a second message fails the row too.
    QCOMPARE(shownTexts(), QStringList{message});
    // A refused choice must not leave even an empty file behind.
    if (codes.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path));
        return;
    }
    const QList<QStringList> lines = csvLines(path);
    // One line more than the subjects, for the header. A file that csvLines rejected has no lines
    // and stops the test here, before first() is called on an empty list.
    QCOMPARE(lines.size(), codes.size() + 1);
    QCOMPARE(lines.first().first(), QStringLiteral("کد آزمودني"));
    // Identity, scores and answers in turn. The 15 is what onlyScores finds on its own, and the 75
    // is the number of answer columns in statisticsFiles as well.
    QCOMPARE(lines.first().size(), 11 + 15 + 75);
    QCOMPARE(firstFields(lines), codes);
    // The bar counts subjects, not percent, and ends at the number written.
    QCOMPARE(find<QProgressBar>(m_window, QStringLiteral("ProgressExport"))->value(), codes.size());
}

void TestFrmExport::onlyScores()
{
    addFixture();
    open();
    find<QCheckBox>(m_window, QStringLiteral("CheckIdentity"))->setChecked(false);
    find<QCheckBox>(m_window, QStringLiteral("CheckResponses"))->setChecked(false);
    const QString path = outPath(QStringLiteral("scores.csv"));
    setFile(path);
    clickSave();
    const QList<QStringList> lines = csvLines(path);
    // A header and the four subjects of the fixture.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first().size(), 15);
    QCOMPARE(lines.first().first(), QStringLiteral("محروميت هيجاني"));
    QCOMPARE(lines.at(1).first(), QStringLiteral("12"));
    QCOMPARE(lines.at(1).at(1), QString()); // not scored

    // No column group at all: nothing to write.
    find<QCheckBox>(m_window, QStringLiteral("CheckScores"))->setChecked(false);
    // With the old file gone, no question about replacing it can appear, and the check at the end
    // shows that the second click wrote nothing.
    QVERIFY(QFile::remove(path));
    // Clears the message of the first export, which would otherwise stand before the one expected
    // below.
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
    clickSave();
    QCOMPARE(shownTexts(), QStringList{NoColumns});
    QVERIFY(!QFileInfo::exists(path));
}

void TestFrmExport::statisticsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("sav") << QStringLiteral("export.sav");
    // The mixed case shows that the extension picks the format whatever its capitals.
    QTest::newRow("dta") << QStringLiteral("export.Dta");
}

void TestFrmExport::statisticsFiles()
{
    QFETCH(QString, name);
    // Also declares python, which is handed to readStatistics below.
    QUORVIA_REQUIRE_STATISTICS_READER(python, name.toLower());
    addFixture();
    // Typed on a Persian keyboard and without the hamza: still the lists' values.
    SubjectBuilder(QStringLiteral("5"))
        .names(QStringLiteral("مينا"), QStringLiteral("احمدي"))
        .identity(&SubjectRecord::sen, QStringLiteral("41"))
        .identity(&SubjectRecord::jens, QStringLiteral("زن"))
        .identity(&SubjectRecord::taahol, QStringLiteral("متاهل"))
        .identity(&SubjectRecord::tahsil, QStringLiteral("کارشناسی ارشد"))
        .identity(&SubjectRecord::group, QStringLiteral("B"))
        .identity(&SubjectRecord::date, QStringLiteral("1405/09/23"))
        .answer(2, QStringLiteral("6"))
        .store();
    open();
    find<QCheckBox>(m_window, QStringLiteral("CheckScores"))->setChecked(false);
    const QString path = outPath(name);
    setFile(path);
    clickSave();
    QCOMPARE(shownTexts(), QStringList{Done});
    // The name chose the format; it was not taken for a workbook's.
    QCOMPARE(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text(), path);

    const QJsonObject read = quorvia::test::readStatistics(python, path);
    // An empty object means that reading failed; without this check the comparisons below would
    // fail with less telling messages.
    QVERIFY2(!read.isEmpty(), "the reader could not read the file");
    QCOMPARE(read.value("warnings").toArray(), QJsonArray());
    const QJsonArray variables = read.value("variables").toArray();
    // Scores are switched off, so 12 identity variables and 75 answers remain, 87 in all. The CSV
    // form has 11 identity columns, so the positions differ between the two.
    QCOMPARE(variables.size(), 12 + 75);
    QStringList names;
    for (const QJsonValue& v : variables)
        names << v.toObject().value("name").toString();
    QCOMPARE(names.mid(0, 12), (QStringList{"code", "fname", "lname", "age", "sex", "marital", "educ",
                                            "educ_txt", "date", "date_fa", "time", "group"}));
    QCOMPARE(variables.at(6).toObject().value("label").toString(), QStringLiteral("مقطع تحصيلي"));

    // The registration's own lists label the codes, the same in every export.
    const QJsonObject labels = read.value("valueLabels").toObject();
    // JSON objects compare by key and value, so the order in which the reader lists the labels
    // does not matter.
    QCOMPARE(labels.value("sex").toObject(), (QJsonObject{{"1", "مرد"}, {"2", "زن"}}));
    QCOMPARE(labels.value("marital").toObject(),
             (QJsonObject{{"1", "مجرد"}, {"2", "متأهل"}, {"3", "مطلقه"}, {"4", "بيوه"}}));
    QCOMPARE(labels.value("educ").toObject(), (QJsonObject{{"1", "زير ديپلم"},
                                                           {"2", "ديپلم"},
                                                           {"3", "فوق ديپلم"},
                                                           {"4", "کارشناسي"},
                                                           {"5", "کارشناسي ارشد"},
                                                           {"6", "دکتري"}}));
    QCOMPARE(labels.value("group").toObject().value("2").toString(), QStringLiteral("B"));
    QCOMPARE(labels.value("q2").toObject().value("6").toString(), QStringLiteral("کاملاً درست"));

    const QJsonArray rows = read.value("rows").toArray();
    QCOMPARE(rows.size(), 5);
    // Subject 5 was stored last and has the highest code, so it is the fifth row. The indexes
    // follow the names checked above: 3 is age, 4 sex, 5 marital, 6 educ.
    const QJsonArray last = rows.at(4).toArray();
    QCOMPARE(last.at(0).toString(), QStringLiteral("5"));
    QCOMPARE(last.at(3).toDouble(), 41.0);
    QCOMPARE(last.at(4).toDouble(), 2.0);
    // Entered without the hamza, yet coded 2 like the list's own spelling.
    QCOMPARE(last.at(5).toDouble(), 2.0);
    QCOMPARE(last.at(6).toDouble(), 5.0);
    // The text variable keeps the spelling as entered, with the Persian yeh, while the code beside
    // it comes from the list.
    QCOMPARE(last.at(7).toString(), QStringLiteral("کارشناسی ارشد"));
    // The date 1405/09/23 converted: the year begins on 2026-03-21, and this is its day 269 (186 +
    // 60 + 23), which falls on 14 December.
    QCOMPARE(last.at(8).toString(), QStringLiteral("2026-12-14"));
    QCOMPARE(last.at(11).toDouble(), 2.0);
    // The twelve identity variables take indexes 0 to 11, so item n stands at 11 + n.
    QVERIFY(last.at(12).isNull()); // item 1 unanswered
    QCOMPARE(last.at(13).toDouble(), 6.0);
    // A subject without marital status or education: missing, not a code.
    QVERIFY(rows.at(0).toArray().at(5).isNull());
    QVERIFY(rows.at(0).toArray().at(6).isNull());
}

void TestFrmExport::fileChosenThroughDialog()
{
    addFixture();
    open();
    // A name without an extension becomes a workbook.
    const QString chosen = outPath(QStringLiteral("clinic"));
    Dialogs::setNextFileName(chosen);
    QTest::mouseClick(find<QPushButton>(m_window, QStringLiteral("CommandBrowse")), Qt::LeftButton);
    // Browsing leaves the name as chosen. The extension is added on saving, which is why the field
    // reads differently at the end of this test.
    QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text()),
             chosen);
    QCOMPARE(Dialogs::log().first().kind, QStringLiteral("save"));
    clickSave();
    QCOMPARE(shownTexts().last(), Done);
    QFile book(chosen + QStringLiteral(".xlsx"));
    QVERIFY(book.open(QIODevice::ReadOnly));
    QCOMPARE(book.read(2), QByteArray("PK")); // a zip container
    // The workbook must not also appear under the bare name.
    QVERIFY(!QFileInfo::exists(chosen));

    // Cancelling the dialog keeps the name shown.
    Dialogs::setNextFileName(QString());
    QTest::mouseClick(find<QPushButton>(m_window, QStringLiteral("CommandBrowse")), Qt::LeftButton);
    QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text()),
             chosen + QStringLiteral(".xlsx"));
}

void TestFrmExport::existingFileAsksFirst_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFrmExport::existingFileAsksFirst()
{
    QFETCH(bool, replace);
    addFixture();
    const QString path = outPath(QStringLiteral("export.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();

    open();
    setFile(path);
    // The answer has to be set before the click, because the question comes up while the click is
    // still being handled.
    Dialogs::setNextAnswer(replace ? QMessageBox::Yes : QMessageBox::No);
    clickSave();
    QCOMPARE(shownTexts().first(), Replace);
    if (replace) {
        QCOMPARE(shownTexts().last(), Done);
        QCOMPARE(firstFields(csvLines(path)), (QStringList{"1", "2", "3", "4"}));
    } else {
        // Refusing ends the matter quietly: the question is the only message, with no word of a
        // cancelled export.
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
    }
}

void TestFrmExport::cancelMidwayLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withEsc");
    QTest::newRow("xlsx, cancel button") << QStringLiteral("export.xlsx") << false;
    QTest::newRow("csv, cancel button") << QStringLiteral("export.csv") << false;
    QTest::newRow("xlsx, Esc") << QStringLiteral("export.xlsx") << true;
    QTest::newRow("sav, cancel button") << QStringLiteral("export.sav") << false;
    QTest::newRow("dta, Esc") << QStringLiteral("export.dta") << true;
}

void TestFrmExport::cancelMidwayLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, withEsc);
    // Enough rows for the export to be still running when the timer fires.
    addMany(3000);
    open();
    // A directory of its own, so that whatever the export leaves there, temporary files included,
    // shows in the listing at the end.
    QDir out(outPath(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    setFile(out.filePath(name));

    // The user cancels once the export is under way.
    bool sawExport = false;
    bool saveDisabled = false;
    int shownValue = -1;
    // Set before the click, the timer fires when events are next processed, which must happen
    // inside the export. The results go into locals because a failed QVERIFY in here would leave
    // only the lambda and not the test.
    QTimer::singleShot(0, m_window, [&] {
        sawExport = m_window->isExporting();
        saveDisabled = !find<QPushButton>(m_window, QStringLiteral("CommandSave"))->isEnabled();
        shownValue = find<QProgressBar>(m_window, QStringLiteral("ProgressExport"))->value();
        if (withEsc)
            QTest::keyClick(m_window, Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>(m_window, QStringLiteral("CommandCancel")), Qt::LeftButton);
    });
    clickSave();
    QVERIFY(sawExport);
    QVERIFY(saveDisabled);
    // Strictly between the ends: some subjects were done and some were not. The initial -1 also
    // fails, should the timer never have run.
    QVERIFY(shownValue > 0 && shownValue < 3000);
    QCOMPARE(shownTexts(), QStringList{Cancelled});
    QVERIFY(m_window->isVisible()); // cancelling the export does not close the window
    QVERIFY(!m_window->isExporting());
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(find<QPushButton>(m_window, QStringLiteral("CommandSave"))->isEnabled());
}

void TestFrmExport::failureIsReported()
{
    addFixture();
    open();
    // The directory does not exist, and the export must fail without creating it.
    const QString path = outPath(QStringLiteral("missing/export.xlsx"));
    setFile(path);
    Dialogs::setNextAnswer(QMessageBox::Ok); // the warning waits for the user
    clickSave();
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().icon, QMessageBox::Warning);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("ذخيره فايل خروجي انجام نشد.")));
    QVERIFY(shown.first().text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFileInfo::exists(outPath(QStringLiteral("missing"))));
    // What was typed stays for another try.
    QCOMPARE(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text(), path);
}

// A full disk and a destination that is no file are said in Persian, not in the system's or the
// spreadsheet library's words; the destination stays as it was and what was typed stays.
void TestFrmExport::failuresSaidInPersian_data()
{
    QTest::addColumn<QString>("destination"); // "full disk" or "fifo"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    for (const char* name : {"export.xlsx", "export.csv"}) {
        QTest::addRow("%s on a full disk", name) << "full disk" << name << QStringLiteral("ديسک پر است");
        QTest::addRow("%s over a fifo", name) << "fifo" << name << QStringLiteral("فايل معمولي نيست");
    }
}

void TestFrmExport::failuresSaidInPersian()
{
    QFETCH(QString, destination);
    QFETCH(QString, name);
    QFETCH(QString, said);
    // Built for the fifo rows as well, but only the full disk rows need it mounted and are skipped
    // where it is not.
    quorvia::test::SmallFileSystem disk(1024 * 1024);
    QString path = outPath(name);
    if (destination == u"full disk") {
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        path = disk.file(name);
    }
    addMany(3000);
    if (destination == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else
        QVERIFY(disk.fill(16 * 1024));
    open();
    setFile(path);
    if (destination == u"fifo")
        Dialogs::setNextAnswer(QMessageBox::Yes); // the name is taken: replace it
    // The answers are used in the order the dialogs come: over a fifo Yes goes to the question and
    // Ok to the warning, while on a full disk there is only the warning.
    Dialogs::setNextAnswer(QMessageBox::Ok);      // the warning waits for the user
    clickSave();
    const Dialogs::Shown shown = Dialogs::log().last();
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QVERIFY(shown.text.startsWith(QStringLiteral("ذخيره فايل خروجي انجام نشد.")));
    QVERIFY2(shown.text.contains(said), qPrintable(shown.text));
    // The comparison heeds case, hence both forms of one word. failureIsReported finds the path in
    // the warning, so a file name containing one of these words would fail here.
    for (const char* english : {"error", "Error", "ZIP", "space", "regular"})
        QVERIFY2(!shown.text.contains(QLatin1String(english)), qPrintable(shown.text));
    QCOMPARE(find<QLineEdit>(m_window, QStringLiteral("TextFile"))->text(), path);
    if (destination == u"fifo") {
        // Looks at the entry itself without opening it, since opening a fifo can block. It must
        // still be a fifo, not a file put in its place.
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else {
        // Only the file that fills the disk may remain: neither part of an export nor a temporary
        // file.
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".filler")});
    }
}

// A name longer than a spreadsheet cell holds does not fail the export: it is cut, and the message
// says which subject and how the cut text ends.
void TestFrmExport::cutNameIsTold()
{
    addFixture();
    // A cell holds at most 32767 characters, so a name of 40000 has to be cut.
    SubjectBuilder(QStringLiteral("77")).identity(&SubjectRecord::fName, QString(40000, u'x')).store();
    open();
    const QString path = outPath(QStringLiteral("long.xlsx"));
    setFile(path);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    clickSave();
    QVERIFY(QFileInfo(path).size() > 0);
    const Dialogs::Shown shown = Dialogs::log().last();
    // The export counts as successful; the note about the cut follows the usual text in the same
    // message.
    QVERIFY2(shown.text.startsWith(Done), qPrintable(shown.text));
    QVERIFY(shown.text.contains(QStringLiteral("32767")));
    QVERIFY(shown.text.contains(QStringLiteral("«77»")));
    QVERIFY(shown.text.contains(QStringLiteral("[…]")));
}

void TestFrmExport::directoryOpensExportWithCurrentList()
{
    addFixture();
    // This test makes its own directory window and does not call open(), so m_window stays null
    // and the helpers that search below it cannot be used.
    FrmCode directory;
    directory.show();
    QVERIFY(QTest::qWaitForWindowExposed(&directory));
    auto* exportButton = find<QPushButton>(&directory, QStringLiteral("CommandExcel"));
    QCOMPARE(exportButton->text(), QStringLiteral("خروجي اکسل"));
    // Narrows the directory to group B, subjects 2 and 3 of the fixture, which are the codes
    // expected in the file.
    find<QComboBox>(&directory, QStringLiteral("Combo3"))->setEditText(QStringLiteral("B"));
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty())
        directory.grab().save(QDir(dir).filePath(QStringLiteral("FrmCode-export.png")));

    const QString path = outPath(QStringLiteral("list.csv"));
    bool listOffered = false;
    // The export window is modal and holds up the click that opens it, so it has to be operated
    // from this callback, started before that click.
    ModalWidgetTimer answer([&](QWidget* w) {
        auto* window = qobject_cast<FrmExport*>(w);
        // Another modal widget is left alone.
        if (!window)
            return;
        auto* list = find<QRadioButton>(window, QStringLiteral("OptionList"));
        listOffered = list->isEnabled();
        list->setChecked(true);
        find<QLineEdit>(window, QStringLiteral("TextFile"))->setText(path);
        QTest::mouseClick(find<QPushButton>(window, QStringLiteral("CommandSave")), Qt::LeftButton);
        // Comes after the export has ended and closes the window, which lets the click on the
        // directory's button return.
        window->reject();
    });
    answer.start();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(answer.fired());
    QVERIFY(listOffered);
    QCOMPARE(shownTexts(), QStringList{Done});
    QCOMPARE(firstFields(csvLines(path)), (QStringList{"2", "3"}));
}

// The class is declared in this source file, so its generated meta-object code has to be included
// after it, as the last line does.
QTEST_MAIN(TestFrmExport)
#include "tst_frmexport.moc"
