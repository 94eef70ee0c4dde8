/*
 * Checks that ClinicSettingsStore keeps the clinic's details, the logo flag and the logo file, and
 * that it reports the right failure when it can't. Each test runs in a new TestAppDir with the
 * databases opened by init(). The settings test is driven by rows: it alters the Theme row
 * underneath the store, then compares each call's failure kind with the expected one. The logo
 * tests compare the store with what lies at clinicLogoPath().
 */
#include "RefusedWrites.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/ClinicLogo.h"
#include "core/ClinicSettingsStore.h"
#include "core/RecordView.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::refuseWrites;
using quorvia::test::TestAppDir;

using Outcome = std::optional<FailureKind>; // none: the operation succeeded

Q_DECLARE_METATYPE(Outcome)

namespace {

// The state the Theme row is put in before the store is called. Refused blocks writing alone, so
// reading still succeeds there, while Removed fails both ways.
enum class Row { Stored, Removed, Refused };

ClinicSettings details()
{
    ClinicSettings s;
    s.name = QStringLiteral("درمانگاه مهر");
    s.adress = QStringLiteral("تهران، خيابان يك");
    // Two of the six contacts are empty, so the round trip also covers gaps between filled ones.
    s.t = {
        QStringLiteral("a@b.ir"),  QStringLiteral("@mehr"), QString(), QStringLiteral("mehr.ir"), QString(),
        QStringLiteral("021-1234")};
    return s;
}

// Joins everything saveDetails() stores into one text for a single comparison; check1 is left out
// because the test compares it on its own.
QString detailsText(const ClinicSettings& s)
{
    return (QStringList{s.name, s.adress} + QStringList(s.t.begin(), s.t.end())).join(u'|');
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestClinicSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storesTheSettingsRow_data();
    void storesTheSettingsRow();
    void storesTheLogo();
    void logoInTheWay();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestClinicSettingsStore::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestClinicSettingsStore::cleanup()
{
    m_dir.reset();
}

void TestClinicSettingsStore::storesTheSettingsRow_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<Outcome>("read");
    QTest::addColumn<Outcome>("saved");

    QTest::newRow("stored row") << Row::Stored << Outcome() << Outcome();
    QTest::newRow("row removed") << Row::Removed << Outcome(FailureKind::NotFound)
                                 << Outcome(FailureKind::NotFound);
    QTest::newRow("store refuses") << Row::Refused << Outcome() << Outcome(FailureKind::WriteFailed);
}

// The details and the logo flag are stored apart, each leaving the other as it was.
void TestClinicSettingsStore::storesTheSettingsRow()
{
    QFETCH(Row, row);
    QFETCH(Outcome, read);
    QFETCH(Outcome, saved);

    // Read before the row is altered, as the values a refused save must leave in place.
    const ClinicSettings before = ClinicSettingsStore::read().value();
    if (row == Row::Removed) {
        RecordView theme(DatabaseKind::Settings, "Theme");
        QVERIFY(theme.deleteRow());
    } else if (row == Row::Refused) {
        QVERIFY(refuseWrites(DatabaseKind::Settings, "Theme"));
    }
    QCOMPARE(ClinicSettingsStore::read().failureKind(), read);

    ClinicSettings wanted = details();
    wanted.check1 = !before.check1; // not a detail: stays
    QCOMPARE(ClinicSettingsStore::saveDetails(wanted).failureKind(), saved);
    // An expected failure in read means there is no row to take a value from, so these checks are
    // skipped. A value in saved means the save had to fail, and the old details are expected.
    if (!read) {
        const ClinicSettings after = ClinicSettingsStore::read().value();
        QCOMPARE(detailsText(after), detailsText(saved ? before : wanted));
        QCOMPARE(after.check1, before.check1);
    }

    QCOMPARE(ClinicSettingsStore::saveLogoFlag(!before.check1).failureKind(), saved);
    if (!read) {
        const ClinicSettings after = ClinicSettingsStore::read().value();
        QCOMPARE(after.check1, saved ? before.check1 : !before.check1);
        QCOMPARE(detailsText(after), detailsText(saved ? before : wanted));
    }
    if (!saved) {
        // Set back: the flag is stored both ways.
        QVERIFY(ClinicSettingsStore::saveLogoFlag(before.check1));
        QCOMPARE(ClinicSettingsStore::read().value().check1, before.check1);
    }
}

void TestClinicSettingsStore::storesTheLogo()
{
    QVERIFY(ClinicSettingsStore::readLogo().failedWith(FailureKind::NotFound));
    // The length is given because the literal holds a zero byte: 16 characters, three control
    // bytes and the closing zero make 20.
    const QByteArray first("BM first picture\0\1\2", 20);
    QVERIFY(ClinicSettingsStore::saveLogo(first));
    QCOMPARE(ClinicSettingsStore::readLogo().value(), first);
    QFile file(clinicLogoPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
    file.close();
    // Shorter than the first logo, 12 bytes against 20, so bytes left over from the first would
    // show.
    const QByteArray second("\0\0\1\0 an icon", 12);
    QVERIFY(ClinicSettingsStore::saveLogo(second));
    QCOMPARE(ClinicSettingsStore::readLogo().value(), second);
}

// Something that is no file under the logo's name is neither read nor replaced.
void TestClinicSettingsStore::logoInTheWay()
{
    // Makes a directory under the logo's name, which must count as a failed read and not as a
    // missing logo.
    QVERIFY(QDir().mkpath(clinicLogoPath()));
    QVERIFY(ClinicSettingsStore::readLogo().failedWith(FailureKind::ReadFailed));
    QVERIFY(ClinicSettingsStore::saveLogo("BM").failedWith(FailureKind::WriteFailed));
    QVERIFY(QFileInfo(clinicLogoPath()).isDir());
}

QTEST_MAIN(TestClinicSettingsStore)
#include "tst_clinicsettingsstore.moc"
