#include "records/save_layout.h"

#include <algorithm>
#include <cstring>

namespace kov {

static_assert(sizeof(RecordTables::m_szRecName) == kTimesOffset - kNamesOffset);
static_assert(sizeof(RecordTables::m_nRecTime) == kSettingsOffset - kTimesOffset);
static_assert(kSettingsOffset + kSettingsBytes == kSaveFileBytes);

SaveBytes EncodeSave(const RecordTables& records, const SettingsBlock& settings)
{
    SaveBytes bytes{};
    std::memcpy(bytes.data(), kSaveMagic, kMagicBytes);
    std::memcpy(bytes.data() + kNamesOffset, records.m_szRecName, sizeof records.m_szRecName);
    std::uint8_t* pTime = bytes.data() + kTimesOffset;
    for (const auto& times : records.m_nRecTime) {
        for (const std::int32_t nTime : times) {
            const auto dwTime = static_cast<std::uint32_t>(nTime);
            for (int nShift = 0; nShift < 32; nShift += 8) {
                *pTime++ = static_cast<std::uint8_t>(dwTime >> nShift);
            }
        }
    }
    std::copy(settings.begin(), settings.end(), bytes.begin() + kSettingsOffset);
    return bytes;
}

std::optional<SaveImage> DecodeSave(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSaveFileBytes || std::memcmp(bytes.data(), kSaveMagic, kMagicBytes) != 0) {
        return std::nullopt;
    }
    SaveImage image;
    std::memcpy(image.m_records.m_szRecName, bytes.data() + kNamesOffset, sizeof image.m_records.m_szRecName);
    const std::uint8_t* pTime = bytes.data() + kTimesOffset;
    for (auto& times : image.m_records.m_nRecTime) {
        for (std::int32_t& nTime : times) {
            std::uint32_t dwTime = 0;
            for (int nShift = 0; nShift < 32; nShift += 8) {
                dwTime |= static_cast<std::uint32_t>(*pTime++) << nShift;
            }
            nTime = static_cast<std::int32_t>(dwTime);
        }
    }
    std::copy_n(bytes.begin() + kSettingsOffset, kSettingsBytes, image.m_Settings.begin());
    image.m_records.MakeValid();
    return image;
}

} // namespace kov
