// Scoring one subject among 100,000 and among 1,000,000 stored, against a prepared update with
// commit measured in the same run, and drawing the profile chart.
#include "BenchDatabase.h"
#include "PairedTimes.h"
#include "RatioReporter.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "core/Questionnaire.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "report/ProfileChart.h"
#include "scoring/FrmkLID.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using namespace quorvia;

namespace {

// Each size's database is built once per run, in one transaction; the benchmarks below are
// registered smaller size first so that the larger one replaces it only once.
void ready(const benchmark::State& state)
{
    bench::BenchDatabase::at(static_cast<int>(state.range(0)));
}

int subjectCount(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// Rows 1 … count in a scattered order that does not repeat until every row had its turn, also
// across the several runs the benchmark library makes of one benchmark. A row written again with
// the bytes it already holds leaves its page clean, and SQLite then commits without writing or
// flushing anything: repeating a run's rows (or a subject's scores) would measure no store.
class DistinctRows {
public:
    static DistinctRows& of(const std::string& benchmark, int count)
    {
        static std::map<std::pair<std::string, int>, DistinctRows> walks;
        return walks.try_emplace({benchmark, count}, count).first->second;
    }
    explicit DistinctRows(int count) : m_count(count) {}
    int next()
    {
        // 7919 is a prime that divides no count used here, so the walk visits every row once.
        return static_cast<int>((m_step++ * 7919) % m_count) + 1;
    }

private:
    qint64 m_count;
    qint64 m_step = 0;
};

void BM_LookupFloor(benchmark::State& state)
{
    // The floor: one bound lookup of an Answer row by code, nothing else.
    ready(state);
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT rowid, * FROM \"Answer\" WHERE \"Code\" = ? ORDER BY rowid LIMIT 1"));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> code(1, subjectCount(state));
    for (auto _ : state) {
        q.bindValue(0, QString::number(code(random)));
        q.exec();
        benchmark::DoNotOptimize(q.next());
    }
}

// The floor of storing: one committed update of the 15 score columns of a row, by rowid.
class StoreFloor {
public:
    explicit StoreFloor(int subjects)
        : m_db(Database::connection(DatabaseKind::Main)), m_update(m_db),
          m_rows(DistinctRows::of("store floor", subjects))
    {
        QStringList sets;
        for (const ScaleInfo& s : ScaleTable())
            sets << QLatin1Char('"') + s.scoreColumn.toString() + QStringLiteral("\" = ?");
        m_update.prepare(
            QStringLiteral("UPDATE \"IDE\" SET %1 WHERE rowid = ?").arg(sets.join(QLatin1Char(','))));
    }
    bool storeOne()
    {
        static std::mt19937 random(3);
        std::uniform_int_distribution<int> score(5, 30);
        m_db.transaction();
        for (int k = 0; k < ScaleCount; ++k)
            m_update.bindValue(k, score(random));
        m_update.bindValue(ScaleCount, m_rows.next());
        const bool updated = m_update.exec();
        return m_db.commit() && updated;
    }

private:
    QSqlDatabase m_db;
    QSqlQuery m_update;
    DistinctRows& m_rows;
};

// Select subject: the code prompt (answered through the dialog seam), both lookups, the lists,
// the 15 scores into the boxes and one committed write of the IDE row.
class Scoring {
public:
    explicit Scoring(int subjects) : m_codes(DistinctRows::of("select score store", subjects))
    {
        // Open, as the clinician has it: on a window never shown each selection would show its
        // panels for the first time again.
        m_window.show();
    }
    void scoreOne()
    {
        Dialogs::reset();
        Dialogs::setNextInput(QString::number(m_codes.next()));
        m_window.selectSubject();
    }
    bool scored() const { return m_window.readyFlag() == QStringLiteral("1"); }

private:
    FrmkLID m_window;
    DistinctRows& m_codes;
};

void BM_StoreFloor(benchmark::State& state)
{
    ready(state);
    StoreFloor floor(subjectCount(state));
    for (auto _ : state)
        if (!floor.storeOne()) {
            state.SkipWithError("the update failed");
            break;
        }
}

void BM_SelectScoreStore(benchmark::State& state)
{
    ready(state);
    Scoring scoring(subjectCount(state));
    for (auto _ : state)
        scoring.scoreOne();
    if (!scoring.scored())
        state.SkipWithError("no subject was scored");
}

void BM_StorePairs(benchmark::State& state)
{
    // The goal's measure: the floor and the figure in pairs (PairedTimes), so that both see the
    // same machine and the same disk: how long a flush takes here drifts by half within seconds.
    ready(state);
    StoreFloor floor(subjectCount(state));
    Scoring scoring(subjectCount(state));
    const bool measured = bench::PairedTimes::measure(
        state, [&] { return floor.storeOne(); }, [&] { return scoring.scoreOne(), true; }, "us", 1e6);
    if (measured && !scoring.scored())
        state.SkipWithError("no subject was scored");
}

// Smaller size first: each database is built once.
BENCHMARK(BM_LookupFloor)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFloor)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectScoreStore)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorePairs)->Arg(100000)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupFloor)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFloor)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectScoreStore)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorePairs)->Arg(1000000)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    bench::RatioReporter reporter;
    for (const char* n : {"100000", "1000000"})
        reporter.compareRatio(std::string("select, score and store one subject, ") + n + " subjects",
                              std::string("BM_StorePairs/") + n, "ratio",
                              bench::RatioReporter::Goal::TimeAtMost, 1.5);
    bench::runWith(reporter, argc, argv);
    Database::closeAll();
    return 0;
}
