#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/game_flow.h"
#include "null_ports.h"
#include "ring_pool.h"

namespace kov {
namespace {

// One left press in play, from the mouse handler through the flood to the
// (empty) drawing: what the player waits for after the biggest click.
void BM_ClickLargestFlood(benchmark::State& state)
{
    Random15 rng;
    rng.Seed(20241215);
    bench::NullPainter painter;
    bench::NullScreen screen;
    bench::NullWindow window;
    bench::NullTimer timer;
    bench::NullSound sound;
    bench::NullPrompter prompter;
    MineField field(rng, painter, [](const std::string&) {});
    GameFlow flow(field, screen, window, timer, sound, prompter);
    flow.ChangeLevel(5);
    const std::vector<int> pool = bench::RingPool(field.Geometry());
    const CellRect far = field.Geometry().SpriteRect(0, 12);
    const int X = far.nLeft + field.Geometry().m_nHalfWidth;
    const int Y = far.nTop + field.Geometry().m_nHalfHeight;

    int nOpened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.LayBoard(pool);
        flow.StartGame();
        flow.Tick(); // into play
        const int nClosedBefore = field.ClosedNum();
        state.ResumeTiming();

        flow.Press(mbLeft, X, Y);

        state.PauseTiming();
        nOpened = nClosedBefore - field.ClosedNum();
        flow.ResetGame();
        flow.Tick(); // back to idle
        state.ResumeTiming();
    }
    state.counters["opened"] = nOpened;
}
BENCHMARK(BM_ClickLargestFlood)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov
