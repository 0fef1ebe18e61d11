/*
 * Reads four pieces, passes them to LoadSynth with a SoundFont and a cache folder, and finds the
 * file the cache maker leaves there. The checks are non-fatal expectations, so a failure is
 * recorded and the helpers still return.
 */
#include "cache_fixtures.h"

#include <system_error>

#include <gtest/gtest.h>

#include "sound/music/midi_synth.h"

namespace kov::test {

namespace fs = std::filesystem;

std::string GameMusic(int n) { return std::string(KOV_DATA_DIR) + "/sounds/music0" + std::to_string(n) + ".mid"; }

std::vector<PendingPiece> GamePieces()
{
    std::vector<PendingPiece> vPieces(4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(ReadMidiFile(GameMusic(n), vPieces[static_cast<size_t>(n)].piece));
        vPieces[static_cast<size_t>(n)].bLoop = true;
    }
    return vPieces;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> v;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        v.push_back(entry.path().filename().string());
    return v;
}

std::string MakeCache(const std::string& strSoundFont, const std::string& strCache)
{
    const LoadedSynth loaded = LoadSynth(GamePieces(), strSoundFont, strCache);
    EXPECT_TRUE(loaded.pSynth);
    EXPECT_TRUE(loaded.fnMakeCache && loaded.fnMakeCache());
    const std::vector<std::string> vFiles = FilesIn(strCache);
    // The folder must start out empty, or older files are counted too.
    EXPECT_EQ(vFiles.size(), 1u);
    return vFiles.empty() ? std::string() : (fs::path(strCache) / vFiles.front()).string();
}

} // namespace kov::test
