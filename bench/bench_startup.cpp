// Start-up to an idle main window, as whole processes: the program's start-up sequence with an
// empty database and with 100,000 and 1,000,000 subjects, against the floor of a bare Qt program
// that shows a window and quits, measured in the same run. The benchmark starts itself in a
// child mode for each measured process.
//
// Profiling one start-up: `bench_startup --make-database 100000 DIR` leaves an application
// directory with that many subjects; `bench_startup --child-main DIR` is then one measured start.

#include "BenchDatabase.h"
#include "PairedTimes.h"
#include "RatioReporter.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "kit/FontChoice.h"
#include "kit/FontPreload.h"
#include "kit/Fonts.h"
#include "main/Frm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

using namespace quorvia;

namespace {

QString self;

// Pairs per database, and the pause after each start that spreads them over about 30 s.
constexpr int Pairs = 80;
constexpr unsigned long PauseBetweenStartsMs = 100;

int showAndQuit(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 2;
    QApplication::processEvents(); // idle: every pending event handled
    return 0;
}

// The skins beside the databases, as in an installed application directory: the main window
// applies the current skin's style sheet at start-up.
bool copySkins(const QString& appDir)
{
    const QDir from(QStringLiteral(QUORVIA_APP_DIR "/skin"));
    const QDir to(appDir + QStringLiteral("/skin"));
    if (!to.mkpath(QStringLiteral(".")))
        return false;
    for (const QString& name : from.entryList(QDir::Files))
        if (!to.exists(name) && !QFile::copy(from.filePath(name), to.filePath(name)))
            return false;
    return true;
}

int childBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(860, 610);
    return showAndQuit(w);
}

// The bare window with one line of Persian text in Qt's default font: what any window that shows
// text pays on top of the floor (Qt reads the catalogue of installed fonts before the first text
// is laid out). Measured for the reader of the results, against no goal.
int childBareText(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(860, 610);
    QLabel label(QStringLiteral("براي اطلاع از آخرين به روز رساني ها عضو شويد"), &w);
    label.move(20, 20);
    return showAndQuit(w);
}

int childMain(int argc, char** argv, const char* dir)
{
    FontPreload fonts;
    QApplication app(argc, argv);
    // The program's folder is known from its first step; here the database folder stands for it.
    setAppDir(QString::fromLocal8Bit(dir));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installFontSubstitutions();
    FontChoice::load();
    const auto fontsRead = fonts.start();
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    if (!Database::openAll().ok)
        return 3;
    Frm1 w;
    return showAndQuit(w);
}

// One child process to its end (PairedTimes times it); false when it failed.
bool runChild(const QStringList& args)
{
    QProcess child;
    child.start(self, args);
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

// Each iteration starts a bare Qt window process and the process started with `args`, one right
// after the other, the one started first taking turns (PairedTimes): on this machine the process
// started second in a pair comes out faster, whichever it is. Pairs are spread over half a
// minute: the machine's two processors take turns being slower for tens of seconds, which a
// one-threaded window and a two-threaded start-up feel differently.
void againstBare(benchmark::State& state, const QStringList& args)
{
    const auto bare = [] { return runChild({QStringLiteral("--child-bare")}); };
    const auto figure = [&] { return runChild(args); };
    bench::PairedTimes::measure(state, bare, figure, "ms", 1e3,
                                [] { QThread::msleep(PauseBetweenStartsMs); });
}

// The program's start-up against the bare window. One start before the pairs is not counted: the
// first start in a folder draws the banner and keeps it, every later start reads it back.
void measurePairs(benchmark::State& state, const QString& dir)
{
    if (!runChild({QStringLiteral("--child-main"), dir})) {
        state.SkipWithError("child failed");
        return;
    }
    againstBare(state, {QStringLiteral("--child-main"), dir});
}

// For profiling one start-up outside the benchmark: an application directory with `subjects`
// subjects copied to `target`, to be started with --child-main (or the program itself).
int makeDatabase(int argc, char** argv, int subjects, const char* target)
{
    QCoreApplication app(argc, argv);
    const QDir to(QString::fromLocal8Bit(target));
    if (!to.mkpath(QStringLiteral(".")))
        return 2;
    bench::BenchDatabase made(subjects);
    Database::closeAll();
    const QDir from(made.path());
    for (const QString& name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), to.filePath(name)))
            return 3;
    return copySkins(to.path()) ? 0 : 3;
}

void BM_TextWindow(benchmark::State& state)
{
    againstBare(state, {QStringLiteral("--child-bare-text")});
}

void BM_StartupEmptyDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!copySkins(dir.path())) {
        state.SkipWithError("skins not copied");
        return;
    }
    measurePairs(state, dir.path());
}

void BM_Startup(benchmark::State& state)
{
    const QString dir = bench::BenchDatabase::at(static_cast<int>(state.range(0))).path();
    Database::closeAll(); // the child is the only one holding the database
    // The database was just written; its write-back to the disk would otherwise run during the
    // measured starts (a start reads the database and writes nothing).
    ::sync();
    if (!copySkins(dir)) {
        state.SkipWithError("skins not copied");
        return;
    }
    measurePairs(state, dir);
}

void registerAll()
{
    const auto options = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Pairs);
    };
    options(benchmark::RegisterBenchmark("BM_TextWindow", BM_TextWindow));
    options(benchmark::RegisterBenchmark("BM_StartupEmptyDatabase", BM_StartupEmptyDatabase));
    for (int subjects : {100000, 1000000})
        options(benchmark::RegisterBenchmark("BM_Startup", BM_Startup)->Arg(subjects));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare") == 0)
        return childBare(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare-text") == 0)
        return childBareText(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--child-main") == 0)
        return childMain(argc, argv, argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "--make-database") == 0)
        return makeDatabase(argc, argv, std::atoi(argv[2]), argv[3]);

    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    bench::RatioReporter reporter;
    using Goal = bench::RatioReporter::Goal;
    for (const char* n : {"100000", "1000000"})
        reporter.compareRatio(std::string("start-up to an idle main window, ") + n + " subjects",
                              std::string("BM_Startup/") + n, "ratio", Goal::TimeAtMost, 1.3);
    registerAll();
    bench::runWith(reporter, argc, argv);
    return 0;
}
