/*
 * Checks how the mark for a second entry of an answer sheet shows in two windows and decides
 * whether the sheet is scored. Around each data row the fixture is started, subjects 31 and 8 are
 * stored anew and the fixture is stopped again, so a test that needs a verified sheet or another
 * option sets it up itself. The tests act through widgets found by object name and then read
 * labels, boxes or the stores to see the result. Input and answers for dialogs have to be queued
 * in Dialogs before the click that asks for them.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "core/AnswerSheetStore.h"
#include "core/ClinicOptionsStore.h"
#include "core/Questionnaire.h"
#include "core/ScoringStore.h"
#include "core/SheetVerificationStore.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "main/SettingsPanel.h"
#include "scoring/FrmkLID.h"
#include "scoring/ScoringTexts.h"
#include "subjects/FrmCode.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::SubjectBuilder;

namespace {

const QString Code = QStringLiteral("31");
const QString Typist = QStringLiteral("typist2");

// Subject 31, item i answered (i mod 6) + 1, beside subject 8 that is never verified.
void storeSubjects()
{
    SubjectBuilder("8").answerAll("3").store();
    SubjectBuilder subject(Code);
    // The values run from 1 to 6: item 4 gets 5, item 5 gets 6 and item 6 gets 1. Item 4 thus
    // differs from both the 1 and the 6 that tests put there later.
    for (int item = 1; item <= ItemCount; ++item)
        subject.answer(item, QString::number(item % 6 + 1));
    subject.store();
}

// Loads subject 31 again on each call, so a test sees what the store holds now. A failed load
// comes back as a default-constructed sheet, with no error passed on.
AnswerSheet stored()
{
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(Code);
    return sheet ? *sheet : AnswerSheet{};
}

// An equal second entry: the sheet becomes verified.
bool verifyAsTyped()
{
    // One loaded sheet serves as both entries, so no item can differ between them.
    const AnswerSheet first = stored();
    return SheetVerificationStore::verify(first, first, {}, Typist).ok();
}

// Item 4 changed afterwards, as the answer sheet stores it.
bool changeItem4()
{
    const AnswerSheet before = stored();
    AnswerSheet after = before;
    // The new value must differ from the stored one, or nothing would change. With the 5 from
    // storeSubjects this writes 1; a stored 1 would become 2.
    after.setResponse(4, *Response::fromValue(before.response(4) == *Response::fromValue(1) ? 2 : 1));
    return AnswerSheetStore::save(before, after).ok();
}

// Saves a default-constructed ClinicOptions with this one field set, so the other options are
// handed over with their defaults. The tests call it before they open their window or panel.
void setRequired(bool required)
{
    ClinicOptions options;
    options.verificationRequired = required;
    QVERIFY(ClinicOptionsStore::save(options).ok());
}

// Takes the score box of the first scale as the sign for the whole sheet: text in it means that
// the window has scored. The box carries the name of the scale's score column as its object name.
bool scored(const FrmkLID& w)
{
    return !find<QLineEdit>(&w, ScaleTable()[0].scoreColumn.toString())->text().isEmpty();
}

} // namespace

class TestVerifiedScoring : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The start has to come first, because the subjects are written to the databases it
        // provides. When it fails, QVERIFY leaves init at once and nothing is stored.
        QVERIFY(m_app.start());
        storeSubjects();
    }
    void cleanup() { m_app.stop(); }

    void markFollowsTheSheet_data();
    void markFollowsTheSheet();
    void requiredVerificationGatesScoring_data();
    void requiredVerificationGatesScoring();
    void offeredSecondEntryVerifiesThenScores();
    void settingsBoxStoresTheOption();

private:
    QString scoringMark(const QString& code);
    QString directoryMark(const QString& code);

    AppFixture m_app;
};

// Queues the code as the next input, clicks the button that asks for it and copies the label's
// text before the window is closed, so no widget is touched after that.
QString TestVerifiedScoring::scoringMark(const QString& code)
{
    auto* w = m_app.show<FrmkLID>();
    Dialogs::setNextInput(code);
    find<QPushButton>(w, QStringLiteral("Command1"))->click();
    const QString text = find<QLabel>(w, QStringLiteral("Verification"))->text();
    w->close();
    return text;
}

// Looks for the row whose first column holds the code and reads the mark shown for it. A code
// without a row gives "no row", so a missing subject can be told from a wrong mark when the
// comparison fails.
QString TestVerifiedScoring::directoryMark(const QString& code)
{
    auto* w = m_app.show<FrmCode>();
    auto* grid = find<QTableView>(w, QStringLiteral("DataGrid1"));
    QAbstractItemModel* model = grid->model();
    QString text = QStringLiteral("no row");
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == code) {
            // The label describes the current row, so it is read only after the row has been made
            // current.
            grid->setCurrentIndex(model->index(row, 1));
            text = find<QLabel>(w, QStringLiteral("Verification"))->text();
        }
    w->close();
    return text;
}

// Both windows say what the store holds: single entry, verified by whom after an equal second
// entry, and single entry again once a response was changed.
void TestVerifiedScoring::markFollowsTheSheet_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("scoring window") << false;
    QTest::newRow("subject directory") << true;
}

void TestVerifiedScoring::markFollowsTheSheet()
{
    QFETCH(bool, directory);
    // Sends the same steps through either window, so both are held to the same marks. Each call
    // shows and closes the window again, after the store was changed.
    const auto mark = [&](const QString& code) {
        return directory ? directoryMark(code) : scoringMark(code);
    };

    QCOMPARE(mark(Code), kit::SheetSingleEntry);
    QVERIFY(verifyAsTyped());
    const QString verified = mark(Code);
    // section(u'(', 0, 0) keeps the text before the first bracket of SheetVerified. The fixed
    // words and the typist's name are checked this way, while the other details may vary.
    QVERIFY2(verified.startsWith(kit::SheetVerified.section(u'(', 0, 0)) && verified.contains(Typist),
             qPrintable(verified));
    // Subject 8 has to stay at single entry while 31 is verified: the mark belongs to one subject,
    // not to the whole store.
    QCOMPARE(mark(QStringLiteral("8")), kit::SheetSingleEntry);
    QVERIFY(changeItem4());
    QCOMPARE(mark(Code), kit::SheetSingleEntry);
    Dialogs::reset();
}

// With verification required, an unverified sheet is refused with the offer of a second entry
// (declined here) and nothing is scored; a verified sheet, or any sheet when verification is
// optional, is scored without a word about it.
void TestVerifiedScoring::requiredVerificationGatesScoring_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("scores");
    QTest::newRow("optional, single entry") << false << false << true;
    QTest::newRow("optional, verified") << false << true << true;
    QTest::newRow("required, verified") << true << true << true;
    QTest::newRow("required, single entry") << true << false << false;
}

void TestVerifiedScoring::requiredVerificationGatesScoring()
{
    QFETCH(bool, required);
    QFETCH(bool, verified);
    QFETCH(bool, scores);
    setRequired(required);
    if (verified)
        QVERIFY(verifyAsTyped());

    auto* w = m_app.show<FrmkLID>();
    Dialogs::setNextInput(Code);
    // The question comes up only when the sheet is refused, so an answer is queued for that row
    // alone.
    if (!scores)
        Dialogs::setNextAnswer(QMessageBox::No);
    find<QPushButton>(w, QStringLiteral("Command1"))->click();

    QCOMPARE(scored(*w), scores);
    // The message has to be logged exactly when nothing is scored, which also proves that the
    // other three rows pass without it.
    QCOMPARE(Dialogs::loggedTexts().contains(scoring::VerificationRequired), !scores);
    QCOMPARE(w->subjectCode().isEmpty(), !scores);
    const StoreResult<ScoringSubject> row = ScoringStore::load(Code);
    // The scoring row must exist in both outcomes, so a refusal shows as an empty first score and
    // not as a missing row. The check also guards the dereferences below.
    QVERIFY(row.ok() && row->row.has_value());
    QCOMPARE(row->row->record.scores[0].isNull() || row->row->record.scores[0].toString().isEmpty(), !scores);
}

// Accepting the offer opens the second entry; the paper says item 4 differs from the first entry
// and the typist keeps the paper's value. The sheet is then verified and scored as stored after
// the choice, not as it was read before.
void TestVerifiedScoring::offeredSecondEntryVerifiesThenScores()
{
    setRequired(true);
    const AnswerSheet first = stored();
    // The paper must differ from the first entry: item 4 is stored as 5, so this gives 6; a stored
    // 6 would give 1.
    const int paper4 = first.response(4) == *Response::fromValue(6) ? 1 : 6;
    // Plays the typist from inside the event loop of the second entry dialog. The lambda captures
    // by reference, so paper4 has to be declared before the timer and live as long.
    ModalWidgetTimer typist([&](QWidget* dialog) {
        for (int item = 1; item <= ItemCount; ++item) {
            const int value = item == 4 ? paper4 : item % 6 + 1;
            // Adding the value to '0' gives its digit key, such as '5' for 5. This works because
            // the values stay within 1 to 6.
            QTest::keyClick(find<QLineEdit>(dialog, QStringLiteral("Txt1_%1").arg(item)), char('0' + value));
        }
        // Item 4 is the one item typed differently, 6 against the stored 5, so it is the only one
        // that needs a choice.
        find<QRadioButton>(dialog, QStringLiteral("Second_4"))->click();
        find<QPushButton>(dialog, QStringLiteral("StoreChoices"))->click();
    });
    // Has to run before the click on Command1, which does not return until the dialog has been
    // closed.
    typist.start();

    auto* w = m_app.show<FrmkLID>();
    Dialogs::setNextInput(Code);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    find<QPushButton>(w, QStringLiteral("Command1"))->click();

    QVERIFY(typist.fired());
    QCOMPARE(stored().response(4), *Response::fromValue(paper4));
    const auto mark = SheetVerificationStore::read(Code);
    // Two things can be absent: ok() says that the read worked, has_value() that there is a mark.
    // Hence the two steps in the next line.
    QVERIFY(mark.ok() && mark->has_value());
    QCOMPARE((*mark)->differing, 1);
    QVERIFY(scored(*w));
    const StoreResult<ScoringSubject> now = ScoringStore::load(Code);
    QVERIFY(now.ok() && now->row.has_value());
    // Compares, scale by scale, the score kept in the row's record with the one that load returns
    // beside it.
    for (const ScaleInfo& scale : ScaleTable())
        QCOMPARE(now->row->record.scores[scale.index].toInt(), now->scores.scores[scale.index]);
    QVERIFY(find<QLabel>(w, QStringLiteral("Verification"))
                ->text()
                .startsWith(kit::SheetVerified.section(u'(', 0, 0)));
}

// The settings panel shows the stored option and a click on its box stores the other state.
void TestVerifiedScoring::settingsBoxStoresTheOption()
{
    for (const bool required : {true, false}) {
        // Stores the opposite state first, so that the click has something to change. In the first
        // round false is stored, the box starts unchecked and the click must store true; the
        // second round goes the other way.
        setRequired(!required);
        auto* panel = m_app.show<SettingsPanel>();
        auto* box = find<QCheckBox>(panel, QStringLiteral("CheckVerification"));
        QCOMPARE(box->isChecked(), !required);
        box->click();
        const StoreResult<ClinicOptions> read = ClinicOptionsStore::read();
        QVERIFY(read.ok());
        QCOMPARE(read->verificationRequired, required);
        QCOMPARE(box->isChecked(), required);
        delete panel;
    }
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestVerifiedScoring)
#include "tst_verifiedscoring.moc"
