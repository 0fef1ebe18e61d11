#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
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
// How far from its beat a note may start: the player plays its events at
// the synth's 64-frame steps.
constexpr int kSlack = 2 * kBlock;
constexpr int kNone = std::numeric_limits<int>::max();
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kBothSides = -1;

// The loudest sample of a mix, on one side or on both.
int Peak(const std::vector<int16_t>& v, int nSide = kBothSides)
{
    int nPeak = 0;
    for (size_t n = 0; n < v.size(); ++n) {
        if (nSide == kBothSides || static_cast<int>(n % 2) == nSide)
            nPeak = std::max(nPeak, std::abs(static_cast<int>(v[n])));
    }
    return nPeak;
}

// Organ notes a quarter beat long on every beat, panned to one side, with
// no reverb or chorus: in the mix, the side that sounds tells which piece
// plays, and the frames its notes start at tell where it stands.
Bytes SidePiece(int nSide, int nVolume = 100)
{
    const auto Controller = [](int nController, int nValue) {
        return MidiEvent{0, {0xB0, static_cast<uint8_t>(nController), static_cast<uint8_t>(nValue)}};
    };
    std::vector<MidiEvent> vEvents = {{0, {0xC0, 16}},
                                      Controller(7, nVolume),
                                      Controller(10, nSide == kLeft ? 0 : 127),
                                      Controller(91, 0),
                                      Controller(93, 0)};
    for (int nBeat = 0; nBeat < kBeats; ++nBeat) {
        vEvents.push_back({nBeat * kDivision, {0x90, 60, 100}});
        vEvents.push_back({nBeat * kDivision + kDivision / 4, {0x80, 60, 0}});
    }
    return Smf(kDivision, kMicrosPerBeat, vEvents, kBeats * kDivision);
}

// The frames at which a note starts on one side of the mix: a sample of
// kLoud or more after kGap frames below it. A note has died away below it
// long before the next beat, and a wave dips below it far more briefly.
std::vector<int> NoteStarts(const std::vector<int16_t>& vMix, int nSide)
{
    constexpr int kLoud = 1000;
    constexpr int kGap = 4 * kBlock;
    std::vector<int> vStarts;
    int nLastLoud = -kGap - 1;
    for (int nFrame = 0; nFrame < static_cast<int>(vMix.size() / 2); ++nFrame) {
        if (std::abs(static_cast<int>(vMix[static_cast<size_t>(2 * nFrame + nSide)])) < kLoud)
            continue;
        if (nFrame - nLastLoud > kGap)
            vStarts.push_back(nFrame);
        nLastLoud = nFrame;
    }
    return vStarts;
}

bool WaitUntil(const std::function<bool()>& fnDone)
{
    for (int i = 0; i < 500 && !fnDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fnDone();
}

// Everything pulled from the mix is kept, so that a test can look at
// where notes started since any frame.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_effects.Initialize(AudioOutput::Pulled, [this] { ++m_nEnds; }));
        ASSERT_TRUE(m_music.Initialize(&m_effects, m_dir.Path().string() + "/", kSmallSoundFont, PostTo(m_gui)));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("a.mid", SidePiece(kLeft)), -1));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("b.mid", SidePiece(kRight)), -1));
        // The synth takes its pieces as it is made: these two serve a test each.
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("quieter.mid", SidePiece(kRight, 70)), -1));
        ASSERT_TRUE(m_music.LoadMidi(m_dir.Write("once.mid", SidePiece(kLeft)), 0));
        ASSERT_TRUE(LoadInstrumentsNow(m_music, m_gui));
    }
    std::vector<int16_t> Pull(int nFrames)
    {
        std::vector<int16_t> v = test::Pull(*m_effects.Engine(), nFrames);
        m_vMix.insert(m_vMix.end(), v.begin(), v.end());
        return v;
    }
    int Frames() const { return static_cast<int>(m_vMix.size() / 2); }
    // Frames from nFrom to the first note starting on nSide at or after it.
    int FramesToFirstNote(int nSide, int nFrom) const
    {
        for (int nStart : NoteStarts(m_vMix, nSide)) {
            if (nStart >= nFrom)
                return nStart - nFrom;
        }
        return kNone;
    }

    TempFolder m_dir;
    TaskQueue m_gui;
    std::atomic<int> m_nEnds{0};
    C_DSound m_effects;
    C_DMusic m_music;
    std::vector<int16_t> m_vMix;
};

TEST_F(MusicPlayer, PlaysAndLoopsPastItsEnd)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kPieceFrames * 5 / 2);
    const std::vector<int> vStarts = NoteStarts(m_vMix, kLeft);
    ASSERT_EQ(vStarts.size(), 10u) << "not a note on every beat of two and a half passes";
    EXPECT_LE(vStarts[0], kSlack);
    for (size_t n = 1; n < vStarts.size(); ++n)
        EXPECT_NEAR(vStarts[n] - vStarts[n - 1], kBeatFrames, kSlack) << "beat " << n;
}

TEST_F(MusicPlayer, StopKeepsThePositionAndResumeContinuesThere)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 3 / 2);
    m_music.StopMusic();
    const int nStopped = Frames();
    Pull(kPieceFrames);
    EXPECT_LT(Peak(Pull(1024)), 50) << "still sounding after the stop";

    ASSERT_TRUE(m_music.ResumeMusic(0));
    const int nResumed = Frames();
    Pull(kBeatFrames);
    // Stopped half a beat before its third note, which comes first; the
    // stop and the start each fall on one of the synth's steps.
    EXPECT_EQ(FramesToFirstNote(kLeft, nStopped), nResumed - nStopped + FramesToFirstNote(kLeft, nResumed));
    EXPECT_NEAR(FramesToFirstNote(kLeft, nResumed), kBeatFrames / 2, 2 * kSlack);
}

// Stopped a quarter beat before its fourth note: a resume from where it
// stood would start that note after a quarter beat.
TEST_F(MusicPlayer, MarkRestartMakesResumeStartFromTheBeginning)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 11 / 4);
    m_music.StopMusic();
    m_music.MarkRestart(0);
    ASSERT_TRUE(m_music.ResumeMusic(0));
    const int nResumed = Frames();
    Pull(kBeatFrames);
    EXPECT_LE(FramesToFirstNote(kLeft, nResumed), kSlack);
}

TEST_F(MusicPlayer, ResumeOfAPieceNeverStartedStartsAtItsBeginning)
{
    ASSERT_TRUE(m_music.ResumeMusic(1));
    Pull(kBeatFrames);
    EXPECT_LE(FramesToFirstNote(kRight, 0), kSlack);
}

TEST_F(MusicPlayer, PlayWhilePlayingTakesOverAtTheNextBeat)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 7 / 5);
    const int nCall = Frames();
    const int nToNextBeat = 2 * kBeatFrames - nCall;
    ASSERT_TRUE(m_music.PlayMusic(1));
    Pull(2 * kBeatFrames);

    const int nToTakeOver = FramesToFirstNote(kRight, nCall);
    EXPECT_GE(nToTakeOver, nToNextBeat) << "took over before the beat";
    EXPECT_LT(nToTakeOver, nToNextBeat + kBeatFrames / 8 + kSlack) << "took over late";
    // The old piece's note on that beat is released at once.
    EXPECT_EQ(FramesToFirstNote(kLeft, nCall + nToNextBeat + kSlack), kNone) << "the old piece goes on";
    EXPECT_NEAR(FramesToFirstNote(kRight, nCall + nToTakeOver + kSlack), kBeatFrames - kSlack, kSlack)
        << "the new piece's second beat";
}

TEST_F(MusicPlayer, TwoStopsMakeTheNextPlayATransitionThatStartsAtOnce)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames / 2);
    m_music.StopMusic();
    m_music.StopMusic();
    // The stopped player releases every note at its next step, so the new
    // piece's first one would go with them.
    Pull(kBlock);
    const int nCall = Frames();
    ASSERT_TRUE(m_music.PlayMusic(1));
    Pull(kBeatFrames);
    EXPECT_LE(FramesToFirstNote(kRight, nCall), 4 * kBlock);
    EXPECT_EQ(FramesToFirstNote(kLeft, nCall), kNone);
}

// Stopped a quarter beat before its fourth note, as above.
TEST_F(MusicPlayer, PlayFromTheBeginningAfterAStop)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames * 11 / 4);
    m_music.StopMusic();
    const int nCall = Frames();
    ASSERT_TRUE(m_music.PlayMusic(0));
    Pull(kBeatFrames);
    EXPECT_LE(FramesToFirstNote(kLeft, nCall), kSlack);
}

// The pieces take turns on the same MIDI channels: a piece resumed after
// a quieter one, panned the other way, has played must sound with its own
// channel volume and pan again.
TEST_F(MusicPlayer, AResumedPieceGetsItsOwnControllersBack)
{
    ASSERT_TRUE(m_music.PlayMusic(0));
    const int nOwnPeak = Peak(Pull(kBeatFrames * 3 / 2), kLeft);
    ASSERT_GT(nOwnPeak, 1000);
    const int nCall = Frames();
    ASSERT_TRUE(m_music.PlayMusic(2));
    Pull(2 * kBeatFrames);
    ASSERT_NE(FramesToFirstNote(kRight, nCall), kNone) << "the quieter piece never took over";
    m_music.StopMusic();
    ASSERT_TRUE(m_music.ResumeMusic(0));
    const int nResumedPeak = Peak(Pull(2 * kBeatFrames), kLeft);
    EXPECT_GT(nResumedPeak, nOwnPeak / 2);
    EXPECT_LT(nResumedPeak, nOwnPeak * 2);
}

// The player would report its end only two seconds late.
TEST_F(MusicPlayer, APiecePlayedOnceEndsAtItsLengthAndReportsIt)
{
    m_music.PlayPiece(3, true);
    Pull(kPieceFrames - kSlack);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_nEnds, 0) << "reported before its end";
    Pull(2 * kSlack);
    EXPECT_TRUE(WaitUntil([this] { return m_nEnds == 1; })) << "its end not reported at its length";
    Pull(kPieceFrames);
    EXPECT_EQ(NoteStarts(m_vMix, kLeft).size(), static_cast<size_t>(kBeats)) << "played on past its end";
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
    EXPECT_TRUE(music.PlayMusic(3));
    EXPECT_GT(Peak(Pull(*effects.Engine(), 4096)), 500);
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
