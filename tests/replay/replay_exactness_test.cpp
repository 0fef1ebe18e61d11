#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "game/game_flow.h"
#include "game/level_table.h"
#include "game/replay_player.h"
#include "records/game_history.h"
#include "records/replay_file.h"
#include "screen_rig.h"
#include "scripted_game.h"
#include "temp_folder.h"

// Scripted games of every kind and end, played on the real game flow and
// screen and kept in a real history, each played again from the history
// and from its replay file on a screen of its own: every replay must end
// on the board, the pixels, the time and the sound effects the game ended
// with.
namespace kov {
namespace {

// A thousand games in all, fewer where a game takes longer: a won game of
// Final Hard is some thousand presses, each drawn three times here.
constexpr std::array<int, kLevelCount> kGames{280, 240, 200, 140, 80, 60};
// The most presses and pauses before a loss, a time over or a give-up.
constexpr std::array<int, kLevelCount> kMaxSteps{20, 30, 40, 60, 80, 100};
// The steps the replays advance by: a frame at 1x and at 8x, a second,
// the whole game at once.
constexpr std::array<std::uint32_t, 4> kAdvanceSteps{16, 128, 1000, 7000000};
constexpr std::uint32_t kLongGame = 600000;

class CountedSound : public SoundCues {
public:
    void PlayBGM(int, bool) override { ++m_nMusic; }
    void StopBGM(bool) override { ++m_nMusic; }
    void PlaySE(int) override { ++m_nEffects; }
    void StopSE() override { ++m_nEffects; }

    int m_nMusic = 0;
    int m_nEffects = 0;
};

class QuietWindow : public GameWindow {
public:
    void SetStartCaption(const std::string&) override {}
    void EnableLevelAndRecords(bool) override {}
    void ShowMessageDialog(const std::string&, const std::string&) override {}
    void ShowWinRecords(int, int, BoardKind, bool, bool) override {}
    void RequestClose() override {}
    void LevelChanged(int) override {}
};

// Every question is the give-up question, and the player gives up.
class GivingUp : public Prompter {
public:
    PromptAnswer Ask(const std::string&, const std::string&, PromptIcon, PromptButtons) override
    {
        return PromptAnswer::Yes;
    }
};

struct EndPicture {
    std::vector<int> board;
    QImage view; // what the player saw
};

EndPicture Capture(const test::ScreenRig& rig) { return {rig.field.Board(), rig.canvas.ViewScreen()}; }

// Hands each game to the history, as the window does, and keeps the screen
// as the game ended (a game given up is caught before the question hides
// the board).
class KeepingRecorder : public GameRecorder {
public:
    KeepingRecorder(GameHistory& history, const test::ScreenRig& rig) : m_history(history), m_rig(rig) {}
    void GameFinished(const FinishedGame& game) override
    {
        m_history.GameFinished(game);
        m_game = game;
        if (game.result != GameResult::GaveUp) {
            m_end = Capture(m_rig);
        }
    }

    FinishedGame m_game;
    EndPicture m_end;

private:
    GameHistory& m_history;
    const test::ScreenRig& m_rig;
};

// What the level's games went through, so that the proof is known to
// cover it.
struct Coverage {
    std::array<int, 4> results{};
    int nLateWins = 0;
    int nChordingOn = 0;
    int nChorded = 0;
    int nHinted = 0;
    int nNoGuess = 0;
    std::array<int, 3> buttons{};
};

class ReplayExactness : public testing::TestWithParam<int> {};

TEST_P(ReplayExactness, EveryGameEndsTheSameFromTheHistoryAndFromItsFile)
{
    const int nLevel = GetParam();
    const QString strFolder = QCoreApplication::applicationDirPath();
    test::ScreenRig played(strFolder);
    test::ScreenRig replayed(strFolder);
    test::TempFolder folder;
    GivingUp prompter;
    GameHistory history(folder.File("kovarine.db"), prompter);
    history.OpenAtStart();
    KeepingRecorder recorder(history, played);
    CountedSound sound;
    QuietWindow window;
    test::SteadyTimer timer;
    GameFlow flow(played.field, played.painter, window, timer, sound, prompter);
    flow.SetLevelNum(kLevelCount);
    flow.SetRecorder(&recorder);
    std::mt19937 rng(7001u + static_cast<std::uint32_t>(nLevel));
    test::ScriptedPlayer script(flow, played.field, timer, rng());
    CountedSound replaySound;
    ReplayPlayer replayer(replayed.field, replayed.painter, replaySound);

    std::vector<test::GamePlan> plans;
    for (int n = 0; n < kGames[static_cast<std::size_t>(nLevel)]; ++n) {
        plans.push_back(test::RandomPlan(rng, kMaxSteps[static_cast<std::size_t>(nLevel)]));
    }
    played.field.SetNoGuessLaying(plans.front().kind == BoardKind::NoGuess);
    flow.ChangeLevel(nLevel);
    Coverage coverage;

    for (std::size_t nGame = 0; nGame < plans.size(); ++nGame) {
        SCOPED_TRACE("game " + std::to_string(nGame));
        sound.m_nEffects = 0;
        script.Play(plans[nGame], [&] { recorder.m_end = Capture(played); });
        const FinishedGame game = recorder.m_game;
        const EndPicture end = recorder.m_end;
        const int nEffects = sound.m_nEffects;
        ASSERT_EQ(game.result, plans[nGame].fate);
        // The end sequence and the next board, of the next game's kind.
        played.field.SetNoGuessLaying(nGame + 1 < plans.size() && plans[nGame + 1].kind == BoardKind::NoGuess);
        timer.Pass(500, flow);
        ASSERT_EQ(flow.State(), gsIdle);

        std::optional<HistoryFailure> failure;
        const std::optional<GameSummary> last = history.Store().LastGame(failure);
        ASSERT_TRUE(last);
        const std::optional<FinishedGame> kept = history.Store().Game(last->nId, failure);
        ASSERT_TRUE(kept);
        const auto decoded = DecodeReplay(EncodeReplay(Replay{*kept, "Yuki"}));
        ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<const char*>(decoded);

        for (const FinishedGame* pSource : {&*kept, &std::get<Replay>(decoded).game}) {
            SCOPED_TRACE(pSource == &*kept ? "from the history" : "from the file");
            replaySound = CountedSound();
            replayer.Begin(*pSource);
            // Small steps through a game of an hour and more would cost
            // minutes here and show nothing the unit tests do not.
            const std::uint32_t dwStep =
                game.dwTime < kLongGame ? kAdvanceSteps[rng() % kAdvanceSteps.size()] : kAdvanceSteps.back();
            for (int n = 0; n < 10000000 && !replayer.IsOver(); ++n) {
                replayer.Advance(dwStep);
            }
            ASSERT_TRUE(replayer.IsOver());
            EXPECT_EQ(replayer.Time(), game.dwTime);
            EXPECT_EQ(replayed.field.Kind(), game.kind);
            EXPECT_TRUE(replayed.field.Board() == end.board);
            EXPECT_TRUE(replayed.canvas.ViewScreen() == end.view);
            EXPECT_EQ(replaySound.m_nEffects, nEffects);
            EXPECT_EQ(replaySound.m_nMusic, 0);
            if (HasFailure()) {
                replayed.canvas.ViewScreen().save(folder.File("replayed.png").c_str());
                end.view.save(folder.File("played.png").c_str());
                return;
            }
        }

        ++coverage.results[static_cast<std::size_t>(game.result)];
        coverage.nLateWins += game.result == GameResult::Won && game.dwTime == kLateWinTime ? 1 : 0;
        coverage.nChordingOn += game.bChording ? 1 : 0;
        coverage.nChorded += kept->bChording ? 1 : 0;
        coverage.nHinted += game.bHinted ? 1 : 0;
        coverage.nNoGuess += game.kind == BoardKind::NoGuess ? 1 : 0;
        for (const LoggedPress& press : game.presses) {
            ++coverage.buttons[static_cast<std::size_t>(press.button)];
        }
    }
    for (const int nResults : coverage.results) {
        EXPECT_GT(nResults, 0);
    }
    EXPECT_GT(coverage.nLateWins, 0);
    EXPECT_GT(coverage.nChorded, 0);
    EXPECT_GT(coverage.nChordingOn, coverage.nChorded);
    EXPECT_GT(coverage.nHinted, 0);
    EXPECT_GT(coverage.nNoGuess, 0);
    for (const int nPresses : coverage.buttons) {
        EXPECT_GT(nPresses, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ReplayExactness, testing::Range(0, kLevelCount),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace kov
