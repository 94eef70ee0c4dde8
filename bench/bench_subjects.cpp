// The subject directory over 100,000 stored subjects with realistic names (2,000 first names and
// 5,000 last names drawn at random, in both yeh/kaf spellings): opening it, searching by name,
// and the first letter typed, which reads a name list for completion.
#include "BenchDatabase.h"
#include "kit/Fonts.h"
#include "kit/Skin.h"
#include "subjects/FrmCode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvia;

namespace {

constexpr int SubjectCount = 100000;

bench::BenchDatabase& database()
{
    static bench::BenchDatabase db(SubjectCount, bench::BenchDatabase::Names::Realistic);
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
    // Budget: under 100 ms with 100,000 subjects; the name lists wait until they are wanted.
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
    if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS")) {
        // A look at the directory as it opens, and with a last name's list dropped down.
        FrmCode window;
        window.show();
        QApplication::processEvents();
        window.grab().save(qEnvironmentVariable("QUORVIA_SHOTS") + "/directory-100000.png");
        auto* box = window.findChild<QComboBox*>(QStringLiteral("DataCombo1"));
        box->showPopup();
        QApplication::processEvents();
        box->view()->window()->grab().save(qEnvironmentVariable("QUORVIA_SHOTS") +
                                           "/directory-100000-names.png");
        box->hidePopup();
    }
    state.counters["budget_ms"] = 100;
    state.counters["fetched_rows"] = shownRows;
}
BENCHMARK(BM_OpenDirectory)->Unit(benchmark::kMillisecond);

// One search by name with the list repainted; a different name each time, so each is a search.
void searchBy(benchmark::State& state, const char* boxName, const QStringList& names)
{
    database();
    FrmCode window;
    window.show();
    QApplication::processEvents();
    auto* box = window.findChild<QComboBox*>(QString::fromLatin1(boxName));
    auto* grid = window.findChild<QTableView*>(QStringLiteral("DataGrid1"));
    qsizetype turn = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        box->setEditText(names.at(turn++ * 7 % names.size()));
        benchmark::DoNotOptimize(grid->grab());
        found += grid->model()->rowCount();
    }
    if (found == 0)
        state.SkipWithError("the search found no subject");
    state.counters["budget_ms"] = 100;
    state.counters["rows_found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

void BM_SearchFirstName(benchmark::State& state)
{
    searchBy(state, "DataCombo6", bench::BenchDatabase::realisticFirstNames());
}
BENCHMARK(BM_SearchFirstName)->Unit(benchmark::kMillisecond);

void BM_SearchLastName(benchmark::State& state)
{
    searchBy(state, "DataCombo1", bench::BenchDatabase::realisticLastNames());
}
BENCHMARK(BM_SearchLastName)->Unit(benchmark::kMillisecond);

void BM_TypeFirstLetter(benchmark::State& state)
{
    // The first letter typed into the last-name box of a freshly opened directory: the name list
    // is read for completion, the completion popup shows and the (empty) search runs.
    database();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<FrmCode>();
        window->show();
        QApplication::processEvents();
        QLineEdit* line = window->findChild<QComboBox*>(QStringLiteral("DataCombo1"))->lineEdit();
        line->setFocus();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ک"));
        QApplication::sendEvent(line, &press);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_TypeFirstLetter)->Unit(benchmark::kMillisecond);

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
