// Feeds arbitrary bytes to the save-file loader as a real file. Whatever a
// damaged or hostile file holds, loading must not crash, must accept only
// whole files with the magic, and must leave valid tables in memory: times
// in range and in order, or the tables from before when the file is refused.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/random15.h"
#include "records/record_tables.h"
#include "records/save_file.h"
#include "records/save_layout.h"
#include "records/sjis_text.h"

namespace {

#define FUZZ_CHECK(condition)                                                    \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__); \
            std::abort();                                                        \
        }                                                                        \
    } while (false)

// A folder of its own for each input, gone when the input is done, so no
// run leaves anything behind however it ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char szFolder[] = "/dev/shm/kov_fuzz_XXXXXX";
        char szFallback[] = "/tmp/kov_fuzz_XXXXXX";
        const char* pszFolder = mkdtemp(szFolder);
        if (pszFolder == nullptr) {
            pszFolder = mkdtemp(szFallback);
        }
        FUZZ_CHECK(pszFolder != nullptr);
        m_strFolder = pszFolder;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_strFolder, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string SavePath() const { return m_strFolder + "/kov_save.dat"; }

private:
    std::string m_strFolder;
};

std::string ReadAll(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Accepts(const uint8_t* pData, size_t nSize)
{
    return nSize >= kov::kSaveFileBytes && std::memcmp(pData, kov::kSaveMagic, kov::kMagicBytes) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const ScratchFolder folder;
    const std::string strPath = folder.SavePath();
    static kov::Random15 random;
    static const kov::RecordTables defaults = [] {
        kov::RecordTables records;
        records.MakeDefaultRecords(random);
        return records;
    }();

    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strInput;

    std::string strMessage;
    for (const bool bInitial : {false, true}) {
        kov::SaveFile save(strPath, random);
        save.m_records = defaults;
        const int nResult = save.LoadSave(strMessage, bInitial);
        FUZZ_CHECK(nResult == (Accepts(pData, nSize) ? 0 : 1));
        FUZZ_CHECK(save.m_records.IsValid());
        if (nResult != 0) {
            FUZZ_CHECK(std::memcmp(&save.m_records, &defaults, sizeof defaults) == 0);
            FUZZ_CHECK(ReadAll(strPath) == strInput);
            continue;
        }
        for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
            for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
                const std::string strName = save.m_records.GetRecName(nLevel, nRank);
                FUZZ_CHECK(strName.size() <= static_cast<size_t>(kov::kNameBytes));
                kov::SjisToUtf8(strName);
            }
        }
        if (bInitial) {
            // What was accepted writes back as a whole file of the same
            // length, tail untouched.
            FUZZ_CHECK(save.WriteSave(strMessage) == 0);
            const std::string strWritten = ReadAll(strPath);
            FUZZ_CHECK(strWritten.size() == nSize);
            FUZZ_CHECK(strWritten.compare(kov::kSaveFileBytes, std::string::npos, strInput,
                                          kov::kSaveFileBytes, std::string::npos) == 0);
        }
    }
    return 0;
}
