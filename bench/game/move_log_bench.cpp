#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/game_figures.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/move_log.h"
#include "null_ports.h"

namespace kov {
namespace {

// What logging adds to a press in play. A new game begins every 4096
// presses, more than a game of the largest level takes, so the cost of
// beginning one is shared among them as it is in play.
void BM_LogPress(benchmark::State& state)
{
    constexpr int kPressesPerGame = 4096;
    const std::vector<int> pool(912, 0); // the largest level's pool
    MoveLog log;
    log.Begin(5, BoardKind::Standard, pool, false, false);
    std::uint32_t dwTime = 0;
    int nInGame = 0;
    for (auto _ : state) {
        log.Record(LoggedPress{dwTime++, LoggedButton::Left, PressEffect::Opened, 3, -4});
        if (++nInGame == kPressesPerGame) {
            log.Begin(5, BoardKind::Standard, pool, false, false);
            nInGame = 0;
        }
    }
    benchmark::DoNotOptimize(log.Game().presses.data());
}
BENCHMARK(BM_LogPress)->Unit(benchmark::kNanosecond);

// The figures counted as a game of the largest level ends, on the window's
// thread, before its history is written.
void BM_FiguresOfLargestBoard(benchmark::State& state)
{
    Random15 rng;
    rng.Seed(20261217);
    bench::NullPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(5, kLevelCount);
    field.NewBoard();
    field.OpenCell(field.Geometry().CenterIndex());
    const std::vector<LoggedPress> presses(500, LoggedPress{1000, LoggedButton::Left, PressEffect::Opened, 3, -4});
    int nBbbv = 0;
    for (auto _ : state) {
        nBbbv = FiguresOf(field.Geometry(), field.Board(), presses).nBbbv;
        benchmark::DoNotOptimize(nBbbv);
    }
    state.counters["3BV"] = nBbbv;
}
BENCHMARK(BM_FiguresOfLargestBoard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov
