#include "records/no_guess_file.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "game/player_texts.h"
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
    Random15 random;
    random.Seed(dwSeed);
    m_records.MakeDefaultRecords(random);
}

int NoGuessFile::ReloadRecords(std::string& strMessage)
{
    strMessage.clear();
    std::vector<std::uint8_t> bytes;
    FileFault fault;
    switch (ReadFileStart(m_strPath, kNoGuessFileBytes, bytes, fault)) {
    case ReadResult::Failed:
        strMessage = FaultText(kReadFailed, fault);
        return 1;
    case ReadResult::Read:
        return TakeRecords(bytes, strMessage);
    case ReadResult::Missing:
        break;
    }
    // Made from memory: the default tables before the first read, the
    // tables last read when the file was deleted while the game ran.
    switch (CreateWholeFile(m_strPath, Encode(m_records), fault)) {
    case CreateResult::CreateFailed:
        strMessage = FaultText(kCreateFailed, fault);
        return 1;
    case CreateResult::WriteFailed:
        strMessage = FaultText(kWriteFailed, fault);
        return 1;
    case CreateResult::Created:
        break;
    }
    return 0;
}

int NoGuessFile::TakeRecords(std::span<const std::uint8_t> bytes, std::string& strMessage)
{
    if (bytes.size() < kNoGuessFileBytes || std::memcmp(bytes.data(), kNoGuessMagic, kMagicLength) != 0) {
        strMessage = NotSaveFileText(m_strPath);
        return 1;
    }
    TakeTables(DecodeRecords(bytes.subspan<kMagicLength, kRecordBytes>()));
    return 0;
}

int NoGuessFile::StoreRecords(std::string& strMessage)
{
    strMessage.clear();
    // A file refused on reading is overwritten: these tables are the game's
    // own, and a record just won is worth more than bytes no copy of the
    // game can read. One gone since it was read is made again; one that may
    // not be written stays as it is.
    FileFault fault;
    if (!StoreFile(m_strPath, Encode(m_records), fault)) {
        strMessage = FaultText(kWriteFailed, fault);
        return 1;
    }
    ForgetUnstored();
    return 0;
}

} // namespace kov
