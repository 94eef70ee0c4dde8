/*
 * Presses the print button of a score sheet through press(), which stands in for the window that
 * owns the button: it calls ScoreSheetPrint::run and empties the ready flag only when the outcome
 * is Shown. The tests then judge a print by three things: the outcome, the ReportPreview windows
 * that are visible, and the messages Dialogs has logged. Because the flag is carried from one
 * press to the next, the order of presses within a test matters. Previews outlive the call that
 * made them, so cleanup() deletes them between tests.
 */
#include "report/ReportPreview.h"
#include "report/ScoreSheetPrint.h"

#include "kit/Dialogs.h"
#include "kit/Fonts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace quorvia;

namespace {

// Compared character for character with the logged text and with the text of the open box, so
// spelling and the trailing space must match the program's message exactly.
const QString NotReadyText =
    QStringLiteral("ابتدا روي انتخاب ـزمودني کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد ");
const QString MessageTitle = QStringLiteral("پيام");
const QString Detail = QString::fromLatin1(ReportTemplate::DetailBand);

ScoreSheetInput input()
{
    ScoreSheetInput in{QStringLiteral("کلينيک آرامش"), QStringLiteral("تهران"),
                       QStringLiteral("مريم"),         QStringLiteral("احمدي"),
                       QStringLiteral("34"),           QStringLiteral("ديپلم"),
                       QStringLiteral("1402/05/17"),   {}};
    // Gives each scale a different score, so a value printed in the wrong cell shows up. Scale 14
    // gets 5 + 14 = 19, the caption onePrintPerSelection() expects in score14.
    for (int k = 0; k < ScaleCount; ++k)
        in.scores[k] = QString::number(5 + k);
    return in;
}

ClinicData clinic()
{
    return ClinicData{QImage(), false, QStringLiteral("@clinic\r\n"), QStringLiteral("تهران"),
                      QStringLiteral("کلينيک آرامش")};
}

QList<ReportPreview*> previews()
{
    QList<ReportPreview*> found;
    // Previews have no parent window, so they can only be found among the application's top-level
    // widgets; hidden ones are not counted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            found << p;
    return found;
}

// The scoring window's side of the print button: it empties its ready flag once the sheet shows.
ScoreSheetPrint::Outcome press(QWidget* window, QString& readyFlag, int dataRows = 1,
                               ReportTemplate report = ScoreSheetReport::makeTemplate())
{
    const auto outcome = ScoreSheetPrint::run(window, readyFlag, dataRows, input(), clinic(), report);
    // NotReady and Failed leave the flag as it was, which is what allows another try after a
    // failure.
    if (outcome == ScoreSheetPrint::Outcome::Shown)
        readyFlag.clear();
    return outcome;
}

// Flattens the detail band to "name=caption" texts in element order, so one comparison of two
// reports also catches a missing, extra or moved element. The report must have a detail band, as
// the result of band() is used unchecked.
QStringList captions(const ReportTemplate& report)
{
    QStringList texts;
    for (const ReportElement& e : report.band(Detail)->elements)
        texts << e.name + QLatin1Char('=') + e.caption;
    return texts;
}

} // namespace

class TestScoreSheetPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup()
    {
        Dialogs::reset();
        // Previews belong to no window; deleting one may delete other top-level widgets.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            open << w;
        // A widget that was already deleted along with another one has become null in its
        // QPointer, and deleting null does nothing.
        qDeleteAll(open);
    }

    void onePrintPerSelection();
    void notReadyMessageClosesItselfAfterTwoSeconds();
    void failureKeepsTheReadyFlag_data();
    void failureKeepsTheReadyFlag();
};

void TestScoreSheetPrint::onePrintPerSelection()
{
    QWidget window;
    window.show();
    QString ready = QStringLiteral("1"); // a subject was just selected

    QCOMPARE(press(&window, ready), ScoreSheetPrint::Outcome::Shown);
    QCOMPARE(ready, QString());
    QCOMPARE(previews().size(), 1);
    // The preview is not modal: run() has returned while the preview is still open, and no message
    // box is left waiting.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // A copy, kept so that the later print can be compared with it.
    const ReportTemplate first = previews().first()->report();
    QCOMPARE(first.caption(Detail, QStringLiteral("score14")), QStringLiteral("19"));
    QCOMPARE(first.dataRows(), 1);

    // Printing again without a new selection: the message, nothing printed.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    // The first print emptied the flag, so this press must stop at the message; the preview count
    // stays at 1.
    QCOMPARE(press(&window, ready), ScoreSheetPrint::Outcome::NotReady);
    QCOMPARE(previews().size(), 1);
    QCOMPARE(Dialogs::log().size(), 1);
    QCOMPARE(Dialogs::log().first().kind, QStringLiteral("message"));
    QCOMPARE(Dialogs::log().first().title, MessageTitle);
    QCOMPARE(Dialogs::log().first().text, NotReadyText);
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::NoIcon);

    // Selecting the same subject again allows one more print, with the same values.
    ready = QStringLiteral("1");
    QCOMPARE(press(&window, ready), ScoreSheetPrint::Outcome::Shown);
    QCOMPARE(previews().size(), 2);
    QCOMPARE(ready, QString());
    QCOMPARE(captions(previews().last()->report()), captions(first));
}

void TestScoreSheetPrint::notReadyMessageClosesItselfAfterTwoSeconds()
{
    QWidget window;
    window.show();
    QString ready;
    QString openAfterOneAndAHalfSeconds;
    // Fires inside the event loop of the message box, while press() is still waiting. At 1.5
    // seconds the box must still be open; if it is not, the text stays empty and the comparison
    // below fails.
    QTimer::singleShot(1500, &window, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            openAfterOneAndAHalfSeconds = box->text();
    });
    // Nothing answers the box: it has to close by itself.
    QCOMPARE(press(&window, ready), ScoreSheetPrint::Outcome::NotReady);
    QCOMPARE(openAfterOneAndAHalfSeconds, NotReadyText);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(previews().isEmpty());
}

void TestScoreSheetPrint::failureKeepsTheReadyFlag_data()
{
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<QString>("missingElement");
    QTest::newRow("score cell missing from the template") << 1 << "score3";
    QTest::newRow("contact label missing from the template") << 1 << "contact";
    // Here the row count is what makes the print fail; the two rows above pass one data row and
    // name an element to take out.
    QTest::newRow("no Answer row as data source") << 0 << "";
}

void TestScoreSheetPrint::failureKeepsTheReadyFlag()
{
    QFETCH(int, dataRows);
    QFETCH(QString, missingElement);
    // Starts from the real template and takes out one named element, so nothing else differs from
    // a report that prints. Only the first band is searched, so the named elements must be there.
    QList<ReportBand> bands = ScoreSheetReport::makeTemplate().bands();
    bands.first().elements.removeIf([&](const ReportElement& e) { return e.name == missingElement; });
    const ReportTemplate broken(QStringLiteral("x"), bands);

    QWidget window;
    QString ready = QStringLiteral("1");
    QCOMPARE(press(&window, ready, dataRows, broken), ScoreSheetPrint::Outcome::Failed);
    QCOMPARE(ready, QStringLiteral("1"));
    QVERIFY(previews().isEmpty());
    // A failed print is reported by its outcome alone; no dialog is shown.
    QVERIFY(Dialogs::log().isEmpty());
    // The user may try again.
    QCOMPARE(press(&window, ready), ScoreSheetPrint::Outcome::Shown);
}

QTEST_MAIN(TestScoreSheetPrint)
#include "tst_scoresheetprint.moc"
