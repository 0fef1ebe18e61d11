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

} // namespace
} // namespace kov::test
