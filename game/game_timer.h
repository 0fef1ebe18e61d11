#pragma once

#include <cstdint>

namespace kov {

// The one clock of the game and the timer that drives it. The window
// implements it and calls GameFlow::Tick on every tick.
class GameTimer {
public:
    virtual ~GameTimer() = default;
    // Milliseconds from any fixed point; may wrap at 2^32, elapsed times are
    // unsigned differences.
    virtual std::uint32_t GetTickCount() = 0;
    // Starts, or restarts, ticking every nIntervalMs (1 or 50).
    virtual void Start(int nIntervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

} // namespace kov
