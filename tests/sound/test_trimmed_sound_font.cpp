#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/midi_file.h"
#include "sound/midi_synth.h"
#include "sound/synth_loading.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBlock = 64;
constexpr int kSecond = 22050;

std::string GameMusic(int n) { return std::string(KOV_DATA_DIR) + "/sounds/music0" + std::to_string(n) + ".mid"; }

// TimGM6mb as installed; another SoundFont can be checked by hand through
// KOV_TRIM_SOUNDFONT (FluidR3_GM, say, which is too big for the suite).
std::string SoundFontUnderTest()
{
    const char* sz = std::getenv("KOV_TRIM_SOUNDFONT");
    return sz != nullptr ? sz : kSmallSoundFont;
}

std::vector<PendingPiece> GamePieces()
{
    std::vector<PendingPiece> vPieces(4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(ReadMidiFile(GameMusic(n), vPieces[static_cast<size_t>(n)].piece));
        vPieces[static_cast<size_t>(n)].nPlays = -1;
    }
    return vPieces;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> v;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        v.push_back(entry.path().filename().string());
    return v;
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

// The yardstick is the synth as it was before the cache, on the full file.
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
        ASSERT_TRUE(full.Create());
        for (const PendingPiece& pending : vPieces)
            ASSERT_GE(full.AddPiece(pending.piece, pending.nPlays), 0);
        ASSERT_TRUE(full.LoadSoundFont(strSoundFont));
        const LoadedSynth trimmed = LoadSynth(vPieces, strSoundFont, cache.Path().string());
        ASSERT_TRUE(trimmed.pSynth);
        ASSERT_NE(trimmed.strSoundFont, strSoundFont) << "the cached file was not used";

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

} // namespace
} // namespace kov::test
