#pragma once

#include <chrono>
#include <cstdint>
#include <set>

#include "game_flow_fixture.h"

// The level-0 game flow with a recorder that keeps every finished game.
namespace kov::test {

inline std::int64_t SecondsNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FinishedGameTest : public GameFlowTest {
public:
    FinishedGameTest() { m_flow.SetRecorder(&m_kept); }

    void PlayBoard(const std::set<Cell>& mines)
    {
        m_field.LayBoard(PoolWithMinesAt(Geo(), mines));
        StartPlaying();
    }
    // The clock of the machine moves on; the game's clock with it unless paused.
    void Later(std::uint32_t dwMs) { m_timer.m_dwNow += dwMs; }
    // The end sequence and the new board, through to the next idle.
    void TickToIdle()
    {
        for (int n = 0; n < 10 && m_flow.State() != gsIdle; ++n) {
            Tick();
        }
        ASSERT_EQ(m_flow.State(), gsIdle);
    }

    KeptGames m_kept;
};

} // namespace kov::test
