#pragma once

#include <optional>
#include <string>

#include "game/board_kind.h"
#include "game/game_record.h"
#include "records/replay_file.h"

class QWidget;

namespace kov {

class GameHistory;
class Prompter;

// The last game the history holds, board and presses included; when there
// is none, or the history cannot be read, the player is told and nothing
// comes back.
std::optional<FinishedGame> LastFinishedGame(GameHistory& history, Prompter& prompter);

// The game behind a top-ten row; when the history does not hold it (a row
// older than the history, or a history moved aside since) the player is
// told the row has no replay.
std::optional<FinishedGame> RecordedGame(GameHistory& history, Prompter& prompter, int nLevel, BoardKind kind,
                                         int nTime);

// The replay in the file; when it cannot be watched the player is told
// why, with the file's path, and nothing comes back.
std::optional<Replay> ReplayToWatch(const std::string& strPath, Prompter& prompter);

// Asks where to keep the game as a replay file and writes it there, under
// the player's name (UTF-8, may be empty); a failure is told.
void SaveReplayAs(QWidget* pParent, Prompter& prompter, const FinishedGame& game, const std::string& strName);

} // namespace kov
