#include "app/settings_file.h"

#include <cerrno>
#include <filesystem>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_io.h"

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

private:
    int m_h;
};

SettingsRead Fault(SettingsFault fault, int nError = 0) { return SettingsRead{fault, nError, std::nullopt}; }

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
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(LinkTarget(strPath)).parent_path(), error);
    if (error)
        return error.value();
    // No lock guards this file: two copies of the game saving at once each
    // write a temporary of their own, and a copy killed while writing
    // leaves a name the next process with its number clears.
    FileFault fault;
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(strText.data());
    return ReplaceWholeFile(strPath, std::span(pBytes, strText.size()), ".tmp" + std::to_string(getpid()), fault)
               ? 0
               : fault.nErrno;
}

} // namespace kov
