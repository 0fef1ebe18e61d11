/*
 * Runs real child processes against one save file, to show that several copies lose no records and
 * that a killed copy leaves a whole file. The children are a helper program whose first argument
 * picks its job, and they keep in step with the test through lines of text. Afterwards the test
 * reads the raw bytes and also loads the file through SaveFile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>

#include "child_process.h"
#include "records/save_file.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::test::ChildProcess;
using kov::test::ReadBytes;
using namespace std::chrono_literals;

// The longest wait for a line from a child, so that a stuck one fails the test.
constexpr auto kPatience = 30s;

TEST(SaveConcurrency, RecordsStoredByCopiesAtOnceAreAllKept)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kov_save.dat");
    kov::test::WriteBytes(strPath, kov::test::SampleSaveBytes());
    constexpr int kCopies = 4;
    constexpr int kLevel = 1;

    // Times interleave between the copies and all beat the table, so the
    // ten best come from every copy and each store moves the others' rows.
    std::vector<std::unique_ptr<ChildProcess>> copies;
    std::vector<std::pair<int, std::string>> expected;
    for (int nCopy = 0; nCopy < kCopies; ++nCopy) {
        const std::string strTag(1, static_cast<char>('a' + nCopy));
        std::vector<std::string> args{kov::test::HelperPath(), "store", strPath, std::to_string(kLevel), strTag};
        for (int k = 0; k < 6; ++k) {
            // Gives 24 different times from 1000 to 1230. Copy d has 1000, 1040 and so on, copy a
            // 1030, 1070 and so on; the ten best, 1000 to 1090, hold three each from d and c and
            // two each from b and a.
            const int nTime = 1000 + 10 * (k * kCopies + (kCopies - 1 - nCopy));
            args.push_back(std::to_string(nTime));
            std::string strName = strTag + std::to_string(nTime);
            // Names fill a fixed width in the file, so d1000 is compared with its trailing blanks.
            strName.resize(kov::kNameBytes, ' ');
            expected.emplace_back(nTime, strName);
        }
        copies.push_back(std::make_unique<ChildProcess>(args));
    }
    for (auto& copy : copies) {
        // The copies are all started before the first go, so that their stores overlap.
        copy->WriteLine("go");
    }
    for (auto& copy : copies) {
        EXPECT_EQ(copy->ReadLine(kPatience), "done");
        const int nStatus = copy->Wait();
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    }

    std::sort(expected.begin(), expected.end());
    const std::vector<std::uint8_t> bytes = ReadBytes(strPath);
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, nRank), expected[nRank].first) << nRank;
        EXPECT_EQ(kov::test::NameAt(bytes, kLevel, nRank), expected[nRank].second) << nRank;
    }
    kov::Random15 random;
    kov::SaveFile check(strPath, random);
    std::string strMessage;
    EXPECT_EQ(check.LoadSave(strMessage, true), 0);
}

TEST(SaveConcurrency, CopyKilledWhileSavingLeavesAWholeFile)
{
    kov::test::TempFolder folder;
    const std::string strPath = folder.File("kov_save.dat");
    std::vector<std::uint8_t> original = kov::test::SampleSaveBytes();
    // Adds 76 bytes behind the 1024 of a plain save, so the tail is checked for damage too.
    original.resize(1100, 0x77);
    kov::test::WriteBytes(strPath, original);
    const std::size_t nCounterField = kov::test::NameOffset(5, 9);

    std::mt19937 delays(12345);
    for (int nRound = 0; nRound < 25; ++nRound) {
        ChildProcess saver({kov::test::HelperPath(), "save-loop", strPath});
        ASSERT_EQ(saver.ReadLine(kPatience), "saving");
        // Waits from 0 to just under 20 ms, so the kill lands at different points of a save. The
        // fixed seed repeats the same delays in each run.
        std::this_thread::sleep_for(std::chrono::microseconds(delays() % 20000));
        saver.Kill(SIGKILL);
        const int nStatus = saver.Wait();
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "the saver stopped by itself: " << nStatus;

        // Either some whole save or the file before it: everything but the
        // counter name equals the original, the counter is a whole one.
        const std::vector<std::uint8_t> bytes = ReadBytes(strPath);
        // Must stop the test on a mismatch, because the copy into masked below relies on the full
        // length.
        ASSERT_EQ(bytes.size(), original.size()) << "round " << nRound;
        std::vector<std::uint8_t> masked = bytes;
        std::copy_n(original.begin() + nCounterField, 12, masked.begin() + nCounterField);
        EXPECT_EQ(masked, original) << "round " << nRound;
        const std::string strCounter = kov::test::NameAt(bytes, 5, 9);
        // The counter has to fill its field with n and digits; a blank or a leftover letter would
        // mean a mixed name.
        EXPECT_TRUE(strCounter == kov::test::NameAt(original, 5, 9) ||
                    (strCounter[0] == 'n' && std::all_of(strCounter.begin() + 1, strCounter.end(), ::isdigit)))
            << "round " << nRound << ": " << strCounter;

        // The file is not restored between rounds, so the next saver has to cope with what the
        // killed one left.
        kov::Random15 random;
        kov::SaveFile check(strPath, random);
        std::string strMessage;
        EXPECT_EQ(check.LoadSave(strMessage, true), 0) << strMessage;
    }
}

} // namespace
