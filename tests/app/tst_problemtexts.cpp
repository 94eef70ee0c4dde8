/*
 * Pins the exact Persian wording that DatabaseProblemText::unusable() and
 * ImportReportText::summary() make out of plain structures. No database or file is opened: the
 * tests fill a DatabaseStatus or an ImportReport by hand and compare the whole string, so
 * punctuation and line breaks count as much as words. A table of rows covers causes that need at
 * most a detail text, a second test covers the nested schema and settings problems, and a third
 * covers an import that left rows out.
 */
#include "core/Database.h"
#include "core/JetImport.h"
#include "kit/DatabaseProblemText.h"
#include "kit/ImportReportText.h"

#include <QtTest>

using namespace quorvia;

// The core says what went wrong as kinds and details; each kind must come out as the message the
// clinic has always read, naming the right file or server.
class TestProblemTexts : public QObject {
    Q_OBJECT

private slots:
    void unusableDatabase_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("expected");
        using C = DatabaseStatus::Cause;
        // A message is a head naming the file or server, a reason, and one of these two endings.
        // The ending says that the file, or for a server the database, was left untouched and that
        // the program closes.
        const QString fileEnd = QStringLiteral(".\nبه اين فايل دست زده نشد و برنامه بسته مي شود.");
        const QString serverEnd = QStringLiteral(".\nبه بانک اطلاعات دست زده نشد و برنامه بسته مي شود.");
        // The path and the server name repeat the literals that unusableDatabase() puts into the
        // status; change both places together.
        const QString file = QStringLiteral("فايل بانک اطلاعات «/d/quorvia.adz» قابل استفاده نيست: ");
        const QString server = QStringLiteral("بانک اطلاعات روي سرور «db:5432/clinic» قابل استفاده نيست: ");
        // The engine's own text goes into the sentence unaltered. The rows below with an empty
        // detail get a fixed Persian reason instead.
        QTest::newRow("engine error")
            << int(C::EngineError) << false << "disk I/O error" << file + "disk I/O error" + fileEnd;
        QTest::newRow("not a file") << int(C::NotAFile) << false << ""
                                    << file + QStringLiteral("اين يک فايل نيست") + fileEnd;
        QTest::newRow("read only") << int(C::ReadOnly) << false << ""
                                   << file + QStringLiteral("اين فايل فقط خواندني است") + fileEnd;
        QTest::newRow("not placed") << int(C::NotPlaced) << false << ""
                                    << file + QStringLiteral("فايل جديد در جاي خود قرار نگرفت") + fileEnd;
        QTest::newRow("no driver") << int(C::NoServerDriver) << true << ""
                                   << server + QStringLiteral("راه انداز PostgreSQL برنامه نصب نيست") +
                                          serverEnd;
        // What to do, naming the server; libpq's English after it, a left-to-right line for each
        // of its lines, never inside the Persian sentence.
        const QString lrm(QChar(0x200E));
        // Here the server name stands between two left-to-right marks, unlike in the head used by
        // the row above, so this message is built separately.
        const QString unreachable =
            QStringLiteral("بانک اطلاعات روي سرور «") + lrm + "db:5432/clinic" + lrm +
            QStringLiteral(
                "» در دسترس نيست: اتصال به سرور برقرار نشد.\n"
                "به بانک اطلاعات دست زده نشد و برنامه بسته مي شود. به مسئول شبکه خبر دهيد و نام سرور "
                "بالا را به او بگوييد تا روشن بودن سرور، راه اين رايانه به آن و اجازه ورود شما را "
                "بررسي کند.");
        QTest::newRow("no connection") << int(C::NoConnection) << true << "Connection refused"
                                       << unreachable + "\n" + lrm + "Connection refused" + lrm;
        // The leading tab and the final line break of the detail must disappear: two lines come
        // out, each in its own pair of marks, with no empty third one.
        QTest::newRow("no connection, libpq's two lines")
            << int(C::NoConnection) << true
            << "connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused\n"
               "\tIs the server running on that host and accepting TCP/IP connections?\n"
            << unreachable + "\n" + lrm +
                   "connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused" + lrm +
                   "\n" + lrm + "Is the server running on that host and accepting TCP/IP connections?" + lrm;
    }

    void unusableDatabase()
    {
        QFETCH(int, cause);
        QFETCH(bool, onServer);
        QFETCH(QString, detail);
        QFETCH(QString, expected);
        DatabaseStatus status;
        status.ok = false;
        status.problem = DatabaseStatus::Problem::Unusable;
        status.cause = DatabaseStatus::Cause(cause);
        // For a server the status carries the path of quorvia.ini, yet the expected text names the
        // server and not that file.
        status.file = onServer ? QStringLiteral("/d/quorvia.ini") : QStringLiteral("/d/quorvia.adz");
        if (onServer)
            status.server = QStringLiteral("db:5432/clinic");
        status.detail = detail;
        QCOMPARE(DatabaseProblemText::unusable(status), expected);
    }

    // The tables' check and quorvia.ini, each inside the message of the file or server it is about.
    void schemaAndSettingsInTheirMessages()
    {
        DatabaseStatus status;
        status.ok = false;
        status.problem = DatabaseStatus::Problem::Unusable;
        status.cause = DatabaseStatus::Cause::Schema;
        status.file = QStringLiteral("/d/quorvia2.adz");
        // Kind, table and column, in that order; the sentence turns them round and names column TH
        // before table Theme.
        status.schema = {SchemaProblem::Kind::ColumnMissing, QStringLiteral("Theme"), QStringLiteral("TH")};
        QCOMPARE(DatabaseProblemText::unusable(status),
                 QStringLiteral(
                     "فايل بانک اطلاعات «/d/quorvia2.adz» قابل استفاده نيست: ستون TH در جدول Theme نيست.\n"
                     "به اين فايل دست زده نشد و برنامه بسته مي شود."));

        // The same status is reused, so the schema problem from above is still in it. The cause
        // alone must decide which details are read.
        status.cause = DatabaseStatus::Cause::Settings;
        status.file = QStringLiteral("/d/quorvia.ini");
        status.settingsProblem = StoreSettings::Problem::BadPort;
        // The rejected value travels in the detail and is quoted as it was written. The head names
        // the ini file, while the ending speaks of the database.
        status.detail = QStringLiteral("80x");
        QCOMPARE(DatabaseProblemText::unusable(status),
                 QStringLiteral(
                     "فايل «/d/quorvia.ini» قابل استفاده نيست: درگاه «80x» در فايل quorvia.ini درست نيست.\n"
                     "به بانک اطلاعات دست زده نشد و برنامه بسته مي شود."));

        // Only an unusable database has a message of this kind; the others are the start's own.
        status.problem = DatabaseStatus::Problem::InUse;
        // The cause and details are still filled in here, so the empty text comes from the problem
        // kind alone.
        QVERIFY(DatabaseProblemText::unusable(status).isEmpty());
    }

    void importSummaryNamesEachRowLeftOut()
    {
        ImportReport report;
        report.ok = true;
        report.subjects = 2;
        report.answers = 1;
        report.questions = 75;
        // No code is set, so the line says "without a code" where the others quote one.
        ImportReport::Skipped noCode;
        noCode.table = QStringLiteral("IDE");
        noCode.why = ImportReport::Why::NoCode;
        ImportReport::Skipped response;
        response.table = QStringLiteral("Answer");
        response.code = QStringLiteral("17");
        response.why = ImportReport::Why::BadResponse;
        // This reason needs the item and the value as well: item 10 was answered "7", outside the
        // 1 to 6 the message allows.
        response.item = 10;
        response.value = QStringLiteral("7");
        ImportReport::Skipped item;
        item.table = QStringLiteral("QUS");
        // For a question the code is the item number itself; 76 lies just past the last one, 75,
        // and the item field stays unset.
        item.code = QStringLiteral("76");
        item.why = ImportReport::Why::BadItemNumber;
        // The lines follow the order of this list, and the 3 in their heading is its size. The
        // table name picks the noun each line starts with.
        report.skipped = {noCode, response, item};
        QCOMPARE(ImportReportText::summary(report),
                 QStringLiteral(
                     "آزمودني ها: 2\nرديف هاي پاسخ: 1\nمتن سؤال ها: 75\n\n3 رديف منتقل نشد:\n"
                     "آزمودني با بدون کد: کد آزمودني خالي است.\n"
                     "رديف پاسخ با کد «17»: پاسخ سؤال 10 «7» است و بايد يکي از اعداد 1 تا 6 يا خالي باشد.\n"
                     "سؤال با کد «76»: شماره سؤال بايد يکي از 1 تا 75 و يک بار باشد."));
    }
};

QTEST_GUILESS_MAIN(TestProblemTexts)
#include "tst_problemtexts.moc"
