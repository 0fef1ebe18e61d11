#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sound/music/synth_loading.h"

namespace kov::test {

// The game's own pieces, as the music players read them.
std::string GameMusic(int n);
std::vector<PendingPiece> GamePieces();

std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A first start: the full file loads and the cache is made from it. The
// cached file's path.
std::string MakeCache(const std::string& strSoundFont, const std::string& strCache);

} // namespace kov::test
