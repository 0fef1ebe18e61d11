#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sound/c_dsound.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

struct DeviceCase {
    const char* szDriver;
    bool bOpens;
    const char* szError;
};

class AudioDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(AudioDevice, InitializeOpensTheDeviceOrReportsWhy)
{
    const DeviceCase& c = GetParam();
    ScopedAudioDriver driver(c.szDriver);
    C_DSound player;
    EXPECT_EQ(player.Initialize(), c.bOpens);
    EXPECT_EQ(player.ErrorText(), c.szError);
    EXPECT_EQ(player.Engine() != nullptr && player.Engine()->HasDevice(), c.bOpens);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioDevice,
                         ::testing::Values(DeviceCase { "dummy", true, "" },
                                           DeviceCase { "kov_no_such_driver", false,
                                                        "DirectSound オブジェクトの作成に失敗しました。" }));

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

} // namespace
} // namespace kov::test
