// kovarine.conf as a hostile machine leaves it: a FIFO, a folder or a
// device under its name, a file the player may not read, a full disk,
// garbage, a huge file, values no version of the game wrote. The game must
// start, keep what it cannot understand untouched, and say what is wrong.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/play_options.h"
#include "temp_folder.h"
#include "tests/records/unprivileged.h"

namespace kov {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// A forked child cannot skip the test for its parent, so it exits with this code and the parent
// does the skipping.
constexpr int kSkipped = 77;
// Exit codes run from 0 to 255, so a negative value cannot be mistaken for one. RunGuarded uses -1
// for a child ended by a signal.
constexpr int kTimedOut = -2;

// Runs fn in a forked child and gives its exit code, or kTimedOut when it
// has not ended within the time: a start that hangs fails the test rather
// than stopping the suite.
int RunGuarded(const std::function<int()>& fn, std::chrono::seconds timeout = std::chrono::seconds(20))
{
    const pid_t nPid = fork();
    // The child leaves through _exit, so it runs neither the exit handlers nor the static
    // destructors it copied from the test program. What fn changes in memory is lost to the
    // parent: only the exit code comes back.
    if (nPid == 0)
        _exit(fn());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int nStatus = 0;
    // With WNOHANG, waitpid gives 0 as long as the child is running, so this looks again every 10
    // ms until it ends or the deadline passes.
    while (waitpid(nPid, &nStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(nPid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends soon, and it collects the
            // child so that no zombie is left.
            waitpid(nPid, &nStatus, 0);
            return kTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// For children: what failed goes to stderr, where the test's output shows it.
struct ChildChecks {
    // A googletest failure noted in a forked child never reaches the parent's results. Failures
    // are counted here instead and become exit code 1.
    int nFailed = 0;
    void Check(bool bOk, const std::string& strWhat)
    {
        if (!bOk) {
            // stderr is unbuffered, so the line gets out although the child ends with _exit.
            std::fprintf(stderr, "failed: %s\n", strWhat.c_str());
            ++nFailed;
        }
    }
    int ExitCode() const { return nFailed == 0 ? 0 : 1; }
};

bool Contains(const std::string& str, const std::string& strPart) { return str.find(strPart) != std::string::npos; }

// One notice that names the file and, in the log, the cause.
bool OneNoticeNaming(const std::vector<SettingsNotice>& notices, const std::string& strPath,
                     const std::string& strCause)
{
    // Two notices are as wrong as none, since one cause must be told once.
    if (notices.size() != 1)
        return false;
    const SettingsNotice& notice = notices.front();
    // The player's text must name the file but need not give the cause. The log text needs both,
    // and has to fit on one line.
    return Contains(notice.strText, strPath) && Contains(notice.strLog, strPath) && Contains(notice.strLog, strCause) &&
           notice.strLog.find('\n') == std::string::npos;
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class HostileSettings : public testing::Test {
protected:
    HostileSettings()
    {
        // Reachable by the user nobody, for the tests that become it.
        fs::permissions(m_root.Path(), fs::perms(0755));
        // The member initialisers have run by now, so m_folder already holds its path. The folder
        // starts out empty, without a settings file.
        fs::create_directory(m_folder);
    }

    // Every option turned away from what it was.
    static void ToggleEveryOption(PlayOptions& options)
    {
        for (const OptionDecl& decl : kOptionDecls) {
            const int nValue = options.Get(decl.option);
            // A value at its maximum wraps round to the minimum, others go up by one. Zoom at its
            // default of 1 becomes 2, for example. The result stays in range and differs from
            // before as long as the range holds more than one value.
            options.Set(decl.option, nValue == decl.nMax ? decl.nMin : nValue + 1);
        }
    }

    // Must stay the first member, because the two paths below are built from it in order of
    // declaration.
    test::TempFolder m_root;
    fs::path m_folder = m_root.Path() / "kovarine";
    std::string m_strPath = (m_folder / "kovarine.conf").string();
};

TEST_F(HostileSettings, WhatIsNoFileUnderTheNameIsNeitherWaitedOnNorWritten)
{
    const struct {
        const char* pszName;
        std::function<void(const std::string&)> make;
        // The file type that stat must still report after the game has started and tried to save.
        mode_t kind;
    } cases[] = {
        {"FIFO", [](const std::string& strPath) { mkfifo(strPath.c_str(), 0644); }, S_IFIFO},
        {"folder", [](const std::string& strPath) { fs::create_directory(strPath); }, S_IFDIR},
        // A device reads without end. The node is the test's own, made
        // beside the name, so that a game that wrote through the link would
        // replace no device of the system's.
        {"link to a device",
         [](const std::string& strPath) {
             const std::string strDevice = strPath + ".zero";
             if (mknod(strDevice.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
                 fs::create_symlink(strDevice, strPath);
         },
         S_IFCHR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        c.make(m_strPath);
        // symlink_status looks at the name itself without following a link. When mknod was refused
        // no link was made either, and the case is passed over.
        if (!fs::exists(fs::symlink_status(m_strPath))) {
            // Only root makes device nodes.
            EXPECT_FALSE(test::RunningAsRoot());
            continue;
        }
        // Opening a FIFO for reading blocks until somebody writes to it. In a guarded child such a
        // start shows up as kTimedOut.
        const int nExit = RunGuarded([&] {
            ChildChecks checks;
            PlayOptions options(m_strPath);
            // TakeNotices also empties the list, so the later call reports only what has been
            // added since.
            checks.Check(OneNoticeNaming(options.TakeNotices(), m_strPath, "not a regular file"), "start notice");
            checks.Check(options.IsOn(PlayOption::Chording) && !options.IsOn(PlayOption::NoGuess) &&
                             options.Get(PlayOption::Zoom) == 1,
                         "defaults");
            ToggleEveryOption(options);
            checks.Check(!options.IsOn(PlayOption::Chording) && options.IsOn(PlayOption::NoGuess) &&
                             options.Get(PlayOption::Zoom) == 2,
                         "choices act");
            // Changing the options had to leave the odd file alone, yet this brings no second
            // notice: the one from the start covers it.
            checks.Check(options.TakeNotices().empty(), "said once");
            return checks.ExitCode();
        });
        EXPECT_EQ(nExit, 0) << (nExit == kTimedOut ? "the read waited" : "");
        struct stat status {};
        // stat follows the link, so for the third case this gives the kind of the device node
        // behind it.
        ASSERT_EQ(stat(m_strPath.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.kind);
        // This removes a link but not what it points to, so the node goes separately. For the
        // other cases there is no such node, and fs::remove then just returns false.
        fs::remove_all(m_strPath);
        fs::remove(m_strPath + ".zero");
        EXPECT_TRUE(fs::is_empty(m_folder)) << "a temp file was left";
    }
}

TEST_F(HostileSettings, AFileThePlayerMayNotReadIsIgnoredSaidAndKept)
{
    // Both values are the opposite of the defaults, so a file that was read after all would show
    // in the checks.
    const std::string strText = "[Game]\nNoGuess=true\nChording=false\n";
    test::WriteBytes(m_strPath, strText);
    fs::permissions(m_strPath, fs::perms::none);
    // Root may read a file whatever its mode, so the check has to run as an ordinary user.
    const int nExit = test::AsNobody([&] {
        ChildChecks checks;
        PlayOptions options(m_strPath);
        checks.Check(OneNoticeNaming(options.TakeNotices(), m_strPath, std::strerror(EACCES)), "start notice");
        checks.Check(!options.IsOn(PlayOption::NoGuess) && options.IsOn(PlayOption::Chording),
                     "defaults, not the file's values");
        options.Set(PlayOption::NoGuess, true);
        checks.Check(options.IsOn(PlayOption::NoGuess) && options.TakeNotices().empty(), "acts, said once");
        return checks.ExitCode();
    });
    EXPECT_EQ(nExit, 0);
    // The mode is put back first so that the test itself can read the file for the comparison.
    fs::permissions(m_strPath, fs::perms(0644));
    EXPECT_EQ(ReadBytes(m_strPath), std::vector<std::uint8_t>(strText.begin(), strText.end()));
}

// A disk with no room: a tmpfs of a few pages, filled, mounted over the
// config folder in a mount namespace of the child's own.
TEST_F(HostileSettings, AFullDiskIsSaidAtTheFirstFailedChangeOnlyAndTheNextSavesAll)
{
    const int nExit = RunGuarded([&] {
        // Needs the right to mount, without which the test is skipped. Making the mounts private
        // keeps the tmpfs from spreading to the parent's namespace, and it vanishes when the child
        // ends.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=32k") != 0)
            return kSkipped;
        ChildChecks checks;
        const std::string strText = "[Game]\nNoGuess=false\n";
        // Written while there is still room, so that there is an earlier file for a failed save to
        // damage.
        test::WriteBytes(m_strPath, strText);
        PlayOptions options(m_strPath);
        checks.Check(options.TakeNotices().empty(), "a good start");

        const std::string strFiller = (m_folder / "filler").string();
        {
            std::ofstream filler(strFiller, std::ios::binary);
            const std::string strBlock(4096, 'x');
            // Flushing after each block makes a lack of room show at once. The tmpfs holds 32 KiB,
            // eight blocks of 4096 bytes at most, so the loop soon ends.
            while (filler.write(strBlock.data(), static_cast<std::streamsize>(strBlock.size())) && filler.flush()) {
            }
        }
        options.Set(PlayOption::NoGuess, true);
        checks.Check(OneNoticeNaming(options.TakeNotices(), m_strPath, std::strerror(ENOSPC)), "first failure said");
        options.Set(PlayOption::Chording, false);
        const std::vector<SettingsNotice> second = options.TakeNotices();
        // The second failure has an empty player text but still a log line that names the file.
        checks.Check(second.size() == 1 && second[0].strText.empty() && Contains(second[0].strLog, m_strPath),
                     "second failure only logged");
        checks.Check(options.IsOn(PlayOption::NoGuess) && !options.IsOn(PlayOption::Chording), "choices act");
        const std::vector<std::uint8_t> after = ReadBytes(m_strPath);
        // A save that truncated the file before writing would have lost the old text here.
        checks.Check(std::string(after.begin(), after.end()) == strText, "file as it was");
        checks.Check(NamesIn(m_folder) == std::vector<std::string>{"filler", "kovarine.conf"}, "no temp file left");

        fs::remove(strFiller);
        // Only Zoom is changed now, but the two changes that could not be saved must go to the
        // file with it.
        options.Set(PlayOption::Zoom, 2);
        checks.Check(options.TakeNotices().empty(), "saved once there is room");
        // A new object knows nothing of the choices held in memory, so it shows what really
        // reached the file.
        const PlayOptions reread(m_strPath);
        checks.Check(reread.IsOn(PlayOption::NoGuess) && !reread.IsOn(PlayOption::Chording) &&
                         reread.Get(PlayOption::Zoom) == 2,
                     "every change saved");
        return checks.ExitCode();
    });
    if (nExit == kSkipped)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    EXPECT_EQ(nExit, 0);
}

TEST_F(HostileSettings, WhatIsNotASettingsFileIsLeftByteForByte)
{
    std::string strBinary;
    // The cast keeps the low byte: i = 37 gives 259, stored as 3. As 7 is odd, each of the 256
    // byte values turns up, zero included, 16 times in all.
    for (int i = 0; i < 4096; ++i)
        strBinary.push_back(static_cast<char>(i * 7));
    // The last two cases contain a valid NoGuess=true. One line that does not belong is enough for
    // the whole file to be refused, valid settings included.
    const struct {
        const char* pszName;
        std::string text;
    } cases[] = {
        {"binary", strBinary},
        {"junk text", std::string(4000, '%')},
        {"one line of prose among settings", "[Game]\nNoGuess=true\nplease keep this file\n"},
        {"Latin-1", "[Game]\nNoGuess=true\nName=caf\xE9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        test::WriteBytes(m_strPath, c.text);
        PlayOptions options(m_strPath);
        EXPECT_TRUE(OneNoticeNaming(options.TakeNotices(), m_strPath, "not a settings file"));
        EXPECT_FALSE(options.IsOn(PlayOption::NoGuess));
        ToggleEveryOption(options);
        // Had NoGuess=true been taken from the file, toggling would have turned it off. The choice
        // acts in memory although it is not saved.
        EXPECT_TRUE(options.IsOn(PlayOption::NoGuess));
        EXPECT_TRUE(options.TakeNotices().empty());
        EXPECT_EQ(ReadBytes(m_strPath), std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
        // No temporary file and no backup copy may appear beside the original.
        EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"kovarine.conf"});
    }
}

// Bytes this process has read through any call, from the kernel's count.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string strName;
    long long nValue = 0;
    // Each line is a name with its colon and then a number, so the two reads stay in step.
    while (io >> strName >> nValue) {
        if (strName == "rchar:")
            return nValue;
    }
    // Returned when the count cannot be had. The caller checks for it before relying on a
    // difference.
    return -1;
}

TEST_F(HostileSettings, AFiftyMegabyteFileIsNeitherReadNorRewritten)
{
    {
        std::ofstream file(m_strPath, std::ios::binary);
        file << "[Game]\nNoGuess=true\n";
        // Ten characters, 53 dots and the line end make 64 bytes, the divisor in the loop below.
        // That gives 819200 lines, or 50 MiB, plus the two lines at the top.
        const std::string strLine = "; padding " + std::string(53, '.') + "\n";
        for (int i = 0; i < 50 * 1024 * 1024 / 64; ++i)
            file << strLine;
    }
    struct stat before {};
    ASSERT_EQ(stat(m_strPath.c_str(), &before), 0);
    ASSERT_GE(before.st_size, 50 * 1024 * 1024);

    // Taken just before the options are built, so that the difference covers both the start and
    // the attempts to save.
    const long long nReadBefore = BytesReadSoFar();
    ASSERT_GE(nReadBefore, 0);
    PlayOptions options(m_strPath);
    EXPECT_TRUE(OneNoticeNaming(options.TakeNotices(), m_strPath, "larger than"));
    ToggleEveryOption(options);
    // The allowance of 1 MiB leaves room for small reads of other files and is far below the 50
    // MiB that reading this one would add.
    EXPECT_LT(BytesReadSoFar() - nReadBefore, 1024 * 1024);
    EXPECT_TRUE(options.IsOn(PlayOption::NoGuess)) << "the file's NoGuess=true was not taken";

    struct stat after {};
    ASSERT_EQ(stat(m_strPath.c_str(), &after), 0);
    // The same inode shows that no new file was renamed over this one. The same size and time, to
    // the nanosecond, show that it was not written in place either.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(HostileSettings, BadValuesMeanTheDefaultAndStayUntilTheirOptionIsChanged)
{
    // The file is well formed and only two of its values are unusable, so it is not refused as a
    // whole: Chording=false still counts.
    test::WriteBytes(m_strPath, std::string("[Game]\nNoGuess=maybe\nChording=false\n\n[View]\nZoom=99\n; mine\n"));
    PlayOptions options(m_strPath);
    EXPECT_FALSE(options.IsOn(PlayOption::NoGuess));
    EXPECT_EQ(options.Get(PlayOption::Zoom), 1);
    EXPECT_FALSE(options.IsOn(PlayOption::Chording));
    // A bad value falls back to the default without a notice.
    EXPECT_TRUE(options.TakeNotices().empty());

    // This option has no line yet. One is added at the end of its section, ahead of the blank
    // line, and the bad values and the player's comment stay as they are.
    options.Set(PlayOption::PauseWhenInactive, false);
    std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Game]\nNoGuess=maybe\nChording=false\nPauseWhenInactive=false\n\n[View]\nZoom=99\n; mine\n");
    // Only now is 99 replaced, in its own line, while NoGuess=maybe still stands because that
    // option was not set.
    options.Set(PlayOption::Zoom, 2);
    bytes = ReadBytes(m_strPath);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Game]\nNoGuess=maybe\nChording=false\nPauseWhenInactive=false\n\n[View]\nZoom=2\n; mine\n");
    EXPECT_TRUE(options.TakeNotices().empty());
}

TEST_F(HostileSettings, TwoCopiesKeepEachOthersChanges)
{
    PlayOptions first(m_strPath);
    // Both are built before either saves, so neither has seen the other's change when its own turn
    // comes.
    PlayOptions second(m_strPath);
    first.Set(PlayOption::NoGuess, true);
    second.Set(PlayOption::Chording, false);
    // The second save by the first object. Writing out all the values it holds in memory would
    // bring Chording back to its default.
    first.Set(PlayOption::Zoom, 3);
    const PlayOptions reread(m_strPath);
    EXPECT_TRUE(reread.IsOn(PlayOption::NoGuess));
    EXPECT_FALSE(reread.IsOn(PlayOption::Chording));
    EXPECT_EQ(reread.Get(PlayOption::Zoom), 3);
}

TEST_F(HostileSettings, ALinkStaysALinkAndTheFileKeepsItsMode)
{
    // The real file lies outside the config folder, so a save has to follow the link to reach it.
    const fs::path target = m_root.Path() / "dotfiles" / "kovarine.conf";
    fs::create_directories(target.parent_path());
    test::WriteBytes(target.string(), std::string("[Game]\nNoGuess=false\n"));
    fs::permissions(target, fs::perms(0600));
    fs::create_symlink(target, m_strPath);

    PlayOptions options(m_strPath);
    options.Set(PlayOption::NoGuess, true);
    EXPECT_TRUE(options.TakeNotices().empty());
    // Renaming a new file over the link's own name would leave a plain file here and the old text
    // in the target.
    EXPECT_TRUE(fs::is_symlink(m_strPath));
    const std::vector<std::uint8_t> bytes = ReadBytes(target.string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Game]\nNoGuess=true\n");
    // A save that makes a new file has to carry the mode over, or a file private to its owner
    // could become readable by others.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms(0600));
}

} // namespace
} // namespace kov
