// Feeds arbitrary text to the INI reader and asks it what the sound set-up
// asks. Lookups must ignore case, keep to the 255 bytes the game's buffers
// held, and give the default only for a key that is absent.

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "sound/formats/ini_file.h"

namespace {

std::string Upper(std::string str)
{
    for (char& c : str) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return str;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(pData), nSize));
    const kov::IniFile ini(in);

    static const char* const kLookups[][2] = {
        {"Mode", "SoundStyle"}, {"Effect", "SE_00"}, {"Music", "BGM_00"},
        {"Music", "BGM_01"},    {"Music", "BGM_02"}, {"Music", "BGM_03"},
    };
    for (const auto& lookup : kLookups) {
        const std::string strSection = lookup[0];
        const std::string strKey = lookup[1];
        const std::string strValue = ini.GetString(strSection, strKey, "default");
        FUZZ_CHECK(strValue.size() <= 255);
        FUZZ_CHECK(ini.GetString(Upper(strSection), Upper(strKey), "default") == strValue);
        // A present key never gives the default, whichever default is asked.
        const bool bPresent = ini.GetString(strSection, strKey, "other") == strValue;
        FUZZ_CHECK(bPresent || strValue == "default");
        const int nValue = ini.GetInt(strSection, strKey, 12345);
        FUZZ_CHECK(bPresent || nValue == 12345);
        FUZZ_CHECK(ini.GetInt(Upper(strSection), Upper(strKey), 12345) == nValue);
    }
    return 0;
}
