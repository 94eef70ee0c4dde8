// Boxes check the text that reaches them, not only the keys: what is pasted (keyboard shortcut
// or context menu) or dropped into a digits-only box keeps only what the keyboard would have
// typed, and single-line text boxes hold no control characters.

#include "AppFixture.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "answersheet/Frmpas2.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/TextLengths.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"
#include "testwindow/FrmTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::SubjectBuilder;

namespace {

// Names a text box independently of its window, so the data rows can list boxes from different
// windows. open() turns a value into the widget and needs a case for each one.
enum class Box {
    Age,
    FirstName,
    Code,
    TestItem,
    TestAge,
    TestFirstName,
    Theme,
    QuestionItem,
    Answer,
    ClinicName,
    LastName,
    Education,
    RegistrationDate,
    TestEducation,
    ScoringLastName,
    SheetCode,
    DirectoryCode,
    DirectoryFirstName,
    DirectoryGroup,
    ClinicAddress,
    ClinicEmail,
    ClinicSite,
    ClinicPhone
};
enum class How { Shortcut, ContextMenu, Drop };

void storeSubject(const QString& code)
{
    SubjectBuilder(code).identity(&SubjectRecord::fName, QStringLiteral("مريم")).store();
}

void click(QWidget* w, const char* name)
{
    find<QPushButton>(w, QString::fromLatin1(name))->click();
}

// Puts the text into the box the way a user would, over the box's whole content.
void put(QLineEdit* box, const QString& text, How how)
{
    box->setFocus();
    // With the whole text selected, a paste replaces it, so the expected result is the pasted text
    // alone; a refused paste must leave the selected text in place.
    box->selectAll();
    switch (how) {
    case How::Shortcut:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case How::ContextMenu: {
        QApplication::clipboard()->setText(text);
        const QPoint at = box->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QCoreApplication::sendEvent(box, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failing check returns from put only, so the caller goes on with an unchanged box, but
        // the failure is already recorded.
        QVERIFY(menu);
        QAction* paste = nullptr;
        // The ampersand marks the menu's access key. Only the start is compared, since Qt may add
        // the key shortcut after the name.
        for (QAction* action : menu->actions())
            if (action->text().startsWith("&Paste"))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        break;
    }
    case How::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = box->rect().center();
        // Enter, move and drop follow each other as in a real drag. The drop is sent even if the
        // box turned down the first two, so the box has to check the text in the drop itself.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
        break;
    }
    }
}

} // namespace

// open() builds the window for a box into m_window and put() brings text into the box as a user
// would; the tests that save or load a whole record build their window themselves. A box pointer
// from open() is valid until m_window is reset or open() is called again.
class TestInputBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastedAndDroppedText_data();
    void pastedAndDroppedText();
    void pastedNameIsStoredOnOneLine();
    void longTextRefusedAndTold_data();
    void longTextRefusedAndTold();
    void longestTextsStored();
    void olderLongerTextShownWhole();

private:
    QLineEdit* open(Box box);
    AppFixture m_app;
    std::unique_ptr<QWidget> m_window;
};

void TestInputBoxes::initTestCase()
{
    AppFixture::installFonts();
}

// The looping tests call start() again without stop(), so it has to work on a fixture that is
// already started.
void TestInputBoxes::init()
{
    QVERIFY(m_app.start());
}

void TestInputBoxes::cleanup()
{
    m_window.reset();
    m_app.stop();
}

// Clicks through the window to the page that holds the box, because the tests require a box that
// is enabled and writable. The window belongs to m_window, and opening another box replaces it.
QLineEdit* TestInputBoxes::open(Box box)
{
    switch (box) {
    case Box::Age:
    case Box::FirstName:
    case Box::Code:
    case Box::LastName:
    case Box::Education:
    case Box::RegistrationDate:
    case Box::Theme:
    case Box::QuestionItem:
    case Box::ClinicName:
    case Box::ClinicAddress:
    case Box::ClinicEmail:
    case Box::ClinicSite:
    case Box::ClinicPhone: {
        auto* main = new Frm1;
        m_window.reset(main);
        main->show();
        // These six boxes are reached by Command1. The rest of this group go through Command9
        // first and then through a further button.
        const std::map<Box, const char*> registration{
            {Box::Age, "Text5"},      {Box::Code, "Text11"},     {Box::FirstName, "Text6"},
            {Box::LastName, "Text4"}, {Box::Education, "Text7"}, {Box::RegistrationDate, "Text8"}};
        if (registration.contains(box)) {
            click(main, "Command1");
            return find<QLineEdit>(main, registration.at(box));
        }
        click(main, "Command9");
        if (box == Box::Theme) {
            click(main, "Command68");
            return find<QLineEdit>(main, "Txtthema");
        }
        if (box == Box::QuestionItem) {
            click(main, "Cmndedit");
            return find<QLineEdit>(main, "Text21");
        }
        click(main, "Command67");
        // at() throws for a box missing from this map, so a clinic box added to the case list must
        // be added here too.
        const std::map<Box, const char*> clinic{{Box::ClinicName, "Text2"},
                                                {Box::ClinicAddress, "Text14"},
                                                {Box::ClinicEmail, "Text24"},
                                                {Box::ClinicSite, "Text25"},
                                                {Box::ClinicPhone, "Text28"}};
        return find<QLineEdit>(main, clinic.at(box));
    }
    case Box::TestItem:
    case Box::TestAge:
    case Box::TestFirstName:
    case Box::TestEducation: {
        storeSubject("12");
        auto* test = new FrmTest;
        m_window.reset(test);
        // QVERIFY contains a plain return and cannot be used in a function that returns a pointer;
        // qFatal ends the whole run instead.
        if (!test->loadSubject("12"))
            qFatal("subject not loaded");
        test->show();
        click(test, "Command1");
        return find<QLineEdit>(test, box == Box::TestItem        ? "Text6"
                                     : box == Box::TestAge       ? "txtSen"
                                     : box == Box::TestEducation ? "txtTahsil"
                                                                 : "txtFName");
    }
    case Box::ScoringLastName: {
        SubjectBuilder(QStringLiteral("12")).answers(QStringList(75, QStringLiteral("3"))).store();
        auto* scoring = new FrmkLID;
        m_window.reset(scoring);
        scoring->show();
        // The click asks for the code and takes the queued answer during the call, so the input
        // has to be set first. The code is that of the subject stored above, with 75 answers of 3.
        Dialogs::setNextInput(QStringLiteral("12"));
        click(scoring, "Command1");
        return find<QLineEdit>(scoring, "LName");
    }
    case Box::SheetCode: {
        auto* sheet = new Frmpas2;
        m_window.reset(sheet);
        sheet->show();
        return find<QLineEdit>(sheet, "Text4");
    }
    case Box::DirectoryCode:
    case Box::DirectoryFirstName:
    case Box::DirectoryGroup: {
        auto* directory = new FrmCode;
        m_window.reset(directory);
        directory->show();
        if (box == Box::DirectoryCode)
            return find<QLineEdit>(directory, "Text5");
        // The text box here is the line edit inside a combo box. lineEdit() gives null if the
        // combo box is not editable.
        return find<QComboBox>(directory, box == Box::DirectoryGroup ? "Combo3" : "DataCombo6")->lineEdit();
    }
    case Box::Answer: {
        storeSubject("12");
        auto* sheet = new Frmpas2;
        m_window.reset(sheet);
        sheet->show();
        find<QLineEdit>(sheet, "Text4")->setText("12");
        click(sheet, "Command3");
        return find<QLineEdit>(sheet, "Txt1_1");
    }
    }
    return nullptr;
}

void TestInputBoxes::pastedAndDroppedText_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept"); // "<as before>": the box keeps what it held

    const QString before = QStringLiteral("<as before>");
    const std::pair<const char*, Box> digitBoxes[] = {
        {"registration age", Box::Age}, {"test item number", Box::TestItem},  {"test age", Box::TestAge},
        {"theme number", Box::Theme},   {"question item", Box::QuestionItem},
    };
    // Characters that are not digits are left out one by one instead of refusing the whole text:
    // -9 leaves 9, and a tab, a right-to-left mark and a line feed around 1 and 2 leave 12.
    // Persian digits are turned into 0 to 9. When no digit is left, as with ab, the box keeps its
    // old content and is not emptied.
    for (const auto& [name, box] : digitBoxes) {
        QTest::addRow("%s, letters", name) << box << "ab" << before;
        QTest::addRow("%s, minus nine", name) << box << "-9"
                                              << "9";
        QTest::addRow("%s, persian digits", name) << box << QStringLiteral(u"\u06F1\u06F2") << "12";
        QTest::addRow("%s, digits among junk", name) << box << QStringLiteral(u"1\t\u200F2\n") << "12";
    }
    QTest::newRow("answer box, letters") << Box::Answer << "ab" << before;
    // A 7 is a digit, yet the answer box does not take it and keeps the old answer, while the
    // Arabic-Indic 5 is accepted and shown as 5.
    QTest::newRow("answer box, a seven") << Box::Answer << "7" << before;
    QTest::newRow("answer box, arabic-indic five") << Box::Answer << QStringLiteral(u"\u0665") << "5";

    const std::pair<const char*, Box> textBoxes[] = {
        {"registration first name", Box::FirstName},
        {"registration code", Box::Code},
        {"test first name", Box::TestFirstName},
        {"clinic name", Box::ClinicName},
    };
    for (const auto& [name, box] : textBoxes) {
        // Neighbouring control characters become one space: CR and LF between the names give one,
        // and so do the two tabs in the next row. The bell at the end also becomes a space, which
        // is not trimmed, so that result is a, space, b, space.
        QTest::addRow("%s, line break", name)
            << box << QStringLiteral("علي\r\nرضا") << QStringLiteral("علي رضا");
        QTest::addRow("%s, tabs and bell", name) << box << QStringLiteral("a\t\tb\x07") << "a b ";
        QTest::addRow("%s, plain", name) << box << QStringLiteral("مريم") << QStringLiteral("مريم");
    }
}

void TestInputBoxes::pastedAndDroppedText()
{
    QFETCH(Box, box);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    // Each way gets a new window and a restarted fixture, since open() may store subject 12 again.
    for (How how : {How::Shortcut, How::ContextMenu, How::Drop}) {
        if (box == Box::Answer && how != How::Shortcut)
            continue; // the answer boxes have neither a context menu nor drops
        QLineEdit* line = open(box);
        // A disabled or read-only box would refuse everything and so pass the rows that expect the
        // old content.
        QVERIFY(line->isEnabled() && !line->isReadOnly());
        if (how == How::Drop)
            line->clear(); // a drop inserts where it falls; an item box refills itself
        const QString held = line->text();
        put(line, text, how);
        const bool unchanged = kept == QStringLiteral("<as before>");
        const QString expected = unchanged ? held : kept;
        // Where the drop lands among the held digits is not fixed: 12 dropped on 1 could show 112
        // or 121. The pattern takes ASCII digits only, so a Persian digit left unconverted fails.
        if (how == How::Drop && !held.isEmpty() && !unchanged) {
            // Dropped beside what the box holds: only digits in it, whatever it then shows.
            QVERIFY2(QRegularExpression("^[0-9]+$").match(line->text()).hasMatch(), qPrintable(line->text()));
        } else {
            QVERIFY2(line->text() == expected, qPrintable(QStringLiteral("way %1: \"%2\" instead of \"%3\"")
                                                              .arg(int(how))
                                                              .arg(line->text(), expected)));
        }
        m_window.reset();
        QVERIFY(m_app.start());
    }
}

// What reaches the table is what the box holds: a name pasted with a line break is stored on
// one line, and the pasted age is digits only.
void TestInputBoxes::pastedNameIsStoredOnOneLine()
{
    Frm1 w;
    click(&w, "Command1");
    find<QLineEdit>(&w, "Text11")->setText("5");
    // The line feed becomes a space and is stored as such, which is why the name read back below
    // ends with one. In the age, 3a4 loses its letter and becomes 34.
    put(find<QLineEdit>(&w, "Text6"), QStringLiteral("مريم\n"), How::Shortcut);
    find<QLineEdit>(&w, "Text4")->setText(QStringLiteral("احمدي"));
    put(find<QLineEdit>(&w, "Text5"), QStringLiteral("3a4"), How::ContextMenu);
    find<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
    find<QLineEdit>(&w, "Text7")->setText(QStringLiteral("ليسانس"));
    click(&w, "Command8");

    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "5"));
    QCOMPARE(ide.text("FName"), QStringLiteral("مريم "));
    QCOMPARE(ide.text("Sen"), QStringLiteral("34"));
}

// Each text box takes as much as its use needs. A paste, drop or key that would make the text
// longer is refused: the box keeps what it held and the user is told how much it takes.
void TestInputBoxes::longTextRefusedAndTold_data()
{
    // The limits come from TextLength, so a changed constant changes the expectation as well; the
    // test shows that each box follows its constant.
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("limit");
    const std::tuple<const char*, Box, int> boxes[] = {
        {"registration code", Box::Code, TextLength::Code},
        {"registration first name", Box::FirstName, TextLength::Name},
        {"registration last name", Box::LastName, TextLength::Name},
        {"registration education", Box::Education, TextLength::Education},
        {"registration date", Box::RegistrationDate, TextLength::Date},
        {"test window first name", Box::TestFirstName, TextLength::Name},
        {"test window education", Box::TestEducation, TextLength::Education},
        {"scoring window last name", Box::ScoringLastName, TextLength::Name},
        {"answer sheet code", Box::SheetCode, TextLength::Code},
        {"directory code", Box::DirectoryCode, TextLength::Code},
        {"directory first name", Box::DirectoryFirstName, TextLength::Name},
        {"directory group", Box::DirectoryGroup, TextLength::Group},
        {"clinic name", Box::ClinicName, TextLength::ClinicName},
        {"clinic address", Box::ClinicAddress, TextLength::Address},
        {"clinic e-mail", Box::ClinicEmail, TextLength::Email},
        {"clinic site", Box::ClinicSite, TextLength::Site},
        {"clinic phone", Box::ClinicPhone, TextLength::Phone},
    };
    for (const auto& [name, box, limit] : boxes)
        QTest::addRow("%s", name) << box << limit;
}

void TestInputBoxes::longTextRefusedAndTold()
{
    QFETCH(Box, box);
    QFETCH(int, limit);
    QVERIFY(limit > 0 && limit < 32767);
    const QString held = QStringLiteral("B");
    const QString told = QString::number(limit);
    for (How how : {How::Shortcut, How::ContextMenu, How::Drop}) {
        // One character above the limit is the smallest text to refuse. 40000 also exceeds the
        // QLineEdit default of 32767, where the widget would by itself cut the text short instead
        // of leaving the old content.
        for (const qsizetype length : {qsizetype(limit) + 1, qsizetype(40000)}) {
            QLineEdit* line = open(box);
            QVERIFY(line->isEnabled() && !line->isReadOnly());
            line->setText(held);
            const int shown = Dialogs::log().size();
            put(line, QString(length, u'\u0628'), how);
            QVERIFY2(line->text() == held, qPrintable(QStringLiteral("way %1, %2 characters: %3 kept")
                                                          .arg(int(how))
                                                          .arg(length)
                                                          .arg(line->text().size())));
            // The message may come after put() has returned, so the check lets the event loop run
            // and tries again until the log has grown or the time is up.
            QTRY_VERIFY(Dialogs::log().size() > shown);
            QVERIFY2(Dialogs::log().last().text.contains(told), qPrintable(Dialogs::log().last().text));
            m_window.reset();
            QVERIFY(m_app.start());
        }
    }
    // The whole length is taken, without a word.
    QLineEdit* line = open(box);
    const QString longest = box == Box::DirectoryGroup ? QStringLiteral("C") : QString(limit, u'\u0628');
    const int shown = Dialogs::log().size();
    put(line, longest, How::Shortcut);
    QCOMPARE(line->text(), longest);
    // Without this wait, a message that comes late would be missed and the count would match too
    // early.
    QTest::qWait(20);
    QCOMPARE(Dialogs::log().size(), shown);
}

// The longest texts the boxes take are stored whole, on either store.
void TestInputBoxes::longestTextsStored()
{
    // Different letters in the two names show a mix-up of the columns. Both letters take two bytes
    // in UTF-8, so a store that counted bytes instead of characters would cut them.
    const QString first = QString(TextLength::Name, u'\u0628');
    const QString last = QString(TextLength::Name, u'\u067E');
    const QString education = QString(TextLength::Education, u'x');
    {
        Frm1 w;
        click(&w, "Command1");
        put(find<QLineEdit>(&w, "Text11"), QStringLiteral("5"), How::Shortcut);
        put(find<QLineEdit>(&w, "Text6"), first, How::Shortcut);
        put(find<QLineEdit>(&w, "Text4"), last, How::ContextMenu);
        put(find<QLineEdit>(&w, "Text7"), education, How::Shortcut);
        find<QLineEdit>(&w, "Text5")->setText(QStringLiteral("34"));
        find<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
        find<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
        find<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
        click(&w, "Command8");
    }
    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "5"));
    QCOMPARE(ide.text("FName"), first);
    QCOMPARE(ide.text("LName"), last);
    QCOMPARE(ide.text("Tahsil"), education);

    const QString address = QString(TextLength::Address, u'\u0628');
    // The ending @x.co.ir has 8 characters, so the letters before it fill the address up to
    // exactly TextLength::Email.
    const QString email = QStringLiteral("a").repeated(TextLength::Email - 8) + QStringLiteral("@x.co.ir");
    {
        Frm1 w;
        click(&w, "Command9");
        click(&w, "Command67");
        put(find<QLineEdit>(&w, "Text14"), address, How::Shortcut);
        put(find<QLineEdit>(&w, "Text24"), email, How::Shortcut);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        click(&w, "Command64");
    }
    RecordView theme(DatabaseKind::Settings, "Theme");
    // Theme holds a single row, which saving changes instead of adding another, so it can be read
    // without selectBy.
    QVERIFY(theme.count() == 1);
    QCOMPARE(theme.text("Adress"), address);
    QCOMPARE(theme.text("T1"), email);
}

// A value stored before, longer than its box now takes, is shown and kept whole; it may be
// shortened, never lengthened.
void TestInputBoxes::olderLongerTextShownWhole()
{
    // Stored directly with 10 characters too many, which the box itself would refuse.
    const QString stored = QString(TextLength::Name + 10, u'\u0628');
    SubjectBuilder(QStringLiteral("12")).identity(&SubjectRecord::fName, stored).store();
    FrmTest test;
    QVERIFY(test.loadSubject(QStringLiteral("12")));
    test.show();
    click(&test, "Command1");
    auto* box = find<QLineEdit>(&test, "txtFName");
    QCOMPARE(box->text(), stored);
    box->setFocus();
    // Puts the cursor at the end with nothing selected; with the text selected, Backspace would
    // delete all of it.
    box->end(false);
    // Name + 10 characters become Name + 9, still over the limit but shorter, so the change is
    // accepted.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), stored.chopped(1));
    const int shown = Dialogs::log().size();
    // The x would bring the text back to Name + 10, the length it was loaded with, and is still
    // refused.
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(box->text(), stored.chopped(1));
    QTRY_VERIFY(Dialogs::log().size() > shown);
}

QTEST_MAIN(TestInputBoxes)
#include "tst_inputboxes.moc"
