/*
 * Keeps the records and settings in memory in step with one file. Loading runs from LoadSave
 * through DecodeSave to TakeTables, except that a missing file at start-up goes to CreateSave;
 * storing runs through WriteSave. m_SettingsSaved moves only after a start-up read, a creation or
 * a store has succeeded, so a failed write still leaves changed settings counted as changed.
 */
#include "records/save_file.h"

#include <utility>
#include <vector>

#include "game/player_texts.h"
#include "game/random15.h"
#include "records/file_io.h"
#include "records/save_layout.h"

namespace kov {

SaveFile::SaveFile(std::string strSaveFile, Random15& random) : m_strSaveFile(std::move(strSaveFile)), m_random(random)
{
}

int SaveFile::LoadSave(std::string& strMessage, bool bInitial)
{
    strMessage.clear();
    std::vector<std::uint8_t> bytes;
    FileFault fault;
    switch (ReadFileStart(m_strSaveFile, kSaveFileBytes, bytes, fault)) {
    case ReadResult::Failed:
        strMessage = FaultText(kReadFailed, fault);
        return 1;
    case ReadResult::Missing:
        // Gone after start-up: keep what memory holds; the next save
        // makes the file again from it.
        return bInitial ? CreateSave(strMessage) : 0;
    case ReadResult::Read:
        break;
    }
    return TakeSave(bytes, strMessage, bInitial);
}

int SaveFile::TakeSave(std::span<const std::uint8_t> bytes, std::string& strMessage, bool bInitial)
{
    // Nothing in memory changes until the whole image has decoded.
    const std::optional<SaveImage> image = DecodeSave(bytes);
    if (!image) {
        strMessage = NotSaveFileText(m_strSaveFile);
        return 1;
    }
    TakeTables(image->m_records);
    // A later reload takes the records only; taking the settings as well would drop changes made
    // since the last store.
    if (bInitial) {
        m_Settings = image->m_Settings;
        m_SettingsSaved = m_Settings;
    }
    return 0;
}

int SaveFile::CreateSave(std::string& strMessage)
{
    // Built in locals and copied to the members only once the file exists, so a failed creation
    // leaves tables and settings untouched.
    RecordTables records;
    records.MakeDefaultRecords(m_random);
    const SettingsBlock settings = NewFileSettings();
    FileFault fault;
    switch (CreateWholeFile(m_strSaveFile, EncodeSave(records, settings), fault)) {
    case CreateResult::CreateFailed:
        strMessage = FaultText(kCreateFailed, fault);
        return 1;
    case CreateResult::WriteFailed:
        strMessage = FaultText(kWriteFailed, fault);
        return 1;
    case CreateResult::Created:
        break;
    }
    m_records = records;
    m_Settings = settings;
    m_SettingsSaved = settings;
    return 0;
}

int SaveFile::WriteSave(std::string& strMessage)
{
    strMessage.clear();
    FileFault fault;
    if (!StoreFile(m_strSaveFile, EncodeSave(m_records, m_Settings), fault)) {
        strMessage = FaultText(kWriteFailed, fault);
        return 1;
    }
    // Reached only after a successful store, since forgetting earlier would lose track of what
    // still has to be written.
    ForgetUnstored();
    m_SettingsSaved = m_Settings;
    return 0;
}

} // namespace kov
