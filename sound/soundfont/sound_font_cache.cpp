#include "sound/soundfont/sound_font_cache.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "sound/formats/file_bytes.h"
#include "sound/soundfont/content_sum.h"

namespace kov {

namespace {

namespace fs = std::filesystem;

// Raised whenever the trimmer's output changes, so that files made by an
// older build are not taken for current ones.
constexpr uint64_t kFormat = 1;
constexpr const char* kPrefix = "trimmed-";
constexpr const char* kExtension = ".sf2";
constexpr const char* kFailedNote = ".failed";
// The cache is a convenience: it never takes more than half of the room
// left on the disk.
constexpr uint64_t kRoomPerByte = 2;

std::string Hex(uint64_t n)
{
    char sz[17];
    std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(n));
    return sz;
}

// The trimmed file's name: what it was made for, then its own checksum.
std::string CachedName(const std::string& strKey, uint64_t nSum) { return strKey + "-" + Hex(nSum) + kExtension; }

// One line for a bug report, nothing the player must act on; returned.
std::string Report(const std::string& strPath, const char* szWhat, const std::string& strReason)
{
    const std::string strLine = "kovarine: " + strPath + ": " + szWhat + ": " + strReason + "\n";
    std::fputs(strLine.c_str(), stderr);
    return strLine;
}

void RemoveCached(const std::string& strPath, const char* szWhy)
{
    Report(strPath, "cached SoundFont removed", szWhy);
    std::error_code error;
    fs::remove(strPath, error);
}

// So that the rename itself survives a power cut.
void SyncFolder(const std::string& strFolder)
{
    const int hFolder = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (hFolder >= 0) {
        fsync(hFolder);
        close(hFolder);
    }
}

// Half-written files of a start that was killed go too; one another copy
// is writing this moment only fails to rename and is made again next time.
void RemoveAllBut(const std::string& strFolder, const std::string& strKept)
{
    std::error_code error;
    for (fs::directory_iterator it(strFolder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string strName = it->path().filename().string();
        std::error_code removeError;
        if (strName != strKept && strName.starts_with(kPrefix))
            fs::remove(it->path(), removeError);
    }
}

// Losing it costs no more than one attempt more, so it is not flushed;
// a pipe under its name is not waited for.
void WriteNote(const std::string& strPath, const std::string& strText)
{
    const int hFile = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (hFile < 0)
        return;
    [[maybe_unused]] const ssize_t nWritten = write(hFile, strText.data(), strText.size());
    close(hFile);
}

} // namespace

std::optional<uint64_t> SoundFontCache::FolderFreeSpace(const std::string& strFolder)
{
    struct statvfs info {};
    if (statvfs(strFolder.c_str(), &info) != 0)
        return std::nullopt;
    return uint64_t{info.f_bavail} * info.f_frsize;
}

SoundFontCache::SoundFontCache(const std::string& strFolder, const std::string& strSoundFont,
                               const std::vector<std::vector<uint8_t>>& vPieces, FreeSpace fnFreeSpace)
    : m_strFolder(strFolder), m_strSoundFont(strSoundFont), m_fnFreeSpace(std::move(fnFreeSpace))
{
    std::error_code sizeError;
    std::error_code timeError;
    const uint64_t nSize = fs::file_size(strSoundFont, sizeError);
    const fs::file_time_type time = fs::last_write_time(strSoundFont, timeError);
    if (strFolder.empty() || sizeError || timeError)
        return;
    // The files' own checksum serves for the name too: a name, not a defence.
    std::vector<uint8_t> vKey;
    const auto Add = [&vKey](const void* p, size_t n) {
        vKey.insert(vKey.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    const auto AddNumber = [&Add](uint64_t n) { Add(&n, sizeof n); };
    const auto AddBytes = [&](const auto& bytes) {
        AddNumber(bytes.size());
        Add(bytes.data(), bytes.size());
    };
    std::error_code error;
    AddNumber(kFormat);
    AddBytes(fs::absolute(strSoundFont, error).string());
    AddNumber(nSize);
    AddNumber(static_cast<uint64_t>(time.time_since_epoch().count()));
    AddNumber(vPieces.size());
    for (const std::vector<uint8_t>& vPiece : vPieces)
        AddBytes(vPiece);
    m_strKey = kPrefix + Hex(ContentSum(vKey));
}

std::string SoundFontCache::FilePath(const std::string& strSuffix) const
{
    return (fs::path(m_strFolder) / (m_strKey + strSuffix)).string();
}

std::string SoundFontCache::FindIntact() const
{
    if (!Enabled())
        return {};
    const std::string strPrefix = m_strKey + "-";
    std::error_code error;
    for (fs::directory_iterator it(m_strFolder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string strName = it->path().filename().string();
        std::error_code typeError;
        if (!strName.starts_with(strPrefix) || !strName.ends_with(kExtension) || !it->is_regular_file(typeError))
            continue;
        const std::optional<uint64_t> nSum = SumOfFile(it->path().string());
        if (nSum && strName == CachedName(m_strKey, *nSum))
            return it->path().string();
        RemoveCached(it->path().string(), "its bytes do not match the checksum in its name");
    }
    return {};
}

void SoundFontCache::Discard(const std::string& strCached) const
{
    RemoveCached(strCached, "FluidSynth could not load it");
}

bool SoundFontCache::StillFailing() const
{
    const std::optional<std::vector<uint8_t>> note = ReadFileBytes(FilePath(kFailedNote));
    const std::string strNote = note ? std::string(note->begin(), note->end()) : std::string();
    if (strNote.starts_with("-\n"))
        return true;
    uint64_t nRetryWithFree = 0;
    if (std::from_chars(strNote.data(), strNote.data() + strNote.size(), nRetryWithFree).ec != std::errc())
        return false; // no note, or a torn one: one attempt more
    const std::optional<uint64_t> nFree = m_fnFreeSpace(m_strFolder);
    return !nFree || *nFree < nRetryWithFree;
}

// Noted for the next starts with the free space that would be worth a new
// attempt ("-" when no room mends it), and the line for a reader.
bool SoundFontCache::Fail(const std::string& strPath, const char* szWhat, const std::string& strReason,
                          std::optional<uint64_t> nRetryWithFree) const
{
    const std::string strLine = Report(strPath, szWhat, strReason);
    WriteNote(FilePath(kFailedNote), (nRetryWithFree ? std::to_string(*nRetryWithFree) : "-") + "\n" + strLine);
    return false;
}

bool SoundFontCache::Make(const PresetNotes& needs) const
{
    std::error_code error;
    if (!Enabled())
        return false;
    if (fs::create_directories(m_strFolder, error), error) {
        Report(m_strFolder, "cannot make the cache folder", error.message());
        return false;
    }
    if (StillFailing())
        return false;
    TrimmedSoundFont trimmed(m_strSoundFont, needs);
    if (!trimmed.Planned())
        return Fail(m_strSoundFont, "cannot trim the SoundFont",
                    "it holds what the trimmer does not read: compressed or ROM samples, or a malformed file");
    const std::optional<uint64_t> nFree = m_fnFreeSpace(m_strFolder);
    const uint64_t nRoom = kRoomPerByte * trimmed.Size();
    if (nFree && *nFree < nRoom)
        return Fail(m_strFolder, "no room for the trimmed SoundFont",
                    std::to_string(trimmed.Size()) + " bytes to write, " + std::to_string(*nFree) + " free", nRoom);
    // Of this process alone: one a killed start left under the same number
    // is removed first, any other goes once a file is made.
    const std::string strTemp = FilePath(".") + std::to_string(getpid());
    fs::remove(strTemp, error);
    const int nError = trimmed.WriteFile(strTemp);
    if (nError != 0) {
        fs::remove(strTemp, error);
        if (nError == TrimmedSoundFont::kSourceUnreadable)
            return Fail(m_strSoundFont, "cannot trim the SoundFont", "it could not be read where its headers point");
        // The disk filled while it was written: worth a new attempt only
        // once it has more room than it had.
        const bool bNoRoom = nError == ENOSPC || nError == EDQUOT;
        return Fail(strTemp, "cannot write the trimmed SoundFont", std::strerror(nError),
                    bNoRoom && nFree ? std::optional(*nFree + trimmed.Size()) : std::nullopt);
    }
    // Read back for its checksum; one it cannot be is named to miss.
    const std::string strCached =
        (fs::path(m_strFolder) / CachedName(m_strKey, SumOfFile(strTemp).value_or(0))).string();
    if (fs::rename(strTemp, strCached, error), error) {
        std::error_code removeError;
        fs::remove(strTemp, removeError);
        return Fail(strCached, "cannot put the trimmed SoundFont in place", error.message());
    }
    SyncFolder(m_strFolder);
    RemoveAllBut(m_strFolder, fs::path(strCached).filename().string());
    return true;
}

} // namespace kov
