#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "sound/soundfont/content_sum.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

uint64_t SumInPieces(const Bytes& v, const std::vector<size_t>& vCuts)
{
    ContentSum sum;
    size_t nFrom = 0;
    for (const size_t nCut : vCuts) {
        sum.Add(std::span(v).subspan(nFrom, nCut - nFrom));
        nFrom = nCut;
    }
    sum.Add(std::span(v).subspan(nFrom));
    return sum.Value();
}

TEST(ContentSum, IsTheSameHoweverTheBytesAreSplitAndReadFromAFile)
{
    Bytes v(1000);
    std::iota(v.begin(), v.end(), uint8_t{7});
    const uint64_t nWhole = SumInPieces(v, {});
    for (const std::vector<size_t>& vCuts :
         std::vector<std::vector<size_t>>{{1}, {7}, {8}, {9}, {3, 5, 13}, {1, 2, 3, 4, 5, 6, 7}, {999}, {0, 0, 500}})
        EXPECT_EQ(SumInPieces(v, vCuts), nWhole) << "cut at " << vCuts.front();
    const TempFolder folder;
    EXPECT_EQ(SumOfFile(folder.Write("bytes", v)), nWhole);
    EXPECT_EQ(SumOfFile(folder.File("none")), std::nullopt);
}

TEST(ContentSum, ChangesWithAnyChangeOfTheBytes)
{
    Bytes v(1003);
    std::iota(v.begin(), v.end(), uint8_t{7});
    const uint64_t nOriginal = SumInPieces(v, {});
    const struct {
        const char* szName;
        void (*fnChange)(Bytes&);
    } aCases[] = {
        {"a word zeroed", [](Bytes& w) { std::fill_n(w.begin() + 16, 8, 0); }},
        {"one bit of the last byte", [](Bytes& w) { w.back() ^= 1; }},
        {"one bit of the first byte", [](Bytes& w) { w.front() ^= 0x80; }},
        {"a zero byte more", [](Bytes& w) { w.push_back(0); }},
        {"the last byte cut", [](Bytes& w) { w.pop_back(); }},
        {"two words swapped", [](Bytes& w) { std::swap_ranges(w.begin(), w.begin() + 8, w.begin() + 8); }},
    };
    for (const auto& c : aCases) {
        Bytes vChanged = v;
        c.fnChange(vChanged);
        EXPECT_NE(SumInPieces(vChanged, {}), nOriginal) << c.szName;
    }
}

} // namespace
} // namespace kov::test
