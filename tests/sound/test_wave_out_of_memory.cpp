// Memory that runs out while one effect loads must be that effect's
// failure, never an exception out of LoadWave. Large requests are made to
// fail on demand (failing_new.h).
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failing_new.h"
#include "sound/engine/c_dsound.h"
#include "sound/formats/wave_file.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

struct ShortMemoryCase {
    const char* szName;
    std::size_t nFailFrom;
    bool bReadingRunsOut; // else the conversion does
};

bool ReadingRunsOut(const std::string& strPath)
{
    WaveFormat format;
    std::vector<uint8_t> vSamples;
    try {
        ReadWaveFile(strPath, format, vSamples);
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

class WaveOutOfMemory : public ::testing::TestWithParam<ShortMemoryCase> {
protected:
    void TearDown() override { g_nFailFrom = 0; }
};

TEST_P(WaveOutOfMemory, FailsThatEffectAndKeepsTheSlot)
{
    const ShortMemoryCase& c = GetParam();
    TempFolder dir;
    // Ten seconds of 8-bit mono at 11025 Hz: 110,250 bytes to read, and
    // several times that to convert to 16-bit stereo at 22050 Hz.
    const std::string strBig = dir.Write(
        "big.wav", Riff("WAVE", {Chunk("fmt ", FormatBody(1, 1, 11025, 8)), Chunk("data", Bytes(110250, 200))}));
    const std::string strSmall = dir.Write("small.wav", DeviceFormatWave(std::vector<int16_t>(600, 8000)));
    C_DSound player;
    ASSERT_TRUE(player.Initialize(AudioOutput::Pulled));

    g_nFailFrom = c.nFailFrom;
    bool bLoaded = true;
    EXPECT_NO_THROW(bLoaded = player.LoadWave(strBig));
    EXPECT_EQ(ReadingRunsOut(strBig), c.bReadingRunsOut);
    g_nFailFrom = 0;

    EXPECT_FALSE(bLoaded);
    EXPECT_FALSE(player.PlayEffect(0));
    ASSERT_TRUE(player.LoadWave(strSmall));
    ASSERT_TRUE(player.PlayEffect(1));
    EXPECT_EQ(CountSoundingFrames(Pull(*player.Engine(), 1000)), 300);
}

INSTANTIATE_TEST_SUITE_P(Stages, WaveOutOfMemory,
                         ::testing::Values(ShortMemoryCase{"reading", 100000, true},
                                           ShortMemoryCase{"converting", 200000, false}),
                         [](const auto& info) { return std::string(info.param.szName); });

} // namespace
} // namespace kov::test
