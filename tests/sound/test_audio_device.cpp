#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "sound/c_dsound.h"

namespace kov::test {
namespace {

// SDL reads the driver name when its audio subsystem starts, and the
// player starts and stops that subsystem itself, so each case can pick
// its own driver.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* szDriver)
    {
        if (const char* szOld = std::getenv("SDL_AUDIODRIVER"))
            m_strOld = szOld;
        setenv("SDL_AUDIODRIVER", szDriver, 1);
    }
    ~ScopedAudioDriver()
    {
        if (m_strOld.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_strOld.c_str(), 1);
    }

private:
    std::string m_strOld;
};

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

} // namespace
} // namespace kov::test
