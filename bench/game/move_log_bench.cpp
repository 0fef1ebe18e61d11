#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/mine_field.h"
#include "game/move_log.h"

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
    log.Begin(5, BoardKind::Standard, pool, false);
    std::uint32_t dwTime = 0;
    int nInGame = 0;
    for (auto _ : state) {
        log.Record(LoggedPress{dwTime++, LoggedButton::Left, PressEffect::Opened, 3, -4});
        if (++nInGame == kPressesPerGame) {
            log.Begin(5, BoardKind::Standard, pool, false);
            nInGame = 0;
        }
    }
    benchmark::DoNotOptimize(log.Game().presses.data());
}
BENCHMARK(BM_LogPress)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace kov
