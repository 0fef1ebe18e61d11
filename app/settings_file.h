#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/settings_text.h"

namespace kov {

// Four options take a few dozen bytes; a file many times this size is not
// one the game or QSettings wrote, and is never read into memory.
inline constexpr std::size_t kMaxSettingsBytes = 16 * 1024;

enum class SettingsFault {
    None,
    NotRegularFile, // a FIFO, device or folder under the name
    TooLarge,
    NotSettings, // binary or garbage
    Unreadable,  // the system refused; nError says why
};

struct SettingsRead {
    SettingsFault fault = SettingsFault::None;
    int nError = 0;
    // Empty text for a file that is not there yet; nothing on a fault.
    std::optional<SettingsText> text;
};

// Never blocks and never reads more than kMaxSettingsBytes + 1 bytes:
// anything but a regular file is refused before it is opened.
SettingsRead ReadSettingsFile(const std::string& strPath);

// Writes the whole text to a temporary file beside the target, flushes it
// to the disk and renames it over the target, so the file is the old one or
// the new one, never a torn one. A link under the name stays a link and its
// target is replaced; the target's mode is kept. 0, or the errno of the
// step that failed, the target untouched.
int WriteSettingsFile(const std::string& strPath, const std::string& strText);

} // namespace kov
