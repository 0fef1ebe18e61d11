#include "sound/sound_config.h"

#include <cstdio>

#include "sound/formats/ini_file.h"

namespace kov {

namespace {

std::string Numbered(const char* szFormat, int n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, szFormat, n);
    return sz;
}

} // namespace

SoundConfig ReadSoundConfig(const std::string& strIniPath)
{
    IniFile ini;
    ini.Load(strIniPath);

    SoundConfig config;
    const int nStyle = ini.GetInt("Mode", "SoundStyle", kSoundDirectX);
    config.nSoundStyle = (nStyle == kSoundSilent || nStyle == kSoundMediaPlayers) ? nStyle : kSoundDirectX;
    for (int i = 0; i < SE_NUM; ++i)
        config.strEffect[static_cast<size_t>(i)] =
            ini.GetString("Effect", Numbered("SE_%02d", i), Numbered("effect%02d", i));
    for (int i = 0; i < BGM_NUM; ++i)
        config.strMusic[static_cast<size_t>(i)] =
            ini.GetString("Music", Numbered("BGM_%02d", i), Numbered("music%02d", i));
    config.strSoundFont = ini.GetString("Music", "SoundFont", "");
    return config;
}

std::string SoundConfigPath(const std::string& strProgramFolder) { return strProgramFolder + "/sounds/kov_snds.ini"; }

} // namespace kov
