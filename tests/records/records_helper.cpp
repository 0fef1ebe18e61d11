// Plays another running copy of the game for the records tests: it takes
// the save-file lock and stores records through the same code the game
// uses, driven by lines on stdin and reporting on stdout.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "game/random15.h"
#include "records/record_rows.h"
#include "records/record_store.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "unprivileged.h"

namespace {

void Say(const char* pszLine) { std::cout << pszLine << std::endl; }

void Log(const std::string& strLogFile, const std::string& strLine)
{
    std::ofstream(strLogFile, std::ios::app) << strLine << '\n';
}

std::string FolderOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? "." : strPath.substr(0, nSlash);
}

// hold FOLDER LOGFILE TAG: take the lock, wait for a line, let it go.
int Hold(const std::string& strFolder, const std::string& strLogFile, const std::string& strTag)
{
    kov::SaveLock lock(strFolder);
    Say("ready");
    if (!lock.LockSave()) {
        Say("gave up");
        return 5;
    }
    Log(strLogFile, strTag + " locked");
    Say("locked");
    std::string strLine;
    std::getline(std::cin, strLine);
    Log(strLogFile, strTag + " unlocking");
    lock.UnlockSave();
    Say("unlocked");
    return 0;
}

// store SAVEFILE LEVEL TAG TIME...: after "go", win each time in turn the
// way the records window does: look at the table, then name and store.
int Store(const std::string& strSaveFile, int nLevel, const std::string& strTag, char** ppTimes, int nTimes)
{
    kov::Random15 random;
    kov::SaveFile save(strSaveFile, random);
    kov::SaveLock lock(FolderOf(strSaveFile));
    std::string strMessage;
    {
        kov::SaveLockGuard guard(lock);
        if (save.LoadSave(strMessage, true) != 0) {
            return 2;
        }
    }
    std::string strLine;
    std::getline(std::cin, strLine);
    for (int i = 0; i < nTimes; ++i) {
        const int nTime = std::atoi(ppTimes[i]);
        kov::RecordRows rows;
        {
            kov::SaveLockGuard guard(lock);
            save.LoadSave(strMessage, false);
        }
        rows.LoadRows(save.m_records, nLevel);
        const int nNewRank = kov::InsertRecord(rows, nTime, "placeholder");
        if (nNewRank >= kov::kRankCount) {
            continue;
        }
        std::string strName = strTag + std::to_string(nTime);
        strName.resize(kov::kNameBytes, ' ');
        rows.m_strRowName[nNewRank] = strName;
        if (kov::StoreNewRecord(save, lock, nLevel, nNewRank, true, rows).bWriteFailed) {
            return 3;
        }
    }
    Say("done");
    return 0;
}

// save-loop SAVEFILE: save over and over, each time with a new counter in
// the last name of the last level, until killed.
int SaveLoop(const std::string& strSaveFile)
{
    kov::Random15 random;
    kov::SaveFile save(strSaveFile, random);
    kov::SaveLock lock(FolderOf(strSaveFile));
    std::string strMessage;
    for (unsigned nCount = 0;; ++nCount) {
        kov::SaveLockGuard guard(lock);
        if (save.LoadSave(strMessage, nCount == 0) != 0) {
            return 2;
        }
        char szName[kov::kNameBytes + 1];
        std::snprintf(szName, sizeof szName, "n%011u", nCount);
        save.m_records.SetRecord(kov::kLevelCount - 1, kov::kRankCount - 1, szName,
                                 save.m_records.GetRecTime(kov::kLevelCount - 1, kov::kRankCount - 1));
        if (save.WriteSave(strMessage) != 0) {
            return 3;
        }
        if (nCount == 0) {
            Say("saving");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // as-nobody COMMAND...: the same command run as the user nobody, who
    // may not write what root made.
    if (argc > 1 && std::strcmp(argv[1], "as-nobody") == 0) {
        if (!kov::test::DropToNobody()) {
            return 4;
        }
        --argc;
        ++argv;
    }
    const std::string strCommand = argc > 1 ? argv[1] : "";
    if (strCommand == "hold" && argc == 5) {
        return Hold(argv[2], argv[3], argv[4]);
    }
    if (strCommand == "store" && argc >= 5) {
        return Store(argv[2], std::atoi(argv[3]), argv[4], argv + 5, argc - 5);
    }
    if (strCommand == "save-loop" && argc == 3) {
        return SaveLoop(argv[2]);
    }
    std::fprintf(stderr, "usage: %s [as-nobody] hold|store|save-loop ...\n", argv[0]);
    return 1;
}
