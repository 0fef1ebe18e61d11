/*
 * Names, finds, removes and writes the trimmed SoundFont for one SoundFont and one set of pieces.
 * The constructor hashes what the trimmed file depends on into m_strPath, and the other methods
 * work on that path, taking an empty one to mean no cache. Make builds the file under a temporary
 * name, renames it and then sweeps the folder.
 */
#include "sound/sound_font_cache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace kov {

namespace {

namespace fs = std::filesystem;

// Raised whenever the trimmer's output changes, so that files made by an
// older build are not taken for current ones.
constexpr uint64_t kFormat = 1;
// The sweep in Make picks files by this prefix, so files named with another one would stay behind.
constexpr const char* kPrefix = "trimmed-";
constexpr const char* kExtension = ".sf2";

// FNV-1a, 64 bits: a name, not a defence.
class Hash {
public:
    void Add(const void* p, size_t n)
    {
        const auto* pByte = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            m_n = (m_n ^ pByte[i]) * 0x100000001b3ULL;
    }
    void Add(uint64_t n) { Add(&n, sizeof n); }
    void Add(const std::string& str)
    {
        // The length goes in first so that neighbouring fields cannot run together: "ab", "c" and
        // "a", "bc" feed different bytes.
        Add(str.size());
        Add(str.data(), str.size());
    }
    std::string Hex() const
    {
        char sz[17];
        std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(m_n));
        return sz;
    }

private:
    uint64_t m_n = 0xcbf29ce484222325ULL;
};

} // namespace

SoundFontCache::SoundFontCache(const std::string& strFolder, const std::string& strSoundFont,
                               const std::vector<std::vector<uint8_t>>& vPieces)
    : m_strFolder(strFolder), m_strSoundFont(strSoundFont)
{
    std::error_code sizeError;
    std::error_code timeError;
    // Size and time stand for the SoundFont's contents, which are not read here.
    const uint64_t nSize = fs::file_size(strSoundFont, sizeError);
    const fs::file_time_type time = fs::last_write_time(strSoundFont, timeError);
    if (strFolder.empty() || sizeError || timeError)
        return;
    std::error_code error;
    Hash hash;
    hash.Add(kFormat);
    hash.Add(fs::absolute(strSoundFont, error).string());
    hash.Add(nSize);
    hash.Add(static_cast<uint64_t>(time.time_since_epoch().count()));
    hash.Add(vPieces.size());
    for (const std::vector<uint8_t>& vPiece : vPieces) {
        hash.Add(vPiece.size());
        hash.Add(vPiece.data(), vPiece.size());
    }
    m_strPath = (fs::path(strFolder) / (kPrefix + hash.Hex() + kExtension)).string();
}

bool SoundFontCache::Exists() const
{
    std::error_code error;
    return !m_strPath.empty() && fs::is_regular_file(m_strPath, error);
}

void SoundFontCache::Discard() const
{
    std::error_code error;
    if (!m_strPath.empty())
        fs::remove(m_strPath, error);
}

bool SoundFontCache::Make(const PresetNotes& needs) const
{
    std::error_code error;
    // The error code decides, because create_directories also returns false when the folder is
    // already there.
    if (m_strPath.empty() || (fs::create_directories(m_strFolder, error), error))
        return false;
    std::string strTemp = m_strPath + ".XXXXXX";
    // mkstemp puts a unique ending in place of the X's and creates the file. Being in the same
    // folder, it can be renamed into place, and its name starts with kPrefix, so a later sweep
    // finds it if it is left over.
    const int nFile = mkstemp(strTemp.data());
    if (nFile < 0)
        return false;
    close(nFile);
    if (!TrimSoundFont(m_strSoundFont, needs, strTemp) || (fs::rename(strTemp, m_strPath, error), error)) {
        fs::remove(strTemp, error);
        return false;
    }
    const std::string strKept = fs::path(m_strPath).filename().string();
    // Runs only after the rename, so the older trimmed file stays until its successor is in place.
    // A file that cannot be removed does not make the result false.
    for (fs::directory_iterator it(m_strFolder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string strName = it->path().filename().string();
        std::error_code removeError;
        // Half-written files of a start that was killed go too; one another
        // copy is writing this moment only fails to rename and is made
        // again next time.
        if (strName != strKept && strName.starts_with(kPrefix))
            fs::remove(it->path(), removeError);
    }
    return true;
}

} // namespace kov
