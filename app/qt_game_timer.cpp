#include "app/qt_game_timer.h"

namespace kov {

QtGameTimer::QtGameTimer(std::function<void()> onTick)
{
    Timer1.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer1, &QTimer::timeout, std::move(onTick));
    m_clock.start();
}

std::uint32_t QtGameTimer::GetTickCount()
{
    // Wraps like a 32-bit tick counter; the game takes unsigned differences.
    return static_cast<std::uint32_t>(m_clock.elapsed());
}

void QtGameTimer::Start(int nIntervalMs) { Timer1.start(nIntervalMs); }

void QtGameTimer::Stop() { Timer1.stop(); }

bool QtGameTimer::IsRunning() const { return Timer1.isActive(); }

} // namespace kov
