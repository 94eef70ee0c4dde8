#include "AddressFileName.h"
#include "SetupVerifier.h"
#include "TestSigningKey.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using quorvia::test::TestSigningKey;
using quorvia::updater::addressFileName;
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
        QTest::newRow("https") << "https://quorvia.ir/update/setup-Quorvia.exe"
                               << "";
        QTest::newRow("upper-case scheme") << "HTTP://quorvia.ir/setup-Quorvia.exe"
                                           << "";
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        QTest::newRow("too short") << "h"
                                   << "";
        QTest::newRow("no dot in last segment") << "http://quorvia.ir/update/setup"
                                                << "";
        QTest::newRow("dot only at the end") << "http://quorvia.ir/update/setup."
                                             << "";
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

    void builtInPublisherKeyLoads() { QVERIFY(SetupVerifier().hasKey()); }

    void signatures_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good signature") << "none" << true;
        QTest::newRow("one bit of the signature flipped") << "flip signature" << false;
        QTest::newRow("one byte of the file changed") << "change file" << false;
        QTest::newRow("signature of other bytes") << "other bytes" << false;
        QTest::newRow("signed by another key") << "other key" << false;
        QTest::newRow("missing signature") << "empty signature" << false;
        QTest::newRow("signature cut short") << "short signature" << false;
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
        for (int i = 0; i < setup.size(); ++i)
            setup[i] = static_cast<char>(i * 31 % 256);
        QByteArray signature = key.sign(setup);
        QCOMPARE(signature.size(), 64);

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

        QTemporaryDir dir;
        QFile file(dir.filePath("setup-Quorvia.exe"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(setup);
        file.close();

        const SetupVerifier verifier =
            tamper == "built-in key" ? SetupVerifier() : SetupVerifier(key.publicPem());
        QVERIFY(verifier.hasKey());
        QCOMPARE(verifier.verify(setup, signature), accepted);
        QCOMPARE(verifier.verifyFile(file.fileName(), signature), accepted);
    }

    void unusableKeyAcceptsNothing_data()
    {
        QTest::addColumn<QByteArray>("pem");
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
        QVERIFY(!verifier.verify("setup", key.sign("setup")));
    }

    void missingFileIsRefused()
    {
        TestSigningKey key;
        const SetupVerifier verifier(key.publicPem());
        QVERIFY(!verifier.verifyFile(QStringLiteral("/nonexistent/setup-Quorvia.exe"), key.sign("")));
    }
};

QTEST_GUILESS_MAIN(TestUpdaterTools)
#include "tst_updatertools.moc"
