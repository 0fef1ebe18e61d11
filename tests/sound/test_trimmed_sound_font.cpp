#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache_fixtures.h"
#include "sound/engine/c_dsound.h"
#include "sound/engine/sound_loader.h"
#include "sound/music/c_dmusic.h"
#include "sound/music/midi_file.h"
#include "sound/music/midi_synth.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBlock = 64;
constexpr int kSecond = 22050;

// TimGM6mb as installed; another SoundFont can be checked by hand through
// KOV_TRIM_SOUNDFONT (FluidR3_GM, say, which is too big for the suite).
std::string SoundFontUnderTest()
{
    const char* sz = std::getenv("KOV_TRIM_SOUNDFONT");
    return sz != nullptr ? sz : kSmallSoundFont;
}

// The piece from its start through one whole pass and three seconds past
// its loop point, where the notes still ringing from the end overlap the
// new beginning.
std::vector<int16_t> RenderPass(MidiSynth& synth, int nPiece)
{
    EXPECT_TRUE(synth.Restart(nPiece));
    std::vector<int16_t> v;
    int nLastTick = 0;
    int nAfterLoop = -1;
    const int nLimit = 600 * kSecond;
    while (nAfterLoop != 0 && static_cast<int>(v.size()) / 2 < nLimit) {
        const size_t nAt = v.size();
        v.resize(nAt + kBlock * 2);
        synth.Render(v.data() + nAt, kBlock);
        const int nTick = synth.Tick(nPiece);
        if (nAfterLoop < 0 && nTick < nLastTick)
            nAfterLoop = 3 * kSecond / kBlock;
        else if (nAfterLoop > 0)
            --nAfterLoop;
        nLastTick = nTick;
    }
    EXPECT_EQ(nAfterLoop, 0) << "never looped";
    return v;
}

// --- What plays from the trimmed file ----------------------------------

// FluidSynth's own number of voices, which the game used to leave alone.
constexpr int kDefaultPolyphony = 256;

// The yardstick is the synth as it was before the cache, on the full file
// with every voice FluidSynth makes by default: no voice is ever taken
// from a note for another with the game's fewer.
TEST(TrimmedSoundFont, EachPieceRendersBitForBitAsFromTheFullFile)
{
    const std::string strSoundFont = SoundFontUnderTest();
    const TempFolder cache;
    const std::vector<PendingPiece> vPieces = GamePieces();
    LoadedSynth first = LoadSynth(vPieces, strSoundFont, cache.Path().string());
    ASSERT_TRUE(first.pSynth);
    ASSERT_TRUE(first.fnMakeCache);
    ASSERT_TRUE(first.fnMakeCache());
    for (int nPiece = 0; nPiece < 4; ++nPiece) {
        SCOPED_TRACE("music0" + std::to_string(nPiece));
        MidiSynth full;
        ASSERT_TRUE(full.Create(kDefaultPolyphony));
        for (const PendingPiece& pending : vPieces)
            ASSERT_GE(full.AddPiece(pending.piece, pending.bLoop), 0);
        ASSERT_TRUE(full.LoadSoundFont(strSoundFont));
        const LoadedSynth trimmed = LoadSynth(vPieces, strSoundFont, cache.Path().string());
        ASSERT_TRUE(trimmed.pSynth);
        ASSERT_TRUE(PlaysCachedFile(trimmed)) << "the cached file was not used";

        const std::vector<int16_t> vFull = RenderPass(full, nPiece);
        const std::vector<int16_t> vTrimmed = RenderPass(*trimmed.pSynth, nPiece);
        ASSERT_GT(CountSoundingFrames(vFull, 200), kSecond);
        ASSERT_EQ(vTrimmed.size(), vFull.size());
        size_t nFirstDiff = 0;
        while (nFirstDiff < vFull.size() && vFull[nFirstDiff] == vTrimmed[nFirstDiff])
            ++nFirstDiff;
        EXPECT_EQ(nFirstDiff, vFull.size()) << "differs from frame " << nFirstDiff / 2;
    }
}

std::unique_ptr<MidiSynth> GameSynth(const std::string& strSoundFont, int nPolyphony)
{
    auto pSynth = std::make_unique<MidiSynth>();
    EXPECT_TRUE(pSynth->Create(nPolyphony));
    for (const PendingPiece& pending : GamePieces())
        EXPECT_GE(pSynth->AddPiece(pending.piece, pending.bLoop), 0);
    EXPECT_TRUE(pSynth->LoadSoundFont(strSoundFont));
    return pSynth;
}

void RenderFor(MidiSynth& synth, int nFrames, std::vector<int16_t>& v)
{
    for (int n = 0; n < nFrames; n += kBlock) {
        const size_t nAt = v.size();
        v.resize(nAt + kBlock * 2);
        synth.Render(v.data() + nAt, kBlock);
    }
}

// Where one piece gives way to another, the notes dying away overlap the
// new beginning: the most voices at once, beyond any one piece's.
TEST(TrimmedSoundFont, EveryChangeOfPieceSoundsAsWithFluidSynthsDefaultVoices)
{
    const std::string strSoundFont = SoundFontUnderTest();
    for (int nFrom = 0; nFrom < 4; ++nFrom) {
        for (int nTo = 0; nTo < 4; ++nTo) {
            for (const int nSeconds : {6, 19}) {
                if (nTo == nFrom)
                    continue;
                SCOPED_TRACE("music0" + std::to_string(nFrom) + " to music0" + std::to_string(nTo) + " after " +
                             std::to_string(nSeconds) + " s");
                std::vector<int16_t> vRendered[2];
                const int nPolyphonies[2] = {MidiSynth::kPolyphony, kDefaultPolyphony};
                for (int i = 0; i < 2; ++i) {
                    const std::unique_ptr<MidiSynth> pSynth = GameSynth(strSoundFont, nPolyphonies[i]);
                    ASSERT_TRUE(pSynth->Play(nFrom));
                    RenderFor(*pSynth, nSeconds * kSecond, vRendered[i]);
                    pSynth->SwitchAtNextBeat(nTo);
                    RenderFor(*pSynth, 4 * kSecond, vRendered[i]);
                }
                ASSERT_EQ(vRendered[0].size(), vRendered[1].size());
                size_t nFirstDiff = 0;
                while (nFirstDiff < vRendered[0].size() && vRendered[0][nFirstDiff] == vRendered[1][nFirstDiff])
                    ++nFirstDiff;
                EXPECT_EQ(nFirstDiff, vRendered[0].size()) << "differs from frame " << nFirstDiff / 2;
            }
        }
    }
}

// --- The cache ---------------------------------------------------------

TEST(SoundFontCache, ASecondLoadUsesTheCachedFileAndMakesNone)
{
    const TempFolder cache;
    const std::string strCached = MakeCache(kSmallSoundFont, cache.Path().string());
    ASSERT_LT(fs::file_size(strCached), fs::file_size(kSmallSoundFont) / 2);

    const LoadedSynth second = LoadSynth(GamePieces(), kSmallSoundFont, cache.Path().string());
    ASSERT_TRUE(second.pSynth);
    EXPECT_TRUE(PlaysCachedFile(second));
    EXPECT_EQ(FilesIn(cache.Path()), std::vector<std::string>{fs::path(strCached).filename().string()});
}

TEST(SoundFontCache, AChangedSoundFontMakesANewFileInPlaceOfTheOld)
{
    const struct {
        const char* szName;
        std::function<void(const std::string&)> fnChange;
    } aCases[] = {
        {"a new time",
         [](const std::string& strPath) {
             fs::last_write_time(strPath, fs::last_write_time(strPath) + std::chrono::seconds(5));
         }},
        // A comment more in its INFO list, which the headers count.
        {"a new size",
         [](const std::string& strPath) {
             Bytes v = ReadBytes(strPath);
             const auto Grow = [&v](size_t nAt, uint32_t nBy) {
                 const uint32_t n = (v[nAt] | (v[nAt + 1] << 8) | (v[nAt + 2] << 16) | (v[nAt + 3] << 24)) + nBy;
                 for (int i = 0; i < 4; ++i)
                     v[nAt + static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
             };
             const Bytes vComment = Chunk("ICMT", Bytes{'x', 0});
             const size_t nInfoEnd = 20 + (v[16] | (v[17] << 8) | (v[18] << 16) | (v[19] << 24));
             v.insert(v.begin() + static_cast<std::ptrdiff_t>(nInfoEnd), vComment.begin(), vComment.end());
             Grow(4, static_cast<uint32_t>(vComment.size()));
             Grow(16, static_cast<uint32_t>(vComment.size()));
             WriteBytes(strPath, v);
         }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        const TempFolder folder;
        const std::string strSoundFont = folder.Write("gm.sf2", ReadBytes(kSmallSoundFont));
        const std::string strCache = folder.File("cache");
        const std::string strOld = MakeCache(strSoundFont, strCache);
        c.fnChange(strSoundFont);
        // What a start killed while writing leaves behind.
        WriteBytes(strOld + ".Xy12Zw", Bytes(100, 0));

        const LoadedSynth changed = LoadSynth(GamePieces(), strSoundFont, strCache);
        ASSERT_TRUE(changed.pSynth);
        EXPECT_FALSE(PlaysCachedFile(changed)) << "the old cached file was taken for the changed SoundFont";
        ASSERT_TRUE(changed.fnMakeCache && changed.fnMakeCache());
        const std::vector<std::string> vFiles = FilesIn(strCache);
        ASSERT_EQ(vFiles.size(), 1u) << "the old file or the half-made one was not removed";
        EXPECT_NE(vFiles.front(), fs::path(strOld).filename().string());
    }
}

// The game's four pieces in the DirectX mode's music player, the title
// piece asked for before its instruments come in on their own thread.
class CachedMusic {
public:
    explicit CachedMusic(const std::string& strCache)
    {
        m_bReady = m_effects.Initialize(AudioOutput::Pulled) &&
                   m_music.Initialize(&m_effects, "/", kSmallSoundFont, PostTo(m_gui), strCache);
        for (int n = 0; n < 4 && m_bReady; ++n)
            m_bReady = m_music.LoadMidi(GameMusic(n), -1);
        m_bReady = m_bReady && m_music.PlayMusic(0);
    }
    // Whether the player reported its instruments in.
    bool Load()
    {
        bool bLoaded = false;
        m_music.LoadInstruments([&bLoaded](bool b) { bLoaded = b; });
        return m_bReady && m_gui.RunNext(std::chrono::seconds(20)) && bLoaded;
    }
    // The loader takes its steps in order: one asked for now runs once the
    // cache is made.
    static bool AwaitCacheJob()
    {
        return RunOnSoundLoader([] {}).wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    }
    int SoundingFrames() { return CountSoundingFrames(Pull(*m_effects.Engine(), 2 * kSecond), 200); }

private:
    TaskQueue m_gui;
    C_DSound m_effects;
    C_DMusic m_music;
    bool m_bReady = false;
};

TEST(SoundFontCache, AnUnwritableFolderOnlyMeansNoCache)
{
    const TempFolder folder;
    // Not even root can make a folder inside a plain file.
    const std::string strBlocker = folder.Write("blocker", Bytes{1});
    CachedMusic music(strBlocker + "/kovarine");
    ASSERT_TRUE(music.Load());
    EXPECT_GT(music.SoundingFrames(), kSecond / 2);
    EXPECT_TRUE(music.AwaitCacheJob());
    EXPECT_TRUE(fs::is_regular_file(strBlocker));
}

TEST(SoundFontCache, ACorruptCachedFileGivesWayToTheFullOneAndIsMadeAgain)
{
    const TempFolder cache;
    const std::string strCached = MakeCache(kSmallSoundFont, cache.Path().string());
    Bytes vSpoilt = ReadBytes(strCached);
    vSpoilt.resize(vSpoilt.size() / 3);
    std::fill(vSpoilt.begin() + 12, vSpoilt.end(), 0xA5);
    WriteBytes(strCached, vSpoilt);

    CachedMusic music(cache.Path().string());
    ASSERT_TRUE(music.Load());
    EXPECT_GT(music.SoundingFrames(), kSecond / 2);
    ASSERT_TRUE(music.AwaitCacheJob());
    const LoadedSynth next = LoadSynth(GamePieces(), kSmallSoundFont, cache.Path().string());
    ASSERT_TRUE(next.pSynth);
    EXPECT_TRUE(PlaysCachedFile(next)) << "no good cached file for the next start";
}

} // namespace
} // namespace kov::test
