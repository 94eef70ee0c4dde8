// Scoring one subject among 100,000 stored, and drawing the profile chart.
#include "AppDir.h"
#include "Database.h"
#include "Questionnaire.h"
#include "main/Dialogs.h"
#include "main/Fonts.h"
#include "report/ProfileChart.h"
#include "scoring/FrmkLID.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace quorvia;

namespace {

constexpr int SubjectCount = 100000;

// The database is built once per run, in one transaction, in a temporary application directory.
class StoredSubjects {
public:
    static StoredSubjects& instance()
    {
        static StoredSubjects s;
        return s;
    }
    bool ok() const { return m_ok; }

private:
    StoredSubjects()
    {
        setAppDir(m_dir.path());
        if (!Database::openAll().ok)
            return;
        QSqlDatabase db = Database::connection(DatabaseKind::Main);
        db.transaction();
        QStringList scoreColumns;
        for (const ScaleInfo& s : ScaleTable())
            scoreColumns << QLatin1Char('"') + s.scoreColumn.toString() + QLatin1Char('"');
        QSqlQuery ide(db);
        ide.prepare(QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"FName\", \"LName\", \"Sen\", \"Jens\", "
                                   "\"Taahol\", \"Tahsil\", \"Date\", \"Time\", \"Group\") "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QStringList itemColumns{QStringLiteral("\"Code\"")};
        QStringList marks{QStringLiteral("?")};
        for (int i = 1; i <= ItemCount; ++i) {
            itemColumns << QStringLiteral("\"%1\"").arg(i);
            marks << QStringLiteral("?");
        }
        QSqlQuery answer(db);
        answer.prepare(QStringLiteral("INSERT INTO \"Answer\" (%1) VALUES (%2)")
                           .arg(itemColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        std::mt19937 random(75);
        std::uniform_int_distribution<int> response(1, 6);
        bool ok = true;
        for (int n = 1; ok && n <= SubjectCount; ++n) {
            const QString code = QString::number(n);
            const QVariantList identity = {code,
                                           QStringLiteral("مريم"),
                                           QStringLiteral("رضايي"),
                                           QStringLiteral("34"),
                                           QStringLiteral("زن"),
                                           QStringLiteral("متأهل"),
                                           QStringLiteral("ليسانس"),
                                           QStringLiteral("1403/02/15"),
                                           QStringLiteral("10:30"),
                                           QStringLiteral("B")};
            for (int i = 0; i < identity.size(); ++i)
                ide.bindValue(i, identity[i]);
            answer.bindValue(0, code);
            for (int i = 1; i <= ItemCount; ++i)
                answer.bindValue(i, QString::number(response(random)));
            ok = ide.exec() && answer.exec();
        }
        m_ok = ok && db.commit();
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

void BM_LookupFloor(benchmark::State& state)
{
    // The floor: one bound lookup of an Answer row by code, nothing else.
    if (!StoredSubjects::instance().ok()) {
        state.SkipWithError("could not build the database");
        return;
    }
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT rowid, * FROM \"Answer\" WHERE \"Code\" = ? ORDER BY rowid LIMIT 1"));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> code(1, SubjectCount);
    for (auto _ : state) {
        q.bindValue(0, QString::number(code(random)));
        q.exec();
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_LookupFloor)->Unit(benchmark::kMicrosecond);

void BM_StoreFloor(benchmark::State& state)
{
    // The floor of storing: one committed update of the 15 score columns of a row, by rowid.
    if (!StoredSubjects::instance().ok()) {
        state.SkipWithError("could not build the database");
        return;
    }
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    QStringList sets;
    for (const ScaleInfo& s : ScaleTable())
        sets << QLatin1Char('"') + s.scoreColumn.toString() + QStringLiteral("\" = ?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE \"IDE\" SET %1 WHERE rowid = ?").arg(sets.join(QLatin1Char(','))));
    std::mt19937 random(3);
    std::uniform_int_distribution<int> row(1, SubjectCount);
    std::uniform_int_distribution<int> score(5, 30);
    for (auto _ : state) {
        db.transaction();
        for (int k = 0; k < ScaleCount; ++k)
            q.bindValue(k, score(random));
        q.bindValue(ScaleCount, row(random));
        q.exec();
        db.commit();
    }
}
BENCHMARK(BM_StoreFloor)->Unit(benchmark::kMicrosecond);

void BM_SelectScoreStore(benchmark::State& state)
{
    // Select subject: the code prompt (answered through the dialog seam), both lookups, the
    // lists, the 15 scores into the boxes and one committed write of the IDE row.
    if (!StoredSubjects::instance().ok()) {
        state.SkipWithError("could not build the database");
        return;
    }
    FrmkLID window;
    std::mt19937 random(2);
    std::uniform_int_distribution<int> code(1, SubjectCount);
    for (auto _ : state) {
        Dialogs::reset();
        Dialogs::setNextInput(QString::number(code(random)));
        window.selectSubject();
    }
    if (window.readyFlag() != QStringLiteral("1"))
        state.SkipWithError("no subject was scored");
}
BENCHMARK(BM_SelectScoreStore)->Unit(benchmark::kMicrosecond);

ProfileChartData sampleChart()
{
    ProfileChartData data;
    data.clinicName = QStringLiteral("کلينيک روانشناسي آرامش");
    data.unansweredCount = QStringLiteral("0");
    data.subject.code = QStringLiteral("1024");
    data.subject.nameLine = QStringLiteral("مريم رضايي");
    data.subject.age = QStringLiteral("34");
    data.subject.date = QStringLiteral("1403/02/15");
    for (int k = 0; k < ScaleCount; ++k)
        data.subject.scores[k] = QString::number(5 + (k * 7) % 26);
    return data;
}

void BM_RenderChart(benchmark::State& state)
{
    // Screen size (15 twips per pixel) and a 300 dpi print image.
    const double pixelsPerTwip = state.range(0) == 0 ? 1.0 / 15 : 300.0 / 1440;
    const auto layout = state.range(0) == 0 ? ProfileChart::Layout::Normal : ProfileChart::Layout::Print;
    const ProfileChartData data = sampleChart();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileChart::render(data, layout, pixelsPerTwip));
}
BENCHMARK(BM_RenderChart)->Arg(0)->Arg(1)->ArgName("print")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::closeAll();
    return 0;
}
