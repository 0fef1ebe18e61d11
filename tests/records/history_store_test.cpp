/*
 * Checks the packed press log and the SQLite history store from outside: each store test makes its
 * own temporary folder, records games built by MakeGame, and reads them back through the same
 * store or a second one on the same path. Store calls hand back an optional failure, so
 * ASSERT_FALSE around a call means that it succeeded. What lies in the folder afterwards tells
 * whether the store made, kept or moved aside a file. The refusal tests first put a foreign,
 * damaged or newer file in place, and one forks a child to lose its rights to the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "history_games.h"
#include "records/history_blobs.h"
#include "records/history_store.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

using kov::BoardKind;
using kov::GameResult;
using kov::HistoryFailure;
using kov::HistoryStore;
using kov::test::MakeGame;
using kov::test::TempFolder;

// Full paths of what was moved aside in the folder. Names ending in -wal are left out, so that a
// write-ahead log lying beside a copy does not count as a second copy.
std::vector<std::string> DamagedCopies(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string strName = entry.path().filename().string();
        if (strName.starts_with("kovarine.db.damaged-") && !strName.ends_with("-wal"))
            names.push_back(entry.path().string());
    }
    return names;
}

// Counts by listing the games. The dereference of failure is sound because gtest evaluates the
// streamed message only when the expectation fails, which is when failure holds a value.
std::int64_t GameCount(HistoryStore& store)
{
    std::optional<HistoryFailure> failure;
    const auto games = store.Games(failure);
    EXPECT_FALSE(failure) << kov::ConsoleLine(*failure);
    return static_cast<std::int64_t>(games.size());
}

// Ten bytes are four of time, one of button, one of effect and two signed 16-bit numbers. The
// third press takes the fields to their limits: the largest unsigned 32-bit time and both ends of
// the 16-bit range.
TEST(HistoryBlobs, PressesPackToTenBytesEachAndBack)
{
    const std::vector<kov::LoggedPress> presses = {
        {0, kov::LoggedButton::Left, kov::PressEffect::Opened, 0, 0},
        {5'999'999, kov::LoggedButton::Right, kov::PressEffect::Marked, -18, 18},
        {4'294'967'295u, kov::LoggedButton::Middle, kov::PressEffect::Chorded, -32768, 32767},
        {77, kov::LoggedButton::Left, kov::PressEffect::Nothing, 3, -1},
    };
    const std::vector<std::uint8_t> bytes = kov::PackPresses(presses);
    // Bytes 10 to 19 are the second press: 5'999'999 is 0x5b8d7f, so 7f 8d 5b 00; then button 1
    // and effect 2; then -18 as ee ff and 18 as 12 00.
    ASSERT_EQ(bytes.size(), 40u);
    // Little-endian whatever the machine: the next version reads it anywhere.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.begin() + 20),
              (std::vector<std::uint8_t>{0x7f, 0x8d, 0x5b, 0x00, 1, 2, 0xee, 0xff, 0x12, 0x00}));
    EXPECT_EQ(kov::UnpackPresses(bytes), presses);
}

// A log is refused as a whole if its length is no multiple of ten or a button or effect is out of
// range.
TEST(HistoryBlobs, BytesThatAreNoPressesAreRefused)
{
    const std::vector<kov::LoggedPress> one = {{1, kov::LoggedButton::Left, kov::PressEffect::Opened, 2, 3}};
    const std::vector<std::uint8_t> good = kov::PackPresses(one);
    struct Case {
        const char* pszWhat;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {{"short", {good.begin(), good.end() - 1}}, {"button 3", good}, {"effect 4", good}};
    // Within a press the button is at offset 4, just after the time, and the effect at offset 5.
    // The values 3 and 4 are the first ones past the known buttons and effects.
    cases[1].bytes[4] = 3;
    cases[2].bytes[5] = 4;
    for (const Case& c : cases)
        EXPECT_FALSE(kov::UnpackPresses(c.bytes)) << c.pszWhat;
    // No bytes at all are a valid log of no presses: the result holds an empty list, which differs
    // from the empty optional of a refusal.
    EXPECT_EQ(kov::UnpackPresses({}), std::vector<kov::LoggedPress>{});
}

// The lost game sets every field of the sketch, so that one dropped or swapped on the way through
// the file shows up.
TEST(HistoryStore, GameComesBackWholeAfterTheFileIsOpenedAgain)
{
    TempFolder folder;
    const kov::FinishedGame lost = MakeGame({.nLevel = 3,
                                             .kind = BoardKind::NoGuess,
                                             .result = GameResult::Lost,
                                             .dwTime = 123456,
                                             .nBbbv = 77,
                                             .nClicks = 55,
                                             .bRetry = true,
                                             .bHinted = true},
                                            1'777'000'123);
    const kov::FinishedGame won = MakeGame({.nLevel = 0}, 1'777'000'456);
    {
        // The block ends the first store before the second opens, so what is read below can only
        // come from the file.
        HistoryStore store(folder.File("kovarine.db"));
        ASSERT_FALSE(store.Open());
        ASSERT_FALSE(store.Record(lost));
        ASSERT_FALSE(store.Record(won));
    }
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    std::optional<HistoryFailure> failure;
    const std::vector<kov::GameSummary> games = store.Games(failure);
    ASSERT_EQ(games.size(), 2u);
    kov::GameSummary expected = kov::SummaryOf(lost);
    // The id is given out on recording and SummaryOf cannot know it, so it is taken over from the
    // row read; all other fields are really compared.
    expected.nId = games[0].nId;
    EXPECT_EQ(games[0], expected);
    EXPECT_TRUE(kov::test::SameGame(store.Game(games[0].nId, failure).value(), lost));
    EXPECT_TRUE(kov::test::SameGame(store.Game(games[1].nId, failure).value(), won));
    // Games lists in the order of recording, so the last game is the second entry.
    EXPECT_EQ(store.LastGame(failure), games[1]);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

// A game given up before its first press: the retry question answered at
// once, or the start item pressed twice.
TEST(HistoryStore, GameWithoutAPressIsKeptToo)
{
    TempFolder folder;
    kov::FinishedGame gaveUp = MakeGame({.result = GameResult::GaveUp, .nClicks = 0}, 1'777'000'789);
    // Empties the log whatever MakeGame put there, so that the store has to write and read back a
    // list with nothing in it.
    gaveUp.presses.clear();
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    const std::optional<HistoryFailure> written = store.Record(gaveUp);
    ASSERT_FALSE(written) << kov::ConsoleLine(*written);
    std::optional<HistoryFailure> failure;
    const std::vector<kov::GameSummary> games = store.Games(failure);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(kov::test::SameGame(store.Game(games[0].nId, failure).value(), gaveUp));
}

// Whether chording was on is read from the presses: on when one chorded.
// With none, the game plays the same with it off, and so it reads.
TEST(HistoryStore, ChordingComesBackAsThePressesTellIt)
{
    TempFolder folder;
    kov::FinishedGame noChord = MakeGame({.nClicks = 3}, 1'777'000'001);
    noChord.bChording = true;
    const kov::FinishedGame chorded = MakeGame({.nClicks = 4}, 1'777'000'002);
    // Guards the test's own premise: the fourth press MakeGame makes has to be a chorded one, or
    // the last expectation would have nothing to read the setting from.
    ASSERT_EQ(chorded.presses.back().effect, kov::PressEffect::Chorded);
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    ASSERT_FALSE(store.Record(noChord));
    ASSERT_FALSE(store.Record(chorded));
    std::optional<HistoryFailure> failure;
    const std::vector<kov::GameSummary> games = store.Games(failure);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(store.Game(games[0].nId, failure).value().bChording);
    EXPECT_TRUE(store.Game(games[1].nId, failure).value().bChording);
}

// Compares two ways to the same figures: those the store keeps while it records, and those added
// up here from each game's summary in the same order. Order matters, because streaks depend on it.
TEST(HistoryStore, StatisticsKeptWithEachGameEqualTheGamesCountedAfresh)
{
    TempFolder folder;
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    const GameResult results[] = {GameResult::Won, GameResult::Lost, GameResult::TimeOver, GameResult::GaveUp};
    kov::GameStatistics expected;
    // The remainders mix the cases without chance, so a failure repeats. Games 0 to 3 come out as
    // won, lost, won and given up: for n = 3, 21 % 11 is 10, not below 6, so 3 % 4 picks the last
    // result. Only levels 0 to 2 are played; the others must stay empty in both counts.
    for (int n = 0; n < 60; ++n) {
        const kov::FinishedGame game = MakeGame({.nLevel = n % 3,
                                                 .kind = static_cast<BoardKind>(n % 5 == 0),
                                                 .result = results[(n * 7) % 11 < 6 ? 0 : n % 4],
                                                 .dwTime = 20000u + static_cast<std::uint32_t>(n * 7919 % 50000),
                                                 .nBbbv = 20 + n % 13,
                                                 .nClicks = 15 + n % 17,
                                                 .bRetry = n % 9 == 4,
                                                 .bHinted = n % 8 == 3});
        ASSERT_FALSE(store.Record(game));
        expected.At(game.nLevel, game.kind).Add(kov::SummaryOf(game));
    }
    std::optional<HistoryFailure> failure;
    const kov::GameStatistics kept = store.Statistics(failure);
    ASSERT_FALSE(failure);
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        for (const BoardKind kind : {BoardKind::Standard, BoardKind::NoGuess}) {
            // Puts level and kind in one number for the failure message: 11 is level 1, kind 1.
            SCOPED_TRACE(nLevel * 10 + static_cast<int>(kind));
            const kov::LevelStatistics& a = kept.At(nLevel, kind);
            const kov::LevelStatistics& b = expected.At(nLevel, kind);
            EXPECT_EQ(std::tie(a.nPlayed, a.nWon, a.nLost, a.nTimeOver, a.nGaveUp, a.dwBestTime, a.nCurrentStreak,
                               a.nLongestStreak, a.nFairWins, a.nFairWinTimeSum),
                      std::tie(b.nPlayed, b.nWon, b.nLost, b.nTimeOver, b.nGaveUp, b.dwBestTime, b.nCurrentStreak,
                               b.nLongestStreak, b.nFairWins, b.nFairWinTimeSum));
            // The two ratios are compared exactly, without a tolerance: the file must give back
            // the very double that was computed.
            EXPECT_EQ(a.dBestBbbvPerSecond, b.dBestBbbvPerSecond);
            EXPECT_EQ(a.dBestIoe, b.dBestIoe);
        }
    }
    // Makes sure the games above were varied enough: without a streak longer than one, or a
    // no-guess game on level 1, the comparison could pass on figures that were never put to use.
    EXPECT_GT(kept.At(0, BoardKind::Standard).nLongestStreak, 1);
    EXPECT_GT(kept.At(1, BoardKind::NoGuess).nPlayed, 0);
}

// A reset for one level and kind must leave the other kind of that level and the other levels as
// they were. Each reset is followed by a new game, to show that counting goes on from zero.
TEST(HistoryStore, ResetClearsTheStatisticsButKeepsTheGames)
{
    TempFolder folder;
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    for (const int nLevel : {1, 1, 2})
        ASSERT_FALSE(store.Record(MakeGame({.nLevel = nLevel})));
    ASSERT_FALSE(store.Record(MakeGame({.nLevel = 1, .kind = BoardKind::NoGuess})));

    ASSERT_FALSE(store.Reset(1, BoardKind::Standard));
    // Two standard games on level 1 came before the reset, so a count of 3 below would mean it had
    // done nothing; 1 means only this loss is counted.
    ASSERT_FALSE(store.Record(MakeGame({.nLevel = 1, .result = GameResult::Lost})));
    std::optional<HistoryFailure> failure;
    kov::GameStatistics statistics = store.Statistics(failure);
    EXPECT_EQ(statistics.At(1, BoardKind::Standard).nPlayed, 1);
    EXPECT_EQ(statistics.At(1, BoardKind::Standard).nLost, 1);
    EXPECT_EQ(statistics.At(1, BoardKind::NoGuess).nPlayed, 1);
    EXPECT_EQ(statistics.At(2, BoardKind::Standard).nPlayed, 1);

    ASSERT_FALSE(store.ResetAll());
    ASSERT_FALSE(store.Record(MakeGame({.nLevel = 4})));
    statistics = store.Statistics(failure);
    // After ResetAll only the game on level 4 counts, so that is the one place with a 1 among the
    // levels and kinds.
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        EXPECT_EQ(statistics.At(nLevel, BoardKind::Standard).nPlayed, nLevel == 4 ? 1 : 0) << nLevel;
        EXPECT_EQ(statistics.At(nLevel, BoardKind::NoGuess).nPlayed, 0) << nLevel;
    }
    // The games stay for what replays them; only the count started again.
    EXPECT_EQ(GameCount(store), 6);
    EXPECT_FALSE(failure);
}

// A sound SQLite file with somebody else's table in it: SQLite opens it without complaint, so the
// store can only tell from the contents that it is not a history.
void WriteForeignDatabase(const std::string& strPath)
{
    sqlite3* pDb = nullptr;
    sqlite3_open(strPath.c_str(), &pDb);
    sqlite3_exec(pDb, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr, nullptr);
    sqlite3_close(pDb);
}

// Makes a real history with one game and then spoils it. The store is gone at the end of the
// block, so the file is closed before its bytes are read and overwritten.
void ScribbleOverSchema(const std::string& strPath)
{
    {
        HistoryStore store(strPath);
        store.Open();
        store.Record(MakeGame({}));
    }
    // The first 100 bytes, SQLite's file header, stay as they are, so the file still begins like a
    // database. From there on byte n becomes n * 37 modulo 256: byte 100, the page type, turns
    // into 3700 % 256 = 116, which is no type SQLite knows.
    std::vector<std::uint8_t> bytes = kov::test::ReadBytes(strPath);
    // The page count and the first page's b-tree header: SQLite reads the
    // schema from there.
    for (std::size_t n = 100; n < 400 && n < bytes.size(); ++n)
        bytes[n] = static_cast<std::uint8_t>(n * 37);
    kov::test::WriteBytes(strPath, bytes);
}

// Each case puts something else at the history's path. Open must then move it aside unchanged,
// report where it went, and still leave a working new history behind.
TEST(HistoryStore, FileThatIsNoHistoryOfOursIsMovedAsideWholeAndANewOneStarted)
{
    struct Case {
        const char* pszWhat;
        // A plain function pointer is enough, since the lambdas capture nothing and the other
        // makers are ordinary functions.
        void (*make)(const std::string& strPath);
    };
    const Case cases[] = {
        {"text", [](const std::string& p) { kov::test::WriteBytes(p, std::string("my notes, not a database\n")); }},
        {"another program's database", WriteForeignDatabase},
        {"our database, damaged", ScribbleOverSchema},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); }},
        // What a full disk or a crash of the machine can leave.
        {"an empty file", [](const std::string& p) { kov::test::WriteBytes(p, std::string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TempFolder folder;
        const std::string strPath = folder.File("kovarine.db");
        c.make(strPath);
        const bool bFolder = std::filesystem::is_directory(strPath);
        // Read before Open, as the path holds a new file afterwards. A folder has no bytes of its
        // own; for it the test looks for the inner folder instead.
        const std::vector<std::uint8_t> before = bFolder ? std::vector<std::uint8_t>() : kov::test::ReadBytes(strPath);

        HistoryStore store(strPath);
        const std::optional<HistoryFailure> failure = store.Open();
        // Open returns a failure here although the store ends up open: that is how the player gets
        // to hear of the move.
        ASSERT_TRUE(failure);
        const std::vector<std::string> moved = DamagedCopies(folder);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(failure->strMovedTo, moved[0]);
        EXPECT_EQ(failure->strPath, strPath);
        // rfind with position 0 only matches at the start, so this compares the beginning of the
        // line and leaves the reason after the last colon open, as it differs from case to case.
        EXPECT_EQ(kov::ConsoleLine(*failure).rfind(
                      "kovarine: " + strPath + ": cannot open the history, moved aside as " + moved[0] + ": ", 0),
                  0u)
            << kov::ConsoleLine(*failure);
        if (bFolder)
            EXPECT_TRUE(std::filesystem::exists(moved[0] + "/inside"));
        else
            EXPECT_EQ(kov::test::ReadBytes(moved[0]), before);

        // The reported failure must not keep the store from taking games.
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.Record(MakeGame({})));
        // A second store on the same path finds a sound history: it opens without a failure, sees
        // the one game, and moves nothing aside, so the number of copies stays at one.
        HistoryStore again(strPath);
        EXPECT_FALSE(again.Open());
        EXPECT_EQ(GameCount(again), 1);
        EXPECT_EQ(DamagedCopies(folder).size(), 1u);
    }
}

// A new history appears whole or not at all, so an empty one can be taken
// for what a full disk left; the name it was made under is gone.
TEST(HistoryStore, NewHistoryIsMadeWholeBeforeItTakesItsName)
{
    TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    HistoryStore store(strPath);
    EXPECT_FALSE(store.Open());
    // Looked at before any game is recorded: a new history already has content, which is what sets
    // it apart from the empty file that gets moved aside.
    EXPECT_GT(std::filesystem::file_size(strPath), 0u);
    EXPECT_FALSE(store.Record(MakeGame({})));
    EXPECT_EQ(GameCount(store), 1);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

// A newer history is neither damaged nor foreign, so it must stay where it is under its own name.
// The store stays closed and gives the reason.
TEST(HistoryStore, HistoryOfANewerVersionIsLeftAlone)
{
    TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    {
        HistoryStore store(strPath);
        ASSERT_FALSE(store.Open());
    }
    sqlite3* pDb = nullptr;
    sqlite3_open(strPath.c_str(), &pDb);
    // Raises the version number in the file by hand, through SQLite itself and with the store
    // closed, to pass it off as the work of a later game.
    sqlite3_exec(pDb, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(pDb);

    HistoryStore store(strPath);
    const std::optional<HistoryFailure> failure = store.Open();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->strMovedTo.empty());
    EXPECT_EQ(failure->strReason, "made by a newer version of the game");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

// Permission bits do not hold back root, so the attempt runs in a child that gives up its rights
// first. The parent keeps its own, to put the permissions back.
TEST(HistoryStore, FolderThatMayNotBeWrittenLeavesTheHistoryClosedAndSaysWhy)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "locked");
    const std::string strPath = folder.File("locked/kovarine.db");
    // The outer folder must let other users through, or the child would fail there already; the
    // inner one can be entered and read but not written.
    chmod(folder.Path().c_str(), 0755);
    chmod((folder.Path() / "locked").c_str(), 0555);
    const pid_t nChild = fork();
    // The child reports through its exit code alone: 10 if it could not drop its rights, 11 if the
    // store behaved otherwise than expected. It leaves with _exit so that neither the destructors,
    // such as that of the folder shared with the parent, nor the rest of the test run happen
    // twice.
    if (nChild == 0) {
        if (!kov::test::DropToNobody())
            _exit(10);
        HistoryStore store(strPath);
        const std::optional<HistoryFailure> opened = store.Open();
        // Recording into a store that could not open must return the failure to open too, not drop
        // the game in silence.
        const std::optional<HistoryFailure> recorded = store.Record(MakeGame({}));
        const bool bAsExpected = opened && recorded && opened->strMovedTo.empty() && !store.IsOpen() &&
                                 kov::ConsoleLine(*recorded).starts_with("kovarine: " + strPath + ": cannot open");
        _exit(bAsExpected ? 0 : 11);
    }
    int nStatus = 0;
    // Waits before the permissions are restored; the other way round the child might find the
    // folder writable.
    waitpid(nChild, &nStatus, 0);
    chmod((folder.Path() / "locked").c_str(), 0755);
    // WIFEXITED comes first because a child ended by a signal has no exit code. The number printed
    // is the raw status: on Linux, exit code 11 shows as 11 * 256 = 2816.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

// With no file there, OpenToRead reports no failure but stays closed and creates nothing. The same
// reader is then used again after each change to the file, so every call has to look at the path
// afresh.
TEST(HistoryStore, ReadingOnlyMakesNothingAndReadsWhatIsThere)
{
    TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    HistoryStore reader(strPath);
    EXPECT_FALSE(reader.OpenToRead());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(strPath));
    {
        HistoryStore writer(strPath);
        // Recorded without calling Open first: the store opens itself on the first game.
        ASSERT_FALSE(writer.Record(MakeGame({.nLevel = 2})));
    }
    EXPECT_FALSE(reader.OpenToRead());
    EXPECT_EQ(GameCount(reader), 1);
    kov::test::WriteBytes(strPath, std::string("not a database at all, but long enough to look at"));
    // Where Open would move such a file aside, reading only reports it and leaves it in place.
    const std::optional<HistoryFailure> failure = reader.OpenToRead();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->strMovedTo.empty());
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

// A top-ten row names its level, kind and time only: the game behind it is
// the newest fair win that matches all three to the millisecond.
TEST(HistoryStore, RecordGameIsTheNewestFairWinOfThatTime)
{
    TempFolder folder;
    HistoryStore store(folder.File("kovarine.db"));
    ASSERT_FALSE(store.Open());
    using kov::test::GameSketch;
    GameSketch retried{.nLevel = 2, .dwTime = 41230, .bRetry = true};
    GameSketch hinted{.nLevel = 2, .dwTime = 41230, .bHinted = true};
    // The ids asked for below follow the order of this list, starting at 1. Each entry after the
    // second differs from it in one respect that must rule it out.
    const GameSketch games[] = {
        {.nLevel = 2, .dwTime = 41230, .nClicks = 5},                             // id 1
        {.nLevel = 2, .dwTime = 41230, .nClicks = 7},                             // id 2: the newest fair one
        {.nLevel = 2, .result = GameResult::Lost, .dwTime = 41230},               // lost
        {.nLevel = 2, .kind = BoardKind::NoGuess, .dwTime = 41230},               // other kind
        {.nLevel = 3, .dwTime = 41230},                                           // other level
        {.nLevel = 2, .dwTime = 41231},                                           // a millisecond off
        retried,
        hinted,
    };
    for (const GameSketch& game : games)
        ASSERT_FALSE(store.Record(MakeGame(game)));

    std::optional<HistoryFailure> failure;
    // Ids 7 and 8 are newer wins with the same level, kind and time, but one was a retry and the
    // other used a hint, so the answer is 2.
    EXPECT_EQ(store.RecordGameId(2, BoardKind::Standard, 41230, failure), std::optional<std::int64_t>(2));
    EXPECT_EQ(store.RecordGameId(2, BoardKind::NoGuess, 41230, failure), std::optional<std::int64_t>(4));
    // Finding no game is an ordinary answer, not an error: the optional is empty and failure stays
    // unset.
    EXPECT_EQ(store.RecordGameId(2, BoardKind::Standard, 99999, failure), std::nullopt);
    EXPECT_EQ(store.RecordGameId(4, BoardKind::Standard, 41230, failure), std::nullopt);
    EXPECT_FALSE(failure);
    const std::optional<kov::FinishedGame> game = store.Game(2, failure);
    ASSERT_TRUE(game);
    // Seven presses belong to the second game; the first, with the same time, has five.
    EXPECT_EQ(game->presses.size(), 7u);
}


} // namespace
