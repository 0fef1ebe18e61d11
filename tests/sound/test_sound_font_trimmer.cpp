#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "sound/soundfont/sound_font_trimmer.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

constexpr uint16_t kMono = 1;
constexpr uint16_t kRight = 2;
constexpr uint16_t kLeft = 4;
constexpr int kPoints = 200;

void PutName(Bytes& v, const std::string& strName)
{
    Bytes vName(20, 0);
    std::copy(strName.begin(), strName.end(), vName.begin());
    v.insert(v.end(), vName.begin(), vName.end());
}

void PutGen(Bytes& v, uint16_t wOper, uint16_t wAmount)
{
    PutLe16(v, wOper);
    PutLe16(v, wAmount);
}

// The trimmed file written to strTarget; false when it cannot be planned or
// written.
bool TrimSoundFont(const std::string& strSource, const PresetNotes& needs, const std::string& strTarget)
{
    TrimmedSoundFont trimmed(strSource, needs);
    return trimmed.Planned() && trimmed.WriteFile(strTarget) == 0;
}

uint16_t Range(int nLow, int nHigh) { return static_cast<uint16_t>(nLow | (nHigh << 8)); }

// A SoundFont small enough to reason about, as its parts, so that a case
// can spoil one of them.
//   preset 0:0 "piano": a global zone (attenuation and a velocity
//     modulator), then instrument "keys" over every key;
//   preset 0:1 "spare": instrument "spare";
//   instrument "keys": a global zone (pan), "low" below key 60, the left
//     half of the stereo pair "high" from key 60;
//   instrument "spare": sample "other".
struct Sf2Fixture {
    uint16_t wVersion = 2;
    uint16_t wHighLeftType = kLeft;
    uint16_t wSpareInstrument = 1;
    uint16_t wSpareBag = 2;
    bool bSm24 = false; // the 24-bit samples' low bytes beside the 16-bit ones

    Bytes Build() const
    {
        Bytes vPhdr, vPbag, vPmod, vPgen, vInst, vIbag, vImod, vIgen, vShdr, vSmpl;
        const auto PutPreset = [&vPhdr](const std::string& strName, int nProgram, int nBag) {
            PutName(vPhdr, strName);
            PutLe16(vPhdr, static_cast<uint32_t>(nProgram));
            PutLe16(vPhdr, 0);
            PutLe16(vPhdr, static_cast<uint32_t>(nBag));
            vPhdr.resize(vPhdr.size() + 12, 0);
        };
        PutPreset("piano", 0, 0);
        PutPreset("spare", 1, wSpareBag);
        PutPreset("EOP", 0, 3);
        for (const auto& [nGen, nMod] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 1}}) {
            PutLe16(vPbag, static_cast<uint32_t>(nGen));
            PutLe16(vPbag, static_cast<uint32_t>(nMod));
        }
        // Note-on velocity, negative, onto the attenuation.
        for (const uint16_t w : {0x0502, 48, 200, 0, 0})
            PutLe16(vPmod, w);
        vPmod.resize(vPmod.size() + 10, 0);
        PutGen(vPgen, 48, 60);
        PutGen(vPgen, 41, 0);
        PutGen(vPgen, 41, wSpareInstrument);
        PutGen(vPgen, 0, 0);

        PutName(vInst, "keys");
        PutLe16(vInst, 0);
        PutName(vInst, "spare");
        PutLe16(vInst, 3);
        PutName(vInst, "EOI");
        PutLe16(vInst, 4);
        for (const int nGen : {0, 1, 3, 5, 6}) {
            PutLe16(vIbag, static_cast<uint32_t>(nGen));
            PutLe16(vIbag, 0);
        }
        vImod.resize(10, 0);
        PutGen(vIgen, 17, 300);
        PutGen(vIgen, 43, Range(0, 59));
        PutGen(vIgen, 53, 0);
        PutGen(vIgen, 43, Range(60, 127));
        PutGen(vIgen, 53, 1);
        PutGen(vIgen, 53, 3);
        PutGen(vIgen, 0, 0);

        const struct {
            const char* szName;
            uint16_t wType;
            uint16_t wLink;
        } aSamples[] = {{"low", kMono, 0}, {"highL", wHighLeftType, 2}, {"highR", kRight, 1}, {"other", kMono, 0}};
        uint32_t nStart = 0;
        int nSeed = 1;
        for (const auto& sample : aSamples) {
            PutName(vShdr, sample.szName);
            for (const uint32_t n : {nStart, nStart + kPoints, nStart + 20, nStart + 180, 22050u})
                PutLe32(vShdr, n);
            vShdr.push_back(60);
            vShdr.push_back(0);
            PutLe16(vShdr, sample.wLink);
            PutLe16(vShdr, sample.wType);
            // A different saw for each sample, then the 46 points after it.
            for (int n = 0; n < kPoints; ++n)
                PutLe16(vSmpl, static_cast<uint16_t>((n * 300 * nSeed) % 16000 - 8000));
            vSmpl.resize(vSmpl.size() + 46 * 2, 0);
            nStart += kPoints + 46;
            ++nSeed;
        }
        PutName(vShdr, "EOS");
        vShdr.resize(vShdr.size() + 26, 0);

        Bytes vVersion;
        PutLe16(vVersion, wVersion);
        PutLe16(vVersion, 1);
        const auto List = [](const std::string& strType, const std::vector<Bytes>& vChunks) {
            Bytes vBody(strType.begin(), strType.end());
            for (const Bytes& v : vChunks)
                vBody.insert(vBody.end(), v.begin(), v.end());
            return Chunk("LIST", vBody);
        };
        return Riff("sfbk", {List("INFO", {Chunk("ifil", vVersion), Chunk("INAM", Bytes{'t', 'e', 's', 't', 0, 0})}),
                             List("sdta", bSm24 ? std::vector<Bytes>{Chunk("smpl", vSmpl),
                                                                     Chunk("sm24", Bytes(vSmpl.size() / 2, 0x55))}
                                                : std::vector<Bytes>{Chunk("smpl", vSmpl)}),
                             List("pdta", {Chunk("phdr", vPhdr), Chunk("pbag", vPbag), Chunk("pmod", vPmod),
                                           Chunk("pgen", vPgen), Chunk("inst", vInst), Chunk("ibag", vIbag),
                                           Chunk("imod", vImod), Chunk("igen", vIgen), Chunk("shdr", vShdr)})});
    }
};

// The body of the first chunk named strId (the fixture's names never
// spell one).
Bytes ChunkBody(const Bytes& vFile, const std::string& strId)
{
    const auto it = std::search(vFile.begin(), vFile.end(), strId.begin(), strId.end());
    if (it + 8 > vFile.end())
        return {};
    const size_t nSize = it[4] | (it[5] << 8) | (it[6] << 16) | (it[7] << 24);
    return Bytes(it + 8, it + 8 + static_cast<std::ptrdiff_t>(nSize));
}

std::vector<std::string> Names(const Bytes& vRecords, size_t nRecordSize)
{
    std::vector<std::string> v;
    for (size_t n = 0; n + nRecordSize <= vRecords.size(); n += nRecordSize)
        v.emplace_back(reinterpret_cast<const char*>(vRecords.data() + n));
    return v;
}

// A note on preset 0:0 from the SoundFont, as FluidSynth renders it.
std::vector<int16_t> RenderNote(const std::string& strSoundFont, int nKey, int nVelocity)
{
    fluid_settings_t* pSettings = new_fluid_settings();
    fluid_settings_setnum(pSettings, "synth.sample-rate", 22050);
    fluid_settings_setint(pSettings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* pSynth = new_fluid_synth(pSettings);
    std::vector<int16_t> v(2 * 4096);
    if (fluid_synth_sfload(pSynth, strSoundFont.c_str(), 1) != FLUID_FAILED) {
        fluid_synth_program_change(pSynth, 0, 0);
        fluid_synth_noteon(pSynth, 0, nKey, nVelocity);
        fluid_synth_write_s16(pSynth, 4096, v.data(), 0, 2, v.data(), 1, 2);
    } else {
        v.clear();
    }
    delete_fluid_synth(pSynth);
    delete_fluid_settings(pSettings);
    return v;
}

TEST(SoundFontTrimmer, KeepsTheZonesItsNotesSoundWithGlobalZonesAndStereoPartners)
{
    const TempFolder folder;
    const std::string strFull = folder.Write("full.sf2", Sf2Fixture().Build());
    const std::string strTrimmed = folder.File("trimmed.sf2");
    ASSERT_TRUE(TrimSoundFont(strFull, {{PresetId{0, 0}, {Note{72, 100}}}}, strTrimmed));

    const Bytes vTrimmed = ReadBytes(strTrimmed);
    EXPECT_EQ(Names(ChunkBody(vTrimmed, "phdr"), 38), (std::vector<std::string>{"piano", "EOP"}));
    EXPECT_EQ(Names(ChunkBody(vTrimmed, "inst"), 22), (std::vector<std::string>{"keys", "EOI"}));
    // "low" lies below the note and "other" in a preset not asked for;
    // "highR" no zone plays, but it is the partner of "highL".
    const Bytes vShdr = ChunkBody(vTrimmed, "shdr");
    ASSERT_EQ(Names(vShdr, 46), (std::vector<std::string>{"highL", "highR", "EOS"}));
    EXPECT_EQ(vShdr[42], 1) << "highL no longer points at its partner";
    EXPECT_EQ(vShdr[46 + 42], 0) << "highR no longer points at its partner";
    // The keys' global zone, the high zone, the terminal bag.
    EXPECT_EQ(ChunkBody(vTrimmed, "ibag").size(), 3u * 4);

    // Global zones, generators and the modulator all shape what sounds, so
    // the note comes out the same only if every one of them was kept.
    const std::vector<int16_t> vExpected = RenderNote(strFull, 72, 100);
    ASSERT_GT(CountSoundingFrames(vExpected, 200), 0);
    EXPECT_TRUE(RenderNote(strTrimmed, 72, 100) == vExpected);
    EXPECT_EQ(CountSoundingFrames(RenderNote(strTrimmed, 40, 100), 200), 0) << "the low zone is still there";
}

// The cache weighs the size against the disk's room before writing, and
// the RIFF header states it too.
TEST(SoundFontTrimmer, WritesAsManyBytesAsItPlanned)
{
    const TempFolder folder;
    const struct {
        const char* szName;
        std::string strSource;
        PresetNotes needs;
    } aCases[] = {
        {"one note", folder.Write("fixture.sf2", Sf2Fixture().Build()), {{PresetId{0, 0}, {Note{72, 100}}}}},
        {"everything",
         folder.File("fixture.sf2"),
         {{PresetId{0, 0}, {Note{40, 100}, Note{72, 100}}}, {PresetId{0, 1}, {Note{60, 90}}}}},
        {"a preset without notes", folder.File("fixture.sf2"), {{PresetId{0, 1}, {}}}},
        {"24-bit samples",
         folder.Write("sm24.sf2", Sf2Fixture{.bSm24 = true}.Build()),
         {{PresetId{0, 0}, {Note{72, 100}}}}},
        {"a real SoundFont", kSmallSoundFont, {{PresetId{0, 0}, {Note{60, 100}}}, {PresetId{128, 0}, {Note{36, 90}}}}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        const TrimmedSoundFont trimmed(c.strSource, c.needs);
        ASSERT_TRUE(trimmed.Planned());
        const std::string strOut = folder.File("out.sf2");
        ASSERT_TRUE(TrimSoundFont(c.strSource, c.needs, strOut));
        const Bytes vOut = ReadBytes(strOut);
        EXPECT_EQ(vOut.size(), trimmed.Size());
        EXPECT_EQ(vOut[4] | (vOut[5] << 8) | (vOut[6] << 16) | (vOut[7] << 24), vOut.size() - 8);
    }
}

TEST(SoundFontTrimmer, LeavesWhatItDoesNotUnderstandUntrimmed)
{
    const struct {
        const char* szName;
        std::function<void(Sf2Fixture&)> fnSpoil;
        std::function<void(Bytes&)> fnCut;
    } aCases[] = {
        {"a version 3 file (compressed samples)", [](Sf2Fixture& f) { f.wVersion = 3; }, {}},
        {"a compressed sample in a version 2 file", [](Sf2Fixture& f) { f.wHighLeftType = kLeft | 0x10; }, {}},
        {"a ROM sample", [](Sf2Fixture& f) { f.wHighLeftType = kLeft | 0x8000; }, {}},
        {"a zone naming an instrument past the last", [](Sf2Fixture& f) { f.wSpareInstrument = 7; }, {}},
        {"a preset's bags past the end", [](Sf2Fixture& f) { f.wSpareBag = 9; }, {}},
        {"a file cut short", {}, [](Bytes& v) { v.resize(v.size() * 2 / 3); }},
        {"not a SoundFont", {}, [](Bytes& v) { std::copy_n("WAVE", 4, v.begin() + 8); }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        const TempFolder folder;
        Sf2Fixture fixture;
        if (c.fnSpoil)
            c.fnSpoil(fixture);
        Bytes vFile = fixture.Build();
        if (c.fnCut)
            c.fnCut(vFile);
        // Asked for everything it holds, so only the spoiling can fail it.
        const PresetNotes needs = {{PresetId{0, 0}, {Note{40, 100}, Note{72, 100}}}, {PresetId{0, 1}, {Note{60, 90}}}};
        EXPECT_FALSE(TrimSoundFont(folder.Write("in.sf2", vFile), needs, folder.File("out.sf2")));
    }
    const TempFolder folder;
    EXPECT_TRUE(TrimSoundFont(folder.Write("in.sf2", Sf2Fixture().Build()),
                              {{PresetId{0, 0}, {Note{40, 100}, Note{72, 100}}}, {PresetId{0, 1}, {Note{60, 90}}}},
                              folder.File("out.sf2")))
        << "the unspoilt fixture itself";
}

} // namespace
} // namespace kov::test
