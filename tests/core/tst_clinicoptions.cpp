#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/AuditTrailQuery.h"
#include "core/ClinicOptionsStore.h"

#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;

using Trail = QList<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Trail)

class TestClinicOptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesReadBackAsStored_data();
    void savesReadBackAsStored();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestClinicOptions::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestClinicOptions::cleanup()
{
    m_dir.reset();
}

namespace {

// The option's changes the audit trail holds, as (before, after), oldest first.
QList<std::pair<QString, QString>> trailOfOption()
{
    QList<std::pair<QString, QString>> found;
    const auto read = AuditTrailQuery::read({});
    if (!read.ok())
        return {{QStringLiteral("unreadable"), QString()}};
    for (const AuditEntry& entry : *read)
        for (const FieldChange& change : entry.changes)
            if (entry.action == AuditAction::ClinicSettings &&
                change.field == QLatin1String("VerificationRequired"))
                found.append({change.before.value_or(QString()), change.after.value_or(QString())});
    return found;
}

} // namespace

// Each row saves the options in turn; after each save they read back as saved, and a new store
// reads the default (verification optional). Every save that changes the option, and only such a
// save, leaves its row in the audit trail.
void TestClinicOptions::savesReadBackAsStored_data()
{
    QTest::addColumn<QList<bool>>("saves");
    QTest::addColumn<Trail>("trail");
    const std::pair<QString, QString> on{QStringLiteral("0"), QStringLiteral("1")};
    const std::pair<QString, QString> off{QStringLiteral("1"), QStringLiteral("0")};
    QTest::newRow("nothing saved") << QList<bool>{} << Trail{};
    QTest::newRow("the default saved") << QList<bool>{false} << Trail{};
    QTest::newRow("required") << QList<bool>{true} << Trail{on};
    QTest::newRow("required, then optional again") << QList<bool>{true, false} << Trail{on, off};
    QTest::newRow("required twice") << QList<bool>{true, true} << Trail{on};
}

void TestClinicOptions::savesReadBackAsStored()
{
    QFETCH(QList<bool>, saves);
    QFETCH(Trail, trail);
    const StoreResult<ClinicOptions> fresh = ClinicOptionsStore::read();
    QVERIFY(fresh.ok());
    QCOMPARE(fresh->verificationRequired, false);
    for (bool required : saves) {
        ClinicOptions options;
        options.verificationRequired = required;
        QVERIFY(ClinicOptionsStore::save(options).ok());
        const StoreResult<ClinicOptions> read = ClinicOptionsStore::read();
        QVERIFY(read.ok());
        QCOMPARE(read->verificationRequired, required);
    }
    QCOMPARE(trailOfOption(), trail);
}

QTEST_GUILESS_MAIN(TestClinicOptions)
#include "tst_clinicoptions.moc"
