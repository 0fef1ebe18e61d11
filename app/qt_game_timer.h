#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QTimer>

#include "game/game_timer.h"

namespace kov {

// Timer1 and the tick count of the game over Qt: a precise QTimer, since
// the one-tick steps ask for 1 ms, and a monotonic clock, since the play
// clock must never jump with the wall clock.
class QtGameTimer : public GameTimer {
public:
    explicit QtGameTimer(std::function<void()> onTick);

    std::uint32_t GetTickCount() override;
    void Start(int nIntervalMs) override;
    void Stop() override;
    bool IsRunning() const override;

private:
    QTimer Timer1;
    QElapsedTimer m_clock;
};

} // namespace kov
