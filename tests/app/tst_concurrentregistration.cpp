/*
 * Checks that two running copies of the program can register subjects in one PostgreSQL database
 * without losing a row or storing a code twice. The test process creates the tables, gives two
 * application directories the same server settings and starts itself twice as a child process.
 * Each child drives the main window until its share of subjects is stored, and reports through its
 * exit code and output. Only after both have ended does the parent count the rows. The order
 * matters: tables first, then settings files, then children.
 */
#include "ServerDatabase.h"
#include "WidgetAccess.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "core/ServerSchema.h"
#include "core/StoreSettings.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace quorvia;
using quorvia::test::find;
using quorvia::test::ServerDatabase;

namespace {

// Compared with the whole logged text, so it must match the program's message to the letter;
// otherwise a taken code ends the child with exit code 4.
const QString CodeTaken = QStringLiteral("فردديگري با اين کد ثبت شده");
constexpr int PerWorkstation = 200;

// One workstation (this program started again as a child): registers `count` subjects through
// the main window's registration panel, taking the code it proposes. A code that the other
// workstation took first is answered with the program's "code exists" message; the clerk then
// cancels and starts the registration again, with a new proposal.
int registerAsWorkstation(const QString& appDirPath, int count)
{
    // The directory must be set before the databases are opened, because its settings file names
    // the server. The child is given nothing else to find it by.
    setAppDir(appDirPath);
    const DatabaseStatus status = Database::openAll();
    if (!status.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(DatabaseProblemText::unusable(status)));
        return 2;
    }
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.001);
    int stored = 0;
    int taken = 0;
    {
        // The window lives in its own block so that it is destroyed before Database::closeAll
        // runs.
        Frm1 w;
        if (w.refusedAsSecondInstance())
            return 3;
        // Only stored subjects count, so a taken code costs an extra round. The number of rounds
        // has no limit here; the parent's waiting time is the limit.
        while (stored < count) {
            find<QPushButton>(&w, "Command1")->click();
            auto* code = find<QLineEdit>(&w, "Text11");
            if (code->text().isEmpty())
                code->setText(QStringLiteral("1")); // nothing stored yet: no proposal
            find<QLineEdit>(&w, "Text6")->setText(QStringLiteral("مريم"));
            find<QLineEdit>(&w, "Text4")->setText(QStringLiteral("احمدي"));
            find<QLineEdit>(&w, "Text5")->setText(QStringLiteral("34"));
            find<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
            find<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
            find<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
            find<QLineEdit>(&w, "Text7")->setText(QStringLiteral("ليسانس"));
            find<QPushButton>(&w, "Command8")->click();
            const QStringList said = Dialogs::loggedTexts();
            Dialogs::reset();
            Dialogs::setAutoConfirmScale(0.001);
            // No message at all is taken as a stored subject, which the parent later checks
            // against the tables. The log has to be emptied after each attempt, or an old message
            // would be read as the answer to the next one.
            if (said.isEmpty()) {
                ++stored;
            } else if (said == QStringList{CodeTaken}) {
                ++taken;
                find<QPushButton>(&w, "Command10")->click();
            } else {
                std::fprintf(stderr, "unexpected: %s\n", qPrintable(said.join(u'|')));
                return 4;
            }
        }
    }
    Database::closeAll();
    std::printf("stored %d, codes taken by the other workstation %d\n", stored, taken);
    return 0;
}

void writeIni(const QString& dir, const ServerDatabase& server)
{
    QFile ini(QDir(dir).filePath(StoreSettings::fileName()));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Name and user are filled in by one arg call, so a "%4" inside the name would not be replaced
    // by the user. The file is closed when the function returns, before a child reads it.
    ini.write(QStringLiteral("[database]\ndriver=postgresql\nhost=%1\nport=%2\nname=%3\nuser=%4\n")
                  .arg(server.address().host)
                  .arg(server.address().port)
                  .arg(server.name(), server.address().user)
                  .toUtf8());
}

// Runs a query that yields one number. A failed query or an empty result gives -1, which no count
// can equal, so the comparison fails and the warning tells why.
qint64 number(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning() << sql << q.lastError().text();
        return -1;
    }
    return q.value(0).toLongLong();
}

} // namespace

class TestConcurrentRegistration : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsRegisterAtOnce();
};

void TestConcurrentRegistration::twoWorkstationsRegisterAtOnce()
{
    const ServerDatabase server;
    QUORVIA_REQUIRE_SERVER(server);
    {
        QSqlDatabase db = server.connect(QStringLiteral("make"));
        QString error;
        QVERIFY2(ServerSchema::create(db, &error), qPrintable(error));
    }
    // The connection may be removed only when no QSqlDatabase object refers to it any more, hence
    // the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));

    // Two workstations: each its own application directory, both naming the one server.
    QTemporaryDir reception;
    // Both directories are declared before the processes, so on an early return the children are
    // ended before their directories are deleted.
    QTemporaryDir office;
    writeIni(reception.path(), server);
    writeIni(office.path(), server);
    QProcess first;
    QProcess second;
    for (auto [process, dir] : {std::pair{&first, &reception}, std::pair{&second, &office}}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--register-as-workstation"), dir->path(), QString::number(PerWorkstation)});
    }
    // Both children are already running here, so waiting for one after the other does not make
    // them take turns.
    for (QProcess* process : {&first, &second}) {
        QVERIFY(process->waitForFinished(240000));
        // The output is read and shown before the exit code is checked, so a failing child's own
        // explanation appears in the test log.
        const QByteArray said = process->readAllStandardOutput() + process->readAllStandardError();
        qInfo("%s", said.trimmed().constData());
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, said.constData());
    }

    QSqlDatabase db = server.connect(QStringLiteral("look"));
    // With 200 subjects from each child, 400 rows mean none was lost and 400 distinct codes mean
    // none was given twice. 400 answer rows with no subject lacking one then leave exactly one for
    // each subject.
    QCOMPARE(number(db, QStringLiteral("SELECT count(*) FROM \"IDE\"")), 2 * PerWorkstation);
    QCOMPARE(number(db, QStringLiteral("SELECT count(DISTINCT \"Code\") FROM \"IDE\"")), 2 * PerWorkstation);
    QCOMPARE(number(db, QStringLiteral("SELECT count(*) FROM \"Answer\"")), 2 * PerWorkstation);
    QCOMPARE(number(db, QStringLiteral("SELECT count(*) FROM \"IDE\" i WHERE NOT EXISTS "
                                       "(SELECT 1 FROM \"Answer\" a WHERE a.\"Code\" = i.\"Code\")")),
             0);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

// Written out instead of QTEST_MAIN because the role must be chosen before any test runs. A child
// has four arguments: program, switch, directory and count.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--register-as-workstation"))
        return registerAsWorkstation(args.at(2), args.at(3).toInt());
    TestConcurrentRegistration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentregistration.moc"
