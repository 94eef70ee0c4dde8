#include "ClinicLogo.h"
#include "Database.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "Frm1.h"
#include "RecordView.h"
#include "Skin.h"
#include "SkinSelection.h"
#include "TestAppDir.h"
#include "WidgetAccess.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::find;
using quorvia::test::TestAppDir;
using quorvia::test::typeChars;

namespace {

void click(QWidget* root, const QString& name)
{
    find<QPushButton>(root, name)->click();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();

    void themeNumberIsClamped_data();
    void themeNumberIsClamped();
    void chosenThemeIsAppliedAndStored();
    void clinicDetailsSaveAndCancel();
    void logoChoice();
    void logoThatIsNoPicture();
    void logoFlagIsStoredAtOnce();
    void questionEditor();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(Database::openAll().ok);
    // The real skins, so that a chosen one can be seen applied.
    QDir().mkpath(m_dir->file("skin"));
    for (int n : {1, 12, 47, 48})
        QVERIFY(QFile::copy(QStringLiteral(QUORVIA_APP_DIR "/skin/%1.skn").arg(n),
                            m_dir->file(QStringLiteral("skin/%1.skn").arg(n))));
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
}

void TestSettings::cleanup()
{
    Dialogs::reset();
    m_dir.reset();
}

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
    QTest::newRow("leading zero") << "5"
                                  << "type:07"
                                  << "7";
}

void TestSettings::themeNumberIsClamped()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QVERIFY(writeSkinName(start));
    Frm1 w;
    click(&w, "Command9");
    click(&w, "Command68");
    auto* number = find<QLineEdit>(&w, "Txtthema");
    QCOMPARE(number->text(), start);
    if (action.startsWith("type:"))
        number->setText(action.mid(5));
    else
        click(&w, action == "next" ? "Comdtnext" : "Comdtback");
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
    find<QLineEdit>(&w, "Txtthema")->setText("12");
    QCOMPARE(readAll(m_dir->file("skin/skin.txt")), QByteArray("12\r\n"));
    QCOMPARE(w.styleSheet(), skinStyleSheet("12"));
    QVERIFY(!w.styleSheet().isEmpty());

    // A letter is refused with the number message.
    auto* number = find<QLineEdit>(&w, "Txtthema");
    number->setFocus();
    QTest::keyClick(number, Qt::Key_X);
    QCOMPARE(number->text(), QStringLiteral("12"));
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"شما بايد عدد وارد كنيد"});

    click(&w, "Command46"); // hides the theme panel; the settings panel stays
    QVERIFY(!find<QWidget>(&w, "Frame6")->isVisible());
    QVERIFY(find<QWidget>(&w, "Frame8")->isVisible());

    // The next window takes the chosen skin when it is created.
    Frm1 next;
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
    QCOMPARE(find<QLineEdit>(&w, "Text26")->layoutDirection(), Qt::LeftToRight);
    click(&w, "Command64");
    QVERIFY(!find<QWidget>(&w, "Frame9")->isVisible());
    QVERIFY(Dialogs::log().isEmpty());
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
    QCOMPARE(find<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("نام ديگر"));
    theme.reread();
    QCOMPARE(theme.text("Name"), QStringLiteral("کلينيک نور"));
    click(&w, "Command67");
    QCOMPARE(find<QLineEdit>(&w, "Text2")->text(), QStringLiteral("کلينيک نور"));
}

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
    const QString source = m_dir->file("clinic.jpg");
    QVERIFY(picture.save(source, "JPEG"));
    Dialogs::setNextFileName(source);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(&w, "Command65");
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
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::green);
    QVERIFY(old.save(clinicLogoPath(), "BMP"));
    const QByteArray before = readAll(clinicLogoPath());
    Frm1 w;
    QVERIFY(!w.clinicData().logo.isNull());
    const QString text = m_dir->file("notes.txt");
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
    QCOMPARE(Dialogs::log().size(), 1);
}

void TestSettings::logoFlagIsStoredAtOnce()
{
    Frm1 w;
    w.show();
    click(&w, "Command9");
    auto* flag = find<QCheckBox>(&w, "Check1");
    QVERIFY(!flag->isChecked());
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش ندهد"));
    flag->click();
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش دهد"));
    QVERIFY(w.clinicData().logoFlag);
    QCOMPARE(RecordView(DatabaseKind::Settings, "Theme").value("Check1").toInt(), 1);

    // Saving the clinic details afterwards does not undo the flag.
    click(&w, "Command67");
    click(&w, "Command64");
    QCOMPARE(RecordView(DatabaseKind::Settings, "Theme").value("Check1").toInt(), 1);

    Frm1 next;
    next.show();
    QVERIFY(find<QCheckBox>(&next, "Check1")->isChecked());
    QCOMPARE(find<QCheckBox>(&next, "Check1")->text(), QStringLiteral("آرم را نمايش دهد"));
}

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
    item->setText("75");
    click(&w, "Command11");
    QCOMPARE(item->text(), QStringLiteral("75"));

    item->setText("12");
    text->setPlainText("آيا احساس مي کنيد ديگران شما را درک نمي کنند؟\nسطر دوم");
    click(&w, "Command16");
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"تغييرات با موفقيت ذخيره شد"});
    QVERIFY(qus.selectBy("code", 12));
    QCOMPARE(qus.text("QU"), QStringLiteral("آيا احساس مي کنيد ديگران شما را درک نمي کنند؟\nسطر دوم"));
    QVERIFY(qus.selectBy("code", 11));
    QVERIFY(qus.text("QU").contains("11"));

    click(&w, "Command15");
    QVERIFY(!find<QWidget>(&w, "Frame1")->isVisible());
    QVERIFY(find<QWidget>(&w, "Frame8")->isVisible());
    // Opening again starts at item 1.
    click(&w, "Cmndedit");
    QCOMPARE(item->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
