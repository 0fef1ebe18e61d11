#include "sound/sound_config.h"

#include <fstream>

#include "sound/formats/ini_file.h"

namespace kov {

// Keys and names carry two-digit numbers: "BGM_03", "music03".
static_assert(SE_NUM <= 10 && BGM_NUM <= 10);

SoundConfig ReadSoundConfig(const std::string& strIniPath)
{
    std::ifstream in(strIniPath, std::ios::binary);
    const IniFile ini(in);

    SoundConfig config;
    const int nStyle = ini.GetInt("Mode", "SoundStyle", kSoundDirectX);
    config.nSoundStyle = (nStyle == kSoundSilent || nStyle == kSoundMediaPlayers) ? nStyle : kSoundDirectX;
    for (int i = 0; i < SE_NUM; ++i) {
        const std::string strNumber{'0', static_cast<char>('0' + i)};
        config.strEffect[static_cast<size_t>(i)] = ini.GetString("Effect", "SE_" + strNumber, "effect" + strNumber);
    }
    for (int i = 0; i < BGM_NUM; ++i) {
        const std::string strNumber{'0', static_cast<char>('0' + i)};
        config.strMusic[static_cast<size_t>(i)] = ini.GetString("Music", "BGM_" + strNumber, "music" + strNumber);
    }
    config.strSoundFont = ini.GetString("Music", "SoundFont", "");
    return config;
}

std::string SoundConfigPath(const std::string& strProgramFolder) { return strProgramFolder + "/sounds/kov_snds.ini"; }

} // namespace kov
