#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/hint.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "null_ports.h"

namespace kov {
namespace {

double ThreadCpuMillis()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The given fraction of sorted times, the 99th percentile for 0.99.
double Percentile(const std::vector<double>& sorted, double dFraction)
{
    return sorted[static_cast<std::size_t>(dFraction * static_cast<double>(sorted.size() - 1))];
}

// A no-guess board as a new game lays it, one seed after another. A player
// feels the slow boards, not the average, so each board is timed on its
// own and the median and the 99th percentile are reported beside the mean.
// Wall time is what the player waits; thread CPU time is the same work
// without the waits of a busy machine.
void BM_NewNoGuessBoard(benchmark::State& state)
{
    Random15 rng;
    bench::NullPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(static_cast<int>(state.range(0)), kLevelCount);
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    std::uint32_t dwSeed = 0;
    int nDraws = 0;
    int nMoves = 0;
    int nFailed = 0;
    for (auto _ : state) {
        rng.Seed(++dwSeed);
        const double dCpuStart = ThreadCpuMillis();
        const auto start = std::chrono::steady_clock::now();
        const NoGuessOutcome outcome = field.NewNoGuessBoard();
        const auto stop = std::chrono::steady_clock::now();
        cpuMillis.push_back(ThreadCpuMillis() - dCpuStart);
        millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        nDraws += outcome.nDraws;
        nMoves += outcome.nMoves;
        nFailed += outcome.bNoGuess ? 0 : 1;
    }
    std::sort(millis.begin(), millis.end());
    std::sort(cpuMillis.begin(), cpuMillis.end());
    const double nBoards = static_cast<double>(millis.size());
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["p99_ms"] = Percentile(millis, 0.99);
    state.counters["cpu_median_ms"] = Percentile(cpuMillis, 0.5);
    state.counters["cpu_p99_ms"] = Percentile(cpuMillis, 0.99);
    state.counters["max_ms"] = millis.back();
    state.counters["draws"] = nDraws / nBoards;
    state.counters["moves"] = nMoves / nBoards;
    state.counters["failed"] = nFailed;
}
BENCHMARK(BM_NewNoGuessBoard)->DenseRange(0, kLevelCount - 1)->Iterations(2000)->Unit(benchmark::kMillisecond);

// What the hint key costs: a Final Hard board with the centre open, the
// solver built and run over what the player sees.
void BM_FindHint(benchmark::State& state)
{
    Random15 rng;
    rng.Seed(20241215);
    bench::NullPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(5, kLevelCount);
    field.NewNoGuessBoard();
    field.OpenCell(field.Geometry().CenterIndex());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindHint(field));
    }
}
BENCHMARK(BM_FindHint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov
