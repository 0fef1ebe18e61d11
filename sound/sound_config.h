#pragma once

#include <array>
#include <string>

namespace kov {

inline constexpr int SE_NUM = 1;
inline constexpr int BGM_NUM = 4;

inline constexpr int kSoundSilent = 0;
inline constexpr int kSoundDirectX = 1;
inline constexpr int kSoundMediaPlayers = 2;

// What kov_snds.ini says, with the defaults for whatever it leaves out.
struct SoundConfig {
    int nSoundStyle = kSoundDirectX;
    std::array<std::string, SE_NUM> strEffect; // base names, without ".wav"
    std::array<std::string, BGM_NUM> strMusic; // base names, without ".mid"
    std::string strSoundFont;                  // empty: the system's General MIDI set
};

SoundConfig ReadSoundConfig(const std::string& strIniPath);

// kov_snds.ini in the program folder strProgramFolder (no trailing slash).
std::string SoundConfigPath(const std::string& strProgramFolder);

} // namespace kov
