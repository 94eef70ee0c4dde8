#include "AppFixture.h"
#include "TestStore.h"
#include "WidgetAccess.h"
#include "answersheet/Frmpas2.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"
#include "main/RegistrationPanel.h"
#include "scoring/FrmkLID.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace quorvia;
using namespace Qt::StringLiterals;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::typeChars;

// What a clinic's day leaves in the database, column by column: two subjects registered in the
// main window, an answer sheet typed and saved, one scored and corrected, one sheet left half
// typed. The rows are compared with a dump of what the program stored when the windows still
// wrote their records themselves, so that moving those writes elsewhere changes no stored value,
// no type and no null. QUORVIA_WRITE_GOLDEN=<folder> writes the dump there instead.
namespace {

const QDateTime fixedNow(QDate(2026, 12, 14), QTime(9, 5, 7));
const QString SavedMessage = QStringLiteral(u"تغييرات با موفقيت ذخيره گرديد");

// One character per item of the sheet: a digit is typed as it stands (ASCII or Persian), '0'
// empties the box, '.' leaves the box untouched (the clerk clicks the next one).
const QString FirstSheet = QStringList{u"12345"_s, u"60654"_s, u"321۱۲"_s, u"۳۴۵۶."_s, u".3333"_s,
                                       u"۶۶۶۶0"_s, u"00051"_s, u"2..4۴"_s, u"4۴6۶1"_s, u"۱2۲3۳"_s,
                                       u".5555"_s, u"55555"_s, u"51112"_s, u"22333"_s, u"444.6"_s}
                               .join(QString());

// The program's own connection to the records, cloned so that the dump reads only what was
// committed.
QSqlDatabase storeConnection()
{
    const QString own = QStringLiteral("quorvia-main");
    if (!QSqlDatabase::contains(own))
        qFatal("the program's connection to its records is not open");
    QSqlDatabase db = QSqlDatabase::cloneDatabase(own, QStringLiteral("stored-rows"));
    if (!db.open())
        qFatal("cannot open a second connection: %s", qPrintable(db.lastError().text()));
    return db;
}

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Every row of the table, ordered by code, and every column of it with the type the value is
// stored as and the value itself: null, '' and '5' and 5 each look different.
QStringList dumpTable(QSqlDatabase& db, const QString& table)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    QSqlQuery columns(db);
    if (!columns.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoted(table))))
        qFatal("cannot read %s: %s", qPrintable(table), qPrintable(columns.lastError().text()));
    QStringList names;
    QStringList selected;
    const QSqlRecord record = columns.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString c = quoted(record.fieldName(i));
        names << record.fieldName(i);
        if (sqlite)
            selected << QStringLiteral("typeof(%1), %1 IS NULL, CAST(%1 AS TEXT)").arg(c);
        else
            selected << QStringLiteral("pg_typeof(%1)::text, %1 IS NULL, %1::text").arg(c);
    }

    QSqlQuery rows(db);
    if (!rows.exec(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(selected.join(QStringLiteral(", ")), quoted(table), quoted(QStringLiteral("Code")))))
        qFatal("cannot read %s: %s", qPrintable(table), qPrintable(rows.lastError().text()));
    QStringList lines;
    int row = 0;
    while (rows.next()) {
        lines << QStringLiteral("%1 row %2").arg(table).arg(++row);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const int at = int(i) * 3;
            const QString value = rows.value(at + 1).toBool()
                                      ? QStringLiteral("NULL")
                                      : QLatin1Char('"') + rows.value(at + 2).toString() + QLatin1Char('"');
            lines << QStringLiteral("  %1: %2 %3").arg(names.at(i), rows.value(at).toString(), value);
        }
    }
    return lines;
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestStoredRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clinicDayStoresTheSameRows();

private:
    void registerSubject(Frm1& w, const QString& code, const QString& date);
    void typeSheet(Frmpas2& sheet, const QString& code, const QString& pattern);

    AppFixture m_app;
};

void TestStoredRows::initTestCase()
{
    AppFixture::installFonts();
}

void TestStoredRows::init()
{
    QVERIFY(m_app.start());
}

void TestStoredRows::cleanup()
{
    QSqlDatabase::removeDatabase(QStringLiteral("stored-rows"));
    m_app.stop();
}

// Fills every box of the registration panel as a clerk types it; an empty code keeps the one
// the panel proposes, an empty date the clock's.
void TestStoredRows::registerSubject(Frm1& w, const QString& code, const QString& date)
{
    find<QPushButton>(&w, "Command1")->click();
    const auto typeInto = [&w](const char* name, const QString& text) {
        QLineEdit* box = find<QLineEdit>(&w, QString::fromLatin1(name));
        box->setFocus();
        box->selectAll();
        typeChars(box, text);
    };
    if (!code.isEmpty())
        typeInto("Text11", code);
    typeInto("Text6", QStringLiteral(u"زهرا"));
    typeInto("Text4", QStringLiteral(u"کاظمي\u200Cنژاد"));
    typeInto("Text5", QStringLiteral(u"۳۴"));
    typeInto("Text7", QStringLiteral(u"کارشناسي ارشد ۲"));
    if (!date.isEmpty())
        typeInto("Text8", date);
    find<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
    find<QPushButton>(&w, "Command8")->click();
}

void TestStoredRows::typeSheet(Frmpas2& sheet, const QString& code, const QString& pattern)
{
    QLineEdit* codeBox = find<QLineEdit>(&sheet, "Text4");
    codeBox->setFocus();
    typeChars(codeBox, code);
    QTest::keyClick(codeBox, Qt::Key_Return);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QLineEdit* box = find<QLineEdit>(&sheet, QStringLiteral("Txt1_%1").arg(i + 1));
        if (QApplication::focusWidget() != box)
            QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        if (pattern.at(i) != QLatin1Char('.'))
            typeChars(box, QString(pattern.at(i)));
    }
}

void TestStoredRows::clinicDayStoresTheSameRows()
{
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The panel is built when it first opens; from the next opening on it reads the test's clock.
    find<QPushButton>(&w, "Command1")->click();
    find<RegistrationPanel>(&w)->setClock([] { return fixedNow; });
    find<QPushButton>(&w, "Command10")->click();

    // The first subject: its code typed in Persian digits, the clock's date.
    registerSubject(w, QStringLiteral(u"۱۲۰"), QString());
    QVERIFY2(Dialogs::log().isEmpty(), qPrintable(Dialogs::loggedTexts().join(u'|')));

    {
        Frmpas2 sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        typeSheet(sheet, QStringLiteral(u"۱۲۰"), FirstSheet);
        // A box typed and then erased.
        QLineEdit* erased = find<QLineEdit>(&sheet, "Txt1_40");
        QTest::mouseClick(erased, Qt::LeftButton);
        erased->deselect();
        erased->end(false);
        QTest::keyClick(erased, Qt::Key_Backspace);
        QTest::mouseClick(find<QPushButton>(&sheet, "Command1"), Qt::LeftButton);
        QCOMPARE(Dialogs::loggedTexts(), QStringList{SavedMessage});
        Dialogs::reset();
        QTest::mouseClick(find<QPushButton>(&sheet, "Command2"), Qt::LeftButton);
        QVERIFY(Dialogs::log().isEmpty());
    }

    {
        FrmkLID scoring;
        scoring.show();
        Dialogs::setNextInput(QStringLiteral(u"۱۲۰"));
        Dialogs::setNextAnswer(QMessageBox::Ok); // the list of unanswered items
        find<QPushButton>(&scoring, "Command1")->click();
        QCOMPARE(scoring.subjectCode(), QStringLiteral("120"));
        // A correction in the identity boxes, saved: the age in Persian digits, another surname.
        for (const auto& [name, text] :
             {std::pair{"Sen", QStringLiteral(u"۴۲")}, std::pair{"LName", QStringLiteral(u"کريمي")}}) {
            QLineEdit* box = find<QLineEdit>(&scoring, QString::fromLatin1(name));
            box->setFocus();
            box->selectAll();
            typeChars(box, text);
        }
        Dialogs::reset();
        find<QPushButton>(&scoring, "Command3")->click();
        QVERIFY2(Dialogs::log().isEmpty(), qPrintable(Dialogs::loggedTexts().join(u'|')));
    }

    // The second subject: the proposed code, a date typed over in Persian digits, and a sheet
    // left after the first autosave without saving the rest.
    registerSubject(w, QString(), QStringLiteral(u"۱۴۰۵/۰۹/۲۰"));
    QVERIFY2(Dialogs::log().isEmpty(), qPrintable(Dialogs::loggedTexts().join(u'|')));
    {
        Frmpas2 sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        typeSheet(sheet, QStringLiteral("121"), QStringLiteral(u"65432۱۲۳۴۵12345۶۵۴۳۲1234560"));
        QVERIFY(Dialogs::log().isEmpty());
        Dialogs::setNextAnswer(QMessageBox::No); // the rest is not stored
        QTest::mouseClick(find<QPushButton>(&sheet, "Command2"), Qt::LeftButton);
        QVERIFY(!sheet.isVisible());
    }

    QSqlDatabase db = storeConnection();
    const QStringList dump = dumpTable(db, QStringLiteral("IDE")) + dumpTable(db, QStringLiteral("Answer"));
    db.close();
    QVERIFY(!dump.isEmpty());

    const QString name =
        quorvia::test::TestStore::isServer() ? QStringLiteral("server.txt") : QStringLiteral("file.txt");
    const QString writeTo = qEnvironmentVariable("QUORVIA_WRITE_GOLDEN");
    if (!writeTo.isEmpty()) {
        QFile out(QDir(writeTo).filePath(name));
        QVERIFY(QDir().mkpath(writeTo) && out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((dump.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        QSKIP(qPrintable(QStringLiteral("stored rows written to %1, nothing compared").arg(out.fileName())));
    }
    const QString golden = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/stored-rows/") + name;
    const QStringList expected = readLines(golden);
    QVERIFY2(!expected.isEmpty(), qPrintable(golden + QStringLiteral(" missing")));
    QCOMPARE(dump, expected);
}

QTEST_MAIN(TestStoredRows)
#include "tst_storedrows.moc"
