#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "game/game_flow.h"
#include "game/level_table.h"
#include "game/replay_player.h"
#include "null_ports.h"
#include "screen_rig.h"
#include "scripted_game.h"

namespace kov {
namespace {

// The thread's own processor time: the machine's other load does not count.
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class LastGame : public GameRecorder {
public:
    void GameFinished(const FinishedGame& game) override { m_game = game; }
    FinishedGame m_game;
};

// A Final Hard game won at a slow player's pace, every kind of press on
// the way: the longest replays players keep.
FinishedGame LongFinalHardGame()
{
    test::ScreenRig rig(QCoreApplication::applicationDirPath());
    bench::NullSound sound;
    bench::NullWindow window;
    bench::NullPrompter prompter;
    LastGame recorder;
    test::SteadyTimer timer;
    GameFlow flow(rig.field, rig.painter, window, timer, sound, prompter);
    flow.SetRecorder(&recorder);
    flow.ChangeLevel(5);
    test::GamePlan plan;
    plan.bChording = true;
    plan.dwMaxWait = 5000;
    test::ScriptedPlayer(flow, rig.field, timer, 20261218).Play(plan, [] {});
    return recorder.m_game;
}

// One frame of playback at 8x as the window shows it: the game's clock
// moved on by eight frames of 16 ms, every press and tick in them drawn,
// and the visible image painted to the window's size.
void BM_ReplayFrameAt8x(benchmark::State& state)
{
    const int nScale = static_cast<int>(state.range(0));
    static const FinishedGame game = LongFinalHardGame();
    test::ScreenRig rig(QCoreApplication::applicationDirPath(), nScale);
    bench::NullSound sound;
    ReplayPlayer player(rig.field, rig.painter, sound);
    QImage window(kClientWidth * nScale, kClientHeight * nScale, QImage::Format_RGB32);
    player.Begin(game);

    double dWorstMs = 0;
    double dWorstWallMs = 0;
    double dTotalMs = 0;
    std::int64_t nFrames = 0;
    for (auto _ : state) {
        if (player.IsOver()) {
            state.PauseTiming();
            player.Begin(game);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const double dStartMs = ThreadMs();
        player.Advance(8 * 16);
        QPainter painter(&window);
        painter.drawImage(0, 0, rig.canvas.ViewScreen());
        painter.end();
        const double dMs = ThreadMs() - dStartMs;
        dWorstMs = std::max(dWorstMs, dMs);
        dWorstWallMs = std::max(
            dWorstWallMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        dTotalMs += dMs;
        ++nFrames;
    }
    state.counters["worst_ms"] = dWorstMs;
    state.counters["worst_wall_ms"] = dWorstWallMs;
    state.counters["mean_ms"] = dTotalMs / static_cast<double>(std::max<std::int64_t>(nFrames, 1));
    state.counters["game_min"] = game.dwTime / 60000.0;
    state.counters["presses"] = static_cast<double>(game.presses.size());
}
// Twice through the whole game at 8x.
BENCHMARK(BM_ReplayFrameAt8x)->Arg(1)->Arg(2)->Iterations(40000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kov

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application; no display is needed for it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
