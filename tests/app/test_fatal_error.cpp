#include <cstdio>
#include <ostream>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "picture_fixture.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

// A program folder with every picture, or all but one, or no pics at all.
struct BrokenFolder {
    bool bWithPics;
    const char* pszLeaveOut;
};

void PrintTo(const BrokenFolder& folder, std::ostream* pOut)
{
    *pOut << (folder.bWithPics ? "pics without " : "no pics") << (folder.pszLeaveOut ? folder.pszLeaveOut : "");
}

class FatalStart : public testing::TestWithParam<BrokenFolder> {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(FatalStart, MissingPictureEndsTheProgramWithStatusMinusOne)
{
    const BrokenFolder folder = GetParam();
    QTemporaryDir dir;
    if (folder.bWithPics)
        test::WritePictures(dir.path(), folder.pszLeaveOut);
    test::EchoPrompter prompter;
    // The child ends without running destructors, so its folder goes now.
    prompter.m_onAsk = [&dir] { dir.remove(); };
    // Error icon (2) with an OK button (0), then exit status -1, seen as 255.
    EXPECT_EXIT(TfrmKovMain(test::OneFolder(dir.path()), prompter), testing::ExitedWithCode(255),
                "\\[KOVARINE - エラー\\] イメージ読み込みに失敗しました！ icon 2 buttons 0");
}

// The last sheet is needed at start-up even though its level may be locked.
INSTANTIATE_TEST_SUITE_P(Folders, FatalStart,
                         testing::Values(BrokenFolder{false, nullptr}, BrokenFolder{true, "hexas5"},
                                         BrokenFolder{true, "logo"}));

TEST(FatalStartOther, SaveFileThatIsNotOneEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    QFile file(dir.path() + QStringLiteral("/kov_save.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1023, 'K'));
    file.close();
    test::EchoPrompter prompter;
    // The child ends without running destructors, so its folder goes now.
    prompter.m_onAsk = [&dir] { dir.remove(); };
    // The child runs in a folder of its own, so only the file name is known.
    EXPECT_EXIT(TfrmKovMain(test::OneFolder(dir.path()), prompter), testing::ExitedWithCode(255),
                "\\[KOVARINE - エラー\\] \"/[^\"]*/kov_save.dat\" は、セーブファイルではありません！ icon 2");
}

TEST(FatalStartOther, NoToTheSoundWarningEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    // Pictures but no sounds folder: the default mode finds no sound at all.
    test::WritePictures(dir.path());
    test::EchoPrompter prompter;
    // The child ends without running destructors, so its folder goes now.
    prompter.m_onAsk = [&dir] { dir.remove(); };
    EXPECT_EXIT(TfrmKovMain(test::OneFolder(dir.path()), prompter), testing::ExitedWithCode(255),
                "KOVARINE - 警告.*\\[KOVARINE - エラー\\] ゲームが開始できませんでした！ icon 2 buttons 0");
}

} // namespace
} // namespace kov
