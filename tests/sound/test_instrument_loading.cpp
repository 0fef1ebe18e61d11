#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "sound/engine/c_dsound.h"
#include "sound/formats/program_scan.h"
#include "sound/music/c_dmusic.h"
#include "sound/music/midi_file.h"
#include "sound_fixtures.h"

namespace kov {

// How gtest shows a scanned program change.
void PrintTo(const ProgramSelect& s, std::ostream* pOut)
{
    *pOut << "{ch " << s.nChannel << ", msb " << s.nBankMsb << ", lsb " << s.nBankLsb << ", prog " << s.nProgram << "}";
}

} // namespace kov

namespace kov::test {
namespace {

// --- The scan of program changes ---------------------------------------

Bytes Track(const Bytes& vEvents)
{
    const auto n = static_cast<uint32_t>(vEvents.size());
    Bytes v = {'M',
               'T',
               'r',
               'k',
               static_cast<uint8_t>(n >> 24),
               static_cast<uint8_t>(n >> 16),
               static_cast<uint8_t>(n >> 8),
               static_cast<uint8_t>(n)};
    // Sized first and then filled: GCC 12 takes an insert at the end of
    // this short vector for an out-of-bounds copy (-Warray-bounds).
    v.resize(8 + vEvents.size());
    std::copy(vEvents.begin(), vEvents.end(), v.begin() + 8);
    return v;
}

Bytes Format1(const std::vector<Bytes>& vTracks)
{
    Bytes v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(vTracks.size()), 0, 96};
    for (const Bytes& vTrack : vTracks)
        v.insert(v.end(), vTrack.begin(), vTrack.end());
    return v;
}

struct ScanCase {
    const char* szName;
    Bytes vSmf;
    std::vector<ProgramSelect> vExpected;
};

TEST(ProgramScan, FindsEveryProgramChangeWithTheBankThenInForce)
{
    const std::vector<ScanCase> vCases = {
        {"one track, program only", Smf(96, 500000, {{0, {0xC3, 40}}, {96, {0x93, 60, 100}}}, 192), {{3, -1, -1, 40}}},
        {"bank selects before, on their own channel",
         Smf(96, 500000, {{0, {0xB1, 0, 8}}, {0, {0xB1, 32, 2}}, {0, {0xB2, 0, 1}}, {1, {0xC1, 5}}, {2, {0xC9, 25}}},
             96),
         {{1, 8, 2, 5}, {9, -1, -1, 25}}},
        // Running status carries a controller into the bank select and a
        // program change into the next one; a meta event and a sysex
        // between them are skipped whole, whatever their bytes look like.
        {"running status, meta and sysex, two tracks",
         Format1({Track({0x00, 0xFF, 0x03, 0x02, 0xC0, 0x07, 0x00, 0xB4, 0x07, 0x64, 0x00, 0x00, 0x7F, 0x00,
                         0xF0, 0x03, 0xC4, 0x01, 0xF7, 0x00, 0xC4, 0x30, 0x10, 0x31, 0x00, 0xFF, 0x2F, 0x00}),
                  Track({0x00, 0xCF, 0x02, 0x00, 0xFF, 0x2F, 0x00})}),
         {{4, 127, -1, 48}, {4, 127, -1, 49}, {15, -1, -1, 2}}},
        {"a track cut short ends its own scan only",
         Format1({Track({0x00, 0xC2, 0x0A, 0x00, 0xFF, 0x01, 0x40}), Track({0x00, 0xC5, 0x0B})}),
         {{2, -1, -1, 10}, {5, -1, -1, 11}}},
    };
    for (const ScanCase& c : vCases)
        EXPECT_EQ(ScanPiece(c.vSmf).vSelects, c.vExpected) << c.szName;
}

// Every channel's note-ons, across tracks and through running status; a
// note-on of velocity 0 ends a note and picks no zone.
TEST(NoteScan, ListsTheKeyAndVelocityOfEveryNoteOnByChannel)
{
    const Bytes vSmf =
        Format1({Track({0x00, 0x90, 60, 100, 0x10, 64, 90, 0x10, 60, 0, 0x00, 0x80, 64, 40, 0x00, 0xFF, 0x2F, 0x00}),
                 Track({0x00, 0x99, 36, 127, 0x00, 0xC9, 0x10, 0x00, 0x99, 36, 127, 0x00, 0x93, 60, 100, 0x00, 0xFF,
                        0x2F, 0x00})});
    ChannelNotes expected;
    expected[0] = {Note{60, 100}, Note{64, 90}};
    expected[3] = {Note{60, 100}};
    expected[9] = {Note{36, 127}};
    EXPECT_EQ(ScanPiece(vSmf).notes, expected);
}

// --- The pieces with only their own instruments in memory --------------

constexpr int kFrames = 64 * 690; // two seconds, in whole render blocks

std::string GameMusic(int n) { return std::string(KOV_DATA_DIR) + "/sounds/music0" + std::to_string(n) + ".mid"; }

// Read calls this process has made; reading the count costs reads itself,
// so the cost of one look is measured and taken off.
class ReadCounter {
public:
    ReadCounter()
    {
        const long nFirst = Now();
        m_nStart = Now();
        m_nCostOfLook = m_nStart - nFirst;
    }
    long ReadsSince() const { return Now() - m_nStart - m_nCostOfLook; }

private:
    static long Now()
    {
        std::ifstream in("/proc/self/io");
        std::string strKey;
        long nValue = 0;
        while (in >> strKey >> nValue) {
            if (strKey == "syscr:")
                return nValue;
        }
        return -1;
    }
    long m_nStart = 0;
    long m_nCostOfLook = 0;
};

// The piece from its start on a plain synth that loads each instrument
// when the piece selects it, holding up the render until it is in: how it
// sounds with its instruments there from the first note. (FluidSynth 2.3
// renders a few notes of two pieces slightly otherwise when it loads the
// whole SoundFont at once, so that is not the yardstick.)
std::vector<int16_t> RenderedLoadingOnDemand(const std::string& strPath, int nFrames)
{
    fluid_settings_t* pSettings = new_fluid_settings();
    fluid_settings_setstr(pSettings, "player.timing-source", "sample");
    fluid_settings_setint(pSettings, "player.reset-synth", 0);
    fluid_settings_setnum(pSettings, "synth.sample-rate", 22050);
    fluid_settings_setnum(pSettings, "synth.gain", 0.6);
    fluid_settings_setint(pSettings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* pSynth = new_fluid_synth(pSettings);
    fluid_synth_sfload(pSynth, kSmallSoundFont, 1);
    fluid_player_t* pPlayer = new_fluid_player(pSynth);
    fluid_player_add(pPlayer, strPath.c_str());
    fluid_player_set_loop(pPlayer, -1);
    fluid_player_play(pPlayer);
    std::vector<int16_t> v(static_cast<size_t>(nFrames) * 2);
    for (int n = 0; n < nFrames; n += 64)
        fluid_synth_write_s16(pSynth, 64, v.data() + n * 2, 0, 2, v.data() + n * 2, 1, 2);
    delete_fluid_player(pPlayer);
    delete_fluid_synth(pSynth);
    delete_fluid_settings(pSettings);
    return v;
}

int FirstSoundingFrame(const std::vector<int16_t>& v)
{
    for (size_t n = 0; n < v.size(); ++n) {
        if (std::abs(v[n]) > 200)
            return static_cast<int>(n / 2);
    }
    return -1;
}

TEST(PinnedInstruments, EachPieceSoundsAsLoadedOnDemandAndReadsNothingWhilePlaying)
{
    for (int nPiece = 0; nPiece < 4; ++nPiece) {
        SCOPED_TRACE("music0" + std::to_string(nPiece));
        TaskQueue gui;
        C_DSound effects;
        C_DMusic music;
        ASSERT_TRUE(effects.Initialize(AudioOutput::Pulled));
        ASSERT_TRUE(music.Initialize(&effects, "/", kSmallSoundFont, PostTo(gui)));
        for (int n = 0; n < 4; ++n)
            ASSERT_TRUE(music.LoadMidi(GameMusic(n), -1));
        bool bLoaded = false;
        music.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
        // The title music is asked for before the instruments are in.
        ASSERT_TRUE(music.PlayMusic(nPiece));
        EXPECT_EQ(CountSoundingFrames(Pull(*effects.Engine(), 4096)), 0) << "sounding before its instruments";
        ASSERT_TRUE(gui.RunNext(std::chrono::seconds(20)));
        ASSERT_TRUE(bLoaded);

        const ReadCounter reads;
        const std::vector<int16_t> vMix = Pull(*effects.Engine(), kFrames);
        EXPECT_EQ(reads.ReadsSince(), 0) << "samples were read while the piece played";
        const std::vector<int16_t> vExpected = RenderedLoadingOnDemand(GameMusic(nPiece), kFrames);
        ASSERT_GE(FirstSoundingFrame(vExpected), 0);
        EXPECT_EQ(FirstSoundingFrame(vMix), FirstSoundingFrame(vExpected)) << "first note late or silent";
        EXPECT_TRUE(vMix == vExpected) << "sounds otherwise than with its instruments loaded on demand";
    }
}

} // namespace
} // namespace kov::test
