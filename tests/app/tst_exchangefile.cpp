#include "ExchangeFile.h"
#include "ExchangeFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;
using namespace quorvia::test;

namespace {

const QString JetFixtures = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/");
const QString Shared = QStringLiteral(QUORVIA_SOURCE_DIR "/../shared/fixtures/jet/");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

Answers withItem41(const QString& value)
{
    Answers row = filled(QStringLiteral("1"));
    row[40] = value;
    return row;
}

// The same exchange file as SQLite: what the Jet test file of that name holds.
ExchangeShape sqliteShape(const QString& name)
{
    if (name == u"varied")
        return {.rows = {varied(), filled(QStringLiteral("6"))}};
    if (name == u"filled3")
        return {.rows = {filled(QStringLiteral("3"))}};
    if (name == u"no-answer-table")
        return {.table = QStringLiteral("Answers"), .rows = {filled(QStringLiteral("1"))}};
    if (name == u"no-column-75")
        return {.lastItem = 74, .rows = {filled(QStringLiteral("1"))}};
    if (name == u"no-row")
        return {};
    const std::pair<const char16_t*, const char16_t*> values[] = {{u"value-7", u"7"},
                                                                  {u"value-0", u"0"},
                                                                  {u"value-12", u"12"},
                                                                  {u"value-letter", u"a"},
                                                                  {u"value-persian-digit", u"۳"}};
    for (const auto& [file, value] : values)
        if (name == file)
            return {.rows = {withItem41(QString::fromUtf16(value))}};
    qFatal("no such exchange case");
}

void sqlite(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("test-crafted-exchange");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& sql : statements)
            QVERIFY2(QSqlQuery(db).exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestExchangeFile : public QObject {
    Q_OBJECT
private slots:
    void bothFormats_data();
    void bothFormats();
    void otherKindsNamed_data();
    void otherKindsNamed();
    void answerThatIsNotATable_data();
    void answerThatIsNotATable();
    void crashingJetFileRefused();
    void damagedCopiesRefusedOrRead();

private:
    QTemporaryDir m_dir;
};

void TestExchangeFile::bothFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("answers"); // empty: refused
    QTest::addColumn<QString>("problem");     // words the refusal must hold
    for (const char* format : {"sqlite", "jet"}) {
        const auto row = [&](const char* name) {
            return std::ref(QTest::addRow("%s %s", format, name)
                            << QString::fromLatin1(format) << QString::fromLatin1(name));
        };
        row("varied").get() << trimmed(varied()) << QString();
        row("filled3").get() << filled(QStringLiteral("3")) << QString();
        row("no-answer-table").get() << QStringList() << QStringLiteral("Answer");
        row("no-column-75").get() << QStringList() << QStringLiteral("75");
        row("no-row").get() << QStringList() << QStringLiteral("رديف");
        row("value-7").get() << QStringList() << QStringLiteral("سؤال 41 در فايل انتخاب شده «7»");
        row("value-0").get() << QStringList() << QStringLiteral("«0»");
        row("value-12").get() << QStringList() << QStringLiteral("«12»");
        row("value-letter").get() << QStringList() << QStringLiteral("«a»");
        row("value-persian-digit").get() << QStringList() << QStringLiteral("«۳»");
    }
}

void TestExchangeFile::bothFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QStringList, answers);
    QFETCH(QString, problem);
    QString path = JetFixtures + name + QStringLiteral(".QUORVIA");
    if (format == u"sqlite") {
        path = m_dir.filePath(name + QStringLiteral(".QUORVIA"));
        QFile::remove(path);
        writeExchange(path, sqliteShape(name));
    }
    const QByteArray before = bytesOf(path);
    const ExchangeFile file = ExchangeFile::read(path);
    QCOMPARE(bytesOf(path), before); // read only
    if (answers.isEmpty()) {
        QVERIFY(!file.isValid());
        QVERIFY2(file.problem().contains(problem), qPrintable(file.problem()));
        for (const QString& value : file.answers())
            QVERIFY(value.isEmpty());
        return;
    }
    QVERIFY2(file.isValid(), qPrintable(file.problem()));
    QCOMPARE(QStringList(file.answers().begin(), file.answers().end()), answers);
}

void TestExchangeFile::otherKindsNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // words the refusal must hold
    QByteArray ace = bytesOf(JetFixtures + QStringLiteral("filled3.QUORVIA"));
    ace.replace(4, 15, "Standard ACE DB");
    ace[0x14] = 0x03;
    QTest::newRow("Access 2007 and later") << ace << QStringLiteral("accdb");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("خالي");
    QTest::newRow("text") << QByteArray("not a database at all, just some text\n").repeated(200)
                          << QStringLiteral("بانک اطلاعات نيست");
    QTest::newRow("zip, as a Word document")
        << QByteArray("PK\x03\x04").append(2000, 'z') << QStringLiteral("فشرده");
    QTest::newRow("PDF") << QByteArray("%PDF-1.4\n").append(2000, ' ') << QStringLiteral("PDF");
    QTest::newRow("JPEG picture") << QByteArray("\xFF\xD8\xFF\xE0").append(2000, '\0')
                                  << QStringLiteral("تصوير");
    QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n").append(2000, '\0')
                                 << QStringLiteral("تصوير");
    QByteArray shortJet = bytesOf(JetFixtures + QStringLiteral("filled3.QUORVIA")).left(4096 + 100);
    QTest::newRow("Jet file cut short") << shortJet << QStringLiteral("آسيب");
}

void TestExchangeFile::otherKindsNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(QStringLiteral("other.QUORVIA"));
    writeFile(path, bytes);
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(kind), qPrintable(file.problem()));
    QVERIFY(file.problem().contains(QStringLiteral("هيچ چيز بارگذاري نشد")));
}

void TestExchangeFile::answerThatIsNotATable_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("a view with a row")
        << QStringList{QStringLiteral("CREATE TABLE t (\"Code\" TEXT, %1)").arg([] {
                           QStringList c;
                           for (int i = 1; i <= 75; ++i)
                               c << QStringLiteral("\"%1\" TEXT").arg(i);
                           return c.join(u',');
                       }()),
                       QStringLiteral("INSERT INTO t (\"Code\") VALUES ('1')"),
                       QStringLiteral("CREATE VIEW \"Answer\" AS SELECT * FROM t")};
    // Reading this view never ends; it must be refused before any row is asked for.
    QStringList items;
    for (int i = 1; i <= 75; ++i)
        items << QStringLiteral("'1' AS \"%1\"").arg(i);
    QTest::newRow("an endless recursive view")
        << QStringList{QStringLiteral("CREATE VIEW \"answer\" AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                      "SELECT n + 1 FROM r) SELECT n AS \"Code\", %1 FROM r")
                           .arg(items.join(u','))};
}

void TestExchangeFile::answerThatIsNotATable()
{
    QFETCH(QStringList, statements);
    const QString path = m_dir.filePath(QStringLiteral("view.QUORVIA"));
    QFile::remove(path);
    sqlite(path, statements);
    const ExchangeFile file = ExchangeFile::read(path);
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(QStringLiteral("Answer")), qPrintable(file.problem()));
}

void TestExchangeFile::crashingJetFileRefused()
{
    if (!QDir(Shared).exists())
        QSKIP("../shared/fixtures/jet is not beside the project: the crashing file not tried");
    const ExchangeFile file = ExchangeFile::read(Shared + QStringLiteral("bad_umap_row.mdb"));
    QVERIFY(!file.isValid());
    QVERIFY2(file.problem().contains(QStringLiteral("آسيب")), qPrintable(file.problem()));
}

// Damage anywhere in a good file: every copy is read to an end, as a refusal with a message or
// as 75 valid responses, and the reading process (this test) is still there afterwards.
void TestExchangeFile::damagedCopiesRefusedOrRead()
{
    const QByteArray good = bytesOf(JetFixtures + QStringLiteral("varied.QUORVIA"));
    QVERIFY(!good.isEmpty());
    QRandomGenerator random(20240611);
    const QString path = m_dir.filePath(QStringLiteral("damaged.QUORVIA"));
    int refused = 0;
    for (int copy = 0; copy < 200; ++copy) {
        QByteArray bytes = good;
        const int changes = 1 + random.bounded(40);
        for (int i = 0; i < changes; ++i) {
            // Mostly the table definitions and data pages, where damage matters.
            const qsizetype at = random.bounded(4) == 0 ? random.bounded(bytes.size())
                                                        : 4096 + random.bounded(bytes.size() - 4096);
            bytes[at] = char(random.bounded(256));
        }
        if (copy % 10 == 9)
            bytes.truncate(random.bounded(bytes.size()));
        writeFile(path, bytes);
        const ExchangeFile file = ExchangeFile::read(path);
        if (!file.isValid()) {
            ++refused;
            QVERIFY(file.problem().contains(QStringLiteral("هيچ چيز بارگذاري نشد")));
            continue;
        }
        for (const QString& value : file.answers())
            QVERIFY(value.isEmpty() || (value.size() == 1 && value[0] >= u'1' && value[0] <= u'6'));
    }
    qInfo("%d of 200 damaged copies refused", refused);
}

QTEST_GUILESS_MAIN(TestExchangeFile)
#include "tst_exchangefile.moc"
