// The records on a local PostgreSQL server against the same records in the SQLite file, in one
// run, with 100,000 subjects: select, score and store one subject, and open the subject
// directory. The server is a throwaway cluster of the benchmark's own (scripts/pg-cluster,
// reached through its Unix socket), filled from the SQLite database by the same copy an import uses.
#include "BenchDatabase.h"
#include "BenchServer.h"
#include "RatioReporter.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QSqlDatabase>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace quorvia;

namespace {

constexpr int SubjectCount = 100000;

enum class Store { Sqlite, Server };

// Both stores, made once per run; the program is pointed at one of them at a time.
struct Stores {
    bench::BenchDatabase sqlite{SubjectCount};
    bench::BenchServer server{sqlite.mainFile()};
};

Stores& stores()
{
    static Stores made;
    return made;
}

// Points the program at a store; false (with the reason given to the benchmark) when it cannot.
bool use(Store store, benchmark::State& state)
{
    Stores& all = stores();
    if (store == Store::Server && !all.server.isReady()) {
        state.SkipWithError(qPrintable(QStringLiteral("no server: ") + all.server.problem()));
        return false;
    }
    const QString dir = store == Store::Server ? all.server.appDir() : all.sqlite.path();
    if (appDir() != dir) {
        Database::closeAll();
        setAppDir(dir);
        const DatabaseStatus status = Database::openAll();
        if (!status.ok) {
            state.SkipWithError(qPrintable(DatabaseProblemText::unusable(status)));
            return false;
        }
    }
    const bool onServer = Database::connection(DatabaseKind::Main).driverName() == QLatin1String("QPSQL");
    if (onServer != (store == Store::Server)) {
        state.SkipWithError("the program did not open the store asked for");
        return false;
    }
    return true;
}

void selectScoreStore(benchmark::State& state, Store store)
{
    // The scoring window's whole step: the code prompt (answered through the dialog seam), both
    // lookups, the lists, the 15 scores into the boxes and one committed write of the IDE row.
    if (!use(store, state))
        return;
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
    state.counters["budget_ms"] = 2;
}

void openDirectory(benchmark::State& state, Store store)
{
    // The directory opened, its first rows fetched and painted; the list is lazy on both stores.
    if (!use(store, state))
        return;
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

void BM_SelectScoreStoreSqlite(benchmark::State& state)
{
    selectScoreStore(state, Store::Sqlite);
}
void BM_OpenDirectorySqlite(benchmark::State& state)
{
    openDirectory(state, Store::Sqlite);
}
void BM_SelectScoreStoreServer(benchmark::State& state)
{
    selectScoreStore(state, Store::Server);
}
void BM_OpenDirectoryServer(benchmark::State& state)
{
    openDirectory(state, Store::Server);
}

// SQLite first, then the server: the program switches stores once.
BENCHMARK(BM_SelectScoreStoreSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDirectorySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectScoreStoreServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDirectoryServer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    bench::RatioReporter reporter;
    reporter.compare("select, score and store one subject among 100,000: server against SQLite",
                     "BM_SelectScoreStoreServer", "BM_SelectScoreStoreSqlite",
                     bench::RatioReporter::Goal::TimeAtMost, 3.0);
    reporter.compare("open the subject directory with 100,000 subjects: server against SQLite",
                     "BM_OpenDirectoryServer", "BM_OpenDirectorySqlite",
                     bench::RatioReporter::Goal::TimeAtMost, 2.0);
    bench::runWith(reporter, argc, argv);
    Database::closeAll();
    setAppDir(QString());
    return 0;
}
