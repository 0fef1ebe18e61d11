/*
 * Picks the path of the SoundFont to load; only the choice between the two system sets looks at
 * the disk, so a configured name comes back unchecked.
 */
#include "sound/formats/sound_font.h"

#include <filesystem>

namespace kov {

std::string SoundFontPath(const std::string& strSoundsFolder, const std::string& strSoundFont)
{
    if (!strSoundFont.empty())
        return std::filesystem::path(strSoundFont).is_absolute() ? strSoundFont : strSoundsFolder + strSoundFont;
    const char* szDefault = "/usr/share/sounds/sf2/default-GM.sf2";
    return std::filesystem::exists(szDefault) ? szDefault : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

} // namespace kov
