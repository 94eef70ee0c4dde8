/*
 * Builds a temporary application directory whose main database is filled with generated subjects
 * for benchmarks to run against. The constructor makes the directory the application's, opens the
 * databases and writes one "IDE" row and one "Answer" row per subject through two prepared
 * inserts. Content comes from the subject number or from a generator with a fixed seed, so a given
 * size and name kind repeats from run to run. The application directory and the connections are
 * shared by the whole process, so two instances must not overlap; at() keeps to that by holding
 * one instance and dropping it before making another.
 */
#include "BenchDatabase.h"

#include "core/AppDir.h"
#include "core/Database.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

#include <unistd.h>

namespace quorvia::bench {

namespace {

// Every pairing of the parts, in order, up to `count` names.
QStringList pairings(const QStringList& first, const QStringList& second, qsizetype count)
{
    // The second part varies fastest: with 40 endings, names 0 to 39 share the first stem and name
    // 40 starts the next. Fewer pairings than `count` give a shorter list.
    QStringList names;
    for (const QString& a : first)
        for (const QString& b : second)
            if (names.size() < count)
                names << a + b;
    return names;
}

// The text as a keyboard with the Arabic yeh and kaf would type it.
QString arabicForms(QString text)
{
    // Works on its own copy, so the pool the name was drawn from keeps its Persian letters.
    return text.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
}

} // namespace

QStringList BenchDatabase::realisticFirstNames()
{
    // Compound first names as clinics see them ("محمدرضا", "فاطمه‌زهرا"): 50 × 40 parts.
    const QStringList first{
        "محمد",  "علی",   "حسین",   "رضا",    "امیر",  "مهدی",  "حسن",    "یوسف",   "کریم",  "سید",
        "فاطمه", "زهرا",  "مریم",   "سارا",   "نرگس",  "لیلا",  "مینا",   "نازنین", "کیمیا", "یاسمن",
        "پریسا", "شیرین", "آرش",    "کاوه",   "بهرام", "سیاوش", "کامران", "پیمان",  "یاسر",  "نیما",
        "ساناز", "بهاره", "الهام",  "کتایون", "ژاله",  "مهسا",  "نیلوفر", "تینا",   "رویا",  "سمیرا",
        "امید",  "بابک",  "داریوش", "فرهاد",  "کیوان", "مجید",  "وحید",   "سعید",   "هادی",  "یزدان"};
    const QStringList second{"",      "رضا",  "علی",   "حسین",   "کاظم",  "تقی",   "جواد",  "باقر",
                             "صادق",  "کریم", "یار",   "مهر",    "دخت",   "ناز",   "گل",    "بانو",
                             "سادات", "زاده", "الدین", "یحیی",   "کیان",  "پارسا", "آرین",  "یکتا",
                             "نیک",   "سینا", "مانی",  "دانیال", "کوروش", "شایان", "ایلیا", "کسری",
                             "پویا",  "سپهر", "یاشار", "کیا",    "رادین", "آیین",  "مهیار", "بردیا"};
    // The limit equals 50 × 40, so nothing is cut; if either list grows, the limit must grow with
    // it.
    return pairings(first, second, 2000);
}

QStringList BenchDatabase::realisticLastNames()
{
    // Family names: 125 stems × 40 endings.
    QStringList stems;
    // 25 roots × 5 joins give the 125 stems.
    const QStringList roots{"احمد",  "کریم",  "رحیم",  "حسین",   "یزد",  "کرمان", "شیراز", "تهران", "کاشان",
                            "قزوین", "رشت",   "تبریز", "اصفهان", "سبز",  "نیک",   "پاک",   "کیان",  "مهر",
                            "شکیب",  "یگانه", "کامل",  "صادق",   "باقر", "جعفر",  "موسی"};
    const QStringList joins{"", "ی", "یان", "کار", "ی‌نیک"};
    for (const QString& root : roots)
        for (const QString& join : joins)
            stems << root + join;
    const QStringList endings{"",    "زاده", "پور",   "نژاد", "فر",   "راد",  "منش",  "نیا",
                              "کیا", "دوست", "خواه",  "یار",  "پناه", "فرد",  "مقدم", "آبادی",
                              "لو",  "وند",  "کهن",   "بیگی", "نیکو", "کیش",  "پیشه", "گر",
                              "گلی", "شاهی", "مهر",   "آذر",  "یکتا", "کار",  "پرست", "جو",
                              "زند", "سرشت", "یگانه", "کوهی", "دشتی", "بحری", "کرمی", "یزدی"};
    return pairings(stems, endings, 5000);
}

BenchDatabase::BenchDatabase(int subjects, Names nameKind) : m_subjects(subjects)
{
    setAppDir(m_dir.path());
    Database::openAll();
    m_mainFile = Database::path(DatabaseKind::Main);
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    // Without the transaction each of the 2 × `subjects` inserts would be committed separately.
    db.transaction();

    // This order is the binding order in the loop below: seven fixed columns, then one per scale.
    // The loop binds ScaleCount scores, so that number must equal the number of ScaleTable()
    // entries.
    QStringList ideColumns{"\"Code\"", "\"FName\"", "\"LName\"", "\"Sen\"",
                           "\"Jens\"", "\"Group\"", "\"Date\""};
    for (const ScaleInfo& s : ScaleTable())
        ideColumns << Schema::quote(s.scoreColumn.toString());
    QSqlQuery ide(db);
    ide.prepare(
        QStringLiteral("INSERT INTO \"IDE\" (%1) VALUES (%2)")
            .arg(ideColumns.join(','), QStringList(ideColumns.size(), QStringLiteral("?")).join(',')));
    QStringList answerColumns{"\"Code\""};
    for (int i = 1; i <= ItemCount; ++i)
        answerColumns << Schema::quote(QString::number(i));
    QSqlQuery answer(db);
    answer.prepare(
        QStringLiteral("INSERT INTO \"Answer\" (%1) VALUES (%2)")
            .arg(answerColumns.join(','), QStringList(answerColumns.size(), QStringLiteral("?")).join(',')));

    QVariantList responses;
    for (int r = 1; r <= 6; ++r)
        responses << QString::number(r);
    const QStringList names{"علي", "مريم", "رضا", "زهرا", "حسين", "فاطمه"};
    const QStringList firstNames = nameKind == Names::Realistic ? realisticFirstNames() : names;
    const QStringList lastNames = nameKind == Names::Realistic ? realisticLastNames() : names;
    QRandomGenerator random(1405); // the same names on every run
    for (int n = 1; n <= subjects; ++n) {
        const QString code = QString::number(n);
        // With few names the first changes with every subject and the last with every seventh, so
        // the pair repeats after 42 subjects: n = 1 and n = 43 both take names[1] and names[0].
        QString fName = names[n % names.size()];
        QString lName = names[(n / 7) % names.size()];
        if (nameKind == Names::Realistic) {
            // Each subject takes four draws in a fixed order, so subject n gets the same name
            // whatever `subjects` is. The letter forms of the two names are drawn separately, so
            // one row may mix them.
            fName = firstNames[random.bounded(int(firstNames.size()))];
            lName = lastNames[random.bounded(int(lastNames.size()))];
            if (random.bounded(2) == 0)
                fName = arabicForms(fName);
            if (random.bounded(2) == 0)
                lName = arabicForms(lName);
        }
        int col = 0;
        ide.bindValue(col++, code);
        ide.bindValue(col++, fName);
        ide.bindValue(col++, lName);
        ide.bindValue(col++, QString::number(18 + n % 50));
        ide.bindValue(col++, n % 2 ? QStringLiteral("مرد") : QStringLiteral("زن"));
        ide.bindValue(col++, QString(QChar(u'A' + n % 7)));
        ide.bindValue(col++, QStringLiteral("1405/09/23"));
        // Scores from 5 to 30, made from n and k alone and not from the answers bound below: n =
        // 1, k = 0 gives 6.
        for (int k = 0; k < ScaleCount; ++k)
            ide.bindValue(col++, 5 + (n + k) % 26);
        ide.exec();
        answer.bindValue(0, code);
        // Position 0 holds the code, so item i binds at position i; n = 1, i = 1 picks
        // responses[2], which is "3".
        for (int i = 1; i <= ItemCount; ++i)
            answer.bindValue(i, responses[(n + i) % 6]);
        answer.exec();
    }
    db.commit();
    // Written back now rather than by the kernel while the figures are measured: a flush during
    // write-back of the freshly built file takes several times as long.
    ::sync();
}

namespace {
std::unique_ptr<BenchDatabase> current;
} // namespace

BenchDatabase& BenchDatabase::at(int subjects)
{
    // Dropped while the application still lives: closing the database needs Qt's list of
    // connections, which is gone by the time static objects are destroyed.
    static const bool dropAtExit = [] {
        qAddPostRoutine([] { current.reset(); });
        return true;
    }();
    Q_UNUSED(dropAtExit);
    if (!current || current->subjects() != subjects) {
        // Emptied first: assignment alone would build the new database and then destroy the old
        // one, whose destructor closes all databases and clears the application directory.
        // References from earlier calls with another size end here.
        current.reset();
        current = std::make_unique<BenchDatabase>(subjects);
    }
    return *current;
}

BenchDatabase::~BenchDatabase()
{
    // Closed while the files still exist: m_dir removes them when it is destroyed, after this
    // body.
    Database::closeAll();
    setAppDir(QString());
}

} // namespace quorvia::bench
