#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sound/music/c_dmusic.h"

namespace kov::test {

// The game's own pieces, as the music players read them.
std::string GameMusic(int n);
std::vector<PendingPiece> GamePieces();

// With a cache folder given, only the full SoundFont comes with the
// making of a trimmed one.
inline bool PlaysCachedFile(const LoadedSynth& loaded) { return loaded.pSynth && !loaded.fnMakeCache; }

std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A first start: the full file loads and the cache is made from it. The
// cached file's path.
std::string MakeCache(const std::string& strSoundFont, const std::string& strCache);

} // namespace kov::test
