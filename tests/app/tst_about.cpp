#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "WidgetAccess.h"
#include "common/Twips.h"
#include "core/SkinSelection.h"
#include "kit/Contrast.h"
#include "kit/Skin.h"
#include "main/About.h"
#include "main/AboutLauncher.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;

namespace {

const QString caption = QStringLiteral("about");
const QString exitCaption = QStringLiteral("خروج");
const QString firstSlot = QStringLiteral("نام نرم افزار:");
const QString sentence = QStringLiteral("Designed and developed by the Quorvia team");

QColor textColour(QLabel* label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

QList<QLabel*> labels(About& window)
{
    QList<QLabel*> found;
    for (int i = 1; i <= 4; ++i)
        found << find<QLabel>(&window, QStringLiteral("Label%1").arg(i));
    return found;
}

QList<QTimer*> timers(About& window)
{
    return {find<QTimer>(&window, QStringLiteral("Timer1")), find<QTimer>(&window, QStringLiteral("Timer10")),
            find<QTimer>(&window, QStringLiteral("Timer3"))};
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init() { QVERIFY(m_app.start(AppFixture::Databases::None, AppFixture::AutoConfirm::AsShipped)); }
    void cleanup() { m_app.stop(); }

    void opensWithItsControlsInPlace();
    void creditsNameTheProductAndReachTheMaker();
    void scrollingRecyclesOneLabelAtATimeThroughTheCredits();
    void label1CyclesEightColoursAndLabel3Changes();
    void everyColourOfTheNameCanBeRead();
    void tickerAssemblesTheSentenceAndThenRests();
    void animationsRunOnTheirTimers();
    void closes_data();
    void closes();
    void launcherRunsItModallyOverTheMainWindow();
    void labelColoursSurviveTheSkin();

private:
    AppFixture m_app;
};

void TestAbout::opensWithItsControlsInPlace()
{
    About window;
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.isModal());
    QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(window.pos(), pxPoint(2340, 1200));

    const QList<QLabel*> ls = labels(window);
    const int tops[] = {1920, 2640, 3240, 3840};
    const auto credits = About::creditLines();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(ls[i]->y(), px(tops[i]));
        QCOMPARE(ls[i]->text(), credits[i]);
        QCOMPARE(ls[i]->font().pointSizeF(), 15.75);
        QVERIFY(ls[i]->font().bold());
    }

    auto* ticker = find<QLineEdit>(&window, QStringLiteral("Text1"));
    QVERIFY(ticker->isReadOnly());
    QVERIFY(ticker->alignment().testFlag(Qt::AlignHCenter));
    QCOMPARE(ticker->text(), About::tickerStartText());
    QVERIFY(ticker->y() > ls[3]->y());

    auto* exit = find<QPushButton>(&window, QStringLiteral("Command1"));
    QCOMPARE(exit->text(), exitCaption);

    const QList<QTimer*> ts = timers(window);
    const int intervals[] = {700, 55, 1};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ts[i]->interval(), intervals[i]);
        QVERIFY2(ts[i]->isActive(), qPrintable(ts[i]->objectName()));
    }

    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty()) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 40; ++i)
            window.scrollStep();
        window.colourStep();
        for (int i = 0; i < 60; ++i)
            window.tickerStep();
        window.grab().save(QDir(dir).filePath(QStringLiteral("About.png")));
        for (int i = 0; i < 500; ++i)
            window.tickerStep();
        window.grab().save(QDir(dir).filePath(QStringLiteral("About-rested.png")));
    }
}

void TestAbout::creditsNameTheProductAndReachTheMaker()
{
    const auto credits = About::creditLines();
    // Every slot as the clinic reads it (addresses kept left to right by their marks).
    const QStringList expected{
        QStringLiteral(u"نام نرم افزار:"),
        QStringLiteral(u"Quorvia (کوئورویا) نسخه 2.2"),
        QStringLiteral(u"ابزاری برای آزمون و گزارش در کلینیک‌های "
                       u"روان‌شناسی"),
        QStringLiteral(u"کانال اطلاع‌رسانی در تلگرام: \u200E@quorvia\u200E"),
        QStringLiteral(u"پشتیبانی و ارتباط با ما از طریق وب‌سایت"),
        QStringLiteral(u"وب‌سایت: \u200Ehttps://quorvia.ir\u200E"),
        QStringLiteral(u"فروشگاه اینترنتی: \u200Ehttps://quorvia.ir/shop\u200E"),
        QString(),
        QString(),
        QString(),
        QString()};
    QCOMPARE(QStringList(credits.begin(), credits.end()), expected);
    QCOMPARE(credits[0], firstSlot);
    QVERIFY(credits[1].contains(QStringLiteral("Quorvia")));
    QVERIFY(credits[1].contains(QStringLiteral("2.2")));
    QVERIFY(credits[5].contains(QStringLiteral("https://quorvia.ir")));
    for (int slot = 1; slot <= 7; ++slot)
        QVERIFY2(!credits[slot - 1].isEmpty(), qPrintable(QString::number(slot)));
    for (int slot = 8; slot <= 11; ++slot)
        QVERIFY2(credits[slot - 1].isEmpty(), qPrintable(QString::number(slot)));
}

void TestAbout::scrollingRecyclesOneLabelAtATimeThroughTheCredits()
{
    About window;
    const QList<QLabel*> ls = labels(window);
    const auto credits = About::creditLines();
    const int recycleAt = px(1000);
    const int reappearAt = window.height() - px(1500);

    QStringList recycledTexts;
    for (int tick = 0; tick < 1200; ++tick) {
        QList<int> before;
        for (QLabel* l : ls)
            before << l->y();
        window.scrollStep();

        // The first label (in order) at or above the line is the one recycled, and only it.
        int expectedRecycled = -1;
        for (int i = 0; i < 4 && expectedRecycled < 0; ++i)
            if (before[i] <= recycleAt)
                expectedRecycled = i;
        for (int i = 0; i < 4; ++i) {
            if (i == expectedRecycled) {
                QCOMPARE(ls[i]->y(), reappearAt - 1);
                recycledTexts << ls[i]->text();
            } else {
                QCOMPARE(ls[i]->y(), before[i] - 1);
            }
        }
    }

    // Slots 5 … 7, two empty slots, then slot 1 again and round.
    const int order[] = {5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    QVERIFY(recycledTexts.size() >= 12);
    for (int i = 0; i < recycledTexts.size() && i < int(std::size(order)); ++i)
        QCOMPARE(recycledTexts[i], credits[order[i] - 1]);
}

void TestAbout::label1CyclesEightColoursAndLabel3Changes()
{
    About window;
    const QList<QLabel*> ls = labels(window);
    const QColor highlight = QGuiApplication::palette().color(QPalette::HighlightedText);
    const QList<QColor> cycle = {QColor(0, 0, 0),     QColor(0, 128, 0),     QColor(128, 0, 0),
                                 QColor(128, 128, 0), QColor(128, 128, 128), QColor(0, 255, 0),
                                 QColor(255, 0, 0),   QColor(255, 255, 0)};
    QSet<QRgb> label3Colours;
    for (int round = 0; round < 3; ++round) {
        for (const QColor& expected : cycle) {
            window.colourStep();
            QCOMPARE(textColour(ls[0]), expected);
            label3Colours.insert(textColour(ls[2]).rgb());
            QCOMPARE(textColour(ls[1]), highlight);
            QCOMPARE(textColour(ls[3]), highlight);
        }
    }
    // 24 random colours that are all the same would mean it is not random at all.
    QVERIFY(label3Colours.size() > 1);
}

// Whatever colour the program's name takes, what it stands on contrasts with it at 4.5 : 1 or
// more, as rendered.
void TestAbout::everyColourOfTheNameCanBeRead()
{
    About window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* name = labels(window)[0];
    for (int step = 0; step < 8; ++step) {
        window.colourStep();
        const QColor text = textColour(name);
        const QImage shown = window.grab().toImage();
        const QRect at = name->geometry();
        for (double across : {0.2, 0.5, 0.8}) {
            const QColor behind = shown.pixelColor(at.x() + int(at.width() * across), at.y() + 1);
            QVERIFY2(contrastRatio(text, behind) >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                                        .arg(text.name(), behind.name())
                                                                        .arg(contrastRatio(text, behind))));
        }
    }
}

void TestAbout::tickerAssemblesTheSentenceAndThenRests()
{
    About window;
    auto* ticker = find<QLineEdit>(&window, QStringLiteral("Text1"));
    auto* timer = find<QTimer>(&window, QStringLiteral("Timer3"));
    const QString dotted = QString(sentence).replace(QLatin1Char(' '), QLatin1Char('.'));
    QCOMPARE(QString(ticker->text()).remove(QLatin1Char(' ')), dotted);
    QVERIFY(ticker->text().contains(QStringLiteral("  ")));

    QStringList seen{ticker->text()};
    for (int tick = 0; tick < 10000 && timer->isActive(); ++tick) {
        window.tickerStep();
        if (ticker->text() != seen.last())
            seen << ticker->text();
    }
    QVERIFY(!timer->isActive());
    QCOMPARE(seen.last(), sentence);

    // First the blanks go one per tick until the dotted words close up, then one dot per tick.
    const qsizetype closedUp = seen.indexOf(dotted);
    QVERIFY(closedUp > 0);
    for (qsizetype i = 1; i <= closedUp; ++i) {
        QCOMPARE(seen[i].size(), seen[i - 1].size() - 1);
        QCOMPARE(seen[i].count(QLatin1Char(' ')), seen[i - 1].count(QLatin1Char(' ')) - 1);
    }
    QCOMPARE(seen.size() - 1 - closedUp, dotted.count(QLatin1Char('.')));
    for (qsizetype i = closedUp + 1; i < seen.size(); ++i)
        QCOMPARE(seen[i].count(QLatin1Char('.')), seen[i - 1].count(QLatin1Char('.')) - 1);

    // Once complete it stays as it is.
    for (int tick = 0; tick < 20; ++tick)
        window.tickerStep();
    QCOMPARE(ticker->text(), sentence);
}

void TestAbout::animationsRunOnTheirTimers()
{
    About window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QLabel*> ls = labels(window);
    const int startTop = ls[3]->y();
    const QColor startColour = textColour(ls[0]);
    auto* ticker = find<QLineEdit>(&window, QStringLiteral("Text1"));

    QTRY_VERIFY(ls[3]->y() < startTop);
    QTRY_COMPARE(ticker->text(), sentence);
    // The first colour step paints Label1 black, which differs from the starting colour.
    QVERIFY(startColour != QColor(Qt::black));
    QTRY_VERIFY(textColour(ls[0]) != startColour);
}

void TestAbout::closes_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("exit button") << false;
    QTest::newRow("Esc") << true;
}

void TestAbout::closes()
{
    QFETCH(bool, byEscape);
    About window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    if (byEscape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        QTest::mouseClick(find<QPushButton>(&window, QStringLiteral("Command1")), Qt::LeftButton);

    QTRY_VERIFY(!window.isVisible());
    for (QTimer* t : timers(window))
        QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
}

void TestAbout::launcherRunsItModallyOverTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    QPointer<About> seen;
    QPoint seenPos;
    QWidget* seenParent = nullptr;
    test::ModalWidgetTimer answer([&](QWidget* w) {
        seen = qobject_cast<About*>(w);
        if (!seen)
            return;
        seenPos = seen->pos();
        seenParent = seen->parentWidget();
        find<QPushButton>(seen, QStringLiteral("Command1"))->click();
    });
    answer.start();
    runAboutWindow(&mainWindow);

    QVERIFY(answer.fired());
    QCOMPARE(seenParent, &mainWindow);
    QCOMPARE(seenPos, pxPoint(2340, 1200));
    QVERIFY(seen.isNull()); // gone once the launcher returns
}

void TestAbout::labelColoursSurviveTheSkin()
{
    QVERIFY(QDir(m_app.path()).mkpath(QStringLiteral("skin")));
    QVERIFY(QFile::copy(QDir(QStringLiteral(QUORVIA_APP_DIR)).filePath(QStringLiteral("skin/5.skn")),
                        m_app.file(QStringLiteral("skin/5.skn"))));
    QVERIFY(writeSkinName(QStringLiteral("5")));

    About window;
    QCOMPARE(window.styleSheet(), skinStyleSheet(QStringLiteral("5")));
    QVERIFY(!window.styleSheet().isEmpty());
    const QList<QLabel*> ls = labels(window);
    window.colourStep();
    QCOMPARE(textColour(ls[0]), QColor(Qt::black));
    QCOMPARE(textColour(ls[1]), QGuiApplication::palette().color(QPalette::HighlightedText));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
