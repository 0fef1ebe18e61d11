/*
 * Exercises the save file on a real disk: creating it, loading it, refusing bad ones and writing
 * it back. LoadSave and WriteSave return 0 or 1 and put the reason in a message. The flag given to
 * LoadSave separates start-up, which takes the settings and creates a missing file, from a later
 * re-read, which takes only the records. The failure tests look at the message, the tables in
 * memory and the bytes on disk, since a failed step must leave the last two alone. Full disks are
 * imitated in a forked child with a limit on file size.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/save_file.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::kLevelCount;
using kov::kRankCount;
using kov::test::ReadBytes;
using kov::test::WriteBytes;
namespace fs = std::filesystem;

constexpr const char* kWriteFailed = "ファイル書き込みに失敗しました！";

// The game's old sentence stays the first line; the file and the reason follow.
bool StartsWithLine(const std::string& strMessage, const std::string& strLine)
{
    return strMessage.starts_with(strLine + "\n");
}

// Members are built in the order they are declared, so the folder comes before the path, and the
// path and m_random before m_save, which is made from them. The message starts as "stale" to show
// that a successful call clears it.
class SaveFileTest : public ::testing::Test {
protected:
    std::string NotSaveFileMessage() const { return "\"" + m_strPath + "\" は、セーブファイルではありません！"; }
    bool TablesEqual(const kov::RecordTables& a, const kov::RecordTables& b) const
    {
        // Compares raw bytes, which shows equal contents only while RecordTables holds its rows in
        // place and not behind pointers.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    // Nothing but the save file and the lock may remain in the folder.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        // Lists the top level of the folder only, which is where a temporary file beside the save
        // would show up.
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            const std::string strName = entry.path().filename().string();
            if (strName != "kov_save.dat" && strName != "KOV_WIN_MUTEX") {
                names.push_back(strName);
            }
        }
        return names;
    }

    kov::test::TempFolder m_folder;
    std::string m_strPath = m_folder.File("kov_save.dat");
    kov::Random15 m_random;
    kov::SaveFile m_save{m_strPath, m_random};
    std::string m_strMessage = "stale";
};

TEST_F(SaveFileTest, FirstStartCreatesTheDefaultFile)
{
    // The default times are partly random, so the seed is fixed before the load that creates them.
    m_random.Seed(42);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    EXPECT_EQ(m_strMessage, "");
    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), "KOV_WIN095@ZEP");
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        EXPECT_EQ(kov::test::TimeAt(bytes, nLevel, 0), kov::kParTime[nLevel]);
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            EXPECT_EQ(kov::test::NameAt(bytes, nLevel, nRank), kov::DefaultName(nRank));
            const std::int32_t nTime = kov::test::TimeAt(bytes, nLevel, nRank);
            EXPECT_EQ(nTime % 10, 0);
            EXPECT_EQ(nTime, m_save.m_records.GetRecTime(nLevel, nRank));
            // The best time of each level is its par time; each later one must be strictly larger,
            // so no two ranks tie.
            if (nRank > 0) {
                EXPECT_GT(nTime, kov::test::TimeAt(bytes, nLevel, nRank - 1));
            }
        }
    }
    for (int i = 0; i < kov::kSettingsBytes; ++i) {
        // In a new file settings bytes 1 and 2 are on and the rest are 0.
        EXPECT_EQ(bytes[kov::kSettingsOffset + i], (i == 1 || i == 2) ? 1 : 0) << "settings byte " << i;
        EXPECT_EQ(m_save.m_Settings[i], bytes[kov::kSettingsOffset + i]);
    }
    EXPECT_FALSE(m_save.SettingsChanged());
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SaveFileTest, StartUpTakesRecordsAndSettingsFromTheFile)
{
    const std::vector<std::uint8_t> bytes = kov::test::SampleSaveBytes();
    WriteBytes(m_strPath, bytes);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    EXPECT_EQ(m_strMessage, "");
    for (int i = 0; i < kov::kSettingsBytes; ++i) {
        EXPECT_EQ(m_save.m_Settings[i], bytes[kov::kSettingsOffset + i]);
    }
    EXPECT_EQ(m_save.m_records.GetRecTime(3, 4), kov::test::TimeAt(bytes, 3, 4));
    EXPECT_EQ(m_save.m_records.GetRecName(5, 9), kov::test::NameAt(bytes, 5, 9));
    EXPECT_FALSE(m_save.SettingsChanged());
    // Loading a good file does not write to it.
    EXPECT_EQ(ReadBytes(m_strPath), bytes);
}

TEST_F(SaveFileTest, RejectsShortFilesAndWrongMagicAndLeavesThemAlone)
{
    std::vector<std::uint8_t> valid = kov::test::SampleSaveBytes();
    // One byte too few, 1023 instead of 1024.
    std::vector<std::uint8_t> shortFile(valid.begin(), valid.end() - 1);
    std::vector<std::uint8_t> wrongFirst = valid;
    wrongFirst[0] = 'X';
    std::vector<std::uint8_t> wrongLast = valid;
    // Index 13 is the last of the 14 magic bytes, so together with index 0 both ends of the
    // comparison are covered.
    wrongLast[13] = 'Q';
    // The last case is an empty file. It exists, so even at start-up it is refused and not
    // replaced by a default one.
    const std::vector<std::vector<std::uint8_t>> cases{shortFile, wrongFirst, wrongLast, {}};

    // The second copy has good tables in memory; a bad re-read must not
    // disturb them.
    WriteBytes(m_strPath, valid);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    const kov::RecordTables before = m_save.m_records;
    const kov::SettingsBlock settingsBefore = m_save.m_Settings;

    for (const auto& bad : cases) {
        WriteBytes(m_strPath, bad);
        for (const bool bInitial : {true, false}) {
            // A fresh copy with nothing loaded and the one with good tables both have to refuse,
            // at start-up and on a re-read alike.
            kov::Random15 random;
            kov::SaveFile fresh(m_strPath, random);
            EXPECT_EQ(fresh.LoadSave(m_strMessage, bInitial), 1) << bad.size();
            EXPECT_EQ(m_strMessage, NotSaveFileMessage());

            EXPECT_EQ(m_save.LoadSave(m_strMessage, bInitial), 1);
            EXPECT_EQ(m_strMessage, NotSaveFileMessage());
            EXPECT_TRUE(TablesEqual(m_save.m_records, before));
            EXPECT_EQ(m_save.m_Settings, settingsBefore);
            EXPECT_EQ(ReadBytes(m_strPath), bad);
        }
    }
}

TEST_F(SaveFileTest, UnreadableFileGivesTheReadMessage)
{
    // A link pointing at itself cannot be opened, even by root.
    fs::create_symlink(m_strPath, m_strPath);
    for (const bool bInitial : {true, false}) {
        EXPECT_EQ(m_save.LoadSave(m_strMessage, bInitial), 1);
        EXPECT_EQ(m_strMessage, "ファイル読み込みに失敗しました！\n" + m_strPath + "\n" + std::strerror(ELOOP));
    }
}

TEST_F(SaveFileTest, MissingFileAfterStartUpChangesNothing)
{
    WriteBytes(m_strPath, kov::test::SampleSaveBytes());
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    const kov::RecordTables before = m_save.m_records;
    fs::remove(m_strPath);
    m_strMessage = "stale";
    // With false a missing file is no error: the call succeeds, the tables in memory stay, and no
    // new file is made.
    EXPECT_EQ(m_save.LoadSave(m_strMessage, false), 0);
    EXPECT_EQ(m_strMessage, "");
    EXPECT_TRUE(TablesEqual(m_save.m_records, before));
    EXPECT_FALSE(fs::exists(m_strPath));
}

TEST_F(SaveFileTest, FolderThatCannotHoldTheFileFailsCreation)
{
    kov::Random15 random;
    kov::SaveFile nowhere(m_folder.File("missing/kov_save.dat"), random);
    EXPECT_EQ(nowhere.LoadSave(m_strMessage, true), 1);
    // The message names the .tmp file, because creation first writes beside the final name and
    // fails there already.
    EXPECT_EQ(m_strMessage, "ファイル作成に失敗しました！\n" + m_folder.File("missing/kov_save.dat.tmp") + "\n" +
                                std::strerror(ENOENT));
}

TEST_F(SaveFileTest, LongerFileIsAcceptedAndItsTailSurvivesASave)
{
    std::vector<std::uint8_t> bytes = kov::test::SampleSaveBytes();
    for (int i = 0; i < 76; ++i) {
        // The values run from 0xC0 to 0xFF and wrap on to 0x0B, all 76 different, so a shifted or
        // repeated tail would be noticed.
        bytes.push_back(static_cast<std::uint8_t>(0xC0 + i));
    }
    WriteBytes(m_strPath, bytes);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    m_save.m_records.SetRecord(2, 0, "WINNER      ", 1000);
    m_save.m_Settings[kov::settings::nLastLevel] = 5;
    ASSERT_EQ(m_save.WriteSave(m_strMessage), 0);
    EXPECT_EQ(m_strMessage, "");

    const std::vector<std::uint8_t> after = ReadBytes(m_strPath);
    ASSERT_EQ(after.size(), 1100u);
    // A save replaces the first 1024 bytes and has to carry the rest over from the file on disk.
    EXPECT_TRUE(std::equal(after.begin() + 1024, after.end(), bytes.begin() + 1024));
    EXPECT_EQ(kov::test::NameAt(after, 2, 0), "WINNER      ");
    EXPECT_EQ(kov::test::TimeAt(after, 2, 0), 1000);
    EXPECT_EQ(after[kov::kSettingsOffset + kov::settings::nLastLevel], 5);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SaveFileTest, OutOfRangeTimesReadAsTheLargestAndStayInOrder)
{
    std::vector<std::uint8_t> bytes = kov::test::SampleSaveBytes();
    // Negative times count as out of range just as those too large do. 6000000 is 10 ms above the
    // largest, 5999990, which is shown as 99:59:99.
    kov::test::PutTime(bytes, 0, 0, -5);
    kov::test::PutTime(bytes, 1, 9, 6000000);
    kov::test::PutTime(bytes, 2, 5, INT32_MIN);
    WriteBytes(m_strPath, bytes);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    // The corrected time of rank 0 is now the slowest, so its row sinks to rank 9 and the old rank
    // 1 moves up to 0.
    EXPECT_EQ(m_save.m_records.GetRecTime(0, 9), kov::kMaxRecTime);
    EXPECT_EQ(m_save.m_records.GetRecName(0, 9), kov::DefaultName(0)) << "the name moves with its time";
    EXPECT_EQ(m_save.m_records.GetRecTime(0, 0), kov::test::TimeAt(bytes, 0, 1));
    EXPECT_EQ(m_save.m_records.GetRecTime(1, 9), kov::kMaxRecTime);
    EXPECT_EQ(kov::FormatRecTime(m_save.m_records.GetRecTime(1, 9)), "99:59:99 ");
    EXPECT_EQ(m_save.m_records.GetRecTime(2, 9), kov::kMaxRecTime);
    EXPECT_TRUE(m_save.m_records.IsValid());
    EXPECT_EQ(ReadBytes(m_strPath), bytes) << "reading corrects memory, not the file";
}

TEST_F(SaveFileTest, SettingsChangedFollowsTheLastLoadOrWrite)
{
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    EXPECT_FALSE(m_save.SettingsChanged());
    // Each byte is changed and put back, and the answer has to follow both ways. That works only
    // by comparing contents with the snapshot; a flag set on change would stay set. Byte 49 is
    // checked so that the end of the block is not missed.
    for (const int nByte : {0, 3, 5, 49}) {
        const std::uint8_t nOld = m_save.m_Settings[nByte];
        m_save.m_Settings[nByte] = static_cast<std::uint8_t>(nOld + 1);
        EXPECT_TRUE(m_save.SettingsChanged()) << nByte;
        m_save.m_Settings[nByte] = nOld;
        EXPECT_FALSE(m_save.SettingsChanged()) << nByte;
    }

    // Another copy writes different settings; a re-read neither takes them
    // nor moves the snapshot, so the change made here is still pending.
    m_save.m_Settings[kov::settings::bMusic] = 0;
    std::vector<std::uint8_t> other = kov::test::SampleSaveBytes();
    WriteBytes(m_strPath, other);
    ASSERT_EQ(m_save.LoadSave(m_strMessage, false), 0);
    EXPECT_EQ(m_save.m_Settings[kov::settings::bMusic], 0);
    EXPECT_EQ(m_save.m_Settings[kov::settings::nLastLevel], 0);
    EXPECT_TRUE(m_save.SettingsChanged());

    // A successful write moves the snapshot, and the settings in memory win over those the other
    // copy stored.
    ASSERT_EQ(m_save.WriteSave(m_strMessage), 0);
    EXPECT_FALSE(m_save.SettingsChanged());
    EXPECT_EQ(ReadBytes(m_strPath)[kov::kSettingsOffset + kov::settings::bMusic], 0);
}

TEST_F(SaveFileTest, WriteThatCannotStartReportsAndKeepsWhatIsThere)
{
    ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
    const std::vector<std::uint8_t> original = ReadBytes(m_strPath);
    const struct {
        const char* pszWhat;
        std::string strPath;
        void (*prepare)(const std::string& strPath);
    } cases[] = {
        {"file replaced by a folder", m_strPath,
         [](const std::string& strPath) {
             // The save has to go first, since no folder can be created under a name that a file
             // holds.
             fs::remove(strPath);
             fs::create_directory(strPath);
         }},
        {"folder removed", m_folder.File("gone/kov_save.dat"), [](const std::string&) {}},
        {"folder is a file", m_folder.File("plain/kov_save.dat"),
         [](const std::string& strPath) { WriteBytes(fs::path(strPath).parent_path().string(), std::string("x")); }},
    };
    for (const auto& c : cases) {
        kov::Random15 random;
        kov::SaveFile save(c.strPath, random);
        save.m_records = m_save.m_records;
        // Makes a pending change, so the check after the failed write can show that the snapshot
        // did not move.
        save.m_Settings[0] = 1;
        // Runs after the SaveFile is built, so the trouble is met by WriteSave and not by the
        // constructor.
        c.prepare(c.strPath);
        EXPECT_EQ(save.WriteSave(m_strMessage), 1) << c.pszWhat;
        EXPECT_TRUE(StartsWithLine(m_strMessage, kWriteFailed)) << c.pszWhat << ": " << m_strMessage;
        EXPECT_NE(m_strMessage.find(c.strPath), std::string::npos) << c.pszWhat << ": " << m_strMessage;
        EXPECT_TRUE(save.SettingsChanged()) << c.pszWhat;
    }
    // The first case put this folder there, and the failed save must not have replaced it.
    EXPECT_TRUE(fs::is_directory(m_strPath));
}

// Runs fn in a forked child whose files may not grow past nLimit bytes, as
// on a full disk; the child's exit code is fn's result.
int WithFileSizeLimit(rlim_t nLimit, int (*fn)(const std::string&), const std::string& strPath)
{
    const pid_t nPid = fork();
    if (nPid == 0) {
        // Past the limit the system sends SIGXFSZ, which would kill the child. Ignored, the write
        // fails with an error that the save code can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{nLimit, nLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, so the
        // test program does not finish twice.
        _exit(fn(strPath));
    }
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    // A child ended by a signal gives -1, which cannot pass for the 0 the tests expect.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

int SaveAChange(const std::string& strPath)
{
    std::string strMessage;
    bool bSettingsChanged = false;
    const int nResult = kov::test::SaveAChange(strPath, strMessage, bSettingsChanged);
    if (nResult < 0) {
        return 10;
    }
    // 0 means that the save failed as it should: the right first line and the settings still
    // pending. 10 says the helper returned a negative result, 11 that the save went some other
    // way.
    return nResult == 1 && StartsWithLine(strMessage, kWriteFailed) && bSettingsChanged ? 0 : 11;
}

int CreateNew(const std::string& strPath)
{
    kov::Random15 random;
    kov::SaveFile save(strPath, random);
    std::string strMessage;
    // The first line is the one for writing, not for creation: the temporary file can be opened
    // here, but not filled.
    return save.LoadSave(strMessage, true) == 1 && StartsWithLine(strMessage, kWriteFailed) ? 0 : 12;
}

TEST_F(SaveFileTest, SaveCutShortLeavesTheOldFileWhole)
{
    const struct {
        std::size_t nTail;
        rlim_t nLimit;
    } cases[] = {{0, 1000}, {76, 1050}, {0, 0}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = kov::test::SampleSaveBytes();
        bytes.resize(bytes.size() + c.nTail, 0x5A);
        WriteBytes(m_strPath, bytes);
        EXPECT_EQ(WithFileSizeLimit(c.nLimit, SaveAChange, m_strPath), 0) << c.nLimit;
        EXPECT_EQ(ReadBytes(m_strPath), bytes) << c.nLimit;
        // The partly written temporary file has to be removed as well.
        EXPECT_TRUE(Leftovers().empty()) << c.nLimit;
    }
}

TEST_F(SaveFileTest, CreationCutShortLeavesNoFile)
{
    // The limit is 24 bytes below the size of a new file, so creation starts and cannot finish.
    EXPECT_EQ(WithFileSizeLimit(1000, CreateNew, m_strPath), 0);
    EXPECT_FALSE(fs::exists(m_strPath));
    EXPECT_TRUE(Leftovers().empty());
}

} // namespace
