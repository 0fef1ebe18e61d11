#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/random15.h"
#include "records/record_file.h"

namespace kov {

// The top tens of the boards laid so that logic alone clears them. They are
// kept apart from the save file, whose 1024 bytes keep their layout, in a
// file of their own beside it, under the same lock.
inline constexpr const char* kNoGuessFileName = "kov_noguess.dat";

// Its layout: this magic, then the names and times laid out as in the save
// file; nothing else. A longer file is accepted, its first bytes read.
inline constexpr char kNoGuessMagic[] = "KOV_NOGUESS@01";
inline constexpr std::size_t kNoGuessFileBytes = 974;

class NoGuessFile : public RecordFile {
public:
    // The default tables, which memory holds until the file has been read,
    // draw from a generator of their own seeded with dwSeed: were they
    // drawn from the one the boards are laid from, making this file would
    // change the next board.
    NoGuessFile(std::string strPath, std::uint32_t dwSeed);

    const std::string& Path() const override { return m_strPath; }

    // A missing file is made from memory: the default tables like a new save
    // file's until the file has been read, the tables last read after. A
    // file that is not one of ours (short, or another magic) is refused with
    // the save file's message and left as it is; the next record stored
    // replaces its first bytes.
    int ReloadRecords(std::string& strMessage) override;
    int StoreRecords(std::string& strMessage) override;
    // ReloadRecords once the file is read; kept apart so that the rules can
    // be tried on any bytes.
    int TakeRecords(std::span<const std::uint8_t> bytes, std::string& strMessage);

private:
    std::string m_strPath;
};

} // namespace kov
