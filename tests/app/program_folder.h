#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "app/game_folders.h"
#include "picture_fixture.h"

namespace kov::test {

// A program folder with every picture and a silent sound configuration: the
// window tests need no sound card, and the sound set-up has tests of its own.
inline void WriteProgramFolder(const QString& strFolder)
{
    WritePictures(strFolder);
    QDir(strFolder).mkpath(QStringLiteral("sounds"));
    QFile ini(strFolder + QStringLiteral("/sounds/kov_snds.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Mode]\nSoundStyle=0\n");
}

// The window tests keep the save file with the data, in their one temporary
// folder; where the game puts them when it runs has tests of its own.
inline GameFolders OneFolder(const QString& strFolder) { return GameFolders{strFolder, strFolder, {}}; }

} // namespace kov::test
