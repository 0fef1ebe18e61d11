#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_font_trimmer.h"

namespace kov {

// The SoundFont cut down to what the pieces play, kept in the user's cache
// folder for the next start. Its name is a hash of the full SoundFont (its
// path, size and time), the pieces' bytes and the trimmer's format, so a
// changed SoundFont or a changed piece simply misses, and the next trimmed
// file replaces the old one.
class SoundFontCache {
public:
    // An empty folder, or a SoundFont that cannot be looked at, means no
    // cache: Path is empty and Make does nothing.
    SoundFontCache(const std::string& strFolder, const std::string& strSoundFont,
                   const std::vector<std::vector<uint8_t>>& vPieces);

    const std::string& Path() const { return m_strPath; }
    bool Exists() const;
    void Discard() const;
    // Trims the SoundFont into a file of its own and renames it into
    // place, so another copy of the game never loads half a file; then
    // removes the trimmed files made for anything else and any left half
    // made. False when it cannot: the full SoundFont still plays.
    bool Make(const PresetNotes& needs) const;

private:
    std::string m_strFolder;
    std::string m_strSoundFont;
    std::string m_strPath;
};

} // namespace kov
