#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "game/player_texts.h"
#include "named_child.h"
#include "picture_fixture.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

// A program folder with the game's own sounds, as the build lays them
// beside the binaries.
void WriteFolderWithRealSounds(const QString& strFolder)
{
    test::WritePictures(strFolder);
    const QString strSounds = QCoreApplication::applicationDirPath() + QStringLiteral("/sounds");
    QDir(strFolder).mkpath(QStringLiteral("sounds"));
    for (const QString& strName : QDir(strSounds).entryList(QDir::Files))
        QFile::copy(strSounds + QLatin1Char('/') + strName, strFolder + QStringLiteral("/sounds/") + strName);
}

TEST(SoundAtStart, WithADeviceEverySoundLoadsAndNothingIsAsked)
{
    // The test runs with SDL's dummy driver: a device that plays nowhere.
    QTemporaryDir dir;
    WriteFolderWithRealSounds(dir.path());
    test::EchoPrompter prompter;
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    EXPECT_EQ(prompter.m_nAsked, 0);
    EXPECT_TRUE(test::NamedChild<QMenu>(window, "mnuOption").isEnabled());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptBGM").isEnabled());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptBGM").isChecked());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptSE").isEnabled());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptSE").isChecked());
}

// The cache folder reaches the music player: once the title music plays
// from the whole SoundFont, the trimmed one for the next start appears.
TEST(SoundAtStart, TheFirstStartLeavesATrimmedSoundFontInTheCacheFolder)
{
    QTemporaryDir dir;
    WriteFolderWithRealSounds(dir.path());
    test::EchoPrompter prompter;
    const QDir cache(dir.path() + QStringLiteral("/cache"));
    TfrmKovMain window(GameFolders{dir.path(), dir.path(), cache.path()}, prompter);
    const QStringList filter = {QStringLiteral("trimmed-*.sf2")};
    QElapsedTimer waited;
    waited.start();
    while (cache.entryList(filter, QDir::Files).isEmpty() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(cache.entryList(filter, QDir::Files).size(), 1);
    EXPECT_EQ(prompter.m_nAsked, 0);
}

class LateSoundFontAtStart : public ::testing::TestWithParam<const char*> {};

// The SoundFont loads while the window comes up, in either sound mode, so a
// SoundFont that turns out to be missing is known only after the window is
// there: then the music items go grey and the warning comes, as it would
// have at start.
TEST_P(LateSoundFontAtStart, ASoundFontFailingAfterTheWindowIsUpStillWarns)
{
    QTemporaryDir dir;
    WriteFolderWithRealSounds(dir.path());
    QFile ini(dir.filePath(QStringLiteral("sounds/kov_snds.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QByteArray("[Mode]\nSoundStyle=") + GetParam() + "\n[Music]\nSoundFont=no-such.sf2\n");
    ini.close();

    test::EchoPrompter prompter;
    prompter.m_answer = PromptAnswer::Yes;
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    EXPECT_EQ(prompter.m_nAsked, 0) << "the window waited for the SoundFont";
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptBGM").isEnabled());

    QElapsedTimer waited;
    waited.start();
    while (prompter.m_nAsked == 0 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(prompter.m_nAsked, 1);
    EXPECT_EQ(prompter.m_strLastText, kTextSoundWarning);
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuOptBGM").isEnabled());
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuOptBGM").isChecked());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptSE").isEnabled());
    EXPECT_TRUE(test::NamedChild<QMenu>(window, "mnuOption").isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, LateSoundFontAtStart, ::testing::Values("1", "2"),
                         [](const auto& info) { return std::string(info.param[0] == '1' ? "directx" : "media"); });

// An effect whose chunk walk once never ended: the window appears, the
// effect is merely missing and the player is warned as for any damage.
TEST(SoundAtStart, EffectWithAWrappingChunkSizeIsWarnedAbout)
{
    QTemporaryDir dir;
    WriteFolderWithRealSounds(dir.path());
    QFile effect(dir.path() + QStringLiteral("/sounds/effect00.wav"));
    ASSERT_TRUE(effect.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const char kRiff[20] = {'R', 'I', 'F', 'F', 12,  0,   0,      0,      'W',    'A',
                            'V', 'E', 'J', 'U', 'N', 'K', '\xf8', '\xff', '\xff', '\xff'};
    ASSERT_EQ(effect.write(kRiff, sizeof kRiff), 20);
    effect.close();
    test::EchoPrompter prompter;
    prompter.m_answer = PromptAnswer::Yes;

    alarm(30); // a walk that loops ends the test here
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    alarm(0);

    EXPECT_EQ(prompter.m_nAsked, 1);
    EXPECT_EQ(prompter.m_strLastText, "サウンドが一部または全て演奏できません。\nゲームを開始しますか？");
    EXPECT_FALSE(test::NamedChild<QAction>(window, "mnuOptSE").isEnabled());
    EXPECT_TRUE(test::NamedChild<QAction>(window, "mnuOptBGM").isEnabled());
    EXPECT_TRUE(test::NamedChild<QMenu>(window, "mnuOption").isEnabled());
}

TEST(SoundAtStart, WithoutADeviceTheWarningIsAskedAndNoEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // An audio driver that does not exist: no device can be opened.
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            QTemporaryDir dir;
            WriteFolderWithRealSounds(dir.path());
            test::EchoPrompter prompter;
            TfrmKovMain window(test::OneFolder(dir.path()), prompter);
        },
        testing::ExitedWithCode(255),
        "\\[KOVARINE - 警告\\] サウンドが一部または全て演奏できません。\n"
        "ゲームを開始しますか？ icon 1 buttons 2\n\\[KOVARINE - エラー\\] ゲームが開始できませんでした！");
}

} // namespace
} // namespace kov
