#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/play_options.h"
#include "game/board_kind.h"
#include "game/game_flow.h"
#include "game/game_screen.h"
#include "game/game_timer.h"
#include "game/game_window.h"
#include "game/keyboard_play.h"
#include "game/mine_field.h"
#include "game/prompter.h"
#include "game/random15.h"
#include "game/screen_buttons.h"
#include "records/game_history.h"
#include "records/no_guess_file.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "sound/sound_system.h"

namespace kov {

inline constexpr const char* kSaveFileName = "kov_save.dat";

// What the session draws through and asks through; the window provides
// them all and outlives the session.
struct SessionPorts {
    BoardPainter& board;
    GameScreen& screen;
    GameWindow& window;
    GameTimer& timer;
    Prompter& prompter;
    // Ends the process; never returns.
    FatalHandler onFatal;
};

// One sitting at the game: the options, the board, the flow of play, the
// keyboard cursor, the records and the sound, owned in one place and Qt-free,
// so that the window only turns its events into these verbs and paints what
// the painter composed.
class GameSession {
public:
    // The save file, the no-guess records, the history and their one lock
    // live in strRecordsFolder.
    GameSession(const std::string& strRecordsFolder, SessionPorts ports, MakeSoundPlayers fnMakePlayers);

    // Start-up, in this order, once the pictures are in.
    // The records and settings, under the lock that running copies share,
    // then the history beside them. False when another copy kept the lock
    // and the player chose to quit; a save file that cannot be read is fatal.
    bool LoadRecords();
    // 5 levels, or 6 when the records earn the last one; the player is told
    // the first time it opens.
    int EarnedLevelNum();
    // The level last played, where the records still offer it.
    int FirstLevel() const;

    // Input, in the game's own verbs.
    void Tick() { m_flow.Tick(); }
    void Press(MouseButton button, int X, int Y) { m_flow.Press(button, X, Y); }
    // The mouse takes over from the keys once it moves over the screen:
    // true when this move hid the cursor.
    bool Hover(int X, int Y, bool bOverScreen);
    void Release(int X, int Y) { m_flow.Release(X, Y); }
    void KeyDown(PlayKey key) { m_keys.KeyDown(key); }
    void HideCursor() { m_keys.HideCursor(); }
    void StartOrGiveUp() { m_flow.StartOrGiveUp(); }
    void RetryBoard() { m_flow.RetryBoard(); }
    void ChangeLevel(int nLevel) { m_flow.ChangeLevel(nLevel); }
    std::optional<Deduction> Hint() { return m_flow.Hint(); }
    // The flow set the level: the next start opens on it, and the cursor
    // starts over on its board.
    void LevelChanged(int nLevel);

    // An option the player chose, acting at once; a failure to store it is
    // told. False when the option held that value already.
    bool Choose(PlayOption option, int nValue);
    // What went wrong with the options' file since the last call: each on
    // stderr, and to the player where there is something to say.
    void TellOptionNotices();
    // The window is inactive or minimised: play pauses if the player wants.
    void FollowPresence(bool bAway) { m_flow.SetAway(m_options.IsOn(PlayOption::PauseWhenInactive) && bAway); }

    // The board kind and level the records and statistics open on.
    int Level() const { return m_field.Geometry().m_nLevel; }
    BoardKind Kind() const { return m_options.IsOn(PlayOption::NoGuess) ? BoardKind::NoGuess : BoardKind::Standard; }

    // Asks whether to quit, the clock paused; on no, the exit button goes
    // back to rest.
    bool ConfirmClose();
    // A running game is abandoned without a record; the sound stops.
    void StopPlay();
    // The settings, and a record that could not be stored when it was won,
    // under the lock; a failure is told.
    void SaveAtClose();
    // Nothing plays a cue after this.
    void ReleaseSound() { m_pSound.reset(); }

    PlayOptions& Options() { return m_options; }
    MineField& Field() { return m_field; }
    GameFlow& Flow() { return m_flow; }
    const KeyboardPlay& Keys() const { return m_keys; }
    SaveFile& Save() { return m_save; }
    NoGuessFile& NoGuessRecords() { return m_noGuess; }
    SaveLock& Lock() { return m_lock; }
    GameHistory& History() { return m_history; }
    SoundSystem& Sound() { return *m_pSound; }
    Prompter& Asker() { return m_ports.prompter; }

private:
    // Passes the option's value on to the part of the game it steers.
    void FollowOption(PlayOption option);
    // Asked once the lock's patience at start has run out: true to wait
    // again, false to quit.
    bool WaitAgainForTheLock();

    SessionPorts m_ports;
    PlayOptions m_options;
    Random15 m_rng;
    MineField m_field;
    SaveLock m_lock;
    SaveFile m_save;
    NoGuessFile m_noGuess;
    GameHistory m_history;
    std::unique_ptr<SoundSystem> m_pSound;
    GameFlow m_flow;
    KeyboardPlay m_keys{m_flow, m_field};
};

} // namespace kov
