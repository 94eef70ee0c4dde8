/*
 * Checks how the chosen skin is kept as the first field of skin/skin.txt and turned into a number
 * and file path. The functions under test take no directory, so each test first makes a
 * TestAppDir, and the paths they use lie inside it. Bytes written straight to the file test
 * reading, raw bytes read back test writing, and unusable content must give skin 1.
 */
#include "TestAppDir.h"
#include "core/SkinSelection.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quorvia;

class TstSkinSelection : public QObject {
    Q_OBJECT

private:
    // A failed check in here returns from the helper, not from the test that called it. The file
    // is opened without text mode, so the CR and LF bytes arrive exactly as the row gives them.
    static void writeRaw(const test::TestAppDir& dir, const QByteArray& bytes)
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("skin")));
        QFile file(dir.file(QStringLiteral("skin/skin.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Gives an empty array for a file that cannot be opened as well as for an empty one.
    static QByteArray readRaw(const test::TestAppDir& dir)
    {
        QFile file(dir.file(QStringLiteral("skin/skin.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void readsFirstField_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");

        QTest::newRow("plain") << QByteArray("12\r\n") << "12" << 12;
        QTest::newRow("comma and more") << QByteArray("7,abc\r\n") << "7" << 7;
        QTest::newRow("blanks and quotes") << QByteArray(" \"12\" \r\n") << "12" << 12;
        QTest::newRow("blanks before comma") << QByteArray("  3  , x\r\n") << "3" << 3;
        QTest::newRow("no line end") << QByteArray("48") << "48" << 48;
        QTest::newRow("LF only") << QByteArray("9\n") << "9" << 9;
        QTest::newRow("lone CR ends the line") << QByteArray("5\r9\r") << "5" << 5;
        QTest::newRow("only the first line") << QByteArray("5\r\n9\r\n") << "5" << 5;
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the 21 would become part of \xBF.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "21\r\n")
                                         << "21" << 21;
        QTest::newRow("Persian digits")
            << QByteArray("\xDB\xB1\xDB\xB2\r\n") << QString::fromUtf8("۱۲") << 12;
        QTest::newRow("quoted comma stays in the name") << QByteArray("\"7,8\"\r\n") << "7,8" << 1;
        QTest::newRow("empty file") << QByteArray() << "" << 1;
        QTest::newRow("empty first line") << QByteArray("\r\n7\r\n") << "" << 1;
        // Numbers run from 1 to 48: 48 is accepted above, while 0 and 49 keep their name but give
        // skin 1.
        QTest::newRow("zero") << QByteArray("0\r\n") << "0" << 1;
        QTest::newRow("above 48") << QByteArray("49\r\n") << "49" << 1;
        QTest::newRow("not a number") << QByteArray("x\r\n") << "x" << 1;
        QTest::newRow("negative") << QByteArray("-3\r\n") << "-3" << 1;
        QTest::newRow("number then text") << QByteArray("7abc\r\n") << "7abc" << 1;
        QTest::newRow("path-like") << QByteArray("../7\r\n") << "../7" << 1;
    }

    void readsFirstField()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(int, number);

        test::TestAppDir dir;
        writeRaw(dir, content);
        QCOMPARE(readSkinName(), name);
        QCOMPARE(currentSkinNumber(), number);
    }

    void missingFileGivesSkinOne()
    {
        test::TestAppDir dir;
        // QString compares null and empty as equal, so this holds for either.
        QCOMPARE(readSkinName(), QString());
        QCOMPARE(currentSkinNumber(), 1);
        // Reading never creates the folder or the file.
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("skin"))));
    }

    void writeReplacesWholeFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("name");

        // Both old contents are longer than the new one, so bytes left behind would show in the
        // raw comparison.
        QTest::newRow("longer old content") << QByteArray("48,some,old,fields\r\nsecond line\r\n") << "12";
        QTest::newRow("same length") << QByteArray("33\r\n") << "7";
        QTest::newRow("no file yet") << QByteArray() << "12";
    }

    void writeReplacesWholeFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);

        test::TestAppDir dir;
        // Without old content the skin folder is missing too, and writeSkinName has to make it.
        if (!before.isEmpty())
            writeRaw(dir, before);
        QVERIFY(writeSkinName(name));
        QCOMPARE(readRaw(dir), name.toUtf8() + "\r\n");
        QCOMPARE(readSkinName(), name);
        QCOMPARE(currentSkinNumber(), name.toInt());
    }

    void writeReportsFailure()
    {
        test::TestAppDir dir;
        // A plain file where the skin folder should be: nothing can be written, and that is said.
        QFile blocker(dir.file(QStringLiteral("skin")));
        // Opening for writing creates the empty file that takes the folder's name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!writeSkinName(QStringLiteral("5")));
        QCOMPARE(currentSkinNumber(), 1);
    }

    void skinFileIsNamedByNumber()
    {
        test::TestAppDir dir;
        QCOMPARE(skinFilePath(17), dir.file(QStringLiteral("skin/17.skn")));
        QCOMPARE(skinSelectionPath(), dir.file(QStringLiteral("skin/skin.txt")));
    }
};

QTEST_GUILESS_MAIN(TstSkinSelection)
#include "tst_skinselection.moc"
