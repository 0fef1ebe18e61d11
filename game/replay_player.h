#pragma once

#include <cstdint>
#include <memory>

#include "game/game_record.h"
#include "game/game_screen.h"
#include "game/mine_field.h"
#include "game/sound_cues.h"

namespace kov {

// Plays a finished game again on the window's mine field and screen, press by press at the times they were made.
// Nothing is recorded, no window is asked anything, no music is started or stopped (effects pass through).
class ReplayPlayer {
public:
    ReplayPlayer(MineField& field, GameScreen& screen, SoundCues& sound);
    ~ReplayPlayer();
    // Sets the field to the game's level (every level allowed, Final Hard even while locked) and kind, lays its
    // board, opens the centre as the game did, and presents the screen with the clock at zero.
    void Begin(const FinishedGame& game);
    // Moves the game's clock on by dwMs, carrying out every press and clock tick that falls within, in order.
    void Advance(std::uint32_t dwMs);
    // The game's end is on the screen: its last press made (won, lost), or the time reached at which it ran out
    // (time over: mines revealed) or was given up (board as it was, clock at the final time).
    bool IsOver() const;
    // Milliseconds since the game's clock started, as its clock would read now.
    std::uint32_t Time() const;

private:
    struct Table;

    std::uint64_t NextTick() const;
    void SetTime(std::uint32_t dwTime);
    void TickLastBefore(std::uint64_t qwBefore);
    void PressNext();
    void ReachEnd();
    void CheckEnded();

    MineField& m_field;
    GameScreen& m_screen;
    SoundCues& m_sound;
    std::unique_ptr<Table> m_pTable;
    FinishedGame m_game;
    std::size_t m_nNextPress = 0;
    // When the playback ends if no press ends it first: the final time, or
    // the last press when it came after (a win after the clock ran out).
    std::uint32_t m_dwEnd = 0;
    std::uint32_t m_dwTime = 0;
    bool m_bOver = false;
};

} // namespace kov
