#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/settings_file.h"

namespace kov {

// What went wrong with the options' file, for the window to pass on.
struct SettingsNotice {
    // In the player's language, with the file's path and the cause; empty
    // when the player has been told already.
    std::string strText;
    // One line for standard error, for bug reports.
    std::string strLog;
};

// The choices the game offers beyond its records file. They live in the
// player's config folder (kovarine/kovarine.conf), never in the save file:
// its 1024 bytes keep their layout so every copy of the game still reads it.
// A choice acts at once whatever becomes of the file.
class PlayOptions {
public:
    // The player's own file, under XDG_CONFIG_HOME.
    PlayOptions();
    explicit PlayOptions(std::string strPath);

    // Always within the option's range.
    int Get(PlayOption option) const { return m_values[IndexOf(option)]; }
    bool IsOn(PlayOption option) const { return Get(option) != 0; }
    // A value outside the option's range is brought to its nearest end.
    void Set(PlayOption option, int nValue);

    // The notices since the last call, oldest first.
    std::vector<SettingsNotice> TakeNotices();

private:
    void Store();
    // Stops every write for this session: the file is not one the game may
    // rewrite, or could not be read.
    void LeaveAlone(const SettingsRead& read);

    std::string m_strPath;
    std::array<int, kPlayOptionCount> m_values{};
    // Changed by the player and not yet in the file.
    std::array<bool, kPlayOptionCount> m_bUnsaved{};
    bool m_bLeftAlone = false;
    bool m_bWriteFailureTold = false;
    std::vector<SettingsNotice> m_notices;
};

} // namespace kov
