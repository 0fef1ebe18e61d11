/*
 * Checks that a file's sum equals the sum of the same bytes in memory, that a missing file, a
 * folder and a pipe yield no value, and that small edits to a buffer change the sum.
 */
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sound/soundfont/content_sum.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

TEST(ContentSum, OfAFileIsTheSumOfItsBytes)
{
    // The fill wraps from 255 to 0, so the 1000 bytes repeat every 256.
    Bytes v(1000);
    std::iota(v.begin(), v.end(), uint8_t{7});
    const TempFolder folder;
    EXPECT_EQ(SumOfFile(folder.Write("bytes", v)), ContentSum(v));
    EXPECT_EQ(SumOfFile(folder.Write("empty", Bytes{})), ContentSum({}));
    EXPECT_EQ(SumOfFile(folder.File("none")), std::nullopt);
    EXPECT_EQ(SumOfFile(folder.Path().string()), std::nullopt) << "a folder";
    const std::string strPipe = folder.File("pipe");
    ASSERT_EQ(mkfifo(strPipe.c_str(), 0600), 0);
    EXPECT_EQ(SumOfFile(strPipe), std::nullopt) << "a pipe, whose opening would wait for a writer";
}

TEST(ContentSum, ChangesWithAnyChangeOfTheBytes)
{
    // 1003 is 125 groups of eight bytes plus three, so the last byte lies outside any whole group.
    Bytes v(1003);
    std::iota(v.begin(), v.end(), uint8_t{7});
    const uint64_t nOriginal = ContentSum(v);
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
        // Each case edits a fresh copy, so one change cannot hide or undo another.
        Bytes vChanged = v;
        c.fnChange(vChanged);
        EXPECT_NE(ContentSum(vChanged), nOriginal) << c.szName;
    }
}

} // namespace
} // namespace kov::test
