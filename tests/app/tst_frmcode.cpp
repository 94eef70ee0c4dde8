/*
 * Tests the subject list window: its three search boxes, the deletion by code and the launcher
 * that runs it. Most tests store the small directory of addSubjects(), open the window, type or
 * pick as a user would, and then compare the codes in the grid, the logged dialogs and the rows
 * left in IDE and Answer. Subjects have to be stored before open() to be in the list the window
 * starts with, and dialog answers queued before the key or click that leads to the question. The
 * expected numbers rest on that directory: eight subjects, eight Answer rows, names in both
 * spellings of yeh and kaf.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "SubjectBuilder.h"
#include "TestStore.h"
#include "WidgetAccess.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"
#include "subjects/FrmCode.h"
#include "subjects/SubjectListLauncher.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::SubjectBuilder;
using quorvia::test::typeChars;

namespace {

// Compared letter for letter with the window's messages, so the letter forms matter: the kaf in
// this text is the Arabic one, in the two below it the Persian.
const QString CodeMissing = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSuchSubject = QStringLiteral("فردي با اين کد وجود ندارد");
const QString ConfirmDeletion = QStringLiteral("آيا براي حذف کردن مطمئن هستيد؟");

// The deletion question as asked: under it, the subject's name and code.
QString deletionQuestion(const QString& name, const QString& code)
{
    // Both values go in with one arg() call, which replaces the markers in a single pass, so a
    // "%2" inside a name would stay as text.
    return ConfirmDeletion + QStringLiteral("\nآزمودني: %1   کد: %2").arg(name, code);
}
const QString Deleted = QStringLiteral("حذف با موفقيت انجام گرفت");
const QString MessageTitle = QStringLiteral("پيام");

// Reads up to the terminating null. The escapes passed in make the letter forms visible in the
// source, where the two yehs and the two kafs look much alike.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Names spelt with the Arabic yeh U+064A / kaf U+0643 or the Persian yeh U+06CC / keheh U+06A9.
const QString AliArabic = s(u"\u0639\u0644\u064A");
const QString AliPersian = s(u"\u0639\u0644\u06CC");
const QString RezaeiArabic = s(u"\u0631\u0636\u0627\u064A\u064A");
const QString RezaeiPersian = s(u"\u0631\u0636\u0627\u06CC\u06CC");
const QString KarimiArabic = s(u"\u0643\u0631\u064A\u0645\u064A");
const QString KarimiPersian = s(u"\u06A9\u0631\u06CC\u0645\u06CC");
const QString Maryam = s(u"\u0645\u0631\u064A\u0645");
// Spliced into a query's text, these quotes would make the condition true for each row; as a
// stored code it must match just its own subject.
const QString QuotedCode = QStringLiteral("7' OR '1'='1");
// A double surname with eight letters of either form: too many spellings to list one by one.
const QString DoubleSurnameArabic =
    s(u"\u064A\u0643\u062A\u0627\u064A\u064A \u0643\u064A\u0643\u0627\u0648\u0648\u0633\u064A");
// Eight letters with two forms each make 2 to the power of 8 = 256 spellings of this one name.
const QString DoubleSurnamePersian =
    s(u"\u06CC\u06A9\u062A\u0627\u06CC\u06CC \u06A9\u06CC\u06A9\u0627\u0648\u0648\u0633\u06CC");

// One row of the directory. withAnswer defaults to true, so a row mentions it when the subject is
// to have no Answer row.
struct Subject {
    QString code;
    QString fName;
    QString lName;
    QString group;
    bool withAnswer = true;
};

// A small directory: both letter forms of the same names, an empty first name, a subject
// without an Answer row, a code with quotes and an Answer row without a subject.
void addSubjects()
{
    // The tests count on these rows: one first name in two spellings under codes 1 and 2, one last
    // name under 1 and 3, group B for 2, 3 and 5, an empty first name for 5, no Answer row for 6.
    // A change here changes expected lists and counts further down.
    const Subject subjects[] = {
        {QStringLiteral("1"), AliArabic, RezaeiArabic, QStringLiteral("A")},
        {QStringLiteral("2"), AliPersian, s(u"\u0627\u062D\u0645\u062F\u06CC"), QStringLiteral("B")},
        {QStringLiteral("3"), Maryam, RezaeiArabic, QStringLiteral("B")},
        {QStringLiteral("4"), s(u"\u06A9\u0627\u0648\u0647"), KarimiArabic, QStringLiteral("C")},
        {QStringLiteral("5"), QString(), s(u"\u0635\u0627\u062F\u0642\u064A"), QStringLiteral("B")},
        {QStringLiteral("6"), s(u"\u0633\u0627\u0631\u0627"), s(u"\u0627\u062D\u0645\u062F\u064A"),
         QStringLiteral("D"), false},
        {QuotedCode, s(u"\u0646\u064A\u0645\u0627"), s(u"\u0646\u0648\u0631\u064A"), QStringLiteral("E")},
        {QStringLiteral("8"), s(u"\u0646\u06CC\u06A9\u06CC"), DoubleSurnameArabic, QStringLiteral("F")},
    };
    for (const Subject& subject : subjects) {
        SubjectBuilder builder(subject.code);
        builder.names(subject.fName, subject.lName)
            .identity(&SubjectRecord::group, subject.group)
            .answer(1, QStringLiteral("4"));
        if (!subject.withAnswer)
            builder.withoutAnswers();
        builder.store();
    }
    // An Answer row with no subject. With seven from the loop it makes 8 rows in Answer, while IDE
    // has 8 of its own, none of them with code 9.
    SubjectBuilder(QStringLiteral("9")).withoutIdentity().answer(1, QStringLiteral("4")).store();
}

bool hasRow(const QString& table, const QString& code)
{
    RecordView view(DatabaseKind::Main, table);
    return view.selectBy(QStringLiteral("Code"), code);
}

int rowCount(const QString& table)
{
    return RecordView(DatabaseKind::Main, table).count();
}

// The codes in the order addSubjects() stores them, which is the order the grid keeps. Code 9 is
// left out, as it has no IDE row to be listed from.
QStringList allCodes()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QuotedCode,          QStringLiteral("8")};
}

QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestFrmCode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithEverySubject();
    void search_data();
    void search();
    void clearedBoxSearchesEmptyText_data();
    void clearedBoxSearchesEmptyText();
    void pickedEntriesSearch();
    void completionTakesBothLetterForms_data();
    void completionTakesBothLetterForms();
    void deletion_data();
    void deletion();
    void deletionRefused_data();
    void deletionRefused();
    void declinedDeletionKeepsEverything();
    void failedDeletionKeepsBothRows_data();
    void failedDeletionKeepsBothRows();
    void realQuestionBox_data();
    void realQuestionBox();
    void launcherRunsModalWindow_data();
    void launcherRunsModalWindow();

private:
    FrmCode* open();
    QComboBox* box(const QString& name) { return find<QComboBox>(m_window, name); }
    QLineEdit* codeBox() { return find<QLineEdit>(m_window, QStringLiteral("Text5")); }
    QStringList shownCodes();
    void type(const QString& boxName, const QString& text);
    void pick(const QString& boxName, const QString& item);
    void deleteCode(const QString& code, bool withEnter = false);

    // Owns the windows it shows, hence m_window is a plain pointer that cleanup() just sets to
    // null.
    AppFixture m_app;
    FrmCode* m_window = nullptr;
};

void TestFrmCode::initTestCase()
{
    AppFixture::installFonts();
}

void TestFrmCode::init()
{
    QVERIFY(m_app.start());
}

void TestFrmCode::cleanup()
{
    m_window = nullptr; // the fixture deletes the window
    m_app.stop();
}

// Kept out of init() so that a test can store its subjects, or a trigger, before the window reads
// the database.
FrmCode* TestFrmCode::open()
{
    m_window = m_app.show<FrmCode>();
    return m_window;
}

// The codes in the grid from top to bottom, taken from column 0. A model may load its rows in
// batches, and rowCount() counts those loaded so far, so everything is fetched first; the 300
// subjects of opensWithEverySubject() could otherwise look cut short.
QStringList TestFrmCode::shownCodes()
{
    QAbstractItemModel* model = find<QTableView>(m_window, QStringLiteral("DataGrid1"))->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, 0).data().toString();
    return codes;
}

// Types into the box's line edit, so that the window reacts as it does to a user's keys. Text
// already in the box is not cleared here.
void TestFrmCode::type(const QString& boxName, const QString& text)
{
    QLineEdit* line = box(boxName)->lineEdit();
    line->setFocus();
    typeChars(line, text);
}

// Picks an entry of the drop-down list with the mouse, as a user does.
void TestFrmCode::pick(const QString& boxName, const QString& item)
{
    QComboBox* combo = box(boxName);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // findText() gives -1 for a missing entry; the check below stops there, as an invalid index
    // has no rectangle to click.
    const int index = combo->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    const QModelIndex entry = list->model()->index(index, combo->modelColumn());
    // visualRect() is given in viewport coordinates and lies outside the viewport for an entry out
    // of view, so the list is scrolled before the click.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QTRY_VERIFY(!list->isVisible());
}

// Types the code as a user does and sends it by Enter or by the button. The dialogs run inside
// that key press or click, so their answers have to be queued, or a timer started, before this is
// called.
void TestFrmCode::deleteCode(const QString& code, bool withEnter)
{
    QLineEdit* line = codeBox();
    line->setFocus();
    line->clear();
    typeChars(line, code);
    if (withEnter)
        QTest::keyClick(line, Qt::Key_Return);
    else
        QTest::mouseClick(find<QPushButton>(m_window, QStringLiteral("Command2")), Qt::LeftButton);
}

void TestFrmCode::opensWithEverySubject()
{
    // A few hundred subjects, as a clinic has them.
    const QStringList first{Maryam, AliArabic, s(u"\u0632\u0647\u0631\u0627"),
                            s(u"\u062D\u0633\u064A\u0646")};
    const QStringList last{RezaeiArabic, KarimiPersian, s(u"\u0627\u062D\u0645\u062F\u064A")};
    QStringList codes;
    {
        // One transaction round the 300 stores saves a commit for each. The braces end the life of
        // the connection handle before the window opens.
        QSqlDatabase db = Database::connection(DatabaseKind::Main);
        QVERIFY(db.transaction());
        // The codes come out as 1001, 2, 1003, 4 and so on. Sorted by code, 2 would stand first,
        // so the comparison with codes below fails if the list sorts.
        for (int n = 1; n <= 300; ++n) {
            // Stored out of code order: the list keeps stored order.
            const QString code = QString::number(n % 2 ? 1000 + n : n);
            codes << code;
            SubjectBuilder(code)
                .names(first[n % first.size()], last[n % last.size()])
                .identity(&SubjectRecord::group, QString(QChar(u'A' + n % 7)))
                .withoutAnswers()
                .store();
        }
        QVERIFY(db.commit());
    }
    open();

    QCOMPARE(m_window->windowTitle(), QStringLiteral("کد آزمودني"));
    QCOMPARE(m_window->pos(), pxPoint(2340, 765));
    QVERIFY(m_window->isModal());
    QCOMPARE(shownCodes(), codes);
    QTableView* grid = find<QTableView>(m_window, QStringLiteral("DataGrid1"));
    QCOMPARE(grid->model()->columnCount(), 4);
    // Row 1 is n = 2: first[2 % 4], last[2 % 3] and the group 'A' + 2 % 7 = 'C'.
    QCOMPARE(grid->model()->index(1, 1).data().toString(), first[2]);
    QCOMPARE(grid->model()->index(1, 2).data().toString(), last[2]);
    QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("C"));
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);

    for (const char* name : {"DataCombo6", "DataCombo1", "Combo3"})
        QVERIFY2(box(QString::fromLatin1(name))->currentText().isEmpty(), name);
    QCOMPARE(itemsOf(box(QStringLiteral("Combo3"))), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    // The name lists are read when first wanted, not at opening.
    QCOMPARE(box(QStringLiteral("DataCombo6"))->count(), 0);
    QCOMPARE(box(QStringLiteral("DataCombo1"))->count(), 0);
    box(QStringLiteral("DataCombo6"))->showPopup();
    QStringList names = first;
    names.sort();
    QCOMPARE(itemsOf(box(QStringLiteral("DataCombo6"))), names);
    box(QStringLiteral("DataCombo6"))->hidePopup();
    QVERIFY(box(QStringLiteral("DataCombo6"))->currentText().isEmpty()); // opening the list typed nothing
    QCOMPARE(shownCodes(), codes);
    QCOMPARE(find<QGroupBox>(m_window, QStringLiteral("Frame1"))->title(),
             QStringLiteral("حذف کردن آزمودني"));
    QCOMPARE(find<QPushButton>(m_window, QStringLiteral("Command2"))->text(), QStringLiteral("حذف "));
    QCOMPARE(find<QPushButton>(m_window, QStringLiteral("Command6"))->text(), QStringLiteral("خروج"));
    QVERIFY(Dialogs::log().isEmpty());

    // Off unless the variable names a folder; the picture is for looking at, and whether it was
    // saved is not checked.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty())
        m_window->grab().save(QDir(dir).filePath(QStringLiteral("FrmCode.png")));
}

void TestFrmCode::search_data()
{
    QTest::addColumn<QString>("before"); // a box that held a search before
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");

    const QString fName = QStringLiteral("DataCombo6");
    const QString lName = QStringLiteral("DataCombo1");
    const QString group = QStringLiteral("Combo3");
    QTest::newRow("first name") << group << fName << Maryam << QStringList{"3"};
    QTest::newRow("first name, Arabic yeh finds both forms")
        << lName << fName << AliArabic << QStringList{"1", "2"};
    QTest::newRow("first name, Persian yeh finds both forms")
        << group << fName << AliPersian << QStringList{"1", "2"};
    // The first two of the name's four letters find nobody: a search compares the whole name, not
    // its beginning.
    QTest::newRow("first name, partial") << lName << fName << Maryam.left(2) << QStringList();
    QTest::newRow("last name") << fName << lName << RezaeiArabic << QStringList{"1", "3"};
    QTest::newRow("last name, Persian forms") << group << lName << RezaeiPersian << QStringList{"1", "3"};
    QTest::newRow("last name, keheh for kaf") << fName << lName << KarimiPersian << QStringList{"4"};
    QTest::newRow("last name, many letters of either form")
        << group << lName << DoubleSurnamePersian << QStringList{"8"};
    QTest::newRow("group") << fName << group << QStringLiteral("B") << QStringList{"2", "3", "5"};
    // The group is matched without regard to case, while the box keeps the small letter as typed,
    // which search() checks.
    QTest::newRow("group, lower case") << lName << group << QStringLiteral("b") << QStringList{"2", "3", "5"};
    QTest::newRow("group without subjects") << fName << group << QStringLiteral("G") << QStringList();
    // As part of a query's text this would match each row; taken as plain text it is a name nobody
    // has.
    QTest::newRow("quotes in a name") << group << fName << QStringLiteral("x' OR '1'='1") << QStringList();
    // The group box takes one letter: a quote is what it can hold of a query's text.
    QTest::newRow("quote as a group") << fName << group << QStringLiteral("'") << QStringList();
}

void TestFrmCode::search()
{
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    addSubjects();
    open();
    // The group box gets a letter, a name box a name. Which one does not matter: the text is there
    // to be emptied by the next search.
    type(before, before == QStringLiteral("Combo3") ? QStringLiteral("A") : Maryam);
    // If this box held nothing now, finding it empty later would prove nothing.
    QVERIFY(!box(before)->currentText().isEmpty());

    type(target, typed);
    QCOMPARE(box(target)->currentText(), typed);
    QCOMPARE(shownCodes(), codes);
    // Only the box that searched holds text.
    for (const char* name : {"DataCombo6", "DataCombo1", "Combo3"})
        if (QString::fromLatin1(name) != target)
            QVERIFY2(box(QString::fromLatin1(name))->currentText().isEmpty(), name);
    // Stored names are never rewritten by a search.
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("1")));
    // Subject 1 was stored with the Arabic yeh and has to read back that way, also after a search
    // typed with the Persian one.
    QCOMPARE(ide.text(QStringLiteral("FName")), AliArabic);
    QVERIFY(Dialogs::log().isEmpty());
}

void TestFrmCode::clearedBoxSearchesEmptyText_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // Subject 5 is the one with an empty first name, so empty text finds exactly that one.
    QTest::newRow("first name: the subject without one") << "DataCombo6" << Maryam << QStringList{"5"};
    // No subject lacks a last name or a group, so here empty text finds nobody; it does not bring
    // the whole list back.
    QTest::newRow("last name: none") << "DataCombo1" << RezaeiArabic << QStringList();
    QTest::newRow("group: none") << "Combo3"
                                 << "B" << QStringList();
}

void TestFrmCode::clearedBoxSearchesEmptyText()
{
    QFETCH(QString, target);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    addSubjects();
    open();
    type(target, typed);
    QLineEdit* line = box(target)->lineEdit();
    line->selectAll();
    // A Backspace is an edit by the user, for which QLineEdit sends textEdited(); clear() would
    // not send it. The difference counts, as a box emptied by the window itself starts no search
    // (see pickedEntriesSearch()).
    QTest::keyClick(line, Qt::Key_Backspace);
    QVERIFY(line->text().isEmpty());
    QCOMPARE(shownCodes(), codes);
}

void TestFrmCode::pickedEntriesSearch()
{
    addSubjects();
    open();
    // The name lists hold each name once, whichever yeh and kaf it was stored with (the Persian
    // spelling when there is one), the empty first name left out.
    box(QStringLiteral("DataCombo6"))->showPopup();
    box(QStringLiteral("DataCombo6"))->hidePopup();
    box(QStringLiteral("DataCombo1"))->showPopup();
    box(QStringLiteral("DataCombo1"))->hidePopup();
    const QStringList firstNames = itemsOf(box(QStringLiteral("DataCombo6")));
    QVERIFY(firstNames.contains(AliPersian));
    QVERIFY(!firstNames.contains(AliArabic));
    // Eight subjects, with two spellings of one name counted once and the empty name left out: 8 -
    // 1 - 1 = 6.
    QCOMPARE(firstNames.size(), 6);
    const QStringList lastNames = itemsOf(box(QStringLiteral("DataCombo1")));
    QCOMPARE(lastNames.count(RezaeiArabic), 1);
    QCOMPARE(lastNames.count(s(u"\u0627\u062D\u0645\u062F\u06CC")), 1);
    QVERIFY(!lastNames.contains(s(u"\u0627\u062D\u0645\u062F\u064A")));
    // Codes 1 and 3 share a last name, and 2 and 6 share another in two spellings: 8 - 1 - 1 = 6.
    QCOMPARE(lastNames.size(), 6);

    type(QStringLiteral("DataCombo6"), Maryam);
    QCOMPARE(shownCodes(), QStringList{"3"});

    // Picking "B" lists group B; emptying the name boxes is no search of its own.
    pick(QStringLiteral("Combo3"), QStringLiteral("B"));
    QCOMPARE(box(QStringLiteral("Combo3"))->currentText(), QStringLiteral("B"));
    QVERIFY(box(QStringLiteral("DataCombo6"))->currentText().isEmpty());
    QVERIFY(box(QStringLiteral("DataCombo1"))->currentText().isEmpty());
    QCOMPARE(shownCodes(), (QStringList{"2", "3", "5"}));

    pick(QStringLiteral("DataCombo1"), RezaeiArabic);
    QVERIFY(box(QStringLiteral("Combo3"))->currentText().isEmpty());
    QCOMPARE(shownCodes(), (QStringList{"1", "3"}));

    // The listed Persian spelling also finds subject 1, whose name is stored with the Arabic yeh.
    pick(QStringLiteral("DataCombo6"), AliPersian);
    QVERIFY(box(QStringLiteral("DataCombo1"))->currentText().isEmpty());
    QCOMPARE(shownCodes(), (QStringList{"1", "2"}));
}

void TestFrmCode::completionTakesBothLetterForms_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completion");

    // "کاوه" is stored with the Persian keheh; typed with the Arabic kaf it completes all the same.
    QTest::newRow("Arabic kaf typed") << "DataCombo6" << s(u"\u0643\u0627") << s(u"\u06A9\u0627\u0648\u0647");
    QTest::newRow("Persian kaf typed")
        << "DataCombo6" << s(u"\u06A9\u0627") << s(u"\u06A9\u0627\u0648\u0647");
    // "رضايي" is stored only with Arabic yehs; typed with a Persian one it completes as stored.
    QTest::newRow("Persian yeh typed") << "DataCombo1" << s(u"\u0631\u0636\u0627\u06CC") << RezaeiArabic;
}

// The drop-down is not opened here, so typing alone has to bring in the names to complete from.
void TestFrmCode::completionTakesBothLetterForms()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, completion);
    addSubjects();
    open();
    type(boxName, typed);
    QCompleter* completer = box(boxName)->completer();
    QVERIFY(completer);
    // One stored name begins with these letters, whichever form they take; 0 would mean that the
    // typed form was compared as it stands.
    QCOMPARE(completer->completionCount(), 1);
    QCOMPARE(completer->currentCompletion(), completion);
    QTRY_VERIFY(completer->popup()->isVisible());
    // The box keeps what was typed, and searches it as typed: a partial name finds nobody.
    QCOMPARE(box(boxName)->currentText(), typed);
    QVERIFY(shownCodes().isEmpty());
}

void TestFrmCode::deletion_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("withEnter");
    QTest::addColumn<bool>("hadAnswer");
    QTest::newRow("button") << "3" << false << true;
    QTest::newRow("Enter in the code box") << "3" << true << true;
    QTest::newRow("code with quotes, bound") << QuotedCode << false << true;
    // A missing Answer row is no error: the subject is deleted all the same, with the same success
    // message.
    QTest::newRow("no Answer row: IDE row alone") << "6" << false << false;
}

void TestFrmCode::deletion()
{
    QFETCH(QString, code);
    QFETCH(bool, withEnter);
    QFETCH(bool, hadAnswer);
    addSubjects();
    open();
    type(QStringLiteral("Combo3"), QStringLiteral("B"));
    QCOMPARE(hasRow(QStringLiteral("Answer"), code), hadAnswer);
    const int answers = rowCount(QStringLiteral("Answer"));

    // One answer, for the question. The success message after it needs none, as it closes by
    // itself.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    deleteCode(code, withEnter);

    QCOMPARE(Dialogs::loggedTexts().size(), 2);
    QVERIFY2(Dialogs::loggedTexts()[0].startsWith(ConfirmDeletion + QLatin1Char('\n')),
             qPrintable(Dialogs::loggedTexts()[0]));
    QVERIFY2(Dialogs::loggedTexts()[0].endsWith(QStringLiteral("کد: ") + code),
             qPrintable(Dialogs::loggedTexts()[0]));
    QCOMPARE(Dialogs::log()[0].defaultButton, QMessageBox::No); // Enter never deletes
    QCOMPARE(Dialogs::loggedTexts()[1], Deleted);
    QCOMPARE(Dialogs::log()[1].title, MessageTitle);
    QVERIFY(!hasRow(QStringLiteral("IDE"), code));
    QVERIFY(!hasRow(QStringLiteral("Answer"), code));
    // 8 subjects less 1. In Answer 8 rows become 7, or stay 8 for code 6, which had none there;
    // the row of code 9 is not touched.
    QCOMPARE(rowCount(QStringLiteral("IDE")), 7);
    QCOMPARE(rowCount(QStringLiteral("Answer")), answers - (hadAnswer ? 1 : 0));

    // The list shows every remaining subject; the search box keeps its text.
    QStringList remaining = allCodes();
    remaining.removeOne(code);
    QCOMPARE(shownCodes(), remaining);
    QCOMPARE(box(QStringLiteral("Combo3"))->currentText(), QStringLiteral("B"));
    QVERIFY(codeBox()->text().isEmpty());
    QCOMPARE(m_window->focusWidget(), codeBox());
    QVERIFY(m_window->isVisible());
}

void TestFrmCode::deletionRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << QString() << CodeMissing;
    QTest::newRow("unknown code") << "99" << NoSuchSubject;
    // What counts is a row in IDE. An Answer row alone makes no subject, and it must not be
    // deleted through its code.
    QTest::newRow("Answer row without subject") << "9" << NoSuchSubject;
    // Spaces are dropped before the lookup: a padded unknown code is still unknown.
    QTest::newRow("padded unknown code") << " 99 " << NoSuchSubject;
    QTest::newRow("quotes matching every row if spliced") << "x' OR '1'='1" << NoSuchSubject;
}

void TestFrmCode::deletionRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    addSubjects();
    open();

    deleteCode(code);

    const QList<Dialogs::Shown> log = Dialogs::log();
    // These codes are turned down before the question is asked, so no answer was queued, and a
    // question would show here as a second entry.
    QCOMPARE(log.size(), 1); // no question
    QCOMPARE(log[0].text, message);
    QCOMPARE(log[0].title, MessageTitle);
    QCOMPARE(rowCount(QStringLiteral("IDE")), 8);
    QCOMPARE(rowCount(QStringLiteral("Answer")), 8);
    QVERIFY(hasRow(QStringLiteral("Answer"), QStringLiteral("9")));
    QCOMPARE(shownCodes(), allCodes());
}

void TestFrmCode::declinedDeletionKeepsEverything()
{
    addSubjects();
    open();
    type(QStringLiteral("DataCombo1"), RezaeiPersian);

    Dialogs::setNextAnswer(QMessageBox::No);
    deleteCode(QStringLiteral("3"), true);

    // The question gives the name as stored, with Arabic yehs, although the search above was typed
    // with Persian ones.
    QCOMPARE(Dialogs::loggedTexts(),
             QStringList{deletionQuestion(Maryam + QLatin1Char(' ') + RezaeiArabic, "3")});
    QCOMPARE(Dialogs::log()[0].icon, QMessageBox::Question);
    QVERIFY(hasRow(QStringLiteral("IDE"), QStringLiteral("3")));
    QVERIFY(hasRow(QStringLiteral("Answer"), QStringLiteral("3")));
    // The search in force stays.
    QCOMPARE(shownCodes(), (QStringList{"1", "3"}));
    QCOMPARE(codeBox()->text(), QStringLiteral("3"));
}

void TestFrmCode::failedDeletionKeepsBothRows_data()
{
    // Both tables take a turn. Whichever row is deleted first, one of the two cases lets that
    // deletion through and refuses the other, and then the first has to be undone.
    QTest::addColumn<QString>("refusingTable");
    QTest::newRow("IDE row refused") << "IDE";
    QTest::newRow("Answer row refused") << "Answer";
}

void TestFrmCode::failedDeletionKeepsBothRows()
{
    QUORVIA_SKIP_ON_SERVER("the refusing trigger is written in SQLite's own form");
    QFETCH(QString, refusingTable);
    addSubjects();
    QSqlQuery refuse(Database::connection(DatabaseKind::Main));
    // RAISE(ABORT) makes the DELETE statement itself fail with an error, as when a database
    // refuses the change. The table name is put in double quotes, as SQL writes identifiers.
    QVERIFY(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"%1\" "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(refusingTable)));
    open();
    type(QStringLiteral("Combo3"), QStringLiteral("B"));

    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    deleteCode(QStringLiteral("3"));

    // Neither row goes, and the failure is not reported as a deletion.
    QVERIFY(hasRow(QStringLiteral("IDE"), QStringLiteral("3")));
    QVERIFY(hasRow(QStringLiteral("Answer"), QStringLiteral("3")));
    const QList<Dialogs::Shown> log = Dialogs::log();
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].text.startsWith(ConfirmDeletion));
    QVERIFY(log[1].text != Deleted);
    QCOMPARE(log[1].icon, QMessageBox::Warning);
    // The group search stays in force and the code stays in its box, so that the user can try
    // again.
    QCOMPARE(shownCodes(), (QStringList{"2", "3", "5"}));
    QCOMPARE(codeBox()->text(), QStringLiteral("3"));
}

void TestFrmCode::realQuestionBox_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("No") << QMessageBox::No;
}

// No answer is queued, so a real message box opens and holds deleteCode() up until the callback
// clicks one of its buttons. The timer therefore has to be started first.
void TestFrmCode::realQuestionBox()
{
    QFETCH(QMessageBox::StandardButton, answer);
    addSubjects();
    open();
    QMessageBox::StandardButtons offered;
    bool noIsDefault = false;
    // Runs while the box is open. What it offers is copied out here, because the box is closed by
    // the time the values are compared.
    ModalWidgetTimer timer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        offered = box->standardButtons();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(answer)->click();
    });
    timer.start();
    deleteCode(QStringLiteral("1"));

    QVERIFY(timer.fired());
    QCOMPARE(timer.seenText(), deletionQuestion(AliArabic + QLatin1Char(' ') + RezaeiArabic, "1"));
    QCOMPARE(offered, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(noIsDefault);
    const bool deleted = answer == QMessageBox::Yes;
    QCOMPARE(hasRow(QStringLiteral("IDE"), QStringLiteral("1")), !deleted);
    QCOMPARE(hasRow(QStringLiteral("Answer"), QStringLiteral("1")), !deleted);
    // The success message closed itself.
    QCOMPARE(Dialogs::loggedTexts().contains(Deleted), deleted);
    // The list window is modal itself, so it may be the active one; a question or message still
    // open would be a different widget.
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == m_window);
}

void TestFrmCode::launcherRunsModalWindow_data()
{
    QTest::addColumn<bool>("withEscape");
    QTest::newRow("Esc") << true;
    QTest::newRow("exit button") << false;
}

void TestFrmCode::launcherRunsModalWindow()
{
    QFETCH(bool, withEscape);
    addSubjects();
    QWidget mainWindow;
    mainWindow.show();
    QString shownName;
    QPoint shownAt;
    bool modal = false;
    // runSubjectList() returns when the window has been closed, so name, position and modality are
    // read in the callback, and closing the window comes last. Afterwards no FrmCode may remain
    // under the main window.
    ModalWidgetTimer timer([&](QWidget* w) {
        shownName = w->objectName();
        shownAt = w->pos();
        modal = w->isModal();
        if (withEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Command6")), Qt::LeftButton);
    });
    timer.start();
    runSubjectList(&mainWindow);

    QVERIFY(timer.fired());
    QCOMPARE(shownName, QStringLiteral("FrmCode"));
    QCOMPARE(shownAt, pxPoint(2340, 765));
    QVERIFY(modal);
    QVERIFY(mainWindow.findChildren<FrmCode*>().isEmpty());
    QCOMPARE(rowCount(QStringLiteral("IDE")), 8);
}

// The class is defined in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT parts would have no definition to link.
QTEST_MAIN(TestFrmCode)
#include "tst_frmcode.moc"
