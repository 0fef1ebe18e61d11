#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/random15.h"
#include "records/record_tables.h"
#include "records/save_file.h"
#include "records/save_layout.h"

namespace kov::test {

inline constexpr const char* kChangedName = "CHANGED     ";

// Reads the file's name and time areas straight from the bytes, without the
// loader, so the tests check the format and not the code against itself.
inline std::int32_t TimeAt(const std::vector<std::uint8_t>& bytes, int nLevel, int nRank)
{
    const std::size_t nOffset = 734 + 40 * nLevel + 4 * nRank;
    return static_cast<std::int32_t>(bytes[nOffset] | bytes[nOffset + 1] << 8 | bytes[nOffset + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[nOffset + 3]) << 24);
}

inline std::string NameAt(const std::vector<std::uint8_t>& bytes, int nLevel, int nRank)
{
    const std::size_t nOffset = 14 + 120 * nLevel + 12 * nRank;
    return std::string(bytes.begin() + static_cast<long>(nOffset), bytes.begin() + static_cast<long>(nOffset) + 12);
}

inline void PutTime(std::vector<std::uint8_t>& bytes, int nLevel, int nRank, std::int32_t nTime)
{
    const std::size_t nOffset = 734 + 40 * nLevel + 4 * nRank;
    for (int i = 0; i < 4; ++i) {
        bytes[nOffset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(nTime) >> (8 * i));
    }
}

// A valid file's bytes with the default table of a fixed seed and settings
// that differ from a new file's, so a test sees whether they were taken.
inline std::vector<std::uint8_t> SampleSaveBytes()
{
    Random15 random;
    random.Seed(7);
    RecordTables records;
    records.MakeDefaultRecords(random);
    SettingsBlock settings{};
    for (int i = 0; i < kSettingsBytes; ++i) {
        settings[i] = static_cast<std::uint8_t>(i + 3);
    }
    const SaveBytes bytes = EncodeSave(records, settings);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// What a running copy does to the file: loads it at start-up, stores a
// record at the top of the first level and flips the first setting, then
// saves. WriteSave's result, or -1 when the load failed.
inline int SaveAChange(const std::string& strPath, std::string& strMessage, bool& bSettingsChanged)
{
    Random15 random;
    SaveFile save(strPath, random);
    if (save.LoadSave(strMessage, true) != 0) {
        return -1;
    }
    save.m_Records.SetRecord(0, 0, kChangedName, 5);
    save.m_Settings[0] ^= 1;
    const int nResult = save.WriteSave(strMessage);
    bSettingsChanged = save.SettingsChanged();
    return nResult;
}

} // namespace kov::test
