#include <memory>

#include <QDir>
#include <QFile>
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
    PlayOptionsFile() { ForgetEveryChoice(); }
    ~PlayOptionsFile() override { ForgetEveryChoice(); }
};

TEST_F(PlayOptionsFile, DefaultsWithoutAFileAndNoFileWrittenByReading)
{
    const PlayOptions options;
    EXPECT_TRUE(options.Chording());
    EXPECT_TRUE(options.PauseWhenInactive());
    EXPECT_FALSE(options.NoGuess());
    EXPECT_EQ(options.Zoom(), 1);
    EXPECT_FALSE(QFile::exists(ConfigFile()));
}

TEST_F(PlayOptionsFile, ChoicesLandInTheConfigFolderAndSurviveARestart)
{
    {
        PlayOptions options;
        options.SetChording(false);
        options.SetPauseWhenInactive(false);
        options.SetNoGuess(true);
        options.SetZoom(3);
    }
    ASSERT_TRUE(QFile::exists(ConfigFile()));
    const QSettings file(ConfigFile(), QSettings::NativeFormat);
    EXPECT_EQ(file.value("Game/NoGuess").toString(), QStringLiteral("true"));
    EXPECT_EQ(file.value("View/Zoom").toInt(), 3);

    const PlayOptions reread;
    EXPECT_FALSE(reread.Chording());
    EXPECT_FALSE(reread.PauseWhenInactive());
    EXPECT_TRUE(reread.NoGuess());
    EXPECT_EQ(reread.Zoom(), 3);
}

TEST_F(PlayOptionsFile, AHandEditedZoomOutOfRangeIsClamped)
{
    struct Case {
        const char* pszStored;
        int nZoom;
    };
    for (const Case& c : {Case{"0", 1}, Case{"-4", 1}, Case{"2", 2}, Case{"7", 3}, Case{"big", 1}}) {
        SCOPED_TRACE(c.pszStored);
        {
            QSettings file(ConfigFile(), QSettings::NativeFormat);
            file.setValue("View/Zoom", QString::fromLatin1(c.pszStored));
            file.sync();
        }
        EXPECT_EQ(PlayOptions().Zoom(), c.nZoom);
    }
}

TEST_F(PlayOptionsFile, MenuItemsShowAndStoreTheChoices)
{
    {
        PlayOptions options;
        options.SetPauseWhenInactive(false);
        options.SetZoom(2);
    }
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuGameChording").isChecked());
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuGamePauseInactive").isChecked());
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuGameNoGuess").isChecked());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuViewZoom200").isChecked());

    test::NamedChild<QAction>(window, "mnuGameChording").trigger();
    test::NamedChild<QAction>(window, "mnuGameNoGuess").trigger();
    // A new zoom is said to wait for the next start.
    prompter.m_answers.push_back(PromptAnswer::Ok);
    test::NamedChild<QAction>(window, "mnuViewZoom300").trigger();
    EXPECT_EQ(prompter.m_asked, std::vector<std::string>{"表示倍率は次回の起動から有効になります。"});
    const PlayOptions stored;
    EXPECT_FALSE(stored.Chording());
    EXPECT_TRUE(stored.NoGuess());
    EXPECT_EQ(stored.Zoom(), 3);
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuViewZoom200").isChecked());
}

} // namespace
} // namespace kov
