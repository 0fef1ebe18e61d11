/*
 * Checks that a finished game survives being turned into replay bytes and back, and that other
 * bytes are refused with the right text. Decoding gives a variant that holds either the replay or
 * the refusal. The refusal cases encode one lost Normal game, change a byte at a known offset and,
 * where the change itself is to be judged, put a matching checksum back. Offsets behind the name
 * are worked out from that same game, so its name, level and first press cannot change alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "records/crc32.h"
#include "records/replay_file.h"

namespace kov {
namespace {

// A Normal game as the flow would hand it over: its 26 mines on every
// third pool cell, a few presses of every button.
Replay NormalGame()
{
    // The mine array covers the pool only, seven cells fewer than the board: Normal has 127 cells
    // and 120 pool entries. With 26 mines three apart, the last one lands on pool cell 75.
    BoardGeometry geo;
    geo.SetLevel(2, kLevelCount);
    Replay replay;
    FinishedGame& game = replay.game;
    game.nLevel = 2;
    game.kind = BoardKind::NoGuess;
    game.result = GameResult::Lost;
    game.dwTime = 65432;
    game.nEndedAt = 1797465600; // 2026-12-17T00:00:00Z
    game.bRetry = true;
    game.mines.assign(static_cast<std::size_t>(geo.m_nCellNum - 7), 0);
    for (int i = 0; i < geo.m_nMineNum; ++i) {
        game.mines[static_cast<std::size_t>(i * 3)] = 1;
    }
    // The file does not keep what a press did, so the effects are Nothing and the decoded list can
    // be compared whole. Two presses share the time 1500, which gives a delta of 0, and the last
    // falls exactly on the game's time.
    game.presses = {{0, LoggedButton::Left, PressEffect::Nothing, 1, 0},
                    {1500, LoggedButton::Right, PressEffect::Nothing, -3, 2},
                    {1500, LoggedButton::Middle, PressEffect::Nothing, 6, -3},
                    {65432, LoggedButton::Left, PressEffect::Nothing, -6, 3}};
    replay.strName = "ゆうき Yuki";
    return replay;
}

// The checksum made right again after a test changed the body, so that
// what is refused is the change itself.
std::vector<std::uint8_t> Resigned(std::vector<std::uint8_t> bytes)
{
    // The checksum covers everything but the last four bytes, which hold it low byte first:
    // 0xCBF43926 would be stored as 26 39 F4 CB. The input needs at least those four bytes, since
    // size() - 4 is unsigned.
    const std::uint32_t nCrc = Crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) {
        bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nCrc >> (8 * i));
    }
    return bytes;
}

TEST(Crc32, MatchesTheCheckValueOfZlib)
{
    // The length of 9 leaves out the string's closing zero, which would change the sum.
    EXPECT_EQ(Crc32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("123456789"), 9)), 0xCBF43926u);
}

TEST(ReplayFile, RoundTripsEveryField)
{
    const Replay replay = NormalGame();
    const auto decoded = DecodeReplay(EncodeReplay(replay));
    // The text after << is evaluated only when the assertion fails; std::get would throw if it ran
    // while a Replay is held.
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<const char*>(decoded);
    const Replay& back = std::get<Replay>(decoded);
    EXPECT_EQ(back.strName, replay.strName);
    EXPECT_EQ(back.game.nLevel, 2);
    EXPECT_EQ(back.game.kind, BoardKind::NoGuess);
    EXPECT_EQ(back.game.result, GameResult::Lost);
    EXPECT_EQ(back.game.dwTime, 65432u);
    EXPECT_EQ(back.game.nEndedAt, 1797465600);
    EXPECT_TRUE(back.game.bRetry);
    EXPECT_FALSE(back.game.bHinted);
    EXPECT_EQ(back.game.mines, replay.game.mines);
    EXPECT_EQ(back.game.presses, replay.game.presses);
}

TEST(ReplayFile, KeepsWhetherChordingWasOn)
{
    // Both values run, because a single one could pass with the flag dropped and read back as its
    // default.
    for (const bool bChording : {false, true}) {
        Replay replay = NormalGame();
        replay.game.bChording = bChording;
        const auto decoded = DecodeReplay(EncodeReplay(replay));
        ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<const char*>(decoded);
        EXPECT_EQ(std::get<Replay>(decoded).game.bChording, bChording);
        EXPECT_TRUE(std::get<Replay>(decoded).game.bRetry);
    }
}

// The clock ran out and the winning press came before a tick noticed: the
// game keeps the last time a record holds, its press the time it came at.
// The file holds the press at the game's time, so that it loads.
TEST(ReplayFile, APressAfterTheGamesTimeIsWrittenAtThatTime)
{
    Replay replay = NormalGame();
    replay.game.result = GameResult::Won;
    replay.game.dwTime = 5999990;
    replay.game.presses.back().dwTime = 6003000;
    const auto decoded = DecodeReplay(EncodeReplay(replay));
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<const char*>(decoded);
    // Only the last press may differ: 6003000 comes back as 5999990, while those at 0 and 1500
    // keep their times.
    std::vector<LoggedPress> expected = replay.game.presses;
    expected.back().dwTime = 5999990;
    EXPECT_EQ(std::get<Replay>(decoded).game.presses, expected);
}

// The machine slept past the limit: the tick that ended the game read the
// time it woke at.
TEST(ReplayFile, ATimeOverKeepsTheTimeItsTickRead)
{
    Replay replay = NormalGame();
    replay.game.result = GameResult::TimeOver;
    // Beyond 100 minutes, or 6000000 ms, yet accepted for a TimeOver. The refusal case with
    // 6000001 uses a lost game, so the limit depends on the result.
    replay.game.dwTime = 6250123;
    const auto decoded = DecodeReplay(EncodeReplay(replay));
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<const char*>(decoded);
    EXPECT_EQ(std::get<Replay>(decoded).game.dwTime, 6250123u);
}

TEST(ReplayFile, ATypicalGameTakesAFewHundredBytes)
{
    Replay replay = NormalGame();
    replay.game.presses.clear();
    // The last press comes at 59 * 900 = 53100, before the game's 60000. Under 400 bytes means
    // fewer than 7 a press, header and mines included.
    for (std::uint32_t n = 0; n < 60; ++n) {
        replay.game.presses.push_back({n * 900, LoggedButton::Left, PressEffect::Opened, 2, 1});
    }
    replay.game.dwTime = 60000;
    const std::size_t nSize = EncodeReplay(replay).size();
    EXPECT_GT(nSize, 200u);
    EXPECT_LT(nSize, 400u);
}

TEST(ReplayFile, ControlCharactersInTheNameBecomeBlanks)
{
    Replay replay = NormalGame();
    replay.strName = "a\nb\tc";
    const auto decoded = DecodeReplay(EncodeReplay(replay));
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded));
    EXPECT_EQ(std::get<Replay>(decoded).strName, "a b c");
}

TEST(ReplayFile, ALongNameIsCutOnACharacterBoundary)
{
    Replay replay = NormalGame();
    // The last character takes three bytes, so a cut at the limit would keep a part of it that is
    // not valid UTF-8.
    replay.strName = std::string(63, 'x') + "あ"; // 66 bytes; the limit falls inside the last character
    const auto decoded = DecodeReplay(EncodeReplay(replay));
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded));
    EXPECT_EQ(std::get<Replay>(decoded).strName, std::string(63, 'x'));
}

// Offsets in a file of NormalGame(): the fixed header, then the name.
constexpr std::size_t kLevelAt = 5;
// Byte 4 is the version. After the level come the kind at 6, the result at 7, the flags at 8 and
// the time at 9 to 12; the cases below use these numbers directly.
constexpr std::size_t kNameAt = 22;

// A Very Easy game whose last mine byte has a bit set past the pool, the
// checksum made right.
std::vector<std::uint8_t> VeryEasyWithPaddingBit()
{
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    Replay replay;
    replay.game.nLevel = 0;
    replay.game.mines.assign(static_cast<std::size_t>(geo.m_nCellNum - 7), 0);
    for (int i = 0; i < geo.m_nMineNum; ++i) {
        replay.game.mines[static_cast<std::size_t>(i)] = 1;
    }
    std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    // The untouched file has to load first, or the refusal could come from something other than
    // the added bit.
    EXPECT_TRUE(std::holds_alternative<Replay>(DecodeReplay(bytes)));
    // The name is empty, so the mines follow two bytes after kNameAt. 54 pool cells round up to
    // (54 + 7) / 8 = 7 bytes, and the last is at 22 + 2 + 7 - 1 = 30.
    const std::size_t nLastMineByte = kNameAt + 2 + (replay.game.mines.size() + 7) / 8 - 1;
    // The last byte has room for pool cells 48 to 55, but only 48 to 53 exist. 0x80 sets the place
    // of cell 55.
    bytes[nLastMineByte] |= 0x80;
    return Resigned(bytes);
}

// One refusal case. change gets the encoded NormalGame and returns the bytes to decode; it calls
// Resigned itself unless the checksum, the size or the first bytes are what should be refused.
// pszWhat also names the test, so it must be unique.
struct Hostile {
    const char* pszWhat;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> change;
    const char* pszRefusal;
};

class ReplayRefusal : public testing::TestWithParam<Hostile> {};

TEST_P(ReplayRefusal, SaysWhyAndGivesNoReplay)
{
    const auto decoded = DecodeReplay(GetParam().change(EncodeReplay(NormalGame())));
    ASSERT_TRUE(std::holds_alternative<const char*>(decoded));
    EXPECT_STREQ(std::get<const char*>(decoded), GetParam().pszRefusal);
}

// Three kana of three bytes each, a blank and four letters make 14.
const std::size_t kNameBytes = NormalGame().strName.size();
// This is 22 + 14 + 2 + 15 = 53. Four bytes of press count stand there, so the first press has its
// delta at 57, button at 58, column at 59 and row at 60. kNameBytes must stay above, as these are
// initialised in order.
const std::size_t kPressesAt = kNameAt + kNameBytes + 2 + (NormalGame().game.mines.size() + 7) / 8;

INSTANTIATE_TEST_SUITE_P(
    Hostile, ReplayRefusal,
    testing::Values(Hostile{"empty", [](auto) { return std::vector<std::uint8_t>(); }, kReplayNotReplay},
                    Hostile{"short", [](auto b) { return std::vector<std::uint8_t>(b.begin(), b.begin() + 20); },
                            kReplayNotReplay},
                    Hostile{"foreign",
                            [](auto b) {
                                b[0] = 'P';
                                return b;
                            },
                            kReplayNotReplay},
                    Hostile{"oversized",
                            [](auto b) {
                                // The checksum is not made right here, so this refusal shows that
                                // the size is judged before the checksum.
                                b.resize(kMaxReplayBytes + 1, 0);
                                return b;
                            },
                            kReplayTooLarge},
                    Hostile{"newer version",
                            [](auto b) {
                                b[4] = 2;
                                return Resigned(b);
                            },
                            kReplayNewerVersion},
                    Hostile{"version zero",
                            [](auto b) {
                                b[4] = 0;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"flipped bit",
                            [](auto b) {
                                // Turns the first name byte from 0xE3 into 0xE2, which still
                                // begins a valid UTF-8 character, so only the checksum gives the
                                // change away.
                                b[kNameAt] ^= 1;
                                return b;
                            },
                            kReplayDamaged},
                    Hostile{"truncated",
                            [](auto b) {
                                // Drops the checksum and two body bytes, and Resigned then writes
                                // over four more. The body ends six bytes early while the count
                                // still promises four presses.
                                b.resize(b.size() - 6);
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"trailing byte",
                            [](auto b) {
                                // The zero goes in before the checksum and is covered by it, so
                                // the reader has to notice a byte left over after the last press.
                                b.insert(b.end() - 4, 0);
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"level 6",
                            [](auto b) {
                                b[kLevelAt] = 6;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    // The pool of another level: the mines no longer fit the board.
                    Hostile{"other level",
                            [](auto b) {
                                b[kLevelAt] = 3;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"unknown kind",
                            [](auto b) {
                                b[6] = 2;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"unknown result",
                            [](auto b) {
                                b[7] = 4;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"unknown flag",
                            [](auto b) {
                                b[8] = 8;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"past 100 minutes",
                            [](auto b) {
                                // The time is stored low byte first. 100 minutes are 6000000 ms,
                                // so this lost game is one past them.
                                b[9] = 0x81; // 6000001 = 0x5B8D81
                                b[10] = 0x8D;
                                b[11] = 0x5B;
                                b[12] = 0;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"broken UTF-8 name",
                            [](auto b) {
                                b[kNameAt] = 0xFF;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"newline in the name",
                            [](auto b) {
                                b[kNameAt] = '\n';
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    // Normal's pool of 120 cells fills its 15 bytes; Very Easy's 54 leave
                    // two bits of the last byte over, which must stay clear.
                    Hostile{"bit past the pool", [](auto) { return VeryEasyWithPaddingBit(); }, kReplayDamaged},
                    Hostile{"one mine too many",
                            [](auto b) {
                                // Pool cells fill a byte from its lowest bit. Mines on 0, 3 and 6
                                // make the first byte 0x49; bit 1 turns it into 0x4B, a 27th mine
                                // where Normal has 26.
                                b[kNameAt + kNameBytes + 2] |= 2; // pool cell 1 was free
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    // First press: delta 0, left, (1, 0). Column 8 lies beyond the wall of Normal.
                    Hostile{"press outside the board",
                            [](auto b) {
                                b[kPressesAt + 4 + 2] = 8;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"press on the wall",
                            [](auto b) {
                                b[kPressesAt + 4 + 2] = 7;
                                b[kPressesAt + 4 + 3] = 0;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"unknown button",
                            [](auto b) {
                                b[kPressesAt + 4 + 1] = 3;
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    // A first delta past the game's end: its time runs beyond the clock.
                    Hostile{"press after the end",
                            [](auto b) {
                                // A delta is stored seven bits to a byte, the top bit set while
                                // more follow. FF FF 7F is 21 set bits, or 2097151 ms, against a
                                // game of 65432. One byte is replaced and two inserted, so the
                                // button and the rest move along intact.
                                b[kPressesAt + 4] = 0xFF;
                                b.insert(b.begin() + static_cast<long>(kPressesAt) + 5, {0xFF, 0x7F});
                                return Resigned(b);
                            },
                            kReplayDamaged},
                    Hostile{"more presses than written",
                            [](auto b) {
                                b[kPressesAt] = 5;
                                return Resigned(b);
                            },
                            kReplayDamaged}),
    [](const testing::TestParamInfo<Hostile>& info) {
        std::string str = info.param.pszWhat;
        for (char& c : str) {
            // GoogleTest wants only letters, digits and underscores, so "flipped bit" becomes
            // flipped_bit. The cast is needed because isalnum is undefined for negative char
            // values.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return str;
    });

TEST(ReplayText, ListsTheHeaderThenOnePressALine)
{
    // Times are printed as milliseconds since the start, not as the file's deltas, and the level
    // as its index from 0.
    EXPECT_EQ(ReplayText(NormalGame()), "format: kovr 1\n"
                                        "level: 2\n"
                                        "level_name: Normal\n"
                                        "kind: no_guess\n"
                                        "name: ゆうき Yuki\n"
                                        "date: 2026-12-17T00:00:00Z\n"
                                        "result: lost\n"
                                        "time_ms: 65432\n"
                                        "retry: true\n"
                                        "hinted: false\n"
                                        "mines: 26\n"
                                        "presses: 4\n"
                                        "0 left 1 0\n"
                                        "1500 right -3 2\n"
                                        "1500 middle 6 -3\n"
                                        "65432 left -6 3\n");
}

} // namespace
} // namespace kov
