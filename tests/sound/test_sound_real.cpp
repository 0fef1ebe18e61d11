/*
 * Runs SoundSystem with its real players and engine, either on SDL's dummy driver or with an
 * engine whose frames the test pulls itself. In the pulled tests the music moves on only when
 * frames are pulled, so lengths and end reports are counted in frames, not in elapsed time.
 * Instruments load in the background and their result arrives as a task. A test that needs them
 * runs that task from its TaskQueue on its own thread before going on. Thread counts and nice
 * values are read from /proc, which ties those tests to Linux.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "game/player_texts.h"
#include "recording_prompter.h"
#include "sound/engine/sound_loader.h"
#include "sound/sound_system.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

constexpr int kDivision = 96;
constexpr int kMicrosPerBeat = 100000; // a two-beat piece lasts 0.2 s
// Two beats of 0.1 s at 22050 frames a second: 4410 frames.
constexpr int kPieceFrames = 22050 / 5;
constexpr int kDither = 16;

// A program folder with the five sound files and an ini naming them and
// the small SoundFont.
void WriteSounds(const TempFolder& dir, const std::string& strMode)
{
    // strMode is the ini's SoundStyle: "1" for DirectX, "2" for the media players.
    dir.Write("sounds/kov_snds.ini",
              "[Mode]\nSoundStyle=" + strMode + "\n[Music]\nSoundFont=" + std::string(kSmallSoundFont) + "\n");
    // 2000 samples make 1000 stereo frames of one constant level, so a test can count exactly how
    // many of the effect's frames sounded.
    dir.Write("sounds/effect00.wav", DeviceFormatWave(std::vector<int16_t>(2000, 5000)));
    for (int i = 0; i < 4; ++i) {
        dir.Write("sounds/music0" + std::to_string(i) + ".mid", BeatPiece(kDivision, kMicrosPerBeat, 2, 0, 60 + i));
    }
}

// SDL names its threads; the main thread and the sound's own carry the
// process's name.
int ThreadsNamedAsTheProcess()
{
    // A thread that ends between the listing and the read gives an empty name, which matches
    // nothing and so is not counted.
    const auto Name = [](const std::filesystem::path& path) {
        std::string strName;
        std::getline(std::ifstream(path), strName);
        return strName;
    };
    // New threads inherit the name of the thread that made them, so one that is not renamed still
    // matches the main thread's.
    const std::string strProcess = Name("/proc/self/comm");
    int nThreads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        nThreads += Name(task.path() / "comm") == strProcess ? 1 : 0;
    // The main thread is in the count; callers subtract it.
    return nThreads;
}

// The nice values of the threads other than the main one that carry the
// process's name: the loader among them.
std::vector<int> NiceOfTheOtherNamedThreads()
{
    const auto Line = [](const std::filesystem::path& path) {
        std::string strLine;
        std::getline(std::ifstream(path), strLine);
        return strLine;
    };
    const std::string strProcess = Line("/proc/self/comm");
    std::vector<int> vNice;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // Each folder under task is named by a thread id. The main thread's id equals the process
        // id, which is how it is left out; on Linux PRIO_PROCESS with a thread id reads that one
        // thread's nice value.
        const auto tid = static_cast<id_t>(std::stoi(task.path().filename().string()));
        if (tid != static_cast<id_t>(getpid()) && Line(task.path() / "comm") == strProcess)
            vNice.push_back(getpriority(PRIO_PROCESS, tid));
    }
    return vNice;
}

// The window's set-up waits for the warm-up, so it runs at the game's own
// priority; the steps asked for after it give way to the window.
TEST(SoundLoader, WarmsUpAtTheGamesPriorityAndRunsLaterStepsNicer)
{
    ScopedAudioDriver driver("dummy");
    const int nGame = getpriority(PRIO_PROCESS, 0);
    // Nice values stop at 19: a game at 0 expects 10 for the later steps, a game at 12 expects 19
    // and not 22.
    const int nNicer = std::min(nGame + 10, 19);
    StartSoundWarmUp();
    AwaitAudioWarmUp();
    AwaitSynthWarmUp();
    // Read before any further step is queued, since such a step is expected to change the loader's
    // priority.
    const std::vector<int> vAfterWarmUp = NiceOfTheOtherNamedThreads();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(vAfterWarmUp.empty());
    for (const int nNice : vAfterWarmUp)
        EXPECT_EQ(nNice, nGame);

    int nStepNice = nGame;
    // The step measures the thread it runs on. It writes to a local through a reference, so the
    // wait is needed both for the value and for the local's lifetime.
    RunOnSoundLoader([&nStepNice] { nStepNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }).wait();
    EXPECT_EQ(nStepNice, nNicer);
}

// The busiest moment: the media-player mode (whose end reports go through
// the engine's thread) on a device, the music handed over and its SoundFont being
// trimmed, an effect sounding.
TEST(SoundThreads, AtMostThreeOfItsOwnBesideSDLs)
{
    ScopedAudioDriver driver("dummy");
    TempFolder dir;
    WriteSounds(dir, "2");
    TaskQueue gui;
    std::uint8_t bMusic = 1, bSoundEffect = 1;
    RecordingPrompter prompter(PromptAnswer::No);
    // The cache folder lies inside the test's own folder, so no trimmed SoundFont from elsewhere
    // is picked up and the trimming has to be done.
    SoundSystem sound(bMusic, bSoundEffect, RealSoundPlayers(PostTo(gui), (dir.Path() / "cache").string()));
    ASSERT_TRUE(sound.SetUp(dir.Path().string(), prompter));
    sound.PlayBGM(1, false);
    // Runs the handover of the instruments; only after it can the music sound and the trimming
    // overlap with it.
    ASSERT_TRUE(gui.RunNext(std::chrono::seconds(20)));
    sound.PlaySE(1);
    EXPECT_LE(ThreadsNamedAsTheProcess() - 1, 3);
}

// One row of driver and answer with its outcome. bAsked is whether set-up warns, bResult what
// SetUp returns, and bMenuEnabled stands for the menu's state and for all five slots being loaded.
struct DeviceCase {
    const char* szName;
    const char* szDriver;
    PromptAnswer answer;
    bool bAsked;
    bool bResult;
    bool bMenuEnabled;
};

class RealDirectXSetUp : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(RealDirectXSetUp, WarnsOnlyWithoutADevice)
{
    const DeviceCase& c = GetParam();
    ScopedAudioDriver driver(c.szDriver);
    TempFolder dir;
    WriteSounds(dir, "1");
    std::uint8_t bMusic = 1, bSoundEffect = 1;
    RecordingPrompter prompter(c.answer);
    // Posted tasks are dropped, so the instruments' arrival is not acted on here; what is checked
    // is the state set-up itself leaves.
    SoundSystem sound(bMusic, bSoundEffect, RealSoundPlayers([](GuiTask) {}));
    EXPECT_EQ(sound.SetUp(dir.Path().string(), prompter), c.bResult);
    EXPECT_EQ(prompter.Asked().size(), c.bAsked ? 1u : 0u);
    EXPECT_EQ(sound.Menu().bOptionEnabled, c.bMenuEnabled);
    EXPECT_EQ(sound.Menu().bSEChecked, c.bMenuEnabled);
    EXPECT_EQ(sound.Menu().bBGMChecked, c.bMenuEnabled);
    // Slot 0 is the effect, slots 1 to 4 the music.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sound.IsLoaded(i), c.bMenuEnabled);
    // The cues run on whatever was set up.
    sound.PlayBGM(4, false);
    sound.PlaySE(1);
    sound.StopBGM(false);
    sound.StopSE();
}

// Without a device the answer decides only what SetUp returns: Yes gives true and No gives false,
// with the menu disabled in both.
INSTANTIATE_TEST_SUITE_P(
    Drivers, RealDirectXSetUp,
    ::testing::Values(DeviceCase{"dummy_device", "dummy", PromptAnswer::No, false, true, true},
                      DeviceCase{"no_device_yes", "kov_no_such_driver", PromptAnswer::Yes, true, true, false},
                      DeviceCase{"no_device_no", "kov_no_such_driver", PromptAnswer::No, true, false, false}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST(GameSounds, TheShippedFilesAllLoadAndPlay)
{
    AudioEngine* pEngine = nullptr;
    TaskQueue gui;
    // The SoundFont named by the shipped ini is ignored in favour of the small one, so the test
    // does not depend on the former being installed.
    const auto fnMakePlayers = [&](const std::string& strFolder, const std::string&, GuiTask fnEnded) {
        SoundPlayers players =
            OpenSoundPlayers(AudioOutput::Pulled, strFolder, kSmallSoundFont, PostTo(gui), std::move(fnEnded));
        // A borrowed pointer, taken before the players move into the SoundSystem; it is good only
        // while they live.
        pEngine = players.pEffects->Engine();
        return players;
    };
    std::uint8_t bMusic = 1, bSoundEffect = 1;
    RecordingPrompter prompter(PromptAnswer::No);
    SoundSystem sound(bMusic, bSoundEffect, fnMakePlayers);
    ASSERT_TRUE(sound.SetUp(KOV_DATA_DIR, prompter));
    ASSERT_TRUE(gui.RunNext(std::chrono::seconds(20))) << "no instruments";
    EXPECT_EQ(ReadSoundConfig(SoundConfigPath(KOV_DATA_DIR)).nSoundStyle, kSoundDirectX);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sound.IsLoaded(i)) << "slot " << i;
    for (int nBGM = 1; nBGM <= 4; ++nBGM) {
        sound.StopBGM(false);
        sound.PlayBGM(nBGM, false);
        // One second is pulled and more than a tenth of it must sound, which leaves room for rests
        // and a quiet opening.
        EXPECT_GT(CountSoundingFrames(Pull(*pEngine, 22050), kDither), 2205) << "music " << nBGM;
    }
    // The second pulled after the stop lets ringing notes die away, so that they are not counted
    // as the explosion.
    sound.StopBGM(false);
    Pull(*pEngine, 22050);
    sound.PlaySE(1);
    EXPECT_GT(CountSoundingFrames(Pull(*pEngine, 4096), kDither), 2048) << "the explosion";
}

// One row of what is there and how the player answers, with the warnings expected during set-up
// and after it. nLateCalls counts calls of the callback given to SetUp; bGoOn is its argument and
// is compared only when a call is expected.
struct LateCase {
    const char* szName;
    const char* szMode; // DirectX or media players
    bool bSoundFontLoads;
    bool bEffectThere;
    PromptAnswer answer;
    int nAskedAtSetUp;
    int nAskedLate;
    int nLateCalls;
    bool bGoOn;
};

class LateSoundFont : public ::testing::TestWithParam<LateCase> {};

// The SoundFont loads after set-up has returned; one that fails then makes
// the menu and the warning what a failed load at start-up would have.
TEST_P(LateSoundFont, AFailureDisablesTheMusicAndWarnsOnce)
{
    const LateCase& c = GetParam();
    ScopedAudioDriver driver("dummy");
    TempFolder dir;
    WriteSounds(dir, c.szMode);
    // Replaces the ini from WriteSounds, which names a SoundFont that loads.
    dir.Write("sounds/kov_snds.ini", std::string("[Mode]\nSoundStyle=") + c.szMode + "\n[Music]\nSoundFont=" +
                                         (c.bSoundFontLoads ? kSmallSoundFont : "no-such.sf2") + "\n");
    // A missing effect makes set-up itself warn, which sets up the rows where the later failure
    // must not warn again.
    if (!c.bEffectThere)
        std::filesystem::remove(dir.Path() / "sounds/effect00.wav");
    TaskQueue gui;
    std::uint8_t bMusic = 1, bSoundEffect = 1;
    RecordingPrompter prompter(c.answer);
    SoundSystem sound(bMusic, bSoundEffect, RealSoundPlayers([&gui](GuiTask task) { gui.Post(task); }));
    std::vector<bool> vLate;
    // True even where the SoundFont is missing, because that is not known yet; the callback
    // delivers the verdict later.
    ASSERT_TRUE(sound.SetUp(dir.Path().string(), prompter, [&vLate](bool bGoOn) { vLate.push_back(bGoOn); }));
    EXPECT_EQ(static_cast<int>(prompter.Asked().size()), c.nAskedAtSetUp);
    EXPECT_TRUE(sound.Menu().bBGMEnabled) << "music is taken as there until it turns out not to be";
    sound.PlayBGM(4, false);

    // The load's outcome takes effect inside this task, on the test's thread, so the prompts and
    // callbacks can be checked right after it.
    ASSERT_TRUE(gui.RunNext(std::chrono::seconds(20)));
    EXPECT_EQ(static_cast<int>(prompter.Asked().size()), c.nAskedAtSetUp + c.nAskedLate);
    if (c.nAskedLate > 0) {
        EXPECT_EQ(prompter.Asked().back().strText, kTextSoundWarning);
    }
    ASSERT_EQ(static_cast<int>(vLate.size()), c.nLateCalls);
    if (c.nLateCalls > 0) {
        EXPECT_EQ(vLate[0], c.bGoOn);
    }
    EXPECT_EQ(sound.Menu().bBGMEnabled, c.bSoundFontLoads);
    EXPECT_EQ(sound.Menu().bBGMChecked, c.bSoundFontLoads);
    // The option stays enabled while either the music or the effect is left, and goes only when
    // both are missing.
    EXPECT_EQ(sound.Menu().bOptionEnabled, c.bSoundFontLoads || c.bEffectThere);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(sound.IsLoaded(i), c.bSoundFontLoads);
    // The music switch still works on what is left.
    sound.mnuOptBGMClick();
    // With music the click turns the flag from 1 to 0; without it the click leaves the 1 alone.
    EXPECT_EQ(bMusic, c.bSoundFontLoads ? 0 : 1);
}

// In "fails_yes" set-up asks nothing, the late failure asks once and the callback gets true. In
// "fails_after_warning" the one question comes at set-up, yet the callback is still called once.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LateSoundFont,
    ::testing::Values(LateCase{"loads", "1", true, true, PromptAnswer::No, 0, 0, 0, true},
                      LateCase{"fails_yes", "1", false, true, PromptAnswer::Yes, 0, 1, 1, true},
                      LateCase{"fails_no", "1", false, true, PromptAnswer::No, 0, 1, 1, false},
                      // Warned already at set-up for the effect: not again.
                      LateCase{"fails_after_warning", "1", false, false, PromptAnswer::Yes, 1, 0, 1, true},
                      LateCase{"media_loads", "2", true, true, PromptAnswer::No, 0, 0, 0, true},
                      LateCase{"media_fails_yes", "2", false, true, PromptAnswer::Yes, 0, 1, 1, true},
                      LateCase{"media_fails_no", "2", false, true, PromptAnswer::No, 0, 1, 1, false},
                      LateCase{"media_fails_after_warning", "2", false, false, PromptAnswer::Yes, 1, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.szName); });

// Media-player mode on a pulled engine. Instruments and end reports both arrive through m_queue,
// so a test must run the instruments' task first, or it would take that one for an end report.
class RealMediaPlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteSounds(m_dir, "2");
        const auto fnMakePlayers = [this](const std::string& strFolder, const std::string& strSoundFont,
                                          GuiTask fnEnded) {
            SoundPlayers players =
                OpenSoundPlayers(AudioOutput::Pulled, strFolder, strSoundFont, PostTo(m_queue), std::move(fnEnded));
            m_pEngine = players.pEffects->Engine();
            return players;
        };
        m_pSound = std::make_unique<SoundSystem>(m_bMusic, m_bSoundEffect, fnMakePlayers);
        ASSERT_TRUE(m_pSound->SetUp(m_dir.Path().string(), m_prompter));
        ASSERT_TRUE(m_prompter.Asked().empty());
    }
    // The synth and its SoundFont are handed over through the queue.
    void WaitForInstruments() { ASSERT_TRUE(m_queue.RunNext(std::chrono::seconds(20))) << "no instruments"; }
    // The member hides the free function of the same name, hence the qualification.
    std::vector<int16_t> Pull(int nFrames) { return test::Pull(*m_pEngine, nFrames); }

    TempFolder m_dir;
    std::uint8_t m_bMusic = 1;
    std::uint8_t m_bSoundEffect = 1;
    RecordingPrompter m_prompter{PromptAnswer::No};
    TaskQueue m_queue;
    AudioEngine* m_pEngine = nullptr;
    // Declared last so that it is destroyed first, while the flags and the queue it refers to
    // still exist.
    std::unique_ptr<SoundSystem> m_pSound;
};

TEST_F(RealMediaPlayers, MusicPlaysOnceAndLoopsThroughTheEndReport)
{
    WaitForInstruments();
    m_pSound->PlayBGM(1, false);
    EXPECT_GT(CountSoundingFrames(Pull(kPieceFrames / 2), kDither), kPieceFrames / 4);
    // With the half already pulled this makes 6615 frames, past the piece's end at 4410.
    Pull(kPieceFrames);
    ASSERT_TRUE(m_queue.RunNext(std::chrono::seconds(5))) << "no end report";
    // The report played the piece again from its start; it ends again.
    Pull(kPieceFrames * 3 / 2);
    ASSERT_TRUE(m_queue.RunNext(std::chrono::seconds(5))) << "the piece did not play again";
}

TEST_F(RealMediaPlayers, StoppedMusicSendsNoEndReport)
{
    WaitForInstruments();
    m_pSound->PlayBGM(2, false);
    Pull(kPieceFrames / 2);
    // Stopped at frame 2205, halfway, so the two lengths pulled next would pass the end if it were
    // still playing.
    m_pSound->StopBGM(true);
    Pull(2 * kPieceFrames);
    EXPECT_FALSE(m_queue.RunNext(std::chrono::milliseconds(200)));
    // Playing without a rewind finishes the piece, which then reports.
    m_pSound->mnuOptBGMClick();
    // The first click switches the music off, the second on again from where it stood. The 2205
    // frames left fit within the 4410 pulled, so the end is reached.
    m_pSound->mnuOptBGMClick();
    Pull(kPieceFrames);
    EXPECT_TRUE(m_queue.RunNext(std::chrono::seconds(5)));
}

// The window does not wait for the SoundFont: music cued meanwhile starts
// from its beginning when the instruments come, and still reports its end.
TEST_F(RealMediaPlayers, MusicCuedBeforeTheInstrumentsStartsWhenTheyCome)
{
    m_pSound->PlayBGM(4, false);
    // Frames pulled before the handover must be silent, though the piece is already cued.
    EXPECT_EQ(CountSoundingFrames(Pull(kPieceFrames / 4), kDither), 0);
    WaitForInstruments();
    EXPECT_GT(CountSoundingFrames(Pull(kPieceFrames / 2), kDither), kPieceFrames / 4);
    Pull(kPieceFrames);
    ASSERT_TRUE(m_queue.RunNext(std::chrono::seconds(5))) << "no end report";
    EXPECT_GT(CountSoundingFrames(Pull(kPieceFrames / 2), kDither), kPieceFrames / 4) << "not played again";
}

// Stopped before the instruments came, nothing starts when they do.
TEST_F(RealMediaPlayers, MusicStoppedBeforeTheInstrumentsStaysSilent)
{
    m_pSound->PlayBGM(1, false);
    m_pSound->StopBGM(false);
    WaitForInstruments();
    EXPECT_EQ(CountSoundingFrames(Pull(kPieceFrames), kDither), 0);
}

TEST_F(RealMediaPlayers, TheEffectPlaysOncePerCue)
{
    WaitForInstruments();
    m_pSound->PlaySE(1);
    // Exactly 1000 sounding frames in 4000: a cut would give fewer, a repeat more.
    EXPECT_EQ(CountSoundingFrames(Pull(4000), kDither), 2000 / 2);
    m_pSound->PlaySE(1);
    EXPECT_EQ(CountSoundingFrames(Pull(4000), kDither), 2000 / 2);
    EXPECT_FALSE(m_queue.RunNext(std::chrono::milliseconds(100))) << "the effect has no end report";
}

TEST_F(RealMediaPlayers, AReportAfterTheSoundSystemIsGoneIsDropped)
{
    WaitForInstruments();
    m_pSound->PlayBGM(1, false);
    Pull(2 * kPieceFrames);
    // Only waits: the report must still be queued when the SoundSystem is destroyed.
    ASSERT_TRUE(m_queue.WaitForTask(std::chrono::seconds(5)));
    // The engine goes with its players, so m_pEngine must not be pulled after this.
    m_pSound.reset();
    // Runs the queued handler; it must not reach the destroyed object.
    ASSERT_TRUE(m_queue.RunNext(std::chrono::seconds(1)));
}

} // namespace
} // namespace kov::test
