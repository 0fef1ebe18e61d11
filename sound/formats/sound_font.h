#pragma once

#include <string>

namespace kov {

// The SoundFont to load: strSoundFont as given when absolute, from the
// sounds folder (with its trailing slash) when relative, and the system's
// General MIDI set when empty.
std::string SoundFontPath(const std::string& strSoundsFolder, const std::string& strSoundFont);

} // namespace kov
