#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "picture_fixture.h"
#include "program_folder.h"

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

class CountingPrompter : public Prompter {
public:
    int m_nAsked = 0;
    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon, PromptButtons) override
    {
        ++m_nAsked;
        // Seen by the parent of a death test.
        std::fprintf(stderr, "[%s] %s\n", strTitle.c_str(), strText.c_str());
        return PromptAnswer::No;
    }
};

TEST(SoundAtStart, WithADeviceEverySoundLoadsAndNothingIsAsked)
{
    // The test runs with SDL's dummy driver: a device that plays nowhere.
    QTemporaryDir dir;
    WriteFolderWithRealSounds(dir.path());
    CountingPrompter prompter;
    TfrmKovMain window(test::OneFolder(dir.path()), prompter);
    EXPECT_EQ(prompter.m_nAsked, 0);
    EXPECT_TRUE(window.mnuOption->isEnabled());
    EXPECT_TRUE(window.mnuOptBGM->isEnabled());
    EXPECT_TRUE(window.mnuOptBGM->isChecked());
    EXPECT_TRUE(window.mnuOptSE->isEnabled());
    EXPECT_TRUE(window.mnuOptSE->isChecked());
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
            CountingPrompter prompter;
            TfrmKovMain window(test::OneFolder(dir.path()), prompter);
        },
        testing::ExitedWithCode(255),
        "\\[KOVARINE - 警告\\] サウンドが一部または全て演奏できません。\n"
        "ゲームを開始しますか？\n\\[KOVARINE - エラー\\] ゲームが開始できませんでした！");
}

} // namespace
} // namespace kov
