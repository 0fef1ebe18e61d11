#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "child_process.h"
#include "records/save_lock.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

using kov::test::ChildProcess;
using namespace std::chrono_literals;

// Long enough for a child that could take the lock to have done so; only
// a broken lock would report within it.
constexpr auto kQuiet = 300ms;
constexpr auto kPatience = 10s;

class SaveLockTest : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> StartHolder(const std::string& strFolder, const std::string& strTag,
                                              bool bAsNobody = false)
    {
        std::vector<std::string> args{kov::test::HelperPath(), "hold", strFolder, m_strLog, strTag};
        if (bAsNobody) {
            args.insert(args.begin() + 1, "as-nobody");
        }
        auto child = std::make_unique<ChildProcess>(args);
        EXPECT_EQ(child->ReadLine(kPatience), "ready");
        return child;
    }
    // Copy A takes the lock, B waits for it until A lets go.
    void ExpectTheSecondWaitsForTheFirst(const std::string& strFolder, bool bAsNobody)
    {
        auto first = StartHolder(strFolder, "A", bAsNobody);
        ASSERT_EQ(first->ReadLine(kPatience), "locked");
        auto second = StartHolder(strFolder, "B", bAsNobody);
        EXPECT_EQ(second->ReadLine(kQuiet), std::nullopt) << "took a lock that was held";

        first->WriteLine("release");
        EXPECT_EQ(first->ReadLine(kPatience), "unlocked");
        EXPECT_EQ(second->ReadLine(kPatience), "locked");
        second->WriteLine("release");
        EXPECT_EQ(second->ReadLine(kPatience), "unlocked");
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"A locked", "A unlocking", "B locked", "B unlocking"}));
    }
    std::vector<std::string> LogLines() const
    {
        std::ifstream file(m_strLog);
        std::vector<std::string> lines;
        for (std::string strLine; std::getline(file, strLine);) {
            lines.push_back(strLine);
        }
        return lines;
    }

    kov::test::TempFolder m_folder;
    std::string m_strLog = m_folder.File("order.log");
};

TEST_F(SaveLockTest, SecondCopyWaitsUntilTheFirstLetsGo)
{
    ExpectTheSecondWaitsForTheFirst(m_folder.Path().string(), false);
}

TEST_F(SaveLockTest, CopyKilledWhileHoldingItReleasesIt)
{
    auto first = StartHolder(m_folder.Path().string(), "A");
    ASSERT_EQ(first->ReadLine(kPatience), "locked");
    auto second = StartHolder(m_folder.Path().string(), "B");
    EXPECT_EQ(second->ReadLine(kQuiet), std::nullopt);

    first->Kill(SIGKILL);
    const int nStatus = first->Wait();
    EXPECT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(second->ReadLine(kPatience), "locked");
}

TEST_F(SaveLockTest, ChildrenOfTheGameDoNotInheritIt)
{
    kov::test::TempFolder otherFolder;
    std::unique_ptr<ChildProcess> bystander;
    {
        kov::SaveLock lock(m_folder.Path().string());
        ASSERT_TRUE(lock.LockSave());
        // Started while the lock is held and still running after this copy
        // has closed it without unlocking: an inherited descriptor would
        // keep the lock taken.
        bystander = StartHolder(otherFolder.Path().string(), "bystander");
        ASSERT_EQ(bystander->ReadLine(kPatience), "locked");
    }
    auto next = StartHolder(m_folder.Path().string(), "next");
    EXPECT_EQ(next->ReadLine(kPatience), "locked");
}

TEST_F(SaveLockTest, FolderWithoutALockFileLocksNothing)
{
    const std::string strMissing = m_folder.File("missing");
    auto first = StartHolder(strMissing, "A");
    EXPECT_EQ(first->ReadLine(kPatience), "locked");
    auto second = StartHolder(strMissing, "B");
    EXPECT_EQ(second->ReadLine(kPatience), "locked");
}

// Copies that may only read the lock file (made by another user, in a
// folder they may not write) still exclude each other.
TEST_F(SaveLockTest, ReadOnlyLockFileStillMakesCopiesWait)
{
    namespace fs = std::filesystem;
    kov::test::TempFolder gameFolder;
    const std::string strLockFile = gameFolder.File("KOV_WIN_MUTEX");
    std::ofstream(strLockFile).put('\n');
    fs::permissions(strLockFile, fs::perms(0444));
    fs::permissions(gameFolder.Path(), fs::perms(0555));
    // nobody writes the log.
    fs::permissions(m_folder.Path(), fs::perms(0777));
    const int nProbe = kov::test::AsNobody([&] {
        const int hFile = open(strLockFile.c_str(), O_RDWR);
        return hFile < 0 && errno == EACCES ? 0 : 1;
    });
    ASSERT_EQ(nProbe, 0) << "the lock file can still be opened for writing: the test proves nothing";

    ExpectTheSecondWaitsForTheFirst(gameFolder.Path().string(), true);
    fs::permissions(gameFolder.Path(), fs::perms(0755));
}

TEST_F(SaveLockTest, LockFileIsNamedAfterTheOldMutex)
{
    kov::SaveLock lock(m_folder.Path().string());
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("KOV_WIN_MUTEX")));
}

} // namespace
