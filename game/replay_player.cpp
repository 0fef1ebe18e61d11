#include "game/replay_player.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/clock_text.h"
#include "game/game_flow.h"
#include "game/level_table.h"
#include "game/move_log.h"

namespace kov {

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// The game's clock, moved on by the player rather than by the wall clock:
// a tick falls due one interval after each start, as a steady timer's would.
class PlaybackTimer : public GameTimer {
public:
    std::uint32_t GetTickCount() override { return m_dwNow; }
    void Start(int nIntervalMs) override
    {
        m_bRunning = true;
        m_dwInterval = static_cast<std::uint32_t>(nIntervalMs);
        m_dwDue = m_dwNow + m_dwInterval;
    }
    void Stop() override { m_bRunning = false; }
    bool IsRunning() const override { return m_bRunning; }
    // The tick due now is taken: the next falls due an interval later,
    // unless the tick starts the timer again.
    void Fire() { m_dwDue += m_dwInterval; }
    // nTicks pass untaken.
    void Skip(std::uint32_t nTicks) { m_dwDue += nTicks * m_dwInterval; }
    std::uint32_t Interval() const { return m_dwInterval; }

    std::uint32_t m_dwNow = 0;
    std::uint32_t m_dwDue = 0;

private:
    bool m_bRunning = false;
    std::uint32_t m_dwInterval = 0;
};

// The game was played; nothing of its end is shown again but the board.
class QuietWindow : public GameWindow {
public:
    void SetStartCaption(const std::string&) override {}
    void EnableLevelAndRecords(bool) override {}
    void ShowMessageDialog(const std::string&, const std::string&) override {}
    void ShowWinRecords(int, int, BoardKind, bool, bool) override {}
    void RequestClose() override {}
    void LevelChanged(int) override {}
};

// A replay asks nothing; a game given up ends by its time, not by a question.
class NoAnswers : public Prompter {
public:
    PromptAnswer Ask(const std::string&, const std::string&, PromptIcon, PromptButtons) override
    {
        return PromptAnswer::No;
    }
};

// The blast of a loss is heard again; the music stays whatever was playing.
class EffectsOnly : public SoundCues {
public:
    explicit EffectsOnly(SoundCues& sound) : m_sound(sound) {}
    void PlayBGM(int, bool) override {}
    void StopBGM(bool) override {}
    void PlaySE(int nSE) override { m_sound.PlaySE(nSE); }
    void StopSE() override { m_sound.StopSE(); }

private:
    SoundCues& m_sound;
};

// How and when the game on the table ended, as the flow saw it.
class GameEnding : public GameRecorder {
public:
    void GameFinished(const FinishedGame& game) override { m_dwTime = game.dwTime; }

    std::optional<std::uint32_t> m_dwTime;
};

constexpr MouseButton ButtonOf(LoggedButton button)
{
    switch (button) {
    case LoggedButton::Left:
        return mbLeft;
    case LoggedButton::Right:
        return mbRight;
    case LoggedButton::Middle:
        return mbMiddle;
    }
    return mbLeft;
}

} // namespace

// A game flow of its own over the window's field and screen, so that the
// window's game, its recorder and its dialogs never hear of the replay.
struct ReplayPlayer::Table {
    Table(MineField& field, GameScreen& screen, SoundCues& sound)
        : effects(sound), flow(field, screen, window, timer, effects, prompter)
    {
        flow.SetLevelNum(kLevelCount);
        flow.SetRecorder(&ending);
        flow.KeepEndedGame();
    }

    PlaybackTimer timer;
    QuietWindow window;
    NoAnswers prompter;
    EffectsOnly effects;
    GameEnding ending;
    GameFlow flow;
};

ReplayPlayer::ReplayPlayer(MineField& field, GameScreen& screen, SoundCues& sound)
    : m_field(field), m_screen(screen), m_sound(sound)
{
}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::Begin(const FinishedGame& game)
{
    m_game = game;
    m_pTable = std::make_unique<Table>(m_field, m_screen, m_sound);
    Table& t = *m_pTable;
    t.flow.SetChording(game.bChording);
    m_field.SetLevel(game.nLevel, kLevelCount);
    m_field.LayBoardAgain(PoolOf(game), game.kind);
    t.flow.StartGame();
    // The one-step tick that starts the clock.
    t.timer.m_dwNow = t.timer.m_dwDue;
    t.timer.Fire();
    t.flow.Tick();
    m_screen.ShowClock(FormatClock(0));
    m_screen.PresentScreen();

    m_nNextPress = 0;
    m_dwTime = 0;
    m_bOver = false;
    m_dwEnd = game.presses.empty() ? game.dwTime : std::max(game.dwTime, game.presses.back().dwTime);
}

void ReplayPlayer::Advance(std::uint32_t dwMs)
{
    if (!m_pTable || m_bOver) {
        return;
    }
    const std::uint64_t qwUntil = std::uint64_t{m_dwTime} + dwMs;
    while (!m_bOver) {
        const std::uint64_t qwTick = NextTick();
        const std::uint64_t qwPress =
            m_nNextPress < m_game.presses.size() ? m_game.presses[m_nNextPress].dwTime : kNever;
        const std::uint64_t qwNext = std::min({qwTick, qwPress, std::uint64_t{m_dwEnd}});
        if (qwNext > qwUntil) {
            // Not over, so the end lies beyond qwUntil, which fits.
            SetTime(static_cast<std::uint32_t>(qwUntil));
            return;
        }
        // A tick due at the time of a press comes first, as a timer event
        // queued before the press would.
        if (qwTick == qwNext) {
            TickLastBefore(std::min({qwUntil, qwPress, std::uint64_t{m_dwEnd}}));
        } else if (qwPress == qwNext) {
            SetTime(static_cast<std::uint32_t>(qwNext));
            PressNext();
        } else {
            SetTime(static_cast<std::uint32_t>(qwNext));
            ReachEnd();
        }
    }
}

// In play a tick only shows the clock, so of a run of ticks with nothing
// between them only the last is taken: what shows is the same, and a
// long wait costs one drawing of the clock, not one for every tick in it.
void ReplayPlayer::TickLastBefore(std::uint64_t qwBefore)
{
    PlaybackTimer& timer = m_pTable->timer;
    const std::uint64_t qwFirst = NextTick();
    const std::uint64_t qwLast = std::min(qwBefore, std::uint64_t{kClockLimit - 1});
    timer.Skip(static_cast<std::uint32_t>((qwLast - qwFirst) / timer.Interval()));
    SetTime(static_cast<std::uint32_t>(NextTick()));
    timer.Fire();
    m_pTable->flow.Tick();
    CheckEnded();
}

bool ReplayPlayer::IsOver() const { return m_bOver; }

std::uint32_t ReplayPlayer::Time() const { return m_dwTime; }

// The game time of the next tick of the running clock. A tick from the
// limit on would end the game as time over; the replay takes only the one
// the game did take, at its final time (ReachEnd), so that a game whose
// clock jumped past the limit and was won before a tick noticed it is
// still won, and a game that ran out shows the time it ran out at.
std::uint64_t ReplayPlayer::NextTick() const
{
    const Table& t = *m_pTable;
    if (!t.timer.IsRunning()) {
        return kNever;
    }
    const std::uint32_t dwDue = t.timer.m_dwDue - t.flow.StartTick();
    return dwDue < kClockLimit ? dwDue : kNever;
}

void ReplayPlayer::SetTime(std::uint32_t dwTime)
{
    m_dwTime = dwTime;
    m_pTable->timer.m_dwNow = m_pTable->flow.StartTick() + dwTime;
}

void ReplayPlayer::PressNext()
{
    const LoggedPress& press = m_game.presses[m_nNextPress++];
    m_pTable->flow.PressCell(ButtonOf(press.button), press.j, press.k);
    CheckEnded();
}

// The final time reached with no press ending the game: it ran out, or
// was given up there.
void ReplayPlayer::ReachEnd()
{
    if (m_game.result == GameResult::TimeOver) {
        m_pTable->flow.Tick();
        CheckEnded();
    }
    if (!m_bOver) {
        m_screen.ShowClock(FormatClock(m_game.dwTime));
        m_dwTime = m_game.dwTime;
        m_bOver = true;
    }
}

// The flow ended the game (won, lost, time over): the clock keeps the time
// it ended at, the last time a record holds for a win after the limit.
void ReplayPlayer::CheckEnded()
{
    if (m_pTable->ending.m_dwTime) {
        m_dwTime = *m_pTable->ending.m_dwTime;
        m_bOver = true;
    }
}

} // namespace kov
