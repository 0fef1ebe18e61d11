// Feeds arbitrary bytes to the save-file loader, in memory: the bytes are
// what its read of the file delivered. Whatever a damaged or hostile file
// holds, loading must not crash, must accept only whole files with the
// magic, and must leave valid tables in memory: times in range and in
// order, or the tables from before when the file is refused. What it
// accepts must come back the same through the writer's encoding.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "game/random15.h"
#include "records/record_tables.h"
#include "records/save_file.h"
#include "records/save_layout.h"
#include "records/sjis_text.h"

namespace {

bool Accepts(const uint8_t* pData, size_t nSize)
{
    return nSize >= kov::kSaveFileBytes && std::memcmp(pData, kov::kSaveMagic, kov::kMagicBytes) == 0;
}

bool SameTables(const kov::RecordTables& a, const kov::RecordTables& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static kov::Random15 random;
    static const kov::RecordTables defaults = [] {
        kov::RecordTables records;
        records.MakeDefaultRecords(random);
        return records;
    }();
    // The loader never sees more than the file's first 1024 bytes.
    const std::span<const uint8_t> bytes(pData, std::min(nSize, kov::kSaveFileBytes));

    std::string strMessage;
    for (const bool bInitial : {false, true}) {
        kov::SaveFile save("/nowhere/kov_save.dat", random);
        save.m_records = defaults;
        const kov::SettingsBlock settingsBefore = save.m_Settings;
        const int nResult = save.TakeSave(bytes, strMessage, bInitial);
        FUZZ_CHECK(nResult == (Accepts(pData, nSize) ? 0 : 1));
        FUZZ_CHECK(save.m_records.IsValid());
        if (nResult != 0) {
            FUZZ_CHECK(SameTables(save.m_records, defaults));
            FUZZ_CHECK(save.m_Settings == settingsBefore);
            FUZZ_CHECK(strMessage == "\"/nowhere/kov_save.dat\" は、セーブファイルではありません！");
            continue;
        }
        for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
            for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
                const std::string strName = save.m_records.GetRecName(nLevel, nRank);
                FUZZ_CHECK(strName.size() <= static_cast<size_t>(kov::kNameBytes));
                // Both passes take the same names; converting them is most
                // of the cost of an input, so once is enough.
                if (bInitial)
                    kov::SjisToUtf8(strName);
            }
        }
        // Settings are taken at start-up only, byte for byte.
        FUZZ_CHECK(bInitial
                       ? std::memcmp(save.m_Settings.data(), pData + kov::kSettingsOffset, kov::kSettingsBytes) == 0
                       : save.m_Settings == settingsBefore);
        FUZZ_CHECK(!save.SettingsChanged());

        // What the writer would put on disk loads back as the same tables.
        const kov::SaveBytes written = kov::EncodeSave(save.m_records, save.m_Settings);
        kov::SaveFile again("/nowhere/kov_save.dat", random);
        FUZZ_CHECK(again.TakeSave(written, strMessage, true) == 0);
        FUZZ_CHECK(SameTables(again.m_records, save.m_records));
        FUZZ_CHECK(again.m_Settings == save.m_Settings);
    }
    return 0;
}
