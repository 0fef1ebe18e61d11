#include "app/settings_file.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kov {

namespace {

class Descriptor {
public:
    explicit Descriptor(int h) : m_h(h) {}
    ~Descriptor()
    {
        if (m_h >= 0)
            close(m_h);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_h; }
    // The close's own result: on some file systems a full disk shows first here.
    int Close()
    {
        const int nResult = close(m_h);
        m_h = -1;
        return nResult;
    }

private:
    int m_h;
};

SettingsRead Fault(SettingsFault fault, int nError = 0) { return SettingsRead{fault, nError, std::nullopt}; }

bool WriteAll(int h, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t nWritten = write(h, text.data(), text.size());
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten == 0)
            errno = EIO;
        if (nWritten <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

std::string LinkTarget(const std::string& strPath)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(strPath, error);
    return error ? strPath : target.string();
}

} // namespace

SettingsRead ReadSettingsFile(const std::string& strPath)
{
    struct stat status {};
    if (stat(strPath.c_str(), &status) != 0)
        return errno == ENOENT ? SettingsRead{SettingsFault::None, 0, SettingsText()}
                               : Fault(SettingsFault::Unreadable, errno);
    // Opening a FIFO waits for a writer, and opening a device may act on it.
    if (!S_ISREG(status.st_mode))
        return Fault(SettingsFault::NotRegularFile);
    const Descriptor file(open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return Fault(SettingsFault::Unreadable, errno);
    // The name may have been swapped since it was looked at.
    if (fstat(file.Get(), &status) != 0)
        return Fault(SettingsFault::Unreadable, errno);
    if (!S_ISREG(status.st_mode))
        return Fault(SettingsFault::NotRegularFile);
    if (static_cast<std::size_t>(status.st_size) > kMaxSettingsBytes)
        return Fault(SettingsFault::TooLarge);

    // One byte more than allowed tells a file that grew after the look.
    std::string text(kMaxSettingsBytes + 1, '\0');
    std::size_t nRead = 0;
    while (nRead < text.size()) {
        const ssize_t n = read(file.Get(), text.data() + nRead, text.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fault(SettingsFault::Unreadable, errno);
        if (n == 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    if (nRead > kMaxSettingsBytes)
        return Fault(SettingsFault::TooLarge);
    text.resize(nRead);
    std::optional<SettingsText> settings = SettingsText::Parse(text);
    return settings ? SettingsRead{SettingsFault::None, 0, std::move(settings)} : Fault(SettingsFault::NotSettings);
}

int WriteSettingsFile(const std::string& strPath, const std::string& strText)
{
    const std::string strTarget = LinkTarget(strPath);
    const std::filesystem::path folder = std::filesystem::path(strTarget).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.value();
    // One name per process: two copies of the game saving at once each
    // write their own, and a copy killed while writing leaves a name the
    // next process with its number clears.
    const std::string strTemp = strTarget + ".tmp" + std::to_string(getpid());
    unlink(strTemp.c_str());
    Descriptor temp(open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (temp.Get() < 0)
        return errno;
    struct stat status {};
    const bool bKeepMode = stat(strTarget.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    const bool bWritten = (!bKeepMode || fchmod(temp.Get(), status.st_mode & 07777) == 0) &&
                          WriteAll(temp.Get(), strText) && fsync(temp.Get()) == 0 && temp.Close() == 0 &&
                          rename(strTemp.c_str(), strTarget.c_str()) == 0;
    if (!bWritten) {
        const int nError = errno;
        unlink(strTemp.c_str());
        return nError;
    }
    // The rename itself reaches the disk with the folder; the file is
    // whole either way, so a folder that cannot be flushed fails nothing.
    const Descriptor folderHandle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderHandle.Get() >= 0)
        fsync(folderHandle.Get());
    return 0;
}

} // namespace kov
