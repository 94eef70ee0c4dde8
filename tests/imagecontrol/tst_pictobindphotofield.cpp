// the no-image flag, PhotoField get and set, LoadImage and the temporary file.

#include "PictobindFixtures.h"
#include "WidgetAccess.h"
#include "imagecontrol/Pictobind.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>

using namespace pictobind::test;

namespace {

/// Watches the temporary files of one control through its "temporaryFileMonitor" child.
class TempFileWatch : public QObject {
    Q_OBJECT
public:
    // The connections use signatures as strings, so the monitor's class need not be known here.
    // They are matched at run time: a changed signal name still compiles, but its list then stays
    // empty. Only events after construction are recorded, so tests create the watch once their
    // setup is done.
    explicit TempFileWatch(Pictobind* control)
    {
        QObject* monitor = quorvia::test::find<QObject>(control, QStringLiteral("temporaryFileMonitor"));
        connect(monitor, SIGNAL(created(QString)), this, SLOT(onCreated(QString)));
        connect(monitor, SIGNAL(pieceWritten(QString, qint64)), this, SLOT(onWritten(QString, qint64)));
        connect(monitor, SIGNAL(pieceRead(QString, qint64)), this, SLOT(onRead(QString, qint64)));
        connect(monitor, SIGNAL(removed(QString)), this, SLOT(onRemoved(QString)));
    }

    QStringList created;
    // Entries run parallel to created: index 1 here describes the file at created.at(1).
    QList<bool> existedEmpty; // at creation: the file existed and was empty
    // One entry per piece, so the tests can check how the data was split as well as its total.
    QList<qint64> written;
    QList<qint64> read;
    // Comparing this with created shows that each temporary file was removed, and in the order of
    // creation.
    QStringList removed;

    // The qint64 start value sets the type of the sum; a plain 0 would make it an int.
    qint64 totalWritten() const { return std::accumulate(written.begin(), written.end(), qint64(0)); }
    // Empties the lists but keeps the connections, so one watch can count a set and a later get
    // separately.
    void clear()
    {
        created.clear();
        existedEmpty.clear();
        written.clear();
        read.clear();
        removed.clear();
    }

private slots:
    // Watch and monitor live in the same thread, so this runs directly inside the signal. It sees
    // the file as it is at that moment, before any data has been written to it.
    void onCreated(const QString& path)
    {
        created.append(path);
        const QFileInfo info(path);
        existedEmpty.append(info.exists() && info.size() == 0);
    }
    void onWritten(const QString&, qint64 bytes) { written.append(bytes); }
    void onRead(const QString&, qint64 bytes) { read.append(bytes); }
    void onRemoved(const QString& path) { removed.append(path); }
};

// Returns the keys in the order they were signalled, with repeats kept, so a comparison also
// catches a key that was marked twice.
QStringList changedKeys(const QSignalSpy& spy)
{
    QStringList keys;
    for (const auto& args : spy)
        keys.append(args.at(0).toString());
    return keys;
}

// Each call builds a new picture, and tests compare the control's picture with a fresh one, so
// they rely on equality of content and not of identity. The 9 by 4 size sets it apart from the
// other pictures used beside it.
PictobindPicture substitute()
{
    return PictobindPicture(patternImage(9, 4).mirrored(true, false));
}

// The checks of QtTest return without a value and cannot be used in a function that returns a
// path, so a failed write ends the program through qFatal. The file is closed on return and lasts
// as long as dir does, since QTemporaryDir deletes its folder when destroyed.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// A slot whose name ends in _data fills a table, and the slot with the same name without that
// ending runs once per row, taking its values with QFETCH.
class TestPictobindPhotoField : public QObject {
    Q_OBJECT

private slots:
    void newControlShowsNothing();
    void nullOrEmptyShowsNoImage_data();
    void nullOrEmptyShowsNoImage();
    void bitmapRoundTrip_data();
    void bitmapRoundTrip();
    void jpegGivesBmp();
    void gifGivesBmp();
    void iconKeepsIconFormat();
    void notAPicture_data();
    void notAPicture();
    void temporaryFileIsNewEmptyPicFile();
    void exactLengths_data();
    void exactLengths();
    void loadImageWithoutArgumentShowsNoImage();
    void loadImageFromFile();
    void loadImageEmptyPathShowsEmptyPicture();
    void loadImageFailureChangesNothing_data();
    void loadImageFailureChangesNothing();
    void settingNoImageDoesNotRedraw();
    void propertiesMarkTheirKeys();
    void propertySystemReachesEverything();
    void helpTexts();
    void standardNoImage();
};

void TestPictobindPhotoField::newControlShowsNothing()
{
    Pictobind control;
    QVERIFY(control.isNoImage());
    QVERIFY(control.shownPicture().isNull());
    QVERIFY(control.NoImage().isNull());
    QVERIFY(!control.PhotoField().isValid());
    QCOMPARE(control.Appearance(), Pictobind::ThreeD);
    QCOMPARE(control.BorderStyle(), Pictobind::FixedSingle);
    QCOMPARE(control.RightClickMenu(), false);
}

// Four forms of "nothing". The first two are null variants, one without a type and one typed as a
// byte array. The last two do hold a byte array, so only its length of zero tells that there is no
// picture.
void TestPictobindPhotoField::nullOrEmptyShowsNoImage_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("null field") << QVariant(QMetaType::fromType<QByteArray>());
    QTest::newRow("null byte array") << QVariant(QByteArray());
    QTest::newRow("empty byte array") << QVariant(QByteArray(""));
}

void TestPictobindPhotoField::nullOrEmptyShowsNoImage()
{
    QFETCH(QVariant, value);
    TemporaryFolderScope temp;
    Pictobind control;
    control.setNoImage(substitute());
    control.setPhotoField(bmpBytes(patternImage(6, 5)));
    QVERIFY(!control.isNoImage());

    // The watch and the spy start after the first picture was set; otherwise that call's temporary
    // file and its "IMG" mark would be counted too.
    TempFileWatch watch(&control);
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    control.setPhotoField(value);

    QCOMPARE(control.shownPicture(), substitute());
    QVERIFY(control.isNoImage());
    QVERIFY(watch.created.isEmpty()); // stops before the temporary file
    QVERIFY(changed.isEmpty());       // and before marking "IMG"
    // Null even though NoImage holds a picture.
    const QVariant back = control.PhotoField();
    QVERIFY(!back.isValid());
    QVERIFY(back.isNull());
    // Reading back creates no file either: with the no-image flag set, PhotoField() answers null
    // without saving the picture on display.
    QVERIFY(watch.created.isEmpty());
    QVERIFY(temp.entries().isEmpty());
}

void TestPictobindPhotoField::bitmapRoundTrip_data()
{
    QTest::addColumn<QImage>("image");
    // BMP rows are padded to a multiple of 4 bytes. Seven pixels of 3 bytes make 21, stored as 24,
    // so a mistake in the padding would shift the rows below. The single pixel of the next row
    // takes 3 bytes, stored as 4.
    QTest::newRow("24-bit, padded rows") << patternImage(7, 5);
    QTest::newRow("24-bit, one pixel") << patternImage(1, 1);
    // A palette image stores indices and not colours, so the colour table has to survive as well.
    // The index (x + y) % 4 uses all four colours and shifts by one on each line: the second line
    // is 1, 2, 3, 0, 1.
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(1, 2, 250), qRgb(10, 20, 30)});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            indexed.setPixel(x, y, uint((x + y) % 4));
    }
    QTest::newRow("8-bit palette") << indexed;
}

void TestPictobindPhotoField::bitmapRoundTrip()
{
    QFETCH(QImage, image);
    TemporaryFolderScope temp;
    Pictobind control;
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    const QByteArray in = bmpBytes(image);
    QVERIFY(in.startsWith("BM"));

    control.setPhotoField(in);
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Bitmap);
    QVERIFY(samePixels(control.shownPicture().image(), image));
    // Exactly one mark for one successful set, and the signal carries the key "IMG" and not the
    // property name.
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});

    const QVariant out = control.PhotoField();
    QCOMPARE(out.metaType(), QMetaType::fromType<QByteArray>());
    const QByteArray bytes = out.toByteArray();
    QVERIFY(bytes.startsWith("BM"));
    QVERIFY(samePixels(QImage::fromData(bytes, "BMP"), image));
    QCOMPARE(bytes, in); // the same encoder wrote both
    QVERIFY(temp.entries().isEmpty());
}

void TestPictobindPhotoField::jpegGivesBmp()
{
    TemporaryFolderScope temp;
    const QByteArray jpeg = encode(patternImage(16, 8), "jpeg", 90);
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    // JPEG loses detail, so the expected pixels come from decoding the JPEG and not from the image
    // that was encoded.
    const QImage decoded = QImage::fromData(jpeg, "JPEG");

    Pictobind control;
    control.setPhotoField(jpeg);
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Bitmap);
    const QByteArray out = control.PhotoField().toByteArray();
    QVERIFY(out.startsWith("BM"));
    QVERIFY(samePixels(QImage::fromData(out, "BMP"), decoded));
    QVERIFY(temp.entries().isEmpty());
}

void TestPictobindPhotoField::gifGivesBmp()
{
    TemporaryFolderScope temp;
    const std::array<QRgb, 4> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                         qRgb(250, 250, 10)};
    QList<int> indices;
    // The twelve indices give the rows 0 3 2 1, 1 0 3 2 and 2 1 0 3. No two rows are alike, so
    // swapped rows or columns show up as wrong colours.
    for (int i = 0; i < 12; ++i)
        indices.append((i * 3 + i / 4) % 4);
    const QByteArray gif = gifBytes(4, 3, palette, indices);
    const QImage expected = QImage::fromData(gif, "GIF");
    // The decoded GIF serves as the reference further down, so its size and each pixel are first
    // checked against the palette. A broken fixture then fails here and not in the control's
    // checks.
    QCOMPARE(expected.size(), QSize(4, 3));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(QColor(expected.pixel(i % 4, i / 4)), QColor(palette[size_t(indices.at(i))]));

    Pictobind control;
    control.setPhotoField(gif);
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Bitmap);
    const QByteArray out = control.PhotoField().toByteArray();
    QVERIFY(out.startsWith("BM"));
    QVERIFY(samePixels(QImage::fromData(out, "BMP"), expected));
    QVERIFY(temp.entries().isEmpty());
}

void TestPictobindPhotoField::iconKeepsIconFormat()
{
    TemporaryFolderScope temp;
    QImage image = patternImage(16, 16).convertToFormat(QImage::Format_ARGB32);
    const QByteArray ico = encode(image, "ico");
    // An icon file starts with a reserved zero word followed by the type 1 in little-endian order.
    // The length is explicit because of the zero bytes.
    QVERIFY(ico.startsWith(QByteArray("\0\0\1\0", 4)));

    Pictobind control;
    control.setPhotoField(ico);
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Icon);
    QCOMPARE(control.shownPicture().size(), QSize(16, 16));
    // Bitmaps, JPEGs and GIFs all come back as BMP, but an icon comes back as the very bytes that
    // were set.
    QCOMPARE(control.PhotoField().toByteArray(), ico);
    QVERIFY(temp.entries().isEmpty());
}

void TestPictobindPhotoField::notAPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("this is not a picture at all");
    QTest::newRow("one byte") << QByteArray("B");
    QTest::newRow("metafile") << metafileBytes();
    // A 20 by 20 image in 24 bits takes 54 + 20 * 60 = 1254 bytes. The first 60 hold the complete
    // header and only two pixels, so the signature and the sizes look right and the failure lies
    // in the missing pixel data.
    QTest::newRow("truncated bmp") << bmpBytes(patternImage(20, 20)).left(60);
    // This one is a well-formed picture, refused for its format and not for damage.
    QTest::newRow("png (not a supported format)") << encode(patternImage(4, 4), "png");
}

// Unlike an empty value, bytes that are no picture do get as far as a temporary file. It is
// written in full and removed again although loading fails, and the control then ends up in the
// same state as after a null value: NoImage shown, flag set, nothing marked.
void TestPictobindPhotoField::notAPicture()
{
    QFETCH(QByteArray, bytes);
    TemporaryFolderScope temp;
    Pictobind control;
    control.setNoImage(substitute());
    control.setPhotoField(bmpBytes(patternImage(3, 3)));
    QVERIFY(!control.isNoImage());

    TempFileWatch watch(&control);
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    control.setPhotoField(bytes);

    QCOMPARE(control.shownPicture(), substitute());
    QVERIFY(control.isNoImage());
    QVERIFY(!control.PhotoField().isValid());
    QVERIFY(changed.isEmpty()); // nothing reaches the host
    // Still one file after the PhotoField() call above, which returned null without making a
    // second.
    QCOMPARE(watch.created.size(), 1);
    QCOMPARE(watch.totalWritten(), qint64(bytes.size()));
    QCOMPARE(watch.removed, watch.created);
    QVERIFY(!QFileInfo::exists(watch.created.constFirst()));
    QVERIFY2(temp.entries().isEmpty(), qPrintable(temp.entries().join(u' ')));
}

void TestPictobindPhotoField::temporaryFileIsNewEmptyPicFile()
{
    TemporaryFolderScope temp;
    Pictobind control;
    TempFileWatch watch(&control);
    const QByteArray in = bmpBytes(patternImage(5, 5));

    control.setPhotoField(in);
    QCOMPARE(watch.created.size(), 1);
    QVERIFY(watch.existedEmpty.constFirst());
    const QFileInfo info(watch.created.constFirst());
    // The file is created in the folder that TemporaryFolderScope provides, which is why the
    // entries() checks can find leftovers.
    QCOMPARE(info.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    QVERIFY2(info.fileName().startsWith(QStringLiteral("Pic")), qPrintable(info.fileName()));
    QCOMPARE(watch.removed, watch.created);

    // The result is not needed; the call is made for its temporary file. Reading uses a new file
    // of its own, found at index 1 in the lists.
    control.PhotoField();
    QCOMPARE(watch.created.size(), 2);
    QVERIFY(watch.existedEmpty.at(1));
    QVERIFY(QFileInfo(watch.created.at(1)).fileName().startsWith(QStringLiteral("Pic")));
    QCOMPARE(watch.removed, watch.created);
    QVERIFY(temp.entries().isEmpty());
}

// The lengths lie around the piece size of 1 MiB, which is 1,048,576 bytes. An exact multiple must
// not produce an empty extra piece, one byte more must give a last piece of 1, and one byte less
// must not be rounded up.
void TestPictobindPhotoField::exactLengths_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<qint64>>("pieces");
    const QImage small = patternImage(16, 16);
    QTest::newRow("icon of 1,048,576 bytes") << iconFileOfLength(1048576, small) << QList<qint64>{1048576};
    QTest::newRow("icon of 1,048,577 bytes") << iconFileOfLength(1048577, small) << QList<qint64>{1048576, 1};
    QTest::newRow("icon of 1,048,575 bytes") << iconFileOfLength(1048575, small) << QList<qint64>{1048575};
    // 54 + 3799 rows of 276 bytes: a BMP cannot be 1,048,576 or 1,048,577 bytes long.
    QTest::newRow("bmp of 1,048,578 bytes") << bmpBytes(patternImage(92, 3799)) << QList<qint64>{1048576, 2};
    // 2,097,155 bytes: two full pieces and a rest of 3, which shows that the loop goes on past the
    // second piece.
    QTest::newRow("icon of 2 MiB + 3 bytes")
        << iconFileOfLength(2 * 1048576 + 3, small) << QList<qint64>{1048576, 1048576, 3};
}

void TestPictobindPhotoField::exactLengths()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<qint64>, pieces);
    // The expected total is the sum of the pieces, for example 1048576 + 2 = 1048578. Comparing it
    // with the file's size first makes sure that the row itself is consistent.
    const qint64 length = std::accumulate(pieces.begin(), pieces.end(), qint64(0));
    QCOMPARE(qint64(file.size()), length);

    TemporaryFolderScope temp;
    Pictobind control;
    TempFileWatch watch(&control);

    control.setPhotoField(file);
    QVERIFY(!control.isNoImage());
    QCOMPARE(watch.written, pieces); // exactly the value's bytes, in pieces of 1 MiB
    QCOMPARE(watch.removed, watch.created);

    // Without this, the removed and created lists would still hold the file from setting the
    // value, and any pieces read then would mix with those of the get.
    watch.clear();
    const QByteArray back = control.PhotoField().toByteArray();
    QCOMPARE(qint64(back.size()), length);
    // The icon rows come back at full length, although a 16 by 16 image needs only a small part of
    // it.
    QCOMPARE(back, file);
    QCOMPARE(watch.read, pieces);
    QCOMPARE(watch.removed, watch.created);
    QVERIFY(temp.entries().isEmpty());
}

// LoadImage() without an argument acts as a delete. It shows the same result as setting PhotoField
// to null, but it also marks "IMG" as changed, which the null value does not do.
void TestPictobindPhotoField::loadImageWithoutArgumentShowsNoImage()
{
    Pictobind control;
    control.setNoImage(substitute());
    control.setPhotoField(bmpBytes(patternImage(4, 4)));
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    control.LoadImage();
    QVERIFY(control.isNoImage());
    QCOMPARE(control.shownPicture(), substitute());
    QVERIFY(!control.PhotoField().isValid());
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});
}

void TestPictobindPhotoField::loadImageFromFile()
{
    QTemporaryDir dir;
    const QImage image = patternImage(8, 6);
    const QString bmp = writeFile(dir, QStringLiteral("a.bmp"), bmpBytes(image));
    const QByteArray ico = encode(patternImage(16, 16).convertToFormat(QImage::Format_ARGB32), "ico");
    const QString icoPath = writeFile(dir, QStringLiteral("b.ico"), ico);
    // The format comes from the content, not from the name.
    const QString jpegNamedBmp = writeFile(dir, QStringLiteral("c.bmp"), encode(patternImage(8, 8), "jpeg"));

    Pictobind control;
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    control.LoadImage(bmp);
    QVERIFY(!control.isNoImage());
    QVERIFY(samePixels(control.shownPicture().image(), image));
    QVERIFY(samePixels(QImage::fromData(control.PhotoField().toByteArray(), "BMP"), image));
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});

    // A path wrapped in a QVariant works like a plain string, and the icon replaces the bitmap
    // without a reset in between.
    control.LoadImage(QVariant(icoPath));
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Icon);
    QCOMPARE(control.PhotoField().toByteArray(), ico);

    control.LoadImage(jpegNamedBmp);
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Bitmap);
    QVERIFY(control.PhotoField().toByteArray().startsWith("BM"));

    // Through the meta-object, as a host without the header calls it.
    control.LoadImage();
    // The LoadImage() call before this set the no-image flag again, so a cleared flag afterwards
    // proves that the call by name did load the file.
    QVERIFY(QMetaObject::invokeMethod(&control, "LoadImage", Q_ARG(QVariant, QVariant(bmp))));
    QVERIFY(!control.isNoImage());
    // moc also registers the form without the default argument, so a call by name can leave it
    // out. It has to act as the delete does, not as a null argument.
    QVERIFY(QMetaObject::invokeMethod(&control, "LoadImage"));
    QVERIFY(control.isNoImage());
}

// An empty path counts as a successful load of an empty picture, not as a delete: the substitute
// is not shown and the flag stays false. A null PhotoField therefore does not imply isNoImage().
void TestPictobindPhotoField::loadImageEmptyPathShowsEmptyPicture()
{
    Pictobind control;
    control.setNoImage(substitute());
    control.setPhotoField(bmpBytes(patternImage(4, 4)));
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    control.LoadImage(QString());
    QVERIFY(!control.isNoImage());
    QVERIFY(control.shownPicture().isNull());
    QVERIFY(!control.PhotoField().isValid()); // an empty picture reads back null
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});
}

// The number selects the argument that the test builds, because the file rows need a temporary
// folder that exists only while the test itself runs.
void TestPictobindPhotoField::loadImageFailureChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("missing file") << 0;
    QTest::newRow("not a picture") << 1;
    QTest::newRow("metafile") << 2;
    QTest::newRow("null argument") << 3;
}

void TestPictobindPhotoField::loadImageFailureChangesNothing()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    QVariant f;
    switch (kind) {
    case 0:
        f = dir.filePath(QStringLiteral("missing.bmp"));
        break;
    case 1:
        // The text begins with the BMP signature, so checking the first two bytes would not be
        // enough to refuse it.
        f = writeFile(dir, QStringLiteral("x.bmp"), "BM but nothing else");
        break;
    case 2:
        f = writeFile(dir, QStringLiteral("x.wmf"), metafileBytes());
        break;
    default:
        // This is a null variant typed as a string. It differs from leaving the argument out,
        // which deletes, and from QString(), which shows an empty picture; a null argument is a
        // failure and changes nothing.
        f = QVariant(QMetaType::fromType<QString>());
        break;
    }
    const QByteArray shown = bmpBytes(patternImage(4, 4));
    Pictobind control;
    control.setPhotoField(shown);
    const PictobindPicture before = control.shownPicture();
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    control.LoadImage(f);
    // A failed LoadImage() keeps the old picture, whereas a failed setPhotoField() drops it and
    // shows NoImage. Callers cannot treat the two failures alike.
    QCOMPARE(control.shownPicture(), before);
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.PhotoField().toByteArray(), shown);
    QVERIFY(changed.isEmpty());
}

void TestPictobindPhotoField::settingNoImageDoesNotRedraw()
{
    const PictobindPicture a(patternImage(3, 2));
    const PictobindPicture b(patternImage(2, 3));
    Pictobind control;
    control.setNoImage(a);
    control.setPhotoField(QVariant());
    QCOMPARE(control.shownPicture(), a);

    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    // Setting NoImage only stores the picture and marks "NOIMG", even though the old one is on
    // display at this point. The new one appears the next time the control is told to show
    // NoImage.
    control.setNoImage(b);
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("NOIMG")});
    QCOMPARE(control.NoImage(), b);
    QCOMPARE(control.shownPicture(), a); // not redrawn

    control.LoadImage(); // delete
    QCOMPARE(control.shownPicture(), b);
    control.setNoImage(a);
    // An empty value while the flag is already set still redraws, so this too brings the current
    // NoImage onto the display.
    control.setPhotoField(QByteArray());
    QCOMPARE(control.shownPicture(), a);
}

void TestPictobindPhotoField::propertiesMarkTheirKeys()
{
    Pictobind control;
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    control.setAppearance(Pictobind::Flat);
    control.setBorderStyle(Pictobind::None);
    control.setRightClickMenu(true);
    // NoImage is already empty here, yet its key is expected in the list: the setter marks it
    // without checking for a difference.
    control.setNoImage(PictobindPicture());
    control.setPhotoField(bmpBytes(patternImage(2, 2)));
    QCOMPARE(changedKeys(changed),
             (QStringList{QStringLiteral("APPEARANCE"), QStringLiteral("BORDERSTYLE"),
                          QStringLiteral("RIGHTCLICKMENU"), QStringLiteral("NOIMG"), QStringLiteral("IMG")}));
    QCOMPARE(control.Appearance(), Pictobind::Flat);
    QCOMPARE(control.BorderStyle(), Pictobind::None);
    QCOMPARE(control.RightClickMenu(), true);

    changed.clear();
    // The cast forces a number outside the enum through the typed setter. It is neither stored nor
    // signalled, so the Flat and None set earlier must remain.
    control.setAppearance(static_cast<Pictobind::AppearanceValues>(7)); // not a value: ignored
    control.setBorderStyle(static_cast<Pictobind::BorderStyleValues>(-1));
    QCOMPARE(control.Appearance(), Pictobind::Flat);
    QCOMPARE(control.BorderStyle(), Pictobind::None);
    QVERIFY(changed.isEmpty());
}

void TestPictobindPhotoField::propertySystemReachesEverything()
{
    Pictobind control;
    const QByteArray bmp = bmpBytes(patternImage(5, 4));
    // setProperty() returns true only for a declared property. For an unknown name it adds a
    // dynamic property and returns false, so these checks would catch a property that was renamed
    // or no longer declared.
    QVERIFY(control.setProperty("PhotoField", QVariant(bmp)));
    QCOMPARE(control.property("PhotoField").toByteArray(), bmp);
    // A plain number is converted to the enum, while BorderStyle below is given as the enum type
    // itself. Both ways must work for a host that sets properties by name.
    QVERIFY(control.setProperty("Appearance", 0));
    QCOMPARE(control.Appearance(), Pictobind::Flat);
    QVERIFY(control.setProperty("BorderStyle", QVariant::fromValue(Pictobind::None)));
    QCOMPARE(control.property("BorderStyle").toInt(), 0);
    QVERIFY(control.setProperty("RightClickMenu", true));
    QCOMPARE(control.property("RightClickMenu").toBool(), true);
    const PictobindPicture picture(patternImage(3, 3));
    // PictobindPicture is not a type QVariant knows by itself, so it goes in with fromValue() and
    // comes out with value().
    QVERIFY(control.setProperty("NoImage", QVariant::fromValue(picture)));
    QCOMPARE(control.property("NoImage").value<PictobindPicture>(), picture);
}

void TestPictobindPhotoField::helpTexts()
{
    QCOMPARE(Pictobind::propertyHelp("NoImage"),
             QStringLiteral("Select Image file to display for NULL data"));
    QCOMPARE(Pictobind::propertyHelp("RightClickMenu"), QStringLiteral("Enable Right click context menu"));
    // A property without a help text gives an empty string and not an error.
    QCOMPARE(Pictobind::propertyHelp("Appearance"), QString());
    const QMetaObject& mo = Pictobind::staticMetaObject;
    // The text is also stored as class information under "Help:" plus the property name, so it can
    // be read from the meta-object alone. indexOfClassInfo() gives -1 when the entry is missing.
    const int i = mo.indexOfClassInfo("Help:NoImage");
    QVERIFY(i >= 0);
    QCOMPARE(QByteArray(mo.classInfo(i).value()), QByteArray("Select Image file to display for NULL data"));
}

void TestPictobindPhotoField::standardNoImage()
{
    const PictobindPicture picture = PictobindPicture::standardNoImage();
    QCOMPARE(picture.type(), PictobindPicture::Bitmap);
    QCOMPARE(picture.size(), QSize(96, 96));
    Pictobind control;
    control.setNoImage(picture);
    // Needed because setNoImage() does not draw; without this call the new control would still
    // show nothing.
    control.LoadImage();
    QCOMPARE(control.shownPicture(), picture);
    QVERIFY(!control.PhotoField().isValid());
}

// The .moc include below covers TempFileWatch as well as the test class, since both use Q_OBJECT
// in this .cpp.
QTEST_MAIN(TestPictobindPhotoField)
#include "tst_pictobindphotofield.moc"
