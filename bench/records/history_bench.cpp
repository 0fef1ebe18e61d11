#include <cstdlib>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "history_games.h"
#include "null_ports.h"
#include "records/game_history.h"
#include "dialogs/kov_stats.h"

namespace kov {
namespace {

constexpr int kHistoryGames = 100000;

// A Final Hard win of 400 presses: the largest row a player writes.
FinishedGame LargestGame(int n)
{
    return test::MakeGame({.nLevel = n % kLevelCount,
                           .kind = static_cast<BoardKind>(n % 2),
                           .result = static_cast<GameResult>(n % 4),
                           .dwTime = 30000u + static_cast<std::uint32_t>(n % 97) * 1000u,
                           .nClicks = 400,
                           .bRetry = n % 50 == 0,
                           .bHinted = n % 40 == 0},
                          1'800'000'000 + n);
}

// The history the window reads, made once for the run: a player's
// hundred thousand games, every level and kind and result.
const std::string& FullHistory()
{
    static QTemporaryDir s_dir;
    static const std::string s_strPath = [] {
        const std::string strPath = (s_dir.path() + QStringLiteral("/kovarine.db")).toStdString();
        HistoryStore store(strPath);
        store.Open();
        for (int n = 0; n < kHistoryGames; ++n)
            store.Record(LargestGame(n));
        return strPath;
    }();
    return s_strPath;
}

// What the game's end adds to the window's thread: one game, board and
// presses, written and committed into a history that already holds many.
void BM_RecordOneGame(benchmark::State& state)
{
    QTemporaryDir dir;
    HistoryStore store((dir.path() + QStringLiteral("/kovarine.db")).toStdString());
    if (store.Open()) {
        state.SkipWithError("the history did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        if (store.Record(LargestGame(n++))) {
            state.SkipWithError("a game was not written");
            return;
        }
    }
}
BENCHMARK(BM_RecordOneGame)->Unit(benchmark::kMicrosecond);

// Ctrl+T to the window on the screen: the statistics of 100,000 games read
// and counted, every cell filled, the window shown and painted.
void BM_OpenStatisticsWindow(benchmark::State& state)
{
    bench::NullPrompter prompter;
    GameHistory history(FullHistory(), prompter);
    history.OpenAtStart();
    for (auto _ : state) {
        TfrmStatistics window(history, prompter, QIcon());
        window.ShowFigures();
        window.show();
        QApplication::processEvents();
        window.repaint();
    }
    state.SetLabel(std::to_string(kHistoryGames) + " games");
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond);

// What the history adds to the game's start: opening it and checking that
// it is ours.
void BM_OpenHistoryAtStart(benchmark::State& state)
{
    bench::NullPrompter prompter;
    const std::string& strPath = FullHistory();
    for (auto _ : state) {
        GameHistory history(strPath, prompter);
        history.OpenAtStart();
    }
}
BENCHMARK(BM_OpenHistoryAtStart)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
