#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "sound/engine/c_dsound.h"
#include "sound/music/c_dmusic.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

constexpr int kDivision = 96;
constexpr int kMicrosPerBeat = 250000; // 240 beats a minute: quick tests
constexpr int kBeatFrames = 22050 / 4;
constexpr int kBeats = 4;
constexpr int kPieceFrames = kBeats * kBeatFrames;
constexpr int kBlock = 64;

int Peak(const std::vector<int16_t>& v)
{
    int nPeak = 0;
    for (int16_t n : v)
        nPeak = std::max(nPeak, std::abs(static_cast<int>(n)));
    return nPeak;
}

class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_effects.Initialize(AudioOutput::Pulled));
        ASSERT_TRUE(m_music.Initialize(&m_effects, m_dir.Path().string() + "/", kSmallSoundFont, PostTo(m_gui)));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("a.mid", BeatPiece(kDivision, kMicrosPerBeat, kBeats, 0, 60)), -1));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("b.mid", BeatPiece(kDivision, kMicrosPerBeat, kBeats, 40, 72)), -1));
        // The synth takes its pieces as it is made: these two serve a test each.
        ASSERT_TRUE(
            m_music.LoadMidi(m_dir.Write("quiet.mid", BeatPiece(kDivision, kMicrosPerBeat, kBeats, 0, 60, 10)), -1));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("once.mid", BeatPiece(kDivision, kMicrosPerBeat, kBeats, 0, 64)), 0));
        ASSERT_TRUE(LoadInstrumentsNow(m_music, m_gui));
    }
    std::vector<int16_t> Pull(int nFrames) { return test::Pull(*m_effects.Engine(), nFrames); }

    TempFolder m_dir;
    TaskQueue m_gui;
    C_DSound m_effects;
    C_DMusic m_music;
};

TEST_F(MusicPlayer, PlaysAndLoopsPastItsEnd)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    int nWraps = 0;
    int nLastTick = 0;
    std::vector<int16_t> vLast;
    for (int nFrames = 0; nFrames < kPieceFrames * 5 / 2; nFrames += 1024) {
        vLast = Pull(1024);
        const int nTick = m_music.CurrentTick(0);
        nWraps += nTick < nLastTick ? 1 : 0;
        nLastTick = nTick;
    }
    EXPECT_EQ(nWraps, 2);
    EXPECT_GT(Peak(vLast), 500) << "silent in its third pass";
}

TEST_F(MusicPlayer, StopKeepsThePositionAndResumeContinuesThere)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 3 / 2);
    const int nStopTick = m_music.CurrentTick(0);
    ASSERT_GT(nStopTick, kDivision);
    m_music.StopMusic();
    Pull(kPieceFrames);
    EXPECT_EQ(m_music.CurrentTick(0), nStopTick);
    EXPECT_LT(Peak(Pull(1024)), 50) << "still sounding after the stop";

    ASSERT_TRUE(m_music.ResumeMusic(0));
    Pull(256);
    EXPECT_GE(m_music.CurrentTick(0), nStopTick);
    EXPECT_LE(m_music.CurrentTick(0), nStopTick + kDivision / 4);
}

TEST_F(MusicPlayer, MarkRestartMakesResumeStartFromTheBeginning)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 5 / 2);
    m_music.StopMusic();
    m_music.MarkRestart(0);
    ASSERT_TRUE(m_music.ResumeMusic(0));
    Pull(256);
    EXPECT_LE(m_music.CurrentTick(0), kDivision / 4);
    EXPECT_GT(Peak(Pull(2048)), 500);
}

TEST_F(MusicPlayer, ResumeOfAPieceNeverStartedStartsAtItsBeginning)
{
    ASSERT_TRUE(m_music.ResumeMusic(1));
    Pull(256);
    EXPECT_GT(m_music.CurrentTick(1), 0);
    EXPECT_LE(m_music.CurrentTick(1), kDivision / 4);
}

TEST_F(MusicPlayer, PlayWhilePlayingTakesOverAtTheNextBeat)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 7 / 5);
    const int nCallTick = m_music.CurrentTick(0);
    const int nNextBeat = (nCallTick / kDivision + 1) * kDivision;
    ASSERT_TRUE(m_music.PlayMusic(1));

    int nFrames = 0;
    while (m_music.CurrentTick(1) == 0 && nFrames < 2 * kBeatFrames) {
        Pull(kBlock);
        nFrames += kBlock;
    }
    const int nOldTickAtSwitch = m_music.CurrentTick(0);
    EXPECT_GE(nOldTickAtSwitch, nNextBeat) << "took over before the beat";
    EXPECT_LT(nOldTickAtSwitch, nNextBeat + kDivision / 8);
    EXPECT_GT(nFrames, kBeatFrames / 3) << "took over at once";
    EXPECT_LE(nFrames, kBeatFrames + 2 * kBlock) << "took more than a beat";

    Pull(kBeatFrames);
    EXPECT_EQ(m_music.CurrentTick(0), nOldTickAtSwitch) << "the old piece goes on";
    EXPECT_GT(m_music.CurrentTick(1), kDivision / 2);
}

TEST_F(MusicPlayer, TwoStopsMakeTheNextPlayATransitionThatStartsAtOnce)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames / 2);
    m_music.StopMusic();
    m_music.StopMusic();
    ASSERT_TRUE(m_music.PlayMusic(1));
    Pull(4 * kBlock);
    EXPECT_GT(m_music.CurrentTick(1), 0);
    const int nOldTick = m_music.CurrentTick(0);
    Pull(kBeatFrames);
    EXPECT_EQ(m_music.CurrentTick(0), nOldTick);
}

TEST_F(MusicPlayer, PlayFromTheBeginningAfterAStop)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 5 / 2);
    m_music.StopMusic();
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(256);
    EXPECT_LE(m_music.CurrentTick(0), kDivision / 4);
}

// The pieces take turns on the same MIDI channels: a piece resumed after
// a quiet one has played must sound with its own channel volume again.
TEST_F(MusicPlayer, AResumedPieceGetsItsOwnControllersBack)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    const int nOwnPeak = Peak(Pull(kBeatFrames * 3 / 2));
    ASSERT_GT(nOwnPeak, 1000);
    ASSERT_TRUE(m_music.PlayMusic(2));
    Pull(2 * kBeatFrames);
    ASSERT_GT(m_music.CurrentTick(2), kDivision / 2) << "the quiet piece never took over";
    m_music.StopMusic();
    ASSERT_TRUE(m_music.ResumeMusic(0));
    const int nResumedPeak = Peak(Pull(2 * kBeatFrames));
    EXPECT_GT(nResumedPeak, nOwnPeak / 2);
    EXPECT_LT(nResumedPeak, nOwnPeak * 2);
}

TEST_F(MusicPlayer, APiecePlayedOnceStopsAtItsEnd)
{
    m_music.PlayPiece(3, false);
    Pull(kPieceFrames / 2);
    EXPECT_GT(m_music.CurrentTick(3), kDivision);
    Pull(kPieceFrames);
    const int nEndTick = m_music.CurrentTick(3);
    EXPECT_GE(nEndTick, kBeats * kDivision);
    EXPECT_LT(nEndTick, kBeats * kDivision + kDivision / 4) << "stopped late";
    Pull(kPieceFrames);
    EXPECT_EQ(m_music.CurrentTick(3), nEndTick);
    EXPECT_LT(Peak(Pull(1024)), 50);
}

TEST(MusicPlayerLoads, AFailedLoadKeepsItsIndexEmpty)
{
    TempFolder dir;
    TaskQueue gui;
    C_DSound effects;
    ASSERT_TRUE(effects.Initialize(AudioOutput::Pulled));
    C_DMusic music;
    ASSERT_TRUE(music.Initialize(&effects, dir.Path().string() + "/", kSmallSoundFont, PostTo(gui)));
    const Bytes piece = BeatPiece(kDivision, kMicrosPerBeat, 2, 0, 60);
    EXPECT_TRUE(music.LoadMidi(dir.Write("m0.mid", piece), -1));
    EXPECT_FALSE(music.LoadMidi(dir.Write("m1.mid", std::string("not a MIDI file at all")), -1));
    EXPECT_TRUE(music.LoadMidi(dir.Write("m2.mid", piece), -1));
    EXPECT_TRUE(music.LoadMidi(dir.Write("m3.mid", piece), -1));
    ASSERT_TRUE(LoadInstrumentsNow(music, gui));

    EXPECT_FALSE(music.PlayMusic(1));
    EXPECT_FALSE(music.ResumeMusic(1));
    EXPECT_FALSE(music.PlayMusic(4));
    EXPECT_FALSE(music.PlayMusic(-1));
    // The failed starts left nothing to take over from: the piece starts at once.
    EXPECT_TRUE(music.PlayMusic(3));
    Pull(*effects.Engine(), 256);
    EXPECT_GT(music.CurrentTick(3), 0);
}

struct MidiCase {
    const char* szName;
    Bytes vFile;
    bool bLoads;
};

Bytes WithDivisionBytes(Bytes v, uint8_t nHigh, uint8_t nLow)
{
    v[12] = nHigh;
    v[13] = nLow;
    return v;
}

Bytes Truncated(Bytes v, size_t nCut)
{
    v.resize(v.size() - nCut);
    return v;
}

// What a fuzzer found: a header announcing one track, then a chunk that
// is not one and lengths FluidSynth takes as negative. Its walk over them
// went round for ever inside the load.
Bytes WalkThatGoesRound()
{
    Bytes v{'M', 'T', 'h', 'd', 0, 0, 0,  6, 0,    0,    0, 1, 0,    96,   'M',
            'T', ';', 'k', 0,   0, 0, 22, 0, 0xFF, 0x51, 3, 7, 0xA1, 0x20, 0};
    v.insert(v.end(), 113, 0xFF);
    for (uint8_t b : std::initializer_list<uint8_t>{0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0, 0xFF, 0x2F, 0})
        v.push_back(b);
    return v;
}

// The track behind a chunk of another kind.
Bytes WithChunkBeforeTheTrack(const Bytes& good)
{
    Bytes v(good.begin(), good.begin() + 14);
    for (uint8_t b : std::initializer_list<uint8_t>{'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2})
        v.push_back(b);
    v.insert(v.end(), good.begin() + 14, good.end());
    return v;
}

Bytes WithTrackLength(Bytes v, uint32_t nLength)
{
    for (int i = 0; i < 4; ++i)
        v[18 + i] = static_cast<uint8_t>(nLength >> (24 - 8 * i));
    return v;
}

std::vector<MidiCase> MidiCases()
{
    const Bytes good = BeatPiece(kDivision, kMicrosPerBeat, 2, 0, 60);
    return {
        {"standard_midi_file", good, true},
        {"text_file", Bytes{'h', 'e', 'l', 'l', 'o'}, false},
        {"wave_file", DeviceFormatWave(std::vector<int16_t>(100, 1)), false},
        {"smpte_division", WithDivisionBytes(good, 0xE7, 0x28), false},
        {"zero_division", WithDivisionBytes(good, 0, 0), false},
        {"over_at_once", Smf(kDivision, kMicrosPerBeat, {{0, {0x90, 60, 100}}}, 0), false},
        {"track_cut_short", Truncated(good, 9), false},
        {"header_only", Bytes(good.begin(), good.begin() + 14), false},
        {"chunk_walk_that_goes_round", WalkThatGoesRound(), false},
        {"other_chunk_before_the_track", WithChunkBeforeTheTrack(good), false},
        {"track_longer_than_the_file", WithTrackLength(good, 0xFFFFFFF0u), false},
        {"track_one_byte_longer_than_the_file", WithTrackLength(good, static_cast<uint32_t>(good.size() - 22 + 1)),
         false},
        {"track_exactly_to_the_end", WithTrackLength(good, static_cast<uint32_t>(good.size() - 22)), true},
    };
}

class MidiFileTable : public ::testing::TestWithParam<MidiCase> {};

TEST_P(MidiFileTable, LoadsOnlyWhatPlays)
{
    const MidiCase& c = GetParam();
    TempFolder dir;
    TaskQueue gui;
    C_DSound effects;
    ASSERT_TRUE(effects.Initialize(AudioOutput::Pulled));
    C_DMusic music;
    ASSERT_TRUE(music.Initialize(&effects, dir.Path().string() + "/", kSmallSoundFont, PostTo(gui)));
    alarm(30); // a load that never ends stops the test here
    EXPECT_EQ(music.LoadMidi(dir.Write("case.mid", c.vFile), -1), c.bLoads);
    EXPECT_TRUE(LoadInstrumentsNow(music, gui));
    alarm(0);
    EXPECT_EQ(music.PlayMusic(0), c.bLoads);
    // Whatever was refused, the audio thread must not hang on it.
    Pull(*effects.Engine(), 4096);
}

INSTANTIATE_TEST_SUITE_P(Cases, MidiFileTable, ::testing::ValuesIn(MidiCases()),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(MusicPlayerInit, WithoutAPerformanceEveryStartFails)
{
    C_DMusic music;
    EXPECT_FALSE(music.PlayMusic(0));
    EXPECT_FALSE(music.ResumeMusic(0));
    music.StopMusic();
    music.PlayPiece(0, true);
    music.RewindPiece(0);
    music.StopPiece(0);
}

struct InitCase {
    const char* szName;
    const char* szSoundFont;
    bool bShareEffects;
    bool bReady;
};

class MusicPlayerInitTable : public ::testing::TestWithParam<InitCase> {};

TEST_P(MusicPlayerInitTable, InitializeReadyOrReleased)
{
    const InitCase& c = GetParam();
    TempFolder dir;
    std::filesystem::create_symlink(kSmallSoundFont, dir.Path() / "gm.sf2");
    TaskQueue gui;
    C_DSound effects;
    ASSERT_TRUE(effects.Initialize(AudioOutput::Pulled));
    C_DMusic music;
    const Bytes piece = BeatPiece(kDivision, kMicrosPerBeat, 2, 0, 60);
    // The SoundFont is found missing by the load that follows the pieces.
    const bool bReady =
        music.Initialize(c.bShareEffects ? &effects : nullptr, dir.Path().string() + "/", c.szSoundFont, PostTo(gui)) &&
        music.LoadMidi(dir.Write("m.mid", piece), -1) && LoadInstrumentsNow(music, gui);
    EXPECT_EQ(bReady, c.bReady);
    EXPECT_EQ(music.PlayMusic(0), c.bReady) << "a released player plays nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicPlayerInitTable,
                         ::testing::Values(InitCase{"shared_engine_default_soundfont", "", true, true},
                                           InitCase{"no_effect_player_to_share", kSmallSoundFont, false, false},
                                           InitCase{"soundfont_in_the_sounds_folder", "gm.sf2", true, true},
                                           InitCase{"missing_soundfont", "absent.sf2", true, false}),
                         [](const auto& info) { return std::string(info.param.szName); });

} // namespace
} // namespace kov::test
