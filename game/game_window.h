#pragma once

#include <string>

#include "game/board_kind.h"

namespace kov {

// What the game flow asks of the main window besides drawing: the menus,
// the two modal windows that end a game, closing, and the level hook.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    // The Game menu's first item: kTextStartItem or kTextGiveUpItem.
    virtual void SetStartCaption(const std::string& strCaption) = 0;
    // The Level and Records menus, disabled for the length of a game.
    virtual void EnableLevelAndRecords(bool bEnable) = 0;
    // The game-over message dialog, modal.
    virtual void ShowMessageDialog(const std::string& strTitle, const std::string& strMessage) = 0;
    // The records window for a won game, modal: it ranks nTime
    // (milliseconds) at nLevel in the top ten of boards of this kind, asks
    // for the name and stores the record; a game a hint helped is shown
    // its table without entering it, and so is a retried board.
    virtual void ShowWinRecords(int nLevel, int nTime, BoardKind kind, bool bHintUsed, bool bRetry) = 0;
    // The exit button: close the main window (it asks first).
    virtual void RequestClose() = 0;
    // The level was set: remember it for the next start, check its menu item.
    virtual void LevelChanged(int nLevel) = 0;
};

} // namespace kov
