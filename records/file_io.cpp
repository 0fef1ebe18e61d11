#include "records/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kov {

namespace {

class FileHandle {
public:
    explicit FileHandle(int hFile) : m_hFile(hFile) {}
    ~FileHandle()
    {
        if (m_hFile >= 0) {
            close(m_hFile);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return m_hFile; }
    // Reports what close says: on some file systems that is where a failed
    // write shows up.
    bool Close()
    {
        const int hFile = m_hFile;
        m_hFile = -1;
        return close(hFile) == 0;
    }

private:
    int m_hFile;
};

// Reads until nSize bytes or the end; a read error ends it early too.
std::size_t ReadUpTo(int hFile, void* pBuffer, std::size_t nSize)
{
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t nRead = read(hFile, static_cast<char*>(pBuffer) + nDone, nSize - nDone);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead <= 0) {
            break;
        }
        nDone += static_cast<std::size_t>(nRead);
    }
    return nDone;
}

bool ReadRest(int hFile, std::string& strOut)
{
    char buffer[4096];
    for (;;) {
        const ssize_t nRead = read(hFile, buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return false;
        }
        if (nRead == 0) {
            return true;
        }
        strOut.append(buffer, static_cast<std::size_t>(nRead));
    }
}

bool WriteAll(int hFile, const void* pData, std::size_t nSize)
{
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t nWritten = write(hFile, static_cast<const char*>(pData) + nDone, nSize - nDone);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}

// Where the bytes of strPath really live: the links of its last part are
// followed (relative ones from the link's own folder), so that a save file
// that is a link stays one and its target is replaced beside the target.
// A dangling link leads to where its target would be made.
std::string LinkTarget(const std::string& strPath)
{
    constexpr int kMaxLinks = 40; // as the kernel's own limit
    std::filesystem::path path = strPath;
    for (int nLinks = 0; nLinks < kMaxLinks; ++nLinks) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

// The replacement takes the old file's mode exactly (open would have let
// the umask narrow it) and its owner and group. A file that must change
// hands to be replaced is not replaced: someone who may write the save
// file but not own it would otherwise take it over.
bool TakeOverAttributes(int hFile, const struct stat& old)
{
    struct stat status {};
    if (fstat(hFile, &status) != 0) {
        return false;
    }
    if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) && fchown(hFile, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return fchmod(hFile, old.st_mode & 07777) == 0;
}

enum class ReplaceResult { Done, CreateFailed, WriteFailed };

// The file is not written in place where that can be helped: a copy that
// dies or a disk that fills in the middle would leave the records half
// gone. The new contents go to a temporary file that is renamed over the
// old one once it is complete on disk, so readers see either the old file
// or the new. pOld is the file replaced, null when a new one is made.
ReplaceResult ReplaceFile(const std::string& strPath, std::span<const std::uint8_t> bytes, const std::string& strTail,
                          const struct stat* pOld)
{
    const std::string strTemp = strPath + ".tmp";
    // A copy killed while saving leaves its temporary behind; O_EXCL after
    // removing it also refuses to follow a link planted under that name.
    unlink(strTemp.c_str());
    FileHandle temp(open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (temp.Get() < 0) {
        return ReplaceResult::CreateFailed;
    }
    if (pOld != nullptr && !TakeOverAttributes(temp.Get(), *pOld)) {
        unlink(strTemp.c_str());
        return ReplaceResult::CreateFailed;
    }
    const bool bWritten = WriteAll(temp.Get(), bytes.data(), bytes.size()) &&
                          WriteAll(temp.Get(), strTail.data(), strTail.size()) && fsync(temp.Get()) == 0;
    if (!temp.Close() || !bWritten || rename(strTemp.c_str(), strPath.c_str()) != 0) {
        unlink(strTemp.c_str());
        return ReplaceResult::WriteFailed;
    }
    // Makes the rename itself durable. Some file systems refuse to sync a
    // folder; the file is in place by now, so that is not a failure.
    const std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    FileHandle dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        fsync(dir.Get());
    }
    return ReplaceResult::Done;
}

// Where no temporary file can be made (a folder the player may not write
// to, holding a file they may), the save goes into the file itself,
// as it always did before: better a save that could tear than none.
bool WriteInPlace(int hFile, std::span<const std::uint8_t> bytes)
{
    return lseek(hFile, 0, SEEK_SET) == 0 && WriteAll(hFile, bytes.data(), bytes.size()) && fsync(hFile) == 0;
}

} // namespace

ReadResult ReadFileStart(const std::string& strPath, std::size_t nSize, std::vector<std::uint8_t>& bytes)
{
    FileHandle file(open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    bytes.assign(nSize, 0);
    bytes.resize(ReadUpTo(file.Get(), bytes.data(), nSize));
    return ReadResult::Read;
}

int CreateWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, std::string& strMessage)
{
    switch (ReplaceFile(LinkTarget(strPath), bytes, std::string(), nullptr)) {
    case ReplaceResult::CreateFailed:
        strMessage = kCreateFailed;
        return 1;
    case ReplaceResult::WriteFailed:
        strMessage = kWriteFailed;
        return 1;
    case ReplaceResult::Done:
        break;
    }
    return 0;
}

std::string NotSaveFileText(const std::string& strPath) { return "\"" + strPath + "\" " + Translated(kNotSaveFile); }

bool RewriteFile(const std::string& strPath, std::span<const std::uint8_t> bytes)
{
    const std::string strTarget = LinkTarget(strPath);
    // Opened for writing although the atomic replace only reads from it: a
    // file that may not be written (write-protected by its owner) refuses
    // the save here, as it would if it were written in place.
    FileHandle old(open(strTarget.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    std::string strTail;
    const bool bReadable = old.Get() >= 0 && fstat(old.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
                           lseek(old.Get(), static_cast<off_t>(bytes.size()), SEEK_SET) >= 0 &&
                           ReadRest(old.Get(), strTail);
    if (!bReadable) {
        return false;
    }
    switch (ReplaceFile(strTarget, bytes, strTail, &status)) {
    case ReplaceResult::Done:
        return true;
    case ReplaceResult::CreateFailed:
        if (!WriteInPlace(old.Get(), bytes)) {
            // Torn, so gone: the next start-up makes a new file.
            unlink(strTarget.c_str());
            return false;
        }
        return true;
    case ReplaceResult::WriteFailed:
        break;
    }
    return false;
}

} // namespace kov
