#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kov {

// The refusal of a file that is not what its name says. The path goes in
// the middle of the sentence, so the sentence is put in the player's
// language here rather than where it is shown. Also one line on stderr.
std::string NotSaveFileText(const std::string& strPath);

// What went wrong with a records file: the file, the call that failed and
// the system's reason. A player who reports a lost record can say which
// file and why only if the game says so.
struct FileFault {
    std::string strPath;
    const char* pszStep = "";
    int nErrno = 0;
    // Said instead of the system's reason when the system saw no error: a
    // pipe or a device under the file's name.
    const char* pszReason = nullptr;
};

// The player's text for a fault: pszHeadline (one of the records files'
// failures in game/player_texts.h) in the player's language, then the
// file, then the system's reason; a full disk also names the folder that is
// full. Writes the fault to stderr as "kovarine: <path>: <step>: <reason>",
// one line, for bug reports.
std::string FaultText(const char* pszHeadline, const FileFault& fault);

enum class ReadResult { Read, Missing, Failed };

// Up to nSize bytes from the start of the file; fewer when it is shorter.
// Non-blocking, so that a pipe planted under the name cannot stop the game:
// with no writer it reads as empty. A folder under the name fails with
// EISDIR rather than reading as an empty file. fault is set on Failed.
ReadResult ReadFileStart(const std::string& strPath, std::size_t nSize, std::vector<std::uint8_t>& bytes,
                         FileFault& fault);

enum class CreateResult { Created, CreateFailed, WriteFailed };

// Makes the file anew with these bytes, whole or not at all: a link under
// the name is followed, and the file is made where its target would be.
// CreateFailed when no file could be made, WriteFailed when its bytes could
// not be written; fault says why.
CreateResult CreateWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault);

// Replaces the first bytes.size() bytes of the file; bytes past them
// survive, and so do the file's mode and owner, and a link stays a link.
// The new bytes go to a temporary file renamed over the old one; where that
// cannot be (a folder that allows no temporary file, a file the player may
// write but not own, a file mounted over its name) they are written in
// place. Whatever fails, the file is never removed: the old bytes or the
// new stay, and fault says why. A file that has gone (deleted while the
// game ran) is made again with these bytes, which hold what the game has
// in memory.
bool StoreFile(const std::string& strPath, std::span<const std::uint8_t> bytes, FileFault& fault);

// Where the bytes of strPath really live: the links of its last part are
// followed (relative ones from the link's own folder), so that a file that
// is a link stays one and its target is replaced beside the target. A
// dangling link leads to where its target would be made.
std::string LinkTarget(const std::string& strPath);

// Makes the file anew with these bytes alone, whole or not at all, for a
// file that no lock guards: each writer names its own temporary file (the
// target's name with strTempSuffix), which is flushed to the disk and
// renamed over the link target of strPath. The old file's mode, owner and
// group carry over. Whatever fails, the old file stays untouched and fault
// says why.
bool ReplaceWholeFile(const std::string& strPath, std::span<const std::uint8_t> bytes, const std::string& strTempSuffix,
                      FileFault& fault);

// Removes the temporary files (kov_*.dat.tmp) that a copy killed while
// saving left in the folder. Only under the lock, so that no running save
// loses its temporary.
void RemoveLeftoverTemps(const std::string& strFolder);

} // namespace kov
