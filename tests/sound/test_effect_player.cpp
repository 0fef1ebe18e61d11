/*
 * Plays effects through a player whose mix the test pulls itself, so time advances only by the
 * frames asked for. The fixture loads one wave whose samples count upwards, and each test reads
 * the count back from the mix to learn where playback stands. Together the tests cover starting,
 * stopping, resuming, running to the end, mixing and bad indexes.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/engine/c_dsound.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

constexpr int kEffectFrames = 4000;

// Each frame carries its own number, so the mix tells where an effect is.
std::vector<int16_t> Ramp()
{
    std::vector<int16_t> v;
    for (int i = 0; i < kEffectFrames; ++i) {
        // Counting starts at 1 because 0 is silence; the second side carries the negative, so
        // frame 0 is the pair 1, -1 and the last frame 4000, -4000.
        v.push_back(static_cast<int16_t>(i + 1));
        v.push_back(static_cast<int16_t>(-(i + 1)));
    }
    return v;
}

// The mix interleaves two samples a frame, so frame n has its first sample at 2n.
int FrameNumber(const std::vector<int16_t>& vMix, int nFrame) { return vMix[static_cast<size_t>(nFrame) * 2]; }

class EffectPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_player.Initialize(AudioOutput::Pulled));
        // The first wave loaded gets index 0, which the tests below play; a failed assertion here
        // keeps the test body from running.
        ASSERT_TRUE(m_player.LoadWave(m_dir.Write("ramp.wav", DeviceFormatWave(Ramp()))));
    }
    std::vector<int16_t> Pull(int nFrames) { return test::Pull(*m_player.Engine(), nFrames); }

    TempFolder m_dir;
    C_DSound m_player;
};

TEST_F(EffectPlayer, PlaysOnceAndEnds)
{
    EXPECT_EQ(CountSoundingFrames(Pull(1000)), 0);
    ASSERT_TRUE(m_player.PlayEffect(0));
    const std::vector<int16_t> vMix = Pull(kEffectFrames + 500);
    EXPECT_EQ(FrameNumber(vMix, 0), 1);
    EXPECT_EQ(FrameNumber(vMix, kEffectFrames - 1), kEffectFrames);
    EXPECT_EQ(vMix[(kEffectFrames - 1) * 2 + 1], -kEffectFrames);
    EXPECT_EQ(CountSoundingFrames(vMix), kEffectFrames);
    EXPECT_EQ(CountSoundingFrames(Pull(kEffectFrames)), 0);
}

TEST_F(EffectPlayer, PlayWhileSoundingDoesNotRestart)
{
    ASSERT_TRUE(m_player.PlayEffect(0));
    Pull(1000);
    ASSERT_TRUE(m_player.PlayEffect(0));
    const std::vector<int16_t> vMix = Pull(kEffectFrames);
    // The first pull consumed numbers 1 to 1000, so a second play that leaves the position alone
    // goes on at 1001 with 3000 frames left.
    EXPECT_EQ(FrameNumber(vMix, 0), 1001);
    EXPECT_EQ(CountSoundingFrames(vMix), kEffectFrames - 1000);
}

TEST_F(EffectPlayer, StopKeepsThePositionAndPlayContinues)
{
    ASSERT_TRUE(m_player.PlayEffect(0));
    Pull(1500);
    m_player.StopEffect(0);
    EXPECT_EQ(CountSoundingFrames(Pull(2000)), 0);
    ASSERT_TRUE(m_player.PlayEffect(0));
    const std::vector<int16_t> vMix = Pull(kEffectFrames);
    EXPECT_EQ(FrameNumber(vMix, 0), 1501);
    EXPECT_EQ(CountSoundingFrames(vMix), kEffectFrames - 1500);
}

TEST_F(EffectPlayer, PlayAfterTheEndStartsOver)
{
    ASSERT_TRUE(m_player.PlayEffect(0));
    // The ten extra frames carry the pull past the last sample, so the next play meets an effect
    // that has ended.
    Pull(kEffectFrames + 10);
    ASSERT_TRUE(m_player.PlayEffect(0));
    const std::vector<int16_t> vMix = Pull(kEffectFrames + 10);
    EXPECT_EQ(FrameNumber(vMix, 0), 1);
    EXPECT_EQ(CountSoundingFrames(vMix), kEffectFrames);
}

TEST_F(EffectPlayer, TwoEffectsMixWithSaturation)
{
    // 200 samples make 100 frames, so this effect covers frames 0 to 99 of the mix.
    ASSERT_TRUE(m_player.LoadWave(m_dir.Write("loud.wav", DeviceFormatWave(std::vector<int16_t>(200, 32700)))));
    ASSERT_TRUE(m_player.PlayEffect(0));
    ASSERT_TRUE(m_player.PlayEffect(1));
    const std::vector<int16_t> vMix = Pull(300);
    EXPECT_EQ(vMix[0], 32701);
    EXPECT_EQ(vMix[1], 32699);
    EXPECT_EQ(FrameNumber(vMix, 99), 32767); // 100 + 32700 saturates
    EXPECT_EQ(FrameNumber(vMix, 100), 101);  // the short one has ended
}

TEST_F(EffectPlayer, IndexOutsideTheArrayFailsAndPlaysNothing)
{
    EXPECT_FALSE(m_player.PlayEffect(-1));
    // Only index 0 is loaded, which makes 1 the first index past the end.
    EXPECT_FALSE(m_player.PlayEffect(1));
    m_player.StopEffect(1);
    m_player.RewindEffect(-1);
    EXPECT_EQ(CountSoundingFrames(Pull(kEffectFrames)), 0);
}

} // namespace
} // namespace kov::test
