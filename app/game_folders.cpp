#include "app/game_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/game_session.h"
#include "records/save_lock.h"

namespace kov {

QString FindDataFolder(const QString& strBinaryFolder)
{
    const QDir binary(strBinaryFolder);
    if (binary.exists(QStringLiteral("pics")))
        return binary.absolutePath();
    const QString strShared = binary.absoluteFilePath(QStringLiteral("../share/kovarine"));
    if (QFileInfo(strShared).isDir())
        return QDir::cleanPath(strShared);
    return binary.absolutePath();
}

QString RecordsFolder()
{
    // Honours XDG_DATA_HOME and falls back to ~/.local/share, as the XDG
    // base directory rules say.
    const QString strDataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (strDataHome.isEmpty())
        return QString();
    return strDataHome + QStringLiteral("/kovarine");
}

QString CacheFolder()
{
    const QString strCacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (strCacheHome.isEmpty())
        return QString();
    return strCacheHome + QStringLiteral("/kovarine");
}

void PrepareRecordsFolder(const QString& strRecordsFolder, const QString& strBinaryFolder)
{
    // A folder that cannot be made shows up as the save file's own creation
    // failure at start-up, with its message.
    if (strRecordsFolder.isEmpty() || !QDir().mkpath(strRecordsFolder))
        return;
    const QString strSaveFileName = QString::fromLatin1(kSaveFileName);
    const QString strOld = QDir(strBinaryFolder).filePath(strSaveFileName);
    const QString strNew = QDir(strRecordsFolder).filePath(strSaveFileName);
    // Most starts have nothing to copy and need not wait for the lock.
    if (QFileInfo::exists(strNew) || !QFileInfo(strOld).isFile())
        return;
    SaveLock lock(strRecordsFolder.toStdString());
    SaveLockGuard guard(lock);
    // QFile::copy writes a temporary file and renames it, so a failed copy
    // leaves no half file behind to be refused at the next start. A lock
    // another copy keeps past its patience leaves the copy for a later
    // start: nothing is written without the lock.
    if (guard.Held() && !QFileInfo::exists(strNew))
        QFile::copy(strOld, strNew);
}

GameFolders PrepareGameFolders(const QString& strBinaryFolder)
{
    GameFolders folders{FindDataFolder(strBinaryFolder), RecordsFolder(), CacheFolder()};
    PrepareRecordsFolder(folders.strRecords, strBinaryFolder);
    return folders;
}

} // namespace kov
