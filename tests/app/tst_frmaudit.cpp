// The audit trail's window: one subject's changes or a span of solar days, its messages, the CSV
// file it writes, and its opening from the subject directory.
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "WidgetAccess.h"
#include "core/PersianCalendar.h"
#include "core/SubjectRegistry.h"
#include "kit/Dialogs.h"
#include "subjects/FrmCode.h"
#include "subjects/Frmaudit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;

namespace {

// The window's messages are repeated here letter for letter, so a change of wording in the window
// has to be made here too.
const QString None = QStringLiteral("تغييري با اين انتخاب ثبت نشده است");
const QString BadDate = QStringLiteral("تاريخ را به شکل 1405/09/24 وارد کنيد");
const QString DatesReversed = QStringLiteral("تاريخ شروع بايد پيش از تاريخ پايان باشد");
const QString CodeMissing = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString ExportDone = QStringLiteral("فايل CSV با موفقيت ذخيره شد");
const QString ExportFailed = QStringLiteral("فايل CSV ذخيره نشد؛ فايل قبلي دست نخورده ماند.");

// A name a CSV file must quote: a comma and a double quote.
const QString QuotedName = QStringLiteral("مريم, \"ميم\"");

// Dates are reckoned from the day of the run, because the trail rows that storeChanges makes are
// recorded during the run and a fixed date would miss them.
QString solarDay(int fromToday)
{
    return FormatPersianDate(QDate::currentDate().addDays(fromToday));
}

// Subjects 7 and 8 registered, then 7's first name changed: five rows of changed fields.
void storeChanges()
{
    // One record is reused with only the code and the first name filled in. Each registration
    // therefore leaves two rows, one for each filled field, which gives 2 + 2, and the later
    // change of name adds the fifth.
    SubjectRecord s;
    s.code = QStringLiteral("7");
    s.fName = QStringLiteral("علي");
    QVERIFY(SubjectRegistry::registerSubject(s).ok());
    s.code = QStringLiteral("8");
    s.fName = QStringLiteral("حسن");
    QVERIFY(SubjectRegistry::registerSubject(s).ok());
    // The record as read goes in beside the changed one, so the two differ in the first name alone
    // and the save adds a single row.
    const SubjectRecord read = *SubjectRegistry::readIdentity(QStringLiteral("7"));
    SubjectRecord changed = read;
    changed.fName = QuotedName;
    QVERIFY(SubjectRegistry::saveIdentity(read, changed).ok());
}

// The table's lines, each as "code field old new".
QStringList shownLines(Frmaudit* window)
{
    auto* table = find<QTableWidget>(window, QStringLiteral("GridTrail"));
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        // An empty cell still takes its place in the joined line. A registration has no old value,
        // so the cells "7", "نام", "" and "علي" become "7 نام  علي" with two spaces, and the
        // expected lines depend on that.
        for (int column : {5, 6, 7, 8})
            cells << table->item(row, column)->text();
        lines << cells.join(u' ');
    }
    return lines;
}

// Reading the log also empties it, so a second call in the same test sees just what was shown
// since the first one.
QStringList shownTexts()
{
    QStringList texts = Dialogs::loggedTexts();
    Dialogs::reset();
    return texts;
}

} // namespace

class TestFrmaudit : public QObject {
    Q_OBJECT
private slots:
    // This runs before every data row. The expected lines list the whole trail, so no row may see
    // changes stored by an earlier one.
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { m_app.stop(); }

    void listsBySubjectOrDays_data();
    void listsBySubjectOrDays();
    void exportsCsv();
    void opensFromTheDirectoryWithTheTypedCode();

private:
    AppFixture m_app;
};

void TestFrmaudit::listsBySubjectOrDays_data()
{
    QTest::addColumn<QString>("code"); // empty: by days
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");
    // Fields by the labels the clinic types them under.
    const QStringList seven{QStringLiteral("7 کد آزمودني  7"), QStringLiteral("7 نام  علي"),
                            QStringLiteral("7 نام علي ") + QuotedName};
    const QStringList eight{QStringLiteral("8 کد آزمودني  8"), QStringLiteral("8 نام  حسن")};
    QTest::newRow("one subject") << "7" << QString() << QString() << seven << QStringList();
    // An unknown code is valid input: the table stays empty and the message says nothing was
    // found, unlike the blank code below, which is reported as missing.
    QTest::newRow("a code nobody has")
        << "70" << QString() << QString() << QStringList() << QStringList{None};
    QTest::newRow("no code") << " " << QString() << QString() << QStringList() << QStringList{CodeMissing};
    // The same day at both ends still finds rows, so the span includes its last day. Lines come in
    // the order recorded, which puts the renaming of 7 after the registration of 8.
    QTest::newRow("today") << QString() << solarDay(0) << solarDay(0)
                           << QStringList{seven[0], seven[1], eight[0], eight[1], seven[2]} << QStringList();
    QTest::newRow("from yesterday to tomorrow")
        << QString() << solarDay(-1) << solarDay(1)
        << QStringList{seven[0], seven[1], eight[0], eight[1], seven[2]} << QStringList();
    QTest::newRow("tomorrow") << QString() << solarDay(1) << solarDay(1) << QStringList()
                              << QStringList{None};
    // Month 13 has the right shape but names no day, so the shape of the text alone is not enough
    // to accept it.
    QTest::newRow("no date") << QString() << QStringLiteral("1405/13/01") << solarDay(0) << QStringList()
                             << QStringList{BadDate};
    QTest::newRow("reversed") << QString() << solarDay(1) << solarDay(0) << QStringList()
                              << QStringList{DatesReversed};
}

void TestFrmaudit::listsBySubjectOrDays()
{
    QFETCH(QString, code);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    storeChanges();
    auto* window = m_app.show<Frmaudit>();
    // A null code, not merely an empty one, selects the search by days. The row with " " must go
    // through the code box to reach the message about a missing code.
    if (code.isNull()) {
        find<QRadioButton>(window, QStringLiteral("OptionDates"))->setChecked(true);
        find<QLineEdit>(window, QStringLiteral("TextFrom"))->setText(from);
        find<QLineEdit>(window, QStringLiteral("TextTo"))->setText(to);
    } else {
        // No radio button is set here, so these rows also rely on the search by subject being
        // chosen when the window opens.
        find<QLineEdit>(window, QStringLiteral("TextCode"))->setText(code);
    }
    QTest::mouseClick(find<QPushButton>(window, QStringLiteral("CommandShow")), Qt::LeftButton);
    QCOMPARE(shownTexts(), messages);
    QCOMPARE(shownLines(window), lines);
    // A picture is saved only when the variable names a folder, and only for the row "today". The
    // wait for the window stands last in the condition, so other rows do not spend time on it.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty() && QTest::currentDataTag() == QLatin1String("today") &&
        QTest::qWaitForWindowExposed(window))
        window->grab().save(QDir(dir).filePath(QStringLiteral("Frmaudit.png")));
}

void TestFrmaudit::exportsCsv()
{
    storeChanges();
    auto* window = m_app.show<Frmaudit>();
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("trail.csv"));

    // Nothing shown yet: nothing to write.
    QTest::mouseClick(find<QPushButton>(window, QStringLiteral("CommandExport")), Qt::LeftButton);
    // File dialogs are logged as well, so this single entry also shows that no save dialog was
    // opened.
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("اول سابقه تغييرات را نمايش دهيد")});
    QVERIFY(!QFile::exists(path));

    window->showSubject(QStringLiteral("7"));
    // The name must be queued before the click, because the click runs through the save dialog and
    // the writing before it returns.
    Dialogs::setNextFileName(path);
    QTest::mouseClick(find<QPushButton>(window, QStringLiteral("CommandExport")), Qt::LeftButton);
    QCOMPARE(shownTexts().value(1), ExportDone); // after the save dialog
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no byte-order mark: spreadsheets would misread Persian");
    // The mark takes three bytes and is cut off before decoding. Splitting on CR LF also checks
    // the line ends: with a bare LF the text would stay in one piece and the count below would
    // fail.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5); // the headings, three changes, the empty end
    QVERIFY2(lines[0].startsWith(QStringLiteral("زمان (UTC),تاريخ و ساعت,")), qPrintable(lines[0]));
    // The name has a comma and quotes, so the whole field is wrapped in quotes and each inner
    // quote is doubled. The text therefore ends in three quotes: two for the inner one and one
    // that closes the field.
    QVERIFY2(lines[3].endsWith(QStringLiteral(",7,نام,علي,\"مريم, \"\"ميم\"\"\"")), qPrintable(lines[3]));
    QVERIFY2(QDateTime::fromString(lines[1].section(u',', 0, 0), Qt::ISODate).isValid(),
             qPrintable(lines[1]));

    // A file that cannot be written is told, and the one there stays as it was.
    const QString blocked = QDir(out.path()).filePath(QStringLiteral("no-such-folder/trail.csv"));
    Dialogs::setNextFileName(blocked);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(find<QPushButton>(window, QStringLiteral("CommandExport")), Qt::LeftButton);
    const QStringList told = shownTexts();
    QVERIFY2(told.value(1).startsWith(ExportFailed), qPrintable(told.join(u'\n')));
    QVERIFY(!QFile::exists(blocked));
}

void TestFrmaudit::opensFromTheDirectoryWithTheTypedCode()
{
    storeChanges();
    auto* directory = m_app.show<FrmCode>();
    find<QLineEdit>(directory, QStringLiteral("Text5"))->setText(QStringLiteral("8"));
    QStringList lines;
    // The click below opens the trail window modally and does not return until that window closes.
    // This callback reads the table while the window is up and then rejects it; it must be started
    // before the click, or the test would hang.
    ModalWidgetTimer look([&](QWidget* w) {
        if (auto* window = qobject_cast<Frmaudit*>(w)) {
            lines = shownLines(window);
            window->reject();
        }
    });
    look.start();
    QTest::mouseClick(find<QPushButton>(directory, QStringLiteral("CommandAudit")), Qt::LeftButton);
    QVERIFY(look.fired());
    QCOMPARE(lines, (QStringList{QStringLiteral("8 کد آزمودني  8"), QStringLiteral("8 نام  حسن")}));
}

QTEST_MAIN(TestFrmaudit)
#include "tst_frmaudit.moc"
