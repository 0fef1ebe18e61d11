/*
 * Checks the record tables in memory and the functions that rank, repair and print them, without
 * touching a file. RecordTables holds a fixed name field and a time per level and rank, while
 * RecordRows holds the ten rows of a single level while a record is being inserted. Times are in
 * thousandths of a second, and a smaller one ranks higher. Most expectations are written out as
 * tables of cases, but those for the default times are computed again from a copy of the
 * generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "game/random15.h"
#include "records/record_rows.h"
#include "records/record_tables.h"

namespace {

using kov::kLevelCount;
using kov::kNameBytes;
using kov::kRankCount;

TEST(RecordTables, SetRecordFillsTheFieldAndGetRecNameStopsAtNul)
{
    // A name of 3 bytes is followed by 9 NULs, and an empty one gives 12. A name of exactly 12
    // bytes fills the field and leaves no room for a NUL, so reading has to stop at the field's
    // end as well. Longer names are cut to 12 bytes.
    const struct {
        std::string strName;
        std::string strField;
        std::string strRead;
    } cases[] = {
        {"ABC", std::string("ABC") + std::string(9, '\0'), "ABC"},
        {"", std::string(12, '\0'), ""},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
    };
    kov::RecordTables records;
    // Fills every field with a marker, so that old bytes left in a field or a write into the
    // neighbouring ones would show.
    std::memset(records.m_szRecName, 'x', sizeof records.m_szRecName);
    for (const auto& c : cases) {
        records.SetRecord(3, 7, c.strName, 1234);
        // Takes the field by its length, because a full one has no NUL to stop at.
        EXPECT_EQ(std::string(records.m_szRecName[3][7], kNameBytes), c.strField);
        EXPECT_EQ(records.GetRecName(3, 7), c.strRead);
        EXPECT_EQ(records.GetRecTime(3, 7), 1234);
        EXPECT_EQ(records.m_szRecName[3][8][0], 'x') << "wrote past its field";
        EXPECT_EQ(records.m_szRecName[3][6][kNameBytes - 1], 'x') << "wrote before its field";
    }
}

TEST(RecordTables, DefaultNamesAreKatakanaPaddedWithFullWidthSpaces)
{
    std::set<std::string> names;
    for (int nRank = 0; nRank < kRankCount; ++nRank) {
        const std::string strName = kov::DefaultName(nRank);
        // Has to be an ASSERT: the loop below reads bytes in pairs and would run past the end of a
        // name of odd length.
        ASSERT_EQ(strName.size(), static_cast<std::size_t>(kNameBytes));
        int nLetters = 0;
        bool bPadding = false;
        for (std::size_t i = 0; i < strName.size(); i += 2) {
            const auto nLead = static_cast<unsigned char>(strName[i]);
            const auto nTrail = static_cast<unsigned char>(strName[i + 1]);
            // In CP932, 81 40 is the full-width blank, 81 5B the long vowel mark, and 83 40 to 83
            // 96 are the katakana.
            const bool bSpace = nLead == 0x81 && nTrail == 0x40;
            const bool bLongVowel = nLead == 0x81 && nTrail == 0x5B;
            const bool bKatakana = nLead == 0x83 && nTrail >= 0x40 && nTrail <= 0x96;
            if (bSpace) {
                bPadding = true;
                continue;
            }
            EXPECT_FALSE(bPadding) << "letter after the padding in name " << nRank;
            EXPECT_TRUE(bKatakana || bLongVowel) << "name " << nRank << " byte " << i;
            ++nLetters;
        }
        // Six letters fill the 12 bytes without padding; three leave room for three full-width
        // blanks.
        EXPECT_GE(nLetters, 3);
        EXPECT_LE(nLetters, 6);
        names.insert(strName);
    }
    // The set drops duplicates, so ten entries mean that all default names differ.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kRankCount));
}

TEST(RecordTables, DefaultTableFollowsTheParTimesAndTheGenerator)
{
    for (const std::uint32_t dwSeed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        kov::Random15 random;
        random.Seed(dwSeed);
        // Copied after seeding, so it yields the same values that MakeDefaultRecords draws from
        // the original.
        kov::Random15 replay = random;
        kov::RecordTables records;
        records.MakeDefaultRecords(random);
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            const int nPar = kov::kParTime[nLevel];
            EXPECT_EQ(records.GetRecTime(nLevel, 0), nPar);
            for (int nRank = 0; nRank < kRankCount; ++nRank) {
                EXPECT_EQ(records.GetRecName(nLevel, nRank), kov::DefaultName(nRank));
                // Defaults are whole hundredths of a second, so the last digit, in thousandths, is
                // 0.
                EXPECT_EQ(records.GetRecTime(nLevel, nRank) % 10, 0);
                // First place is the par time itself and uses no random value, which leaves 9
                // draws for each of the 6 levels.
                if (nRank == 0) {
                    continue;
                }
                // Each step is the truncated increment in hundredths, drawn
                // level by level, rank by rank.
                const int r = replay.Next();
                const int nStep = records.GetRecTime(nLevel, nRank) - records.GetRecTime(nLevel, nRank - 1);
                // With r = 16384 and a par of 10000, this is (0.5 + 0.5) x 400 = 400 hundredths, a
                // step of 4000.
                EXPECT_EQ(nStep, 10 * static_cast<int>((r / 32768.0 + 0.5) * (nPar * 0.04)))
                    << "level " << nLevel << " rank " << nRank;
                // r / 32768 runs from 0 to just under 1, so the factor lies between 0.5 and 1.5
                // and the step between 0.2 and 0.6 of par. The 10 allows for the hundredth lost by
                // truncation.
                EXPECT_GE(nStep, 0.2 * nPar - 10);
                EXPECT_LT(nStep, 0.6 * nPar);
            }
        }
        EXPECT_EQ(random.State(), replay.State()) << "drew other than 54 values";
        EXPECT_TRUE(records.IsValid());
    }
}

// Appending instead of "row" + ... keeps GCC 12's -Wrestrict false alarm away.
std::string Numbered(const char* pszPrefix, int n)
{
    std::string strName = pszPrefix;
    strName += std::to_string(n);
    return strName;
}

// Each row gets a name of its own, so the test can follow which row moved where.
kov::RecordRows RowsWithTimes(const std::array<int, kRankCount>& times)
{
    kov::RecordRows rows;
    for (int i = 0; i < kRankCount; ++i) {
        rows.m_nRowTime[i] = times[i];
        rows.m_strRowName[i] = Numbered("row", i);
    }
    return rows;
}

TEST(InsertRecord, RanksBelowEqualTimesAndPushesTheTenthOut)
{
    // A new time goes behind equal ones: 250 lands at rank 3, after both 250s, and 100 at rank 1.
    // 999 still beats the last row, while 1000 only equals it, so the result is 10 and the table
    // stays unchanged.
    const std::array<int, kRankCount> times{100, 250, 250, 400, 500, 600, 700, 800, 900, 1000};
    const struct {
        int nTime;
        int nRank;
        std::array<int, kRankCount> expected;
    } cases[] = {
        {250, 3, {100, 250, 250, 250, 400, 500, 600, 700, 800, 900}},
        {100, 1, {100, 100, 250, 250, 400, 500, 600, 700, 800, 900}},
        {50, 0, {50, 100, 250, 250, 400, 500, 600, 700, 800, 900}},
        {999, 9, {100, 250, 250, 400, 500, 600, 700, 800, 900, 999}},
        {1000, 10, times},
        {5999999, 10, times},
    };
    for (const auto& c : cases) {
        kov::RecordRows rows = RowsWithTimes(times);
        const kov::RecordRows before = rows;
        EXPECT_EQ(kov::InsertRecord(rows, c.nTime, "new"), c.nRank) << c.nTime;
        EXPECT_EQ(rows.m_nRowTime, c.expected) << c.nTime;
        for (int i = 0; i < kRankCount; ++i) {
            // Every row keeps its name with its time: above the new rank
            // nothing moves, below it each row comes from the one above.
            const std::string strExpected = i < c.nRank    ? before.m_strRowName[i]
                                            : i == c.nRank ? "new"
                                                           : before.m_strRowName[i - 1];
            EXPECT_EQ(rows.m_strRowName[i], strExpected) << c.nTime << " row " << i;
        }
    }
}

// Times are given as differences from each level's par time, so the cases do not depend on the par
// times themselves.
struct FinalHardCase {
    const char* pszWhat;
    std::array<int, kLevelCount> secondDelta; // second place minus par
    std::array<int, kLevelCount> bestDelta;   // best place minus par
    int nExpected;
};

TEST(CheckFinalHard, NeedsEverySecondPlaceUnderPar)
{
    // Second place has to be strictly under par on levels 0 to 4; a difference of 0 is already too
    // slow. A best time under par does not make up for it, and the last level does not count,
    // however slow it is.
    const FinalHardCase cases[] = {
        {"all one under", {-1, -1, -1, -1, -1, 5000}, {-2, -2, -2, -2, -2, 0}, 1},
        {"level 0 at par", {0, -1, -1, -1, -1, -1}, {-2, -2, -2, -2, -2, -2}, 0},
        {"level 2 at par", {-1, -1, 0, -1, -1, -1}, {-2, -2, -2, -2, -2, -2}, 0},
        {"level 4 at par", {-1, -1, -1, -1, 0, -1}, {-2, -2, -2, -2, -2, -2}, 0},
        {"level 3 over", {-1, -1, -1, 100, -1, -1}, {-2, -2, -2, -2, -2, -2}, 0},
        {"only the best under", {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}, 0},
        {"last level ignored", {-1, -1, -1, -1, -1, 900000}, {-2, -2, -2, -2, -2, 800000}, 1},
    };
    for (const FinalHardCase& c : cases) {
        kov::RecordTables records;
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            for (int nRank = 0; nRank < kRankCount; ++nRank) {
                // Fills all ranks first; the two calls after the loop then replace first and
                // second place.
                records.SetRecord(nLevel, nRank, "", kov::kParTime[nLevel] + 1000 * nRank);
            }
            records.SetRecord(nLevel, 0, "", kov::kParTime[nLevel] + c.bestDelta[nLevel]);
            records.SetRecord(nLevel, 1, "", kov::kParTime[nLevel] + c.secondDelta[nLevel]);
        }
        // Starts as the opposite of the expected result, so the function has to write the flag
        // both when it sets and when it clears it.
        std::uint8_t bFinalHard = c.nExpected == 1 ? 0 : 1;
        EXPECT_EQ(kov::CheckFinalHard(records, bFinalHard), c.nExpected) << c.pszWhat;
        EXPECT_EQ(bFinalHard, c.nExpected) << c.pszWhat;
    }
}

TEST(FormatRecTime, PrintsMinutesSecondsHundredthsAndABlank)
{
    // 39150 thousandths are 39.15 seconds. The last digit is dropped, not rounded: 61005 prints as
    // 01:01:00, and 5999999 stays at 99:59:99 instead of needing a third digit for the minutes.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00 "},       {5999999, "99:59:99 "}, {39150, "00:39:15 "},
        {1087740, "18:07:74 "}, {61005, "01:01:00 "},   {3600000, "60:00:00 "},
    };
    for (const auto& [nTime, pszText] : cases) {
        EXPECT_EQ(kov::FormatRecTime(nTime), pszText) << nTime;
    }
}

TEST(RecordTables, MakeValidCapsAndSortsRowsWithTheirNames)
{
    kov::RecordTables records;
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            records.SetRecord(nLevel, nRank, Numbered("r", nRank), 1000 + 100 * nRank);
        }
    }
    // A negative time becomes the maximum, not 0, which would have made it the best record. It
    // sorts to the end together with the one that is too large, and the other rows move up.
    // Between the two equal maxima the earlier row stays first.
    records.SetRecord(1, 0, "minus", -5);
    records.SetRecord(1, 4, "huge", 6000000);
    // It moves ahead of r2 with its 1200, but stays behind r1 with the same time.
    records.SetRecord(2, 3, "tie", 1100); // equal to rank 1, later in the file
    // The maximum itself is allowed and is already in last place, so this row must not change.
    records.SetRecord(4, 9, "max", kov::kMaxRecTime);
    // Confirms that the tables really are broken; otherwise the check after MakeValid would pass
    // without a repair.
    EXPECT_FALSE(records.IsValid());
    records.MakeValid();
    EXPECT_TRUE(records.IsValid());

    const std::array<std::pair<const char*, int>, kRankCount> level1{{{"r1", 1100},
                                                                      {"r2", 1200},
                                                                      {"r3", 1300},
                                                                      {"r5", 1500},
                                                                      {"r6", 1600},
                                                                      {"r7", 1700},
                                                                      {"r8", 1800},
                                                                      {"r9", 1900},
                                                                      {"minus", kov::kMaxRecTime},
                                                                      {"huge", kov::kMaxRecTime}}};
    for (int nRank = 0; nRank < kRankCount; ++nRank) {
        EXPECT_EQ(records.GetRecName(1, nRank), level1[nRank].first);
        EXPECT_EQ(records.GetRecTime(1, nRank), level1[nRank].second);
    }
    EXPECT_EQ(records.GetRecName(2, 1), "r1");
    EXPECT_EQ(records.GetRecName(2, 2), "tie");
    EXPECT_EQ(records.GetRecName(2, 3), "r2");
    EXPECT_EQ(records.GetRecName(4, 9), "max");
    // A level that was in order comes out as it went in.
    EXPECT_EQ(records.GetRecName(0, 5), "r5");
}

} // namespace
