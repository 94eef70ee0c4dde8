// The subject directory over 100,000 stored subjects: opening it, and one search by name.
#include "BenchDatabase.h"
#include "main/Fonts.h"
#include "main/Skin.h"
#include "subjects/FrmCode.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvia;

namespace {

constexpr int SubjectCount = 100000;

bench::BenchDatabase& database()
{
    static bench::BenchDatabase db(SubjectCount);
    return db;
}

void BM_OpenDialogFloor(benchmark::State& state)
{
    // The floor: an empty skinned dialog created, shown, painted and closed.
    for (auto _ : state) {
        QDialog window;
        window.resize(800, 540);
        applyCurrentSkin(&window);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_OpenDialogFloor)->Unit(benchmark::kMillisecond);

void BM_OpenDirectory(benchmark::State& state)
{
    // Budget: under 100 ms with 100,000 subjects, the list and both name lists read.
    database();
    int shownRows = 0;
    for (auto _ : state) {
        FrmCode window;
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        shownRows = window.findChild<QTableView*>(QStringLiteral("DataGrid1"))->model()->rowCount();
    }
    if (shownRows == 0)
        state.SkipWithError("the list shows no subject");
    state.counters["budget_ms"] = 100;
    state.counters["fetched_rows"] = shownRows;
}
BENCHMARK(BM_OpenDirectory)->Unit(benchmark::kMillisecond);

void BM_SearchFirstName(benchmark::State& state)
{
    // One search by first name (both letter forms, about 16,700 matches) with the list repainted.
    database();
    FrmCode window;
    window.show();
    QApplication::processEvents();
    auto* box = window.findChild<QComboBox*>(QStringLiteral("DataCombo6"));
    auto* grid = window.findChild<QTableView*>(QStringLiteral("DataGrid1"));
    const QString names[] = {QStringLiteral("علي"), QStringLiteral("مريم")};
    int turn = 0;
    for (auto _ : state) {
        box->setEditText(names[turn++ % 2]); // a different name each time, so each is a search
        benchmark::DoNotOptimize(grid->grab());
    }
    if (grid->model()->rowCount() == 0)
        state.SkipWithError("the search found no subject");
}
BENCHMARK(BM_SearchFirstName)->Unit(benchmark::kMillisecond);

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
    return 0;
}
