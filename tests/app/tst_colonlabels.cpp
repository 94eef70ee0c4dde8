#include "AppFixture.h"
#include "core/Database.h"
#include "exchange/Frmp.h"
#include "kit/ColonLabels.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"
#include "testwindow/FrmTest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;

namespace {

// The smallest rectangle holding every pixel that is not the background.
QRect inkBox(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// How far two pictures of ink differ, laid over each other from their top-left corners and
// then shifted sideways by up to two pixels, the best fit counting (letters may sit a pixel
// apart in different runs).
qint64 difference(const QImage& a, const QImage& b)
{
    const QSize size = a.size().expandedTo(b.size());
    const auto grey = [](const QImage& image, int x, int y) {
        return x >= 0 && x < image.width() && y < image.height() ? qGray(image.pixel(x, y))
                                                                 : qGray(image.pixel(0, 0));
    };
    qint64 best = std::numeric_limits<qint64>::max();
    for (int dx = -2; dx <= 2; ++dx) {
        qint64 sum = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                sum += qAbs(grey(a, x, y) - grey(b, x + dx, y));
        best = std::min(best, sum);
    }
    return best;
}

QImage inkOf(QLabel& label)
{
    label.resize(400, 40);
    const QImage image = label.grab().toImage();
    // A blank pixel kept around the ink, so that the corner tells the background.
    return image.copy(inkBox(image).adjusted(-1, -1, 1, 1));
}

} // namespace

class TestColonLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init();
    void cleanup();
    void colonStandsAfterTheWord_data();
    void colonStandsAfterTheWord();
    void everyWindow_data();
    void everyWindow();

private:
    AppFixture m_app;
};

void TestColonLabels::init()
{
    QVERIFY(m_app.start(AppFixture::Databases::Open, AppFixture::AutoConfirm::AsShipped));
}

void TestColonLabels::cleanup()
{
    m_app.stop();
}

void TestColonLabels::colonStandsAfterTheWord_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read"); // how a Persian reader expects to see it, written plainly
    QTest::newRow("clinic name") << ":نام كلينيك "
                                 << "نام كلينيك:";
    QTest::newRow("address") << " :آدرس"
                             << "آدرس:";
    QTest::newRow("item number") << ": شماره سوال  "
                                 << "شماره سوال :";
    QTest::newRow("colon last already reads right") << "كد آزمودني: "
                                                    << "كد آزمودني:";
}

void TestColonLabels::colonStandsAfterTheWord()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    QLabel label(written, &window);
    QLabel expected(read, &window);
    placeColon(&label);
    placeColon(&expected);
    QCOMPARE(label.text(), written); // the text stays as written
    // Drawn as the plainly written reference is, the colon on the left; as written, in a
    // right-to-left line, the colon would stand on the right instead.
    const QImage drawn = inkOf(label);
    const QImage reference = inkOf(expected);
    QLabel unplaced(written, &window);
    const QImage before = inkOf(unplaced);
    if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS"))
        drawn.scaled(drawn.size() * 8)
            .save(qEnvironmentVariable("QUORVIA_SHOTS") + "/colon-" + QTest::currentDataTag() + ".png");
    QVERIFY(qAbs(drawn.width() - reference.width()) <= 2);
    QVERIFY(qAbs(drawn.height() - reference.height()) <= 2);
    if (written.trimmed().startsWith(QLatin1Char(':')))
        QVERIFY2(difference(drawn, reference) * 2 < difference(before, reference),
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(difference(drawn, reference))
                                .arg(difference(before, reference))));
    // It keeps its side of the window: the right, where a right-to-left label starts.
    const QImage whole = label.grab().toImage();
    QVERIFY(inkBox(whole).center().x() > whole.width() / 2);
}

void TestColonLabels::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"Frm1", "FrmTest", "FrmkLID", "FrmCode", "Frmp"})
        QTest::newRow(name) << name;
}

// The main window builds its registration panel and question editor when they first open.
static QWidget* openAllPanels()
{
    auto* w = new Frm1;
    w->show();
    for (const char* button : {"Command1", "Command9", "Cmndedit"})
        w->findChild<QPushButton*>(QLatin1String(button))->click();
    return w;
}

void TestColonLabels::everyWindow()
{
    QFETCH(QString, window);
    const std::map<QString, std::function<QWidget*()>> make{
        {"Frm1", openAllPanels},
        {"FrmTest", [] { return new FrmTest; }},
        {"FrmkLID", [] { return new FrmkLID; }},
        {"FrmCode", [] { return new FrmCode; }},
        {"Frmp", [] { return new Frmp; }},
    };
    std::unique_ptr<QWidget> w(make.at(window)());
    QStringList colonFirst;
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (!label->text().trimmed().startsWith(QLatin1Char(':')))
            continue;
        colonFirst << label->text();
        QVERIFY2(label->alignment() & Qt::AlignAbsolute, qPrintable(label->text()));
        QVERIFY2(isColonPlaced(label), qPrintable(label->text()));
    }
    QVERIFY2(!colonFirst.isEmpty(), "the window has labels written colon first");
    if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS"))
        w->grab().save(qEnvironmentVariable("QUORVIA_SHOTS") + "/colon-window-" + window + ".png");
}

QTEST_MAIN(TestColonLabels)
#include "tst_colonlabels.moc"
