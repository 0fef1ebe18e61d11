/*
 * Checks that the player's choices are stored in the settings file, come back from it, and show in
 * the main window's menu. A restart is played by making a second PlayOptions, which has nothing
 * but the file to go by. PlayOptionsFile clears the choices around each test, since they all share
 * one file. The last two tests go through the window: they trigger its menu items and look at the
 * questions its prompter was given.
 */
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "app/play_options.h"
#include "named_child.h"
#include "play_options_reset.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

using test::ConfigFile;
using test::ForgetEveryChoice;

// Every test starts from no choices and leaves none behind, so the other
// window tests see the defaults.
class PlayOptionsFile : public testing::Test {
protected:
    // Clearing in the destructor as well as here means that a test which fails halfway still
    // leaves no choices behind.
    PlayOptionsFile() { ForgetEveryChoice(); }
    ~PlayOptionsFile() override { ForgetEveryChoice(); }
};

TEST_F(PlayOptionsFile, DefaultsWithoutAFileAndNoFileWrittenByReading)
{
    const PlayOptions options;
    EXPECT_TRUE(options.IsOn(PlayOption::Chording));
    EXPECT_TRUE(options.IsOn(PlayOption::PauseWhenInactive));
    EXPECT_FALSE(options.IsOn(PlayOption::NoGuess));
    EXPECT_EQ(options.Get(PlayOption::Zoom), 1);
    // Asked last, after the reads above, because a read must not create the file.
    EXPECT_FALSE(QFile::exists(ConfigFile()));
}

TEST_F(PlayOptionsFile, ChoicesLandInTheConfigFolderAndSurviveARestart)
{
    {
        // The inner block ends this object before the file is looked at, as quitting the game
        // would.
        PlayOptions options;
        options.Set(PlayOption::Chording, false);
        options.Set(PlayOption::PauseWhenInactive, false);
        options.Set(PlayOption::NoGuess, true);
        options.Set(PlayOption::Zoom, 3);
    }
    ASSERT_TRUE(QFile::exists(ConfigFile()));
    // Read with plain QSettings, which ties down the key names and the spelling of the values.
    // Renaming a key would lose the choices players have already stored.
    const QSettings file(ConfigFile(), QSettings::NativeFormat);
    EXPECT_EQ(file.value("Game/NoGuess").toString(), QStringLiteral("true"));
    EXPECT_EQ(file.value("View/Zoom").toInt(), 3);

    const PlayOptions reread;
    EXPECT_FALSE(reread.IsOn(PlayOption::Chording));
    EXPECT_FALSE(reread.IsOn(PlayOption::PauseWhenInactive));
    EXPECT_TRUE(reread.IsOn(PlayOption::NoGuess));
    EXPECT_EQ(reread.Get(PlayOption::Zoom), 3);
}

// A hand-edited zoom is taken only when the menu offers it: 99 would make
// the window larger than the screen.
TEST_F(PlayOptionsFile, AHandEditedZoomOutOfRangeMeansTheDefault)
{
    struct Case {
        const char* pszStored;
        int nZoom;
    };
    // A stored value out of range falls back to the default and is not moved to the nearest end: 7
    // gives 1, not 3. Text that is no number is treated the same way.
    for (const Case& c : {Case{"0", 1}, Case{"-4", 1}, Case{"2", 2}, Case{"7", 1}, Case{"99", 1}, Case{"big", 1}}) {
        SCOPED_TRACE(c.pszStored);
        {
            QSettings file(ConfigFile(), QSettings::NativeFormat);
            file.setValue("View/Zoom", QString::fromLatin1(c.pszStored));
            // Writes the value out now, before a new PlayOptions reads the file.
            file.sync();
        }
        EXPECT_EQ(PlayOptions().Get(PlayOption::Zoom), c.nZoom);
    }
}

// Every option the table declares: each value of its range survives a
// restart, and a value past either end is held at that end.
TEST_F(PlayOptionsFile, EveryOptionKeepsItsRangeAcrossARestart)
{
    for (const OptionDecl& decl : kOptionDecls) {
        SCOPED_TRACE(decl.pszKey);
        struct Case {
            int nSet;
            int nKept;
        };
        // With a range of 1 to 3, the cases are 0 held at 1, 4 held at 3, and then 1, 2 and 3 kept
        // as they are.
        std::vector<Case> cases = {{decl.nMin - 1, decl.nMin}, {decl.nMax + 1, decl.nMax}};
        for (int nValue = decl.nMin; nValue <= decl.nMax; ++nValue)
            cases.push_back({nValue, nValue});
        for (const Case& c : cases) {
            PlayOptions options;
            options.Set(decl.option, c.nSet);
            EXPECT_EQ(options.Get(decl.option), c.nKept) << c.nSet;
            // A second object reads while the first is still alive, so Set has to store at once
            // and not when its object is destroyed.
            EXPECT_EQ(PlayOptions().Get(decl.option), c.nKept) << c.nSet;
        }
        ForgetEveryChoice();
    }
}

TEST_F(PlayOptionsFile, MenuItemsShowAndStoreTheChoices)
{
    {
        // Stored before the window is made, so that its menu has something other than the defaults
        // to show. Chording is left out and has to appear checked by default.
        PlayOptions options;
        options.Set(PlayOption::PauseWhenInactive, false);
        options.Set(PlayOption::Zoom, 2);
    }
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuGameChording").isChecked());
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuGamePauseInactive").isChecked());
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuGameNoGuess").isChecked());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuViewZoom200").isChecked());

    // Triggering turns an item over: chording goes from on to off, and the no-guess boards from
    // off to on.
    test::NamedChild<QAction>(window, "mnuGameChording").trigger();
    test::NamedChild<QAction>(window, "mnuGameNoGuess").trigger();
    // A new zoom is said to wait for the next start.
    prompter.m_answers.push_back(PromptAnswer::Ok);
    test::NamedChild<QAction>(window, "mnuViewZoom300").trigger();
    EXPECT_EQ(prompter.m_asked, std::vector<std::string>{"表示倍率は次回の起動から有効になります。"});
    // Made while the window is still open: a choice from the menu must not wait for the window to
    // close.
    const PlayOptions stored;
    EXPECT_FALSE(stored.IsOn(PlayOption::Chording));
    EXPECT_TRUE(stored.IsOn(PlayOption::NoGuess));
    EXPECT_EQ(stored.Get(PlayOption::Zoom), 3);
    // The zoom items exclude one another, so choosing 300 has to uncheck 200.
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuViewZoom200").isChecked());
}

// What is wrong with the file is said once the window is made, and not
// again at each change; each failure is one line on standard error.
TEST_F(PlayOptionsFile, TheWindowSaysOnceThatTheFileIsLeftAlone)
{
    // Puts a folder where the settings file belongs, which cannot be read as a file whatever the
    // user's rights are.
    QDir().mkpath(ConfigFile());
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    // Queued before the window is made, because the message already comes up in its constructor.
    prompter.m_answers.push_back(PromptAnswer::Ok);
    testing::internal::CaptureStderr();
    {
        TfrmKovMain window(test::OneFolder(dir.path()), prompter);
        ASSERT_EQ(prompter.m_asked.size(), 1u);
        EXPECT_NE(prompter.m_asked[0].find(ConfigFile().toStdString()), std::string::npos) << prompter.m_asked[0];
        test::NamedChild<QAction>(window, "mnuGameNoGuess").trigger();
        test::NamedChild<QAction>(window, "mnuGameChording").trigger();
        // Choices still count for the running game although they cannot be stored.
        EXPECT_TRUE(window.Options().IsOn(PlayOption::NoGuess));
        EXPECT_FALSE(window.Options().IsOn(PlayOption::Chording));
    }
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(prompter.m_asked.size(), 1u);
    const std::string strLine =
        "kovarine: settings file " + ConfigFile().toStdString() + " not read (not a regular file)";
    EXPECT_NE(strErr.find(strLine), std::string::npos) << strErr;
    // The first and the last place found are the same only when the line occurs once.
    EXPECT_EQ(strErr.find(strLine), strErr.rfind(strLine)) << strErr;
    EXPECT_TRUE(QFileInfo(ConfigFile()).isDir());
    // Removes the folder, so that the next test can have a real file at this path.
    QDir(ConfigFile()).removeRecursively();
}

} // namespace
} // namespace kov
