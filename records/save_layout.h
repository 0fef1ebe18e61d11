#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "records/record_tables.h"
#include "records/settings_block.h"

namespace kov {

// The save file: the magic, 720 bytes of names (level-major, 12 per rank),
// 240 bytes of little-endian signed times, the settings block. A longer
// file is accepted; only its first 1024 bytes belong to the game.
inline constexpr std::size_t kSaveFileBytes = 1024;
inline constexpr std::size_t kMagicBytes = 14;
inline constexpr std::size_t kNamesOffset = 14;
inline constexpr std::size_t kTimesOffset = 734;
inline constexpr std::size_t kSettingsOffset = 974;
inline constexpr char kSaveMagic[kMagicBytes + 1] = "KOV_WIN095@ZEP";

using SaveBytes = std::array<std::uint8_t, kSaveFileBytes>;

// The names followed by the times, as the save file holds them; the record
// files of our own keep the same run after a magic of their own.
inline constexpr std::size_t kRecordBytes = kSettingsOffset - kNamesOffset;

void EncodeRecords(const RecordTables& records, std::span<std::uint8_t, kRecordBytes> out);
// The tables come back valid: out-of-range times capped, each level in order.
RecordTables DecodeRecords(std::span<const std::uint8_t, kRecordBytes> in);

struct SaveImage {
    RecordTables m_records;
    SettingsBlock m_Settings{};
};

SaveBytes EncodeSave(const RecordTables& records, const SettingsBlock& settings);

// Empty unless the bytes hold a whole save file with the magic. Accepted
// tables come back valid: out-of-range times capped, each level in order.
std::optional<SaveImage> DecodeSave(std::span<const std::uint8_t> bytes);

} // namespace kov
