/*
 * Writes small ini texts to a temporary folder, reads them back as a sound configuration and
 * compares the result with a table of expected values. Each row gives the text and the style,
 * effect name, music names and SoundFont that must come out of it. A separate test covers the
 * length limit on names.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/sound_config.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

struct ConfigCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* szName;
    const char* szIni; // nullptr: no file at all
    int nSoundStyle;
    std::string strEffect;
    std::vector<std::string> vMusic;
    std::string strSoundFont;
};

const std::vector<std::string> kDefaultMusic = {"music00", "music01", "music02", "music03"};

std::vector<ConfigCase> Cases()
{
    // Styles 0 to 2 are kept and numbers outside that range, such as 3 or -2, become 1. Text
    // without a leading number reads as 0, not as the default 1. Likewise a missing key keeps its
    // default name, while a key with nothing after the equals sign gives an empty one.
    return {
        {"no_file", nullptr, 1, "effect00", kDefaultMusic, ""},
        {"empty_file", "", 1, "effect00", kDefaultMusic, ""},
        {"silent", "[Mode]\nSoundStyle=0\n", 0, "effect00", kDefaultMusic, ""},
        {"media_players", "[Mode]\nSoundStyle=2\n", 2, "effect00", kDefaultMusic, ""},
        {"three_becomes_one", "[Mode]\nSoundStyle=3\n", 1, "effect00", kDefaultMusic, ""},
        {"negative_becomes_one", "[Mode]\nSoundStyle=-2\n", 1, "effect00", kDefaultMusic, ""},
        {"leading_number_counts", "[Mode]\nSoundStyle=2 media\n", 2, "effect00", kDefaultMusic, ""},
        {"no_number_reads_as_zero", "[Mode]\nSoundStyle=abc\n", 0, "effect00", kDefaultMusic, ""},
        {"key_in_another_section", "[Effect]\nSoundStyle=0\n", 1, "effect00", kDefaultMusic, ""},
        {"names_and_soundfont",
         "[Effect]\nSE_00=bang\n[Music]\nBGM_00=a\nBGM_01=b\nBGM_02=c\nBGM_03=d\nSoundFont=my.sf2\n",
         1,
         "bang",
         {"a", "b", "c", "d"},
         "my.sf2"},
        {"missing_keys_keep_defaults",
         "[Music]\nBGM_02=third\n",
         1,
         "effect00",
         {"music00", "music01", "third", "music03"},
         ""},
        {"empty_values_are_empty_names",
         "[Effect]\nSE_00=\n[Music]\nBGM_01=\n",
         1,
         "",
         {"music00", "", "music02", "music03"},
         ""},
        {"case_spaces_quotes_comments_crlf",
         "\xEF\xBB\xBF; sounds\r\n[ mode ]\r\n  soundstyle = 2 \r\n[EFFECT]\r\nse_00 = \"big bang\"\r\n", 2, "big bang",
         kDefaultMusic, ""},
        {"first_of_two_keys_wins", "[Effect]\nSE_00=one\nSE_00=two\n", 1, "one", kDefaultMusic, ""},
        {"lines_outside_sections_ignored", "SE_00=x\n[Effect]\nnot a key\n", 1, "effect00", kDefaultMusic, ""},
    };
}

class SoundConfigTable : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(SoundConfigTable, ReadsWithTheDefaults)
{
    const ConfigCase& c = GetParam();
    TempFolder dir;
    // A null text leaves the path without a file, whereas an empty text creates a file of no
    // bytes; both must give the defaults.
    const std::string strPath =
        c.szIni != nullptr ? dir.Write("kov_snds.ini", std::string(c.szIni)) : (dir.Path() / "kov_snds.ini").string();
    const SoundConfig config = ReadSoundConfig(strPath);
    EXPECT_EQ(config.nSoundStyle, c.nSoundStyle);
    EXPECT_EQ(config.strEffect[0], c.strEffect);
    // Copied into a vector so that it can be compared with the expected list in one step, length
    // and order included.
    EXPECT_EQ(std::vector<std::string>(config.strMusic.begin(), config.strMusic.end()), c.vMusic);
    EXPECT_EQ(config.strSoundFont, c.strSoundFont);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundConfigTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(SoundConfig, NamesAreCutAt255Bytes)
{
    TempFolder dir;
    // 45 bytes over the limit: the first 255 must survive, and the overlong line must not make the
    // reader fall back to the default name.
    const std::string strLong(300, 'x');
    const SoundConfig config = ReadSoundConfig(dir.Write("kov_snds.ini", "[Effect]\nSE_00=" + strLong + "\n"));
    EXPECT_EQ(config.strEffect[0], strLong.substr(0, 255));
}

} // namespace
} // namespace kov::test
