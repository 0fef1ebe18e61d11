#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "records/record_file.h"
#include "records/record_tables.h"
#include "records/settings_block.h"

namespace kov {

class Random15;

// The game's memory of the save file kov_save.dat: the record tables, the
// settings block and the snapshot of the settings as the file last had
// them. Every LoadSave and WriteSave belongs between LockSave and
// UnlockSave of the SaveLock in the same folder.
class SaveFile : public RecordFile {
public:
    // The generator is the program's one generator, needed when a missing
    // file is made with the default records.
    SaveFile(std::string strSaveFile, Random15& random);

    const std::string& Path() const override { return m_strSaveFile; }

    // Returns 0, or 1 with the reason in strMessage (UTF-8, in the player's
    // language, with the file and the system's reason). At start-up
    // (bInitial) the settings are taken from the file too, and a missing
    // file is created. Later reads bring in the records other copies
    // stored; one that fails leaves memory as it was.
    int LoadSave(std::string& strMessage, bool bInitial);
    // LoadSave once the file is read: bytes are its first 1024, or all of
    // it when it is shorter. Kept apart so the loading rules can be tried
    // on any bytes without a file.
    int TakeSave(std::span<const std::uint8_t> bytes, std::string& strMessage, bool bInitial);

    // Replaces the file's first 1024 bytes with memory; bytes past them
    // survive, and so do the file's mode and owner, and a link stays a link.
    // A write that cannot finish leaves the file there, the old bytes or the
    // new, and says which file and why. A file that has gone since it was
    // read is made again from memory: its records are the ones this copy
    // last read, with whatever it stored since.
    int WriteSave(std::string& strMessage);

    int ReloadRecords(std::string& strMessage) override { return LoadSave(strMessage, false); }
    int StoreRecords(std::string& strMessage) override { return WriteSave(strMessage); }

    // The close of the game saves only when this is true.
    bool SettingsChanged() const { return m_Settings != m_SettingsSaved; }

    SettingsBlock m_Settings{};

private:
    int CreateSave(std::string& strMessage);

    std::string m_strSaveFile;
    Random15& m_random;
    SettingsBlock m_SettingsSaved{};
};

} // namespace kov
