// persisted properties through the property bag: keys, order, defaults, and a
// window saved and loaded again.

#include "PictobindFixtures.h"
#include "imagecontrol/Pictobind.h"

#include <QSignalSpy>
#include <QtTest>

using namespace pictobind::test;

namespace {

// These are the five stored keys in the order in which the tests expect them both written and
// read. keys() and readKeys() are compared with the whole list, so a swapped key fails just as a
// missing one does.
const QStringList kAllKeys = {QStringLiteral("APPEARANCE"), QStringLiteral("BORDERSTYLE"),
                              QStringLiteral("IMG"), QStringLiteral("NOIMG"),
                              QStringLiteral("RIGHTCLICKMENU")};

} // namespace

// Every slot builds its own controls and bags as locals, so no state passes between tests and a
// single slot can be run alone.
class TestPictobindPersistence : public QObject {
    Q_OBJECT

private slots:
    void newInstanceOnWindow();
    void defaultsAreNotWritten();
    void writesInFixedOrder();
    void readsInFixedOrder();
    void missingKeysGiveDefaults();
    void roundTripThroughStoredBag();
    void emptyPictureWithNoImageLoadsEmpty();
    void imgIsAppliedThroughPhotoField();
    void badStoredValuesAreIgnored();
    void bagWriteSkipsDefaults();
    void bagBytes();
};

// Three properties are moved away from their initial values first, so that initProperties() has
// something to reset.
void TestPictobindPersistence::newInstanceOnWindow()
{
    Pictobind control;
    control.setAppearance(Pictobind::Flat);
    control.setRightClickMenu(true);
    control.setNoImage(PictobindPicture(patternImage(2, 2)));
    control.initProperties();
    QCOMPARE(control.Appearance(), Pictobind::ThreeD);
    QCOMPARE(control.BorderStyle(), Pictobind::FixedSingle);
    QCOMPARE(control.RightClickMenu(), false);
    QVERIFY(control.NoImage().isNull());

    // A fresh control is already in that state; only RightClickMenu differs from its default.
    Pictobind fresh;
    PictobindPropertyBag bag;
    fresh.writeProperties(bag);
    // writeProperties() leaves out a value equal to its stored default. That default is true for
    // RightClickMenu while a new control holds false, so this key alone is written.
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("RIGHTCLICKMENU")});
    QCOMPARE(bag.value(QStringLiteral("RIGHTCLICKMENU")), QVariant(false));
}

void TestPictobindPersistence::defaultsAreNotWritten()
{
    Pictobind control;
    // Without this the bag would get RIGHTCLICKMENU, because a new control's false is not the
    // stored default.
    control.setRightClickMenu(true);
    control.setNoImage(PictobindPicture(patternImage(2, 2)));
    control.setPhotoField(QVariant()); // NoImage shown: PhotoField reads null
    // Clearing NoImage leaves NOIMG at its default but does not redraw, so the 2 by 2 picture is
    // still shown. IMG stays out of the bag all the same, because it depends on PhotoField, which
    // reads null while the no-image flag is set.
    control.setNoImage(PictobindPicture());
    PictobindPropertyBag bag;
    control.writeProperties(bag);
    QVERIFY2(bag.isEmpty(), qPrintable(bag.keys().join(u',')));
}

void TestPictobindPersistence::writesInFixedOrder()
{
    const QByteArray picture = bmpBytes(patternImage(6, 3));
    const PictobindPicture substitute(patternImage(3, 6));
    Pictobind control;
    // Set in another order than the keys are written.
    control.setRightClickMenu(false);
    control.setNoImage(substitute);
    control.setPhotoField(picture);
    control.setBorderStyle(Pictobind::None);
    control.setAppearance(Pictobind::Flat);

    PictobindPropertyBag bag;
    control.writeProperties(bag);
    // The setters ran in a different order, so this order comes from writeProperties() and not
    // from the sequence of changes.
    QCOMPARE(bag.keys(), kAllKeys);
    QCOMPARE(bag.value(QStringLiteral("APPEARANCE")).toInt(), 0);
    QCOMPARE(bag.value(QStringLiteral("BORDERSTYLE")).toInt(), 0);
    QCOMPARE(bag.value(QStringLiteral("IMG")).toByteArray(), picture);
    const QByteArray noImg = bag.value(QStringLiteral("NOIMG")).toByteArray();
    QVERIFY(noImg.startsWith("BM"));
    // NoImage was given as a picture and not as bytes, so the stored BMP is decoded and compared
    // by its pixels.
    QVERIFY(samePixels(QImage::fromData(noImg, "BMP"), substitute.image()));
    QCOMPARE(bag.value(QStringLiteral("RIGHTCLICKMENU")), QVariant(false));
}

void TestPictobindPersistence::readsInFixedOrder()
{
    PictobindPropertyBag bag;
    Pictobind control;
    control.readProperties(bag);
    // readKeys() records each key that was asked for, found or not, so an empty bag is enough to
    // show the reading order.
    QCOMPARE(bag.readKeys(), kAllKeys);

    PictobindPropertyBag full;
    Pictobind source;
    source.setAppearance(Pictobind::Flat);
    source.setPhotoField(bmpBytes(patternImage(2, 2)));
    // Only APPEARANCE, IMG and RIGHTCLICKMENU end up in this bag, since BorderStyle and NoImage
    // still have their defaults. The read below must ask for all five keys even so.
    source.writeProperties(full);
    Pictobind target;
    target.readProperties(full);
    QCOMPARE(full.readKeys(), kAllKeys);
}

// The control starts with non-default values and a real picture. Reading an empty bag must
// therefore actively put the defaults in place and not merely leave absent properties as they
// were.
void TestPictobindPersistence::missingKeysGiveDefaults()
{
    Pictobind control;
    control.setAppearance(Pictobind::Flat);
    control.setBorderStyle(Pictobind::None);
    control.setNoImage(PictobindPicture(patternImage(2, 2)));
    control.setPhotoField(bmpBytes(patternImage(4, 4)));
    control.readProperties(PictobindPropertyBag());
    QCOMPARE(control.Appearance(), Pictobind::ThreeD);
    QCOMPARE(control.BorderStyle(), Pictobind::FixedSingle);
    QCOMPARE(control.RightClickMenu(), true); // the stored default, unlike a new instance
    QVERIFY(control.NoImage().isNull());
    QVERIFY(control.isNoImage());
    QVERIFY(!control.PhotoField().isValid());
}

void TestPictobindPersistence::roundTripThroughStoredBag()
{
    const QByteArray picture = bmpBytes(patternImage(7, 7));
    const PictobindPicture substitute(patternImage(5, 2));
    Pictobind source;
    source.setAppearance(Pictobind::Flat);
    source.setBorderStyle(Pictobind::None);
    source.setNoImage(substitute);
    source.setPhotoField(picture);
    source.setRightClickMenu(false);
    PictobindPropertyBag bag;
    source.writeProperties(bag);

    bool ok = false;
    // ok starts as false, so the check that follows passes only if fromByteArray() itself reports
    // success.
    const PictobindPropertyBag stored = PictobindPropertyBag::fromByteArray(bag.toByteArray(), &ok);
    QVERIFY(ok);
    // The order of the keys has to survive the conversion to bytes and back, not just their
    // values.
    QCOMPARE(stored.keys(), kAllKeys);
    Pictobind target;
    target.readProperties(stored);
    QCOMPARE(target.Appearance(), Pictobind::Flat);
    QCOMPARE(target.BorderStyle(), Pictobind::None);
    QCOMPARE(target.RightClickMenu(), false);
    QVERIFY(!target.isNoImage());
    QCOMPARE(target.PhotoField().toByteArray(), picture);
    QVERIFY(samePixels(target.NoImage().image(), substitute.image()));
}

void TestPictobindPersistence::emptyPictureWithNoImageLoadsEmpty()
{
    const PictobindPicture substitute(patternImage(4, 3));
    Pictobind host;
    host.setNoImage(substitute);
    // A null PhotoField sets the no-image flag and shows the substitute. The picture on display
    // then belongs to NoImage, which is why IMG is missing from the bag and only NOIMG carries it.
    host.setPhotoField(QVariant());
    QCOMPARE(host.shownPicture(), substitute);
    PictobindPropertyBag bag;
    host.writeProperties(bag);
    QVERIFY(!bag.contains(QStringLiteral("IMG")));
    QVERIFY(bag.contains(QStringLiteral("NOIMG")));

    // "IMG" is applied before "NOIMG" is read: the loaded control shows the empty NoImage it
    // had at that moment.
    Pictobind loaded;
    loaded.readProperties(bag);
    QVERIFY(loaded.shownPicture().isNull());
    QVERIFY(loaded.isNoImage());
    QVERIFY(samePixels(loaded.NoImage().image(), substitute.image()));
    QVERIFY(!loaded.PhotoField().isValid());
    // NoImage was restored by the read but not drawn. LoadImage() without an argument shows the
    // current NoImage, which makes the two agree again.
    loaded.LoadImage();
    QVERIFY(samePixels(loaded.shownPicture().image(), substitute.image()));
}

void TestPictobindPersistence::imgIsAppliedThroughPhotoField()
{
    PictobindPropertyBag bag;
    // These bytes cannot be decoded, so applying IMG falls back to NoImage, which is still empty
    // because NOIMG has not been read yet. The valid NOIMG picture therefore does not appear.
    bag.writeProperty(QStringLiteral("IMG"), QByteArray("not a picture"));
    bag.writeProperty(QStringLiteral("NOIMG"), bmpBytes(patternImage(2, 2)));
    Pictobind control;
    QSignalSpy changed(&control, &Pictobind::propertyChanged);
    control.readProperties(bag);
    QVERIFY(control.isNoImage());
    QVERIFY(control.shownPicture().isNull());
    // NOIMG was restored successfully in this read, yet nothing was signalled: loading it does not
    // mark it as changed, and a failed IMG does not either.
    QVERIFY(changed.isEmpty());

    const QByteArray picture = bmpBytes(patternImage(3, 3));
    PictobindPropertyBag good;
    good.writeProperty(QStringLiteral("IMG"), picture);
    Pictobind other;
    QSignalSpy marked(&other, &Pictobind::propertyChanged);
    other.readProperties(good);
    QCOMPARE(other.PhotoField().toByteArray(), picture);
    // Setting PhotoField marks "IMG" changed, during a read as anywhere else.
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.at(0).at(0).toString(), QStringLiteral("IMG"));
}

// Each entry is bad in its own way: a number outside the enum, text where a number belongs, and
// bytes that are no picture. None may stop the read or reach the control.
void TestPictobindPersistence::badStoredValuesAreIgnored()
{
    PictobindPropertyBag bag;
    bag.writeProperty(QStringLiteral("APPEARANCE"), 7);
    bag.writeProperty(QStringLiteral("BORDERSTYLE"), QStringLiteral("thick"));
    bag.writeProperty(QStringLiteral("NOIMG"), QByteArray("junk"));
    Pictobind control;
    control.readProperties(bag);
    QCOMPARE(control.Appearance(), Pictobind::ThreeD);
    QCOMPARE(control.BorderStyle(), Pictobind::FixedSingle);
    QVERIFY(control.NoImage().isNull());
}

void TestPictobindPersistence::bagWriteSkipsDefaults()
{
    PictobindPropertyBag bag;
    // The arguments are key, value and default. Here the value 1 equals the default 1, so no entry
    // is made.
    bag.writeProperty(QStringLiteral("A"), 1, 1);
    QVERIFY(!bag.contains(QStringLiteral("A")));
    bag.writeProperty(QStringLiteral("A"), 2, 1);
    bag.writeProperty(QStringLiteral("B"), true, false);
    QCOMPARE(bag.keys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    bag.writeProperty(QStringLiteral("A"), 1, 1); // back to its default: dropped
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("B")});
    // A is no longer stored, so the fallback passed to this call comes back: 5, not the 1 used as
    // the default when writing. The fallback belongs to each read and is not kept in the bag.
    QCOMPARE(bag.readProperty(QStringLiteral("A"), 5), QVariant(5));
    QCOMPARE(bag.readProperty(QStringLiteral("B"), false), QVariant(true));
    QCOMPARE(bag.readKeys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestPictobindPersistence::bagBytes()
{
    // ok starts as true here, so a false afterwards must have been set by the failed parse.
    bool ok = true;
    const PictobindPropertyBag none = PictobindPropertyBag::fromByteArray(QByteArray("garbage"), &ok);
    QVERIFY(!ok);
    QVERIFY(none.isEmpty());
    PictobindPropertyBag bag;
    // The length is given explicitly because the data begins with a zero byte, at which a plain C
    // string would end and leave the array empty.
    bag.writeProperty(QStringLiteral("X"), QByteArray("\0\1\2", 3));
    const PictobindPropertyBag back = PictobindPropertyBag::fromByteArray(bag.toByteArray(), &ok);
    QVERIFY(ok);
    QCOMPARE(back.value(QStringLiteral("X")).toByteArray(), QByteArray("\0\1\2", 3));
    // Losing only the last byte makes the whole load fail. The result is an empty bag, not one
    // holding the entries that could still be read.
    QCOMPARE(PictobindPropertyBag::fromByteArray(bag.toByteArray().chopped(1), &ok).isEmpty(), true);
    QVERIFY(!ok);
}

// QTEST_MAIN supplies main() and runs the private slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPictobindPersistence)
#include "tst_pictobindpersistence.moc"
