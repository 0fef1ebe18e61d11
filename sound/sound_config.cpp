/*
 * Reads the ini file's sound settings into a SoundConfig, with a default for each key.
 */
#include "sound/sound_config.h"

#include <fstream>

#include "sound/formats/ini_file.h"

namespace kov {

SoundConfig ReadSoundConfig(const std::string& strIniPath)
{
    std::ifstream in(strIniPath, std::ios::binary);
    const IniFile ini(in);

    SoundConfig config;
    const int nStyle = ini.GetInt("Mode", "SoundStyle", kSoundDirectX);
    // A number that names no mode falls back to DirectX: 0 and 2 stay as they are, 7 becomes 1.
    config.nSoundStyle = (nStyle == kSoundSilent || nStyle == kSoundMediaPlayers) ? nStyle : kSoundDirectX;
    // Keys and names carry two-digit numbers: "BGM_03", "music03".
    static_assert(SE_NUM <= 10 && BGM_NUM <= 10);
    // A fixed zero and one digit, so 3 gives "03"; 10 would give "0:", which the assertion above
    // rules out.
    const auto Number = [](size_t i) { return std::string{'0', static_cast<char>('0' + i)}; };
    for (size_t i = 0; i < SE_NUM; ++i)
        config.strEffect[i] = ini.GetString("Effect", "SE_" + Number(i), "effect" + Number(i));
    for (size_t i = 0; i < BGM_NUM; ++i)
        config.strMusic[i] = ini.GetString("Music", "BGM_" + Number(i), "music" + Number(i));
    config.strSoundFont = ini.GetString("Music", "SoundFont", "");
    return config;
}

std::string SoundConfigPath(const std::string& strProgramFolder) { return strProgramFolder + "/sounds/kov_snds.ini"; }

} // namespace kov
