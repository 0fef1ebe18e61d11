// kovarine.conf's text as the game reads and edits it, and as QSettings,
// which wrote every player's file until now, reads it back.

#include <optional>
#include <string>

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/option_table.h"
#include "app/settings_text.h"
#include "temp_folder.h"

namespace kov {
namespace {

// Runs one edit through the whole cycle of parse, SetValue and Text. It returns a value, so it
// can't use ASSERT_TRUE, which needs a void function. A text that doesn't parse is reported by
// EXPECT_TRUE and gives an empty string, so the optional is not dereferenced while empty.
std::string Edited(const std::string& strBefore, const char* pszGroup, const char* pszKey, const char* pszValue)
{
    std::optional<SettingsText> text = SettingsText::Parse(strBefore);
    EXPECT_TRUE(text.has_value()) << strBefore;
    if (!text)
        return {};
    text->SetValue(pszGroup, pszKey, pszValue);
    return text->Text();
}

// Parse is all or nothing: one bad line or byte anywhere refuses the whole text, while an empty
// text counts as settings with nothing set.
TEST(SettingsText, TellsSettingsFromWhatIsNot)
{
    // The text is a std::string and not a char pointer, because the NUL case would otherwise end
    // at its NUL and pass as good settings. The last four cases break UTF-8 in different ways: E9
    // starts a three-byte character but a newline follows, C0 AF spells a slash in two bytes, ED
    // A0 80 encodes U+D800, and E3 81 lacks the third byte of the character accepted above.
    const struct {
        const char* pszName;
        std::string text;
        bool bSettings;
    } cases[] = {
        {"empty", "", true},
        {"as QSettings writes it", "[Game]\nChording=false\n\n[View]\nZoom=2\n", true},
        {"comments, blanks, CRLF", "; mine\r\n# too\r\n\t\r\n[Game]\r\n  NoGuess = true  \r\n", true},
        {"no end on the last line", "[Game]\nNoGuess=true", true},
        {"Japanese in a value", "[Other]\nName=\xE3\x81\x82\n", true},
        {"a line of prose", "[Game]\nthis is not a setting\n", false},
        {"an open header", "[Game\nNoGuess=true\n", false},
        {"an empty key", "[Game]\n=true\n", false},
        {"a NUL byte", std::string("[Game]\nNoGuess=true") + '\0' + "\n", false},
        {"a lone carriage return", "[Game]\rNoGuess=true\n", false},
        {"Latin-1, not UTF-8", "[Game]\nName=\xE9\n", false},
        {"an overlong slash", "[Game]\nName=\xC0\xAF\n", false},
        {"a surrogate", "[Game]\nName=\xED\xA0\x80\n", false},
        {"cut in a character", "[Game]\nName=\xE3\x81", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsText::Parse(c.text).has_value(), c.bSettings) << c.pszName;
}

TEST(SettingsText, FindsTheLastValueOfTheKeyInItsGroupOnly)
{
    // The same key stands in four places: before any header, under [View], and under two separate
    // [Game] headers. A lookup that ignores groups, or stops at the first match, gives a different
    // word from the one expected.
    const std::optional<SettingsText> text = SettingsText::Parse("NoGuess=top\n"
                                                                 "[View]\nNoGuess=view\n"
                                                                 "[Game]\n NoGuess = first \n"
                                                                 "[Game]\nNoGuess=second\nChording=\n");
    ASSERT_TRUE(text.has_value());
    // Two headers of one name count as one group, and the later line wins.
    EXPECT_EQ(text->Value("Game", "NoGuess"), "second");
    EXPECT_EQ(text->Value("View", "NoGuess"), "view");
    // A key with nothing after its equals sign is present and empty, which differs from the
    // nullopt of an absent key.
    EXPECT_EQ(text->Value("Game", "Chording"), "");
    // Keys are matched with their case.
    EXPECT_EQ(text->Value("Game", "noguess"), std::nullopt);
    EXPECT_EQ(text->Value("Sound", "NoGuess"), std::nullopt);
}

TEST(SettingsText, AChangeTouchesOnlyItsOwnLine)
{
    // An edit keeps what stands up to the equals sign and the line's own ending, but replaces all
    // of the value with its leading blank: " NoGuess = maybe" becomes " NoGuess =true". A new key
    // goes right after the last entry of the group, ahead of the blank line that parts it from the
    // next one. A new group first gets the newline a last line lacks, then a blank line, except in
    // an empty file.
    const struct {
        const char* pszName;
        std::string before;
        const char* pszGroup;
        const char* pszKey;
        std::string after;
    } cases[] = {
        {"value replaced, the key's blanks and the CRLF kept", "; hi\r\n[Game]\r\n NoGuess = maybe\r\nZoom=9\r\n",
         "Game", "NoGuess", "; hi\r\n[Game]\r\n NoGuess =true\r\nZoom=9\r\n"},
        {"the last of two lines changes", "[Game]\nNoGuess=a\nNoGuess=b\n", "Game", "NoGuess",
         "[Game]\nNoGuess=a\nNoGuess=true\n"},
        {"key added after the group's last entry", "[Game]\nChording=false\n\n[View]\nZoom=2\n", "Game", "NoGuess",
         "[Game]\nChording=false\nNoGuess=true\n\n[View]\nZoom=2\n"},
        {"key added to a header alone", "[Game]\n[View]\n", "Game", "NoGuess", "[Game]\nNoGuess=true\n[View]\n"},
        {"group added at the end", "[View]\nZoom=2", "Game", "NoGuess", "[View]\nZoom=2\n\n[Game]\nNoGuess=true\n"},
        {"group added to an empty file", "", "Game", "NoGuess", "[Game]\nNoGuess=true\n"},
        {"added to the last group of that name", "[Game]\nA=1\n[View]\n[Game]\nB=2\n", "Game", "NoGuess",
         "[Game]\nA=1\n[View]\n[Game]\nB=2\nNoGuess=true\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Edited(c.before, c.pszGroup, c.pszKey, "true"), c.after) << c.pszName;
}

TEST(SettingsText, ValuesOutsideTheirTypeOrRangeGiveTheDefault)
{
    // An option is told from its default only where the two differ, so NoGuess (default 0) shows
    // which words mean true and Chording (default 1) which mean false. "yes" is neither, and so
    // reads 0 or 1 by the default alone. A number out of range is not moved to the nearest bound:
    // Zoom=99 gives 1 although 3 is allowed. The twenty-digit number is too big even for 64 bits
    // and must fall back in the same way.
    const struct {
        const char* pszLine;
        PlayOption option;
        int nValue;
    } cases[] = {
        {"NoGuess=true", PlayOption::NoGuess, 1},
        {"NoGuess=TRUE", PlayOption::NoGuess, 1},
        {"NoGuess=1", PlayOption::NoGuess, 1},
        {"NoGuess=maybe", PlayOption::NoGuess, 0},
        {"NoGuess=", PlayOption::NoGuess, 0},
        {"NoGuess=truee", PlayOption::NoGuess, 0},
        {"Chording=false", PlayOption::Chording, 0},
        {"Chording=yes", PlayOption::Chording, 1},
        {"Chording=0", PlayOption::Chording, 0},
        {"Zoom=2", PlayOption::Zoom, 2},
        {"Zoom=3", PlayOption::Zoom, 3},
        {"Zoom=99", PlayOption::Zoom, 1},
        {"Zoom=0", PlayOption::Zoom, 1},
        {"Zoom=-2", PlayOption::Zoom, 1},
        {"Zoom=2.5", PlayOption::Zoom, 1},
        {"Zoom=99999999999999999999", PlayOption::Zoom, 1},
        {"Zoom=big", PlayOption::Zoom, 1},
    };
    for (const auto& c : cases) {
        // The header comes from the option's own declaration, so the line lands in the group where
        // ReadOption looks for it.
        const std::string strGroup = std::string("[") + DeclOf(c.option).pszGroup + "]\n";
        const std::optional<SettingsText> text = SettingsText::Parse(strGroup + c.pszLine + "\n");
        ASSERT_TRUE(text.has_value()) << c.pszLine;
        EXPECT_EQ(ReadOption(*text, c.option), c.nValue) << c.pszLine;
    }
}

// Whatever the table holds: each option reads its default where its line is
// missing or holds what it cannot, and reads back each value of its range
// as it was written, with every other option left at its default.
TEST(OptionTable, EveryOptionFallsBackToItsDefaultAndKeepsEachValueOfItsRange)
{
    for (const OptionDecl& decl : kOptionDecls) {
        SCOPED_TRACE(decl.pszKey);
        const std::string strHeader = std::string("[") + decl.pszGroup + "]\n";
        const std::string strKey = std::string(decl.pszKey) + "=";
        // The right key in the wrong group, holding the highest value. If groups were mixed up, an
        // option whose default is not its maximum would show it here.
        const std::string strOtherGroup = std::string("[Elsewhere]\n") + strKey + std::to_string(decl.nMax) + "\n";
        // Besides the missing and unreadable lines, this tries the nearest numbers outside the
        // range: for a range of 1 to 3 these are 0 and 4.
        for (const std::string& strText :
             {std::string(), strHeader, strOtherGroup, strHeader + strKey + "\n", strHeader + strKey + "maybe\n",
              strHeader + strKey + std::to_string(decl.nMin - 1) + "\n",
              strHeader + strKey + std::to_string(decl.nMax + 1) + "\n"}) {
            const std::optional<SettingsText> text = SettingsText::Parse(strText);
            ASSERT_TRUE(text.has_value()) << strText;
            EXPECT_EQ(ReadOption(*text, decl.option), decl.nDefault) << strText;
        }
        // Each value is written to a fresh empty text, so no line from the round before can help
        // or hide a failure.
        for (int nValue = decl.nMin; nValue <= decl.nMax; ++nValue) {
            std::optional<SettingsText> text = SettingsText::Parse("");
            ASSERT_TRUE(text.has_value());
            WriteOption(*text, decl.option, nValue);
            // Reading goes through a second parse of the written text, so the value must survive
            // as text and not merely inside the object that was edited.
            const std::optional<SettingsText> reread = SettingsText::Parse(text->Text());
            ASSERT_TRUE(reread.has_value()) << text->Text();
            for (const OptionDecl& other : kOptionDecls) {
                EXPECT_EQ(ReadOption(*reread, other.option), other.option == decl.option ? nValue : other.nDefault)
                    << text->Text();
            }
        }
    }
}

// A file QSettings made with more than the game's keys: read by us, changed
// by us, and read by QSettings again with nothing else moved.
TEST(SettingsText, QSettingsReadsWhatWeChangeInItsFile)
{
    test::TempFolder folder;
    const QString strPath = QString::fromStdString(folder.File("kovarine.conf"));
    {
        // The inner block ends this QSettings before the file is read as bytes, and sync() has
        // written it out by then.
        QSettings file(strPath, QSettings::IniFormat);
        file.setValue("Game/Chording", false);
        file.setValue("Game/NoGuess", false);
        file.setValue("View/Zoom", 2);
        file.setValue("Other/List", QStringList{"a", "b c"});
        file.setValue("Other/Spaced", QStringLiteral("  with blanks  "));
        file.setValue("Other/Name", QStringLiteral("ゲーム"));
        // QSettings files a key without a group under a [General] header of its own, so the text
        // holds a group the game doesn't use.
        file.setValue("TopLevel", 7);
        file.sync();
    }
    const std::vector<std::uint8_t> bytes = test::ReadBytes(strPath.toStdString());
    std::optional<SettingsText> text = SettingsText::Parse(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(ReadOption(*text, PlayOption::Chording), 0);
    EXPECT_EQ(ReadOption(*text, PlayOption::NoGuess), 0);
    EXPECT_EQ(ReadOption(*text, PlayOption::Zoom), 2);
    // This key was not written above, so the 1 is its default.
    EXPECT_EQ(ReadOption(*text, PlayOption::PauseWhenInactive), 1);

    // Two of the three writes replace a line that exists. PauseWhenInactive has none, so its line
    // must be added inside the existing [Game] group.
    WriteOption(*text, PlayOption::NoGuess, 1);
    WriteOption(*text, PlayOption::PauseWhenInactive, 0);
    WriteOption(*text, PlayOption::Zoom, 3);
    test::WriteBytes(strPath.toStdString(), text->Text());

    const QSettings reread(strPath, QSettings::IniFormat);
    // A file QSettings can't parse sets FormatError here; without this check, bad syntax might
    // look like missing values.
    EXPECT_EQ(reread.status(), QSettings::NoError);
    EXPECT_FALSE(reread.value("Game/Chording").toBool());
    EXPECT_TRUE(reread.value("Game/NoGuess").toBool());
    EXPECT_FALSE(reread.value("Game/PauseWhenInactive").toBool());
    EXPECT_EQ(reread.value("View/Zoom").toInt(), 3);
    // The list, the outer blanks and the Japanese name depend on the quoting and escaping
    // QSettings gave them, so they come back equal only if those lines were carried over
    // untouched.
    EXPECT_EQ(reread.value("Other/List").toStringList(), (QStringList{"a", "b c"}));
    EXPECT_EQ(reread.value("Other/Spaced").toString(), QStringLiteral("  with blanks  "));
    EXPECT_EQ(reread.value("Other/Name").toString(), QStringLiteral("ゲーム"));
    EXPECT_EQ(reread.value("TopLevel").toInt(), 7);
}

} // namespace
} // namespace kov
