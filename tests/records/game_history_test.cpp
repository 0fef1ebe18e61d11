/*
 * Drives the game history with a path it cannot use and with a damaged file, and checks what the
 * player is asked and what reaches stderr. Scripted answers stand in for the player, and stderr is
 * captured around the opening and the finished games, so questions and log lines can be counted
 * separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "history_games.h"
#include "prompter_fakes.h"
#include "records/game_history.h"
#include "temp_folder.h"

namespace {

using kov::PromptAnswer;

TEST(GameHistory, HistoryThatCannotBeWrittenIsToldOnceAndLoggedEachTime)
{
    kov::test::TempFolder folder;
    // A file where the folder should be: nothing can be made under it.
    const std::string strBlocker = folder.Write("blocker", std::string("x"));
    const std::string strPath = strBlocker + "/kovarine.db";
    kov::test::QueuedAnswers prompter;
    prompter.m_answers = {PromptAnswer::Ok};
    kov::GameHistory history(strPath, prompter);

    testing::internal::CaptureStderr();
    history.OpenAtStart();
    history.GameFinished(kov::test::MakeGame({}));
    history.GameFinished(kov::test::MakeGame({}));
    const std::string strErr = testing::internal::GetCapturedStderr();

    ASSERT_EQ(prompter.m_asked.size(), 1u);
    EXPECT_NE(prompter.m_asked[0].find(strPath), std::string::npos) << prompter.m_asked[0];
    const std::string strLine = "kovarine: " + strPath + ": cannot open the history: ";
    std::size_t nLines = 0;
    // Counts the failure lines: one from the opening and one from each of the two games make
    // three, though the player was asked once.
    for (std::size_t n = strErr.find(strLine); n != std::string::npos; n = strErr.find(strLine, n + 1))
        ++nLines;
    EXPECT_EQ(nLines, 3u) << strErr;
    // The total number of newlines must be three as well, so nothing else was logged.
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 3) << strErr;
}

TEST(GameHistory, DamagedHistoryIsToldWithBothNamesAndTheGamesGoOn)
{
    kov::test::TempFolder folder;
    // The file exists and has a size, but its one repeated byte is no history.
    const std::string strPath = folder.Write("kovarine.db", std::string(4096, '\x5a'));
    kov::test::QueuedAnswers prompter;
    prompter.m_answers = {PromptAnswer::Ok};
    kov::GameHistory history(strPath, prompter);

    testing::internal::CaptureStderr();
    history.OpenAtStart();
    history.GameFinished(kov::test::MakeGame({.nLevel = 2}));
    const std::string strErr = testing::internal::GetCapturedStderr();

    ASSERT_EQ(prompter.m_asked.size(), 1u);
    // The rest of the new name is left open, so only the part up to the dash is compared.
    const std::string strMoved = strPath + ".damaged-";
    EXPECT_NE(prompter.m_asked[0].find(strMoved), std::string::npos) << prompter.m_asked[0];
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(strErr.rfind("kovarine: " + strPath + ": cannot open the history, moved aside as " + strMoved, 0), 0u)
        << strErr;
    // The only line is the one about opening; the game finished afterwards adds none.
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    std::optional<kov::HistoryFailure> failure;
    // Level 2 differs from the sketch's default of 0, so the value must come from the game just
    // stored.
    EXPECT_EQ(history.Store().LastGame(failure)->nLevel, 2);
}

} // namespace
