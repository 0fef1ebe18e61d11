// Save files where players put them: in folders they may not write, shared
// with odd modes and owners, behind symbolic links. A save the old game
// would have made must still be made, and the file must keep what it was.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "records/save_file.h"
#include "save_test_support.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;
using kov::test::AsNobody;
using kov::test::NameAt;
using kov::test::ReadBytes;
using kov::test::WriteBytes;

using kov::test::kChangedName;

// A change saved: 0, else what went wrong.
int SaveAChange(const std::string& strPath)
{
    std::string strMessage;
    bool bSettingsChanged = true;
    const int nResult = kov::test::SaveAChange(strPath, strMessage, bSettingsChanged);
    return nResult < 0 ? 10 : nResult == 0 && strMessage.empty() && !bSettingsChanged ? 0 : 11;
}

struct stat StatOf(const std::string& strPath)
{
    struct stat status {};
    EXPECT_EQ(lstat(strPath.c_str(), &status), 0) << strPath;
    return status;
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveHostileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // nobody must be able to reach the folder.
        fs::permissions(m_root.Path(), fs::perms(0755));
        fs::create_directory(m_folder);
    }
    void TearDown() override { fs::permissions(m_folder, fs::perms(0755)); }

    // A valid file with a tail past the game's 1024 bytes.
    std::vector<std::uint8_t> WriteSample()
    {
        std::vector<std::uint8_t> bytes = kov::test::SampleSaveBytes();
        bytes.resize(1100, 0x5A);
        WriteBytes(m_strPath, bytes);
        return bytes;
    }
    void ExpectChangeSaved(const std::vector<std::uint8_t>& before)
    {
        const std::vector<std::uint8_t> after = ReadBytes(m_strPath);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(NameAt(after, 0, 0), kChangedName);
        EXPECT_EQ(after[974], before[974] ^ 1);
        EXPECT_TRUE(std::equal(after.begin() + 1024, after.end(), before.begin() + 1024)) << "the tail changed";
    }

    kov::test::TempFolder m_root;
    fs::path m_folder = m_root.Path() / "game";
    std::string m_strPath = (m_folder / "kov_save.dat").string();
};

TEST_F(SaveHostileFolderTest, WritableFileInAReadOnlyFolderIsSavedInPlace)
{
    const std::vector<std::uint8_t> before = WriteSample();
    const kov::test::Nobody nobody = kov::test::NobodyIds();
    if (kov::test::RunningAsRoot()) {
        ASSERT_EQ(chown(m_folder.c_str(), nobody.nUid, nobody.nGid), 0);
        ASSERT_EQ(chown(m_strPath.c_str(), nobody.nUid, nobody.nGid), 0);
    }
    ASSERT_EQ(chmod(m_strPath.c_str(), 0644), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    const ino_t nInode = StatOf(m_strPath).st_ino;

    const std::string strProbe = (m_folder / "probe").string();
    const int nProbe = AsNobody([&] {
        const int hFile = open(strProbe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return hFile < 0 && errno == EACCES ? 0 : 1;
    });
    ASSERT_EQ(nProbe, 0) << "the folder can still be written: the test proves nothing";

    EXPECT_EQ(AsNobody([&] { return SaveAChange(m_strPath); }), 0);
    ExpectChangeSaved(before);
    EXPECT_EQ(StatOf(m_strPath).st_ino, nInode);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"kov_save.dat"});
}

TEST_F(SaveHostileFolderTest, ReplacedFileKeepsItsMode)
{
    const mode_t nOldMask = umask(022);
    for (const mode_t nMode : {0600, 0640, 0604, 0660, 0666}) {
        SCOPED_TRACE(nMode);
        const std::vector<std::uint8_t> before = WriteSample();
        ASSERT_EQ(chmod(m_strPath.c_str(), nMode), 0);
        const ino_t nInode = StatOf(m_strPath).st_ino;

        EXPECT_EQ(SaveAChange(m_strPath), 0);

        ExpectChangeSaved(before);
        const struct stat after = StatOf(m_strPath);
        EXPECT_NE(after.st_ino, nInode) << "not replaced, so the mode proves nothing";
        EXPECT_EQ(after.st_mode & 07777, nMode);
        EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"kov_save.dat"});
    }
    umask(nOldMask);
}

TEST_F(SaveHostileFolderTest, ReplacedFileKeepsItsOwnerWhenRootSaves)
{
    if (!kov::test::RunningAsRoot()) {
        GTEST_SKIP() << "only root can give a file to someone else";
    }
    const std::vector<std::uint8_t> before = WriteSample();
    const kov::test::Nobody nobody = kov::test::NobodyIds();
    ASSERT_EQ(chown(m_strPath.c_str(), nobody.nUid, nobody.nGid), 0);
    const ino_t nInode = StatOf(m_strPath).st_ino;

    EXPECT_EQ(SaveAChange(m_strPath), 0);

    ExpectChangeSaved(before);
    const struct stat after = StatOf(m_strPath);
    EXPECT_NE(after.st_ino, nInode);
    EXPECT_EQ(after.st_uid, nobody.nUid);
    EXPECT_EQ(after.st_gid, nobody.nGid);
}

// Someone allowed to write a shared save file but not to own it must not
// take it over by replacing it: the save goes into the file itself.
TEST_F(SaveHostileFolderTest, WriterWhoCannotKeepTheOwnerSavesInPlace)
{
    if (!kov::test::RunningAsRoot()) {
        GTEST_SKIP() << "needs a file owned by another user";
    }
    const std::vector<std::uint8_t> before = WriteSample();
    ASSERT_EQ(chmod(m_strPath.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0777), 0);
    const ino_t nInode = StatOf(m_strPath).st_ino;

    EXPECT_EQ(AsNobody([&] { return SaveAChange(m_strPath); }), 0);

    ExpectChangeSaved(before);
    const struct stat after = StatOf(m_strPath);
    EXPECT_EQ(after.st_ino, nInode);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"kov_save.dat"});
}

// The game's folder holds a link to the save file kept elsewhere, through
// a second link. Made at start-up and saved later, the links stay links
// and the file behind them is the one that changes.
TEST_F(SaveHostileFolderTest, SaveFileBehindLinksStaysBehindThem)
{
    const fs::path store = m_root.Path() / "store";
    fs::create_directory(store);
    const fs::path target = store / "real.dat";
    fs::create_symlink("../store/real.dat", m_folder / "middle");
    fs::create_symlink(m_folder / "middle", m_strPath);

    kov::Random15 random;
    kov::SaveFile save(m_strPath, random);
    std::string strMessage;
    ASSERT_EQ(save.LoadSave(strMessage, true), 0) << strMessage;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    const std::vector<std::uint8_t> before = ReadBytes(target.string());
    ASSERT_EQ(before.size(), 1024u);

    EXPECT_EQ(SaveAChange(m_strPath), 0);

    EXPECT_TRUE(fs::is_symlink(m_strPath));
    EXPECT_EQ(fs::read_symlink(m_strPath), m_folder / "middle");
    EXPECT_EQ(fs::read_symlink(m_folder / "middle"), fs::path("../store/real.dat"));
    const std::vector<std::uint8_t> after = ReadBytes(target.string());
    ASSERT_EQ(after.size(), 1024u);
    EXPECT_EQ(NameAt(after, 0, 0), kChangedName);
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"kov_save.dat", "middle"}));
    EXPECT_EQ(NamesIn(store), std::vector<std::string>{"real.dat"});
}

// A pipe under the save file's name must not stop the game: nothing writes
// to it, so it reads as too short.
TEST_F(SaveHostileFolderTest, PipeUnderTheNameIsRefusedNotWaitedFor)
{
    ASSERT_EQ(mkfifo(m_strPath.c_str(), 0644), 0);
    kov::Random15 random;
    kov::SaveFile save(m_strPath, random);
    std::string strMessage;
    alarm(10); // a hang ends the test here
    EXPECT_EQ(save.LoadSave(strMessage, true), 1);
    EXPECT_EQ(strMessage, "\"" + m_strPath + "\" は、セーブファイルではありません！");
    EXPECT_EQ(save.WriteSave(strMessage), 1);
    alarm(0);
    EXPECT_EQ(strMessage, "ファイル書き込みに失敗しました！\n" + m_strPath + "\n通常のファイルではありません");
    EXPECT_TRUE(fs::is_fifo(m_strPath));
}

} // namespace
