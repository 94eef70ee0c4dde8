// Record-view operations on a main database of 100,000 subjects, against a bare prepared
// SQLite lookup (the floor) measured in the same run.

#include "BenchDatabase.h"
#include "core/AnswerRecord.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/SubjectRecord.h"
#include "core/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace quorvia;

namespace {

// Codes are drawn from 1 to this number, and BM_AddSubjectRows starts numbering just above it, so
// changing it moves the table size and both code ranges together.
constexpr int Subjects = 100000;

// Built on the first call and kept until the process ends. Each benchmark calls it ahead of its
// timed loop, so building the rows is not measured, and all of them share one database.
bench::BenchDatabase& database()
{
    static bench::BenchDatabase db(Subjects);
    return db;
}

QString randomCode()
{
    // The fixed seed repeats the same sequence in every run. The generator is static, so a
    // benchmark carries on where the previous one stopped instead of starting over.
    static std::mt19937 rng(7);
    return QString::number(std::uniform_int_distribution<int>(1, Subjects)(rng));
}

void BM_Floor_PreparedLookup(benchmark::State& state)
{
    database();
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // Prepared once outside the loop, so a pass pays for drawing a code, binding, running and
    // stepping to the row, not for parsing SQL.
    q.prepare("SELECT rowid, * FROM \"IDE\" WHERE \"Code\" = ? ORDER BY rowid LIMIT 1");
    for (auto _ : state) {
        q.bindValue(0, randomCode());
        q.exec();
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_Floor_PreparedLookup);

void BM_SelectIdeByCode(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    for (auto _ : state)
        benchmark::DoNotOptimize(ide.selectBy("Code", randomCode()));
}
BENCHMARK(BM_SelectIdeByCode);

void BM_SelectAnswerByCode(benchmark::State& state)
{
    database();
    RecordView answer(DatabaseKind::Main, "Answer");
    for (auto _ : state) {
        answer.selectBy("Code", randomCode());
        // The record is built from the row just selected, so the time covers lookup and
        // conversion.
        benchmark::DoNotOptimize(AnswerRecord::fromView(answer));
    }
}
BENCHMARK(BM_SelectAnswerByCode);

void BM_SelectIdeByLastName(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    for (auto _ : state)
        benchmark::DoNotOptimize(ide.selectBy("LName", QStringLiteral("زهرا")));
}
BENCHMARK(BM_SelectIdeByLastName);

void BM_LastRow(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    for (auto _ : state)
        benchmark::DoNotOptimize(ide.moveLast());
}
BENCHMARK(BM_LastRow);

void BM_Count(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    for (auto _ : state)
        benchmark::DoNotOptimize(ide.count());
}
BENCHMARK(BM_Count);

void BM_IsEmpty(benchmark::State& state)
{
    database();
    RecordView answer(DatabaseKind::Main, "Answer");
    for (auto _ : state)
        benchmark::DoNotOptimize(answer.isEmpty());
}
BENCHMARK(BM_IsEmpty);

// Registration's storing action: a new IDE row and a new Answer row in one transaction.
void BM_AddSubjectRows(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    RecordView answer(DatabaseKind::Main, "Answer");
    // The increment comes before use, so the first code is 100001. The rows are committed and
    // stay, so benchmarks run later see larger tables.
    int n = Subjects;
    for (auto _ : state) {
        const QString code = QString::number(++n);
        // Opened before the first row and committed after the second, so each subject costs one
        // commit, not two.
        Transaction tx(DatabaseKind::Main);
        ide.addRow();
        SubjectRecord s;
        s.code = code;
        s.fName = "x";
        s.identityTo(ide);
        ide.writeRow();
        answer.addRow();
        answer.setValue("Code", code);
        answer.writeRow();
        tx.commit();
    }
}
BENCHMARK(BM_AddSubjectRows);

// Storing one changed answer of an existing row.
void BM_WriteAnswerRow(benchmark::State& state)
{
    database();
    RecordView answer(DatabaseKind::Main, "Answer");
    int flip = 0;
    for (auto _ : state) {
        answer.selectBy("Code", randomCode());
        // The stored values run 2, 3, 4, 5, 6, 1 and round again.
        answer.setValue("40", QString::number(1 + (++flip % 6)));
        benchmark::DoNotOptimize(answer.writeRow());
    }
}
BENCHMARK(BM_WriteAnswerRow);

void BM_Reread(benchmark::State& state)
{
    database();
    RecordView ide(DatabaseKind::Main, "IDE");
    for (auto _ : state) {
        // The selection is timed too; BM_SelectIdeByCode shows its share.
        ide.selectBy("Code", randomCode());
        ide.reread();
    }
}
BENCHMARK(BM_Reread);

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers need the application object, so it exists before any benchmark opens the
    // database.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
