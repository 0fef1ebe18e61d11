#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/level_table.h"
#include "game/mine_field.h"
#include "null_ports.h"

namespace kov {
namespace {

// Shuffling the pool and laying the board, as every new game does.
void BM_NewBoard(benchmark::State& state)
{
    Random15 rng;
    rng.Seed(20241215);
    bench::NullPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(static_cast<int>(state.range(0)), kLevelCount);
    for (auto _ : state) {
        field.NewBoard();
        benchmark::DoNotOptimize(field.Board().data());
    }
}
BENCHMARK(BM_NewBoard)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMicrosecond);

// The largest flood there can be: a level 5 board laid from a pool without
// mines, so that opening the centre opens all 919 interior cells. Real
// boards always carry 191 mines, so every real flood is smaller. The board
// is laid again outside the timed part of each iteration.
void BM_OpenCellFullFlood(benchmark::State& state)
{
    Random15 rng;
    bench::NullPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(5, kLevelCount);
    const std::vector<int> emptyPool(static_cast<std::size_t>(field.PoolSize()), 0);
    for (auto _ : state) {
        state.PauseTiming();
        field.LayBoard(emptyPool);
        state.ResumeTiming();
        benchmark::DoNotOptimize(field.OpenCell(field.Geometry().CenterIndex()));
    }
    state.counters["opened"] = field.Geometry().m_nCellNum - field.Geometry().m_nMineNum - field.ClosedNum();
}
BENCHMARK(BM_OpenCellFullFlood)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov
