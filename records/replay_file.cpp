/*
 * Turns a finished game into a compact run of bytes and back, and prints one as text. EncodeReplay
 * writes header, name, mine bits and presses through ByteWriter, then a checksum over all of it.
 * DecodeReplay checks magic, size, version and checksum before ReadBody parses the same fields in
 * the same order, so writer and reader must change together. Reading is strict: values out of
 * range, stray bits and leftover bytes are refused. ReplayText works from a Replay already in
 * memory and checks nothing itself.
 */
#include "records/replay_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <optional>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "records/crc32.h"

namespace kov {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'O', 'V', 'R'};
constexpr std::uint8_t kVersion = 1;
// One bit each, so that they combine in a single byte; ReadBody refuses a byte with a bit outside
// these three.
constexpr std::uint8_t kFlagRetry = 1;
constexpr std::uint8_t kFlagHinted = 2;
constexpr std::uint8_t kFlagChording = 4;
// The clock stops the game at 100 minutes. Only a time over can end later:
// when the machine slept, the tick that ends it reads the time it woke at.
constexpr std::uint32_t kLongestGame = 6000000;
constexpr std::uint8_t kTimeOver = static_cast<std::uint8_t>(GameResult::TimeOver);
// Magic, version, level, kind, result, flags, time, date, name length.
constexpr std::size_t kHeaderBytes = 22;
constexpr std::size_t kChecksumBytes = 4;

// Both word lists are indexed by the enum's value, and their sizes are the bounds ReadBody checks
// the file's bytes against, so order and length must follow the enums.
constexpr std::array<const char*, 3> kButtonWords{"left", "right", "middle"};
constexpr std::array<const char*, 4> kResultWords{"won", "lost", "time_over", "gave_up"};

class ByteWriter {
public:
    void Byte(std::uint8_t n) { m_bytes.push_back(n); }
    void Uint(std::uint64_t n, int nBytes)
    {
        // Low byte first whatever the machine's own order: Uint(0x0102, 2) writes 02 01.
        for (int i = 0; i < nBytes; ++i) {
            Byte(static_cast<std::uint8_t>(n >> (8 * i)));
        }
    }
    // Seven bits at a time, low first: most presses come within a few
    // seconds of the last, so most deltas take two bytes.
    void Varint(std::uint32_t n)
    {
        // The top bit says that more follows. 300 goes out as AC 02: its low seven bits, 2C, with
        // the top bit set, then 300 >> 7 = 2.
        while (n >= 0x80) {
            Byte(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        Byte(static_cast<std::uint8_t>(n));
    }
    void Text(const std::string& str) { m_bytes.insert(m_bytes.end(), str.begin(), str.end()); }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Every read says whether the bytes were there; past the end it fails and
// keeps failing, so a run of reads needs one check.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_bOk; }
    bool AtEnd() const { return m_nPos == m_bytes.size(); }
    std::uint64_t Uint(int nBytes)
    {
        std::uint64_t n = 0;
        for (int i = 0; i < nBytes; ++i) {
            // Widened before the shift, since an eight-byte field shifts by up to 56.
            n |= std::uint64_t{Byte()} << (8 * i);
        }
        return n;
    }
    std::uint8_t Byte()
    {
        // The 0 returned here looks like data, so a caller must ask Ok() before it relies on what
        // it read.
        if (m_nPos >= m_bytes.size()) {
            m_bOk = false;
            return 0;
        }
        return m_bytes[m_nPos++];
    }
    std::uint32_t Varint()
    {
        std::uint64_t n = 0;
        // Five groups of seven bits are enough for 32 bits; a fifth byte that still announces
        // another leaves the loop and fails.
        for (int nShift = 0; nShift < 35; nShift += 7) {
            const std::uint8_t b = Byte();
            n |= std::uint64_t{b & 0x7Fu} << nShift;
            if ((b & 0x80) == 0) {
                // One spelling per number, so that a file read and written
                // again is the same file.
                if ((b == 0 && nShift > 0) || n > 0xFFFFFFFFu) {
                    // 80 00 would be a second spelling of 0, so a last byte of 0 after the first
                    // is refused. A fifth byte above 0F takes n past 32 bits, which shows only
                    // because n is 64 bits wide.
                    m_bOk = false;
                }
                return static_cast<std::uint32_t>(n);
            }
        }
        m_bOk = false;
        return 0;
    }
    std::span<const std::uint8_t> Take(std::size_t nSize)
    {
        // Compares with what is left instead of adding nSize to m_nPos, so that a large size
        // cannot wrap round. m_nPos does not pass the end, so the subtraction cannot either.
        if (m_bytes.size() - m_nPos < nSize) {
            m_bOk = false;
            return {};
        }
        // A view into the caller's bytes, not a copy; it is good only as long as they are.
        const std::span<const std::uint8_t> part = m_bytes.subspan(m_nPos, nSize);
        m_nPos += nSize;
        return part;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_nPos = 0;
    bool m_bOk = true;
};

// The board's size and mine count come from the level, which lets ReadBody check the file's own
// figures against them.
BoardGeometry GeometryOf(int nLevel)
{
    BoardGeometry geo;
    geo.SetLevel(nLevel, kLevelCount);
    return geo;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::span<const std::uint8_t> text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t b = text[i];
        int nMore = 0;
        std::uint32_t nCode = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could begin only overlong forms, and F5 and up only codes past U+10FFFF, so
        // these ranges leave them out.
        if (b >= 0xC2 && b <= 0xDF) {
            nMore = 1;
            nCode = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            nMore = 2;
            nCode = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            nMore = 3;
            nCode = b & 0x07u;
        } else {
            return false;
        }
        // The bytes left include the lead byte, hence <=: a three-byte form with two bytes left
        // has 2 <= 2 and is refused before the loop reads past the end.
        if (text.size() - i <= static_cast<std::size_t>(nMore)) {
            return false;
        }
        for (int n = 1; n <= nMore; ++n) {
            const std::uint8_t c = text[i + static_cast<std::size_t>(n)];
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            nCode = (nCode << 6) | (c & 0x3Fu);
        }
        // The least code that needs each number of following bytes. E0 80 80 passes the byte tests
        // but decodes to 0, below 0x800, and is refused as overlong.
        constexpr std::array<std::uint32_t, 4> kLeast{0, 0x80, 0x800, 0x10000};
        if (nCode < kLeast[static_cast<std::size_t>(nMore)] || nCode > 0x10FFFF ||
            (nCode >= 0xD800 && nCode <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(nMore) + 1;
    }
    return true;
}

// Control characters would let a name forge lines of the text form.
constexpr bool IsControl(std::uint8_t b) { return b < 0x20 || b == 0x7F; }

// The body after the checksum has been found right. Empty when something
// in it cannot belong to a game of ours.
std::optional<Replay> ReadBody(ByteReader& in)
{
    Replay replay;
    FinishedGame& game = replay.game;
    // DecodeReplay has already judged the magic and the version byte, so they are only stepped
    // over.
    in.Take(kMagic.size() + 1);
    const std::uint8_t nLevel = in.Byte();
    const std::uint8_t nKind = in.Byte();
    const std::uint8_t nResult = in.Byte();
    const std::uint8_t nFlags = in.Byte();
    game.dwTime = static_cast<std::uint32_t>(in.Uint(4));
    game.nEndedAt = static_cast<std::int64_t>(in.Uint(8));
    const std::uint8_t nNameBytes = in.Byte();
    const std::span<const std::uint8_t> name = in.Take(nNameBytes);
    // The fields are tested before the casts below turn them into enums. Ok() matters here because
    // a body that ends early reads as zeros, which would pass as level 0.
    if (!in.Ok() || nLevel >= kLevelCount || nKind > 1 || nResult >= kResultWords.size() ||
        (nFlags & ~(kFlagRetry | kFlagHinted | kFlagChording)) != 0 ||
        (game.dwTime > kLongestGame && nResult != kTimeOver) || nNameBytes > kMaxReplayNameBytes || !IsUtf8(name) ||
        std::any_of(name.begin(), name.end(), IsControl)) {
        return std::nullopt;
    }
    game.nLevel = nLevel;
    game.kind = nKind == 0 ? BoardKind::Standard : BoardKind::NoGuess;
    game.result = static_cast<GameResult>(nResult);
    game.bRetry = (nFlags & kFlagRetry) != 0;
    game.bHinted = (nFlags & kFlagHinted) != 0;
    game.bChording = (nFlags & kFlagChording) != 0;
    replay.strName.assign(name.begin(), name.end());

    const BoardGeometry geo = GeometryOf(nLevel);
    const std::size_t nPool = in.Uint(2);
    // Rounded up to whole bytes: nine entries take two.
    const std::span<const std::uint8_t> bits = in.Take((nPool + 7) / 8);
    if (!in.Ok() || nPool != static_cast<std::size_t>(geo.m_nCellNum - 7)) {
        return std::nullopt;
    }
    game.mines.resize(nPool);
    int nMines = 0;
    for (std::size_t i = 0; i < nPool; ++i) {
        // Low bit first, as EncodeReplay packs them: entry 10 is bit 2 of byte 1.
        game.mines[i] = (bits[i / 8] >> (i % 8)) & 1u;
        nMines += game.mines[i];
    }
    // The bits past the pool are 0, so that each board has one spelling.
    const bool bPaddingClear = nPool % 8 == 0 || (bits.back() >> (nPool % 8)) == 0;
    if (nMines != geo.m_nMineNum || !bPaddingClear) {
        return std::nullopt;
    }

    const std::uint32_t nPresses = static_cast<std::uint32_t>(in.Uint(4));
    // Tested before the reserve below, so that a wild count cannot ask for memory for billions of
    // presses.
    if (!in.Ok() || nPresses > kMaxReplayPresses) {
        return std::nullopt;
    }
    // The file holds the time since the previous press, so 1500, 0, 250 become 1500, 1500, 1750.
    // With 64 bits the sum cannot wrap and slip under the game's end.
    std::uint64_t nTime = 0;
    game.presses.reserve(nPresses);
    for (std::uint32_t n = 0; n < nPresses; ++n) {
        LoggedPress press;
        nTime += in.Varint();
        const std::uint8_t nButton = in.Byte();
        // The signed cast undoes the one in EncodeReplay: FF comes back as -1, for ClassifyCell to
        // judge.
        press.j = static_cast<std::int8_t>(in.Byte());
        press.k = static_cast<std::int8_t>(in.Byte());
        if (!in.Ok() || nTime > game.dwTime || nButton >= kButtonWords.size() ||
            geo.ClassifyCell(press.j, press.k) != CellKind::Interior) {
            return std::nullopt;
        }
        press.dwTime = static_cast<std::uint32_t>(nTime);
        press.button = static_cast<LoggedButton>(nButton);
        game.presses.push_back(press);
    }
    if (!in.Ok()) {
        return std::nullopt;
    }
    return replay;
}

std::string DateText(std::int64_t nSeconds)
{
    const std::time_t t = static_cast<std::time_t>(nSeconds);
    std::tm parts{};
    char text[32] = "";
    // UTC, so the text does not depend on the reader's time zone. A date that gmtime_r cannot
    // convert leaves the text empty.
    if (gmtime_r(&t, &parts) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    }
    return text;
}

} // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& replay)
{
    const FinishedGame& game = replay.game;
    ByteWriter out;
    for (const std::uint8_t b : kMagic) {
        out.Byte(b);
    }
    out.Byte(kVersion);
    out.Byte(static_cast<std::uint8_t>(game.nLevel));
    out.Byte(game.kind == BoardKind::Standard ? 0 : 1);
    out.Byte(static_cast<std::uint8_t>(game.result));
    out.Byte(static_cast<std::uint8_t>((game.bRetry ? kFlagRetry : 0) | (game.bHinted ? kFlagHinted : 0) |
                                       (game.bChording ? kFlagChording : 0)));
    out.Uint(game.dwTime, 4);
    out.Uint(static_cast<std::uint64_t>(game.nEndedAt), 8);
    // A name cut at the limit must not end in half a character.
    std::size_t nNameBytes = std::min(replay.strName.size(), kMaxReplayNameBytes);
    // With a two-byte character at bytes 63 and 64, the cut at 64 would split it; byte 64 is a
    // continuation byte, so the cut moves back to 63.
    while (nNameBytes > 0 && nNameBytes < replay.strName.size() &&
           (static_cast<std::uint8_t>(replay.strName[nNameBytes]) & 0xC0) == 0x80) {
        --nNameBytes;
    }
    std::string strName = replay.strName.substr(0, nNameBytes);
    // One byte for one byte, so nNameBytes still fits the name. ReadBody would refuse a name that
    // kept a control character.
    std::replace_if(
        strName.begin(), strName.end(), [](char c) { return IsControl(static_cast<std::uint8_t>(c)); }, ' ');
    out.Byte(static_cast<std::uint8_t>(nNameBytes));
    out.Text(strName);
    out.Uint(game.mines.size(), 2);
    // Starting from zeros leaves the bits past the last entry clear, as ReadBody demands.
    std::vector<std::uint8_t> bits((game.mines.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < game.mines.size(); ++i) {
        if (game.mines[i] != 0) {
            bits[i / 8] = static_cast<std::uint8_t>(bits[i / 8] | (1u << (i % 8)));
        }
    }
    for (const std::uint8_t b : bits) {
        out.Byte(b);
    }
    out.Uint(game.presses.size(), 4);
    std::uint32_t dwLast = 0;
    for (const LoggedPress& press : game.presses) {
        // A win whose press came after the clock ran out keeps the last
        // time a record can hold; its press is written at that time, so
        // that no press comes after the end and the replay ends the same.
        const std::uint32_t dwTime = std::min(press.dwTime, game.dwTime);
        // The difference is unsigned, so presses must be in time order; an earlier time would wrap
        // to a huge step that ReadBody refuses.
        out.Varint(dwTime - dwLast);
        dwLast = dwTime;
        out.Byte(static_cast<std::uint8_t>(press.button));
        out.Byte(static_cast<std::uint8_t>(press.j));
        out.Byte(static_cast<std::uint8_t>(press.k));
    }
    // The sum is taken before Uint appends its four bytes, so it covers just what DecodeReplay
    // calls the body.
    out.Uint(Crc32(out.Bytes()), 4);
    // Bytes() gives a reference, so without the move the whole buffer would be copied.
    return std::move(out.Bytes());
}

std::variant<Replay, const char*> DecodeReplay(std::span<const std::uint8_t> bytes)
{
    // The size test must come first: memcmp, the version byte and the subtraction of the checksum
    // rely on it. With the magic judged before the upper limit, a huge foreign file is called
    // foreign, not too large.
    if (bytes.size() < kHeaderBytes + kChecksumBytes || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return kReplayNotReplay;
    }
    if (bytes.size() > kMaxReplayBytes) {
        return kReplayTooLarge;
    }
    // Judged before the checksum, so that a newer file is reported as newer even if its checksum
    // would not match here.
    const std::uint8_t nVersion = bytes[kMagic.size()];
    if (nVersion > kVersion) {
        return kReplayNewerVersion;
    }
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - kChecksumBytes);
    ByteReader checksum(bytes.last(kChecksumBytes));
    if (nVersion == 0 || Crc32(body) != checksum.Uint(4)) {
        return kReplayDamaged;
    }
    ByteReader in(body);
    std::optional<Replay> replay = ReadBody(in);
    // A matching checksum shows only that the bytes agree with it, so the fields are still
    // checked, and the last press must end the body exactly.
    if (!replay || !in.AtEnd()) {
        return kReplayDamaged;
    }
    return std::move(*replay);
}

std::string ReplayText(const Replay& replay)
{
    const FinishedGame& game = replay.game;
    std::string str;
    const auto line = [&str](const char* pszKey, const std::string& strValue) {
        str += pszKey;
        str += ": ";
        str += strValue;
        str += '\n';
    };
    int nMines = 0;
    // Entries are 0 or 1, so their sum is the mine count.
    for (const std::uint8_t b : game.mines) {
        nMines += b;
    }
    line("format", "kovr " + std::to_string(kVersion));
    line("level", std::to_string(game.nLevel));
    line("level_name", LevelOf(game.nLevel).pszName);
    line("kind", game.kind == BoardKind::Standard ? "standard" : "no_guess");
    line("name", replay.strName);
    line("date", DateText(game.nEndedAt));
    // The lookup is unchecked; ReadBody has bounded the result of a decoded replay, and any other
    // caller must pass one of the four.
    line("result", kResultWords[static_cast<std::size_t>(game.result)]);
    line("time_ms", std::to_string(game.dwTime));
    line("retry", game.bRetry ? "true" : "false");
    line("hinted", game.bHinted ? "true" : "false");
    line("mines", std::to_string(nMines));
    line("presses", std::to_string(game.presses.size()));
    for (const LoggedPress& press : game.presses) {
        str += std::to_string(press.dwTime) + ' ' + kButtonWords[static_cast<std::size_t>(press.button)] + ' ' +
               std::to_string(press.j) + ' ' + std::to_string(press.k) + '\n';
    }
    return str;
}

} // namespace kov
