#include "game/game_flow.h"

#include "game/clock_text.h"
#include "game/hint.h"
#include "game/player_texts.h"

namespace kov {

namespace {

// One-tick steps run at 1 ms; the clock and the end sequences at 50 ms.
constexpr int kStepInterval = 1;
constexpr int kPlayInterval = 50;

int IntervalOf(GameState state)
{
    return (state == gsStarting || state == gsResetting) ? kStepInterval : kPlayInterval;
}

} // namespace

GameFlow::GameFlow(MineField& field, GameScreen& screen, GameWindow& window, GameTimer& timer, SoundCues& sound,
                   Prompter& prompter)
    : m_field(field), m_screen(screen), m_window(window), m_timer(timer), m_sound(sound), m_prompter(prompter)
{
}

void GameFlow::StartGame()
{
    m_sound.StopBGM(false);
    m_nGameState = gsBusy;
    m_bHintUsed = false;
    m_window.SetStartCaption(kTextGiveUpItem);
    m_window.EnableLevelAndRecords(false);
    m_screen.DrawGiveUpFace();
    m_screen.DrawButton(sbLevel, ButtonLook::Hidden);
    // A game started from the keyboard may leave the pointer resting on the
    // level button; forget it, or a press there would change the level in
    // the middle of the game and its rest look would undo the hidden frame.
    if (m_nHotButton == sbLevel) {
        m_nHotButton = sbNone;
    }
    // Whatever was clicked, a game begins at the centre, which is never a mine.
    m_field.OpenCell(m_field.Geometry().CenterIndex());
    m_moves.Begin(m_field.Geometry().m_nLevel, m_field.Kind(), m_field.LaidPool(), m_bRetry, m_bChording);
    m_nGameState = gsStarting;
    m_timer.Start(kStepInterval);
}

void GameFlow::ResetGame()
{
    m_nGameState = gsBusy;
    m_window.SetStartCaption(kTextStartItem);
    m_window.EnableLevelAndRecords(true);
    m_sound.StopBGM(false);
    m_field.NewBoard();
    m_bRetry = false;
    m_nGameState = gsResetting;
    m_timer.Start(kStepInterval);
}

void GameFlow::ChangeLevel(int nLevel)
{
    const GameState state = m_nGameState;
    m_nGameState = gsBusy;
    m_field.SetLevel(nLevel, m_nLevelNum);
    m_window.LevelChanged(m_field.Geometry().m_nLevel);
    m_field.NewBoard();
    m_screen.PresentScreen();
    m_nGameState = state;
}

const std::string& GameFlow::FormatClock(std::uint32_t dwTime)
{
    m_strClock = kov::FormatClock(dwTime);
    return m_strClock;
}

void GameFlow::Tick()
{
    switch (m_nGameState) {
    case gsStarting:
        m_timer.Stop();
        m_sound.PlayBGM(kBgmPlay, false);
        m_nGameState = gsPlaying;
        m_dwStartTick = m_timer.GetTickCount();
        m_timer.Start(kPlayInterval);
        break;
    case gsPlaying:
        TickPlaying();
        break;
    case gsWon:
        TickWon();
        break;
    case gsLost:
        TickLost();
        break;
    case gsResetting:
        m_timer.Stop();
        m_sound.PlayBGM(kBgmTitle, false);
        m_nGameState = gsIdle;
        break;
    case gsIdle:
    case gsBusy:
        break;
    }
}

void GameFlow::TickPlaying()
{
    const std::uint32_t dwElapsed = Elapsed();
    FormatClock(dwElapsed);
    m_screen.ShowClock(m_strClock);
    if (dwElapsed < kClockLimit) {
        return;
    }
    m_timer.Stop();
    RevealMines();
    m_screen.PresentScreen();
    FinishGame(GameResult::TimeOver, dwElapsed);
    m_window.ShowMessageDialog(kTextTimeOverTitle, kTextTimeOverMessage);
    EndWithNewBoard();
}

void GameFlow::TickWon()
{
    if (m_nStateTick == 0) {
        m_sound.PlayBGM(kBgmCleared, false);
    } else if (m_nStateTick == 1) {
        m_timer.Stop();
        m_window.ShowWinRecords(m_field.Geometry().m_nLevel, static_cast<int>(m_dwWinTime), m_field.Kind(), m_bHintUsed,
                                m_bRetry);
        m_sound.StopBGM(false);
        EndWithNewBoard();
    }
    ++m_nStateTick;
}

void GameFlow::TickLost()
{
    if (m_nStateTick == 0) {
        m_timer.Stop();
        m_sound.StopBGM(false);
        m_timer.Start(kPlayInterval);
    } else if (m_nStateTick == 1) {
        m_timer.Stop();
        m_sound.PlayBGM(kBgmGameOver, false);
        m_window.ShowMessageDialog(kTextGameOverTitle, kTextGameOverMessage);
        m_sound.StopBGM(false);
        EndWithNewBoard();
    }
    ++m_nStateTick;
}

void GameFlow::EndWithNewBoard()
{
    if (m_bKeepEndedGame) {
        return;
    }
    ResetGame();
    m_screen.PresentScreen();
}

void GameFlow::RevealMines()
{
    m_sound.PlaySE(kSeExplosion);
    m_sound.StopBGM(false);
    m_field.RevealMines();
}

void GameFlow::Press(MouseButton button, int X, int Y)
{
    if (!TakesPresses()) {
        return;
    }
    // The press counts as a move to where it happens: after a modal window
    // the widget has reported a leave, and no move need come before a press
    // over a button that is still under the pointer.
    Hover(X, Y);
    if (m_nHotButton != sbNone) {
        PressButton(button);
        return;
    }
    int j = 0;
    int k = 0;
    if (m_field.Geometry().PointToCell(X, Y, j, k)) {
        PressCell(button, j, k);
    }
}

void GameFlow::PressCell(MouseButton button, int j, int k)
{
    if (!TakesPresses() || m_field.Geometry().ClassifyCell(j, k) != CellKind::Interior) {
        return;
    }
    m_screen.RepaintView();
    if (m_nGameState == gsIdle) {
        if (button == mbLeft) {
            StartGame();
        }
        m_screen.PresentScreen();
    } else if (m_nGameState == gsPlaying) {
        PlayCell(button, m_field.Geometry().Index(j, k));
    }
}

void GameFlow::PressButton(MouseButton button)
{
    const int nButton = m_nHotButton;
    m_screen.DrawButton(nButton, ButtonLook::Rest);
    m_screen.CopyToView(ButtonRect(nButton));
    m_screen.RepaintView();
    if (nButton == sbLevel) {
        const int nLevel = m_field.Geometry().m_nLevel;
        ChangeLevel(button == mbLeft ? (nLevel + 1) % m_nLevelNum : (nLevel + m_nLevelNum - 1) % m_nLevelNum);
    } else if (nButton == sbStart && button == mbLeft) {
        StartOrGiveUp();
    } else if (nButton == sbExit && button == mbLeft) {
        m_window.RequestClose();
    }
}

void GameFlow::PlayCell(MouseButton button, int nIndex)
{
    m_nGameState = gsBusy;
    const std::uint32_t dwPressTime = Elapsed();
    const int nClosedBefore = m_field.ClosedNum();
    bool bMine = false;
    PressEffect effect = PressEffect::Nothing;
    if (IsChord(button, nIndex)) {
        bMine = OpenAround(nIndex);
        effect = PressEffect::Chorded;
    } else if (button == mbLeft) {
        bMine = OpenOne(nIndex);
        effect = PressEffect::Opened;
    } else if (m_field.MarkCell(nIndex) >= 0) {
        effect = PressEffect::Marked;
    }
    // A chord around cells already open or flagged, or a press on an
    // opened cell, changed nothing.
    if (effect != PressEffect::Marked && m_field.ClosedNum() == nClosedBefore) {
        effect = PressEffect::Nothing;
    }
    LogPress(button, nIndex, dwPressTime, effect);
    const bool bWon = m_field.IsWon();
    if (bWon) {
        m_screen.DrawClock(FormatClock(dwPressTime));
    }
    m_screen.PresentScreen();
    m_nGameState = gsPlaying;

    // Opening a mine loses even when the counters also read as a win.
    if (bMine) {
        m_timer.Stop();
        m_nStateTick = 0;
        m_nGameState = gsLost;
        m_timer.Start(kPlayInterval);
        m_screen.PresentScreen();
        FinishGame(GameResult::Lost, dwPressTime);
    } else if (bWon) {
        m_timer.Stop();
        // The press's own reading, so that the game's time is the time its
        // winning press is logged at, and a replay ends on it exactly.
        m_dwWinTime = dwPressTime < kClockLimit ? dwPressTime : kLateWinTime;
        m_screen.DrawClock(FormatClock(m_dwWinTime));
        m_nStateTick = 0;
        m_nGameState = gsWon;
        m_timer.Start(kPlayInterval);
        m_screen.PresentScreen();
        m_sound.StopBGM(false);
        FinishGame(GameResult::Won, m_dwWinTime);
    }
}

void GameFlow::LogPress(MouseButton button, int nIndex, std::uint32_t dwTime, PressEffect effect)
{
    // Space is a left press and F a right one: they come here as such.
    static constexpr LoggedButton kLogged[] = {LoggedButton::Left, LoggedButton::Right, LoggedButton::Middle};
    const BoardGeometry& geo = m_field.Geometry();
    m_moves.Record(LoggedPress{dwTime, kLogged[button], effect, static_cast<std::int16_t>(geo.ColumnOf(nIndex)),
                               static_cast<std::int16_t>(geo.RowOf(nIndex))});
}

void GameFlow::FinishGame(GameResult result, std::uint32_t dwTime)
{
    const FinishedGame& game = m_moves.Finish(result, dwTime, m_bHintUsed, m_field.Geometry(), m_field.Board());
    if (m_pRecorder != nullptr) {
        m_pRecorder->GameFinished(game);
    }
}

bool GameFlow::IsChord(MouseButton button, int nIndex) const
{
    const int v = m_field.Cell(nIndex);
    return m_bChording && button != mbRight && StateOf(v) == csOpened && ContentOf(v) > 0 && ContentOf(v) < cvMine &&
           m_field.FlagsAround(nIndex) == ContentOf(v);
}

// A left press's own work on one cell; true when it opened a mine.
bool GameFlow::OpenOne(int nIndex)
{
    const bool bMine = m_field.OpenCell(nIndex) == cvMine;
    if (bMine) {
        RevealMines();
    }
    return bMine;
}

// Left presses on every covered, unmarked neighbour in turn. The first
// mine ends the game, so no press comes after it, as none would from a
// player.
bool GameFlow::OpenAround(int nIndex)
{
    const BoardGeometry& geo = m_field.Geometry();
    for (const int d : geo.NeighbourOffsets(geo.ColumnOf(nIndex))) {
        if (IsOpenable(m_field.Cell(nIndex + d)) && OpenOne(nIndex + d)) {
            return true;
        }
    }
    return false;
}

void GameFlow::Hover(int X, int Y)
{
    const int nHit = HitButton(X, Y, m_nGameState == gsIdle);
    if (nHit == m_nHotButton) {
        return;
    }
    const int nOld = m_nHotButton;
    m_nHotButton = nHit;
    if (nOld != sbNone) {
        m_screen.DrawButton(nOld, ButtonLook::Rest);
        m_screen.CopyToView(ButtonRect(nOld));
    }
    if (nHit != sbNone) {
        m_screen.DrawButton(nHit, ButtonLook::Hover);
        m_screen.CopyToView(ButtonRect(nHit));
    }
}

void GameFlow::Release(int X, int Y)
{
    // Buttons act on the press; the release only lifts the look again.
    m_nHotButton = HitButton(X, Y, m_nGameState == gsIdle);
    if (m_nHotButton != sbNone) {
        m_screen.DrawButton(m_nHotButton, ButtonLook::Hover);
        m_screen.CopyToView(ButtonRect(m_nHotButton));
    }
}

void GameFlow::StartOrGiveUp()
{
    if (m_nGameState == gsIdle) {
        StartGame();
    } else if (m_nGameState == gsPlaying && AskToGiveUp(kTextGiveUpQuestion, kTextGiveUp)) {
        // Given up: a new board, no mines shown, nothing in the top tens.
        ResetGame();
    }
    m_screen.PresentScreen();
}

void GameFlow::RetryBoard()
{
    if (!m_moves.HasGame() || (m_nGameState != gsIdle && m_nGameState != gsPlaying)) {
        return;
    }
    if (m_nGameState == gsPlaying && !AskToGiveUp(kTextRetryQuestion, kTextRetryTitle)) {
        m_screen.PresentScreen();
        return;
    }
    const FinishedGame& game = m_moves.Game();
    if (game.nLevel != m_field.Geometry().m_nLevel) {
        ChangeLevel(game.nLevel);
    }
    m_field.LayBoardAgain(PoolOf(game), game.kind);
    m_bRetry = true;
    StartGame();
    m_screen.PresentScreen();
}

// During play, under the pause: true when the player gives the game up,
// which then ends as given up with the time the clock stopped at.
bool GameFlow::AskToGiveUp(const std::string& strQuestion, const std::string& strTitle)
{
    const bool bGoOn = RunPaused([&] {
        const bool bGiveUp =
            m_prompter.Ask(strQuestion, strTitle, PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes;
        if (!bGiveUp) {
            m_screen.DrawButton(sbStart, ButtonLook::Rest);
        }
        return !bGiveUp;
    });
    if (!bGoOn) {
        FinishGame(GameResult::GaveUp, m_dwPauseStart - m_dwStartTick);
    }
    return !bGoOn;
}

std::optional<Deduction> GameFlow::Hint()
{
    if (m_nGameState != gsPlaying) {
        return std::nullopt;
    }
    std::optional<Deduction> hint = FindHint(m_field);
    if (hint) {
        m_bHintUsed = true;
    }
    return hint;
}

bool GameFlow::RunPaused(const std::function<bool()>& showDialog)
{
    ++m_nDialogPauses;
    BeginPause();
    const bool bGoOn = showDialog();
    --m_nDialogPauses;
    if (!bGoOn) {
        // The game ends under the pause (given up, or the window closes):
        // nothing of it is to be given back, whatever else held it.
        m_bPaused = false;
        m_bAway = false;
        return false;
    }
    EndPause();
    return true;
}

void GameFlow::SetAway(bool bAway)
{
    // In play the timer stands only under a pause or once the time is over;
    // the time-over message must leave the revealed mines in view.
    const bool bClockRuns = m_nGameState == gsPlaying && (m_timer.IsRunning() || m_bPaused);
    if (bAway == m_bAway || (bAway && !bClockRuns)) {
        return;
    }
    m_bAway = bAway;
    if (bAway) {
        BeginPause();
    } else {
        EndPause();
    }
}

void GameFlow::BeginPause()
{
    if (m_bPaused) {
        return;
    }
    m_bPaused = true;
    // A pause can fall into any timed state, not only play: whatever the
    // timer was doing (a start, a win or loss sequence, a reset) it does
    // again afterwards, or that sequence would never finish.
    m_bTimerWasRunning = m_timer.IsRunning();
    m_timer.Stop();
    m_dwPauseStart = m_timer.GetTickCount();
    // The board is hidden only in play, so that it cannot be studied while
    // the clock stands; every other look, the mines revealed after a loss
    // above all, stays as it is.
    m_bHidden = m_nGameState == gsPlaying;
    if (m_bHidden) {
        m_field.HideBoard();
        m_screen.PresentScreen();
    }
}

void GameFlow::EndPause()
{
    // A dialog that closes while the window is still away, or the window
    // coming back while a dialog is still open, leaves the pause in force.
    if (!m_bPaused || m_nDialogPauses > 0 || m_bAway) {
        return;
    }
    m_bPaused = false;
    if (m_bHidden) {
        m_field.RestoreBoard();
    }
    m_screen.PresentScreen();
    if (m_nGameState == gsPlaying) {
        m_dwStartTick += m_timer.GetTickCount() - m_dwPauseStart;
    }
    if (m_bTimerWasRunning) {
        m_timer.Start(IntervalOf(m_nGameState));
    }
}

} // namespace kov
