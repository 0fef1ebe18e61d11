#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sound/soundfont/sound_font_trimmer.h"

namespace kov {

// The SoundFont cut down to what the pieces play, kept in the user's cache
// folder for the next start. Its name holds a hash of the full SoundFont
// (path, size, time), the pieces and the trimmer's format, so that any
// change simply misses and the next file replaces the old one; then a
// checksum of its own bytes, so that a damaged file is made again instead
// of played.
//
// A failed making is noted beside it, so that a full disk or a folder in
// the file's way costs one attempt, not one at every start: it is tried
// again when the SoundFont changes or, when room was what it lacked, once
// the disk has that room. Each failure leaves one line on standard error;
// the player is not troubled, since the full SoundFont still plays.
class SoundFontCache {
public:
    // The bytes free to the game in the folder's file system; none when
    // that cannot be told.
    using FreeSpace = std::function<std::optional<uint64_t>(const std::string& strFolder)>;
    static std::optional<uint64_t> FolderFreeSpace(const std::string& strFolder);

    // An empty folder, or a SoundFont that cannot be looked at, means no
    // cache: Enabled is false and Make does nothing.
    SoundFontCache(const std::string& strFolder, const std::string& strSoundFont,
                   const std::vector<std::vector<uint8_t>>& vPieces, FreeSpace fnFreeSpace = FolderFreeSpace);

    bool Enabled() const { return !m_strKey.empty(); }
    // The cached file whose bytes match the checksum in its name; one that
    // does not is removed. Empty when there is none.
    std::string FindIntact() const;
    // Removes a cached file FluidSynth refused.
    void Discard(const std::string& strCached) const;
    // Trims the SoundFont into a file of its own, flushed to the disk, and
    // renames it into place, so that another copy of the game never loads
    // half a file; then removes every other trimmed file, half-made one and
    // note of a failure. It leaves the disk at least as much free as the
    // file takes. False when it cannot, or when an earlier attempt failed
    // and nothing has changed since.
    bool Make(const PresetNotes& needs) const;

private:
    std::string FilePath(const std::string& strSuffix) const;
    bool StillFailing() const;
    bool Fail(const std::string& strPath, const char* szWhat, const std::string& strReason,
              std::optional<uint64_t> nRetryWithFree = std::nullopt) const;

    std::string m_strFolder;
    std::string m_strSoundFont;
    std::string m_strKey; // what every file made for this SoundFont and these pieces is named by
    FreeSpace m_fnFreeSpace;
};

} // namespace kov
