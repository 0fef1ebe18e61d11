#pragma once

#include <QString>

namespace kov {

// Where the game reads its pictures and sounds, and where it keeps the save
// file and its lock. In a build folder the data sits beside the binary; an
// installed game finds it under share/kovarine. The records never live with
// the program: a build folder is thrown away, and an installed program's
// folder belongs to the system, not to the player.
// The cache folder holds what the game can make again, such as the
// SoundFont trimmed to its music; empty means none.
struct GameFolders {
    QString strData;
    QString strRecords;
    QString strCache;
};

// strBinaryFolder itself when it holds pics/, else ../share/kovarine from it
// when that exists; the binary's folder when neither does, so that the
// missing pictures are reported the way the game always reported them.
QString FindDataFolder(const QString& strBinaryFolder);

// $XDG_DATA_HOME/kovarine (~/.local/share/kovarine without it), made when
// missing. Empty when the player has no data folder at all.
QString RecordsFolder();

// $XDG_CACHE_HOME/kovarine (~/.cache/kovarine without it); made only
// when something is written there.
QString CacheFolder();

// Makes the records folder and, when it holds no save file yet but one lies
// beside the binary (where earlier builds kept it), copies that one in. The
// old file stays where it is: an older build may still be in use. The copy
// is made under the save lock, so a copy of the game starting at the same
// moment never reads half a file.
void PrepareRecordsFolder(const QString& strRecordsFolder, const QString& strBinaryFolder);

// The folders for the binary in strBinaryFolder, the records folder made
// ready.
GameFolders PrepareGameFolders(const QString& strBinaryFolder);

} // namespace kov
