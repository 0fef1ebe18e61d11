// Every step of a store made to fail, for both records files: afterwards the
// file holds the old records or the new ones, never nothing, and the player
// is told which file and why.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "failing_calls.h"
#include "records/no_guess_file.h"
#include "records/record_rows.h"
#include "records/record_store.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using kov::test::Call;
using kov::test::ReadBytes;

constexpr const char* kWriteFailed = "ファイル書き込みに失敗しました！";
const std::string kStoredName = "INJECTED    ";

// Both files keep their names and times at the same offsets, so one look at
// the bytes tells which records they hold.
struct RecordsKind {
    const char* pszName;
    std::function<std::unique_ptr<kov::RecordFile>(const std::string&)> make;
};

void PrintTo(const RecordsKind& kind, std::ostream* pOut) { *pOut << kind.pszName; }

kov::Random15 g_random;

const RecordsKind kKinds[] = {
    {"kov_save.dat",
     [](const std::string& strPath) -> std::unique_ptr<kov::RecordFile> {
         auto pSave = std::make_unique<kov::SaveFile>(strPath, g_random);
         std::string strMessage;
         EXPECT_EQ(pSave->LoadSave(strMessage, true), 0) << strMessage;
         return pSave;
     }},
    {"kov_noguess.dat",
     [](const std::string& strPath) -> std::unique_ptr<kov::RecordFile> {
         auto pFile = std::make_unique<kov::NoGuessFile>(strPath, 99);
         std::string strMessage;
         EXPECT_EQ(pFile->ReloadRecords(strMessage), 0) << strMessage;
         return pFile;
     }},
};

enum class Target { File, Temp };
enum class After { Old, New, OldOrNew };

struct Step {
    Call call;
    Target target;
    int nErrno;
};

struct StoreCase {
    const char* pszWhat;
    std::vector<Step> steps;
    bool bStored;
    After after;
};

// No free inode gives no temporary file, so the store writes in place;
// the steps after that fail there.
const Step kNoTemporary{Call::Open, Target::Temp, ENOSPC};

const StoreCase kCases[] = {
    {"no temporary: written in place", {kNoTemporary}, true, After::New},
    {"in place: write fails", {kNoTemporary, {Call::Write, Target::File, EIO}}, false, After::Old},
    {"in place: fsync fails", {kNoTemporary, {Call::Fsync, Target::File, EIO}}, false, After::OldOrNew},
    {"in place: close fails", {kNoTemporary, {Call::Close, Target::File, EIO}}, false, After::OldOrNew},
    {"temporary: write fails", {{Call::Write, Target::Temp, ENOSPC}}, false, After::Old},
    {"temporary: fsync fails", {{Call::Fsync, Target::Temp, EIO}}, false, After::Old},
    {"temporary: close fails", {{Call::Close, Target::Temp, EIO}}, false, After::Old},
    {"rename fails", {{Call::Rename, Target::File, EIO}}, false, After::Old},
    // A file bind-mounted over its name cannot be renamed over.
    {"rename refused by a mount: written in place", {{Call::Rename, Target::File, EBUSY}}, true, After::New},
    {"file cannot be opened", {{Call::Open, Target::File, EACCES}}, false, After::Old},
};

class StoreFailure : public testing::TestWithParam<RecordsKind> {
protected:
    std::string PathOf(Target target) const { return target == Target::Temp ? m_strPath + ".tmp" : m_strPath; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    kov::test::TempFolder m_folder;
    std::string m_strPath = m_folder.File(GetParam().pszName);
    kov::test::FailuresCleared m_cleared;
};

TEST_P(StoreFailure, EveryFailingStepLeavesTheOldRecordsOrTheNewAndSaysWhy)
{
    for (const StoreCase& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        fs::remove(m_strPath);
        const std::unique_ptr<kov::RecordFile> pFile = GetParam().make(m_strPath);
        const std::vector<std::uint8_t> before = ReadBytes(m_strPath);
        ASSERT_FALSE(before.empty());
        pFile->m_records.SetRecord(0, 0, kStoredName, 5);

        for (const Step& step : c.steps) {
            kov::test::FailCall(step.call, PathOf(step.target), step.nErrno);
        }
        std::string strMessage;
        testing::internal::CaptureStderr();
        const int nResult = pFile->StoreRecords(strMessage);
        const std::string strStderr = testing::internal::GetCapturedStderr();
        kov::test::ClearFailures();

        ASSERT_TRUE(fs::is_regular_file(m_strPath)) << "the records file is gone";
        const std::vector<std::uint8_t> after = ReadBytes(m_strPath);
        ASSERT_EQ(after.size(), before.size());
        const bool bOld = after == before;
        const bool bNew = kov::test::NameAt(after, 0, 0) == kStoredName;
        EXPECT_TRUE(bOld || bNew) << "neither the old records nor the new";
        EXPECT_TRUE(c.after != After::Old || bOld);
        EXPECT_TRUE(c.after != After::New || bNew);
        EXPECT_EQ(Names(), std::vector<std::string>{GetParam().pszName}) << "a temporary file was left";
        EXPECT_EQ(pFile->m_records.GetRecName(0, 0), kStoredName) << "memory lost the record";

        if (c.bStored) {
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(strMessage, "");
            continue;
        }
        // The game's old sentence first, then the file and the system's reason
        // for the step that failed, which stderr also gets as one line.
        const Step& failed = c.steps.back();
        const std::string strReason = std::strerror(failed.nErrno);
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(strMessage, std::string(kWriteFailed) + "\n" + PathOf(failed.target) + "\n" + strReason +
                                  (failed.nErrno == ENOSPC
                                       ? "\nフォルダ " + m_folder.Path().string() + " のあるディスクがいっぱいです。"
                                       : ""));
        EXPECT_NE(strStderr.find("kovarine: " + PathOf(failed.target) + ": "), std::string::npos) << strStderr;
        EXPECT_NE(strStderr.find(": " + strReason + "\n"), std::string::npos) << strStderr;
    }
}

// Whatever a store left, the next start reads it as it reads any file; the
// copy that stored it, which kept the record as unstored, does not list it
// twice when the write had landed after all.
TEST_P(StoreFailure, FileLeftByAFailedWriteInPlaceIsReadAtTheNextStart)
{
    std::unique_ptr<kov::RecordFile> pFile = GetParam().make(m_strPath);
    kov::SaveLock lock(m_folder.Path().string());
    kov::RecordRows rows;
    rows.LoadRows(pFile->m_records, 1);
    const int nNewRank = kov::InsertRecord(rows, 7, kStoredName);
    kov::test::FailCall(Call::Open, m_strPath + ".tmp", ENOSPC);
    kov::test::FailCall(Call::Fsync, m_strPath, EIO);
    EXPECT_TRUE(kov::StoreNewRecord(*pFile, lock, 1, nNewRank, true, rows).bWriteFailed);
    kov::test::ClearFailures();

    const std::unique_ptr<kov::RecordFile> pNext = GetParam().make(m_strPath);
    EXPECT_EQ(pNext->m_records.GetRecName(1, 0), kStoredName);
    EXPECT_EQ(pNext->m_records.GetRecTime(1, 0), 7);

    std::string strMessage;
    ASSERT_EQ(pFile->ReloadRecords(strMessage), 0) << strMessage;
    EXPECT_EQ(pFile->m_records.GetRecName(1, 0), kStoredName);
    EXPECT_NE(pFile->m_records.GetRecName(1, 1), kStoredName) << "the unstored record was ranked in twice";
}

INSTANTIATE_TEST_SUITE_P(BothFiles, StoreFailure, testing::ValuesIn(kKinds));

// Exit codes of the child that mounts.
constexpr int kCannotMount = 77;
constexpr int kStored = 0;

// The save file bind-mounted from elsewhere, as some players share theirs:
// rename cannot replace a mount point, so the save goes into the file.
TEST(BindMountedSaveFile, IsWrittenInPlace)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kov_save.dat");
    const std::string strShared = folder.File("shared.dat");
    kov::test::WriteBytes(strPath, kov::test::SampleSaveBytes());
    kov::test::WriteBytes(strShared, kov::test::SampleSaveBytes());

    const pid_t nPid = fork();
    if (nPid == 0) {
        // A mount of the child's own, gone with it.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(strShared.c_str(), strPath.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            _exit(kCannotMount);
        }
        std::string strMessage;
        bool bSettingsChanged = true;
        const int nResult = kov::test::SaveAChange(strPath, strMessage, bSettingsChanged);
        _exit(nResult == 0 && !bSettingsChanged ? kStored : 1);
    }
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    if (WEXITSTATUS(nStatus) == kCannotMount) {
        GTEST_SKIP() << "no right to mount here; the injected EBUSY above stands in";
    }
    EXPECT_EQ(WEXITSTATUS(nStatus), kStored);
    EXPECT_EQ(kov::test::NameAt(ReadBytes(strShared), 0, 0), kov::test::kChangedName);
    EXPECT_EQ(ReadBytes(strPath), kov::test::SampleSaveBytes()) << "the file under the mount changed";
}

} // namespace
