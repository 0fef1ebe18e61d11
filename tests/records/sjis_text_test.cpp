/*
 * Checks conversion between UTF-8 and CP932 in both directions, which treat bad input differently:
 * Utf8ToSjis gives no value at all, while SjisToUtf8 still returns a string, with U+FFFD where
 * bytes cannot be read.
 */
#include <gtest/gtest.h>

#include "records/sjis_text.h"

namespace {

struct SjisCase {
    const char* pszUtf8;
    const char* pszSjis;
};

class SjisRoundTrip : public ::testing::TestWithParam<SjisCase> {};

TEST_P(SjisRoundTrip, ConvertsBothWays)
{
    const SjisCase& c = GetParam();
    // Empty text must give an optional holding an empty string, since an optional without a value
    // means refusal.
    EXPECT_EQ(kov::Utf8ToSjis(c.pszUtf8), std::optional<std::string>(c.pszSjis));
    EXPECT_EQ(kov::SjisToUtf8(c.pszSjis), c.pszUtf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, SjisRoundTrip,
                         ::testing::Values(SjisCase{"", ""}, SjisCase{"A&B", "A&B"},
                                           SjisCase{"－－", "\x81\x7C\x81\x7C"},
                                           SjisCase{"ハヤテ　", "\x83\x6E\x83\x84\x83\x65\x81\x40"},
                                           SjisCase{"ノーラ", "\x83\x6D\x81\x5B\x83\x89"},
                                           SjisCase{"記録", "\x8B\x4C\x98\x5E"}, SjisCase{"ｱ", "\xB1"}));

TEST(SjisText, RefusesCharactersCp932CannotHold)
{
    // An emoji, a Hangul syllable after a plain A, and accented Latin letters: one such character
    // refuses the whole text, convertible letters included.
    for (const char* pszText : {"\xF0\x9F\x98\x80", "A\xED\x95\x9C", "\xC3\xA9t\xC3\xA9"}) {
        EXPECT_FALSE(kov::Utf8ToSjis(pszText).has_value()) << pszText;
    }
}

TEST(SjisText, RefusesMalformedUtf8) { EXPECT_FALSE(kov::Utf8ToSjis("A\xFF").has_value()); }

TEST(SjisText, ShowsBadBytesAsReplacementCharacters)
{
    // These are std::string because the NUL case needs its explicit length of 3; a char pointer
    // would end after the A.
    const struct {
        std::string strSjis;
        std::string strUtf8;
    } cases[] = {
        {"\x81", "\xEF\xBF\xBD"},                         // cut after the lead byte
        {"AB\x83", "AB\xEF\xBF\xBD"},                     // a name cut at twelve bytes
        {std::string("A\0B", 3), std::string("A\0B", 3)}, // NUL passes through
        {"\x83\x6E\xFD\x83\x6E", "ハ\xEF\xBF\xBDハ"},     // byte with no meaning
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kov::SjisToUtf8(c.strSjis), c.strUtf8);
    }
}

} // namespace
