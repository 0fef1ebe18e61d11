#include "records/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "game/player_texts.h"
#include "game/text_translation.h"

namespace kov {

namespace {

constexpr const char* kTempSuffix = ".tmp";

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

// Notes which call failed and why; false, so that it can end a chain of
// steps. errno is read here, before any clean-up can change it.
bool Failed(FileFault& fault, const std::string& strPath, const char* pszStep)
{
    fault = FileFault{strPath, pszStep, errno};
    return false;
}

// Reads until nSize bytes or the end; a read error ends it early too.
// False only when nothing could be read because of an error.
bool ReadUpTo(int hFile, std::vector<std::uint8_t>& bytes, std::size_t nSize)
{
    bytes.assign(nSize, 0);
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t nRead = read(hFile, bytes.data() + nDone, nSize - nDone);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0 && nDone == 0 && errno != EAGAIN) {
            return false;
        }
        if (nRead <= 0) {
            break;
        }
        nDone += static_cast<std::size_t>(nRead);
    }
    bytes.resize(nDone);
    return true;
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
        // A write that takes nothing has found no room.
        if (nWritten == 0) {
            errno = ENOSPC;
        }
        if (nWritten <= 0) {
            return false;
        }
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}

enum class RewriteResult { Written, Missing, Failed };

std::string FolderOf(const std::string& strPath)
{
    const std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    return folder.empty() ? "." : folder.string();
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

// NoTemporary: the temporary file could not be made or given the old
// file's owner; Mounted: the name cannot be renamed over because something
// is mounted on it. Either way the old file is untouched and may still be
// written in place.
enum class ReplaceResult { Done, NoTemporary, Mounted, WriteFailed };

// The file is not written in place where that can be helped: a copy that
// dies or a disk that fills in the middle would leave the records half
// gone. The new contents go to a temporary file that is renamed over the
// old one once it is complete on disk, so readers see either the old file
// or the new. pOld is the file replaced, null when a new one is made.
ReplaceResult ReplaceFile(const std::string& strPath, std::span<const std::uint8_t> bytes, const std::string& strTail,
                          const struct stat* pOld, const std::string& strTemp, FileFault& fault)
{
    // A copy killed while saving leaves its temporary behind; O_EXCL after
    // removing it also refuses to follow a link planted under that name.
    unlink(strTemp.c_str());
    FileHandle temp(open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (temp.Get() < 0) {
        Failed(fault, strTemp, "open");
        return ReplaceResult::NoTemporary;
    }
    if (pOld != nullptr && !TakeOverAttributes(temp.Get(), *pOld)) {
        Failed(fault, strTemp, "chown");
        unlink(strTemp.c_str());
        return ReplaceResult::NoTemporary;
    }
    const bool bWritten =
        (WriteAll(temp.Get(), bytes.data(), bytes.size()) && WriteAll(temp.Get(), strTail.data(), strTail.size())) ||
        Failed(fault, strTemp, "write");
    const bool bSynced = bWritten && (fsync(temp.Get()) == 0 || Failed(fault, strTemp, "fsync"));
    // Closed whatever happened; after an earlier failure the close only
    // cleans up, and the first failure is the one reported.
    const bool bClosed = temp.Close() || !bSynced || Failed(fault, strTemp, "close");
    if (!bSynced || !bClosed) {
        unlink(strTemp.c_str());
        return ReplaceResult::WriteFailed;
    }
    if (rename(strTemp.c_str(), strPath.c_str()) != 0) {
        Failed(fault, strPath, "rename");
        unlink(strTemp.c_str());
        return fault.nErrno == EBUSY || fault.nErrno == EXDEV ? ReplaceResult::Mounted : ReplaceResult::WriteFailed;
    }
    // Makes the rename itself durable. Some file systems refuse to sync a
    // folder; the file is in place by now, so that is not a failure.
    FileHandle dir(open(FolderOf(strPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        fsync(dir.Get());
    }
    return ReplaceResult::Done;
}

// Where no temporary file can take the file's place, the save goes into
// the file itself, as it always did before: better a save that could tear
// than none. A write that fails here leaves what it leaves; the file stays,
// since what is on the disk may well be whole.
bool WriteInPlace(FileHandle& file, const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault)
{
    const bool bWritten = (lseek(file.Get(), 0, SEEK_SET) == 0 && WriteAll(file.Get(), bytes.data(), bytes.size())) ||
                          Failed(fault, strPath, "write");
    const bool bSynced = bWritten && (fsync(file.Get()) == 0 || Failed(fault, strPath, "fsync"));
    // As for the temporary: the first failure is the one reported.
    const bool bClosed = file.Close() || !bSynced || Failed(fault, strPath, "close");
    return bSynced && bClosed;
}

bool EndsWith(const std::string& strText, const std::string& strEnd)
{
    return strText.size() >= strEnd.size() &&
           strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

RewriteResult RewriteFile(const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault)
{
    const std::string strTarget = LinkTarget(strPath);
    // Opened for writing although the atomic replace only reads from it: a
    // file that may not be written (write-protected by its owner) refuses
    // the save here, as it would if it were written in place.
    FileHandle old(open(strTarget.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (old.Get() < 0) {
        if (errno == ENOENT) {
            return RewriteResult::Missing;
        }
        Failed(fault, strTarget, "open");
        return RewriteResult::Failed;
    }
    struct stat status {};
    if (fstat(old.Get(), &status) != 0) {
        Failed(fault, strTarget, "stat");
        return RewriteResult::Failed;
    }
    // A pipe or a device under the name is no place for records.
    if (!S_ISREG(status.st_mode)) {
        fault = FileFault{strTarget, "stat", 0, kNotRegularFile};
        return RewriteResult::Failed;
    }
    std::string strTail;
    if (lseek(old.Get(), static_cast<off_t>(bytes.size()), SEEK_SET) < 0 || !ReadRest(old.Get(), strTail)) {
        Failed(fault, strTarget, "read");
        return RewriteResult::Failed;
    }
    switch (ReplaceFile(strTarget, bytes, strTail, &status, strTarget + kTempSuffix, fault)) {
    case ReplaceResult::Done:
        return RewriteResult::Written;
    case ReplaceResult::NoTemporary:
    case ReplaceResult::Mounted:
        return WriteInPlace(old, strTarget, bytes, fault) ? RewriteResult::Written : RewriteResult::Failed;
    case ReplaceResult::WriteFailed:
        break;
    }
    return RewriteResult::Failed;
}

} // namespace

std::string FaultText(const char* pszHeadline, const FileFault& fault)
{
    const std::string strReason = fault.pszReason ? Translated(fault.pszReason) : std::strerror(fault.nErrno);
    std::fprintf(stderr, "kovarine: %s: %s: %s\n", fault.strPath.c_str(), fault.pszStep, strReason.c_str());
    std::string strText = Translated(pszHeadline) + "\n" + fault.strPath + "\n" + strReason;
    if (fault.nErrno == ENOSPC || fault.nErrno == EDQUOT) {
        std::string strFull = Translated(kFolderFull);
        const std::size_t nAt = strFull.find("%1");
        if (nAt != std::string::npos) {
            strFull.replace(nAt, 2, FolderOf(fault.strPath));
        }
        strText += "\n" + strFull;
    }
    return strText;
}

std::string NotSaveFileText(const std::string& strPath)
{
    std::fprintf(stderr, "kovarine: %s: read: not a records file of this game\n", strPath.c_str());
    return "\"" + strPath + "\" " + Translated(kNotSaveFile);
}

ReadResult ReadFileStart(const std::string& strPath, std::size_t nSize, std::vector<std::uint8_t>& bytes,
                         FileFault& fault)
{
    FileHandle file(open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadResult::Missing;
        }
        Failed(fault, strPath, "open");
        return ReadResult::Failed;
    }
    if (!ReadUpTo(file.Get(), bytes, nSize)) {
        Failed(fault, strPath, "read");
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

CreateResult CreateWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault)
{
    const std::string strTarget = LinkTarget(strPath);
    switch (ReplaceFile(strTarget, bytes, std::string(), nullptr, strTarget + kTempSuffix, fault)) {
    case ReplaceResult::Done:
        return CreateResult::Created;
    case ReplaceResult::NoTemporary:
        return CreateResult::CreateFailed;
    case ReplaceResult::Mounted:
    case ReplaceResult::WriteFailed:
        break;
    }
    return CreateResult::WriteFailed;
}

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

bool ReplaceWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, const std::string& strTempSuffix,
                      FileFault& fault)
{
    const std::string strTarget = LinkTarget(strPath);
    struct stat status {};
    const bool bReplaces = stat(strTarget.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    return ReplaceFile(strTarget, bytes, std::string(), bReplaces ? &status : nullptr, strTarget + strTempSuffix,
                       fault) == ReplaceResult::Done;
}

bool StoreFile(const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault)
{
    switch (RewriteFile(strPath, bytes, fault)) {
    case RewriteResult::Written:
        return true;
    case RewriteResult::Missing:
        return CreateWholeFile(strPath, bytes, fault) == CreateResult::Created;
    case RewriteResult::Failed:
        break;
    }
    return false;
}

void RemoveLeftoverTemps(const std::string& strFolder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder, error)) {
        const std::string strName = entry.path().filename().string();
        if (strName.starts_with("kov_") && EndsWith(strName, std::string(".dat") + kTempSuffix) &&
            !entry.is_directory(error)) {
            unlink(entry.path().c_str());
        }
    }
}

} // namespace kov
