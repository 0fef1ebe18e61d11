/*
 * Plays a board to its end or part of the way, asks for the same board again, and checks what the
 * flow then does. Each test drives m_flow through the fixture's helpers and compares three traces:
 * the field's laid pool, the log, and the kept games. IndexOf gives the log's size for an entry
 * that is not there, so "less than m_log.size()" reads as "was logged".
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finished_game_fixture.h"
#include "game/player_texts.h"

namespace kov {
namespace {

using test::Cell;

class RetryBoardTest : public test::FinishedGameTest {};

const std::string kAskRetry = std::string("Ask ") + kTextRetryQuestion + "|" + kTextRetryTitle + "|?YesNo";

TEST_F(RetryBoardTest, AfterAGameLaysItsBoardAgainAndKeepsItOffTheTables)
{
    StartPlaying();
    const std::vector<int> pool = m_field.LaidPool();
    Lose();
    TickToIdle();
    // The field holds another board by now, and the next line moves off level 0. Without both, the
    // checks after the retry would pass even if it restored nothing.
    ASSERT_NE(m_field.LaidPool(), pool);
    m_flow.ChangeLevel(1);

    m_flow.RetryBoard();
    EXPECT_EQ(m_flow.State(), gsStarting);
    EXPECT_EQ(Geo().m_nLevel, 0);
    EXPECT_EQ(m_field.LaidPool(), pool);
    EXPECT_EQ(StateOf(Value({0, 0})), csOpened);
    EXPECT_TRUE(m_flow.IsRetry());
    Tick();
    WinAt(2000);
    TickToIdle();
    EXPECT_LT(IndexOf("Records 0 2000 retry"), m_log.size());
    ASSERT_EQ(m_kept.m_games.size(), 2u);
    EXPECT_TRUE(m_kept.m_games[1].bRetry);
    EXPECT_EQ(m_kept.m_games[1].mines, m_kept.m_games[0].mines);

    // The next new board is a fresh game again.
    StartPlaying();
    EXPECT_FALSE(m_flow.IsRetry());
    Lose();
    ASSERT_EQ(m_kept.m_games.size(), 3u);
    EXPECT_FALSE(m_kept.m_games[2].bRetry);
}

TEST_F(RetryBoardTest, DuringPlayAsksAndEndsTheGameAsGivenUp)
{
    StartPlaying();
    const std::vector<int> pool = m_field.LaidPool();
    const Cell flagged = CellsWhere(IsMine).front();
    Click(mbRight, flagged);

    // A refused retry has to leave the running game as it was, flag included, and keep no game.
    m_flow.RetryBoard(); // answered no
    EXPECT_LT(IndexOf(kAskRetry), m_log.size());
    Tick();
    EXPECT_EQ(m_flow.State(), gsPlaying);
    EXPECT_EQ(StateOf(Value(flagged)), csFlag);
    EXPECT_TRUE(m_kept.m_games.empty());

    // The kept time is the clock less the start tick, so this makes it exactly 4000.
    m_timer.m_dwNow = m_flow.StartTick() + 4000;
    m_prompter.m_answer = PromptAnswer::Yes;
    m_flow.RetryBoard();
    ASSERT_EQ(m_kept.m_games.size(), 1u);
    EXPECT_EQ(m_kept.m_games[0].result, GameResult::GaveUp);
    EXPECT_EQ(m_kept.m_games[0].dwTime, 4000u);
    EXPECT_FALSE(m_kept.m_games[0].bRetry);
    EXPECT_EQ(m_flow.State(), gsStarting);
    EXPECT_EQ(m_field.LaidPool(), pool);
    // The mines come back but the player's marks do not.
    EXPECT_EQ(StateOf(Value(flagged)), csClosed);

    Tick();
    Lose();
    ASSERT_EQ(m_kept.m_games.size(), 2u);
    EXPECT_TRUE(m_kept.m_games[1].bRetry);
    EXPECT_EQ(m_kept.m_games[1].presses.size(), 1u);
}

TEST_F(RetryBoardTest, KeepsTheKindTheBoardWasLaidAs)
{
    m_field.SetNoGuessLaying(true);
    m_flow.ChangeLevel(0);
    ASSERT_EQ(m_field.Kind(), BoardKind::NoGuess);
    StartPlaying();
    // Switched off while the no-guess board is in play, so the board laid after the loss is a
    // standard one. The retry must follow the finished board, not the current setting.
    m_field.SetNoGuessLaying(false);
    Lose();
    TickToIdle();
    ASSERT_EQ(m_field.Kind(), BoardKind::Standard);

    m_flow.RetryBoard();
    EXPECT_EQ(m_field.Kind(), BoardKind::NoGuess);
}

TEST_F(RetryBoardTest, DoesNothingBeforeTheFirstGameNorWhileAGameEnds)
{
    m_flow.RetryBoard();
    EXPECT_EQ(m_flow.State(), gsIdle);
    EXPECT_TRUE(m_log.empty());

    StartPlaying();
    Lose();
    // No tick has passed since the loss, so the state is still gsLost.
    m_flow.RetryBoard();
    EXPECT_EQ(m_flow.State(), gsLost);
    EXPECT_EQ(IndexOf(kAskRetry), m_log.size());
    EXPECT_EQ(IndexOf("BeginBoard"), m_log.size());
}

} // namespace
} // namespace kov
