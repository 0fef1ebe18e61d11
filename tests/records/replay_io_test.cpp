/*
 * Checks replays on disk: writing one, reading it back, and what the player is told when either
 * fails. Each test works in its own temporary folder. Reading gives the replay or a message, while
 * writing gives a message only on failure. The refusal cases build something unreadable in the
 * folder and look for both its path and the reason in the message.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "records/replay_io.h"
#include "temp_folder.h"

namespace kov {
namespace {

using test::TempFolder;

// A lost Very Easy game with its mines on the first pool cells.
Replay SomeReplay()
{
    // The game's level stays at its default, so the mine array has to be sized for level 0 or the
    // file would not load.
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    FinishedGame game;
    game.result = GameResult::Lost;
    game.dwTime = 12345;
    game.nEndedAt = 1797465600;
    game.mines.assign(static_cast<std::size_t>(geo.m_nCellNum - 7), 0);
    std::fill_n(game.mines.begin(), geo.m_nMineNum, 1);
    // These effects are lost on writing, which is why the test below compares the encoded bytes
    // and not the presses.
    game.presses = {{500, LoggedButton::Right, PressEffect::Marked, 0, 1},
                    {12345, LoggedButton::Left, PressEffect::Opened, 0, 2}};
    return Replay{game, "Yuki"};
}

TEST(ReplayIo, WrittenFileReadsBackAsTheSameReplay)
{
    TempFolder folder;
    const std::string strPath = folder.File("game.kovr");
    ASSERT_EQ(WriteReplayFile(strPath, SomeReplay()), std::nullopt);
    const std::variant<Replay, std::string> read = ReadReplayFile(strPath);
    ASSERT_TRUE(std::holds_alternative<Replay>(read)) << std::get<std::string>(read);
    // What each press did is not kept; everything else is.
    EXPECT_EQ(EncodeReplay(std::get<Replay>(read)), EncodeReplay(SomeReplay()));
    EXPECT_EQ(std::get<Replay>(read).strName, "Yuki");
    EXPECT_EQ(std::get<Replay>(read).game.presses.size(), 2u);
    // The file on disk is exactly the encoded replay, with nothing before or after it.
    EXPECT_EQ(test::ReadBytes(strPath), EncodeReplay(SomeReplay()));
}

// What cannot be watched says so with the file's path, and reads nothing
// it should not: a pipe with no writer must not hang the game.
struct Unwatchable {
    // make builds the bad file inside the test's own folder and returns its path; pszSaid is only
    // a part of the expected message.
    const char* pszCase;
    std::function<std::string(const TempFolder&)> make;
    const char* pszSaid;
};

// GoogleTest finds this through the namespace of Unwatchable and prints the case name instead of
// raw bytes.
void PrintTo(const Unwatchable& file, std::ostream* pOut) { *pOut << file.pszCase; }

class ReplayIoRefusal : public testing::TestWithParam<Unwatchable> {};

TEST_P(ReplayIoRefusal, SaysWhyWithThePath)
{
    TempFolder folder;
    const std::string strPath = GetParam().make(folder);
    const std::variant<Replay, std::string> read = ReadReplayFile(strPath);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    const std::string& strWhy = std::get<std::string>(read);
    EXPECT_NE(strWhy.find(strPath), std::string::npos) << strWhy;
    EXPECT_NE(strWhy.find(GetParam().pszSaid), std::string::npos) << strWhy;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayIoRefusal,
    testing::Values(
        Unwatchable{"Missing", [](const TempFolder& f) { return f.File("none.kovr"); }, "No such file"},
        Unwatchable{"Folder",
                    [](const TempFolder& f) {
                        std::filesystem::create_directory(f.File("dir.kovr"));
                        return f.File("dir.kovr");
                    },
                    "Is a directory"},
        Unwatchable{"Pipe",
                    [](const TempFolder& f) {
                        // Opening a pipe to read normally blocks until a writer opens it, and none
                        // ever does here. A reader that waits would show up as a hanging test, not
                        // a failed one.
                        mkfifo(f.File("pipe.kovr").c_str(), 0600);
                        return f.File("pipe.kovr");
                    },
                    kReplayNotReplay},
        Unwatchable{"Foreign", [](const TempFolder& f) { return f.Write("text.kovr", std::string("hello")); },
                    kReplayNotReplay},
        Unwatchable{"Oversized",
                    [](const TempFolder& f) {
                        std::vector<std::uint8_t> bytes = EncodeReplay(SomeReplay());
                        bytes.resize(kMaxReplayBytes + 1, 0);
                        return f.Write("big.kovr", bytes);
                    },
                    kReplayTooLarge},
        Unwatchable{"WrongChecksum",
                    [](const TempFolder& f) {
                        std::vector<std::uint8_t> bytes = EncodeReplay(SomeReplay());
                        // The last byte belongs to the checksum, so the body stays correct and
                        // only the sum disagrees.
                        bytes.back() ^= 1;
                        return f.Write("crc.kovr", bytes);
                    },
                    kReplayDamaged}),
    [](const testing::TestParamInfo<Unwatchable>& info) { return std::string(info.param.pszCase); });

TEST(ReplayIo, AFolderThatCannotBeWrittenIsSaidAndLeavesNoFile)
{
    TempFolder folder;
    // The parent folder does not exist, and writing is expected to fail, not to create it.
    const std::string strPath = folder.File("missing/game.kovr");
    const std::optional<std::string> strWhy = WriteReplayFile(strPath, SomeReplay());
    ASSERT_TRUE(strWhy);
    EXPECT_NE(strWhy->find("missing"), std::string::npos) << *strWhy;
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

TEST(ReplayIo, SuggestedNameCarriesLevelAndLocalEndTime)
{
    // The suggested name uses local time, so the zone is fixed first; tzset makes the C library
    // take up the new TZ. Both act on the whole process.
    setenv("TZ", "UTC", 1);
    tzset();
    FinishedGame game = SomeReplay().game;
    game.nLevel = 3;
    game.nEndedAt = 1797465600 + 3723; // 2026-12-17 01:02:03 UTC
    // The level index 3 appears as 4, counted from 1. The 3723 seconds are 3600 + 120 + 3, hence
    // 010203.
    EXPECT_EQ(SuggestedReplayFileName(game), "kovarine-4-20261217-010203.kovr");
}

} // namespace
} // namespace kov
