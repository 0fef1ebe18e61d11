/*
 * Races, kills and starves real helper processes that write one history file, then opens the file
 * in the test's own process to see what survived. The helpers report each step as a line on
 * stdout, and the tests pace them by those lines. Two tests let a pair of copies write together,
 * one kills a writer in the middle of its work, and one lets the writing fail.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "child_process.h"
#include "records/history_store.h"
#include "temp_folder.h"

namespace {

using kov::HistoryFailure;
using kov::HistoryStore;
using kov::test::ChildProcess;
using namespace std::chrono_literals;

// An upper limit, not a delay: ReadLine returns as soon as a line is there.
constexpr auto kPatience = 30s;

std::string Helper() { return KOV_HISTORY_HELPER; }

TEST(HistoryConcurrency, TwoCopiesFinishingAtTheSameMomentBothKeepEveryGame)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    constexpr int kRounds = 20;
    // Both copies meet a missing file, so making it is raced too.
    ChildProcess first({Helper(), "rounds", strPath, "1", std::to_string(kRounds)});
    ChildProcess second({Helper(), "rounds", strPath, "2", std::to_string(kRounds)});
    // Both copies must be ready before the first go, or the early rounds would not overlap.
    ASSERT_EQ(first.ReadLine(kPatience), "ready");
    ASSERT_EQ(second.ReadLine(kPatience), "ready");
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        // Both are told to go before either answer is read, so their writes can collide.
        first.WriteLine("go");
        second.WriteLine("go");
        EXPECT_EQ(first.ReadLine(kPatience), "recorded") << nRound;
        EXPECT_EQ(second.ReadLine(kPatience), "recorded") << nRound;
    }
    for (ChildProcess* pCopy : {&first, &second}) {
        const int nStatus = pCopy->Wait();
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    }

    HistoryStore store(strPath);
    // Open returns a failure if there is one, so false means the history opened.
    ASSERT_FALSE(store.Open());
    std::optional<HistoryFailure> failure;
    std::set<std::int64_t> ended;
    for (const kov::GameSummary& game : store.Games(failure))
        ended.insert(game.nEndedAt);
    // The end times run from 1000 to 1019 for one copy and 2000 to 2019 for the other, so a lost
    // game shows up as a missing number.
    std::set<std::int64_t> expected;
    for (int nRound = 0; nRound < kRounds; ++nRound)
        expected.insert({1000 + nRound, 2000 + nRound});
    EXPECT_EQ(ended, expected);
    // Each copy added its game to the statistics the other had just written.
    const kov::GameStatistics statistics = store.Statistics(failure);
    // A set hides duplicates and says nothing of the statistics, so the games played are summed
    // over the levels too: 2 * 20 = 40.
    int nPlayed = 0;
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel)
        nPlayed += statistics.At(nLevel, kov::BoardKind::Standard).nPlayed;
    EXPECT_EQ(nPlayed, 2 * kRounds);
    EXPECT_FALSE(failure);
}

// The first start of two copies at once, many times over: neither may take
// the history the other is still making for a damaged one.
TEST(HistoryConcurrency, TwoCopiesMakingTheHistoryAtOnceBothOpenIt)
{
    // Each try gets a new folder, so the file is missing again when both copies start.
    for (int nTry = 0; nTry < 15; ++nTry) {
        kov::test::TempFolder folder;
        const std::string strPath = folder.File("kovarine.db");
        ChildProcess first({Helper(), "rounds", strPath, "1", "1"});
        ChildProcess second({Helper(), "rounds", strPath, "2", "1"});
        ASSERT_EQ(first.ReadLine(kPatience), "ready") << nTry;
        ASSERT_EQ(second.ReadLine(kPatience), "ready") << nTry;
        for (ChildProcess* pCopy : {&first, &second}) {
            pCopy->WriteLine("go");
            EXPECT_EQ(pCopy->ReadLine(kPatience), "recorded") << nTry;
            pCopy->Wait();
        }
        // A file with this mark would mean that one copy had moved the other's unfinished history
        // aside.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        HistoryStore store(strPath);
        ASSERT_FALSE(store.Open());
        std::optional<HistoryFailure> failure;
        // One round for each copy makes two games.
        EXPECT_EQ(store.Games(failure).size(), 2u) << nTry;
    }
}

TEST(HistoryConcurrency, CopyKilledWhileWritingLosesAtMostThatGame)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    // The fixed seed repeats the same delays in every run, though the moment the kill lands still
    // depends on scheduling.
    std::mt19937 delays(2026);
    std::int64_t nBefore = 0;
    for (int nRound = 0; nRound < 15; ++nRound) {
        // Every round writes to the same file, so the history grows and must also survive the
        // earlier kills.
        ChildProcess writer({Helper(), "loop", strPath});
        // Taking this line here keeps it out of the count of finished games below.
        ASSERT_EQ(writer.ReadLine(kPatience), "recording") << nRound;
        // Between 0 and 29999 microseconds, so the kill falls at varying points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(delays() % 30000));
        writer.Kill(SIGKILL);
        std::int64_t nSaid = 0;
        // Lines sent before the kill stay in the pipe and can still be read; the loop ends at end
        // of file.
        while (writer.ReadLine(1s))
            ++nSaid;
        const int nStatus = writer.Wait();
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "the writer stopped by itself: " << nStatus;

        HistoryStore store(strPath);
        ASSERT_FALSE(store.Open()) << nRound;
        std::optional<HistoryFailure> failure;
        const std::vector<kov::GameSummary> games = store.Games(failure);
        ASSERT_FALSE(failure) << kov::ConsoleLine(*failure);
        const auto nKept = static_cast<std::int64_t>(games.size()) - nBefore;
        // Every game it said it finished is there, and at most the one it was
        // writing when killed besides.
        EXPECT_GE(nKept, nSaid) << nRound;
        // The kill may fall after a game was stored but before it was reported. With 40 games
        // before and 7 reported, 47 or 48 are right.
        EXPECT_LE(nKept, nSaid + 1) << nRound;
        // The list gives only summaries; fetching each game by its id shows that the whole record
        // can be read.
        for (const kov::GameSummary& game : games)
            ASSERT_TRUE(store.Game(game.nId, failure)) << game.nId;
        nBefore = static_cast<std::int64_t>(games.size());
    }
}

TEST(HistoryConcurrency, FullDiskStopsTheHistoryAndKeepsWhatWasWritten)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kovarine.db");
    ChildProcess filler({Helper(), "fill", strPath, "200000"});
    const std::optional<std::string> said = filler.ReadLine(kPatience);
    ASSERT_TRUE(said);
    const int nStatus = filler.Wait();
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    // The helper's line is a count, a space and the failure message: "57 kovarine: ..." gives 57
    // and the text after it.
    const std::size_t nSpace = said->find(' ');
    ASSERT_NE(nSpace, std::string::npos) << *said;
    const int nWritten = std::stoi(said->substr(0, nSpace));
    EXPECT_GT(nWritten, 0);
    EXPECT_EQ(said->substr(nSpace + 1).rfind("kovarine: " + strPath + ": cannot write the game to the history: ", 0),
              0u)
        << *said;

    HistoryStore store(strPath);
    ASSERT_FALSE(store.Open());
    std::optional<HistoryFailure> failure;
    // The count must match exactly: the failed write left no game behind, and no earlier one was
    // lost.
    EXPECT_EQ(store.Games(failure).size(), static_cast<std::size_t>(nWritten));
}

} // namespace
