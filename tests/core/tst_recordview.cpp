/*
 * Checks how RecordView treats a column its table does not have, a value set without a current
 * row, and a code the server already holds. The executable plays two parts: main either runs the
 * Qt tests or, given the refuse argument and three more, performs one bad operation in
 * refuseInChild, so that the crash it provokes ends a child process and not the test run.
 * QUORVIA_STRICT_CHECKS decides between that crash and a logged refusal. The server case creates
 * the schema and writes the store file before it opens the databases.
 */
#include "ServerDatabase.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/ServerSchema.h"
#include "core/Transaction.h"

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

using namespace quorvia;
using quorvia::test::ServerDatabase;
using quorvia::test::TestAppDir;

namespace {

const char RefuseArgument[] = "--refuse";

// Run as a child process: one operation on a column; it must not come back.
int refuseInChild(const QString& operation, const QString& table, const QString& column)
{
    TestAppDir dir;
    // The parent waits for a crash, so this normal exit fails its test just as a return of 0 does.
    if (!Database::openAll().ok)
        return 2;
    RecordView view(DatabaseKind::Main, table);
    // With a row in place, the column name is what the operation stumbles on, not the lack of a
    // row.
    view.addRow();
    if (operation == QLatin1String("value"))
        view.value(column);
    else if (operation == QLatin1String("text"))
        view.text(column);
    else if (operation == QLatin1String("setValue"))
        view.setValue(column, QStringLiteral("x"));
    else if (operation == QLatin1String("selectBy"))
        view.selectBy(column, QStringLiteral("x"));
    // Reached when the operation came back or its name matched none of the four.
    return 0;
}

} // namespace

class TestRecordView : public QObject {
    Q_OBJECT
private slots:
    void unknownColumnFailsAnAssertion_data();
    void unknownColumnFailsAnAssertion();
    void unknownColumnIsLoggedAndNeverStored();
    void valueWithoutARowIsDroppedAndTheWriteFails();
    void takenCodeOnTheServerIsADuplicate_data();
    void takenCodeOnTheServerIsADuplicate();
};

void TestRecordView::unknownColumnFailsAnAssertion_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // clang-format off
    QTest::newRow("read, misspelt") << "value" << "IDE" << "Cod";
    QTest::newRow("read as text, column of another table") << "text" << "IDE" << "75";
    QTest::newRow("write, column of another table") << "setValue" << "Answer" << "QU";
    QTest::newRow("write, misspelt") << "setValue" << "IDE" << "FNmae";
    QTest::newRow("select") << "selectBy" << "Answer" << "Kode";
    // Pasted between quotes into a statement, this name would close them and turn the rest into
    // SQL.
    QTest::newRow("select, a name that would splice SQL") << "selectBy" << "IDE" << "Code\" OR 1=1 --";
    // clang-format on
}

void TestRecordView::unknownColumnFailsAnAssertion()
{
    QFETCH(QString, operation);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the child's copy of the environment alone, so the parent's own setting stays as it
    // is.
    env.insert(QStringLiteral("QUORVIA_STRICT_CHECKS"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The child is this same executable; its path and these four arguments make the five that main
    // looks for.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(RefuseArgument), operation, table, column});
    QVERIFY(child.waitForFinished(60000));
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // An unrelated crash would also give CrashExit, so the message must name the table and column,
    // for the first case: table IDE has no column "Cod".
    QVERIFY2(errors.contains(QStringLiteral("table %1 has no column \"%2\"").arg(table, column)),
             qPrintable(errors));
}

void TestRecordView::unknownColumnIsLoggedAndNeverStored()
{
#ifndef QT_NO_DEBUG
    QSKIP("a debug build asserts instead");
#endif
    // qgetenv gives a null array for a variable that is not set, and the guard then has nothing to
    // put back.
    const QByteArray strict = qgetenv("QUORVIA_STRICT_CHECKS");
    qunsetenv("QUORVIA_STRICT_CHECKS");
    auto restore = qScopeGuard([&] {
        if (!strict.isNull())
            qputenv("QUORVIA_STRICT_CHECKS", strict);
    });
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    ide.addRow();
    ide.setValue(QStringLiteral("Code"), QStringLiteral("7"));
    // Must stand before the call it covers. It silences the message and also fails the test if the
    // message does not come, so the logging itself is checked.
    QTest::ignoreMessage(QtCriticalMsg, "RecordView::setValue: table IDE has no column \"Cod\"");
    ide.setValue(QStringLiteral("Cod"), QStringLiteral("8"));
    QTest::ignoreMessage(QtCriticalMsg, "RecordView::value: table IDE has no column \"Cod\"");
    QVERIFY(ide.value(QStringLiteral("Cod")).isNull());

    // Half a row is never stored in place of the whole one.
    QVERIFY(!ide.writeRow());
    // The view has to remember the refused column from setValue until the write, as the error is
    // read only here.
    QVERIFY(ide.lastError().contains(QStringLiteral("Cod")));
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("IDE")).count(), 0);

    // The refusal belongs to that row: a fresh one is stored as usual.
    ide.addRow();
    ide.setValue(QStringLiteral("Code"), QStringLiteral("7"));
    QVERIFY(ide.writeRow());
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("IDE")).count(), 1);
}

void TestRecordView::valueWithoutARowIsDroppedAndTheWriteFails()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(!ide.hasRow());
    // No row was added or selected, so the value has nowhere to go; writeRow must then report
    // failure instead of success for nothing.
    ide.setValue(QStringLiteral("Code"), QStringLiteral("7"));
    QVERIFY(ide.value(QStringLiteral("Code")).isNull());
    QVERIFY(!ide.writeRow());
    QCOMPARE(ide.count(), 0);
}

void TestRecordView::takenCodeOnTheServerIsADuplicate_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("subject") << "IDE";
    QTest::newRow("answer row") << "Answer";
}

// A code another workstation stored first: the server refuses the write, and the refusal is told
// apart from other failures, so that the registration says the code is taken.
void TestRecordView::takenCodeOnTheServerIsADuplicate()
{
    QFETCH(QString, table);
    const ServerDatabase server;
    QUORVIA_REQUIRE_SERVER(server);
    {
        // The block ends the life of db before removeDatabase, which Qt wants called only when no
        // handle to the connection is left.
        QSqlDatabase db = server.connect(QStringLiteral("make"));
        QString error;
        QVERIFY2(ServerSchema::create(db, &error), qPrintable(error));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    TestAppDir dir;
    QVERIFY(server.writeStoreFile(dir.path()));
    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(test::describe(status)));

    RecordView first(DatabaseKind::Main, table);
    first.addRow();
    first.setValue(QStringLiteral("Code"), QStringLiteral("7"));
    QVERIFY2(first.writeRow(), qPrintable(first.lastError()));
    QVERIFY(!first.lastWriteWasDuplicate());

    RecordView second(DatabaseKind::Main, table);
    second.addRow();
    second.setValue(QStringLiteral("Code"), QStringLiteral("7"));
    {
        // On PostgreSQL an error inside a transaction aborts it, so commit must not report
        // success. The block closes the transaction before the rows are counted.
        Transaction tx(DatabaseKind::Main);
        QVERIFY2(!second.writeRow(), "a code already stored was reported stored again");
        QVERIFY2(second.lastWriteWasDuplicate(),
                 qPrintable(QStringLiteral("the refusal of a taken code was not told apart: %1")
                                .arg(second.lastError())));
        QVERIFY(!tx.commit());
    }
    QCOMPARE(RecordView(DatabaseKind::Main, table).count(), 1);

    // The same row under a free code is stored, and is no duplicate.
    second.setValue(QStringLiteral("Code"), QStringLiteral("8"));
    // The row survives its refusal, so changing the code is enough to write it again.
    QVERIFY2(second.writeRow(), qPrintable(second.lastError()));
    // The successful write must also clear the mark left by the refused one.
    QVERIFY(!second.lastWriteWasDuplicate());
    QCOMPARE(RecordView(DatabaseKind::Main, table).count(), 2);
}

int main(int argc, char** argv)
{
    // Needed by both branches, and created first because applicationFilePath depends on it.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Checked before qExec, which would read the child's arguments as its own options and test
    // names.
    if (args.size() == 5 && args.at(1) == QLatin1String(RefuseArgument))
        return refuseInChild(args.at(2), args.at(3), args.at(4));
    TestRecordView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordview.moc"
