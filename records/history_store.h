#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_record.h"
#include "records/game_statistics.h"
#include "records/game_summary.h"
#include "records/history_failure.h"

struct sqlite3;

namespace kov {

inline constexpr const char* kHistoryFileName = "kovarine.db";

// Every finished game in an SQLite database beside the save file: the
// figures in one table, the board and the presses in another, and the
// statistics of each level and kind in a third, brought up to date in the
// same transaction as each game. So the statistics window reads a dozen
// rows, however many games the player has played, and a reset clears them
// while the games stay for what replays them. The save file and the
// no-guess records never go through here: losing the history loses no
// record.
//
// Copies of the game running at once share the file: WAL lets one write
// while the others read, and a busy timeout makes a second writer wait
// for the first instead of failing.
class HistoryStore {
public:
    explicit HistoryStore(std::string strPath);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens the database, making it when there is none. One that SQLite
    // refuses as damaged, one of another program, or anything but a file
    // under the name is moved aside as kovarine.db.damaged-<date and time>
    // and a new one started; the failure says so in strMovedTo. Empty when
    // the history is open; a failure without strMovedTo leaves it closed
    // (a folder that may not be written, a full disk).
    std::optional<HistoryFailure> Open();
    // For reading only, without making or moving anything: the console's
    // statistics. A missing file is an empty history.
    std::optional<HistoryFailure> OpenToRead();
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& Path() const { return m_strPath; }

    // Adds the game, whole or not at all. A closed history is opened first.
    // A database found damaged on the way is moved aside and the game
    // written to a new one; the failure then still reports the move.
    std::optional<HistoryFailure> Record(const FinishedGame& game);

    // Every game recorded, oldest first.
    std::vector<GameSummary> Games(std::optional<HistoryFailure>& failure);
    // The statistics of every level and kind since its last reset.
    GameStatistics Statistics(std::optional<HistoryFailure>& failure);
    // The last game recorded, reset or not.
    std::optional<GameSummary> LastGame(std::optional<HistoryFailure>& failure);
    // The whole game as recorded, board and presses included.
    std::optional<FinishedGame> Game(std::int64_t nId, std::optional<HistoryFailure>& failure);
    // The newest game that could have made a top-ten row: won at this level
    // and kind in exactly this time, with no hint and on a fresh board. The
    // top tens keep no link to the history, and a time in milliseconds is
    // as good as one.
    std::optional<std::int64_t> RecordGameId(int nLevel, BoardKind kind, std::uint32_t dwTime,
                                             std::optional<HistoryFailure>& failure);

    // The statistics of one level and kind, or of all, start again from the
    // next game; the games themselves stay in the history.
    std::optional<HistoryFailure> Reset(int nLevel, BoardKind kind);
    std::optional<HistoryFailure> ResetAll();

private:
    enum class Opening { Opened, Damaged, Unavailable };

    Opening TryOpen(int nFlags, HistoryFailure& failure);
    Opening OpenFresh(HistoryFailure& failure);
    Opening CheckSchema(HistoryFailure& failure);
    std::optional<HistoryFailure> MoveAside(HistoryFailure failure);
    std::optional<HistoryFailure> Insert(const FinishedGame& game, bool& bDamaged);
    bool AddToStatistics(const GameSummary& game);
    HistoryFailure Failed(const char* pszWhat) const;
    void Close();

    std::string m_strPath;
    sqlite3* m_pDb = nullptr;
};

} // namespace kov
