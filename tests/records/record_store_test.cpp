/*
 * Tests StoreNewRecord on a save file that another copy of the game may change, lock, delete or
 * block between the win and the store. ShowWin ranks the new time against the tables in memory and
 * leaves a placeholder name, which the test replaces as the player would. OtherStores then changes
 * the file behind this copy's back where a test needs it. StoreNewRecord has to rank the record
 * again from what the file holds by then; its result, the rows, the tables in memory and the bytes
 * on disk are checked against each other.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "child_process.h"
#include "records/record_store.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::test::ReadBytes;
using kov::test::WriteBytes;

constexpr int kLevel = 2;
// Twelve bytes, the full width of a name field.
const std::string kPlaceholder = "\x81\x7C\x81\x7C\x81\x7C\x81\x7C\x81\x7C\x81\x7C";

// Two copies of the game on one save file: "this" one wins a game while
// the "other" one may store records in between.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both copies load the same bytes, so they start from equal tables and differ only by what
        // a test stores.
        WriteBytes(m_strPath, kov::test::SampleSaveBytes());
        ASSERT_EQ(m_save.LoadSave(m_strMessage, true), 0);
        ASSERT_EQ(m_other.LoadSave(m_strMessage, true), 0);
    }

    // What the records window does when it opens after a win.
    int ShowWin(int nTime)
    {
        // Works from memory and not from the file, so the rank ignores whatever the other copy has
        // stored since.
        m_rows.LoadRows(m_save.m_records, kLevel);
        return kov::InsertRecord(m_rows, nTime, kPlaceholder);
    }

    // Writes the whole save directly, without taking the lock; the calls run one after another on
    // this thread, so nothing competes with it. The rows are built from the other copy's own
    // tables, which know nothing of this copy's win.
    void OtherStores(int nTime, const std::string& strName)
    {
        kov::RecordRows rows;
        rows.LoadRows(m_other.m_records, kLevel);
        kov::InsertRecord(rows, nTime, strName);
        for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
            m_other.m_records.SetRecord(kLevel, nRank, rows.m_strRowName[nRank], rows.m_nRowTime[nRank]);
        }
        ASSERT_EQ(m_other.WriteSave(m_strMessage), 0);
    }

    // The members below are built from the folder, the path and the generator, so those have to be
    // declared first.
    kov::test::TempFolder m_folder;
    std::string m_strPath = m_folder.File("kov_save.dat");
    kov::Random15 m_random;
    kov::SaveFile m_save{m_strPath, m_random};
    kov::SaveFile m_other{m_strPath, m_random};
    kov::SaveLock m_lock{m_folder.Path().string()};
    kov::RecordRows m_rows;
    std::string m_strMessage;
};

TEST_F(RecordStoreTest, NamedRecordIsStoredInItsPlace)
{
    // Slightly better than third place. The check on the rank below makes sure that it is not
    // better than second place as well.
    const int nTime = m_save.m_records.GetRecTime(kLevel, 2) - 10;
    const int nNewRank = ShowWin(nTime);
    ASSERT_EQ(nNewRank, 2);
    m_rows.m_strRowName[nNewRank] = "ABC         ";
    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, true, m_rows);
    EXPECT_EQ(result.nRank, 2);
    EXPECT_FALSE(result.bWriteFailed);
    EXPECT_EQ(result.strRankChange, "");

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 2), "ABC         ");
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, 2), nTime);
    // The rows are also output: after the store they show the table as it now stands.
    EXPECT_EQ(m_rows.m_strRowName[2], "ABC         ");
    EXPECT_EQ(m_rows.m_nRowTime[2], nTime);
    EXPECT_EQ(m_save.m_records.GetRecName(kLevel, 2), "ABC         ");
}

TEST_F(RecordStoreTest, BetterRecordFromAnotherCopyMovesTheNewOneDown)
{
    // The new time is first ranked 2. The other record, just behind first place, takes rank 1 and
    // pushes the old second to rank 2 and the new one to rank 3. The message counts from 1 and so
    // says 3 to 4.
    const int nTime = m_save.m_records.GetRecTime(kLevel, 2) - 10;
    const int nNewRank = ShowWin(nTime);
    m_rows.m_strRowName[nNewRank] = "MINE        ";
    OtherStores(m_save.m_records.GetRecTime(kLevel, 0) + 10, "THEIRS      ");

    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, true, m_rows);
    EXPECT_EQ(result.nRank, 3);
    EXPECT_EQ(result.strRankChange, "他の人が記録を出したため、順位が、\n3 位から 4 位に変わりました。");

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 1), "THEIRS      ");
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 3), "MINE        ");
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, 3), nTime);
}

TEST_F(RecordStoreTest, PushedOutOfTheTenNothingIsWritten)
{
    // Barely inside the table at rank 9. One faster record from the other copy moves the old ninth
    // place into the last row, and the new time no longer fits.
    const int nTime = m_save.m_records.GetRecTime(kLevel, 9) - 10;
    const int nNewRank = ShowWin(nTime);
    ASSERT_EQ(nNewRank, 9);
    m_rows.m_strRowName[nNewRank] = "LATE        ";
    OtherStores(1000, "FAST        ");
    const std::vector<std::uint8_t> before = ReadBytes(m_strPath);

    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, true, m_rows);
    // 10 is one past the last rank and means that the record is not in the table.
    EXPECT_EQ(result.nRank, 10);
    EXPECT_EQ(result.strRankChange, "他の人が記録を出したため、順位が、\n10 位より下になってしまいました。");
    EXPECT_EQ(ReadBytes(m_strPath), before);
    // Even with nothing written, the rows are refreshed from the file, so the player sees the
    // record that pushed theirs out.
    EXPECT_EQ(m_rows.m_strRowName[0], "FAST        ");
}

TEST_F(RecordStoreTest, CancelStoresNothingAndShowsTheFile)
{
    const int nNewRank = ShowWin(100);
    OtherStores(500, "OTHER       ");
    const std::vector<std::uint8_t> before = ReadBytes(m_strPath);

    // The false stands for a cancelled name entry. A time of 100 would beat the other copy's 500,
    // yet it must neither be stored nor stay in the rows, and no change of rank is reported.
    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, false, m_rows);
    EXPECT_EQ(result.nRank, 10);
    EXPECT_EQ(result.strRankChange, "");
    EXPECT_FALSE(result.bWriteFailed);
    EXPECT_EQ(ReadBytes(m_strPath), before);
    EXPECT_EQ(m_rows.m_strRowName[0], "OTHER       ");
    EXPECT_EQ(m_rows.m_nRowTime[0], 500);
}

// Deleted while the game ran: made again under the lock from the tables in
// memory, with the new record in them.
TEST_F(RecordStoreTest, DeletedFileIsMadeAgainWithTheRecord)
{
    const int nNewRank = ShowWin(100);
    m_rows.m_strRowName[nNewRank] = "KEPT        ";
    // Kept before the file is removed, to compare the parts that the new record must not change.
    const std::vector<std::uint8_t> before = ReadBytes(m_strPath);
    std::filesystem::remove(m_strPath);

    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, true, m_rows);
    EXPECT_FALSE(result.bWriteFailed) << result.strWriteMessage;
    EXPECT_EQ(result.nRank, 0);

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 0), "KEPT        ");
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, 0), 100);
    // Every other table and the settings as the file had them.
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel + 1, 0), kov::test::NameAt(before, kLevel + 1, 0));
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel - 1, 5), kov::test::TimeAt(before, kLevel - 1, 5));
    EXPECT_TRUE(std::equal(bytes.begin() + kov::kSettingsOffset, bytes.end(), before.begin() + kov::kSettingsOffset));
    // A fresh object reads the file back, which shows that the next start would accept it.
    kov::SaveFile check(m_strPath, m_random);
    EXPECT_EQ(check.LoadSave(m_strMessage, true), 0) << m_strMessage;
}

// A folder where the file was: memory keeps the record, the player is told
// which path is in the way, and the next start says so too.
TEST_F(RecordStoreTest, FolderInTheFilesPlaceKeepsTheRecordAndNamesThePath)
{
    const int nNewRank = ShowWin(100);
    m_rows.m_strRowName[nNewRank] = "KEPT        ";
    std::filesystem::remove(m_strPath);
    // Reading and writing a directory as a file both fail with EISDIR, even for root, so the
    // outcome does not depend on the user's rights.
    std::filesystem::create_directory(m_strPath);

    const kov::StoreResult result = kov::StoreNewRecord(m_save, m_lock, kLevel, nNewRank, true, m_rows);
    EXPECT_TRUE(result.bWriteFailed);
    EXPECT_EQ(result.strWriteMessage, "ファイル書き込みに失敗しました！\n" + m_strPath + "\n" + std::strerror(EISDIR));
    // The failed write does not undo the ranking: the rows and the tables in memory keep the
    // record.
    EXPECT_EQ(result.nRank, 0);
    EXPECT_EQ(m_rows.m_strRowName[0], "KEPT        ");
    EXPECT_EQ(m_save.m_records.GetRecName(kLevel, 0), "KEPT        ");
    EXPECT_TRUE(std::filesystem::is_directory(m_strPath));

    // Stands for the next start of the game, which shares nothing in memory with this one.
    kov::Random15 random;
    kov::SaveFile next(m_strPath, random);
    EXPECT_EQ(next.LoadSave(m_strMessage, true), 1);
    EXPECT_EQ(m_strMessage, "ファイル読み込みに失敗しました！\n" + m_strPath + "\n" + std::strerror(EISDIR));
}

// Counts what the lock tells the player's screen while it waits.
struct CountingNotice : kov::LockWaitNotice {
    void WaitBegins() override { ++nBegun; }
    void StillWaiting() override { ++nPolls; }
    void WaitEnds() override { ++nEnded; }
    int nBegun = 0;
    int nPolls = 0;
    int nEnded = 0;
};

// Another copy keeps the lock past the patience: nothing is written without
// it, the record stays in memory and the player learns why.
TEST_F(RecordStoreTest, LockKeptByAnotherCopyWritesNothingAndKeepsTheRecord)
{
    using namespace std::chrono_literals;
    // Has a patience of its own, 300 ms, to keep the test short; the fixture's m_lock is not used
    // here.
    kov::SaveLock lock(m_folder.Path().string(), 300ms);
    CountingNotice notice;
    // Handed over as a pointer, so the notice has to stay alive for as long as the lock may wait.
    lock.SetWaitNotice(&notice);
    const int nNewRank = ShowWin(100);
    m_rows.m_strRowName[nNewRank] = "WAITING     ";
    const std::vector<std::uint8_t> before = ReadBytes(m_strPath);

    kov::test::ChildProcess holder(
        {kov::test::HelperPath(), "hold", m_folder.Path().string(), m_folder.File("order.log"), "other"});
    ASSERT_EQ(holder.ReadLine(10s), "ready");
    // Storing before the child reports the lock as held could succeed and miss the case under
    // test.
    ASSERT_EQ(holder.ReadLine(10s), "locked");

    const auto start = std::chrono::steady_clock::now();
    const kov::StoreResult result = kov::StoreNewRecord(m_save, lock, kLevel, nNewRank, true, m_rows);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "gave up before its patience";
    EXPECT_TRUE(result.bWriteFailed);
    EXPECT_EQ(result.strWriteMessage, "ファイル書き込みに失敗しました！\n" + m_strPath +
                                          "\n他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。");
    EXPECT_EQ(ReadBytes(m_strPath), before);
    EXPECT_EQ(m_save.m_records.GetRecName(kLevel, 0), "WAITING     ");
    // One begin and one end even though the wait runs out, so a screen that shows the waiting is
    // also told to stop.
    EXPECT_EQ(notice.nBegun, 1);
    EXPECT_GT(notice.nPolls, 1);
    EXPECT_EQ(notice.nEnded, 1);

    holder.WriteLine("release");
    // Waits for the child to confirm, or the next store could run into the lock again.
    EXPECT_EQ(holder.ReadLine(10s), "unlocked");

    // The next win, once the other copy has let go, stores both; the record
    // kept also survives the read that comes first.
    const int nNextRank = ShowWin(200);
    ASSERT_EQ(nNextRank, 1);
    m_rows.m_strRowName[nNextRank] = "NEXT        ";
    // The file lacks the kept record, so simply replacing memory with the file's tables would lose
    // it. Both have to come out: 100 first, 200 second and the old first place third.
    const kov::StoreResult next = kov::StoreNewRecord(m_save, lock, kLevel, nNextRank, true, m_rows);
    EXPECT_FALSE(next.bWriteFailed) << next.strWriteMessage;
    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 0), "WAITING     ");
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, 0), 100);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 1), "NEXT        ");
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 2), kov::test::NameAt(before, kLevel, 0));
}

} // namespace
