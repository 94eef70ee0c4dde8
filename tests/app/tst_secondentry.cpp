/*
 * Enters one answer sheet twice and checks how SecondEntry compares the two. storeFirstEntry()
 * puts the first entry in the database and loads it back, then typeSheet() types the second into
 * the dialog's boxes. The tests look at the items reported as differing, at the sheet
 * AnswerSheetStore then holds and at the record SheetVerificationStore keeps. Sheets are written
 * as texts with one digit per item, where 0 stands for a blank.
 */
#include "AppFixture.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "answersheet/AnswerSheetTexts.h"
#include "answersheet/SecondEntry.h"
#include "core/AnswerSheetStore.h"
#include "core/SheetVerificationStore.h"
#include "kit/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::SubjectBuilder;

namespace {

const QString Code = QStringLiteral("7");

// The paper: item i answered (i mod 6) + 1, item 20 left blank.
QString paper()
{
    QString p;
    // The formula gives 1 to 6 only (item 5 gives 6, item 6 gives 1), so 0 is free to mark the
    // blank. Items 40 and 61, used below, come out as 5 and 2.
    for (int item = 1; item <= ItemCount; ++item)
        p += item == 20 ? u'0' : QChar(u'0' + item % 6 + 1);
    return p;
}

// Blanks are never passed to the builder, so those items have no response. Returning the sheet as
// loaded, not as typed, lets the tests compare it directly with a later load. The load result is
// used unchecked, so storing must have worked.
AnswerSheet storeFirstEntry(const QString& typed)
{
    SubjectBuilder subject(Code);
    for (int item = 1; item <= ItemCount; ++item)
        if (typed.at(item - 1) != u'0')
            subject.answer(item, QString(typed.at(item - 1)));
    subject.store();
    return *AnswerSheetStore::load(Code);
}

// Types the sheet into the boxes, one key per box, as a typist does.
void typeSheet(SecondEntry& w, const QString& typed)
{
    // A blank is typed too, as the key 0, so each box receives exactly one key.
    for (int item = 1; item <= ItemCount; ++item)
        QTest::keyClick(find<QLineEdit>(&w, QStringLiteral("Txt1_%1").arg(item)),
                        typed.at(item - 1).toLatin1());
}

} // namespace

class TestSecondEntry : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { m_app.stop(); }

    void opensEmpty();
    void equalEntriesVerify();
    void threeSlipsAreShownAndResolved();

private:
    AppFixture m_app;
};

// The first entry is hidden: every box starts empty.
void TestSecondEntry::opensEmpty()
{
    const AnswerSheet first = storeFirstEntry(paper());
    SecondEntry w(first);
    w.show();
    for (int item = 1; item <= ItemCount; ++item)
        QVERIFY(find<QLineEdit>(&w, QStringLiteral("Txt1_%1").arg(item))->text().isEmpty());
    QVERIFY(!find<QScrollArea>(&w, QStringLiteral("Differences"))->isVisible());
}

void TestSecondEntry::equalEntriesVerify()
{
    const AnswerSheet first = storeFirstEntry(paper());
    SecondEntry w(first);
    w.show();
    typeSheet(w, paper());
    // No button was pressed: with two equal entries, filling the last box is enough to accept the
    // dialog.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(w.differing().isEmpty());
    const auto read = SheetVerificationStore::read(Code);
    // The two checks differ: ok() says the read worked, has_value() that a verification was
    // recorded. Zero differences is a record of its own, not the absence of one.
    QVERIFY(read.ok() && read->has_value());
    QCOMPARE((*read)->differing, 0);
    QCOMPARE(Dialogs::loggedTexts().last(), answersheet::NoDifferences);
}

// Two slips in the first entry and one in the second: exactly those three are listed; until
// each is chosen nothing is stored, then only the chosen values are.
void TestSecondEntry::threeSlipsAreShownAndResolved()
{
    QString firstTyped = paper();
    firstTyped[4] = u'1';  // item 5 (paper: 6)
    firstTyped[39] = u'0'; // item 40 (paper: 5)
    QString secondTyped = paper();
    secondTyped[60] = u'6'; // item 61 (paper: 2)
    const AnswerSheet first = storeFirstEntry(firstTyped);
    SecondEntry w(first);
    w.show();
    typeSheet(w, secondTyped);
    // Item 5 is 1 against 6, item 40 blank against 5 and item 61 is 2 against 6. Item 20, blank in
    // both entries, does not count as a difference.
    QCOMPARE(w.differing(), (QList<int>{5, 40, 61}));
    QVERIFY(find<QScrollArea>(&w, QStringLiteral("Differences"))->isVisible());
    QCOMPARE(find<QRadioButton>(&w, QStringLiteral("First_40"))->text(), QStringLiteral("ورود اول: بي پاسخ"));
    QCOMPARE(find<QRadioButton>(&w, QStringLiteral("Second_40"))->text(), QStringLiteral("ورود دوم: 5"));
    auto* store = find<QPushButton>(&w, QStringLiteral("StoreChoices"));
    find<QRadioButton>(&w, QStringLiteral("Second_5"))->click();
    find<QRadioButton>(&w, QStringLiteral("Second_40"))->click();
    // Two of the three items are chosen and item 61 is still open, so storing stays locked and the
    // stored sheet is still the first entry.
    QVERIFY(!store->isEnabled());
    QCOMPARE(*AnswerSheetStore::load(Code), first);
    find<QRadioButton>(&w, QStringLiteral("First_61"))->click();
    QVERIFY(store->isEnabled());
    store->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Built from the first entry: items 5 and 40 take the second entry's values, while item 61
    // keeps the first entry's 2 because First_61 was chosen.
    AnswerSheet expected = first;
    expected.setResponse(5, *Response::fromValue(6));
    expected.setResponse(40, *Response::fromValue(5));
    QCOMPARE(*AnswerSheetStore::load(Code), expected);
    const auto read = SheetVerificationStore::read(Code);
    QVERIFY(read.ok() && read->has_value());
    // Counts the items that differed, not the two whose stored value changed.
    QCOMPARE((*read)->differing, 3);
}

QTEST_MAIN(TestSecondEntry)
#include "tst_secondentry.moc"
