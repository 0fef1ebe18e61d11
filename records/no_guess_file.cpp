#include "records/no_guess_file.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "records/file_io.h"
#include "records/save_layout.h"

namespace kov {

namespace {

constexpr std::size_t kMagicLength = sizeof kNoGuessMagic - 1;
static_assert(kMagicLength + kRecordBytes == kNoGuessFileBytes);

using NoGuessBytes = std::array<std::uint8_t, kNoGuessFileBytes>;

NoGuessBytes Encode(const RecordTables& records)
{
    NoGuessBytes bytes{};
    std::memcpy(bytes.data(), kNoGuessMagic, kMagicLength);
    EncodeRecords(records, std::span<std::uint8_t, kRecordBytes>(bytes.data() + kMagicLength, kRecordBytes));
    return bytes;
}

} // namespace

NoGuessFile::NoGuessFile(std::string strPath, std::uint32_t dwSeed) : m_strPath(std::move(strPath))
{
    m_random.Seed(dwSeed);
    m_records.MakeDefaultRecords(m_random);
}

int NoGuessFile::ReloadRecords(std::string& strMessage)
{
    strMessage.clear();
    std::vector<std::uint8_t> bytes;
    switch (ReadFileStart(m_strPath, kNoGuessFileBytes, bytes)) {
    case ReadResult::Failed:
        strMessage = kReadFailed;
        return 1;
    case ReadResult::Read:
        return TakeRecords(bytes, strMessage);
    case ReadResult::Missing:
        break;
    }
    RecordTables records;
    records.MakeDefaultRecords(m_random);
    if (CreateWholeFile(m_strPath, Encode(records), strMessage) != 0) {
        return 1;
    }
    m_records = records;
    return 0;
}

int NoGuessFile::TakeRecords(std::span<const std::uint8_t> bytes, std::string& strMessage)
{
    if (bytes.size() < kNoGuessFileBytes || std::memcmp(bytes.data(), kNoGuessMagic, kMagicLength) != 0) {
        strMessage = NotSaveFileText(m_strPath);
        return 1;
    }
    m_records = DecodeRecords(bytes.subspan<kMagicLength, kRecordBytes>());
    return 0;
}

int NoGuessFile::StoreRecords(std::string& strMessage)
{
    strMessage.clear();
    const NoGuessBytes bytes = Encode(m_records);
    // A file refused on reading is overwritten: these tables are the game's
    // own, and a record just won is worth more than bytes no copy of the
    // game can read. One gone since it was read is made again, as reading
    // would have made it; one that may not be written stays as it is.
    std::error_code error;
    if (!std::filesystem::exists(m_strPath, error)) {
        return CreateWholeFile(m_strPath, bytes, strMessage);
    }
    if (!RewriteFile(m_strPath, bytes)) {
        strMessage = kWriteFailed;
        return 1;
    }
    return 0;
}

} // namespace kov
