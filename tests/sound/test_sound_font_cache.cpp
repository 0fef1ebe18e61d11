// The cache where the machine is against it: damaged files, a folder in
// the file's way, a disk without room.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cache_fixtures.h"
#include "folder_watch.h"
#include "sound/music/midi_synth.h"
#include "sound/soundfont/sound_font_cache.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// What the game's pieces need of the SoundFont, as the full file's synth
// pins it.
PresetNotes GameNeeds(const std::string& strSoundFont)
{
    // No cache folder is given, so the needs come from the full SoundFont and not from a trimmed
    // file.
    const LoadedSynth full = LoadSynth(GamePieces(), strSoundFont);
    EXPECT_TRUE(full.pSynth);
    // EXPECT_TRUE lets the function go on, so a null synth gives empty needs here instead of a
    // crash.
    return full.pSynth ? full.pSynth->PresetsToSound() : PresetNotes{};
}

std::vector<Bytes> GamePieceBytes()
{
    std::vector<Bytes> v;
    for (const PendingPiece& pending : GamePieces())
        v.push_back(pending.piece.vBytes);
    return v;
}

// Where the body of the first chunk named strId begins, and its size.
std::pair<size_t, size_t> ChunkBody(const Bytes& vFile, const std::string& strId)
{
    // Finds the first place where the letters occur, without walking the chunks. After the four
    // letters come four size bytes, lowest first, then the body: the hex bytes 10 02 00 00 give
    // 0x210, or 528, and the body starts 8 bytes after the id.
    const auto it = std::search(vFile.begin(), vFile.end(), strId.begin(), strId.end());
    EXPECT_LE(it + 8, vFile.end()) << "no " << strId << " chunk";
    if (it + 8 > vFile.end())
        return {0, 0};
    return {static_cast<size_t>(it - vFile.begin()) + 8, it[4] | (it[5] << 8) | (it[6] << 16) | (it[7] << 24)};
}

bool OnlyNotesOfFailure(const std::vector<std::string>& vNames)
{
    // True for an empty list too, so a caller that accepts notes of failure also accepts that no
    // file was made.
    return std::all_of(vNames.begin(), vNames.end(),
                       [](const std::string& strName) { return strName.ends_with(".failed"); });
}

TEST(SoundFontCache, ACachedFileWhoseBytesChangedIsNeverPlayedAndIsMadeAgain)
{
    const struct {
        const char* szName;
        // Changes bytes in place and keeps the length. Flipping 0x20 in the first byte of phdr
        // turns the case of a letter, such as A, 0x41, into a, 0x61, so even one changed bit has
        // to be noticed.
        std::function<void(Bytes&)> fnSpoil;
    } aCases[] = {
        // FluidSynth loads it all the same, and the music plays in silence.
        {"samples zeroed",
         [](Bytes& v) {
             // Only the sample data becomes zero; ids and sizes stay, so the file keeps its form
             // and only a look at its content can tell.
             const auto [nAt, nSize] = ChunkBody(v, "smpl");
             std::fill_n(v.begin() + static_cast<std::ptrdiff_t>(nAt), nSize, 0);
         }},
        {"a letter of a preset's name", [](Bytes& v) { v[ChunkBody(v, "phdr").first] ^= 0x20; }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        const TempFolder cache;
        const std::string strCached = MakeCache(kSmallSoundFont, cache.Path().string());
        const Bytes vMade = ReadBytes(strCached);
        Bytes vSpoilt = vMade;
        c.fnSpoil(vSpoilt);
        // Guards the test itself: with nothing changed, playing the cached file would be right.
        ASSERT_NE(vSpoilt, vMade);
        WriteBytes(strCached, vSpoilt);

        CaptureStderr();
        const LoadedSynth next = LoadSynth(GamePieces(), kSmallSoundFont, cache.Path().string());
        const std::string strError = GetCapturedStderr();
        ASSERT_TRUE(next.pSynth);
        EXPECT_FALSE(PlaysCachedFile(next)) << "the changed cached file was played";
        EXPECT_NE(strError.find("kovarine: " + strCached + ": "), std::string::npos) << strError;
        // A refused file has to come with an offer to make a new one; the && fails on an empty
        // function before it is called.
        ASSERT_TRUE(next.fnMakeCache && next.fnMakeCache());
        // One file under the same name: the damaged one is replaced, and neither a temporary file
        // nor a note of failure stays beside it.
        EXPECT_EQ(FilesIn(cache.Path()), std::vector{fs::path(strCached).filename().string()});
        EXPECT_EQ(ReadBytes(strCached), vMade) << "not made again as it was";
    }
}

TEST(SoundFontCache, AFolderInTheCachedFilesPlaceCostsOneAttemptUntilTheSoundFontChanges)
{
    const TempFolder folder;
    // A copy, because the test later moves its write time.
    const std::string strSoundFont = folder.Write("gm.sf2", ReadBytes(kSmallSoundFont));
    const std::string strCache = folder.File("cache");
    const std::string strCached = MakeCache(strSoundFont, strCache);
    fs::remove(strCached);
    // The inner folder makes this one non-empty, so a file cannot be renamed over it and a plain
    // remove cannot clear the way.
    fs::create_directories(fs::path(strCached) / "something");

    CaptureStderr();
    const LoadedSynth first = LoadSynth(GamePieces(), strSoundFont, strCache);
    ASSERT_TRUE(first.fnMakeCache);
    EXPECT_FALSE(first.fnMakeCache());
    const std::string strError = GetCapturedStderr();
    EXPECT_NE(strError.find("kovarine: " + strCached + ": "), std::string::npos) << strError;

    // Started after the first attempt, so what it lists belongs to the second alone.
    FolderWatch watch(strCache);
    CaptureStderr();
    const LoadedSynth second = LoadSynth(GamePieces(), strSoundFont, strCache);
    // Passes if no maker is offered as well as if the maker gives up; the watch and stderr then
    // show whether any work was done.
    EXPECT_FALSE(second.fnMakeCache && second.fnMakeCache());
    EXPECT_EQ(watch.Made(), std::vector<std::string>{}) << "the SoundFont was trimmed again";
    EXPECT_EQ(GetCapturedStderr().find("kovarine: "), std::string::npos) << "the same failure said again";

    // The bytes stay the same and only the write time moves, by 5 seconds so that coarse file
    // times show it too. That alone has to lift the earlier failure.
    fs::last_write_time(strSoundFont, fs::last_write_time(strSoundFont) + std::chrono::seconds(5));
    const LoadedSynth changed = LoadSynth(GamePieces(), strSoundFont, strCache);
    EXPECT_TRUE(changed.fnMakeCache && changed.fnMakeCache()) << "the changed SoundFont was not trimmed";
    const LoadedSynth next = LoadSynth(GamePieces(), strSoundFont, strCache);
    EXPECT_TRUE(PlaysCachedFile(next));
}

TEST(SoundFontCache, WithLessRoomThanTwiceTheFileNothingIsWrittenUntilTheRoomGrows)
{
    const TempFolder folder;
    const std::string strCache = folder.File("cache");
    fs::create_directories(strCache);
    const PresetNotes needs = GameNeeds(kSmallSoundFont);
    const uint64_t nSize = TrimmedSoundFont(kSmallSoundFont, needs).Size();
    // One byte short of the limit. For a trimmed file of 1000 bytes, 1999 free is refused and the
    // 2000 set further down is enough.
    uint64_t nFree = 2 * nSize - 1;
    // The free space is read from nFree by reference, so the test changes the room by assignment
    // while the same cache object stays in use.
    const SoundFontCache cache(strCache, kSmallSoundFont, GamePieceBytes(),
                               [&nFree](const std::string&) { return nFree; });
    FolderWatch watch(strCache);

    EXPECT_FALSE(cache.Make(needs));
    EXPECT_TRUE(OnlyNotesOfFailure(watch.Made())) << "more than its note of the failure was written";
    EXPECT_FALSE(cache.Make(needs));
    EXPECT_EQ(watch.Made(), std::vector<std::string>{}) << "tried again with no more room";

    nFree = 2 * nSize;
    EXPECT_TRUE(cache.Make(needs));
    const std::vector<std::string> vFiles = FilesIn(strCache);
    // Stops here on an empty folder, where front() would have no element.
    ASSERT_EQ(vFiles.size(), 1u) << "the note of the failure stayed";
    EXPECT_EQ(fs::file_size(fs::path(strCache) / vFiles.front()), nSize);
}

// A tmpfs of its own, so that a disk can be filled without touching the
// machine's.
class SmallDisk {
public:
    SmallDisk(const std::string& strAt, uint64_t nBytes) : m_strAt(strAt)
    {
        fs::create_directories(strAt);
        const std::string strOptions = "size=" + std::to_string(nBytes);
        if (mount("tmpfs", strAt.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, strOptions.c_str()) != 0)
            m_strError = std::strerror(errno);
    }
    ~SmallDisk()
    {
        // Unmounts only what was mounted. MNT_DETACH takes the mount out of the tree even while
        // something still has it open.
        if (m_strError.empty())
            umount2(m_strAt.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same place a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty once mounted.
    const std::string& Error() const { return m_strError; }

private:
    std::string m_strAt;
    std::string m_strError;
};

uint64_t FreeOn(const std::string& strFolder) { return SoundFontCache::FolderFreeSpace(strFolder).value_or(0); }

TEST(SoundFontCache, OnAFullDiskNothingIsLeftAndNothingTriedAgainUntilThereIsRoom)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can mount the small tmpfs this fills";
    }
    const TempFolder sizing;
    // Measured in a folder of its own first, as the disk and its filler are sized by it.
    const uint64_t nSize = fs::file_size(MakeCache(kSmallSoundFont, sizing.Path().string()));
    const PresetNotes needs = GameNeeds(kSmallSoundFont);

    const struct {
        const char* szName;
        // Added to what the disk says is free.
        bool bClaimsTheFillersRoom;
    } aCases[] = {
        {"the disk says it is full", false},
        // A disk that tells more room than it has, or another program
        // filling it meanwhile: the write itself runs out.
        {"the disk fills while the file is written", true},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        const TempFolder folder;
        // Declared after folder, so it is unmounted before the temporary folder goes. Eight times
        // the file leaves more than the twice that Make asks for, once the filler is removed.
        const SmallDisk disk(folder.File("disk"), 8 * nSize);
        if (!disk.Error().empty()) {
            GTEST_SKIP() << "could not mount a tmpfs: " << disk.Error();
        }
        const std::string strCache = folder.File("disk/cache");
        fs::create_directories(strCache);
        const std::string strFiller = folder.File("disk/filler");
        // Leaves about half the file's size free. With a file of 100 KB on an 800 KB disk, the
        // filler takes some 750 KB and 50 KB remain, so writing the file must run out midway.
        const uint64_t nFiller = FreeOn(strCache) - nSize / 2;
        WriteBytes(strFiller, Bytes(nFiller, 1));
        ASSERT_LT(FreeOn(strCache), nSize);
        const SoundFontCache cache(strCache, kSmallSoundFont, GamePieceBytes(),
                                   [&c, nFiller](const std::string& strFolder) {
                                       // In the second case the claim is about 50 KB + 750 KB,
                                       // which passes the check for room and lets the write begin.
                                       // The claim still grows when the filler goes, which is what
                                       // permits the later retry.
                                       return FreeOn(strFolder) + (c.bClaimsTheFillersRoom ? nFiller : 0);
                                   });
        FolderWatch watch(strCache);
        const uint64_t nFreeBefore = FreeOn(strCache);

        CaptureStderr();
        EXPECT_FALSE(cache.Make(needs));
        const std::string strError = GetCapturedStderr();
        EXPECT_NE(strError.find("kovarine: " + strCache), std::string::npos) << strError;
        // A note of the failure may take a little room itself, hence the 64 KB of slack.
        EXPECT_GE(FreeOn(strCache) + 64 * 1024, nFreeBefore) << "the attempt left its file behind";
        const std::vector<std::string> vFirst = watch.Made();
        if (!c.bClaimsTheFillersRoom) {
            EXPECT_TRUE(OnlyNotesOfFailure(vFirst)) << "wrote with no room to write";
        }

        EXPECT_FALSE(cache.Make(needs));
        EXPECT_EQ(watch.Made(), std::vector<std::string>{}) << "tried again with no more room";

        fs::remove(strFiller);
        EXPECT_TRUE(cache.Make(needs)) << "not made once there was room";
        EXPECT_EQ(FilesIn(strCache).size(), 1u);
    }
}

// The child's exit status, its output dropped; -1 when it did not run.
int RunQuietly(const std::vector<std::string>& vArgs)
{
    // posix_spawnp wants a null-terminated array of char pointers. They lead into the strings of
    // vArgs, which outlive the call.
    std::vector<char*> vArgv;
    for (const std::string& str : vArgs)
        vArgv.push_back(const_cast<char*>(str.c_str()));
    vArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int nError = posix_spawnp(&pid, vArgv[0], &actions, nullptr, vArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int nStatus = 0;
    // The order counts: the child is waited for only if the spawn worked. A child ended by a
    // signal has no exit status and gives -1 too.
    if (nError != 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

// A power cut must find either no cached file or a whole one: the file's
// bytes are flushed before it takes its name, and the folder after.
TEST(SoundFontCache, TheTrimmedFileReachesTheDiskBeforeItsName)
{
    const TempFolder folder;
    // The test program runs itself again under strace. The link /proc/self/exe is read in this
    // process, because followed inside env or strace it would name that program instead.
    const std::string strTrace = folder.File("trace");
    // A first start, in a child whose every flush and rename strace notes.
    const int nStatus =
        RunQuietly({"env", "TMPDIR=" + folder.Path().string(), "strace", "-f", "-y", "-o", strTrace, "-e",
                    "trace=fsync,fdatasync,rename,renameat,renameat2", fs::read_symlink("/proc/self/exe").string(),
                    "--gtest_filter=SoundFontCache.ASecondLoadUsesTheCachedFileAndMakesNone"});
    std::vector<std::string> vCalls;
    std::ifstream trace(strTrace);
    for (std::string strLine; std::getline(trace, strLine);)
        vCalls.push_back(strLine);
    // Without strace on the machine, env exits with an error and no trace is written, so there are
    // no lines to read and the test is skipped.
    if (vCalls.empty()) {
        GTEST_SKIP() << "strace could not trace a child here (status " << nStatus << ")";
    }
    ASSERT_EQ(nStatus, 0);

    // Group 1 is the path before the rename, group 2 the final one. Only calls that returned 0
    // match, so a failed rename is passed over.
    const std::regex renamed(
        R"re(rename(?:at2?)?\(.*"([^"]+)", .*"([^"]+/trimmed-[0-9a-f]{16}-[0-9a-f]{16}\.sf2)".*\) = 0)re");
    const auto itRename = std::find_if(vCalls.begin(), vCalls.end(), [&renamed](const std::string& strCall) {
        return std::regex_search(strCall, renamed);
    });
    ASSERT_NE(itRename, vCalls.end()) << "no trimmed file was renamed into place";
    std::smatch match;
    // Searched again because find_if keeps no groups. The match points into the string held by
    // vCalls, which must not change while it is used.
    std::regex_search(*itRename, match, renamed);
    // strace -y names each flushed file after its descriptor.
    const auto FlushOf = [](const std::string& strPath) {
        // Looks for the path in angle brackets with a result of 0, as in fsync(5</tmp/a>) = 0. The
        // text "sync(" finds fsync and fdatasync alike, and a failed flush does not count.
        return [strFlushed = "<" + strPath + ">) = 0"](const std::string& strCall) {
            return strCall.find("sync(") != std::string::npos && strCall.find(strFlushed) != std::string::npos;
        };
    };
    // The rename splits the trace: the file's flush has to lie before itRename, the folder's after
    // it.
    EXPECT_TRUE(std::any_of(vCalls.begin(), itRename, FlushOf(match[1].str())))
        << "the file was not flushed before its rename";
    EXPECT_TRUE(std::any_of(itRename, vCalls.end(), FlushOf(fs::path(match[2].str()).parent_path().string())))
        << "the folder was not flushed after the rename";
}

} // namespace
} // namespace kov::test
