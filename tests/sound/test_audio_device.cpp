#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sound/engine/c_dsound.h"
#include "sound/music/c_dmusic.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

// SDL runs an open device on a thread that ends with the device's close:
// the engine is awake while it is there. The thread names itself
// "SDLAudioP<n>" once running, so a device just opened is first waited
// for by that name.
bool DeviceAwake()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string strName;
        std::getline(std::ifstream(task.path() / "comm"), strName);
        if (strName.starts_with("SDLAudioP"))
            return true;
    }
    return false;
}

bool WaitUntil(const std::function<bool()>& fnDone)
{
    for (int i = 0; i < 1000; ++i) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fnDone();
}

struct DeviceCase {
    const char* szDriver;
    bool bOpens;
};

class AudioDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(AudioDevice, InitializeOpensTheDeviceOrLeavesAPlayerOfNothing)
{
    const DeviceCase& c = GetParam();
    ScopedAudioDriver driver(c.szDriver);
    TempFolder dir;
    C_DSound player;
    EXPECT_EQ(player.Initialize(), c.bOpens);
    EXPECT_EQ(player.Engine() != nullptr, c.bOpens);
    EXPECT_TRUE(WaitUntil([&c] { return DeviceAwake() == c.bOpens; }));
    EXPECT_EQ(player.LoadWave(dir.Write("e.wav", DeviceFormatWave(std::vector<int16_t>(200, 3000)))), c.bOpens);
    EXPECT_EQ(player.PlayEffect(0), c.bOpens);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioDevice,
                         ::testing::Values(DeviceCase{"dummy", true}, DeviceCase{"kov_no_such_driver", false}));

TEST(AudioDeviceTwice, ASecondPlayerOpensAfterTheFirstIsReleased)
{
    ScopedAudioDriver driver("dummy");
    for (int i = 0; i < 2; ++i) {
        C_DSound player;
        EXPECT_TRUE(player.Initialize());
    }
}

TEST(AudioDeviceSignals, AnOpenDeviceLeavesTermToEndTheProcess)
{
    ScopedAudioDriver driver("dummy");
    int fdReady[2];
    ASSERT_EQ(pipe(fdReady), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        C_DSound player;
        const char cOpened = player.Initialize() ? '1' : '0';
        (void)!write(fdReady[1], &cOpened, 1);
        for (;;)
            pause();
    }
    close(fdReady[1]);
    char cOpened = 0;
    ASSERT_EQ(read(fdReady[0], &cOpened, 1), 1);
    close(fdReady[0]);
    EXPECT_EQ(cOpened, '1');

    kill(pid, SIGTERM);
    int nStatus = 0;
    // A child that ignored the signal would hang here: give it two
    // seconds, then end it for good and fail.
    for (int i = 0; i < 200 && waitpid(pid, &nStatus, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &nStatus, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &nStatus, 0);
        FAIL() << "SIGTERM did not end a process with an open audio device";
    }
    EXPECT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(WTERMSIG(nStatus), SIGTERM);
}

// Context switches of every thread of this process but the calling one,
// over nMillis: how often the sound threads woke. A thread that has just
// closed the device still blocks once more, so the count starts a little
// later.
long OtherThreadWakeups(int nMillis)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto fnCount = [] {
        long nTotal = 0;
        const std::string strSelf = std::to_string(gettid());
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (task.path().filename() == strSelf)
                continue;
            std::ifstream in(task.path() / "status");
            std::string strKey;
            while (in >> strKey) {
                long n = 0;
                if ((strKey == "voluntary_ctxt_switches:" || strKey == "nonvoluntary_ctxt_switches:") && in >> n)
                    nTotal += n;
            }
        }
        return nTotal;
    };
    const long nBefore = fnCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(nMillis));
    return fnCount() - nBefore;
}

// One effect on the dummy device, which has gone to sleep before it plays.
struct EffectOnSleepingDevice {
    explicit EffectOnSleepingDevice(int nFrames)
    {
        bReady = player.Initialize() && WaitUntil(DeviceAwake) &&
                 player.LoadWave(dir.Write("e.wav", DeviceFormatWave(std::vector<int16_t>(nFrames, 3000)))) &&
                 WaitUntil([] { return !DeviceAwake(); });
    }

    ScopedAudioDriver driver{"dummy"};
    TempFolder dir;
    C_DSound player;
    bool bReady = false;
};

TEST(SleepingDevice, NothingWakesAtRestAndAnEffectWakesTheDeviceForItsLength)
{
    EffectOnSleepingDevice effect(22050);
    ASSERT_TRUE(effect.bReady) << "the device never went to sleep";
    C_DSound& player = effect.player;
    EXPECT_EQ(OtherThreadWakeups(1000), 0);

    ASSERT_TRUE(player.PlayEffect(0));
    EXPECT_TRUE(WaitUntil(DeviceAwake));
    EXPECT_GT(OtherThreadWakeups(200), 0) << "the effect is not being mixed";
    EXPECT_TRUE(WaitUntil([] { return !DeviceAwake(); })) << "awake after the effect ended";
    EXPECT_EQ(OtherThreadWakeups(1000), 0);
    // Asleep, it still plays the next one.
    ASSERT_TRUE(player.PlayEffect(0));
    EXPECT_TRUE(WaitUntil(DeviceAwake));
}

// Closing at once would make the next cue's reopening wait for SDL's
// audio thread to end its buffers: at start-up, the title music waited a
// tenth of a second on the window's thread for the device the set-up had
// just opened.
TEST(SleepingDevice, AShortSilenceLeavesTheDeviceOpenForTheNextCue)
{
    EffectOnSleepingDevice effect(1100);
    ASSERT_TRUE(effect.bReady);

    ASSERT_TRUE(effect.player.PlayEffect(0));
    // The 50 ms effect and the buffers behind it are long over, and the
    // silence is still well short of the time that puts the device to sleep.
    constexpr std::chrono::milliseconds kAfter{400};
    static_assert(kAfter < AudioEngine::kSleepAfterSilence / 2);
    std::this_thread::sleep_for(kAfter);
    EXPECT_TRUE(DeviceAwake()) << "closed straight after the effect";
    EXPECT_TRUE(WaitUntil([] { return !DeviceAwake(); })) << "awake for good after the effect";
}

TEST(SleepingDevice, MusicKeepsItAwakeUntilStoppedAndDiedAway)
{
    ScopedAudioDriver driver("dummy");
    TempFolder dir;
    TaskQueue gui;
    C_DSound effects;
    C_DMusic music;
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(WaitUntil(DeviceAwake));
    ASSERT_TRUE(music.Initialize(&effects, dir.Path().string() + "/", kSmallSoundFont, PostTo(gui)));
    ASSERT_TRUE(music.LoadMidi(dir.Write("a.mid", BeatPiece(96, 250000, 4, 0, 60)), -1));
    ASSERT_TRUE(LoadInstrumentsNow(music, gui));
    ASSERT_TRUE(WaitUntil([] { return !DeviceAwake(); }));

    ASSERT_TRUE(music.PlayMusic(0));
    EXPECT_TRUE(WaitUntil(DeviceAwake));
    // Past the end of the piece, which loops: the device stays awake, and
    // the sound threads wake about once per device buffer, as the synth
    // renders a whole buffer in one call and starts no threads of its own
    // (preemption on a busy machine may add a few).
    constexpr int kMillis = 1500;
    constexpr long kBuffers = kMillis * AudioEngine::kSampleRate / 1000 / AudioEngine::kBlockFrames;
    const long nWakeups = OtherThreadWakeups(kMillis);
    EXPECT_GE(nWakeups, kBuffers / 2) << "the music is not being rendered";
    EXPECT_LE(nWakeups, kBuffers * 3 / 2);
    EXPECT_TRUE(DeviceAwake());

    music.StopMusic();
    EXPECT_TRUE(WaitUntil([] { return !DeviceAwake(); })) << "awake after the music stopped";
    EXPECT_EQ(OtherThreadWakeups(1000), 0);
    ASSERT_TRUE(music.ResumeMusic(0));
    EXPECT_TRUE(WaitUntil(DeviceAwake));
}

} // namespace
} // namespace kov::test
