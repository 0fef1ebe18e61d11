/*
 * Stores finished games in SQLite and keeps running totals for each level and kind. Opening sorts
 * the path into missing, damaged or unavailable; a missing or damaged file leads to a new database
 * built under a temporary name and linked into place. Record opens the store when needed, then
 * Insert writes the game, its board and the updated totals in one transaction, with one retry on a
 * new file if the old one proves damaged. The methods share one connection, m_pDb, and a null
 * pointer means closed. SQLite's error text lives on that connection, so a failure is described
 * before a rollback or close.
 */
#include "records/history_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/history_blobs.h"

namespace kov {

namespace {

// "KOV1": tells our database from any other program's SQLite file.
constexpr int kApplicationId = 0x4B4F5631;
// CheckSchema compares these two numbers with the file's, and kSchema writes them again in
// decimal: 0x4B4F5631 is 1263490609. Changed in one place alone, a history just made would not be
// accepted at its next opening. If this number is raised, CheckSchema treats a version 1 file as
// not ours, and Open moves it aside, unless a step that upgrades it is added there.
constexpr int kSchemaVersion = 1;
// Long enough for another copy's write, which takes a few milliseconds,
// even on a slow disk; short enough that a copy stuck on the file does not
// hold this one's window for long.
constexpr int kBusyTimeoutMs = 3000;

// Integer columns hold the enums' own values (game_record.h).
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS games (
    id INTEGER PRIMARY KEY,
    ended_at INTEGER NOT NULL,
    level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 5),
    kind INTEGER NOT NULL CHECK (kind IN (0, 1)),
    result INTEGER NOT NULL CHECK (result BETWEEN 0 AND 3),
    time_ms INTEGER NOT NULL,
    bbbv INTEGER NOT NULL,
    bbbv_solved INTEGER NOT NULL,
    clicks INTEGER NOT NULL,
    effective_clicks INTEGER NOT NULL,
    retry INTEGER NOT NULL,
    hinted INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS boards (
    game INTEGER PRIMARY KEY REFERENCES games (id),
    mines BLOB NOT NULL,
    presses BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS statistics (
    level INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    played INTEGER NOT NULL,
    won INTEGER NOT NULL,
    lost INTEGER NOT NULL,
    time_over INTEGER NOT NULL,
    gave_up INTEGER NOT NULL,
    best_time_ms INTEGER,
    best_3bv_per_s REAL,
    best_ioe REAL,
    current_streak INTEGER NOT NULL,
    longest_streak INTEGER NOT NULL,
    fair_wins INTEGER NOT NULL,
    fair_win_time_sum INTEGER NOT NULL,
    PRIMARY KEY (level, kind));
PRAGMA application_id = 1263490609;
PRAGMA user_version = 1;
)sql";

// The order is a contract: ReadLevel reads these by position from 0, and AddToStatistics binds the
// same fourteen from 1. A new column needs a change in both, and one more placeholder in the
// INSERT.
constexpr const char* kStatisticsColumns =
    "level, kind, played, won, lost, time_over, gave_up, best_time_ms, best_3bv_per_s, best_ioe, current_streak, "
    "longest_streak, fair_wins, fair_win_time_sum";

// ReadSummary reads these as columns 0 to 11, and Game appends the two blobs as 12 and 13, so a
// column added here moves them. In Game's join the plain names work because boards has no column
// of the same name.
constexpr const char* kSummaryColumns =
    "id, level, kind, result, time_ms, ended_at, bbbv, bbbv_solved, clicks, effective_clicks, retry, hinted";

// Extended codes keep the primary code in their low byte, so masking lets one test cover the whole
// family: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. A busy file, a full
// disk or a refused permission is not damage and must not get the file moved aside.
bool IsDamage(int nCode)
{
    const int nPrimary = nCode & 0xff;
    return nPrimary == SQLITE_CORRUPT || nPrimary == SQLITE_NOTADB;
}

// Owns one prepared statement and finalizes it at the end of its scope, which also ends any read
// it holds. Parameters count from 1 in Bind, but columns count from 0 in the readers.
class Statement {
public:
    Statement(sqlite3* pDb, const char* pszSql)
    {
        // On failure SQLite leaves m_pStmt null, and finalizing null does nothing, so the
        // destructor needs no test.
        m_nPrepared = sqlite3_prepare_v2(pDb, pszSql, -1, &m_pStmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_pStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return m_nPrepared == SQLITE_OK; }
    // The code saved by the constructor; nothing is prepared again. Callers use it in place of a
    // step result: being neither SQLITE_ROW nor SQLITE_DONE, a failed prepare falls into the same
    // error branch as a failed step.
    int Prepare() const { return m_nPrepared; }
    void Bind(int nIndex, std::int64_t nValue) { sqlite3_bind_int64(m_pStmt, nIndex, nValue); }
    void Bind(int nIndex, std::optional<double> value)
    {
        if (value)
            sqlite3_bind_double(m_pStmt, nIndex, *value);
        else
            sqlite3_bind_null(m_pStmt, nIndex);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so they need not outlive it.
    // Insert relies on this when it passes the result of PackPresses straight in.
    void Bind(int nIndex, std::span<const std::uint8_t> bytes)
    {
        // SQLite binds a blob without data as NULL; a game given up before
        // its first press has no presses, which is not the same as none known.
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_pStmt, nIndex, 0);
        else
            sqlite3_bind_blob(m_pStmt, nIndex, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_pStmt); }
    std::int64_t Int(int nColumn) const { return sqlite3_column_int64(m_pStmt, nColumn); }
    bool IsNull(int nColumn) const { return sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL; }
    std::optional<double> Real(int nColumn) const
    {
        return IsNull(nColumn) ? std::nullopt : std::optional(sqlite3_column_double(m_pStmt, nColumn));
    }
    // The span points into SQLite's own memory and holds only until the statement steps again or
    // is finalized; copy what must last longer. An empty blob comes back as a null pointer with
    // size 0, which makes an empty span.
    std::span<const std::uint8_t> Blob(int nColumn) const
    {
        const auto* pBytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_pStmt, nColumn));
        return {pBytes, static_cast<std::size_t>(sqlite3_column_bytes(m_pStmt, nColumn))};
    }

private:
    sqlite3_stmt* m_pStmt = nullptr;
    int m_nPrepared = SQLITE_ERROR;
};

// The row must be selected with kSummaryColumns first. The casts to the enums do no checking here;
// the CHECK constraints on the games table keep the stored values in range.
GameSummary ReadSummary(const Statement& row)
{
    GameSummary game;
    game.nId = row.Int(0);
    game.nLevel = static_cast<int>(row.Int(1));
    game.kind = static_cast<BoardKind>(row.Int(2));
    game.result = static_cast<GameResult>(row.Int(3));
    game.dwTime = static_cast<std::uint32_t>(row.Int(4));
    game.nEndedAt = row.Int(5);
    game.figures = GameFigures{static_cast<int>(row.Int(6)), static_cast<int>(row.Int(7)), static_cast<int>(row.Int(8)),
                               static_cast<int>(row.Int(9))};
    game.bRetry = row.Int(10) != 0;
    game.bHinted = row.Int(11) != 0;
    return game;
}

// Expects kStatisticsColumns; columns 0 and 1 are the level and kind, which the caller already has
// or reads itself. A best value stored as NULL stays unset, so "no best yet" is not confused with
// a best of 0.
LevelStatistics ReadLevel(const Statement& row)
{
    LevelStatistics level;
    level.nPlayed = static_cast<int>(row.Int(2));
    level.nWon = static_cast<int>(row.Int(3));
    level.nLost = static_cast<int>(row.Int(4));
    level.nTimeOver = static_cast<int>(row.Int(5));
    level.nGaveUp = static_cast<int>(row.Int(6));
    if (!row.IsNull(7))
        level.dwBestTime = static_cast<std::uint32_t>(row.Int(7));
    level.dBestBbbvPerSecond = row.Real(8);
    level.dBestIoe = row.Real(9);
    level.nCurrentStreak = static_cast<int>(row.Int(10));
    level.nLongestStreak = static_cast<int>(row.Int(11));
    level.nFairWins = static_cast<int>(row.Int(12));
    level.nFairWinTimeSum = static_cast<std::uint64_t>(row.Int(13));
    return level;
}

// The first free name of kovarine.db.damaged-<date>-<time>[-n] beside it.
std::string DamagedName(const std::string& strPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char szStamp[32];
    std::strftime(szStamp, sizeof szStamp, "%Y%m%d-%H%M%S", &local);
    const std::string strBase = strPath + ".damaged-" + szStamp;
    std::string strName = strBase;
    // symlink_status does not follow links, so even a link that points nowhere counts as a taken
    // name. The error code keeps exists from throwing; a name that cannot be examined ends the
    // search. If the plain name is taken, the next ones tried end in -2, then -3.
    std::error_code error;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(strName, error)); ++n)
        strName = strBase + "-" + std::to_string(n);
    return strName;
}

// Whether chording was on needs no column: the presses tell it. While it
// is on, a press that meets the chord's condition always chords, and one
// that opened nothing is logged as nothing, as that same press does with
// chording off. So the game plays again the same with the setting this
// gives.
bool PlayedWithChording(const std::vector<LoggedPress>& presses)
{
    return std::any_of(presses.begin(), presses.end(),
                       [](const LoggedPress& press) { return press.effect == PressEffect::Chorded; });
}

} // namespace

HistoryStore::HistoryStore(std::string strPath) : m_strPath(std::move(strPath)) {}

HistoryStore::~HistoryStore() { Close(); }

// Closing a null connection does nothing, so this may be called repeatedly, as Open followed by
// TryOpen does.
void HistoryStore::Close()
{
    sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
}

// Call this straight after the call that failed: a later call on the connection, ROLLBACK
// included, can replace the message. sqlite3_open_v2 leaves a null connection only when it cannot
// allocate one, which is why null reads as out of memory. The system's own error, when there is
// one, is added in brackets.
HistoryFailure HistoryStore::Failed(const char* pszWhat) const
{
    std::string strReason = m_pDb ? sqlite3_errmsg(m_pDb) : "out of memory";
    const int nErrno = m_pDb ? sqlite3_system_errno(m_pDb) : 0;
    if (nErrno != 0)
        strReason += std::string(" (") + std::strerror(nErrno) + ")";
    return HistoryFailure{m_strPath, pszWhat, strReason, {}};
}

std::optional<HistoryFailure> HistoryStore::Open()
{
    Close();
    HistoryFailure failure;
    struct stat status {};
    if (stat(m_strPath.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return HistoryFailure{m_strPath, "cannot open the history", std::strerror(errno), {}};
        return OpenFresh(failure) == Opening::Opened ? std::nullopt : std::optional(failure);
    }
    // SQLite would open a folder or a pipe only to fail later, or wait on it.
    if (!S_ISREG(status.st_mode))
        return MoveAside(HistoryFailure{m_strPath, "cannot open the history", "not a regular file", {}});
    // No copy of ours leaves an empty history behind (OpenFresh), so an
    // empty one was cut short: by a full disk, a crash, a careless tool.
    if (status.st_size == 0)
        return MoveAside(HistoryFailure{m_strPath, "cannot open the history", "the file is empty", {}});
    // Without SQLITE_OPEN_CREATE, a file that vanishes since the stat call gives an error instead
    // of a new empty database under the real name. Only Damaged moves the file; Unavailable leaves
    // it where it is, since the cause may pass or the file may belong to a newer game.
    switch (TryOpen(SQLITE_OPEN_READWRITE, failure)) {
    case Opening::Opened:
        return std::nullopt;
    case Opening::Damaged:
        return MoveAside(failure);
    case Opening::Unavailable:
        break;
    }
    return failure;
}

// With a missing file the store stays closed and no failure is returned; the reading methods then
// give empty results. A damaged file is reported like an unavailable one, without being moved.
std::optional<HistoryFailure> HistoryStore::OpenToRead()
{
    Close();
    std::error_code error;
    if (!std::filesystem::exists(m_strPath, error))
        return std::nullopt;
    HistoryFailure failure;
    if (TryOpen(SQLITE_OPEN_READONLY, failure) != Opening::Opened)
        return failure;
    return std::nullopt;
}

// Leaves a connection behind only when it returns Opened, so IsOpen agrees with the result.
// failure is filled in for the other two.
HistoryStore::Opening HistoryStore::TryOpen(int nFlags, HistoryFailure& failure)
{
    Close();
    const int nOpened = sqlite3_open_v2(m_strPath.c_str(), &m_pDb, nFlags, nullptr);
    if (nOpened != SQLITE_OK) {
        // Failed needs the connection for its text, so it comes before Close.
        failure = Failed("cannot open the history");
        Close();
        // SQLite usually reads nothing from the file when opening it, so damage mostly shows at
        // the first query, in CheckSchema.
        return IsDamage(nOpened) ? Opening::Damaged : Opening::Unavailable;
    }
    sqlite3_extended_result_codes(m_pDb, 1);
    // Set before CheckSchema, whose query and BEGIN IMMEDIATE may already meet another copy's
    // lock.
    sqlite3_busy_timeout(m_pDb, kBusyTimeoutMs);
    const Opening opening = CheckSchema(failure);
    if (opening != Opening::Opened)
        Close();
    return opening;
}

HistoryStore::Opening HistoryStore::CheckSchema(HistoryFailure& failure)
{
    // Whose file it is comes first: another program's database must leave
    // here exactly as it came, not switched to WAL.
    std::int64_t nApplicationId = 0;
    std::int64_t nVersion = 0;
    std::int64_t nTables = 0;
    {
        // Finished before anything is changed: a statement left on its row
        // holds a read lock.
        Statement query(m_pDb, "SELECT (SELECT application_id FROM pragma_application_id), (SELECT user_version "
                               "FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
        const int nStep = query.Prepared() ? query.Step() : query.Prepare();
        if (nStep != SQLITE_ROW) {
            failure = Failed("cannot open the history");
            // The error code is read from the connection, which still holds the failure of either
            // the prepare or the step.
            return IsDamage(sqlite3_extended_errcode(m_pDb)) ? Opening::Damaged : Opening::Unavailable;
        }
        nApplicationId = query.Int(0);
        nVersion = query.Int(1);
        nTables = query.Int(2);
    }
    // A database just created has 0 for both numbers and no tables. One with both numbers 0 but
    // three tables belongs to somebody else: it is not empty, its id differs from ours, and it
    // ends as Damaged below.
    const bool bEmpty = nApplicationId == 0 && nVersion == 0 && nTables == 0;
    // This test comes before the next one, which would call version 2 Damaged and have a newer
    // game's history moved aside.
    if (nApplicationId == kApplicationId && nVersion > kSchemaVersion) {
        failure = HistoryFailure{m_strPath, "cannot open the history", "made by a newer version of the game", {}};
        return Opening::Unavailable;
    }
    if (!bEmpty && (nApplicationId != kApplicationId || nVersion != kSchemaVersion)) {
        failure = HistoryFailure{m_strPath, "cannot open the history", "not a KOVARINE history", {}};
        return Opening::Damaged;
    }
    // The journal mode and the tables cannot be changed on a read-only connection. Besides
    // OpenToRead, this covers a write-protected file, which SQLite opens read-only even when asked
    // for READWRITE.
    if (sqlite3_db_readonly(m_pDb, "main") == 1)
        return Opening::Opened;
    // WAL: a copy writing its game never blocks one reading the statistics.
    // A commit reaches the disk at the next checkpoint, not at each game:
    // a crash of the machine may lose the last games, a crash of the game
    // loses none. Two copies may meet an empty file at once; making the
    // tables holds the write lock, and makes nothing twice.
    std::string strSetUp = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
    if (bEmpty)
        strSetUp += std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
    if (sqlite3_exec(m_pDb, strSetUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = Failed(bEmpty ? "cannot make the history" : "cannot open the history");
        // If the failure came before BEGIN there is nothing to roll back; this then fails
        // harmlessly and its result is ignored.
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return Opening::Unavailable;
    }
    return Opening::Opened;
}

HistoryStore::Opening HistoryStore::OpenFresh(HistoryFailure& failure)
{
    // The new history is made whole under a name of this process's own and
    // only then linked in: a second copy starting at the same moment finds
    // either no history or a complete one, never an empty file it would
    // take for a damaged one. Whoever links first wins; the other opens it.
    const std::string strNew = m_strPath + ".new-" + std::to_string(getpid());
    // A process that ended early may have left a file under the same process id; opened again, its
    // contents would become the new history.
    std::remove(strNew.c_str());
    {
        // The inner scope closes this store before the link. Closing the last connection copies
        // the write-ahead log into the database file and deletes the log; link carries over that
        // one file alone, so tables still in a log would be lost.
        HistoryStore fresh(strNew);
        if (fresh.TryOpen(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure) != Opening::Opened) {
            // The failure names the temporary file; the caller should see the history's own path.
            failure.strPath = m_strPath;
            std::remove(strNew.c_str());
            return Opening::Unavailable;
        }
    }
    // link refuses an existing name with EEXIST, where rename would replace the history another
    // copy had just put there. EEXIST therefore counts as success, and the final TryOpen opens
    // whichever file won. errno is saved because std::remove may change it.
    const bool bLinked = link(strNew.c_str(), m_strPath.c_str()) == 0 || errno == EEXIST;
    const int nLinkError = errno;
    std::remove(strNew.c_str());
    if (!bLinked) {
        failure = HistoryFailure{m_strPath, "cannot make the history", std::strerror(nLinkError), {}};
        return Opening::Unavailable;
    }
    return TryOpen(SQLITE_OPEN_READWRITE, failure);
}

// Returns a failure on every path, even when a new history is open afterwards; callers tell the
// cases apart by strMovedTo and m_pDb. If the rename fails, the store stays closed and the old
// file keeps its name.
std::optional<HistoryFailure> HistoryStore::MoveAside(HistoryFailure failure)
{
    Close();
    // The file is kept, never deleted: the player may still want what it
    // holds. Its write-ahead log goes with it, or SQLite would replay it
    // into the new database; the shared-memory index is only a cache.
    const std::string strMovedTo = DamagedName(m_strPath);
    if (std::rename(m_strPath.c_str(), strMovedTo.c_str()) != 0) {
        failure.strWhat = "cannot move the damaged history aside";
        failure.strReason = std::strerror(errno);
        return failure;
    }
    // Usually there is no log left to move, so the result is not checked.
    std::rename((m_strPath + "-wal").c_str(), (strMovedTo + "-wal").c_str());
    std::remove((m_strPath + "-shm").c_str());
    failure.strMovedTo = strMovedTo;
    HistoryFailure reopening;
    if (OpenFresh(reopening) != Opening::Opened) {
        // The old file has moved even though no new one could be made, so this failure must also
        // say where it went.
        reopening.strMovedTo = strMovedTo;
        return reopening;
    }
    return failure;
}

// The result can be a failure although the game was stored: a file moved aside, in Open or here,
// is reported after a successful Insert. An Insert that fails takes precedence over that report.
std::optional<HistoryFailure> HistoryStore::Record(const FinishedGame& game)
{
    std::optional<HistoryFailure> moved;
    if (!m_pDb) {
        moved = Open();
        if (!m_pDb)
            return moved;
    }
    bool bDamaged = false;
    std::optional<HistoryFailure> failure = Insert(game, bDamaged);
    if (failure && bDamaged) {
        moved = MoveAside(*failure);
        // One retry only. If MoveAside left the store closed, failure is cleared so that moved,
        // which says why, is what the caller gets.
        failure = m_pDb ? Insert(game, bDamaged) : std::nullopt;
    }
    return failure ? failure : moved;
}

// Needs an open connection. Sets bDamaged only on failure, so the caller must start it as false.
std::optional<HistoryFailure> HistoryStore::Insert(const FinishedGame& game, bool& bDamaged)
{
    Statement games(m_pDb, "INSERT INTO games (ended_at, level, kind, result, time_ms, bbbv, bbbv_solved, clicks, "
                           "effective_clicks, retry, hinted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // last_insert_rowid() is evaluated when this statement runs, so games must step first on the
    // same connection, with no other insert between; that gives the board its game's id.
    Statement boards(m_pDb, "INSERT INTO boards (game, mines, presses) VALUES (last_insert_rowid(), ?, ?)");
    bool bDone = games.Prepared() && boards.Prepared() &&
                 sqlite3_exec(m_pDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (bDone) {
        // The order follows the column list of the INSERT above; values[0] goes to parameter 1 and
        // the last to 11.
        const std::int64_t values[] = {game.nEndedAt,
                                       game.nLevel,
                                       static_cast<std::int64_t>(game.kind),
                                       static_cast<std::int64_t>(game.result),
                                       game.dwTime,
                                       game.figures.nBbbv,
                                       game.figures.nBbbvSolved,
                                       game.figures.nClicks,
                                       game.figures.nEffectiveClicks,
                                       game.bRetry ? 1 : 0,
                                       game.bHinted ? 1 : 0};
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
            games.Bind(i + 1, values[i]);
        boards.Bind(1, game.mines);
        boards.Bind(2, PackPresses(game.presses));
        // The level's statistics are read inside the write lock, so a copy
        // finishing a game at the same moment adds to what this one wrote.
        bDone = games.Step() == SQLITE_DONE && boards.Step() == SQLITE_DONE && AddToStatistics(SummaryOf(game)) &&
                sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (bDone)
        return std::nullopt;
    // Both the text and the damage test must be taken before ROLLBACK, which overwrites the
    // connection's error state.
    HistoryFailure failure = Failed("cannot write the game to the history");
    bDamaged = IsDamage(sqlite3_extended_errcode(m_pDb));
    sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

// Runs inside Insert's transaction and leaves commit and rollback to it; false makes Insert undo
// the game as well. It reads the old totals, lets LevelStatistics::Add work in the game, and
// writes the whole row back.
bool HistoryStore::AddToStatistics(const GameSummary& game)
{
    const std::string strRead =
        std::string("SELECT ") + kStatisticsColumns + " FROM statistics WHERE level = ? AND kind = ?";
    Statement read(m_pDb, strRead.c_str());
    if (!read.Prepared())
        return false;
    read.Bind(1, game.nLevel);
    read.Bind(2, static_cast<std::int64_t>(game.kind));
    const int nStep = read.Step();
    if (nStep != SQLITE_ROW && nStep != SQLITE_DONE)
        return false;
    // No row means the first game of this level and kind, or the first since a reset; counting
    // starts from a default LevelStatistics.
    LevelStatistics level = nStep == SQLITE_ROW ? ReadLevel(read) : LevelStatistics{};
    level.Add(game);

    // REPLACE finds the old row by the primary key (level, kind); without that key each game would
    // add another row.
    const std::string strWrite = std::string("INSERT OR REPLACE INTO statistics (") + kStatisticsColumns +
                                 ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    Statement write(m_pDb, strWrite.c_str());
    if (!write.Prepared())
        return false;
    const std::int64_t counts[] = {
        game.nLevel,  static_cast<std::int64_t>(game.kind), level.nPlayed, level.nWon, level.nLost, level.nTimeOver,
        level.nGaveUp};
    for (int i = 0; i < static_cast<int>(std::size(counts)); ++i)
        write.Bind(i + 1, counts[i]);
    // The time goes through the optional double overload so that an unset one becomes NULL. A
    // double holds any 32-bit value exactly, and the column's INTEGER affinity turns it back:
    // 12345.0 is stored as 12345.
    write.Bind(8, level.dwBestTime ? std::optional<double>(*level.dwBestTime) : std::nullopt);
    write.Bind(9, level.dBestBbbvPerSecond);
    write.Bind(10, level.dBestIoe);
    write.Bind(11, level.nCurrentStreak);
    write.Bind(12, level.nLongestStreak);
    write.Bind(13, level.nFairWins);
    write.Bind(14, static_cast<std::int64_t>(level.nFairWinTimeSum));
    return write.Step() == SQLITE_DONE;
}

// A closed store gives an empty list and no failure. failure is written only on an error, so the
// caller should pass it in empty; rows read before the error are still returned.
std::vector<GameSummary> HistoryStore::Games(std::optional<HistoryFailure>& failure)
{
    std::vector<GameSummary> games;
    if (!m_pDb)
        return games;
    const std::string strSql = std::string("SELECT ") + kSummaryColumns + " FROM games ORDER BY id";
    Statement query(m_pDb, strSql.c_str());
    int nStep = query.Prepared() ? query.Step() : query.Prepare();
    for (; nStep == SQLITE_ROW; nStep = query.Step())
        games.push_back(ReadSummary(query));
    if (nStep != SQLITE_DONE)
        failure = Failed("cannot read the history");
    return games;
}

GameStatistics HistoryStore::Statistics(std::optional<HistoryFailure>& failure)
{
    GameStatistics statistics;
    if (!m_pDb)
        return statistics;
    const std::string strSql = std::string("SELECT ") + kStatisticsColumns + " FROM statistics";
    Statement query(m_pDb, strSql.c_str());
    int nStep = query.Prepared() ? query.Step() : query.Prepare();
    for (; nStep == SQLITE_ROW; nStep = query.Step()) {
        const std::int64_t nLevel = query.Int(0);
        const std::int64_t nKind = query.Int(1);
        // At is reached only with a level and kind inside the table; other rows are skipped. Pairs
        // without a row, such as those just reset, keep their default values.
        if (nLevel >= 0 && nLevel < kLevelCount && nKind >= 0 && nKind < kBoardKindCount)
            statistics.At(static_cast<int>(nLevel), static_cast<BoardKind>(nKind)) = ReadLevel(query);
    }
    if (nStep != SQLITE_DONE)
        failure = Failed("cannot read the history");
    return statistics;
}

std::optional<GameSummary> HistoryStore::LastGame(std::optional<HistoryFailure>& failure)
{
    if (!m_pDb)
        return std::nullopt;
    const std::string strSql = std::string("SELECT ") + kSummaryColumns + " FROM games ORDER BY id DESC LIMIT 1";
    Statement query(m_pDb, strSql.c_str());
    const int nStep = query.Prepared() ? query.Step() : query.Prepare();
    if (nStep == SQLITE_ROW)
        return ReadSummary(query);
    if (nStep != SQLITE_DONE)
        failure = Failed("cannot read the history");
    return std::nullopt;
}

// An unknown id gives nullopt with failure untouched; an error or presses that cannot be unpacked
// set failure too.
std::optional<FinishedGame> HistoryStore::Game(std::int64_t nId, std::optional<HistoryFailure>& failure)
{
    if (!m_pDb)
        return std::nullopt;
    const std::string strSql = std::string("SELECT ") + kSummaryColumns +
                               ", mines, presses FROM games JOIN boards ON boards.game = games.id WHERE id = ?";
    Statement query(m_pDb, strSql.c_str());
    // The comma binds the id only once the statement is known to be prepared, then yields the
    // step's result.
    const int nStep = query.Prepared() ? (query.Bind(1, nId), query.Step()) : query.Prepare();
    if (nStep != SQLITE_ROW) {
        if (nStep != SQLITE_DONE)
            failure = Failed("cannot read the history");
        return std::nullopt;
    }
    std::optional<std::vector<LoggedPress>> presses = UnpackPresses(query.Blob(13));
    if (!presses) {
        failure = HistoryFailure{m_strPath, "cannot read the history", "a game's presses are damaged", {}};
        return std::nullopt;
    }
    const GameSummary summary = ReadSummary(query);
    const std::span<const std::uint8_t> mines = query.Blob(12);
    // Worked out before the return because braced values are evaluated left to right: bChording
    // comes after std::move(*presses), when the list may already be empty. The mines are copied
    // into a vector there, while query still holds its row.
    const bool bChording = PlayedWithChording(*presses);
    return FinishedGame{summary.nLevel,      summary.kind,     summary.result,
                        summary.dwTime,      summary.nEndedAt, std::vector<std::uint8_t>(mines.begin(), mines.end()),
                        std::move(*presses), summary.bRetry,   summary.bHinted,
                        summary.figures,     bChording};
}

// Unlike the readers, a closed store is a failure here, so the caller does not take the totals for
// cleared. Deleting a row that does not exist still ends in SQLITE_DONE and counts as success.
std::optional<HistoryFailure> HistoryStore::Reset(int nLevel, BoardKind kind)
{
    if (!m_pDb)
        return HistoryFailure{m_strPath, "cannot reset the statistics", "the history is not open", {}};
    Statement reset(m_pDb, "DELETE FROM statistics WHERE level = ? AND kind = ?");
    if (reset.Prepared()) {
        reset.Bind(1, nLevel);
        reset.Bind(2, static_cast<std::int64_t>(kind));
    }
    if (!reset.Prepared() || reset.Step() != SQLITE_DONE)
        return Failed("cannot reset the statistics");
    return std::nullopt;
}

std::optional<HistoryFailure> HistoryStore::ResetAll()
{
    if (!m_pDb)
        return HistoryFailure{m_strPath, "cannot reset the statistics", "the history is not open", {}};
    if (sqlite3_exec(m_pDb, "DELETE FROM statistics", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed("cannot reset the statistics");
    return std::nullopt;
}

std::optional<std::int64_t> HistoryStore::RecordGameId(int nLevel, BoardKind kind, std::uint32_t dwTime,
                                                       std::optional<HistoryFailure>& failure)
{
    if (!m_pDb)
        return std::nullopt;
    // Several games may share the same time; the descending id with LIMIT 1 picks the one recorded
    // last. No match returns nullopt without a failure.
    Statement query(m_pDb, "SELECT id FROM games WHERE level = ? AND kind = ? AND time_ms = ? AND result = ? "
                           "AND retry = 0 AND hinted = 0 ORDER BY id DESC LIMIT 1");
    if (query.Prepared()) {
        query.Bind(1, nLevel);
        query.Bind(2, static_cast<std::int64_t>(kind));
        query.Bind(3, static_cast<std::int64_t>(dwTime));
        query.Bind(4, static_cast<std::int64_t>(GameResult::Won));
    }
    const int nStep = query.Prepared() ? query.Step() : query.Prepare();
    if (nStep == SQLITE_ROW)
        return query.Int(0);
    if (nStep != SQLITE_DONE)
        failure = Failed("cannot read the history");
    return std::nullopt;
}

} // namespace kov
