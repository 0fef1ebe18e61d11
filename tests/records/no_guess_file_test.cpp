/*
 * Checks the file of no-guess records: how it is created, read back, refused, repaired and
 * rewritten. Each test has a temporary folder of its own, and further NoGuessFile objects on the
 * same path play other copies of the game. ReloadRecords and StoreRecords move the tables between
 * memory and disk, giving 0 on success and 1 with a message on failure. The later tests follow a
 * win instead: rows are loaded from the tables, the record is inserted, and StoreNewRecord writes
 * it while holding a SaveLock on the folder.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <sys/stat.h>

#include "child_process.h"
#include "records/no_guess_file.h"
#include "records/record_rows.h"
#include "records/record_store.h"
#include "records/save_lock.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::kLevelCount;
using kov::kRankCount;
using kov::test::ReadBytes;
using kov::test::WriteBytes;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 1734250000;
// 14 bytes of magic, then for 6 levels of 10 ranks a 12-byte name and a 4-byte time: 14 + 60 x 16
// = 974.
constexpr std::size_t kFileBytes = 974;
constexpr const char* kMagic = "KOV_NOGUESS@01";

class NoGuessFileTest : public ::testing::Test {
protected:
    std::string NotOursMessage() const { return "\"" + m_strPath + "\" は、セーブファイルではありません！"; }
    // Compares the raw bytes, so it also covers what follows the end of a short name, which
    // GetRecName would not show.
    static bool TablesEqual(const kov::RecordTables& a, const kov::RecordTables& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    // A file of ours as another copy would have left it.
    std::vector<std::uint8_t> WrittenFile()
    {
        // The other copy gets a seed of its own, so tables that match after a read come from the
        // file and not from two copies drawing the same defaults.
        kov::NoGuessFile other(m_strPath, kSeed + 1);
        // The path does not exist in a fresh folder, so this read creates the file and the store
        // below then writes over it.
        EXPECT_EQ(other.ReloadRecords(m_strMessage), 0);
        other.m_records.SetRecord(2, 0, "OTHER       ", 4321);
        EXPECT_EQ(other.StoreRecords(m_strMessage), 0);
        return ReadBytes(m_strPath);
    }

    // The path is made from the folder and the file object from the path, so these three have to
    // stay in this order.
    kov::test::TempFolder m_folder;
    std::string m_strPath = m_folder.File("kov_noguess.dat");
    kov::NoGuessFile m_file{m_strPath, kSeed};
    // Starts out non-empty so that the first test can see a successful read clear it.
    std::string m_strMessage = "stale";
};

TEST_F(NoGuessFileTest, MissingFileIsMadeWithDefaultTablesLikeANewSaveFiles)
{
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0) << m_strMessage;
    EXPECT_EQ(m_strMessage, "");
    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    ASSERT_EQ(bytes.size(), kFileBytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), kMagic);
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        // The best default time is exactly the par time; the ranks after it have to be strictly
        // slower.
        EXPECT_EQ(kov::test::TimeAt(bytes, nLevel, 0), kov::kParTime[static_cast<std::size_t>(nLevel)]) << nLevel;
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            EXPECT_EQ(m_file.m_records.GetRecName(nLevel, nRank), kov::DefaultName(nRank));
            // Memory and disk must agree straight after creation, or the next start would show
            // other times than this one.
            EXPECT_EQ(m_file.m_records.GetRecTime(nLevel, nRank), kov::test::TimeAt(bytes, nLevel, nRank));
            if (nRank > 0) {
                EXPECT_GT(kov::test::TimeAt(bytes, nLevel, nRank), kov::test::TimeAt(bytes, nLevel, nRank - 1));
            }
        }
    }
    // Only the file itself: no save file, no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(NoGuessFileTest, RecordsSurviveAStoreAndAReadByAnotherCopy)
{
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0);
    // A double-byte name with the records window's "&", the fastest and
    // the slowest time a record can hold.
    const std::string strName = "\x83\x65\x83\x58&B      ";
    m_file.m_records.SetRecord(0, 0, strName, 0);
    // The name is shorter than its field, so the comparison at the end also covers the filler.
    // Time 0 in first place and the maximum in last keep both tables in order, so the read has no
    // reason to move a row.
    m_file.m_records.SetRecord(5, 9, "LAST", kov::kMaxRecTime);
    ASSERT_EQ(m_file.StoreRecords(m_strMessage), 0) << m_strMessage;

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    ASSERT_EQ(bytes.size(), kFileBytes);
    // The name of level 0, rank 0 follows the magic directly, at bytes 14 to 25.
    EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 26), strName);
    EXPECT_EQ(kov::test::TimeAt(bytes, 5, 9), kov::kMaxRecTime);

    kov::NoGuessFile other(m_strPath, kSeed + 7);
    ASSERT_EQ(other.ReloadRecords(m_strMessage), 0);
    EXPECT_TRUE(TablesEqual(other.m_records, m_file.m_records));
}

TEST_F(NoGuessFileTest, ShortForeignAndPipeFilesAreRefusedAndLeftAlone)
{
    const std::vector<std::uint8_t> valid = WrittenFile();
    std::vector<std::uint8_t> wrongMagic = valid;
    // Changes the '@', a single byte in the middle of the magic; length and records stay valid.
    wrongMagic[11] = 'X';
    std::vector<std::uint8_t> saveFile = kov::test::SampleSaveBytes();
    const struct {
        const char* pszWhat;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte short", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1)},
        {"another magic", wrongMagic},
        {"the save file's bytes", saveFile},
    };
    // Reads the valid file first, so that memory holds real records which a refused read could
    // damage.
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0);
    const kov::RecordTables before = m_file.m_records;
    for (const auto& c : cases) {
        WriteBytes(m_strPath, c.bytes);
        EXPECT_EQ(m_file.ReloadRecords(m_strMessage), 1) << c.pszWhat;
        EXPECT_EQ(m_strMessage, NotOursMessage()) << c.pszWhat;
        EXPECT_TRUE(TablesEqual(m_file.m_records, before)) << c.pszWhat;
        // Refusing must not repair or recreate the file: its bytes stay as they were found.
        EXPECT_EQ(ReadBytes(m_strPath), c.bytes) << c.pszWhat;
    }

    // A pipe with no writer must not stop the game: it reads as empty, and
    // no record is written into it.
    fs::remove(m_strPath);
    ASSERT_EQ(mkfifo(m_strPath.c_str(), 0600), 0);
    EXPECT_EQ(m_file.ReloadRecords(m_strMessage), 1);
    EXPECT_EQ(m_strMessage, NotOursMessage());
    EXPECT_EQ(m_file.StoreRecords(m_strMessage), 1);
    EXPECT_EQ(m_strMessage, "ファイル書き込みに失敗しました！\n" + m_strPath + "\n通常のファイルではありません");
    EXPECT_TRUE(fs::is_fifo(m_strPath));
}

TEST_F(NoGuessFileTest, UnreadableFileGivesTheReadMessageAndKeepsMemory)
{
    // Taken before any read, so these are the tables the constructor made. They have to be valid
    // by themselves, because after a failed first read the game has nothing else to work with.
    const kov::RecordTables before = m_file.m_records;
    // A link pointing at itself cannot be opened, even by root.
    fs::create_symlink(m_strPath, m_strPath);
    EXPECT_EQ(m_file.ReloadRecords(m_strMessage), 1);
    EXPECT_EQ(m_strMessage, "ファイル読み込みに失敗しました！\n" + m_strPath + "\n" + std::strerror(ELOOP));
    EXPECT_TRUE(TablesEqual(m_file.m_records, before));
    EXPECT_TRUE(before.IsValid());
}

TEST_F(NoGuessFileTest, OutOfRangeAndDisorderedTimesComeBackValid)
{
    std::vector<std::uint8_t> bytes = WrittenFile();
    // Patches a time in the file's byte order, lowest byte first: 6000000 is 0x5B8D80 and is
    // stored as 80 8D 5B 00.
    const auto putTime = [&bytes](int nLevel, int nRank, std::uint32_t dwTime) {
        for (int i = 0; i < 4; ++i) {
            bytes[kov::test::TimeOffset(nLevel, nRank) + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(dwTime >> (8 * i));
        }
    };
    putTime(1, 0, static_cast<std::uint32_t>(-5));
    putTime(1, 4, 6000000);
    // Within range but out of order: 1 in third place is faster than the two times above it.
    putTime(3, 2, 1);
    WriteBytes(m_strPath, bytes);

    // Bad times do not make the file foreign. The read succeeds and repairs the tables in memory.
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0);
    EXPECT_TRUE(m_file.m_records.IsValid());
    for (int nRank = 0; nRank < kRankCount; ++nRank) {
        EXPECT_GE(m_file.m_records.GetRecTime(1, nRank), 0);
        EXPECT_LE(m_file.m_records.GetRecTime(1, nRank), kov::kMaxRecTime);
    }
}

TEST_F(NoGuessFileTest, StoringOverARefusedFileMakesItOursAndKeepsALongersTail)
{
    // 974 + 26 = 1000 bytes without the magic, so the read below refuses the file and memory keeps
    // its default tables.
    std::vector<std::uint8_t> garbage(kFileBytes + 26, 0x5A);
    WriteBytes(m_strPath, garbage);
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 1);

    kov::RecordRows rows;
    rows.LoadRows(m_file.m_records, 4);
    const int nNewRank = kov::InsertRecord(rows, 1000, "NEW         ");
    ASSERT_EQ(nNewRank, 0);
    kov::SaveLock lock(m_folder.Path().string());
    // The true says that the player gave a name; with false nothing would be stored.
    const kov::StoreResult result = kov::StoreNewRecord(m_file, lock, 4, nNewRank, true, rows);
    EXPECT_FALSE(result.bWriteFailed) << result.strWriteMessage;
    EXPECT_EQ(result.nRank, 0);

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    ASSERT_EQ(bytes.size(), garbage.size());
    // The store replaces the first 974 bytes and must neither cut nor change the 26 after them.
    EXPECT_TRUE(std::equal(bytes.begin() + kFileBytes, bytes.end(), garbage.begin() + kFileBytes));
    kov::NoGuessFile other(m_strPath, kSeed + 3);
    ASSERT_EQ(other.ReloadRecords(m_strMessage), 0) << m_strMessage;
    EXPECT_EQ(other.m_records.GetRecName(4, 0), "NEW         ");
    EXPECT_EQ(other.m_records.GetRecTime(4, 0), 1000);
}

// Deleted while the game ran: the store makes it again from the tables in
// memory, so the records read before stay beside the new one.
TEST_F(NoGuessFileTest, DeletedFileIsMadeAgainFromMemoryWithTheRecord)
{
    WrittenFile();
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0);
    // Makes sure the other copy's record is in memory before the file goes; otherwise finding it
    // at the end would prove nothing.
    ASSERT_EQ(m_file.m_records.GetRecName(2, 0), "OTHER       ");
    fs::remove(m_strPath);

    kov::RecordRows rows;
    rows.LoadRows(m_file.m_records, 0);
    const int nNewRank = kov::InsertRecord(rows, 700, "AFTER       ");
    kov::SaveLock lock(m_folder.Path().string());
    const kov::StoreResult result = kov::StoreNewRecord(m_file, lock, 0, nNewRank, true, rows);
    EXPECT_FALSE(result.bWriteFailed) << result.strWriteMessage;

    kov::NoGuessFile other(m_strPath, kSeed + 9);
    ASSERT_EQ(other.ReloadRecords(m_strMessage), 0) << m_strMessage;
    EXPECT_EQ(other.m_records.GetRecName(0, 0), "AFTER       ");
    EXPECT_EQ(other.m_records.GetRecTime(0, 0), 700);
    EXPECT_EQ(other.m_records.GetRecName(2, 0), "OTHER       ");
    EXPECT_EQ(other.m_records.GetRecTime(2, 0), 4321);
}

// Another copy holding the save file's lock keeps this one from storing a
// no-guess record until it lets go: one lock for both files.
TEST_F(NoGuessFileTest, StoringWaitsForTheSaveFilesLockAndLeavesTheSaveFileAlone)
{
    const std::string strSave = m_folder.File("kov_save.dat");
    WriteBytes(strSave, kov::test::SampleSaveBytes());
    ASSERT_EQ(m_file.ReloadRecords(m_strMessage), 0);
    kov::SaveLock lock(m_folder.Path().string());

    // The lock is held by a separate process, as a second running game would hold it.
    kov::test::ChildProcess holder(
        {kov::test::HelperPath(), "hold", m_folder.Path().string(), m_folder.File("order.log"), "other"});
    ASSERT_EQ(holder.ReadLine(10s), "ready");
    // Waits until the lock is really held. Started earlier, the store could win the lock and
    // finish at once.
    ASSERT_EQ(holder.ReadLine(10s), "locked");

    kov::RecordRows rows;
    rows.LoadRows(m_file.m_records, 0);
    const int nNewRank = kov::InsertRecord(rows, 500, "WAITED      ");
    // Runs on a second thread so that this one can watch it wait and then release the holder. The
    // file, the lock and the rows are captured by reference and must not be touched here until
    // get() returns.
    auto store =
        std::async(std::launch::async, [&] { return kov::StoreNewRecord(m_file, lock, 0, nNewRank, true, rows); });
    EXPECT_EQ(store.wait_for(300ms), std::future_status::timeout) << "stored while another copy held the lock";

    holder.WriteLine("release");
    EXPECT_EQ(holder.ReadLine(10s), "unlocked");
    const kov::StoreResult result = store.get();
    EXPECT_FALSE(result.bWriteFailed);
    EXPECT_EQ(result.nRank, 0);

    kov::NoGuessFile other(m_strPath, kSeed + 5);
    ASSERT_EQ(other.ReloadRecords(m_strMessage), 0);
    EXPECT_EQ(other.m_records.GetRecName(0, 0), "WAITED      ");
    EXPECT_EQ(ReadBytes(strSave), kov::test::SampleSaveBytes());
}

} // namespace
