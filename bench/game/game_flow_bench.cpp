#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/game_flow.h"
#include "null_ports.h"

namespace kov {
namespace {

// A level 5 pool whose only mines form the ring two steps from the centre:
// starting the game opens just the central seven, and a later click far
// out floods every cell outside the ring, 900 of the 919.
std::vector<int> RingPool(const BoardGeometry& geo)
{
    const int nCentre = geo.CenterIndex();
    std::vector<int> central{nCentre};
    for (const int d : geo.NeighbourOffsets(0)) {
        central.push_back(nCentre + d);
    }
    std::vector<int> ring;
    for (const int q : central) {
        for (const int d : geo.NeighbourOffsets(geo.ColumnOf(q))) {
            if (std::find(central.begin(), central.end(), q + d) == central.end()) {
                ring.push_back(q + d);
            }
        }
    }
    std::vector<int> pool;
    const int N = geo.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            const int q = geo.Index(j, k);
            if (geo.ClassifyCell(j, k) == CellKind::Interior &&
                std::find(central.begin(), central.end(), q) == central.end()) {
                pool.push_back(std::find(ring.begin(), ring.end(), q) != ring.end() ? cvMine : 0);
            }
        }
    }
    return pool;
}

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
    const std::vector<int> pool = RingPool(field.Geometry());
    const CellRect far = field.Geometry().SpriteRect(0, 12);
    const int X = far.nLeft + field.Geometry().m_nHalfWidth;
    const int Y = far.nTop + field.Geometry().m_nHalfHeight;

    int nOpened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.LayBoard(pool);
        flow.StartGame();
        flow.Timer1Timer(); // into play
        const int nClosedBefore = field.ClosedNum();
        state.ResumeTiming();

        flow.imgViewScreenMouseDown(mbLeft, X, Y);

        state.PauseTiming();
        nOpened = nClosedBefore - field.ClosedNum();
        flow.ResetGame();
        flow.Timer1Timer(); // back to idle
        state.ResumeTiming();
    }
    state.counters["opened"] = nOpened;
}
BENCHMARK(BM_ClickLargestFlood)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov
