/*
 * Drives a ReplayPlayer from a repeating timer, turning real time into game time at the chosen
 * speed. Each Frame measures the time since the one before, scales it and hands it to the player.
 * Speed changes and pauses first run a Frame under the old state, so time already gone is counted
 * as it was lived.
 */
#include "app/replay_watch.h"

#include <algorithm>
#include <array>

#include <QKeyEvent>

#include "dialogs/shown_text.h"
#include "game/player_texts.h"
#include "game/replay_player.h"

namespace kov {

namespace {

// The speeds in halves of the game's own pace: 0.5x, 1x, 2x, 4x, 8x.
constexpr std::array<int, 5> kSpeedHalves{1, 2, 4, 8, 16};
constexpr int kNormalSpeedIndex = 1;
// About a frame of a 60 Hz screen; a press lands within this of its time.
constexpr int kFrameMs = 16;

} // namespace

ReplayWatch::ReplayWatch(MineField& field, GameScreen& screen, SoundCues& sound)
    : m_field(field), m_screen(screen), m_sound(sound)
{
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &ReplayWatch::Frame);
}

// Defined here because the unique_ptr needs the whole ReplayPlayer type, which the header only
// declares.
ReplayWatch::~ReplayWatch() = default;

void ReplayWatch::Start(const FinishedGame& game)
{
    m_pPlayer = std::make_unique<ReplayPlayer>(m_field, m_screen, m_sound);
    m_pPlayer->Begin(game);
    m_nSpeedIndex = kNormalSpeedIndex;
    m_nCarriedHalves = 0;
    m_bPaused = false;
    m_sinceFrame.start();
    m_frameTimer.start(kFrameMs);
    emit titleChanged(Title());
}

void ReplayWatch::Stop()
{
    // Dropping the player is what turns IsOn false; a replay that merely reached its end keeps its
    // player until this call.
    m_frameTimer.stop();
    m_pPlayer.reset();
}

bool ReplayWatch::KeyPressed(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many layouts
        ChangeSpeed(+1);
        return true;
    case Qt::Key_Minus:
        ChangeSpeed(-1);
        return true;
    case Qt::Key_Space:
        // A held Space is still taken as handled, but must not flip the pause with each repeat.
        if (!event.isAutoRepeat())
            Pause(!m_bPaused);
        return true;
    case Qt::Key_Escape:
        emit stopRequested();
        return true;
    default:
        return false;
    }
}

QString ReplayWatch::Title() const
{
    const double dSpeed = Speed();
    const QString strSpeed = dSpeed < 1 ? QStringLiteral("0.5") : QString::number(static_cast<int>(dSpeed));
    return ShownText(m_bPaused ? kTextReplayPaused : kTextReplayTitle).arg(strSpeed);
}

double ReplayWatch::Speed() const { return kSpeedHalves[static_cast<std::size_t>(m_nSpeedIndex)] / 2.0; }

bool ReplayWatch::IsOver() const { return m_pPlayer && m_pPlayer->IsOver(); }

void ReplayWatch::ChangeSpeed(int nStep)
{
    const int nIndex = std::clamp(m_nSpeedIndex + nStep, 0, static_cast<int>(kSpeedHalves.size()) - 1);
    if (nIndex == m_nSpeedIndex)
        return;
    // The time already run goes at the old speed.
    Frame();
    m_nSpeedIndex = nIndex;
    emit titleChanged(Title());
}

void ReplayWatch::Pause(bool bPaused)
{
    // Resuming drops the time that stood still. Pausing needs its Frame before m_bPaused is set,
    // as Frame passes no time on once it is.
    if (!bPaused)
        m_sinceFrame.restart();
    else
        Frame();
    m_bPaused = bPaused;
    emit titleChanged(Title());
}

void ReplayWatch::Frame()
{
    // Restarted before the early return, so paused time never piles up for a later frame.
    const std::int64_t nRealMs = m_sinceFrame.restart();
    if (!m_pPlayer || m_bPaused || m_pPlayer->IsOver())
        return;
    // Whole halves keep slow play exact: at 0.5x a 17 ms frame makes 17 halves, so 8 ms go out and
    // 1 half is carried; the next 17 ms make 18, and 9 ms go out.
    m_nCarriedHalves += nRealMs * kSpeedHalves[static_cast<std::size_t>(m_nSpeedIndex)];
    const auto dwGameMs = static_cast<std::uint32_t>(m_nCarriedHalves / 2);
    m_nCarriedHalves %= 2;
    m_pPlayer->Advance(dwGameMs);
    if (m_pPlayer->IsOver())
        m_frameTimer.stop();
}

} // namespace kov
