/*
 * Checks the documents DocxWriter produces by writing them to a temporary folder and reading them
 * back with DocxTestPackage. The tests follow the package from the outside in: its parts and their
 * types, the paragraphs and their right-to-left properties, then the picture with its relationship
 * and its size on the page. The last ones cover text that XML cannot carry and targets that cannot
 * be written, where the old file must survive. In each case the picture and the lines are set
 * first, and write() then makes the whole file. The tests share only constants and helpers, and
 * each has its own writer and folder.
 */
#include "DocxTestPackage.h"
#include "report/DocxWriter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvia;
using quorvia::test::DocxParagraph;
using quorvia::test::DocxTestPackage;

namespace {

// A picture whose every pixel matters: a gradient with a marked corner.
QImage chartPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red follows x, green y and blue their product, so a flipped, shifted or cropped picture
    // differs. Pixel (300, 2), for example, is 300 % 256 = 44, 2 and 600 % 256 = 88.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    // Set after the loop, which would otherwise leave this corner black.
    image.setPixel(0, 0, qRgb(234, 53, 139));
    return image;
}

// Each line tests something of its own: right-to-left text with digits, an empty line that must
// still become a paragraph, spaces at both ends that must be kept, and characters that XML has to
// escape.
const QStringList Lines = {
    QStringLiteral("شکست:  27, 26, 30,"),
    QString(),
    QStringLiteral("  leading and trailing spaces  "),
    QStringLiteral("a < b & c > d \"q\""),
};

// True only if every byte was accepted. The file is closed on return, so a caller can change its
// permissions or overwrite it straight away.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDocxWriter : public QObject {
    Q_OBJECT
private slots:
    void packageParts_data();
    void packageParts();
    void paragraphs();
    void pictureResolves();
    void extent_data();
    void extent();
    void textUnsafeForXml();
    void withoutPicture();
    void writesAtomically_data();
    void writesAtomically();
    void replacesWritableFile();
};

void TestDocxWriter::packageParts_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("with picture") << true;
    QTest::newRow("without picture") << false;
}

// Compares the complete list of parts, so a part too many fails as well as a missing one. The
// picture part and its content type must be there exactly when a picture was set.
void TestDocxWriter::packageParts()
{
    QFETCH(bool, withPicture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    DocxWriter writer;
    if (withPicture)
        writer.setPicture(chartPicture(40, 30));
    writer.setLines(Lines);
    QVERIFY2(writer.write(path), qPrintable(writer.errorString()));

    const DocxTestPackage package(path);
    QVERIFY(package.isOpen());
    QStringList expected = {
        QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
        QStringLiteral("docProps/core.xml"),   QStringLiteral("word/_rels/document.xml.rels"),
        QStringLiteral("word/document.xml"),   QStringLiteral("word/styles.xml"),
    };
    if (withPicture)
        expected << QStringLiteral("word/media/image1.png");
    // Sorted here so that the list above can be written in any order and still match names().
    expected.sort();
    QCOMPARE(package.names(), expected);

    // Parts in XML, the .rels files among them, must be well formed. The PNG is passed over by its
    // ending.
    for (const QString& name : package.names()) {
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
            QVERIFY2(
                DocxTestPackage::xmlError(package.entry(name)).isEmpty(),
                qPrintable(name + QStringLiteral(": ") + DocxTestPackage::xmlError(package.entry(name))));
    }

    // Every part is typed, the main part as a Word document.
    const QString types = QString::fromUtf8(package.entry(QStringLiteral("[Content_Types].xml")));
    // A plain text search, so the order of the attributes and the spacing in the writer's output
    // matter, not only their values.
    QVERIFY(types.contains(QLatin1String(
        R"(PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")")));
    QVERIFY(types.contains(QLatin1String(R"(Extension="rels")")));
    QCOMPARE(types.contains(QLatin1String(R"(Extension="png" ContentType="image/png")")), withPicture);

    QString type;
    // A reader finds the main part through this relationship and not by its file name, so the
    // identifier, the target and the type must fit together.
    QCOMPARE(package.relationshipTarget(QStringLiteral("_rels/.rels"), QStringLiteral("rId1"), &type),
             QStringLiteral("word/document.xml"));
    QVERIFY(type.endsWith(QLatin1String("/officeDocument")));
}

void TestDocxWriter::paragraphs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    DocxWriter writer;
    writer.setPicture(chartPicture(40, 30));
    writer.setLines(Lines);
    QVERIFY(writer.write(path));

    const QList<DocxParagraph> paragraphs = DocxTestPackage(path).paragraphs();
    // Two blank paragraphs with the picture's paragraph between them, then one for each line: 3 +
    // 4 = 7. Line i is therefore paragraph 3 + i.
    QCOMPARE(paragraphs.size(), 3 + Lines.size());
    QCOMPARE(paragraphs.at(0).text, QString());
    QCOMPARE(paragraphs.at(0).inlines, 0);
    QCOMPARE(paragraphs.at(1).inlines, 1);
    QCOMPARE(paragraphs.at(1).text, QString());
    QCOMPARE(paragraphs.at(2).text, QString());
    QCOMPARE(paragraphs.at(2).inlines, 0);
    for (int i = 0; i < Lines.size(); ++i) {
        QCOMPARE(paragraphs.at(3 + i).text, Lines.at(i));
        QCOMPARE(paragraphs.at(3 + i).inlines, 0);
    }

    // The blank paragraphs and the picture's are included, as they need the same direction and
    // justification as the text.
    for (int i = 0; i < paragraphs.size(); ++i) {
        const DocxParagraph& p = paragraphs.at(i);
        const QByteArray where = "paragraph " + QByteArray::number(i);
        QVERIFY2(p.bidi, where);
        QVERIFY2(p.jc == QLatin1String("both"), where);
        // Every run and the paragraph mark: right to left, Persian font, size and language.
        const int props = p.runs + 1;
        // The paragraph mark has run properties of its own, hence the one added to the runs. A
        // paragraph with one run must have two sets, one without runs still has one.
        QVERIFY2(p.runProperties == props, where);
        QVERIFY2(p.rtl == props, where);
        // The list is made of props equal entries, so the comparison checks both that no set lacks
        // the font and that none has another.
        QCOMPARE(p.csFonts, QStringList(props, QString::fromUtf16(DocxWriter::PersianFont)));
        // Word measures font sizes in half points, so a value of 24 would mean 12 points.
        QCOMPARE(p.csSizes, QStringList(props, QString::number(DocxWriter::PersianHalfPoints)));
        QCOMPARE(p.bidiLangs, QStringList(props, QStringLiteral("fa-IR")));
    }
}

// Follows the picture the way a reader does: from the identifier in the paragraph through the
// document's relationships to the image part.
void TestDocxWriter::pictureResolves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    // Wider than the text column, so it is shown smaller on the page while the embedded pixels
    // must keep their full number.
    const QImage chart = chartPicture(718, 596);
    DocxWriter writer;
    writer.setPicture(chart);
    writer.setLines({QStringLiteral("x")});
    QVERIFY(writer.write(path));

    const DocxTestPackage package(path);
    const DocxParagraph picture = package.paragraphs().at(1);
    QVERIFY(!picture.embed.isEmpty());
    QString type;
    const QString target =
        package.relationshipTarget(QStringLiteral("word/_rels/document.xml.rels"), picture.embed, &type);
    QVERIFY(type.endsWith(QLatin1String("/image")));
    // Targets in the document's relationships are relative to the folder of the document part, so
    // "word/" is put in front.
    const QByteArray bytes = package.entry(QStringLiteral("word/") + target);
    QVERIFY2(!bytes.isEmpty(), qPrintable(target));

    const QImage embedded = QImage::fromData(bytes);
    QCOMPARE(embedded.size(), chart.size());
    // PNG loses nothing, so the pixels must match exactly. Only the pixel format may differ after
    // decoding and is converted first.
    QCOMPARE(embedded.convertToFormat(QImage::Format_RGB32), chart);
    // Only checks that the document carries the computed size. The computation itself is tested in
    // extent().
    QCOMPARE(QSize(int(picture.cx), int(picture.cy)), DocxWriter::pictureExtentEmu(chart));
}

void TestDocxWriter::extent_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("emu");

    // At 96 dots per inch a pixel is 914400 / 96 = 9525 EMU, so 300 x 200 pixels give 2857500 x
    // 1905000.
    QTest::newRow("natural size") << QSize(300, 200) << 1.0 << QSize(2857500, 1905000);
    // The division drops the remainder: 5731510 / 9525 gives 601 pixels, which are 5724525 EMU.
    // That is the widest whole number of pixels that fits without scaling.
    QTest::newRow("exactly the text width") << QSize(5731510 / 9525, 10) << 1.0 << QSize(601 * 9525, 95250);
    // 9026 twips of text are 5731510 EMU; the chart window (718 x 596) is wider.
    QTest::newRow("chart window scaled down")
        << QSize(718, 596) << 1.0 << QSize(5731510, qRound(596.0 * 5731510 / 718));
    // 1200 pixels at ratio 2 are 600 logical ones, and 600 * 9525 = 5715000 still fits. Counted as
    // 1200, the picture would be twice as wide and would be scaled down.
    QTest::newRow("high-dpi capture at its logical size")
        << QSize(1200, 800) << 2.0 << QSize(5715000, 3810000);
}

void TestDocxWriter::extent()
{
    QFETCH(QSize, pixels);
    QFETCH(double, ratio);
    QFETCH(QSize, emu);
    // The pixels are left unset, since the extent depends only on the size and the ratio.
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QCOMPARE(DocxWriter::pictureExtentEmu(image), emu);
    QVERIFY(DocxWriter::pictureExtentEmu(image).width() <= DocxWriter::TextWidthEmu);
}

// Text from the database may hold characters XML cannot carry; the document must still open.
void TestDocxWriter::textUnsafeForXml()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    DocxWriter writer;
    // U+0001 is a control character that XML 1.0 forbids, and U+D800 is half of a surrogate pair
    // without its partner. Both must be dropped and the letters around them kept.
    writer.setLines(
        {QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c"),
         QStringLiteral("x\ty")});
    QVERIFY(writer.write(path));
    const DocxTestPackage package(path);
    QVERIFY(DocxTestPackage::xmlError(package.entry(QStringLiteral("word/document.xml"))).isEmpty());
    const QList<DocxParagraph> paragraphs = package.paragraphs();
    // Without a picture only two blank paragraphs come before the text, so the lines start at
    // index 2.
    QCOMPARE(paragraphs.size(), 4);
    QCOMPARE(paragraphs.at(2).text, QStringLiteral("abc"));
    QCOMPARE(paragraphs.at(3).text, QStringLiteral("xy"));
    // The tab is not lost: it is written as an element of its own, which is why the text read back
    // is "xy".
    QVERIFY(package.entry(QStringLiteral("word/document.xml")).contains("<w:tab/>"));
}

void TestDocxWriter::withoutPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    DocxWriter writer;
    writer.setLines({QStringLiteral("one")});
    QVERIFY(writer.write(path));
    const DocxTestPackage package(path);
    const QList<DocxParagraph> paragraphs = package.paragraphs();
    QCOMPARE(paragraphs.size(), 3);
    for (const DocxParagraph& p : paragraphs)
        QCOMPARE(p.inlines, 0);
    QCOMPARE(paragraphs.at(2).text, QStringLiteral("one"));
    // A relationship to an image that is not in the package must not remain.
    QVERIFY(!package.entry(QStringLiteral("word/_rels/document.xml.rels")).contains("image"));
}

void TestDocxWriter::writesAtomically_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    // The three causes have error codes of their own. They are carried as int, and the test casts
    // the writer's error the same way.
    QTest::newRow("folder missing") << "missing" << int(DocxWriter::Error::FolderMissing);
    QTest::newRow("read-only file") << "readonly" << int(DocxWriter::Error::ReadOnly);
    QTest::newRow("a folder in the way") << "folder" << int(DocxWriter::Error::NotWritable);
}

// Sets up one obstacle, lets write() fail, and checks that the folder holds what it held before.
void TestDocxWriter::writesAtomically()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("out.docx"));
    const QByteArray earlier = "an earlier document";
    if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("nowhere/out.docx"));
    } else if (kind == QLatin1String("readonly")) {
        QVERIFY(writeBytes(path, earlier));
        // Write permission is removed after the file has been filled, as writeBytes() could not
        // open it otherwise.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    } else {
        // A directory stands under the very name the document should get.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.docx")));
    }

    DocxWriter writer;
    writer.setPicture(chartPicture(20, 10));
    writer.setLines({QStringLiteral("x")});
    QVERIFY(!writer.write(path));
    QCOMPARE(int(writer.error()), error);
    QVERIFY(!writer.errorString().isEmpty());

    // The count below takes files only, so the directory in the way is not counted, and just the
    // read-only row expects one entry.
    if (kind == QLatin1String("readonly"))
        QCOMPARE(readBytes(path), earlier);
    else if (kind == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             kind == QLatin1String("readonly") ? 1 : 0);
}

// The counterpart of the read-only row above: an existing file that may be written is replaced,
// and the writer reports no error.
void TestDocxWriter::replacesWritableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    QVERIFY(writeBytes(path, "an earlier document"));
    DocxWriter writer;
    writer.setLines({QStringLiteral("new")});
    QVERIFY(writer.write(path));
    QCOMPARE(int(writer.error()), int(DocxWriter::Error::None));
    QCOMPARE(DocxTestPackage(path).paragraphs().at(2).text, QStringLiteral("new"));
}

// A core application is enough, because the tests use QImage only to hold, encode and decode
// pixels and draw no text.
QTEST_GUILESS_MAIN(TestDocxWriter)
#include "tst_docxwriter.moc"
