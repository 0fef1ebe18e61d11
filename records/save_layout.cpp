/*
 * Translates between the tables and settings in memory and the fixed 1024-byte image of the save
 * file. EncodeSave and DecodeSave handle the magic and the settings, and leave the run between
 * them to EncodeRecords and DecodeRecords. Names and settings are copied as raw bytes, while times
 * are taken apart and rebuilt by shifts, so the machine's byte order does not matter.
 */
#include "records/save_layout.h"

#include <algorithm>
#include <cstring>

namespace kov {

// These tie the arrays in memory to the file: 734 - 14 = 720 bytes of names, 974 - 734 = 240 of
// times, 974 + 50 = 1024 in all. An array that changes size stops the build instead of shifting
// the format.
static_assert(sizeof(RecordTables::m_szRecName) == kTimesOffset - kNamesOffset);
static_assert(sizeof(RecordTables::m_szRecName) + sizeof(RecordTables::m_nRecTime) == kRecordBytes);
static_assert(sizeof(RecordTables::m_nRecTime) == kSettingsOffset - kTimesOffset);
static_assert(kSettingsOffset + kSettingsBytes == kSaveFileBytes);

void EncodeRecords(const RecordTables& records, std::span<std::uint8_t, kRecordBytes> out)
{
    std::memcpy(out.data(), records.m_szRecName, sizeof records.m_szRecName);
    std::uint8_t* pTime = out.data() + sizeof records.m_szRecName;
    for (const auto& times : records.m_nRecTime) {
        for (const std::int32_t nTime : times) {
            // Lowest byte first: 1000 is 0x3E8 and is stored as E8 03 00 00.
            const auto dwTime = static_cast<std::uint32_t>(nTime);
            for (int nShift = 0; nShift < 32; nShift += 8) {
                *pTime++ = static_cast<std::uint8_t>(dwTime >> nShift);
            }
        }
    }
}

RecordTables DecodeRecords(std::span<const std::uint8_t, kRecordBytes> in)
{
    RecordTables records;
    std::memcpy(records.m_szRecName, in.data(), sizeof records.m_szRecName);
    const std::uint8_t* pTime = in.data() + sizeof records.m_szRecName;
    for (auto& times : records.m_nRecTime) {
        for (std::int32_t& nTime : times) {
            std::uint32_t dwTime = 0;
            for (int nShift = 0; nShift < 32; nShift += 8) {
                dwTime |= static_cast<std::uint32_t>(*pTime++) << nShift;
            }
            nTime = static_cast<std::int32_t>(dwTime);
        }
    }
    records.MakeValid();
    return records;
}

SaveBytes EncodeSave(const RecordTables& records, const SettingsBlock& settings)
{
    SaveBytes bytes{};
    std::memcpy(bytes.data(), kSaveMagic, kMagicBytes);
    EncodeRecords(records, std::span<std::uint8_t, kRecordBytes>(bytes.data() + kNamesOffset, kRecordBytes));
    std::copy(settings.begin(), settings.end(), bytes.begin() + kSettingsOffset);
    return bytes;
}

std::optional<SaveImage> DecodeSave(std::span<const std::uint8_t> bytes)
{
    // The size is tested first because memcmp and the fixed-size subspan below do not check it
    // themselves; 1023 bytes are refused before either runs.
    if (bytes.size() < kSaveFileBytes || std::memcmp(bytes.data(), kSaveMagic, kMagicBytes) != 0) {
        return std::nullopt;
    }
    SaveImage image;
    image.m_records = DecodeRecords(bytes.subspan<kNamesOffset, kRecordBytes>());
    std::copy_n(bytes.begin() + kSettingsOffset, kSettingsBytes, image.m_Settings.begin());
    return image;
}

} // namespace kov
