// The window meeting its records folder as a hostile machine leaves it:
// temporaries of a copy killed while saving, a lock another copy keeps at
// start or at the close, a disk with no room for the first save file.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "child_process.h"
#include "failing_calls.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "recording_prompter.h"

namespace kov {
namespace {

using namespace std::chrono_literals;

class HostileRecordsFolder : public testing::Test {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void SetUp() override { test::WriteProgramFolder(m_data.path()); }

    GameFolders Folders() const { return GameFolders{m_data.path(), m_records.path(), {}}; }
    std::string RecordsFile(const char* pszName) const { return (m_records.path() + '/' + pszName).toStdString(); }

    QTemporaryDir m_data;
    QTemporaryDir m_records;
};

TEST_F(HostileRecordsFolder, TemporariesOfACopyKilledWhileSavingAreRemoved)
{
    const QStringList leftovers{"kov_save.dat.tmp", "kov_noguess.dat.tmp"};
    // Not the game's: another program's temporary, and a file of ours.
    const QStringList kept{"kov_notes.txt.tmp", "other.dat.tmp", "kov_noguess.dat"};
    for (const QString& strName : leftovers + kept) {
        QFile file(m_records.filePath(strName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    test::QueuedAnswers prompter;
    TfrmKovMain window(Folders(), prompter);
    for (const QString& strName : leftovers)
        EXPECT_FALSE(QFile::exists(m_records.filePath(strName))) << strName.toStdString();
    for (const QString& strName : kept)
        EXPECT_TRUE(QFile::exists(m_records.filePath(strName))) << strName.toStdString();
    EXPECT_EQ(QFileInfo(m_records.filePath(QStringLiteral("kov_save.dat"))).size(), 1024);
}

// Asks through the recording prompter, first doing what the test needs
// done at the moment of the question.
class PromptHook : public test::RecordingPrompter {
public:
    using RecordingPrompter::RecordingPrompter;
    std::function<void()> m_onAsk;

    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override
    {
        if (m_onAsk)
            m_onAsk();
        return RecordingPrompter::Ask(strText, strTitle, icon, buttons);
    }
};

std::string WaitQuestion(const std::string& strLockFile)
{
    return "他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。\n" + strLockFile +
           "\nもう少し待ちますか？「いいえ」で終了します。";
}

// Another copy keeps the lock: the notice says so while the game waits,
// then the player is asked, waits again, and the game starts once the other
// copy lets go.
TEST_F(HostileRecordsFolder, LockHeldByAnotherCopyShowsTheNoticeThenAsksToWaitAgain)
{
    test::ChildProcess holder(
        {test::HelperPath(), "hold", m_records.path().toStdString(), RecordsFile("order.log"), "other"});
    ASSERT_EQ(holder.ReadLine(10s), "ready");
    ASSERT_EQ(holder.ReadLine(10s), "locked");

    // Runs while the game polls the lock, if the notice lets events through.
    QString strNoticeSeen;
    QTimer::singleShot(1000, [&strNoticeSeen] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            if (pLabel != nullptr && pLabel->isVisible() && pLabel->objectName() == QStringLiteral("LockWaitWindow"))
                strNoticeSeen = pLabel->text();
        }
    });
    PromptHook prompter(PromptAnswer::Yes);
    prompter.m_onAsk = [&holder] {
        holder.WriteLine("release");
        EXPECT_EQ(holder.ReadLine(10s), "unlocked");
    };
    const auto start = std::chrono::steady_clock::now();
    TfrmKovMain window(Folders(), prompter);

    EXPECT_GE(std::chrono::steady_clock::now() - start, kLockPatience);
    EXPECT_EQ(strNoticeSeen, QStringLiteral("他の KOVARINE が記録を保存しています…"));
    const test::RecordingPrompter::Question expected{WaitQuestion(RecordsFile("KOV_WIN_MUTEX")), "KOVARINE - 待機",
                                                     PromptIcon::Question, PromptButtons::YesNo};
    EXPECT_EQ(prompter.Asked(), std::vector{expected});
    EXPECT_EQ(QFileInfo(m_records.filePath(QStringLiteral("kov_save.dat"))).size(), 1024);
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        EXPECT_FALSE(pWidget->objectName() == QStringLiteral("LockWaitWindow") && pWidget->isVisible());
}

// The lock held through an open of KOV_WIN_MUTEX of its own, which flock
// treats as another holder even in the same process.
class HeldLock {
public:
    explicit HeldLock(const QString& strFolder)
        : m_hFile(open((strFolder + QStringLiteral("/KOV_WIN_MUTEX")).toLocal8Bit().constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_hFile < 0 || flock(m_hFile, LOCK_EX) != 0)
            throw std::runtime_error("the lock could not be taken");
    }
    ~HeldLock() { close(m_hFile); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_hFile;
};

// A death test's child runs the test again, with temporary folders of its
// own, so their names are matched rather than known.
constexpr const char* kSomeFolder = "/[^ \n]*";

TEST_F(HostileRecordsFolder, NoToWaitingAgainQuitsWithoutAWindow)
{
    test::EchoPrompter prompter;
    prompter.m_answer = PromptAnswer::No;
    EXPECT_EXIT(
        {
            const HeldLock lock(m_records.path());
            TfrmKovMain(Folders(), prompter);
        },
        testing::ExitedWithCode(255),
        std::string("kovarine: ") + kSomeFolder +
            "/KOV_WIN_MUTEX: flock: still held by another copy after 3000 ms\n.*" +
            "\\[KOVARINE - 待機\\] 他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。\n" + kSomeFolder +
            "/KOV_WIN_MUTEX\nもう少し待ちますか？「いいえ」で終了します。 icon 3 buttons 2\n");
}

// The settings changed in a game are saved at its close; with the lock kept
// by another copy nothing is written, and the warning says why.
TEST_F(HostileRecordsFolder, CloseWithTheLockHeldWritesNothingAndSaysWhy)
{
    test::RecordingPrompter prompter(PromptAnswer::Ok);
    TfrmKovMain window(Folders(), prompter);
    window.show();
    window.Flow().ChangeLevel(0);
    QFile save(m_records.filePath(QStringLiteral("kov_save.dat")));
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    const QByteArray before = save.readAll();
    save.close();

    {
        const HeldLock lock(m_records.path());
        EXPECT_TRUE(window.close());
    }
    ASSERT_EQ(prompter.Asked().size(), 2u);
    const test::RecordingPrompter::Question expected{
        "ファイル書き込みに失敗しました！\n" + RecordsFile("kov_save.dat") +
            "\n他の KOVARINE が記録ファイルを使い続けています（KOV_WIN_MUTEX）。",
        "警告", PromptIcon::Warning, PromptButtons::Ok};
    EXPECT_EQ(prompter.Asked()[1], expected);
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    EXPECT_EQ(save.readAll(), before);
}

// A record that could not be stored when it was won (another copy kept the
// lock) is written at the close, although no setting changed.
TEST_F(HostileRecordsFolder, RecordNotStoredWhenWonIsWrittenAtTheClose)
{
    test::RecordingPrompter prompter(PromptAnswer::Ok);
    {
        // The first start leaves settings to save; the second has none.
        TfrmKovMain first(Folders(), prompter);
        first.show();
        ASSERT_TRUE(first.close());
        prompter.m_asked.clear();
    }
    TfrmKovMain window(Folders(), prompter);
    window.show();
    const std::string strName = "LATE        ";
    window.Save().KeepUnstored(1, strName, 1230);
    ASSERT_FALSE(window.Save().SettingsChanged());

    EXPECT_TRUE(window.close());
    EXPECT_EQ(prompter.Asked().size(), 1u) << "only the question to close";
    Random15 random;
    SaveFile save(RecordsFile("kov_save.dat"), random);
    std::string strMessage;
    ASSERT_EQ(save.LoadSave(strMessage, true), 0) << strMessage;
    EXPECT_EQ(save.m_records.GetRecName(1, 0), strName);
    EXPECT_EQ(save.m_records.GetRecTime(1, 0), 1230);
}

// A tmpfs of the child's own, filled to the last byte, over the records
// folder; false where the child may not mount one.
bool FillWithAFullDisk(const QString& strFolder)
{
    const QByteArray folder = strFolder.toLocal8Bit();
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("kov-full", folder.constData(), "tmpfs", 0, "size=16k") != 0)
        return false;
    QFile filler(strFolder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

// The first start on a full disk cannot make the save file: the box names
// the file, the reason and the folder that is full, and stderr has it too.
TEST_F(HostileRecordsFolder, FullDiskAtTheFirstStartNamesTheFileAndTheFolder)
{
    test::EchoPrompter prompter;
    const std::string strTemp = std::string(kSomeFolder) + "/kov_save.dat.tmp";
    const std::string strReason = std::strerror(ENOSPC);
    EXPECT_EXIT(
        {
            // Without the right to mount, no free inode is the full disk.
            if (!FillWithAFullDisk(m_records.path()))
                test::FailCall(test::Call::Open, m_records.filePath(QStringLiteral("kov_save.dat.tmp")).toStdString(),
                               ENOSPC);
            TfrmKovMain(Folders(), prompter);
        },
        testing::ExitedWithCode(255),
        "kovarine: " + strTemp + ": (open|write): " + strReason + "\n.*" +
            "\\[KOVARINE - エラー\\] ファイル(作成|書き込み)に失敗しました！\n" + strTemp + "\n" + strReason +
            "\nフォルダ " + kSomeFolder + " のあるディスクがいっぱいです。 icon 2 buttons 0\n");
}

} // namespace
} // namespace kov
