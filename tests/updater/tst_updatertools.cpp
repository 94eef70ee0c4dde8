/*
 * Checks three parts of the updater: taking a file name from an address, verifying a setup's
 * signature, and parsing a release description and comparing its version. Most tests come in
 * pairs: a function ending in _data fills a table, and QtTest runs the function of the same name
 * without that ending once per row, where QFETCH reads the columns by name. Rows share no state,
 * since each run builds its own keys, bytes and objects.
 */
#include "TestSigningKey.h"
#include "updater/AddressFileName.h"
#include "updater/ReleaseInfo.h"
#include "updater/SetupVerifier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using quorvia::test::TestSigningKey;
using quorvia::updater::addressFileName;
using quorvia::updater::ReleaseInfo;
using quorvia::updater::setupFileName;
using quorvia::updater::SetupVerifier;

class TestUpdaterTools : public QObject {
    Q_OBJECT

private slots:
    void fileNameOfAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("setup address") << "http://quorvia.ir/update/setup-Quorvia.exe"
                                       << "setup-Quorvia.exe";
        QTest::newRow("host only, file") << "http://quorvia.ir/a.b"
                                         << "a.b";
        // Refused by addressFileName itself; the same address gets a name from setupFileName
        // further down.
        QTest::newRow("https") << "https://quorvia.ir/update/setup-Quorvia.exe"
                               << "";
        QTest::newRow("upper-case scheme") << "HTTP://quorvia.ir/setup-Quorvia.exe"
                                           << "";
        // Nothing follows the scheme, so there is no segment to return.
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        QTest::newRow("too short") << "h"
                                   << "";
        QTest::newRow("no dot in last segment") << "http://quorvia.ir/update/setup"
                                                << "";
        // The dot must come before the last character: in "setup." it sits at index 5 while the
        // scan starts at index 4.
        QTest::newRow("dot only at the end") << "http://quorvia.ir/update/setup."
                                             << "";
        // The shortest kind of name that passes: with two characters the scan looks at index 0
        // only, and finds the dot there.
        QTest::newRow("dot first") << "http://quorvia.ir/update/.x"
                                   << ".x";
        // The last character is not examined, so a trailing slash yields the segment before it.
        QTest::newRow("trailing slash") << "http://quorvia.ir/setup.exe/"
                                        << "setup.exe/";
        QTest::newRow("no path: host is the segment") << "http://quorvia.ir"
                                                      << "quorvia.ir";
    }
    void fileNameOfAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(addressFileName(address), name);
    }

    // The "built-in key" row of signatures relies on this too: without a loaded key its refusal
    // would prove nothing.
    void builtInPublisherKeyLoads() { QVERIFY(SetupVerifier().hasKey()); }

    void signatures_data()
    {
        // Each text selects a branch in signatures(). One that matches no branch, such as "none",
        // leaves the setup and its signature as they were, so a misspelt text would show up as an
        // unexpected acceptance.
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good signature") << "none" << true;
        QTest::newRow("one bit of the signature flipped") << "flip signature" << false;
        QTest::newRow("one byte of the file changed") << "change file" << false;
        QTest::newRow("signature of other bytes") << "other bytes" << false;
        QTest::newRow("signed by another key") << "other key" << false;
        QTest::newRow("missing signature") << "empty signature" << false;
        QTest::newRow("signature cut short") << "short signature" << false;
        // Neither the bytes nor the signature change here; only the verifier's key differs from
        // the signing key.
        QTest::newRow("built-in key, test signature") << "built-in key" << false;
    }
    void signatures()
    {
        QFETCH(QString, tamper);
        QFETCH(bool, accepted);
        TestSigningKey key;
        TestSigningKey otherKey;
        QVERIFY(key.valid() && otherKey.valid());
        QByteArray setup(70000, 'x');
        // Fills the setup with a pattern that repeats every 256 bytes, e.g. byte 9 is 279 % 256 =
        // 23.
        for (int i = 0; i < setup.size(); ++i)
            setup[i] = static_cast<char>(i * 31 % 256);
        QByteArray signature = key.sign(setup);
        // The changes below depend on this size: index 10 must exist, and cutting one byte must
        // leave a signature of 63.
        QCOMPARE(signature.size(), 64);

        // Changes are made after signing, so the signature no longer fits the data. For "change
        // file", byte 35000 goes from 72 to 73.
        if (tamper == "flip signature")
            signature[10] = static_cast<char>(signature[10] ^ 0x01);
        else if (tamper == "change file")
            setup[setup.size() / 2] = static_cast<char>(setup[setup.size() / 2] + 1);
        else if (tamper == "other bytes")
            signature = key.sign("another setup");
        else if (tamper == "other key")
            signature = otherKey.sign(setup);
        else if (tamper == "empty signature")
            signature.clear();
        else if (tamper == "short signature")
            signature.chop(1);

        const SetupVerifier verifier =
            tamper == "built-in key" ? SetupVerifier() : SetupVerifier(key.publicPem());
        // Makes sure that a refusal below comes from the signature check and not from a key that
        // failed to load.
        QVERIFY(verifier.hasKey());
        QCOMPARE(verifier.verify(setup, signature), accepted);
    }

    void unusableKeyAcceptsNothing_data()
    {
        QTest::addColumn<QByteArray>("pem");
        // An empty PEM must leave the verifier without a key, not make it fall back to the
        // built-in one.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray(
            "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
    }
    void unusableKeyAcceptsNothing()
    {
        QFETCH(QByteArray, pem);
        const SetupVerifier verifier(pem);
        QVERIFY(!verifier.hasKey());
        TestSigningKey key;
        // The signature is genuine and covers these very bytes, so the missing key is the only
        // reason to refuse.
        QVERIFY(!verifier.verify("setup", key.sign("setup")));
    }

    void secureSetupAddressNamesItsFile_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("http") << "http://quorvia.ir/update/setup-Quorvia.exe"
                              << "setup-Quorvia.exe";
        QTest::newRow("https") << "https://quorvia.ir/update/setup-Quorvia.exe"
                               << "setup-Quorvia.exe";
        QTest::newRow("https, no dot") << "https://quorvia.ir/update/setup"
                                       << "";
        // Only https is rewritten; any other scheme reaches addressFileName unchanged and is
        // refused there.
        QTest::newRow("ftp") << "ftp://quorvia.ir/setup-Quorvia.exe"
                             << "";
    }
    void secureSetupAddressNamesItsFile()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(setupFileName(address), name);
    }

    void releaseFiles_data()
    {
        const QByteArray hash(64, 'a');
        // The accepted form: a fixed first line, then four fields in this order, each line ended
        // by a line feed. The bad rows below each alter a copy of it in one respect, so a wrongly
        // accepted row points at the rule that was lost.
        const QByteArray good =
            "Quorvia release\nversion: 2.10\nfile: setup-Quorvia.exe\nlength: 4096\nsha256: " + hash + "\n";
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<bool>("valid");
        QTest::newRow("good") << good << true;
        QTest::newRow("no final line feed") << good.chopped(1) << false;
        QTest::newRow("carriage returns") << QByteArray(good).replace("\n", "\r\n") << false;
        QTest::newRow("other first line") << QByteArray(good).replace("Quorvia release", "Quorvia") << false;
        QTest::newRow("fields in another order")
            << QByteArray(good).replace("version: 2.10\nfile: setup-Quorvia.exe",
                                        "file: setup-Quorvia.exe\nversion: 2.10")
            << false;
        QTest::newRow("extra line") << good + "note: x\n" << false;
        QTest::newRow("field missing") << QByteArray(good).replace("length: 4096\n", "") << false;
        QTest::newRow("version without minor") << QByteArray(good).replace("2.10", "3") << false;
        QTest::newRow("version in compared form") << QByteArray(good).replace("2.10", "210") << false;
        QTest::newRow("version with leading zero") << QByteArray(good).replace("2.10", "2.01") << false;
        // The major number exceeds 2147483647, the most a 32-bit int holds.
        QTest::newRow("huge version") << QByteArray(good).replace("2.10", "99999999999.0") << false;
        QTest::newRow("file with a folder")
            << QByteArray(good).replace("setup-Quorvia.exe", "../setup.exe") << false;
        QTest::newRow("hidden file") << QByteArray(good).replace("setup-Quorvia.exe", ".setup") << false;
        QTest::newRow("length zero") << QByteArray(good).replace("4096", "0") << false;
        QTest::newRow("negative length") << QByteArray(good).replace("4096", "-1") << false;
        // Sixteen nines would still fit a signed 64-bit integer, so this row demands a tighter
        // bound than that type's own.
        QTest::newRow("length too long to read")
            << QByteArray(good).replace("4096", "9999999999999999") << false;
        // Still valid hexadecimal, but only lower-case digits are accepted.
        QTest::newRow("upper-case hash") << QByteArray(good).replace(hash, QByteArray(64, 'A')) << false;
        QTest::newRow("short hash") << QByteArray(good).replace(hash, QByteArray(63, 'a')) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void releaseFiles()
    {
        QFETCH(QByteArray, release);
        QFETCH(bool, valid);
        const std::optional<ReleaseInfo> info = ReleaseInfo::parse(release);
        // A failed QCOMPARE returns from the test, so the fields below are never read from an
        // empty optional.
        QCOMPARE(info.has_value(), valid);
        if (valid) {
            QCOMPARE(info->major, 2);
            QCOMPARE(info->minor, 10);
            QCOMPARE(info->file, QStringLiteral("setup-Quorvia.exe"));
            QCOMPARE(info->length, 4096);
            // The hash is kept decoded: 64 digits "a" become 32 bytes of 0xaa.
            QCOMPARE(info->sha256, QByteArray(32, char(0xaa)));
        }
    }

    void laterVersions_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("newer"); // than an installed 2.9
        QTest::newRow("same") << 2 << 9 << false;
        QTest::newRow("older minor") << 2 << 8 << false;
        // The major number decides first, so 1.20 is older than 2.9 despite its larger minor.
        QTest::newRow("older major, larger minor") << 1 << 20 << false;
        // Minors compare as whole numbers: 10 is above 9, though as text or as a decimal fraction
        // 2.10 would come before 2.9.
        QTest::newRow("two-digit minor") << 2 << 10 << true;
        QTest::newRow("next major") << 3 << 0 << true;
    }
    void laterVersions()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, newer);
        ReleaseInfo info;
        info.major = major;
        info.minor = minor;
        QCOMPARE(info.isNewerThan(2, 9), newer);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUpdaterTools)
#include "tst_updatertools.moc"
