/*
 * Checks the byte rules for names: which count as blank, how they are padded, and which fit the
 * field. Each test walks a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "records/entry_name.h"

namespace {

TEST(EntryName, BlankMeansNoByteAboveThirtyTwo)
{
    // The explicit length keeps the zero byte, at which a plain literal would end. Bytes such as
    // 0x81 must count as above 32 even where char is signed.
    const std::pair<std::string, bool> cases[] = {
        {"", true},       {"   ", true},       {" \t\n\x1F", true}, {"A", false},
        {"  A  ", false}, {"\x81\x40", false}, {"\x7F", false},     {std::string("\0A", 2), false},
    };
    for (const auto& [strName, bBlank] : cases) {
        EXPECT_EQ(kov::IsBlankName(strName), bBlank) << '"' << strName << '"';
    }
}

TEST(EntryName, PadsWithBlanksToTwelveBytesAndCutsNothing)
{
    // Padding counts bytes: the four-byte name gets eight blanks.
    const std::pair<std::string, std::string> cases[] = {
        {"ABC", "ABC         "},
        {"  AB", "  AB        "},
        {"", "            "},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
        {"\x83\x6E\x83\x84", "\x83\x6E\x83\x84        "},
    };
    for (const auto& [strIn, strOut] : cases) {
        EXPECT_EQ(kov::PadName(strIn), strOut);
    }
}

TEST(EntryName, FieldTakesTwelveBytesOfCp932)
{
    // Six full-width kana take 2 bytes each, 12 in all, so one more letter is too much. The emoji
    // has no CP932 form.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"ABCDEFGHIJKL", true},
        {"ABCDEFGHIJKLM", false},
        {"ハヤテミナモ", true},
        {"ハヤテミナモA", false},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼ", true}, // half-width katakana take one byte each
        {"\xF0\x9F\x98\x80", false},
    };
    for (const auto& [pszText, bFits] : cases) {
        EXPECT_EQ(kov::FitsNameField(pszText), bFits) << pszText;
    }
}

} // namespace
