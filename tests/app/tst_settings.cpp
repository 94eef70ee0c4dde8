/*
 * Works the settings panels of the main window the way a user would, by finding widgets by object
 * name and clicking or typing, and then checks the screen, the database and the files on disk.
 * Every test starts from init(), which starts the shared fixture, and ends in cleanup(), which
 * stops it. File dialogs and messages are scripted through Dialogs: the file name and the answer
 * are set before the click that needs them, and the log is read afterwards. Many tests build a
 * second Frm1 to see what a later start reads back from storage.
 */
#include "AppFixture.h"
#include "WidgetAccess.h"
#include "core/ClinicLogo.h"
#include "core/Database.h"
#include "core/QuestionTextFile.h"
#include "core/QuestionTextStore.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "core/SkinSelection.h"
#include "kit/Dialogs.h"
#include "kit/Skin.h"
#include "main/Frm1.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::typeChars;

namespace {

// QPushButton::click() emits the signal without a mouse event, so it also works in tests that
// never show the window. It does nothing on a disabled button.
void click(QWidget* root, const QString& name)
{
    find<QPushButton>(root, name)->click();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Where the
// difference matters, the tests look for the leading "BM" or ask QFile::exists().
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because QVERIFY and QCOMPARE leave the function with a plain return when they fail.
// The QFile closes as the function ends, so the bytes are on disk before the window is asked to
// read them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows of the test with the same name, and init() and cleanup() run around each row,
// not once for the whole table.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init();
    void cleanup();

    void themeNumberIsClamped_data();
    void themeNumberIsClamped();
    void chosenThemeIsAppliedAndStored();
    void clinicDetailsSaveAndCancel();
    void logoChoice();
    void logoThatIsNoPicture();
    void logoFlagIsStoredAtOnce();
    void logoTransparencyOnWhite();
    void logoLargePictureScaled_data();
    void logoLargePictureScaled();
    void logoDamagedPictureRefused_data();
    void logoDamagedPictureRefused();
    void questionEditor();
    void questionTextsImported();
    void questionTextsRefused_data();
    void questionTextsRefused();
    void questionTextsExported();
    void unsavedQuestionText_data();
    void unsavedQuestionText();

private:
    // One object serves the whole class, so a path from file() is for use between init() and
    // cleanup() of the same row.
    AppFixture m_app;
};

void TestSettings::init()
{
    // A failed check in init() makes QtTest skip the test it prepares.
    QVERIFY(m_app.start());
    // The real skins, so that a chosen one can be seen applied.
    QDir().mkpath(m_app.file("skin"));
    // 1 and 48 are the two ends of the allowed range, and 12 is the skin whose style sheet is
    // compared. QFile::copy() does not overwrite, so these names must not exist yet in the
    // fixture's skin folder.
    for (int n : {1, 12, 47, 48})
        QVERIFY(QFile::copy(QStringLiteral(QUORVIA_APP_DIR "/skin/%1.skn").arg(n),
                            m_app.file(QStringLiteral("skin/%1.skn").arg(n))));
}

void TestSettings::cleanup()
{
    // Runs even when a test returned early at a failed check. The windows are locals of the test,
    // so they are destroyed before the fixture stops.
    m_app.stop();
}

// Each row gives the number stored before the window opens, what the user does, and the number
// expected afterwards. The range is 1 to 48, and a value outside it goes to the nearer end.
void TestSettings::themeNumberIsClamped_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action"); // "type:<text>", "next" or "back"
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 gives 1") << "5"
                               << "type:0"
                               << "1";
    QTest::newRow("75 gives 48") << "5"
                                 << "type:75"
                                 << "48";
    QTest::newRow("next at 48 stays") << "48"
                                      << "next"
                                      << "48";
    QTest::newRow("back at 1 stays") << "1"
                                     << "back"
                                     << "1";
    QTest::newRow("next") << "11"
                          << "next"
                          << "12";
    // The box rewrites its own text: "07" must turn into "7", and the stored name must have no
    // leading zero either.
    QTest::newRow("leading zero") << "5"
                                  << "type:07"
                                  << "7";
}

void TestSettings::themeNumberIsClamped()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    // The name has to be written before the window is built, as the number box is expected to show
    // it when the panel opens.
    QVERIFY(writeSkinName(start));
    Frm1 w;
    click(&w, "Command9");
    click(&w, "Command68");
    auto* number = find<QLineEdit>(&w, "Txtthema");
    QCOMPARE(number->text(), start);
    // mid(5) drops the five characters of "type:", so "type:75" puts "75" into the box.
    if (action.startsWith("type:"))
        number->setText(action.mid(5));
    else
        click(&w, action == "next" ? "Comdtnext" : "Comdtback");
    // The corrected number must agree in three places: the box, the stored name and the skin the
    // window says it uses.
    QCOMPARE(number->text(), shown);
    QCOMPARE(readSkinName(), shown);
    QCOMPARE(w.currentSkinName(), shown);
}

void TestSettings::chosenThemeIsAppliedAndStored()
{
    Frm1 w;
    w.show();
    click(&w, "Command9");
    click(&w, "Command68");
    QVERIFY(find<QWidget>(&w, "Frame6")->isVisible());
    // Changing the text is enough: the skin is applied and stored with no button to confirm it.
    find<QLineEdit>(&w, "Txtthema")->setText("12");
    QCOMPARE(readAll(m_app.file("skin/skin.txt")), QByteArray("12\r\n"));
    QCOMPARE(w.styleSheet(), skinStyleSheet("12"));
    // Without this, two empty style sheets would also compare equal above.
    QVERIFY(!w.styleSheet().isEmpty());

    // A letter is refused with the number message.
    auto* number = find<QLineEdit>(&w, "Txtthema");
    // The letter is sent as a key press to the focused box, as typing would do, and the 12 already
    // there must survive it.
    number->setFocus();
    QTest::keyClick(number, Qt::Key_X);
    QCOMPARE(number->text(), QStringLiteral("12"));
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"شما بايد عدد وارد كنيد"});

    click(&w, "Command46"); // hides the theme panel; the settings panel stays
    QVERIFY(!find<QWidget>(&w, "Frame6")->isVisible());
    QVERIFY(find<QWidget>(&w, "Frame8")->isVisible());

    // The next window takes the chosen skin when it is created.
    Frm1 next;
    // Nothing is clicked in this window: the number and the style sheet must already be in place
    // after construction.
    QCOMPARE(next.currentSkinName(), QStringLiteral("12"));
    QCOMPARE(next.styleSheet(), skinStyleSheet("12"));
}

void TestSettings::clinicDetailsSaveAndCancel()
{
    Frm1 w;
    w.show();
    click(&w, "Command9");
    click(&w, "Command67");
    QVERIFY(find<QWidget>(&w, "Frame9")->isVisible());
    find<QLineEdit>(&w, "Text2")->setText("کلينيک نور");
    QCOMPARE(find<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("کلينيک نور")); // heading follows
    find<QLineEdit>(&w, "Text14")->setText("اصفهان");
    find<QLineEdit>(&w, "Text26")->setText("@noor");
    find<QLineEdit>(&w, "Text28")->setText("031-555");
    // Left to right keeps the @ at the front of "@noor" when it is shown.
    QCOMPARE(find<QLineEdit>(&w, "Text26")->layoutDirection(), Qt::LeftToRight);
    click(&w, "Command64");
    QVERIFY(!find<QWidget>(&w, "Frame9")->isVisible());
    QVERIFY(Dialogs::log().isEmpty());
    // The two filled boxes give two lines, and each ends in CR LF, the last one too.
    QCOMPARE(w.clinicData().contactText, QStringLiteral("@noor\r\n031-555\r\n"));
    QCOMPARE(w.clinicData().address, QStringLiteral("اصفهان"));
    RecordView theme(DatabaseKind::Settings, "Theme");
    QCOMPARE(theme.text("Name"), QStringLiteral("کلينيک نور"));
    QCOMPARE(theme.text("T3"), QStringLiteral("@noor"));
    QVERIFY(theme.text("T1").isEmpty());

    // Cancel stores nothing; reopening shows the stored name again.
    click(&w, "Command67");
    find<QLineEdit>(&w, "Text2")->setText("نام ديگر");
    click(&w, "Command7");
    // The heading followed the typing and still shows the cancelled name. It is the stored record
    // that must keep the old one.
    QCOMPARE(find<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("نام ديگر"));
    // The view was filled before Cancel, so it is read again to compare what the database holds
    // now.
    theme.reread();
    QCOMPARE(theme.text("Name"), QStringLiteral("کلينيک نور"));
    click(&w, "Command67");
    QCOMPARE(find<QLineEdit>(&w, "Text2")->text(), QStringLiteral("کلينيک نور"));
}

// Goes through three choices in one window: cancelled with nothing chosen before, a real picture,
// and cancelled after that picture. The last case depends on the window remembering the second, so
// the order matters.
void TestSettings::logoChoice()
{
    Frm1 w;
    // Cancelled before any choice: nothing stored, no message.
    Dialogs::setNextFileName(QString());
    click(&w, "Command9");
    click(&w, "Command65");
    QVERIFY(!QFile::exists(clinicLogoPath()));
    QCOMPARE(Dialogs::log().size(), 1); // the file dialog only

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString source = m_app.file("clinic.jpg");
    QVERIFY(picture.save(source, "JPEG"));
    Dialogs::setNextFileName(source);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command65");
    // The space at the start belongs to the message and is compared with it.
    QCOMPARE(Dialogs::log().last().text, QStringLiteral(" لوگو ذخيره شد"));
    QCOMPARE(Dialogs::log().last().title, QStringLiteral("توجه"));
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Information);
    QVERIFY(readAll(clinicLogoPath()).startsWith("BM")); // a Windows bitmap under the name ".jpg"
    QCOMPARE(w.clinicData().logo.size(), QSize(30, 20));
    QVERIFY(!find<QLabel>(&w, "Picture2")->pixmap().isNull());

    // Cancelled after an earlier choice: that picture is stored again.
    QFile::remove(clinicLogoPath());
    Dialogs::setNextFileName(QString());
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command65");
    QVERIFY(QFile::exists(clinicLogoPath()));
    QCOMPARE(Dialogs::log().last().text, QStringLiteral(" لوگو ذخيره شد"));

    // The next start reads the logo back by content.
    Frm1 next;
    QCOMPARE(next.clinicData().logo.size(), QSize(30, 20));
}

void TestSettings::logoThatIsNoPicture()
{
    // An earlier logo is needed here, because the test is about what happens to it when the chosen
    // file is plain text.
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::green);
    // The format is named because save() would otherwise choose it from the file name, and the
    // logo's name ends in ".jpg".
    QVERIFY(old.save(clinicLogoPath(), "BMP"));
    const QByteArray before = readAll(clinicLogoPath());
    Frm1 w;
    QVERIFY(!w.clinicData().logo.isNull());
    const QString text = m_app.file("notes.txt");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    Dialogs::setNextFileName(text);
    click(&w, "Command9");
    click(&w, "Command65");
    QVERIFY(w.clinicData().logo.isNull()); // the box empties: no logo printed until the next start
    QVERIFY(find<QLabel>(&w, "Picture2")->pixmap().isNull());
    QCOMPARE(readAll(clinicLogoPath()), before); // the file is left as it was
    // The one entry is the file dialog. Plain text empties the box without a message, whereas a
    // damaged picture brings a warning and keeps the earlier logo.
    QCOMPARE(Dialogs::log().size(), 1);
}

namespace {

const QString FixtureDir = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/");

// Chooses the file as the logo in a running main window; the message is answered.
void chooseLogo(Frm1& w, const QString& file)
{
    // The file name and the answer are both set before the clicks, since the dialog and the
    // message come up while the second click is still being handled.
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command9");
    click(&w, "Command65");
}

} // namespace

void TestSettings::logoTransparencyOnWhite()
{
    const QString source = FixtureDir + "logo-transparent.png";
    // These two checks are about the fixture: if its corner were not fully transparent, the white
    // corners below would prove nothing.
    QVERIFY(QImage(source).hasAlphaChannel());
    QCOMPARE(QImage(source).pixelColor(1, 1).alpha(), 0);
    {
        // The block destroys the first window, so that the logo checked below comes from the
        // stored file through a new window.
        Frm1 w;
        w.show();
        chooseLogo(w, source);
        QCOMPARE(Dialogs::log().last().text, QStringLiteral(" لوگو ذخيره شد"));
        if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS"))
            w.grab().save(qEnvironmentVariable("QUORVIA_SHOTS") + "/settings-transparent-logo.png");
    }
    // Still a Windows bitmap under the same name; read back at the next start, the see-through
    // corners are white, not black, and the disc keeps its colour.
    QVERIFY(readAll(clinicLogoPath()).startsWith("BM"));
    Frm1 next;
    const QImage logo = next.clinicData().logo;
    // In a picture of 48 by 32, (1, 1) and (46, 30) lie in opposite corners and (24, 16) is the
    // centre of the disc.
    QCOMPARE(logo.size(), QSize(48, 32));
    QCOMPARE(logo.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(logo.pixelColor(46, 30), QColor(Qt::white));
    QCOMPARE(logo.pixelColor(24, 16), QColor(200, 0, 0));
}

// The longer side may be 1200 pixels at most and the proportions are kept. 2400 x 1600 is halved
// to 1200 x 800, and 1000 x 2500 is multiplied by 0.48 to give 480 x 1200.
void TestSettings::logoLargePictureScaled_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("stored");

    QTest::newRow("landscape PNG") << QSize(2400, 1600) << QByteArray("PNG") << QSize(1200, 800);
    QTest::newRow("portrait JPEG") << QSize(1000, 2500) << QByteArray("JPEG") << QSize(480, 1200);
    // 300 * 1200 / 1201 is about 299.75, which must round to 300 and not be cut to 299.
    QTest::newRow("one pixel too wide") << QSize(1201, 300) << QByteArray("PNG") << QSize(1200, 300);
    // The scale is 0.4 here, so the single row would round to a height of 0 and leave no picture.
    // The height must stay at 1.
    QTest::newRow("a thin strip keeps a row") << QSize(3000, 1) << QByteArray("PNG") << QSize(1200, 1);
    QTest::newRow("exactly the limit") << QSize(1200, 1200) << QByteArray("PNG") << QSize(1200, 1200);
}

void TestSettings::logoLargePictureScaled()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(QSize, stored);
    // A fine checkerboard: smooth scaling averages it to grey, a nearest-pixel one keeps it
    // black and white.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 keeps each pixel in 32 bits, so a scan line can be written as an array of
        // QRgb.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    const QString source = m_app.file("photo." + QString::fromLatin1(format).toLower());
    // Quality 100 keeps JPEG compression from blurring the fine pattern more than it must.
    QVERIFY(picture.save(source, format.constData(), 100));
    {
        Frm1 w;
        chooseLogo(w, source);
        QCOMPARE(w.clinicData().logo.size(), stored);
    }
    QVERIFY(readAll(clinicLogoPath()).startsWith("BM"));
    // The limit fits a bitmap of 24 bits a pixel: three bytes each, up to four more per row for
    // padding, and 1024 for the headers. For 1200 x 800 that is 3604 * 800 + 1024 = 2884224 bytes,
    // while 32 bits a pixel would take 3840000 and fail.
    QVERIFY(QFileInfo(clinicLogoPath()).size() <= qint64(stored.width() * 3 + 4) * stored.height() + 1024);
    Frm1 next;
    const QImage logo = next.clinicData().logo;
    QCOMPARE(logo.size(), stored);
    // Grey is expected only where the width shrinks to half or less, because there each new pixel
    // covers several checks. That holds for 2400, 1000 and 3000 pixels, but not for 1201 or 1200.
    if (size.width() >= 2 * stored.width()) {
        const QColor middle = logo.pixelColor(stored.width() / 2, stored.height() / 2);
        QVERIFY2(middle.red() > 60 && middle.red() < 195, qPrintable(middle.name()));
    }
}

// A name that begins with "cut:" is no file: the test makes a picture in the format after the
// colon and keeps half of its bytes.
void TestSettings::logoDamagedPictureRefused_data()
{
    QTest::addColumn<QString>("damaged"); // a file name under the fixtures, or a generated kind

    QTest::newRow("truncated JPEG") << "logo-truncated.jpg";
    QTest::newRow("truncated PNG") << "cut:PNG";
    QTest::newRow("truncated bitmap") << "cut:BMP";
}

void TestSettings::logoDamagedPictureRefused()
{
    QFETCH(QString, damaged);
    QString source = FixtureDir + damaged;
    if (damaged.startsWith("cut:")) {
        QImage picture(64, 48, QImage::Format_RGB32);
        // x ends at 63 and y at 47, so x * 4 reaches 252 and y * 5 reaches 235, both within a
        // colour byte. The varied colours also keep the PNG from shrinking to little more than its
        // header.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, damaged.mid(4).toLatin1().constData()));
        source = m_app.file("cut.picture");
        // The first half still holds the header, so the file is recognisable as a picture whose
        // pixel data ends too soon. This differs from the plain text case, where no picture is
        // found at all.
        writeFile(source, buffer.data().left(buffer.data().size() / 2));
    }
    QVERIFY(QFile::exists(source));

    // A good logo goes in first, so that the refusal has something to leave untouched.
    QImage earlier(30, 20, QImage::Format_RGB32);
    earlier.fill(Qt::blue);
    const QString earlierFile = m_app.file("earlier.png");
    QVERIFY(earlier.save(earlierFile));
    Frm1 w;
    chooseLogo(w, earlierFile);
    const QByteArray stored = readAll(clinicLogoPath());
    QVERIFY(stored.startsWith("BM"));
    // The cache key changes when a pixmap is replaced or altered, so an equal key later shows that
    // the box kept the very same picture, not a fresh copy of it.
    const qint64 shownKey = find<QLabel>(&w, "Picture2")->pixmap().cacheKey();

    // Empties the log of the first, accepted choice, so that the count below covers the damaged
    // file alone.
    Dialogs::reset();
    Dialogs::setNextFileName(source);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command65");
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 2); // the file dialog and the refusal
    QCOMPARE(shown.at(1).icon, QMessageBox::Warning);
    QVERIFY2(shown.at(1).text.contains(QStringLiteral("ذخيره نشد")), qPrintable(shown.at(1).text));
    // The path stands between two left-to-right marks (U+200E), which keep its parts in order
    // inside a right-to-left sentence.
    QVERIFY(shown.at(1).text.contains(QChar(0x200E) + source + QChar(0x200E)));
    // The earlier logo stays: in the file, for the reports and in the box.
    QCOMPARE(readAll(clinicLogoPath()), stored);
    QCOMPARE(w.clinicData().logo.size(), QSize(30, 20));
    QCOMPARE(w.clinicData().logo.pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(find<QLabel>(&w, "Picture2")->pixmap().cacheKey(), shownKey);
}

void TestSettings::logoFlagIsStoredAtOnce()
{
    Frm1 w;
    w.show();
    click(&w, "Command9");
    // The caption changes with the box: unticked it reads "do not show the logo", ticked it reads
    // "show the logo".
    auto* flag = find<QCheckBox>(&w, "Check1");
    QVERIFY(!flag->isChecked());
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش ندهد"));
    flag->click();
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش دهد"));
    QVERIFY(w.clinicData().logoFlag);
    // The value is in the database straight after the click, before the clinic details are saved.
    QCOMPARE(RecordView(DatabaseKind::Settings, "Theme").value("Check1").toInt(), 1);

    // Saving the clinic details afterwards does not undo the flag.
    click(&w, "Command67");
    click(&w, "Command64");
    QCOMPARE(RecordView(DatabaseKind::Settings, "Theme").value("Check1").toInt(), 1);

    Frm1 next;
    next.show();
    click(&next, "Command9");
    QVERIFY(find<QCheckBox>(&next, "Check1")->isChecked());
    QCOMPARE(find<QCheckBox>(&next, "Check1")->text(), QStringLiteral("آرم را نمايش دهد"));
}

// Follows the editor through paging, saving and the length limit in one window. The steps build on
// each other: each starts from the item number and the wording that the one before left.
void TestSettings::questionEditor()
{
    Frm1 w;
    w.show();
    click(&w, "Command9");
    click(&w, "Cmndedit");
    QVERIFY(find<QWidget>(&w, "Frame1")->isVisible());
    auto* item = find<QLineEdit>(&w, "Text21");
    auto* text = find<QPlainTextEdit>(&w, "Text22");
    QCOMPARE(item->text(), QStringLiteral("1"));
    RecordView qus(DatabaseKind::Main, "QUS");
    QCOMPARE(text->toPlainText(), qus.text("QU"));

    // The number is corrected as soon as the text changes: an empty box and 0 give 1, and anything
    // above 75 gives 75. The last case leaves the editor on 12, where the paging below starts.
    const QList<std::pair<QString, QString>> cases{{"", "1"}, {"0", "1"}, {"80", "75"}, {"12", "12"}};
    for (const auto& [typed, shown] : cases) {
        item->setText(typed);
        QCOMPARE(item->text(), shown);
    }
    click(&w, "Command11");
    QCOMPARE(item->text(), QStringLiteral("13"));
    click(&w, "Command13");
    click(&w, "Command13");
    QCOMPARE(item->text(), QStringLiteral("11"));
    // At the last item the next button must stay there, neither going past 75 nor wrapping to 1.
    item->setText("75");
    click(&w, "Command11");
    QCOMPARE(item->text(), QStringLiteral("75"));

    item->setText("12");
    text->setPlainText("آيا احساس مي کنيد ديگران شما را درک نمي کنند؟\nسطر دوم");
    click(&w, "Command16");
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"تغييرات با موفقيت ذخيره شد"});
    QVERIFY(qus.selectBy("code", 12));
    QCOMPARE(qus.text("QU"), QStringLiteral("آيا احساس مي کنيد ديگران شما را درک نمي کنند؟\nسطر دوم"));
    // The neighbouring row must still have its own wording, which contains its number, so the save
    // touched item 12 alone.
    QVERIFY(qus.selectBy("code", 11));
    QVERIFY(qus.text("QU").contains("11"));

    // A wording longer than the test window can show whole is refused, and stays to be shortened.
    Dialogs::reset();
    // One letter over the limit of 400. The same text cut to exactly 400 is accepted further down,
    // which fixes both sides of the limit.
    const QString tooLong(401, QChar(0x0633));
    text->setPlainText(tooLong);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command16");
    QCOMPARE(Dialogs::log().size(), 1);
    QVERIFY2(Dialogs::log()[0].text.contains(QStringLiteral("400")), qPrintable(Dialogs::log()[0].text));
    QCOMPARE(text->toPlainText(), tooLong);
    QVERIFY(qus.selectBy("code", 12));
    // The refused text must not reach the table, so the wording saved before it is still there.
    QCOMPARE(qus.text("QU"), QStringLiteral("آيا احساس مي کنيد ديگران شما را درک نمي کنند؟\nسطر دوم"));
    text->setPlainText(tooLong.left(400));
    click(&w, "Command16");
    QVERIFY(qus.selectBy("code", 12));
    QCOMPARE(qus.text("QU"), tooLong.left(400));

    click(&w, "Command15");
    QVERIFY(!find<QWidget>(&w, "Frame1")->isVisible());
    QVERIFY(find<QWidget>(&w, "Frame8")->isVisible());
    // Opening again starts at item 1.
    click(&w, "Cmndedit");
    QCOMPARE(item->text(), QStringLiteral("1"));
}

namespace {

const QString QuestionFixture = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/question-texts.txt");

Frm1* openEditor(Frm1& w)
{
    // The window is shown first because isVisible() is false for every child of a hidden window,
    // and the tests use it to tell whether the editor is open.
    w.show();
    click(&w, "Command9");
    click(&w, "Cmndedit");
    return &w;
}

} // namespace

void TestSettings::questionTextsImported()
{
    Frm1 w;
    openEditor(w);
    auto* text = find<QPlainTextEdit>(&w, "Text22");
    // The editor waits on item 2, so that the import can be seen to refresh the text on screen, at
    // index 1 of the list.
    find<QLineEdit>(&w, "Text21")->setText("2");
    const auto expected = QuestionTextFile::parse(readAll(QuestionFixture));
    // The expected texts come from the same parser the program has, so the fixture must first
    // prove to hold one text for each item.
    QVERIFY(expected && expected->size() == ItemCount);

    // Declined at the question: nothing changes.
    const QStringList before = QuestionTextStore::readAll();
    Dialogs::setNextFileName(QuestionFixture);
    Dialogs::setNextAnswer(QMessageBox::No);
    click(&w, "CmdImportTexts");
    QCOMPARE(QuestionTextStore::readAll(), before);

    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
    Dialogs::setNextFileName(QuestionFixture);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    click(&w, "CmdImportTexts");
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 3); // the file dialog, the question, the confirmation
    QCOMPARE(shown.at(0).kind, QStringLiteral("open"));
    const QString question = shown.at(1).text;
    QVERIFY2(question.contains(QStringLiteral("75")), qPrintable(question));
    // The question quotes the first and the last text of the file, so the user can recognise it
    // before the stored ones are replaced.
    QVERIFY(question.contains(expected->first()));
    QVERIFY(question.contains(expected->last()));
    QCOMPARE(shown.at(1).icon, QMessageBox::Question);
    QCOMPARE(QuestionTextStore::readAll(), *expected);
    // The editor shows the new text of the item it was on.
    QCOMPARE(text->toPlainText(), expected->at(1));

    // The test window's source: the QUS row, with the Arabic kaf kept as written.
    RecordView qus(DatabaseKind::Main, "QUS");
    QVERIFY(qus.selectBy("code", 6));
    QCOMPARE(qus.text("QU"), QStringLiteral("اغلب نگرانم كه دوستانم مرا ترك كنند."));

    if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS"))
        w.grab().save(qEnvironmentVariable("QUORVIA_SHOTS") + "/question-editor-imported.png");
}

// Two rows have the wrong number of texts, one has none at all, and the last has the right number
// in the wrong encoding. The second column is the part of the message that gives the reason.
void TestSettings::questionTextsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told"); // a part of the message

    // These texts are numbered and separated by blank lines, while the 80 below are bare lines.
    // The count in the message must be right for both layouts.
    QByteArray seventyFour;
    for (int i = 1; i <= 74; ++i)
        seventyFour += QStringLiteral("%1. متن سؤال %1\r\n\r\n").arg(i).toUtf8();
    QTest::newRow("74 texts") << seventyFour << QStringLiteral("74");
    QByteArray eighty;
    for (int i = 1; i <= 80; ++i)
        eighty += QStringLiteral("متن %1\n").arg(i).toUtf8();
    QTest::newRow("80 lines") << eighty << QStringLiteral("80");
    // The spaces around the 0 keep it from matching a zero inside a larger number.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral(" 0 ");
    // Each of the 75 bytes becomes D3 E1 and a line feed, which makes 75 lines, the right count.
    // D3 opens a two-byte UTF-8 sequence and E1 cannot continue it, so the encoding is the only
    // thing wrong with the file.
    QTest::newRow("Windows Arabic code page")
        << QByteArray(75, '\xC7').replace("\xC7", "\xD3\xE1\n") << QStringLiteral("UTF-8");
}

void TestSettings::questionTextsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    const QString path = m_app.file("texts.txt");
    writeFile(path, content);
    Frm1 w;
    openEditor(w);
    const QStringList before = QuestionTextStore::readAll();
    Dialogs::setNextFileName(path);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "CmdImportTexts");
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 2); // the file dialog and the refusal: no question
    QVERIFY2(shown.at(1).text.contains(told), qPrintable(shown.at(1).text));
    QCOMPARE(shown.at(1).icon, QMessageBox::Warning);
    QCOMPARE(QuestionTextStore::readAll(), before);

    // A file that cannot be read is told, with its path whole.
    Dialogs::reset();
    // The file is never created, so the reading itself fails, before there is any text to count.
    const QString missing = m_app.file("missing.txt");
    Dialogs::setNextFileName(missing);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "CmdImportTexts");
    QCOMPARE(Dialogs::log().size(), 2);
    QVERIFY(Dialogs::log().at(1).text.contains(QChar(0x200E) + missing + QChar(0x200E)));
}

void TestSettings::questionTextsExported()
{
    // Every text holds both the Arabic and the Persian forms of yeh and kaf, so an export that
    // turned one into the other would fail the comparison.
    QStringList texts;
    for (int i = 1; i <= ItemCount; ++i)
        texts << QStringLiteral("متن %1 با ي ك و ی ک").arg(i);
    // Item 5 has two lines, so the file format must tell a line break inside a text from the start
    // of the next text.
    texts[4] = QStringLiteral("سطر اول\nسطر دوم");
    QVERIFY(QuestionTextStore::writeAll(texts));

    Frm1 w;
    openEditor(w);
    const QString path = m_app.file("exported.txt");
    Dialogs::setNextFileName(path);
    click(&w, "CmdExportTexts");
    QCOMPARE(Dialogs::log().first().kind, QStringLiteral("save"));
    // Success is told without an icon. The failed export at the end carries the warning icon.
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::NoIcon);
    const auto written = QuestionTextFile::parse(readAll(path));
    QVERIFY(written);
    QCOMPARE(*written, texts);

    // Read back in, the exported file changes nothing.
    Dialogs::setNextFileName(path);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    click(&w, "CmdImportTexts");
    QCOMPARE(QuestionTextStore::readAll(), texts);

    // A folder that does not exist: told, not claimed written.
    Dialogs::reset();
    Dialogs::setNextFileName(m_app.file("no-such-folder/exported.txt"));
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "CmdExportTexts");
    QCOMPARE(Dialogs::log().size(), 2);
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Warning);
    QVERIFY(!QFile::exists(m_app.file("no-such-folder/exported.txt")));
}

// Each row edits item 12 and then leaves it in one way with one answer. Yes stores and moves on,
// No drops the edit and moves on, and Cancel stays on item 12 with nothing stored.
void TestSettings::unsavedQuestionText_data()
{
    QTest::addColumn<QString>("action"); // how the editor is left
    QTest::addColumn<int>("answer");     // the answer to "تغييرات ذخيره شود؟"
    QTest::addColumn<QString>("item");   // the item number afterwards
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("editorOpen");

    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
    QTest::newRow("next, yes") << "next" << yes << "13" << true << true;
    QTest::newRow("next, no") << "next" << no << "13" << false << true;
    QTest::newRow("next, cancel") << "next" << cancel << "12" << false << true;
    QTest::newRow("previous, yes") << "previous" << yes << "11" << true << true;
    QTest::newRow("typed number, yes") << "type" << yes << "30" << true << true;
    QTest::newRow("typed number, cancel") << "type" << cancel << "12" << false << true;
    // 99 is out of range and would become 75, but Cancel must bring back 12, the item being
    // edited, and not the corrected number.
    QTest::newRow("typed out of range, cancel") << "type-big" << cancel << "12" << false << true;
    QTest::newRow("close, yes") << "close" << yes << "12" << true << false;
    QTest::newRow("close, no") << "close" << no << "12" << false << false;
    QTest::newRow("close, cancel") << "close" << cancel << "12" << false << true;
    QTest::newRow("another menu button, cancel") << "menu" << cancel << "12" << false << true;
    QTest::newRow("another menu button, yes") << "menu" << yes << "12" << true << false;
    // Cancel must also stop the main window from closing, and the test checks that it is still
    // visible.
    QTest::newRow("main window closed, cancel") << "window" << cancel << "12" << false << true;
}

void TestSettings::unsavedQuestionText()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QString, item);
    QFETCH(bool, stored);
    QFETCH(bool, editorOpen);

    Frm1 w;
    openEditor(w);
    auto* number = find<QLineEdit>(&w, "Text21");
    auto* text = find<QPlainTextEdit>(&w, "Text22");
    number->setText("12");
    // The list counts from 0, so item 12 is at index 11.
    const QString before = QuestionTextStore::readAll().at(11);
    const QString edited = QStringLiteral("متن تازه سؤال دوازده");

    // Paging without an edit asks nothing.
    click(&w, "Command11");
    click(&w, "Command13");
    QCOMPARE(number->text(), QStringLiteral("12"));
    QVERIFY(Dialogs::log().isEmpty());

    text->setPlainText(edited);
    // Set before the action, because the question comes up while the click or the text change is
    // still being handled.
    Dialogs::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
    if (action == "next")
        click(&w, "Command11");
    else if (action == "previous")
        click(&w, "Command13");
    else if (action == "type")
        number->setText("30");
    else if (action == "type-big")
        number->setText("99");
    else if (action == "close")
        click(&w, "Command15");
    else if (action == "menu")
        click(&w, "Command9");
    else if (action == "window")
        w.close();

    // Exactly one question is allowed. Putting the number back to 12, or correcting 99, changes
    // the box again and must not ask a second time.
    QCOMPARE(Dialogs::loggedTexts(), QStringList{QStringLiteral("تغييرات ذخيره شود؟")});
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::Question);
    QCOMPARE(QuestionTextStore::readAll().at(11), stored ? edited : before);
    QCOMPARE(number->text(), item);
    QCOMPARE(find<QWidget>(&w, "Frame1")->isVisible(), editorOpen);
    if (action == "window")
        QVERIFY(w.isVisible());
    if (answer == QMessageBox::Cancel)
        QCOMPARE(text->toPlainText(), edited); // what was typed stays on screen
    // The editor must show the stored wording of the item it is now on. After "next, no" that is
    // item 13, and the dropped text is gone from the screen.
    if (editorOpen && answer != QMessageBox::Cancel)
        QCOMPARE(text->toPlainText(), QuestionTextStore::readAll().at(number->text().toInt() - 1));

    // Once stored or declined, leaving asks nothing more.
    Dialogs::reset();
    // Rows that ended in Cancel still hold the unsaved text and would rightly be asked again, so
    // they are left out here.
    if (editorOpen && answer != QMessageBox::Cancel) {
        click(&w, "Command15");
        QVERIFY(Dialogs::log().isEmpty());
    }
}

// Makes the application object and runs the slots. The moc output is included after it because the
// Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
