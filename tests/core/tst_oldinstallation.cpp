/*
 * Moves copies of an old installation's two Access files into new SQLite databases and checks that
 * nothing is lost or altered on the way. Expected values come from the JSON layouts behind the
 * fixtures: layoutTable() loads them, expected() turns them into what the new database must hold,
 * and compareValue() sets them against the records from storedRows(). Further tests make the move
 * fail partway, or leave just one old file to move. Each test works in its own TestAppDir and has
 * to open the databases after the move before it can query them.
 */
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/Database.h"
#include "core/FileKind.h"
#include "core/JetImport.h"
#include "core/OldInstallation.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"
#include "kit/ImportReportText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;

namespace {

const QString Fixtures = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/");

// Keeps cells as JSON so that null, numbers and text can still be told apart by expected(). Cell i
// of a row belongs to columns[i].
struct LayoutTable {
    QStringList columns;
    QList<QJsonArray> rows;
};

LayoutTable layoutTable(const QString& layout, const QString& table)
{
    QFile f(Fixtures + QStringLiteral("layouts/") + layout + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing layout %s", qPrintable(layout));
    LayoutTable out;
    for (const QJsonValue t : QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toArray()) {
        if (t[u"name"].toString() != table)
            continue;
        for (const QJsonValue c : t[u"columns"].toArray())
            out.columns << c[u"name"].toString();
        for (const QJsonValue r : t[u"rows"].toArray())
            out.rows << r.toArray();
    }
    return out;
}

// A value of the old file as the new database must hold it: no value (NULL, "") is NULL.
QVariant expected(const QJsonValue& v, bool trim = false)
{
    // The type of the result decides how compareValue() compares. The number 12 becomes a 64-bit
    // integer, and null becomes an empty QVariant, which counts as NULL.
    if (v.isNull())
        return {};
    if (v.isDouble())
        return QVariant(qint64(v.toInteger()));
    // Trimming comes before the test for emptiness, so with trim set a text of blanks alone is
    // expected as NULL; without it, the blanks must be kept.
    const QString s = trim ? v.toString().trimmed() : v.toString();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares stored values with the expected ones, byte for byte for text.
void compareValue(const QVariant& stored, const QVariant& want, const QString& where)
{
    if (want.isNull()) {
        QVERIFY2(stored.isNull(), qPrintable(where + QStringLiteral(": ") + stored.toString()));
    } else if (want.typeId() == QMetaType::LongLong) {
        // A stored NULL converts to 0, so without the isNull() check it would pass where a real 0
        // is expected.
        QVERIFY2(!stored.isNull() && stored.toLongLong() == want.toLongLong(), qPrintable(where));
    } else {
        QVERIFY2(stored.toString().toUtf8() == want.toString().toUtf8(),
                 qPrintable(where + QStringLiteral(": ") + stored.toString() + QStringLiteral(" / ") +
                            want.toString()));
    }
}

// A failed query gives an empty list. The callers compare the number of rows before using an
// index, which catches that.
QList<QSqlRecord> storedRows(DatabaseKind kind, const QString& table, const QString& order)
{
    QSqlQuery q(Database::connection(kind));
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Schema::quote(table), Schema::quote(order)));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

// QFile::copy() does not overwrite, so the target directory must not hold files of these names
// yet.
void copyOld(const TestAppDir& dir, bool main = true, bool settings = true)
{
    if (main)
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("old/quorvia.adz"),
                            dir.file(QStringLiteral("quorvia.adz"))));
    if (settings)
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("old/quorvia2.adz"),
                            dir.file(QStringLiteral("quorvia2.adz"))));
}

// Rows of the old main database that the new one cannot take (their index in the old table).
const QList<int> SkippedSubjects{41, 99};
// Indexes count from 0 in the layout's row order. Two of them, 41 and 99, are also left out among
// the subjects; 149 and 199 affect the answers alone.
const QList<int> SkippedAnswers{41, 99, 149, 199};

} // namespace

class TestOldInstallation : public QObject {
    Q_OBJECT
private slots:
    void movesEveryRowAsWritten();
    void interruptedMoveChangesNothing_data();
    void interruptedMoveChangesNothing();
    void onlyTheOldFileIsMoved();
};

void TestOldInstallation::movesEveryRowAsWritten()
{
    TestAppDir dir;
    copyOld(dir);
    // Read before the move, to prove later that the old files were renamed without a byte
    // changing.
    const QByteArray oldMain = bytesOf(dir.file(QStringLiteral("quorvia.adz")));
    const QByteArray oldSettings = bytesOf(dir.file(QStringLiteral("quorvia2.adz")));
    QVERIFY(OldInstallation::present());

    const ImportReport report = OldInstallation::move();
    QVERIFY2(report.ok, qPrintable(ImportReportText::problem(report)));
    QVERIFY(!OldInstallation::present());
    QCOMPARE(report.keptAs, (QStringList{u"quorvia-old.adz"_qs, u"quorvia2-old.adz"_qs}));
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia-old.adz"))), oldMain);
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia2-old.adz"))), oldSettings);
    // The new databases are built under separate paths and then take the old names, so no build
    // file may remain.
    QVERIFY(!QFile::exists(OldInstallation::buildPath(DatabaseKind::Main)));
    QVERIFY(!QFile::exists(OldInstallation::buildPath(DatabaseKind::Settings)));
    QCOMPARE(fileKindOf(dir.file(QStringLiteral("quorvia.adz"))), FileKind::SQLite);
    QVERIFY(openDatabases().ok);

    // Subjects, row by row in the old order, without the two that could not be taken.
    const LayoutTable ide = layoutTable(QStringLiteral("old-quorvia"), QStringLiteral("IDE"));
    const QList<QSqlRecord> subjects =
        storedRows(DatabaseKind::Main, QStringLiteral("IDE"), QStringLiteral("ID"));
    // The fixture has 300 subjects; without the two skipped ones 298 remain, the number the
    // summary must show further down.
    QCOMPARE(report.subjects, ide.rows.size() - SkippedSubjects.size());
    QCOMPARE(subjects.size(), report.subjects);
    // Counts stored rows while r counts old ones. After row 41 is skipped, old row 42 is compared
    // with stored row 41, and after row 99, old row 100 with stored row 98.
    qsizetype s = 0;
    for (qsizetype r = 0; r < ide.rows.size(); ++r) {
        if (SkippedSubjects.contains(r))
            continue;
        for (qsizetype c = 1; c < ide.columns.size(); ++c) // the old ID is not kept
            compareValue(subjects[s].value(ide.columns[c]), expected(ide.rows[r][c]),
                         QStringLiteral("IDE row %1 %2").arg(r).arg(ide.columns[c]));
        ++s;
    }

    const LayoutTable answer = layoutTable(QStringLiteral("old-quorvia"), QStringLiteral("Answer"));
    const QList<QSqlRecord> answers =
        storedRows(DatabaseKind::Main, QStringLiteral("Answer"), QStringLiteral("ID"));
    QCOMPARE(report.answers, answer.rows.size() - SkippedAnswers.size());
    QCOMPARE(answers.size(), report.answers);
    // Same scheme as for the subjects, with more gaps: old row 150 meets stored row 147, and old
    // row 200 meets stored row 196.
    qsizetype a = 0;
    for (qsizetype r = 0; r < answer.rows.size(); ++r) {
        if (SkippedAnswers.contains(r))
            continue;
        // Answer texts are expected trimmed, unlike the subject fields above.
        for (qsizetype c = 1; c < answer.columns.size(); ++c)
            compareValue(answers[a].value(answer.columns[c]), expected(answer.rows[r][c], true),
                         QStringLiteral("Answer row %1 %2").arg(r).arg(answer.columns[c]));
        ++a;
    }

    const LayoutTable qus = layoutTable(QStringLiteral("old-quorvia"), QStringLiteral("QUS"));
    const QList<QSqlRecord> questions =
        storedRows(DatabaseKind::Main, QStringLiteral("QUS"), QStringLiteral("code"));
    QCOMPARE(report.questions, ItemCount);
    QCOMPARE(questions.size(), ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        // Relies on the layout listing its questions by ascending code, the order in which
        // storedRows() returns them.
        compareValue(questions[i].value(u"code"_qs), expected(qus.rows[i][0]), QStringLiteral("QUS code"));
        compareValue(questions[i].value(u"QU"_qs), expected(qus.rows[i][1]),
                     QStringLiteral("QUS %1").arg(i + 1));
    }

    const LayoutTable theme = layoutTable(QStringLiteral("old-quorvia2"), QStringLiteral("Theme"));
    const QList<QSqlRecord> clinic =
        storedRows(DatabaseKind::Settings, QStringLiteral("Theme"), QStringLiteral("ID"));
    QVERIFY(report.clinic);
    QCOMPARE(clinic.size(), 1);
    QCOMPARE(clinic[0].value(u"Check1"_qs).toInt(), 1); // Access's yes is -1
    QCOMPARE(clinic[0].value(u"TH"_qs).toInt(), 12);
    // expected() asks for the old value unchanged, which does not hold for Check1, so the loop
    // takes just the columns from index 3 on.
    for (qsizetype c = 3; c < theme.columns.size(); ++c)
        compareValue(clinic[0].value(theme.columns[c]), expected(theme.rows[0][c]), theme.columns[c]);

    // Each row left out is listed with its code and a reason.
    QList<std::pair<QString, QString>> left;
    for (const ImportReport::Skipped& skipped : report.skipped) {
        QVERIFY(!ImportReportText::why(skipped).isEmpty());
        left << std::pair{skipped.table, skipped.code};
    }
    // The order counts too: subjects come before answers. An empty code stands for a row that had
    // none.
    const QList<std::pair<QString, QString>> want{{u"IDE"_qs, u"17"_qs},     {u"IDE"_qs, QString()},
                                                  {u"Answer"_qs, u"17"_qs},  {u"Answer"_qs, QString()},
                                                  {u"Answer"_qs, u"150"_qs}, {u"Answer"_qs, u"200"_qs}};
    QCOMPARE(left, want);
    // Entry 4 is the Answer row with code 150. Its reason must name the question, 10, and the
    // value that could not be taken, 7.
    QVERIFY(ImportReportText::why(report.skipped[4]).contains(u"سؤال 10 «7»"_qs));
    const QString summary = ImportReportText::summary(report);
    QVERIFY(summary.contains(u"آزمودني ها: 298"_qs));
    QVERIFY(summary.contains(u"کد «200»"_qs));
}

void TestOldInstallation::interruptedMoveChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("settings cannot be built after the main database was") << "settings blocked";
    QTest::newRow("damaged old main database") << "damaged";
    QTest::newRow("old main database without QUS") << "no QUS";
}

void TestOldInstallation::interruptedMoveChangesNothing()
{
    QFETCH(QString, how);
    TestAppDir dir;
    copyOld(dir);
    const QString mainPath = dir.file(QStringLiteral("quorvia.adz"));
    if (how == u"settings blocked") {
        // Puts a directory where the settings database is to be built. The subdirectory keeps it
        // from being empty, so it cannot simply be removed and replaced by a file.
        QVERIFY(QDir().mkpath(OldInstallation::buildPath(DatabaseKind::Settings) + QStringLiteral("/x")));
    } else if (how == u"damaged") {
        QFile f(mainPath);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Cuts the file to 12305 bytes: three pages of 4096 and a scrap of a fourth. The start
        // survives, so it is still recognised as an old database.
        QVERIFY(f.resize(3 * 4096 + 17));
    } else {
        // The existing copy has to go first, because QFile::copy() refuses to replace a file.
        QFile::remove(mainPath);
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("filled3.QUORVIA"), mainPath));
    }
    QDir(dir.path()).mkpath(QStringLiteral("."));
    // Listed after the damage is done, so that the blocking directory belongs to the expected
    // state. Hidden entries are included to notice leftovers with such names as well.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray oldMain = bytesOf(mainPath);
    const QByteArray oldSettings = bytesOf(dir.file(QStringLiteral("quorvia2.adz")));

    const ImportReport report = OldInstallation::move();
    QVERIFY(!report.ok);
    QVERIFY(!ImportReportText::problem(report).isEmpty());
    QCOMPARE(bytesOf(mainPath), oldMain);
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia2.adz"))), oldSettings);
    // Neither a build file nor a renamed old file may be left. In the blocked case this includes
    // the main database, which had already been built.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // The old files must still be recognised, so that the move can be tried again.
    QVERIFY(OldInstallation::present());
}

// After a move that stopped between its two files, the next one takes only the old file left.
void TestOldInstallation::onlyTheOldFileIsMoved()
{
    TestAppDir dir;
    copyOld(dir, false, true);
    // With no old main file copied, this creates a new one, as if the main database had already
    // been moved. It is closed again so that its bytes are settled before they are read for
    // comparison.
    QVERIFY(Database::open(DatabaseKind::Main).ok);
    Database::closeAll();
    const QByteArray newMain = bytesOf(dir.file(QStringLiteral("quorvia.adz")));
    QVERIFY(OldInstallation::present());
    const ImportReport report = OldInstallation::move();
    QVERIFY2(report.ok, qPrintable(ImportReportText::problem(report)));
    QCOMPARE(report.keptAs, QStringList{u"quorvia2-old.adz"_qs});
    QVERIFY(report.clinic);
    // The main database was not part of this move, so no subjects are counted and its file must
    // stay byte for byte the same.
    QCOMPARE(report.subjects, 0);
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia.adz"))), newMain);
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("quorvia-old.adz"))));
    QVERIFY(openDatabases().ok);
}

QTEST_GUILESS_MAIN(TestOldInstallation)
#include "tst_oldinstallation.moc"
